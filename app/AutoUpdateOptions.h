#pragma once
// The options of the update check (TDM_AutoUpdate_LANG): record R_Options, stored in the settings
// store (kind 2) under "MsgSystem\MsgOptions".
#include <QDateTime>
#include <QObject>

class TQXDBRecord;
class TDataBooleanField;
class TDataLookUpField;
class TDataFloatField;
class TLookUp;

class TDM_AutoUpdate_LANG : public QObject {
    Q_OBJECT
public:
    explicit TDM_AutoUpdate_LANG(QObject *owner = nullptr);
    ~TDM_AutoUpdate_LANG() override;

    void LoadOptions();
    void SaveOptions();
    // The defaults: checking on, every day, never checked.
    void ResetOptions();

    // Whether a check is due now: never with checking off; always with the interval 0 or no
    // last check; otherwise when the last check plus the interval (days) is not after now.
    bool IsCheckDue(const QDateTime &now = QDateTime::currentDateTime()) const;
    // The last check as a date and time (the field holds days since 30.12.1899); invalid when
    // undefined.
    QDateTime LastCheck() const;
    void SetLastCheck(const QDateTime &when);

    TQXDBRecord *R_Options = nullptr;
    TDataBooleanField *PF_AOAutoAct = nullptr;
    TDataLookUpField *PF_AutoActuTime = nullptr;
    TDataBooleanField *PF_CheckActuNow = nullptr;
    TDataFloatField *PF_LastDateActualization = nullptr;
    TLookUp *LUp_CheckMessage = nullptr;
};

// The module while it exists.
TDM_AutoUpdate_LANG *DM_AutoUpdate_LANG();
