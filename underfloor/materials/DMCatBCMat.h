#pragma once
// The partition-materials module: the look-ups shared by materials and partitions (material
// types, partition types, humidity conditions, roughness, data sources, item states, metals,
// external surface materials, the materials used), the standard for U values (PF_UNorm, read from
// and written to the project's standards module), and the finds and checks that span both
// material catalogues, which it chains: homogeneous Cat -> inhomogeneous Cat (and the indexed
// catalogues likewise), so a search in the homogeneous catalogue goes on in the inhomogeneous one.
// The two catalogue modules must exist before it.
#include "project/parts/SimpleProjectParts.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class TCat;
class TCatBCMatItem;
class TCatBCMatItem0;
class TCatLookUp;
class TDatBCMatLayer;
class TEventFloatField;
class TEventLookUpField;
class TPropertyFloatField;
class TPropertyStringField;
class TStreamableObject;
class TLookUp;
class TQXDBRecord;

class TDM_CatBCMat : public QObject {
    Q_OBJECT
public:
    explicit TDM_CatBCMat(QObject *owner = nullptr);
    ~TDM_CatBCMat() override;

    // ---- standard for U values
    // The standards module PF_UNorm stands for: the one set here, else the open project's.
    void SetStandardsModule(TDM_DatStandards *module) { FStandards = module; }
    TDM_DatStandards *StandardsModule() const;
    // Its PF_UNorm; 1 (EN ISO 6946, a new project's setting) without a standards module.
    qint32 UNorm() const;

    // ---- finds over both catalogues (letter case ignored)
    TCatBCMatItem0 *FindMaterial(const QString &displaySymbol) const;
    TCatBCMatItem *FindMaterialItem(const QString &displaySymbol) const;
    TCatBCMatItem0 *FindMaterialBySymbol(const QString &symbol) const;
    TCatBCMatItem *FindMaterialItemBySymbol(const QString &symbol) const;
    // The first own item of the homogeneous, then of the inhomogeneous catalogue whose model
    // symbol equals the text exactly; none for a blank text.
    TCatBCMatItem0 *FindMaterialByModelSymbol(const QString &symbol) const;
    // Loads each catalogue that is not loaded yet.
    void EnsureMaterialCataloguesLoaded(bool sorted);

    // ---- choosing materials in windows (both catalogues loaded unsorted first)
    // The edit dialog of the homogeneous catalogue (both catalogues in edit mode) at the symbol;
    // the chosen symbol, the start symbol when none was chosen.
    QString EditMaterialCatalogue(const QString &startSymbol);
    // The select dialog of the homogeneous catalogue restricted to the symbols; the callback
    // hears the chosen symbol.
    void SelectMaterialFromList(const QString &startSymbol, const QStringList &symbols,
                                const std::function<void(const QString &)> &callback);
    // LUp_SelectPullDown holds exactly the materials of the symbols and drops down under the
    // control; the callback hears the choice.
    void PopupMaterialSelectList(QObject *control, const QStringList &symbols,
                                 const std::function<void(const QString &)> &callback, const QString &startText);

    // ---- checks (the last check result; shown at once with report)
    // Blank: fails (kind 1) when required, else passes; a known material passes and is added to
    // LUp_UsedMat; anything else fails with the not-in-catalogue result ("Baumaterialienkatalog").
    bool CheckLayerSymbol(const QString &text, bool required, bool report);

    // ---- layers
    // The hint of a layer from the fields of R_MatLayer (linked to it for the time of the call):
    // symbol and description in bold, then thickness, density, resistance and corrected
    // resistance with their units, then the remarks when there are any.
    QString GetLayerHint(TDatBCMatLayer *layer);
    // The object linked to R_MatLayer.
    TStreamableObject *GetCurrentLayer() const;

    // The layer record through which tables show layers.
    TQXDBRecord *R_MatLayer = nullptr;
    TPropertyStringField *PF_LayerSymbol = nullptr;
    TPropertyFloatField *PF_LayerD = nullptr;
    TPropertyStringField *PF_LayerDescription = nullptr;
    TPropertyFloatField *PF_LayerLambda = nullptr;
    TPropertyFloatField *PF_LayerRo = nullptr;
    TPropertyFloatField *PF_LayerCW = nullptr;
    TPropertyFloatField *PF_LayerR = nullptr;
    TPropertyFloatField *PF_LayerRcor = nullptr;
    TPropertyFloatField *PF_LayerDelta = nullptr;
    TEventFloatField *PF_LayerMi = nullptr;
    TPropertyFloatField *PF_LayerRp = nullptr;
    TPropertyFloatField *PF_LayerRpcor = nullptr;
    TPropertyStringField *PF_LayerRemarks = nullptr;

    TLookUp *LUp_MatTypes = nullptr;
    TLookUp *LUp_BCTypes = nullptr;
    TLookUp *HumCond = nullptr;
    TLookUp *LUp_Roughness = nullptr;
    TLookUp *LUp_DataSource = nullptr;
    TLookUp *LUp_ItemState = nullptr;
    TLookUp *LUp_Metals = nullptr;
    TLookUp *LUp_ExternalSurfaceMat = nullptr;
    TCatLookUp *LUp_UsedMat = nullptr;
    // The material pull-down list over the homogeneous catalogue.
    TCatLookUp *LUp_SelectPullDown = nullptr;
    TQXDBRecord *R_Data = nullptr;
    TEventLookUpField *PF_UNorm = nullptr;
    TCat *CatForImportMatLam = nullptr;
    TCat *CatForImportMatR = nullptr;

private:
    QPointer<TDM_CatBCMatLam> FLam;
    QPointer<TDM_CatBCMatR> FR;
    QPointer<TDM_DatStandards> FStandards;
};

// While alive, the modules' finds of a material by its display symbol (FindMaterial) are
// remembered, misses included: whole-project passes ask the same few symbols for every layer of
// every room, and a layer without a material asks again for each of its values. The material
// catalogues must not change meanwhile. Scopes nest; the outermost one keeps the finds.
class TMaterialFindsScope {
public:
    TMaterialFindsScope();
    ~TMaterialFindsScope();
    TMaterialFindsScope(const TMaterialFindsScope &) = delete;
    TMaterialFindsScope &operator=(const TMaterialFindsScope &) = delete;

    // The number of the outermost scope alive (each one gets a new number), 0 when none is.
    static quint64 Current();

private:
    bool FOutermost;
};

// The module made last (none when there is none).
TDM_CatBCMat *DM_CatBCMat();
// The start-up of the building materials: the homogeneous and the inhomogeneous catalogue modules
// and then the partition-materials module, each unless one exists; the two catalogues become the
// project's catalogues whose items keep the layers that refer to them. Loading is left to the
// first use (EnsureMaterialCataloguesLoaded).
void CreateMaterialModules(QObject *owner);
// The project's standard for U values as the air layers read it.
qint32 CurrentUNorm();

// The three parts of an external surface material's text identifier ("0,1||0,4": emissivity,
// its upper value or empty, solar absorption), read with either decimal separator whatever the
// locale; undefined for a missing or unreadable part.
struct TExternalSurfaceValues {
    double EmisLow = -1e17;
    double EmisHigh = -1e17;
    double SolAbs = -1e17;
    // The lower emissivity, or the mean of both when the upper one is given.
    double Emis() const;
};
TExternalSurfaceValues ParseExternalSurfaceMat(const QString &idStr);
