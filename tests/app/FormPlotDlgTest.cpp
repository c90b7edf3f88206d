// The form-plot parameters dialog and the note recall offscreen, answered through the
// scripted modal seam: the remembered set-up of the same part, the controls of each
// algorithm, the section's tolerances, OK's writes and range checks, the notes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <functional>
#include <memory>

#include "analysis/AnalysisFile.h"
#include "app/dialogs/FormPlotDlg.h"
#include "app/dialogs/NoteRecallDlg.h"
#include "app/dialogs/NotesFile.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "tests/TestFiles.h"

namespace form_plot_dlg_test {

namespace {

CAnalysisCell Cell(double lower, double upper)
{
    CAnalysisCell c;
    c.m_valid = 1;
    c.m_minusTol = lower;
    c.m_plusTol = upper;
    return c;
}

// Two section rows; calculations CHDANG, TWIST, STACKX, CVCONT.
std::unique_ptr<CAnalysisFile> MakeAnalysis(const std::string& part)
{
    // The paths name no real file; the fields the tests check are filled in by hand below.
    auto a = std::make_unique<CAnalysisFile>(std::string("/nonexistent/FP.ANA"), 0);
    a->m_partName = part;
    a->m_sectionCount = 2;
    a->m_rowTitles = {"ROOT", "TIP"};
    // One code per calculation, in the order of each row's cells, so m_calcCount must stay equal
    // to the number of codes and to the length of every row.
    a->m_calcCodes = {29, 43, 38, 5};
    a->m_calcCount = 4;
    // Row 0 is ROOT and row 1 is TIP. In ROOT the CHDANG cell (-1, 1) loses to the later TWIST
    // cell (-0.5, 0.25), which the first test reads back as the rotation limits; TIP gives -0.75
    // and 0.5 when it is chosen.
    a->m_cells = {{Cell(-1.0, 1.0), Cell(-0.5, 0.25), Cell(-0.1, 0.2), Cell(-0.01, 0.02)},
                  {Cell(-2.0, 2.0), Cell(-0.75, 0.5), Cell(-0.3, 0.4), Cell(-0.03, 0.04)}};
    // The flavor's header and note texts are what the header edit 1089 and the note edit 1092 show
    // when the dialog opens.
    a->m_flavor = std::make_unique<CFlavorFile>("/nonexistent/FP.FLV", "");
    a->m_flavor->m_headerText = "BLADE.HDR";
    a->m_flavor->m_noteText = "From the recipe";
    return a;
}

QComboBox* Combo(QWidget* d, int id) { return FindControl<QComboBox>(d, id); }
QLineEdit* Edit(QWidget* d, int id) { return FindControl<QLineEdit>(d, id); }
// isHidden reads only the control's own show or hide state, so a control counts as shown even
// while its parent window is not yet visible.
bool Shown(QWidget* d, int id) { return !FindControlWidget(d, id)->isHidden(); }
void ClickOk(QWidget* d) { FindControl<QPushButton>(d, kIdOk)->click(); }

class FormPlotDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with no notes file and no remembered part, so no set-up from an earlier
        // test passes the part check.
        std::remove(GetNotesFilePath().c_str());
        SetSettingString("Sorvi", "LastPlotPart", "");
    }
    void TearDown() override { std::remove(GetNotesFilePath().c_str()); }

    // Runs the dialog with the script; the dialog's result.
    int Run(CFormPlotDlg& dlg, std::function<void(QDialog&)> script)
    {
        // The script must be queued before DoModal; the seam hands queued scripts to modal dialogs
        // in the order they open, and DoModal returns the dialog's result.
        m_seam.dialogScripts.push_back(std::move(script));
        return dlg.DoModal();
    }

    // Shared by every modal run in one test: it holds the queued scripts and file answers and
    // records messages, file requests and dialogs, which the tests count before and after a run.
    CScriptedModalSeam m_seam;
};

