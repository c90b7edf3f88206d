#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "PdfTools.h"
#include "PrintedPage.h"
#include "RecordingDrawContext.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/PageOutput.h"
#include "report/PrinterDefaults.h"
#include "report/ViewZoneFormComponent.h"

namespace zone_form_component_test {

namespace {

const DrawRect Page{0, 0, 1000, 800};

// Distinct colours for the four results, so that a drawn colour names its rule.
constexpr DrawColor kPlusIn = 0x00AA00, kMinusIn = 0x005500, kPlusOut = 0x0000AA, kMinusOut = 0x000055;

fixture::ScopedSettings DistinctColours()
{
    return fixture::ScopedSettings({{"PlusInTolColor", static_cast<int>(kPlusIn), 0x00FF00},
                                    {"MinusInTolColor", static_cast<int>(kMinusIn), 0x00FF00},
                                    {"PlusOutTolColor", static_cast<int>(kPlusOut), 0x0000FF},
                                    {"MinusOutTolColor", static_cast<int>(kMinusOut), 0x0000FF}});
}

class CustomerScope {
public:
    explicit CustomerScope(const std::string& id) : m_saved(CustomerID) { CustomerID = id; }
    ~CustomerScope() { CustomerID = m_saved; }

private:
    std::string m_saved;
};

std::unique_ptr<CViewZoneFormComponent> MakeZoneForm(const CAnalysisFile& analysis, const CSection* section,
                                                     double top = 0.0, double bottom = 1.0, double right = 1.0)
{
    auto zone = std::make_unique<CViewZoneFormComponent>(&analysis);
    if (section)
        zone->SetSection(section);
    zone->SetLayout(0, top, 0.0, bottom, right);
    zone->SetLayout(1, top, 0.0, bottom, right);
    return zone;
}

// The deviation texts drawn (the ones holding a decimal point) with their colours.
std::vector<DrawCall> ValueTexts(const CRecordingDrawContext& dc)
{
    std::vector<DrawCall> out;
    for (const DrawCall& c : dc.Of(DrawCall::Text))
        if (c.text.find('.') != std::string::npos)
            out.push_back(c);
    return out;
}

// The cell of the first font measured: the one the height is counted in.
DrawSize FirstFontCell(const CRecordingDrawContext& dc)
{
    for (const DrawCall& c : dc.Of(DrawCall::Measure))
        if (c.text == "M")
            return c.extent;
    return {};
}

std::vector<DrawCall> NumberTexts(const CRecordingDrawContext& dc)
{
    std::vector<DrawCall> out;
    for (const DrawCall& c : dc.Of(DrawCall::Text))
        if (c.text.size() == 3 && std::all_of(c.text.begin(), c.text.end(), ::isdigit))
            out.push_back(c);
    return out;
}

} // namespace

TEST(ZoneFormComponent, ModeNameAndOption)
{
    auto analysis = fixture::MakeAnalysis({{"S1", fixture::Bands(3, -0.1, 0.1)}}, 2);
    auto zone = MakeZoneForm(*analysis, nullptr);
    EXPECT_EQ(zone->GetZoneFormOption(), 2);
    EXPECT_FALSE(zone->IsAutoOutputReady());
    EXPECT_FALSE(zone->HasName());
    std::string name = "kept";
    zone->GetName(name);
    EXPECT_EQ(name, FormatMessage(10305));
    zone->SetNamed(1);
    EXPECT_TRUE(zone->HasName());
}

TEST(ZoneFormComponent, ASectionWithoutBandsHasNoHeightAndDrawsOnlyItsFrame)
{
    auto analysis = fixture::MakeAnalysis({{"S1", fixture::Bands(12, 0.0, 0.0)}, {"S2", fixture::Bands(12, 0.1, -0.1)}}, 2);
    for (int s = 0; s < 2; ++s) {
        const CSection* section = analysis->m_model->GetSection(s);
        auto zone = MakeZoneForm(*analysis, section);
        CRecordingDrawContext dc;
        EXPECT_DOUBLE_EQ(zone->GetHeight(0, 0.0, dc, Page), 0.0) << s;
        CRecordingDrawContext drawn;
        zone->Draw(0, 1, drawn, Page);
        EXPECT_EQ(drawn.Of(DrawCall::Rectangle).size(), 1u);
        EXPECT_TRUE(drawn.Of(DrawCall::Line).empty());
        EXPECT_TRUE(drawn.Of(DrawCall::Text).empty());
    }
}

TEST(ZoneFormComponent, OneSectionHeightTakesTenOrThirteenPointsALine)
{
    auto analysis = fixture::MakeAnalysis({{"S1", fixture::Bands(26, -0.1, 0.1)}}, 2);
    const CSection* section = analysis->m_model->GetSection(0);
    auto zone = MakeZoneForm(*analysis, section);
    for (int orientation : {kPrinterPortrait, kPrinterLandscape}) {
        SetPrinterOrientation(orientation);
        CRecordingDrawContext dc;
        const double height = zone->GetHeight(0, 0.0, dc, Page);
        const CDrawFont font = dc.Of(DrawCall::Measure).front().state.font;
        const int ch = fixture::FontCell(dc).cy;
        const int lines = orientation == kPrinterLandscape ? 2 : 3;
        EXPECT_DOUBLE_EQ(height, static_cast<double>(lines) * (ch + 1) / Page.Height()) << orientation;
        EXPECT_EQ(font.width, Page.Width() / (orientation == kPrinterLandscape ? 120 : 93));
    }
    SetPrinterOrientation(kPrinterNoOrientation);
}

TEST(ZoneFormComponent, OneSectionListsTheBandedPointsColouredByTheirResult)
{
    // e = 0.0005: a deviation of exactly a - e is still in tolerance.
    const double e = 0.0005;
    auto analysis = fixture::MakeAnalysis(
        {{"S1", {{-0.1, 0.1}, {0.0, 0.0}, {-0.1, 0.1}, {-0.1, 0.1}, {-0.1, 0.1}, {-0.1, 0.1}, {-0.1, 0.1}}}}, 2);
    analysis->m_expandTol = e;
    analysis->m_nomPointDev[0] = {-0.1 - e, 9.0, -0.1 - 2 * e, 0.1 + e, 0.1 + 2 * e, -0.05, 0.0};
    const auto colours = DistinctColours();
    auto zone = MakeZoneForm(*analysis, analysis->m_model->GetSection(0));
    CRecordingDrawContext dc;
    zone->Draw(0, 1, dc, Page);

    const std::vector<DrawCall> numbers = NumberTexts(dc);
    std::vector<std::string> listed;
    for (const DrawCall& c : numbers)
        listed.push_back(c.text);
    EXPECT_EQ(listed, (std::vector<std::string>{"001", "003", "004", "005", "006", "007"})) << "point 2 has no band";

    struct Expect {
        const char* text;
        DrawColor colour;
        const char* why;
    };
    const Expect expected[] = {
        // Seven characters wide at the most, so each value is led by a blank (eight).
        {" -0.1005", kMinusIn, "exactly the lower limit minus the widening: in"},
        {" -0.1010", kMinusOut, "below it: out"},
        {"  0.1005", kPlusIn, "exactly the upper limit plus the widening: in"},
        {"  0.1010", kPlusOut, "above it: out"},
        {" -0.0500", kMinusIn, "inside and negative"},
        {"  0.0000", kPlusIn, "inside and not negative"},
    };
    const std::vector<DrawCall> values = ValueTexts(dc);
    ASSERT_EQ(values.size(), 6u);
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].text, expected[i].text) << expected[i].why;
        EXPECT_EQ(values[i].state.textColor, expected[i].colour) << expected[i].why;
        // The number half a character in, the value three and a half; one pixel below the line.
        EXPECT_EQ(values[i].from.y, numbers[i].from.y);
        EXPECT_GT(values[i].from.x, numbers[i].from.x);
    }
    EXPECT_EQ(numbers[0].state.textColor, 0u);
}

