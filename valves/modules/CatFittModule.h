#pragma once
// The fittings module (DM_CatFitt): the fittings catalogue "Ksztaltki.fit" (Cat, IndCat), the
// connection elements "Polaczenia.con" (CatConn, IndCatConn) and the approach sets "Zestawy.set"
// (CatSet, IndCatSet); the look-ups of set types, pipe approaches, the pipes a set element goes
// into and the DN index of additional fittings; the selection list of sets kept with the project.
//
// It finds fittings (the catalogue chained after Cat first), connection elements and sets, makes
// new items of a kind, inserts DN rows into fittings and checks the diameters typed for the
// elements of sets. Created after the valve module, whose fields it wires.
//
// Project settings (inside the project's valve settings part): the field values of R_CalcParams
// (none), then the selections as a "LOOKUP_4.00" group.
#include "catalogue/modules/CatDataModule.h"

#include "valves/modules/CatDztModule.h"

class TCatFittDnItem0;
class TFittDn1Item;
class TLookUp;
class TSubLookUp;
class TCatLookUp;
class TPropertyLookUpField;

TFileVerInfo &FittingCatalogueVerInfo();
TFileVerInfo &ConnectionCatalogueVerInfo();
TFileVerInfo &SetCatalogueVerInfo();

class TDM_CatFitt : public TDM_CustomDatCat {
    Q_OBJECT
public:
    // A one-diameter fitting holds at most this many rows.
    static constexpr int KMaxDn1Rows = 32;

    explicit TDM_CatFitt(QObject *owner = nullptr);
    ~TDM_CatFitt() override;

    TFileVerInfo &GetFileVerInfo() const override;

    // The dialogs of the connection-element and set catalogues.
    TCatDlg *CatConnDlg = nullptr;
    TCatDlg *IndCatConnDlg = nullptr;
    TCatDlg *CatDlgSet = nullptr;
    TCatDlg *IndCatDlgSet = nullptr;
    TCatManagerDlg *CatManDlgSet = nullptr;
    TCatManagerDlg *IndCatManDlgSet = nullptr;

    // The working catalogues of documentation items in front of their indexes: of fittings, of
    // connection elements and of sets.
    TCat *TempCatDoc = nullptr;
    TIndCat *IndCatDoc = nullptr;
    TCat *TempCatConnDoc = nullptr;
    TIndCat *IndCatConnDoc = nullptr;
    TCat *TempCatSetDoc = nullptr;
    TIndCat *IndCatSetDoc = nullptr;
    // The documentation item of a symbol (case ignored) in a pair, through its item cache.
    static bool FindDocItem(TCat &cache, TIndCat &index, const QString &symbol, TCatItem *&item);

    TCat *CatConn() const { return FCatConn; }
    TIndCat *IndCatConn() const { return FIndCatConn; }
    TCat *CatSet() const { return FCatSet; }
    TIndCat *IndCatSet() const { return FIndCatSet; }

    TLookUp *LUp_SetTypes = nullptr;
    TSubLookUp *SLUp_All = nullptr;
    TSubLookUp *SLUp_1and2PipeSetTypes = nullptr;
    TSubLookUp *SLUp_1PipeSetTypes = nullptr;
    TSubLookUp *SLUp_2PipeSetTypes = nullptr;
    TSubLookUp *SLUp_CUPipeSetTypes = nullptr;
    TCatLookUp *LUp_All = nullptr;
    TLookUp *LUp_PATypes = nullptr;
    TSubLookUp *SLUp_1PA = nullptr;
    TSubLookUp *SLUp_2PA = nullptr;
    TLookUp *LUp_PipeTypes = nullptr;
    TLookUp *Lup_DnIndex = nullptr;
    TLookUp *LUp_ConnTypes = nullptr;
    // The extended types a fitting can be given: the base types and the three extended types that
    // loading keeps (10009, 11007, 11009), over the valve module's LUp_TypesExt.
    TSubLookUp *SLUp_FittingTypesExt = nullptr;
    TPropertyLookUpField *PF_TypExt = nullptr;

    // ---- catalogue files
    // Clears Cat, CatConn and CatSet and opens the three indexes.
    void LoadCatalogues(bool sorted);
    // Cat while it is loaded (edited), else IndCat (opened first when needed).
    TCustomCat *GetMaterialsCatalogue();

    // ---- finds (case ignored; blank or unknown symbols: false and none)
    // The catalogue chained after Cat by symbol first, then Cat with the index behind it.
    bool FindFittItem(const QString &symbol, TCatItem *&item) const;
    bool FindFittItemByDisplaySymbol(const QString &symbol, TCatItem *&item) const;
    bool FindConnItem(const QString &symbol, TCatItem *&item) const;
    bool FindSetItem(const QString &displaySymbol, TCatItem *&item) const;

    // ---- new items: the fitting kinds by row position, connection elements and sets
    static const QList<TNewCatItemRow> &NewFittingRows();
    static TCatItem *NewFittingOfRow(qint32 row);
    TNewCatItemChooser NewItemChooser;
    TCatItem *CatGetNewItem();
    // Installs the item windows on every module made (set by the windows' half).
    static std::function<void(TDM_CatFitt &module)> &FormsInstaller();
    TCatItem *CatConnGetNewItem();
    TCatItem *CatSetGetNewItem();

    // ---- DN rows of a fitting (the tables of the fitting window; editing mode of the catalogue)
    // A new row of a one-diameter fitting; refused (none) from the 33rd row on.
    TFittDn1Item *InsertDn1Row(TCatFittDnItem0 &fitting);
    // A new row of the item's row class; no limit.
    TFittDn1Item *InsertDn2Row(TCatFittDnItem0 &fitting);

    // ---- the DN of a set element: the element names a fitting by symbol; connection 1 .. 3
    // 0 when the text is empty or the fitting offers the DN; else 5 with message 2117 (no
    // symbol), 2118 (no such fitting) or 2119 (the DN is not offered); a text that is no whole
    // number fails with its own check. Messages are shown when asked.
    quint8 CheckSetItemDnText(const QString &fittingSymbol, int connection, const QString &text, bool show) const;
    // The fitting's row index of a typed DN at a connection; 255 when none.
    quint8 SetItemDnIndex(const QString &fittingSymbol, int connection, const QString &text) const;

    // ---- project settings
    void ClearProjectSettings();
    void LoadProjectSettings(TObjectStream &stream);
    void StoreProjectSettings(TObjectStream &stream);

private:
    void BuildDialogs();
    void BuildDocCatalogues();
    void BuildLookUps();
    void WireValveModule();

    TCat *FCatConn;
    TIndCat *FIndCatConn;
    TCat *FCatSet;
    TIndCat *FIndCatSet;
};

// The module made last; none when there is none.
TDM_CatFitt *DM_CatFitt();
