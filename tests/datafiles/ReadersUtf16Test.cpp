// Every data-file reader names a file saved as UTF-16 for what it is, and handles it
// as a file it cannot read: nothing is read from it and nothing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "TestFiles.h"
#include "datafiles/FlavorFile.h"
#include "datafiles/NominalFile.h"
#include "datafiles/RevFile.h"
#include "datafiles/TEFile.h"
#include "datafiles/ToleranceFile.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"

namespace readers_utf16_test {

namespace {

namespace fs = std::filesystem;

// ASCII text as UTF-16, little- or big-endian, with or without its byte-order mark.
std::string Utf16(const std::string& text, bool bigEndian, bool mark)
{
    std::string out;
    if (mark)
        out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text)
        out += bigEndian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
    return out;
}

// The names and bytes of every file in a folder.
std::vector<std::pair<std::string, std::string>> FolderContents(const fs::path& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::directory_iterator(folder))
        files.emplace_back(e.path().filename().string(), ReadTestFile(e.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

struct Reader {
    const char* what;
    const char* input;  // the file's name
    std::string text;   // what it holds, as 8-bit text
    // Reads the file (each output beside it, where the reader writes one); the error text.
    std::function<std::string(const std::string& path)> read;
};

TEST(ReadersUtf16, EachReaderNamesTheFileAsUtf16TextAndWritesNothing)
{
    const std::vector<Reader> readers = {
        {"recipe", "R.FLV", "! recipe\nCALCS 1\n",
         [](const std::string& path) { return CFlavorFile(path, "").GetErrorText(); }},
        {"tolerance", "T.TOL", "UNITS IN\nNUM_SECT 1\nSECTION A1\nLE_CHANGE 0.3\n",
         [](const std::string& path) { return CToleranceFile(path, "", "").GetErrorText(); }},
        {"nominal", "N.NOM", "UNITS MM\nNUM_SECT 1\nSECTION A 10 0\n",
         [](const std::string& path) {
             std::string out;
             return CNominalFile(path, nullptr, "", out).GetErrorText();
         }},
        {"UA", "U.UA", "TITLE: BLADE\nUNITS: INCHES\nAIRFOIL TYPE: 1\n",
         [](const std::string& path) {
             std::string out;
             return CNominalFile(path, nullptr, "", out).GetErrorText();
         }},
        {"REV", "V.REV", "RADIUS 0.01\nNUM_SECT 1\n",
         [](const std::string& path) {
             std::string nom, error;
             EXPECT_FALSE(ConvertRevFile(path, nom, error));
             return error;
         }},
        {"TE", "E.TE", "TE CARD FILE\n",
         [](const std::string& path) {
             return CTEFile(path, StripExtension(path) + ".TOL", "", "").GetErrorText();
         }},
        // A tolerance file named as a TE file is converted first.
        {"TE through the tolerance file", "F.TEF", "TE CARD FILE\n",
         [](const std::string& path) { return CToleranceFile(path, "", "").GetErrorText(); }},
        // Its values read as missing, and no write may replace it by the one value written.
        {"settings", "Sorvi.ini", "[Sorvi]\nAutoPDF=1\n",
         [](const std::string& path) {
             CSettingsStore store(path);
             EXPECT_FALSE(store.Read("Sorvi", "AutoPDF").has_value());
             EXPECT_FALSE(store.Write("Sorvi", "AutoPDF", "0"));
             return store.GetReadError();
         }},
    };
    struct Encoding {
        const char* what;
        bool bigEndian, mark;
    };
    const Encoding encodings[] = {
        {"little-endian with its mark", false, true},
        {"little-endian without a mark", false, false},
        {"big-endian without a mark", true, false},
    };
    const fs::path folder = TestPath("utf16");
    for (const Reader& reader : readers) {
        for (const Encoding& e : encodings) {
            SCOPED_TRACE(std::string(reader.what) + ", " + e.what);
            fs::remove_all(folder);
            fs::create_directories(folder);
            const std::string path = WriteTestFile(std::string("utf16/") + reader.input,
                                                   Utf16(reader.text, e.bigEndian, e.mark));
            // The files a reader would write are there from before: they stay.
            for (const char* ext : {".MTH", ".NOM", ".TOL"})
                if (GetUpperExtension(path) != ext + 1)
                    WriteTestFile("utf16/" + StripExtension(reader.input) + ext, "earlier file\n");
            const auto before = FolderContents(folder);
            const std::string error = reader.read(path);
            EXPECT_EQ(error, FormatMessage(10887, {path}));
            EXPECT_NE(error.find("UTF-16"), std::string::npos);
            EXPECT_EQ(FolderContents(folder), before);
        }
    }
}

}  // namespace

}  // namespace readers_utf16_test
