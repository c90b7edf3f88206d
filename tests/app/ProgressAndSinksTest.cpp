// The analysis progress window and the window's message and status sinks, offscreen:
// range and text follow the calls and are painted at once, the window is centred on the
// main window and outlives a close request; an unattended message leaves no modal
// widget and reaches the trace log and standard error; status text reaches the frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <string>

#include "ServeUntil.h"
#include "analysis/AnalysisFile.h"
#include "app/dialogs/NoticeWindow.h"
#include "app/dialogs/ProgressBarDlg.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/GuiMessageSink.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SorviApp.h"
#include "app/shell/ToolbarCustomizeDlg.h"
#include "datafiles/NominalFile.h"
#include "geometry/Settings.h"
#include "report/Closing.h"
#include "report/SorviDoc.h"
#include "tests/TestFiles.h"

namespace progress_and_sinks_test {

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Installs a provider for a test's lifetime.
class ProviderScope {
public:
    explicit ProviderScope(IProgressProvider* p) : m_previous(SetProgressProvider(p)) {}
    ~ProviderScope() { SetProgressProvider(m_previous); }

private:
    IProgressProvider* m_previous;
};

CProgressBarDlg* FindProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == "d166")
            return static_cast<CProgressBarDlg*>(d);
    return nullptr;
}

TEST(ProgressBarDlg, RangeAndTextFollowTheCallsAndPaintAtOnce)
{
    QWidget frame;
    frame.setGeometry(140, 90, 900, 640);
    frame.show();
    CProgressBarProvider provider([&frame] { return &frame; });
    ProviderScope scope(&provider);
    const struct {
        int steps;
        int max;
        const char* why;
    } cases[] = {{7, 7, "the section count"}, {1, 1, "one section"}, {0, 1, "no sections: never an empty range"}};
    for (const auto& c : cases) {
        {
            CProgressBar bar(c.steps);
            ASSERT_TRUE(bar.IsCreated()) << c.why;
            CProgressBarDlg* dlg = FindProgress();
            ASSERT_NE(dlg, nullptr) << c.why;
            EXPECT_EQ(dlg->parentWidget(), &frame);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_FALSE(dlg->isModal());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(dlg->findChild<QProgressBar*>("c1207")->minimum(), 0) << c.why;
            EXPECT_EQ(dlg->findChild<QProgressBar*>("c1207")->maximum(), c.max) << c.why;
            EXPECT_TRUE(dlg->findChild<QLineEdit*>("c1208")->text().isEmpty());
            // Centred on the main window.
            // Centred on the main window (to a pixel: odd sizes have no middle pixel).
            const QPoint off = dlg->frameGeometry().center() - frame.frameGeometry().center();
            EXPECT_LE(off.manhattanLength(), 2) << c.why;

            PaintCounter counter;
            dlg->installEventFilter(&counter);
            // An event waiting in the queue stays there through the updates: they run no loop.
            PaintCounter queued;
            QObject target;
            target.installEventFilter(&queued);
            QCoreApplication::postEvent(&target, new QEvent(QEvent::Paint));
            bar.SetText("Reading S20");
            EXPECT_EQ(dlg->TextLine()->text().toStdString(), "Reading S20");
            const int afterText = counter.paints;
            EXPECT_GT(afterText, 0) << "the text is painted without the event loop";
            bar.SetPos(c.max);
            EXPECT_EQ(dlg->ProgressControl()->value(), c.max);
            EXPECT_GT(counter.paints, afterText) << "the position is painted without the event loop";
            bar.SetPos(c.max + 5);  // past the end: held at the end
            EXPECT_EQ(dlg->ProgressControl()->value(), c.max);
            EXPECT_EQ(queued.paints, 0) << c.why;
            QCoreApplication::removePostedEvents(&target);
        }
        EXPECT_EQ(FindProgress(), nullptr) << c.why << ": the window goes with the bar";
    }
}

TEST(ProgressBarDlg, CloseRequestAndEscapeAreIgnored)
{
    CProgressBarProvider provider([] { return nullptr; });
    ProviderScope scope(&provider);
    CProgressBar bar(4);
    CProgressBarDlg* dlg = FindProgress();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dlg->close());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dlg, &escape);
    QApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible());
    bar.SetPos(3);
    EXPECT_EQ(dlg->ProgressControl()->value(), 3);
}

