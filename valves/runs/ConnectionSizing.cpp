/*
 * Sizes a radiator's connection on a temporary pipe run, lists radiator and coil connections as
 * materials and gathers the joints and bodies of manifolds. BeginTakeOff opens the shared state,
 * StartManifold prepares a body, CloseManifoldBody files it and StartManifoldBody opens another
 * like it; EndTakeOff passes the gathered fittings to the material lists and drops the state.
 * Connections handled while a body is open can be joined to it. Outside a take-off the manifold
 * methods do nothing and no joints are gathered.
 */
#include "valves/runs/ConnectionSizing.h"

#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipeType.h"
#include "records/values/ErrorsWriter.h"
#include "valves/fittings/DataFittItems.h"
#include "valves/fittings/JointFittings.h"
#include "valves/placed/DatDztOnPipe.h"
#include "valves/runs/MaterialListsSeam.h"
#include "valves/runs/PipeRun.h"
#include "valves/runs/PipeRunDrawing.h"

#include <cmath>

namespace {

constexpr qint32 KRadiatorPipeType = 1;
constexpr qint32 KCoilPipeType = 0;

// The symbol is written to the shared project pipe type, not to one run, so callers set it before
// the run that depends on it is sized or listed.
void GivePipeTypeSymbol(qint32 index, const QString &symbol)
{
    if (TDM_CatPipes *pipes = DM_CatPipes())
        if (TDatPipeType *type = pipes->GetProjectPipeType(index))
            type->SetDisplaySymbol(symbol);
}

// Lists the run under the display symbol of its pipe type.
void ListRun(TDatPipeCustom &run)
{
    if (TMaterialLists *lists = MaterialLists())
        lists->AddInstItemBySymbol(TMaterialSetKind::Pipes, run.GetDisplaySymbol(), &run);
}

// Prepares and frees the calculation data of a temporary run on every exit.
class TTemporaryRun {
public:
    // Run is constructed before this body and destroyed after the destructor's body, so both calls
    // meet a complete object.
    TTemporaryRun() { Run.InitCalcData(); }
    ~TTemporaryRun() { Run.FreeCalcData(); }
    // A copy would call FreeCalcData without an InitCalcData of its own.
    TTemporaryRun(const TTemporaryRun &) = delete;
    TTemporaryRun &operator=(const TTemporaryRun &) = delete;
    TDatPipeCustom Run;
};

// Gives null without a search when the symbol is blank or no catalogue exists; the users of the
// result test for that.
TCatPipeItem *CatPipeOf(const QString &symbol)
{
    TCatPipeItem *pipe = nullptr;
    if (TDM_CatPipes *pipes = DM_CatPipes(); pipes && !IsBlankText(symbol))
        pipes->FindPipeCatItem(symbol.trimmed(), pipe);
    return pipe;
}

} // namespace

// For example, type 41 lies in 40 to 43 and gives 2, while type 44 lies in none of the ranges and
// gives 1.
int ValveJointCount(qint32 valveType)
{
    const bool twice = valveType == 17 || valveType == 18 || (valveType >= 40 && valveType <= 43)
                       || (valveType >= 65 && valveType <= 70) || (valveType >= 85 && valveType <= 87);
    return twice ? 2 : 1;
}

// Body is set only while a manifold body is open. BodyItem, BodyPipe and the two DN indices
// outlive it, so that the next body of the same manifold can be opened without matching the pipes
// again.
struct TPipeConnectionSizing::TTakeOff {
    TFittItems Joints;
    TFittItems Bodies;
    std::unique_ptr<TDataFittItem> Body;
    TCatDztOrFittItem0 *BodyItem = nullptr;
    TCatPipeItem *BodyPipe = nullptr;
    quint8 Dn1 = 255;
    quint8 Dn2 = 255;
    // The drawn runs, found once per take-off.
    std::vector<TDatPipeCustom *> DrawnRuns;
};

// Constructor and destructor are defined here because the unique_ptr needs the complete TTakeOff,
// which the header only declares.
TPipeConnectionSizing::TPipeConnectionSizing() = default;
TPipeConnectionSizing::~TPipeConnectionSizing() = default;

TFittItems *TPipeConnectionSizing::Joints() const { return FTakeOff ? &FTakeOff->Joints : nullptr; }
TFittItems *TPipeConnectionSizing::ManifoldBodies() const { return FTakeOff ? &FTakeOff->Bodies : nullptr; }

void TPipeConnectionSizing::BeginTakeOff()
{
    // A new state replaces one still open, and the fittings gathered in that one are dropped
    // unlisted.
    FTakeOff = std::make_unique<TTakeOff>();
    if (const TPipeRunDrawing *drawing = PipeRunDrawing())
        for (TDatProjectGraphItem *item : drawing->DrawnItems())
            if (auto *run = dynamic_cast<TDatPipeCustom *>(item))
                FTakeOff->DrawnRuns.push_back(run);
}

