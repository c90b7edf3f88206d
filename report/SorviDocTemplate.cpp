// Page templates (TPL files): a user's text file that places headers, section plots,
// best-fit boxes, zone forms, CMM reports and free text on report pages in percent of
// the page. One template is read per section row; every malformed statement is skipped
// without a word, since a template is hand-written and a report should still come out.
// What the writer cannot see is said: a template saved as UTF-16, a statement behind
// a byte-order mark (files joined together), and a number written with a tail ("5,5",
// "20x"), which is never taken for its leading digits: its statement is left out.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "analysis/TemplateFiles.h"
#include "datafiles/Keyword.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "report/SorviDoc.h"
#include "report/ViewCmmComponent.h"
#include "report/ViewFooterComponent.h"
#include "report/ViewFormPlotComponent.h"
#include "report/ViewHeaderComponent.h"
#include "report/ViewTerminatorComponent.h"
#include "report/ViewTextBoxComponent.h"
#include "report/ViewZoneFormComponent.h"

namespace {

constexpr int kZoneFormNominal = 2;
constexpr int kThicknessAll = -2;
constexpr int kMsgUtf16Text = 10887;
constexpr int kMsgTemplateLineMarked = 11120;
constexpr int kMsgTemplateNumberTail = 11162;
constexpr int kMsgTemplateWholeTail = 11163;

// A token of a statement that should be a number but carries a tail; the statement is
// left out and the caller says so.
struct NumberTail {
    size_t token = 0;
    bool whole = false;  // a whole number was asked for
};

// The settings of one template read; SET lines change them for the PLOT lines after.
struct TemplateSettings {
    bool pointTol = false;
    bool stock = false;
    bool zone = false;
    int whiskers = 0;
    int thickness = 0;
    double sideMag = 0.0;
    double endMag = 0.0;
};

// The first token ends at a blank or a tab; the others are runs of anything but blank,
// '%' and '#', so "10%" reads as 10 and a tab after the first token stays in its token.
std::vector<std::string> SplitStatement(std::string_view line)
{
    std::vector<std::string> tokens;
    const size_t firstEnd = line.find_first_of(" \t");
    tokens.emplace_back(line.substr(0, firstEnd));
    if (tokens.back().empty())
        tokens.clear();
    if (firstEnd == std::string_view::npos)
        return tokens;
    size_t pos = firstEnd + 1;  // the separator that ended the first token is used up
    while (pos < line.size()) {
        const size_t start = line.find_first_not_of(" %#", pos);
        if (start == std::string_view::npos)
            break;
        const size_t end = line.find_first_of(" %#", start);
        tokens.emplace_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return tokens;
}

bool OnOff(const std::string& value, bool& setting)
{
    if (value == "ON")
        setting = true;
    else if (value == "OFF")
        setting = false;
    else
        return false;
    return true;
}

// False, with the token, when the value is a number written with a tail: the setting stays.
bool ApplySetting(const std::string& name, const std::string& value, TemplateSettings& s, NumberTail& tail)
{
    auto real = [&](double& setting) {
        double v = 0.0;
        switch (ScanFieldDouble(value, v)) {
        case NumberScan::kWhole: setting = v; return true;
        case NumberScan::kNone: setting = 0.0; return true;
        case NumberScan::kTail: break;
        }
        tail = {2, false};
        return false;
    };
    if (name == "POINTTOL") {
        OnOff(value, s.pointTol);
    } else if (name == "STOCK") {
        OnOff(value, s.stock);
    } else if (name == "ZONE") {
        OnOff(value, s.zone);
    } else if (name == "WHISKERS") {
        if (value == "OFF")
            s.whiskers = 0;
        else if (value == "OUT")
            s.whiskers = 1;
        else if (value == "ALL")
            s.whiskers = 2;
    } else if (name == "THICKNESS") {
        int v = 0;
        const NumberScan scan = value == "ALL" ? NumberScan::kWhole : ScanFieldInt(value, v);
        if (scan == NumberScan::kTail) {
            tail = {2, true};
            return false;
        }
        s.thickness = value == "ALL" ? kThicknessAll : v;
    } else if (name == "SIDEMAG") {
        return real(s.sideMag);
    } else if (name == "ENDMAG") {
        return real(s.endMag);
    }
    return true;
}

// Tokens 1-4 as x0 x1 y0 y1 in percent; false unless 0 <= x0 < x1 <= 100 and likewise y.
struct Box {
    double top, left, bottom, right;
};
bool ReadBox(const std::vector<std::string>& tokens, Box& box, NumberTail& tail)
{
    double v[4];
    for (size_t i = 0; i < 4; ++i) {
        const NumberScan scan = ScanFieldDouble(tokens[i + 1], v[i]);
        if (scan == NumberScan::kTail)
            tail = {i + 1, false};
        if (scan != NumberScan::kWhole)
            return false;
    }
    if (!(v[0] >= 0.0 && v[0] < v[1] && v[1] <= 100.0 && v[2] >= 0.0 && v[2] < v[3] && v[3] <= 100.0))
        return false;
    box = {v[2] / 100.0, v[0] / 100.0, v[3] / 100.0, v[1] / 100.0};
    return true;
}

// The zones named by tokens 6 and later; none named shows all four.
std::array<int, 4> NamedZones(const std::vector<std::string>& tokens)
{
    std::array<int, 4> zones{};
    for (size_t i = 6; i < tokens.size(); ++i) {
        if (tokens[i] == "CVX")
            zones[0] = 1;
        else if (tokens[i] == "CCV")
            zones[1] = 1;
        else if (tokens[i] == "LE")
            zones[2] = 1;
        else if (tokens[i] == "TE")
            zones[3] = 1;
    }
    if (zones == std::array<int, 4>{})
        zones = {1, 1, 1, 1};
    return zones;
}

// The statements placed by x0 x1 y0 y1 in tokens 1-4.
bool IsPlacedKeyword(const std::string& word)
{
    for (const char* keyword : {"HEADER", "PLOT", "ZONEFORM", "CMM", "BESTFIT", "TEXT"})
        if (word == keyword)
            return true;
    return false;
}

bool IsStatementKeyword(const std::string& word)
{
    return word == "SET" || word == "NEWPAGE" || IsPlacedKeyword(word);
}

// A line (trimmed, upper case) that is a byte-order mark followed by a statement keyword:
// a statement the mark keeps from being read.
bool StatementBehindMark(const std::string& line)
{
    const size_t mark = ByteOrderMarkSize(line);
    if (mark == 0)
        return false;
    const std::vector<std::string> tokens = SplitStatement(Trim(std::string_view(line).substr(mark)));
    return !tokens.empty() && IsStatementKeyword(tokens[0]);
}

}  // namespace

bool CSorviDoc::OpenTemplate(int row, CTextFile& file)
{
    for (const std::string& name : m_analysis->GetTemplateNames(row)) {
        const std::string found = FindTemplateFile(name);
        if (found.empty())
            continue;
        if (file.Open(found, CTextFile::Mode::Read))
            return true;
        // UTF-16 text would read as lines of stray bytes: the row goes on as without the
        // file, and the user learns why its pages are missing.
        if (file.IsUtf16())
            SayOnce(found, kMsgUtf16Text, {found});
    }
    return false;
}

void CSorviDoc::SayOnce(const std::string& key, int id, std::initializer_list<std::string_view> args)
{
    if (m_said.insert(key).second)
        ShowMessage(id, args, MessageKind::Warning);
}

bool CSorviDoc::ReadTemplate(int row, int writeOutputs)
{
    if (!m_analysis || !m_analysis->m_flavor)
        return false;
    const CAnalysisFile& a = *m_analysis;
    const CFlavorFile& flavor = *a.m_flavor;
    const CToleranceSection* tolSection = RowToleranceSection(row);
    if (!tolSection)
        return false;
    CTextFile file;
    if (!OpenTemplate(row, file))
        return false;

    const CSection* section = RowSection(row);
    const size_t r = static_cast<size_t>(row);
    TemplateSettings settings;
    int counter = 0;
    // A best-fit footer shows the scale of the page's first form plot, whichever of
    // the two the template places first.
    CViewFormPlotComponent* pagePlot = nullptr;
    CViewFooterComponent* pageFooter = nullptr;
    auto linkScale = [&] {
        if (pagePlot && pageFooter)
            pageFooter->SetScaleSource(pagePlot);
    };
    auto place = [&](std::unique_ptr<CViewComponent> component, const Box& box) {
        for (int index = 0; index < 2; ++index)
            component->SetLayout(index, box.top, box.left, box.bottom, box.right);
        m_components.push_back(std::move(component));
        ++counter;
    };

    std::string raw;
    bool ended = false;
    int lineNumber = 0;
    // A statement left out for a number written with a tail: the token as written.
    auto sayTail = [&](const NumberTail& tail) {
        const std::string written = Trim(raw);
        const std::vector<std::string> tokens = SplitStatement(written);
        const std::string token = tail.token < tokens.size() ? tokens[tail.token] : written;
        SayOnce(file.GetPath() + "\n" + std::to_string(lineNumber),
                tail.whole ? kMsgTemplateWholeTail : kMsgTemplateNumberTail,
                {file.GetPath(), std::to_string(lineNumber), token, written});
    };
    while (!ended && file.ReadString(raw)) {
        ++lineNumber;
        const std::string line = ToUpper(Trim(raw));
        // A byte-order mark is skipped only at the very start of a file; elsewhere (files
        // joined together) it is text, as in every reader, and the statement behind it no
        // statement. That is said rather than left to silence.
        if (StatementBehindMark(line)) {
            SayOnce(file.GetPath() + "\n" + std::to_string(lineNumber), kMsgTemplateLineMarked,
                    {file.GetPath(), std::to_string(lineNumber)});
            continue;
        }
        const std::vector<std::string> tokens = SplitStatement(line);
        const size_t n = tokens.size();
        NumberTail tail;
        if (n >= 3 && tokens[0] == "SET" && !ApplySetting(tokens[1], tokens[2], settings, tail)) {
            sayTail(tail);
            continue;
        }
        if (n >= 1 && n <= 4) {
            if (tokens[0] == "NEWPAGE" && counter >= 1) {
                m_components.push_back(std::make_unique<CViewTerminatorComponent>());
                counter = 0;
                pagePlot = nullptr;
                pageFooter = nullptr;
            }
            continue;
        }
        Box box;
        if (n < 5)
            continue;
        if (!ReadBox(tokens, box, tail)) {
            // Lines of other words are no statements: they stay unread without a word.
            if (tail.token > 0 && IsPlacedKeyword(tokens[0]))
                sayTail(tail);
            continue;
        }
        const std::string& keyword = tokens[0];

        if (keyword == "HEADER") {
            auto header = std::make_unique<CViewHeaderComponent>(flavor.m_headerText, " ", flavor.m_noteText, false);
            header->SetVariables(a.m_textKeys, a.m_textValues, a.m_partName, a.m_date);
            header->SetSectionName(section ? section->GetName() : std::string());
            header->SetAnalysisPath(a.GetPathName());
            place(std::move(header), box);
        } else if (keyword == "PLOT" && n >= 6) {
            int code = -1, group = -1;
            if (!FindKeyword(tokens[5], code, group) || group != KEYWORD_CHARACTERISTIC)
                continue;
            int column = -1;
            for (int c = 0; c < a.m_calcCount && static_cast<size_t>(c) < a.m_calcCodes.size(); ++c) {
                if (a.m_calcCodes[static_cast<size_t>(c)] == code) {
                    column = c;
                    break;
                }
            }
            if (column < 0)
                continue;
            RowTolerances tol;
            int zone = GetRowTolerances(row, column, tol);
            if (zone < 0 || zone > 3)
                zone = 0;
            const size_t z = static_cast<size_t>(zone);
            auto plot = std::make_unique<CViewFormPlotComponent>(section, tol.fits[z], writeOutputs);
            const std::array<int, 4> zones = NamedZones(tokens);
            for (int k = 0; k < 4; ++k)
                plot->SetZoneOn(k, zones[static_cast<size_t>(k)]);
            plot->SetToleranceBand(tol.lower[z], tol.upper[z]);
            plot->SetMagnification(settings.sideMag, settings.endMag);
            if (settings.stock)
                plot->SetPlotOptions(flavor.m_stockMinMax, flavor.m_stockPlot);
            plot->SetPrintScale(0.0);
            plot->SetAxesAngle(0.0);
            plot->SetWhiskers(settings.whiskers,
                              r < a.m_nomPointDev.size() ? a.m_nomPointDev[r] : std::vector<double>());
            plot->SetThicknessIndex(settings.thickness);
            std::vector<std::vector<double>> zoneForm;
            if (settings.zone && ZoneFormRow(row, zoneForm))
                plot->SetZoneFormValues(static_cast<int>(zoneForm[0].size()), zoneForm[0], zoneForm[1], zoneForm[2],
                                        zoneForm[3]);
            else if (settings.pointTol)
                plot->SetZoneFormFlag(Option(CFlavorFile::OPT_ZONEFORM) == kZoneFormNominal ? 1 : 0);
            if (settings.zone)
                plot->SetEdgeThicknessDistances(tolSection->m_leZone, tolSection->m_teZone);
            // The drawing widens the band by the analysis's ExpandTols amount.
            plot->SetAnalysis(&a);
            if (!pagePlot) {
                pagePlot = plot.get();
                linkScale();
            }
            place(std::move(plot), box);
        } else if (keyword == "ZONEFORM") {
            auto zoneForm = std::make_unique<CViewZoneFormComponent>(&a);
            zoneForm->SetSection(section);
            place(std::move(zoneForm), box);
        } else if (keyword == "CMM") {
            auto cmm = std::make_unique<CViewCmmComponent>(m_analysis.get(), 0);
            cmm->SetSingleSection(row);
            place(std::move(cmm), box);
        } else if (keyword == "BESTFIT" && n >= 6) {
            int setup = 0;
            const NumberScan scan = ScanFieldInt(tokens[5], setup);
            if (scan == NumberScan::kTail)
                sayTail({5, true});
            if (scan != NumberScan::kWhole || setup < 1 || setup > CAnalysisFile::kFitGroupCount)
                continue;
            if (!section || r >= a.m_rowFitIndex.size())
                continue;
            const int slot = a.m_rowFitIndex[r][static_cast<size_t>(setup - 1)];
            if (slot < 0)
                continue;
            const CBestFit* fit = section->GetBestFit(slot);
            const std::array<const CBestFit*, 4> fits = {fit, fit, fit, fit};
            const BestFitRecord record =
                TranslateFitRecord(flavor.m_bestFits[static_cast<size_t>(setup - 1)], tolSection);
            // The magnification the template's plots use (SET SIDEMAG), else MAGNIFY's.
            const double magnification = settings.sideMag > 0.0 ? settings.sideMag : flavor.m_magnify1;
            auto footer = std::make_unique<CViewFooterComponent>(section, fits, record, 1.0, magnification,
                                                                 NamedZones(tokens));
            if (!pageFooter) {
                pageFooter = footer.get();
                linkScale();
            }
            place(std::move(footer), box);
        } else if (keyword == "TEXT" && n >= 7) {
            int alignment = -1;
            if (tokens[5] == "LEFT")
                alignment = 0;
            else if (tokens[5] == "CENTER")
                alignment = 1;
            else if (tokens[5] == "RIGHT")
                alignment = 2;
            int count = 0;
            if (alignment < 0)
                continue;
            const NumberScan scan = ScanFieldInt(tokens[6], count);
            if (scan == NumberScan::kTail)
                sayTail({6, true});
            if (scan != NumberScan::kWhole)
                continue;
            // A negative count reads no lines; the lines are read one by one, so a huge
            // count reserves nothing and simply meets the end of the file.
            auto text = std::make_unique<CViewTextBoxComponent>(alignment);
            for (int i = 0; i < count; ++i) {
                std::string textLine;
                if (!file.ReadString(textLine)) {
                    ended = true;
                    break;
                }
                ++lineNumber;
                text->AddLine(textLine);
            }
            if (ended)
                break;  // the box is dropped
            place(std::move(text), box);
        }
    }
    file.Close();
    if (counter > 0)
        m_components.push_back(std::make_unique<CViewTerminatorComponent>());
    return true;
}

bool CSorviDoc::ZoneFormRow(int row, std::vector<std::vector<double>>& values) const
{
    const CAnalysisFile& a = *m_analysis;
    for (const auto& m : a.m_zoneForm)
        if (!m || row < 0 || row >= m->GetRows())
            return false;
    const int n = a.m_zoneForm[1]->GetColumns();
    values.clear();
    for (size_t k = 1; k <= 4; ++k) {
        const double* p = (*a.m_zoneForm[k])[row];
        values.emplace_back(p, p + n);
    }
    return true;
}
