/*
 * Collects the pipes of an installation by symbol and nominal diameter and sums their lengths,
 * along with the amounts other material sets also count. The constructor binds the static handlers
 * to the row list, adds the table columns and prepares the printout's memory tables. During
 * collection an item is compared with the sub-rows, a new one is created where needed, and the
 * item is then booked as planned or existing. For a printout, FillElement and FillSize copy the
 * finished rows and sub-rows into the tables.
 */
#include "results/ResMatSetPipes.h"

#include "lib/collections/Compare.h"
#include "records/fields/QXFieldCore.h"
#include "results/MatCat.h"
#include "results/MatInstItemReads.h"
#include "results/MatItems.h"
#include "results/MatSetColumns.h"
#include "results/MatSetRows.h"
#include "results/ReportMemTable.h"
#include "tables/DBTabData.h"

TDM_ResMatSetPipes::TDM_ResMatSetPipes(QObject *owner) : TDM_CustomResMatSet(owner, QStringLiteral("DM_ResMatSetPipes"))
{
    // The templates get only the class, so they reach its handlers by name. Renaming a handler or
    // changing its signature breaks the binding.
    BindRowListHandlers<TDM_ResMatSetPipes>(*ResMatItems);
    BindCountHandlers<TDM_ResMatSetPipes>(*ResMatItems);
    // The base constructor must already have made fields with these object names. The lookup
    // result is used directly, so a name changed there has to be changed here too.
    for (const char *name : {"PFL_MSymbol2", "PF_MSymbol2"})
        findChild<TCustomQXField *>(QString::fromLatin1(name))
            ->SetHint(QStringLiteral("Katalogbezeichnung der Rohre."));
    for (const char *name : {"PFL_MProducer", "PF_MProducer"})
        findChild<TCustomQXField *>(QString::fromLatin1(name))->SetHint(QStringLiteral("Symbol des Rohrherstellers."));
    RebuildSortTitles();
    TD_ResMatItems->SetCaption(QStringLiteral("!BMaterial - Rohre"));
    TD_ResMatSubItems->SetCaption(QStringLiteral("!BMaterial - Rohre - Sammeltabelle"));
    using K = TMatColumnKind;
    AddMatColumns(*this, {
        {"Typ", "Typ", "Typ", K::Typ, mcSub},
        {"Symbol", "Symbol", "DisplaySymbol", K::Text, mcSub},
        {"DnStr", "dn", "DnStr", K::Text, mcSubLine, "mm", 1, "Nenndurchmesser der Rohre."},
        {"CatSymbol", "Bestellnummer", "CatSymbol", K::Text, mcSubLine, "", 1, "Bestellnummer des Rohrs."},
        {"LPro", "L!-pro!=", "LPro", K::Real, mcAll, "m", 1, "Länge der geplanten Rohre"},
        {"LExi", "L!-istn!=", "LExi", K::Real, mcAll, "m", 1, "Länge der vorhandenen Rohre"},
        {"L", "L", "L", K::Real, mcAll, "m", 1, "Gesamtlänge der Rohre."},
        {"VPro", "V!-pro", "VPro", K::Real, mcAll, "l", 1000, "Volumen der geplanten Rohre."},
        {"VExi", "V!-istn", "VExi", K::Real, mcAll, "l", 1000, "Volumen der vorhandenen Rohre."},
        {"V", "V", "V", K::Real, mcAll, "l", 1000, "Gesamtvolumen der Rohre."},
        {"MPro", "M!-pro!=", "MPro", K::Real, mcAll, "kg", 1, "Masse der geplanten Rohre"},
        {"MExi", "M!-istn!=", "MExi", K::Real, mcAll, "kg", 1, "Masse der vorhandenen Rohre"},
        {"M", "M", "M", K::Real, mcAll, "kg", 1, "Gesamtmasse der Rohre."},
        {"CountPro", "N!-pro", "CountPro", K::Integer, mcAll, "", 1, "Anzahl der geplanten Rohre, [%U]."},
        {"CountExi", "N!-istn", "CountExi", K::Integer, mcAll, "", 1, "Anzahl der vorhandenen Rohre, [%U]."},
        {"Count", "N", "Count", K::Integer, mcAll, "", 1, "Gesamtanzahl der Rohre, [%U]."},
        {"Pricepro", "Price!- pro!= ", "PricePro", K::Real, mcAll, "PLN", 1, "Preis der geplanten Rohre, [%U]."},
        {"PriceExi", "Cena!- istn!=", "PriceExi", K::Real, mcAll, "PLN", 1, "Preis der vorhandenen Rohre, [%U]."},
        {"Price", "Preis", "Price", K::Real, mcAll, "PLN", 1, "Gesamtpreis der Rohre, [%U]."},
        {"Remarks", "Bemerkungen", "Remarks", K::Text, mcSubLine, "", 1, "Bemerkungen zu den Rohren."},
    });
    // FillElement writes to this table by field name, so a name here and its counterpart there
    // must be changed together.
    for (const char *name : {"PF_MLPro", "PF_MLExi", "PF_ML", "PF_MVPro", "PF_MVExi", "PF_MV", "PF_MMPro", "PF_MMExi",
                             "PF_MM", "PF_MCountPro", "PF_MCountExi", "PF_MPricepro", "PF_MPriceExi"})
        mdElementy->AddField(QString::fromLatin1(name), TMemFieldType::Real);
    mdRozmiary->AddField(QStringLiteral("PF_MSDnStr"), TMemFieldType::Text);
    // Diameter and counts are whole numbers but share the real type with the measured values.
    for (const char *name : {"PF_MSLPro", "PF_MSLExi", "PF_MSL", "PF_MSVPro", "PF_MSVExi", "PF_MSV", "PF_MSMPro",
                             "PF_MSMExi", "PF_MSM", "PF_MSCountPro", "PF_MSCountExi", "PF_MSPricepro",
                             "PF_MSPriceExi", "PF_MSDn"})
        mdRozmiary->AddField(QString::fromLatin1(name), TMemFieldType::Real);
}