TEST(ZoneFormComponent, TheZavRuleRemovesWideBandsInBothModes)
{
    CustomerScope zav("ZAV");
    const auto colours = DistinctColours();
    // Point 1: a band of -1 .. 1 (no band for ZAV); point 2: an ordinary band.
    auto analysis = fixture::MakeAnalysis({{"S1", {{-1.0, 1.0}, {-0.1, 0.1}}}, {"S2", {{-1.0, 1.0}}}}, 2);
    analysis->m_nomPointDev[0] = {0.5, 0.05};
    analysis->m_nomPointDev[1] = {0.5};

    // One section: listed, coloured against a zero band (0.5 is above it).
    auto one = MakeZoneForm(*analysis, analysis->m_model->GetSection(0));
    CRecordingDrawContext dc;
    one->Draw(0, 1, dc, Page);
    ASSERT_EQ(NumberTexts(dc).size(), 2u);
    const std::vector<DrawCall> values = ValueTexts(dc);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].text, " 0.5000");
    EXPECT_EQ(values[0].state.textColor, kPlusOut);
    EXPECT_EQ(values[1].state.textColor, kPlusIn);

    // All sections: S2 has no band left and takes no part; S1 lists point 1 without a value.
    auto all = MakeZoneForm(*analysis, nullptr);
    CRecordingDrawContext dcAll;
    all->Draw(0, 1, dcAll, Page);
    std::vector<std::string> texts;
    for (const DrawCall& c : dcAll.Of(DrawCall::Text))
        texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::string>{FormatMessage(10133), "S1    ", "001", "002", " 0.0500"}));
}

