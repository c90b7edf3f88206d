// The deviation matrix: statistics, orientation, the tolerance rule of a cell, what the
// cells and titles show under the REPORT choices, the tolerance lines, angle texts, the
// pointer read-out, and a page drawn through Qt for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "PdfTools.h"
#include "PrintedPage.h"
#include "analysis/AnalysisCell.h"
#include "datafiles/Keyword.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/CellTolerance.h"
#include "report/PageOutput.h"
#include "report/PageRender.h"
#include "report/QtDrawContext.h"
#include "report/ViewHeaderComponent.h"
#include "report/ViewMatrixComponent.h"

namespace matrix_component_test {

namespace {

constexpr DrawColor kRed = MakeDrawColor(255, 0, 0);
constexpr DrawColor kBlue = MakeDrawColor(0, 0, 255);
constexpr DrawColor kBlack = MakeDrawColor(0, 0, 0);

int Code(const char* name)
{
    int index = -1, group = -1;
    FindKeyword(name, index, group);
    return index;
}

// S sections by Q calculations; every cell valid with nominal 1, actual 1.002 and the
// band -0.01 .. 0.01 (all in tolerance), four decimals.
std::unique_ptr<CAnalysisFile> MakeMatrixAnalysis(int sections, int calcs)
{
    std::vector<fixture::SectionSpec> rows;
    for (int s = 0; s < sections; ++s)
        rows.push_back({"SEC" + std::to_string(s + 1), {}});
    auto a = fixture::MakeAnalysis(rows, 0);
    a->m_calculated = 1;
    a->m_calcCount = calcs;
    static const char* const kNames[] = {"CHORD", "MAXTHK", "LERAD", "TERAD", "TWIST", "STACKX", "STACKY"};
    for (int j = 0; j < calcs; ++j) {
        a->m_calcCodes.push_back(static_cast<uint8_t>(Code(kNames[j % 7])));
        a->m_columnTitles.push_back(std::string(kNames[j % 7]) + "\nC" + std::to_string(j + 1));
    }
    CAnalysisCell cell;
    cell.m_valid = 1;
    cell.m_nominal = 1.0;
    cell.m_actual = 1.002;
    cell.m_minusTol = -0.01;
    cell.m_plusTol = 0.01;
    a->m_cells.assign(static_cast<size_t>(sections), std::vector<CAnalysisCell>(static_cast<size_t>(calcs), cell));
    return a;
}

CAnalysisCell& Cell(CAnalysisFile& a, int s, int j)
{
    return a.m_cells[static_cast<size_t>(s)][static_cast<size_t>(j)];
}

void SetOption(CAnalysisFile& a, int option, int value)
{
    a.m_flavor->m_options[static_cast<size_t>(option)] = value;
}

// Draws the matrix filling a page on the given device; returns the recorded texts.
std::vector<DrawCall> DrawMatrix(CViewMatrixComponent& matrix, DeviceKind kind = DeviceKind::Screen,
                                 DrawRect page = {0, 0, 1000, 1300})
{
    CRecordingDrawContext dc(kind);
    const int index = kind == DeviceKind::Screen ? 0 : 1;
    matrix.SetLayout(index, 0.0, 0.0, 1.0, 1.0);
    matrix.Draw(index, 1, dc, page);
    return dc.Of(DrawCall::Text);
}

std::vector<std::string> Texts(const std::vector<DrawCall>& calls)
{
    std::vector<std::string> out;
    for (const DrawCall& c : calls)
        out.push_back(c.text);
    return out;
}

const DrawCall* Find(const std::vector<DrawCall>& calls, const std::string& text)
{
    for (const DrawCall& c : calls)
        if (c.text == text)
            return &c;
    return nullptr;
}

int Count(const std::vector<DrawCall>& calls, const std::string& text)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const DrawCall& c) { return c.text == text; }));
}


// Texts that overprint one another, cross a grid line or leave the frame, of a matrix
// drawn alone (left, top alignment): "what: text".
std::vector<std::string> TextsNotWhole(const std::vector<DrawCall>& calls)
{
    std::vector<std::string> faults;
    std::vector<DrawCall> texts, lines;
    const DrawRect* frame = nullptr;
    for (const DrawCall& c : calls) {
        if (c.kind == DrawCall::Text && !c.text.empty())
            texts.push_back(c);
        else if (c.kind == DrawCall::Line)
            lines.push_back(c);
        else if (c.kind == DrawCall::Rectangle && !frame)
            frame = &c.rect;
    }
    auto box = [](const DrawCall& t) {
        return DrawRect{t.from.x, t.from.y, t.from.x + t.extent.cx, t.from.y + t.extent.cy};
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        const DrawRect b = box(texts[i]);
        if (frame && (b.left < frame->left || b.right > frame->right || b.top < frame->top || b.bottom > frame->bottom))
            faults.push_back("off the frame: " + texts[i].text + " at " + std::to_string(b.left) + "," +
                             std::to_string(b.top) + ".." + std::to_string(b.right) + "," + std::to_string(b.bottom));
        for (size_t k = i + 1; k < texts.size(); ++k) {
            const DrawRect o = box(texts[k]);
            if (b.left < o.right && o.left < b.right && b.top < o.bottom && o.top < b.bottom)
                faults.push_back("overprints: " + texts[i].text + " / " + texts[k].text);
        }
        for (const DrawCall& l : lines) {
            const int x0 = std::min(l.from.x, l.to.x), x1 = std::max(l.from.x, l.to.x);
            const int y0 = std::min(l.from.y, l.to.y), y1 = std::max(l.from.y, l.to.y);
            if (x0 < b.right && b.left < x1 + 1 && y0 < b.bottom && b.top < y1 + 1 &&
                ((x0 == x1 && x0 > b.left && x0 < b.right) || (y0 == y1 && y0 > b.top && y0 < b.bottom))) {
                faults.push_back("crosses a line: " + texts[i].text);
                break;
            }
        }
    }
    return faults;
}

// A 300-dpi Letter printer, landscape.
DeviceCaps LetterPrinter() { return PrinterSheetCaps(3300, 2550, 300); }

// The matrix of the analysis under a page header, printed into SORVI_TEST_OUTPUT/pdf
// (kept for a look) and laid out again on a Letter printer, where each of its sheets is
// drawn alone and looked at for texts that are not whole. Returns the PDF's sheets.
struct PrintedMatrix {
    int sheets = 0;
    int matrixSheets = 0;
    std::vector<std::string> notWhole; // "sheet: what: text"
};

