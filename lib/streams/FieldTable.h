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
