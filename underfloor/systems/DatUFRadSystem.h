#pragma once
// The project underfloor system: how an underfloor construction is built. It names a
// manufacturer's system (its display symbol), a pipe, the materials and thicknesses of screed,
// system board, additional insulation, damp-proof layer and ceiling, the floor covering, the wall
// distances, the limits of coil length, spacing and DN, and the EN 1264 type; from the
// manufacturer's system and the pipe it derives the DN and spacing table (TItems and the DN rows).
//
// Every construction owns one system; the construction module's hidden "DEFAULT" construction owns
// the project's default system (TDatDefUFRadSystem). A value left unset falls back, in this order,
// to the default system and to the catalogue data. Most fall-backs require the same-system default
// (the default names the same manufacturer's system), some the same-system-and-pipe default (also
// the same pipe); see each reader.
//
// The manufacturer's system and the pipe are looked up when needed through the systems catalogue
// seam and the pipe seam, materials through the partition-materials module; nothing is kept that
// could outlive a catalogue reload. The entered layer symbols are validated against the lists the
// manufacturer's system allows only while that system is found: a project opened before the
// systems catalogue is there keeps its entries (the construction's check names them).
//
// The DN table of a system without manufacturer's system (type 6) is built from Tmin, Tmax and
// Tstep; a step below 0.005 m, Tmin above Tmax or more than 200 spacings leave the table empty
// (GetDnTableFault says why, and the construction's check reports it).
//
// Stream (inside the construction, no registration code): the project-item part, the field-value
// list of R_DatSystem (R_DefDatSystem for the default system) of the construction module, int32
// number of spacings and the spacings as doubles, int32 number of DN rows and each row. Reading
// rebuilds the table; the rows read only carry the designer's choices into it.
#include "project/items/DatProjectItem.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TCustomCatElementMatItem;
class TCatBCMatItem0;
class TCatUFSystemItem;
class TCatUFRadiatorItem;
class TDatUFRadSystemDnItem;
class TProjectPipe;

