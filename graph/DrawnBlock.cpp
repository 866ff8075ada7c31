/*
 * Keeps a replaceable block lookup and an editing flag for the whole process; until a lookup is
 * set, SystemBlock answers null.
 */
#include "graph/DrawnBlock.h"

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
