/*
 * Keeps a strip of tabs and its selection, measures and lays tabs out, handles dragging, and
 * stores the user's changes in the settings. TTabs owns the entries, each a text plus a TTabObject
 * that may be created late; changes travel from object to list to tab set, which marks the layout
 * stale and repaints. Entries are addressed by current position, while handlers, the linked pages
 * and stored settings use the original index, which survives moves. SelectPosition is the route
 * for changing the selection with its checks and handlers. Hit testing and scrolling go through
 * methods that the painted descendants override.
 */
#include "controls/gui/tabs/TabSets.h"

#include "records/record/FieldCatalogue.h"
#include "controls/ControlGlobals.h"
#include "controls/gui/forms/BarForm.h"
#include "lib/collections/IntSets.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/items/LinesItem.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextMarkup.h"
#include "platform/ImageList.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <cmath>

namespace {
const QChar Currency(0x00A4);
constexpr qint32 KUndefinedInt = qint32(0x80000001);
constexpr qint64 KConfirmDelete = 3418, KNewTab = 3419, KPredefinedTab = 3423;
// Shared by all tab sets: the left button has just gone down (the mouse has not moved since).
bool GButtonJustDown = false;
} // namespace

// One flag for all tab sets: it decides which of the two permission fields IsCustomizingAllowed
// reads.
bool TCustomQXTabSet0::ToolbarCustomizing = false;

// ---------------------------------------------------------------------------------- TTabObject

void TTabObject::Changed(bool layout)
{
    // A tab without an owner, or whose list has no tab set, changes silently. With layout set,
    // cached counts and positions are dropped as well; otherwise a repaint is enough because no
    // width has changed.
    if (FOwner)
        if (TCustomQXTabSet0 *tabSet = FOwner->TabSet()) {
            if (layout)
                tabSet->TabsChanged();
            else
                tabSet->update();
        }
}

// Found by searching the owner's list each time, so it stays right after inserts and moves; -1
// without an owner.
int TTabObject::Position() const { return FOwner ? FOwner->PositionOf(this) : -1; }

void TTabObject::SetEnabled(bool value)
{
    // Enabling affects how the tab looks and whether it can be selected, not its width, so no new
    // layout is requested.
    if (value != FEnabled) {
        FEnabled = value;
        Changed(false);
    }
}

void TTabObject::SetVisible(bool value)
{
    if (value != FVisible) {
        FVisible = value;
        // The cached number of visible tabs depends on this flag and has to be counted again.
        if (FOwner && FOwner->TabSet())
            FOwner->TabSet()->InvalidateVisibleCount();
        Changed(true);
    }
}

void TTabObject::SetCaption(const QString &value)
{
    if (value != FCaption) {
        FCaption = value;
        Changed(true);
    }
}

// Glyph and image index exclude each other: a real glyph resets the index to -1, and a new index
// drops the glyph. A null glyph leaves the index as it is.
void TTabObject::SetGlyph(const QImage &glyph)
{
    FGlyph = glyph;
    if (!glyph.isNull())
        FImageIndex = -1;
    Changed(true);
}

void TTabObject::SetImageIndex(qint32 value)
{
    value = std::max(value, -1);
    // An unchanged index returns without touching the glyph. With a glyph set the index is already
    // -1, so setting -1 again does not remove that glyph.
    if (value != FImageIndex) {
        FImageIndex = value;
        FGlyph = QImage();
        Changed(true);
    }
}

// The user's own glyph and image index follow the same exclusion as the designed pair but live in
// separate fields, so ResetUserSettings can drop them without losing the design.
void TTabObject::SetUserGlyph(const QImage &glyph)
{
    FUserGlyph = glyph;
    if (!glyph.isNull())
        FUserImageIndex = -1;
    Changed(true);
}

qint32 TTabObject::UserImageIndex() const
{
    // Values below -1 and the undefined marker read as -1, so callers need to test only for -1 or
    // for a value from 0 up.
    return FUserImageIndex < -1 || FUserImageIndex == KUndefinedInt ? -1 : FUserImageIndex;
}

void TTabObject::SetUserImageIndex(qint32 value)
{
    if (value < -1 || value == KUndefinedInt)
        value = -1;
    if (value != FUserImageIndex) {
        FUserImageIndex = value;
        FUserGlyph = QImage();
        Changed(true);
    }
}

void TTabObject::SetPictureSymbol(const QString &symbol)
{
    if (symbol != FPictureSymbol) {
        FPictureSymbol = symbol;
        // The cached item belongs to the old symbol; kept, it would make GetPicture go on
        // returning the old picture.
        FCachedPicture = nullptr;
        Changed(true);
    }
}

// Looks the symbol up in the tab set's catalogue. Null is returned when there is no symbol, no tab
// set, no catalogue or no match.
TLinesItem *TTabObject::GetPicture()
{
    if (FCachedPicture)
        return FCachedPicture;
    TCustomQXTabSet0 *tabSet = FOwner ? FOwner->TabSet() : nullptr;
    if (FPictureSymbol.isEmpty() || !tabSet || !tabSet->PicturesCat)
        return nullptr;
    TFieldCatalogue *cat = FieldCatalogueOf(tabSet->PicturesCat);
    TLinesItem *picture = cat ? cat->GetPictureItemBySymbol(FPictureSymbol) : nullptr;
    // Only predefined pictures are remembered. Other ones are looked up on each call, so the
    // pointer kept here never refers to one of them.
    if (picture && picture->GetPredefinied())
        FCachedPicture = picture;
    return picture;
}

