/*
 * Draws and fills two controls whose lines come from a shared look-up: a combo box that can end in
 * an extra edit entry, and a list box that shows hints per line. Item delegates send each line to
 * the box's virtual DrawItem and MeasureItem; the look-up versions either let the look-up paint or
 * fall through to the common drawing by display style. TLookUpBoxSource holds the look-up and the
 * box's registration with it, and TLookUpEntryBox answers captions, hints and pictures from its
 * entries. Refilling copies the captions into the Qt items, so text searches work on what the last
 * refill stored.
 */
#include "records/gui/LookUpBoxes.h"

#include "lib/gui/WindowHelpers.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextLayout.h"
#include "records/gui/LookUpListLayout.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

namespace {

constexpr qint64 KEditEntryCaptionText = 3442;
constexpr qint64 KEditEntryHintText = 3441;

// Text margin that grows with the font: 10 points give 10 / 5 + 1 = 3. A font set in pixels
// reports a point size of -1 and is treated as 9 points, giving 2.
int FontMargin(const QFont &font)
{
    const int size = font.pointSize() > 0 ? font.pointSize() : 9;
    return size / 5 + 1;
}

quint32 StateOf(const QStyleOptionViewItem &option)
{
    return (option.state & QStyle::State_Selected) ? quint32(idsSelected) : 0u;
}

// Qt asks the delegate for the popup's lines, and it passes row, rectangle and state on to the
// box, so popup and edit field share one drawing routine. The last argument, false, tells DrawItem
// that this is a list line and not the edit field.
class TComboLineDelegate : public QAbstractItemDelegate {
public:
    explicit TComboLineDelegate(TCustomLookUpComboBox *box) : QAbstractItemDelegate(box), FBox(box) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // DrawItem changes the pen, and the view uses the same painter for the following lines,
        // hence the save and restore.
        painter->save();
        FBox->DrawItem(*painter, index.row(), option.rect, StateOf(option), false);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(option.rect.width(), FBox->MeasureItem(index.row()));
    }

private:
    TCustomLookUpComboBox *FBox;
};

// List box counterpart of the combo delegate. The line width also depends on the number of
// columns.
class TListLineDelegate : public QAbstractItemDelegate {
public:
    explicit TListLineDelegate(TCustomLookUpListBox *box) : QAbstractItemDelegate(box), FBox(box) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        FBox->DrawItem(*painter, index.row(), option.rect, StateOf(option));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // With columns, each line takes an equal share of the viewport: 300 pixels and 3 columns
        // give 100. The division can reach 0 in a very narrow box, so the width is kept at 1 or
        // more.
        const int width = FBox->Columns() > 0 ? FBox->viewport()->width() / FBox->Columns() : option.rect.width();
        return QSize(qMax(1, width), FBox->MeasureItem(index.row()));
    }

private:
    TCustomLookUpListBox *FBox;
};

// Draws a line by display style with the list-item helper or the symbol-cell painter.
void DrawByStyle(QPainter &painter, TDisplayStyle style, int margin, const QRect &rect, quint32 state, int alignment,
                 int pictureWidth, const QString &text, const QImage &glyph, const TLookUpPicture &picture)
{
    switch (style) {
    case TDisplayStyle::dsCaption:
    case TDisplayStyle::dsIdStr:
    case TDisplayStyle::dsId:
        DrawTextWithGlyph(painter, margin, rect, 0, -1, state, alignment, text, QImage());
        break;
    case TDisplayStyle::dsGlyph:
        DrawTextWithGlyph(painter, margin, rect, 0, pictureWidth, state, alignment, QString(), glyph);
        break;
    case TDisplayStyle::dsPicture:
        DrawSymbolCell(painter, margin, rect, pictureWidth, state, alignment, QString(), picture.Item,
                       picture.Glyph ? picture.Glyph->toImage() : QImage());
        break;
    case TDisplayStyle::dsCaptionPicture:
    case TDisplayStyle::dsIdStrPicture:
    case TDisplayStyle::dsIdPicture:
        DrawSymbolCell(painter, margin, rect, pictureWidth, state, alignment, text, picture.Item,
                       picture.Glyph ? picture.Glyph->toImage() : QImage());
        break;
    // The styles not named above get both text and glyph. A style added to the enumeration lands
    // here too unless it gets its own case.
    default:
        DrawTextWithGlyph(painter, margin, rect, 0, pictureWidth, state, alignment, text, glyph);
        break;
    }
}

