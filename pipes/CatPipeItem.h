#pragma once
// A catalogue pipe: one product line of pipes with its material data, limits, roughness,
// heat-emission coefficients, usage flags, diameter rows, connector symbols and four catalogues of
// its own (valves, fittings, connection elements and sets made for it); with the hydraulic and
// thermal formulas evaluated on one of its rows. It is the TProjectPipe of the project items.
//
// Row counts are checked against the bytes left before anything is reserved (a row takes at least
// 143 bytes, 55 in the 16-bit form, whatever item size the 16-bit header claims). The embedded
// catalogues are catalogue records of their own, so an item class not registered yet keeps its
// bytes. Attaching the pipe to a catalogue (SetOwnerCat) resolves connector, reducer, widening and
// branch items; these links are watched (TCatItem::AddWatcher), so an item that goes leaves no
// dangling link. A missing reducer or widening item is written to the current errors writer as
// message 2201/2202 (level 4).
//
// Formulas answer the undefined real for input they cannot answer: a bore (inner diameter less the
// deposit on both sides) that is undefined or not positive makes velocity, friction and losses
// undefined, and a loss that cannot be computed never passes a limit in the diameter choice. The
// heat output with an emission exponent of 0 is the limit G·cp·Δt·(1 − exp(−C1·Dout^C2·L/(cp·G))).
#include "catalogue/items/CatItemLayers.h"
#include "lib/streams/FieldTable.h"
#include "project/items/ProjectItemServices.h"

#include <array>
#include <memory>
#include <vector>

class TFileVerInfo;
class TPipeDnItem;
class TPipeEmbeddedCat;
class TPipeFittingItem;
class TPipeTypeLimits;

// Bits of the usage flag word.
enum TPipeUsageFlag : quint16 {
    puCHInst = 1u << 2,
    puWaterSupplyCWInst = 1u << 3,
    puWaterSupplyHWInst = 1u << 4,
    puFloorInst = 1u << 5,
    puGlicolEtyl = 1u << 6,
    puGlicolPop = 1u << 7,
    puHasVelcro = 1u << 8,
    puHasConnData = 1u << 9,
    puG_DN_DW = 1u << 10,
    puFireProtectionInst = 1u << 11,
    puHasFitt16 = 1u << 15,
};

// The pipe catalogue file "Rury.pipe": signatures "TOVCDPIP1.64" (newest) to "TOVCDPIP1.60".
TFileVerInfo &PipeCatalogueVerInfo();

class TCatPipeItem : public TSDPPicCatItem, public TProjectPipe {
    Q_GADGET
    Q_PROPERTY(QString Family READ GetFamily WRITE SetFamily)
    Q_PROPERTY(QString Material READ GetMaterial WRITE SetMaterial)
    Q_PROPERTY(qint32 TRmax READ GetTRmax WRITE SetTRmax)
    Q_PROPERTY(qint32 Tmax READ GetTmax WRITE SetTmax)
    Q_PROPERTY(qint32 TRmin READ GetTRmin WRITE SetTRmin)
    Q_PROPERTY(qint32 Tmin READ GetTmin WRITE SetTmin)
    Q_PROPERTY(double PRmax READ GetPRmax WRITE SetPRmax)
    Q_PROPERTY(double Pmax READ GetPmax WRITE SetPmax)
    Q_PROPERTY(double AlFa READ GetAlFa WRITE SetAlFa)
    Q_PROPERTY(double C1V READ GetC1V WRITE SetC1V)
    Q_PROPERTY(double C2V READ GetC2V WRITE SetC2V)
    Q_PROPERTY(double MV READ GetMV WRITE SetMV)
    Q_PROPERTY(double C1H READ GetC1H WRITE SetC1H)
    Q_PROPERTY(double C2H READ GetC2H WRITE SetC2H)
    Q_PROPERTY(double MH READ GetMH WRITE SetMH)
    Q_PROPERTY(double K READ GetK WRITE SetK)
    Q_PROPERTY(double Kmm READ GetKmm WRITE SetKmm)
    Q_PROPERTY(qint32 Ro READ GetRo WRITE SetRo)
    Q_PROPERTY(double Lambda READ GetLambda WRITE SetLambda)
    Q_PROPERTY(double BetaConn READ GetBetaConn WRITE SetBetaConn)
    Q_PROPERTY(qint32 PipesConn READ GetPipesConn WRITE SetPipesConn)
    Q_PROPERTY(qint32 AccessConn READ GetAccessConn WRITE SetAccessConn)
    Q_PROPERTY(qint32 DnCollarMin READ GetDnCollarMin WRITE SetDnCollarMin)
    Q_PROPERTY(bool ppCHInst READ GetppCHInst WRITE SetppCHInst)
    Q_PROPERTY(bool ppWaterSupplyCWInst READ GetppWaterSupplyCWInst WRITE SetppWaterSupplyCWInst)
    Q_PROPERTY(bool ppWaterSupplyHWInst READ GetppWaterSupplyHWInst WRITE SetppWaterSupplyHWInst)
    Q_PROPERTY(bool ppFloorInst READ GetppFloorInst WRITE SetppFloorInst)
    Q_PROPERTY(bool ppGlicolEtyl READ GetppGlicolEtyl WRITE SetppGlicolEtyl)
    Q_PROPERTY(bool ppGlicolPop READ GetppGlicolPop WRITE SetppGlicolPop)
    Q_PROPERTY(bool ppHasVelcro READ GetppHasVelcro WRITE SetppHasVelcro)
    Q_PROPERTY(bool HasConnData READ GetHasConnData WRITE SetHasConnData)
    Q_PROPERTY(bool G_DN_DW READ GetG_DN_DW WRITE SetG_DN_DW)
    Q_PROPERTY(bool ppFireProtectionInst READ GetppFireProtectionInst WRITE SetppFireProtectionInst)
    Q_PROPERTY(bool HasFitt16 READ GetHasFitt16 WRITE SetHasFitt16)
    ZRG_LINES_ITEM()
public:
    // Created empty: every limit undefined, no rows, four empty unsorted embedded catalogues.
    TCatPipeItem();
    ~TCatPipeItem() override;

