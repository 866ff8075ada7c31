#pragma once
// The base of the catalogue data modules: the editable catalogue and the indexed catalogue of one
// catalogue file, their dialog components and the record of the current item; opening, loading
// and storing the catalogue. The project-part side of the modules (selections and calculation
// parameters in the project file) is added by the project layer.
#include "records/lookups/CatLookUp.h"

#include <QObject>
#include <QString>
#include <functional>

class TCat;
class TIndCat;
class TCatDlg;
class TCatItem;
class TCatManagerDlg;
class TCustomCat;
class TCustomQXField;
class TDBTabData;
class QWidget;
class TIntSet;
class TFileVerInfo;
class TQXDBRecord;
class TLookUpGroup;
class TObjectStream;

// The folder of the installed catalogue data ("Dane katalogowe ZRG" beside the program) and the
// writable folder of the user's catalogue data; both can be set (tests, options).
QString CatalogueDataFolder();
void SetCatalogueDataFolder(const QString &folder);
QString UserCatalogueFolder();
void SetUserCatalogueFolder(const QString &folder);

// The diagnostics of the edited item, which the project layer's diagnostics module installs:
// the check of one item into its list (data checks on, or the results check) and the display of
// that list's worst level. Nothing is checked while they are not installed.
struct TCatItemCheckHooks {
    std::function<void(TCatItem *item, bool dataChecks)> CheckItem;
    std::function<void()> ShowWorstItemErrorLevel;
};
TCatItemCheckHooks &CatItemCheckHooks();

class TDM_CustomDatCat0 : public QObject {
    Q_OBJECT
public:
    explicit TDM_CustomDatCat0(QObject *owner = nullptr);
    ~TDM_CustomDatCat0() override;
    // With lockFields the program-wide refresh of the record views is held as well; callers pair
    // the two with the same flag.
    void BeginUpdate(bool lockFields = false);
    void EndUpdate(bool lockFields = false);
    bool IsUpdating() const { return FUpdateCount != 0; }

private:
    qint32 FUpdateCount = 0;
};

class TDM_CustomDatCat : public TDM_CustomDatCat0 {
    Q_OBJECT
public:
    // More entries than this make an opened index call the large-catalogue hook.
    static constexpr qint32 KLargeCatalogue = 500;

    explicit TDM_CustomDatCat(QObject *owner = nullptr);
    ~TDM_CustomDatCat() override;

    TCat *Cat() const { return FCat; }
    TIndCat *IndCat() const { return FIndCat; }
    TCatDlg *CatDlg() const { return FCatDlg; }
    TCatDlg *IndCatDlg() const { return FIndCatDlg; }
    TQXDBRecord *R_CatItem() const { return FRecord; }
    // The calculation parameters of the catalogue, stored in the project (no fields in the base).
    TQXDBRecord *R_CalcParams() const { return FCalcParams; }
    // The look-ups that hold the items chosen for the project (none in the base).
    TLookUpGroup *LUpG_AllSelections() const { return FSelections; }
    // The pull-down list of the module, over IndCat.
    TCatLookUp *LUp_SelectPullDown() const { return FSelectPullDown; }

    // ---- the project's selections
    virtual void LoadSelections(TObjectStream &stream);
    virtual void StoreSelections(TObjectStream &stream);
    // Frees the items of Cat and unlinks the record; with emptySelections every look-up of the
    // selections is emptied as well.
    virtual void ClearData(bool emptySelections);
    // Every catalogue look-up of the selections takes its default-type entries from the source
    // (the project's default items per type; an empty source takes them back).
    void SetSelectionsDefaultItems(const TCatLookUp::TDefaultTypeSource &source);

