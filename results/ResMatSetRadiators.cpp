/*
 * Gathers the project's radiators into a material list and fills the print tables from it. The row
 * list calls the static handlers: one makes a product row, one makes a sub-row from an item, one
 * compares an item with an existing sub-row and one compares two sub-rows. TRadiatorKey reads an
 * item's fields the same way for making and for comparing, so an item matches the sub-row made
 * from it. For a printout, FillElement writes product rows to mdElementy and FillSize writes
 * sub-rows to mdRozmiary, into fields the constructor partly adds.
 */
#include "results/ResMatSetRadiators.h"

#include "lib/collections/Compare.h"
#include "lib/text/NumberedTexts.h"
#include "records/lookups/LookUp.h"
#include "results/MatCat.h"
#include "results/MatInstItemReads.h"
#include "results/MatItems.h"
#include "results/MatSetColumns.h"
#include "results/MatSetRows.h"
#include "results/ReportMemTable.h"
#include "tables/DBTabData.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/DatRadiator.h"

namespace {

// Null for an item of another kind as well as for a null item, so callers test the result before
// use.
const TDatRadiatorCustom *Radiator(const TLinesItem *item) { return dynamic_cast<const TDatRadiatorCustom *>(item); }

TCustomLookUp *ConnectionTypes()
{
    // The catalogue module may be absent. Null then travels on, and ConnectionCaption turns it
    // into an empty text.
    const TDM_CatRadiators *module = DM_CatRadiators();
    return module ? module->LUp_ConnTypes : nullptr;
}

QString ConnectionCaption(qint32 conn)
{
    TCustomLookUp *types = ConnectionTypes();
    return types ? TCustomLookUp::LookUpCaptionOfId(conn, types) : QString();
}

// The fields of a radiator as a sub-row keeps them.
struct TRadiatorKey {
    // Reads takes its values from the item whatever its kind. The radiator fields keep their
    // undefined defaults when the item is no radiator, so such items compare alike in these
    // fields.
    explicit TRadiatorKey(const TLinesItem *item) : Reads(item)
    {
        if (const TDatRadiatorCustom *radiator = Radiator(item)) {
            Nit = radiator->GetR_Nit();
            L = radiator->GetR_L();
            H = radiator->GetR_H();
            G = radiator->GetR_G();
            const qint32 conn = radiator->GetConn();
            // A sub-row keeps the connection in one byte, with 255 meaning none. The range is
            // tested before the cast because a plain cast would wrap: 300 would become 44, a
            // different connection. So 3 stays 3, while -1 and 300 both become 255.
            Conn = conn >= 0 && conn < 255 ? quint8(conn) : quint8(255);
        }
    }
    TMatInstItemReads Reads;
    qint32 Nit = UndefInt;
    double L = UndefReal, H = UndefReal, G = UndefReal;
    quint8 Conn = 255;
};
} // namespace

QString TDM_ResMatSetRadiators::RadiatorSizeText(const TDatRadiatorCustom &radiator)
{
    // The length goes out with three decimals. FormatReal's result is trimmed so that no padding
    // gets between the number and the start or the unit.
    if (radiator.IsSizedByLength())
        return FormatReal(48, 3, radiator.GetR_L()).trimmed() + QLatin1Char(' ') + LoadNumberedText(KLengthUnitText);
    const qint32 nit = radiator.GetR_Nit();
    // An undefined section count is turned into the undefined real first. Cast directly, the
    // integer marker would be printed as if it were a real number of sections.
    return FormatReal(48, 0, IsUndefinedInt(nit) ? UndefReal : double(nit)).trimmed() + QLatin1Char(' ')
           + LoadNumberedText(KPiecesUnitText);
}

