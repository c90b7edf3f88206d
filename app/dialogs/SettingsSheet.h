#pragma once
// CSettingsSheet: the user's editor of the program-wide settings, a modal sheet of
// five pages in tab order: form plot (CFormPlotPage), report (CReportPage), spline
// (CSplinePage), compensation (CCompensationPage) and database (CDatabasePage).
//
// The settings file is the only store: each page reads its settings when the sheet is
// made, shows them when its tab is first shown and writes them on OK only when it was
// shown; Cancel writes nothing. The parts that use a setting read it when they need
// it. The sheet shows only OK and Cancel. When a write failed, OK says so once.
//
//   CSettingsSheet sheet(10234, frame, 0);
//   sheet.GetReportPage()->SetAfterOK([&] { ... });   // orientation, views
//   sheet.DoModal();
#include <string>

#include "app/dialogs/PropertySheet.h"

class CCompensationPage;
class CDatabasePage;
class CFormPlotPage;
class CReportPage;
class CSplinePage;

class CSettingsSheet : public CSorviPropertySheet {
public:
    // caption: a message id of the caption text, or the text itself.
    CSettingsSheet(int captionId, QWidget* parent = nullptr, int firstPage = 0);
    CSettingsSheet(const std::string& caption, QWidget* parent = nullptr, int firstPage = 0);

    static constexpr int kCaptionId = 10234;

    void OnOK() override;

    CFormPlotPage* GetFormPlotPage() const { return m_formPlot; }
    CReportPage* GetReportPage() const { return m_report; }
    CSplinePage* GetSplinePage() const { return m_spline; }
    CCompensationPage* GetCompensationPage() const { return m_compensation; }
    CDatabasePage* GetDatabasePage() const { return m_database; }

private:
    void AddPages();

    CFormPlotPage* m_formPlot = nullptr;
    CReportPage* m_report = nullptr;
    CSplinePage* m_spline = nullptr;
    CCompensationPage* m_compensation = nullptr;
    CDatabasePage* m_database = nullptr;
};
