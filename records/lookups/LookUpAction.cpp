/*
 * Turns a choice from a drop-down look-up list into the selection of an action. ShowListAt and
 * PullDown open the list with a call-back; the picked text comes back through SetSymbolText, which
 * finds the entry, lets the look-up refuse it and builds symbol, caption, hint and glyph. These go
 * either to the OnOnChangeSelItem handler or to SelectItem, which applies them and triggers the
 * action. FSymbol and FItemType hold the selection. Loaded has to run after the designed caption
 * and hint are set, because ResetSelection goes back to them.
 */
#include "records/lookups/LookUpAction.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextLayout.h"
#include "lib/text/TextMarkup.h"
#include "platform/ImageList.h"
#include "records/lookups/LookUpItems.h"

#include <QPixmap>

namespace {

// As a signed number this is -2147483647. It is the same value the header gives FItemType and
// DefaultItemType, so a comparison with it tells whether an item type was ever set.
constexpr qint32 KUndefinedInt = qint32(0x80000001);

} // namespace

// -------------------------------------------------------------------------- TCustomPullDownAction

TCustomPullDownAction::TCustomPullDownAction(QObject *owner)
    : QAction(owner)
{
}

void TCustomPullDownAction::SetHint(const QString &hint)
{
    // The whole text is kept, bar included, because the tool tip and the status tip each take just
    // one part of it.
    FHint = hint;
    setToolTip(HintShortPart(hint));
    setStatusTip(HintLongPart(hint));
}

// Until this has run both designed texts are empty, and a ResetSelection would blank the caption
// and the hint. SetLookUp therefore makes no reset while Loading is on.
void TCustomPullDownAction::Loaded()
{
    FDesignedHint = FHint;
    FDesignedCaption = text();
}

QString TCustomPullDownAction::GetSymbol() { return FSymbol; }

qint32 TCustomPullDownAction::GetItemType() const { return FItemType == KUndefinedInt ? DefaultItemType : FItemType; }

void TCustomPullDownAction::SetSymbolText(QObject *, const QString &newText, const QString &)
{
    FSymbol = newText;
    SetHint(newText);
}

// Icon and check mark stay as they are, and nothing is triggered; a caller that wants listeners to
// know calls Execute afterwards.
void TCustomPullDownAction::ResetSelection()
{
    FSymbol.clear();
    FItemType = DefaultItemType;
    SetHint(FDesignedHint);
    setText(FDesignedCaption);
}