    static constexpr quint8 KNoRow = 255;
    static constexpr int KConnectorCount = 31;
    static constexpr int KLegacyTextCount = 20 * 4;
    // The names of the connector symbols, in their stored order ("SymbolConnGwGw", ...).
    static const std::array<const char *, KConnectorCount> &ConnectorSymbolNames();

    // ---- own data
    QString GetFamily() const { return FFamily; }
    void SetFamily(const QString &value) { FFamily = value.trimmed(); }
    QString GetMaterial() const { return FMaterial; }
    void SetMaterial(const QString &value) { FMaterial = value.trimmed(); }
#define ZRG_PIPE_FIELD(Type, Name)                                                                                    \
    Type Get##Name() const { return F##Name; }                                                                        \
    void Set##Name(Type value) { F##Name = value; }
    ZRG_PIPE_FIELD(qint32, TRmax)
    ZRG_PIPE_FIELD(qint32, Tmax)
    ZRG_PIPE_FIELD(qint32, TRmin)
    ZRG_PIPE_FIELD(qint32, Tmin)
    ZRG_PIPE_FIELD(double, PRmax)
    ZRG_PIPE_FIELD(double, Pmax)
    ZRG_PIPE_FIELD(double, AlFa)
    ZRG_PIPE_FIELD(double, C1V)
    ZRG_PIPE_FIELD(double, C2V)
    ZRG_PIPE_FIELD(double, MV)
    ZRG_PIPE_FIELD(double, C1H)
    ZRG_PIPE_FIELD(double, C2H)
    ZRG_PIPE_FIELD(double, MH)
    ZRG_PIPE_FIELD(double, K)
    ZRG_PIPE_FIELD(qint32, Ro)
    ZRG_PIPE_FIELD(double, Lambda)
    ZRG_PIPE_FIELD(double, BetaConn)
    ZRG_PIPE_FIELD(qint32, PipesConn)
    ZRG_PIPE_FIELD(qint32, AccessConn)
    ZRG_PIPE_FIELD(qint32, DnCollarMin)
#undef ZRG_PIPE_FIELD
    double GetKmm() const;
    void SetKmm(double value);

