/*
 * Provides radiator catalogue items with fixed data, and a small streamable valve class, for use
 * in tests. The builder functions return filled items that the caller owns: two radiators with set
 * dimensions and connection variants, one whose capacities are worked back from wanted outputs,
 * and a series that names its members. The valve class needs RegisterRadiatorTestClasses to enter
 * it in the stream registry, and FakeValveServices supplies the file format that goes with it.
 */
#include "RadiatorTestItems.h"

#include "catalogue/items/SeriesItems.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamRegistry.h"
#include "records/lookups/LookUp.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/RadiatorRows.h"

#include <cmath>

ZRG_STREAM_CLASS(TFakeBuiltInValve, TSDPPicCatItem, 64951)

TFakeBuiltInValve::TFakeBuiltInValve(const QString &symbol, qint32 typ, quint32 dnSet)
    : FDnSet(dnSet)
{
    SetSymbol(symbol);
    SetTyp(typ);
}

TFakeBuiltInValve::~TFakeBuiltInValve() = default;

// Reads the inherited part first and the set of diameters after it. Store writes in the same
// order, and the two have to be changed together.
void TFakeBuiltInValve::Load(TObjectStream &stream)
{
    TSDPPicCatItem::Load(stream);
    FDnSet = stream.ReadCardinal();
}

void TFakeBuiltInValve::Store(TObjectStream &stream)
{
    TSDPPicCatItem::Store(stream);
    stream.WriteCardinal(FDnSet);
}

void TFakeBuiltInValve::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicCatItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must itself be a TFakeBuiltInValve.
    static_cast<TFakeBuiltInValve &>(target).FDnSet = FDnSet;
}

void RegisterRadiatorTestClasses()
{
    // Remembers the first call, so tests may call this repeatedly and the class is registered
    // once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStreamClass<TFakeBuiltInValve>();
}

TFileVerInfo &FakeValveFileVerInfo()
{
    // Lives until the program ends, so the address returned by the services' function below stays
    // valid.
    static TFileVerInfo info({QStringLiteral("TESTVALVE1.0")});
    return info;
}

TRadiatorCatalogueServices FakeValveServices()
{
    TRadiatorCatalogueServices services;
    services.ValveFileVerInfo = [] { return &FakeValveFileVerInfo(); };
    return services;
}

namespace {

// Inserts at the current count, that is at the end, so rows keep the order in which the sizes are
// added.
void AddSize(TCatRadiatorItem &item, qint32 nel, double qcor = -1e17)
{
    auto row = std::make_unique<TRadNItem>();
    row->SetNel(nel);
    row->SetQcor(qcor);
    item.InsertSizeRow(item.SizeCount(), std::move(row));
}

} // namespace

std::unique_ptr<TCatRadiatorItem> SectionalRadiator(const QString &symbol)
{
    auto item = std::make_unique<TCatRadiatorItem>();
    item->SetSymbol(symbol);
    item->SetTyp(1);
    item->SetDescription(QStringLiteral("Gliederheizkörper 600"));
    item->SetProducer(QStringLiteral("Hersteller"));
    item->SetC1(6);
    item->SetC2(1);
    item->SetNC(1.3);
    item->SetA0(0);
    item->SetA1(0);
    item->SetH(0.6);
    item->SetH0(0.5);
    item->SetHel(0);
    item->SetG0(0.06);
    item->SetGel(0);
    item->SetL0(0);
    item->SetLel(0.1);
    item->SetF0(0);
    item->SetFel(0.25);
    item->SetV0L(0);
    item->SetVelL(0.5);
    item->SetM0(0);
    item->SetMel(1.2);
    item->SetCatSymbolTemplate(QStringLiteral("T1/%N2"));
    // The module tests depend on these numbers: they expect 6 to be accepted and 7 to be refused.
    for (qint32 nel : {4, 6, 10})
        AddSize(*item, nel);
    item->GetConnRow(0)->Beta3 = 1.0;
    item->GetConnRow(0)->KvCor = 1.0;
    // Called after the size and connection rows have been filled in; rows changed later would not
    // be part of what it computed.
    item->RecomputeMasks();
    return item;
}

