#pragma once
// File dialogs: ChooseFiles runs a request through the modal seam and checks the
// answer; the table of the tool commands' file dialogs gives each command's kind,
// default extension, filter and title (message ids). Cancel ends silently: the caller
// gets an empty path and shows nothing.
//
//   const std::string tol = RunCommandFileDialog(frame, 22795, 1);  // second dialog of 22795
//   if (tol.empty()) return;                                        // cancelled
#include <span>
#include <string>
#include <vector>

#include "app/dialogs/ModalSeam.h"

class QWidget;

// The chosen paths, checked: a name without an extension gets the default suffix
// (a Save always; an Open when the name as given does not exist); an Open whose file
// must exist and does not shows a message and asks again; a Save over an existing
// file asks whether to replace it (No asks again). Empty when cancelled.
std::vector<std::string> ChooseFiles(QWidget* parent, const FileDialogRequest& request);
// One path, or empty when cancelled.
std::string ChooseFile(QWidget* parent, const FileDialogRequest& request);

enum class FileDialogKind {
    Open,       // the file must exist
    Save,       // overwrite prompt
    ShortSave,  // a save without the sizing and explorer flags: here the same as Save
};

struct FileDialogRow {
    int command;             // the tool command
    int step;                // 0 the command's first file dialog, 1 its second
    FileDialogKind kind;
    const char* defaultExt;  // without the dot
    int filterId;            // message id of the filter text
    int titleId;             // message id of the title; 0 the toolkit's own
};

std::span<const FileDialogRow> FileDialogTable();
// The row of a command's file dialog; null when the command has none.
const FileDialogRow* FindFileDialogRow(int command, int step = 0);
// The request a row makes (initial file name empty).
FileDialogRequest RequestForRow(const FileDialogRow& row);
// The row's dialog: the chosen path, or empty when cancelled (or no such row).
std::string RunCommandFileDialog(QWidget* parent, int command, int step = 0);
