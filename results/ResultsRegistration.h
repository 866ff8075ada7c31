#pragma once
// Start-up of the results layer: the stream classes of the material rows and the factories of its
// project parts. Called after RegisterValvesClasses.
class QObject;

void RegisterResultsClasses();

// Makes the results root, the results' project record (registered with the root first) and the
// container of the material sets; called once the project's modules exist.
void CreateResultModules(QObject *owner);
