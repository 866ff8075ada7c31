#pragma once
// The field rows of the building item pages (storey, room group, room): a caption label and a
// bound control per field, look-up fields in a look-up combo, and its units; fields that do not
// exist are left out. Every part of a row hides, shows and locks with its field.
#include <QList>
#include <QString>
#include <functional>

class QGridLayout;
class QWidget;
class TCustomQXField;
class TQXDBRecord;

// The field of that name on the record; none when either is missing.
TCustomQXField *RecordField(const TQXDBRecord *record, const char *name);
// The caption a page gives a field that has none of its own (empty: none).
using TFieldCaptionFallback = std::function<QString(const TCustomQXField *field)>;
// Adds a row per field below the rows of the grid; answers the controls made, in order.
QList<QWidget *> AddFieldRows(QGridLayout *grid, const QList<TCustomQXField *> &fields,
                              const TFieldCaptionFallback &fallback = {});
// Captions give way to the controls when the page is narrow; a caption cut short shows in full as
// its tip.
void LetCaptionsGiveWay(QGridLayout *grid);
