#pragma once
// CPlotParameters: the values of one form plot for the report view's command:
// the four zone switches, side and end magnification (1 to 10000), lower and
// upper tolerance (any number) and the print scale (-1 to 100). The constructor
// takes the plot's values; after OK the caller reads the members back and gives
// them to the plot.
#include "app/dialogs/SorviDialog.h"
#include "report/ViewComponent.h"

class CPlotParameters : public CSorviDialog {
public:
    static constexpr int kZoneIds[4] = {1049, 1050, 1051, 1052};
    static constexpr int kSideMagnificationId = 1053;
    static constexpr int kEndMagnificationId = 1054;
    static constexpr int kLowerToleranceId = 1055;
    static constexpr int kUpperToleranceId = 1056;
    static constexpr int kPrintScaleId = 1057;

    CPlotParameters(double sideMagnification, double endMagnification, double lowerTolerance,
                    double upperTolerance, double printScale, const PlotZoneSwitches& zones,
                    QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange& dx) override;

    double m_sideMagnification;
    double m_endMagnification;
    double m_lowerTolerance;
    double m_upperTolerance;
    double m_printScale;
    PlotZoneSwitches m_zones;
};
