#pragma once
// Diagnostics: the numbered messages that item checks report, and the writer that collects them.
// Checks reach the writer that is current while an item checks itself; the diagnostics list
// leads from a message back to its item, row and field.
#include "lib/CheckResult.h"

#include <QVariantList>
#include <memory>
#include <vector>

// One diagnostic message: a message number with its parameters, the level, the item, the row and
// the key of the field that raised it.
class TErrorItem : public TParamsObject {
public:
    TErrorItem();

    QString GetText() const override;
    void CopyTo(std::unique_ptr<TParamsObject> &target) const override;

    quint8 Level = 0;
    qint32 ItemIdent = -1;   // identifier of the item concerned; -1 none
    qint32 Row = -1;         // table row; negative when the message concerns no row
    qint32 FieldKey = 0;     // key of the field that raised it; 0 none
    qint32 Numbers[4] = {0, 0, 0, 0};  // numbering integers the check passed on unchanged
    // What the last check result said when the message was added (the reason of a field error).
    QString Detail;
};

class TCustomErrorsWriter {
public:
    TCustomErrorsWriter();
    virtual ~TCustomErrorsWriter();
    TCustomErrorsWriter(const TCustomErrorsWriter &) = delete;
    TCustomErrorsWriter &operator=(const TCustomErrorsWriter &) = delete;

    // Context taken over by every message added while set.
    qint32 CurrentItemIdent = -1;
    qint32 CurrentRow = -1;

    const std::vector<std::unique_ptr<TErrorItem>> &Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    TErrorItem *Item(int index) const;
    void Clear();
    bool HasFieldErrors() const { return FHasFieldErrors; }
    // The highest level among the messages; 0 without messages.
    quint8 WorstLevel() const;

    // A diagnostic raised by a field: MsgId, the text parameter Param and then Text (a text of "~~"
    // is not added), Number and the field key; the reason comes from the last check result.
    void AddFieldError(qint32 msgId, qint32 code, const QString &text, const QString &param, qint32 number,
                       qint32 fieldKey, qint32 reserved = 0);
    // The same with an argument list.
    void AddFieldErrorFmt(qint32 msgId, qint32 code, const QString &text, const QVariantList &args, qint32 number,
                          qint32 fieldKey, qint32 reserved = 0);
    // The same with a symbol parameter first; N1 to N3 are the item's numbering.
    void AddFieldErrorSymbol(qint32 msgId, qint32 code, const QString &text, const QVariantList &args,
                             const TSymbolParam &symbol, qint32 fieldKey, qint32 n1, qint32 n2, qint32 n3,
                             qint32 n4 = 0);
    void AddFieldErrorSymbols(qint32 msgId, qint32 code, const QString &text, const QVariantList &args,
                              const TSymbolParam &symbol1, const TSymbolParam &symbol2, qint32 fieldKey, qint32 n1,
                              qint32 n2, qint32 n3, qint32 n4 = 0);
    // A numbered message with an argument list.
    void AddErrorFmt(qint32 msgId, const QVariantList &args, qint32 fieldKey = 0);

protected:
    // Takes the message over; descendants may show it as well.
    virtual void Commit(std::unique_ptr<TErrorItem> item);

private:
    std::unique_ptr<TErrorItem> NewItem(qint32 msgId, qint32 fieldKey, bool fromField);
    void AddText(TErrorItem &item, const QString &text);

    std::vector<std::unique_ptr<TErrorItem>> FItems;
    bool FHasFieldErrors = false;
};

// The writer of the item that is checking itself; a program-wide writer when none was made current.
TCustomErrorsWriter *GetCurrentErrorsWriter();
// Makes Writer current (none: the program-wide writer); answers the previous one.
TCustomErrorsWriter *SetCurrentErrorsWriter(TCustomErrorsWriter *writer);
// The program-wide writer that takes messages while no other writer is current.
TCustomErrorsWriter &ProgramErrorsWriter();

// Makes a writer current for its lifetime.
class TErrorsWriterScope {
public:
    explicit TErrorsWriterScope(TCustomErrorsWriter *writer) : FPrevious(SetCurrentErrorsWriter(writer)) {}
    ~TErrorsWriterScope() { SetCurrentErrorsWriter(FPrevious); }
    TErrorsWriterScope(const TErrorsWriterScope &) = delete;
    TErrorsWriterScope &operator=(const TErrorsWriterScope &) = delete;

private:
    TCustomErrorsWriter *FPrevious;
};
