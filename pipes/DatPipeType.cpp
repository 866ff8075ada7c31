/*
 * Works out the values in force for a project pipe type and its diameter rows. An entered value
 * wins; otherwise a row turns to its catalogue row or its type, and the type turns to the
 * catalogue pipe or the module's project defaults. The catalogue pipe is looked up by display
 * symbol on first need, then cached and watched, so that its loss reaches the type and its rows. A
 * changed display symbol discards the rows and builds new ones from the pipe's diameters. Loading
 * therefore settles the symbol first, then fits the stored rows to the new ones by DN, and
 * evaluates the entered texts last.
 */
#include "pipes/DatPipeType.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "pipes/CatInsulItem.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/PipeDnItem.h"
#include "records/lookups/CatLookUp.h"
#include "records/record/QXDBRecord.h"

#include <algorithm>

ZRG_STREAM_CLASS_INHERITED(TDatPipeTypeDnItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TDatPipeType, TLinesItem)

namespace {
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
constexpr double KWmaxCHLimit = 1.5;
// Bytes of the smallest stored field-value list (its count).
constexpr qint64 KMinFieldValues = 4;

bool Def(double v) { return !IsUndefinedReal(v); }
bool Entered(const QString &text) { return !IsBlankText(text); }

// Runs f with the record linked silently to the item and restores the link afterwards.
template <class F> void WithLinked(TCustomQXDBRecord *record, TStreamableObject *item, F &&f)
{
    if (!record)
        return;
    record->PushLinkedObject();
    record->LinkObjectSilently(item);
    struct Restore {
        TCustomQXDBRecord *r;
        ~Restore() { r->RestoreLinkedObject(); }
    } restore{record};
    f();
}
} // namespace

// ------------------------------------------------------------------ TDatPipeTypeDnItem

TDatPipeTypeDnItem::TDatPipeTypeDnItem() = default;

// The row keeps plain pointers and owns neither object. The type that owns the row resets the pipe
// pointer through SetCatPipe when the catalogue pipe goes or is found again.
TDatPipeTypeDnItem::TDatPipeTypeDnItem(TDatPipeType *type, TCatPipeItem *pipe, quint8 rowIndex)
    : FType(type)
    , FPipe(pipe)
    , FRowIndex(rowIndex)
{
}

TDatPipeTypeDnItem::~TDatPipeTypeDnItem() = default;

TLinesItem *TDatPipeTypeDnItem::GetLinkedItem() const { return FType; }

// Looked up anew on each call instead of being cached, so a pipe exchanged through SetCatPipe
// takes effect at once and no stale row pointer can remain.
TPipeDnItem *TDatPipeTypeDnItem::GetCatDnItem() const { return FPipe ? FPipe->GetDnItem(FRowIndex) : nullptr; }

QString TDatPipeTypeDnItem::GetInsulationDisplaySymbol() const
{
    if (!IsBlankText(FD_InsulationDisplaySymbol))
        return FD_InsulationDisplaySymbol;
    return FType ? FType->GetInsulationDisplaySymbol() : QString();
}

qint32 TDatPipeTypeDnItem::GetD_EnabledExtInt() const
{
    return FD_EnabledExt == KNotEntered ? UndefInt : qint32(FD_EnabledExt);
}

void TDatPipeTypeDnItem::SetD_EnabledExtInt(qint32 value)
{
    // -128 is the mark for "not entered", so the usable range is -127 to 127: 2 is stored as 2,
    // while 200 or -128 counts as not entered.
    FD_EnabledExt = IsUndefinedInt(value) || value < -127 || value > 127 ? KNotEntered : qint8(value);
}

qint32 TDatPipeTypeDnItem::GetEnabledExt() const
{
    if (FD_EnabledExt != KNotEntered)
        return FD_EnabledExt;
    TDM_CatPipes *module = DM_CatPipes();
    // An option excludes a row only together with the matching mark of the catalogue row. Since
    // GetRemoved is true when there is no catalogue row, such a row also gives -2 while
    // NoSelRemoved is on.
    if (module
        && ((module->NoSelRemoved() && GetRemoved()) || (module->NoSelNeedOrder() && GetNeedOrder())
            || (module->NoSelNotRecommend() && GetNotRecommend())))
        return -2;
    return 2;
}