// Packs name, picture symbol and state into one text that SetItemText can take apart: name "Main",
// symbol "ABC" and a disabled tab give "Main|ABC¤N". The bar is left out for a blank symbol, the
// mark for an enabled tab.
QString TTabObject::GetItemText() const
{
    QString text = ToolBarName;
    if (!FPictureSymbol.trimmed().isEmpty())
        text += QLatin1Char('|') + FPictureSymbol;
    if (!FEnabled)
        text += Currency + QStringLiteral("N");
    return text;
}

// Reverse of GetItemText. The mark has to be cut off before the bar is looked for, or it would end
// up in the symbol. Any text after the currency sign counts as disabled, whatever the letter.
void TTabObject::SetItemText(const QString &text)
{
    QString t = text;
    const qsizetype sign = t.indexOf(Currency);
    FEnabled = sign < 0;
    if (sign >= 0)
        t.truncate(sign);
    const qsizetype bar = t.indexOf(QLatin1Char('|'));
    ToolBarName = bar >= 0 ? t.left(bar) : t;
    // The fields are written directly rather than through the setters, so the cached picture is
    // cleared here and one change is reported at the end.
    FPictureSymbol = bar >= 0 ? t.mid(bar + 1) : QString();
    FCachedPicture = nullptr;
    Changed(true);
}

QString TTabObject::GetTextHint() const
{
    // The list text has the form "caption|hint"; everything after the first bar is the hint, and
    // without a bar it is empty.
    const QString text = FOwner ? FOwner->Text(Position()) : QString();
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar >= 0 ? text.mid(bar + 1) : QString();
}

void TTabObject::SetTextCaption(const QString &caption)
{
    // Replaces only the part before the bar and keeps the hint. This edits the list text, not the
    // Caption override, which CaptionAt prefers when it is not empty.
    if (FOwner)
        FOwner->Put(Position(), caption + QLatin1Char('|') + GetTextHint());
}

void TTabObject::SetTextHint(const QString &hint)
{
    if (!FOwner)
        return;
    const QString text = FOwner->Text(Position());
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    // A text without a bar is taken wholly as the caption: "Open" with the hint "Opens a file"
    // becomes "Open|Opens a file".
    FOwner->Put(Position(), (bar >= 0 ? text.left(bar) : text) + QLatin1Char('|') + hint);
}

// Clears the overrides only. With an empty caption and hint, CaptionAt and HintAt fall back to the
// list text.
void TTabObject::ResetUserSettings()
{
    FCaption.clear();
    FHint.clear();
    FUserGlyph = QImage();
    FUserImageIndex = -1;
    Changed(true);
}

// --------------------------------------------------------------------------------------- TTabs

QStringList TTabs::Texts() const
{
    QStringList texts;
    for (const TEntry &entry : FEntries)
        texts << entry.Text;
    return texts;
}

void TTabs::Changed()
{
    if (FTabSet)
        FTabSet->TabsChanged();
}

// Compares addresses, so entries whose object has not been created yet are never matched.
int TTabs::PositionOf(const TTabObject *item) const
{
    for (int i = 0; i < Count(); ++i)
        if (FEntries[size_t(i)].Item.get() == item)
            return i;
    return -1;
}

int TTabs::Add(const QString &text)
{
    // The index is chosen before the entry joins the list. Unlike Insert, this gives the new tab
    // its original index at once.
    const int next = NextFreeOriginalIndex();
    TEntry entry{text, std::make_unique<TTabObject>(this)};
    entry.Item->OryginalIndex = next;
    FEntries.push_back(std::move(entry));
    Changed();
    return Count() - 1;
}

TTabObject *TTabs::AddTab(const QString &text) { return GetTabObject(Add(text)); }

// The position is forced into 0 .. Count, where Count means the end. The original index is not set
// here; until someone sets it, PositionToOriginalIndex uses the position in place of an index of
// -1.
void TTabs::Insert(int position, const QString &text)
{
    position = std::clamp(position, 0, Count());
    std::unique_ptr<TTabObject> item;
    // During a move the entry gets no object of its own: the caller can hand one over with
    // SetItem, and failing that GetTabObject creates one on first use. A handler that leaves item
    // empty leads to the same late creation.
    const bool moving = FTabSet && FTabSet->FMoving;
    if (!moving) {
        if (FTabSet && FTabSet->OnGetNewTabObject)
            FTabSet->OnGetNewTabObject(FTabSet, position, item);
        else
            item = std::make_unique<TTabObject>(this);
        if (item)
            item->FOwner = this;
    }
    FEntries.insert(FEntries.begin() + position, TEntry{text, std::move(item)});
    // Keeps the same tab selected: with position 2 selected, an insert at 1 shifts it to 3. No
    // selection, -1, is below every position and stays.
    if (FTabSet && FTabSet->FCurrent >= position)
        ++FTabSet->FCurrent;
    Changed();
}

void TTabs::Delete(int position)
{
    if (position < 0 || position >= Count())
        return;
    FEntries.erase(FEntries.begin() + position);
    // While MoveTab is running, taking an entry out must not change the selection, since MoveTab
    // corrects it itself.
    if (FTabSet && !FTabSet->FMoving) {
        const int old = FTabSet->FCurrent;
        // SelectPosition returns early when the position equals the current one. Forgetting the
        // selection first makes it run even if the neighbour has moved into the same place. With
        // the last of three tabs selected and deleted, min(2, 1) selects position 1.
        FTabSet->FCurrent = -1;
        FTabSet->InvalidateVisibleCount();
        if (old >= 0 && Count() > 0)
            FTabSet->SelectPosition(std::min(old, Count() - 1));
        if (old == position && FTabSet->OnClick)
            FTabSet->OnClick(FTabSet);
    }
    Changed();
}

