#include "app/dialogs/PropertySheet.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/SorviDialog.h"

CSorviPropertyPage::CSorviPropertyPage(std::string title) : m_title(std::move(title)) {}

bool CSorviPropertyPage::OnInitDialog()
{
    UpdateData(false);
    return true;
}

bool CSorviPropertyPage::OnKillActive()
{
    return UpdateData(true);
}

bool CSorviPropertyPage::OnApply()
{
    OnOK();
    return true;
}

void CSorviPropertyPage::EnsureCreated()
{
    if (m_created)
        return;
    m_created = true;
    CreateControls();
    OnInitDialog();
}

CSorviPropertySheet::CSorviPropertySheet(const std::string& caption, QWidget* parent, int startPage)
    : QDialog(parent), m_tabs(new QTabWidget(this)), m_start(startPage)
{
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(MakeOkCancelBox(this, [this] { OnOK(); }, [this] { OnCancel(); }));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
}

CSorviPropertyPage* CSorviPropertySheet::AddPage(std::unique_ptr<CSorviPropertyPage> page)
{
    CSorviPropertyPage* p = page.release();
    p->m_sheet = this;
    m_pages.push_back(p);
    // No page becomes current by being added: only showing the sheet makes one.
    m_switching = true;
    m_tabs->addTab(p, QString::fromStdString(p->GetTitle()));
    m_switching = false;
    return p;
}

void CSorviPropertySheet::showEvent(QShowEvent* event)
{
    if (m_active < 0 && !m_pages.empty()) {
        const int start = m_start >= 0 && m_start < GetPageCount() ? m_start : 0;
        m_switching = true;
        m_tabs->setCurrentIndex(start);
        m_switching = false;
        m_active = start;
        GetPage(start)->EnsureCreated();
        GetPage(start)->OnSetActive();
    }
    QDialog::showEvent(event);
}

bool CSorviPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    m_tabs->setCurrentIndex(index);
    return m_active == index;
}

void CSorviPropertySheet::OnTabChanged(int index)
{
    if (m_switching || index < 0 || index == m_active)
        return;
    if (m_active >= 0 && !GetPage(m_active)->OnKillActive()) {
        m_switching = true;
        m_tabs->setCurrentIndex(m_active);
        m_switching = false;
        return;
    }
    m_active = index;
    GetPage(index)->EnsureCreated();
    GetPage(index)->OnSetActive();
}

int CSorviPropertySheet::DoModal()
{
    return ::DoModal(*this);
}

void CSorviPropertySheet::OnOK()
{
    if (CSorviPropertyPage* page = GetActivePage(); page && !page->OnKillActive())
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        CSorviPropertyPage* page = GetPage(i);
        if (!page->IsCreated())
            continue;
        if (!page->OnApply()) {
            SetActivePage(i);
            return;
        }
    }
    QDialog::done(QDialog::Accepted);
}

void CSorviPropertySheet::OnCancel()
{
    for (CSorviPropertyPage* page : m_pages)
        if (page->IsCreated())
            page->OnCancel();
    QDialog::done(QDialog::Rejected);
}
