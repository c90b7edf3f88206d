#include "app/dialogs/ViewDialogs.h"

#include "app/dialogs/FilePropertyDialog.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/PlotParameters.h"
#include "app/dialogs/ThicknessIndexDlg.h"

bool CViewDialogs::EditPlotParameters(PlotParameterValues& values, QWidget* parent)
{
    CPlotParameters dlg(values.sideMagnification, values.endMagnification, values.lowerTolerance,
                        values.upperTolerance, values.printScale, values.zones, parent);
    if (DoModal(dlg) != QDialog::Accepted)
        return false;
    values.sideMagnification = dlg.m_sideMagnification;
    values.endMagnification = dlg.m_endMagnification;
    values.lowerTolerance = dlg.m_lowerTolerance;
    values.upperTolerance = dlg.m_upperTolerance;
    values.printScale = dlg.m_printScale;
    values.zones = dlg.m_zones;
    return true;
}

void CViewDialogs::ShowFileProperties(const CAnalysisFile& analysis, QWidget* parent)
{
    CFilePropertyDialog dlg(&analysis, parent);
    DoModal(dlg);
}

bool CViewDialogs::ChooseThicknessIndex(int& index, QWidget* parent)
{
    // The dialog starts at 0 whatever the page's plots hold.
    CThicknessIndexDlg dlg(parent);
    if (DoModal(dlg) != QDialog::Accepted)
        return false;
    index = dlg.m_index;
    return true;
}
