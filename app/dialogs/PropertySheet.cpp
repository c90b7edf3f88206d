#include "app/dialogs/PropertySheet.h"

#include <QScreen>
#include <QScrollArea>
#include <QStyle>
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

void CSorviPropertyPage::MakeControls()
{
    if (m_controlsMade)
        return;
    m_controlsMade = true;
    CreateControls();
}

void CSorviPropertyPage::EnsureCreated()
{
    if (m_created)
        return;
    m_created = true;
    MakeControls();
    OnInitDialog();
}

namespace {

// The frame of one page in the tab control: asks for the whole page, as a page put in
// the tab control itself would, but lets the sheet be smaller than the page (a screen
// smaller than the page), scrolling it then.
class CPageFrame : public QScrollArea {
public:
    explicit CPageFrame(QWidget* page)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(page);
        // The page lies on the tab control's own ground.
        viewport()->setAutoFillBackground(false);
        page->setAutoFillBackground(false);
    }
    QSize sizeHint() const override
    {
        const QWidget* page = widget();
        return page->sizeHint().expandedTo(page->minimumSizeHint()).expandedTo(page->minimumSize());
    }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

}  // namespace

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
    m_tabs->addTab(new CPageFrame(p), QString::fromStdString(p->GetTitle()));
    m_switching = false;
    return p;
}

void CSorviPropertySheet::setVisible(bool visible)
{
    // Every page's controls before the sheet shows: made on a shown page, they would
    // show (and count in its size) only after the sheet has taken its size.
    if (visible && m_active < 0)
        for (CSorviPropertyPage* page : m_pages)
            page->MakeControls();
    QDialog::setVisible(visible);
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
        TakeLargestPageSize();
    }
    QDialog::showEvent(event);
}

void CSorviPropertySheet::TakeLargestPageSize()
{
    // The tab control asks for its largest page; the window frame, known only once the
    // window is on the screen, is counted as a title bar until then.
    QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        frame = QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    QSize wanted = sizeHint();
    if (const QScreen* s = screen())
        wanted = wanted.boundedTo(s->availableGeometry().size() - frame);
    resize(wanted);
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
