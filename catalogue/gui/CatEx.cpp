/*
 * Runs a catalogue window: a filterable item list on the left, the form of the current item on the
 * right, and a tab bar when the dialog's catalogue has others chained behind it. The constructor
 * builds and wires the widgets, but the dialog's settings and the catalogue are bound at the first
 * activation. From then on FCat is the catalogue on show; changing it means calling BindCatalogue,
 * which refills filters and list, while a change of the current row leads through ItemChanged to a
 * new editor. The outcome leaves through the modal result and SelSymbol, which also carries the
 * start symbol in.
 */
#include "catalogue/gui/CatEx.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatFilterCombos.h"
#include "catalogue/gui/CatFormWidgets.h"
#include "catalogue/gui/CatItemContainers.h"
#include "catalogue/gui/CatSearch.h"
#include "catalogue/gui/EditCatListBox.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/producers/CatProducersModule.h"
#include "controls/gui/panes/OxSplit.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// The hook lives in a function-local static and is returned by reference, so assigning to the
// result installs it. It starts empty, which is why NotifyOwnerForm tests it before calling.
std::function<bool()> &CatExFormPdfMode()
{
    static std::function<bool()> hook;
    return hook;
}

namespace {

constexpr quint8 KWindowSettings = skUserVersion;
constexpr int KTabHeight = 25;
constexpr int KButtonHeight = 25;
constexpr int KComboHeight = 22;
// Lower limit that FormLayout enforces for the list pane, except where the pane was narrowed on
// purpose or the dialog's own width is smaller.
constexpr int KMinListPane = 145;

// The list tells the window when one of its own drags starts and ends.
class TCatExListBox : public TEditCatListBox {
public:
    using TEditCatListBox::TEditCatListBox;
    std::function<void()> OnStartDrag, OnEndDrag;

protected:
    // The two callbacks bracket the base call, so whatever the start callback switches on lasts
    // until the base has returned from its drag. Either callback may be empty.
    void startDrag(Qt::DropActions actions) override
    {
        if (OnStartDrag)
            OnStartDrag();
        TEditCatListBox::startDrag(actions);
        if (OnEndDrag)
            OnEndDrag();
    }
};

// Copies icon and tool tip from the action once and makes no further link to it. Clicks and the
// enabled state of button and action therefore have to be kept in step separately, by connecting
// both to one command and by UpdateControls.
QToolButton *NewSpeedButton(QWidget *parent, const char *name, QAction *action)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->resize(22, 22);
    if (action) {
        button->setIcon(action->icon());
        button->setToolTip(action->toolTip());
    }
    return button;
}

// An empty hint falls back to the caption, and without a key the action gets no shortcut.
QAction *NewAction(QObject *parent, const char *name, const QString &caption, const QString &hint,
                   const QKeySequence &key = {})
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    if (!key.isEmpty())
        action->setShortcut(key);
    return action;
}

QString DialogSection(const TCatDlg *dlg) { return TF_CatSearch::SettingsSection(dlg); }

// The field set of the dialog as the item fields the catalogue tests.
quint64 SearchFieldBits(const TCatDlg &dlg)
{
    // Field id n becomes bit n, so a set holding ids 1 and 3 gives 2 + 8 = 10. The shifted one
    // must be 64 bits wide, because ids from 32 upwards would not fit an int.
    quint64 bits = 0;
    for (int id = 0; id < 64; ++id)
        if (ByteSetHas(dlg.SearchFields, id))
            bits |= quint64(1) << id;
    return bits;
}

} // namespace

// ------------------------------------------------------------------ TF_CatEx

