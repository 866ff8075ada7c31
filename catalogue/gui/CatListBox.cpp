/*
 * Shows catalogue items as rows, paints and measures them, and turns a move of the current row
 * into announcements. Clicks and keys lead to ChangeItem, which calls DoChangeItem when the row
 * differs from FLastIndex, then refreshes the linked memo and producer edit and fires OnChange.
 * With NeedAllItemData set, DoChangeItem may load a full item into FFullItem, which the list owns
 * until a later change replaces it. Around a model reset the text of the current row is remembered
 * and searched for again, so a refilled list keeps its place.
 */
#include "catalogue/gui/CatListBox.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/lists/CatListModel.h"
#include "lib/system/DrawingHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

namespace {

// Rows indented by half the row height per tree level.
class TCatListBoxDelegate : public QStyledItemDelegate {
public:
    TCatListBoxDelegate(TCustomCatListBox *list) : QStyledItemDelegate(list), FList(list) {}

    // Three painters are tried in turn: the catalogue's handler, which can pass the row on by
    // setting useDefault, then the list's OnDrawRow, then the standard painting with indentation.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        TCustomCat *cat = FList->Cat();
        TCatItem *rowItem = FList->CatModel()->ItemAt(index.row());
        if (cat && cat->OnDrawCatItem && rowItem) {
            // The catalogue paints the row inside a margin of 2 pixels, on the row's colour.
            painter->save();
            const bool selected = option.state & QStyle::State_Selected;
            const QVariant background = index.data(Qt::BackgroundRole);
            painter->fillRect(option.rect, selected                ? option.palette.color(QPalette::Highlight)
                                            : background.isValid() ? background.value<QColor>()
                                                                   : option.palette.color(QPalette::Base));
            bool useDefault = false;
            cat->OnDrawCatItem(FList, *painter, rowItem, option.rect.adjusted(2, 2, -2, -2), RowState(option),
                               ct_CatListBox, useDefault);
            painter->restore();
            if (!useDefault)
                return;
        }
        if (FList->OnDrawRow) {
            if (TCatItem *item = FList->CatModel()->ItemAt(index.row())) {
                painter->save();
                FList->OnDrawRow(*painter, item, quint32(option.state), option.state & QStyle::State_MouseOver,
                                 option.rect);
                painter->restore();
                return;
            }
        }
        QStyleOptionViewItem row(option);
        if (const TCatItem *item = FList->CatModel()->ItemAt(index.row())) {
            const QVariant background = index.data(Qt::BackgroundRole);
            // The colour fills the unshifted rectangle, so it also covers the indentation. A
            // selected row is left to the standard highlight.
            if (background.isValid() && !(option.state & QStyle::State_Selected))
                painter->fillRect(option.rect, background.value<QColor>());
            // Only the left edge moves: in a row 18 pixels high, level 1 starts 9 pixels further
            // right and level 2 starts 18.
            row.rect.adjust(qRound(item->GetTreeLevel() * option.rect.height() / 2.0), 0, 0, 0);
        }
        QStyledItemDelegate::paint(painter, row, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // RowHeight is the starting value; the catalogue's measuring handler receives it by
        // reference and may change it for this item.
        qint32 height = FList->RowHeight;
        if (TCustomCat *cat = FList->Cat(); cat && cat->OnMeasureCatItem)
            cat->OnMeasureCatItem(FList, nullptr, FList->CatModel()->ItemAt(index.row()), height, ct_CatListBox);
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height);
    }

    // Translates Qt's style bits into the ids flags the catalogue's handler expects. Several can
    // be set at once, and idsDisabled is the reverse of Qt's enabled bit.
    static quint32 RowState(const QStyleOptionViewItem &option)
    {
        quint32 state = 0;
        if (option.state & QStyle::State_Selected)
            state |= idsSelected;
        if (!(option.state & QStyle::State_Enabled))
            state |= idsDisabled;
        if (option.state & QStyle::State_HasFocus)
            state |= idsFocused;
        if (option.state & QStyle::State_MouseOver)
            state |= idsHot;
        return state;
    }

private:
    TCustomCatListBox *FList;
};

} // namespace

