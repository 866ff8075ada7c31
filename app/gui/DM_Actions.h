#pragma once
// The data module of the shared actions: one instance of each command of the menus and toolbars,
// named as the menus refer to them ("act_EditExCopy", ...) and kept current by its dispatcher.
// Menus of the program's windows add these instances; a window that needs its own action mirrors
// a shared one with TQXAction.
//
// The phrase, spell-check, phrase-catalogue, spreadsheet-export and text-replacer actions have no
// behaviour: they exist for the names but belong in no menu (InertActions lists them). The window
// actions stay disabled: the main window is no frame of child windows.
#include "app/gui/Actions.h"

#include <QList>
#include <QObject>

class TActionsLookUp;

class TDM_Actions : public QObject {
    Q_OBJECT
public:
    explicit TDM_Actions(QObject *owner = nullptr);
    ~TDM_Actions() override;

    // The holder of the actions (the actions are its children).
    QObject *ActionList = nullptr;
    TActionDispatcher *Dispatcher = nullptr;

    // The action of that name; none when there is no such action.
    TCustomAction *Find(const QString &name) const;
    QList<TCustomAction *> Actions() const;
    // The actions kept out of the menus.
    QList<TCustomAction *> InertActions() const;
    // The actions of a category ("Edit", "View", "Draw", "ErrorList", ...) in their order.
    QList<TCustomAction *> Category(const QString &category) const;
    // Fills a zoom look-up (the drawing module's ZoomLookUp): the zoom values 800 % down to 1 %,
    // zoom in, out, extents, all, window, dynamic, previous, and the drawing properties.
    void FillZoomLookUp(TActionsLookUp &lookUp) const;

    // Edit
    TEditExUndo *act_EditExUndo = nullptr;
    TEditExRedo *act_EditExRedo = nullptr;
    TEditExCut *act_EditExCut = nullptr;
    TEditExCopy *act_EditExCopy = nullptr;
    TEditExPaste *act_EditExPaste = nullptr;
    TEditExDelete *act_EditExDelete = nullptr;
    TEditExInsRow *act_EditExInsRow = nullptr;
    TEditExDelRow *act_EditExDelRow = nullptr;
    TEditExSearch *act_EditExSearch = nullptr;
    TEditExReplace *act_EditExReplace = nullptr;
    TEditExSearchNext *act_EditExSearchNext = nullptr;
    TEditExVar *act_EditExVar = nullptr;
    TEditExSelectAll *act_EditExSelectAll = nullptr;
    TEditExTextEditor *act_EditExTextEditor = nullptr;
    TEditPullDown *act_EditPullDown = nullptr;
    // View
    TDrawZoomIn *act_ViewZoomIn = nullptr;
    TDrawZoomOut *act_ViewZoomOut = nullptr;
    QList<TDrawZoomValue *> ZoomValues;
    // Draw
    TDrawNextTop *act_EditBlockCopyNextFlor = nullptr;
    TDrawDXFDWGSave *act_FileSaveDXF = nullptr;
    TDrawEMFWMFSave *act_FileSaveEMF = nullptr;
    // ErrorList
    TErrListCheckItem *act_ErrListCheckItem = nullptr;
    TErrListCopyWholeErrorList *act_ErrListCopyWholeErrorList = nullptr;
    // PrintPrev
    TPrintPrevPageUp *act_PrintPrevPageUp = nullptr;
    TPrintPrevPageDown *act_PrintPrevPageDown = nullptr;
    // Window
    TCustomAction *act_WindowCloseAll = nullptr;

private:
    template <class T>
    T *Add(const char *name, const char *category, const QString &caption, const QKeySequence &shortCut = {},
           bool inert = false);
    TCustomAction *AddPlain(const char *name, const char *category, const QString &caption, const QKeySequence &shortCut,
                            std::function<void(QObject *)> handler);
    QList<TCustomAction *> FInert;
};

// The program's one instance (none before the start-up makes it).
TDM_Actions *DM_Actions();
void SetDM_Actions(TDM_Actions *module);
