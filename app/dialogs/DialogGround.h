#pragma once
// The ground every dialog of the application stands on; include this one header.
//
// - ModalSeam.h: every modal run, message box and file dialog goes through one seam
//   (DoModal, SorviMessageBox, ChooseFiles); tests install CScriptedModalSeam
//   (ScriptedModalSeam.h) and script the answers, so nothing waits offscreen.
// - DataExchange.h: controls named "c<id>" (NewControl, FindControl) and the data
//   exchange with range checks (CDataExchange): a failed check shows our standard
//   message, keeps the dialog open and stores nothing.
// - SorviDialog.h: CSorviDialog, a modal dialog with DoDataExchange, OnInitDialog,
//   OnOK and OnCancel.
// - PropertySheet.h: CSorviPropertySheet and CSorviPropertyPage: tabs, a page's
//   controls made when it is first shown, OK checks the active page and then asks
//   every shown page; a page never shown writes nothing.
// - FileDialogs.h: the file dialogs of the tool commands by command id.
//
// A new dialog, in short:
//
//   class CCenterDrillDlg : public CSorviDialog {
//   public:
//       explicit CCenterDrillDlg(QWidget* parent) : CSorviDialog(parent) {
//           m_weight = GetSettingDouble("Sorvi", "DrillWeight", 1.0);   // read in the constructor
//           auto* layout = new QVBoxLayout(this);
//           layout->addWidget(NewControl<QLineEdit>(this, 1006));
//           layout->addWidget(CreateOkCancel());
//       }
//       void DoDataExchange(CDataExchange& dx) override { dx.Double(1006, m_weight, 0.0, 10.0); }
//       void OnOK() override {
//           if (!UpdateData(true)) return;                                 // stays open
//           SetSettingDouble("Sorvi", "DrillWeight", m_weight);
//           EndDialog(QDialog::Accepted);
//       }
//       double m_weight;
//   };
//   CCenterDrillDlg dlg(frame); dlg.DoModal();
#include "app/dialogs/DataExchange.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/PropertySheet.h"
#include "app/dialogs/SorviDialog.h"
