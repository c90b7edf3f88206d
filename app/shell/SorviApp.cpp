#include "app/shell/SorviApp.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "analysis/AnalysisFile.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/NoticeWindow.h"
#include "app/dialogs/ProgressBarDlg.h"
#include "app/dialogs/ViewDialogs.h"
#include "app/shell/AboutDlg.h"
#include "app/shell/EndSignals.h"
#include "app/mathview/NominalView.h"
#include "app/shell/GuiMessageSink.h"
#include "app/shell/HandOver.h"
#include "app/shell/MainFrame.h"
#include "geometry/Settings.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "report/PdfDriver.h"
#include "report/PdfJob.h"
#include "report/PdfQueue.h"
#include "report/PrinterDefaults.h"
#include "report/SorviDoc.h"

namespace {
CSorviApp* g_app = nullptr;
constexpr int kMsgSettingsUnreadable = 11166;

bool SameText(std::string a, std::string b)
{
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// Messages and status text of the window; the progress window of an analysis run.
CGuiMessageSink g_sink;
// The dialogs the report page view asks for (plot parameters, file properties, thickness index).
CViewDialogs g_viewDialogs;
CProgressBarProvider g_progress([] { return static_cast<QWidget*>(GetMainFrame()); });

// While the run ends nobody is left to answer a box: what is said goes to standard
// error and the trace log.
class CEndingMessages : public IMessageSink {
public:
    CEndingMessages() : m_previous(SetMessageSink(this)) {}
    ~CEndingMessages() override { SetMessageSink(m_previous); }
    CEndingMessages(const CEndingMessages&) = delete;
    CEndingMessages& operator=(const CEndingMessages&) = delete;

    void ShowMessage(int id, const std::string& text, MessageKind kind) override { WriteMessageLine(id, text, kind); }
    void SetStatusText(const std::string&) override {}

private:
    IMessageSink* m_previous;
};

constexpr int kMsgStillAtWork = 11221;
constexpr int kMsgPdfUnderWay = 11222;
constexpr int kMsgPdfAsked = 11223;
constexpr int kMsgFileWaits = 11224;
constexpr int kMsgFileNotRun = 11225;
constexpr int kMsgEndSignal = 11226;
// A start that has no answer in time has handed nothing over: the running instance runs a
// file only once its sender confirms that it took the answer.
constexpr const char* kNoAnswer = "sorvi: the running instance does not answer; nothing was handed over\n";
}  // namespace

int HandOverExit(const std::string& file)
{
    const std::string socket = HandOverSocketPath();
    std::string why;
    switch (SendHandOver(socket, file, &why)) {
    case HandOverResult::NoInstance: return -1;
    case HandOverResult::Accepted: return 0;
    case HandOverResult::Refused:
        std::fprintf(stderr, "sorvi: the running instance refused \"%s\": %s\n", file.c_str(), why.c_str());
        return 1;
    case HandOverResult::NoAnswer:
        std::fputs(kNoAnswer, stderr);
        return 1;
    case HandOverResult::Foreign:
        std::fprintf(stderr, "sorvi: %s belongs to another user; nothing was handed over\n", socket.c_str());
        return 1;
    }
    return 1;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    for (const std::string& a : args) {
        if (!a.empty() && (a[0] == '-' || a[0] == '/')) {
            const std::string flag = a.substr(a.size() > 1 && a[1] == '-' ? 2 : 1);
            if (SameText(flag, "Embedding") || SameText(flag, "Automation"))
                line.automation = true;
            // "/" also starts an absolute path: only a name that is a file counts as one.
            else if (a[0] == '/' && line.file.empty())
                line.file = a;
            else
                line.bad = true;
        } else if (line.file.empty() && !a.empty()) {
            line.file = a;
        } else {
            line.bad = true;
        }
    }
    return line;
}

Qt::WindowState StartShowState(bool hasFile)
{
    if (hasFile && GetSettingInt("Sorvi", "StartMinimized", 0) != 0)
        return Qt::WindowMinimized;
    return Qt::WindowMaximized;
}

CSorviApp::CSorviApp()
{
    g_app = this;
}

CSorviApp::~CSorviApp()
{
    m_signals.reset();
    if (m_server)
        m_server->Close();
    if (&GetMessageSink() == &g_sink)
        SetMessageSink(nullptr);
    if (IProgressProvider* p = SetProgressProvider(nullptr); p != &g_progress)
        SetProgressProvider(p);
    if (IViewDialogs* d = SetViewDialogs(nullptr); d != &g_viewDialogs)
        SetViewDialogs(d);
    m_frame.reset();
    if (g_app == this)
        g_app = nullptr;
}

CSorviApp* CSorviApp::Instance()
{
    return g_app;
}

int CSorviApp::InitInstance(const std::vector<std::string>& args)
{
    const CommandLine line = ParseCommandLine(args);
    // There is no automation server: such a start would be an invisible process that never ends.
    if (line.automation) {
        std::fprintf(stderr, "automation is not available\n");
        return 2;
    }
    if (line.bad) {
        std::fprintf(stderr, "usage: sorvi [FILE]\n");
        return 2;
    }
    m_interactive = line.file.empty();
    // A running instance takes the file (or only comes to the front).
    if (const int code = HandOverExit(line.file); code >= 0)
        return code;
    // The message table stands beside the program; nothing else is searched.
    if (!LoadDefaultMessageTable()) {
        std::fprintf(stderr, "No Language DLL!!!\n");
        if (m_interactive && QGuiApplication::platformName() != "offscreen")
            QMessageBox::critical(nullptr, QString(), "No Language DLL!!!");
        return 1;
    }
    PdfLoadDriver();
    if (!StartHandOverListener()) {
        // Of two starts at once, this one lost the listen: hand over to the winner. The
        // winner may not listen yet: that is waited for a few seconds (a winner that died
        // before it listened holds this start no longer); once it listens, its answer is
        // waited for as a running instance's is.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (const int code = HandOverExit(line.file); code >= 0)
                return code;
            usleep(100000);
        }
        std::fputs(kNoAnswer, stderr);
        return 1;
    }
    // This process stays as the running instance: only now may it start a new trace log.
    // A start that hands its file over never touches the running instance's.
    DeleteTraceLog();
    WriteOutputsFlag = 1;
    // From here the window says what goes wrong, also what the first settings reads find:
    // once it is up, over it (standard error and the trace log at once).
    SetMessageSink(&g_sink);
    g_sink.Hold();
    // A settings file that cannot be read is said once; the program then runs on the
    // defaults and the store never writes over the file.
    if (const std::string error = CSettingsStore::Instance().GetReadError(); !error.empty())
        ShowMessage(kMsgSettingsUnreadable, {error}, MessageKind::Warning);
    InitProcessSettings();
    for (size_t i = 1; i <= kRecentFiles; ++i) {
        std::string f = GetSettingString("Recent File List", "File" + std::to_string(i), "");
        if (!f.empty())
            m_recent.push_back(f);
    }
    ApplyOrientationSetting();
    SetProgressProvider(&g_progress);
    SetViewDialogs(&g_viewDialogs);
    CreateMainFrame();
    Qt::WindowState state = StartShowState(!line.file.empty());
    HandedInFlag = 0;
    if (!line.file.empty()) {
        HandedInFlag = 1;
        if (!OpenDocumentFile(line.file)) {
            std::fprintf(stderr, "sorvi: \"%s\" could not be opened\n", line.file.c_str());
            DebugPrint(0, "start-up: \"%s\" could not be opened\n", line.file.c_str());
            WriteOutputsFlag = 0;
            HandedInFlag = 0;
            return ExitInstance(1);
        }
    }
    m_frame->setWindowState(state);
    m_frame->show();
    g_sink.Release(!line.file.empty());
    RecordStartFolder();
    WriteOutputsFlag = 0;
    HandedInFlag = 0;
    return kRunLoop;
}

