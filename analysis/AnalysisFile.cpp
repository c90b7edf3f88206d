#include "analysis/AnalysisFile.h"

#include <sys/stat.h>

#include <algorithm>

#include "analysis/TemplateFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

unsigned GetAlignmentFlags(const CSection& section)
{
    unsigned flags = 0;
    if (section.GetNoseType() == CSection::kSquareEnd)
        flags |= kAlignSquareNose;
    else if (section.GetNoseType() == CSection::kPartialEnd)
        flags |= kAlignPartialNose;
    if (section.GetTailType() == CSection::kSquareEnd)
        flags |= kAlignSquareTail;
    else if (section.GetTailType() == CSection::kPartialEnd)
        flags |= kAlignPartialTail;
    return flags;
}

CAnalysisFile::CAnalysisFile(const CTextFile& archive, int writeOutputs)
    : CAnalysisFile(archive.GetPath(), writeOutputs)
{
}

CAnalysisFile::CAnalysisFile(const std::string& path, int writeOutputs) : CParserFile(path, "", "")
{
    Init(writeOutputs);
}

CAnalysisFile::~CAnalysisFile()
{
    // The progress window goes first; the records refer to the model's frames,
    // so they go before the model.
    m_progress.reset();
    m_flavor.reset();
    m_nominalFileObj.reset();
    m_tolerances.reset();
    m_platform.reset();
    m_measRecords.clear();
    m_model.reset();
}

void CAnalysisFile::Init(int writeOutputs)
{
    m_lineCount = 0;
    m_progress.reset();
    m_flavor.reset();
    m_line.clear();
    m_keyword.clear();
    m_rest.clear();
    m_partName.clear();
    m_nominalFile.clear();
    m_toleranceFile.clear();
    m_mathFile.clear();
    m_statFile.clear();
    m_textKeys.clear();
    m_textValues.clear();
    m_textSources.clear();
    m_rowTitles.clear();
    m_columnTitles.clear();
    m_writeOutputs = static_cast<uint8_t>(writeOutputs);
    m_calculated = 0;
    m_outputsWritten = 0;
    m_filesWritten.clear();
    m_outputFailures.clear();
    m_cmmReportWritten = false;
    m_angleDecimals = 1;
    m_decimals = 4;
    m_sectionCount = 0;
    m_calcCount = 0;
    m_platformCount = 0;
    m_textCount = 0;
    m_dimensionCount = 0;
    m_lotIdIndex = m_lotSeqIndex = m_lotTotalIndex = m_lotSizeIndex = -1;
    m_lotSize = -1;
    m_refSection = m_rootSection = m_tipSection = -1;
    m_refRow = m_rootRow = m_tipRow = -1;
    m_hasRefRow = m_hasRootRow = m_hasTipRow = 0;
    m_rowHasFit = 0;
    m_refAnglesValid = 0;
    m_refNomChordAngle = m_refMeaChordAngle = kUnset;
    m_expandTol = 0.0;
    for (auto* p : {&m_rootBowPoint, &m_refBowPoint, &m_tipBowPoint, &m_rowBowPoint, &m_rootNomBowPoint,
                    &m_tipNomBowPoint, &m_rowNomBowPoint})
        p->fill(kUnset);
    for (auto* p : {&m_refNomCentroid, &m_refMeaCentroid, &m_prevStackT, &m_prevNomCentroid, &m_prevMeaCentroid})
        p->fill(kUnset);
    m_prevNomChordAngle = m_prevMeaChordAngle = kUnset;
    m_prevStackX = m_prevStackY = m_prevTwist = kUnset;
    m_platform.reset();
    m_dimensionCells.clear();
    for (auto& matrix : m_zoneForm)
        matrix.reset();
    m_nomPointDev.clear();
    m_nomPointActX.clear();
    m_nomPointActY.clear();
    m_date = 0;
    m_probeRadius = -1.0;
    m_measRecords.clear();
    m_calcCodes.clear();
    m_model.reset();
    m_nominalFileObj.reset();
    m_tolerances.reset();
    m_rowModelIndex.clear();
    m_rowFitIndex.clear();
    m_cells.clear();
    m_bcsCreated = false;
    m_folder.clear();
    m_flavorName.clear();
    m_fileSize = 0;
    m_bytesRead = 0;
}

std::string CAnalysisFile::GetResultPath(const std::string& ext) const
{
    const std::string& path = GetPathName();
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // Only a '.' after the first character of the file name starts an extension.
    if (dot == std::string::npos || dot <= nameStart)
        return path + ext;
    return path.substr(0, dot) + ext;
}

namespace {

// The same path text (a file not there yet), or the same device and inode of two
// existing files, whatever links and spellings lead to them.
bool SamePathOrFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    if (a == b)
        return true;
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

std::vector<std::string> CAnalysisFile::GetTemplateNames(int row) const
{
    // A nominal named as a math file is where the analysis found it.
    const std::string upper = ToUpper(m_nominalFile);
    const bool math = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".MTH") == 0;
    const std::string base = TemplateBase(math && !m_mathFile.empty() ? m_mathFile : m_nominalFile);
    if (base.empty())
        return {};
    std::vector<std::string> names;
    const CSection* section = nullptr;
    if (m_model && row >= 0 && static_cast<size_t>(row) < m_rowModelIndex.size()) {
        const int index = m_rowModelIndex[static_cast<size_t>(row)];
        if (index >= 0 && index < m_model->GetSectionCount())
            section = m_model->GetSection(index);
    }
    // A section name comes from the math file: one that would leave the folder or cut
    // the name short gets no template of its own.
    const std::string name = section ? section->GetName() : std::string();
    if (!name.empty() && name.find_first_of(std::string_view("/\0", 2)) == std::string::npos)
        names.push_back(base + "_" + name + ".TPL");
    names.push_back(base + ".TPL");
    return names;
}

