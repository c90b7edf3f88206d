#pragma once
// A hosted view for frame tests: records what the frame asks of it.
#include <QWidget>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "report/ViewFrame.h"

// A hosted view that records what the frame asks of it.
class CViewDouble : public QWidget, public IHostedView {
public:
    CViewDouble(Kind kind, const void* key, std::string title) : m_kind(kind), m_key(key), m_title(std::move(title)) {}

    QWidget* GetWidget() override { return this; }
    Kind GetKind() const override { return m_kind; }
    const void* GetDocumentKey() const override { return m_key; }
    std::string GetDocumentTitle() const override { return m_title; }
    std::optional<std::string> GetPartName() const override { return part; }
    std::optional<std::string> GetTitleName() const override { return name; }
    IHostedView* CreateNextView() override
    {
        if (pagesLeft <= 0)
            return nullptr;
        auto* next = new CViewDouble(m_kind, m_key, m_title);
        next->pagesLeft = pagesLeft - 1;
        next->log = log;
        return next;
    }
    bool HandlesCommand(int id) const override { return handled.count(id) != 0; }
    bool IsCommandEnabled(int id) const override { return enabled.count(id) != 0; }
    bool IsCommandChecked(int id) const override { return checked.count(id) != 0; }
    void RunCommand(int id) override
    {
        if (log)
            log->push_back({this, id});
    }
    bool RequestPdfChain() override
    {
        ++pdfRequests;
        return true;
    }

    std::optional<std::string> part;
    std::optional<std::string> name;
    int pagesLeft = 0;
    std::set<int> handled, enabled, checked;
    int pdfRequests = 0;
    // Keeps the document alive while the view is open, as a real view does.
    std::shared_ptr<void> document;
    std::vector<std::pair<CViewDouble*, int>>* log = nullptr;

private:
    Kind m_kind;
    const void* m_key;
    std::string m_title;
};
