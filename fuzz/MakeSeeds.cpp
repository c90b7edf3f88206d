// Writes the seeds no test leaves behind as a file: stored NURBS records of
// curves fitted to the sample shapes, math files converted from small nominal
// texts, and analysis files of the small blade the analysis harness reads
// against. (The other text seeds under corpus/ are files the tests write.)
// Run from the fuzz build: MakeSeeds fuzz/corpus
#include <cstdio>
#include <string>
#include <vector>

#include "SmallBlade.h"
#include "datafiles/NominalFile.h"
#include "geometry/NurbCurve.h"
#include "platform/BinaryArchive.h"
#include "platform/TextFile.h"
#include "samples/generate/BladeShapes.h"

namespace {

bool NurbsSeeds(const std::string& corpus)
{
    struct Seed {
        const char* name;
        int pointsPerSide;
        bool squared;
        int closed;
    };
    const Seed seeds[] = {{"closed-round.rec", 12, false, 1}, {"open-squared.rec", 10, true, 0}};
    for (const Seed& s : seeds) {
        sample::ProfileShape shape;
        shape.chord = 2.0;
        shape.pointsPerSide = s.pointsPerSide;
        shape.arcPoints = 3;
        shape.squaredTail = s.squared;
        sample::Profile p = sample::MakeProfile(shape);
        CNurbCurve curve(p.Count(), p.x.data(), p.y.data(), nullptr, 1, s.closed, 0, 0, 0.0, nullptr, 0, 0, 0.0, 0);
        if (!curve.IsValid()) {
            std::fprintf(stderr, "no curve for %s\n", s.name);
            return false;
        }
        CBinaryWriter out;
        curve.Write(out);
        if (!WriteFileAtomic(corpus + "nurbs/" + s.name, out.Data()))
            return false;
    }
    return true;
}

// Converts nominal text into folder/name as the nominal editor does.
bool Convert(const std::string& text, const std::string& folder, const std::string& name)
{
    const std::string nom = folder + name + ".NOM";
    if (!WriteFileAtomic(nom, text))
        return false;
    std::string mth = folder + name;
    CNominalFile nominal(nom, nullptr, "", mth);
    std::remove(nom.c_str());
    if (!nominal.IsOK())
        std::fprintf(stderr, "%s: %s\n", name.c_str(), nominal.GetErrorText().c_str());
    return nominal.IsOK();
}

// One section record without profile and camber line, its name filling the
// 12-unit field, and one nominal point.
std::string BareSection()
{
    const std::u16string name = u"ABCDEFGHIJKL";
    CBinaryWriter w;
    w.PutInt16(2002);
    w.PutInt16(1);
    w.PutUInt8(1);
    w.PutDouble(5.0);
    for (char16_t u : name)
        w.PutUInt16(u);
    w.PutInt16(0);
    w.PutInt16(2);
    w.PutInt16(0);
    for (int j = 0; j < 6; ++j)
        w.PutDouble(0.0);
    w.PutInt32(0);  // no profile
    for (int j = 0; j < 14; ++j)
        w.PutDouble(j == 5 ? -1.0 : 0.0);
    w.PutInt32(0);  // no camber line
    w.PutInt32(1);
    for (double v : {1.0, 2.0, 0.0, 0.0, 0.0})
        w.PutDouble(v);
    return w.Data();
}

bool MathFileSeeds(const std::string& corpus)
{
    const std::string folder = corpus + "mathfile/";
    std::vector<sample::NomSection> blade = fuzz::SmallBlade();
    // One squared section of its own, inch.
    sample::NomSection squared = blade[0];
    squared.name = "SQ";
    squared.shape.pointsPerSide = 15;
    squared.shape.squaredTail = true;
    const sample::Profile p = sample::MakeProfile(squared.shape);
    squared.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.corner1 + 1) + " " +
                       std::to_string(p.corner2 + 1) + " SQUARE\n";
    squared.shape.chord = 1.0;
    return Convert(sample::NominalText({blade[0]}, false), folder, "round.MTH") &&
           Convert(sample::NominalText({blade[1]}, false), folder, "skewed.MTH") &&
           Convert(sample::NominalText({squared}, true), folder, "squared.MTH") &&
           WriteFileAtomic(folder + "bare.MTH", BareSection());
}

bool AnalysisSeeds(const std::string& corpus)
{
    const std::string folder = corpus + "analysis/";
    const std::vector<sample::NomSection> blade = fuzz::SmallBlade();
    const std::string head = "! analysis of the small blade\n" + fuzz::SmallBladeHeader();
    struct Seed {
        const char* name;
        std::string text;
    } const seeds[] = {
        {"one-run.rpt", head + "TEXT OPERATOR = FUZZ\nTEXT LOTID = L1\nDIMENSION \"Root length\" 12.5 -0.1 0.1 12.53\n"
                               "NUM_SECT 2\n" + fuzz::MeasuredBlock(blade[0], false) +
                               fuzz::MeasuredBlock(blade[1], false, 5, 9)},
        {"two-run.rpt", head + "NUM_SECT 2\n" + fuzz::MeasuredBlock(blade[0], true) +
                               fuzz::MeasuredBlock(blade[1], true)},
        {"calcs.rpt", head + "ZONEFORM NOMINAL\nREPORT OUT\nMAGNIFY 2 3\nSCALE 1.5\nSAVEDP results\n"
                             "CALCS 3\nBOW\nCONTOUR\nPTREPORT\nOVERRIDE CALCS 2\nSHIFT\nAREA\n"
                             "PLATFORM 1\n1 2 3 4 5 6 7 8\nNUM_SECT 1\n" + fuzz::MeasuredBlock(blade[1], false, 3)},
        {"partly.rpt", head + "TEXT SHIFT = night\nNUM_SECT 2\n" + fuzz::MeasuredBlock(blade[0], false, 3, 20) +
                              "SECTION TOP 3\n0 0 15\n1 0 15\n1 1 15\n"},
    };
    for (const Seed& s : seeds) {
        std::string text = s.text;
        // The harness takes an odd size for a file handed in: OVERRIDE CALCS then stands.
        if (std::string(s.name) == "calcs.rpt" && text.size() % 2 == 0)
            text += "!!\n";
        if (!WriteFileAtomic(folder + s.name, text))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeSeeds CORPUS-FOLDER\n");
        return 2;
    }
    const std::string corpus = std::string(argv[1]) + "/";
    return NurbsSeeds(corpus) && MathFileSeeds(corpus) && AnalysisSeeds(corpus) ? 0 : 1;
}
