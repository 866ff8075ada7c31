/*
 * Runs the window in which items are gathered from a catalogue list on the left into a chosen list
 * on the right, and hands the result to its TCatManagerDlg. The first activation loads the
 * dialog's earlier selection and fills the left list. Copying and deleting, by button, double
 * click or drag, go through act_CopyExecute and act_DeleteExecute. FActiveList follows the focus
 * and tells Select which list to prefer, while FCurrentItem is the item the info commands act on.
 * Only OK and Select write the right list back, so cancelling leaves the dialog's selection as it
 * was.
 */
#include "catalogue/gui/CatManager.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatFilterCombos.h"
#include "catalogue/gui/CatFormWidgets.h"
#include "catalogue/gui/CatListBox.h"
#include "catalogue/gui/CatPictureWnd.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/producers/CatProducersModule.h"
#include "controls/DrawingServices.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr quint8 KWindowSettings = skUserVersion;
constexpr int KButtonHeight = 25;
constexpr int KComboHeight = 22;
const QString KRowsMime = QStringLiteral("application/x-zrg-catalogue-rows");

QPlainTextEdit *NewMemo(QWidget *parent, const char *name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setToolTip(QStringLiteral("|Beschreibung des ausgewählten Objekts."));
    return memo;
}

// The selection model gives no useful order, so the rows are sorted and freed of duplicates: 7, 2,
// 7 becomes 2, 7. Copying therefore runs from top to bottom, and a limit cuts off the lowest rows.
QList<int> SelectedSourceRows(const TCatListBox *list)
{
    QList<int> rows;
    for (const QModelIndex &index : list->selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

// Creates and connects the controls but loads no items; that waits for FormActivate. LB_Source has
// to exist before the filter combos, since they work on its model. Without a dialog the catalogue
// is null and the window keeps its own list captions.
TF_CatManager::TF_CatManager(QObject *owner, TCatManagerDlg *dlg)
    : TdxBar_Form(owner), FDlg(dlg), FCat(dlg ? dlg->GetCat() : nullptr)
{
    setObjectName(QStringLiteral("F_CatManager"));
    setProperty("HelpContext", 62150);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The result is 720 by 527, the same as the starting size, so the window can grow but not
    // shrink below it.
    setMinimumSize(736 - 16, 565 - 38);
    resize(720, 527);
    CloseOnEscape = true;

    // Adding the action to the window makes its shortcut work without an open menu, whichever
    // control in the window has the focus. An empty hint is replaced by the caption, as for
    // act_SelectAll.
    auto makeAction = [this](const char *name, const QString &caption, const QString &hint, const QKeySequence &key,
                             QStyle::StandardPixmap icon) {
        auto *action = new QAction(style()->standardIcon(icon), caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint.isEmpty() ? caption : hint);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    act_Copy = makeAction("act_Copy", QStringLiteral("Kopieren"),
                          QStringLiteral("Kopiert die ausgewählten Symbole von der linken in die rechte Liste."),
                          QKeySequence(Qt::CTRL | Qt::Key_C), QStyle::SP_ArrowRight);
    act_Delete = makeAction("act_Delete", QStringLiteral("Löschen"),
                            QStringLiteral("Es eEntfernt das ausgewählte Symbol auf der rechten Seite der Liste."),
                            QKeySequence(Qt::Key_Delete), QStyle::SP_ArrowLeft);
    act_Info = makeAction("act_Info", QStringLiteral("Eigenschaften..."),
                          QStringLiteral("Es zeigt die Eigenschaften der in der linken oder rechten Seite der Liste "
                                         "angegebenen Elements."),
                          QKeySequence(Qt::Key_F1), QStyle::SP_FileDialogInfoView);
    act_ProdInfo = makeAction("act_ProdInfo", QStringLiteral("Hersteller Info..."),
                              QStringLiteral("Information über den Hersteller"), QKeySequence(Qt::CTRL | Qt::Key_I),
                              QStyle::SP_MessageBoxInformation);
    act_SelectAll = makeAction("act_SelectAll", QStringLiteral("Alle markieren"), QString(),
                               QKeySequence(Qt::CTRL | Qt::Key_A), QStyle::SP_DialogYesButton);
    act_Select = makeAction("act_Select", QStringLiteral("Wählen"),
                            QStringLiteral("Es wählt die in der Liste aufgeführten Artikel."), QKeySequence(),
                            QStyle::SP_DialogApplyButton);

    Label1 = NewLabel(this, "Label1", QStringLiteral("Beschreibung"));
    Mem_Opis = NewMemo(this, "Mem_Opis");
    L_Producer = NewLabel(this, "L_Producer", QStringLiteral("Hersteller"));
    ED_Producer = new QLineEdit(this);
    ED_Producer->setObjectName(QStringLiteral("ED_Producer"));
    ED_Producer->setReadOnly(true);
    SB_ProdInfo = NewToolButton(this, "SB_ProdInfo", QStringLiteral("i"), act_ProdInfo->toolTip());
    L_NotUpdated = NewLabel(this, "L_NotUpdated", QStringLiteral("nicht aktualisiert"));
    Sbtn_NotUpdated = NewToolButton(this, "Sbtn_NotUpdated", QStringLiteral("Hersteller Info..."),
                                    QStringLiteral("Information über den Hersteller"));
    Sbtn_NotUpdated->adjustSize();
    L_NotUpdated->hide();
    Sbtn_NotUpdated->hide();
    L_Source = NewLabel(this, "L_Source", QStringLiteral("Verfügbare Einträge"));
    L_AvEl = NewLabel(this, "L_AvEl", QStringLiteral("0"));
    LB_Source = new TCatListBox(this);
    LB_Source->setObjectName(QStringLiteral("LB_Source"));
    LB_Source->setToolTip(QStringLiteral("|Liste der Symbole zur Verfügung stehenden Elemente."));
    LB_Source->MemoOpis = Mem_Opis;
    LB_Source->EditProducer = ED_Producer;
    // The window shows details such as the additional description, so the list is told to load
    // full items for its index entries. Browsing here must not count as a selection in the
    // catalogue, hence NoSelectionChange.
    LB_Source->NeedAllItemData = true;
    LB_Source->NoSelectionChange = true;
    LB_Source->setSelectionMode(QAbstractItemView::ExtendedSelection);
    L_Dest = NewLabel(this, "L_Dest", QStringLiteral("Ausgewählte Artikel"));
    L_SelEl = NewLabel(this, "L_SelEl", QStringLiteral("0"));
    LB_Dest = new QListWidget(this);
    LB_Dest->setObjectName(QStringLiteral("LB_Dest"));
    LB_Dest->setToolTip(QStringLiteral("|Liste der Symbole ausgewählten Elemente."));
    // The dialog's list captions replace the window's own when they are not blank.
    if (dlg && !dlg->GetSourCaption().trimmed().isEmpty())
        L_Source->setText(dlg->GetSourCaption());
    if (dlg && !dlg->GetDesCaption().trimmed().isEmpty())
        L_Dest->setText(dlg->GetDesCaption());
    LB_Dest->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows sort themselves in as they are added, so a row's index can change with each addition.
    // The selection returned to the dialog follows this sorted order.
    LB_Dest->setSortingEnabled(true);
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{LB_Source, LB_Dest}) {
        QFont font = list->font();
        font.setBold(true);
        list->setFont(font);
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        // Mouse and drag events arrive at the viewport, focus events at the list itself. The
        // filter therefore has to sit on both, and eventFilter maps them back to one list.
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    PicWnd = new TCatPictureWnd(this);
    PicWnd->setObjectName(QStringLiteral("PicWnd"));
    PicWnd->hide();
    Mem_AddDescription = NewMemo(this, "Mem_AddDescription");
    Mem_AddDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Btn_Copy = NewButton(this, "Btn_Copy", act_Copy->text(), act_Copy->toolTip(), 80);
    Btn_Info = NewButton(this, "Btn_Info", QStringLiteral("Eigenschaften"), act_Info->toolTip(), 80);
    Btn_Del = NewButton(this, "Btn_Del", act_Delete->text(), act_Delete->toolTip(), 80);
    L_SelTyp = NewLabel(this, "L_SelTyp", QStringLiteral("Gerätetyp:"));
    CB_Typ = new TTypesComboBox(this);
    CB_Typ->setObjectName(QStringLiteral("CB_Typ"));
    CB_Typ->setToolTip(QStringLiteral("|Wählen Sie die Art von Geräten in der linken Liste angezeigt."));
    CB_Typ->setMaxVisibleItems(16);
    Sbtn_AllTypes = NewToolButton(this, "Sbtn_AllTypes", QStringLiteral("*"), QStringLiteral("Alle"));
    L_SelProd = NewLabel(this, "L_SelProd", QStringLiteral("Ausgewählter Hersteller:"));
    CB_Producers = new TProdComboBox(this);
    CB_Producers->setObjectName(QStringLiteral("CB_Producers"));
    CB_Producers->setToolTip(QStringLiteral("|Wählen Sie den Hersteller von Geräten in der linken Liste angezeigt."));
    Sbtn_AllProd = NewToolButton(this, "Sbtn_AllProd", QStringLiteral("*"), QStringLiteral("Alle"));
    Btn_Open = NewButton(this, "Btn_Open", QStringLiteral("Öffnen "), QStringLiteral("|Es öffnet die Datei."), 80);
    Btn_Select = NewButton(this, "Btn_Select", act_Select->text(), act_Select->toolTip(), 80);
    Btn_Select->setDefault(true);
    Btn_OK = NewButton(this, "Btn_OK", QStringLiteral("OK"), {}, 80);
    Btn_Cancel = NewButton(this, "Btn_Cancel", QStringLiteral("Abbrechen"), {}, 80);
    Btn_Help = NewButton(this, "Btn_Help", QStringLiteral("Hilfe"), {}, 80);
    // Both combos filter the model behind LB_Source, so a choice in either changes the left list.
    // The type combo also knows the producer combo.
    CB_Typ->SetCatListModel(LB_Source->CatModel());
    CB_Typ->SetProdComboBox(CB_Producers);
    CB_Typ->SetAllItemsControl(Sbtn_AllTypes);
    CB_Producers->SetCatListModel(LB_Source->CatModel());
    CB_Producers->SetAllItemsControl(Sbtn_AllProd);
    for (TProdComboBox *combo : {static_cast<TProdComboBox *>(CB_Typ), CB_Producers}) {
        combo->SetCatListBox(LB_Source);
        combo->SetAutoFocusListBox(true);
    }

    PM_Source = new QMenu(this);
    PM_Source->addAction(act_Copy);
    PM_Source->addSeparator();
    PM_Source->addAction(act_Select);
    PM_Source->addSeparator();
    PM_Source->addActions({act_Info, act_ProdInfo});
    PM_Dest = new QMenu(this);
    PM_Dest->addAction(act_Delete);
    PM_Dest->addSeparator();
    PM_Dest->addActions({act_Select, act_SelectAll});
    PM_Dest->addSeparator();
    PM_Dest->addActions({act_Info, act_ProdInfo});
    connect(LB_Source, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PM_Source->popup(LB_Source->mapToGlobal(at)); });
    connect(LB_Dest, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PM_Dest->popup(LB_Dest->mapToGlobal(at)); });

    connect(act_Copy, &QAction::triggered, this, &TF_CatManager::act_CopyExecute);
    connect(act_Delete, &QAction::triggered, this, &TF_CatManager::act_DeleteExecute);
    connect(act_SelectAll, &QAction::triggered, this, &TF_CatManager::act_SelectAllExecute);
    connect(act_Select, &QAction::triggered, this, &TF_CatManager::act_SelectExecute);
    connect(act_Info, &QAction::triggered, this, &TF_CatManager::act_InfoExecute);
    connect(act_ProdInfo, &QAction::triggered, this, &TF_CatManager::act_ProdInfoExecute);
    connect(SB_ProdInfo, &QToolButton::clicked, this, &TF_CatManager::SB_ProdInfoClick);
    connect(Btn_Copy, &QPushButton::clicked, this, &TF_CatManager::act_CopyExecute);
    connect(Btn_Del, &QPushButton::clicked, this, &TF_CatManager::act_DeleteExecute);
    // This button triggers its action, while Copy and Delete call their handlers directly.
    // UpdateCommands gives each of these buttons the enabled state of its action, so both ways are
    // open or closed together.
    connect(Btn_Info, &QPushButton::clicked, act_Info, &QAction::trigger);
    connect(Btn_Select, &QPushButton::clicked, this, &TF_CatManager::act_SelectExecute);
    connect(Btn_OK, &QPushButton::clicked, this, &TF_CatManager::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    connect(Btn_Open, &QPushButton::clicked, this, &TF_CatManager::Btn_OpenClick);
    connect(Sbtn_NotUpdated, &QToolButton::clicked, this,
            [] { InfoBoxText(LoadNumberedText(2243) + QLatin1Char('\n') + LoadNumberedText(2244)); });
    connect(ED_Producer, &QLineEdit::textChanged, this, [this] {
        const bool notUpdated = FCurrentItem && FCurrentItem->GetNotUpdated();
        L_NotUpdated->setVisible(notUpdated);
        Sbtn_NotUpdated->setVisible(notUpdated);
    });
    connect(LB_Source, &QAbstractItemView::clicked, this, &TF_CatManager::LB_SourceClick);
    connect(LB_Dest, &QAbstractItemView::clicked, this, &TF_CatManager::LB_DestClick);
    connect(LB_Source, &QAbstractItemView::doubleClicked, this, &TF_CatManager::LB_SourceDblClick);
    connect(LB_Dest, &QAbstractItemView::doubleClicked, this, &TF_CatManager::LB_DestDblClick);
    LB_Source->OnListUpdateEnd = [this](QObject *) { LB_SourceListUpdateEnd(); };
    LB_Source->OnChangeItem = [this](QObject *, TCatItem *item) { LB_SourceChangeItem(item); };
    connect(LB_Dest, &QListWidget::currentRowChanged, this, [this] {
        // Without the focus test, row changes made by the program, such as filling the list, would
        // replace the details shown for the left list's item.
        if (LB_Dest->hasFocus())
            ShowCurrentItem(ItemOfText(LB_Dest->currentItem() ? LB_Dest->currentItem()->text() : QString()));
    });
    connect(LB_Source->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TF_CatManager::UpdateCommands);
    connect(LB_Dest, &QListWidget::itemSelectionChanged, this, &TF_CatManager::UpdateCommands);

    // The stored size is applied before FormLayout, which computes the positions from the window's
    // present size.
    if (dlg && dlg->StoreSize)
        LoadFormPosition(this, KWindowSettings);
    FormLayout();
    UpdateCommands();
}

TF_CatManager::~TF_CatManager() = default;

// Returns the largest number of rows allowed on the right, with 0 meaning no limit. A negative
// setting or a missing dialog also gives 0, so callers test for a value above 0 before comparing.
int TF_CatManager::Limit() const
{
    const TCatManagerDlg *dlg = FDlg;
    return dlg ? std::max(0, dlg->GetSelNoLimit()) : 0;
}

// Gives null for an empty text or without a catalogue, so callers must be ready for a row that has
// no item.
TCatItem *TF_CatManager::ItemOfText(const QString &text) const
{
    TCustomCat *cat = FCat;
    return cat && !text.isEmpty() ? cat->FindByDisplaySymbol(text, true) : nullptr;
}

// The row text acts as the key of the right list. The whole text must match, so a row that merely
// contains it does not count.
bool TF_CatManager::DestHas(const QString &text) const
{
    return !LB_Dest->findItems(text, Qt::MatchExactly).isEmpty();
}

// The row belongs to LB_Dest once added. The item is stored as a bare pointer without ownership
// and may be null.
void TF_CatManager::AddToDest(const QString &text, TCatItem *item)
{
    auto *row = new QListWidgetItem(text);
    row->setData(Qt::UserRole, QVariant::fromValue<void *>(item));
    LB_Dest->addItem(row);
}

void TF_CatManager::FormActivate()
{
    if (!FFirstActivation)
        return;
    // Cleared before the work starts, because the window is activated again whenever the user
    // returns to it, and a second run would throw away the rows chosen so far.
    FFirstActivation = false;
    // The help button goes; the buttons beside it move into its place.
    Btn_Help->hide();
    FormLayout();
    TCatManagerDlg *dlg = FDlg;
    LB_Dest->clear();
    if (dlg) {
        // Sorting is off during the fill so that the rows are sorted once at the end and not at
        // every addition.
        LB_Dest->setSortingEnabled(false);
        const QStringList &rows = dlg->Selection();
        // SelectionItems may be shorter than the list of texts. With three texts and one item, row
        // 0 takes the item given and rows 1 and 2 are looked up by their text.
        for (int i = 0; i < rows.size(); ++i)
            AddToDest(rows[i], i < dlg->SelectionItems.size() ? dlg->SelectionItems[i] : ItemOfText(rows[i]));
        LB_Dest->setSortingEnabled(true);
        LB_Dest->sortItems();
        CB_Typ->SetTypeRestriction(dlg->ItemTypes);
        CB_Producers->SetTypeRestriction(dlg->ItemTypes);
    }
    CB_Producers->SetCat(FCat);
    CB_Typ->SetCat(FCat);
    LB_Source->SetCat(FCat);
    // SetCat skips a catalogue the list already has, so the explicit fill makes sure the rows are
    // read in either case.
    LB_Source->FillList();
    for (TProdComboBox *combo : {static_cast<TProdComboBox *>(CB_Typ), CB_Producers})
        if (combo->count() > 0 && combo->currentIndex() != 0) {
            combo->setCurrentIndex(0);
            combo->ApplySelection();
        }
    // Moving the focus to the right list first makes the left one receive a focus event even if it
    // already had the focus. FActiveList is still set by hand, so the result does not depend on
    // those events.
    LB_Dest->setFocus();
    LB_Source->setFocus();
    FActiveList = LB_Source;
    LB_Source->ChangeItem();
    LB_SourceClick();
}

// Call this after any change of selection, current item, producer text or row count, since the
// states are computed from these and not tracked. The actions are set first and the buttons copy
// them. Select needs just a current row in either list, while Copy and Delete need selected rows.
void TF_CatManager::UpdateCommands()
{
    act_Select->setEnabled(LB_Source->currentIndex().isValid() || LB_Dest->currentRow() >= 0);
    act_Copy->setEnabled(LB_Source->selectionModel()->hasSelection());
    act_Delete->setEnabled(!LB_Dest->selectedItems().isEmpty());
    act_Info->setEnabled(FCurrentItem != nullptr);
    act_ProdInfo->setEnabled(!ED_Producer->text().trimmed().isEmpty());
    Btn_Copy->setEnabled(act_Copy->isEnabled());
    Btn_Del->setEnabled(act_Delete->isEnabled());
    Btn_Info->setEnabled(act_Info->isEnabled());
    Btn_Select->setEnabled(act_Select->isEnabled());
    SB_ProdInfo->setEnabled(act_ProdInfo->isEnabled());
    const int count = LB_Dest->count();
    // With a limit of 5, the fifth row makes the list full: the counter turns red and gets text
    // 3445 appended. Without a limit it is never full.
    const bool full = Limit() > 0 && count >= Limit();
    L_SelEl->setText(QString::number(count) + (full ? LoadNumberedText(3445) : QString()));
    QPalette colours = L_SelEl->palette();
    colours.setColor(QPalette::WindowText, full ? QColor(Qt::red) : QColor(Qt::black));
    L_SelEl->setPalette(colours);
    L_SelEl->adjustSize();
}

// Shows the details of an item from either list. Nothing is kept from the item, so it need only
// live as long as the call. A null item empties just the description and the producer.
void TF_CatManager::ShowCurrentItem(TCatItem *item)
{
    Mem_Opis->setPlainText(item ? item->GetDescription() : QString());
    ED_Producer->setText(item ? item->GetDisplayProducer() : QString());
    if (!item)
        return;
    // A picture is shown only when the item's picture item is itself a catalogue item that the
    // drawing services accept as a block. The picture window gets it as catalogue and symbol;
    // otherwise it is cleared and hidden.
    const auto *block = dynamic_cast<const TCatItem *>(item->GetPictureItem());
    if (block && DrawingServices().IsBlockItem(block)) {
        PicWnd->SetBlock(block->GetOwnerCat(), block->GetSymbol());
        PicWnd->show();
    } else {
        PicWnd->Clear();
        PicWnd->hide();
    }
    Mem_AddDescription->setPlainText(item->GetAddDescription());
}

void TF_CatManager::LB_SourceClick()
{
    // Takes the item of the row and not the announced full item, because the list frees the full
    // item at a later row change, which would leave FCurrentItem pointing to nothing.
    FCurrentItem = LB_Source->Count() > 0 ? LB_Source->CurrentItem() : nullptr;
    UpdateCommands();
}

void TF_CatManager::LB_DestClick()
{
    if (LB_Dest->count() > 0) {
        // The current row is brought into range without touching the selection, so that
        // currentItem can be used below. An empty list skips this and leaves FCurrentItem as it
        // is.
        if (LB_Dest->currentRow() < 0)
            LB_Dest->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        else if (LB_Dest->currentRow() >= LB_Dest->count())
            LB_Dest->setCurrentRow(LB_Dest->count() - 1, QItemSelectionModel::NoUpdate);
        FCurrentItem = ItemOfText(LB_Dest->currentItem()->text());
    }
    UpdateCommands();
}

void TF_CatManager::LB_SourceEnter()
{
    // When the row is unchanged, ChangeItem reads no file but refills the description and
    // producer, which the right list may have overwritten in the meantime.
    LB_Source->ChangeItem();
    FActiveList = LB_Source;
}

void TF_CatManager::LB_DestEnter()
{
    // LB_DestClick has to come first, since it sets the FCurrentItem that is then shown.
    LB_DestClick();
    ShowCurrentItem(FCurrentItem);
    FActiveList = LB_Dest;
}

void TF_CatManager::act_CopyExecute()
{
    const int limit = Limit();
    for (int row : SelectedSourceRows(LB_Source)) {
        TCatItem *item = LB_Source->CatModel()->ItemAt(row);
        if (!item)
            continue;
        const QString text = item->GetListText();
        // Rows already on the right are passed over before the limit is tested, so copying them
        // again into a full list raises no message.
        if (DestHas(text))
            continue;
        // With a limit of 3, two rows present and three new ones selected, the first is added, the
        // second brings up the message and the loop ends. Rows added before that stay.
        if (limit > 0 && LB_Dest->count() >= limit) {
            ErrorBoxFmt(2318, {limit});
            break;
        }
        AddToDest(text, item);
    }
    UpdateCommands();
}

void TF_CatManager::act_DeleteExecute()
{
    QList<int> rows;
    for (QListWidgetItem *row : LB_Dest->selectedItems())
        rows << LB_Dest->row(row);
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    const int first = rows.first();
    // Removing from the back keeps the smaller indexes valid. With rows 1 and 3 of five selected,
    // 3 goes first and then 1; three rows remain and row 1 becomes current. takeItem gives up
    // ownership, so the row must be deleted here.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        delete LB_Dest->takeItem(*it);
    if (LB_Dest->count() > 0) {
        const int row = std::min(first, LB_Dest->count() - 1);
        LB_Dest->setCurrentRow(row);
    }
    LB_DestClick();
    UpdateCommands();
}

void TF_CatManager::act_SelectAllExecute()
{
    LB_Dest->selectAll();
    UpdateCommands();
}

// Rebuilds both lists of the dialog from the right list, in its sorted order. They stay parallel:
// entry i of SelectionItems belongs to text i, and is null where the text leads to no item.
void TF_CatManager::FillDialogSelection()
{
    TCatManagerDlg *dlg = FDlg;
    if (!dlg)
        return;
    dlg->Selection().clear();
    dlg->SelectionItems.clear();
    for (int i = 0; i < LB_Dest->count(); ++i) {
        const QString text = LB_Dest->item(i)->text();
        dlg->Selection() << text;
        dlg->SelectionItems << ItemOfText(text);
    }
}

void TF_CatManager::Btn_OKClick()
{
    // The empty symbol lets the caller tell OK, which confirms the whole list, from Select, which
    // also names one item.
    ChosenSymbol.clear();
    FillDialogSelection();
    SetModalResult(mrOk);
}

void TF_CatManager::act_SelectExecute()
{
    // Selected left rows are copied before anything else. Going through the button means nothing
    // happens when copying is disabled.
    Btn_Copy->click();
    QString text;
    bool fromSource = false;
    auto sourceRow = [this, &text, &fromSource] {
        if (const TCatItem *item = LB_Source->currentIndex().isValid() ? LB_Source->CurrentItem() : nullptr) {
            text = item->GetListText();
            fromSource = true;
            return true;
        }
        return false;
    };
    auto destRow = [this, &text] {
        if (const QListWidgetItem *row = LB_Dest->currentItem()) {
            text = row->text();
            return true;
        }
        return false;
    };
    // The list that had the focus last is asked first, and the other one only if it has no current
    // row. When neither has one, the window stays open.
    const bool found = FActiveList == LB_Dest ? (destRow() || sourceRow()) : (sourceRow() || destRow());
    if (!found)
        return;
    ChosenSymbol = text;
    // The current left row need not be selected, so the copy above may have missed it, and it is
    // added here if there is room. In a full list it is not added, yet it is still returned as
    // ChosenSymbol.
    if (fromSource && !DestHas(text) && (Limit() == 0 || LB_Dest->count() < Limit()))
        AddToDest(text, ItemOfText(text));
    FillDialogSelection();
    SetModalResult(mrOk);
}

// Takes the catalogue from the dialog again and refills everything that depends on it. The
// explicit FillList matters when the dialog returns the same catalogue, because the list's SetCat
// would then do nothing.
void TF_CatManager::Btn_OpenClick()
{
    if (TCatManagerDlg *dlg = FDlg)
        FCat = dlg->GetCat();
    CB_Typ->SetCat(FCat);
    CB_Producers->SetCat(FCat);
    LB_Source->SetCat(FCat);
    LB_Source->FillList();
}

// Only drags between the two lists count, in either direction. A drag within one list or from
// another program, whose source is null, matches neither case.
bool TF_CatManager::AcceptsDrop(const QWidget *target, const QObject *source) const
{
    return (target == LB_Dest && source == LB_Source) || (target == LB_Source && source == LB_Dest);
}

void TF_CatManager::DropOn(QWidget *target, const QObject *source)
{
    if (!AcceptsDrop(target, source))
        return;
    // The drop position plays no part: dropping on the right copies the selected left rows, and
    // dropping on the left deletes the selected right rows.
    if (target == LB_Dest)
        act_CopyExecute();
    else
        act_DeleteExecute();
}

void TF_CatManager::changeEvent(QEvent *event)
{
    TdxBar_Form::changeEvent(event);
    // The event also arrives when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TF_CatManager::closeEvent(QCloseEvent *event)
{
    if (const TCatManagerDlg *dlg = FDlg; dlg && dlg->StoreSize)
        SaveFormPosition(this, KWindowSettings);
    TdxBar_Form::closeEvent(event);
}

void TF_CatManager::resizeEvent(QResizeEvent *event)
{
    TdxBar_Form::resizeEvent(event);
    FormLayout();
}

bool TF_CatManager::eventFilter(QObject *watched, QEvent *event)
{
    // List and viewport are both reduced to the list, which the code below compares with. Other
    // watched objects go to the base class.
    QWidget *list = watched == LB_Source || watched == LB_Source->viewport()   ? static_cast<QWidget *>(LB_Source)
                    : watched == LB_Dest || watched == LB_Dest->viewport() ? static_cast<QWidget *>(LB_Dest)
                                                                               : nullptr;
    if (!list)
        return TdxBar_Form::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Entering a list shows its item and makes it the active one. The event is not consumed,
        // so the list still handles its focus as usual.
        if (watched == list) {
            if (list == LB_Source)
                LB_SourceEnter();
            else
                LB_DestEnter();
        }
        break;
    case QEvent::MouseButtonPress:
        // The position is only remembered; the press goes on to the list, which has to update its
        // selection before a drag can use it.
        FPressAt = static_cast<QMouseEvent *>(event)->position().toPoint();
        break;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A drag starts when the left button is held and the pointer has moved far enough. With a
        // threshold of 10, going from (50, 20) to (56, 25) gives 6 + 5 = 11 and starts one.
        if (!(mouse->buttons() & Qt::LeftButton)
            || (mouse->position().toPoint() - FPressAt).manhattanLength() < QApplication::startDragDistance())
            break;
        const bool rows = list == LB_Source ? LB_Source->selectionModel()->hasSelection()
                                            : !LB_Dest->selectedItems().isEmpty();
        if (!rows)
            break;
        // The list is named as the drag's source because AcceptsDrop compares with the lists, not
        // their viewports. The data stays empty, since the drop works on the selected rows. exec
        // returns only when the drag has ended.
        auto *drag = new QDrag(list);
        auto *data = new QMimeData;
        data->setData(KRowsMime, QByteArray());
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Both event types are answered here, and returning true keeps the lists' own drop
        // handling from overruling the answer.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (AcceptsDrop(list, drag->source()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (AcceptsDrop(list, drop->source())) {
            drop->acceptProposedAction();
            DropOn(list, drop->source());
        }
        return true;
    }
    default: break;
    }
    return TdxBar_Form::eventFilter(watched, event);
}

