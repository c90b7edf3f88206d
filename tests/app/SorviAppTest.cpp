// Start-up and the single-instance hand-over: the checks of a received message, the
// receiver's flags and CloseAll, a stale socket, and the program's own exits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "BoundedWaits.h"
#include "ServeUntil.h"
#include "WithoutFileOverride.h"
#include "analysis/AnalysisFile.h"
#include "app/dialogs/NoticeWindow.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/AboutDlg.h"
#include "app/shell/ChildFrame.h"
#include "app/shell/CommandIds.h"
#include "app/shell/HandOver.h"
#include "app/shell/HostedViews.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SorviApp.h"
#include "geometry/Settings.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "report/PrinterDefaults.h"
#include "report/SampleCopy.h"
#include "report/SorviDoc.h"
#include "report/SorviView.h"
#include "TestFiles.h"
#include "ViewDouble.h"

namespace sorvi_app_test {

namespace fs = std::filesystem;

namespace {
// Raw bytes to the socket; the reply byte, or -1 when the connection went first.
int SendRaw(const std::string& socketPath, const std::string& bytes)
{
    QLocalSocket s;
    s.connectToServer(QString::fromStdString(socketPath));
    if (!s.waitForConnected(kEventBoundMs))
        return -1;
    s.write(bytes.data(), qint64(bytes.size()));
    s.waitForBytesWritten(kEventBoundMs);
    while (s.bytesAvailable() < 1)
        if (!s.waitForReadyRead(kEventBoundMs))
            return -1;
    char c = 0;
    s.read(&c, 1);
    return c;
}

std::string Length(uint32_t n)
{
    return {char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24 & 0xFF)};
}

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The socket of this test process only, never a real instance's.
        setenv("XDG_RUNTIME_DIR", std::getenv("TMPDIR"), 1);
        folder = fs::path(std::getenv("TMPDIR")) / "handover";
        fs::create_directories(folder);
        file = (folder / "PART.RPT").string();
        std::ofstream(file) << "x\n";
        SetSettingInt("Sorvi", "CloseAll", 1);
        app = std::make_unique<CSorviApp>();
        frame = app->CreateMainFrame();
        app->SetOpenHook([this](const std::string& path) {
            opened.push_back(path);
            flagsDuring = {WriteOutputsFlag, HandedInFlag};
            documentsDuring = frame->GetDocumentCount();
            return true;
        });
        ASSERT_TRUE(app->StartHandOverListener());
        // An open document: a view double stands for its page.
        previousFactory = SetReportViewFactory([](std::shared_ptr<CSorviDoc> doc, const std::string& title, IViewFrame*) {
            auto view = std::make_unique<CViewDouble>(IHostedView::Kind::Report, doc.get(), title);
            view->document = std::move(doc);
            return view;
        });
        frame->AddDocumentWindow(std::make_unique<CSorviDoc>(), "open");
    }
    void TearDown() override
    {
        app.reset();
        SetReportViewFactory(previousFactory);
        SetSettingInt("Sorvi", "CloseAll", 1);
    }

    fs::path folder;
    std::string file;
    std::unique_ptr<CSorviApp> app;
    CMainFrame* frame = nullptr;
    ReportViewFactory previousFactory;
    std::vector<std::string> opened;
    std::pair<int, int> flagsDuring{-1, -1};
    int documentsDuring = -1;
};
}  // namespace

