/*
 * Sizes a radiator's connection and lists connection pipes with a pipe run that holds calculation
 * data for one call only. The inputs go into the run first: type, pipe type, mass flow and valves.
 * SelectDn then picks a row, the row goes back to the radiator, and the run's elements go to the
 * material lists if any are installed. A coil connection is listed with the row the coil already
 * has, so nothing is selected for it. Both paths write a symbol into a project pipe type, which
 * outlives the call.
 */
#include "valves/ConnectionSizing.h"

#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipeType.h"
#include "records/values/ErrorsWriter.h"
#include "valves/DatDztOnPipe.h"
#include "valves/MaterialListsSeam.h"
#include "valves/PipeRun.h"

#include <cmath>

namespace {

constexpr qint32 KRadiatorPipeType = 1;
constexpr qint32 KCoilPipeType = 0;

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
    // InitCalcData creates the element collection; AddValve refuses every element until it exists.
    TTemporaryRun() { Run.InitCalcData(); }
    ~TTemporaryRun() { Run.FreeCalcData(); }
    TTemporaryRun(const TTemporaryRun &) = delete;
    TTemporaryRun &operator=(const TTemporaryRun &) = delete;
    TDatPipeCustom Run;
};

} // namespace

TPipeConnectionSizing &PipeConnectionSizing()
{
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
    // Type 4 lies in the range 4 to 6, for which SelectDn chooses a row by flow. With a type
    // outside its list, a row could only come from a neighbouring item.
    run.SetTyp(4);
    run.SetD_PipeType(KRadiatorPipeType);
    radiator->SetD_PipeType(KRadiatorPipeType);
    GivePipeTypeSymbol(KRadiatorPipeType,
                       IsBlankText(connection.PipeSymbol) ? QStringLiteral("FE") : connection.PipeSymbol);
    run.SetR_MPrim(radiator->GetR_MPrim());
    // Valves go in before SelectDn because a catalogue valve without its own DN narrows the
    // allowed rows. A symbol that cannot be placed is left out and the sizing goes on.
    for (const QString &symbol : connection.ValveSymbols)
        if (!IsBlankText(symbol))
            run.TryAddValveBySymbol(symbol, -1);
    run.SelectDn();
    const quint8 row = run.GetR_DnIndexPrim();
    radiator->SetR_DnIndexPrim(row);
    if (TMaterialLists *lists = MaterialLists()) {
        const TCatPipeItem *pipe = run.GetCalcCatPipe();
        const QString group = pipe ? pipe->GetDisplaySymbol() : QString();
        for (int i = 0; i < run.GetValveCount(); ++i)
            if (TDatDztOnPipeCommon *valve = run.GetValve(i))
                lists->AddInstItemToGroup(TMaterialSetKind::Valves, group, valve->GetR_DisplaySymbol(), valve);
    }
    if (connection.ListPipe) {
        // Changing the symbol after SelectDn affects what the pipe is listed under, not the row
        // already handed to the radiator.
        GivePipeTypeSymbol(KRadiatorPipeType, connection.ListPipeSymbol);
        run.SetD_L(connection.Length);
        ListRun(run);
    }
    return row != TDatPipeCustom::KNone;
}

void TPipeConnectionSizing::ListCoilConnection(const TCoilConnection &connection)
{
    TCustomDatDnInstItem *coil = connection.Coil;
    if (!coil)
        return;
    const double length = connection.TotalLength;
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
    run.SetR_DnIndexPrim(coil->GetR_DnIndexPrim());
    run.SetD_L(length);
    ListRun(run);
}
