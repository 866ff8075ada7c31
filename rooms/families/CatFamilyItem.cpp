/*
 * Keeps a family's member entries and turns their symbols into catalogue products on demand. A
 * member reaches the catalogue through its back pointer to the family, so that pointer has to be
 * set whenever an entry is inserted, loaded or copied; InsertMember and AdoptMembers do this. The
 * first successful look-up is stored as the member's link and used until the symbol changes.
 * Picture queries build on this, passing from the family to its first resolved member.
 */
#include "rooms/families/CatFamilyItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatBlockSeam.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"

#include <QSet>

ZRG_STREAM_CLASS_INHERITED(TCustomFamilyItem, TSymbolAnd_CatItem)
ZRG_STREAM_CLASS(TCatFamilyItem, TSDPPicBloCatItem, 668)

// ------------------------------------------------------------------ TCustomFamilyItem

TCustomFamilyItem::TCustomFamilyItem() = default;
TCustomFamilyItem::~TCustomFamilyItem() = default;

void TCustomFamilyItem::SetSymbol(const QString &value)
{
    const QString symbol = value.trimmed().toUpper();
    // Compared after trimming and raising, so " ab1 " set over "AB1" changes nothing and keeps the
    // product found.
    if (symbol == GetSymbol())
        return;
    // GetCatItem prefers the link to the symbol, so an old link left here would go on answering
    // for the new symbol.
    SetCatItemLink(nullptr);
    SetSymbolField(symbol);
}

TCatItem *TCustomFamilyItem::GetCatItem() const
{
    if (TCatItem *product = GetCatItemLink())
        return product;
    TCustomCat *cat = FFamily ? FFamily->GetMembersCat() : nullptr;
    if (!cat || GetSymbol().isEmpty())
        return nullptr;
    TCatItem *found = nullptr;
    try {
        found = cat->FindBySymbol(GetSymbol(), true);
    } catch (const std::exception &) {
        found = nullptr;
    }
    // A family is never its own member.
    if (found == FFamily)
        return nullptr;
    // The product is cached although the method is const. A failed search stores null, so the next
    // call searches again and a product added later is still found.
    const_cast<TCustomFamilyItem *>(this)->SetCatItemLink(found);
    return found;
}

TLinesItem *TCustomFamilyItem::GetLinkedItem() const { return FFamily; }

void TCustomFamilyItem::CopyFieldsTo(TStreamableObject &target)
{
    TSymbolAnd_CatItem::CopyFieldsTo(target);
    static_cast<TCustomFamilyItem &>(target).FFamily = FFamily;
}

// ------------------------------------------------------------------ TCatFamilyItem

TCatFamilyItem::TCatFamilyItem()
    : FMembers(std::make_unique<TObjectCollection>(0, &TCustomFamilyItem::StaticClass()))
{
}

TCatFamilyItem::~TCatFamilyItem() = default;

const TStreamClass &TCatFamilyItem::MemberClass() const { return TCustomFamilyItem::StaticClass(); }

qint32 TCatFamilyItem::MemberCount() const { return FMembers->Count(); }

TCustomFamilyItem *TCatFamilyItem::Member(qint32 index) const { return FMembers->ItemAs<TCustomFamilyItem>(index); }

TLinesItem *TCatFamilyItem::GetSubItem(qint32 index) const { return Member(index); }

TCustomFamilyItem *TCatFamilyItem::InsertMember(qint32 index, const QString &symbol)
{
    const TStreamClass &cls = MemberClass();
    // The pointer owns the new entry until its class is checked; one that is no TCustomFamilyItem
    // is freed on return.
    std::unique_ptr<TStreamableObject> made(cls.Factory ? cls.Factory() : nullptr);
    auto *member = dynamic_cast<TCustomFamilyItem *>(made.get());
    if (!member)
        return nullptr;
    made.release();
    member->SetFamily(this);
    member->SetSymbol(symbol);
    // With three members, 0 to 2 insert before that entry, while 3 or -1 append.
    if (index >= 0 && index < FMembers->Count())
        FMembers->InsertAt(index, member);
    else
        FMembers->Insert(member);
    return member;
}

void TCatFamilyItem::DeleteMember(qint32 index)
{
    if (index >= 0 && index < FMembers->Count())
        FMembers->FreeAt(index);
}

TCustomFamilyItem *TCatFamilyItem::FirstResolvedMember() const
{
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomFamilyItem *member = Member(i); member && member->GetCatItem())
            return member;
    return nullptr;
}

namespace {
// The families whose picture is being looked up: families that name each other as members end the
// search instead of recursing.
thread_local QSet<const TCatFamilyItem *> GPictureSearch;
} // namespace

TLinesItem *TCatFamilyItem::GetPictureItem() const
{
    if (!GetPictureSymbol().trimmed().isEmpty())
        return TSDPPicBloCatItem::GetPictureItem();
    // If A has only B as member and B only A, A asks B, B asks A again, and A is found in the set:
    // the answer is no picture.
    if (GPictureSearch.contains(this))
        return nullptr;
    GPictureSearch.insert(this);
    TLinesItem *picture = nullptr;
    if (const TCustomFamilyItem *member = FirstResolvedMember())
        picture = member->GetCatItem()->GetPictureItem();
    // Without the removal the next query for this family on the same thread would find it listed
    // and answer no picture.
    GPictureSearch.remove(this);
    return picture;
}

QString TCatFamilyItem::GetDefPictureSymbol() const
{
    if (!GetPictureSymbol().trimmed().isEmpty())
        return QString();
    const TLinesItem *picture = GetPictureItem();
    return IsCatBlockItem(picture) ? picture->GetSymbol() : QString();
}

bool TCatFamilyItem::IsEmpty() const { return TSDPPicBloCatItem::IsEmpty() && MemberCount() == 0; }

void TCatFamilyItem::AdoptMembers()
{
    for (qint32 i = 0; i < FMembers->Count(); ++i)
        if (TCustomFamilyItem *member = Member(i))
            member->SetFamily(this);
}

void TCatFamilyItem::Load(TObjectStream &stream)
{
    // Reads in the order Store writes: base fields, level, members. The family pointer is not in
    // the stream, so AdoptMembers follows the loading.
    TSDPPicBloCatItem::Load(stream);
    FTreeLevel = stream.ReadInt16();
    FMembers->FreeAll();
    FMembers->LoadOfClass(&MemberClass(), stream);
    AdoptMembers();
}

void TCatFamilyItem::Store(TObjectStream &stream)
{
    TSDPPicBloCatItem::Store(stream);
    stream.WriteInt16(FTreeLevel);
    FMembers->StorePlain(stream);
}

void TCatFamilyItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatFamilyItem &>(target);
    t.FTreeLevel = FTreeLevel;
    TStreamableObject *copy = nullptr;
    FMembers->GetCopy(copy);
    // The target takes over the copied collection and drops its own. A member's CopyFieldsTo
    // passes on the source family, so the copies must be adopted by the target or they would look
    // up products through the source.
    t.FMembers.reset(static_cast<TObjectCollection *>(copy));
    t.AdoptMembers();
}
