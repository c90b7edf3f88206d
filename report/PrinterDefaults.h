#pragma once
// The orientation of the application's default printer settings, as the application
// sets it from the Orientation setting when a default printer exists. Components that
// size their text for the paper (93 characters across portrait, 120 across landscape)
// ask it; without a default printer there is no orientation and they take portrait.
//
// Process-wide, user-interface thread only.
#include <QPageLayout>
#include <QPageSize>

constexpr int kPrinterNoOrientation = 0;
constexpr int kPrinterPortrait = 1;
constexpr int kPrinterLandscape = 2;

int GetPrinterOrientation();
void SetPrinterOrientation(int orientation);
inline bool IsLandscapePaper() { return GetPrinterOrientation() == kPrinterLandscape; }

// What Print Setup chose reaches the printing: the orientation of printed pages, the
// PDF and the preview is the application's printer orientation when it has one (set at
// start from the Orientation setting, changed by Print Setup), else the Orientation
// setting; the paper is the one Print Setup chose, else the default printer's, else
// Letter.
QPageLayout::Orientation PrintOrientation();
void SetPrinterPaper(const QPageSize& paper);
// Invalid until Print Setup chose a paper.
QPageSize GetPrinterPaper();
