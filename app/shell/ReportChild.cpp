#include "app/shell/ReportChild.h"

#include <QPaintEvent>
#include <QPainter>
#include <span>

#include "report/PageRender.h"
#include "report/QtDrawContext.h"
#include "report/SorviDoc.h"

CReportChild::CReportChild(std::unique_ptr<CSorviDoc> doc, QWidget* parent) : QWidget(parent), m_doc(std::move(doc))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(800, 600);
}

CReportChild::~CReportChild() = default;

void CReportChild::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const auto& all = m_doc->m_components;
    size_t count = 0;
    while (count < all.size() && !all[count]->IsPageBreak())
        ++count;
    if (count == 0)
        return;
    CQtDrawContext dc(painter, DeviceKind::Screen);
    const DrawRect page{0, 0, width(), height()};
    RenderPage(dc, std::span(all.data(), count), 0, page, 1, {0, 0});
}
