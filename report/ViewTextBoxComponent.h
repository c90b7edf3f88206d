#pragma once
// CViewTextBoxComponent: a box of free text lines (the template's TEXT statement), left,
// centre or right aligned. The box has its size from its fractions; the font follows from
// the box height, the number of lines and the longest line, capped by the MaxHeight
// setting. Lines are neither wrapped nor clipped by the box: the page clips each component.
#include <string>
#include <vector>

#include "report/ViewComponent.h"

class CViewTextBoxComponent : public CViewComponent {
public:
    // alignment 0 left, 1 centre, anything else right.
    explicit CViewTextBoxComponent(int alignment);
    ~CViewTextBoxComponent() override = default;

    void AddLine(const std::string& text);
    const std::vector<std::string>& GetLines() const { return m_lines; }
    int GetLineCount() const { return m_lineCount; }
    // TA_LEFT, TA_CENTER or TA_RIGHT.
    int GetAlignment() const { return m_alignment; }

    bool IsAutoOutputReady() override { return false; }
    double GetHeight(int, double, CDrawContext&, const DrawRect&) override { return 0.0; }
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;

private:
    std::vector<std::string> m_lines;
    int m_lineCount = 0;
    int m_alignment;
};
