// Page templates: which file a row reads, and the components a template text gives,
// each list described as (class, top, left, bottom, right).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "datafiles/CaptureSink.h"
#include "DocComposition.h"
#include "SampleCopy.h"
#include "TestFiles.h"
#include "datafiles/NominalFile.h"
#include "datafiles/ToleranceFile.h"
#include "geometry/BestFit.h"
#include "platform/Messages.h"
#include "report/PageRender.h"
#include "report/QtDrawContext.h"
#include "report/SorviDoc.h"
#include "report/ViewCmmComponent.h"
#include "report/ViewFooterComponent.h"
#include "report/ViewFormPlotComponent.h"
#include "report/ViewHeaderComponent.h"
#include "report/ViewMatrixComponent.h"
#include "report/ViewTextBoxComponent.h"
#include "report/ViewZoneFormComponent.h"

namespace sorvi_doc_template_test {

namespace {

// The column codes as the analysis holds them in m_calcCodes; templates name the same columns by
// keyword (LECONT, CVCONT, MAXTHK).
enum Code { kLeCont = 3, kCvCont = 5, kMaxThk = 27 };

using doclist::Describe;
using doclist::First;
using doclist::KindOf;
using doclist::Placed;

// What Describe gives for a page break, all four edges zero; every non-empty list composed here
// ends with one.
const Placed kBreak{"Break", 0, 0, 0, 0};

// Splits on '\n' alone, so a '\r' stays on its line; the loop stops once start reaches the size,
// so "a\nb\n" gives {"a", "b"} with no empty last line, and empty text gives none.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// A folder of its own per case, holding the nominal path's folder PARTS.
std::string CaseFolder(const std::string& name)
{
    // Removing the folder first keeps files written by an earlier run of the same case from being
    // found; create_directories also makes the case folder itself.
    const std::string folder = TestPath("tpl/" + name + "/");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "PARTS");
    return folder;
}

// A computed analysis filled by hand: one row per named section (all with tolerance
// sections unless told), the given column codes with band -0.01 .. 0.01, a fit of the
// row in set-up 1, and the nominal file nominal.
struct Analysis {
    // Doc moves this pointer into the document and leaves it null, so every change to the analysis
    // must come before Doc.
    std::unique_ptr<CAnalysisFile> a;

