// The averaging dialog offscreen: the browse list adds only paths not yet listed,
// joined by CR LF, and OK closes the dialog only when the output was written.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/dialogs/AverageDlg.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "platform/Messages.h"
#include "tests/TestFiles.h"
#include "tests/datafiles/CaptureSink.h"

namespace average_dlg_test {

namespace {

TEST(AverageDlg, BrowsedInputsJoinWithoutRepeats)
{
    CAverageDlg dlg;
    EXPECT_TRUE(dlg.m_outputName.empty());
    EXPECT_TRUE(dlg.m_inputList.empty());
    dlg.AddInputs({"/p/A.AVG", "/p/B.AVG"});
    EXPECT_EQ(dlg.m_inputList, "/p/A.AVG\r\n/p/B.AVG");
    // A path typed into the list counts as listed; one chosen again is not repeated.
    dlg.InputEdit()->setPlainText("/p/A.AVG\n/p/B.AVG\n/p/C.AVG");
    dlg.AddInputs({"/p/B.AVG", "/p/D.AVG", "/p/C.AVG"});
    EXPECT_EQ(dlg.m_inputList, "/p/A.AVG\r\n/p/B.AVG\r\n/p/C.AVG\r\n/p/D.AVG");
    EXPECT_EQ(dlg.InputEdit()->toPlainText().toStdString(), "/p/A.AVG\n/p/B.AVG\n/p/C.AVG\n/p/D.AVG");
}

TEST(AverageDlg, OkClosesOnlyWhenTheOutputWasWritten)
{
    CaptureSink sink;
    const std::string input = WriteTestFile("DLG.AVG",
                                            "FLAVOR F\nPART P_AVG\nNOMINAL N\nTOLERANCE T\nRADIUS 0.0\n"
                                            "TEXT AVG_METHOD=NOM\nCALCS 0\nPLATFORM 0\nNUM_SECT 1\nS1 1\n1 2 3\n");
    CAverageDlg dlg;
    dlg.OutputEdit()->setText(QString::fromStdString(TestPath("DLG_OUT.RPT")));
    dlg.InputEdit()->setPlainText(QString::fromStdString(TestPath("DLG_MISSING.AVG")));
    dlg.setResult(QDialog::Rejected);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(FileExists(TestPath("DLG_OUT.RPT")));
    EXPECT_TRUE(sink.Has(10156));

    dlg.InputEdit()->setPlainText(QString::fromStdString(input));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_NE(ReadTestFile(TestPath("DLG_OUT.RPT")).find("SECTION S1 1\n1.000000 2.000000 3.000000\n"),
              std::string::npos);
}

}  // namespace

namespace {

// The two browse buttons go through the modal seam: the output name gets its suffix,
// the chosen inputs join the list, a cancel changes nothing.
TEST(AverageDlg, BrowseThroughTheSeam)
{
    CScriptedModalSeam seam;
    const std::string a = WriteTestFile("BR_A.AVG", "x\n");
    const std::string b = WriteTestFile("BR_B.AVG", "x\n");
    CAverageDlg dlg;
    seam.fileAnswers.push_back({TestPath("BR_OUT")});
    dlg.OnBrowseOutput();
    EXPECT_EQ(dlg.m_outputName, TestPath("BR_OUT") + ".RPT");
    EXPECT_EQ(seam.fileRequests.at(0).filter, FormatMessage(10269));
    seam.fileAnswers.push_back({a, b});
    dlg.OnBrowseInputs();
    EXPECT_EQ(dlg.m_inputList, a + "\r\n" + b);
    EXPECT_TRUE(seam.fileRequests.at(1).multiple);
    dlg.OnBrowseInputs();  // cancelled
    dlg.OnBrowseOutput();
    EXPECT_EQ(dlg.m_inputList, a + "\r\n" + b);
    EXPECT_EQ(dlg.m_outputName, TestPath("BR_OUT") + ".RPT");
    EXPECT_TRUE(seam.messages.empty());
}

}  // namespace

}  // namespace average_dlg_test
