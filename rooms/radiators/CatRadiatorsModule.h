#pragma once
// The radiator catalogue module: the catalogues of radiators (file "Grzejniki.rad"), of the valves
// built into radiators ("Grzejniki_Armatura.dzt"), of radiator blocks and pictures; the look-ups
// of radiator types and connection variants; the finds, checks and pick lists that the project
// radiators use; the texts of the size and value lists and the output columns of the catalogue.
#include "catalogue/modules/CatDataModule.h"
#include "records/lookups/LookUp.h"

#include <array>
#include <functional>
#include <utility>

class TCatDlg;
class TLinesItem;
class TCatRadiatorItem;
class TCatRadiatorItem0;
class TCatRadiatorsSeriesItem;
class TCustomQXField;
class TDBTabData;
class TQXDBRecord;
class TRadConnItem;
class TRadKvDnItem;
class TRadNItem;
class TNumLookUp;
class TSubLookUp;

class TDM_CatRadiators : public TDM_CustomDatCat {
    Q_OBJECT
public:
    explicit TDM_CatRadiators(QObject *owner = nullptr);
    ~TDM_CatRadiators() override;

    TFileVerInfo &GetFileVerInfo() const override;
    // The item records are unlinked first.
    void ClearCatalogues() override;

    TCat *CatDzt = nullptr;
    TIndCat *IndCatDzt = nullptr;
    TCat *CatBlocks = nullptr;
    TIndCat *IndCatBlocks = nullptr;
    TCat *CatPictures = nullptr;
    TIndCat *IndCatPictures = nullptr;
    // Documents of radiators and of built-in valves (no file of their own): the indexed catalogue
    // and the working catalogue that caches its items.
    TCat *TempCatDoc = nullptr;
    TIndCat *IndCatDoc = nullptr;
    TCat *TempCatDztDoc = nullptr;
    TIndCat *IndCatDztDoc = nullptr;
    // The selection and browser dialog of CatDzt and IndCatDzt.
    TCatDlg *CatDztDlg = nullptr;
    // The program's catalogue search fields that the radiator windows offer (0 to 6, 20, 37, 38);
    // empty while the program's search-field look-up is not there.
    TSubLookUp *SLUp_CatSearchFields = nullptr;
    TLookUp *LUp_Types = nullptr;
    TLookUp *LUp_ConnTypes = nullptr;
    TLookUp *LUp_ConnPriority = nullptr;
    TLookUp *LUp_Beta2Def = nullptr;
    TLookUp *LUp_TVCheck = nullptr;
    TLookUp *LUp_NL = nullptr;
    // Numeric pick lists: lengths, heights, depths and ratios 0.1 to 10 (2 decimals; LUp_Lmax with
    // "m"), shares and coolings 5 to 100, spreading factors 0.05 to 0.95.
    TNumLookUp *LUp_Lmax = nullptr, *LUp_Hmax = nullptr, *LUp_Gmax = nullptr, *LUp_LByH = nullptr;
    TNumLookUp *LUp_Qpr = nullptr, *LUp_dT = nullptr;
    TNumLookUp *LUp_Beta1Pipe = nullptr;
    TSubLookUp *SLUp_All = nullptr;
    TSubLookUp *SLUp_LeftConnTypes = nullptr;
    TSubLookUp *SLUp_RightConnTypes = nullptr;
    TCatLookUp *CatLUp_All1 = nullptr;
    TCatLookUp *CatLUp_All2 = nullptr;
    // Every radiator of the indexed catalogue, of any type.
    TCatLookUp *LUp_All = nullptr;
    // Radiator types by kind, each with the catalogue look-up of its radiators (same name after
    // "CatLUp_"), in the selections group.
    TSubLookUp *SLUp_Plytowe = nullptr, *SLUp_PlytoweVK = nullptr, *SLUp_Konwektorowe = nullptr,
               *SLUp_KonwektoroweVK = nullptr, *SLUp_Czlonowe = nullptr, *SLUp_Lazienkowe = nullptr,
               *SLUp_RuryH = nullptr, *SLUp_RuryOzebrH = nullptr, *SLUp_Scienne = nullptr;
    TCatLookUp *CatLUp_Plytowe = nullptr, *CatLUp_PlytoweVK = nullptr, *CatLUp_Konwektorowe = nullptr,
               *CatLUp_KonwektoroweVK = nullptr, *CatLUp_Czlonowe = nullptr, *CatLUp_Lazienkowe = nullptr,
               *CatLUp_RuryH = nullptr, *CatLUp_RuryOzebrH = nullptr, *CatLUp_Scienne = nullptr;
    TSubLookUp *SLUp_TVCheck = nullptr;
    TSubLookUp *LUp_Beta2 = nullptr;
    // Connection variants of the built-in valve sets.
    TSubLookUp *SLUp_ConnDZTSetStandardLeft = nullptr, *SLUp_ConnDZTSetSideLeft = nullptr,
               *SLUp_ConnDZTSetStandardRight = nullptr, *SLUp_ConnDZTSetSideRight = nullptr,
               *SLUp_ConnDZTSetBottomLeft = nullptr, *SLUp_ConnDZTSetBottomRight = nullptr,
               *SLUp_ConnDZTSetVKLeft = nullptr, *SLUp_ConnDZTSetVKRight = nullptr;

