#include "MessageCapture.h"
#include "TestSupport.h"

#include "CatalogueGenerator.h"
#include "CatalogueSource.h"
#include "ShippedDataFolder.h"
#include "SampleProject.h"
#include "TemplateProject.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "project/parts/CustomDatItemWithDefaultDatItems.h"
#include "project/items/DatProjectItem.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "lib/items/DatObject.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "pipes/DatPipesCommon.h"
#include "valves/modules/CatFittModule.h"
#include "valves/placed/DatDZTCommon.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/coils/DMUFRadTsOpt.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "project/climate/CatStMeteoNew.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "valves/modules/CatDztModule.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/elements/ElementMatItems.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "project/climate/DatClimat.h"
#include "project/document/DMDat.h"
#include "project/ProjectHooks.h"
#include "project/document/RootModuleSeam.h"
#include "records/fields/QXFieldCore.h"
#include "records/groups/RecordsGroups.h"
#include "records/values/ErrorsWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>
#include <map>
#include <memory>
#include <QTemporaryDir>

namespace {

QString SourceFolder() { return QStringLiteral(ZRG_CATALOGUE_SOURCES); }

QByteArray ReadAll(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The shell's two diagnostics lists, nothing more.
class TListsShell : public TProjectCheckShell {
public:
    TCustomErrorsWriter &ItemErrorsWriter() override { return Item; }
    void ClearItemErrors() override { Item.Reset(); }
    void RefreshItemErrors() override {}
    TCustomErrorsWriter &ProjectErrorsWriter() override { return Project; }
    void ClearProjectErrors() override { Project.Reset(); }
    void RefreshProjectErrors() override {}
    void SuspendErrorListRefresh() override {}
    void ResumeErrorListRefresh() override {}
    void ShowWorstItemErrorLevel() override {}
    qint32 CheckMode() const override { return Mode; }
    void SetCheckMode(qint32 mode) override { Mode = mode; }
    TErrorsWriter Item;
    TErrorsWriter Project;
    qint32 Mode = 0;
};

QString Listed(const TErrorsWriter &writer)
{
    QString text;
    for (int i = 0; i < writer.Count(); ++i)
        text += QString::number(writer.Item(i)->GetLevel()) + QLatin1Char(' ') + writer.Item(i)->GetText() + QLatin1Char('\n');
    return text;
}

// The template and the catalogues written into a folder that stands for the catalogue data folder,
// and a project of every part, as the program makes it at start-up.
class TemplateProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.Fault.isEmpty()) << Data.Fault.toStdString();
        // The catalogue modules the program has when New runs, their catalogues open.
        Modules = std::make_unique<TTemplateCatalogueModules>();
        Catalogues = std::make_unique<TCalculationModules>();
        Root = std::make_unique<TDM_Dat>();
        Root->CreateParts(&Owner);
        Root->RegisterParts();
        Root->ResolveFieldGroups();
    }
    void TearDown() override
    {
        Root.reset();
        Catalogues.reset();
        Modules.reset();
    }
    QString Template() const { return QDir(Data.Folder.path()).filePath(TemplateProjectFileName()); }
    // Writes Contents as the source FileName in a folder of its own and runs Enter on that folder;
    // the refusal's message, empty when the source was taken.
    template <class F> QString RefusalOf(const QString &fileName, const QByteArray &contents, F &&enter)
    {
        QTemporaryDir folder;
        QFile file(QDir(folder.path()).filePath(fileName));
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write ") + file.fileName();
        file.write(contents);
        file.close();
        try {
            enter(folder.path());
        } catch (const ECatalogueSource &e) {
            return e.Message();
        }
        return {};
    }

    TShippedDataFolder Data;
    QTemporaryDir Projects;
    QObject Owner;
    std::unique_ptr<TTemplateCatalogueModules> Modules;
    std::unique_ptr<TCalculationModules> Catalogues;
    std::unique_ptr<TDM_Dat> Root;

};

} // namespace

