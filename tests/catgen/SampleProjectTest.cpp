#include "MessageCapture.h"
#include "TestSupport.h"

#include "CatalogueGenerator.h"
#include "CatalogueSource.h"
#include "SampleProject.h"
#include "ShippedDataFolder.h"
#include "TemplateProject.h"

#include "catalogue/CatDataModule.h"
#include "catalogue/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/DMDat.h"
#include "project/ProjectHooks.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/DatRoomZRG.h"
#include "rooms/DatRoomsZRG.h"
#include "app/SystemModule.h"
#include "results/GaebWriter.h"
#include "results/PrnMaterials.h"
#include "results/ReportMemTable.h"
#include "results/PrnZRGResults.h"
#include "results/Report.h"
#include "results/ReportTemplate.h"
#include "rooms/RoomReceivers.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <cmath>
#include <memory>

namespace {

QString SourceFolder() { return QStringLiteral(ZRG_CATALOGUE_SOURCES); }

class SampleProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.Fault.isEmpty()) << Data.Fault.toStdString();
        Modules = std::make_unique<TTemplateCatalogueModules>();
        Calculation = std::make_unique<TCalculationModules>();
        Root = std::make_unique<TDM_Dat>();
        Root->CreateParts(&Owner);
        Root->RegisterParts();
        Root->ResolveFieldGroups();
    }
    void TearDown() override
    {
        Root.reset();
        Calculation.reset();
        Modules.reset();
    }
    QString Sample() const { return QDir(Data.Folder.path()).filePath(SampleProjectFileName()); }
    bool Open(const QString &file)
    {
        Root->SetFileName(file);
        return Root->LoadDocument(true);
    }
    static QList<TDatRoomZRG *> Rooms()
    {
        QList<TDatRoomZRG *> list;
        TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
        for (qint32 i = 0; rooms && i < rooms->Cat()->GetCount(); ++i)
            if (auto *room = dynamic_cast<TDatRoomZRG *>(rooms->Cat()->GetCatItem(i)))
                list << room;
        return list;
    }
    // One line per room: the design results of the room and its receivers in use.
    static QStringList Results()
    {
        auto number = [](double value) { return IsUndefinedReal(value) ? QStringLiteral("-") : QString::number(value, 'g', 12); };
        QStringList lines;
        for (TDatRoomZRG *room : Rooms()) {
            QStringList line{room->GetDisplaySymbol(), number(room->GetR_QHLc())};
            if (room->HasActiveRadiators())
                for (qint32 r = 0; r < room->RadiatorLinkCount(); ++r) {
                    const TDatRadItemZRG *radiator = room->Radiator(r);
                    line << radiator->GetR_DisplaySymbol() << number(radiator->GetR_Qr()) << number(radiator->GetR_L())
                         << QString::number(radiator->GetR_Nind()) << number(radiator->GetR_MPrim())
                         << number(radiator->GetR_TsPrim()) << QString::number(radiator->GetR_DnIndexPrim());
                }
            if (room->HasActiveCoils())
                for (qint32 c = 0; c < room->CoilLinkCount(); ++c) {
                    const TDatUFRadItemZRG *coil = room->Coil(c);
                    line << number(coil->GetR_Qr()) << number(coil->GetR_A()) << number(coil->GetR_T())
                         << QString::number(coil->GetDnPrim()) << number(coil->GetR_TsPrim()) << number(coil->GetR_LCoilPipe());
                }
            lines << line.join(QLatin1Char(' '));
        }
        return lines;
    }
    QStringList Calculate()
    {
        TErrorsWriter writer;
        {
            const TErrorsWriterScope scope(&writer);
            DM_DatRoomsZRG()->CheckAllItems();
        }
        QStringList messages;
        for (qint32 i = 0; i < writer.Count(); ++i)
            messages << writer.Item(i)->GetText();
        DM_DatRoomsZRG()->CalculateProject();
        return messages;
    }

    TShippedDataFolder Data{TShippedDataFolder::WithSampleProject};
    QTemporaryDir Projects;
    QObject Owner;
    TMessageCapture Boxes;
    std::unique_ptr<TTemplateCatalogueModules> Modules;
    std::unique_ptr<TCalculationModules> Calculation;
    std::unique_ptr<TDM_Dat> Root;

};

} // namespace