// A sink that tries to close the progress window whenever the run sets its status.
class ClosingSink : public IMessageSink {
public:
    void ShowMessage(int id, const std::string&, MessageKind) override { messages.push_back(id); }
    void SetStatusText(const std::string&) override
    {
        if (CProgressBarDlg* dlg = FindProgress()) {
            ++seen;
            dlg->close();
            if (!dlg->isVisible())
                ++closed;
        }
    }
    int seen = 0;
    int closed = 0;
    std::vector<int> messages;
};

TEST(ProgressBarDlg, CloseRequestsDuringARunNeitherEndNorBreakIt)
{
    const std::string samples = std::string(SORVI_SOURCE_DIR) + "/samples/";
    const std::filesystem::path dir = TestPath("progress-sample");
    std::filesystem::create_directories(dir);
    for (const char* f : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
        std::filesystem::copy_file(samples + f, dir / f, std::filesystem::copy_options::overwrite_existing);
    // No results database here.
    std::string flavor = ReadTestFile((dir / "BLADE.FLV").string());
    flavor.erase(flavor.find("SAVEDP DATABASE\n"), std::string("SAVEDP DATABASE\n").size());
    WriteFileAtomic((dir / "BLADE.FLV").string(), flavor);
    std::string math = (dir / "BLADE.MTH").string();
    CNominalFile nominal(samples + "BLADE.NOM", nullptr, "", math);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();

    CProgressBarProvider provider([] { return nullptr; });
    ProviderScope scope(&provider);
    ClosingSink sink;
    IMessageSink* previous = SetMessageSink(&sink);
    WriteOutputsFlag = 0;
    CSorviDoc doc;
    doc.SetLogFolder(TestPath("progress-sample/"));
    doc.Load((dir / "BLADE.RPT").string());
    SetMessageSink(previous);

    EXPECT_GT(sink.seen, 0) << "the window was up while the run set its status";
    EXPECT_EQ(sink.closed, 0);
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_NE(doc.GetAnalysis(), nullptr);
    EXPECT_TRUE(doc.GetAnalysis()->m_calculated);
    EXPECT_FALSE(doc.m_components.empty());
    EXPECT_EQ(FindProgress(), nullptr) << "the run ended its window";
}

class GuiSinkTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetMessageSink(&m_sink); }
    void TearDown() override
    {
        SetMessageSink(m_previous);
        WriteOutputsFlag = 0;
        if (CNoticeWindow* n = CNoticeWindow::Current())
            delete n;
    }
    CGuiMessageSink m_sink;
    IMessageSink* m_previous = nullptr;
};

TEST_F(GuiSinkTest, UnattendedMessagesLeaveNoModalWidgetAndAreLogged)
{
    CMainFrame frame(nullptr);
    CScriptedModalSeam seam;
    DeleteTraceLog();
    WriteOutputsFlag = 1;
    testing::internal::CaptureStderr();
    const std::string first = ShowMessage(10156, {"/cmm/PART7.RPT"});
    const std::string second = ShowMessage(10146, {"2"}, MessageKind::Warning);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(seam.messages.empty()) << "no box to answer";
    CNoticeWindow* notice = CNoticeWindow::Current();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_EQ(notice->parentWidget(), &frame);
    // One window gathers both messages, in order.
    const std::string lines = notice->Lines()->toPlainText().toStdString();
    const size_t a = lines.find(first);
    const size_t b = lines.find(second);
    ASSERT_NE(a, std::string::npos) << lines;
    ASSERT_NE(b, std::string::npos) << lines;
    EXPECT_LT(a, b);

    const std::string log = ReadTestFile(GetTraceLogPath());
    EXPECT_NE(log.find("message 10156: " + first), std::string::npos) << log;
    EXPECT_NE(log.find("message 10146: " + second), std::string::npos) << log;
    EXPECT_NE(err.find("error 10156: " + first), std::string::npos) << err;
    EXPECT_NE(err.find("warning 10146: " + second), std::string::npos) << err;

    // Closed by the user, the next message opens a new window.
    notice->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CNoticeWindow::Current(), nullptr);
    testing::internal::CaptureStderr();
    ShowMessage(10156, {"/cmm/PART8.RPT"});
    testing::internal::GetCapturedStderr();
    ASSERT_NE(CNoticeWindow::Current(), nullptr);
    EXPECT_EQ(CNoticeWindow::Current()->Lines()->toPlainText().count('\n'), 0);
}