TCustomCatListBox::TCustomCatListBox(QWidget *parent)
    : QListView(parent)
    , FModel(new TCatListModel(this))
{
    setModel(FModel);
    setItemDelegate(new TCatListBoxDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The text must be taken before the reset, while the current row still exists. Setting
    // FLastIndex to -1 makes the next ChangeItem treat whichever row is current as new.
    connect(FModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const TCatItem *item = CurrentItem();
        FRememberedText = item ? item->GetListText() : QString();
        FLastIndex = -1;
    });
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] { ModelRefilled(); });
    connect(this, &QAbstractItemView::clicked, this, [this] {
        if (!(FKeyboardNavigation && NeedAllItemData))
            ChangeItem();
    });
}

TCustomCatListBox::~TCustomCatListBox() = default;

TCustomCat *TCustomCatListBox::Cat() const { return FModel->Cat(); }

void TCustomCatListBox::SetCat(TCustomCat *cat)
{
    // The same catalogue is not loaded again here; a caller that wants its rows reread uses
    // FillList.
    if (cat == Cat())
        return;
    FLastIndex = -1;
    // Rows measured by the catalogue may differ in height.
    setUniformItemSizes(!(cat && cat->OnMeasureCatItem));
    FModel->SetCat(cat);
    FRememberedText.clear();
}

void TCustomCatListBox::SetProducerFilter(const QString &text) { FModel->SetProducerFilter(text); }

void TCustomCatListBox::SetTypeFilter(const TIntSet *types) { FModel->SetTypeFilter(types); }

void TCustomCatListBox::FillList() { FModel->FillList(); }

int TCustomCatListBox::Count() const { return FModel->rowCount(); }

void TCustomCatListBox::SetItemIndex(int row)
{
    setCurrentIndex(row >= 0 && row < Count() ? FModel->index(row) : QModelIndex());
}

TCatItem *TCustomCatListBox::CurrentItem() const { return FModel->ItemAt(ItemIndex()); }

// A full item belongs to this list and is freed by the next DoChangeItem that gets past its first
// test, so callers must not keep the pointer.
TCatItem *TCustomCatListBox::AnnouncedItem() const { return FFullItem ? FFullItem.get() : CurrentItem(); }

void TCustomCatListBox::ModelRefilled()
{
    // The row of the remembered text stays current (the catalogue did not change).
    if (!FRememberedText.isEmpty()) {
        // The first row with the same text wins when there are duplicates. Without a match no row
        // is set here, and UpdateLinkedControls falls back to row 0.
        for (int i = 0; i < Count(); ++i)
            if (FModel->ItemAt(i)->GetListText() == FRememberedText) {
                SetItemIndex(i);
                break;
            }
        FRememberedText.clear();
    }
    UpdateLinkedControls();
    if (OnListUpdateEnd)
        OnListUpdateEnd(this);
    if (OnChange)
        OnChange(this);
}

void TCustomCatListBox::UpdateLinkedControls()
{
    if (Count() == 0) {
        if (QPlainTextEdit *memo = MemoOpis)
            memo->clear();
        if (QLineEdit *edit = EditProducer)
            edit->clear();
        return;
    }
    // With rows but no current one, row 0 is chosen and ChangeItem calls this method again. That
    // second call finds a valid row and fills the controls, so the recursion ends there.
    if (ItemIndex() < 0) {
        SetItemIndex(0);
        ChangeItem();
        return;
    }
    if (ItemIndex() >= Count())
        SetItemIndex(Count() - 1);
    if (selectionMode() == QAbstractItemView::MultiSelection
        || selectionMode() == QAbstractItemView::ExtendedSelection) {
        // The current row is added to the selection unless Ctrl is held, because a Ctrl click may
        // just have deselected it.
        if (!(QApplication::keyboardModifiers() & Qt::ControlModifier))
            selectionModel()->select(currentIndex(), QItemSelectionModel::Select);
    }
    const TCatItem *item = CurrentItem();
    if (QPlainTextEdit *memo = MemoOpis)
        memo->setPlainText(item ? item->GetDescription() : QString());
    if (QLineEdit *edit = EditProducer)
        edit->setText(item ? item->GetDisplayProducer() : QString());
}

// A repeated call on the same row skips DoChangeItem, so no file is read again, but the linked
// controls are refilled and OnChange still fires. FLastIndex is taken at the end because
// UpdateLinkedControls can move the current row.
void TCustomCatListBox::ChangeItem()
{
    if (ItemIndex() != FLastIndex)
        DoChangeItem(FLastIndex);
    UpdateLinkedControls();
    FLastIndex = ItemIndex();
    if (OnChange)
        OnChange(this);
}

