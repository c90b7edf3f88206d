#pragma once
// CSplinePage: the third page of the settings sheet, curve fitting and the mean
// camber line: remove and tension switches of the measured and nominal fits, the
// segments per curve, the points of the two mean camber lines and the four
// back-offs of the mean camber line from the edges.
//
// The back-offs are stored as fractions of the camber line and shown in percent: the
// constructor multiplies them by 100 and OK divides them again (0.004 shows as 0.4).
// Ranges: segments 50 to 2000, camber line points 65 to 400, back-offs 0 to 5 percent.
// The camber line points default to 85 (nominal) and 100 (measured) here; code that
// reads them before this page ever wrote them keeps its own default.
#include "app/dialogs/SettingsPage.h"

class CSplinePage : public CSettingsPage {
public:
    CSplinePage();

    void CreateControls() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    int m_measuredRemove = 1;
    int m_measuredTension = 0;
    int m_nominalRemove = 0;
    int m_nominalTension = 0;
    int m_segmentsPerCurve = 2000;
    int m_nominalMclPoints = 85;
    int m_measuredMclPoints = 100;
    // In percent while the page is open.
    double m_meaMclLEBackoff = 0.4;
    double m_meaMclTEBackoff = 0.4;
    double m_nomMclLEBackoff = 0.1;
    double m_nomMclTEBackoff = 0.1;
};