TF_CatEx::TF_CatEx(QObject *owner, int modeValue, TCatDlg *dlg)
    : TdxBar_Form(owner), FDlg(dlg), FCat(dlg ? dlg->GetCat() : nullptr), FModeValue(modeValue)
{
    setObjectName(QStringLiteral("F_CatEx"));
    setProperty("HelpContext", 62130);
    setMinimumSize(795 - 8, 580 - 38);
    QXTabControl = new QTabBar(this);
    QXTabControl->setObjectName(QStringLiteral("QXTabControl"));
    QXTabControl->setExpanding(false);
    oxSplit1 = new ToxSplit(this);
    oxSplit1->setObjectName(QStringLiteral("oxSplit1"));
    oxSplit1->SetOrientation(oxsVert);
    oxSplit1->SetBarWidth(4);
    oxPane1 = new ToxScrollPane(oxSplit1);
    oxPane1->setObjectName(QStringLiteral("oxPane1"));
    oxPane2 = new ToxScrollPane(oxSplit1);
    oxPane2->setObjectName(QStringLiteral("oxPane2"));
    // The inner widgets follow the size of their pane and the panes show no scroll bars, so P_List
    // and P_Item must be laid out again at each resize; the event filter installed below does
    // that.
    for (ToxScrollPane *pane : {oxPane1, oxPane2}) {
        pane->setWidgetResizable(true);
        pane->setFrameShape(QFrame::NoFrame);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    P_List = new QWidget;
    P_List->setObjectName(QStringLiteral("P_List"));
    oxPane1->setWidget(P_List);
    P_Item = new QWidget;
    P_Item->setObjectName(QStringLiteral("P_Item"));
    oxPane2->setWidget(P_Item);
    oxSplit1->Loaded();
    oxSplit1->SetPositionX(228);
    P_List->installEventFilter(this);
    P_Item->installEventFilter(this);

    SymboleItems = NewLabel(P_List, "SymboleItems", QStringLiteral("&Symbole:"));
    // The local pointer keeps the derived type, as the two drag callbacks do not exist on the base
    // class.
    auto *list = new TCatExListBox(P_List);
    LB_Items = list;
    LB_Items->setObjectName(QStringLiteral("LB_Items"));
    LB_Items->NeedAllItemData = true;
    LB_Items->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QFont font = LB_Items->font();
    font.setBold(true);
    font.setPixelSize(12);
    LB_Items->setFont(font);
    // The list stays hidden until the first activation has filled it; Label2 covers the same
    // rectangle in the meantime.
    LB_Items->hide();
    SymboleItems->setBuddy(LB_Items);
    list->OnStartDrag = [this] { StartDragScroll(); };
    list->OnEndDrag = [this] { EndDragScroll(); };
    Label2 = NewLabel(P_List, "Label2", LoadNumberedText(9150));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);

    // ---- commands
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("dxBarPopupMenu"));
    const QStyle *look = style();
    M_Characteristics = NewAction(this, "M_Characteristics", LoadNumberedText(9160), LoadNumberedText(9161));
    M_ProducerInfo = NewAction(this, "M_ProducerInfo", QStringLiteral("Informationen über den Hersteller"),
                               QStringLiteral("Zeigt Informationen über den Hersteller des angezeigten Elements an."));
    M_Select = NewAction(this, "M_Select", QStringLiteral("Auswählen"), LoadNumberedText(9158));
    M_Insert = NewAction(this, "M_Insert", QStringLiteral("Einfügen"), QStringLiteral("Fügt ein neues Element ein."),
                         QKeySequence(Qt::Key_Insert));
    M_Insert->setIcon(look->standardIcon(QStyle::SP_FileIcon));
    M_Delete = NewAction(this, "M_Delete", QStringLiteral("Löschen"),
                         QStringLiteral("Löscht die markierten Elemente."), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    M_Delete->setIcon(look->standardIcon(QStyle::SP_TrashIcon));
    M_SelectAll = NewAction(this, "M_SelectAll", QStringLiteral("Alle markieren"),
                            QStringLiteral("Markiert alle Elemente der Liste."), QKeySequence(Qt::CTRL | Qt::Key_A));
    M_SelectAll->setIcon(look->standardIcon(QStyle::SP_DialogYesButton));
    M_OpenFile = NewAction(this, "M_OpenFile", QStringLiteral("Öffnen..."),
                           QStringLiteral("Liest Elemente aus einer Datei."));
    M_OpenFile->setIcon(look->standardIcon(QStyle::SP_DialogOpenButton));
    M_SaveFile = NewAction(this, "M_SaveFile", QStringLiteral("Speichern..."),
                           QStringLiteral("Speichert die markierten Elemente in einer Datei."));
    M_SaveFile->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
    M_Search = NewAction(this, "M_Search", QStringLiteral("Suchen"), LoadNumberedText(9159),
                         QKeySequence(Qt::CTRL | Qt::Key_F));
    M_Search->setIcon(look->standardIcon(QStyle::SP_FileDialogContentsView));
    M_Ok = NewAction(this, "M_Ok", QStringLiteral("Übernehmen"), QStringLiteral("Übernimmt die Änderungen."));
    M_Ok->setIcon(look->standardIcon(QStyle::SP_DialogApplyButton));
    M_Cancel = NewAction(this, "M_Cancel", QStringLiteral("Verwerfen"), QStringLiteral("Verwirft die Änderungen."));
    M_Cancel->setIcon(look->standardIcon(QStyle::SP_DialogCancelButton));
    PopupMenu->addActions({M_Characteristics, M_ProducerInfo, M_Select});
    PopupMenu->addSeparator();
    PopupMenu->addActions({M_Insert, M_Delete, M_SelectAll});
    PopupMenu->addSeparator();
    PopupMenu->addActions({M_OpenFile, M_SaveFile, M_Search});
    PopupMenu->addSeparator();
    PopupMenu->addActions({M_Ok, M_Cancel});
    // The form gets the actions as well as the menu, because a shortcut needs its action on a
    // widget of the active window and a closed popup menu does not provide that.
    addActions(PopupMenu->actions());
    for (QAction *action : PopupMenu->actions())
        action->setShortcutContext(Qt::WindowShortcut);
    LB_Items->setContextMenuPolicy(Qt::CustomContextMenu);
    // The state of the search command is worked out when the menu opens: with the search panel
    // open it follows the panel's own button, otherwise it is enabled.
    connect(LB_Items, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        M_Search->setEnabled(!FSearch || FSearch->Btn_Search->isEnabled());
        PopupMenu->popup(LB_Items->mapToGlobal(at));
    });

    P_ToolBar = new QWidget(P_List);
    P_ToolBar->setObjectName(QStringLiteral("P_ToolBar"));
    SB_Ok = NewSpeedButton(P_ToolBar, "SB_Ok", M_Ok);
    SB_Cancel = NewSpeedButton(P_ToolBar, "SB_Cancel", M_Cancel);
    SB_Insert = NewSpeedButton(P_ToolBar, "SB_Insert", M_Insert);
    SB_Delete = NewSpeedButton(P_ToolBar, "SB_Delete", M_Delete);
    SB_OpenFile = NewSpeedButton(P_ToolBar, "SB_OpenFile", M_OpenFile);
    SB_SaveFile = NewSpeedButton(P_ToolBar, "SB_SaveFile", M_SaveFile);
    SB_SelectAll = NewSpeedButton(P_ToolBar, "SB_SelectAll", M_SelectAll);
    SB_Search = NewSpeedButton(P_ToolBar, "SB_Search", M_Search);
    SB_Search->setCheckable(true);
    // Lays the buttons side by side with a gap of one pixel. Eight buttons of 22 pixels start at
    // 0, 23, 46 and so on, and leave x at 184, the width of the bar.
    int x = 0;
    for (QToolButton *b : {SB_Ok, SB_Cancel, SB_Insert, SB_Delete, SB_OpenFile, SB_SaveFile, SB_SelectAll, SB_Search}) {
        b->move(x, 1);
        x += b->width() + 1;
    }
    P_ToolBar->resize(x, 24);
    Label5 = NewLabel(P_List, "Label5", LoadNumberedText(9151));
    L_ElNo = NewLabel(P_List, "L_ElNo", QString());
    L_ElNo->setToolTip(LoadNumberedText(9152));
    L_SelProducer = NewLabel(P_List, "L_SelProducer", LoadNumberedText(9153));
    CB_SelProducer = new TProdComboBox(P_List);
    CB_SelProducer->setObjectName(QStringLiteral("CB_SelProducer"));
    CB_SelProducer->setToolTip(LoadNumberedText(9154));
    L_SelProducer->setBuddy(CB_SelProducer);
    Sbtn_AllProd = new QToolButton(P_List);
    Sbtn_AllProd->setObjectName(QStringLiteral("Sbtn_AllProd"));
    Sbtn_AllProd->setText(QStringLiteral("*"));
    Sbtn_AllProd->setToolTip(LoadNumberedText(2310));
    Sbtn_AllProd->resize(22, KComboHeight);

    // The type filter belongs to the form and not to the list pane, since FormLayout places it in
    // the bottom row next to the buttons.
    P_SelTyp = new QWidget(this);
    P_SelTyp->setObjectName(QStringLiteral("P_SelTyp"));
    L_SelTyp = NewLabel(P_SelTyp, "L_SelTyp", LoadNumberedText(9155));
    P_SelTyp->resize(L_SelTyp->width() + 4, 16);
    CB_SelTyp = new TTypesComboBox(this);
    CB_SelTyp->setObjectName(QStringLiteral("CB_SelTyp"));
    CB_SelTyp->setToolTip(LoadNumberedText(9156));
    L_SelTyp->setBuddy(CB_SelTyp);
    Sbtn_AllTypes = new QToolButton(this);
    Sbtn_AllTypes->setObjectName(QStringLiteral("Sbtn_AllTypes"));
    Sbtn_AllTypes->setText(QStringLiteral("*"));
    Sbtn_AllTypes->setToolTip(QStringLiteral("Alle"));
    Sbtn_AllTypes->resize(22, KComboHeight);
    Btn_CloseInfo = NewButton(this, "Btn_CloseInfo", LoadNumberedText(9160), LoadNumberedText(9161));
    Btn_Select = NewButton(this, "Btn_Select", QStringLiteral("Auswählen"), LoadNumberedText(9157));
    Btn_Select->setDefault(true);
    Btn_Cancel = NewButton(this, "Btn_Cancel", QStringLiteral("Abbrechen"), QString());
    Btn_Help = NewButton(this, "Btn_Help", QStringLiteral("Hilfe"), QString());
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(50);

    CB_SelProducer->SetAllItemsControl(Sbtn_AllProd);
    CB_SelProducer->SetCatListModel(LB_Items->CatModel());
    CB_SelTyp->SetAllItemsControl(Sbtn_AllTypes);
    CB_SelTyp->SetCatListModel(LB_Items->CatModel());
    CB_SelTyp->SetProdComboBox(CB_SelProducer);

    // ---- wiring
    LB_Items->OnChangeItem = [this](QObject *, TCatItem *item) { ItemChanged(item); };
    LB_Items->OnChange = [this](QObject *) { UpdateControls(); };
    // Shows the bare count after a refill; UpdateControls replaces it with position and count once
    // a row is current.
    LB_Items->OnListUpdateEnd = [this](QObject *) {
        L_ElNo->setText(QString::number(LB_Items->Count()));
        L_ElNo->adjustSize();
    };
    // A double click selects where the select button is offered. The test uses isHidden, which
    // reflects the button's own flag and not whether the window is on screen.
    connect(LB_Items, &QAbstractItemView::doubleClicked, this, [this] {
        if (!Btn_Select->isHidden())
            SelectClick();
    });
    connect(Btn_Select, &QPushButton::clicked, this, &TF_CatEx::SelectClick);
    connect(M_Select, &QAction::triggered, this, &TF_CatEx::SelectClick);
    connect(Btn_CloseInfo, &QPushButton::clicked, this, &TF_CatEx::SimpleViewClick);
    connect(M_Characteristics, &QAction::triggered, this, &TF_CatEx::SimpleViewClick);
    connect(M_ProducerInfo, &QAction::triggered, this, [this] {
        const TCatItem *item = LB_Items->CurrentItem();
        if (item && !item->GetDisplayProducer().trimmed().isEmpty() && ProducerCatalogueHooks().ShowProducerCard)
            ProducerCatalogueHooks().ShowProducerCard(item->GetDisplayProducer());
    });
    // The symbol is copied before PostEdit because the item behind the pointer may not be the same
    // afterwards. The item is then looked up again by symbol; if that fails the first item becomes
    // current, and in an empty catalogue none does.
    auto okCommand = [this] {
        const TCatItem *former = LB_Items->CurrentItem();
        const QString symbol = former ? former->GetSymbol() : QString();
        LB_Items->PostEdit();
        if (TCustomCat *cat = FCat) {
            TCatItem *item = symbol.isEmpty() ? nullptr : cat->FindBySymbol(symbol, true);
            if (!item && cat->GetCount() > 0)
                item = cat->GetCatItem(0);
            cat->SetCurrentItem(item);
        }
        UpdateControls();
    };
    connect(SB_Ok, &QToolButton::clicked, this, okCommand);
    connect(M_Ok, &QAction::triggered, this, okCommand);
    auto cancelCommand = [this] {
        LB_Items->CancelEdit();
        UpdateControls();
    };
    connect(SB_Cancel, &QToolButton::clicked, this, cancelCommand);
    connect(M_Cancel, &QAction::triggered, this, cancelCommand);
    // A pending edit is cancelled before the window closes, because closeEvent posts pending edits
    // in the edit modes and would otherwise keep what the user wanted to drop. SelSymbol stays as
    // it is.
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] {
        if (!P_ToolBar->isHidden() && !SB_Cancel->isHidden())
            LB_Items->CancelEdit();
        SetModalResult(mrCancel);
        if (NonModal)
            close();
    });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    auto insertCommand = [this] {
        LB_Items->InsertNewRow();
        UpdateControls();
    };
    connect(SB_Insert, &QToolButton::clicked, this, insertCommand);
    connect(M_Insert, &QAction::triggered, this, insertCommand);
    // Both filters are refilled after a deletion, since the producers and types they offer depend
    // on the items left in the catalogue.
    auto deleteCommand = [this] {
        LB_Items->DeleteSelected();
        CB_SelProducer->FillItems();
        CB_SelTyp->FillItems();
        UpdateControls();
    };
    connect(SB_Delete, &QToolButton::clicked, this, deleteCommand);
    connect(M_Delete, &QAction::triggered, this, deleteCommand);
    auto selectAllCommand = [this] { LB_Items->SelectAllRows(); };
    connect(SB_SelectAll, &QToolButton::clicked, this, selectAllCommand);
    connect(M_SelectAll, &QAction::triggered, this, selectAllCommand);
    // Without a current row the index is -1, which is raised to 0 so that loading starts at the
    // first row. The filters are refilled because the file can bring new producers and types.
    auto openCommand = [this] {
        LB_Items->LoadItemsFromFile(std::max(0, LB_Items->ItemIndex()), QString());
        CB_SelProducer->FillItems();
        CB_SelTyp->FillItems();
        UpdateControls();
    };
    connect(SB_OpenFile, &QToolButton::clicked, this, openCommand);
    connect(M_OpenFile, &QAction::triggered, this, openCommand);
    auto saveCommand = [this] { LB_Items->StoreItemsToFile(QString()); };
    connect(SB_SaveFile, &QToolButton::clicked, this, saveCommand);
    connect(M_SaveFile, &QAction::triggered, this, saveCommand);
    // The toolbar button toggles the panel, while the menu command and its shortcut go through
    // SearchCommand, which starts a search when the panel is already open.
    connect(SB_Search, &QToolButton::clicked, this, [this] {
        if (FSearch)
            CloseSearch();
        else
            OpenSearch();
    });
    connect(M_Search, &QAction::triggered, this, &TF_CatEx::SearchCommand);
    // The activated signal comes from user choices and not from setCurrentIndex, so BindCatalogue
    // can preset the combos without running FiltersChanged.
    connect(CB_SelProducer, &QComboBox::activated, this, &TF_CatEx::FiltersChanged);
    connect(CB_SelTyp, &QComboBox::activated, this, &TF_CatEx::FiltersChanged);
    connect(Sbtn_AllProd, &QToolButton::clicked, this, &TF_CatEx::FiltersChanged);
    connect(Sbtn_AllTypes, &QToolButton::clicked, this, &TF_CatEx::FiltersChanged);
    connect(Timer, &QTimer::timeout, this, &TF_CatEx::DragScrollTick);
    // The tab bar emits this signal for changes made by code too, so such changes are wrapped in
    // FTabChanging to keep TabChange from running halfway through them.
    connect(QXTabControl, &QTabBar::currentChanged, this, [this] {
        if (!FTabChanging)
            TabChange();
    });
    // The pointer position is fetched through a replaceable function and is relative to the list,
    // so a negative y means above it.
    DragPointer = [this] { return LB_Items->mapFromGlobal(QCursor::pos()); };

    // ---- the list side and the display mode
    const TCatDlg *d = FDlg;
    const bool editing = EditMode();
    P_ToolBar->setVisible(editing);
    Btn_CloseInfo->setVisible(!editing && d && d->HasOption(voInfoItemBtn));
    // Buttons without a function here.
    for (QToolButton *b : {SB_OpenFile, SB_SaveFile})
        b->setVisible(true);
    // Selecting and viewing lose the edit commands from the menu, and viewing loses the select
    // command too. The remaining modes edit items and get dragging and multiple selection instead.
    switch (DisplayMode()) {
    case cdmSelectItem:
        for (QAction *a : {M_Ok, M_Cancel, M_Insert, M_Delete, M_OpenFile, M_SaveFile, M_SelectAll})
            PopupMenu->removeAction(a);
        break;
    case cdmViewItems:
        for (QAction *a : {M_Ok, M_Cancel, M_Insert, M_Delete, M_OpenFile, M_SaveFile, M_SelectAll, M_Select})
            PopupMenu->removeAction(a);
        break;
    default:
        LB_Items->setDragEnabled(true);
        LB_Items->setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    }
    // The default size comes first, so that a stored placement loaded next can replace it.
    resize(795 - 8, 580 - 38);
    if (d && d->GetStoreSize())
        LoadFormPlacementAs(this, d->objectName(), true, KWindowSettings);
    // PaneListResize insets the list by 2 pixels on either side, so a list width of 200 needs a
    // pane of 204. A dialog without a width gets 219. FListWidth stays the reference that
    // NotifyOwnerForm returns to.
    FListWidth = d && d->GetItemsListBoxWidth() > 0 ? d->GetItemsListBoxWidth() + 4 : 219;
    oxSplit1->SetPositionX(FListWidth);
}

