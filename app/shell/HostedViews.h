#pragma once
// The windows a freshly loaded analysis document opens with: by default the stand-in
// page window (CReportChild); the report page view replaces it by setting the factory
// here (SetReportViewFactory at start-up, or the default in HostedViews.cpp).
#include <functional>
#include <memory>
#include <string>

#include "report/ViewFrame.h"

class CSorviDoc;

using ReportViewFactory =
    std::function<std::unique_ptr<IHostedView>(std::shared_ptr<CSorviDoc> doc, const std::string& title)>;

// The first view of the document; its further pages come through the frame's
// new-window request (IViewFrame::PostNewWindow). Null: nothing to show.
std::unique_ptr<IHostedView> MakeReportView(std::shared_ptr<CSorviDoc> doc, const std::string& title);
// Replaces the factory (empty: the default); returns the previous one.
ReportViewFactory SetReportViewFactory(ReportViewFactory factory);