TEST(ZoneFormComponent, AllSectionsListsEveryPointOfTheTakingPartRows)
{
    auto analysis = fixture::MakeAnalysis(
        {{"S1", fixture::Bands(25, -0.1, 0.1)}, {"S2", fixture::Bands(4, 0.0, 0.0)}, {"S3", fixture::Bands(3, -0.1, 0.1)}},
        2);
    auto zone = MakeZoneForm(*analysis, nullptr);
    CRecordingDrawContext dc;
    zone->Draw(0, 1, dc, Page);
    std::vector<int> nameLines;
    int numbers = 0;
    for (const DrawCall& c : dc.Of(DrawCall::Text)) {
        if (c.text.rfind("S", 0) == 0)
            nameLines.push_back(c.text == "S1    " ? 1 : c.text == "S3    " ? 3 : 0);
        if (c.text.size() == 3 && c.text[0] == '0')
            ++numbers;
    }
    EXPECT_EQ(numbers, 25 + 3) << "S2 has no band and takes no part";
    // The cells per line follow from the width; every line of a row repeats its name.
    ASSERT_FALSE(nameLines.empty());
    EXPECT_EQ(nameLines.back(), 3);
    EXPECT_EQ(std::count(nameLines.begin(), nameLines.end(), 0), 0);

    CRecordingDrawContext heightDc;
    const double height = zone->GetHeight(0, 0.0, heightDc, Page);
    const int ch = FirstFontCell(heightDc).cy;
    // 3 + ceil(25 / 10) + ceil(3 / 10) + 2 rows / 2.
    EXPECT_DOUBLE_EQ(height, (3.0 + 3 + 1 + 1) * ch / Page.Height());
}

