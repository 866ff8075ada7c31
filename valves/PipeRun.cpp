/*
 * Models a pipe run: its entered length and insulation, the valves and fittings on it, the choice
 * of its DN row, and its pressure drop and results. InitCalcData must come first, since it creates
 * the element collection and opens the row mask; elements are then added, SelectDn picks a row,
 * and CalcPressureDrop and CalcResults work from that row. Elements act twice: they narrow the
 * allowed rows and their kv values add up to the run's resistance. Problems are reported through
 * Report, and values that cannot be worked out stay undefined. FreeCalcData drops the elements
 * again.
 */
#include "valves/PipeRun.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipeType.h"
#include "records/values/ErrorsWriter.h"
#include "valves/DatDztOnPipe.h"
#include "valves/DirectEntries.h"
#include "valves/PlacedValveServices.h"
#include "valves/PipeRunDrawing.h"

#include <cmath>
#include <exception>

ZRG_STREAM_CLASS_INHERITED(TDatPipeCustom, TDatDnInstItem)
ZRG_STREAM_CLASS(TDatPipe, TDatPipeCustom, 802)
ZRG_STREAM_CLASS(TDatOnePipeByPassPipe, TDatPipe, 826)

namespace {

// Rejects infinities and NaN besides the undefined marker, so a failed division cannot pass as a
// value.
bool Defined(double v) { return !IsUndefinedReal(v) && std::isfinite(v); }

// Drawing classes whose flow enters the run from its predecessor.
bool IsForwardFlowClass(qint32 objClass)
{
    switch (objClass) {
    case 'B': case 'C': case 'T': case 'V': case 'X': case 'Y': case 'n': case 'o':
        return true;
    default:
        return false;
    }
}

bool IsManifoldType(qint32 typ) { return (typ >= 31 && typ <= 33) || (typ >= 181 && typ <= 183) || typ == 188; }

bool IsFrontType(qint32 typ) { return (typ >= 21 && typ <= 24) || (typ >= 34 && typ <= 38) || IsManifoldType(typ); }

// Run kinds whose diameter SelectDn chooses: supply, return, one-pipe, bypasses, copper connections.
bool ChoosesDnByFlow(qint32 typ) { return (typ >= 4 && typ <= 6) || typ == 9 || typ == 10 || (typ >= 20 && typ <= 25); }

// Masks use bits 0 to 30 of a signed number. Any other index gives 0, which matches no row and
// keeps the sign bit clear.
qint32 BitOf(int index) { return index >= 0 && index < 31 ? qint32(1) << index : 0; }

// A plain number written with "." or ",".
bool ParseNumber(const QString &text, double &value)
{
    // Only the decimal sign is unified: "2,5" gives 2.5, but "1.234,5" becomes "1.234.5" and
    // fails. Empty text fails too, so callers must test the result before using value.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

// The efficiency of a "NN%" symbol; false for other symbols.
bool PercentOf(const QString &symbol, double &value)
{
    const QString t = symbol.trimmed();
    return t.endsWith(QLatin1Char('%')) && ParseNumber(t.left(t.size() - 1), value);
}

// The guarded-link token of any installation item.
struct TTokenAccess : TCustomDatInstItem {
    static std::weak_ptr<TCustomDatInstItem *> Of(const TCustomDatInstItem *item)
    {
        if (!item)
            return {};
        // Taking the member pointer through the derived struct allows access that protected rules
        // would deny on a plain item, and the pointer can still be applied to any base object.
        const auto member = &TTokenAccess::AliveToken;
        return (item->*member)();
    }
};

} // namespace

// ------------------------------------------------------------------ TDatPipeCustom

TDatPipeCustom::TDatPipeCustom() = default;

TDatPipeCustom::~TDatPipeCustom() { ClearValveLinks(); }

// Safe to call repeatedly and after FreeCalcData, when the collection is already gone.
void TDatPipeCustom::ClearValveLinks()
{
    if (FValves)
        FValves->Release();
}

// Number and text are kept in step because Store writes only the text, and Load rebuilds the
// number from it.
void TDatPipeCustom::SetD_L(double value)
{
    FD_L = value;
    FD_ForL = Defined(value) ? QString::number(value) : QString();
}

// The text stays as typed even when it is not a number. The length is then undefined and GetL
// falls back to the drawn one.
void TDatPipeCustom::SetD_ForL(const QString &value)
{
    FD_ForL = value;
    double number = 0;
    FD_L = ParseNumber(value, number) ? number : UndefReal;
}

// The drawing gives centimetres: 250 becomes 2.5. Without a drawing, or without a usable length in
// it, the result is undefined.
double TDatPipeCustom::GetDrawnLength() const
{
    const TPipeRunDrawing *drawing = PipeRunDrawing();
    const double cm = drawing ? drawing->DrawnLengthCm(this) : UndefReal;
    return Defined(cm) ? cm / 100.0 : UndefReal;
}

double TDatPipeCustom::GetL() const { return Defined(FD_L) ? FD_L : GetDrawnLength(); }

void TDatPipeCustom::SetD_InsulationDisplaySymbol(const QString &value) { FD_InsulationDisplaySymbol = value.trimmed(); }

void TDatPipeCustom::SetD_ForGInsmm(const QString &value)
{
    FD_ForGInsmm = value;
    double number = 0;
    FD_GInsmm = ParseNumber(value, number) ? number : UndefReal;
}

// Null when there is no pipe type or when it is of another class, so callers test the result.
// GetCalcCatPipe behaves the same way for the catalogue pipe.
TDatPipeType *TDatPipeCustom::GetDatPipeType() const { return dynamic_cast<TDatPipeType *>(GetPipeTypeItem()); }

TCatPipeItem *TDatPipeCustom::GetCalcCatPipe() const { return dynamic_cast<TCatPipeItem *>(GetResultPipe()); }

QString TDatPipeCustom::GetDNPrefix() const
{
    TDatPipeType *type = GetDatPipeType();
    return type ? type->DNPrefix() : QString();
}

QString TDatPipeCustom::GetDisplaySymbol() const
{
    TProjectPipeType *type = GetPipeTypeItem();
    return type ? type->GetDisplaySymbol() : QString();
}

// The run's own state comes first, then the default of its pipe type; without a type the undefined
// value is passed on.
qint32 TDatPipeCustom::GetState() const
{
    const qint32 own = TDatDnInstItem::GetState();
    if (!IsUndefinedInt(own))
        return own;
    TDatPipeType *type = GetDatPipeType();
    return type ? type->GetDefState() : own;
}

bool TDatPipeCustom::IsVerticalRun() const
{
    const qint32 typ = GetTypExt();
    return typ >= 10000 && typ <= 10999;
}

TDatPipeCustom *TDatPipeCustom::GetPrevPipe() const { return dynamic_cast<TDatPipeCustom *>(GetPredecessor()); }

bool TDatPipeCustom::IsLargeBore() const
{
    TCatPipeItem *pipe = GetCalcCatPipe();
    const quint8 row = GetC_DnIndexPrim();
    if (!pipe || row == KNoDn || row >= pipe->GetDnCount())
        return false;
    const double dins = pipe->GetDins(row);
    return Defined(dins) && dins >= 0.1;
}

// ------------------------------------------------------------------ insulation

QString TDatPipeCustom::GetInsulationDisplaySymbol() const
{
    TDatPipeType *type = GetDatPipeType();
    // A symbol entered on the run overrides the type. Otherwise an entered DN selects the type's
    // insulation for that row, and without one the type's general symbol applies.
    if (!IsBlankText(FD_InsulationDisplaySymbol) || !type)
        return FD_InsulationDisplaySymbol;
    const quint8 row = GetD_DnIndexPrim();
    return row == KNoDn ? type->GetInsulationDisplaySymbol() : type->GetDnInsulationDisplaySymbol(row);
}

// A percentage counts only from 1 upwards because it is cut to a whole number: "0,5%" is not
// insulated, "1%" is. Any other symbol except an empty one or "-" counts as insulated.
bool TDatPipeCustom::IsInsulated() const
{
    const QString symbol = GetInsulationDisplaySymbol().trimmed();
    double percent = 0;
    if (symbol.endsWith(QLatin1Char('%')))
        return PercentOf(symbol, percent) && int(percent) > 0;
    return !symbol.isEmpty() && symbol != QLatin1String("-");
}

void TDatPipeCustom::CalcInsulation()
{
    const QString symbol = GetInsulationDisplaySymbol().trimmed();
    const double length = GetL();
    double percent = 0;
    // The option comes before everything else, so such a run gets 100 even without a length or a
    // symbol. After that, "80%" gives 80, an unreadable percentage gives 0, and a missing or zero
    // length gives 0.
    if (GetOption(KOptFullyInsulated))
        FResultEfficiency = 100;
    else if (Defined(length) && length != 0 && !symbol.isEmpty() && symbol != QLatin1String("-")) {
        if (symbol.endsWith(QLatin1Char('%')))
            FResultEfficiency = PercentOf(symbol, percent) ? percent : 0;
        else {
            // The heat loss of a catalogue insulation cannot be worked out here: the efficiency
            // stays undefined and the run says so.
            FResultEfficiency = UndefReal;
            FHeatLoss = 0;
            Report(KMsgInsulationNotComputable, {symbol});
        }
    } else
        FResultEfficiency = 0;
}

// ------------------------------------------------------------------ elements

int TDatPipeCustom::GetValveCount() const { return FValves ? FValves->Count() : 0; }

TDatDztOnPipeCommon *TDatPipeCustom::GetValve(int index) const { return FValves ? FValves->GetItem(index) : nullptr; }

// Needs the collection from InitCalcData and returns false without it. On success the element
// carries the run's riser and number and points back to the run, but ownership is not settled
// here; AddValveBySymbol hands over the elements it creates itself.
bool TDatPipeCustom::AddValve(TDatDztOnPipeCommon *element, int index)
{
    if (!element || !FValves)
        return false;
    // Items used in a material set are refused here, and GetC_KvPrim skips them if one is present.
    TCatDztOrFittItem0 *item = element->GetCatItem();
    if (item && item->GetcoUsedInMatSet())
        return false;
    const qint32 typ = element->GetTyp();
    // This option has effects elsewhere: GetC_KvPrim adds no loss for a change of diameter, and
    // SelectDn does not copy the row of a following item that has it.
    if (IsManifoldType(typ))
        SetOption(KOptManifold, true);
    if (index >= 0)
        FValves->Insert(std::min(index, std::max(0, FValves->Count() - 1)), element);
    else if (IsFrontType(typ))
        FValves->Insert(0, element);
    else
        FValves->AddUnique(element);
    TSymbolRec rec;
    GetRiserAndItemNo(rec);
    element->SetRiserAndItemNo(rec);
    element->SetPipeRunItem(this);
    return true;
}

// With a null element a new one is made, and on success the caller gets a pointer that the
// collection owns. On failure that pointer is set back to null, since the new object is destroyed
// on return. An element passed in by the caller stays the caller's property either way.
bool TDatPipeCustom::AddValveBySymbol(const QString &symbol, TDatDztOnPipeCommon *&element, int index)
{
    std::unique_ptr<TDatDztOnPipeCommon> made;
    if (!element) {
        made = std::make_unique<TDatDztOnPipeCommon>();
        element = made.get();
    }
    element->SetD_DisplaySymbol(symbol.trimmed().toUpper());
    // A directly entered value is tried before the catalogue, so text that reads as such a value
    // is never looked up as a symbol. The requested index applies only to this first attempt;
    // catalogue elements get their place from their type.
    const bool added = AddImposedValve(element, index) || AddCatalogueValve(element, -1);
    if (!added) {
        if (made)
            element = nullptr;
        return false;
    }
    // Ownership moves only after the element has been placed, so a refused element leaves nothing
    // behind in the collection.
    if (made && FValves)
        FValves->TakeOwnership(std::move(made));
    return true;
}

bool TDatPipeCustom::TryAddValveBySymbol(const QString &symbol, int index)
{
    TDatDztOnPipeCommon *element = nullptr;
    return AddValveBySymbol(symbol, element, index);
}

bool TDatPipeCustom::AddImposedValve(TDatDztOnPipeCommon *element, int index)
{
    if (!element)
        return false;
    const QString symbol = element->GetD_DisplaySymbol();
    struct TForm {
        bool (*Parse)(const QString &, bool, TFieldVariables *, double &);
        qint32 Typ;
    };
    static constexpr TForm KForms[] = {{&ParseKvEntry, TDatDztOnPipeCommon::KTypKv},
                                       {&ParseDztEntry, TDatDztOnPipeCommon::KTypZeta},
                                       {&ParseDpEntry, TDatDztOnPipeCommon::KTypDp}};
    // The order decides: the first form that parses to a finite value sets the type, and the later
    // ones are not tried. A placement refused by AddValve also ends the search.
    for (const TForm &form : KForms) {
        double value = UndefReal;
        if (!form.Parse(symbol, true, nullptr, value) || !Defined(value))
            continue;
        element->SetTyp(form.Typ);
        element->SetDirectValue(value);
        TPlacedValveServices *services = PlacedValveServices();
        if (TCatItem *item = services ? services->DefaultDirectItem(form.Typ) : nullptr)
            element->SetLinkedCatItem(item);
        return AddValve(element, index);
    }
    return false;
}

bool TDatPipeCustom::AddCatalogueValve(TDatDztOnPipeCommon *element, int index)
{
    if (!element || (element->GetFlags() & KFlagNoElement))
        return false;
    const QString symbol = element->GetD_DisplaySymbol();
    TCatItem *found = nullptr;
    // The search for the run's own pipe type comes first; the general catalogue is asked only when
    // that gives no usable item.
    if (TDM_CatPipes *pipes = DM_CatPipes())
        pipes->FindValveOrFittingForPipeType(quint8(GetPipeTypeIndex()), symbol, found);
    auto *item = dynamic_cast<TCatDztOrFittItem0 *>(found);
    if (!item)
        if (TPlacedValveServices *services = PlacedValveServices())
            item = dynamic_cast<TCatDztOrFittItem0 *>(services->FindDztCatItem(symbol));
    if (item) {
        element->SetTypExt(item->GetTypExt());
        element->SetTyp(item->GetTyp());
        if (element->GetD_DisplaySymbol().isEmpty())
            return false;
    }
    // Elbows and bends become what the run's pipe offers.
    qint32 typ = element->GetTyp();
    // An elbow changes to its counterpart only when the pipe lacks the requested form and has the
    // other. Type 21 becomes 22 if there is no KOLANO90 but a LUK90; with both or neither it stays
    // 21.
    if (TDatPipeType *type = GetDatPipeType())
        if (TCatPipeItem *pipe = type->GetCatItemPipe()) {
            const auto has = [pipe](TCatPipeItem::TPresence which) { return pipe->GetHasItem(which); };
            if (typ == 21 && !has(TCatPipeItem::hasKOLANO90) && has(TCatPipeItem::hasLUK90))
                typ = 22;
            else if (typ == 22 && !has(TCatPipeItem::hasLUK90) && has(TCatPipeItem::hasKOLANO90))
                typ = 21;
            else if (typ == 23 && !has(TCatPipeItem::hasKOLANO45) && has(TCatPipeItem::hasLUK45))
                typ = 24;
            else if (typ == 24 && !has(TCatPipeItem::hasLUK45) && has(TCatPipeItem::hasKOLANO45))
                typ = 23;
            element->SetTyp(typ);
        }
    if (item) {
        element->SetLinkedCatItem(item);
        if (!AddValve(element, index))
            return false;
        // The two reports only warn: the element is already placed, stays in the run and the
        // method still returns true.
        const qint32 objClass = GetObjClass();
        if (objClass == 'V' && !item->GetcoCHSupply() && !item->GetcoCHSupplyOrReturn())
            Report(KMsgNotOnSupply, {element->GetDisplaySymbol()});
        else if (objClass == 'W' && !item->GetcoCHReturn() && !item->GetcoCHSupplyOrReturn())
            Report(KMsgNotOnReturn, {element->GetDisplaySymbol()});
        // Checked only when the run has an entered DN and the element has none of its own, because
        // then the element has to follow the run. A mismatch is reported without removing it.
        if (!element->HasDnEntered() && IsDnEntered()) {
            TCatPipeItem *pipe = dynamic_cast<TCatPipeItem *>(GetOwnPipe());
            const quint8 row = GetD_DnIndexPrim();
            const quint8 index = item->Conn1UsesNominalDn() && pipe ? pipe->RowToNominalIndex(row) : row;
            // The range test must come first, since shifting a 32-bit value by 32 or more is
            // undefined.
            if (index >= 32 || !(item->GetAllowedDnSet() & (1u << index)))
                Report(KMsgDnNotAllowed, {element->GetDisplaySymbol(), GetD_DnPrim()});
        }
        return true;
    }
    if (AddImposedValve(element, index))
        return true;
    // Elbow types 21 to 24 and blank symbols fail without a message. For the others the writer's
    // page override and current item are set aside during the report and put back afterwards, so
    // later messages keep their assignment.
    if (!(typ >= 21 && typ <= 24) && !IsBlankText(symbol)) {
        TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
        const qint32 page = writer->ErrNoOverride;
        const qint32 current = writer->CurrentItemIdent;
        writer->ErrNoOverride = 0;
        writer->CurrentItemIdent = -1;
        Report(KMsgUnknownSymbol, {symbol});
        writer->ErrNoOverride = quint16(page);
        writer->CurrentItemIdent = current;
    }
    return false;
}

void TDatPipeCustom::Report(qint32 msgId, const QVariantList &args) const
{
    TSymbolRec rec;
    GetRiserAndItemNo(rec);
    const TSymbolParam key{GetTyp(), quint16(rec.Riser), rec.Number};
    GetCurrentErrorsWriter()->AddErrorAt(quint16(GetImageIndex()), GetRefNumber(), msgId, key, args);
}

// ------------------------------------------------------------------ calculation

double TDatPipeCustom::GetC_KvPrim() const
{
    // Resistances in series add up as count / kv². Elements with kv 3 and kv 4 give 1/9 + 1/16 =
    // 25/144, so the run's kv is 12/5 = 2.4. Two equal elements count twice through GetCount.
    double sum = 0;
    quint32 options = 0;
    for (int i = 0; i < GetValveCount(); ++i) {
        TDatDztOnPipeCommon *element = GetValve(i);
        if (!element)
            continue;
        TCatDztOrFittItem0 *item = element->GetCatItem();
        if (item && item->GetcoUsedInMatSet())
            continue;
        const double kv = element->GetElementKv();
        // One element without a usable kv makes the whole sum meaningless, so the run's kv is
        // undefined. This exit also leaves the contraction and expansion options as they were.
        if (!Defined(kv) || kv <= 0) {
            Report(KMsgElementWithoutKv, {element->GetDisplaySymbol()});
            return UndefReal;
        }
        if (item)
            options |= item->GetOptions();
        sum += element->GetCount() / (kv * kv);
    }
    // Although const, this method records in the options whether the diameter changes. Both are
    // cleared first, so a repeated call does not keep a mark from an earlier choice of row.
    auto *self = const_cast<TDatPipeCustom *>(this);
    self->SetOption(KOptContraction, false);
    self->SetOption(KOptExpansion, false);
    TDatPipeCustom *previous = GetPrevPipe();
    TCatPipeItem *pipe = GetCalcCatPipe();
    TCatPipeItem *previousPipe = previous ? previous->GetCalcCatPipe() : nullptr;
    const quint8 row = GetC_DnIndexPrim();
    const quint8 previousRow = previous ? previous->GetC_DnIndexPrim() : KNoDn;
    if (previous && previousRow != KNoDn && row != KNoDn && pipe && previousPipe && !GetOption(KOptManifold)) {
        const double d = pipe->GetDins(row);
        const double dPrevious = previousPipe->GetDins(previousRow);
        if (Defined(d) && Defined(dPrevious) && d > 0 && dPrevious > 0 && d != dPrevious) {
            // Forward flow goes from the predecessor into the run.
            const bool forward = IsForwardFlowClass(GetObjClass());
            // With d 0.020 and dPrevious 0.025, forward flow enters the smaller pipe and
            // contracts. In other classes the flow runs towards the predecessor, so the same
            // diameters mean a widening.
            const bool intoSmaller = forward ? d < dPrevious : dPrevious < d;
            const bool largeBore = std::max(d, dPrevious) >= 0.1;
            const TDatPipeCustom *smaller = d < dPrevious ? this : previous;
            TCatPipeItem *smallPipe = smaller->GetCalcCatPipe();
            const quint8 smallRow = smaller->GetC_DnIndexPrim();
            // Always at most 1, here 0.020 / 0.025 = 0.8. Large bores use it with the row of the
            // smaller pipe; other sizes take the kv from this run's own pipe and row.
            const double ratio = std::min(d, dPrevious) / std::max(d, dPrevious);
            double kv = UndefReal;
            // If an element on the run already covers the reduction, neither the loss nor the
            // option is added, which would count it twice. The same holds for widening below.
            if (intoSmaller && !(options & DztOpt::Reduction)) {
                kv = largeBore ? smallPipe->ContractionKv(smallRow, ratio) : pipe->ReducerKv(row);
                self->SetOption(KOptContraction, true);
            } else if (!intoSmaller && !(options & DztOpt::Extension)) {
                kv = largeBore ? smallPipe->ExpansionKv(smallRow, ratio) : pipe->WideningKv(row);
                self->SetOption(KOptExpansion, true);
            }
            if (Defined(kv) && kv > 0)
                sum += 1 / (kv * kv);
        }
    }
    // Without any resistance the division would give infinity, which Defined rejects; the constant
    // keeps the run calculable.
    return sum == 0 ? KNoResistanceKv : 1 / std::sqrt(sum);
}

double TDatPipeCustom::CalcPressureDrop()
{
    double result = UndefReal;
    QString cause;
    bool noLength = false;
    try {
        TCatPipeItem *pipe = GetCalcCatPipe();
        TDatPipeType *type = GetDatPipeType();
        const quint8 row = GetC_DnIndexPrim();
        // The causes are tested in order, DN, then kv, then length, and only the first is reported
        // here. An element without kv has by then also been reported by GetC_KvPrim.
        if (!pipe || !type || row == KNoDn || row >= pipe->GetDnCount())
            cause = QStringLiteral("DN");
        else {
            const double kv = GetC_KvPrim();
            const double length = GetL();
            if (!Defined(kv))
                cause = QStringLiteral("kv");
            else if (!Defined(length))
                noLength = true;
            else
                result = pipe->CalcPressureDrop(row, GetR_QvsPrim(), GetR_TmPrim(), length, kv, type->RowK(row),
                                                type->RowGK(row));
        }
    } catch (const std::exception &error) {
        cause = QString::fromUtf8(error.what());
        result = UndefReal;
    }
    // Infinite and NaN results end up here too. The undefined value is still stored below, so an
    // old pressure drop does not survive a failed calculation.
    if (!Defined(result)) {
        result = UndefReal;
        if (noLength)
            Report(KMsgNoLength);
        else
            Report(KMsgPressureDropFailed, {cause});
    }
    SetR_dPPrim(result);
    return result;
}

qint32 TDatPipeCustom::GetAllowedDnMask() const
{
    TCatPipeItem *pipe = GetCalcCatPipe();
    TDatPipeType *type = GetDatPipeType();
    if (!pipe)
        return 0;
    qint32 mask = pipe->GetSelectableMask();
    for (int i = 0; i < std::min(pipe->GetDnCount(), 31); ++i)
        if (type && !type->IsRowEnabled(i))
            mask &= ~BitOf(i);
    // FAllowedDnMask opens all 31 rows after InitCalcData and is 0 after FreeCalcData, when no row
    // is allowed.
    mask &= FAllowedDnMask;
    for (int i = 0; i < GetValveCount(); ++i) {
        TDatDztOnPipeCommon *element = GetValve(i);
        TCatDztOrFittItem0 *item = element ? element->GetCatItem() : nullptr;
        // An element with its own entered DN does not have to match the pipe and so sets no limit
        // on the run.
        if (!item || element->HasDnEntered())
            continue;
        const quint32 set = item->GetAllowedDnSet();
        if (item->Conn1UsesNominalDn()) {
            qint32 rows = 0;
            for (int r = 0; r < std::min(pipe->GetDnCount(), 31); ++r) {
                // The item's set is in nominal indexes while the mask is in pipe rows. If row 2
                // has nominal index 5 and the set contains bit 5, bit 2 of the row mask is set.
                const quint8 nominal = pipe->RowToNominalIndex(r);
                if (nominal < 32 && (set & (1u << nominal)))
                    rows |= BitOf(r);
            }
            mask &= rows;
        } else
            mask &= qint32(set & 0x7FFFFFFFu);
    }
    return mask;
}

void TDatPipeCustom::SelectDn()
{
    bool fixed = false;
    TCustomDatDnInstItem *start = GetRunStart();
    qint32 mask = GetRunDnMaskUp(GetAllowedDnMask(), start, fixed);
    if (!fixed && start)
        if (TCustomDatDnInstItem *partner = start->GetUpstreamPartner())
            if (SameCatalogPipe(partner->GetPipeTypeItem(), GetPipeTypeItem())) {
                bool partnerFixed = false;
                mask &= partner->GetRunDnMaskDown(partner->GetAllowedDnMask(), partner->GetNextItem(0), partnerFixed);
            }
    // An empty mask is relaxed in steps: first the partner's limits are dropped, then those of the
    // rest of the run, leaving only what this item allows. If that is empty as well, no row is
    // set.
    if (mask == 0) {
        mask = GetRunDnMaskUp(GetAllowedDnMask(), start, fixed);
        if (mask == 0)
            mask = GetAllowedDnMask();
    }
    if (mask == 0) {
        Report(KMsgNoDnChoice);
        return;
    }
    TCatPipeItem *pipe = GetCalcCatPipe();
    TDatPipeType *type = GetDatPipeType();
    if (!IsDnEntered() && pipe && type) {
        bool done = false;
        if (GetNextItemCount() == 1) {
            TCustomDatDnInstItem *next = GetNextItem(0);
            const quint8 q = next ? next->GetC_DnIndexPrim() : KNoDn;
            // A single following item passes its row on, so the diameter stays the same along the
            // run. With row 3, bit 8 must be in the mask and the row enabled in this run's type; a
            // manifold does not pass its row on.
            if (next && !next->GetOption(KOptManifold) && q != KNoDn && (mask & BitOf(q)) &&
                SameCatalogPipe(next->GetPipeTypeItem(), GetPipeTypeItem()) && type->IsRowEnabled(q)) {
                SetR_DnIndexPrim(q);
                done = true;
            }
        }
        if (!done && ChoosesDnByFlow(GetTyp())) {
            int minIndex = 0;
            for (int i = 0; i < GetNextItemCount(); ++i) {
                TCustomDatDnInstItem *next = GetNextItem(i);
                // Only following items with a fixed DN and the same class raise the lower limit.
                if (!next || !next->IsDnFixed() || next->GetObjClass() != GetObjClass())
                    continue;
                if (SameCatalogPipe(next->GetPipeTypeItem(), GetPipeTypeItem()))
                    minIndex = std::max<int>(minIndex, next->GetC_DnIndexPrim());
                else if (auto *nextPipe = dynamic_cast<TCatPipeItem *>(next->GetResultPipe())) {
                    // Rows of different pipes are compared through their nominal index, and the
                    // larger one is converted back to a row of this pipe.
                    const quint8 nominal = nextPipe->RowToNominalIndex(next->GetC_DnIndexPrim());
                    const quint8 own = minIndex < 1 ? 0 : pipe->RowToNominalIndex(minIndex);
                    if (nominal != KNoDn && nominal > own)
                        minIndex = pipe->NominalToRowIndex(nominal);
                }
            }
            // Other run types never get here and keep the row they had, unless the single
            // following item has given them one.
            SetR_DnIndexPrim(pipe->SelectDnForFlow(*type, mask, GetR_QvsPrimForDnSelection(),
                                                   DnSelectionTemperature(), minIndex));
        }
    }
}

void TDatPipeCustom::CalcResults()
{
    TCatPipeItem *pipe = GetCalcCatPipe();
    TDatPipeType *type = GetDatPipeType();
    const quint8 row = GetR_DnIndexPrim();
    // Returns without touching the results, so earlier values remain until ResetResults clears
    // them.
    if (!pipe || !type || row == KNoDn || row >= pipe->GetDnCount())
        return;
    SetR_WPrim(pipe->FlowVelocity(row, GetR_QvsPrim(), type->RowGK(row)));
    FResultR = pipe->UnitPressureLoss(row, GetR_QvsPrim(), GetR_TmPrim(), type->RowK(row), type->RowGK(row));
    const double kv = GetC_KvPrim();
    FResultZeta = Defined(kv) ? pipe->KvToZeta(row, kv) : UndefReal;
}

// Mass per metre times GetL, so a run without an entered length uses the drawn one: 0.5 over 4 m
// gives 2. Either part missing makes the mass undefined.
double TDatPipeCustom::GetR_Mass() const
{
    const double perMetre = GetR_DnM1mPrim();
    const double length = GetL();
    return Defined(perMetre) && Defined(length) ? perMetre * length : UndefReal;
}

double TDatPipeCustom::GetR_VPrim() const
{
    const double perMetre = GetR_DnV1mPrim();
    const double length = GetL();
    return Defined(perMetre) && Defined(length) ? perMetre * length : UndefReal;
}

// The test without the length condition that IncludeInMaterials adds, under which a zero or
// unknown length keeps a run out of the materials.
bool TDatPipeCustom::CountsInMaterials() const { return TDatDnInstItem::IncludeInMaterials(); }

bool TDatPipeCustom::IncludeInMaterials() const
{
    const double length = GetL();
    return CountsInMaterials() && Defined(length) && length > 0;
}

// An index outside the array reads as 0, and SetScratchReal ignores it, so callers need no range
// test.
double TDatPipeCustom::GetScratchReal(int index) const
{
    return index >= 0 && index < KScratchRealCount ? FScratch[size_t(index)] : 0;
}

void TDatPipeCustom::SetScratchReal(int index, double value)
{
    if (index >= 0 && index < KScratchRealCount)
        FScratch[size_t(index)] = value;
}

// ------------------------------------------------------------------ streams and protocol

void TDatPipeCustom::Store(TObjectStream &stream)
{
    // The field order must match Load. Only texts and the two bytes are written; length and
    // insulation thickness are not stored as numbers.
    TDatDnInstItem::Store(stream);
    stream.WriteString(FD_InsulationDisplaySymbol);
    stream.WriteString(FD_ForGInsmm);
    stream.WriteString(FD_ForL);
    stream.WriteByte(FD_TypOdg);
    stream.WriteByte(FD_TypKol);
}

void TDatPipeCustom::Load(TObjectStream &stream)
{
    TDatDnInstItem::Load(stream);
    // Loading goes through the setters because they derive FD_L and FD_GInsmm from the texts.
    SetD_InsulationDisplaySymbol(stream.ReadString());
    SetD_ForGInsmm(stream.ReadString());
    SetD_ForL(stream.ReadString());
    FD_TypOdg = stream.ReadByte();
    FD_TypKol = stream.ReadByte();
}

void TDatPipeCustom::StoreAsResult(TObjectStream &stream)
{
    // Calls the base two levels up and so leaves out any result data of TDatDnInstItem. Readers
    // depend on the order of the values that follow.
    TCustomDatDnInstItem::StoreAsResult(stream);
    stream.WriteString(GetDNPrefix());
    stream.WriteBoolean(IsInsulated());
    stream.WriteString(GetInsulationDisplaySymbol());
    TCatPipeItem *pipe = GetCalcCatPipe();
    const quint8 row = GetR_DnIndexPrim();
    const bool hasRow = pipe && row != KNoDn && row < pipe->GetDnCount();
    // Written only for an insulated run with a valid row, rounded to three decimals: 0.02134
    // becomes 0.021. Otherwise the undefined value keeps the place in the stream.
    const double di = IsInsulated() && hasRow ? std::round(pipe->GetDout(row) * 1000) / 1000 : UndefReal;
    stream.WriteDouble(di);
    stream.WriteDouble(Defined(FD_GInsmm) ? FD_GInsmm : UndefReal);
    stream.WriteDouble(FResultEfficiency);
    stream.WriteString(QString());
    stream.WriteDouble(FReservedResult);
    stream.WriteInteger(GetValveCount());
    stream.WriteDouble(GetL());
    stream.WriteDouble(FResultR);
    stream.WriteDouble(FResultZeta);
}

void TDatPipeCustom::ResetResults()
{
    TDatDnInstItem::ResetResults();
    FReservedResult = FResultEfficiency = FResultR = FResultZeta = FHeatLoss = UndefReal;
    FInsulationRow = UndefInt;
    FScratch.fill(0);
    FScratchInt = 0;
}

void TDatPipeCustom::InitCalcData()
{
    TDatDnInstItem::InitCalcData();
    // An existing collection is kept, so a second call does not lose elements already placed,
    // though the row mask is opened again.
    if (!FValves)
        FValves = std::make_unique<TDatDztItemsCollection>(this);
    FAllowedDnMask = 0x7FFFFFFF;
    FC_TypAddKol = KNone;
}

void TDatPipeCustom::FreeCalcData()
{
    // The links are released while the collection still exists; the base class frees its own data
    // last.
    ClearValveLinks();
    FValves.reset();
    FAllowedDnMask = 0;
    FC_TypAddKol = KNone;
    TDatDnInstItem::FreeCalcData();
}

void TDatPipeCustom::CopyFieldsTo(TStreamableObject &target)
{
    TDatDnInstItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be a pipe run. The elements are not copied, and
    // the target keeps its own collection.
    auto &t = static_cast<TDatPipeCustom &>(target);
    t.FD_L = FD_L;
    t.FD_ForL = FD_ForL;
    t.FD_TypOdg = FD_TypOdg;
    t.FD_TypKol = FD_TypKol;
    t.FD_InsulationDisplaySymbol = FD_InsulationDisplaySymbol;
    t.FD_ForGInsmm = FD_ForGInsmm;
    t.FD_GInsmm = FD_GInsmm;
    t.FResultR = FResultR;
    t.FResultZeta = FResultZeta;
    t.FScratch = FScratch;
    t.FScratchInt = FScratchInt;
}

// ------------------------------------------------------------------ TDatPipe, bypass

TDatPipe::TDatPipe() = default;

TDatPipe::~TDatPipe() = default;

TDatOnePipeByPassPipe::TDatOnePipeByPassPipe() = default;

TDatOnePipeByPassPipe::~TDatOnePipeByPassPipe() = default;

void TDatOnePipeByPassPipe::SetLink(int number, TCustomDatInstItem *item)
{
    // Numbers 1 to 6 map to slots 0 to 5, and others are ignored. The slot holds a weak token, so
    // a link does not keep its item alive.
    if (number >= 1 && number <= 6)
        FLinks[size_t(number - 1)] = TTokenAccess::Of(item);
}

TCustomDatInstItem *TDatOnePipeByPassPipe::GetLink(int number) const
{
    if (number < 1 || number > 6)
        return nullptr;
    // Locking fails for an empty slot as well as for a token whose owner is gone, so a link to a
    // destroyed item reads as null.
    const auto alive = FLinks[size_t(number - 1)].lock();
    return alive ? *alive : nullptr;
}

void TDatOnePipeByPassPipe::StoreAsResult(TObjectStream &stream)
{
    TDatPipe::StoreAsResult(stream);
    // The sequence is fixed by the result layout and is not numeric. A missing link writes -1, so
    // six numbers follow in every case.
    for (int number : {2, 6, 1, 4, 5, 3}) {
        TCustomDatInstItem *item = GetLink(number);
        stream.WriteInteger(item ? item->GetRefNumber() : -1);
    }
}
