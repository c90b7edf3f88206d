/*
 * Builds the binary math file from nominal sections and saves it. WriteMathFile checks every
 * section before anything is appended, reserves the buffer once, then writes the header, every
 * section record and finally every section's points. WriteMathFileHeader and WriteMathFileSection
 * produce the same bytes in pieces, with each section's record and points sent to separate
 * writers. SaveMathFile builds the whole file in memory and passes it to WriteFileAtomic, turning
 * any failure into message 10039.
 */
#include "datafiles/MathFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "datafiles/NominalSection.h"
#include "platform/BinaryArchive.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"

namespace {

// Next character of UTF-8 text at pos; a byte outside a valid sequence is
// taken as the character of its value.
uint32_t NextCharacter(const std::string& s, size_t& pos)
{
    // Reads s[pos] with no bounds check, so the caller must keep pos below s.size().
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    int extra = 0;
    uint32_t c = b0;
    uint32_t minimum = 0;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and above fall through with extra 0 and become one-byte
    // characters.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        c = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        c = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        c = b0 & 0x07;
        minimum = 0x10000;
    }
    // Needs every continuation byte present: a sequence cut off at the end of the string falls
    // back to its lead byte.
    if (extra > 0 && pos + extra < s.size()) {
        uint32_t v = c;
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char b = byte(pos + k);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            v = (v << 6) | (b & 0x3F);
        }
        // The minimum rejects overlong forms, for example E0 80 80 decodes to 0, below 0x800;
        // surrogates and values past 0x10FFFF are rejected too.
        if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
            pos += extra + 1;
            return v;
        }
    }
    // Fallback takes the lead byte as a character, so a lone 0xE9 becomes U+00E9.
    pos += 1;
    return b0;
}

void PutPoint3(CBinaryWriter& out, const double* v)
{
    for (int c = 0; c < 3; ++c)
        out.PutDouble(v[c]);
}

// Marker (the stored size, 0 without a curve) and the curve's own record.
void PutCurve(CBinaryWriter& out, const CCurve* curve)
{
    // A record follows only when the marker is positive; a missing curve writes 0 and nothing
    // after it.
    const int32_t marker = curve ? curve->GetStoredSize() : 0;
    out.PutInt32(marker);
    if (marker > 0)
        curve->Write(out);
}

bool ArraysHold(const std::vector<double>& v, int n) { return static_cast<int64_t>(v.size()) >= n; }

bool SectionStorable(const CNominalSection& s)
{
    const int n = s.m_pointCount;
    // Negative counts are refused first, so the size comparison never sees a negative n.
    if (n < 0 || !ArraysHold(s.m_x, n) || !ArraysHold(s.m_y, n))
        return false;
    // The k array is checked only when the vector flag is set, and a and b only with the pair
    // flag, because PutPoints reads them only then.
    if (s.m_vectorFlag && !ArraysHold(s.m_k, n))
        return false;
    if (s.m_pairFlag && (!ArraysHold(s.m_a, n) || !ArraysHold(s.m_b, n)))
        return false;
    return true;
}

double WindowRefParam(const CNominalSection& s, int w)
{
    const CCurve* window = s.GetWindow(w);
    // -1 stands for a missing window.
    return window ? window->GetRefParam() : -1.0;
}

void PutSectionRecord(CBinaryWriter& out, const CNominalSection& s)
{
    out.PutDouble(s.m_z);
    uint16_t units[kMathFileNameUnits];
    MathFileNameUnits(s.m_name, units);
    for (uint16_t u : units)
        out.PutUInt16(u);
    out.PutInt16(s.m_noseType);
    out.PutInt16(s.m_tailType);
    out.PutInt16(s.m_skewed);
    // A section that is not skewed stores a zero frame normal and origin.
    static const double zero[3] = {0.0, 0.0, 0.0};
    PutPoint3(out, s.m_skewed ? s.m_frameNormal : zero);
    PutPoint3(out, s.m_skewed ? s.m_frameOrigin : zero);

    PutCurve(out, s.GetProfile());
    out.PutDouble(s.m_period);
    out.PutDouble(WindowRefParam(s, CNominalSection::kLeWindow));
    out.PutDouble(WindowRefParam(s, CNominalSection::kTeWindow));
    PutPoint3(out, s.m_maxThickness);
    for (int w = 0; w < 4; ++w) {
        out.PutDouble(s.m_windowStart[w]);
        out.PutDouble(s.m_windowEnd[w]);
    }
    PutCurve(out, s.GetMeanCamberLine());
}

