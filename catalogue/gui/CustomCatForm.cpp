/*
 * Implements the catalogue windows in layers: a base form with the tabs and commands, a split form
 * that places the list on the left, on top or alone, a tree form that drives a tree list, and a
 * concrete window that supplies that list. Construct binds the opening dialog and fills the tabs
 * from its chain of linked catalogues. The first activation then looks up the wanted symbol or
 * error, binds the catalogue that holds it and has RefreshCatalogue fill the list. CatDlg stays
 * the dialog that opened the window, while LinkedDlg follows the catalogue shown. Layouts are
 * saved before the catalogue or display mode changes, because both are part of the settings key.
 */
#include "catalogue/gui/CustomCatForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatTreeList.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/gui/FormPlacement.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/TextMarkup.h"
#include "records/values/ErrorsWriter.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace {

constexpr quint8 KWindowSettings = skUserVersion;
constexpr int KTabHeight = 26;
constexpr int KLeftSplitterMin = 200;
constexpr int KLeftSplitterMinNarrow = 120;
constexpr int KTopSplitterMin = 120;

// The flags are read as Qt properties by name; a missing catalogue or property counts as false.
bool CatFlag(const TCustomCat *cat, const char *name) { return cat && cat->property(name).toBool(); }

// Searches one catalogue of a chain alone: its link to the next catalogue is cut for the search
// and restored afterwards, also when the search fails.
template <class F> auto SearchAlone(TCustomCat *cat, F &&search)
{
    TCustomCat *next = cat->GetNextCat();
    if (next)
        cat->SetNextCat(nullptr);
    // The guard's destructor runs after the result of the search has been formed, so the search
    // itself still sees the cut chain.
    struct TRestore {
        TCustomCat *Cat, *Next;
        ~TRestore()
        {
            if (Next)
                Cat->SetNextCat(Next);
        }
    } restore{cat, next};
    return search(cat);
}

QAction *NewAction(QObject *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

} // namespace

void FreeCatEditorForms(TCustomCat *cat)
{
    if (!cat)
        return;
    if (QObject *form = cat->GetItemForm()) {
        // Unlinked before the deletion, so that the catalogue does not point at a form that is
        // being destroyed.
        cat->SetItemForm(nullptr);
        delete form;
    }
}

// ------------------------------------------------------------------ TF_CustomCatForm

TF_CustomCatForm::TF_CustomCatForm(QObject *owner, TCatDlg *dlg) : TMDIChildDataForm(owner), CatDlg(dlg)
{
    setProperty("HelpContext", 62120);
    QXTabControl = new QTabBar(this);
    QXTabControl->setObjectName(QStringLiteral("QXTabControl"));
    QXTabControl->setDrawBase(true);
    QXTabControl->setExpanding(false);
    P_All = new QWidget(this);
    P_All->setObjectName(QStringLiteral("P_All"));
    PAll_Left = new QWidget(this);
    PAll_Left->setObjectName(QStringLiteral("PAll_Left"));
    PAll_Left->hide();
    dxBarPopupMenu = new QMenu(this);
    dxBarPopupMenu->setObjectName(QStringLiteral("dxBarPopupMenu"));
    act_CatItemProducerInfo = NewAction(this, "act_CatItemProducerInfo", QStringLiteral("Informationen über den Hersteller"),
                                        QStringLiteral("Zeigt Informationen über den Hersteller des aktuellen Elements an."));
    act_ItemProducerInfo = NewAction(this, "act_ItemProducerInfo", QStringLiteral("Informationen über den Hersteller"),
                                     QStringLiteral("Zeigt Informationen über den Hersteller des angezeigten Elements an."));
    act_CatItemInfo = NewAction(this, "act_CatItemInfo", QStringLiteral("Charakteristik"),
                                QStringLiteral("Schaltet das Fenster in die erweiterte Ansicht um, in der ausführliche "
                                               "Charakteristiken der Elemente angezeigt werden."));
    act_ItemInfo = NewAction(this, "act_ItemInfo", QStringLiteral("Charakteristik"),
                             QStringLiteral("Zeigt die Charakteristik des angezeigten Elements an."));
    act_ItemInfo->setShortcut(Qt::Key_F1);
    act_CloseInfo = NewAction(this, "act_CloseInfo", QStringLiteral("Charakteristik verbergen"),
                              QStringLiteral("Schaltet das Fenster in die einfache Ansicht um, in der keine ausführlichen "
                                             "Charakteristiken der Elemente angezeigt werden."));
    act_Select = NewAction(this, "act_Select", QStringLiteral("Auswählen"), QStringLiteral("Aktuelles Element auswählen."));
    act_DKMan = NewAction(this, "act_DKMan", QStringLiteral("Katalogdaten"),
                          QStringLiteral("Katalogdaten|Übergang zu den Katalogdaten zum Zweck der Eingabe neuer Elemente."));
    // Qt serves an action's shortcut only when the action belongs to a widget. Adding them to the
    // form makes F1 work without a menu or toolbar entry.
    addActions({act_CatItemProducerInfo, act_ItemProducerInfo, act_CatItemInfo, act_ItemInfo, act_CloseInfo, act_Select,
                act_DKMan});
    dxBarPopupMenu->addActions({act_CatItemProducerInfo, act_Select});
    // Does nothing without an item or while no producer card is installed in the hooks.
    const auto producerCard = [](const TCatItem *item) {
        if (item && ProducerCatalogueHooks().ShowProducerCard)
            ProducerCatalogueHooks().ShowProducerCard(item->GetDisplayProducer());
    };
    connect(act_CatItemProducerInfo, &QAction::triggered, this, [this, producerCard] { producerCard(GetCurrentCatItem()); });
    connect(act_ItemProducerInfo, &QAction::triggered, this,
            [this, producerCard] { producerCard(dynamic_cast<TCatItem *>(GetCurrentListItem())); });
    connect(act_CatItemInfo, &QAction::triggered, this, [this] { SwitchToExtendedView(); });
    connect(act_CloseInfo, &QAction::triggered, this, [this] { SwitchToSimpleView(); });
    connect(act_ItemInfo, &QAction::triggered, this, [this] { ShowItemInfo(); });
    connect(act_Select, &QAction::triggered, this, [this] {
        if (act_Select->isEnabled())
            SelectCurrent();
    });
    connect(QXTabControl, &QTabBar::currentChanged, this, [this](int tab) {
        // Filling and clearing the tabs in Construct also changes the current tab; the flag keeps
        // that from switching catalogues.
        if (!FTabChanging)
            QXTabControlChange(tab);
    });
    // After a click on the bar the user's choice counts, and ShowSelSymbolItem no longer picks a
    // tab.
    connect(QXTabControl, &QTabBar::tabBarClicked, this, [this] { TabChosen = true; });
    resize(672, 477);
}

