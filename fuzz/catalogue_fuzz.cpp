// Catalogue files in the current form, read by the collection and by the catalogue component (see
// CatalogueFuzz.h).
#include "CatalogueFuzz.h"

namespace {

void Seeds(TFuzzSeeds &seeds) { CatalogueSeeds(seeds, TCatalogueFuzzForm::Current); }
void Run(const QByteArray &data) { RunCatalogue(data, TCatalogueFuzzForm::Current); }

} // namespace

ZRG_FUZZ_TARGET(InitCatalogueFuzz, Seeds, Run)
