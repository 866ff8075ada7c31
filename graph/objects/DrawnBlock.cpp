/*
 * Keeps the process-wide look-up for marker blocks in a function-local static, so that it exists
 * before its first use; SystemBlock answers null while the function is empty. It also resets the
 * record that block point queries fill.
 */
#include "graph/objects/DrawnBlock.h"

#include "lib/numbers/UndefinedValues.h"

TDrawnBlock::~TDrawnBlock() = default;

std::function<TDrawnBlock *(const QString &symbol)> &SystemBlockLookup()
{
    static std::function<TDrawnBlock *(const QString &symbol)> lookup;
    return lookup;
}

TDrawnBlock *SystemBlock(const QString &symbol)
{
    const auto &lookup = SystemBlockLookup();
    return lookup ? lookup(symbol) : nullptr;
}

bool &BlockEditingDrawing()
{
    static bool editing = false;
    return editing;
}

void ClearBlockPointsRecord(TBlockPointsRecord &record)
{
    for (int i = 0; i < 5; ++i)
        record.X[i] = record.Y[i] = UndefInt;
    record.Side[0] = record.Side[1] = 0;
    record.Found = false;
}
