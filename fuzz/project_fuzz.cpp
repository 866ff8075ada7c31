// The project file: the document's load over every project part module the engines have (the
// general data, the variables, the building, the pipe settings, the radiator and coil parts, a
// catalogue part with its selections), all or nothing. Only the
// stream-error family may leave a load pass; a failed load leaves an empty document that writes
// nothing, not even when saved.
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/CatDataModule.h"
#include "catalogue/CatItemLayers.h"
#include "catalogue/CatVarItem.h"
#include "catalogue/CustomCat.h"
#include "catalogue/VarCat.h"
#include "lib/LibRegistration.h"
#include "lib/messages/Exceptions.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/DatPipesCommon.h"
#include "pipes/PipesRegistration.h"
#include "project/CustomDat.h"
#include "project/DatBuilding.h"
#include "project/DatCatPart.h"
#include "project/DatVar.h"
#include "project/ProjectHooks.h"
#include "project/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/RecordsRegistration.h"
#include "rooms/DatRadiators.h"
#include "underfloor/DatUFRadiators.h"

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

class TFuzzDocument : public TDM_CustomDat {
public:
    QByteArray Bytes;
    bool ExecuteSaveDocumentDialog(QString &) override { return false; }
    bool ExecuteOpenDocumentDialog(QString &) override { return false; }
    void LoadParts1(TObjectStream &stream) override { PassChecked([&] { TDM_CustomDat::LoadParts1(stream); }); }
    void LoadParts2(TObjectStream &stream) override { PassChecked([&] { TDM_CustomDat::LoadParts2(stream); }); }
    void LoadParts3(TObjectStream &stream) override { PassChecked([&] { TDM_CustomDat::LoadParts3(stream); }); }
    void LoadParts4(TObjectStream &stream) override { PassChecked([&] { TDM_CustomDat::LoadParts4(stream); }); }

protected:
    std::unique_ptr<TObjectStream> OpenProjectStream(const QString &fileName) override
    {
        return OpenBytesAsFile(Bytes, fileName, ProjectFileVerInfo());
    }
};

class TDM_FuzzCat : public TDM_CustomDatCat {
public:
    TDM_FuzzCat()
    {
        setObjectName(QStringLiteral("DM_CatProducts"));
        Selection = new TCatLookUp(this);
        Selection->setObjectName(QStringLiteral("LUp_Chosen"));
        Selection->SetCat(Cat());
        Selection->SetLookUpGroup(LUpG_AllSelections());
        for (const char *symbol : {"K1", "K2", "K3"}) {
            auto *item = new TSDPCatItem;
            item->SetTyp(1);
            item->SetSymbol(QString::fromLatin1(symbol));
            Cat()->AddItem(item, true);
        }
    }
    TFileVerInfo &GetFileVerInfo() const override
    {
        static TFileVerInfo info({QStringLiteral("ZRGPRODUKT20")});
        return info;
    }
    TCatLookUp *Selection = nullptr;
};

// The document with its parts, registered in a fixed order: the general data first, as the root
// module registers them.
struct TProject {
    TFuzzDocument Document;
    TDM_DatStandards Standards;
    TDM_DatVar Variables;
    TDM_DatProject Project;
    TDM_DatBuilding Building;
    TDM_DatDesigner Designer;
    TDM_DatCOCommon Settings;
    TDM_DatPipesCommon PipeSettings;
    TDM_DatZRG Design;
    TDM_FuzzCat Products;
    TDatCatPart ProductsPart{&Products};
    TDM_DatRadiators Radiators;
    TDM_DatUFRadiators Coils;

    TProject()
    {
        for (TDM_CustomDatItem *part : std::initializer_list<TDM_CustomDatItem *>{
                 &Standards, &Variables, &Project, &Building, &Designer, &Settings, &PipeSettings, &Design})
            Document.RegisterPart(part);
        Document.RegisterPart(&ProductsPart);
        Document.RegisterPart(&Radiators);
        Document.RegisterPart(&Coils);
    }
};

QString ProjectFolder() { return FuzzScratchFolder() + QStringLiteral("/project"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterPipesClasses();
    ProjectHooks().CatalogueDataFolder = [] { return FuzzScratchFolder() + QStringLiteral("/catalogues/"); };
    ProjectHooks().ExecuteFileDialog = [](bool, QString &, const QString &, const QString &, const QString &,
                                          qint32) { return false; };
    QDir().mkpath(ProjectFolder());
}

void Seeds(TFuzzSeeds &seeds)
{
    {
        TProject empty;
        empty.Document.SetFileName(seeds.ScratchFile(QStringLiteral("empty.zrg")));
        empty.Document.SaveDocument();
        seeds.AddFile(QStringLiteral("empty"), seeds.ScratchFile(QStringLiteral("empty.zrg")));
    }
    TProject chosen;
    chosen.Variables.VarTemp->AddItem(new TCatVarItem(QStringLiteral("TE"), QStringLiteral("-20"), -20), true);
    chosen.Variables.VarGlobal->AddItem(new TCatVarItem(QStringLiteral("K"), QStringLiteral("1.2"), 1.2), true);
    chosen.Project.PF_ProjectName1->SetAsString(QStringLiteral("Haus"));
    chosen.Building.PF_City->SetAsString(QStringLiteral("Ort"));
    chosen.PipeSettings.SetFittingList(true);
    chosen.PipeSettings.PF_GravPressureProc->SetAsFloat(60);
    chosen.PipeSettings.PF_MultiPipeMinAngle->SetAsInteger(45);
    chosen.Products.Selection->AddBySymbol(QStringLiteral("K3"));
    chosen.Products.Selection->AddBySymbol(QStringLiteral("K1"));
    chosen.Products.Selection->SetLastSymbol(QStringLiteral("K3"));
    chosen.Document.SetFileName(seeds.ScratchFile(QStringLiteral("chosen.zrg")));
    chosen.Document.SaveDocument();
    seeds.AddFile(QStringLiteral("chosen"), seeds.ScratchFile(QStringLiteral("chosen.zrg")));
}

void Run(const QByteArray &data)
{
    // One document for the run, as in the program: every load starts by emptying it.
    static TProject *project = new TProject;
    project->Document.Bytes = data;
    project->Document.SetFileName(ProjectFolder() + QStringLiteral("/Plan.zrg"));
    if (project->Document.LoadDocument(false))
        return;
    // All or nothing: the failed load leaves a document that saves nowhere.
    project->Document.SaveDocument();
    project->Document.FileSave();
    if (!QDir(ProjectFolder()).isEmpty())
        FuzzFinding(QStringLiteral("a project whose load failed wrote a file"));
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
