// The radiator catalogue "Grzejniki.rad": radiator models with their size, flow-characteristic and
// connection rows and series of models, read by the catalogue from memory through the catalogue
// file hook, then attached, sized and stored; and the 16-bit records, headerless (first byte 1 a
// radiator, 2 a series; bit 7: compressed).
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "records/RecordsRegistration.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/RoomsRegistration.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/RadiatorRows.h"

#include <QFile>

namespace {

// Feeds the same input down two roads: as a whole catalogue file, and as a single 16-bit record
// when its variant is 1 or 2. Init registers the classes and sets the temperature limits that all
// later runs share. SeedRadiator and SeedSeries build the models for both kinds of seed, stored as
// a file or through Store16. Run sends radiators and series from either road through Exercise,
// which attaches, sizes and copies them; the record road then stores the item again.
QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Grzejniki.rad"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterRoomsClasses();
    // Both limits are set through returned references and hold for the whole process, so they are
    // in place before the first radiator is sized.
    RadDTMin() = 5;
    RadDTMax() = 30;
    InstallCatalogueBytes(&RadiatorCatalogueVerInfo);
}

// A model with sizes, a flow characteristic, connection factors and an order-number template.
std::unique_ptr<TCatRadiatorItem> SeedRadiator(const QString &symbol, bool byLength, std::initializer_list<qint32> nels)
{
    auto item = std::make_unique<TCatRadiatorItem>();
    item->SetSymbol(symbol);
    // byLength picks one of two consistent sets of values. The counts for length models are in the
    // hundreds and the step per count is small: 400 times 0.001 gives 0.4, the same as 4 times 0.1
    // for a model built of elements.
    item->SetTyp(byLength ? 3 : 1);
    item->SetPrefL(byLength);
    item->SetC1(6);
    item->SetC2(1);
    item->SetNC(1.3);
    item->SetA0(0.02);
    item->SetA1(0.1);
    using TSetter = void (TCatRadiatorItem::*)(double);
    // Pairs each setter with its value so that one loop applies them all; a setter fits here only
    // if it takes one double and returns nothing. Zeros are set explicitly as well.
    const std::pair<TSetter, double> values[] = {
        {&TCatRadiatorItem::SetH, 0.6},     {&TCatRadiatorItem::SetH0, 0.5},  {&TCatRadiatorItem::SetHel, 0.0},
        {&TCatRadiatorItem::SetG0, 0.06},   {&TCatRadiatorItem::SetGel, 0.0}, {&TCatRadiatorItem::SetL0, 0.0},
        {&TCatRadiatorItem::SetLel, byLength ? 0.001 : 0.1},                  {&TCatRadiatorItem::SetF0, 0.0},
        {&TCatRadiatorItem::SetFel, byLength ? 0.002 : 0.25},                 {&TCatRadiatorItem::SetV0, 0.0},
        {&TCatRadiatorItem::SetVel, 0.0005}, {&TCatRadiatorItem::SetM0, 0.0}, {&TCatRadiatorItem::SetMel, 1.2}};
    for (const auto &[set, value] : values)
        (item.get()->*set)(value);
    item->SetDztSymbol(QStringLiteral("V1"));
    item->SetCatSymbolTemplate(QStringLiteral("C11/%H3.0mm/%L4.0mm/%N2"));
    for (qint32 nel : nels) {
        auto row = std::make_unique<TRadNItem>();
        row->SetNel(nel);
        row->SetSymbol(QString::number(nel));
        row->SetItemPrice(100 + nel);
        row->SetPriceCurrency(1);
        // Inserting at the current count appends, so the rows keep the order of the list.
        item->InsertSizeRow(item->SizeCount(), std::move(row));
    }
    // The two flow rows differ only in b0, which lets a lookup land on either of them.
    for (double b0 : {1.5, 2.5}) {
        auto row = std::make_unique<TRadKvDnItem>();
        row->b0 = b0;
        row->b1 = 0.5;
        item->InsertKvDnRow(item->KvDnRowCount(), std::move(row));
    }
    // These pointers are used unchecked, so a new model must already have connection rows up to
    // index 15. Rows not named here keep their defaults.
    item->GetConnRow(0)->Beta3 = 1.0;
    item->GetConnRow(15)->Beta3 = 1.1;
    item->GetConnRow(15)->KvCor = 0.9;
    // Comes last, when the size, flow and connection rows are all filled, so that it works from
    // their final values.
    item->RecomputeMasks();
    return item;
}

// Builds a series from member symbols alone. Nothing is looked up here, so a series may name an
// item that is added later or never; the two series that name each other depend on this.
std::unique_ptr<TCatRadiatorsSeriesItem> SeedSeries(const QString &symbol, std::initializer_list<QString> members)
{
    auto series = std::make_unique<TCatRadiatorsSeriesItem>();
    series->SetSymbol(symbol);
    series->SetTyp(1);
    for (const QString &member : members) {
        auto *row = new TSeriesItem();
        row->SetSymbol(member);
        // The row is a plain pointer handed to the series, and nothing here deletes it afterwards.
        series->PutMember(series->MemberCount(), row);
    }
    return series;
}

