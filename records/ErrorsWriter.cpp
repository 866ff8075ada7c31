/*
 * Builds numbered diagnostic messages and keeps them in the order they were added. The Add methods
 * share one path: NewItem stamps a message with the writer's current item and row, the method adds
 * parameters and numbers, and Commit takes the finished message over. One pointer, shared by the
 * whole program, names the writer that checks should report to; while it is null, a static writer
 * takes its place. Set the item and row context before adding a message, because it is copied at
 * that moment.
 */
#include "records/ErrorsWriter.h"

#include "lib/NumberedTexts.h"

#include <algorithm>

namespace {

// A text equal to this is dropped by AddText; an empty text is still added and so takes up a
// parameter position.
const QString NoTextMarker = QStringLiteral("~~");

// Answers a reference so that callers can assign the pointer as well as read it. The pointer does
// not own the writer.
TCustomErrorsWriter *&CurrentWriter()
{
    static TCustomErrorsWriter *writer = nullptr;
    return writer;
}

} // namespace

// ---- TErrorItem

TErrorItem::TErrorItem() = default;

// Joins the message text and the reason with one space. If either part is empty the other stands
// alone, without a stray space.
QString TErrorItem::GetText() const
{
    const QString head = TParamsObject::GetText();
    if (Detail.isEmpty())
        return head;
    return head.isEmpty() ? Detail : head + QLatin1Char(' ') + Detail;
}

void TErrorItem::CopyTo(std::unique_ptr<TParamsObject> &target) const
{
    // A null target fails the cast too, so an empty pointer and an object of another class both
    // get a new TErrorItem, while a matching one is reused.
    if (!dynamic_cast<TErrorItem *>(target.get()))
        target = std::make_unique<TErrorItem>();
    auto &t = static_cast<TErrorItem &>(*target);
    // A reused target still holds its old message. Each field is assigned by hand below, so a
    // field added to TErrorItem must be added here too.
    t.Clear();
    CopyParamsTo(t);
    t.Level = Level;
    t.ItemIdent = ItemIdent;
    t.Row = Row;
    t.FieldKey = FieldKey;
    std::copy(std::begin(Numbers), std::end(Numbers), std::begin(t.Numbers));
    t.Detail = Detail;
}

// ---- TCustomErrorsWriter

TCustomErrorsWriter::TCustomErrorsWriter() = default;

// Leaves no dangling current pointer behind: messages go to the program-wide writer until another
// one is set.
TCustomErrorsWriter::~TCustomErrorsWriter()
{
    if (CurrentWriter() == this)
        CurrentWriter() = nullptr;
}

