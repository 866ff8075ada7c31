#pragma once
// What the size rows of the system element kinds share: their own fields listed once, in stream
// order (lib/streams/FieldTable.h), and the size and unique-symbol texts made of their measures.
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FieldTable.h"
#include "underfloor/elements/ElementMatItems.h"

#include <initializer_list>

// The size text of dimensions in UnitSize (m as stored, cm times 100, mm times 1000) with the
// format of each unit; empty for another unit or an undefined value.
QString UFDimensionsText(qint32 unitSize, std::initializer_list<double> values, const char *metres,
                         const char *centimetres, const char *millimetres);
// A row's size: its D_Size when not blank, else its dimensions in its UnitSize as above.
QString UFRowSizeText(const TCustomElementMatItemSize &row, std::initializer_list<double> values, const char *metres,
                      const char *centimetres, const char *millimetres);
// A row's unique symbol: the element's unique symbol (none for a free row) directly followed by the
// values in general format, joined by "/".
QString UFRowUniqueSymbol(const TCustomElementMatItemSize &row, std::initializer_list<double> values);
