/*
 * Builds a small house by typing rows of text sources into the project's own items and fields,
 * then has the project check, calculate, draw and save itself. WriteSampleProject drives it:
 * template values first, the sample's values, constructions and rooms over them, then the design,
 * then the drawings that depend on it. Faults are thrown as ECatalogueSource, so nothing after a
 * bad row runs. The parts and catalogues are reached through global accessors such as
 * DM_DatRoomsZRG, so the module structs must be alive before anything is entered.
 */
#include "SampleProject.h"
#include "CatalogueSource.h"
#include "SampleDrawings.h"
#include "TemplateProject.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "graph/GraphRegistration.h"
#include "graph/module/ProjectDrawings.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "records/values/ErrorsWriter.h"
#include "results/ResultsRegistration.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "valves/runs/DatPipes.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/coils/DMUFRadTsOpt.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// Returns the exception instead of throwing it, so callers write "throw Fault(...)". The row is
// the index used in the loops, starting at 0; LineOf turns it into the line shown to the reader.
ECatalogueSource Fault(const TCatalogueSource &source, qint32 row, const QString &what)
{
    return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
}

// A length as the designer types it: the source's text, which the field keeps.
QString Typed(const TCatalogueSource &source, qint32 row, const QString &column)
{
    source.Real(row, column); // a number, else refused with its line
    return source.Cell(row, column);
}

} // namespace

// Serves the template and the sample alike. Each row sets the one default control set again, so
// after several rows the control of the last row stands, and a later call replaces the control of
// an earlier one.
void EnterFloorConstructions(const QString &fileName)
{
    const TCatalogueSource floors = TCatalogueSource::FromFile(fileName);
    TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
    if (!constructions)
        throw ECatalogueSource(QStringLiteral("no construction catalogue"));
    for (qint32 row = 0; row < floors.RowCount(); ++row) {
        // The unique_ptr owns the item until the catalogue has taken it, so a throw on a bad cell
        // or an unknown system frees the half-filled item.
        auto item = std::make_unique<TCatUFRadiatorItem>();
        item->SetSymbol(floors.Cell(row, QStringLiteral("Symbol")));
        TDatUFRadSystem &system = *item->GetUFRadSystem();
        system.SetD_DisplaySymbol(floors.Cell(row, QStringLiteral("System")));
        // Setting the display symbol reports nothing, so the system item behind it is queried to
        // learn whether the name was found.
        if (!system.GetUFSystemItem())
            throw Fault(floors, row, QStringLiteral("no shipped system \"%1\"").arg(floors.Cell(row, QStringLiteral("System"))));
        system.SetD_PipesDisplaySymbol(floors.Cell(row, QStringLiteral("Rohr")));
        system.SetD_ForTmin(Typed(floors, row, QStringLiteral("Tmin")));
        system.SetD_ForTmax(Typed(floors, row, QStringLiteral("Tmax")));
        system.SetD_ForTstep(Typed(floors, row, QStringLiteral("Tstep")));
        system.SetD_ForDnMin(Typed(floors, row, QStringLiteral("DnMin")));
        system.SetD_ForDnMax(Typed(floors, row, QStringLiteral("DnMax")));
        system.SetD_ENRadiatorType(0);
        system.SetD_FloorCovering(1);
        system.SetD_ScreedDisplaySymbol(floors.Cell(row, QStringLiteral("Estrich")));
        // Thicknesses are entered twice from the same cell: the typed text into the "For" field
        // and the parsed number into the plain one. A cell "45" gives the text "45" and the number
        // 45; setting just one would let the two disagree.
        system.SetD_ForScreedD(Typed(floors, row, QStringLiteral("dEstrich")));
        system.SetD_ScreedD(floors.Real(row, QStringLiteral("dEstrich")));
        system.SetD_InsulationDisplaySymbol(floors.Cell(row, QStringLiteral("Daemmung")));
        system.SetD_ForInsulationD(Typed(floors, row, QStringLiteral("dDaemmung")));
        system.SetD_InsulationD(floors.Real(row, QStringLiteral("dDaemmung")));
        // The DN and spacing table of the ranges entered (built when the pipe was chosen, from the
        // default's ranges) and the layers of the materials entered, as reading the project gives.
        system.RebuildDnTable();
        item->UpdateLinks();
        if (constructions->Cat()->AddItem(item.get(), false) < 0)
            throw Fault(floors, row, QStringLiteral("the construction catalogue refused the item"));
        // Reached only after AddItem returned an index of 0 or more; letting go of the pointer
        // keeps the unique_ptr from deleting an item the catalogue now holds.
        item.release();
        if (TDefDatUFRadAttomationSystem *control = DefaultControlSet())
            control->SetD_DisplaySymbol(floors.Cell(row, QStringLiteral("Regelung")));
    }
}

