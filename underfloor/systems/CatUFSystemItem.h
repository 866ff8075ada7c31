#pragma once
// A manufacturer's underfloor system (registration code 572): its construction type (Typ 1
// tacker, 2 rail, 3 profile board, 4 VPK board, 5 net, 6 no system "Kein System", 7 hook-and-loop;
// TypExt the extended type), its EN 1264 model, whether it accepts pipes of any producer (flag
// bit 0x100000), and its element slots. The slots of the type's fixed element types are ensured
// after reading and after a change of type. The quantity pass of a room group asks the slots'
// elements for their material rows.
//
// Stream after the TSDPPicBloCatItem part: D_ENRadiatorType (byte, 255 not entered), the slot
// count (int32) and the slots. Catalogue file "Systemy ogrzewania podlogowego.ufs": signatures
// "TOVCDUFS1.61" (written) and "TOVCDUFS1.60".
#include "catalogue/items/CatItemLayers.h"
#include "underfloor/systems/UFSystemElementItem.h"

#include <QStringList>
#include <memory>
#include <vector>

class TCustomCatElementMatItem;
class TElementMatSetSelectionParams;
class TElementMatSetSingleGroupResult;
class TFileVerInfo;
class TProjectPipe;

TFileVerInfo &UFSystemsVerInfo();
// The fixed element types of a system type (none for "Kein System" and unknown types).
QList<qint32> UFSystemElementTypes(qint32 systemType);
TFileVerInfo &UFSystemElementsVerInfo();

// Element kinds the underfloor design reads.
namespace UFElementKind {
constexpr qint32 Tacker = 1;
constexpr qint32 BoardSystem = 2;
constexpr qint32 ProfileBoard4 = 4;
constexpr qint32 Rail = 5;
constexpr qint32 Net = 7;
constexpr qint32 ProfileBoard = 9;
constexpr qint32 Screed = 26;
constexpr qint32 Insulation = 27;
constexpr qint32 DampProof = 28;
} // namespace UFElementKind

class TCatUFSystemItem : public TSDPPicBloCatItem {
    Q_GADGET
    Q_PROPERTY(bool ForAnyPipes READ GetForAnyPipes WRITE SetForAnyPipes)
    Q_PROPERTY(qint32 D_ENRadiatorType READ GetD_ENRadiatorType WRITE SetD_ENRadiatorType)
    Q_PROPERTY(qint32 ENRadiatorType READ GetENRadiatorType)
    Q_PROPERTY(bool Completed READ GetCompleted)
    ZRG_LINES_ITEM()
public:
    TCatUFSystemItem();
    ~TCatUFSystemItem() override;

    static constexpr qint32 KTypeNoSystem = 6;
    static constexpr qint32 KTypeBoard = 4;
    static constexpr qint32 KTypeVelcro = 7;

    bool GetForAnyPipes() const;
    void SetForAnyPipes(bool value);
    // Floor excludes wall and ceiling.
    void SetOnFloor(bool value) override;
    void SetOnWall(bool value) override;
    void SetOnCeiling(bool value) override;
    // A new type clears Predefined on every slot and ensures the new type's slots.
    void SetTyp(qint32 value) override;
    // EN 1264 model as entered; the undefined integer when not entered (stored as 255).
    qint32 GetD_ENRadiatorType() const;
    void SetD_ENRadiatorType(qint32 value);
    // As entered; else 1 ("Typ B") for a VPK system and 0 for any other.
    qint32 GetENRadiatorType() const;

    // ---- slots
    qint32 GetSlotCount() const { return qint32(FSlots.size()); }
    TUFSystemElementItem *GetSlot(qint32 index) const;
    // A new empty slot at the index (appended beyond the slots).
    TUFSystemElementItem *InsertSlot(qint32 index);
    void DeleteSlot(qint32 index);
    // Exchanges two slots of the stored list (nothing outside the list).
    void SwapSlots(qint32 a, qint32 b);
    // The first slot of an element type; none when there is none.
    TUFSystemElementItem *FindSlotByType(qint32 typ) const;
    // The slots whose element is visible and has a display symbol.
    QList<TUFSystemElementItem *> GetVisibleSlots() const;
    // Every slot empty or matched.
    bool GetCompleted() const;
    // The first slot of each of the type's fixed element types becomes predefined; a missing one
    // is appended.
    void EnsurePredefinedSlots();
    qint32 GetSubItemCount() const override { return GetSlotCount(); }
    TLinesItem *GetSubItem(qint32 index) const override { return GetSlot(index); }

    // ---- quantities: mode 1 the coil's elements, mode 2 the room's; any other mode only clears
    // the Matched flags.
    void CalcElementQuantities(const TElementMatSetSelectionParams &params, TElementMatSetSingleGroupResult *group,
                               qint32 mode);
    const TElementMatSetSelectionParams *GetCurrentParams() const { return FCurrentParams; }

    // ---- pipes: "DN|spacing,spacing,..." per DN row the system carries, the list cleared first.
    bool ListPipeSpacings(const TProjectPipe *pipe, QStringList &list, double spacing);
    bool CheckPipe(const TProjectPipe *pipe);

    // ---- materials of the layers' elements
    void CollectScreedMaterials(QStringList &list) const;
    void CollectBoardMaterials(QStringList &list) const;
    // Followed by "MANGEL".
    void CollectExtraInsulationMaterials(QStringList &list) const;
    void CollectDampInsulationMaterials(QStringList &list) const;
    // Heat-distribution element (conductivity, length, thickness) and the type G channel
    // (width, height); undefined when not given.
    double ENLambdaWL = -1e17;
    double ENLWL = -1e17;
    double ENSWL = -1e17;
    double ENTypeG_b = -1e17;
    double ENTypeG_d = -1e17;

    // The element of the first slot of one of the kinds that has a size row of that material
    // (FindScreedElement, FindBoardElement ...); none for a blank symbol.
    TCustomCatElementMatItem *FindSlotElementOfMaterial(std::initializer_list<qint32> kinds,
                                                        const QString &material) const;

    // ---- DN and spacing lines: those of ListPipeSpacings appended to the lines. True when a
    // line was added.
    bool GetDnSpacingLines(const TProjectPipe *pipe, QStringList &lines) const;

    // ---- allowed materials of the layers
    QStringList ScreedMaterials() const;
    QStringList BoardMaterials() const;
    // Followed by "MANGEL".
    QStringList InsulationMaterials() const;
    QStringList DampProofMaterials() const;

    bool IsEmpty() const override;
    // Drops empty slots.
    void Compact() override;
    // The data of a system is always correct.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QStringList MaterialsOf(std::initializer_list<qint32> kinds) const;
    void CollectSlotMaterials(std::initializer_list<qint32> kinds, QStringList &list) const;

    quint8 FENRadiatorType = 255;
    std::vector<std::unique_ptr<TUFSystemElementItem>> FSlots;
    const TElementMatSetSelectionParams *FCurrentParams = nullptr;
};

// The text that stands for "no layer" in the insulation and damp-proof lists.
QString UFNoMaterialSymbol();
