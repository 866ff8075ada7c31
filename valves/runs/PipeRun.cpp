#include "valves/runs/PipeRun.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/system/ProgramFonts.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatInsulItem.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipeType.h"
#include "pipes/DatPipesCommon.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeSeams.h"
#include "records/values/ErrorsWriter.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/DataFittItems.h"
#include "valves/placed/DatDztOnPipe.h"
#include "valves/placed/DirectEntries.h"
#include "valves/fittings/JointFittings.h"
#include "valves/runs/MaterialListsSeam.h"
#include "valves/runs/PipeRunDrawing.h"
#include "valves/placed/PlacedValveServices.h"

#include <algorithm>
#include <cmath>
#include <exception>

ZRG_STREAM_CLASS_INHERITED(TDatPipeCustom, TDatDnInstItem)
ZRG_STREAM_CLASS(TDatPipe, TDatPipeCustom, 802)
ZRG_STREAM_CLASS(TDatOnePipeByPassPipe, TDatPipe, 826)

namespace {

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

qint32 BitOf(int index) { return index >= 0 && index < 31 ? qint32(1) << index : 0; }

// A plain number written with "." or ",".
bool ParseNumber(const QString &text, double &value)
{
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
        const auto member = &TTokenAccess::AliveToken;
        return (item->*member)();
    }
};

} // namespace

// ------------------------------------------------------------------ TDatPipeCustom

TDatPipeCustom::TDatPipeCustom() = default;

TDatPipeCustom::~TDatPipeCustom() { ClearValveLinks(); }

void TDatPipeCustom::ClearValveLinks()
{
    if (FValves)
        FValves->Release();
}

void TDatPipeCustom::SetD_L(double value)
{
    FD_L = value;
    FD_ForL = Defined(value) ? QString::number(value) : QString();
}

