#pragma once
// CEndDialog: the nose or the tail end of a section: the FORCE flag, the end type
// (0 round, 1 SQUARE, 2 PARTIAL) and two 1-based point numbers, each from 0 (none) to
// the section's point count. A SQUARE or PARTIAL end needs both numbers (message
// 10172 otherwise; the dialog stays open). The caller reads the members after OK.
#include <string>

#include "app/dialogs/SorviDialog.h"

class CEndDialog : public CSorviDialog {
public:
    static constexpr int kFirstId = 1144;
    static constexpr int kSecondId = 1145;
    static constexpr int kRoundId = 1146;  // the radio group: round, SQUARE, PARTIAL
    static constexpr int kSquareId = 1147;
    static constexpr int kPartialId = 1148;
    static constexpr int kForceId = 1149;

    // title: the window title (the editor's text for the nose or the tail).
    CEndDialog(int force, int endType, int firstPoint, int secondPoint, int pointCount, const std::string& title,
               QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    int m_force;
    int m_endType;
    int m_firstPoint;
    int m_secondPoint;
    const int m_pointCount;
};
