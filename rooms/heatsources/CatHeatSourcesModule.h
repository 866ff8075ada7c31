#pragma once
// The heat-source catalogue module (DM_CatHeatSourcesCO): the catalogues of heat sources
// ("Zrodla_Ciepla_CO.hsoCO"), of their blocks ("Zrodla_Ciepla_CO.sbl") and pictures
// ("Zrodla_Ciepla_CO_Obrazki.sbl") and of their documentation; the type look-up; the record of
// the current item (R_CatItem), of the series member shown in the series table (R_SeriesCatItem)
// and of a series row (R_Series). Its project part (R_CalcParams and the selections) is written
// by the heat-source defaults (rooms/heatsources/DatHeatSourcesCOCommon).
//
// When the item file is missing, the older names are used for all three files: ".hsoCO" becomes
// ".hso" and "_Ciepla_CO" becomes "_Ciepla".
#include "catalogue/modules/CatDataModule.h"

#include <QStringList>

class TCatHeatSourceCOItem;
class TCatHeatSourceCOItem0;
class TCatHeatSourceCOSeriesItem;
class TCustomQXField;
class TLookUp;
class TQXDBRecord;
class TSubLookUp;

class TDM_CatHeatSourcesCO : public TDM_CustomDatCat {
    Q_OBJECT
public:
    explicit TDM_CatHeatSourcesCO(QObject *owner = nullptr);
    ~TDM_CatHeatSourcesCO() override;

    TFileVerInfo &GetFileVerInfo() const override;

    // The item, block and picture file names for a data folder: the current names when the item
    // file exists there, else the older ones.
    static QStringList CatalogueFileNames(const QString &folder);
    // Chooses the file names for the catalogue data folder.
    void ChooseFileNames();

    // The item of a symbol in Cat (the indexed catalogue follows); none when there is none.
    TCatHeatSourceCOItem0 *FindHeatSource(const QString &symbol) const;
    // The documentation item of a symbol; none when there is none.
    TCatItem *FindHeatSourceDoc(const QString &symbol) const;

    // ---- the project part: R_CalcParams's values, then the selections
    void LoadSelections(TObjectStream &stream) override;
    void StoreSelections(TObjectStream &stream) override;

    // ---- new items: 0 a heat source, 1 a series; told its catalogue (Cat), not yet added
    TCatItem *CreateNewItem(qint32 choice) const;

    // ---- current items
    // R_CatItem follows the item (read-only unless the catalogue is in edit mode) and the series
    // table is rebuilt.
    void ShowItem(TCatItem *item);
    TCatHeatSourceCOItem0 *CurrentItem() const;
    // The series shown, its rows; entering a row shows its member in R_SeriesCatItem.
    TCatHeatSourceCOSeriesItem *CurrentSeries() const;
    void EnterSeriesRow(qint32 row);
    // Rows are inserted and deleted only while the catalogue is in edit mode; false otherwise.
    bool InsertSeriesRow(qint32 row);
    bool DeleteSeriesRow(qint32 row);
    bool IsEditing() const;

    TCat *CatBlocks = nullptr;
    TIndCat *IndCatBlocks = nullptr;
    TCat *CatPictures = nullptr;
    TIndCat *IndCatPictures = nullptr;
    TCat *TempCatDoc = nullptr;
    TIndCat *IndCatDoc = nullptr;
    TLookUp *LUp_Types = nullptr;
    TSubLookUp *SLUp_Boilers = nullptr;
    TSubLookUp *SLUp_WallBoilers = nullptr;
    TSubLookUp *SLUp_WaterHeaters = nullptr;
    TSubLookUp *SLUp_StorageExchangers = nullptr;
    TSubLookUp *SLUp_Exchangers = nullptr;
    TSubLookUp *SLUp_PlateExchangers = nullptr;
    TSubLookUp *SLUp_Stores = nullptr;
    TSubLookUp *SLUp_Others = nullptr;
    TQXDBRecord *R_SeriesCatItem = nullptr;
    TQXDBRecord *R_Series = nullptr;

private:
    void CreateItemFields(TQXDBRecord *record, bool readOnly);

};

// The module made last; none when there is none.
TDM_CatHeatSourcesCO *DM_CatHeatSourcesCO();
