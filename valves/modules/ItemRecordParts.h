#pragma once
// What the valve and the fitting catalogue's item records build alike: the catalogue flags and
// the texts of a catalogue item, tables over a list of the current item, the field of a name
// among several records and the read-only switch of their fields.
#include <QList>
#include <QtGlobal>

#include <functional>
#include <initializer_list>

class QObject;
class TCustomQXField;
class TDBTabData;
class TQXDBRecord;
class TStreamableObject;

// A catalogue flag field: its caption the numbered text, "Sichtbar" for 0.
struct TCatFlagField {
    const char *Name;
    qint64 Text;
    const char *Property;
};
// Boolean fields over the item's published flags. Optional fields take no value to be complete.
void AddCatFlagFields(QObject *owner, TQXDBRecord *record, std::initializer_list<TCatFlagField> flags, bool optional);
// Prefix + Symbol, Producer, Description and PictureSymbol of the item (its display symbol and
// producer), as a series member or a set shows them.
void AddCatItemTextFields(QObject *owner, TQXDBRecord *record, const char *prefix, bool optional);

// The first field of the name among the records; none when none has it.
TCustomQXField *FieldOfRecords(const QList<TQXDBRecord *> &records, const char *name);
// Every field of the records read-only unless editing; those of ShownOnly always.
void SetRecordsEditable(const QList<TQXDBRecord *> &records, bool editing, TQXDBRecord *shownOnly);

// A table's rows: Count and At of the rows, Insert and Delete at a row (false when not done),
// inserts and deletes only while Editing answers true.
void BindTableRows(TDBTabData *table, std::function<bool()> editing, std::function<int()> count,
                   std::function<TStreamableObject *(int)> at, std::function<bool(int)> insert,
                   std::function<bool(int)> remove);

// A table over the list Current answers (no rows without one): Count(list) and At(list, row)
// give the rows; Insert(list, row) adds a new entry; Delete(list, row) takes a row within the
// list away.
template <class Current, class Count, class At, class Insert, class Delete>
void BindListTable(TDBTabData *table, std::function<bool()> editing, Current current, Count count, At at, Insert insert,
                   Delete remove)
{
    BindTableRows(
        table, std::move(editing),
        [current, count] {
            auto *list = current();
            return list ? int(count(*list)) : 0;
        },
        [current, at](int row) -> TStreamableObject * {
            auto *list = current();
            return list ? at(*list, row) : nullptr;
        },
        [current, insert](int row) {
            auto *list = current();
            if (!list)
                return false;
            insert(*list, row);
            return true;
        },
        [current, count, remove](int row) {
            auto *list = current();
            if (!list || row < 0 || row >= int(count(*list)))
                return false;
            remove(*list, row);
            return true;
        });
}