TEST_F(GuiSinkTest, InteractiveMessagesGoToTheBoxSeamAndNowhereElse)
{
    CMainFrame frame(nullptr);
    CScriptedModalSeam seam;
    DeleteTraceLog();
    WriteOutputsFlag = 0;
    testing::internal::CaptureStderr();
    const std::string shown = ShowMessage(10156, {"/parts/PART7.RPT"});
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0], shown);
    EXPECT_EQ(CNoticeWindow::Current(), nullptr);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_EQ(ReadTestFile(GetTraceLogPath()).find("message 10156"), std::string::npos);

    // A settings value's warning may come while a view paints: its box waits for the event loop.
    const std::string setting = ShowMessage(kMsgSettingNotWholeReal, {"S.ini", "3", "MaxHeight", "0,2", "0.2"},
                                            MessageKind::Warning);
    EXPECT_EQ(seam.messages.size(), 1u);
    QApplication::processEvents();
    EXPECT_EQ(seam.messages, (std::vector<std::string>{shown, setting}));
}

TEST_F(GuiSinkTest, ABoxWaitsUntilACloseIsOverAndNoneComesOnceASignalEndsTheProgram)
{
    // A box runs events: none is shown while a window or document closes. The frame's close
    // of whole documents says it at its end (a window's destructor inside it too); a window
    // going on its own says it from the event loop. Once a signal ends the program nobody
    // may answer a box: the message goes to standard error.
    CMainFrame frame(nullptr);
    CScriptedModalSeam seam;
    std::string shown;
    {
        CClosing documents;
        {
            const CClosing window;
            shown = ShowMessage(10156, {"/parts/PART7.RPT"});
        }
        EXPECT_TRUE(seam.messages.empty());
        documents.Over();
        EXPECT_EQ(seam.messages, std::vector<std::string>{shown});
    }

    seam.messages.clear();
    {
        const CClosing window;
        shown = ShowMessage(10156, {"/parts/PART8.RPT"});
    }
    EXPECT_TRUE(seam.messages.empty());
    QApplication::processEvents();
    EXPECT_EQ(seam.messages, std::vector<std::string>{shown});

    // The signal is taken in the event loop, as the program takes it; the loop then ends
    // (bounded: a loop that does not end is stopped and the test fails).
    seam.messages.clear();
    CSorviApp app;
    testing::internal::CaptureStderr();
    QTimer::singleShot(0, [&] {
        app.OnEndSignal(SIGTERM);
        shown = ShowMessage(10156, {"/parts/PART9.RPT"});
    });
    EXPECT_EQ(RunBounded([&] { return QCoreApplication::exec(); }), 128 + SIGTERM);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_NE(err.find("error 10156: " + shown), std::string::npos) << err;
}