std::string LotStatFilePath(const std::string& folder, const std::string& partName, const std::string& lotId)
{
    return FormatText("%s/%s_%s.STAT", folder.c_str(), partName.c_str(), lotId.c_str());
}

std::string CAnalysisFile::GetLotFolder() const
{
    size_t cut = m_nominalFile.rfind('\\');
    if (cut == std::string::npos)
        cut = m_nominalFile.rfind('/');
    return cut == std::string::npos ? std::string() : m_nominalFile.substr(0, cut);
}

std::string CAnalysisFile::GetLotStatPath() const
{
    // The last LOTID with a value names the lot, as the calculation finds it.
    const std::string* lotId = nullptr;
    for (size_t i = 0; i < m_textKeys.size() && i < m_textValues.size(); ++i)
        if (m_textKeys[i] == "LOTID" && !m_textValues[i].empty())
            lotId = &m_textValues[i];
    const std::string folder = GetLotFolder();
    return lotId && !folder.empty() ? LotStatFilePath(folder, m_partName, *lotId) : std::string();
}

std::string CAnalysisFile::FindReplacedInput(const std::string& path) const
{
    if (SamePathOrFile(path, GetPathName()))
        return "the analysis file " + GetPathName();
    if (m_flavor && SamePathOrFile(path, m_flavor->GetPathName()))
        return "the recipe " + m_flavor->GetPathName();
    if (m_model && SamePathOrFile(path, m_model->GetPathName()))
        return "the math file " + m_model->GetPathName();
    if (m_tolerances && SamePathOrFile(path, m_tolerances->GetPathName()))
        return "the tolerance file " + m_tolerances->GetPathName();
    // Until the model is loaded these are the names as written, which the readers look for
    // beside the analysis file first: a run from another folder must find the same files.
    const std::pair<const char*, const std::string*> named[] = {
        {"the nominal file ", &m_nominalFile}, {"the math file ", &m_mathFile}, {"the tolerance file ", &m_toleranceFile}};
    for (const auto& [what, name] : named)
        for (const std::string& candidate : CParserFile::CandidatePaths(*name, m_folder))
            if (SamePathOrFile(path, candidate))
                return what + candidate;
    // The report's inputs: the header file as the recipe names it (read from the working
    // folder), and the page templates of the report mode TEMPLATE that are there. A
    // template is a file: a path that is none cannot be one.
    if (m_flavor && SamePathOrFile(path, m_flavor->m_headerText))
        return "the header file " + m_flavor->m_headerText;
    struct stat st {};
    if (m_flavor && m_flavor->m_options[CFlavorFile::OPT_AUTOPLOT] == kTemplateReportMode &&
        ::stat(path.c_str(), &st) == 0) {
        std::vector<std::string> names;
        for (int row = 0; row < std::max(m_sectionCount, 1); ++row)
            for (std::string& name : GetTemplateNames(row))
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(std::move(name));
        for (const std::string& found : FindTemplateFiles(names))
            if (SamePathOrFile(path, found))
                return "the page template " + found;
    }
    if (m_tolerances && SamePathOrFile(path, m_tolerances->GetCardPath()))
        return "the TE card " + m_tolerances->GetCardPath();
    if (const std::string lot = GetLotStatPath(); path != lot && SamePathOrFile(path, lot))
        return "the lot statistics file " + lot;
    return {};
}

std::string CAnalysisFile::RefuseConversionOutput(const std::string& path) const
{
    const std::string input = FindReplacedInput(path);
    return input.empty() ? std::string() : FormatMessage(10981, {path, input});
}

std::string CAnalysisFile::RefuseCardOutput(const std::string& path) const
{
    if (std::string refusal = RefuseConversionOutput(path); !refusal.empty())
        return refusal;
    // The card is converted at the TOLERANCE line, before the HEADER lines of the analysis
    // file's own options are read: the header files they name are inputs already.
    CTextFile file;
    if (!file.Open(GetPathName(), CTextFile::Mode::Read))
        return {};
    std::string line, keyword, value;
    while (CParserFile::ReadRawLine(line, file))
        if (CParserFile::SplitKeyword(line, keyword, value) && keyword == "HEADER") {
            const std::string header = value.substr(0, value.find_first_of(" \t"));
            if (SamePathOrFile(path, header))
                return FormatMessage(10981, {path, "the header file " + header});
        }
    return {};
}

bool CAnalysisFile::RefuseReplacingInput(const std::string& path)
{
    const std::string input = FindReplacedInput(path);
    if (input.empty())
        return false;
    m_outputFailures.push_back({path, FormatMessage(10981, {path, input})});
    ShowMessage(10981, {path, input}, MessageKind::Warning);
    return true;
}

CSection* CAnalysisFile::FindModelSection(const std::string& name) const
{
    if (!m_model)
        return nullptr;
    for (int i = 0; i < m_model->GetSectionCount(); ++i) {
        CSection* section = m_model->GetSection(i);
        if (section && section->GetName() == name)
            return section;
    }
    return nullptr;
}
