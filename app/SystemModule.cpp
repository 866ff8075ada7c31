#include "app/SystemModule.h"

#include "lib/Exceptions.h"
#include "records/BooleanFields.h"
#include "records/IntegerFields.h"
#include "records/QXDBRecord.h"

#include <QPointer>

namespace {
QPointer<TDM_System> GSystem;

template <class F> F *AddField(TDM_System *module, TQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = new F(module);
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(caption);
    field->SetRecord(record);
    return field;
}
} // namespace

TDM_System *DM_System() { return GSystem.data(); }

TDM_System::TDM_System(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_System"));
    R_Config = new TQXDBRecord(this);
    R_Config->setObjectName(QStringLiteral("R_Config"));
    PF_ConfigAutoSave =
        AddField<TDataBooleanField>(this, R_Config, "PF_ConfigAutoSave", QStringLiteral("Programmparameter speichern"));
    PF_BackUpData =
        AddField<TDataBooleanField>(this, R_Config, "PF_BackUpData", QStringLiteral("Sicherheitskopie anlegen"));
    PF_TimerDataAutoSave =
        AddField<TDataBooleanField>(this, R_Config, "PF_TimerDataAutoSave", QStringLiteral("Datenspeicherung alle"));
    PF_AutoSaveTime = AddField<TDataIntegerField>(
        this, R_Config, "PF_AutoSaveTime",
        QStringLiteral("Zeitintervall zwischen den automatischen Speichervorgängen."));
    PF_AutoSaveTime->SetMinValue(1);
    PF_AutoSaveTime->SetMaxValue(120);
    ResetOptions();
    LoadOptions();
    GSystem = this;
}

TDM_System::~TDM_System() = default;

void TDM_System::ResetOptions()
{
    PF_ConfigAutoSave->SetOwnValueSilently(true);
    PF_BackUpData->SetOwnValueSilently(true);
    PF_TimerDataAutoSave->SetOwnValueSilently(true);
    PF_AutoSaveTime->SetOwnValueSilently(15);
}

void TDM_System::LoadOptions()
{
    try {
        R_Config->LoadFromSettings(QStringLiteral("Config"), 1);
    } catch (const Exception &) {
        ResetOptions();
    }
}

void TDM_System::SaveOptions() { R_Config->SaveToSettings(QStringLiteral("Config"), 1); }
