#pragma once
// Small helpers for tests that need files: each test program has a private
// temporary folder (see TestMain.cpp).
#include <sstream>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/TextFile.h"

inline std::string TestPath(const std::string& name) { return GetTempFolder() + name; }

inline std::string WriteTestFile(const std::string& name, const std::string& bytes)
{
    std::string path = TestPath(name);
    WriteFileAtomic(path, bytes);
    return path;
}

inline std::string ReadTestFile(const std::string& path)
{
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
