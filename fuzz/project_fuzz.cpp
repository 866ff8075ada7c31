// The project file: the document's load over the program's project parts (every part the layers
// make, registered in the program's order) and the drawings section after them, all or nothing.
// Only the stream-error family may leave a load pass; a failed load leaves an empty document that
// writes nothing, not even when saved.
#include "FuzzSupport.h"

#include "app/DiagnosticsShell.h"
#include "app/Startup.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/VarCat.h"
#include "graph/objects/GroupObject.h"
#include "graph/shapes/LabelObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/PointObject.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/module/ProjectDrawings.h"
#include "graph/document/VectPicture.h"
#include "graph/shapes/ZoneWithBorderArea.h"
#include "lib/messages/Exceptions.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "project/ProjectHooks.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "valves/placed/DatDzt.h"
#include "valves/runs/PipeRun.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "project/parts/DatVar.h"

#include <QDir>

namespace {

template <class F> void PassChecked(F &&pass)
{
    try {
        pass();
    } catch (const EStreamError &) {
        throw;
    } catch (const std::exception &e) {
        FuzzFinding(QStringLiteral("a project load pass raised %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        FuzzFinding(QStringLiteral("a project load pass raised an exception of no known class"));
    }
}

// The program's root module, reading from memory.
class TFuzzDocument : public TDM_Dat {
public:
    using TDM_Dat::TDM_Dat;
    QByteArray Bytes;
    bool ExecuteSaveDocumentDialog(QString &) override { return false; }
    bool ExecuteOpenDocumentDialog(QString &) override { return false; }
    void LoadParts1(TObjectStream &stream) override { PassChecked([&] { TDM_Dat::LoadParts1(stream); }); }
    void LoadParts2(TObjectStream &stream) override { PassChecked([&] { TDM_Dat::LoadParts2(stream); }); }
    void LoadParts3(TObjectStream &stream) override { PassChecked([&] { TDM_Dat::LoadParts3(stream); }); }
    void LoadParts4(TObjectStream &stream) override { PassChecked([&] { TDM_Dat::LoadParts4(stream); }); }

protected:
    std::unique_ptr<TObjectStream> OpenProjectStream(const QString &fileName) override
    {
        return OpenBytesAsFile(Bytes, fileName, ProjectFileVerInfo());
    }
};

TFuzzDocument *Document()
{
    static TFuzzDocument *document = [] {
        auto *owner = new QObject;
        auto *root = new TFuzzDocument(owner);
        CreateProjectModules(owner, root);
        return root;
    }();
    return document;
}

QString ProjectFolder() { return FuzzScratchFolder() + QStringLiteral("/project"); }

void Init()
{
    RegisterAllClasses();
    ProjectHooks().CatalogueDataFolder = [] { return FuzzScratchFolder() + QStringLiteral("/catalogues/"); };
    ProjectHooks().ExecuteFileDialog = [](bool, QString &, const QString &, const QString &, const QString &,
                                          qint32) { return false; };
    QDir().mkpath(ProjectFolder());
}

TCatItem *AddToTree(TCatItem *item, const QString &symbol, quint16 level)
{
    item->SetSymbol(symbol);
    item->SetTreeLevel(level);
    DM_DatRoomsZRG()->RoomsCat()->AddItem(item, true);
    return item;
}

// Two storeys with a room each; on the riser diagram a run with a valve and the first room's
// radiator, on the first plan the run, its label, the radiator and a zone, on the second a group.
void DrawProject()
{
    TDM_CustomDatVar *variables = DM_DatVar();
    variables->VarTemp->AddItem(new TCatVarItem(QStringLiteral("TE"), QStringLiteral("-20"), -20), true);
    auto *storey1 = static_cast<TDatFloor *>(AddToTree(new TDatFloor(), QStringLiteral("E1"), 0));
    auto *room1 = static_cast<TDatRoomZRG *>(AddToTree(new TDatRoomZRG(), QStringLiteral("R1"), 1));
    auto *storey2 = static_cast<TDatFloor *>(AddToTree(new TDatFloor(), QStringLiteral("E2"), 0));
    AddToTree(new TDatRoomZRG(), QStringLiteral("R2"), 1);
    TDM_ProjectDrawings *drawings = DM_ProjectDrawings();
    TLayer *diagram = drawings->RiserDiagram()->Layer(0);
    TLayer *plan1 = TDM_ProjectDrawings::StoreyPlan(storey1)->Layer(0);
    TVectPicture *second = TDM_ProjectDrawings::StoreyPlan(storey2);

    auto *run = new TDatPipe();
    auto *runLine = new TPolyLineObject(0, 0);
    runLine->AppendPoint({800, 0});
    diagram->AddObject(runLine);
    run->SetDiagramObject(runLine);
    auto *runPlan = new TPolyLineObject(100, 100);
    runPlan->AppendPoint({900, 100});
    plan1->AddObject(runPlan);
    run->SetPlanObject(runPlan);
    auto *label = new TLabelObject(100, 100, 300, 300, 0);
    plan1->AddObject(label);
    run->SetLabelObject(label);
    auto *valve = new TDatDzt();
    auto *valveSymbol = new TPointObject(400, 0);
    diagram->AddObject(valveSymbol);
    valve->SetDiagramObject(valveSymbol);
    TDatRadItemZRG *radiator = room1->InsertRadiatorLink(0)->Receiver();
    auto *radiatorSymbol = new TPointObject(800, 0);
    diagram->AddObject(radiatorSymbol);
    radiator->SetDiagramObject(radiatorSymbol);
    auto *radiatorPlan = new TPointObject(900, 100);
    plan1->AddObject(radiatorPlan);
    radiator->SetPlanObject(radiatorPlan);
    auto *zone = new TZoneWithBorderArea(0, 0);
    zone->AppendPoint({2000, 0});
    zone->AppendPoint({2000, 1500});
    zone->SetWidth(0, 200);
    plan1->AddObject(zone);
    auto *a = new TPointObject(5, 5);
    auto *b = new TPointObject(50, 50);
    second->Layer(0)->AddObject(a);
    second->Layer(0)->AddObject(b);
    auto *group = new TGroupObject();
    second->GroupLayer()->AddObject(group);
    group->AddMember(a);
    group->AddMember(b);
}

void Seeds(TFuzzSeeds &seeds)
{
    TFuzzDocument *document = Document();
    document->InitEmptyDocument();
    document->SetFileName(seeds.ScratchFile(QStringLiteral("empty.zrg")));
    document->SaveDocument();
    seeds.AddFile(QStringLiteral("empty"), seeds.ScratchFile(QStringLiteral("empty.zrg")));
    DrawProject();
    document->SetFileName(seeds.ScratchFile(QStringLiteral("drawn.zrg")));
    document->SaveDocument();
    seeds.AddFile(QStringLiteral("drawn"), seeds.ScratchFile(QStringLiteral("drawn.zrg")));
}

void Run(const QByteArray &data)
{
    // One document for the run, as in the program: every load starts by emptying it.
    TFuzzDocument *document = Document();
    document->Bytes = data;
    document->SetFileName(ProjectFolder() + QStringLiteral("/Plan.zrg"));
    if (document->LoadDocument(false))
        return;
    // All or nothing: the failed load leaves a document that saves nowhere.
    document->SaveDocument();
    document->FileSave();
    if (!QDir(ProjectFolder()).isEmpty())
        FuzzFinding(QStringLiteral("a project whose load failed wrote a file"));
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
