// The form-plot and alignment pages built on request (see FormPlotPages.h).
#include "report/FormPlotPages.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "airfoil/Section.h"
#include "airfoil/Sorvi.h"
#include "analysis/AnalysisFile.h"
#include "geometry/Curve.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/PageOutput.h"
#include "report/QtDrawContext.h"
#include "report/SorviDoc.h"
#include "report/ViewButtonComponent.h"
#include "report/ViewDialogs.h"
#include "report/ViewFooterComponent.h"
#include "report/ViewFormPlotComponent.h"
#include "report/ViewHeaderComponent.h"
#include "report/ViewTerminatorComponent.h"

namespace {

constexpr int kTitleMessage = 10128;
constexpr int kAlignmentMessage = 10198;
constexpr int kZoneFormNominal = 2;
constexpr double kButtonHeight = 0.03;
constexpr double kAlignmentHeaderBottom = 0.06;
constexpr double kAlignmentFooterShare = 0.09;

// Settings keys under "Sorvi" that each switch one footer item; the footer is built only when at
// least one reads nonzero.
const char* const kFooterKeys[] = {
    "FooterSectionTitle", "FooterFitParamters", "FooterUnits",     "FooterScale",   "FooterAlignment",
    "FooterWeights",      "FooterMinDev",       "FooterMaxDev",    "FooterFormError", "FooterMeanDev",
    "FooterStdDev",
};

// A key that is not stored reads as 1, so with no settings saved the footer is shown.
bool AnyFooterSwitch()
{
    return std::any_of(std::begin(kFooterKeys), std::end(kFooterKeys),
                       [](const char* key) { return GetSettingInt("Sorvi", key, 1) != 0; });
}

// Gives both layout slots, 0 and 1, the same rectangle, in page fractions ordered top, left,
// bottom, right.
void Place(CViewComponent& c, double top, double left, double bottom, double right)
{
    for (int index = 0; index < 2; ++index)
        c.SetLayout(index, top, left, bottom, right);
}

// The share of the page the footer's lines take at the size the form-plot page gives
// them (its font follows the page width), measured on the page as the screen lays it out;
// at least the alignment page's 0.09. A footer's font shrinks to a field lower than its
// lines: this band keeps the alignment page's footer as readable as the form-plot page's.
double FooterShare(CViewFooterComponent& footer)
{
    const DrawSize page = ScreenPageSize(100, 96, 96);
    // A page with no width or height cannot be measured, so the alignment page's fixed 0.09 band
    // is used.
    if (page.cx <= 0 || page.cy <= 0)
        return kAlignmentFooterShare;
    DeviceCaps caps;
    caps.horzRes = page.cx;
    caps.vertRes = page.cy;
    // Pixels to millimetres at 25.4 mm per inch; if logPixelsX is 96, a 794 px wide page gives 210
    // mm.
    caps.horzSize = static_cast<int>(page.cx * 25.4 / caps.logPixelsX);
    caps.vertSize = static_cast<int>(page.cy * 25.4 / caps.logPixelsY);
    // The one-pixel image only gives the painter a device to measure the footer's text on; nothing
    // drawn here reaches a page.
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    CQtDrawContext dc(painter, DeviceKind::Screen, caps);
    // Measured from 0.06, where the alignment page's header ends, across the whole page rectangle.
    const double share = footer.GetHeight(0, kAlignmentHeaderBottom, dc, DrawRect{0, 0, page.cx, page.cy});
    return std::max(share, kAlignmentFooterShare);
}

// What both pages start from: the row's section fitted by the dialog's settings.
struct PageStart {
    const CAnalysisFile* analysis = nullptr;
    const CSection* section = nullptr;
    CBestFit* fit = nullptr;
    // Set only when the fit went to nominal points; the alignment page hands it to its Apply
    // button.
    bool zoneMode = false;
    // Components in the order they are built; Deliver moves them into the document in that order.
    std::vector<std::unique_ptr<CViewComponent>> page;
    // Points into an element owned by the page vector; moving the unique_ptr into the document
    // keeps the object in place, so it stays valid.
    CViewFooterComponent* footer = nullptr;
};

// Steps common to both pages up to the footer; false when no page is to be made.
bool StartPage(CSorviDoc& doc, FormPlotPageValues& v, bool alignment, PageStart& s)
{
    const CAnalysisFile* a = doc.GetAnalysis();
    // Both pages need the flavor settings and the model, whose sections the row refers to.
    if (!a || !a->m_flavor || !a->m_model)
        return false;
    // The row must index both the analysis's sections and its row-to-model table, or no page is
    // made.
    if (v.row < 0 || v.row >= a->m_sectionCount || static_cast<size_t>(v.row) >= a->m_rowModelIndex.size())
        return false;
    const int modelIndex = a->m_rowModelIndex[static_cast<size_t>(v.row)];
    if (modelIndex < 0 || modelIndex >= a->m_model->GetSectionCount())
        return false;
    CSection* section = a->m_model->GetSection(modelIndex);
    if (!section)
        return false;

    int fitIndex = -1;
    bool fitted = false;
    // A nominal-point fit is used only when nominals are switched on and the algorithm is above 0;
    // every other setting fits the measured points.
    if (v.fit.m_useNominals != 0 && v.fit.m_algorithm > 0) {
        fitted = section->FitToNominalPoints(v.fit, fitIndex);
        s.zoneMode = true;
    } else {
        fitted = section->FitMeasured(v.fit, fitIndex);
    }
    if (!fitted)
        return false;
    CBestFit* fit = section->GetBestFit(fitIndex);
    if (!fit)
        return false;
    // The fit reports results in the mode of the flavor's first best-fit entry.
    fit->SetResultMode(a->m_flavor->m_bestFits[0].resultMode);
    s.analysis = a;
    s.section = section;
    s.fit = fit;

    const size_t row = static_cast<size_t>(v.row);
    doc.SayUtf16HeaderFile(v.headerFile);
    auto header = std::make_unique<CViewHeaderComponent>(v.headerFile, FormatMessage(kTitleMessage), v.note, true);
    header->SetVariables(a->m_textKeys, a->m_textValues, a->m_partName, a->m_date);
    // Uses the row's title when the analysis has one for this row, otherwise the section's own
    // name.
    header->SetSectionName(row < a->m_rowTitles.size() ? a->m_rowTitles[row] : section->GetName());
    header->SetAnalysisPath(a->GetPathName());
    // On the alignment page the header ends at 0.06 so the footer and buttons can sit below it.
    Place(*header, 0, 0, alignment ? kAlignmentHeaderBottom : 0, 1);
    s.page.push_back(std::move(header));

    if (AnyFooterSwitch()) {
        // The footer has four fit slots; this page fills every one with the same fit.
        auto footer = std::make_unique<CViewFooterComponent>(section, std::array<const CBestFit*, 4>{fit, fit, fit, fit},
                                                             v.fit, v.printScale, v.sideMagnification, v.zones);
        // On the alignment page the footer band runs from 0.06 down by its measured share, e.g.
        // 0.06 to 0.15 at the minimum 0.09.
        if (alignment)
            Place(*footer, kAlignmentHeaderBottom, 0, kAlignmentHeaderBottom + FooterShare(*footer), 1);
        else
            Place(*footer, 0, 0, 0, 1);
        s.footer = footer.get();
        s.page.push_back(std::move(footer));
    }
    return true;
}

// The page into the document's list (see FormPlotPages.h).
PageRequest Deliver(CSorviDoc& doc, PageStart& s)
{
    // When the document already holds components, a terminator goes in before the new page and the
    // page is reported as queued; otherwise it opens a new window.
    const bool waiting = !doc.m_components.empty();
    if (waiting)
        doc.m_components.push_back(std::make_unique<CViewTerminatorComponent>());
    for (auto& c : s.page)
        doc.m_components.push_back(std::move(c));
    return waiting ? PageRequest::Queued : PageRequest::NewWindow;
}

// Bounding box of one side's measured curve, min and max per axis; has stays false when the side
// has no curve.
struct Box {
    bool has = false;
    double min[2] = {0.0, 0.0};
    double max[2] = {0.0, 0.0};
};

Box MeasuredBox(const CSection& section, int side)
{
    Box b;
    if (const CCurve* curve = section.GetMeasuredCurve(side)) {
        curve->GetBounds(b.min, b.max);
        b.has = true;
    }
    return b;
}

// One plot's zone index and its rectangle on the page.
struct PlotPlace {
    int zone;
    double top, left, bottom, right;
};

}  // namespace

