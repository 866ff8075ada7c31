#pragma once
// The valve catalogue module (DM_CatDzt): "Armatura.dzt" as indexed and editable catalogue, its
// blocks "Armatura.sbl" and the valve and fitting pictures "Ksztaltki.sbl"; the type look-ups and
// families with one selection list per family; the default items of the direct entries "KV=",
// "DP=" and "DZT="; the calculation parameters and the selections kept with the project.
//
// It answers what the rest of the program asks of the valve catalogue: find an item by symbol or
// display symbol, show a direct entry as text and check it, make a new catalogue item of a kind,
// give the catalogue the bill of materials searches. The calculation parameters are handed on to
// the valve items through ValveCatalogueOptions() whenever they change or are loaded.
//
// Project settings (inside the project's valve settings part): the field values of R_CalcParams,
// then the selections as a "LOOKUP_4.00" group.
#include "catalogue/modules/CatWithDocModules.h"
#include "valves/modules/ValveBlocks.h"

#include <QList>
#include <QSet>
#include <functional>
#include <memory>

class TCatDztItemRecords;
class TCatDztSetKvItem;
class TCustomCat;
class TCatDztOrFittItem0;
class TCatLookUp;
class TCustomBooleanField;
class TDataFloatField;
class TLookUp;
class TSubLookUp;
class TFieldVariables;
class TCustomQXField;

// The signatures of "Armatura.dzt", newest first.
TFileVerInfo &ValveCatalogueVerInfo();

// A row of the new-item dialog of a catalogue: its Id, caption and whether it can be chosen.
struct TNewCatItemRow {
    qint32 Id;
    QString Caption;
    bool Enabled;
};
// The dialog: the chosen row's Id, or a negative value for Cancel.
using TNewCatItemChooser = std::function<qint32(const QString &caption, const QList<TNewCatItemRow> &rows)>;

class TDM_CatDzt : public TDM_CatCustomWithBloAndPic {
    Q_OBJECT
public:
    explicit TDM_CatDzt(QObject *owner = nullptr);
    ~TDM_CatDzt() override;

    TFileVerInfo &GetFileVerInfo() const override;

    TLookUp *LUp_Types = nullptr;
    TLookUp *LUp_TypesExt = nullptr;
    TLookUp *LUp_Dn = nullptr;
    // The families (SLUp_...) in the order of the type table, and the selection lists over them.
    QList<TSubLookUp *> Families;
    QList<TCatLookUp *> Selections;
    TCustomBooleanField *PF_NoSelNeedOrder = nullptr;
    TCustomBooleanField *PF_NoSelRemoved = nullptr;
    TCustomBooleanField *PF_NoSelNotRecommend = nullptr;
    TDataFloatField *PF_XpTvcyrMax = nullptr;
    TDataFloatField *PF_dPmaxErr = nullptr;
    TDataFloatField *PF_dPmaxNoiseErr = nullptr;
    TDataFloatField *PF_dPmaxRadValveNoiseErr = nullptr;
    // The block requests of the valve items over CatBlocks, CatPictures and LUp_Types.
    TValveBlocks Blocks() const;
    // Installs the item windows on every module made (set by the windows' half).
    static std::function<void(TDM_CatDzt &module)> &FormsInstaller();
    // The records and tables the item windows bind to.
    TCatDztItemRecords *ItemRecords = nullptr;

    TSubLookUp *Family(const QString &name) const;
    TCatLookUp *SelectionList(const QString &name) const;

    // ---- catalogue files
    // Clears Cat, opens the index of "Armatura.dzt", drops the extended types other than 10009,
    // 11007 and 11009, then opens the index of the pictures.
    void LoadCatalogues(bool sorted);
    // Loads the pictures whole when they are not loaded yet.
    void LoadPicturesCatalogue(bool flag = true);
    // Loads Cat for editing (the catalogue window).
    void LoadEditableCatalogue(bool sorted);
    // Cat while it is loaded (edited), else IndCat (opened first when needed).
    TCustomCat *GetMaterialsCatalogue();

    // ---- finds (blank or unknown symbols: false and none)
    bool FindDztCatItem(const QString &displaySymbol, TCatDztOrFittItem0 *&item) const;
    bool FindCatItem(const QString &symbol, TCatItem *&item) const;
    bool FindFittItem(const QString &symbol, TCatItem *&item) const;
    bool FindFittItemByDisplaySymbol(const QString &symbol, TCatItem *&item) const;
    // Cat's and IndCat's find for other catalogues: the pipe's embedded catalogues when the pipe
    // is known, else the fitting module, else this catalogue by symbol.
    TCatItem *FindCatItemEx(const QString &symbol, const QString &pipeSymbol) const;
    // The member of the selections that holds the type; none when no member does.
    TCustomLookUp *FindSelectionLookUp(qint32 typ) const;
    // The module's pull-down (LUp_SelectPullDown of the base) with the items of IndCat's chain
    // whose type is among the types (any when none) and which pass the flag filters: the
    // producer's when it has any, else those of every producer. The chosen symbol goes to setText.
    void ShowSelectPullDown(QObject *control, const QString &text, const QList<qint32> &types,
                            const QString &producer, const TSymbolCallback &setText, quint32 excluded = 0,
                            quint32 required = 0);
    // The display symbol of the item "ROZDZIEL RUR", looked up once while it is found.
    QString GetPipeManifoldDisplaySymbol();

    // ---- the default items of the direct entries (106 "KV=", 121 "DP=", 122 "DZT=")
    TCatDztSetKvItem *DefaultDirectItem(qint32 typ) const;
    // The default entry text of the imposed-value selection list ("KV=").
    QString DirectEntryDefaultText() const { return FDirectEntryDefault; }
    void SetDirectEntryDefaultText(const QString &text) { FDirectEntryDefault = text; }

    // ---- direct entries
    // The display text of a direct entry; notParsed when the text is none (it is then shown as
    // typed).
    void GetDirectEntryDisplayText(const QString &text, bool &notParsed, QString &display) const;
    // 0 when the text is blank or a valid entry; else the code the check result holds (5 when
    // none), and message 2131 when the text starts with none of the prefixes.
    quint8 CheckDirectEntryText(const QString &text, bool showMessages, TFieldVariables *variables = nullptr) const;

    // ---- new items
    static const QList<TNewCatItemRow> &NewItemRows();
    // The item of a row Id, owned by the caller; none for a disabled row or an Id without class.
    static TCatItem *NewItemOfId(qint32 id);
    // The new-item dialog (none: no item is made).
    TNewCatItemChooser NewItemChooser;
    // Cat's OnGetNewItem: the chosen kind, owned by Cat's caller; none on Cancel.
    TCatItem *CatGetNewItem();

    // ---- project settings
    void ClearProjectSettings();
    void LoadProjectSettings(TObjectStream &stream);
    void StoreProjectSettings(TObjectStream &stream);
    // Hands the calculation parameters to the valve items.
    void PassCalcParams() const;

private:
    void BuildLookUps();
    void BuildCalcParams();

    std::unique_ptr<TCatDztSetKvItem> FKvItem, FDpItem, FDztItem;
    QString FDirectEntryDefault;
    QString FPipeManifoldSymbol;
};

// The module made last; none when there is none.
TDM_CatDzt *DM_CatDzt();
