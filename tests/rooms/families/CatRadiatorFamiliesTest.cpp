/*
 * Checks families, which are lists of member symbols resolved into products of another catalogue.
 * The family's type picks that catalogue: radiators come from the living radiator module, pipes
 * from the installed services, and apartment manifolds from the catalogue the family itself sits
 * in. The tests follow a family from its members to its picture, through a file and a copy, and
 * into the module that edits it. What a member resolves to depends on the modules and services
 * present at that moment, so these are set up before a member is asked.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/streams/FileVerInfo.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "rooms/families/CatFamilyItem.h"
#include "rooms/families/CatRadiatorFamilies.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/RadiatorCatalogueSeam.h"
#include "tables/DBTabData.h"

#include <QDir>
#include <QFile>

namespace {

// A product that is its own picture block.
class TFamilyTestBlock : public TSDPCatItem, public ICatBlockItem {
public:
    explicit TFamilyTestBlock(const QString &symbol) { SetSymbol(symbol); }
    QRectF PictureExtents() const override { return QRectF(0, 0, 1, 1); }
    void DrawPicture(QPainter &, const QRectF &) const override {}
    bool ForDiagram() const override { return false; }
    bool ForPlan() const override { return false; }
    // There is no mirrored form, so a null pointer is returned and nothing has to be freed.
    TLinesItem *MirroredBlock(bool, bool) const override { return nullptr; }
};

// Returns a family the caller must own: the tests either hand it to a catalogue or wrap it in a
// unique_ptr.
TCatRadiatorFamilyItem *NewFamily(const QString &symbol, qint32 typ, std::initializer_list<const char *> members)
{
    auto *family = new TCatRadiatorFamilyItem;
    family->SetSymbol(symbol);
    family->SetTyp(typ);
    for (const char *member : members)
        family->InsertMember(-1, QString::fromLatin1(member));
    return family;
}

class CatRadiatorFamiliesTest : public CatalogueFoldersTest {
protected:
};

TEST_F(CatRadiatorFamiliesTest, FamilyPictureComesFromItsFirstResolvedMemberOrItsOwnPicture)
{
    // The family is never handed this module; it finds the products through the module being
    // alive.
    TDM_CatRadiators radiators;
    radiators.Cat()->AddItem(new TFamilyTestBlock(QStringLiteral("B")), false);
    TCat pipes;
    pipes.AddItem(new TFamilyTestBlock(QStringLiteral("ROHR")), false);
    TRadiatorCatalogueServices services;
    // The service captures the catalogue by reference; pipes is declared before the scope and
    // therefore outlives the installed service.
    services.PipeCatalogue = [&pipes]() -> TCustomCat * { return &pipes; };
    TRadiatorCatalogueServicesScope scope(services);

    // Pictures of the families sit in a catalogue of their own, apart from the families and from
    // the members' products.
    TCat families, familyPictures;
    families.SetPicturesCat(&familyPictures);
    familyPictures.AddItem(new TFamilyTestBlock(QStringLiteral("EIGENES")), false);
    TCatRadiatorFamilyItem *radiatorFamily = NewFamily(QStringLiteral("HK"), FamilyTyp::Radiators, {"A", "B"});
    // The small letters and the trailing blank are deliberate: the member must still end up as
    // ROHR.
    TCatRadiatorFamilyItem *pipeFamily = NewFamily(QStringLiteral("ROHRE"), FamilyTyp::Pipes, {"rohr "});
    families.AddItem(radiatorFamily, false);
    families.AddItem(pipeFamily, false);

    // "A" is not in the radiator catalogue: the picture is that of "B".
    ASSERT_NE(radiatorFamily->FirstResolvedMember(), nullptr);
    EXPECT_EQ(radiatorFamily->FirstResolvedMember()->GetSymbol(), QStringLiteral("B"));
    EXPECT_EQ(radiatorFamily->GetPictureItem(), radiators.Cat()->FindBySymbol(QStringLiteral("B"), false));
    EXPECT_EQ(radiatorFamily->GetDefPictureSymbol(), QStringLiteral("B"));
    // The unresolved member stays in the list with a null product; the search for a picture passes
    // over it.
    EXPECT_EQ(radiatorFamily->Member(0)->GetCatItem(), nullptr);

    // A pipe family's member is stored in capitals and found in the pipe catalogue.
    EXPECT_EQ(pipeFamily->Member(0)->GetSymbol(), QStringLiteral("ROHR"));
    EXPECT_EQ(pipeFamily->GetPictureItem(), pipes.FindBySymbol(QStringLiteral("ROHR"), false));
    // An own picture symbol takes the families' picture, whatever the members give.
    pipeFamily->SetPictureSymbol(QStringLiteral("EIGENES"));
    EXPECT_EQ(pipeFamily->GetPictureItem(), familyPictures.FindBySymbol(QStringLiteral("EIGENES"), false));
    // With an own picture chosen, no default symbol is given, although the member ROHR could still
    // be resolved.
    EXPECT_EQ(pipeFamily->GetDefPictureSymbol(), QString());
}

// Manifold families may contain one another, so the look-up runs in the catalogue holding the
// family and has to cope with circles.
TEST_F(CatRadiatorFamiliesTest, MembersOfOtherTypesAreLookedUpAmongTheFamiliesThemselves)
{
    TCat families;
    TCatRadiatorFamilyItem *manifolds = NewFamily(QStringLiteral("WV"), FamilyTyp::ApartmentManifolds, {"WV-2", "WV-9"});
    families.AddItem(manifolds, false);
    families.AddItem(NewFamily(QStringLiteral("WV-2"), FamilyTyp::ApartmentManifolds, {}), false);
    EXPECT_EQ(manifolds->GetMembersCat(), &families);
    EXPECT_EQ(manifolds->Member(0)->GetCatItem(), families.FindBySymbol(QStringLiteral("WV-2"), false));
    // WV-9 is in no catalogue, and the miss gives a null pointer while its neighbour WV-2 is
    // found.
    EXPECT_EQ(manifolds->Member(1)->GetCatItem(), nullptr);
    // Families naming each other have no picture, and looking for one ends.
    families.AddItem(NewFamily(QStringLiteral("WV-3"), FamilyTyp::ApartmentManifolds, {"WV"}), false);
    // WV now starts with WV-3, which names WV again. The search must leave this circle and go on
    // to WV-2, which has no members, and to the unknown WV-9, so it ends with nothing.
    manifolds->InsertMember(0, QStringLiteral("WV-3"));
    EXPECT_EQ(manifolds->GetPictureItem(), nullptr);
    EXPECT_EQ(manifolds->GetDefPictureSymbol(), QString());
    // Pipe and valve families find nothing while their subsystems have installed no catalogue.
    TRadiatorCatalogueServicesScope none{TRadiatorCatalogueServices()};
    // This family joins no catalogue, so the test owns it. Its member WV-2 does exist among the
    // families, yet a valve family must not find it there.
    std::unique_ptr<TCatRadiatorFamilyItem> valves(NewFamily(QStringLiteral("V"), FamilyTyp::Valves, {"WV-2"}));
    EXPECT_EQ(valves->GetMembersCat(), nullptr);
    EXPECT_EQ(valves->Member(0)->GetCatItem(), nullptr);
}

TEST_F(CatRadiatorFamiliesTest, FamilyFileRoundTripsAndLinksItsMembers)
{
    const QString file = Path(QStringLiteral("data/Rodziny.fam"));
    {
        // The writing catalogue is gone at the end of this block, so everything checked later
        // comes from the file.
        TCat cat;
        TCatRadiatorFamilyItem *family = NewFamily(QStringLiteral("HK"), FamilyTyp::Radiators, {"PLY22", "CZL600"});
        family->SetTreeLevel(3);
        family->SetPictureSymbol(QStringLiteral("BILD"));
        cat.AddItem(family, false);
        ASSERT_TRUE(cat.StoreToFile(file, &CatRadiatorFamiliesVerInfo(), true));
    }
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    // The signature is checked in the raw bytes because it is replaced in them further down.
    EXPECT_TRUE(bytes.contains("TOVCDRDF1.61"));

    TCat again;
    ASSERT_TRUE(again.LoadFromFile(file, &CatRadiatorFamiliesVerInfo(), false, false));
    auto *family = dynamic_cast<TCatRadiatorFamilyItem *>(again.FindBySymbol(QStringLiteral("HK"), false));
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->GetTreeLevel(), 3);
    ASSERT_EQ(family->MemberCount(), 2);
    EXPECT_EQ(family->Member(1)->GetSymbol(), QStringLiteral("CZL600"));
    for (qint32 i = 0; i < 2; ++i) {
        // The link back to the family must be set up again on loading, for both members.
        EXPECT_EQ(family->Member(i)->GetFamily(), family);
        EXPECT_EQ(family->Member(i)->GetLinkedItem(), family);
    }
    const QString second = Path(QStringLiteral("second.fam"));
    ASSERT_TRUE(again.StoreToFile(second, &CatRadiatorFamiliesVerInfo(), true));
    QFile out(second);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Writing the loaded catalogue gives the same bytes, which also covers fields this test does
    // not read one by one.
    EXPECT_EQ(out.readAll(), bytes);

    // Files of the earlier signature are read as well.
    QByteArray older = bytes;
    // Both signatures have the same length, so the rest of the file keeps its positions.
    older.replace("TOVCDRDF1.61", "TOVCDRDF1.60");
    const QString olderFile = Path(QStringLiteral("older.fam"));
    QFile write(olderFile);
    ASSERT_TRUE(write.open(QIODevice::WriteOnly));
    write.write(older);
    write.close();
    TCat old;
    ASSERT_TRUE(old.LoadFromFile(olderFile, &CatRadiatorFamiliesVerInfo(), false, false));
    EXPECT_NE(old.FindBySymbol(QStringLiteral("HK"), false), nullptr);

    // A copy carries the members and links them to the copy.
    std::unique_ptr<TCatFamilyItem> copy(static_cast<TCatFamilyItem *>(family->MakeCopy()));
    ASSERT_EQ(copy->MemberCount(), 2);
    // A link still pointing to the source would dangle once the source is deleted.
    EXPECT_EQ(copy->Member(0)->GetFamily(), copy.get());
}

TEST_F(CatRadiatorFamiliesTest, ModuleEditsMembersOnlyWhileTheCatalogueIsEdited)
{
    // The radiator module comes first, so that the member PLY22 can be resolved when the family is
    // selected.
    TDM_CatRadiators radiators;
    radiators.Cat()->AddItem(new TFamilyTestBlock(QStringLiteral("PLY22")), false);
    TDM_CatRadiatorFamilies module;
    EXPECT_EQ(module.GetClipboardFormatCode(), 10090);
    EXPECT_EQ(module.Cat()->GetFileName(), QStringLiteral("Rodziny.fam"));
    // The new item belongs to no catalogue yet, so the test has to own it.
    std::unique_ptr<TCatItem> made(module.CatGetNewItem());
    EXPECT_NE(dynamic_cast<TCatRadiatorFamilyItem *>(made.get()), nullptr);

    TCatRadiatorFamilyItem *family = NewFamily(QStringLiteral("HK"), FamilyTyp::Radiators, {"PLY22"});
    module.Cat()->AddItem(family, false);
    // Selecting the family is what fills the member table and the record of the shown product.
    module.CatItemSelChange(family);
    EXPECT_EQ(module.GetCurrentFamily(), family);
    EXPECT_EQ(module.TD_Items->GetRowCount(), 1);
    // The first member's product is shown.
    EXPECT_EQ(module.R_FamilyCatItem->LinkedObject(), radiators.Cat()->FindBySymbol(QStringLiteral("PLY22"), false));

    module.Cat()->SetDisplayMode(cdmViewItems);
    // In view mode both calls are refused and the member count stays at 1, so the refusal reaches
    // the family and not just the table.
    EXPECT_FALSE(module.TD_Items->InsertRow(0));
    EXPECT_FALSE(module.TD_Items->DeleteRow(0));
    EXPECT_EQ(family->MemberCount(), 1);
    module.Cat()->SetDisplayMode(cdmEditItems);
    EXPECT_TRUE(module.TD_Items->InsertRow(1));
    EXPECT_EQ(family->MemberCount(), 2);
    // Row 1 was added behind PLY22; deleting row 0 removes PLY22, and the one member left is the
    // new, still empty one.
    EXPECT_TRUE(module.TD_Items->DeleteRow(0));
    ASSERT_EQ(family->MemberCount(), 1);
    EXPECT_EQ(family->Member(0)->GetSymbol(), QString());

    // The member check takes products of the members catalogue and families, in any case.
    EXPECT_TRUE(module.IsKnownMember(QStringLiteral(" ply22")));
    // HK is no radiator; it is accepted as a family of the module's own catalogue.
    EXPECT_TRUE(module.IsKnownMember(QStringLiteral("hk")));
    EXPECT_FALSE(module.IsKnownMember(QStringLiteral("XYZ")));
}

} // namespace
