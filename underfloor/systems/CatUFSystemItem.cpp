/*
 * Keeps a system's elements in an ordered list of owned slots and answers questions about
 * quantities, pipes and materials from them. The system type decides which slots are predefined;
 * SetTyp, Load and CopyFieldsTo each end by having EnsurePredefinedSlots mark or add them.
 * CalcElementQuantities and ListPipeSpacings share the matched marks on the slots, so each clears
 * them first and GetCompleted reflects whichever ran last. Listing pipe spacings can also compact
 * the slots, which destroys empty ones, so slot pointers should not be held across it.
 */
#include "underfloor/systems/CatUFSystemItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "project/items/ProjectItemServices.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"

#include <algorithm>

ZRG_STREAM_CLASS(TCatUFSystemItem, TSDPPicBloCatItem, 572)

namespace {
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
constexpr quint32 KForAnyPipesFlag = 0x100000;

bool Contains(std::initializer_list<qint32> list, qint32 value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// An unlisted system type gives an empty list, which EnsurePredefinedSlots takes as nothing to add
// or mark. The order here has no effect on the slots, since they are added in UFElementTypeOrder
// order.
QList<qint32> UFSystemElementTypes(qint32 systemType)
{
    switch (systemType) {
    case 1:
    case 2: return {1, 3, 4, 6, 12, 14, 16, 21, 22, 25, 26, 27, 28};
    case 3: return {3, 9, 12, 14, 21, 22, 24, 25, 26, 27, 28};
    case 4: return {2, 10, 11, 12, 20, 25, 26, 27, 28};
    case 5: return {3, 4, 7, 8, 12, 17, 25, 26, 27, 28};
    case 7: return {3, 4, 6, 12, 14, 16, 21, 22, 25, 26, 27, 28};
    default: return {};
    }
}

namespace {
QList<qint32> PredefinedTypes(qint32 systemType) { return UFSystemElementTypes(systemType); }

// The element type whose element decides the DN rows a system carries.
qint32 KeyElementType(qint32 systemType)
{
    // With 0 no element decides: ListPipeSpacings then skips every slot and, outside the
    // fixed-spacing type, lists each DN without spacings.
    switch (systemType) {
    case 1: return 1;
    case 2: return 5;
    case 3: return 9;
    case 4: return 2;
    case 5: return 7;
    default: return 0;
    }
}

const QStringList &FixedSpacings()
{
    // Two decimals throughout, so the text sort in ListPipeSpacings leaves these in numeric order.
    static const QStringList spacings{QStringLiteral("0.05"), QStringLiteral("0.10"), QStringLiteral("0.15"),
                                      QStringLiteral("0.20"), QStringLiteral("0.25"), QStringLiteral("0.30")};
    return spacings;
}
} // namespace

QString UFNoMaterialSymbol() { return QStringLiteral("MANGEL"); }

TFileVerInfo &UFSystemsVerInfo()
{
    // Built on the first call and shared by all callers, so a change made through the reference is
    // seen everywhere.
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDUFS1.61"), QStringLiteral("TOVCDUFS1.60")});
    return info;
}

TFileVerInfo &UFSystemElementsVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDUFE1.61"), QStringLiteral("TOVCDUFE1.60")});
    return info;
}

TCatUFSystemItem::TCatUFSystemItem() = default;
TCatUFSystemItem::~TCatUFSystemItem() = default;

bool TCatUFSystemItem::GetForAnyPipes() const { return GetFlags() & KForAnyPipesFlag; }

void TCatUFSystemItem::SetForAnyPipes(bool value) { SetFlag(KForAnyPipesFlag, value); }

// Floor excludes wall and ceiling, while wall and ceiling may be set together. With both of those
// set, turning floor on leaves floor alone. Turning a flag off changes no other, so all three can
// be off.
void TCatUFSystemItem::SetOnFloor(bool value)
{
    TSDPPicBloCatItem::SetOnFloor(value);
    if (value) {
        TSDPPicBloCatItem::SetOnCeiling(false);
        TSDPPicBloCatItem::SetOnWall(false);
    }
}

void TCatUFSystemItem::SetOnWall(bool value)
{
    TSDPPicBloCatItem::SetOnWall(value);
    if (value)
        TSDPPicBloCatItem::SetOnFloor(false);
}

void TCatUFSystemItem::SetOnCeiling(bool value)
{
    TSDPPicBloCatItem::SetOnCeiling(value);
    if (value)
        TSDPPicBloCatItem::SetOnFloor(false);
}

void TCatUFSystemItem::SetTyp(qint32 value)
{
    const qint32 before = GetTyp();
    TSDPPicBloCatItem::SetTyp(value);
    // Compared after the base call, so the slots are only touched if the type really changed.
    if (GetTyp() == before)
        return;
    // Slots of the former type stay and lose only their mark. Going from type 1 to 4, slot 12 is
    // marked again, slot 1 stays unmarked, and slots such as 2 and 10 are added if absent.
    for (const auto &slot : FSlots)
        slot->SetPredefined(false);
    EnsurePredefinedSlots();
}

qint32 TCatUFSystemItem::GetD_ENRadiatorType() const { return FENRadiatorType == 255 ? UndefInt : FENRadiatorType; }

void TCatUFSystemItem::SetD_ENRadiatorType(qint32 value)
{
    // The value is stored in one byte with 255 for undefined, so 0 to 254 can be kept; 300 or -1
    // becomes undefined.
    FENRadiatorType = IsUndefinedInt(value) || value < 0 || value > 254 ? 255 : quint8(value);
}

// The effective value: the entered one if defined, else a default that depends on the system type.
qint32 TCatUFSystemItem::GetENRadiatorType() const
{
    if (FENRadiatorType != 255)
        return FENRadiatorType;
    return GetTyp() == KTypeBoard ? 1 : 0;
}

// ---- slots

TUFSystemElementItem *TCatUFSystemItem::GetSlot(qint32 index) const
{
    return index >= 0 && index < GetSlotCount() ? FSlots[size_t(index)].get() : nullptr;
}

TUFSystemElementItem *TCatUFSystemItem::InsertSlot(qint32 index)
{
    // An index outside the list is moved to the nearer end: with 4 slots, -3 inserts at 0 and 99
    // at 4. The list owns the new slot; the returned pointer survives later insertions and swaps
    // because only the owning pointers move.
    const qint32 at = std::clamp(index, 0, GetSlotCount());
    auto slot = std::make_unique<TUFSystemElementItem>();
    TUFSystemElementItem *made = slot.get();
    FSlots.insert(FSlots.begin() + at, std::move(slot));
    return made;
}

void TCatUFSystemItem::DeleteSlot(qint32 index)
{
    if (index >= 0 && index < GetSlotCount())
        FSlots.erase(FSlots.begin() + index);
}

void TCatUFSystemItem::SwapSlots(qint32 a, qint32 b)
{
    if (a >= 0 && a < GetSlotCount() && b >= 0 && b < GetSlotCount())
        std::swap(FSlots[size_t(a)], FSlots[size_t(b)]);
}

TUFSystemElementItem *TCatUFSystemItem::FindSlotByType(qint32 typ) const
{
    // With several slots of one type the first in list order is returned.
    for (const auto &slot : FSlots)
        if (slot->GetTyp() == typ)
            return slot.get();
    return nullptr;
}

QList<TUFSystemElementItem *> TCatUFSystemItem::GetVisibleSlots() const
{
    QList<TUFSystemElementItem *> list;
    for (const auto &slot : FSlots) {
        const TCustomCatElementMatItem *element = slot->GetElement();
        if (element && element->GetVisible() && !element->GetDisplaySymbol().isEmpty())
            list.append(slot.get());
    }
    return list;
}

bool TCatUFSystemItem::GetCompleted() const
{
    // Empty slots do not count against completion, so a system without slots is complete.
    return std::all_of(FSlots.begin(), FSlots.end(),
                       [](const auto &slot) { return slot->IsEmpty() || slot->GetMatched(); });
}

void TCatUFSystemItem::EnsurePredefinedSlots()
{
    const QList<qint32> types = PredefinedTypes(GetTyp());
    if (types.isEmpty())
        return;
    // Existing slots keep their place and missing ones go to the end, so repeated calls add
    // nothing more. Only the first slot of a type is marked.
    for (qint32 typ : UFElementTypeOrder()) {
        if (!types.contains(typ))
            continue;
        if (TUFSystemElementItem *slot = FindSlotByType(typ)) {
            slot->SetPredefined(true);
            continue;
        }
        TUFSystemElementItem *slot = InsertSlot(GetSlotCount());
        slot->SetTyp(typ);
        slot->SetPredefined(true);
    }
}

// ---- quantities

void TCatUFSystemItem::CalcElementQuantities(const TElementMatSetSelectionParams &params,
                                             TElementMatSetSingleGroupResult *group, qint32 mode)
{
    // Mode 1 works on the coil types and mode 2 on the room types; any other mode only clears the
    // marks. Types in neither list, such as 2 or 26, are not asked for results.
    static const std::initializer_list<qint32> coilTypes{1, 3, 5, 6, 7, 8, 10, 11, 13, 15, 16, 17, 18, 20, 22, 23, 25};
    static const std::initializer_list<qint32> roomTypes{12, 14, 21, 24};
    QList<TUFSystemElementItem *> coilSlots, roomSlots;
    for (const auto &slot : FSlots) {
        if (Contains(coilTypes, slot->GetTyp()))
            coilSlots.append(slot.get());
        else if (Contains(roomTypes, slot->GetTyp()))
            roomSlots.append(slot.get());
    }
    // Resets FCurrentParams on every way out, exceptions included, because it points to the
    // caller's object and must not outlive the call.
    struct TParamsScope {
        const TElementMatSetSelectionParams *&Ref;
        ~TParamsScope() { Ref = nullptr; }
    } scope{FCurrentParams};
    FCurrentParams = &params;
    // Clears all slots, not just the group being calculated, so marks from a run in the other mode
    // are lost.
    for (const auto &slot : FSlots)
        slot->SetMatched(false);
    const QList<TUFSystemElementItem *> none;
    const QList<TUFSystemElementItem *> &slotList = mode == 1 ? coilSlots : mode == 2 ? roomSlots : none;
    // The second pass lets an element find rows of slots after it.
    for (int pass = 0; pass < 2; ++pass)
        for (TUFSystemElementItem *slot : slotList) {
            TCustomCatElementMatItem *element = slot->GetElement();
            // Elements matched in the first pass are left out of the second, so they are not asked
            // for a result twice.
            if (element && element->GetVisible() && !element->GetMatched())
                element->MakeResultItem(params, group);
        }
}

// ---- pipes

bool TCatUFSystemItem::ListPipeSpacings(const TProjectPipe *pipe, QStringList &list, double spacing)
{
    // Builds one line per DN that passes, such as 16|0.10,0.15, or just 16 when there are no
    // spacings. Clearing first means a refused pipe leaves an empty list.
    list.clear();
    const qint32 type = GetTyp();
    if (!pipe || !pipe->IsFloorPipe() || (type == KTypeVelcro && !pipe->IsVelcroPipe()))
        return false;
    const qint32 key = KeyElementType(type);
    TElementMatSetSelectionParams params;
    for (int row = 0; row < pipe->GetDnCount(); ++row) {
        params.PipeDnz = pipe->GetDout(row);
        params.Spacing = spacing;
        QStringList spacings;
        bool passes = true;
        if (type == KTypeVelcro) {
            spacings = FixedSpacings();
        } else {
            // Removes empty slots for good, predefined ones included, although the caller only
            // asked a question.
            Compact();
            // Marks from the previous DN row would otherwise let this row pass without a match.
            for (const auto &slot : FSlots)
                slot->SetMatched(false);
            for (const auto &slot : FSlots) {
                if (key == 0 || slot->GetTyp() != key)
                    continue;
                // The result itself is thrown away; only the matched mark that the element leaves
                // on its slot is used.
                TElementMatSetSingleGroupResult scratch;
                TCustomCatElementMatItem *element = slot->GetElement();
                if (element)
                    element->MakeResultItem(params, &scratch);
                // A single key slot without a match rejects the whole DN row. With no key slot at
                // all the row passes and has no spacings.
                if (!slot->GetMatched()) {
                    passes = false;
                    break;
                }
                // Several key slots are merged, each spacing text once.
                for (const QString &text : type == 5 ? FixedSpacings() : element->GetSpacingTexts())
                    if (!spacings.contains(text))
                        spacings.append(text);
            }
            spacings.sort();
        }
        if (!passes)
            continue;
        QString line = QString::number(pipe->GetDn(row));
        if (!spacings.isEmpty())
            line += QLatin1Char('|') + spacings.join(QLatin1Char(','));
        list.append(line);
    }
    return !list.isEmpty();
}

// True if at least one DN of the pipe passes; the spacing is given as 0.
bool TCatUFSystemItem::CheckPipe(const TProjectPipe *pipe)
{
    QStringList scratch;
    return ListPipeSpacings(pipe, scratch, 0);
}

// ---- materials

void TCatUFSystemItem::CollectSlotMaterials(std::initializer_list<qint32> kinds, QStringList &list) const
{
    // Appends in slot order without clearing the list; blanks and duplicates are left for
    // MaterialsOf to drop.
    for (const auto &slot : FSlots)
        if (Contains(kinds, slot->GetTyp()))
            if (const TCustomCatElementMatItem *element = slot->GetElement())
                element->CollectMaterialSymbols(list);
}

void TCatUFSystemItem::CollectScreedMaterials(QStringList &list) const
{
    CollectSlotMaterials({UFElementKind::Screed}, list);
}

void TCatUFSystemItem::CollectBoardMaterials(QStringList &list) const
{
    CollectSlotMaterials({UFElementKind::BoardSystem, UFElementKind::ProfileBoard4, UFElementKind::ProfileBoard}, list);
}

void TCatUFSystemItem::CollectExtraInsulationMaterials(QStringList &list) const
{
    CollectSlotMaterials({UFElementKind::Insulation}, list);
    // Added even when no slot supplies a material, so the caller gets at least this choice.
    list.append(UFNoMaterialSymbol());
}

void TCatUFSystemItem::CollectDampInsulationMaterials(QStringList &list) const
{
    CollectSlotMaterials({UFElementKind::DampProof}, list);
    list.append(UFNoMaterialSymbol());
}

// Slots count even when they are empty themselves, so predefined slots alone make the system
// non-empty until Compact removes them.
bool TCatUFSystemItem::IsEmpty() const { return TSDPPicBloCatItem::IsEmpty() && FSlots.empty(); }

void TCatUFSystemItem::Compact()
{
    TSDPPicBloCatItem::Compact();
    FSlots.erase(std::remove_if(FSlots.begin(), FSlots.end(), [](const auto &slot) { return slot->IsEmpty(); }),
                 FSlots.end());
}

bool TCatUFSystemItem::CheckData(bool &ok, TCheckCounts &)
{
    ok = true;
    return true;
}

void TCatUFSystemItem::Load(TObjectStream &stream)
{
    TSDPPicBloCatItem::Load(stream);
    FENRadiatorType = stream.ReadByte();
    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // The count is checked before any slot is read: with 100 bytes left and a least size of 10,
    // more than 10 slots are refused. If the stream cannot tell what is left, only the 32-bit
    // limit applies and the reservation below stops at 64, so a wrong count does not claim much
    // memory.
    const qint64 most = left >= 0 ? left / TUFSystemElementItem::KMinStoredSize : 0x7FFFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    // Read into a local list first; if a slot fails to load, the present slots remain, though the
    // inherited part and the radiator type are already replaced.
    std::vector<std::unique_ptr<TUFSystemElementItem>> slotList;
    slotList.reserve(size_t(left >= 0 ? count : std::min<qint64>(count, 64)));
    for (qint64 i = 0; i < count; ++i) {
        auto slot = std::make_unique<TUFSystemElementItem>();
        slot->Load(stream);
        slotList.push_back(std::move(slot));
    }
    FSlots = std::move(slotList);
    EnsurePredefinedSlots();
}

void TCatUFSystemItem::Store(TObjectStream &stream)
{
    TSDPPicBloCatItem::Store(stream);
    stream.WriteByte(FENRadiatorType);
    // The count has to equal the number of slots written, so empty slots are stored as well.
    stream.WriteInteger(GetSlotCount());
    for (const auto &slot : FSlots)
        slot->Store(stream);
}

TCustomCatElementMatItem *TCatUFSystemItem::FindSlotElementOfMaterial(std::initializer_list<qint32> kinds,
                                                                      const QString &material) const
{
    const QString wanted = material.trimmed();
    // A blank name would otherwise match rows that have no material.
    if (wanted.isEmpty())
        return nullptr;
    for (const auto &slot : FSlots) {
        if (!Contains(kinds, slot->GetTyp()))
            continue;
        // Only elements with size rows can match; the comparison ignores outer blanks but not
        // case.
        auto *element = dynamic_cast<TCustomCatElementMatWithSizesItem *>(slot->GetElement());
        if (!element)
            continue;
        for (qint32 i = 0; i < element->GetSizeCount(); ++i)
            if (const TCustomElementMatItemSize *row = element->GetSize(i))
                if (row->GetBCMatSymbol().trimmed() == wanted)
                    return element;
    }
    return nullptr;
}

bool TCatUFSystemItem::GetDnSpacingLines(const TProjectPipe *pipe, QStringList &lines) const
{
    QStringList own;
    // The cast is needed because listing clears the matched marks and may compact the slots, so
    // this const method still changes the item. Results are appended to the caller's lines.
    const_cast<TCatUFSystemItem *>(this)->ListPipeSpacings(pipe, own, 0);
    lines.append(own);
    return !own.isEmpty();
}

QStringList TCatUFSystemItem::MaterialsOf(std::initializer_list<qint32> kinds) const
{
    QStringList slotList;
    CollectSlotMaterials(kinds, slotList);
    QStringList list;
    // Keeps the first occurrence of each trimmed name: " A", "A" and "" give just "A".
    for (const QString &material : slotList)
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
    return MaterialsOf({UFElementKind::Insulation}) << UFNoMaterialSymbol();
}

QStringList TCatUFSystemItem::DampProofMaterials() const
{
    return MaterialsOf({UFElementKind::DampProof}) << UFNoMaterialSymbol();
}

void TCatUFSystemItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    auto &item = static_cast<TCatUFSystemItem &>(target);
    item.FENRadiatorType = FENRadiatorType;
    // The target's own slots are destroyed before each source slot is copied, so the two items
    // share none.
    item.FSlots.clear();
    for (const auto &slot : FSlots)
        item.FSlots.push_back(std::unique_ptr<TUFSystemElementItem>(CopyOf(*slot)));
    item.EnsurePredefinedSlots();
    item.ENLambdaWL = ENLambdaWL;
    item.ENLWL = ENLWL;
    item.ENSWL = ENSWL;
    item.ENTypeG_b = ENTypeG_b;
    item.ENTypeG_d = ENTypeG_d;
}
