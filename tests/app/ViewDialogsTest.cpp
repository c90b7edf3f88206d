// The report view's dialogs as the application gives them: each runs through the
// modal seam, OK hands the values back, Cancel changes nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "analysis/AnalysisFile.h"
#include "app/dialogs/FilePropertyDialog.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/dialogs/ViewDialogs.h"
#include "datafiles/FlavorFile.h"
#include "geometry/Settings.h"
#include "report/FormPlotPages.h"

namespace view_dialogs_test {

namespace {

// Sets the text of the line edit with this control id; the dialog reads it only when OK is
// pressed.
void Type(QDialog& d, int id, const char* text) { FindControl<QLineEdit>(&d, id)->setText(text); }
// Clicks the real OK button, so the dialog's own checks run on the typed values, as they would for
// a user.
void Ok(QDialog& d) { FindControl<QPushButton>(&d, kIdOk)->click(); }

}  // namespace

TEST(ViewDialogs, PlotParametersComeBackOnOkOnly)
{
    CViewDialogs dialogs;
    // Each pushed script is taken by the next dialog run through the seam, in the order pushed.
    CScriptedModalSeam seam;
    PlotParameterValues values;
    values.sideMagnification = 20;
    // Zone 2 is set so the test can see that OK passes the zones back unchanged when the script
    // never touches them.
    values.zones.zone[2] = 1;
    seam.dialogScripts.push_back([](QDialog& d) {
        EXPECT_EQ(FindControl<QLineEdit>(&d, 1053)->text(), "20");
        Type(d, 1053, "250");
        Type(d, 1057, "5");
        Ok(d);
    });
    // OK gives true, and the values typed into 1053 and 1057 come back as sideMagnification 250
    // and printScale 5.
    EXPECT_TRUE(dialogs.EditPlotParameters(values, nullptr));
    EXPECT_DOUBLE_EQ(values.sideMagnification, 250);
    EXPECT_DOUBLE_EQ(values.printScale, 5);
    EXPECT_EQ(values.zones.zone[2], 1);

    // Cancelled, or refused and then closed: the plot keeps its values.
    seam.dialogScripts.push_back([](QDialog& d) { Type(d, 1053, "1"); });
    // This script types 0 and clicks OK. The call still returns false, so the value is refused and
    // the dialog ends without accepting.
    seam.dialogScripts.push_back([](QDialog& d) {
        Type(d, 1053, "0");
        Ok(d);
    });
    // The first call takes the script that types 1 and never clicks OK, and the second takes the
    // one that types 0. Both return false, so the magnification stays 250.
    EXPECT_FALSE(dialogs.EditPlotParameters(values, nullptr));
    EXPECT_FALSE(dialogs.EditPlotParameters(values, nullptr));
    EXPECT_DOUBLE_EQ(values.sideMagnification, 250);
}

TEST(ViewDialogs, ThicknessIndexStartsAtZero)
{
    CViewDialogs dialogs;
    CScriptedModalSeam seam;
    int index = 0;
    seam.dialogScripts.push_back([](QDialog& d) {
        // The field shows index 0 as "0": the current index is shown as it stands, with no offset.
        EXPECT_EQ(FindControl<QLineEdit>(&d, 1272)->text(), "0");
        Type(d, 1272, "7");
        Ok(d);
    });
    EXPECT_TRUE(dialogs.ChooseThicknessIndex(index, nullptr));
    EXPECT_EQ(index, 7);
    seam.dialogScripts.push_back([](QDialog& d) {
        Type(d, 1272, "11");
        Ok(d);
    });
    // 11 is refused, so the call returns false and index keeps its 7.
    EXPECT_FALSE(dialogs.ChooseThicknessIndex(index, nullptr));
    EXPECT_EQ(index, 7);
}

TEST(ViewDialogs, FilePropertiesShowTheAnalysis)
{
    CViewDialogs dialogs;
    CScriptedModalSeam seam;
    CAnalysisFile analysis("/parts/BLADE.ANA", 0);
    analysis.m_nominalFile = "/parts/BLADE.NOM";
    int rows = 0;
    std::string nominal;
    // The script captures by reference, so the row count and the path are read while the dialog is
    // still open.
    seam.dialogScripts.push_back([&](QDialog& d) {
        auto& dlg = dynamic_cast<CFilePropertyDialog&>(d);
        rows = dlg.RowCount();
        nominal = dlg.RowPath(1);
    });
    dialogs.ShowFileProperties(analysis, nullptr);
    // There are four rows, and row 1 holds the nominal file set above.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(nominal, "/parts/BLADE.NOM");
    EXPECT_EQ(seam.dialogs.size(), 1u);
}

TEST(ViewDialogs, FormPlotPageValuesComeFromTheFormPlotDialog)
{
    CViewDialogs dialogs;
    CScriptedModalSeam seam;
    // The stored last plot part is emptied first, so an earlier run's setting cannot change what
    // the dialog starts with.
    SetSettingString("Sorvi", "LastPlotPart", "");
    CAnalysisFile analysis("/nonexistent/FPV.ANA", 0);
    analysis.m_partName = "FPV";
    analysis.m_sectionCount = 2;
    analysis.m_rowTitles = {"ROOT", "TIP"};
    analysis.m_flavor = std::make_unique<CFlavorFile>("/nonexistent/FPV.FLV", "");
    analysis.m_flavor->m_headerText = "BLADE.HDR";
    FormPlotPageValues values;
    seam.dialogScripts.push_back([](QDialog& d) {
        FindControl<QListWidget>(&d, 1161)->setCurrentRow(1);
        FindControl<QCheckBox>(&d, 1173)->setChecked(false);  // side B
        FindControl<QCheckBox>(&d, 1188)->setChecked(true);
        Type(d, 1189, "15");
        Type(d, 1190, "2.5");
        Type(d, 1191, "40");
        Type(d, 1092, "x");
        Ok(d);
    });
    ASSERT_TRUE(dialogs.EditFormPlotPage(analysis, values, nullptr));
    EXPECT_EQ(values.row, 1);
    // Unchecking 1173 clears only zones[1]; the other zones come back as 1.
    EXPECT_EQ(values.zones, (std::array<int, 4>{1, 0, 1, 1}));
    EXPECT_EQ(values.separatePlots, 1);
    EXPECT_EQ(values.axesAngle, 15);
    EXPECT_EQ(values.printScale, 2.5);
    EXPECT_EQ(values.sideMagnification, 40);
    // The header file is never typed; it comes from the flavor's header text.
    EXPECT_EQ(values.headerFile, "BLADE.HDR");
    EXPECT_EQ(values.note, "x");

    seam.dialogScripts.push_back([](QDialog&) {});  // closed without OK
    FormPlotPageValues untouched;
    EXPECT_FALSE(dialogs.EditFormPlotPage(analysis, untouched, nullptr));
    // When the dialog closes without OK, the values stay as they were: row keeps its default of
    // -1.
    EXPECT_EQ(untouched.row, -1);

    // The alignment page asks with the same dialog under a title of its own.
    for (const bool alignment : {false, true}) {
        FormPlotPageValues page;
        page.alignment = alignment;
        QString title;
        seam.dialogScripts.push_back([&title](QDialog& d) { title = d.windowTitle(); });
        // No script clicks OK here, so both calls return false, but the title has already been
        // captured.
        EXPECT_FALSE(dialogs.EditFormPlotPage(analysis, page, nullptr));
        EXPECT_EQ(title.toStdString(), alignment ? "Alignment Parameters" : "Form Plot Parameters");
    }
}

}  // namespace view_dialogs_test
