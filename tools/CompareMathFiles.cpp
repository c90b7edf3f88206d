// CompareMathFiles A.MTH B.MTH [bound]: compares two math files.
//   exit 0 "identical": byte for byte the same;
//   exit 0 "within bound": the same layout, every byte outside the stored reals
//          the same, and every stored real within bound (default 1e-12) times
//          its section's size (the diagonal of the box around the section's
//          points; 1 when it has none) of the other;
//   exit 1 otherwise, naming the first difference.
// Walks the layout the math file writer uses: header, section records with
// their curve records (a marker, then a B-spline record), then the points.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One span of the file found by the walk. Spans marked real are 8-byte reals that may differ
// within the bound; every other span must match byte for byte. section is 0-based.
struct Field {
    size_t offset = 0;
    size_t size = 0;
    bool real = false;
    int section = -1;  // -1: the header
};

// Holds a reference to the bytes, so the string passed in must outlive the walker. The fields are
// recorded in file order, which lets two walks of same-layout files be paired index by index.
class CLayout {
public:
    explicit CLayout(const std::string& bytes) : m_bytes(bytes) {}

    // The header is two 16-bit integers and one byte. Each section record is then 1 real, 24
    // bytes, 6 bytes, 6 reals, a curve, 14 reals and a second curve. After all records come the
    // points of each section, in section order.
    bool Walk()
    {
        int16_t magic = 0, count = 0;
        if (!Int16(magic, -1) || !Int16(count, -1) || !Bytes(1, -1) || magic != 2002 || count < 0)
            return Fail("header");
        for (int s = 0; s < count; ++s) {
            if (!Reals(1, s) || !Bytes(24, s) || !Bytes(6, s) || !Reals(6, s) || !Curve(s) ||
                !Reals(1 + 2 + 3 + 8, s) || !Curve(s))
                return Fail("record of section " + std::to_string(s + 1));
        }
        // One box per section, sized once the record loop has read the section count.
        m_boxes.assign(static_cast<size_t>(count), Box {});
        for (int s = 0; s < count; ++s) {
            int32_t n = 0;
            if (!Int32(n, s) || n < 0)
                return Fail("point count of section " + std::to_string(s + 1));
            for (int p = 0; p < n; ++p) {
                // The start is kept before Reals advances m_pos, so the first two of the point's
                // five reals (x at at, y at at + 8) feed the section's box.
                const size_t at = m_pos;
                if (!Reals(5, s))
                    return Fail("points of section " + std::to_string(s + 1));
                m_boxes[static_cast<size_t>(s)].Add(RealAt(at), RealAt(at + 8));
            }
        }
        // The walk must end exactly at the last byte; anything left over is a layout error.
        if (m_pos != m_bytes.size())
            return Fail("bytes after the points");
        return true;
    }