TEST(HandOverPathTest, RefusesAllButAnAbsoluteExistingRegularFile)
{
    const fs::path dir = fs::path(std::getenv("TMPDIR")) / "paths";
    fs::create_directories(dir);
    const std::string good = (dir / "GOOD.RPT").string();
    std::ofstream(good) << "x\n";
    struct Case {
        std::string path;
        bool ok;
        const char* why;
    } cases[] = {
        {good, true, "absolute regular file"},
        {"GOOD.RPT", false, "relative"},
        {"", false, "empty"},
        {(dir / "MISSING.RPT").string(), false, "missing"},
        {dir.string(), false, "a folder"},
        {good + std::string(1, '\0') + "x", false, "NUL inside"},
        {"/tmp/\xff\xfe.RPT", false, "not UTF-8"},
        {"/tmp/\xc0\xaf.RPT", false, "overlong UTF-8"},
        {"/" + std::string(kMaxHandOverPath, 'a'), false, "too long"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(CheckHandOverPath(c.path, why), c.ok) << c.why;
        EXPECT_EQ(why.empty(), c.ok) << c.why;
    }
    EXPECT_TRUE(IsValidUtf8("/tmp/k\xc3\xa4yr\xc3\xa4.RPT"));
}

TEST_F(HandOverTest, RelativePathArrivesAbsoluteWithBothFlagsSetDuringTheOpenOnly)
{
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const HandOverResult r = ServeWhileWorking([] { return SendHandOver(HandOverSocketPath(), "PART.RPT"); });
    fs::current_path(before);
    EXPECT_EQ(r, HandOverResult::Accepted);
    ASSERT_TRUE(ServeUntil([this] { return !opened.empty(); }));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], file);
    EXPECT_EQ(flagsDuring, std::make_pair(1, 1));
    EXPECT_EQ(WriteOutputsFlag, 0);
    EXPECT_EQ(HandedInFlag, 0);
    // CloseAll 1: the open document went before the file opened.
    EXPECT_EQ(documentsDuring, 0);
}

TEST_F(HandOverTest, CloseAllOffKeepsTheOpenDocuments)
{
    SetSettingInt("Sorvi", "CloseAll", 0);
    EXPECT_EQ(ServeWhileWorking([this] { return SendHandOver(HandOverSocketPath(), file); }), HandOverResult::Accepted);
    ASSERT_TRUE(ServeUntil([this] { return !opened.empty(); }));
    EXPECT_EQ(documentsDuring, 1);
    EXPECT_EQ(frame->GetDocumentCount(), 1);
}

TEST_F(HandOverTest, BadMessagesAreRefusedWithNothingClosed)
{
    const std::string socket = HandOverSocketPath();
    const std::string garbage = "\xff\xfe\x01zz";
    const std::string relative = "PART.RPT";
    const std::string missing = (folder / "NONE.RPT").string();
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {Length(uint32_t(garbage.size())) + garbage, "not UTF-8"},
        {Length(5000) + std::string(5000, 'a'), "oversize"},
        {Length(0xFFFFFFFF), "absurd length"},
        {Length(uint32_t(relative.size())) + relative, "relative"},
        {Length(uint32_t(missing.size())) + missing, "missing file"},
        {Length(uint32_t(file.size() + 1)) + file + std::string(1, '\0'), "NUL"},
    };
    for (const auto& c : cases) {
        const std::string bytes = c.bytes;
        EXPECT_EQ(ServeWhileWorking([&] { return SendRaw(socket, bytes); }), 0) << c.why;
        EXPECT_EQ(frame->GetDocumentCount(), 1) << c.why;
    }
    // The sender is told why.
    std::string why;
    EXPECT_EQ(ServeWhileWorking([&] { return SendHandOver(socket, missing, &why); }), HandOverResult::Refused);
    EXPECT_EQ(why, "no such regular file");
    // The refusal is the instance's decision: whatever it set going by then has run.
    ASSERT_TRUE(ServePosted());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(app->GetHandOverServer()->GetPending().empty());
    // The listener still serves a good message afterwards.
    EXPECT_EQ(ServeWhileWorking([&] { return SendRaw(socket, EncodeHandOver(file)); }), 1);
}

TEST_F(HandOverTest, EmptyMessageOnlyRaisesAndAFailedOpenLeavesNoFlagSet)
{
    ASSERT_FALSE(frame->isVisible());
    EXPECT_EQ(ServeWhileWorking([] { return SendHandOver(HandOverSocketPath(), ""); }), HandOverResult::Accepted);
    // The raise is all the instance does with it.
    ASSERT_TRUE(ServeUntil([this] { return frame->isVisible(); }));
    ASSERT_TRUE(ServePosted());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(frame->GetDocumentCount(), 1);
    // The answer comes before the open: a file that then fails to open was accepted.
    int tries = 0;
    app->SetOpenHook([&](const std::string&) { return ++tries, false; });
    EXPECT_EQ(ServeWhileWorking([this] { return SendHandOver(HandOverSocketPath(), file); }), HandOverResult::Accepted);
    ASSERT_TRUE(ServeUntil([&] { return tries == 1; }));
    EXPECT_EQ(WriteOutputsFlag, 0);
    EXPECT_EQ(HandedInFlag, 0);
}

