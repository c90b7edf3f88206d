// The CMM report component: the fields of a result line (the status column as one
// table), the DIMENSION lines, the title block, single-section mode, and the sheets of a
// printed report: every sheet drawn alone lists every line once, as the page count says.
// A three-sheet report is rendered through Qt for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "TestComponents.h"
#include "datafiles/Keyword.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/PageRender.h"
#include "report/QtDrawContext.h"
#include "report/ViewCmmComponent.h"

namespace cmm_component_test {

namespace {

// Returns the index that FindKeyword sets and drops the group it also reports; the index stays -1
// if FindKeyword leaves it untouched.
int Code(const char* name)
{
    int index = -1, group = -1;
    FindKeyword(name, index, group);
    return index;
}

// A printer page of 1240 by 1754 pixels over 210 by 297 mm, which is 150 pixels per inch both ways
// (1240 / (210 / 25.4) = 150), as logPixelsX and logPixelsY say.
DeviceCaps PrinterCaps()
{
    DeviceCaps caps;
    caps.horzRes = 1240;
    caps.vertRes = 1754;
    caps.horzSize = 210;
    caps.vertSize = 297;
    caps.logPixelsX = 150;
    caps.logPixelsY = 150;
    return caps;
}

// The printed page rectangle of PrinterCaps (margin max(HORZRES, VERTRES) / 33).
constexpr DrawRect kPrintPage{53, 53, 1240 - 53, 1754 - 53};

// S sections by Q calculations, D DIMENSION lines and P TEXT pairs. Every cell is valid
// and in tolerance, its actual value unique (so each drawn line names its cell).
std::unique_ptr<CAnalysisFile> MakeCmmAnalysis(int sections, int calcs, int dimensions = 0, int pairs = 2)
{
    // Sections are named SEC1, SEC2 and so on, counting from one; later checks match these names
    // in the drawn section titles.
    std::vector<fixture::SectionSpec> rows;
    for (int s = 0; s < sections; ++s)
        rows.push_back({"SEC" + std::to_string(s + 1), {}});
    auto a = fixture::MakeAnalysis(rows, 0);
    a->m_calculated = 1;
    a->m_partName = "BLADE-7";
    a->m_date = 1709800000;
    a->m_calcCount = calcs;
    // Calculation codes cycle through these seven keywords, so past seven the codes repeat
    // (calculation 7 is CHORD again), and only the cell values keep the lines apart.
    static const char* const kNames[] = {"CHORD", "MAXTHK", "LERAD", "TERAD", "TWIST", "STACKX", "STACKY"};
    for (int j = 0; j < calcs; ++j)
        a->m_calcCodes.push_back(static_cast<uint8_t>(Code(kNames[j % 7])));
    a->m_cells.assign(static_cast<size_t>(sections), std::vector<CAnalysisCell>(static_cast<size_t>(calcs)));
    for (int s = 0; s < sections; ++s)
        for (int j = 0; j < calcs; ++j) {
            CAnalysisCell& c = a->m_cells[static_cast<size_t>(s)][static_cast<size_t>(j)];
            c.m_valid = 1;
            // The nominal grows by 0.5 per section and 0.001 per calculation, and the actual
            // differs from it by at most 0.004, inside the ±0.01 band. For example, section 0,
            // calculation 1 has nominal 1.001 and actual 1.001 + 0.004·sin(0.7) ≈ 1.00358.
            c.m_nominal = 1.0 + 0.5 * s + 0.001 * j;
            c.m_actual = c.m_nominal + 0.004 * std::sin(s + 0.7 * j);
            c.m_minusTol = -0.01;
            c.m_plusTol = 0.01;
        }
    for (int i = 0; i < dimensions; ++i) {
        CAnalysisCell dim;
        dim.m_label = "DIM" + std::to_string(i + 1);
        dim.m_nominal = 12.5 + i;
        // Each DIMENSION line deviates by 0.01 from its nominal, inside its ±0.1 band.
        dim.m_actual = 12.5 + i + 0.01;
        dim.m_minusTol = -0.1;
        dim.m_plusTol = 0.1;
        a->m_dimensionCells.push_back(dim);
    }
    a->m_dimensionCount = dimensions;
    for (int i = 0; i < pairs; ++i) {
        a->m_textKeys.push_back("KEY" + std::to_string(i + 1));
        a->m_textValues.push_back("VALUE-" + std::to_string(i + 1));
    }
    a->m_textCount = pairs;
    return a;
}

// The status field (the last ten characters) of a line.
std::string Status(const std::string& line)
{
    // Needs a line of at least ten characters; CellLine and DimensionLine end with the status
    // field.
    return line.substr(line.size() - 10);
}

std::vector<DrawCall> DrawSheet(CViewCmmComponent& cmm, int sheet, DeviceKind kind = DeviceKind::Printer,
                                DrawRect page = kPrintPage)
{
    // Only the text draw calls are returned. Draw gets 1 on a printer and 0 on screen, the two
    // layout indices that FullPage sets.
    CRecordingDrawContext dc(kind, kind == DeviceKind::Printer ? PrinterCaps() : ScreenCaps());
    cmm.Draw(kind == DeviceKind::Printer ? 1 : 0, sheet, dc, page);
    return dc.Of(DrawCall::Text);
}

int PageCount(CViewCmmComponent& cmm, DrawRect page = kPrintPage)
{
    // The page count is always taken with the printer caps, whatever device a test later draws on.
    CRecordingDrawContext dc(DeviceKind::Printer, PrinterCaps());
    return cmm.GetPageCount(dc, page);
}

bool Has(const std::vector<DrawCall>& texts, const std::string& part)
{
    for (const DrawCall& t : texts)
        if (t.text.find(part) != std::string::npos)
            return true;
    return false;
}

// Both layouts, 0 and 1, span 0 to 1 each way, so the component fills the whole rectangle on
// screen and on paper; mode 0 is not ready for auto output, as NameAndAutoOutput checks.
std::unique_ptr<CViewCmmComponent> FullPage(CAnalysisFile& a)
{
    auto cmm = std::make_unique<CViewCmmComponent>(&a, 0);
    cmm->SetLayout(0, 0.0, 0.0, 1.0, 1.0);
    cmm->SetLayout(1, 0.0, 0.0, 1.0, 1.0);
    return cmm;
}

TEST(CmmComponent, StatusColumn)
{
    struct Case {
        double deviation, minus, plus, widening, extra;
        const char* status;
        const char* why;
    };
    const Case cases[] = {
        {-0.05, -0.05, 0.05, 0.0, 0.0, " *--------", "at the lower tolerance: position 1"},
        {0.05, -0.05, 0.05, 0.0, 0.0, " --------*", "at the upper tolerance: k = 9 limited to 8"},
        {0.0, -0.05, 0.05, 0.0, 0.0, " ----*----", "k = trunc(4.5) = 4"},
        {0.07, -0.05, 0.05, 0.0, 0.0, "    0.0200", "amount above the upper tolerance"},
        {-0.08, -0.05, 0.05, 0.0, 0.0, "   -0.0300", "amount below the lower tolerance"},
        {-0.0525, -0.05, 0.05, 0.005, 0.0, " *--------", "below the band, inside the widening"},
        {0.0525, -0.05, 0.05, 0.005, 0.0, " --------*", "above the band, inside the widening"},
        {-0.0575, -0.05, 0.05, 0.005, 0.0, "   -0.0075", "beyond the widening: the amount past the band"},
        {0.0, 0.05, 0.05, 0.0, 0.0, " ?????????", "upper not above lower"},
        {0.0, 0.05, -0.05, 0.0, 0.0, " ?????????", "upper below lower"},
        {0.3, -0.05, 0.05, 0.0, 1e20, "          ", "nothing outside its zone"},
        {0.0, -0.05, 0.05, 0.0, 0.125, "    0.1250", "the calculation's own excess"},
    };
    auto a = MakeCmmAnalysis(1, 1);
    CViewCmmComponent cmm(a.get(), 0);
    for (const Case& c : cases) {
        // One cell is rewritten for each case. The nominal is zeroed so that the deviation equals
        // c.deviation, and m_expandTol widens the band.
        CAnalysisCell& cell = a->m_cells[0][0];
        cell.m_nominal = 0.0;
        cell.m_actual = c.deviation;
        cell.m_minusTol = c.minus;
        cell.m_plusTol = c.plus;
        cell.m_extra = c.extra;
        a->m_expandTol = c.widening;
        // A line is the label field of the given width followed by six ten-character fields
        // (actual, nominal, deviation, plus, minus, status), so width 20 gives 20 + 60 = 80
        // characters.
        const std::string line = cmm.CellLine(0, 0, 20, "LABEL");
        EXPECT_EQ(line.size(), 80u) << c.why;
        EXPECT_EQ(Status(line), c.status) << c.why;
    }
}

TEST(CmmComponent, InvalidCellShowsNominalAndTolerancesOnly)
{
    auto a = MakeCmmAnalysis(1, 2);
    CAnalysisCell& cell = a->m_cells[0][0];
    cell.m_valid = 0;
    cell.m_nominal = 1.5;
    cell.m_actual = 7.0;
    cell.m_minusTol = -0.02;
    cell.m_plusTol = 0.03;
    CViewCmmComponent cmm(a.get(), 0);
    const std::string blank(10, ' ');
    // With m_valid 0 only the nominal and the two tolerances print; actual, deviation and status
    // stay blank although m_actual is set.
    EXPECT_EQ(cmm.CellLine(0, 0, 20, "CHORD"),
              "CHORD" + std::string(15, ' ') + blank + "    1.5000" + blank + "    0.0300" + "   -0.0200" + blank);
    // Unset nominal and tolerances print blank too.
    cell.m_nominal = cell.m_minusTol = -1e20;
    // -1e20 counts as unset, so the nominal and the minus tolerance print blank and only the plus
    // tolerance is left.
    EXPECT_EQ(cmm.CellLine(0, 0, 15, "S1"), "S1" + std::string(13, ' ') + blank + blank + blank + "    0.0300" + blank + blank);
    // An angle with DMS on: numbers in degrees, minutes and seconds, the bar stays.
    a->m_flavor->m_options[CFlavorFile::OPT_DMS] = 1;
    CAnalysisCell& angle = a->m_cells[0][1];
    // With m_valid 2 and the DMS option, each number prints as signed degrees:minutes:seconds. The
    // bar is unchanged: a deviation of 0.5 in a band of -1 to 1 puts the star seventh of nine.
    angle.m_valid = 2;
    angle.m_nominal = 30.0;
    angle.m_actual = 30.5;
    angle.m_minusTol = -1.0;
    angle.m_plusTol = 1.0;
    EXPECT_EQ(cmm.CellLine(0, 1, 20, "ANGLE"),
              "ANGLE                +30:30:00 +30:00:00  +0:30:00  +1:00:00  -1:00:00 ------*--");
}

TEST(CmmComponent, DimensionLinesUseTheWidenedBandAndNeverAsk)
{
    auto a = MakeCmmAnalysis(1, 1, 3);
    // The widening applies to DIMENSION lines too. Cell 1 deviates by 0.14, past +0.1 but within
    // 0.1 + 0.05, so it shows at the upper end rather than as an amount.
    a->m_expandTol = 0.05;
    a->m_dimensionCells[0].m_label = "A label longer than twenty characters";
    a->m_dimensionCells[1].m_actual = 12.5 + 1 + 0.14; // inside the widening
    a->m_dimensionCells[2].m_minusTol = a->m_dimensionCells[2].m_plusTol = 0.0; // empty band, deviation 0.01 inside the widening
    a->m_dimensionCells[2].m_actual = 14.5;
    CViewCmmComponent cmm(a.get(), 0);
    // Labels are cut to the field width: at width 15 the label keeps 15 characters and the next
    // field begins with a blank.
    EXPECT_EQ(cmm.DimensionLine(0, 20).substr(0, 20), "A label longer than ");
    EXPECT_EQ(cmm.DimensionLine(0, 15).substr(0, 16), "A label longer  ");
    EXPECT_EQ(Status(cmm.DimensionLine(0, 20)), " ----*----");
    EXPECT_EQ(Status(cmm.DimensionLine(1, 20)), " --------*");
    EXPECT_EQ(Status(cmm.DimensionLine(2, 20)), " *--------");
}

TEST(CmmComponent, TitleBlockWithoutTextPairsTakesOnlyTheHalfLine)
{
    auto a = MakeCmmAnalysis(2, 3, 0, 0);
    auto cmm = FullPage(*a);
    const std::vector<DrawCall> texts = DrawSheet(*cmm, 1);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].text.rfind(FormatMessage(10112) + " = BLADE-7    ", 0), 0u);
    // Y is the height of one drawn text line. The second line starts a line and a half below the
    // top (the title line plus half a line of gap); with Y = 20 that is 53 + 20 + 10 = 83.
    const int Y = texts[0].extent.cy;
    // Message 10067, right-aligned in nine columns, begins the column header.
    EXPECT_EQ(texts[1].text.rfind(FormatText("%9s", FormatMessage(10067).c_str()), 0), 0u);
    EXPECT_EQ(texts[1].from.y, kPrintPage.top + Y + Y / 2);
}

