#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "geometry/PointListShaping.h"
#include "geometry/Settings.h"

namespace point_list_shaping_test {

namespace {

const double kPi = std::acos(-1.0);

struct Pt {
    double x;
    double y;
};

std::vector<std::string> TraceLines()
{
    std::vector<std::string> lines;
    std::istringstream in(ReadTestFile(GetTraceLogPath()));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct FilterCase {
    const char* name;
    std::vector<Pt> points;
    int closed;
    bool hooks;
    std::vector<Pt> expected;
};

std::vector<Pt> Filter(const FilterCase& c, std::vector<double>* extra = nullptr, bool trace = false)
{
    std::vector<double> x;
    std::vector<double> y;
    for (const Pt& p : c.points) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    int n = FilterPointList(static_cast<int>(x.size()), x.data(), y.data(),
                            extra ? extra->data() : nullptr, c.closed, 0.001, c.hooks, trace);
    std::vector<Pt> out;
    for (int i = 0; i < n; ++i)
        out.push_back({x[i], y[i]});
    if (extra)
        extra->resize(n);
    return out;
}

void ExpectPoints(const std::vector<Pt>& actual, const std::vector<Pt>& expected, const char* name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << name << " point " << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << name << " point " << i;
    }
}

// A regular hexagon: its corners turn by less than a right angle, so the
// spike test leaves them. A point given is added at the end.
std::vector<Pt> Hexagon(std::vector<Pt> last)
{
    const double h = std::sqrt(3.0) / 2.0;
    std::vector<Pt> p = {{1, 0}, {0.5, h}, {-0.5, h}, {-1, 0}, {-0.5, -h}, {0.5, -h}};
    p.insert(p.end(), last.begin(), last.end());
    return p;
}

}  // namespace

TEST(FilterPointList, RemovesNearDuplicatesHooksAndSpikes)
{
    const FilterCase cases[] = {
        {"too close", {{0, 0}, {0.0001, 0}, {1, 0}, {2, 0}}, 0, true, {{0, 0}, {1, 0}, {2, 0}}},
        {"zigzag spike",
         {{0, 0}, {1, 0}, {2, 0}, {2.5, 2}, {3, 0}, {4, 0}},
         0,
         false,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"start hook", {{0.2, 0.1}, {0, 0}, {1, 0}, {2, 0}}, 0, true, {{0, 0}, {1, 0}, {2, 0}}},
        {"no hooks: the spike test takes the second point",
         {{0.2, 0.1}, {0, 0}, {1, 0}, {2, 0}},
         0,
         false,
         {{0.2, 0.1}, {1, 0}, {2, 0}}},
        {"end hook", {{0, 0}, {1, 0}, {2, 0}, {1.8, 0.1}}, 0, true, {{0, 0}, {1, 0}, {2, 0}}},
        {"closed: last point on the first", Hexagon({{0.9995, 0}}), 1, false, Hexagon({})},
        {"open: last point on the first stays",
         Hexagon({{0.9995, 0}}),
         0,
         false,
         Hexagon({{0.9995, 0}})},
        {"a spike whose neighbours turn back without it stays",
         {{0, 0}, {1, 0}, {2, 1}, {0.5, 0.5}, {0.5, -0.5}},
         0,
         false,
         {{0, 0}, {1, 0}, {2, 1}, {0.5, 0.5}, {0.5, -0.5}}},
        {"a spike whose neighbours run on goes",
         {{0, 0}, {1, 0}, {1.5, 1}, {2, 0.1}, {2.05, 0.05}},
         0,
         false,
         {{0, 0}, {1, 0}, {2, 0.1}, {2.05, 0.05}}},
        {"open: the end of a too-close pair at the end stays, the inner point goes",
         {{0, 0}, {1, 0}, {2, 0}, {2.9995, 0}, {3, 0}},
         0,
         true,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"open: several inner points near the end go",
         {{0, 0}, {1, 0}, {2, 0}, {2.9991, 0}, {2.9996, 0}, {3, 0}},
         0,
         true,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"fewer than three points", {{0, 0}, {0, 0}}, 1, true, {{0, 0}, {0, 0}}},
    };
    for (const FilterCase& c : cases)
        ExpectPoints(Filter(c), c.expected, c.name);
}

TEST(FilterPointList, ExtraValuesMoveWithThePoints)
{
    FilterCase c{"", {{0, 0}, {0.0001, 0}, {1, 0}, {2, 0}, {2.5, 2}, {3, 0}, {4, 0}}, 0, true, {}};
    std::vector<double> extra = {10, 11, 12, 13, 14, 15, 16};
    Filter(c, &extra);
    EXPECT_EQ(extra, (std::vector<double>{10, 12, 13, 15, 16}));
}

TEST(FilterPointList, TraceWritesEachRemovalAndSpikeTest)
{
    DeleteTraceLog();
    FilterCase spike{"", {{0, 0}, {1, 0}, {2, 0}, {2.5, 2}, {3, 0}, {4, 0}}, 0, true, {}};
    Filter(spike, nullptr, true);
    FilterCase others{"", {{0.2, 0.1}, {0, 0}, {0.0001, 0}, {1, 0}, {2, 0}, {1.9, 0.1}}, 0, true, {}};
    Filter(others, nullptr, true);
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{
                                "8 2.500000 2.000000 2.000000 0.000000 c=0.882353",
                                "9 2.500000 2.000000 3.000000 0.000000 c=0.882353",
                                "10 2.500000 2.000000 SP=0.9 spike removal",
                                "10 0.000100 0.000000 TC too close removal",
                                "10 0.200000 0.100000 HS hook start removal",
                                "10 1.900000 0.100000 HE Hook End removal",
                            }));

    // Without trace nothing is written.
    DeleteTraceLog();
    Filter(spike);
    EXPECT_EQ(ReadTestFile(GetTraceLogPath()), "");
}

