#pragma once
// The base of every catalogue item form, the documents window of item forms, the header layout
// of item forms and the pop-up list of catalogue items.
//
// A form belongs to a catalogue (its owner component in the original sense): the catalogue's
// current editor is the form it keeps as its item form. The form captures the catalogue's ViewEx
// when it is made (true without catalogue).
#include "controls/gui/forms/BarForm.h"
#include "catalogue/catalogues/CustomCat.h"
#include "records/lookups/LookUp.h"

#include <QPointer>
#include <array>
#include <functional>

class QListWidget;
class TCatItem;
class TCustomCat;
class TCustomQXField;
class TLookUpList;
class TObjectCollection;

// The item-selection event of an item form: the catalogue's data module calls it on the current
// editor after it linked its record to a newly selected item.
using TItemSelChangeEvent = std::function<void(QObject *sender, TCatItem *item, bool flag)>;

class TCustomCatItemForm0 : public TOwnedForm {
    Q_OBJECT
public:
    // owner: the window the form belongs to; mode: the form's tag value; cat: its catalogue.
    TCustomCatItemForm0(QObject *owner, qint32 mode, TCustomCat *cat);
    ~TCustomCatItemForm0() override;

    TCustomCat *Cat() const { return FCat.data(); }
    bool ViewEx() const { return FViewEx; }
    qint32 EditorTag() const { return FEditorTag; }

    // Asked before a window frees an editor it replaces.
    virtual bool CanReplaceEditor() { return true; }
    virtual void SetEditorTag(qint32 value) { FEditorTag = value; }
    // The handler installed into OnItemSelChange by the editor bases.
    virtual void ItemSelChange(QObject *sender, TCatItem *item, bool flag) {}
    // Layout of the controls; also run on every resize.
    virtual void ArrangeControls() {}
    // The picture-symbol, diagram-block and plan-block fields of a concrete editor.
    virtual std::array<TCustomQXField *, 3> GetBlockFields() { return {nullptr, nullptr, nullptr}; }
    // The item linked to the editor's record; none in the base.
    virtual TCatItem *GetEditedItem() const { return nullptr; }

    TItemSelChangeEvent OnItemSelChange;

    // The documents window of the form (none until made).
    TdxBar_Form *DocItemsWindow() const { return FDocItems.data(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The documents page chosen: the owner form is told, and the documents window is made on the
    // page the first time.
    void OpenDocumentsPage(QWidget *page);
    // The same, and the documents window shows the edited item's documents.
    void ShowDocumentsPage(QWidget *page);
    QPointer<TdxBar_Form> FDocItems;

private:
    QPointer<TCustomCat> FCat;
    qint32 FEditorTag = 0;
    bool FViewEx = true;
};

// Refreshes every data-bound edit among the widgets from its field.
void UpdateBoundEdits(const QList<QWidget *> &widgets);

// ---- documents window

// Where the documents window of the item forms comes from: the shell installs its documentation
// browser; without it a plain list of the documents is made.
struct TDocItemsWindowHooks {
    std::function<TdxBar_Form *(QWidget *owner)> Create;
    std::function<void(TdxBar_Form *window, const TObjectCollection *docs)> SetDocItems;
};
TDocItemsWindowHooks &DocItemsWindowHooks();
// A documents window owned by and placed on owner (installed kind or the plain list).
TdxBar_Form *NewDocItemsWindow(QWidget *owner);
void SetWindowDocItems(TdxBar_Form *window, const TObjectCollection *docs);

// The plain documents list: one line per document with its caption; a double click (or Enter)
// opens the document's file or web address through the program's link opener.
class TF_CatDocList : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CatDocList(QWidget *owner = nullptr);
    // Keeps the collection (owned by the caller) and lists it; none empties the list.
    void SetDocItems(const TObjectCollection *docs);
    // Opens the document of a line; false when it has no file or link that may be opened.
    bool OpenDocument(int row);

    QListWidget *LB_Docs = nullptr;

private:
    QList<QString> FTargets;
};

// ---- header layout

// The controls of an item form's header, every one optional.
struct TCatHeaderControls {
    QWidget *SymbolCaption = nullptr, *SymbolEdit = nullptr;
    // Left column below the symbol edit.
    QWidget *LeftLower = nullptr;
    QWidget *DescriptionEdit = nullptr, *DescriptionCaption = nullptr;
    // Right column: its lower control below the producer edit.
    QWidget *RightLower = nullptr;
    QWidget *ProducerEdit = nullptr, *ProducerCaption = nullptr;
    QWidget *Body = nullptr;
};
// Two columns of round(client width / 2 - 8): the left one at 4 with its lower control 4 pixels
// below the symbol edit (at 4 when that is hidden) and the symbol edit widened to its end; the
// right one at its width + 12 with the producer caption and edit aligned and its lower control 4
// pixels below the edit; the description below the columns; the body below all, 8 pixels narrower
// than the client width, to 4 pixels above the bottom.
void ArrangeCatItemHeader(QWidget *container, const TCatHeaderControls &controls);

// ---- pop-up list of catalogue items

// A pop-up look-up list under control with the items of the catalogue (edit entry on); a chosen
// entry goes to onSetText. Answers the list (it frees itself when closed).
TLookUpList *PopupCatItemsList(QWidget *control, TCustomCat *cat, TDisplayStyle displayStyle, const QString &textPrefix,
                               const QString &editText, TSetTextEvent onSetText);