TDM_ResMatSetRadiators::TDM_ResMatSetRadiators(QObject *owner)
    : TDM_CustomResMatSet(owner, QStringLiteral("DM_ResMatSetRadiators"))
{
    Cat_Mat->SetCaption(QStringLiteral("Katalog der im Projekt verwendeten Heizkörper"));
    // Ties the static handlers of this class to the row list, which makes and compares its rows
    // through them. The count handlers are bound for the same row and sub-row classes that those
    // handlers create, so the types here and there must change together.
    BindRowListHandlers<TDM_ResMatSetRadiators>(*ResMatItems);
    BindCountOnceHandlers<TMatRadiatorItem, TMatRadiatorSubItem>(*ResMatItems);
    TD_ResMatItems->SetCaption(QStringLiteral("!BMaterial- Heizkörper"));
    TD_ResMatSubItems->SetCaption(QStringLiteral("!BMaterial - Heizkörper - Sammeltabelle"));
    using K = TMatColumnKind;
    AddMatColumns(*this, {
        {"Typ", "Typ", "Typ", K::Typ, mcSubLine},
        {"Symbol", "Symbol", "DisplaySymbol", K::Text, mcSubLine, "", 1, "Katalogbezeichnung des Heizkörpers."},
        {"N_L", "n/L", "N_L", K::Text, mcSubLine, "szt./m"},
        {"Nit", "n!-el!=", "Nit", K::Integer, mcSubLine, "szt."},
        {"L", "L", "L", K::Real, mcSubLine, "m", 1, "Heizkörperlänge, [%U]."},
        {"Dn", "dn", "DN", K::Integer, mcSubLine, "mm", 1, "Nenndurchmesser der Heizkörperanschlüsse."},
        {"ConnectionType", "Anschl.", "Conn", K::Caption, mcSubLine, "", 1, "Anschlussmethode des Heizkörpers.",
         ConnectionTypes},
        {"CatSymbol", "Bestellnummer", "CatSymbol", K::Text, mcSubLine},
        {"VPro", "V!-pro", "VPro", K::Real, mcAll, "l", 1000, "Volumen der geplanten Heizkörper."},
        {"VExi", "V!-istn", "VExi", K::Real, mcAll, "l", 1000, "Volumen der vorhandenen Heizkörper."},
        {"V", "V", "V", K::Real, mcAll, "l", 1000, "Gesamtvolumen der Heizkörper."},
        {"MPro", "M!-pro!=", "MPro", K::Real, mcAll, "kg", 1, "Masse der geplanten Heizkörper"},
        {"MExi", "M!-istn!=", "MExi", K::Real, mcAll, "kg", 1, "Masse der vorhandenen Heizkörper"},
        {"M", "M", "M", K::Real, mcAll, "kg", 1, "Gesamtmasse der Heizkörper."},
        {"CountPro", "N!-pro", "CountPro", K::Integer, mcAll, "szt.", 1, "Anzahl der geplanten Heizkörper, [%U]."},
        {"CountExi", "N!-istn", "CountExi", K::Integer, mcAll, "szt.", 1, "Anzahl der vorhandenen Heizkörper, [%U]."},
        {"Count", "N", "Count", K::Integer, mcAll, "szt.", 1, "Gesamtanzahl der Heizkörper, [%U]."},
        {"Pricepro", "Price!- pro!=", "PricePro", K::Real, mcAll, "PLN", 1, "Preis der geplanten Heizkörper, [%U]."},
        {"PriceExi", "Cena!- istn!=", "PriceExi", K::Real, mcAll, "PLN", 1, "Preis der vorhandenen Heizkörper, [%U]."},
        {"Price", "Preis", "Price", K::Real, mcAll, "PLN", 1, "Gesamtpreis der Heizkörper, [%U]."},
        {"Producer", "Hersteller", "DisplayProducer", K::Text, mcSub},
        {"Description", "Beschreibung", "Description", K::Text, mcSub},
        {"Remarks", "Bemerkungen", "Remarks", K::Text, mcSubLine, "", 1, "Bemerkungen zu den Heizkörpern."},
    });
    // Both print tables get the same extra fields under different prefixes: Nit becomes PF_MNit in
    // mdElementy and PF_MSNit in mdRozmiary. FillElement and FillSize address fields by these
    // texts, so renaming one here means renaming it there. Whole numbers such as Nit and Dn are
    // kept as Real too.
    for (TReportMemTable *table : {mdElementy, mdRozmiary}) {
        const QString prefix = table == mdElementy ? QStringLiteral("PF_M") : QStringLiteral("PF_MS");
        for (const char *name : {"N_L", "DnStr", "ConnectionType"})
            table->AddField(prefix + QLatin1String(name), TMemFieldType::Text);
        table->AddField(prefix + QLatin1String("ConnectionType_Image"), TMemFieldType::Picture);
        for (const char *name : {"Nit", "L", "VPro", "VExi", "V", "MPro", "MExi", "M", "CountPro", "CountExi",
                                 "Pricepro", "PriceExi", "Dn"})
            table->AddField(prefix + QLatin1String(name), TMemFieldType::Real);
    }
}

