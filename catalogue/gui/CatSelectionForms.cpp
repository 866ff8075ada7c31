/*
 * Builds the two modal windows in which a user picks an item from a catalogue: a flat list with
 * one tab per chained catalogue, and a tree built on a shared form class.
 * InstallCatSelectionWindows registers a runner for each; a runner builds the window on the stack,
 * hands it the symbol to preselect, shows it modally and returns the modal result with the symbol
 * left in the form. In both windows the item view drives the memo, the producer edit and the
 * picture, and the two filter combos work on that view's model. In the list window the catalogue
 * is bound on activation, so captions, visibility and the preselected symbol must be set before
 * ShowModal. Controls are placed by hand, without Qt layouts.
 */
#include "catalogue/gui/CatSelectionForms.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatFilterCombos.h"
#include "catalogue/gui/CatFormWidgets.h"
#include "catalogue/gui/CatListBox.h"
#include "catalogue/gui/CatPictureWnd.h"
#include "catalogue/gui/CatTreeList.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/lists/CatListModel.h"
#include "controls/DrawingServices.h"
#include "lib/collections/IntSets.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>

#include <utility>

namespace {

constexpr quint8 KWindowSettings = skUserVersion;
constexpr int KTabControlHeight = 25;
constexpr int KButtonHeight = 25;
constexpr int KComboHeight = 22;
// In P_BottomResize this moves cancel and select down once help is hidden. With a button height of
// 25, cancel goes from h - 56 to h - 27 and select from h - 83 to h - 54, so the gap of 2 between
// them stays.
constexpr int KButtonShift = 29;

QPlainTextEdit *NewMemo(QWidget *parent, const char *name, const QString &hint)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setToolTip(hint);
    return memo;
}

// The width of 150 set here is also a term of RightMinWidth in the TF_CatTree constructor, so the
// two have to change together.
QLineEdit *NewProducerEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("ED_Producer"));
    // Read-only stops typing but not setText, which still emits textChanged; both windows hang
    // their not-updated marker on that signal.
    edit->setReadOnly(true);
    edit->setToolTip(QStringLiteral("|Symbol des Herstellers des gewählten Elements."));
    edit->resize(150, 22);
    return edit;
}

// The not-updated marker of a producer edit: the label and its button, the edit red.
void ShowNotUpdatedMarker(const TCatItem *item, QLineEdit *edit, QLabel *label, QToolButton *button)
{
    // A null item counts as up to date, so the marker disappears when nothing is selected.
    const bool notUpdated = item && item->GetNotUpdated();
    label->setVisible(notUpdated);
    button->setVisible(notUpdated);
    QPalette colours = edit->palette();
    // The normal colour comes from the application palette because the edit's own palette may
    // still hold the red of the item before.
    colours.setColor(QPalette::Base, notUpdated ? QColor(Qt::red) : QApplication::palette().color(QPalette::Base));
    edit->setPalette(colours);
}

void NotUpdatedInfo() { InfoBoxText(LoadNumberedText(2243) + QLatin1Char('\n') + LoadNumberedText(2244)); }

void ShowProducerCard(const TCatItem *item)
{
    // Does nothing without an item, with a blank producer name, or while no ShowProducerCard hook
    // is installed.
    if (item && !item->GetDisplayProducer().trimmed().isEmpty() && ProducerCatalogueHooks().ShowProducerCard)
        ProducerCatalogueHooks().ShowProducerCard(item->GetDisplayProducer());
}

// The picture and the second description of a new current item.
void ShowItemPicture(const TCatItem *item, TCatPictureWnd *picture, QPlainTextEdit *addDescription)
{
    // Without an item the picture and the description keep what they show.
    if (!item)
        return;
    // The picture item can be null or of another class; the cast turns both into null, and the
    // picture window is then cleared and hidden like that of an item without a block.
    const auto *block = dynamic_cast<const TCatItem *>(item->GetPictureItem());
    if (block && DrawingServices().IsBlockItem(block)) {
        picture->SetBlock(block->GetOwnerCat(), block->GetSymbol());
        picture->show();
    } else {
        picture->Clear();
        picture->hide();
    }
    // The tree window has no second description memo and passes null here.
    if (!addDescription)
        return;
    const QString text = item->GetAddDescription();
    addDescription->setPlainText(text);
    addDescription->setVisible(!text.isEmpty());
}

} // namespace

// ------------------------------------------------------------------ TF_Cat

