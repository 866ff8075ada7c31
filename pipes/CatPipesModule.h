#pragma once
// The pipe catalogue module: the pipe catalogue "Rury.pipe" (indexed at start-up, loaded whole for
// editing), the look-ups of pipe kinds, pipe states and project pipe types, and what the other
// parts ask of the pipe catalogue (find a pipe, list and check its diameters, check a roughness,
// name the fitting kinds). It also holds the project's pipe-type table (types A to P and the fixed
// copper and steel types), its records for the general-data pages, its project-file part and data
// check. What it needs of the valve and fitting modules above goes through PipeValveModules().
#include "catalogue/modules/CatDataModule.h"
#include "pipes/PipeValveModules.h"
#include "records/lookups/LookUp.h"

#include <array>
#include <functional>
#include <memory>

class QPainter;
class TObjectCollection;
class QRect;
class TCatPipeItem;
class TPipeEmbeddedCat;
class TDatPipeType;
class TPipeDnItem;
class TSubLookUp;
class TCustomQXField;
class TCustomBooleanField;
class TDataFloatField;
class TDataStringField;
class TPropertyStringField;
class TPropertyFloatField;

class TDM_CatPipes : public TDM_CustomDatCat {
    Q_OBJECT
public:
    static constexpr int KTypeSlots = 24;
    static constexpr int KDesignerTypes = 16;
    // A pipe holds at most this many diameter rows.
    static constexpr int KMaxDnRows = 254;
    // The "/EB" switch: the copper and steel types can be chosen (set by the program's start-up).
    bool BlockEditingMode = false;

    explicit TDM_CatPipes(QObject *owner = nullptr);
    ~TDM_CatPipes() override;

    TFileVerInfo &GetFileVerInfo() const override;

    // The windows, installed on every module made after them.
    static std::function<void(TDM_CatPipes &module)> &FormsInstaller();

    // The pictures of the pipes ("Rury_Obrazki.sbl"), loaded by the main window after the catalogues.
    TCat *CatPictures = nullptr;
    TIndCat *IndCatPictures = nullptr;
    TLookUp *LUp_Types = nullptr;
    TSubLookUp *SUp_All = nullptr;
    TCatLookUp *LUp_All = nullptr;
    TLookUp *LUp_Dn = nullptr;
    TLookUp *LUp_PipeState = nullptr;
    TLookUp *LUp_ProjectDataPipes = nullptr;
    TLookUp *LUp_ProjectResPipes = nullptr;
    // Joining techniques, standard DNs, inch sizes, additional layers, bend and branch kinds, and
    // the kinds of pipe runs with one sub-look-up per kind.
    TLookUp *LUp_PipesConnTypes = nullptr;
    // The connection kinds of the connection descriptors, and their sub-look-up of all sixteen
    // rows in the look-up's order.
    TLookUp *LUp_ConnTypes = nullptr;
    TSubLookUp *SLUp_ConnTypes = nullptr;
    TLookUp *LUp_Dng = nullptr;
    TLookUp *LUp_DnInch = nullptr;
    TLookUp *LUp_AddLayType = nullptr;
    TLookUp *LUp_LamdaAddLay = nullptr;
    TLookUp *LUp_KolLuk = nullptr;
    TLookUp *LUp_Odg = nullptr;
    TLookUp *LUp_ItemTyp = nullptr;
    TSubLookUp *SLup_ColdWater = nullptr;
    TSubLookUp *SLup_HotWater = nullptr;
    TSubLookUp *SLup_CyrWater = nullptr;
    TSubLookUp *SLup_SewWater = nullptr;
    TSubLookUp *SLup_COSupply = nullptr;
    TSubLookUp *SLup_COReturn = nullptr;
    TSubLookUp *SLup_COOnePipe = nullptr;
    TSubLookUp *SLup_CoolSupply = nullptr;
    TSubLookUp *SLup_CoolReturn = nullptr;
    TQXDBRecord *R_ProjectPipeData = nullptr;
    TQXDBRecord *R_ProjectPipeDnData = nullptr;
    TQXDBRecord *R_ProjectData = nullptr;
    TDataStringField *PF_InsulationDisplaySymbol = nullptr;
    TCustomQXField *PF_DefState = nullptr;
    TDataFloatField *PF_RMaxCH = nullptr;
    TDataStringField *PF_ActivePipeDisplaySymbol = nullptr;
    TCustomBooleanField *PF_NoSelNeedOrder = nullptr;
    TCustomBooleanField *PF_NoSelRemoved = nullptr;
    TCustomBooleanField *PF_NoSelNotRecommend = nullptr;
    TDataFloatField *PF_DefWminCHCor = nullptr;
    TDataFloatField *PF_DefWmaxCHCor = nullptr;
    TDataFloatField *PF_DefWmaxCHCorCU = nullptr;
    TDataFloatField *PF_OnePipeBypassWmax = nullptr;
    TPropertyStringField *PF_DatPipeSymbol = nullptr;
    TPropertyStringField *PF_DatPipeInsulationDisplaySymbol = nullptr;
    TPropertyFloatField *PF_DatK = nullptr;
    TPropertyFloatField *PF_DatGK = nullptr;
    TPropertyStringField *PF_DatDnInsulationDisplaySymbol = nullptr;
    TPropertyFloatField *PF_DatDnGIns = nullptr;
    TPropertyFloatField *PF_DatDnK = nullptr;
    TCustomQXField *PF_DatDnEnabledExt = nullptr;

