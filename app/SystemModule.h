#pragma once
// The system module: the program options in the record R_Config, read from the settings store
// (kind 1, key "Config") when the module is made and written when the program closes.
#include <QObject>

class TQXDBRecord;
class TDataBooleanField;
class TDataIntegerField;

class TDM_System : public QObject {
    Q_OBJECT
public:
    explicit TDM_System(QObject *owner = nullptr);
    ~TDM_System() override;

    // The defaults of the options.
    void ResetOptions();
    // Reads the options from the settings store; a failure resets them.
    void LoadOptions();
    void SaveOptions();

    TQXDBRecord *R_Config = nullptr;
    TDataBooleanField *PF_ConfigAutoSave = nullptr;
    TDataBooleanField *PF_BackUpData = nullptr;
    TDataBooleanField *PF_TimerDataAutoSave = nullptr;
    TDataIntegerField *PF_AutoSaveTime = nullptr;
};

// The module of the run (none before it is made).
TDM_System *DM_System();
