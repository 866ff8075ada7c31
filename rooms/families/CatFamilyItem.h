#pragma once
// Product families: a catalogue item that lists the symbols of its members, with an indentation
// level for tree lists. A member resolves to the product of its symbol in the family's members
// catalogue (the catalogue owning the family, unless a kind of family names another) and keeps it.
//
// Stream: the picture-and-block item's fields, int16 TreeLevel, int32 member count and the members
// in their stored form (symbol, or the symbol of the linked product) without class codes.
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/items/SeriesItems.h"

#include <memory>

class TCatFamilyItem;
class TObjectCollection;

class TCustomFamilyItem : public TSymbolAnd_CatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomFamilyItem();
    ~TCustomFamilyItem() override;

    TCatFamilyItem *GetFamily() const { return FFamily; }
    void SetFamily(TCatFamilyItem *family) { FFamily = family; }
    // Trimmed and in capitals; a new symbol forgets the product found for the old one.
    void SetSymbol(const QString &value) override;
    // The product of the symbol in the family's members catalogue (case ignored), found once.
    TCatItem *GetCatItem() const override;
    // The family.
    TLinesItem *GetLinkedItem() const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TCatFamilyItem *FFamily = nullptr; // the family owns the member
};

class TCatFamilyItem : public TSDPPicBloCatItem {
    Q_GADGET
    Q_PROPERTY(qint32 TreeLevel READ GetTreeLevelValue WRITE SetTreeLevelValue)
    ZRG_LINES_ITEM()
public:
    TCatFamilyItem();
    ~TCatFamilyItem() override;

    // The indentation in tree lists (the field allows 0 to 255).
    quint16 GetTreeLevel() const override { return quint16(FTreeLevel); }
    void SetTreeLevel(quint16 value) override { FTreeLevel = qint16(value); }
    qint32 GetTreeLevelValue() const { return FTreeLevel; }
    void SetTreeLevelValue(qint32 value) { FTreeLevel = qint16(value); }

    // The class of the member entries.
    virtual const TStreamClass &MemberClass() const;
    // Where members are looked up: the catalogue owning the family.
    virtual TCustomCat *GetMembersCat() const { return GetOwnerCat(); }
    // A family has no picture catalogue of its own.
    virtual TCustomCat *GetOwnPicturesCat() const { return nullptr; }

    // ---- members
    qint32 MemberCount() const;
    TCustomFamilyItem *Member(qint32 index) const;
    // A new entry of the member class, inserted at the index (appended outside the list).
    TCustomFamilyItem *InsertMember(qint32 index, const QString &symbol = QString());
    void DeleteMember(qint32 index);
    TObjectCollection &Members() { return *FMembers; }
    // The first member, in list order, whose product resolves; none.
    TCustomFamilyItem *FirstResolvedMember() const;

    qint32 GetSubItemCount() const override { return MemberCount(); }
    TLinesItem *GetSubItem(qint32 index) const override;

    // With an own picture symbol the base's picture, else the picture of the first resolved
    // member.
    TLinesItem *GetPictureItem() const override;
    // Without an own picture: the symbol of the first resolved member's picture when it is a block.
    QString GetDefPictureSymbol() const override;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void AdoptMembers();
    qint16 FTreeLevel = 0;
    std::unique_ptr<TObjectCollection> FMembers;
};
