// The automation catalogues ("Elementy systemow automatyki ogrzewania podlogowego.ufase",
// "Systemy automatyki ogrzewania podlogowego.ufas"): elements of the eight kinds with a bar's
// size rows and systems with their slots, read by the catalogue from memory through the catalogue
// file hook, then copied, compacted, asked for their sizes and selection rows, packed onto bars
// and stored. The first byte chooses the file.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "records/RecordsRegistration.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/AutomationSelection.h"
#include "underfloor/automation/AutomationSystemElementItem.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/automation/ConnectionBarMatSet.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"

#include <QFile>

namespace {

// Chooses between the elements file (true) and the systems file (false). CurrentVerInfo and
// CatalogueName both read it, so it has to be set before either is called; Seeds and Run do so.
bool GElements = false;

// Init hands this over as a function, not as a fixed format, because the choice changes from input
// to input.
TFileVerInfo &CurrentVerInfo()
{
    return GElements ? CatAutomationSystemsElementsVerInfo() : CatAutomationSystemsVerInfo();
}

QString CatalogueName()
{
    return FuzzScratchFolder() +
           (GElements ? QStringLiteral("/Elementy systemow automatyki ogrzewania podlogowego.ufase")
                      : QStringLiteral("/Systemy automatyki ogrzewania podlogowego.ufas"));
}

// Registers the classes from the general library up to the automation layer, then installs the
// hook.
void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterAutomationClasses();
    InstallCatalogueBytes(&CurrentVerInfo);
}

void SeedElements(TCat &cat)
{
    // Makes one element of each type, with values that differ by type: type 2 gets the symbol E2,
    // the price 21 and the supply system 3.
    for (qint32 type = 1; type <= KAutomationElementTypeCount; ++type) {
        TCustomAutomationSystemElementItem *element = NewAutomationElement(type);
        element->SetSymbol(QStringLiteral("E%1").arg(type));
        element->SetD_CatSymbol(QStringLiteral("B-%1").arg(type));
        element->SetPrice(10.5 * type);
        element->SetD_SystemZasilania(type % 3 + 1);
        // Only connection bars have size rows. The three rows get 4, 6 and 8 thermostat sections
        // and at most 8, 12 and 16 actuators.
        if (auto *bar = dynamic_cast<TListwaPolaczeniowa *>(element))
            for (qint32 r = 0; r < 3; ++r) {
                auto size = std::make_unique<TWielkoscListwy>();
                size->SetD_LiczbaSekcjiTermostatow(4 + 2 * r);
                size->SetD_LiczbaSilownikowSekcjiTermostatu(2);
                size->SetD_MaxLiczbaSilownikow(8 + 4 * r);
                size->SetD_CatSymbol(QStringLiteral("L-%1").arg(r));
                bar->AddSize(std::move(size));
            }
        cat.AddItem(element, false);
    }
}

void SeedSystems(TCat &cat)
{
    for (qint32 s = 0; s < 2; ++s) {
        auto system = std::make_unique<TCatAutomationSystemsItem>();
        system->SetSymbol(QStringLiteral("SYS%1").arg(s));
        system->SetTyp(s);
        // The slots name the symbols E1 to E6, in the pattern SeedElements uses. The last argument
        // is true for the even types in SYS0 and for the odd types in SYS1, so both values occur
        // for each type.
        for (qint32 type = 1; type <= 6; ++type)
            system->AddElement(type, QStringLiteral("E%1").arg(type), type % 2 == s);
        // release() gives up the pointer as the system passes to the catalogue, so it is not freed
        // at the end of the loop body.
        cat.AddItem(system.release(), false);
    }
}

void Seeds(TFuzzSeeds &seeds)
{
    // Takes out the hook that Init installed, so files opened while seeds are written are not
    // answered with an input's bytes.
    CatalogueFileHooks().OpenStream = nullptr;
    for (int file : {0, 1})
        for (int index : {0, 1}) {
            // Set before the catalogue is filled and CurrentVerInfo is asked, so content, format
            // and prefix byte agree. The loops give four seeds: each file with write index 0 (name
            // ending in 161) and -1 (ending in 160).
            GElements = file == 1;
            TCat cat;
            if (GElements)
                SeedElements(cat);
            else
                SeedSystems(cat);
            // The first byte of a seed chooses the file.
            AddCatalogueSeed(seeds, QStringLiteral("%1-%2").arg(GElements ? "elements" : "systems").arg(index ? 160 : 161),
                             cat, CurrentVerInfo(), -index, QByteArray(1, char(file)));
        }
    GElements = false;
}

// What the program does with loaded elements and systems.
void Exercise(TCat &cat)
{
    // Small fixed demands, so the work per element does not grow with numbers read from the input.
    TASESelectionParams params;
    params.UnitCount = 1;
    params.ThermostatCount = 3;
    params.ActuatorCount = 7;
    params.RoomCount = 3;
    TASEAllGroupsResult all;
    // The group belongs to the overall result. All elements of the catalogue add to this one
    // group, which CalcSummary totals after the loop.
    TASESingleGroupResult *group = all.AddGroup(QStringLiteral("G1"));
    for (qint32 i = 0; i < cat.GetCount(); ++i) {
        TCatItem *item = cat.GetCatItem(i);
        // Copied before the questions below are asked, so the copy is made from the item as
        // loaded.
        std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
        if (auto *element = dynamic_cast<TCustomAutomationSystemElementItem *>(item)) {
            element->GetSize();
            element->SelectForGroup(params, *group);
            if (auto *bar = dynamic_cast<TListwaPolaczeniowa *>(element)) {
                // Three sets with 1, 4 and 7 actuators, so the packing meets both small and larger
                // demands.
                std::vector<TThermostatServomotorsSet> sets(3);
                for (size_t r = 0; r < sets.size(); ++r)
                    sets[r].ActuatorCount = qint32(1 + 3 * r);
                TConnectionBarMatSet bars;
                bars.Pack(bar, sets);
                group->AddConnectionBars(bars);
                for (qint32 r = 0; r < bar->GetSizeCount(); ++r)
                    bar->GetSizeRow(r)->GetSize();
            }
        } else if (auto *system = dynamic_cast<TCatAutomationSystemsItem *>(item)) {
            // Goes beyond the types 1 to 6 that the seeds fill, so the lookup is also asked for
            // types without a slot.
            for (qint32 type = 1; type <= 8; ++type)
                system->GetDefaultSlot(type);
            system->HasProgrammer();
            for (qint32 s = 0; s < system->GetSlotCount(); ++s)
                system->GetSlot(s)->GetTyp();
        }
        // Comes last, after all questions to the item, and applies to items of either kind.
        item->Compact();
    }
    all.CalcSummary();
}

void Run(const QByteArray &data)
{
    // Without a first byte there is nothing to choose the file by.
    if (data.isEmpty())
        return;
    // Only the lowest bit counts: 0 and 2 choose the systems, 1 and 3 the elements. It is set
    // before the next call, whose name and format arguments depend on it; mid(1) then keeps the
    // choosing byte out of the file.
    GElements = data[0] & 1;
    RunCatalogueFile(data.mid(1), CatalogueName(), CurrentVerInfo(), QStringLiteral("automation catalogue"),
                     [](TCat &cat) { Exercise(cat); });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
