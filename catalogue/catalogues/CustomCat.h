#pragma once
// Catalogue components: the only way the rest of the program reaches the items of a catalogue.
// Finds look in the own items, then in the next catalogue of the chain, then in the indexed
// catalogue, whose hit is made a full item of this catalogue. Then the replacement resolution follows
// entries to their successor and ends a cycle as "not found" with one log line
// ("zrg.catalogue.component"); it keeps the answer of every entry for the find and uses a stack of
// its own, so a chain costs time in proportion to its length whatever its length.
#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CatTextCompare.h"
#include "catalogue/items/CatItem.h"
#include "platform/ImageList.h"
#include "records/record/FieldCatalogue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class TCatDlg;
class TCatManagerDlg;
class TCompare;
class TCustomLookUp;
class TFileVerInfo;
class TObjectStream;
class TObjectCollection;
class TIndCat;
class TIntSet;
class QPixmap;
class TImageList;
class QWidget;
class QPainter;
class QRect;

// How a catalogue is being shown.
enum TCatDisplayMode : quint8 { cdmSelectItem, cdmViewItems, cdmEditItems, cdmEditandSelectItems };

// The item-selection event of the catalogue windows.
using TCatItemSelChangeFunc = std::function<void(QObject *sender, TCatItem *newItem, bool getDataFromItem)>;

// The controls that paint and measure catalogue rows.
enum TCatControlType : quint8 { ct_CatListBox, ct_Hint, ct_TreeList };
// Paints a row of a list control (state: TItemDrawState bits); setting useDefault lets the control
// paint the row its own way afterwards.
using TDrawCatItemFunc = std::function<void(QObject *control, QPainter &canvas, TCatItem *item, const QRect &rect,
                                            quint32 state, TCatControlType controlType, bool &useDefault)>;
// The height of a row (a tree asks once, without item, for its least row height).
using TMeasureCatItemFunc = std::function<void(QObject *control, QPainter *canvas, TCatItem *item, qint32 &height,
                                               TCatControlType controlType)>;

class TCustomCat : public TFieldCatalogue {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(bool CRC32Search READ GetCRC32Search WRITE SetCRC32Search)
    Q_PROPERTY(qint32 MaxSymbolLength READ GetMaxSymbolLength WRITE SetMaxSymbolLength)
    Q_PROPERTY(QString InitialDir READ GetInitialDir WRITE SetInitialDir)
    Q_PROPERTY(QString FileName READ GetFileName WRITE SetFileName)
    Q_PROPERTY(bool SelectEx READ GetSelectEx WRITE SetSelectEx)
    Q_PROPERTY(bool ViewEx READ GetViewEx WRITE SetViewEx)
    Q_PROPERTY(bool AllowDuplicates READ GetAllowDuplicates WRITE SetAllowDuplicates)
    Q_PROPERTY(bool UpperCaseSymbol READ GetUpperCaseSymbol WRITE SetUpperCaseSymbol)
    Q_PROPERTY(bool System READ GetSystem WRITE SetSystem)
    Q_PROPERTY(quint8 Id READ GetId WRITE SetId)
    Q_PROPERTY(bool AllowEmptySymbols READ GetAllowEmptySymbols WRITE SetAllowEmptySymbols)
    Q_PROPERTY(bool UseExtendedType READ GetUseExtendedType WRITE SetUseExtendedType)
    Q_PROPERTY(bool FormatEnabled READ IsFormatEnabled WRITE SetFormatEnabled)
    Q_PROPERTY(bool SortEnabled READ IsSortEnabled WRITE SetSortEnabled)
    Q_PROPERTY(qint32 TabImageIndex READ GetTabImageIndexSetting WRITE SetTabImageIndex)
    Q_PROPERTY(bool ReadOnlyMode READ GetReadOnlyMode WRITE SetReadOnlyMode)
public:
    explicit TCustomCat(QObject *owner = nullptr);
    // Frees the items, unlinks the chain and unbinds the fields bound to the catalogue.
    ~TCustomCat() override;

