#include "underfloor/automation/ControlSetFields.h"

#include "lib/messages/CheckResult.h"
#include "project/parts/PartFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"

namespace {
struct TSetField {
    int Type;
    const char *Name;
    const char *Caption;
};
// The automation system first, then the elements in their stored order.
const TSetField KSetFields[] = {
    {0, "AutomationSystemDisplaySymbol", "Symbol des Systems."},
    {aetPumpModule, "RozModulPompowyDisplaySymbol",
     "Erweiterung der Anschlussleiste um ein Modul für den Betrieb einer Mischsystempumpe"},
    {aetThermostatModule, "RozModulTermostatowDisplaySymbol",
     "Erweiterung der Anschlussleiste um ein Modul für den Betrieb von zusätzlichen Thermostaten und Stellmotoren"},
    {aetActuator, "SilownikDisplaySymbol", "Stellmotor"},
    {aetProgrammer, "ProgramatorDisplaySymbol", "Mit der Anschlussleiste zusammenwirkendes Programmiergerät"},
    {aetConnectionStrip, "ListwaPolaczeniowaDisplaySymbol", "Anschlussleiste"},
    {aetRoomThermostat, "TermostatPokojowyDisplaySymbol", "Raumthermostat"},
};

QByteArray FieldName(const char *prefix, const TSetField &entry) { return QByteArray(prefix) + entry.Name; }
} // namespace

void AddControlSetFields(QObject *owner, TQXDBRecord *record, const char *prefix)
{
    for (const TSetField &entry : KSetFields) {
        auto *field = NewPartField<TPropertyStringField>(owner, record, FieldName(prefix, entry).constData(),
                                                         QString::fromUtf8(entry.Caption));
        const QString property = entry.Type == 0 ? QStringLiteral("DisplaySymbol") : QString::fromLatin1(entry.Name);
        field->SetValuePropertyName(QStringLiteral("D_") + property);
        field->SetDefaultValuePropertyName(property);
        if (entry.Type == 0)
            field->SetStoreEnabled(false);
        if (entry.Type == aetPumpModule || entry.Type == aetThermostatModule || entry.Type == aetProgrammer)
            field->SetRequired(false);
        if (entry.Type == aetConnectionStrip || entry.Type == aetProgrammer || entry.Type == aetActuator
            || entry.Type == aetRoomThermostat) {
            const int type = entry.Type;
            field->OnCheckText = [record, type](TCustomQXField *sender, bool show, bool strict, const QString &text,
                                                quint8 &result, bool &useDefaultProc) {
                useDefaultProc = false;
                CheckControlSetElement(sender, dynamic_cast<TDatUFRadAttomationSystem *>(record->LinkedObject()), type,
                                       show, strict, text, result);
            };
            field->OnHelp = [record, type](QObject *, const TCustomQXField::TSetTextEvent &, const QString &) {
                if (auto *set = dynamic_cast<TDatUFRadAttomationSystem *>(record->LinkedObject()))
                    set->ShowElementHelp(type);
            };
            field->OnPullDown = [record, type](QObject *sender, const TCustomQXField::TSetTextEvent &, const QString &, int, int, int, int) {
                if (auto *set = dynamic_cast<TDatUFRadAttomationSystem *>(record->LinkedObject()))
                    set->ShowElementPullDown(type, sender);
            };
        }
    }
}

TCustomQXField *ControlSetField(TQXDBRecord *record, const char *prefix, int type)
{
    for (const TSetField &entry : KSetFields)
        if (entry.Type == type)
            return record->FindFieldByName(QString::fromLatin1(FieldName(prefix, entry)));
    return nullptr;
}

bool CheckControlSetElement(TCustomQXField *field, TDatUFRadAttomationSystem *set, int type, bool show, bool strict,
                            const QString &text, quint8 &result)
{
    result = field->CheckTextByType(text, strict, show);
    if (result != 0 || !set || text.trimmed().isEmpty())
        return result == 0;
    if (set->CheckElementSymbol(type, text, show))
        return true;
    result = ckCustomMessage;
    return false;
}