PrintedMatrix PrintMatrixUnderHeader(CAnalysisFile& a, const std::string& pdf)
{
    PrintedMatrix result;
    PageComponents page;
    page.push_back(MakePrintedHeader("Deviation matrix"));
    auto matrix = std::make_unique<CViewMatrixComponent>(&a, 0);
    matrix->SetLayout(1, 0.0, 0.0, 0.0, 1.0);
    CViewMatrixComponent* m = matrix.get();
    page.push_back(std::move(matrix));

    std::string reason;
    result.sheets = PrintPageToPdf(page, pdf, reason);
    EXPECT_GE(result.sheets, 1) << reason;

    CRecordingDrawContext layout(DeviceKind::Printer, LetterPrinter());
    const DrawRect rect = PrintPageRect(layout);
    const int sheets = CountPrintPages(layout, page);
    result.matrixSheets = m->GetLastSheet(1) - m->GetSheet(1) + 1;
    EXPECT_EQ(sheets, result.sheets) << "the PDF and the printer lay the page out alike";
    for (int own = 1; own <= result.matrixSheets; ++own) {
        CRecordingDrawContext dc(DeviceKind::Printer, LetterPrinter());
        m->Draw(1, own, dc, rect);
        for (const std::string& fault : TextsNotWhole(dc.calls))
            result.notWhole.push_back(std::to_string(own) + ": " + fault);
    }
    return result;
}

// The size in points a word of the PDF is printed at: its height, or the size its width
// gives when its characters stand narrower than the report font's own (Liberation Mono
// advances 0.6 of its size): a word narrowed into its cell counts by its narrowed width.
double PrintedPoints(const PdfWord& w)
{
    const double byWidth = w.text.empty() ? w.y1 - w.y0 : (w.x1 - w.x0) / (0.6 * static_cast<double>(w.text.size()));
    return std::min(w.y1 - w.y0, byWidth);
}

} // namespace

TEST(MatrixTolerance, OneRuleJudgesEveryCell)
{
    struct Case {
        double nominal, actual, lower, upper, excess, widening;
        bool zeroDeviation;
        bool fails;
        const char* why;
    };
    const Case cases[] = {
        {1.0, 1.005, -0.01, 0.01, 0.0, 0.0, false, false, "inside the band"},
        {1.0, 1.02, -0.01, 0.01, 0.0, 0.0, false, true, "above the band"},
        {1.0, 0.98, -0.01, 0.01, 0.0, 0.0, false, true, "below the band"},
        {1.0, 1.01005, -0.01, 0.01, 0.0, 0.00005, false, false, "exactly on the widened edge"},
        {1.0, 1.0101, -0.01, 0.01, 0.0, 0.00005, false, true, "beyond the widened edge"},
        {1.0, 5.0, 0.01, 0.01, 0.0, 0.0, false, false, "upper equal to lower: no band"},
        {1.0, 5.0, 0.02, 0.01, 0.0, 0.0, false, false, "upper below lower: no band"},
        {1.0, 5.0, -0.01, 0.01, 1e20, 0.0, false, false, "nothing outside its zone"},
        {1.0, 1.0, -0.01, 0.01, 0.3, 0.0, false, true, "excess value marks it"},
        {1.0, 1.0, -0.01, 0.01, -0.3, 0.0, true, true, "excess value marks it with nominals shown"},
        {1.0, 1.5, -0.01, 0.01, 0.0, 0.0, true, false, "nominals shown: deviation counts as 0"},
    };
    for (const Case& c : cases) {
        CAnalysisCell cell;
        cell.m_nominal = c.nominal;
        cell.m_actual = c.actual;
        cell.m_minusTol = c.lower;
        cell.m_plusTol = c.upper;
        cell.m_extra = c.excess;
        EXPECT_EQ(IsCellOutOfTolerance(cell, c.widening, c.zeroDeviation), c.fails) << c.why;
    }
}

