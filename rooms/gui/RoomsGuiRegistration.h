#pragma once
// Installs the windows of the rooms layer's catalogue modules (made now or later).
void RegisterRoomsWindows();