PageRequest AddFormPlotPage(CSorviDoc& doc, FormPlotPageValues& v)
{
    PageStart s;
    if (!StartPage(doc, v, false, s))
        return PageRequest::None;
    const CFlavorFile& flavor = *s.analysis->m_flavor;
    // Each zone switch reduced to 0 or 1, so adding them counts the zones shown.
    const std::array<int, 4> on = {v.zones[0] != 0, v.zones[1] != 0, v.zones[2] != 0, v.zones[3] != 0};
    const int count = on[0] + on[1] + on[2] + on[3];
    // Separate plots are made only when they are asked for and at least two zones are on;
    // otherwise one plot shows every chosen zone.
    const bool separate = v.separatePlots != 0 && count >= 2;

    // Every plot gets the same fit, band, magnification and options; only the zones passed in
    // differ.
    auto addPlot = [&](const std::array<int, 4>& zones, double top, double left, double bottom, double right) {
        auto plot = std::make_unique<CViewFormPlotComponent>(s.section, s.fit, 0);
        for (int z = 0; z < 4; ++z)
            plot->SetZoneOn(z, zones[static_cast<size_t>(z)]);
        plot->SetToleranceBand(v.fit.m_curveOffset[0], v.fit.m_curveOffset[1]);
        plot->SetMagnification(v.sideMagnification, 1.0);
        plot->SetPlotOptions(flavor.m_stockMinMax, flavor.m_stockPlot);
        plot->SetPrintScale(v.printScale);
        plot->SetAxesAngle(v.axesAngle);
        Place(*plot, top, left, bottom, right);
        plot->SetWhiskers(0, {});
        // The zone-form flag is 1 only when the flavor option equals 2.
        plot->SetZoneFormFlag(flavor.m_options[CFlavorFile::OPT_ZONEFORM] == kZoneFormNominal ? 1 : 0);
        s.page.push_back(std::move(plot));
    };

    if (!separate) {
        addPlot(on, 0, 0, 0, 1);
        return Deliver(doc, s);
    }

    const bool anyEdge = on[2] || on[3];
    const bool anySide = on[0] || on[1];
    // Zones 2 and 3 take the band from 0.8 to 1 when shown, so the side plots stop at 0.8;
    // otherwise they fill the page.
    const double sideBottom = anyEdge ? 0.8 : 1.0;
    std::vector<PlotPlace> sides;
    if (on[0] && on[1]) {
        // A side without its measured curve is left out of the union and ties with the
        // other side's centre.
        const Box box[2] = {MeasuredBox(*s.section, 0), MeasuredBox(*s.section, 1)};
        // Start beyond any real coordinate so the first present box sets both limits.
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (const Box& b : box)
            if (b.has)
                for (int k = 0; k < 2; ++k) {
                    lo[k] = std::min(lo[k], b.min[k]);
                    hi[k] = std::max(hi[k], b.max[k]);
                }
        // Centre of one side's box on axis k, taken from the other side when this one has no
        // curve, and 0 when neither has one.
        auto centre = [&](int side, int k) {
            const int from = box[side].has ? side : 1 - side;
            return box[from].has ? (box[from].min[k] + box[from].max[k]) * 0.5 : 0.0;
        };
        const bool any = box[0].has || box[1].has;
        const double width = any ? hi[0] - lo[0] : 0.0;
        const double height = any ? hi[1] - lo[1] : 0.0;
        // Portrait is an Orientation setting of 0; a missing setting reads as 1, landscape.
        const bool portrait = GetSettingInt("Sorvi", "Orientation", 1) == 0;
        // Wide sections on a portrait page are stacked: with the edge plots on, each side gets
        // half of 0.8, so 0.4. The side whose centre has the larger y goes in the upper slot.
        if (portrait && height < width) {
            const int upper = centre(1, 1) < centre(0, 1) ? 0 : 1;
            sides.push_back({upper, -1, 0, sideBottom / 2, 1});
            sides.push_back({1 - upper, sideBottom / 2, 0, sideBottom, 1});
        } else {
            // Otherwise the two sides stand side by side, and the side with the smaller x centre
            // takes the left half.
            const int left = centre(1, 0) > centre(0, 0) ? 0 : 1;
            sides.push_back({left, -1, 0, sideBottom, 0.5});
            sides.push_back({1 - left, -1, 0.5, sideBottom, 1});
        }
    } else if (anySide) {
        sides.push_back({on[0] ? 0 : 1, -1, 0, sideBottom, 1});
    }
    // Reading order: left to right, then top to bottom.
    std::stable_sort(sides.begin(), sides.end(), [](const PlotPlace& a, const PlotPlace& b) {
        // Stacked plots share left 0 and sort by top, so -1 comes before 0.4; side-by-side ones
        // sort by left, 0 before 0.5.
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });
    // Edge plots start at 0.8 below side plots, and at -1 when no side plot is shown.
    const double edgeTop = anySide ? 0.8 : -1.0;
    std::vector<PlotPlace> plots = sides;
    // Zones 2 and 3 split the bottom band in halves when both are on, else one takes its full
    // width.
    if (on[2])
        plots.push_back({2, edgeTop, 0, 1.0, on[3] ? 0.5 : 1.0});
    if (on[3])
        plots.push_back({3, edgeTop, on[2] ? 0.5 : 0.0, 1.0, 1.0});
    for (const PlotPlace& p : plots) {
        std::array<int, 4> zones{};
        // Each separate plot shows only its own zone.
        zones[static_cast<size_t>(p.zone)] = 1;
        addPlot(zones, p.top, p.left, p.bottom, p.right);
    }
    return Deliver(doc, s);
}