class TDatUFRadSystem : public TDatProjectItem {
    Q_GADGET
    Q_PROPERTY(QString D_PipesDisplaySymbol READ GetD_PipesDisplaySymbol WRITE SetD_PipesDisplaySymbol)
    Q_PROPERTY(QString PipesDisplaySymbol READ GetPipesDisplaySymbol)
    Q_PROPERTY(QString PipesDescription READ GetPipesDescription)
    Q_PROPERTY(qint32 D_DefDn READ GetD_DefDn WRITE SetD_DefDn)
    Q_PROPERTY(qint32 DefDn READ GetDefDn)
    Q_PROPERTY(qint32 DefDnIndex READ GetDefDnIndex)
    Q_PROPERTY(double DefDe READ GetDefDe)
    Q_PROPERTY(double TsMax READ GetTsMax)
    Q_PROPERTY(QString TItemsStr READ GetTItemsStr WRITE SetTItemsStr)
    Q_PROPERTY(QString DnItemsStr READ GetTItemsStr)
    Q_PROPERTY(double D_ExternalWallSpaceing READ GetD_ExternalWallSpaceing WRITE SetD_ExternalWallSpaceing)
    Q_PROPERTY(QString D_ForExternalWallSpaceing READ GetD_ForExternalWallSpaceing WRITE SetD_ForExternalWallSpaceing)
    Q_PROPERTY(double ExternalWallSpaceing READ GetExternalWallSpaceing)
    Q_PROPERTY(double D_InternalWallSpaceing READ GetD_InternalWallSpaceing WRITE SetD_InternalWallSpaceing)
    Q_PROPERTY(QString D_ForInternalWallSpaceing READ GetD_ForInternalWallSpaceing WRITE SetD_ForInternalWallSpaceing)
    Q_PROPERTY(double InternalWallSpaceing READ GetInternalWallSpaceing)
    Q_PROPERTY(qint32 D_FloorCovering READ GetD_FloorCovering WRITE SetD_FloorCovering)
    Q_PROPERTY(qint32 FloorCovering READ GetFloorCovering)
    Q_PROPERTY(double D_FloorCoveringResistance READ GetD_FloorCoveringResistance WRITE SetD_FloorCoveringResistance)
    Q_PROPERTY(QString D_ForFloorCoveringResistance READ GetD_ForFloorCoveringResistance WRITE SetD_ForFloorCoveringResistance)
    Q_PROPERTY(double FloorCoveringResistance READ GetFloorCoveringResistance)
    Q_PROPERTY(QString FloorCoveringDescription READ GetFloorCoveringDescription)
    Q_PROPERTY(QString D_ScreedDisplaySymbol READ GetD_ScreedDisplaySymbol WRITE SetD_ScreedDisplaySymbol)
    Q_PROPERTY(QString ScreedDisplaySymbol READ GetScreedDisplaySymbol)
    Q_PROPERTY(double D_ScreedD READ GetD_ScreedD WRITE SetD_ScreedD)
    Q_PROPERTY(QString D_ForScreedD READ GetD_ForScreedD WRITE SetD_ForScreedD)
    Q_PROPERTY(double ScreedD READ GetScreedD)
    Q_PROPERTY(QString D_SystemBoardDisplaySymbol READ GetD_SystemBoardDisplaySymbol WRITE SetD_SystemBoardDisplaySymbol)
    Q_PROPERTY(QString SystemBoardDisplaySymbol READ GetSystemBoardDisplaySymbol)
    Q_PROPERTY(double D_SystemBoardD READ GetD_SystemBoardD WRITE SetD_SystemBoardD)
    Q_PROPERTY(QString D_ForSystemBoardD READ GetD_ForSystemBoardD WRITE SetD_ForSystemBoardD)
    Q_PROPERTY(double SystemBoardD READ GetSystemBoardD)
    Q_PROPERTY(QString D_InsulationDisplaySymbol READ GetD_InsulationDisplaySymbol WRITE SetD_InsulationDisplaySymbol)
    Q_PROPERTY(QString InsulationDisplaySymbol READ GetInsulationDisplaySymbol)
    Q_PROPERTY(double D_InsulationD READ GetD_InsulationD WRITE SetD_InsulationD)
    Q_PROPERTY(QString D_ForInsulationD READ GetD_ForInsulationD WRITE SetD_ForInsulationD)
    Q_PROPERTY(double InsulationD READ GetInsulationD)
    Q_PROPERTY(QString D_DPCDisplaySymbol READ GetD_DPCDisplaySymbol WRITE SetD_DPCDisplaySymbol)
    Q_PROPERTY(QString DPCDisplaySymbol READ GetDPCDisplaySymbol)
    Q_PROPERTY(double D_DPCD READ GetD_DPCD WRITE SetD_DPCD)
    Q_PROPERTY(QString D_ForDPCD READ GetD_ForDPCD WRITE SetD_ForDPCD)
    Q_PROPERTY(double DPCD READ GetDPCD)
    Q_PROPERTY(QString D_CeilingDisplaySymbol READ GetD_CeilingDisplaySymbol WRITE SetD_CeilingDisplaySymbol)
    Q_PROPERTY(QString CeilingDisplaySymbol READ GetCeilingDisplaySymbol)
    Q_PROPERTY(double D_CeilingD READ GetD_CeilingD WRITE SetD_CeilingD)
    Q_PROPERTY(QString D_ForCeilingD READ GetD_ForCeilingD WRITE SetD_ForCeilingD)
    Q_PROPERTY(double CeilingD READ GetCeilingD)
    Q_PROPERTY(double D_CeilingLambda READ GetD_CeilingLambda WRITE SetD_CeilingLambda)
    Q_PROPERTY(QString D_ForCeilingLambda READ GetD_ForCeilingLambda WRITE SetD_ForCeilingLambda)
    Q_PROPERTY(double CeilingLambda READ GetCeilingLambda)
    Q_PROPERTY(double CeilingR READ GetCeilingR)
    Q_PROPERTY(double ScreedLambda READ GetScreedLambda)
    Q_PROPERTY(double ScreedR READ GetScreedR)
    Q_PROPERTY(double SystemBoardLambda READ GetSystemBoardLambda)
    Q_PROPERTY(double SystemBoardR READ GetSystemBoardR)
    Q_PROPERTY(double InsulationLambda READ GetInsulationLambda)
    Q_PROPERTY(double InsulationR READ GetInsulationR)
    Q_PROPERTY(double DPCLambda READ GetDPCLambda)
    Q_PROPERTY(double DPCR READ GetDPCR)
    Q_PROPERTY(qint32 D_CalcMethod READ GetD_CalcMethod WRITE SetD_CalcMethod)
    Q_PROPERTY(qint32 CalcMethod READ GetCalcMethod)
    Q_PROPERTY(qint32 D_ENRadiatorType READ GetD_ENRadiatorType WRITE SetD_ENRadiatorType)
    Q_PROPERTY(qint32 ENRadiatorType READ GetENRadiatorType)
    Q_PROPERTY(qint32 D_DetailedConstructionExt READ GetD_DetailedConstructionExt WRITE SetD_DetailedConstructionExt)
    // Constructions are never detailed: DetailedConstruction reads false, and every UpdateLinks (and
    // every change of D_DetailedConstructionExt) rebuilds the layer lists from the system.
    Q_PROPERTY(bool DetailedConstruction READ GetDetailedConstruction WRITE SetDetailedConstruction)
    Q_PROPERTY(qint32 DetailedConstructionExt READ GetDetailedConstructionExt)
    Q_PROPERTY(double D_LPipeMax READ GetD_LPipeMax WRITE SetD_LPipeMax)
    Q_PROPERTY(QString D_ForLPipeMax READ GetD_ForLPipeMax WRITE SetD_ForLPipeMax)
    Q_PROPERTY(double LPipeMax READ GetLPipeMax)
    Q_PROPERTY(double D_Tmin READ GetD_Tmin WRITE SetD_Tmin)
    Q_PROPERTY(QString D_ForTmin READ GetD_ForTmin WRITE SetD_ForTmin)
    Q_PROPERTY(double Tmin READ GetTmin)
    Q_PROPERTY(double D_Tmax READ GetD_Tmax WRITE SetD_Tmax)
    Q_PROPERTY(QString D_ForTmax READ GetD_ForTmax WRITE SetD_ForTmax)
    Q_PROPERTY(double Tmax READ GetTmax)
    Q_PROPERTY(double D_Tstep READ GetD_Tstep WRITE SetD_Tstep)
    Q_PROPERTY(QString D_ForTstep READ GetD_ForTstep WRITE SetD_ForTstep)
    Q_PROPERTY(double Tstep READ GetTstep)
    Q_PROPERTY(qint32 D_DnMin READ GetD_DnMin WRITE SetD_DnMin)
    Q_PROPERTY(QString D_ForDnMin READ GetD_ForDnMin WRITE SetD_ForDnMin)
    Q_PROPERTY(qint32 DnMin READ GetDnMin)
    Q_PROPERTY(qint32 D_DnMax READ GetD_DnMax WRITE SetD_DnMax)
    Q_PROPERTY(QString D_ForDnMax READ GetD_ForDnMax WRITE SetD_ForDnMax)
    Q_PROPERTY(qint32 DnMax READ GetDnMax)
    ZRG_LINES_ITEM()
public:
    // Why a DN table came out empty although system and pipe were found.
    enum class TDnTableFault : quint8 { None, SpacingRange };

