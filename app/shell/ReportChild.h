#pragma once
// The document window of an analysis document until the report page view takes its
// place: it shows the components of the report's first page (up to the first page
// break) on a white page of the screen's size. It shares the document and is the
// hosted view of its child window (no commands, no further pages).
#include <QWidget>
#include <memory>
#include <string>

#include "report/ViewFrame.h"

class CSorviDoc;

class CReportChild : public QWidget, public IHostedView {
public:
    CReportChild(std::shared_ptr<CSorviDoc> doc, std::string title, QWidget* parent = nullptr);
    ~CReportChild() override;
    CSorviDoc& GetDocument() { return *m_doc; }

    QWidget* GetWidget() override { return this; }
    Kind GetKind() const override { return Kind::Report; }
    const void* GetDocumentKey() const override { return m_doc.get(); }
    std::string GetDocumentTitle() const override { return m_title; }
    std::optional<std::string> GetPartName() const override;
    std::optional<std::string> GetTitleName() const override;
    IHostedView* CreateNextView() override { return nullptr; }
    bool HandlesCommand(int) const override { return false; }
    bool IsCommandEnabled(int) const override { return false; }
    void RunCommand(int) override {}
    void RequestPdfChain() override {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    size_t FirstPageCount() const;

    std::shared_ptr<CSorviDoc> m_doc;
    std::string m_title;
};
