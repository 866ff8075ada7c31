#pragma once
// Installs the windows of the valves layer's catalogue modules (made now or later).
void RegisterValvesWindows();
