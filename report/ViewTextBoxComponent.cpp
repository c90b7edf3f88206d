/*
 * Draws stacked lines of text in one alignment inside the component's box. The font is sized so
 * that the lines plus one fit the box height and the longest line fits its width. AddLine appends
 * the lines before drawing, and the previous font is restored afterwards.
 */
#include "report/ViewTextBoxComponent.h"

#include <algorithm>

#include "geometry/TextRoutines.h"
#include "report/DrawText.h"

CViewTextBoxComponent::CViewTextBoxComponent(int alignment)
    : CViewComponent(0), m_alignment(alignment == 0 ? TA_LEFT : alignment == 1 ? TA_CENTER : TA_RIGHT)
{
}

void CViewTextBoxComponent::AddLine(const std::string& text)
{
    m_lines.push_back(text);
    ++m_lineCount;
}

void CViewTextBoxComponent::Draw(int index, int, CDrawContext& dc, const DrawRect& page)
{
    const int n = m_lineCount;
    if (n < 1)
        return;
    const DrawRect box = GetRect(index, page);

    // Each line's share of the height leaves room for one extra line.
    int h = (box.bottom - box.top) / (n + 1);
    int longest = 0;
    for (const std::string& line : m_lines)
        longest = std::max(longest, DrawTextLength(line));
    if (longest < 1)
        return;
    const int widthLimited = ((box.right - box.left) * 57 / longest) / 40;
    // The smaller of the height share and the width-based limit sets the font height.
    if (widthLimited < h)
        h = widthLimited;

    // The width starts at 2/3 of the height, and GetFontSize then adjusts both for the device's
    // resolution.
    int w = h * 2 / 3;
    GetFontSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY), h, w);
    DrawSize m;
    const CDrawFont previous = SelectFittingFont(dc, h, w, m);

    // Left and right text is inset half a character from the edge; centred text sits at the
    // middle.
    int x = box.right - m.cx / 2;
    if (m_alignment == TA_LEFT)
        x = box.left + m.cx / 2;
    else if (m_alignment == TA_CENTER)
        x = (box.left + box.right) / 2;

    dc.SetTextColor(MakeDrawColor(0, 0, 0));
    dc.SetTextAlign(m_alignment | TA_TOP);
    int y = box.top + m.cy / 2;
    for (const std::string& line : m_lines) {
        dc.TextOut(x, y, line);
        y += m.cy;
    }
    dc.SelectFont(previous);
}
