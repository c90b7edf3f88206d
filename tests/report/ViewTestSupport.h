#pragma once
// Pages, components and a paint helper for the page view tests.
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "analysis/AnalysisFile.h"
#include "platform/Messages.h"
#include "report/SorviDoc.h"
#include "report/SorviView.h"
#include "report/ViewDialogs.h"
#include "report/ViewTerminatorComponent.h"

// A probe that may stand for a form plot: it records the commands and mouse events it
// gets, hands out plot parameters, and takes mouse moves inside `area` (page pixels).
class CPlotProbe : public CProbeComponent {
public:
    explicit CPlotProbe(bool formPlot = true, bool ready = false) : CProbeComponent(0.0, ready), formPlot(formPlot) {}
    bool IsFormPlot() override { return formPlot; }
    bool HasCompensationData() override { return compensation; }
    bool HasName() override { return !name.empty(); }
    void GetName(std::string& text) override
    {
        if (!name.empty())
            text = name;
    }
    void ClearMarks() override { calls.push_back("ClearMarks"); }
    void ResetZoom() override { calls.push_back("ResetZoom"); }
    void MarkEndPoints() override { calls.push_back("MarkEndPoints"); }
    void MarkCircles() override { calls.push_back("MarkCircles"); }
    void MarkCompensation() override { calls.push_back("MarkCompensation"); }
    void MarkLeadingEdge(int method) override { calls.push_back("MarkLeadingEdge " + std::to_string(method)); }
    void MarkTrailingEdge(int method) override { calls.push_back("MarkTrailingEdge " + std::to_string(method)); }
    bool GetPlotParameters(double& side, double& end, double& lower, double& upper, double& scale,
                           PlotZoneSwitches& zones) override
    {
        if (!formPlot)
            return false;
        side = params.sideMagnification;
        end = params.endMagnification;
        lower = params.lowerTolerance;
        upper = params.upperTolerance;
        scale = params.printScale;
        zones = params.zones;
        return true;
    }
    void SetPlotParameters(double side, double end, double lower, double upper, double scale,
                           const PlotZoneSwitches& zones) override
    {
        params = {side, end, lower, upper, scale, zones};
        ++parametersSet;
    }
    bool OnMouseMove(unsigned, DrawPoint point, DrawPoint scroll, std::string& readout) override
    {
        if (!area.Contains(point.x + scroll.x, point.y + scroll.y))
            return false;
        readout = moveText;
        return true;
    }
    bool OnLButtonDown(unsigned, DrawPoint point, DrawPoint scroll) override
    {
        clicks.push_back({point.x + scroll.x, point.y + scroll.y});
        return area.Contains(point.x + scroll.x, point.y + scroll.y);
    }

    bool formPlot;
    bool compensation = false;
    std::string name;
    std::vector<std::string> calls;
    PlotParameterValues params;
    int parametersSet = 0;
    DrawRect area;
    std::string moveText = "X = 1.0000  Y = 2.0000";
    std::vector<DrawPoint> clicks;
};

// A page break that counts its deletion.
class CCountedBreak : public CViewTerminatorComponent {
public:
    explicit CCountedBreak(int& deleted) : m_deleted(deleted) {}
    ~CCountedBreak() override { ++m_deleted; }

private:
    int& m_deleted;
};

// Places a component over the page fractions, alike on the screen and on paper.
template <class T>
T* Place(CSorviDoc& doc, std::unique_ptr<T> c, double top = 0.0, double left = 0.0, double bottom = 1.0,
         double right = 1.0)
{
    T* raw = c.get();
    for (int index = 0; index < 2; ++index)
        raw->SetLayout(index, top, left, bottom, right);
    doc.m_components.push_back(std::move(c));
    return raw;
}

inline std::shared_ptr<CSorviDoc> MakeViewDoc(const std::string& analysisPath = {})
{
    auto doc = std::make_shared<CSorviDoc>();
    if (!analysisPath.empty())
        doc->SetAnalysis(std::make_unique<CAnalysisFile>(analysisPath, 0));
    return doc;
}

// One screen drawing of the view's page into an image of the page's size; false when
// the paint rule left the page undrawn.
inline bool PaintView(CSorviView& view)
{
    const DrawSize size = view.GetScrollSize();
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    return view.DrawScreen(painter);
}

struct RecordingMessages : IMessageSink {
    void ShowMessage(int id, const std::string&, MessageKind) override { ids.push_back(id); }
    void SetStatusText(const std::string&) override {}
    std::vector<int> ids;
};
