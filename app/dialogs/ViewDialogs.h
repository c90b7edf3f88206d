#pragma once
// CViewDialogs: the report page view's dialogs (IViewDialogs of report/) as the
// application's own: plot parameters, file properties, thickness index and the
// form-plot parameters of an extra page, each run modally through the modal seam. The print dialog and preview stay the
// interface's defaults. Start-up installs one instance for the process
// (SetViewDialogs); it holds no state.
#include "report/ViewDialogs.h"

class CViewDialogs : public IViewDialogs {
public:
    bool EditPlotParameters(PlotParameterValues& values, QWidget* parent) override;
    void ShowFileProperties(const CAnalysisFile& analysis, QWidget* parent) override;
    bool ChooseThicknessIndex(int& index, QWidget* parent) override;
    bool EditFormPlotPage(const CAnalysisFile& analysis, FormPlotPageValues& values, QWidget* parent) override;
};
