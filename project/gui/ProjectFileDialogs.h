#pragma once
// The file dialogs of the project document, installed into its hooks at start-up.
void InstallProjectFileDialogs();
