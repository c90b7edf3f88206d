#include "app/dialogs/FilePropertyDialog.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "analysis/AnalysisFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// Labels of the analysis, nominal, tolerance and flavor file.
constexpr int kLabelIds[4] = {10242, 10243, 10244, 10245};

QTreeWidget* List(const QWidget* dialog) { return FindControl<QTreeWidget>(dialog, CFilePropertyDialog::kListId); }

// A nominal file (.NOM) is kept with the path it was found at; a math file named on the
// NOMINAL line keeps the name as written, and the path it was found at is the math file's.
std::string NominalPath(const CAnalysisFile& analysis)
{
    const std::string& named = analysis.m_nominalFile;
    const bool isMath = named.size() >= 4 && ToUpper(named.substr(named.size() - 4)) == ".MTH";
    return isMath && !analysis.m_mathFile.empty() ? analysis.m_mathFile : named;
}

}  // namespace

CFilePropertyDialog::CFilePropertyDialog(const CAnalysisFile* analysis, QWidget* parent)
    : CSorviDialog(parent), m_analysis(analysis)
{
    setWindowTitle(tr("File Properties"));
    auto* layout = new QVBoxLayout(this);
    // Two columns in place of a tab-stopped list: the paths line up whatever the font.
    auto* list = NewControl<QTreeWidget>(this, kListId);
    list->setColumnCount(2);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setTextElideMode(Qt::ElideMiddle);
    list->setMinimumWidth(560);
    list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    list->header()->setStretchLastSection(true);
    layout->addWidget(list);
    layout->addWidget(CreateOkCancel());
}

bool CFilePropertyDialog::OnInitDialog()
{
    // The analysis is read when the dialog first shows, once.
    if (!m_filled) {
        m_filled = true;
        std::string paths[4];
        if (m_analysis) {
            paths[0] = m_analysis->GetPathName();
            paths[1] = NominalPath(*m_analysis);
            paths[2] = m_analysis->m_toleranceFile;
            if (m_analysis->m_flavor)
                paths[3] = m_analysis->m_flavor->GetPathName();
        }
        QTreeWidget* list = List(this);
        for (int row = 0; row < 4; ++row) {
            // Item texts are plain text: a path never turns into markup.
            auto* item = new QTreeWidgetItem(list);
            item->setText(0, QString::fromStdString(FormatMessage(kLabelIds[row])));
            item->setText(1, QString::fromStdString(paths[row]));
        }
        list->resizeColumnToContents(0);
    }
    return CSorviDialog::OnInitDialog();
}

int CFilePropertyDialog::RowCount() const { return List(this)->topLevelItemCount(); }

std::string CFilePropertyDialog::RowLabel(int row) const
{
    const QTreeWidgetItem* item = List(this)->topLevelItem(row);
    return item ? item->text(0).toStdString() : std::string();
}

std::string CFilePropertyDialog::RowPath(int row) const
{
    const QTreeWidgetItem* item = List(this)->topLevelItem(row);
    return item ? item->text(1).toStdString() : std::string();
}
