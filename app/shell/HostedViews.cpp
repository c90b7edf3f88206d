#include "app/shell/HostedViews.h"

#include "report/SorviDoc.h"
#include "report/SorviView.h"

namespace {
ReportViewFactory g_factory;
}

std::unique_ptr<IHostedView> MakeReportView(std::shared_ptr<CSorviDoc> doc, const std::string& title,
                                            IViewFrame* frame)
{
    if (g_factory)
        return g_factory(std::move(doc), title, frame);
    // The page view takes its caption from the document's analysis, not from the title.
    return OpenReportView(std::move(doc), frame);
}

ReportViewFactory SetReportViewFactory(ReportViewFactory factory)
{
    std::swap(g_factory, factory);
    return factory;
}
