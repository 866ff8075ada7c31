// Field help: what the help key and the pull-down button of a field's control open, and the glyph
// and picture of the value.
#include "lib/items/DatObject.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/FieldHelpWindows.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"


namespace {

// Look-ups with more entries than this open the tree list under pdsTreeListIfManyItems.
constexpr int KMaxListItems = 60;

bool IsBooleanKind(int kind)
{
    return kind == QXDataKind::Boolean || kind == QXDataKind::TriStateBoolean;
}

// Adapts the field's one-argument setter to the look-up's event, dropping the other two arguments.
// The setter is captured by copy, so the event stays usable after the opening call has returned,
// and an empty setter is ignored.
TSetTextEvent LookUpSetText(const TCustomQXField::TSetTextEvent &setText)
{
    return [setText](QObject *, const QString &text, const QString &) {
        if (setText)
            setText(text);
    };
}

TCatSetTextFunc CatSetText(const TCustomQXField::TSetTextEvent &setText)
{
    return [setText](QWidget *, QObject *, const QString &text) {
        if (setText)
            setText(text);
    };
}

// The help box with the long part of the field's own hint; false for a blank hint.
bool ShowHintBox(TCustomQXField &field)
{
    const QString hint = field.GetOwnHint();
    if (IsBlankText(hint))
        return false;
    HelpBoxText(HintLongPart(hint));
    return true;
}

bool OpenTextEditor(TCustomQXField &field, QObject *control, const QString &text, bool readOnly,
                    const TCustomQXField::TSetTextEvent &setText, QObject *target)
{
    TTextEditorRequest request;
    request.Control = control;
    request.Text = text;
    request.ReadOnly = readOnly;
    // Read as a dynamic Qt property because not every field class need have it; a field without it
    // counts as single-line.
    request.MultiLine = field.property("MultyLine").toBool();
    request.MaxLength = field.MaxLength();
    // A read-only request leaves SetText unset, so the editor gets no way to write back.
    if (!readOnly)
        request.SetText = setText;
    request.Target = target;
    return ShowTextEditor(request);
}

bool ChooseBooleanTextOf(TCustomQXField &field, QObject *control, const QString &text,
                         const TCustomQXField::TSetTextEvent &setText)
{
    TBooleanTextChoice choice;
    choice.Control = control;
    choice.Texts = field.GetBooleanDisplayTexts();
    choice.Current = text;
    choice.SetText = setText;
    return ChooseBooleanText(choice);
}

TCatLookUp *CatLookUpOf(const TCustomQXField &field)
{
    return qobject_cast<TCatLookUp *>(field.LookUp());
}

// The symbol that names the value's catalogue item: the edit text, else the display text.
QString ValueSymbol(TCustomQXField &field)
{
    const QString text = field.GetText();
    return IsBlankText(text) ? field.GetDisplayText() : text;
}

TCustomLookUpItem *ValueLookUpItem(TCustomQXField &field)
{
    const int index = field.GetLookUpIndex();
    // Relies on GetLookUpIndex being negative for a field without look-up, as LookUp is not tested
    // here.
    return index >= 0 ? field.LookUp()->GetItem(index) : nullptr;
}

// The catalogue windows of a field with a catalogue that holds no user variables.
bool CatalogueHelp(TCustomQXField &field, TFieldCatalogue &cat, QObject *control, const QString &text,
                   const TCustomQXField::TSetTextEvent &setText, QObject *target, bool tree)
{
    // Tested before the setter: showing the item changes nothing, so it works without one. An
    // editable field without setter opens no window and returns false.
    if (field.GetReadOnly()) {
        cat.ShowItem(text);
        return true;
    }
    if (!setText)
        return false;
    const int kind = field.GetDataKind();
    // Only look-up and string fields open the tree. Other kinds, such as numbers, get the
    // selection dialog even when the tree style is set.
    if (tree && (kind == QXDataKind::LookUp || kind == QXDataKind::String)) {
        // Binding comes first because the sub look-up ids and producers passed below are read from
        // the look-up it may change.
        field.BindCatLookUp();
        cat.PopupTree(HookWidgetOf(control), text, field.GetCaption(), field.GetSubLookUpIds(),
                      field.GetCatLookUpProducers(), CatSetText(setText), target);
        return true;
    }
    QString chosen;
    // The text is set only when the dialog confirms a choice. A cancelled dialog still returns
    // true, since the result tells that help was opened, not that a value was chosen.
    if (cat.ExecuteSelectDlg(text, field.GetSubLookUpIds(), chosen, 0, 0, field.GetCatLookUpProducers()))
        setText(chosen);
    return true;
}

} // namespace

