/*
 * Paints an analysis document's first report page and answers its part and title names from the
 * shared document. FirstPageCount limits both the painting and the title search to the components
 * before the first page break.
 */
#include "app/shell/ReportChild.h"

#include <QPaintEvent>
#include <QPainter>
#include <span>

#include "analysis/AnalysisFile.h"
#include "report/PageRender.h"
#include "report/QtDrawContext.h"
#include "report/SorviDoc.h"

CReportChild::CReportChild(std::shared_ptr<CSorviDoc> doc, std::string title, QWidget* parent)
    : QWidget(parent), m_doc(std::move(doc)), m_title(std::move(title))
{
    // The white fill in paintEvent covers every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(800, 600);
}

CReportChild::~CReportChild() = default;

// For example, components A, B, break, C give 2; with no break every component counts, and an
// empty list gives 0.
size_t CReportChild::FirstPageCount() const
{
    const auto& all = m_doc->m_components;
    size_t count = 0;
    while (count < all.size() && !all[count]->IsPageBreak())
        ++count;
    return count;
}

std::optional<std::string> CReportChild::GetPartName() const
{
    if (const CAnalysisFile* analysis = m_doc->GetAnalysis())
        return analysis->m_partName;
    return std::nullopt;
}

std::optional<std::string> CReportChild::GetTitleName() const
{
    const auto& all = m_doc->m_components;
    // A named component after the first break never becomes the title.
    for (size_t i = 0, n = FirstPageCount(); i < n; ++i) {
        if (all[i]->HasName()) {
            std::string name;
            all[i]->GetName(name);
            return name;
        }
    }
    return std::nullopt;
}

void CReportChild::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const auto& all = m_doc->m_components;
    const size_t count = FirstPageCount();
    if (count == 0)
        return;
    CQtDrawContext dc(painter, DeviceKind::Screen);
    const DrawRect page{0, 0, width(), height()};
    RenderPage(dc, std::span(all.data(), count), 0, page, 1, {0, 0});
}
