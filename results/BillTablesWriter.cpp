/*
 * Turns material sets into rows of in-memory report tables, as a tree of optional pipe heading,
 * item and size rows linked by the ID of the row above. Group id 0 selects the summing mode: a row
 * is looked up by a text key and, when found, has the new amount added. Any other group id appends
 * rows without looking. The writer keeps the row positions, ID counters and warned products
 * between calls, so one object must serve one whole filling, and the tables must not be cleared or
 * reordered meanwhile.
 */
#include "results/BillTablesWriter.h"

#include "catalogue/items/CatItem.h"
#include "lib/items/LinesItem.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFunctions.h"
#include "records/lookups/LookUp.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/PrnMaterials.h"
#include "results/ReportMemTable.h"
#include "results/ResMatSetDzt.h"
#include "rooms/radiators/CatRadiatorsModule.h"

#include <cmath>

namespace {
constexpr qint64 KPackageSizeWarning = 200410;
// Stands after every part of a key, as a character that is not expected in symbols.
const QChar KSep(0x1f);

// Undefined and unlimited values become 0 here, so the marker numbers never enter a sum, a price
// or a package count.
double Num(double x) { return IsUndefinedReal(x) || x == UnlimitedReal ? 0.0 : x; }
qint32 Num(qint32 x) { return IsUndefinedInt(x) ? 0 : x; }
double Round2(double x) { return RoundToDecimals(2, x); }

QString UnitCaption(qint32 id, const char *fallback)
{
    const QString text = TLinesItem::UnitTextHook()(id);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// The separator follows each part, so the parts cannot run together: "A1" with "2" and "A" with
// "12" give different keys.
QString Key(std::initializer_list<QString> parts)
{
    QString key;
    for (const QString &part : parts)
        key += part + KSep;
    return key;
}

QString IdText(qint32 id) { return QString::number(id); }

// Gives an empty text when the radiator module or its look-up does not exist, or the connection is
// undefined; the column is then written empty.
QString ConnectionCaption(qint32 conn)
{
    const TDM_CatRadiators *module = DM_CatRadiators();
    return module && module->LUp_ConnTypes && !IsUndefinedInt(conn)
               ? TCustomLookUp::LookUpCaptionOfId(conn, module->LUp_ConnTypes)
               : QString();
}

// Fills the columns that the size rows of all kinds share. The table must already be in Append,
// and the caller posts the row. The type text goes only into building rows, for which the callers
// pass withType as true.
void SetCommonSizeValues(TReportMemTable &t, const TCustomMatSubItem &sub, bool withType)
{
    t.SetValue(QStringLiteral("NR_KATALOGOWY"), sub.GetCatSymbol());
    t.SetValue(QStringLiteral("CENA_ZA_JEDNOSTKE"), Num(sub.GetItemPrice()));
    if (withType)
        t.SetValue(QStringLiteral("TYP_URZADZENIA"), sub.GetTypText());
    t.SetValue(QStringLiteral("GRUPA_ASORTYMENTOWA"), sub.GetProductGroup());
    t.SetValue(QStringLiteral("WALUTA"), CurrencyText(sub.GetPriceCurrency()));
}

double Real(const TReportMemTable &t, const char *field) { return t.Value(QString::fromLatin1(field)).toDouble(); }
} // namespace

// With 90 needed, size 50 and 2 stored, 2 * 50 covers it and 2 comes back unchanged; with 120
// needed, 100 is too little and the count rises to 3. The result never falls below the stored
// count. A size that is not positive returns the stored count, which keeps it away from the
// division into pieces.
double PackageCount(double quantity, double size, double stored)
{
    double n = std::max(0.0, Num(stored));
    // The conditions are negated so that a NaN in size or quantity also ends here.
    if (!(size > 0) || !(quantity > n * size))
        return n;
    return std::max(n, WholePiecesFor(quantity, size));
}

TBillTablesWriter::TBillTablesWriter(TDM_PrnMaterials &tables) : FTables(tables) {}

// Finds only rows passed to Remember, which are building rows. On success the table stands on the
// row, ready for Value and Edit; on failure its position is unchanged.
bool TBillTablesWriter::GoTo(TReportMemTable *table, const QString &key)
{
    const auto rows = FRows.constFind(table);
    if (rows == FRows.constEnd())
        return false;
    const auto row = rows->constFind(key);
    if (row == rows->constEnd())
        return false;
    table->SetRecNo(*row);
    return true;
}

// Must run right after Post, while the table still stands on the new row. The stored number stays
// right because later rows are only appended.
void TBillTablesWriter::Remember(TReportMemTable *table, const QString &key) { FRows[table].insert(key, table->RecNo()); }

double TBillTablesWriter::SizeOrOne(double size, const QString &symbol, const QString &catSymbol)
{
    if (size > 0 && !IsUndefinedReal(size))
        return size;
    // The key holds no group id, so a product that comes up in the building rows and again in
    // several groups warns once.
    if (!FWarned.contains(Key({symbol, catSymbol}))) {
        FWarned.insert(Key({symbol, catSymbol}));
        WarningBoxFmt(KPackageSizeWarning, {symbol, catSymbol});
    }
    return 1;
}

// Returns the ID that the size rows link to. The key is the display symbol and the parent's ID, so
// the same symbol under another parent gets its own row. A found row keeps the producer,
// description and picture of the item that created it.
qint32 TBillTablesWriter::ItemRow(TReportMemTable *table, const TCustomMatItem &item, const char *parentField,
                                  qint32 parentId, const char *producerField, bool lookUp, qint32 &counter)
{
    const QString key = Key({item.GetDisplaySymbol(), IdText(parentId)});
    if (lookUp && GoTo(table, key)) {
        // The counter moves on for a found row too, so IDs are unique but may have gaps: with the
        // counter at 5 and a found row of ID 2, the call returns 2 and the next new row gets 6.
        ++counter;
        return table->Value(QStringLiteral("ID")).toInt();
    }
    const qint32 id = counter++;
    table->Append();
    table->SetValue(QStringLiteral("ID"), id);
    table->SetValue(QString::fromLatin1(parentField), parentId);
    table->SetValue(QStringLiteral("SYMBOL"), item.GetDisplaySymbol());
    table->SetValue(QString::fromLatin1(producerField), item.GetDisplayProducer());
    table->SetValue(QStringLiteral("OPIS"), item.GetDescription());
    if (const TCatItem *source = item.GetSourceItem()) {
        const QImage picture = source->GetPictureBMP();
        if (!picture.isNull())
            table->SetValue(QStringLiteral("ZDJECIE"), picture);
    }
    table->Post();
    if (lookUp)
        Remember(table, key);
    return id;
}

// Pipe amounts are lengths, and the package is a roll. Building rows add up over the calls; rolls,
// delivered length and prices are worked out again from the new sum at each addition.
void TBillTablesWriter::WritePipes(const TDM_CustomResMatSet &set, qint32 groupId)
{
    const bool total = groupId == 0;
    TReportMemTable &sizes = *FTables.mdRury_RozmiaryElementow;
    for (qint32 i = 0; i < set.GetRowCount(); ++i) {
        const TCustomMatItemWithSubitems *row = set.GetRow(i);
        if (!row)
            continue;
        const qint32 itemId =
            ItemRow(FTables.mdRury_Elementy, *row, "ID_GRUPA_POMIESZCZEN", groupId, "PRODUCENT", total, FPipeItems);
        for (qint32 j = 0; j < row->SubItems().Count(); ++j) {
            const auto *pipe = row->SubItems().ItemAs<TMatPipeSubItem>(j);
            if (!pipe)
                continue;
            // Rounded before it is added, so a building length is the sum of the rounded lengths:
            // 10.004 twice gives 20.00, where adding first would give 20.01.
            const double q = Round2(Num(pipe->FLPro));
            const double price = Num(pipe->GetItemPrice());
            const QString key = Key({pipe->GetCatSymbol(), IdText(itemId)});
            if (total && GoTo(&sizes, key)) {
                // The roll size comes from the stored row, so the whole sum is counted in one
                // size. With 80 stored in 2 rolls of 50, adding 35 gives 115, hence 3 rolls and
                // 150 delivered. At a price of 4, CENA_RAZEM is 600 for the delivered length and
                // TOTAL_CENA_POJEDYNCZNE_SZT is 460 for the computed one.
                const double quantity = Real(sizes, "ILOSC_OBLICZONA") + q;
                const double size = Real(sizes, "ILOSC_W_OPAKOWANIU");
                const double n = PackageCount(quantity, size, Real(sizes, "ILOSC_OPAKOWAN"));
                const double delivered = Round2(n * size);
                sizes.Edit();
                sizes.SetValue(QStringLiteral("ILOSC_OBLICZONA"), quantity);
                sizes.SetValue(QStringLiteral("ILOSC_OPAKOWAN"), n);
                sizes.SetValue(QStringLiteral("ILOSC_NA_PODST_OPK"), delivered);
                sizes.SetValue(QStringLiteral("CENA_RAZEM"), Round2(delivered * price));
                sizes.SetValue(QStringLiteral("TOTAL_CENA_POJEDYNCZNE_SZT"),
                               Round2(Real(sizes, "CENA_ZA_JEDNOSTKE") * quantity));
                sizes.Post();
                continue;
            }
            const double size = SizeOrOne(Num(pipe->FLRoll), row->GetDisplaySymbol(), pipe->GetCatSymbol());
            const double n = PackageCount(q, size, 0);
            // Delivered length and its price are rounded in building rows only; group rows keep
            // the full product.
            const double delivered = total ? Round2(n * size) : n * size;
            sizes.Append();
            sizes.SetValue(QStringLiteral("ID_RURY_ELEMENTY"), itemId);
            SetCommonSizeValues(sizes, *pipe, total);
            sizes.SetValue(QStringLiteral("ROZMIAR"), pipe->FDnStr);
            sizes.SetValue(QStringLiteral("ILOSC_W_OPAKOWANIU"), size);
            sizes.SetValue(QStringLiteral("ILOSC_OBLICZONA"), q);
            sizes.SetValue(QStringLiteral("ILOSC_OPAKOWAN"), n);
            sizes.SetValue(QStringLiteral("ILOSC_NA_PODST_OPK"), delivered);
            sizes.SetValue(QStringLiteral("JEDNOSTKA"), UnitCaption(2, "m"));
            sizes.SetValue(QStringLiteral("CENA_RAZEM"), total ? Round2(delivered * price) : delivered * price);
            sizes.SetValue(QStringLiteral("TOTAL_CENA_POJEDYNCZNE_SZT"), Round2(price * q));
            sizes.Post();
            if (total)
                Remember(&sizes, key);
        }
    }
}

// Radiators are counted in pieces without packages, so both price columns hold count times price.
// A row is skipped only if symbol and producer are both blank; one of them is enough to keep it.
void TBillTablesWriter::WriteRadiators(const TDM_CustomResMatSet &set, qint32 groupId)
{
    const bool total = groupId == 0;
    TReportMemTable &sizes = *FTables.mdGrzejniki_RozmiaryElementow;
    for (qint32 i = 0; i < set.GetRowCount(); ++i) {
        const TCustomMatItemWithSubitems *row = set.GetRow(i);
        if (!row || (IsBlankText(row->GetDisplaySymbol()) && IsBlankText(row->GetDisplayProducer())))
            continue;
        const qint32 itemId = ItemRow(FTables.mdGrzejniki_Elementy, *row, "ID_GRUPA_POMIESZCZEN", groupId, "PRODUCENT",
                                      total, FRadiatorItems);
        for (qint32 j = 0; j < row->SubItems().Count(); ++j) {
            const auto *radiator = row->SubItems().ItemAs<TMatRadiatorSubItem>(j);
            if (!radiator)
                continue;
            const double count = Num(radiator->GetCountPro());
            const double price = Num(radiator->GetItemPrice());
            const double length = Num(radiator->FL);
            // The length is part of the key because one catalogue symbol can come in several
            // lengths. 17 significant digits tell any two different doubles apart, so only exactly
            // equal lengths are summed. An undefined length counts as 0.
            const QString key = Key({radiator->GetCatSymbol(), QString::number(length, 'g', 17), IdText(itemId)});
            if (total && GoTo(&sizes, key)) {
                const double quantity = Real(sizes, "ILOSC_OBLICZONA") + count;
                sizes.Edit();
                sizes.SetValue(QStringLiteral("ILOSC_OBLICZONA"), quantity);
                sizes.SetValue(QStringLiteral("CENA_RAZEM"), quantity * price);
                sizes.SetValue(QStringLiteral("TOTAL_CENA_POJEDYNCZNE_SZT"), quantity * price);
                sizes.Post();
                continue;
            }
            sizes.Append();
            sizes.SetValue(QStringLiteral("ID_GRZEJNIKI_ELEMENTY"), itemId);
            SetCommonSizeValues(sizes, *radiator, total);
            sizes.SetValue(QStringLiteral("ILOSC_OBLICZONA"), count);
            sizes.SetValue(QStringLiteral("JEDNOSTKA_DLUGOSC"), UnitCaption(2, "m"));
            sizes.SetValue(QStringLiteral("JEDNOSTKA_SREDNICA"), UnitCaption(6, "mm"));
            sizes.SetValue(QStringLiteral("CENA_RAZEM"), count * price);
            sizes.SetValue(QStringLiteral("TOTAL_CENA_POJEDYNCZNE_SZT"), count * price);
            // An undefined number of sections stays empty.
            if (!IsUndefinedInt(radiator->FNit))
                sizes.SetValue(QStringLiteral("LICZBA_ELEMENTOW"), radiator->FNit);
            sizes.SetValue(QStringLiteral("DLUGOSC"), length);
            sizes.SetValue(QStringLiteral("SREDNICA"), double(Num(radiator->FDN)));
            sizes.SetValue(QStringLiteral("SPOSOB_PODLACZENIA_SYMBOL"), ConnectionCaption(radiator->GetConn()));
            sizes.Post();
            if (total)
                Remember(&sizes, key);
        }
    }
}

// The last value, true, makes a package size of zero count as 1 without a warning.
void TBillTablesWriter::WriteValves(const TDM_ResMatSetDZTorFittingsCommon &set, qint32 groupId)
{
    WriteValvesOrFittings(set, groupId,
                          {FTables.mdArmatura_Rury, FTables.mdArmatura_Elementy, FTables.mdArmatura_RozmiaryElementow,
                           "ID_ARMATURA_RURY", "ID_ARMATURA_ELEMENTY", &FValvePipes, &FValveItems, true});
}

// The last value, false, sends the package size through SizeOrOne, which warns when it is not
// positive.
void TBillTablesWriter::WriteFittings(const TDM_ResMatSetDZTorFittingsCommon &set, qint32 groupId)
{
    WriteValvesOrFittings(set, groupId,
                          {FTables.mdKsztaltki_Rury, FTables.mdKsztaltki_Elementy,
                           FTables.mdKsztaltki_RozmiaryElementow, "ID_KSZTALTKI_RURY", "ID_KSZTALTKI_ELEMENTY",
                           &FFittingPipes, &FFittingItems, false});
}

// Writes three levels: a pipe row for each list, its items, and their sizes. The counters are
// reached through pointers to the writer's members, so numbering goes on from call to call,
// separately for valves and fittings.
void TBillTablesWriter::WriteValvesOrFittings(const TDM_ResMatSetDZTorFittingsCommon &set, qint32 groupId,
                                              const TKindTables &kind)
{
    const bool total = groupId == 0;
    TReportMemTable &pipes = *kind.Pipes;
    TReportMemTable &sizes = *kind.Sizes;
    const TMatItemsArray &array = *set.ResMatItemsArray;
    for (qint32 l = 0; l < array.GetCount(); ++l) {
        const TMatItems *list = array.GetItem(l);
        // A null list gets an empty header and is passed over by the next test, so list can be
        // used freely below it.
        const QString header = list ? list->GetMatItemsHeaderItemDisplaySymbol() : QString();
        if (IsBlankText(header))
            continue;
        const QString pipeKey = Key({header, IdText(groupId)});
        qint32 pipeId = 0;
        if (total && GoTo(&pipes, pipeKey)) {
            pipeId = pipes.Value(QStringLiteral("ID")).toInt();
        } else {
            pipeId = *kind.PipeCounter;
            pipes.Append();
            pipes.SetValue(QStringLiteral("ID"), pipeId);
            pipes.SetValue(QStringLiteral("ID_GRUPA_POMIESZCZEN"), groupId);
            pipes.SetValue(QStringLiteral("RURA_NAZWA"), header);
            pipes.SetValue(QStringLiteral("RURA_OPIS"), QString());
            pipes.Post();
            if (total)
                Remember(&pipes, pipeKey);
        }
        // Advances after a found row as well as a new one, as ItemRow does, so pipe IDs may have
        // gaps. It must stay behind the branch, since a new row takes the value before the step.
        ++*kind.PipeCounter;
        for (qint32 i = 0; i < list->GetCount(); ++i) {
            const auto *row = dynamic_cast<const TCustomMatItemWithSubitems *>(list->GetItem(i));
            if (!row)
                continue;
            // The pipe row's ID is the parent here, so the same valve or fitting under two pipe
            // headings gives two item rows, and its sizes are summed separately for each.
            const qint32 itemId =
                ItemRow(kind.Items, *row, kind.PipeLink, pipeId, "PRODUCENT_NAZWA", total, *kind.ItemCounter);
            for (qint32 j = 0; j < row->SubItems().Count(); ++j) {
                const auto *sub = row->SubItems().ItemAs<TMatDnVMSubItem>(j);
                if (!sub)
                    continue;
                const double count = Num(sub->GetCountPro());
                const double price = Num(sub->GetItemPrice());
                const QString key = Key({sub->GetCatSymbol(), IdText(itemId)});
                if (total && GoTo(&sizes, key)) {
                    const double quantity = Real(sizes, "ILOSC_OBLICZONA") + count;
                    const double size = Real(sizes, "ILOSC_W_OPAKOWANIU");
                    // The count already stored is the lower bound: 8 pieces in 1 package of 10
                    // plus 5 more make 13, so 2 packages and 20 delivered pieces.
                    const double n = PackageCount(quantity, size, Real(sizes, "ILOSC_OPAKOWAN"));
                    sizes.Edit();
                    sizes.SetValue(QStringLiteral("ILOSC_OBLICZONA"), quantity);
                    sizes.SetValue(QStringLiteral("ILOSC_OPAKOWAN"), n);
                    sizes.SetValue(QStringLiteral("ILOSC_NA_PODST_OPK"), n * size);
                    sizes.SetValue(QStringLiteral("TOTAL_CENA_POJEDYNCZNE_SZT"), quantity * price);
                    sizes.SetValue(QStringLiteral("CENA_RAZEM"), n * size * price);
                    sizes.Post();
                    continue;
                }
                // An undefined number becomes 0 and so ends as size 1 for both kinds. A fraction
                // stays as it is for valves, while for fittings it is rounded first: 0.4 becomes 0
                // and takes the warning path.
                const double pieces = Num(sub->GetPiecesInPackage());
                // Valves count a package of none as one piece; fittings keep whole pieces.
                const double size = kind.SizeOneForZero
                                        ? (pieces > 0 ? pieces : 1.0)
                                        : SizeOrOne(std::nearbyint(pieces), row->GetDisplaySymbol(), sub->GetCatSymbol());
                const double n = PackageCount(count, size, 0);
                sizes.Append();
                sizes.SetValue(QString::fromLatin1(kind.ItemLink), itemId);
                SetCommonSizeValues(sizes, *sub, total);
                sizes.SetValue(QStringLiteral("ROZMIAR"), sub->FDnStr);
                sizes.SetValue(QStringLiteral("ILOSC_OBLICZONA"), count);
                sizes.SetValue(QStringLiteral("ILOSC_W_OPAKOWANIU"), size);
                sizes.SetValue(QStringLiteral("ILOSC_OPAKOWAN"), n);
                sizes.SetValue(QStringLiteral("ILOSC_NA_PODST_OPK"), n * size);
                sizes.SetValue(QStringLiteral("TOTAL_CENA_POJEDYNCZNE_SZT"), count * price);
                sizes.SetValue(QStringLiteral("CENA_RAZEM"), n * size * price);
                sizes.Post();
                // Group rows are not remembered, so a later building call cannot find one and add
                // to it.
                if (total)
                    Remember(&sizes, key);
            }
        }
    }
}
