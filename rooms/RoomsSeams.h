#pragma once
// The seams of the rooms layer: what the radiator catalogue asks of valves and pipes.
class TSeamList;
void ListRoomsSeams(TSeamList &list);
