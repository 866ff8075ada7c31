#pragma once
// Radiator catalogue items: one radiator model with its thermal characteristic, dimensions as
// linear functions of a size number, orderable sizes, flow characteristic, connection variants and
// built-in valve; the heat output (exponent law along the radiator), the size choice, kv and order
// numbers. A series of models (rooms/radiators/CatRadiatorsSeriesItem) answers through its members.
//
// At n = 1 the output takes the exponent law's limit (exponential cooling, log-mean over arithmetic
// mean). The iterations (CalcRadiatorOutput, CalcFlowForOutput) stop after 200 steps; a result that
// does not settle, is not above 0 or needs the unset cooling limits RadDTMin/RadDTMax is undefined.
// A model without sizes answers rssTooSmall with the undefined row, output and length. 16-bit range
// rows expand only to at most 1000 sizes; a damaged range makes the item unreadable (EObjectStream,
// text 199660), which the catalogue skips. The supply-side connection texts go through
// ProjectItemServices() (ParseConnectionText, FormatConnection, ConnectionDnIndex), which the pipes
// install.
#include "catalogue/items/CatItemLayers.h"
#include "lib/numbers/UndefinedValues.h"

#include <array>
#include <memory>
#include <vector>

class TFileVerInfo;
class TRadNItem;
class TRadKvDnItem;
class TRadConnItem;
class TRadiatorValveItem;

// The radiator catalogue file "Grzejniki.rad": "TOVCDRAD1.62" written, "TOVCDRAD1.61" and
// "TOVCDRAD1.60" read.
TFileVerInfo &RadiatorCatalogueVerInfo();

// Bits of a radiator's flag word.
enum TRadiatorFlag : qint32 {
    rfPrefL = 4,
    rfKvPerItem = 8,
    rfMirrorDZT = 32,
};

// Outcomes of the size choice.
enum TRadSelectStatus : quint8 {
    rssFound = 0,
    rssSupplyNotAboveRoom = 1,
    rssNoRequirement = 2,
    rssTooSmall = 3,
    rssTooLong = 4,
};

// Specific heat of the heat carrier in the radiator formulas, J/(kg K).
constexpr double KRadiatorCp = 4186.0;
// Connection variants (rows of ConnRows) and their number with "Standard".
constexpr int KConnVariantCount = 30;
constexpr int KConnLookUpEntries = 31;
// The size numbers' limit.
constexpr qint32 KMaxSizeNumber = 1000;

// The letter code of a connection variant ("AB" .. "HL"); empty outside 0 .. 29.
QString ConnVariantCode(int variant);
// The variants in preference order (first: most preferred).
const std::array<quint8, KConnVariantCount> &ConnVariantPriority();

// The least and greatest cooling of the water in a radiator (K), set by the radiator design
// settings when they check their data; 0 until then.
double &RadDTMin();
double &RadDTMax();

// Heat output (W) of a surface of heat transfer capacity K (W/K^(1+m)) whose local output follows
// (water - room)^(1+m), passed by a mass flow G (kg/s) entering Dt above the room, with the
// installation factor beta: the exact solution along the radiator. At m = 0 the limit
// G cp Dt (1 - exp(-K/(cp beta G))); where 1 + m x is not positive the water leaves at room
// temperature. Undefined for input it cannot answer.
double RadiatorExponentLawOutput(double K, double G, double dT, double m, double beta);

// The catalogue's output of a radiator at supply Ts, return Tr and room ti (the flow follows from
// the output); undefined for input it cannot answer or an iteration that does not settle above 0.
double CalcRadiatorOutput(double Ts, double Tr, double ti, double C1, double C2, double m, double A0, double A1,
                          qint32 Nel, double F0, double Fel);

class TCatRadiatorItem;

