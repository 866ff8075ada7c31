#pragma once
// The per-device lists of a record's shown fields and column fields (devices 2 to 5), and the
// record operations over them: widths and their fitting to a total width, layout copies,
// comparison of two items by one field, texts over the fields. The operations are members of
// TCustomQXDBRecord, defined with the record (records/record/QXDBRecord.cpp); here stays the
// sort and format dialog. The lists are built lazily and dropped when the fields, the record's
// Visible or its format change.
#include <QList>
#include <QString>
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

class QObject;
class TCustomQXDBRecord;

// The sort and format dialog over Record's field descriptions; its caption is Title, " - " when
// Title is not blank, and "Formatierung" (Mode 0) or "Sortierung" (Mode 1). The dialog's result
// after OK, else Value.
qint64 ShowSortFormatDialog(QObject *listData, TCustomQXDBRecord *record, const QString &title, quint8 mode,
                            qint64 value);
qint64 ShowFormatDialog(QObject *listData, TCustomQXDBRecord *record, const QString &title, qint64 value);
// Sort mode: the 32-bit value goes in sign-extended, the low half comes back.
qint32 ShowSortDialog(QObject *listData, TCustomQXDBRecord *record, const QString &title, qint32 value);