    TDatUFRadSystem();
    ~TDatUFRadSystem() override;

    // ---- owner: the construction that holds the system
    TCatUFRadiatorItem *GetOwnerItem() const { return FOwnerItem; }
    void SetOwnerItem(TCatUFRadiatorItem *owner) { FOwnerItem = owner; }
    // The project's default system; none for the default system itself.
    virtual TDatUFRadSystem *GetDefSystem() const;
    bool IsDefaultSystem() const { return GetDefSystem() == nullptr && FIsDefault; }
    // The default system when it names the same manufacturer's system; none otherwise.
    TDatUFRadSystem *SameSystemDefault() const;
    // ... and also the same pipe.
    TDatUFRadSystem *SameSystemAndPipeDefault() const;

    // ---- catalogue links (the calculation runs first when the system is marked)
    TCatUFSystemItem *GetUFSystemItem() const;
    TProjectPipe *GetPipeItem() const;
    const QStringList &GetPipeList() const;
    // The pipe and the spacings as they stand, without updating the links first (the DN rows
    // ask these: an update could rebuild the table and free the row asking).
    TProjectPipe *GetPipeWithoutCalc() const;
    const std::vector<double> &GetTItemsWithoutCalc() const { return FTItems; }
    void RebuildPipeList();

    // ---- symbol and pipe
    QString GetDisplaySymbol() const override;
    void SetD_DisplaySymbol(const QString &value) override;
    QString GetD_PipesDisplaySymbol() const { return FD_PipesDisplaySymbol; }
    void SetD_PipesDisplaySymbol(const QString &value);
    QString GetPipesDisplaySymbol() const;
    QString GetPipesDescription() const;