TEST(CmmComponent, SingleSectionShowsHeaderAndOneBlockOnOneSheet)
{
    auto a = MakeCmmAnalysis(40, 5, 2);
    auto cmm = FullPage(*a);
    // Section index 3 is the fourth section, drawn as SEC4.
    cmm->SetSingleSection(3);
    EXPECT_EQ(PageCount(*cmm), 1);
    for (DeviceKind kind : {DeviceKind::Printer, DeviceKind::Screen}) {
        const std::vector<DrawCall> texts = DrawSheet(*cmm, 1, kind);
        // The sheet holds a header, the section title and its five calculation lines; neither the
        // title block nor the two DIMENSION lines appear, on either device.
        ASSERT_EQ(texts.size(), 1u + 1u + 5u);
        EXPECT_FALSE(Has(texts, FormatMessage(10112) + " = "));
        EXPECT_FALSE(Has(texts, "DIM1"));
        EXPECT_EQ(texts[1].text, FormatMessage(10159) + " SEC4");
    }
    // Its height is the header and the one block.
    CRecordingDrawContext dc(DeviceKind::Printer, PrinterCaps());
    // GetHeight answers as a fraction of the rectangle's height: here eight font lines divided by
    // the height of the page rectangle.
    const double h = cmm->GetHeight(1, 0.0, dc, kPrintPage);
    const int Y = fixture::FontCell(dc).cy;
    EXPECT_DOUBLE_EQ(h, static_cast<double>(Y) * 8 / kPrintPage.Height());
}