// New opens the template silently: the entered values are there, the project is untitled, and
// saved again it gives the template's own bytes.
TEST_F(TemplateProjectTest, NewOpensTheTemplateWithItsValues)
{
    const QByteArray bytes = ReadAll(Template());
    ASSERT_FALSE(bytes.isEmpty());
    TMessageCapture boxes;
    ASSERT_TRUE(Root->FileNew(true));
    EXPECT_TRUE(Root->Untitled());
    EXPECT_EQ(QFileInfo(Root->GetFileName()).fileName(), QStringLiteral("unbenannt 1.zrg"));

    const TCatalogueSource values = TCatalogueSource::FromFile(QDir(SourceFolder()).filePath(QStringLiteral("Standard.tsv")));
    ASSERT_GT(values.RowCount(), 0);
    for (qint32 row = 0; row < values.RowCount(); ++row) {
        const QString field = values.Cell(row, QStringLiteral("Feld"));
        SCOPED_TRACE(field.toStdString());
        QObject *module = FindGlobalComponent(values.Cell(row, QStringLiteral("Modul")));
        ASSERT_NE(module, nullptr);
        auto *found = module->findChild<TCustomQXField *>(field, Qt::FindDirectChildrenOnly);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetAsString(), values.Cell(row, QStringLiteral("Wert")));
    }

    const QString copy = QDir(Projects.path()).filePath(QStringLiteral("Kopie.zrg"));
    Root->SetFileName(copy);
    ASSERT_TRUE(Root->SaveDocument());
    EXPECT_EQ(ReadAll(copy), bytes);
    EXPECT_TRUE(boxes.Requests.isEmpty()) << boxes.LastText().toStdString();

    // The same source writes the same template again (beside the same catalogues).
    QTemporaryDir second;
    GenerateShippedCatalogues(SourceFolder(), second.path());
    WriteTemplateProject(SourceFolder(), second.path());
    EXPECT_EQ(ReadAll(QDir(second.path()).filePath(TemplateProjectFileName())), bytes);
}

// Written again in one program run, at the program-wide calculation stamp of a fresh start (0) and
// at one raised as opening or saving any project raises it, with no project or catalogue module of
// the earlier runs alive, the template keeps its bytes: nothing of what ran before leaks into it.
TEST_F(TemplateProjectTest, WritingAgainInTheSameRunGivesTheSameTemplate)
{
    const QByteArray bytes = ReadAll(Template());
    ASSERT_FALSE(bytes.isEmpty());
    Root.reset();
    Catalogues.reset();
    Modules.reset();
    const quint32 stamp = CalculationStamp();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        SetCalculationStamp(run == 0 ? 0 : 5);
        QTemporaryDir again;
        GenerateShippedCatalogues(SourceFolder(), again.path());
        WriteTemplateProject(SourceFolder(), again.path());
        EXPECT_EQ(ReadAll(QDir(again.path()).filePath(TemplateProjectFileName())), bytes);
    }
    SetCalculationStamp(stamp);
}

// Writing the template makes catalogue modules of its own beside those of the running program
// (here the fixture's); once they go, the program's modules are the ones every item asks again, and a
// construction read afterwards keeps the values its module reads for it.
TEST_F(TemplateProjectTest, WritingTheTemplateHandsTheModulesBack)
{
    const std::vector<std::pair<const char *, std::function<QObject *()>>> modules = {
        {"DM_CatPipes", [] { return DM_CatPipes(); }},
        {"DM_CatDzt", [] { return DM_CatDzt(); }},
        {"DM_CatFitt", [] { return DM_CatFitt(); }},
        {"DM_CatRadiators", [] { return DM_CatRadiators(); }},
        {"DM_CatHeatSourcesCO", [] { return DM_CatHeatSourcesCO(); }},
        {"DM_CatUFPlates", [] { return DM_CatUFPlates(); }},
        {"DM_CatUFSystems", [] { return DM_CatUFSystems(); }},
        {"DM_CatUFSystemElements", [] { return DM_CatUFSystemElements(); }},
        {"DM_CatUFRadiators", [] { return DM_CatUFRadiators(); }},
        {"DM_CatAutomationSystems", [] { return DM_CatAutomationSystems(); }},
        {"DM_CatAutomationSystemsElements", [] { return DM_CatAutomationSystemsElements(); }},
        {"DM_UFRadTsOpt", [] { return DM_UFRadTsOpt(); }},
        {"DM_DatRadiatorsCommon", [] { return DM_DatRadiatorsCommon(); }},
        {"DM_DatUFRadiatorsCommon", [] { return DM_DatUFRadiatorsCommon(); }},
        {"DM_DatPipesCommon", [] { return DM_DatPipesCommon(); }},
        {"DM_DatDZTCommon", [] { return DM_DatDZTCommon(); }},
    };
    std::vector<QObject *> before;
    for (const auto &[name, current] : modules) {
        before.push_back(current());
        EXPECT_NE(before.back(), nullptr) << name;
    }
    QTemporaryDir again;
    GenerateShippedCatalogues(SourceFolder(), again.path());
    WriteTemplateProject(SourceFolder(), again.path());
    for (size_t i = 0; i < modules.size(); ++i)
        EXPECT_EQ(modules[i].second(), before[i]) << modules[i].first;

    ASSERT_TRUE(Root->FileNew(true));
    TCatUFRadiatorItem *construction = nullptr;
    ASSERT_TRUE(DM_CatUFRadiators()->FindConstruction(QStringLiteral("STANDARD"), construction));
    ASSERT_NE(construction, nullptr);
    EXPECT_GT(construction->GetUFRadSystem()->GetDnItemCount(), 0);
}