TEST(MatrixComponent, HeadingsBreakAtTheirBlanksToFitTheirCell)
{
    struct Case {
        const char* title;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Stack\nX", {"Stack", "X"}},
        {"Chord Angle", {"Chord", "Angle"}},
        {"Adj Chord Angle", {"Adj Chord", "Angle"}},
        {"Percent Out of Tol", {"Percent", "Out of", "Tol"}},
        {"Rel Centroid\nX", {"Rel", "Centroid", "X"}},
        {"Min Stock\nLE", {"Min Stock", "LE"}},
        {"Thicknesses at LE", {"Thicknesses", "at LE"}}, // a word wider than the cell keeps its line
        {"  Twist  ", {"  Twist  "}},
        {"\nX", {"X"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatrixTitleLines(c.title, 9), c.lines) << c.title;
}

TEST(MatrixComponent, OrientationByColumnsOrBySize)
{
    struct Case {
        int sections, calcs;
        unsigned summary;
        int columns;
        bool across;
        const char* why;
    };
    const Case cases[] = {
        {3, 20, 0, 0, true, "55 < 217: sections across"},
        {30, 4, 0, 0, false, "325 is not below 57: calculations across"},
        {5, 6, 0, 0, true, "75 < 77"},
        {6, 6, 0, 0, false, "85 is not below 77"},
        {3, 5, 31, 0, false, "statistic lines count: 105 is not below 67"},
        {2, 5, 0, 0, true, "45 < 67"},
        {30, 4, 0, 1, true, "COLUMNS SECTIONS"},
        {3, 20, 0, 2, false, "COLUMNS CALCS"},
    };
    for (const Case& c : cases) {
        auto a = MakeMatrixAnalysis(c.sections, c.calcs);
        a->m_flavor->m_summary = c.summary;
        SetOption(*a, CFlavorFile::OPT_COLUMNS, c.columns);
        CViewMatrixComponent matrix(a.get(), 0);
        EXPECT_EQ(matrix.IsSectionsAcross(), c.across) << c.why;
    }
}

TEST(MatrixComponent, StatisticsAndTheirLines)
{
    auto a = MakeMatrixAnalysis(3, 4);
    a->m_flavor->m_summary = 31;
    // Column 0: deviations 0.002, -0.004, 0.007. Column 1: no valid cell. Column 2: one.
    Cell(*a, 1, 0).m_actual = 0.996;
    Cell(*a, 2, 0).m_actual = 1.007;
    for (int s = 0; s < 3; ++s)
        Cell(*a, s, 1).m_valid = 0;
    Cell(*a, 0, 2).m_valid = 0;
    Cell(*a, 2, 2).m_valid = -2;
    Cell(*a, 1, 2).m_actual = 1.003;
    SetOption(*a, CFlavorFile::OPT_COLUMNS, 2);
    CViewMatrixComponent matrix(a.get(), 0);

    ASSERT_EQ(matrix.GetStatisticCount(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(matrix.GetStatisticKind(k), 1 << k);
    EXPECT_NEAR(matrix.GetStatistic(0, 0), -0.004, 1e-12);
    EXPECT_NEAR(matrix.GetStatistic(0, 1), 0.007, 1e-12);
    EXPECT_NEAR(matrix.GetStatistic(0, 2), 0.005 / 3, 1e-12);
    EXPECT_NEAR(matrix.GetStatistic(0, 3), 0.005, 1e-12);
    EXPECT_NEAR(matrix.GetStatistic(0, 4), 0.011, 1e-12);
    EXPECT_EQ(matrix.GetStatistic(1, 0), 1e20);
    EXPECT_EQ(matrix.GetStatistic(1, 1), -1e20);
    EXPECT_EQ(matrix.GetStatistic(1, 2), 0.0);
    EXPECT_EQ(matrix.GetStatistic(1, 3), 0.0);
    EXPECT_EQ(matrix.GetStatistic(1, 4), 0.0);
    EXPECT_NEAR(matrix.GetStatistic(2, 0), 0.003, 1e-12);
    EXPECT_EQ(matrix.GetStatistic(2, 4), 0.0) << "one valid cell has no range";

    const auto texts = DrawMatrix(matrix);
    // The five titles in kind order, one line below the other.
    int previousY = -1;
    for (int id = 10272; id <= 10276; ++id) {
        const DrawCall* t = Find(texts, FormatMessage(id));
        ASSERT_NE(t, nullptr) << id;
        EXPECT_GT(t->from.y, previousY);
        previousY = t->from.y;
    }
    // Column 1 (no valid cell): min and max blank; mean, sum and range 0.
    const DrawCall* title1 = Find(texts, "MAXTHK");
    ASSERT_NE(title1, nullptr);
    std::vector<std::string> column1;
    for (const DrawCall& c : texts)
        if (c.from.x == title1->from.x && c.from.y > title1->from.y + 1 && c.text != "C2")
            column1.push_back(c.text);
    EXPECT_EQ(column1, (std::vector<std::string>{"   0.0000", "   0.0000", "   0.0000"}));
}

TEST(MatrixComponent, PlainTableStartsWithSectionZero)
{
    auto a = MakeMatrixAnalysis(4, 3);
    a->m_tipSection = 3;
    a->m_rootSection = 0;
    SetOption(*a, CFlavorFile::OPT_COLUMNS, 2);
    CViewMatrixComponent matrix(a.get(), 0);
    const auto texts = DrawMatrix(matrix);
    for (int id : {1107, 1108, 10272, 10273, 10274, 10275, 10276})
        EXPECT_EQ(Find(texts, FormatMessage(id)), nullptr) << id;
    // The first entry below the titles is section 0, with the ROOT mark; TIP on the last.
    const DrawCall* first = Find(texts, "SEC1" + FormatMessage(10249));
    const DrawCall* last = Find(texts, "SEC4" + FormatMessage(10248));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    for (const DrawCall& c : texts) {
        if (c.text.rfind("SEC", 0) == 0) {
            EXPECT_GE(c.from.y, first->from.y);
        }
    }
    EXPECT_EQ(Count(texts, "   0.0020"), 12) << "every cell: blank marker, deviation";
    EXPECT_TRUE(matrix.IsAllInTolerance());
}

TEST(MatrixComponent, CellMarkersAndColours)
{
    auto a = MakeMatrixAnalysis(2, 4);
    SetOption(*a, CFlavorFile::OPT_COLUMNS, 2);
    Cell(*a, 0, 1).m_actual = 1.05;                       // out by deviation
    Cell(*a, 0, 2).m_minusTol = Cell(*a, 0, 2).m_plusTol = 0.0; // no band
    Cell(*a, 1, 3).m_extra = 1e20;                         // in by its calculation
    Cell(*a, 1, 3).m_actual = 9.0;
    Cell(*a, 1, 0).m_extra = 0.25;                         // out by excess
    CViewMatrixComponent matrix(a.get(), 2);
    auto texts = DrawMatrix(matrix);
    const DrawCall* out = Find(texts, "*  0.0500");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->state.textColor, kRed);
    const DrawCall* noBand = Find(texts, "?  0.0020");
    ASSERT_NE(noBand, nullptr);
    EXPECT_EQ(noBand->state.textColor, kBlack);
    const DrawCall* inZone = Find(texts, "   8.0000");
    ASSERT_NE(inZone, nullptr);
    EXPECT_EQ(inZone->state.textColor, kBlue);
    const DrawCall* byExcess = Find(texts, "*  0.0020");
    ASSERT_NE(byExcess, nullptr);
    EXPECT_EQ(byExcess->state.textColor, kRed);
    const DrawCall* title = Find(texts, "SEC1*");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->state.textColor, kRed);
    EXPECT_FALSE(matrix.IsAllInTolerance());
    EXPECT_TRUE(matrix.IsAutoOutputReady());

    // The band-less cell alone never fails.
    Cell(*a, 0, 1).m_actual = 1.002;
    Cell(*a, 1, 0).m_extra = 0.0;
    texts = DrawMatrix(matrix);
    EXPECT_TRUE(matrix.IsAllInTolerance());
    EXPECT_FALSE(matrix.IsAutoOutputReady());
    EXPECT_NE(Find(texts, "SEC1"), nullptr);
}

TEST(MatrixComponent, AutoOutputIsKnownWithoutADrawing)
{
    auto a = MakeMatrixAnalysis(2, 4);
    CViewMatrixComponent matrix(a.get(), 2);
    Cell(*a, 1, 2).m_actual = 1.05;  // out by deviation
    EXPECT_TRUE(matrix.UpdateAutoOutputUndrawn());
    EXPECT_FALSE(matrix.IsAllInTolerance());
    EXPECT_TRUE(matrix.IsAutoOutputReady());
    Cell(*a, 1, 2).m_actual = 1.002;
    EXPECT_TRUE(matrix.UpdateAutoOutputUndrawn());
    EXPECT_TRUE(matrix.IsAllInTolerance());
    EXPECT_FALSE(matrix.IsAutoOutputReady());
    // A drawing finds the same.
    DrawMatrix(matrix);
    EXPECT_TRUE(matrix.IsAllInTolerance());
    EXPECT_FALSE(matrix.IsAutoOutputReady());
}

TEST(MatrixComponent, ReportOutAllInToleranceShowsOnlyTheMessage)
{
    for (int report : {3, 4}) {
        auto a = MakeMatrixAnalysis(3, 5);
        SetOption(*a, CFlavorFile::OPT_REPORT, report);
        CViewMatrixComponent matrix(a.get(), 2);
        CRecordingDrawContext dc;
        const DrawRect page{0, 0, 1000, 1300};
        matrix.SetLayout(0, 0.0, 0.0, 1.0, 1.0);
        matrix.Draw(0, 1, dc, page);
        const auto texts = dc.Of(DrawCall::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, FormatMessage(10099));
        EXPECT_EQ(texts[0].state.textAlign & TA_CENTER, TA_CENTER);
        EXPECT_EQ(texts[0].from.x, 500);
        EXPECT_FALSE(matrix.IsAutoOutputReady());
        // Five lines high once all is known in tolerance (ten with the table across).
        const double height = matrix.GetHeight(0, 0.0, dc, page);

        // One failing cell: only it is drawn, with its deviation or its amount beyond.
        Cell(*a, 1, 2).m_actual = 1.03;
        const auto shown = Texts(DrawMatrix(matrix));
        EXPECT_EQ(std::count(shown.begin(), shown.end(), report == 3 ? "*  0.0300" : "*  0.0200"), 1);
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& t) { return t[0] == '*' || t[0] == ' '; }), 1);
        EXPECT_TRUE(matrix.IsAutoOutputReady());
        EXPECT_NEAR(height / matrix.GetHeight(0, 0.0, dc, page), 5.0 / 10.0, 1e-12);
    }
}

