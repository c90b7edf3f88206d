#include "report/PlotMarks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <unistd.h>

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "geometry/Transform.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "report/DrawContext.h"
#include "report/DrawText.h"
#include "report/PlotTransform.h"

// --- File names and lifetime ------------------------------------------------------------

namespace {

// The process id keeps two running programs apart, the counter the owners of one.
long NextOwnerNumber()
{
    static long counter = 0;
    counter = counter % 999999999L + 1;
    return static_cast<long>(getpid()) * 1000000000L + counter;
}

void DeleteFile(const std::string& path) { std::remove(path.c_str()); }

} // namespace

CPlotMarksFile::CPlotMarksFile() : m_path(GetTempFolder() + FormatText("%ld.tmp", NextOwnerNumber()))
{
    DeleteFile(m_path);
    DeleteFile(GetRootExchangePath());
}

CPlotMarksFile::~CPlotMarksFile()
{
    DeleteFile(m_path);
    DeleteFile(GetRootExchangePath());
}

void CPlotMarksFile::Delete() const { DeleteFile(m_path); }

// The drive-root exchange file of a system with drives; here a fixed name in the
// private folder, where only this user's programs can put it.
std::string CPlotMarksFile::GetRootExchangePath() { return GetTempFolder() + "click-root.tmp"; }

std::string CPlotMarksFile::GetDefaultExchangePath() { return GetTempFolder() + "click.tmp"; }

// --- Reading ------------------------------------------------------------------------------

namespace {

constexpr int kRecordCodes = 14;
// Numbers each code needs after it; codes 10 and 12 then need a word.
constexpr std::array<int, kRecordCodes> kFieldCount = {6, 5, 8, 9, 0, 6, 6, 2, 4, 4, 2, 2, 4, 3};
constexpr size_t kMaxWord = 99;
// The file may come from another program: a number beyond these bounds (or not a
// number) makes its record a bad one. Coordinates and values are in the section's
// unit, far below the first; the directions of code 12 are in text widths.
constexpr double kMaxValue = 1e6;
constexpr double kMaxDirection = 100.0;

struct MarkRecord {
    int code = -1;
    std::array<double, 9> v{};
    std::string text;
};

// The text word as "%99s" takes it: its first 99 bytes, not cutting a UTF-8 character.
std::string CutWord(std::string word)
{
    if (word.size() <= kMaxWord)
        return word;
    size_t end = kMaxWord;
    while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80)
        --end;
    word.resize(end > 0 ? end : kMaxWord);
    return word;
}

// hasCode: the line starts with an integer. True when the record is complete.
bool ParseRecord(std::string_view line, MarkRecord& rec, bool& hasCode)
{
    CTextScanner scan(line);
    hasCode = scan.NextInt(rec.code);
    if (!hasCode || rec.code < 0 || rec.code >= kRecordCodes)
        return false;
    for (int i = 0; i < kFieldCount[rec.code]; ++i) {
        const double bound = rec.code == 12 && i >= 2 ? kMaxDirection : kMaxValue;
        if (!scan.NextDouble(rec.v[i]) || !(std::fabs(rec.v[i]) <= bound))
            return false;
    }
    if (rec.code == 10 || rec.code == 12) {
        std::string word;
        if (!scan.NextWord(word))
            return false;
        rec.text = CutWord(std::move(word));
    }
    return true;
}

// --- Replay -------------------------------------------------------------------------------

constexpr double kTwoPi = 6.28318530717958647692;
const CDrawPen kBlackPen{1, MakeDrawColor(0, 0, 0)};
const CDrawPen kBluePen{1, MakeDrawColor(0, 0, 255)};
const CDrawPen kCyanPen{1, MakeDrawColor(0, 255, 255)};

// Selects a pen for one record and the previous one back at its end.
class CPenScope {
public:
    CPenScope(CDrawContext& dc, const CDrawPen& pen) : m_dc(dc), m_old(dc.SelectPen(pen)) {}
    ~CPenScope() { m_dc.SelectPen(m_old); }
    CPenScope(const CPenScope&) = delete;
    CPenScope& operator=(const CPenScope&) = delete;
    void Select(const CDrawPen& pen) { m_dc.SelectPen(pen); }

private:
    CDrawContext& m_dc;
    CDrawPen m_old;
};

