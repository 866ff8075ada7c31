#include "DeviceTestSupport.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(stream.BytesLeft(), 0);
    return read;
}

QByteArray RewrittenObject(const QByteArray &bytes, bool form16)
{
    std::unique_ptr<TStreamableObject> read = ReadStoredObject(bytes, form16);
    return read ? StoredObject(*read, form16) : QByteArray();
}
