#pragma once
// CViewButtonComponent: a push button drawn on a report page. The alignment page puts a
// row of them above its form plot to move the section's fit by hand:
//   kinds 0 ("XY:") and 1 ("Rot:"): step selectors; a click cycles the step through
//     base, base x 0.1 and base x 0.01 (shifts in section units, turns in degrees);
//   kinds 2 to 5 ("X-", "X+", "Y-", "Y+"): shift the fit by the XY selector's step;
//   kinds 6 and 7 ("R-", "R+"): turn the fit by the rotation selector's step;
//   kind 8 ("Apply"): recompute the fit's deviation statistics and the footer's texts.
//
// The page view forwards presses and releases; a click counts only when the button is
// released over itself. The button keeps the rectangle of its last drawing (page
// coordinates) for hit testing, so after printing it holds the printed rectangle until
// the next screen drawing.
//
// Nothing is owned: the fit belongs to its section, the selector and the footer are
// components of the same page (the page view owns them all, so they live together).
#include <string>

#include "report/ViewComponent.h"

class CBestFit;
class CViewFooterComponent;

class CViewButtonComponent : public CViewComponent {
public:
    enum Kind { kXyStep, kRotationStep, kXMinus, kXPlus, kYMinus, kYPlus, kRotMinus, kRotPlus, kApply };

    // A step selector (kinds 0 and 1).
    CViewButtonComponent(int kind, std::string label, double baseStep);
    // A nudge (kinds 2 to 7) moving fit by the step of selector.
    CViewButtonComponent(int kind, std::string label, CBestFit* fit, const CViewButtonComponent* selector);
    // Apply (kind 8): zoneMode recomputes the statistics of a fit over the nominal points.
    CViewButtonComponent(int kind, std::string label, CBestFit* fit, CViewFooterComponent* footer, bool zoneMode);
    ~CViewButtonComponent() override = default;

    bool IsAutoOutputReady() override { return false; }
    double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page) override;
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;
    bool OnLButtonUp(unsigned keyFlags, DrawPoint point, DrawPoint scroll) override;
    bool OnLButtonDown(unsigned keyFlags, DrawPoint point, DrawPoint scroll) override;

    // The current step of a step selector; 0.0 for the other kinds.
    double GetStep() const;

    int GetKind() const { return m_kind; }
    const std::string& GetLabel() const { return m_label; }
    bool IsPressed() const { return m_pressed; }
    bool IsZoneMode() const { return m_zoneMode; }
    int GetStepIndex() const { return m_stepIndex; }
    const DrawRect& GetRectangle() const { return m_rect; }
    // The label as drawn (a selector shows its step).
    std::string GetText() const;

private:
    // Repaints the button's rectangle in the owner view (client coordinates).
    void Repaint(DrawPoint scroll) const;
    void Nudge(double step);
    void Apply();

    bool m_pressed = false;
    bool m_zoneMode = false;
    int m_stepIndex = 0;
    double m_steps[3] = {0.0, 0.0, 0.0};
    std::string m_label;
    DrawRect m_rect;
    int m_kind;
    CBestFit* m_fit = nullptr;
    const CViewButtonComponent* m_selector = nullptr;
    CViewFooterComponent* m_footer = nullptr;
};
