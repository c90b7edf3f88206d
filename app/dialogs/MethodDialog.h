#pragma once
// CMethodDialog: the small modal chooser of a method word. It shows one or two lists
// of option names for a characteristic (code 0-91) or for the section parameters
// LE_CHANGE and TE_CHANGE (minus their section-parameter index, -20 and -21), opened
// on the current method text, and on OK gives the chosen text: the first list's item,
// then " + " and the second list's item when the code has two lists (the first item of
// a list where none is selected, also while the second list is hidden).
//
//   CMethodDialog dlg(code, text, /*offerUseMethod=*/false, this);
//   if (!dlg.HasMethods()) SorviMessageBox(this, kMsgNoMethods);
//   else if (dlg.DoModal() == QDialog::Accepted) text = dlg.GetResultText();
//
// Controls: 1093 first list, 1094 second list, 1096 and 1097 their labels, 1098 the
// title (message 10126 with the keyword name), 1237 the use-method check (hidden
// unless offered; set at the start when the current text is not empty).
#include <string>

#include "app/dialogs/SorviDialog.h"

class QComboBox;
class QLabel;
class QCheckBox;

// "This characteristic has no method options": what callers show when HasMethods() is false.
inline constexpr int kMsgNoMethods = 10170;

class CMethodDialog : public CSorviDialog {
public:
    CMethodDialog(int code, const std::string& currentText, bool offerUseMethod, QWidget* parent = nullptr);

    // The code has option lists: characteristic codes 0-2, 7-26, 28-37, 44-52, 57-58,
    // 63-70, and -20, -21 (LE_CHANGE, TE_CHANGE).
    bool HasMethods() const { return m_row != nullptr; }
    // Static form of HasMethods.
    static bool HasMethods(int code);

    // After OK: the chosen text and the use-method check (0 or 1).
    const std::string& GetResultText() const { return m_result; }
    int GetUseMethod() const { return m_useMethod; }
    // 1 or 2 lists; 0 without methods.
    int GetListCount() const { return m_listCount; }

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

    // One row of the chooser table: the codes it serves, its words and label strings.
    struct MethodRow;

private:
    void OnSelChangeFirst();
    static std::string SelectedOrFirst(const QComboBox* list);

    int m_code;
    const MethodRow* m_row;
    std::string m_result;       // initially the current method text
    int m_useMethod = 0;        // check 1237
    int m_listCount = 0;
    bool m_offerUseMethod;
    QComboBox* m_list1;         // 1093
    QComboBox* m_list2;         // 1094
    QLabel* m_label1;           // 1096
    QLabel* m_label2;           // 1097
    QLabel* m_title;            // 1098
    QCheckBox* m_useCheck;      // 1237
};
