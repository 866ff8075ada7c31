/*
 * A valve's own pipe symbol wins; otherwise its pipe's is used, or an empty string without a pipe.
 */
#include "valves/ValveMaterialInfo.h"

QString TValveMaterialInfo::PipeSymbol() const
{
    const QString own = Item.GetPipeDisplaySymbol();
    if (!own.isEmpty())
        return own;
    const TProjectPipe *pipe = Item.GetValvePipe();
    return pipe ? pipe->PipeDisplaySymbol() : QString();
}
