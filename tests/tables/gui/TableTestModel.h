/*
 * Serves a table from a plain list of strings through handlers that the model's constructor
 * installs. The handlers read the list at every call, so a test may change the rows directly, and
 * inserted rows, deleted rows and accepted cell edits are written back to it. They hold a pointer
 * to the model, which therefore has to stay at its address while the table is in use.
 */
#pragma once
// A table model over a list of row texts, shared by the window tests: rows "Nr¦Name¦Wert", new
// rows accepted unless switched off, every cell check recorded.
#include "tables/TabData.h"

#include <QStringList>

inline const QString S = QString(QChar(0x00A6));
inline QString Line(std::initializer_list<const char *> cells)
{
    QStringList list;
    for (const char *c : cells)
        list << QString::fromUtf8(c);
    return list.join(S);
}

// A table of rows "Nr¦Name¦Wert" kept in a list; new rows are accepted unless switched off.
struct TableModel {
    TableModel()
    {
        table.SetHeaderLines({Line({"Nr  ", "Name      ", "%%Wert  "}), Line({"    ", "          ", "  [W]  "})});
        table.OnGetCount = [this](QObject *, qint32 &count) { count = qint32(rows.size()); };
        // A row outside the list leaves the caller's text unchanged.
        table.OnGetLine = [this](QObject *, qint32 row, QString &line) {
            if (row >= 0 && row < rows.size())
                line = maskRows ? table.ApplyColMask(rows[row]) : rows[row];
        };
        table.OnGetCellEditText = [this](QObject *, qint32 row, qint32 col, QString &text) {
            if (row >= 0 && row < rows.size())
                text = rows[row].split(S).value(col);
        };
        table.OnInsRow = [this](QObject *, qint32 row, bool &ok) {
            ok = acceptRows;
            // The index is capped at the list size, since QList cannot insert past its end: row 10
            // of a three-row list is appended as row 3.
            if (ok)
                rows.insert(qMin<qsizetype>(row, rows.size()), Line({"    ", "          ", "       "}));
        };
        table.OnDelRow = [this](QObject *, qint32 row, bool &ok) {
            ok = row >= 0 && row < rows.size();
            if (ok)
                rows.removeAt(row);
        };
        table.OnCheckCell = [this](QObject *, qint32 row, qint32 col, const QString &up, const QString &cell, bool &ok) {
            // Recorded before the verdict, so refused entries appear in the list too.
            checks << QStringList{QString::number(row), QString::number(col), up, cell};
            ok = !cell.contains(QStringLiteral("bad"));
            if (!ok)
                return;
            QStringList cells = rows[row].split(S);
            if (col >= cells.size())
                return;
            QString text = cell;
            const QString old = cells[col];
            // A cell that starts with % and another character keeps those two when it is edited:
            // "%xOld" changed to "New" becomes "%xNew". A leading "%%" does not count as such a
            // prefix and is replaced with the rest.
            const bool coded = old.startsWith(QLatin1Char('%')) && old.size() > 1 && old[1] != QLatin1Char('%');
            cells[col] = (coded ? old.left(2) : QString()) + text;
            rows[row] = cells.join(S);
        };
    }
    TTabData table;
    QStringList rows;
    QList<QStringList> checks;
    bool acceptRows = true;
    bool maskRows = false;
};

