/*
 * Answers what a manufacturer's system offers by scanning its element slots in the order they were
 * added. GetDnSpacingLines asks FixingElementKind which slot kind holds the pipe for the system's
 * type, then pairs each pipe DN with the spacings of the first matching slot. The layer lists all
 * go through MaterialsOf, and FindElementOfMaterial runs the other way, from a chosen material
 * back to its slot.
 */
#include "underfloor/CatUFSystemItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/ProjectItemServices.h"

ZRG_STREAM_CLASS_INHERITED(TCatUFSystemItem, TSDPPicCatItem)

namespace {
const QStringList &FixedSpacings()
{
    static const QStringList spacings{QStringLiteral("0.05"), QStringLiteral("0.10"), QStringLiteral("0.15"),
                                      QStringLiteral("0.20"), QStringLiteral("0.25"), QStringLiteral("0.30")};
    return spacings;
}
} // namespace

QString UFNoMaterialSymbol() { return QStringLiteral("MANGEL"); }

TCatUFSystemItem::TCatUFSystemItem() : FENRadiatorType(UndefInt) {}
TCatUFSystemItem::~TCatUFSystemItem() = default;

// The result points into FElements, so a later AddElement can leave it dangling; use it at once or
// copy the slot. Material texts are compared with case.
const TUFSystemElementSlot *TCatUFSystemItem::FindElementOfMaterial(std::initializer_list<qint32> kinds,
                                                                    const QString &material) const
{
    const QString wanted = material.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    for (const TUFSystemElementSlot &slot : FElements)
        if (std::find(kinds.begin(), kinds.end(), slot.Kind) != kinds.end() && slot.Materials.contains(wanted))
            return &slot;
    return nullptr;
}

// The type numbers and the element kind numbers are separate series: type 2 gives kind 5 and type
// 3 gives kind 9. Types 6 and 7 fall to 0.
qint32 TCatUFSystemItem::FixingElementKind() const
{
    switch (GetTyp()) {
    case 1: return UFElementKind::Tacker;
    case 2: return UFElementKind::Rail;
    case 3: return UFElementKind::ProfileBoard;
    case 4: return UFElementKind::BoardSystem;
    case 5: return UFElementKind::Net;
    default: return 0;
    }
}

bool TCatUFSystemItem::GetDnSpacingLines(const TProjectPipe *pipe, QStringList &lines) const
{
    // Callers may pass a list that already has lines, so both the duplicate test and the result
    // look only at what is added from here on.
    const qsizetype before = lines.size();
    if (!pipe || !pipe->IsFloorPipe())
        return false;
    const qint32 type = GetTyp();
    if (type == 7 && !pipe->IsVelcroPipe())
        return false;
    const qint32 kind = FixingElementKind();
    const bool fixed = type == 5 || type == 7;
    for (int row = 0; row < pipe->GetDnCount(); ++row) {
        const qint32 dn = pipe->GetDn(row);
        if (IsUndefinedInt(dn))
            continue;
        // The first fixing element that fits the DN gives its spacings.
        const TUFSystemElementSlot *fixing = nullptr;
        // Type 7 has no fixing kind of its own, so a slot of any kind that lists the DN will do.
        for (const TUFSystemElementSlot &slot : FElements)
            if ((slot.Kind == kind || (type == 7 && kind == 0)) && slot.Dns.contains(dn)) {
                fixing = &slot;
                break;
            }
        if (!fixing)
            continue;
        const QString text = QString::number(dn);
        // The text before the bar is the key, so a DN found in two pipe rows gives one line. DN 16
        // with spacings 0.10 and 0.15 becomes "16|0.10,0.15".
        if (std::any_of(lines.begin() + before, lines.end(),
                        [&](const QString &line) { return line.section(QLatin1Char('|'), 0, 0) == text; }))
            continue;
        lines.append(text + QLatin1Char('|') + (fixed ? FixedSpacings() : fixing->Spacings).join(QLatin1Char(',')));
    }
    return lines.size() > before;
}

// The order of the result follows the slots, not the kinds passed in. Materials are trimmed before
// comparing, and the first occurrence keeps its place.
QStringList TCatUFSystemItem::MaterialsOf(std::initializer_list<qint32> kinds) const
{
    QStringList list;
    for (const TUFSystemElementSlot &slot : FElements)
        if (std::find(kinds.begin(), kinds.end(), slot.Kind) != kinds.end())
            for (const QString &material : slot.Materials)
                if (!material.trimmed().isEmpty() && !list.contains(material.trimmed()))
                    list.append(material.trimmed());
    return list;
}

QStringList TCatUFSystemItem::ScreedMaterials() const { return MaterialsOf({UFElementKind::Screed}); }

QStringList TCatUFSystemItem::BoardMaterials() const
{
    return MaterialsOf({UFElementKind::BoardSystem, UFElementKind::ProfileBoard4, UFElementKind::ProfileBoard});
}

QStringList TCatUFSystemItem::InsulationMaterials() const
{
    // The marker is added last, so a system without insulation slots still gives a list of one
    // entry.
    return MaterialsOf({UFElementKind::Insulation}) << UFNoMaterialSymbol();
}

QStringList TCatUFSystemItem::DampProofMaterials() const
{
    return MaterialsOf({UFElementKind::DampProof}) << UFNoMaterialSymbol();
}

void TCatUFSystemItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicCatItem::CopyFieldsTo(target);
    // The cast is unchecked: the target must be a TCatUFSystemItem. A field added to the class
    // must be copied here too, or copies lose it.
    auto &item = static_cast<TCatUFSystemItem &>(target);
    item.FForAnyPipes = FForAnyPipes;
    item.FOnFloor = FOnFloor;
    item.FENRadiatorType = FENRadiatorType;
    item.ENLambdaWL = ENLambdaWL;
    item.ENLWL = ENLWL;
    item.ENSWL = ENSWL;
    item.ENTypeG_b = ENTypeG_b;
    item.ENTypeG_d = ENTypeG_d;
    item.FElements = FElements;
}
