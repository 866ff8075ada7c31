/*
 * Packs a record's field descriptions, a caption and a 64-bit value into a request for the
 * installed dialog runner, and joins the two halves that come back.
 */
#include "records/viewformats/RecordColumns.h"

#include "lib/text/NumberedTexts.h"
#include "records/viewformats/RecordViewFormats.h"
#include "records/viewformats/SortFormatDialog.h"

namespace {

constexpr qint64 KFormatCaptionText = 68910;
constexpr qint64 KSortCaptionText = 68911;

} // namespace

qint64 ShowSortFormatDialog(QObject *listData, TCustomQXDBRecord *record, const QString &title, quint8 mode,
                            qint64 value)
{
    TSortFormatRequest request;
    request.ListData = listData;
    request.Mode = mode;
    // The value travels as two halves: 0x0000000100000002 gives low 2 and high 1.
    request.ValueLow = quint32(quint64(value));
    request.ValueHigh = quint32(quint64(value) >> 32);
    if (record)
        record->GetFieldDescriptions(request.Items);
    request.Caption = title;
    if (!title.trimmed().isEmpty())
        request.Caption += QStringLiteral(" - ");
    if (mode == 0)
        request.Caption += LoadNumberedText(KFormatCaptionText);
    else if (mode == 1)
        request.Caption += LoadNumberedText(KSortCaptionText);
    const TSortFormatRunner &runner = SortFormatDialogRunner();
    quint32 low = 0;
    quint32 high = 0;
    // The runner is tested first because calling an empty std::function throws; the halves are
    // used only after OK.
    if (!runner || !runner(request, low, high))
        return value;
    return qint64((quint64(high) << 32) | low);
}

qint64 ShowFormatDialog(QObject *listData, TCustomQXDBRecord *record, const QString &title, qint64 value)
{
    return ShowSortFormatDialog(listData, record, title, 0, value);
}

qint32 ShowSortDialog(QObject *listData, TCustomQXDBRecord *record, const QString &title, qint32 value)
{
    // A value of -1 goes in as 64 set bits; the casts keep the low 32 and give -1 back.
    return qint32(quint32(quint64(ShowSortFormatDialog(listData, record, title, 1, qint64(value)))));
}
