// The report page view's commands: one table of ids with their enabling and check
// rules, and what each command does.
#include <algorithm>
#include <iterator>

#include "analysis/AnalysisFile.h"
#include "report/FormPlotPages.h"
#include "report/SorviDoc.h"
#include "report/SorviView.h"
#include "report/ViewCommands.h"
#include "report/ViewDialogs.h"
#include "report/ViewFormPlotComponent.h"

namespace {

using namespace ViewCommand;

// Calculation codes of the edge radii whose method word the edge marks use.
constexpr int kCalcLeRad = 36;
constexpr int kCalcTeRad = 37;

// Selects the test IsCommandEnabled runs for a row. An id that is not in the table is reported as
// neither handled nor enabled.
enum class Enable {
    Always,            // also the commands without an update rule
    FormPlot,          // the page has a form plot
    Compensation,      // a component has compensation data
    OutputsNotWritten, // an analysis whose result files are not yet written
    ActiveView,        // only while the view is the active one
};
// Selects which of the view's two radio states IsCommandChecked compares with the row's mode. Rows
// with None are never checked.
enum class Check { None, LabelMode, PlotMode };

struct CommandRow {
    int id;
    Enable enable;
    Check check;
    // Only rows with a LabelMode or PlotMode check use this value. RunCommand copies it into
    // m_labelMode or m_plotMode and passes it to every component.
    int mode;  // the mode a radio command sets
};

// Searched front to back by FindCommand. A command needs both a row here and a case in
// RunCommand's switch: without the row it is ignored, and without the case it matches default and
// does nothing.
constexpr CommandRow kCommands[] = {
    {kClearMarks, Enable::FormPlot, Check::None, 0},
    {kMarkEndPoints, Enable::FormPlot, Check::None, 0},
    {kMarkCircles, Enable::FormPlot, Check::None, 0},
    {kResetZoom, Enable::FormPlot, Check::None, 0},
    {kMarkCompensation, Enable::Compensation, Check::None, 0},
    {kLabelMode0, Enable::FormPlot, Check::LabelMode, 0},
    {kLabelMode1, Enable::FormPlot, Check::LabelMode, 1},
    {kLabelMode2, Enable::FormPlot, Check::LabelMode, 2},
    {kPlotParameters, Enable::FormPlot, Check::None, 0},
    {kWriteResultFiles, Enable::OutputsNotWritten, Check::None, 0},
    {kFormPlotPage, Enable::Always, Check::None, 0},
    {kPlotMode1, Enable::FormPlot, Check::PlotMode, 1},
    {kPlotMode2, Enable::FormPlot, Check::PlotMode, 2},
    {kPlotMode0, Enable::FormPlot, Check::PlotMode, 0},
    {kFileProperties, Enable::Always, Check::None, 0},
    {kNextPage, Enable::Always, Check::None, 0},
    {kPreviousPage, Enable::Always, Check::None, 0},
    {kZoomIn, Enable::Always, Check::None, 0},
    {kZoomOut, Enable::Always, Check::None, 0},
    {kMarkLeadingEdge, Enable::FormPlot, Check::None, 0},
    {kMarkTrailingEdge, Enable::FormPlot, Check::None, 0},
    {kThicknessIndex, Enable::FormPlot, Check::None, 0},
    {kPdfOfPage, Enable::Always, Check::None, 0},
    {kAlignmentPage, Enable::ActiveView, Check::None, 0},
    {kFilePrint, Enable::Always, Check::None, 0},
    {kFilePrintDirect, Enable::Always, Check::None, 0},
    {kFilePrintPreview, Enable::Always, Check::None, 0},
};

// Returns null for an unlisted id, which HandlesCommand, IsCommandEnabled, IsCommandChecked and
// RunCommand all treat as "not this view's command".
const CommandRow* FindCommand(int id)
{
    const auto* row = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const CommandRow& r) { return r.id == id; });
    return row == std::end(kCommands) ? nullptr : row;
}

