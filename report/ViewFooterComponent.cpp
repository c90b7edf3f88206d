/*
 * Builds the summary box under a section's form plots, with the fit method, title, units, scale,
 * magnification, alignment and a per-zone statistics table. The constructor reads one on/off
 * setting per part, turns some parts off again depending on the fit method, and formats every text
 * in advance. FormatFitResults can later replace the alignment and statistics texts. LineCount
 * drives both GetHeight and the font shrinking in SelectFont, so the height reserved and the lines
 * drawn agree. Draw places the stored texts in the component rectangle, and asks the scale plot
 * for its paper scale only while printing.
 */
#include "report/ViewFooterComponent.h"

#include "report/ViewFormPlotComponent.h"

#include <algorithm>
#include <cmath>

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/Settings.h"
#include "geometry/TextRoutines.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/DrawText.h"
#include "report/ReportText.h"

namespace {

enum {
    kMsgRotation = 1198,
    kMsgSideB = 10005,
    kMsgSideA = 10006,
    kMsgLE = 10122,
    kMsgTE = 10123,
    kMsgSection = 10159,
    kMsgUnits = 10196,
    kMsgScale = 10197,
    kMsgMin = 10200,
    kMsgMax = 10201,
    kMsgMean = 10203,
    kMsgStdDev = 10204,
    kMsgInch = 10205,
    kMsgMillimetre = 10206,
    kMsgNoFit = 10207,
    kMsgLeastSquares = 10208,
    kMsgNoRotation = 10209,
    kMsgLimitedRotation = 10210,
    kMsgNoTranslation = 10211,
    kMsgAnchorFirst = 10212, // 10212 .. 10215 by the anchor choice
    kMsgCurveFit = 10216,
    kMsgCurveRotation = 10217,
    kMsgTwoPoints = 10218,
    kMsgTwoPointsTail = 10219,
    kMsgLimitedTranslation = 10220,
    kMsgMagnification = 10221,
    kMsgShiftX = 10222,
    kMsgShiftY = 10223,
    kMsgZone = 10224,
    kMsgWeight = 10225,
    kMsgFormError = 10226,
    kMsgMinimax = 10288,
    kMsgForge = 10291,
};

// Setting keys indexed by the Show enum, so their order must follow it. Each is read with a
// default of 1, so a part is on unless its setting is 0.
const char* const kShowKeys[CViewFooterComponent::kShowCount] = {
    "FooterSectionTitle", "FooterFitParamters", "FooterUnits",  "FooterScale",
    "FooterAlignment",    "FooterWeights",      "FooterMinDev", "FooterMaxDev",
    "FooterFormError",    "FooterMeanDev",      "FooterStdDev",
};

// Uses the shortest %g form, so station percentages print as 25 or 12.5 in the method text,
// without trailing zeros.
std::string Number(double value)
{
    return FormatText("%g", value);
}

// Callers give a column's right end, so texts of any length end at the same x.
void WriteRight(CDrawContext& dc, int x, int y, const std::string& text)
{
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.TextOut(x, y, text);
}

} // namespace

CViewFooterComponent::CViewFooterComponent(const CSection* section, const std::array<const CBestFit*, 4>& fits,
                                           const BestFitRecord& settings, double scale, double magnification,
                                           const std::array<int, 4>& zoneSwitches)
    : CViewComponent(0), m_section(section)
{
    // A partial nose or tail end drops the LE (index 2) or TE (index 3) table line, whatever the
    // caller switched.
    m_zoneOn = zoneSwitches;
    if (section && section->GetNoseType() == CSection::kPartialEnd)
        m_zoneOn[2] = 0;
    if (section && section->GetTailType() == CSection::kPartialEnd)
        m_zoneOn[3] = 0;
    for (int i = 0; i < kShowCount; ++i)
        m_show[static_cast<size_t>(i)] = GetSettingInt("Sorvi", kShowKeys[i], 1);

    if (section)
        m_sectionTitle = section->GetName();
    // Must run after the switches are read, because some methods turn the alignment and weights
    // parts off again.
    BuildMethodText(settings);

    const CCurve* profile = section ? section->GetProfile() : nullptr;
    // Unit value 1 gives the inch text; any other value, or a missing section or profile, gives
    // the millimetre text.
    m_unitsText = FormatMessage(profile && profile->GetUnits() == 1 ? kMsgInch : kMsgMillimetre);
    // A scale of zero or less leaves the text empty; Draw then shows a scale only if a scale plot
    // supplies one while printing.
    if (scale > 0.0)
        m_scaleText = FormatText("%.4f", scale);
    // Shown only when it differs from 1 by more than 0.001: 1.0005 shows nothing, while 1.002
    // shows 1.0020.
    if (std::fabs(magnification - 1.0) > 0.001)
        m_magnificationText = FormatText("%.4f", magnification);

    for (int z = 0; z < 4; ++z) {
        m_weights[static_cast<size_t>(z)] = settings.m_zoneWeight[z];
        m_stats[static_cast<size_t>(z)] = StatsOf(fits[static_cast<size_t>(z)], z);
    }
    // A row without a fit in the chosen set-up has no alignment to show.
    double shiftX = 0.0, shiftY = 0.0, angle = 0.0;
    // When the first fit is null or GetResult fails, the three alignment texts stay empty.
    // Rotation mode 1 shows angle 0 and translation mode 1 shows zero shifts, instead of the fit's
    // values.
    if (fits[0] && fits[0]->GetResult(shiftX, shiftY, angle, -1)) {
        if (settings.m_rotationMode == 1)
            angle = 0.0;
        if (settings.m_translationMode == 1)
            shiftX = shiftY = 0.0;
        SetAlignment(shiftX, shiftY, angle);
    }
}

