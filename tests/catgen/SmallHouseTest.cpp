#include "MessageCapture.h"
#include "TestSupport.h"

#include "CatalogueGenerator.h"
#include "CatalogueSource.h"
#include "ShippedDataFolder.h"
#include "TemplateProject.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatPipesModule.h"
#include "project/ProjectHooks.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "records/fields/LookUpFields.h"
#include "records/values/ErrorsWriter.h"
#include "results/MatRows.h"
#include "results/PrnMaterials.h"
#include "results/ReportMemTable.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"
#include "results/ResMatSetUFRadiators.h"
#include "results/ResMatSets.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "valves/modules/CatDztModule.h"
#include "valves/items/CatDztOrFittItem0.h"
#include "valves/fittings/CatFittGroups.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/radiators/SettingsCatalogueSeam.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/coils/DMUFRadTsOpt.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

QString SourceFolder() { return QStringLiteral(ZRG_CATALOGUE_SOURCES); }

// The small house: ground floor "EG" with underfloor heating only, upper floor "OG" with
// radiators only, four rooms each (symbol, area m², entered heat load W).
struct TRoomRow {
    const char *Storey;
    const char *Symbol;
    double Area;
    double Load;
};
constexpr TRoomRow KRooms[] = {
    {"EG", "Wohnen", 20.0, 1150}, {"EG", "Kochen", 12.5, 720}, {"EG", "Bad EG", 6.0, 480}, {"EG", "Flur", 9.0, 380},
    {"OG", "Eltern", 16.0, 1050}, {"OG", "Kind 1", 12.0, 860}, {"OG", "Kind 2", 11.0, 800}, {"OG", "Bad OG", 8.0, 620},
};

