#pragma once
// The averaging run: several averaging files (".AVG") of parts of one design
// combined into one analysis file whose points are the point-by-point means.
// Blocks are paired by their position in the files and points by their index in
// the block; the first file gives the header, the names and the counts. The
// averaging dialog calls AverageFiles; nothing here needs a window.
#include <ctime>
#include <string>
#include <vector>

// One section of the output: running sums per point of the first file's block.
class CAverageSection {
public:
    // count points, every sum 0.
    CAverageSection(const std::string& name, int count);

    // Adds a point to the sums of point i; ignored outside 0 .. count - 1.
    void Add(int i, double x, double y, double z);
    // Divides each point's sums by the number of files that gave that point.
    void Average();
    // "%f %f %f\n" of point i; empty outside the range.
    void FormatPoint(int i, std::string& out) const;

    const std::string& GetName() const { return m_name; }
    int GetCount() const { return m_count; }
    // Files that gave point 0.
    int GetFiles() const { return m_pointFiles.empty() ? 0 : m_pointFiles.front(); }
    // Files that gave point i (0 outside the range).
    int GetPointFiles(int i) const;

private:
    int m_count = 0;
    std::vector<int> m_pointFiles;
    std::vector<double> m_x, m_y, m_z;
    std::string m_name;
};

// Number of paths in a list joined by "\r\n": 1 + the number of separators.
int CountListedPaths(const std::string& inputList);

// The list with every selected path appended that does not yet occur in it (a text
// search), joined by "\r\n".
std::string AppendListedPaths(const std::string& inputList, const std::vector<std::string>& selected);

// The averaging run of the dialog's OK: writes outputName from the files of
// inputList (paths joined by "\r\n"), stamped with the local time of now. True when
// the output was written; false when it would replace one of the listed files (message
// 11193, nothing written), when it cannot be created or completed (no message: why, when
// given, gets the system's reason; an earlier file of that name stays as it was) or when
// no input file could be read up to its section blocks (a message names the file; no
// output is written). A later file that cannot be read stops the reading with a
// message; the output keeps the files read before it.
bool AverageFiles(const std::string& outputName, const std::string& inputList, std::time_t now,
                  std::string* why = nullptr);
