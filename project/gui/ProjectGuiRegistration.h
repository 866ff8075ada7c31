#pragma once
// Start-up of the project's windows: the weather-station catalogue's item forms.
void RegisterProjectWindows();