    // ---- settings
    QString GetCaption() const override { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    QString GetHint() const { return FHint; }
    void SetHint(const QString &value) { FHint = value; }
    // Whole-number fields bound to the catalogue store the CRC-32 of an item's symbol.
    bool GetCRC32Search() const override { return FCRC32Search; }
    void SetCRC32Search(bool value) { FCRC32Search = value; }
    // Longest symbol; 0 for no limit.
    qint32 GetMaxSymbolLength() const { return FMaxSymbolLength; }
    void SetMaxSymbolLength(qint32 value) { FMaxSymbolLength = value; }
    QString GetInitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString &value) { FInitialDir = value; }
    QString GetFileName() const { return FFileName; }
    void SetFileName(const QString &value) { FFileName = value; }
    bool GetSelectEx() const { return FSelectEx && IsUsable(); }
    void SetSelectEx(bool value) { FSelectEx = value; }
    bool GetViewEx() const { return FViewEx && IsUsable(); }
    void SetViewEx(bool value) { FViewEx = value; }
    // The stored switch, whatever the catalogue's usability.
    bool GetViewExSetting() const { return FViewEx; }
    bool GetAllowDuplicates() const { return FAllowDuplicates; }
    void SetAllowDuplicates(bool value) { FAllowDuplicates = value; }
    // Items without a symbol may be stored.
    bool GetAllowEmptySymbols() const { return FAllowEmptySymbols; }
    void SetAllowEmptySymbols(bool value) { FAllowEmptySymbols = value; }
    bool GetUpperCaseSymbol() const { return FUpperCaseSymbol; }
    void SetUpperCaseSymbol(bool value) { FUpperCaseSymbol = value; }
    bool GetSystem() const { return FSystem; }
    void SetSystem(bool value) { FSystem = value; }
    quint8 GetId() const { return FId; }
    void SetId(quint8 value) { FId = value; }
    bool GetUsable() const { return FUsable; }
    void SetUsable(bool value) { FUsable = value; }
    // The catalogue's image: its image list and the index in it (-1: none).
    TImageList *GetImages() const { return FImages; }
    void SetImages(TImageList *images) { FImages = images; }
    qint32 GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(qint32 index) { FImageIndex = index; }
    // The glyph on tabs: TabImageIndex, or ImageIndex while that is -1.
    qint32 GetTabImageIndexSetting() const { return FTabImageIndex; }
    void SetTabImageIndex(qint32 index) { FTabImageIndex = index; }
    qint32 GetTabImageIndex() const { return FTabImageIndex == -1 ? FImageIndex : FTabImageIndex; }
    // The catalogue windows offer formatting and sorting of their lists.
    bool IsFormatEnabled() const { return FFormatEnabled; }
    void SetFormatEnabled(bool value) { FFormatEnabled = value; }
    bool IsSortEnabled() const { return FSortEnabled; }
    void SetSortEnabled(bool value) { FSortEnabled = value; }
    // The catalogue windows do not offer editing (their item lists stay read-only).
    bool GetReadOnlyMode() const { return FReadOnlyMode; }
    void SetReadOnlyMode(bool value) { FReadOnlyMode = value; }
    TCustomCat *GetPicturesCat() const { return FPicturesCat; }
    void SetPicturesCat(TCustomCat *cat) { FPicturesCat = cat; }
    TCustomCat *GetBlocksCat() const { return FBlocksCat; }
    void SetBlocksCat(TCustomCat *cat) { FBlocksCat = cat; }
    // The look-up of the item types (captions, glyphs, hints); none when not set.
    TCustomLookUp *GetItemsTypeLookUp() const;
    void SetItemsTypeLookUp(TCustomLookUp *lookUp);
    // Items show their extended type in type captions.
    bool GetUseExtendedType() const { return FUseExtendedType; }
    void SetUseExtendedType(bool value) { FUseExtendedType = value; }
    TCompare *GetCompareObject() const;
    void SetCompareObject(TCompare *compare);

    // ---- display
    TCatDisplayMode GetDisplayMode() const { return FDisplayMode; }
    // Sets the mode along the chain of next catalogues.
    void SetDisplayMode(TCatDisplayMode mode);
    // An empty catalogue of the same kind (the copy of GetCopy).
    virtual TCustomCat *CreateSameKind(QObject *owner) const;
    // The item form (a window) currently shown and its item-selection event.
    QObject *GetItemForm() const { return FItemForm; }
    void SetItemForm(QObject *form) { FItemForm = form; }
    TCatItemSelChangeFunc OnItemSelChange;
    // The documents of an item of the catalogue (none: the item has none).
    std::function<void(TCatItem *item, TObjectCollection *&docs)> OnGetDocItems;
    // The item form for an item in a display mode (1 view, 2 edit): the catalogue's data module
    // makes or reuses one; none when it has no form for the item.
    std::function<void(QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item)> OnGetFormEx;
    // Gathers the pending edits of the item form into the current item and sets modified when
    // something changed; false when the edits could not be taken.
    std::function<bool(QObject *sender, bool &modified)> OnGetDataFromControls;
    // Owner-drawn rows of the list and tree controls.
    TDrawCatItemFunc OnDrawCatItem;
    TMeasureCatItemFunc OnMeasureCatItem;

