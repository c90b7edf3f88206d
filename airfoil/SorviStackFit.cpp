// The stack fit: one rigid motion for all measured sections of the part. Every
// measured point of every section is one point of a single fit, in model order,
// so point k of the fit belongs to the section whose points run over k.
#include <algorithm>
#include <memory>

#include "airfoil/Sorvi.h"
#include "geometry/BestFit.h"

bool CSorvi::StackBestFit(int iterations, bool useNormals, int sectionA, int sectionB)
{
    if (m_stackFit)
        return true;
    int total = 0;
    for (const auto& section : m_sections)
        total += section->GetMeasuredPointCount();
    if (total < 3)
        return false;

    auto fit = std::make_unique<CBestFit>(total);
    const bool pair = sectionA >= 0 && sectionB >= 0;
    auto weighs = [&](int s) { return !pair || s == sectionA || s == sectionB; };
    const int count = static_cast<int>(m_sections.size());
    for (int s = 0, k = 0; s < count; ++s) {
        const CSection& section = *m_sections[static_cast<size_t>(s)];
        const double weight = weighs(s) ? 1.0 : 0.0;
        for (int j = 0; j < section.GetMeasuredPointCount(); ++j, ++k) {
            double point[3], normal[3], nominal[2], param = 0.0;
            section.GetMeasuredPoint(j, point, normal);
            section.GetMeasuredMatch(j, nominal, &param);
            fit->SetNominalPoint(k, nominal[0], nominal[1]);
            fit->SetMeasuredPoint(k, point[0], point[1]);
            fit->SetWeight(k, weight);
            fit->SetNominalParam(k, param);
            fit->m_region[static_cast<size_t>(k)] = section.GetMeasuredRegion(j);
            if (useNormals)
                fit->SetNormal(k, normal[0], normal[1]);
        }
    }

    BestFitRecord record;
    record.m_algorithm = 1;
    record.m_rotationMode = 0;
    record.m_translationMode = 0;
    // An engine that never fitted would pass for a stack fit: at least one round.
    record.m_iterations = std::clamp(iterations, 1, 30);
    for (int round = 0; round < record.m_iterations; ++round) {
        if (!fit->Fit(record))
            return false;
        for (int s = 0, first = 0; s < count; ++s) {
            const CSection& section = *m_sections[static_cast<size_t>(s)];
            const int points = section.GetMeasuredPointCount();
            section.CalcSideDeviations(fit.get(), record, first);
            // The evaluation gives every point its zone weight again; the pair holds in
            // every round.
            if (!weighs(s))
                for (int j = 0; j < points; ++j)
                    fit->SetWeight(first + j, 0.0);
            first += points;
        }
    }
    m_stackFit = std::move(fit);
    return true;
}
