#pragma once
// CCenterDrillDlg: the weights of the centre-drill correction (Bow1-3, Disp1-3,
// Twist1-3) and the SpecialXYZ switch of the point lists. The constructor reads
// the settings; OK checks every entry (a finite number each; a refused entry keeps
// the dialog open and stores nothing) and writes the ten settings in this order:
// Bow1, Bow2, Bow3, Disp1, Disp2, Disp3, Twist1, Twist2, Twist3, SpecialXYZ.
#include "app/dialogs/SorviDialog.h"

class CCenterDrillDlg : public CSorviDialog {
public:
    explicit CCenterDrillDlg(QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    // Edit ids of the weights, in the order of the members.
    static constexpr int kBowIds[3] = {1042, 1043, 1044};
    static constexpr int kDispIds[3] = {1048, 1049, 1050};
    static constexpr int kTwistIds[3] = {1045, 1046, 1047};
    static constexpr int kSpecialXyzId = 1222;

    double m_bow[3];
    double m_disp[3];
    double m_twist[3];
    int m_specialXYZ;
};
