/*
 * Builds the settings sheet's five pages in tab order. After an accepted OK, it combines the write
 * results of the pages that were created and reports a failure once through ReportSettingsWrite.
 */
#include "app/dialogs/SettingsSheet.h"

#include <memory>

#include "app/dialogs/CompensationPage.h"
#include "app/dialogs/DatabasePage.h"
#include "app/dialogs/FormPlotPage.h"
#include "app/dialogs/ReportPage.h"
#include "app/dialogs/SettingsWrite.h"
#include "app/dialogs/SplinePage.h"
#include "platform/Messages.h"

CSettingsSheet::CSettingsSheet(int captionId, QWidget* parent, int firstPage)
    : CSettingsSheet(FormatMessage(captionId), parent, firstPage)
{
}

CSettingsSheet::CSettingsSheet(const std::string& caption, QWidget* parent, int firstPage)
    : CSorviPropertySheet(caption, parent, firstPage)
{
    AddPages();
}

void CSettingsSheet::AddPages()
{
    // AddPage returns the added page as a base pointer, and the cast goes back to the type that
    // was just made.
    m_formPlot = static_cast<CFormPlotPage*>(AddPage(std::make_unique<CFormPlotPage>()));
    m_report = static_cast<CReportPage*>(AddPage(std::make_unique<CReportPage>()));
    m_spline = static_cast<CSplinePage*>(AddPage(std::make_unique<CSplinePage>()));
    m_compensation = static_cast<CCompensationPage*>(AddPage(std::make_unique<CCompensationPage>()));
    m_database = static_cast<CDatabasePage*>(AddPage(std::make_unique<CDatabasePage>()));
}

void CSettingsSheet::OnOK()
{
    CSorviPropertySheet::OnOK();
    // If the base OK did not accept the sheet, nothing was stored, so nothing is reported.
    if (result() != QDialog::Accepted)
        return;
    bool written = true;
    // Only created pages count: a page that was never created never wrote, and its flag would say
    // nothing.
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CSettingsPage*>(GetPage(i)); page && page->IsCreated())
            written = page->AllWritten() && written;
    ReportSettingsWrite(this, written);
}
