/*
 * Builds numbered messages with their parameters and passes them to a list, a file or a message
 * box. An Add method opens a pending TErrorItem with Begin, fills its parameter lists and calls
 * Finish, which adds flags, depth and, for a field check, the cause from LastCheckResult; the
 * virtual Commit then delivers the item. Callers reach a writer through GetCurrentErrorsWriter,
 * and RunCheck makes a writer current for the length of one check. The worst level seen builds up
 * in the writer until Reset and becomes the result of the check. TErrorItem also turns itself into
 * text and into a stream record that Load reads back in the same order.
 */
#include "records/values/ErrorsWriter.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/SafeSaving.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/ProgramFonts.h"
#include "lib/text/NumberedTexts.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <cstdio>

namespace {

// A text equal to this marker is left out by AddText and AddArgs, so it takes no place in the
// item's text list; an empty text, by contrast, is added.
const QString NoTextMarker = QStringLiteral("~~");

// Shared by CompleteFromCheckResult, which stores the reals for this cause, and CauseStart, which
// rewrites its template to read them; the two must keep using the same id.
constexpr qint32 KOutOfRangeCause = 199729;
constexpr qint64 KCannotStoreFile = 69020;
constexpr qint64 KSavingErrorsText = 199822;

// Returns a reference so that callers can assign through it. Null means that no writer has been
// set and GetCurrentErrorsWriter falls back to the program's writer. The pointer does not own the
// writer.
TCustomErrorsWriter *&CurrentWriter()
{
    static TCustomErrorsWriter *writer = nullptr;
    return writer;
}

// Placeholders of a message text by the list they read from.
TParamsObject::TParamIndexes CountPlaceholders(const QString &templ)
{
    TParamsObject::TParamIndexes n;
    const qsizetype size = templ.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (templ[i] != QLatin1Char('%'))
            continue;
        // Skips width and precision, so "%1.2f" counts as one real just as "%f" does. A template
        // that ends inside a placeholder ends the count.
        qsizetype j = i + 1;
        while (j < size && (templ[j].isDigit() || templ[j] == QLatin1Char('.')))
            ++j;
        if (j >= size)
            break;
        switch (templ[j].toUpper().unicode()) {
        case u'S':
            ++n.Text;
            break;
        case u'D':
            ++n.Int;
            break;
        case u'F':
        case u'G':
            ++n.Real;
            break;
        case u'I':
            ++n.Symbol;
            break;
        default:
            break;
        }
        // Continues behind the letter, which also steps over the second sign of "%%" so that it
        // cannot start a placeholder of its own.
        i = j;
    }
    return n;
}

// Refuses a count whose entries could not fit into the rest of the stream, before a loop reads
// them: 1000 integers need 4000 bytes, so with 100 left it raises osTruncated. A negative
// BytesLeft turns the check off. The product is formed in 64 bits so that a large count cannot
// overflow it.
void CheckCount(TObjectStream &stream, qint32 count, qint64 minBytes)
{
    const qint64 left = stream.BytesLeft();
    if (left >= 0 && qint64(count) * minBytes > left)
        throw EObjectStream(osTruncated, {stream.GetPosition(), qint64(count) * minBytes, left});
}

} // namespace

// ---- levels

TMsgLevel MsgLevelOfCode(int code)
{
    // Two code ranges share the levels: 3 and 7 are serious warnings, 4 and 8 fatal errors, 6 a
    // warning. Everything else, including 0 and codes out of range, counts as help.
    switch (code) {
    case 3:
    case 7:
        return TMsgLevel::msglSeriousWarning;
    case 4:
    case 8:
        return TMsgLevel::msglFatalError;
    case 6:
        return TMsgLevel::msglWarning;
    default:
        return TMsgLevel::msglHelp;
    }
}

quint32 LevelCodeColor(int code)
{
    switch (MsgLevelOfCode(code)) {
    case TMsgLevel::msglSeriousWarning:
        return 0xFF93FF;
    case TMsgLevel::msglFatalError:
        return 0x0000FF;
    case TMsgLevel::msglWarning:
        return 0x00FFFF;
    default:
        return 0xFFFFFF;
    }
}

QString LevelCodeName(int code)
{
    static const char *const names[] = {"Sonstiger", "Programm",  "Programm Hilfe", "Programm Warnung",
                                        "Programm Fehler", "Hilfe", "Warnung", "Fehler", "Kritischer Fehler"};
    // The table has nine entries, 0 to 8, so KMaxLevelCode must not grow past 8 without a new name
    // here.
    if (code < 0 || code > KMaxLevelCode)
        return QStringLiteral("Keine Fehler");
    return QString::fromUtf8(names[code]);
}

// Items keep their level one below the writer's code, with UndefInt for no message: worst code 8
// becomes 7, and 0 becomes UndefInt. ErrorLevelColor adds the 1 back.
qint32 ErrorLevelOfWorst(int worstCode) { return worstCode <= 0 ? UndefInt : worstCode - 1; }