TEST(CmmComponent, DimensionLinesAloneOnTheLastSheet)
{
    // Grow the report until its last section block fills the last sheet.
    for (int calcs = 5; calcs < 40; ++calcs) {
        // Sections stay at 12 while calculations grow from 5 to 39. The first report whose
        // pagination gives the four DIMENSION lines a sheet of their own is checked, and the test
        // returns.
        const int sections = 12;
        auto a = MakeCmmAnalysis(sections, calcs, 4);
        auto cmm = FullPage(*a);
        const int sheets = PageCount(*cmm);
        // Asked after PageCount has laid out the sheets; sizes where the dimensions share a sheet
        // are skipped.
        if (!cmm->IsDimensionsOnOwnPage())
            continue;
        const std::vector<DrawCall> last = DrawSheet(*cmm, sheets);
        ASSERT_EQ(last.size(), 3u + 2u + 4u) << "page line, title line, two TEXT pairs, column header, four DIMENSION lines";
        // Later sheets begin with the file name and "Page n of n".
        EXPECT_EQ(last[0].text, "PART.ANA" + FormatText("   Page %d of %d", sheets, sheets));
        EXPECT_FALSE(Has(last, FormatMessage(10159) + " SEC"));
        EXPECT_EQ(last.back().text.rfind("DIM4", 0), 0u);
        // The sheet before it ends with the last section.
        const std::vector<DrawCall> before = DrawSheet(*cmm, sheets - 1);
        EXPECT_TRUE(Has(before, FormatMessage(10159) + " SEC" + std::to_string(sections)));
        EXPECT_FALSE(Has(before, "DIM1"));
        return;
    }
    FAIL() << "no report put its DIMENSION lines on a sheet of their own";
}

