#pragma once
// The seams of the library layer: the message boxes, the formula evaluator, the check result, the
// program caption and window services, links and currency names (installed by the layers above).
class TSeamList;
void ListLibSeams(TSeamList &list);