quint32 LightenedLevelColor(quint32 color)
{
    // The pale serious-warning colour gets a smaller step so that it keeps its tint: its middle
    // channel goes from 0x93 to 0xC5, giving 0xFFC5FF, where 150 would turn it white. The fatal
    // colour 0x0000FF becomes 0x9696FF.
    const int add = color == 0xFF93FF ? 50 : 150;
    quint32 result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Each channel is capped at 255 on its own, so a full channel cannot carry over into its
        // neighbour.
        const int channel = std::min(255, int((color >> shift) & 0xFF) + add);
        result |= quint32(channel) << shift;
    }
    return result;
}

quint32 ErrorLevelColor(qint32 errorLevel)
{
    // Tested before the 1 is added, because UndefInt is a marker and not a level. White stays
    // white when lightened.
    if (errorLevel == UndefInt)
        return LightenedLevelColor(0xFFFFFF);
    return LightenedLevelColor(LevelCodeColor(errorLevel + 1));
}

// One shared object for the whole program. The position of a mark in the list matters: Open
// selects index 0 for writing, and Load decides by the index which fields a record has. Being
// static, it outlives the streams that are given its address.
TFileVerInfo &ErrorsFileVerInfo()
{
    static TFileVerInfo info({QStringLiteral("ZRG--ERR2.00"), QStringLiteral("ZRG--ERR1.00")}, true);
    return info;
}

// ---- TErrorItem

TErrorItem::TErrorItem() = default;

TErrorItem::TErrorItem(qint32 msgId) { SetCode(msgId); }

TErrorItem::TErrorItem(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId)
    : Ref1(ref1), ErrNo(errNo), Ref2(ref2), Ref3(ref3)
{
    SetCode(msgId);
}

std::unique_ptr<TErrorItem> TErrorItem::WithHelp(qint32 msgId, qint32 helpContext)
{
    auto item = std::make_unique<TErrorItem>(msgId);
    item->HelpContext = helpContext;
    return item;
}

int TErrorItem::GetLevel() const
{
    // A level set on the item wins; 0 means that the level comes from the message id. Code 4 is
    // reported as 8 so that a fatal error also ranks highest as a number: RaiseWorstLevel takes
    // the maximum, where a plain 4 would lose to a serious warning with 7.
    const int code = Level != 0 ? Level : MessageLevelOfId(MsgId());
    return code == 4 ? 8 : code;
}

bool TErrorItem::IsNoErrorsNotice() const
{
    const qint32 id = MsgId();
    return id == KNoErrorsNotice || id == KNoErrorsFileNotice || id == KNoImportErrorsNotice;
}

void TErrorItem::SetFlag(TFlag flag, bool on)
{
    // The bit operations work on int, so the result is cast back to the 16-bit field; the other
    // flags keep their state.
    Flags = on ? qint16(Flags | flag) : qint16(Flags & ~flag);
}

void TErrorItem::SetChecked(bool on) { SetFlag(efChecked, on); }

// The cause takes its parameters from the ends of the lists: the caller's parameters come first,
// the cause's last. The out-of-range cause reads the entered number from the first of its reals.
void TErrorItem::CauseStart(TParamIndexes &start, QString &templ) const
{
    templ = LoadNumberedText(CauseId());
    // The swap comes before the count, so this placeholder is counted as a real and not as a text.
    // Just the first "%S" changes; a later one still takes a text, such as the units stored with
    // the range.
    if (CauseId() == KOutOfRangeCause) {
        const qsizetype at = templ.indexOf(QStringLiteral("%S"));
        if (at >= 0)
            templ[at + 1] = QLatin1Char('G');
    }
    // With three texts in the item and one text placeholder in the cause, the start is 2, so the
    // cause reads the last text. When the item holds fewer than the template needs, the start
    // stays at 0 instead of going negative.
    const TParamIndexes need = CountPlaceholders(templ);
    start.Text = std::max(0, StrCount() - need.Text);
    start.Int = std::max(0, IntCount() - need.Int);
    start.Real = std::max(0, RealCount() - need.Real);
    start.Symbol = std::max(0, SymbolCount() - need.Symbol);
}

QString TErrorItem::CauseText() const
{
    // Cause 0 stands for no cause. A cause id without a text still gives a readable result: a
    // general text followed by the number.
    if (CauseId() == 0)
        return {};
    TParamIndexes start;
    QString templ;
    CauseStart(start, templ);
    if (templ.isEmpty())
        return LoadNumberedText(199745) + QString::number(CauseId());
    return FormatTemplate(templ, QString(), QString(), true, start);
}

