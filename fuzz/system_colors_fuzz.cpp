// The system colours file "SystemKolory.col" ("SYCOLOR4.00"): each entry is the field-value list
// of the colour record. Whatever the file holds, the drawing module's colours catalogue ends with
// 256 entries numbered 0 to 255 that the colour table shows.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/geometry/QXColor.h"
#include "graph/GraphRegistration.h"
#include "graph/module/SystemCatalogueGenerator.h"
#include "lib/streams/FileVerInfo.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "tables/DBTabData.h"

#include <QFile>

namespace {

TGraphCatalogues *Catalogues()
{
    static TGraphCatalogues *catalogues = new TGraphCatalogues(nullptr, nullptr, nullptr);
    return catalogues;
}

QString ColorsFile() { return FuzzScratchFolder() + QLatin1Char('/') + QString::fromLatin1(KSystemColorsFile); }

void Init()
{
    InitCatalogueFuzz();
    RegisterGraphClasses();
    Catalogues();
    QFile file(ColorsFile());
    if (file.open(QIODevice::WriteOnly))
        file.close();
    InstallCatalogueBytes(&SystemColorsVerInfo);
}

void Seeds(TFuzzSeeds &seeds)
{
    ReadCatalogueFilesFromDisk();
    TCat typical;
    BuildSystemColors(typical);
    AddCatalogueSeed(seeds, QStringLiteral("typical"), typical, SystemColorsVerInfo());
    TCat full;
    full.SetSorted(false);
    for (qint32 i = 0; i < 260; ++i) {
        auto *color = new TQXColor();
        color->SetSymbol(QStringLiteral("F%1").arg(i));
        color->SetColor(i * 0x010203);
        full.AddItem(color, true);
    }
    AddCatalogueSeed(seeds, QStringLiteral("over256"), full, SystemColorsVerInfo());
    TCat empty;
    AddCatalogueSeed(seeds, QStringLiteral("empty"), empty, SystemColorsVerInfo());
    InstallCatalogueBytes(&SystemColorsVerInfo);
}

void Run(const QByteArray &data)
{
    RunCatalogueFile(data, ColorsFile(), SystemColorsVerInfo(), QStringLiteral("SystemKolory.col"), [](TCat &) {});
    TErrorsWriter messages;
    TErrorsWriterScope scope(&messages);
    SetCatalogueFuzzBytes(data);
    TGraphCatalogues *catalogues = Catalogues();
    catalogues->LoadSystemColors(ColorsFile());
    SetCatalogueFuzzBytes(QByteArray());
    TCat &colors = *catalogues->CatSystemColors;
    if (colors.GetCount() != 256 || catalogues->TD_QXColors->GetRowCount() != 256)
        FuzzFinding(QStringLiteral("the colours catalogue does not hold 256 entries"));
    for (qint32 i = 0; i < colors.GetCount(); ++i) {
        TCatItem *item = colors.GetCatItem(i);
        if (!dynamic_cast<TCustomQXColor *>(item) || item->ItemNumber() != i)
            FuzzFinding(QStringLiteral("colour entry %1 is not numbered in order").arg(i));
    }
    catalogues->R_QXColor->LinkObjectQuiet(colors.GetCatItem(255));
    catalogues->R_QXColor->LinkObjectQuiet(nullptr);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