bool CSorviApp::StartHandOverListener()
{
    CHandOverServer::Handlers h;
    h.raise = [this] {
        if (m_frame)
            m_frame->RaiseWindow();
    };
    h.open = [this](const std::string& path) { return m_frame && m_frame->OnCopyData(path); };
    h.idle = [this] { return IsIdle(); };
    m_server = std::make_unique<CHandOverServer>(std::move(h));
    if (m_server->Listen(HandOverSocketPath()) == CHandOverServer::ListenResult::Listening) {
        m_signals = std::make_unique<CEndSignals>([this](int signal) { OnEndSignal(signal); });
        return true;
    }
    m_server.reset();
    return false;
}

int CSorviApp::Run()
{
    // A signal taken before the loop (during the start's own file) ends it at once.
    if (m_endSignal == 0) {
        m_inLoop = true;
        const int code = QApplication::exec();
        m_inLoop = false;
        if (m_endSignal == 0)
            return code;
    }
    return 128 + m_endSignal;
}

void CSorviApp::OnEndSignal(int signal)
{
    if (m_endSignal != 0)
        return;
    m_endSignal = signal;
    // No box: nobody may be there to answer it.
    WriteMessageLine(kMsgEndSignal, FormatMessage(kMsgEndSignal, {std::to_string(signal), strsignal(signal)}),
                     MessageKind::Warning);
    // Every loop ends, a modal dialog's too, so the run ends from the outermost.
    QCoreApplication::exit(128 + signal);
}

