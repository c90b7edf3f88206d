#pragma once
// CBestFitPage: one of the ten best-fit pages of the flavor editor (fit k, 0-9).
//
// The page edits best-fit set-up k of a CFlavorFile it does not own: the method,
// the zones and their weights, the iteration limit, the two-point offsets and the
// few values of single methods, and shows only the controls the chosen method
// uses (BestFitVisibleControls). It copies set-up k out of the flavor when its tab
// is first shown and back on OK (OnOK, called by the sheet only for a page that
// was shown). Without a flavor the page shows the defaults and stores nothing.
//
// Method codes are the flavor's (CFlavorFile::Algorithm, -1 NONE to 10 CUSTOM);
// combo 1054 shows code + 1, with the item "MirnTreat" (CUSTOM) only for the
// customer identifier "QOR". A fit whose code the combo cannot show keeps it.
#include <vector>

#include "app/dialogs/DialogGround.h"

class CFlavorFile;
class QComboBox;

// The controls whose visibility the method decides, in no particular order.
const std::vector<int>& BestFitLayoutControls();
// Those of them shown for a method code, an enabled fit and the OFFSETS check.
std::vector<int> BestFitVisibleControls(int method, bool enabled, bool offsets);

class CBestFitPage : public CSorviPropertyPage {
public:
    // Titled by message 10251 + fit.
    CBestFitPage(CFlavorFile* flavor, int fit);

    void SetFlavor(CFlavorFile* flavor) { m_pFlavor = flavor; }
    int GetFitIndex() const { return m_fit; }

    void CreateControls() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnLayout();
    void OnZoneClicked(bool cv);
    QComboBox* MethodCombo() const;
    QComboBox* NominalsCombo() const;

    CFlavorFile* m_pFlavor;
    int m_fit;
    bool m_loading = false;

    int m_method = 0;  // the method code shown (or kept, see above)
    int m_useNominals = 0;
    int m_maxIters = 10;
    int m_offset1 = 5;
    int m_offset2 = 95;
    int m_offsets = 0;  // the pair comes from the tolerance file (stored as 0, 100)
    int m_vectorFit = 0;
    int m_rootTip = 0;
    int m_cv = 1, m_cc = 1, m_le = 1, m_te = 1;
    int m_noTranslate = 0;
    int m_noRotate = 0;
    int m_weightCv = 1, m_weightCc = 1, m_weightLe = 1, m_weightTe = 1;
    int m_reportFit = 0;  // -1 after saving: no button checked, the stored value stays
    double m_forge = 0.0;
    int m_enabled = 0;
};