    // ---- records of the item windows
    // R_CatItem is the current radiator or series; R_RadNItem a size row (TD_RadNItems),
    // R_RadKvDnItem a flow-characteristic row (TD_RadKvDnItems), R_RadConnItem a connection row
    // (TD_RadConnItems) and R_RadConnItemNew a mirror pair of them (TD_RadConnItemsNew, 15 rows);
    // R_Series a member row of the series (TD_Series) and R_SeriesCatItem its item (read-only).
    // R_CatRadOptions holds the calculation options of the output columns.
    TQXDBRecord *R_RadNItem = nullptr;
    TDBTabData *TD_RadNItems = nullptr;
    TQXDBRecord *R_RadKvDnItem = nullptr;
    TDBTabData *TD_RadKvDnItems = nullptr;
    TQXDBRecord *R_RadConnItem = nullptr;
    TDBTabData *TD_RadConnItems = nullptr;
    TQXDBRecord *R_RadConnItemNew = nullptr;
    TDBTabData *TD_RadConnItemsNew = nullptr;
    TQXDBRecord *R_Series = nullptr;
    TDBTabData *TD_Series = nullptr;
    TQXDBRecord *R_SeriesCatItem = nullptr;
    TQXDBRecord *R_CatRadOptions = nullptr;

    // The mirror pairs of connection variants (left, right) of TD_RadConnItemsNew.
    static constexpr int KConnPairCount = 15;
    static const std::array<std::pair<quint8, quint8>, KConnPairCount> &ConnVariantPairs();
    // The connection diameter of a flow-characteristic row, mm; undefined outside the series.
    static qint32 KvDnDiameter(qint32 row);
    static constexpr qint32 KMaxKvDnRows = 32;
    // Connection variants from this one on do not fit the 16-bit files.
    static constexpr qint32 KConnVariants16Bit = 15;

    // The field of that name in R_CatItem; none when there is none.
    TCustomQXField *ItemField(const char *name) const;
    // Prepares the records for an item window of the display mode: all unlinked, read-only unless
    // editing ("Anschl.", "Daten nicht aktualisiert" and "dn" always), "Bevorzugt Länge" and
    // "Sichtbar" shown only while editing.
    void PrepareItemWindow(qint32 displayMode);
    // The selection change of the catalogues: links R_CatItem to the item, sets the size columns
    // for it, refreshes the tables and moves the series table to its first row; then the item
    // change callback runs.
    void CatItemSelChange(TCatItem *item);
    std::function<void(TCatItem *item)> OnItemChanged;
    // Runs after the calculation options changed (the windows refresh their output columns).
    std::function<void()> OnCalcOptionsChanged;
    // Links the member row of the series and its item.
    void EnterSeriesRow(qint32 row);
    TCatRadiatorsSeriesItem *CurrentSeries() const;
    // Whether the symbol names a radiator or series of the catalogue that may join the current
    // series: not the series itself nor a series that leads back to it.
    bool IsKnownSeriesMember(const QString &symbol) const;
    // The size row R_RadNItem shows; none when none.
    TRadNItem *CurrentSizeRow() const;
    // The calculation options changed: the size table and the items are refreshed.
    void CalcOptionsChanged();
    // Writes the calculation options to the settings store (read when the module is made).
    void StoreCalcOptions() const;
    // The settings section of the calculation options.
    QString CalcOptionsSection() const;

    // The item windows, installed on every module made after them.
    static std::function<void(TDM_CatRadiators &module)> &FormsInstaller();

    // ---- catalogue files
    // Clears Cat and CatDzt, opens the index of "Grzejniki.rad", of the pictures (CatPictures
    // emptied; with the block-catalogue signatures) and, when the valve catalogue module gives its
    // signatures, of "Grzejniki_Armatura.dzt".
    void LoadRadiatorCatalogues(bool sorted, bool sortedValves);
    // Empty the index of the pictures (blocks) and load CatPictures (CatBlocks) in full from the
    // file it names, found in the user's or the catalogue data folder, when it still needs loading.
    // False when no folder holds the file.
    bool LoadRadiatorPictures(bool unused = false);
    bool LoadRadiatorBlocks(bool unused = false);
    // The picture of that symbol in CatPictures (case ignored) when it is a block; none for an empty
    // symbol, an unknown one or another kind of item.
    TLinesItem *GetPictureBlock(const QString &symbol) const;
    // The search fields of SLUp_CatSearchFields go to the dialogs of Cat and CatDzt; the look-up
    // follows the program's search-field look-up when that is there.
    void ApplySearchFields();