TF_CatEx::~TF_CatEx()
{
    Timer->stop();
    delete FSearch.data();
    if (TCustomCat *cat = FCat) {
        // An exception that leaves a destructor ends the program, so whatever a selection handler
        // throws here is dropped.
        try {
            cat->ItemSelChange(nullptr, false);
        } catch (...) {
        }
    }
    // The catalogues hold a plain pointer to the editor, which goes down with this window, so the
    // pointer is taken back first.
    ReleaseEditor();
    TCatDlg *dlg = FDlg;
    if (dlg && dlg->GetStoreSize())
        SaveFormPlacementAs(this, dlg->objectName(), KWindowSettings);
    const QString section = DialogSection(dlg);
    // The tab is stored when tabs are on show; a window without them leaves the stored value
    // alone.
    if (TabsShown() && !section.isEmpty())
        WriteSettingByte(quint8(QXTabControl->currentIndex()), section, QStringLiteral("CatTabIndex"), KWindowSettings);
    // Clears the registration if it still names this window, so a form registered in its place is
    // not lost.
    if (dlg && dlg->OwnShownForm() == this)
        dlg->SetShownForm(nullptr);
}

// The list's catalogue decides the mode, as that is what the user sees. Until the list has one,
// FCat answers, and without either the window behaves as a plain selection. The test of LB_Items
// covers calls before the list is built.
int TF_CatEx::DisplayMode() const
{
    if (const TCustomCat *cat = LB_Items ? LB_Items->Cat() : nullptr)
        return cat->GetDisplayMode();
    if (const TCustomCat *cat = FCat)
        return cat->GetDisplayMode();
    return cdmSelectItem;
}