// The strong test: the sheets drawn one by one, last first, list every line exactly
// once, stay inside the rectangle, and number as many sheets as the page count said.
TEST(CmmComponent, EverySheetDrawnAloneListsEveryLineOnce)
{
    // byCalc sets the flavor's m_calcCmm. The expected lines follow it: label width 15 with the
    // section name as label, instead of width 20 with GetCalcLabel's text.
    struct Size {
        int sections, calcs, dimensions;
        bool byCalc;
    };
    const Size sizes[] = {{1, 3, 0, false}, {6, 7, 2, false},  {14, 20, 5, false}, {2, 130, 3, false},
                          {30, 4, 0, true}, {9, 25, 6, true}, {160, 2, 1, true}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.sections << " x " << size.calcs << (size.byCalc ? " by calc" : ""));
        auto a = MakeCmmAnalysis(size.sections, size.calcs, size.dimensions, 5);
        a->m_flavor->m_calcCmm = size.byCalc ? 1 : 0;
        auto cmm = FullPage(*a);
        CTestPageView view;
        cmm->SetOwnerView(&view);
        const int sheets = PageCount(*cmm);

        // Each expected line maps to how often it was drawn. Unique actual values give each cell a
        // distinct key, so a line drawn twice or never ends with a count other than one.
        std::map<std::string, int> expected;
        const int width = size.byCalc ? 15 : 20;
        for (int s = 0; s < size.sections; ++s)
            for (int j = 0; j < size.calcs; ++j) {
                std::string label = "SEC" + std::to_string(s + 1);
                if (!size.byCalc)
                    a->GetCalcLabel(s, j, 20, label);
                expected[cmm->CellLine(s, j, width, label)] = 0;
            }
        for (int i = 0; i < size.dimensions; ++i)
            expected[cmm->DimensionLine(i, width)] = 0;

        // Sheets are drawn last first, each with a fresh context, so no sheet may rely on an
        // earlier one having been drawn.
        for (int sheet = sheets; sheet >= 1; --sheet) {
            const std::vector<DrawCall> texts = DrawSheet(*cmm, sheet);
            ASSERT_FALSE(texts.empty()) << "sheet " << sheet;
            // Sheet 1 is not checked for a page line; every later sheet must carry "Page sheet of
            // sheets".
            if (sheet > 1) {
                EXPECT_EQ(texts[0].text, "PART.ANA" + FormatText("   Page %d of %d", sheet, sheets));
            }
            for (const DrawCall& t : texts) {
                // The bottom of each text (its top plus its extent height) must stay inside the
                // printed rectangle.
                EXPECT_LE(t.from.y + t.extent.cy, kPrintPage.bottom) << t.text;
                if (auto it = expected.find(t.text); it != expected.end())
                    ++it->second;
            }
        }
        // A sheet past the count draws nothing.
        EXPECT_TRUE(DrawSheet(*cmm, sheets + 1).empty());
        for (const auto& [line, count] : expected)
            EXPECT_EQ(count, 1) << line;
        // 130 calculations in one section make a block taller than a sheet, and it must carry over
        // to the next sheet.
        if (size.calcs == 130) {
            EXPECT_GE(sheets, 2) << "a block taller than a sheet continues";
        }
    }
}

