#pragma once
// The windows that hold one item editor above a button row: the read-only characteristics window
// and the modal edit window that checks the edited symbol, and the routines that obtain an editor
// from the catalogue and run them (installed as the items' information and edit windows).
//
// The edit window closes with OK when the symbol is the item's own, new, or was given up by an
// item of another catalogue of the chain; when an item of the same catalogue holds it and the user
// agrees, the edited item's contents replace that item (which keeps its place) and the window
// closes. A predefined holder (2328) or a No to the question (2322) keeps it open.
#include "catalogue/gui/CatItemForm.h"

class QFrame;
class QPushButton;

class TF_CustomCatItemContainer : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    TF_CustomCatItemContainer(QObject *owner, qint32 mode, TCustomCat *cat);
    ~TF_CustomCatItemContainer() override;

    QWidget *Editor() const { return FEditor.data(); }
    // Sizeable containers let the editor fill the client area.
    bool Sizeable = false;
    // Receives the editor when set.
    QPointer<TOwnedFormsComponent> OwnedForms;

    QFrame *P_Buttons = nullptr;
    QPushButton *Btn_Help = nullptr;

protected:
    friend void SetEditor(TF_CustomCatItemContainer *container, QWidget *editor);
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QPointer<QWidget> FEditor;
};

class TF_CatItemInfoContainer : public TF_CustomCatItemContainer {
    Q_OBJECT
public:
    TF_CatItemInfoContainer(QObject *owner, qint32 mode, TCustomCat *cat);
    QPushButton *Btn_Close = nullptr;
};

class TF_CatItemEditContainer : public TF_CustomCatItemContainer {
    Q_OBJECT
public:
    TF_CatItemEditContainer(QObject *owner, qint32 mode, TCustomCat *cat);

    // The symbol check on OK (see the header).
    bool CloseQuery() override;

    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    TCatItem *EditedItem = nullptr;
    TCatItem *SourceItem = nullptr;
    bool Modified = false;
    // The code of the last symbol check (-1 before any).
    qint32 LastCheckCode = -1;
};

// Embeds an editor in a container (see the source for the steps).
void SetEditor(TF_CustomCatItemContainer *container, QWidget *editor);
// The catalogue's form for an item in a display mode (1 view, 2 edit); the catalogue keeps it as
// its current editor. False without one.
bool GetItemEditor(TCustomCat *cat, QObject *sender, qint32 displayMode, QWidget *&form, TCatItem *item);
// The characteristics window of an item (cat none: the item's catalogue).
void ShowCatItemInfo(QWidget *owner, TCatItem *item, TCustomCat *cat);
// The modal edit window; answers its modal result, 0 when the catalogue has no editor for the item.
qint32 EditCatItemModal(QWidget *owner, TCatItem *source, TCatItem *edited, TCustomCat *cat);
// Makes these the items' information and edit windows.
void InstallCatItemWindows();
