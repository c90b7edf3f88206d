#pragma once
// Command ids of the main frame's menus and toolbar. The framework's standard
// commands keep their usual numbers (the views post some of them, e.g. 57608).
namespace cmd {
// File
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrint = 57607;
constexpr int FilePrintDirect = 57608;
constexpr int FilePrintPreview = 57609;
constexpr int FileMru1 = 57616;  // .. FileMru1 + 3
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
// Window
constexpr int WindowNew = 57648;
constexpr int WindowCascade = 57650;
constexpr int WindowTile = 57651;
constexpr int WindowManager = 184;
constexpr int NextWindow = 61504;      // SC_NEXTWINDOW
constexpr int PreviousWindow = 61520;  // SC_PREVWINDOW
// View
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
constexpr int ViewCustomize = 126;
constexpr int LookFirst = 188;
constexpr int LookLast = 196;
constexpr int LookAtStart = 192;
// Help
constexpr int HelpFinder = 57667;
constexpr int Help = 57670;
constexpr int HelpFinder2 = 57671;
constexpr int ContextHelp = 57669;
// Tools
constexpr int NomToMath = 22773;
constexpr int Settings = 22776;
constexpr int HiddenSettings = 140;
constexpr int CenterDrill = 141;
constexpr int PrintToPdf = 22831;
constexpr int EditFlavor = 22791;
constexpr int NewFlavor = 22792;
constexpr int NewTolerance = 22795;
constexpr int EditTolerance = 22796;
constexpr int NewNominal = 22797;
constexpr int EditNominal = 22799;
constexpr int NewHeader = 22817;
constexpr int EditHeader = 22816;
constexpr int RevToNom = 172;
constexpr int Average = 22822;
}  // namespace cmd

// Message table strings of the frame.
constexpr int kToolbarTitle = 124;
constexpr int kCustomizeText = 125;
constexpr int kWindowManagerText = 185;
