// Writes the sample nominal file: a small turbine blade of six sections from
// hub to tip, made from NACA 4-digit shapes. The sections show the forms a
// nominal file may take: a squared trailing edge given as a corner range, round
// edges given as points or found from the curvature, a change line, an
// orientation word, point lines of 2, 3, 5 and 6 numbers, and two skewed
// sections whose points lie in tilted planes.
//
//   MakeSampleBlade OUTPUT.NOM
#include <cstdio>
#include <string>
#include <vector>

#include "samples/generate/BladeShapes.h"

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeSampleBlade OUTPUT.NOM\n");
        return 2;
    }
    std::string text = sample::NominalText(
        SampleBlade(), false,
        "! Sample blade: six sections from NACA 4-digit shapes, millimetre.\n"
        "! Made by samples/generate/MakeSampleBlade.cpp; do not edit by hand.\n");
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
