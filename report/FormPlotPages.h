#pragma once
// The extra pages a report page view builds on request for one measured section, with a
// best fit chosen by hand in the form-plot parameters dialog:
//   the form-plot page: a page header, a best-fit footer (when any footer setting is
//     on) and the section's form plots, one plot or one per zone;
//   the alignment page: a page header, an optional footer, a row of buttons that shift
//     and turn the fit by chosen steps (and, with a footer, recompute its statistics)
//     and one form plot of all four zones.
// The builders take the dialog's values and the document, so they run without a window;
// the view's commands ask the dialog and then call them (RunExtraPageCommand).
//
// The new components go into the document's component list. When it is empty the
// caller asks the frame for a new window, which takes them as one more page. When pages
// are still waiting there for their windows, the new page is appended behind a page
// break and the window chain already running opens it: nothing waiting is dropped.
#include <array>
#include <string>

#include "geometry/BestFit.h"

class CSorviDoc;
class QWidget;

// What the form-plot parameters dialog gives an extra page.
struct FormPlotPageValues {
    int row = -1;               // the measured section row
    BestFitRecord fit;          // the fit settings; the fit may change them (fit codes 2, 6, 99)
    std::array<int, 4> zones{1, 1, 1, 1};  // side A, side B, LE, TE
    int separatePlots = 0;      // one plot per zone (form-plot page)
    double axesAngle = 0.0;     // form-plot page
    double printScale = 0.0;    // plots (form-plot page) and the footer
    double sideMagnification = 1.0;
    std::string headerFile;     // report header file of the page header
    std::string note;           // note of the page header
    bool alignment = false;     // the values are for the alignment page (the dialog's title)
};

enum class PageRequest {
    None,       // no page: an invalid row, a failed or missing fit, no analysis
    NewWindow,  // the page waits alone in the list: ask the frame for a window
    Queued,     // appended behind the pages still waiting: the running chain opens it
};

// The form-plot page (command 22802) and the alignment page (command 22832).
PageRequest AddFormPlotPage(CSorviDoc& doc, FormPlotPageValues& values);
PageRequest AddAlignmentPage(CSorviDoc& doc, FormPlotPageValues& values);

// One of the two commands: the dialog through the view's dialogs (GetViewDialogs), then
// the page. Cancel, or a document without an analysis: None.
PageRequest RunExtraPageCommand(CSorviDoc& doc, bool alignment, QWidget* parent);