bool TF_CatEx::EditMode() const
{
    const int mode = DisplayMode();
    return mode == cdmEditItems || mode == cdmEditandSelectItems;
}

// Walks the chain from the dialog's catalogue: position 0 is that catalogue, position 2 is two
// links further, and past the end the answer is null. Callers loop until they get null; the limit
// of 1000 makes those loops end even if the chain closes into a ring.
TCustomCat *TF_CatEx::ChainCat(int position) const
{
    const TCatDlg *dlg = FDlg;
    TCustomCat *cat = dlg ? dlg->GetCat() : nullptr;
    for (int i = 0; cat && i < position && i < 1000; ++i)
        cat = cat->GetNextCat();
    return position < 1000 ? cat : nullptr;
}

// Tests the bar's own hidden flag, because isVisible would be false before the window is shown and
// after it is closed, and both SetDlg and the destructor ask at such times.
bool TF_CatEx::TabsShown() const { return !QXTabControl->isHidden() && QXTabControl->count() > 0; }

// Carries the dialog's settings over to the widgets. Tabs have to be settled before FormLayout,
// which reserves their height, and the type restriction is set before BindCatalogue fills the type
// filter. Without a dialog nothing is bound.
void TF_CatEx::SetDlg()
{
    const TCatDlg *dlg = FDlg;
    if (!dlg)
        return;
    setWindowTitle(StripMarkup(dlg->GetCaption()));
    SymboleItems->setText(dlg->GetListCaption());
    SymboleItems->adjustSize();
    if (dlg->GetHelpContext() != 0)
        setProperty("HelpContext", dlg->GetHelpContext());
    // The button gives way to the edit toolbar: it appears if the dialog asks for it and the
    // toolbar is hidden.
    Btn_CloseInfo->setVisible(dlg->HasOption(voInfoItemBtn) && P_ToolBar->isHidden());
    for (QWidget *w : std::initializer_list<QWidget *>{CB_SelProducer, L_SelProducer, Sbtn_AllProd})
        w->setVisible(dlg->HasOption(voSelProd));
    const int mode = DisplayMode();
    Btn_Select->setVisible(mode == cdmSelectItem || mode == cdmEditandSelectItems);
    Btn_Cancel->setText(mode == cdmSelectItem || mode == cdmEditandSelectItems ? QStringLiteral("Abbrechen")
                                                                               : QStringLiteral("Schließen"));
    for (QWidget *w : std::initializer_list<QWidget *>{P_SelTyp, CB_SelTyp, Sbtn_AllTypes})
        w->setVisible(dlg->HasOption(voSeltyp));
    CB_SelTyp->SetTypeRestriction(dlg->TypeSet);

    // Tabs: one per catalogue of the chain, unless the next one is empty outside the edit modes.
    const TCustomCat *head = ChainCat(0);
    const TCustomCat *next = head ? head->GetNextCat() : nullptr;
    // Removing and adding tabs moves the current tab, which would run TabChange while the bar is
    // incomplete.
    FTabChanging = true;
    while (QXTabControl->count() > 0)
        QXTabControl->removeTab(0);
    // The second catalogue alone decides. If it is empty, a selecting window shows no tabs, while
    // an editing window still shows them so that items can be put into it.
    if (!next || (next->GetCount() == 0 && !EditMode())) {
        QXTabControl->hide();
    } else {
        for (int i = 0; TCustomCat *cat = ChainCat(i); ++i) {
            const int tab = QXTabControl->addTab(cat->GetCaption());
            QXTabControl->setTabToolTip(tab, cat->GetHint());
        }
        QXTabControl->show();
    }
    FTabChanging = false;
    const QString section = DialogSection(dlg);
    if (TabsShown() && !section.isEmpty()) {
        const int tab = ReadSettingByte(section, QStringLiteral("CatTabIndex"), KWindowSettings, 0);
        // The stored index may stem from a longer chain, so it is checked against the tabs
        // present. TabChange is called by hand because setCurrentIndex emits nothing when that tab
        // is already current.
        if (tab < QXTabControl->count()) {
            FTabChanging = true;
            QXTabControl->setCurrentIndex(tab);
            FTabChanging = false;
            TabChange();
        }
    }
    FormLayout();
    BindCatalogue();
}

