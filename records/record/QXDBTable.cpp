/*
 * Finds the table side of a QObject by dynamic_cast, null otherwise.
 */
#include "records/record/QXDBTable.h"

#include <QObject>

TQXDBTable::~TQXDBTable() = default;

TQXDBTable *TQXDBTable::Of(QObject *object) { return dynamic_cast<TQXDBTable *>(object); }
