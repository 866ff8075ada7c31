#pragma once
// The blocks of valves, fittings and manifolds: finding a block of the valve catalogue's block
// catalogue by symbol (ignoring case, for the diagram or the plan, or exactly), the type blocks of
// the valve types, the pictures, and the manifold blocks whose length follows the outlet count.
//
// A manifold block "<base>_<D|P|C>_<n>" is taken from the block catalogue when it holds one;
// else it is composed from the type's block: a copy stretched to n outlets, with the parts
// "<base>_LEFT_END", "<base>_ITEM" (n times) and "<base>_RIGHT_END" inserted, kept in the block
// catalogue for the next request. Drawing kinds: 0 diagram, 1 plan, 3 a third kind named "_C";
// any other kind counts as diagram.
#include "catalogue/items/CatBlockSeam.h"

#include <QString>

class TCustomCat;
class TCustomLookUp;
class TLinesItem;

// What a composed manifold block keeps of its composition.
class TManifoldBlockAddData : public TBlockAddData {
public:
    std::unique_ptr<TBlockAddData> Clone() const override;

    qint32 TotalLength = 0;
    TLinesItem *LeftEnd = nullptr;
    TLinesItem *Item = nullptr;
    TLinesItem *RightEnd = nullptr;
    qint32 LeftWidth = 0;
    qint32 Pitch = 0;
    qint32 RightWidth = 0;
};

class TValveBlocks {
public:
    // Blocks: the block catalogue; Types: the type look-up whose rows carry the type blocks.
    TValveBlocks(TCustomCat *blocks, TCustomCat *pictures, TCustomLookUp *types);

    // The type's diagram (plan) block of the row with code type + offset, mirrored; none when the
    // code has no row or the row no block.
    TLinesItem *GetTypeDiagramBlock(qint32 type, bool mirrorV, qint32 offset, bool mirrorH) const;
    TLinesItem *GetTypePlanBlock(qint32 type, bool mirrorV, qint32 offset, bool mirrorH) const;
    // The first block for diagrams (plans) whose symbol equals the symbol ignoring case, mirrored;
    // else the default block when wanted, else none.
    TLinesItem *FindDiagramBlock(const QString &symbol, bool mirrorV, bool wantDefault, bool mirrorH) const;
    TLinesItem *FindPlanBlock(const QString &symbol, bool mirrorV, bool wantDefault, bool mirrorH) const;
    // The first block with exactly that symbol usable for the kind (plan for 1, else diagram).
    TLinesItem *FindBlockExact(const QString &symbol, qint32 kind) const;
    // The picture with the symbol when it is a block, as its original; none else.
    TLinesItem *GetPictureBlock(const QString &symbol) const;

    // The name of a manifold block: the base (else the type's text id, else "ERROR"), the kind's
    // suffix and the outlet count.
    QString ManifoldBlockName(qint32 kind, const QString &base, qint32 type, qint32 outlets) const;
    // The manifold block of the outlet count (see the head of this file), mirrored; without a base
    // block the default block when wanted, else none.
    TLinesItem *GetManifoldBlock(qint32 kind, const QString &base, qint32 type, qint32 outlets, bool mirrorV,
                                 bool mirrorH, bool wantDefault) const;

    // The diagram block of a manifold item of the types 31-33, 181-183, 185-188, 195, 196 with
    // Outlets outlets (a placed manifold passes its own count): composed on the item's diagram
    // block symbol plus the suffix, else on the type plus the request's code offset.
    TLinesItem *ManifoldDiagramBlock(const QString &diagramSymbol, const QString &suffix, qint32 type,
                                     qint32 offset, qint32 outlets) const;
    static bool IsManifoldType(qint32 type);

    // The original of a copy, mirrored as asked.
    static TLinesItem *Mirrored(TLinesItem *block, bool mirrorV, bool mirrorH);

private:
    TLinesItem *TypeBlock(qint32 code, bool forPlan) const;
    TLinesItem *FindBlock(const QString &symbol, bool forPlan) const;
    TLinesItem *ComposeManifoldBlock(TLinesItem *base, qint32 kind, qint32 type, qint32 outlets) const;

    TCustomCat *FBlocks;
    TCustomCat *FPictures;
    TCustomLookUp *FTypes;
};
