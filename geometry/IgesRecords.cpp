#include "geometry/IgesRecords.h"

namespace {

// The length of the parameter starting at `at`, its delimiter included. A string
// constant ("nH" and n characters) may hold delimiters of its own.
size_t ParameterLength(std::string_view text, size_t at)
{
    size_t end = at;
    size_t digits = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
        ++digits;
    }
    if (digits > 0 && end < text.size() && text[end] == 'H') {
        size_t count = 0;
        for (size_t k = at; k < end && count <= text.size(); ++k)
            count = count * 10 + static_cast<size_t>(text[k] - '0');
        end = count < text.size() - end ? end + 1 + count : text.size();
    }
    while (end < text.size() && text[end] != ',' && text[end] != ';')
        ++end;
    return end < text.size() ? end + 1 - at : text.size() - at;
}

}  // namespace

std::vector<std::string> SplitIgesRecords(std::string_view text, size_t width)
{
    std::vector<std::string> records;
    if (width == 0)
        return records;
    std::string record;
    for (size_t at = 0; at < text.size();) {
        const size_t length = ParameterLength(text, at);
        std::string_view parameter = text.substr(at, length);
        at += length;
        if (record.size() + parameter.size() <= width) {
            record += parameter;
            continue;
        }
        if (!record.empty())
            records.push_back(std::move(record));
        record.clear();
        // Wider than a record: whole records of it, the rest begins the next one.
        while (parameter.size() > width) {
            records.emplace_back(parameter.substr(0, width));
            parameter.remove_prefix(width);
        }
        record = parameter;
    }
    if (!record.empty())
        records.push_back(std::move(record));
    return records;
}