// A positive width set on the box wins; otherwise the style decides: 30 for pictures, 16 for
// glyphs, 0 for text alone. Zero or a negative own width therefore means "not set".
int BasePictureWidth(int own, TDisplayStyle style)
{
    if (own > 0)
        return own;
    if (IsPictureDisplayStyle(style))
        return 30;
    if (IsGlyphDisplayStyle(style))
        return 16;
    return 0;
}

// A missing pointer and an empty pixmap both become a null image, so callers need not tell them
// apart.
QImage GlyphImage(const QPixmap *glyph) { return glyph && !glyph->isNull() ? glyph->toImage() : QImage(); }

} // namespace

// -------------------------------------------------------------------------- TCustomLookUpComboBox

TCustomLookUpComboBox::TCustomLookUpComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setItemDelegate(new TComboLineDelegate(this));
    setMaxVisibleItems(8);
    // Qt emits activated only for a choice by the user, even when the same line is chosen again.
    // Setting the index from code does not reach Change this way, so SetTextFromList calls it
    // directly.
    connect(this, &QComboBox::activated, this, [this] { Change(); });
}

void TCustomLookUpComboBox::SetDisplayStyle(TDisplayStyle value)
{
    FDisplayStyle = value;
    update();
}

void TCustomLookUpComboBox::SetAlignment(int value)
{
    FAlignment = value;
    update();
}

int TCustomLookUpComboBox::ItemHeight() const
{
    // Without a height of its own the line follows the font: a font 16 pixels high gives 18.
    return FItemHeight > 0 ? FItemHeight : fontMetrics().height() + 2;
}

void TCustomLookUpComboBox::SetItemHeight(int value)
{
    FItemHeight = value;
    update();
}

void TCustomLookUpComboBox::SetText(const QString &text)
{
    FText = text;
    // A text that matches no line leaves the index at -1 while FText keeps it; paintEvent then
    // draws FText itself.
    setCurrentIndex(findText(text, Qt::MatchExactly));
    update();
}

int TCustomLookUpComboBox::GetPictureWidth() const { return BasePictureWidth(FPictureWidth, FDisplayStyle); }

// Chooses which text of the entry is shown: the string id, the numeric id or, for the remaining
// styles, the caption. The items still store captions, so SetText searches by caption whatever the
// style.
QString TCustomLookUpComboBox::GetDisplayText(int index, bool) const
{
    switch (FDisplayStyle) {
    case TDisplayStyle::dsIdStr:
    case TDisplayStyle::dsIdStrGlyph:
    case TDisplayStyle::dsIdStrPicture: return GetItemIdStr(index);
    case TDisplayStyle::dsId:
    case TDisplayStyle::dsIdGlyph:
    case TDisplayStyle::dsIdPicture: return IntToText(GetItemId(index), 0);
    default: return GetItemCaption(index);
    }
}

QString TCustomLookUpComboBox::GetItemCaption(int index) const
{
    return GetAddEditItem() && index == GetItemCount() ? StripAmpersands(LoadNumberedText(KEditEntryCaptionText))
                                                       : QString();
}

QString TCustomLookUpComboBox::GetItemHint(int index) const
{
    return GetAddEditItem() && index == GetItemCount() ? LoadNumberedText(KEditEntryHintText) : QString();
}

QImage TCustomLookUpComboBox::GetItemGlyph(int) const { return ProgramGlyph(KEditEntryGlyph); }

void TCustomLookUpComboBox::RefillItems()
{
    const QString remembered = FText;
    // Clearing and filling move the current index, and Qt selects the first line added to an empty
    // combo box. Signals stay blocked so that listeners do not see these passing states.
    const QSignalBlocker blocker(this);
    clear();
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        addItem(GetItemCaption(i));
    if (GetAddEditItem())
        addItem(LoadNumberedText(KEditEntryCaptionText));
    // Selects the earlier text again in place of the line Qt picked during filling. If the text is
    // no longer among the lines, nothing is current but FText still holds it.
    SetText(remembered);
}

void TCustomLookUpComboBox::showPopup()
{
    // Keeps the text from before the list opens, because Change must return to it when the user
    // picks the edit entry.
    if (GetAddEditItem())
        FLastConfirmedText = FText;
    QComboBox::showPopup();
}

