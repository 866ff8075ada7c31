#pragma once
// Look-ups that keep no entry list: the entry at a position is computed on request into one
// scratch entry, which the next request overwrites (use an entry before asking for the next).
// Numbers over a range and a list of strings.
#include "records/lookups/LookUpItems.h"

#include <QPixmap>
#include <memory>

// The scratch entry: its glyph is a bitmap the look-up draws.
class TScratchLookUpItem : public TLookUpItemId64 {
public:
    QPixmap Glyph;
    // Refills every value of the entry.
    void Assign(const QString &caption, const QString &hint, const QString &idStr, qint32 id, bool enabled);

protected:
    QPixmap *DefaultGlyph() const override { return Glyph.isNull() ? nullptr : const_cast<QPixmap *>(&Glyph); }
    qint64 DefaultGlyphId() const override { return GlyphKey; }
};

class TCustomLookUp2 : public TCustomLookUp {
    Q_OBJECT
public:
    explicit TCustomLookUp2(QObject *owner = nullptr);
    ~TCustomLookUp2() override;
    TScratchLookUpItem *Scratch() const { return FScratch.get(); }

private:
    std::unique_ptr<TScratchLookUpItem> FScratch;
};

class TCustomLookUp3 : public TCustomLookUp2 {
    Q_OBJECT
public:
    using TCustomLookUp2::TCustomLookUp2;
    // Texts with one "%s".
    QString CaptionMask() const { return FCaptionMask; }
    void SetCaptionMask(const QString &value);
    QString HintMask() const { return FHintMask; }
    void SetHintMask(const QString &value);

protected:
    QString Masked(const QString &mask, const QString &text) const;

private:
    QString FCaptionMask;
    QString FHintMask;
};

class TNumLookUp : public TCustomLookUp3 {
    Q_OBJECT
public:
    explicit TNumLookUp(QObject *owner = nullptr);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value);
    double Increment() const { return FIncrement; }
    // A magnitude below 1e-9 becomes 1e-9 with its sign (0 becomes +1e-9).
    void SetIncrement(double value);
    int DisplayLength() const { return FDisplayLength; }
    void SetDisplayLength(int value);
    quint8 NumFp = 0;

    // Up to 1000 values; more give no entries.
    int GetCount() const override;
    TCustomLookUpItem *GetItem(int index) const override;

private:
    double FMinValue = 0;
    double FMaxValue = 10;
    double FIncrement = 1;
    int FDisplayLength = 0;
};

class TStringsLookUp : public TCustomLookUp3 {
    Q_OBJECT
public:
    explicit TStringsLookUp(QObject *owner = nullptr);
    QStringList ItemsStr() const { return FItems; }
    void SetItemsStr(const QStringList &items);
    void Clear() override;
    int GetCount() const override { return int(FItems.size()); }
    TCustomLookUpItem *GetItem(int index) const override;

private:
    QStringList FItems;
};
