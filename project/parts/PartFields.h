#pragma once
// Building blocks of the project parts' records: records, fields and pick lists made in code with
// the component names the parts publish.
#include <QList>
#include <QString>
#include <initializer_list>

class QObject;
class TCustomQXDBRecord;
class TLookUp;
class TQXDBRecord;
class TSubLookUp;

// One entry of a pick list: caption, text identifier, numeric identifier and hint.
struct TPartLookUpEntry {
    QString Caption;
    QString IdStr;
    qint32 Id = 0;
    QString Hint;
};

TQXDBRecord *NewPartRecord(QObject *owner, const char *name);
// Every field of the record and the record itself take their design state.
void FinishPartRecord(TCustomQXDBRecord *record);
TLookUp *NewPartLookUp(QObject *owner, const char *name, std::initializer_list<TPartLookUpEntry> entries);
// A sub-look-up offering the entries of Source with the given ids.
TSubLookUp *NewPartSubLookUp(QObject *owner, const char *name, TLookUp *source, std::initializer_list<qint32> ids);

// A field of Owner named Name with a caption, joined to Record.
template <class F> F *NewPartField(QObject *owner, TCustomQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = new F(owner);
    field->setObjectName(QString::fromLatin1(name));
    if (!caption.isEmpty())
        field->SetCaption(caption);
    field->SetRecord(record);
    return field;
}

// A field of a record linked to items: its value (and, when named, its default) is the item's
// published property of that name.
template <class F>
F *NewPropertyPartField(QObject *owner, TCustomQXDBRecord *record, const char *name, const QString &caption,
                        const char *property, const char *defaultProperty = nullptr)
{
    auto *field = NewPartField<F>(owner, record, name, caption);
    field->SetValuePropertyName(QString::fromLatin1(property));
    if (defaultProperty)
        field->SetDefaultValuePropertyName(QString::fromLatin1(defaultProperty));
    return field;
}

class TPropertyIntegerField;
// "Auslegen" of a room's receiver row (radiators and coils alike): the item's selection switch,
// whose edit text is empty for the program's own choices (2 and -2), which are no missing entry.
TPropertyIntegerField *NewNeedSelectionExtField(QObject *owner, TCustomQXDBRecord *record);

class TPropertyFloatField;
// The heat-load results a building and a storey show alike: area, volume, heat load and its cover
// by convectors, floors and further heat emitters, read-only and calculated from the item's
// results, not stored.
struct THeatLoadResultFields {
    TPropertyFloatField *PF_R_A = nullptr;
    TPropertyFloatField *PF_R_V = nullptr;
    TPropertyFloatField *PF_R_QHLc = nullptr;
    TPropertyFloatField *PF_R_QconvProc = nullptr;
    TPropertyFloatField *PF_R_Qpconv = nullptr;
    TPropertyFloatField *PF_R_Qrconv = nullptr;
    TPropertyFloatField *PF_R_Qdefconv = nullptr;
    TPropertyFloatField *PF_R_QFloorProc = nullptr;
    TPropertyFloatField *PF_R_Qpfloor = nullptr;
    TPropertyFloatField *PF_R_Qrfloor = nullptr;
    TPropertyFloatField *PF_R_Qdeffloor = nullptr;
    TPropertyFloatField *PF_R_QrHEAddQ = nullptr;
    TPropertyFloatField *PF_R_QHEAddQProc = nullptr;
    TPropertyFloatField *PF_R_QrallHE = nullptr;
    TPropertyFloatField *PF_R_Qalldef = nullptr;
    TPropertyFloatField *PF_R_QA = nullptr;
    TPropertyFloatField *PF_R_QV = nullptr;

    // Makes the fields (owned by the module) on the record, in this order.
    void CreateResultFields(QObject *module, TCustomQXDBRecord *record);
};