// The sample opens silently with its thirteen rooms: seven on the ground floor heated by coils, six
// upstairs by radiators. It calculates without a diagnostic; its results check finds no fault of
// the design (no entry above level 6: only notes of radiators larger than needed, the catalogue's
// size steps); saved and opened again it keeps its entries, and calculated again it gives the
// same results to the last digit.
TEST_F(SampleProjectTest, OpensCalculatesAndKeepsItsValues)
{
    ASSERT_TRUE(Open(Sample()));
    ASSERT_EQ(Rooms().size(), 13);
    int radiators = 0, coils = 0;
    for (TDatRoomZRG *room : Rooms()) {
        radiators += room->HasActiveRadiators() ? 1 : 0;
        coils += room->HasActiveCoils() ? 1 : 0;
    }
    EXPECT_EQ(radiators, 6);
    EXPECT_EQ(coils, 7);
    EXPECT_EQ(Calculate(), QStringList());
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
    const QStringList first = Results();

    const QString copy = QDir(Projects.path()).filePath(QStringLiteral("Kopie.zrg"));
    Root->SetFileName(copy);
    ASSERT_TRUE(Root->SaveDocument());
    ASSERT_TRUE(Open(copy));
    ASSERT_EQ(Rooms().size(), 13);
    EXPECT_EQ(Calculate(), QStringList());
    EXPECT_EQ(Results(), first);
    EXPECT_TRUE(Boxes.Requests.isEmpty()) << Boxes.LastText().toStdString();
}

