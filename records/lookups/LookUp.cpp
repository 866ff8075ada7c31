/*
 * Holds what look-ups share: telling their users about changes, measuring and drawing an entry in
 * the asked display style, opening lists, and finding entries by caption, hint, IdStr or id. The
 * base class reaches entries through GetCount and GetItem, so its linear searches also work for
 * look-ups that compute their entries. TLookUp0 keeps entries in an item list and replaces the
 * linear search by a sorted one when the list's sort method fits the field asked for. Refilling
 * runs before notification: Rebuild calls UpdateItems and then Changed, and EndUpdate does this
 * when the last update level closes. A group keeps guarded pointers to its member look-ups and
 * stores their data in a stream as blocks that can be skipped one by one.
 */
#include "records/lookups/LookUp.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "platform/ImageList.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/record/QXDBRecord.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

TLookUpUser::~TLookUpUser() = default;

namespace {

bool IsGlyphStyle(TDisplayStyle s)
{
    return s == TDisplayStyle::dsGlyph || s == TDisplayStyle::dsCaptionGlyph || s == TDisplayStyle::dsIdStrGlyph ||
           s == TDisplayStyle::dsIdGlyph;
}

// Tests a range of enumerators, so it depends on the picture styles standing together between
// dsPicture and dsIdPicture in the enumeration.
bool IsPictureStyle(TDisplayStyle s) { return s >= TDisplayStyle::dsPicture && s <= TDisplayStyle::dsIdPicture; }

bool ShowsCaption(TDisplayStyle s)
{
    return s == TDisplayStyle::dsCaption || s == TDisplayStyle::dsCaptionGlyph || s == TDisplayStyle::dsCaptionPicture;
}

QString PlainText(const QString &text) { return MarkupToUnicode(text, false); }

// The part of a caption before its first "|".
QString ShortPart(const QString &text)
{
    // "Red|dark" gives "Red"; a text without a bar comes back whole, and one that starts with a
    // bar gives an empty text.
    const qsizetype bar = text.indexOf(u'|');
    return bar < 0 ? text : text.left(bar);
}

} // namespace

// ------------------------------------------------------------------------------------ TCustomLookUp

TCustomLookUp::TCustomLookUp(QObject *owner)
    : QObject(owner)
{
}

// Leaves the group first, so the group keeps no pointer to a dying look-up, and then tells the
// users. The derived part is already destroyed at this point, so virtual calls made from
// LookUpFreed no longer reach a derived class.
TCustomLookUp::~TCustomLookUp()
{
    SetLookUpGroup(nullptr);
    // Walks a copy, because a user may unregister itself while it handles LookUpFreed.
    const auto users = FUsers;
    for (const QPointer<QObject> &user : users) {
        // A user destroyed earlier has left a null pointer here, and dynamic_cast passes null
        // through, so such entries are just dropped.
        if (auto *u = dynamic_cast<TLookUpUser *>(user.data()))
            u->LookUpFreed(this);
        FUsers.removeOne(user);
    }
    FUsers.clear();
}

void TCustomLookUp::SetDrawStyle(TLookUpDrawStyle value)
{
    if (value == FDrawStyle)
        return;
    FDrawStyle = value;
    Changed();
}

void TCustomLookUp::SetSlimRows(bool value)
{
    if (value == FSlimRows)
        return;
    FSlimRows = value;
    Changed();
}

// Notifies the users on a real change. Measuring switches the style through SetDisplayStyleQuietly
// instead, as the switch is undone right afterwards.
void TCustomLookUp::SetDisplayStyle(TDisplayStyle value)
{
    if (value == FDisplayStyle)
        return;
    FDisplayStyle = value;
    Changed();
}

void TCustomLookUp::SetAddEditItem(bool value)
{
    if (value == FAddEditItem)
        return;
    FAddEditItem = value;
    Changed();
}

// Keeps both directions in step: the old group forgets this look-up before the pointer changes,
// then the new one takes it in. Null only leaves the current group, which is how the destructor
// uses it.
void TCustomLookUp::SetLookUpGroup(TCustomLookUpGroup *value)
{
    if (value == FLookUpGroup.data())
        return;
    if (FLookUpGroup)
        FLookUpGroup->Leave(this);
    FLookUpGroup = value;
    if (value)
        value->Join(this);
}

// Returns the hook by reference, so a caller installs its function by assigning to the result. The
// static lives inside the function and therefore exists before its first use, whatever the order
// of start-up.
std::function<TCustomQXDBRecord *()> &TCustomLookUp::DefaultColumnsRecordHook()
{
    static std::function<TCustomQXDBRecord *()> hook;
    return hook;
}

TCustomQXDBRecord *TCustomLookUp::GetQXDBColumnsRecord() const
{
    // The look-up's own record wins. While designing, the own value is returned even when null, so
    // the record supplied by the default hook is not mistaken for a setting of this look-up.
    if (FQXDBColumnsRecord || IsDesigning())
        return FQXDBColumnsRecord.data();
    const auto &hook = DefaultColumnsRecordHook();
    return hook ? hook() : nullptr;
}

void TCustomLookUp::SetQXDBColumnsRecord(QObject *value)
{
    // Compares with the record in effect, not with the stored one: passing the record that the
    // default hook supplies at the moment stores nothing, and the look-up goes on following the
    // hook.
    if (value == GetQXDBColumnsRecord())
        return;
    auto *record = qobject_cast<TCustomQXDBRecord *>(value);
    // An object of another type is reported in a message box and the former record stays. Null is
    // accepted and clears the own record, after which the default hook applies again.
    if (value && !record) {
        ErrorBoxFmt(KLookUpWrongColumnsRecordText, {value->objectName(), QString::fromLatin1(value->metaObject()->className())});
        return;
    }
    FQXDBColumnsRecord = record;
    Changed();
}

