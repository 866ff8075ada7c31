/*
 * Keeps the pointer to the installed blocks, handed out by reference so that installing them is a
 * plain assignment.
 */
#include "underfloor/constructions/UFPrintBlocksSeam.h"

TUFPrintBlocks::~TUFPrintBlocks() = default;

TUFPrintBlocks *&UFPrintBlocks()
{
    static TUFPrintBlocks *blocks = nullptr;
    return blocks;
}