// Computes all positions from the window size, so it can be called at any time after construction.
// The order matters, because later controls are placed from the geometry already given to earlier
// ones.
void TF_CatManager::FormLayout()
{
    const int w = width(), h = height();
    // For a window 720 wide, half is 301. The left list then ends at 304, the buttons start at 310
    // and the right list at 414 with a width of 302, leaving 4 pixels at the edge.
    const int half = (w - 8 - 110) / 2;
    const int listTop = 20;
    const int listBottom = h - 190;
    L_Source->move(4, 4);
    L_AvEl->move(L_Source->geometry().right() + 6, 4);
    // At a height of 527 the lists end at 337 and are 317 high. The lower bound of 60 keeps the
    // height positive in a very low window.
    LB_Source->setGeometry(4, listTop, half, std::max(60, listBottom - listTop));
    const int middle = LB_Source->geometry().right() + 6;
    int y = listTop + 30;
    for (QPushButton *b : {Btn_Copy, Btn_Del, Btn_Info}) {
        b->setGeometry(middle, y, 98, KButtonHeight);
        y += KButtonHeight + 6;
    }
    const int destLeft = middle + 104;
    L_Dest->move(destLeft, 4);
    L_SelEl->move(L_Dest->geometry().right() + 6, 4);
    LB_Dest->setGeometry(destLeft, listTop, w - 4 - destLeft, std::max(60, listBottom - listTop));
    int top = LB_Source->geometry().bottom() + 6;
    L_SelTyp->move(4, top);
    CB_Typ->setGeometry(4, top + 16, half - 26, KComboHeight);
    Sbtn_AllTypes->move(CB_Typ->geometry().right() + 2, top + 16);
    L_SelProd->move(destLeft, top);
    CB_Producers->setGeometry(destLeft, top + 16, LB_Dest->width() - 26, KComboHeight);
    Sbtn_AllProd->move(CB_Producers->geometry().right() + 2, top + 16);
    top += 44;
    Label1->move(4, top);
    Mem_Opis->setGeometry(4, top + 16, half, 50);
    L_Producer->move(destLeft, top);
    L_NotUpdated->move(L_Producer->geometry().right() + 8, top);
    Sbtn_NotUpdated->move(L_NotUpdated->geometry().right() + 4, top - 2);
    ED_Producer->setGeometry(destLeft, top + 16, LB_Dest->width() - 26, KComboHeight);
    SB_ProdInfo->move(ED_Producer->geometry().right() + 2, top + 16);
    top += 72;
    // At a height of 527, top is 458 by now and 32 pixels remain above the button row. The picture
    // window starts 24 pixels higher with the same height.
    Mem_AddDescription->setGeometry(4, top, half, std::max(20, h - top - KButtonHeight - 12));
    PicWnd->setGeometry(destLeft, top - 24, LB_Dest->width(), std::max(20, h - top - KButtonHeight - 12));
    const int rowTop = h - 4 - KButtonHeight;
    Btn_Open->move(4, rowTop);
    // The help button's place is given to the others once it is hidden.
    const int shift = Btn_Help->isHidden() ? 82 : 0;
    // The buttons are placed from right to left, each taking its width plus 2. At a width of 720
    // with buttons of 80, Help is at 636 and Cancel at 554; once Help is hidden, the shift of 82
    // moves Cancel to exactly 636.
    int right = w - 4 - Btn_Help->width();
    Btn_Help->move(right, rowTop);
    for (QPushButton *b : {Btn_Cancel, Btn_OK, Btn_Select}) {
        right -= b->width() + 2;
        b->move(right + shift, rowTop);
    }
}