TEST_F(GuiSinkTest, AMessageStillWaitingForItsBoxWhenTheProgramEndsIsSaidOnStandardErrorOnce)
{
    // A box waits for the event loop (after a window closed on its own, for a settings
    // value's warning, for the window of an interactive start); the program ends first, on a
    // signal or on File > Exit. Nobody sees the box: the end of the run says the message on
    // standard error and in the trace log, once, and no box comes after.
    enum class Waits { WindowClosed, SettingsValue, InteractiveStart };
    const struct {
        const char* what;
        Waits waits;
        bool signal;  // else File > Exit
    } cases[] = {
        {"a window closed on its own, then a signal", Waits::WindowClosed, true},
        {"a window closed on its own, then File > Exit", Waits::WindowClosed, false},
        {"a settings value's warning, then a signal", Waits::SettingsValue, true},
        {"what an interactive start held, then File > Exit", Waits::InteractiveStart, false},
    };
    CMainFrame frame(nullptr);
    CScriptedModalSeam seam;
    WriteOutputsFlag = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteTraceLog();
        std::string shown;
        const int id = c.waits == Waits::SettingsValue ? kMsgSettingNotWholeReal : 10156;
        {
            CSorviApp app;
            testing::internal::CaptureStderr();
            // The message waits for its box, then the program ends before the box's turn.
            const auto waitThenEnd = [&] {
                switch (c.waits) {
                case Waits::WindowClosed: {
                    const CClosing window;
                    shown = ShowMessage(id, {"/parts/PART10.RPT"});
                    break;
                }
                case Waits::SettingsValue:
                    shown = ShowMessage(id, {"S.ini", "3", "MaxHeight", "0,2", "0.2"}, MessageKind::Warning);
                    break;
                case Waits::InteractiveStart:
                    m_sink.Hold();
                    shown = ShowMessage(id, {"/parts/PART11.RPT"});
                    m_sink.Release(false);
                    break;
                }
                if (c.signal)
                    app.OnEndSignal(SIGTERM);
                else
                    app.OnMainFrameClosed();
            };
            if (c.signal) {
                // The signal is taken in the event loop, as the program takes it (bounded: a
                // loop that does not end is stopped and the row fails).
                QTimer::singleShot(0, waitThenEnd);
                EXPECT_EQ(RunBounded([&] { return QCoreApplication::exec(); }), 128 + SIGTERM);
            } else {
                waitThenEnd();
            }
            app.ExitInstance(c.signal ? 128 + SIGTERM : 0);
            const std::string err = testing::internal::GetCapturedStderr();
            const std::string line = (id == 10156 ? "error " : "warning ") + std::to_string(id) + ": " + shown;
            EXPECT_NE(err.find(line), std::string::npos) << err;
            EXPECT_EQ(err.find(line), err.rfind(line)) << err;
            const std::string log = ReadTestFile(GetTraceLogPath());
            const std::string logged = "message " + std::to_string(id) + ": " + shown;
            EXPECT_NE(log.find(logged), std::string::npos) << log;
            EXPECT_EQ(log.find(logged), log.rfind(logged)) << log;
        }
        QApplication::processEvents();
        EXPECT_TRUE(seam.messages.empty());
    }
}

TEST_F(GuiSinkTest, AMessageWhoseBoxStandsUnansweredWhenASignalEndsTheProgramIsSaidOnStandardErrorOnce)
{
    // A box runs events, and a signal taken there ends its loop with every other: nobody
    // answered it. Its message counts as not said: the end of the run says it on standard
    // error and in the trace log, once, and no box stays. One whose box was answered is not
    // said again. The program's own boxes (no scripted seam), offscreen.
    enum class Box { Waited, AtOnce };
    enum class Signal { AsTheBoxOpens, WhileItStands, AfterItsAnswer };
    const struct {
        const char* what;
        Box box;
        Signal signal;
    } cases[] = {
        {"a settings value's warning shown from the event loop, a signal as its box opens", Box::Waited,
         Signal::AsTheBoxOpens},
        {"a settings value's warning shown from the event loop, a signal while its box stands", Box::Waited,
         Signal::WhileItStands},
        {"a message shown at once, a signal as its box opens", Box::AtOnce, Signal::AsTheBoxOpens},
        {"a message shown at once, a signal while its box stands", Box::AtOnce, Signal::WhileItStands},
        {"a message shown at once, its box answered, then a signal", Box::AtOnce, Signal::AfterItsAnswer},
    };
    CMainFrame frame(nullptr);
    WriteOutputsFlag = 0;
    const auto standingBox = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteTraceLog();
        CSorviApp app;
        std::string shown, boxText;
        const int id = c.box == Box::Waited ? kMsgSettingNotWholeReal : 10156;
        // Watches the box: once it stands, the signal comes, or the box is answered and the
        // signal follows once it has gone.
        QTimer watch;
        bool answered = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QMessageBox* box = standingBox();
            if (box && box->isVisible() && boxText.empty())
                boxText = box->text().toStdString();
            if (c.signal == Signal::WhileItStands && box && box->isVisible()) {
                app.OnEndSignal(SIGTERM);
            } else if (c.signal == Signal::AfterItsAnswer && box && box->isVisible() && !answered) {
                answered = true;
                box->button(QMessageBox::Ok)->click();
            } else if (c.signal == Signal::AfterItsAnswer && answered && !box) {
                app.OnEndSignal(SIGTERM);
            }
        });
        testing::internal::CaptureStderr();
        // As the box opens: the signal is taken in the box's own loop, its first round (posted
        // behind the box's turn, or before a box shown at once).
        const auto signalAsTheBoxOpens = [&] {
            if (c.signal == Signal::AsTheBoxOpens)
                QTimer::singleShot(0, [&] { app.OnEndSignal(SIGTERM); });
        };
        QTimer::singleShot(0, [&] {
            if (c.signal != Signal::AsTheBoxOpens)
                watch.start(10);
            if (c.box == Box::Waited) {
                shown = ShowMessage(id, {"S.ini", "3", "MaxHeight", "0,2", "0.2"}, MessageKind::Warning);
                signalAsTheBoxOpens();
            } else {
                signalAsTheBoxOpens();
                shown = ShowMessage(id, {"/parts/PART12.RPT"});
            }
        });
        EXPECT_EQ(RunBounded([&] { return QCoreApplication::exec(); }), 128 + SIGTERM);
        watch.stop();
        app.ExitInstance(128 + SIGTERM);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(standingBox(), nullptr) << "no box stays";
        const std::string line = (id == 10156 ? "error " : "warning ") + std::to_string(id) + ": " + shown;
        const std::string logged = "message " + std::to_string(id) + ": " + shown;
        const std::string log = ReadTestFile(GetTraceLogPath());
        if (c.signal == Signal::AfterItsAnswer) {
            EXPECT_EQ(boxText, shown) << "the box stood with the message";
            EXPECT_EQ(err.find(line), std::string::npos) << "answered, it is not said again: " << err;
            EXPECT_EQ(log.find(logged), std::string::npos) << log;
        } else {
            EXPECT_NE(err.find(line), std::string::npos) << err;
            EXPECT_EQ(err.find(line), err.rfind(line)) << err;
            EXPECT_NE(log.find(logged), std::string::npos) << log;
            EXPECT_EQ(log.find(logged), log.rfind(logged)) << log;
            // The signal is said first: the message comes with the run's end.
            EXPECT_LT(err.find("11226"), err.find(line)) << err;
        }
        QApplication::processEvents();
    }
}

