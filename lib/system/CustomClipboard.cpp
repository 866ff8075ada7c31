/*
 * Moves one data object at a time between the program and the system clipboard as a single byte
 * block, and keeps the table of known data types. On a copy, SetData takes the object over,
 * serialises it and hands the bytes to Qt. On a paste, the change signal has already made
 * ReadAnnouncement create an object that knows just its kind and type, and GetData fills it on
 * request. FData, FBlock and FWrites are shared by both paths, so that the program's own write is
 * not taken for foreign data.
 */
#include "lib/system/CustomClipboard.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextFormat.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>
#include <cstring>

namespace {

constexpr qint64 KMismatchText = 3526;

QClipboard *SystemClipboard()
{
    // QClipboard needs a QGuiApplication. Without one the result is null, which the callers treat
    // as having no system clipboard.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The program's block on the system clipboard; empty when there is none.
QByteArray SystemBlock()
{
    QClipboard *clipboard = SystemClipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    return mime && mime->hasFormat(TCustomClipboard::MimeType()) ? mime->data(TCustomClipboard::MimeType())
                                                                 : QByteArray();
}

qint32 Int32At(const QByteArray &block, qsizetype offset)
{
    // Copying the bytes avoids an unaligned read. The caller must make sure that offset + 4 lies
    // within the block.
    qint32 value = 0;
    std::memcpy(&value, block.constData() + offset, sizeof value);
    return value;
}

// A caption for a message: the registered one, else the code.
QString CaptionOrCode(const TCustomClipboard &clipboard, qint32 code)
{
    const TClipboardFormat *format = clipboard.FindFormat(code);
    return format ? format->Caption : QString::number(code);
}

} // namespace

// ----------------------------------------------------------------------------------- data objects

TCustomClipboardData::~TCustomClipboardData() = default;

QString TCustomClipboardData::GetCaption() const
{
    if (FDataType == 0)
        throw EObjectStream(QStringLiteral("No data type assigned"));
    return ProgramClipboard().FormatCaption(FDataType);
}

QString TCustomClipboardData::GetHint() const
{
    if (FDataType == 0)
        throw EObjectStream(QStringLiteral("No data type assigned"));
    return ProgramClipboard().FormatHint(FDataType);
}

QByteArray TCustomClipboardData::Block()
{
    TObjectStream stream(FileHeaderValues().VersionRecord);
    // These 16 bytes, the kind (4), the type (4) and the version record (26) add up to
    // KHeaderSize, 50.
    for (int i = 0; i < 4; ++i)
        stream.WriteInteger(1);
    Store(stream);
    return stream.MemoryData();
}

void TCustomClipboardData::Store(TObjectStream &stream)
{
    // The order is fixed: FromAnnouncedBlock picks the kind and the type straight from offsets 16
    // and 20, without a stream.
    stream.WriteInteger(FKind);
    stream.WriteCardinal(quint32(FDataType));
    for (quint16 word : stream.VersionRecord())
        stream.WriteWord(word);
    StoreContents(stream);
}

void TCustomClipboardData::Load(TObjectStream &stream)
{
    const qint32 kind = stream.ReadInteger();
    // Checked before the contents are touched, because each kind lays them out differently.
    if (kind != FKind)
        throw EObjectStream(QStringLiteral("The clipboard block holds data of kind %1 instead of %2").arg(kind).arg(FKind));
    stream.ReadCardinal(); // the data object keeps the type of the announcement
    stream.ReadVersionRecord();
    LoadContents(stream);
}

void TCustomClipboardData::ReadBlock(const QByteArray &block)
{
    // Emptied before the length check, so that a refused block leaves no old contents behind.
    Clear();
    if (block.size() < KHeaderSize)
        throw EObjectStream(QStringLiteral("The clipboard block is too short (%1 bytes)").arg(block.size()));
    TObjectStream stream(std::make_unique<TMemoryStream>(block), true);
    // Skips the four leading integers, whose values are not checked; Load starts at the kind.
    stream.SetPosition(16);
    try {
        Load(stream);
    } catch (...) {
        Clear();
        throw;
    }
}

TCollectionClipboardData::TCollectionClipboardData(qint32 dataType)
    : TCustomClipboardData(KKind, dataType)
    , FItems(std::make_unique<TObjectCollection>())
{
}

TCollectionClipboardData::~TCollectionClipboardData() = default;

void TCollectionClipboardData::Clear() { FItems = std::make_unique<TObjectCollection>(); }

void TCollectionClipboardData::StoreContents(TObjectStream &stream) { FItems->Store(stream); }

void TCollectionClipboardData::LoadContents(TObjectStream &stream)
{
    // Loaded into a separate collection and swapped in at the end, so a failing Load never leaves
    // a half-read FItems.
    auto items = std::make_unique<TObjectCollection>();
    items->Load(stream);
    FItems = std::move(items);
}

TStreamClipboardData::TStreamClipboardData(qint32 dataType)
    : TCustomClipboardData(KKind, dataType)
    , FStream(std::make_unique<TObjectStream>(FileHeaderValues().VersionRecord))
{
}

TStreamClipboardData::~TStreamClipboardData() = default;

void TStreamClipboardData::Clear()
{
    // The stream object itself stays, so references from Stream() remain valid. The version record
    // is set again because reading a block may have replaced it with the writer's.
    FStream->ClearMemory();
    FStream->VersionRecord() = FileHeaderValues().VersionRecord;
}

void TStreamClipboardData::StoreContents(TObjectStream &stream)
{
    const QByteArray bytes = FStream->MemoryData();
    stream.Write(bytes.constData(), bytes.size());
}

void TStreamClipboardData::LoadContents(TObjectStream &stream)
{
    // Everything after the version record, and nothing more: the block is as long as written.
    const qint64 left = qMax<qint64>(0, stream.BytesLeft());
    const QByteArray bytes = stream.ReadBytes(left);
    FStream->ClearMemory();
    // Writing moves the position, hence the return to 0 for the pasting code. The version record
    // goes along so that the objects are read in the format they were written in.
    FStream->Write(bytes.constData(), bytes.size());
    FStream->SetPosition(0);
    FStream->VersionRecord() = stream.VersionRecord();
}

// ------------------------------------------------------------------------------ program clipboard

TCustomClipboard::TCustomClipboard() { Watch(); }

TCustomClipboard::~TCustomClipboard() = default;

void TCustomClipboard::Watch() const
{
    // FWatch doubles as the mark that the signal is connected. While no clipboard is available it
    // stays null, and the next call tries again.
    if (FWatch)
        return;
    QClipboard *clipboard = SystemClipboard();
    if (!clipboard)
        return;
    FWatch = std::make_unique<QObject>();
    auto *self = const_cast<TCustomClipboard *>(this);
    // FWatch is the context object of the connection: when it is destroyed with this clipboard, Qt
    // disconnects the lambda and its captured pointer is no longer used.
    QObject::connect(clipboard, &QClipboard::dataChanged, FWatch.get(), [self] { self->ReadAnnouncement(); });
}

void TCustomClipboard::RegisterFormat(qint32 code, const QString &caption, const QString &hint)
{
    const auto it = FFormats.constFind(code);
    // Code 0 is never inserted, so its message has an empty first caption. A repeat with the same
    // caption but another hint passes, and the first hint is kept.
    if (code == 0 || (it != FFormats.constEnd() && it->Caption != caption)) {
        const QString other = it != FFormats.constEnd() ? it->Caption : QString();
        throw EObjectStream(Format(QStringLiteral("Attempt to register %s and %s under the same clipboard format "
                                                  "registration code %D"),
                                   {other, caption, code}));
    }
    if (it == FFormats.constEnd())
        FFormats.insert(code, TClipboardFormat{code, caption, hint});
}

const TClipboardFormat *TCustomClipboard::FindFormat(qint32 code) const
{
    const auto it = FFormats.constFind(code);
    return it == FFormats.constEnd() ? nullptr : &*it;
}

QString TCustomClipboard::FormatCaption(qint32 code) const
{
    const TClipboardFormat *format = FindFormat(code);
    if (!format)
        throw EObjectStream(Format(QStringLiteral("Not register clipbord data type %D"), {code}));
    return format->Caption;
}

QString TCustomClipboard::FormatHint(qint32 code) const
{
    const TClipboardFormat *format = FindFormat(code);
    if (!format)
        throw EObjectStream(Format(QStringLiteral("Not register clipbord data type %D"), {code}));
    return format->Hint.trimmed().isEmpty() ? format->Caption : format->Hint;
}

QString TCustomClipboard::MimeType() { return QStringLiteral("application/x-zrg-cf-zrg20"); }

QByteArray TCustomClipboard::CollectionBytes(const TObjectCollection &items)
{
    TObjectStream stream;
    // Store is not a const method, hence the cast. The result is the bare collection without the
    // 50-byte header, as CollectionFromBytes expects it.
    const_cast<TObjectCollection &>(items).Store(stream);
    return stream.MemoryData();
}

std::unique_ptr<TCollectionClipboardData> TCustomClipboard::CollectionFromBytes(qint32 code, const QByteArray &bytes)
{
    TObjectStream stream(std::make_unique<TMemoryStream>(bytes), true);
    auto data = std::make_unique<TCollectionClipboardData>(code);
    data->Items().Load(stream);
    return data;
}

std::unique_ptr<TCustomClipboardData> TCustomClipboard::FromAnnouncedBlock(const QByteArray &block)
{
    // This check also keeps the two reads below, which end at byte 24, inside the block.
    if (block.size() < TCustomClipboardData::KHeaderSize)
        return nullptr;
    const qint32 kind = Int32At(block, 16);
    const qint32 dataType = Int32At(block, 20);
    std::unique_ptr<TCustomClipboardData> data;
    if (kind == TCollectionClipboardData::KKind)
        data = std::make_unique<TCollectionClipboardData>(dataType);
    else if (kind == TStreamClipboardData::KKind)
        data = std::make_unique<TStreamClipboardData>(dataType);
    else
        throw EObjectStream(QStringLiteral("Unknown clipborad data format."));
    // The contents are not kept here; GetData fetches the block from the system clipboard again
    // when they are needed.
    data->NotRead = true;
    return data;
}

TCustomClipboardData *TCustomClipboard::GetData() const
{
    Watch();
    if (FData && FData->NotRead) {
        // Reset before the read, so a block is tried once. A failed read drops the object, and
        // later calls return null.
        FData->NotRead = false;
        const QByteArray block = SystemBlock();
        try {
            // The exception just leads to the handler below, so a vanished block ends like a
            // damaged one; its text is not shown.
            if (block.isEmpty())
                throw EObjectStream(QStringLiteral("!"));
            FData->ReadBlock(block);
        } catch (const std::exception &) {
            // Damaged or vanished data are no content.
            FData.reset();
        }
    }
    return FData.get();
}

void TCustomClipboard::SetData(TCustomClipboardData *data)
{
    Watch();
    // Resetting FData to the pointer it already holds would delete the object. Changes made to a
    // held object are therefore not copied out by setting it again.
    if (data == FData.get())
        return;
    // The previous object is deleted here, so pointers from an earlier GetData become invalid. A
    // null argument empties the program clipboard but leaves the system one as it is.
    FData.reset(data);
    FBlock.clear();
    if (FData)
        CopyToClipboard();
}

void TCustomClipboard::SetData(std::unique_ptr<TCustomClipboardData> data)
{
    // Two owners would delete the object twice, so the argument gives up its claim.
    if (data && data.get() == FData.get()) {
        // Already held: the clipboard keeps its ownership.
        (void)data.release();
        return;
    }
    SetData(data.release());
}

void TCustomClipboard::CopyToClipboard()
{
    QClipboard *clipboard = SystemClipboard();
    if (!clipboard)
        return;
    // setMimeData can emit dataChanged before it returns; the counter makes ReadAnnouncement
    // ignore that signal.
    ++FWrites;
    try {
        // Remembered before the block is published, so that a signal arriving after the write is
        // recognised by its bytes.
        FBlock = FData->Block();
        auto *mime = new QMimeData;
        mime->setData(MimeType(), FBlock);
        // Programs that take plain text from the clipboard get the caption of the data type.
        if (const TClipboardFormat *format = FindFormat(FData->DataType()))
            mime->setText(format->Caption);
        clipboard->setMimeData(mime);
    } catch (const std::exception &) {
        // Data that cannot be stored stay with this copy of the program only.
        FBlock.clear();
    }
    // Reached after a caught exception too, otherwise later announcements would be ignored for
    // good.
    --FWrites;
}

void TCustomClipboard::Clear()
{
    // Only the program's own object goes; the system clipboard is not touched.
    FData.reset();
    FBlock.clear();
}

void TCustomClipboard::ReadAnnouncement()
{
    if (FWrites > 0)
        return;
    const QByteArray block = SystemBlock();
    // Keeps the live object instead of replacing it with an unread duplicate. The test of FBlock
    // stops an empty system clipboard from matching an empty FBlock.
    if (FData && !FBlock.isEmpty() && block == FBlock)
        return; // our own block
    FData.reset();
    FBlock.clear();
    if (block.isEmpty())
        return;
    try {
        // A block that is too short gives null without a message. An unknown kind throws before
        // the assignment, so FData stays empty.
        FData = FromAnnouncedBlock(block);
    } catch (const EObjectStream &e) {
        ErrorBoxText(e.Message());
    }
}

qint32 TCustomClipboard::CurrentDataType() const
{
    Watch();
    // The type is known before the contents are read. A matching type is thus no promise: GetData
    // can still return null if the block proves unreadable.
    return FData ? FData->DataType() : 0;
}

bool TCustomClipboard::CheckDataType(qint32 code, bool showMessage) const
{
    const qint32 current = CurrentDataType();
    // An empty clipboard reports 0, so without the second test a query for code 0 would succeed.
    if (current == code && code != 0)
        return true;
    if (showMessage && current != 0)
        ErrorBoxFmt(KMismatchText, {CaptionOrCode(*this, current), CaptionOrCode(*this, code)});
    return false;
}

TCustomClipboard &ProgramClipboard()
{
    // If the first call comes before the application object exists, the constructor connects
    // nothing and a later getter does it through Watch.
    static TCustomClipboard clipboard;
    return clipboard;
}

void RegisterClipboardDataType(qint32 code, const QString &caption, const QString &hint)
{
    ProgramClipboard().RegisterFormat(code, caption, hint);
}

const TClipboardFormat *FindClipboardDataType(qint32 code) { return ProgramClipboard().FindFormat(code); }

// Raises EObjectStream for an unknown code, where FindClipboardDataType returns null.
QString ClipboardDataTypeCaption(qint32 code) { return ProgramClipboard().FormatCaption(code); }

QString ClipboardDataTypeHint(qint32 code) { return ProgramClipboard().FormatHint(code); }
