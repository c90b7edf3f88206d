/*
 * Shows the not-written message with the settings store's file path, and only when some write
 * failed.
 */
#include "app/dialogs/SettingsWrite.h"

#include "app/dialogs/ModalSeam.h"
#include "platform/SettingsStore.h"

namespace {

constexpr int kSettingsNotWritten = 11690;

}  // namespace

void ReportSettingsWrite(QWidget* parent, bool written)
{
    if (!written)
        SorviMessageBox(parent, kSettingsNotWritten, {CSettingsStore::Instance().GetPath()});
}
