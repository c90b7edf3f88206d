// The conversion commands through the frame: nominal-to-math (22773) with its dialog,
// the pending nominal path and the math file opened as a document; REV-to-NOM (172)
// with its dialog converting into the NOM path shown. Dialogs are answered by the
// scripted modal seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dialogs/DialogGround.h"
#include "app/dialogs/NomToMathDlg.h"
#include "app/dialogs/RevToNomDlg.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/ChildFrame.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SorviApp.h"
#include "datafiles/NominalFile.h"
#include "datafiles/RevFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "samples/generate/BladeShapes.h"

namespace conversion_commands_test {

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so tests can compare file contents byte for byte, for
// example that a "previous" file is still unchanged after a failed conversion.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Truncates and replaces the file. Tests use it to plant a known "previous" output, so they can
// tell whether a conversion wrote over it.
void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A blade of `count` sections, like the batch samples: chord 2 inches, 40 points a side.
std::vector<sample::NomSection> Blade(int count)
{
    std::vector<sample::NomSection> blade;
    for (int i = 0; i < count; ++i) {
        sample::NomSection s;
        s.name = "R" + std::to_string(i + 1);
        // Each section steps 0.5 in z, loses 0.1 of chord and gains 5 degrees of stagger. For
        // example, i = 2 gives R3 at z 1.0 with chord 1.8 and stagger 35.
        s.z = 0.5 * i;
        s.shape.chord = 2.0 - 0.1 * i;
        s.shape.staggerDeg = 25.0 + 5.0 * i;
        s.shape.pointsPerSide = 40;
        s.shape.arcPoints = 7;
        blade.push_back(s);
    }
    return blade;
}

// The sample REV file: probe centres of the blade's sections, runs in both directions.
std::string SampleRevText()
{
    // The two flags passed to MeasureRuns vary by section: R1 gets false, false; R2 gets true,
    // true; R3 gets false, true. The file therefore mixes these cases across its three sections.
    const std::vector<sample::NomSection> blade = Blade(3);
    std::vector<std::pair<std::string, sample::ProbeRuns>> runs;
    for (size_t i = 0; i < blade.size(); ++i)
        runs.emplace_back(blade[i].name, sample::MeasureRuns(sample::MakeProfile(blade[i].shape), 0.0625,
                                                             blade[i].z, i == 1, i != 0));
    // The same 0.0625 goes to RevText that each section was measured with above.
    return sample::RevText(0.0625, runs);
}

QLineEdit* Edit(QDialog& d, int id)
{
    return FindControl<QLineEdit>(&d, id);
}

std::string Text(QDialog& d, int id)
{
    return Edit(d, id)->text().toStdString();
}

// The edit loses the focus (tab to the next control).
void Leave(QLineEdit* edit)
{
    // sendEvent delivers the event synchronously, so the dialog's focus-out handling has run by
    // the time Leave returns, even though the real keyboard focus never moves.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

void Click(QDialog& d, int id)
{
    FindControl<QPushButton>(&d, id)->click();
}

class ConversionCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both settings are written before the frame is created, so the frame starts with them.
        SetSettingInt("Sorvi", "UsePasswords", 0);
        SetSettingInt("Sorvi", "ViewState", 0);
        // The folder ends in "/" so tests can append file names directly. It is emptied and
        // recreated so that files from an earlier test cannot satisfy or spoil this one.
        folder = (fs::path(std::getenv("TMPDIR")) / "convert").string() + "/";
        fs::remove_all(folder);
        fs::create_directories(folder);
        frame = app.CreateMainFrame();
    }
    // Runs what the views post (each section view opens the next).
    size_t SettledChildren()
    {
        // Returns only after five event rounds in a row with an unchanged child count. For
        // example, counts 1, 2, 3, 3, 3, 3, 3 reset the streak at each change and stop at 3. With
        // no children, five rounds at 0 return 0.
        size_t count = 0;
        for (int stable = 0; stable < 5;) {
            QCoreApplication::processEvents();
            const size_t now = frame->GetChildren().size();
            stable = now == count ? stable + 1 : 0;
            count = now;
        }
        return count;
    }

    // Members are built in declaration order and destroyed in reverse, so the seam exists before
    // the app and frame and is destroyed after them.
    CScriptedModalSeam seam;
    CSorviApp app;
    CMainFrame* frame = nullptr;
    std::string folder;
};

