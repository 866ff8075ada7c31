#include "valves/placed/ValveMaterialInfo.h"
#include "valves/fittings/DataFittItems.h"

QString TValveMaterialInfo::PipeSymbol() const
{
    const QString own = Item.GetPipeDisplaySymbol();
    if (!own.isEmpty())
        return own;
    const TProjectPipe *pipe = Item.GetValvePipe();
    if (pipe)
        return pipe->PipeDisplaySymbol();
    // A fitting of a take-off (a manifold body, a joint) sits on no run: the pipe it was listed with.
    const auto *fitting = dynamic_cast<const TDataFittItem *>(&Item);
    return fitting ? fitting->GetMatPipeSymbol() : QString();
}
