/*
 * Computes the entries for colours, brush styles, pen widths, pen styles and actions in the shared
 * scratch entry, and draws the pen cells itself. Optional entries such as "by layer" come before
 * the table or style entries and shift their positions, so the counting, the building of entries
 * and the search by identifier have to agree on one order. Glyphs and their keys are set after
 * Assign, which resets them. The actions look-up instead keeps a list of containers that point
 * back to it, and both sides of that link are undone together.
 */
#include "records/lookups/DrawingLookUps.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/SystemLookUps.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr qint32 KDefaultColorId = qint32(0x80000001);
constexpr qint32 KByLayerId = -1;
constexpr qint32 KByPenBrushId = -2;
constexpr qint64 KColorHintText = 68842;
constexpr qint64 KFirstColorText = 68844;
constexpr qint64 KFirstSystemColorText = 68870;
constexpr qint64 KNoDefaultText = 68895;
constexpr qint64 KByPenBrushText = 68898;
constexpr qint64 KFirstBrushText = 68899;
constexpr qint64 KDefaultText = 69128;
constexpr int KDefaultColorGlyph = 456;

// The length 23 recurs as a plain number in TableColor and TColorLookUp::GetItem, where positions
// from 23 on count as system colours, so these places have to change together.
const qint32 KStandardColors[23] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
                                    0x800000, 0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
                                    0xA4A0A0, 0xC0DCC0, 0xA87B44, 0xF0CAA6, 0xF7E1CE, 0xFFD5FF, 0xD5FFFF};

QColor Rgb(qint32 color) { return ToQColor(color); }

void SetShared(TScratchLookUpItem *item, const QImage &image)
{
    item->Glyph = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// The number drawn centred in black on the transparent colour.
QPixmap NumberGlyph(const QString &text)
{
    QPixmap glyph(16, 16);
    glyph.fill(QColor(0xFF, 0x00, 0xFF));
    QPainter painter(&glyph);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Measured after the font is set, because the size depends on it. A text 10 wide and 12 high
    // starts at (3, 2) in the 16 by 16 glyph.
    const int width = MarkupTextWidth(painter, text);
    const int height = MarkupTextHeight(painter, text);
    MarkupTextOut(painter, (16 - width) / 2, (16 - height) / 2, text);
    return glyph;
}

// The three styles excluded here show text only; the by-layer entry of the pen styles uses this to
// decide whether it gets a picture.
bool IsGlyphStyleForPen(TDisplayStyle s) { return s != TDisplayStyle::dsCaption && s != TDisplayStyle::dsIdStr && s != TDisplayStyle::dsId; }

} // namespace

// ------------------------------------------------------------------------------- TCustomGDILookUp

TCustomGDILookUp::TCustomGDILookUp(QObject *owner)
    : TCustomLookUp2(owner)
{
    SetDisplayStyleQuietly(TDisplayStyle::dsCaptionGlyph);
}

void TCustomGDILookUp::SetAddByLayer(bool value)
{
    if (value == FAddByLayer)
        return;
    FAddByLayer = value;
    Changed();
}

TCustomLookUpItem *TCustomGDILookUp::ByLayerItem(int index) const
{
    const QString caption = LoadNumberedText(KByLayerText);
    Scratch()->Assign(caption, caption, QString(), KByLayerId, true);
    SetShared(Scratch(), ProgramGlyph(KByLayerGlyph));
    // Set after Assign, which puts the key back to -1.
    Scratch()->GlyphKey = qint64(MakeLookUpGlyphKey(this, index));
    return Scratch();
}

TCustomLookUpItem *TCustomGDILookUp::StyleEntry(int index, const std::function<void(int style)> &fill) const
{
    // This range test also protects the callbacks that use the style as an array index.
    if (index < 0 || index >= GetCount())
        return nullptr;
    if (AddByLayer() && index == 0)
        return ByLayerItem(index);
    // Removes the shift of the by-layer entry: with it index 3 is style 2, without it style 3. The
    // callback has to call Assign, or the scratch entry keeps the texts of the last request.
    fill(index - int(AddByLayer()));
    Scratch()->GlyphKey = qint64(MakeLookUpGlyphKey(this, index));
    return Scratch();
}