    // ---- catalogue files
    // Clears Cat and opens the index of "Rury.pipe"; clears CatPictures and opens the index of
    // "Rury_Obrazki.sbl" (always sorted; a picture file that cannot be read is not reported).
    void LoadCatalogues(bool sorted);
    // Loads Cat from "Rury.pipe" when it is not loaded yet, then, when asked, the pictures.
    void LoadEditableCatalogue(bool sorted, bool unused = false, bool withPictures = false);
    // Empties IndCatPictures and loads CatPictures whole (unsorted) when it is not loaded yet.
    void LoadEditablePictures(bool unused = false);

    // ---- catalogue events (installed on the catalogues at creation)
    // Load and store keep the catalogue's own file routine; every insertion is allowed; no new
    // pipe or picture is made here; pictures are not exported to SQL.
    void CatLoadItems(QObject *sender, QString &fileName, TFileVerInfo *&info, bool &useDefault);
    void CatStoreItems(QObject *sender, QString &fileName, TFileVerInfo *&info, bool &useDefault);
    void CatInsertItemQuery(QObject *sender, TCatItem *item, bool &canDoIt);
    void CatGetNewItem(QObject *sender, TCatItem *&item);
    void CatPicturesLoadItems(QObject *sender, QString &fileName, TFileVerInfo *&info, bool &useDefault);
    void CatPicturesStoreItems(QObject *sender, QString &fileName, TFileVerInfo *&info, bool &useDefault);
    void CatPicturesInsertItemQuery(QObject *sender, TCatItem *item, bool &canDoIt);
    void CatPicturesGetNewItem(QObject *sender, TCatItem *&item);
    bool CatPicturesBeginSQLExport() const { return false; }
    // Picture rows: the common row painter with the block picture, at the block-row height.
    void CatPicturesDrawCatItem(QObject *control, QPainter &canvas, TCatItem *item, const QRect &rect, quint32 state);
    void CatPicturesMeasureCatItem(qint32 &height);
    // IndCat finds by symbol.
    void CatFindCatItemEx(const QString &symbol, const QString &pipeSymbol, TCatItem *&item);
    // The item window of an item: the records are unlinked first; no item gives none; the maker
    // (FormMaker) gives a material item its material window and a pipe the pipe window. Fields of
    // R_CatItem, R_ConnSystem and R_DnItem are read-only outside the item-editing mode, the
    // capacity and the weight always.
    void CatGetFormEx(QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item);
    using TFormMaker = std::function<QObject *(TDM_CatPipes &module, QObject *sender, QObject *shown,
                                               qint32 displayMode, TCatItem *item)>;
    static TFormMaker &FormMaker();
    // The material item window (installed by the fittings' windows); none without it.
    using TMaterialFormMaker = std::function<QObject *(TCustomCat *cat, TQXDBRecord *record, QObject *owner)>;
    static TMaterialFormMaker &MaterialFormMaker();
    // Selection in Cat or IndCat: true when the item window should hear of the new item (a
    // pipe was linked). Outside the extended view, the extended selection and the item-editing
    // mode nothing is linked.
    bool IndCatItemSelChange(QObject *sender, TCatItem *item, bool getDataFromItem);
    // The picture catalogue links the drawing module's block record likewise.
    void CatPicturesItemSelChange(QObject *sender, TCatItem *item, bool getDataFromItem);
    using TRecordSource = std::function<TQXDBRecord *()>;
    static TRecordSource &BlockRecord();
    // The marker of data the producer no longer updates: shown, and it and the producer red,
    // while the linked pipe carries the flag.
    void R_CatItemLinkObject();
    // Open CatPictures' edit dialog for the picture-symbol field; a chosen symbol goes to setText.
    void PF_PictureSymbolHelp(const QString &text, const std::function<void(const QString &)> &setText);
    void PF_PictureSymbolPullDown(const QString &text, const std::function<void(const QString &)> &setText);

