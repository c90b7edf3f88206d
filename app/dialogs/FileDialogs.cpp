/*
 * Runs file dialogs through the modal seam, checks the answers, and holds the table of the tool
 * commands' file dialogs. RunCommandFileDialog finds a row by command and step, RequestForRow
 * turns it into a request, and ChooseFile takes the first path of ChooseFiles. ChooseFiles asks
 * the seam again until every path passes its checks or the user cancels. The table is private to
 * this file and handed out read-only.
 */
#include "app/dialogs/FileDialogs.h"

#include <array>
#include <filesystem>

#include "platform/Messages.h"

namespace {

constexpr int kReplace = 11545;
constexpr int kMissing = 11546;

constexpr std::array<FileDialogRow, 10> kRows{{
    {22791, 0, FileDialogKind::Open, "FLV", 10095, 0},
    {22792, 0, FileDialogKind::Save, "FLV", 10095, 0},
    {22795, 0, FileDialogKind::Open, "MTH", 10094, 10163},
    {22795, 1, FileDialogKind::ShortSave, "TOL", 10097, 10164},
    {22796, 0, FileDialogKind::Open, "MTH", 10094, 10163},
    {22796, 1, FileDialogKind::Open, "TOL", 10097, 10165},
    {22797, 0, FileDialogKind::Save, "NOM", 10093, 0},
    {22799, 0, FileDialogKind::Open, "NOM", 10093, 0},
    {22817, 0, FileDialogKind::Save, "HDR", 10096, 0},
    {22816, 0, FileDialogKind::Open, "HDR", 10096, 0},
}};

// A failing file-system query counts as "does not exist" instead of throwing.
bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Only the last path component is looked at, so a dot in a folder name does not count. The dot
// must be followed by at least one character: "part.mth" has an extension, "part" has none.
bool HasExtension(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && dot + 1 < name.size();
}

}  // namespace

std::vector<std::string> ChooseFiles(QWidget* parent, const FileDialogRequest& request)
{
    // Each refusal asks again; a cancel (an empty answer) ends the loop.
    for (;;) {
        std::vector<std::string> paths = GetModalSeam().AskFileNames(parent, request);
        if (paths.empty())
            return paths;
        bool again = false;
        for (std::string& p : paths) {
            // The suffix is added before the checks below, so they test the completed name. An
            // Open of "part" with suffix MTH, where "part" itself does not exist, goes on to check
            // "part.MTH".
            if (!request.defaultSuffix.empty() && !HasExtension(p) && (request.save || !Exists(p)))
                p += "." + request.defaultSuffix;
            if (!request.save && request.mustExist && !Exists(p)) {
                SorviMessageBox(parent, kMissing, {p}, MessageKind::Warning);
                again = true;
                // One refused path throws away the whole answer, including suffixes already added,
                // and the seam is asked again.
                break;
            }
            if (request.save && request.overwritePrompt && Exists(p) &&
                SorviMessageBox(parent, kReplace, {p}, MessageKind::Warning, MsgButtons::YesNo) != MsgAnswer::Yes) {
                again = true;
                break;
            }
        }
        if (!again)
            return paths;
    }
}

std::string ChooseFile(QWidget* parent, const FileDialogRequest& request)
{
    std::vector<std::string> paths = ChooseFiles(parent, request);
    return paths.empty() ? std::string() : paths.front();
}

std::span<const FileDialogRow> FileDialogTable()
{
    return kRows;
}

const FileDialogRow* FindFileDialogRow(int command, int step)
{
    for (const FileDialogRow& row : kRows)
        if (row.command == command && row.step == step)
            return &row;
    return nullptr;
}

FileDialogRequest RequestForRow(const FileDialogRow& row)
{
    FileDialogRequest r;
    // ShortSave falls on the Save side: both kinds prompt before overwriting, and neither requires
    // the file to exist.
    r.save = row.kind != FileDialogKind::Open;
    r.mustExist = row.kind == FileDialogKind::Open;
    r.overwritePrompt = r.save;
    r.defaultSuffix = row.defaultExt;
    r.filter = FormatMessage(row.filterId);
    if (row.titleId != 0)
        r.title = FormatMessage(row.titleId);
    return r;
}

std::string RunCommandFileDialog(QWidget* parent, int command, int step)
{
    const FileDialogRow* row = FindFileDialogRow(command, step);
    if (!row)
        return {};
    return ChooseFile(parent, RequestForRow(*row));
}
