/*
 * Builds, resets and tears down the analysis object, and gives it the path and input-lookup
 * helpers its readers and writers use. The constructors open the file through CParserFile, reset
 * the fields through Init and register the analysis file, the settings file and the program's
 * files with m_inputs, which RefuseReplacingInput asks before a write. Result, template and
 * lot-statistics paths come from the analysis file's path or from the nominal file as found. Input
 * names go through m_foundInputs: LookUpInput fills it during the read, and FindInputFile only
 * reads it, falling back to the name as written.
 */
#include "analysis/AnalysisFile.h"

#include <algorithm>

#include "analysis/TemplateFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

// Nose and tail are tested separately, and each gives at most one bit: a square nose with a
// partial tail gives 2 | 16 = 18, and other end types give no bit.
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

// Delegates to the path constructor with the archive's path, so both forms register the same
// inputs.
CAnalysisFile::CAnalysisFile(const CTextFile& archive, int writeOutputs)
    : CAnalysisFile(archive.GetPath(), writeOutputs)
{
}

CAnalysisFile::CAnalysisFile(const std::string& path, int writeOutputs) : CParserFile(path, "", "")
{
    Init(writeOutputs);
    // Read from the start: the settings by every step, the analysis file by the read; the
    // program's own files (its message table, its report module) by the process.
    m_inputs.Add(CRunInputs::Kind::kAnalysisFile, GetPathName());
    m_inputs.AddSettingsFile();
    m_inputs.AddProgramFiles();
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
    // Without these explicit resets the members would go in reverse declaration order, which takes
    // m_model before m_measRecords.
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
    m_nominalName.clear();
    m_foundInputs.clear();
    m_flavorName.clear();
    m_fileSize = 0;
    m_bytesRead = 0;
}

std::string CAnalysisFile::GetResultPath(const std::string& ext) const
{
    const std::string& path = GetPathName();
    // Only '/' separates folders here. With ".BCS", "/data/PART.ANA" gives "/data/PART.BCS" and
    // "/data/.ANA" gives "/data/.ANA.BCS"; the '.' of "/data.v1/PART" lies before the name, giving
    // "/data.v1/PART.BCS".
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // Only a '.' after the first character of the file name starts an extension.
    if (dot == std::string::npos || dot <= nameStart)
        return path + ext;
    return path.substr(0, dot) + ext;
}

std::vector<std::string> CAnalysisFile::GetTemplateNames(int row) const
{
    // A base of "BLADE" and a section "S1" give "BLADE_S1.TPL" then "BLADE.TPL"; an empty base
    // gives no names.
    const std::string base = TemplateBase(GetNominalAsFound());
    if (base.empty())
        return {};
    std::vector<std::string> names;
    const CSection* section = nullptr;
    // A row outside m_rowModelIndex, or an index outside the model, leaves no section and so only
    // the common template.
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
    // For example, folder "lots", part "P100" and lot "L7" give "lots/P100_L7.STAT".
    return FormatText("%s/%s_%s.STAT", folder.c_str(), partName.c_str(), lotId.c_str());
}

std::string CAnalysisFile::GetNominalAsFound() const
{
    // A nominal named as a math file is where the analysis found it.
    const std::string upper = ToUpper(m_nominalFile);
    // The extension is compared upper-cased, so ".mth" counts too. When no math file was found,
    // the nominal file stands.
    const bool math = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".MTH") == 0;
    return math && !m_mathFile.empty() ? m_mathFile : m_nominalFile;
}

std::string CAnalysisFile::GetLotFolder() const
{
    // Beside the nominal file wherever it was found: a file found in the working folder
    // keeps its statistics there.
    const std::string nominal = GetNominalAsFound();
    if (nominal.empty())
        return {};
    // A backslash is looked for first, and a slash only when the path has none: "C:\parts\a.nom"
    // gives "C:\parts", "a.nom" gives "." and "/a.nom" gives "/".
    size_t cut = nominal.rfind('\\');
    if (cut == std::string::npos)
        cut = nominal.rfind('/');
    if (cut == std::string::npos)
        return ".";
    return cut == 0 ? "/" : nominal.substr(0, cut);
}

std::string CAnalysisFile::GetLotStatPath() const
{
    // The last LOTID with a value names the lot, as the calculation finds it.
    const std::string* lotId = nullptr;
    // Every pair is scanned and a later LOTID replaces an earlier one; an empty value is passed
    // over, and only pairs present in both lists are read.
    for (size_t i = 0; i < m_textKeys.size() && i < m_textValues.size(); ++i)
        if (m_textKeys[i] == "LOTID" && !m_textValues[i].empty())
            lotId = &m_textValues[i];
    const std::string folder = GetLotFolder();
    return lotId && !folder.empty() ? LotStatFilePath(folder, m_partName, *lotId) : std::string();
}

std::string CAnalysisFile::FindInputFile(const std::string& name) const
{
    if (name.empty())
        return {};
    // A name kept with nothing found comes back as written. A name not yet kept is looked up now
    // but not stored, since this method is const.
    if (const auto it = m_foundInputs.find(name); it != m_foundInputs.end())
        return it->second.empty() ? name : it->second;
    const std::string found = CParserFile::FindPath(name, m_folder, "");
    return found.empty() ? name : found;
}

std::string CAnalysisFile::LookUpInput(const std::string& name)
{
    if (name.empty())
        return {};
    // try_emplace adds the name with an empty result, so each name is searched only once; a failed
    // search stays "" and later calls return it without searching again.
    const auto [it, added] = m_foundInputs.try_emplace(name);
    if (added)
        it->second = CParserFile::FindPath(name, m_folder, "");
    return it->second;
}

std::string CAnalysisFile::FindReplacedInput(const std::string& path, CRunInputs::Kind own) const
{
    return m_inputs.FindReplaced(path, own);
}

bool CAnalysisFile::RefuseReplacingInput(const std::string& path, CRunInputs::Kind own)
{
    // The message gets the path to be written and the input it would replace, in that order.
    const std::string input = FindReplacedInput(path, own);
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
    // Names are compared exactly, case included, and the first section in model order wins; a null
    // section entry is passed over.
    for (int i = 0; i < m_model->GetSectionCount(); ++i) {
        CSection* section = m_model->GetSection(i);
        if (section && section->GetName() == name)
            return section;
    }
    return nullptr;
}