void CViewFooterComponent::BuildMethodText(const BestFitRecord& s)
{
    std::string& text = m_methodText;
    switch (s.m_algorithm) {
    case 0:
        text = FormatMessage(kMsgNoFit);
        // Without a fit there is no alignment or weighting to report, so both parts are hidden
        // whatever their settings.
        m_show[kAlignment] = 0;
        m_show[kWeights] = 0;
        break;
    case 1:
        text = FormatMessage(kMsgLeastSquares);
        // Example: rotation mode 2 with translation mode 3 and anchor 1 gives the least-squares
        // text, then in brackets the limited-rotation text, a space and message kMsgAnchorFirst +
        // 1. An anchor outside 0..3 adds no translation text.
        if (s.m_rotationMode != 0 || s.m_translationMode != 0) {
            text += " (";
            if (s.m_rotationMode == 1)
                text += FormatMessage(kMsgNoRotation);
            else if (s.m_rotationMode == 2)
                text += FormatMessage(kMsgLimitedRotation);
            if (s.m_rotationMode != 0 && s.m_translationMode != 0)
                text += " ";
            if (s.m_translationMode == 1)
                text += FormatMessage(kMsgNoTranslation);
            else if (s.m_translationMode == 2)
                text += FormatMessage(kMsgLimitedTranslation);
            else if (s.m_translationMode == 3 && s.m_anchor >= 0 && s.m_anchor <= 3)
                text += FormatMessage(kMsgAnchorFirst + s.m_anchor);
            text += ")";
        }
        break;
    // Only least squares (1) and minimax (6) keep the weights column.
    case 2:
        m_show[kWeights] = 0;
        text = FormatMessage(kMsgCurveFit);
        if (s.m_rotationMode > 0)
            text += " (" + FormatMessage(s.m_rotationMode == 1 ? kMsgNoRotation : kMsgCurveRotation) + ")";
        break;
    case 3:
        m_show[kWeights] = 0;
        text = FormatMessage(kMsgTwoPoints, {Number(s.m_stationPercent[0]), Number(s.m_stationPercent[1])});
        break;
    case 4:
        m_show[kWeights] = 0;
        text = FormatMessage(kMsgTwoPointsTail, {Number(s.m_stationPercent[0]), Number(s.m_stationPercent[1])});
        break;
    case 6:
        text = FormatMessage(kMsgMinimax);
        break;
    case 7:
        m_show[kWeights] = 0;
        text = FormatMessage(kMsgForge, {Number(s.m_stationPercent[0]), Number(s.m_stationPercent[1]),
                                         Number(s.m_forgeAngle)});
        break;
    // Algorithm 5 and any unknown value leave the method line empty.
    default:
        text.clear();
        break;
    }
}

void CViewFooterComponent::SetAlignment(double shiftX, double shiftY, double angle)
{
    // AngleFormat defaults to 1, which gives a decimal angle with four places; 0 selects the
    // FormatAngleDMS text instead.
    if (GetSettingInt("Sorvi", "AngleFormat", 1) != 0)
        m_angleText = FormatText("%9.4f", angle);
    else
        FormatAngleDMS(angle, m_angleText);
    m_shiftXText = FormatText("%9.4f", shiftX);
    m_shiftYText = FormatText("%9.4f", shiftY);
}

