#pragma once
// The water-source catalogue module (DM_CatWaterSources): the catalogue "Zrodla_wody.wso" opened
// from the data folder when asked, its blocks "Zrodla_wody.sbl" (the diagram and plan blocks of
// the source types) and pictures, the look-up of source types and the item record.
#include "catalogue/modules/CatWithDocModules.h"

class TLookUp;
class TCatWaterSourItem0;

class TDM_CatWaterSources : public TDM_CatCustomWithBloAndPic {
    Q_OBJECT
public:
    explicit TDM_CatWaterSources(QObject *owner = nullptr);
    ~TDM_CatWaterSources() override;

    TFileVerInfo &GetFileVerInfo() const override;
    // Opens the index of the catalogue once (nothing is read at start-up).
    void OpenCatalogues();
    TCatWaterSourItem0 *FindWaterSource(const QString &displaySymbol) const;

    TLookUp *LUp_Types = nullptr;
};

// The module made last; none when there is none.
TDM_CatWaterSources *DM_CatWaterSources();
