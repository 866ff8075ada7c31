/*
 * Keeps the rows of a memory table and the selection of them that is visible. FRows holds the
 * stored rows, FView the indexes of those passing link and filter, and FCurrent is a position in
 * FView, not in FRows. Writing goes through FBuffer from Append or Edit over SetValue to Post. A
 * move of the current row ends in Scrolled, whose signal makes linked detail tables refresh and
 * scroll in turn. Code that changes or reorders FRows must clear FLinkIndexValid, since the link
 * index stores row positions.
 */
#include "results/ReportMemTable.h"

#include "lib/text/TextHelpers.h"

#include <algorithm>

TReportMemTable::TReportMemTable(const QString &name, QObject *owner) : QObject(owner) { setObjectName(name); }

// Ignored for a name already present in any case, and once rows exist, because their value lists
// were sized for the old columns.
void TReportMemTable::AddField(const QString &name, TMemFieldType type)
{
    if (!FRows.empty() || FieldIndex(name) >= 0)
        return;
    FFields.push_back({name, type});
}

int TReportMemTable::FieldIndex(const QString &name) const
{
    for (size_t i = 0; i < FFields.size(); ++i)
        if (SameTextIgnoringCase(FFields[i].Name, name))
            return int(i);
    return -1;
}

// Record ids and the id counter come along, so rows appended later stay unique. An unposted edit
// is dropped; this table's own filter and link remain and are applied by Refresh.
void TReportMemTable::CopyFrom(const TReportMemTable &source)
{
    FFields = source.FFields;
    FRows = source.FRows;
    FNextId = source.FNextId;
    FEditing = 0;
    FLinkIndexValid = false;
    Refresh();
}

// Brings a value to the column's type so that stored and searched values compare alike; null stays
// null. Unconvertible text becomes 0 in a number column. The column index must be valid, as it is
// not checked here.
QVariant TReportMemTable::Coerce(int column, const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (FFields[size_t(column)].Type) {
    case TMemFieldType::Int32: return QVariant(value.toInt());
    case TMemFieldType::Real: return QVariant(value.toDouble());
    case TMemFieldType::Boolean: return QVariant(value.toBool());
    case TMemFieldType::Picture:
        // A picture comes as an image or as the bytes of a picture file (PNG, BMP, JPEG).
        if (value.typeId() == QMetaType::QByteArray) {
            const QImage image = QImage::fromData(value.toByteArray());
            return image.isNull() ? QVariant() : QVariant(image);
        }
        return value.canConvert<QImage>() ? QVariant(value.value<QImage>()) : QVariant();
    default: return QVariant(value.toString());
    }
}

void TReportMemTable::Append()
{
    // The buffer gets one empty slot per column here, so the columns must be complete before
    // Append. Starting again discards unposted values.
    FBuffer = TRow{0, std::vector<QVariant>(FFields.size())};
    FEditing = 1;
}

void TReportMemTable::Edit()
{
    if (FCurrent < 0)
        return;
    // A copy is edited, so Cancel leaves the row intact. Post writes to the row that is current
    // then, so the position must not move in between.
    FBuffer = FRows[size_t(FView[size_t(FCurrent)])];
    FEditing = 2;
}

void TReportMemTable::SetValue(const QString &field, const QVariant &value)
{
    const int column = FieldIndex(field);
    if (FEditing == 0 || column < 0)
        return;
    FBuffer.Values[size_t(column)] = Coerce(column, value);
}

void TReportMemTable::Post()
{
    if (FEditing == 1) {
        FBuffer.Id = FNextId++;
        FRows.push_back(std::move(FBuffer));
        FLinkIndexValid = false;
        // Editing ends before the filter and scroll handlers run, so a handler finds no edit in
        // progress.
        FEditing = 0;
        const int stored = int(FRows.size()) - 1;
        // A row that fails link or filter is stored all the same, but the current row stays and
        // nothing scrolls.
        if (Passes(stored)) {
            FView.push_back(stored);
            FCurrent = int(FView.size()) - 1;
            FEof = false;
            Scrolled();
        }
    } else if (FEditing == 2) {
        // The view is not rebuilt and no scroll is signalled; link and filter judge the changed
        // row at the next rebuild.
        FRows[size_t(FView[size_t(FCurrent)])] = std::move(FBuffer);
        FEditing = 0;
        FLinkIndexValid = false;
    }
}

