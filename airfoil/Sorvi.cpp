/*
 * Parses a math file into sections and reports the first problem by file, section and byte offset.
 * Read resets the model and checks the header and the section count against the bytes left. It
 * then makes two passes: first the section records with their profile, window curves over that
 * profile and camber line, then every section's nominal points. Each section is owned by
 * m_sections before it is filled, so Fail can name it and drop everything at once. m_sectionCount
 * becomes nonzero only after both passes succeed.
 */
#include "airfoil/Sorvi.h"

#include "geometry/BestFit.h"
#include "geometry/NurbCurve.h"
#include "geometry/Settings.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"
#include "platform/BinaryArchive.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

constexpr int16_t kMagic = 2002;
constexpr int kNameUnits = 12;
// Fewest bytes a section takes: its record without curve records, and its point count.
constexpr size_t kMinSectionBytes = 90 + 116 + 4;
constexpr size_t kPointBytes = 40;

// Message ids for FormatMessage; Fail passes path, offset, section and extra text as its
// arguments.
enum {
    kMsgNotFound = 10156,
    kMsgShort = 10910,
    kMsgCurve = 10911,
    kMsgPointCount = 10912,
    kMsgMagic = 10913,
    kMsgSectionCount = 10914,
    kMsgHeader = 10915
};

// Writes code point c as one to four UTF-8 bytes; for U+00E9 that is 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The name field: up to the first zero unit, at most 12 units, as UTF-8. A
// surrogate without its partner becomes U+FFFD.
std::string DecodeName(const uint16_t* units)
{
    std::string name;
    for (int i = 0; i < kNameUnits && units[i] != 0; ++i) {
        const uint32_t u = units[i];
        // A high surrogate pairs only with a low one inside the 12 units: D83D DE00 becomes
        // 0x1F600 and uses up both units, while a high surrogate in the last unit becomes U+FFFD.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < kNameUnits && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            AppendUtf8(name, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            AppendUtf8(name, 0xFFFD);
        } else {
            AppendUtf8(name, u);
        }
    }
    return name;
}

// Stops at the first failed read; values read before it stay in v.
bool ReadDoubles(CBinaryReader& in, double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!in.GetDouble(v[i]))
            return false;
    return true;
}

}  // namespace

CSorvi::CSorvi(const std::string& path) : m_path(path)
{
    std::string bytes;
    // A missing or unreadable file leaves no sections and count 0, with the not-found text as the
    // error.
    if (!ReadFileBytes(path, bytes)) {
        m_error = FormatMessage(kMsgNotFound, {path});
        DebugPrint(0, "%s", m_error.c_str());
        return;
    }
    CBinaryReader archive(bytes);
    Read(archive);
}

CSorvi::CSorvi(CBinaryReader& archive, const std::string& path) : m_path(path) { Read(archive); }

CSorvi::~CSorvi() = default;

CSection* CSorvi::GetSection(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_sections.size()))
        return nullptr;
    return m_sections[static_cast<size_t>(i)].get();
}

// Names the section 1-based and adds its quoted name once that has been read, so a failure before
// the name shows the number alone. Clears all sections and the count and returns false, so callers
// can return its result directly.
bool CSorvi::Fail(int id, size_t offset, int section, const std::string& extra)
{
    std::string where;
    if (section >= 0) {
        where = FormatText("%d", section + 1);
        if (section < static_cast<int>(m_sections.size()) && !m_sections[static_cast<size_t>(section)]->GetName().empty())
            where += " \"" + m_sections[static_cast<size_t>(section)]->GetName() + "\"";
    }
    m_error = FormatMessage(id, {m_path, FormatText("%zu", offset), where, extra});
    DebugPrint(0, "%s", m_error.c_str());
    m_sections.clear();
    m_sectionCount = 0;
    return false;
}

