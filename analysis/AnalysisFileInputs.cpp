// The files an analysis run reads, made known in m_inputs as the read comes to the lines
// that name them, each found by the lookup its reader uses: the recipe's and the body's
// header and distribution files at the FLAVOR line, everything beside the nominal file at
// the NOMINAL line, the TE card and its tolerance file at the TOLERANCE line. The first
// write of a run (a TE card or a nominal file converted) comes after these lines.
#include "analysis/AnalysisFile.h"
#include "analysis/ResultDatabaseFiles.h"
#include "analysis/TemplateFiles.h"
#include "datafiles/NominalFile.h"
#include "geometry/Settings.h"
#include "platform/NumberText.h"

namespace {

// Where the file name of path starts.
size_t NameStart(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The path with its extension replaced by ext (".VTL"); ext appended when the file name
// has no '.' after its first character (a '.' of a folder name never counts).
std::string ReplaceExtension(const std::string& path, const std::string& ext)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= NameStart(path))
        return path + ext;
    return path.substr(0, dot) + ext;
}

bool IsMathName(const std::string& name)
{
    const std::string upper = ToUpper(name);
    return upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".MTH") == 0;
}

}  // namespace

std::string CAnalysisFile::GetVtlFilePath() const
{
    return FindInputFile(ReplaceExtension(m_nominalName.empty() ? m_nominalFile : m_nominalName, ".VTL"));
}

std::string CAnalysisFile::GetStructureNomPath() const
{
    // A UA nominal's is the file its conversion wrote, not one looked up by name: that
    // one may not have been there when the run looked (its first run, or run from
    // another folder) and another of the name may be.
    if (std::string converted = ConvertedNominalPath(m_nominalFile); !converted.empty())
        return converted;
    return FindInputFile(ReplaceExtension(m_nominalName.empty() ? m_nominalFile : m_nominalName, ".NOM"));
}

std::vector<std::string> CAnalysisFile::GetAirfoilTypeFiles() const
{
    const std::string& path = GetPathName();
    const std::string folder = path.substr(0, NameStart(path));
    std::vector<std::string> files;
    for (const char* ext : {".UA", ".UAF"}) {
        const std::string name = GetResultPath(ext);
        const std::string found = CParserFile::FindPath(name, folder, "");
        files.push_back(found.empty() ? name : found);
    }
    return files;
}

void CAnalysisFile::KnowRecipeInputs(const NamedAhead& ahead)
{
    using Kind = CRunInputs::Kind;
    m_inputs.Add(Kind::kRecipe, m_flavor->GetPathName());
    // The recipe's files and every one an option line of the body names: the last one
    // stands, but which is last is known only when the body is read.
    auto know = [this](Kind kind, const std::string& name) {
        if (name.empty())
            return;
        const std::string found = LookUpInput(name);
        m_inputs.Add(kind, found.empty() ? name : found);
    };
    know(Kind::kHeaderFile, m_flavor->m_headerText);
    for (const std::string& header : ahead.headers)
        know(Kind::kHeaderFile, header);
    know(Kind::kDistributionFile, m_flavor->m_distributionFile);
    for (const std::string& distribution : ahead.distributions)
        know(Kind::kDistributionFile, distribution);

    // The results database, which the save opens and reads before it writes: the database
    // writer's own file, in the recipe's folder and every folder a SAVEDP line of the body
    // names (the last one stands), else the setting's.
    if (m_flavor->m_options[CFlavorFile::OPT_SAVEDP] != 0 || ahead.database) {
        std::vector<std::string> folders = ahead.databaseFolders;
        folders.push_back(GetDatabaseFolder());
        for (const std::string& folder : folders)
            if (!folder.empty())
                for (const std::string& file : GetResultDatabaseFiles(folder))
                    m_inputs.Add(Kind::kResultDatabase, file);
    }
}

std::string CAnalysisFile::GetDatabaseFolder() const
{
    const std::string folder = m_flavor ? m_flavor->m_databaseFolder : std::string();
    return folder.empty() ? GetSettingString("Sorvi", "Database", "") : folder;
}

void CAnalysisFile::KnowNominalInputs(const NamedAhead& ahead)
{
    using Kind = CRunInputs::Kind;
    // The nominal file as its reader finds it: the math file read as the model, or the
    // nominal file converted (a UA file first into the nominal file beside it) into the
    // math file beside it, which the model then reads.
    const std::string found = LookUpInput(m_nominalName);
    if (IsMathName(m_nominalName)) {
        m_mathFile = found;
        m_inputs.Add(Kind::kMathFile, found.empty() ? m_nominalName : found);
    } else {
        if (!found.empty())
            m_nominalFile = found;
        m_inputs.Add(Kind::kNominalFile, m_nominalFile);
        m_inputs.Add(Kind::kConvertedNominal, ConvertedNominalPath(m_nominalFile));
        m_inputs.Add(Kind::kMathFile, MakeMathPath(m_nominalFile));
    }

    // The page templates beside the nominal file as found, when the recipe or a line of
    // the body asks for the report mode TEMPLATE; the rows' sections are not known yet.
    const int autoplot = m_flavor->m_options[CFlavorFile::OPT_AUTOPLOT];
    if (autoplot == kTemplateReportMode || ahead.templates)
        for (const std::string& file : FindAllTemplateFiles(TemplateBase(GetNominalAsFound())))
            m_inputs.Add(Kind::kPageTemplate, file);

    // The form-zone side file.
    const std::string vtl = ReplaceExtension(m_nominalName, ".VTL");
    const std::string vtlFound = LookUpInput(vtl);
    m_inputs.Add(Kind::kSideFile, vtlFound.empty() ? vtl : vtlFound);

    // The lot statistics file of every lot the body names, beside the nominal file.
    const std::string lotFolder = GetLotFolder();
    for (const std::string& lotId : ahead.lotIds)
        m_inputs.Add(Kind::kLotStatFile, LotStatFilePath(lotFolder, m_partName, lotId));

    // The airfoil section data file takes the section structure of the nominal file and
    // the airfoil type of a UA file named after the analysis file. A UA nominal's
    // structure is the converted nominal file, known above as the conversion's own: made
    // known again as a nominal file it would refuse the conversion its own file.
    if (m_flavor->m_options[CFlavorFile::OPT_SAVEAS] == 1 || ahead.airfoilFile) {
        if (ConvertedNominalPath(m_nominalFile).empty()) {
            const std::string nom = ReplaceExtension(m_nominalName, ".NOM");
            const std::string nomFound = LookUpInput(nom);
            m_inputs.Add(Kind::kNominalFile, nomFound.empty() ? nom : nomFound);
        }
        for (const std::string& file : GetAirfoilTypeFiles())
            m_inputs.Add(Kind::kUaFile, file);
    }
}

std::string CAnalysisFile::KnowToleranceInputs()
{
    using Kind = CRunInputs::Kind;
    const std::string found = LookUpInput(m_toleranceFile);
    const std::string path = found.empty() ? m_toleranceFile : found;
    if (CToleranceFile::IsCardPath(path)) {
        m_inputs.Add(Kind::kTeCard, path);
        m_inputs.Add(Kind::kToleranceFile, CToleranceFile::ConvertedPath(path));
    } else {
        m_inputs.Add(Kind::kToleranceFile, path);
    }
    return path;
}