TF_Cat::TF_Cat(QObject *owner, TCatDlg *dlg) : TdxBar_Form(owner), FCat(dlg ? dlg->GetCat() : nullptr), FDlg(dlg)
{
    setObjectName(QStringLiteral("F_Cat"));
    setProperty("HelpContext", 62120);
    setMinimumSize(680 - 8, 515 - 38);
    QXTabControl = new QTabBar(this);
    QXTabControl->setObjectName(QStringLiteral("QXTabControl"));
    QXTabControl->setExpanding(false);
    SymboleItems = NewLabel(this, "SymboleItems", QStringLiteral("Symbole:"));
    Label2 = NewLabel(this, "Label2", QStringLiteral("Lädt den Katalog, bitte warten Sie"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: grey; font-weight: bold; font-size: 13px;"));
    LB_Items = new TCatListBox(this);
    LB_Items->setObjectName(QStringLiteral("LB_Items"));
    LB_Items->setToolTip(QStringLiteral("|Liste der Symbole der Elemente."));
    QFont font = LB_Items->font();
    font.setBold(true);
    font.setPixelSize(12);
    LB_Items->setFont(font);
    LB_Items->NeedAllItemData = true;
    LB_Items->NoSelectionChange = true;
    // The list stays hidden until FormActivate has bound the catalogue; until then Label2 shows
    // the loading text in the same rectangle.
    LB_Items->hide();
    Label5 = NewLabel(this, "Label5", QStringLiteral("Element: Gesamt: "));
    L_ElNo = NewLabel(this, "L_ElNo", QString());
    L_ElNo->setToolTip(QStringLiteral("|Anzahl der verfügbaren Elemente."));
    Label1 = NewLabel(this, "Label1", QStringLiteral("Beschreibung"));
    Mem_Opis = NewMemo(this, "Mem_Opis", QStringLiteral("|Information über das gewählte Element."));
    L_Prod = NewLabel(this, "L_Prod", QStringLiteral("Hersteller:"));
    ED_Producer = NewProducerEdit(this);
    SB_ProdInfo = NewToolButton(this, "SB_ProdInfo", QStringLiteral("i"), QStringLiteral("|Informationen über den Hersteller"));
    SB_ProdInfo->setEnabled(false);
    L_NotUpdated = NewLabel(this, "L_NotUpdated", QStringLiteral("nicht aktualisiert"));
    L_NotUpdated->setToolTip(QStringLiteral("!C255¤!B!P12¤Produkte der bestimmten Hersteller wuredn für eine lange Zeit "
                                            "nicht aktualisiert.!p!b"));
    Sbtn_NotUpdated = NewToolButton(this, "Sbtn_NotUpdated", QStringLiteral("Information über den Hersteller..."), QString());
    Sbtn_NotUpdated->adjustSize();
    // The marker has to start hidden by hand: the producer edit begins empty, and setting an empty
    // text again emits no textChanged that would hide it.
    L_NotUpdated->hide();
    Sbtn_NotUpdated->hide();
    L_SelProducer = NewLabel(this, "L_SelProducer", QStringLiteral("Ausgewählter Hersteller:"));
    CB_SelProducer = new TProdComboBox(this);
    CB_SelProducer->setObjectName(QStringLiteral("CB_SelProducer"));
    CB_SelProducer->setToolTip(QStringLiteral("|Wählt die Hersteller von Geräten."));
    CB_SelProducer->setMaxVisibleItems(16);
    Sbtn_AllProd = NewToolButton(this, "Sbtn_AllProd", QStringLiteral("*"), QStringLiteral("Alle"));
    L_SelTyp = NewLabel(this, "L_SelTyp", QStringLiteral("Typ der Elemente:"));
    CB_SelTyp = new TTypesComboBox(this);
    CB_SelTyp->setObjectName(QStringLiteral("CB_SelTyp"));
    CB_SelTyp->setToolTip(QStringLiteral("|Wählt die Art der Geräte aus der Liste."));
    Sbtn_AllTypes = NewToolButton(this, "Sbtn_AllTypes", QStringLiteral("*"), QStringLiteral("Alle"));
    PicWnd = new TCatPictureWnd(this);
    PicWnd->setObjectName(QStringLiteral("PicWnd"));
    PicWnd->hide();
    Mem_AddDescription = NewMemo(this, "Mem_AddDescription", QString());
    Mem_AddDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Btn_Info = NewButton(this, "Btn_Info", QStringLiteral("Charakteristik"),
                         QStringLiteral("|Zeigt die Parameter des ausgewählten Elements."));
    Btn_DKman = NewButton(this, "Btn_DKman", QStringLiteral("Katalogdaten..."),
                          QStringLiteral("|Öffnet Katalogdaten und fügt neue Elemente."));
    Btn_Select = NewButton(this, "Btn_Select", QStringLiteral("Auswählen"), QStringLiteral("Wählt ein Element."));
    Btn_Select->setDefault(true);
    Btn_Cancel = NewButton(this, "Btn_Cancel", QStringLiteral("Abbrechen"), QStringLiteral("|Es bricht ab."));
    Btn_Help = NewButton(this, "Btn_Help", QStringLiteral("Hilfe"), QString());
    PopupMenu = new QMenu(this);
    M_Characteristics2 = PopupMenu->addAction(QStringLiteral("Characteristics"));
    M_Characteristics2->setObjectName(QStringLiteral("M_Characteristics2"));
    M_Characteristics2->setShortcut(Qt::Key_F1);
    M_ProducerInfo = PopupMenu->addAction(QStringLiteral("Informationen über den Hersteller"));
    M_ProducerInfo->setObjectName(QStringLiteral("M_ProducerInfo"));
    M_Select = PopupMenu->addAction(QStringLiteral("Auswählen"));
    M_Select->setObjectName(QStringLiteral("M_Select"));
    // This action is left out of the popup menu. It ends the window through Btn_InfoClick, while
    // M_Characteristics2 shows the item's info and leaves the window open.
    M_Characteristics = new QAction(QStringLiteral("Charakteristik"), this);
    M_Characteristics->setObjectName(QStringLiteral("M_Characteristics"));
    // The actions are added to the window as well as to the menu, because the F1 shortcut would
    // not work from a popup menu that is closed.
    addActions({M_Characteristics2, M_ProducerInfo, M_Select});
    LB_Items->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LB_Items, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(LB_Items->mapToGlobal(at)); });

    // The list is given the memo and the edit directly. Its two callbacks divide the rest:
    // OnChangeItem updates the picture and second description, OnChange the counter, texts and
    // button states.
    LB_Items->MemoOpis = Mem_Opis;
    LB_Items->EditProducer = ED_Producer;
    LB_Items->OnChangeItem = [this](QObject *, TCatItem *item) { LB_ItemsChangeItem(item); };
    LB_Items->OnChange = [this](QObject *) { UpdateInfo(); };
    // Double click follows the visibility of the select button, so hiding the button also turns
    // off choosing by double click.
    connect(LB_Items, &QAbstractItemView::doubleClicked, this, [this] {
        if (Btn_Select->isVisible())
            Btn_SelectClick();
    });
    // Both combos share the model of the list, so they filter the rows that the list shows. The
    // type combo also gets the producer combo, which therefore has to exist first.
    CB_SelProducer->SetAllItemsControl(Sbtn_AllProd);
    CB_SelProducer->SetCatListModel(LB_Items->CatModel());
    CB_SelTyp->SetAllItemsControl(Sbtn_AllTypes);
    CB_SelTyp->SetCatListModel(LB_Items->CatModel());
    CB_SelTyp->SetProdComboBox(CB_SelProducer);
    // The cast gives both entries the same type; a braced list of two different pointer types
    // would not compile in this loop.
    for (TProdComboBox *combo : {static_cast<TProdComboBox *>(CB_SelTyp), CB_SelProducer}) {
        combo->SetCatListBox(LB_Items);
        combo->SetAutoFocusListBox(true);
    }
    connect(Btn_Select, &QPushButton::clicked, this, [this] { Btn_SelectClick(); });
    connect(M_Select, &QAction::triggered, this, [this] { Btn_SelectClick(); });
    connect(Btn_Info, &QPushButton::clicked, this, [this] { Btn_InfoClick(); });
    connect(M_Characteristics, &QAction::triggered, this, [this] { Btn_InfoClick(); });
    // ShowInfo gets this window as its argument and no modal result is set, so the selection goes
    // on afterwards.
    connect(M_Characteristics2, &QAction::triggered, this, [this] {
        if (TCatItem *item = LB_Items->CurrentItem())
            item->ShowInfo(this);
    });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    connect(SB_ProdInfo, &QToolButton::clicked, this, [this] { ShowProducerCard(LB_Items->CurrentItem()); });
    connect(M_ProducerInfo, &QAction::triggered, this, [this] { ShowProducerCard(LB_Items->CurrentItem()); });
    connect(ED_Producer, &QLineEdit::textChanged, this, [this] { ED_ProducerChange(); });
    connect(Sbtn_NotUpdated, &QToolButton::clicked, this, [this] { Sbtn_NotUpdatedClick(); });
    // FTabChanging mutes this handler while code adds or selects tabs. Each place that sets it
    // must reset it, or clicks on tabs would have no effect.
    connect(QXTabControl, &QTabBar::currentChanged, this, [this] {
        if (!FTabChanging)
            QXTabControlChange();
    });

    // One tab per catalogue of the chain while the chained catalogue holds items.
    TCustomCat *next = FCat ? FCat->GetNextCat() : nullptr;
    // Just the second catalogue decides whether tabs appear, but then each catalogue of the chain
    // gets one, even an empty one. The tab index therefore equals the chain position, which
    // QXTabControlChange and FormActivate rely on.
    if (next && next->GetCount() > 0) {
        FTabChanging = true;
        for (int i = 0; TCustomCat *cat = ChainCat(i); ++i) {
            const int tab = QXTabControl->addTab(cat->GetCaption());
            QXTabControl->setTabToolTip(tab, cat->GetHint());
        }
        FTabChanging = false;
    } else {
        // The hidden state doubles as the flag for "no tabs". It is tested with isHidden, which,
        // unlike isVisible, also gives the right answer before the window is shown.
        QXTabControl->hide();
    }
    if (dlg && dlg->GetStoreSize())
        LoadFormPlacement(this, KWindowSettings);
    resize(672, 477);
    // Called directly because Qt holds back the resize event of a window that is not shown yet.
    FormResize();
}