void TCustomCatListBox::DoChangeItem(int)
{
    TCustomCat *cat = Cat();
    // Without NeedAllItemData or a catalogue the row is just marked as processed; neither
    // OnChangeItem nor the catalogue hears of it.
    if (!NeedAllItemData || !cat) {
        FLastIndex = ItemIndex();
        return;
    }
    FFullItem.reset();
    TCatItem *item = CurrentItem();
    if (Count() == 0 || !item) {
        if (OnChangeItem)
            OnChangeItem(this, nullptr);
        if (!NoSelectionChange)
            cat->ItemSelChange(nullptr, false);
        FLastIndex = ItemIndex();
        return;
    }
    // An index entry stands for the full item in its catalogue's file.
    if (auto *ind = qobject_cast<TIndCat *>(item->GetOwnerCat()); ind && dynamic_cast<TIndCatItem *>(item)) {
        // A failed read leaves FFullItem empty, and AnnouncedItem then falls back to the index
        // entry itself.
        try {
            FFullItem.reset(ind->LoadFullItem(item));
        } catch (const std::exception &) {
            FFullItem.reset();
        }
        if (FFullItem) {
            FFullItem->SetOwnerCat(ind);
            FFullItem->AfterAddToCat(ind);
        }
    }
    TCatItem *announced = AnnouncedItem();
    if (OnChangeItem)
        OnChangeItem(this, announced);
    if (!NoSelectionChange)
        cat->ItemSelChange(announced, false);
    FLastIndex = ItemIndex();
}

// Compares the display symbol exactly and calls DoChangeItem directly, so the item is announced
// even when its row was already current. OnChange is not fired on this path.
bool TCustomCatListBox::LocateSymbol(const QString &symbol, bool addToSelection)
{
    for (int i = 0; i < Count(); ++i) {
        if (FModel->ItemAt(i)->GetDisplaySymbol() != symbol)
            continue;
        const bool multi = selectionMode() != QAbstractItemView::SingleSelection;
        if (multi && !addToSelection)
            clearSelection();
        setCurrentIndex(FModel->index(i));
        DoChangeItem(FLastIndex);
        selectionModel()->select(FModel->index(i), QItemSelectionModel::Select);
        UpdateLinkedControls();
        return true;
    }
    return false;
}

void TCustomCatListBox::SelectAllRows()
{
    const bool multi = selectionMode() != QAbstractItemView::SingleSelection;
    if (multi && Count() > 0) {
        setUpdatesEnabled(false);
        selectAll();
        setUpdatesEnabled(true);
        // NoUpdate moves the current row to the last one without disturbing the selection just
        // made.
        selectionModel()->setCurrentIndex(FModel->index(Count() - 1), QItemSelectionModel::NoUpdate);
        if (!(FKeyboardNavigation && NeedAllItemData))
            ChangeItem();
    }
    if (isVisible())
        setFocus();
}

void TCustomCatListBox::DeselectAll()
{
    if (selectionMode() != QAbstractItemView::SingleSelection)
        clearSelection();
}

// A key without modifiers or mouse buttons counts as navigation. Holding Down across 40 rows with
// NeedAllItemData set then reads one item at the release instead of 40 on the way.
void TCustomCatListBox::keyPressEvent(QKeyEvent *event)
{
    FKeyboardNavigation = event->modifiers() == Qt::NoModifier && QApplication::mouseButtons() == Qt::NoButton;
    QListView::keyPressEvent(event);
    // Keys move the row; the change is processed at the release (at once when nothing is read).
    if (!(FKeyboardNavigation && NeedAllItemData))
        ChangeItem();
}

void TCustomCatListBox::keyReleaseEvent(QKeyEvent *event)
{
    QListView::keyReleaseEvent(event);
    // A held key also produces automatic release events; these are skipped so that only the real
    // release processes the row.
    if (FKeyboardNavigation && !event->isAutoRepeat()) {
        ChangeItem();
        FKeyboardNavigation = false;
    }
}

void TCustomCatListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the base call, because that call emits clicked, whose handler ignores the
    // click while keyboard navigation is on.
    FKeyboardNavigation = false;
    QListView::mouseReleaseEvent(event);
}