// A new project gets the template's underfloor defaults from the shipped catalogues: the neutral
// system "STANDARD" with the PE-X pipe, whose DN 14, 16, 17, 20 and 25 lie within the settings'
// DN 10 to 30 (DN 32 does not), each at the settings' spacings 0.05 to 0.30 m in steps of 0.05 m;
// DN 16 chosen; 65 mm cement screed on 50 mm polystyrene; the 230 V control set; and the default
// construction.
TEST_F(TemplateProjectTest, NewProjectsGetTheUnderfloorDefaults)
{
    ASSERT_TRUE(Root->FileNew(true));
    TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
    ASSERT_NE(constructions, nullptr);
    TDatUFRadSystem *system = constructions->DefaultSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetDisplaySymbol(), QStringLiteral("STANDARD"));
    ASSERT_NE(system->GetUFSystemItem(), nullptr);
    EXPECT_EQ(system->GetPipesDisplaySymbol(), QStringLiteral("PEX"));
    QList<qint32> dns;
    for (qint32 i = 0; i < system->GetDnItemCount(); ++i)
        dns << system->GetDnItem(i)->GetDn();
    EXPECT_EQ(dns, (QList<qint32>{14, 16, 17, 20, 25}));
    const std::vector<double> spacings = system->GetTItems();
    ASSERT_EQ(spacings.size(), 6u);
    for (size_t i = 0; i < spacings.size(); ++i)
        EXPECT_NEAR(spacings[i], 0.05 * double(i + 1), 1e-9) << i;
    EXPECT_EQ(system->GetDefDn(), 16);
    EXPECT_EQ(system->GetScreedDisplaySymbol(), QStringLiteral("ZE"));
    EXPECT_DOUBLE_EQ(system->GetScreedD(), 0.065);
    EXPECT_EQ(system->GetInsulationDisplaySymbol(), QStringLiteral("EPS-035"));
    EXPECT_DOUBLE_EQ(system->GetInsulationD(), 0.05);
    ASSERT_NE(constructions->DefaultControlSet(), nullptr);
    EXPECT_EQ(constructions->DefaultControlSet()->GetDisplaySymbol(), QStringLiteral("STANDARD-230"));

    // The settings' default construction "STANDARD" is the template's: DN 16, 17 and 20 at 0.10 to
    // 0.30 m, every spacing available as in the default system's rows of the same DN.
    TCatUFRadiatorItem *construction = nullptr;
    ASSERT_TRUE(constructions->FindConstruction(QStringLiteral("STANDARD"), construction));
    ASSERT_NE(DM_DatUFRadiatorsCommon(), nullptr);
    EXPECT_EQ(DM_DatUFRadiatorsCommon()->DefConstruction(), construction);
    TDatUFRadSystem &own = *construction->GetUFRadSystem();
    dns.clear();
    for (qint32 i = 0; i < own.GetDnItemCount(); ++i)
        dns << own.GetDnItem(i)->GetDn();
    EXPECT_EQ(dns, (QList<qint32>{16, 17, 20}));
    ASSERT_EQ(own.GetTItems().size(), 5u);
    EXPECT_DOUBLE_EQ(own.GetTItems().front(), 0.10);
    for (qint32 i = 0; i < own.GetDnItemCount(); ++i) {
        EXPECT_EQ(own.GetDnItem(i)->GetTItemsState(), std::vector<bool>(5, true)) << own.GetDnItem(i)->GetDn();
        EXPECT_TRUE(own.GetDnItem(i)->GetEnabled()) << own.GetDnItem(i)->GetDn();
    }
    EXPECT_EQ(own.GetScreedDisplaySymbol(), QStringLiteral("ZE"));
    EXPECT_DOUBLE_EQ(own.GetInsulationD(), 0.05);
}