    // ---- DN
    qint32 GetD_DefDn() const { return FD_DefDn; }
    void SetD_DefDn(qint32 value) { FD_DefDn = value; }
    qint32 GetDefDn() const;
    // The row of DefDn among the pipe's rows; 255 without pipe or row.
    qint32 GetDefDnIndex() const;
    double GetDefDe() const;
    QString GetTItemsStr() const { return {}; }
    void SetTItemsStr(const QString &) {}

    // ---- limits
    double GetLPipeMax() const;
    double GetLPipeMaxForDnRow(int index) const;
    double GetTsMax() const { return 55; }
    double GetTmin() const;
    double GetTmax() const;
    double GetTstep() const;
    qint32 GetDnMin() const;
    qint32 GetDnMax() const;

    // ---- EN 1264
    qint32 GetD_CalcMethod() const;
    void SetD_CalcMethod(qint32 value);
    qint32 GetCalcMethod() const { return 1; }
    qint32 GetD_ENRadiatorType() const;
    void SetD_ENRadiatorType(qint32 value);
    qint32 GetENRadiatorType() const;
    double GetENLambdaWL() const;
    double GetENLWL() const;
    double GetENSWL() const;
    double GetENTypeG_b() const;
    double GetENTypeG_d() const;
    qint32 GetD_DetailedConstructionExt() const { return FD_DetailedConstructionExt; }
    void SetD_DetailedConstructionExt(qint32 value);
    // A construction is never detailed: its layers always come from the system, whatever the
    // stored switch says.
    bool GetDetailedConstruction() const { return false; }
    void SetDetailedConstruction(bool) {}
    qint32 GetDetailedConstructionExt() const { return -2; }

    // ---- wall distances and floor covering
    double GetExternalWallSpaceing() const;
    double GetInternalWallSpaceing() const;
    qint32 GetD_FloorCovering() const { return FD_FloorCovering; }
    void SetD_FloorCovering(qint32 value) { FD_FloorCovering = value; }
    qint32 GetFloorCovering() const;
    QString GetFloorCoveringDescription() const;
    // The field while FloorCovering is 254, else undefined and empty.
    double GetD_FloorCoveringResistance() const;
    void SetD_FloorCoveringResistance(double value) { FD_FloorCoveringResistance = value; }
    QString GetD_ForFloorCoveringResistance() const;
    void SetD_ForFloorCoveringResistance(const QString &value);
    double GetFloorCoveringResistance() const;
    bool GetHasFloorCovering() const { return GetFloorCovering() != 0; }
    double GetFloorCoveringD() const { return 0.01; }