// Takes over the current line as the text. If that line is the edit entry, it goes back to the
// last confirmed text, runs EditItems and confirms whatever that leaves.
void TCustomLookUpComboBox::Change()
{
    // EditItems can come back here through SetTextFromList. The inner call must do nothing, or it
    // would confirm a text in the middle of the editing.
    if (FInChange)
        return;
    FInChange = true;
    // Clears the flag on every way out, also when EditItems raises; otherwise later choices would
    // be ignored.
    struct TGuard {
        bool &Flag;
        ~TGuard() { Flag = false; }
    } guard{FInChange};
    if (currentIndex() >= 0)
        FText = itemText(currentIndex());
    if (GetAddEditItem() && count() > 0 && currentIndex() == count() - 1) {
        // FText holds the caption of the edit entry at this point. It is put back first so that
        // EditItems starts from the real text.
        SetText(FLastConfirmedText);
        EditItems();
        // The edit entry must not remain chosen. With 3 entries and the edit entry, index 3 moves
        // to 2; with the edit entry alone, index 0 moves to -1 and the text becomes empty.
        if (currentIndex() == count() - 1) {
            setCurrentIndex(count() - 2);
            FText = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
        }
    }
    FLastConfirmedText = FText;
    update();
}

// Takes a text chosen outside the popup. The line is found by the bare text, while the shown text
// carries the prefix.
void TCustomLookUpComboBox::SetTextFromList(QObject *, const QString &newText, const QString &textPrefix)
{
    FLastConfirmedText = newText;
    if (itemText(0) != newText)
        setCurrentIndex(findText(newText, Qt::MatchExactly));
    else
        setCurrentIndex(0);
    FText = textPrefix + newText;
    Change();
    // Change replaces FText with the bare text of the current line and confirms that, so the
    // prefixed text and the bare confirmed text are both set again.
    FText = textPrefix + newText;
    FLastConfirmedText = newText;
    update();
}

int TCustomLookUpComboBox::MeasureItem(int) { return ItemHeight(); }

void TCustomLookUpComboBox::DrawItem(QPainter &painter, int index, const QRect &rect, quint32 state, bool inEdit)
{
    BaseDrawItem(painter, index, rect, state, inEdit);
}

void TCustomLookUpComboBox::BaseDrawItem(QPainter &painter, int index, QRect rect, quint32 state, bool inEdit)
{
    // The edit field shows the current value and is never painted grayed or disabled, even if its
    // entry is.
    if (inEdit)
        state &= ~quint32(idsGrayed | idsDisabled);
    const bool selected = state & idsSelected;
    painter.fillRect(rect, palette().color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    // A handler takes over after the background is filled and the pen is set. It receives the full
    // rectangle, before the inner margin is taken off and before the entry's own disabled state is
    // worked out.
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    // In a read-only box the lines are painted as enabled, whatever state their entries have.
    if (ReadOnly)
        state &= ~quint32(idsDisabled);
    else if (!inEdit && !IsItemEnabled(index))
        state |= idsDisabled;
    const QImage glyph = IsGlyphDisplayStyle(FDisplayStyle) ? GetItemGlyph(index) : QImage();
    const TLookUpPicture picture = IsPictureDisplayStyle(FDisplayStyle) ? GetItemPicture(index) : TLookUpPicture();
    rect.adjust(2, 2, -2, -2);
    DrawByStyle(painter, FDisplayStyle, FontMargin(font()), rect, state, FAlignment, GetPictureWidth(),
                GetDisplayText(index, inEdit), glyph, picture);
}

void TCustomLookUpComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style is to paint only the frame and the arrow. Text and icon are emptied because
    // DrawItem paints the content of the edit field afterwards.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int index = currentIndex();
    if (index >= 0) {
        DrawItem(painter, index, edit, 0, true);
    } else if (!FText.isEmpty()) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(edit.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, FText);
    }
}

// ------------------------------------------------------------------------------- TLookUpBoxSource

TLookUpBoxSource::~TLookUpBoxSource()
{
    // Ends the registration made in TakeLookUp, so the look-up does not keep a user that no longer
    // exists.
    if (FLookUp)
        FLookUp->UnregisterUser(FUser);
}

// Moves the box's registration from the old look-up to the new one and answers whether the look-up
// changed. Null is allowed and leaves the box without one.
bool TLookUpBoxSource::TakeLookUp(QObject *box, TCustomLookUp *value)
{
    if (value == FLookUp.data())
        return false;
    if (FLookUp)
        FLookUp->UnregisterUser(box);
    FLookUp = value;
    FUser = box;
    if (value)
        value->RegisterUser(box);
    return true;
}

