#pragma once
// Selecting the value of a direct entry ("KV=", "DP=", "DZT=") in the control being edited.
class QObject;

// For a table cell editor or a field edit whose text begins with an entry prefix (case ignored):
// selects from behind the prefix to the end. Other texts and controls are left alone.
void SelectEntryValue(QObject *control);
