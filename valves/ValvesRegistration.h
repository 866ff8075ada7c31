#pragma once

// The valves folder's start-up: its stream classes and the fixed type tables.
void RegisterValvesClasses();
