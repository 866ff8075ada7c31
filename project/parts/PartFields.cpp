#include "project/parts/PartFields.h"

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
    record->BeginLoading();
    return record;
}

void FinishPartRecord(TCustomQXDBRecord *record)
{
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
    for (qint32 id : ids)
        subLookUp->IncludeId(id);
    return subLookUp;
}

TPropertyIntegerField *NewNeedSelectionExtField(QObject *owner, TCustomQXDBRecord *record)
{
    auto *field = NewPropertyPartField<TPropertyIntegerField>(owner, record, "PF_NeedSelection_EXT",
                                                              QStringLiteral("Auslegen"), "D_NeedSelectionExt",
                                                              "NeedSelectionExt");
    field->SetTabDisplayLength(4);
    field->SetRequired(false);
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
