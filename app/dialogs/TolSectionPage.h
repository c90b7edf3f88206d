#pragma once
// CTolSectionPage: a page of the tolerance file editor sheet on which the values of one
// section are edited: the section parameters and characteristic tolerances chosen on
// the sheet's calculation page, the method words of characteristics and of LE_CHANGE and
// TE_CHANGE, and the section's "I" mark. Section index -1 is the default section (its
// page offers no inherit button, no "I" mark and no method words); 0 and up are the
// sections of the airfoil model.
//
// The page edits its own copy of the section: SetSection copies it out of the sheet
// (ITolSheetLink, not owned, set first with SetSheetLink); leaving the page and OK copy
// it back. The keyword list is rebuilt from the sheet's selection marks when the page is
// shown with its refresh mark set (set at construction and by MarkForRefresh):
// parameters first, then characteristics, the selected keyword kept when still there.
// The steps themselves are the pure functions of TolSectionSteps.h. A number written
// with a tail ("0,05") is refused with its text: nothing of the keyword is stored, the
// keyword stays on display, and the tab is not left (nor OK taken) until it is mended.
//
// Controls: 1102 keyword list; 1114/1115 tolerances or limits; 1106 lower, 1107 upper,
// 1020 nominal (labels 1103, 1104, 1105); 1110, 1112, 1113 parameter values (labels
// 1109, 1111, 1118); 1116 inherit; 1117 disable or re-enable; 1126 "I" mark; 1238 method
// words (label 1240); 1065 method chooser.
#include <string>

#include "app/dialogs/PropertySheet.h"
#include "app/dialogs/TolSectionSteps.h"
#include "datafiles/ToleranceRecord.h"

class ITolSheetLink;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class CTolSectionPage : public CSorviPropertyPage {
public:
    // The tab title: the section's name, or the default section's title.
    explicit CTolSectionPage(std::string title = "Default Section");

    void SetSheetLink(ITolSheetLink* link) { m_link = link; }
    // Binds the page to the default section (-1) or model section index and copies that
    // working section out of the sheet.
    void SetSection(int index);
    int GetSectionIndex() const { return m_index; }
    // The keyword list is rebuilt the next time the page is shown.
    void MarkForRefresh() { m_refresh = true; }

    const CToleranceSection& GetSection() const { return m_section; }
    // The keyword whose values are on display; empty when none.
    const std::string& GetShownKeyword() const { return m_shown; }

    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    // The command handlers, as the controls call them.
    void OnSelChangeList();  // 1102: the display step
    void OnInherit();        // 1116
    void OnDisable();        // 1117
    void OnIMark();          // 1126
    void OnMethod();         // 1065

private:
    bool IsModelSection() const { return m_index >= 0; }
    void RebuildList();
    // Stores the texts of the keyword on display; false (nothing stored, the field named
    // and focused) when a number is written with a tail.
    bool StoreShown();
    void ShowSelected();
    void CopyIntoSheet();

    // The edits' texts, exchanged with the controls.
    TolEditTexts m_texts;
    std::string m_methodText;  // 1238

    ITolSheetLink* m_link = nullptr;
    int m_index = -2;  // -2 until bound
    CToleranceSection m_section;
    bool m_refresh = true;
    std::string m_shown;

    QListWidget* m_list = nullptr;  // 1102
};