TDM_ResMatSetRadiators::~TDM_ResMatSetRadiators() = default;

bool TDM_ResMatSetRadiators::PreparePrintout(TReport *report, qint32 occurrenceType)
{
    return PreparePrintoutFrom(report, occurrenceType, QStringLiteral("Rep_ResMatSetRadiators"));
}

void TDM_ResMatSetRadiators::FillElement(const TCustomMatItem *matItem)
{
    // The unchecked cast relies on ResMatItemsGetNewMatItem creating nothing but TMatRadiatorItem
    // rows for this set.
    const auto *row = static_cast<const TMatRadiatorItem *>(matItem);
    FillVMElement(row);
    auto set = [this](const char *name, const QVariant &value) { mdElementy->SetValue(QString::fromLatin1(name), value); };
    set("PF_MTyp", Cat_Mat->GetTypCaption(row->GetTyp()));
    set("PF_MSymbol", row->GetDisplaySymbol());
    set("PF_MProCount", IntToVariant(row->GetCountPro()));
    set("PF_MExiCount", IntToVariant(row->GetCountExi()));
}

void TDM_ResMatSetRadiators::FillSize(const TCustomMatSubItem *matSub)
{
    // As in FillElement, the cast holds because ResMatItemsGetNewMatSubItem makes only this
    // sub-row class.
    const auto *sub = static_cast<const TMatRadiatorSubItem *>(matSub);
    auto set = [this](const char *name, const QVariant &value) { mdRozmiary->SetValue(QString::fromLatin1(name), value); };
    set("PF_MSTyp", Cat_Mat->GetTypCaption(sub->GetTyp()));
    set("PF_MSSymbol", sub->GetSymbol());
    set("PF_MSN_L", sub->FSizeStr);
    set("PF_MSCatSymbol", sub->GetCatSymbol());
    // Count and price are both taken by occurrence, so the unit price worked out from them refers
    // to the same radiators.
    const double count = sub->CountByOccurrence();
    const double price = sub->PriceByOccurrence();
    set("PF_MSCount", count);
    set("PF_MSPrice", price);
    // Guards the division. With 3 pieces for 900 the unit price is 300; with a count of 0 the
    // field is not written at all.
    if (count > 0)
        set("UnitPrice", price / count);
    set("PF_MSProducer", sub->Owner() ? sub->Owner()->GetDisplayProducer() : QString());
    set("PF_MSDescription", sub->GetDescription());
    set("PF_MSRemarks", sub->GetRemarks());
    set("PF_MSNit", IntToVariant(sub->FNit));
    set("PF_MSL", RealToVariant(sub->FL));
    set("PF_MSDnStr", sub->FDnStr);
    set("PF_MSDn", IntToVariant(sub->FDN));
    set("PF_MSConnectionType", ConnectionCaption(sub->GetConn()));
    set("PF_MSV", sub->VByOccurrence());
    set("PF_MSM", sub->MByOccurrence());
}

