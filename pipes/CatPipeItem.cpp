/*
 * Holds one pipe type: its size rows, four embedded catalogues of matching items and the constants
 * for friction and heat, and calculates pressure loss, heat output, mass and size conversions from
 * them. Load or Load16 fills the object and AfterLoad completes the embedded items. SetOwnerCat
 * then turns stored symbols into links, presence flags and the collar index, so it has to run
 * again after the data change. The links are plain pointers to watched items and are cleared
 * before the catalogues they point into are replaced. Calculations address a size by its row
 * index; unusable input gives UndefReal, and index conversions that fail give KNoRow.
 */
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"

#include "lib/collections/IntSets.h"
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeHydraulics.h"
#include "pipes/PipeSeams.h"
#include "lib/numbers/WaterProperties.h"
#include "records/values/ErrorsWriter.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS(TCatPipeItem, TSDPPicCatItem, 301)

namespace {

constexpr qint64 KInvalidCountText = 199660;
// Missing reducer and widening items (level 4).
constexpr qint32 KMsgNoReducer = (3 << 16) | 2201;
// Works out at 198810; the reducer's number above is 198809.
constexpr qint32 KMsgNoWidening = (3 << 16) | 2202;
// The metre of the units look-up.
constexpr qint32 KUnitMetre = 2;
// Bytes of the legacy texts at the least: 80 empty strings.
constexpr qint64 KLegacyTextsMinBytes = TCatPipeItem::KLegacyTextCount * 2;

// Stricter than a test for the undefined marker alone: infinity and NaN are refused too, so a
// result that overflowed in one step is treated as missing in the next.
bool Def(double v) { return !IsUndefinedReal(v) && std::isfinite(v); }

const QString &ReducerSymbol()
{
    static const QString s = QStringLiteral("REDUKCJA");
    return s;
}
const QString &WideningSymbol()
{
    static const QString s = QStringLiteral("ROZSZERZENIE");
    return s;
}

// Valve types whose items take the fitting-kind name of their type.
bool IsFittingKindType(qint32 typ) { return (typ >= 21 && typ <= 30) || typ == 33 || typ == 39 || typ == 105; }

// The heat given off by a run of one orientation (see HeatOutput).
double OrientationHeat(double c1, double c2, double m, double dout, double tw, double ta, double g, double length)
{
    // Follows a run whose water temperature approaches the surroundings while each metre gives off
    // c1 * dout^c2 * |tw - ta|^(1 + m). The factor below is the share of the inlet temperature
    // difference lost by the end of the run. With base 0.1, m 0.25 and a difference of 16 K, a is
    // 1 + 0.25 * 0.1 * 2 = 1.05 and the factor 1 - 1.05^-4, about 0.177.
    if (!Def(c1) || !Def(c2) || !Def(m) || !Def(dout) || dout <= 0)
        return UndefReal;
    // The flow g becomes a divisor here, so a zero flow must be dealt with earlier; HeatOutput
    // returns 0 for it before calling.
    const double cpG = KPipeSpecificHeat * g;
    const double base = c1 * std::pow(dout, c2) * length / cpG;
    double factor;
    if (m == 0) {
        // The limit of 1 - a^(-1/m) for m -> 0: an emission linear in the temperature difference.
        factor = 1.0 - std::exp(-base);
    } else {
        // The absolute value lets the formula work for a pipe colder than its surroundings, where
        // a fractional power of a negative number would be NaN. The sign comes back through tw -
        // ta in q, so such a pipe has a negative output.
        const double a = 1.0 + m * base * std::pow(std::fabs(tw - ta), m);
        factor = 1.0 - std::pow(a, -1.0 / m);
    }
    const double q = cpG * (tw - ta) * factor;
    return std::isfinite(q) ? q : UndefReal;
}

} // namespace

TFileVerInfo &PipeCatalogueVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDPIP1.64"), QStringLiteral("TOVCDPIP1.63"),
                                         QStringLiteral("TOVCDPIP1.62"), QStringLiteral("TOVCDPIP1.61"),
                                         QStringLiteral("TOVCDPIP1.60")});
    return info;
}

// The array has KConnectorCount entries, the same bound as for the index of GetConnSymbol and
// GetConnItem. Store writes the connector symbols by position and without names, so the order has
// to stay as it is.
const std::array<const char *, TCatPipeItem::KConnectorCount> &TCatPipeItem::ConnectorSymbolNames()
{
    static const std::array<const char *, KConnectorCount> names = {
        "SymbolConnGwGw",    "SymbolConnGwRedGw",  "SymbolConnGzGz",    "SymbolConnGzRedGz", "SymbolConnGwRedGz",
        "SymbolConnGzRedGw", "SymbolConnGwF",      "SymbolConnGzF",     "SymbolConnMwMw",    "SymbolConnMwRedMw",
        "SymbolConnMzMz",    "SymbolConnMzRedMz",  "SymbolConnMwRedMz", "SymbolConnMzRedMw", "SymbolConnMwF",
        "SymbolConnMzF",     "SymbolConnDzDz",     "SymbolConnDzRedDz", "SymbolConnDwDw",    "SymbolConnDwRedDw",
        "SymbolConnDzGw",    "SymbolConnDzGz",     "SymbolConnDzGwRoz", "SymbolConnDzGzRoz", "SymbolConnDzF",
        "SymbolConnDwRedDz", "SymbolConnDzRedDw",  "SymbolConnDzMw",    "SymbolConnDzMz",    "SymbolConnDzMwRoz",
        "SymbolConnDzMzRoz"};
    return names;
}

// ------------------------------------------------------------------ life

TCatPipeItem::TCatPipeItem()
    : FTRmax(UndefInt)
    , FTmax(UndefInt)
    , FTRmin(UndefInt)
    , FTmin(UndefInt)
    , FPRmax(UndefReal)
    , FPmax(UndefReal)
    , FAlFa(UndefReal)
    , FC1V(UndefReal)
    , FC2V(UndefReal)
    , FMV(UndefReal)
    , FC1H(UndefReal)
    , FC2H(UndefReal)
    , FMH(UndefReal)
    , FK(UndefReal)
    , FRo(UndefInt)
    , FLambda(UndefReal)
    , FBetaConn(UndefReal)
    , FPipesConn(UndefInt)
    , FAccessConn(UndefInt)
    , FDnCollarMin(UndefInt)
    , FValves(std::make_unique<TPipeEmbeddedCat>())
    , FFittings(std::make_unique<TPipeEmbeddedCat>())
    , FConns(std::make_unique<TPipeEmbeddedCat>())
    , FSets(std::make_unique<TPipeEmbeddedCat>())
{
    FRows.reserve(2);
    // The four catalogues exist from construction on, which is why the other methods use them
    // without a null test.
    SetUpEmbeddedCatalogues();
}

// A link can lead to an item outside this pipe, found through a hook, and that item can outlive
// the pipe. Clearing the links also takes the pipe off the item's watchers, so that it does not
// notify a dead object.
TCatPipeItem::~TCatPipeItem()
{
    // The links go before the catalogues they point into.
    ClearLinks();
}

