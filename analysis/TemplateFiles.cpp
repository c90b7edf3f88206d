/*
 * Finds the page-template files on disk. A wanted path is used as written when it is a regular
 * file. Otherwise its folder is listed once and matched by names folded to lower case, and the
 * first matching name in byte order is taken. FindAllTemplateFiles uses FindTemplateFile for the
 * common template and then collects every folder entry that matches BASE_…TPL in any case.
 */
#include "analysis/TemplateFiles.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

namespace {

std::string FoldTemplateNameCase(std::string_view text)
{
    // Folds through std::tolower under the current C locale. The cast to unsigned char keeps bytes
    // above 127 valid arguments.
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string TemplateBase(const std::string& nominalPath)
{
    // Only '/' counts as a separator. "a.b/c" gives empty, because its last dot lies before the
    // name, while "dir/part.nom" gives "dir/part".
    const size_t slash = nominalPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = nominalPath.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return std::string();
    return nominalPath.substr(0, dot);
}

std::string FindTemplateFile(const std::string& path)
{
    // front exists because the result has one slot per wanted path.
    return FindTemplateFiles({path}).front();
}

std::vector<std::string> FindTemplateFiles(const std::vector<std::string>& wanted)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found(wanted.size());
    // The wanted paths that are not files as written, by folder: folded name -> indices.
    std::map<std::string, std::multimap<std::string, size_t>> missing;
    for (size_t i = 0; i < wanted.size(); ++i) {
        std::error_code error;
        // With the error_code form, a missing or unreadable path counts as not a file and nothing
        // is thrown.
        if (fs::is_regular_file(wanted[i], error)) {
            found[i] = wanted[i];
            continue;
        }
        const fs::path path(wanted[i]);
        // No parent means the current directory. Results for such paths are then the bare name.
        const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string();
        missing[folder].emplace(FoldTemplateNameCase(path.filename().string()), i);
    }
    for (const auto& [folder, keys] : missing) {
        std::error_code error;
        fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
        // Listing stops at the first error, so an unreadable folder leaves its slots empty.
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            const std::string name = it->path().filename().string();
            const auto [first, last] = keys.equal_range(FoldTemplateNameCase(name));
            if (first == last)
                continue;
            std::error_code typeError;
            if (!it->is_regular_file(typeError))
                continue;
            // Of several names that differ only in case, the first by name.
            const std::string path = folder.empty() ? name : (fs::path(folder) / name).string();
            for (auto k = first; k != last; ++k) {
                std::string& slot = found[k->second];
                // Compared as std::string, so byte order applies: "A.TPL" is chosen over "a.tpl".
                if (slot.empty() || fs::path(slot).filename().string() > name)
                    slot = path;
            }
        }
    }
    return found;
}

std::vector<std::string> FindAllTemplateFiles(const std::string& base)
{
    namespace fs = std::filesystem;
    // An empty base gives no files, not even the common template.
    if (base.empty())
        return {};
    std::vector<std::string> all;
    const std::string common = base + ".TPL";
    const std::string found = FindTemplateFile(common);
    // The common template is listed under its wanted name even when no file matches it.
    all.push_back(found.empty() ? common : found);
    const fs::path path(base);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string();
    // Prefix and suffix are folded, so base "dir/Part" matches "PART_s1.tpl", while "Part.TPL"
    // does not match and is not listed twice.
    const std::string prefix = FoldTemplateNameCase(path.filename().string() + "_");
    const std::string suffix = ".tpl";
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::string folded = FoldTemplateNameCase(name);
        // The size test keeps prefix and suffix from overlapping. "part_.tpl" still matches, with
        // an empty middle.
        if (folded.size() < prefix.size() + suffix.size() || folded.compare(0, prefix.size(), prefix) != 0 ||
            folded.compare(folded.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            all.push_back(folder.empty() ? name : (fs::path(folder) / name).string());
    }
    return all;
}