TEST(MatrixComponent, ReportNomShowsNominalsButKeepsTitleMarks)
{
    auto a = MakeMatrixAnalysis(2, 3);
    SetOption(*a, CFlavorFile::OPT_REPORT, 1);
    SetOption(*a, CFlavorFile::OPT_COLUMNS, 2);
    Cell(*a, 0, 0).m_extra = 0.5;   // marked by its excess value
    Cell(*a, 1, 1).m_actual = 1.5;  // out by deviation: not counted when nominals are shown
    CViewMatrixComponent matrix(a.get(), 0);
    const auto texts = DrawMatrix(matrix);
    EXPECT_EQ(Count(texts, "   1.0000"), 6);
    for (const DrawCall& c : texts) {
        if (c.text == "   1.0000") {
            EXPECT_EQ(c.state.textColor, kBlack);
        }
    }
    const DrawCall* first = Find(texts, "SEC1*");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state.textColor, kRed);
    const DrawCall* second = Find(texts, "SEC2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->state.textColor, kBlack);
}

TEST(MatrixComponent, ToleranceLinesOnlyWhereAllSectionsAgree)
{
    auto a = MakeMatrixAnalysis(3, 4);
    SetOption(*a, CFlavorFile::OPT_SHOWTOLS, 1);
    SetOption(*a, CFlavorFile::OPT_COLUMNS, 2);
    Cell(*a, 2, 1).m_plusTol = 0.02;   // differs: upper line blank in column 1
    Cell(*a, 1, 2).m_plusTol = 0.05;   // differs, but the cell is not valid: ignored
    Cell(*a, 1, 2).m_valid = 0;
    for (int s = 0; s < 3; ++s)
        Cell(*a, s, 3).m_minusTol = 0.0; // lower tolerance 0: no lower line
    CViewMatrixComponent matrix(a.get(), 0);
    const auto texts = DrawMatrix(matrix);
    const DrawCall* upper = Find(texts, FormatMessage(1107));
    const DrawCall* lower = Find(texts, FormatMessage(1108));
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_LT(upper->from.y, lower->from.y);
    const DrawCall* sec1 = Find(texts, "SEC1");
    ASSERT_NE(sec1, nullptr);
    EXPECT_LT(lower->from.y, sec1->from.y);
    int upperCount = 0, lowerCount = 0;
    for (const DrawCall& c : texts) {
        if (c.from.y == upper->from.y && c.text == "   0.0100")
            ++upperCount;
        if (c.from.y == lower->from.y && c.text == "  -0.0100")
            ++lowerCount;
    }
    EXPECT_EQ(upperCount, 3) << "columns 0, 2 and 3";
    EXPECT_EQ(lowerCount, 3) << "columns 0, 1 and 2";

    // Without sections there is no reference cell: the lines stay empty.
    auto empty = MakeMatrixAnalysis(0, 3);
    SetOption(*empty, CFlavorFile::OPT_SHOWTOLS, 1);
    CViewMatrixComponent none(empty.get(), 0);
    const auto noTexts = DrawMatrix(none);
    for (const DrawCall& c : noTexts)
        EXPECT_EQ(c.text.find("0.0"), std::string::npos) << c.text;
}

TEST(MatrixComponent, ToleranceLinesTakeTheFirstValidCellOfAColumn)
{
    // Adjacent-section characteristics (ADJSTACKX, ADJTWIST) have no cell on the first
    // section: their tolerance lines come from the first section that has one.
    auto a = MakeMatrixAnalysis(4, 4);
    SetOption(*a, CFlavorFile::OPT_SHOWTOLS, 1);
    SetOption(*a, CFlavorFile::OPT_COLUMNS, 2);
    for (int j = 0; j < 4; ++j) {
        Cell(*a, 0, j).m_valid = 0;
        Cell(*a, 0, j).m_plusTol = Cell(*a, 0, j).m_minusTol = 0.0;
        Cell(*a, 0, j).m_decimals = 0;
        for (int s = 1; s < 4; ++s) {
            Cell(*a, s, j).m_plusTol = 0.15;
            Cell(*a, s, j).m_minusTol = -0.15;
            Cell(*a, s, j).m_decimals = 3;
        }
    }
    Cell(*a, 1, 1).m_valid = 0;       // column 1 starts on section 2
    Cell(*a, 3, 2).m_plusTol = 0.2;   // column 2: the valid cells differ in the upper tolerance
    for (int s = 1; s < 4; ++s)
        Cell(*a, s, 3).m_minusTol = 0.0;  // column 3: a lower tolerance of 0 stays blank
    a->m_flavor->m_summary = 1;
    CViewMatrixComponent matrix(a.get(), 0);
    const auto texts = DrawMatrix(matrix);
    const DrawCall* upper = Find(texts, FormatMessage(1107));
    const DrawCall* lower = Find(texts, FormatMessage(1108));
    const DrawCall* minimum = Find(texts, FormatMessage(10272));
    ASSERT_TRUE(upper && lower && minimum);
    auto line = [&](const DrawCall* title) {
        std::vector<std::string> out;
        for (const DrawCall& c : texts)
            if (c.from.y == title->from.y && c.text != title->text)
                out.push_back(c.text);
        return out;
    };
    EXPECT_EQ(line(upper), (std::vector<std::string>{"    0.150", "    0.150", "    0.150"})) << "columns 0, 1, 3";
    EXPECT_EQ(line(lower), (std::vector<std::string>{"   -0.150", "   -0.150", "   -0.150"})) << "columns 0, 1, 2";
    // The statistic lines take the same cell's decimals.
    EXPECT_EQ(line(minimum), (std::vector<std::string>(4, "    0.002")));
}

TEST(MatrixComponent, AngleTextsInDegreesAndMinutes)
{
    struct Case {
        double degrees;
        const char* text;
    };
    const Case cases[] = {
        {-0.99999, "-1  0.0"}, // 59.9994 minutes carry
        {-0.99, "-0 59.4"},
        {1.5, " 1 30.0"},
        {0.0, " 0  0.0"},
        {2.9916, " 2 59.5"}, // 59.496 minutes stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMatrixAngle(c.degrees), c.text) << c.degrees;

    auto a = MakeMatrixAnalysis(2, 2);
    SetOption(*a, CFlavorFile::OPT_DMS, 1);
    SetOption(*a, CFlavorFile::OPT_SHOWTOLS, 1);
    SetOption(*a, CFlavorFile::OPT_COLUMNS, 2);
    for (int s = 0; s < 2; ++s) {
        CAnalysisCell& c = Cell(*a, s, 0);
        c.m_valid = 2;
        c.m_nominal = 10.0;
        c.m_actual = 10.0 - 0.99999;
        c.m_minusTol = -2.0;
        c.m_plusTol = 2.0;
    }
    Cell(*a, 1, 0).m_actual = 10.0 - 0.99;
    CViewMatrixComponent matrix(a.get(), 0);
    const auto texts = Texts(DrawMatrix(matrix));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  -1  0.0"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  -0 59.4"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "   2  0.0"), 1) << "upper tolerance line";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  -2  0.0"), 1) << "lower tolerance line";
}

