#pragma once
// The files of the results database in its folder: the current database, or the old one
// (with narrower names) that a folder may hold instead. The analysis makes them known as
// soon as it knows it saves into the folder; output/ResultDatabase.h opens them.
#include <array>
#include <string>

inline constexpr const char* kResultDatabaseFile = "kelvos6.db";
inline constexpr const char* kOldResultDatabaseFile = "kelvos5.db";

// Both files of folder, the current one first; one trailing separator of folder is dropped.
inline std::array<std::string, 2> GetResultDatabaseFiles(std::string folder)
{
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return {folder + "/" + kResultDatabaseFile, folder + "/" + kOldResultDatabaseFile};
}
