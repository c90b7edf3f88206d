#pragma once
// CTolFileSheet: the modal sheet in which a tolerance file is made or edited against an
// airfoil model. Tabs: the calculation page (general settings and the chosen keywords,
// CTolCalculationPage), the default section (CTolSectionPage, index -1) and one section
// page per model section, titled with the section's name, in model order.
//
// Neither the model nor the file is owned; both outlive the sheet. The sheet edits
// working copies: a default section and one section per model section. When the file was
// read without error, the default is a copy of the file's default and model section j a
// copy of file section j (matched by position: the file's section takes the model's
// name); model sections beyond the file's count start as copies of the file's default.
// Otherwise (a new file) every working copy is a fresh section. The file changes only
// through StoreIntoFile, which the command calls after OK; Cancel leaves it as it was.
//
// The 92 characteristic and 98 parameter selection marks are written by the calculation
// page when it is left; a change marks every section page for a rebuild of its list.
//
//   CTolFileSheet sheet(model, file, CTolFileSheet::kCaptionId, frame);
//   if (sheet.DoModal() == QDialog::Accepted) { sheet.StoreIntoFile(); file.Write(); }
#include <span>
#include <string>
#include <vector>

#include "app/dialogs/PropertySheet.h"
#include "app/dialogs/TolSheetLink.h"
#include "datafiles/ToleranceRecord.h"

class CSorvi;
class CToleranceFile;
class CTolCalculationPage;
class CTolSectionPage;

class CTolFileSheet : public CSorviPropertySheet, public ITolSheetLink {
public:
    static constexpr int kCaptionId = 10236;

    // The title is the caption text, " - " and the tolerance file's path.
    CTolFileSheet(const CSorvi& model, CToleranceFile& file, int captionId, QWidget* parent = nullptr, int firstPage = 0);

    // Every section page (the default's too) rebuilds its keyword list when next shown.
    void MarkPagesForRefresh();
    // After OK: the working copies into the file. The file gets at least the model's
    // section count (new ones named as the model's sections); file section i takes working
    // section i without its name; file sections beyond the model's count stay.
    void StoreIntoFile();

    // ITolSheetLink
    CToleranceSection& GetWorkingDefaultSection() override { return m_defaultSection; }
    CToleranceSection* GetWorkingSection(int index) override;
    const CharacteristicMarks& GetCharacteristicMarks() const override { return m_marks.characteristics; }
    const ParameterMarks& GetParameterMarks() const override { return m_marks.parameters; }

    // For the calculation page.
    const CSorvi& GetModel() const { return m_model; }
    CToleranceFile& GetFile() const { return m_file; }
    // The file was read without error when the sheet was made.
    bool IsFileRead() const { return m_fileRead; }
    // The working sections that were copied from file sections (model order).
    std::span<const CToleranceSection> GetWorkingSectionsFromFile() const;
    // Replaces the selection marks; true (and every section page marked) when they changed.
    bool SetSelectionMarks(const ITolSheetLink::CharacteristicMarks& characteristics,
                           const ITolSheetLink::ParameterMarks& parameters);

    CTolCalculationPage* GetCalculationPage() const { return m_calculation; }
    CTolSectionPage* GetDefaultPage() const { return m_defaultPage; }
    // Section page i (model order).
    CTolSectionPage* GetSectionPage(int index) const { return m_sectionPages.at(size_t(index)); }
    const std::vector<std::string>& GetTabTitles() const { return m_titles; }

private:
    struct Marks {
        CharacteristicMarks characteristics{};
        ParameterMarks parameters{};
    };

    const CSorvi& m_model;
    CToleranceFile& m_file;
    bool m_fileRead = false;
    size_t m_fromFile = 0;  // working sections copied from file sections
    CTolCalculationPage* m_calculation = nullptr;
    CTolSectionPage* m_defaultPage = nullptr;
    std::vector<std::string> m_titles;
    std::vector<CTolSectionPage*> m_sectionPages;  // owned by the sheet as its pages
    CToleranceSection m_defaultSection;
    std::vector<CToleranceSection> m_sections;
    Marks m_marks;
};
