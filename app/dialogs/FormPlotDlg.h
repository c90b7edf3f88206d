#pragma once
// CFormPlotDlg: the parameters of an extra form-plot page of one section, asked for
// on a report page. The user picks the section, the best fit (algorithm, zone flags
// and weights, rotation and translation choices and limits, two-point percentages,
// iterations), the plot options, a header file and a note.
//
// Use (modal, through the modal seam):
//
//   BestFitRecord record;                          // the caller's start values
//   CFormPlotDlg dlg(analysis, record, view);
//   if (dlg.DoModal() == QDialog::Accepted) {
//       // record is filled; dlg.m_values.sectionRow, headerFile, note, the plot
//       // flags, separatePlots, plotValue1, plotValue2 and sideMagnification
//   }
//
// Ownership: the analysis and the record belong to the caller and must outlive the
// dialog; the dialog reads the analysis and reads and fills the record.
//
// Opening: when the setting LastPlotPart names the analysis's PART, the record takes
// the remembered set-up (settings LastPlot...), otherwise it keeps the caller's values;
// the first section row is chosen and its result cells give the tolerances.
// OK: the controls go into the record, the note into the notes file and the set-up
// into the settings; then the ranges are checked, and a value out of range keeps the
// dialog open (what was written stays written).
#include <string>

#include "app/dialogs/FormPlotSetup.h"
#include "app/dialogs/SorviDialog.h"

class CAnalysisFile;
class QComboBox;
class QListWidget;

class CFormPlotDlg : public CSorviDialog {
public:
    CFormPlotDlg(const CAnalysisFile& analysis, BestFitRecord& record, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

    // List 1161: the chosen row's tolerances into the tolerance controls.
    void OnSelectSection();
    // Combo 1160: the controls into the record, arranged for the new algorithm.
    void OnAlgorithmChange();
    // Combo 1164: the controls into the record; under algorithm 1 arranged again.
    void OnTranslationChange();
    // Button 1193: an existing report header file (HDR) into edit 1089.
    void OnBrowseHeader();
    // Button 1195: a note of the notes file into edit 1092.
    void OnRecallNote();

    // What the controls hold, as last exchanged; the caller reads the results here.
    FormPlotValues m_values;

    const BestFitRecord& Record() const { return m_record; }

private:
    // The controls shown, hidden and filled for the record's algorithm.
    void Arrange();
    // The controls into m_values (numbers checked, ranges not) and into the record.
    // False, record untouched, when a text is no number (the message was shown).
    bool Collect();
    // The eight tolerance controls from m_values.
    void ShowTolerances();
    QComboBox* Combo(int id) const;

    const CAnalysisFile& m_analysis;
    BestFitRecord& m_record;
    QListWidget* m_sections = nullptr;
    bool m_checkRanges = false;  // the exchange checks the ranges (OK's last step)
    bool m_busy = false;         // the dialog itself changes controls: no handlers
};
