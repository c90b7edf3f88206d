#pragma once
// The drill-down page of the deviation matrix: a double click on a contour or form cell
// puts a page with the form plot of that cell's section into the document's component
// list (header, best-fit footer, the plots of the zone the calculation judges), and the
// matrix then asks its view for a window that takes it.
//
// The zone table and the fit record below belong to this page alone. The built-in
// section pages describe their fit differently (TranslateFitRecord: MAXITERS, NOROTATE
// and NOTRANSLATE of the set-up, the LE angle offset pair); the two are kept apart on
// purpose.
#include <array>

#include "geometry/BestFit.h"

class CSorviDoc;
class CToleranceSection;
struct FlavorBestFit;

// What a calculation code's drill-down shows: the four zone switches (convex side,
// concave side, LE, TE) and the zone of the clicked column, whose fit and band the plot
// is built on. Codes without a drill-down (bow, thickness, chord, position, stack and
// the like, and anything outside the keyword table) have no page.
struct DrillDownZones {
    bool page = false;
    std::array<int, 4> switches{};
    int clicked = -1;
};
DrillDownZones DrillDownZonesOf(int code);

// The fit record the drill-down page's footer describes for the best-fit set-up of the
// clicked column; tolerance (may be null) gives the LEARC distance window.
BestFitRecord DrillDownFitRecord(const FlavorBestFit& setup, const CToleranceSection* tolerance);

enum class DrillDownOutcome {
    NoPage,     // no tolerance section, no drill-down for the code, or no fit of the zone
    NewWindow,  // the page stands alone in the list: a window is to be asked for
    Queued,     // pages were waiting for their windows: the page follows them
};

// The page of cell (row, column) of the document's analysis appended to its component
// list. Pages already waiting there are kept: the new page goes behind a page break
// after them and is taken by the window that the waiting pages' chain opens.
DrillDownOutcome AppendDrillDownPage(CSorviDoc& doc, int row, int column);