// An entered 0 or negative availability switches the row off. Row 32 and above stay off even with
// a positive entry, because the diameter masks have 32 bits.
bool TDatPipeTypeDnItem::GetEnabled() const { return FRowIndex < KSelectableRows && GetEnabledExt() > 0; }

qint32 TDatPipeTypeDnItem::GetDnom() const
{
    const TPipeDnItem *row = GetCatDnItem();
    return row ? row->GetDnom() : UndefInt;
}

double TDatPipeTypeDnItem::GetDout() const
{
    const TPipeDnItem *row = GetCatDnItem();
    return row ? row->GetDout() : UndefReal;
}

double TDatPipeTypeDnItem::GetDins() const
{
    const TPipeDnItem *row = GetCatDnItem();
    return row ? row->GetDins() : UndefReal;
}

bool TDatPipeTypeDnItem::GetNeedOrder() const
{
    const TPipeDnItem *row = GetCatDnItem();
    return row && row->GetNeedOrder();
}

bool TDatPipeTypeDnItem::GetRemoved() const
{
    const TPipeDnItem *row = GetCatDnItem();
    // A missing catalogue row counts as removed, whereas GetNeedOrder and GetNotRecommend answer
    // false in that case.
    return !row || row->GetRemoved();
}

bool TDatPipeTypeDnItem::GetNotRecommend() const
{
    const TPipeDnItem *row = GetCatDnItem();
    return row && row->GetNotRecommend();
}

double TDatPipeTypeDnItem::GetItemPrice() const
{
    const TPipeDnItem *row = GetCatDnItem();
    return row ? row->GetItemPrice() : UndefReal;
}

qint32 TDatPipeTypeDnItem::GetPriceCurrency() const
{
    const TPipeDnItem *row = GetCatDnItem();
    return row ? row->GetPriceCurrency() : UndefInt;
}