void TLookUpBoxSource::LookUpFreed(TCustomLookUp *lookUp)
{
    // The pointer must be cleared before the refill, so that EntryCount answers 0 and no line is
    // read from the freed look-up.
    if (FLookUp.data() == lookUp)
        FLookUp = nullptr;
    RefillLines();
}

// The look-up's entry, or null without a look-up or outside 0 to count - 1. The line of the edit
// entry has an index equal to the count and so gives null too.
TCustomLookUpItem *TLookUpBoxSource::Entry(int index) const
{
    return FLookUp && index >= 0 && index < FLookUp->GetCount() ? FLookUp->GetItem(index) : nullptr;
}

int TLookUpBoxSource::EntryCount() const { return FLookUp ? FLookUp->GetCount() : 0; }

QString TLookUpBoxSource::EntryIdStr(int index) const
{
    const TCustomLookUpItem *item = Entry(index);
    return item ? item->GetIdStr() : QString();
}

qint32 TLookUpBoxSource::EntryId(int index) const
{
    const TCustomLookUpItem *item = Entry(index);
    // Without an entry the answer is 0x80000001, which is -2147483647 as a signed number, so 0
    // stays usable as a real id.
    return item ? item->GetId() : qint32(0x80000001);
}

bool TLookUpBoxSource::EntryEnabled(int index, bool boxEnabled) const
{
    const TCustomLookUpItem *item = Entry(index);
    // A line without an entry counts as enabled even when the box is not; with an entry, both must
    // be enabled.
    return item ? boxEnabled && item->GetEnabled() : true;
}

// -------------------------------------------------------------------------------- TLookUpEntryBox

template <class B> int TLookUpEntryBox<B>::GetPictureWidth() const
{
    // Order of precedence: the box's own width, then the look-up's, then the default of the
    // display style. The look-up's width is returned as it is, so the default is reached only
    // without a look-up.
    if (this->PictureWidth() <= 0 && FLookUp)
        return FLookUp->PictureWidth();
    return B::GetPictureWidth();
}

template <class B> QString TLookUpEntryBox<B>::GetItemCaption(int index) const
{
    // The second function is the answer for a line without an entry. It goes to the base box,
    // which in the combo box supplies the edit entry's caption. Hint, glyph and picture follow the
    // same pattern.
    return EntryOr(
        index, [](const TCustomLookUpItem &item) { return StripAmpersands(item.GetCaption()); },
        [&] { return B::GetItemCaption(index); });
}

template <class B> QString TLookUpEntryBox<B>::GetItemHint(int index) const
{
    return EntryOr(
        index, [](const TCustomLookUpItem &item) { return item.GetHint(); }, [&] { return B::GetItemHint(index); });
}

template <class B> QImage TLookUpEntryBox<B>::GetItemGlyph(int index) const
{
    return EntryOr(
        index, [](const TCustomLookUpItem &item) { return GlyphImage(item.GetGlyph()); },
        [&] { return B::GetItemGlyph(index); });
}

template <class B> TLookUpPicture TLookUpEntryBox<B>::GetItemPicture(int index) const
{
    return EntryOr(
        index, [](const TCustomLookUpItem &item) { return item.GetPicture(); },
        [&] { return B::GetItemPicture(index); });
}

// The member bodies are in this source file, so both box types must be instantiated here for other
// units to link. A further base box needs its own line.
template class TLookUpEntryBox<TCustomLookUpComboBox>;
template class TLookUpEntryBox<TCustomLookUpListBox>;

// ------------------------------------------------------------------------------- TLookUpComboBox0

TLookUpComboBox0::~TLookUpComboBox0() = default;

void TLookUpComboBox0::SetLookUp(TCustomLookUp *value)
{
    // Filled anew also when the look-up stays.
    TakeLookUp(this, value);
    RefillItems();
}

