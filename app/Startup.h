#pragma once
// The program's start-up order.

// Registers the streamable classes of every folder, in the fixed order of the program.
// A second class under a registered code raises EObjectStream (cause -4): the program must not start.
void RegisterAllClasses();

// The set-up that runs before any window: environment, header identifiers, class registry.
void InitProgram();

// After every data module exists and before the main window: the field and record groups
// resolve the member names they were given.
void ResolveDataModuleGroups();

class TSeamList;
// Lists the seams of every engine layer and of the shell's engine with whether they are filled.
void ListEngineSeams(TSeamList &list);