// Generates the getters that need no correction by the type. The entry text, not the number,
// decides: with a blank text the catalogue row's value is returned, and with a text, or without a
// catalogue row, the D_ field is returned, which may be undefined.
#define ZRG_ROW_VALUE(Type, Name)                                                                                     \
    Type TDatPipeTypeDnItem::Get##Name() const                                                                        \
    {                                                                                                                 \
        const TPipeDnItem *row = GetCatDnItem();                                                                      \
        return !Entered(FD_For##Name) && FPipe && row ? row->Get##Name() : FD_##Name;                                 \
    }
ZRG_ROW_VALUE(double, WminWaterSupply)
ZRG_ROW_VALUE(double, WmaxWaterSupply)
ZRG_ROW_VALUE(qint32, RmaxWaterSupply)
ZRG_ROW_VALUE(double, WminCyr)
ZRG_ROW_VALUE(double, WmaxCyr)
ZRG_ROW_VALUE(qint32, RmaxCyr)
#undef ZRG_ROW_VALUE

double TDatPipeTypeDnItem::GetWminCH() const
{
    const TPipeDnItem *row = GetCatDnItem();
    if (Entered(FD_ForWminCH) || !FPipe || !row)
        return FD_WminCH;
    double w = row->GetWminCH();
    const double cor = FType ? FType->GetWminCHCor() : UndefReal;
    // The correction is applied only when both numbers are defined, since the undefined real is a
    // marker and must not enter a product. Without a correction the catalogue value stays as it
    // is.
    if (Def(w) && Def(cor))
        w *= cor;
    return w;
}

double TDatPipeTypeDnItem::GetWmaxCH() const
{
    const TPipeDnItem *row = GetCatDnItem();
    if (Entered(FD_ForWmaxCH) || !FPipe || !row)
        return FD_WmaxCH;
    double w = row->GetWmaxCH();
    const double cor = FType ? FType->GetWmaxCHCor() : UndefReal;
    if (Def(w) && Def(cor))
        w *= cor;
    // The cap comes after the correction: a catalogue value of 1.2 with a factor of 1.5 gives 1.8
    // and is cut to 1.5. An undefined value is passed on unchanged, so it is not mistaken for a
    // real velocity.
    return Def(w) ? std::min(w, KWmaxCHLimit) : w;
}

double TDatPipeTypeDnItem::GetRMaxCH() const
{
    if (Entered(FD_ForRmaxCH))
        return FD_RmaxCH;
    // The catalogue row has no part in this limit; the type gives its own entry or the project's
    // value.
    return FType ? FType->GetRMaxCH() : UndefReal;
}

double TDatPipeTypeDnItem::GetGK() const
{
    if (Entered(FD_ForGK))
        return FD_GK;
    return FType ? FType->GetGK() : UndefReal;
}

double TDatPipeTypeDnItem::GetK() const
{
    if (!Entered(FD_ForK) && FPipe && FType)
        return FType->GetK();
    return FD_K;
}

double TDatPipeTypeDnItem::GetLOPMax() const
{
    const TPipeDnItem *row = GetCatDnItem();
    return row ? row->GetLOPMax() : UndefReal;
}

// Copies the entry texts, the availability, the insulation and the remarks, but none of the
// calculated numbers. After a copy the D_ numbers are out of step with their texts until Refresh
// evaluates them. A new entered field has to be added here, or both Load and Clear will miss it.
void TDatPipeTypeDnItem::TakeEntriesFrom(const TDatPipeTypeDnItem &row)
{
    FD_EnabledExt = row.FD_EnabledExt;
    FD_ForWminWaterSupply = row.FD_ForWminWaterSupply;
    FD_ForWmaxWaterSupply = row.FD_ForWmaxWaterSupply;
    FD_ForRmaxWaterSupply = row.FD_ForRmaxWaterSupply;
    FD_ForWminCyr = row.FD_ForWminCyr;
    FD_ForWmaxCyr = row.FD_ForWmaxCyr;
    FD_ForWminCH = row.FD_ForWminCH;
    FD_ForWmaxCH = row.FD_ForWmaxCH;
    FD_ForRmaxCyr = row.FD_ForRmaxCyr;
    FD_ForRmaxCH = row.FD_ForRmaxCH;
    FD_ForGK = row.FD_ForGK;
    FD_ForK = row.FD_ForK;
    FD_InsulationDisplaySymbol = row.FD_InsulationDisplaySymbol;
    FForGIns = row.FForGIns;
    FRemarks = row.FRemarks;
}

void TDatPipeTypeDnItem::Refresh()
{
    if (TDM_CatPipes *module = DM_CatPipes())
        module->R_ProjectPipeDnData->RecalculateItemFormulas(this);
}

void TDatPipeTypeDnItem::Clear()
{
    // Copying from a fresh row blanks the entries, while type, pipe and row index stay. The
    // numbers are reset separately below because TakeEntriesFrom leaves them alone.
    TDatPipeTypeDnItem empty(FType, FPipe, FRowIndex);
    TakeEntriesFrom(empty);
    FD_WminWaterSupply = FD_WmaxWaterSupply = FD_WminCyr = FD_WmaxCyr = UndefReal;
    FD_RmaxWaterSupply = FD_RmaxCyr = UndefInt;
    FD_GK = FD_K = FGIns = FD_WminCH = FD_WmaxCH = FD_RmaxCH = UndefReal;
    FDnomStore = -1;
}

// ------------------------------------------------------------------ TDatPipeType

TDatPipeType::TDatPipeType(quint8 index)
    : FIndex(index)
{
}

// Takes this type off the pipe's watchers; otherwise the pipe would later notify a destroyed
// object.
TDatPipeType::~TDatPipeType() { SetPipeLink(nullptr); }

// 65 is the character code of "A", so index 2 gives "C".
QString TDatPipeType::TypStrOf(int index) { return QString(QChar(65 + index)); }
QString TDatPipeType::GetTypStr() const { return TypStrOf(FIndex); }

// The one place that sets a new link, keeping the cached pointer and the watcher registration in
// step: the old pipe is released before the new one is watched. It is const, with a mutable
// pointer, because the lookup in GetCatItemPipe runs from const getters.
void TDatPipeType::SetPipeLink(TCatPipeItem *pipe) const
{
    if (FPipe == pipe)
        return;
    auto *self = const_cast<TDatPipeType *>(this);
    if (FPipe)
        FPipe->RemoveWatcher(self);
    FPipe = pipe;
    if (FPipe)
        FPipe->AddWatcher(self);
}

void TDatPipeType::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    TLinesItem::ObjectNotification(object, operation);
    if (object && object == FPipe) {
        // The catalogue pipe goes: the rows keep their entries but lose the pipe.
        FPipe = nullptr;
        // The rows hold their own copy of the pointer and would otherwise keep using the departed
        // pipe. The display symbol is kept, so GetCatItemPipe can look for a pipe again later.
        for (auto &row : FRows)
            row->SetCatPipe(nullptr);
    }
}

