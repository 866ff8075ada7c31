#pragma once
// Constructions for the cross-section pictures: a systems catalogue of the given kinds, the
// material catalogues (screed, insulation, system board, foil, concrete) and the construction
// module, all installed while the floor lives.
#include "underfloor/systems/UFSystemCatalogueSeam.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TCatUFRadiatorItem;
class TCatUFSystemItem;
class TDM_CatBCMat;
class TDM_CatBCMatLam;
class TDM_CatBCMatR;
class TDM_CatUFRadiators;

class TUFPictureSystems : public TUFSystemCatalogue {
public:
    TCatUFSystemItem *FindSystem(const QString &symbol) override;
    TCatUFSystemItem *Add(const QString &symbol, qint32 kind);
    std::vector<std::unique_ptr<TCatUFSystemItem>> Items;
};

class TUFPictureFloor {
public:
    TUFPictureFloor();
    ~TUFPictureFloor();
    using TLayers = std::vector<std::pair<QString, double>>;
    // A construction on a new system of the kind; the layers above the pipes top first, then
    // those below. No floor covering, EN type 0.
    TCatUFRadiatorItem &Construction(qint32 kind, const TLayers &top, const TLayers &bottom = {});
    // Screed 45 above the pipes, insulation 30 and concrete 150 below.
    TCatUFRadiatorItem &Standard(qint32 kind);

    TUFPictureSystems Systems;
    TUFSystemCatalogueScope SystemsScope{&Systems};
    std::unique_ptr<TDM_CatBCMatLam> Lam;
    std::unique_ptr<TDM_CatBCMatR> R;
    std::unique_ptr<TDM_CatBCMat> Mat;
    std::unique_ptr<TDM_CatUFRadiators> Module;
    std::vector<std::unique_ptr<TCatUFRadiatorItem>> Items;
};
