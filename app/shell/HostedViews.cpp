/*
 * Builds a document's first view with the factory set here, or with a CReportChild while none is
 * set.
 */
#include "app/shell/HostedViews.h"

#include "app/shell/ReportChild.h"
#include "report/SorviDoc.h"

namespace {
ReportViewFactory g_factory;
}

std::unique_ptr<IHostedView> MakeReportView(std::shared_ptr<CSorviDoc> doc, const std::string& title)
{
    if (g_factory)
        return g_factory(std::move(doc), title);
    return std::make_unique<CReportChild>(std::move(doc), title);
}

ReportViewFactory SetReportViewFactory(ReportViewFactory factory)
{
    // After the swap, factory holds the previous one, which is returned.
    std::swap(g_factory, factory);
    return factory;
}