// The first activation does the loading, later ones refresh the controls. Both changeEvent and the
// timer set in showEvent lead here, whichever comes first.
void TF_CatEx::FormActivate()
{
    if (!FFirstActivation) {
        UpdateControls();
        return;
    }
    // Cleared before the work starts, so an activation that arrives while the catalogue is loading
    // cannot start it a second time.
    FFirstActivation = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetDlg();
    if (EditMode())
        LB_Items->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The catalogue of the chain that holds the start symbol becomes current.
    TCustomCat *head = ChainCat(0);
    if (head && head->GetNextCat() && !SelSymbol.isEmpty()) {
        for (int i = 0; TCustomCat *cat = ChainCat(i); ++i) {
            TCustomCat *next = cat->GetNextCat();
            // The link to the next catalogue is taken out during the lookup so that a hit belongs
            // to this catalogue and not to a later one. It is put back before the loop goes on,
            // since ChainCat needs it to reach the next position.
            if (next)
                cat->SetNextCat(nullptr);
            const bool hit = cat->FindByDisplaySymbol(SelSymbol, true) != nullptr;
            if (next)
                cat->SetNextCat(next);
            if (hit) {
                if (cat != FCat) {
                    FCat = cat;
                    BindCatalogue();
                }
                // The catalogue is bound already, so the tab is moved silently. This overrides the
                // tab restored by SetDlg.
                FTabChanging = true;
                if (TabsShown() && i < QXTabControl->count())
                    QXTabControl->setCurrentIndex(i);
                FTabChanging = false;
                break;
            }
        }
    }
    QApplication::restoreOverrideCursor();
    Label2->hide();
    LB_Items->show();
    if (StartWithSearch) {
        OpenSearch();
        FSearch->SetSearchText(SelSymbol);
        if (!SelSymbol.isEmpty())
            RunSearch();
    } else {
        // A missing start symbol, or one the list does not show, gives -1 and the first row is
        // taken instead. ChangeItem then brings up the editor for that row.
        const int row = SelSymbol.trimmed().isEmpty() ? -1 : LB_Items->CatModel()->RowOfDisplaySymbol(SelSymbol);
        LB_Items->SetItemIndex(row >= 0 ? row : 0);
        LB_Items->ChangeItem();
        LB_Items->setFocus();
    }
    UpdateControls();
}

// Puts FCat into both filters and the list. The list is filled after both filters are set, so it
// is built once with the final choice.
void TF_CatEx::BindCatalogue()
{
    TCustomCat *cat = FCat;
    CB_SelTyp->SetCat(cat);
    CB_SelProducer->SetCat(cat);
    LB_Items->SetCat(cat);
    // The preset producer counts when there is no start symbol, because filtering by producer
    // could hide the very item to be shown. An unknown producer gives -1 from findText and falls
    // back to row 0.
    int producer = 0;
    if (!ProducerText.isEmpty() && SelSymbol.trimmed().isEmpty())
        producer = std::max(0, CB_SelProducer->findText(ProducerText));
    for (auto [combo, row] : {std::pair<TProdComboBox *, int>{CB_SelTyp, 0}, {CB_SelProducer, producer}})
        if (combo->count() > row && combo->currentIndex() != row) {
            // Setting the index from code does not emit activated, so the selection has to be
            // applied by hand. A combo that is too short or already on the row is left alone.
            combo->setCurrentIndex(row);
            combo->ApplySelection();
            combo->UpdateAllItemsControl();
        }
    LB_Items->FillList();
    UpdateControls();
}

