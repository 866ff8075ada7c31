// Carries the precompiled headers of the window tests (built with Qt Widgets).
