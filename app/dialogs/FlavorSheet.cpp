#include "app/dialogs/FlavorSheet.h"

#include <memory>

#include "app/dialogs/BestFitPage.h"
#include "app/dialogs/CalculationPage.h"
#include "app/dialogs/CompensationPage.h"
#include "app/dialogs/FlavorOptionPages.h"
#include "datafiles/FlavorFile.h"
#include "platform/Messages.h"

namespace {

template <class Page, class... Args>
Page* Add(CSorviPropertySheet& sheet, Args&&... args)
{
    return static_cast<Page*>(sheet.AddPage(std::make_unique<Page>(std::forward<Args>(args)...)));
}

}  // namespace

CFlavorSheet::CFlavorSheet(int captionId, QWidget* parent, int firstPage)
    : CSorviPropertySheet(FormatMessage(captionId), parent, firstPage), m_caption(FormatMessage(captionId))
{
    m_calculation = Add<CCalculationPage>(*this);
    m_special = Add<CSpecialPage>(*this, nullptr);
    m_special2 = Add<CSpecialPage2>(*this, nullptr);
    m_special3 = Add<CSpecialPage3>(*this, nullptr);
    m_special4 = Add<CSpecialPage4>(*this, nullptr);
    m_compensation = Add<CCompensationPage>(*this);
    for (int k = 0; k < kBestFitPages; ++k)
        m_bestFits[size_t(k)] = Add<CBestFitPage>(*this, nullptr, k);
    // Pages are laid out only when first shown, so the sheet cannot size itself to its
    // largest page; this fits every page and shows a useful part of the two lists.
    resize(640, 560);
}

void CFlavorSheet::SetFlavor(CFlavorFile* flavor)
{
    m_flavor = flavor;
    m_calculation->SetFlavor(flavor);
    m_special->SetFlavor(flavor);
    m_special2->SetFlavor(flavor);
    m_special3->SetFlavor(flavor);
    m_special4->SetFlavor(flavor);
    m_compensation->SetFlavor(flavor);  // takes the four compensation values now
    for (CBestFitPage* page : m_bestFits)
        page->SetFlavor(flavor);
}

void CFlavorSheet::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    CSorviPropertySheet::showEvent(event);
}

void CFlavorSheet::OnInitDialog()
{
    std::string title = m_caption;
    if (m_flavor)
        title += " - " + m_flavor->GetPathName();
    setWindowTitle(QString::fromStdString(title));
}
