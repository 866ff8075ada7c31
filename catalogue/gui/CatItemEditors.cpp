/*
 * Provides the base forms of the item editors and the handlers that connect them with a catalogue.
 * Selecting an item links it to a record; the header controls are bound to fields of that record,
 * and the forms find the edited item again through the symbol field. Storing goes the other way,
 * from the focused control into its field. A derived form builds its controls and sets its object
 * name first and then calls FormCreate, which restores stored state, installs the selection
 * handler and arranges the controls.
 */
#include "catalogue/gui/CatItemEditors.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "controls/ErrListData.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/edits/QXCheckBox.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QApplication>
#include <QFrame>
#include <QStackedWidget>
#include <QToolButton>

namespace {

const QString KTabIndex = QStringLiteral("TabIndex");

TQXDBCaptionLabel *NewCaption(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new TQXDBCaptionLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setText(text);
    label->setGeometry(4, 0, 120, 16);
    return label;
}

TQXDBEdit *NewEdit(QWidget *parent, const char *name, const QString &hint)
{
    auto *edit = new TQXDBEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(hint);
    edit->setVisible(true);
    return edit;
}

TQXDBMemo *NewDescription(QWidget *parent, const QString &hint)
{
    auto *memo = new TQXDBMemo(parent);
    memo->setObjectName(QStringLiteral("MB_Description"));
    memo->setToolTip(hint);
    // Without wrapping, the line breaks seen are those in the text itself, and long lines scroll
    // sideways.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

QToolButton *NewSpeedButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// Status boxes start hidden; a form that uses one binds it and makes it visible itself.
TQXDBCheckBox *NewStatusBox(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *box = new TQXDBCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->SetCaption(caption);
    box->setToolTip(hint);
    box->setVisible(false);
    return box;
}

// Does nothing when no producer card handler is installed.
void ShowProducerCardIn(const QString &producer)
{
    if (ProducerCatalogueHooks().ShowProducerCard)
        ProducerCatalogueHooks().ShowProducerCard(producer);
}

} // namespace

// Derives the colour from the current check state, so it has to run after the state changed. An
// unchecked box returns to the button face colour, and a missing box is ignored.
void PaintStatusBox(TQXCustomExtCheckBox *box, qint32 checkedColor)
{
    if (!box)
        return;
    box->Color = box->Checked() ? checkedColor : KColorBtnFace;
    box->update();
}

// ------------------------------------------------------------------ TF_CustomCatItem

TF_CustomCatItem::TF_CustomCatItem(QObject *owner, qint32 mode, TCustomCat *cat)
    : TCustomCatItemForm0(owner, mode, cat)
{
    resize(480, 360);
    L_Symbol = NewCaption(this, "L_Symbol", QStringLiteral("Symbol"));
    ED_Symbol = NewEdit(this, "ED_Symbol", QStringLiteral("Armaturensymbol"));
    ED_Symbol->setGeometry(4, 16, 200, 21);
    L_Description = NewCaption(this, "L_Description", QStringLiteral("Beschreibung"));
    L_Description->move(4, 40);
    MB_Description = NewDescription(this, QStringLiteral("Armaturenbeschreibung."));
    MB_Description->setGeometry(4, 56, 472, 40);
    L_Producer = NewCaption(this, "L_Producer", QStringLiteral("Hersteller"));
    L_Producer->move(220, 0);
    ED_Producer = NewEdit(this, "ED_Producer", QStringLiteral("Symbol der Herstellers oder Vertreibers der Armatur."));
    ED_Producer->setGeometry(220, 16, 200, 21);
    SB_ProducerInfo = NewSpeedButton(this, "SB_ProducerInfo", QStringLiteral("i"), QStringLiteral("Informationen über den Hersteller"));
    SB_ProducerInfo->setGeometry(424, 16, 21, 21);
    connect(SB_ProducerInfo, &QToolButton::clicked, this, [this] { SB_ProducerInfoClick(); });
    QXTabSet = new TQXTabSetExt(this);
    QXTabSet->setObjectName(QStringLiteral("QXTabSet"));
    QXTabSet->SetTabPosition(TQXTabPosition::tpBottom);
    QXTabSet->SetStyle(TTabStyle::tsFlat);
    QXTabSet->SetSelTabHeight(23);
    QXTabSet->AllowCustomizing = true;
    // Tab changes are ignored until FormCreate has finished, so restoring the stored index does
    // not switch pages or rearrange a half-built form.
    QXTabSet->OnChange = [this](QObject *, int index) {
        if (FCreated)
            QXTabSetChange(index);
    };
}

// Saves the tab state only for a form that went through FormCreate and has an object name, since
// that name is the settings key. The notebook is still usable here, because Qt deletes child
// widgets later, in the base destructor.
TF_CustomCatItem::~TF_CustomCatItem()
{
    if (FCreated && !objectName().isEmpty()) {
        // The notebook's page takes precedence over the tab index, as the page may belong to the
        // hidden full-page tab.
        const int index = Notebook ? Notebook->currentIndex() : QXTabSet->TabIndex();
        // An index of -1 (no page) is stored as 0; cast directly to a byte it would become 255.
        WriteSettingByte(quint8(std::max(0, index)), objectName(), KTabIndex, skUserVersion);
        SaveTabSetSettings(QXTabSet, objectName(), skUserVersion);
    }
}

// To be called at the end of a derived constructor, once the object name, the tabs and the
// notebook are set: the name is the key for reading the settings, and the tabs must exist for
// their stored state to be applied.
void TF_CustomCatItem::FormCreate()
{
    const int index = ReadSettingByte(objectName(), KTabIndex, skUserVersion, 0);
    LoadTabSetSettings(QXTabSet, objectName(), skUserVersion);
    // The count is checked because a form may have fewer tabs than the full-page index requires.
    if (QXTabSet->Tabs().Count() > KFullPageTab)
        if (TTabObject *tab = QXTabSet->TabObjectOfIndex(KFullPageTab))
            tab->SetVisible(false);
    // The change handler is still blocked at this point, so the page is set separately below. The
    // index is limited there to the existing pages: a stored 5 with three pages opens page 2, and
    // an empty notebook gets 0.
    QXTabSet->SetTabIndex(index);
    // The page of the stored tab, also of the hidden full-page tab.
    if (Notebook)
        Notebook->setCurrentIndex(std::clamp(index, 0, std::max(0, Notebook->count() - 1)));
    // The handler calls the virtual ItemSelChange, so a derived form's override is reached through
    // the same entry.
    OnItemSelChange = [this](QObject *sender, TCatItem *item, bool flag) { ItemSelChange(sender, item, flag); };
    // From here on tab changes switch pages, and the destructor writes the state back.
    FCreated = true;
    ArrangeControls();
}

// Caption and edit of a pair share one field. The symbol field matters most, since GetEditedItem
// finds the item through it.
void TF_CustomCatItem::SetCommonFields(TCustomQXField *symbol, TCustomQXField *description, TCustomQXField *producer)
{
    L_Symbol->SetBoundField(symbol);
    ED_Symbol->SetBoundField(symbol);
    L_Description->SetBoundField(description);
    MB_Description->SetBoundField(description);
    L_Producer->SetBoundField(producer);
    ED_Producer->SetBoundField(producer);
}

// Follows the symbol edit's field to the object its record is linked to. The result is none
// without a field, without a linked object, or when that object is not a catalogue item.
TCatItem *TF_CustomCatItem::GetEditedItem() const
{
    TCustomQXField *field = ED_Symbol ? ED_Symbol->GetField() : nullptr;
    return field ? dynamic_cast<TCatItem *>(field->GetLinkedObject()) : nullptr;
}

// Puts the tab row at the bottom and gives the notebook the rest: on the full-page tab the whole
// area including the header, otherwise the part below the description.
void TF_CustomCatItem::ArrangeControls()
{
    if (!QXTabSet)
        return;
    // isHidden tells whether the tab set was explicitly hidden, so the row also keeps its height
    // while the form itself is not yet on screen.
    const int tabHeight = QXTabSet->isHidden() ? 0 : QXTabSet->EffectiveSelTabHeight() + 1;
    QXTabSet->setGeometry(0, height() - tabHeight, width(), tabHeight);
    if (!Notebook)
        return;
    const int bottom = height() - tabHeight;
    if (Notebook->currentIndex() == KFullPageTab) {
        Notebook->setGeometry(0, 0, width(), bottom);
    } else {
        NotifyOwnerForm(0);
        // A description at y 56 with height 40 ends at 95, so the pages start at 97. In a form 360
        // high with a tab row of 24 they get 336 - 97 = 239. The position is read after the owner
        // has been notified.
        const int top = MB_Description->geometry().bottom() + 2;
        Notebook->setGeometry(0, top, width(), std::max(0, bottom - top));
    }
}

// The page is switched first because ArrangeControls reads the notebook's current page to choose
// the layout. The owner form gets 1 for the full-page tab; for the other pages ArrangeControls
// sends 0.
void TF_CustomCatItem::QXTabSetChange(int index)
{
    if (Notebook)
        Notebook->setCurrentIndex(index);
    if (index == KFullPageTab)
        NotifyOwnerForm(1);
    ArrangeControls();
}

// Reloads the three header controls from their fields, for use after a field was changed by code
// rather than by typing.
void TF_CustomCatItem::UpdateHeaderEdits()
{
    ED_Symbol->UpdateFromField();
    ED_Producer->UpdateFromField();
    MB_Description->UpdateFromField();
}

// Requires a notebook and is ignored until FormCreate has finished. The documents page is filled
// when it is opened, not in advance.
void TF_CustomCatItem::ShowNotebookPage(int index, int documentsTab)
{
    if (!FCreated)
        return;
    Notebook->setCurrentIndex(index);
    if (index == documentsTab)
        ShowDocumentsPage(Notebook->widget(documentsTab));
    ArrangeControls();
}

// Passes the text as it stands in the edit, which may not have been stored in the field yet.
void TF_CustomCatItem::SB_ProducerInfoClick() { ShowProducerCardIn(ED_Producer->text()); }

// ------------------------------------------------------------------ TF_CustomSDCatItem

namespace {
const QString KSDHint = QStringLiteral(
    "In dieses Feld muss die !LTerm_CatSymbol¤Katalogbezeichnung!l des Katalogelements eingegeben werden. Jedes "
    "Katalogelement muss über eine eigene einmalige Bezeichnung verfügen.");
const QString KDiagnosisHint = QStringLiteral("Diagnose der aktuellen Daten");
} // namespace

TF_CustomSDCatItem::TF_CustomSDCatItem(QObject *owner, qint32 mode, TCustomCat *cat)
    : TCustomCatItemForm0(owner, mode, cat)
{
    resize(480, 360);
    L_Symbol = NewCaption(this, "L_Symbol", QStringLiteral("Symbol"));
    ED_Symbol = NewEdit(this, "ED_Symbol", KSDHint);
    ED_Symbol->setGeometry(4, 16, 200, 21);
    L_Description = NewCaption(this, "L_Description", QStringLiteral("Beschreibung"));
    L_Description->move(4, 40);
    MB_Description = NewDescription(this, KSDHint);
    MB_Description->setGeometry(4, 56, 472, 40);
    CB_psVisible = NewStatusBox(this, "CB_psVisible", QStringLiteral("Sichtbar"), QStringLiteral("Für Planer sichtbares Element"));
    CB_psPredefinied = NewStatusBox(this, "CB_psPredefinied", QStringLiteral("Vordefiniert"),
                                    QStringLiteral("Vordefiniertes Element Die Parameter können vom Planer nicht geändert werden."));
    CB_psNeedOrder = NewStatusBox(this, "CB_psNeedOrder", QStringLiteral("Auf Bestellung"),
                                  QStringLiteral("Element auf Sonderbestellung erhältlich."));
    CB_psRemoved = NewStatusBox(this, "CB_psRemoved", QStringLiteral("Zurückgezogen"),
                                QStringLiteral("Aus Produktion zurückgezogenes Element"));
    CB_Recommended = NewStatusBox(this, "CB_Recommended", QStringLiteral("Zalecany"), QString());
    L_NotUpdated = NewCaption(this, "L_NotUpdated", QString());
    L_NotUpdated->setVisible(false);
    SBtn_NotUpdated = NewSpeedButton(this, "SBtn_NotUpdated", QStringLiteral("!"), QString());
    SBtn_NotUpdated->setVisible(false);
    connect(SBtn_NotUpdated, &QToolButton::clicked, this, [this] { SBtn_NotUpdatedClick(); });

    P_Error = new QFrame(this);
    P_Error->setObjectName(QStringLiteral("P_Error"));
    P_Error->setAutoFillBackground(true);
    // The selector names the panel, so the red does not spread to the inner frame, which is a
    // QFrame as well.
    P_Error->setStyleSheet(QStringLiteral("QFrame#P_Error { background: red; }"));
    P_Error->setGeometry(0, 0, 24, 24);
    P_Error->setVisible(false);
    S_Error = new QFrame(P_Error);
    S_Error->setObjectName(QStringLiteral("S_Error"));
    S_Error->setGeometry(2, 2, 20, 20);
    // Created after the inner frame with the same geometry, so it lies above it and receives the
    // clicks; a red border of 2 pixels remains around both.
    QXSpeedButton5 = NewSpeedButton(P_Error, "QXSpeedButton5", QStringLiteral("!"), KDiagnosisHint);
    QXSpeedButton5->setGeometry(2, 2, 20, 20);
    P_Help = new QFrame(this);
    P_Help->setObjectName(QStringLiteral("P_Help"));
    P_Help->setGeometry(0, 0, 48, 24);
    Sbtn_ErrList = NewSpeedButton(P_Help, "Sbtn_ErrList", QStringLiteral("D"), KDiagnosisHint);
    // Being checkable, the button reports its new state through toggled: pressed opens the
    // diagnosis list, released closes it. The error button below always passes true and thus only
    // opens.
    Sbtn_ErrList->setCheckable(true);
    Sbtn_ErrList->setGeometry(0, 0, 24, 24);
    SB_Help = NewSpeedButton(P_Help, "SB_Help", QStringLiteral("?"), QStringLiteral("Hilfe zu den aktuell eingegebenen Daten."));
    SB_Help->setGeometry(24, 0, 24, 24);
    connect(QXSpeedButton5, &QToolButton::clicked, this, [this] { Sbtn_ErrListClick(true); });
    connect(Sbtn_ErrList, &QToolButton::toggled, this, [this](bool down) { Sbtn_ErrListClick(down); });
    connect(SB_Help, &QToolButton::clicked, this, [this] { TdxBar_Form::RequestContextHelp(this); });
    PlaceDiagnosticsPanels();
}

TF_CustomSDCatItem::~TF_CustomSDCatItem() = default;

// Called at the end of a derived constructor, when the controls that ArrangeControls moves exist.
// The status flag must have its final value by then, because the click handlers are installed here
// or not at all.
void TF_CustomSDCatItem::FormCreate()
{
    OnItemSelChange = [this](QObject *sender, TCatItem *item, bool flag) { ItemSelChange(sender, item, flag); };
    if (FStatusClicks) {
        CB_Recommended->OnClick = [this](QObject *) { PaintStatusBox(CB_Recommended, KColorGreen); };
        CB_psNeedOrder->OnClick = [this](QObject *) { PaintStatusBox(CB_psNeedOrder, KColorFuchsia); };
        CB_psRemoved->OnClick = [this](QObject *) { PaintStatusBox(CB_psRemoved, KColorRed); };
        // The visible box repaints the withdrawn box and has no colour of its own.
        CB_psVisible->OnClick = [this](QObject *) { PaintStatusBox(CB_psRemoved, KColorRed); };
    }
    ArrangeControls();
}

TCatItem *TF_CustomSDCatItem::GetEditedItem() const
{
    TCustomQXField *field = ED_Symbol ? ED_Symbol->GetField() : nullptr;
    return field ? dynamic_cast<TCatItem *>(field->GetLinkedObject()) : nullptr;
}

// Reads a dynamic property, so an owner needs no special class; an owner without that property
// counts as false.
bool TF_CustomSDCatItem::OwnerShowsDiagnostics(QObject *owner)
{
    return owner && owner->property("ShowsOwnDiagnostics").toBool();
}

// Removes the diagnosis and help panels for good when the owner shows its own diagnostics or the
// catalogue is not being edited. Their buttons are children and go with them. The guarded pointers
// then become null, which the placing routine relies on. Without a catalogue the panels stay.
void TF_CustomSDCatItem::FormShow()
{
    TCustomCat *cat = Cat();
    if (!cat)
        return;
    if (OwnerShowsDiagnostics(Owner()) || !cat->IsEditMode()) {
        delete P_Error.data();
        delete P_Help.data();
    }
}

void TF_CustomSDCatItem::resizeEvent(QResizeEvent *event)
{
    TCustomCatItemForm0::resizeEvent(event);
    PlaceDiagnosticsPanels();
}

void TF_CustomSDCatItem::PlaceDiagnosticsPanels()
{
    // The top right corner, level with the symbol edit, clear of the header's captions.
    const int top = ED_Symbol->y() - 2;
    // Places the panels from right to left. At a width of 480 the help panel of 48 goes to x 428
    // and the error panel of 24 to x 402; once the help panel is gone the error panel moves up to
    // x 452.
    int right = width() - 4;
    if (P_Help) {
        P_Help->move(right - P_Help->width(), top);
        right = P_Help->x() - 2;
    }
    if (P_Error)
        P_Error->move(right - P_Error->width(), top);
}

// A form can be shown repeatedly, but the decision about the panels is made at the first showing
// only. It waits until then because the owner may still change after construction.
void TF_CustomSDCatItem::showEvent(QShowEvent *event)
{
    TCustomCatItemForm0::showEvent(event);
    if (!FShownOnce) {
        FShownOnce = true;
        FormShow();
    }
}

void TF_CustomSDCatItem::SBtn_NotUpdatedClick()
{
    // An unbound label has no field, in which case the message text is empty.
    TCustomQXField *field = L_NotUpdated->GetField();
    // The field's own hint, without the value and range the composed hint adds.
    InfoBoxText(field ? field->GetOwnHint() : QString());
}

// Opens or closes the shared diagnosis window through hooks, either of which may be unset; the
// click then has no effect. The list button is passed along even when the error button was
// pressed.
void TF_CustomSDCatItem::Sbtn_ErrListClick(bool down)
{
    TErrListWindowHooks &hooks = ErrListWindowHooks();
    if (down) {
        if (hooks.ShowErrList)
            hooks.ShowErrList(this, Sbtn_ErrList.data(), nullptr, nullptr, 0, {}, {}, {});
    } else if (hooks.CloseErrList) {
        hooks.CloseErrList();
    }
}

// ------------------------------------------------------------------ TF_CustomSDPCatItem

TF_CustomSDPCatItem::TF_CustomSDPCatItem(QObject *owner, qint32 mode, TCustomCat *cat)
    : TF_CustomSDCatItem(owner, mode, cat)
{
    // The producer editors wire the status boxes themselves.
    FStatusClicks = false;
    L_Producer = NewCaption(this, "L_Producer", QStringLiteral("Hersteller"));
    L_Producer->move(220, 0);
    ED_Producer = NewEdit(this, "ED_Producer",
                          QStringLiteral("Textfeld für das Herstellersymbol des Katalogelements. \r\nDieses Feld kann leer bleiben."));
    // Clear of the diagnostics and help panels in the top right corner.
    ED_Producer->setGeometry(220, 16, 150, 21);
    SB_ProducerInfo = NewSpeedButton(this, "SB_ProducerInfo", QStringLiteral("i"), QStringLiteral("Informationen über den Hersteller"));
    SB_ProducerInfo->setGeometry(374, 16, 21, 21);
    connect(SB_ProducerInfo, &QToolButton::clicked, this, [this] { SB_ProducerInfoClick(); });
    // Drops the connections made by the base constructor, lambdas included, since they were made
    // with this form as context. The three buttons stay without effect until a derived form
    // connects its own handlers.
    disconnect(QXSpeedButton5.data(), nullptr, this, nullptr);
    disconnect(Sbtn_ErrList.data(), nullptr, this, nullptr);
    disconnect(SB_Help.data(), nullptr, this, nullptr);
}

TF_CustomSDPCatItem::~TF_CustomSDPCatItem() = default;

void TF_CustomSDPCatItem::SB_ProducerInfoClick() { ShowProducerCardIn(ED_Producer->text()); }

// ------------------------------------------------------------------ catalogue handlers

void LinkCatItemForms(TCustomCat &cat, TQXDBRecord &record)
{
    // The handlers are kept by the catalogue and may outlive the record, so both are captured as
    // guarded pointers and checked at each call.
    QPointer<TCustomCat> catRef(&cat);
    QPointer<TQXDBRecord> recordRef(&record);
    // Writes the focused control's pending text into its field. Only that control is looked at;
    // focus outside the catalogue's item form means nothing to store. The flag is raised but never
    // cleared here, so the caller must initialise it, and the answer is always true, so a close is
    // not refused by this handler.
    cat.OnGetDataFromControls = [catRef](QObject *, bool &modified) {
        QWidget *focus = QApplication::focusWidget();
        auto *form = catRef ? qobject_cast<QWidget *>(catRef->GetItemForm()) : nullptr;
        if (!focus || !form || !form->isAncestorOf(focus))
            return true;
        if (auto *edit = qobject_cast<TQXDBEdit *>(focus)) {
            // Unchanged text is skipped, so that merely placing the cursor in an edit does not
            // mark the item as modified.
            if (edit->isModified()) {
                edit->SetFieldData();
                modified = true;
            }
        } else if (auto *memo = qobject_cast<TQXDBMemo *>(focus)) {
            if (memo->document()->isModified()) {
                memo->SetFieldData();
                modified = true;
            }
        }
        return true;
    };
    cat.OnItemSelChange = [catRef, recordRef](QObject *sender, TCatItem *item, bool store) {
        if (!catRef || !recordRef)
            return;
        // A storing call just saves pending input and leaves the record linked to its item; the
        // item argument is not used. The catalogue is marked as modified only if something was
        // actually written.
        if (store) {
            bool modified = false;
            if (catRef->OnGetDataFromControls && catRef->OnGetDataFromControls(sender, modified) && modified)
                catRef->SetModified(true);
            return;
        }
        // Unlinking comes first, so a selection of none leaves the record without an item instead
        // of still pointing to the previous one.
        recordRef->LinkObject(nullptr);
        if (!item)
            return;
        // The item is linked before the form is told, because the form's handler may read the new
        // item through the bound fields, as GetEditedItem does.
        recordRef->LinkObject(item);
        if (auto *form = qobject_cast<TCustomCatItemForm0 *>(catRef->GetItemForm()))
            if (form->OnItemSelChange)
                form->OnItemSelChange(catRef.data(), item, false);
    };
}
