#pragma once
// Small text services of the report components: dates and times as a report page shows
// them, and the font of a component's character cell.
#include <ctime>
#include <string>

#include "report/DrawContext.h"

// "%d %b %Y" and "%H:%M" of a time in local time, with the C locale's month names
// ("07 Mar 2024", "09:05") whatever locale the process runs in.
std::string FormatReportDate(std::time_t time);
std::string FormatReportTime(std::time_t time);

// Caps the requested cell (height x width pixels) by the MaxHeight and FontUnits settings
// for the context's resolution and selects the fitting "Courier New" font; size gets the
// extent of "M" in it (the character cell). Returns the font selected before, which the
// caller selects back after drawing.
CDrawFont SelectReportFont(CDrawContext& dc, int height, int width, DrawSize& size);

// A Windows colour value (0x00BBGGRR) from the settings, section "Sorvi".
DrawColor GetSettingColor(const char* key, DrawColor defaultColor);