void TF_CatManager::act_InfoExecute()
{
    if (FCurrentItem)
        FCurrentItem->ShowInfo(this);
}

void TF_CatManager::act_ProdInfoExecute()
{
    // The producer card needs a current item, a producer that is not blank and an installed hook;
    // if one is missing, the command does nothing.
    if (FCurrentItem && !FCurrentItem->GetDisplayProducer().trimmed().isEmpty()
        && ProducerCatalogueHooks().ShowProducerCard)
        ProducerCatalogueHooks().ShowProducerCard(FCurrentItem->GetDisplayProducer());
}

void TF_CatManager::SB_ProdInfoClick() { act_ProdInfoExecute(); }

// A click on a disabled button has no effect, so a double click obeys the same conditions as the
// button.
void TF_CatManager::LB_SourceDblClick() { Btn_Copy->click(); }

void TF_CatManager::LB_DestDblClick() { Btn_Del->click(); }

// Runs after each refill of the left list. The old row's item may no longer exist, so FCurrentItem
// is taken anew from the rows now present, and the counter shows how many passed the filters.
void TF_CatManager::LB_SourceListUpdateEnd()
{
    L_AvEl->setText(QString::number(LB_Source->Count()));
    L_AvEl->adjustSize();
    LB_SourceClick();
}

// The item may be the full item owned by the list, so it is shown at once and not stored.
void TF_CatManager::LB_SourceChangeItem(TCatItem *item) { ShowCurrentItem(item); }

// ------------------------------------------------------------------ installation

void InstallCatManagerWindows()
{
    // The dialog is both the owner of the window and the source of its settings. The window lives
    // only during the call, so the chosen symbol is copied into the result before it is destroyed.
    CatWindowRunners().Manager = [](TCatManagerDlg &dlg) -> TCatWindowRun {
        TF_CatManager form(&dlg, &dlg);
        form.setWindowTitle(dlg.GetCaption());
        const int result = form.ShowModal();
        return {result, form.ChosenSymbol};
    };
}
