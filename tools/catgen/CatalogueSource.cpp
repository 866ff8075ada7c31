/*
 * Turns a tab-separated text table into named columns and rows, and copies a row into the
 * published properties of an item. FromFile decodes the file and passes the text to FromText,
 * which takes the columns from the header and then collects the rows; the accessors and Apply read
 * what it stored. The rest relies on one rule kept while parsing: a stored row has exactly as many
 * cells as there are columns, so one index fits both lists. Bad input raises ECatalogueSource.
 */
#include "CatalogueSource.h"

#include "lib/items/LinesItem.h"

#include <QFile>
#include <QMetaProperty>
#include <QRegularExpression>

namespace {

// "LamSW [W/(m·K)]" -> "LamSW".
QString ColumnName(const QString &header)
{
    const qint32 bracket = header.indexOf(QLatin1Char('['));
    return (bracket < 0 ? header : header.left(bracket)).trimmed();
}

} // namespace

TCatalogueSource TCatalogueSource::FromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ECatalogueSource(QStringLiteral("%1: cannot be read").arg(fileName));
    return FromText(QString::fromUtf8(file.readAll()), fileName);
}

TCatalogueSource TCatalogueSource::FromText(const QString &text, const QString &name)
{
    TCatalogueSource source;
    source.FName = name;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool header = false;
    for (qint32 i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A line of nothing but tabs or spaces counts as blank. "#" marks a comment only as the
        // very first character, so an indented one is read as data.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The line is split untrimmed, so trailing tabs still yield empty cells that count towards
        // the row's length.
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (!header) {
            header = true;
            for (const QString &cell : cells) {
                const QString column = ColumnName(cell);
                if (column.isEmpty() || source.FColumns.contains(column))
                    throw ECatalogueSource(
                        QStringLiteral("%1:%2: empty or repeated column \"%3\"").arg(name).arg(i + 1).arg(column));
                source.FColumns << column;
            }
            continue;
        }
        if (cells.size() != source.FColumns.size())
            throw ECatalogueSource(QStringLiteral("%1:%2: %3 cells, the header names %4")
                                       .arg(name)
                                       .arg(i + 1)
                                       .arg(cells.size())
                                       .arg(source.FColumns.size()));
        TRow row;
        // Counted from 1 over the whole text, skipped lines included, so messages match what an
        // editor shows.
        row.Line = i + 1;
        for (const QString &cell : cells)
            row.Cells << cell.trimmed();
        source.FRows.push_back(std::move(row));
    }
    if (!header)
        throw ECatalogueSource(QStringLiteral("%1: no header line").arg(name));
    return source;
}

QString TCatalogueSource::Where(qint32 row) const { return QStringLiteral("%1:%2").arg(FName).arg(LineOf(row)); }

QString TCatalogueSource::Cell(qint32 row, const QString &column) const
{
    const qint32 index = FColumns.indexOf(column);
    if (index < 0)
        throw ECatalogueSource(QStringLiteral("%1: no column \"%2\"").arg(FName, column));
    // The row index is not checked here: callers must keep it from 0 to RowCount() - 1.
    return FRows[size_t(row)].Cells[index];
}

double TCatalogueSource::Real(qint32 row, const QString &column) const
{
    bool ok = false;
    // An empty cell is no number either and raises; Apply, in contrast, skips empty cells.
    const double value = Cell(row, column).toDouble(&ok);
    if (!ok)
        throw ECatalogueSource(QStringLiteral("%1: \"%2\" is no number").arg(Where(row), column));
    return value;
}

qint32 TCatalogueSource::Integer(qint32 row, const QString &column) const
{
    bool ok = false;
    const qint32 value = Cell(row, column).toInt(&ok);
    if (!ok)
        throw ECatalogueSource(QStringLiteral("%1: \"%2\" is no whole number").arg(Where(row), column));
    return value;
}

// Works through the columns from left to right and writes as it goes, so when a cell raises, the
// columns before it are already in the item.
void TCatalogueSource::Apply(qint32 row, TLinesItem &item, const QStringList &skip) const
{
    for (qint32 c = 0; c < FColumns.size(); ++c) {
        const QString &column = FColumns[c];
        const QString &text = FRows[size_t(row)].Cells[c];
        if (skip.contains(column) || text.isEmpty())
            continue;
        const QMetaProperty property = item.PublishedProperty(column);
        if (!property.isValid() || !property.isWritable())
            throw ECatalogueSource(QStringLiteral("%1: the item has no property \"%2\"").arg(Where(row), column));
        QVariant value;
        bool ok = true;
        switch (property.metaType().id()) {
        case QMetaType::QString:
            value = text;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            value = text.toDouble(&ok);
            break;
        case QMetaType::Bool:
            // Only "0" and "1" are accepted; words such as "true" raise.
            ok = text == QLatin1String("0") || text == QLatin1String("1");
            value = text == QLatin1String("1");
            break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::LongLong:
            value = text.toLongLong(&ok);
            break;
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULongLong:
            value = text.toULongLong(&ok);
            break;
        default:
            throw ECatalogueSource(
                QStringLiteral("%1: \"%2\" has a type the sources do not fill").arg(Where(row), column));
        }
        // The text was parsed into the widest type of its family; this brings it to the property's
        // exact type, for example double to float, before it is written.
        if (ok) {
            ok = value.convert(property.metaType());
        }
        if (!ok || !item.WritePublished(column, value))
            throw ECatalogueSource(QStringLiteral("%1: \"%2\" cannot take \"%3\"").arg(Where(row), column, text));
    }
}