void TReportMemTable::Cancel() { FEditing = 0; }

// The id counter runs on, so ids of removed rows are not given out again.
void TReportMemTable::EmptyTable()
{
    FRows.clear();
    FEditing = 0;
    FLinkIndexValid = false;
    Refresh();
}

void TReportMemTable::SetRecNo(int row)
{
    if (FView.empty()) {
        FCurrent = -1;
        FEof = true;
    } else {
        // Out-of-range positions are clamped: row 9 of 3 goes to 2. Handlers run even if the
        // position stays the same.
        FCurrent = std::clamp(row, 0, int(FView.size()) - 1);
        FEof = false;
    }
    Scrolled();
}

// At the last row only the end flag is set and the row stays current. With 3 rows the third Next
// after First raises Eof, so a loop testing Eof before each step sees every row once.
void TReportMemTable::Next()
{
    if (FCurrent + 1 >= int(FView.size())) {
        FEof = true;
        return;
    }
    ++FCurrent;
    Scrolled();
}

qint32 TReportMemTable::RecId() const { return FCurrent < 0 ? 0 : FRows[size_t(FView[size_t(FCurrent)])].Id; }

QVariant TReportMemTable::Value(const QString &field) const
{
    const int column = FieldIndex(field);
    if (column < 0)
        return {};
    // While a filter is being asked, Value reads the row under test instead of the current one;
    // that is how a filter sees its row.
    if (FTesting >= 0)
        return FRows[size_t(FTesting)].Values[size_t(column)];
    if (FCurrent < 0)
        return {};
    return FRows[size_t(FView[size_t(FCurrent)])].Values[size_t(column)];
}

QVariant TReportMemTable::ValueAt(int row, int column) const
{
    if (row < 0 || row >= int(FView.size()) || column < 0 || column >= int(FFields.size()))
        return {};
    return FRows[size_t(FView[size_t(row)])].Values[size_t(column)];
}

namespace {
// Null equals only null. If either side is text, both are compared as text, with regard to case;
// values without an order between them, such as NaN, count as different.
bool SameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}
} // namespace

bool TReportMemTable::Locate(const QString &fields, const QVariantList &values)
{
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        return false;
    std::vector<int> columns;
    for (const QString &name : names) {
        columns.push_back(FieldIndex(name.trimmed()));
        if (columns.back() < 0)
            return false;
    }
    for (int row = 0; row < int(FView.size()); ++row) {
        bool all = true;
        // The sought value is converted to the column's type first, so "5" finds 5 in an integer
        // column.
        for (size_t i = 0; i < columns.size() && all; ++i)
            all = SameValue(ValueAt(row, columns[i]), Coerce(columns[i], values[qsizetype(i)]));
        if (all) {
            SetRecNo(row);
            return true;
        }
    }
    return false;
}

void TReportMemTable::SortBy(const QString &field, bool descending)
{
    const int column = FieldIndex(field);
    if (column < 0)
        return;
    // Sorting moves the stored rows, which makes positions useless; the record id finds the
    // current row again.
    const qint32 current = RecId();
    std::stable_sort(FRows.begin(), FRows.end(), [&](const TRow &a, const TRow &b) {
        const QVariant &x = a.Values[size_t(column)];
        const QVariant &y = b.Values[size_t(column)];
        // Nulls come first ascending and last descending. Two nulls answer false both ways, as a
        // strict ordering requires.
        if (x.isNull() || y.isNull())
            return descending ? y.isNull() && !x.isNull() : x.isNull() && !y.isNull();
        int order;
        if (x.typeId() == QMetaType::QString)
            order = QString::localeAwareCompare(x.toString(), y.toString());
        else {
            const QPartialOrdering o = QVariant::compare(x, y);
            order = o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
        }
        return descending ? order > 0 : order < 0;
    });
    FLinkIndexValid = false;
    // Refresh would jump to the first row, so only the view is rebuilt and the position is
    // restored by hand.
    RebuildView();
    FCurrent = FView.empty() ? -1 : 0;
    for (int row = 0; row < int(FView.size()); ++row)
        if (FRows[size_t(FView[size_t(row)])].Id == current)
            FCurrent = row;
    FEof = FView.empty();
    Scrolled();
}

void TReportMemTable::SetFilter(TFilterEvent filter)
{
    // A filter that is switched off changes no visible row, so the rebuild waits for SetFiltered.
    FFilter = std::move(filter);
    if (FFiltered)
        Refresh();
}