TEST_F(HandOverTest, AModalDialogNeitherHoldsTheSenderNorLosesItsFile)
{
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_FALSE(app->IsIdle());
    // The answer does not wait for the dialog: it comes while the dialog stands (closed
    // only below), so a sender that waited for the dialog would never have it.
    EXPECT_EQ(ServeWhileWorking([this] { return SendHandOver(HandOverSocketPath(), file); }), HandOverResult::Accepted);
    // The file waits for the dialog: taken, and its turn come and gone.
    ASSERT_TRUE(ServeUntil([this] { return !app->GetHandOverServer()->GetPending().empty(); }));
    ASSERT_TRUE(ServePosted());
    EXPECT_EQ(app->GetHandOverServer()->GetPending(), std::deque<std::string>{file});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(frame->GetDocumentCount(), 1);
    dialog.close();
    ASSERT_TRUE(ServeUntil([this] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{file});
    EXPECT_EQ(flagsDuring, std::make_pair(1, 1));
}

TEST_F(HandOverTest, MessageWaitsWhileALoadRuns)
{
    // A hand-over arriving during an open is held until the open has finished.
    std::vector<std::string> order;
    app->SetOpenHook([&](const std::string& path) {
        order.push_back("begin " + path);
        if (order.size() == 1) {
            std::thread late([path] { SendHandOver(HandOverSocketPath(), path); });
            // The open lasts until the late message has arrived, however slow the machine.
            EXPECT_TRUE(ServeUntil([this] { return !app->GetHandOverServer()->GetPending().empty(); }));
            late.detach();
        }
        order.push_back("end");
        return true;
    });
    ServeWhileWorking([this] { return SendHandOver(HandOverSocketPath(), file); });
    ServeUntil([&order] { return order.size() >= 4; });
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1], "end");
    EXPECT_EQ(order[2], "begin " + file);
}

TEST_F(HandOverTest, ASenderThatGaveUpHandedNothingOverAndTheInstanceAgrees)
{
    // The instance cannot answer in time (its event loop busy, or the process stopped):
    // the second start gives up and says nothing was handed over. When the instance comes
    // to the message later it answers nobody, and the file is not run behind the sender's
    // back (a script that starts it again would have it run twice). A start that takes its
    // answer in time hands its file over as before.
    DeleteTraceLog();
    HandOverResult late = HandOverResult::Accepted;
    // This thread serves no events while the sender waits, under a short bound of its own.
    std::thread sender([&late, this] { late = SendHandOver(HandOverSocketPath(), file, nullptr, 1000); });
    sender.join();
    EXPECT_EQ(late, HandOverResult::NoAnswer);
    // The instance has come to the message and let it go.
    ASSERT_TRUE(ServeUntil([] { return ReadTestFile(GetTraceLogPath()).find("hand-over dropped: ") != std::string::npos; }));
    ASSERT_TRUE(ServePosted());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(app->GetHandOverServer()->GetPending().empty());
    EXPECT_EQ(frame->GetDocumentCount(), 1);

    EXPECT_EQ(ServeWhileWorking([this] { return SendHandOver(HandOverSocketPath(), file); }), HandOverResult::Accepted);
    ASSERT_TRUE(ServeUntil([this] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{file});
}

TEST_F(HandOverTest, AnInstanceBusyForSecondsStillTakesTheFileOnce)
{
    // A long step on the instance's thread (a large report opened, its PDF written) holds
    // its event loop: the second start waits on and hands its file over.
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, frame, [] { std::this_thread::sleep_for(std::chrono::seconds(8)); });
    ASSERT_EQ(ServeWhileWorking([this] { return SendHandOver(HandOverSocketPath(), file); }), HandOverResult::Accepted);
    EXPECT_GE(clock.elapsed(), 8000) << "the answer came before the step had ended";
    ASSERT_TRUE(ServeUntil([this] { return !opened.empty(); }));
    ASSERT_TRUE(ServePosted());
    EXPECT_EQ(opened, std::vector<std::string>{file});
    EXPECT_TRUE(app->GetHandOverServer()->GetPending().empty());
}