// The common base of radiators and radiator series.
class TCatRadiatorItem0 : public TSDPPicBloCatItem {
    Q_GADGET
    Q_PROPERTY(bool PrefL READ GetPrefL WRITE SetPrefL)
    Q_PROPERTY(bool KvPerItem READ GetKvPerItem WRITE SetKvPerItem)
    Q_PROPERTY(bool MirrorDZT READ GetMirrorDZT WRITE SetMirrorDZT)
    Q_PROPERTY(QString DztSymbol READ GetDztSymbol WRITE SetDztSymbol)
    Q_PROPERTY(qint32 DefConn READ GetDefConn)
    ZRG_LINES_ITEM()
public:
    TCatRadiatorItem0();
    ~TCatRadiatorItem0() override;

    qint32 GetRadFlags() const { return FRadFlags; }
    void SetRadFlags(qint32 value) { FRadFlags = value; }
    bool GetPrefL() const { return FRadFlags & rfPrefL; }
    void SetPrefL(bool on) { SetRadFlag(rfPrefL, on); }
    bool GetKvPerItem() const { return FRadFlags & rfKvPerItem; }
    void SetKvPerItem(bool on) { SetRadFlag(rfKvPerItem, on); }
    void SetMirrorDZT(bool on) { SetRadFlag(rfMirrorDZT, on); }

    // Kept in memory only: the stored block texts of the record stay as they were read.
    QString GetBlockForDiagramSymbol() const override { return FDiagramBlock; }
    void SetBlockForDiagramSymbol(const QString &value) override;
    QString GetBlockForPlanSymbol() const override { return FPlanBlock; }
    void SetBlockForPlanSymbol(const QString &value) override;

    // ---- what radiators and series answer (a series through its first radiator)
    virtual bool HasOneSize() const { return false; }
    virtual qint32 GetDefConn() const { return UndefInt; }
    virtual bool GetMirrorDZT() const { return FRadFlags & rfMirrorDZT; }
    virtual qint32 GetConnVariants() const = 0;
    virtual QString GetDztSymbol() const = 0;
    virtual void SetDztSymbol(const QString &) {}
    virtual quint32 GetKvDnRows() const = 0;
    virtual double GetMinLength() const = 0;
    virtual double GetMinHeight() const = 0;
    virtual double GetMinDepth() const = 0;
    virtual double GetMaxLength() const = 0;
    virtual double GetMaxHeight() const = 0;
    virtual double GetMaxDepth() const = 0;
    virtual double GetLength(qint32 row) const = 0;
    virtual double GetDepth(qint32 row) const = 0;
    virtual double GetHeight(qint32 row) const = 0;
    virtual double GetNetLength(qint32 row) const = 0;
    virtual double GetConnectionSpacing(qint32 row) const = 0;
    virtual qint32 GetRowPriceCurrency(qint32 row) const = 0;
    virtual double GetRowPiecesInPackage(qint32 row) const = 0;
    virtual double GetRowPrice(qint32 row) const = 0;
    virtual double GetEndAllowance() const { return 0.1; }
    virtual double GetBeta3(qint32 variant) const = 0;
    // The size choice: the radiator (or series member) chosen, with its row, rounded output and
    // status (TRadSelectStatus); none when nothing could be chosen.
    virtual TCatRadiatorItem *SelectSize(qint32 &row, double &Q, double Ts, double ti, double G, double Qreq,
                                         double beta, double Lmax, double Hmax, quint8 &status) = 0;
    virtual bool HasConnVariant(qint32 variant) const = 0;
    virtual bool HasSize(double x) const = 0;
    virtual double GetKv(quint8 dnIndex, qint32 row, qint32 variant) const = 0;
    virtual TCatItem *GetBuiltInValve() const = 0;

    // The member radiator that answers for the item (itself for a radiator); none when a series
    // has no radiator.
    virtual TCatRadiatorItem *FirstRadiator() const = 0;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void SetRadFlag(qint32 bit, bool on) { FRadFlags = on ? (FRadFlags | bit) : (FRadFlags & ~bit); }
    qint32 FRadFlags = 0;
    QString FDiagramBlock, FPlanBlock;
};

