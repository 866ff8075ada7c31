#pragma once
// What the printout of the stand-alone construction calculation needs of the drawings: the blocks
// of the system blocks catalogue ("GP_RES_ROOM", "GP_RES", ...), their size and their drawing
// with the block's texts filled from the calculation's fields. The drawing layer installs it;
// without it every block counts as missing and the printout draws its rows as plain text.
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QRect;

class TUFPrintBlocks {
public:
    virtual ~TUFPrintBlocks();
    // The block's size (any unit, only the proportions count); empty for a missing block.
    virtual QSizeF BlockSize(const QString &name) = 0;
    // Draws the block fitted into the rectangle, a missing one as the drawings' default block;
    // TextOf answers the text of a field name (empty for an unknown name).
    virtual void DrawBlock(const QString &name, QPainter &painter, const QRect &rect,
                           const std::function<QString(const QString &fieldName)> &textOf) = 0;
};

// The installed blocks; none until the drawing layer installs them (not owned).
TUFPrintBlocks *&UFPrintBlocks();

// Installs blocks for its lifetime and puts the previous ones back on every exit.
class TUFPrintBlocksScope {
public:
    explicit TUFPrintBlocksScope(TUFPrintBlocks *blocks) : FSaved(UFPrintBlocks()) { UFPrintBlocks() = blocks; }
    ~TUFPrintBlocksScope() { UFPrintBlocks() = FSaved; }
    TUFPrintBlocksScope(const TUFPrintBlocksScope &) = delete;
    TUFPrintBlocksScope &operator=(const TUFPrintBlocksScope &) = delete;

private:
    TUFPrintBlocks *FSaved;
};
