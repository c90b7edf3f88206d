#include "app/dialogs/ModalSeam.h"

#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

namespace {

class CInteractiveModalSeam : public IModalSeam {
public:
    int RunModal(QDialog& dialog) override { return dialog.exec(); }

    MsgAnswer ShowMessageBox(QWidget* parent, const std::string& text, MessageKind kind,
                             MsgButtons buttons) override
    {
        QMessageBox::StandardButtons set = QMessageBox::Ok;
        switch (buttons) {
        case MsgButtons::Ok: set = QMessageBox::Ok; break;
        case MsgButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
        case MsgButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        }
        const QMessageBox::Icon icon = kind == MessageKind::Error     ? QMessageBox::Critical
                                       : kind == MessageKind::Warning ? QMessageBox::Warning
                                                                      : QMessageBox::Information;
        QMessageBox box(icon, QStringLiteral("Sorvi"), QString::fromStdString(text), set, parent);
        switch (box.exec()) {
        case QMessageBox::Ok: return MsgAnswer::Ok;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        default: return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
        }
    }

    std::vector<std::string> AskFileNames(QWidget* parent, const FileDialogRequest& request) override
    {
        const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, request);
        std::vector<std::string> paths;
        if (dialog->exec() != QDialog::Accepted)
            return paths;
        for (const QString& p : dialog->selectedFiles())
            paths.push_back(p.toStdString());
        return paths;
    }
};

CInteractiveModalSeam g_interactive;
IModalSeam* g_seam = &g_interactive;

}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QString::fromStdString(request.title),
                                                QString::fromStdString(request.initialPath),
                                                QString::fromStdString(request.filter));
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(request.save       ? QFileDialog::AnyFile
                        : request.multiple ? QFileDialog::ExistingFiles
                        : request.mustExist ? QFileDialog::ExistingFile
                                            : QFileDialog::AnyFile);
    // The caller asks about replacing, with the suffix already added.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.defaultSuffix.empty())
        dialog->setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    // Qt's own dialog (no desktop one) starts with columns of fixed widths that run past
    // its default width: size, type and date take the width of what they show, the name
    // the rest, and the dialog is as wide as that needs, within the screen.
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        QSize size = dialog->sizeHint().expandedTo(QSize(800, 500));
        if (const QScreen* screen = dialog->screen())
            size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
        dialog->resize(size);
    }
    return dialog;
}

IModalSeam& GetModalSeam()
{
    return *g_seam;
}

IModalSeam* SetModalSeam(IModalSeam* seam)
{
    IModalSeam* previous = g_seam;
    g_seam = seam ? seam : &g_interactive;
    return previous;
}

int DoModal(QDialog& dialog)
{
    return GetModalSeam().RunModal(dialog);
}

MsgAnswer SorviMessageBox(QWidget* parent, const std::string& text, MessageKind kind, MsgButtons buttons)
{
    return GetModalSeam().ShowMessageBox(parent, text, kind, buttons);
}

MsgAnswer SorviMessageBox(QWidget* parent, int id, std::initializer_list<std::string_view> args, MessageKind kind,
                          MsgButtons buttons)
{
    return SorviMessageBox(parent, FormatMessage(id, args), kind, buttons);
}