// Joins the message and its cause. FormatMessage moves the indexes past the parameters it used,
// which is how the texts left between the message and the cause are found.
QString TErrorItem::GetText() const
{
    TParamIndexes indexes;
    if (CauseId() == 0)
        return FormatMessage(MsgId(), QStringLiteral("!B"), QStringLiteral("!b"), true, indexes);
    QString text = FormatMessage(MsgId(), QStringLiteral("!B"), QStringLiteral("!b"), false, indexes);
    // With three texts, a message that takes one and a cause that needs one, the index stands at 1
    // and the cause starts at 2, so the second text is put between them. If the message has
    // already used texts up to the cause's start, nothing is inserted.
    TParamIndexes start;
    QString templ;
    CauseStart(start, templ);
    // Texts of the caller that the message did not take (a field's caption) go before the cause.
    while (indexes.Text < start.Text)
        text += QLatin1Char(' ') + GetStr(indexes.Text++);
    return (text + QLatin1Char(' ') + CauseText()).trimmed();
}

// Reuses the target when it already is a TErrorItem and replaces any other object or null. The
// target must not be this item, since it is cleared before the parameters are copied. A new field
// of the class has to be added here as well as in Store and Load.
void TErrorItem::CopyTo(std::unique_ptr<TParamsObject> &target) const
{
    if (!dynamic_cast<TErrorItem *>(target.get()))
        target = std::make_unique<TErrorItem>();
    auto &t = static_cast<TErrorItem &>(*target);
    t.Clear();
    CopyParamsTo(t);
    t.Ref1 = Ref1;
    t.ErrNo = ErrNo;
    t.Ref2 = Ref2;
    t.Ref3 = Ref3;
    t.Ref4 = Ref4;
    t.HelpContext = HelpContext;
    t.Flags = Flags;
    t.Depth = Depth;
    t.Level = Level;
}

std::unique_ptr<TErrorItem> TErrorItem::Copy() const
{
    std::unique_ptr<TParamsObject> copy;
    CopyTo(copy);
    // The cast holds because CopyTo, given an empty pointer, creates a TErrorItem. The release
    // passes the ownership on without freeing the copy.
    return std::unique_ptr<TErrorItem>(static_cast<TErrorItem *>(copy.release()));
}

// The order and width of these writes are the file format. They match the layout that Load expects
// at index 0, with Level followed by Ref4, so a change needs a new version mark and a branch in
// Load.
void TErrorItem::Store(TObjectStream &stream) const
{
    stream.WriteInt16(qint16(Depth));
    stream.WriteInteger(MsgId());
    stream.WriteInteger(CauseId());
    stream.WriteInteger(Ref1);
    stream.WriteWord(ErrNo);
    stream.WriteInteger(Ref2);
    stream.WriteInteger(Ref3);
    stream.WriteInteger(HelpContext);
    stream.WriteInt16(Flags);
    stream.WriteByte(Level);
    stream.WriteInteger(Ref4);
    stream.WriteInteger(StrCount());
    for (int i = 0; i < StrCount(); ++i)
        stream.WriteString(GetStr(i));
    stream.WriteInteger(IntCount());
    for (int i = 0; i < IntCount(); ++i)
        stream.WriteInteger(GetInt(i));
    stream.WriteInteger(RealCount());
    for (int i = 0; i < RealCount(); ++i)
        stream.WriteDouble(GetReal(i));
    stream.WriteInteger(SymbolCount());
    // Symbols go out as the raw bytes of the structure, so its size and member layout belong to
    // the file format too.
    for (int i = 0; i < SymbolCount(); ++i) {
        const TSymbolParam s = GetSymbol(i);
        stream.Write(&s, sizeof s);
    }
}

// Reads in the order of Store. The item is held by a unique_ptr, so a read error raised midway
// frees what was built so far.
std::unique_ptr<TErrorItem> TErrorItem::Load(TObjectStream &stream)
{
    auto item = std::make_unique<TErrorItem>();
    // The signed read is cast back to the unsigned depth, which keeps the bits: a depth of 40000
    // is stored as -25536 and comes back as 40000.
    item->Depth = quint16(stream.ReadInt16());
    item->SetMsgId(stream.ReadInteger());
    item->SetCauseId(stream.ReadInteger());
    item->Ref1 = stream.ReadInteger();
    item->ErrNo = stream.ReadWord();
    item->Ref2 = stream.ReadInteger();
    item->Ref3 = stream.ReadInteger();
    item->HelpContext = stream.ReadInteger();
    item->Flags = stream.ReadInt16();
    // Older layouts lack fields at this place. With a negative index there is no level byte, and 0
    // lets GetLevel derive it from the message id; Ref4 exists at index 0 alone and is -1
    // otherwise. Reading a missing field would shift everything after it.
    const qint32 index = stream.ReadIndex();
    item->Level = index >= 0 ? stream.ReadByte() : 0;
    item->Ref4 = index == 0 ? stream.ReadInteger() : -1;
    // A text takes at least its 2-byte length; the counts are checked before anything is kept.
    qint32 n = stream.ReadInteger();
    CheckCount(stream, n, 2);
    for (qint32 i = 0; i < n; ++i)
        item->AddStr(stream.ReadString());
    n = stream.ReadInteger();
    CheckCount(stream, n, 4);
    for (qint32 i = 0; i < n; ++i)
        item->AddInt(stream.ReadInteger());
    n = stream.ReadInteger();
    CheckCount(stream, n, 8);
    for (qint32 i = 0; i < n; ++i)
        item->AddReal(stream.ReadDouble());
    n = stream.ReadInteger();
    // The check reckons 10 bytes for a symbol while the loop reads sizeof TSymbolParam, so the two
    // have to agree.
    CheckCount(stream, n, 10);
    for (qint32 i = 0; i < n; ++i) {
        TSymbolParam s;
        stream.ReadBuffer(&s, sizeof s);
        item->AddSymbol(s);
    }
    return item;
}