void Seeds(TFuzzSeeds &seeds)
{
    AddCatalogueFileSeeds(seeds, QStringLiteral("radiators"), QStringLiteral("Grzejniki.rad"),
                          RadiatorCatalogueVerInfo(), [&](TCat &cat) {
        // With sorting off the items go in as listed, so S1 stands before the S2 that it names.
        cat.SetSorted(false);
        cat.AddItem(SeedRadiator(QStringLiteral("CZL"), false, {4, 6, 10}).release(), false);
        cat.AddItem(SeedRadiator(QStringLiteral("PLY"), true, {400, 600}).release(), false);
        cat.AddItem(SeedSeries(QStringLiteral("REIHE"), {QStringLiteral("CZL"), QStringLiteral("PLY")}).release(), false);
        // A series that names itself through another one.
        cat.AddItem(SeedSeries(QStringLiteral("S1"), {QStringLiteral("S2")}).release(), false);
        cat.AddItem(SeedSeries(QStringLiteral("S2"), {QStringLiteral("S1"), QStringLiteral("CZL")}).release(), false);
    });
    for (bool z : {false, true}) {
        // Gives a plain and a compressed record of each kind. The radiator includes the count -5,
        // so a negative number is stored too, with a price of 95.
        seeds.Add(z ? QStringLiteral("radiator16-z") : QStringLiteral("radiator16"),
                  FuzzSeed(1, z, [](TObjectStream &s) { SeedRadiator(QStringLiteral("CZL"), false, {5, -5, 30})->Store16(s); },
                           false));
        seeds.Add(z ? QStringLiteral("series16-z") : QStringLiteral("series16"),
                  FuzzSeed(2, z, [](TObjectStream &s) {
                      SeedSeries(QStringLiteral("REIHE"), {QStringLiteral("CZL")})->Store16(s);
                  }, false));
    }
}

// What the program asks of a loaded radiator or series.
void Exercise(TCatRadiatorItem0 &item, TCustomCat &cat)
{
    // The owner is set before the after-add step, so the item knows its catalogue when that step
    // runs.
    item.SetOwnerCat(&cat);
    item.AfterAddToCat(&cat);
    // These three are passed to all six SelectSize calls, and the Q left at the end goes on to
    // CalcFlowForOutput below.
    qint32 row = 0;
    double Q = 0;
    quint8 status = 0;
    for (double Qreq : {0.0, 800.0, 5000.0}) {
        item.SelectSize(row, Q, 70, 20, 0.03, Qreq, 1.1, 1.0, 0.7, status);
        // The third and fourth arguments are equal here, so any difference taken between them is
        // zero; in the call above it is 50.
        item.SelectSize(row, Q, 20, 20, 0.03, Qreq, 1.0, 0, -1e17, status);
    }
    item.GetKv(1, 0, 0);
    item.GetKv(255, 99, 40);
    // As a signed number this is -2147483647, one above the lowest 32-bit value, so arithmetic on
    // the count meets the edge of its range.
    item.GetLength(qint32(0x80000001));
    item.GetMinLength();
    item.GetMaxHeight();
    item.GetDefConn();
    item.HasSize(0.6);
    // A series fails this cast and skips the block, which needs the size rows and coefficients of
    // a single model.
    if (auto *radiator = dynamic_cast<TCatRadiatorItem *>(&item)) {
        // The bound is inclusive, so the index just past the last row is asked as well: three
        // sizes give i from 0 to 3, and a model without sizes still gets 0. The cap of 40 limits
        // long inputs.
        for (qint32 i = 0; i <= radiator->SizeCount() && i < 40; ++i) {
            radiator->CalcOutput(i, 75, 20, 0.02, 1);
            double G = 0;
            radiator->CalcFlowForOutput(i, Q, 75, 20, 900, 1, status, G);
            radiator->GetSizeOrderNumber(i);
            double V = 0, M = 0, X = 0;
            radiator->GetWaterAndMass(i, 2, V, M, X);
        }
        CalcRadiatorOutput(75, 65, 20, radiator->GetC1(), radiator->GetC2(), radiator->GetMC(), radiator->GetA0(),
                           radiator->GetA1(), 10, radiator->GetF0(), radiator->GetFel());
    }
    item.Compact();
    // The copy is made after Compact, so it is taken from the compacted item, and it is freed at
    // the end of the function.
    std::unique_ptr<TStreamableObject> copy(item.MakeCopy());
}

void Run(const QByteArray &data)
{
    TErrorsWriter messages;
    // Declared after the writer it points to, so it is destroyed first and the writer outlasts it.
    TErrorsWriterScope scope(&messages);
    RunCatalogueFile(data, CatalogueName(), RadiatorCatalogueVerInfo(), QStringLiteral("radiator catalogue"), [](TCat &cat) {
        // At most 64 entries are exercised. The cast lets both radiators and series through and
        // skips null entries and other types.
        for (qint32 i = 0; i < cat.GetCount() && i < 64; ++i)
            if (auto *item = dynamic_cast<TCatRadiatorItem0 *>(cat.GetCatItem(i)))
                Exercise(*item, cat);
    });
    // The 16-bit records.
    const TFuzzInput input = SplitFuzzInput(data);
    // Other variants have no record form and end here, after the catalogue road has already run.
    if (input.Variant == 1 || input.Variant == 2) {
        ReadsWithinContract([&] {
            auto stream = FuzzStream(input, false);
            std::unique_ptr<TCatRadiatorItem0> item;
            if (input.Variant == 1)
                item = std::make_unique<TCatRadiatorItem>();
            else
                item = std::make_unique<TCatRadiatorsSeriesItem>();
            item->Load16(*stream);
            FinishFuzzStream(*stream);
            // An empty catalogue that serves only as owner. The item is not added to it, so the
            // unique_ptr remains the one that frees the item.
            TCat owner;
            Exercise(*item, owner);
            TObjectStream out;
            out.SetTextWidth(false);
            item->Store16(out);
        });
    }
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