// One radiator model.
class TCatRadiatorItem : public TCatRadiatorItem0 {
    Q_GADGET
    Q_PROPERTY(QString CatSymbolTemplate READ GetCatSymbolTemplate WRITE SetCatSymbolTemplate)
    Q_PROPERTY(double C1 READ GetC1 WRITE SetC1)
    Q_PROPERTY(double C2 READ GetC2 WRITE SetC2)
    Q_PROPERTY(double MC READ GetMC WRITE SetMC)
    Q_PROPERTY(double NC READ GetNC WRITE SetNC)
    Q_PROPERTY(double A0 READ GetA0 WRITE SetA0)
    Q_PROPERTY(double A1 READ GetA1 WRITE SetA1)
    Q_PROPERTY(double H READ GetH WRITE SetH)
    Q_PROPERTY(double Hnom READ GetH WRITE SetHnom)
    Q_PROPERTY(double H0 READ GetH0 WRITE SetH0)
    Q_PROPERTY(double Hel READ GetHel WRITE SetHel)
    Q_PROPERTY(double G0 READ GetG0 WRITE SetG0)
    Q_PROPERTY(double Gel READ GetGel WRITE SetGel)
    Q_PROPERTY(double L0 READ GetL0 WRITE SetL0)
    Q_PROPERTY(double Lel READ GetLel WRITE SetLel)
    Q_PROPERTY(double F0 READ GetF0 WRITE SetF0)
    Q_PROPERTY(double Fel READ GetFel WRITE SetFel)
    Q_PROPERTY(double V0 READ GetV0 WRITE SetV0)
    Q_PROPERTY(double Vel READ GetVel WRITE SetVel)
    Q_PROPERTY(double V0L READ GetV0L WRITE SetV0L)
    Q_PROPERTY(double VelL READ GetVelL WRITE SetVelL)
    Q_PROPERTY(double M0 READ GetM0 WRITE SetM0)
    Q_PROPERTY(double Mel READ GetMel WRITE SetMel)
    Q_PROPERTY(qint32 D_SourceSideConn READ GetD_SourceSideConn WRITE SetD_SourceSideConn)
    Q_PROPERTY(qint32 D_SourceSideConn2 READ GetD_SourceSideConn2 WRITE SetD_SourceSideConn2)
    Q_PROPERTY(QString D_SourceSideConnText READ GetD_SourceSideConnText WRITE SetD_SourceSideConnText)
    Q_PROPERTY(QString SourceSideConnText READ GetSourceSideConnText)
    Q_PROPERTY(qint32 SourceSideConnType READ GetSourceSideConnType)
    Q_PROPERTY(qint32 SourceSideDn READ GetSourceSideDn)
    Q_PROPERTY(qint32 SourceSideDnIndex READ GetSourceSideDnIndex)
    Q_PROPERTY(QString D_SourceSideConn2Text READ GetD_SourceSideConn2Text WRITE SetD_SourceSideConn2Text)
    Q_PROPERTY(QString SourceSideConn2Text READ GetSourceSideConn2Text)
    Q_PROPERTY(qint32 SourceSideConn2Type READ GetSourceSideConn2Type)
    Q_PROPERTY(qint32 SourceSideDn2 READ GetSourceSideDn2)
    Q_PROPERTY(qint32 SourceSideDn2Index READ GetSourceSideDn2Index)
    ZRG_LINES_ITEM()
public:
    TCatRadiatorItem();
    ~TCatRadiatorItem() override;

