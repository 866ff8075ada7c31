#pragma once
// The pull-down tree of a catalogue: a stay-on-top window under a field's control that holds a
// dockable catalogue tree; a click, Enter or a double-click hands the chosen symbol back. It is the
// catalogue's PopupTree runner; its size is kept under "<owner>_<catalogue>" in the user settings.
#include "controls/gui/forms/BarForm.h"
#include "controls/gui/pulldowns/PullDownForm.h"
#include "lib/collections/IntSets.h"

#include <QPointer>

class QAction;
class QLabel;
class QTimer;
class QToolBar;
class QTreeView;
class TCatTreeList;
class TCustomCat;

// The dockable base of tree panels: selection modes, expand and collapse, the options toolbar.
class TF_DockableCustomTree : public TDockableForm {
    Q_OBJECT
public:
    TF_DockableCustomTree(QObject *owner, TSetTextEvent onSelect);
    ~TF_DockableCustomTree() override;

    // Kind 2 (docked into a pull-down place) switches CloseOnSelect on.
    void SetPlaceKind(quint8 kind) override;
    // On: the two selection modes are switched off for good.
    void SetMultiSelect(bool value) override;
    bool GetMultiSelect() const override;
    bool GetTextLocated() const override { return FHasLocateText; }
    void SetHotTrack(bool value) override;
    bool GetHotTrack() const override { return FHotTrackSelect; }
    void SetSelectOnClick(bool value) override;
    bool GetSelectOnClick() const override { return FSelectOnClick; }
    void SetCloseOnSelect(bool value) override { FCloseOnSelect = value; }
    bool GetCloseOnSelect() const override { return FCloseOnSelect; }

    QTreeView *Tree() const { return FTree; }
    QToolBar *Options() const { return FOptions; }
    QAction *act_Select = nullptr;
    QAction *act_FullExpand = nullptr;
    QAction *act_FullCollapse = nullptr;
    QAction *act_FullExpandNode = nullptr;
    QAction *act_FullCollapseNode = nullptr;
    QAction *act_ColumnAutoWidth = nullptr;
    QAction *M_MultiLine = nullptr;
    // The first 500 ms after creation: the click that opened the pull-down does not select.
    QTimer *StartTimer = nullptr;
    QTimer *IncSerchResetTimer = nullptr;

    // Hands the focused node's first-column text to the call-back; a leaf closes the host window
    // when CloseOnSelect is on.
    void Select();
    void UpdateActions();

protected:
    void SetTree(QTreeView *tree);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool FHasLocateText = false;

private:
    void CloseHost();

    QTreeView *FTree = nullptr;
    QToolBar *FOptions = nullptr;
    bool FHotTrackSelect = false;
    bool FSelectOnClick = false;
    bool FCloseOnSelect = false;
    bool FMultiSelectLocked = false;
    // The last press hit a node's expand button: its release does not select.
    bool FPressOnSpecialArea = false;
};

// The catalogue tree panel: the tree list TL_CatItems and the item counter L_ItemsNo.
class TF_DocableCatTree : public TF_DockableCustomTree {
    Q_OBJECT
public:
    TF_DocableCatTree(QObject *owner, TSetTextEvent onSelect);
    ~TF_DocableCatTree() override;

    TCatTreeList *TL_CatItems() const { return FList; }
    QLabel *L_ItemsNo() const { return FItemsNo; }
    // Focuses the first node whose first column equals the text (its markup stripped).
    void LocateText(const QString &text) override;
    void UpdateCounter();

private:
    TCatTreeList *FList = nullptr;
    QLabel *FItemsNo = nullptr;
};

// The pull-down window that hosts the catalogue tree; it frees itself when closed.
class TF_TreeCatPopUp : public TPullDownDockPlaceForm {
    Q_OBJECT
public:
    // The size is read from "Width" and "Height" under the key (the anchor's name when the key is
    // empty) and written back when the window goes, the tree's layout under the key followed by
    // "\TreeListState".
    TF_TreeCatPopUp(QWidget *anchor, bool rememberSize, const QString &text, const QString &settingsKey,
                    const TIntSet *types, TCustomCat *cat, TSetTextEvent onSelect);
    ~TF_TreeCatPopUp() override;

    TF_DocableCatTree *CatTree() const { return FTree; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TIntSet FTypes;
    TF_DocableCatTree *FTree = nullptr;
};

// Installs the pull-down tree and the tree hooks of the dialogs into the window runners.
void InstallCatTreeWindows();
