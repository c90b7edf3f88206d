#pragma once
// Reading PDFs back in tests with the poppler tools: a command's output, and a file's
// page count (0 when pdfinfo cannot read it).
#include <cstdio>
#include <string>

inline std::string RunTool(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

inline int PdfPages(const std::string& pdf)
{
    const std::string info = RunTool("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}