std::unique_ptr<TCatRadiatorItem> PanelRadiator(const QString &symbol)
{
    auto item = std::make_unique<TCatRadiatorItem>();
    item->SetSymbol(symbol);
    item->SetTyp(3);
    item->SetDescription(QStringLiteral("Plattenheizkörper VK"));
    item->SetPrefL(true);
    item->SetC1(9);
    item->SetC2(0.95);
    item->SetNC(1.33);
    item->SetA0(0);
    item->SetA1(0);
    item->SetH(0.9);
    item->SetH0(0.85);
    item->SetHel(0);
    item->SetG0(0.1);
    item->SetGel(0);
    item->SetL0(0);
    item->SetLel(0.001);
    item->SetF0(0);
    item->SetFel(0.0018);
    item->SetV0L(0);
    item->SetVelL(0.005);
    item->SetM0(0);
    item->SetMel(0.03);
    item->SetDztSymbol(QStringLiteral("VK-EINSATZ"));
    item->SetCatSymbolTemplate(QStringLiteral("P22/%H3.0mm/%L4.0mm"));
    for (qint32 nel : {400, 600, 1000})
        AddSize(*item, nel);
    // Rows count from 0 in the order added above, so row 1 is size 600 and row 2 is size 1000, the
    // one marked as removed.
    item->GetSizeRow(1)->SetSymbol(QStringLiteral("600"));
    item->GetSizeRow(1)->SetD_CatSymbol(QStringLiteral("P22-0900-0600"));
    item->GetSizeRow(2)->SetItemPrice(250.5);
    item->GetSizeRow(2)->SetPriceCurrency(3);
    item->GetSizeRow(2)->SetPiecesInPackage(1);
    item->GetSizeRow(2)->SetRemoved(true);
    for (double b0 : {2.5, 3.5}) {
        auto row = std::make_unique<TRadKvDnItem>();
        row->b0 = b0;
        row->b1 = 0.5;
        item->InsertKvDnRow(item->KvDnRowCount(), std::move(row));
    }
    // Variants 7 and 16 are the ones given a factor. The connection test relies on 7 being offered
    // and 0 not.
    item->GetConnRow(7)->Beta3 = 1.0;
    item->GetConnRow(7)->KvCor = 0.8;
    item->GetConnRow(16)->Beta3 = 1.05;
    item->RecomputeMasks();
    return item;
}

std::unique_ptr<TCatRadiatorItem> RadiatorWithOutputs(const std::vector<double> &watts, const QString &symbol)
{
    auto item = std::make_unique<TCatRadiatorItem>();
    item->SetSymbol(symbol);
    item->SetTyp(2);
    // The same exponent goes into the item and into the inversion below; if they differed, the
    // item would no longer give the wanted outputs.
    const double m = 0.3;
    item->SetC1(1);
    item->SetC2(0);
    item->SetMC(m);
    item->SetA0(0);
    item->SetA1(0);
    item->SetH(0.6);
    item->SetG0(0.1);
    item->SetHel(0);
    item->SetGel(0);
    item->SetL0(0);
    item->SetLel(0.5);
    item->SetF0(0);
    item->SetFel(1);
    // The capacity K that gives the output Q: the exponent law solved for K.
    const double cpG = KRadiatorCp * KFixtureG;
    const double dT = KFixtureTs - KFixtureTi;
    // Sizes are numbered from 1 in the order of the list, so the first output belongs to size 1,
    // the second to size 2.
    qint32 nel = 1;
    for (double q : watts) {
        // q / (cpG * dT) is the wanted share of the largest possible output and has to stay below
        // 1, or the power has no finite real value. A share of 0.5 gives (0.5^-0.3 - 1) / 0.3,
        // about 0.77, which the next line scales to the capacity; an output of 0 gives capacity 0.
        const double x = (std::pow(1 - q / (cpG * dT), -m) - 1) / m;
        AddSize(*item, nel++, x * cpG / std::pow(dT, m));
    }
    return item;
}

std::unique_ptr<TCatRadiatorsSeriesItem> RadiatorSeries(const QString &symbol, std::initializer_list<QString> members)
{
    auto series = std::make_unique<TCatRadiatorsSeriesItem>();
    series->SetSymbol(symbol);
    for (const QString &member : members) {
        auto *row = new TSeriesItem();
        row->SetSymbol(member);
        // Members are appended in the order of the list, and nothing here checks that a radiator
        // of that symbol exists.
        series->PutMember(series->MemberCount(), row);
    }
    return series;
}

void FillRadiatorSearchFields(TLookUp &fields)
{
    // The numbers have gaps, for instance from 6 to 10 and from 30 to 37, so they are written out
    // beside the captions and must not be derived from the position.
    const struct {
        qint32 Id;
        const char *Caption;
    } all[] = {{0, "Symbol"}, {1, "Beschreibung"}, {2, "Hersteller"}, {3, "Bestellnummer"}, {4, "Andere Sprachen"},
               {5, "Doc - Beschreibung"}, {6, "Datei - Beschreibung"}, {10, "Armaturenkatalog"},
               {20, "Symbol des eingebauten Ventils"}, {30, "Anschrift"}, {37, "Sichtbares Symbol"},
               {38, "Sichtbares Symbol 16"}};
    for (const auto &f : all)
        fields.AddNewItem(QString::fromUtf8(f.Caption), QString(), f.Id);
}
