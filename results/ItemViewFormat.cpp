/*
 * Keeps the section switches of a printout in a memory table bound by the caller, and carries them
 * through clearing, copying and a stream. The overrides run the base class first; those that walk
 * rows do so under TKeepPosition, so that the current row and the bound controls are not
 * disturbed. The table is held by a QPointer, so a destroyed table reads as none: Store then
 * writes a count of zero, while Load still consumes the stored rows.
 */
#include "results/ItemViewFormat.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "results/ReportMemTable.h"

ZRG_STREAM_CLASS(TItemViewFormat, TCustomItemViewFormat, 160)

namespace {
// Keeps the table's current row and holds its bound controls while the rows are walked.
class TKeepPosition {
public:
    explicit TKeepPosition(TReportMemTable &table) : FTable(table), FRow(table.RecNo()) { table.DisableControls(); }
    ~TKeepPosition()
    {
        // The row is put back before the controls are released, so that they come alive on the old
        // row and not where the walk ended.
        FTable.SetRecNo(FRow);
        FTable.EnableControls();
    }

private:
    TReportMemTable &FTable;
    int FRow;
};
} // namespace

void AddOptionTreeFields(TReportMemTable &table)
{
    using F = TMemFieldType;
    const std::pair<const char *, F> fields[] = {{"ID", F::Int32},    {"ID_PARENT", F::Int32}, {"NAME", F::Text},
                                                 {"VALUE", F::Boolean}, {"PARAM_ID", F::Int32}, {"FIND_TEXT", F::Text}};
    for (const auto &[name, type] : fields)
        table.AddField(QString::fromLatin1(name), type);
}

void TItemViewFormat::BindParamsTable(TReportMemTable *table)
{
    // A null table gets the same message; in both cases an earlier binding stays as it was.
    if (!table || !table->HasField(QStringLiteral("VALUE"))) {
        InfoBoxText(QStringLiteral("Nieprawidłowa struktura tabeli parametrów - nie znaleziono pola VALUE"));
        return;
    }
    FParamsTable = table;
}

void TItemViewFormat::Clear()
{
    TCustomItemViewFormat::Clear();
    TReportMemTable *table = FParamsTable.data();
    if (!table)
        return;
    TKeepPosition keep(*table);
    for (table->First(); !table->Eof(); table->Next()) {
        table->Edit();
        table->SetValue(QStringLiteral("VALUE"), true);
        table->Post();
    }
}

void TItemViewFormat::Store(TObjectStream &stream)
{
    TCustomItemViewFormat::Store(stream);
    TReportMemTable *table = FParamsTable.data();
    if (!table) {
        stream.WriteInteger(0);
        return;
    }
    TKeepPosition keep(*table);
    stream.WriteInteger(table->RecordCount());
    for (table->First(); !table->Eof(); table->Next()) {
        stream.WriteInteger(table->Value(QStringLiteral("ID")).toInt());
        stream.WriteBoolean(table->Value(QStringLiteral("VALUE")).toBool());
    }
}

void TItemViewFormat::Load(TObjectStream &stream)
{
    TCustomItemViewFormat::Load(stream);
    const qint32 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // A stored row takes 5 bytes, 4 for the ID and 1 for VALUE, so 12 bytes left allow at most 2
    // rows. A negative byte count skips this upper limit.
    if (count < 0 || (left >= 0 && count > left / 5))
        throw EObjectStream(QStringLiteral("Invalid row count %1.").arg(count));
    TReportMemTable *table = FParamsTable.data();
    // Without a table the rows are still read and dropped, so that the stream stands behind them
    // for whatever is read next.
    std::unique_ptr<TKeepPosition> keep(table ? new TKeepPosition(*table) : nullptr);
    for (qint32 i = 0; i < count; ++i) {
        const qint32 id = stream.ReadInteger();
        const bool value = stream.ReadBoolean();
        if (table && table->Locate(QStringLiteral("ID"), {id})) {
            table->Edit();
            table->SetValue(QStringLiteral("VALUE"), value);
            table->Post();
        }
    }
}

void TItemViewFormat::CopyFieldsTo(TStreamableObject &target)
{
    TCustomItemViewFormat::CopyFieldsTo(target);
    auto *format = dynamic_cast<TItemViewFormat *>(&target);
    // Two formats bound to the same table have nothing to copy.
    if (format && format->FParamsTable && FParamsTable && format->FParamsTable != FParamsTable)
        format->FParamsTable->CopyFrom(*FParamsTable);
}