TEST(FilterPointList, StopsWhenTooFewPointsAreLeftForTheHookTests)
{
    DeleteTraceLog();
    // Open: three points within the spacing leave one; the hook tests would
    // read two points that are no longer in the list.
    std::vector<double> x = {0.0, 0.0001, 0.0002, 7.0, 8.0};
    std::vector<double> y = {0.0, 0.0, 0.0, 7.0, 8.0};
    EXPECT_EQ(FilterPointList(3, x.data(), y.data(), nullptr, 0, 0.001, true, false), 1);
    EXPECT_EQ(x[0], 0.0);
    // Closed: a lone point is never compared with itself, so one point stays.
    std::vector<double> cx = {1.0, 1.0, 1.0, 1.0};
    std::vector<double> cy = {2.0, 2.0, 2.0, 2.0};
    EXPECT_EQ(FilterPointList(4, cx.data(), cy.data(), nullptr, 1, 0.001, true, false), 1);
    EXPECT_EQ(cx[0], 1.0);
    EXPECT_EQ(cy[0], 2.0);
    EXPECT_EQ(TraceLines().size(), 2u);
}

TEST(FindChainCrossing, CrossingNearEndsAndNearestApproach)
{
    // A runs from (0, 0) along +x; B ends near A's start, coming from +x above.
    auto run = [](const std::vector<Pt>& pts, std::vector<std::vector<double>>& rows,
                  std::vector<const double*>& table) {
        rows.clear();
        table.clear();
        for (const Pt& p : pts)
            rows.push_back({p.x, p.y});
        for (auto& r : rows)
            table.push_back(r.data());
    };
    std::vector<Pt> a;
    for (int i = 0; i < 10; ++i)
        a.push_back({double(i), 0.0});
    struct Case {
        const char* name;
        std::vector<Pt> bTail;  // the last points of B, in order
        bool inch;
        int result;
        int aStart;
        int bEnd;
    };
    const Case cases[] = {
        // B crosses A between A[1] and A[2], coming down between its points 7 and 8.
        {"crossing", {{5, 3}, {4, 2}, {3, 1}, {1.5, 0.5}, {1.5, -0.5}, {1.5, -1.5}}, false, 1, 2, 7},
        // B's end reaches beyond A's start: it stops at the first point past it.
        {"end of B beyond A", {{5, 3}, {4, 2}, {3, 1}, {1, 1}, {0, 1}, {-0.5, 1}}, false, 1, 0, 9},
        {"end of B just beyond A", {{5, 3}, {4, 2}, {3, 1}, {1, 1}, {0, 1}, {-0.1, 0.05}}, false, 1, 0, 8},
        // A's start reaches beyond B's end: it starts at its first point past
        // it, or at the next one when that lies very near.
        {"start of A beyond B", {{5, 3}, {4, 2}, {3.5, 1.5}, {2.8, 1.0}, {2.0, 1.0}, {1.2, 1.0}},
         false, 1, 0, 9},
        {"start of A just beyond B", {{5, 3}, {4, 2}, {3, 1.5}, {2, 1}, {1, 1}, {0.1, 0.05}},
         false, 1, 1, 9},
        // B's end passes A at 0.1 without meeting it: near enough in millimetres,
        // not in inches.
        {"approach, mm", {{9, 5}, {8, 4}, {7, 3}, {6, 2}, {5, 1}, {4, 0.1}}, false, 1, 5, 8},
        {"approach, inch", {{9, 5}, {8, 4}, {7, 3}, {6, 2}, {5, 1}, {4, 0.1}}, true, 0, -7, -7},
    };
    for (const Case& c : cases) {
        std::vector<Pt> b = {{9, 9}, {8, 9}, {7, 9}, {6, 9}};
        b.insert(b.end(), c.bTail.begin(), c.bTail.end());
        std::vector<std::vector<double>> aRows, bRows;
        std::vector<const double*> aTable, bTable;
        run(a, aRows, aTable);
        run(b, bRows, bTable);
        int aStart = -7;
        int bEnd = -7;
        int result = FindChainCrossing(static_cast<int>(a.size()), aTable.data(),
                                       static_cast<int>(b.size()), bTable.data(), aStart, bEnd,
                                       c.inch);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(aStart, c.aStart) << c.name;
        EXPECT_EQ(bEnd, c.bEnd) << c.name;
    }
}

