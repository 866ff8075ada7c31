#pragma once
// The underfloor steps of the design window around its settings and rooms tabs (installed into
// the design window's services by the rooms windows).
//
// Leaving the settings tab: the construction catalogue is shown for editing and selecting, and the
// default-system record of the construction module and the calculation and default records of the
// radiator and underfloor settings take over texts still being edited.
// Entering the settings tab: the default-system record is relinked to the current default system
// (unlinked, then linked, so that its fields show it).
// Entering the rooms tab: every construction refreshes its links and derived data.
// Each step does nothing while its module or part is missing.
void SettingsPageLeft();
void SettingsPageEntered();
void RoomsPageEntered();
// Puts the three steps into the design window's services.
void InstallDesignWindowSettingsSteps();