TEST_F(HandOverTest, SecondListenerFindsTheRunningInstance)
{
    CHandOverServer other({});
    EXPECT_EQ(other.Listen(HandOverSocketPath()), CHandOverServer::ListenResult::InstanceRuns);
    // The running instance's socket is untouched.
    EXPECT_EQ(ServeWhileWorking([] { return SendHandOver(HandOverSocketPath(), ""); }), HandOverResult::Accepted);
}

TEST(HandOverStaleTest, SocketOfAKilledInstanceIsReplaced)
{
    setenv("XDG_RUNTIME_DIR", std::getenv("TMPDIR"), 1);
    const std::string path = HandOverSocketPath();
    // A bound socket file nobody listens on: what a killed instance leaves.
    fs::remove(path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(SendHandOver(path, ""), HandOverResult::NoInstance);

    CHandOverServer server({});
    EXPECT_EQ(server.Listen(path), CHandOverServer::ListenResult::Listening);
    EXPECT_EQ(ServeWhileWorking([&] { return SendHandOver(path, ""); }), HandOverResult::Accepted);
    server.Close();
    EXPECT_FALSE(fs::exists(path));
}

TEST(HandOverSafetyTest, ARuntimeFolderOthersCanWriteToIsNotUsed)
{
    const char* keep = std::getenv("XDG_RUNTIME_DIR");
    const std::string before = keep ? keep : "";
    const fs::path open = fs::path(std::getenv("TMPDIR")) / "open-runtime";
    const fs::path own = fs::path(std::getenv("TMPDIR")) / "own-runtime";
    fs::create_directories(open);
    fs::create_directories(own);
    fs::permissions(open, fs::perms::all);
    fs::permissions(own, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    EXPECT_FALSE(IsPrivateFolder(open.string()));
    EXPECT_EQ(HandOverSocketPath().rfind(open.string(), 0), std::string::npos);
    EXPECT_EQ(fs::path(HandOverSocketPath()).parent_path(), fs::path(GetTempFolder()).parent_path());
    setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
    EXPECT_TRUE(IsPrivateFolder(own.string() + "/"));
    EXPECT_EQ(HandOverSocketPath(), (own / "sorvi-hand-over").string());
    setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
}

TEST(HandOverSafetyTest, AListenerOfAnotherUserGetsNothing)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to listen as another user";
    // Another user's listener in a folder anyone can write to, as a planted socket would be.
    const fs::path dir = fs::path(std::getenv("TMPDIR")) / "foreign";
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all);
    fs::permissions(std::getenv("TMPDIR"), fs::perms::all);
    const std::string path = (dir / "sorvi-hand-over").string();
    const std::string file = (dir / "PART.RPT").string();
    std::ofstream(file) << "x\n";
    fs::remove(path);
    // The listener says it listens through a pipe: its socket file exists from bind on,
    // and a connect before listen would be refused.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The listener: exits 1 when anything arrived, 0 when nothing did (2: the sender
        // kept the connection).
        close(ready[0]);
        if (setuid(65534) != 0)
            _exit(3);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1) != 0)
            _exit(3);
        if (write(ready[1], "L", 1) != 1)
            _exit(3);
        pollfd caller{fd, POLLIN, 0};
        if (poll(&caller, 1, 20000) <= 0)
            _exit(0);
        const int peer = accept(fd, nullptr, nullptr);
        // What the sender wrote before it closed the connection (it has decided then).
        pollfd p{peer, POLLIN, 0};
        char byte = 0;
        if (poll(&p, 1, 20000) <= 0)
            _exit(2);
        _exit(read(peer, &byte, 1) == 1 ? 1 : 0);
    }
    close(ready[1]);
    const bool listening = ReadByteWithin(ready[0], 20000) == 'L';
    close(ready[0]);
    EXPECT_TRUE(listening) << "the listener did not start";
    if (listening) {
        EXPECT_EQ(SendHandOver(path, file), HandOverResult::Foreign);
    }
    int status = -1;
    const bool ended = WaitForChild(child, status, 60000);
    fs::permissions(std::getenv("TMPDIR"), fs::perms::owner_all);
    ASSERT_TRUE(ended) << "the listener was still waiting";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 2 ? "the sender kept the connection open"
                                                                    : "the path reached another user's listener");
}