QPixmap TCustomGDILookUp::EmptyGlyph(bool white)
{
    QPixmap glyph(16, 16);
    // Magenta serves as the transparent ground, so a caller that paints in magenta asks for white
    // to keep the two apart.
    glyph.fill(white ? QColor(Qt::white) : QColor(0xFF, 0x00, 0xFF));
    return glyph;
}

// ----------------------------------------------------------------------------------- TColorLookUp

TColorLookUp::TColorLookUp(QObject *owner)
    : TCustomGDILookUp(owner)
{
}

void TColorLookUp::SetAddDefault(bool value)
{
    if (value == FAddDefault)
        return;
    FAddDefault = value;
    Changed();
}

void TColorLookUp::SetAddByPenBrush(bool value)
{
    if (value == FAddByPenBrush)
        return;
    FAddByPenBrush = value;
    Changed();
}

void TColorLookUp::SetGlyphShape(TLookUpGlyphShape value)
{
    if (value == FGlyphShape)
        return;
    FGlyphShape = value;
    Changed();
}

qint32 TColorLookUp::TableColor(int position)
{
    if (position >= 0 && position < 23)
        return KStandardColors[position];
    // System colours are numbered from 0 under a high byte of 0xFF: position 25 gives 0xFF000002.
    // A position outside both ranges gives the default identifier.
    if (position >= 23 && position < 48)
        return qint32(0xFF000000u | quint32(position - 23));
    return KDefaultColorId;
}

int TColorLookUp::GetCount() const
{
    // Only the total matters here; the sum does not follow the list order, in which the pen-brush
    // entry comes last, after the RGB entry.
    return int(FAddDefault) + int(AddByLayer()) + int(FAddByPenBrush) + int(RGBColors) + TableSize();
}

void TColorLookUp::DrawSwatch(QPixmap &glyph, qint32 color, bool system) const
{
    QPainter painter(&glyph);
    const bool line = FGlyphShape == TLookUpGlyphShape::lgs_Line;
    painter.setBrush(Rgb(color));
    // A system colour gets a green outer frame and a black one a pixel further in; other colours
    // get a single black frame. The line shape uses a smaller square, set lower in the glyph.
    if (system) {
        painter.setPen(Qt::green);
        painter.drawRect(line ? QRect(0, 4, 10, 10) : QRect(0, 0, 14, 14));
        painter.setPen(Qt::black);
        painter.drawRect(line ? QRect(1, 5, 8, 8) : QRect(1, 1, 12, 12));
    } else {
        painter.setPen(Qt::black);
        painter.drawRect(line ? QRect(0, 5, 9, 9) : QRect(0, 0, 14, 14));
    }
}