    // ---- documentation: the working catalogue of documentation items in front of its index
    TCat *TempCatDoc = nullptr;
    TIndCat *IndCatDoc = nullptr;
    // The documentation item of a symbol (case ignored) through the item cache; false for none.
    bool FindDocItem(const QString &symbol, TCatItem *&item) const;
    // The documents of the documentation item with the pipe's symbol; none without one.
    void CatGetDocItems(TCatItem *item, TObjectCollection *&docs) const;
    void IndCatDocFindCatItemEx(const QString &symbol, const QString &pipeSymbol, TCatItem *&item) const;

    // ---- the catalogues embedded in a pipe
    // Edit and view dialogs of the valves, fittings, connection elements and sets of a pipe.
    TCatDlg *CatDztDlg = nullptr;
    TCatDlg *CatDztDlg2 = nullptr;
    TCatDlg *CatFittDlg = nullptr;
    TCatDlg *CatFittDlg2 = nullptr;
    TCatDlg *CatConnDlg = nullptr;
    TCatDlg *CatSetDlg = nullptr;
    TCatDlg *CatPicturesDlg = nullptr;
    // Gives the embedded catalogue the item types, events and images of its source catalogue and
    // this module's dialogs of its kind.
    void PrepareEmbeddedCatalogue(TPipeEmbeddedCat &cat, TPipeEmbeddedKind kind);
    // Prepares it and shows it in the edit or view window; true when the window ended with an
    // item chosen.
    bool OpenEmbeddedCatalogue(TPipeEmbeddedCat &cat, TPipeEmbeddedKind kind, bool edit);

    // ---- finds (case ignored; Cat, then IndCat)
    bool FindPipeCatItem(const QString &displaySymbol, TCatPipeItem *&item) const;
    bool FindPipeCatItemBySymbol(const QString &symbol, TCatPipeItem *&item) const;
    TCatPipeItem *GetCurrentCatPipe() const;

    // ---- checks (results on the program's check result, shown when asked)
    bool CheckPipeSymbol(const QString &symbol, TCatPipeItem *&item, bool show) const;
    bool CheckPipeDn(const QString &symbol, qint32 dn, bool show) const;
    // K in m must be at least 0.24999 times the pipe's K (message 460959 with the range in mm).
    bool CheckRoughness(const QString &symbol, bool show, double k) const;

    // ---- diameter lists
    // Fills LUp_Dn with the rows of a catalogue pipe ("16x2.0" for plastic and copper pipes, else
    // the DN); a blank or unknown symbol gives its error box and false.
    bool FillCatPipeDnList(bool withAutomatic, const QString &symbol);
    void ShowCatPipeDnList(QObject *control, bool withAutomatic, int x, int y, const QString &symbol);
    // The rows of a project type; rows that are not enabled are disabled entries.
    bool FillPipeTypeDnList(bool withAutomatic, qint32 index);
    void ShowPipeTypeDnList(QObject *control, bool withAutomatic, int x, int y, qint32 index);