// A set width above 0 wins; while designing, the stored number is returned even if it is 0.
// Otherwise the style decides: dsCaption gives 0, dsCaptionPicture 30, and dsGlyph the width of
// the image list, or 16 without one.
int TCustomLookUp::GetPictureWidth() const
{
    if (FPictureWidth > 0 || IsDesigning())
        return FPictureWidth;
    const TDisplayStyle style = DisplayStyle();
    const int base = IsPictureStyle(style) ? 30 : 0;
    if (!IsGlyphStyle(style))
        return base;
    const TImageList *images = GetImages();
    return qMax(base, images ? images->Width() : 16);
}

// Follows the same precedence as GetPictureWidth, then takes the tallest part the style shows. A
// text height of 18 with dsCaptionPicture gives max(18, 30) = 30; dsGlyph without an image list
// has no text part and gives 16.
int TCustomLookUp::GetItemHeight() const
{
    if (FItemHeight > 0 || IsDesigning())
        return FItemHeight;
    const TDisplayStyle style = DisplayStyle();
    int height = 0;
    if (style != TDisplayStyle::dsGlyph && style != TDisplayStyle::dsPicture) {
        // The sample text has an accent above a capital and a letter reaching below the baseline,
        // so its box covers the rise and the fall of ordinary captions.
        const QFontMetrics metrics(HookActiveWindowFont());
        height = metrics.boundingRect(QStringLiteral("Śy")).height();
    }
    if (IsPictureStyle(style))
        height = qMax(height, 30);
    if (IsGlyphStyle(style)) {
        const TImageList *images = GetImages();
        height = qMax(height, images ? images->Height() : 16);
    }
    return height;
}

namespace {

// Whether the asking control is a look-up list, which paints images itself.
bool IsLookUpListControl(const QObject *control) { return control && control->inherits("TCustomLookUpList"); }

// Restores a look-up's display style when a measuring ends, also on failure.
class TDisplayStyleScope {
public:
    // FOld is read in the initialiser list, before the body switches the style; reading it later
    // would save the new style as the old one.
    TDisplayStyleScope(TCustomLookUp &lookUp, TDisplayStyle style)
        : FLookUp(lookUp), FOld(lookUp.DisplayStyle())
    {
        lookUp.SetDisplayStyleQuietly(style);
    }
    ~TDisplayStyleScope() { FLookUp.SetDisplayStyleQuietly(FOld); }
    // A copy would put the old style back a second time, at the end of its own life.
    TDisplayStyleScope(const TDisplayStyleScope &) = delete;
    TDisplayStyleScope &operator=(const TDisplayStyleScope &) = delete;

private:
    TCustomLookUp &FLookUp;
    TDisplayStyle FOld;
};

} // namespace

// Sizes one entry. pictureWidth and itemHeight are filled only when they come in below 1, so a
// caller's fixed sizes stay. textWidth only grows: calling this for one entry after another leaves
// the widest caption in it.
void TCustomLookUp::MeasureItem(QObject *control, QPainter &canvas, int &pictureWidth, int &itemHeight,
                                int &textWidth, int index, TDisplayStyle displayStyle)
{
    // The entry is fetched and the measuring handler runs while the look-up has the asked style;
    // the former style returns on leaving the method.
    const TDisplayStyleScope scope(*this, displayStyle);
    TCustomLookUpItem *item = index >= 0 && index < GetCount() ? GetItem(index) : nullptr;
    if (item) {
        int measuredWidth = 0;
        int measuredHeight = 0;
        QSize pictureSize(0, 0);
        if (displayStyle == TDisplayStyle::dsCaption || displayStyle == TDisplayStyle::dsCaptionGlyph ||
            displayStyle == TDisplayStyle::dsCaptionPicture)
            MarkupTextExtent(canvas, item->GetCaption(), measuredWidth, 0, 0, measuredHeight);
        if (displayStyle == TDisplayStyle::dsGlyph || displayStyle == TDisplayStyle::dsCaptionGlyph) {
            if (const QPixmap *glyph = item->GetGlyph(); glyph && !glyph->isNull())
                pictureSize = glyph->size();
        }
        if (displayStyle == TDisplayStyle::dsPicture || displayStyle == TDisplayStyle::dsCaptionPicture) {
            if (!item->GetPicture().IsEmpty()) {
                // Look-up lists give a picture a fixed square of 30, as GetItemHeight does. Other
                // controls fit it to the caption: a caption 18 high gets a picture of 18 x 18.
                const int side = IsLookUpListControl(control) ? 30 : measuredHeight;
                pictureSize = QSize(side, side);
            }
        }
        textWidth = qMax(textWidth, measuredWidth);
        measuredHeight = qMax(measuredHeight, pictureSize.height());
        const TCustomLookUp *source = SourceLookUp();
        // The order is the own setting, then the source look-up's width, then the size of this
        // entry's image. With no own setting and a source width of 24, a glyph 16 wide still gives
        // 24.
        if (pictureWidth < 1) {
            if (FPictureWidth >= 1)
                pictureWidth = FPictureWidth;
            else if (source && source->PictureWidth() >= 1)
                pictureWidth = source->PictureWidth();
            else
                pictureWidth = pictureSize.width();
        }
        if (itemHeight < 1) {
            if (FItemHeight >= 1)
                itemHeight = FItemHeight;
            else if (source && source->ItemHeight() >= 1)
                itemHeight = source->ItemHeight();
            else
                itemHeight = measuredHeight;
        }
    }
    // Runs last, when the sizes above are settled, and also for an index that has no entry.
    if (OnMeasureItem)
        OnMeasureItem(control, &canvas, displayStyle, index, textWidth, itemHeight, pictureWidth);
}