    // ---- coefficients
#define ZRG_RAD_REAL(Name)                                                                                            \
    double Get##Name() const { return F##Name; }                                                                      \
    void Set##Name(double value) { F##Name = value; }
    ZRG_RAD_REAL(C1)
    ZRG_RAD_REAL(C2)
    ZRG_RAD_REAL(MC)
    ZRG_RAD_REAL(A0)
    ZRG_RAD_REAL(A1)
    ZRG_RAD_REAL(H)
    ZRG_RAD_REAL(H0)
    ZRG_RAD_REAL(Hel)
    ZRG_RAD_REAL(G0)
    ZRG_RAD_REAL(Gel)
    ZRG_RAD_REAL(L0)
    ZRG_RAD_REAL(Lel)
    ZRG_RAD_REAL(F0)
    ZRG_RAD_REAL(Fel)
    ZRG_RAD_REAL(V0)
    ZRG_RAD_REAL(Vel)
    ZRG_RAD_REAL(M0)
    ZRG_RAD_REAL(Mel)
#undef ZRG_RAD_REAL
    // n = 1 + m.
    double GetNC() const;
    void SetNC(double value);
    void SetHnom(double) {}
    double GetV0L() const;
    void SetV0L(double value);
    double GetVelL() const;
    void SetVelL(double value);
    QString GetCatSymbolTemplate() const { return FCatSymbolTemplate; }
    void SetCatSymbolTemplate(const QString &value) { FCatSymbolTemplate = value; }
    qint32 GetConnVariantsMask() const { return FConnVariantsMask; }
    void SetConnVariantsMask(qint32 value) { FConnVariantsMask = value; }
    qint32 GetKvDnMask() const { return FKvDnMask; }
    void SetKvDnMask(qint32 value) { FKvDnMask = value; }
    // Both masks from the rows.
    void RecomputeMasks();

    // ---- supply-side connections (pipe catalogue descriptors)
    qint32 GetD_SourceSideConn() const { return FD_SourceSideConn; }
    void SetD_SourceSideConn(qint32 value) { FD_SourceSideConn = value; }
    qint32 GetD_SourceSideConn2() const { return FD_SourceSideConn2; }
    void SetD_SourceSideConn2(qint32 value) { FD_SourceSideConn2 = value; }
    // The entered descriptor, else the one of the radiator type.
    qint32 GetSourceSideConn() const;
    // The entered second descriptor, else the first.
    qint32 GetSourceSideConn2() const;
    QString GetD_SourceSideConnText() const;
    void SetD_SourceSideConnText(const QString &text);
    QString GetSourceSideConnText() const;
    qint32 GetSourceSideConnType() const;
    qint32 GetSourceSideDn() const;
    qint32 GetSourceSideDnIndex() const;
    QString GetD_SourceSideConn2Text() const;
    void SetD_SourceSideConn2Text(const QString &text);
    QString GetSourceSideConn2Text() const;
    qint32 GetSourceSideConn2Type() const;
    qint32 GetSourceSideDn2() const;
    qint32 GetSourceSideDn2Index() const;
    // The default descriptor of a radiator type.
    static qint32 DefaultSourceSideConnOfType(qint32 typ);

    // ---- rows
    qint32 SizeCount() const { return qint32(FSizeRows.size()); }
    TRadNItem *GetSizeRow(qint32 index) const;
    qint32 IndexOfSizeRow(const TRadNItem *row) const;
    // Nel of a row (index clamped); undefined for the undefined index and without rows.
    qint32 GetSizeNel(qint32 index) const;
    QString GetSizeText(qint32 index) const;
    // Inserted at the index, appended past the end; the item owns and links the row.
    void InsertSizeRow(qint32 index, std::unique_ptr<TRadNItem> row);
    void DeleteSizeRow(qint32 index);
    void ClearSizeRows();
    qint32 KvDnRowCount() const { return qint32(FKvDnRows.size()); }
    TRadKvDnItem *GetKvDnRow(qint32 index) const;
    void InsertKvDnRow(qint32 index, std::unique_ptr<TRadKvDnItem> row);
    void DeleteKvDnRow(qint32 index);
    qint32 ConnRowCount() const { return qint32(FConnRows.size()); }
    TRadConnItem *GetConnRow(qint32 variant) const;
    // The variant's KvCor; 1 when undefined or no such variant.
    double GetKvCor(qint32 variant) const;
    // The order number of a size: the entered one, else the one the template produces.
    QString GetSizeOrderNumber(qint32 index) const;