TEST(CmmComponent, ScreenDrawsEverythingInOnePieceAndAsksTenLinesMore)
{
    auto a = MakeCmmAnalysis(20, 12, 3);
    auto cmm = FullPage(*a);
    const std::vector<DrawCall> texts = DrawSheet(*cmm, 1, DeviceKind::Screen, {0, 0, 800, 600});
    // Title, two pairs' lines (one row of pairs), header, 20 titles, 240 lines, 3 dimensions.
    EXPECT_EQ(texts.size(), 1u + 2u + 1u + 20u + 240u + 3u);
    CRecordingDrawContext screen(DeviceKind::Screen, ScreenCaps());
    CRecordingDrawContext printer(DeviceKind::Printer, PrinterCaps());
    // A 60000-pixel-tall rectangle makes the height a small fraction. Each of the 20 sections
    // counts 14 lines (its 12 calculations and two more), added to the pair row, the 6 + 4 fixed
    // lines and the ten extra lines the test name names, all divided by 60000.
    const double onScreen = cmm->GetHeight(0, 0.0, screen, {0, 0, 800, 60000});
    const int Y = fixture::FontCell(screen).cy;
    const int r = 1; // two pairs side by side
    EXPECT_DOUBLE_EQ(onScreen, static_cast<double>(Y) * (r + 14 * 20 + 6 + 4 + 10) / 60000);
    // With 0.5 as the second argument, the printer height is 0.98 − 0.5.
    EXPECT_DOUBLE_EQ(cmm->GetHeight(1, 0.5, printer, kPrintPage), 0.48) << "paper stops at 98 %";
}

