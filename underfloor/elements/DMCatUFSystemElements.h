#pragma once
// The catalogue of underfloor system elements ("Elementy systemow ogrzewania podlogowego.ufse",
// signatures "TOVCDUFE1.61"/"TOVCDUFE1.60", clipboard code 10084): the element type look-up, the
// element fields of R_CatItem and one size table per element kind (TD_Dat...SizeItem over the
// record R_Dat...SizeItem) that shows the size rows of the current element. Tables insert and
// delete nothing; rows are edited in the element windows. Kinds 8, 13, 15 and 23 have no table.
// The tables bind the row properties by name, so a kind's rows show once the kind is registered.
//
// A new element is of the kind NewItemChooser answers (the entry of the new-element dialog,
// 0 to 28, standing for the type entry + 1); without a chooser, on cancel or for a kind not
// registered there is none. The module installs itself as the element catalogue of the system
// slots while it lives.
#include "catalogue/modules/CatWithDocModules.h"
#include "underfloor/elements/CatUFSystemElementItems.h"

#include <QHash>
#include <functional>

class TCustomElementMatItemSize;
class TDBTabData;
class TLookUp;
class TSubLookUp;
class TCatLookUp;

// The size order of an element type's table: empty rows first, then by the table's keys
// (undefined counting as 0). Negative, 0 or positive.
int CompareUFSizeRows(qint32 typ, const TCustomElementMatItemSize &a, const TCustomElementMatItemSize &b);
// The property names of the sort keys of an element type's table; none without a table.
QStringList UFSizeRowKeys(qint32 typ);

class TDM_CatUFSystemElements : public TDM_CatCustomWithBloAndPic, public TUFSystemElementCatalogue {
    Q_OBJECT
public:
    explicit TDM_CatUFSystemElements(QObject *owner = nullptr);
    ~TDM_CatUFSystemElements() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10084; }
    void ClearData(bool emptySelections) override;

    // ---- TUFSystemElementCatalogue
    TCustomCatElementMatItem *FindElement(const QString &symbol) override;

    // A new element of the kind the chooser answers, told its catalogue; none when cancelled.
    TCatItem *CatGetNewItem();
    std::function<qint32()> NewItemChooser;
    // Links R_CatItem to the item; for an element with a size table that table's views are reset.
    void CatItemSelChange(TCatItem *item);
    // Unlinks R_CatItem, every size record and the usage-parameter record.
    void UnlinkCatItem();
    // "Größeneinheit" changed: every table's views are reset.
    void PF_UnitSizeChange();
    TCustomCatElementMatItem *GetCurrentElement() const;
    // A visible manifold cabinet (type 19) of the producer is in the catalogue.
    bool HasCabinetOfProducer(const QString &producer) const;

    // The size table of an element type; none for a type without one.
    TDBTabData *SizeTable(qint32 typ) const { return FTables.value(typ); }
    TQXDBRecord *SizeRecord(qint32 typ) const { return FRecords.value(typ); }

    // The element windows, installed on every module made after them.
    static std::function<void(TDM_CatUFSystemElements &module)> &FormsInstaller();

    TLookUp *LUp_Types = nullptr;
    TLookUp *LUp_NewTypes = nullptr;
    TLookUp *LUp_TypySzafek = nullptr;
    TLookUp *LUp_UniwersalnyTypy = nullptr;
    TLookUp *LUp_Units = nullptr;
    TSubLookUp *SLUp_Standard = nullptr;
    TCatLookUp *CatLUp_Standard = nullptr;
    TQXDBRecord *R_PlytaVPKGladkaUsageParamsItem = nullptr;
    TDBTabData *TD_DatPlytaVPKGladkaUsageParamsItem = nullptr;

private:
    void MakeSizeTables();
    QHash<qint32, TDBTabData *> FTables;
    QHash<qint32, TQXDBRecord *> FRecords;
    TUFSystemElementCatalogue *FSavedCatalogue = nullptr;
    bool FSavedIsModule = false;
};

// The module made last; none when there is none.
TDM_CatUFSystemElements *DM_CatUFSystemElements();
