#pragma once
// CSorviPropertySheet and CSorviPropertyPage: a tabbed modal dialog with OK and
// Cancel (no Apply, no Help).
//
// A page object is made (and reads its settings or the edited object's values into
// members) before the sheet runs. When the sheet first shows, every page makes its
// controls (CreateControls) so that the sheet can take the size of its largest page,
// once: that size, within the screen's available area, holds on every tab (a page
// larger than the screen scrolls). A page is initialised only when its tab is first
// shown: OnInitDialog (by default the members into the controls). Leaving a tab checks
// the page (OnKillActive, by default UpdateData(true)); a failure keeps the tab. OK
// checks the active page the same way, then calls OnApply (by default OnOK) of every
// page that was shown, in tab order; a page never shown is never initialised, never
// asked and writes nothing. A failure keeps the sheet open.
//
//   CSettingsSheet sheet(caption, frame);      // : CSorviPropertySheet
//   sheet.AddPage(std::make_unique<CPlotPage>());
//   if (sheet.DoModal() == QDialog::Accepted) ...
#include <QDialog>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/DataExchange.h"

class QTabWidget;
class CSorviPropertySheet;

class CSorviPropertyPage : public QWidget, public CDataExchangeHost {
public:
    explicit CSorviPropertyPage(std::string title);

    const std::string& GetTitle() const { return m_title; }
    // The page's tab was shown: its controls hold its members.
    bool IsCreated() const { return m_created; }
    CSorviPropertySheet* GetSheet() const { return m_sheet; }

    // Makes the page's controls, children of this widget, named by id.
    virtual void CreateControls() = 0;
    // After CreateControls: the members into the controls.
    virtual bool OnInitDialog();
    // The tab becomes active / is left; false from OnKillActive keeps the tab.
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive();
    // Sheet OK, for every page that was shown; false keeps the sheet open.
    virtual bool OnApply();
    // Where a page stores its members (settings, the edited object). Default: nothing.
    virtual void OnOK() {}
    virtual void OnCancel() {}

protected:
    QWidget* ExchangeRoot() const override { return const_cast<CSorviPropertyPage*>(this); }

private:
    friend class CSorviPropertySheet;
    void MakeControls();
    void EnsureCreated();

    std::string m_title;
    bool m_controlsMade = false;
    bool m_created = false;
    CSorviPropertySheet* m_sheet = nullptr;
};

class CSorviPropertySheet : public QDialog {
public:
    CSorviPropertySheet(const std::string& caption, QWidget* parent = nullptr, int startPage = 0);

    // The sheet owns the page from now on (as a child widget).
    CSorviPropertyPage* AddPage(std::unique_ptr<CSorviPropertyPage> page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CSorviPropertyPage* GetPage(int index) const { return m_pages.at(size_t(index)); }
    int GetActiveIndex() const { return m_active; }
    CSorviPropertyPage* GetActivePage() const { return m_active < 0 ? nullptr : GetPage(m_active); }
    // Makes the page active (checking the one left); false when the page left refuses.
    bool SetActivePage(int index);

    // Through the modal seam; QDialog::Accepted or QDialog::Rejected.
    int DoModal();
    virtual void OnOK();
    virtual void OnCancel();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    QTabWidget* GetTabControl() const { return m_tabs; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTabChanged(int index);
    // The size of the largest page (every page has its controls), within the screen.
    void TakeLargestPageSize();

    QTabWidget* m_tabs;
    std::vector<CSorviPropertyPage*> m_pages;
    int m_start;
    int m_active = -1;
    bool m_switching = false;
};
