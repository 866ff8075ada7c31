#pragma once
// A manufacturer's underfloor system as the underfloor design reads it: its construction type
// (Typ 1 tacker, 2 rail, 3 profile board, 4 board system, 5 net, 6 no system "Kein System",
// 7 hook-and-loop; TypExt the extended type), its EN 1264 type and element values, its producer,
// whether it accepts pipes of any producer, and its element slots: each slot names an element of
// the system by kind with the material symbols of the element's size rows and, for fixing
// elements, the DNs and spacings the element holds. The system elements catalogue completes the
// slots later; until then the slots are filled by whoever builds the item.
//
// Lists the project underfloor system asks: the DN and spacing lines for a pipe, the allowed
// materials of each layer and the elements that supply a layer.
#include "catalogue/CatItemLayers.h"

#include <QStringList>
#include <vector>

class TProjectPipe;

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

// One element of a manufacturer's system.
struct TUFSystemElementSlot {
    qint32 Kind = 0;
    QString Symbol;
    // The material display symbols of the element's size rows.
    QStringList Materials;
    // Fixing elements: the DNs the element fits and the spacings (m) it holds, as texts.
    QList<qint32> Dns;
    QStringList Spacings;
    // Screed elements.
    bool IsScreed = false;
    bool IsAnhydrite = false;
    bool NeedPlastyfikator = false;
};

class TCatUFSystemItem : public TSDPPicCatItem {
    Q_GADGET
    Q_PROPERTY(bool ForAnyPipes READ GetForAnyPipes WRITE SetForAnyPipes)
    Q_PROPERTY(qint32 D_ENRadiatorType READ GetD_ENRadiatorType WRITE SetD_ENRadiatorType)
    ZRG_LINES_ITEM()
public:
    TCatUFSystemItem();
    ~TCatUFSystemItem() override;

    static constexpr qint32 KTypeNoSystem = 6;
    static constexpr qint32 KTypeBoard = 4;

    bool GetForAnyPipes() const { return FForAnyPipes; }
    void SetForAnyPipes(bool value) { FForAnyPipes = value; }
    bool GetOnFloor() const { return FOnFloor; }
    void SetOnFloor(bool value) { FOnFloor = value; }
    // EN 1264 type; the undefined integer when not given.
    qint32 GetD_ENRadiatorType() const { return FENRadiatorType; }
    void SetD_ENRadiatorType(qint32 value) { FENRadiatorType = value; }
    qint32 GetENRadiatorType() const { return FENRadiatorType; }
    // Heat-distribution element (conductivity, length, thickness) and the type G channel
    // (width, height); undefined when not given.
    double ENLambdaWL = -1e17;
    double ENLWL = -1e17;
    double ENSWL = -1e17;
    double ENTypeG_b = -1e17;
    double ENTypeG_d = -1e17;

    // ---- element slots
    const std::vector<TUFSystemElementSlot> &GetElements() const { return FElements; }
    void AddElement(const TUFSystemElementSlot &slot) { FElements.push_back(slot); }
    // The first slot of one of the kinds whose element has a size row of that material; none
    // for a blank symbol.
    const TUFSystemElementSlot *FindElementOfMaterial(std::initializer_list<qint32> kinds,
                                                      const QString &material) const;

    // ---- DN and spacing lines: "DN|s1,s2,..." for every row of the pipe whose DN the system
    // supports, nothing unless the pipe suits floor heating (type 7: also hook-and-loop).
    // Types 5 and 7 offer the fixed spacings 0.05 ... 0.30. True when a line was added.
    bool GetDnSpacingLines(const TProjectPipe *pipe, QStringList &lines) const;
    // The fixing element kind of the system's type; 0 for none.
    qint32 FixingElementKind() const;

    // ---- allowed materials of the layers
    QStringList ScreedMaterials() const;
    QStringList BoardMaterials() const;
    // Followed by "MANGEL".
    QStringList InsulationMaterials() const;
    QStringList DampProofMaterials() const;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QStringList MaterialsOf(std::initializer_list<qint32> kinds) const;

    bool FForAnyPipes = false;
    bool FOnFloor = true;
    qint32 FENRadiatorType;
    std::vector<TUFSystemElementSlot> FElements;
};

// The text that stands for "no layer" in the insulation and damp-proof lists.
QString UFNoMaterialSymbol();