// ---- TCustomErrorsWriter

TCustomErrorsWriter::TCustomErrorsWriter() = default;

// A writer freed while current takes itself out, so that later messages go to the program's writer
// and not through a dangling pointer.
TCustomErrorsWriter::~TCustomErrorsWriter()
{
    if (CurrentWriter() == this)
        CurrentWriter() = nullptr;
}

// Puts the overrides back to their neutral values, which are -1 for the references and the message
// id but 0 for the error number. A pending Item and the Enabled switch are left as they are.
void TCustomErrorsWriter::Reset()
{
    FWorstLevel = 0;
    HasOutput = 0;
    Depth = 0;
    ErrNoOverride = 0;
    Ref1Override = Ref2Override = MsgIdOverride = Ref4Override = -1;
    FHasFieldErrors = false;
}

// Frame of the check methods: makes this writer current, sets InCheck, runs the work and returns
// the worst level. Without clearFirst, messages from earlier runs count towards the result.
int TCustomErrorsWriter::RunCheck(bool clearFirst, const std::function<void()> &run)
{
    TCustomErrorsWriter *previous = CurrentWriter();
    const bool wasInCheck = InCheck();
    // Runs when the work raises as well, so nested checks hand the writer and the flag back to the
    // outer check. It also runs after the return value has been computed, so the level is still
    // read from the inner writer.
    const auto restore = qScopeGuard([&] {
        InCheck() = wasInCheck;
        if (previous != this)
            CurrentWriter() = previous;
    });
    CurrentWriter() = this;
    // Makes TErrorsWriter collect its messages in the list; outside a check it shows them in a
    // box.
    InCheck() = true;
    if (clearFirst)
        Reset();
    run();
    return GetCurrentErrorsWriter()->GetWorstLevel();
}

int TCustomErrorsWriter::CheckItem(TLinesItem *item, bool clearFirst)
{
    // A null item still goes through RunCheck, so the writer is cleared on request and its level
    // returned.
    return RunCheck(clearFirst, [&] {
        if (!item)
            return;
        // These outputs are required by the call but not used here; the result is taken from the
        // messages that the check left in the writer.
        bool ok = false;
        TCheckCounts counts, counts2;
        item->CheckDataEx(ok, counts, counts2);
        item->CheckDataShort();
        // Comes after both checks so that it covers the messages of both. Without clearFirst the
        // item also receives the level of messages that were there before.
        item->SetErrorLevel(ErrorLevelOfWorst(GetCurrentErrorsWriter()->GetWorstLevel()));
    });
}

// Counterpart of CheckItem for computed results, with the same null handling and the same transfer
// of the level to the item.
int TCustomErrorsWriter::CheckItemResults(TLinesItem *item, bool clearFirst)
{
    return RunCheck(clearFirst, [&] {
        if (!item)
            return;
        bool ok = false;
        TCheckCounts counts;
        item->CheckResults(ok, counts);
        item->CheckResultsShort();
        item->SetErrorLevel(ErrorLevelOfWorst(GetCurrentErrorsWriter()->GetWorstLevel()));
    });
}

// Lets a caller supply the check as a function; data is handed through untouched, and an empty
// function leaves just the clearing and the level.
int TCustomErrorsWriter::CheckBy(bool clearFirst, const std::function<void(void *, TCustomErrorsWriter &)> &proc,
                                 void *data)
{
    return RunCheck(clearFirst, [&] {
        if (proc)
            proc(data, *this);
    });
}

// Takes ownership and frees an item still pending. AddText, AddArgs and Finish use Item without a
// null test, so they need a Begin before them.
void TCustomErrorsWriter::Begin(std::unique_ptr<TErrorItem> item) { Item = std::move(item); }

void TCustomErrorsWriter::BeginNumbered(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                        bool fromCheck)
{
    Begin(std::make_unique<TErrorItem>(errNo, ref1, ref2, ref3, msgId));
    // The flag is raised here and taken down by Finish, so it covers exactly the message being
    // built.
    if (fromCheck)
        FromCheckResult = 1;
}

void TCustomErrorsWriter::AddText(const QString &text)
{
    if (text != NoTextMarker)
        Item->AddStr(text);
}

void TCustomErrorsWriter::AddArgs(const QVariantList &args)
{
    for (const QVariant &arg : args) {
        // The type is tested first, so a number or another value is never turned into text just to
        // compare it with the marker.
        if (arg.typeId() == QMetaType::QString && arg.toString() == NoTextMarker)
            continue;
        Item->AddArgs({arg});
    }
}