// Can be run repeatedly. AfterLoad and CopyFieldsTo call it again so that the catalogues have
// their ids and captions and, above all, name this pipe as their owner.
void TCatPipeItem::SetUpEmbeddedCatalogues()
{
    struct Setup {
        TPipeEmbeddedCat *cat;
        quint8 id;
        const char *caption;
    };
    const Setup setups[] = {
        {FValves.get(), 12, "Mit Rohren in Verbindung stehender Armaturenkatalog"},
        {FFittings.get(), 36, "Katalog der mit Rohren verbundenen Fittings"},
        {FConns.get(), 8, "Mit Rohren in Verbindung stehender Anschlusselementekatalog"},
        {FSets.get(), 9, "Katalog der mit Rohren verbundenen Garnituren"},
    };
    for (const Setup &s : setups) {
        s.cat->SetId(s.id);
        s.cat->SetCaption(QString::fromUtf8(s.caption));
        s.cat->SetOwnerPipe(this);
        s.cat->SetSorted(false);
    }
}

namespace {
// Without a pipes module there is no window to open, and the result is simply false. The fitting
// catalogue can be opened in two ways that differ only in the edit flag.
bool OpenEmbedded(TPipeEmbeddedCat *cat, TPipeEmbeddedKind kind, bool edit)
{
    TDM_CatPipes *module = DM_CatPipes();
    return cat && module && module->OpenEmbeddedCatalogue(*cat, kind, edit);
}
} // namespace

bool TCatPipeItem::OpenValveCatalogue() { return OpenEmbedded(FValves.get(), TPipeEmbeddedKind::Valves, true); }
bool TCatPipeItem::OpenFittingCatalogue() { return OpenEmbedded(FFittings.get(), TPipeEmbeddedKind::Fittings, true); }
bool TCatPipeItem::ViewFittingCatalogue() { return OpenEmbedded(FFittings.get(), TPipeEmbeddedKind::Fittings, false); }
bool TCatPipeItem::OpenConnCatalogue() { return OpenEmbedded(FConns.get(), TPipeEmbeddedKind::Connections, true); }
bool TCatPipeItem::OpenSetCatalogue() { return OpenEmbedded(FSets.get(), TPipeEmbeddedKind::Sets, true); }

void TCatPipeItem::SetLegacyText(int index, const QString &text)
{
    if (index >= 0 && index < KLegacyTextCount)
        FLegacyTexts[size_t(index)] = text;
}

// FK is kept in metres, while this pair works in millimetres: setting 1.5 stores 0.0015. The
// undefined marker passes both ways without being scaled.
double TCatPipeItem::GetKmm() const { return IsUndefinedReal(FK) ? UndefReal : FK * 1000.0; }
void TCatPipeItem::SetKmm(double value) { FK = IsUndefinedReal(value) ? UndefReal : value / 1000.0; }

QString TCatPipeItem::GetConnSymbol(int index) const
{
    return index >= 0 && index < KConnectorCount ? FConnSymbols[size_t(index)] : QString();
}

// Changes the text only. The link with the same index keeps its former item until SetOwnerCat
// resolves the symbols again.
void TCatPipeItem::SetConnSymbol(int index, const QString &symbol)
{
    if (index >= 0 && index < KConnectorCount)
        FConnSymbols[size_t(index)] = symbol.trimmed();
}

// Null before SetOwnerCat has resolved the symbols, and also for a symbol that is empty or found
// nowhere, so callers have to test the result.
TCatItem *TCatPipeItem::GetConnItem(int index) const
{
    return index >= 0 && index < KConnectorCount ? FLinks[size_t(index)] : nullptr;
}

// ------------------------------------------------------------------ links

void TCatPipeItem::SetLink(int index, TCatItem *item)
{
    TCatItem *old = FLinks[size_t(index)];
    if (old == item)
        return;
    // The new value goes in before the search so that the search sees only the other uses of the
    // old item. One item can serve several links: if it sits in links 0 and 4, clearing link 0
    // keeps the watcher and clearing link 4 removes it.
    FLinks[size_t(index)] = item;
    if (old && std::find(FLinks.begin(), FLinks.end(), old) == FLinks.end())
        old->RemoveWatcher(this);
    if (item)
        item->AddWatcher(this);
}

void TCatPipeItem::ClearLinks()
{
    for (int i = 0; i < KLinkCount; ++i)
        SetLink(i, nullptr);
}

// Without this, GetConnItem or ReducerKv could return a pointer to a destroyed item. The loop goes
// through the whole array because one item can fill several links, and it writes null directly,
// since SetLink would call RemoveWatcher on an object that is being destroyed.
void TCatPipeItem::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    TSDPPicCatItem::ObjectNotification(object, operation);
    if (operation != 1)
        return;
    // The item is going: it has dropped its watchers already.
    for (TCatItem *&link : FLinks)
        if (link == object)
            link = nullptr;
}

// A null item gives null, so the result of a failed search can be passed in without a test.
TPipeFittingItem *TCatPipeItem::FittingOf(TCatItem *item) const { return dynamic_cast<TPipeFittingItem *>(item); }

// ------------------------------------------------------------------ rows

TPipeDnItem *TCatPipeItem::GetDnItem(int index) const
{
    // The bounds check for the row getters below: they turn the null into their own undefined
    // value, false or empty text. The pointer stays good only until the row is replaced or
    // removed.
    return IsDnIndexValid(index) ? FRows[size_t(index)].get() : nullptr;
}

qint32 TCatPipeItem::GetDn(int index) const
{
    const TPipeDnItem *row = GetDnItem(index);
    return row ? row->GetDnom() : UndefInt;
}

double TCatPipeItem::GetDout(int index) const
{
    const TPipeDnItem *row = GetDnItem(index);
    return row ? row->GetDout() : UndefReal;
}

double TCatPipeItem::GetDins(int index) const
{
    const TPipeDnItem *row = GetDnItem(index);
    return row ? row->GetDins() : UndefReal;
}

quint8 TCatPipeItem::GetDngInd(int index) const
{
    const TPipeDnItem *row = GetDnItem(index);
    return row ? row->GetDngInd() : quint8(KNoRow);
}

double TCatPipeItem::GetRowLOPMax(int index) const
{
    const TPipeDnItem *row = GetDnItem(index);
    return row ? row->GetLOPMax() : UndefReal;
}

bool TCatPipeItem::GetRowNeedOrder(int index) const
{
    const TPipeDnItem *row = GetDnItem(index);
    return row && row->GetNeedOrder();
}

bool TCatPipeItem::GetRowRemoved(int index) const
{
    const TPipeDnItem *row = GetDnItem(index);
    return row && row->GetRemoved();
}

bool TCatPipeItem::GetRowNotRecommend(int index) const
{
    const TPipeDnItem *row = GetDnItem(index);
    return row && row->GetNotRecommend();
}

// The first matching row wins when a size occurs twice. The search stops before index 255, because
// that value is KNoRow and could not be told from a miss.
quint8 TCatPipeItem::IndexOfDn(qint32 dn) const
{
    if (dn == 0 || IsUndefinedInt(dn))
        return KNoRow;
    const int n = std::min(GetDnCount(), int(KNoRow));
    for (int i = 0; i < n; ++i)
        if (FRows[size_t(i)]->GetDnom() == dn)
            return quint8(i);
    return KNoRow;
}

