#pragma once
class TSeamList;

// Lists the slots of graph's seams, which the drawing windows (graph/gui) install.
void ListGraphSeams(TSeamList &list);