// The shipped data written by the generator into a folder that stands for the data folder, the
// catalogue modules made and loaded as at start-up, and a new project from the template.
class SmallHouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.Fault.isEmpty()) << Data.Fault.toStdString();
        Modules = std::make_unique<TTemplateCatalogueModules>();
        TDM_CatProducers::Instance().OpenCatalogues(CatalogueDataFolder(), true);
        CreateMaterialModules(&Owner);
        DM_CatBCMatLam()->LoadCatalogue(true, true, true);
        DM_CatBCMatR()->LoadCatalogue(true, true, false);
        DM_CatUFPlates()->OpenIndexedCatalogue(true, false, true, false);
        DM_CatUFSystemElements()->OpenIndexedCatalogue(true, false, true, true);
        DM_CatUFSystems()->OpenIndexedCatalogue(true, false, true, true);
        AutomationElements = std::make_unique<TDM_CatAutomationSystemsElements>();
        Automation = std::make_unique<TDM_CatAutomationSystems>();
        Automation->OpenIndexedCatalogue(true, false, true, true);
        AutomationElements->OpenIndexedCatalogue(true, false, true, true);
        Optimiser = std::make_unique<TDM_UFRadTsOpt>();
        Sets.SetSets(&Producers, &Valves, &Fittings, &Radiators, &Pipes, &UF);
        Sets.RegisterSets();
        Root = std::make_unique<TDM_Dat>();
        Root->CreateParts(&Owner);
        Root->RegisterParts();
        Root->ResolveFieldGroups();
        ASSERT_TRUE(Root->FileNew(true));
        // The project's underfloor control: the shipped room-by-room control.
        DefaultControlSet()->SetD_DisplaySymbol(QStringLiteral("STANDARD-230"));
        // The radiators hang on the storey's manifold.
        DM_DatRadiatorsCommon()->PF_DefPipelinesSystem->SetAsInteger(1);
    }
    void TearDown() override
    {
        Root.reset();
        Optimiser.reset();
        Automation.reset();
        AutomationElements.reset();
        Modules.reset();
    }

    // The project's floor construction on the shipped neutral system: PE-X pipes, 65 mm of cement
    // screed (49 mm above the pipes) and 50 mm of EPS below (R 1.43 m²K/W), spacings 0.10-0.30 m.
    void AddFloorConstruction()
    {
        auto item = std::make_unique<TCatUFRadiatorItem>();
        item->SetSymbol(QStringLiteral("FB-EG"));
        TDatUFRadSystem &system = *item->GetUFRadSystem();
        system.SetD_DisplaySymbol(QStringLiteral("STANDARD"));
        system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
        system.SetD_ForTmin(QStringLiteral("0.10"));
        system.SetD_ForTmax(QStringLiteral("0.30"));
        system.SetD_ForTstep(QStringLiteral("0.05"));
        system.SetD_ForDnMin(QStringLiteral("16"));
        system.SetD_ForDnMax(QStringLiteral("17"));
        system.SetD_ENRadiatorType(0);
        system.SetD_FloorCovering(1);
        system.SetD_ScreedDisplaySymbol(QStringLiteral("ZE"));
        system.SetD_ForScreedD(QStringLiteral("0.065"));
        system.SetD_ScreedD(0.065);
        system.SetD_InsulationDisplaySymbol(QStringLiteral("EPS-035"));
        system.SetD_ForInsulationD(QStringLiteral("0.05"));
        system.SetD_InsulationD(0.05);
        DM_CatUFRadiators()->Cat()->AddItem(item.release(), false);
    }

    // The storeys, one room group each, and the rooms, entered as the room table enters them.
    void EnterHouse()
    {
        TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
        ASSERT_NE(rooms, nullptr);
        auto add = [rooms](TCatItem *item, const QString &symbol, quint16 level) {
            item->SetSymbol(symbol);
            item->SetTreeLevel(level);
            rooms->Cat()->AddItem(item, true);
        };
        QString storey;
        for (const TRoomRow &row : KRooms) {
            const QString own = QString::fromUtf8(row.Storey);
            if (own != storey) {
                storey = own;
                add(new TDatFloor(), storey, 0);
                add(new TDatRoomGroup(), storey + QStringLiteral("-V"), 1);
            }
            auto *room = new TDatRoomZRG();
            add(room, QString::fromUtf8(row.Symbol), 2);
            const bool ground = storey == QLatin1String("EG");
            room->SetD_RoomType(1);
            room->SetD_ForA(QString::number(row.Area));
            room->SetD_A(row.Area);
            room->SetD_ForHeight(QStringLiteral("2.6"));
            room->SetD_Height(2.6);
            room->SetD_ExternalWalls(1);
            room->SetD_StoreyTyp(ground ? 1 : 2);
            room->SetD_HeatingSystem(ground ? 5 : 4);
            if (ground) {
                room->SetD_DefUFRadiatorDisplaySymbol(QStringLiteral("FB-EG"));
                room->SetD_AutoModeForCalcUFRad(false);
            }
            room->SetD_ForQHLc(QString::number(row.Load));
            room->SetD_QHLc(row.Load);
        }
    }

    // The check before a calculation, then the whole-project calculation; the check's entries of
    // level 4 and above (the blocking ones), with every entry listed in Messages.
    QStringList Calculate()
    {
        TErrorsWriter writer;
        const TErrorsWriterScope scope(&writer);
        DM_DatRoomsZRG()->CheckAllItems();
        QStringList blocking;
        for (qint32 i = 0; i < writer.Count(); ++i) {
            Messages << QString::number(writer.Item(i)->GetLevel()) + QLatin1Char(' ') + writer.Item(i)->GetText();
            if (writer.Item(i)->GetLevel() >= 4)
                blocking << writer.Item(i)->GetText();
        }
        DM_DatRoomsZRG()->CalculateProject();
        return blocking;
    }

    QList<TDatRoomZRG *> HouseRooms() const
    {
        QList<TDatRoomZRG *> list;
        TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
        for (qint32 i = 0; i < rooms->Cat()->GetCount(); ++i)
            if (auto *room = dynamic_cast<TDatRoomZRG *>(rooms->Cat()->GetCatItem(i)))
                list << room;
        return list;
    }

    static QStringList Column(const TReportMemTable *table, const char *field)
    {
        QStringList values;
        const int column = table->FieldIndex(QString::fromLatin1(field));
        for (int row = 0; row < table->RecordCount(); ++row)
            values << table->ValueAt(row, column).toString();
        return values;
    }

    TShippedDataFolder Data;
    QObject Owner;
    TMessageCapture Boxes;
    std::unique_ptr<TTemplateCatalogueModules> Modules;
    std::unique_ptr<TDM_CatAutomationSystemsElements> AutomationElements;
    std::unique_ptr<TDM_CatAutomationSystems> Automation;
    std::unique_ptr<TDM_UFRadTsOpt> Optimiser;
    TDM_PrnMaterials Prn;
    TDM_ResMatSetProducers Producers;
    TDM_ResMatSetDzt Valves;
    TDM_ResMatSetFittings Fittings;
    TDM_ResMatSetRadiators Radiators;
    TDM_ResMatSetPipes Pipes;
    TDM_ResMatSetUFRadiators UF;
    TDM_ResMatSets Sets;
    std::unique_ptr<TDM_Dat> Root;
    QStringList Messages;

};

} // namespace