TF_CustomCatForm::~TF_CustomCatForm()
{
    TCatDlg *dlg = CatDlg;
    if (dlg && dlg->GetStoreSize())
        SaveFormPlacement(this, KWindowSettings);
    const QString section = SettingsSection();
    // What is stored is the catalogue's position in the chain, not the tab's index. When the empty
    // head has lost its tab, tab 0 holds position 1, and 1 is written.
    if (TabsShown() && !section.isEmpty() && QXTabControl->currentIndex() >= 0)
        WriteSettingInt(QXTabControl->tabData(QXTabControl->currentIndex()).toInt(), section,
                        QStringLiteral("CatTabIndex"), KWindowSettings);
    // A form that has taken this one's place in the dialog stays registered.
    if (dlg && dlg->OwnShownForm() == this)
        dlg->SetShownForm(nullptr);
    // Pending editor edits go into the items; the catalogues forget their current items.
    if (!KeepItemSelection)
        for (int i = 0; TCustomCat *cat = ChainCat(i); ++i)
            cat->ItemSelChange(nullptr, true);
}

// Can run again on the same form: the old tabs are removed first. The given catalogue only sets
// GivenCatIndex; the form starts on the head of the dialog's chain until ShowSelSymbolItem binds
// another one.
void TF_CustomCatForm::Construct(TCustomCat *cat)
{
    TCatDlg *dlg = CatDlg;
    SetCatDlg(dlg);
    Cat = dlg ? dlg->GetCat() : nullptr;
    ApplyDlgListWidth();
    InitFromDialog();
    // Stays -1 when the given catalogue is not in the chain or when no tabs are made.
    GivenCatIndex = -1;
    FTabChanging = true;
    while (QXTabControl->count() > 0)
        QXTabControl->removeTab(0);
    TCustomCat *head = dlg ? dlg->GetCat() : nullptr;
    TCustomCat *next = head ? head->GetNextCat() : nullptr;
    // Tabs are made only when there is a second catalogue and it either has items or wants to be
    // shown empty. The first and second catalogue decide this; further ones just get their tabs.
    if (next && (CatFlag(next, "VisibleIfEmpty") || next->GetCount() > 0)) {
        // With the side panel on show the tabs are still filled, but the bar stays hidden.
        QXTabControl->setVisible(!PAll_Left->isVisibleTo(this));
        for (int position = 0; TCustomCat *c = ChainCat(position); ++position) {
            if (c == cat)
                GivenCatIndex = position;
            const int tab = QXTabControl->addTab(c->GetCaption());
            QXTabControl->setTabData(tab, position);
            QXTabControl->setTabToolTip(tab, c->GetHint());
        }
    } else {
        QXTabControl->hide();
    }
    // An empty head without the flag loses its tab again. The remaining tabs keep their chain
    // positions in the tab data, so positions and tab indexes then differ by one.
    if (head && !CatFlag(head, "VisibleIfEmpty") && head->GetCount() == 0 && QXTabControl->count() > 0)
        QXTabControl->removeTab(0);
    if (QXTabControl->count() == 0)
        QXTabControl->hide();
    FTabChanging = false;
    UpdateSizeConstraints();
    FormCreate();
}

// isHidden is used because it tells whether the widget itself was hidden, also while the whole
// window is not on screen. The side panel counts as a form of tabs too.
bool TF_CustomCatForm::TabsShown() const { return !QXTabControl->isHidden() || !PAll_Left->isHidden(); }

// Position 0 is the head and each step follows one link. Past the end the result is null, which is
// what ends the loops over the chain. The limit of 1000 makes those loops end even if the links
// form a ring.
TCustomCat *TF_CustomCatForm::ChainCat(int position) const
{
    const TCatDlg *dlg = CatDlg;
    TCustomCat *cat = dlg ? dlg->GetCat() : nullptr;
    for (int i = 0; cat && i < position && i < 1000; ++i)
        cat = cat->GetNextCat();
    return position < 1000 ? cat : nullptr;
}

int TF_CustomCatForm::ChainPosition(const TCustomCat *cat) const
{
    for (int i = 0; TCustomCat *c = ChainCat(i); ++i)
        if (c == cat)
            return i;
    return -1;
}

// The way back from a chain position to its tab; -1 when that catalogue has no tab, as for an
// empty head.
int TF_CustomCatForm::TabOfPosition(int position) const
{
    for (int i = 0; i < QXTabControl->count(); ++i)
        if (QXTabControl->tabData(i).toInt() == position)
            return i;
    return -1;
}

// A dialog "Dlg" owned by "Module" gives "Module_Dlg". Without an owner the section is empty, and
// callers then neither read nor write settings under it.
QString TF_CustomCatForm::SettingsSection() const
{
    const TCatDlg *dlg = CatDlg;
    if (!dlg || !dlg->parent())
        return {};
    return dlg->parent()->objectName() + QLatin1Char('_') + dlg->objectName();
}

// Without a catalogue the window behaves as a plain viewer.
TCatDisplayMode TF_CustomCatForm::DisplayModeOfCat() const
{
    const TCustomCat *cat = Cat;
    return cat ? cat->GetDisplayMode() : cdmViewItems;
}

void TF_CustomCatForm::SetCatDlg(TCatDlg *dlg)
{
    if (dlg == LinkedDlg)
        return;
    LinkedDlg = dlg;
    const TCatDlg *opening = CatDlg;
    // A catalogue's own dialog takes over the filters of the dialog that opened the window,
    // replacing its own. The tree form reads its filters from LinkedDlg, so without this a change
    // of tab would lift the restriction.
    if (dlg && opening && dlg != opening) {
        dlg->TypeSet = opening->TypeSet;
        dlg->SymbolList = opening->SymbolList;
        dlg->Producers = opening->Producers;
        dlg->Filter1 = opening->Filter1;
        dlg->Filter2 = opening->Filter2;
        dlg->Filter3 = opening->Filter3;
    }
    ApplyDlgListWidth();
}

void TF_CustomCatForm::InitFromDialog()
{
    const TCatDlg *dlg = CatDlg;
    const TCustomCat *cat = Cat;
    if (dlg)
        setProperty("HelpContext", dlg->GetHelpContext());
    // The dialog's caption wins over the catalogue's. RefreshCatalogue later sets the title from
    // the catalogue shown.
    const QString caption = dlg && !dlg->GetCaption().isEmpty() ? dlg->GetCaption() : cat ? cat->GetCaption() : QString();
    setWindowTitle(StripMarkup(caption));
    const TCatDisplayMode mode = DisplayModeOfCat();
    act_Select->setVisible(mode == cdmSelectItem || mode == cdmEditandSelectItems);
}

void TF_CustomCatForm::FormCreate()
{
    // CommitTreeOrder does nothing before this mark is set, so a form that was never set up cannot
    // write an order back.
    Created = true;
    const TCatDlg *dlg = CatDlg;
    if (dlg && dlg->GetStoreSize())
        LoadFormPlacement(this, KWindowSettings);
    UpdateCommandGroups();
}

namespace {
void ShowGroup(const QList<QAction *> &group, bool visible)
{
    for (QAction *action : group)
        action->setVisible(visible);
}
} // namespace