    // ---- items
    // The item collection, made empty and sorted on first use.
    TCatCollection &GetItems();
    bool HasCollection() const { return FItems != nullptr; }
    // Number of own items (the chain is not counted).
    qint32 GetCount() const override { return FItems ? FItems->Count() : 0; }
    // Own items and those of the chain behind.
    qint32 GetChainCount() const;
    // Item by index across the chain: own items first, then the next catalogue's.
    // Raises "List index out of bounds (%d)" outside the chain.
    TCatItem *GetItem(qint32 index) const;
    // Own item at an index.
    TCatItem *GetCatItem(qint32 index) const override;
    // Index across the chain, -1 when absent.
    qint32 IndexOfChain(const TCatItem *item) const;
    // Inserts (sorted place when sorted) and makes this catalogue the owner of an item that has
    // none; with callHooks also SetOwnerCat and AfterAddToCat. Answers the collection's answer:
    // -1 when it refused the item (the caller still owns it), else the item's index, which in a
    // sorted catalogue is the place it waits at until the order is next read.
    qint32 AddItem(TCatItem *item, bool callHooks);
    // Removes without freeing; clears the item's owner when it is this catalogue.
    void RemoveItem(TCatItem *item);
    // Removes and frees.
    void DeleteItem(TCatItem *item);
    TCatItem *GetCurrentItem() const;
    void SetCurrentItem(TCatItem *item) { FCurrentItem = item; }
    // Frees all items (and the collection when asked); the catalogue is not loaded any more.
    void Clear(bool freeCollection);
    // True while the catalogue has no collection, or is not loaded and holds no items.
    bool NeedsLoading() const;
    bool GetNotLoaded() const { return FNotLoaded; }
    void SetNotLoaded(bool value) { FNotLoaded = value; }
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);
    bool IsModified() const;
    void SetModified(bool value);
    // Makes this catalogue the owner of every item and calls their owner hooks (the order of an
    // unsorted catalogue is kept).
    virtual void RefreshIndex();
    // Inserts at an index; the item takes this catalogue as owner when it has none.
    void InsertItemAt(qint32 index, TCatItem *item);
    void RemoveItemAt(qint32 index);
    void FreeItemAt(qint32 index);
    // Removes every item without freeing it (the caller owns them), then closes the file stream.
    QList<TCatItem *> DetachItems();
    // Frees every item that has none of the flag bits of the mask.
    void ReleaseItemsWithout(quint32 mask);
    // Runs over the own items in collection order.
    void InitCalcDataAll();
    void FreeCalcDataAll();
    void CalcAll();
    void ResetCalcStateAll();
    // The items forget the project objects that refer to them (their counts drop by as many).
    void DropProjectReferences();
    // The items' refresh after a change (nothing without a collection).
    void RefreshAllItems();
    // Keeps only the mask's bits in the low word of each item's option set; the high word clears.
    void ClearOptions(quint32 mask);
    void CompactItems();
    // A new catalogue of the same kind with copies of the own items (added without hooks, then
    // RefreshIndex); owned by the caller.
    TCustomCat *GetCopy() const;
    // Gives another catalogue the item-selection handler (only when it has none, if asked).
    void CopyHandlersTo(TCustomCat *cat, bool onlyMissing) const;
    // Checks the symbol of an edited item before it is stored. stored is the item the editor
    // started from (none for a new one). 0: refused; 1: a new symbol; 2: the symbol is the
    // stored item's own; 3: an item of this catalogue has it and is to be replaced (stored
    // becomes it); 4: an item of another catalogue had it and was deleted.
    qint32 CheckEditedSymbol(TCatItem *&stored, const TCatItem &edited, bool showMessages);
    // Code 3 of the check: the edited item's contents are copied into the holder, which keeps its
    // place (an item of another class is replaced by a copy at the holder's index). Answers the
    // item that now holds the contents; none without a holder of this catalogue.
    TCatItem *ReplaceWithEdited(TCatItem *holder, TCatItem &edited);

    // ---- runs over the own items, in collection order
    // Numbers every item without a symbol by hash, the counter starting at 0.
    void AssignHashIds();
    // The data check, the quiet data check and the results check of every item whose option set
    // shares a bit with the mask (every item for mask 0), and the quiet results check of every
    // item. After each item the run reports its progress through the collection (percent of the
    // item count) and stops when the progress handler asks to. True when every checked item
    // passed and the run was not stopped.
    bool CheckAllData(qint32 mask);
    bool CheckAllDataQuiet(qint32 mask);
    bool CheckAllResults(qint32 mask);
    bool CheckAllResultsQuiet();

    // ---- files
    // Reads a catalogue file whose format signature is one of the descriptor's; a file that opens
    // with the descriptor's older-format descriptor is read in the 16-bit form. Items that fail to
    // read are skipped (and kept for writing back). A file that cannot be read leaves the catalogue
    // empty, shows error 68753 when asked, answers false and marks the load as failed.
    virtual bool LoadFromFile(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors);
    // The same for the older 16-bit form, whatever the file's signature.
    bool LoadFromFile16(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors);
    // The catalogue was read from a file or stream of the older 16-bit form.
    bool GetLoaded16() const { return FLoaded16; }
    // Reads the item records (count, capacity, 10, then per item its end position and the object).
    void LoadFromStream(TObjectStream &stream);
    // The same in the 16-bit form; a record that fails fails the whole read.
    void LoadFromStream16(TObjectStream &stream);
    // Writes the item records.
    void StoreToStream(TObjectStream &stream);
    // Writes the item records in the 16-bit form.
    void StoreToStream16(TObjectStream &stream);
    // Writes the catalogue file through a temporary ".TMP" file beside it; the old file becomes the
    // backup. A read-only target (error 69020), a failed write (error 68754, the temporary file
    // deleted, the old file untouched) or a catalogue whose load failed answers false. Records
    // kept from a failed read need the text width of their file, which then wins over unicode.
    bool StoreToFile(const QString &fileName, TFileVerInfo *formatInfo, bool unicode);
    // The last load failed: storing would overwrite the file with a partial catalogue.
    bool GetLoadFailed() const { return FLoadFailed; }

    // ---- finding (each find trims the text; an empty text finds nothing). Each looks in the own
    // items, then in the next catalogue, then in the indexed catalogue, whose hit becomes a full
    // item of this catalogue. A replacement entry (type 255) found is followed to the item that
    // replaced it and never returned; a chain of entries that comes back to itself finds nothing.
    // Display symbol equal ignoring case (fast or not, the own items are found through the find
    // index, which answers as the binary search and the walk do).
    TCatItem *FindByDisplaySymbol(const QString &text, bool fast) override;
    virtual TCatItem *FindOtherByDisplaySymbol(const QString &text, const TCatItem *except, bool fast);
    virtual TCatItem *FindByDisplaySymbolExact(const QString &text, bool fast);
    // The symbol hash (CRC-32 of Symbol, or of DisplaySymbol when Symbol is empty) equal; the
    // undefined hash finds nothing.
    TCatItem *FindBySymbolCRC(quint32 hash) override;
    // The item's 32-bit identifier equal.
    virtual TCatItem *FindByDisplaySymbolCRC(qint32 ident);
    // Symbol equal ignoring case.
    virtual TCatItem *FindBySymbol(const QString &text, bool fast);
    bool HasItemWithSymbol(const QString &symbol) override { return FindBySymbol(symbol, false) != nullptr; }
    virtual TCatItem *FindBySymbolExact(const QString &text, bool fast);
    // Symbol and PipeSymbol equal ignoring case (OnFindCatItemEx alone answers when set).
    TCatItem *FindItemEx(const QString &symbol, const QString &pipeSymbol);
    // The same, an item without PipeSymbol matching any pipe symbol.
    TCatItem *FindItemExOrNoPipe(const QString &symbol, const QString &pipeSymbol);
    std::function<void(const QString &symbol, const QString &pipeSymbol, TCatItem *&item)> OnFindCatItemEx;
    // A visible own item of that type whose DisplayProducer is the text; else the indexed
    // catalogue's answer.
    virtual bool HasVisibleItemOfTypAndProducer(qint32 typ, const QString &producer);
    // The display symbol of the item that FindByDisplaySymbol gives, else the text.
    QString GetDisplaySymbolOf(const QString &text);
    qint32 IndexOfDisplaySymbol(const QString &text);
    // Text trimmed when no item has it as display symbol; else Text followed by 1, 2, 3, ...
    QString MakeUniqueSymbol(const QString &text);
    // The text itself when checkFirst and no item (nor an item of extra with that display
    // symbol) has it; else "1_Text", "2_Text", ... cut to MaxSymbolLength, the first free one.
    QString MakeUniqueCopySymbol(const QString &text, bool checkFirst, const TObjectCollection *extra = nullptr);
    // The item that a replacement entry (type 255) leads to, following further entries; none when
    // the chain of entries ends nowhere or comes back to an entry already seen. Other items
    // answer themselves.
    TCatItem *ResolveReplacement(TCatItem *entry);

    // ---- chain
    TCustomCat *GetNextCat() const override { return FNextCat; }
    TCustomCat *GetPrevCat() const { return FPrevCat; }
    // Links the next catalogue; a catalogue whose chain leads back here is refused.
    void SetNextCat(TCustomCat *cat);
    TCustomCat *GetRootCat();
    TIndCat *GetIndCat() const;
    void SetIndCat(TIndCat *cat);

    // ---- fields bound to the catalogue (components; the entries are not owned)
    // Puts a field in once.
    void AddUserField(QObject *field) override;
    void RemoveUserField(QObject *field) override;
    // The bound fields that still exist.
    QList<QObject *> UserFields() const;
    // A component's published Cat and PicturesCat that point here become none; it leaves the list.
    void UnbindComponent(QObject *component);

    // ---- pictures
    // The item of the display symbol (asked of the next catalogue first): its glyph, else the
    // glyph of its type; none for a blank symbol or no item.
    QPixmap *GetItemGlyph(const QString &symbol) override;
    // Caption, hint, text identifier and glyph of an entry of ItemsTypeLookUp; empty without one.
    QString GetTypCaption(qint32 typ) const;
    QString GetTypHint(qint32 typ) const;
    QString GetTypIdStr(qint32 typ) const;
    QPixmap *GetTypGlyph(qint32 typ) const;
    // The type glyph five times as wide and high on white, in one shared bitmap (valid until the
    // next call); none without a glyph.
    const QPixmap *GetTypGlyphLarge(qint32 typ) const;
    // The bitmaps of ImageIndex and of the tab image index in Images; none for a negative index
    // or without images.
    const QImage *GetCatGlyph() const;
    const QImage *GetTabGlyph() const;
    TLinesItem *GetPictureItemBySymbol(const QString &symbol) override;
    // Identifiers of the item's glyph and picture; -1 for a blank symbol or no item.
    qint64 GetItemGlyphId(const QString &symbol) override;
    qint64 GetItemPictureId(const QString &symbol) override;

    // ---- dialogs (the components decide the window; without the one needed a run reports
    // "The ... is not connected." and chooses nothing)
    TCatDlg *GetEditCatDlg() const;
    TCatDlg *GetSelectCatDlg() const;
    TCatDlg *GetViewCatDlg() const;
    TCatManagerDlg *GetCatManagerDlg() const;
    // A dialog set here gets this catalogue; the previous one loses it.
    void SetEditCatDlg(TCatDlg *dlg);
    void SetSelectCatDlg(TCatDlg *dlg);
    void SetViewCatDlg(TCatDlg *dlg);
    void SetCatManagerDlg(TCatManagerDlg *dlg);
    // The dialog of the current display mode, with the others as stand-ins.
    TCatDlg *GetDialogForMode() const;
    bool IsEditMode() const { return FDisplayMode == cdmEditItems || FDisplayMode == cdmEditandSelectItems; }
    // Usable, but not while the view dialog's options hold voNoViewEx.
    bool IsUsable() const;
    // A material catalogue answers the catalogue its entries come from; others none.
    virtual TCustomCat *GetMatSourceCat() const { return nullptr; }
    // The view dialog keeps showing items whose producer no longer updates them.
    bool ShowsNotUpdatedItems() const;
    void SaveDisplayMode();
    void RestoreDisplayMode();
    // A catalogue window of the chain is open.
    bool GetInDialog() const { return FInDialog; }
    void SetInDialog(bool value) { FInDialog = value; }

    // Shows one item read-only; a non-blank symbol that names no item first gets error 2338.
    void ShowItem(const QString &symbol) override;
    // The indexed catalogue when it holds more items than this one (given this one's pictures
    // catalogue when it has none): the dialogs run on it then. None otherwise.
    TIndCat *LargerIndCat();
    // The selection window (on the indexed catalogue when that holds more items). True with the
    // chosen symbol in result; on Cancel false with the text in result.
    bool ExecuteSelectDlg(const QString &text, const TIntSet *subLookUpIds, QString &result, qint32 a,
                          qint32 b, const QStringList *producers) override;
    // The same restricted to a list of symbols.
    bool ExecuteSelectFromList(const QString &text, const QStringList &symbols, QString &result);
    // The edit-and-select window; symbol in and out; true when one was chosen.
    virtual bool ExecuteEditDlg(QWidget *context, QObject *data, QString &symbol);
    bool ExecuteViewDlg(const QString &text, const TIntSet *subLookUpIds, QString &result);
    // The field variants: the callback hears a chosen symbol that differs from the text and is
    // not the no-value marker, and only after OK.
    using TFieldCallback = std::function<void(TCustomCat *cat, const QString &symbol)>;
    bool ExecuteEditDlgForField(const QString &text, QObject *data, QString &result, const TFieldCallback &callback);
    bool ExecuteSelectFromListForField(const QString &text, const QStringList &symbols, QString &result,
                                       const TFieldCallback &callback);
    bool SelectFromListForField(const QString &text, const QStringList &symbols, QString &result,
                                const std::function<void(const QString &)> &setText) override
    {
        return ExecuteSelectFromListForField(text, symbols, result, [&setText](TCustomCat *, const QString &symbol) {
            if (setText)
                setText(symbol);
        });
    }
    bool ExecuteSelectDlgForField(const QString &text, const TIntSet *subLookUpIds, const TFieldCallback &callback,
                                  QString &result);
    // A tree window under a control; the chosen symbol goes to setText. True when one was chosen.
    bool PopupTree(QWidget *control, const QString &text, const QString &caption, const TIntSet *ids,
                   const QStringList *producers, const TCatSetTextFunc &setText, QObject *target) override;
    // The item editor of an item from OnGetFormEx (none without a handler); a window given becomes
    // the catalogue's item form. True when there is one.
    bool GetFormEx(QObject *sender, qint32 displayMode, TCatItem *item, QObject *&form);
    // The pending edits of the item form through OnGetDataFromControls; true without a handler.
    bool GetDataFromControls(QObject *sender, bool &modified);
    // Raises OnItemSelChange (a failing handler is reported, not passed on), then the item is current.
    void ItemSelChange(TCatItem *item, bool getDataFromItem);

    // ---- search: the found mark is option bit 3 of the items
    static constexpr int KOptFound = 3;
    // Unless flag 1 (case) the text is upper-cased; flag 4 removes its blanks. Every item gets the
    // found mark when it matches (index entries are tested on their full items). fields: the item
    // fields tested (0 for Symbol, DisplaySymbol, Description, Producer).
    void MarkMatches(const QString &text, quint32 flags, quint64 fields = 0);
    bool HasMatch(const QString &text, quint32 flags, quint64 fields = 0);
    static QString PrepareSearchText(const QString &text, quint32 flags);
    std::function<void(TCustomCat *sender, quint32 flags)> OnBeforeSearch;
    std::function<void(TCustomCat *sender, quint32 flags)> OnAfterSeach;

    // A TCatItemLookUpItem for an item of this catalogue.
    TCustomLookUpItem *NewLookUpEntry(TDatObjectWithCatItemsReferences *item, TCustomLookUp *lookUp) override;
    // A TDefTypCatItemLookUpItem with the item of the display symbol (none when not found).
    TCustomLookUpItem *NewDefaultTypeEntry(const QString &caption, qint32 typeId, const QString &displaySymbol,
                                           TCustomLookUp *lookUp) override;

    // ---- editing through the list controls: each step asks these events first (all optional)
    using TItemQueryFunc = std::function<void(QObject *sender, TCatItem *item, bool &canDoIt)>;
    using TItemVarFunc = std::function<void(QObject *sender, TCatItem *&item)>;
    using TControlDefaultFunc = std::function<void(QObject *sender, QObject *control, bool &useDefault)>;
    using TFileQueryFunc = std::function<void(QObject *sender, QString &fileName, TFileVerInfo *&info, bool &useDefault)>;
    using TFileQueryExtFunc =
        std::function<void(QObject *sender, QString &fileName, TFileVerInfo *&info, bool &useDefault, TCustomCat *&tempCat)>;
    TItemQueryFunc OnInsertItemQuery;
    TItemQueryFunc OnDeleteItemQuery;
    // A new item for the insert commands (owned by the caller); none refuses.
    TItemVarFunc OnGetNewItem;
    TItemVarFunc OnLoadedNewItem;
    std::function<void(QObject *sender, QObject *control, TCatItem *item)> OnAfterInsertItem;
    std::function<void(QObject *sender, TCatItem *item)> OnBeforeCancelEdit;
    std::function<void(QObject *sender, TCatItem *item)> OnAfterCancelEdit;
    TControlDefaultFunc OnCopyItems;
    TControlDefaultFunc OnPasteItems;
    std::function<void(QObject *sender)> OnDeletedItems;
    std::function<void(QObject *sender)> OnMovedItems;
    std::function<void(QObject *sender)> OnLoadedItems;
    // Before loading or storing items of a file; the Ext form may hand back a loaded catalogue.
    TFileQueryFunc OnLoadItems;
    TFileQueryExtFunc OnLoadItemsExt;
    TFileQueryFunc OnStoreItems;
    bool CanInsertItems() const { return bool(OnInsertItemQuery); }
    // A tree whose items have grades (storey, room group, room): a new item goes where its grade
    // belongs, under the nearest item of a lower grade at or above the focused one, instead of
    // simply after the focused node.
    bool PlaceNewItemsByGrade = false;
    // The classes of new items the insert menu offers (caption, hint, class type code), and the
    // class of the next new item.
    struct TItemClassEntry {
        QString Caption;
        QString Hint;
        qint32 ClassTypeId = 0;
    };
    QList<TItemClassEntry> ItemsClassTypeLookUp;
    qint32 NewCatItemClassTypeId = qint32(0x80000001u);
    bool CanLoadItems() const { return bool(OnLoadItems) || bool(OnLoadItemsExt); }
    bool CanStoreItems() const { return bool(OnStoreItems); }
    // Settings of the open and save dialogs of the catalogue windows.
    QString DefaultExt;
    QString Filter;
    qint32 FilterIndex = 1;
    QString OpenTitle;
    QString StoreTitle;
    // The file the items were imported from last.
    QString ImportFileName;

    // ---- clipboard: the registration code of the format of the catalogue's items (0: none)
    qint32 GetClipboardFormat() const { return FClipboardFormat; }
    // Registers the format with the program clipboard (an empty caption or hint becomes the
    // catalogue's own) and makes it the catalogue's; a code taken by another caption raises.
    void RegisterClipboardFormat(qint32 code, const QString &caption, const QString &hint);
    bool HasClipboardFormat() const { return FClipboardFormat != 0; }
    bool CanCopyItems() const { return IsEditMode() && HasClipboardFormat(); }
    bool CanPasteItems() const;

    // 0 when no other item of the chain has the display symbol; else 11 with the check result
    // holding message 2323.
    qint32 CheckSymbolUnique(const QString &text, const TCatItem *item);
    // Display symbols of the chain's items that have all flags of mustHave, none of mustNot, a type
    // of the set (when not empty) and a producer of the list (when given).
    void ListSymbols(QStringList &list, const TIntSet *types, const QStringList *producers, quint32 MustHave,
                     quint32 MustNot);

    // Called by an item that is being freed while this catalogue holds it.
    void ItemGoes(TCatItem *item);