TCustomLookUpItem *TColorLookUp::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    const QString hintPrefix = LoadNumberedText(KColorHintText);
    // The key is built from the list index, not from the shifted position. Callers add the glyph
    // afterwards, since Assign clears it.
    auto fill = [&](const QString &caption, qint32 id) {
        Scratch()->Assign(caption, hintPrefix + caption, QString(), id, true);
        Scratch()->GlyphKey = qint64(MakeLookUpGlyphKey(this, index));
    };
    // Reduced by one for each optional entry passed, so that it ends as a table position: with the
    // default and by-layer entries shown, index 5 becomes 3.
    int position = index;
    if (FAddDefault) {
        if (position == 0) {
            fill(LoadNumberedText(KDefaultText), KDefaultColorId);
            SetShared(Scratch(), ProgramGlyph(KDefaultColorGlyph));
            return Scratch();
        }
        --position;
    }
    if (AddByLayer()) {
        if (position == 0) {
            fill(LoadNumberedText(KByLayerText), KByLayerId);
            SetShared(Scratch(), ProgramGlyph(KByLayerGlyph));
            return Scratch();
        }
        --position;
    }
    if (position < TableSize()) {
        const qint32 color = TableColor(position);
        const bool system = position >= 23;
        // Both number ranges of texts run parallel to the table: position 25 reads text 68872,
        // position 2 reads text 68846.
        fill(LoadNumberedText(system ? KFirstSystemColorText + position - 23 : KFirstColorText + position), color);
        QPixmap glyph = EmptyGlyph(color == 0xFF00FF);
        DrawSwatch(glyph, color, system);
        Scratch()->Glyph = glyph;
        return Scratch();
    }
    position -= TableSize();
    if (RGBColors) {
        if (position == 0) {
            // The entry for a free colour shows a fixed text without a swatch when a list reads
            // it, and otherwise the colour's number with a swatch. The identifier is the user
            // colour in both cases.
            if (AccessedByList) {
                fill(LoadNumberedText(KNoDefaultText), FUserColor);
            } else {
                fill(IntToText(FUserColor, 0), FUserColor);
                QPixmap glyph = EmptyGlyph(FUserColor == 0xFF00FF);
                DrawSwatch(glyph, FUserColor, false);
                Scratch()->Glyph = glyph;
            }
            return Scratch();
        }
        --position;
    }
    // The range test at the top leaves only the pen-brush entry for this point.
    fill(LoadNumberedText(KByPenBrushText), KByPenBrushId);
    QPixmap glyph = EmptyGlyph();
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, 15, 15);
    // Ended before the assignment, because Qt shares the pixels of a pixmap only while no painter
    // is active on it.
    painter.end();
    Scratch()->Glyph = glyph;
    return Scratch();
}

int TColorLookUp::IndexOfId(qint32 id) const
{
    // Walks the optional entries in the same order as GetItem, so the index returned here leads
    // back to the same entry there.
    int offset = 0;
    if (FAddDefault) {
        if (id == KDefaultColorId)
            return 0;
        ++offset;
    }
    if (AddByLayer()) {
        if (id == KByLayerId)
            return offset;
        ++offset;
    }
    for (int i = 0; i < TableSize(); ++i)
        if (TableColor(i) == id)
            return offset + i;
    offset += TableSize();
    // The pen-brush entry follows the RGB entry, hence one more when that is present.
    if (FAddByPenBrush && id == KByPenBrushId)
        return offset + int(RGBColors);
    // A colour outside the table is remembered as the user colour and maps to the RGB entry, so
    // this search changes what GetItem shows next. The special identifiers are kept out, so a
    // special entry that is switched off gives -1 and does not become a user colour.
    if (RGBColors && id != KDefaultColorId && id != KByLayerId && id != KByPenBrushId) {
        FUserColor = id;
        return offset;
    }
    return -1;
}

bool TColorLookUp::IsEditingEntry(int index) const
{
    return RGBColors && index == TableStart() + TableSize();
}

int TColorLookUp::IndexOfCaption(const QString &text) const
{
    const int index = TCustomGDILookUp::IndexOfCaption(text);
    if (index >= 0)
        return index;
    bool ok = false;
    // Read as unsigned so that system colours fit: "4278190080" is 0xFF000000, the first of them.
    // With RGB colours on, a number outside the table becomes the user colour through IndexOfId.
    const quint32 number = text.trimmed().toUInt(&ok);
    return ok ? IndexOfId(qint32(number)) : -1;
}

TCustomLookUpItem *TDWGColorLookUp::GetItem(int index) const
{
    // Subtracting the leading entries makes the first colour number 0: with one such entry, index
    // 0 gets identifier -1 and index 1 gets 0.
    const int specials = int(AddDefault()) + int(AddByLayer());
    const QString caption = index < specials ? LoadNumberedText(KByLayerText) : QString::number(index - specials);
    Scratch()->Assign(caption, LoadNumberedText(KColorHintText) + caption, QString(), index - specials, true);
    QPixmap glyph = EmptyGlyph();
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    painter.drawRect(GlyphShape() == TLookUpGlyphShape::lgs_Line ? QRect(0, 3, 7, 11) : QRect(0, 0, 9, 14));
    painter.end();
    Scratch()->Glyph = glyph;
    return Scratch();
}

// ------------------------------------------------------------------------------------ brush styles

