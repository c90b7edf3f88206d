// The centre-drill correction box: the corrections it holds and shows, and the box itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "output/DrillCorrections.h"
#include "report/ViewDrillComponent.h"

namespace drill_component_test {

namespace {

// Calculation codes placed on the analysis columns; kOther is a code that none of the corrections
// read.
constexpr int kStackX = 38;
constexpr int kStackY = 39;
constexpr int kTwist = 43;
constexpr int kOther = 5;
// The value expected wherever a correction could not be computed; it is compared exactly.
constexpr double kUnset = -1e20;

// An analysis of the given rows and columns; cell (row, column) holds values[row][column]
// and is valid unless its row is invalidRow and its code invalidCode.
std::unique_ptr<CAnalysisFile> MakeDrillAnalysis(const std::vector<int>& codes,
                                                 const std::vector<std::vector<double>>& values, int invalidRow = -1,
                                                 int invalidCode = -1)
{
    auto a = std::make_unique<CAnalysisFile>(std::string("/nonexistent/PART.ANA"), 0);
    for (int code : codes)
        a->m_calcCodes.push_back(static_cast<uint8_t>(code));
    a->m_calcCount = static_cast<int>(codes.size());
    a->m_sectionCount = static_cast<int>(values.size());
    for (size_t r = 0; r < values.size(); ++r) {
        std::vector<CAnalysisCell> row(codes.size());
        for (size_t c = 0; c < codes.size(); ++c) {
            row[c].m_actual = values[r][c];
            // Only the cell at invalidRow and invalidCode is marked invalid, and with the defaults
            // of -1 every cell is valid. If the code sits in two columns, both of that row's cells
            // are invalid.
            row[c].m_valid = static_cast<int>(r) == invalidRow && codes[c] == invalidCode ? 0 : 1;
        }
        a->m_cells.push_back(row);
    }
    return a;
}

// Real settings for the life of the object, then back to the defaults given.
class ScopedWeights {
public:
    // Writes key1, key2, and so on from the weights, so "Twist" with {1, -1, 0} sets Twist1 = 1,
    // Twist2 = -1 and Twist3 = 0.
    ScopedWeights(std::string key, std::vector<double> weights, std::vector<double> defaults)
        : m_key(std::move(key)), m_defaults(std::move(defaults))
    {
        for (size_t k = 0; k < weights.size(); ++k)
            SetSettingDouble("Sorvi", m_key + std::to_string(k + 1), weights[k]);
    }
    ~ScopedWeights()
    {
        // Restores as many keys as there are defaults, not as many as there were weights.
        for (size_t k = 0; k < m_defaults.size(); ++k)
            SetSettingDouble("Sorvi", m_key + std::to_string(k + 1), m_defaults[k]);
    }
    ScopedWeights(const ScopedWeights&) = delete;
    ScopedWeights& operator=(const ScopedWeights&) = delete;

private:
    std::string m_key;
    std::vector<double> m_defaults;
};

std::vector<std::string> Texts(const CRecordingDrawContext& dc)
{
    // The text of each Text call, in drawing order.
    std::vector<std::string> out;
    for (const DrawCall& c : dc.Of(DrawCall::Text))
        out.push_back(c.text);
    return out;
}

const DrawRect kPage{0, 0, 1200, 900};

} // namespace

// Each row: an analysis, optional twist weights, the three corrections and the three value
// lines of the box.
TEST(DrillComponent, CorrectionsAndTheirLines)
{
    struct Case {
        const char* why;
        std::vector<int> codes;
        std::vector<std::vector<double>> values;
        std::vector<double> twistWeights; // empty: the defaults 1, 2, 3
        int invalidRow, invalidCode;
        double bow, twist, displacement;
        const char* bowLine;
        const char* twistLine;
        const char* displacementLine;
    };
    // Rows of (STACKX, STACKY, TWIST) values for three sections.
    const std::vector<std::vector<double>> three = {{0.1, 0.2, 1.0}, {0.2, 0.4, 2.0}, {0.3, 0.6, 4.0}};
    const Case cases[] = {
        {"default weights: twist -(a1 + 2 a2 + 3 a3) / 6", {kStackX, kStackY, kTwist}, three, {}, -1, -1,
         -(0.2 + 0.4 + 0.6) / 3, -(1.0 + 2 * 2.0 + 3 * 4.0) / 6, -(0.1 + 0.2 + 0.3) / 3,
         "Bow          =  -0.400", "Twist        =  -2.83", "Displacement =  -0.200"},
        {"twist weights 1, -1, 0 sum to 0", {kStackX, kStackY, kTwist}, three, {1, -1, 0}, -1, -1,
         -0.4, kUnset, -0.2, "Bow          =  -0.400", "Twist        = ???", "Displacement =  -0.200"},
        {"two STACKY columns: the later one", {kStackY, kOther, kStackY}, three, {}, -1, -1,
         -(1.0 + 2.0 + 4.0) / 3, kUnset, kUnset,
         "Bow          =  -2.333", "Twist        = ???", "Displacement = ???"},
        {"a bow of exactly -1e19 is not computed", {kStackY}, {{1e19}, {1e19}, {1e19}}, {}, -1, -1,
         -1e19, kUnset, kUnset, "Bow          = ???", "Twist        = ???", "Displacement = ???"},
        {"a bow of -0.5 is a value", {kStackY}, {{0.5}, {0.5}, {0.5}}, {}, -1, -1,
         -0.5, kUnset, kUnset, "Bow          =  -0.500", "Twist        = ???", "Displacement = ???"},
        {"an invalid STACKY cell in row 0", {kStackX, kStackY, kTwist}, three, {}, 0, kStackY,
         kUnset, -17.0 / 6, -0.2, "Bow          = ???", "Twist        =  -2.83", "Displacement =  -0.200"},
        {"an invalid TWIST cell in row 1", {kStackX, kStackY, kTwist}, three, {}, 1, kTwist,
         -0.4, kUnset, -0.2, "Bow          =  -0.400", "Twist        = ???", "Displacement =  -0.200"},
        {"an invalid STACKX cell in row 2", {kStackX, kStackY, kTwist}, three, {}, 2, kStackX,
         -0.4, -17.0 / 6, kUnset, "Bow          =  -0.400", "Twist        =  -2.83", "Displacement = ???"},
        {"two rows: nothing beyond them is read", {kStackX, kStackY, kTwist}, {{0.1, 0.2, 1.0}, {0.2, 0.4, 2.0}},
         {}, -1, -1, kUnset, kUnset, kUnset, "Bow          = ???", "Twist        = ???", "Displacement = ???"},
        {"no correction columns", {kOther}, {{1.0}, {2.0}, {3.0}}, {}, -1, -1, kUnset, kUnset, kUnset,
         "Bow          = ???", "Twist        = ???", "Displacement = ???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto analysis = MakeDrillAnalysis(c.codes, c.values, c.invalidRow, c.invalidCode);
        std::unique_ptr<ScopedWeights> weights;
        // Weights are set only for rows that list them, and are written back to 1, 2, 3 when the
        // pointer dies at the end of the row, so later rows see the defaults.
        if (!c.twistWeights.empty())
            weights = std::make_unique<ScopedWeights>("Twist", c.twistWeights, std::vector<double>{1, 2, 3});
        CViewDrillComponent drill(analysis.get());
        double bow = 0, twist = 0, displacement = 0;
        drill.GetCorrections(bow, twist, displacement);
        EXPECT_NEAR(bow, c.bow, 1e-12);
        EXPECT_NEAR(twist, c.twist, 1e-12);
        EXPECT_NEAR(displacement, c.displacement, 1e-12);

        // The page and the correction file share one computation.
        const DrillCorrections file = ComputeDrillCorrections(analysis.get());
        EXPECT_EQ(file.bow, bow);
        EXPECT_EQ(file.twist, twist);
        EXPECT_EQ(file.displacement, displacement);

        // Lays the box over the top fifth of the page, full width, before drawing.
        drill.SetLayout(0, 0.0, 0.0, 0.2, 1.0);
        CRecordingDrawContext dc;
        drill.Draw(0, 1, dc, kPage);
        // Exactly four texts in order: the title, then the bow, twist and displacement lines.
        EXPECT_EQ(Texts(dc), (std::vector<std::string>{"Center Drill Correction", c.bowLine, c.twistLine,
                                                       c.displacementLine}));
    }
}

TEST(DrillComponent, WithoutAnAnalysisEveryValueIsUnsetAndShownSo)
{
    // A null analysis is accepted.
    CViewDrillComponent drill(nullptr);
    double bow = 0, twist = 0, displacement = 0;
    drill.GetCorrections(bow, twist, displacement);
    EXPECT_EQ(bow, kUnset);
    EXPECT_EQ(twist, kUnset);
    EXPECT_EQ(displacement, kUnset);
    // Without an analysis, the box is never ready for automatic output.
    EXPECT_FALSE(drill.IsAutoOutputReady());
}

// The box: 25 characters wide, a title line and three value lines, half a character in on
// the screen and centred on paper; five lines of the font high.
TEST(DrillComponent, BoxLinesTextsAndHeight)
{
    for (DeviceKind kind : {DeviceKind::Screen, DeviceKind::Printer}) {
        SCOPED_TRACE(kind == DeviceKind::Screen ? "screen" : "printer");
        // Index 0 is laid out for the screen context and index 1 for the printer.
        const int index = kind == DeviceKind::Screen ? 0 : 1;
        auto analysis = MakeDrillAnalysis({kStackX, kStackY, kTwist}, {{0.1, 0.2, 1.0}, {0.2, 0.4, 2.0}, {0.3, 0.6, 4.0}});
        CViewDrillComponent drill(analysis.get());
        drill.SetLayout(index, 0.5, 0.1, 0.7, 0.9);
        CRecordingDrawContext dc(kind);
        // GetHeight measures "M" in its font, and the fraction returned is five cell heights over
        // the page height; an 18-pixel cell on this 900-pixel page would give 90 / 900 = 0.1.
        const double height = drill.GetHeight(index, 0.0, dc, kPage);
        const DrawSize cell = fixture::FontCell(dc);
        ASSERT_GT(cell.cx, 0);
        EXPECT_DOUBLE_EQ(height, 5.0 * cell.cy / kPage.Height());
        // The font selected after GetHeight; Draw must leave this same font selected when done.
        const CDrawFont before = dc.GetFont();

        // Clearing the record keeps GetHeight's measures apart from Draw's.
        dc.calls.clear();
        drill.Draw(index, 1, dc, kPage);
        const int cw = fixture::FontCell(dc).cx;
        const int ch = fixture::FontCell(dc).cy;
        // Draw fits the same cell that GetHeight did.
        EXPECT_EQ(fixture::FontCell(dc), cell);
        const DrawRect rect = drill.GetRect(index, kPage);
        ASSERT_EQ(dc.Of(DrawCall::Rectangle).size(), 1u);
        // One frame, exactly the component's rectangle.
        EXPECT_EQ(dc.Of(DrawCall::Rectangle)[0].rect, rect);

        // The grid is 25 cells wide. Here the rectangle spans x 120 to 1080; with a 10-pixel cell,
        // the printer starts at 120 + (960 - 250) / 2 = 475 and the screen at 120 + 5 = 125.
        const int x0 = kind == DeviceKind::Printer ? rect.left + (rect.Width() - 25 * cw) / 2 : rect.left + cw / 2;
        const int x1 = x0 + 25 * cw;
        // The grid starts half a cell below the top of the rectangle.
        const int y0 = rect.top + ch / 2;
        std::vector<std::pair<DrawPoint, DrawPoint>> lines;
        for (const DrawCall& c : dc.Of(DrawCall::Line))
            lines.emplace_back(c.from, c.to);
        // Rules at the top, under the title and four cells down close the grid, plus its two
        // sides; no rules separate the three value lines.
        const std::vector<std::pair<DrawPoint, DrawPoint>> expected = {
            {{x0, y0}, {x1, y0}},          {{x0, y0 + ch}, {x1, y0 + ch}}, {{x0, y0 + 4 * ch}, {x1, y0 + 4 * ch}},
            {{x0, y0}, {x0, y0 + 4 * ch}}, {{x1, y0}, {x1, y0 + 4 * ch}},
        };
        EXPECT_EQ(lines, expected);

        const auto texts = dc.Of(DrawCall::Text);
        ASSERT_EQ(texts.size(), 4u);
        for (size_t i = 0; i < texts.size(); ++i) {
            // Each line starts one cell inside the left edge, one cell height below the previous
            // line.
            EXPECT_EQ(texts[i].from, (DrawPoint{x0 + cw, y0 + static_cast<int>(i) * ch}));
            EXPECT_EQ(texts[i].state.textColor, 0u);
            // Black text, placed by its top-left corner.
            EXPECT_EQ(texts[i].state.textAlign, TA_LEFT | TA_TOP);
        }
        // The longest line fits the box.
        EXPECT_LE(texts[3].from.x + texts[3].extent.cx, x1);
        // The font in use before Draw is selected again afterwards.
        EXPECT_EQ(dc.GetFont(), before);
    }
}

}  // namespace drill_component_test
