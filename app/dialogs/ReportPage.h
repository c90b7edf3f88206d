#pragma once
// CReportPage: the second page of the settings sheet, the report options: angle
// format, screen zoom, tabs or classic windows, paper orientation, the largest report
// character height and its unit, decimals, start-up and analysis switches, and the
// seven tolerance colours.
//
// The constructor reads every option but ZoomScreen (its field starts at 1);
// ZoomScreen and the colours are read when the tab is first shown. OK writes all of
// them, then runs the after-OK action (the main frame's settings command gives one:
// the paper orientation from the new setting, then every open view updated), also
// when nothing changed. Colours are stored colour values 0x00BBGGRR.
//
// Decimals: inch 1 to 6, millimetre 0 to 6, angle 0 to 4. MaxHeight must be a number
// above 0: 0 or less leaves report text no usable font.
#include <array>
#include <functional>

#include "app/dialogs/ColorBox.h"
#include "app/dialogs/SettingsPage.h"

class CReportPage : public CSettingsPage {
public:
    CReportPage();

    static constexpr int kColorCount = 7;
    struct ColorRow {
        const char* key;
        int swatchId;
        int buttonId;
        ColorRef defaultColor;
    };
    static const std::array<ColorRow, kColorCount> kColors;
    // Radio groups, buttons in index order.
    static constexpr std::array<int, 2> kAngleFormatIds{1018, 1019};
    static constexpr std::array<int, 5> kZoomScreenIds{1159, 1160, 1161, 1162, 1163};
    static constexpr std::array<int, 2> kViewStateIds{1168, 1169};
    static constexpr std::array<int, 2> kOrientationIds{1166, 1167};
    static constexpr std::array<int, 2> kFontUnitsIds{1231, 1232};
    static constexpr int kMaxHeightId = 1129;

    // Runs after OK has written the settings; none: nothing more happens.
    void SetAfterOK(std::function<void()> after) { m_afterOK = std::move(after); }

    // The colour dialog, starting at colour; Cancel leaves colour as it was. True.
    bool ChooseColor(ColorRef& color);

    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnKillActive() override;
    void OnOK() override;

    std::array<CColorBox*, kColorCount> m_colorBoxes{};
    int m_angleFormat = 1;
    int m_zoomScreen = 1;
    int m_viewState = 0;
    int m_orientation = 1;
    int m_fontUnits = 0;
    int m_decimalsInch = 4;
    int m_decimalsMM = 3;
    int m_decimalsAngle = 3;
    double m_maxHeight = 0.2;
    int m_closeAll = 1;
    int m_expandTols = 0;
    int m_startMinimized = 0;
    int m_abortFailed = 0;
    int m_autoPdf = 0;
    std::array<ColorRef, kColorCount> m_colors{};

private:
    void OnColorButton(int index);

    std::function<void()> m_afterOK;
};