// The field's own catalogue takes precedence over that of its look-up; null when neither has one.
TFieldCatalogue *TCustomQXField::GetEffectiveCat() const
{
    if (TFieldCatalogue *cat = Cat())
        return cat;
    if (const TCatLookUp *lookUp = CatLookUpOf(*this))
        return lookUp->Cat();
    return nullptr;
}

bool TCustomQXField::PullDown(QObject *control, const QString &text, int x, int y, int w, int h,
                              TSetTextEvent setText, QObject *target)
{
    if (OnBeforePullDown)
        OnBeforePullDown(this, text);
    // A handler replaces the default entirely and always counts as handled. The position and size
    // reach only this handler; DefaultPullDown does without them.
    if (OnPullDown) {
        OnPullDown(control, setText, text, x, y, w, h);
        return true;
    }
    return DefaultPullDown(control, text, setText, target);
}

bool TCustomQXField::DefaultPullDown(QObject *control, const QString &text, TSetTextEvent setText, QObject *target)
{
    const bool readOnly = GetReadOnly();
    const int kind = GetDataKind();
    // The plain list is for editable fields only. A tree-list style skips it so that the catalogue
    // below can open its tree.
    if (TCustomLookUp *lookUp = LookUp(); lookUp && !readOnly && !UsesTreeListPullDown()) {
        lookUp->PullDown(control, LookUpReturnStr(), LookUpSetText(setText), text, nullptr);
        return true;
    }
    TFieldCatalogue *cat = GetEffectiveCat();
    TFieldVariables *varCat = GetVarCat();
    // A catalogue accompanied by variables is left to the variable branch further down, after the
    // read-only test.
    if (cat && !varCat)
        return CatalogueHelp(*this, *cat, control, text, setText, target, UsesTreeListPullDown());
    if (readOnly) {
        if (kind == QXDataKind::String)
            return OpenTextEditor(*this, control, text, true, setText, target);
        return ShowHintBox(*this);
    }
    if (varCat) {
        PopupCatLookUpList(control, cat, setText);
        return true;
    }
    if (IsBooleanKind(kind))
        return ChooseBooleanTextOf(*this, control, text, setText);
    if (kind == QXDataKind::String)
        return OpenTextEditor(*this, control, text, false, setText, target);
    // Reached by editable fields that are neither Boolean nor string and have no catalogue or
    // variables. A look-up skipped above because of the tree style is still opened there.
    return ShowHelp(control, text, setText, target);
}