    const std::vector<Field>& Fields() const { return m_fields; }
    // Header fields (section -1) are measured against 1. Any other index is valid only after a
    // successful Walk has filled the boxes.
    double SectionSize(int s) const
    {
        return s < 0 ? 1.0 : m_boxes[static_cast<size_t>(s)].Diagonal();
    }
    // Byte offset + 7 is taken as most significant, so the value is read as little-endian whatever
    // the host order; the 64 bits are then copied into a double.
    double RealAt(size_t offset) const
    {
        uint64_t bits = 0;
        for (int b = 7; b >= 0; --b)
            bits = (bits << 8) | static_cast<unsigned char>(m_bytes[offset + static_cast<size_t>(b)]);
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    const std::string& Error() const { return m_error; }

private:
    // Starts inverted (lo at +infinity, hi at -infinity), so the first Add sets both corners to
    // that point.
    struct Box {
        double lo[2] = {HUGE_VAL, HUGE_VAL};
        double hi[2] = {-HUGE_VAL, -HUGE_VAL};
        void Add(double x, double y)
        {
            lo[0] = std::fmin(lo[0], x), lo[1] = std::fmin(lo[1], y);
            hi[0] = std::fmax(hi[0], x), hi[1] = std::fmax(hi[1], y);
        }
        double Diagonal() const
        {
            // With no points added, lo still exceeds hi, and the size falls back to 1.
            if (lo[0] > hi[0])
                return 1.0;
            return std::hypot(hi[0] - lo[0], hi[1] - lo[1]);
        }
    };

    // Only the first failure is kept, with the position reached when it happened, because each
    // enclosing caller also calls Fail as the error unwinds.
    bool Fail(const std::string& where)
    {
        if (m_error.empty())
            m_error = "unexpected layout at byte " + std::to_string(m_pos) + " (" + where + ")";
        return false;
    }
    bool Take(size_t n, bool real, int s)
    {
        // Written as a subtraction so that m_pos + n cannot wrap. m_pos never passes the size, so
        // the subtraction cannot wrap either.
        if (n > m_bytes.size() - m_pos)
            return false;
        // A failed Take records nothing and leaves m_pos where it was.
        m_fields.push_back({m_pos, n, real, s});
        m_pos += n;
        return true;
    }
    bool Bytes(size_t n, int s) { return Take(n, false, s); }
    bool Reals(int n, int s)
    {
        for (int i = 0; i < n; ++i)
            if (!Take(8, true, s))
                return false;
        return true;
    }
    // Reads n little-endian bytes, moves the top byte's sign bit to bit 63, then shifts back to
    // extend the sign. For example, n = 2 with both bytes 0xFF gives 0xFFFF, shifted by 48, then
    // back, giving -1.
    int64_t Signed(size_t at, int n) const
    {
        uint64_t v = 0;
        for (int b = n - 1; b >= 0; --b)
            v = (v << 8) | static_cast<unsigned char>(m_bytes[at + static_cast<size_t>(b)]);
        const int shift = 64 - 8 * n;
        return static_cast<int64_t>(v << shift) >> shift;
    }
    bool Int16(int16_t& v, int s)
    {
        // The start is kept because Bytes moves m_pos past the two bytes before they are decoded.
        const size_t at = m_pos;
        if (!Bytes(2, s))
            return false;
        v = static_cast<int16_t>(Signed(at, 2));
        return true;
    }
    bool Int32(int32_t& v, int s)
    {
        const size_t at = m_pos;
        if (!Bytes(4, s))
            return false;
        v = static_cast<int32_t>(Signed(at, 4));
        return true;
    }
    // Marker, then (when non-zero) the B-spline record: version, reference
    // parameter, five counts and flags, t0, t1, the bounds, knots, control
    // points and (version 1001) weights.
    bool Curve(int s)
    {
        int32_t marker = 0;
        if (!Int32(marker, s))
            return false;
        // A zero marker means no curve follows; only its 4 bytes are taken.
        if (marker == 0)
            return true;
        int16_t version = 0, ncp = 0, order = 0, knots = 0, flag = 0;
        // The two flag fields are both read into flag, and their values are not used. Only
        // versions 1 and 1001 are accepted, and order is read but never checked.
        if (!Int16(version, s) || (version != 1 && version != 1001) || !Reals(1, s) ||
            !Int16(ncp, s) || !Int16(order, s) || !Int16(knots, s) || !Int16(flag, s) ||
            !Int16(flag, s) || ncp < 0 || knots < 0)
            return false;
        // For example, version 1001 with 4 control points and 8 knots takes 2 + 4 + 8 + 12 + 4 =
        // 30 reals.
        return Reals(2 + 4 + knots + 3 * ncp + (version == 1001 ? ncp : 0), s);
    }

    const std::string& m_bytes;
    size_t m_pos = 0;
    std::vector<Field> m_fields;
    std::vector<Box> m_boxes;
    std::string m_error;
};

// Reads the whole file as raw bytes. It returns false only when the file cannot be opened or the
// stream ends in a bad state.
bool ReadAll(const char* path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit code 2 marks a usage or read error, apart from 1 for files that differ.
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: CompareMathFiles A.MTH B.MTH [bound]\n");
        return 2;
    }
    // strtod gives 0 for text that is not a number; a bound of 0 lets through only reals whose
    // values are equal.
    const double bound = argc == 4 ? std::strtod(argv[3], nullptr) : 1e-12;
    std::string a, b;
    if (!ReadAll(argv[1], a) || !ReadAll(argv[2], b)) {
        std::fprintf(stderr, "cannot read %s\n", a.empty() ? argv[1] : argv[2]);
        return 2;
    }
    // Equal bytes are reported before any walk, so identical files pass even if their layout could
    // not be walked.
    if (a == b) {
        std::printf("identical (%zu bytes)\n", a.size());
        return 0;
    }
    CLayout la(a), lb(b);
    if (!la.Walk() || !lb.Walk()) {
        // Shows the first file's error if it failed, otherwise the second's.
        std::printf("differ: %s\n", !la.Error().empty() ? la.Error().c_str() : lb.Error().c_str());
        return 1;
    }
    // Fields are paired by index below, so both walks must have produced the same number of them.
    if (a.size() != b.size() || la.Fields().size() != lb.Fields().size()) {
        std::printf("differ: layouts differ (%zu and %zu bytes)\n", a.size(), b.size());
        return 1;
    }
    size_t changed = 0;
    double worst = 0.0;
    for (size_t i = 0; i < la.Fields().size(); ++i) {
        const Field& f = la.Fields()[i];
        const Field& g = lb.Fields()[i];
        if (f.offset != g.offset || f.size != g.size || f.real != g.real) {
            std::printf("differ: layouts differ at byte %zu\n", f.offset);
            return 1;
        }
        // Fields with equal bytes are skipped, reals included, so they never count as changed.
        if (a.compare(f.offset, f.size, b, f.offset, f.size) == 0)
            continue;
        if (!f.real) {
            std::printf("differ: byte %zu (not a real) in section %d\n", f.offset, f.section + 1);
            return 1;
        }
        const double x = la.RealAt(f.offset), y = lb.RealAt(f.offset);
        // The larger of the two sizes is used, so a section whose box shrank in one file does not
        // tighten the bound. With a bound of 1e-12 and a diagonal of 100, two reals may differ by
        // up to 1e-10.
        const double size = std::fmax(la.SectionSize(f.section), lb.SectionSize(f.section));
        const double relative = std::fabs(x - y) / size;
        // Written negated so that a NaN quotient also counts as out of bound.
        if (!(relative <= bound)) {
            std::printf("differ: real at byte %zu in section %d: %.17g and %.17g (%.3g of the "
                        "section's size %.6g)\n",
                        f.offset, f.section + 1, x, y, relative, size);
            return 1;
        }
        // Only reals whose bytes differ but stay within bound are counted and fed into the worst
        // case.
        ++changed;
        worst = std::fmax(worst, relative);
    }
    std::printf("within bound: %zu of %zu reals differ, at most %.3g of the section's size (bound %g)\n",
                changed, la.Fields().size(), worst, bound);
    return 0;
}
