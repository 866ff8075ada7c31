#pragma once
// Installs the windows of the pipes layer's catalogue modules (made now or later).
void RegisterPipesWindows();
