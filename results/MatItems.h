#pragma once
// Lists of material rows. TMatItems merges the installation items offered to it into sorted rows
// (binary search by ItemsCompare) and lets its owner set decide through six events what a row and
// a sub-row are and how they grow. TMatItemsArray keeps one such list per pipe system, ordered by
// the list's header symbol, each configured from a template list.
#include "results/MatRows.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TCompare;
class TCustomDBTabData;
class TCustomQXDBRecord;
class TMatCat;

class TMatItems : public QObject {
    Q_OBJECT
public:
    using TGetNewMatItemEvent = std::function<void(TMatItems *sender, TLinesItem *instItem, TCustomMatItem *&newMatItem)>;
    using TGetNewMatSubItemEvent =
        std::function<void(TMatItems *sender, TLinesItem *instItem, TCustomMatSubItem *&newMatSubItem)>;
    using TIncMatItemEvent = std::function<void(TMatItems *sender, TLinesItem *instItem, TCustomMatItem *matItem)>;
    using TIncMatSubItemEvent =
        std::function<void(TMatItems *sender, TLinesItem *instItem, TCustomMatSubItem *matSubItem)>;
    using TCompareInstItemAndSubItemEvent =
        std::function<void(TMatItems *sender, TLinesItem *instItem, TCustomMatSubItem *matSubItem, qint32 &result)>;
    using TCompareSubItemsEvent = std::function<void(TMatItems *sender, TCustomMatSubItem *subItem1,
                                                     TCustomMatSubItem *subItem2, qint32 &result)>;

    explicit TMatItems(QObject *owner = nullptr);
    ~TMatItems() override;

    TMatCat *GetMatCat() const;
    void SetMatCat(TMatCat *cat);
    TCompare *GetItemsCompare() const;
    TCompare *GetSubItemsCompare() const;
    // A different comparer re-sorts its collection.
    void SetItemsCompare(TCompare *compare);
    void SetSubItemsCompare(TCompare *compare);
    TCustomQXDBRecord *GetMatItemsHeaderRecord() const;
    void SetMatItemsHeaderRecord(TCustomQXDBRecord *record);
    // The first row's header symbol; empty for an empty list.
    QString GetMatItemsHeaderItemDisplaySymbol() const;

    // Offers one installation item; an item left out of the materials changes nothing.
    void AddInstItem(const QString &pipeSymbol, const QString &symbol, TLinesItem *instItem);
    void AddInstItemBySymbol(const QString &symbol, TLinesItem *instItem) { AddInstItem({}, symbol, instItem); }
    void Clear();
    // The row collection; a damaged stream raises EObjectStream.
    void LoadItems(TObjectStream &stream);
    void StoreItems(TObjectStream &stream);
    qint32 GetCount() const;
    TCustomMatItem *GetItem(qint32 index) const;
    // Every sub-row of every row, sorted by SubItemsCompare (not owned).
    TCustomSortedCollection &AllSubItems() { return *FAllSubItems; }
    // Rows without sub-rows stand in the sub-row table themselves.
    void RegisterItemsAsSubItems();
    void UpdateLineCount();
    qint32 GetLineCount() const;
    // The record and object of a table line: the header record, or the row holding the line.
    bool GetRowRecordAndObject(qint32 &row, TCustomQXDBRecord *&record, TStreamableObject *&object);
    // OnCompareMatItemSubItems, or 1 without it.
    qint32 CompareSubItems(TCustomMatSubItem *subItem1, TCustomMatSubItem *subItem2);
    // Re-sorts the rows or all sub-rows by their comparer.
    void ResortItems();
    void ResortSubItems();
    // Copies the comparers, catalogue, header record and events of another list.
    void CopySettingsFrom(const TMatItems &other);

    TGetNewMatItemEvent OnGetNewMatItem;
    TGetNewMatSubItemEvent OnGetNewMatSubItem;
    TIncMatItemEvent OnIncMatItem;
    TIncMatSubItemEvent OnIncMatSubItem;
    TCompareInstItemAndSubItemEvent OnCompareInstItemAndSubItem;
    TCompareSubItemsEvent OnCompareMatItemSubItems;

private:
    void BindSubItemsCompare(TCustomMatItem *row);
    mutable qint32 FLineCount = 0;
    QPointer<TMatCat> FMatCat;
    std::unique_ptr<TCompareObjectSortedCollection> FItems;
    std::unique_ptr<TCompareObjectSortedCollection> FAllSubItems;
    QPointer<TCustomQXDBRecord> FHeaderRecord;
};

// Lists in order of their header symbols (the language's order, case counting).
class TDefMatItemsArrayCompare : public TCompare {
    Q_OBJECT
public:
    using TCompare::TCompare;
    qint32 Compare(const void *key1, const void *key2) const override;
};
TDefMatItemsArrayCompare &DefMatItemsArrayCompare();

class TMatItemsArray : public QObject {
    Q_OBJECT
public:
    explicit TMatItemsArray(QObject *owner = nullptr);
    ~TMatItemsArray() override;

    TMatItems *GetMatItems() const { return FTemplate.data(); }
    void SetMatItems(TMatItems *matItems);
    // Offers the item to the list of its pipe symbol, made from the template when missing.
    void AddInstItemToGroup(const QString &pipeSymbol, const QString &symbol, TLinesItem *instItem);
    // Lists with an owner are cleared, the others freed.
    void Clear();
    void CollectSubItems();
    qint32 GetCount() const;
    TMatItems *GetItem(qint32 index) const;
    // Places a list (the caller keeps an owned one; one without owner is freed with the array).
    void AddList(TMatItems *list);
    TCustomSortedCollection &AllSubItems() { return *FAllSubItems; }
    void UpdateLineCount();
    qint32 GetLineCount() const;
    bool GetRowRecordAndObject(qint32 &row, TCustomQXDBRecord *&record, TStreamableObject *&object);

private:
    QList<TMatItems *> FLists; // sorted by header symbol; lists without an owner are owned
    std::unique_ptr<TCompareObjectSortedCollection> FAllSubItems;
    QPointer<TMatItems> FTemplate;
    mutable qint32 FLineCount = 0;
};

// Re-sorts a set's rows and sub-rows and refreshes their tables when a table's compare key changes
// to 0 or more; a negative key changes nothing.
void ResortOnCompareKeyChange(TMatItems *items, TCustomDBTabData *rows, TCustomDBTabData *subRows);
