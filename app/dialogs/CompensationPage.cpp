/*
 * Settings page for the probe-radius compensation options, backed either by the settings or by an
 * attached flavor. The constructor reads the settings, and SetFlavor may replace those values.
 * CreateControls builds the method buttons, the spacing row and the two check boxes, and
 * OnInitDialog, after the base, shows or hides the spacing row according to the method. A method
 * click and leaving the page both run the checked save and bring a refused spacing back into view.
 * OnOK either copies the four values into the flavor or writes them with WriteInt.
 */
#include "app/dialogs/CompensationPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "datafiles/FlavorFile.h"
#include "geometry/Settings.h"

namespace {

const char* const kSection = "Sorvi";

}  // namespace

CCompensationPage::CCompensationPage() : CSettingsPage(QObject::tr("Compensation").toStdString())
{
    // These defaults match the member initialisers, so without stored settings the page starts at
    // method 0, spacing 3, resort on and remove off.
    m_compensationMethod = GetSettingInt(kSection, "CompensationMethod", 0);
    m_filterSpacing = GetSettingInt(kSection, "FilterSpacing", 3);
    m_resortEnds = GetSettingInt(kSection, "ResortEnds", 1);
    m_removeSquare = GetSettingInt(kSection, "RemoveSquare", 0);
}

void CCompensationPage::SetFlavor(CFlavorFile* flavor)
{
    m_flavor = flavor;
    // Null only detaches the flavor: values copied from an earlier flavor stay in the page.
    if (!flavor)
        return;
    m_compensationMethod = flavor->m_compensationMethod;
    m_filterSpacing = flavor->m_filterSpacing;
    m_resortEnds = flavor->m_resortEnds;
    m_removeSquare = flavor->m_removeSquare;
}

void CCompensationPage::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* method = new QGroupBox(tr("Method"), this);
    auto* methodLayout = new QVBoxLayout(method);
    auto* method0 = NewControl<QRadioButton>(method, kMethod0Id, tr("Filtered points"));
    auto* method1 = NewControl<QRadioButton>(method, kMethod1Id, tr("Without filter"));
    methodLayout->addWidget(method0);
    methodLayout->addWidget(method1);
    connect(method0, &QRadioButton::clicked, this, [this] { OnMethodClicked(); });
    connect(method1, &QRadioButton::clicked, this, [this] { OnMethodClicked(); });
    layout->addWidget(method);

    // The edit and its two labels share one row, and ShowSpacing toggles all three by id.
    auto* spacing = new QGridLayout;
    spacing->addWidget(NewControl<QLabel>(this, kSpacingLabelId, tr("Filter spacing")), 0, 0);
    spacing->addWidget(NewControl<QLineEdit>(this, kFilterSpacingId), 0, 1);
    spacing->addWidget(NewControl<QLabel>(this, kSpacingUnitId, tr("points (1 to 50)")), 0, 2);
    layout->addLayout(spacing);
    layout->addWidget(NewControl<QCheckBox>(this, kResortEndsId, tr("Resort the ends")));
    layout->addWidget(NewControl<QCheckBox>(this, kRemoveSquareId, tr("Remove square ends")));
    layout->addStretch();
}

bool CCompensationPage::OnInitDialog()
{
    const bool done = CSettingsPage::OnInitDialog();
    // Any method other than 1 shows the spacing row, so a stored value such as 2 leaves it
    // visible.
    ShowSpacing(m_compensationMethod != 1);
    return done;
}

void CCompensationPage::DoDataExchange(CDataExchange& dx)
{
    dx.Radio({kMethod0Id, kMethod1Id}, m_compensationMethod);
    // Inclusive range: 1 and 50 pass, while 0 or 51 is refused and nothing on the page is stored.
    dx.Int(kFilterSpacingId, m_filterSpacing, 1, 50);
    dx.Check(kResortEndsId, m_resortEnds);
    dx.Check(kRemoveSquareId, m_removeSquare);
}

void CCompensationPage::OnMethodClicked()
{
    if (!UpdateData(true)) {
        // The spacing was refused: it stays in view so that it can be mended, also
        // when the method chosen would hide it.
        ShowSpacing(true);
        return;
    }
    // After a successful save, m_compensationMethod holds the index of the clicked button.
    ShowSpacing(m_compensationMethod != 1);
}

bool CCompensationPage::OnKillActive()
{
    if (CSettingsPage::OnKillActive())
        return true;
    // A refused spacing hidden behind method 1 would leave nothing to mend.
    ShowSpacing(true);
    return false;
}

void CCompensationPage::ShowSpacing(bool shown)
{
    // An id with no control on the page is skipped.
    for (int id : {kFilterSpacingId, kSpacingLabelId, kSpacingUnitId})
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(shown);
}

void CCompensationPage::OnOK()
{
    // The values go into the flavor and the method returns before any WriteInt, so a flavor edit
    // leaves the settings untouched.
    if (m_flavor) {
        m_flavor->m_compensationMethod = m_compensationMethod;
        m_flavor->m_filterSpacing = m_filterSpacing;
        m_flavor->m_resortEnds = m_resortEnds;
        m_flavor->m_removeSquare = m_removeSquare;
        return;
    }
    // The same keys the constructor reads, in the same order.
    WriteInt("CompensationMethod", m_compensationMethod);
    WriteInt("FilterSpacing", m_filterSpacing);
    WriteInt("ResortEnds", m_resortEnds);
    WriteInt("RemoveSquare", m_removeSquare);
}