    virtual qint32 GetClipboardFormatCode() const { return 0; }
    // The steps after construction, which need the module's overrides: registers Cat's clipboard
    // format (when the module has a code), limits symbols to 512 characters and reads the settings.
    // A module class calls it at the end of its constructor, after setting its objectName.
    void DataModuleCreate();
    // The item record's handlers that the module left unassigned: the symbol field checks its
    // text for duplicates (PF_SymbolCheckText) and its changes check the item (PF_SymbolChange);
    // changes of the description, producer and type check the item (OnChangeCheckCurrentItem).
    void InstallCatItemHandlers();
    // The per-user settings of the catalogue windows: SelectEx, ViewEx and InitialDir of Cat under
    // "Cat\<module name>" and of IndCat under "IndCat\<module name>"; missing values give true,
    // true and the user's catalogue folder.
    void LoadSettings();
    void StoreSettings();
    QString CatSettingsSection() const;
    QString IndCatSettingsSection() const;
    // The signatures of the catalogue file.
    virtual TFileVerInfo &GetFileVerInfo() const = 0;

    // Frees the items of Cat (the collection stays) and unlinks the record.
    virtual void ClearCatalogues();
    // Keeps only option bit 11 of every item of Cat.
    virtual void ResetItemOptions();
    // Opens the index of the catalogue file (data folder and Cat's file name) in IndCat; an index
    // of more than 500 entries calls IndCat's large-catalogue hook.
    virtual void OpenIndexedCatalogue(bool sorted);
    // Loads the whole file into Cat when it is not loaded yet.
    virtual void LoadCatalogue(bool sorted);
    // Writes Cat to its file in the user's catalogue folder. Nothing is written when Cat is not
    // loaded or its load failed; a failed write is reported (3218) and the edited data stay.
    virtual bool StoreCatalogue(bool unicode = true);
    // The user copy of an edited catalogue: the items that are not predefined, written under the
    // catalogue's file name into the user's catalogue folder; a failure is reported (3218) and the
    // data stay.
    bool StoreUserCopy();

    TCatItem *GetCurrentCatItem() const;
    void LinkCatItem(TCatItem *item);
    void UnlinkCatItem() { LinkCatItem(nullptr); }
    // The record's link stack: the linked item (and that of the dependent records) is saved and
    // linked again.
    virtual void PushCatItemLink();
    virtual void PopCatItemLink();
    // Every visible field of R_CatItem checks the text being edited; false at the first refusal.
    virtual bool CheckCatItemFields();
    // The change event of every field of R_CatItem (the building part is for the room modules).
    virtual void FireCatItemChanges(QObject *buildingPart);
    // The display mode of the current item's catalogue (Cat's without one) is an edit mode.
    bool IsEditMode() const;

    // ---- checking and calculating the edited item
    // Nothing without a current item, while updating or outside the edit modes: the fields check
    // their texts and the item is checked into the diagnostics of the edited item, whose worst
    // level is shown; the record's link and the update counter are restored also on exceptions.
    virtual void CheckCurrentItem();
    // The results check of the current item into the same list.
    virtual void CheckCurrentItemResults();
    // Both checks: the data check (true) or the results check of the current item.
    void CheckCurrentItemWith(bool data);
    // Nothing without a current item, while updating or during the whole-project check: the item
    // is checked, calculated and its results checked; then the worst level and the not-updated
    // state are shown.
    virtual void CalcCurrentItem();
    // CalcCurrentItem with the record views only repainted; nothing during the whole-project check.
    virtual void RecalcCurrentItem();
    // Refreshes the record's views; an item whose producer no longer updates it shows the marking
    // field and the producer in red, other items hide the marking.
    virtual void ShowNotUpdatedState();
    // Field handlers: PF_SymbolChange checks the current item; OnChangeCheckCurrentItem checks it
    // and refreshes the description; OnChangeCalcCurrentItem recalculates it.
    void PF_SymbolChange(TCustomQXField *sender) { CheckCurrentItem(); }
    void OnChangeCheckCurrentItem(TCustomQXField *sender);
    void OnChangeCalcCurrentItem(TCustomQXField *sender) { RecalcCurrentItem(); }
    // The symbol field's check: a read-only field accepts; else the field's own check, then no
    // other item of the current item's catalogue chain may have the display symbol (2323, result 11).
    quint8 PF_SymbolCheckText(TCustomQXField *field, bool showErrMsg, const QString &text, bool strict);