// The whole text must be a number: " 20 " is accepted, but "20x2", the form that GetDnText gives
// with the wall, is not and yields KNoRow.
quint8 TCatPipeItem::IndexOfDnText(const QString &text) const
{
    bool ok = false;
    const qint32 dn = text.trimmed().toInt(&ok);
    return ok ? IndexOfDn(dn) : quint8(KNoRow);
}

// Limits the upper end only. With three rows, 7 becomes 2, while -1 stays -1 and an empty list
// returns the index unchanged, so callers have to rule out both cases first.
int TCatPipeItem::ClampDnIndex(int index) const
{
    if (!FRows.empty() && index >= GetDnCount())
        return GetDnCount() - 1;
    return index;
}

double TCatPipeItem::GetDoutOfDn(qint32 dn) const { return GetDout(IndexOfDn(dn)); }

QString TCatPipeItem::GetDnCatSymbol(int index) const
{
    const TPipeDnItem *row = GetDnItem(index);
    return row ? row->GetCatSymbol() : QString();
}

QString TCatPipeItem::GetDnText(int index, bool withWall) const
{
    const TPipeDnItem *row = GetDnItem(index);
    if (!row)
        return {};
    const qint32 dn = row->GetDnom();
    const qint32 typ = GetTyp();
    // Only types 2 and 3 are written with their wall thickness; for the others withWall makes no
    // difference.
    if (!withWall || (typ != 2 && typ != 3))
        return IsUndefinedInt(dn) ? QString() : QString::number(dn);
    if (IsUndefinedInt(dn))
        return {};
    // With G_DN_DW set, the nominal number itself is the outer diameter in millimetres. For size
    // 20 and a bore of 0.016 m the wall is (0.020 - 0.016) / 2, which gives 20 tenths below, or
    // 2.0 mm.
    const double outer = GetG_DN_DW() ? dn / 1000.0 : row->GetDout();
    const double dins = row->GetDins();
    if (!Def(outer) || !Def(dins))
        return QString::number(dn);
    // Tenths of a millimetre, an exact half to the even tenth (the default rounding mode).
    const double tenths = std::nearbyint((outer - dins) / 2.0 * 10000.0);
    return QString::number(dn) + QLatin1Char('x') + RealToShortText(1, tenths / 10.0);
}

// Compares addresses, not contents: a copy of a row is not found even if its values are equal.
quint8 TCatPipeItem::IndexOfRow(const TPipeDnItem *row) const
{
    for (size_t i = 0; i < FRows.size() && i < KNoRow; ++i)
        if (FRows[i].get() == row)
            return quint8(i);
    return KNoRow;
}

// Bit i stands for row i, and a bit can be removed here but not added. With the stored mask 7 and
// row 1 not selectable, the result is 5. The loop ends at 32 rows because shifting a 32-bit value
// further is undefined.
qint32 TCatPipeItem::GetSelectableMask() const
{
    quint32 mask = quint32(FMask);
    for (int i = 0; i < std::min(GetDnCount(), 32); ++i)
        if (!FRows[size_t(i)]->IsSelectable())
            mask &= ~(1u << i);
    return qint32(mask);
}

qint32 TCatPipeItem::FirstSelectableDn() const
{
    for (const auto &row : FRows)
        if (row->IsSelectable())
            return row->GetDnom();
    return UndefInt;
}

// Tries three rules in turn: the row marked as default, then the first row above size 15, then the
// first selectable row. Unmarked rows 12, 14, 16 and 18 give 16. Rows are taken in stored order,
// so "first" means the smallest only if they are sorted by size.
qint32 TCatPipeItem::GetDefaultUFDn() const
{
    for (const auto &row : FRows)
        if (row->GetDefUF())
            return row->GetDnom();
    for (const auto &row : FRows)
        if (!IsUndefinedInt(row->GetDnom()) && row->GetDnom() > 15)
            return row->GetDnom();
    return FirstSelectableDn();
}

// Keeps a row's bit only if the row's standard size index is in dngSet. With mask 3, rows of index
// 2 and 3 and the set 4 (bit 2 alone), the result is 1.
qint32 TCatPipeItem::MaskByDngSet(qint32 mask, qint32 dngSet, bool apply) const
{
    if (!apply)
        return mask;
    quint32 result = quint32(mask);
    for (int i = 0; i < std::min(GetDnCount(), 32); ++i) {
        const quint8 dng = FRows[size_t(i)]->GetDngInd();
        // The range is tested before the shift, which would be undefined for 32 and above. This
        // also drops rows that have no standard index.
        if (dng >= 32 || !(quint32(dngSet) & (1u << dng)))
            result &= ~(1u << i);
    }
    return qint32(result);
}

// A valid index replaces the row and destroys the old one, so pointers to it end here. Any other
// index appends, and a null row is ignored. The pipe takes ownership and enters itself as the
// row's owner.
void TCatPipeItem::SetDnItem(int index, std::unique_ptr<TPipeDnItem> row)
{
    if (!row)
        return;
    row->SetOwner(this);
    if (IsDnIndexValid(index))
        FRows[size_t(index)] = std::move(row);
    else
        FRows.push_back(std::move(row));
}

// The rows behind the deleted one move down by one, so an index kept by a caller may afterwards
// mean another size.
void TCatPipeItem::DeleteDnItem(int index)
{
    if (IsDnIndexValid(index))
        FRows.erase(FRows.begin() + index);
}

TLinesItem *TCatPipeItem::GetSubItem(qint32 index) const { return GetDnItem(index); }

QString TCatPipeItem::GetQuantityUnitText() const { return UnitTextHook()(KUnitMetre); }

// ------------------------------------------------------------------ embedded catalogues

TCatItem *TCatPipeItem::FindValveItem(const QString &symbol) const { return FValves->FindBySymbol(symbol, true); }

TCatItem *TCatPipeItem::FindFittingItem(const QString &symbol) const
{
    return FFittings->FindBySymbol(symbol, true);
}

// The pipe's own fittings go first, so they win over an item with the same symbol found through
// the hook. The hook may be unset, and a blank symbol is not passed to it.
TCatItem *TCatPipeItem::FindFittingEverywhere(const QString &symbol) const
{
    if (TCatItem *item = FindFittingItem(symbol))
        return item;
    const auto &find = PipeCatalogueHooks().FindFitting;
    return find && !symbol.trimmed().isEmpty() ? find(symbol) : nullptr;
}

TCatItem *TCatPipeItem::FindConnItem(const QString &symbol) const
{
    if (TCatItem *item = FConns->FindBySymbol(symbol, true))
        return item;
    const auto &find = PipeCatalogueHooks().FindConn;
    return find && !symbol.trimmed().isEmpty() ? find(symbol) : nullptr;
}

// Fittings win over valves when both have the symbol. Connection elements and sets are not
// searched here.
TCatItem *TCatPipeItem::FindEmbeddedItem(const QString &symbol)
{
    if (TCatItem *item = FindFittingItem(symbol))
        return item;
    return FindValveItem(symbol);
}

