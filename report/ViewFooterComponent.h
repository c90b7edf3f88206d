#pragma once
// CViewFooterComponent: the summary box under a section's form plots. It shows the
// section title, the best-fit method, the units, the print scale and magnification, the
// alignment (rotation and the two shifts) and a table of one line per zone (weight,
// minimum, maximum, form error, mean and standard deviation of the deviations).
//
// All texts are made when the component is built; drawing only places them. Each part is
// switched by a setting read at construction. A zone without a fit, or an alignment
// without one, is left blank.
#include <array>
#include <string>

#include "report/ViewComponent.h"

class CBestFit;
class CSection;
struct BestFitRecord;

class CViewFormPlotComponent;

class CViewFooterComponent : public CViewComponent {
public:
    // The parts the footer switches, in the order of their settings.
    enum Show {
        kSectionTitle,
        kFitParameters,
        kUnits,
        kScale,
        kAlignment,
        kWeights,
        kMinDev,
        kMaxDev,
        kFormError,
        kMeanDev,
        kStdDev,
        kShowCount
    };

    // fits: one fit per zone (side A, side B, LE, TE); the first also gives the alignment.
    // Any of them, and the section, may be null. zoneSwitches: which zones get a table line.
    CViewFooterComponent(const CSection* section, const std::array<const CBestFit*, 4>& fits,
                         const BestFitRecord& settings, double scale, double magnification,
                         const std::array<int, 4>& zoneSwitches);
    ~CViewFooterComponent() override = default;

    // The angle, shift and statistics texts of all four zones anew from one fit, taken as
    // it stands (an interactive move). A null fit blanks them.
    void FormatFitResults(const CBestFit* fit);

    // The plot whose scale the footer shows on paper (it shows the given scale without
    // one). The plot is a component of the same page: it lives as long as the footer.
    void SetScaleSource(CViewFormPlotComponent* plot) { m_scalePlot = plot; }

    bool IsAutoOutputReady() override { return false; }
    double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page) override;
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;

    const std::string& GetMethodText() const { return m_methodText; }
    const std::string& GetUnitsText() const { return m_unitsText; }
    const std::string& GetScaleText() const { return m_scaleText; }
    const std::string& GetMagnificationText() const { return m_magnificationText; }
    const std::string& GetAngleText() const { return m_angleText; }
    const std::string& GetShiftXText() const { return m_shiftXText; }
    const std::string& GetShiftYText() const { return m_shiftYText; }
    bool IsShown(Show part) const { return m_show[part] != 0; }
    bool IsZoneShown(int zone) const { return m_zoneOn[static_cast<size_t>(zone)] != 0; }
    // The section the footer describes (not owned; may be null).
    const CSection* GetSection() const { return m_section; }

private:
    struct ZoneStats {
        bool valid = false;
        double minimum = 0.0, maximum = 0.0, formError = 0.0, mean = 0.0, stdDev = 0.0;
    };

    void BuildMethodText(const BestFitRecord& settings);
    void SetAlignment(double shiftX, double shiftY, double angle);
    static ZoneStats StatsOf(const CBestFit* fit, int zone);
    bool AnyColumn() const;
    bool AnyTopLine() const;
    // The lines of the footer's height (its text starts half a line below the top).
    int LineCount() const;
    // The footer's character cell for the page (width / 100 characters); given the height
    // of its field, a font small enough for every line to show in it.
    CDrawFont SelectFont(CDrawContext& dc, const DrawRect& page, DrawSize& cell, int fieldHeight = 0) const;

    std::string m_sectionTitle;
    std::string m_methodText;
    std::string m_unitsText;
    std::string m_scaleText;
    CViewFormPlotComponent* m_scalePlot = nullptr;
    std::string m_magnificationText;
    std::string m_angleText;
    std::string m_shiftXText;
    std::string m_shiftYText;
    std::array<int, 4> m_weights{};
    std::array<ZoneStats, 4> m_stats{};
    std::array<int, kShowCount> m_show{};
    std::array<int, 4> m_zoneOn{};
    const CSection* m_section;
};
