#pragma once
// Stable checksums of texts (over their code page 1250 bytes) and the 16-bit masks of project parts.
#include <QString>
#include <QtGlobal>

// CRC-32 (reflected polynomial 0xEDB88320) of the text's bytes; the empty text answers 0x80000001.
qint32 Crc32OfText(const QString &text);
// One step of the table-driven CRC-32.
quint32 Crc32Update(quint8 byte, quint32 crc);
// CRC-16/ARC (reflected polynomial 0xA001, initial 0) of the text's bytes. A text longer than
// 8192 bytes is reported in an error box, and its checksum is still computed.
quint16 Crc16OfText(const QString &text);
// One step of the bitwise CRC-16.
void Crc16Update(quint8 byte, quint16 &crc);

// The parts of a design project.
enum TProjectPart : quint8 {
    pp_UnknownPart,
    pp_FloorPlans,
    pp_Partitions,
    pp_Zones,
    pp_HeatLoad,
    pp_Heating,
    pp_Cooling,
    pp_WaterSupply,
    pp_WaterAndSewage,
    pp_AllParts,
    pp_FireProtection,
    pp_NoPart,
};
constexpr int ProjectPartCount = 12;

// A set of project parts; members 0 to 15 can be held (12 to 15 only come from stored masks).
class TProjectPartSet {
public:
    constexpr TProjectPartSet() = default;
    constexpr TProjectPartSet(std::initializer_list<TProjectPart> parts)
    {
        for (TProjectPart p : parts)
            FBits |= quint16(1u << p);
    }
    static constexpr TProjectPartSet FromBits(quint16 bits)
    {
        TProjectPartSet s;
        s.FBits = bits;
        return s;
    }
    constexpr bool Contains(int member) const { return member >= 0 && member < 16 && (FBits >> member) & 1u; }
    constexpr void Include(int member)
    {
        if (member >= 0 && member < 16)
            FBits |= quint16(1u << member);
    }
    constexpr void Exclude(int member)
    {
        if (member >= 0 && member < 16)
            FBits &= quint16(~(1u << member));
    }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr quint16 Bits() const { return FBits; }
    friend constexpr bool operator==(TProjectPartSet a, TProjectPartSet b) { return a.FBits == b.FBits; }

private:
    quint16 FBits = 0;
};

// Bit n of the mask becomes member n, for n = 0 to 15.
TProjectPartSet ProjectPartsFromMask(quint16 mask);
// Member n sets bit n, for the twelve project parts only.
quint16 ProjectPartsToMask(TProjectPartSet parts);