void TF_CatEx::TabChange()
{
    if (!TabsShown())
        return;
    // The search panel is closed while FCat is still the former catalogue, so the list drops the
    // search state before another catalogue is bound.
    if (FSearch)
        CloseSearch();
    TCustomCat *cat = ChainCat(QXTabControl->currentIndex());
    TCustomCat *head = ChainCat(0);
    if (!cat || cat == FCat)
        return;
    // Handlers are installed on the head of the chain, so a later catalogue borrows those it
    // lacks. Without OnGetFormEx, ItemChanged would bring up no editor for it. Handlers of its own
    // are kept.
    if (head && cat != head) {
        if (!cat->OnGetFormEx)
            cat->OnGetFormEx = head->OnGetFormEx;
        if (!cat->OnItemSelChange)
            cat->OnItemSelChange = head->OnItemSelChange;
        if (!cat->OnGetDocItems)
            cat->OnGetDocItems = head->OnGetDocItems;
    }
    cat->SetViewEx(true);
    FCat = cat;
    BindCatalogue();
}

void TF_CatEx::UpdateControls()
{
    const TCatItem *item = LB_Items->CurrentItem();
    Btn_CloseInfo->setEnabled(item != nullptr);
    Btn_Select->setEnabled(item != nullptr);
    const int count = LB_Items->Count();
    const int row = LB_Items->ItemIndex();
    // Row 4 of 120 items reads "5 : 120"; without a current row just "120" is shown.
    L_ElNo->setText(row >= 0 && count > 0 ? QString::number(row + 1) + QStringLiteral(" : ") + QString::number(count)
                                          : QString::number(count));
    L_ElNo->adjustSize();
    // The rest concerns the edit toolbar and the commands behind it.
    if (P_ToolBar->isHidden())
        return;
    const bool lines = count > 0;
    SB_Ok->setEnabled(lines);
    SB_Cancel->setEnabled(lines);
    SB_Insert->setEnabled(LB_Items->CanInsert());
    SB_Delete->setEnabled(LB_Items->CanDelete());
    // Stays enabled while the panel is open, even when the search found nothing, so that the same
    // button can close it.
    SB_Search->setEnabled(lines || FSearch);
    SB_OpenFile->setEnabled(LB_Items->CanOpen());
    SB_SaveFile->setEnabled(LB_Items->CanSave());
    SB_SelectAll->setEnabled(lines && LB_Items->selectionMode() != QAbstractItemView::SingleSelection);
    M_Insert->setEnabled(SB_Insert->isEnabled() && !FSearch);
    M_Delete->setEnabled(SB_Delete->isEnabled() && !FSearch);
}

void TF_CatEx::SelectClick()
{
    const TCatItem *item = LB_Items->CurrentItem();
    SelSymbol = item ? item->GetDisplaySymbol() : QString();
    SetModalResult(mrOk);
    if (NonModal)
        close();
}

void TF_CatEx::SimpleViewClick()
{
    const TCatItem *item = LB_Items->CurrentItem();
    SelSymbol = item ? item->GetDisplaySymbol() : QString();
    // This result sets the case apart from SelectClick, which stores the symbol in the same way
    // but answers mrOk. Without a current item the symbol is empty.
    SetModalResult(mrRetry);
    if (NonModal)
        close();
}

// The search is closed first, so the list is refilled by the filters and not by the matches of an
// earlier search.
void TF_CatEx::FiltersChanged()
{
    if (FSearch)
        CloseSearch();
    LB_Items->FillList();
    UpdateControls();
}

// ---- the search panel

void TF_CatEx::SearchCommand()
{
    if (FSearch)
        RunSearch();
    else
        OpenSearch();
}

void TF_CatEx::OpenSearch()
{
    if (FSearch)
        return;
    SB_Search->setChecked(true);
    // The pending edit is posted before the edit commands are switched off below.
    LB_Items->PostEdit();
    for (QAction *a : {M_Insert, M_Delete, M_SelectAll, M_OpenFile, M_SaveFile, M_Ok, M_Cancel})
        a->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{SB_Insert, SB_Delete, SB_SelectAll, SB_OpenFile, SB_SaveFile,
                                                       SB_Ok, SB_Cancel})
        w->setEnabled(false);
    auto *panel = new TF_CatSearch(this);
    // Has to be set before PlaceSearchPanel, because the layout reserves room for the panel by
    // looking at FSearch.
    FSearch = panel;
    connect(panel->Btn_Search, &QPushButton::clicked, this, &TF_CatEx::RunSearch);
    connect(panel->SB_Close, &QToolButton::clicked, this, &TF_CatEx::CloseSearch);
    panel->BindSearchDlg(FDlg);
    panel->EmbedInto(P_List);
    panel->setAutoFillBackground(true);
    PlaceSearchPanel();
    panel->show();
    panel->CB_OldStringS->setFocus();
}

// Marks the matching items in the catalogue, then refills the list with the search switched on in
// its model. Without panel, dialog or catalogue nothing happens.
void TF_CatEx::RunSearch()
{
    TF_CatSearch *panel = FSearch;
    TCatDlg *dlg = FDlg;
    TCustomCat *cat = FCat;
    if (!panel || !dlg || !cat)
        return;
    LB_Items->PostEdit();
    // Comes before MarkMatches, which is handed the dialog's search flags and fields, so that the
    // options chosen on the panel are the ones used.
    panel->ApplySearchOptions();
    cat->MarkMatches(panel->SearchText(), dlg->SearchFlags, SearchFieldBits(*dlg));
    LB_Items->CatModel()->SetSearchActive(true);
    LB_Items->FillList();
    // After a search no row is current until the user picks one. The focus goes to the list, or
    // back to the search text when there are no hits.
    LB_Items->clearSelection();
    LB_Items->setCurrentIndex(QModelIndex());
    if (LB_Items->Count() == 0)
        panel->CB_OldStringS->setFocus();
    else
        LB_Items->setFocus();
    UpdateControls();
}

