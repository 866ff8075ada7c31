#pragma once
// The comparer behind every sortable list: the current sort key, a compare event and a history
// of earlier keys, newest first, that break ties.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class TObjectStream;

// A bounded list.
class TCustomHistory : public QObject {
    Q_OBJECT
public:
    explicit TCustomHistory(QObject *owner = nullptr);
    qint32 MaxCount() const { return FMaxCount; }
    qint32 Count() const { return FCount; }
    // A negative count becomes 1; only the newest entries that fit remain.
    virtual void SetMaxCount(qint32 count);
    virtual void Clear();

protected:
    // Keeps the newest count entries.
    virtual void Truncate(qint32 count) = 0;
    qint32 FMaxCount = 10;
    qint32 FCount = 0;
};

// Integer keys, newest first, each at most once.
class TIntHistory : public TCustomHistory {
    Q_OBJECT
public:
    using TCustomHistory::TCustomHistory;
    qint32 Items(qint32 index) const;
    qint32 IndexOf(qint32 key) const;
    void Remove(qint32 key);
    // Puts the key in front; a full history drops its oldest key.
    void Add(qint32 key);
    void Clear() override;

protected:
    void Truncate(qint32 count) override;

private:
    std::vector<qint32> FItems;
};

class TCompare : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool CompareHistory READ GetCompareHistory WRITE SetCompareHistory)
    Q_PROPERTY(qint32 CompareKey READ GetCompareKey WRITE SetCompareKey)
public:
    using TCompareEvent = std::function<void(const void *key1, const void *key2, qint32 compareKey, qint32 &result)>;
    using TCompareKeyChangeEvent = std::function<void(TCompare *sender, qint32 newCompareKey)>;
    using TCompareKeyEditEvent = std::function<void(TCompare *sender, qint32 &compareKey)>;
    using TFormatChangeEvent = std::function<void(TCompare *sender, bool newFirstLineOnly, qint32 newRowMask,
                                                  qint64 newColMask, quint8 changeType)>;
    using TFormatEditEvent =
        std::function<void(TCompare *sender, bool &firstLineOnly, qint32 &rowMask, qint64 &colMask)>;

    explicit TCompare(QObject *owner = nullptr);
    ~TCompare() override;

    bool GetCompareHistory() const { return FCompareHistory; }
    void SetCompareHistory(bool value);
    qint32 GetCompareKey() const { return FCompareKey; }
    virtual void SetCompareKey(qint32 value);
    // Stores and records the key without an event or wait cursor.
    void SetCompareKeyQuiet(qint32 value);
    // The key history; none until a key has been recorded.
    TIntHistory *KeyHistory() const { return FHistory; }

    bool FirstLineOnly() const { return FFirstLineOnly; }
    qint32 RowMask() const { return FRowMask; }
    qint64 ColMask() const { return FColMask; }
    virtual void SetFirstLineOnly(bool value);
    virtual void SetRowMask(qint32 value);
    virtual void SetColMask(qint64 value);

    virtual QString GetCaption() const { return {}; }
    virtual void SetCaption(const QString &) {}
    virtual bool IsCaptionStored() const { return !GetCaption().isEmpty(); }
    virtual QString GetHint() const { return GetCaption(); }
    virtual void SetHint(const QString &) {}
    virtual bool IsHintStored() const;

    // Negative, 0 or positive; -1 without a handler.
    virtual qint32 Compare(const void *key1, const void *key2) const;
    virtual void EditCompareKey();
    virtual void EditFormat();
    virtual void LoadCompareKey(TObjectStream &stream);
    virtual void StoreCompareKey(TObjectStream &stream);
    virtual void ResetCompareKey() { FCompareKey = 0; }
    virtual void FormatChanged(quint8 changeType);

    TCompareEvent OnCompare;
    TCompareKeyChangeEvent OnCompareKeyChange;
    TCompareKeyEditEvent OnCompareKeyEdit;
    TFormatChangeEvent OnFormatChange;
    TFormatEditEvent OnFormatEdit;

protected:
    // Store a switch without firing the format change (loading, resets).
    void StoreFirstLineOnly(bool value) { FFirstLineOnly = value; }
    void StoreRowMask(qint32 value) { FRowMask = value; }
    void StoreColMask(qint64 value) { FColMask = value; }

private:
    void RecordKey(qint32 value);

    bool FCompareHistory = true;
    qint32 FCompareKey = 0;
    bool FFirstLineOnly = false;
    qint32 FRowMask = 0;
    qint64 FColMask = 0;
    TIntHistory *FHistory = nullptr; // owned (child object)
};