// The dialog may be gone by now. Then nothing is stored, and ChainCat(0) gives null, so the loop
// over the catalogues ends at once.
TF_Cat::~TF_Cat()
{
    TCatDlg *dlg = FDlg;
    if (dlg && dlg->GetStoreSize())
        SaveFormPlacement(this, KWindowSettings);
    const QString section = SettingsSection();
    if (!QXTabControl->isHidden() && !section.isEmpty())
        WriteSettingInt(QXTabControl->currentIndex(), section, QStringLiteral("CatTabIndex"), KWindowSettings);
    // Clears the mark on the whole chain, not just on the catalogue shown last.
    // TF_CatTree::InitFromDialog hides its info button for a catalogue that still carries it.
    for (int i = 0; TCustomCat *cat = ChainCat(i); ++i)
        cat->SetInDialog(false);
}

// Joins the object names of the dialog's parent and the dialog: "Main" and "Cat1" give
// "Main_Cat1". Without a dialog or a parent the result is empty, and the callers then neither read
// nor write the tab index.
QString TF_Cat::SettingsSection() const
{
    const TCatDlg *dlg = FDlg;
    if (!dlg || !dlg->parent())
        return {};
    return dlg->parent()->objectName() + QLatin1Char('_') + dlg->objectName();
}

// Walks from the dialog's catalogue, not from FCat: 0 is the head, 2 the third catalogue, and a
// position past the end gives null, which ends the loops of the callers. The limit of 1000 makes
// those loops end even if the chain runs in a circle. A negative position, such as the index of a
// tab bar without tabs, gives the head.
TCustomCat *TF_Cat::ChainCat(int position) const
{
    const TCatDlg *dlg = FDlg;
    TCustomCat *cat = dlg ? dlg->GetCat() : nullptr;
    for (int i = 0; cat && i < position && i < 1000; ++i)
        cat = cat->GetNextCat();
    return position < 1000 ? cat : nullptr;
}

int TF_Cat::TabsOffset() const { return QXTabControl->isHidden() ? 0 : KTabControlHeight; }

// Brings the window to its working state: stored tab, type restriction, the catalogue that holds
// ChosenSymbol, binding, then the row. The symbol search comes after the stored tab so that a hit
// overrides it.
void TF_Cat::FormActivate()
{
    const QString section = SettingsSection();
    if (!QXTabControl->isHidden() && !section.isEmpty()) {
        const int tab = ReadSettingByte(section, QStringLiteral("CatTabIndex"), KWindowSettings, 0);
        FTabChanging = true;
        // A stored index can be too high if the chain has become shorter since; the current tab
        // then stays. With two tabs, a stored 3 is ignored.
        if (tab < QXTabControl->count())
            QXTabControl->setCurrentIndex(tab);
        FTabChanging = false;
    }
    // The guard has muted the signal of setCurrentIndex, so the restored tab is applied to FCat by
    // this call.
    QXTabControlChange();
    // Qt stacks override cursors, so each set needs its restore; a return added between the two
    // would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TCatDlg *dlg = FDlg;
    CB_SelTyp->SetTypeRestriction(dlg ? dlg->TypeSet : nullptr);
    TCustomCat *head = ChainCat(0);
    // With a single catalogue or no symbol there is nothing to choose between, and FCat stays as
    // the tab has set it.
    if (head && head->GetNextCat() && !ChosenSymbol.isEmpty()) {
        for (int i = 0; TCustomCat *cat = ChainCat(i); ++i) {
            TCustomCat *next = cat->GetNextCat();
            // The link to the next catalogue is cut during the search, so a hit belongs to this
            // catalogue itself. It has to be restored before the next round, because ChainCat
            // walks the same links. For a symbol held by the second catalogue alone, round 0
            // misses, round 1 hits, and FCat and tab become the second.
            if (next)
                cat->SetNextCat(nullptr);
            const bool hit = cat->FindByDisplaySymbol(ChosenSymbol, true) != nullptr;
            if (next)
                cat->SetNextCat(next);
            if (hit) {
                FCat = cat;
                FTabChanging = true;
                if (i < QXTabControl->count())
                    QXTabControl->setCurrentIndex(i);
                FTabChanging = false;
                break;
            }
        }
    }
    // Needed even if the tab has already bound a catalogue, since the search above may have
    // changed FCat with the tab signal muted.
    BindCatalogue();
    QApplication::restoreOverrideCursor();
    // An unknown or empty symbol falls back to the first row; in an empty list the row stays
    // negative and nothing is selected.
    int row = LB_Items->CatModel()->RowOfDisplaySymbol(ChosenSymbol);
    if (row < 0 && LB_Items->Count() > 0)
        row = 0;
    LB_Items->SetItemIndex(row);
    LB_Items->ChangeItem();
    Label2->hide();
    // Shown before setFocus, because a hidden widget cannot take the keyboard focus.
    LB_Items->show();
    LB_Items->setFocus();
    UpdateInfo();
}

