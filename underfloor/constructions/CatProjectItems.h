#pragma once
// The items a project keeps of a catalogue: the items of the module's Cat that are not predefined
// (int32 count, then each as an object). Reading replaces an item of the same symbol that is not
// predefined and refuses a count the data cannot hold or an object of another class.
class TDM_CustomDatCat;
class TObjectStream;
struct TStreamClass;

void StoreCatProjectItems(TDM_CustomDatCat &module, TObjectStream &stream);
void LoadCatProjectItems(TDM_CustomDatCat &module, TObjectStream &stream, const TStreamClass &itemClass);
