#pragma once
// The rows of a series item: an owned collection of series rows, each row knowing its series,
// streamed and copied with the series, and bound by symbol to the items of its catalogue.
#include <QtGlobal>

#include <functional>
#include <memory>

class TCatItem;
class TCustomCat;
class TObjectCollection;
class TObjectStream;
class TSeriesItem;

class TSeriesRows {
public:
    TSeriesRows();
    ~TSeriesRows();
    TSeriesRows(const TSeriesRows &) = delete;
    TSeriesRows &operator=(const TSeriesRows &) = delete;

    TObjectCollection &Collection() const { return *FRows; }
    qint32 Count() const;
    // None outside the list.
    TSeriesItem *Row(qint32 index) const;
    // The item the row at the index is linked to; none outside the list or when unlinked.
    TCatItem *LinkedItem(qint32 index) const;
    template <class T>
    T *LinkedAs(qint32 index) const
    {
        return dynamic_cast<T *>(LinkedItem(index));
    }

    // Inserted at the index when it lies inside the list, appended otherwise; the row takes the
    // series as its own. Nothing for no row.
    void Insert(TCatItem *series, qint32 index, TSeriesItem *row);
    // Frees the row at the index; nothing outside the list.
    void Delete(qint32 index);
    // Every row takes the series as its own.
    void Adopt(TCatItem *series);

    // The rows read anew (the old ones freed) and adopted by the series.
    void Load(TObjectStream &stream, TCatItem *series);
    void Load16(TObjectStream &stream, TCatItem *series);
    void Store(TObjectStream &stream) const;
    void Store16(TObjectStream &stream) const;
    // Replaces the rows by copies of the other list's rows, adopted by the series.
    void CopyFrom(const TSeriesRows &other, TCatItem *series);

    // Binds every row to the item its symbol names (ResolveSeriesMember in owner, then in other):
    // accept gets the row and what was found (none when nothing was) and returns the member to link,
    // none to leave the row unlinked; it takes over into the series what the member brings. Every
    // row takes the series as its own.
    using TAccept = std::function<TCatItem *(TSeriesItem &row, TCatItem *found)>;
    void Bind(TCatItem *series, TCustomCat *owner, TCustomCat *other, const TAccept &accept);
    // Frees the rows linked to nothing.
    void DropUnlinked();

private:
    std::unique_ptr<TObjectCollection> FRows;
};