namespace {

// Two chains given as one array pair, as the caller passes them: chain A
// first, then chain B; z numbers the input points so that the joined list
// shows where each point came from.
struct Chains {
    std::vector<double> x, y, z, e1, e2;
    int nA = 0;
    int nB = 0;

    void Add(double px, double py)
    {
        z.push_back(static_cast<double>(x.size()));
        e1.push_back(10.0 * static_cast<double>(x.size()));
        e2.push_back(-static_cast<double>(x.size()));
        x.push_back(px);
        y.push_back(py);
    }
};

// Unit-circle points at multiples of five degrees, each position computed
// once, so that chains sharing a position share it exactly.
Pt Slot(int k)
{
    static std::vector<Pt> slots = [] {
        std::vector<Pt> s;
        for (int i = 0; i < 72; ++i)
            s.push_back({std::cos(i * 5.0 * kPi / 180.0), std::sin(i * 5.0 * kPi / 180.0)});
        return s;
    }();
    return slots[((k % 72) + 72) % 72];
}

// Chain A on the unit circle about (0, 0.05) from angle -20 to 200 degrees,
// chain B about (0, -0.05) from 160 to 380 degrees: each end of one chain
// crosses the other chain's end.
Chains CrossingCircles(bool reverseB)
{
    Chains c;
    for (int k = -4; k <= 40; ++k)
        c.Add(Slot(k).x, Slot(k).y + 0.05);
    c.nA = 45;
    std::vector<Pt> b;
    for (int k = 32; k <= 76; ++k)
        b.push_back({Slot(k).x, Slot(k).y - 0.05});
    if (reverseB)
        std::reverse(b.begin(), b.end());
    for (const Pt& p : b)
        c.Add(p.x, p.y);
    c.nB = 45;
    return c;
}

// No two neighbours of the closed list (the last and the first included)
// are closer than the join tolerance, and no two segments that are not
// neighbours cross.
void ExpectSimpleClosedList(const Chains& c, int count)
{
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        EXPECT_GE(std::hypot(c.x[j] - c.x[i], c.y[j] - c.y[i]), 0.0002) << i;
    }
    auto cross = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int i = 0; i < count; ++i) {
        for (int j = i + 2; j < count; ++j) {
            if (i == 0 && j == count - 1)
                continue;
            int i2 = (i + 1) % count;
            int j2 = (j + 1) % count;
            double d1 = cross(c.x[i], c.y[i], c.x[i2], c.y[i2], c.x[j], c.y[j]);
            double d2 = cross(c.x[i], c.y[i], c.x[i2], c.y[i2], c.x[j2], c.y[j2]);
            double d3 = cross(c.x[j], c.y[j], c.x[j2], c.y[j2], c.x[i], c.y[i]);
            double d4 = cross(c.x[j], c.y[j], c.x[j2], c.y[j2], c.x[i2], c.y[i2]);
            EXPECT_FALSE(d1 * d2 < 0.0 && d3 * d4 < 0.0) << "segments " << i << " and " << j;
        }
    }
}

}  // namespace

