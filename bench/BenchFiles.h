#pragma once
// What the file benchmarks share: the nominal file of 50 (or count) sections of
// 1,000 points, its bare read-and-parse, the set-up of a benchmark process, its
// peak memory and CPU time.
#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "datafiles/NominalFile.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "samples/generate/BladeShapes.h"
#include "samples/generate/MeasuredShapes.h"

// Settings of its own (a conversion remembers its math file there: keep that
// out of the user's) and the message table.
inline void StartBench()
{
    setenv("SORVI_SETTINGS", (GetTempFolder() + "bench-settings.ini").c_str(), 0);
    LoadDefaultMessageTable();
}

// How the sections of a synthetic nominal differ from one to the next.
struct SectionSteps {
    double z;        // height
    double chord;    // chord shrinks by this
    double stagger;  // stagger grows by this (degrees)
};

// Section i of a synthetic nominal: a NACA-like profile, every fifth in a tilted plane.
// arcPoints < 0 keeps the shape's default edge arcs.
inline sample::NomSection BenchNominalSection(int i, SectionSteps steps, int pointsPerSide, int arcPoints)
{
    sample::NomSection s;
    s.name = "B" + std::to_string(i + 1);
    s.z = steps.z * i;
    s.shape.chord = 40.0 - steps.chord * i;
    s.shape.staggerDeg = 28.0 + steps.stagger * i;
    s.shape.pointsPerSide = pointsPerSide;
    if (arcPoints >= 0)
        s.shape.arcPoints = arcPoints;
    sample::Profile p = sample::MakeProfile(s.shape);
    s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    s.values = 3;
    if (i % 5 == 4) {
        s.words = "SKEWED";
        s.tiltDeg = 5.0;
    }
    return s;
}

inline std::string MakeBenchFile(int count = 50)
{
    std::vector<sample::NomSection> sections;
    for (int i = 0; i < count; ++i) {
        // 2 x 496 - 1 side points + 9 arc points = 1,000
        sections.push_back(BenchNominalSection(i, {2.0, 0.1, 0.3}, 496, 9));
    }
    std::string path = GetTempFolder() + "bench" + std::to_string(count) + "x1000.NOM";
    WriteFileAtomic(path, sample::NominalText(sections, false));
    return path;
}

// Reads the file line by line and parses every number on it; returns their
// sum, so that nothing is left out.
inline double ReadAndParseNumbers(const std::string& path)
{
    CTextFile file;
    double sum = 0.0;
    if (!file.Open(path, CTextFile::Mode::Read))
        return sum;
    std::string line;
    while (file.ReadString(line)) {
        CTextScanner scanner(line);
        std::string word;
        while (!scanner.AtEnd()) {
            double value = 0.0;
            if (scanner.NextDouble(value))
                sum += value;
            else
                scanner.NextWord(word);
        }
    }
    file.Close();
    return sum;
}

inline double ProcessCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

inline long PeakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}


// The sections converted into name.MTH in the temporary folder; the math file's path.
// `count` sections C1, C2, ... of one shape, 5 apart in height, their nose and tail
// points marked: the plain model the output benchmarks measure.
inline std::vector<sample::NomSection> PlainBenchSections(int count, const sample::ProfileShape& shape, int values)
{
    std::vector<sample::NomSection> list;
    for (int i = 0; i < count; ++i) {
        sample::NomSection s;
        s.name = "C" + std::to_string(i + 1);
        s.z = 5.0 * i;
        s.shape = shape;
        const sample::Profile p = sample::MakeProfile(s.shape);
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        s.values = values;
        list.push_back(s);
    }
    return list;
}

inline std::string ConvertBenchModel(const std::string& name, const std::vector<sample::NomSection>& sections)
{
    const std::string nom = GetTempFolder() + name + ".NOM";
    WriteFileAtomic(nom, sample::NominalText(sections, false));
    std::string mth = GetTempFolder() + name + ".MTH";
    CNominalFile converter(nom, nullptr, "", mth);
    return mth;
}

// Sections of the analysis benchmarks' part.
inline constexpr int kPartSections = 20;

