#include "lib/system/CustomClipboard.h"

#include "lib/messages/Exceptions.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextFormat.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

TCustomClipboardData::~TCustomClipboardData() = default;
TCollectionClipboardData::~TCollectionClipboardData() = default;

TCustomClipboard::TCustomClipboard() = default;
TCustomClipboard::~TCustomClipboard() = default;

void TCustomClipboard::RegisterFormat(qint32 code, const QString &caption, const QString &hint)
{
    const auto it = FFormats.constFind(code);
    if (code == 0 || (it != FFormats.constEnd() && it->Caption != caption)) {
        const QString other = it != FFormats.constEnd() ? it->Caption : QString();
        throw Exception(Format(QStringLiteral("Attempt to register %s and %s under the same clipboard format "
                                              "registration code %D"),
                               {other, caption, code}));
    }
    FFormats.insert(code, TClipboardFormat{code, caption, hint});
}

const TClipboardFormat *TCustomClipboard::FindFormat(qint32 code) const
{
    const auto it = FFormats.constFind(code);
    return it == FFormats.constEnd() ? nullptr : &*it;
}

QString TCustomClipboard::MimeTypeOf(qint32 code)
{
    return QStringLiteral("application/x-zrg-clipboard-%1").arg(code);
}

static QClipboard *SystemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

bool TCustomClipboard::StillOwned() const
{
    if (!FData)
        return false;
    QClipboard *clipboard = SystemClipboard();
    if (!clipboard)
        return true;
    const QMimeData *mime = clipboard->mimeData();
    return mime && mime->data(MimeTypeOf(FData->FormatCode())) == FToken;
}

QString TCustomClipboard::PayloadMimeType()
{
    return QStringLiteral("application/x-zrg-clipboard-items");
}

qint32 TCustomClipboard::AnnouncedCode()
{
    QClipboard *clipboard = SystemClipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime)
        return 0;
    const QString prefix = MimeTypeOf(0).chopped(1);
    for (const QString &format : mime->formats())
        if (format.startsWith(prefix)) {
            bool ok = false;
            const qint32 code = format.mid(prefix.size()).toInt(&ok);
            if (ok && code != 0)
                return code;
        }
    return 0;
}

QByteArray TCustomClipboard::CollectionBytes(const TObjectCollection &items)
{
    TObjectStream stream;
    stream.WriteInteger(items.Count());
    for (qint32 i = 0; i < items.Count(); ++i)
        stream.WriteObject(items.At(i));
    return stream.MemoryData();
}

std::unique_ptr<TCollectionClipboardData> TCustomClipboard::CollectionFromBytes(qint32 code, const QByteArray &bytes)
{
    TObjectStream stream(std::make_unique<TMemoryStream>(bytes), true);
    const qint32 count = stream.ReadInteger();
    // Every object takes at least its class code.
    if (count < 0 || qint64(count) * 4 > stream.BytesLeft())
        throw EObjectStream(QStringLiteral("Clipboard data hold a wrong item count"));
    auto data = std::make_unique<TCollectionClipboardData>(code);
    for (qint32 i = 0; i < count; ++i) {
        std::unique_ptr<TStreamableObject> item(stream.ReadObject());
        if (item)
            data->Items().Insert(item.release());
    }
    return data;
}

TCustomClipboardData *TCustomClipboard::GetData() const
{
    if (StillOwned())
        return FData.get();
    QClipboard *clipboard = SystemClipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    const qint32 code = AnnouncedCode();
    if (!mime || code == 0) {
        FForeign.reset();
        return nullptr;
    }
    const QByteArray token = mime->data(MimeTypeOf(code));
    if (FForeign && token == FForeignToken && FForeign->FormatCode() == code)
        return FForeign.get();
    FForeign.reset();
    FForeignToken = token;
    const QByteArray payload = mime->data(PayloadMimeType());
    if (payload.isEmpty())
        return nullptr;
    try {
        FForeign = CollectionFromBytes(code, payload);
    } catch (const std::exception &) {
        // Damaged or foreign data are no content.
        FForeign.reset();
    }
    return FForeign.get();
}

void TCustomClipboard::SetData(std::unique_ptr<TCustomClipboardData> data)
{
    FData = std::move(data);
    FToken = QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(++FSerial);
    if (!FData)
        return;
    if (QClipboard *clipboard = SystemClipboard()) {
        auto *mime = new QMimeData;
        mime->setData(MimeTypeOf(FData->FormatCode()), FToken);
        if (const auto *items = dynamic_cast<const TCollectionClipboardData *>(FData.get())) {
            try {
                mime->setData(PayloadMimeType(), CollectionBytes(items->Items()));
            } catch (const std::exception &) {
                // Items that cannot be stored stay with this instance only.
            }
        }
        if (const TClipboardFormat *format = FindFormat(FData->FormatCode()))
            mime->setText(format->Caption);
        clipboard->setMimeData(mime);
    }
}

void TCustomClipboard::Clear()
{
    FData.reset();
}

qint32 TCustomClipboard::GetFormatCode() const
{
    if (StillOwned())
        return FData->FormatCode();
    return GetData() ? AnnouncedCode() : 0;
}

TCustomClipboard &ProgramClipboard()
{
    static TCustomClipboard clipboard;
    return clipboard;
}