// Decides which commands are visible; UpdateCommandStates decides which of them are enabled.
// Depends on the bound catalogue and its dialog, so it has to run after each change of either.
void TF_CustomCatForm::UpdateCommandGroups()
{
    const TCatDisplayMode mode = DisplayModeOfCat();
    ShowGroup(G_OnlySelectMode, mode == cdmSelectItem || mode == cdmEditandSelectItems);
    // This group is hidden in the pure selection mode only, so in the mode that edits and selects
    // it shows together with the two other groups.
    ShowGroup(G_OnlyViewMode, mode != cdmSelectItem);
    ShowGroup(G_OnlyEditMode, mode == cdmEditItems || mode == cdmEditandSelectItems);
    const TCustomCat *cat = Cat;
    const TCatDlg *dlg = cat ? cat->GetDialogForMode() : nullptr;
    const bool canOpen = cat && cat->CanLoadItems();
    const bool canSave = cat && cat->CanStoreItems();
    // Opening and saving need the catalogue's ability, and a dialog can only take them away. The
    // format, sort and producer commands below need a dialog that grants them.
    ShowGroup(G_OnlyOpenVisible, canOpen && (!dlg || dlg->HasOption(voOpenBtn)));
    ShowGroup(G_OnlySaveVisible, canSave && (!dlg || dlg->HasOption(voSaveBtn)));
    ShowGroup(G_OnlyFormatVisible, dlg && dlg->HasOption(voFormatBtn));
    ShowGroup(G_OnlySortVisible, dlg && dlg->HasOption(voSortBtn));
    ShowGroup(G_OnlyProdVisible, dlg && dlg->HasOption(voInfoProdBtn));
}

// The list item is the one of the focused row itself, the catalogue item may come from a row above
// it. On a row without a catalogue item of its own the two producer commands can therefore differ.
void TF_CustomCatForm::UpdateCommandStates()
{
    const auto *listItem = dynamic_cast<const TCatItem *>(GetCurrentListItem());
    const TCatItem *catItem = GetCurrentCatItem();
    act_ItemProducerInfo->setEnabled(listItem && listItem->HasProducer());
    act_CatItemProducerInfo->setEnabled(catItem && catItem->HasProducer());
    act_ItemInfo->setEnabled(GetCurrentListItem() != nullptr);
    act_CatItemInfo->setEnabled(catItem != nullptr);
}

void TF_CustomCatForm::SetSelSymbol(const QString &symbol)
{
    if (symbol == SelSymbol)
        return;
    SelSymbol = symbol;
    // Before the first activation the symbol is only remembered; FirstActivation then shows it.
    if (Activated)
        ShowSelSymbolItem();
}

void TF_CustomCatForm::ShowErrorItem(TParamsObject *item)
{
    const auto *error = dynamic_cast<const TErrorItem *>(item);
    // The window keeps its own copy, as the caller's object may not live as long. FirstActivation
    // passes the stored item itself, which must then be kept and merely shown. Null or an object
    // of another class clears it.
    if (error != ErrorItem.get())
        ErrorItem = error ? error->Copy() : nullptr;
    if (Activated)
        ShowSelSymbolItem();
}

void TF_CustomCatForm::BindChainCat(TCustomCat *cat)
{
    Cat = cat;
    TCatDlg *own = cat ? cat->GetDialogForMode() : nullptr;
    // A catalogue without a dialog of its own falls back to the dialog that opened the window.
    SetCatDlg(own ? own : CatDlg.data());
}

// Finds the catalogue to show in the order error item, wanted symbol, stored tab, then binds it
// and refreshes. Here tab is a position in the chain until TabOfPosition turns it into a tab
// index.
void TF_CustomCatForm::ShowSelSymbolItem()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString section = SettingsSection();
    int tab = section.isEmpty() ? 0 : ReadSettingByte(section, QStringLiteral("CatTabIndex"), KWindowSettings, 0);
    TCatDlg *dlg = CatDlg;
    TCustomCat *head = dlg ? dlg->GetCat() : nullptr;
    if (ErrorItem && head) {
        const qint32 ident = ErrorItem->ItemIdent();
        // The head's search follows the links through the chain. Only when it finds the ident is
        // each catalogue searched alone, to learn which one holds it.
        if (head->FindByDisplaySymbolCRC(ident))
            for (int i = 0; TCustomCat *c = ChainCat(i); ++i)
                if (SearchAlone(c, [ident](TCustomCat *one) { return one->FindByDisplaySymbolCRC(ident); })) {
                    BindChainCat(c);
                    tab = i;
                    break;
                }
    } else if (!SelSymbol.isEmpty() && head) {
        // A catalogue named in Construct is taken without a search; with -1 or without tabs the
        // chain is searched for the symbol.
        if (GivenCatIndex >= 0 && GivenCatIndex < QXTabControl->count()) {
            BindChainCat(ChainCat(GivenCatIndex));
            tab = GivenCatIndex;
        } else {
            const QString symbol = SelSymbol;
            const QMetaObject *cls = SelClass;
            for (int i = 0; TCustomCat *c = ChainCat(i); ++i) {
                const bool hit = SearchAlone(c, [&](TCustomCat *one) -> bool {
                    // Without a class the symbol alone decides. With one, the items are compared
                    // one by one, so that an item with the same symbol but another class is passed
                    // over; derived classes count as hits.
                    if (!cls)
                        return one->FindByDisplaySymbol(symbol, true) != nullptr;
                    for (qint32 k = 0; k < one->GetCount(); ++k)
                        if (const TCatItem *item = one->GetCatItem(k);
                            item && item->GetDisplaySymbol() == symbol && item->ItemMetaObject()->inherits(cls))
                            return true;
                    return false;
                });
                if (hit) {
                    BindChainCat(c);
                    tab = i;
                    break;
                }
            }
        }
    }
    // Runs until a tab has been chosen, by a click or here. Later calls keep the tab.
    if (!TabChosen && TabsShown() && !section.isEmpty()) {
        // A position without a tab (the empty head's) gives the first tab.
        int at = TabOfPosition(tab);
        if (at < 0 && QXTabControl->count() > 0)
            at = 0;
        if (at >= 0) {
            TabChosen = true;
            QXTabControl->setCurrentIndex(at);
            // Called directly because Qt reports no change when the index is already current. If
            // the signal did come, this second call returns early, as the catalogue is bound by
            // then.
            QXTabControlChange(at);
        }
    }
    RefreshCatalogue();
    QApplication::restoreOverrideCursor();
    UpdateCommandStates();
}

void TF_CustomCatForm::RefreshCatalogue()
{
    UpdateCommandStates();
    LoadListLayout();
    UpdateCommandGroups();
    if (const TCustomCat *cat = Cat)
        setWindowTitle(StripMarkup(cat->GetCaption()));
}

void TF_CustomCatForm::QXTabControlChange(int tab)
{
    if (!TabsShown() || tab < 0)
        return;
    TCustomCat *cat = ChainCat(QXTabControl->tabData(tab).toInt());
    if (!cat || cat == Cat)
        return;
    // Saved before RefreshCatalogue puts the new catalogue into the list, because the layout is
    // stored under the name of the catalogue the list holds.
    SaveListLayout();
    BindChainCat(cat);
    RefreshCatalogue();
}

// Looks the current item up again by its symbol and makes the item found current. Without a hit
// the first item is taken, and an empty catalogue gets none.
void TF_CustomCatForm::SelectCurrent()
{
    if (TCustomCat *cat = Cat) {
        const TCatItem *former = cat->GetCurrentItem();
        TCatItem *item = former ? cat->FindBySymbol(former->GetSymbol(), true) : nullptr;
        if (!item && cat->GetCount() > 0)
            item = cat->GetCatItem(0);
        cat->SetCurrentItem(item);
    }
}

