#pragma once
// The document window of an analysis document until the report page view takes its
// place: it shows the components of the report's first page (up to the first page
// break) on a white page of the screen's size and owns the document.
#include <QWidget>
#include <memory>

class CSorviDoc;

class CReportChild : public QWidget {
public:
    explicit CReportChild(std::unique_ptr<CSorviDoc> doc, QWidget* parent = nullptr);
    ~CReportChild() override;
    CSorviDoc& GetDocument() { return *m_doc; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CSorviDoc> m_doc;
};
