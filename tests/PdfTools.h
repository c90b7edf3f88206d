#pragma once
// Reading PDFs back in tests with the poppler tools: a command's output, a file's
// page count (0 when pdfinfo cannot read it) and its words with their boxes.
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

// The command runs under a time-out (ended after two minutes, killed five seconds later):
// a tool that hangs fails its test rather than holding the test command.
inline std::string RunTool(const std::string& command)
{
    std::string quoted = "'";
    for (const char c : command)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += '\'';
    std::string out;
    if (FILE* p = popen(("timeout -k 5 120 sh -c " + quoted).c_str(), "r")) {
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

// A word as pdftotext -bbox places it: its sheet (0-based), that sheet's size and the
// word's box, in points from the sheet's top left corner.
struct PdfWord {
    int sheet;
    double sheetWidth, sheetHeight;
    double x0, y0, x1, y1;
    std::string text;
};

inline std::vector<PdfWord> PdfWords(const std::string& pdf)
{
    const std::string xhtml = RunTool("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    static const std::regex pageTag(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const std::regex wordTag(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int sheet = -1;
    double w = 0, h = 0;
    std::smatch m;
    size_t pos = 0;
    while (pos < xhtml.size()) {
        const size_t end = xhtml.find('\n', pos);
        const std::string line = xhtml.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? xhtml.size() : end + 1;
        if (std::regex_search(line, m, pageTag)) {
            ++sheet;
            w = std::stod(m[1]);
            h = std::stod(m[2]);
        } else if (std::regex_search(line, m, wordTag)) {
            words.push_back({sheet, w, h, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
        }
    }
    return words;
}