// Returns 0 when there is no document, no analysis or no flavor. Otherwise code is used directly
// as an index into the flavor's characteristics, so callers pass only the edge-radius codes above.
int MethodWord(const CSorviDoc* doc, int code)
{
    const CAnalysisFile* analysis = doc ? doc->GetAnalysis() : nullptr;
    if (!analysis || !analysis->m_flavor)
        return 0;
    return analysis->m_flavor->m_characteristics[static_cast<size_t>(code)].method;
}

}  // namespace

bool CSorviView::HandlesCommand(int id) const
{
    return FindCommand(id) != nullptr;
}

// For example, the label-mode rows are Enable::FormPlot, so they are greyed out on a page whose
// HasFormPlot() is false. The mark-compensation row stays greyed until some non-null component
// reports compensation data.
bool CSorviView::IsCommandEnabled(int id) const
{
    const CommandRow* row = FindCommand(id);
    if (!row)
        return false;
    switch (row->enable) {
    case Enable::Always:
        return true;
    case Enable::FormPlot:
        return HasFormPlot();
    case Enable::Compensation:
        // Null entries in the page list are skipped, not treated as components.
        return std::any_of(m_page.begin(), m_page.end(), [](const auto& c) { return c && c->HasCompensationData(); });
    case Enable::OutputsNotWritten: {
        const CAnalysisFile* analysis = m_doc->GetAnalysis();
        return analysis && !analysis->m_outputsWritten;
    }
    case Enable::ActiveView:
        return m_active;
    }
    return false;
}

// For example, kLabelMode1 shows as checked exactly while m_labelMode is 1, whichever command set
// it.
bool CSorviView::IsCommandChecked(int id) const
{
    const CommandRow* row = FindCommand(id);
    if (!row)
        return false;
    switch (row->check) {
    case Check::LabelMode:
        return m_labelMode == row->mode;
    case Check::PlotMode:
        return m_plotMode == row->mode;
    case Check::None:
        break;
    }
    return false;
}

// The cases that break (marks, zoom reset, label modes) change what the components draw, so they
// fall through to the InvalidatePage at the end. The cases that return either repaint inside their
// own work or change nothing visible.
void CSorviView::RunCommand(int id)
{
    const CommandRow* row = FindCommand(id);
    if (!row)
        return;
    switch (id) {
    case kClearMarks:
        ForEachComponent([](CViewComponent& c) { c.ClearMarks(); });
        break;
    case kMarkEndPoints:
        ForEachComponent([](CViewComponent& c) { c.MarkEndPoints(); });
        break;
    case kMarkCircles:
        ForEachComponent([](CViewComponent& c) { c.MarkCircles(); });
        break;
    case kResetZoom:
        ForEachComponent([](CViewComponent& c) { c.ResetZoom(); });
        break;
    case kMarkCompensation:
        ForEachComponent([](CViewComponent& c) { c.MarkCompensation(); });
        break;
    case kMarkLeadingEdge: {
        const int method = MethodWord(m_doc.get(), kCalcLeRad);
        ForEachComponent([method](CViewComponent& c) { c.MarkLeadingEdge(method); });
        break;
    }
    case kMarkTrailingEdge: {
        const int method = MethodWord(m_doc.get(), kCalcTeRad);
        ForEachComponent([method](CViewComponent& c) { c.MarkTrailingEdge(method); });
        break;
    }
    case kLabelMode0:
    case kLabelMode1:
    case kLabelMode2:
        m_labelMode = row->mode;
        ForEachComponent([mode = row->mode](CViewComponent& c) { c.SetLabelMode(mode); });
        break;
    case kPlotMode0:
    case kPlotMode1:
    case kPlotMode2:
        // The plot mode only decides what the next double click marks: nothing to repaint.
        m_plotMode = row->mode;
        ForEachComponent([mode = row->mode](CViewComponent& c) { c.SetPlotMode(mode); });
        return;
    case kPlotParameters:
        EditPlotParameters();
        return;
    case kThicknessIndex:
        ChooseThicknessIndex();
        return;
    case kFileProperties:
        ShowFileProperties();
        return;
    case kWriteResultFiles:
        WriteResultFiles();
        return;
    case kZoomIn:
    case kZoomOut:
        Zoom(id == kZoomIn);
        return;
    case kNextPage:
        // Without a frame there are no other windows, so paging does nothing.
        if (m_frame)
            m_frame->PostNextWindow();
        return;
    case kPreviousPage:
        if (m_frame)
            m_frame->PostPreviousWindow();
        return;
    case kPdfOfPage:
        OnPrintToPdf();
        return;
    case kFilePrint:
        OnFilePrint();
        return;
    case kFilePrintDirect:
        OnFilePrintDirect();
        return;
    case kFilePrintPreview:
        OnFilePrintPreview();
        return;
    case kFormPlotPage:
        OnFormPlotPage();
        return;
    case kAlignmentPage:
        OnAlignmentPage();
        return;
    default:
        return;
    }
    InvalidatePage();
}

