// Catalogue files read as index entries, whose full items are read from the file on demand (see
// CatalogueFuzz.h).
#include "CatalogueFuzz.h"

namespace {

void Seeds(TFuzzSeeds &seeds) { CatalogueSeeds(seeds, TCatalogueFuzzForm::Index); }
void Run(const QByteArray &data) { RunCatalogue(data, TCatalogueFuzzForm::Index); }

} // namespace

ZRG_FUZZ_TARGET(InitCatalogueFuzz, Seeds, Run)