// Needs a TTemplateCatalogueModules already alive, because the plates, system elements and systems
// opened here are its members and are used without a null check. The data folder must also be set
// beforehand, since the producers are opened from it.
TCalculationModules::TCalculationModules()
{
    TDM_CatProducers::Instance().OpenCatalogues(CatalogueDataFolder(), true);
    CreateMaterialModules(&Owner);
    DM_CatBCMatLam()->LoadCatalogue(true, true, true);
    DM_CatBCMatR()->LoadCatalogue(true, true, false);
    DM_CatUFPlates()->OpenIndexedCatalogue(true, false, true, false);
    DM_CatUFSystemElements()->OpenIndexedCatalogue(true, false, true, true);
    DM_CatUFSystems()->OpenIndexedCatalogue(true, false, true, true);
    Automation.OpenIndexedCatalogue(true, false, true, true);
    AutomationElements.OpenIndexedCatalogue(true, false, true, true);
    // The sets bound to their catalogues as at start-up.
    RegisterResultSets(&Sets, &Producers, &Valves, &Fittings, &Radiators, &Pipes, &UF);
}

QString SampleProjectFileName() { return QStringLiteral("Beispiel.zrg"); }

// Rows must be sorted by storey and group, because a new item is added whenever the name differs
// from the row before. Storeys A, A, B give two floors; A, B, A would give three.
void EnterSampleProject(const QString &sourceFolder, TDM_Dat &root)
{
    ApplyProjectValues(QDir(sourceFolder).filePath(QStringLiteral("Beispiel_Werte.tsv")), root);
    EnterFloorConstructions(QDir(sourceFolder).filePath(QStringLiteral("Beispiel_Fussboden.tsv")));
    const TCatalogueSource rooms = TCatalogueSource::FromFile(QDir(sourceFolder).filePath(QStringLiteral("Beispiel.tsv")));
    TDM_DatRoomsZRG *part = DM_DatRoomsZRG();
    if (!part)
        throw ECatalogueSource(QStringLiteral("the project has no rooms"));
    // Floor-coil rooms all get the construction of the first row, read again here from the source
    // that was just entered; it is empty if the source has no rows.
    const QString construction = [&sourceFolder] {
        const TCatalogueSource floors = TCatalogueSource::FromFile(QDir(sourceFolder).filePath(QStringLiteral("Beispiel_Fussboden.tsv")));
        return floors.RowCount() > 0 ? floors.Cell(0, QStringLiteral("Symbol")) : QString();
    }();
    // Symbol and level are set before the item is added. No parent is passed, only the level
    // (floor 0, group 1, room 2), so a floor and its group have to be added before their rooms.
    auto add = [part](TCatItem *item, const QString &symbol, quint16 level) {
        item->SetSymbol(symbol);
        item->SetTreeLevel(level);
        part->Cat()->AddItem(item, true);
    };
    QString storey, group;
    for (qint32 row = 0; row < rooms.RowCount(); ++row) {
        if (rooms.Cell(row, QStringLiteral("Geschoss")) != storey) {
            storey = rooms.Cell(row, QStringLiteral("Geschoss"));
            add(new TDatFloor(), storey, 0);
            // Forgetting the group makes the next test succeed even if the new storey's group has
            // the same name as the last one, so each storey gets its own group.
            group.clear();
        }
        if (rooms.Cell(row, QStringLiteral("Gruppe")) != group) {
            group = rooms.Cell(row, QStringLiteral("Gruppe"));
            add(new TDatRoomGroup(), group, 1);
        }
        const qint32 system = rooms.Integer(row, QStringLiteral("Heizsystem"));
        // Tested before the room is created, so a wrong system adds no room.
        if (system != 4 && system != 5)
            throw Fault(rooms, row, QStringLiteral("heating system 4 (radiators) or 5 (floor coils)"));
        auto *room = new TDatRoomZRG();
        add(room, rooms.Cell(row, QStringLiteral("Raum")), 2);
        room->SetD_RoomType(1);
        room->SetD_ForA(Typed(rooms, row, QStringLiteral("A")));
        room->SetD_A(rooms.Real(row, QStringLiteral("A")));
        room->SetD_ForHeight(Typed(rooms, row, QStringLiteral("H")));
        room->SetD_Height(rooms.Real(row, QStringLiteral("H")));
        room->SetD_ExternalWalls(1);
        // The storey type follows from the heating system, not from the storey's name: 1 for floor
        // coils, 2 for radiators.
        room->SetD_StoreyTyp(system == 5 ? 1 : 2);
        room->SetD_HeatingSystem(system);
        if (system == 5) {
            room->SetD_DefUFRadiatorDisplaySymbol(construction);
            room->SetD_AutoModeForCalcUFRad(false);
        }
        room->SetD_ForQHLc(Typed(rooms, row, QStringLiteral("QHLc")));
        room->SetD_QHLc(rooms.Real(row, QStringLiteral("QHLc")));
    }
}