// The sample and the template as the generator wrote them before the room groups had the storeys'
// layout and the coils part its construction catalogue (and before the header texts were set).
// Each opens silently; saved, it grows by the two lists of the room groups and their look-up group
// (32 bytes) and the empty catalogue of the coils part (12 bytes) and nothing else, and opened and
// saved again it stays as it is; the sample calculates to the same results before and after.
TEST_F(SampleProjectTest, FilesOfTheEarlierLayoutsOpenWithTheSameValues)
{
    const auto resave = [this](const QString &file, const QString &name) {
        if (!Open(file))
            return QByteArray();
        const QString copy = QDir(Projects.path()).filePath(name);
        Root->SetFileName(copy);
        if (!Root->SaveDocument())
            return QByteArray();
        QFile in(copy);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    const QDir earlier(QStringLiteral(ZRG_EARLIER_FILES));
    for (const QString &name : {SampleProjectFileName(), TemplateProjectFileName()}) {
        SCOPED_TRACE(name.toStdString());
        QFile file(earlier.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        const QByteArray once = resave(earlier.filePath(name), QStringLiteral("einmal.zrg"));
        ASSERT_FALSE(once.isEmpty());
        EXPECT_EQ(once.size(), before.size() + 32 + 12);
        EXPECT_EQ(once.mid(32, 8), QByteArray("ZRG_2_00"));
        const QByteArray twice = resave(QDir(Projects.path()).filePath(QStringLiteral("einmal.zrg")), QStringLiteral("zweimal.zrg"));
        EXPECT_TRUE(twice == once);
    }
    ASSERT_TRUE(Open(earlier.filePath(SampleProjectFileName())));
    ASSERT_EQ(Rooms().size(), 13);
    ASSERT_EQ(Calculate(), QStringList());
    const QStringList before = Results();
    ASSERT_FALSE(resave(earlier.filePath(SampleProjectFileName()), QStringLiteral("beispiel.zrg")).isEmpty());
    ASSERT_TRUE(Open(QDir(Projects.path()).filePath(QStringLiteral("beispiel.zrg"))));
    ASSERT_EQ(Calculate(), QStringList());
    EXPECT_EQ(Results(), before);
    EXPECT_TRUE(Boxes.Requests.isEmpty()) << Boxes.LastText().toStdString();
}

// Values worked out by hand for representative rooms and runs.
TEST_F(SampleProjectTest, DesignValuesFollowTheFormulas)
{
    ASSERT_TRUE(Open(Sample()));
    ASSERT_EQ(Calculate(), QStringList());
    QHash<QString, TDatRoomZRG *> rooms;
    for (TDatRoomZRG *room : Rooms())
        rooms.insert(room->GetDisplaySymbol(), room);

    // Radiators: supply Ts 80 °C and cooling 20 K from the template's radiator settings, room
    // temperature ti 20 °C. A room heated by radiators alone gives its whole load Q to its radiator,
    // so the primary mass flow is G = Q / (20 K · 4186 J/(kg·K)).
    // The model PK22-600 gives 1860 W per metre at 75/65/20 °C with n = 1.33 (m = n - 1 = 0.33),
    // a local output proportional to (t - ti)^n. Calibrated at 75/65/20 (X = 45/55):
    //   C1 = 1860 / [m·(1 - X)·55^n / (X^-m - 1)] = 10.28339 W/K^n per metre.
    // With the flow fixed, the output of length L is the exponent law integrated along the water:
    //   Q(L) = c·G·Δ·(1 - (1 + m·x)^(-1/m)),  x = C1·L·Δ^m / (c·G·β),  Δ = Ts - ti = 60 K,
    // β = 1.15 (the settings' thermostatic-valve surcharge of 15 %). The chosen length is the
    // shortest catalogue length (0.4, 0.5, ... m) whose output covers Q:
    //   Eltern 1050 W: G = 0.012541806; Q(0.6) = 976.3 < 1050, Q(0.7) = 1098.1
    //   Kind 1  880 W: G = 0.010511228; Q(0.5) = 814.7 <  880, Q(0.6) =  935.8
    //   Bad     760 W: G = 0.009077879; Q(0.4) = 662.5 <  760, Q(0.5) =  787.0
    //   Flur    380 W: G = 0.004538939; Q(0.4) = 545.8 (the shortest length)
    struct TRadiatorCase {
        const char *Room;
        double Load, Flow, Length, Output;
    };
    const TRadiatorCase radiatorCases[] = {
        {"Eltern", 1050, 0.012541806, 0.7, 1098.1},
        {"Kind 1", 880, 0.010511228, 0.6, 935.8},
        {"Bad", 760, 0.009077879, 0.5, 787.0},
        {"Flur", 380, 0.004538939, 0.4, 545.8},
    };
    for (const TRadiatorCase &c : radiatorCases) {
        SCOPED_TRACE(c.Room);
        TDatRoomZRG *room = rooms.value(QString::fromUtf8(c.Room));
        ASSERT_NE(room, nullptr);
        ASSERT_TRUE(room->HasActiveRadiators());
        const TDatRadItemZRG *radiator = room->Radiator(0);
        EXPECT_DOUBLE_EQ(room->GetR_QHLc(), c.Load);
        EXPECT_NEAR(radiator->GetR_MPrim(), c.Flow, 1e-9);
        EXPECT_DOUBLE_EQ(radiator->GetR_TsPrim(), 80);
        EXPECT_EQ(radiator->GetR_DisplaySymbol(), QStringLiteral("PK22-600"));
        EXPECT_NEAR(radiator->GetR_L(), c.Length, 1e-9);
        EXPECT_NEAR(radiator->GetR_Qr(), c.Output, 0.6);
        // A connection diameter is chosen for the flow.
        EXPECT_NE(radiator->GetR_DnIndexPrim(), TCustomDatDnInstItem::KNoDn);
    }
    // Coils: supply 45 °C from the template's underfloor settings, the construction's smallest pipe
    // (16 mm), a spacing on the construction's grid 0.10, 0.15, ... 0.30 m, and the coil's area is
    // the room's (no edge zone entered).
    for (const char *name : {"Wohnen", "Essen", "WC"}) {
        SCOPED_TRACE(name);
        TDatRoomZRG *room = rooms.value(QString::fromUtf8(name));
        ASSERT_NE(room, nullptr);
        ASSERT_TRUE(room->HasActiveCoils());
        const TDatUFRadItemZRG *coil = room->Coil(0);
        EXPECT_DOUBLE_EQ(coil->GetR_TsPrim(), 45);
        EXPECT_EQ(coil->GetDnPrim(), 16);
        const double steps = (coil->GetR_T() - 0.10) / 0.05;
        EXPECT_NEAR(steps, std::round(steps), 1e-9) << coil->GetR_T();
        EXPECT_GE(coil->GetR_T(), 0.10 - 1e-9);
        EXPECT_LE(coil->GetR_T(), 0.30 + 1e-9);
        EXPECT_DOUBLE_EQ(coil->GetR_A(), room->GetR_A());
    }
}

// The two printouts of the sample to PDF, read back as text, and its bill as a GAEB file: well
// formed, its parts in the order of the format, every item with quantity, unit, unit price and
// total in that order, and the shipped products named.
// The bill's rows keep the values of the catalogue items they stand for: the descriptions of pipes,
// radiators and valves, the unit of every underfloor row (insulation by m², screed by m³ too) and
// its pieces per package; the GAEB items show them (the system module names the units, as at
// start-up).
TEST_F(SampleProjectTest, BillRowsKeepTheValuesOfTheirCatalogueItems)
{
    const TDM_System system;
    ASSERT_TRUE(Open(Sample()));
    ASSERT_EQ(Calculate(), QStringList());
    TDM_PrnMaterials &prn = Calculation->Prn;
    const auto column = [](const TReportMemTable *table, const char *name) {
        QStringList cells;
        for (int row = 0; row < table->RecordCount(); ++row)
            cells << table->ValueAt(row, table->FieldIndex(QString::fromLatin1(name))).toString();
        return cells;
    };
    for (const TReportMemTable *items : {prn.mdRury_Elementy, prn.mdGrzejniki_Elementy, prn.mdArmatura_Elementy}) {
        SCOPED_TRACE(items->objectName().toStdString());
        ASSERT_GT(items->RecordCount(), 0);
        const QStringList symbols = column(items, "SYMBOL"), descriptions = column(items, "OPIS");
        for (int row = 0; row < symbols.size(); ++row)
            EXPECT_FALSE(descriptions[row].trimmed().isEmpty()) << symbols[row].toStdString();
    }
    const TReportMemTable *sizes = prn.mdElementyUF_RozmiaryElementow;
    ASSERT_GT(sizes->RecordCount(), 0);
    const QStringList symbols = column(sizes, "ELEMENT_SYMBOL"), units = column(sizes, "ITEM_UNIT"),
                      pieces = column(sizes, "ILOSC_W_OPAKOWANIU");
    for (int row = 0; row < symbols.size(); ++row) {
        SCOPED_TRACE(symbols[row].toStdString());
        EXPECT_FALSE(units[row].isEmpty());
        EXPECT_GT(pieces[row].toDouble(), 0);
    }
    EXPECT_TRUE(units.contains(QString::fromUtf8("m²"))) << units.join(QLatin1Char(' ')).toStdString();

    // Every GAEB item has its unit and a description.
    QXmlStreamReader xml(TGaebWriter(prn).Document());
    QStringList path;
    int items = 0;
    QString unit, description;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            if (path.last() == QLatin1String("Item")) {
                unit.clear();
                description.clear();
            } else if (path.last() == QLatin1String("QU")) {
                unit = xml.readElementText();
                path.removeLast();
            } else if (path.last() == QLatin1String("span") && path.size() >= 2 &&
                       path[path.size() - 2] == QLatin1String("Text") && description.isEmpty()) {
                description = xml.readElementText();
                path.removeLast();
            }
        } else if (xml.isEndElement()) {
            if (path.last() == QLatin1String("Item")) {
                ++items;
                EXPECT_FALSE(unit.isEmpty()) << items;
                EXPECT_FALSE(description.trimmed().isEmpty()) << items;
            }
            path.removeLast();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(items, 10);
}

TEST_F(SampleProjectTest, PrintsItsResultsAndBillAndExportsTheBill)
{
    if (FindTool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    ASSERT_TRUE(Open(Sample()));
    ASSERT_EQ(Calculate(), QStringList());
    const QString savedReports = ReportsFolder();
    SetReportsFolder(Projects.path());
    const auto restore = qScopeGuard([&savedReports] { SetReportsFolder(savedReports); });
    for (const char *name : {"PrintoutZRGresults", "Rep_Materials"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/reports/%1.json").arg(QLatin1String(name)),
                                QDir(Projects.path()).filePath(QStringLiteral("%1.json").arg(QLatin1String(name)))));
    auto pdfText = [this](TReport &report, const char *name) {
        const QString pdf = QDir(Projects.path()).filePath(QString::fromLatin1(name));
        if (!report.PrepareReport() || !report.ExportToPDF(pdf))
            return QString();
        return RunTool(FindTool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
    };
    QString missing;

    TReport results;
    TDM_PrnZRGResults *module = DM_PrnZRGResults();
    ASSERT_NE(module, nullptr);
    module->Report = &results;
    ASSERT_TRUE(module->FillResultsPrintout());
    module->MapOptions();
    const QString resultsText = pdfText(results, "Ergebnisse.pdf");
    EXPECT_TRUE(TextInOrder(resultsText, {QStringLiteral("Einfamilienhaus Beispiel"), QStringLiteral("Musterstadt"),
                                          QStringLiteral("EG"), QStringLiteral("OG"), QStringLiteral("Wohnen"),
                                          QStringLiteral("Flur"), QStringLiteral("FB-EG")},
                            missing))
        << missing.toStdString() << "\n" << resultsText.toStdString();

    TReport bill;
    Calculation->Prn.SetTablesFiltered();
    ASSERT_TRUE(Calculation->Prn.LoadTemplate(bill, false));
    const QString billText = pdfText(bill, "Material.pdf");
    for (const char *product : {"PK22-600", "TV-D-15", "RLV-D-15", "PEX-16", "VS-UP"})
        EXPECT_TRUE(billText.contains(QString::fromLatin1(product))) << product << "\n" << billText.toStdString();

    TGaebWriter gaeb(Calculation->Prn);
    const QByteArray document = gaeb.Document();
    QXmlStreamReader xml(document);
    QStringList top, item;
    QStringList itemOrders;
    int depth = 0, itemDepth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QString name = xml.name().toString();
            if (depth == 2)
                top << name;
            if (name == QLatin1String("Item")) {
                itemDepth = depth;
                item.clear();
            } else if (itemDepth > 0 && depth == itemDepth + 1) {
                item << name;
            }
        } else if (xml.isEndElement()) {
            if (depth == itemDepth) {
                itemOrders << item.join(QLatin1Char(','));
                itemDepth = -1;
            }
            --depth;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(top, QStringList({"GAEBInfo", "PrjInfo", "Award"}));
    ASSERT_FALSE(itemOrders.isEmpty());
    for (const QString &order : itemOrders)
        EXPECT_EQ(order, QStringLiteral("Qty,QU,UP,IT,Description"));
    for (const char *product : {"PK22-600", "TV-D-15", "PEX-16"})
        EXPECT_TRUE(document.contains(product)) << product;
}

// The sources write the same sample again, byte for byte (as the build does, with no other project
// alive).
TEST(SampleProjectSources, WriteTheSameSampleAgain)
{
    RegisterCatalogueGeneratorClasses();
    QByteArray bytes[2];
    for (QByteArray &written : bytes) {
        QTemporaryDir folder;
        try {
            GenerateShippedCatalogues(SourceFolder(), folder.path());
            WriteSampleProject(SourceFolder(), folder.path());
        } catch (const ECatalogueSource &e) {
            FAIL() << e.what();
        }
        QFile file(QDir(folder.path()).filePath(SampleProjectFileName()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        written = file.readAll();
    }
    EXPECT_FALSE(bytes[0].isEmpty());
    EXPECT_EQ(bytes[0], bytes[1]);
}