protected:
    // What a find looks for.
    enum class TFindKind : quint8 { DisplaySymbol, OtherDisplaySymbol, DisplaySymbolExact, Symbol, SymbolExact, SymbolCRC,
                                    Ident, ItemEx, ItemExOrNoPipe };
    struct TFindQuery {
        TFindKind Kind;
        QString Text;
        QString Pipe;
        quint32 Hash = 0;
        const TCatItem *Except = nullptr;
        bool Fast = false;
    };
    static bool Matches(const TCatItem *item, const TFindQuery &query);
    // The first own item that matches, through the collection's find index.
    TCatItem *FindOwn(const TFindQuery &query) const;
    // Own items, the next catalogue, the indexed catalogue; no replacement resolution.
    virtual TCatItem *FindRaw(const TFindQuery &query);
    // FindRaw, then the replacement resolution.
    TCatItem *FindQuery(const TFindQuery &query);
    // The query that the next catalogue is asked with.
    virtual TFindQuery NextQuery(const TFindQuery &query) const;
    // Follows a replacement entry; none when it leads nowhere or back to an entry seen.
    virtual TCatItem *Resolve(TCatItem *hit, bool fast);
    // The index entry that becomes a full item of this catalogue: read by the indexed catalogue,
    // added here and given this catalogue as owner.
    TCatItem *FullItemFromIndex(TCatItem *entry);
    void DoSetNextCat(TCustomCat *cat);
    // Makes this catalogue the owner of the items read that have none.
    void AdoptLoadedItems();
    TCatItem *FindForGlyph(const QString &symbol);