TEST(TrimCrossingChains, JoinsCrossingChainsFromTheMiddleOfTheSecond)
{
    for (bool reverseB : {false, true}) {
        SCOPED_TRACE(reverseB ? "B given the same way as A" : "B given as one loop with A");
        Chains c = CrossingCircles(reverseB);
        const Chains input = c;
        int j1 = -1;
        int j2 = -1;
        int count = TrimCrossingChains(c.nA, c.nB, c.x.data(), c.y.data(), c.z.data(), c.e1.data(),
                                       c.e2.data(), j1, j2, 0, nullptr, false);
        // A is cut after its crossings at -2.9 and 182.9 degrees (points 4 to
        // 40 kept), B after its crossings at 177.1 and 362.9 degrees (points 4
        // to 40 of it in loop order); the list starts with B's point at 240
        // degrees, 60 degrees on from its first kept point.
        ASSERT_EQ(count, 74);
        EXPECT_EQ(j1, 24);
        EXPECT_EQ(j2, 61);
        auto bInput = [&](int k) { return 45 + (reverseB ? 44 - k : k); };
        std::vector<int> expected;
        for (int k = 16; k <= 40; ++k)
            expected.push_back(bInput(k));
        for (int k = 4; k <= 40; ++k)
            expected.push_back(k);
        for (int k = 4; k < 16; ++k)
            expected.push_back(bInput(k));
        for (int i = 0; i < count; ++i) {
            int from = static_cast<int>(c.z[i]);
            ASSERT_EQ(from, expected[i]) << i;
            EXPECT_EQ(c.x[i], input.x[from]);
            EXPECT_EQ(c.y[i], input.y[from]);
            EXPECT_EQ(c.e1[i], input.e1[from]);
            EXPECT_EQ(c.e2[i], input.e2[from]);
        }
        ExpectSimpleClosedList(c, count);
    }
}

TEST(TrimCrossingChains, SharedPointsAtTheJunctionsAppearOnce)
{
    // Both chains on the one unit circle, overlapping by 40 degrees at each
    // end, so that they touch at shared points.
    Chains c;
    for (int k = -4; k <= 40; ++k)
        c.Add(Slot(k).x, Slot(k).y);
    for (int k = 32; k <= 76; ++k)
        c.Add(Slot(k).x, Slot(k).y);
    c.nA = c.nB = 45;
    int j1 = -1;
    int j2 = -1;
    // Without e2 the extra values stay where they are.
    const std::vector<double> e1 = c.e1;
    int count = TrimCrossingChains(c.nA, c.nB, c.x.data(), c.y.data(), c.z.data(), c.e1.data(),
                                   nullptr, j1, j2, 0, nullptr, false);
    EXPECT_EQ(c.e1, e1);
    // Every position of the circle once, counter-clockwise from 225 degrees.
    ASSERT_EQ(count, 72);
    EXPECT_EQ(j1, 24);
    EXPECT_EQ(j2, 60);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(c.x[i], Slot(45 + i).x) << i;
        EXPECT_EQ(c.y[i], Slot(45 + i).y) << i;
    }
}