void TF_CatEx::CloseSearch()
{
    TF_CatSearch *panel = FSearch;
    if (!panel)
        return;
    SB_Search->setChecked(false);
    panel->ApplySearchOptions();
    panel->hide();
    // Posted: the panel's own button handler finishes first.
    panel->deleteLater();
    // Cleared before the layout runs, so the list gets the panel's room back and nothing touches
    // the panel while its deletion is pending.
    FSearch = nullptr;
    for (QAction *a : {M_Insert, M_Delete, M_SelectAll, M_OpenFile, M_SaveFile, M_Ok, M_Cancel})
        a->setEnabled(true);
    PaneListResize();
    const TCatItem *current = LB_Items->CurrentItem();
    // The symbol is copied because the refill rebuilds the rows. It finds the same item again in
    // the longer list; if there was none or it is gone, the first row is taken.
    const QString symbol = current ? current->GetDisplaySymbol() : QString();
    LB_Items->PostEdit();
    LB_Items->CatModel()->SetSearchActive(false);
    LB_Items->FillList();
    int row = symbol.isEmpty() ? -1 : LB_Items->CatModel()->RowOfDisplaySymbol(symbol);
    if (row < 0)
        row = 0;
    LB_Items->clearSelection();
    LB_Items->SetItemIndex(row);
    LB_Items->SelectRow(row);
    LB_Items->ChangeItem();
    UpdateControls();
}

// ---- drag scrolling

void TF_CatEx::StartDragScroll()
{
    FDragTop = LB_Items->verticalScrollBar()->value();
    Timer->start();
}

void TF_CatEx::EndDragScroll() { Timer->stop(); }

// Scrolls the list while a drag is held above or below it, faster with growing distance. The list
// scrolls by item, so the steps are rows: 10 pixels outside give 0.25, rounded to 0, plus 1 = 1
// row per tick, and 40 pixels give 4 + 1 = 5. Inside the list nothing moves.
void TF_CatEx::DragScrollTick()
{
    const int y = DragPointer ? DragPointer().y() : 0;
    const int height = LB_Items->viewport()->height();
    QScrollBar *bar = LB_Items->verticalScrollBar();
    int top = bar->value();
    if (y < 0)
        top -= int(std::lround(std::pow(-y / 20.0, 2))) + 1;
    else if (y > height)
        top += int(std::lround(std::pow((y - height) / 20.0, 2))) + 1;
    else
        return;
    // Keeps the value between the first and the last row; the inner maximum keeps the upper bound
    // at 0 for an empty list.
    bar->setValue(qBound(0, top, std::max(0, LB_Items->Count() - 1)));
}

// ---- the item page

void TF_CatEx::ItemChanged(TCatItem *item)
{
    UpdateControls();
    TCustomCat *cat = LB_Items->Cat();
    if (!cat || !cat->OnGetFormEx)
        return;
    TCatItem *shown = item;
    // In the edit modes the form gets the list's working copy, if there is one, in place of the
    // item itself.
    if (EditMode() && LB_Items->WorkingCopy())
        shown = LB_Items->WorkingCopy();
    QWidget *editor = nullptr;
    const int mode = EditMode() ? 2 : 1;
    if (shown)
        GetItemEditor(cat, this, mode, editor, shown);
    // Runs with a null editor as well, when there is no item or no form for it, which clears the
    // item page.
    SetEditor(editor);
    if (editor)
        cat->ItemSelChange(shown, false);
}

// Swaps the form on the item page and makes it known to each catalogue of the chain; ReleaseEditor
// takes that back. The same widget may come in again and is then kept and just refitted.
void TF_CatEx::SetEditor(QWidget *editor)
{
    for (int i = 0; TCustomCat *cat = ChainCat(i); ++i)
        cat->SetItemForm(editor);
    QWidget *old = FEditor;
    if (old && old != editor) {
        // Hidden at once but deleted later, since the change may have been started from a handler
        // of the old form itself.
        old->hide();
        old->deleteLater();
    }
    FEditor = editor;
    if (!editor)
        return;
    if (old != editor) {
        if (auto *form = qobject_cast<TdxBar_Form *>(editor))
            form->EmbedInto(P_Item);
        else {
            editor->setParent(P_Item);
            editor->setWindowFlags(Qt::Widget);
        }
    }
    editor->setGeometry(P_Item->rect());
    editor->show();
    // Before the window is shown its sizes are not final; showEvent calls FitEditor itself.
    if (FShown)
        FitEditor();
}

// Enlarges the window by what the form lacks and does not shrink it. A form wanting 600 x 400 on a
// page of 500 x 450 widens the window by 100 and leaves the height. The result is capped at the
// screen's free area, and maximized or full-screen windows are left alone.
void TF_CatEx::FitEditor()
{
    QWidget *editor = FEditor;
    if (!editor || isMaximized() || isFullScreen())
        return;
    const QSize want = editor->sizeHint().expandedTo(editor->minimumSizeHint());
    const QSize have = P_Item->size();
    const QSize more(std::max(0, want.width() - have.width()), std::max(0, want.height() - have.height()));
    if (more.isNull())
        return;
    QSize grown = size() + more;
    if (const QScreen *screen = this->screen())
        grown = grown.boundedTo(screen->availableGeometry().size());
    resize(grown);
}

// Takes back the editor where a catalogue still holds this one; a form set by someone else stays.
// A second call finds nothing to do, so both closeEvent and the destructor may call it.
void TF_CatEx::ReleaseEditor()
{
    for (int i = 0; TCustomCat *cat = ChainCat(i); ++i)
        if (FEditor && cat->GetItemForm() == FEditor.data())
            cat->SetItemForm(nullptr);
}

void TF_CatEx::NotifyOwnerForm(int value)
{
    const bool pdf = CatExFormPdfMode() && CatExFormPdfMode()();
    // In PDF mode the value 1 narrows the list to 30 percent, for example from 219 to 66 pixels;
    // other cases restore the full width. FormLayout recognises this narrow width and does not
    // widen it.
    const int width = pdf && value == 1 ? int(std::lround(FListWidth * 0.3)) : FListWidth;
    oxSplit1->SetPositionX(width);
    FormLayout();
}

// ---- layout

