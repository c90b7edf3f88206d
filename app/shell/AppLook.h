#pragma once
// The application looks 188-196 as Qt styles and palettes: 190 the "Windows" style,
// every other look the "Fusion" style with a palette of its own; 194 is dark.
#include <string>

// Applies the look to the whole application; false for an id outside 188-196.
bool ApplyApplicationLook(int id);
// The look's name for menus.
std::string ApplicationLookName(int id);