void TDatPipeCustom::SetD_ForL(const QString &value)
{
    FD_ForL = value;
    double number = 0;
    FD_L = ParseNumber(value, number) ? number : UndefReal;
}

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
    if (!IsBlankText(FD_InsulationDisplaySymbol) || !type)
        return FD_InsulationDisplaySymbol;
    const quint8 row = GetD_DnIndexPrim();
    return row == KNoDn ? type->GetInsulationDisplaySymbol() : type->GetDnInsulationDisplaySymbol(row);
}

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
    FResultInsulation.clear();
    if (GetOption(KOptFullyInsulated))
        FResultEfficiency = 100;
    else if (Defined(length) && length != 0 && !symbol.isEmpty() && symbol != QLatin1String("-")) {
        if (symbol.endsWith(QLatin1Char('%')))
            FResultEfficiency = PercentOf(symbol, percent) ? percent : 0;
        else {
            // The heat loss of a catalogue insulation cannot be worked out here: the efficiency
            // stays undefined and the run says so.
            TCatItem *item = nullptr;
            if (TDM_CatInsulations *insulations = DM_CatInsulations())
                insulations->FindInsulation(symbol, item);
            FResultInsulation = item ? item->GetDisplaySymbol() : QString();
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

bool TDatPipeCustom::AddValve(TDatDztOnPipeCommon *element, int index)
{
    if (!element || !FValves)
        return false;
    TCatDztOrFittItem0 *item = element->GetCatItem();
    if (item && item->GetcoUsedInMatSet())
        return false;
    const qint32 typ = element->GetTyp();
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

bool TDatPipeCustom::AddValveBySymbol(const QString &symbol, TDatDztOnPipeCommon *&element, int index)
{
    std::unique_ptr<TDatDztOnPipeCommon> made;
    if (!element) {
        made = std::make_unique<TDatDztOnPipeCommon>();
        element = made.get();
    }
    element->SetD_DisplaySymbol(symbol.trimmed().toUpper());
    const bool added = AddImposedValve(element, index) || AddCatalogueValve(element, -1);
    if (!added) {
        if (made)
            element = nullptr;
        return false;
    }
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
    if (GetLinkedCatItem()) {
        if (typ == 21 && !HasElbow90() && HasBend90())
            typ = 22;
        else if (typ == 22 && !HasBend90() && HasElbow90())
            typ = 21;
        else if (typ == 23 && !HasElbow45() && HasBend45())
            typ = 24;
        else if (typ == 24 && !HasBend45() && HasElbow45())
            typ = 23;
        element->SetTyp(typ);
    }
    if (item) {
        element->SetLinkedCatItem(item);
        if (!AddValve(element, index))
            return false;
        const qint32 objClass = GetObjClass();
        if (objClass == 'V' && !item->GetcoCHSupply() && !item->GetcoCHSupplyOrReturn())
            Report(KMsgNotOnSupply, {element->GetDisplaySymbol()});
        else if (objClass == 'W' && !item->GetcoCHReturn() && !item->GetcoCHSupplyOrReturn())
            Report(KMsgNotOnReturn, {element->GetDisplaySymbol()});
        if (!element->HasDnEntered() && IsDnEntered()) {
            TCatPipeItem *pipe = dynamic_cast<TCatPipeItem *>(GetOwnPipe());
            const quint8 row = GetD_DnIndexPrim();
            const quint8 index = item->Conn1UsesNominalDn() && pipe ? pipe->RowToNominalIndex(row) : row;
            if (index >= 32 || !(item->GetAllowedDnSet() & (1u << index)))
                Report(KMsgDnNotAllowed, {element->GetDisplaySymbol(), GetD_DnPrim()});
        }
        return true;
    }
    if (AddImposedValve(element, index))
        return true;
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
        if (!Defined(kv) || kv <= 0) {
            Report(KMsgElementWithoutKv, {element->GetDisplaySymbol()});
            return UndefReal;
        }
        if (item)
            options |= item->GetOptions();
        sum += element->GetCount() / (kv * kv);
    }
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
            const bool intoSmaller = forward ? d < dPrevious : dPrevious < d;
            const bool largeBore = std::max(d, dPrevious) >= 0.1;
            const TDatPipeCustom *smaller = d < dPrevious ? this : previous;
            TCatPipeItem *smallPipe = smaller->GetCalcCatPipe();
            const quint8 smallRow = smaller->GetC_DnIndexPrim();
            const double ratio = std::min(d, dPrevious) / std::max(d, dPrevious);
            double kv = UndefReal;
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
    mask &= FAllowedDnMask;
    for (int i = 0; i < GetValveCount(); ++i) {
        TDatDztOnPipeCommon *element = GetValve(i);
        TCatDztOrFittItem0 *item = element ? element->GetCatItem() : nullptr;
        if (!item || element->HasDnEntered())
            continue;
        const quint32 set = item->GetAllowedDnSet();
        if (item->Conn1UsesNominalDn()) {
            qint32 rows = 0;
            for (int r = 0; r < std::min(pipe->GetDnCount(), 31); ++r) {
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
                if (!next || !next->IsDnFixed() || next->GetObjClass() != GetObjClass())
                    continue;
                if (SameCatalogPipe(next->GetPipeTypeItem(), GetPipeTypeItem()))
                    minIndex = std::max<int>(minIndex, next->GetC_DnIndexPrim());
                else if (auto *nextPipe = dynamic_cast<TCatPipeItem *>(next->GetResultPipe())) {
                    const quint8 nominal = nextPipe->RowToNominalIndex(next->GetC_DnIndexPrim());
                    const quint8 own = minIndex < 1 ? 0 : pipe->RowToNominalIndex(minIndex);
                    if (nominal != KNoDn && nominal > own)
                        minIndex = pipe->NominalToRowIndex(nominal);
                }
            }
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
    if (!pipe || !type || row == KNoDn || row >= pipe->GetDnCount())
        return;
    SetR_WPrim(pipe->FlowVelocity(row, GetR_QvsPrim(), type->RowGK(row)));
    FResultR = pipe->UnitPressureLoss(row, GetR_QvsPrim(), GetR_TmPrim(), type->RowK(row), type->RowGK(row));
    const double kv = GetC_KvPrim();
    FResultZeta = Defined(kv) ? pipe->KvToZeta(row, kv) : UndefReal;
}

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

bool TDatPipeCustom::CountsInMaterials() const { return TDatDnInstItem::IncludeInMaterials(); }

bool TDatPipeCustom::IncludeInMaterials() const
{
    const double length = GetL();
    return CountsInMaterials() && Defined(length) && length > 0;
}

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
    SetD_InsulationDisplaySymbol(stream.ReadString());
    SetD_ForGInsmm(stream.ReadString());
    SetD_ForL(stream.ReadString());
    FD_TypOdg = stream.ReadByte();
    FD_TypKol = stream.ReadByte();
}

void TDatPipeCustom::StoreAsResult(TObjectStream &stream)
{
    TCustomDatDnInstItem::StoreAsResult(stream);
    stream.WriteString(GetDNPrefix());
    stream.WriteBoolean(IsInsulated());
    stream.WriteString(GetInsulationSymbol());
    stream.WriteDouble(GetInsulationDi());
    stream.WriteDouble(GetInsulationThickness());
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
    FResultInsulation.clear();
    FScratch.fill(0);
    FScratchInt = 0;
}

void TDatPipeCustom::InitCalcData()
{
    TDatDnInstItem::InitCalcData();
    if (!FValves)
        FValves = std::make_unique<TDatDztItemsCollection>(this);
    FFittings = std::make_unique<TFittItems>();
    FAllowedDnMask = 0x7FFFFFFF;
    FC_TypAddKol = KNone;
}

void TDatPipeCustom::FreeCalcData()
{
    ClearValveLinks();
    FValves.reset();
    FFittings.reset();
    FAllowedDnMask = 0;
    FC_TypAddKol = KNone;
    TDatDnInstItem::FreeCalcData();
}

void TDatPipeCustom::CopyFieldsTo(TStreamableObject &target)
{
    TDatDnInstItem::CopyFieldsTo(target);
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

// ------------------------------------------------------------------ remarks and prices

namespace {

TDatPipeTypeDnItem *TypeRow(const TDatPipeCustom &run, quint8 row)
{
    TDatPipeType *type = run.GetDatPipeType();
    return type && row != TDatPipeCustom::KNone ? type->GetDnItem(row) : nullptr;
}

} // namespace

QString TDatPipeCustom::GetRemarks() const
{
    const QString own = TDatDnInstItem::GetRemarks();
    if (!IsBlankText(own))
        return own;
    quint8 row = KNone;
    if (ActivityMode() == 1)
        row = GetR_DnIndexPrim();
    else if (TDatPipeType *type = GetDatPipeType())
        if (TCatPipeItem *pipe = type->GetCatItemPipe())
            row = pipe->IndexOfDn(GetDnPrim());
    TDatPipeTypeDnItem *item = TypeRow(*this, row);
    return item ? item->GetRemarks() : QString();
}

TCatItem *TDatPipeCustom::GetLinkedCatItem() const
{
    TDatPipeType *type = GetDatPipeType();
    return type ? type->GetCatItemPipe() : nullptr;
}

namespace {
bool LinkedPipeHas(const TDatPipeCustom &run, TCatPipeItem::TPresence which)
{
    const auto *pipe = dynamic_cast<const TCatPipeItem *>(run.GetLinkedCatItem());
    return pipe && pipe->GetHasItem(which);
}
} // namespace

bool TDatPipeCustom::HasCopperElbow() const { return LinkedPipeHas(*this, TCatPipeItem::hasKOLANOCU); }
bool TDatPipeCustom::HasElbow45() const { return LinkedPipeHas(*this, TCatPipeItem::hasKOLANO45); }
bool TDatPipeCustom::HasElbow90() const { return LinkedPipeHas(*this, TCatPipeItem::hasKOLANO90); }
bool TDatPipeCustom::HasBend45() const { return LinkedPipeHas(*this, TCatPipeItem::hasLUK45); }
bool TDatPipeCustom::HasBend90() const { return LinkedPipeHas(*this, TCatPipeItem::hasLUK90); }

qint32 TDatPipeCustom::GetR_PriceCurrency() const
{
    TDatPipeTypeDnItem *item = TypeRow(*this, GetR_DnIndexPrim());
    return item ? item->GetPriceCurrency() : UndefInt;
}

double TDatPipeCustom::GetR_PiecesInPackage() const
{
    TDatPipeTypeDnItem *item = TypeRow(*this, GetR_DnIndexPrim());
    const double pieces = item ? item->GetPiecesInPackage() : UndefReal;
    return Defined(pieces) ? pieces : TDatDnInstItem::GetR_PiecesInPackage();
}

double TDatPipeCustom::GetR_ItemPrice() const
{
    const double own = TDatDnInstItem::GetR_ItemPrice();
    if (Defined(own))
        return own;
    TDatPipeTypeDnItem *item = TypeRow(*this, GetR_DnIndexPrim());
    return item ? item->GetItemPrice() : UndefReal;
}

double TDatPipeCustom::GetResultDnK() const
{
    TDatPipeTypeDnItem *item = TypeRow(*this, GetR_DnIndexPrim());
    return item ? item->GetK() : UndefReal;
}

double TDatPipeCustom::GetResultDnLOPMax() const
{
    TDatPipeTypeDnItem *item = TypeRow(*this, GetR_DnIndexPrim());
    return item ? item->GetLOPMax() : UndefReal;
}

double TDatPipeCustom::GetCalcDnGK() const
{
    TDatPipeTypeDnItem *item = TypeRow(*this, GetC_DnIndexPrim());
    return item ? item->GetGK() : UndefReal;
}

// ------------------------------------------------------------------ insulation results

TCatInsulItem *TDatPipeCustom::GetResultInsulation() const
{
    TDM_CatInsulations *insulations = DM_CatInsulations();
    TCatItem *item = nullptr;
    if (insulations && !FResultInsulation.isEmpty())
        insulations->FindInsulation(FResultInsulation, item);
    return dynamic_cast<TCatInsulItem *>(item);
}

QString TDatPipeCustom::GetInsulationSymbol() const
{
    TCatInsulItem *item = GetResultInsulation();
    return item ? item->GetDisplaySymbol() : GetInsulationDisplaySymbol();
}

double TDatPipeCustom::GetInsulationDi() const
{
    TCatPipeItem *pipe = GetCalcCatPipe();
    const quint8 row = GetR_DnIndexPrim();
    const double dout = pipe && row != KNone && row < pipe->GetDnCount() ? pipe->GetDout(row) : UndefReal;
    const auto rounded = [](double v) { return Defined(v) ? std::round(v * 1000) / 1000 : UndefReal; };
    TCatInsulItem *item = GetResultInsulation();
    if (!item || !item->GetAnyDiAvaiable())
        return IsInsulated() ? rounded(dout) : UndefReal;
    const TInsulDnItem *insulationRow = IsUndefinedInt(FInsulationRow) ? nullptr : item->GetDnItem(FInsulationRow);
    if (!insulationRow)
        return UndefReal;
    const double di = insulationRow->GetDins();
    return rounded(Defined(di) && di > 0 ? di : dout);
}

double TDatPipeCustom::GetInsulationThickness() const
{
    TCatInsulItem *item = GetResultInsulation();
    const TInsulDnItem *row = item && !IsUndefinedInt(FInsulationRow) ? item->GetDnItem(FInsulationRow) : nullptr;
    return row ? row->GetTotalThickness() : UndefReal;
}

// ------------------------------------------------------------------ elements by kind and option

namespace {

bool IsMixingValveType(qint32 typ) { return typ >= 56 && typ <= 59; }

// Thermostatic and actuated valves.
bool IsControlledValveType(qint32 typ)
{
    switch (typ) {
    case 17: case 41: case 42: case 56: case 57: case 58: case 59: case 60: case 61: case 62: case 65: case 68:
    case 69: case 71: case 85: case 86: case 117: case 119:
        return true;
    default:
        return false;
    }
}

quint32 OptionsOf(const TDatDztOnPipeCommon *element)
{
    const TCatDztOrFittItem0 *item = element ? element->GetCatItem() : nullptr;
    return item ? item->GetOptions() : 0;
}

// count / kv^2 of an element; 0 without a usable kv.
double ResistanceOf(const TDatDztOnPipeCommon *element)
{
    const double kv = element->GetElementKv();
    return Defined(kv) && kv > 0 ? element->GetCount() / (kv * kv) : 0;
}

double PressureOf(double resistance, double flowM3h)
{
    const double dp = flowM3h * flowM3h * 100000 * resistance;
    return Defined(dp) && dp >= 1e-6 ? dp : 0;
}

} // namespace

void TDatPipeCustom::ForEachValve(quint32 mask, const std::function<void(TDatDztOnPipeCommon *)> &action) const
{
    for (int i = 0; i < GetValveCount(); ++i) {
        TDatDztOnPipeCommon *element = GetValve(i);
        if (!element || IsMixingValveType(element->GetTyp()))
            continue;
        const TCatDztOrFittItem0 *item = element->GetCatItem();
        if (item && item->GetcoUsedInMatSet())
            continue;
        if (mask == 0xFFFFFFFFu || (OptionsOf(element) & mask))
            action(element);
    }
}

double TDatPipeCustom::TransitionResistance() const
{
    TCatPipeItem *pipe = GetCalcCatPipe();
    const quint8 row = GetC_DnIndexPrim();
    if (!pipe || row == KNone || row >= pipe->GetDnCount())
        return 0;
    double sum = 0;
    for (const auto &[bit, kv] : {std::pair{KOptContraction, pipe->ReducerKv(row)},
                                  std::pair{KOptExpansion, pipe->WideningKv(row)}})
        if (GetOption(bit) && Defined(kv) && kv > 0)
            sum += 1 / (kv * kv);
    return sum;
}

TDatDztOnPipeCommon *TDatPipeCustom::FindRegulatingValve(const TCustomDatInstItem *target, double &dP) const
{
    // The run and its single successors, each once.
    std::vector<const TDatPipeCustom *> chain{this};
    for (const TDatPipeCustom *run = this; run->GetNextItemCount() == 1;) {
        run = dynamic_cast<const TDatPipeCustom *>(run->GetNextItem(0));
        if (!run || std::find(chain.begin(), chain.end(), run) != chain.end())
            break;
        chain.push_back(run);
    }
    const TPipeRunDrawing *drawing = PipeRunDrawing();
    const auto search = [&](const std::function<bool(const TDatDztOnPipeCommon *)> &wanted) {
        TDatDztOnPipeCommon *first = nullptr, *nearest = nullptr;
        qint64 best = 0;
        for (const TDatPipeCustom *run : chain)
            for (int i = 0; i < run->GetValveCount(); ++i) {
                TDatDztOnPipeCommon *element = run->GetValve(i);
                if (!element || !wanted(element))
                    continue;
                if (!first)
                    first = element;
                const double distance = drawing && target ? drawing->DrawnDistance(element, target) : -1;
                if (distance >= 0 && (!nearest || std::llround(distance) < best)) {
                    nearest = element;
                    best = std::llround(distance);
                }
            }
        return nearest ? nearest : first;
    };
    TDatDztOnPipeCommon *found = search([](const TDatDztOnPipeCommon *e) { return e->GetTyp() == 39; });
    if (!found)
        found = search([](const TDatDztOnPipeCommon *e) { return (OptionsOf(e) & DztOpt::PSignal) != 0; });
    if (!found)
        return FindValveByOption(DztOpt::PSignal, dP);
    double resistance = TransitionResistance();
    double friction = 0;
    bool met = false;
    for (const TDatPipeCustom *run : chain) {
        for (int i = 0; i < run->GetValveCount() && !met; ++i) {
            TDatDztOnPipeCommon *element = run->GetValve(i);
            if (!element)
                continue;
            const double term = ResistanceOf(element);
            resistance += term;
            if (element == found) {
                if (element->AddsPressureToSignal())
                    resistance -= term;
                met = true;
            }
        }
        if (met)
            break;
        const double length = run->GetL();
        if (Defined(length) && Defined(run->GetResultR()))
            friction += length * run->GetResultR();
    }
    dP = PressureOf(resistance, GetR_QvhPrim()) + friction;
    if (dP < 1e-6)
        dP = 0;
    return found;
}

TDatDztOnPipeCommon *TDatPipeCustom::FindValveByOption(quint32 mask, double &dP) const
{
    double resistance = 0;
    TDatDztOnPipeCommon *found = nullptr;
    // The resistance up to the first element that matches, less that element's own when it takes
    // its pressure off.
    const auto scan = [&](const auto &matches, bool takeOff) {
        resistance = TransitionResistance();
        for (int i = 0; i < GetValveCount() && !found; ++i) {
            TDatDztOnPipeCommon *element = GetValve(i);
            if (!element)
                continue;
            const double term = ResistanceOf(element);
            resistance += term;
            if (matches(element)) {
                if (takeOff && element->AddsPressureToSignal())
                    resistance -= term;
                found = element;
            }
        }
    };
    if (mask & DztOpt::PSignal)
        scan([&](TDatDztOnPipeCommon *element) { return element->GetTyp() == 39 && (OptionsOf(element) & mask); },
             true);
    if (!found)
        scan([&](TDatDztOnPipeCommon *element) { return (OptionsOf(element) & mask) != 0; },
             mask & (DztOpt::RegdP | DztOpt::PSignal));
    dP = PressureOf(resistance, GetR_QvhPrim());
    return found;
}

TDatDztOnPipeCommon *TDatPipeCustom::CountValvesOfTypes(const QList<qint32> &types, qint32 &count, qint32 &lastRef,
                                                        qint32 messageId, qint32 limit) const
{
    TDatDztOnPipeCommon *remembered = nullptr;
    for (int i = 0; i < GetValveCount(); ++i) {
        TDatDztOnPipeCommon *element = GetValve(i);
        TCatDztOrFittItem0 *item = element ? element->GetCatItem() : nullptr;
        const qint32 typ = item ? item->GetTyp() : (element ? element->GetTyp() : UndefInt);
        if (!element || !types.contains(typ))
            continue;
        if (IsControlledValveType(typ) && item && item->GetcoBuildInManifold())
            continue;
        count += element->GetCount();
        lastRef = element->GetRefNumber();
        if (count > limit) {
            TSymbolRec rec;
            element->GetRiserAndItemNo(rec);
            const TSymbolParam key{element->GetTyp(), quint16(rec.Riser), rec.Number};
            GetCurrentErrorsWriter()->AddErrorAt(quint16(GetImageIndex()), GetRefNumber(), messageId, key,
                                                 {element->GetDisplaySymbol()});
        } else
            remembered = element;
    }
    return remembered;
}

// ------------------------------------------------------------------ checks

bool TDatPipeCustom::CheckData(bool &ok, TCheckCounts &counts)
{
    TDatDnInstItem::CheckData(ok, counts);
    const qint32 type = GetD_PipeType();
    if ((type == TDatPipeType::KCopperIndex || type == TDatPipeType::KSteelIndex) &&
        !(GetFlags() & KFlagKeepFixedPipeType))
        SetD_PipeType(UndefInt);
    UpdateLinks();
    // The field check of the pipe-run record, the outlets of a placed manifold and the elements
    // drawn on the run come with the pipe-run module, the placed valves and the drawings.
    SetR_DnIndexPrim(GetD_DnIndexPrim());
    return ok;
}

bool TDatPipeCustom::CheckResults(bool &ok, TCheckCounts &counts)
{
    CalcResults();
    return TDatDnInstItem::CheckResults(ok, counts);
}

// ------------------------------------------------------------------ materials

namespace {

bool FittingListOn()
{
    const TDM_DatPipesCommon *settings = DM_DatPipesCommon();
    return settings && settings->GetFittingList();
}

QString PipeSymbolOf(const TDatPipeCustom &run)
{
    const TCatPipeItem *pipe = run.GetCalcCatPipe();
    return pipe ? pipe->GetDisplaySymbol() : QString();
}

} // namespace

void TDatPipeCustom::CollectMaterials()
{
    TDatDnInstItem::CollectMaterials();
    if (TMaterialLists *lists = MaterialLists()) {
        lists->AddInstItemBySymbol(TMaterialSetKind::Pipes, GetR_DisplaySymbol(), this);
        if (IsInsulated())
            lists->AddInstItemBySymbol(TMaterialSetKind::Insulations, GetInsulationSymbol(), this);
    }
    if (FittingListOn())
        BuildMaterialFittings();
}

void TDatPipeCustom::CollectMaterials2()
{
    TDatDnInstItem::CollectMaterials2();
    TMaterialLists *lists = MaterialLists();
    if (!FittingListOn() || !FFittings || !lists)
        return;
    TCatPipeItem *pipe = GetCalcCatPipe();
    const QString group = PipeSymbolOf(*this);
    for (int i = 0; i < FFittings->Count(); ++i) {
        TDataFittItem *fitting = FFittings->Fitting(i);
        TCatDztOrFittItem0 *item = fitting ? fitting->GetCatItem() : nullptr;
        if (!item || !item->GetVisible() || !fitting->IsFittingKind())
            continue;
        fitting->SetD_State(GetState());
        fitting->SetListOwner(pipe);
        lists->AddInstItemToGroup(TMaterialSetKind::Fittings, group, fitting->GetR_DisplaySymbol(), fitting);
    }
}

// ------------------------------------------------------------------ fittings of the run

namespace {

// End kind of a plain pipe end, sized by the pipe's rows.
constexpr qint32 KPipeEnd = 0;
// Element flag: the element joins the run to its single successor.
constexpr qint32 KFlagJoinsSuccessor = 0x1000;

qint32 ElementTyp(const TDatDztOnPipeCommon *element)
{
    const TCatDztOrFittItem0 *item = element->GetCatItem();
    return item ? item->GetTyp() : element->GetTyp();
}

bool IsJunctionOrManifoldType(qint32 typ) { return (typ >= 31 && typ <= 38) || (typ >= 181 && typ <= 183) || typ == 188; }

// Radiator valves and distributors: their ends are not joined.
bool HasNoEndJoints(qint32 typ)
{
    return typ == 17 || typ == 18 || (typ >= 40 && typ <= 43) || (typ >= 65 && typ <= 70) || (typ >= 85 && typ <= 87);
}

TDatDztOnPipeCommon *FirstOfTypes(const TDatPipeCustom &run, std::initializer_list<qint32> types)
{
    for (int i = 0; i < run.GetValveCount(); ++i)
        if (TDatDztOnPipeCommon *element = run.GetValve(i))
            if (std::find(types.begin(), types.end(), ElementTyp(element)) != types.end())
                return element;
    return nullptr;
}

bool IsCopperConnectionRun(const TDatPipeCustom &run)
{
    const qint32 typ = run.GetTyp();
    const TCatPipeItem *pipe = run.GetCalcCatPipe();
    return typ >= 20 && typ <= 25 && pipe && pipe->GetHasItem(TCatPipeItem::hasKOLANOCU);
}

// Direction of a vector in degrees, 0-360.
double Direction(double dx, double dy)
{
    if (dx == 0)
        return dy >= 0 ? 90 : 270;
    double angle = std::atan(dy / dx) * 180 / M_PI;
    if (dx < 0)
        angle += 180;
    else if (dy < 0)
        angle += 360;
    return angle;
}

// Angle between two runs at their shared end, 0-180.
double AngleBetween(const TDatPipeCustom &a, const TDatPipeCustom &b)
{
    if (IsCopperConnectionRun(a) || IsCopperConnectionRun(b))
        return 90;
    const TPipeRunDrawing *drawing = PipeRunDrawing();
    QPointF a1, a2, b1, b2;
    bool planA = false, planB = false;
    if (!drawing || !drawing->DrawnEnds(&a, a1, a2, planA) || !drawing->DrawnEnds(&b, b1, b2, planB))
        return 180;
    if (planA != planB)
        return 90;
    QPointF shared, otherA, otherB;
    if (a2 == b2) {
        shared = a2, otherA = a1, otherB = b1;
    } else if (a1 == b1) {
        shared = a1, otherA = a2, otherB = b2;
    } else if (a1 == b2) {
        shared = a1, otherA = a2, otherB = b1;
    } else if (a2 == b1) {
        shared = a2, otherA = a1, otherB = b2;
    } else
        return 180;
    double angle = std::fabs(Direction(otherA.x() - shared.x(), otherA.y() - shared.y()) -
                             Direction(otherB.x() - shared.x(), otherB.y() - shared.y()));
    if (angle > 180)
        angle = 360 - angle;
    return angle;
}

// Runs ordered by diameter: within one pipe family by row, else by standard DN (255 first).
bool SmallerDn(const TDatPipeCustom *a, const TDatPipeCustom *b)
{
    TCatPipeItem *pa = a->GetCalcCatPipe();
    TCatPipeItem *pb = b->GetCalcCatPipe();
    quint8 da = a->GetC_DnIndexPrim(), db = b->GetC_DnIndexPrim();
    const bool sameFamily = pa && pb &&
                            (pa == pb || (!pa->GetFamily().isEmpty() &&
                                          pa->GetFamily().compare(pb->GetFamily(), Qt::CaseInsensitive) == 0));
    if (!sameFamily) {
        da = pa && da != TDatPipeCustom::KNone ? pa->RowToNominalIndex(da) : TDatPipeCustom::KNone;
        db = pb && db != TDatPipeCustom::KNone ? pb->RowToNominalIndex(db) : TDatPipeCustom::KNone;
    }
    const auto key = [](quint8 v) { return v == TDatPipeCustom::KNone ? -1 : int(v); };
    return key(da) < key(db);
}

// A list of runs kept sorted by diameter.
struct TPipeDnSortCollection {
    std::vector<TDatPipeCustom *> Runs;
    void Add(TDatPipeCustom *run)
    {
        Runs.insert(std::upper_bound(Runs.begin(), Runs.end(), run, SmallerDn), run);
    }
    bool Remove(TDatPipeCustom *run)
    {
        auto it = std::find(Runs.begin(), Runs.end(), run);
        if (it == Runs.end())
            return false;
        Runs.erase(it);
        return true;
    }
    int Count() const { return int(Runs.size()); }
    TDatPipeCustom *TakeFirst()
    {
        TDatPipeCustom *run = Runs.front();
        Runs.erase(Runs.begin());
        return run;
    }
    TDatPipeCustom *TakeLast()
    {
        TDatPipeCustom *run = Runs.back();
        Runs.pop_back();
        return run;
    }
};

TTeeEnd EndOf(TDatPipeCustom *run)
{
    return {run->GetCalcCatPipe(), run->GetC_DnIndexPrim(), run->GetFittings()};
}

// The fitting item an element lists: its material set item, else its own catalogue item.
TCatDztOrFittItem0 *MaterialItemOf(const TDatDztOnPipeCommon *element, bool &own)
{
    TCatDztOrFittItem0 *item = element->GetCatItem();
    auto *set = item ? dynamic_cast<TCatDztOrFittItem0 *>(item->GetMatSetItem()) : nullptr;
    own = !set;
    return set ? set : item;
}

// The material set item of an element on a run, as the given pipe knows the element: the
// element's own when the run uses that pipe, else that of the pipe's item of the same symbol.
TCatDztOrFittItem0 *MaterialSetInPipe(TCatPipeItem *pipe, TDatPipeCustom &run, TCatDztOrFittItem0 *catItem)
{
    TCatDztOrFittItem0 *source = catItem;
    if (catItem && run.GetCalcCatPipe() != pipe)
        source = pipe ? dynamic_cast<TCatDztOrFittItem0 *>(
                            pipe->GetValveCat()->FindByDisplaySymbol(catItem->GetDisplaySymbol(), true))
                      : nullptr;
    return source ? dynamic_cast<TCatDztOrFittItem0 *>(source->GetMatSetItem()) : nullptr;
}

} // namespace

void TDatPipeCustom::ListElementFitting(TDatDztOnPipeCommon *element, TDatPipeCustom *next)
{
    TCatPipeItem *pipe = GetCalcCatPipe();
    TCatDztOrFittItem0 *catItem = element->GetCatItem();
    bool own = false;
    TCatDztOrFittItem0 *item = MaterialItemOf(element, own);
    if (!item || !pipe)
        return;
    const quint8 row = GetC_DnIndexPrim();
    const qint32 state = GetState();
    std::unique_ptr<TDataFittItem> fitting;
    // A copper elbow between this run and the next one is listed once.
    auto *series = dynamic_cast<TCatFittSeriesItem *>(item);
    if (catItem && catItem->GetSymbol().compare(QStringLiteral("KOLANO CU"), Qt::CaseInsensitive) == 0 &&
        GetNextItemCount() == 1 && next && series) {
        next->SetOption(KOptCopperJoint, true);
        TDatPipeCustom *previous = GetPrevPipe();
        if (GetOption(KOptCopperJoint) || (previous && previous->GetOption(KOptCopperJoint)))
            return;
        TCatDztOrFittItem0 *member = series->FindItemBySize(next->GetL());
        if (!member)
            return;
        fitting = std::make_unique<TDataFittItem>(state, 1, member);
        fitting->SetEndDnFromPipe(pipe, 1, row, KPipeEnd);
        fitting->SetEndDnFromPipe(next->GetCalcCatPipe(), 2, next->GetC_DnIndexPrim(), KPipeEnd);
    } else {
        const quint8 dn = element->GetDnIndexPrim() != KNone ? element->GetDnIndexPrim() : row;
        // Redirections (">symbol") are followed a bounded number of times.
        for (int step = 0; item && step < 8; ++step) {
            fitting = std::make_unique<TDataFittItem>(state, element->GetCount(), item);
            if (own)
                fitting->SetDnIndex(element->GetDnIndex());
            else
                for (int end = 1; end <= 3; ++end) {
                    const qint32 type = catItem ? catItem->GetConnType(end) : UndefInt;
                    fitting->SetEndDnFromPipe(pipe, end, dn, IsUndefinedInt(type) ? 0 : type);
                }
            const QString number = fitting->GetR_CatSymbol();
            if (!number.startsWith(QLatin1Char('>')))
                break;
            const QString symbol = number.mid(1).trimmed();
            TCatItem *found = nullptr;
            if (!catItem || symbol.compare(catItem->GetSymbol(), Qt::CaseInsensitive) != 0)
                found = pipe->FindFittingEverywhere(symbol);
            else if (catItem->GetOwnerPipe())
                found = PipeCatalogueHooks().FindFitting ? PipeCatalogueHooks().FindFitting(symbol) : nullptr;
            else
                found = pipe->GetFittingCat()->FindByDisplaySymbol(symbol, true);
            auto *redirected = dynamic_cast<TCatDztOrFittItem0 *>(found);
            if (!redirected || redirected == item)
                break;
            item = redirected;
        }
    }
    TDataFittItem *listed = fitting.get();
    FFittings->AddFitting(pipe, fitting.release(), FittFlags::Plain);
    element->SetConnectionFitting(listed);
    SetOption(KOptFittingsListed, true);
    // End connections of the listed fitting.
    const qint32 typ = ElementTyp(element);
    if (own || HasNoEndJoints(typ))
        return;
    TCatDztOrFittItem0 *listedItem = listed->GetCatItem();
    const auto join = [&](TDatPipeCustom *run, int end) {
        if (TCatPipeItem *runPipe = run->GetCalcCatPipe())
            JoinFittingEndToPipe(runPipe, listedItem, end, run->GetC_DnIndexPrim(), listed->GetStoredDnIndex(end),
                                 *run->GetFittings(), *FFittings, state);
    };
    join(this, 1);
    if (typ == 160 || typ == 161 || typ == 163)
        join(this, 2);
    else if ((element->GetFlags() & KFlagJoinsSuccessor) && GetNextItemCount() == 1 && next && next->GetFittings())
        join(next, 2);
    else {
        join(this, 2);
        if (listedItem->GetConnItemsCount() >= 3)
            join(this, 3);
    }
}

void TDatPipeCustom::ForgetMaterialFittings()
{
    for (int i = 0; i < GetValveCount(); ++i)
        if (TDatDztOnPipeCommon *element = GetValve(i)) {
            element->SetOption(KOptFittingsListed, false);
            element->SetConnectionFitting(nullptr);
        }
    SetOption(KOptFittingsListed, false);
    SetOption(KOptCopperJoint, false);
    if (FFittings)
        FFittings = std::make_unique<TFittItems>();
}

void TDatPipeCustom::BuildMaterialFittings()
{
    if (!FFittings)
        return;
    TDatPipeCustom *next = GetNextItemCount() > 0 ? dynamic_cast<TDatPipeCustom *>(GetNextItem(0)) : nullptr;
    bool elementJoins = false;
    for (int i = 0; i < GetValveCount(); ++i) {
        TDatDztOnPipeCommon *element = GetValve(i);
        if (!element || element->GetOption(KOptFittingsListed))
            continue;
        const qint32 typ = ElementTyp(element);
        if (IsJunctionOrManifoldType(typ) || (typ == 105 && element->GetPresetText().isEmpty()) ||
            !element->IncludeInMaterials())
            continue;
        if (element->GetFlags() & KFlagJoinsSuccessor)
            elementJoins = true;
        element->SetOption(KOptFittingsListed, true);
        ListElementFitting(element, next);
    }
    if (IncludeInMaterials()) {
        SetOption(KOptFittingsListed, true);
        if (GetNextItemCount() == 1) {
            const bool nextHasManifold = next && FirstOfTypes(*next, {31, 32});
            if (next && !nextHasManifold && !elementJoins && next->IncludeInMaterials() && next->GetFittings())
                JoinPipes(GetCalcCatPipe(), next->GetCalcCatPipe(), KPipeEnd, KPipeEnd, GetC_DnIndexPrim(),
                          next->GetC_DnIndexPrim(), *FFittings, *next->GetFittings(), nullptr, nullptr, GetState());
            return;
        }
    }
    if (GetNextItemCount() > 1)
        ListJunctionFittings();
}

void TDatPipeCustom::ListJunctionFittings()
{
    // A circulation run whose first successor is none lists nothing more.
    auto *first = dynamic_cast<TDatPipeCustom *>(GetNextItem(0));
    if (GetObjClass() == 'D' && (!first || first->GetObjClass() != 'D'))
        return;
    TPipeDnSortCollection branches, throughs, splits, manifolds;
    try {
        bool straight = false;
        for (int i = 0; i < GetNextItemCount(); ++i) {
            auto *run = dynamic_cast<TDatPipeCustom *>(GetNextItem(i));
            if (!run)
                continue;
            if (FirstOfTypes(*run, {35, 38}))
                branches.Add(run);
            else if (FirstOfTypes(*run, {34, 37}))
                throughs.Add(run);
            else if (FirstOfTypes(*run, {36}))
                splits.Add(run);
            else if (FirstOfTypes(*run, {31, 32}))
                manifolds.Add(run);
            if (run->GetOption(KOptFullyInsulated))
                straight = true;
        }
        TCatPipeItem *pipe = GetCalcCatPipe();
        const qint32 state = GetState();
        if (manifolds.Count() > 0) {
            ListManifoldFittings(manifolds.Runs);
            return;
        }
        if (straight)
            return;
        if (throughs.Count() > 0)
            while (splits.Count() > 0)
                branches.Add(splits.TakeFirst());
        while (splits.Count() > 2)
            branches.Add(splits.TakeLast());
        if (splits.Count() == 1)
            branches.Add(splits.TakeFirst());
        while (throughs.Count() > 1)
            branches.Add(throughs.TakeFirst());
        if (branches.Count() > 0 && throughs.Count() == 0 && splits.Count() == 0) {
            TDatPipeCustom *widest = nullptr;
            double best = -1;
            for (int i = 0; i < GetNextItemCount(); ++i)
                if (auto *run = dynamic_cast<TDatPipeCustom *>(GetNextItem(i))) {
                    const double angle = AngleBetween(*this, *run);
                    if (angle > best) {
                        best = angle;
                        widest = run;
                    }
                }
            if (widest && best >= 165) {
                splits.Remove(widest);
                manifolds.Remove(widest);
                branches.Remove(widest);
                throughs.Add(widest);
            } else
                while (branches.Count() > 0 && splits.Count() < 2)
                    splits.Add(branches.TakeFirst());
        }
        // The fittings follow one another on the dividing run: each one's onward end faces the
        // next one's end towards the run, and takes the largest diameter still open.
        TPlacedTee previous;
        int previousOnward = 0;
        quint8 previousRow = KNone;
        const auto largestOpen = [&] {
            quint8 largest = KNone;
            for (const TPipeDnSortCollection *list : {&branches, &throughs, &splits})
                for (TDatPipeCustom *run : list->Runs)
                    if (run->GetC_DnIndexPrim() != KNone && (largest == KNone || run->GetC_DnIndexPrim() > largest))
                        largest = run->GetC_DnIndexPrim();
            return largest;
        };
        const auto joinPrevious = [&](const TPlacedTee &placed, int towardsRun) {
            if (previous.Fitting && placed.Fitting)
                JoinFittingEnds(pipe, *previous.Fitting, previousOnward, *placed.Fitting, towardsRun, *FFittings,
                                state);
        };
        // Tees from the largest branch down.
        while (branches.Count() > 0) {
            const int openSlots = 2 * splits.Count() + throughs.Count() + branches.Count();
            TDatPipeCustom *branch = branches.TakeLast();
            TDatDztOnPipeCommon *element = FirstOfTypes(*branch, {35, 36, 38});
            TCatDztOrFittItem0 *catItem = element ? element->GetCatItem() : nullptr;
            const QString symbol = catItem ? catItem->GetSymbol().toUpper() : QString();
            const bool copper = symbol == QLatin1String("TROZ CU") || symbol == QLatin1String("TROP CU");
            TCatDztOrFittItem0 *tee = nullptr;
            if (catItem) {
                tee = MaterialSetInPipe(pipe, *branch, catItem);
                if (copper) {
                    branch->SetOption(KOptCopperJoint, true);
                    if (auto *series = dynamic_cast<TCatFittSeriesItem *>(tee))
                        tee = series->FindItemBySize(branch->GetL());
                } else if (tee && branch->GetCalcCatPipe() != pipe && !tee->IsFittingDnItem())
                    tee = nullptr;
            }
            if (!tee && !(pipe && pipe->GetTeeBranchItem()))
                continue;
            TDatPipeCustom *through = nullptr;
            if ((GetNextItemCount() == 2 || openSlots == 2) && throughs.Count() > 0)
                through = throughs.Runs.back();
            TTeeEnd ends[3] = {EndOf(this), EndOf(through ? through : this), EndOf(branch)};
            if (!through)
                ends[1].Row = largestOpen();
            if (previous.Fitting)
                ends[0].Row = previousRow;
            const bool more = branches.Count() > 0 || splits.Count() > 1;
            quint8 joinEnds = copper ? 7 : 3;
            if (previous.Fitting)
                joinEnds &= quint8(~1u);
            if (more)
                joinEnds &= quint8(~2u);
            const quint8 onwardRow = ends[1].Row;
            TPlacedTee placed;
            if (!JoinThroughFitting(tee, joinEnds, ends, state, 0, &placed))
                Report(KMsgJunctionFailed, {LastCheckResult().GetText()});
            if (!placed.Fitting)
                continue;
            joinPrevious(placed, placed.FittingEnd[0]);
            previous = placed;
            previousOnward = placed.FittingEnd[1];
            previousRow = onwardRow;
        }
        if (splits.Count() > 1) {
            // The dividing run meets the split at its branch end.
            TTeeEnd ends[3] = {EndOf(splits.Runs[0]), EndOf(splits.Runs[1]), EndOf(this)};
            if (previous.Fitting)
                ends[2].Row = previousRow;
            TPlacedTee placed;
            if (!JoinThroughFitting(nullptr, 3, ends, state, 2, &placed))
                Report(KMsgJunctionFailed, {LastCheckResult().GetText()});
            joinPrevious(placed, placed.FittingEnd[2]);
        }
    } catch (const std::exception &error) {
        // Keep going with the other runs, but say that this node's fittings are incomplete.
        Report(KMsgJunctionFailed, {QString::fromUtf8(error.what())});
    }
}

void TDatPipeCustom::ListManifoldFittings(std::vector<TDatPipeCustom *> runs)
{
    TCatPipeItem *pipe = GetCalcCatPipe();
    const qint32 state = GetState();
    SetOption(KOptFittingsListed, true);
    if (runs.empty() || !pipe)
        return;
    // The manifold body: the fitting of the last run's manifold element, as this run's pipe knows it.
    const auto bodyOf = [&](TDatPipeCustom &run, TDatDztOnPipeCommon *element) -> TCatDztOrFittItem0 * {
        TCatDztOrFittItem0 *item = MaterialSetInPipe(pipe, run, element->GetCatItem());
        return item && item->IsFittingDnItem() ? item : nullptr;
    };
    TDatPipeCustom *last = runs.back();
    TDatDztOnPipeCommon *element = FirstOfTypes(*last, {31, 32});
    TCatDztOrFittItem0 *body = element ? bodyOf(*last, element) : nullptr;
    // Elements without such a fitting go straight into the fittings materials.
    if (TMaterialLists *lists = MaterialLists())
        for (TDatPipeCustom *run : runs)
            for (int i = 0; i < run->GetValveCount(); ++i) {
                TDatDztOnPipeCommon *other = run->GetValve(i);
                if (other && IsJunctionOrManifoldType(ElementTyp(other)) && (!body || !bodyOf(*run, other)))
                    lists->AddInstItemToGroup(TMaterialSetKind::Fittings, PipeSymbolOf(*this),
                                              other->GetR_DisplaySymbol(), other);
            }
    if (!body)
        return;
    auto fitting = std::make_unique<TDataFittItem>(state, 1, body);
    fitting->SetEndDnFromPipe(pipe, 1, GetC_DnIndexPrim(), KPipeEnd);
    fitting->SetEndDnFromPipe(last->GetCalcCatPipe(), 2, last->GetC_DnIndexPrim(), KPipeEnd);
    JoinFittingEndToPipe(pipe, body, 1, GetC_DnIndexPrim(), fitting->GetDn1Index(), *FFittings, *FFittings, state);
    qint32 fewest = 1, most = 1;
    fitting->GetOutletRange(fewest, most);
    // Closes the fitting with the row for the outlets and starts the next one with its diameters.
    const auto close = [&](qint32 outlets, bool more) {
        fitting->PickManifoldRow(outlets);
        TDataFittItem *done = fitting.release();
        FFittings->AddFitting(pipe, done, more ? FittFlags::Continuation : FittFlags::Plain);
        if (!more)
            return;
        fitting = std::make_unique<TDataFittItem>(state, 1, body);
        fitting->SetDn1Index(done->GetStoredDnIndex(1));
        fitting->SetDn2Index(done->GetStoredDnIndex(2));
    };
    qint32 counted = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        TDatPipeCustom *run = runs[i];
        if (TCatPipeItem *runPipe = run->GetCalcCatPipe(); runPipe && run->GetFittings())
            JoinFittingEndToPipe(runPipe, body, 2, run->GetC_DnIndexPrim(), fitting->GetDn2Index(),
                                 *run->GetFittings(), *FFittings, state);
        ++counted;
        const size_t left = runs.size() - i - 1;
        if (counted < most)
            continue;
        if (left == 1 && fewest != 1) {
            // No fitting is left with a single outlet.
            close(counted - 1, true);
            counted = 1;
        } else {
            close(counted, left > 0);
            counted = 0;
        }
    }
    if (counted > 0)
        close(counted, false);
}

// ------------------------------------------------------------------ TDatPipe, bypass

TDatPipe::TDatPipe() = default;

TDatPipe::~TDatPipe() = default;

TDatOnePipeByPassPipe::TDatOnePipeByPassPipe() = default;

TDatOnePipeByPassPipe::~TDatOnePipeByPassPipe() = default;

void TDatOnePipeByPassPipe::SetLink(int number, TCustomDatInstItem *item)
{
    if (number >= 1 && number <= 6)
        FLinks[size_t(number - 1)] = TTokenAccess::Of(item);
}

TCustomDatInstItem *TDatOnePipeByPassPipe::GetLink(int number) const
{
    if (number < 1 || number > 6)
        return nullptr;
    const auto alive = FLinks[size_t(number - 1)].lock();
    return alive ? *alive : nullptr;
}

void TDatOnePipeByPassPipe::StoreAsResult(TObjectStream &stream)
{
    TDatPipe::StoreAsResult(stream);
    for (int number : {2, 6, 1, 4, 5, 3}) {
        TCustomDatInstItem *item = GetLink(number);
        stream.WriteInteger(item ? item->GetRefNumber() : -1);
    }
}