    // ---- finds (symbols ignore case; the indexed catalogue follows)
    bool FindRadiatorBySymbol(const QString &symbol, TCatItem *&item) const;
    bool FindRadiatorByDisplaySymbol(const QString &symbol, TCatItem *&item) const;
    bool FindBuiltInValveBySymbol(const QString &symbol, TCatItem *&item) const;
    bool FindBuiltInValveByDisplaySymbol(const QString &symbol, TCatItem *&item) const;
    // The document entry of a radiator or built-in valve by symbol, through the cache of the document
    // catalogues; false and none without one.
    bool FindRadiatorDocs(const QString &symbol, TCatItem *&item) const;
    bool FindBuiltInValveDocs(const QString &symbol, TCatItem *&item) const;
    // The selection window of Cat (CatDzt) started on a symbol: true with the chosen symbol, false
    // with the start symbol on Cancel; the catalogue's current item is reset in any case. The series
    // members (PF_SeriesSymbol) and the built-in valve of a radiator (PF_DztSymbol) pick through them.
    bool SelectRadiator(const QString &start, QString &chosen);
    bool SelectBuiltInValve(const QString &start, QString &chosen);
    // An unknown valve gives error box 67610 with the trimmed symbol and false.
    bool ShowBuiltInValveInfo(QObject *form, const QString &symbol) const;

    // ---- checks of project entries (the last check result; shown at once with report)
    bool CheckRadiatorSymbol(const QString &symbol, TCatItem *&item, bool required, bool report) const;
    bool CheckRadiatorSize(const QString &symbol, bool report, double size) const;

    // ---- pick lists
    // Fills LUp_NL with the sizes of the radiator and drops it down under the control; an empty or
    // unknown symbol or a series gives its error box and opens nothing (false).
    bool SizePullDown(QObject *control, bool withAutomatic, const TSetTextEvent &onSetText, const QString &symbol);
    // The catalogue look-up whose types hold the radiator type (CatLUp_All1 for an undefined or
    // unknown type).
    TCatLookUp *SelectionOfType(qint32 typ) const;
    // Drops down the radiators of the type under the control (the catalogue's selection dialog
    // when the project chose too many); the chosen display symbol goes to setText.
    void RadiatorSymbolPullDown(QObject *control, qint32 typ, const std::function<void(const QString &)> &setText,
                                const QString &text);
    // Enables the entries of LUp_ConnTypes the item has ("Standard" always); every entry with all,
    // none without an item.
    void EnableConnVariants(const TCatRadiatorItem0 *item, bool all);
    // The connection variant of a radiator type when no catalogue item decides.
    static qint32 DefaultConnVariantOfType(qint32 typ);

    // ---- the project's selections: the values of R_CalcParams, then the look-up group
    void LoadSelections(TObjectStream &stream) override;
    void StoreSelections(TObjectStream &stream) override;

    // ---- the current items of the records
    TCatRadiatorItem *CurrentRadiatorItem() const;
    TCatRadiatorItem0 *CurrentSeriesOrRadiator() const;
    bool IsEditingCatalogue() const;

    // ---- the list texts of an item
    // Per size "Nel|Symbol|order number|valve index|Qcor|T|T;".
    static QString GetSizesText(const TCatRadiatorItem &item);
    static void SetSizesText(TCatRadiatorItem &item, const QString &text);
    // The flow characteristic (column 0: b0, 1: b1) and the connection factors (column 0: Beta3,
    // 1: KvCor) as ";"-separated values, "_" for undefined ones.
    static QString GetKvDnValuesText(const TCatRadiatorItem &item, int column);
    static void SetKvDnValuesText(TCatRadiatorItem &item, int column, const QString &text);
    static QString GetConnValuesText(const TCatRadiatorItem &item, int column);
    static void SetConnValuesText(TCatRadiatorItem &item, int column, const QString &text);

    // ---- output columns at the calculation options (undefined where the catalogue shows nothing)
    double OptionSupply = 75;
    double OptionReturn = 65;
    double OptionRoom = 20;
    qint32 OptionNel = 10;
    bool OptionSizesInTable = true;
    double ItemOutput(const TCatRadiatorItem &item) const;
    double SizeOutput(const TCatRadiatorItem &item, qint32 row) const;
    // Water flow of the size output, kg/s.
    double SizeFlow(const TCatRadiatorItem &item, qint32 row) const;

private:
    bool OutputOptionsUsable() const;
    void CreateItemRecords();
    void CreateItemFields();
    void CreateRowRecords();
    void CreateSeriesRecords();
    void CreateOptionsRecord();
    void LoadCalcOptions();
    void RefreshNotUpdatedMarks();
    void UnlinkItemRecords();
};

// The module made last, none when there is none; the items ask it for the built-in valves, the
// radiator types and the pictures.
TDM_CatRadiators *DM_CatRadiators();