private:
    using TCollectionReader = bool (TCatCollection::*)(const QString &, TCompare *, bool, bool, TFileVerInfo *);
    // Reads the catalogue file through one of the collection's readers.
    bool LoadFile(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors,
                  TCollectionReader reader);
    // One check run: check on every item that shares a bit with the mask, progress after each.
    template <class Check> bool CheckAllItems(qint32 mask, Check &&check);

    friend class TIndCat;
    friend class TCatDisplayModeScope;
    std::unique_ptr<TCatCollection> FItems;
    QString FCaption, FHint, FInitialDir, FFileName;
    bool FCRC32Search = false;
    qint32 FMaxSymbolLength = 0;
    bool FSelectEx = false;
    bool FViewEx = false;
    bool FAllowDuplicates = false;
    bool FAllowEmptySymbols = false;
    bool FUpperCaseSymbol = true;
    bool FSystem = true;
    bool FUsable = true;
    qint32 FClipboardFormat = 0;
    QPointer<TImageList> FImages;
    qint32 FImageIndex = -1;
    qint32 FTabImageIndex = -1;
    bool FFormatEnabled = false;
    bool FSortEnabled = false;
    bool FReadOnlyMode = false;
    bool FSorted = true;
    bool FNotLoaded = true;
    bool FModified = false;
    quint8 FId = 0;
    TCatDisplayMode FDisplayMode = cdmSelectItem;
    TCatItem *FCurrentItem = nullptr; // cleared by the item when it goes
    QPointer<TCustomCat> FNextCat;
    QPointer<TCustomCat> FPrevCat;
    QPointer<TCustomCat> FIndCatLink;
    QPointer<TCustomCat> FPicturesCat;
    QPointer<TCustomCat> FBlocksCat;
    QPointer<QObject> FItemsTypeLookUp;
    bool FUseExtendedType = false;
    bool FLoadFailed = false;
    bool FLoaded16 = false;
    QPointer<QObject> FItemForm;
    QPointer<QObject> FEditCatDlg, FSelectCatDlg, FViewCatDlg, FCatManagerDlg;
    TCatDisplayMode FSavedDisplayMode = cdmSelectItem;
    bool FInDialog = false;
    QList<QPointer<QObject>> FUserFields;
};

