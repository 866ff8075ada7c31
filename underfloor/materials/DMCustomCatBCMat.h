#pragma once
// What the two building-material catalogue modules share: the item record R_CatItem with its
// common fields (symbol, description, producer, type, flags, order number, surface values, data
// source, picture, not-updated mark; the value fields are the modules' own and lie between the
// flags and the order number), the symbol check (no other item of the catalogue may have the
// symbol), the catalogue's item handlers, the check and recalculation of the current item, the
// finding of a diagnostic's field, the item table TD_CatItems and the size table
// TD_BCMatItemSizes, which never has rows.
//
// A module makes its value fields after this constructor and then calls FinishItemRecord.
#include "catalogue/modules/CatDataModule.h"

#include <functional>

class TCatBCMatItem;
class TCatBCMatItem0;
class TCatItem;
class TDBTabData;
class TErrorItem;
class TPropertyBooleanField;
class TPropertyFloatField;
class TPropertyLookUpField;
class TPropertyStringField;
struct TCheckCounts;

class TDM_CustomCatBCMat : public TDM_CustomDatCat {
    Q_OBJECT
public:
    explicit TDM_CustomCatBCMat(QObject *owner = nullptr);
    ~TDM_CustomCatBCMat() override;

    // Installs the item windows of a module when it is made (set by the window layer).
    static std::function<void(TDM_CustomCatBCMat &module)> &FormsInstaller();

    // A material of the module's kind.
    virtual bool IsOwnMaterial(const TCatItem *item) const = 0;
    // A new empty material of the module's kind (the catalogue's insert commands).
    virtual TCatItem *CatGetNewItem() const = 0;

    // The current item when it is a material of the module's kind, the module is not updating and
    // no whole-project check runs: the record's controls check their texts, the diagnostics list
    // of the edited item checks it, it calculates itself; then the worst level is shown and the
    // record's views refresh.
    void CalcCurrentItem() override;
    // CalcCurrentItem with the tables only repainted; nothing during a whole-project check.
    void RecalcCurrentItem() override;
    // A catalogue's item change: the record follows the item (silently), the item is calculated,
    // the additional description shows only when the item has one.
    void CatItemSelChange(TCatItem *item, bool getDataFromItem);

    // The data check of a material by this record: every visible field, read-only ones included,
    // under the heading message with the context code; the errors writer's current item is the
    // material's identifier meanwhile. A predefined material passes as it is.
    bool CheckMaterial(TCatBCMatItem &item, qint32 headingMsg, qint32 context, bool &ok, TCheckCounts &counts);
    // Moves the record, else the size table, to the diagnostic's place; true for other objects.
    bool LocateError(TErrorItem *error);

    // The material of a symbol or display symbol in the main catalogue (case ignored); none when
    // absent.
    TCatBCMatItem0 *FindMaterialBySymbol(const QString &symbol) const;
    TCatBCMatItem0 *FindMaterialByDisplaySymbol(const QString &symbol) const;

    // The check of the item symbol: the field's own check, then no other item of the current
    // item's catalogue may have it (198931, shown when report is set).
    quint8 CheckSymbolText(const QString &text, bool strict, bool report);
    // The value hint of the symbol: the symbol in bold, the description, then the medium-humid and
    // the humid main value, each as tab caption, text and units.
    QString SymbolValueHint();

    TPropertyStringField *PF_Symbol = nullptr;
    TPropertyStringField *PF_Description = nullptr;
    TPropertyStringField *PF_AddDescription = nullptr;
    TPropertyStringField *PF_Producer = nullptr;
    TPropertyLookUpField *PF_Typ = nullptr;
    TPropertyBooleanField *PF_NeedOrder = nullptr;
    TPropertyBooleanField *PF_Removed = nullptr;
    TPropertyBooleanField *PF_Visible = nullptr;
    TPropertyBooleanField *PF_Predefinied = nullptr;
    TPropertyBooleanField *PF_UFRadSuitable = nullptr;
    TPropertyFloatField *PF_Ro = nullptr;
    TPropertyFloatField *PF_CW = nullptr;
    TPropertyStringField *PF_CatSymbol = nullptr;
    TPropertyLookUpField *PF_Roughness = nullptr;
    TPropertyFloatField *PF_AbsS = nullptr;
    TPropertyFloatField *PF_AbsT = nullptr;
    TPropertyFloatField *PF_Trans = nullptr;
    TPropertyFloatField *PF_TransS = nullptr;
    TPropertyFloatField *PF_Ref = nullptr;
    TPropertyFloatField *PF_RefFactor = nullptr;
    TPropertyFloatField *PF_ShadingFactor = nullptr;
    TPropertyLookUpField *PF_DataSource = nullptr;
    TPropertyStringField *PF_PictureSymbol = nullptr;
    TPropertyBooleanField *PF_NotUpdated = nullptr;

    // The catalogue's own items, one row each.
    // The sizes of a material: never any row.
    TQXDBRecord *R_BCMatItemSize = nullptr;
    TDBTabData *TD_BCMatItemSizes = nullptr;

protected:
    // The medium-humid and the humid main value of the module's materials.
    virtual TPropertyFloatField *MainValueMedium() const = 0;
    virtual TPropertyFloatField *MainValueHumid() const = 0;
    // A value field of the item record bound to the property (and its default).
    TPropertyFloatField *ValueField(const char *name, const QString &caption, const char *value,
                                    const char *defaultValue, double min, double max, int decimals);
    // The fields after the value fields, the settings of the record and the catalogues' handlers;
    // ends with DataModuleCreate.
    void FinishItemRecord();

private:
};

// The humid value of a material against its medium-humid one, an undefined humid value standing
// for the medium-humid one: it must not lie below it (rising) or above it by more than 0.00001. A
// failure sets the numbered text with both values as the last check result (reported when asked).
bool CheckHumidValueOrder(double mediumHumid, double humid, bool rising, qint32 text, bool report);

// The number a field's text gives (either decimal separator); undefined for a blank or unreadable text.
double BCMatTextValue(const QString &text);