TEST(TrimCrossingChains, OpenEndsNeedAPartialFlag)
{
    // A from 20 to 200 degrees, B from 160 to 340 degrees: they cross at the
    // left end, and at the right end a 40 degree gap stays open. A begins
    // with a turn back.
    auto make = [] {
        Chains c;
        c.Add(Slot(5).x, Slot(5).y);
        c.Add(Slot(3).x, Slot(3).y);
        for (int k = 4; k <= 40; ++k)
            c.Add(Slot(k).x, Slot(k).y + 0.05);
        c.nA = static_cast<int>(c.x.size());
        for (int k = 32; k <= 68; ++k)
            c.Add(Slot(k).x, Slot(k).y - 0.05);
        c.nB = static_cast<int>(c.x.size()) - c.nA;
        return c;
    };
    struct Case {
        unsigned flags;
        int count;
    };
    // With a PARTIAL flag, A is cut after its turn back (its first two points
    // go) and B keeps its end; at the crossing A keeps its points 2 to 34 and
    // B its points 4 to 36.
    const Case cases[] = {{0, 0}, {kPartialNose, 33 + 33}, {kPartialTail, 33 + 33},
                          {kPartialNose | kPartialTail, 33 + 33}};
    for (const Case& c : cases) {
        Chains chains = make();
        int j1 = -1;
        int j2 = -1;
        int count = TrimCrossingChains(chains.nA, chains.nB, chains.x.data(), chains.y.data(),
                                       chains.z.data(), nullptr, nullptr, j1, j2, c.flags, nullptr,
                                       false);
        EXPECT_EQ(count, c.count) << c.flags;
        if (count == 0)
            continue;
        // The open gap lies between the last point of B's kept part (its own
        // last point) and A's first kept point.
        EXPECT_EQ(static_cast<int>(chains.z[j1]), chains.nA + chains.nB - 1);
        EXPECT_EQ(static_cast<int>(chains.z[j1 + 1]), 2);
    }

    // Both ends open: one PARTIAL flag is not enough.
    Chains open;
    for (int k = 4; k <= 32; ++k)
        open.Add(Slot(k).x, Slot(k).y);
    open.nA = static_cast<int>(open.x.size());
    for (int k = 40; k <= 68; ++k)
        open.Add(Slot(k).x, Slot(k).y);
    open.nB = static_cast<int>(open.x.size()) - open.nA;
    for (unsigned flags : {kPartialNose, kPartialNose | kPartialTail}) {
        Chains c = open;
        int j1 = -1;
        int j2 = -1;
        int count = TrimCrossingChains(c.nA, c.nB, c.x.data(), c.y.data(), c.z.data(), nullptr,
                                       nullptr, j1, j2, flags, nullptr, false);
        EXPECT_EQ(count, flags == kPartialNose ? 0 : open.nA + open.nB) << flags;
    }
}

TEST(TrimCrossingChains, DisplayRecordsOfTheInputChains)
{
    for (const char* customer : {"", "YUN"}) {
        CustomerID = customer;
        Chains c = CrossingCircles(false);
        const Chains input = c;
        std::vector<CompRecord> records;
        int j1 = -1;
        int j2 = -1;
        TrimCrossingChains(c.nA, c.nB, c.x.data(), c.y.data(), c.z.data(), nullptr, nullptr, j1,
                           j2, 0, &records, false);
        const bool numbered = CustomerID == "YUN";
        std::vector<int> segments;
        std::vector<int> numbers;
        for (const CompRecord& r : records) {
            if (r.code == 8) {
                // A segment from a point to the next one of the same chain.
                int from = -1;
                for (int i = 0; i < 90 && from < 0; ++i)
                    if (input.x[i] == r.x1 && input.y[i] == r.y1)
                        from = i;
                ASSERT_GE(from, 0);
                EXPECT_EQ(r.x2, input.x[from + 1]);
                EXPECT_EQ(r.y2, input.y[from + 1]);
                EXPECT_EQ(r.number, 0);
                segments.push_back(from);
            } else {
                ASSERT_EQ(r.code, 10);
                EXPECT_EQ(r.x1, input.x[r.number - 1]);
                EXPECT_EQ(r.y1, input.y[r.number - 1]);
                EXPECT_EQ(r.x2, 0.0);
                EXPECT_EQ(r.y2, 0.0);
                numbers.push_back(r.number);
            }
        }
        std::vector<int> expectedSegments;
        std::vector<int> expectedNumbers;
        for (int i = 0; i < 90; ++i) {
            if (i != 44 && i != 89)
                expectedSegments.push_back(i);
            if (numbered)
                expectedNumbers.push_back(i + 1);
        }
        EXPECT_EQ(segments, expectedSegments);
        EXPECT_EQ(numbers, expectedNumbers);
    }
    CustomerID.clear();
}

TEST(TrimCrossingChains, ChainsTooShortForTheSearchAreRefused)
{
    DeleteTraceLog();
    Chains c;
    for (int k = 0; k < 13; ++k)
        c.Add(k, 0.0);
    int j1 = -1;
    int j2 = -1;
    EXPECT_EQ(TrimCrossingChains(7, 6, c.x.data(), c.y.data(), c.z.data(), nullptr, nullptr, j1, j2,
                                 kPartialNose | kPartialTail, nullptr, false),
              0);
    EXPECT_EQ(c.x[0], 0.0);
    EXPECT_EQ(c.x[12], 12.0);
    EXPECT_EQ(TraceLines().size(), 1u);
}