void TCustomLookUp::DrawItem(QObject *control, QPainter &canvas, int margin, quint32 state, int alignment,
                             const QRect &rect, int pictureWidth, int index, TDisplayStyle displayStyle)
{
    // A draw handler replaces the whole drawing. It is called before the index is checked, so it
    // must cope with an index that has no entry.
    if (OnDrawItem) {
        OnDrawItem(control, &canvas, displayStyle, index, margin, rect, Qt::Alignment(alignment), state, pictureWidth);
        return;
    }
    TCustomLookUpItem *item = index >= 0 && index < GetCount() ? GetItem(index) : nullptr;
    if (!item)
        return;
    const bool list = IsLookUpListControl(control);
    QImage glyph;
    TLookUpPicture picture;
    // For a look-up list the glyph and the picture stay empty and the width below is 0, so the
    // list's own images are not painted twice.
    if (!list) {
        if (const QPixmap *g = item->GetGlyph(); g && !g->isNull())
            glyph = g->toImage();
        picture = item->GetPicture();
    }
    // A width handed in by the caller goes before the look-up's own: 20 stays 20, while 0 asks
    // GetPictureWidth, which works from the look-up's current style and not from displayStyle.
    const int computed = list ? 0 : (pictureWidth > 0 ? pictureWidth : GetPictureWidth());
    const QString caption = item->GetCaption();
    const QString idStr = item->GetIdStr();
    const QString idText = IntToText(item->GetId(), 0);
    // A missing pixmap and an empty one both become a null image here, so the drawing calls below
    // have a single case of "no glyph" to handle.
    QImage pictureGlyph = picture.Glyph && !picture.Glyph->isNull() ? picture.Glyph->toImage() : QImage();
    switch (displayStyle) {
    case TDisplayStyle::dsCaption:
        DrawTextWithGlyph(canvas, margin, rect, 0, -1, state, alignment, caption, QImage());
        break;
    case TDisplayStyle::dsGlyph:
        DrawTextWithGlyph(canvas, margin, rect, 0, computed, state, alignment, QString(), glyph);
        break;
    case TDisplayStyle::dsCaptionGlyph:
        DrawTextWithGlyph(canvas, margin, rect, 0, computed, state, alignment, caption, glyph);
        break;
    case TDisplayStyle::dsIdStr:
        DrawTextWithGlyph(canvas, margin, rect, 0, -1, state, alignment, idStr, QImage());
        break;
    case TDisplayStyle::dsIdStrGlyph:
        DrawTextWithGlyph(canvas, margin, rect, 0, computed, state, alignment, idStr, glyph);
        break;
    case TDisplayStyle::dsId:
        DrawTextWithGlyph(canvas, margin, rect, 0, -1, state, alignment, idText, QImage());
        break;
    case TDisplayStyle::dsIdGlyph:
        DrawTextWithGlyph(canvas, margin, rect, 0, -1, state, alignment, idText, glyph);
        break;
    case TDisplayStyle::dsPicture:
        DrawSymbolCell(canvas, margin, rect, computed, state, alignment, QString(), picture.Item, pictureGlyph);
        break;
    case TDisplayStyle::dsCaptionPicture:
        DrawSymbolCell(canvas, margin, rect, computed, state, alignment, caption, picture.Item, pictureGlyph);
        break;
    case TDisplayStyle::dsIdStrPicture:
        DrawSymbolCell(canvas, margin, rect, computed, state, alignment, idStr, picture.Item, pictureGlyph);
        break;
    case TDisplayStyle::dsIdPicture:
        DrawSymbolCell(canvas, margin, rect, computed, state, alignment, idText, picture.Item, pictureGlyph);
        break;
    }
}

// Refills before notifying, so that users who read the entries in LookUpChanged find the new ones.
void TCustomLookUp::Rebuild()
{
    UpdateItems();
    Changed();
}

void TCustomLookUp::UpdateItems()
{
    // Refills asked for during an update are dropped, not queued. The closing EndUpdate makes up
    // for them with one Rebuild.
    if (IsUpdating())
        return;
    if (OnUpdateItems)
        OnUpdateItems(this);
}

// Collects what both ways of opening a list have in common. The style, the editing right and the
// columns are taken at the moment of the call; the callers add position and sizes.
TLookUpListRequest TCustomLookUp::ListRequest(TReturnStr returnStr, TSetTextEvent onSetText)
{
    TLookUpListRequest request;
    request.LookUp = this;
    request.ReturnStr = returnStr;
    request.OnSetText = std::move(onSetText);
    request.DisplayStyle = DisplayStyle();
    request.CanEdit = CanEditItems();
    request.Columns = Columns();
    return request;
}

void TCustomLookUp::ShowListAt(int left, int top, int width, int height, TReturnStr returnStr,
                               TSetTextEvent onSetText, const QString &, int)
{
    // The entries are refreshed even when no opener is installed and nothing will be shown. With
    // an opener, the list starts from fresh entries.
    UpdateItems();
    const TLookUpListOpener &opener = LookUpListOpener();
    if (!opener)
        return;
    TLookUpListRequest request = ListRequest(returnStr, std::move(onSetText));
    request.Popup = true;
    // Built from two corners, so right() equals left + width: left 10 and width 100 give 110.
    request.Anchor = QRect(QPoint(left, top), QPoint(left + width, top + height));
    // Hints are asked for when the style leaves out the caption, as a row showing only a glyph or
    // an id says little by itself.
    request.ShowHints = !ShowsCaption(DisplayStyle());
    opener(request);
}