void TF_CustomCatForm::SwitchToExtendedView()
{
    const TCatItem *item = GetCurrentCatItem();
    SelSymbol = item ? item->GetDisplaySymbol() : QString();
    // Retry sets this end apart from a selection, which ends with mrOk. SelSymbol carries the item
    // across, so the other view can start on it.
    SetModalResult(mrRetry);
}

void TF_CustomCatForm::SwitchToSimpleView()
{
    // Takes the item of the focused row itself, unlike the switch to the extended view, which uses
    // the catalogue item.
    const TLinesItem *item = GetCurrentListItem();
    SelSymbol = item ? item->GetDisplaySymbol() : QString();
    SetModalResult(mrRetry);
}

void TF_CustomCatForm::ShowItemInfo()
{
    const TCatDlg *dlg = LinkedDlg;
    // A linked dialog can forbid the information window; without one it is allowed.
    if (dlg && !dlg->HasOption(voInfoItemBtn))
        return;
    auto *item = dynamic_cast<TCatItem *>(GetCurrentListItem());
    if (item && CatItemWindows().ShowInfo)
        CatItemWindows().ShowInfo(this, item, Cat);
}

// Behind Enter and double click: selects where that is possible, else shows the item's
// characteristic. When neither command is enabled nothing happens.
void TF_CustomCatForm::ExecuteDefaultAction()
{
    if (act_Select->isEnabled() && act_Select->isVisible())
        act_Select->trigger();
    else if (act_ItemInfo->isEnabled())
        act_ItemInfo->trigger();
}

// A window is activated again each time it comes to the front; only the first time positions the
// list.
void TF_CustomCatForm::FormActivate()
{
    if (Activated)
        return;
    FirstActivation();
}

void TF_CustomCatForm::FirstActivation()
{
    FormResize();
    // Set before the call below, since ShowErrorItem moves to the item only in an activated
    // window. It does so without an error item too, which is how a wanted symbol gets shown.
    Activated = true;
    ShowErrorItem(ErrorItem.get());
}

// At 672 by 477 with the tab bar shown, no side panel and a BottomReserve of 0, top is 26 + 2 = 28
// and P_All gets 672 by 477 - 28 - 2 = 447.
void TF_CustomCatForm::FormResize()
{
    const int left = PAll_Left->isVisibleTo(this) ? PAll_Left->width() : 0;
    const int top = (QXTabControl->isVisibleTo(this) ? KTabHeight : 0) + 2;
    QXTabControl->setGeometry(2, 2, width() - 4, KTabHeight - 2);
    P_All->setGeometry(left, top, width() - left, std::max(0, height() - top - BottomReserve - 2));
}

