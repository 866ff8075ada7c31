#pragma once
// The format descriptor of view-format style files ("*.for").
#include "lib/streams/FileVerInfo.h"

// The one signature "MERCDSTY1.60"; made at start-up.
TFileVerInfo &StyleFileVerInfo();
