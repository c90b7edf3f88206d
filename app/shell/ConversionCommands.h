#pragma once
// The two conversion commands of the Tools menu (both behind the password gate,
// which the frame asks before they run).
//
// OnNomToMath (22773): CNomToMathDlg, preset with the frame's pending nominal path
// (the nominal editor leaves it there; taking it empties it). On OK the nominal file
// is converted into the math file (CNominalFile); without an error the math file
// opens as a document through the application, otherwise the error text is shown
// and nothing opens.
//
// OnRevToNom (172): CRevToNomDlg, which converts on its own OK.
class CMainFrame;

void OnNomToMath(CMainFrame& frame);
void OnRevToNom(CMainFrame& frame);
