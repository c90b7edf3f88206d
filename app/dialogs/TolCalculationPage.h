#pragma once
// CTolCalculationPage: the first tab of the tolerance file sheet. It edits the file's
// general settings (units, the four reference sections, ROOTANG, the bow plane, ADJ) and
// the list of keywords the section pages offer: composed from the offered keywords, or
// taken from a flavor file's calculation list. It holds no tolerance values.
//
// The page reaches the file, the model, the working sections and the selection marks
// through its sheet (CTolFileSheet, not owned, set with SetSheet before the sheet runs).
// Loading (first shown): a file that was read selects its units and reference sections
// and chooses the keywords its sections already use; a new file takes the model's units,
// no reference sections and an empty list. Leaving the page turns the chosen list into
// the sheet's selection marks. OK stores the general settings into the file (the file's
// section count is its section array, which the sheet sizes).
//
// Controls: 1118 offered keywords (several may be selected), 1103 chosen keywords, 1061
// add, 1062 remove, 1063 take a flavor's list; combos 1124 UNITS, 1120 ROOTSECT, 1121
// TIPSECT, 1122 REFSECT, 1123 ROOTANGSECT, 1230 ADJ; edits 1125 ROOTANG, 1126
// BOWPLANEANG, 1127 BOWPLANEY, 1128 BOWPLANEX.
#include <string>
#include <vector>

#include "app/dialogs/PropertySheet.h"

class CTolFileSheet;
class QComboBox;
class QListWidget;

class CTolCalculationPage : public CSorviPropertyPage {
public:
    static constexpr int kIdAdd = 1061;
    static constexpr int kIdRemove = 1062;
    static constexpr int kIdFlavor = 1063;
    static constexpr int kIdChosen = 1103;
    static constexpr int kIdOffered = 1118;
    static constexpr int kIdUnits = 1124;
    static constexpr int kIdRootSect = 1120;
    static constexpr int kIdTipSect = 1121;
    static constexpr int kIdRefSect = 1122;
    static constexpr int kIdRootAngSect = 1123;
    static constexpr int kIdAdjust = 1230;
    static constexpr int kIdRootAngle = 1125;
    static constexpr int kIdBowPlaneAngle = 1126;
    static constexpr int kIdBowPlaneY = 1127;
    static constexpr int kIdBowPlaneX = 1128;
    // Filter of the flavor file dialog.
    static constexpr int kFlavorFilterId = 10095;

    explicit CTolCalculationPage(std::string title = "Calculations");

    void SetSheet(CTolFileSheet* sheet) { m_sheet = sheet; }

    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnKillActive() override;
    void OnOK() override;

    // The command handlers, as the controls call them.
    void OnAdd();          // 1061
    void OnRemove();       // 1062
    void OnTakeFlavor();   // 1063
    void OnChosenDoubleClick();  // 1103

    // The chosen keywords, in list order.
    std::vector<std::string> GetChosen() const;

private:
    void SetChosen(const std::vector<std::string>& names);

    CTolFileSheet* m_sheet = nullptr;
    double m_rootAngle = 0;
    double m_bowPlaneAngle = 0;
    double m_bowPlaneY = 0;
    double m_bowPlaneX = 0;

    QListWidget* m_offered = nullptr;
    QListWidget* m_chosen = nullptr;
};