// Despite being const, a first successful lookup changes the object: it sets the link, may adjust
// the display symbol and gives the pipe to the existing rows. It does not add or remove rows; that
// is left to RebuildRows. Returns null without a module, with a blank symbol or when no pipe
// matches.
TCatPipeItem *TDatPipeType::GetCatItemPipe() const
{
    if (FPipe)
        return FPipe;
    TDM_CatPipes *module = DM_CatPipes();
    if (!module || IsBlankText(FDisplaySymbol))
        return nullptr;
    TCatPipeItem *pipe = nullptr;
    if (!module->FindPipeCatItem(FDisplaySymbol, pipe))
        return nullptr;
    SetPipeLink(pipe);
    if (pipe->GetDisplaySymbol() != FDisplaySymbol)
        const_cast<TDatPipeType *>(this)->FDisplaySymbol = pipe->GetDisplaySymbol();
    for (auto &row : FRows)
        row->SetCatPipe(pipe);
    return pipe;
}

TProjectPipe *TDatPipeType::GetCatPipe() const { return GetCatItemPipe(); }

void TDatPipeType::SetDisplaySymbol(const QString &value)
{
    // While a record reads or writes the fields, the text may hold "symbol, tab, display symbol",
    // which is no display symbol to look up. It is stored as it stands and the rows are left
    // alone.
    if (FRawSymbol) {
        FDisplaySymbol = value;
        return;
    }
    if (value == FDisplaySymbol)
        return;
    // The old link must go before the rebuild, because GetCatItemPipe returns a cached pipe
    // without looking at the symbol and the rows would be built for the previous pipe. The entries
    // of the old rows are lost here.
    FRows.clear();
    SetPipeLink(nullptr);
    FDisplaySymbol = value;
    RebuildRows();
}

void TDatPipeType::RebuildRows()
{
    FRows.clear();
    TCatPipeItem *pipe = GetCatItemPipe();
    if (!pipe)
        return;
    TDM_CatPipes *module = DM_CatPipes();
    // Only the lettered types, index 0 to 15, add a pipe the look-up does not list yet; the copper
    // and steel types at 16 and 17 do not.
    if (module && FIndex < KCopperIndex && module->LUp_All->IndexOfCaption(FDisplaySymbol) < 0)
        module->LUp_All->AddBySymbol(pipe->GetSymbol());
    // Row indexes are bytes and 255 stands for "no row", so at most 255 rows with indexes 0 to 254
    // are made; a pipe with 300 diameters would give 255.
    const int count = std::min(pipe->GetDnCount(), 255);
    FRows.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        FRows.push_back(std::make_unique<TDatPipeTypeDnItem>(this, pipe, quint8(i)));
}

QString TDatPipeType::GetSymbol() const
{
    const TCatPipeItem *pipe = GetCatItemPipe();
    return pipe ? pipe->GetSymbol() : FDisplaySymbol;
}

// Goes through the display symbol, so the rows are rebuilt as in SetDisplaySymbol. An unknown
// symbol, or a missing module, empties the type and removes its rows.
void TDatPipeType::SetSymbol(const QString &value)
{
    if (value == GetSymbol())
        return;
    TDM_CatPipes *module = DM_CatPipes();
    TCatPipeItem *pipe = nullptr;
    if (module && module->FindPipeCatItemBySymbol(value, pipe))
        SetDisplaySymbol(pipe->GetDisplaySymbol());
    else
        SetDisplaySymbol(QString());
}