    // The editor's pending edits (Cat's OnGetDataFromControls): mode 0 takes them over, mode 1 only
    // when every control text is accepted, mode 2 only tests the texts.
    bool CatGetDataFromControls(TCatItem *item, bool &modified, qint32 validateMode, bool showErrMsg);
    // IndCat's find by symbol: the symbol in Cat (the pipe symbol is not used).
    TCatItem *IndCatFindCatItemEx(const QString &symbol, const QString &pipeSymbol) const;

    // ---- the table of the catalogue's items (TD_CatItems)
    TDBTabData *TD_CatItems = nullptr;
    qint32 TD_CatItemsGetCount() const;
    TCatItem *TD_CatItemsGetRecordLinkedObject(qint32 row) const;
    // A new item from Cat's OnGetNewItem inserted at the row; false without one.
    bool TD_CatItemsInsRow(qint32 row);
    // Frees the item of the row (the record lets go of it first).
    bool TD_CatItemsDelRow(qint32 row);

    // ---- the catalogue windows
    // Loads Cat when needed, runs its edit window (inside control when given, else modal) and
    // stores the user copy; true when a symbol was chosen.
    bool EditCatalogue(const QString &symbol, QWidget *control, QString &result, QObject *data = nullptr);
    // The same for a field: the callback hears a chosen symbol that differs from the text.
    using TSymbolCallback = std::function<void(const QString &symbol)>;
    bool EditCatalogueForField(const QString &symbol, const TSymbolCallback &callback);
    // The select window of Cat; afterwards no item of Cat is selected.
    bool ExecuteSelectDlg(const QString &symbol, QString &result);
    // The select window restricted to the symbols; the callback hears the choice.
    bool SelectFromSymbolList(const QString &symbol, const QStringList &symbols, const TSymbolCallback &callback);

    // ---- the module's pull-down list (LUp_SelectPullDown)
    // Fills the list with the items of IndCat's chain of a type of the set (any when none), with
    // every required flag, none of the excluded flags and of the producer (any when blank); a
    // list that then holds exactly fullCount entries is filled again for every producer. The
    // number of entries.
    qint32 FillSelectPullDown(qint32 fullCount, const QString &producer, quint32 excluded, quint32 required,
                              const TIntSet *types);
    // Fills the list as above and drops it down under the control; the chosen symbol goes to the
    // callback.
    void PopupSelectList(QObject *control, qint32 fullCount, const QString &producer, quint32 excluded,
                         quint32 required, const TSymbolCallback &callback, const TIntSet *types, const QString &text);
    void PopupSelectListForTypes(QObject *control, qint32 fullCount, const QString &producer, quint32 excluded,
                                 quint32 required, const TSymbolCallback &callback, const QList<qint32> &types,
                                 const QString &text);
    // The list of the symbols' items dropped down under the control.
    void PopupSymbolList(QObject *control, const TSymbolCallback &callback, const QStringList &symbols,
                         const QString &text);
    TCatItem *FindBySymbol(const QString &symbol) const;
    TCatItem *FindByDisplaySymbol(const QString &symbol) const;

    // The files of the catalogue: the installed one (read) and the user's (written).
    QString CatalogueFile() const;
    QString UserCatalogueFile() const;

private:
    TCat *FCat = nullptr;
    TIndCat *FIndCat = nullptr;
    TCatDlg *FCatDlg = nullptr;
    TCatDlg *FIndCatDlg = nullptr;
    TCatManagerDlg *FCatManDlg = nullptr;
    TCatManagerDlg *FIndCatManDlg = nullptr;
    TQXDBRecord *FRecord = nullptr;
    TQXDBRecord *FCalcParams = nullptr;
    TLookUpGroup *FSelections = nullptr;
    TCatLookUp *FSelectPullDown = nullptr;
};
