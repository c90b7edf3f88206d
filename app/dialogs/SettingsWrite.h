#pragma once
// Dialogs that store settings on OK tell the user when the settings file could
// not be written, so a value that was not stored never looks stored.
class QWidget;

// Shows message 11690 with the settings file's path unless written is true.
void ReportSettingsWrite(QWidget* parent, bool written);
