#include "app/shell/FlavorCommands.h"

#include <QDialog>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/FlavorSheet.h"
#include "app/dialogs/ModalSeam.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "datafiles/FlavorFile.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"

namespace {

constexpr int kMsgEditWriteFailed = 10033;
constexpr int kMsgNewWriteFailed = 10039;

// Passes every message on while it notes whether an error was among them: the
// flavor reader shows the error that stopped it and reports nothing else.
class CErrorWatch : public IMessageSink {
public:
    CErrorWatch() : m_next(GetMessageSink()), m_restore(SetMessageSink(this)) {}
    ~CErrorWatch() override { SetMessageSink(m_restore); }
    CErrorWatch(const CErrorWatch&) = delete;
    CErrorWatch& operator=(const CErrorWatch&) = delete;

    void ShowMessage(int id, const std::string& text, MessageKind kind) override
    {
        m_errorShown = m_errorShown || kind == MessageKind::Error;
        m_next.ShowMessage(id, text, kind);
    }
    void SetStatusText(const std::string& text) override { m_next.SetStatusText(text); }

    bool ErrorShown() const { return m_errorShown; }

private:
    IMessageSink& m_next;      // the sink in force before, the built-in one included
    IMessageSink* m_restore;   // what SetMessageSink takes back (null: the built-in one)
    bool m_errorShown = false;
};

// The flavor of path, or null when an existing file could not be read (the user
// has been told why).
std::unique_ptr<CFlavorFile> ReadFlavor(CMainFrame& frame, const std::string& path)
{
    std::unique_ptr<CFlavorFile> flavor;
    bool errorShown = false;
    {
        CErrorWatch watch;
        flavor = std::make_unique<CFlavorFile>(path, "");
        errorShown = watch.ErrorShown();
    }
    const std::string error = flavor->GetErrorText();
    // A missing file is a new flavor; its "cannot find" text is no error here.
    if (error.empty() || !FileExists(flavor->GetPathName()))
        return flavor;
    // The reader shows what stopped it; a file it could not open it leaves to us.
    if (!errorShown)
        SorviMessageBox(&frame, error);
    return nullptr;
}

// Why a write to path fails, as the system says it: the writer keeps its reason to
// itself, so the start of a write is tried again and dropped (the file stays as it is).
std::string WriteFailureReason(const std::string& path, int writeErrno)
{
    CTextFile probe;
    if (probe.Open(path, CTextFile::Mode::Write))
        probe.WriteString(" ");
    std::string reason = probe.GetErrorReason();
    probe.Abandon();
    if (reason.empty() && writeErrno != 0)
        reason = std::strerror(writeErrno);
    return reason;
}

void RunFlavorEditor(CMainFrame& frame, int command, int writeFailedId)
{
    const std::string path = RunCommandFileDialog(&frame, command);
    if (path.empty())
        return;
    const std::unique_ptr<CFlavorFile> flavor = ReadFlavor(frame, path);
    if (!flavor)
        return;

    CFlavorSheet sheet(CFlavorSheet::kCaptionId, &frame, 0);
    sheet.SetFlavor(flavor.get());
    if (sheet.DoModal() != QDialog::Accepted)
        return;
    errno = 0;
    if (!flavor->Write()) {
        const int writeErrno = errno;
        SorviMessageBox(&frame, writeFailedId,
                        {flavor->GetPathName(), WriteFailureReason(flavor->GetPathName(), writeErrno)});
    }
}

}  // namespace

void OnEditFlavor(CMainFrame& frame)
{
    RunFlavorEditor(frame, cmd::EditFlavor, kMsgEditWriteFailed);
}

void OnNewFlavor(CMainFrame& frame)
{
    RunFlavorEditor(frame, cmd::NewFlavor, kMsgNewWriteFailed);
}
