#pragma once
// The windows a freshly loaded analysis document opens with: the report page view of
// its first page; the further pages come through the frame's new-window request
// (IViewFrame::PostNewWindow). Tests may replace the factory.
#include <functional>
#include <memory>
#include <string>

#include "report/ViewFrame.h"

class CSorviDoc;

using ReportViewFactory = std::function<std::unique_ptr<IHostedView>(std::shared_ptr<CSorviDoc> doc,
                                                                     const std::string& title, IViewFrame* frame)>;

// The first view of the document. Null: nothing to show.
std::unique_ptr<IHostedView> MakeReportView(std::shared_ptr<CSorviDoc> doc, const std::string& title,
                                            IViewFrame* frame);
// Replaces the factory (empty: the default); returns the previous one.
ReportViewFactory SetReportViewFactory(ReportViewFactory factory);