    // ---- layers
    QString GetScreedDisplaySymbol() const;
    QString GetSystemBoardDisplaySymbol() const;
    QString GetInsulationDisplaySymbol() const;
    QString GetDPCDisplaySymbol() const;
    QString GetCeilingDisplaySymbol() const;
    double GetScreedD() const;
    double GetSystemBoardD() const;
    double GetInsulationD() const;
    double GetDPCD() const;
    double GetCeilingD() const;
    double GetCeilingLambda() const;
    double GetCeilingR() const;
    // Conductivity and resistance (heat flowing up) of a layer's material at its thickness;
    // undefined without material or thickness.
    double GetScreedLambda() const;
    double GetScreedR() const;
    double GetSystemBoardLambda() const;
    double GetSystemBoardR() const;
    double GetInsulationLambda() const;
    double GetInsulationR() const;
    double GetDPCLambda() const;
    double GetDPCR() const;
    TCatBCMatItem0 *GetScreedMaterial() const;
    TCatBCMatItem0 *GetSystemBoardMaterial() const;
    TCatBCMatItem0 *GetInsulationMaterial() const;
    TCatBCMatItem0 *GetDPCMaterial() const;
    TCatBCMatItem0 *GetCeilingMaterial() const;
    // The element of the manufacturer's system that supplies a layer: the first slot of the
    // layer's kinds whose element has a size row of the layer's material; none without system.
    TCustomCatElementMatItem *GetScreedElement() const;
    TCustomCatElementMatItem *GetSystemBoardElement() const;
    TCustomCatElementMatItem *GetInsulationElement() const;
    TCustomCatElementMatItem *GetDPCElement() const;
    bool GetScreedIsAnhydrite() const;
    bool GetScreedNeedsPlasticiser() const;

    // Allowed materials of each layer (empty without manufacturer's system).
    QStringList ScreedList() const;
    QStringList SystemBoardList() const;
    QStringList InsulationList() const;
    QStringList DPCList() const;
    QStringList CeilingList() const;
    // Symbol checks: the upper-cased text must be in the layer's list, else message 198948.
    bool CheckScreedSymbol(const QString &text, bool show) const;
    bool CheckSystemBoardSymbol(const QString &text, bool show) const;
    bool CheckInsulationSymbol(const QString &text, bool show) const;
    bool CheckDPCSymbol(const QString &text, bool show) const;
    bool CheckCeilingSymbol(const QString &text, bool show) const;
    // The entered layer symbols that could not be checked because the manufacturer's system was
    // not found; empty when it is found.
    QStringList UncheckedLayerSymbols() const;
    void ValidateLayerMaterials();
    // The owning construction builds its layers from the system again (a system never reports a
    // detailed construction); nothing without an owner.
    void RebuildOwnerLayers();

    // ---- the DN and spacing table
    const std::vector<double> &GetTItems() const;
    int GetTItemsCount() const;
    int GetDnItemCount() const;
    TDatUFRadSystemDnItem *GetDnItem(int index) const;
    TDatUFRadSystemDnItem *FindDnItem(qint32 dn) const;
    int IndexOfDnItem(const TDatUFRadSystemDnItem *row) const;
    // Without the manufacturer's system or the pipe, a table just read stays as read (so that it is
    // stored back unchanged) until both are found; any other table empties.
    void RebuildDnTable();
    TDnTableFault GetDnTableFault() const { return FTableFault; }
    // The DNs of the enabled rows.
    QList<qint32> GetDnList() const;
    // The construction module's LUp_Dn with the DN list (after "Standard dn" with withDefault),
    // dropped down under the control; the chosen entry's text (empty for "Standard dn") goes to
    // setText. Nothing without the construction module.
    void PullDownDn(QObject *control, bool withDefault, int x, int y, const QString &text,
                    const std::function<void(const QString &)> &setText = {}) const;
    // The construction module's LUp_T with the spacings effectively available for the DN's row (every
    // spacing when the DN is undefined or has no row), after "Berechnen" with withDefault; captions
    // and texts with three decimals.
    void PullDownSpacings(QObject *control, qint32 dn, int x, int y, const QString &text, bool withDefault,
                          const std::function<void(const QString &)> &setText = {}) const;
    bool CheckDn(qint32 dn, bool show) const;
    bool CheckSpacing(bool show, double t) const;
    // Warnings 198992 per enabled row without spacing and 198993 without enabled row, under
    // number 428 at level 3, naming the construction; always true.
    bool CheckDnSpacings(const QString &constructionSymbol) const;

