#include "catalogue/gui/CatTreeList.h"

#include "catalogue/CatDlgTreeList.h"
#include "catalogue/CatListModel.h"
#include "catalogue/CustomCat.h"

#include <QHeaderView>

TCatTreeList::TCatTreeList(QWidget *parent)
    : QTreeView(parent)
    , FModel(new TCatTreeModel(this))
{
    setModel(FModel);
    setUniformRowHeights(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
}

TCatTreeList::~TCatTreeList() = default;

TCustomCat *TCatTreeList::Cat() const
{
    return FModel->Cat();
}

void TCatTreeList::SetCat(TCustomCat *cat)
{
    const auto *dlg = cat ? qobject_cast<const TCatDlgTreeList *>(cat->GetDialogForMode()) : nullptr;
    FModel->SetCat(cat);
    FModel->SetMaxDisplayLevel(dlg ? dlg->GetMaxDisplayTreeLevel() : 0);
    Rebuild();
}

void TCatTreeList::Rebuild()
{
    TCatItem *current = CurrentCatItem();
    FModel->Rebuild();
    setRootIsDecorated(FModel->MaxDisplayLevel() > 0);
    const int at = current ? FModel->IndexOfItem(current) : -1;
    if (at >= 0)
        setCurrentIndex(IndexOfAbsolute(at));
    ApplyExpandLevel();
}

void TCatTreeList::ApplyExpandLevel()
{
    ApplyExpandLevel(TCatDlgTreeList::ExpandLevelFor(Cat()));
}

void TCatTreeList::ApplyExpandLevel(int level)
{
    if (level == 0)
        return;
    if (level < 0) {
        expandAll();
        return;
    }
    // Display levels of items are 0 in every item class: each node lies below a positive level.
    constexpr int KItemDisplayLevel = 0;
    for (int i = 0; i < FModel->NodeCount(); ++i)
        if (KItemDisplayLevel < level)
            expand(IndexOfAbsolute(i));
}

QModelIndex TCatTreeList::IndexOfAbsolute(int absoluteIndex) const
{
    return FModel->IndexOfNode(absoluteIndex);
}

TCatItem *TCatTreeList::CurrentCatItem() const
{
    const int at = FocusedAbsoluteIndex();
    return at >= 0 ? FModel->ItemOfNode(at) : nullptr;
}

int TCatTreeList::FocusedAbsoluteIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? FModel->AbsoluteIndexOf(current.siblingAtColumn(0)) : -1;
}

int TCatTreeList::LocateSymbol(const QString &symbol) const
{
    TCustomCat *cat = Cat();
    const TCatItem *item = cat ? cat->FindByDisplaySymbol(symbol, true) : nullptr;
    return item ? FModel->IndexOfItem(item) : -1;
}

bool TCatTreeList::LocateText(const QString &text)
{
    for (int i = 0; i < FModel->NodeCount(); ++i) {
        const TCatItem *item = FModel->ItemOfNode(i);
        if (item && item->GetDisplaySymbol() == text) {
            const QModelIndex index = IndexOfAbsolute(i);
            scrollTo(index);
            setCurrentIndex(index);
            return true;
        }
    }
    return false;
}