// List and combos must hold the same catalogue, so changes of FCat while the window is open are
// followed by this method. The list comes first because the combos work on its model.
void TF_Cat::BindCatalogue()
{
    LB_Items->SetCat(FCat);
    CB_SelProducer->SetCat(FCat);
    CB_SelTyp->SetCat(FCat);
    // Both filters start again at "Alle".
    for (TProdComboBox *combo : {static_cast<TProdComboBox *>(CB_SelTyp), CB_SelProducer})
        if (combo->count() > 0 && combo->currentIndex() != 0) {
            // Setting the index is followed by explicit calls that apply the filter and refresh
            // the "*" button. A combo that is empty or already at index 0 is skipped, which saves
            // filtering again.
            combo->setCurrentIndex(0);
            combo->ApplySelection();
            combo->UpdateAllItemsControl();
        }
    UpdateInfo();
}

void TF_Cat::QXTabControlChange()
{
    if (QXTabControl->isHidden())
        return;
    // The tab index is used as chain position. The comparison with FCat makes the call free of
    // effect when the tab already matches, so FormActivate can call it each time.
    TCustomCat *cat = ChainCat(QXTabControl->currentIndex());
    if (cat && cat != FCat) {
        FCat = cat;
        BindCatalogue();
    }
}

void TF_Cat::UpdateInfo()
{
    const int count = LB_Items->Count();
    const int row = LB_Items->ItemIndex();
    // Row 4 of 20 items reads "5 : 20"; without a selected row just the count, "20", is shown.
    L_ElNo->setText(row >= 0 && count > 0 ? QString::number(row + 1) + QStringLiteral(" : ") + QString::number(count)
                                          : QString::number(count));
    // No layout resizes the label, so a longer number would be cut off without this.
    L_ElNo->adjustSize();
    const TCatItem *item = LB_Items->CurrentItem();
    Mem_Opis->setPlainText(item ? item->GetDescription() : QString());
    ED_Producer->setText(item ? item->GetDisplayProducer() : QString());
    Btn_Info->setEnabled(item != nullptr);
    Btn_Select->setEnabled(item != nullptr);
    // Reads the edit rather than the item, so it has to follow the setText above; a blank producer
    // name disables the button.
    SB_ProdInfo->setEnabled(!ED_Producer->text().trimmed().isEmpty());
}

// Two results are set: the catalogue's current item and ChosenSymbol. The runner returns
// ChosenSymbol, which comes from the row selected in the list.
void TF_Cat::Btn_SelectClick()
{
    if (TCustomCat *cat = FCat) {
        const TCatItem *former = cat->GetCurrentItem();
        // The former current item is looked up again by its symbol. If there was none or it is no
        // longer found, the first item takes its place; an empty catalogue gets null.
        TCatItem *item = former ? cat->FindBySymbol(former->GetSymbol(), true) : nullptr;
        if (!item && cat->GetCount() > 0)
            item = cat->GetCatItem(0);
        cat->SetCurrentItem(item);
    }
    const TCatItem *current = LB_Items->CurrentItem();
    ChosenSymbol = current ? current->GetDisplaySymbol() : QString();
    SetModalResult(mrOk);
}

// Fills ChosenSymbol as Btn_SelectClick does but ends with mrRetry, so the caller can tell a
// request for the characteristics from a choice and still knows the item.
void TF_Cat::Btn_InfoClick()
{
    const TCatItem *current = LB_Items->CurrentItem();
    ChosenSymbol = current ? current->GetDisplaySymbol() : QString();
    SetModalResult(mrRetry);
}

void TF_Cat::ED_ProducerChange()
{
    ShowNotUpdatedMarker(LB_Items->CurrentItem(), ED_Producer, L_NotUpdated, Sbtn_NotUpdated);
}

void TF_Cat::Sbtn_NotUpdatedClick() { NotUpdatedInfo(); }

void TF_Cat::LB_ItemsChangeItem(TCatItem *item) { ShowItemPicture(item, PicWnd, Mem_AddDescription); }