void TF_CustomCatForm::changeEvent(QEvent *event)
{
    TMDIChildDataForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TF_CustomCatForm::resizeEvent(QResizeEvent *event)
{
    TMDIChildDataForm::resizeEvent(event);
    FormResize();
}

// ------------------------------------------------------------------ TF_CustomCatSplitForm

TF_CustomCatSplitForm::TF_CustomCatSplitForm(QObject *owner, TCatDlg *dlg) : TF_CustomCatForm(owner, dlg)
{
    auto *all = new QVBoxLayout(P_All);
    all->setContentsMargins(0, 0, 0, 0);
    cxS_Left = new QSplitter(Qt::Horizontal, P_All);
    cxS_Left->setObjectName(QStringLiteral("cxS_Left"));
    cxS_Left->setChildrenCollapsible(false);
    all->addWidget(cxS_Left);
    P_Left = new QWidget(cxS_Left);
    P_Left->setObjectName(QStringLiteral("P_Left"));
    // The layout has to exist because PlaceListControls moves P_List by adding it to the layout of
    // its new parent. The same holds for P_Top below.
    new QVBoxLayout(P_Left);
    P_Left->layout()->setContentsMargins(0, 0, 0, 0);
    P_Right = new QWidget(cxS_Left);
    P_Right->setObjectName(QStringLiteral("P_Right"));
    auto *right = new QVBoxLayout(P_Right);
    right->setContentsMargins(0, 0, 0, 0);
    cxS_Top = new QSplitter(Qt::Vertical, P_Right);
    cxS_Top->setObjectName(QStringLiteral("cxS_Top"));
    cxS_Top->setChildrenCollapsible(false);
    right->addWidget(cxS_Top);
    P_Top = new QWidget(cxS_Top);
    P_Top->setObjectName(QStringLiteral("P_Top"));
    new QVBoxLayout(P_Top);
    P_Top->layout()->setContentsMargins(0, 0, 0, 0);
    P_Bottom = new QWidget(cxS_Top);
    P_Bottom->setObjectName(QStringLiteral("P_Bottom"));
    P_List = new QWidget(P_Left);
    P_List->setObjectName(QStringLiteral("P_List"));
    auto *list = new QVBoxLayout(P_List);
    list->setContentsMargins(4, 2, 4, 4);
    list->setSpacing(2);
    Optionen = new QToolBar(QStringLiteral("Optionen"), P_List);
    Optionen->setObjectName(QStringLiteral("Optionen"));
    list->addWidget(Optionen);
    P_Left->layout()->addWidget(P_List);
    P_Left->resize(220, P_Left->height());
    P_Top->resize(P_Top->width(), 180);
    P_Top->hide();
    // The narrowest screen decides, so that the window fits on each of them: with screens of 1920
    // and 1024 the left list may shrink to 120, with 1920 alone only to 200.
    const int narrowest = [] {
        int width = INT_MAX;
        for (const QScreen *screen : QGuiApplication::screens())
            width = std::min(width, screen->geometry().width());
        return width;
    }();
    P_Left->setMinimumWidth(narrowest < 1150 ? KLeftSplitterMinNarrow : KLeftSplitterMin);
    P_Top->setMinimumHeight(KTopSplitterMin);

    // The group keeps exactly one of the three modes checked once one has been set.
    auto *modes = new QActionGroup(this);
    M_ListLeft = NewAction(this, "M_ListLeft", QStringLiteral("Liste links"),
                           QStringLiteral("Liste der Elemente links|Schaltet die Anzeige der Elementenliste auf die "
                                          "linke Fensterseite um."));
    M_ListTop = NewAction(this, "M_ListTop", QStringLiteral("Liste oben"),
                          QStringLiteral("Liste der Elemente oben|Schaltet die Anzeige der Elementenliste auf die "
                                         "obene Fensterseite um."));
    M_ListAll = NewAction(this, "M_ListAll", QStringLiteral("Nur Liste"),
                          QStringLiteral("Nur Liste|Schaltet auf die ausschließliche Anzeige von Elementenlisten um."));
    for (QAction *action : {M_ListLeft, M_ListTop, M_ListAll}) {
        action->setCheckable(true);
        modes->addAction(action);
    }
    // Has no caption of its own; UpdateListPosButton gives it the caption of the mode that a click
    // would switch to.
    M_ListPos = NewAction(this, "M_ListPos", QString(), QString());
    auto *positions = new QMenu(this);
    positions->setObjectName(QStringLiteral("PM_ListPos"));
    positions->addActions({M_ListLeft, M_ListTop, M_ListAll});
    M_ListPos->setMenu(positions);
    Optionen->addAction(M_ListPos);
    G_DisplayMode = {M_ListLeft, M_ListTop, M_ListAll, M_ListPos};
    connect(M_ListLeft, &QAction::triggered, this, [this] { SetDisplayMode(TCatFormDisplayMode::cfdm_ListLeft); });
    connect(M_ListTop, &QAction::triggered, this, [this] { SetDisplayMode(TCatFormDisplayMode::cfdm_ListTop); });
    connect(M_ListAll, &QAction::triggered, this, [this] { SetDisplayMode(TCatFormDisplayMode::cfdm_ListAll); });
    connect(M_ListPos, &QAction::triggered, this, [this] {
        SetDisplayMode(NextMode(DisplayMode));
        UpdateListPosButton();
    });
}

TF_CustomCatSplitForm::~TF_CustomCatSplitForm()
{
    // Without a settings section there is no place to store the mode and the sizes, so they are
    // dropped.
    const QString section = SettingsSection();
    if (section.isEmpty())
        return;
    WriteSettingInt(int(DisplayMode) & 0x7F, section, QStringLiteral("CatFormDisplayMode"), KWindowSettings);
    WriteSettingBool(!P_Left->isHidden(), section, QStringLiteral("LeftListVisible"), KWindowSettings);
    WriteSettingInt(P_Left->width(), section, QStringLiteral("LeftListWidth"), KWindowSettings);
    WriteSettingInt(P_Top->height(), section, QStringLiteral("LeftListHeight"), KWindowSettings);
}

// The cycle of the position button: left, top, list only, and back to left.
TCatFormDisplayMode TF_CustomCatSplitForm::NextMode(TCatFormDisplayMode mode)
{
    switch (mode) {
    case TCatFormDisplayMode::cfdm_ListLeft: return TCatFormDisplayMode::cfdm_ListTop;
    case TCatFormDisplayMode::cfdm_ListTop: return TCatFormDisplayMode::cfdm_ListAll;
    default: return TCatFormDisplayMode::cfdm_ListLeft;
    }
}

QAction *TF_CustomCatSplitForm::ModeAction(TCatFormDisplayMode mode) const
{
    switch (mode) {
    case TCatFormDisplayMode::cfdm_ListLeft: return M_ListLeft;
    case TCatFormDisplayMode::cfdm_ListTop: return M_ListTop;
    default: return M_ListAll;
    }
}

// The menu marks the current mode while the button offers the next one: with the list on the left,
// M_ListLeft is checked and the button reads "Liste oben".
void TF_CustomCatSplitForm::UpdateListPosButton()
{
    ModeAction(DisplayMode)->setChecked(true);
    const QAction *next = ModeAction(NextMode(DisplayMode));
    M_ListPos->setText(next->text());
    M_ListPos->setToolTip(next->toolTip());
    M_ListPos->setIcon(next->icon());
}

void TF_CustomCatSplitForm::FormCreate()
{
    TF_CustomCatForm::FormCreate();
    const auto *tree = qobject_cast<const TCatDlgTreeList *>(CatDlg.data());
    const TCatFormDisplayMode byDefault =
        tree ? tree->GetDefaultCatFormDisplayMode() : TCatFormDisplayMode::cfdm_ListLeft;
    // The dialog of the catalogue shown decides whether the mode is fixed; the default mode comes
    // from the dialog that opened the window.
    const TCatDlg *dlg = LinkedDlg ? LinkedDlg.data() : CatDlg.data();
    const QString section = SettingsSection();
    // A fixed mode ignores the stored one, makes SetDisplayMode return at once and hides the mode
    // commands.
    if (dlg && dlg->HasOption(voDontChangeFormDisplayMode)) {
        DisplayModeFixed = true;
        DisplayMode = byDefault;
    } else {
        const int stored = section.isEmpty() ? int(byDefault)
                                             : ReadSettingInt(section, QStringLiteral("CatFormDisplayMode"),
                                                              KWindowSettings, int(byDefault));
        // Only 0 to 2 are modes; a stored 5 falls back to the default.
        DisplayMode = stored >= 0 && stored <= 2 ? TCatFormDisplayMode(stored) : byDefault;
    }
    if (!section.isEmpty()) {
        const bool leftVisible = ReadSettingBool(section, QStringLiteral("LeftListVisible"), KWindowSettings, true);
        // The stored sizes are set on the panels first, because ApplyDisplayMode reads the panels'
        // sizes to divide the splitters.
        P_Left->resize(ReadSettingInt(section, QStringLiteral("LeftListWidth"), KWindowSettings, P_Left->width()),
                       P_Left->height());
        P_Top->resize(P_Top->width(),
                      ReadSettingInt(section, QStringLiteral("LeftListHeight"), KWindowSettings, P_Top->height()));
        if (!leftVisible && DisplayMode == TCatFormDisplayMode::cfdm_ListLeft)
            P_Left->hide();
    }
    ApplyDisplayMode();
    UpdateListPosButton();
    UpdateCommandGroups();
}

void TF_CustomCatSplitForm::FirstActivation()
{
    // The splitter sizes are worked out from the splitters' current extent, so they are set once
    // more before the base class lays out the window and shows the item.
    ApplyDisplayMode();
    TF_CustomCatForm::FirstActivation();
}

void TF_CustomCatSplitForm::SetDisplayMode(TCatFormDisplayMode mode)
{
    if (DisplayModeFixed || mode == DisplayMode)
        return;
    // Must come before DisplayMode changes: the layout key ends in the mode, so a later save would
    // write the old mode's columns under the new mode's name.
    SaveListLayout();
    DisplayMode = mode;
    // The mode with the list alone hides the bottom panel, so no item page is kept in it.
    if (mode == TCatFormDisplayMode::cfdm_ListAll)
        ShowItemForm(nullptr);
    UpdateCommandGroups();
    // Reads the columns stored for the new mode, whose key now applies.
    LoadListLayout();
    ApplyDisplayMode();
    UpdateListPosButton();
    FormResize();
}

void TF_CustomCatSplitForm::ApplyDisplayMode()
{
    // Both sizes are taken before panels are shown or hidden, and never below the minimum: a width
    // of 150 with a minimum of 200 counts as 200.
    const int leftWidth = std::max(P_Left->width(), P_Left->minimumWidth());
    const int topHeight = std::max(P_Top->height(), P_Top->minimumHeight());
    switch (DisplayMode) {
    case TCatFormDisplayMode::cfdm_ListLeft:
        P_Top->hide();
        P_Left->show();
        P_Bottom->show();
        PlaceListControls(P_Left);
        // The item page gets what is left, at least 1: in a splitter 800 wide, a list of 220
        // leaves 580.
        cxS_Left->setSizes({leftWidth, std::max(1, cxS_Left->width() - leftWidth)});
        break;
    // These two modes share the top panel and differ only in whether the item page below it is
    // shown.
    case TCatFormDisplayMode::cfdm_ListTop:
    case TCatFormDisplayMode::cfdm_ListAll:
        P_Left->hide();
        P_Top->show();
        P_Bottom->setVisible(DisplayMode == TCatFormDisplayMode::cfdm_ListTop);
        PlaceListControls(P_Top);
        cxS_Top->setSizes({topHeight, std::max(1, cxS_Top->height() - topHeight)});
        break;
    }
    UpdateSizeConstraints();
    if (DisplayModeFixed)
        UpdateCommandStates();
}

// There is one set of list controls, which moves between the left and the top panel, so the list
// keeps its nodes and focus when the mode changes.
void TF_CustomCatSplitForm::PlaceListControls(QWidget *parent)
{
    if (P_List->parentWidget() != parent) {
        parent->layout()->addWidget(P_List);
        // Qt can leave a widget hidden after a change of parent.
        P_List->show();
    }
    if (auto *layout = qobject_cast<QVBoxLayout *>(P_List->layout()))
        layout->setContentsMargins(4, 2, 4, 4 + ListReserve);
}

// Moves the minimum sizes from the item pages to the panel around them. The pages' own minimum is
// cleared, and the maximum kept here only grows: pages of 300 by 200 and 350 by 150 give 350 by
// 200, and later calls that read 0 change nothing.
void TF_CustomCatSplitForm::CollectPageMinSizes()
{
    for (QWidget *form : P_Bottom->findChildren<TdxBar_Form *>(Qt::FindDirectChildrenOnly)) {
        RightMinWidth = std::max(RightMinWidth, form->minimumWidth());
        RightMinHeight = std::max(RightMinHeight, form->minimumHeight());
        form->setMinimumSize(0, 0);
    }
    P_Bottom->setMinimumSize(RightMinWidth, RightMinHeight);
}

// Sums up what the visible parts need. With the list on the left, no side panel, tabs or reserve,
// a page minimum of 300 by 200, a list minimum of 200 and a handle of 5, the width is 300 + 8 +
// 200 + 5 = 513 and the height 8 + 200 = 208.
void TF_CustomCatSplitForm::UpdateSizeConstraints()
{
    const int side = PAll_Left->isVisibleTo(this) ? PAll_Left->width() : 0;
    const int tabs = QXTabControl->isHidden() ? 0 : KTabHeight;
    const int handle = cxS_Left->handleWidth();
    int width = side + RightMinWidth + 8;
    int height = tabs + BottomReserve + 8;
    switch (DisplayMode) {
    case TCatFormDisplayMode::cfdm_ListLeft:
        width += P_Left->minimumWidth() + handle;
        height += RightMinHeight;
        break;
    case TCatFormDisplayMode::cfdm_ListTop:
        height += P_Top->minimumHeight() + cxS_Top->handleWidth() + RightMinHeight;
        break;
    case TCatFormDisplayMode::cfdm_ListAll:
        height += P_Top->minimumHeight() + cxS_Top->handleWidth();
        break;
    }
    setMinimumSize(width, height);
}

void TF_CustomCatSplitForm::UpdateCommandGroups()
{
    TF_CustomCatForm::UpdateCommandGroups();
    ShowGroup(G_DisplayMode, !DisplayModeFixed);
    ShowGroup(G_OnlyListLeft, DisplayMode == TCatFormDisplayMode::cfdm_ListLeft);
    ShowGroup(G_OnlyListTop, DisplayMode == TCatFormDisplayMode::cfdm_ListTop);
    ShowGroup(G_OnlyListAll, DisplayMode == TCatFormDisplayMode::cfdm_ListAll);
    ShowGroup(G_HideOnListAll, DisplayMode != TCatFormDisplayMode::cfdm_ListAll);
    // Commands without glyphs keep their captions in every mode.
    Optionen->setToolButtonStyle(DisplayMode == TCatFormDisplayMode::cfdm_ListLeft ? Qt::ToolButtonTextOnly
                                                                                 : Qt::ToolButtonTextBesideIcon);
    // Glyph only on the narrow left list; caption and glyph elsewhere (an item without a glyph
    // keeps its caption).
    for (QAction *action : std::as_const(G_HideCaptionOnListLeft))
        for (QObject *placement : action->associatedObjects())
            if (auto *button = qobject_cast<QToolButton *>(placement))
                button->setToolButtonStyle(DisplayMode != TCatFormDisplayMode::cfdm_ListLeft ? Qt::ToolButtonTextBesideIcon
                                           : action->icon().isNull()                       ? Qt::ToolButtonTextOnly
                                                                                           : Qt::ToolButtonIconOnly);
}

void TF_CustomCatSplitForm::UpdateCommandStates()
{
    TF_CustomCatForm::UpdateCommandStates();
    // Overrules the base class while an item page can stand beside or below the list; with the
    // list alone the base's decision holds.
    if (DisplayMode != TCatFormDisplayMode::cfdm_ListAll)
        act_ItemInfo->setEnabled(false);
}

void TF_CustomCatSplitForm::ApplyDlgListWidth()
{
    const TCatDlg *dlg = LinkedDlg;
    // The dialog's width is a lower limit: with 250 a panel of 180 grows to 250 and one of 300
    // stays. A value of 0 sets no limit.
    if (dlg && dlg->GetItemsListBoxWidth() > 0 && P_Left) {
        P_Left->setMinimumWidth(dlg->GetItemsListBoxWidth());
        if (P_Left->width() < dlg->GetItemsListBoxWidth())
            P_Left->resize(dlg->GetItemsListBoxWidth(), P_Left->height());
    }
}

void TF_CustomCatSplitForm::RefreshCatalogue()
{
    // A collapsed splitter opens again.
    for (QSplitter *splitter : {cxS_Left, cxS_Top}) {
        QList<int> sizes = splitter->sizes();
        if (sizes.size() == 2 && sizes[0] == 0 && splitter->widget(0)->isVisibleTo(this))
            splitter->setSizes({splitter->widget(0)->minimumWidth() + 1, sizes[1]});
    }
    TF_CustomCatForm::RefreshCatalogue();
}

void TF_CustomCatSplitForm::FormResize()
{
    // Goes first because the division below relies on the page minimums; the base class then gives
    // P_All the size that is divided.
    CollectPageMinSizes();
    TF_CustomCatForm::FormResize();
    if (P_Bottom->isHidden())
        return;
    // The item page keeps its minimum; the list takes the rest.
    if (DisplayMode == TCatFormDisplayMode::cfdm_ListTop) {
        const int total = P_All->height() - cxS_Top->handleWidth();
        // With a total of 595, a page minimum of 200 and a list minimum of 120, the list gets 395
        // and the page 200.
        const int top = std::max(P_Top->minimumHeight(), total - RightMinHeight);
        cxS_Top->setSizes({top, std::max(1, total - top)});
    } else if (DisplayMode == TCatFormDisplayMode::cfdm_ListLeft) {
        const int total = P_All->width() - cxS_Left->handleWidth();
        // On the left the list is only narrowed, never widened. With a total of 795 and a page
        // minimum of 500 there is room for 295: a list of 350 shrinks to 295, one of 220 stays.
        const int left = std::min(P_Left->width(), std::max(P_Left->minimumWidth(), total - RightMinWidth));
        cxS_Left->setSizes({left, std::max(1, total - left)});
    }
}

// ------------------------------------------------------------------ TF_CustomCatTreeForm

TF_CustomCatTreeForm::TF_CustomCatTreeForm(QObject *owner, TCatDlg *dlg) : TF_CustomCatSplitForm(owner, dlg)
{
    L_LoadingCat = new QLabel(QStringLiteral("Ladevorgang. Bitte warten."), P_List);
    L_LoadingCat->setObjectName(QStringLiteral("L_LoadingCat"));
    L_LoadingCat->setWordWrap(true);
    L_LoadingCat->setStyleSheet(QStringLiteral("color: grey; font-weight: bold; font-size: 13px;"));
    L_LoadingCat->hide();
    P_List->layout()->addWidget(L_LoadingCat);
    IncSerchResetTimer = new QTimer(this);
    IncSerchResetTimer->setObjectName(QStringLiteral("IncSerchResetTimer"));
    IncSerchResetTimer->setInterval(1000);
    IncSerchResetTimer->setSingleShot(false);
    // Switching the search off clears the typed prefix, and switching it on again makes the list
    // ready for a new one.
    connect(IncSerchResetTimer, &QTimer::timeout, this, [this] {
        IncSerchResetTimer->stop();
        if (TCustomCatTreeList *list = FList) {
            list->SetIncSearch(false);
            list->SetIncSearch(true);
        }
    });
    M_MultiLine = NewAction(this, "M_MultiLine", QStringLiteral("Zeilenumbruch"),
                            QStringLiteral("Bricht die Textzeilen in den Spalten um."));
    M_AutoColWidth = NewAction(this, "M_AutoColWidth", QStringLiteral("Automatische Spaltenbreite"),
                               QStringLiteral("Automatische Anpassung der Spaltenbreite."));
    M_MultiLine->setCheckable(true);
    M_AutoColWidth->setCheckable(true);
    M_Format = NewAction(this, "M_Format", QStringLiteral("Formatieren"), QStringLiteral("Formatieren"));
    M_Sort = NewAction(this, "M_Sort", QStringLiteral("Sortieren"), QStringLiteral("Sortieren"));
    Optionen->addActions({M_MultiLine, M_AutoColWidth, M_Format, M_Sort});
    G_OnlyFormatVisible.append(M_Format);
    G_OnlySortVisible.append(M_Sort);
    // These commands show only their glyph on the narrow left list, see UpdateCommandGroups.
    G_HideCaptionOnListLeft.append({act_CatItemProducerInfo, act_Select, M_Format, M_Sort});
    // An empty widget that takes the free width and so pushes the position label to the end of the
    // bar.
    auto *spacer = new QWidget(Optionen);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Optionen->addWidget(spacer);
    L_ItemsNo = new QLabel(Optionen);
    L_ItemsNo->setObjectName(QStringLiteral("L_ItemsNo"));
    L_ItemsNo->setToolTip(QStringLiteral("Zeigt die aktuelle Position und die Anzahl der Elemente in der Liste an."));
    Optionen->addWidget(L_ItemsNo);
    connect(M_MultiLine, &QAction::toggled, this, [this](bool on) {
        if (TCustomCatTreeList *list = FList) {
            list->CellAutoHeight = on;
            list->setWordWrap(on);
            // Uniform heights let Qt measure one row for all of them, which would cut off wrapped
            // text.
            list->setUniformRowHeights(!on);
        }
    });
    connect(M_AutoColWidth, &QAction::toggled, this, [this](bool on) {
        if (TCustomCatTreeList *list = FList) {
            list->BeginUpdate();
            list->ColumnAutoWidth = on;
            list->EndUpdate();
        }
    });
    connect(M_Format, &QAction::triggered, this, [this] {
        if (FList)
            FList->EditColumns();
    });
    connect(M_Sort, &QAction::triggered, this, [this] {
        if (FList)
            FList->EditSortKey();
    });
}

TF_CustomCatTreeForm::~TF_CustomCatTreeForm()
{
    // Saving and committing happen here, while this class still exists; the base destructors could
    // no longer reach the list. The layout goes first, as the final commit unbinds the items from
    // their nodes.
    SaveListLayout();
    CommitTreeOrder(true);
}

// Has to be called by the concrete window with its list. Until then FList is empty and the methods
// here skip the list or fall back to the base class.
void TF_CustomCatTreeForm::SetTreeList(TCustomCatTreeList *list)
{
    FList = list;
    P_List->layout()->addWidget(list);
    list->OnChange = [this](QObject *) { TL_ItemsChange(); };
    list->OnListUpdateEnd = [this](QObject *) { TL_ItemsChange(); };
    // Each search key starts the timer anew, so the prefix lasts until one second after the last
    // key.
    list->OnIncSearchKey = [this] { IncSerchResetTimer->start(); };
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { TL_ItemsDblClick(); });
    list->installEventFilter(this);
}

