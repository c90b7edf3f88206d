#pragma once
// CColorBox: a swatch that shows one colour, filled edge to edge. The colour is a
// stored colour value 0x00BBGGRR (red in the low byte), black at construction.
#include <QFrame>
#include <QColor>
#include <cstdint>

using ColorRef = std::uint32_t;

// 0x00BBGGRR to a QColor and back (the high byte is ignored).
QColor ColorFromRef(ColorRef color);
ColorRef RefFromColor(const QColor& color);

class CColorBox : public QFrame {
public:
    explicit CColorBox(QWidget* parent = nullptr);

    // Stores the colour and repaints the swatch.
    void SetColor(ColorRef color);
    ColorRef GetColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_color = 0;
};
