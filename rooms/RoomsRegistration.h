#pragma once
// The start-up of the rooms subsystem's engine: its stream classes and file signatures.
void RegisterRoomsClasses();
