/*
 * Edits the nine centre-drill weights and the SpecialXYZ switch under the Sorvi settings section.
 * The constructor loads every value, using each row's default when a value is absent, and then
 * builds a grid with one row per weight table and one column per index. DoDataExchange moves the
 * three member arrays and the check box between members and controls. OnOK runs the checked save
 * through UpdateData before it ends the dialog and writes.
 */
#include "app/dialogs/CenterDrillDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "app/dialogs/SettingsWrite.h"
#include "geometry/Settings.h"

namespace {

const char* const kSection = "Sorvi";

// One grid row: the key prefix of its three settings, the row label and the default for each of
// the three columns.
struct WeightRow {
    const char* key;         // settings key without its number
    const char* label;
    double defaults[3];
};

// The row order must match the member arrays built in the constructor and in OnOK (bow, disp,
// twist). For example, Twist2 defaults to 2.
const WeightRow kRows[3] = {
    {"Bow", "Bow", {1, 1, 1}},
    {"Disp", "Displacement", {1, 1, 1}},
    {"Twist", "Twist", {1, 2, 3}},
};

// n is 0-based and the key is 1-based, so Key(kRows[2], 0) gives "Twist1".
std::string Key(const WeightRow& row, int n) { return row.key + std::to_string(n + 1); }

}  // namespace

CCenterDrillDlg::CCenterDrillDlg(QWidget* parent) : CSorviDialog(parent)
{
    // The arrays decay to pointers, so one double loop fills all nine weights in kRows order.
    double* members[3] = {m_bow, m_disp, m_twist};
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < 3; ++n)
            members[r][n] = GetSettingDouble(kSection, Key(kRows[r], n), kRows[r].defaults[n]);
    m_specialXYZ = GetSettingInt(kSection, "SpecialXYZ", 0);

    setWindowTitle(tr("Center Drill Weights"));
    auto* layout = new QGridLayout(this);
    // Edit ids row by row, in kRows order: ids[r][n] is the edit of row r, column n.
    const int* ids[3] = {kBowIds, kDispIds, kTwistIds};
    for (int n = 0; n < 3; ++n)
        layout->addWidget(new QLabel(QString::number(n + 1), this), 0, n + 1, Qt::AlignHCenter);
    for (int r = 0; r < 3; ++r) {
        layout->addWidget(new QLabel(tr(kRows[r].label), this), r + 1, 0);
        for (int n = 0; n < 3; ++n)
            layout->addWidget(NewControl<QLineEdit>(this, ids[r][n]), r + 1, n + 1);
    }
    layout->addWidget(NewControl<QCheckBox>(this, kSpecialXyzId, tr("Special XYZ point lists")), 4, 0, 1, 4);
    layout->addWidget(CreateOkCancel(), 5, 0, 1, 4);
}

void CCenterDrillDlg::DoDataExchange(CDataExchange& dx)
{
    for (int n = 0; n < 3; ++n) {
        dx.Double(kBowIds[n], m_bow[n]);
        dx.Double(kDispIds[n], m_disp[n]);
        dx.Double(kTwistIds[n], m_twist[n]);
    }
    dx.Check(kSpecialXyzId, m_specialXYZ);
}

void CCenterDrillDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // The dialog ends before the settings are written. Every write still runs after an earlier one
    // fails, because the call comes before && written, and one report covers all ten.
    EndDialog(QDialog::Accepted);
    const double* members[3] = {m_bow, m_disp, m_twist};
    bool written = true;
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < 3; ++n)
            written = SetSettingDouble(kSection, Key(kRows[r], n), members[r][n]) && written;
    written = SetSettingInt(kSection, "SpecialXYZ", m_specialXYZ) && written;
    ReportSettingsWrite(this, written);
}