void TReportMemTable::SetFiltered(bool on)
{
    FFiltered = on;
    Refresh();
}

void TReportMemTable::SetMasterLink(TReportMemTable *master, const QString &masterFields, const QString &detailFields)
{
    // A master that follows this table (directly or through others) would scroll in a circle.
    for (TReportMemTable *m = master; m; m = m->FMaster)
        if (m == this)
            master = nullptr;
    // Without this the former master would go on refreshing this table.
    if (FMasterConnection)
        disconnect(FMasterConnection);
    FMaster = master;
    FMasterFields = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    FDetailFields = detailFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    FLinkIndexValid = false;
    if (master)
        FMasterConnection = connect(master, &TReportMemTable::CurrentRowChanged, this, [this] { MasterScrolled(); });
    Refresh();
}

// Tests the link before the filter, so a filter is asked only about rows matching the master. A
// master without a current row lets nothing pass.
bool TReportMemTable::Passes(int stored)
{
    if (FMaster && !FMasterFields.isEmpty()) {
        if (FMaster->RecNo() < 0)
            return false;
        const qsizetype n = std::min(FMasterFields.size(), FDetailFields.size());
        for (qsizetype i = 0; i < n; ++i) {
            const int column = FieldIndex(FDetailFields[i].trimmed());
            if (column < 0 || !SameValue(FRows[size_t(stored)].Values[size_t(column)],
                                         Coerce(column, FMaster->Value(FMasterFields[i].trimmed()))))
                return false;
        }
    }
    if (FFiltered && FFilter) {
        FTesting = stored;
        const bool pass = FFilter(*this);
        // Must be reset, or Value would keep answering from the tested row.
        FTesting = -1;
        return pass;
    }
    return true;
}

// The separator after each part keeps "1", "23" apart from "12", "3".
QString TReportMemTable::LinkKey(int stored) const
{
    QString key;
    for (const QString &name : FDetailFields) {
        const int column = FieldIndex(name.trimmed());
        key += (column < 0 ? QString() : FRows[size_t(stored)].Values[size_t(column)].toString()) + QChar(0x1F);
    }
    return key;
}

// Must produce the same form as LinkKey, hence the conversion to the detail column's type: a
// master text "05" becomes "5" for an integer column.
QString TReportMemTable::MasterKey() const
{
    QString key;
    for (qsizetype i = 0; i < FDetailFields.size(); ++i) {
        const int column = FieldIndex(FDetailFields[i].trimmed());
        const QVariant value = i < FMasterFields.size() ? FMaster->Value(FMasterFields[i].trimmed()) : QVariant();
        key += (column < 0 ? QString() : Coerce(column, value).toString()) + QChar(0x1F);
    }
    return key;
}

void TReportMemTable::Refresh()
{
    RebuildView();
    SetRecNo(0);
}

// Leaves FCurrent alone, so callers have to set it afterwards.
void TReportMemTable::RebuildView()
{
    FView.clear();
    if (FMaster && !FMasterFields.isEmpty()) {
        // A detail follows every scroll of its master: its rows come from an index by link key.
        if (!FLinkIndexValid) {
            FLinkIndex.clear();
            // The index covers all stored rows regardless of the filter, so a master's move or a
            // new filter can reuse it.
            for (int i = 0; i < int(FRows.size()); ++i)
                FLinkIndex[LinkKey(i)].push_back(i);
            FLinkIndexValid = true;
        }
        if (FMaster->RecNo() >= 0) {
            const auto it = FLinkIndex.constFind(MasterKey());
            if (it != FLinkIndex.constEnd())
                for (int i : *it)
                    if (Passes(i))
                        FView.push_back(i);
        }
    } else {
        for (int i = 0; i < int(FRows.size()); ++i)
            if (Passes(i))
                FView.push_back(i);
    }
}

void TReportMemTable::MasterScrolled() { Refresh(); }

void TReportMemTable::Scrolled()
{
    // The signal comes first so that, within one thread, detail tables already show their new rows
    // when AfterScroll runs.
    emit CurrentRowChanged();
    if (FDisabled == 0 && AfterScroll)
        AfterScroll(*this);
}

// Calls nest: only the last matching one lifts the block, and scrolls missed meanwhile are not
// raised later.
void TReportMemTable::EnableControls()
{
    if (FDisabled > 0)
        --FDisabled;
}
