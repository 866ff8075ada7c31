/*
 * Accepts a sound request and drops it, so callers need no platform check.
 */
#include "platform/SystemSounds.h"

void PlaySoundAlias(const QString &) {}