// Sets a display mode along a catalogue chain for its lifetime and gives every catalogue of the
// chain its own previous mode back afterwards, also when an exception passes.
class TCatDisplayModeScope {
public:
    TCatDisplayModeScope(TCustomCat *cat, TCatDisplayMode mode);
    ~TCatDisplayModeScope();
    TCatDisplayModeScope(const TCatDisplayModeScope &) = delete;
    TCatDisplayModeScope &operator=(const TCatDisplayModeScope &) = delete;

private:
    QList<QPair<QPointer<TCustomCat>, TCatDisplayMode>> FSaved;
};

// The catalogue's list rows show their items' blocks (the drawing services' row painter) at the
// program's block row height.
void DrawRowsWithBlocks(TCustomCat &cat);

// The ordinary, editable catalogue.
class TCat : public TCustomCat {
    Q_OBJECT
public:
    explicit TCat(QObject *owner = nullptr);
    ~TCat() override;
    TCustomCat *CreateSameKind(QObject *owner) const override { return new TCat(owner); }
    // Item editor forms call it.
    std::function<void(QWidget *owner)> OnTabEdit;
};

// The indexed catalogue: finds test its own entries, then its next catalogue; it does not fall
// through to a further indexed catalogue.
class TIndCat : public TCustomCat {
    Q_OBJECT
    Q_PROPERTY(bool KeepStreamOpen READ GetKeepStreamOpen WRITE SetKeepStreamOpen)
public:
    explicit TIndCat(QObject *owner = nullptr);
    ~TIndCat() override;
    TCustomCat *CreateSameKind(QObject *owner) const override { return new TIndCat(owner); }

