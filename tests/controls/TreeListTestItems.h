/*
 * Supplies tree list tests with data that can be set and inspected directly. A field holds no
 * value of its own; it reads and writes the item its record is linked to at that moment, so an
 * item has to be linked before values mean anything. Without one, reads answer empty or undefined
 * values and writes are dropped. The item in turn names its tree node and its record to the tree.
 */
#pragma once
// Items and a record for the tree list tests: an item with a caption, a hint, a stored tree
// level, a grade and a few values, and fields that read and write those values of the item the
// record is linked to.
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "RecordTestDoubles.h"

#include <QString>

class TTreeTestItem : public TLinesItem {
public:
    explicit TTreeTestItem(const QString &caption = {}, quint16 level = 0, quint16 grade = 0)
        : Caption(caption), Level(level), Grade(grade)
    {
    }
    // Tells the node that its item is going, so a tree that outlives the item is not left with a
    // dead pointer.
    ~TTreeTestItem() override { DetachTreeNode(Node); }
    QString GetCaption() const override { return Caption; }
    QString GetHint() const override { return Hint; }
    quint16 GetTreeLevel() const override { return Level; }
    void SetTreeLevel(quint16 level) override { Level = level; }
    // Level follows the node as it is moved, while the grade is fixed by the test and decides
    // where the item may be dropped.
    quint16 GetStructureLevel() const override { return Grade; }
    TItemTreeNode *GetTreeNode() const override { return Node; }
    void SetTreeNode(TItemTreeNode *node) override { Node = node; }
    TCustomQXDBRecord *GetTreeRecord() const override { return Record; }

    QString Caption;
    QString Hint;
    quint16 Level;
    quint16 Grade;
    // Neither pointer is owned, and both stay null until a tree or a test sets them.
    TItemTreeNode *Node = nullptr;
    TCustomQXDBRecord *Record = nullptr;
    bool Flag = false;
    // Number and Real start undefined, which the field shows as empty text and therefore as null.
    qint32 Number = UndefInt;
    double Real = UndefReal;
};

// A field over one value of the linked TTreeTestItem, chosen by the data kind.
class TTreeItemField : public TQXField {
public:
    TTreeItemField(QObject *owner, int kind) : TQXField(owner), Kind(kind) {}
    int GetDataKind() const override { return Kind; }
    // Answers null both when nothing is linked and when the linked object is of another class, so
    // every accessor checks it.
    TTreeTestItem *Item() const { return dynamic_cast<TTreeTestItem *>(GetLinkedObject()); }
    QString GetText() override
    {
        TTreeTestItem *item = Item();
        if (!item)
            return {};
        switch (Kind) {
        case QXDataKind::Boolean:
            return item->Flag ? QStringLiteral("ja") : QStringLiteral("nein");
        case QXDataKind::Float:
        case QXDataKind::CalculatedFloat:
            return item->Real == UndefReal ? QString() : QString::number(item->Real);
        case QXDataKind::Integer:
        case QXDataKind::Word:
        case QXDataKind::Byte:
            return item->Number == UndefInt ? QString() : QString::number(item->Number);
        // Any kind not named above shows the caption.
        default:
            return item->Caption;
        }
    }
    QString GetDisplayText() override { return GetText(); }
    QVariant GetAsVariant() override { return GetText(); }
    // A linked Boolean is never null, since its text is always one of two words.
    bool IsNull() override { return !Item() || GetText().isEmpty(); }
    bool GetAsBoolean() override { return Item() && Item()->Flag; }
    void SetAsBoolean(bool value) override
    {
        if (Item())
            Item()->Flag = value;
        // Counted even without a linked item, so Writes tells how often a setter was called, not
        // how often a value changed.
        ++Writes;
    }
    qint32 GetAsInteger() override { return Item() ? Item()->Number : UndefInt; }
    void SetAsInteger(qint32 value) override
    {
        if (Item())
            Item()->Number = value;
        ++Writes;
    }
    double GetAsFloat() override { return Item() ? Item()->Real : UndefReal; }
    void SetAsFloat(double value) override
    {
        if (Item())
            Item()->Real = value;
        ++Writes;
    }
    void SetText(const QString &text) override
    {
        // Text goes to the caption whatever the kind; it is not parsed into Flag, Number or Real.
        if (Item())
            Item()->Caption = text;
        ++Writes;
    }
    double GetLowLimit() override { return Low; }
    double GetHighLimit() override { return High; }
    double GetIncrement() override { return Step; }

    int Kind;
    double Low = -1.1e17;
    double High = 1.1e17;
    double Step = -1e17;
    int Writes = 0;
};

// A record of item fields in a data module.
struct TTreeTestRecord {
    TTreeTestRecord()
    {
        Record = new TQXDBRecord(&Module);
        Record->setObjectName(QStringLiteral("R_Tree"));
    }
    // The order of the calls gives the field indices, starting at 0. Record and fields are created
    // with Module as their owner and are not deleted here.
    TTreeItemField *Add(const QString &name, int kind = QXDataKind::String, const QString &caption = {})
    {
        auto *field = new TTreeItemField(&Module, kind);
        field->setObjectName(name);
        field->SetTabCaption(caption.isEmpty() ? name : caption);
        field->SetRecord(Record);
        return field;
    }
    TDM_Example Module;
    TQXDBRecord *Record = nullptr;
};
