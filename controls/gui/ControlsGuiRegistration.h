#pragma once
// Start-up of the base windows: installs what the layers below reach through their hooks.
void RegisterControlsWindows();