// Lets the look-up edit its entries and takes the text it reports through the callback. Without a
// look-up, only the last confirmed text is taken, if there is one.
void TLookUpComboBox0::EditItems()
{
    if (FLookUp) {
        const QString remembered = FText;
        FLastConfirmedText.clear();
        bool called = false;
        const QPointer<TLookUpComboBox0> self(this);
        // The callback writes to the local flag, so it may be called only while DoEditItems runs.
        FLookUp->DoEditItems(this, FText, toolTip(),
                             [self, &called](QObject *sender, const QString &text, const QString &prefix) {
                                 called = true;
                                 if (self)
                                     self->SetTextFromList(sender, text, prefix);
                             });
        // If the box was destroyed during the editing, no member may be touched from here on.
        if (!self)
            return;
        // No callback means that no new text was chosen. The confirmed text was emptied above, so
        // the text from before the editing takes its place.
        if (!called)
            FLastConfirmedText = remembered;
        SetText(FLastConfirmedText);
    }
    FText = FLastConfirmedText.isEmpty() ? FText : FLastConfirmedText;
}

int TLookUpComboBox0::MeasureItem(int index)
{
    if (FLookUp && !OnMeasureItem) {
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter painter(&scratch);
        painter.setFont(font());
        int pictureWidth = GetPictureWidth();
        if (ItemHeight() < 1)
            pictureWidth = ItemHeight();
        int itemHeight = ItemHeight();
        int textWidth = width();
        FLookUp->MeasureItem(this, painter, pictureWidth, itemHeight, textWidth, index, DisplayStyle());
    } else if (OnMeasureItem) {
        // The handler works on local copies, and the height it leaves in itemHeight is the answer.
        int pictureWidth = GetPictureWidth(), itemHeight = ItemHeight(), textWidth = width();
        OnMeasureItem(this, nullptr, DisplayStyle(), index, textWidth, itemHeight, pictureWidth);
        return itemHeight;
    }
    return ItemHeight();
}

void TLookUpComboBox0::DrawItem(QPainter &painter, int index, const QRect &rect, quint32 state, bool inEdit)
{
    if (FLookUp && FLookUp->DrawStyle() == TLookUpDrawStyle::ldsLookUpDraw) {
        FLookUp->DrawItem(this, painter, 2, state, Alignment(), rect.adjusted(2, 2, -2, -2), GetPictureWidth(), index,
                          DisplayStyle());
        return;
    }
    QRect r = rect;
    // Pictures get more room. BaseDrawItem takes 2 pixels off each side, so a 100 by 20 line
    // leaves 97 by 18 for the picture instead of 96 by 16.
    if (IsPictureDisplayStyle(DisplayStyle()))
        r.adjust(-1, -1, 0, 1);
    BaseDrawItem(painter, index, r, state, inEdit);
}

// --------------------------------------------------------------------------- TCustomLookUpListBox

TCustomLookUpListBox::TCustomLookUpListBox(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new TListLineDelegate(this));
    // Without tracking, Qt reports mouse moves only while a button is down, and the hints per line
    // would not follow the pointer.
    setMouseTracking(true);
}

void TCustomLookUpListBox::SetDisplayStyle(TDisplayStyle value)
{
    FDisplayStyle = value;
    viewport()->update();
}

void TCustomLookUpListBox::SetAlignment(int value)
{
    FAlignment = value;
    viewport()->update();
}

int TCustomLookUpListBox::ItemHeight() const
{
    return FItemHeight > 0 ? FItemHeight : fontMetrics().height() + 2;
}

void TCustomLookUpListBox::SetItemHeight(int value)
{
    FItemHeight = value;
    // The height reaches the view through the delegate's size hint, so the lines must be laid out
    // anew; a repaint alone would keep the old sizes.
    doItemsLayout();
}

void TCustomLookUpListBox::SetColumns(int value)
{
    FColumns = value;
    // Columns: the lines flow down and wrap into the next column.
    setFlow(QListView::TopToBottom);
    setWrapping(value > 0);
    setUniformItemSizes(value > 0);
    doItemsLayout();
}

void TCustomLookUpListBox::SetHint(const QString &hint)
{
    setToolTip(hint);
    // Marks the hint as the box's own, so the next refill does not let entry hints replace it.
    FHintFromEntry = false;
}

int TCustomLookUpListBox::GetPictureWidth() const { return BasePictureWidth(FPictureWidth, FDisplayStyle); }

void TCustomLookUpListBox::RefillItems()
{
    // The text is read from the current item, so it must be taken before clear deletes the items.
    const QString remembered = Text();
    clear();
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        addItem(GetItemCaption(i));
    SetText(remembered);
    // Hints per line are shown only if the tool tip is empty or itself came from an entry. A hint
    // set through SetHint is thus kept.
    FShowEntryHints = toolTip().isEmpty() || FHintFromEntry;
}

