#pragma once
// The four option pages of the flavor editor: the output options, the summary word
// and the global flags of a CFlavorFile they do not own.
//
//   CSpecialPage   result files, report and plot options, MAGNIFY, SCALE
//   CSpecialPage2  zone form, averaging, header file, note, drill, EMBED
//   CSpecialPage3  SUMMARY bits, mean-camber-line end points, pick-up sides, STOCKPLOT
//   CSpecialPage4  the results database folders (SAVEDP, SAVEDPPLUS)
//
// Each page copies its fields out of the flavor when its tab is first shown and
// back on OK (OnOK, called by the sheet only for a page that was shown); without a
// flavor it shows the defaults and stores nothing. A combo box's item index is the
// option's value; where a control cannot show the stored value (a combo item or
// radio button that does not exist, SAVECMM 2 behind a check box) the value is
// kept unless the user changes the control (FlavorPageExchange.h).
#include <array>
#include <string>
#include <vector>

#include "app/dialogs/DialogGround.h"

class CFlavorFile;
class QComboBox;

// The database browse: the file proposed for a folder text ("<folder>/kelvos6.db",
// the text unchanged when it is at most one character long), and the folder of the
// chosen file, ending in "/".
std::string ProposedDatabaseFile(const std::string& folder);
std::string FolderOfChosenFile(const std::string& path);

// A page of combo boxes and check boxes bound to flavor values (see the .cpp for
// the value keys), with what is special to each page in the derived classes.
class CFlavorOptionPage : public CSorviPropertyPage {
public:
    void SetFlavor(CFlavorFile* flavor) { m_pFlavor = flavor; }

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

protected:
    struct ComboRow {
        int id;
        int field;    // option number, or a global flag (kField... in the .cpp)
        int initial;  // item shown without a flavor; -1 none
        std::vector<const char*> items;  // in value order
    };
    struct CheckRow {
        int id;
        int field;
        int initial;
    };

    CFlavorOptionPage(std::string title, CFlavorFile* flavor, std::vector<ComboRow> combos,
                      std::vector<CheckRow> checks);

    // The control of a row, made on first use.
    QComboBox* Combo(int id);
    QWidget* Check(int id, const QString& text);

    // What a page adds to the common loading and storing.
    virtual void LoadExtra(const CFlavorFile& flavor) { (void)flavor; }
    virtual void StoreExtra(CFlavorFile& flavor) { (void)flavor; }
    virtual void ExchangeExtra(CDataExchange& dx) { (void)dx; }
    virtual void AfterLoad() {}

    CFlavorFile* m_pFlavor;

private:
    std::vector<ComboRow> m_combos;
    std::vector<CheckRow> m_checks;
    std::array<int, 16> m_checkValues{};
};

class CSpecialPage : public CFlavorOptionPage {
public:
    explicit CSpecialPage(CFlavorFile* flavor);
    void CreateControls() override;

protected:
    void LoadExtra(const CFlavorFile& flavor) override;
    void StoreExtra(CFlavorFile& flavor) override;
    void ExchangeExtra(CDataExchange& dx) override;

private:
    double m_magnify1 = 1.0;
    double m_magnify2 = 1.0;
    double m_scale = -1.0;
};

class CSpecialPage2 : public CFlavorOptionPage {
public:
    explicit CSpecialPage2(CFlavorFile* flavor);
    void CreateControls() override;

protected:
    void LoadExtra(const CFlavorFile& flavor) override;
    void StoreExtra(CFlavorFile& flavor) override;
    void ExchangeExtra(CDataExchange& dx) override;
    void AfterLoad() override;

private:
    void OnZoneFormChanged();
    void Browse(int editId, const char* extension, int filterId);

    std::string m_header;
    std::string m_note;
    std::string m_distribution;
};

class CSpecialPage3 : public CFlavorOptionPage {
public:
    explicit CSpecialPage3(CFlavorFile* flavor);
    void CreateControls() override;

protected:
    void LoadExtra(const CFlavorFile& flavor) override;
    void StoreExtra(CFlavorFile& flavor) override;
    void ExchangeExtra(CDataExchange& dx) override;

private:
    std::array<int, 5> m_summaryBits{};
    int m_units = 0;  // STOCKPLOT digits as radio indexes (-1 after saving: none checked)
    int m_tens = 0;
};

class CSpecialPage4 : public CFlavorOptionPage {
public:
    explicit CSpecialPage4(CFlavorFile* flavor);
    void CreateControls() override;

protected:
    void LoadExtra(const CFlavorFile& flavor) override;
    void StoreExtra(CFlavorFile& flavor) override;
    void ExchangeExtra(CDataExchange& dx) override;

private:
    void OnBrowseDatabase();

    std::string m_databaseFolder;
    std::string m_secondFolder;
};