void TF_CatEx::FormLayout()
{
    // Places the parts from the edges inwards: tabs on top, buttons from the right along the
    // bottom, the type filter at the left, and the splitter in what remains. Hidden buttons leave
    // no gap.
    const int w = width(), h = height();
    QXTabControl->setGeometry(2, 2, std::max(0, w - 4), TabsShown() ? KTabHeight : 0);
    // QRect's bottom is the last row inside, hence the added 1: a bar at 2 with height 25 ends at
    // 26 and the splitter starts at 27.
    const int top = TabsShown() ? QXTabControl->geometry().bottom() + 1 : 0;
    const int rowTop = h - 1 - KButtonHeight;
    int right = w - 2;
    bool bottomRow = false;
    for (QPushButton *b : {Btn_Help, Btn_Cancel, Btn_Select}) {
        if (b->isHidden())
            continue;
        b->move(right - b->width(), rowTop);
        right = b->x() - 2;
        bottomRow = true;
    }
    if (!Btn_CloseInfo->isHidden()) {
        Btn_CloseInfo->move(right - Btn_CloseInfo->width(), rowTop);
        right = Btn_CloseInfo->x() - 2;
        bottomRow = true;
    }
    if (!CB_SelTyp->isHidden()) {
        // Leaves 30 pixels for the button behind the combo and holds the width between 60 and 260:
        // with right at 500 it is 260, with right at 80 it is 60.
        CB_SelTyp->setGeometry(4, rowTop + 2, std::clamp(right - 30, 60, 260), KComboHeight);
        Sbtn_AllTypes->move(CB_SelTyp->geometry().right() + 2, rowTop + 2);
        P_SelTyp->move(4, rowTop - 16);
        bottomRow = true;
    }
    // For a height of 542 the button row starts at 516. The splitter then ends at 514, at 498 if
    // the type label stands above the row, or at 542 without a bottom row.
    const int bottom = bottomRow ? (CB_SelTyp->isHidden() ? rowTop - 2 : P_SelTyp->y() - 2) : h;
    oxSplit1->setGeometry(2, top, std::max(0, w - 4), std::max(0, bottom - top));
    // Widens a pane that has become too narrow, unless the dialog's own width is below the limit
    // or the pane has exactly the 30 percent width set by NotifyOwnerForm.
    if (oxSplit1->PositionX() < KMinListPane && FListWidth >= KMinListPane
        && oxSplit1->PositionX() != int(std::lround(FListWidth * 0.3)))
        oxSplit1->SetPositionX(KMinListPane);
    if (FEditor)
        FEditor->setGeometry(P_Item->rect());
}

void TF_CatEx::PaneListResize()
{
    // Stacks the parts upwards from the bottom edge, with bottom as the last free line, and gives
    // the list the rest. At height 500 the producer combo sits at 476, its label at 460, the count
    // at 442 and the toolbar at 416, so the list ends at 414.
    const int w = P_List->width(), h = P_List->height();
    const bool listLabel = !SymboleItems->isHidden();
    SymboleItems->move(2, 2);
    int bottom = h;
    if (!CB_SelProducer->isHidden()) {
        CB_SelProducer->setGeometry(2, bottom - 2 - KComboHeight, std::max(20, w - 2 - Sbtn_AllProd->width() - 1 - 2),
                                    KComboHeight);
        Sbtn_AllProd->move(CB_SelProducer->geometry().right() + 1, CB_SelProducer->y());
        L_SelProducer->move(2, CB_SelProducer->y() - 16);
        bottom = L_SelProducer->y() - 2;
    }
    Label5->move(2, bottom - 16);
    L_ElNo->move(Label5->geometry().right() + 4, bottom - 16);
    bottom = Label5->y() - 2;
    if (!P_ToolBar->isHidden()) {
        P_ToolBar->move(2, bottom - P_ToolBar->height());
        bottom = P_ToolBar->y() - 2;
    }
    const int listTop = listLabel ? 17 : 2;
    if (TF_CatSearch *panel = FSearch) {
        // The panel takes 30 percent of the pane but at least 210 pixels: 210 at a height of 500,
        // 270 at 900.
        const int panelHeight = std::max(210, int(std::lround(h * 0.3)));
        panel->setGeometry(4, bottom - panelHeight, std::max(20, w - 4 - 4), panelHeight);
        bottom = panel->y() - 4;
    }
    LB_Items->setGeometry(2, listTop, std::max(10, w - 2 - 2), std::max(10, bottom - listTop));
    Label2->setGeometry(LB_Items->geometry());
}

void TF_CatEx::PlaceSearchPanel() { PaneListResize(); }

void TF_CatEx::resizeEvent(QResizeEvent *event)
{
    TdxBar_Form::resizeEvent(event);
    FormLayout();
}

void TF_CatEx::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    FShown = true;
    FormLayout();
    FitEditor();
    // Covers a window that is shown without becoming active. The call is posted so that showing is
    // finished first, and the flag is tested again because an activation may have come in between.
    if (FFirstActivation)
        QTimer::singleShot(0, this, [this] {
            if (FFirstActivation)
                FormActivate();
        });
}

void TF_CatEx::changeEvent(QEvent *event)
{
    TdxBar_Form::changeEvent(event);
    // The event is sent for losing the activation as well, so the second test picks out gaining
    // it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TF_CatEx::closeEvent(QCloseEvent *event)
{
    // Closing keeps a pending edit, and it is posted while the editor is still attached to the
    // catalogues.
    if (EditMode())
        LB_Items->PostEdit();
    ReleaseEditor();
    TdxBar_Form::closeEvent(event);
}

bool TF_CatEx::eventFilter(QObject *watched, QEvent *event)
{
    // The panes change size without the form when the splitter is moved, so their contents are
    // laid out from here. The event is passed on to the base and still reaches the widget.
    if (event->type() == QEvent::Resize) {
        if (watched == P_List)
            PaneListResize();
        else if (watched == P_Item && FEditor)
            FEditor->setGeometry(P_Item->rect());
    }
    return TdxBar_Form::eventFilter(watched, event);
}

// A modal run answers the result. Otherwise the call returns 0 at once and the window deletes
// itself on closing, so it must have been created with new.
int TF_CatEx::Execute()
{
    if (!NonModal)
        return ShowModal();
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    show();
    return 0;
}

// ------------------------------------------------------------------ installation

void InstallCatExWindows()
{
    // The form lives on the stack for one modal run. SelSymbol goes in as the start symbol and
    // comes out as the chosen one; after a cancel it still holds the start symbol, so the caller
    // has to look at the result first. The registration with the dialog is removed before the form
    // is destroyed.
    CatWindowRunners().Extended = [](TCatDlg &dlg, const QString &symbol) -> TCatWindowRun {
        TF_CatEx form(&dlg, 0, &dlg);
        form.SelSymbol = symbol.trimmed();
        dlg.SetShownForm(&form);
        const int result = form.ShowModal();
        dlg.SetShownForm(nullptr);
        return {result, form.SelSymbol};
    };
}