bool TCatPipeItem::MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const
{
    if (TSDPPicCatItem::MatchesSearchTextIn(text, options, fields))
        return true;
    // Bit 3 of the field set stands for the order numbers of the size rows.
    if (fields & (1u << 3))
        for (const auto &row : FRows)
            if (TextContains(text, row->GetCatSymbol(), quint32(options)))
                return true;
    // The order is tied to the field bits: bit 10 is for valves, 11 for fittings, 12 for
    // connection elements and 13 for sets. Changing the order here would change what a stored
    // choice of fields searches.
    const TPipeEmbeddedCat *cats[] = {FValves.get(), FFittings.get(), FConns.get(), FSets.get()};
    for (int c = 0; c < 4; ++c) {
        if (!(fields & (quint64(1) << (10 + c))))
            continue;
        for (qint32 i = 0; i < cats[c]->GetCount(); ++i)
            if (const TCatItem *item = cats[c]->GetCatItem(i); item && item->MatchesSearchText(text, options))
                return true;
    }
    return false;
}

// ------------------------------------------------------------------ attaching

void TCatPipeItem::SetOwnerCat(TCustomCat *cat)
{
    TSDPPicCatItem::SetOwnerCat(cat);
    const TCatDisplayMode mode = cat ? cat->GetDisplayMode() : cdmSelectItem;
    // The embedded catalogues are brought up to date before the searches below use them.
    for (TPipeEmbeddedCat *embedded : {FValves.get(), FFittings.get(), FConns.get(), FSets.get()}) {
        embedded->SetDisplayMode(mode);
        embedded->SetOwnerPipe(this);
        embedded->RefreshIndex();
    }
    // A symbol that is empty or found nowhere gives a null link. The symbol text itself is kept,
    // so a later call can still resolve it.
    for (int i = 0; i < KConnectorCount; ++i)
        SetLink(i, FConnSymbols[size_t(i)].isEmpty() ? nullptr : FindFittingEverywhere(FConnSymbols[size_t(i)]));

    // Reducer and widening are found by fixed symbols among the valves. If one is missing, an
    // error is written but attaching goes on, and ReducerKv or WideningKv then counts no
    // resistance for it.
    SetLink(KReducerLink, FindValveItem(ReducerSymbol()));
    SetLink(KWideningLink, FindValveItem(WideningSymbol()));
    if (!FLinks[KReducerLink])
        GetCurrentErrorsWriter()->AddErrorFmt(KMsgNoReducer, {GetSymbol()});
    if (!FLinks[KWideningLink])
        GetCurrentErrorsWriter()->AddErrorFmt(KMsgNoWidening, {GetSymbol()});

    if (GetSymbol() == QLatin1String("FE")) {
        const auto &kindName = PipeCatalogueHooks().FittingKindName;
        for (qint32 i = 0; i < FValves->GetCount(); ++i) {
            TCatItem *item = FValves->GetCatItem(i);
            if (!item)
                continue;
            // The renaming has to come before the presence flags are set, because hasKOLANOCU is
            // looked up under the corrected symbol.
            if (item->GetSymbol().compare(QLatin1String("KOLAN CU"), Qt::CaseInsensitive) == 0)
                item->SetSymbol(QStringLiteral("KOLANO CU"));
            if (kindName && IsFittingKindType(item->GetTyp()))
                item->SetD_DisplaySymbol(kindName(item->GetTyp()));
        }
    }

    // Two search ranges: most parts count only if they are among the pipe's own valves, while the
    // two ŚRUBUNEK parts may also be fittings, including those found through the hook.
    auto inValves = [this](const char *symbol) { return FindValveItem(QString::fromUtf8(symbol)) != nullptr; };
    auto anywhere = [this](const char *symbol) {
        const QString s = QString::fromUtf8(symbol);
        return FindValveItem(s) || FindFittingEverywhere(s);
    };
    FPresence[hasCZWP] = inValves("CZWP");
    FPresence[hasLUK45] = inValves("ŁUK45");
    FPresence[hasLUK90] = inValves("ŁUK90");
    FPresence[hasKOLANO45] = inValves("KOLANO45");
    FPresence[hasKOLANO90] = inValves("KOLANO90");
    FPresence[hasSRUBUNEKP] = anywhere("ŚRUBUNEK-P");
    FPresence[hasSRUBUNEKK] = anywhere("ŚRUBUNEK-K");
    FPresence[hasKOLANOCU] = inValves("KOLANO CU");

    // Becomes KNoRow when the minimum collar size is undefined or no row has exactly that size.
    FCollarIndex = IndexOfDn(FDnCollarMin);

    TCatItem *tee = nullptr;
    TCatItem *cross = nullptr;
    if (GetHasConnData()) {
        // Follows a chain from the valve with the symbol to its material set item, which is
        // accepted only if it is a fitting with sizes of its own. A break anywhere in the chain
        // gives null.
        auto branchOf = [this](const char *symbol) -> TCatItem * {
            TPipeFittingItem *valve = FittingOf(FindValveItem(QString::fromUtf8(symbol)));
            TCatItem *set = valve ? valve->GetMatSetItem() : nullptr;
            TPipeFittingItem *fitting = FittingOf(set);
            return fitting && fitting->IsFittingDnItem() ? set : nullptr;
        };
        tee = branchOf("TROZ");
        // The cross is looked for only if the pipe has the part CZWP at all.
        if (FPresence[hasCZWP])
            cross = branchOf("CZWOZ");
    }
    // Set outside the condition so that links from an earlier call are cleared when the pipe no
    // longer has connection data.
    SetLink(KTeeLink, tee);
    SetLink(KCrossLink, cross);
}

// ------------------------------------------------------------------ compact, empty, copy

void TCatPipeItem::Compact()
{
    TSDPPicCatItem::Compact();
    FRows.erase(std::remove_if(FRows.begin(), FRows.end(), [](const auto &row) { return row->IsEmpty(); }),
                FRows.end());
    FRows.shrink_to_fit();
    // Removing empty rows shifts the others, so the old bits no longer fit their rows. The mask is
    // rebuilt with one bit for each of the first 32 rows, which gives 7 for three rows; a row that
    // was switched off before is on again.
    quint32 mask = 0;
    for (int i = 0; i < std::min(GetDnCount(), 32); ++i)
        mask |= 1u << i;
    FMask = qint32(mask);
}

bool TCatPipeItem::IsEmpty() const { return TSDPPicCatItem::IsEmpty() && FRows.empty(); }

// Load, Store and CopyFieldsTo all walk this table, so a field added here is copied and stored as
// well. The stored data carry no field names: the order is the layout, and inserting or moving an
// entry makes existing data unreadable.
const TStreamField<TCatPipeItem> TCatPipeItem::KFields[] = {
    &TCatPipeItem::FTRmax,      &TCatPipeItem::FTmax,      &TCatPipeItem::FTRmin,      &TCatPipeItem::FTmin,
    &TCatPipeItem::FPRmax,      &TCatPipeItem::FPmax,      &TCatPipeItem::FAlFa,       &TCatPipeItem::FC1V,
    &TCatPipeItem::FC2V,        &TCatPipeItem::FMV,        &TCatPipeItem::FC1H,        &TCatPipeItem::FC2H,
    &TCatPipeItem::FMH,         &TCatPipeItem::FK,         &TCatPipeItem::FRo,         &TCatPipeItem::FLambda,
    &TCatPipeItem::FBetaConn,   &TCatPipeItem::FPipesConn, &TCatPipeItem::FAccessConn, &TCatPipeItem::FDnCollarMin,
    &TCatPipeItem::FUsage,      &TCatPipeItem::FMask};

void TCatPipeItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatPipeItem &>(target);
    // The target's links may point into its present catalogues, which are replaced below, so they
    // go first. They are not copied from this pipe either, since they would lead into this pipe's
    // catalogues; SetOwnerCat of the target finds its own.
    t.ClearLinks();
    t.FFamily = FFamily;
    t.FMaterial = FMaterial;
    CopyFieldTable(*this, t, KFields);
    t.FLegacyTexts = FLegacyTexts;
    t.FJointSteps = FJointSteps;
    t.FConnSymbols = FConnSymbols;
    t.FCollarIndex = FCollarIndex;
    t.FPresence = FPresence;
    t.FRows.clear();
    t.FRows.reserve(FRows.size());
    for (const auto &row : FRows) {
        std::unique_ptr<TPipeDnItem> copy(static_cast<TPipeDnItem *>(row->MakeCopy()));
        // The copied row must name the target as its owner, not the pipe it was copied from.
        copy->SetOwner(&t);
        t.FRows.push_back(std::move(copy));
    }
    auto copyCat = [](const TPipeEmbeddedCat &cat) {
        return std::unique_ptr<TPipeEmbeddedCat>(static_cast<TPipeEmbeddedCat *>(cat.GetCopy()));
    };
    t.FValves = copyCat(*FValves);
    t.FFittings = copyCat(*FFittings);
    t.FConns = copyCat(*FConns);
    t.FSets = copyCat(*FSets);
    // Makes the target the owner pipe of the new catalogues.
    t.SetUpEmbeddedCatalogues();
}

// ------------------------------------------------------------------ stored forms

qint32 TCatPipeItem::CheckedRowCount(TObjectStream &stream, qint64 count, qint64 rowBytes) const
{
    // A count read from the stream is checked before memory is reserved for it. With 1000 bytes
    // left and at least 50 bytes per row, no more than 20 rows can follow, and a larger or
    // negative count throws. A negative BytesLeft means that the size is unknown, and then only
    // the 32-bit limit applies.
    const qint64 left = stream.BytesLeft();
    qint64 most = 0x7FFFFFFF;
    if (left >= 0)
        most = left / rowBytes;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    return qint32(count);
}

// The reading order must mirror Store step by step, since nothing in the data marks where a part
// begins.
void TCatPipeItem::Load(TObjectStream &stream)
{
    TSDPPicCatItem::Load(stream);
    // The links point into the embedded catalogues that are about to be read anew, so they must go
    // before that happens.
    ClearLinks();
    SetFamily(stream.ReadString());
    SetMaterial(stream.ReadString());
    LoadFieldTable(stream, *this, KFields);

    const qint32 count = CheckedRowCount(stream, stream.ReadInteger(), TPipeDnItem::KMinStoredSize);
    FRows.clear();
    // Room for the stored rows; with the size of the data unknown it grows as rows come.
    FRows.reserve(size_t(stream.BytesLeft() >= 0 ? count : std::min(count, 64)));
    for (qint32 i = 0; i < count; ++i) {
        auto row = std::make_unique<TPipeDnItem>();
        row->SetOwner(this);
        row->Load(stream);
        // Rows from size 12 upwards stored with standard index 0 are moved to index 1. A row of
        // size 15 with index 0 becomes 1, while size 10 keeps its 0.
        if (!IsUndefinedInt(row->GetDnom()) && row->GetDnom() >= 12 && row->GetDngInd() == 0)
            row->SetDngInd(1);
        FRows.push_back(std::move(row));
    }
    for (QString &text : FLegacyTexts)
        text = stream.ReadPChar();
    // The sets come first and the valves last, in the same order as in Store; the 16-bit form uses
    // another order and has no sets.
    FSets->LoadFromStream(stream);
    FConns->LoadFromStream(stream);
    FFittings->LoadFromStream(stream);
    FValves->LoadFromStream(stream);
    for (QString &symbol : FConnSymbols)
        symbol = stream.ReadString();
    // Needs the embedded catalogues and the producer in place, so it comes last.
    AfterLoad();
}

void TCatPipeItem::Store(TObjectStream &stream)
{
    TSDPPicCatItem::Store(stream);
    stream.WriteString(FFamily);
    stream.WriteString(FMaterial);
    StoreFieldTable(stream, *this, KFields);
    stream.WriteInteger(qint32(FRows.size()));
    for (const auto &row : FRows)
        row->Store(stream);
    for (const QString &text : FLegacyTexts)
        stream.WritePChar(text);
    FSets->StoreToStream(stream);
    FConns->StoreToStream(stream);
    FFittings->StoreToStream(stream);
    FValves->StoreToStream(stream);
    for (const QString &symbol : FConnSymbols)
        stream.WriteString(symbol);
}

// Bit 0x4000 carries G_DN_DW and is masked out before the translation: 0x4003 is read as 3 and
// gives 4. Codes without an entry are passed on unchanged, minus that bit.
qint32 TCatPipeItem::PipesConnOfJointCode16(quint16 code)
{
    switch (code & ~0x4000u) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;
    case 4: return 7;
    case 5: return 6;
    default: return qint32(code & ~0x4000u);
    }
}

// Not an exact inverse of the function above, because several values share a code: 5 is stored as
// 3 and comes back as 4. Values outside the table, including an undefined one, give 0xFFFF.
quint16 TCatPipeItem::JointCode16OfPipesConn(qint32 pipesConn)
{
    switch (pipesConn) {
    case 0: return 0;
    case 1: return 2;
    case 2:
    case 3: return 1;
    case 4:
    case 5:
    case 8:
    case 9: return 3;
    case 6: return 5;
    case 7: return 4;
    default: return 0xFFFF;
    }
}

void TCatPipeItem::Load16(TObjectStream &stream)
{
    TSDPPicCatItem::Load16(stream);
    ClearLinks();
    FK = stream.ReadReal48();
    FRo = stream.ReadCompactInt();
    FLambda = stream.ReadReal48();
    FBetaConn = stream.ReadReal48();
    FMask = stream.ReadInteger();
    for (double *field : {&FC1V, &FC2V, &FMV, &FC1H, &FC2H, &FMH})
        *field = stream.ReadReal48();
    const quint16 joint = stream.ReadWord();
    FUsage = 0;
    // This test has to come before the flag is read, since 0xFFFF also has bit 0x4000 set and
    // would otherwise switch G_DN_DW on. FUsage has no place in this form and is reset first.
    if (joint == 0xFFFF) {
        FPipesConn = UndefInt;
    } else {
        SetG_DN_DW(joint & 0x4000);
        FPipesConn = PipesConnOfJointCode16(joint);
    }
    FDnCollarMin = stream.ReadCompactInt();
    SetFamily(stream.ReadString());

    // Every row takes the same number of bytes, whatever size the header gives.
    const qint32 count = CheckedRowCount(stream, ReadArrayHeader16(stream), TPipeDnItem::KStoredSize16);
    FRows.clear();
    FRows.reserve(size_t(stream.BytesLeft() >= 0 ? count : std::min(count, 64)));
    for (qint32 i = 0; i < count; ++i) {
        auto row = std::make_unique<TPipeDnItem>();
        row->SetOwner(this);
        row->Load16(stream);
        FRows.push_back(std::move(row));
    }
    // The 80 texts take at least 160 bytes, so a shorter remainder is reported as truncated before
    // any of them is read. A negative BytesLeft, meaning unknown size, skips the test.
    if (stream.BytesLeft() >= 0 && stream.BytesLeft() < KLegacyTextsMinBytes)
        throw EObjectStream(osTruncated, {});
    for (QString &text : FLegacyTexts)
        text = stream.ReadPChar();
    FConns->LoadFromStream16(stream);
    FFittings->LoadFromStream16(stream);
    FValves->LoadFromStream16(stream);
    // This form has no sets, so those of a previous content are dropped.
    FSets->Clear(false);
    AfterLoad();
}

