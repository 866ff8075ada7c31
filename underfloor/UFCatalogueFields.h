#pragma once
// What the item records of the underfloor catalogue modules (systems, system elements, control
// systems and their elements) are built from: the fields bound to a look-up, the head of an item
// record and the marks after it, each bound to the item's published property of that name.
#include <QString>

class QObject;
class TLookUp;
class TPropertyLookUpField;
class TQXDBRecord;

// A field of the item's property (its default from defaultProperty when named) offering the look-up.
TPropertyLookUpField *NewUFLookUpField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                       const char *property, const char *defaultProperty, TLookUp *lookUp);
// The head of an item record: PF_Symbol (required), PF_Description, PF_Producer and PF_Typ from the
// types, read-only where the kind fixes the type; answers PF_Typ.
TPropertyLookUpField *NewUFItemHeadFields(QObject *owner, TQXDBRecord *item, TLookUp *types, bool typeReadOnly);
// The marks after the head: PF_Visible and PF_Predefinied, then, with orderMarks, PF_NeedOrder and
// PF_Removed.
void NewUFItemMarkFields(QObject *owner, TQXDBRecord *item, bool orderMarks);
