/*
 * Supplies what settings parts share: makers for their fields and look-ups, passes over their
 * records, the default item state and the temperature text. The record pointers start as null and
 * are left for derived classes to fill. PartRecords skips the missing ones, but CheckPartRecords
 * uses R_DefData and R_CalcData directly, so both must exist before it is called.
 */
#include "project/DatSettingsPart.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/document/DMDat.h"
#include "project/parts/PartFields.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/record/QXDBRecord.h"

#include <cmath>

TDM_CustomDatSettingsItem::TDM_CustomDatSettingsItem(QObject *owner) : TDM_CustomDatRecordsItem(owner)
{
    FPostEditsOnStore = true;
}

TDM_CustomDatSettingsItem::~TDM_CustomDatSettingsItem() = default;

QList<TQXDBRecord *> TDM_CustomDatSettingsItem::PartRecords() const
{
    QList<TQXDBRecord *> records;
    // This order is the stream order; changing it would assign stored values to the wrong records.
    for (TQXDBRecord *record : {R_CalcData, R_DefData, R_DrawData})
        if (record)
            records.append(record);
    return records;
}

void TDM_CustomDatSettingsItem::AllowEmptySettings()
{
    // Only fields that exist by now are reached, so this has to be called after the part has made
    // its records and fields.
    for (TQXDBRecord *record : PartRecords())
        for (int i = 0; i < record->GetFieldCount(); ++i)
            record->GetField(i)->SetRequired(false);
}

bool TDM_CustomDatSettingsItem::CheckPartRecords(qint32 prefix, qint32 page, bool visibleOnly, bool includeReadOnly)
{
    const QString param = QStringLiteral("~~");
    bool passed = R_DefData->CheckFieldData(prefix, page, param, visibleOnly, includeReadOnly);
    // The check stands to the left of && so that it runs even when R_DefData has failed; the other
    // way round, the short circuit would skip it.
    passed = R_CalcData->CheckFieldData(prefix, page, param, visibleOnly, includeReadOnly) && passed;
    return passed;
}

qint32 TDM_CustomDatSettingsItem::DefaultItemState(qint32 own)
{
    // A defined value of the part wins, 0 included.
    if (!IsUndefinedInt(own))
        return own;
    const TDM_Dat *root = DM_Dat();
    // A missing root module, or a part of another class in that place, leads to 0.
    const auto *settings = root ? qobject_cast<TDM_DatCOCommon *>(root->PartAt(TProjectPartPlace::COCommon)) : nullptr;
    return settings && settings->IsRegulateExisting() ? 1 : 0;
}

QString TDM_CustomDatSettingsItem::SupplyReturnText(double supply, double cooling, bool coolingSource)
{
    const auto defined = [](double value) { return !IsUndefinedReal(value) && std::isfinite(value); };
    QString text = defined(supply) ? FormatReal(0, 0, supply).trimmed() : QString();
    text += QLatin1Char('/');
    // Supply 70 and cooling 20 give "70/50"; for a cooling source 6 and 6 give "6/12". With only
    // the supply defined the text is "70/", and without a supply it is just "/", since the return
    // is worked out from it.
    if (defined(supply) && defined(cooling))
        text += FormatReal(0, 0, coolingSource ? supply + cooling : supply - cooling).trimmed();
    return text;
}

TDataFloatField *TDM_CustomDatSettingsItem::NewSettingReal(TQXDBRecord *record, const char *name,
                                                           const QString &caption, const QString &units,
                                                           double defaultValue, double min, double max, int decimals,
                                                           bool formula)
{
    auto *field = NewPartField<TDataFloatField>(this, record, name, caption);
    if (!units.isEmpty())
        field->SetUnits(units);
    field->SetNumFp(decimals);
    // Bounds at or beyond 1e17 in size are not passed on: with min 0 and max 1e18 only the lower
    // limit is set.
    if (min > -1e17)
        field->SetMinValue(min);
    if (max < 1e17)
        field->SetMaxValue(max);
    field->SetFormulaEnabled(formula);
    // The default is entered three ways: as the field's default, as what clearing restores, and as
    // the value now. An undefined or non-finite default leaves all three alone.
    if (!IsUndefinedReal(defaultValue) && std::isfinite(defaultValue)) {
        field->SetDefaultValue(defaultValue);
        field->SetSetDefaultValueAfterClear(true);
        field->SetAsFloat(defaultValue);
    }
    return field;
}

TDataLookUpField *TDM_CustomDatSettingsItem::NewSettingChoice(TQXDBRecord *record, const char *name,
                                                              const QString &caption, TCustomLookUp *lookUp,
                                                              qint32 defaultValue)
{
    auto *field = NewPartField<TDataLookUpField>(this, record, name, caption);
    field->SetLookUp(lookUp);
    // Zero is an ordinary choice here; only the undefined integer leaves the field without a
    // default.
    if (!IsUndefinedInt(defaultValue)) {
        field->SetDefaultValue(defaultValue);
        field->SetSetDefaultValueAfterClear(true);
        field->SetAsInteger(defaultValue);
    }
    return field;
}

TEventStringField *TDM_CustomDatSettingsItem::NewSupplyReturnTextField(TQXDBRecord *record, const char *name,
                                                                     TDataFloatField *supply, TDataFloatField *cooling)
{
    auto *field = NewPartField<TEventStringField>(this, record, name, QStringLiteral("!^q!~!-s!+/!^q!~!-r!+"));
    field->SetUnits(QStringLiteral("°C"));
    // The text can be worked out again from the two settings at any time, so it is kept out of the
    // stored values.
    field->SetStoreEnabled(false);
    // The call-back keeps both field pointers, so supply and cooling must live as long as this
    // field can be asked for its text. The cooling-source argument is left at false, so the return
    // shown is supply less cooling.
    field->OnGetText = [supply, cooling](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        useDefaultProc = false;
        text = SupplyReturnText(supply->GetAsFloat(), cooling->GetAsFloat());
    };
    return field;
}

TCatLookUp *TDM_CustomDatSettingsItem::NewSettingCatLookUp(const char *name)
{
    auto *lookUp = new TCatLookUp(this);
    lookUp->setObjectName(QString::fromLatin1(name));
    return lookUp;
}
