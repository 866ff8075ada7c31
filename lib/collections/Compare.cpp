/*
 * Orders list entries through the OnCompare handler and remembers recent sort keys to break ties.
 * SetCompareKey stores a key and records it in a history created on first use; Compare then asks
 * the handler about the recorded keys until one tells the entries apart. The format setters store
 * a value and report the whole format to OnFormatChange with a code for what changed.
 */
#include "lib/collections/Compare.h"

#include "lib/streams/ObjectStream.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>
#include <QGuiApplication>

// ------------------------------------------------------------------ histories

TCustomHistory::TCustomHistory(QObject *owner)
    : QObject(owner)
{
}

void TCustomHistory::SetMaxCount(qint32 count)
{
    if (count < 0)
        count = 1;
    // Zero is kept as a limit: it empties the history and makes TIntHistory::Add store nothing.
    FMaxCount = count;
    if (FCount > count)
        Truncate(count);
}

void TCustomHistory::Clear() { FCount = 0; }

qint32 TIntHistory::Items(qint32 index) const { return FItems.at(size_t(index)); }

qint32 TIntHistory::IndexOf(qint32 key) const
{
    for (qint32 i = 0; i < FCount; ++i)
        if (FItems[size_t(i)] == key)
            return i;
    return -1;
}

void TIntHistory::Remove(qint32 key)
{
    const qint32 index = IndexOf(key);
    if (index < 0)
        return;
    if (FCount == 1) {
        Clear();
        return;
    }
    FItems.erase(FItems.begin() + index);
    FCount = qint32(FItems.size());
}

void TIntHistory::Add(qint32 key)
{
    // Removing first moves a known key to the front instead of doubling it. With a limit of 3,
    // adding 2 to 5, 2, 9 gives 2, 5, 9; adding 7 then drops 9 and gives 7, 2, 5.
    Remove(key);
    if (FMaxCount <= 0)
        return;
    if (FCount >= FMaxCount)
        Truncate(FMaxCount - 1);
    FItems.insert(FItems.begin(), key);
    FCount = qint32(FItems.size());
}

void TIntHistory::Clear()
{
    FItems.clear();
    TCustomHistory::Clear();
}

void TIntHistory::Truncate(qint32 count)
{
    FItems.resize(size_t(qMax(0, count)));
    FCount = qint32(FItems.size());
}

// ------------------------------------------------------------------ comparer

TCompare::TCompare(QObject *owner)
    : QObject(owner)
{
}

TCompare::~TCompare() = default;

void TCompare::SetCompareHistory(bool value)
{
    if (value == FCompareHistory)
        return;
    FCompareHistory = value;
    if (!value) {
        delete FHistory;
        // Compare and RecordKey test this pointer, so it must not outlive the object. Compare now
        // goes back to FCompareKey alone.
        FHistory = nullptr;
    }
}

void TCompare::RecordKey(qint32 value)
{
    if (value < 0 || !FCompareHistory)
        return;
    if (!FHistory)
        FHistory = new TIntHistory(this);
    FHistory->Add(value);
}

void TCompare::SetCompareKey(qint32 value)
{
    if (value == FCompareKey)
        return;
    TWaitCursor wait;
    // Stored before the event, so a handler that reads the key sees the new one, and setting the
    // same key again returns early. A negative key is stored without history or event.
    FCompareKey = value;
    if (value >= 0) {
        RecordKey(value);
        if (OnCompareKeyChange)
            OnCompareKeyChange(this, value);
    }
}

void TCompare::SetCompareKeyQuiet(qint32 value)
{
    FCompareKey = value;
    RecordKey(value);
}

void TCompare::SetFirstLineOnly(bool value)
{
    if (value == FFirstLineOnly)
        return;
    FFirstLineOnly = value;
    FormatChanged(3);
}

void TCompare::SetRowMask(qint32 value)
{
    if (value == FRowMask)
        return;
    FRowMask = value;
    FormatChanged(1);
}

void TCompare::SetColMask(qint64 value)
{
    if (value == FColMask)
        return;
    FColMask = value;
    FormatChanged(2);
}

bool TCompare::IsHintStored() const
{
    const QString hint = GetHint();
    return !hint.isEmpty() && hint != GetCaption();
}

qint32 TCompare::Compare(const void *key1, const void *key2) const
{
    qint32 result = -1;
    if (!OnCompare)
        return result;
    // Once a history exists it decides alone and FCompareKey is not consulted. If key 2 yields 0
    // and the older key 5 yields 1, the answer is 1; a tie on all keys leaves 0.
    if (FHistory) {
        if (FHistory->Count() == 0)
            return -1;
        for (qint32 i = 0; i < FHistory->Count(); ++i) {
            OnCompare(key1, key2, FHistory->Items(i), result);
            if (result != 0)
                break;
        }
        return result;
    }
    OnCompare(key1, key2, FCompareKey, result);
    return result;
}

void TCompare::EditCompareKey()
{
    if (!OnCompareKeyEdit)
        return;
    qint32 key = FCompareKey;
    OnCompareKeyEdit(this, key);
    SetCompareKey(key);
}

void TCompare::EditFormat()
{
    if (!OnFormatEdit)
        return;
    bool firstLineOnly = FFirstLineOnly;
    qint32 rowMask = FRowMask;
    qint64 colMask = FColMask;
    // The handler edits copies, and each setter fires its own event on a real change, so up to
    // three follow, in the order 3, 1, 2; the first still carries the old masks.
    OnFormatEdit(this, firstLineOnly, rowMask, colMask);
    SetFirstLineOnly(firstLineOnly);
    SetRowMask(rowMask);
    SetColMask(colMask);
}

void TCompare::LoadCompareKey(TObjectStream &stream) { FCompareKey = stream.ReadInteger(); }

void TCompare::StoreCompareKey(TObjectStream &stream) { stream.WriteInteger(FCompareKey); }

void TCompare::FormatChanged(quint8 changeType)
{
    if (OnFormatChange)
        OnFormatChange(this, FFirstLineOnly, FRowMask, FColMask, changeType);
}