// The template's climate names the default station, which the shipped station catalogue holds.
TEST_F(TemplateProjectTest, TheClimateFindsItsStation)
{
    TDM_CatStMeteoNew stations;
    stations.LoadCatalogue(true);
    ASSERT_TRUE(Root->FileNew(true));
    auto *climate = qobject_cast<TDM_DatClimat *>(FindGlobalComponent(QStringLiteral("DM_DatClimat")));
    ASSERT_NE(climate, nullptr);
    ASSERT_NE(climate->Climat(), nullptr);
    EXPECT_EQ(climate->Climat()->GetMeteoStationSymbol(), QStringLiteral("Warszawa Okęcie"));
    ASSERT_NE(climate->Climat()->Station(), nullptr);
    EXPECT_EQ(climate->Climat()->Station()->GetDisplaySymbol(), QStringLiteral("Warszawa Okęcie"));
}

// A new project from the template asks only for what identifies it (the designer, the project's
// name, its place and address: blocking until entered); once that is entered, every default the
// template brings, the underfloor ones included, passes the whole-project check.
TEST_F(TemplateProjectTest, ANewProjectPassesItsDataCheckOnceNamed)
{
    // The catalogue modules are alive and open, as in the program: the template is read with them.
    ASSERT_NE(DM_CatRadiators(), nullptr);
    ASSERT_TRUE(Root->FileNew(true));
    {
        QObject *settings = FindGlobalComponent(QStringLiteral("DM_DatRadiatorsCommon"));
        ASSERT_NE(settings, nullptr);
        auto *field = settings->findChild<TCustomQXField *>(QStringLiteral("PF_DefDisplaySymbol"), Qt::FindDirectChildrenOnly);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetAsString(), QStringLiteral("PK22-600")) << "the template was read with the modules alive";
    }
    TListsShell shell;
    TRootModuleServices services;
    services.Shell = &shell;
    TRootModuleServicesScope scope(services);
    const std::vector<std::pair<const char *, const char *>> identity = {
        {"DM_DatDesigner", "PF_Designer"},
        {"DM_DatProject", "PF_ProjectName1"},
        {"DM_DatBuilding", "PF_City"},
        {"DM_DatBuilding", "PF_Address"},
    };
    auto askedFor = [&shell] {
        QStringList asked;
        for (int i = 0; i < shell.Project.Count(); ++i)
            asked << shell.Project.Item(i)->GetText();
        return asked;
    };
    Root->CheckAllData(false);
    const QStringList asked = askedFor();
    ASSERT_EQ(asked.size(), qint32(identity.size())) << Listed(shell.Project).toStdString();
    for (const QString &text : asked)
        EXPECT_TRUE(text.contains(QStringLiteral("darf nicht leer sein"))) << text.toStdString();

    for (const auto &[module, field] : identity) {
        QObject *component = FindGlobalComponent(QString::fromLatin1(module));
        ASSERT_NE(component, nullptr) << module;
        auto *found = component->findChild<TCustomQXField *>(QString::fromLatin1(field), Qt::FindDirectChildrenOnly);
        ASSERT_NE(found, nullptr) << field;
        found->SetAsString(QStringLiteral("Wohnhaus"));
    }
    Root->CheckAllData(false);
    EXPECT_EQ(askedFor(), QStringList()) << Listed(shell.Project).toStdString();

}

