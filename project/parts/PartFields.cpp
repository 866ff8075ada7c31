/*
 * Builds records, pick lists and fields in code, as the project's parts need them. A record starts
 * in the loading state, receives its fields, and leaves that state through FinishPartRecord, so
 * the calls belong in that order. The objects made here are handed an owner, and the returned
 * pointers serve for access. Two ready-made sets build on the field templates of the header: the
 * selection switch and the heat-load results.
 */
#include "project/parts/PartFields.h"

#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"

TQXDBRecord *NewPartRecord(QObject *owner, const char *name)
{
    auto *record = new TQXDBRecord(owner);
    record->setObjectName(QString::fromLatin1(name));
    // The record stays in loading until FinishPartRecord calls its Loaded, so fields can be joined
    // and set up in between.
    record->BeginLoading();
    return record;
}

void FinishPartRecord(TCustomQXDBRecord *record)
{
    // The fields are finished before the record, so that the record's own Loaded finds them
    // complete. Fields joined after this call are not reached by it.
    for (int i = 0; i < record->GetFieldCount(); ++i)
        if (TCustomQXField *field = record->GetField(i))
            field->Loaded();
    record->Loaded();
}

TLookUp *NewPartLookUp(QObject *owner, const char *name, std::initializer_list<TPartLookUpEntry> entries)
{
    auto *lookUp = new TLookUp(owner);
    lookUp->setObjectName(QString::fromLatin1(name));
    for (const TPartLookUpEntry &entry : entries)
        lookUp->AddNewItem(entry.Caption, entry.IdStr, entry.Id, entry.Hint);
    return lookUp;
}

TSubLookUp *NewPartSubLookUp(QObject *owner, const char *name, TLookUp *source, std::initializer_list<qint32> ids)
{
    auto *subLookUp = new TSubLookUp(owner);
    subLookUp->setObjectName(QString::fromLatin1(name));
    subLookUp->SetLookUp(source);
    subLookUp->IncludeIds(ids);
    return subLookUp;
}

TPropertyIntegerField *NewNeedSelectionExtField(QObject *owner, TCustomQXDBRecord *record)
{
    auto *field = NewPropertyPartField<TPropertyIntegerField>(owner, record, "PF_NeedSelection_EXT",
                                                              QStringLiteral("Auslegen"), "D_NeedSelectionExt",
                                                              "NeedSelectionExt");
    field->SetTabDisplayLength(4);
    field->SetRequired(false);
    // The display text is empty for every value. The edit text is empty for 2 and -2, while a
    // value such as 1 keeps the default text. The cast relies on the handler being set on a field
    // of this type.
    field->OnGetText = [](TCustomQXField *sender, QString &text, bool displayText, bool &useDefaultProc) {
        useDefaultProc = true;
        const qint32 value = static_cast<TPropertyIntegerField *>(sender)->GetAsInteger();
        if (displayText || value == 2 || value == -2) {
            text.clear();
            useDefaultProc = false;
        }
    };
    return field;
}

// Meant to run once for a record: a second call would make another set of fields and overwrite the
// pointers to the first, which stay with their owner.
void THeatLoadResultFields::CreateResultFields(QObject *module, TCustomQXDBRecord *record)
{
    const auto result = [module, record](const char *name, const char *property) {
        // The empty caption makes NewPartField leave the caption unset.
        auto *field = NewPartField<TPropertyFloatField>(module, record, name, QString());
        field->SetValuePropertyName(QString::fromLatin1(property));
        field->SetReadOnly(true);
        field->SetCalculated(true);
        field->SetStoreEnabled(false);
        return field;
    };
    PF_R_A = result("PF_R_A", "R_A");
    PF_R_V = result("PF_R_V", "R_V");
    PF_R_QHLc = result("PF_R_QHLc", "R_QHLc");
    PF_R_QconvProc = result("PF_R_QconvProc", "R_QconvProc");
    PF_R_Qpconv = result("PF_R_Qpconv", "R_Qpconv");
    PF_R_Qrconv = result("PF_R_Qrconv", "R_Qrconv");
    PF_R_Qdefconv = result("PF_R_Qdefconv", "R_Qdefconv");
    PF_R_QFloorProc = result("PF_R_QFloorProc", "R_QFloorProc");
    // In the three floor fields from here the component name has a small f and the property a
    // capital F, so neither name can be derived from the other.
    PF_R_Qpfloor = result("PF_R_Qpfloor", "R_QpFloor");
    PF_R_Qrfloor = result("PF_R_Qrfloor", "R_QrFloor");
    PF_R_Qdeffloor = result("PF_R_Qdeffloor", "R_QdefFloor");
    PF_R_QrHEAddQ = result("PF_R_QrHEAddQ", "R_QrHEAddQ");
    PF_R_QHEAddQProc = result("PF_R_QHEAddQProc", "R_QHEAddQProc");
    PF_R_QrallHE = result("PF_R_QrallHE", "R_QrallHE");
    PF_R_Qalldef = result("PF_R_Qalldef", "R_Qalldef");
    PF_R_QA = result("PF_R_QA", "R_QA");
    PF_R_QV = result("PF_R_QV", "R_QV");
}
