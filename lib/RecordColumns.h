#pragma once
// The per-device lists of a record's shown fields and column fields (devices 2 to 5), and the
// record operations over them: widths and their fitting to a total width, layout copies,
// comparison of two items by one field, texts over the fields. The operations are members of
// TCustomQXDBRecord (lib/QXDBRecord.h).
#include <QList>
#include <optional>

class TCustomQXField;

struct TRecordFieldLists {
    // Index: device - 2. A device's list exists once its first field was added.
    std::optional<QList<TCustomQXField *>> Shown[4];
    std::optional<QList<TCustomQXField *>> Columns[4];

    void Clear()
    {
        for (auto &list : Shown)
            list.reset();
        for (auto &list : Columns)
            list.reset();
    }
    // None for devices outside 2 to 5 and for a device without a list.
    const QList<TCustomQXField *> *ShownOn(int device) const { return Get(Shown, device); }
    const QList<TCustomQXField *> *ColumnsOn(int device) const { return Get(Columns, device); }

private:
    static const QList<TCustomQXField *> *Get(const std::optional<QList<TCustomQXField *>> (&lists)[4], int device)
    {
        if (device < 2 || device > 5 || !lists[device - 2])
            return nullptr;
        return &*lists[device - 2];
    }
};
