#pragma once
// A one-row analysis over a measured NACA section for the form-plot and alignment page
// tests: the measured set is the nominal profile moved a little, so a least-squares fit
// succeeds; the model is in millimetres unless asked for inches.
#include <memory>
#include <string>
#include <vector>

#include "airfoil/Sorvi.h"
#include "analysis/AnalysisFile.h"
#include "datafiles/FlavorFile.h"
#include "report/FormPlotPages.h"
#include "report/SorviDoc.h"
#include "report/ViewButtonComponent.h"
#include "tests/airfoil/MeasuredFixtures.h"
#include "tests/report/ComponentFixtures.h"

namespace extrapage {

inline std::string NacaMathUnits(const char* name, double staggerDeg, bool inch)
{
    sample::NomSection s;
    s.name = name;
    s.z = 5;
    s.shape.chord = 50;
    s.shape.camber = 0.04;
    s.shape.camberPos = 0.4;
    s.shape.thickness = 0.12;
    s.shape.staggerDeg = staggerDeg;
    s.shape.teHalf = 0.01;
    s.shape.pointsPerSide = 90;
    s.values = 8;
    const sample::Profile p = sample::MakeProfile(s.shape);
    s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    return ConvertNominalText(sample::NominalText({s}, inch), name);
}

// The document of one analysis row measuring the section of the math file.
inline std::shared_ptr<CSorviDoc> MakePageDoc(const std::string& math)
{
    auto a = std::make_unique<CAnalysisFile>(std::string("/nonexistent/PART.ANA"), 0);
    a->m_flavor = std::make_unique<CFlavorFile>(std::string(), std::string());
    a->m_model = std::make_unique<CSorvi>(math);
    a->m_sectionCount = 1;
    a->m_rowModelIndex = {0};
    a->m_rowTitles = {a->m_model->GetSection(0)->GetName()};
    a->m_partName = "PART";
    CSection& s = *a->m_model->GetSection(0);
    MakeMeasuredSet(s, Motion(0.2, 0.05, -0.03), 0.0);
    MeasuredPoints m = SampleMeasured(s, 200);
    s.EvaluateMeasuredPoints(m.x.data(), m.y.data(), 200);
    auto doc = std::make_shared<CSorviDoc>();
    doc->SetAnalysis(std::move(a));
    return doc;
}

inline CSection& RowSection(CSorviDoc& doc) { return *doc.GetAnalysis()->m_model->GetSection(0); }

// The dialog's values for row 0 with a least-squares fit of all zones.
inline FormPlotPageValues Values(std::array<int, 4> zones = {1, 1, 1, 1}, int separate = 0)
{
    FormPlotPageValues v;
    v.row = 0;
    v.fit.m_algorithm = 1;
    v.fit.m_rotationMode = 0;
    v.fit.m_translationMode = 0;
    v.zones = zones;
    v.separatePlots = separate;
    v.sideMagnification = 20;
    return v;
}

// The footer settings, all on or all off, for the life of the object.
inline std::vector<fixture::ScopedSettings::Entry> FooterSwitches(int value)
{
    std::vector<fixture::ScopedSettings::Entry> out;
    for (const char* key : {"FooterSectionTitle", "FooterFitParamters", "FooterUnits", "FooterScale",
                            "FooterAlignment", "FooterWeights", "FooterMinDev", "FooterMaxDev", "FooterFormError",
                            "FooterMeanDev", "FooterStdDev"})
        out.push_back({key, value, 1});
    return out;
}

template <class T>
std::vector<T*> All(const CSorviDoc& doc)
{
    std::vector<T*> out;
    for (const auto& c : doc.m_components)
        if (auto* p = dynamic_cast<T*>(c.get()))
            out.push_back(p);
    return out;
}

inline CViewButtonComponent* Button(const CSorviDoc& doc, const std::string& label)
{
    for (CViewButtonComponent* b : All<CViewButtonComponent>(doc))
        if (b->GetLabel() == label)
            return b;
    return nullptr;
}

}  // namespace extrapage
