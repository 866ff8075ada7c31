#pragma once
// One readable catalogue source: a UTF-8 table separated by tabs. Lines starting with "#" are
// comments (the first ones cite where the figures come from); the first other line names the
// columns, each a published property of the item it fills, optionally followed by its unit in
// brackets ("LamSW [W/(m·K)]"); every further non-empty line is one row. Numbers use a decimal point.
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

class TLinesItem;

// A source that cannot be read or applied: the file, the line and what is wrong.
class ECatalogueSource : public std::runtime_error {
public:
    explicit ECatalogueSource(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
};

class TCatalogueSource {
public:
    // Reads the file; raises ECatalogueSource for a missing file, a missing header, a duplicate
    // column or a row with more or fewer cells than the header.
    static TCatalogueSource FromFile(const QString &fileName);
    static TCatalogueSource FromText(const QString &text, const QString &name);

    const QString &Name() const { return FName; }
    const QStringList &Columns() const { return FColumns; }
    qint32 RowCount() const { return qint32(FRows.size()); }
    // The cell of a row by column name; raises ECatalogueSource when there is no such column.
    QString Cell(qint32 row, const QString &column) const;
    bool HasColumn(const QString &column) const { return FColumns.contains(column); }
    // The source line of a row (for messages).
    qint32 LineOf(qint32 row) const { return FRows[size_t(row)].Line; }

    // Writes every cell of the row into the item's published property of the column's name,
    // converted to the property's type; columns listed in skip are left out and empty cells leave
    // the property as it is. Raises ECatalogueSource for an unknown property, a cell that is not a
    // number of the property's type or a value the setter refuses.
    void Apply(qint32 row, TLinesItem &item, const QStringList &skip = {}) const;

    // A cell as a number; raises ECatalogueSource when it is none.
    double Real(qint32 row, const QString &column) const;
    qint32 Integer(qint32 row, const QString &column) const;

private:
    struct TRow {
        qint32 Line = 0;
        QStringList Cells;
    };
    QString Where(qint32 row) const;
    QString FName;
    QStringList FColumns;
    std::vector<TRow> FRows;
};
