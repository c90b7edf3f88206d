#pragma once
// A drawing context for tests: it records every drawing call and every text measurement
// with the state in force, and measures text as the Qt context does. A test may bend the
// measurement (a font that never fits) through adjustExtent.
#include <functional>
#include <string>
#include <vector>

#include "report/DrawContext.h"

struct DrawCall {
    enum Kind { Line, Rectangle, Text, Measure, Circle };
    Kind kind;
    DrawPoint from;     // Line: start; Text: reference point; Circle: centre
    DrawPoint to;       // Line: end
    DrawRect rect;      // Rectangle; Circle: the circle's bounding square
    std::string text;   // Text, Measure
    DrawSize extent;    // Text, Measure: as measured
    DrawState state;    // Measure: the font measured is state.font
};

inline DeviceCaps ScreenCaps(int logPixels = 96)
{
    DeviceCaps caps;
    caps.horzRes = 1920;
    caps.vertRes = 1080;
    caps.horzSize = 508;
    caps.vertSize = 286;
    caps.logPixelsX = logPixels;
    caps.logPixelsY = logPixels;
    return caps;
}

// A printer's sheet of horzRes x vertRes pixels at dpi pixels per inch, its size in mm
// from those.
inline DeviceCaps PrinterSheetCaps(int horzRes, int vertRes, int dpi)
{
    DeviceCaps caps;
    caps.horzRes = horzRes;
    caps.vertRes = vertRes;
    caps.horzSize = static_cast<int>(horzRes * 25.4 / dpi + 0.5);
    caps.vertSize = static_cast<int>(vertRes * 25.4 / dpi + 0.5);
    caps.logPixelsX = dpi;
    caps.logPixelsY = dpi;
    return caps;
}

class CRecordingDrawContext : public CDrawContext {
public:
    explicit CRecordingDrawContext(DeviceKind kind = DeviceKind::Screen, const DeviceCaps& caps = ScreenCaps())
        : CDrawContext(kind, caps)
    {
    }

    std::vector<DrawCall> Of(DrawCall::Kind kind) const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }

    // Measuring is const on a context; recording it is no part of the drawing state.
    mutable std::vector<DrawCall> calls;
    std::function<DrawSize(const CDrawFont&, DrawSize)> adjustExtent;

protected:
    void DrawLine(DrawPoint from, DrawPoint to) override { calls.push_back({DrawCall::Line, from, to, {}, {}, {}, GetState()}); }
    void DrawRectangle(const DrawRect& rect) override
    {
        calls.push_back({DrawCall::Rectangle, {}, {}, rect, {}, {}, GetState()});
    }
    void DrawCircle(DrawPoint c, int r) override
    {
        calls.push_back({DrawCall::Circle, c, {}, {c.x - r, c.y - r, c.x + r, c.y + r}, {}, {}, GetState()});
    }
    void DrawText(DrawPoint at, std::string_view text, DrawSize extent) override
    {
        calls.push_back({DrawCall::Text, at, {}, {}, std::string(text), extent, GetState()});
    }
    DrawSize MeasureText(const CDrawFont& font, std::string_view text) const override
    {
        DrawSize size = CDrawContext::MeasureText(font, text);
        if (adjustExtent)
            size = adjustExtent(font, size);
        DrawState state = GetState();
        state.font = font;
        calls.push_back({DrawCall::Measure, {}, {}, {}, std::string(text), size, state});
        return size;
    }
};
