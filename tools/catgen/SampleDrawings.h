#pragma once
// The drawings of the sample house, drawn from the readable source "Beispiel_Zeichnung.tsv" into the
// project's drawings after the house is calculated (radiator lengths and coil spacings come from the
// design): per storey the walls, a room zone per room with the border strips where underfloor
// heating lies and the room's name, the coils as meanders and the radiators as rectangles, each
// linked to its room's receiver and labelled, the manifolds, and on the upper storey the supply and
// return runs from the manifold to every radiator; on the riser diagram the level marks, the heat
// source, the manifolds and the risers between them. Runs are entered through the pipe runs part's
// item record as the run table takes them (type, pipe type letter, riser, item number, DN,
// insulation, thickness, length ">" from the drawing) and labelled.
//
// Heat source and manifolds are plain rectangles with their name: the project has no item of
// either kind to link them to.
#include <QString>

QString SampleDrawingsFileName();

// Draws the sample's drawings into the project's drawings (the drawings module must exist). Raises
// ECatalogueSource for a bad row (with its line): an unknown drawing, storey, room, kind or layer,
// a malformed point list, a run entry the run table refuses.
void DrawSampleProject(const QString &fileName);