    Analysis(std::vector<std::string> names, std::vector<int> codes, std::string nominal,
             std::vector<std::string> tolerated = {})
    {
        std::vector<fixture::SectionSpec> specs;
        for (const std::string& name : names)
            specs.push_back({name, fixture::Bands(2, -0.01, 0.01)});
        a = fixture::MakeAnalysis(specs, 0);
        a->m_nominalFile = std::move(nominal);
        // The count has to agree with the codes pushed below and with the cells of each row built
        // later.
        a->m_calcCount = static_cast<int>(codes.size());
        for (int code : codes)
            a->m_calcCodes.push_back(static_cast<uint8_t>(code));
        a->m_flavor->m_options[CFlavorFile::OPT_AUTOPLOT] = 4;
        a->m_tolerances = std::make_unique<CToleranceFile>(std::string(), std::string(), std::string());
        // An empty list gives every named section a tolerance section; passing a shorter list
        // leaves rows that ReadTemplate gives no pages.
        if (tolerated.empty())
            tolerated = names;
        for (const std::string& name : tolerated) {
            CToleranceSection t;
            t.m_name = name;
            // This LE zone, 0.25, is the edge distance the plot takes when SET ZONE ON comes
            // before SET POINTTOL ON.
            t.m_leZone = 0.25;
            t.m_teZone = 0.75;
            a->m_tolerances->m_sections.push_back(t);
        }
        for (size_t r = 0; r < names.size(); ++r) {
            std::vector<CAnalysisCell> row(codes.size());
            for (CAnalysisCell& cell : row) {
                cell.m_valid = 1;
                cell.m_minusTol = -0.01;
                cell.m_plusTol = 0.01;
            }
            a->m_cells.push_back(row);
            // One slot per fit group, holding an index into the section's best fits or -1 for
            // none; only group 0 gets a fit, so a BESTFIT line with set-up 1 finds one and set-up
            // 2 does not.
            std::array<int, CAnalysisFile::kFitGroupCount> fitSlots;
            fitSlots.fill(-1);
            fitSlots[0] = a->m_model->GetSection(static_cast<int>(r))->AddBestFit(std::make_unique<CBestFit>(4));
            a->m_rowFitIndex.push_back(fitSlots);
        }
        a->m_calculated = 1;
    }
    // Call once only: a second call would hand the document the null left by the first.
    std::unique_ptr<CSorviDoc> Doc()
    {
        auto doc = std::make_unique<CSorviDoc>();
        doc->SetAnalysis(std::move(a));
        return doc;
    }
};

// Reads one template text as the common template of a one-row analysis with the columns
// CVCONT and MAXTHK.
std::unique_ptr<CSorviDoc> ReadText(const std::string& caseName, const std::string& text, bool* result = nullptr,
                                    int writeOutputs = 0)
{
    // The template lies beside the nominal PARTS/R5.NOM with the nominal's extension replaced by
    // .TPL; row S01 has no file of its own, so this common one is read.
    const std::string folder = CaseFolder(caseName);
    WriteFileAtomic(folder + "PARTS/R5.TPL", text);
    Analysis an({"S01"}, {kCvCont, kMaxThk}, folder + "PARTS/R5.NOM");
    auto doc = an.Doc();
    const bool read = doc->ReadTemplate(0, writeOutputs);
    if (result)
        *result = read;
    return doc;
}

// --- Which file --------------------------------------------------------------------------

TEST(SorviDocTemplate, TheRowsOwnTemplateElseTheCommonOne)
{
    // A file with '_' in its name holds a HEADER, the others a ZONEFORM: the list tells
    // which was read.
    struct Case {
        const char* name;
        std::string nominal;  // relative to the case folder
        std::string section;
        std::vector<std::string> files;
        bool read;
        std::string kind;
    };
    // Each case lists the files written and whether row 0 reads one. With "PARTS/R5" (no
    // extension), nothing is read although PARTS/R5.TPL exists. A '.' in the folder name is passed
    // over, so jobs.v2/R5.NOM leads to jobs.v2/R5.TPL and not to jobs.TPL. A section name holding
    // '/' or NUL falls back to the common file.
    const Case cases[] = {
        {"own template first", "PARTS/R5.NOM", "S01", {"PARTS/R5_S01.TPL", "PARTS/R5.TPL"}, true, "Header"},
        {"else the common one", "PARTS/R5.NOM", "S01", {"PARTS/R5.TPL", "PARTS/R5_S02.TPL"}, true, "ZoneForm"},
        {"a name made on Windows in other case", "PARTS/R5.NOM", "S01", {"PARTS/r5_s01.tpl"}, true, "Header"},
        {"the common one in other case", "PARTS/R5.NOM", "S01", {"PARTS/r5.Tpl"}, true, "ZoneForm"},
        {"no template: no pages", "PARTS/R5.NOM", "S01", {"R5.TPL", "PARTS/R5.TPL.BAK"}, false, ""},
        {"a nominal without extension", "PARTS/R5", "S01", {"PARTS/R5.TPL", "PARTS/R5_S01.TPL"}, false, ""},
        {"a '.' in the folder name does not cut", "jobs.v2/R5.NOM", "S01", {"jobs.v2/R5.TPL", "jobs.TPL"}, true,
         "ZoneForm"},
        {"a '.' in the folder and none in the name", "jobs.v2/R5", "S01", {"jobs.TPL", "jobs_S01.TPL"}, false, ""},
        {"a section name with '/' uses the common template", "PARTS/R5.NOM", "X/S01",
         {"PARTS/R5_X/S01.TPL", "PARTS/R5.TPL"}, true, "ZoneForm"},
        {"a section name with a NUL uses the common template", "PARTS/R5.NOM", std::string("S0\0X", 4),
         {"PARTS/R5_S0.TPL", "PARTS/R5.TPL"}, true, "ZoneForm"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string folder = CaseFolder("file" + std::to_string(i++));
        for (const std::string& f : c.files) {
            // Paths such as PARTS/R5_X/S01.TPL need their own folders made before writing.
            std::filesystem::create_directories(std::filesystem::path(folder + f).parent_path());
            // Every file places one component over the top tenth: the edges x0 x1 y0 y1 = 0 100 0
            // 10 read as percents and come out as top 0, left 0, bottom 0.1, right 1.
            WriteFileAtomic(folder + f, f.find('_') != std::string::npos ? "HEADER 0 100 0 10\n"
                                                                            : "ZONEFORM 0 100 0 10\n");
        }
        // The tolerance section takes the case's name, and the model section is renamed to it
        // below, so the two names agree.
        Analysis an({"S"}, {kCvCont}, folder + c.nominal, {c.section});
        // The name as the math file may hold it (with '/' or NUL).
        an.a->m_model->GetSection(0)->SetName(c.section);
        auto doc = an.Doc();
        // When nothing is read, no component and no page break may be left behind.
        EXPECT_EQ(doc->ReadTemplate(0, 0), c.read) << c.name;
        if (c.read)
            EXPECT_EQ(Describe(*doc), (std::vector<Placed>{{c.kind, 0, 0, 0.1, 1}, kBreak})) << c.name;
        else
            EXPECT_TRUE(doc->m_components.empty()) << c.name;
    }
}

// S02 has a file of its own, but without a tolerance section its row reads nothing and adds
// nothing. Row S01 then reads the common template: a header and its break, two entries.
TEST(SorviDocTemplate, ASectionWithoutToleranceSectionGetsNoPages)
{
    const std::string folder = CaseFolder("untolerated");
    WriteFileAtomic(folder + "PARTS/R5_S02.TPL", "HEADER 0 100 0 10\n");
    WriteFileAtomic(folder + "PARTS/R5.TPL", "HEADER 0 100 0 10\n");
    Analysis an({"S01", "S02"}, {kCvCont}, folder + "PARTS/R5.NOM", {"S01"});
    auto doc = an.Doc();
    EXPECT_FALSE(doc->ReadTemplate(1, 0));
    EXPECT_TRUE(doc->m_components.empty());
    EXPECT_TRUE(doc->ReadTemplate(0, 0));
    EXPECT_EQ(doc->m_components.size(), 2u);
}

// --- Statements ----------------------------------------------------------------------------

TEST(SorviDocTemplate, StatementsAndPageBreaks)
{
    // HEADER 0 100 0 10 gives top 0, left 0, bottom 0.1, right 1.
    const Placed header{"Header", 0, 0, 0.1, 1};
    // A number written with a tail leaves its statement out, said with the line and the
    // token as written; a number written as no number at all stays unsaid.
    struct Said {
        // A warning expected from the read: its message id, the template line counted from 1, and
        // the offending token as it stands.
        int id;
        int line;
        const char* token;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<Placed> list;
        std::vector<Said> said = {};
    };
    // "plot 0 50% 10 60" places Plot at top 0.1 (y0 10), left 0 (x0 0), bottom 0.6 (y1 60) and
    // right 0.5 (x1 50), with the '%' dropped. A template that places nothing is still read but
    // gives an empty list, not even a break. Of the BESTFIT lines only the last is kept, and
    // Describe names it Footer.
    const Case cases[] = {
        {"coordinates with a tail: left out, not placed at their leading digits",
         "plot 0 50,5 10 60 cvcont\nHEADER 0 100 0 10mm\nHEADER 0 100 0 10\nNOTE 0 1,5 0 10\n", {header, kBreak},
         {{11162, 1, "50,5"}, {11162, 2, "10mm"}}},
        {"a set-up or a count with a tail",
         "BESTFIT 50 100 60 100 1x\nTEXT 0 100 90 100 LEFT 1.0\nHEADER 0 100 0 10\n", {header, kBreak},
         {{11163, 1, "1x"}, {11163, 2, "1.0"}}},
        {"lower case and percent signs", "plot 0 50% 10 60 cvcont cvx\n", {{"Plot", 0.1, 0, 0.6, 0.5}, kBreak}},
        {"x0 equal to x1, y1 above 100, a negative x0",
         "PLOT 50 50 0 100 CVCONT\nPLOT 0 100 0 101 CVCONT\nHEADER -1 100 0 10\n", {}},
        {"no CHORD column, no characteristic, a section parameter",
         "PLOT 0 100 0 50 CHORD\nPLOT 0 100 0 50 NOSUCH\nPLOT 0 100 0 50 LE_OFFSET\n", {}},
        {"too few tokens, unreadable coordinates, an unknown keyword",
         "HEADER 0 100 0\nHEADER 0 100 X 10\nFOOTER 0 100 0 10\nPLOT 0 100 0 10\n", {}},
        {"NEWPAGE first and twice give no empty page",
         "NEWPAGE\nHEADER 0 100 0 10\nNEWPAGE\nNEWPAGE\nZONEFORM 0 100 10 100\nNEWPAGE\n",
         {header, kBreak, {"ZoneForm", 0.1, 0, 1, 1}, kBreak}},
        {"a NEWPAGE line of up to four tokens breaks, of five is ignored",
         "HEADER 0 100 0 10\nNEWPAGE 1 2 3\nHEADER 0 100 0 10\nNEWPAGE 1 2 3 4\n",
         {header, kBreak, header, kBreak}},
        {"blank lines, CR LF ends, surrounding space", "\r\n   \r\n  header 0 100 0 10  \r\n", {header, kBreak}},
        {"'#' separates, a tab ends only the first token",
         "HEADER\t0#100#0#10\nHEADER 0\t100 0 10\n", {header, kBreak}},
        {"BESTFIT set-ups: 11 and 0 out of range, 2 without a fit of the row, 1 kept",
         "BESTFIT 50 100 60 100 11\nBESTFIT 50 100 60 100 0\nBESTFIT 50 100 60 100 2\nBESTFIT 50 100 60 100 X\n"
         "BESTFIT 50 100 60 100 1 LE\n",
         {{"Footer", 0.6, 0.5, 1, 1}, kBreak}},
        {"CMM and ZONEFORM", "CMM 0 100 0 100\nZONEFORM 10 20 30 40\n",
         {{"Cmm", 0, 0, 1, 1}, {"ZoneForm", 0.3, 0.1, 0.4, 0.2}, kBreak}},
        {"TEXT with a bad alignment or count is ignored, its lines read as statements",
         "TEXT 0 100 0 10 MIDDLE 1\nHEADER 0 100 0 10\nTEXT 0 100 0 10 LEFT X\n", {header, kBreak}},
        {"a negative count: an empty box", "TEXT 0 100 90 100 LEFT -3\n", {{"Text", 0.9, 0, 1, 1}, kBreak}},
        {"TEXT past the end drops the box and ends the template",
         "HEADER 0 100 0 10\nTEXT 0 100 90 100 LEFT 3\nHEADER 0 100 0 10\n", {header, kBreak}},
        {"a huge count reads to the end", "TEXT 0 100 90 100 LEFT 2000000000\nline\n", {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool read = false;
        // The sink is declared before ReadText, so the warnings that read produces are in
        // sink.shown when checked.
        CaptureSink sink;
        const std::string name = "stmt" + std::to_string(i++);
        auto doc = ReadText(name, c.text, &read);
        EXPECT_TRUE(read);
        EXPECT_EQ(Describe(*doc), c.list);
        ASSERT_EQ(sink.shown.size(), c.said.size());
        for (size_t k = 0; k < c.said.size(); ++k) {
            const Said& said = c.said[k];
            const std::string& text = sink.shown[k].text;
            EXPECT_EQ(sink.shown[k].id, said.id);
            EXPECT_EQ(sink.shown[k].kind, MessageKind::Warning);
            EXPECT_EQ(text, FormatMessage(said.id, {TestPath("tpl/" + name + "/PARTS/R5.TPL"), std::to_string(said.line),
                                                    said.token, SplitLines(c.text)[size_t(said.line - 1)]}));
        }
    }
}

TEST(SorviDocTemplate, PlotTakesItsColumnsBandZonesAndFit)
{
    const std::string folder = CaseFolder("plot");
    WriteFileAtomic(folder + "PARTS/R5.TPL",
                    "PLOT 0 50 10 60 CVCONT CVX\nPLOT 0 100 0 50 MAXTHK LE TE XX\nPLOT 0 100 0 50 LECONT\n");
    // Columns MAXTHK, CVCONT, CVCONT: the first CVCONT column is the plot's.
    Analysis an({"S01"}, {kMaxThk, kCvCont, kCvCont, kLeCont}, folder + "PARTS/R5.NOM");
    an.a->m_cells[0][1].m_minusTol = -0.02;
    an.a->m_cells[0][1].m_plusTol = 0.02;
    an.a->m_cells[0][2].m_minusTol = -0.5;
    CBestFit* fit = an.a->m_model->GetSection(0)->GetBestFit(an.a->m_rowFitIndex[0][0]);
    // CVX zone range 0.1 .. 0.2. Its midpoint 0.15, with the ±0.02 band of cell [0][1], gives the
    // expected 0.13 .. 0.17.
    fit->m_zoneMin[0] = 0.1;
    fit->m_zoneMax[0] = 0.2;
    // LE zone range 1.0 .. 1.0, so the LECONT band of ±0.01 lands at 0.99 .. 1.01.
    fit->m_zoneMin[2] = 1.0;
    fit->m_zoneMax[2] = 1.0;
    auto doc = an.Doc();
    ASSERT_TRUE(doc->ReadTemplate(0, 1));
    std::vector<CViewFormPlotComponent*> plots;
    for (const auto& c : doc->m_components)
        if (auto* p = dynamic_cast<CViewFormPlotComponent*>(c.get()))
            plots.push_back(p);
    ASSERT_EQ(plots.size(), 3u);
    struct Expected {
        std::array<int, 4> zones;
        double lower, upper;
    };
    // CVCONT: its band moved onto the convex range 0.1 .. 0.2; MAXTHK (no zone): the cell's
    // band; LECONT: moved onto the LE range.
    const Expected expected[] = {{{1, 0, 0, 0}, 0.13, 0.17}, {{0, 0, 1, 1}, -0.01, 0.01}, {{1, 1, 1, 1}, 0.99, 1.01}};
    for (size_t i = 0; i < 3; ++i) {
        double side, end, lower, upper, scale;
        PlotZoneSwitches zones;
        plots[i]->GetPlotParameters(side, end, lower, upper, scale, zones);
        for (int z = 0; z < 4; ++z)
            EXPECT_EQ(plots[i]->GetZoneOn(z), expected[i].zones[static_cast<size_t>(z)]) << i << " zone " << z;
        EXPECT_NEAR(lower, expected[i].lower, 1e-12) << i;
        EXPECT_NEAR(upper, expected[i].upper, 1e-12) << i;
        EXPECT_EQ(scale, 0.0) << i;
        // The auto-output mode 1 follows the writeOutputs value 1 passed to ReadTemplate above.
        EXPECT_EQ(plots[i]->GetAutoOutputMode(), 1) << i;
        std::string name;
        plots[i]->GetName(name);
        EXPECT_NE(name.find("S01"), std::string::npos) << name;
    }
}

TEST(SorviDocTemplate, SetLinesGiveThePlotsAfterThemTheirSettings)
{
    struct Expected {
        int thickness, whiskers, zoneFormFlag, zoneFormCount, stockPlot;
        double sideMag, endMag, leZone;
    };
    struct Case {
        const char* name;
        std::string sets;
        Expected plot;
        std::vector<int> said = {};  // the lines left out for a number with a tail
    };
    // The analysis: ZONEFORM NOMINAL, STOCKPLOT 3, zone-form results of 30 values a row.
    const double noEdges = 1.0;  // the plot's own default edge distance
    const Case cases[] = {
        {"start values", "", {0, 0, 0, 0, 0, 0.0, 0.0, noEdges}},
        {"THICKNESS ALL, WHISKERS OUT, magnifications, STOCK and POINTTOL on",
         "SET THICKNESS ALL\nSET WHISKERS OUT\nSET SIDEMAG 250.5\nset endmag 40\nSET STOCK ON\nSET POINTTOL ON\n",
         {-2, 1, 1, 0, 3, 250.5, 40.0, noEdges}},
        {"non-numeric values read 0", "SET THICKNESS 4\nSET THICKNESS X\nSET SIDEMAG 5\nSET SIDEMAG ABC\n",
         {0, 0, 0, 0, 0, 0.0, 0.0, noEdges}},
        {"unlisted values leave the switches", "SET WHISKERS ALL\nSET WHISKERS SOME\nSET STOCK ON\nSET STOCK YES\n",
         {0, 2, 0, 0, 3, 0.0, 0.0, noEdges}},
        {"ZONE on: the zone-form values and the edge distances before POINTTOL",
         "SET ZONE ON\nSET POINTTOL ON\nSET THICKNESS 3\n", {3, 0, 0, 30, 0, 0.0, 0.0, 0.25}},
        {"SET after the PLOT does not reach it", "PLOT 0 100 0 50 CVCONT\nSET THICKNESS 7\n",
         {0, 0, 0, 0, 0, 0.0, 0.0, noEdges}},
        // ENDMAG 5,5 drew at 5 and SIDEMAG 20x at 20: such a line is left out, the value before it stands.
        {"values with a tail are left out",
         "SET SIDEMAG 12\nSET SIDEMAG 20x\nSET ENDMAG 5,5\nSET THICKNESS 2\nSET THICKNESS 3.5\nSET ENDMAG 4 5\n",
         {2, 0, 0, 0, 0, 12.0, 4.0, noEdges}, {2, 3, 5}},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string folder = CaseFolder("set" + std::to_string(i++));
        WriteFileAtomic(folder + "PARTS/R5.TPL", c.sets + "PLOT 0 100 0 50 CVCONT\n");
        Analysis an({"S01"}, {kCvCont}, folder + "PARTS/R5.NOM");
        // These settings show only through SET lines: the stock plot 3 through SET STOCK ON, and
        // the 30 values of each zone-form row through SET ZONE ON.
        an.a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 2;
        an.a->m_flavor->m_stockPlot = 3;
        for (auto& m : an.a->m_zoneForm)
            m = std::make_unique<CMatrix>(1, 30);
        auto doc = an.Doc();
        CaptureSink sink;
        ASSERT_TRUE(doc->ReadTemplate(0, 0)) << c.name;
        std::vector<int> lines;
        for (const CaptureSink::Shown& shown : sink.shown) {
            EXPECT_TRUE(shown.id == 11162 || shown.id == 11163) << shown.text;
            const size_t at = shown.text.find("Line ");
            // The line is read from the number after "Line " in the message text; a text without
            // it yields 0, which no expected list holds.
            lines.push_back(at == std::string::npos ? 0 : std::stoi(shown.text.substr(at + 5)));
        }
        EXPECT_EQ(lines, c.said) << c.name;
        const auto* plot = First<CViewFormPlotComponent>(*doc);
        ASSERT_NE(plot, nullptr) << c.name;
        EXPECT_EQ(plot->GetThicknessIndex(), c.plot.thickness) << c.name;
        EXPECT_EQ(plot->GetWhiskerMode(), c.plot.whiskers) << c.name;
        EXPECT_EQ(plot->GetZoneFormFlag(), c.plot.zoneFormFlag) << c.name;
        EXPECT_EQ(plot->GetZoneFormCount(), c.plot.zoneFormCount) << c.name;
        EXPECT_EQ(plot->GetStockPlot(), c.plot.stockPlot) << c.name;
        EXPECT_EQ(plot->GetLeZoneValue(), c.plot.leZone) << c.name;
        double side, end, lower, upper, scale;
        PlotZoneSwitches zones;
        // GetPlotParameters is not callable through the const pointer First returned.
        const_cast<CViewFormPlotComponent*>(plot)->GetPlotParameters(side, end, lower, upper, scale, zones);
        EXPECT_EQ(side, c.plot.sideMag) << c.name;
        EXPECT_EQ(end, c.plot.endMag) << c.name;
    }
}

TEST(SorviDocTemplate, TextKeepsItsLinesExactly)
{
    const std::string lines = "  Blade Root, Lot a-17  \n\tsecond LINE 10% #3\n";
    // The count 2 takes the next two lines unchanged, with their spaces, tab, '%' and '#', which
    // in statements are stripped or separate tokens. The lower-case text statement after them
    // takes "x" as its one line.
    auto doc = ReadText("text", "TEXT 0 100 90 100 CENTER 2\n" + lines + "text 0 100 0 10 right 1\nx\n");
    EXPECT_EQ(Describe(*doc), (std::vector<Placed>{{"Text", 0.9, 0, 1, 1}, {"Text", 0, 0, 0.1, 1}, kBreak}));
    const auto* box = First<CViewTextBoxComponent>(*doc);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetAlignment(), TA_CENTER);
    EXPECT_EQ(box->GetLines(), (std::vector<std::string>{"  Blade Root, Lot a-17  ", "\tsecond LINE 10% #3"}));
}

TEST(SorviDocTemplate, HeaderBestFitAndCmmOfTheRow)
{
    const std::string folder = CaseFolder("boxes");
    WriteFileAtomic(folder + "PARTS/R5.TPL", "HEADER 0 100 0 10\nBESTFIT 0 100 60 100 2 CVX TE\nCMM 0 100 10 60\n");
    Analysis an({"S00", "S01"}, {kCvCont}, folder + "PARTS/R5.NOM");
    // Algorithm 1 is set and fit group 1 of row 1 gets a fit, so BESTFIT set-up 2 in this template
    // finds one.
    an.a->m_flavor->m_bestFits[1].algorithm = CFlavorFile::ALG_MINMAX;
    CSection* section = an.a->m_model->GetSection(1);
    an.a->m_rowFitIndex[1][1] = section->AddBestFit(std::make_unique<CBestFit>(4));
    auto doc = an.Doc();
    ASSERT_TRUE(doc->ReadTemplate(1, 0));
    const auto* header = First<CViewHeaderComponent>(*doc);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetTitle(), " ");
    EXPECT_FALSE(header->HasLegend());
    auto* footer = First<CViewFooterComponent>(*doc);
    ASSERT_NE(footer, nullptr);
    // CVX and TE on the BESTFIT line turn on footer zones 0 and 3 and leave 1 and 2 off.
    EXPECT_TRUE(footer->IsZoneShown(0));
    EXPECT_FALSE(footer->IsZoneShown(1));
    EXPECT_FALSE(footer->IsZoneShown(2));
    EXPECT_TRUE(footer->IsZoneShown(3));
    auto* cmm = First<CViewCmmComponent>(*doc);
    ASSERT_NE(cmm, nullptr);
    EXPECT_TRUE(cmm->IsSingleSection());
    // The CMM box is bound to the row being read, 1, and takes writeOutputs 0 as its auto-output
    // mode.
    EXPECT_EQ(cmm->GetSectionRow(), 1);
    EXPECT_EQ(cmm->GetAutoOutputMode(), 0);
}

TEST(SorviDocTemplate, TemplateModeReadsEveryRowThenTheSummaryPage)
{
    const std::string folder = CaseFolder("compose");
    WriteFileAtomic(folder + "PARTS/R5.TPL", "HEADER 0 100 0 10\nPLOT 0 100 10 100 CVCONT\n");
    WriteFileAtomic(folder + "PARTS/R5_S1.TPL", "CMM 0 100 0 100\n");
    Analysis an({"S0", "S1", "S2"}, {kCvCont}, folder + "PARTS/R5.NOM", {"S0", "S1"});
    auto doc = an.Doc();
    // S0 reads the common template (header, plot) and S1 its own (CMM). S2 has no tolerance
    // section and adds nothing. The summary header and matrix come last, with zero height and no
    // break after them.
    doc->Compose(0);
    const Placed header{"Header", 0, 0, 0.1, 1}, plot{"Plot", 0.1, 0, 1, 1};
    EXPECT_EQ(Describe(*doc), (std::vector<Placed>{header, plot, kBreak, {"Cmm", 0, 0, 1, 1}, kBreak,
                                                   {"Header", 0, 0, 0, 1}, {"Matrix", 0, 0, 0, 1}}));
}

// UTF-16 text in the header file or a template is named once per composition and handled
// as a file that cannot be read: the plain header; a row's own template passed over for
// the common one; no pages from it. A statement behind a byte-order mark (files joined
// together) is left out with its file and line named; a mark before prose says nothing.
TEST(SorviDocTemplate, Utf16TextAndStatementsBehindAMarkAreSaid)
{
    using namespace std::string_literals;
    const std::string folder = CaseFolder("wide");
    // UTF-16 bytes behind a little-endian byte-order mark. The same text serves as the header
    // file, the common template and row S2's own template.
    const std::string wide = "\xFF\xFE" "H\0E\0A\0D\0E\0R\0 \0" "0\0 \0" "1\0" "0\0" "0\0 \0" "0\0 \0" "9\0\n\0"s;
    const std::string mark = "\xEF\xBB\xBF";
    WriteFileAtomic(folder + "PARTS/R5.TPL", wide);
    WriteFileAtomic(folder + "PARTS/R5_S2.TPL", wide);
    WriteFileAtomic(folder + "PARTS/R5_S1.TPL", "HEADER 0 100 0 10\n" + mark + "  cmm 0 100 10 100\n" + mark +
                                                    "joined from another file\n" + mark + "\nZONEFORM 0 100 20 30\n");
    WriteFileAtomic(folder + "PARTS/R5.HDR", wide);
    Analysis an({"S0", "S1", "S2"}, {kCvCont}, folder + "PARTS/R5.NOM");
    an.a->m_flavor->m_headerText = folder + "PARTS/R5.HDR";
    auto doc = an.Doc();
    CaptureSink sink;
    doc->Compose(0);
    // Only one message names R5.TPL, though rows S0 and S2 both come to it. Rows S0 and S2 give no
    // pages, so only S1's page and the summary remain.
    const std::vector<std::pair<int, std::string>> said = {
        {10887, FormatMessage(10887, {folder + "PARTS/R5.HDR"})},
        {10887, FormatMessage(10887, {folder + "PARTS/R5.TPL"})},
        {11120, FormatMessage(11120, {folder + "PARTS/R5_S1.TPL", "2"})},
        {10887, FormatMessage(10887, {folder + "PARTS/R5_S2.TPL"})},
    };
    std::vector<std::pair<int, std::string>> shown;
    for (const CaptureSink::Shown& s : sink.shown)
        shown.emplace_back(s.id, s.text);
    EXPECT_EQ(shown, said);
    EXPECT_EQ(Describe(*doc), (std::vector<Placed>{{"Header", 0, 0, 0.1, 1}, {"ZoneForm", 0.2, 0, 0.3, 1}, kBreak,
                                                   {"Header", 0, 0, 0, 1}, {"Matrix", 0, 0, 0, 1}}));
    auto* header = First<CViewHeaderComponent>(*doc);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->IsPlainForm());
}

// --- The sample blade --------------------------------------------------------------------

class RecordingSink : public IMessageSink {
public:
    // Keeps id and text and drops status text. It is installed only around Load, so only messages
    // from loading are recorded.
    void ShowMessage(int id, const std::string& text, MessageKind) override { shown.push_back({id, text}); }
    void SetStatusText(const std::string&) override {}
    std::vector<std::pair<int, std::string>> shown;
};

// Counts non-white pixels inside r clipped to the image; right and bottom are exclusive.
int InkCount(const QImage& image, const DrawRect& r)
{
    int ink = 0;
    for (int y = std::max(0, r.top); y < std::min(image.height(), r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(image.width(), r.right); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++ink;
    return ink;
}

// The sample blade analysed with AUTOPLOT TEMPLATE and the sample template beside it;
// its template pages drawn as printed pages into PNG files for a look.
TEST(SorviDocTemplate, TheSampleBladeComposesAndDrawsItsTemplatePages)
{
    RecordingSink sink;
    IMessageSink* previous = SetMessageSink(&sink);
    const std::string folder = CaseFolder("sample");
    CopySampleForReport(folder, ReadTestFile(SampleFile("BLADE.RPT")), "AUTOPLOT TEMPLATE\n", true);

    CSorviDoc doc;
    doc.SetLogFolder(folder);
    doc.Load(folder + "BLADE.RPT");
    SetMessageSink(previous);
    ASSERT_NE(doc.GetAnalysis(), nullptr);
    // gtest streams the message only on failure, and then shown is not empty.
    EXPECT_TRUE(sink.shown.empty()) << sink.shown.front().second;
    const int rows = doc.GetAnalysis()->m_sectionCount;
    ASSERT_GT(rows, 0);

    // Two template pages per row, then the summary pages.
    std::vector<std::vector<std::unique_ptr<CViewComponent>>> pages(1);
    // Moving each component out leaves a null in doc.m_components while the breaks stay, so the
    // document's list is not used after this. pages starts with one page for the components before
    // the first break.
    for (auto& c : doc.m_components) {
        if (c->IsPageBreak())
            pages.emplace_back();
        else
            pages.back().push_back(std::move(c));
    }
    // More than two pages per row, since the summary pages follow the template pages.
    ASSERT_GT(pages.size(), static_cast<size_t>(2 * rows));
    for (int p = 0; p < 2 * rows; ++p) {
        const auto& page = pages[static_cast<size_t>(p)];
        ASSERT_FALSE(page.empty()) << p;
        EXPECT_NE(dynamic_cast<CViewHeaderComponent*>(page.front().get()), nullptr) << p;
    }
    EXPECT_NE(dynamic_cast<CViewFormPlotComponent*>(pages[0][1].get()), nullptr);
    EXPECT_NE(dynamic_cast<CViewCmmComponent*>(pages[1][1].get()), nullptr);

    // A4 at 150 pixels per inch with the printed page's margin.
    const int width = 1240, height = 1754;
    // 1754 / 33 gives a margin of 53 pixels on every side.
    const int margin = height / 33;
    const std::filesystem::path out = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(out);
    for (int p = 0; p < 2; ++p) {
        QImage image(width, height, QImage::Format_RGB32);
        // 5906 dots per meter is 150 dots per inch, matching the A4 size of 1240 × 1754 pixels.
        image.setDotsPerMeterX(5906);
        image.setDotsPerMeterY(5906);
        image.fill(Qt::white);
        const DrawRect pageRect{margin, margin, width - margin, height - margin};
        const auto& page = pages[static_cast<size_t>(p)];
        {
            // The painter ends when this block closes, before the pixels are counted and the image
            // saved.
            QPainter painter(&image);
            CQtDrawContext dc(painter, DeviceKind::Printer);
            RenderPage(dc, page, 1, pageRect, 1, {0, 0});
        }
        for (const auto& c : page)
            EXPECT_GT(InkCount(image, c->GetRect(1, pageRect)), 200) << "page " << p << " " << KindOf(c.get());
        const std::string name = "template-page-" + std::to_string(p + 1) + ".png";
        EXPECT_TRUE(image.save(QString::fromStdString((out / name).string()), "PNG"));
    }
}

}  // namespace

}  // namespace sorvi_doc_template_test
