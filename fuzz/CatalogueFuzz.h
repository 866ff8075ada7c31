#pragma once
// The catalogue file targets (current, 16-bit and index forms) share their set-up, seeds and run:
// the file's bytes reach the catalogue's reader through the catalogue file hook, from memory.
#include "FuzzSupport.h"

class TFileVerInfo;

enum class TCatalogueFuzzForm { Current, Short, Index, Index16 };

// The format of the fuzzed catalogue files.
TFileVerInfo &FuzzCatalogueInfo();
// Registers the classes up to the catalogue and installs the hook that opens the bytes of the
// input being run.
void InitCatalogueFuzz();
// The bytes the hook answers for every catalogue file opened (the input being run).
void SetCatalogueFuzzBytes(const QByteArray &data);
// For writers of seeds: files are read from disk again.
void ReadCatalogueFilesFromDisk();
void CatalogueSeeds(TFuzzSeeds &seeds, TCatalogueFuzzForm form);
void RunCatalogue(const QByteArray &data, TCatalogueFuzzForm form);
