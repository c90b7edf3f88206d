#pragma once
// Report text as the drawing context measures and draws it. Text is bytes: UTF-8 when
// the bytes are valid UTF-8, else Latin-1 (older files pass through unchanged).
// Measuring is the same for every device, since font cells are given in device pixels.
#include <string>
#include <string_view>

#include "report/DrawContext.h"

// Width and height of a text in a font: the height is the font's cell height, the width
// the advance of its characters with the font stretched to its average width.
DrawSize MeasureDrawText(const CDrawFont& font, std::string_view text);

// Number of characters of a text as drawn.
int DrawTextLength(std::string_view text);

// The family drawn for a face name: "Courier New" is drawn with "Liberation Mono".
std::string ReportFontFamily(const std::string& face);
// The family the font database really gives for a face; it differs from
// ReportFontFamily when the face is missing and another one stands in.
std::string ResolvedFontFamily(const std::string& face);
