#pragma once
// The program clipboard: a data object of the program (with the registration code of its format)
// and the registry of clipboard formats. The system clipboard carries a marker of the format and,
// for item collections, the items in the object stream form, so that another instance of the
// program can paste them; copying something else elsewhere ends the program's content.
#include "lib/collections/ObjectCollection.h"

#include <QHash>
#include <QString>
#include <memory>

class TCustomClipboardData {
public:
    TCustomClipboardData(qint32 kind, qint32 formatCode) : FKind(kind), FFormatCode(formatCode) {}
    virtual ~TCustomClipboardData();
    qint32 Kind() const { return FKind; }
    qint32 FormatCode() const { return FFormatCode; }

private:
    qint32 FKind;
    qint32 FFormatCode;
};

// Kind 1: an object collection (owned, with its items).
class TCollectionClipboardData : public TCustomClipboardData {
public:
    static constexpr qint32 KKind = 1;
    explicit TCollectionClipboardData(qint32 formatCode) : TCustomClipboardData(KKind, formatCode) {}
    ~TCollectionClipboardData() override;
    TObjectCollection &Items() { return FItems; }
    const TObjectCollection &Items() const { return FItems; }

private:
    TObjectCollection FItems;
};

struct TClipboardFormat {
    qint32 Code = 0;
    QString Caption;
    QString Hint;
};

class TCustomClipboard {
public:
    TCustomClipboard();
    ~TCustomClipboard();

    // Registers a format; registering the same code again under the same caption is allowed, under
    // another caption it raises "Attempt to register %s and %s under the same clipboard format
    // registration code %D". Code 0 stands for "no format" and is refused the same way.
    void RegisterFormat(qint32 code, const QString &caption, const QString &hint);
    const TClipboardFormat *FindFormat(qint32 code) const;

    // The current content: the program's own, else an item collection another instance of the
    // program put on the system clipboard (read once, checked; unreadable data give none).
    TCustomClipboardData *GetData() const;
    // Replaces the content (the clipboard owns it) and announces it on the system clipboard.
    void SetData(std::unique_ptr<TCustomClipboardData> data);
    void Clear();
    // The format code of the current content, 0 when there is none.
    qint32 GetFormatCode() const;
    bool HasFormat(qint32 code) const { return code != 0 && GetFormatCode() == code; }

    // The MIME type under which the system clipboard carries the marker of a format.
    static QString MimeTypeOf(qint32 code);
    static QString PayloadMimeType();
    // The stored form of an item collection, and back (raises on damaged data).
    static QByteArray CollectionBytes(const TObjectCollection &items);
    static std::unique_ptr<TCollectionClipboardData> CollectionFromBytes(qint32 code, const QByteArray &bytes);

private:
    bool StillOwned() const;
    // The format code announced on the system clipboard, 0 when none.
    static qint32 AnnouncedCode();

    QHash<qint32, TClipboardFormat> FFormats;
    std::unique_ptr<TCustomClipboardData> FData;
    QByteArray FToken;
    mutable std::unique_ptr<TCustomClipboardData> FForeign;
    mutable QByteArray FForeignToken;
    quint64 FSerial = 0;
};

// The one clipboard of the program.
TCustomClipboard &ProgramClipboard();