TEST(HandOverSafetyTest, ASenderGivesUpOnAListenerThatNeverAnswers)
{
    // A listener of this user that takes the message and says nothing.
    const std::string path = (fs::path(std::getenv("TMPDIR")) / "mute-hand-over").string();
    QLocalServer::removeServer(QString::fromStdString(path));
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(QString::fromStdString(path)));
    std::vector<QLocalSocket*> held;
    QObject::connect(&mute, &QLocalServer::newConnection, [&] { held.push_back(mute.nextPendingConnection()); });
    const fs::path file = fs::path(std::getenv("TMPDIR")) / "MUTE.RPT";
    std::ofstream(file) << "x\n";
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ServeWhileWorking([&] { return SendHandOver(path, file.string(), nullptr, 1000); }), HandOverResult::NoAnswer);
    EXPECT_LT(clock.elapsed(), 30000) << "bounded, not forever";
    EXPECT_EQ(held.size(), 1u);
}

TEST(HandOverRaceTest, AStartThatLostTheListenHandsItsFileToTheSlowWinner)
{
    // Two starts at once: the winner holds the instance lock and listens only once the
    // other has lost the lock to it; then it answers late. The loser takes the answer.
    setenv("XDG_RUNTIME_DIR", std::getenv("TMPDIR"), 1);
    const std::string socket = HandOverSocketPath();
    const std::string lockPath = socket + ".lock";
    const std::string file = (fs::path(std::getenv("TMPDIR")) / "RACE.RPT").string();
    std::ofstream(file) << "x\n";
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    // The loser's try at the lock shows as its open and close of the lock file.
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, lockPath.c_str(), IN_CLOSE), 0);
    std::vector<std::string> opened;
    bool lost = false;
    QThread* winner = QThread::create([&] {
        pollfd tried{watch, POLLIN, 0};
        alignas(inotify_event) char events[4096];
        lost = poll(&tried, 1, kEventBoundMs) > 0 && read(watch, events, sizeof events) > 0;
        CHandOverServer::Handlers h;
        QEventLoop loop;
        h.open = [&](const std::string& path) {
            opened.push_back(path);
            loop.quit();
            return true;
        };
        CHandOverServer server(h);
        close(lock);
        if (!lost || server.Listen(socket) != CHandOverServer::ListenResult::Listening)
            return;
        // Slow to answer: its start goes on a while before its event loop runs.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        QTimer::singleShot(kEventBoundMs, &loop, &QEventLoop::quit);
        loop.exec();
    });
    winner->start();
    int code = -1;
    {
        CSorviApp loser;
        code = loser.InitInstance({file});
    }
    ASSERT_TRUE(winner->wait(kEventBoundMs * 2));
    delete winner;
    close(watch);
    EXPECT_TRUE(lost) << "the loser never tried the lock";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(opened, std::vector<std::string>{file});
}

TEST(StartUpTest, AboutShowsTheProjectVersion)
{
    const std::string line = CAboutDlg::VersionLine();
    EXPECT_EQ(line.find("???"), std::string::npos) << line;
    EXPECT_TRUE(std::regex_search(line, std::regex(" [0-9]+\\.[0-9]+\\.[0-9]+$"))) << line;
}

TEST(StartUpTest, OrientationSetting)
{
    const struct {
        int setting;
        int orientation;
    } cases[] = {{0, kPrinterPortrait}, {1, kPrinterLandscape}, {7, kPrinterLandscape}};
    for (const auto& c : cases) {
        SetSettingInt("Sorvi", "Orientation", c.setting);
        CSorviApp::ApplyOrientationSetting();
        EXPECT_EQ(GetPrinterOrientation(), c.orientation) << c.setting;
    }
    SetSettingInt("Sorvi", "Orientation", 1);
}

