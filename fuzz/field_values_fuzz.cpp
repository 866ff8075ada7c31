// The field-value list of a record (how records keep their values inside projects, catalogues and
// results), read into a record with a data field of every family. Variant 0: texts of 16 bits;
// 1: 8-bit texts; plain or compressed.
#include "FuzzSupport.h"

#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "records/RecordsRegistration.h"
#include "records/values/ErrorsWriter.h"

#include <QObject>

namespace {

// A record with one field of each kind listed here. Record and fields are made with Module as
// their parent, and the plain pointers are for access: the struct itself deletes none of them.
// Seeds and Run each build their own instance through this constructor, so a list stored from one
// meets the same fields, added in the same order, in the other.
struct TFieldsModule {
    QObject Module;
    TQXDBRecord *Record = nullptr;
    TDataStringField *Text = nullptr;
    TDataIntegerField *Number = nullptr;
    TDataByteField *Small = nullptr;
    TDataBooleanField *Flag = nullptr;
    TDataFloatField *Real = nullptr;
    TDataLookUpField *Choice = nullptr;

    TFieldsModule()
    {
        Module.setObjectName(QStringLiteral("DM_Fuzz"));
        Record = new TQXDBRecord(&Module);
        Record->setObjectName(QStringLiteral("R_Data"));
        Text = Add<TDataStringField>(QStringLiteral("PF_Symbol"));
        Number = Add<TDataIntegerField>(QStringLiteral("PF_Count"));
        Small = Add<TDataByteField>(QStringLiteral("PF_Kind"));
        Flag = Add<TDataBooleanField>(QStringLiteral("PF_NotUpdated"));
        Real = Add<TDataFloatField>(QStringLiteral("PF_Power"));
        Choice = Add<TDataLookUpField>(QStringLiteral("PF_Material"));
    }
    // The name is set before SetRecord, so the field already carries it when it joins the record.
    template <class F> F *Add(const QString &name)
    {
        auto *field = new F(&Module);
        field->setObjectName(name);
        field->SetRecord(Record);
        return field;
    }
};

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
}

void Seeds(TFuzzSeeds &seeds)
{
    TFieldsModule fields;
    fields.Text->SetAsString(QStringLiteral("HK-1 Wohnzimmer"));
    fields.Number->SetText(QStringLiteral("-12345"));
    fields.Small->SetText(QStringLiteral("7"));
    fields.Flag->SetText(QStringLiteral("1"));
    // The number is given as text with a decimal comma.
    fields.Real->SetText(QStringLiteral("1234,5"));
    fields.Choice->SetText(QStringLiteral("2"));
    // Gives four seeds: record-0, record-1 and their "-z" twins. The last argument of FuzzSeed is
    // true for variant 0 and false for variant 1, which is the same test Run makes on the variant.
    for (bool z : {false, true})
        for (quint8 variant : {0, 1})
            seeds.Add(QStringLiteral("record-%1%2").arg(variant).arg(z ? "-z" : ""),
                      FuzzSeed(variant, z, [&](TObjectStream &s) { fields.Record->StoreFieldValues(s); }, variant == 0));
    // The static function writes a list without values and needs no record.
    seeds.Add(QStringLiteral("empty"), FuzzSeed(0, false, [](TObjectStream &s) { TCustomQXDBRecord::StoreEmptyFieldValues(s); }));
}

void Run(const QByteArray &data)
{
    // One record for the run: a list sets the values it holds, the others stay.
    static TFieldsModule *fields = new TFieldsModule;
    const TFuzzInput input = SplitFuzzInput(data);
    // Declared ahead of the scope, which is therefore gone before the writer is destroyed.
    TErrorsWriter errors;
    TErrorsWriterScope scope(&errors);
    ReadsWithinContract([&] {
        // The text width must be known before the first read. Any even variant selects 16-bit
        // texts, any odd one 8-bit texts, so variant 6 reads like 0.
        auto stream = FuzzStream(input, input.Variant % 2 == 0);
        fields->Record->LoadFieldValues(*stream);
        FinishFuzzStream(*stream);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
