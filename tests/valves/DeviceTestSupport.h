#pragma once
// Stream helpers of the tests of valve and fitting catalogue items: the bytes an object writes with
// its class code in the current and the 16-bit form, and the object read back from them.
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamableObject.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TCatCollection;

// The whole record with its registration (or short) code.
QByteArray StoredObject(TStreamableObject &object, bool form16 = false);
// Reads one record; none when the bytes hold none. Fails the test when bytes are left over.
std::unique_ptr<TStreamableObject> ReadStoredObject(const QByteArray &bytes, bool form16 = false);
// Written, read back and written again: the second bytes (the test compares them to the first).
QByteArray RewrittenObject(const QByteArray &bytes, bool form16 = false);
// The bytes of the stream from its start to its end.
QByteArray Bytes(TObjectStream &stream);
// The fields an object stores in the 16-bit form (8-bit texts), and a new object of class T that
// loads them (failing the test when bytes are left over).
QByteArray Stored16(TStreamableObject &object);
template <class T> std::unique_ptr<T> Read16(const QByteArray &bytes)
{
    TObjectStream stream;
    stream.SetTextWidth(false);
    stream.Write(bytes.constData(), bytes.size());
    stream.SetPosition(0);
    auto item = std::make_unique<T>();
    item->Load16(stream);
    EXPECT_EQ(stream.BytesLeft(), 0);
    return item;
}

// The object read back from its record and a copy of it, after expecting that the record is read
// whole and that both write it again alike.
struct TStoredAlike {
    std::unique_ptr<TStreamableObject> Read, Copy;
};
TStoredAlike ExpectStoredAlike(TStreamableObject &object);
// ExpectStoredAlike, and the record starts with the class code.
TStoredAlike ExpectStoredAsClass(TStreamableObject &object, quint32 code);

// Stores the items, makes the stored length of the text too long for the file and loads them
// again: expects the one item holding the text to be skipped and answers the symbols of those read.
QStringList SymbolsReadWithOverlongText(TCatCollection &items, const QString &text);
