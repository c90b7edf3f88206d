/*
 * Converts between the packed colour value (red in the low byte) and QColor, and paints a swatch
 * that fills its whole rectangle with the stored colour.
 */
#include "app/dialogs/ColorBox.h"

#include <QPainter>

QColor ColorFromRef(ColorRef color)
{
    // Example: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

ColorRef RefFromColor(const QColor& color)
{
    return ColorRef(color.red()) | ColorRef(color.green()) << 8 | ColorRef(color.blue()) << 16;
}

CColorBox::CColorBox(QWidget* parent) : QFrame(parent)
{
    setMinimumSize(40, 16);
}

void CColorBox::SetColor(ColorRef color)
{
    m_color = color;
    update();
}

void CColorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorFromRef(m_color));
}