// The sample recipe's characteristics, each with a tolerance, and the result files.
inline constexpr const char* kRunFlavor =
    "CALCS 15\nBOWX\nBOWY\nMAXTHK\nCHORD\nCHDANG\nLERAD\nTERAD\nTWIST\nSTACKX\nSTACKY\nSTACKT\n"
    "CENTROIDX\nCENTROIDY\nCENTROIDT\nAREA\nBESTFIT1 LSQ CV CC LE TE\nZONEFORM ON\nREPORT DEV\n"
    "SAVECSV ON\nSAVECMM ON\n";
inline constexpr const char* kRunTolerances =
    "ROOTSECT B1\nTIPSECT B20\nLE_OFFSET 1.0\nTE_OFFSET 1.0\nSETTOL BOWX -0.1 0.1\nSETTOL BOWY -0.1 0.1\n"
    "SETTOL MAXTHK -0.05 0.05\nSETTOL CHORD -0.1 0.1\nSETTOL CHDANG -0.25 0.25\nSETTOL LERAD -0.05 0.05\n"
    "SETTOL TERAD -0.05 0.05\nSETTOL TWIST -0.2 0.2\nSETTOL STACKX -0.1 0.1\nSETTOL STACKY -0.1 0.1\n"
    "SETTOL STACKT 0 0.2\nSETTOL CENTROIDX -0.1 0.1\nSETTOL CENTROIDY -0.1 0.1\nSETTOL CENTROIDT 0 0.2\n"
    "SETTOL AREA -1 1\n";

// The model's nominal sections and the analysis file that measures them, 20
// sections of 2,000 points; with `wholeRun` the recipe and tolerances of a full
// run (BENCHRUN.*), else the reading bench's two characteristics (BENCH20.*).
// `nominalPerSide` points on each side of a nominal section (200: about 400
// points; 496: 1,000); `model` names the math file (model.MTH).
inline std::string MakeAnalysisFiles(bool wholeRun = false, int nominalPerSide = 200,
                                     const std::string& model = "BENCH20")
{
    const std::string folder = GetTempFolder();
    const std::string stem = !wholeRun ? "BENCH" : model == "BENCH20" ? "BENCHRUN" : model + "RUN";
    std::vector<sample::NomSection> nominal;
    std::string tolerance = std::string("UNITS MM\n") + (wholeRun ? kRunTolerances : "") + "NUM_SECT " +
                            std::to_string(kPartSections) + "\n";
    std::string analysis = "FLAVOR " + stem + ".FLV\nPART BENCH\nDATE 01/02/24 10:00:00\nNOMINAL " + model + ".MTH\n"
                           "TOLERANCE " + stem + ".TOL\nRADIUS 0.5\nNUM_SECT " + std::to_string(kPartSections) + "\n";
    for (int i = 0; i < kPartSections; ++i) {
        const sample::NomSection s = BenchNominalSection(i, {5.0, 0.2, 0.5}, nominalPerSide, -1);
        nominal.push_back(s);
        tolerance += "SECTION " + s.name + "\n";

        sample::MeasuredSection m;
        m.name = s.name;
        m.z = s.z;
        m.tiltDeg = s.tiltDeg;
        m.shape = s.shape;
        m.shape.pointsPerSide = 996;  // 2 x 996 - 1 side points + 9 arc points = 2,000
        m.motion = {0.01 * i, -0.02, 0.05 * (i % 3)};
        m.clockwise = i % 2 == 1;
        m.start = 137 * i;
        analysis += sample::MeasuredBlock(m);
    }
    std::string math = folder + model + ".MTH";
    WriteFileAtomic(folder + model + ".NOM", sample::NominalText(nominal, false));
    CNominalFile converted(folder + model + ".NOM", nullptr, "", math);
    if (!converted.IsOK())
        return {};
    WriteFileAtomic(folder + stem + ".FLV", wholeRun ? kRunFlavor : "CALCS 2\nCHORD\nMAXTHK\n");
    WriteFileAtomic(folder + stem + ".TOL", tolerance);
    const std::string path = folder + (wholeRun ? stem + ".RPT" : "BENCH20.RPT");
    WriteFileAtomic(path, analysis);
    return path;
}