void TCustomLookUp::PullDown(QObject *control, TReturnStr returnStr, TSetTextEvent onSetText, const QString &,
                             const QStringList *)
{
    UpdateItems();
    // A control that still holds the mouse capture would go on receiving the mouse events meant
    // for the opened list, so the capture is released before the opener runs.
    HookReleaseMouseCapture();
    const TLookUpListOpener &opener = LookUpListOpener();
    if (!opener)
        return;
    TLookUpListRequest request = ListRequest(returnStr, std::move(onSetText));
    request.Popup = false;
    request.Control = control;
    // These sizes are already worked out for the current display style, including the fallbacks to
    // the image list and the font, unlike in ShowListAt, which sends none.
    request.PictureWidth = GetPictureWidth();
    request.ItemHeight = GetItemHeight();
    opener(request);
}

void TCustomLookUp::DoEditItems(QObject *sender, const QString &, const QString &, TSetTextEvent onSetText)
{
    if (OnEditItems)
        OnEditItems(sender, std::move(onSetText));
}

// The result tells the caller whether to go on with its own glyph. Without a handler it is true
// and glyph is left as it was; with one it is the handler's useDefault, which starts as false, so
// a handler must ask for the default explicitly.
bool TCustomLookUp::GlyphHook(TCustomLookUpItem *item, QPixmap *&glyph)
{
    if (!OnGetGlyph)
        return true;
    bool useDefault = false;
    qint64 key = -1;
    OnGetGlyph(this, false, item, nullptr, key, useDefault);
    glyph = nullptr;
    return useDefault;
}

bool TCustomLookUp::GlyphKeyHook(TCustomLookUpItem *item, qint64 &key)
{
    if (!OnGetGlyph)
        return true;
    bool useDefault = false;
    // Preset to -1, so a key left over from the caller cannot pass for an answer when the handler
    // sets none.
    key = -1;
    OnGetGlyph(this, true, item, nullptr, key, useDefault);
    return useDefault;
}

bool TCustomLookUp::PictureHook(TCustomLookUpItem *item, TLinesItem *&picture)
{
    if (!OnGetPicture)
        return true;
    bool useDefault = false;
    qint64 key = -1;
    // Cleared before the handler is called, so a pointer the caller had in it does not survive a
    // handler that supplies no picture. Without a handler it is left untouched.
    picture = nullptr;
    OnGetPicture(this, false, item, picture, key, useDefault);
    return useDefault;
}

bool TCustomLookUp::PictureKeyHook(TCustomLookUpItem *item, qint64 &key)
{
    if (!OnGetPicture)
        return true;
    bool useDefault = false;
    // Only there to fill the handler's argument list; this call asks for the key, and the true
    // passed below tells the handler so.
    TLinesItem *picture = nullptr;
    key = -1;
    OnGetPicture(this, true, item, picture, key, useDefault);
    return useDefault;
}

// ---- users

void TCustomLookUp::RegisterUser(QObject *user)
{
    // Null and repeated registrations are ignored, so a user gets one call per change however
    // often it registers.
    if (user && !HasUser(user))
        FUsers.append(user);
}

void TCustomLookUp::UnregisterUser(QObject *user)
{
    FUsers.removeAll(user);
}

// Destroyed users stay in the list as null pointers, so asking about null can give true.
// RegisterUser therefore tests for null before it calls this.
bool TCustomLookUp::HasUser(const QObject *user) const
{
    for (const QPointer<QObject> &u : FUsers)
        if (u.data() == user)
            return true;
    return false;
}

void TCustomLookUp::Changed()
{
    // The copy lets users register or unregister during the round. A user destroyed by an earlier
    // one turns null in the copy and is skipped; one that merely unregistered during the round is
    // still called once.
    const auto users = FUsers;
    for (const QPointer<QObject> &user : users)
        if (auto *u = dynamic_cast<TLookUpUser *>(user.data()))
            u->LookUpChanged(this);
}

void TCustomLookUp::ItemRemoved(TCustomLookUpItem *item)
{
    const auto users = FUsers;
    for (const QPointer<QObject> &user : users)
        if (auto *u = dynamic_cast<TLookUpUser *>(user.data()))
            u->LookUpItemRemoved(this, item);
}

// Closes one update level and rebuilds when none is left. Of two nested levels, the first call
// only lowers the count from 2 to 1 and the second refills and notifies. A call without an open
// level keeps the count at 0 and still rebuilds.
void TCustomLookUp::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0)
        Rebuild();
}

// ---- reading entries

void *TCustomLookUp::GetItemObject(int index) const
{
    // The range is checked here, so GetItem is not asked for an index outside the count. It may
    // still return null for one inside, hence the second test.
    if (index < 0 || index >= GetCount())
        return nullptr;
    TCustomLookUpItem *item = GetItem(index);
    return item ? item->ItemObject() : nullptr;
}

// A null look-up, an unknown id and an entry without a caption all give an empty text, so the
// result does not tell these cases apart.
QString TCustomLookUp::LookUpCaptionOfId(qint32 id, const TCustomLookUp *lookUp)
{
    const TCustomLookUpItem *item = lookUp ? lookUp->FindItemById(id) : nullptr;
    return item ? item->GetCaption() : QString();
}

QString TCustomLookUp::LookUpHintOfId(qint32 id, const TCustomLookUp *lookUp)
{
    const TCustomLookUpItem *item = lookUp ? lookUp->FindItemById(id) : nullptr;
    return item ? item->GetHint() : QString();
}