TEST(ZoneFormComponent, OnTheScreenAnAllSectionsTableIsGivenTheHeightOfAllItsLines)
{
    // On the screen every point of the table is listed inside its frame, which a long
    // table makes end below the page (where the screen page grows). A table that fits the
    // height of ten classic cells a line keeps that height (AllSectionsListsEveryPoint...).
    struct Case {
        int sections, points;
        bool belowThePage;
    };
    for (const Case c : {Case{10, 300, true}, Case{2, 40, false}}) {
        SCOPED_TRACE(std::to_string(c.sections) + " sections of " + std::to_string(c.points) + " points");
        std::vector<fixture::SectionSpec> specs;
        for (int s = 0; s < c.sections; ++s)
            specs.push_back({"S" + std::to_string(s + 1), fixture::Bands(c.points, -0.01, 0.01)});
        auto analysis = fixture::MakeAnalysis(specs, 2);
        auto zone = MakeZoneForm(*analysis, nullptr, 0.1, 0.0);
        CRecordingDrawContext dc;
        // A screen font's cell is taller than the height asked for, as the fonts on the
        // screen are: a cell fitted to a height does not end where the height does.
        dc.adjustExtent = [](const CDrawFont& font, DrawSize size) { return DrawSize{size.cx, font.height * 4 / 3}; };
        const double height = zone->GetHeight(0, 0.0, dc, Page);
        EXPECT_EQ(0.1 + height > 1.0, c.belowThePage);
        zone->SetBottom(0, 0.1 + height);
        dc.calls.clear();
        zone->Draw(0, 1, dc, Page);
        const DrawRect rect = zone->GetRect(0, Page);
        EXPECT_EQ(NumberTexts(dc).size(), static_cast<size_t>(c.sections * c.points));
        int below = 0;
        for (const DrawCall& t : dc.Of(DrawCall::Text)) {
            EXPECT_GE(t.from.y, rect.top) << t.text;
            below += t.from.y + t.extent.cy > rect.bottom;
        }
        EXPECT_EQ(below, 0) << "texts below the frame";
    }
}

TEST(ZoneFormComponent, DeviationsAreReadOnlyWithinTheSectionAndTheRowsTable)
{
    auto analysis = fixture::MakeAnalysis({{"S1", fixture::Bands(5, -0.1, 0.1)}}, 2);
    analysis->m_nomPointDev[0].resize(3); // fewer deviations than points
    auto zone = MakeZoneForm(*analysis, analysis->m_model->GetSection(0));
    CRecordingDrawContext dc;
    zone->Draw(0, 1, dc, Page);
    EXPECT_EQ(ValueTexts(dc).size(), 3u);

    analysis->m_nomPointDev.clear(); // no table: nothing but the frame
    auto all = MakeZoneForm(*analysis, nullptr);
    for (CViewZoneFormComponent* component : {zone.get(), all.get()}) {
        CRecordingDrawContext empty;
        component->Draw(0, 1, empty, Page);
        EXPECT_EQ(empty.calls.size() - empty.Of(DrawCall::Measure).size(), 1u);
        EXPECT_DOUBLE_EQ(component->GetHeight(0, 0.0, empty, Page), 0.0);
    }
}

TEST(ZoneFormComponent, ARectangleTooNarrowForOneCellDrawsOnlyTheFrame)
{
    auto analysis = fixture::MakeAnalysis({{"S1", fixture::Bands(5, -0.1, 0.1)}}, 2);
    const CSection* sections[] = {analysis->m_model->GetSection(0), nullptr};
    for (const CSection* section : sections) {
        for (double right : {0.0, 0.005, 0.02}) {
            auto zone = MakeZoneForm(*analysis, section, 0.0, 1.0, right);
            CRecordingDrawContext dc;
            zone->Draw(0, 1, dc, Page);
            EXPECT_EQ(dc.Of(DrawCall::Rectangle).size(), 1u);
            EXPECT_TRUE(dc.Of(DrawCall::Line).empty()) << right;
        }
    }
}