void TTabs::Put(int position, const QString &text)
{
    if (position >= 0 && position < Count()) {
        FEntries[size_t(position)].Text = text;
        Changed();
    }
}

void TTabs::Clear()
{
    FEntries.clear();
    if (FTabSet) {
        FTabSet->FCurrent = -1;
        FTabSet->InvalidateVisibleCount();
    }
    Changed();
}

void TTabs::Assign(const QStringList &texts)
{
    // Replaces all entries and their objects, so earlier TTabObject pointers become invalid. The
    // selection is not touched; SetTabs resets it before calling here.
    FEntries.clear();
    for (int i = 0; i < texts.size(); ++i) {
        TEntry entry{texts[i], std::make_unique<TTabObject>(this)};
        // The tabs of a design keep their designed positions as original indexes.
        entry.Item->OryginalIndex = i;
        FEntries.push_back(std::move(entry));
    }
    Changed();
}

// The target is the position the entry has afterwards: moving 0 to 2 in A B C D gives B C A D. The
// selected position is not adjusted here; TCustomQXTabSet0::MoveTab does that.
void TTabs::Move(int from, int to)
{
    if (from < 0 || from >= Count() || from == to)
        return;
    to = std::clamp(to, 0, Count() - 1);
    // The entry is taken out before the erase, so the tab object itself survives and pointers to
    // it stay valid.
    TEntry entry = std::move(FEntries[size_t(from)]);
    FEntries.erase(FEntries.begin() + from);
    FEntries.insert(FEntries.begin() + to, std::move(entry));
    Changed();
}

// Null only for a position outside the list. An entry without an object gets one here, so a lookup
// may change the list's contents but not its order.
TTabObject *TTabs::GetTabObject(int position)
{
    if (position < 0 || position >= Count())
        return nullptr;
    std::unique_ptr<TTabObject> &item = FEntries[size_t(position)].Item;
    if (!item)
        item = std::make_unique<TTabObject>(this);
    return item.get();
}

// Without a tab set there is no mapping, and the index is used directly as a position.
TTabObject *TTabs::TabObjectOfIndex(int originalIndex)
{
    return FTabSet ? GetTabObject(FTabSet->OriginalIndexToPosition(originalIndex)) : GetTabObject(originalIndex);
}

int TTabs::NextFreeOriginalIndex() const
{
    // Finds the smallest number from 0 that no tab uses: with 0, 1 and 3 taken it returns 2. The
    // loop ends because the entries can occupy only Count numbers. Entries without an object are
    // passed over.
    for (int n = 0;; ++n) {
        bool used = false;
        for (const TEntry &entry : FEntries)
            if (entry.Item && entry.Item->OryginalIndex == n) {
                used = true;
                break;
            }
        if (!used)
            return n;
    }
}

TTabObject *TTabs::FindByPictureSymbol(const QString &symbol)
{
    const QString upper = symbol.toUpper();
    for (TEntry &entry : FEntries)
        if (entry.Item && entry.Item->PictureSymbol() == upper)
            return entry.Item.get();
    return nullptr;
}

// Takes ownership and destroys the object the entry held before. A null item is allowed;
// GetTabObject then creates a fresh one. No change is reported, so the caller must ask for a
// repaint.
void TTabs::SetItem(int position, std::unique_ptr<TTabObject> item)
{
    if (position >= 0 && position < Count()) {
        if (item)
            item->FOwner = this;
        FEntries[size_t(position)].Item = std::move(item);
    }
}

// ---------------------------------------------------------------------------- TCustomQXTabSet0