    // ---- the row editor of a catalogue pipe
    // Inserts an empty row at the position; refused (false) when the pipe holds 254 rows. A row
    // from the 33rd on is added with a note that it can never be selected.
    bool InsertDnRow(TCatPipeItem &pipe, int position);

    // ---- fitting kinds
    // The display symbol of the fixed item of the steel type's valve catalogue; 33 from the valve
    // module; "???" for other codes. Found names are kept; empty ones are looked up again.
    void GetFittingKindName(qint32 code, QString &name);

    // ---- the project pipe-type table
    TDatPipeType *GetProjectPipeType(int index) const;
    TDatPipeType *GetCopperPipeType() const { return GetProjectPipeType(16); }
    TDatPipeType *GetSteelPipeType() const { return GetProjectPipeType(17); }
    TCatPipeItem *GetCopperCatPipe() const;
    TCatPipeItem *GetSteelCatPipe() const;
    int FirstAssignedPipeType() const;
    bool IsPipeTypeAssigned(int index) const;
    bool IsPipeTypeLetterAssigned(const QString &text) const;
    bool CheckPipeTypeIndex(int index, bool show) const;
    bool CheckPipeTypeDn(int index, qint32 dn, bool show) const;
    double GetPipeTypeDout(int index, qint32 dn) const;
    bool SamePipeOfTypes(int a, int b) const;
    bool FindValveForPipeType(quint8 index, QString &symbol, TCatItem *&item) const;
    bool FindValveOrFittingForPipeType(quint8 index, const QString &symbol, TCatItem *&item) const;
    // The index of the type that holds the pipe, else the first free type given the pipe;
    // the undefined integer for a blank symbol or no free type.
    qint32 AssignPipeTypeBySymbol(const QString &symbol);
    void ClearProjectPipeTypes(bool clearSelections);
    void LoadProjectPart(TObjectStream &stream);
    void StoreProjectPart(TObjectStream &stream);
    void StoreProjectPipeTypes(TObjectStream &stream);
    void RecalculatePipeTypes();
    bool CheckProjectPipeTypes();
    // The project's pipe runs as the source of the entries every selection look-up lists first.
    void SetSelectionItemSource(const TCatLookUp::TDefaultTypeSource &source) { SetSelectionsDefaultItems(source); }
    // Rebuilds LUp_ProjectDataPipes: A to P, then Q and R enabled only in block-editing mode.
    void UpdateProjectDataPipes();
    // The caption over the DN table of the current type.
    QString ActivePipeCaption() const;
    TDatPipeType *CurrentPipeType() const { return FCurrentType; }
    void SetCurrentPipeType(TDatPipeType *type);

    // ---- project defaults the types read
    double ProjectRMaxCH() const;
    double DefWminCHCor() const;
    double DefWmaxCHCor() const;
    double DefWmaxCHCorCU() const;
    qint32 DefaultPipeState() const;
    bool NoSelNeedOrder() const;
    bool NoSelRemoved() const;
    bool NoSelNotRecommend() const;
    // The trimmed project default insulation, read while R_ProjectPipeData is linked to the type.
    QString ProjectInsulationText(TDatPipeType *type) const;

    // ---- the project's selections: the values of R_CalcParams, then the look-up group
    void LoadSelections(TObjectStream &stream) override;
    void StoreSelections(TObjectStream &stream) override;

private:
    void BuildDialogs();
    void InstallCatalogueEvents();
    void BuildProjectRecords();
    void BuildLookUps();
    // Hands the selection switches to the catalogue pipes (PipeCatalogueHooks).
    void PassSelectionOptions();
    bool FillDnList(bool withAutomatic, const TCatPipeItem &pipe, const TDatPipeType *type);

    std::array<std::unique_ptr<TDatPipeType>, KTypeSlots> FTypes;
    TDatPipeType *FCurrentType = nullptr;
    std::array<QString, 12> FFittingNames;
};

// The module made last; none when there is none.
TDM_CatPipes *DM_CatPipes();
// Installs what the module gives the project items: the project pipe types and the connection
// texts of the pipe catalogue.
void InstallPipeProjectServices();