    // ---- entered values with formula texts (a plain number text sets the value at once)
#define ZRG_UF_ENTERED(Name)                                                                                          \
    double GetD_##Name() const { return FD_##Name; }                                                                  \
    void SetD_##Name(double value) { FD_##Name = value; }                                                             \
    QString GetD_For##Name() const { return FD_For##Name; }                                                           \
    void SetD_For##Name(const QString &value) { SetFormulaText(FD_For##Name, FD_##Name, value); }
    ZRG_UF_ENTERED(ExternalWallSpaceing)
    ZRG_UF_ENTERED(InternalWallSpaceing)
    ZRG_UF_ENTERED(ScreedD)
    ZRG_UF_ENTERED(SystemBoardD)
    ZRG_UF_ENTERED(InsulationD)
    ZRG_UF_ENTERED(DPCD)
    ZRG_UF_ENTERED(CeilingD)
    ZRG_UF_ENTERED(CeilingLambda)
    ZRG_UF_ENTERED(LPipeMax)
#undef ZRG_UF_ENTERED
    // The spacing and DN range of the table: a change rebuilds the DN table at once (not while
    // reading); a change of the default system's range also rebuilds the tables of the
    // constructions of the catalogue, which may take it over.
#define ZRG_UF_RANGE(Type, Name)                                                                                      \
    Type GetD_##Name() const { return FD_##Name; }                                                                    \
    void SetD_##Name(Type value) { SetRangeValue(FD_##Name, value); }                                                 \
    QString GetD_For##Name() const { return FD_For##Name; }                                                           \
    void SetD_For##Name(const QString &value) { SetRangeText(FD_For##Name, FD_##Name, value); }
    ZRG_UF_RANGE(double, Tmin)
    ZRG_UF_RANGE(double, Tmax)
    ZRG_UF_RANGE(double, Tstep)
    ZRG_UF_RANGE(qint32, DnMin)
    ZRG_UF_RANGE(qint32, DnMax)
#undef ZRG_UF_RANGE
    QString GetD_ScreedDisplaySymbol() const { return FD_ScreedDisplaySymbol; }
    void SetD_ScreedDisplaySymbol(const QString &value);
    QString GetD_SystemBoardDisplaySymbol() const { return FD_SystemBoardDisplaySymbol; }
    void SetD_SystemBoardDisplaySymbol(const QString &value);
    QString GetD_InsulationDisplaySymbol() const { return FD_InsulationDisplaySymbol; }
    void SetD_InsulationDisplaySymbol(const QString &value);
    QString GetD_DPCDisplaySymbol() const { return FD_DPCDisplaySymbol; }
    void SetD_DPCDisplaySymbol(const QString &value);
    QString GetD_CeilingDisplaySymbol() const { return FD_CeilingDisplaySymbol; }
    void SetD_CeilingDisplaySymbol(const QString &value);