TEST_F(ConversionCommandsTest, PendingPathPresetsTheDialogOnce)
{
    const std::string nom = folder + "D.1/PART.NOM";
    // The pending path presets the dialog for one run only. The math path is the nominal path with
    // its extension replaced by MTH.
    frame->SetPendingNominalPath(nom);
    std::string shownNominal, shownMath;
    seam.dialogScripts.push_back([&](QDialog& d) {
        shownNominal = Text(d, CNomToMathDlg::kNominalId);
        shownMath = Text(d, CNomToMathDlg::kMathId);
        Click(d, kIdCancel);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::NomToMath));
    EXPECT_EQ(shownNominal, nom);
    EXPECT_EQ(shownMath, folder + "D.1/PART.MTH");
    // The command has consumed the pending path, so nothing is left to take.
    EXPECT_EQ(frame->TakePendingNominalPath(), "");

    // The next command starts empty.
    seam.dialogScripts.push_back([&](QDialog& d) {
        shownNominal = Text(d, CNomToMathDlg::kNominalId);
        shownMath = Text(d, CNomToMathDlg::kMathId);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::NomToMath));
    EXPECT_EQ(shownNominal, "");
    EXPECT_EQ(shownMath, "");
    EXPECT_TRUE(seam.messages.empty());
    // Both runs were cancelled or left unaccepted, so no document or view opened.
    EXPECT_EQ(SettledChildren(), 0u);
}

TEST_F(ConversionCommandsTest, MathPathFollowsTheNominalPathUntilTypedOver)
{
    // The file must exist so that the browse answer below, which has no extension, can resolve to
    // PART.NOM.
    Write(folder + "PART.NOM", "x\n");
    CNomToMathDlg dlg(frame);
    // This preset is overwritten by the typed text before any derivation reads it.
    dlg.m_nominalPath = "OLD.NOM";
    std::vector<std::string> seen;
    seam.dialogScripts.push_back([&](QDialog& d) {
        QLineEdit* nominal = Edit(d, CNomToMathDlg::kNominalId);
        nominal->setText("D.1/PART");
        Leave(nominal);
        // Leaving the edit derives the math path from what was typed. "D.1/PART" has no extension,
        // so MTH is appended, giving D.1/PART.MTH.
        seen.push_back(Text(d, CNomToMathDlg::kMathId));
        // Browse: a name without its extension finds PART.NOM.
        Click(d, CNomToMathDlg::kBrowseId);
        seen.push_back(Text(d, CNomToMathDlg::kNominalId));
        seen.push_back(Text(d, CNomToMathDlg::kMathId));
        // Leaving the nominal edit derives again, over a math path typed before.
        Edit(d, CNomToMathDlg::kMathId)->setText("HAND.MTH");
        Leave(nominal);
        seen.push_back(Text(d, CNomToMathDlg::kMathId));
        // Typed by hand last: OK keeps it.
        Edit(d, CNomToMathDlg::kMathId)->setText("HAND.MTH");
        Click(d, kIdOk);
    });
    // Answers are queued before DoModal and taken in order by the browse click. The request's
    // initial path is the nominal edit's text at that moment.
    seam.fileAnswers.push_back({folder + "PART"});
    ASSERT_EQ(DoModal(dlg), QDialog::Accepted);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "D.1/PART.MTH");
    EXPECT_EQ(seen[1], folder + "PART.NOM");
    EXPECT_EQ(seen[2], folder + "PART.MTH");
    EXPECT_EQ(seen[3], folder + "PART.MTH");
    EXPECT_EQ(dlg.m_nominalPath, folder + "PART.NOM");
    EXPECT_EQ(dlg.m_mathPath, "HAND.MTH");
    ASSERT_EQ(seam.fileRequests.size(), 1u);
    const FileDialogRequest& r = seam.fileRequests[0];
    EXPECT_FALSE(r.save);
    EXPECT_TRUE(r.mustExist);
    EXPECT_EQ(r.defaultSuffix, "NOM");
    EXPECT_EQ(r.filter, FormatMessage(10280));
    EXPECT_EQ(r.initialPath, "D.1/PART");

    // A nominal path typed and confirmed with Enter (the edit never lost the focus)
    // still gives its own math path, not the preset's.
    CNomToMathDlg enter(frame);
    enter.m_nominalPath = "A.NOM";
    seam.dialogScripts.push_back([&](QDialog& d) {
        Edit(d, CNomToMathDlg::kNominalId)->setText("B.NOM");
        Click(d, kIdOk);
    });
    ASSERT_EQ(DoModal(enter), QDialog::Accepted);
    EXPECT_EQ(enter.m_nominalPath, "B.NOM");
    EXPECT_EQ(enter.m_mathPath, "B.MTH");
}

