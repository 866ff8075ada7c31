/*
 * Builds fields on item records and connects tables to rows through callbacks. The field builders
 * create property fields on a record the caller supplies. Lookup and the read-only switch then
 * work on whole lists of such records, so a form spread over several records can be handled as
 * one. Table binding keeps no rows itself: each request from the table goes to the caller's
 * functions.
 */
#include "valves/modules/ItemRecordParts.h"

#include "lib/text/NumberedTexts.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

namespace {

// Optional only clears the required flag; otherwise the field keeps the setting
// NewPropertyPartField gave it.
template <class F>
F *ItemField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption, const char *property,
             bool optional)
{
    auto *field = NewPropertyPartField<F>(owner, record, name, caption, property);
    if (optional)
        field->SetRequired(false);
    return field;
}

} // namespace

void AddCatFlagFields(QObject *owner, TQXDBRecord *record, std::initializer_list<TCatFlagField> flags, bool optional)
{
    for (const auto &f : flags)
        ItemField<TPropertyBooleanField>(owner, record, f.Name,
                                         f.Text ? LoadNumberedText(f.Text) : QStringLiteral("Sichtbar"), f.Property,
                                         optional);
}

void AddCatItemTextFields(QObject *owner, TQXDBRecord *record, const char *prefix, bool optional)
{
    const auto text = [&](const char *suffix, const QString &caption, const char *property) {
        // Prefix "Set" with suffix "Symbol" names the field "SetSymbol". The joined name is a
        // temporary that lives only until this call returns.
        ItemField<TPropertyStringField>(owner, record, (QByteArray(prefix) + suffix).constData(), caption, property,
                                        optional);
    };
    text("Symbol", QStringLiteral("Symbol"), "DisplaySymbol");
    text("Producer", QStringLiteral("Hersteller"), "DisplayProducer");
    text("Description", QStringLiteral("Beschreibung"), "D_Description");
    text("PictureSymbol", QStringLiteral("Zeichnung"), "PictureSymbol");
}

TCustomQXField *FieldOfRecords(const QList<TQXDBRecord *> &records, const char *name)
{
    const QString key = QString::fromLatin1(name);
    // List order decides when several records have a field of this name. Entries must not be null.
    for (TQXDBRecord *record : records)
        if (TCustomQXField *field = record->FindFieldByName(key))
            return field;
    return nullptr;
}

void SetRecordsEditable(const QList<TQXDBRecord *> &records, bool editing, TQXDBRecord *shownOnly)
{
    const auto setReadOnly = [](TQXDBRecord *record, bool readOnly) {
        for (int i = 0; i < record->GetFieldCount(); ++i)
            if (TCustomQXField *field = record->GetField(i))
                field->SetReadOnly(readOnly);
    };
    for (TQXDBRecord *record : records)
        setReadOnly(record, !editing);
    // Runs last so that shownOnly stays read-only even if it is also in the list; it must not be
    // null.
    setReadOnly(shownOnly, true);
}

void BindTableRows(TDBTabData *table, std::function<bool()> editing, std::function<int()> count,
                   std::function<TStreamableObject *(int)> at, std::function<bool(int)> insert,
                   std::function<bool(int)> remove)
{
    table->OnGetCount = [count](QObject *, qint32 &rows) { rows = count(); };
    table->OnGetRecordLinkedObject = [at](QObject *, qint32 row, TStreamableObject *&object) { object = at(row); };
    // Editing is asked at every attempt, and when it answers false the insert function is not
    // called at all.
    table->OnInsRow = [editing, insert](QObject *, qint32 row, bool &isOk) { isOk = editing() && insert(row); };
    table->OnDelRow = [editing, remove](QObject *, qint32 row, bool &isOk) { isOk = editing() && remove(row); };
}
