#pragma once
// The room groups module (DM_DatRoomGroups): the room group selected in the rooms window through
// R_CatItem (manifolds, cabinets, summed heat-load results) and its underfloor control set through
// R_DatAtomationSystem (fields PF_UF...), which follows the group. The groups themselves are items
// of the rooms module's building tree; in the project file this part has the storeys' layout: the
// base's empty list, the field values of R_CalcParams (no field yet) and the look-up group of the
// selections (none yet).
//
// Manifold and cabinet entries must come from the producer of the project's pipes (radiator
// fields: 460549, against the default connection pipe; items without producer pass) or underfloor
// system (underfloor fields and the automation system: 460617; items without producer fail). The
// pull-downs offer that producer's items, all items when it has none.
#include "project/document/CustomDatItem.h"

#include <QList>
#include <QString>
#include <functional>

class TCatItem;
class TCustomQXField;
class TDatRoomGroup;
class TDatUFRadAttomationSystem;
class TErrorItem;
class TLookUp;
class TLookUpGroup;
class TPropertyStringField;
class TQXDBRecord;
class TQXFieldsGroup;

class TDM_DatRoomGroups : public TDM_CustomDatItem {
    Q_OBJECT
public:
    static constexpr qint32 KMsgPipeProducer = 460549;
    static constexpr qint32 KMsgSystemProducer = 460617;

    explicit TDM_DatRoomGroups(QObject *owner = nullptr);
    ~TDM_DatRoomGroups() override;

    // ---- the current group
    // Links the group (or none) to R_CatItem and its control set to R_DatAtomationSystem.
    void LinkCatItem(TDatRoomGroup *group);
    void UnlinkCatItem() { LinkCatItem(nullptr); }
    TDatRoomGroup *GetCurrentGroup() const;
    // The control set linked to R_DatAtomationSystem.
    TDatUFRadAttomationSystem *GetCurrentAutomationSystem() const;
    // The change events of every field of both records.
    void FireItemChangeEvents();
    void ShowNotUpdatedState();
    // A changed field: the group's data check, then the control set's views.
    void OnChangeCheckCurrentItem();

    // ---- producers
    // The producer whose items the radiator fields take (the default connection pipe's) and the
    // underfloor fields take (the project's underfloor system's); empty without.
    QString RadiatorProducer() const;
    QString UnderfloorProducer() const;
    // The items of the producer; all when none is its.
    static QList<TCatItem *> OfferedItems(const QList<TCatItem *> &items, const QString &producer);
    // The producer test of a manifold or cabinet item (none passes); a failure sets 460549 or
    // 460617 into the check result (level 8), shown when asked, and result 11.
    bool CheckItemProducer(const TCatItem *item, bool underfloor, bool show, quint8 &result);

    // Shows the select list of a catalogue for a field (the kind: 0 radiator manifold, 1 radiator
    // cabinet, 2 underfloor manifold, 3 underfloor cabinet, 4 automation system) limited to the
    // producer, dropped down under the control; the chosen symbol goes to setText. A new module
    // starts with DefaultSelectList(), which the catalogue layers install; without it nothing is
    // shown.
    using TSelectListRunner =
        std::function<void(TCustomQXField *field, qint32 kind, const QString &producer, QObject *control,
                           const std::function<void(const QString &)> &setText, const QString &text)>;
    TSelectListRunner ShowSelectList;
    static TSelectListRunner &DefaultSelectList();

    // Pass 1 of the project file. Files written before this layout hold the base's list alone; they
    // are told apart by the look-up group's tag after the field values (see HoldsCalcParams).
    void LoadPart(TObjectStream &stream) override;
    void StorePart(TObjectStream &stream) override;
    // Whether the stream holds, from its position, a field-value list followed by a look-up group:
    // the part's own layout. Older files hold the rooms part there, a catalogue stream that never
    // reads as such a list with that tag behind it. The position stays.
    static bool HoldsCalcParams(TObjectStream &stream);

    // The record of a diagnostic's field: R_CatItem when it holds it, else R_DatAtomationSystem.
    TQXDBRecord *RecordOfError(const TErrorItem *item) const;
    // Shows the diagnostic's field (update counter raised meanwhile); true when shown.
    bool LocateError(TErrorItem *item);
    bool IsUpdating() const { return FUpdateCount > 0; }

    TQXDBRecord *R_CatItem = nullptr;
    TQXDBRecord *R_DatAtomationSystem = nullptr;
    TQXDBRecord *R_CalcParams = nullptr;
    TLookUpGroup *LUpG_AllSelections = nullptr;
    TLookUp *LUp_Types = nullptr;
    TQXFieldsGroup *FG_Radiators = nullptr;
    TQXFieldsGroup *FG_RadiatorsMainfoldSystemVisible = nullptr;
    TQXFieldsGroup *FG_UFRadiators = nullptr;
    TPropertyStringField *PF_ManifofdDisplaySymbol = nullptr;
    TPropertyStringField *PF_ManifofdBoxDisplaySymbol = nullptr;
    TPropertyStringField *PF_UFManifofdDisplaySymbol = nullptr;
    TPropertyStringField *PF_UFManifofdBoxDisplaySymbol = nullptr;
    TCustomQXField *PF_UFAutomationSystemDisplaySymbol = nullptr;
    TCustomQXField *PF_UFProgramatorDisplaySymbol = nullptr;

private:
    TPropertyStringField *NewSymbolField(const char *name, const QString &caption, const char *property,
                                         qint32 kind);
    // The item a manifold or cabinet field names (kinds as for ShowSelectList).
    static TCatItem *ItemOfKind(qint32 kind, const QString &text);
    qint32 FUpdateCount = 0;
};

// The module made last; none when there is none.
TDM_DatRoomGroups *DM_DatRoomGroups();
