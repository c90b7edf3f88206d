#pragma once
// CFlavorSheet: the modal editor of one flavor file (the analysis recipe), sixteen
// pages in tab order: calculations (CCalculationPage), the four option pages
// (CSpecialPage, CSpecialPage2..4), compensation (CCompensationPage) and the ten
// best-fit pages (CBestFitPage, fit 0..9, titled by messages 10251..10260).
//
// The sheet neither reads nor writes the file: the caller builds the CFlavorFile,
// attaches it with SetFlavor (not owned; it must outlive the sheet's OK), runs the
// sheet and writes the flavor on OK. The compensation page copies the flavor's four
// compensation values when it is attached; every other page reads the flavor when
// its tab is first shown. OK stores every page that was shown into the flavor; a
// page never shown stores nothing, so the flavor keeps what was read (or its
// defaults) for that page's fields. Cancel stores nothing.
//
// On its first showing the title becomes the caption, " - " and the flavor's path.
// Like every sheet of ours it shows only OK and Cancel.
//
//   CFlavorSheet sheet(CFlavorSheet::kCaptionId, frame, 0);
//   sheet.SetFlavor(&flavor);
//   if (sheet.DoModal() == QDialog::Accepted) flavor.Write();
#include <array>
#include <string>

#include "app/dialogs/PropertySheet.h"

class CBestFitPage;
class CCalculationPage;
class CCompensationPage;
class CFlavorFile;
class CSpecialPage;
class CSpecialPage2;
class CSpecialPage3;
class CSpecialPage4;

class CFlavorSheet : public CSorviPropertySheet {
public:
    static constexpr int kCaptionId = 10235;
    static constexpr int kBestFitPages = 10;
    // Tab index of the compensation page and of the first best-fit page.
    static constexpr int kCompensationTab = 5;
    static constexpr int kFirstBestFitTab = 6;

    // caption: a message id of the caption text.
    CFlavorSheet(int captionId, QWidget* parent = nullptr, int firstPage = 0);

    // Attaches the flavor to the sheet and every page, before the sheet runs.
    void SetFlavor(CFlavorFile* flavor);
    CFlavorFile* GetFlavor() const { return m_flavor; }

    CCalculationPage* GetCalculationPage() const { return m_calculation; }
    CCompensationPage* GetCompensationPage() const { return m_compensation; }
    CBestFitPage* GetBestFitPage(int fit) const { return m_bestFits.at(size_t(fit)); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The title with the flavor's path; the caption alone without a flavor.
    void OnInitDialog();

    std::string m_caption;
    CFlavorFile* m_flavor = nullptr;
    bool m_initialised = false;

    CCalculationPage* m_calculation = nullptr;
    CSpecialPage* m_special = nullptr;
    CSpecialPage2* m_special2 = nullptr;
    CSpecialPage3* m_special3 = nullptr;
    CSpecialPage4* m_special4 = nullptr;
    CCompensationPage* m_compensation = nullptr;
    std::array<CBestFitPage*, kBestFitPages> m_bestFits{};
};