bool CSorviApp::QueryExit()
{
    std::string work;
    auto add = [&work](const std::string& line) { work += (work.empty() ? "- " : "\n- ") + line; };
    // Every PDF asked for, each named once by its whole path: the one being written, then
    // those not yet begun (the output whose turn has come, then the waiting ones in order).
    const CPdfJob& job = GetPdfJob();
    std::vector<std::string> named;
    if (job.IsOpen()) {
        named.push_back(PdfShownName(job.GetTarget()));
        add(FormatMessage(kMsgPdfUnderWay, {named.back()}));
    }
    for (const std::string& pdf : GetPdfQueue().GetPdfs()) {
        const std::string shown = PdfShownName(pdf);
        if (std::find(named.begin(), named.end(), shown) != named.end())
            continue;
        named.push_back(shown);
        add(FormatMessage(kMsgPdfAsked, {shown}));
    }
    if (m_server && !m_ended)
        for (const std::string& file : m_server->GetPending())
            add(FormatMessage(kMsgFileWaits, {file}));
    if (work.empty())
        return true;
    return SorviMessageBox(m_frame.get(), FormatMessage(kMsgStillAtWork, {work}), MessageKind::Warning,
                           MsgButtons::YesNo) == MsgAnswer::Yes;
}

void CSorviApp::OnMainFrameClosed()
{
    EndRun();
    // Other windows (a notice, a dialog without a parent) do not keep the program.
    if (m_inLoop)
        QCoreApplication::exit(0);
}

void CSorviApp::EndRun()
{
    if (m_ended)
        return;
    m_ended = true;
    const CEndingMessages ending;
    // What waited for a box the event loop no longer shows is said first: it came first.
    SayMessagesNotShown();
    if (m_server)
        for (const std::string& file : m_server->Stop())
            ShowMessage(kMsgFileNotRun, {file}, MessageKind::Warning);
    if (m_frame)
        m_frame->CloseAllDocuments();
    delete CNoticeWindow::Current();
}

int CSorviApp::ExitInstance(int code)
{
    g_sink.Discard();
    EndRun();
    // The window and the socket go while the Qt application object still exists.
    if (m_server)
        m_server->Close();
    m_server.reset();
    m_signals.reset();
    m_frame.reset();
    PdfFreeDriver();
    return code;
}

void CSorviApp::ApplyOrientationSetting()
{
    SetPrinterOrientation(GetSettingInt("Sorvi", "Orientation", 1) != 0 ? kPrinterLandscape : kPrinterPortrait);
}

void CSorviApp::OnAppAbout()
{
    CAboutDlg dlg(m_frame.get());
    DoModal(dlg);
}

CMainFrame* CSorviApp::CreateMainFrame()
{
    if (!m_frame)
        m_frame = std::make_unique<CMainFrame>(this);
    return m_frame.get();
}

bool CSorviApp::IsIdle() const
{
    // With CloseAll on, a hand-over closes every document first: it also waits until no
    // PDF is written or waits to be, so that none is cut short or lost with its document.
    return m_busy == 0 && QApplication::activeModalWidget() == nullptr &&
           (GetSettingInt("Sorvi", "CloseAll", 1) == 0 || GetPdfQueue().IsIdle());
}

bool CSorviApp::OpenDocumentFile(const std::string& path)
{
    ++m_busy;
    bool ok = false;
    if (m_openHook) {
        ok = m_openHook(path);
    } else {
        const std::string name = GetFileNamePart(path);
        const bool math = name.size() >= 4 && SameText(name.substr(name.size() - 4), ".MTH");
        if (math) {
            CMainFrame* frame = CreateMainFrame();
            ok = frame->AddView(OpenMathFileViews(path, frame)) != nullptr;
        } else
            ok = OpenAnalysisDocument(path);
    }
    --m_busy;
    if (ok)
        AddRecentFile(path);
    return ok;
}

bool CSorviApp::OpenAnalysisDocument(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        ShowMessage(10156, {path});
        return false;
    }
    auto doc = std::make_unique<CSorviDoc>();
    doc->SetLogFolder(GetProgramFolder());
    doc->Load(path);
    // A report without components has nothing to show: the document closes.
    if (doc->m_components.empty())
        return false;
    CreateMainFrame()->AddDocumentWindow(std::move(doc), GetFileNamePart(path));
    return true;
}

void CSorviApp::CloseAllDocuments()
{
    if (m_frame)
        m_frame->CloseAllDocuments();
}

void CSorviApp::AddRecentFile(const std::string& path)
{
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec)
        absolute = path;
    std::erase(m_recent, absolute);
    m_recent.insert(m_recent.begin(), absolute);
    if (m_recent.size() > kRecentFiles)
        m_recent.resize(kRecentFiles);
    WriteRecentFiles();
}

void CSorviApp::RemoveRecentFile(const std::string& path)
{
    std::erase(m_recent, path);
    WriteRecentFiles();
}

void CSorviApp::WriteRecentFiles()
{
    for (size_t i = 0; i < kRecentFiles; ++i)
        SetSettingString("Recent File List", "File" + std::to_string(i + 1), i < m_recent.size() ? m_recent[i] : "");
}
