#pragma once
// The two tolerance file commands of the Tools menu (both behind the password gate,
// which the frame asks before they run).
//
// OnNewTolerance (22795) and OnEditTolerance (22796): the math file (open dialog), read
// into the airfoil model; then the tolerance file (a save dialog for a new file, an open
// dialog to edit one), read into a CToleranceFile; then the tolerance sheet, and on OK
// the sheet's working copies into the file and the file written (through a temporary
// file, so a failed write leaves the old file as it was: message 10039 for a new file,
// 10033 when editing). Cancel in any dialog ends the command with nothing written.
//
// The command ends with a message and nothing written when the math file cannot be read
// or holds no sections, or when a tolerance file that exists cannot be read (its reader's
// error names file and line); a tolerance file name that does not exist yet starts fresh.
// Editing against a model whose section count differs from the file's shows both counts
// and drops the file's sections whose names the model does not have.
class CMainFrame;

void OnNewTolerance(CMainFrame& frame);
void OnEditTolerance(CMainFrame& frame);
