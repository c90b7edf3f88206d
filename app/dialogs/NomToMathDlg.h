#pragma once
// CNomToMathDlg: asks for the nominal file (NOM) to convert and the math file (MTH)
// to write. The math path follows the nominal path (MakeMathPath: the file-name
// part's extension becomes ".MTH") whenever the nominal path is set: on
// initialisation, after Browse and when the nominal edit loses the focus. OK takes
// both edits as they stand, so a math path typed by hand is kept (unless the
// nominal path changed after it, see OnOK); an empty math path lets the conversion
// derive it. The conversion itself is the caller's.
#include <string>

#include "app/dialogs/SorviDialog.h"

class QLineEdit;

class CNomToMathDlg : public CSorviDialog {
public:
    explicit CNomToMathDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // Both edits into the paths, then closes. A nominal path changed without the
    // edit losing the focus (Enter pressed in it) derives the math path first, as
    // leaving the edit would have.
    void OnOK() override;
    // Button 1001: an open dialog for an existing nominal file.
    void OnBrowseNominal();
    // Edit 1000 lost the focus: its text is the nominal path, the math path follows.
    void OnChangeNominal();

    static constexpr int kNominalId = 1000;
    static constexpr int kBrowseId = 1001;
    static constexpr int kMathId = 1002;

    // Both empty until set; the caller may preset the nominal path.
    std::string m_nominalPath;
    std::string m_mathPath;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The math path from the nominal path, shown in edit 1002.
    void DeriveMathPath();

    QLineEdit* m_nominalEdit;
    QLineEdit* m_mathEdit;
};
