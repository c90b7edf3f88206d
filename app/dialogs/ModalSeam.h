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
#include <optional>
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
    // The button that answered the box; nothing when it ended unanswered, the program's
    // event loops having ended under it (a signal, the main window closed).
    virtual std::optional<MsgAnswer> ShowMessageBox(QWidget* parent, const std::string& text, MessageKind kind,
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
// A box of one Ok button says a message; one of more buttons asks a question, and a box the
// program ended before it was answered gives No (YesNo) or Cancel.
MsgAnswer SorviMessageBox(QWidget* parent, const std::string& text, MessageKind kind = MessageKind::Error,
                          MsgButtons buttons = MsgButtons::Ok);
// Message id of the message table, formatted with its arguments.
MsgAnswer SorviMessageBox(QWidget* parent, int id, std::initializer_list<std::string_view> args = {},
                          MessageKind kind = MessageKind::Error, MsgButtons buttons = MsgButtons::Ok);

// A message to be said in a box: its number (0 for a text of its own, such as a reader's
// error text, which names its file and line itself), its text and kind.
struct BoxMessage {
    int id = 0;
    std::string text;
    MessageKind kind = MessageKind::Error;
};

// A message said in a box counts as said once its box is answered. Until then it is kept
// here, in the order it came: while it waits for its box (shown later from the event loop),
// while its box stands, and after its box ended unanswered as the program's event loops
// ended. What is still kept when the run ends is said where lines go (TakeKeptMessages).
//
// Keeps message to be shown later; its key.
unsigned KeepForBox(BoxMessage message);
struct KeptMessage {
    unsigned key;
    BoxMessage message;
};
// The oldest message kept whose box does not stand; nothing when there is none.
std::optional<KeptMessage> NextKeptMessage();
// The message of key was said otherwise (a line, the notice window): it is kept no longer.
void ForgetKeptMessage(unsigned key);
// Shows the kept message of key in a box over parent: true once the box is answered (or the
// message was said meanwhile); false when the box ended unanswered, the message kept still.
bool ShowKeptMessage(QWidget* parent, unsigned key);
// Says message in a box now, kept until the box is answered.
void SayInBox(QWidget* parent, BoxMessage message);
// Every message still kept, oldest first; none is kept from then on.
std::vector<BoxMessage> TakeKeptMessages();