    quint16 GetUsageFlags() const { return FUsage; }
    void SetUsageFlags(quint16 value) { FUsage = value; }
#define ZRG_PIPE_FLAG(Name, Bit)                                                                                      \
    bool Get##Name() const { return FUsage & Bit; }                                                                   \
    void Set##Name(bool on) { FUsage = on ? quint16(FUsage | Bit) : quint16(FUsage & ~Bit); }
    ZRG_PIPE_FLAG(ppCHInst, puCHInst)
    ZRG_PIPE_FLAG(ppWaterSupplyCWInst, puWaterSupplyCWInst)
    ZRG_PIPE_FLAG(ppWaterSupplyHWInst, puWaterSupplyHWInst)
    ZRG_PIPE_FLAG(ppFloorInst, puFloorInst)
    ZRG_PIPE_FLAG(ppGlicolEtyl, puGlicolEtyl)
    ZRG_PIPE_FLAG(ppGlicolPop, puGlicolPop)
    ZRG_PIPE_FLAG(ppHasVelcro, puHasVelcro)
    ZRG_PIPE_FLAG(HasConnData, puHasConnData)
    ZRG_PIPE_FLAG(G_DN_DW, puG_DN_DW)
    ZRG_PIPE_FLAG(ppFireProtectionInst, puFireProtectionInst)
    ZRG_PIPE_FLAG(HasFitt16, puHasFitt16)
#undef ZRG_PIPE_FLAG

    // The availability mask: bit i set when row i holds data (rebuilt by Compact).
    qint32 GetAvailabilityMask() const { return FMask; }
    void SetAvailabilityMask(qint32 value) { FMask = value; }
    const std::array<QString, KLegacyTextCount> &GetLegacyTexts() const { return FLegacyTexts; }
    void SetLegacyText(int index, const QString &text);
    qint32 GetJointSteps() const { return FJointSteps; }
    void SetJointSteps(qint32 value) { FJointSteps = value; }

    // ---- connector symbols and the items they resolve to when the pipe is attached
    QString GetConnSymbol(int index) const;
    void SetConnSymbol(int index, const QString &symbol);
    TCatItem *GetConnItem(int index) const;

    // ---- diameter rows (index: the row index; 255 stands for none)
    int GetDnCount() const override { return int(FRows.size()); }
    TPipeDnItem *GetDnItem(int index) const;
    qint32 GetDn(int index) const override;
    double GetDout(int index) const override;
    double GetDins(int index) const override;
    // The first row of a DN; 255 for DN 0, the undefined integer or no match.
    quint8 IndexOfDn(qint32 dn) const;
    // The text as an integer, then IndexOfDn; 255 when it is no number.
    quint8 IndexOfDnText(const QString &text) const;
    bool HasDn(qint32 dn) const { return IndexOfDn(dn) != KNoRow; }
    bool HasDnText(const QString &text) const { return IndexOfDnText(text) != KNoRow; }
    bool IsDnIndexValid(int index) const { return index >= 0 && index < GetDnCount(); }
    // The index, or the last row's when it lies beyond the rows.
    int ClampDnIndex(int index) const;
    double GetDoutOfDn(qint32 dn) const;
    QString GetDnCatSymbol(int index) const;
    // Dnom; for plastic and copper pipes with the wall: Dnom "x" wall in mm to 0.1 mm ("15x1").
    QString GetDnText(int index, bool withWall) const override;
    // The index of a row of this pipe; 255 when it is not one of them.
    quint8 IndexOfRow(const TPipeDnItem *row) const;
    // The availability mask without the rows that cannot be selected.
    qint32 GetSelectableMask() const;
    qint32 FirstSelectableDn() const;
    // The first row marked for underfloor heating, else the first above DN 15, else the first
    // selectable one.
    qint32 GetDefaultUFDn() const override;
    // With apply, clears the rows whose standard DN index is not in the set.
    qint32 MaskByDngSet(qint32 mask, qint32 dngSet, bool apply) const;
    // Replaces the row at the index, or appends it beyond the rows; the pipe owns it.
    void SetDnItem(int index, std::unique_ptr<TPipeDnItem> row);
    void DeleteDnItem(int index);

