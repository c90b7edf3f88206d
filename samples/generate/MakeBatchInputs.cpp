// Writes the inputs of the sorvi-batch tests that the sample does not cover: a
// UA file and a REV file of probe-centre runs, both of a small blade made from
// NACA 4-digit shapes.
//
//   MakeBatchInputs FOLDER      (writes FOLDER/BLADE.UA and FOLDER/BLADE.REV)
#include <cstdio>
#include <string>
#include <vector>

#include "samples/generate/BladeShapes.h"

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::vector<sample::NomSection> SmallBlade()
{
    std::vector<sample::NomSection> blade;
    for (int i = 0; i < 3; ++i) {
        sample::NomSection s;
        s.name = "R" + std::to_string(i + 1);
        s.z = 0.5 * i;
        s.shape.chord = 2.0 - 0.1 * i;
        s.shape.staggerDeg = 25.0 + 5.0 * i;
        s.shape.pointsPerSide = 40;
        s.shape.arcPoints = 7;
        blade.push_back(s);
    }
    return blade;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeBatchInputs FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::vector<sample::NomSection> blade = SmallBlade();
    std::vector<std::pair<std::string, sample::ProbeRuns>> runs;
    for (size_t i = 0; i < blade.size(); ++i)
        runs.emplace_back(blade[i].name, sample::MeasureRuns(sample::MakeProfile(blade[i].shape), 0.0625,
                                                             blade[i].z, i == 1, i != 0));
    if (!WriteText(folder + "BLADE.UA", sample::UaText(blade, true)) ||
        !WriteText(folder + "BLADE.REV", sample::RevText(0.0625, runs))) {
        std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