TEST_F(FormPlotDlgTest, TheSamePartStartsFromTheRememberedSetUp)
{
    auto analysis = MakeAnalysis("P-100");
    // The remembered part equals the analysis part, so the stored values below replace the
    // record's own.
    SetSettingString("Sorvi", "LastPlotPart", "P-100");
    SetSettingInt("Sorvi", "LastPlotAlgorithm", 3);
    SetSettingDouble("Sorvi", "LastPlotLEPercent", 7.6);
    SetSettingDouble("Sorvi", "LastPlotTEPercent", 88.2);
    SetSettingInt("Sorvi", "LastPlotWeightLE", 6);
    BestFitRecord record;
    CFormPlotDlg dlg(*analysis, record);
    Run(dlg, [](QDialog& d) {
        EXPECT_EQ(Combo(&d, 1160)->currentIndex(), 3);
        // 7.6 is shown as "8" and 88.2 as "88", rounded half up, while the record keeps 7.6
        // exactly.
        EXPECT_EQ(Edit(&d, 1166)->text(), "8");
        EXPECT_EQ(Edit(&d, 1167)->text(), "88");
        EXPECT_EQ(Edit(&d, 1178)->text(), "6");
        EXPECT_EQ(Edit(&d, 1089)->text(), "BLADE.HDR");
        EXPECT_EQ(Edit(&d, 1092)->text(), "From the recipe");
        // The first row is chosen and its TWIST (after CHDANG) gives the rotation limits.
        EXPECT_EQ(FindControl<QListWidget>(&d, 1161)->count(), 2);
        EXPECT_EQ(FindControl<QListWidget>(&d, 1161)->currentRow(), 0);
        EXPECT_EQ(Edit(&d, 1182)->text(), "-0.5");
        EXPECT_EQ(Edit(&d, 1183)->text(), "0.25");
        EXPECT_EQ(Edit(&d, 1184)->text(), "-0.1");
        EXPECT_EQ(Edit(&d, 1185)->text(), "0.2");
        EXPECT_EQ(Edit(&d, 1180)->text(), "-0.01");
        EXPECT_EQ(Edit(&d, 1181)->text(), "0.02");
    });
    // The script never clicks OK, so the record was filled from the settings when the dialog
    // opened, not when it closed.
    EXPECT_DOUBLE_EQ(record.m_stationPercent[0], 7.6);  // the record took the set-up
    EXPECT_EQ(record.m_zoneWeight[2], 6);
}

TEST_F(FormPlotDlgTest, AnotherPartStartsFromTheCallersRecord)
{
    auto analysis = MakeAnalysis("P-200");
    // The remembered part differs from P-200, so the stored algorithm 3 is ignored.
    SetSettingString("Sorvi", "LastPlotPart", "P-100");
    SetSettingInt("Sorvi", "LastPlotAlgorithm", 3);
    BestFitRecord record;
    record.m_algorithm = 5;
    record.m_iterations = 12;
    record.m_zoneOn[1] = 0;
    CFormPlotDlg dlg(*analysis, record);
    Run(dlg, [](QDialog& d) {
        // Algorithm 5 shows the iterations edit only, so 1162 is shown and the rotation combo 1163
        // is hidden.
        EXPECT_EQ(Combo(&d, 1160)->currentIndex(), 5);
        EXPECT_EQ(Edit(&d, 1162)->text(), "12");
        // m_zoneOn[1] = 0 unchecks 1169; the neighbouring flag keeps its default and stays
        // checked.
        EXPECT_FALSE(FindControl<QCheckBox>(&d, 1169)->isChecked());
        EXPECT_TRUE(FindControl<QCheckBox>(&d, 1168)->isChecked());
        EXPECT_TRUE(Shown(&d, 1162));
        EXPECT_FALSE(Shown(&d, 1163));
    });
    // The dialog closed without OK and left the caller's algorithm as it was.
    EXPECT_EQ(record.m_algorithm, 5);
}