    // ---- size indexes of the connection series (bytes; 255 none)
    // The row's standard nominal index (the row limited to the last one).
    quint8 RowToNominalIndex(int row) const;
    quint8 RowToMetricIndex(int row) const;
    // Copper pipes: the first copper size not below the row's Dnom (else the last); other pipes:
    // the copper size whose bore is nearest the row's (the first of equal distances), or the
    // nominal conversion when the row has no bore.
    quint8 RowToCopperIndex(int row) const;
    // Among the rows of that nominal index the one whose bore is nearest the standard bore; else
    // the first row of a larger index; else the last row.
    quint8 NominalToRowIndex(quint8 nominalIndex) const;
    quint8 MetricToRowIndex(quint8 metricIndex) const;
    // Copper pipes: the first row not below the copper size (else the last); others through the
    // nominal series.
    quint8 CopperToRowIndex(quint8 copperIndex) const;
    // The other pipe's row for a row of this one: the same index within the same family, else
    // through the nominal series.
    quint8 RowToRowIndex(int row, const TCatPipeItem *other) const;
    // A size index of the from type (this pipe's side) converted to the to type (the other pipe's).
    quint8 ConvertSizeIndex(qint32 fromType, qint32 toType, quint8 index, const TCatPipeItem *other) const;

    // ---- the project's view of the pipe
    QString GetRowCatSymbol(int index) const override { return GetDnCatSymbol(index); }
    quint8 GetDngInd(int index) const override;
    double GetRowLOPMax(int index) const override;
    bool GetRowNeedOrder(int index) const override;
    bool GetRowRemoved(int index) const override;
    bool GetRowNotRecommend(int index) const override;
    bool IsFloorPipe() const override { return GetppFloorInst(); }
    bool IsVelcroPipe() const override { return GetppHasVelcro(); }
    QString PipeDisplaySymbol() const override { return GetDisplaySymbol(); }
    QString PipeDisplayProducer() const override { return GetDisplayProducer(); }
    QString PipeDescription() const override { return GetDescription(); }

    // ---- embedded catalogues
    TPipeEmbeddedCat *GetValveCat() const { return FValves.get(); }
    TPipeEmbeddedCat *GetFittingCat() const { return FFittings.get(); }
    TPipeEmbeddedCat *GetConnCat() const { return FConns.get(); }
    TPipeEmbeddedCat *GetSetCat() const { return FSets.get(); }
    // Items of the embedded catalogues by symbol (case ignored); none when absent.
    TCatItem *FindValveItem(const QString &symbol) const;
    TCatItem *FindFittingItem(const QString &symbol) const;
    // The embedded fittings, else the fittings module.
    TCatItem *FindFittingEverywhere(const QString &symbol) const;
    // The embedded connection elements, else the connection catalogue of the fittings module.
    TCatItem *FindConnItem(const QString &symbol) const;
    // Embedded fittings first, then embedded valves.
    TCatItem *FindEmbeddedItem(const QString &symbol) override;
    // Show an embedded catalogue in the pipe module's window of its kind, with the item types,
    // dialogs and events of its source module; true when the window ended with an item chosen.
    bool OpenValveCatalogue();
    bool OpenFittingCatalogue();
    bool ViewFittingCatalogue();
    bool OpenConnCatalogue();
    bool OpenSetCatalogue();

    // ---- what attaching resolved
    TCatItem *GetReducerItem() const { return FLinks[KReducerLink]; }
    TCatItem *GetWideningItem() const { return FLinks[KWideningLink]; }
    TCatItem *GetTeeBranchItem() const { return FLinks[KTeeLink]; }
    TCatItem *GetCrossBranchItem() const { return FLinks[KCrossLink]; }
    quint8 GetCollarIndex() const { return FCollarIndex; }
    // "CZWP", "ŁUK45", "ŁUK90", "KOLANO45", "KOLANO90", "ŚRUBUNEK-P", "ŚRUBUNEK-K", "KOLANO CU".
    enum TPresence { hasCZWP, hasLUK45, hasLUK90, hasKOLANO45, hasKOLANO90, hasSRUBUNEKP, hasSRUBUNEKK, hasKOLANOCU };
    bool GetHasItem(TPresence which) const { return FPresence[which]; }

    // ---- catalogue item behaviour
    qint32 GetMaxSymbolLength() const override { return 20; }
    QString GetQuantityUnitText() const override;
    qint32 GetSubItemCount() const override { return GetDnCount(); }
    TLinesItem *GetSubItem(qint32 index) const override;
    // Then (field bit 3) the rows' order numbers and (bits 10 to 13) the items of the embedded
    // valves, fittings, connection elements and sets.
    bool MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const override;
    // Attaching: resolves connector symbols, the reducer and widening items (reporting each one
    // missing as messages 2201 and 2202), the presence flags, the collar row and the branch items.
    void SetOwnerCat(TCustomCat *cat) override;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;
    // Frees the empty rows and rebuilds the availability mask.
    void Compact() override;
    bool IsEmpty() const override;