TDM_ResMatSetPipes::~TDM_ResMatSetPipes() = default;

bool TDM_ResMatSetPipes::PreparePrintout(TReport *report, qint32 occurrenceType)
{
    return PreparePrintoutFrom(report, occurrenceType, QStringLiteral("Rep_ResMatSetPipes"));
}

// The shared values are filled first and the pipe's own follow. A row shows the planned, the
// existing and the total length side by side, whereas FillSize writes a single length per sub-row.
void TDM_ResMatSetPipes::FillElement(const TCustomMatItem *matItem)
{
    const auto *row = static_cast<const TMatPipeItem *>(matItem);
    FillVMElement(row);
    auto set = [this](const char *name, const QVariant &value) { mdElementy->SetValue(QString::fromLatin1(name), value); };
    set("PF_MSymbol", row->GetDisplaySymbol());
    set("PF_MLPro", RealToVariant(row->FLPro));
    set("PF_MLExi", RealToVariant(row->FLExi));
    set("PF_ML", RealToVariant(row->GetL()));
}

// Length, volume, mass, price and count are all taken by occurrence, so the figures on one line
// belong to the same selection. The names written here must match the columns of the memory table.
void TDM_ResMatSetPipes::FillSize(const TCustomMatSubItem *matSub)
{
    const auto *sub = static_cast<const TMatPipeSubItem *>(matSub);
    auto set = [this](const char *name, const QVariant &value) { mdRozmiary->SetValue(QString::fromLatin1(name), value); };
    set("PF_MSTyp", Cat_Mat->GetTypCaption(sub->GetTyp()));
    set("PF_MSSymbol", sub->GetSymbol());
    set("PF_MSCatSymbol", sub->GetCatSymbol());
    set("PF_MSPrice", sub->PriceByOccurrence());
    set("PF_MSCount", sub->CountByOccurrence());
    set("PF_MSDn", IntToVariant(sub->FDN));
    set("PF_MSDnStr", sub->FDnStr);
    set("PF_MSL", sub->LByOccurrence());
    set("PF_MSV", sub->VByOccurrence());
    set("PF_MSM", sub->MByOccurrence());
}

// The row starts without any data from the item; its length is added afterwards by
// ResMatItemsIncMatItem.
void TDM_ResMatSetPipes::ResMatItemsGetNewMatItem(TMatItems *, TLinesItem *, TCustomMatItem *&row)
{
    row = new TMatPipeItem;
}

// Creates the sub-row from the first pipe of its size and passes the new object out through
// result. Lengths are not booked here, since ResMatItemsIncMatSubItem adds them, and doing both
// would count the first pipe twice.
void TDM_ResMatSetPipes::ResMatItemsGetNewMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *&result)
{
    const TMatInstItemReads pipe(inst);
    auto *sub = new TMatPipeSubItem;
    sub->FLRoll = pipe.RollLength();
    TakePriceBlock(pipe, *sub);
    // The match handler compares this number with DnPrim() of later pipes, so both must come from
    // the same read.
    sub->FDN = pipe.DnPrim();
    sub->FDnStr = pipe.DnStrPrim();
    sub->SetCatSymbol(pipe.DnCatSymbolPrim());
    result = sub;
}

// Symbol and diameter alone decide the match: pipes of one symbol with DN 20 and DN 25 get two
// sub-rows. The order number takes no part, so a sub-row keeps the one from the pipe that created
// it.
void TDM_ResMatSetPipes::ResMatItemsCompareInstItemAndSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *sub, qint32 &result)
{
    const TMatInstItemReads pipe(inst);
    result = CompareTextLocale(pipe.PipeSymbol(), sub->GetDisplaySymbol());
    if (result == 0)
        result = CompareInt(pipe.DnPrim(), static_cast<TMatPipeSubItem *>(sub)->FDN);
}

// Sorts by the numeric diameter, so 90 comes before 110. Order number and remarks only decide
// between equal diameters.
void TDM_ResMatSetPipes::ResMatItemsCompareMatItemSubItems(TMatItems *, TCustomMatSubItem *a, TCustomMatSubItem *b, qint32 &result)
{
    result = CompareInt(static_cast<TMatPipeSubItem *>(a)->FDN, static_cast<TMatPipeSubItem *>(b)->FDN);
    if (result == 0)
        result = CompareCatSymbolAndRemarks(*a, *b);
}

void TDM_ResMatSetPipes::ResMatItemsIncMatItem(TMatItems *, TLinesItem *inst, TCustomMatItem *matItem)
{
    const TMatInstItemReads pipe(inst);
    auto *row = static_cast<TMatPipeItem *>(matItem);
    CountOnRow(pipe, *row);
    // The existing sum is passed before the planned one; swapping them would book lengths on the
    // wrong side. A planned pipe of 12.5 m takes a planned sum of 30 to 42.5 and leaves the
    // existing sum as it was.
    AddByOccurrence(pipe.Existing(), row->FLExi, row->FLPro, pipe.Length());
}

// Books the same length as the row handler does, so the sub-rows of a row add up to its total. A
// change to one handler needs the same change in the other.
void TDM_ResMatSetPipes::ResMatItemsIncMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *matSub)
{
    const TMatInstItemReads pipe(inst);
    auto *sub = static_cast<TMatPipeSubItem *>(matSub);
    CountOnSubRow(pipe, *sub);
    AddByOccurrence(pipe.Existing(), sub->FLExi, sub->FLPro, pipe.Length());
}