TEST_F(FormPlotDlgTest, AlgorithmAndTranslationChangesRearrangeTheControls)
{
    auto analysis = MakeAnalysis("P-300");
    BestFitRecord record;
    CFormPlotDlg dlg(*analysis, record);
    // With no remembered part, a fresh record's algorithm 1 opens the dialog on least squares.
    Run(dlg, [&](QDialog& d) {
        // Least squares: modes and iterations, no percentages, no pivot.
        EXPECT_TRUE(Shown(&d, 1163));
        EXPECT_TRUE(Shown(&d, 1164));
        EXPECT_TRUE(Shown(&d, 1260));
        EXPECT_TRUE(Shown(&d, 1162));
        EXPECT_FALSE(Shown(&d, 1166));
        EXPECT_FALSE(Shown(&d, 1165));
        EXPECT_EQ(Combo(&d, 1164)->count(), 4);
        EXPECT_EQ(Combo(&d, 1164)->itemText(3).toStdString(), FormatMessage(10190));

        // Translation row 3 shows the pivot; any other row hides it.
        Combo(&d, 1164)->setCurrentIndex(3);
        EXPECT_TRUE(Shown(&d, 1165));
        EXPECT_TRUE(Shown(&d, 1201));
        EXPECT_EQ(record.m_translationMode, 3);
        for (int row : {0, 1, 2}) {
            Combo(&d, 1164)->setCurrentIndex(row);
            EXPECT_FALSE(Shown(&d, 1165)) << row;
        }

        // Algorithm 3: rotation, translation, pivot and iterations hidden, percentages shown.
        Edit(&d, 1162)->setText("9");  // collected with the translation change
        Combo(&d, 1164)->setCurrentIndex(3);
        EXPECT_EQ(record.m_iterations, 9);
        Combo(&d, 1160)->setCurrentIndex(3);
        EXPECT_EQ(record.m_algorithm, 3);
        for (int id : {1163, 1164, 1165, 1162, 1196, 1198, 1201, 1202, 1197, 1260})
            EXPECT_FALSE(Shown(&d, id)) << id;
        for (int id : {1166, 1167, 1199, 1200})
            EXPECT_TRUE(Shown(&d, id)) << id;

        // The curve fit refills the combos; translation row 3 is a curve side, no pivot.
        Combo(&d, 1160)->setCurrentIndex(2);
        EXPECT_EQ(Combo(&d, 1163)->itemText(2).toStdString(), FormatMessage(10188));
        EXPECT_EQ(Combo(&d, 1164)->itemText(0).toStdString(), FormatMessage(10187));
        // Under the curve fit, row 3 of the translation combo is a curve side, so the pivot stays
        // hidden.
        Combo(&d, 1164)->setCurrentIndex(3);
        EXPECT_FALSE(Shown(&d, 1165));
        EXPECT_TRUE(Shown(&d, 1162));
    });
}

