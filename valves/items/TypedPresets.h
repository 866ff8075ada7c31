#pragma once
// A DN row's own list of presets of one class (the presets of controllers, regulators and one-pipe
// valves are no kv presets): owned, read with the count checked against the bytes left, written
// without class codes, copied deeply.
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamableObject.h"
#include "valves/items/DztOrderNumber16.h"

#include <algorithm>
#include <memory>
#include <vector>

class TCatItem;

template <class P> class TTypedPresets {
public:
    int Count() const { return int(FItems.size()); }
    P *At(int index) const { return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr; }
    P *First() const { return At(0); }
    P *Last() const { return At(Count() - 1); }
    void Clear() { FItems.clear(); }
    P *Append(std::unique_ptr<P> preset, TCatItem *owner)
    {
        preset->SetOwnerItem(owner);
        FItems.push_back(std::move(preset));
        return FItems.back().get();
    }
    // At the index, appended at or beyond the end.
    P *Insert(int index, std::unique_ptr<P> preset, TCatItem *owner)
    {
        preset->SetOwnerItem(owner);
        const auto at = index >= 0 && index < Count() ? FItems.begin() + index : FItems.end();
        return FItems.insert(at, std::move(preset))->get();
    }
    void Delete(int index)
    {
        if (index >= 0 && index < Count())
            FItems.erase(FItems.begin() + index);
    }
    void Reverse() { std::reverse(FItems.begin(), FItems.end()); }
    bool AllEmpty() const
    {
        return std::all_of(FItems.begin(), FItems.end(), [](const auto &p) { return p->IsEmpty(); });
    }
    // Empty presets go.
    void Compact()
    {
        std::erase_if(FItems, [](const auto &p) { return p->IsEmpty(); });
        for (auto &p : FItems)
            p->Compact();
    }
    // int32 count, then each preset.
    template <class Make> void Load(TObjectStream &stream, TCatItem *owner, qint64 minBytes, const QString &className,
                                    Make make)
    {
        const qint32 count = CheckedCount16(stream, stream.ReadInteger(), minBytes, className);
        FItems.clear();
        FItems.reserve(size_t(std::min(count, 64)));
        for (qint32 i = 0; i < count; ++i) {
            std::unique_ptr<P> preset = make();
            preset->SetOwnerItem(owner);
            preset->Load(stream);
            FItems.push_back(std::move(preset));
        }
    }
    void Store(TObjectStream &stream) const
    {
        stream.WriteInteger(Count());
        for (const auto &p : FItems)
            p->Store(stream);
    }
    void CopyTo(TTypedPresets &target) const
    {
        target.FItems.clear();
        for (const auto &p : FItems)
            target.FItems.emplace_back(CopyOf(*p));
    }
    void SetOwner(TCatItem *owner)
    {
        for (auto &p : FItems)
            p->SetOwnerItem(owner);
    }
    // A deep copy owned by Owner.
    void CopyTo(TTypedPresets &target, TCatItem *owner) const
    {
        CopyTo(target);
        target.SetOwner(owner);
    }

private:
    std::vector<std::unique_ptr<P>> FItems;
};