TCustomQXTabSet0::TCustomQXTabSet0(QWidget *parent) : QWidget(parent), FTabs(std::make_unique<TTabs>(this))
{
    resize(185, 21);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCustomQXTabSet0::~TCustomQXTabSet0()
{
    ForgetPopupMenuComponent(this);
    FTabs.reset();
}

void TCustomQXTabSet0::SetTabs(const QStringList &texts)
{
    // The old selection must be gone before SelectPosition(0), which would otherwise return early
    // if position 0 had been selected in the old set.
    FCurrent = -1;
    FVisibleCount = -1;
    FTabs->Assign(texts);
    if (FTabs->Count() > 0)
        SelectPosition(0);
    else
        update();
}

void TCustomQXTabSet0::TabsChanged()
{
    // Nothing is measured here. The count is marked stale with -1 and the layout by a flag, so
    // several changes in a row cost only one later calculation.
    FVisibleCount = -1;
    FRelayout = true;
    update();
}

// The original index names a tab independently of its place in the strip. A tab that has none,
// marked -1, is known by its position; a position outside the list gives -1.
int TCustomQXTabSet0::PositionToOriginalIndex(int position) const
{
    if (position < 0 || position >= FTabs->Count())
        return -1;
    TTabObject *item = FTabs->GetTabObject(position);
    return item && item->OryginalIndex != -1 ? item->OryginalIndex : position;
}

int TCustomQXTabSet0::OriginalIndexToPosition(int index) const
{
    if (index < 0)
        return -1;
    for (int i = 0; i < FTabs->Count(); ++i)
        if (TTabObject *item = FTabs->GetTabObject(i); item && item->OryginalIndex == index)
            return i;
    // When no tab carries the index, the index itself is returned as the position. It can lie
    // outside the list, so the result needs a range check before use.
    return index;
}

TTabObject *TCustomQXTabSet0::SelectedTabObject()
{
    return FCurrent >= 0 && FCurrent < FTabs->Count() ? FTabs->GetTabObject(FCurrent) : nullptr;
}

QString TCustomQXTabSet0::CaptionAt(int position) const
{
    if (position < 0 || position >= FTabs->Count())
        return {};
    TTabObject *item = FTabs->GetTabObject(position);
    // The caption set on the tab object wins over the list text, of which only the part before the
    // first bar is shown.
    if (item && !item->Caption().isEmpty())
        return item->Caption();
    const QString text = FTabs->Text(position);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar >= 0 ? text.left(bar) : text;
}

QString TCustomQXTabSet0::HintAt(int position) const
{
    if (position < 0 || position >= FTabs->Count())
        return {};
    TTabObject *item = FTabs->GetTabObject(position);
    if (item && !item->Hint().isEmpty())
        return item->Hint();
    const QString text = FTabs->Text(position);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    // Unlike GetTextHint, a text without a bar serves as its own hint. For "Open|" the hint part
    // is empty and the caption is used, including one the user has set.
    const QString hint = bar >= 0 ? text.mid(bar + 1) : text;
    return hint.isEmpty() ? CaptionAt(position) : hint;
}

QImage TCustomQXTabSet0::GlyphAt(int position) const
{
    TTabObject *item = FTabs->GetTabObject(position);
    if (!item)
        return {};
    // A glyph held by the tab comes before the image list, and in the list the user's index comes
    // before the designed one.
    if (!item->EffectiveGlyph().isNull())
        return item->EffectiveGlyph();
    if (!Images)
        return {};
    int index = -1;
    if (item->UserImageIndex() >= 0)
        index = item->UserImageIndex() < Images->Count() ? item->UserImageIndex() : -1;
    else if (item->EffectiveImageIndex() >= 0 && item->EffectiveImageIndex() < Images->Count())
        index = item->EffectiveImageIndex();
    if (index < 0)
        return {};
    QImage glyph(Images->Width(), Images->Height(), QImage::Format_ARGB32);
    // Parts the list image leaves transparent show up as magenta in the returned glyph.
    glyph.fill(QColor(Qt::magenta));
    QPainter painter(&glyph);
    painter.drawImage(0, 0, Images->Image(index));
    return glyph;
}

TLinesItem *TCustomQXTabSet0::PictureAt(int position)
{
    TTabObject *item = FTabs->GetTabObject(position);
    return item ? item->GetPicture() : nullptr;
}

int TCustomQXTabSet0::VisibleTabCount()
{
    // A negative value means not counted yet. The count is kept until InvalidateVisibleCount or
    // TabsChanged marks it stale.
    if (FVisibleCount < 0) {
        FVisibleCount = 0;
        for (int i = 0; i < FTabs->Count(); ++i)
            if (TTabObject *item = FTabs->GetTabObject(i); item && item->Visible())
                ++FVisibleCount;
    }
    return FVisibleCount;
}

// The cheap checks come first, so OnBeforeChange is asked only about a tab that could be selected.
// It receives the original index and can refuse through allow.
bool TCustomQXTabSet0::CanChange(int position)
{
    if (!isEnabled() || position < 0 || position >= FTabs->Count())
        return false;
    TTabObject *item = FTabs->GetTabObject(position);
    if (!item->Enabled() || !item->Visible())
        return false;
    bool allow = true;
    if (OnBeforeChange)
        OnBeforeChange(this, item->OryginalIndex != -1 ? item->OryginalIndex : position, allow);
    return allow;
}

// Looks in the preferred direction first and then in the other, passing over the given position
// itself. With tabs 0 to 3, position 1 and forward, the order is 2, 3, 0. Returns -1 when nothing
// qualifies.
int TCustomQXTabSet0::NearestSelectablePosition(int position, bool forward) const
{
    const int count = FTabs->Count();
    if (count < 2)
        return -1;
    auto qualifies = [this](int p) {
        TTabObject *item = FTabs->GetTabObject(p);
        return item && item->Enabled() && item->Visible();
    };
    if (forward) {
        for (int p = position + 1; p < count; ++p)
            if (qualifies(p))
                return p;
        for (int p = position - 1; p >= 0; --p)
            if (qualifies(p))
                return p;
    } else {
        for (int p = position - 1; p >= 0; --p)
            if (qualifies(p))
                return p;
        for (int p = position + 1; p < count; ++p)
            if (qualifies(p))
                return p;
    }
    return -1;
}

// Changes the selection after clamping the position and stepping aside from a disabled or hidden
// tab. FChanged is cleared first and set only once the change has gone through, so a refused or
// unnecessary call leaves it false.
void TCustomQXTabSet0::SelectPosition(int position)
{
    FChanged = false;
    const int count = FTabs->Count();
    if (position == FCurrent || count == 0)
        return;
    position = std::clamp(position, 0, count - 1);
    TTabObject *item = FTabs->GetTabObject(position);
    if (!item->Enabled() || !item->Visible()) {
        // The search goes forward, except from the last tab, where there is nothing ahead.
        position = NearestSelectablePosition(position, position < count - 1);
        if (position < 0)
            return;
    }
    const int remembered = FCurrent;
    if (!CanChange(position))
        return;
    try {
        // FCurrent is set before the handlers run, so they already see the new selection. The
        // linked control is switched by original index, which keeps each tab with its page after
        // the tabs have been reordered.
        FCurrent = position;
        const int original = PositionToOriginalIndex(position);
        if (OnChange)
            OnChange(this, original);
        if (LinkedControl && original < LinkedControl->count())
            LinkedControl->setCurrentIndex(original);
        MakeSelectedVisible();
        TabChanged(original);
        FChanged = true;
        if (OnClick)
            OnClick(this);
        update();
    } catch (const ESetTabError &e) {
        // A handler can throw ESetTabError to name the position that ends up selected. It is taken
        // over directly, without calling the handlers again.
        FCurrent = e.Position;
        update();
    } catch (...) {
        // Any other exception undoes the change, turns the linked control back to the former page
        // and goes no further. Callers therefore see a failed change through FChanged or the
        // unchanged selection.
        FCurrent = remembered;
        const int back = PositionToOriginalIndex(remembered);
        if (LinkedControl && back >= 0 && back < LinkedControl->count())
            LinkedControl->setCurrentIndex(back);
        update();
    }
}

void TCustomQXTabSet0::ClearSelection()
{
    FCurrent = -1;
    update();
}

void TCustomQXTabSet0::ClearTabs()
{
    FTabs->Clear();
    FCurrent = -1;
}

void TCustomQXTabSet0::SetFirstPosition(int position)
{
    if (position < 0 || position >= FTabs->Count())
        return;
    // Only the scroll offset changes, so the layout is marked stale but the count of visible tabs
    // stays valid.
    FFirst = position;
    FRelayout = true;
    update();
}

bool TCustomQXTabSet0::InsertNewTab(int position)
{
    // The handler may replace this default caption or refuse the tab before anything has been
    // inserted.
    QString caption = LoadNumberedText(KNewTab);
    bool allow = true;
    if (OnInsertTab)
        OnInsertTab(this, position, allow, caption);
    if (!allow)
        return false;
    if (position < 0) {
        FTabs->Insert(FTabs->Count(), QStringLiteral("|"));
        position = 0;
    } else {
        position = std::min(position, FTabs->Count());
        // The lone bar is an empty caption with an empty hint; SetTextCaption then fills in the
        // part before it.
        FTabs->Insert(position, QStringLiteral("|"));
    }
    TTabObject *item = FTabs->GetTabObject(position);
    item->SetTextCaption(caption);
    SelectPosition(position);
    item->Predefinied = false;
    item->OryginalIndex = FTabs->NextFreeOriginalIndex();
    return true;
}

bool TCustomQXTabSet0::DeleteTab(int position)
{
    if (position < 0 || position >= FTabs->Count())
        return false;
    bool allow = true, showMessage = true;
    const int count = FTabs->Count();
    if (OnDeleteTab)
        OnDeleteTab(this, PositionToOriginalIndex(position), allow, showMessage);
    // A changed count means the handler has added or removed tabs itself, so the position may no
    // longer name the same tab and nothing more is deleted.
    if (!allow || FTabs->Count() != count)
        return allow;
    TTabObject *item = FTabs->GetTabObject(position);
    const QString caption = CaptionAt(position);
    // Predefined tabs are kept and answered with a message. Others are deleted after a
    // confirmation, which the handler can suppress through showMessage.
    if (!item->Predefinied) {
        if (showMessage && ConfirmBoxFmt(KConfirmDelete, {caption}) != mrYes)
            return false;
        FTabs->Delete(position);
        update();
    } else {
        ErrorBoxFmt(KPredefinedTab, {caption});
    }
    return allow;
}

void TCustomQXTabSet0::MoveTab(int cur, int now)
{
    if (cur == now)
        return;
    // Tells TTabs::Insert and Delete, should a handler call them, to leave tab objects and
    // selection alone during the move.
    FMoving = true;
    try {
        bool allow = true;
        if (OnMoveTab)
            OnMoveTab(this, cur, now, allow);
        if (allow) {
            const int count = FTabs->Count();
            FTabs->Move(cur, now);
            // Keeps the selection on the same tab while its neighbours shift. Moving 0 to 2 with 1
            // selected turns the selection into 0; moving 2 to 0 with 1 selected turns it into 2.
            if (FCurrent == cur)
                FCurrent = std::clamp(now, 0, count - 1);
            else if (cur < FCurrent && now >= FCurrent)
                --FCurrent;
            else if (cur > FCurrent && now <= FCurrent)
                ++FCurrent;
            // The flag is cleared before SelectPosition so that its handlers run under normal
            // rules. The moved tab is then selected, if it can be; when it already was, the call
            // returns at once.
            FMoving = false;
            SelectPosition(now >= count ? count - 1 : now);
            update();
        }
    } catch (...) {
        // Without this a throwing handler would leave the flag set, and later inserts and
        // deletions would skip their work on objects and selection.
        FMoving = false;
        throw;
    }
    FMoving = false;
}

void TCustomQXTabSet0::ResetTab(int position)
{
    if (TTabObject *item = FTabs->GetTabObject(position))
        item->ResetUserSettings();
    update();
}

bool TCustomQXTabSet0::IsCustomizingAllowed() const
{
    return ToolbarCustomizing ? AllowCustomizingOnCustomizing : AllowCustomizing;
}

// ---- properties

void TCustomQXTabSet0::SetStyle(TTabStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    // The limits of the margin depend on the style, so the margin goes through its setter again
    // once the new style is stored.
    SetMargin(FMargin);
    RebuildEdgeParts();
    TabsChanged();
}

void TCustomQXTabSet0::SetPaintStyle(TPaintStyle value)
{
    if (value != FPaintStyle) {
        FPaintStyle = value;
        TabsChanged();
    }
}

void TCustomQXTabSet0::SetTabHeight(int value)
{
    if (value != FTabHeight) {
        FTabHeight = value;
        RebuildEdgeParts();
        TabsChanged();
    }
}

void TCustomQXTabSet0::SetStartMargin(int value)
{
    if (value != FStartMargin) {
        FStartMargin = value;
        TabsChanged();
    }
}

// The standard style forces 9 whatever is asked for, the enhanced style allows 4 and up, the
// others 1 and up. Asking for 2 thus gives 9, 4 or 2.
void TCustomQXTabSet0::SetMargin(int value)
{
    value = std::max(value, 1);
    if (FStyle == TTabStyle::tsStandard)
        value = 9;
    else if (FStyle == TTabStyle::tsEnhanced)
        value = std::max(value, 4);
    if (value != FMargin) {
        FMargin = value;
        RebuildEdgeParts();
        TabsChanged();
    }
}

void TCustomQXTabSet0::SetNumGlyphs(int value)
{
    // GetTabWidth divides by this number, so it must not fall below 1.
    value = std::max(value, 1);
    if (value != FNumGlyphs) {
        FNumGlyphs = value;
        TabsChanged();
    }
}

void TCustomQXTabSet0::SetGlyphHMargin(int value)
{
    value = std::max(value, 0);
    if (value != FGlyphHMargin) {
        FGlyphHMargin = value;
        TabsChanged();
    }
}

void TCustomQXTabSet0::SetPictureWidth(int value)
{
    value = std::max(value, 0);
    if (value != FPictureWidth) {
        FPictureWidth = value;
        TabsChanged();
    }
}

qint32 TCustomQXTabSet0::ResolvedUnselectedColor() const
{
    // The value 0x1FFFFFFF stands for no colour of its own; a shade derived from system colour 15
    // is then worked out on each call. Any other value is used unchanged.
    return UnselectedColor == qint32(0x1FFFFFFF) ? NearestScreenColor(ShiftSysColor(15, 10, 10, 10)) : UnselectedColor;
}

qint32 TCustomQXTabSet0::ResolvedBackgroundColor() const
{
    return BackgroundColor == qint32(0x1FFFFFFF) ? NearestScreenColor(ShiftSysColor(15, 10, 10, 10)) : BackgroundColor;
}

QColor TCustomQXTabSet0::FrameColor1() const { return SysQColor(FStyle == TTabStyle::tsFlat ? 16 : 6); }

QColor TCustomQXTabSet0::FrameColor2() const { return SysQColor(FStyle == TTabStyle::tsStandard ? 6 : 16); }

// ---- layout

void TCustomQXTabSet0::MeasureTab(int position, int &tabWidth)
{
    if (OnMeasureTab)
        OnMeasureTab(this, position, tabWidth);
}

// Gives the content width only; LayoutTabs adds the margins. A hidden tab has width 0.
int TCustomQXTabSet0::GetTabWidth(int position)
{
    TTabObject *item = FTabs->GetTabObject(position);
    if (!item || !item->Visible())
        return 0;
    auto textWidth = [&] {
        const QString caption = CaptionAt(position);
        // Measuring marked-up text needs a painter, so each caption is measured once and
        // remembered. The cache is keyed by caption alone, which is why changeEvent has to empty
        // it when the font changes.
        auto known = FCaptionWidths.constFind(caption);
        if (known != FCaptionWidths.cend())
            return *known;
        // Only the text metrics are needed, so a one-pixel image is enough to carry the painter
        // outside a paint event.
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter painter(&scratch);
        painter.setFont(font());
        const int width = MarkupTextWidth(painter, caption, QChar(0x0A));
        FCaptionWidths.insert(caption, width);
        return width;
    };
    auto glyphWidth = [&] {
        const QImage glyph = GlyphAt(position);
        if (glyph.isNull())
            return 0;
        // One image may hold several glyphs side by side, of which a single one is shown: 64
        // pixels with 4 glyphs give 16 + 2 = 18. A fixed picture width overrides this.
        return FPictureWidth > 0 ? FPictureWidth : int(std::nearbyint(double(glyph.width()) / FNumGlyphs)) + 2;
    };
    auto pictureWidth = [&] {
        if (!PictureAt(position) && GlyphAt(position).isNull())
            return 0;
        // Without a fixed width the picture takes the tab height less 6, so a height of 20 gives
        // 14. A tab with a glyph but no picture gets the same room.
        return FPictureWidth > 0 ? FPictureWidth : FTabHeight - 6;
    };
    switch (FPaintStyle) {
    case TPaintStyle::psCaption: return textWidth();
    case TPaintStyle::psGlyph: {
        const int g = glyphWidth();
        // A tab that shows only a glyph but has none still gets 10 pixels, so it stays visible and
        // can be clicked.
        return g == 0 ? 10 : g;
    }
    case TPaintStyle::psCaptionGlyph: return textWidth() + glyphWidth() + FGlyphHMargin;
    case TPaintStyle::psPicture: {
        const int p = pictureWidth();
        return p == 0 ? 10 : p;
    }
    case TPaintStyle::psCaptionPicture: return textWidth() + pictureWidth() + FGlyphHMargin;
    case TPaintStyle::psOwnerDraw: {
        int width = 0;
        MeasureTab(position, width);
        return width;
    }
    }
    return 0;
}

// Records start and width of each tab from first on, until the strip is full or the tabs run out.
// Returns the number of visible tabs recorded, including one that is cut off at the right, and
// sets fit when everything from first on has room.
int TCustomQXTabSet0::LayoutTabs(int x0, int x1, int first, bool *fit)
{
    FLaid.clear();
    int x = x0;
    int visible = 0;
    int position = std::max(first, 0);
    // The standard style adds the margin once per tab, the other styles twice.
    const int step = FStyle == TTabStyle::tsStandard ? 1 : 2;
    while (x <= x1 && position < FTabs->Count()) {
        const int w = GetTabWidth(position);
        // Hidden tabs are recorded too, with width 0 and without moving x, so that entry n of
        // FLaid always belongs to position first + n.
        FLaid.append({x, w});
        if (w > 0 || (FTabs->GetTabObject(position) && FTabs->GetTabObject(position)->Visible())) {
            x += w + step * FMargin;
            ++visible;
        }
        ++position;
    }
    const bool fits = x1 >= x;
    FLast = FLaid.isEmpty() ? -1 : first + int(FLaid.size()) - 1;
    // The last recorded tab is cut off and does not count as FLast, unless it is the only one.
    // From 0 to 100 with a margin of 9, one step and widths 40, 40, 30, the tabs start at 0, 49
    // and 98 and end at 137, so FLast is 1.
    if (!fits && FLaid.size() > 1)
        --FLast;
    if (fit)
        *fit = fits;
    FVisibleOnScreen = visible;
    return visible;
}

// ---- mouse, hints and keys

int TCustomQXTabSet0::DropTargetAt(const QPoint &point)
{
    const int hit = ItemAtPos(point);
    // A drop target is the position in front of which the tab will land; a point on no tab means
    // the end of the list.
    return hit >= 0 ? hit : FTabs->Count();
}

void TCustomQXTabSet0::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The selection is left to the virtual method, so a descendant can handle the press in its own
    // way. Only then is a possible drag prepared.
    SelectAtPress(event->position().toPoint());
    if (IsCustomizingAllowed() && FCurrent >= 0) {
        const int source = ItemAtPos(event->position().toPoint());
        if (source >= 0) {
            FDragSource = std::min(source, FTabs->Count() - 1);
            SelectPosition(FDragSource);
            // The first mouse move after the press only clears this flag; dragging starts with the
            // second. A click without movement thus neither moves nor deletes a tab on release.
            GButtonJustDown = true;
        }
    }
}

