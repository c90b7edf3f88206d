#pragma once
// CDrawContext: the small GDI-like drawing context every report component, plot and
// page draws through. One painting path serves the screen, the printer, the print
// preview and the PDF writer; they differ only in the device and its units.
//
// Coordinates are whole device pixels (one logical unit is one pixel, y grows
// downward). Logical coordinates become device coordinates by adding the viewport
// origin (a scrolled window sets it to minus its scroll position); the clip rectangle
// is given in device coordinates, as a clipping region is.
//
// Pens, brushes and fonts are values: selecting one returns the one selected before,
// which the caller selects back when done. SaveDC/RestoreDC keep the whole state
// (pen, brush, font, colours, modes, alignment, current position, viewport origin, clip).
//
// Colours are Windows colour values 0x00BBGGRR (red + 256 x green + 65536 x blue), as the
// settings store them. Text is bytes: UTF-8 when the bytes are valid UTF-8, else Latin-1.
//
// This header is free of Qt; the one implementation over QPainter is CQtDrawContext.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using DrawColor = std::uint32_t;

constexpr DrawColor MakeDrawColor(int red, int green, int blue)
{
    return static_cast<DrawColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int DrawColorRed(DrawColor c) { return static_cast<int>(c & 0xFF); }
constexpr int DrawColorGreen(DrawColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int DrawColorBlue(DrawColor c) { return static_cast<int>((c >> 16) & 0xFF); }

struct DrawPoint {
    int x = 0;
    int y = 0;
    bool operator==(const DrawPoint&) const = default;
};

struct DrawSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const DrawSize&) const = default;
};

// Left and top inside, right and bottom just outside (as a GDI rectangle).
struct DrawRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    DrawRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const DrawRect&) const = default;
};

// A solid pen; widths 0 and 1 both draw one pixel.
struct CDrawPen {
    int width = 1;
    DrawColor color = 0;
    bool operator==(const CDrawPen&) const = default;
};

struct CDrawBrush {
    DrawColor color = 0xFFFFFF;
    bool operator==(const CDrawBrush&) const = default;
};

// A font by its character cell, as a report asks for one.
//   height: cell height in pixels (ascent + descent); below 1 the default cell of 16 pixels;
//   width: average character width in pixels, the font stretched to it; below 1 the
//          face's own proportions;
//   escapement: text direction in tenths of a degree, counter-clockwise;
//   weight: 400 normal, 700 bold.
// "Courier New" is drawn with Liberation Mono, its metric-compatible face.
struct CDrawFont {
    std::string face = "Courier New";
    int height = 0;
    int width = 0;
    int escapement = 0;
    int weight = 400;
    bool operator==(const CDrawFont&) const = default;
};

// Text alignment flags (the values of the GDI flags): one horizontal and one vertical.
constexpr int TA_LEFT = 0;
constexpr int TA_RIGHT = 2;
constexpr int TA_CENTER = 6;
constexpr int TA_TOP = 0;
constexpr int TA_BOTTOM = 8;
constexpr int TA_BASELINE = 24;

enum class BkMode { Transparent, Opaque };

// A PDF writer and a print preview count as printers.
enum class DeviceKind { Screen, Printer };

// HORZRES, VERTRES: drawable area in pixels; LOGPIXELSX/Y: pixels per logical inch;
// HORZSIZE, VERTSIZE: drawable area in millimetres.
enum DeviceCap { HORZSIZE, VERTSIZE, HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY };

struct DeviceCaps {
    int horzSize = 0;
    int vertSize = 0;
    int horzRes = 0;
    int vertRes = 0;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int Get(DeviceCap cap) const;
};

// Everything SaveDC keeps.
struct DrawState {
    CDrawPen pen;
    CDrawBrush brush;
    CDrawFont font;
    DrawColor textColor = 0;
    DrawColor bkColor = 0xFFFFFF;
    BkMode bkMode = BkMode::Opaque;
    int textAlign = TA_LEFT | TA_TOP;
    DrawPoint position;
    DrawPoint viewportOrg;
    std::optional<DrawRect> clip; // device coordinates; none: the whole device
};

class CDrawContext {
public:
    CDrawContext(DeviceKind kind, const DeviceCaps& caps) : m_kind(kind), m_caps(caps) {}
    virtual ~CDrawContext() = default;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    DeviceKind GetDeviceKind() const { return m_kind; }
    bool IsPrinting() const { return m_kind == DeviceKind::Printer; }
    int GetDeviceCaps(DeviceCap cap) const { return m_caps.Get(cap); }

    CDrawPen SelectPen(const CDrawPen& pen);
    CDrawBrush SelectBrush(const CDrawBrush& brush);
    CDrawFont SelectFont(const CDrawFont& font);
    const CDrawPen& GetPen() const { return m_state.pen; }
    const CDrawBrush& GetBrush() const { return m_state.brush; }
    const CDrawFont& GetFont() const { return m_state.font; }

    // Each returns the previous value.
    DrawColor SetTextColor(DrawColor color);
    DrawColor SetBkColor(DrawColor color);
    BkMode SetBkMode(BkMode mode);
    int SetTextAlign(int align);
    DrawPoint SetViewportOrg(DrawPoint origin);

    DrawPoint MoveTo(int x, int y);
    // A line from the current position to (x, y), which becomes the current position;
    // the end point itself is not drawn.
    void LineTo(int x, int y);
    // Outline with the pen inside the rectangle, filled with the brush.
    void Rectangle(const DrawRect& rect);
    void Rectangle(int left, int top, int right, int bottom) { Rectangle(DrawRect{left, top, right, bottom}); }
    // A circle outlined with the pen around (x, y); the inside is not filled, so what
    // lies under it stays visible (the end markers of a plot's curves).
    void Circle(int x, int y, int radius);
    // The text at the reference point (x, y) by the text alignment; an opaque background
    // mode fills the text cell with the background colour first.
    void TextOut(int x, int y, std::string_view text);
    // Width and height of the text in the selected font (height: the cell height).
    DrawSize GetTextExtent(std::string_view text) const;

    // Clipping to a rectangle in device coordinates; ClearClip draws on the whole device.
    void SetClipRect(const DrawRect& deviceRect);
    void ClearClip();

    void SaveDC();
    // Back to the state of the last SaveDC; false (no change) when none is saved.
    bool RestoreDC();

    const DrawState& GetState() const { return m_state; }

protected:
    // Drawing primitives in logical coordinates, with the state in force (GetState()).
    virtual void DrawLine(DrawPoint from, DrawPoint to) = 0;
    virtual void DrawRectangle(const DrawRect& rect) = 0;
    virtual void DrawCircle(DrawPoint centre, int radius) = 0;
    // at: the reference point; extent: as GetTextExtent measured it.
    virtual void DrawText(DrawPoint at, std::string_view text, DrawSize extent) = 0;
    // The text measurement of the report fonts; a test double may replace it.
    virtual DrawSize MeasureText(const CDrawFont& font, std::string_view text) const;

private:
    DeviceKind m_kind;
    DeviceCaps m_caps;
    DrawState m_state;
    std::vector<DrawState> m_saved;
};
