/*
 * Builds two data modules and keeps a global pointer to each. The first wires a table to a record
 * with three fields: the table asks its handlers for the row count and for the object at an index,
 * and the fields take their values from that object's LeftStr, Direction and RightStr properties.
 * The handlers and the item count text read FRows afresh on each call, so a collection set after
 * construction is picked up without rewiring. The second module pairs ten images drawn on demand
 * with ten look-up entries.
 */
#include "catalogue/catalogues/SynchroCat.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "platform/ImageList.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

#include <QPainter>
#include <QPolygonF>

namespace {
// A QPointer turns null when the module is destroyed, so DM_SynchroCat then returns null and not a
// dangling pointer. Each new module overwrites it, so the one built last is the one found.
QPointer<TDM_SynchroCat> &SynchroInstance()
{
    static QPointer<TDM_SynchroCat> instance;
    return instance;
}
QPointer<TDM_UserGlyphs> &UserGlyphsInstance()
{
    static QPointer<TDM_UserGlyphs> instance;
    return instance;
}

// A 16 x 16 glyph drawn by a painter routine on a transparent ground.
QImage Glyph(const std::function<void(QPainter &)> &draw)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

QImage ArrowGlyph(bool right)
{
    return Glyph([right](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 160));
        // The right arrow's head spans x 8 to 14 with the shaft starting at 2; the left arrow's
        // head spans 2 to 8 with the shaft ending at 14. qMin and qAbs give the shaft a positive
        // width of 6 either way, starting at x 2 or x 8.
        const double tip = right ? 14 : 2, back = right ? 8 : 8, tail = right ? 2 : 14;
        p.drawPolygon(QPolygonF({QPointF(tip, 8), QPointF(back, 2), QPointF(back, 14)}));
        p.fillRect(QRectF(qMin(tail, back), 6, qAbs(back - tail), 4), QColor(0, 0, 160));
    });
}

QImage UnchangedGlyph()
{
    return Glyph([](QPainter &p) {
        p.fillRect(QRectF(3, 4, 10, 3), QColor(96, 96, 96));
        p.fillRect(QRectF(3, 9, 10, 3), QColor(96, 96, 96));
    });
}

// The ten user glyphs: coloured marks.
QImage UserGlyph(int index)
{
    // The index is used unchecked, so it must lie between 0 and 9.
    static const QColor colours[10] = {Qt::red,      Qt::green,    Qt::blue,     Qt::yellow,   Qt::cyan,
                                       Qt::magenta, Qt::darkRed,  Qt::darkGreen, Qt::darkBlue, Qt::gray};
    return Glyph([index](QPainter &p) {
        // A pen one unit wide centred on 2.5 and 13.5 covers whole pixels, which keeps the
        // square's edges sharp under antialiasing.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(colours[index]);
        if (index % 2 == 0)
            p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        else
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
    });
}
} // namespace

// ------------------------------------------------------------------ TDM_SynchroCat