TEST(ZoneFormComponent, SummaryShowsTwoLinesPerRowTenValuesALine)
{
    auto analysis = fixture::MakeAnalysis({{"S1", {}}, {"S2", {}}}, 1);
    analysis->m_zoneForm[0] = std::make_unique<CMatrix>(2, 30);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 30; ++c)
            (*analysis->m_zoneForm[0])[r][c] = r + c / 100.0;
    auto zone = MakeZoneForm(*analysis, nullptr);
    CRecordingDrawContext dc;
    zone->Draw(0, 1, dc, Page);

    std::vector<DrawCall> header, firstRow;
    const std::string sideA = "S1     " + FormatMessage(10006);
    const std::string sideB = "S1     " + FormatMessage(10005);
    int names[2] = {};
    for (const DrawCall& c : dc.Of(DrawCall::Text)) {
        if (c.text.size() == 5 && c.text[0] == ' ' && c.text.find('.') == std::string::npos)
            header.push_back(c);
        if (c.text.size() == 7 && c.text.rfind(" 0.", 0) == 0)
            firstRow.push_back(c);
        names[0] += c.text == sideA;
        names[1] += c.text == sideB;
    }
    // Header: 1 .. 15 on two lines, 10 and 5.
    ASSERT_EQ(header.size(), 15u);
    EXPECT_EQ(header[0].text, "    1");
    EXPECT_EQ(header[14].text, "   15");
    EXPECT_EQ(header[9].from.y, header[0].from.y);
    EXPECT_GT(header[10].from.y, header[0].from.y);
    EXPECT_EQ(header[10].from.x, header[0].from.x);
    EXPECT_EQ(names[0], 2) << "a pair of lines per ten values";
    EXPECT_EQ(names[1], 2);
    // Row S1: value u on the first line, u + 15 on the second.
    ASSERT_EQ(firstRow.size(), 30u);
    EXPECT_EQ(firstRow[0].text, " 0.0000");
    EXPECT_EQ(firstRow[1].text, " 0.1500");
    EXPECT_GT(firstRow[1].from.y, firstRow[0].from.y);
    EXPECT_EQ(firstRow[1].from.x, firstRow[0].from.x);

    CRecordingDrawContext heightDc;
    const double height = zone->GetHeight(0, 0.0, heightDc, Page);
    const int ch = fixture::FontCell(heightDc).cy;
    EXPECT_DOUBLE_EQ(height, (2.0 * (2 * 2 + 1) + 3) * ch / Page.Height());
}

TEST(ZoneFormComponent, SummaryReadsTheSecondLineHalfTheTableAwayNeverPastIt)
{
    // Ten columns: five values per half; the second line shows u + 5.
    auto analysis = fixture::MakeAnalysis({{"S1", {}}}, 3);
    analysis->m_zoneForm[0] = std::make_unique<CMatrix>(1, 10);
    for (int c = 0; c < 10; ++c)
        (*analysis->m_zoneForm[0])[0][c] = c;
    auto zone = MakeZoneForm(*analysis, nullptr);
    CRecordingDrawContext dc;
    zone->Draw(0, 1, dc, Page);
    std::vector<std::string> values;
    for (const DrawCall& c : ValueTexts(dc))
        values.push_back(c.text);
    EXPECT_EQ(values, (std::vector<std::string>{" 0.0000", " 5.0000", " 1.0000", " 6.0000", " 2.0000", " 7.0000",
                                                " 3.0000", " 8.0000", " 4.0000", " 9.0000"}));

    // No table, or a table without a value per half: no height, only the frame.
    for (int columns : {0, 1}) {
        analysis->m_zoneForm[0] = columns ? std::make_unique<CMatrix>(1, columns) : nullptr;
        CRecordingDrawContext empty;
        EXPECT_DOUBLE_EQ(zone->GetHeight(0, 0.0, empty, Page), 0.0);
        zone->Draw(0, 1, empty, Page);
        EXPECT_TRUE(empty.Of(DrawCall::Text).empty());
    }
}