bool TPipeConnectionSizing::HasDrawnConnection(const TDatProjectGraphItem *item) const
{
    const TPipeRunDrawing *drawing = PipeRunDrawing();
    // Without a take-off the answer is false, and SizeRadiatorConnection then lists the pipe
    // itself.
    if (!FTakeOff || !drawing || !item)
        return false;
    for (const TDatPipeCustom *run : FTakeOff->DrawnRuns)
        if (drawing->DrawnEndOn(run, item))
            return true;
    return false;
}

void TPipeConnectionSizing::EndTakeOff()
{
    // Moved out first, so the take-off is over on every path, also when there are no material
    // lists to fill.
    std::unique_ptr<TTakeOff> takeOff = std::move(FTakeOff);
    TMaterialLists *lists = MaterialLists();
    if (!takeOff || !lists)
        return;
    const auto list = [lists](TFittItems &items, TMaterialSetKind kind) {
        for (qint32 i = 0; i < items.Count(); ++i)
            if (TDataFittItem *fitting = items.Fitting(i))
                lists->AddInstItemToGroup(kind, fitting->GetMatPipeSymbol(), fitting->GetR_DisplaySymbol(), fitting);
    };
    list(takeOff->Joints, TMaterialSetKind::Fittings);
    list(takeOff->Bodies, TMaterialSetKind::Valves);
}

bool TPipeConnectionSizing::StartManifold(const TManifoldStart &start, qint32 &smallest, qint32 &largest)
{
    // Set before any return, so a failed start still leaves the caller a range of one outlet.
    smallest = largest = 1;
    if (!FTakeOff)
        return false;
    // The old body goes before the new item is tested, so a failed start leaves no body open for
    // CloseManifoldBody or JoinToManifold.
    FTakeOff->Body.reset();
    auto *item = dynamic_cast<TCatDztOrFittItem0 *>(start.Item);
    FTakeOff->BodyItem = item;
    if (!item)
        return false;
    auto body = std::make_unique<TDataFittItem>(0, 1, item);
    // End 1 is matched to row 0 of the pipe "FE", end 2 to the connection's own pipe and row. An
    // end whose pipe is not found keeps what the constructor gave it.
    if (TCatPipeItem *fe = CatPipeOf(QStringLiteral("FE")))
        body->SetEndDnFromPipe(fe, 1, 0, 0);
    FTakeOff->BodyPipe = CatPipeOf(start.ConnectionPipeSymbol);
    if (FTakeOff->BodyPipe && start.ConnectionDn != TDatPipeCustom::KNone)
        body->SetEndDnFromPipe(FTakeOff->BodyPipe, 2, start.ConnectionDn, 0);
    // Read only after both ends are matched; StartManifoldBody puts these indices into each
    // further body.
    FTakeOff->Dn1 = body->GetStoredDnIndex(1);
    FTakeOff->Dn2 = body->GetStoredDnIndex(2);
    body->GetOutletRange(smallest, largest);
    FTakeOff->Body = std::move(body);
    return true;
}

QString TPipeConnectionSizing::CloseManifoldBody(qint32 outlets, quint32 flags)
{
    if (!FTakeOff || !FTakeOff->Body)
        return {};
    TDataFittItem *body = FTakeOff->Body.get();
    // The row is picked for the number of outlets before the symbol is read, so the answer names
    // the picked row.
    body->PickManifoldRow(outlets);
    const QString symbol = body->GetR_CatSymbol();
    // release() leaves Body empty, so a second close gives an empty text until another body is
    // opened.
    FTakeOff->Bodies.AddFitting(FTakeOff->BodyPipe, FTakeOff->Body.release(), flags);
    return symbol;
}

void TPipeConnectionSizing::StartManifoldBody()
{
    if (!FTakeOff || !FTakeOff->BodyItem)
        return;
    auto body = std::make_unique<TDataFittItem>(0, 1, FTakeOff->BodyItem);
    body->SetDn1Index(FTakeOff->Dn1);
    body->SetDn2Index(FTakeOff->Dn2);
    FTakeOff->Body = std::move(body);
}

void TPipeConnectionSizing::JoinToManifold(TCatPipeItem *pipe, quint8 row)
{
    if (!FTakeOff || !FTakeOff->Body || !pipe)
        return;
    const quint8 dn2 = FTakeOff->Body->GetDn2Index();
    for (int side = 0; side < 2; ++side)
        JoinFittingEndToPipe(pipe, FTakeOff->BodyItem, 2, row, dn2, FTakeOff->Joints, FTakeOff->Joints, 0);
}