TEST_F(GuiSinkTest, AWindowTheUserClosedIsDoneWithBeforeItIsDeleted)
{
    // A window closed by the user is deleted later, from the event loop; until then it is
    // closed all the same. A message that comes before (the same round, or a box's loop, which
    // deletes nothing) opens a new notice window rather than a line in the closed one that
    // then goes; Customize opens a new dialog rather than the closed one.
    CMainFrame frame(nullptr);
    WriteOutputsFlag = 1;
    testing::internal::CaptureStderr();
    const std::string first = ShowMessage(10156, {"/cmm/PART7.RPT"});
    const QPointer<CNoticeWindow> closed = CNoticeWindow::Current();
    ASSERT_NE(closed, nullptr);
    closed->close();
    const std::string second = ShowMessage(10156, {"/cmm/PART8.RPT"});
    testing::internal::GetCapturedStderr();
    CNoticeWindow* open = CNoticeWindow::Current();
    ASSERT_NE(open, nullptr);
    EXPECT_NE(open, closed.data());
    EXPECT_FALSE(closed->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    ASSERT_EQ(CNoticeWindow::Current(), open);
    EXPECT_TRUE(open->isVisible());
    EXPECT_EQ(open->Lines()->toPlainText().toStdString(), FormatMessage(11672, {second}));

    const QPointer<CToolbarCustomizeDlg> dialog = frame.OnCustomize();
    ASSERT_NE(dialog, nullptr);
    dialog->close();
    CToolbarCustomizeDlg* again = frame.OnCustomize();
    EXPECT_NE(again, dialog.data());
    EXPECT_TRUE(again->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(frame.OnCustomize(), again) << "one dialog at a time";
}

TEST_F(GuiSinkTest, StatusTextReachesTheFirstPaneOnlyWithAFrame)
{
    SetStatusText("without a frame");  // nothing to show it: ignored
    {
        CMainFrame frame(nullptr);
        SetStatusText("Section S20 - Reading");
        EXPECT_EQ(frame.GetStatusText(), "Section S20 - Reading");
        SetStatusText("");
        EXPECT_EQ(frame.GetStatusText(), "");
    }
    SetStatusText("after the frame");
}

}  // namespace

}  // namespace progress_and_sinks_test
