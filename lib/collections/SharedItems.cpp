/*
 * Counts the holders of a shared object and clears its content when the last one lets go; the
 * object itself is not freed here. The buffer classes add raw bytes, then a name, then a time
 * stamp. Each level calls its parent first when loading, storing and copying, so the fields lie in
 * the stream in that order and Load and Store must change together.
 */
#include "lib/collections/SharedItems.h"

#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

ZRG_STREAM_CLASS_INHERITED(TSharedItem, TStreamableObject)
ZRG_STREAM_CLASS_INHERITED(TSharedBuffer, TSharedItem)
ZRG_STREAM_CLASS_INHERITED(TSharedBufferWithName, TSharedBuffer)
ZRG_STREAM_CLASS_INHERITED(TSharedBufferWithNameTimeDate, TSharedBufferWithName)

void TSharedItem::Release()
{
    if (--FRefCount <= 0) {
        // A surplus release leaves the count at 0, not below it. Clear is virtual, so name and
        // time stamp go with the bytes.
        FRefCount = 0;
        Clear();
    }
}

void TSharedBuffer::SetData(const void *source, qint64 size)
{
    FData = size > 0 ? QByteArray(static_cast<const char *>(source), qsizetype(size)) : QByteArray();
}

void TSharedBuffer::Load(TObjectStream &stream)
{
    TSharedItem::Load(stream);
    // The old bytes go first, so a size of 0 or less leaves the item without data.
    FData = QByteArray();
    const qint32 size = stream.ReadInteger();
    if (size <= 0)
        return;
    FData = stream.ReadBytes(size);
}

void TSharedBuffer::Store(TObjectStream &stream)
{
    TSharedItem::Store(stream);
    stream.WriteInteger(qint32(FData.size()));
    stream.Write(FData.constData(), FData.size());
}

void TSharedBuffer::CopyFieldsTo(TStreamableObject &target)
{
    TSharedItem::CopyFieldsTo(target);
    auto &t = static_cast<TSharedBuffer &>(target);
    t.Clear();
    // The source's holders do not hold the copy, so its count starts at 0.
    t.FRefCount = 0;
    t.FData = FData;
}

void TSharedBufferWithName::Clear()
{
    TSharedBuffer::Clear();
    FName.clear();
}

void TSharedBufferWithName::Load(TObjectStream &stream)
{
    TSharedBuffer::Load(stream);
    FName = stream.ReadString();
}

void TSharedBufferWithName::Store(TObjectStream &stream)
{
    TSharedBuffer::Store(stream);
    stream.WriteString(FName);
}

void TSharedBufferWithName::CopyFieldsTo(TStreamableObject &target)
{
    TSharedBuffer::CopyFieldsTo(target);
    static_cast<TSharedBufferWithName &>(target).FName = FName;
}

void TSharedBufferWithNameTimeDate::Clear()
{
    TSharedBufferWithName::Clear();
    FTimeStamp = 0;
}

void TSharedBufferWithNameTimeDate::Load(TObjectStream &stream)
{
    TSharedBufferWithName::Load(stream);
    FTimeStamp = stream.ReadDouble();
}

void TSharedBufferWithNameTimeDate::Store(TObjectStream &stream)
{
    TSharedBufferWithName::Store(stream);
    stream.WriteDouble(FTimeStamp);
}

void TSharedBufferWithNameTimeDate::CopyFieldsTo(TStreamableObject &target)
{
    TSharedBufferWithName::CopyFieldsTo(target);
    static_cast<TSharedBufferWithNameTimeDate &>(target).FTimeStamp = FTimeStamp;
}
