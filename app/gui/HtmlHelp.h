#pragma once
// The program's help: HTML pages shipped in the folder "Hilfe" beside the program, a help context
// opened in the desktop's browser at the anchor of its topic ("index.html#hc-drucken").
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The help folder; by default "Hilfe" beside the program.
QString HelpFolder();
void SetHelpFolder(const QString &folder);
// The topic of a help context: the anchor of its section of the start page ("hc-projekt", ...);
// empty for a context of no topic.
QString HelpTopicOf(int context);
// The anchors of every topic.
QStringList HelpTopics();
// The address of a help context: the start page at its topic's anchor (without one for 0 and
// below or a context of no topic).
QUrl HelpContextUrl(int context);
// Opens an address in the desktop's browser; tests replace it.
std::function<bool(const QUrl &)> &HelpUrlOpener();
// Opens the help at a context; a missing help file is reported (519920) and answers false.
bool ShowHelpContext(int context);