class CMarksReplay {
public:
    CMarksReplay(const CSection& section, CDrawContext& dc, const CPlotTransform& map, const CBestFit* fit,
                 int labelMode);
    void ReplayFile(const std::string& path);

private:
    void Draw(const MarkRecord& r);
    void DrawLabelled(const MarkRecord& r);
    void DrawMaxThickness(const MarkRecord& r);
    void DrawEdgeCircles(const MarkRecord& r);
    void DrawCamberLine(const CCurve* curve, const CTransform* move);
    void DrawPolylineVertex(const double* p);

    bool Map(double x, double y, DrawPoint& out, bool widen = true) const
    {
        const double p[2] = {x, y};
        return m_map.WorldToDevice(p, out, widen);
    }
    void Box(DrawPoint p, int half) { m_dc.Rectangle(p.x - half, p.y - half, p.x + half, p.y + half); }
    void Line(DrawPoint a, DrawPoint b)
    {
        m_dc.MoveTo(a.x, a.y);
        m_dc.LineTo(b.x, b.y);
    }
    // A polygon of `steps` further points from angle 0; the pen lifts where a point does not map.
    void Circle(double cx, double cy, double radius, int steps);
    void Text(int x, int y, int align, const std::string& text)
    {
        const int old = m_dc.SetTextAlign(align);
        m_dc.TextOut(x, y, text);
        m_dc.SetTextAlign(old);
    }
    bool LeftOfCentre(int x) const
    {
        const DrawRect& rc = m_map.GetDeviceRect();
        return x < (rc.left + rc.right) / 2;
    }

    const CSection& m_section;
    CDrawContext& m_dc;
    const CPlotTransform& m_map;
    const CBestFit* m_fit;
    int m_mode;
    std::string m_modeName;
    std::string m_xName;
    std::string m_yName;
    int m_r;         // marker size
    int m_s;         // small box half size
    DrawSize m_char; // label character size
    bool m_penDown = false;
    DrawPoint m_lastVertex;
};

CMarksReplay::CMarksReplay(const CSection& section, CDrawContext& dc, const CPlotTransform& map,
                           const CBestFit* fit, int labelMode)
    : m_section(section), m_dc(dc), m_map(map), m_fit(fit), m_mode(labelMode >= 0 && labelMode <= 2 ? labelMode : 0)
{
    m_modeName = FormatMessage(10117 + m_mode);
    m_xName = FormatMessage(10028);
    m_yName = FormatMessage(10029);
    m_r = std::max(map.GetDeviceRect().Width() / 500, 2);
    m_s = std::max(m_r / 4, 2);
    m_char = map.GetLabelCharSize();
}

void CMarksReplay::ReplayFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    m_penDown = false;
    std::string line;
    for (bool first = true; std::getline(in, line); first = false) {
        // A byte-order mark (a file saved by a Windows editor) is no part of the first record.
        if (first)
            line.erase(0, ByteOrderMarkSize(line));
        // A C string ends at its first NUL; one trailing control character (a CR) goes.
        if (size_t nul = line.find('\0'); nul != std::string::npos)
            line.resize(nul);
        if (!line.empty() && static_cast<unsigned char>(line.back()) < 0x20)
            line.pop_back();
        MarkRecord rec;
        bool hasCode = false;
        const bool complete = ParseRecord(line, rec, hasCode);
        // Any record but 10 to 13 ends a polyline, also one that is then skipped.
        if (hasCode && (rec.code < 10 || rec.code > 13))
            m_penDown = false;
        if (complete)
            Draw(rec);
    }
}

void CMarksReplay::Circle(double cx, double cy, double radius, int steps)
{
    bool down = false;
    for (int i = 0; i <= steps; ++i) {
        const double a = kTwoPi * i / steps;
        DrawPoint p;
        if (!Map(cx + radius * std::cos(a), cy + radius * std::sin(a), p)) {
            down = false;
            continue;
        }
        if (down)
            m_dc.LineTo(p.x, p.y);
        else
            m_dc.MoveTo(p.x, p.y);
        down = true;
    }
}

void CMarksReplay::DrawPolylineVertex(const double* p)
{
    DrawPoint d;
    if (!Map(p[0], p[1], d)) {
        m_penDown = false;
        return;
    }
    // From the vertex itself: a record between two vertices may have moved the position.
    if (m_penDown)
        Line(m_lastVertex, d);
    else
        m_dc.MoveTo(d.x, d.y);
    m_lastVertex = d;
    m_penDown = true;
}