TEST(MakeSquareEnd, LegsInsideOrBeyondTheCornersAndTheFace)
{
    const double x[4] = {-1, 0, 0, -1};
    const double y[4] = {0, 0, 1, 1};
    struct Case {
        double fraction;
        std::vector<Pt> expected;
    };
    const Case cases[] = {
        {-1.0,
         {{-0.2, 0}, {-0.1, 0}, {0, 0}, {0, 0.1}, {0, 0.2}, {0, 0.8}, {0, 0.9}, {0, 1}, {-0.1, 1},
          {-0.2, 1}}},
        {0.5,
         {{0.5, 0}, {1, 0}, {1.5, 0}, {2, 0.2}, {2, 0.4}, {2, 0.6}, {2, 0.8}, {1.5, 1}, {1, 1},
          {0.5, 1}}},
    };
    for (const Case& c : cases) {
        double xo[10];
        double yo[10];
        double beyond1[2] = {7, 7};
        double beyond2[2] = {7, 7};
        ASSERT_EQ(MakeSquareEnd(1, 2, 4, x, y, 10, xo, yo, c.fraction, beyond1, beyond2), 1);
        for (int i = 0; i < 10; ++i) {
            EXPECT_NEAR(xo[i], c.expected[i].x, 1e-12) << c.fraction << " point " << i;
            EXPECT_NEAR(yo[i], c.expected[i].y, 1e-12) << c.fraction << " point " << i;
        }
        if (c.fraction > 0) {
            EXPECT_EQ(beyond1[0], 7.0);
            EXPECT_EQ(beyond2[1], 7.0);
        } else {
            EXPECT_NEAR(beyond1[0], -0.3, 1e-12);
            EXPECT_NEAR(beyond1[1], 0.0, 1e-12);
            EXPECT_NEAR(beyond2[0], -0.3, 1e-12);
            EXPECT_NEAR(beyond2[1], 1.0, 1e-12);
        }
    }
}

TEST(MakeSquareEnd, AnOddCountPutsTheMiddleOfTheFaceBetweenTheCorners)
{
    // A slanted end: the corners (0, 0) and (0.6, 0.8), sides of length 2
    // and 1 arriving at them.
    const double x[4] = {-2, 0, 0.6, -0.4};
    const double y[4] = {0, 0, 0.8, 0.8};
    double xo[19];
    double yo[19];
    ASSERT_EQ(MakeSquareEnd(1, 2, 4, x, y, 19, xo, yo, 0.0), 1);
    // Four points per leg and face half, spaced 0.05 (half the face over its
    // ten steps), the midpoint between them.
    const double step = 0.05;
    for (int i = 0; i <= 4; ++i) {
        EXPECT_NEAR(xo[i], -(4 - i) * step, 1e-12) << i;
        EXPECT_NEAR(yo[i], 0.0, 1e-12) << i;
        EXPECT_NEAR(xo[18 - i], 0.6 - (4 - i) * step, 1e-12) << i;
        EXPECT_NEAR(yo[18 - i], 0.8, 1e-12) << i;
    }
    for (int m = 5; m <= 8; ++m) {
        EXPECT_NEAR(xo[m], (m - 4) * step * 0.6, 1e-12) << m;
        EXPECT_NEAR(yo[m], (m - 4) * step * 0.8, 1e-12) << m;
        EXPECT_NEAR(xo[18 - m], 0.6 - (m - 4) * step * 0.6, 1e-12) << m;
        EXPECT_NEAR(yo[18 - m], 0.8 - (m - 4) * step * 0.8, 1e-12) << m;
    }
    EXPECT_NEAR(xo[9], 0.3, 1e-12);
    EXPECT_NEAR(yo[9], 0.4, 1e-12);
}

TEST(MakeSquareEnd, TooFewPointsAreRefusedWithoutWriting)
{
    DeleteTraceLog();
    const double x[4] = {-1, 0, 0, -1};
    const double y[4] = {0, 0, 1, 1};
    struct Case {
        int i1, i2, n, count;
    };
    const Case cases[] = {{1, 2, 4, 7}, {1, 2, 3, 10}, {1, 4, 4, 10}, {-1, 2, 4, 10}};
    for (const Case& c : cases) {
        double xo[10] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
        double yo[10] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
        double beyond[2] = {5, 5};
        EXPECT_EQ(MakeSquareEnd(c.i1, c.i2, c.n, x, y, c.count, xo, yo, -1.0, beyond, beyond), 0);
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(xo[i] == 5.0 && yo[i] == 5.0);
        EXPECT_EQ(beyond[0], 5.0);
    }
    EXPECT_EQ(TraceLines().size(), 4u);
}

}  // namespace point_list_shaping_test
