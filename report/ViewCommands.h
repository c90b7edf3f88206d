#pragma once
// The command ids of a report page view, as the menus and toolbars of the main frame
// send them. The ids are fixed; where a command sits in a menu is the frame's concern.
namespace ViewCommand {
constexpr int kClearMarks = 22779;
constexpr int kMarkEndPoints = 22780;
constexpr int kMarkCircles = 22781;
constexpr int kResetZoom = 22782;
constexpr int kMarkCompensation = 22786;
constexpr int kLabelMode0 = 22787;
constexpr int kLabelMode1 = 22788;
constexpr int kLabelMode2 = 22789;
constexpr int kPlotParameters = 22790;
constexpr int kWriteResultFiles = 22793;
constexpr int kFormPlotPage = 22802;
constexpr int kPlotMode1 = 22804;
constexpr int kPlotMode2 = 22805;
constexpr int kPlotMode0 = 22806;
constexpr int kFileProperties = 22807;
constexpr int kNextPage = 22810;
constexpr int kPreviousPage = 22811;
constexpr int kZoomIn = 22818;
constexpr int kZoomOut = 22819;
constexpr int kMarkLeadingEdge = 22820;
constexpr int kMarkTrailingEdge = 22821;
constexpr int kThicknessIndex = 22827;
constexpr int kPdfOfPage = 22829;
constexpr int kAlignmentPage = 22832;
// The framework's print commands.
constexpr int kFilePrint = 57607;        // ID_FILE_PRINT: print dialog, then printing
constexpr int kFilePrintDirect = 57608;  // ID_FILE_PRINT_DIRECT: default printer, or the report PDF
constexpr int kFilePrintPreview = 57609; // ID_FILE_PRINT_PREVIEW
// The frame's window commands a view posts for next and previous page.
constexpr int kNextWindow = 61504;       // SC_NEXTWINDOW
constexpr int kPreviousWindow = 61520;   // SC_PREVWINDOW
}  // namespace ViewCommand