bool TF_CustomCatTreeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FList && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter is taken from the list and runs the default command; other keys reach the list as
        // usual.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ExecuteDefaultAction();
            return true;
        }
    }
    return TF_CustomCatSplitForm::eventFilter(watched, event);
}

// The item of the focused node itself, which may be empty or no catalogue item; GetCurrentCatItem
// also looks at the nodes above.
TLinesItem *TF_CustomCatTreeForm::GetCurrentListItem() const
{
    const TTreeListNode *node = FList ? FList->FocusedNode() : nullptr;
    return node ? node->Item() : nullptr;
}

TCatItem *TF_CustomCatTreeForm::GetCurrentCatItem() const { return FList ? FList->CurrentCatItem() : nullptr; }

bool TF_CustomCatTreeForm::SelectAllowed() const
{
    const TCatItem *item = GetCurrentCatItem();
    const TCatDisplayMode mode = DisplayModeOfCat();
    if (!item || (mode != cdmSelectItem && mode != cdmEditandSelectItems))
        return false;
    const auto *tree = qobject_cast<const TCatDlgTreeList *>(LinkedDlg.data());
    // The value is a set of bits, one for each tree level, not a highest level: 6 has bits 1 and 2
    // and allows levels 1 and 2 but not 0. Zero allows all levels. Levels above 31 have no bit and
    // are refused, which also keeps the shift valid.
    if (tree && tree->GetSelectableMaxLevelItems() != 0) {
        const int level = item->GetTreeLevel();
        return level <= 31 && (tree->GetSelectableMaxLevelItems() & (1u << level));
    }
    return true;
}