// Two storeys, eight rooms: the ground floor heated by floor coils, the upper floor by radiators,
// all from the shipped catalogues and the template's defaults. The calculation runs without a
// blocking entry; every room gets its receiver with a size (radiator) or a spacing and a pipe
// diameter (coil) that covers its load, and the bill of materials lists the shipped products with
// their catalogue prices.
TEST_F(SmallHouseTest, CalculatesOnTheShippedDataAndBillsTheShippedProducts)
{
    // The template's manifold has its bars, from which the groups' manifold bodies are made.
    for (const char *symbol : {"VT", "VTV"}) {
        TCatDztOrFittItem0 *manifold = nullptr;
        ASSERT_TRUE(DM_CatDzt()->FindDztCatItem(QString::fromLatin1(symbol), manifold)) << symbol;
        EXPECT_TRUE(dynamic_cast<TCatFittManifoldItem *>(manifold->GetMatSetItem())) << symbol;
    }
    AddFloorConstruction();
    EnterHouse();
    ASSERT_EQ(HouseRooms().size(), qsizetype(std::size(KRooms)));
    EXPECT_EQ(Calculate(), QStringList()) << Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Messages, QStringList()) << "not even a warning";
    // The results check finds no fault of the design: nothing above level 6 (notes of receivers
    // larger than needed).
    {
        TErrorsWriter writer;
        {
            const TErrorsWriterScope scope(&writer);
            DM_DatRoomsZRG()->CheckAllItemsWithResults();
        }
        QStringList faults;
        for (qint32 i = 0; i < writer.Count(); ++i)
            if (writer.Item(i)->GetLevel() > 6)
                faults << writer.Item(i)->GetText();
        EXPECT_EQ(faults, QStringList());
    }

    std::set<QString> radiatorModels;
    for (TDatRoomZRG *room : HouseRooms()) {
        const QString symbol = room->GetDisplaySymbol();
        SCOPED_TRACE(symbol.toStdString());
        const double load = room->GetR_QHLc();
        ASSERT_GT(load, 0);
        if (room->GetHeatingSystem() == 4) {
            ASSERT_GE(room->RadiatorLinkCount(), 1);
            // A radiator room keeps its coil link unused: no coil is designed there.
            EXPECT_FALSE(room->HasActiveCoils());
            for (qint32 c = 0; c < room->CoilLinkCount(); ++c)
                EXPECT_TRUE(IsUndefinedReal(room->Coil(c)->GetR_A()) || room->Coil(c)->GetR_A() == 0);
            const TDatRadItemZRG *radiator = room->Radiator(0);
            EXPECT_FALSE(IsUndefinedInt(radiator->GetR_Nind())) << "a size of the model is chosen";
            EXPECT_GT(radiator->GetR_L(), 0.3);
            EXPECT_LE(radiator->GetR_L(), 3.0);
            // The chosen size covers the room within the model's size steps.
            EXPECT_GE(radiator->GetR_Qr(), 0.9 * load) << radiator->GetR_Qr();
            TCatItem *model = nullptr;
            EXPECT_TRUE(DM_CatRadiators()->FindRadiatorBySymbol(radiator->GetR_DisplaySymbol(), model))
                << radiator->GetR_DisplaySymbol().toStdString();
            radiatorModels.insert(radiator->GetR_DisplaySymbol());
            // Its connection run from the manifold has a diameter of the template's pipe.
            EXPECT_NE(radiator->GetR_DnIndexPrim(), TCustomDatDnInstItem::KNoDn);
        } else {
            ASSERT_GE(room->CoilLinkCount(), 1);
            EXPECT_FALSE(room->HasActiveRadiators());
            const TDatUFRadItemZRG *coil = room->Coil(0);
            EXPECT_GE(coil->GetR_T(), 0.1 - 1e-9);
            EXPECT_LE(coil->GetR_T(), 0.3 + 1e-9);
            EXPECT_GT(coil->GetR_A(), 0);
            EXPECT_GT(coil->GetR_Qr(), 0);
            EXPECT_TRUE(coil->GetDnPrim() == 16 || coil->GetDnPrim() == 17) << coil->GetDnPrim();
            EXPECT_GT(coil->GetR_LCoilPipe(), 0);
        }
    }
    EXPECT_EQ(radiatorModels, std::set<QString>{QStringLiteral("PK22-600")}) << "the template's default model";

    // The bill: the building row and the two groups; radiators and floor pipes are shipped items
    // at their catalogue prices.
    Prn.SetTablesUnfiltered();
    EXPECT_EQ(Prn.mdGrupaPomieszczen->RecordCount(), 3);
    const QStringList radiators = Column(Prn.mdGrzejniki_Elementy, "SYMBOL");
    EXPECT_TRUE(radiators.contains(QStringLiteral("PK22-600"))) << radiators.join(',').toStdString();
    {
        const TReportMemTable *sizes = Prn.mdGrzejniki_RozmiaryElementow;
        ASSERT_GT(sizes->RecordCount(), 0);
        const int price = sizes->FieldIndex(QStringLiteral("CENA_ZA_JEDNOSTKE"));
        const int number = sizes->FieldIndex(QStringLiteral("NR_KATALOGOWY"));
        for (int row = 0; row < sizes->RecordCount(); ++row) {
            EXPECT_GT(sizes->ValueAt(row, price).toDouble(), 0) << sizes->ValueAt(row, number).toString().toStdString();
            EXPECT_FALSE(sizes->ValueAt(row, number).toString().isEmpty());
        }
    }
    // The coils are the underfloor set's rows, one per coil.
    qint32 coils = 0;
    QStringList coilRows;
    for (qint32 i = 0; i < UF.GetRowCount(); ++i) {
        coils += static_cast<TMatItemWithSubitems *>(UF.GetRow(i))->GetCountPro();
        coilRows << UF.GetRow(i)->GetDisplaySymbol();
    }
    EXPECT_EQ(coils, 4) << coilRows.join(',').toStdString();
    const QStringList cabinets = Column(Prn.mdElementyUF_RozmiaryElementow, "NR_KATALOGOWY");
    EXPECT_TRUE(cabinets.contains(QStringLiteral("VS-UP-450")) || cabinets.contains(QStringLiteral("VS-UP-600")))
        << cabinets.join(',').toStdString();
    // Valves and manifold bodies, rows of the building and of the upper storey's group: one
    // thermostatic valve and one lockshield per radiator (the rooms heated by coils install none),
    // DN 15 for the radiators' flows, and on each storey a body of the template's manifold with
    // four outlets (building row 2, each group's row 1), the coils' one billed although no valve
    // shares its pipe.
    {
        const TReportMemTable *sizes = Prn.mdArmatura_RozmiaryElementow;
        std::map<QString, QStringList> quantities;
        for (int row = 0; row < sizes->RecordCount(); ++row) {
            const QString number = sizes->ValueAt(row, sizes->FieldIndex(QStringLiteral("NR_KATALOGOWY"))).toString();
            quantities[number] << sizes->ValueAt(row, sizes->FieldIndex(QStringLiteral("ILOSC_OBLICZONA"))).toString();
            EXPECT_GT(sizes->ValueAt(row, sizes->FieldIndex(QStringLiteral("CENA_ZA_JEDNOSTKE"))).toDouble(), 0) << number.toStdString();
        }
        EXPECT_EQ(quantities[QStringLiteral("TV-D-15")], QStringList({"4", "4"}));
        EXPECT_EQ(quantities[QStringLiteral("RLV-D-15")], QStringList({"4", "4"}));
        // A body for each storey's manifold: four radiators upstairs, four coils downstairs.
        EXPECT_EQ(quantities[QStringLiteral("VB-20-4")], QStringList({"2", "1", "1"}));
        EXPECT_EQ(quantities.size(), 3u) << "no valves of other sizes: the coil rooms' radiators install none";
    }
    // The connection pipes of the radiators and the coils' pipes.
    const QStringList pipes = Column(Prn.mdRury_RozmiaryElementow, "NR_KATALOGOWY");
    EXPECT_TRUE(pipes.contains(QStringLiteral("PEX-16"))) << pipes.join(',').toStdString();
    EXPECT_TRUE(pipes.contains(QStringLiteral("PEX-14"))) << pipes.join(',').toStdString();
    for (const QString &price : Column(Prn.mdElementyUF_RozmiaryElementow, "PACKAGE_PRICE"))
        EXPECT_GT(price.toDouble(), 0);
    // The project's room-by-room control: the shipped control system's elements with their prices.
    const QStringList control = Column(Prn.mdAutomatyka_RozmiaryElementow, "NR_KATALOGOWY");
    EXPECT_FALSE(control.isEmpty());
    for (const QString &price : Column(Prn.mdAutomatyka_RozmiaryElementow, "CENA_ZA_JEDNOSTKE"))
        EXPECT_GT(price.toDouble(), 0) << control.join(',').toStdString();
    EXPECT_TRUE(Boxes.Requests.isEmpty()) << Boxes.LastText().toStdString();
}

