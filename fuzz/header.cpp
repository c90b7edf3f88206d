// Report header files (HDR), which the user or another program may write: whatever
// the bytes, reading fills nine cells, and the cells written back in the encoding
// they were read in read back the same (a line break in a cell turned to a blank).
#include "FuzzSupport.h"
#include "platform/TextFile.h"
#include "report/HeaderFile.h"

namespace {

// A cell as the writer puts it on its line: CR LF, CR and LF become one blank each.
std::string OneLine(const std::string& cell)
{
    std::string line;
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n')
            continue;
        line += cell[i] == '\r' || cell[i] == '\n' ? ' ' : cell[i];
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::PutFile("PAGE.HDR", data, size);
    HeaderCells cells;
    HeaderEncoding encoding = HeaderEncoding::Latin1;
    if (LooksUtf16(std::string_view(reinterpret_cast<const char*>(data), size))) {
        fuzz::Require(!ReadHeaderFile(path, cells, &encoding), "UTF-16 text is not read");
        return 0;
    }
    fuzz::Require(ReadHeaderFile(path, cells, &encoding), "a header file that exists reads");
    fuzz::Require(encoding == DetectHeaderEncoding(cells), "the encoding is that of the cells");
    const HeaderCells text = HeaderCellsToUtf8(cells, encoding);
    for (const std::string& cell : text)
        fuzz::Require(DetectHeaderEncoding(HeaderCells{cell}) == HeaderEncoding::Utf8, "the cells as UTF-8 text");

    const std::string copy = fuzz::Folder() + "COPY.HDR";
    std::string reason;
    fuzz::Require(WriteHeaderFile(copy, text, encoding, &reason), "the cells are written back");
    fuzz::RequireNoTemporaries();
    HeaderCells back;
    HeaderEncoding backEncoding = HeaderEncoding::Latin1;
    fuzz::Require(ReadHeaderFile(copy, back, &backEncoding), "the copy reads");
    const HeaderCells backText = HeaderCellsToUtf8(back, backEncoding);
    for (int k = 0; k < kHeaderCellCount; ++k)
        fuzz::Require(backText[static_cast<size_t>(k)] == OneLine(text[static_cast<size_t>(k)]),
                      "every cell reads back as it was written");
    return 0;
}