void TCustomPullDownAction::ApplySelItem(const QString &newSymbol, const QString &newCaption, const QImage &newGlyph,
                                         qint32 newItemType, const QString &newHint)
{
    FItemType = newItemType;
    FSymbol = newSymbol;
    if (StaticHint) {
        SetHint(newHint);
        const QString &d = FDesignedHint;
        const bool newBar = newHint.contains(u'|');
        const bool designedBar = d.contains(u'|');
        QString hint;
        // Short and long parts are joined separately. Designed "Pen|Choose a pen" with new
        // "Red|Red ink" gives "Pen Red|Choose a pen Red ink". If just one side has a bar, the
        // other side's whole text serves for both parts: "Pen" with "Red|Red ink" gives "Pen
        // Red|Pen Red ink".
        if (newBar && designedBar)
            hint = HintShortPart(d) + u' ' + HintShortPart(newHint) + u'|' + HintLongPart(d) + u' ' +
                   HintLongPart(newHint);
        else if (newBar)
            hint = d + u' ' + HintShortPart(newHint) + u'|' + d + u' ' + HintLongPart(newHint);
        else if (designedBar)
            hint = HintShortPart(d) + u' ' + newHint + u'|' + HintLongPart(d) + u' ' + newHint;
        else
            hint = d + u' ' + newHint;
        SetHint(StripAmpersands(hint));
    } else {
        QString hint = StripAmpersands(newHint);
        // Without a hint the caption serves as both parts, so "Red" becomes "Red|Red".
        if (hint.isEmpty())
            hint = StripAmpersands(newCaption + u'|' + newCaption);
        SetHint(hint);
    }
    if (!StaticGlyph && Images && ImageIndex >= 0) {
        QImage image = newGlyph;
        if (image.isNull()) {
            // An empty image: the list's size in the transparent colour.
            image = QImage(Images->Width(), Images->Height(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        Images->Replace(ImageIndex, image);
        // The icon is read back from the list, so the action shows the image that its slot now
        // holds.
        setIcon(QIcon(QPixmap::fromImage(Images->Image(ImageIndex))));
    }
    if (!StaticCaption)
        setText(newCaption);
}

void TCustomPullDownAction::SelectItem(const QString &newSymbol, const QString &newCaption, const QImage &newGlyph,
                                       qint32 newItemType, const QString &newHint)
{
    // For a checkable action the mark goes off and on again, so toggled(true) is emitted even when
    // the action was checked before. The new selection is in place by then, and also when Execute
    // emits triggered.
    setChecked(false);
    ApplySelItem(newSymbol, newCaption, newGlyph, newItemType, newHint);
    setChecked(true);
    Execute();
}

void TCustomPullDownAction::Execute()
{
    // Running the action leaves its check mark as it is.
    if (isEnabled())
        emit triggered(isChecked());
}

// ---------------------------------------------------------------------------------- TLookUpAction

TLookUpAction::TLookUpAction(QObject *owner)
    : TCustomPullDownAction(owner)
{
}

void TLookUpAction::SetLookUp(TCustomLookUp *value)
{
    if (value == FLookUp.data())
        return;
    // FLookUp is a QPointer: it becomes null when the look-up is destroyed, so the methods here
    // test it before use.
    FLookUp = value;
    if (!Loading)
        ResetSelection();
    QString caption;
    qint32 type = KUndefinedInt;
    // This comes after the reset, which would otherwise wipe the remembered choice. Just symbol
    // and item type are taken over; caption, hint and icon are left alone.
    if (value && value->RememberedChoice(caption, type)) {
        FSymbol = caption;
        FItemType = type;
    }
}

QString TLookUpAction::GetSymbol()
{
    QString symbol = TCustomPullDownAction::GetSymbol();
    if (!DefaultFirstNotEmptyItemSymbol || !IsBlankText(symbol) || !FLookUp)
        return symbol;
    // The entries are rebuilt before the first one is asked for, so this getter can change the
    // look-up. The value found is returned but not stored in FSymbol.
    FLookUp->Rebuild();
    if (FLookUp->GetCount() == 0)
        return symbol;
    switch (LookUpReturnStr) {
    case TReturnStr::rsCaption: return FLookUp->FirstCaption();
    case TReturnStr::rsHint: return FLookUp->FirstHint();
    case TReturnStr::rsId: return IntToText(FLookUp->FirstDefinedId(), 0);
    case TReturnStr::rsIdStr: return FLookUp->FirstIdStr();
    case TReturnStr::rsNo: break;
    }
    return symbol;
}

qint32 TLookUpAction::GetItemType() const
{
    // The first entry counts only if neither a selection nor a default gives a type. A sub look-up
    // takes precedence over the look-up itself, and nothing is rebuilt here.
    if (FItemType == KUndefinedInt && DefaultItemType == KUndefinedInt && FLookUp) {
        const TCustomLookUp *source = FLookUp->GetSubLookUp() ? FLookUp->GetSubLookUp() : FLookUp.data();
        if (source->GetCount() > 0 && source->GetItem(0))
            return source->GetItem(0)->GetId();
    }
    return TCustomPullDownAction::GetItemType();
}

void TLookUpAction::ResetSelection()
{
    TCustomPullDownAction::ResetSelection();
    if (DefaultItemType == KUndefinedInt && FLookUp && FLookUp->GetCount() > 0 && FLookUp->GetItem(0))
        FItemType = FLookUp->GetItem(0)->GetId();
}

TSetTextEvent TLookUpAction::Callback()
{
    // The list may call back after the action is gone; the guarded pointer then is null and the
    // call does nothing.
    const QPointer<TLookUpAction> self(this);
    return [self](QObject *sender, const QString &text, const QString &prefix) {
        if (self)
            self->SetSymbolText(sender, text, prefix);
    };
}

void TLookUpAction::ShowListAt(int left, int top, int width, int height)
{
    if (FLookUp)
        FLookUp->ShowListAt(left, top, width, height, LookUpReturnStr, Callback(), QString(), 0);
}

void TLookUpAction::PullDown(QObject *control)
{
    if (FLookUp)
        FLookUp->PullDown(control, LookUpReturnStr, Callback(), QString(), nullptr);
}

void TLookUpAction::SetSymbolText(QObject *, const QString &newText, const QString &)
{
    int position = -1;
    if (FLookUp) {
        // A known picked index is used directly, since a search by text could land on another
        // entry with the same text. The search is for texts that came without a pick.
        if (FLookUp->LastPickedIndex == KUndefinedInt) {
            switch (LookUpReturnStr) {
            case TReturnStr::rsCaption: position = FLookUp->IndexOfCaption(newText); break;
            case TReturnStr::rsHint: position = FLookUp->IndexOfHint(newText); break;
            case TReturnStr::rsId: {
                qint32 id = 0;
                position = TryTextToInt(newText, id) ? FLookUp->IndexOfId(id) : -1;
                break;
            }
            case TReturnStr::rsIdStr: position = FLookUp->IndexOfIdStr(newText); break;
            case TReturnStr::rsNo: position = 0; break;
            }
        } else {
            position = FLookUp->LastPickedIndex;
        }
    }
    // A text that matches no entry clears the selection and still triggers the action, so
    // listeners learn of the change.
    if (!FLookUp || position < 0 || position >= FLookUp->GetCount() || !FLookUp->GetItem(position)) {
        ResetSelection();
        Execute();
        return;
    }
    TCustomLookUpItem *entry = FLookUp->GetItem(position);
    QString caption = MarkupToUnicode(entry->GetCaption(), false);
    qint32 type = entry->GetId();
    // A refusal leaves the previous selection in place and triggers nothing.
    if (!FLookUp->CheckActionChoice(caption, type))
        return;
    if (entry->IsDefaultEntry())
        caption.clear();
    // With a static hint the designed hint is joined in when the selection is applied, so the
    // entry's own hint goes alone; otherwise the designed hint comes first.
    QString hint = entry->GetHint();
    if (!StaticHint && !IsBlankText(DesignedHint()))
        hint = DesignedHint() + QStringLiteral("\r\n\r\n") + hint;
    QString symbol;
    switch (LookUpReturnStr) {
    case TReturnStr::rsCaption: symbol = caption; break;
    case TReturnStr::rsHint: symbol = entry->GetHint(); break;
    case TReturnStr::rsId: symbol = IntToText(entry->GetId(), 0); break;
    case TReturnStr::rsIdStr: symbol = entry->GetIdStr(); break;
    case TReturnStr::rsNo: return;
    }
    const QPixmap *glyphPixmap = entry->GetGlyph();
    // A missing or null pixmap becomes a null image, which ApplySelItem replaces by a transparent
    // one. The copy is needed because GetGlyph may return a pixmap that the next call overwrites.
    const QImage glyph = glyphPixmap && !glyphPixmap->isNull() ? glyphPixmap->toImage() : QImage();
    // A handler replaces SelectItem entirely: symbol, caption and check mark change only if the
    // handler sees to it.
    if (OnOnChangeSelItem) {
        OnOnChangeSelItem(this, symbol, caption, hint, type, glyph);
        return;
    }
    SelectItem(symbol, caption, glyph, type, hint);
}
