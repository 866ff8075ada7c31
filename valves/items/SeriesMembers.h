#pragma once
// The member rows of a valve or fitting series: an owned collection of series rows, each row
// knowing its series, and the valve or fitting item each row is linked to.
#include <memory>

class TCatDztOrFittItem0;
class TCatItem;
class TObjectCollection;
class TSeriesItem;

class TSeriesMembers {
public:
    TSeriesMembers();
    ~TSeriesMembers();
    TSeriesMembers(const TSeriesMembers &) = delete;
    TSeriesMembers &operator=(const TSeriesMembers &) = delete;

    // The collection itself (count, load, store, compact, ...).
    TObjectCollection *operator->() const { return FRows.get(); }
    TObjectCollection &Rows() const { return *FRows; }

    // The row at the index; none outside the list or for an object that is no series row.
    TSeriesItem *Row(int index) const;
    // The valve or fitting item the row at the index is linked to; none when it is not linked.
    TCatDztOrFittItem0 *Item(int index) const;
    // Inserted at the index when it lies inside the list, appended otherwise; the row takes the
    // series as its own.
    void Insert(TCatItem *series, int index, TSeriesItem *member);
    // Frees the row at the index; nothing outside the list.
    void Delete(int index);
    // Every row takes the series as its own (after loading or copying).
    void Adopt(TCatItem *series);
    // Replaces the rows by copies of the other list's rows, adopted by the series.
    void CopyFrom(const TSeriesMembers &other, TCatItem *series);

private:
    std::unique_ptr<TObjectCollection> FRows;
};
