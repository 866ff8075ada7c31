/*
 * Colour entries are stored and shown through a record of named fields instead of being streamed
 * member by member. Load and Store ask QXColorRecord() for that record at each call and let it
 * move the values between the stream and the entry. An installed record takes precedence;
 * otherwise a record built on first use serves for the rest of the run. Because both directions
 * depend on the record of the moment, a record should be installed before entries are loaded or
 * stored.
 */
#include "graph/geometry/QXColor.h"

#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <QPainter>
#include <QPixmap>

ZRG_STREAM_CLASS_INHERITED(TCustomQXColor, TSDCatItem)
ZRG_STREAM_CLASS(TQXColor, TCustomQXColor, TQXColor::KCode)

namespace {

// Borrowed: nothing here deletes it, so whoever installs a record has to reset this before
// destroying it.
TCustomQXDBRecord *GInstalledRecord = nullptr;

// The record made here when the drawing data module has installed none.
TCustomQXDBRecord *OwnRecord()
{
    // Passed as owner to the record and each field, so it must be constructed before the
    // initialiser of the record runs.
    static QObject owner;
    static TQXDBRecord *record = [] {
        auto *r = new TQXDBRecord(&owner);
        r->setObjectName(QStringLiteral("R_QXColor"));
        auto *lp = new TEventIntegerField(&owner);
        lp->setObjectName(QStringLiteral("PF_LP"));
        lp->SetCaption(QStringLiteral("Lfd. Nr."));
        lp->SetReadOnly(true);
        // The running number is computed from the linked object at each request. Without a linked
        // TLinesItem the value is 0x80000001, which is -2147483647 as qint32.
        lp->OnGetValue = [r](TCustomQXField *, qint32 &value) {
            auto *item = dynamic_cast<TLinesItem *>(r->LinkedObject());
            value = item ? item->ItemNumber() : qint32(0x80000001);
        };
        lp->SetRecord(r);
        auto *symbol = new TPropertyStringField(&owner);
        symbol->setObjectName(QStringLiteral("PF_ColorSymbol"));
        symbol->SetValuePropertyName(QStringLiteral("Symbol"));
        symbol->SetCaption(QStringLiteral("Farbsymbol"));
        symbol->SetMaxLength(20);
        symbol->SetRecord(r);
        auto *color = new TPropertyIntegerField(&owner);
        color->setObjectName(QStringLiteral("PF_Color"));
        color->SetValuePropertyName(QStringLiteral("Color"));
        color->SetCaption(QStringLiteral("Farbe"));
        color->SetRecord(r);
        auto *description = new TPropertyStringField(&owner);
        description->setObjectName(QStringLiteral("PF_ColorDescription"));
        description->SetValuePropertyName(QStringLiteral("Description"));
        description->SetCaption(QStringLiteral("Farbbeschreibung"));
        description->SetMaxLength(512);
        description->SetRecord(r);
        return r;
    }();
    return record;
}

} // namespace

TCustomQXDBRecord *QXColorRecord() { return GInstalledRecord ? GInstalledRecord : OwnRecord(); }

// Passing null brings back the record made here.
void SetQXColorRecord(TCustomQXDBRecord *record) { GInstalledRecord = record; }

TCustomQXColor::TCustomQXColor() = default;
TCustomQXColor::~TCustomQXColor() = default;

QPixmap *TCustomQXColor::GetGlyph() const
{
    // Drawn at the first request and kept; the caller gets a pointer that the entry still owns.
    if (!FGlyph) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // A one pixel pen draws one pixel beyond the given width, so 15 covers the columns and
        // rows 0 to 15 of the image.
        painter.drawRect(0, 0, 15, 15);
        painter.end();
        FGlyph = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    }
    return FGlyph.get();
}

TQXColor::TQXColor() = default;
TQXColor::~TQXColor() = default;

void TQXColor::Load(TObjectStream &stream)
{
    // With a record of another class nothing is read: the stream stays where it is and the entry
    // keeps its values.
    if (auto *record = dynamic_cast<TQXDBRecord0 *>(QXColorRecord()))
        record->LoadItemFieldValues(stream, this);
}

void TQXColor::Store(TObjectStream &stream)
{
    if (auto *record = dynamic_cast<TQXDBRecord0 *>(QXColorRecord()))
        record->StoreItemFieldValues(stream, this);
}

void TQXColor::CopyFieldsTo(TStreamableObject &target)
{
    // The base part goes first. The cast below is unchecked, so the target must be a TQXColor.
    TCustomQXColor::CopyFieldsTo(target);
    static_cast<TQXColor &>(target).FColor = FColor;
}