TEST(StartUpTest, StartMinimizedOnlyWithAFile)
{
    const struct {
        int setting;
        bool file;
        Qt::WindowState state;
    } cases[] = {{0, false, Qt::WindowMaximized}, {0, true, Qt::WindowMaximized},
                 {1, false, Qt::WindowMaximized}, {1, true, Qt::WindowMinimized}};
    for (const auto& c : cases) {
        SetSettingInt("Sorvi", "StartMinimized", c.setting);
        EXPECT_EQ(StartShowState(c.file), c.state) << c.setting << " " << c.file;
    }
    SetSettingInt("Sorvi", "StartMinimized", 0);
}

TEST(StartUpTest, TraceLogOfTheLastRunIsGoneOnceThisStartIsTheRunningInstance)
{
    setenv("XDG_RUNTIME_DIR", std::getenv("TMPDIR"), 1);
    std::ofstream(GetTraceLogPath()) << "old\n";
    CSorviApp app;
    // Whether this start stays is not known yet: it may hand over to a running instance.
    EXPECT_TRUE(fs::exists(GetTraceLogPath()));
    ASSERT_EQ(app.InitInstance({}), CSorviApp::kRunLoop);
    EXPECT_EQ(ReadTestFile(GetTraceLogPath()).find("old"), std::string::npos);
    app.ExitInstance(0);
    SetPrinterOrientation(kPrinterNoOrientation);
}

// A settings file that cannot be read is said once at start-up; the program runs on the
// defaults, and nothing it stores ever writes over the file. An interactive start says it
// as its other start-up messages: in a box over the main window once that is up.
TEST(StartUpTest, AnUnreadableSettingsFileIsSaidOnceAndNeverWrittenOver)
{
    setenv("XDG_RUNTIME_DIR", std::getenv("TMPDIR"), 1);
    const std::string path = CSettingsStore::Instance().GetPath();
    const std::string kept = fs::exists(path) ? ReadTestFile(path) : std::string();
    // Saved as UTF-16 by an editor: portrait (Orientation 0) in it.
    std::string wide = "\xFF\xFE";
    for (char c : std::string("[Sorvi]\nOrientation=0\n"))
        wide += std::string(1, c) + '\0';
    ASSERT_TRUE(WriteFileAtomic(path, wide));
    CScriptedModalSeam seam;
    testing::internal::CaptureStderr();
    {
        CSorviApp app;
        ASSERT_EQ(app.InitInstance({}), CSorviApp::kRunLoop);
        EXPECT_EQ(GetPrinterOrientation(), kPrinterLandscape);  // the default
        EXPECT_FALSE(SetSettingInt("Sorvi", "Orientation", 1));  // what every store of the program calls
        EXPECT_EQ(CNoticeWindow::Current(), nullptr);
        ServeUntil([&] { return !seam.messages.empty(); });
        app.ExitInstance(0);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string said = FormatMessage(11166, {FormatMessage(10887, {path})});
    const size_t at = err.find(said);
    EXPECT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(said, at + 1), std::string::npos) << err;
    EXPECT_EQ(seam.messages, std::vector<std::string>{said});
    EXPECT_EQ(ReadTestFile(path), wide);
    ASSERT_TRUE(WriteFileAtomic(path, kept));
    SetPrinterOrientation(kPrinterNoOrientation);
}