QString TCustomLookUp::LookUpIdStrOfId(qint32 id, const TCustomLookUp *lookUp)
{
    const TCustomLookUpItem *item = lookUp ? lookUp->FindItemById(id) : nullptr;
    return item ? item->GetIdStr() : QString();
}

namespace {
template <class F> QString FirstNonBlank(const TCustomLookUp &lookUp, F &&text)
{
    for (int i = 0; i < lookUp.GetCount(); ++i)
        if (const TCustomLookUpItem *item = lookUp.GetItem(i)) {
            // The text is taken as a value before the next GetItem, because a computed look-up may
            // fill one and the same scratch entry for each index.
            const QString t = text(item);
            if (!IsBlankText(t))
                return t;
        }
    return {};
}
} // namespace

QString TCustomLookUp::FirstCaption() const
{
    return FirstNonBlank(*this, [](const TCustomLookUpItem *i) { return i->GetCaption(); });
}

QString TCustomLookUp::FirstHint() const
{
    return FirstNonBlank(*this, [](const TCustomLookUpItem *i) { return i->GetHint(); });
}

QString TCustomLookUp::FirstIdStr() const
{
    return FirstNonBlank(*this, [](const TCustomLookUpItem *i) { return i->GetIdStr(); });
}

// UndefInt is the answer both for an empty look-up and for one whose entries have no id.
qint32 TCustomLookUp::FirstDefinedId() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (const TCustomLookUpItem *item = GetItem(i); item && item->GetId() != UndefInt)
            return item->GetId();
    return UndefInt;
}

// Appends to what the list already holds. Lines without an entry are left out, so positions in the
// result need not match look-up indexes.
void TCustomLookUp::AddCaptionsTo(QStringList &strings) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (const TCustomLookUpItem *item = GetItem(i))
            strings.append(item->GetCaption());
}

namespace {
// Cuts only the space character, unlike QString::trimmed, which also removes tabs and other white
// space. For "  a b " b stops at 2 and e at 5, giving "a b"; for a text of spaces b runs up to e
// and the result is empty.
QString TrimSpaces(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}
} // namespace

void TCustomLookUp::TrimCaptions()
{
    for (int i = 0; i < GetCount(); ++i)
        if (TCustomLookUpItem *item = GetItem(i))
            item->SetCaption(TrimSpaces(item->GetCaption()));
}

void TCustomLookUp::TrimHints()
{
    for (int i = 0; i < GetCount(); ++i)
        if (TCustomLookUpItem *item = GetItem(i))
            item->SetHint(TrimSpaces(item->GetHint()));
}

void TCustomLookUp::TrimIdStrs()
{
    for (int i = 0; i < GetCount(); ++i)
        if (TCustomLookUpItem *item = GetItem(i))
            item->SetIdStr(TrimSpaces(item->GetIdStr()));
}

void TCustomLookUp::CutIdStrsAtBar()
{
    for (int i = 0; i < GetCount(); ++i)
        if (TCustomLookUpItem *item = GetItem(i))
            CutIdStrAtBar(item);
}

// ---- searching (linear rules)

namespace {
// Basis of the linear searches: the lowest matching index wins among duplicates, lines without an
// entry are passed over, and -1 means not found.
template <class F> int FirstIndex(const TCustomLookUp &lookUp, F &&test)
{
    for (int i = 0; i < lookUp.GetCount(); ++i)
        if (const TCustomLookUpItem *item = lookUp.GetItem(i); item && test(item))
            return i;
    return -1;
}
} // namespace

// Lets a single typed character pick the first entry that begins with it: "r" finds "Red|dark".
// Longer and empty texts give -1. A caption starting with a bar has an empty short part and is not
// matched.
int TCustomLookUp::FirstCharacterMatch(const QString &text) const
{
    if (text.size() != 1)
        return -1;
    return FirstIndex(*this, [&](const TCustomLookUpItem *i) {
        const QString caption = i->GetCaption();
        return !caption.isEmpty() && LookUpSameTextIgnoreCase(ShortPart(caption).left(1), text);
    });
}

// Runs up to three full passes, so a better kind of match further down beats a weaker one higher
// up: for "R", an entry called exactly "R" is found even if "Red" stands before it. The text
// without markup is tried last.
int TCustomLookUp::LinearIndexOfCaption(const QString &text) const
{
    int index = FirstIndex(*this, [&](const TCustomLookUpItem *i) { return LookUpSameTextIgnoreCase(i->GetCaption(), text); });
    if (index < 0)
        index = FirstCharacterMatch(text);
    if (index < 0)
        index = FirstIndex(*this,
                           [&](const TCustomLookUpItem *i) { return LookUpSameTextIgnoreCase(PlainText(i->GetCaption()), text); });
    return index;
}

int TCustomLookUp::IndexOfCaption(const QString &text) const { return LinearIndexOfCaption(text); }

int TCustomLookUp::IndexOfHint(const QString &text) const
{
    int index = FirstIndex(*this, [&](const TCustomLookUpItem *i) { return LookUpSameTextIgnoreCase(i->GetHint(), text); });
    if (index < 0)
        index = FirstIndex(*this,
                           [&](const TCustomLookUpItem *i) { return LookUpSameTextIgnoreCase(PlainText(i->GetHint()), text); });
    // Not found is KLookUpNotFound here, not the -1 of the other searches, so callers must test
    // for that constant.
    return index < 0 ? KLookUpNotFound : index;
}