// Stores less than Store does: the material, the sets, the connector symbols and FUsage apart from
// G_DN_DW are not written. A pipe that goes through this form and back loses them.
void TCatPipeItem::Store16(TObjectStream &stream)
{
    TSDPPicCatItem::Store16(stream);
    stream.WriteReal48(FK);
    stream.WriteCompactInt(FRo);
    stream.WriteReal48(FLambda);
    stream.WriteReal48(FBetaConn);
    stream.WriteInteger(FMask);
    for (double field : {FC1V, FC2V, FMV, FC1H, FC2H, FMH})
        stream.WriteReal48(field);
    quint16 joint = JointCode16OfPipesConn(FPipesConn);
    // 0xFFFF remains the pure mark for an undefined joint. G_DN_DW is therefore not kept when the
    // joint has no code.
    if (joint != 0xFFFF && GetG_DN_DW())
        joint |= 0x4000;
    stream.WriteWord(joint);
    stream.WriteCompactInt(FDnCollarMin);
    stream.WriteString(FFamily);
    WriteArrayHeader16(stream, qint32(FRows.size()), TPipeDnItem::KStoredSize16);
    for (const auto &row : FRows)
        row->Store16(stream);
    for (const QString &text : FLegacyTexts)
        stream.WritePChar(text);
    FConns->StoreToStream16(stream);
    FFittings->StoreToStream16(stream);
    FValves->StoreToStream16(stream);
}

void TCatPipeItem::AfterLoad()
{
    SetUpEmbeddedCatalogues();
    const QString producer = GetDisplayProducer();
    // Items without a producer of their own take over the pipe's; one already entered is left
    // alone. Sets are not included.
    for (TPipeEmbeddedCat *cat : {FValves.get(), FFittings.get(), FConns.get()})
        for (qint32 i = 0; i < cat->GetCount(); ++i)
            if (TCatItem *item = cat->GetCatItem(i); item && item->GetDisplayProducer().isEmpty())
                item->SetDisplayProducer(producer);
    if (const auto &kindName = PipeCatalogueHooks().FittingKindName) {
        for (qint32 i = 0; i < FValves->GetCount(); ++i) {
            TCatItem *item = FValves->GetCatItem(i);
            if (!item || !IsFittingKindType(item->GetTyp()))
                continue;
            const QString name = kindName(item->GetTyp());
            // An empty name from the hook does not overwrite the item's present text.
            if (!name.isEmpty())
                item->SetSymbolExt(name);
        }
    }
    // Comes after the producer and names are filled in, so the copied bends inherit them.
    AddMissingBend(QStringLiteral("KOLANO45"), QStringLiteral("KOLANO90"));
    AddMissingBend(QString::fromUtf8("ŁUK45"), QString::fromUtf8("ŁUK90"));
}

// Derives a missing 45 degree bend from the 90 degree one. Since nothing happens when the 45
// degree bend exists, storing and loading a pipe again does not add a second one. Apart from the
// changed texts, the new item keeps the data of its source.
void TCatPipeItem::AddMissingBend(const QString &bend45, const QString &bend90)
{
    if (FindValveItem(bend45))
        return;
    TCatItem *source = FindValveItem(bend90);
    if (!source)
        return;
    std::unique_ptr<TCatItem> copy(dynamic_cast<TCatItem *>(source->MakeCopy()));
    if (!copy)
        return;
    // The copy is detached from the catalogue of its source before it is added as an item of its
    // own.
    copy->AssignOwnerCat(nullptr);
    // Replaces the first "90" in a text: "KOLANO90" becomes "KOLANO45". A text without "90" stays
    // as it is.
    auto to45 = [](QString text) {
        const qsizetype at = text.indexOf(QLatin1String("90"));
        if (at >= 0)
            text.replace(at, 2, QStringLiteral("45"));
        return text;
    };
    copy->SetD_DisplaySymbol(to45(copy->GetD_DisplaySymbol()));
    copy->SetSymbol(to45(copy->GetSymbol()));
    copy->SetDescription(to45(copy->GetD_Description()));
    // An index of 0 or more means that the catalogue has taken the copy over, so the unique_ptr
    // must let go of it. If adding fails, the copy is deleted here.
    if (FValves->AddItem(copy.get(), false) >= 0)
        copy.release();
}

// ------------------------------------------------------------------ hydraulics

double TCatPipeItem::RowDins(int row) const
{
    // A bore of zero or less is treated as missing, because the callers divide by it.
    const double d = GetDins(row);
    return Def(d) && d > 0 ? d : UndefReal;
}

double TCatPipeItem::RowDout(int row) const
{
    const double d = GetDout(row);
    return Def(d) && d > 0 ? d : UndefReal;
}

double TCatPipeItem::FrictionFactor(int row, double velocity, double t, double k) const
{
    const double dins = RowDins(row);
    const double nu = WaterKinematicViscosity(t);
    if (!Def(velocity) || !Def(dins) || !Def(nu) || nu <= 0)
        return UndefReal;
    const double re = velocity * dins / nu;
    // Roughness matters only above the laminar limit. Below it an undefined k is accepted and 0 is
    // passed on. A speed of 0.5 m/s in a 0.016 m bore at a viscosity of 1e-6 m²/s gives Re 8000.
    if (re > KLaminarReynolds && (!Def(k) || k < 0))
        return UndefReal;
    return DarcyFrictionFactor(re, re > KLaminarReynolds ? k / dins : 0.0);
}

double TCatPipeItem::FlowVelocity(int row, double flow, double g) const
{
    // No flow means zero speed even if the row or its bore is missing. The pressure methods below
    // begin with the same rule.
    if (flow == 0)
        return 0;
    const double dins = RowDins(row);
    if (!Def(flow) || !Def(dins) || !Def(g))
        return UndefReal;
    // The layer g lies on the wall all round and so narrows the bore twice: 0.016 m with g 0.001
    // leaves 0.014 m, and 0.0001 m³/s then flows at about 0.65 m/s. If the layers fill the bore,
    // the result is undefined.
    const double bore = dins - 2.0 * g;
    if (bore <= 0)
        return UndefReal;
    return 4.0 * flow / (M_PI * bore * bore);
}

