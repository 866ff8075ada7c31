#pragma once
// The rooms window of the design window: the editable tree of the building (storeys, room groups,
// rooms) of the rooms catalogue. The item page of the selected node (storey, room group or room)
// is shown beside the tree, and the window caption names the catalogue and that page. Tree
// actions expand the tree to a level or collapse it; Delete deletes the selected items.
#include "catalogue/gui/CatEditTreeForm.h"

class TTreeListNode;

class TF_DatRooms : public TF_CatTreeEx {
    Q_OBJECT
public:
    TF_DatRooms(QObject *owner, TCatDlg *dlg);
    ~TF_DatRooms() override;

    QAction *act_ExpandFloor = nullptr;
    QAction *act_ExpandZone = nullptr;
    QAction *act_ExpandGroup = nullptr;
    QAction *act_ExpandRoom = nullptr;
    QAction *act_CollapseAll = nullptr;
    QAction *act_ExpandAll = nullptr;
    QAction *act_CollapseNode = nullptr;
    QAction *act_ExpandNode = nullptr;
    QAction *act_NextFloor = nullptr;

    // Nodes whose item lies above level are expanded, all others collapsed (each node once).
    void ExpandToLevel(int level);
    void SetAllExpanded(bool expanded);
    // The focused node with its children.
    void SetFocusedExpanded(bool expanded);

    void ShowItemForm(QWidget *form) override;
    void FormActivate() override;
    void UpdateCommandStates() override;

protected:
    void FormCreate() override;
    void FormResize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // "<catalogue caption> - <page caption>", also on the owning form.
    void ApplyCaption(const QWidget *page);
    void SetNodeExpanded(TTreeListNode *node, bool expanded);
};