// A null fit gives an invalid entry, and Draw then prints only the zone's weight. Form error is
// the spread: a minimum of -0.020 and a maximum of 0.030 give 0.050.
CViewFooterComponent::ZoneStats CViewFooterComponent::StatsOf(const CBestFit* fit, int zone)
{
    ZoneStats s;
    if (!fit)
        return s;
    s.valid = true;
    s.minimum = fit->m_zoneMin[zone];
    s.maximum = fit->m_zoneMax[zone];
    s.formError = s.maximum - s.minimum;
    s.mean = fit->m_zoneMean[zone];
    s.stdDev = fit->m_zoneSpread[zone];
    return s;
}

void CViewFooterComponent::FormatFitResults(const CBestFit* fit)
{
    // The texts are cleared first, so a null fit or a failed GetResult leaves them blank. Unlike
    // the constructor, no rotation or translation mode zeroes the values here.
    m_angleText.clear();
    m_shiftXText.clear();
    m_shiftYText.clear();
    double shiftX = 0.0, shiftY = 0.0, angle = 0.0;
    if (fit && fit->GetResult(shiftX, shiftY, angle, -1))
        SetAlignment(shiftX, shiftY, angle);
    for (int z = 0; z < 4; ++z)
        m_stats[static_cast<size_t>(z)] = StatsOf(fit, z);
}

bool CViewFooterComponent::AnyColumn() const
{
    // Relies on the enum order: kWeights through kStdDev are the six table columns.
    for (int i = kWeights; i <= kStdDev; ++i)
        if (m_show[static_cast<size_t>(i)])
            return true;
    return false;
}

bool CViewFooterComponent::AnyTopLine() const
{
    return m_show[kSectionTitle] || m_show[kFitParameters] || m_show[kUnits];
}

int CViewFooterComponent::LineCount() const
{
    // a counts the top two lines plus the half-line margins. With top lines, columns and all four
    // zones on, the count is 3 + 2 + 4 = 9. With no columns but the alignment shown, it is 3 + 3 =
    // 6.
    const int a = AnyTopLine() ? 3 : 1;
    if (AnyColumn()) {
        int lines = a + 2;
        for (int on : m_zoneOn)
            if (on)
                ++lines;
        return lines;
    }
    return m_show[kAlignment] ? a + 3 : a;
}

CDrawFont CViewFooterComponent::SelectFont(CDrawContext& dc, const DrawRect& page, DrawSize& cell,
                                           int fieldHeight) const
{
    // 100 characters to the page width, with a cell height of one and a half widths.
    int cw = page.Width() / 100;
    const CDrawFont previous = SelectReportFont(dc, cw * 3 / 2, cw, cell);
    // A field the page gives (a template's rectangle) is low for the lines on paper wider
    // than Letter (A4 landscape): the font shrinks until the last line shows whole.
    // The text takes all its lines but the last half: it starts half a line below the top.
    const int halfLines = 2 * LineCount() - 1;
    // Example: 9 lines give 17 half lines. With a cell height of 20 and a field of 150, 340 > 300,
    // so a cell width of 12 becomes min(11, 12*300/340 = 10) = 10. There are at most 8 tries, and
    // the width never drops below 1.
    for (int k = 0; k < 8 && fieldHeight > 0 && halfLines * cell.cy > 2 * fieldHeight && cw > 1; ++k) {
        cw = std::max(1, std::min(cw - 1, cw * 2 * fieldHeight / (halfLines * std::max(1, cell.cy))));
        SelectReportFont(dc, cw * 3 / 2, cw, cell);
    }
    return previous;
}

double CViewFooterComponent::GetHeight(int, double, CDrawContext& dc, const DrawRect& page)
{
    // The height is a fraction of the page height. An empty page gives 0 instead of dividing by
    // zero, and no field is passed, so no shrinking applies.
    if (page.Height() <= 0)
        return 0.0;
    DrawSize cell;
    dc.SelectFont(SelectFont(dc, page, cell));
    return static_cast<double>(LineCount()) * cell.cy / page.Height();
}