// Last step but one of the fallback that starts at the row: row entry, type entry, then the
// project's insulation from the module. A type without a pipe symbol has no insulation unless one
// was entered.
QString TDatPipeType::GetInsulationDisplaySymbol() const
{
    if (!IsBlankText(FD_InsulationDisplaySymbol))
        return FD_InsulationDisplaySymbol;
    if (IsBlankText(FDisplaySymbol))
        return {};
    TDM_CatPipes *module = DM_CatPipes();
    return module ? module->ProjectInsulationText(const_cast<TDatPipeType *>(this)) : QString();
}

qint32 TDatPipeType::GetD_DefState() const { return FD_DefState == 255 ? UndefInt : qint32(FD_DefState); }

void TDatPipeType::SetD_DefState(qint32 value)
{
    // 255 is itself the mark for "not entered", so storing 255 has the same effect as storing the
    // undefined integer.
    FD_DefState = IsUndefinedInt(value) || value < 0 || value > 255 ? 255 : quint8(value);
}

qint32 TDatPipeType::GetDefState() const
{
    if (FD_DefState != 255)
        return FD_DefState;
    TDM_CatPipes *module = DM_CatPipes();
    if (IsBlankText(FDisplaySymbol) || !module)
        return UndefInt;
    return module->DefaultPipeState();
}

double TDatPipeType::GetRMaxCH() const
{
    if (Def(FD_RmaxCH))
        return FD_RmaxCH;
    TDM_CatPipes *module = DM_CatPipes();
    if (IsBlankText(FDisplaySymbol) || !module)
        return UndefReal;
    return module->ProjectRMaxCH();
}

double TDatPipeType::GetGK() const
{
    if (Entered(FD_ForGK) || !GetCatItemPipe())
        return FD_GK;
    // With a pipe assigned and nothing entered the value is a defined 0, not the undefined real;
    // without a pipe the D_ field is returned.
    return 0;
}

double TDatPipeType::GetK() const
{
    const TCatPipeItem *pipe = GetCatItemPipe();
    if (Entered(FD_ForK) || !pipe)
        return FD_K;
    return pipe->GetK();
}

double TDatPipeType::GetWminCHCor() const
{
    if (Entered(FD_ForWminCHCor))
        return FD_WminCHCor;
    TDM_CatPipes *module = DM_CatPipes();
    if (IsBlankText(FDisplaySymbol) || !module)
        return UndefReal;
    return module->DefWminCHCor();
}

double TDatPipeType::GetWmaxCHCor() const
{
    if (Entered(FD_ForWmaxCHCor))
        return FD_WmaxCHCor;
    TDM_CatPipes *module = DM_CatPipes();
    if (IsBlankText(FDisplaySymbol) || !module)
        return UndefReal;
    const TCatPipeItem *pipe = GetCatItemPipe();
    // Pipes whose GetTyp is 3 take a separate project factor; other pipes, and a symbol without a
    // catalogue pipe, take the general one.
    return pipe && pipe->GetTyp() == 3 ? module->DefWmaxCHCorCU() : module->DefWmaxCHCor();
}

TDatPipeTypeDnItem *TDatPipeType::GetDnItem(int index) const
{
    return index >= 0 && index < GetDnCount() ? FRows[size_t(index)].get() : nullptr;
}

bool TDatPipeType::GetRowData(int index, TRowData &data) const
{
    const TDatPipeTypeDnItem *row = GetDnItem(index);
    if (!row)
        return false;
    const TPipeDnItem *catRow = row->GetCatDnItem();
    data = {row->GetItemPrice(), row->GetPriceCurrency(), catRow ? catRow->GetPiecesInPackage() : UndefReal,
            row->GetLOPMax()};
    return true;
}

