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

// Settings of its own (a conversion remembers its math file there: keep that
// out of the user's) and the message table.
inline void StartBench()
{
    setenv("SORVI_SETTINGS", (GetTempFolder() + "bench-settings.ini").c_str(), 0);
    LoadDefaultMessageTable();
}

inline std::string MakeBenchFile(int count = 50)
{
    std::vector<sample::NomSection> sections;
    for (int i = 0; i < count; ++i) {
        sample::NomSection s;
        s.name = "B" + std::to_string(i + 1);
        s.z = 2.0 * i;
        s.shape.chord = 40.0 - 0.1 * i;
        s.shape.staggerDeg = 28.0 + 0.3 * i;
        s.shape.pointsPerSide = 496;  // 2 x 496 - 1 side points + 9 arc points = 1,000
        s.shape.arcPoints = 9;
        sample::Profile p = sample::MakeProfile(s.shape);
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        s.values = 3;
        if (i % 5 == 4) {  // every fifth section lies in a tilted plane
            s.words = "SKEWED";
            s.tiltDeg = 5.0;
        }
        sections.push_back(s);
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
