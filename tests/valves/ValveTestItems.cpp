/*
 * Supplies preset answers for valve tests and builds catalogue pipes and fittings in memory. A
 * test sets the public fields of the valve objects, and the getters here return them, throw, or
 * fall back to the catalogue item. The builders form row numbers from a symbol and size indexes,
 * so a test can tell from the number which row was picked.
 */
#include "ValveTestItems.h"

#include "lib/messages/Exceptions.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/items/AddFittItem.h"

TTestValveItem::TTestValveItem() = default;

TTestValveItem::TTestValveItem(const QString &symbol, quint32 dnSet)
    : DnSet(dnSet)
{
    SetSymbol(symbol);
    SetTyp(1);
}

TTestValveItem::~TTestValveItem() = default;

double TTestValveItem::GetPriceForDn(quint8, quint8, quint8) const
{
    // The throw comes before Price is looked at, and the three sizes play no part in either
    // result.
    if (PriceThrows)
        throw Exception(QStringLiteral("price table damaged"));
    return Price;
}

TTestPlacedValve::TTestPlacedValve() = default;
TTestPlacedValve::~TTestPlacedValve() = default;

double TTestPlacedValve::GetR_KvPrim() const
{
    // An undefined Kv is also returned when KvFromCatalogue is off, so a test can have a valve
    // without a kv although its catalogue item has one.
    if (!IsUndefinedReal(Kv) || !KvFromCatalogue)
        return Kv;
    TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetKv(GetDnIndexPrim(), UndefReal) : UndefReal;
}

TCatItem *TFakeValveServices::FindDztCatItem(const QString &symbol) const
{
    // Noted before the lookup, so failed searches are recorded too; an unknown symbol gives null.
    Searched << symbol;
    return Items.value(symbol);
}

std::unique_ptr<TCatPipeItem> PipeWithAllConnectors(const char *symbol, const char *family, qint32 typ,
                                                    qint32 pipesConn)
{
    auto pipe = std::make_unique<TCatPipeItem>();
    pipe->SetSymbol(QString::fromLatin1(symbol));
    pipe->SetFamily(QString::fromLatin1(family));
    pipe->SetTyp(typ);
    pipe->SetPipesConn(pipesConn);
    pipe->SetHasConnData(true);
    AddDnRows(*pipe, {15, 20, 25, 32});
    // Connection type codes: DZ, DW, AG, IG.
    constexpr qint32 DZ = 0, DW = 5, AG = 100, IG = 105;
    auto closing = [](const QString &part) {
        if (part == QLatin1String("Gz"))
            return IG;
        if (part == QLatin1String("Gw"))
            return AG;
        if (part == QLatin1String("Mz"))
            return qint32(205);
        if (part == QLatin1String("Mw"))
            return qint32(200);
        if (part == QLatin1String("F"))
            return qint32(120);
        return part == QLatin1String("Dz") ? DW : DZ;
    };
    const auto &names = TCatPipeItem::ConnectorSymbolNames();
    for (int i = 0; i < TCatPipeItem::KConnectorCount; ++i) {
        QString name = QString::fromLatin1(names[size_t(i)]).mid(int(qstrlen("SymbolConn")));
        // Taken from the whole name before the next line shortens it, so connectors that differ
        // only in Red or Roz keep separate fittings. A name part DzRedGzRoz would then be cut to
        // Dz and Gz, giving end types 5 and 105.
        const QString fittingSymbol = QStringLiteral("%1-%2").arg(QString::fromLatin1(symbol), name.toUpper());
        name.remove(QStringLiteral("Roz")).replace(QStringLiteral("Red"), QStringLiteral(" "));
        const QString first = name.left(2);
        const QString second = name.mid(2).trimmed();
        auto *fitting = new TCatFittDn2Item();
        fitting->SetSymbol(fittingSymbol);
        fitting->SetConnItemsCount(2);
        fitting->SetConnType(1, closing(first));
        fitting->SetConnType(2, closing(second));
        // Indexes 0 to 7 go past the four sizes added above: each fitting gets 64 rows and covers
        // a pipe of up to eight sizes.
        for (int a = 0; a < 8; ++a)
            for (int b = 0; b < 8; ++b) {
                auto *row = new TFittDn2Item();
                row->SetDn1Index(a);
                row->SetDn2Index(b);
                row->SetCatSymbol(QStringLiteral("%1/%2/%3").arg(fittingSymbol).arg(a).arg(b));
                fitting->AddRow(row);
            }
        fitting->Compact();
        pipe->GetFittingCat()->AddItem(fitting, false);
        pipe->SetConnSymbol(i, fittingSymbol);
    }
    return pipe;
}

void AddDnRows(TCatPipeItem &pipe, std::initializer_list<qint32> dns)
{
    // Restarts at 1 on each call while the rows are appended, so a second call on the same pipe
    // repeats standard indexes.
    quint8 standard = 1;
    for (qint32 dn : dns) {
        auto row = std::make_unique<TPipeDnItem>();
        row->SetDnom(dn);
        row->SetDngInd(standard++);
        row->SetDins(dn / 1000.0);
        row->SetDout(dn / 1000.0 + 0.004);
        pipe.SetDnItem(pipe.GetDnCount(), std::move(row));
    }
}

std::unique_ptr<TCatFittDn2Item> TwoEndFitting(const char *symbol, qint32 type1, qint32 type2,
                                               const std::vector<std::pair<int, int>> &rows, const QString &number)
{
    auto item = std::make_unique<TCatFittDn2Item>();
    item->SetSymbol(QString::fromLatin1(symbol));
    item->SetConnItemsCount(2);
    item->SetConnType(1, type1);
    item->SetConnType(2, type2);
    for (const auto &[dn1, dn2] : rows) {
        auto *row = new TFittDn2Item();
        row->SetDn1Index(dn1);
        row->SetDn2Index(dn2);
        // A given number is shared by all rows; without one, each size pair has its own.
        row->SetCatSymbol(number.isEmpty() ? QStringLiteral("%1-%2-%3").arg(symbol).arg(dn1).arg(dn2) : number);
        item->AddRow(row);
    }
    return item;
}