void CViewFooterComponent::Draw(int index, int, CDrawContext& dc, const DrawRect& page)
{
    const DrawRect rect = GetRect(index, page);
    dc.Rectangle(rect);
    // Text must not blank out the grid and frame lines it stands on.
    const BkMode previousMode = dc.SetBkMode(BkMode::Transparent);
    DrawSize cell;
    const CDrawFont previous = SelectFont(dc, page, cell, rect.Height());
    const int cw = cell.cx;
    const int ch = cell.cy;
    dc.SetTextColor(MakeDrawColor(0, 0, 0));
    // Text starts half a line down, which LineCount counts.
    int y = rect.top + ch / 2;

    // The method (left), section title (centre) and units (right) share the first line.
    if (AnyTopLine() || m_show[kScale]) {
        if (m_show[kFitParameters]) {
            dc.SetTextAlign(TA_LEFT | TA_TOP);
            dc.TextOut(rect.left + cw, y, m_methodText);
        }
        if (m_show[kSectionTitle]) {
            dc.SetTextAlign(TA_CENTER | TA_TOP);
            dc.TextOut((rect.left + rect.right) / 2, y, FormatMessage(kMsgSection) + ": " + m_sectionTitle);
        }
        if (m_show[kUnits])
            WriteRight(dc, rect.right - cw, y, FormatMessage(kMsgUnits) + ": " + m_unitsText);
        y += ch;
        if (m_show[kScale]) {
            // The plot's own scale on this paper, not a constant.
            if (m_scalePlot && dc.IsPrinting()) {
                const double scale = m_scalePlot->PaperScale(dc, index, page);
                m_scaleText = scale > 0.0 ? FormatText("%.4f", scale) : std::string();
            }
            std::string line;
            // The scale appears only when printing and its text is longer than one character; on
            // screen this line holds only the magnification.
            if (dc.IsPrinting() && m_scaleText.size() > 1)
                line = FormatMessage(kMsgScale) + ": " + m_scaleText;
            if (!m_magnificationText.empty()) {
                if (!line.empty())
                    line += " ";
                line += FormatMessage(kMsgMagnification) + ": " + m_magnificationText;
            }
            if (!line.empty())
                WriteRight(dc, rect.right - cw, y, line);
        }
        y += ch;
    }

    // Value ends sit one cell inside the right edge. Label ends sit longest + 1 cells further
    // left. These rows start at the same y as the table header.
    if (m_show[kAlignment]) {
        const std::string labels[3] = {FormatMessage(kMsgRotation), FormatMessage(kMsgShiftX),
                                       FormatMessage(kMsgShiftY)};
        const std::string* values[3] = {&m_angleText, &m_shiftXText, &m_shiftYText};
        int longest = 0;
        for (const std::string& label : labels)
            longest = std::max(longest, DrawTextLength(label));
        for (int i = 0; i < 3; ++i) {
            WriteRight(dc, rect.right - cw, y + i * ch, *values[i]);
            WriteRight(dc, rect.right - cw - (longest + 1) * cw, y + i * ch, labels[i]);
        }
    }

    if (AnyColumn()) {
        // Column ends, right-aligned: the zone column, then each column switched on.
        struct Column {
            Show part;
            int label;
        };
        const Column columns[] = {{kWeights, kMsgWeight},     {kMinDev, kMsgMin},   {kMaxDev, kMsgMax},
                                  {kFormError, kMsgFormError}, {kMeanDev, kMsgMean}, {kStdDev, kMsgStdDev}};
        const std::string zoneLabel = FormatMessage(kMsgZone);
        // Example: a 4-character zone label puts the zone column's end 7 cells from the left edge.
        const int zoneEnd = rect.left + (DrawTextLength(zoneLabel) + 3) * cw;
        WriteRight(dc, zoneEnd, y, zoneLabel);
        int ends[6] = {};
        int end = zoneEnd;
        for (int c = 0; c < 6; ++c) {
            if (!m_show[columns[c].part])
                continue;
            const std::string label = FormatMessage(columns[c].label);
            // Each column is at least 9 cells wide: a 3-letter label gets 9 cells, a 12-letter one
            // gets 13. Columns that are off take no space.
            end += std::max(DrawTextLength(label) + 1, 9) * cw;
            ends[c] = end;
            WriteRight(dc, end, y, label);
        }
        // y advances again before each zone row, so one empty line follows the header.
        y += ch;
        const int zoneNames[4] = {kMsgSideA, kMsgSideB, kMsgLE, kMsgTE};
        for (int z = 0; z < 4; ++z) {
            if (!m_zoneOn[static_cast<size_t>(z)])
                continue;
            y += ch;
            WriteRight(dc, zoneEnd, y, FormatMessage(zoneNames[z]));
            const ZoneStats& s = m_stats[static_cast<size_t>(z)];
            // Index 0 is a placeholder. The weight column prints the zone weight as an integer
            // even for a zone without a fit, while the statistic columns stay blank for an invalid
            // entry.
            const double values[6] = {0.0, s.minimum, s.maximum, s.formError, s.mean, s.stdDev};
            for (int c = 0; c < 6; ++c) {
                if (!m_show[columns[c].part])
                    continue;
                if (c == 0)
                    WriteRight(dc, ends[c], y, FormatText("%d", m_weights[static_cast<size_t>(z)]));
                else if (s.valid)
                    WriteRight(dc, ends[c], y, FormatText("%.4f", values[c]));
            }
        }
    }
    // Restores the font and background mode the context had before, so later components draw
    // unaffected.
    dc.SelectFont(previous);
    dc.SetBkMode(previousMode);
}