// Compares exactly, case included. Raw IdStrs are tried throughout before their texts without
// markup.
int TCustomLookUp::IndexOfIdStr(const QString &text) const
{
    int index = FirstIndex(*this, [&](const TCustomLookUpItem *i) { return i->GetIdStr() == text; });
    if (index < 0)
        index = FirstIndex(*this, [&](const TCustomLookUpItem *i) { return PlainText(i->GetIdStr()) == text; });
    return index;
}

int TCustomLookUp::IndexOfIdStrIgnoreCase(const QString &text) const
{
    const QString lowered = LookUpLowerAscii(text);
    int index = FirstIndex(*this, [&](const TCustomLookUpItem *i) { return LookUpLowerAscii(i->GetIdStr()) == lowered; });
    if (index < 0)
        index = FirstIndex(
            *this, [&](const TCustomLookUpItem *i) { return LookUpLowerAscii(PlainText(i->GetIdStr())) == lowered; });
    return index;
}

int TCustomLookUp::IndexOfId(qint32 id) const
{
    return FirstIndex(*this, [&](const TCustomLookUpItem *i) { return i->GetId() == id; });
}

int TCustomLookUp::IndexOfIdText(const QString &text) const
{
    qint32 id = 0;
    // Without this test, a text that is no number would be searched as id 0.
    if (!TryTextToIntEx(text, false, id))
        return -1;
    return IndexOfId(id);
}

int TCustomLookUp::IndexOfIdStrPart(const QString &text, int partIndex) const
{
    // An entry whose asked part is blank takes part with its whole IdStr, so entries without parts
    // can still be found.
    const auto partOf = [&](const TCustomLookUpItem *i) {
        const QString part = GetLookUpItemIdStrPart(i, partIndex);
        return IsBlankText(part) ? i->GetIdStr() : part;
    };
    int index = FirstIndex(*this, [&](const TCustomLookUpItem *i) { return partOf(i) == text; });
    if (index < 0)
        index = FirstIndex(*this, [&](const TCustomLookUpItem *i) { return PlainText(partOf(i)) == text; });
    return index;
}

// Goes through the virtual IndexOfId, so a look-up with a faster or computed search uses it here
// as well. In a computed look-up the result may be the scratch entry, which the next GetItem fills
// anew.
TCustomLookUpItem *TCustomLookUp::FindItemById(qint32 id) const
{
    const int index = IndexOfId(id);
    return index >= 0 ? GetItem(index) : nullptr;
}

TCustomLookUpItem *TCustomLookUp::FindItemByIdStr(const QString &text) const
{
    const int index = IndexOfIdStr(text);
    return index >= 0 ? GetItem(index) : nullptr;
}

TCustomLookUpItem *TCustomLookUp::FindItemByIdStrPart(const QString &text, int partIndex) const
{
    const int index = IndexOfIdStrPart(text, partIndex);
    return index >= 0 ? GetItem(index) : nullptr;
}

// ----------------------------------------------------------------------------------------- TLookUp0

TLookUp0::TLookUp0(QObject *owner)
    : TCustomLookUp(owner)
    , FItems(std::make_unique<TLookUpItems>(this))
{
}

// The item list points back to this look-up and is gone before ~TCustomLookUp calls LookUpFreed,
// so users must not go back to the entries from there.
TLookUp0::~TLookUp0() { FItems.reset(); }

TLookUpSortMethod TLookUp0::RuntimeSortMethod() const { return FItems->SortMethod(); }

void TLookUp0::SetRuntimeSortMethod(TLookUpSortMethod value) { FItems->SetSortMethod(value); }

// While designing, the searches do not rely on the order of the list and go through it line by
// line, whatever sort method is set.
TLookUpSortMethod TLookUp0::SearchSortMethod() const
{
    return IsDesigning() ? TLookUpSortMethod::lsNoSort : FItems->SortMethod();
}

int TLookUp0::GetCount() const { return FItems->Count(); }

TCustomLookUpItem *TLookUp0::GetItem(int index) const { return FItems->Item(index); }

void TLookUp0::AddItem(TCustomLookUpItem *item)
{
    if (item)
        FItems->Add(item);
}

TLookUpItem *TLookUp0::NewItem()
{
    auto *item = new TLookUpItem();
    FItems->Add(item);
    return item;
}

// The fields are set before Add, so the list receives a finished entry and can place it by its
// values. NewItem instead adds an empty entry that the caller fills afterwards.
TLookUpItem *TLookUp0::AddNewItem(const QString &caption, const QString &idStr, qint32 id, const QString &hint)
{
    auto *item = new TLookUpItem();
    item->SetCaption(caption);
    item->SetHint(hint);
    item->SetId(id);
    item->SetIdStr(idStr);
    FItems->Add(item);
    return item;
}

void TLookUp0::DeleteItem(int index)
{
    // Ignoring negative indexes lets DeleteItemById pass on the -1 of an id that was not found.
    if (index >= 0)
        FItems->Delete(index);
}

void TLookUp0::DeleteItemById(qint32 id) { DeleteItem(IndexOfId(id)); }

void TLookUp0::RemoveItem(TCustomLookUpItem *item) { FItems->Remove(item); }

void TLookUp0::RemoveItemById(qint32 id)
{
    if (TCustomLookUpItem *item = FindItemById(id))
        RemoveItem(item);
}

// Makes new entries from caption, IdStr, id and hint; nothing else of the source entry is carried
// over. The source must be another look-up, because its count is read again on each pass and would
// grow with the additions.
void TLookUp0::AddItemsOf(TCustomLookUp *source)
{
    if (!source)
        return;
    for (int i = 0; i < source->GetCount(); ++i)
        if (const TCustomLookUpItem *item = source->GetItem(i))
            AddNewItem(item->GetCaption(), item->GetIdStr(), item->GetId(), item->GetHint());
}

