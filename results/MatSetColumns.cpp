/*
 * Turns each column description into one field per place it asks for, bound to a property by name
 * and attached to the record of that place. AddMatColumns walks the list in order, and
 * NewColumnField lets the column's kind decide the field class, the width and how a number becomes
 * text. The display handlers run later, when a cell is shown, so they keep what they need from the
 * build step. The set's records and catalogue pointer are read during the call and must be
 * assigned before it.
 */
#include "results/MatSetColumns.h"

#include "lib/numbers/UndefinedValues.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "results/MatCat.h"
#include "results/ResMatSet.h"
#include "tables/DBTabData.h"

namespace {
TCustomQXField *NewColumnField(TDM_CustomResMatSet &set, const TMatColumn &column, const char *prefix,
                               TQXDBRecord *record)
{
    // The property is found by its name as text, so the compiler does not notice a misspelt or
    // renamed one.
    const QString property = QString::fromLatin1(column.Property);
    TCustomQXField *field = nullptr;
    // A new kind needs a case in both switches: without one here, field stays null and the shared
    // calls below dereference it.
    switch (column.Kind) {
    case TMatColumnKind::Real: {
        auto *real = new TPropertyFloatField(&set);
        real->SetValuePropertyName(property);
        real->SetDisplayScale(column.Scale);
        real->SetReadOnly(true);
        field = real;
        break;
    }
    case TMatColumnKind::Integer: {
        auto *integer = new TPropertyIntegerField(&set);
        integer->SetValuePropertyName(property);
        integer->SetReadOnly(true);
        field = integer;
        break;
    }
    case TMatColumnKind::Typ: {
        auto *typ = new TPropertyIntegerField(&set);
        typ->SetValuePropertyName(property);
        typ->SetReadOnly(true);
        // The handler keeps this pointer, so the catalogue must outlive the field, and assigning
        // another to the set later has no effect here.
        TMatCat *cat = set.Cat_Mat;
        typ->OnGetText = [cat](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
            useDefaultProc = false;
            const qint32 value = sender->GetAsInteger();
            text = IsUndefinedInt(value) ? QString() : cat->GetTypCaption(value);
        };
        field = typ;
        break;
    }
    case TMatColumnKind::Caption: {
        auto *value = new TPropertyIntegerField(&set);
        value->SetValuePropertyName(property);
        value->SetReadOnly(true);
        // Copied out because the handler outlives the call, while the column belongs to the
        // caller's temporary list.
        TCustomLookUp *(*lookUp)() = column.LookUp;
        value->OnGetText = [lookUp](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
            useDefaultProc = false;
            TCustomLookUp *source = lookUp ? lookUp() : nullptr;
            text = source ? TCustomLookUp::LookUpCaptionOfId(sender->GetAsInteger(), source) : QString();
        };
        field = value;
        break;
    }
    case TMatColumnKind::Text: {
        auto *text = new TPropertyStringField(&set);
        text->SetValuePropertyName(property);
        text->SetReadOnly(true);
        field = text;
        break;
    }
    }
    // Table columns are as wide as their kind of value needs.
    switch (column.Kind) {
    case TMatColumnKind::Real: field->SetTabDisplayLength(9); break;
    case TMatColumnKind::Integer: field->SetTabDisplayLength(6); break;
    case TMatColumnKind::Typ: field->SetTabDisplayLength(12); break;
    case TMatColumnKind::Caption: field->SetTabDisplayLength(8); break;
    case TMatColumnKind::Text: field->SetTabDisplayLength(14); break;
    }
    // The prefix keeps the fields of one column apart: a column named Dn becomes PF_MSDn, PF_MDn
    // and PF_MTDn.
    field->setObjectName(QString::fromLatin1(prefix) + QString::fromLatin1(column.Name));
    field->SetCaption(QString::fromUtf8(column.Caption));
    field->SetHint(QString::fromUtf8(column.Hint));
    field->SetUnits(QString::fromUtf8(column.Units));
    field->SetRecord(record);
    return field;
}
} // namespace

void AddMatColumns(TDM_CustomResMatSet &set, std::initializer_list<TMatColumn> columns)
{
    auto *label = new TLabelField(&set);
    label->setObjectName(QStringLiteral("PFL_MTTotal"));
    label->SetCaption(QStringLiteral("Insgesamt"));
    label->SetRecord(set.R_ResMatTotal);
    for (const TMatColumn &column : columns) {
        // Places is a bit mask, so the tests are independent: mcSubLine (3 = 1 + 2) makes two
        // fields, mcAll (7) three.
        if (column.Places & mcSub)
            NewColumnField(set, column, "PF_MS", set.R_ResMatSubItem);
        if (column.Places & mcLine)
            NewColumnField(set, column, "PF_M", set.R_ResMatHeader);
        if (column.Places & mcTotal)
            NewColumnField(set, column, "PF_MT", set.R_ResMatTotal);
    }
    // The row table's line records fit the columns.
    set.TD_ResMatItems->FormatChanged(2);
}
