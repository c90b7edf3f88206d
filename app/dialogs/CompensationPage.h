#pragma once
// CCompensationPage: probe-radius compensation options: the method (0 or 1), the
// filter spacing (1 to 50), resort ends and remove square.
//
// Two homes. In the settings sheet (no flavor attached) the constructor reads the
// settings CompensationMethod, FilterSpacing, ResortEnds and RemoveSquare (defaults
// 0, 3, 1, 0) and OK writes them in that order. In the flavor editor the sheet calls
// SetFlavor before the page is shown: the page then shows the flavor's four values and
// OK stores them back into the flavor (the editor writes the file); no setting is
// written.
//
// Method 1 does not use the filter spacing: its edit and the two labels beside it
// (1212, 1213, 1214) are hidden while method 1 is chosen, and the value is kept and
// stored all the same. A click on either method button first checks the whole page.
#include "app/dialogs/SettingsPage.h"

class CFlavorFile;

class CCompensationPage : public CSettingsPage {
public:
    CCompensationPage();

    static constexpr int kMethod0Id = 1209;
    static constexpr int kMethod1Id = 1210;
    static constexpr int kFilterSpacingId = 1212;
    static constexpr int kSpacingLabelId = 1213;
    static constexpr int kSpacingUnitId = 1214;
    static constexpr int kResortEndsId = 1216;
    static constexpr int kRemoveSquareId = 1217;

    // Attaches the flavor whose values the page edits (not owned; it must outlive the
    // page's OK) and copies its four compensation values into the page. Null: the
    // page edits the settings again, with the values it holds.
    void SetFlavor(CFlavorFile* flavor);
    CFlavorFile* GetFlavor() const { return m_flavor; }

    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnKillActive() override;
    void OnOK() override;

    int m_compensationMethod = 0;
    int m_filterSpacing = 3;
    int m_resortEnds = 1;
    int m_removeSquare = 0;

private:
    void OnMethodClicked();
    // Hides the spacing controls for method 1, shows them otherwise.
    void ShowSpacing(bool shown);

    CFlavorFile* m_flavor = nullptr;
};
