/*
 * Turns the component list of a CSorviDoc into comparable (kind, top, left, bottom, right)
 * records, so tables can state what the document places on its pages. Each component is named by a
 * fixed chain of checks, with page breaks named first. Its print fractions are rounded to three
 * decimals. While describing, it also expects the screen and print fractions to be identical. A
 * template finds the first component of a given class.
 */
#pragma once
// A composed page list described as (class, top, left, bottom, right), for tables of
// what the analysis document puts on its pages.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "report/SorviDoc.h"
#include "report/ViewCmmComponent.h"
#include "report/ViewDrillComponent.h"
#include "report/ViewFooterComponent.h"
#include "report/ViewFormPlotComponent.h"
#include "report/ViewHeaderComponent.h"
#include "report/ViewMatrixComponent.h"
#include "report/ViewPlatformComponent.h"
#include "report/ViewPointExceptionComponent.h"
#include "report/ViewTextBoxComponent.h"
#include "report/ViewZoneFormComponent.h"

namespace doclist {

struct Placed {
    std::string kind;
    double top, left, bottom, right;
    // The defaulted equality compares the doubles exactly, which is why Describe rounds them
    // before storing.
    bool operator==(const Placed&) const = default;
};

// Lets gtest print a Placed in a failure message.
inline std::ostream& operator<<(std::ostream& os, const Placed& p)
{
    return os << p.kind << " " << p.top << " " << p.left << " " << p.bottom << " " << p.right;
}

inline std::string KindOf(CViewComponent* c)
{
    // A page break is named first, whatever its class. After that, the first cast that succeeds
    // decides the name, so the order of checks matters for any class derived from a listed one.
    if (c->IsPageBreak())
        return "Break";
    if (dynamic_cast<CViewHeaderComponent*>(c))
        return "Header";
    if (dynamic_cast<CViewFooterComponent*>(c))
        return "Footer";
    if (dynamic_cast<CViewZoneFormComponent*>(c))
        return "ZoneForm";
    if (dynamic_cast<CViewFormPlotComponent*>(c))
        return "Plot";
    if (dynamic_cast<CViewMatrixComponent*>(c))
        return "Matrix";
    if (dynamic_cast<CViewDrillComponent*>(c))
        return "Drill";
    if (dynamic_cast<CViewPlatformComponent*>(c))
        return "Platform";
    if (dynamic_cast<CViewCmmComponent*>(c))
        return "Cmm";
    if (dynamic_cast<CViewPointExceptionComponent*>(c))
        return "PointExceptions";
    if (dynamic_cast<CViewTextBoxComponent*>(c))
        return "Text";
    return "?";
}

// The list as placed for print; every component is placed alike on the screen.
inline std::vector<Placed> Describe(const CSorviDoc& doc)
{
    std::vector<Placed> out;
    for (const auto& c : doc.m_components) {
        // EXPECT rather than ASSERT: a mismatch between screen and print is reported, but every
        // component is still described.
        EXPECT_EQ(c->GetTop(0), c->GetTop(1));
        EXPECT_EQ(c->GetLeft(0), c->GetLeft(1));
        EXPECT_EQ(c->GetBottom(0), c->GetBottom(1));
        EXPECT_EQ(c->GetRight(0), c->GetRight(1));
        // Rounds to three decimals, so 0.12345 becomes 0.123 and the tables can list short
        // literals.
        auto round = [](double v) { return std::round(v * 1000.0) / 1000.0; };
        out.push_back({KindOf(c.get()), round(c->GetTop(1)), round(c->GetLeft(1)), round(c->GetBottom(1)),
                       round(c->GetRight(1))});
    }
    return out;
}

// The first component of the class, or null.
template <class T>
T* First(const CSorviDoc& doc)
{
    // Searches in list order; a subclass of T also matches.
    for (const auto& c : doc.m_components)
        if (auto* p = dynamic_cast<T*>(c.get()))
            return p;
    return nullptr;
}

}  // namespace doclist
