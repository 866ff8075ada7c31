#pragma once
// What the size rows of the system element kinds share: their own fields listed once, in stream
// order, as a table that drives reading, writing, copying and the test for an empty row; and the
// size and unique-symbol texts made of their measures.
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "underfloor/ElementMatItems.h"

#include <initializer_list>

// One own field of a size row, by its member: an 8-byte real or an int32.
template <class Row>
struct TUFRowField {
    constexpr TUFRowField(double Row::*real) : Real(real) {}
    constexpr TUFRowField(qint32 Row::*whole) : Whole(whole) {}
    double Row::*Real = nullptr;
    qint32 Row::*Whole = nullptr;
};

template <class Row, class Fields>
void LoadUFRowFields(TObjectStream &stream, Row &row, const Fields &fields)
{
    for (const TUFRowField<Row> &field : fields) {
        if (field.Real)
            row.*field.Real = stream.ReadDouble();
        else
            row.*field.Whole = stream.ReadInteger();
    }
}

template <class Row, class Fields>
void StoreUFRowFields(TObjectStream &stream, const Row &row, const Fields &fields)
{
    for (const TUFRowField<Row> &field : fields) {
        if (field.Real)
            stream.WriteDouble(row.*field.Real);
        else
            stream.WriteInteger(row.*field.Whole);
    }
}

template <class Row, class Fields>
void CopyUFRowFields(const Row &from, Row &to, const Fields &fields)
{
    for (const TUFRowField<Row> &field : fields) {
        if (field.Real)
            to.*field.Real = from.*field.Real;
        else
            to.*field.Whole = from.*field.Whole;
    }
}

// True when every field of the table is undefined.
template <class Row, class Fields>
bool UFRowFieldsUndefined(const Row &row, const Fields &fields)
{
    for (const TUFRowField<Row> &field : fields) {
        if (field.Real ? !IsUndefinedReal(row.*field.Real) : !IsUndefinedInt(row.*field.Whole))
            return false;
    }
    return true;
}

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
