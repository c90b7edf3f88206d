/*
 * Converts between strings and the fixed zero-terminated text fields of the database records,
 * builds the 50-byte characteristic key from the part-name and name fields, and prepares TEXT keys
 * and values for storage.
 */
#include "output/ResultDatabaseRecords.h"

#include <algorithm>
#include <cstring>

void SetDbField(char* field, int width, std::string_view text)
{
    const size_t n = std::min(text.size(), static_cast<size_t>(width));
    // Clears all width + 1 bytes, so the field always ends in a zero even when the text fills it:
    // at width 24, a 30-character text keeps 24 characters and byte 24 stays 0.
    std::memset(field, 0, static_cast<size_t>(width) + 1);
    std::memcpy(field, text.data(), n);
}

std::string GetDbField(const char* field, int width)
{
    // The search includes the terminating byte; when no zero is found, exactly width bytes are
    // taken.
    const void* end = std::memchr(field, 0, static_cast<size_t>(width) + 1);
    const size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : static_cast<size_t>(width);
    return std::string(field, n);
}

std::string DbCharacteristicRecord::GetName() const
{
    return m_fullName.empty() ? GetDbField(m_name, kDbCharacteristicNameWidth) : m_fullName;
}

void DbCharacteristicRecord::SetName(std::string_view name)
{
    m_fullName = std::string(name);
    SetDbField(m_name, kDbCharacteristicNameWidth, name);
}

std::string GetCharacteristicKey(std::string_view part, std::string_view name)
{
    char key[50];
    SetDbField(key, kDbPartNameWidth, part);
    // The name field starts at byte 25, right after the 25-byte part field, and all 50 bytes are
    // returned, zero padding included, so keys compare byte for byte.
    SetDbField(key + 25, kDbCharacteristicNameWidth, name);
    return std::string(key, sizeof key);
}

void DbUpperCase(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

std::string DbStoredText(std::string_view text)
{
    // The text is cut to 14 before replacing, and the unsigned comparison leaves bytes 0x80 and
    // above unchanged.
    std::string stored(text.substr(0, kDbTextWidth));
    for (char& c : stored)
        if (static_cast<unsigned char>(c) < '!')
            c = '_';
    return stored;
}