TEST(MatrixComponent, PointerReadOut)
{
    auto a = MakeMatrixAnalysis(2, 2);
    SetOption(*a, CFlavorFile::OPT_COLUMNS, 2);
    a->m_tolerances = std::make_unique<CToleranceFile>("/nonexistent/PART.TOL", "", "");
    a->m_tolerances->m_sections.resize(2);
    a->m_tolerances->m_sections[0].m_name = "SEC1";
    a->m_tolerances->m_sections[1].m_name = "SEC2";
    ToleranceRecord& tol = a->m_tolerances->m_sections[0].m_tolerances[a->m_calcCodes[0]];
    tol.m_type = 0;
    tol.m_plusTol = 0.01;
    tol.m_minusTol = -0.01;
    ToleranceRecord& lim = a->m_tolerances->m_sections[0].m_tolerances[a->m_calcCodes[1]];
    lim.m_type = 3;
    lim.m_upperLimit = 1.2;
    lim.m_lowerLimit = 0.8;
    Cell(*a, 1, 1).m_valid = 0;
    CViewMatrixComponent matrix(a.get(), 0);
    DrawMatrix(matrix);

    auto centre = [&](int s, int j) {
        const CellRect& r = Cell(*a, s, j).m_rect;
        return DrawPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    ASSERT_GT(Cell(*a, 0, 0).m_rect.right, 0);
    std::string text = "old";
    // The scroll position is added to the point.
    DrawPoint p = centre(0, 0);
    EXPECT_TRUE(matrix.OnMouseMove(0, {p.x - 5, p.y - 7}, {5, 7}, text));
    EXPECT_EQ(text, FormatMessage(10119) + " = 1.0000  " + FormatMessage(1107) + " = 0.0100  " + FormatMessage(1108) +
                        " = -0.0100  " + FormatMessage(10118) + " = 1.0020");
    text = "old";
    EXPECT_TRUE(matrix.OnMouseMove(0, centre(0, 1), {0, 0}, text));
    EXPECT_EQ(text, FormatMessage(10119) + " = 1.0000  " + FormatMessage(10184) + " = 1.2000  " + FormatMessage(10183) +
                        " = 0.8000  " + FormatMessage(10118) + " = 1.0020");
    // Onto the grid line left of the cell, then back onto the same cell.
    const CellRect& r = Cell(*a, 0, 1).m_rect;
    text = "old";
    EXPECT_TRUE(matrix.OnMouseMove(0, {r.left - 1, r.top + 2}, {0, 0}, text));
    EXPECT_EQ(text, " ");
    text.clear();
    EXPECT_TRUE(matrix.OnMouseMove(0, centre(0, 1), {0, 0}, text));
    EXPECT_EQ(text, "") << "the same cell again: the blank status text stays";
    // Another section's cell, without a tolerance record: its tolerances read 0.
    text = "old";
    EXPECT_TRUE(matrix.OnMouseMove(0, centre(1, 0), {0, 0}, text));
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, " ");
    // Outside the component: not taken.
    text = "old";
    EXPECT_FALSE(matrix.OnMouseMove(0, {2000, 2000}, {0, 0}, text));
    EXPECT_EQ(text, "old");
    // A section without a tolerance section stops the read-out there.
    a->m_tolerances->m_sections[1].m_name = "OTHER";
    text = "old";
    EXPECT_TRUE(matrix.OnMouseMove(0, centre(1, 0), {0, 0}, text));
    EXPECT_EQ(text, " ");
}

TEST(MatrixComponent, PrintingKeepsHitBoxesAndEndsAutoOutput)
{
    auto a = MakeMatrixAnalysis(2, 3);
    Cell(*a, 0, 0).m_actual = 2.0;
    CViewMatrixComponent matrix(a.get(), 2);
    DrawMatrix(matrix);
    const CellRect screen = Cell(*a, 1, 2).m_rect;
    ASSERT_GT(screen.right, screen.left);
    EXPECT_TRUE(matrix.IsAutoOutputReady());
    DrawMatrix(matrix, DeviceKind::Printer, {100, 100, 2300, 3300});
    EXPECT_EQ(Cell(*a, 1, 2).m_rect.left, screen.left);
    EXPECT_EQ(Cell(*a, 1, 2).m_rect.bottom, screen.bottom);
    EXPECT_EQ(matrix.GetAutoOutputMode(), 0);
    EXPECT_FALSE(matrix.IsAutoOutputReady());

    // An analysis that is not complete: only the outline.
    a->m_calculated = 0;
    CRecordingDrawContext dc;
    matrix.Draw(0, 1, dc, {0, 0, 1000, 1300});
    EXPECT_TRUE(dc.Of(DrawCall::Text).empty());
    EXPECT_EQ(dc.Of(DrawCall::Rectangle).size(), 1u);
}

TEST(MatrixComponent, FixedHeightMatrixTakesTheCellShapeGetHeightWouldGive)
{
    auto a = MakeMatrixAnalysis(5, 6);
    const DrawRect page{0, 0, 1000, 1300};
    CViewMatrixComponent sized(a.get(), 0);
    CRecordingDrawContext dc;
    sized.GetHeight(0, 0.0, dc, page);
    CViewMatrixComponent fixedHeight(a.get(), 0);
    EXPECT_EQ(fixedHeight.GetAspect(0), 0.0);
    DrawMatrix(fixedHeight);
    EXPECT_GT(fixedHeight.GetAspect(0), 0.0);
    EXPECT_DOUBLE_EQ(fixedHeight.GetAspect(0), sized.GetAspect(0));
    // Zoomed to a narrow page, the fixed matrix follows the page as GetHeight would.
    const DrawRect narrow{0, 0, 400, 1300};
    sized.GetHeight(0, 0.0, dc, narrow);
    DrawMatrix(fixedHeight, DeviceKind::Screen, narrow);
    EXPECT_DOUBLE_EQ(fixedHeight.GetAspect(0), sized.GetAspect(0));

    // Sizing on a printer ends automatic output too; a one-cell table does not divide by 0.
    auto tiny = MakeMatrixAnalysis(0, 0);
    CViewMatrixComponent small(tiny.get(), 1);
    CRecordingDrawContext printer(DeviceKind::Printer);
    EXPECT_GT(small.GetHeight(1, 0.0, printer, page), 0.0);
    EXPECT_EQ(small.GetAutoOutputMode(), 0);
    std::string name;
    small.GetName(name);
    EXPECT_EQ(name, FormatMessage(10227));
}

