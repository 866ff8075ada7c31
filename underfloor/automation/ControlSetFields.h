#pragma once
// The fields of a record that shows an underfloor control set: the automation system
// (<prefix>AutomationSystemDisplaySymbol, not stored) and the six elements
// (<prefix>RozModulPompowyDisplaySymbol ... <prefix>TermostatPokojowyDisplaySymbol, stored in this
// order), each bound to the set's entered symbol with the effective one as default. The
// construction module's default set uses the prefix "PF_DefUF", the room groups "PF_UF".
//
// The connection strip, programmer, actuator and room thermostat fields check an entered text
// against the linked set (198948, result 11) and forward help and pull-down to the set's lists.
#include <QString>

class QObject;
class TCustomQXField;
class TQXDBRecord;
class TDatUFRadAttomationSystem;

// Adds the seven fields to the record (between BeginLoading and FinishPartRecord).
void AddControlSetFields(QObject *owner, TQXDBRecord *record, const char *prefix);
// The field of an element type (1 to 6) or of the automation system (0); none when absent.
TCustomQXField *ControlSetField(TQXDBRecord *record, const char *prefix, int type);
// A check of an element field: the field's own check, then the set's (a blank text passes: the
// default applies). True when the text passes.
bool CheckControlSetElement(TCustomQXField *field, TDatUFRadAttomationSystem *set, int type, bool show, bool strict,
                            const QString &text, quint8 &result);
