#pragma once
// The memory tables the printouts fill and the report templates read by data-set name: typed
// columns, rows with a record id, append and post, sorting, locating, a filter call-back, a
// master link (the detail shows only the rows whose link columns equal the master's current row)
// and a current row with an after-scroll event.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

enum class TMemFieldType { Int32, Real, Text, Memo, Boolean, Picture };

struct TMemField {
    QString Name;
    TMemFieldType Type = TMemFieldType::Text;
};

class TReportMemTable : public QObject {
    Q_OBJECT
public:
    using TFilterEvent = std::function<bool(const TReportMemTable &table)>;
    using TScrollEvent = std::function<void(TReportMemTable &table)>;

    explicit TReportMemTable(const QString &name = {}, QObject *owner = nullptr);

    // ---- structure (only while empty)
    void AddField(const QString &name, TMemFieldType type);
    const std::vector<TMemField> &Fields() const { return FFields; }
    // -1 when absent; without regard to case.
    int FieldIndex(const QString &name) const;
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }
    // Copies the columns and every stored row (no filter, no link) of Source.
    void CopyFrom(const TReportMemTable &source);

    // ---- writing: Append starts a row, SetValue fills it, Post stores it (and makes it current)
    void Append();
    // Edits the current row; Post stores the change.
    void Edit();
    void SetValue(const QString &field, const QVariant &value);
    void Post();
    void Cancel();
    // Empties the rows (the columns stay).
    void EmptyTable();

    // ---- the visible rows (after filter and master link) and the current one
    int RecordCount() const { return int(FView.size()); }
    // 0-based position in the visible rows, -1 when there are none.
    int RecNo() const { return FCurrent; }
    void SetRecNo(int row);
    void First() { SetRecNo(0); }
    void Last() { SetRecNo(RecordCount() - 1); }
    void Next();
    bool Eof() const { return FEof; }
    // The record id of the current row (unique, given on append), 0 when none.
    qint32 RecId() const;
    QVariant Value(const QString &field) const;
    QVariant ValueAt(int row, int column) const;
    // Goes to the first visible row whose columns (";"-separated) equal Values; false when none.
    bool Locate(const QString &fields, const QVariantList &values);
    // Stored order by one column (stable); the current row is kept.
    void SortBy(const QString &field, bool descending = false);

    void SetFilter(TFilterEvent filter);
    void SetFiltered(bool on);
    // Shows only the rows whose DetailFields equal the MasterFields of Master's current row;
    // follows the master's scrolling. A null master removes the link; so does a master that
    // follows this table itself.
    void SetMasterLink(TReportMemTable *master, const QString &masterFields, const QString &detailFields);
    TReportMemTable *Master() const { return FMaster; }
    QString MasterFields() const { return FMasterFields.join(QLatin1Char(';')); }
    QString DetailFields() const { return FDetailFields.join(QLatin1Char(';')); }
    // Builds the visible rows again and goes to the first.
    void Refresh();

    // Bound controls: scrolling while disabled raises no after-scroll event.
    void DisableControls() { ++FDisabled; }
    void EnableControls();
    bool ControlsDisabled() const { return FDisabled > 0; }

    TScrollEvent AfterScroll;

signals:
    // After every move of the current row, also while controls are disabled (detail tables follow it).
    void CurrentRowChanged();

private:
    struct TRow {
        qint32 Id = 0;
        std::vector<QVariant> Values;
    };
    bool Passes(int stored);
    void Scrolled();
    void MasterScrolled();
    QVariant Coerce(int column, const QVariant &value) const;
    void RebuildView();
    QString LinkKey(int stored) const;
    QString MasterKey() const;

    QHash<QString, std::vector<int>> FLinkIndex; // detail rows by link key
    bool FLinkIndexValid = false;

    std::vector<TMemField> FFields;
    std::vector<TRow> FRows;
    std::vector<int> FView;
    TRow FBuffer;
    int FEditing = 0; // 0 none, 1 append, 2 edit
    int FCurrent = -1;
    bool FEof = true;
    qint32 FNextId = 1;
    TFilterEvent FFilter;
    bool FFiltered = false;
    QPointer<TReportMemTable> FMaster;
    QStringList FMasterFields, FDetailFields;
    QMetaObject::Connection FMasterConnection;
    int FDisabled = 0;
    int FTesting = -1; // stored row a filter is asked about
};