namespace {

// A Letter sheet at 300 pixels per inch, portrait, less its margin.
DeviceCaps PrinterCaps300() { return PrinterSheetCaps(2550, 3300, 300); }
constexpr DrawRect kSheet{100, 100, 2450, 3200};

// Inked part of a drawn text: its box less leading and trailing blanks.
struct Ink {
    int left, right, top, bottom;
    std::string text;
};

Ink InkOf(const DrawCall& t)
{
    const size_t n = t.text.size();
    const size_t lead = t.text.find_first_not_of(' ');
    const size_t end = t.text.find_last_not_of(' ') + 1;
    const int cw = n ? t.extent.cx / static_cast<int>(n) : 0;
    return {t.from.x + static_cast<int>(lead) * cw, t.from.x + static_cast<int>(end) * cw, t.from.y,
            t.from.y + t.extent.cy, t.text};
}

// Every value (a text with a decimal point) that a vertical line crosses or touches, or
// whose ink comes within half a character of another text on its line.
std::vector<std::string> CrowdedValues(const CRecordingDrawContext& dc)
{
    std::vector<Ink> texts;
    for (const DrawCall& t : dc.Of(DrawCall::Text))
        if (t.state.textAlign == (TA_LEFT | TA_TOP) && t.text.find_first_not_of(' ') != std::string::npos)
            texts.push_back(InkOf(t));
    std::vector<std::string> crowded;
    for (const Ink& v : texts) {
        if (v.text.find('.') == std::string::npos)
            continue;
        const int half = (v.right - v.left) / static_cast<int>(2 * (v.text.size() - v.text.find_first_not_of(' ')));
        for (const DrawCall& l : dc.Of(DrawCall::Line))
            if (l.from.x == l.to.x && std::min(l.from.y, l.to.y) < v.bottom && std::max(l.from.y, l.to.y) > v.top &&
                l.from.x >= v.left && l.from.x <= v.right)
                crowded.push_back(v.text + " crosses the line at " + std::to_string(l.from.x));
        for (const Ink& o : texts)
            if (&o != &v && o.top < v.bottom && o.bottom > v.top && o.left < v.right + half && o.right > v.left - half)
                crowded.push_back(v.text + " touches " + o.text);
    }
    return crowded;
}

// The x of each value text on the first line that has values: the cell pitch.
std::vector<int> FirstLineValueXs(const CRecordingDrawContext& dc)
{
    std::vector<int> xs;
    int y = -1;
    for (const DrawCall& t : ValueTexts(dc)) {
        if (y < 0)
            y = t.from.y;
        if (t.from.y == y)
            xs.push_back(t.from.x);
    }
    return xs;
}

} // namespace

TEST(ZoneFormComponent, EveryValueStandsInsideItsCellAtEveryDecimals)
{
    // All three tables printed with values of either sign, at 3 decimals (the classic
    // cells), 6 (DecimalsMM at most) and 7 (an inch part's DecimalsInch): no value crosses
    // a grid line or runs into its neighbour; at 3 decimals the cells keep their width.
    const double values[] = {-0.1234567891, 0.0456789012, -1.5, 2.25, 0.0, -0.0000004};
    struct Case {
        const char* mode;
        int decimals;
        int classicPitch; // characters from one value to the next at 3 decimals
    };
    const Case cases[] = {
        {"one section", 3, 12}, {"one section", 6, 0}, {"one section", 7, 0},
        {"all sections", 3, 12}, {"all sections", 6, 0}, {"all sections", 7, 0},
        {"summary", 3, 8}, {"summary", 6, 0}, {"summary", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.decimals) + " decimals");
        const bool summary = std::string(c.mode) == "summary";
        auto analysis = fixture::MakeAnalysis(
            {{"S1", fixture::Bands(40, -0.1, 0.1)}, {"S2", fixture::Bands(25, -0.1, 0.1)}}, summary ? 1 : 2);
        analysis->m_decimals = c.decimals;
        for (std::vector<double>& row : analysis->m_nomPointDev)
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = values[i % std::size(values)];
        analysis->m_zoneForm[0] = std::make_unique<CMatrix>(2, 30);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 30; ++k)
                (*analysis->m_zoneForm[0])[r][k] = values[(r + k) % std::size(values)];
        auto zone = MakeZoneForm(*analysis, std::string(c.mode) == "one section" ? analysis->m_model->GetSection(0)
                                                                                : nullptr);
        CRecordingDrawContext dc(DeviceKind::Printer, PrinterCaps300());
        zone->SetBottom(1, zone->GetHeight(1, 0.0, dc, kSheet));
        dc.calls.clear();
        zone->Draw(1, 1, dc, kSheet);
        EXPECT_GE(ValueTexts(dc).size(), summary ? 60u : 40u);
        EXPECT_EQ(CrowdedValues(dc), std::vector<std::string>{});
        if (c.classicPitch > 0) {
            const std::vector<int> xs = FirstLineValueXs(dc);
            ASSERT_GE(xs.size(), 2u);
            EXPECT_EQ(xs[1] - xs[0], c.classicPitch * fixture::FontCell(dc).cx);
        }
    }
}