void TCustomQXTabSet0::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    UpdateTabHint(pos);
    const int before = FDropTarget;
    if (IsCustomizingAllowed() && (event->buttons() & Qt::LeftButton) && FDragSource >= 0 && !GButtonJustDown) {
        if (rect().contains(pos)) {
            FDropTarget = DropTargetAt(pos);
            // Dropping in front of itself or in front of its right neighbour would leave the tab
            // where it is, so neither counts as a target.
            if (FDropTarget == FDragSource || FDropTarget == FDragSource + 1)
                FDropTarget = -1;
            setCursor(Qt::DragMoveCursor);
        } else {
            FDropTarget = -1;
            setCursor(Qt::ForbiddenCursor);
            if (!FScrollThrottle) {
                // Outside the widget the strip scrolls by one step towards the side of the mouse,
                // left for a negative x and right otherwise. The timer then holds back the next
                // step for 400 ms, however many moves arrive.
                pos.x() < 0 ? ScrollLeft() : ScrollRight();
                FScrollThrottle = new QTimer(this);
                FScrollThrottle->setSingleShot(true);
                connect(FScrollThrottle, &QTimer::timeout, FScrollThrottle, &QObject::deleteLater);
                FScrollThrottle->start(400);
            }
        }
    } else {
        unsetCursor();
    }
    GButtonJustDown = false;
    if (FDropTarget != before)
        update();
}

