#pragma once
// The blocks of the stand-alone construction calculation (its printout and the pictures of its
// page) from the system blocks catalogue. A block is found by its symbol; a missing one has no
// size, and drawing it draws the drawing module's default block in its place (the installed
// default block, else the system block "NOBLOCK"; a diagonal line without either).
#include "underfloor/constructions/UFPrintBlocksSeam.h"

class TLinesItem;

class TGraphUFPrintBlocks : public TUFPrintBlocks {
public:
    QSizeF BlockSize(const QString &name) override;
    void DrawBlock(const QString &name, QPainter &painter, const QRect &rect,
                   const std::function<QString(const QString &fieldName)> &textOf) override;

    // The system block of the name; none when missing or without catalogues.
    static TLinesItem *FindBlock(const QString &name);
    // The drawing module's default block; none without one.
    static TLinesItem *DefaultBlock();
};

// Installs the blocks for the underfloor calculation (once; they live as long as the program).
void InstallUFPrintBlocks();
