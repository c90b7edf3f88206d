#pragma once
// CPointTolDlg: a tolerance pair for a run of nominal points: plus and minus
// tolerance (any number), first point, last point and step (any whole number).
// The caller sets the three whole numbers before showing it, reads every member
// after OK and applies them itself.
#include "app/dialogs/SorviDialog.h"

class CPointTolDlg : public CSorviDialog {
public:
    static constexpr int kPlusId = 1230;
    static constexpr int kMinusId = 1231;
    static constexpr int kFirstId = 1232;
    static constexpr int kLastId = 1233;
    static constexpr int kStepId = 1234;

    CPointTolDlg(double plusTolerance, double minusTolerance, QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange& dx) override;

    double m_plus;
    double m_minus;
    int m_first = 0;
    int m_last = 0;
    int m_step = 1;
};