TEST_F(ConversionCommandsTest, GoodConversionOpensOneViewPerSection)
{
    const std::string nom = folder + "BLADE.NOM";
    // The MTH file is seeded with "previous" so the test can prove the conversion overwrote it.
    Write(nom, sample::NominalText(Blade(3), true));
    Write(folder + "BLADE.MTH", "previous");
    frame->SetPendingNominalPath(nom);
    seam.dialogScripts.push_back([](QDialog& d) { Click(d, kIdOk); });
    ASSERT_TRUE(frame->RunCommand(cmd::NomToMath));
    EXPECT_TRUE(seam.messages.empty()) << seam.messages.front();
    EXPECT_NE(Bytes(folder + "BLADE.MTH"), "previous");
    EXPECT_EQ(GetSettingString("Sorvi", "MathFile", ""), folder + "BLADE.MTH");
    // One view per section (three) opens, all inside a single document.
    ASSERT_EQ(SettledChildren(), 3u);
    EXPECT_EQ(frame->GetDocumentCount(), 1);
    ASSERT_FALSE(app.GetRecentFiles().empty());
    EXPECT_EQ(app.GetRecentFiles().front(), folder + "BLADE.MTH");
}

TEST_F(ConversionCommandsTest, FailingConversionShowsItsErrorAndOpensNothing)
{
    // Point 5 of the second section is no number (86 points a section).
    std::string text = sample::NominalText(Blade(2), true);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const size_t bad = 2 + (1 + 86) + 1 + 4;  // 0-based: header, section 1, SECTION line, points 1-4
    // Guards the line arithmetic: lines[89] must start the second section. If the sample layout
    // changes, the test stops here instead of corrupting the wrong line.
    ASSERT_EQ(lines[bad - 5].rfind("SECTION R2", 0), 0u);
    // bad is 2 + 87 + 1 + 4 = 94, the 0-based index of point 5 of R2.
    lines[bad] = "1.0 two 3.0";
    text.clear();
    for (const std::string& line : lines)
        text += line + "\n";
    const std::string nom = folder + "BAD.NOM";
    Write(nom, text);
    Write(folder + "BAD.MTH", "previous");
    frame->SetPendingNominalPath(nom);
    seam.dialogScripts.push_back([](QDialog& d) { Click(d, kIdOk); });
    ASSERT_TRUE(frame->RunCommand(cmd::NomToMath));
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_NE(seam.messages[0].find(nom), std::string::npos) << seam.messages[0];
    // The error reports the 1-based line number, 95, for index 94.
    EXPECT_NE(seam.messages[0].find(std::to_string(bad + 1)), std::string::npos) << seam.messages[0];
    // A failed conversion leaves the existing MTH file untouched and opens no views.
    EXPECT_EQ(Bytes(folder + "BAD.MTH"), "previous");
    EXPECT_EQ(SettledChildren(), 0u);
}

TEST_F(ConversionCommandsTest, MathPathNamingTheNominalFileIsRefused)
{
    const std::string nom = folder + "PART.NOM";
    const std::string text = sample::NominalText(Blade(2), true);
    Write(nom, text);
    frame->SetPendingNominalPath(nom);
    seam.dialogScripts.push_back([&](QDialog& d) {
        // Setting the math path to the nominal file itself must be refused with message 11830
        // before anything is written. The nominal text below is checked to be intact.
        Edit(d, CNomToMathDlg::kMathId)->setText(QString::fromStdString(nom));
        Click(d, kIdOk);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::NomToMath));
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0], FormatMessage(11830, {nom}));
    EXPECT_EQ(Bytes(nom), text);
    EXPECT_EQ(SettledChildren(), 0u);
}