// Translates the last check result into a cause id and its parameters. They are appended behind
// those of the caller because CauseStart reads the cause's parameters from the ends of the lists.
// Parameters added after this step would be taken for the cause's.
void TCustomErrorsWriter::CompleteFromCheckResult(TErrorItem &item) const
{
    const TCheckResult &check = LastCheckResult();
    // Replaces whatever level the item had; a check level of 0 leaves the choice to the message
    // id.
    item.Level = check.Level;
    const qint32 kind = check.Kind();
    const quint8 vk = check.ValueKind;
    switch (kind) {
    case ckMissing:
        // The kind of value picks the wording: no kind, strings and look-ups share one text,
        // Booleans and symbols have their own, and the last id serves the remaining kinds. No
        // parameter is stored.
        item.SetCauseId(vk == 0 || vk == vkString || vk == vkLookUp ? 199735
                        : vk == vkBoolean                           ? 199733
                        : vk == vkShortSymbol || vk == vkSymbol     ? 199717
                                                                    : 199731);
        break;
    case ckNoCatalogueItem:
        item.SetCauseId(198946);
        item.AddStr(check.CatalogueName);
        item.AddStr(check.ValueText);
        break;
    case ckNotAllowedHere:
        item.SetCauseId(198948);
        item.AddStr(check.ValueText);
        break;
    case ckNotASymbol:
        item.SetCauseId(68653);
        item.AddStr(check.ValueText);
        break;
    case ckInvalidValue:
        // Unlike the missing-value case, look-ups have a text of their own here, and symbols share
        // the cause of ckNotASymbol.
        item.SetCauseId(vk == 0 || vk == vkString             ? 199737
                        : vk == vkBoolean                     ? 199721
                        : vk == vkShortSymbol || vk == vkSymbol ? 68653
                        : vk == vkLookUp                      ? 199739
                                                              : 199719);
        item.AddStr(check.ValueText);
        break;
    case ckOutOfRange:
        item.SetCauseId(KOutOfRangeCause);
        // The entered value must be the first of these three reals, since the placeholder that
        // CauseStart rewrites reads it from there, with the limits after it.
        item.AddReal(check.Value);
        item.AddReal(check.Min);
        item.AddReal(check.Max);
        item.AddStr(check.Units);
        break;
    case ckNoVariable:
        item.SetCauseId(199778);
        item.AddStr(check.VariableSymbol);
        break;
    case ckFormulaError:
        item.SetCauseId(68989);
        item.AddStr(check.EvaluatorMessage);
        break;
    case ckVariableWithoutValue:
        item.SetCauseId(199780);
        item.AddStr(check.VariableSymbol);
        break;
    case ckNotInList:
        item.SetCauseId(199739);
        item.AddStr(check.ValueText);
        break;
    case ckCustomMessage:
        item.SetCauseId(68989);
        item.AddStr(check.Message);
        break;
    default:
        // From ckMessageNumber on, the kind is itself the message number, and the parameters of
        // the check are passed on list by list. A lower kind without a case leaves the item with
        // no cause.
        if (kind >= ckMessageNumber) {
            item.SetCauseId(kind);
            for (int i = 0; i < check.StrCount(); ++i)
                item.AddStr(check.GetStr(i));
            for (int i = 0; i < check.IntCount(); ++i)
                item.AddInt(check.GetInt(i));
            for (int i = 0; i < check.RealCount(); ++i)
                item.AddReal(check.GetReal(i));
            for (int i = 0; i < check.SymbolCount(); ++i)
                item.AddSymbol(check.GetSymbol(i));
        }
        break;
    }
}

// Completes the pending item and delivers it. Flags, depth and cause must be in place before
// Commit, which moves the item away; the local reference must not be used afterwards.
void TCustomErrorsWriter::Finish()
{
    TErrorItem &item = *Item;
    item.SetFlag(TErrorItem::efNumbered, NumberItems != 0);
    item.SetFlag(TErrorItem::efCheckable, CheckableItems != 0);
    item.Depth = quint16(Depth);
    if (FromCheckResult) {
        // Lowered before the cause is built, so that the next message does not inherit it.
        FromCheckResult = 0;
        CompleteFromCheckResult(item);
    }
    Commit();
    // Both Commit methods here have already emptied the pointer; the reset covers a writer whose
    // Commit leaves the item in place.
    Item.reset();
}

// Replaces references of an item with values set on the writer for a run of messages; they stay in
// force until changed or Reset. As -1 means no override, it cannot be forced on an item, and Ref3
// is not covered. The message id goes first in Commit, before the level is derived from it.
void TCustomErrorsWriter::ApplyOverrides(TErrorItem &item) const
{
    if (MsgIdOverride != -1)
        item.SetMsgId(MsgIdOverride);
    if (Ref1Override != -1)
        item.Ref1 = Ref1Override;
    if (ErrNoOverride > 0)
        item.ErrNo = ErrNoOverride;
    if (Ref2Override != -1)
        item.Ref2 = Ref2Override;
    if (Ref4Override != -1)
        item.Ref4 = Ref4Override;
}

