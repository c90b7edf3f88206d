#pragma once
// CViewTerminatorComponent: the page break. The page builders close every page with one;
// a page view stops taking components at it and deletes it, so it is never drawn.
#include "report/ViewComponent.h"

class CViewTerminatorComponent : public CViewComponent {
public:
    CViewTerminatorComponent() : CViewComponent(0) {}
    ~CViewTerminatorComponent() override = default;
    bool IsAutoOutputReady() override { return false; }
    void Draw(int, int, CDrawContext&, const DrawRect&) override {}
    bool IsPageBreak() override { return true; }
};