void TDM_ResMatSetRadiators::ResMatItemsGetNewMatItem(TMatItems *, TLinesItem *, TCustomMatItem *&row)
{
    row = new TMatRadiatorItem;
}

void TDM_ResMatSetRadiators::ResMatItemsGetNewMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *&result)
{
    const TRadiatorKey key(inst);
    auto *sub = new TMatRadiatorSubItem;
    // Copies the values that come through Reads alone; the radiator's own fields follow one by one
    // from the key.
    TakePriceBlock(key.Reads, *sub);
    sub->FNit = key.Nit;
    sub->FL = key.L;
    sub->FH = key.H;
    sub->FG = key.G;
    sub->SetConnByte(key.Conn);
    sub->SetCatSymbol(key.Reads.CatSymbol());
    // The size text is only for display. It is derived from fields already in the key and takes no
    // part in the comparisons.
    if (const TDatRadiatorCustom *radiator = Radiator(inst))
        sub->FSizeStr = RadiatorSizeText(*radiator);
    sub->FDN = key.Reads.DnPrim();
    sub->SetRemarks(key.Reads.Remarks());
    // The new sub-row is handed to the caller through the reference; nothing here keeps or frees
    // it.
    result = sub;
}

void TDM_ResMatSetRadiators::ResMatItemsCompareInstItemAndSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *matSub, qint32 &result)
{
    const TRadiatorKey key(inst);
    const auto *sub = static_cast<TMatRadiatorSubItem *>(matSub);
    // Zero means the item belongs to this sub-row, and the first difference decides. Two radiators
    // alike in all but their remarks therefore land in two sub-rows. The order of the arguments
    // sets the sign for each field, so swapping them changes the search order.
    result = CompareTextLocale(key.Reads.DisplaySymbol(), sub->GetDisplaySymbol());
    if (result == 0)
        result = CompareInt(sub->FNit, key.Nit);
    if (result == 0)
        result = CompareReal(key.L, sub->FL);
    if (result == 0)
        result = CompareReal(key.H, sub->FH);
    if (result == 0)
        result = CompareReal(key.G, sub->FG);
    if (result == 0)
        result = CompareInt(key.Conn, sub->GetConnByte());
    if (result == 0)
        result = CompareTextLocale(sub->GetCatSymbol(), key.Reads.CatSymbol());
    if (result == 0)
        result = CompareInt(sub->FDN, key.Reads.DnPrim());
    if (result == 0)
        result = CompareTextLocale(sub->GetRemarks(), key.Reads.Remarks());
}

void TDM_ResMatSetRadiators::ResMatItemsCompareMatItemSubItems(TMatItems *, TCustomMatSubItem *matA, TCustomMatSubItem *matB, qint32 &result)
{
    const auto *a = static_cast<TMatRadiatorSubItem *>(matA);
    const auto *b = static_cast<TMatRadiatorSubItem *>(matB);
    // Compares the same fields as the item comparison, though in another sequence, with order
    // number and remark last. A field added to the sub-row identity has to go into TRadiatorKey,
    // the creating handler and both comparisons.
    result = CompareTextLocale(a->GetDisplaySymbol(), b->GetDisplaySymbol());
    if (result == 0)
        result = CompareInt(a->FNit, b->FNit);
    if (result == 0)
        result = CompareReal(b->FL, a->FL);
    if (result == 0)
        result = CompareReal(b->FH, a->FH);
    if (result == 0)
        result = CompareReal(b->FG, a->FG);
    if (result == 0)
        result = CompareInt(a->FDN, b->FDN);
    if (result == 0)
        result = CompareInt(a->GetConnByte(), b->GetConnByte());
    if (result == 0)
        result = CompareCatSymbolAndRemarks(*a, *b);
}
