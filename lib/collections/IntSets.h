#pragma once
// Small containers of integers: a growable vector, a list with an optional sort, and a set of
// arbitrary 32-bit integers kept in blocks of 256 values. Also the item-array header of the
// old 16-bit catalogue format.
#include "lib/messages/Exceptions.h"

#include <array>
#include <memory>
#include <vector>

class TObjectStream;

// Numbered text of an index out of range ("Der Index ... liegt außerhalb des Bereichs.").
constexpr qint64 KIndexOutOfRangeText = 199762;
// Numbered text of a stored value that cannot be valid.
constexpr qint64 KInvalidStoredValueText = 199695;

class EIntSetError : public Exception {
public:
    using Exception::Exception;
};

class EIntListError : public EListError {
public:
    using EListError::EListError;
};

// ------------------------------------------------------------------------------------ TIntVector

class TIntVector {
public:
    // Delta below 1 counts as 1.
    explicit TIntVector(qint32 initialCapacity = 0, qint32 delta = 16);

    qint32 Count() const { return FCount; }
    qint32 Capacity() const { return FCapacity; }
    qint32 Delta() const { return FDelta; }
    // Index must be below Count; otherwise EListError.
    qint32 GetItem(qint32 index) const;
    void SetItem(qint32 index, qint32 value);
    void Add(qint32 value);
    void Delete(qint32 index);

private:
    void CheckIndex(qint32 index) const;

    qint32 FCount = 0;
    qint32 FCapacity = 0;
    qint32 FDelta = 16;
    std::unique_ptr<qint32[]> FItems;
};

// -------------------------------------------------------------------------------------- TIntList

enum TDuplicates : quint8 { dupIgnore = 0, dupAccept = 1, dupError = 2 };

class TIntList {
public:
    // Unsorted: appends and answers the new index. Sorted: keeps the ascending order and answers
    // the index of the value; a value already present follows the duplicates rule (ignore: the
    // present index, nothing added; accept: inserted there; error: EIntListError).
    qint32 Add(qint32 value);
    qint32 IndexOf(qint32 value) const;
    qint32 GetItem(qint32 index) const;
    qint32 Count() const { return qint32(FItems.size()); }
    void Delete(qint32 index);
    void Clear() { FItems.clear(); }

    bool Sorted() const { return FSorted; }
    // Switching it on sorts the list ascending.
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }

private:
    void CheckIndex(qint32 index) const;

    std::vector<qint32> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
};

// ---------------------------------------------------------------------------------------- TIntSet

// A set of 0..255: bit n of byte n div 8 stands for n.
using TByteSet = std::array<quint8, 32>;

inline bool ByteSetHas(const TByteSet &set, int n) { return (set[size_t(n >> 3)] >> (n & 7)) & 1; }
inline void ByteSetInclude(TByteSet &set, int n) { set[size_t(n >> 3)] |= quint8(1u << (n & 7)); }
inline void ByteSetExclude(TByteSet &set, int n) { set[size_t(n >> 3)] &= quint8(~(1u << (n & 7))); }
bool ByteSetIsEmpty(const TByteSet &set);

// The block and the bit of a value outside 0..255: the quotient by 256 truncated towards zero,
// and the magnitude of the remainder.
inline qint32 IntSetRangeOf(qint32 value) { return value / 256; }
inline int IntSetBitOf(qint32 value) { return value % 256 < 0 ? -(value % 256) : value % 256; }

// One block of 256 values.
class TIntSetByteSubSet {
public:
    TByteSet Bits{};
    qint32 RangeIndex; // 0x80000001 until fixed

    TIntSetByteSubSet();
    // The value's range must be the block's (a block not yet fixed takes it); else EIntSetError.
    void AddValue(qint32 value);
    void RemoveValue(qint32 value);
    bool HasValue(qint32 value) const;
    bool IsEmpty() const { return ByteSetIsEmpty(Bits); }
    // Makes target when missing; copies range and bits.
    void CopyTo(std::unique_ptr<TIntSetByteSubSet> &target) const;

private:
    void CheckRange(qint32 value) const;
};

// The blocks of one set, ascending by range index, one block per range.
class TByteSetsCollection {
public:
    qint32 Count() const { return qint32(FItems.size()); }
    TIntSetByteSubSet *At(qint32 index) const { return FItems[size_t(index)].get(); }
    // The block of the value's range, or none.
    TIntSetByteSubSet *FindSubSet(qint32 value) const { return FindRange(IntSetRangeOf(value)); }
    TIntSetByteSubSet *FindRange(qint32 rangeIndex) const;
    // Inserts a block of a range not yet present; answers it.
    TIntSetByteSubSet *Insert(std::unique_ptr<TIntSetByteSubSet> block);
    // Adds blocks in any order in linear time when they come sorted (else one sort): a range
    // present twice, or already present, gets the union of the bits.
    void Merge(std::vector<std::unique_ptr<TIntSetByteSubSet>> blocks);
    void Free(TIntSetByteSubSet *block);

private:
    std::vector<std::unique_ptr<TIntSetByteSubSet>> FItems;
};

class TIntSet {
public:
    TIntSet();
    // CreateFrom: the low set starts as the given set of 0..255.
    explicit TIntSet(const TByteSet &lowSet);
    ~TIntSet();
    TIntSet(const TIntSet &) = delete;
    TIntSet &operator=(const TIntSet &) = delete;

    void Clear();
    void Include(qint32 value);
    void AddByteSet(const TByteSet &set);
    void Exclude(qint32 value);
    bool Contains(qint32 value) const;
    bool IsEmpty() const;
    qint32 LowBound() const;
    qint32 HighBound() const;
    // Clears target (made when missing) and copies every value into it.
    void CopyTo(std::unique_ptr<TIntSet> &target) const;
    void CopyTo(TIntSet &target) const;

    // The stored form: a 32-bit length, then the bytes (see the implementation).
    void WriteData(TObjectStream &stream) const;
    // Overwrites the low set and the undefined flag and adds the blocks read to those present.
    // Raises EObjectStream for data that cannot be a stored set.
    void ReadData(TObjectStream &stream);

    const TByteSet &LowSet() const { return FLowSet; }
    bool HasUndefined() const { return FUndefined != 0; }
    const TByteSetsCollection *Blocks() const { return FBlocks.get(); }
    const TIntSetByteSubSet *QuickReference() const { return FQuick; }

private:
    quint8 FUndefined = 0;
    TByteSet FLowSet{};
    TIntSetByteSubSet *FQuick = nullptr; // the block of range 1, owned by FBlocks
    std::unique_ptr<TByteSetsCollection> FBlocks;
};

// ------------------------------------------------------------- item arrays of the 16-bit format

// Reads count, capacity and item size; answers the count. The items must fit in the bytes left.
qint32 ReadArrayHeader16(TObjectStream &stream);
// Writes count, the count again and the item size.
void WriteArrayHeader16(TObjectStream &stream, qint32 count, qint32 itemSize);
// Reads the header and moves past the items; answers the count.
qint32 SkipArray16(TObjectStream &stream);
