/*
 * Applies the inherited stream class macro to both test item types.
 */
#include "DatObjectTestItems.h"

ZRG_STREAM_CLASS_INHERITED(THeatItem, TDatObject)
ZRG_STREAM_CLASS_INHERITED(TResultItem, TResObject)
