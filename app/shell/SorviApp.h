#pragma once
// CSorviApp: the application object. It starts the program (hand-over to a running
// instance, message table, hand-over listener, settings, main frame, the file of the
// command line opened unattended), opens documents by extension and shuts down.
//
// The process-wide flags it sets live below the report (analysis/AnalysisFile.h):
// WriteOutputsFlag is 1 while start-up runs and while a handed-over file is opened (and
// while the automatic output of such a file's report runs, report/PageOutput.h);
// HandedInFlag is 1 while a file of the command line or of a hand-over is opened.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qnamespace.h>

class CEndSignals;
class CHandOverServer;
class CMainFrame;

// What the command line asks: `sorvi [FILE]`.
struct CommandLine {
    std::string file;
    bool automation = false;  // "Embedding" or "Automation", with '-' or '/'
    bool bad = false;         // unknown option or more than one file
};
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Hands file (empty: raise only) to a running instance: the exit status of this start
// (0 accepted; 1 refused, no answer or a listener of another user, said on standard
// error), or -1 when no instance runs.
int HandOverExit(const std::string& file);

// The show state of the main window: maximised, or minimised when a file was named
// and the setting StartMinimized (default 0) is on.
Qt::WindowState StartShowState(bool hasFile);

class CSorviApp {
public:
    CSorviApp();
    ~CSorviApp();
    CSorviApp(const CSorviApp&) = delete;
    CSorviApp& operator=(const CSorviApp&) = delete;

    static constexpr int kRunLoop = -1;
    // Start-up; kRunLoop when the program goes on into the event loop, else the exit
    // status (0 after a hand-over, 1 on failure, 2 for a command line refused). A start
    // that becomes the running instance begins a new trace log ("bug.out") before any
    // window; one that hands over leaves the running instance's log alone.
    int InitInstance(const std::vector<std::string>& args);
    // The event loop, until the main window closes; its exit status (128 plus the
    // signal's number when SIGTERM, SIGINT or SIGHUP ended it).
    int Run();
    // Shut-down: the run ends (EndRun), the hand-over socket goes, the PDF driver is freed.
    int ExitInstance(int code);

    // The main window is about to close (File > Exit, its close button, the session's
    // end): true when the program may end. While a PDF is written or waits, or a file
    // handed over waits to be opened, the user is asked first, each named.
    bool QueryExit();
    // The main window has closed: the run ends, and the event loop with it, whatever
    // other window is still open.
    void OnMainFrameClosed();
    // The end of the run, once: a message still waiting for its box is said, no further
    // file is taken over (a later start becomes the running instance), a file accepted but
    // not opened is named as not run, every document closes (a PDF cut short is dropped,
    // an earlier one kept) and the notice window goes. Messages go to standard error and
    // the trace log from here: nobody is left to answer a box.
    void EndRun();

    // The application's page set-up from the setting Orientation (default 1): 0 portrait,
    // any other value landscape. PDF output uses it even without a printer.
    static void ApplyOrientationSetting();
    void OnAppAbout();

    // Creates the main frame (start-up does this itself).
    CMainFrame* CreateMainFrame();
    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    // Opens a file as a document by its extension: ".MTH" (any case) a math-file
    // document, any other an analysis document. False, reported, when it fails.
    bool OpenDocumentFile(const std::string& path);
    void CloseAllDocuments();
    // False while a modal dialog or a document load runs, and (CloseAll on) while a PDF is
    // written or waits to be; a hand-over waits until then.
    bool IsIdle() const;
    // Tests put their own document opening in place of the real one.
    void SetOpenHook(std::function<bool(const std::string&)> hook) { m_openHook = std::move(hook); }
    CHandOverServer* GetHandOverServer() const { return m_server.get(); }
    // Starts listening for hand-overs; false when another instance listens already. From
    // then on SIGTERM, SIGINT and SIGHUP end the program as File > Exit does after Yes
    // (OnEndSignal): a job it took is never dropped unsaid. One ignored when the program
    // started (nohup, a script's background job) stays ignored.
    bool StartHandOverListener();
    // A signal asked the program to end: said, and every event loop ends; the run then
    // ends in ExitInstance (files handed over and not run named, PDFs not yet whole dropped).
    void OnEndSignal(int signal);
    // A signal was taken: the program is ending, and nobody may be there to answer a box.
    bool IsEndingOnSignal() const { return m_endSignal != 0; }
    const std::vector<std::string>& GetRecentFiles() const { return m_recent; }
    // Takes a file off the recent-file list (it no longer exists).
    void RemoveRecentFile(const std::string& path);

    static CSorviApp* Instance();

private:
    bool OpenAnalysisDocument(const std::string& path);
    void AddRecentFile(const std::string& path);
    void WriteRecentFiles();

    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CHandOverServer> m_server;
    std::unique_ptr<CEndSignals> m_signals;
    std::function<bool(const std::string&)> m_openHook;
    std::vector<std::string> m_recent;
    int m_busy = 0;
    bool m_interactive = true;
    bool m_inLoop = false;
    bool m_ended = false;
    int m_endSignal = 0;
};

// Recent-file list entries kept.
constexpr size_t kRecentFiles = 4;