TEST_F(FormPlotDlgTest, OkWritesTheSetUpAndTheNote)
{
    auto analysis = MakeAnalysis("P-400");
    BestFitRecord record;
    CFormPlotDlg dlg(*analysis, record);
    const int result = Run(dlg, [](QDialog& d) {
        Combo(&d, 1163)->setCurrentIndex(2);
        Combo(&d, 1164)->setCurrentIndex(1);
        FindControl<QListWidget>(&d, 1161)->setCurrentRow(1);
        FindControl<QCheckBox>(&d, 1172)->setChecked(false);
        Edit(&d, 1191)->setText("25");
        // The line break is turned into a blank in both the values and the stored note.
        Edit(&d, 1092)->setText("LE blend\nchecked");  // pasted with a line break
        ClickOk(&d);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The rotation combo 1163 is stored as LastPlotRotFit and the translation combo 1164 as
    // LastPlotTranFit.
    EXPECT_EQ(GetSettingInt("Sorvi", "LastPlotRotFit", -1), 2);
    EXPECT_EQ(GetSettingInt("Sorvi", "LastPlotTranFit", -1), 1);
    EXPECT_EQ(GetSettingString("Sorvi", "LastPlotPart", ""), "P-400");
    // The second row's TWIST limits went into the record and the settings.
    EXPECT_DOUBLE_EQ(record.m_rotationLimit[0], -0.75);
    EXPECT_DOUBLE_EQ(GetSettingDouble("Sorvi", "LastPlotRotPTol", 0.0), 0.5);
    EXPECT_EQ(dlg.m_values.sectionRow, 1);
    // Unchecking 1172 gives plotCV 0.
    EXPECT_EQ(dlg.m_values.plotCV, 0);
    EXPECT_DOUBLE_EQ(dlg.m_values.sideMagnification, 25.0);
    EXPECT_EQ(dlg.m_values.note, "LE blend checked");
    EXPECT_EQ(ReadTestFile(GetNotesFilePath()), "LE blend checked\n");

    // The same note again is not stored again; a note of one character never.
    for (const char* note : {"LE blend checked", "x"}) {
        BestFitRecord next;
        CFormPlotDlg again(*analysis, next);
        const QString text = QString::fromLatin1(note);
        EXPECT_EQ(Run(again,
                      [&](QDialog& d) {
                          // The note edit opens on the flavor's note each time, not on the last
                          // note stored.
                          EXPECT_EQ(Edit(&d, 1092)->text(), "From the recipe");  // every opening
                          Edit(&d, 1092)->setText(text);
                          ClickOk(&d);
                      }),
                  QDialog::Accepted);
    }
    EXPECT_EQ(ReadTestFile(GetNotesFilePath()), "LE blend checked\n");
}

TEST_F(FormPlotDlgTest, RangesAreRefusedAtTheirEdgesAfterTheSetUpIsWritten)
{
    auto analysis = MakeAnalysis("P-500");
    // Edges checked: 1166 takes 1..49, 1167 51..99, 1162 1..30, 1176 to 1179 0..100, 1190 up to
    // 100, and 1191 only above 0.
    struct Case {
        int id;
        const char* text;
        bool accepted;
    } cases[] = {
        {1166, "0", false},  {1166, "50", false}, {1166, "1", true},   {1166, "49", true},
        {1167, "50", false}, {1167, "100", false}, {1167, "51", true}, {1167, "99", true},
        {1162, "0", false},  {1162, "31", false}, {1162, "1", true},   {1162, "30", true},
        {1176, "101", false}, {1177, "101", false}, {1178, "101", false}, {1179, "101", false},
        {1179, "100", true}, {1176, "0", true},   {1176, "-1", false},
        {1190, "100.5", false}, {1190, "100", true}, {1191, "0", false}, {1191, "0.001", true},
    };
    for (const Case& c : cases) {
        SetSettingString("Sorvi", "LastPlotPart", "");
        // -7 marks LastPlotMaxIters as unwritten, so the check after the run can see that OK wrote
        // the set-up.
        SetSettingInt("Sorvi", "LastPlotMaxIters", -7);
        BestFitRecord record;
        CFormPlotDlg dlg(*analysis, record);
        const size_t messages = m_seam.messages.size();
        bool open = false;
        Run(dlg, [&](QDialog& d) {
            Edit(&d, c.id)->setText(c.text);
            // The iterations edit holds an accepted 4 unless it is the field under test, so each
            // case has only one value out of range.
            Edit(&d, 1162)->setText(c.id == 1162 ? c.text : "4");
            ClickOk(&d);
            // A refused OK leaves the dialog visible, which is read before the script returns.
            open = d.isVisible();
        });
        EXPECT_EQ(open, !c.accepted) << c.id << " " << c.text;
        // Each refusal shows exactly one message; an accepted value shows none.
        EXPECT_EQ(m_seam.messages.size(), messages + (c.accepted ? 0 : 1)) << c.id << " " << c.text;
        // Written all the same, refused or not.
        EXPECT_EQ(GetSettingString("Sorvi", "LastPlotPart", ""), "P-500") << c.id << " " << c.text;
        EXPECT_NE(GetSettingInt("Sorvi", "LastPlotMaxIters", -7), -7) << c.id << " " << c.text;
    }
    // A refused value is written as it was typed.
    SetSettingString("Sorvi", "LastPlotPart", "");
    BestFitRecord record;
    CFormPlotDlg dlg(*analysis, record);
    Run(dlg, [](QDialog& d) {
        Edit(&d, 1162)->setText("31");
        ClickOk(&d);
    });
    // 31 is outside 1..30 and was refused, yet it was stored as typed because the settings are
    // written before the range checks.
    EXPECT_EQ(GetSettingInt("Sorvi", "LastPlotMaxIters", 0), 31);
}

// Unlike a range refusal, a number that cannot be read stops OK before anything is written: no
// remembered part and no notes file.
TEST_F(FormPlotDlgTest, AnUnreadableNumberWritesNothing)
{
    auto analysis = MakeAnalysis("P-600");
    BestFitRecord record;
    CFormPlotDlg dlg(*analysis, record);
    bool open = false;
    Run(dlg, [&](QDialog& d) {
        Edit(&d, 1183)->setText("1.5x");
        Edit(&d, 1092)->setText("Not stored");
        ClickOk(&d);
        open = d.isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(m_seam.messages.size(), 1u);
    EXPECT_EQ(GetSettingString("Sorvi", "LastPlotPart", ""), "");
    EXPECT_FALSE(FileExists(GetNotesFilePath()));
}

TEST_F(FormPlotDlgTest, HeaderBrowseAsksForAnExistingHeaderFile)
{
    auto analysis = MakeAnalysis("P-700");
    const std::string header = WriteTestFile("PAGE.HDR", "1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    BestFitRecord record;
    CFormPlotDlg dlg(*analysis, record);
    // The first answer names a file that does not exist, so the dialog shows one message and asks
    // again, which gives two requests.
    m_seam.fileAnswers.push_back({TestPath("MISSING.HDR")});  // refused: asked again
    m_seam.fileAnswers.push_back({header});
    Run(dlg, [](QDialog& d) { FindControl<QPushButton>(&d, 1193)->click(); });
    ASSERT_EQ(m_seam.fileRequests.size(), 2u);
    const FileDialogRequest& r = m_seam.fileRequests[0];
    EXPECT_FALSE(r.save);
    EXPECT_TRUE(r.mustExist);
    EXPECT_EQ(r.defaultSuffix, "HDR");
    // The browse starts from the header text the flavor supplied.
    EXPECT_EQ(r.initialPath, "BLADE.HDR");
    EXPECT_EQ(r.filter, FormatMessage(10096));
    EXPECT_EQ(m_seam.messages.size(), 1u);
    // The accepted path stays in edit 1089 after DoModal returns, read through the dialog itself.
    EXPECT_EQ(Edit(&dlg, 1089)->text().toStdString(), header);
}

TEST_F(FormPlotDlgTest, RecalledNoteBecomesTheNote)
{
    // The empty line is not listed, so the recall shows two notes.
    WriteTestFile("notes.txt", "Scrap\n\nRework TE\n");
    auto analysis = MakeAnalysis("P-800");
    BestFitRecord record;
    CFormPlotDlg dlg(*analysis, record);
    // The first script goes to the form-plot dialog and clicks 1195, which opens the recall dialog
    // that takes the second script.
    m_seam.dialogScripts.push_back([](QDialog& d) { FindControl<QPushButton>(&d, 1195)->click(); });
    // The recall: two lines listed; OK without a choice stays open, with one closes.
    m_seam.dialogScripts.push_back([](QDialog& d) {
        auto* list = FindControl<QListWidget>(&d, 1203);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), "Rework TE");
        ClickOk(&d);
        EXPECT_TRUE(d.isVisible());
        list->setCurrentRow(1);
        ClickOk(&d);
        EXPECT_FALSE(d.isVisible());
    });
    // DoModal is called directly because both scripts are already queued.
    dlg.DoModal();
    EXPECT_EQ(Edit(&dlg, 1092)->text(), "Rework TE");
    EXPECT_EQ(m_seam.dialogs.size(), 2u);
    EXPECT_EQ(m_seam.dialogs[0].result, QDialog::Accepted);  // the recall
}

TEST_F(FormPlotDlgTest, RecallWithoutANotesFileListsNothing)
{
    CNoteRecallDlg dlg;
    m_seam.dialogScripts.push_back([](QDialog& d) {
        EXPECT_EQ(FindControl<QListWidget>(&d, 1203)->count(), 0);
        ClickOk(&d);
    });
    // With nothing to choose, the recall ends Rejected and leaves m_note empty.
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    EXPECT_TRUE(dlg.m_note.empty());
}

}  // namespace

}  // namespace form_plot_dlg_test
