#pragma once
// A record's own fields listed once, in stream order, as a table of members that drives reading,
// writing, copying and the test for an unentered record, so that the four cannot drift apart.
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

// One own field of a streamed record, by its member: an 8-byte real or an int32.
template <class Row>
struct TStreamField {
    constexpr TStreamField(double Row::*real) : Real(real) {}
    constexpr TStreamField(qint32 Row::*whole) : Whole(whole) {}
    double Row::*Real = nullptr;
    qint32 Row::*Whole = nullptr;
};

template <class Row, class Fields>
void LoadFieldTable(TObjectStream &stream, Row &row, const Fields &fields)
{
    for (const TStreamField<Row> &field : fields) {
        if (field.Real)
            row.*field.Real = stream.ReadDouble();
        else
            row.*field.Whole = stream.ReadInteger();
    }
}

template <class Row, class Fields>
void StoreFieldTable(TObjectStream &stream, const Row &row, const Fields &fields)
{
    for (const TStreamField<Row> &field : fields) {
        if (field.Real)
            stream.WriteDouble(row.*field.Real);
        else
            stream.WriteInteger(row.*field.Whole);
    }
}

template <class Row, class Fields>
void CopyFieldTable(const Row &from, Row &to, const Fields &fields)
{
    for (const TStreamField<Row> &field : fields) {
        if (field.Real)
            to.*field.Real = from.*field.Real;
        else
            to.*field.Whole = from.*field.Whole;
    }
}

// True when every field of the table is undefined.
template <class Row, class Fields>
bool FieldTableUndefined(const Row &row, const Fields &fields)
{
    for (const TStreamField<Row> &field : fields) {
        if (field.Real ? !IsUndefinedReal(row.*field.Real) : !IsUndefinedInt(row.*field.Whole))
            return false;
    }
    return true;
}
