/*
 * Records the files a run reads, each with its kind, its path as given and a resolved absolute
 * path. Add resolves each path once and skips repeats. FindReplaced checks a write's path against
 * every recorded input, first by resolved path and then by device and inode. Refuse wraps that
 * answer in the message chosen at construction.
 */
#include "platform/RunInputs.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "platform/TextFile.h"

const char* CRunInputs::KindName(Kind kind)
{
    // Both nominal kinds share one name, and kNone falls through to the generic one.
    switch (kind) {
    case Kind::kAnalysisFile: return "the analysis file";
    case Kind::kRecipe: return "the recipe";
    case Kind::kToleranceFile: return "the tolerance file";
    case Kind::kTeCard: return "the TE card";
    case Kind::kNominalFile:
    case Kind::kConvertedNominal: return "the nominal file";
    case Kind::kMathFile: return "the math file";
    case Kind::kRevFile: return "the REV file";
    case Kind::kUaFile: return "the UA file";
    case Kind::kHeaderFile: return "the header file";
    case Kind::kPageTemplate: return "the page template";
    case Kind::kDistributionFile: return "the distribution file";
    case Kind::kSideFile: return "the form-zone side file";
    case Kind::kSettingsFile: return "the settings file";
    case Kind::kLotStatFile: return "the lot statistics file";
    case Kind::kAveragingFile: return "the averaging file";
    case Kind::kResultDatabase: return "the results database";
    case Kind::kProgram: return "the program";
    case Kind::kMessageTable: return "the message table";
    case Kind::kReportModule: return "the report module";
    case Kind::kNone: break;
    }
    return "the file";
}

std::string CRunInputs::ResolvePath(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return {};
    // A write renames over the file its links lead to: that file is the one replaced.
    std::string target;
    int error = 0;
    // When links cannot be followed (an unreadable link or too long a chain), the path as given is
    // used.
    if (!FollowLinks(path, target, error))
        target = path;
    std::error_code ec;
    fs::path absolute = fs::absolute(target, ec);
    if (ec)
        absolute = fs::path(target);
    // The existing leading folders are resolved and the rest kept, so a file not there yet still
    // gets a stable name; on error only "." and ".." are folded.
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    if (ec)
        resolved = absolute.lexically_normal();
    return resolved.string();
}

void CRunInputs::Add(Kind kind, const std::string& path)
{
    if (path.empty())
        return;
    std::string resolved = ResolvePath(path);
    // Repeats match on kind and resolved path together: "a.flv" then "./a.flv" as recipes from one
    // folder keep one entry, while one file under two kinds is kept twice.
    for (const Input& input : m_inputs)
        if (input.kind == kind && input.resolved == resolved)
            return;
    m_inputs.push_back({kind, path, std::move(resolved)});
}

void CRunInputs::AddSettingsFile()
{
    Add(Kind::kSettingsFile, CSettingsStore::Instance().GetPath());
}

void CRunInputs::AddProgramFiles()
{
    Add(Kind::kProgram, GetProgramPath());
    Add(Kind::kMessageTable, GetMessageTablePath());
    // Opened only from a folder read from /proc/self/exe, never from the working folder.
    if (const std::string folder = GetProgramFolder(); folder.front() == '/')
        Add(Kind::kReportModule, folder + kReportModuleName);
}

std::string CRunInputs::FindReplaced(const std::string& path, Kind own) const
{
    if (path.empty() || m_inputs.empty())
        return {};
    const std::string resolved = ResolvePath(path);
    // The file there now, through whatever links lead to it: a hard link or a second
    // name of an input is that input.
    struct stat target {};
    // stat follows links, so this is the file path finally reaches; when nothing is there, only
    // equal resolved paths can match.
    const bool exists = ::stat(path.c_str(), &target) == 0;
    for (const Input& input : m_inputs) {
        bool same = input.resolved == resolved;
        struct stat st {};
        if (!same && exists && ::stat(input.resolved.c_str(), &st) == 0)
            same = st.st_dev == target.st_dev && st.st_ino == target.st_ino;
        // The own-kind exemption needs the exact resolved path, so a hard link to the writer's own
        // file still matches and is refused.
        if (!same)
            continue;
        // The writer's own file, where it was made known: written as it should be.
        if (own != Kind::kNone && input.kind == own && input.resolved == resolved)
            continue;
        // The first matching input in order of addition is named, with its path as it was added.
        return std::string(KindName(input.kind)) + " " + input.path;
    }
    return {};
}

std::string CRunInputs::Refuse(const std::string& path, Kind own) const
{
    const std::string input = FindReplaced(path, own);
    return input.empty() ? std::string() : FormatMessage(m_refusalMessage, {path, input});
}