TDM_SynchroCat::TDM_SynchroCat(QObject *owner)
    : QObject(owner)
    , FTabRow(new TQXDBRecord(this))
    , FTable(new TDBTabData(this))
    , FDirections(new TLookUp(this))
    , FImages(new TImageList(16, 16, this))
    , FData(new TQXDBRecord(this))
    , FItemsCount(new TEventStringField(this))
{
    setObjectName(QStringLiteral("DM_SynchroCat"));
    FTabRow->setObjectName(QStringLiteral("T_TabRow"));
    FTable->setObjectName(QStringLiteral("TD_TabRow"));
    FDirections->setObjectName(QStringLiteral("LUp_Directions"));
    FImages->setObjectName(QStringLiteral("IL_Directions"));
    FData->setObjectName(QStringLiteral("D_Data"));
    FImages->Add(ArrowGlyph(true));
    FImages->Add(ArrowGlyph(false));
    FImages->Add(UnchangedGlyph());
    FDirections->SetImages(FImages);
    const QString captions[3] = {QStringLiteral("nach rechts"), QStringLiteral("nach links"),
                                 QStringLiteral("nicht ändern")};
    // The loop index serves as item value and as image index, so 0 shows the right arrow, 1 the
    // left arrow and 2 the two bars. The Add calls above and the captions must therefore keep the
    // same order.
    for (qint32 i = 0; i < 3; ++i)
        FDirections->AddNewItem(captions[i], QString(), i)->SetImageIndex(i);

    const auto side = [this](const char *name, const QString &caption, const char *property) {
        auto *field = new TPropertyStringField(this);
        field->setObjectName(QString::fromLatin1(name));
        field->SetCaption(caption);
        field->SetValuePropertyName(QString::fromLatin1(property));
        field->SetReadOnly(true);
        field->SetTabDisplayLength(65);
        field->SetRecord(FTabRow);
    };
    side("PF_LeftStr", QStringLiteral("Wert auf linker Seite"), "LeftStr");
    auto *direction = new TPropertyLookUpField(this);
    direction->setObjectName(QStringLiteral("PF_Direction"));
    direction->SetCaption(QStringLiteral("Richtung"));
    direction->SetTabCaption(QStringLiteral("Richt."));
    direction->SetValuePropertyName(QStringLiteral("Direction"));
    direction->SetLookUp(FDirections);
    direction->SetTabDisplayLength(3);
    direction->SetRecord(FTabRow);
    side("PF_RightStr", QStringLiteral("Wert auf rechter Seite"), "RightStr");

    FTable->OnGetCount = [this](QObject *, qint32 &count) { count = RowCount(); };
    // An index outside 0 to Count() - 1, or a missing collection, yields null. FRows is a plain
    // pointer, so its owner must call SetRows again before freeing the collection.
    FTable->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = FRows && row >= 0 && row < FRows->Count() ? FRows->At(row) : nullptr;
    };
    FTable->OnGetHint = [this](QObject *, qint32, qint32, QString &hint) { GetRowHint(hint); };
    FTable->SetQXDBRecord(FTabRow);

    FItemsCount->setObjectName(QStringLiteral("PF_ItemsCount"));
    // Without a collection both text and useDefault stay as they came in, which leaves the choice
    // of text to the field.
    FItemsCount->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefault) {
        if (!FRows)
            return;
        text = QStringLiteral("Elementów jest ") + QString::number(FRows->Count());
        useDefault = false;
    };
    FItemsCount->SetRecord(FData);
    SynchroInstance() = this;
}

TDM_SynchroCat::~TDM_SynchroCat() = default;

qint32 TDM_SynchroCat::RowCount() const { return FRows ? FRows->Count() : 0; }

// Works on the object linked to FTabRow and not on a row index, so the record must already be
// linked to the row in question. A hint "a|b" comes out as "a@b".
void TDM_SynchroCat::GetRowHint(QString &hint) const
{
    const auto *row = dynamic_cast<const TLinesItem *>(FTabRow->LinkedObject());
    if (!row || !FRowClass || !row->ClassType().InheritsFrom(*FRowClass))
        return;
    hint = row->GetHint();
    hint.replace(QLatin1Char('|'), QLatin1Char('@'));
}

TDM_SynchroCat *DM_SynchroCat() { return SynchroInstance(); }

// ------------------------------------------------------------------ TDM_UserGlyphs

TDM_UserGlyphs::TDM_UserGlyphs(QObject *owner)
    : QObject(owner)
    , FImages(new TImageList(16, 16, this))
    , FLookUp(new TLookUp(this))
{
    setObjectName(QStringLiteral("DM_UserGlyphs"));
    FImages->setObjectName(QStringLiteral("ImageList"));
    FLookUp->setObjectName(QStringLiteral("LookUp"));
    // Drawn when first shown.
    FImages->AddOnDemand(10, [](int i) { return TImageList::Masked(UserGlyph(i), qRgb(255, 0, 255)); });
    FLookUp->SetImages(FImages);
    // All ten entries get the same undefined value and no caption, so only the image index tells
    // them apart.
    for (int i = 0; i < 10; ++i)
        FLookUp->AddNewItem(QString(), QString(), UndefInt)->SetImageIndex(i);
    // DataModuleCreate: the images held now are the predefined glyphs.
    FPredefined = FImages->Count();
    UserGlyphsInstance() = this;
}

TDM_UserGlyphs::~TDM_UserGlyphs() = default;

TDM_UserGlyphs *DM_UserGlyphs() { return UserGlyphsInstance(); }
