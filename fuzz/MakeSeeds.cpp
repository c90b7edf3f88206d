// Writes the seeds no test leaves behind as a file: stored NURBS records of
// curves fitted to the sample shapes. (The text seeds under corpus/ are files the
// tests write.) Run from the fuzz build: MakeSeeds fuzz/corpus
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/NurbCurve.h"
#include "platform/BinaryArchive.h"
#include "platform/TextFile.h"
#include "samples/generate/BladeShapes.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeSeeds CORPUS-FOLDER\n");
        return 2;
    }
    const std::string corpus = std::string(argv[1]) + "/nurbs/";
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
            return 1;
        }
        CBinaryWriter out;
        curve.Write(out);
        if (!WriteFileAtomic(corpus + s.name, out.Data()))
            return 1;
    }
    return 0;
}
