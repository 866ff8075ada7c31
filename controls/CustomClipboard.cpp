/*
 * Keeps one data object inside the process and puts only a token on the system clipboard, under a
 * MIME type made from the format code. SetData stores the object and writes the token; GetData
 * hands the object out only while that token is still there, so a copy made elsewhere makes it
 * unavailable. A format registered before SetData also supplies its caption as plain text.
 */
#include "controls/CustomClipboard.h"

#include "lib/Exceptions.h"
#include "lib/TextFormat.h"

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
    // Registering a code again with the same caption passes and replaces the hint; 0 is refused,
    // as GetFormatCode answers it for no data.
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
    // Without a GUI application there is no token to compare, so the data held counts as owned.
    if (!clipboard)
        return true;
    const QMimeData *mime = clipboard->mimeData();
    return mime && mime->data(MimeTypeOf(FData->FormatCode())) == FToken;
}

TCustomClipboardData *TCustomClipboard::GetData() const
{
    return StillOwned() ? FData.get() : nullptr;
}

void TCustomClipboard::SetData(std::unique_ptr<TCustomClipboardData> data)
{
    FData = std::move(data);
    // The process id and a rising serial, such as 4711:3 and then 4711:4, tell this content from
    // another instance's or an earlier call's.
    FToken = QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(++FSerial);
    if (!FData)
        return;
    if (QClipboard *clipboard = SystemClipboard()) {
        auto *mime = new QMimeData;
        mime->setData(MimeTypeOf(FData->FormatCode()), FToken);
        if (const TClipboardFormat *format = FindFormat(FData->FormatCode()))
            mime->setText(format->Caption);
        // The clipboard takes ownership of mime, so it must not be deleted here.
        clipboard->setMimeData(mime);
    }
}

void TCustomClipboard::Clear()
{
    FData.reset();
}

qint32 TCustomClipboard::GetFormatCode() const
{
    const TCustomClipboardData *data = GetData();
    return data ? data->FormatCode() : 0;
}

TCustomClipboard &ProgramClipboard()
{
    static TCustomClipboard clipboard;
    return clipboard;
}
