#pragma once
// Sounds the desktop plays for named events of the user interface.
#include <QString>

// Plays the desktop's sound for the named event (such as "MenuPopup"), without waiting and
// without a fallback sound. Linux desktops keep no such named sounds, and without the fallback
// an event that has no sound stays silent, so this plays nothing.
void PlaySoundAlias(const QString &alias);
