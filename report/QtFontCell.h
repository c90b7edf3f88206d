#pragma once
// The Qt side of report fonts: a CDrawFont as a QFont with the scale that makes its
// glyphs fill the requested character cell. Used by the drawing context over QPainter
// and by text measurement, so that drawn text and measured text agree.
#include <QFont>
#include <QString>
#include <string_view>

#include "report/DrawContext.h"

struct QtFontCell {
    QFont font;          // pixel-sized, no antialiasing, no hinting (advances stay linear)
    double scaleX = 1.0; // horizontal stretch to the requested average width
    double scaleY = 1.0; // vertical scale to the requested cell height
    int cellHeight = 0;  // pixels
    int ascent = 0;      // pixels from the cell top to the baseline
};

// Built once per distinct font and kept (the user-interface thread only).
const QtFontCell& GetQtFontCell(const CDrawFont& font);

QString DecodeDrawText(std::string_view text);