void CMarksReplay::DrawCamberLine(const CCurve* curve, const CTransform* move)
{
    if (!curve)
        return;
    const double a = curve->GetStartParam();
    const double b = curve->GetEndParam();
    bool down = false;
    for (int i = 0; i <= 500; ++i) {
        double p[3] = {0.0, 0.0, 0.0};
        DrawPoint d;
        bool ok = curve->Evaluate(p, a + (b - a) * i / 500.0, nullptr, nullptr) != 0;
        if (ok && move)
            move->Transform(p, 1, p);
        ok = ok && Map(p[0], p[1], d, false);
        if (!ok) {
            down = false;
            continue;
        }
        if (down)
            m_dc.LineTo(d.x, d.y);
        else
            m_dc.MoveTo(d.x, d.y);
        down = true;
    }
}

void CMarksReplay::Draw(const MarkRecord& r)
{
    const auto& v = r.v;
    DrawPoint p, q;
    switch (r.code) {
    case 0:
    case 1:
    case 2:
        DrawLabelled(r);
        break;
    case 3:
        DrawMaxThickness(r);
        break;
    case 4: {
        CPenScope pen(m_dc, kBluePen);
        DrawCamberLine(m_section.GetMeasuredCurve(CSection::kMeanCamber),
                       m_fit ? m_fit->GetTransformObject() : nullptr);
        pen.Select(kBlackPen);
        DrawCamberLine(m_section.GetCurve(CSection::kMeanCamber), nullptr);
        break;
    }
    case 5:
    case 6:
        DrawEdgeCircles(r);
        break;
    case 7: {
        CPenScope pen(m_dc, kBlackPen);
        if (Map(v[0], v[1], p))
            Box(p, m_s);
        break;
    }
    case 8:
    case 9: {
        CPenScope pen(m_dc, r.code == 8 ? kCyanPen : kBlackPen);
        const bool first = Map(v[0], v[1], p);
        const bool second = Map(v[2], v[3], q);
        if (r.code == 8) {
            if (first)
                Box(p, m_s / 2);
            if (second)
                Box(q, m_s / 2);
        }
        if (first && second)
            Line(p, q);
        break;
    }
    case 10: {
        CPenScope pen(m_dc, kBlackPen);
        if (Map(v[0], v[1], p)) {
            Box(p, m_s);
            Text(p.x, p.y - 2 * m_s, TA_BOTTOM | TA_CENTER, r.text);
        }
        break;
    }
    case 11: {
        CPenScope pen(m_dc, kBlackPen);
        DrawPolylineVertex(v.data());
        break;
    }
    case 12: {
        CPenScope pen(m_dc, kBlackPen);
        if (!Map(v[0], v[1], p))
            break;
        Box(p, m_s);
        const DrawSize ext = m_dc.GetTextExtent(r.text);
        const int length = std::max(DrawTextLength(r.text), 1);
        const int dx = static_cast<int>((ext.cx + ext.cx / length) / 2 * v[2]);
        const int dy = static_cast<int>(ext.cy / 2 - ext.cy * v[3]);
        Text(p.x + dx, p.y + dy, TA_BOTTOM | TA_CENTER, r.text);
        break;
    }
    case 13: {
        CPenScope pen(m_dc, kBlackPen);
        Circle(v[0], v[1], v[2], 100);
        if (Map(v[0], v[1], p))
            Box(p, m_r);
        break;
    }
    default:
        break;
    }
}

void CMarksReplay::DrawLabelled(const MarkRecord& r)
{
    const auto& v = r.v;
    double first[2] = {v[0], v[1]};
    double second[2] = {v[2], v[3]};
    double t[2] = {v[0], v[1]};
    bool withSecond = m_mode == 0;
    std::string text;
    if (r.code == 2) {
        // x0 y0 x1 y1 x2 y2 v1 v2: the circle is of the thickness v2.
        Circle(v[0], v[1], v[7] / 2.0, 50);
        first[0] = v[2];
        first[1] = v[3];
        second[0] = v[4];
        second[1] = v[5];
        t[0] = (v[2] + v[4]) / 2.0;
        t[1] = (v[3] + v[5]) / 2.0;
        const double value = m_mode == 0 ? v[6] - v[7] : m_mode == 1 ? v[6] : v[7];
        text = FormatMessage(10116) + FormatText(" %s %.4f", m_modeName.c_str(), value);
        withSecond = true;
    } else if (m_mode == 0) {
        if (r.code == 0)
            text = FormatMessage(10114, {FormatText("%.4f", v[5]), FormatText("%.4f", v[4])});
        else
            text = FormatMessage(1106) + FormatText(" %.4f", v[4]);
    } else if (m_mode == 1) {
        text = FormatMessage(m_fit ? 10115 : 10067) +
               FormatText(" %s %.4f %s %.4f", m_xName.c_str(), v[2], m_yName.c_str(), v[3]);
        first[0] = t[0] = v[2];
        first[1] = t[1] = v[3];
    } else {
        text = FormatMessage(1105) + FormatText(" %s %.4f %s %.4f", m_xName.c_str(), v[0], m_yName.c_str(), v[1]);
    }

    DrawPoint p, q;
    if (!Map(first[0], first[1], p, false))
        return;
    Box(p, m_r);
    if (withSecond && Map(second[0], second[1], q, false)) {
        Box(q, m_r);
        Line(p, q);
    }
    DrawPoint at;
    if (!Map(t[0], t[1], at, false))
        return;
    const int w = m_char.cx;
    const int h = m_char.cy;
    if (r.code == 2)
        Text(at.x, at.y + h / 2, TA_BOTTOM | TA_CENTER, text);
    else if (LeftOfCentre(at.x))
        Text(at.x + w / 2, at.y + h / 2, TA_BOTTOM | TA_LEFT, text);
    else
        Text(at.x - w / 2, at.y + h / 2, TA_BOTTOM | TA_RIGHT, text);
}