// Each default item the template names is an item of the shipped catalogues, found as the program
// finds it.
TEST_F(TemplateProjectTest, TheDefaultItemsAreShippedItems)
{
    // The modules of the fixture hold the shipped catalogues, as in the program; a new project keeps
    // offering them.
    ASSERT_TRUE(DM_CatPipes() && DM_CatDzt() && DM_CatRadiators());
    ASSERT_TRUE(Root->FileNew(true));
    const auto pipe = [](const QString &symbol) {
        TCatPipeItem *item = nullptr;
        return DM_CatPipes()->FindPipeCatItemBySymbol(symbol, item);
    };
    const auto valve = [](const QString &symbol) {
        TCatDztOrFittItem0 *item = nullptr;
        return DM_CatDzt()->FindDztCatItem(symbol, item);
    };
    const auto radiator = [](const QString &symbol) {
        TCatItem *item = nullptr;
        return DM_CatRadiators()->FindRadiatorBySymbol(symbol, item);
    };
    TDM_CatUFSystemElements elements;
    elements.OpenIndexedCatalogue(true, false, true, true);
    const auto cabinet = [&elements](const QString &symbol) {
        TCustomCatElementMatItem *item = elements.FindElement(symbol);
        return item && item->GetTyp() == TCatSzafkaDoRozdzielaczyItem::KTyp;
    };
    const std::map<QString, std::function<bool(const QString &)>> catalogueOf = {
        {QStringLiteral("PF_DefDisplaySymbol"), radiator},      {QStringLiteral("PF_DefSVDisplaySymbol"), valve},
        {QStringLiteral("PF_DefRVDisplaySymbol"), valve},       {QStringLiteral("PF_DefPipesDisplaySymbol"), pipe},
        {QStringLiteral("PF_DefManifofdDisplaySymbol"), valve}, {QStringLiteral("PF_DefManifofdBoxDisplaySymbol"), cabinet},
    };
    const TCatalogueSource values = TCatalogueSource::FromFile(QDir(SourceFolder()).filePath(QStringLiteral("Standard.tsv")));
    int checked = 0;
    for (qint32 row = 0; row < values.RowCount(); ++row) {
        const QString field = values.Cell(row, QStringLiteral("Feld"));
        const auto lookup = catalogueOf.find(field);
        if (values.Cell(row, QStringLiteral("Modul")) != QLatin1String("DM_DatRadiatorsCommon") || lookup == catalogueOf.end())
            continue;
        EXPECT_TRUE(lookup->second(values.Cell(row, QStringLiteral("Wert")))) << field.toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, int(catalogueOf.size())) << "every default item of the radiator settings is given";
    EXPECT_FALSE(radiator(QStringLiteral("NIRGENDS")));
    EXPECT_FALSE(cabinet(QStringLiteral("EST"))) << "an element of another kind is no cabinet";

    // The underfloor settings name a shipped manifold and cabinet as well.
    for (qint32 row = 0; row < values.RowCount(); ++row) {
        if (values.Cell(row, QStringLiteral("Modul")) != QLatin1String("DM_DatUFRadiatorsCommon"))
            continue;
        const QString field = values.Cell(row, QStringLiteral("Feld"));
        const QString value = values.Cell(row, QStringLiteral("Wert"));
        if (field == QLatin1String("PF_DefManifofdDisplaySymbol"))
            EXPECT_TRUE(valve(value)) << value.toStdString();
        else if (field == QLatin1String("PF_DefManifofdBoxDisplaySymbol"))
            EXPECT_TRUE(cabinet(value)) << value.toStdString();
    }
}

// A template source that names what the project does not have, or a value a field does not keep,
// is refused with its line.
TEST_F(TemplateProjectTest, FaultyTemplateSourcesAreRefused)
{
    struct TCase {
        const char *Row;
        const char *Message;
    };
    const TCase cases[] = {
        {"DM_DatClimat\tPF_MeteoStationSymbol\tKraków Balice", ""},
        {"DM_Nirgends\tPF_X\t1", "Standard.tsv:2: no project module \"DM_Nirgends\""},
        {"DM_DatClimat\tPF_Nirgends\t1", "Standard.tsv:2: no field \"PF_Nirgends\" in DM_DatClimat"},
        {"DM_DatFloorsCommon\tPF_DefRoomHeight\tdrei", "Standard.tsv:2: the field \"PF_DefRoomHeight\" keeps"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Row);
        TMessageCapture boxes;
        const QString message = RefusalOf(QStringLiteral("Standard.tsv"), QByteArray("Modul\tFeld\tWert\n") + c.Row + "\n",
                                          [this](const QString &folder) { ApplyTemplateValues(folder, *Root); });
        if (*c.Message == 0)
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        else
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
    }
}

