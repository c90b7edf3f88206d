/*
 * Decodes a math file held in a byte string, field by field, into plain structs that tests can
 * compare with what a writer was given. ReadTestMathFile reads a 5-byte header (magic, section
 * count, unit byte) and then one fixed block per section. Each block is followed by an optional
 * profile and an optional mean camber line record, each taken only when its int32 marker is
 * positive. After all the blocks comes a second pass that holds each section's points in the same
 * order. ReadTestNurbs parses one curve record and measures its length. Any short read, wrong
 * magic, unknown record version or negative count returns false.
 */
#pragma once
// A small reader of math files for the tests: reads every field in the order a
// reader of the format must, so that tests compare what was written field by
// field. Independent of the writer's code.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/BinaryArchive.h"

// One curve record as written; bytes counts from the version through the last weight, so a
// writer's marker can be checked against bytes + 4.
struct TestNurbsRecord {
    int16_t version = 0;
    double refParam = 0;
    int16_t ncp = 0, order = 0, knotCount = 0, periodic = 0, polynomial = 0;
    double t0 = 0, t1 = 0, min[2] = {0, 0}, max[2] = {0, 0};
    std::vector<double> knots, control, weights;  // control: ncp x (x, y, z)
    size_t bytes = 0;                             // length of the record
};

struct TestMathSection {
    double z = 0;
    uint16_t nameUnits[12] = {};
    // Units at or above 128 become '?', so tests of non-ASCII names compare nameUnits instead.
    std::string name;  // the units up to the first 0, each below 128 taken as a char
    int16_t noseType = 0, tailType = 0, skewed = 0;
    double normal[3] = {}, origin[3] = {};
    int32_t profileMarker = 0;
    bool hasProfile = false;
    TestNurbsRecord profile;
    double period = 0, leParam = 0, teParam = 0, thickness[3] = {};
    double windowStart[4] = {}, windowEnd[4] = {};
    int32_t mclMarker = 0;
    bool hasMcl = false;
    TestNurbsRecord mcl;
    // Point pass.
    int32_t pointCount = 0;
    std::vector<double> x, y, k, a, b;
};

struct TestMathFile {
    int16_t magic = 0;
    int16_t count = 0;
    uint8_t unit = 0;
    std::vector<TestMathSection> sections;
    bool complete = false;  // every byte read and nothing left over
};

inline bool ReadTestNurbs(CBinaryReader& r, TestNurbsRecord& c)
{
    // Taken before the first field so that bytes can be measured once the record is read.
    const size_t start = r.Position();
    // The fixed part is 68 bytes: six int16 fields (12 bytes) and seven doubles (56 bytes).
    if (!r.GetInt16(c.version) || !r.GetDouble(c.refParam) || !r.GetInt16(c.ncp) ||
        !r.GetInt16(c.order) || !r.GetInt16(c.knotCount) || !r.GetInt16(c.periodic) ||
        !r.GetInt16(c.polynomial) || !r.GetDouble(c.t0) || !r.GetDouble(c.t1) ||
        !r.GetDouble(c.min[0]) || !r.GetDouble(c.min[1]) || !r.GetDouble(c.max[0]) ||
        !r.GetDouble(c.max[1]))
        return false;
    // Negative counts are refused here, since resize would take them as a huge size_t.
    if ((c.version != 1 && c.version != 1001) || c.ncp < 0 || c.knotCount < 0)
        return false;
    c.knots.resize(c.knotCount);
    for (double& v : c.knots)
        if (!r.GetDouble(v))
            return false;
    // Cast before multiplying so that 3 * ncp is computed in size_t; each control point has three
    // doubles.
    c.control.resize(3 * static_cast<size_t>(c.ncp));
    for (double& v : c.control)
        if (!r.GetDouble(v))
            return false;
    // Only version 1001 carries weights, one per control point; ncp 7 with weights gives 68 + 8*11
    // knots + 24*7 + 8*7 = 380 bytes.
    if (c.version == 1001) {
        c.weights.resize(c.ncp);
        for (double& v : c.weights)
            if (!r.GetDouble(v))
                return false;
    }
    c.bytes = r.Position() - start;
    return true;
}

inline bool ReadTestMathFile(const std::string& bytes, TestMathFile& f)
{
    CBinaryReader r(bytes);
    // The magic is checked before sections is resized, so a file with a wrong magic leaves the
    // section list empty.
    if (!r.GetInt16(f.magic) || f.magic != 2002)
        return false;
    if (!r.GetInt16(f.count) || !r.GetUInt8(f.unit) || f.count < 0)
        return false;
    f.sections.resize(f.count);
    for (TestMathSection& s : f.sections) {
        if (!r.GetDouble(s.z))
            return false;
        for (uint16_t& u : s.nameUnits)
            if (!r.GetUInt16(u))
                return false;
        for (uint16_t u : s.nameUnits) {
            if (u == 0)
                break;
            s.name += static_cast<char>(u < 128 ? u : '?');
        }
        if (!r.GetInt16(s.noseType) || !r.GetInt16(s.tailType) || !r.GetInt16(s.skewed))
            return false;
        for (double& v : s.normal)
            if (!r.GetDouble(v))
                return false;
        for (double& v : s.origin)
            if (!r.GetDouble(v))
                return false;
        // The marker's value is not used to skip ahead; the record is read field by field, and its
        // length is compared with the marker by the tests.
        if (!r.GetInt32(s.profileMarker))
            return false;
        if (s.profileMarker > 0) {
            s.hasProfile = true;
            if (!ReadTestNurbs(r, s.profile))
                return false;
        }
        if (!r.GetDouble(s.period) || !r.GetDouble(s.leParam) || !r.GetDouble(s.teParam))
            return false;
        for (double& v : s.thickness)
            if (!r.GetDouble(v))
                return false;
        // Each window's start and end are read as an interleaved pair, window by window, not as
        // two arrays.
        for (int w = 0; w < 4; ++w)
            if (!r.GetDouble(s.windowStart[w]) || !r.GetDouble(s.windowEnd[w]))
                return false;
        if (!r.GetInt32(s.mclMarker))
            return false;
        if (s.mclMarker > 0) {
            s.hasMcl = true;
            if (!ReadTestNurbs(r, s.mcl))
                return false;
        }
    }
    // The point pass comes only after every section block, in section order, with five doubles per
    // point.
    for (TestMathSection& s : f.sections) {
        if (!r.GetInt32(s.pointCount) || s.pointCount < 0)
            return false;
        for (int p = 0; p < s.pointCount; ++p) {
            double v[5];
            for (double& d : v)
                if (!r.GetDouble(d))
                    return false;
            s.x.push_back(v[0]);
            s.y.push_back(v[1]);
            s.k.push_back(v[2]);
            s.a.push_back(v[3]);
            s.b.push_back(v[4]);
        }
    }
    // A true return with complete false means bytes were left after the last point.
    f.complete = r.Remaining() == 0;
    return true;
}
