/*
 * Draws the push buttons of a report page and applies their clicks to a best fit. A press inside
 * the rectangle kept from the last drawing arms the button. The release disarms it and, if it is
 * still over the button, acts by kind: a selector advances its step index, a nudge translates or
 * rotates m_fit by its selector's current step, and Apply recomputes the section's deviations and
 * the footer's fit texts. A button can only be hit once Draw has stored its rectangle. Nudge and
 * Apply invalidate the whole page because other components draw the same fit.
 */
#include "report/ViewButtonComponent.h"

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "platform/NumberText.h"
#include "report/PageView.h"
#include "report/ViewFooterComponent.h"

namespace {

// This is pi / 180: the selector's turn step is in degrees and is converted before being passed to
// Rotate.
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr DrawColor kFace = MakeDrawColor(240, 240, 240);
constexpr DrawColor kPressedText = MakeDrawColor(200, 20, 20);
constexpr DrawColor kNormalText = MakeDrawColor(20, 20, 200);

}  // namespace

// The three selector steps are base, base / 10 and base / 100. For example, baseStep 0.5 gives
// 0.5, 0.05 and 0.005, and index 0 is the starting step.
CViewButtonComponent::CViewButtonComponent(int kind, std::string label, double baseStep)
    : CViewComponent(0), m_steps{baseStep, baseStep * 0.1, baseStep * 0.01}, m_label(std::move(label)), m_kind(kind)
{
}

CViewButtonComponent::CViewButtonComponent(int kind, std::string label, CBestFit* fit,
                                           const CViewButtonComponent* selector)
    : CViewComponent(0), m_label(std::move(label)), m_kind(kind), m_fit(fit), m_selector(selector)
{
}

CViewButtonComponent::CViewButtonComponent(int kind, std::string label, CBestFit* fit, CViewFooterComponent* footer,
                                           bool zoneMode)
    : CViewComponent(0), m_zoneMode(zoneMode), m_label(std::move(label)), m_kind(kind), m_fit(fit), m_footer(footer)
{
}

double CViewButtonComponent::GetHeight(int, double, CDrawContext&, const DrawRect&)
{
    // The page builder gives the button its fractions.
    return 0.0;
}

double CViewButtonComponent::GetStep() const
{
    // Kinds past the two selectors have no step of their own; the index check keeps the read
    // inside the three entries of m_steps.
    if (m_kind > kRotationStep || m_stepIndex < 0 || m_stepIndex > 2)
        return 0.0;
    return m_steps[m_stepIndex];
}

std::string CViewButtonComponent::GetText() const
{
    // The step is appended with %g, so an "XY:" selector at step 0.05 shows "XY: 0.05".
    if (m_kind == kXyStep || m_kind == kRotationStep)
        return m_label + FormatText(" %g", GetStep());
    return m_label;
}

void CViewButtonComponent::Draw(int index, int, CDrawContext& dc, const DrawRect& page)
{
    const DrawRect r = GetRect(index, page);
    m_rect = r;

    // The font is fitted to half the button's height and two-thirds of that as width, so a
    // 30-unit-high button asks for 15 by 10; e receives the size actually selected and is used to
    // place the text.
    int height = (r.bottom - r.top) / 2;
    int width = height * 2 / 3;
    DrawSize e;
    const CDrawFont oldFont = SelectFittingFont(dc, height, width, e);

    // Face and a double frame.
    const CDrawBrush oldBrush = dc.SelectBrush(CDrawBrush{kFace});
    dc.Rectangle(r);
    dc.Rectangle(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
    dc.SelectBrush(oldBrush);

    // Selector text is left-aligned, indented by half a character width, so the changing step
    // number does not shift the label; the other kinds are centred. Every kind's text starts half
    // a character height below the top.
    const bool selector = m_kind == kXyStep || m_kind == kRotationStep;
    const int x = selector ? r.left + e.cx / 2 : (r.left + r.right) / 2;
    const int y = r.top + e.cy / 2;
    const int oldAlign = dc.SetTextAlign((selector ? TA_LEFT : TA_CENTER) | TA_TOP);
    const DrawColor oldColor = dc.SetTextColor(m_pressed ? kPressedText : kNormalText);
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    dc.TextOut(x, y, GetText());
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
}

// m_rect is in page coordinates; subtracting the scroll position gives the client rectangle the
// view invalidates.
void CViewButtonComponent::Repaint(DrawPoint scroll) const
{
    if (m_ownerView)
        m_ownerView->InvalidatePageRect(m_rect.Offset(-scroll.x, -scroll.y));
}

bool CViewButtonComponent::OnLButtonDown(unsigned, DrawPoint point, DrawPoint scroll)
{
    // The point arrives in client coordinates; adding the scroll position compares it with the
    // page-coordinate rectangle.
    if (!m_rect.Contains(point.x + scroll.x, point.y + scroll.y))
        return false;
    m_pressed = true;
    Repaint(scroll);
    return true;
}

bool CViewButtonComponent::OnLButtonUp(unsigned, DrawPoint point, DrawPoint scroll)
{
    // A release without a press on this button is not taken, so ForwardMouse goes on offering it
    // to later components.
    if (!m_pressed)
        return false;
    m_pressed = false;
    Repaint(scroll);
    if (!m_rect.Contains(point.x + scroll.x, point.y + scroll.y))
        return false;  // released elsewhere: the click is cancelled

    switch (m_kind) {
    case kXyStep:
    case kRotationStep:
        // The index cycles 0, 1, 2 and back to 0; with base 0.5 the step goes 0.5, 0.05, 0.005,
        // then 0.5 again.
        m_stepIndex = (m_stepIndex + 1) % 3;
        Repaint(scroll);
        return true;
    case kApply:
        Apply();
        return true;
    case kXMinus:
    case kXPlus:
    case kYMinus:
    case kYPlus:
    case kRotMinus:
    case kRotPlus:
        // Without a selector the step is 0.0, which Nudge ignores.
        Nudge(m_selector ? m_selector->GetStep() : 0.0);
        return true;
    default:
        return true;
    }
}

void CViewButtonComponent::Nudge(double step)
{
    // A zero or negative step, or a missing fit, leaves the fit unmoved and the page unrepainted.
    if (step <= 0.0 || !m_fit)
        return;
    switch (m_kind) {
    case kXMinus:
    case kXPlus: {
        const double v[2] = {m_kind == kXMinus ? -step : step, 0.0};
        m_fit->Translate(v);
        break;
    }
    case kYMinus:
    case kYPlus: {
        const double v[2] = {0.0, m_kind == kYMinus ? -step : step};
        m_fit->Translate(v);
        break;
    }
    default:
        // Only the two rotation kinds reach this branch, because the click handler calls Nudge for
        // nudge kinds alone.
        m_fit->Rotate((m_kind == kRotMinus ? -step : step) * kDegreesToRadians);
        break;
    }
    // Every plot of the page draws the moved fit.
    if (m_ownerView)
        m_ownerView->InvalidatePage();
}

void CViewButtonComponent::Apply()
{
    if (!m_footer)
        return;
    // The deviations are computed with a default-constructed BestFitRecord.
    const BestFitRecord settings;
    if (const CSection* section = m_footer->GetSection()) {
        // The page's fit holds this section's points only: they start at point 0.
        if (m_zoneMode)
            section->CalcZoneDeviations(m_fit, settings, true, false, 0);
        else
            section->CalcSideDeviations(m_fit, settings, 0);
    }
    // The footer's fit texts are refreshed even when the footer has no section to recompute.
    m_footer->FormatFitResults(m_fit);
    if (m_ownerView)
        m_ownerView->InvalidatePage();
}
