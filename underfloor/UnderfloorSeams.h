#pragma once
// The seams of the underfloor layer: the catalogues the underfloor settings ask (valves, cabinets,
// constructions, systems, automation).
class TSeamList;
void ListUnderfloorSeams(TSeamList &list);