// The base class settles the catalogue's current item; the symbol handed out comes from the
// focused row.
void TF_CustomCatTreeForm::SelectCurrent()
{
    TF_CustomCatSplitForm::SelectCurrent();
    const TCatItem *item = GetCurrentCatItem();
    SelSymbol = item ? item->GetDisplaySymbol() : QString();
    SetModalResult(mrOk);
}

void TF_CustomCatTreeForm::CommitTreeOrder(bool final)
{
    // A final commit happens once, since the items are unbound from the nodes afterwards. Commits
    // that are not final may be repeated before it.
    if (FCommitted || !Created)
        return;
    FCommitted = final;
    if (FList)
        FList->CommitTreeOrder(final);
}

void TF_CustomCatTreeForm::UpdateCommandStates()
{
    // The check marks follow what the list really does. Setting an unchanged mark sends no signal,
    // so this does not start the toggle handlers again.
    if (const TCustomCatTreeList *list = FList) {
        M_MultiLine->setChecked(list->CellAutoHeight);
        M_AutoColWidth->setChecked(list->ColumnAutoWidth);
        M_Format->setEnabled(list->TreeListData() && list->TreeListData()->FormatEnabled);
        M_Sort->setEnabled(list->TreeListData() && list->TreeListData()->SortEnabled);
    }
    TF_CustomCatSplitForm::UpdateCommandStates();
    act_Select->setEnabled(SelectAllowed());
}

