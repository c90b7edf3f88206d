#pragma once
// CFormPlotPage: the first page of the settings sheet, what the section form plot
// draws: ten switches and the eleven lines of the best-fit footer.
//
// The constructor reads the settings (section "Sorvi"); the page shows them when its
// tab is first shown; OK writes the ten switches in table order, then the eleven
// footer settings in line order, 1 for a selected line and 0 for one not selected.
// Radio groups store the index of the chosen button (the group's first button carries
// the group's id).
#include <array>

#include "app/dialogs/SettingsPage.h"

class CFormPlotPage : public CSettingsPage {
public:
    CFormPlotPage();

    static constexpr int kFooterListId = 1017;
    static constexpr int kFooterLines = 11;
    // Buttons of the axis display and measured curve groups, in index order.
    static constexpr std::array<int, 3> kAxisDisplayIds{1011, 1012, 1021};
    static constexpr std::array<int, 3> kMeasuredCurveIds{1013, 1014, 1015};
    // The footer settings, one per list line, and the strings of the lines.
    static const std::array<const char*, kFooterLines> kFooterKeys;
    static constexpr int kFirstFooterString = 10194;

    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    int m_deviationLegs = 1;
    int m_labelSides = 0;
    int m_measuredPoints = 0;
    int m_nominalCurves = 1;
    int m_nominalPoints = 0;
    int m_toleranceCurves = 1;
    int m_axisDisplay = 0;
    int m_measuredCurve = 1;
    int m_legend = 1;
    int m_pointTolerances = 1;
};
