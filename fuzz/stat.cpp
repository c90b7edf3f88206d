// Lot statistics files (STAT), read before each run of a lot adds its serial: a
// file that does not read says why and is never rewritten; one that reads is
// rewritten with the new serial so that it reads back with every stored value.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "output/StatFile.h"
#include "platform/NumberText.h"

namespace {

// A stored value as its 10-character column gives it back.
double Written(double v)
{
    // If ScanDouble cannot read the text, the value falls back to 0.
    double back = 0.0;
    // Rounds to five decimals, the way the file keeps it: 0.123456 becomes "0.12346" and reads
    // back as 0.12346.
    ScanDouble(FormatText("%.5f", v), back);
    return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string folder = fuzz::Folder();
    // Folder() is joined straight to file names, so it ends in a separator, and that last
    // character is dropped here.
    folder.pop_back();
    const std::string path = fuzz::PutFile("P-100_A12.STAT", data, size);
    // Holds one vector per cell of the first read, each with a value per serial, for comparison
    // after the rewrite.
    std::vector<std::vector<double>> stored;
    // Kept outside the block because the first CStatFile is destroyed before the file is read
    // back.
    int serials = 0, sections = 0, params = 0;
    {
        CStatFile stat(folder, "P-100", "A12", nullptr);
        const int result = stat.GetReadResult();
        // 1 means read; -1 and -2 are the two ways a read can fail.
        fuzz::Require(result == 1 || result == -1 || result == -2, "the read gives 1, -1 or -2");
        fuzz::Require((result == 1) == stat.GetError().empty(), "a failed read has an error text");
        // Counts are taken even after a failed read, since they size the Define call below.
        sections = stat.GetSectionCount();
        params = stat.GetParamCount();
        serials = static_cast<int>(stat.GetSerials().size());
        if (result == 1) {
            // Both counts are widened before multiplying, so the product cannot overflow int.
            fuzz::Require(stat.GetCells().size() == static_cast<size_t>(sections) * static_cast<size_t>(params),
                          "one cell per section and characteristic");
            for (const StatCell& cell : stat.GetCells()) {
                fuzz::Require(cell.serials.size() == static_cast<size_t>(serials), "a value per stored serial");
                stored.push_back(cell.serials);
            }
        }
        // Every section gets index 0 and every characteristic gets code 1.
        std::vector<int> index(static_cast<size_t>(sections), 0), codes(static_cast<size_t>(params), 1);
        stat.Define(sections, index, params, codes, "A12.999");
        for (int s = 0; s < sections; ++s)
            for (int p = 0; p < params; ++p)
                stat.SetValue(s, 0, p, 1, -0.1, 0.1, 0.0, 0.5);
        const int written = stat.Write();
        // Write returns 0 when it does not rewrite, and a file that did not read must give 0.
        if (result != 1 || written == 0) {
            fuzz::Require(written == 0, "a file that did not read is not rewritten");
            fuzz::Require(fuzz::GetFile(path) == std::string(reinterpret_cast<const char*>(data), size),
                          "a file not rewritten is unchanged");
            fuzz::RequireNoTemporaries();
            return 0;
        }
        // If the file already held "A12.999", its column is replaced and the count stays the same.
        fuzz::Require(written == serials + 1 || written == serials, "the serial is added or replaces one");
        serials = written;
    }
    // Runs after the first object has been destroyed, when nothing should still be held open.
    fuzz::RequireNoTemporaries();
    CStatFile back(folder, "P-100", "A12", nullptr);
    fuzz::Require(back.GetReadResult() == 1, "a rewritten file reads back");
    fuzz::Require(static_cast<int>(back.GetSerials().size()) == serials, "with its serials");
    fuzz::Require(back.GetCells().size() == stored.size(), "and its cells");
    // The new serial's column is skipped. Every older value must equal its five-decimal rounding,
    // since that is all the file kept.
    for (size_t c = 0; c < stored.size(); ++c)
        for (size_t i = 0; i < stored[c].size(); ++i)
            if (back.GetSerials()[i] != "A12.999")
                fuzz::Require(back.GetCells()[c].serials[i] == Written(stored[c][i]), "every stored value stays");
    return 0;
}
