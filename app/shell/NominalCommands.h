#pragma once
// The two nominal-editor commands of the Tools menu (both behind the password gate,
// which the frame asks before they run).
//
// OnNewNominal (22797, a save dialog) and OnEditNominal (22799, an open dialog): the
// command's file dialog (NOM files), then the file is read in read-only mode (no math
// file written; a new name gives an empty editor after the reader's message) and the
// nominal editor runs on it; the editor writes the file itself. When the user wants the
// written file converted, the frame keeps its path as the pending nominal path and the
// nominal-to-math command (22773) is posted to the frame. Cancel in the file dialog ends
// the command silently.
class CMainFrame;

void OnNewNominal(CMainFrame& frame);
void OnEditNominal(CMainFrame& frame);
