#pragma once
// CAverageDlg: the averaging dialog. The user names the averaged output file and
// lists the averaging files (".AVG") to combine; OK runs the averaging
// (AverageFiles) and closes the dialog only when the output was written; an output
// that cannot be created (said before anything is read) or completed is said with the
// system's reason (message 10039), the field focused to be mended.
#include <QDialog>
#include <QStringList>
#include <string>

class QLineEdit;
class QPlainTextEdit;

class CAverageDlg : public QDialog {
public:
    explicit CAverageDlg(QWidget* parent = nullptr);

    // Save dialog for the output (default extension RPT); the chosen path becomes
    // the output name.
    void OnBrowseOutput();
    // Multi-select Open dialog for the inputs (extension AVG); see AddInputs.
    void OnBrowseInputs();
    // Appends every selected path not yet in the list, joined by "\r\n".
    void AddInputs(const QStringList& selected);
    // The averaging run; the dialog closes with OK only when the output was written.
    void OnOK();
    // save: the controls' texts into the members; otherwise the members into the controls.
    void DoDataExchange(bool save);

    void accept() override { OnOK(); }

    std::string m_outputName;  // path of the averaged output file
    std::string m_inputList;   // input paths joined by "\r\n"

    QLineEdit* OutputEdit() const { return m_outputEdit; }
    QPlainTextEdit* InputEdit() const { return m_inputEdit; }

private:
    QLineEdit* m_outputEdit = nullptr;
    QPlainTextEdit* m_inputEdit = nullptr;
};
