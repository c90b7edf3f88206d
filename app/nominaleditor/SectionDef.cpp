/*
 * Builds the section dialog and checks its entry. The constructor lays out one control per member,
 * and DoDataExchange moves the six members to and from those controls. OnInitDialog locks the name
 * of an existing section, and OnOK accepts only when the name of a new section passes
 * IsSectionNameValid. A refused OK puts every member back as it stood before the exchange.
 */
#include "app/nominaleditor/SectionDef.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "app/dialogs/ModalSeam.h"
#include "platform/NumberText.h"

namespace {

// Message: the section name is not one word of 1 to 80 characters.
constexpr int kMsgBadName = 10166;

} // namespace

// The length is counted in bytes of the std::string, not in characters, so a name of 80 multibyte
// characters can go over kMaxSectionName.
bool IsSectionNameValid(const std::string& name)
{
    if (name.empty() || name.size() > static_cast<size_t>(kMaxSectionName))
        return false;
    // A single character that IsSpaceChar accepts refuses the name: "A 1" fails at its blank,
    // while "A_1" passes.
    for (char c : name)
        if (IsSpaceChar(c))
            return false;
    return true;
}

// An empty name marks a new section. m_existing is fixed here and decides both the locking in
// OnInitDialog and the name check in OnOK.
CSectionDef::CSectionDef(const std::string& name, double z, double leChange, double teChange, int orientation,
                         int skewed, QWidget* parent)
    : CSorviDialog(parent),
      m_z(z),
      m_leChange(leChange),
      m_teChange(teChange),
      m_name(name),
      m_orientation(orientation),
      m_skewed(skewed),
      m_existing(!name.empty())
{
    setWindowTitle(tr("Section"));
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Name"), NewControl<QLineEdit>(this, kNameId));
    layout->addRow(tr("Z"), NewControl<QLineEdit>(this, kZId));
    layout->addRow(tr("LE change"), NewControl<QLineEdit>(this, kLeChangeId));
    layout->addRow(tr("TE change"), NewControl<QLineEdit>(this, kTeChangeId));
    auto* orientationBox = NewControl<QComboBox>(this, kOrientationId);
    // The item order gives the index kept in m_orientation: 0 none, 1 +X, 2 -X, 3 +Y, 4 -Y.
    orientationBox->addItems({tr("None"), "+X", "-X", "+Y", "-Y"});
    layout->addRow(tr("Orientation"), orientationBox);
    layout->addRow(QString(), NewControl<QCheckBox>(this, kSkewedId, tr("Skewed")));
    layout->addRow(CreateOkCancel());
}

void CSectionDef::DoDataExchange(CDataExchange& dx)
{
    dx.Double(kZId, m_z);
    dx.Double(kLeChangeId, m_leChange);
    dx.Double(kTeChangeId, m_teChange);
    dx.Text(kNameId, m_name);
    dx.ComboIndex(kOrientationId, m_orientation);
    dx.Check(kSkewedId, m_skewed);
}

bool CSectionDef::OnInitDialog()
{
    CSorviDialog::OnInitDialog();
    // The name of an existing section stays visible but cannot be edited, so OnOK never checks it.
    if (m_existing)
        GetDlgItem(kNameId)->setEnabled(false);
    return true;
}

void CSectionDef::OnOK()
{
    // The members are copied before UpdateData overwrites them from the controls, so that a
    // refused name can restore them.
    const double z = m_z, le = m_leChange, te = m_teChange;
    const std::string name = m_name;
    const int orientation = m_orientation, skewed = m_skewed;
    if (!UpdateData(true))
        return;
    if (!m_existing && !IsSectionNameValid(m_name)) {
        // The refused text is saved for the message before the members are restored.
        const std::string refused = m_name;
        // Nothing is kept from a refused OK.
        m_z = z, m_leChange = le, m_teChange = te, m_name = name, m_orientation = orientation, m_skewed = skewed;
        SorviMessageBox(this, kMsgBadName, {refused});
        FocusRefusedControl(this, kNameId);
        return;
    }
    EndDialog(QDialog::Accepted);
}
