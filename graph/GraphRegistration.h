#pragma once
// Start-up of the drawing layer: installs the drawing services the controls call.
void RegisterGraphClasses();