void TCustomErrorsWriter::RaiseWorstLevel(const TErrorItem &item)
{
    HasOutput = 1;
    // GetLevel has already raised 4 to 8, so the plain maximum gives the right order: after 6, 8
    // and 7 the worst level is 8.
    FWorstLevel = std::max<quint8>(FWorstLevel, quint8(item.GetLevel()));
}

void TCustomErrorsWriter::AddMsg(qint32 msgId, const QString &text)
{
    Begin(std::make_unique<TErrorItem>(msgId));
    AddText(text);
    Finish();
}

void TCustomErrorsWriter::AddMsg2(qint32 msgId, const QString &text1, const QString &text2)
{
    Begin(std::make_unique<TErrorItem>(msgId));
    AddText(text1);
    AddText(text2);
    Finish();
}

void TCustomErrorsWriter::AddTextMsg(qint32 ref1, const QString &formatText, const QVariantList &args, quint8 level)
{
    // Message 12 takes the caller's format as its first text and the arguments behind it. The
    // level set here survives Finish because the item does not come from a check result.
    Begin(std::make_unique<TErrorItem>(12));
    Item->Ref1 = ref1;
    Item->Level = level;
    AddText(formatText);
    AddArgs(args);
    Finish();
}

void TCustomErrorsWriter::AddError(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, false);
    Finish();
}

void TCustomErrorsWriter::AddItemErrorFmt(quint16 errNo, qint32 ref1, qint32 msgId, const QVariantList &args)
{
    // The item variants store 0 in the second and third reference, whereas the variants with a
    // field key use -1 for references they do not have.
    BeginNumbered(errNo, ref1, 0, 0, msgId, false);
    AddArgs(args);
    Finish();
}

void TCustomErrorsWriter::AddItemErrorAt(quint16 errNo, qint32 ref1, qint32 msgId, const TSymbolParam &symbol)
{
    BeginNumbered(errNo, ref1, 0, 0, msgId, false);
    Item->AddSymbol(symbol);
    Finish();
}

void TCustomErrorsWriter::AddErrorAt(quint16 errNo, qint32 ref1, qint32 msgId, const TSymbolParam &symbol,
                                     const QVariantList &args)
{
    BeginNumbered(errNo, ref1, 0, 0, msgId, false);
    // Added ahead of the arguments, so it stays the first symbol even when the arguments bring
    // symbols of their own.
    Item->AddSymbol(symbol);
    AddArgs(args);
    Finish();
}

void TCustomErrorsWriter::AddErrorFmt(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                      const QVariantList &args)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, false);
    AddArgs(args);
    Finish();
}

void TCustomErrorsWriter::AddErrorFmtAtLevel(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                             const QVariantList &args, quint8 level)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, false);
    // A level other than 0 takes precedence over the one belonging to the message id when the
    // worst level is raised.
    Item->Level = level;
    AddArgs(args);
    Finish();
}

void TCustomErrorsWriter::AddErrorAtFmt(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                        const TSymbolParam &symbol, const QVariantList &args)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, false);
    Item->AddSymbol(symbol);
    AddArgs(args);
    Finish();
}

void TCustomErrorsWriter::AddErrorText(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                       const QString &text)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, false);
    AddText(text);
    Finish();
}

void TCustomErrorsWriter::AddErrorText2(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                        const QString &text1, const QString &text2)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, false);
    AddText(text1);
    AddText(text2);
    Finish();
}

void TCustomErrorsWriter::AddErrorTextReal(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                           const QString &text, double x)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, false);
    AddText(text);
    // Reals and texts lie in separate lists, so the order counts within one list and not between
    // them.
    Item->AddReal(x);
    Finish();
}

void TCustomErrorsWriter::AddErrorTextReals2(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                             const QString &text, double x1, double x2)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, false);
    AddText(text);
    Item->AddReal(x1);
    Item->AddReal(x2);
    Finish();
}

void TCustomErrorsWriter::AddErrorTextReals3(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                             const QString &text, double x1, double x2, double x3)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, false);
    AddText(text);
    Item->AddReal(x1);
    Item->AddReal(x2);
    Item->AddReal(x3);
    Finish();
}

void TCustomErrorsWriter::AddErrorText2Reals3(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                              const QString &text1, const QString &text2, double x1, double x2,
                                              double x3)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, false);
    AddText(text1);
    AddText(text2);
    Item->AddReal(x1);
    Item->AddReal(x2);
    Item->AddReal(x3);
    Finish();
}

// Reports a failed field check, with the cause taken from LastCheckResult in Finish. The call must
// therefore come before another check overwrites that result.
void TCustomErrorsWriter::AddFieldErrorFmt(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                           const QVariantList &args, const QString &fieldText)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, true);
    AddArgs(args);
    // Added after the arguments, so a message that takes only those leaves the field text over,
    // and GetText puts it between message and cause.
    AddText(fieldText);
    FHasFieldErrors = true;
    Finish();
}