// File > Exit ends the program whatever its start had to say about a settings file that
// cannot be read (saved as UTF-16, without read permission, a folder in its place), with
// or without a file named at start, or about a value in it: what was said stands over the
// main window (a box on an interactive start, the notice window of a file), the event loop
// ends, no window of the program stays, and a later start is no longer handed to it.
TEST(StartUpTest, ExitEndsTheProgramWhateverItsStartSaidOfTheSettingsFile)
{
    setenv("XDG_RUNTIME_DIR", std::getenv("TMPDIR"), 1);
    const std::string path = CSettingsStore::Instance().GetPath();
    // The settings file of the other tests comes back, whatever happens to a row.
    struct Restore {
        std::string path, kept;
        ~Restore()
        {
            chmod(path.c_str(), 0600);
            std::error_code ec;
            fs::remove_all(path, ec);
            WriteFileAtomic(path, kept);
            SetPrinterOrientation(kPrinterNoOrientation);
        }
    } restore{path, fs::exists(path) ? ReadTestFile(path) : std::string()};
    const std::string folder = TestPath("exitrun/");
    fs::create_directories(folder);
    CopySampleForReport(folder, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"HUB"}), "", false);
    enum class Unreadable { Utf16, NoPermission, Folder, ValueWithATail };
    const struct {
        const char* what;
        Unreadable kind;
        bool file;
    } cases[] = {
        {"UTF-16, interactive", Unreadable::Utf16, false},
        {"UTF-16, a file named", Unreadable::Utf16, true},
        {"no read permission, interactive", Unreadable::NoPermission, false},
        {"no read permission, a file named", Unreadable::NoPermission, true},
        {"a folder, interactive", Unreadable::Folder, false},
        {"a folder, a file named", Unreadable::Folder, true},
        {"a value with a tail, interactive", Unreadable::ValueWithATail, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        std::string why;
        switch (c.kind) {
        case Unreadable::Utf16:
            ASSERT_TRUE(WriteFileAtomic(path, std::string("\xFF\xFE[\0S\0]\0\n\0", 10)));
            why = FormatMessage(10887, {path});
            break;
        case Unreadable::NoPermission:
            ASSERT_TRUE(WriteFileAtomic(path, "[Sorvi]\n"));
            ASSERT_EQ(chmod(path.c_str(), 0), 0);
            why = FormatMessage(11164, {path, "Permission denied"});
            break;
        case Unreadable::Folder:
            fs::create_directories(path);
            why = FormatMessage(11164, {path, FormatMessage(10902)});
            break;
        case Unreadable::ValueWithATail:
            ASSERT_TRUE(WriteFileAtomic(path, "[Sorvi]\nDebugLevel=1x\n"));
            break;
        }
        const std::string said = c.kind == Unreadable::ValueWithATail
                                     ? FormatMessage(11160, {path, "2", "DebugLevel", "1x", "0"})
                                     : FormatMessage(11166, {why});
        // Root reads past a missing permission; a user does not.
        const CWithoutFileOverride asUser;
        ASSERT_TRUE(asUser.Holds());
        std::set<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.insert(w);
        CScriptedModalSeam seam;
        {
            CSorviApp app;
            std::vector<std::string> args;
            if (c.file)
                args.push_back(folder + "BLADE.RPT");
            ASSERT_EQ(app.InitInstance(args), CSorviApp::kRunLoop);
            CMainFrame* frame = app.GetMainFrame();
            if (c.file) {
                ASSERT_NE(CNoticeWindow::Current(), nullptr);
                EXPECT_EQ(CNoticeWindow::Current()->parentWidget(), frame);
                EXPECT_NE(CNoticeWindow::Current()->Lines()->toPlainText().toStdString().find(said), std::string::npos);
                // The report is open and its output decided (the notice window has more).
                ASSERT_TRUE(ServeUntil([frame] {
                    for (CChildFrame* child : frame->GetChildren())
                        if (auto* view = dynamic_cast<CSorviView*>(child->GetView()))
                            return view->GetDocument()->m_autoOutputTaken;
                    return false;
                }));
            }
            QTimer::singleShot(0, frame, [frame] { frame->RunCommand(cmd::AppExit); });
            // A program that does not end is stopped here, and the row fails.
            const int code = RunBounded([&] { return app.Run(); });
            EXPECT_EQ(code, 0);
            if (!c.file) {
                EXPECT_EQ(seam.messages, std::vector<std::string>{said});
            }
            for (QWidget* w : QApplication::topLevelWidgets()) {
                EXPECT_FALSE(w->isVisible() && !before.count(w))
                    << w->metaObject()->className() << " \"" << w->windowTitle().toStdString() << "\" stays";
            }
            EXPECT_EQ(SendHandOver(HandOverSocketPath(), ""), HandOverResult::NoInstance);
            app.ExitInstance(code);
        }
        chmod(path.c_str(), 0600);
    }
}

