#pragma once
// The base of the catalogue data modules: the editable catalogue and the indexed catalogue of one
// catalogue file, their dialog components and the record of the current item; opening, loading
// and storing the catalogue. The project-part side of the modules (selections and calculation
// parameters in the project file) is added by the project layer.
#include "records/lookups/CatLookUp.h"

#include <QObject>
#include <QString>

class TCat;
class TIndCat;
class TCatDlg;
class TCatItem;
class TCatManagerDlg;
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

class TDM_CustomDatCat0 : public QObject {
    Q_OBJECT
public:
    explicit TDM_CustomDatCat0(QObject *owner = nullptr);
    ~TDM_CustomDatCat0() override;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { --FUpdateCount; }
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