// The settings catalogues the program installs find the shipped items by symbol in their own
// catalogue, and nothing of another kind.
TEST_F(SmallHouseTest, SettingsCataloguesFindTheShippedItems)
{
    TSettingsCatalogues *catalogues = SettingsCatalogues();
    ASSERT_NE(catalogues, nullptr);
    struct TCase {
        const char *Symbol;
        TCatItem *(TSettingsCatalogues::*Find)(const QString &);
        bool Found;
    };
    const TCase cases[] = {
        {"PEX", &TSettingsCatalogues::FindPipe, true},     {"TV-D", &TSettingsCatalogues::FindPipe, false},
        {"VT", &TSettingsCatalogues::FindValve, true},     {"TV-D", &TSettingsCatalogues::FindValve, true},
        {"PEX", &TSettingsCatalogues::FindValve, false},   {"VS-UP", &TSettingsCatalogues::FindManifoldCabinet, true},
        {"EST", &TSettingsCatalogues::FindManifoldCabinet, false}, {"VT", &TSettingsCatalogues::FindManifoldCabinet, false},
    };
    for (const TCase &c : cases) {
        TCatItem *item = (catalogues->*c.Find)(QString::fromLatin1(c.Symbol));
        EXPECT_EQ(item != nullptr, c.Found) << c.Symbol;
        if (item)
            EXPECT_EQ(item->GetSymbol(), QString::fromLatin1(c.Symbol));
    }
    EXPECT_TRUE(catalogues->HasVisibleManifoldCabinet(ShippedProducer()));
    EXPECT_FALSE(catalogues->HasVisibleManifoldCabinet(QStringLiteral("Nirgends")));
}
