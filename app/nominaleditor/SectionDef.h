#pragma once
// CSectionDef: a section's name, level, LE and TE change, orientation and skew flag,
// for a new section (empty name) or an existing one (its name shown read-only). The
// dialog only collects the values; the caller reads the members after OK.
//
// A new name must be one word (no blank, tab or other white space) of at most
// kMaxSectionName bytes: the nominal file stores it as one token and the editor finds
// sections by it. Anything else, the empty name included, is refused with message
// 10166 and the dialog stays open with the members unchanged.
#include <string>

#include "app/dialogs/SorviDialog.h"

constexpr int kMaxSectionName = 80;
// True for a name the nominal file can carry as a section name.
bool IsSectionNameValid(const std::string& name);

class CSectionDef : public CSorviDialog {
public:
    static constexpr int kNameId = 1128;
    static constexpr int kZId = 1129;
    static constexpr int kLeChangeId = 1130;
    static constexpr int kTeChangeId = 1131;
    static constexpr int kOrientationId = 1215;  // rows: none, +X, -X, +Y, -Y
    static constexpr int kSkewedId = 1226;

    CSectionDef(const std::string& name, double z, double leChange, double teChange, int orientation,
                int skewed, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    double m_z;
    double m_leChange;
    double m_teChange;
    std::string m_name;
    int m_orientation;
    int m_skewed;

private:
    // An existing section keeps its name.
    const bool m_existing;
};