QString TDatPipeType::GetDnInsulationDisplaySymbol(int index) const
{
    const TDatPipeTypeDnItem *row = index == 255 ? nullptr : GetDnItem(index);
    return row ? row->GetInsulationDisplaySymbol() : QString();
}

double TDatPipeType::GetDnGInsMm(int index) const
{
    // The index 255 means "no row". The thickness is kept in metres and returned in millimetres:
    // 0.02 gives 20.
    const TDatPipeTypeDnItem *row = index == 255 ? nullptr : GetDnItem(index);
    return row && Def(row->FGIns) ? row->FGIns * 1000.0 : UndefReal;
}

bool TDatPipeType::IsRowEnabled(int row) const
{
    const TDatPipeTypeDnItem *item = GetDnItem(row);
    return item && item->GetEnabled();
}

// An index without a row falls back to the type's value, as in RowGK and RowRmaxCH. RowWmaxCH has
// no such fallback, since that limit exists only per catalogue row.
double TDatPipeType::RowK(int row) const
{
    const TDatPipeTypeDnItem *item = GetDnItem(row);
    return item ? item->GetK() : GetK();
}

double TDatPipeType::RowGK(int row) const
{
    const TDatPipeTypeDnItem *item = GetDnItem(row);
    return item ? item->GetGK() : GetGK();
}

double TDatPipeType::RowRmaxCH(int row) const
{
    const TDatPipeTypeDnItem *item = GetDnItem(row);
    return item ? item->GetRMaxCH() : GetRMaxCH();
}

double TDatPipeType::RowWmaxCH(int row) const
{
    const TDatPipeTypeDnItem *item = GetDnItem(row);
    return item ? item->GetWmaxCH() : UndefReal;
}

void TDatPipeType::Refresh()
{
    // The type is evaluated before its rows, whose defaults draw on the type's values.
    if (TDM_CatPipes *module = DM_CatPipes())
        module->R_ProjectPipeData->RecalculateItemFormulas(this);
    for (auto &row : FRows)
        row->Refresh();
}

void TDatPipeType::Clear()
{
    if (TDM_CatPipes *module = DM_CatPipes())
        module->R_ProjectPipeData->ClearItem(this, false, false);
    FRows.clear();
}

// ------------------------------------------------------------------ project stream

void TDatPipeType::Store(TObjectStream &stream)
{
    TDM_CatPipes *module = DM_CatPipes();
    if (!module)
        throw EObjectStream(QStringLiteral("TDatPipeType"));
    const QString displaySymbol = FDisplaySymbol;
    const TCatPipeItem *pipe = GetCatItemPipe();
    // Both names are written, separated by a tab, when they differ. Load can then find the pipe by
    // its catalogue symbol and still has a readable name when the catalogue no longer holds it.
    if (pipe && pipe->GetSymbol() != pipe->GetDisplaySymbol())
        FDisplaySymbol = pipe->GetSymbol() + QLatin1Char('\t') + pipe->GetDisplaySymbol();
    // Puts the plain display symbol back on every way out, including an exception from the stream.
    struct RestoreSymbol {
        TDatPipeType *t;
        QString s;
        ~RestoreSymbol() { t->FDisplaySymbol = s; }
    } restore{this, displaySymbol};
    {
        FRawSymbol = true;
        struct RawOff {
            bool &f;
            ~RawOff() { f = false; }
        } rawOff{FRawSymbol};
        module->R_ProjectPipeData->StoreItemFieldValues(stream, this);
    }
    stream.WriteInteger(qint32(FRows.size()));
    TDM_CatInsulations *insulations = DM_CatInsulations();
    for (auto &row : FRows) {
        // The DN is stored with the row, so that Load can match by diameter even when the pipe's
        // rows have since moved.
        row->SetDnomStore(row->GetDnom());
        const QString insulation = row->GetD_InsulationDisplaySymbol();
        TCatItem *item = nullptr;
        // The insulation gets the same tab form for the duration of the write; the row's own text
        // is put back right after it.
        if (insulations && !IsBlankText(insulation) && insulations->FindInsulation(insulation, item)
            && item->GetSymbol() != item->GetDisplaySymbol())
            row->SetD_InsulationDisplaySymbol(item->GetSymbol() + QLatin1Char('\t') + item->GetDisplaySymbol());
        module->R_ProjectPipeDnData->StoreItemFieldValues(stream, row.get());
        row->SetD_InsulationDisplaySymbol(insulation);
    }
}

