#pragma once
// The project part of a catalogue module as the settings parts write it after their records: the
// values of the module's calculation parameters, then its look-up group of selections. A module
// that does not exist (yet) is written as an empty list of values and an empty group, and its
// part is read and dropped, so project files keep their layout whether the module exists or not.
class TDM_CustomDatCat;
class TObjectStream;

void StoreCatalogueSelections(TDM_CustomDatCat *module, TObjectStream &stream);
void LoadCatalogueSelections(TDM_CustomDatCat *module, TObjectStream &stream);