double TCatPipeItem::DynamicPressure(int row, double flow, double t, double g) const
{
    if (flow == 0)
        return 0;
    const double v = FlowVelocity(row, flow, g);
    const double rho = WaterDensity(t);
    if (!Def(v) || !Def(rho))
        return UndefReal;
    return v * v * rho / 2.0;
}

double TCatPipeItem::UnitPressureLoss(int row, double flow, double t, double k, double g) const
{
    if (flow == 0)
        return 0;
    const double v = FlowVelocity(row, flow, g);
    if (!Def(v) || !Def(FBetaConn))
        return UndefReal;
    const double lambda = FrictionFactor(row, v, t, k);
    const double rho = WaterDensity(t);
    if (!Def(lambda) || !Def(rho))
        return UndefReal;
    // The bore is positive here, because FlowVelocity has already returned undefined for a closed
    // one.
    const double bore = RowDins(row) - 2.0 * g;
    // Darcy's loss per metre, with FBetaConn as a multiplier on the friction factor. A factor of
    // 0.03, beta 1, a 0.016 m bore, 1000 kg/m³ and 0.5 m/s give about 234 Pa/m.
    const double r = lambda * FBetaConn / bore * rho * v * v / 2.0;
    return std::isfinite(r) ? r : UndefReal;
}

double TCatPipeItem::CalcPressureDrop(int row, double flow, double t, double length, double kv, double k,
                                      double g) const
{
    if (flow == 0)
        return 0;
    // The local loss is worked out first because it stands alone when there is no length. An
    // undefined local loss makes the whole result undefined.
    const double local = KvPressureDrop(flow, kv);
    if (!Def(local))
        return UndefReal;
    // A non-finite length is invalid; an undefined or non-positive one means no run.
    if (!std::isfinite(length))
        return UndefReal;
    if (IsUndefinedReal(length) || length <= 0)
        return local;
    const double r = UnitPressureLoss(row, flow, t, k, g);
    const double drop = local + length * r;
    // An undefined r has already entered drop at this point, so r is tested as well and the sum is
    // not trusted alone.
    return Def(r) && std::isfinite(drop) ? drop : UndefReal;
}

double TCatPipeItem::WaterVolume(int row, double length) const
{
    const double dins = GetDins(row);
    if (!Def(dins) || !Def(length))
        return UndefReal;
    return M_PI * dins * dins / 4.0 * length;
}

double TCatPipeItem::PipeMass(int row, double length) const
{
    const double dins = GetDins(row);
    const double dout = GetDout(row);
    if (!Def(dins) || !Def(dout) || !Def(length) || IsUndefinedInt(FRo))
        return UndefReal;
    const double mass = M_PI * (dout * dout - dins * dins) / 4.0 * length * FRo;
    // A negative mass arises when the bore is larger than the outer diameter or the length is
    // negative, and is reported as undefined. A 0.020 by 0.016 m pipe of 10 m at 950 kg/m³ weighs
    // about 1.07 kg.
    return mass < 0 ? UndefReal : mass;
}

double TCatPipeItem::HeatOutput(int row, double tw, double ta, double massFlow, double length,
                                double verticalLength, double insulation) const
{
    // These cases give zero output before the temperatures are looked at, so undefined
    // temperatures do no harm there.
    if (massFlow == 0 || length == 0 || !IsDnIndexValid(row))
        return 0;
    if (!Def(tw) || !Def(ta) || !Def(massFlow) || !Def(length) || length < 0 || !Def(verticalLength))
        return UndefReal;
    // The vertical part may come with a sign and cannot exceed the whole length: -3 m of a 10 m
    // run counts as 3 m vertical and 7 m horizontal.
    const double lv = std::min(std::fabs(verticalLength), length);
    const double dout = RowDout(row);
    double sum = 0;
    if (lv > 0) {
        // The output is not proportional to length, so each orientation is worked out for the
        // whole run and then weighted, here as 0.3 of the vertical and 0.7 of the horizontal
        // value. Constants of an orientation that does not occur may stay undefined.
        const double q = OrientationHeat(FC1V, FC2V, FMV, dout, tw, ta, massFlow, length);
        if (!Def(q))
            return UndefReal;
        sum += lv / length * q;
    }
    if (length - lv > 0) {
        const double q = OrientationHeat(FC1H, FC2H, FMH, dout, tw, ta, massFlow, length);
        if (!Def(q))
            return UndefReal;
        sum += (length - lv) / length * q;
    }
    // The insulation is a percentage of heat held back: 80 leaves a share of 0.2. Undefined means
    // a bare pipe.
    const double share = Def(insulation) ? 1.0 - insulation / 100.0 : 1.0;
    return share * sum;
}

quint8 TCatPipeItem::SelectDnForFlow(const TPipeTypeLimits &type, qint32 mask, double flow, double t,
                                     int minIndex) const
{
    // Returns the first row that keeps both the pressure loss and the speed limit. If none does,
    // it returns the last row it was allowed to try, and -1 if there was none. The first hit is
    // the smallest suitable size only if the rows are in ascending order.
    auto pass = [&](bool useMask) -> int {
        int candidate = -1;
        const int n = std::min(GetDnCount(), int(KNoRow));
        for (int i = 0; i < n; ++i) {
            // The mask has 32 bits, so rows from index 32 on cannot be chosen while it is in use.
            if (useMask && (i >= 32 || !(quint32(mask) & (1u << i))))
                continue;
            if (!type.IsRowEnabled(i))
                continue;
            candidate = i;
            const double r = UnitPressureLoss(i, flow, t, type.RowK(i), type.RowGK(i));
            const double rMax = type.RowRmaxCH(i);
            if (!Def(r) || !Def(rMax) || r > rMax || i < minIndex)
                continue;
            const double v = FlowVelocity(i, flow, type.RowGK(i));
            const double vMax = type.RowWmaxCH(i);
            if (Def(v) && Def(vMax) && v <= vMax)
                return i;
        }
        return candidate;
    };
    // The pass without the mask runs only if the mask left no enabled row at all. Rows that merely
    // exceed the limits already give a candidate in the first pass.
    int chosen = pass(true);
    if (chosen < 0)
        chosen = pass(false);
    return chosen < 0 ? quint8(KNoRow) : quint8(chosen);
}

double TCatPipeItem::ZetaToKv(int row, double zeta) const { return ZetaToKvAt(GetDins(row), zeta); }

double TCatPipeItem::KvToZeta(int row, double kv) const { return KvToZetaAt(GetDins(row), kv); }

double TCatPipeItem::ContractionKv(int row, double ratio) const
{
    const double zeta = ContractionZeta(ratio);
    return Def(zeta) ? ZetaToKv(row, zeta) : UndefReal;
}

double TCatPipeItem::ExpansionKv(int row, double ratio) const
{
    const double zeta = ExpansionZeta(ratio);
    return Def(zeta) ? ZetaToKv(row, zeta) : UndefReal;
}

double TCatPipeItem::ReducerKv(int row) const
{
    const TPipeFittingItem *reducer = FittingOf(FLinks[KReducerLink]);
    if (!reducer)
        return KNoResistanceKv;
    // The row is clamped before the cast, which would otherwise turn 300 into 44 or -1 into 255.
    return reducer->GetKvAtDn(reducer->NearestDnDown(quint8(std::clamp(row, 0, 255))));
}