void TCustomErrorsWriter::AddFieldErrorAt(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                          const TSymbolParam &symbol, const QVariantList &args,
                                          const QString &fieldText)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, true);
    Item->AddSymbol(symbol);
    AddArgs(args);
    AddText(fieldText);
    FHasFieldErrors = true;
    Finish();
}

void TCustomErrorsWriter::AddFieldErrorAt2(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                           const TSymbolParam &symbol1, const TSymbolParam &symbol2,
                                           const QVariantList &args, const QString &fieldText)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, true);
    Item->AddSymbol(symbol1);
    Item->AddSymbol(symbol2);
    AddArgs(args);
    AddText(fieldText);
    FHasFieldErrors = true;
    Finish();
}

// The two texts precede whatever the cause adds, so the message reads them from the front of the
// list.
void TCustomErrorsWriter::AddFieldErrorText2(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                                             const QString &text1, const QString &text2)
{
    BeginNumbered(errNo, ref1, ref2, ref3, msgId, true);
    AddText(text1);
    AddText(text2);
    FHasFieldErrors = true;
    Finish();
}

namespace {
// Maps code 0 to the marker for no error number. The number is kept in 16 bits, so a code has to
// fit into them.
quint16 ErrNoOfCode(qint32 code) { return code != 0 ? quint16(code) : TErrorItem::KNoErrNo; }
} // namespace

// Stores the field key in Ref3 and the number in Ref4, with -1 for the two unused references. The
// last argument has no effect here.
void TCustomErrorsWriter::AddFieldError(qint32 msgId, qint32 code, const QString &text, const QString &param,
                                        qint32 number, qint32 fieldKey, qint32)
{
    BeginNumbered(ErrNoOfCode(code), -1, -1, fieldKey, msgId, true);
    Item->Ref4 = number;
    AddText(param);
    AddText(text);
    FHasFieldErrors = true;
    Finish();
}

void TCustomErrorsWriter::AddFieldErrorFmt(qint32 msgId, qint32 code, const QString &text, const QVariantList &args,
                                           qint32 number, qint32 fieldKey, qint32)
{
    BeginNumbered(ErrNoOfCode(code), -1, -1, fieldKey, msgId, true);
    Item->Ref4 = number;
    AddArgs(args);
    AddText(text);
    FHasFieldErrors = true;
    Finish();
}

// Takes the field key before the number, the reverse of AddFieldError. Both are qint32, so swapped
// arguments would compile unnoticed.
void TCustomErrorsWriter::AddFieldErrorSymbol(qint32 msgId, qint32 code, const QString &text,
                                              const QVariantList &args, const TSymbolParam &symbol, qint32 fieldKey,
                                              qint32 number)
{
    BeginNumbered(ErrNoOfCode(code), -1, -1, fieldKey, msgId, true);
    Item->Ref4 = number;
    Item->AddSymbol(symbol);
    AddArgs(args);
    AddText(text);
    FHasFieldErrors = true;
    Finish();
}

void TCustomErrorsWriter::AddFieldErrorSymbols(qint32 msgId, qint32 code, const QString &text,
                                               const QVariantList &args, const TSymbolParam &symbol1,
                                               const TSymbolParam &symbol2, qint32 fieldKey, qint32 number)
{
    BeginNumbered(ErrNoOfCode(code), -1, -1, fieldKey, msgId, true);
    Item->Ref4 = number;
    Item->AddSymbol(symbol1);
    Item->AddSymbol(symbol2);
    AddArgs(args);
    AddText(text);
    FHasFieldErrors = true;
    Finish();
}

// For a field of a referenced item: n1 to n3 fill the first three references and n4 the fourth, in
// place of a field key and number.
void TCustomErrorsWriter::AddFieldErrorOfItem(qint32 msgId, qint32 code, const QString &text,
                                              const QVariantList &args, const TSymbolParam &symbol, qint32 n1,
                                              qint32 n2, qint32 n3, qint32 n4)
{
    BeginNumbered(ErrNoOfCode(code), n1, n2, n3, msgId, true);
    Item->Ref4 = n4;
    Item->AddSymbol(symbol);
    AddArgs(args);
    AddText(text);
    FHasFieldErrors = true;
    Finish();
}

// Carries a field key but no check result, so the message gets no cause and does not set the
// field-error mark.
void TCustomErrorsWriter::AddErrorFmt(qint32 msgId, const QVariantList &args, qint32 fieldKey)
{
    BeginNumbered(TErrorItem::KNoErrNo, -1, -1, fieldKey, msgId, false);
    AddArgs(args);
    Finish();
}

// ---- TErrorsWriter

TErrorsWriter::TErrorsWriter(TErrorItemList *items) : FItems(items ? items : &FOwnItems) {}

TErrorsWriter::~TErrorsWriter() = default;

TErrorItem *TErrorsWriter::Item(int index) const
{
    return index >= 0 && index < Count() ? (*FItems)[size_t(index)].get() : nullptr;
}