    // Reads the index entries of a catalogue file; a file that cannot be read leaves an empty
    // index (error 3217 when asked). True in every case.
    bool LoadFromFile(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors) override;
    bool LoadIndexFromFile16(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors);
    // The catalogue file stays open between the reads of full items.
    bool GetKeepStreamOpen() const;
    void SetKeepStreamOpen(bool value);
    // Called by the data modules after an index of more than 500 entries was opened; it only
    // tells OnLargeCatalogue.
    virtual void LargeCatalogueHook()
    {
        if (OnLargeCatalogue)
            OnLargeCatalogue(this);
    }
    std::function<void(TIndCat *sender)> OnLargeCatalogue;

    // The full item of an index entry, read from the file; owned by the caller. Other items
    // held in memory are full items: the answer is a copy.
    virtual TCatItem *LoadFullItem(TCatItem *entry);

    // The full item of a symbol through a cache catalogue of at most KCacheSize full items, the
    // most recently used last: a hit among the cached items moves to the end; a miss reads the
    // item of the indexed catalogue's entry, adds it at the end and frees the first item when the
    // cache is over its size. False when neither has the symbol.
    static constexpr qint32 KCacheSize = 20;
    static bool GetCachedIndCatItem(const QString &symbol, TCat &cache, TIndCat &index, TCatItem *&item);

protected:
    // Own entries, then the next catalogue; no further indexed catalogue, no full items.
    TCatItem *FindRaw(const TFindQuery &query) override;
    TFindQuery NextQuery(const TFindQuery &query) const override;
    // A replacement entry leads to this catalogue's item of the new display symbol.
    TCatItem *Resolve(TCatItem *hit, bool fast) override;
};

// A catalogue of text replacement rules, applied in catalogue order (unsorted).
class TReplacerCat : public TCustomCat {
    Q_OBJECT
public:
    explicit TReplacerCat(QObject *owner = nullptr);
    ~TReplacerCat() override;
    TCustomCat *CreateSameKind(QObject *owner) const override { return new TReplacerCat(owner); }
    // The text to set for a pasted text: the text with the rules applied. True when the result
    // differs from the text.
    bool Replace(const QString &text, QString &result) override;
    // The rules in catalogue order applied to the text, then "|" turned into a tab and the rules
    // applied to each part on its own. A blank text comes back unchanged.
    QString ApplyReplacements(const QString &text) const;
};


