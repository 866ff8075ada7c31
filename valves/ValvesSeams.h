#pragma once
// The seams of the valves layer: what placed valves ask of the valve catalogue module and of the
// receivers.
class TSeamList;
void ListValvesSeams(TSeamList &list);
