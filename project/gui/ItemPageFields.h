#pragma once
// The field rows of the building item pages (storey, room group, room): a caption label and a
// bound control per field, look-up fields in a look-up combo; fields that do not exist are left out.
#include <QList>

class QGridLayout;
class QWidget;
class TCustomQXField;
class TQXDBRecord;

// The field of that name on the record; none when either is missing.
TCustomQXField *RecordField(const TQXDBRecord *record, const char *name);
// Adds a row per field below the rows of the grid; answers the controls made, in order.
QList<QWidget *> AddFieldRows(QGridLayout *grid, const QList<TCustomQXField *> &fields);
