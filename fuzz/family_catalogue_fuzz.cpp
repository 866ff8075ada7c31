// The product families "Rodziny.fam": families of every type with their member lists, read by the
// catalogue from memory through the catalogue file hook; each family's members are resolved (in the
// families catalogue itself, and in the radiator catalogue of a module), copied and stored again.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "records/RecordsRegistration.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/RoomsRegistration.h"
#include "rooms/families/CatFamilyItem.h"
#include "rooms/families/CatRadiatorFamilies.h"

namespace {

// One function gives the path, so the name asked for does not change from input to input.
QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Rodziny.fam"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterRoomsClasses();
    InstallCatalogueBytes(&CatRadiatorFamiliesVerInfo);
}

// Makes one family at tree level 1 and returns a bare pointer, which Seeds passes straight to
// AddItem. An empty member list is allowed and leaves the family without members.
TCatRadiatorFamilyItem *SeedFamily(const QString &symbol, qint32 typ, std::initializer_list<const char *> members)
{
    auto *family = new TCatRadiatorFamilyItem;
    family->SetSymbol(symbol);
    family->SetTyp(typ);
    family->SetTreeLevel(1);
    for (const char *member : members)
        family->InsertMember(-1, QString::fromLatin1(member));
    return family;
}

void Seeds(TFuzzSeeds &seeds)
{
    // Takes the stream hook out before the seed catalogue is built and written, so OpenStream
    // plays no part in making the seed.
    CatalogueFileHooks().OpenStream = nullptr;
    TCat cat;
    cat.SetSorted(false);
    cat.AddItem(SeedFamily(QStringLiteral("HK"), FamilyTyp::Radiators, {"PLY22", "CZL600"}), false);
    // Manifold families name each other.
    cat.AddItem(SeedFamily(QStringLiteral("WV"), FamilyTyp::ApartmentManifolds, {"WV", "WV-2"}), false);
    // WV lists itself and WV-2, and WV-2 lists WV, so resolving members meets both a direct
    // self-reference and a cycle of two.
    cat.AddItem(SeedFamily(QStringLiteral("WV-2"), FamilyTyp::ApartmentManifolds, {"WV"}), false);
    // A family with no members, and with its type given as a plain number instead of a FamilyTyp
    // name.
    cat.AddItem(SeedFamily(QStringLiteral("LEER"), 7, {}), false);
    AddCatalogueSeed(seeds, QStringLiteral("families"), cat, CatRadiatorFamiliesVerInfo());
}

void Run(const QByteArray &data)
{
    // The writer is declared before the scope that points to it, so the scope ends first and never
    // refers to a destroyed writer.
    TErrorsWriter messages;
    TErrorsWriterScope scope(&messages);
    RunCatalogueFile(data, CatalogueName(), CatRadiatorFamiliesVerInfo(), QStringLiteral("family catalogue"),
                     [](TCat &cat) {
                         for (qint32 i = 0; i < cat.GetCount() && i < 64; ++i) {
                             // The file decides which classes the catalogue holds, so an entry may
                             // be something other than a family; such entries are skipped.
                             auto *family = dynamic_cast<TCatFamilyItem *>(cat.GetCatItem(i));
                             if (!family)
                                 continue;
                             // A member can come back null and is then passed over. GetCatItem is
                             // called for the look-up itself, and its result is dropped. The limit
                             // of 64 applies to the families and again to the members of each, so
                             // at most 4096 members are resolved.
                             for (qint32 m = 0; m < family->MemberCount() && m < 64; ++m)
                                 if (TCustomFamilyItem *member = family->Member(m))
                                     member->GetCatItem();
                             family->GetPictureItem();
                             family->GetDefPictureSymbol();
                             // The copy is freed at the end of each pass, before the next family
                             // is taken.
                             std::unique_ptr<TStreamableObject> copy(family->MakeCopy());
                         }
                     });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
