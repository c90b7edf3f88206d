#pragma once
// The one place where the application waits for the user: modal dialogs, message
// boxes and file dialogs all go through the active IModalSeam. The interactive seam
// (the default) runs them for real; tests install CScriptedModalSeam
// (app/dialogs/ScriptedModalSeam.h), which answers from a script and never waits.
//
// Code never calls QDialog::exec, QMessageBox or QFileDialog itself: it calls
// DoModal, SorviMessageBox or ChooseFiles (app/dialogs/FileDialogs.h).
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"

class QDialog;
class QFileDialog;
class QWidget;

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// What a file dialog asks; the seam shows it, the caller checks the answer
// (ChooseFiles adds the default suffix, the overwrite prompt and the must-exist check).
struct FileDialogRequest {
    bool save = false;           // a Save dialog; else Open
    bool multiple = false;       // Open only: several files may be chosen
    bool mustExist = false;      // Open: the file must exist
    bool overwritePrompt = false;  // Save: ask before an existing file is replaced
    std::string title;           // empty: the toolkit's own ("Open", "Save As")
    std::string filter;          // "Flavor files (*.FLV *.flv);;All files (*)"
    std::string defaultSuffix;   // without the dot; empty: none
    std::string initialPath;     // a folder or file name; empty: none
};

class IModalSeam {
public:
    virtual ~IModalSeam() = default;
    // Runs the dialog modally; QDialog::Accepted or QDialog::Rejected.
    virtual int RunModal(QDialog& dialog) = 0;
    virtual MsgAnswer ShowMessageBox(QWidget* parent, const std::string& text, MessageKind kind,
                                     MsgButtons buttons) = 0;
    // The chosen paths as the dialog gives them; empty when cancelled.
    virtual std::vector<std::string> AskFileNames(QWidget* parent, const FileDialogRequest& request) = 0;
};

// The file dialog the interactive seam runs for a request, not yet shown: wide enough
// for its columns, which take the width of what they show.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const FileDialogRequest& request);

// The active seam (never null): by default the interactive one.
IModalSeam& GetModalSeam();
// Installs a seam (null restores the interactive one); returns the previous one.
IModalSeam* SetModalSeam(IModalSeam* seam);

// A modal run of the dialog through the seam.
int DoModal(QDialog& dialog);
MsgAnswer SorviMessageBox(QWidget* parent, const std::string& text, MessageKind kind = MessageKind::Error,
                          MsgButtons buttons = MsgButtons::Ok);
// Message id of the message table, formatted with its arguments.
MsgAnswer SorviMessageBox(QWidget* parent, int id, std::initializer_list<std::string_view> args = {},
                          MessageKind kind = MessageKind::Error, MsgButtons buttons = MsgButtons::Ok);
