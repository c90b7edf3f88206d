#pragma once
// The two flavor-file commands of the Tools menu (both behind the password gate,
// which the frame asks before they run).
//
// OnEditFlavor (22791): an open dialog for an existing flavor file; OnNewFlavor
// (22792): a save dialog (with the overwrite prompt). Then, for both:
//   - the flavor is read from the chosen path (CFlavorFile). A name that does not
//     exist gives the defaults silently; a name that exists gives its contents, so
//     "new" over an existing file edits that file.
//   - An existing file that cannot be read (the reader stopped at an error, which it
//     shows itself, or the file cannot be opened, shown here) is not edited: OK would
//     rewrite it without what the reader did not take. The reader's warnings (a best
//     fit chosen but not set up) do not keep the sheet from opening.
//   - CFlavorSheet runs; on OK the flavor is written back to the same path
//     (CFlavorFile::Write: the old file is replaced only by a complete new one, and
//     the writer shows its own warnings). A failed write shows message 10033 (edit)
//     or 10039 (new) with the path and the system's reason. Cancel writes nothing.
// Cancelling the file dialog ends the command silently.
class CMainFrame;

void OnEditFlavor(CMainFrame& frame);
void OnNewFlavor(CMainFrame& frame);