TEST(MatrixComponentPage, ATenByTwelveMatrixUnderAHeader)
{
    auto a = MakeMatrixAnalysis(10, 12);
    a->m_flavor->m_summary = 1 | 2 | 4 | 16;
    SetOption(*a, CFlavorFile::OPT_SHOWTOLS, 1);
    a->m_tipSection = 9;
    a->m_rootSection = 0;
    for (int s = 0; s < 10; ++s)
        for (int j = 0; j < 12; ++j) {
            CAnalysisCell& c = Cell(*a, s, j);
            c.m_actual = 1.0 + 0.012 * std::sin(0.9 * s + 1.7 * j);
            c.m_decimals = j == 4 ? 3 : 4;
        }
    Cell(*a, 3, 5).m_minusTol = Cell(*a, 3, 5).m_plusTol = 0.0;
    Cell(*a, 6, 8).m_extra = 1e20;
    Cell(*a, 7, 1).m_valid = 0;

    std::vector<std::unique_ptr<CViewComponent>> page;
    auto header = std::make_unique<CViewHeaderComponent>("", "Deviation matrix", "", false);
    header->SetVariables({"OPERATOR"}, {"17"}, "BLADE-7", 1709800000);
    header->SetLayout(0, 0.0, 0.0, 0.0, 1.0);
    page.push_back(std::move(header));
    auto matrix = std::make_unique<CViewMatrixComponent>(a.get(), 0);
    matrix->SetLayout(0, -1.0, 0.0, 0.0, 1.0);
    CViewMatrixComponent* m = matrix.get();
    page.push_back(std::move(matrix));

    const int width = 850, height = 1100;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, DeviceKind::Screen);
        RenderPage(dc, page, 0, {0, 0, width, height}, 1, {0, 0});
    }
    EXPECT_FALSE(m->IsAllInTolerance());
    EXPECT_LE(m->GetBottom(0), 1.0);
    int red = 0, blue = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            red += p == qRgb(255, 0, 0);
            blue += p == qRgb(0, 0, 255);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "matrix-page.png").string()), "PNG"));
}

