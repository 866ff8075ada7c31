#pragma once
// The program's help: HTML pages shipped in the folder "Hilfe" beside the program, a help context
// opened in the desktop's browser at its anchor ("index.html#hc<context>").
#include <QString>
#include <QUrl>
#include <functional>

// The help folder; by default "Hilfe" beside the program.
QString HelpFolder();
void SetHelpFolder(const QString &folder);
// The address of a help context (the start page for 0 and below).
QUrl HelpContextUrl(int context);
// Opens an address in the desktop's browser; tests replace it.
std::function<bool(const QUrl &)> &HelpUrlOpener();
// Opens the help at a context; a missing help file is reported (519920) and answers false.
bool ShowHelpContext(int context);
