#pragma once
// The seams of the controls' windows: the standard buttons' captions and the context help.
class TSeamList;
void ListControlsGuiSeams(TSeamList &list);