// The new entries have no id, so they can be found by caption or, with withIdStr, by the same text
// as IdStr.
void TLookUp0::AddStrings(const QStringList &strings, bool withIdStr)
{
    for (const QString &s : strings)
        AddNewItem(s, withIdStr ? s : QString(), UndefInt);
}

int TLookUp0::IndexOfCaption(const QString &text) const
{
    int index = -1;
    if (SearchSortMethod() == TLookUpSortMethod::lsSortByCaption) {
        // The key is a reference to an entry obtained from outside, not a fresh one, so the field
        // the order is based on has to be set right before the search.
        TLookUpItem &key = LookUpSearchKey();
        key.SetCaptionText(text);
        index = FItems->SearchSorted(&key);
    } else {
        // One pass tests the raw caption and, if it contains a "!", its text without markup.
        // Unlike in LinearIndexOfCaption, the lower index therefore wins whichever of the two
        // forms matches.
        index = FirstIndex(*this, [&](const TCustomLookUpItem *i) {
            const QString caption = i->GetCaption();
            return LookUpSameTextIgnoreCase(caption, text) ||
                   (caption.contains(u'!') && LookUpSameTextIgnoreCase(PlainText(caption), text));
        });
    }
    // Applies after both kinds of search, so a single typed character works in a sorted list too.
    if (index < 0)
        index = FirstCharacterMatch(text);
    return index;
}

int TLookUp0::IndexOfHint(const QString &text) const
{
    if (SearchSortMethod() == TLookUpSortMethod::lsSortByHint) {
        TLookUpItem &key = LookUpSearchKey();
        key.SetCaptionText(text);
        key.SetHintText(QString());
        return FItems->SearchSorted(&key);
    }
    const int index = FirstIndex(*this, [&](const TCustomLookUpItem *i) {
        const QString hint = i->GetHint();
        return LookUpSameTextIgnoreCase(hint, text) ||
               (hint.contains(u'!') && LookUpSameTextIgnoreCase(PlainText(hint), text));
    });
    return index < 0 ? KLookUpNotFound : index;
}

int TLookUp0::IndexOfIdStr(const QString &text) const
{
    if (SearchSortMethod() == TLookUpSortMethod::lsSortByIdStr) {
        TLookUpItem &key = LookUpSearchKey();
        key.SetIdStrValue(text);
        return FItems->SearchSorted(&key);
    }
    return FirstIndex(*this, [&](const TCustomLookUpItem *i) {
        const QString idStr = i->GetIdStr();
        return LookUpSameTextIgnoreCase(idStr, text) ||
               (idStr.contains(u'!') && LookUpSameTextIgnoreCase(PlainText(idStr), text));
    });
}

int TLookUp0::IndexOfIdStrIgnoreCase(const QString &text) const
{
    const QString lowered = LookUpLowerAscii(text);
    // The list sorted by IdStr has its own search for a key in lower case, which is why the key
    // gets the lowered text.
    if (SearchSortMethod() == TLookUpSortMethod::lsSortByIdStr) {
        TLookUpItem &key = LookUpSearchKey();
        key.SetIdStrValue(lowered);
        return FItems->SearchLoweredIdStr(&key);
    }
    return FirstIndex(*this, [&](const TCustomLookUpItem *i) {
        const QString idStr = LookUpLowerAscii(i->GetIdStr());
        return LookUpSameTextIgnoreCase(idStr, lowered) ||
               (idStr.contains(u'!') && LookUpSameTextIgnoreCase(PlainText(idStr), lowered));
    });
}

// UndefInt gets no special treatment: it finds an entry that has no id.
int TLookUp0::IndexOfId(qint32 id) const
{
    if (SearchSortMethod() == TLookUpSortMethod::lsSortById) {
        TLookUpItem &key = LookUpSearchKey();
        key.SetIdValue(id);
        return FItems->SearchSorted(&key);
    }
    return FirstIndex(*this, [&](const TCustomLookUpItem *i) { return i->GetId() == id; });
}

void TLookUp::Clear()
{
    Items()->Clear();
    // Sent after the list has been emptied, so users reading the entries now see none.
    Changed();
}

// ------------------------------------------------------------------------------- TCustomLookUpGroup

TCustomLookUpGroup::TCustomLookUpGroup(QObject *owner)
    : QObject(owner)
{
}

// Members outlive their group; only their pointer to it is cleared. The list is emptied first, and
// a member that meanwhile points to another group keeps that pointer.
TCustomLookUpGroup::~TCustomLookUpGroup()
{
    const auto members = FLookUps;
    FLookUps.clear();
    for (const QPointer<TCustomLookUp> &member : members)
        if (member && member->FLookUpGroup.data() == this)
            member->FLookUpGroup = nullptr;
}

// Destroyed look-ups leave null pointers behind, and comparing with an empty pointer removes them
// in one go. It changes the list although it is const, so that reading methods can tidy up too.
void TCustomLookUpGroup::Prune() const { FLookUps.removeAll(QPointer<TCustomLookUp>()); }

// Maintains only the group's side. SetLookUpGroup sets the look-up's pointer as well, so
// membership should be changed there; otherwise the two sides disagree.
void TCustomLookUpGroup::Join(TCustomLookUp *lookUp)
{
    Prune();
    if (!Contains(lookUp))
        FLookUps.append(lookUp);
}

void TCustomLookUpGroup::Leave(TCustomLookUp *lookUp)
{
    FLookUps.removeAll(QPointer<TCustomLookUp>(lookUp));
    Prune();
}