PageRequest AddAlignmentPage(CSorviDoc& doc, FormPlotPageValues& v)
{
    PageStart s;
    if (!StartPage(doc, v, true, s))
        return PageRequest::None;
    const bool footer = s.footer != nullptr;
    // The button row stands below the footer's band.
    const double y = footer ? s.footer->GetBottom(0) : kAlignmentHeaderBottom;
    const double yEnd = y + kButtonHeight;

    // The XY step is 0.01 for an inch model and 0.1 otherwise.
    auto xy = std::make_unique<CViewButtonComponent>(CViewButtonComponent::kXyStep, "XY:",
                                                     s.analysis->m_model->IsInch() ? 0.01 : 0.1);
    Place(*xy, y, 0, yEnd, 0.2);
    auto rot = std::make_unique<CViewButtonComponent>(CViewButtonComponent::kRotationStep, "Rot:", 1.0);
    Place(*rot, y, 0.2, yEnd, 0.4);

    // The nudge row spans 0.4 to 1.0: with a footer, six nudges and Apply share 0.6 in sevenths;
    // without one, six nudges of 0.1 each.
    const double w = footer ? 0.6 / 7 : 0.1;
    struct Nudge {
        int kind;
        const char* label;
        const CViewButtonComponent* selector;
    };
    // Raw pointers are taken before xy and rot move into the page; moving the unique_ptr keeps
    // each button where it is.
    const Nudge nudges[] = {
        {CViewButtonComponent::kXMinus, "X-", xy.get()},    {CViewButtonComponent::kXPlus, "X+", xy.get()},
        {CViewButtonComponent::kYMinus, "Y-", xy.get()},    {CViewButtonComponent::kYPlus, "Y+", xy.get()},
        {CViewButtonComponent::kRotMinus, "R-", rot.get()}, {CViewButtonComponent::kRotPlus, "R+", rot.get()},
    };
    s.page.push_back(std::move(xy));
    s.page.push_back(std::move(rot));
    int k = 0;
    for (const Nudge& n : nudges) {
        auto b = std::make_unique<CViewButtonComponent>(n.kind, n.label, s.fit, n.selector);
        Place(*b, y, 0.4 + k * w, yEnd, 0.4 + (k + 1) * w);
        s.page.push_back(std::move(b));
        ++k;
    }
    // Apply is built only with a footer, since it gets the footer and the fit mode.
    if (footer) {
        auto apply = std::make_unique<CViewButtonComponent>(CViewButtonComponent::kApply, "Apply", s.fit, s.footer,
                                                            s.zoneMode);
        Place(*apply, y, 0.4 + k * w, yEnd, 0.4 + (k + 1) * w);
        s.page.push_back(std::move(apply));
    }

    // The alignment plot shows all four zones and fills the page below the button row.
    auto plot = std::make_unique<CViewFormPlotComponent>(s.section, s.fit, 0);
    for (int z = 0; z < 4; ++z)
        plot->SetZoneOn(z, 1);
    plot->SetToleranceBand(v.fit.m_curveOffset[0], v.fit.m_curveOffset[1]);
    plot->SetMagnification(v.sideMagnification, 1.0);
    // Plot options, print scale, axes angle and the zone-form flag are all 0 here, unlike the
    // form-plot page, which takes them from the flavor and the dialog.
    plot->SetPlotOptions(0, 0);
    plot->SetPrintScale(0);
    plot->SetAxesAngle(0);
    Place(*plot, yEnd, 0, 1, 1);
    plot->SetWhiskers(0, {});
    plot->SetZoneFormFlag(0);
    // Its window is told from a form-plot page of the same section by its name.
    plot->SetNameMessage(kAlignmentMessage);
    s.page.push_back(std::move(plot));
    return Deliver(doc, s);
}

PageRequest RunExtraPageCommand(CSorviDoc& doc, bool alignment, QWidget* parent)
{
    const CAnalysisFile* analysis = doc.GetAnalysis();
    if (!analysis)
        return PageRequest::None;
    // The fit settings start from their defaults; the dialog fills them.
    FormPlotPageValues values;
    values.alignment = alignment;
    // A dialog that is cancelled or fails makes no page.
    if (!GetViewDialogs().EditFormPlotPage(*analysis, values, parent))
        return PageRequest::None;
    return alignment ? AddAlignmentPage(doc, values) : AddFormPlotPage(doc, values);
}
