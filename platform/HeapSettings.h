#pragma once
// The heap as the drawing editor uses it. Every edit of a large plan makes and drops lists of all
// the objects it touches (the selection, the objects taken out, the undo step): by default the C
// library hands such blocks back to the system at once and maps new pages for the next step, each
// one faulted in again. The program keeps what it has grown instead, and grows the heap in one
// large stretch advised for huge pages, so that the start-up's objects fault in a few pages.
void KeepHeapForEditing();
