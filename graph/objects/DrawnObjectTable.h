#pragma once
// The table of drawing objects that is open (the object tables of the drawing module, the item
// tables of the project modules); the window half installs it. Rows are looked up per object. A
// drawing object records the former text of its cell through it; the drawing's undo step of a cell
// writes it back.
#include <QString>

class TGraphObject;

class TDrawnObjectTable {
public:
    virtual ~TDrawnObjectTable();
    // The row that lists the object, -1 when it is not listed.
    virtual qint32 RowOf(const TGraphObject *object) const = 0;
    virtual qint32 CurrentColumn() const = 0;
    // The cell's text; while a change of the cell is being reported, the text it had before.
    virtual QString CellText(qint32 row, qint32 col) const = 0;
    // Writes the text into the cell, moves the editor there and repaints.
    virtual void WriteCell(qint32 row, qint32 col, const QString &text) = 0;
    // Change notifications are held back while suspended.
    virtual void SuspendNotifications(bool suspend) {}
};

// The open table; none while no table is open.
TDrawnObjectTable *&OpenDrawnObjectTable();
