#pragma once
// A record's own fields listed once, in stream order, as a table of members that drives reading,
// writing, copying and the test for an unentered record, so that the four cannot drift apart.
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

// One own field of a streamed record, by its member: an 8-byte real, an int32, a text (the
// stream's string), a byte or a word.
template <class Row>
struct TStreamField {
    constexpr TStreamField(double Row::*real) : Real(real) {}
    constexpr TStreamField(qint32 Row::*whole) : Whole(whole) {}
    constexpr TStreamField(QString Row::*text) : Text(text) {}
    constexpr TStreamField(quint8 Row::*byte) : Byte(byte) {}
    constexpr TStreamField(quint16 Row::*word) : Word(word) {}
    double Row::*Real = nullptr;
    qint32 Row::*Whole = nullptr;
    QString Row::*Text = nullptr;
    quint8 Row::*Byte = nullptr;
    quint16 Row::*Word = nullptr;
};

template <class Row, class Fields>
void LoadFieldTable(TObjectStream &stream, Row &row, const Fields &fields)
{
    for (const TStreamField<Row> &field : fields) {
        if (field.Real)
            row.*field.Real = stream.ReadDouble();
        else if (field.Whole)
            row.*field.Whole = stream.ReadInteger();
        else if (field.Text)
            row.*field.Text = stream.ReadString();
        else if (field.Byte)
            row.*field.Byte = stream.ReadByte();
        else
            row.*field.Word = stream.ReadWord();
    }
}

template <class Row, class Fields>
void StoreFieldTable(TObjectStream &stream, const Row &row, const Fields &fields)
{
    for (const TStreamField<Row> &field : fields) {
        if (field.Real)
            stream.WriteDouble(row.*field.Real);
        else if (field.Whole)
            stream.WriteInteger(row.*field.Whole);
        else if (field.Text)
            stream.WriteString(row.*field.Text);
        else if (field.Byte)
            stream.WriteByte(row.*field.Byte);
        else
            stream.WriteWord(row.*field.Word);
    }
}

template <class Row, class Fields>
void CopyFieldTable(const Row &from, Row &to, const Fields &fields)
{
    for (const TStreamField<Row> &field : fields) {
        if (field.Real)
            to.*field.Real = from.*field.Real;
        else if (field.Whole)
            to.*field.Whole = from.*field.Whole;
        else if (field.Text)
            to.*field.Text = from.*field.Text;
        else if (field.Byte)
            to.*field.Byte = from.*field.Byte;
        else
            to.*field.Word = from.*field.Word;
    }
}

// True when no field of the table is entered: reals and int32s undefined, texts blank, bytes and
// words 0.
template <class Row, class Fields>
bool FieldTableUndefined(const Row &row, const Fields &fields)
{
    for (const TStreamField<Row> &field : fields) {
        const bool entered = field.Real    ? !IsUndefinedReal(row.*field.Real)
                             : field.Whole ? !IsUndefinedInt(row.*field.Whole)
                             : field.Text  ? !IsBlankText(row.*field.Text)
                             : field.Byte  ? row.*field.Byte != 0
                                           : row.*field.Word != 0;
        if (entered)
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
