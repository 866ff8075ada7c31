#pragma once
// Message level classes: what lists filter diagnostics by, and what fields ask for when a required
// value is missing.
#include <QtGlobal>
#include <initializer_list>

enum class TMsgLevel : quint8 { msglHelp, msglWarning, msglSeriousWarning, msglFatalError };

// A set of classes, one bit per class.
class TMsgLevelSet {
public:
    constexpr TMsgLevelSet() = default;
    constexpr TMsgLevelSet(std::initializer_list<TMsgLevel> levels)
    {
        for (TMsgLevel l : levels)
            FBits |= Bit(l);
    }
    static constexpr TMsgLevelSet All() { return FromBits(0x0F); }
    static constexpr TMsgLevelSet FromBits(quint8 bits)
    {
        TMsgLevelSet s;
        s.FBits = quint8(bits & 0x0F);
        return s;
    }
    constexpr quint8 Bits() const { return FBits; }
    constexpr bool Contains(TMsgLevel l) const { return (FBits & Bit(l)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr void Include(TMsgLevel l) { FBits |= Bit(l); }
    constexpr void Exclude(TMsgLevel l) { FBits &= quint8(~Bit(l)); }
    constexpr bool operator==(const TMsgLevelSet &) const = default;

private:
    static constexpr quint8 Bit(TMsgLevel l) { return quint8(1u << quint8(l)); }
    quint8 FBits = 0;
};