void CMarksReplay::DrawMaxThickness(const MarkRecord& r)
{
    // x1 y1 r1 b1 b2 b3 x2 y2 d2
    const auto& v = r.v;
    CPenScope pen(m_dc, kBluePen);
    Circle(v[6], v[7], v[8] / 2.0, 50);
    DrawPoint c2, c1;
    const bool haveC2 = Map(v[6], v[7], c2);
    if (haveC2)
        Box(c2, m_r);
    pen.Select(kBlackPen);
    if (Map(v[0], v[1], c1)) {
        Box(c1, m_r);
        if (haveC2)
            Line(c2, c1);
    }
    Circle(v[0], v[1], v[2], 50);

    // Deviation, measured or nominal: centre x, centre y, diameter.
    const std::array<double, 3> values = m_mode == 0   ? std::array{v[6] - v[0], v[7] - v[1], v[8] - 2.0 * v[2]}
                                         : m_mode == 1 ? std::array{v[6], v[7], v[8]}
                                                       : std::array{v[0], v[1], 2.0 * v[2]};
    const std::string text = FormatText("%s %s: %s %.4f %s %.4f %s %.4f", FormatMessage(10009).c_str(),
                                        m_modeName.c_str(), m_xName.c_str(), values[0], m_yName.c_str(),
                                        values[1], FormatMessage(10120).c_str(), values[2]);
    const DrawRect& rc = m_map.GetDeviceRect();
    Text(rc.left + 5, rc.bottom - 5, TA_BOTTOM | TA_LEFT, text);
}

void CMarksReplay::DrawEdgeCircles(const MarkRecord& r)
{
    // x1 y1 r1 (nominal) x2 y2 r2 (measured)
    const auto& v = r.v;
    CPenScope pen(m_dc, kBlackPen);
    Circle(v[0], v[1], v[2], 50);
    pen.Select(kBluePen);
    Circle(v[3], v[4], v[5], 50);

    // Deviation, measured or nominal: centre x, centre y, radius.
    const std::array<double, 3> values = m_mode == 0   ? std::array{v[3] - v[0], v[4] - v[1], v[5] - v[2]}
                                         : m_mode == 1 ? std::array{v[3], v[4], v[5]}
                                                       : std::array{v[0], v[1], v[2]};
    const std::string text =
        FormatText("%s %s %s %.4f %s %.4f %s %.4f", FormatMessage(r.code == 5 ? 10122 : 10123).c_str(),
                   m_modeName.c_str(), m_xName.c_str(), values[0], m_yName.c_str(), values[1],
                   FormatMessage(10121).c_str(), values[2]);
    DrawPoint p;
    if (!Map(v[0], v[1], p))
        return;
    if (LeftOfCentre(p.x))
        Text(p.x + 6, p.y, TA_BOTTOM | TA_LEFT, text);
    else
        Text(p.x - 6, p.y, TA_BOTTOM | TA_RIGHT, text);
}

} // namespace

void CSection::DrawMarks(CDrawContext& dc, const CPlotTransform& map, const CBestFit* fit, int labelMode,
                         const std::string* marksFile) const
{
    CMarksReplay replay(*this, dc, map, fit, labelMode);
    const std::string root = CPlotMarksFile::GetRootExchangePath();
    const std::string path = marksFile ? *marksFile : CPlotMarksFile::GetDefaultExchangePath();
    // The root exchange file comes first, and only once when it is the file asked for.
    if (path != root)
        replay.ReplayFile(root);
    replay.ReplayFile(path);
}
