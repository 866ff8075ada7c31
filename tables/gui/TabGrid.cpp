/*
 * Shows a table as a grid of text items, with the header lines as ordinary items in the top rows.
 * Rebuild fetches every line from the table, cuts it into cells at the separator and sizes the
 * columns to the widest text. The items are copies, so the grid shows later table changes only
 * after another Rebuild. Tool tips and F1 help are asked from the table at the time of use.
 */
#include "tables/gui/TabGrid.h"

#include "controls/gui/forms/ApplProgress.h"
#include "lib/messages/MessageBoxes.h"
#include "tables/TabData.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

TTabGrid::TTabGrid(QWidget *parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tool tip follows the cell under the mouse, so moves are needed without a pressed button
    // too.
    setMouseTracking(true);
    Rebuild();
}

TTabGrid::~TTabGrid()
{
    if (FTabData)
        FTabData->RemoveView(this);
    ApplPosLine().SetText(QString());
}

void TTabGrid::SetTabData(TCustomTabData *table)
{
    if (table == FTabData)
        return;
    // The old table drops the view before the new one takes it, so the grid is never registered
    // with both. Setting the same table again does not rebuild.
    if (FTabData)
        FTabData->RemoveView(this);
    FTabData = table;
    if (table)
        table->AddView(this);
    Rebuild();
}

void TTabGrid::SetViewTabData(TCustomTabData *table)
{
    if (table == FTabData)
        return;
    // Takes the table without AddView or RemoveView; registration is left to the caller.
    FTabData = table;
    Rebuild();
}

// Returns an empty text when the line has too few separators. With ";" as separator, column 1 of
// "A;%cB;C" is "B" and column 1 of "A;%%B" is "%B". Column 0 is cut without looking for a code.
QString TTabGrid::CellOfLine(const QString &line, qint32 col, QChar separator)
{
    qsizetype pos = 0;
    for (qint32 c = 0; c < col; ++c) {
        const qsizetype p = line.indexOf(separator, pos);
        if (p < 0)
            return {};
        pos = p + 1;
        // A code right after a skipped separator goes with it; "%%" leaves one "%".
        if (pos + 1 < line.size() && line[pos] == QLatin1Char('%'))
            pos += line[pos + 1] == QLatin1Char('%') ? 1 : 2;
    }
    const qsizetype end = line.indexOf(separator, pos);
    return line.mid(pos, end < 0 ? -1 : end - pos);
}

void TTabGrid::GetCellText(qint32 col, qint32 row, QString &text)
{
    text.clear();
    if (!FTabData)
        return;
    const qint32 headers = FTabData->GetHeaderCount();
    QString line;
    // Grid rows count the header lines first: with 2 headers, grid row 5 is table row 3.
    if (row < headers)
        FTabData->GetHeaderLine(row, line);
    else
        FTabData->GetRowText(row - headers, line);
    text = CellOfLine(line, col, FTabData->Separator);
}

void TTabGrid::Rebuild()
{
    const QFontMetrics metrics(font());
    const int rowHeight = int(std::nearbyint(1.3 * metrics.height()));
    verticalHeader()->setDefaultSectionSize(rowHeight);
    clear();
    if (!FTabData) {
        setRowCount(1);
        setColumnCount(1);
        setColumnWidth(0, metrics.horizontalAdvance(QLatin1Char('i')));
        setCurrentCell(0, 0);
        FFixedRows = 0;
        return;
    }
    const qint32 headers = FTabData->GetHeaderCount();
    const qint32 rows = FTabData->GetCount() + headers;
    QString line0;
    FTabData->GetHeaderLine(0, line0);
    // The first header line sets the number of columns: two separators make three. Cells beyond
    // that in longer rows are not shown.
    const qint32 cols = qint32(line0.count(FTabData->Separator)) + 1;
    setRowCount(rows);
    setColumnCount(cols);
    // With 2 headers and 5 rows in all, the first 2 are fixed and the current cell starts in row
    // 2. A table with header lines only gets no fixed rows.
    const int current = rows > headers ? headers : 0;
    FFixedRows = current;
    // Starting at the width of an "i" keeps a column of empty cells visible.
    std::vector<int> widths(size_t(cols), metrics.horizontalAdvance(QLatin1Char('i')));
    const QColor fixed = palette().color(QPalette::Button);
    for (qint32 r = 0; r < rows; ++r) {
        for (qint32 c = 0; c < cols; ++c) {
            QString text;
            GetCellText(c, r, text);
            widths[size_t(c)] = qMax(widths[size_t(c)], metrics.horizontalAdvance(text));
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            if (r < FFixedRows) {
                item->setBackground(fixed);
                // Enabled only, so header cells cannot be selected.
                item->setFlags(Qt::ItemIsEnabled);
            }
            setItem(r, c, item);
        }
    }
    for (qint32 c = 0; c < cols; ++c)
        setColumnWidth(c, widths[size_t(c)] + metrics.horizontalAdvance(QLatin1Char('W')));
    if (rows > 0)
        setCurrentCell(current, 0);
}

void TTabGrid::mouseMoveEvent(QMouseEvent *event)
{
    QTableWidget::mouseMoveEvent(event);
    if (!FTabData)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    QString hint;
    FTabData->GetCellHint(index.row(), index.column(), hint, toolTip());
    setToolTip(hint);
}

void TTabGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && FTabData) {
        // The table answers first; the hint is shown as help only if it leaves showDefault true.
        bool showDefault = true;
        FTabData->CellHelp(nullptr, currentRow(), showDefault, QString(), 0, FTabData->DataColumn(currentColumn()));
        if (showDefault) {
            QString hint;
            FTabData->GetCellHint(currentRow(), currentColumn(), hint, toolTip());
            if (!hint.trimmed().isEmpty()) {
                // Only the part after the first bar is shown: "Short|Long" gives "Long". A hint
                // without a bar is shown whole, and an empty one leaves the key to the base class.
                const qsizetype bar = hint.indexOf(QLatin1Char('|'));
                HelpBoxText(bar < 0 ? hint : hint.mid(bar + 1));
                event->accept();
                return;
            }
        }
    }
    QTableWidget::keyPressEvent(event);
}