void PutPoints(CBinaryWriter& out, const CNominalSection& s)
{
    const int n = s.m_pointCount;
    out.PutInt32(n);
    for (int p = 0; p < n; ++p) {
        out.PutDouble(s.m_x[p]);
        out.PutDouble(s.m_y[p]);
        // Absent k, a and b are written as 0.0, so every point takes 40 bytes.
        out.PutDouble(s.m_vectorFlag ? s.m_k[p] : 0.0);
        out.PutDouble(s.m_pairFlag ? s.m_a[p] : 0.0);
        out.PutDouble(s.m_pairFlag ? s.m_b[p] : 0.0);
    }
}

// Bytes the file will take, near enough (a curve's stored size is about its
// record's), so that the writer's buffer is sized once.
size_t EstimatedSize(std::span<const CNominalSection* const> sections)
{
    // 5 bytes of header: magic and count as int16, then the unit byte.
    size_t bytes = 5;
    for (const CNominalSection* s : sections) {
        // Fixed record bytes: z, the name units, three int16 fields, two frame points, the profile
        // marker, period, two reference parameters, maximum thickness, four window pairs and the
        // camber marker.
        bytes += 8 + 2 * kMathFileNameUnits + 6 + 48 + 4 + 8 + 16 + 24 + 64 + 4;
        for (const CCurve* curve : {s->GetProfile(), s->GetMeanCamberLine()})
            bytes += curve ? static_cast<size_t>(std::max(curve->GetStoredSize(), 0)) : 0;
        bytes += 4 + 40 * static_cast<size_t>(s->m_pointCount);
    }
    return bytes;
}

}  // namespace

void MathFileNameUnits(const std::string& name, uint16_t units[kMathFileNameUnits])
{
    // Zero filling first pads a name shorter than the field.
    std::memset(units, 0, sizeof(uint16_t) * kMathFileNameUnits);
    int used = 0;
    size_t pos = 0;
    while (pos < name.size()) {
        const uint32_t c = NextCharacter(name, pos);
        if (c >= 0x10000) {
            // With one unit left, a character needing two ends the name rather than being split.
            if (used + 2 > kMathFileNameUnits)
                break;
            // U+1F600 gives v = 0xF600, so the units are D83D and DE00.
            const uint32_t v = c - 0x10000;
            units[used++] = static_cast<uint16_t>(0xD800 + (v >> 10));
            units[used++] = static_cast<uint16_t>(0xDC00 + (v & 0x3FF));
        } else {
            if (used + 1 > kMathFileNameUnits)
                break;
            units[used++] = static_cast<uint16_t>(c);
        }
    }
}

bool WriteMathFileHeader(CBinaryWriter& out, uint8_t unit, size_t sectionCount)
{
    if (sectionCount > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        return false;
    out.PutInt16(kMathFileMagic);
    out.PutInt16(static_cast<int16_t>(sectionCount));
    out.PutUInt8(unit);
    return true;
}

bool WriteMathFileSection(const CNominalSection& section, CBinaryWriter& record, CBinaryWriter& points)
{
    if (!SectionStorable(section))
        return false;
    const CNominalSection* one[] = {&section};
    // The record buffer's estimate is the whole section's estimate minus its exact points part.
    const size_t pointBytes = 4 + 40 * static_cast<size_t>(section.m_pointCount);
    record.Reserve(EstimatedSize(one) - pointBytes);
    PutSectionRecord(record, section);
    points.Reserve(pointBytes);
    PutPoints(points, section);
    return true;
}

bool WriteMathFile(CBinaryWriter& out, uint8_t unit,
                   std::span<const CNominalSection* const> sections)
{
    if (sections.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        return false;
    // Every section is checked before the header, so a false result leaves the writer untouched.
    for (const CNominalSection* s : sections) {
        if (!s || !SectionStorable(*s))
            return false;
    }
    out.Reserve(EstimatedSize(sections));
    // Its result is ignored because the count was already checked above.
    WriteMathFileHeader(out, unit, sections.size());
    for (const CNominalSection* s : sections)
        PutSectionRecord(out, *s);
    for (const CNominalSection* s : sections)
        PutPoints(out, *s);
    return true;
}

bool SaveMathFile(const std::string& path, uint8_t unit,
                  std::span<const CNominalSection* const> sections, std::string& error)
{
    error.clear();
    CBinaryWriter out;
    std::string reason;
    if (!WriteMathFile(out, unit, sections))
        reason = std::strerror(EINVAL);  // a section whose arrays do not hold its points
    // The atomic write runs only when the build succeeded.
    if (!reason.empty() || !WriteFileAtomic(path, out.Data(), &reason)) {
        error = FormatMessage(10039, {path, reason});
        return false;
    }
    return true;
}

bool SaveMathFile(const std::string& path, uint8_t unit,
                  std::span<const CNominalSection> sections, std::string& error)
{
    // Points into the caller's sections, which stay valid for the call.
    std::vector<const CNominalSection*> list;
    list.reserve(sections.size());
    for (const CNominalSection& s : sections)
        list.push_back(&s);
    return SaveMathFile(path, unit, list, error);
}
