// Catalogue files in the old 16-bit form, read as full items and as index entries (see
// CatalogueFuzz.h).
#include "CatalogueFuzz.h"

namespace {

void Seeds(TFuzzSeeds &seeds) { CatalogueSeeds(seeds, TCatalogueFuzzForm::Short); }
void Run(const QByteArray &data)
{
    RunCatalogue(data, TCatalogueFuzzForm::Short);
    RunCatalogue(data, TCatalogueFuzzForm::Index16);
}

} // namespace

ZRG_FUZZ_TARGET(InitCatalogueFuzz, Seeds, Run)
