#pragma once
// The orientation of the application's default printer settings, as the application
// sets it from the Orientation setting when a default printer exists. Components that
// size their text for the paper (93 characters across portrait, 120 across landscape)
// ask it; without a default printer there is no orientation and they take portrait.
//
// Process-wide, user-interface thread only.

constexpr int kPrinterNoOrientation = 0;
constexpr int kPrinterPortrait = 1;
constexpr int kPrinterLandscape = 2;

int GetPrinterOrientation();
void SetPrinterOrientation(int orientation);
inline bool IsLandscapePaper() { return GetPrinterOrientation() == kPrinterLandscape; }
