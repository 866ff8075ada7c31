#pragma once
// Checks over the fields of a record, the emptiness test, and the way back from a diagnostic to its
// row and field. The record's members
// (defined with the record): TCustomQXDBRecord::CheckFieldData and its variants,
// AreFieldsEmpty, CheckControlTexts, GetRecordKey, FocusFieldByKey, GoToErrorItem.
#include <QString>

// The key of a component of a data module: the CRC-32 of the owner's class name followed by Name,
// or of Name alone without an owner.
qint32 ComponentKey(const QString &ownerClassName, const QString &name);
