/*
 * Runs each of the report page view's dialogs modally through DoModal and copies the dialog's
 * fields back into the caller's values only when it is accepted. A cancelled dialog leaves the
 * values untouched and returns false.
 */
#include "app/dialogs/ViewDialogs.h"

#include "app/dialogs/FilePropertyDialog.h"
#include "app/dialogs/FormPlotDlg.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/PlotParameters.h"
#include "app/dialogs/ThicknessIndexDlg.h"
#include "report/FormPlotPages.h"

bool CViewDialogs::EditPlotParameters(PlotParameterValues& values, QWidget* parent)
{
    // The dialog starts from the caller's current values, so accepting it unchanged writes the
    // same values back.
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
    // There is nothing to copy back, so the result of DoModal is ignored.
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

bool CViewDialogs::EditFormPlotPage(const CAnalysisFile& analysis, FormPlotPageValues& values, QWidget* parent)
{
    CFormPlotDlg dlg(analysis, values.fit, parent);
    // The alignment flag only changes the title; the dialog and the values it returns are the same
    // either way.
    if (values.alignment)
        dlg.setWindowTitle(QObject::tr("Alignment Parameters"));
    if (DoModal(dlg) != QDialog::Accepted)
        return false;
    const FormPlotValues& v = dlg.m_values;
    values.row = v.sectionRow;
    // The zone flags go in the order CV, CC, LE, TE.
    values.zones = {v.plotCV, v.plotCC, v.plotLE, v.plotTE};
    values.separatePlots = v.separatePlots;
    // The dialog's generic plotValue1 and plotValue2 become the axes angle and the print scale.
    values.axesAngle = v.plotValue1;
    values.printScale = v.plotValue2;
    values.sideMagnification = v.sideMagnification;
    values.headerFile = v.headerFile;
    values.note = v.note;
    return true;
}