void CSorviView::OnFormPlotPage()
{
    // False selects the form-plot page here; OnAlignmentPage passes true. A window is posted only
    // when the call answers NewWindow and a frame exists to open it.
    if (RunExtraPageCommand(*m_doc, false, this) == PageRequest::NewWindow && m_frame)
        m_frame->PostNewWindow(*this);
}

void CSorviView::OnAlignmentPage()
{
    if (RunExtraPageCommand(*m_doc, true, this) == PageRequest::NewWindow && m_frame)
        m_frame->PostNewWindow(*this);
}

void CSorviView::Zoom(bool in)
{
    // Zooming in multiplies by 1.4 and zooming out by 0.7, both with integer truncation, within
    // 25..1000. For example, zooming out goes 100 → 70 → 49 → 34, and then 23 is raised to 25. At
    // 25 a further zoom-out gives 17, raised back to 25, so the early return leaves everything
    // untouched; at 1000 a zoom-in behaves the same way.
    const int zoom = in ? std::min(m_zoom * 14 / 10, 1000) : std::max(m_zoom * 7 / 10, 25);
    if (zoom == m_zoom)
        return;
    // Only this view's zoom changes here. Other views redo their page geometry with the zoom they
    // already have.
    m_zoom = zoom;
    // Every view of the document takes its scroll size again from its own zoom.
    for (CSorviView* view : DocumentViews())
        view->OnUpdate();
    InvalidatePage();
}

// Opens one dialog for each component that reports plot parameters. Cancelling a dialog leaves
// that component as it was and moves on to the next one. Each accepted edit is written back and
// repainted before the next dialog opens.
void CSorviView::EditPlotParameters()
{
    for (const std::unique_ptr<CViewComponent>& c : m_page) {
        PlotParameterValues v;
        if (!c || !c->GetPlotParameters(v.sideMagnification, v.endMagnification, v.lowerTolerance, v.upperTolerance,
                                         v.printScale, v.zones))
            continue;
        if (!GetViewDialogs().EditPlotParameters(v, this))
            continue;
        c->SetPlotParameters(v.sideMagnification, v.endMagnification, v.lowerTolerance, v.upperTolerance, v.printScale,
                             v.zones);
        InvalidatePage();
    }
}

void CSorviView::ChooseThicknessIndex()
{
    // The dialog starts from index 0 rather than from the plots' current index.
    int index = 0;
    if (!GetViewDialogs().ChooseThicknessIndex(index, this))
        return;
    // Only components that say they are form plots and really are CViewFormPlotComponent receive
    // the index. The page is repainted even if none of them did.
    for (const std::unique_ptr<CViewComponent>& c : m_page)
        if (c && c->IsFormPlot())
            if (auto* plot = dynamic_cast<CViewFormPlotComponent*>(c.get()))
                plot->SetThicknessIndex(index);
    InvalidatePage();
}

void CSorviView::ShowFileProperties()
{
    // Without an analysis this command shows nothing.
    if (const CAnalysisFile* analysis = m_doc->GetAnalysis())
        GetViewDialogs().ShowFileProperties(*analysis, this);
}

void CSorviView::WriteResultFiles()
{
    CAnalysisFile* analysis = m_doc->GetAnalysis();
    // This repeats the OutputsNotWritten enable test, so once the outputs are written a second run
    // of the command does nothing.
    if (analysis && !analysis->m_outputsWritten)
        analysis->WriteOutputs();
}
