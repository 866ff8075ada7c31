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

class TStreamableObject;

// An item kind whose own fields after its base's are those of Kind::KFields, in table order:
// reading, writing and copying follow the table, and the item is empty when its base is and every
// own field is undefined. Kind derives from TFieldTableItem<Kind, Base>, befriends it and declares
// KFields with its length, so that every user of the kind sees the whole table.
template <class Kind, class Base>
class TFieldTableItem : public Base {
public:
    using Base::Base;
    bool IsEmpty() const override { return Base::IsEmpty() && FieldTableUndefined(Self(), Kind::KFields); }
    void Load(TObjectStream &stream) override
    {
        Base::Load(stream);
        LoadFieldTable(stream, Self(), Kind::KFields);
    }
    void Store(TObjectStream &stream) override
    {
        Base::Store(stream);
        StoreFieldTable(stream, Self(), Kind::KFields);
    }

protected:
    void CopyFieldsTo(TStreamableObject &target) override
    {
        Base::CopyFieldsTo(target);
        CopyFieldTable(Self(), static_cast<Kind &>(target), Kind::KFields);
    }

private:
    Kind &Self() { return static_cast<Kind &>(*this); }
    const Kind &Self() const { return static_cast<const Kind &>(*this); }
};