bool TCustomLookUpGroup::Contains(const TCustomLookUp *lookUp) const
{
    for (const auto &m : FLookUps)
        if (m.data() == lookUp)
            return true;
    return false;
}

void TCustomLookUpGroup::ClearLookUps()
{
    Prune();
    // Clearing notifies users, who may change the membership, so the loop runs over a copy.
    const auto members = FLookUps;
    for (const auto &m : members)
        if (m)
            m->Clear();
}

// A member with a sub look-up is judged by the ids of that sub look-up alone, yet the member
// itself is returned. The first match in joining order wins.
TCustomLookUp *TCustomLookUpGroup::FindLookUpWithId(qint32 id) const
{
    Prune();
    for (const auto &m : FLookUps) {
        if (!m)
            continue;
        TCustomLookUp *sub = m->GetSubLookUp();
        if (sub ? sub->HasId(id) : m->HasId(id))
            return m.data();
    }
    return nullptr;
}

namespace {

// Eleven characters and the closing zero make 12 units of 2 bytes, the 24 bytes below. The zero is
// written and compared as well, so shortening the array would change the stored format.
constexpr char16_t KGroupTag[12] = u"LOOKUP_4.00";
constexpr qint64 KGroupTagBytes = 24;
// End position, version and an empty name.
constexpr qint64 KMinBlockBytes = 10;

} // namespace

// Writes the tag and the number of members, then for each a block of end position, version, name
// and data. LoadFromStream depends on exactly this order.
void TCustomLookUpGroup::StoreToStream(TObjectStream &stream) const
{
    // Must come before the count is written: it drops destroyed members, so the count matches the
    // blocks that follow and the loop can use the pointers untested.
    Prune();
    for (char16_t c : KGroupTag)
        stream.WriteWord(quint16(c));
    stream.WriteInteger(qint32(FLookUps.size()));
    for (const auto &m : FLookUps) {
        const qint64 start = stream.GetPosition();
        // Holds the place of the end position, which is known only after the data. If a block
        // starts at 100 and ends at 160, the code goes back to 100, writes 160 and returns to 160.
        // The position counts from the start of the stream, so a stored group cannot be moved to
        // another offset.
        stream.WriteInteger(-1);
        stream.WriteInteger(m->GetStreamVersion());
        stream.WriteString(m->objectName());
        m->StoreData(stream);
        const qint64 end = stream.GetPosition();
        stream.SetPosition(start);
        stream.WriteInteger(qint32(end));
        stream.SetPosition(end);
    }
}

void TCustomLookUpGroup::LoadFromStream(TObjectStream &stream)
{
    const qint64 start = stream.GetPosition();
    const qint64 left = stream.BytesLeft();
    // Too short to hold the tag, so nothing is read and the position stays. A negative number of
    // bytes left skips this test.
    if (left >= 0 && left < KGroupTagBytes)
        return;
    char16_t tag[12];
    stream.ReadBuffer(tag, KGroupTagBytes);
    // Stored group data is optional: without the tag, the position goes back to where it was and
    // the caller can read on as if nothing had happened.
    if (!std::equal(std::begin(tag), std::end(tag), std::begin(KGroupTag))) {
        stream.SetPosition(start);
        return;
    }
    const auto damaged = [&](const QString &reason) -> EObjectStream {
        return EObjectStream(LoadNumberedTextFmt(KLookUpGroupDamagedText, {start, reason}));
    };
    try {
        const qint32 count = stream.ReadInteger();
        const qint64 bytes = stream.BytesLeft();
        // Checks the count before the loop starts. Three blocks need at least 30 bytes, so a count
        // of 3 with 25 bytes left is reported as truncated. The product is formed in 64 bits, so a
        // large count cannot overflow it.
        if (count < 0 || (bytes >= 0 && qint64(count) * KMinBlockBytes > bytes))
            throw EObjectStream(osTruncated, {stream.GetPosition(), qint64(count) * KMinBlockBytes, qMax<qint64>(bytes, 0)});
        Prune();
        for (qint32 i = 0; i < count; ++i) {
            const qint64 blockStart = stream.GetPosition();
            const qint32 end = stream.ReadInteger();
            const qint32 version = stream.ReadInteger();
            const QString name = stream.ReadString();
            const qint64 dataStart = stream.GetPosition();
            const qint64 size = stream.GetSize();
            // The end must not lie before the data or beyond the stream; otherwise the jump at the
            // end of the loop could go backwards or out of the stream. A negative size leaves out
            // the upper test.
            if (end < dataStart || (size >= 0 && end > size))
                throw EObjectStream(osBadPosition, {qint64(end), size});
            // A block belongs to the first member with the same name and stream version, so object
            // names should be unique within a group. A block without such a member is passed over.
            for (const auto &m : FLookUps)
                if (m && m->objectName() == name && m->GetStreamVersion() == version) {
                    m->LoadData(stream);
                    break;
                }
            // Reading beyond the block means that the data and the reader do not agree. Reading
            // less is allowed, as the next line moves to the end of the block in either case.
            if (stream.GetPosition() > end)
                throw EObjectStream(osBadPosition, {stream.GetPosition(), qint64(end)});
            stream.SetPosition(end);
            Q_UNUSED(blockStart);
        }
    } catch (const Exception &e) {
        // A failure to go back must not hide the damage found before, so it is swallowed and the
        // first error is the one reported. Only the stream is set back; members already loaded
        // keep their new data.
        try {
            stream.SetPosition(start);
        } catch (const Exception &) {
        }
        throw damaged(e.Message());
    }
}