// Tries one source after another: handler, catalogue, read-only hint, variables, look-up, Boolean
// choice and finally the hint. The order matters: the catalogue precedes the read-only test
// because it can show its item without changing the value, while the later choosers must not be
// offered on a read-only field. Unlike the pull-down, it opens no text editor for strings.
bool TCustomQXField::ShowHelp(QObject *control, const QString &text, TSetTextEvent setText, QObject *target)
{
    const QString shown = IsBlankText(text) ? GetDisplayText() : text;
    if (OnBeforeHelp)
        OnBeforeHelp(this, shown);
    // The control's own help context would open the system help as well.
    if (control && control->isWidgetType())
        ::SetHelpContext(HelpContextControl(control), 0);
    bool result = false;
    try {
        TFieldCatalogue *cat = GetEffectiveCat();
        TFieldVariables *varCat = GetVarCat();
        if (OnHelp) {
            // Set before the call, so that the next help message is suppressed even when the
            // handler throws. The other branches set it only after their call has returned.
            result = true;
            OnHelp(control, setText, shown);
        } else if (cat && !varCat) {
            result = CatalogueHelp(*this, *cat, control, shown, setText, target, UsesTreeListHelp());
        } else if (GetReadOnly()) {
            result = ShowHintBox(*this);
        } else if (varCat) {
            QString chosen;
            varCat->SelectVariable(HookWidgetOf(control), 0, chosen, GetCaption(), GetOwnHint(),
                                   CatSetText(setText), target);
            result = true;
        } else if (TCustomLookUp *lookUp = LookUp()) {
            lookUp->PullDown(control, LookUpReturnStr(), LookUpSetText(setText), shown, nullptr);
            result = true;
        } else if (IsBooleanKind(GetDataKind())) {
            result = ChooseBooleanTextOf(*this, control, shown, setText);
        } else {
            result = ShowHintBox(*this);
        }
    } catch (...) {
        if (result)
            SuppressNextHelpMessage();
        throw;
    }
    if (result)
        SuppressNextHelpMessage();
    return result;
}

// Editable fields always offer the button. A read-only field needs a handler or something to show:
// a catalogue, a string for the viewer or a hint that is not blank.
bool TCustomQXField::CanPullDown()
{
    if (OnPullDown || !GetReadOnly())
        return true;
    if (GetEffectiveCat() || GetDataKind() == QXDataKind::String)
        return true;
    return !IsBlankText(GetOwnHint());
}

bool TCustomQXField::UsesTreeListPullDown() const
{
    switch (PullDownDisplayStyle()) {
    case TPullDownDisplayStyle::pdsTreeList:
        return true;
    case TPullDownDisplayStyle::pdsTreeListIfManyItems:
        // The limit itself still gives the plain list: 60 entries do, 61 open the tree. Without a
        // look-up the answer is false.
        return LookUp() && LookUp()->Count() > KMaxListItems;
    default:
        return false;
    }
}

bool TCustomQXField::UsesTreeListHelp() const
{
    return HelpDisplayStyle() == THelpDisplayStyle::hsTreeList;
}

// True only under pdsTreeList, when the field has no look-up or a catalogue look-up without
// entries. Under pdsTreeListIfManyItems the first test passes only above 60 entries, which rules
// out both cases.
bool TCustomQXField::UsesCatalogueTree() const
{
    if (!UsesTreeListPullDown())
        return false;
    if (!LookUp())
        return true;
    const TCatLookUp *lookUp = CatLookUpOf(*this);
    return lookUp && lookUp->Count() == 0;
}

const TIntSet *TCustomQXField::GetSubLookUpIds() const
{
    const TCatLookUp *lookUp = CatLookUpOf(*this);
    const auto *sub = lookUp ? qobject_cast<TSubLookUp *>(lookUp->GetSubLookUp()) : nullptr;
    // The address of the existing set, not a copy; the caller does not own it.
    return sub ? &sub->GetSubSet() : nullptr;
}

const QStringList *TCustomQXField::GetCatLookUpProducers() const
{
    const TCatLookUp *lookUp = CatLookUpOf(*this);
    // Any sub look-up suffices here, whereas GetSubLookUpIds needs a TSubLookUp.
    return lookUp && lookUp->GetSubLookUp() ? lookUp->OnlyProducersList() : nullptr;
}

void TCustomQXField::BindCatLookUp(TCustomLookUp *subLookUp)
{
    TCatLookUp *lookUp = CatLookUpOf(*this);
    if (!lookUp)
        return;
    TFieldCatalogue *cat = GetEffectiveCat();
    if (!cat)
        return;
    const qint32 count = cat->GetCount();
    // An empty catalogue stops the binding only when the look-up is empty too. With 0 catalogue
    // items and 5 look-up entries it goes on, so that the entries can be refilled.
    if (count < 0 || (count == 0 && lookUp->Count() == 0))
        return;
    // Catalogue and sub look-up are set before FillFromCat, so that the filling finds both in
    // place. A null subLookUp leaves the present one unchanged.
    lookUp->SetCat(cat);
    if (subLookUp)
        lookUp->SetSubLookUp(subLookUp);
    if (lookUp->AddItemsFomCat())
        lookUp->FillFromCat();
    UpdateSettings();
}

