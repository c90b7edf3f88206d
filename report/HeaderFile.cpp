#include "report/HeaderFile.h"

#include "platform/TextFile.h"

bool ReadHeaderFile(const std::string& path, HeaderCells& cells)
{
    for (std::string& cell : cells)
        cell.clear();
    CTextFile file;
    if (!file.Open(path, CTextFile::Mode::Read))
        return false;
    std::string line;
    for (std::string& cell : cells) {
        if (!file.ReadString(line))
            break;
        cell = line;
    }
    file.Close();
    return true;
}