TCustomLookUpItem *TBrushStyleLookUp::GetItem(int index) const
{
    return StyleEntry(index, [this](int style) {
        const QString caption = LoadNumberedText(KFirstBrushText + style);
        Scratch()->Assign(caption, caption, QString(), style, true);
        // The position in this array is the style number used as identifier and for the text, so
        // the order must not change.
        static const Qt::BrushStyle styles[8] = {Qt::SolidPattern,  Qt::NoBrush,      Qt::HorPattern,
                                                 Qt::VerPattern,    Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        QPixmap glyph = EmptyGlyph();
        QPainter painter(&glyph);
        painter.setPen(Qt::black);
        // Style 1 has no fill, so the magenta ground stays visible inside the frame.
        painter.setBrush(QBrush(style == 1 ? QColor(0xFF, 0x00, 0xFF) : QColor(Qt::black), styles[style]));
        painter.drawRect(0, 0, 14, 14);
        painter.end();
        Scratch()->Glyph = glyph;
    });
}

// ------------------------------------------------------------------------------------- pen widths

TPenWidthLookUp::TPenWidthLookUp(QObject *owner)
    : TCustomGDILookUp(owner)
{
    SetDisplayStyleQuietly(TDisplayStyle::dsCaption);
    SetDrawStyle(TLookUpDrawStyle::ldsLookUpDraw);
}

TCustomLookUpItem *TPenWidthLookUp::GetItem(int index) const
{
    return StyleEntry(index, [this](int width) {
        const QString caption = ByteToText(quint8(width), 0);
        // The identifier is the pen width itself, which DrawItem scales for the device.
        Scratch()->Assign(caption, caption, QString(), width, true);
        Scratch()->Glyph = NumberGlyph(caption);
    });
}

void TPenWidthLookUp::MeasureItem(QObject *control, QPainter &canvas, int &pictureWidth, int &itemHeight,
                                  int &textWidth, int index, TDisplayStyle displayStyle)
{
    // An assigned handler takes precedence through the inherited method. Otherwise only the text
    // is measured, and an index without an entry gives a text width of 0.
    if (OnMeasureItem) {
        TCustomLookUp::MeasureItem(control, canvas, pictureWidth, itemHeight, textWidth, index, displayStyle);
        return;
    }
    pictureWidth = GetPictureWidth();
    const TCustomLookUpItem *item = GetItem(index);
    textWidth = item ? MarkupTextWidth(canvas, item->GetCaption()) : 0;
    itemHeight = GetItemHeight();
}

void TPenWidthLookUp::DrawItem(QObject *control, QPainter &canvas, int margin, quint32 state, int alignment,
                               const QRect &rect, int pictureWidth, int index, TDisplayStyle displayStyle)
{
    const TCustomLookUpItem *item =
        EntryToDraw(control, canvas, margin, state, alignment, rect, pictureWidth, index, displayStyle);
    // Null means that a handler has already drawn the cell or that the index has no entry; either
    // way nothing is left to do.
    if (!item)
        return;
    // The canvas belongs to the caller, so its pen is put back on each way out below. Its colour
    // also serves for the line.
    const QPen saved = canvas.pen();
    // The list control is recognised by its class name through Qt's meta-object, so its header is
    // not needed here. Renaming that class would silently change the drawing.
    const bool inList = control && control->inherits("TCustomLookUpList");
    const QString caption = item->GetCaption();
    if (item->GetId() == -1) {
        // In a list, or with captions only, the by-layer entry is plain text; elsewhere its glyph
        // is drawn, with the caption if the style includes one.
        if (inList || displayStyle == TDisplayStyle::dsCaption) {
            DrawTextWithGlyph(canvas, margin, rect, 0, -1, state, alignment, caption, QImage());
        } else {
            const bool withCaption =
                displayStyle == TDisplayStyle::dsCaptionGlyph || displayStyle == TDisplayStyle::dsCaptionPicture;
            DrawSymbolCell(canvas, margin, rect, pictureWidth, state, alignment, withCaption ? caption : QString(),
                           nullptr, ProgramGlyph(KByLayerGlyph));
        }
        canvas.setPen(saved);
        return;
    }
    int left = rect.left() + margin;
    // Outside a list the number is written first and the line starts after room for two digits. A
    // list shows the line alone.
    if (!inList) {
        DrawTextWithGlyph(canvas, margin, rect, 0, -1, state, alignment, caption, QImage());
        if (displayStyle == TDisplayStyle::dsCaption) {
            canvas.setPen(saved);
            return;
        }
        left += MarkupTextWidth(canvas, QStringLiteral("99"));
    }
    // Scale 2 and width 5 give 10 device pixels. Width 0 stays 0, which Qt draws as a line one
    // pixel wide.
    const int penWidth = int(std::nearbyint(DeviceScaleX(canvas) * item->GetId()));
    QPen pen(saved.color(), penWidth);
    // Flat ends stop exactly at the end points; other caps would lengthen a thick line by half its
    // width on both sides.
    pen.setCapStyle(Qt::FlatCap);
    canvas.setPen(pen);
    const int y = rect.top() + rect.height() / 2;
    canvas.drawLine(left + penWidth / 2 + (inList ? 0 : 6), y, rect.left() + rect.width() - penWidth / 2 - 5, y);
    canvas.setPen(saved);
}

const TCustomLookUpItem *TPenWidthLookUp::EntryToDraw(QObject *control, QPainter &canvas, int margin, quint32 state,
                                                      int alignment, const QRect &rect, int pictureWidth, int index,
                                                      TDisplayStyle displayStyle)
{
    // Painted before the handler runs, so that a handler also starts on a cleared cell.
    canvas.fillRect(rect, canvas.background());
    if (OnDrawItem) {
        TCustomLookUp::DrawItem(control, canvas, margin, state, alignment, rect, pictureWidth, index, displayStyle);
        return nullptr;
    }
    return GetItem(index);
}

// ------------------------------------------------------------------------------------- pen styles

TCustomLookUpItem *TPenStyleLookUp::GetItem(int index) const
{
    return StyleEntry(index, [this](int style) {
        const QString caption = QString::number(style);
        Scratch()->Assign(caption, QString(), QString(), style, true);
        Scratch()->Glyph = NumberGlyph(caption);
    });
}

void TPenStyleLookUp::DrawItem(QObject *control, QPainter &canvas, int margin, quint32 state, int alignment,
                               const QRect &rect, int pictureWidth, int index, TDisplayStyle displayStyle)
{
    const TCustomLookUpItem *item =
        EntryToDraw(control, canvas, margin, state, alignment, rect, pictureWidth, index, displayStyle);
    if (!item)
        return;
    const QPen saved = canvas.pen();
    if (item->GetId() == -1) {
        const bool glyph = IsGlyphStyleForPen(displayStyle);
        const bool withCaption =
            displayStyle == TDisplayStyle::dsCaptionGlyph || displayStyle == TDisplayStyle::dsCaptionPicture;
        // The by-layer entry follows the display style: text-only styles pass no picture, styles
        // with caption and picture pass both, and the remaining ones pass the picture with an
        // empty text.
        DrawTextWithGlyph(canvas, margin, rect, 0, glyph ? pictureWidth : -1, state, alignment,
                          glyph && !withCaption ? QString() : item->GetCaption(),
                          glyph ? ProgramGlyph(KByLayerGlyph) : QImage());
        canvas.setPen(saved);
        return;
    }
    static const Qt::PenStyle styles[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                           Qt::DashDotDotLine};
    // The identifier indexes the array, so the by-layer entry with -1 must have returned before.
    // Pen width 0 gives a line one pixel wide at any scale, and a disabled entry takes a separate
    // colour instead of the canvas pen's.
    QPen pen((state & idsDisabled) ? ToQColor(qint32(0x80000011)) : saved.color(), 0, styles[item->GetId()]);
    canvas.setPen(pen);
    const int y = rect.top() + rect.height() / 2;
    // Leaves 5 pixels free at both ends: a cell 100 wide starting at 0 gets a line from 5 to 95.
    canvas.drawLine(rect.left() + 5, y, rect.left() + rect.width() - 5, y);
    canvas.setPen(saved);
}

// ---------------------------------------------------------------------------------- actions look-up

TActionContainer::TActionContainer(TActionsLookUp *lookUp)
{
    SetLookUp(lookUp);
}

// Takes the container out of its look-up's list, so that no dead entry remains. The QPointer in
// that list still matches here, as Qt clears it only in the QObject destructor, which runs later.
TActionContainer::~TActionContainer() { SetLookUp(nullptr); }

void TActionContainer::SetAction(QAction *action)
{
    if (action == FAction.data())
        return;
    FAction = action;
    if (FLookUp)
        FLookUp->Changed();
}

void TActionContainer::SetLookUp(TActionsLookUp *lookUp)
{
    // Prevents a second registration in the same look-up. On a real change the old look-up is left
    // before the new one is joined, and both are notified.
    if (lookUp == FLookUp.data())
        return;
    if (FLookUp) {
        FLookUp->FContainers.removeAll(this);
        FLookUp->Changed();
    }
    FLookUp = lookUp;
    if (lookUp) {
        lookUp->FContainers.append(this);
        lookUp->Changed();
    }
}

TActionsLookUp::~TActionsLookUp()
{
    // Works on a copy with the member already emptied. The back pointer is cleared before the
    // deletion, so the container's destructor finds nothing to leave and does not call Changed on
    // a look-up that is being destroyed. Deleting the containers here also removes them from the
    // Qt children, so they are not deleted twice.
    const auto containers = FContainers;
    FContainers.clear();
    for (const QPointer<TActionContainer> &c : containers) {
        if (c) {
            c->FLookUp = nullptr;
            delete c.data();
        }
    }
}

TActionContainer *TActionsLookUp::AddAction(QAction *action)
{
    auto *container = new TActionContainer(this);
    // The constructor has only registered the container; the parent makes the look-up its owner in
    // Qt's object tree as well.
    container->setParent(this);
    container->SetAction(action);
    return container;
}

QList<TActionContainer *> TActionsLookUp::Containers() const
{
    QList<TActionContainer *> list;
    for (const QPointer<TActionContainer> &c : FContainers)
        list.append(c.data());
    return list;
}

QAction *TActionsLookUp::GetItemAction(int index) const
{
    const TActionContainer *c = index >= 0 && index < FContainers.size() ? FContainers[index].data() : nullptr;
    return c ? c->Action() : nullptr;
}

TCustomLookUpItem *TActionsLookUp::GetItem(int index) const
{
    if (index < 0 || index >= FContainers.size())
        return nullptr;
    TActionContainer *container = FContainers[index].data();
    QAction *action = container ? container->Action() : nullptr;
    // A container without an action still fills its row with an empty, disabled entry, so the
    // indexes of the later actions do not shift.
    if (!action) {
        Scratch()->Assign(QString(), QString(), QString(), qint32(0x80000001), false);
        if (container)
            container->EntryEnabled = false;
        return Scratch();
    }
    // A hidden action keeps its row but is disabled; in design mode the state of the action is
    // ignored.
    const bool enabled = IsDesigning() || (action->isEnabled() && action->isVisible());
    // A separate tool tip is joined with the status tip by a bar: "Open a file" and "Opens it"
    // give "Open a file|Opens it". A tool tip equal to the text is used alone.
    const QString hint = action->toolTip() == action->text() ? action->text()
                                                              : action->toolTip() + QLatin1Char('|') + action->statusTip();
    Scratch()->Assign(action->text(), hint, QString(), qint32(0x80000001), enabled);
    // Without an icon the glyph stays null after Assign, and DefaultGlyph then answers null.
    if (!action->icon().isNull())
        Scratch()->Glyph = action->icon().pixmap(16, 16);
    container->EntryEnabled = enabled;
    return Scratch();
}

void TActionsLookUp::Clear()
{
    // Detaches before deleting, as the destructor does, so that Changed is called once at the end
    // and not for each container.
    const auto containers = FContainers;
    FContainers.clear();
    for (const QPointer<TActionContainer> &c : containers) {
        if (c) {
            c->FLookUp = nullptr;
            delete c.data();
        }
    }
    Changed();
}