TEST(StartUpTest, CommandLine)
{
    const struct {
        std::vector<std::string> args;
        std::string file;
        bool automation;
        bool bad;
    } cases[] = {
        {{}, "", false, false},
        {{"PART.RPT"}, "PART.RPT", false, false},
        {{"/abs/PART.RPT"}, "/abs/PART.RPT", false, false},
        {{"-Embedding"}, "", true, false},
        {{"/Automation"}, "", true, false},
        {{"-embedding"}, "", true, false},
        {{"A.RPT", "B.RPT"}, "A.RPT", false, true},
        {{"-x"}, "", false, true},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.automation, c.automation);
        EXPECT_EQ(line.bad, c.bad);
    }
}

#ifdef SORVI_APP_PATH
namespace {
struct ProgramRun {
    int exitCode = -1;
    std::string err;
};
// Runs the program to its end while this thread serves the event loop.
ProgramRun RunSorvi(const QStringList& args, const QString& workDir = QString())
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(SORVI_APP_PATH, args);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (p.state() != QProcess::NotRunning)
        loop.exec();
    ProgramRun r;
    r.exitCode = p.state() == QProcess::NotRunning ? p.exitCode() : -1;
    r.err = p.readAllStandardError().toStdString();
    if (p.state() != QProcess::NotRunning)
        p.kill();
    return r;
}
}  // namespace

TEST(SorviProgramTest, AutomationStartsEndAtOnce)
{
    for (const char* flag : {"-Embedding", "/Automation"}) {
        const ProgramRun r = RunSorvi({flag});
        EXPECT_EQ(r.exitCode, 2) << flag;
        EXPECT_NE(r.err.find("automation is not available"), std::string::npos) << flag;
    }
}

TEST_F(HandOverTest, SecondStartRaisesOrHandsItsFileOver)
{
    // The running instance's trace log: no second start may wipe it.
    const std::string logged = "a line of the running instance\n";
    std::ofstream(GetTraceLogPath()) << logged << logged;
    auto keptLog = [&] { return ReadTestFile(GetTraceLogPath()).rfind(logged + logged, 0) == 0; };
    // The program's second start, against this process's listener.
    ASSERT_FALSE(frame->isVisible());
    const ProgramRun bare = RunSorvi({});
    EXPECT_EQ(bare.exitCode, 0) << bare.err;
    // The raise is all the instance does with it.
    ASSERT_TRUE(ServeUntil([this] { return frame->isVisible(); }));
    ASSERT_TRUE(ServePosted());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(keptLog()) << "after a start that only raised the window";
    const ProgramRun withFile = RunSorvi({"PART.RPT"}, QString::fromStdString(folder.string()));
    EXPECT_EQ(withFile.exitCode, 0) << withFile.err;
    ASSERT_TRUE(ServeUntil([this] { return !opened.empty(); }));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], file);
    EXPECT_TRUE(keptLog()) << "after an accepted hand-over";
    // A refused file: status 1 and the receiver's reason.
    const std::string missing = (folder / "NONE.RPT").string();
    const ProgramRun refused = RunSorvi({QString::fromStdString(missing)});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("no such regular file"), std::string::npos) << refused.err;
    EXPECT_TRUE(keptLog()) << "after a refused hand-over";
    // The refusal is in the running instance's log after its earlier lines.
    EXPECT_NE(ReadTestFile(GetTraceLogPath()).find("hand-over refused: no such regular file"), std::string::npos);
}

TEST(SorviProgramTest, UnattendedStartThatCannotOpenItsFileExitsOne)
{
    setenv("XDG_RUNTIME_DIR", std::getenv("TMPDIR"), 1);
    const fs::path dir = fs::path(std::getenv("TMPDIR")) / "unattended";
    fs::create_directories(dir);
    const struct {
        std::string file;
        const char* why;
    } cases[] = {{(dir / "NONE.RPT").string(), "missing"}, {(dir / "NONE.mth").string(), "missing math file, lower case"}};
    for (const auto& c : cases) {
        const ProgramRun r = RunSorvi({QString::fromStdString(c.file)});
        EXPECT_EQ(r.exitCode, 1) << c.why;
        EXPECT_NE(r.err.find(c.file), std::string::npos) << c.why << ": " << r.err;
        // The socket of the ended start is gone.
        EXPECT_FALSE(fs::exists(HandOverSocketPath())) << c.why;
    }
}
#endif

}  // namespace sorvi_app_test
