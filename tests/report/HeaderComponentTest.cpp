/*
 * Tests the report header's date and time text, the header file reader, and CViewHeaderComponent's
 * two forms. A test writes a temporary header file, builds the component with MakeHeader, then
 * calls SetVariables before reading cells, asking IsPlainForm, measuring with GetHeight or drawing
 * into a CRecordingDrawContext. The recorded text calls are then checked for string, position,
 * alignment and colour. The cell form lays nine cells out as three rows of left, centre and right.
 * The plain form is one line naming the part and the analysis file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "RecordingDrawContext.h"
#include "platform/Messages.h"
#include "report/HeaderFile.h"
#include "report/ReportText.h"
#include "report/ViewHeaderComponent.h"

namespace header_component_test {

namespace {

// A page 1000 units wide and 800 high, so the centre cell's x is 500 and GetHeight results are
// fractions of 800.
const DrawRect Page{0, 0, 1000, 800};

std::time_t LocalTime(int year, int month, int day, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // -1 lets mktime work out daylight saving itself, so the result shows the given wall-clock
    // fields in the local zone and the 09:05 checks hold either side of a change.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::unique_ptr<CViewHeaderComponent> MakeHeader(const std::string& file, const std::string& title = "",
                                                 const std::string& note = "", bool legend = false)
{
    // Layout slots 0 and 1 get identical values, so these tests do not depend on which slot is in
    // use.
    auto header = std::make_unique<CViewHeaderComponent>(file, title, note, legend);
    header->SetLayout(0, 0.0, 0.0, 0.2, 1.0);
    header->SetLayout(1, 0.0, 0.0, 0.2, 1.0);
    return header;
}

// Keeps only the strings of the text calls, in the order they were drawn.
std::vector<std::string> Texts(const CRecordingDrawContext& dc)
{
    std::vector<std::string> out;
    for (const DrawCall& c : dc.Of(DrawCall::Text))
        out.push_back(c.text);
    return out;
}

// The character cell size; positions below are stated as multiples of it, so they do not depend on
// the font.
DrawSize Cell(const CRecordingDrawContext& dc)
{
    return fixture::FontCell(dc);
}

} // namespace

TEST(ReportText, DatesUseTheCMonthNamesInLocalTime)
{
    const std::time_t t = LocalTime(2024, 3, 7, 9, 5);
    // Day and minute keep their leading zero: 7 March at 9:05 gives "07" and "09:05", with a
    // three-letter month name.
    EXPECT_EQ(FormatReportDate(t), "07 Mar 2024");
    EXPECT_EQ(FormatReportTime(t), "09:05");
    EXPECT_EQ(FormatReportDate(LocalTime(1999, 12, 31, 23, 59)), "31 Dec 1999");
}

TEST(HeaderFile, ReadsAtMostNineLinesRowByRow)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> cells; // the first cells; the rest empty
        const char* why;
    };
    const Case cases[] = {
        {"L0\nC0\nR0\nL1\n", {"L0", "C0", "R0", "L1"}, "four lines: row 0 and the left cell of row 1"},
        {"a\r\nb\r\n", {"a", "b"}, "CR LF line ends are removed"},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "the rest ignored"},
        {"", {}, "an empty file: empty cells"},
    };
    for (const Case& c : cases) {
        const std::string path = fixture::WriteTempFile("cells.hdr", c.bytes);
        HeaderCells cells;
        // Filling the cells with "stale" first shows that the reader clears every cell the file
        // does not set.
        cells.fill("stale");
        ASSERT_TRUE(ReadHeaderFile(path, cells)) << c.why;
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], i < c.cells.size() ? c.cells[i] : "") << c.why << ", cell " << i;
    }
    HeaderCells cells;
    cells.fill("stale");
    // A failed read still returns empty cells rather than leaving the stale ones.
    EXPECT_FALSE(ReadHeaderFile("/nonexistent/none.hdr", cells));
    for (const std::string& cell : cells)
        EXPECT_EQ(cell, "");
}

TEST(HeaderComponent, AFourLineFileFillsRowZeroAndTheLeftCellOfRowOne)
{
    const std::string path = fixture::WriteTempFile("four.hdr", "Left\nCentre\nRight\nSecond\n");
    auto header = MakeHeader(path);
    header->SetVariables({}, {}, "P1", 0);
    EXPECT_FALSE(header->IsPlainForm());
    EXPECT_EQ(header->GetCell(0, 0), "Left");
    EXPECT_EQ(header->GetCell(0, 1), "Centre");
    EXPECT_EQ(header->GetCell(0, 2), "Right");
    EXPECT_EQ(header->GetCell(1, 0), "Second");
    // Cell k sits at row k / 3, column k % 3; k = 4 is row 1, column 1.
    for (int k = 4; k < 9; ++k)
        EXPECT_EQ(header->GetCell(k / 3, k % 3), "") << k;

    // Left at one character in, centre at the middle, right one character in from the right.
    CRecordingDrawContext dc;
    header->Draw(0, 1, dc, Page);
    const std::vector<DrawCall> texts = dc.Of(DrawCall::Text);
    ASSERT_GE(texts.size(), 3u);
    const DrawSize cell = Cell(dc);
    // The first row's baseline is half a cell down. The left text is one cell in; the right text
    // ends at 1000 - cell.cx.
    EXPECT_EQ(texts[0].from, (DrawPoint{cell.cx, cell.cy / 2}));
    EXPECT_EQ(texts[0].state.textAlign, TA_LEFT | TA_TOP);
    EXPECT_EQ(texts[1].from, (DrawPoint{500, cell.cy / 2}));
    EXPECT_EQ(texts[1].state.textAlign, TA_CENTER | TA_TOP);
    EXPECT_EQ(texts[2].from, (DrawPoint{1000 - cell.cx, cell.cy / 2}));
    EXPECT_EQ(texts[2].state.textAlign, TA_RIGHT | TA_TOP);
    // The left cell of row 1 is one full cell height below row 0.
    EXPECT_EQ(texts[3].from.y, cell.cy / 2 + cell.cy);
    // Exactly one rectangle is drawn.
    EXPECT_EQ(dc.Of(DrawCall::Rectangle).size(), 1u);
}

// A page with blank header lines could not be told from another part's: a header file
// that cannot be read, or whose nine cells would all be blank, gives the plain form, which
// names the part.
TEST(HeaderComponent, AFileThatCannotBeReadGivesThePlainFormNamingThePart)
{
    using namespace std::string_literals;
    // A directory with a .hdr name makes the read fail even though the path exists.
    const std::string folder = (std::filesystem::path(std::getenv("TMPDIR")) / "folder.hdr").string();
    std::filesystem::create_directories(folder);
    const std::string paths[] = {
        "/nonexistent/missing.hdr",
        fixture::WriteTempFile("wide.hdr", "\xFF\xFE" "<\0P\0A\0R\0T\0>\0\n\0"s),
        folder,
        fixture::WriteTempFile("empty.hdr", ""),
        fixture::WriteTempFile("blank.hdr", "\n  \n\t\r\n\n"),
        // Only the first nine lines are cells: text after nine blank lines shows nowhere.
        fixture::WriteTempFile("late.hdr", "\n\n\n\n\n\n\n\n \n<PART>\n"),
    };
    for (const std::string& path : paths) {
        auto header = MakeHeader(path);
        header->SetVariables({}, {}, "P1", 0);
        header->SetAnalysisPath("/data/BLADE.ANA");
        EXPECT_TRUE(header->IsPlainForm()) << path;
        CRecordingDrawContext dc;
        header->Draw(0, 1, dc, Page);
        const std::vector<std::string> texts = Texts(dc);
        ASSERT_FALSE(texts.empty()) << path;
        // rfind from position 0 tests only for a prefix: part name, two blanks, then the file name
        // after the last slash.
        EXPECT_EQ(texts[0].rfind(FormatMessage(10112) + "=P1  " + FormatMessage(10113) + "=BLADE.ANA", 0), 0u)
            << path << ": " << texts[0];
    }
}

// One cell with text is a header: the cell form, the other cells blank.
TEST(HeaderComponent, TextInTheLastCellAloneKeepsTheCellForm)
{
    // Eight line ends put <PART> in the ninth cell, row 2 column 2, where it becomes the part name
    // P1.
    auto header = MakeHeader(fixture::WriteTempFile("last.hdr", "\n\n\n\n\n\n\n\n<PART>\n"));
    header->SetVariables({}, {}, "P1", 0);
    EXPECT_FALSE(header->IsPlainForm());
    EXPECT_EQ(header->GetCell(2, 2), "P1");
}

// The names and values pairs are looked up before the built-in fields, so a DATE pair replaces the
// current date.
TEST(HeaderComponent, FieldsAreReplacedByVariablesThenByTheBuiltInNames)
{
    const std::time_t now = LocalTime(2024, 3, 7, 9, 5);
    const std::time_t measured = LocalTime(2023, 11, 30, 17, 45);
    const std::vector<std::string> names = {"OPERATOR", "DATE", "SELF"};
    // The SELF value contains its own field twice, which feeds the growth check at the end of the
    // test.
    const std::vector<std::string> values = {"17", "given", "<SELF>x<SELF>"};
    struct Case {
        const char* cell;
        const char* part;
        const char* expected;
        const char* why;
    };
    const Case cases[] = {
        {"<PART>-<DATE>", "AB", "AB-given", "part shorter than its field, then the DATE variable"},
        {"<PART>-<TIME>", "AB", "AB-09:05", "PART and the current time"},
        {"<MEASDATE> <MEASTIME>", "", "30 Nov 2023 17:45", "the measurement's date and time"},
        {"<OPERATOR>", "", "17", "a TEXT pair by its key"},
        {"<date>", "", "<date>", "names are case-sensitive"},
        {"<UNKNOWN> <PART>", "X", "<UNKNOWN> X", "an unknown name stays, the scan goes on"},
        {"a <PART", "X", "a <PART", "'<' without '>' is left alone"},
        {"<PART><PART>   ", "X", "XX", "every occurrence, trailing blanks removed"},
        {"<PART>", "<PART>", "<PART>", "a value is not scanned again"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CViewHeaderComponent::SubstituteFields(c.cell, names, values, c.part, measured, now), c.expected)
            << c.why;

    // Without the DATE variable the current date stands in.
    EXPECT_EQ(CViewHeaderComponent::SubstituteFields("<PART>-<DATE>", {}, {}, "AB", measured, now),
              "AB-07 Mar 2024");

    // A value holding its own field twice grows the cell at each replacement; the scan
    // stops instead of running on without end.
    const std::string grown = CViewHeaderComponent::SubstituteFields("<SELF>z<SELF>", names, values, "", measured, now);
    // More than the 13 characters of the input shows that replacement happened; under 20000 shows
    // that the scan stopped.
    EXPECT_GT(grown.size(), 13u);
    EXPECT_LT(grown.size(), 20000u);
}

TEST(HeaderComponent, SetVariablesSubstitutesEveryCellOnce)
{
    const std::string path = fixture::WriteTempFile("fields.hdr", "<PART>-<DATE>\n\n<OPERATOR>\n");
    auto header = MakeHeader(path);
    // Cell 0 holds two fields; the DATE pair wins over the built-in date, giving "AB-today".
    header->SetVariables({"DATE", "OPERATOR"}, {"today", "17"}, "AB", 0);
    EXPECT_EQ(header->GetCell(0, 0), "AB-today");
    EXPECT_EQ(header->GetCell(0, 2), "17");
}

TEST(HeaderComponent, LegendZeroRemovesTheLineAndItsHeight)
{
    const std::string path = fixture::WriteTempFile("legend.hdr", "a\nb\nc\n");
    double heights[2] = {};
    for (int legendSetting : {1, 0}) {
        // The Legend setting is read when the component is built or measured; the constructor's
        // legend flag alone does not show the legend.
        fixture::ScopedSettings settings({{"Legend", legendSetting, 1}});
        auto header = MakeHeader(path, "Title", "", true);
        header->SetVariables({}, {}, "P", 0);
        EXPECT_EQ(header->HasLegend(), legendSetting != 0);
        CRecordingDrawContext dc;
        heights[legendSetting] = header->GetHeight(0, 0.0, dc, Page);
        const DrawSize cell = Cell(dc);
        // Cell form: three rows, the title, half a line above and below; the legend adds one.
        EXPECT_DOUBLE_EQ(heights[legendSetting], (5.0 + legendSetting) * cell.cy / Page.Height());

        CRecordingDrawContext drawn;
        header->Draw(0, 1, drawn, Page);
        const std::vector<std::string> texts = Texts(drawn);
        // Message 10237 is looked for among the drawn texts; it appears only when the legend is
        // on.
        const bool hasLegend = std::find(texts.begin(), texts.end(), FormatMessage(10237)) != texts.end();
        EXPECT_EQ(hasLegend, legendSetting != 0);
    }
    EXPECT_GT(heights[1], heights[0]);
}

TEST(HeaderComponent, TheLegendTakesItsColoursFromTheSettingsAtEveryDrawing)
{
    auto header = MakeHeader("", "", "", true);
    header->SetVariables({}, {}, "P", 0);
    // Two runs with different colours show that each Draw rereads PlusOutTolColor instead of
    // keeping the first value.
    for (DrawColor plusOut : {0x0000FFu, 0x123456u}) {
        fixture::ScopedSettings settings({{"PlusOutTolColor", static_cast<int>(plusOut), 0x0000FF}});
        CRecordingDrawContext dc;
        header->Draw(0, 1, dc, Page);
        bool seen = false;
        for (const DrawCall& c : dc.Of(DrawCall::Text)) {
            if (c.text == FormatMessage(10240)) {
                EXPECT_EQ(c.state.textColor, plusOut);
                seen = true;
            }
            if (c.text == FormatMessage(1105)) {
                // Message 1105 stays black whatever the setting.
                EXPECT_EQ(c.state.textColor, 0u);
            }
            if (c.text == FormatMessage(10238)) {
                // Message 10238 is green.
                EXPECT_EQ(c.state.textColor, 0x00FF00u);
            }
        }
        EXPECT_TRUE(seen);
        // The context's colour after Draw must be black, so later drawing is not tinted by the
        // legend.
        EXPECT_EQ(dc.GetState().textColor, 0u) << "black again after the legend";
    }
}

TEST(HeaderComponent, ThePlainFormNamesTheFileAfterTheLastSlash)
{
    const std::time_t measured = LocalTime(2024, 1, 2, 3, 4);
    struct Case {
        const char* path;
        const char* section;
        std::string expected;
    };
    const std::string part = FormatMessage(10112) + "=P7";
    const std::string file = "  " + FormatMessage(10113) + "=";
    // Fields are joined by two blanks. The section field is added only when a section name is set,
    // and an empty path drops the file field. A dot in a folder name such as run.1 does not affect
    // the name kept after the last slash.
    const Case cases[] = {
        {"/data/run.1/BLADE.ANA", "S1", part + file + "BLADE.ANA  02 Jan 2024 03:04  " + FormatMessage(10159) + "=S1"},
        {"BLADE.ANA", "", part + file + "BLADE.ANA  02 Jan 2024 03:04"},
        {"", "", part + "  02 Jan 2024 03:04"},
    };
    for (const Case& c : cases) {
        // An empty file path always gives the plain form, whatever the path set below.
        auto header = MakeHeader("");
        header->SetVariables({}, {}, "P7", measured);
        header->SetAnalysisPath(c.path);
        header->SetSectionName(c.section);
        EXPECT_TRUE(header->IsPlainForm());
        EXPECT_EQ(header->GetPlainLine(), c.expected) << c.path;
    }
}

TEST(HeaderComponent, ThePlainFormWrapsTheVariablesAndCountsTheirLines)
{
    // Nine variables of 30 characters: as many to a line as fit after one character in.
    std::vector<std::string> names, values;
    for (int i = 0; i < 9; ++i) {
        names.push_back("NAME" + std::to_string(i));
        // Each variable is given 24 value characters, so name and value make up a 30-character
        // entry.
        values.push_back(std::string(30 - 6, 'v'));
    }
    auto header = MakeHeader("", "Title", "Note");
    header->SetVariables(names, values, "P", 0);
    CRecordingDrawContext dc;
    const double height = header->GetHeight(0, 0.0, dc, Page);
    const DrawSize cell = Cell(dc);
    CRecordingDrawContext drawn;
    header->Draw(0, 1, drawn, Page);
    std::vector<DrawCall> vars;
    DrawCall note{};
    for (const DrawCall& c : drawn.Of(DrawCall::Text)) {
        if (c.text.rfind("NAME", 0) == 0)
            vars.push_back(c);
        if (c.text == "Note")
            note = c;
    }
    ASSERT_EQ(vars.size(), 9u);
    // Each entry takes 31 cells, 30 characters and a gap, after one character of left margin. If
    // cell.cx were 8, (1000 - 8) / 248 gives 4 entries to a line.
    const int perLine = (Page.Width() - cell.cx) / (31 * cell.cx);
    int lines = 1;
    for (size_t i = 1; i < vars.size(); ++i) {
        // A change in y means the entry began a new line.
        if (vars[i].from.y != vars[i - 1].from.y) {
            ++lines;
            EXPECT_EQ(vars[i].from.x, cell.cx) << "a new line starts one character in";
            EXPECT_EQ(vars[i].from.y, vars[i - 1].from.y + cell.cy);
        } else {
            EXPECT_EQ(vars[i].from.x, vars[i - 1].from.x + 31 * cell.cx);
        }
    }
    // Ceiling division: with 4 to a line, nine entries take 3 lines.
    EXPECT_EQ(lines, (9 + perLine - 1) / perLine);
    // First line, title, the variables' lines, the note, and half a line above and below.
    EXPECT_EQ(vars.front().from.y, cell.cy / 2 + 2 * cell.cy);
    // The note follows the last variable line directly.
    EXPECT_EQ(note.from.y, vars.back().from.y + cell.cy);
    EXPECT_DOUBLE_EQ(height, (2.0 + 1 + 1 + lines) * cell.cy / Page.Height());
}

}  // namespace header_component_test