    // ---- item protocol
    bool LinkCatalogueItem() override;
    void UpdateLinks() override;
    bool CanCalc() override;
    bool IsEmpty() const override;
    void Clear() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // Marks the class of the project's default system.
    bool FIsDefault = false;

private:
    static void SetFormulaText(QString &text, double &value, const QString &entered);
    static void SetFormulaText(QString &text, qint32 &value, const QString &entered);
    template <class T> void SetRangeValue(T &field, T value);
    template <class T> void SetRangeText(QString &text, T &value, const QString &entered);
    void RangeChanged();
    void Calc() const;
    TCatBCMatItem0 *FindMaterial(const QString &symbol) const;
    qint32 OwnerHumCond() const;
    double LayerLambda(TCatBCMatItem0 *material, double d) const;
    double LayerR(TCatBCMatItem0 *material, double d) const;
    // Sets a layer symbol: the material's own thickness clears the entered thickness texts.
    void SetLayerSymbol(QString &field, const QString &value, QString *thicknessText, bool ceiling);
    using TLayerSymbolGetter = QString (TDatUFRadSystem::*)() const;
    // A layer's material: the entered symbol, else the same system default's, else the first of
    // the layer's list.
    QString LayerSymbol(const QString &own, TLayerSymbolGetter symbolOf,
                        QStringList (TDatUFRadSystem::*listOf)() const) const;
    // A layer's thickness: the default system's where none is entered and it has the same
    // material, else the thickness of a material that has one, else the entered one.
    double LayerThickness(bool entered, const TDatUFRadSystem *def, TLayerSymbolGetter symbolOf,
                          double (TDatUFRadSystem::*thicknessOf)() const, double own) const;
    void ResetFields();

    TCatUFRadiatorItem *FOwnerItem = nullptr;
    QString FD_PipesDisplaySymbol;
    QString FD_ForExternalWallSpaceing;
    double FD_ExternalWallSpaceing;
    QString FD_ForInternalWallSpaceing;
    double FD_InternalWallSpaceing;
    qint32 FD_FloorCovering;
    QString FD_ForFloorCoveringResistance;
    double FD_FloorCoveringResistance;
    QString FD_ScreedDisplaySymbol, FD_ForScreedD;
    double FD_ScreedD;
    QString FD_SystemBoardDisplaySymbol, FD_ForSystemBoardD;
    double FD_SystemBoardD;
    QString FD_InsulationDisplaySymbol, FD_ForInsulationD;
    double FD_InsulationD;
    QString FD_DPCDisplaySymbol, FD_ForDPCD;
    double FD_DPCD;
    QString FD_CeilingDisplaySymbol, FD_ForCeilingD;
    double FD_CeilingD;
    QString FD_ForCeilingLambda;
    double FD_CeilingLambda;
    QStringList FPipeList;
    std::vector<double> FTItems;
    std::vector<std::unique_ptr<TDatUFRadSystemDnItem>> FDnItems;
    qint32 FD_DefDn;
    quint8 FD_CalcMethod = 255;
    quint8 FD_ENRadiatorType = 255;
    qint8 FD_DetailedConstructionExt = -128;
    double FD_LPipeMax;
    QString FD_ForLPipeMax, FD_ForTstep, FD_ForDnMin, FD_ForTmax;
    double FD_Tmin;
    QString FD_ForTmin;
    qint32 FD_DnMax;
    QString FD_ForDnMax;
    double FD_Tstep;
    qint32 FD_DnMin;
    double FD_Tmax;
    // The manufacturer's system the links were last updated with.
    QString FLinkedSystem;
    bool FHasLinkedSystem = false;
    bool FLoading = false;
    // The table is the one read, not yet rebuilt from a manufacturer's system and pipe.
    bool FKeepReadTable = false;
    TDnTableFault FTableFault = TDnTableFault::None;
};

// The project's default underfloor system.
class TDatDefUFRadSystem : public TDatUFRadSystem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatDefUFRadSystem();
    ~TDatDefUFRadSystem() override;
    TDatUFRadSystem *GetDefSystem() const override { return nullptr; }
};

// The floor covering kinds: caption and resistance text of a kind; false when not in the table.
bool FloorCoveringKind(qint32 kind, QString &caption, QString &resistanceText);