void TF_CustomCatTreeForm::RefreshCatalogue()
{
    TCustomCatTreeList *list = FList;
    if (!list) {
        TF_CustomCatSplitForm::RefreshCatalogue();
        return;
    }
    // Filters and options are applied only when the list gets another catalogue; a refresh of the
    // same one leaves its nodes alone.
    if (list->Cat() != Cat) {
        L_LoadingCat->show();
        // The list is emptied before the filters change, so that they do not act on the old
        // catalogue and are all in place when the new one is filled.
        list->SetCat(nullptr);
        list->SetProducerFilter(CatAllProducersText());
        if (const TCatDlg *dlg = LinkedDlg) {
            list->SetTypeFilter(dlg->TypeSet);
            list->SetSymbolFilter(dlg->SymbolList);
            list->SetDisplayProducerList(dlg->Producers);
        }
        list->SetCat(Cat);
        if (const auto *tree = qobject_cast<const TCatDlgTreeList *>(LinkedDlg.data())) {
            // Changing these marks runs the toggle handlers, which pass the option on to the list.
            M_MultiLine->setChecked(tree->HasTreeListDisplayOption(tlWordWrap));
            M_AutoColWidth->setChecked(tree->HasTreeListDisplayOption(tlAutosize));
            if (TQXCustomTreeListData *data = list->TreeListData()) {
                data->SetStoreColMask(tree->HasTreeListDisplayOption(tlStoreColumnsVisibility));
                data->StoreColumnWidths = tree->HasTreeListDisplayOption(tlStoreColumsWidth);
            }
            UpdateCommandStates();
        }
        AfterCatalogueBound();
    }
    // Comes after the binding because it loads the layout, whose key is taken from the catalogue
    // in the list.
    TF_CustomCatSplitForm::RefreshCatalogue();
    int focus = 0;
    // An unknown symbol gives -1, which becomes the first row.
    if (!SelSymbol.trimmed().isEmpty())
        focus = std::max(0, list->LocateSymbol(SelSymbol));
    if (list->AbsoluteCount() > 0)
        list->FocusAbsolute(focus);
    if (list->isVisible())
        list->setFocus();
    L_LoadingCat->hide();
    TL_ItemsChange();
}

void TF_CustomCatTreeForm::ShowSelSymbolItem()
{
    // The base class binds the right catalogue and fills the list; only then do the row indexes
    // below mean anything.
    TF_CustomCatSplitForm::ShowSelSymbolItem();
    TCustomCatTreeList *list = FList;
    if (!list)
        return;
    list->show();
    int index = 0;
    // LocateSymbol goes by the symbol alone, so with a class the rows are searched here and the
    // first one matching both is taken.
    if (!SelSymbol.isEmpty() && SelClass) {
        index = -1;
        for (int i = 0; i < list->AbsoluteCount() && index < 0; ++i)
            if (const TLinesItem *item = list->AbsoluteItem(i)->Item();
                item && item->GetDisplaySymbol() == SelSymbol && item->ItemMetaObject()->inherits(SelClass))
                index = i;
    } else if (!SelSymbol.isEmpty()) {
        index = list->LocateSymbol(SelSymbol);
    } else if (ErrorItem) {
        index = list->IndexOfIdent(ErrorItem->ItemIdent());
    }
    list->FocusAbsolute(std::max(0, index));
    TCatItem *item = GetCurrentCatItem();
    // With an error the item is asked to lead to the faulty place, and the list does not take the
    // keyboard focus away from it.
    if (ErrorItem && item)
        item->LocateError(ErrorItem.get());
    else if (list->isVisible())
        list->setFocus();
    UpdateCommandStates();
}

void TF_CustomCatTreeForm::SetDisplayMode(TCatFormDisplayMode mode)
{
    const TCatFormDisplayMode before = DisplayMode;
    TF_CustomCatSplitForm::SetDisplayMode(mode);
    TCustomCatTreeList *list = FList;
    // The base class may have refused the change, for a fixed or unchanged mode; then nothing else
    // is touched.
    if (!list || before == DisplayMode)
        return;
    // The number is carried over as it is, so both enumerations must keep the same order.
    list->ListMode = TCatListMode(int(DisplayMode));
    // Focusing the same row again brings it into view after the list has moved.
    list->FocusAbsolute(list->FocusedAbsoluteIndex());
    if (DisplayMode == TCatFormDisplayMode::cfdm_ListAll)
        FreeCatEditorForms(list->Cat());
}

void TF_CustomCatTreeForm::PlaceListControls(QWidget *parent) { TF_CustomCatSplitForm::PlaceListControls(parent); }

// Builds the name for the stored columns. Owner "Module", catalogue "Cat" and the list on the left
// give "Module_Cat_Left"; the other two modes share "_Top". Without an owner the file name is used
// with other characters replaced, so "a-b.cat" becomes "a_b_cat".
QString TF_CustomCatTreeForm::ListLayoutKey() const
{
    // The list's own catalogue goes first: after BindChainCat the list still holds the former one
    // until it is refreshed.
    const TCustomCat *cat = FList ? FList->Cat() : nullptr;
    if (!cat)
        cat = Cat;
    if (!cat)
        return {};
    QString key;
    if (const QObject *owner = cat->parent())
        key = owner->objectName();
    else
        key = QString(cat->GetFileName()).replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z_]")),
                                                  QStringLiteral("_"));
    key += QLatin1Char('_') + cat->objectName();
    key += DisplayMode == TCatFormDisplayMode::cfdm_ListLeft ? QStringLiteral("_Left") : QStringLiteral("_Top");
    return key;
}

void TF_CustomCatTreeForm::LoadListLayout()
{
    const QString key = ListLayoutKey();
    if (FList && !key.isEmpty())
        FList->LoadLayout(key, KWindowSettings);
}

void TF_CustomCatTreeForm::SaveListLayout()
{
    const QString key = ListLayoutKey();
    if (FList && !key.isEmpty())
        FList->SaveLayout(key, KWindowSettings);
}

void TF_CustomCatTreeForm::TL_ItemsChange()
{
    const TCustomCatTreeList *list = FList;
    const int at = list ? list->FocusedAbsoluteIndex() : -1;
    const int count = list ? list->AbsoluteCount() : 0;
    // The index counts from 0 and the label from 1: index 4 of 20 rows reads "5 : 20". Without a
    // focused row the label is empty.
    L_ItemsNo->setText(at >= 0 && count > 0 ? QString::number(at + 1) + QStringLiteral(" : ") + QString::number(count)
                                            : QString());
    UpdateCommandStates();
}

void TF_CustomCatTreeForm::TL_ItemsDblClick() { ExecuteDefaultAction(); }

// ------------------------------------------------------------------ TF_CatTreeForm

TF_CatTreeForm::TF_CatTreeForm(QObject *owner, TCatDlg *dlg) : TF_CustomCatTreeForm(owner, dlg)
{
    TL_Items = new TCatTreeList(P_List);
    TL_Items->setObjectName(QStringLiteral("TL_Items"));
    TL_Items->SetMinRowHeight(20);
    // Puts the list into the panel and connects its events; the inherited methods work through the
    // pointer set here.
    SetTreeList(TL_Items);
    // This window never moves the catalogue's current item.
    TL_Items->NoSelectionChange = true;
}

TF_CatTreeForm::~TF_CatTreeForm() = default;
