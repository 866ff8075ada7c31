#pragma once
// The window start-up: Qt's German texts, every folder's window half, then the shell's own window
// hooks.
void InitProgramWindows();
// Qt's own German texts (standard buttons, file, colour and font dialogs), from the translations
// installed with Qt; false when they are not installed. Installed once; removed again for tests.
bool InstallQtTranslations();
void RemoveQtTranslations();
// The windows' look: Qt's classic Windows style (sunken edit frames, captions on group frames),
// unless the user names one in QT_STYLE_OVERRIDE.
void UseProgramStyle();
class QStyle;
// That style, as the program uses it (none when Qt lacks the classic style).
QStyle *NewProgramStyle();
// The shell's parts of the windows: the buttons' captions from the options module, the hints
// switch, the update check's windows, and bringing the program forward when another copy asks.
void InstallShellWindowHooks();

class TSeamList;
// Lists the seams of every layer, engines and windows, with whether they are filled.
void ListProgramSeams(TSeamList &list);