TEST_F(ConversionCommandsTest, RevDialogConvertsIntoTheNomPathShown)
{
    const std::string rev = folder + "BLADE.REV";
    Write(rev, SampleRevText());
    std::string derived;
    seam.dialogScripts.push_back([&](QDialog& d) {
        // Browse: the REV file chosen without its extension.
        Click(d, CRevToNomDlg::kBrowseId);
        derived = Text(d, CRevToNomDlg::kNomId);
        // The derived BLADE.NOM is replaced by hand. The conversion must write only the path shown
        // at OK, so BLADE.NOM must never appear.
        Edit(d, CRevToNomDlg::kNomId)->setText(QString::fromStdString(folder + "OTHER.NOM"));
        Click(d, kIdOk);
    });
    seam.fileAnswers.push_back({folder + "BLADE"});
    ASSERT_TRUE(frame->RunCommand(cmd::RevToNom));
    ASSERT_EQ(seam.dialogs.size(), 1u);
    EXPECT_EQ(seam.dialogs[0].result, QDialog::Accepted);
    EXPECT_EQ(derived, folder + "BLADE.NOM");
    ASSERT_EQ(seam.fileRequests.size(), 1u);
    EXPECT_EQ(seam.fileRequests[0].defaultSuffix, "REV");
    EXPECT_TRUE(seam.fileRequests[0].mustExist);
    EXPECT_EQ(seam.fileRequests[0].filter, FormatMessage(10302));
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_FALSE(fs::exists(folder + "BLADE.NOM"));
    // The same text as the conversion gives on its own, and a nominal file that reads.
    std::string expectedNom = folder + "EXPECTED.NOM", error;
    // Running the plain conversion into a separate file gives a reference that the dialog's output
    // must match exactly.
    ASSERT_TRUE(ConvertRevFile(rev, expectedNom, error)) << error;
    EXPECT_EQ(Bytes(folder + "OTHER.NOM"), Bytes(expectedNom));
    std::string readOnly = kNominalReadOnly;
    CNominalFile nominal(folder + "OTHER.NOM", nullptr, "", readOnly);
    EXPECT_EQ(nominal.GetErrorText(), "");
    // The converted file must load with no error and hold all three sections of the sample.
    EXPECT_EQ(nominal.GetSectionCount(), 3);
}

TEST_F(ConversionCommandsTest, RevDialogStaysOpenOnAFailure)
{
    const std::string rev = folder + "PART.REV";
    const std::string text = SampleRevText();
    Write(rev, text);
    std::vector<std::string> nomShown;
    seam.dialogScripts.push_back([&](QDialog& d) {
        // A REV file that is not there, typed and confirmed with Enter.
        Edit(d, CRevToNomDlg::kRevId)->setText(QString::fromStdString(folder + "GONE.REV"));
        // OK with a missing REV file reports message 10156 and keeps the dialog open. The NOM path
        // has still been derived from the typed REV path, even though focus never left the edit.
        Click(d, kIdOk);
        nomShown.push_back(Text(d, CRevToNomDlg::kNomId));
        // The NOM path naming the REV file itself.
        QLineEdit* revEdit = Edit(d, CRevToNomDlg::kRevId);
        revEdit->setText(QString::fromStdString(rev));
        Leave(revEdit);
        nomShown.push_back(Text(d, CRevToNomDlg::kNomId));
        // Setting the NOM path to the REV file is refused with message 11830, so the dialog stays
        // open a second time.
        Edit(d, CRevToNomDlg::kNomId)->setText(QString::fromStdString(rev));
        Click(d, kIdOk);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::RevToNom));
    ASSERT_EQ(seam.dialogs.size(), 1u);
    EXPECT_TRUE(seam.dialogs[0].leftOpen);
    ASSERT_EQ(seam.messages.size(), 2u);
    EXPECT_EQ(seam.messages[0], FormatMessage(10156, {folder + "GONE.REV"}));
    EXPECT_EQ(seam.messages[1], FormatMessage(11830, {rev}));
    EXPECT_EQ(nomShown, (std::vector<std::string>{folder + "GONE.NOM", folder + "PART.NOM"}));
    // Neither refusal wrote anything: the REV text is unchanged, and no NOM file was created.
    EXPECT_EQ(Bytes(rev), text);
    EXPECT_FALSE(fs::exists(folder + "PART.NOM"));
    EXPECT_FALSE(fs::exists(folder + "GONE.NOM"));
}

}  // namespace

}  // namespace conversion_commands_test