void TCustomQXField::SetPullDownDisplayStyle(TPullDownDisplayStyle value)
{
    if (FPullDownDisplayStyle == value)
        return;
    // Stored before the binding, whose UpdateSettings call should already find the new style. The
    // call below is still needed, as BindCatLookUp returns early for a field without catalogue
    // look-up.
    FPullDownDisplayStyle = value;
    BindCatLookUp();
    UpdateSettings();
}

void TCustomQXField::SetHelpDisplayStyle(THelpDisplayStyle value)
{
    if (FHelpDisplayStyle == value)
        return;
    FHelpDisplayStyle = value;
    BindCatLookUp();
    UpdateSettings();
}

// ------------------------------------------------------------------ pictures

bool TCustomQXField::AskGlyphHandler(const TQXFieldGetGlyphEvent &handler, bool onlyId, QPixmap *&glyph, qint64 &id)
{
    if (!handler)
        return false;
    // A handler's answer is final unless it sets this flag; then the caller goes on to its own
    // sources, as it does without a handler.
    bool useDefaultProc = false;
    handler(this, onlyId, glyph, id, useDefaultProc);
    return !useDefaultProc;
}

// The first source present decides, even with a null glyph: a handler that answers with none, or a
// catalogue without a match, keeps the look-up from being asked.
QPixmap *TCustomQXField::GetGlyph()
{
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    if (AskGlyphHandler(OnGetGlyph, false, glyph, id))
        return glyph;
    if (TFieldCatalogue *cat = GetEffectiveCat())
        return cat->GetItemGlyph(ValueSymbol(*this));
    const TCustomLookUpItem *item = ValueLookUpItem(*this);
    return item ? item->GetGlyph() : nullptr;
}

TLookUpPicture TCustomQXField::GetPicture()
{
    TLookUpPicture picture;
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    if (AskGlyphHandler(OnGetPicture, false, glyph, id))
        picture.Glyph = glyph;
    else if (TFieldCatalogue *cat = GetPictureCat())
        picture.Item = cat->GetPictureItemBySymbol(ValueSymbol(*this));
    else if (const TCustomLookUpItem *item = ValueLookUpItem(*this))
        picture = item->GetPicture();
    // Last resort for every source above, a handler that supplied no glyph included: the picture
    // item of the linked object, if it is of a class that has one.
    if (picture.IsEmpty())
        if (const auto *linked = dynamic_cast<TDatObjectWithCatItemsReferences *>(GetLinkedObject()))
            picture.Item = linked->GetPictureItem();
    return picture;
}

qint64 TCustomQXField::GetGlyphId()
{
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    // Passing true for onlyId tells the handler that the number is enough; a glyph it sets is
    // ignored, and an id it leaves alone stays -1.
    if (AskGlyphHandler(OnGetGlyph, true, glyph, id))
        return id;
    if (TFieldCatalogue *cat = GetEffectiveCat())
        return cat->GetItemGlyphId(ValueSymbol(*this));
    const TCustomLookUpItem *item = ValueLookUpItem(*this);
    return item ? item->GetGlyphId() : -1;
}

qint64 TCustomQXField::GetPictureId()
{
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    if (AskGlyphHandler(OnGetPicture, true, glyph, id))
        return id;
    // Uses the picture catalogue, as GetPicture does, where the glyph methods ask GetEffectiveCat.
    if (TFieldCatalogue *cat = GetPictureCat())
        return cat->GetItemPictureId(ValueSymbol(*this));
    const TCustomLookUpItem *item = ValueLookUpItem(*this);
    return item ? item->GetPictureId() : -1;
}
