#pragma once
// The base of the project's settings parts (radiators, underfloor heating, heat sources, pipes,
// valves): records built in code, R_CalcData, R_DefData and, where the part has one, R_DrawData.
// Pass 1 holds the records' field-value lists in that order, then what the part adds
// (StoreOwnPart); the result pass the result values of R_CalcData. Edits still in the controls
// are taken over before storing.
#include "project/parts/RecordsPart.h"

class TCatLookUp;
class TCustomLookUp;
class TDataFloatField;
class TDataLookUpField;
class TEventStringField;
class TQXDBRecord;

class TDM_CustomDatSettingsItem : public TDM_CustomDatRecordsItem {
    Q_OBJECT
public:
    explicit TDM_CustomDatSettingsItem(QObject *owner = nullptr);
    ~TDM_CustomDatSettingsItem() override;

    TQXDBRecord *R_CalcData = nullptr;
    TQXDBRecord *R_DefData = nullptr;
    TQXDBRecord *R_DrawData = nullptr;

    // The state of a new item: the part's own default when defined, else 1 ("Vorhanden") when the
    // project regulates an existing installation, else 0 ("Geplant").
    static qint32 DefaultItemState(qint32 own);
    // "Ts/Tr" without decimals: the supply (empty when undefined), "/", and, when both values are
    // defined, the return: supply less cooling, or plus it for a cooling source.
    static QString SupplyReturnText(double supply, double cooling, bool coolingSource = false);

protected:
    // The records made, in stream order.
    QList<TQXDBRecord *> PartRecords() const override;
    // Empty settings are allowed: no field of the records is required (the root module asks for
    // the values a heating system needs).
    void AllowEmptySettings();
    // The field checks of R_DefData, then of R_CalcData (every field, also after a failure); true
    // when all passed.
    bool CheckPartRecords(qint32 prefix, qint32 page, bool visibleOnly, bool includeReadOnly);

    // ---- the part's own fields and look-ups
    // A real setting: units, decimals, the range (a bound beyond 1e17 either way stays open),
    // formulas allowed or not, and a defined default, which the field takes now and after every
    // clearing.
    TDataFloatField *NewSettingReal(TQXDBRecord *record, const char *name, const QString &caption, const QString &units,
                                    double defaultValue, double min, double max, int decimals = 0, bool formula = true);
    // A setting chosen from a look-up, with a defined default as above.
    TDataLookUpField *NewSettingChoice(TQXDBRecord *record, const char *name, const QString &caption,
                                       TCustomLookUp *lookUp, qint32 defaultValue);
    // A catalogue look-up, empty until its catalogue is bound.
    TCatLookUp *NewSettingCatLookUp(const char *name);
    // A text in °C, not stored, showing the supply and return temperatures of two settings as
    // SupplyReturnText does.
    TEventStringField *NewSupplyReturnTextField(TQXDBRecord *record, const char *name, TDataFloatField *supply,
                                                TDataFloatField *cooling);
};
