/*
 * Holds the user's choices about the update check and decides from them whether one is due. The
 * constructor builds the list of intervals and a record with four fields, sets the defaults and
 * then makes the module reachable through DM_AutoUpdate_LANG. LoadOptions and SaveOptions move the
 * whole record to and from one settings key, so a changed field lasts beyond the run only after
 * SaveOptions. The last check is kept as a number of days, which LastCheck and SetLastCheck
 * convert from and to a date.
 */
#include "app/AutoUpdateOptions.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>
#include <cmath>

namespace {
QPointer<TDM_AutoUpdate_LANG> GModule;
const QString KOptionsKey = QStringLiteral("MsgSystem\\MsgOptions");
// Day 0 of the stored date number; whole days count from here and the fraction is the time of day.
const QDateTime KDayZero(QDate(1899, 12, 30), QTime(0, 0));

// Creates a field owned by the module and attaches it to the record, through which it is loaded
// and saved. The object name is set before SetRecord, so the field already has it when it joins.
template <class F> F *AddField(QObject *module, TQXDBRecord *record, const char *name, const char *caption,
                               const char *hint = nullptr)
{
    auto *field = new F(module);
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(QString::fromUtf8(caption));
    if (hint)
        field->SetHint(QString::fromUtf8(hint));
    field->SetRecord(record);
    return field;
}
} // namespace

TDM_AutoUpdate_LANG *DM_AutoUpdate_LANG() { return GModule.data(); }

TDM_AutoUpdate_LANG::TDM_AutoUpdate_LANG(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_AutoUpdate_LANG"));
    LUp_CheckMessage = new TLookUp(this);
    LUp_CheckMessage->setObjectName(QStringLiteral("LUp_CheckMessage"));
    // The number of days is the value that PF_AutoActuTime stores; 0 stands for a check at each
    // program start.
    const struct {
        const char *Caption;
        qint32 Days;
    } rows[] = {{"zu Beginn des Programms", 0}, {"1 Tag", 1},         {"alle 2 Tage", 2},  {"alle 3 Tage", 3},
                {"alle 5 Tage", 5},             {"alle 7 Tage", 7},   {"alle 10 Tage", 10}, {"alle 14 Tage", 14}};
    for (const auto &row : rows)
        LUp_CheckMessage->AddNewItem(QString::fromUtf8(row.Caption), QString(), row.Days);

    R_Options = new TQXDBRecord(this);
    R_Options->setObjectName(QStringLiteral("R_Options"));
    PF_AOAutoAct = AddField<TDataBooleanField>(
        this, R_Options, "PF_AOAutoAct", "Automatisch nach Updates suchen",
        "Wählen Sie diese Option, wenn Sie das Programm nach verfügbaren Updates suchen möchten, und "
        "vorgeschlagen, sie zu installieren.");
    PF_AutoActuTime = AddField<TDataLookUpField>(this, R_Options, "PF_AutoActuTime", "Auf Updates prüfen:",
                                                 "Information, wie oft das Programm nach verfügbaren Updates zu "
                                                 "suchen sollte.");
    PF_AutoActuTime->SetLookUp(LUp_CheckMessage);
    PF_CheckActuNow = AddField<TDataBooleanField>(this, R_Options, "PF_CheckActuNow", "Jetzt nach Updates suchen");
    PF_LastDateActualization =
        AddField<TDataFloatField>(this, R_Options, "PF_LastDateActualization", "Letzte Aktualisierung");
    // The defaults need all four fields, so they are set last, before the module is published.
    ResetOptions();
    GModule = this;
}

TDM_AutoUpdate_LANG::~TDM_AutoUpdate_LANG() = default;

void TDM_AutoUpdate_LANG::ResetOptions()
{
    PF_AOAutoAct->SetOwnValueSilently(true);
    // The value 1 selects the entry "1 Tag" of the list, a daily check.
    PF_AutoActuTime->SetAsInteger(1);
    PF_CheckActuNow->SetOwnValueSilently(false);
    PF_LastDateActualization->SetOwnValueSilently(UndefReal);
}

void TDM_AutoUpdate_LANG::LoadOptions() { R_Options->LoadFromSettings(KOptionsKey, skUserEdition); }

void TDM_AutoUpdate_LANG::SaveOptions() { R_Options->SaveToSettings(KOptionsKey, skUserEdition); }

QDateTime TDM_AutoUpdate_LANG::LastCheck() const
{
    const double days = PF_LastDateActualization->GetAsFloat();
    // An undefined, infinite or absurdly large number gives an invalid date, which IsCheckDue
    // takes as never checked. The limit also keeps the product below within 64 bits: 3000000 days
    // are about 2.6e14 ms.
    if (IsUndefinedReal(days) || !std::isfinite(days) || std::fabs(days) > 3.0e6)
        return QDateTime();
    // The stored 1.5 becomes noon on 31 December 1899, one and a half days after day zero.
    return KDayZero.addMSecs(qint64(std::llround(days * 86400000.0)));
}

void TDM_AutoUpdate_LANG::SetLastCheck(const QDateTime &when)
{
    // The reverse of LastCheck: milliseconds since day zero divided by those of a day. An invalid
    // date is stored as undefined and reads back as invalid.
    PF_LastDateActualization->SetOwnValueSilently(when.isValid() ? KDayZero.msecsTo(when) / 86400000.0 : UndefReal);
}

bool TDM_AutoUpdate_LANG::IsCheckDue(const QDateTime &now) const
{
    if (!PF_AOAutoAct->GetAsBoolean())
        return false;
    const qint32 interval = PF_AutoActuTime->GetAsInteger();
    // Interval 0 needs no last date, so the check is due whenever automatic checking is on.
    if (interval == 0)
        return true;
    const QDateTime last = LastCheck();
    if (!last.isValid())
        return true;
    // Reaching the interval exactly is enough: with 7 days and a last check on 1 March at 10:00,
    // the check is due from 8 March at 10:00, but not at 09:59.
    return !(last.addDays(interval) > now);
}
