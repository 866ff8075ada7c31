#pragma once
// The editor bases of the catalogue items: the header editor with a bottom tab set and remembered
// tab (TF_CustomCatItem), the symbol-and-description editor with status boxes, diagnostics and
// help (TF_CustomSDCatItem) and its producer variant (TF_CustomSDPCatItem).
//
// Concrete editors build their controls in their constructor, set their objectName (the settings
// section) and then call FormCreate; the tab index and the tab set's settings are written back
// when the editor goes.
#include "catalogue/gui/CatItemForm.h"

class QFrame;
class TQXDBRecord;
class QLabel;
class QStackedWidget;
class QToolButton;
class TCustomQXField;
class TQXCustomExtCheckBox;
class TQXDBCaptionLabel;
class TQXDBCheckBox;
class TQXDBEdit;
class TQXDBMemo;
class TQXTabSetExt;

// The VCL colours of the status boxes.
constexpr qint32 KColorGreen = 0x008000;
constexpr qint32 KColorFuchsia = 0xFF00FF;
constexpr qint32 KColorRed = 0x0000FF;
constexpr qint32 KColorBtnFace = qint32(0xFF00000F);
// A status box in its colour while checked, button face otherwise.
void PaintStatusBox(TQXCustomExtCheckBox *box, qint32 checkedColor);

class TF_CustomCatItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    // The stable index of the full-page tab.
    static constexpr int KFullPageTab = 2;

    TF_CustomCatItem(QObject *owner, qint32 mode, TCustomCat *cat);
    ~TF_CustomCatItem() override;

    // Reads the tab index and the tab set's settings, hides the full-page tab when there is one,
    // selects the stored tab and arranges.
    virtual void FormCreate();
    // Binds the three header caption and edit pairs.
    void SetCommonFields(TCustomQXField *symbol, TCustomQXField *description, TCustomQXField *producer);
    TCatItem *GetEditedItem() const override;
    void ArrangeControls() override;
    // The tab set chose a stable index.
    virtual void QXTabSetChange(int index);
    // The producer card of ED_Producer's text, in this editor.
    void SB_ProducerInfoClick();

    TQXDBCaptionLabel *L_Symbol = nullptr;
    TQXDBEdit *ED_Symbol = nullptr;
    TQXDBCaptionLabel *L_Description = nullptr;
    TQXDBMemo *MB_Description = nullptr;
    TQXDBCaptionLabel *L_Producer = nullptr;
    TQXDBEdit *ED_Producer = nullptr;
    QToolButton *SB_ProducerInfo = nullptr;
    TQXTabSetExt *QXTabSet = nullptr;
    // Made by the concrete editors; its pages follow the tabs.
    QStackedWidget *Notebook = nullptr;

protected:
    // Refreshes the symbol, producer and description edits from their fields.
    void UpdateHeaderEdits();
    // Turns the notebook to the chosen page once the window is made (the documents page opens the
    // documents window with the edited item's documents), then arranges.
    void ShowNotebookPage(int index, int documentsTab);

    bool FCreated = false;
};

class TF_CustomSDCatItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    TF_CustomSDCatItem(QObject *owner, qint32 mode, TCustomCat *cat);
    ~TF_CustomSDCatItem() override;

    virtual void FormCreate();
    TCatItem *GetEditedItem() const override;
    // Frees the diagnostics and help panels where they do not belong (see the source).
    void FormShow();
    // The information box with the hint of the field bound to L_NotUpdated.
    void SBtn_NotUpdatedClick();
    // The diagnostics window of the editor opens while Sbtn_ErrList is down.
    void Sbtn_ErrListClick(bool down);
    // An owner window that shows its own diagnostics and help panel.
    static bool OwnerShowsDiagnostics(QObject *owner);

    TQXDBCaptionLabel *L_Symbol = nullptr;
    TQXDBEdit *ED_Symbol = nullptr;
    TQXDBCaptionLabel *L_Description = nullptr;
    TQXDBMemo *MB_Description = nullptr;
    TQXDBCheckBox *CB_psVisible = nullptr;
    TQXDBCheckBox *CB_psPredefinied = nullptr;
    TQXDBCheckBox *CB_psNeedOrder = nullptr;
    TQXDBCheckBox *CB_psRemoved = nullptr;
    TQXDBCheckBox *CB_Recommended = nullptr;
    TQXDBCaptionLabel *L_NotUpdated = nullptr;
    QToolButton *SBtn_NotUpdated = nullptr;
    QPointer<QFrame> P_Error;
    QPointer<QFrame> S_Error;
    QPointer<QToolButton> QXSpeedButton5;
    QPointer<QFrame> P_Help;
    QPointer<QToolButton> Sbtn_ErrList;
    QPointer<QToolButton> SB_Help;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The diagnostics and help panels in the top right corner.
    void PlaceDiagnosticsPanels();
    // Whether the status boxes repaint themselves on a click (the producer editors wire their own).
    bool FStatusClicks = true;
    bool FShownOnce = false;
};

class TF_CustomSDPCatItem : public TF_CustomSDCatItem {
    Q_OBJECT
public:
    TF_CustomSDPCatItem(QObject *owner, qint32 mode, TCustomCat *cat);
    ~TF_CustomSDPCatItem() override;

    void SB_ProducerInfoClick();

    TQXDBCaptionLabel *L_Producer = nullptr;
    TQXDBEdit *ED_Producer = nullptr;
    QToolButton *SB_ProducerInfo = nullptr;
};

// The item-selection handling of a catalogue whose items are edited in these editors: with the
// store flag the pending edits of the current editor are taken (the catalogue is marked modified
// on a change); without it the record is released and, for an item, linked to it and the current
// editor's OnItemSelChange runs. OnGetDataFromControls takes the focused control's text.
void LinkCatItemForms(TCustomCat &cat, TQXDBRecord &record);
