#pragma once
// Start-up of the drawing layer: registers the drawing classes with the stream registry (in the
// order and under the codes of the drawing classes' table, as each class is built) and installs
// the drawing editor for the objects and the drawing (EditorSettings), the drawing services the
// controls call, the drawn-item services of the project layer and the plot data's editing of the
// drawings it prints. A second call registers nothing new; a class
// under a code another class holds stops start-up (EObjectStream cause -4).
void RegisterGraphClasses();
