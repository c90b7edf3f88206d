// Writes the sample blade into a folder:
// - BLADE.NOM, its nominal file: a small turbine blade of six sections from hub
//   to tip, made from NACA 4-digit shapes. The sections show the forms a nominal
//   file may take: a squared trailing edge given as a corner range, round edges
//   given as points or found from the curvature, a change line, an orientation
//   word, point lines of 2, 3, 5 and 6 numbers, and two skewed sections whose
//   points lie in tilted planes;
// - BLADE.FLV and BLADE.TOL, the recipe and the tolerances of its analysis;
// - BLADE.RPT, the analysis of one measured blade: every section moved by a
//   known turn and shift, measured as probe centres with their vectors, in one
//   run in either direction or (MID) as two runs; S70 and S90 lie in tilted
//   planes; TIP holds one probe hit off its height;
// - BLADE_MOTIONS.txt, the motions applied, for tests that recover them.
//
//   MakeSampleBlade FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "samples/generate/BladeShapes.h"
#include "samples/generate/MeasuredShapes.h"

namespace {

std::string EndLine(const char* keyword, int number, const std::string& rest = "")
{
    return std::string(keyword) + " " + std::to_string(number) + (rest.empty() ? "" : " " + rest) + "\n";
}

std::vector<sample::NomSection> SampleBlade()
{
    std::vector<sample::NomSection> blade;
    auto section = [&](const char* name, double z, double chord, double camber, double thickness,
                       double stagger, double shiftX, double shiftY) -> sample::NomSection& {
        sample::NomSection s;
        s.name = name;
        s.z = z;
        s.shape.chord = chord;
        s.shape.camber = camber;
        s.shape.thickness = thickness;
        s.shape.staggerDeg = stagger;
        s.shape.shiftX = shiftX;
        s.shape.shiftY = shiftY;
        blade.push_back(s);
        return blade.back();
    };

    // Hub: a squared trailing edge whose two corners are neighbours in the list.
    sample::NomSection& hub = section("HUB", 0.0, 42.0, 0.065, 0.15, 28.0, -17.0, 4.0);
    hub.shape.squaredTail = true;
    hub.shape.teHalf = 0.015;
    {
        sample::Profile p = sample::MakeProfile(hub.shape);
        hub.endLines = EndLine("NOSE", p.le + 1) +
                       "TAIL " + std::to_string(p.corner1 + 1) + " " + std::to_string(p.corner2 + 1) + " SQUARE\n";
        hub.changeLine = "CHANGES 1.5 1.0\n";
        hub.values = 2;
    }
    // Round edges given as single points, with change distances.
    sample::NomSection& s2 = section("S20", 20.0, 40.0, 0.06, 0.13, 31.0, -16.0, 3.5);
    {
        sample::Profile p = sample::MakeProfile(s2.shape);
        s2.endLines = EndLine("NOSE", p.le + 1) + EndLine("TAIL", p.te + 1);
        s2.changeLine = "CHANGES 1.2 0.8\n";
        s2.values = 3;
    }
    // Round edges found from the curvature; side A given by an orientation word;
    // points with normal vectors in the plane.
    sample::NomSection& s3 = section("MID", 45.0, 38.0, 0.055, 0.11, 35.0, -15.0, 3.0);
    s3.words = "+Y";
    s3.values = 6;
    // Skewed: a plane turned by 4 degrees, a forced nose, tolerance pairs.
    sample::NomSection& s4 = section("S70", 70.0, 36.0, 0.05, 0.10, 39.0, -14.0, 2.5);
    s4.words = "SKEWED";
    s4.tiltDeg = 4.0;
    s4.values = 5;
    {
        sample::Profile p = sample::MakeProfile(s4.shape);
        s4.endLines = EndLine("NOSE", p.le + 1, "FORCE") + EndLine("TAIL", p.te + 1);
    }
    // Skewed tip: a plane turned by 7 degrees, normal vectors turned with it.
    sample::NomSection& s5 = section("S90", 90.0, 34.0, 0.045, 0.09, 42.0, -13.0, 2.0);
    s5.words = "SKEWED -Y";
    s5.tiltDeg = 7.0;
    s5.values = 6;
    {
        sample::Profile p = sample::MakeProfile(s5.shape);
        s5.endLines = EndLine("TAIL", p.te + 1) + EndLine("NOSE", p.le + 1);
    }
    sample::NomSection& tip = section("TIP", 100.0, 33.0, 0.04, 0.085, 44.0, -12.5, 1.8);
    {
        sample::Profile p = sample::MakeProfile(tip.shape);
        tip.endLines = EndLine("NOSE", p.le + 1) + EndLine("TAIL", p.te + 1);
        tip.changeLine = "OFFSETS 1.0 0.6\n";
        tip.values = 3;
    }
    return blade;
}

// The measured blade: each section sampled more densely than its nominal, so no
// measured point is a nominal one, moved and scanned in its own way.
std::vector<sample::MeasuredSection> MeasuredBlade(const std::vector<sample::NomSection>& blade)
{
    const sample::Motion motions[] = {{0.05, -0.03, 0.10}, {-0.04, 0.06, -0.15}, {0.08, 0.02, 0.20},
                                      {-0.02, -0.05, 0.12}, {0.03, 0.04, -0.08}, {-0.06, 0.01, 0.25}};
    std::vector<sample::MeasuredSection> measured;
    for (size_t k = 0; k < blade.size(); ++k) {
        sample::MeasuredSection m;
        m.name = blade[k].name;
        m.z = blade[k].z;
        m.tiltDeg = blade[k].tiltDeg;
        m.shape = blade[k].shape;
        m.shape.pointsPerSide = 80;
        m.shape.arcPoints = 11;
        m.motion = motions[k];
        measured.push_back(m);
    }
    measured[1].clockwise = true;  // S20: clockwise from the middle of the concave side
    measured[1].start = 120;
    measured[2].twoRuns = true;    // MID: two runs
    measured[4].start = 79;        // S90: from the leading edge
    measured[5].strayAfter = {40}; // TIP: one hit off the section's height
    return measured;
}

std::string FlavorText()
{
    return "! Sample recipe: what the analysis of the sample blade calculates.\n"
           "! Made by samples/generate/MakeSampleBlade.cpp; do not edit by hand.\n"
           "CALCS 15\nBOWX\nBOWY\nMAXTHK\nCHORD\nCHDANG\nLERAD\nTERAD\nTWIST\n"
           "STACKX\nSTACKY\nSTACKT\nCENTROIDX\nCENTROIDY\nCENTROIDT\nAREA\n"
           "BESTFIT1 LSQ CV CC LE TE\n"
           "ZONEFORM ON\nREPORT DEV\nSAVECSV ON\nSAVECMM ON\nSAVEMCL ON\nSAVEBESTFIT ON\n"
           "SAVEDP DATABASE\n"  // the results database in DATABASE/ of the working folder
           // Each section's report pages from the page template beside the math file
           // (BLADE.TPL): its form plot at a readable magnification, its best fit and CMM lines.
           "AUTOPLOT TEMPLATE\n";
}

std::string ToleranceText(const std::vector<sample::NomSection>& blade)
{
    std::string text =
        "! Sample tolerances, millimetre.\n"
        "! Made by samples/generate/MakeSampleBlade.cpp; do not edit by hand.\n"
        "UNITS MM\nROOTSECT HUB\nTIPSECT TIP\nLE_OFFSET 1.0\nTE_OFFSET 1.0\n"
        "SETTOL BOWX -0.1 0.1\nSETTOL BOWY -0.1 0.1\nSETTOL MAXTHK -0.05 0.05\nSETTOL CHORD -0.1 0.1\n"
        "SETTOL CHDANG -0.25 0.25\nSETTOL LERAD -0.05 0.05\nSETTOL TERAD -0.05 0.05\nSETTOL TWIST -0.2 0.2\n"
        "SETTOL STACKX -0.1 0.1\nSETTOL STACKY -0.1 0.1\nSETTOL STACKT 0 0.2\nSETTOL CENTROIDX -0.1 0.1\n"
        "SETTOL CENTROIDY -0.1 0.1\nSETTOL CENTROIDT 0 0.2\nSETTOL AREA -1 1\n"
        "NUM_SECT " + std::to_string(blade.size()) + "\n";
    for (const sample::NomSection& s : blade)
        text += "SECTION " + s.name + "\n";
    return text;
}

std::string AnalysisText(const std::vector<sample::MeasuredSection>& measured)
{
    std::string text =
        "! Sample analysis: one measured blade, probe centres and vectors.\n"
        "! Made by samples/generate/MakeSampleBlade.cpp; do not edit by hand.\n"
        "FLAVOR BLADE.FLV\nPART SAMPLE-BLADE\nDATE 07/17/24 14:30:05\nNOMINAL BLADE.MTH\n"
        "TOLERANCE BLADE.TOL\nRADIUS " + sample::Format("%g", measured.front().radius) + "\n"
        "TEXT OPERATOR = SAMPLE\nTEXT LOTID = L001\n"
        "DIMENSION \"Root length\" 12.5 -0.1 0.1 12.53\n"
        "NUM_SECT " + std::to_string(measured.size()) + "\n";
    for (const sample::MeasuredSection& m : measured)
        text += sample::MeasuredBlock(m);
    return text;
}

std::string MotionsText(const std::vector<sample::MeasuredSection>& measured)
{
    std::string text =
        "! The motions applied to the measured sections of BLADE.RPT: the nominal section\n"
        "! turned by the angle (degrees, counter-clockwise) about the origin of its plane,\n"
        "! then shifted; coordinates of the section plane (before a skewed plane is tilted).\n"
        "! name dx dy turn\n";
    for (const sample::MeasuredSection& m : measured)
        text += m.name + " " + sample::Format("%.6f", m.motion.dx) + " " + sample::Format("%.6f", m.motion.dy) +
                " " + sample::Format("%.6f", m.motion.turnDeg) + "\n";
    return text;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeSampleBlade FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::vector<sample::NomSection> blade = SampleBlade();
    const std::vector<sample::MeasuredSection> measured = MeasuredBlade(blade);
    const std::string nominal = sample::NominalText(
        blade, false,
        "! Sample blade: six sections from NACA 4-digit shapes, millimetre.\n"
        "! Made by samples/generate/MakeSampleBlade.cpp; do not edit by hand.\n");
    const bool ok = WriteText(folder + "BLADE.NOM", nominal) && WriteText(folder + "BLADE.FLV", FlavorText()) &&
                    WriteText(folder + "BLADE.TOL", ToleranceText(blade)) &&
                    WriteText(folder + "BLADE.RPT", AnalysisText(measured)) &&
                    WriteText(folder + "BLADE_MOTIONS.txt", MotionsText(measured));
    return ok ? 0 : 1;
}