TPipeConnectionSizing &PipeConnectionSizing()
{
    // Built on the first call and shared by all callers, so they also share the one running
    // take-off.
    static TPipeConnectionSizing sizing;
    return sizing;
}

bool TPipeConnectionSizing::SizeRadiatorConnection(const TRadiatorConnection &connection)
{
    TCustomDatDnInstItem *radiator = connection.Radiator;
    if (!radiator)
        return false;
    TTemporaryRun temporary;
    TDatPipeCustom &run = temporary.Run;
    run.SetR_TsPrim(DnSelectionTemperature());
    run.SetR_dTPrim(0);
    run.SetTyp(4);
    run.SetD_PipeType(KRadiatorPipeType);
    radiator->SetD_PipeType(KRadiatorPipeType);
    // A blank symbol falls back to "FE", so the pipe type is named before SelectDn runs.
    GivePipeTypeSymbol(KRadiatorPipeType,
                       IsBlankText(connection.PipeSymbol) ? QStringLiteral("FE") : connection.PipeSymbol);
    run.SetR_MPrim(radiator->GetR_MPrim());
    // The valves are put on the run before SelectDn, so that the DN is chosen with them in place.
    for (const QString &symbol : connection.ValveSymbols)
        if (!IsBlankText(symbol))
            run.TryAddValveBySymbol(symbol, -1);
    run.SelectDn();
    const quint8 row = run.GetR_DnIndexPrim();
    radiator->SetR_DnIndexPrim(row);
    TCatPipeItem *pipe = run.GetCalcCatPipe();
    TMaterialLists *lists = MaterialLists();
    const QString group = pipe ? pipe->GetDisplaySymbol() : QString();
    for (int i = 0; i < run.GetValveCount(); ++i) {
        TDatDztOnPipeCommon *valve = run.GetValve(i);
        if (!valve)
            continue;
        valve->SetState(0);
        // The valve's own DN is settled after the run's row is known and before the valve is
        // listed and joined with it.
        valve->SetDnIndex(run.SelectDztDnIndexOnItem(*valve, true));
        if (lists)
            lists->AddInstItemToGroup(TMaterialSetKind::Valves, group, valve->GetR_DisplaySymbol(), valve);
        TCatDztOrFittItem0 *item = valve->GetCatItem();
        if (connection.JoinValves && FTakeOff && pipe && item)
            for (int k = ValveJointCount(item->GetTyp()); k > 0; --k)
                JoinFittingEndToPipe(pipe, item, 1, row, valve->GetDnIndexPrim(), FTakeOff->Joints, FTakeOff->Joints, 0);
    }
    if (connection.ListPipe && !HasDrawnConnection(radiator)) {
        // The run was sized under PipeSymbol and is listed under ListPipeSymbol, so the type's
        // symbol may change only after sizing. A radiator with a drawn run is left out here, or
        // its pipe would be counted twice.
        GivePipeTypeSymbol(KRadiatorPipeType, connection.ListPipeSymbol);
        run.SetD_L(connection.Length);
        ListRun(run);
    }
    if (connection.JoinManifold)
        JoinToManifold(CatPipeOf(connection.ListPipeSymbol), row);
    // False tells the caller that no DN row was found, although valves and pipe may already have
    // been listed.
    return row != TDatPipeCustom::KNone;
}

void TPipeConnectionSizing::ListCoilConnection(const TCoilConnection &connection)
{
    TCustomDatDnInstItem *coil = connection.Coil;
    if (!coil)
        return;
    // Comes before the length test, so a coil without a usable length still gets its manifold
    // joints.
    if (connection.JoinManifold)
        JoinToManifold(CatPipeOf(connection.PipeSymbol), coil->GetR_DnIndexPrim());
    const double length = connection.TotalLength;
    // Infinite and NaN lengths are treated like a missing one, since either would spoil the sum of
    // pipe lengths.
    if (IsUndefinedReal(length) || !std::isfinite(length)) {
        // No invented length: the coil says why its connection is missing.
        TSymbolRec rec;
        coil->GetRiserAndItemNo(rec);
        const TSymbolParam key{coil->GetTyp(), quint16(rec.Riser), rec.Number};
        GetCurrentErrorsWriter()->AddErrorAt(quint16(coil->GetImageIndex()), coil->GetRefNumber(),
                                             KMsgCoilWithoutLength, key, {coil->GetDisplaySymbol()});
        return;
    }
    TTemporaryRun temporary;
    TDatPipeCustom &run = temporary.Run;
    GivePipeTypeSymbol(KCoilPipeType, connection.PipeSymbol);
    run.SetD_PipeType(KCoilPipeType);
    // Nothing is sized here: the run takes over the row the coil already has, and SelectDn is not
    // called.
    run.SetR_DnIndexPrim(coil->GetR_DnIndexPrim());
    run.SetD_L(length);
    ListRun(run);
}
