/*
 * Helpers that write objects to a stream, read them back and compare the raw bytes. StoredObject
 * and ReadStoredObject are the two directions, and the round-trip checks are built on them. A flag
 * selects one of two stored forms, and it must be the same for writing and reading.
 */
#include "DeviceTestSupport.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/items/CatItem.h"

#include <gtest/gtest.h>
#include <cstring>

QByteArray StoredObject(TStreamableObject &object, bool form16)
{
    TObjectStream stream;
    stream.SetTextWidth(!form16);
    form16 ? stream.WriteObject16(&object) : stream.WriteObject(&object);
    const qint64 end = stream.GetPosition();
    stream.SetPosition(0);
    return stream.ReadBytes(end);
}

std::unique_ptr<TStreamableObject> ReadStoredObject(const QByteArray &bytes, bool form16)
{
    TObjectStream stream;
    stream.SetTextWidth(!form16);
    stream.Write(bytes.constData(), bytes.size());
    stream.SetPosition(0);
    std::unique_ptr<TStreamableObject> read(form16 ? stream.ReadObject16() : stream.ReadObject());
    // An EXPECT, because the ASSERT macros of gtest need a function that returns void. Bytes left
    // over mean that the reader and the writer disagree about the layout.
    EXPECT_EQ(stream.BytesLeft(), 0);
    return read;
}

QByteArray RewrittenObject(const QByteArray &bytes, bool form16)
{
    std::unique_ptr<TStreamableObject> read = ReadStoredObject(bytes, form16);
    // A failed read gives an empty array, so a comparison with the non-empty input fails instead
    // of crashing.
    return read ? StoredObject(*read, form16) : QByteArray();
}

QByteArray Bytes(TObjectStream &stream)
{
    stream.SetPosition(0);
    return stream.ReadBytes(stream.BytesLeft());
}

QByteArray Stored16(TStreamableObject &object)
{
    TObjectStream stream;
    stream.SetTextWidth(false);
    object.Store16(stream);
    return Bytes(stream);
}

TStoredAlike ExpectStoredAlike(TStreamableObject &object)
{
    const QByteArray bytes = StoredObject(object);
    TStoredAlike alike{ReadStoredObject(bytes), std::unique_ptr<TStreamableObject>(object.MakeCopy())};
    EXPECT_NE(alike.Read, nullptr);
    if (alike.Read)
        EXPECT_EQ(StoredObject(*alike.Read), bytes);
    EXPECT_EQ(StoredObject(*alike.Copy), bytes);
    return alike;
}

TStoredAlike ExpectStoredAsClass(TStreamableObject &object, quint32 code)
{
    SCOPED_TRACE(testing::Message() << "class code " << code);
    const QByteArray bytes = StoredObject(object);
    quint32 stored = 0;
    // The class code is the first four bytes; shorter output leaves the value at 0 instead of
    // reading past the end.
    if (bytes.size() >= 4)
        memcpy(&stored, bytes.constData(), 4);
    EXPECT_EQ(stored, code);
    return ExpectStoredAlike(object);
}

QStringList SymbolsReadWithOverlongText(TCatCollection &items, const QString &text)
{
    TObjectStream stream;
    items.Store(stream);
    QByteArray bytes = Bytes(stream);
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const qsizetype at = bytes.indexOf(utf16);
    // The two bytes in front of the text are overwritten below, so the position must leave room
    // for them.
    EXPECT_GT(at, 2) << "the text is stored";
    if (at <= 2)
        return {};
    bytes[at - 2] = char(0xFF); // a text longer than the file
    bytes[at - 1] = char(0xFF);
    TObjectStream damaged;
    damaged.Write(bytes.constData(), bytes.size());
    damaged.SetPosition(0);
    TCatCollection read;
    read.LoadFromStream(damaged);
    // The damage may cost one entry alone; the others must still load, and their symbols go back
    // to the caller.
    EXPECT_EQ(read.SkippedCount(), 1);
    QStringList symbols;
    for (qint32 i = 0; i < read.Count(); ++i)
        symbols << read.ItemAs<TCatItem>(i)->GetSymbol();
    return symbols;
}
