#pragma once
// IViewDialogs: the modal dialogs a report page view opens for its commands. The
// application's dialogs implement it (plot parameters, file properties, thickness
// index); tests install doubles that answer at once. A dialog that is cancelled
// returns false and the view changes nothing.
//
// The print dialog and the print preview have Qt's own dialogs as their default; a
// double may replace them too (tests never show a modal window).
//
// One instance serves the process (SetViewDialogs); it is not owned. Without one the
// three application dialogs count as cancelled. User-interface thread only.
#include <functional>

#include "report/ViewComponent.h"

class CAnalysisFile;
struct FormPlotPageValues;
class QPrinter;
class QWidget;

// The values of one form plot that the plot parameters dialog edits, in the order the
// form plot component gives them.
struct PlotParameterValues {
    double sideMagnification = 1.0;
    double endMagnification = 1.0;
    double lowerTolerance = 0.0;
    double upperTolerance = 0.0;
    double printScale = -1.0;
    PlotZoneSwitches zones;
};

class IViewDialogs {
public:
    virtual ~IViewDialogs() = default;
    // Plot parameters of one form plot; values hold the plot's own on entry and the
    // edited ones after OK (true).
    virtual bool EditPlotParameters(PlotParameterValues& values, QWidget* parent) = 0;
    // The four files of the analysis; shown until closed.
    virtual void ShowFileProperties(const CAnalysisFile& analysis, QWidget* parent) = 0;
    // The thickness index (0 to 10); index is 0 on entry, the chosen one after OK (true).
    virtual bool ChooseThicknessIndex(int& index, QWidget* parent) = 0;
    // The form-plot parameters of an extra form-plot or alignment page; values hold the
    // caller's start values on entry and the chosen ones after OK (true). Until the
    // application gives its dialog, it counts as cancelled.
    virtual bool EditFormPlotPage(const CAnalysisFile& analysis, FormPlotPageValues& values, QWidget* parent);
    // The print dialog on printer; true when the user chose to print.
    virtual bool ChoosePrinter(QPrinter& printer, QWidget* parent);
    // The print preview of printer; paint draws the page's sheets into the printer it is
    // given, as often as the preview asks.
    virtual void ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget* parent);
};

// The dialogs of the process: never null (a stand-in that cancels the application's
// dialogs until one is installed).
IViewDialogs& GetViewDialogs();
// Installs dialogs (null restores the stand-in); returns the previous ones.
IViewDialogs* SetViewDialogs(IViewDialogs* dialogs);