// A new project from the template starts each radiator kind the shipped catalogue holds with a model
// of that kind (and the named ones where the source names them), linked to the catalogue as read;
// the settings check of the default radiators passes.
TEST_F(TemplateProjectTest, NewGivesEachShippedRadiatorKindItsDefaultModel)
{
    TCat shipped;
    ASSERT_TRUE(shipped.LoadFromFile(QDir(Data.Folder.path()).filePath(QStringLiteral("Grzejniki.rad")), &RadiatorCatalogueVerInfo(), false, false));
    QSet<qint32> kinds;
    for (qint32 i = 0; i < shipped.GetCount(); ++i)
        kinds << shipped.GetCatItem(i)->GetTyp();
    ASSERT_EQ(kinds, (QSet<qint32>{1, 2, 6}));

    TMessageCapture boxes;
    ASSERT_TRUE(Root->FileNew(true));
    auto *radiators = qobject_cast<TDM_CustomDatItemWithDefaultDatItems *>(FindGlobalComponent(QStringLiteral("DM_DatRadiators")));
    ASSERT_NE(radiators, nullptr);
    const std::map<qint32, QString> named = {{1, QStringLiteral("GA-500")}, {2, QStringLiteral("PK22-600")}, {6, QStringLiteral("BH-600")}};
    for (qint32 kind : kinds) {
        SCOPED_TRACE(kind);
        TDatProjectItem *item = radiators->FindDefaultItem(kind);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetDisplaySymbol(), named.at(kind));
        ASSERT_NE(item->GetLinkedCatItem(), nullptr);
        EXPECT_EQ(item->GetLinkedCatItem()->GetTyp(), kind);
        EXPECT_EQ(item->GetTypExt() & ~TDM_CustomDatItemWithDefaultDatItems::KKindVariantBit, kind);
    }
    // Kinds the catalogue has no model of keep their empty default item.
    ASSERT_NE(radiators->FindDefaultItem(3), nullptr);
    EXPECT_TRUE(radiators->FindDefaultItem(3)->GetDisplaySymbol().isEmpty());

    TListsShell shell;
    TRootModuleServices services;
    services.Shell = &shell;
    TRootModuleServicesScope scope(services);
    EXPECT_NE(radiators->CheckData(), 0);
    EXPECT_EQ(shell.Item.Count() + shell.Project.Count(), 0) << Listed(shell.Item).toStdString() << Listed(shell.Project).toStdString();
    EXPECT_TRUE(boxes.Requests.isEmpty()) << boxes.LastText().toStdString();
}

// A default-radiator source naming a kind the part has no default item for, a field the record does
// not have, a product the catalogue lacks or one of another kind (the symbol field itself refuses
// both), or a kind twice is refused with its line.
TEST_F(TemplateProjectTest, FaultyDefaultRadiatorSourcesAreRefused)
{
    struct TCase {
        const char *Rows;
        const char *Message;
    };
    const TCase cases[] = {
        {"Typ\tPF_DefSymbol\n2\tPK11-500\n", ""},
        {"Typ\tPF_DefSymbol\n2\t\n", ""},
        {"Typ\tPF_DefSymbol\n99\tPK22-600\n", "Standard_Heizkoerper.tsv:2: DM_DatRadiators has no default item of the kind 99"},
        {"Typ\tPF_Nirgends\n2\tX\n", "Standard_Heizkoerper.tsv:2: no field \"PF_Nirgends\""},
        {"Typ\tPF_DefSymbol\n2\tNIRGENDS\n", "Standard_Heizkoerper.tsv:2: the field \"PF_DefSymbol\" refuses \"NIRGENDS\""},
        {"Typ\tPF_DefSymbol\n2\tGA-500\n", "Standard_Heizkoerper.tsv:2: the field \"PF_DefSymbol\" refuses \"GA-500\""},
        {"Typ\tPF_DefSymbol\n1\tGA-500\n1\tGA-350\n", "Standard_Heizkoerper.tsv:3: the kind 1 is given twice"},
        {"Typ\tPF_DefSymbol\nzwei\tPK22-600\n", "Standard_Heizkoerper.tsv:2"},
        {"Typ\tPF_DefProducer\n2\tX\n", "Standard_Heizkoerper.tsv:2: the field \"PF_DefProducer\" is read-only"},
    };
    auto *radiators = qobject_cast<TDM_CustomDatItemWithDefaultDatItems *>(FindGlobalComponent(QStringLiteral("DM_DatRadiators")));
    ASSERT_NE(radiators, nullptr);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Rows);
        TMessageCapture boxes;
        const QString message = RefusalOf(QStringLiteral("Standard_Heizkoerper.tsv"), c.Rows, [this](const QString &folder) {
            EnterTemplateDefaultRadiators(folder, *Root);
        });
        if (*c.Message == 0)
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        else
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
        EXPECT_TRUE(boxes.Requests.isEmpty()) << boxes.LastText().toStdString();
        // A refused row leaves every default radiator under its own kind.
        for (qint32 kind : {1, 2, 6}) {
            TDatProjectItem *item = radiators->FindDefaultItem(kind);
            ASSERT_NE(item, nullptr) << kind;
            EXPECT_EQ(item->GetTypExt() & ~TDM_CustomDatItemWithDefaultDatItems::KKindVariantBit, kind);
        }
    }
}