// An empty list answers 0 even if a message was raised, because outside a check messages go to a
// box and raise the level without entering the list.
quint8 TErrorsWriter::GetWorstLevel() const { return FItems->empty() ? 0 : FWorstLevel; }

// Clears the list in use, which is the caller's own when one was passed to the constructor.
void TErrorsWriter::Reset()
{
    TCustomErrorsWriter::Reset();
    FItems->clear();
}

void TErrorsWriter::Commit()
{
    // The qualified name is needed because the method Item of this class hides the inherited
    // member. Moving the item out first means that a disabled writer drops it without touching the
    // level.
    std::unique_ptr<TErrorItem> item = std::move(TCustomErrorsWriter::Item);
    if (!item || !Enabled)
        return;
    // Overrides come first, since a replaced message id can change the level that is raised next.
    ApplyOverrides(*item);
    RaiseWorstLevel(*item);
    if (!InCheck())
        ErrorBoxText(item->GetText());
    else
        FItems->push_back(std::move(item));
}

// ---- TCalcErrorsWriter

TCalcErrorsWriter::TCalcErrorsWriter() = default;

TCalcErrorsWriter::~TCalcErrorsWriter() = default;

// Prepares the writer for a new file and writes into a temporary one, so the existing file stays
// as it is until Close. A read-only target returns false with no stream open, after which Close
// returns false too.
bool TCalcErrorsWriter::Open(const QString &fileName)
{
    FStream.reset();
    TCustomErrorsWriter::Reset();
    NumberItems = CheckableItems = Enabled = 1;
    FromCheckResult = 0;
    TempName.clear();
    TFileVerInfo &info = ErrorsFileVerInfo();
    info.SetWriteIndex(0);
    FileName = fileName;
    if (ReportReadOnlyFile(fileName))
        return false;
    TempName = UniqueTempFileName(fileName);
    FStream = TObjectStream::CreateFile(KSavingErrorsText, TempName, &info, fmCreate);
    return true;
}

// Ends the temporary file and puts it in place of the target. Without an open stream it returns
// false and shows no message.
bool TCalcErrorsWriter::Close(bool backup)
{
    Depth = 0;
    if (!FStream)
        return false;
    bool written = true;
    // Closing can fail when the last data is written; the exception becomes a message and a false
    // result, and the old file is not replaced.
    try {
        FStream->Close();
    } catch (...) {
        written = false;
    }
    // The stream is released before the rename, so the temporary file is no longer held open by
    // it.
    FStream.reset();
    if (!written) {
        ErrorBoxFmt(KCannotStoreFile, {FileName});
        return false;
    }
    const QString ours = TempName;
    TSafeSaveOptions options;
    options.KeepBackup = backup;
    options.ReportWriteError = [this](const QString &) { ErrorBoxFmt(KCannotStoreFile, {FileName}); };
    // The finished file takes the place of the safe-save's temporary file, which then goes into
    // place in one rename; the old file keeps its name until then.
    const TSafeSaveResult result = SaveFileSafely(
        FileName,
        [&ours](const QString &temp) {
            if (std::rename(QFile::encodeName(ours).constData(), QFile::encodeName(temp).constData()) != 0)
                throw EObjectStream(osWriteFailed, {});
        },
        options);
    return result.Ok();
}

// Copies a finished item into the file as it is, past the overrides, the worst level and the
// Enabled switch; without an open file nothing happens.
void TCalcErrorsWriter::StoreItem(const TErrorItem &item)
{
    if (FStream)
        item.Store(*FStream);
}

void TCalcErrorsWriter::Commit()
{
    std::unique_ptr<TErrorItem> item = std::move(TCustomErrorsWriter::Item);
    if (!item || !Enabled)
        return;
    ApplyOverrides(*item);
    RaiseWorstLevel(*item);
    // The item goes to the file only in activity mode 1 with a stream open; in any other state the
    // user sees it at once. InCheck plays no part here.
    if (ActivityMode() == 1 && FStream)
        item->Store(*FStream);
    else
        ErrorBoxText(item->GetText());
}

// ---- program-wide state

TCustomErrorsWriter &ProgramErrorsWriter()
{
    static TCalcErrorsWriter writer;
    return writer;
}

// A plain flag and not a counter; nesting works because RunCheck saves the old value and puts it
// back.
bool &InCheck()
{
    static bool inCheck = false;
    return inCheck;
}

// Never returns null, so callers can use the result directly.
TCustomErrorsWriter *GetCurrentErrorsWriter()
{
    TCustomErrorsWriter *writer = CurrentWriter();
    return writer ? writer : &ProgramErrorsWriter();
}

// Returns the writer that was set, null when the fallback was in use. Passing that value back
// later restores the earlier state in both cases; the caller keeps ownership.
TCustomErrorsWriter *SetCurrentErrorsWriter(TCustomErrorsWriter *writer)
{
    TCustomErrorsWriter *previous = CurrentWriter();
    CurrentWriter() = writer;
    return previous;
}