TEST(ZoneFormComponentPage, ATallNominalTableRunsOverReadableSheetsUnderTheHeader)
{
    // Ten sections of 300 points: one sheet would print the table at about 3.4 points, so
    // it takes the fewest sheets it needs at 5 points or more, each under the page header
    // and headed by the table's title; every point is listed once. Two short sections fit
    // one sheet as they always did.
    SetSettingInt("Sorvi", "Orientation", 1);
    struct Case {
        int sections, points;
        const char* pdf;
    };
    const Case cases[] = {{10, 300, "zoneform-nominal-10.pdf"}, {2, 40, "zoneform-nominal-2.pdf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdf);
        std::vector<fixture::SectionSpec> specs;
        for (int s = 0; s < c.sections; ++s)
            specs.push_back({"S" + std::to_string(s + 1), fixture::Bands(c.points, -0.01, 0.01)});
        auto analysis = fixture::MakeAnalysis(specs, 2);
        for (std::vector<double>& row : analysis->m_nomPointDev)
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = 0.0005 * static_cast<double>(i % 50) - 0.012;
        PageComponents page;
        page.push_back(MakePrintedHeader("Zone form"));
        auto zone = std::make_unique<CViewZoneFormComponent>(analysis.get());
        zone->SetLayout(1, 0.0, 0.0, 0.0, 1.0);
        CViewZoneFormComponent* z = zone.get();
        page.push_back(std::move(zone));

        const std::string pdf = std::string(SORVI_TEST_OUTPUT) + "/" + c.pdf;
        std::string reason;
        const int sheets = PrintPageToPdf(page, pdf, reason);
        ASSERT_GE(sheets, 1) << reason;
        EXPECT_EQ(sheets, z->GetRunSheets());
        if (c.sections == 10) {
            EXPECT_GE(sheets, 2);
        } else {
            EXPECT_EQ(sheets, 1);
        }

        const std::string all = RunTool("pdftotext '" + pdf + "' - 2>/dev/null");
        size_t from = 0;
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            SCOPED_TRACE(sheet);
            const size_t end = std::min(all.find('\f', from), all.size());
            const std::string text = all.substr(from, end - from);
            from = end + 1;
            EXPECT_NE(text.find("BLADE-7"), std::string::npos);
            EXPECT_NE(text.find(FormatMessage(10133)), std::string::npos) << "the title on every sheet";
        }
        double smallest = 1e9;
        int numbers = 0;
        for (const PdfWord& w : PdfWords(pdf)) {
            smallest = std::min(smallest, w.y1 - w.y0);
            numbers += w.text.size() == 3 && std::all_of(w.text.begin(), w.text.end(), ::isdigit);
        }
        EXPECT_GE(smallest, CViewZoneFormComponent::kMinTextPoints);
        EXPECT_EQ(numbers, c.sections * c.points);
    }
}

}  // namespace zone_form_component_test