void TDatPipeType::Load(TObjectStream &stream)
{
    TDM_CatPipes *module = DM_CatPipes();
    if (!module)
        throw EObjectStream(QStringLiteral("TDatPipeType"));
    FRawSymbol = true;
    struct RawOff {
        bool &f;
        ~RawOff() { f = false; }
    } rawOff{FRawSymbol};
    const QString before = FDisplaySymbol;
    module->R_ProjectPipeData->LoadItemFieldValues(stream, this);
    FRawSymbol = false;
    const QString stored = FDisplaySymbol;
    // The field now holds the raw stored text. The earlier symbol is put back so that
    // SetDisplaySymbol compares with the real former state; otherwise a stored text equal to the
    // new symbol would count as unchanged and no rows would be built.
    FDisplaySymbol = before;
    const qsizetype tab = stored.indexOf(QLatin1Char('\t'));
    TCatPipeItem *pipe = nullptr;
    // From "S1, tab, Pipe 1" the part "S1" is looked up first; if no pipe has that symbol, "Pipe
    // 1" becomes the display symbol. A text without a tab serves as both.
    const QString symbol = tab < 0 ? stored : stored.left(tab);
    if (module->FindPipeCatItemBySymbol(symbol, pipe))
        SetDisplaySymbol(pipe->GetDisplaySymbol());
    else
        SetDisplaySymbol(tab < 0 ? stored : stored.mid(tab + 1));

    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // Each stored row takes at least 4 bytes, so 40 bytes left allow at most 10 rows. This rejects
    // a damaged count before the loop; with a negative BytesLeft only the general limit applies.
    const qint64 most = left >= 0 ? left / KMinFieldValues : 0x7FFFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    TCatPipeItem *own = GetCatItemPipe();
    TDatPipeTypeDnItem scratch(this, FRows.empty() ? nullptr : own, 0);
    for (qint64 i = 0; i < count; ++i) {
        // One scratch row receives the stored rows in turn, so it must be emptied each time or
        // entries of the previous row could carry over.
        scratch.Clear();
        scratch.SetDnomStore(-1);
        module->R_ProjectPipeDnData->LoadItemFieldValues(stream, &scratch);
        qint32 key = scratch.GetDnomStore();
        // A row stored without a DN is matched by position instead: it takes the DN of the pipe's
        // row with the same number.
        if (key == -1 && own && i < own->GetDnCount())
            key = own->GetDn(int(i));
        // The row has already been read, so skipping it keeps the stream in place. An undefined
        // key must not reach the search, because rows without a catalogue row also report an
        // undefined DN and would match.
        if (key == -1 || IsUndefinedInt(key))
            continue;
        // The first row of that DN takes the entries; a stored row whose DN the pipe no longer has
        // is dropped.
        for (auto &row : FRows)
            if (row->GetDnom() == key) {
                row->TakeEntriesFrom(scratch);
                break;
            }
    }
    TDM_CatInsulations *insulations = DM_CatInsulations();
    for (auto &row : FRows) {
        const QString text = row->GetD_InsulationDisplaySymbol();
        if (IsBlankText(text))
            continue;
        const qsizetype t = text.indexOf(QLatin1Char('\t'));
        TCatItem *item = nullptr;
        // Turns the stored insulation into the current display symbol by its catalogue symbol. If
        // it is not found, the name after the tab is kept, and a text without a tab stays
        // unchanged.
        const bool found = insulations && insulations->FindInsulationBySymbol(t < 0 ? text : text.left(t), item);
        if (found)
            row->SetD_InsulationDisplaySymbol(item->GetDisplaySymbol());
        else if (t >= 0)
            row->SetD_InsulationDisplaySymbol(text.mid(t + 1));
    }
    // Has to come last: the rows were given only texts, and this evaluates them into numbers.
    Refresh();
}