void TCustomQXTabSet0::mouseReleaseEvent(QMouseEvent *event)
{
    unsetCursor();
    if (event->button() == Qt::LeftButton && FDragSource >= 0 && IsCustomizingAllowed() && !GButtonJustDown) {
        const QPoint pos = event->position().toPoint();
        if (rect().contains(pos)) {
            int target = FDropTarget;
            if (target >= 0) {
                if (FDragSource < target)
                    --target;
                MoveTab(FDragSource, target);
                SelectPosition(target);
            }
        } else {
            // Letting go outside the widget asks for the tab to be deleted; DeleteTab still
            // consults the handler and the user.
            DeleteTab(FDragSource);
        }
    }
    // The drag state is reset on every release, whether or not anything was moved, so that the
    // next press starts clean.
    GButtonJustDown = false;
    FDragSource = -1;
    FDropTarget = -1;
    update();
}

void TCustomQXTabSet0::UpdateTabHint(const QPoint &pos)
{
    const int hot = ItemAtPos(pos);
    // Moves within the same tab end here, so the tool tip is set only when the mouse reaches
    // another tab or leaves them all.
    if (hot == FHotHintPosition)
        return;
    FHotHintPosition = hot;
    if (hot < 0) {
        setToolTip(FDesignedHint);
        return;
    }
    const QString hint = HintAt(hot);
    setToolTip(hint.isEmpty() ? FDesignedHint : hint);
}

