// Command 141 of the main frame: the centre-drill weights open at once, with no
// password prompt even when the gate would refuse, and OK stores what was typed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs/CenterDrillDlg.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/PasswordGate.h"
#include "geometry/Settings.h"

namespace center_drill_command_test {

TEST(CenterDrillCommand, OpensTheWeightsWithoutThePasswordGate)
{
    CMainFrame frame(nullptr);
    CScriptedModalSeam seam;
    int asked = 0;
    auto previous = SetPasswordGateForTest([&](QWidget*) { return ++asked, false; });
    EXPECT_TRUE(frame.IsCommandEnabled(cmd::CenterDrill));

    QWidget* parent = nullptr;
    seam.dialogScripts.push_back([&](QDialog& d) {
        parent = d.parentWidget();
        EXPECT_NE(dynamic_cast<CCenterDrillDlg*>(&d), nullptr);
        FindControl<QLineEdit>(&d, 1045)->setText("0.25");
        FindControl<QPushButton>(&d, kIdOk)->click();
    });
    EXPECT_TRUE(frame.RunCommand(cmd::CenterDrill));
    SetPasswordGateForTest(previous);

    EXPECT_EQ(asked, 0);
    ASSERT_EQ(seam.dialogs.size(), 1u);
    EXPECT_EQ(seam.dialogs[0].result, QDialog::Accepted);
    EXPECT_EQ(parent, &frame);
    EXPECT_DOUBLE_EQ(GetSettingDouble("Sorvi", "Twist1", 0), 0.25);
}

}  // namespace center_drill_command_test
