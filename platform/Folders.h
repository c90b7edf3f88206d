#pragma once
// The temporary folder is private to the user: $TMPDIR (or /tmp) + "sorvi-<uid>",
// created with mode 0700, so fixed names in it cannot be planted by others.
// Both folder paths end with '/'. When no private folder can be had, the temporary
// folder is a path below which nothing can be created.
#include <string>

std::string GetTempFolder();
std::string GetProgramFolder();
// The program's executable (/proc/self/exe read); empty when that cannot be read.
std::string GetProgramPath();
// sorvi-batch's report module, which it opens from the program's folder only.
inline constexpr const char* kReportModuleName = "sorvi-batch-report.so";
// The start folder: the current folder recorded at the end of start-up
// (RecordStartFolder); the current folder at the call when none was recorded.
void RecordStartFolder();
void SetStartFolder(const std::string& folder);
std::string GetStartFolder();
// The part of a path after its last '/' (the whole path when it has none).
std::string GetFileNamePart(const std::string& path);
// The path up to the last '.' of its file-name part; the whole path when that part has no '.'.
std::string StripExtension(const std::string& path);
// True when both paths name one existing file once links and relative parts are
// resolved (the same device and inode); false when either is empty or missing.
bool IsSameFile(const std::string& a, const std::string& b);