double TCatPipeItem::WideningKv(int row) const
{
    const TPipeFittingItem *widening = FittingOf(FLinks[KWideningLink]);
    if (!widening)
        return KNoResistanceKv;
    // Without a reducer the row index stands for itself.
    const TPipeFittingItem *reducer = FittingOf(FLinks[KReducerLink]);
    const quint8 index = quint8(std::clamp(row, 0, 255));
    return widening->GetKvAtDn(reducer ? reducer->NearestDnDown(index) : index);
}

// ------------------------------------------------------------------ size indexes of the series

quint8 TCatPipeItem::RowToNominalIndex(int row) const
{
    // ClampDnIndex lets negative rows through, so they are refused here. Rows past the end count
    // as the last one.
    if (FRows.empty() || row < 0)
        return KNoRow;
    return GetDngInd(ClampDnIndex(row));
}

quint8 TCatPipeItem::RowToMetricIndex(int row) const { return NominalToMetricIndex(RowToNominalIndex(row)); }

quint8 TCatPipeItem::RowToCopperIndex(int row) const
{
    if (FRows.empty() || row < 0)
        return KNoRow;
    const TPipeDnItem *item = FRows[size_t(ClampDnIndex(row))].get();
    // Type 3 is matched by nominal size: the first copper size that is not smaller, or the largest
    // one if the pipe exceeds them all.
    if (GetTyp() == 3) {
        for (int i = 0; i < KCopperSizeCount; ++i)
            if (GetCopperSize(i) >= item->GetDnom())
                return quint8(i);
        return quint8(KCopperSizeCount - 1);
    }
    // Other types are matched by the nearest bore. Without a bore, the standard index of the row
    // has to do.
    const double dins = item->GetDins();
    if (!Def(dins))
        return NominalToCopperIndex(item->GetDngInd());
    quint8 best = 0;
    double bestDistance = std::fabs(GetCopperInnerDiameter(0) - dins);
    for (int i = 1; i < KCopperSizeCount; ++i) {
        const double distance = std::fabs(GetCopperInnerDiameter(i) - dins);
        // The strict comparison keeps the lower index when two sizes are equally near.
        if (distance < bestDistance) {
            best = quint8(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Tries three rules in turn. Among rows with the wanted index, the bore nearest to the standard
// one wins; otherwise the first row with a larger index is taken; otherwise the last row. For rows
// with the indexes 1, 2, 2 and 4, asking for 3 gives row 3, and asking for 5 gives row 3 as well.
quint8 TCatPipeItem::NominalToRowIndex(quint8 nominalIndex) const
{
    if (FRows.empty() || nominalIndex == KNoRow)
        return KNoRow;
    const int n = std::min(GetDnCount(), int(KNoRow));
    const double standard = GetNominalDnInnerDiameter(nominalIndex);
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < n; ++i) {
        const TPipeDnItem *row = FRows[size_t(i)].get();
        if (row->GetDngInd() != nominalIndex)
            continue;
        // A row without a known bore gets an endless distance. It still counts as a match if it is
        // the only one, but loses to a row whose bore is known.
        const double distance = Def(row->GetDins()) && Def(standard) ? std::fabs(row->GetDins() - standard) : HUGE_VAL;
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best >= 0)
        return quint8(best);
    // Rows without a standard index (255) never stand for a larger one.
    for (int i = 0; i < n; ++i) {
        const quint8 dng = FRows[size_t(i)]->GetDngInd();
        if (dng != KNoRow && dng >= nominalIndex)
            return quint8(i);
    }
    return quint8(n - 1);
}

quint8 TCatPipeItem::MetricToRowIndex(quint8 metricIndex) const
{
    return NominalToRowIndex(MetricToNominalIndex(metricIndex));
}

quint8 TCatPipeItem::CopperToRowIndex(quint8 copperIndex) const
{
    if (FRows.empty() || copperIndex >= KCopperSizeCount)
        return KNoRow;
    // Pipes of type 3 are compared by size directly; the others go through the nominal index. In
    // the loop below an undefined size is skipped, and if no row is large enough the last one is
    // taken.
    if (GetTyp() != 3)
        return NominalToRowIndex(CopperToNominalIndex(copperIndex));
    const int n = std::min(GetDnCount(), int(KNoRow));
    const qint32 size = GetCopperSize(copperIndex);
    for (int i = 0; i < n; ++i) {
        const qint32 dn = FRows[size_t(i)]->GetDnom();
        if (!IsUndefinedInt(dn) && dn >= size)
            return quint8(i);
    }
    return quint8(n - 1);
}

quint8 TCatPipeItem::RowToRowIndex(int row, const TCatPipeItem *other) const
{
    if (!other || other->FRows.empty() || row < 0 || row == KNoRow)
        return KNoRow;
    // Within one family the index carries over as it is, held to the other pipe's last row and to
    // 254 at most, so that a real row is not mistaken for KNoRow. Pipes of different families are
    // matched through the nominal index.
    if (IsSamePipeFamily(this, other))
        return quint8(std::min(other->ClampDnIndex(row), int(KNoRow) - 1));
    return other->NominalToRowIndex(RowToNominalIndex(row));
}

quint8 TCatPipeItem::ConvertSizeIndex(qint32 fromType, qint32 toType, quint8 index, const TCatPipeItem *other) const
{
    // The source kind decides how index is read, the target kind what comes back. This pipe's rows
    // are used only when the source is a pipe size, and other is needed only when the target is
    // one; without it such a conversion gives KNoRow.
    const TConnKind from = ConnKindOf(fromType);
    const TConnKind to = ConnKindOf(toType);
    switch (from) {
    case TConnKind::ckPipeSize:
        switch (to) {
        case TConnKind::ckPipeSize: return RowToRowIndex(index, other);
        case TConnKind::ckNominal: return RowToNominalIndex(index);
        case TConnKind::ckMetric: return RowToMetricIndex(index);
        case TConnKind::ckCopper: return RowToCopperIndex(index);
        }
        break;
    case TConnKind::ckNominal:
        switch (to) {
        case TConnKind::ckPipeSize: return other ? other->NominalToRowIndex(index) : KNoRow;
        case TConnKind::ckNominal: return index;
        case TConnKind::ckMetric: return NominalToMetricIndex(index);
        case TConnKind::ckCopper: return NominalToCopperIndex(index);
        }
        break;
    case TConnKind::ckMetric:
        switch (to) {
        case TConnKind::ckPipeSize: return other ? other->MetricToRowIndex(index) : KNoRow;
        case TConnKind::ckNominal: return MetricToNominalIndex(index);
        case TConnKind::ckMetric: return index;
        case TConnKind::ckCopper: return MetricToCopperIndex(index);
        }
        break;
    case TConnKind::ckCopper:
        switch (to) {
        case TConnKind::ckPipeSize: return other ? other->CopperToRowIndex(index) : KNoRow;
        case TConnKind::ckNominal: return CopperToNominalIndex(index);
        case TConnKind::ckMetric: return CopperToMetricIndex(index);
        case TConnKind::ckCopper: return index;
        }
        break;
    }
    // Reached when a kind matches none of the cases, so a kind added to TConnKind gives no size
    // until it is entered in the switches above.
    return KNoRow;
}