// Answers null for an index out of range. The writer keeps ownership, so the pointer is valid only
// until the messages are cleared.
TErrorItem *TCustomErrorsWriter::Item(int index) const
{
    return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

// Drops the messages and the field-error flag, but keeps CurrentItemIdent and CurrentRow for the
// messages that follow.
void TCustomErrorsWriter::Clear()
{
    FItems.clear();
    FHasFieldErrors = false;
}

quint8 TCustomErrorsWriter::WorstLevel() const
{
    quint8 worst = 0;
    for (const auto &item : FItems)
        worst = std::max(worst, item->Level);
    return worst;
}

std::unique_ptr<TErrorItem> TCustomErrorsWriter::NewItem(qint32 msgId, qint32 fieldKey, bool fromField)
{
    auto item = std::make_unique<TErrorItem>();
    item->SetCode(msgId);
    item->FieldKey = fieldKey;
    item->ItemIdent = CurrentItemIdent;
    item->Row = CurrentRow;
    const TCheckResult &check = LastCheckResult();
    // Only field errors take over the reason and level of the last check, so that result must
    // still be the one that belongs to this error.
    if (fromField && check.Kind() != ckNone) {
        item->Detail = check.GetText();
        item->Level = check.Level;
    }
    // Level is still 0 if no check result was used or if it carried no level; the message number
    // then decides.
    if (item->Level == 0)
        item->Level = quint8(MessageLevelOfId(msgId));
    return item;
}

void TCustomErrorsWriter::AddText(TErrorItem &item, const QString &text)
{
    if (text != NoTextMarker)
        item.AddStr(text);
}

void TCustomErrorsWriter::AddFieldError(qint32 msgId, qint32, const QString &text, const QString &param, qint32 number,
                                        qint32 fieldKey, qint32)
{
    auto item = NewItem(msgId, fieldKey, true);
    // The order of these calls sets the parameter positions that the message text refers to: param
    // comes before text.
    AddText(*item, param);
    AddText(*item, text);
    item->Numbers[0] = number;
    FHasFieldErrors = true;
    Commit(std::move(item));
}

void TCustomErrorsWriter::AddFieldErrorFmt(qint32 msgId, qint32, const QString &text, const QVariantList &args,
                                           qint32 number, qint32 fieldKey, qint32)
{
    auto item = NewItem(msgId, fieldKey, true);
    // The arguments go in before the closing text.
    item->AddArgs(args);
    AddText(*item, text);
    item->Numbers[0] = number;
    FHasFieldErrors = true;
    Commit(std::move(item));
}

void TCustomErrorsWriter::AddFieldErrorSymbol(qint32 msgId, qint32, const QString &text, const QVariantList &args,
                                              const TSymbolParam &symbol, qint32 fieldKey, qint32 n1, qint32 n2,
                                              qint32 n3, qint32 n4)
{
    auto item = NewItem(msgId, fieldKey, true);
    // The symbol takes the first parameter position, ahead of the arguments and the text.
    item->AddSymbol(symbol);
    item->AddArgs(args);
    AddText(*item, text);
    item->Numbers[0] = n1;
    item->Numbers[1] = n2;
    item->Numbers[2] = n3;
    item->Numbers[3] = n4;
    FHasFieldErrors = true;
    Commit(std::move(item));
}

void TCustomErrorsWriter::AddFieldErrorSymbols(qint32 msgId, qint32, const QString &text, const QVariantList &args,
                                               const TSymbolParam &symbol1, const TSymbolParam &symbol2,
                                               qint32 fieldKey, qint32 n1, qint32 n2, qint32 n3, qint32 n4)
{
    auto item = NewItem(msgId, fieldKey, true);
    // symbol1 must go in before symbol2, and both before the arguments.
    item->AddSymbol(symbol1);
    item->AddSymbol(symbol2);
    item->AddArgs(args);
    AddText(*item, text);
    item->Numbers[0] = n1;
    item->Numbers[1] = n2;
    item->Numbers[2] = n3;
    item->Numbers[3] = n4;
    FHasFieldErrors = true;
    Commit(std::move(item));
}

// Takes no reason from the last check and leaves HasFieldErrors unchanged, even when a field key
// is given.
void TCustomErrorsWriter::AddErrorFmt(qint32 msgId, const QVariantList &args, qint32 fieldKey)
{
    auto item = NewItem(msgId, fieldKey, false);
    item->AddArgs(args);
    Commit(std::move(item));
}

// An override that does not call this one keeps its message out of Count, Item and WorstLevel.
void TCustomErrorsWriter::Commit(std::unique_ptr<TErrorItem> item)
{
    FItems.push_back(std::move(item));
}

// ---- current writer

TCustomErrorsWriter &ProgramErrorsWriter()
{
    static TCustomErrorsWriter writer;
    return writer;
}

// Never answers null, so callers can report without a test.
TCustomErrorsWriter *GetCurrentErrorsWriter()
{
    TCustomErrorsWriter *writer = CurrentWriter();
    return writer ? writer : &ProgramErrorsWriter();
}

// The answer is null if no writer was set; passing that null back later restores the program-wide
// writer.
TCustomErrorsWriter *SetCurrentErrorsWriter(TCustomErrorsWriter *writer)
{
    TCustomErrorsWriter *previous = CurrentWriter();
    CurrentWriter() = writer;
    return previous;
}