TEST(MatrixComponentPage, ATallMatrixRunsOverSheetsEachUnderTheHeader)
{
    // 150 rows down a Letter sheet (calculations, or sections when the calculations run
    // across): not readable on one, so the table starts below the header and runs on over
    // further sheets, each headed again with the table's title band and, with SHOWTOLS ON,
    // the Upper Tol and Lower Tol lines with their values; what follows the matrix stands
    // below its end. Then 80 sections with the five statistic lines (COLUMNS CALCS,
    // SUMMARY 31): the statistics close the last sheet.
    SetSettingInt("Sorvi", "Orientation", 1);
    struct Case {
        int sections, calcs;
        int columns;      // COLUMNS: 0 by size, 2 CALCS
        unsigned summary; // SUMMARY
        const char* row;  // the word that names each down row, with its number
        const char* band; // a title of the band across
        const char* pdf;
    };
    const Case cases[] = {
        {5, 150, 0, 0, "Q", "SEC5", "tall-matrix.pdf"},
        {150, 5, 0, 0, "SEC", "Q5", "tall-matrix-across.pdf"},
        {80, 6, 2, 31, "SEC", "Q6", "tall-matrix-statistics.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdf);
        auto a = MakeMatrixAnalysis(c.sections, c.calcs);
        SetOption(*a, CFlavorFile::OPT_SHOWTOLS, 1);
        SetOption(*a, CFlavorFile::OPT_COLUMNS, c.columns);
        a->m_flavor->m_summary = c.summary;
        for (int j = 0; j < c.calcs; ++j)
            a->m_columnTitles[static_cast<size_t>(j)] = "Calc\nQ" + std::to_string(j + 1);
        PageComponents page;
        page.push_back(MakePrintedHeader("Deviation matrix"));
        auto matrix = std::make_unique<CViewMatrixComponent>(a.get(), 0);
        matrix->SetLayout(1, 0.0, 0.0, 0.0, 1.0);
        CViewMatrixComponent* m = matrix.get();
        page.push_back(std::move(matrix));
        auto after = std::make_unique<CViewHeaderComponent>("", "Below the matrix", "", false);
        after->SetLayout(1, 0.0, 0.0, 0.0, 1.0);
        CViewComponent* below = after.get();
        page.push_back(std::move(after));

        // Kept in the test output for a look.
        const std::string pdf = std::string(SORVI_TEST_OUTPUT) + "/" + c.pdf;
        std::string reason;
        const int sheets = PrintPageToPdf(page, pdf, reason);
        ASSERT_GE(sheets, 1) << reason;
        ASSERT_GE(sheets, 2);
        EXPECT_EQ(m->GetSheet(1), 0);
        EXPECT_EQ(m->GetRunSheets(), m->GetLastSheet(1) + 1);
        EXPECT_GE(below->GetSheet(1), m->GetLastSheet(1));
        EXPECT_EQ(sheets, below->GetSheet(1) + 1);
        const int matrixSheets = m->GetLastSheet(1) + 1;

        // pdftotext ends every page with a form feed.
        const std::string all = RunTool("pdftotext '" + pdf + "' - 2>/dev/null");
        size_t from = 0;
        for (int sheet = 1; sheet <= matrixSheets; ++sheet) {
            SCOPED_TRACE(sheet);
            const size_t end = std::min(all.find('\f', from), all.size());
            const std::string text = all.substr(from, end - from);
            from = end + 1;
            EXPECT_NE(text.find("BLADE-7"), std::string::npos);
            EXPECT_NE(text.find("Deviation matrix"), std::string::npos);
            EXPECT_NE(text.find(c.band), std::string::npos) << "the title band on every sheet";
        }
        EXPECT_NE(all.find("Below the matrix"), std::string::npos);
        // Every down row listed once, no word printed below 5 points; the tolerance
        // headings on every sheet of the matrix, with the calculations across each with
        // the tolerances of every calculation.
        const std::string prefix = c.row;
        const int rows = c.row == std::string("Q") ? c.calcs : c.sections;
        std::vector<int> seen(static_cast<size_t>(rows) + 1, 0);
        struct SheetWords {
            int upper = 0, lower = 0, upperValues = 0, lowerValues = 0, ranges = 0;
        };
        std::vector<SheetWords> perSheet(static_cast<size_t>(matrixSheets));
        double smallest = 1e9;
        for (const PdfWord& word : PdfWords(pdf)) {
            smallest = std::min(smallest, word.y1 - word.y0);
            const std::string& w = word.text;
            if (w.size() > prefix.size() && w.rfind(prefix, 0) == 0 &&
                std::isdigit(static_cast<unsigned char>(w[prefix.size()])))
                ++seen[std::min<size_t>(static_cast<size_t>(rows), static_cast<size_t>(std::stoi(w.substr(prefix.size()))))];
            if (word.sheet >= matrixSheets)
                continue;
            SheetWords& sheet = perSheet[static_cast<size_t>(word.sheet)];
            sheet.upper += w == "Upper";
            sheet.lower += w == "Lower";
            sheet.upperValues += w == "0.0100";
            sheet.lowerValues += w == "-0.0100";
            sheet.ranges += w == "Range";
        }
        EXPECT_GE(smallest, CViewMatrixComponent::kMinTextPoints);
        for (int r = 1; r <= rows; ++r)
            EXPECT_EQ(seen[static_cast<size_t>(r)], 1) << prefix << r;
        int upperValues = 0;
        for (int sheet = 0; sheet < matrixSheets; ++sheet) {
            SCOPED_TRACE(sheet + 1);
            const SheetWords& words = perSheet[static_cast<size_t>(sheet)];
            EXPECT_EQ(words.upper, 1) << "Upper Tol";
            EXPECT_EQ(words.lower, 1) << "Lower Tol";
            upperValues += words.upperValues;
            if (prefix == "SEC") {
                EXPECT_EQ(words.upperValues, c.calcs);
                EXPECT_EQ(words.lowerValues, c.calcs);
            } else {
                EXPECT_EQ(words.lowerValues, words.upperValues) << "on the rows of the sheet";
            }
            EXPECT_EQ(words.ranges, c.summary != 0 && sheet == matrixSheets - 1 ? 1 : 0);
        }
        if (prefix == "Q") {
            EXPECT_EQ(upperValues, c.calcs);
        }
    }
}

TEST(MatrixComponentPage, NamesAcrossTheTopReadWholeInTheirColumns)
{
    // Ten sections, eight characteristics with the names of the message table: the
    // characteristics run across the top, every long name breaks at its blanks into a
    // taller title band, and nothing overprints, crosses a cell line or leaves the frame.
    SetSettingInt("Sorvi", "Orientation", 1);
    auto a = MakeMatrixAnalysis(10, 8);
    a->m_calcCodes.clear();
    for (const char* name : {"CHDANG", "PERCOUTTOL", "NUMOUTTOL", "CENTROIDX", "RELCENTROIDX", "RELCENTROIDT",
                             "ADJCHDANG", "STACKX"})
        a->m_calcCodes.push_back(static_cast<uint8_t>(Code(name)));
    const std::vector<std::string> rows = a->m_rowTitles;
    a->BuildTitles();
    a->m_rowTitles = rows;
    ASSERT_EQ(a->m_columnTitles[1], "Percent Out of Tol");
    CViewMatrixComponent probe(a.get(), 0);
    ASSERT_FALSE(probe.IsSectionsAcross());
    EXPECT_EQ(probe.TitleBandLines(), 3);

    const std::string pdf = std::string(SORVI_TEST_OUTPUT) + "/matrix-names-across.pdf";
    const PrintedMatrix printed = PrintMatrixUnderHeader(*a, pdf);
    EXPECT_EQ(printed.sheets, 1);
    EXPECT_EQ(printed.notWhole, std::vector<std::string>{});
    // On the screen the same.
    CRecordingDrawContext screen;
    CViewMatrixComponent matrix(a.get(), 0);
    matrix.SetLayout(0, 0.0, 0.0, 1.0, 1.0);
    matrix.Draw(0, 1, screen, {0, 0, 1000, 700});
    EXPECT_EQ(TextsNotWhole(screen.calls), std::vector<std::string>{});

    // Read back: every name whole, no word below 5 points or printed over another.
    const std::string text = RunTool("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    for (const char* word : {"Percent", "Out of", "Tol", "Rel", "Centroid", "Adj Chord", "Angle"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
    const std::vector<PdfWord> words = PdfWords(pdf);
    for (size_t i = 0; i < words.size(); ++i) {
        const PdfWord& w = words[i];
        EXPECT_GE(w.y1 - w.y0, CViewMatrixComponent::kMinTextPoints) << w.text;
        for (size_t k = i + 1; k < words.size(); ++k) {
            const PdfWord& o = words[k];
            EXPECT_FALSE(w.sheet == o.sheet && w.x0 < o.x1 - 0.1 && o.x0 < w.x1 - 0.1 && w.y0 < o.y1 - 0.1 &&
                         o.y0 < w.y1 - 0.1)
                << w.text << " over " << o.text;
        }
    }
}

TEST(MatrixComponentPage, AMatrixWiderThanTheSheetRunsItsColumnsOverSheets)
{
    // Five sections by 59 characteristics with the characteristics across (COLUMNS
    // CALCS): at 5 points the table is wider than the sheet, so its columns run over
    // further sheets, each under the header with the row titles again. Then 60 sections
    // across.
    SetSettingInt("Sorvi", "Orientation", 1);
    constexpr int kCalcs = 59;
    auto a = MakeMatrixAnalysis(5, kCalcs);
    SetOption(*a, CFlavorFile::OPT_COLUMNS, 2);
    for (int j = 0; j < kCalcs; ++j)
        a->m_columnTitles[static_cast<size_t>(j)] = "Calc\nQ" + std::to_string(j + 1);
    const std::string pdf = std::string(SORVI_TEST_OUTPUT) + "/matrix-wide.pdf";
    const PrintedMatrix printed = PrintMatrixUnderHeader(*a, pdf);
    EXPECT_GE(printed.sheets, 2);
    EXPECT_EQ(printed.matrixSheets, printed.sheets);
    EXPECT_EQ(printed.notWhole, std::vector<std::string>{});

    // Every sheet: the header and the five row titles; every column once in all.
    std::vector<int> columns(kCalcs + 1, 0);
    std::vector<std::vector<int>> rowTitles(static_cast<size_t>(printed.sheets), std::vector<int>(6, 0));
    std::vector<int> parts(static_cast<size_t>(printed.sheets), 0);
    int values = 0;
    double smallest = 1e9;
    for (const PdfWord& w : PdfWords(pdf)) {
        smallest = std::min(smallest, w.y1 - w.y0);
        const size_t sheet = static_cast<size_t>(w.sheet);
        if (w.text.rfind("SEC", 0) == 0) {
            ++rowTitles[sheet][static_cast<size_t>(std::clamp(std::stoi(w.text.substr(3)), 0, 5))];
            // Inside the frame: the printed margin of a 33rd of the sheet.
            EXPECT_GE(w.x0, std::max(w.sheetWidth, w.sheetHeight) / 33 - 0.5) << w.text;
        } else if (w.text.size() > 1 && w.text[0] == 'Q' && std::isdigit(static_cast<unsigned char>(w.text[1]))) {
            ++columns[static_cast<size_t>(std::clamp(std::stoi(w.text.substr(1)), 0, kCalcs))];
        } else if (w.text == "0.0020") {
            ++values;
        } else if (w.text == "BLADE-7" || w.text == "Part=BLADE-7") {
            ++parts[sheet];
        }
    }
    EXPECT_GE(smallest, CViewMatrixComponent::kMinTextPoints);
    EXPECT_EQ(values, 5 * kCalcs);
    for (int j = 1; j <= kCalcs; ++j)
        EXPECT_EQ(columns[static_cast<size_t>(j)], 1) << "Q" << j;
    for (size_t sheet = 0; sheet < rowTitles.size(); ++sheet) {
        SCOPED_TRACE(sheet + 1);
        EXPECT_EQ(parts[sheet], 1) << "the header";
        for (int r = 1; r <= 5; ++r)
            EXPECT_EQ(rowTitles[sheet][static_cast<size_t>(r)], 1) << "SEC" << r;
    }

    // The other orientation cut the same way: 60 sections across (COLUMNS SECTIONS).
    auto across = MakeMatrixAnalysis(60, 3);
    SetOption(*across, CFlavorFile::OPT_COLUMNS, 1);
    const std::string sectionsPdf = std::string(SORVI_TEST_OUTPUT) + "/matrix-wide-sections.pdf";
    const PrintedMatrix sections = PrintMatrixUnderHeader(*across, sectionsPdf);
    EXPECT_GE(sections.sheets, 2);
    EXPECT_EQ(sections.notWhole, std::vector<std::string>{});
    int sectionValues = 0;
    for (const PdfWord& w : PdfWords(sectionsPdf)) {
        EXPECT_GE(w.y1 - w.y0, CViewMatrixComponent::kMinTextPoints) << w.text;
        sectionValues += w.text == "0.0020";
    }
    EXPECT_EQ(sectionValues, 60 * 3);

    // 20 sections across with SHOWTOLS ON: every part carries the Upper Tol and Lower Tol
    // columns beside its row titles, each with the three tolerances.
    auto tolerances = MakeMatrixAnalysis(20, 3);
    SetOption(*tolerances, CFlavorFile::OPT_COLUMNS, 1);
    SetOption(*tolerances, CFlavorFile::OPT_SHOWTOLS, 1);
    const std::string tolerancesPdf = std::string(SORVI_TEST_OUTPUT) + "/matrix-wide-tolerances.pdf";
    const PrintedMatrix withTolerances = PrintMatrixUnderHeader(*tolerances, tolerancesPdf);
    ASSERT_EQ(withTolerances.sheets, 2);
    EXPECT_EQ(withTolerances.notWhole, std::vector<std::string>{});
    struct SheetWords {
        int upper = 0, lower = 0, upperValues = 0, lowerValues = 0;
    };
    std::vector<SheetWords> perSheet(2);
    std::vector<int> sectionsSeen(21, 0);
    int tolerancesValues = 0;
    for (const PdfWord& w : PdfWords(tolerancesPdf)) {
        SheetWords& sheet = perSheet[static_cast<size_t>(std::clamp(w.sheet, 0, 1))];
        sheet.upper += w.text == "Upper";
        sheet.lower += w.text == "Lower";
        sheet.upperValues += w.text == "0.0100";
        sheet.lowerValues += w.text == "-0.0100";
        tolerancesValues += w.text == "0.0020";
        if (w.text.rfind("SEC", 0) == 0)
            ++sectionsSeen[static_cast<size_t>(std::clamp(std::stoi(w.text.substr(3)), 0, 20))];
    }
    for (size_t sheet = 0; sheet < perSheet.size(); ++sheet) {
        SCOPED_TRACE(sheet + 1);
        EXPECT_EQ(perSheet[sheet].upper, 1);
        EXPECT_EQ(perSheet[sheet].lower, 1);
        EXPECT_EQ(perSheet[sheet].upperValues, 3);
        EXPECT_EQ(perSheet[sheet].lowerValues, 3);
    }
    EXPECT_EQ(tolerancesValues, 20 * 3);
    for (int s = 1; s <= 20; ++s)
        EXPECT_EQ(sectionsSeen[static_cast<size_t>(s)], 1) << "SEC" << s;
}

TEST(MatrixComponentPage, NoHeadingAcrossIsNarrowedUnderFivePoints)
{
    // Characteristics across the top (COLUMNS CALCS), some named by the recipe in one long
    // word each. Every characteristic: too wide for a sheet, the table is cut into column
    // parts, each column as wide as its heading. Fourteen: the table fits its sheet at 5
    // points, but its long name narrowed into a column would not, so it is laid out as the
    // wide one. No heading, nor anything else, is printed under 5 points.
    const std::vector<std::string> longWords = {"RELCENTROIDX", "RELCENTROIDY", "RELCENTROIDT", "ADJCENTROIDX",
                                                "ADJCENTROIDY", "ADJCENTROIDT", "CVWAVINESS"};
    struct Case {
        int calcs;
        int orientation;
        int minSheets, maxSheets;
    };
    const Case cases[] = {
        {kCharacteristicCount, 1, 2, 9},
        {kCharacteristicCount, 0, 2, 9},
        {14, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.calcs) + (c.orientation ? " landscape" : " portrait"));
        SetSettingInt("Sorvi", "Orientation", c.orientation);
        auto a = MakeMatrixAnalysis(5, c.calcs);
        SetOption(*a, CFlavorFile::OPT_COLUMNS, 2);
        std::vector<std::string> named = longWords;
        if (c.calcs == kCharacteristicCount) {
            a->m_calcCodes.clear();
            for (int code = 0; code < kCharacteristicCount; ++code)
                a->m_calcCodes.push_back(static_cast<uint8_t>(code));
            for (const std::string& name : longWords)
                a->m_flavor->m_characteristics[static_cast<size_t>(Code(name.c_str()))].label1 = name;
            const std::vector<std::string> rows = a->m_rowTitles;
            a->BuildTitles();
            a->m_rowTitles = rows;
            ASSERT_EQ(a->m_columnTitles[static_cast<size_t>(Code("RELCENTROIDX"))], "RELCENTROIDX\nX");
        } else {
            a->m_columnTitles[2] = "RELCENTROIDX\nX";
            named = {"RELCENTROIDX"};
        }

        const std::string pdf = std::string(SORVI_TEST_OUTPUT) + "/matrix-long-names-" + std::to_string(c.calcs) +
                                (c.orientation ? "-landscape" : "-portrait") + ".pdf";
        const PrintedMatrix printed = PrintMatrixUnderHeader(*a, pdf);
        EXPECT_GE(printed.sheets, c.minSheets);
        EXPECT_LE(printed.sheets, c.maxSheets);
        EXPECT_EQ(printed.notWhole, std::vector<std::string>{});
        int values = 0;
        std::vector<int> seen(named.size(), 0);
        for (const PdfWord& w : PdfWords(pdf)) {
            EXPECT_GE(PrintedPoints(w), CViewMatrixComponent::kMinTextPoints) << w.text << " on sheet " << w.sheet + 1;
            values += w.text == "0.0020";
            for (size_t i = 0; i < named.size(); ++i)
                seen[i] += w.text == named[i];
        }
        // Every column printed once, each long name whole.
        EXPECT_EQ(values, 5 * c.calcs);
        EXPECT_EQ(seen, std::vector<int>(named.size(), 1));
    }
}

}  // namespace matrix_component_test