    // ---- what a radiator answers
    bool HasOneSize() const override;
    qint32 GetDefConn() const override;
    qint32 GetConnVariants() const override { return FConnVariantsMask; }
    QString GetDztSymbol() const override { return FDztSymbol; }
    void SetDztSymbol(const QString &value) override { FDztSymbol = value.trimmed(); }
    quint32 GetKvDnRows() const override;
    double GetMinLength() const override;
    double GetMinHeight() const override;
    double GetMinDepth() const override;
    double GetMaxLength() const override;
    double GetMaxHeight() const override;
    double GetMaxDepth() const override;
    double GetLength(qint32 row) const override;
    double GetDepth(qint32 row) const override;
    double GetHeight(qint32 row) const override;
    double GetNetLength(qint32 row) const override;
    double GetConnectionSpacing(qint32 row) const override;
    qint32 GetRowPriceCurrency(qint32 row) const override;
    double GetRowPiecesInPackage(qint32 row) const override;
    double GetRowPrice(qint32 row) const override;
    double GetBeta3(qint32 variant) const override;
    quint8 GetRowValveIndex(qint32 row) const;
    TCatRadiatorItem *SelectSize(qint32 &row, double &Q, double Ts, double ti, double G, double Qreq, double beta,
                                 double Lmax, double Hmax, quint8 &status) override;
    // The mass flow at which a size gives Qreq within the cooling limits RadDTMin and RadDTMax;
    // Q and G undefined when that cannot be found.
    void CalcFlowForOutput(qint32 row, double &Q, double Ts, double ti, double Qreq, double beta, quint8 &status,
                           double &G) const;
    bool HasConnVariant(qint32 variant) const override;
    bool HasSize(double x) const override;
    // The first row of that length (PrefL, within 0.01) or size number; false and the undefined
    // row when none.
    bool FindSize(qint32 &row, double x) const;
    // Output of a size (not rounded); 0 when Ts is not above ti, undefined without the row.
    double CalcOutput(qint32 row, double Ts, double ti, double G, double beta) const;
    // Water volume (m3) and mass (kg) of count radiators of a size; negative results undefined.
    void GetWaterAndMass(qint32 row, qint32 count, double &V, double &M, double &X) const;
    double GetKv(quint8 dnIndex, qint32 row, qint32 variant) const override;
    TCatItem *GetBuiltInValve() const override { return FBuiltInValve; }
    TCatRadiatorItem *FirstRadiator() const override { return const_cast<TCatRadiatorItem *>(this); }
    // Looks the built-in valve up again by DztSymbol in the built-in valve catalogue.
    void ResolveBuiltInValve();

    // ---- catalogue item behaviour
    double GetItemPrice() const override { return 0; }
    qint32 GetSubItemCount() const override { return SizeCount(); }
    TLinesItem *GetSubItem(qint32 index) const override;
    void GetCatNumberCaption(qint32 kind, QString &caption) const override;
    // Then (field 20) the built-in valve's symbol and (field 3) the order numbers of the sizes.
    bool MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const override;
    TLinesItem *GetPictureItem() const override;
    void AfterAddToCat(TCustomCat *cat) override;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;
    // Trailing empty flow-characteristic rows go, the masks are recomputed, empty sizes go.
    void Compact() override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The row index clamped to the rows; the undefined index stays.
    qint32 ClampRow(qint32 row) const;
    double RowOutput(const TRadNItem &row, double Ts, double ti, double G, double beta) const;
    void SetBuiltInValve(TCatItem *valve);
    void PadConnRows();
    void ExpandRangeRows16();
    qint32 CheckedCount(TObjectStream &stream, qint64 count, qint64 rowBytes) const;
    QString SizeSeriesText16() const;

    qint32 FD_SourceSideConn, FD_SourceSideConn2;
    qint32 FConnVariantsMask = 0;
    qint32 FKvDnMask = 0;
    QString FDztSymbol, FCatSymbolTemplate;
    double FC1, FC2, FMC, FA0, FA1, FH, FH0, FHel, FG0, FGel, FL0, FLel, FF0, FFel, FV0, FVel, FM0, FMel;
    std::vector<std::unique_ptr<TRadNItem>> FSizeRows;
    std::vector<std::unique_ptr<TRadKvDnItem>> FKvDnRows;
    std::vector<std::unique_ptr<TRadConnItem>> FConnRows;
    TCatItem *FBuiltInValve = nullptr; // watched: a valve that goes clears it
};