void TF_Cat::changeEvent(QEvent *event)
{
    TdxBar_Form::changeEvent(event);
    // Qt sends ActivationChange both when a window gains and when it loses activation; the second
    // test lets just the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TF_Cat::resizeEvent(QResizeEvent *event)
{
    TdxBar_Form::resizeEvent(event);
    FormResize();
}

// The steps depend on their order, since most positions are read from controls placed just before.
// QRect::right() is x + width - 1, so "right() + 2" leaves a gap of one pixel; the same holds for
// bottom().
void TF_Cat::FormResize()
{
    const int w = width(), h = height();
    const int top = TabsOffset();
    QXTabControl->setGeometry(2, 2, w - 4, KTabControlHeight - 2);
    // At a width of 672 the list takes int(282.24) = 282, the right column starts at x = 285 + 8 =
    // 293, and the description memo gets 672 - 4 - 293 = 375.
    const int listWidth = std::max(200, int(w * 0.42));
    SymboleItems->move(4, top + 6);
    Label5->move(4, h - 4 - Label5->height());
    L_ElNo->move(4 + Label5->width(), h - 4 - L_ElNo->height());
    LB_Items->setGeometry(4, top + 22, listWidth, Label5->y() - 4 - (top + 22));
    Label2->setGeometry(LB_Items->geometry());
    const int x = LB_Items->geometry().right() + 8;
    Label1->move(x, top + 6);
    Mem_Opis->setGeometry(x, top + 22, w - 4 - x, 64);
    L_Prod->move(x, Mem_Opis->geometry().bottom() + 6);
    ED_Producer->move(x, L_Prod->geometry().bottom() + 2);
    SB_ProdInfo->move(ED_Producer->geometry().right() + 2, ED_Producer->y());
    L_NotUpdated->move(L_Prod->geometry().right() + 12, L_Prod->y());
    Sbtn_NotUpdated->move(SB_ProdInfo->geometry().right() + 4, ED_Producer->y());
    // The producer combo right-aligned 5 from the edge, its label above it.
    const int comboWidth = std::max(120, w - 5 - Sbtn_AllProd->width() - 1 - x);
    // The left edge comes out at x unless the minimum of 120 applies; then the combo grows to the
    // left and keeps its right edge.
    CB_SelProducer->setGeometry(w - 5 - Sbtn_AllProd->width() - 1 - comboWidth, ED_Producer->geometry().bottom() + 22,
                                comboWidth, KComboHeight);
    Sbtn_AllProd->move(CB_SelProducer->geometry().right() + 2, CB_SelProducer->y());
    L_SelProducer->move(CB_SelProducer->x(), CB_SelProducer->y() - 16);
    L_SelTyp->move(x, CB_SelProducer->geometry().bottom() + 6);
    CB_SelTyp->setGeometry(x, L_SelTyp->geometry().bottom() + 2, Mem_Opis->width() - Sbtn_AllTypes->width() - 1,
                           KComboHeight);
    Sbtn_AllTypes->move(CB_SelTyp->geometry().right() + 2, CB_SelTyp->y());
    // Buttons: characteristics and catalogue data right-aligned, help, cancel, select stacked upwards.
    const int buttonWidth = Btn_Info->width();
    Btn_Info->move(w - 4 - buttonWidth, CB_SelTyp->geometry().bottom() + 6);
    Btn_DKman->setGeometry(w - 4 - buttonWidth, Btn_Info->geometry().bottom() + 3, buttonWidth, KButtonHeight);
    Btn_Help->setGeometry(w - 4 - buttonWidth, h - 4 - KButtonHeight, buttonWidth, KButtonHeight);
    Btn_Cancel->setGeometry(w - 4 - buttonWidth, Btn_Help->y() - 2 - KButtonHeight, buttonWidth, KButtonHeight);
    Btn_Select->setGeometry(w - 4 - buttonWidth, Btn_Cancel->y() - 2 - KButtonHeight, buttonWidth, KButtonHeight);
    const bool infoButtons = !Btn_Info->isHidden() || !Btn_DKman->isHidden();
    const int pictureRight = (infoButtons ? Btn_Info->x() : Btn_Select->x()) - 4;
    const int pictureTop = CB_SelTyp->geometry().bottom() + 6;
    const int pictureWidth = std::max(0, pictureRight - x);
    // The picture is at most as high as wide and takes at most 60 percent of the space below the
    // type combo. With 200 left and a width of 250 the height is 120 - 4 = 116; with a width of 80
    // it is 76. The second description gets the rest.
    const int pictureHeight = std::max(0, int(qRound(std::min<double>(pictureWidth, 0.6 * (h - pictureTop)))) - 4);
    PicWnd->setGeometry(x, pictureTop, pictureWidth, pictureHeight);
    Mem_AddDescription->setGeometry(x, PicWnd->geometry().bottom() + 5, pictureWidth,
                                    std::max(0, h - 4 - (PicWnd->geometry().bottom() + 5)));
}

// ------------------------------------------------------------------ TF_CatTree

TF_CatTree::TF_CatTree(QObject *owner, TCatDlg *dlg) : TF_CatTreeForm(owner, dlg)
{
    setObjectName(QStringLiteral("F_CatTree"));
    // The controls start on the bottom page; in the list-all mode PlaceBottomControls moves the
    // combos and buttons to the window itself.
    QWidget *page = P_Bottom;
    Label1 = NewLabel(page, "Label1", QStringLiteral("Beschreibung"));
    Mem_Opis = NewMemo(page, "Mem_Opis", QStringLiteral("|Information über das gewählte Element."));
    L_Prod = NewLabel(page, "L_Prod", QStringLiteral("Hersteller:"));
    ED_Producer = NewProducerEdit(page);
    SB_ProdInfo = NewToolButton(page, "SB_ProdInfo", QStringLiteral("i"), act_CatItemProducerInfo->toolTip());
    L_NotUpdated = NewLabel(page, "L_NotUpdated", QStringLiteral("nicht aktualisiert"));
    L_NotUpdated->setToolTip(QStringLiteral("!C255¤!B!P12¤Produkte dises Herstellers wurden für eine lange Zeit "
                                            "nicht aktualisiert!p!b"));
    Sbtn_NotUpdated = NewToolButton(page, "Sbtn_NotUpdated", QStringLiteral("Information über den Hersteller..."), QString());
    Sbtn_NotUpdated->adjustSize();
    Sbtn_NotUpdated->setAutoRaise(true);
    L_NotUpdated->hide();
    Sbtn_NotUpdated->hide();
    L_SelProducer = NewLabel(page, "L_SelProducer", QStringLiteral("Ausgewählte Hersteller:"));
    CB_SelProducer = new TProdComboBox(page);
    CB_SelProducer->setObjectName(QStringLiteral("CB_SelProducer"));
    CB_SelProducer->setToolTip(QStringLiteral("|Wählt Hersteller der in der Liste angezeigten Elemente."));
    Sbtn_AllProd = NewToolButton(page, "Sbtn_AllProd", QStringLiteral("*"), QStringLiteral("All."));
    L_SelTyp = NewLabel(page, "L_SelTyp", QStringLiteral("Typ der Elemente:"));
    CB_SelTyp = new TTypesComboBox(page);
    CB_SelTyp->setObjectName(QStringLiteral("CB_SelTyp"));
    CB_SelTyp->setToolTip(QStringLiteral("|Wählt den Typ der Elemente aus der Liste."));
    Sbtn_AllTypes = NewToolButton(page, "Sbtn_AllTypes", QStringLiteral("*"), QStringLiteral("All."));
    Btn_Info = NewButton(page, "Btn_Info", QStringLiteral("Charakteristiken"), act_CatItemInfo->toolTip());
    Btn_DKman = NewButton(page, "Btn_DKman", QStringLiteral("Katalogdaten..."), act_DKMan->toolTip());
    Btn_Select = NewButton(page, "Btn_Select", QStringLiteral("Auswählen"), act_Select->toolTip());
    Btn_Select->setDefault(true);
    Btn_Cancel = NewButton(page, "Btn_Cancel", QStringLiteral("Abbrechen"), QString());
    Btn_Help = NewButton(page, "Btn_Help", QStringLiteral("Hilfe"), QString());
    PicWnd = new TCatPictureWnd(page);
    PicWnd->setObjectName(QStringLiteral("PicWnd"));
    PicWnd->hide();
    act_Select->setText(QStringLiteral("Auswählen"));
    act_CloseInfo->setText(QStringLiteral("Charakteristik verbergen"));
    act_DKMan->setText(QStringLiteral("Catalogue data..."));
    act_DKMan->setToolTip(
        QStringLiteral("Katalogdaten|Übergang zu den Katalogdaten zum Zweck der Eingabe neuer Elemente."));

    TL_Items->MemoDescription = Mem_Opis;
    TL_Items->EditProducer = ED_Producer;
    TL_Items->OnChangeItem = [this](QObject *, TCatItem *item) { TL_ItemsChangeItem(item); };
    CB_SelProducer->SetAllItemsControl(Sbtn_AllProd);
    CB_SelProducer->SetCatTreeModel(TL_Items->CatModel());
    CB_SelTyp->SetAllItemsControl(Sbtn_AllTypes);
    CB_SelTyp->SetCatTreeModel(TL_Items->CatModel());
    CB_SelTyp->SetProdComboBox(CB_SelProducer);
    // The buttons trigger the actions of the base form instead of having handlers of their own, so
    // a button and its action run the same code.
    connect(SB_ProdInfo, &QToolButton::clicked, act_CatItemProducerInfo, &QAction::trigger);
    connect(Btn_Info, &QPushButton::clicked, act_CatItemInfo, &QAction::trigger);
    connect(Btn_DKman, &QPushButton::clicked, act_DKMan, &QAction::trigger);
    connect(Btn_Select, &QPushButton::clicked, act_Select, &QAction::trigger);
    // The select button follows its action here, so whatever enables or disables act_Select also
    // sets the button.
    connect(act_Select, &QAction::changed, this, [this] { Btn_Select->setEnabled(act_Select->isEnabled()); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    connect(ED_Producer, &QLineEdit::textChanged, this, [this] { ED_ProducerChange(); });
    connect(Sbtn_NotUpdated, &QToolButton::clicked, this, [this] { Sbtn_NotUpdatedClick(); });
    // The page can change size or appear without a resize of the window, so its own events have to
    // be watched.
    P_Bottom->installEventFilter(this);
    // Adds up the producer row of P_BottomResize: margin 4, edit 150, gap 2, button 22, gap 4,
    // combo 200, gap 2, button 22, margin 8, in all 414. A change to that row has to be repeated
    // here.
    RightMinWidth = 4 + 150 + 2 + 22 + 4 + 200 + 2 + 22 + 8;
    RightMinHeight = 280;
}

TF_CatTree::~TF_CatTree() = default;

void TF_CatTree::InitFromDialog()
{
    TF_CatTreeForm::InitFromDialog();
    const TCatDlg *dlg = CatDlg;
    const TCustomCat *cat = Cat;
    Btn_DKman->hide();
    // The info button needs a dialog that asks for it and a catalogue not marked as being in a
    // dialog. The groups below take the opposite default and are shown when there is no dialog.
    Btn_Info->setVisible(dlg && dlg->HasOption(voInfoItemBtn) && !(cat && cat->GetInDialog()));
    const bool producer = !dlg || dlg->HasOption(voProd);
    for (QWidget *w : std::initializer_list<QWidget *>{ED_Producer, L_Prod, SB_ProdInfo})
        w->setVisible(producer);
    const bool selProducer = !dlg || dlg->HasOption(voSelProd);
    for (QWidget *w : std::initializer_list<QWidget *>{CB_SelProducer, L_SelProducer, Sbtn_AllProd})
        w->setVisible(selProducer);
    const bool selTyp = !dlg || dlg->HasOption(voSeltyp);
    for (QWidget *w : std::initializer_list<QWidget *>{CB_SelTyp, L_SelTyp, Sbtn_AllTypes})
        w->setVisible(selTyp);
    const TCatDisplayMode mode = DisplayModeOfCat();
    // The two modes in which an item is selected get a button that cancels; in the other modes
    // there is no choice to give up, so it reads as close.
    Btn_Cancel->setText(mode == cdmSelectItem || mode == cdmEditandSelectItems ? QStringLiteral("Abbrechen")
                                                                                : QStringLiteral("Schließen"));
}

void TF_CatTree::AfterCatalogueBound()
{
    CB_SelProducer->SetCat(TL_Items->Cat());
    CB_SelTyp->SetCat(TL_Items->Cat());
    int producer = 0;
    // A producer is preset when no symbol is to be preselected, since the filter could leave that
    // symbol's item out. A name found at index 3 gives 3; an unknown one gives -1, raised to 0.
    if (!ProducerText.isEmpty() && SelSymbol.isEmpty())
        producer = std::max(0, CB_SelProducer->findText(ProducerText));
    for (auto [combo, index] : {std::pair<TProdComboBox *, int>{CB_SelTyp, 0}, {CB_SelProducer, producer}})
        if (combo->count() > index && combo->currentIndex() != index) {
            // Reached just for a combo that has the index and is not on it yet, so an empty combo
            // stays untouched and an unchanged one is not filtered again.
            combo->setCurrentIndex(index);
            combo->ApplySelection();
            combo->UpdateAllItemsControl();
        }
}

void TF_CatTree::ApplyDisplayMode()
{
    const TCustomCat *cat = Cat;
    const TCatDlg *view = cat ? cat->GetViewCatDlg() : nullptr;
    // Hides the info button without a catalogue, with one that is not usable, or when its view
    // dialog has voNoViewEx. It does not show the button otherwise, so the choice made in
    // InitFromDialog stands.
    if (!(cat && cat->IsUsable() && !(view && view->HasOption(voNoViewEx))))
        Btn_Info->hide();
    if (DisplayMode == TCatFormDisplayMode::cfdm_ListAll) {
        PlaceBottomControls(this);
        const bool combos = !CB_SelProducer->isHidden() || !CB_SelTyp->isHidden();
        // The strip below the list is 25 + 22 + 6 = 53 high with a combo row and 25 + 4 = 29
        // without. FormResize counts from it: the combos then end at h - 29 and the buttons start
        // at h - 27.
        BottomReserve = KButtonHeight + (combos ? KComboHeight + 6 : 4);
    } else {
        PlaceBottomControls(P_Bottom);
        BottomReserve = 0;
    }
    TF_CatTreeForm::ApplyDisplayMode();
    // Comes last because the placement depends on the parent, the reserve and the display mode set
    // before.
    FormResize();
}

void TF_CatTree::PlaceBottomControls(QWidget *parent)
{
    for (QWidget *w : std::initializer_list<QWidget *>{CB_SelProducer, Sbtn_AllProd, CB_SelTyp, Sbtn_AllTypes,
                                                       Btn_Info, Btn_DKman, Btn_Select, Btn_Cancel, Btn_Help})
        if (w->parentWidget() != parent) {
            // Qt hides a widget when its parent changes, so the state is noted before and set
            // again after. Without this the moved buttons would vanish, and an unconditional show
            // would bring back those that the options have hidden.
            const bool hidden = w->isHidden();
            w->setParent(parent);
            w->setVisible(!hidden);
        }
}

void TF_CatTree::FormActivate()
{
    TF_CatTreeForm::FormActivate();
    // Once: the help button goes and select and cancel take its place.
    if (!FButtonsMoved) {
        // The flag also tells P_BottomResize to apply KButtonShift, so it has to be set before
        // FormResize. Later activations skip the block.
        FButtonsMoved = true;
        Btn_Help->hide();
        FormResize();
    }
}

void TF_CatTree::UpdateSizeConstraints()
{
    TF_CatTreeForm::UpdateSizeConstraints();
    int width = minimumWidth();
    if (DisplayMode == TCatFormDisplayMode::cfdm_ListAll) {
        int buttons = 0;
        for (const QPushButton *b : {Btn_Info, Btn_DKman, Btn_Select, Btn_Cancel, Btn_Help})
            if (!b->isHidden())
                buttons += b->width() + 2;
        // Makes room for the visible buttons side by side: three of width 90 need 3 * 92 + 8 =
        // 284. The minimum of the base form still holds if it is larger.
        width = std::max(width, buttons + 8);
    }
    setMinimumWidth(width);
}

void TF_CatTree::FormResize()
{
    TF_CatTreeForm::FormResize();
    // Outside the list-all mode the controls sit on the bottom page and are placed in its
    // coordinates.
    if (DisplayMode != TCatFormDisplayMode::cfdm_ListAll) {
        P_BottomResize();
        return;
    }
    // The strip under the list: the combos, then one row of buttons.
    const int w = width(), h = height();
    const int top = h - BottomReserve;
    // At a width of 600 the producer combo takes 600 / 2 - 40 = 260, and the type combo gets what
    // is left, at least 60.
    CB_SelProducer->setGeometry(2, top + 2, std::max(120, w / 2 - 40), KComboHeight);
    Sbtn_AllProd->move(CB_SelProducer->geometry().right() + 2, top + 2);
    const int typeLeft = Sbtn_AllProd->geometry().right() + 4;
    CB_SelTyp->setGeometry(typeLeft, top + 2, std::max(60, w - 2 - Sbtn_AllTypes->width() - 2 - typeLeft), KComboHeight);
    Sbtn_AllTypes->move(CB_SelTyp->geometry().right() + 2, top + 2);
    const int y = h - 2 - KButtonHeight;
    int left = 2;
    for (QPushButton *b : {Btn_Info, Btn_DKman})
        if (!b->isHidden()) {
            b->move(left, y);
            left += b->width() + 2;
        }
    int right = w - 2;
    // Placed from the right edge inwards, so on screen the order is select, cancel, help. Hidden
    // buttons take no space, here as in the left group.
    for (QPushButton *b : {Btn_Help, Btn_Cancel, Btn_Select})
        if (!b->isHidden()) {
            b->move(right - b->width(), y);
            right -= b->width() + 2;
        }
}

void TF_CatTree::P_BottomResize()
{
    // A hidden page is not laid out; the event filter makes up for it when the page is shown.
    if (P_Bottom->isHidden())
        return;
    const int w = P_Bottom->width(), h = P_Bottom->height();
    Label1->move(4, 4);
    Mem_Opis->setGeometry(4, 20, std::max(0, w - 8), 60);
    L_Prod->move(4, 86);
    L_NotUpdated->move(L_Prod->geometry().right() + 8, 86);
    Sbtn_NotUpdated->setGeometry(L_NotUpdated->geometry().right() + 4, 84, Sbtn_NotUpdated->width(), 18);
    ED_Producer->move(4, 102);
    SB_ProdInfo->move(ED_Producer->geometry().right() + 2, 102);
    const bool producerEdit = !ED_Producer->isHidden();
    // Without the producer edit the combo moves to the left margin and takes over its space.
    const int comboLeft = producerEdit ? SB_ProdInfo->geometry().right() + 4 : 4;
    CB_SelProducer->setGeometry(comboLeft, 102, std::max(60, w - comboLeft - Sbtn_AllProd->width() - 8), KComboHeight);
    Sbtn_AllProd->move(CB_SelProducer->geometry().right() + 2, 102);
    L_SelProducer->move(comboLeft, 86);
    const bool producerRow = producerEdit || !CB_SelProducer->isHidden();
    // If neither the producer edit nor the producer combo is shown, the type row moves up from 130
    // to 86 and leaves no gap.
    const int typeTop = producerRow ? 130 : 86;
    L_SelTyp->move(4, typeTop);
    CB_SelTyp->setGeometry(4, typeTop + 16, std::max(60, w - 8 - Sbtn_AllTypes->width() - 2), KComboHeight);
    Sbtn_AllTypes->move(CB_SelTyp->geometry().right() + 2, typeTop + 16);
    const int buttonWidth = Btn_Select->width();
    const int rowBottom = CB_SelTyp->geometry().bottom();
    Btn_Info->setGeometry(w - 4 - Btn_Info->width(), rowBottom + 6, Btn_Info->width(), KButtonHeight);
    Btn_DKman->setGeometry(w - 4 - Btn_DKman->width(), Btn_Info->geometry().bottom() + 3, Btn_DKman->width(),
                           KButtonHeight);
    const int shift = FButtonsMoved ? KButtonShift : 0;
    Btn_Help->setGeometry(w - 4 - buttonWidth, h - 4 - KButtonHeight, buttonWidth, KButtonHeight);
    Btn_Cancel->setGeometry(w - 4 - buttonWidth, h - 4 - 2 * KButtonHeight - 2 + shift, buttonWidth, KButtonHeight);
    Btn_Select->setGeometry(w - 4 - buttonWidth, h - 4 - 3 * KButtonHeight - 4 + shift, buttonWidth, KButtonHeight);
    const bool infoButtons = !Btn_Info->isHidden() || !Btn_DKman->isHidden();
    // The two info buttons keep their own widths, so the wider one, with the smaller x, limits the
    // picture.
    const int pictureRight = (infoButtons ? std::min(Btn_Info->x(), Btn_DKman->x()) : Btn_Select->x()) - 8;
    PicWnd->setGeometry(4, rowBottom + 6, std::max(0, pictureRight - 4), std::max(0, h - 10 - (rowBottom + 6)));
}

bool TF_CatTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == P_Bottom && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        P_BottomResize();
    // The event is passed on to the base class after the layout; returning true here would keep it
    // from the page.
    return TF_CatTreeForm::eventFilter(watched, event);
}

void TF_CatTree::ED_ProducerChange()
{
    ShowNotUpdatedMarker(TL_Items->CurrentCatItem(), ED_Producer, L_NotUpdated, Sbtn_NotUpdated);
}

void TF_CatTree::Sbtn_NotUpdatedClick() { NotUpdatedInfo(); }

void TF_CatTree::TL_ItemsChangeItem(TCatItem *item)
{
    ShowItemPicture(item, PicWnd, nullptr);
    // Called directly as well, because the edit emits no textChanged when two items in turn have
    // the same producer name, although their not-updated state can differ.
    ED_ProducerChange();
}

// ------------------------------------------------------------------ installation

void InstallCatSelectionWindows()
{
    // The runners are shared, and this assignment replaces what they held before. It has to run
    // before a dialog opens its window through them.
    TCatWindowRunners &runners = CatWindowRunners();
    runners.Simple = [](TCatDlg &dlg, const QString &symbol) -> TCatWindowRun {
        TF_Cat form(&dlg, &dlg);
        // Trimmed because FormActivate looks for this text as a display symbol. It also remains
        // the returned symbol when the window is cancelled.
        form.ChosenSymbol = symbol.trimmed();
        form.setWindowTitle(StripMarkup(dlg.GetCaption()));
        form.SymboleItems->setText(dlg.GetListCaption());
        if (dlg.GetHelpContext() != 0)
            form.setProperty("HelpContext", dlg.GetHelpContext());
        form.Btn_DKman->hide();
        form.Btn_Info->setVisible(dlg.HasOption(voInfoItemBtn));
        for (QWidget *w : std::initializer_list<QWidget *>{form.ED_Producer, form.L_Prod, form.SB_ProdInfo})
            w->setVisible(dlg.HasOption(voProd));
        for (QWidget *w : std::initializer_list<QWidget *>{form.CB_SelProducer, form.L_SelProducer, form.Sbtn_AllProd})
            w->setVisible(dlg.HasOption(voSelProd));
        for (QWidget *w : std::initializer_list<QWidget *>{form.CB_SelTyp, form.L_SelTyp, form.Sbtn_AllTypes})
            w->setVisible(dlg.HasOption(voSeltyp));
        // The dialog holds a pointer to a form on the stack, so it must be reset before the runner
        // returns and the form is destroyed.
        dlg.SetShownForm(&form);
        const int result = form.ShowModal();
        dlg.SetShownForm(nullptr);
        return {result, form.ChosenSymbol};
    };
    runners.TreeSimple = [](TCatDlg &dlg, const QString &symbol) -> TCatWindowRun {
        TF_CatTree form(&dlg, &dlg);
        form.Construct(dlg.GetCat());
        form.CB_SelTyp->SetTypeRestriction(dlg.TypeSet);
        form.SetSelSymbol(symbol.trimmed());
        // A graph style is available just from a TCatDlgTreeList; for other dialogs the tree keeps
        // its own.
        if (const auto *tree = qobject_cast<const TCatDlgTreeList *>(&dlg))
            form.TL_Items->SetGraphPaintStyle(tree->GetGraphPaintStyle());
        dlg.SetShownForm(&form);
        const int result = form.ShowModal();
        dlg.SetShownForm(nullptr);
        return {result, form.SelSymbol};
    };
    runners.LocateSymbol = [](QObject *form, const QString &symbol) {
        // The cast gives null for a null object and for windows of other kinds, such as TF_Cat,
        // which is built directly on TdxBar_Form; the request is then ignored.
        if (auto *window = qobject_cast<TF_CustomCatForm *>(form)) {
            window->SelSymbol.clear();
            window->SetSelSymbol(symbol);
        }
    };
    runners.LocateSymbolOfClass = [](QObject *form, const QString &symbol, const QMetaObject *itemClass) {
        if (auto *window = qobject_cast<TF_CustomCatForm *>(form)) {
            // The class is set before the symbol, so it is in place when SetSelSymbol runs. Unlike
            // LocateSymbol, this runner then also executes the form's default action.
            window->SelClass = itemClass;
            window->SelSymbol.clear();
            window->SetSelSymbol(symbol);
            window->ExecuteDefaultAction();
        }
    };
}