void TCustomLookUpListBox::SetText(const QString &text)
{
    // The first of several equal lines becomes current. If none matches, both the current line and
    // the selection are removed.
    const QList<QListWidgetItem *> found = findItems(text, Qt::MatchExactly);
    setCurrentItem(found.isEmpty() ? nullptr : found.first());
    if (found.isEmpty())
        clearSelection();
}

QString TCustomLookUpListBox::Text() const { return currentItem() ? currentItem()->text() : QString(); }

int TCustomLookUpListBox::MeasureItem(int) { return ItemHeight(); }

void TCustomLookUpListBox::DrawItem(QPainter &painter, int index, const QRect &rect, quint32 state)
{
    BaseDrawItem(painter, index, rect, state);
}

void TCustomLookUpListBox::BaseDrawItem(QPainter &painter, int index, QRect rect, quint32 state)
{
    const bool selected = state & idsSelected;
    painter.fillRect(rect, palette().color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    if (!IsItemEnabled(index))
        state |= idsDisabled;
    const QImage glyph = IsGlyphDisplayStyle(FDisplayStyle) ? GetItemGlyph(index) : QImage();
    const TLookUpPicture picture = IsPictureDisplayStyle(FDisplayStyle) ? GetItemPicture(index) : TLookUpPicture();
    rect.adjust(2, 2, -2, -2);
    DrawByStyle(painter, FDisplayStyle, FontMargin(font()), rect, state, FAlignment, GetPictureWidth(),
                GetItemCaption(index), glyph, picture);
}

void TCustomLookUpListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (FShowEntryHints && count() > 0) {
        const QPoint p = event->position().toPoint();
        QListWidgetItem *item = itemAt(p);
        // Beside or below the lines the last one supplies the hint, above the box the first one
        // does, so there is always an item to ask.
        if (!item)
            item = p.y() < 0 ? this->item(0) : this->item(count() - 1);
        const QString hint = GetItemHint(row(item));
        // The tool tip also serves as memory of the hint shown last, so moving within one line
        // does not show it again each time.
        if (hint != toolTip()) {
            setToolTip(hint);
            FHintFromEntry = true;
            QToolTip::showText(mapToGlobal(QPoint(width(), p.y())), hint, this);
        }
    }
    QListWidget::mouseMoveEvent(event);
}

// --------------------------------------------------------------------------------- TLookUpListBox0

TLookUpListBox0::~TLookUpListBox0() = default;

void TLookUpListBox0::SetLookUp(TCustomLookUp *value)
{
    // Setting the same look-up again leaves the lines alone; the combo box refills in that case
    // too.
    if (TakeLookUp(this, value))
        RefillItems();
}

int TLookUpListBox0::MeasureItem(int index)
{
    // A handler takes precedence over the look-up, and the height it leaves in itemHeight is used.
    if (OnMeasureItem) {
        int pictureWidth = GetPictureWidth(), itemHeight = ItemHeight(), textWidth = viewport()->width();
        OnMeasureItem(this, nullptr, DisplayStyle(), index, textWidth, itemHeight, pictureWidth);
        return itemHeight;
    }
    if (FLookUp) {
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter painter(&scratch);
        painter.setFont(font());
        int pictureWidth = GetPictureWidth();
        int itemHeight = ItemHeight();
        int textWidth = viewport()->width();
        FLookUp->MeasureItem(this, painter, pictureWidth, itemHeight, textWidth, index, DisplayStyle());
    }
    return ItemHeight();
}

void TLookUpListBox0::DrawItem(QPainter &painter, int index, const QRect &rect, quint32 state)
{
    if (FLookUp && FLookUp->DrawStyle() == TLookUpDrawStyle::ldsLookUpDraw) {
        // BaseDrawItem, which otherwise fills the background, is passed over here, so the
        // selection colour has to be painted before the look-up draws.
        painter.fillRect(rect, palette().color((state & idsSelected) ? QPalette::Highlight : QPalette::Base));
        FLookUp->DrawItem(this, painter, FontMargin(font()), state, Alignment(), rect.adjusted(2, 2, -2, -2),
                          GetPictureWidth(), index, DisplayStyle());
        return;
    }
    BaseDrawItem(painter, index, rect, state);
}