TEST(CmmComponent, NameAndAutoOutput)
{
    auto a = MakeCmmAnalysis(1, 1);
    // Of modes 0 to 3, only mode 1 reports auto output as ready.
    for (int mode : {0, 1, 2, 3}) {
        CViewCmmComponent cmm(a.get(), mode);
        EXPECT_EQ(cmm.IsAutoOutputReady(), mode == 1) << mode;
    }
    CViewCmmComponent cmm(a.get(), 0);
    std::string name;
    cmm.GetName(name);
    EXPECT_EQ(name, "CMM Report");
    // An analysis that is not yet calculated draws no text at all.
    a->m_calculated = 0;
    EXPECT_TRUE(DrawSheet(cmm, 1).empty());
}

TEST(CmmComponent, AThreeSheetReportRenderedForALook)
{
    auto a = MakeCmmAnalysis(16, 11, 3, 5);
    // Four cells are set apart so that each kind of status shows. [2][3] ends about 0.0167 from
    // nominal, out of tolerance by an amount; [5][0] has its own excess; [7][4] is invalid; [9][6]
    // has an empty band, shown as question marks.
    a->m_cells[2][3].m_actual += 0.02;
    a->m_cells[5][0].m_extra = 0.0123;
    a->m_cells[7][4].m_valid = 0;
    a->m_cells[9][6].m_minusTol = a->m_cells[9][6].m_plusTol = 0.0;
    std::vector<std::unique_ptr<CViewComponent>> page;
    page.push_back(FullPage(*a));
    // FullPage returns a CViewCmmComponent, so the cast recovers the type just pushed; the vector
    // is the page that RenderPage draws.
    CViewCmmComponent* cmm = static_cast<CViewCmmComponent*>(page.back().get());

    // Same size and margin as PrinterCaps and kPrintPage: 1754 / 33 = 53.
    const int width = 1240, height = 1754;
    const int margin = height / 33;
    const DrawRect pageRect{margin, margin, width - margin, height - margin};
    int sheets = 0;
    {
        // 5906 dots per metre is 150 per inch, the resolution PrinterCaps gives. This image only
        // measures pages for GetPageCount, and its painter ends with the scope.
        QImage probe(width, height, QImage::Format_RGB32);
        probe.setDotsPerMeterX(5906);
        probe.setDotsPerMeterY(5906);
        QPainter painter(&probe);
        CQtDrawContext dc(painter, DeviceKind::Printer);
        sheets = cmm->GetPageCount(dc, pageRect);
    }
    EXPECT_EQ(sheets, 3);
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        QImage image(width, height, QImage::Format_RGB32);
        image.setDotsPerMeterX(5906);
        image.setDotsPerMeterY(5906);
        // A new QImage holds uninitialized pixels, so it is filled white before drawing.
        image.fill(Qt::white);
        {
            // The painter ends with this scope, before the image is saved.
            QPainter painter(&image);
            CQtDrawContext dc(painter, DeviceKind::Printer);
            RenderPage(dc, page, 1, pageRect, sheet, {0, 0});
        }
        const std::string name = "cmm-report-sheet" + std::to_string(sheet) + ".png";
        EXPECT_TRUE(image.save(QString::fromStdString((folder / name).string()), "PNG"));
    }
}

} // namespace

}  // namespace cmm_component_test
