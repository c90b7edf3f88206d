#pragma once
// CCalculationPage: the flavor editor's page of the calculation list. It edits which
// of the 92 characteristics an analysis computes, in which order, and for each chosen
// one its two report labels, its method text, its multiplier and offset and the best
// fit it is evaluated with; also the flavor's FROMSTACK flag.
//
// The flavor is attached with SetFlavor (not owned; it must outlive the page). The
// page copies the flavor's values into its entries when its tab is first shown
// (OnInitDialog) and stores them back on the sheet's OK (OnOK); a page never shown,
// or without a flavor, writes nothing. Values of characteristics taken out of the list
// stay in the flavor under their codes: only the calculation list decides what runs.
//
// Controls: 1060 all characteristics (code order), 1059 the chosen ones (list order),
// 1061 add, 1062 remove, 1065 method chooser, 1066/1067 LABEL1/LABEL2, 1064 method
// text (read only), 1068 MULTIPLIER, 1069 OFFSET (both "%.4f"), 1229 USEBESTFIT (item
// k is best fit k+1), 1249 FROMSTACK. The edits store into the selected entry when
// they lose the focus (or on Return), and whatever they show is taken on OK and before
// the list shows another entry, also when no focus change came (a window not activated
// again after a box); they are enabled only while exactly one entry is selected. A
// multiplier or offset written with a tail ("0,5") is refused with its text when the
// field is left within the sheet or on OK: nothing is stored, the focus goes back to the
// field with its text selected, its entry stays selected, and the page is not left (nor
// OK taken) while it stands; every refused OK says why.
#include <QString>
#include <string>
#include <vector>

#include "app/dialogs/PropertySheet.h"

class CFlavorFile;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CCalculationPage : public CSorviPropertyPage {
public:
    // One entry of the chosen list, in list order.
    struct Entry {
        std::string name;        // characteristic keyword
        std::string label1;
        std::string label2;
        std::string methodText;  // option names joined with " + "
        double multiplier = 1.0;
        double offset = 0.0;
        int bestFit = 0;         // 0 = best fit 1
    };

    CCalculationPage();

    void SetFlavor(CFlavorFile* flavor) { m_flavor = flavor; }
    CFlavorFile* GetFlavor() const { return m_flavor; }

    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnKillActive() override;
    void OnOK() override;

    // The command handlers, as the controls call them.
    void OnAdd();                  // 1061
    void OnRemove();               // 1062
    void OnMethod();               // 1065
    void OnKillFocusLabel1();      // 1066
    void OnKillFocusLabel2();      // 1067
    void OnKillFocusMultiplier();  // 1068
    void OnKillFocusOffset();      // 1069
    void OnSelChangeBestFit();     // 1229
    void OnSelChangeList();        // 1059: shows the single selected entry, or empty disabled fields
    void OnDblClkList();           // 1059: clears the selection

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    int GetFromStack() const { return m_fromStack; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row of the one selected entry; -1 unless exactly one is selected.
    int SingleSelection() const;
    // The store of the edit that lost the focus or took Return; refuse: a number with a
    // tail is said (not when the focus went to another window or to Cancel).
    void OnEditDone(const QObject* edit, bool refuse);
    // The number of the multiplier or offset field into the selected entry.
    void StoreNumber(QLineEdit* edit, bool refuse);
    // The number field of the shown entry that holds a number with a tail; null when none.
    QLineEdit* RefusedField() const;
    // Says that the number field holds a number with a tail, which is not stored, and
    // then gives it the focus back.
    void RefuseField(QLineEdit* edit);
    void FocusRefused(QLineEdit* edit);
    // Before the list or its buttons change what is shown: the fields into the shown entry,
    // true. False (the refusal said, the shown entry selected again) when the entry holds a
    // refused number: the list and its buttons wait until it is mended.
    bool LeavesShownEntry();
    // What the fields show into the shown entry, as leaving them stores it. A click on OK,
    // on the list or on a button does not always take the focus from the field first (a
    // window not activated again after a box gets no focus events), and what the user
    // typed and sees is never lost for that.
    void TakeShownFields();

    std::vector<Entry> m_entries;  // parallel to list 1059
    int m_fromStack = 0;
    CFlavorFile* m_flavor = nullptr;

    QListWidget* m_chosen = nullptr;      // 1059
    QListWidget* m_all = nullptr;         // 1060
    QLineEdit* m_label1 = nullptr;        // 1066
    QLineEdit* m_label2 = nullptr;        // 1067
    QLineEdit* m_method = nullptr;        // 1064
    QLineEdit* m_multiplier = nullptr;    // 1068
    QLineEdit* m_offset = nullptr;        // 1069
    QComboBox* m_bestFit = nullptr;       // 1229
    int m_shownRow = -1;  // the entry whose values the fields show; -1 none
    // The field last refused and its text then, until the move that left it is over, so
    // that OK or a list click right after leaving it says the refusal once.
    const QLineEdit* m_refused = nullptr;
    QString m_refusedText;
};
