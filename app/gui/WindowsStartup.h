#pragma once
// The start-up of the window halves: each installs what the engines reach through their hooks.
// Runs after InitProgram (app/Startup) and before the first window.
void InitProgramWindows();
