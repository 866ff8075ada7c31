#pragma once
// Items held by several owners at once, and blocks of raw bytes shared that way
// (the file bytes of raster pictures placed on drawings).
#include "lib/streams/StreamableObject.h"

#include <QByteArray>
#include <QString>

class TSharedItem : public TStreamableObject {
    ZRG_STREAMABLE()
public:
    void AddRef() { ++FRefCount; }
    // The last holder clears the item; its owner frees it.
    void Release();
    qint32 RefCount() const { return FRefCount; }
    // A held item is never dropped as empty.
    bool IsEmpty() const override { return FRefCount < 1; }
    virtual void Clear() {}

protected:
    qint32 FRefCount = 0;
};

// Stored inline by its owner: a 32-bit size, then the bytes.
class TSharedBuffer : public TSharedItem {
    ZRG_STREAMABLE()
public:
    void SetData(const void *source, qint64 size);
    const QByteArray &Data() const { return FData; }
    virtual bool IsNil() const { return FData.isNull(); }
    virtual qint64 GetSize() const { return FData.size(); }
    void Clear() override { FData = QByteArray(); }

    // A stored size that is negative reads as no data; one larger than the bytes left raises
    // EObjectStream (cause -20) before anything is allocated.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QByteArray FData;
};

// ... then the name (the picture's file name).
class TSharedBufferWithName : public TSharedBuffer {
    ZRG_STREAMABLE()
public:
    const QString &Name() const { return FName; }
    void SetName(const QString &name) { FName = name; }
    void Clear() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FName;
};

// ... then a time stamp (a date-time as an 8-byte real).
class TSharedBufferWithNameTimeDate : public TSharedBufferWithName {
    ZRG_STREAMABLE()
public:
    double TimeStamp() const { return FTimeStamp; }
    void SetTimeStamp(double value) { FTimeStamp = value; }
    void Clear() override;
    void Load(TObjectStream &stream) override;
    // The older catalogue format holds the same fields.
    void Load16(TObjectStream &stream) override { Load(stream); }
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FTimeStamp = 0;
};
