#pragma once
// Small items for the collection tests: a value, a symbol, a line count and a tag that is neither
// stored nor part of emptiness, so that tests can tell items apart.
#include "lib/collections/ObjectCollection.h"
#include "lib/items/LinesItem.h"

#include <QString>
#include <QStringList>

class TTestItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    TTestItem() = default;
    TTestItem(qint32 value, const QString &symbol, const QString &tag = {})
        : Value(value)
        , Symbol(symbol)
        , Tag(tag.isEmpty() ? symbol : tag)
    {
    }
    ~TTestItem() override;

    qint32 Value = 0;
    QString Symbol;
    QString Tag;
    qint32 Lines = 1;

    quint32 GetCodeOffset() const override { return 0; } // the result form reads back
    QString GetSymbol() const override { return Symbol; }
    void SetSymbol(const QString &value) override { Symbol = value; }
    qint32 GetTyp() const override { return Value; }
    qint32 GetLineCount() const override { return Lines; }
    QString GetLineText(qint32 line, qint32 column) const override
    {
        return Tag + QLatin1Char(':') + QString::number(line) + QLatin1Char(':') + QString::number(column);
    }
    bool IsEmpty() const override { return Value == 0 && Symbol.isEmpty(); }

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;

    // Tags of the items freed since the last reset.
    static QStringList &Freed();

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

// Registers the test classes (again without harm).
void RegisterTestItems();

// The tags of a collection's items, "-" for an empty slot.
QStringList TagsOf(const TObjectCollection &collection);

// A collection of test items made from tags: "_" is an empty item, anything else an item with
// that symbol and the value of its position + 1.
void FillWithTags(TObjectCollection &collection, const QStringList &tags);