void WriteSampleProject(const QString &sourceFolder, const QString &targetFolder)
{
    // The drawings' objects and the drawn runs' lengths.
    RegisterGraphClasses();
    const QString savedData = CatalogueDataFolder();
    SetCatalogueDataFolder(targetFolder);
    // Declared before the modules, so it runs after they are destroyed, and also when a fault is
    // thrown.
    const auto restore = qScopeGuard([&savedData] { SetCatalogueDataFolder(savedData); });
    TTemplateCatalogueModules modules;
    TCalculationModules calculation;
    const TNewDocumentStamp stamp;
    QObject owner;
    TDM_Dat root;
    root.CreateParts(&owner);
    root.RegisterParts();
    root.ResolveFieldGroups();
    ApplyTemplateValues(sourceFolder, root);
    EnterTemplateConstructions(sourceFolder);
    // Comes after the template's values and constructions, so where both set the same project
    // field or the control set, the sample's entry stands.
    EnterSampleProject(sourceFolder, root);
    TErrorsWriter writer;
    {
        const TErrorsWriterScope scope(&writer);
        DM_DatRoomsZRG()->CheckAllItems();
    }
    if (writer.Count() > 0)
        throw ECatalogueSource(QStringLiteral("%1: the check reports \"%2\"").arg(SampleProjectFileName(), writer.Item(0)->GetText()));
    DM_DatRoomsZRG()->CalculateProject();
    // Drawn after the design, whose radiator lengths and coil spacings the drawings show.
    TDM_ProjectDrawings drawings(&owner);
    DrawSampleProject(QDir(sourceFolder).filePath(SampleDrawingsFileName()));
    {
        // The writer can be used again because it is still empty here: an entry from the first
        // check would already have thrown.
        const TErrorsWriterScope scope(&writer);
        DM_DatPipes()->CheckDrawnItems(true);
    }
    if (writer.Count() > 0)
        throw ECatalogueSource(QStringLiteral("%1: the check of the runs reports \"%2\"").arg(SampleProjectFileName(), writer.Item(0)->GetText()));
    const QString file = QDir(targetFolder).filePath(SampleProjectFileName());
    // The old file is removed only now, so a fault in a source or a check leaves an earlier sample
    // in place.
    QFile::remove(file);
    root.SetFileName(file);
    if (!root.SaveDocument())
        throw ECatalogueSource(QStringLiteral("%1: cannot be written").arg(file));
    // Clears files named "Beispiel.~zrg" or starting with "Beispiel.zrg."; the second pattern
    // needs a further dot, so the project just saved does not match.
    for (const QString &leftover : QDir(targetFolder).entryList({QStringLiteral("Beispiel.~zrg"), SampleProjectFileName() + QStringLiteral(".*")}, QDir::Files))
        QFile::remove(QDir(targetFolder).filePath(leftover));
}