    // ---- stored forms
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
    // The 16-bit joint code of a joining method and back (0xFFFF: undefined).
    static qint32 PipesConnOfJointCode16(quint16 code);
    static quint16 JointCode16OfPipesConn(qint32 pipesConn);

    // ---- hydraulics of a row (SI units; the undefined real where an answer cannot be given)
    // Darcy friction factor at a velocity and water temperature for a roughness k.
    double FrictionFactor(int row, double velocity, double t, double k) const;
    // Mean velocity of a flow (m3/s) in the bore narrowed by a deposit g on the wall.
    double FlowVelocity(int row, double flow, double g) const override;
    double DynamicPressure(int row, double flow, double t, double g) const;
    // Friction loss per metre with the connection surcharge, Pa/m.
    double UnitPressureLoss(int row, double flow, double t, double k, double g) const;
    // The kv law of the local resistance plus, for a positive length, the friction loss; undefined
    // for a length that is not finite.
    double CalcPressureDrop(int row, double flow, double t, double length, double kv, double k, double g) const override;
    double WaterVolume(int row, double length) const override;
    double PipeMass(int row, double length) const override;
    // Heat (W) given off by a run of length L, Lv of it vertical, with water at tw entering at a
    // mass flow G, in air at ta; reduced by the insulation percentage.
    double HeatOutput(int row, double tw, double ta, double massFlow, double length, double verticalLength,
                      double insulation) const;
    // The first row allowed by the mask and enabled in the type whose unit loss and velocity stay
    // within the type's limits; see the source for the fall-backs. 255 without an enabled row.
    quint8 SelectDnForFlow(const TPipeTypeLimits &type, qint32 mask, double flow, double t, int minIndex) const;
    double ZetaToKv(int row, double zeta) const;
    double KvToZeta(int row, double kv) const;
    // Sudden change of section to a bore of the given diameter ratio.
    double ContractionKv(int row, double ratio) const;
    double ExpansionKv(int row, double ratio) const;
    // The kv of the pipe's reducer ("REDUKCJA") and widening ("ROZSZERZENIE") at the reducer's
    // nearest DN at or below the row; 1e6 without the item.
    double ReducerKv(int row) const;
    double WideningKv(int row) const;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    enum : int {
        KReducerLink = KConnectorCount,
        KWideningLink,
        KTeeLink,
        KCrossLink,
        KLinkCount,
    };
    void SetLink(int index, TCatItem *item);
    void ClearLinks();
    // Ids, captions and owner of the embedded catalogues.
    void SetUpEmbeddedCatalogues();
    // What the loader does after reading either form.
    void AfterLoad();
    void AddMissingBend(const QString &bend45, const QString &bend90);
    // The checked row count read from a stream.
    qint32 CheckedRowCount(TObjectStream &stream, qint64 count, qint64 rowBytes) const;
    TPipeFittingItem *FittingOf(TCatItem *item) const;
    double RowDins(int row) const;
    double RowDout(int row) const;

    QString FFamily, FMaterial;
    qint32 FTRmax, FTmax, FTRmin, FTmin;
    double FPRmax, FPmax, FAlFa, FC1V, FC2V, FMV, FC1H, FC2H, FMH, FK;
    qint32 FRo;
    double FLambda, FBetaConn;
    qint32 FPipesConn, FAccessConn, FDnCollarMin;
    quint16 FUsage = 0;
    qint32 FMask = 0;
    std::vector<std::unique_ptr<TPipeDnItem>> FRows;
    std::array<QString, KLegacyTextCount> FLegacyTexts;
    qint32 FJointSteps = 0;
    std::array<QString, KConnectorCount> FConnSymbols;
    quint8 FCollarIndex = KNoRow;
    std::unique_ptr<TPipeEmbeddedCat> FValves, FFittings, FConns, FSets;
    // Links into the embedded catalogues or the fittings module, watched: an item that goes
    // clears its links.
    std::array<TCatItem *, KLinkCount> FLinks{};
    std::array<bool, 8> FPresence{};
    // The stored fields between the material and the rows, in stream order.
    static const TStreamField<TCatPipeItem> KFields[];
};
