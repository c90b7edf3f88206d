// Writes the inputs of the sorvi-batch tests that the sample does not cover: a
// UA file and a REV file of probe-centre runs, both of a small blade made from
// NACA 4-digit shapes, and a job of that blade whose NOMINAL line names a UA file:
// the UA file (112 points a section, as the airfoil section data file takes them),
// the analysis of the blade measured, its recipe (that file asked for) and its
// tolerance file.
//
//   MakeBatchInputs FOLDER      (writes FOLDER/BLADE.UA, FOLDER/BLADE.REV and
//                                FOLDER/UAJOB.UA, UAJOB.RPT, UAJOB.FLV, UAJOB.TOL)
#include <cstdio>
#include <string>
#include <vector>

#include "samples/generate/BladeShapes.h"
#include "samples/generate/MeasuredShapes.h"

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

// The small blade measured: each section moved a little and scanned densely with a
// probe of 0.02 in, one run from its leading edge.
std::string UaJobAnalysis(const std::vector<sample::NomSection>& blade)
{
    const sample::Motion motions[] = {{0.002, -0.001, 0.10}, {-0.0015, 0.002, -0.15}, {0.001, 0.0015, 0.20}};
    std::string text = "! The small blade measured, its nominal the UA file.\n"
                       "FLAVOR UAJOB.FLV\nPART UA-BLADE\nDATE 07/17/24 14:30:05\nNOMINAL UAJOB.UA\n"
                       "TOLERANCE UAJOB.TOL\nRADIUS 0.02\nTEXT SERIAL = UA-001\n"
                       "NUM_SECT " + std::to_string(blade.size()) + "\n";
    for (size_t k = 0; k < blade.size(); ++k) {
        sample::MeasuredSection m;
        m.name = blade[k].name;
        m.z = blade[k].z;
        m.shape = blade[k].shape;
        m.shape.pointsPerSide = 70;
        m.shape.arcPoints = 11;
        m.motion = motions[k % 3];
        m.radius = 0.02;
        text += sample::MeasuredBlock(m);
    }
    return text;
}

std::string UaJobTolerances(const std::vector<sample::NomSection>& blade)
{
    std::string text = "UNITS IN\nROOTSECT " + blade.front().name + "\nTIPSECT " + blade.back().name +
                       "\nLE_OFFSET 0.04\nTE_OFFSET 0.04\nLE_CHANGE 0.08\nTE_CHANGE 0.04\nSETTOL MAXTHK -0.002 0.002\n"
                       "SETTOL CHORD -0.004 0.004\nSETTOL LERAD -0.002 0.002\n"
                       "NUM_SECT " + std::to_string(blade.size()) + "\n";
    for (const sample::NomSection& s : blade)
        text += "SECTION " + s.name + "\n";
    return text;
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
    // The job's UA file lists 112 points a section: 2 x 52 - 1 along the sides and 9 on
    // the trailing-edge arc.
    std::vector<sample::NomSection> jobBlade = blade;
    for (sample::NomSection& s : jobBlade) {
        s.shape.pointsPerSide = 52;
        s.shape.arcPoints = 9;
    }
    std::vector<std::pair<std::string, sample::ProbeRuns>> runs;
    for (size_t i = 0; i < blade.size(); ++i)
        runs.emplace_back(blade[i].name, sample::MeasureRuns(sample::MakeProfile(blade[i].shape), 0.0625,
                                                             blade[i].z, i == 1, i != 0));
    if (!WriteText(folder + "BLADE.UA", sample::UaText(blade, true)) ||
        !WriteText(folder + "BLADE.REV", sample::RevText(0.0625, runs)) ||
        !WriteText(folder + "UAJOB.UA", sample::UaText(jobBlade, true)) ||
        !WriteText(folder + "UAJOB.RPT", UaJobAnalysis(jobBlade)) ||
        !WriteText(folder + "UAJOB.FLV", "CALCS 3\nMAXTHK\nCHORD\nLERAD\nBESTFIT1 LSQ CV CC LE TE\nSAVEAS ON\nAUTOPRINT OFF\n") ||
        !WriteText(folder + "UAJOB.TOL", UaJobTolerances(blade))) {
        std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