bool CSorvi::Read(CBinaryReader& in)
{
    // Resetting first keeps a second Read on the same object from mixing old and new sections.
    m_sections.clear();
    m_sectionCount = 0;
    m_error.clear();

    int16_t magic = 0;
    if (!in.GetInt16(magic))
        return Fail(kMsgHeader, in.Position(), -1);
    // A wrong magic reports offset 0, where the magic itself sits.
    if (magic != kMagic)
        return Fail(kMsgMagic, 0, -1, FormatText("%d", magic));
    // The count is tested against kMinSectionBytes before anything is sized by it: 5 sections need
    // at least 1050 bytes after the header.
    int16_t count = 0;
    if (!in.GetInt16(count) || !in.GetUInt8(m_isInch))
        return Fail(kMsgHeader, in.Position(), -1);
    // Checked before anything is sized by it.
    if (count < 0 || static_cast<size_t>(count) * kMinSectionBytes > in.Remaining())
        return Fail(kMsgSectionCount, 2, -1, FormatText("%d", count));

    // First pass: the section records.
    for (int i = 0; i < count; ++i) {
        auto section = std::make_unique<CSection>();
        CSection* s = section.get();
        // Pushed before it is filled, so an early failure is reported against this section and the
        // unfinished section is dropped with the rest.
        m_sections.push_back(std::move(section));
        double z = 0.0;
        uint16_t units[kNameUnits] = {};
        if (!in.GetDouble(z))
            return Fail(kMsgShort, in.Position(), i);
        for (auto& u : units)
            if (!in.GetUInt16(u))
                return Fail(kMsgShort, in.Position(), i);
        s->SetZ(z);
        s->SetName(DecodeName(units));

        int16_t nose = 0, tail = 0, skewed = 0;
        if (!in.GetInt16(nose) || !in.GetInt16(tail) || !in.GetInt16(skewed))
            return Fail(kMsgShort, in.Position(), i);
        s->SetNoseType(nose);
        s->SetTailType(tail);
        double plane[6];
        if (!ReadDoubles(in, plane, 6))
            return Fail(kMsgShort, in.Position(), i);
        // The six plane doubles are read in every case so the record stays aligned; only a nonzero
        // skew flag turns them into a frame.
        if (skewed != 0) {
            // Maps p to R (p - origin) + origin: the origin point keeps its coordinates.
            auto frame = std::make_unique<CTransform>(3);
            frame->SetFromNormal(plane);
            for (int j = 0; j < 3; ++j) {
                frame->m_origin[j] = plane[3 + j];
                frame->m_offset[j] = plane[3 + j];
            }
            s->SetFrame(frame.release());
        }

        int32_t marker = 0;
        if (!in.GetInt32(marker))
            return Fail(kMsgShort, in.Position(), i);
        // A marker above 0 means a NURBS record follows; 0 or less means none follows.
        if (marker > 0) {
            // The record's start offset is kept so a damaged curve is reported where it begins,
            // not where reading stopped.
            const size_t at = in.Position();
            auto profile = std::make_unique<CNurbCurve>(in, m_isInch);
            if (!profile->IsValid())
                return Fail(kMsgCurve, at, i);
            s->SetProfile(profile.release());
        }

        double edges[3], thickness[3], windows[8];
        if (!ReadDoubles(in, edges, 3) || !ReadDoubles(in, thickness, 3) || !ReadDoubles(in, windows, 8))
            return Fail(kMsgShort, in.Position(), i);
        // The period goes to each window so a window may run across the profile's parameter
        // origin; edges[1] and edges[2] are the LE and TE reference parameters.
        const double period = edges[0];
        s->SetMaxThickness(thickness[0], thickness[1], thickness[2]);
        // Without a profile the windows would have nothing to look at: the section
        // then has no side or edge curves.
        if (CCurve* profile = s->GetProfile()) {
            // Window pair w becomes curve id w; only the ids kLeadingEdge and kTrailingEdge get a
            // reference parameter.
            for (int w = 0; w < 4; ++w) {
                auto window = std::make_unique<CSubCurve>(profile, windows[2 * w], windows[2 * w + 1], period);
                window->SetUnits(m_isInch);
                if (w == CSection::kLeadingEdge)
                    window->SetRefParam(edges[1]);
                else if (w == CSection::kTrailingEdge)
                    window->SetRefParam(edges[2]);
                s->SetCurve(w, window.release());
            }
        }

        // The camber-line marker follows the windows whether or not a profile was present.
        if (!in.GetInt32(marker))
            return Fail(kMsgShort, in.Position(), i);
        if (marker > 0) {
            const size_t at = in.Position();
            auto mcl = std::make_unique<CNurbCurve>(in, m_isInch);
            if (!mcl->IsValid())
                return Fail(kMsgCurve, at, i);
            s->SetCurve(CSection::kMeanCamber, mcl.release());
        }
    }

    // Second pass: the nominal points.
    for (int i = 0; i < count; ++i) {
        CSection* s = m_sections[static_cast<size_t>(i)].get();
        // The point lists come after all section records; at marks the count's offset for the
        // error text.
        const size_t at = in.Position();
        int32_t n = 0;
        if (!in.GetInt32(n))
            return Fail(kMsgShort, in.Position(), i);
        // Rejected before allocating: with 1000 bytes left, at most 25 points of 40 bytes can
        // follow.
        if (n < 0 || static_cast<size_t>(n) > in.Remaining() / kPointBytes)
            return Fail(kMsgPointCount, at, i, FormatText("%d", n));
        s->AllocNominalPoints(n);
        for (int p = 0; p < n; ++p) {
            double v[5];
            if (!ReadDoubles(in, v, 5))
                return Fail(kMsgShort, in.Position(), i);
            s->SetNominalPoint(p, v[0], v[1], v[2]);
            s->SetNominalTolerance(p, v[3], v[4]);
        }
    }
    // Set only here, so GetSectionCount stays 0 after any failure.
    m_sectionCount = count;
    return true;
}
