#include "underfloor/automation/CatAutomationSystemsItem.h"

#include "catalogue/modules/CatWithDocModules.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/AutomationSystemElementItem.h"

ZRG_STREAM_CLASS(TCatAutomationSystemsItem, TSDPPicBloCatItem, 594)

namespace {
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
} // namespace

TCatAutomationSystemsItem::TCatAutomationSystemsItem() = default;
TCatAutomationSystemsItem::~TCatAutomationSystemsItem() = default;

TAutomationSystemElementItem *TCatAutomationSystemsItem::GetSlot(qint32 index) const
{
    return index >= 0 && index < GetSlotCount() ? FSlots[size_t(index)].get() : nullptr;
}

TAutomationSystemElementItem *TCatAutomationSystemsItem::AddSlot(std::unique_ptr<TAutomationSystemElementItem> slot)
{
    FSlots.push_back(std::move(slot));
    return FSlots.back().get();
}

TAutomationSystemElementItem *TCatAutomationSystemsItem::AddElement(qint32 type, const QString &symbol, bool isDefault)
{
    auto slot = std::make_unique<TAutomationSystemElementItem>();
    slot->SetTyp(type);
    slot->SetD_Symbol(symbol.trimmed());
    slot->SetDefaultElement(isDefault);
    return AddSlot(std::move(slot));
}

void TCatAutomationSystemsItem::DeleteSlot(qint32 index)
{
    if (index >= 0 && index < GetSlotCount())
        FSlots.erase(FSlots.begin() + index);
}

bool TCatAutomationSystemsItem::MoveSlot(qint32 from, qint32 to)
{
    if (from < 0 || from >= GetSlotCount() || to < 0 || to >= GetSlotCount())
        return false;
    std::unique_ptr<TAutomationSystemElementItem> slot = std::move(FSlots[size_t(from)]);
    FSlots.erase(FSlots.begin() + from);
    FSlots.insert(FSlots.begin() + to, std::move(slot));
    return true;
}

TAutomationSystemElementItem *TCatAutomationSystemsItem::GetDefaultSlot(qint32 type) const
{
    TAutomationSystemElementItem *first = nullptr;
    for (const auto &slot : FSlots) {
        if (slot->GetTyp() != type)
            continue;
        if (slot->GetDefaultElement())
            return slot.get();
        if (!first)
            first = slot.get();
    }
    return first;
}

QString TCatAutomationSystemsItem::GetDefaultElementSymbol(qint32 type) const
{
    const TAutomationSystemElementItem *slot = GetDefaultSlot(type);
    const TCustomAutomationSystemElementItem *element = slot ? slot->GetElement() : nullptr;
    return element ? element->GetDisplaySymbol() : QString();
}

bool TCatAutomationSystemsItem::HasProgrammer() const
{
    for (const auto &slot : FSlots)
        if (slot->GetTyp() == aetProgrammer)
            return true;
    return false;
}

QStringList TCatAutomationSystemsItem::GetElementSymbols(qint32 type) const
{
    QStringList symbols;
    for (const auto &slot : FSlots)
        if (const TCustomAutomationSystemElementItem *element = slot->GetElement())
            if (element->ElementType() == type)
                symbols.append(element->GetDisplaySymbol());
    return symbols;
}

TLinesItem *TCatAutomationSystemsItem::GetSubItem(qint32 index) const { return GetSlot(index); }

void TCatAutomationSystemsItem::Compact()
{
    TSDPPicBloCatItem::Compact();
    for (const auto &slot : FSlots)
        slot->Compact();
}

bool TCatAutomationSystemsItem::CheckData(bool &ok, TCheckCounts &)
{
    ok = true;
    return true;
}

bool TCatAutomationSystemsItem::LocateError(TErrorItem *errorItem) { return LocateCatItemError(*this, errorItem); }

bool TCatAutomationSystemsItem::IsEmpty() const { return TSDPPicBloCatItem::IsEmpty() && FSlots.empty(); }

void TCatAutomationSystemsItem::Load(TObjectStream &stream)
{
    TSDPPicBloCatItem::Load(stream);
    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    const qint64 most = left >= 0 ? left / TAutomationSystemElementItem::KMinStoredSize : 0x7FFFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    std::vector<std::unique_ptr<TAutomationSystemElementItem>> loaded;
    loaded.reserve(size_t(left >= 0 ? count : std::min<qint64>(count, 64)));
    for (qint64 i = 0; i < count; ++i) {
        auto slot = std::make_unique<TAutomationSystemElementItem>();
        slot->Load(stream);
        loaded.push_back(std::move(slot));
    }
    FSlots = std::move(loaded);
}

void TCatAutomationSystemsItem::Store(TObjectStream &stream)
{
    TSDPPicBloCatItem::Store(stream);
    stream.WriteInteger(GetSlotCount());
    for (const auto &slot : FSlots)
        slot->Store(stream);
}

void TCatAutomationSystemsItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatAutomationSystemsItem &>(target);
    t.FSlots.clear();
    for (const auto &slot : FSlots)
        t.FSlots.emplace_back(CopyOf(*slot));
}
