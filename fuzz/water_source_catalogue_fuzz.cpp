// The water-source catalogue ("Zrodla_wody.wso"): sources and series over them, read by the
// catalogue from memory through the catalogue file hook (the series link their members while the
// catalogue takes them), then asked for their media and copied.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "pipes/CatWaterSourItem.h"
#include "pipes/PipesRegistration.h"
#include "records/RecordsRegistration.h"

namespace {

QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Zrodla_wody.wso"); }

void Init()
{
    // The classes are registered before the hook is installed, so they are known by the time a
    // catalogue is read.
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterPipesClasses();
    // Hands over the function itself, while Seeds and Run call it and pass its result.
    InstallCatalogueBytes(&WaterSourceCatalogueVerInfo);
}

void Seeds(TFuzzSeeds &seeds)
{
    AddCatalogueFileSeeds(seeds, QStringLiteral("water-sources"), QStringLiteral("Zrodla_wody.wso"),
                          WaterSourceCatalogueVerInfo(), [&](TCat &cat) {
        // Three plain sources of different types, so that the media questions in Exercise meet
        // more than one case.
        for (const auto &[symbol, typ] : {std::pair{"ZW1", 4}, std::pair{"CW1", 5}, std::pair{"CYR", 3}}) {
            auto *source = new TCatWaterSourItem();
            source->SetSymbol(QString::fromLatin1(symbol));
            source->SetTyp(typ);
            // The properties are a bit mask with just the bit of the type set: type 4 gives 16,
            // type 5 gives 32 and type 3 gives 8.
            source->SetProperties(quint16(1u << typ));
            source->SetCatSymbol(QStringLiteral("NR-") + QString::fromLatin1(symbol));
            cat.AddItem(source, false);
        }
        auto *series = new TCatWaterSourSeriesItem();
        series->SetSymbol(QStringLiteral("SERIE"));
        series->SetTyp(0);
        series->AddMember(QStringLiteral("ZW1"));
        series->AddMember(QStringLiteral("CW1"));
        // No source added above has this symbol, so the seed also holds a series member that
        // cannot be found among them, beside two that can.
        series->AddMember(QStringLiteral("FEHLT"));
        cat.AddItem(series, false);
    });
}

void Exercise(TCat &, TCatWaterSourItem0 &source)
{
    // The answers are dropped: the calls are made for what they do on items built from damaged
    // input.
    source.GetHasCW();
    source.GetHasCyr();
    QString caption;
    source.GetCatNumberCaption(0, caption);
}

void Run(const QByteArray &data)
{
    RunCatalogueFileItems<TCatWaterSourItem0>(data, CatalogueName(), WaterSourceCatalogueVerInfo(),
                                              QStringLiteral("water-source catalogue"), Exercise);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