bool TCustomQXTabSet0::event(QEvent *event)
{
    // Reporting the event as handled keeps Qt from showing the tool tip while hints are switched
    // off.
    if (event->type() == QEvent::ToolTip && !ShowHintsEnabled)
        return true;
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver Alt with a character to keyPressEvent instead of
        // triggering a shortcut elsewhere.
        if (key->modifiers() & Qt::AltModifier && !key->text().isEmpty())
            event->accept();
    }
    return QWidget::event(event);
}

void TCustomQXTabSet0::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::AltModifier && !event->text().isEmpty()) {
        const QChar letter = event->text().at(0).toUpper();
        for (int i = 0; i < FTabs->Count(); ++i) {
            const QString caption = CaptionAt(i);
            const qsizetype amp = caption.indexOf(QLatin1Char('&'));
            // The letter after the first ampersand is the tab's access key, compared without
            // regard to case: Alt+F selects "&File". The first matching tab wins, and an ampersand
            // at the very end is ignored.
            if (amp >= 0 && amp + 1 < caption.size() && caption.at(amp + 1).toUpper() == letter) {
                if (i != FCurrent)
                    SelectPosition(i);
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void TCustomQXTabSet0::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        // The remembered widths were measured with the old font; they must go before the next
        // layout uses them.
        FCaptionWidths.clear();
        RebuildEdgeParts();
        TabsChanged();
    } else if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

// ---------------------------------------------------------------------------------- settings

void SaveTabSetSettings(TCustomQXTabSet0 *tabSet, const QString &key, quint8 storeKind)
{
    if (!tabSet)
        return;
    TTabs &tabs = tabSet->Tabs();
    WriteSettingInt(tabs.Count(), key, QStringLiteral("Count"), storeKind);
    // The items follow the display order, so that reading restores it.
    for (int n = 1; n <= tabs.Count(); ++n) {
        TTabObject *item = tabs.GetTabObject(n - 1);
        // Loading skips entries with a negative original index, so a tab without one is given a
        // free number before it is written.
        if (item->OryginalIndex == -1)
            item->OryginalIndex = tabs.NextFreeOriginalIndex();
        const QString section = key + QStringLiteral("\\Items\\") + QString::number(n);
        WriteSettingStr(item->ToolBarName, section, QStringLiteral("ToolBarName"), storeKind);
        WriteSettingBool(item->Predefinied, section, QStringLiteral("Predefinied"), storeKind);
        WriteSettingStr(item->Caption(), section, QStringLiteral("Caption"), storeKind);
        WriteSettingStr(item->Hint(), section, QStringLiteral("Hint"), storeKind);
        WriteSettingInt(item->OryginalIndex, section, QStringLiteral("OryginalIndex"), storeKind);
        qint32 image = -1;
        // The image is stored relative to the first user glyph, not as a raw position in the image
        // list; -1 stands for no user image.
        if (item->UserImageIndex() != -1 && UserGlyphUsage)
            image = IndexAmongPositive(item->UserImageIndex() - UserGlyphFirstIndex, *UserGlyphUsage);
        WriteSettingInt(image, section, QStringLiteral("ImageIndex"), storeKind);
    }
}

// Works in two passes: first the stored properties are applied to existing or newly inserted tabs,
// then the tabs are put into the stored order. Tabs that are not in the settings are kept.
void LoadTabSetSettings(TCustomQXTabSet0 *tabSet, const QString &key, quint8 storeKind)
{
    if (!tabSet)
        return;
    TTabs &tabs = tabSet->Tabs();
    // InsertNewTab and MoveTab both select the tab they handle, so the index is remembered here
    // and set again at the end.
    const int tabIndex = tabSet->TabIndex();
    auto findOriginal = [&tabs](int original) -> int {
        for (int i = 0; i < tabs.Count(); ++i)
            if (tabs.GetTabObject(i)->OryginalIndex == original)
                return i;
        return -1;
    };
    // The count is an integer; a damaged one is cut to a sane number rather than trusted.
    const qint32 count = std::clamp(ReadSettingInt(key, QStringLiteral("Count"), storeKind, 0), 0, KMaxStoredTabs);
    QList<int> order;
    for (int n = 1; n <= count; ++n) {
        try {
            const QString section = key + QStringLiteral("\\Items\\") + QString::number(n);
            const qint32 original = ReadSettingInt(section, QStringLiteral("OryginalIndex"), storeKind, -1);
            // Entries without a usable original index, and repeats of one already read, are
            // ignored; the first occurrence counts.
            if (original < 0 || order.contains(original))
                continue;
            int position = findOriginal(original);
            if (position < 0) {
                if (!tabSet->InsertNewTab(tabs.Count()))
                    continue;
                // The tab was inserted at the end, so it is the last one. It then takes over the
                // stored index in place of the free one InsertNewTab gave it.
                position = tabs.Count() - 1;
                tabs.GetTabObject(position)->OryginalIndex = original;
                tabSet->update();
            }
            order.append(original);
            TTabObject *item = tabs.GetTabObject(position);
            item->Predefinied = ReadSettingBool(section, QStringLiteral("Predefinied"), storeKind, false);
            item->SetCaption(ReadSettingStr(section, QStringLiteral("Caption"), storeKind, QString()));
            item->SetHint(ReadSettingStr(section, QStringLiteral("Hint"), storeKind, QString()));
            item->ToolBarName = ReadSettingStr(section, QStringLiteral("ToolBarName"), storeKind, QString());
            qint64 image = ReadSettingInt(section, QStringLiteral("ImageIndex"), storeKind, -1);
            if (UserGlyphUsage && image >= 0 && image < UserGlyphUsage->Count()) {
                // Each tab that uses a user glyph raises that glyph's usage count by one. The
                // stored number is then shifted back into the image list: with a first index of
                // 100, a stored 3 becomes 103, or -1 if the list is too short.
                UserGlyphUsage->SetItem(qint32(image), UserGlyphUsage->GetItem(qint32(image)) + 1);
                const qint64 sum = image + UserGlyphFirstIndex;
                item->SetUserImageIndex(tabSet->Images && sum < tabSet->Images->Count() ? qint32(sum) : -1);
            } else {
                item->SetUserImageIndex(-1);
            }
        } catch (...) {
            continue; // a damaged entry is skipped; the others are read
        }
    }
    // The stored order: the tab of each stored original index moves to its place.
    for (int j = 0; j < order.size() && j < tabs.Count(); ++j) {
        const int position = findOriginal(order[j]);
        // Places before j are already settled, so a tab is only ever moved to the left. Stored
        // order 2, 0, 1 over tabs 0, 1, 2 needs a single move, of the last tab to the front.
        if (position > j)
            tabSet->MoveTab(position, j);
    }
    tabSet->SetTabIndex(tabIndex);
}
