#include "MessageCapture.h"
#include "TestSupport.h"

#include "CatalogueGenerator.h"
#include "CatalogueSource.h"
#include "SampleProject.h"
#include "ShippedDataFolder.h"
#include "TemplateProject.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "graph/objects/GraphObject.h"
#include "graph/GraphRegistration.h"
#include "graph/shapes/LabelObject.h"
#include "graph/shapes/OrdinateObject.h"
#include "graph/document/Layer.h"
#include "graph/module/ProjectDrawings.h"
#include "graph/document/VectPicture.h"
#include "graph/shapes/ZoneWithBorderArea.h"
#include "project/building/FloorItems.h"
#include "project/document/ProjectDrawingsSection.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "valves/runs/DatPipes.h"
#include "valves/runs/PipeRun.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/ProjectHooks.h"
#include "project/document/DMDat.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "app/SystemModule.h"
#include "results/GaebWriter.h"
#include "results/PrnMaterials.h"
#include "results/ReportMemTable.h"
#include "results/MatSetRows.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSets.h"
#include "results/PrnZRGResults.h"
#include "results/Report.h"
#include "results/ReportTemplate.h"
#include "rooms/room/RoomReceivers.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QMap>
#include <QtEndian>
#include <cstdio>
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
        RegisterGraphClasses();
        Modules = std::make_unique<TTemplateCatalogueModules>();
        Calculation = std::make_unique<TCalculationModules>();
        Root = std::make_unique<TDM_Dat>();
        Root->CreateParts(&Owner);
        Root->RegisterParts();
        Root->ResolveFieldGroups();
        Drawings = std::make_unique<TDM_ProjectDrawings>();
    }
    void TearDown() override
    {
        Drawings.reset();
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
    // The project check's order: the rooms, then the items only the drawings hold (the runs).
    QStringList Calculate()
    {
        TErrorsWriter writer;
        {
            const TErrorsWriterScope scope(&writer);
            DM_DatRoomsZRG()->CheckAllItems();
            DM_DatPipes()->CheckDrawnItems(false);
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
    std::unique_ptr<TDM_ProjectDrawings> Drawings;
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
    // The parts' layout alone: a project without a drawings module writes no drawings section.
    Drawings.reset();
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
    for (const char *product : {"PK22-600", "TV-D-15", "RLV-D-15", "PEX-16", "VS-UP", "MV-16", "MV-20"})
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
    for (const char *product : {"PK22-600", "TV-D-15", "PEX-16", "MV-16", "MV-20"})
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

namespace {

// The sample's drawings by name: the riser diagram, then the plans by their storey's symbol.
std::vector<std::pair<QString, TVectPicture *>> SampleDrawings()
{
    std::vector<std::pair<QString, TVectPicture *>> drawings{{QStringLiteral("Strangschema"), DM_ProjectDrawings()->RiserDiagram()}};
    for (TDatFloor *storey : TDM_ProjectDrawings::Storeys())
        drawings.emplace_back(storey->GetDisplaySymbol(), TDM_ProjectDrawings::StoreyPlan(storey));
    return drawings;
}

TVectPicture *SampleDrawing(const QString &name)
{
    for (const auto &[drawing, picture] : SampleDrawings())
        if (drawing == name)
            return picture;
    return nullptr;
}

// Where an object lies: "drawing/layer".
QString PlaceOf(const TGraphObject *object)
{
    const TVectPicture *picture = object ? VectPictureOf(object) : nullptr;
    for (const auto &[name, drawing] : SampleDrawings())
        if (drawing == picture)
            return name + QLatin1Char('/') + (object->GetLayer() ? object->GetLayer()->GetName() : QString());
    return QStringLiteral("-");
}

// "drawing/layer/class count" for every kind of object of every layer.
QStringList ObjectCounts()
{
    QStringList lines;
    for (const auto &[name, picture] : SampleDrawings())
        for (qint32 l = 0; l < picture->LayerCount(); ++l) {
            const TLayer *layer = picture->Layer(l);
            QMap<QString, int> counts;
            for (qint32 i = 0; i < layer->Count(); ++i)
                ++counts[layer->At(i)->GetClassNameText()];
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                lines << QStringLiteral("%1/%2/%3 %4").arg(name, layer->GetName(), it.key()).arg(it.value());
        }
    return lines;
}

// A drawn item's object and label: where the object lies, its class and extent (the length of its
// line, else its size), the label's place, text and whether it labels that object.
QString DrawnItemLine(TDatProjectGraphItem &item)
{
    const auto *object = dynamic_cast<const TGraphObject *>(item.GetFirstObject());
    if (!object)
        return QStringLiteral("not drawn");
    QString extent;
    if (object->GetPointCount() >= 2 && object->GetClassNameText() != QLatin1String("TRectangleObject")) {
        double length = 0;
        for (qint32 i = 1; i < object->GetPointCount(); ++i)
            length += QLineF(object->GetPoint(i - 1), object->GetPoint(i)).length();
        extent = QString::number(length);
    } else {
        const QPoint corner = object->GetPoint(2);
        extent = QStringLiteral("%1x%2").arg(std::abs(corner.x())).arg(std::abs(corner.y()));
    }
    const auto *label = dynamic_cast<const TLabelObject *>(item.GetOwnLabelObject());
    QStringList parts{PlaceOf(object), object->GetClassNameText(), extent, label ? PlaceOf(label) : QStringLiteral("no label")};
    if (label)
        parts << label->GetLabelText();
    parts << (label && label->GetOwnerObject() == object ? QStringLiteral("owned") : QStringLiteral("loose"));
    return parts.join(QLatin1Char(' '));
}

// Per room its coil's, then per room its radiator's drawing; per drawn run its drawing.
QStringList DrawnItems()
{
    QStringList lines;
    TCustomCat *cat = DM_DatRoomsZRG()->RoomsCat();
    for (qint32 i = 0; i < cat->GetCount(); ++i)
        if (auto *room = dynamic_cast<TDatRoomZRG *>(cat->GetCatItem(i))) {
            if (room->HasActiveRadiators())
                lines << room->GetDisplaySymbol() + QStringLiteral(": ") + DrawnItemLine(*room->Radiator(0));
            if (room->HasActiveCoils())
                lines << room->GetDisplaySymbol() + QStringLiteral(": ") + DrawnItemLine(*room->Coil(0));
        }
    for (TDatPipeCustom *run : TDM_CustomDatPipes::DrawnRuns())
        lines << run->GetRiser_ItemNoStr() + QStringLiteral(": ") + DrawnItemLine(*run);
    return lines;
}

// The rows of the pipe runs part's table for a drawing: the cells of its type, pipe type, riser,
// number, DN, insulation, thickness and length columns as they are shown, the length of the run (m), and whether its level cells show the style of a run that is not drawn.
QStringList RunTableRows(TVectPicture *drawing)
{
    ListDrawnRuns(drawing);
    TDM_DatPipes *pipes = DM_DatPipes();
    QStringList rows;
    for (qint32 row = 0; row < pipes->TD_ItemsGetCount(); ++row) {
        auto *run = dynamic_cast<TDatPipeCustom *>(pipes->TD_ItemsGetRecordLinkedObject(row));
        if (!run) {
            rows << QStringLiteral("no run");
            continue;
        }
        QStringList cells;
        pipes->R_Item->LinkObject(run);
        const auto unlink = qScopeGuard([pipes] { pipes->R_Item->LinkObjectSilently(nullptr); });
        [&] {
            cells << pipes->PF_DTyp->GetDisplayText().trimmed() << pipes->PF_DPipeType->GetDisplayText().trimmed()
                  << pipes->PF_DRiser->GetDisplayText().trimmed() << pipes->PF_DItemNo->GetDisplayText().trimmed()
                  << pipes->PF_DDN->GetDisplayText().trimmed() << pipes->PF_DInsulationDisplaySymbol->GetDisplayText().trimmed()
                  << pipes->PF_DGInsmm->GetDisplayText().trimmed() << pipes->PF_DLData->GetDisplayText().trimmed();
            cells << QString::number(run->GetL(), 'f', 2)
                  << (pipes->LevelCellStyle() == TDM_CustomDatPipes::KStyleFixed ? QStringLiteral("fixed") : QStringLiteral("drawn"));
        }();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The bill's pipes of a pipe family: size and calculated quantity of every size row (the size
// table shows the rows of the current pipe).
QStringList BillSizes(const TDM_PrnMaterials &prn, const QString &family)
{
    TReportMemTable *elements = prn.mdRury_Elementy, *sizes = prn.mdRury_RozmiaryElementow;
    QStringList lines;
    for (elements->First(); !elements->Eof(); elements->Next()) {
        const QString symbol = elements->Value(QStringLiteral("SYMBOL")).toString();
        if (!symbol.startsWith(family))
            continue;
        const QVariant id = elements->Value(QStringLiteral("ID"));
        for (sizes->First(); !sizes->Eof(); sizes->Next())
            if (sizes->Value(QStringLiteral("ID_RURY_ELEMENTY")) == id)
                lines << QStringLiteral("%1 %2 %3")
                             .arg(symbol, sizes->Value(QStringLiteral("ROZMIAR")).toString())
                             .arg(sizes->Value(QStringLiteral("ILOSC_OBLICZONA")).toDouble(), 0, 'f', 2);
    }
    return lines;
}

// A drawing painted whole: its objects' extent and a margin, a pixel per cm. Painting gives each
// label the size of its text.
QImage PaintWhole(TVectPicture &picture)
{
    QRect extent;
    for (qint32 l = 0; l < picture.LayerCount(); ++l)
        for (qint32 i = 0; i < picture.Layer(l)->Count(); ++i) {
            const TGraphObject *object = picture.Layer(l)->At(i);
            for (qint32 p = 0; p < object->GetPointCount(); ++p)
                extent |= QRect(QPoint(object->GetX(), object->GetY()) + object->GetPoint(p), QSize(1, 1));
        }
    extent.adjust(-150, -150, 150, 150);
    constexpr double KPixelsPerCm = 1.0;
    QImage image(extent.size() * KPixelsPerCm, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(KPixelsPerCm, KPixelsPerCm);
    painter.translate(-extent.topLeft());
    picture.Paint(painter, false, 1 / KPixelsPerCm);
    painter.end();
    return image;
}

// With ZRG_GALLERY_DIR set, each drawing painted whole into "<prefix>-<drawing>.png" there.
void KeepDrawingPictures(const char *prefix)
{
    const QString folder = qEnvironmentVariable("ZRG_GALLERY_DIR");
    if (folder.isEmpty())
        return;
    for (const auto &[name, picture] : SampleDrawings())
        PaintWhole(*picture).save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(prefix), name)));
}

// The pairs of labels whose text boxes overlap, per drawing painted whole: "drawing: text / text".
QStringList OverlappingLabels()
{
    QStringList pairs;
    for (const auto &[name, picture] : SampleDrawings()) {
        PaintWhole(*picture);
        std::vector<const TCustomLabelObject *> labels;
        for (qint32 l = 0; l < picture->LayerCount(); ++l)
            for (qint32 i = 0; i < picture->Layer(l)->Count(); ++i)
                if (const auto *label = dynamic_cast<const TCustomLabelObject *>(picture->Layer(l)->At(i)))
                    labels.push_back(label);
        for (size_t a = 0; a < labels.size(); ++a)
            for (size_t b = a + 1; b < labels.size(); ++b)
                if (labels[a]->GetTextRect().intersects(labels[b]->GetTextRect()))
                    pairs << QStringLiteral("%1: %2 / %3").arg(name, labels[a]->GetLabelText(), labels[b]->GetLabelText());
    }
    return pairs;
}

} // namespace

// The sample's drawings, counted by hand from "Beispiel_Zeichnung.tsv": the ground floor's walls
// (the outline and 9 inner walls), a zone with its name per room, a coil with its label per room,
// the manifold and the heat source with their names; upstairs 8 inner walls, the zones, six
// radiators and twelve runs with their labels; the riser diagram's zero and level mark, heat
// source, manifolds and four risers with labels.
TEST_F(SampleProjectTest, TheDrawingsHoldTheHouseAsDrawnAndComeBackEqualAfterSaving)
{
    ASSERT_TRUE(Open(Sample()));
    KeepDrawingPictures("30-beispiel");
    EXPECT_EQ(ObjectCounts(), (QStringList{
                                  "Strangschema/Höhen/TOrdinate0Object 1",
                                  "Strangschema/Höhen/TOrdinateObject 1",
                                  "Strangschema/Heizung/TRectangleObject 3",
                                  "Strangschema/Heizung/TTextLabelObject 3",
                                  "Strangschema/Leitungen/TLabelObject 4",
                                  "Strangschema/Leitungen/TPolyLineObject 4",
                                  "EG/Wände/TPolyLineObject 10",
                                  "EG/Räume/TTextLabelObject 7",
                                  "EG/Räume/TZoneWithBorderArea 7",
                                  "EG/Heizung/TLabelObject 7",
                                  "EG/Heizung/TPolyLineObject 7",
                                  "EG/Heizung/TRectangleObject 2",
                                  "EG/Heizung/TTextLabelObject 2",
                                  "OG/Wände/TPolyLineObject 9",
                                  "OG/Räume/TTextLabelObject 6",
                                  "OG/Räume/TZoneWithBorderArea 6",
                                  "OG/Heizung/TLabelObject 6",
                                  "OG/Heizung/TRectangleObject 7",
                                  "OG/Heizung/TTextLabelObject 1",
                                  "OG/Leitungen/TLabelObject 12",
                                  "OG/Leitungen/TPolyLineObject 12",
                              }));
    // The level mark upstairs stands 3.00 m above the zero mark.
    TVectPicture *diagram = SampleDrawing(QStringLiteral("Strangschema"));
    ASSERT_NE(diagram, nullptr);
    const TLayer *levels = diagram->FindLayerByName(QStringLiteral("Höhen"));
    ASSERT_NE(levels, nullptr);
    QList<qint32> marks;
    for (qint32 i = 0; i < levels->Count(); ++i)
        if (levels->At(i)->GetClassNameText() == QLatin1String("TOrdinateObject"))
            marks << static_cast<const TOrdinateObject *>(levels->At(i))->GetValue();
    EXPECT_EQ(marks, QList<qint32>{300});
    // Border strips where the coils lie: along the living room's outer walls (edges 0 and 3) 1 m
    // wide, each strip ending on the bisectors of its corners (square corners: 1 m in from both
    // walls): the upper one a trapezium of 5 m and 3 m sides, the left one of 4 m and 2 m, 7 m².
    TVectPicture *ground = SampleDrawing(QStringLiteral("EG"));
    ASSERT_NE(ground, nullptr);
    const TLayer *zones = ground->FindLayerByName(QStringLiteral("Räume"));
    ASSERT_NE(zones, nullptr);
    ASSERT_GT(zones->Count(), 0);
    const auto *living = dynamic_cast<const TZoneWithBorderArea *>(zones->At(0));
    ASSERT_NE(living, nullptr);
    EXPECT_EQ(living->GetBorderAreaCount(), 4);
    EXPECT_DOUBLE_EQ(living->GetBorderAreasArea(), (500.0 + 300.0) / 2 * 100 + (400.0 + 200.0) / 2 * 100);

    // Calculated, as the drawings were drawn after the design.
    ASSERT_EQ(Calculate(), QStringList());
    // No label's text covers another's.
    EXPECT_EQ(OverlappingLabels(), QStringList());
    // Coils: a meander over the rectangle of the source, one pass per spacing of the design:
    // n = floor(height / s) + 1 passes of the width and n - 1 steps of s. Labelled with the
    // coil's construction "FB-EG" (Beispiel_Fussboden.tsv).
    struct TCoilCase {
        const char *Room;
        qint32 Left, Top, Right, Bottom;
    };
    const TCoilCase coils[] = {{"Wohnen", 20, 20, 480, 380},     {"Kaminzimmer", 20, 420, 380, 680},
                               {"Essen", 520, 20, 830, 380},     {"Küche", 870, 20, 1080, 440},
                               {"Diele", 420, 420, 630, 760},    {"WC", 670, 420, 780, 580},
                               {"Hausarbeit", 870, 480, 980, 760}};
    QStringList expected;
    for (const TCoilCase &c : coils) {
        TDatRoomZRG *room = nullptr;
        for (TDatRoomZRG *candidate : Rooms())
            if (candidate->GetDisplaySymbol() == QString::fromUtf8(c.Room))
                room = candidate;
        ASSERT_NE(room, nullptr) << c.Room;
        const qint32 spacing = qint32(std::lround(room->Coil(0)->GetR_T() * 100));
        ASSERT_GT(spacing, 0);
        const qint32 passes = (c.Bottom - c.Top) / spacing + 1;
        expected << QStringLiteral("%1: EG/Heizung TPolyLineObject %2 EG/Heizung FB-EG owned")
                        .arg(QString::fromUtf8(c.Room))
                        .arg(passes * (c.Right - c.Left) + (passes - 1) * spacing);
    }
    // Radiators: their design lengths (DesignValuesFollowTheFormulas: Eltern 0.7 m, Kind 1 0.6 m,
    // Bad 0.5 m, Flur 0.4 m; Kind 2, 850 W, as Kind 1; Arbeiten, 700 W, as Bad) by 10 cm, labelled
    // with their model, the template's default radiator "PK22-600" (Standard.tsv).
    for (const auto &[room, length] : std::initializer_list<std::pair<const char *, int>>{
             {"Eltern", 70}, {"Kind 1", 60}, {"Kind 2", 60}, {"Bad", 50}, {"Arbeiten", 50}, {"Flur", 40}})
        expected << QStringLiteral("%1: OG/Heizung TRectangleObject %2x10 OG/Heizung PK22-600 owned").arg(QString::fromUtf8(room)).arg(length);
    // Runs, labelled with their pipe "MV": the risers as drawn on the diagram; the connections from
    // the manifold's supply (700, 440) and return (700, 470) across to the radiator's left end x
    // (the return 10 cm further), then to the radiator's side facing the manifold (y 15 on the
    // upper wall, else its top): Eltern x 150: 550 + 425 = 975 and 540 + 455 = 995; Kind 1 x 520:
    // 180 + 425, 170 + 455; Kind 2 x 860: 160 + 425, 170 + 455; Bad x 100, top 685: 600 + 245,
    // 590 + 215; Arbeiten x 380, top 785: 320 + 345, 310 + 315; Flur x 580, top 785: 120 + 345,
    // 110 + 315.
    struct TRunCase {
        const char *Number;
        bool Supply, OnPlan;
        qint32 Length;
    };
    const TRunCase runCases[] = {{"1/1", true, false, 150},  {"1/2", false, false, 130 + 40 + 20},
                                 {"1/3", true, false, 300 + 50}, {"1/4", false, false, 300 + 20},
                                 {"2/1", true, true, 975},   {"2/2", false, true, 995},
                                 {"2/3", true, true, 605},   {"2/4", false, true, 625},
                                 {"2/5", true, true, 585},   {"2/6", false, true, 625},
                                 {"2/7", true, true, 845},   {"2/8", false, true, 805},
                                 {"2/9", true, true, 665},   {"2/A", false, true, 625},
                                 {"2/B", true, true, 465},   {"2/C", false, true, 425}};
    QStringList planRows, diagramRows;
    for (const TRunCase &c : runCases) {
        const QString where = c.OnPlan ? QStringLiteral("OG/Leitungen") : QStringLiteral("Strangschema/Leitungen");
        expected << QStringLiteral("%1: %2 TPolyLineObject %3 %2 MV owned").arg(QString::fromLatin1(c.Number), where).arg(c.Length);
        // Type, pipe type C (the first the template leaves free), riser, number, DN, insulation
        // ("Mangel" for none; the risers' 80 % efficiency), thickness left to the calculation, no
        // length of its own (">"), the drawn length in m, drawn levels.
        const QStringList number = QString::fromLatin1(c.Number).split(QLatin1Char('/'));
        (c.OnPlan ? planRows : diagramRows)
            << QStringList{c.Supply ? QStringLiteral("Vorlauf") : QStringLiteral("Rücklauf"), QStringLiteral("C"), number[0],
                           number[1], c.OnPlan ? QStringLiteral("16") : QStringLiteral("20"),
                           c.OnPlan ? QStringLiteral("Mangel") : QStringLiteral("80%"), QStringLiteral("Ber."), QString(),
                           QString::number(c.Length / 100.0, 'f', 2), QStringLiteral("drawn")}
                   .join(QLatin1Char('|'));
    }
    const QStringList items = DrawnItems();
    EXPECT_EQ(items, expected);
    const QStringList runs = RunTableRows(SampleDrawing(QStringLiteral("OG")));
    EXPECT_EQ(runs, planRows);
    const QStringList risers = RunTableRows(diagram);
    EXPECT_EQ(risers, diagramRows);
    // The runs' pipe in the bill and in the pipes set: the drawn lengths summed per size (16x2 the
    // connections on the plan, 20x2 the risers), beside the coils' pipes of the room groups.
    double planCm = 0, riserCm = 0;
    for (const TRunCase &c : runCases)
        (c.OnPlan ? planCm : riserCm) += c.Length;
    EXPECT_EQ(BillSizes(Calculation->Prn, QStringLiteral("MV")),
              (QStringList{QStringLiteral("MV 16x2 %1").arg(planCm / 100, 0, 'f', 2),
                           QStringLiteral("MV 20x2 %1").arg(riserCm / 100, 0, 'f', 2)}));
    const QStringList bill = BillSizes(Calculation->Prn, QString());
    EXPECT_TRUE(bill.filter(QStringLiteral("PEX")).size() > 0) << bill.join(QLatin1Char(';')).toStdString();
    const TDM_ResMatSetPipes *pipeSet = ResMatSets() ? ResMatSets()->Pipes() : nullptr;
    ASSERT_NE(pipeSet, nullptr);
    double setLength = UndefReal;
    for (qint32 i = 0; i < pipeSet->GetRowCount(); ++i)
        if (const auto *row = dynamic_cast<const TMatPipeItem *>(pipeSet->GetRow(i)); row && row->GetDisplaySymbol() == QLatin1String("MV"))
            setLength = row->GetL();
    EXPECT_NEAR(setLength, (planCm + riserCm) / 100, 1e-9);

    const QString copy = QDir(Projects.path()).filePath(QStringLiteral("Kopie.zrg"));
    Root->SetFileName(copy);
    ASSERT_TRUE(Root->SaveDocument());
    ASSERT_TRUE(Open(copy));
    EXPECT_EQ(DrawnItems(), items);
    EXPECT_EQ(RunTableRows(SampleDrawing(QStringLiteral("OG"))), runs);
    EXPECT_EQ(RunTableRows(SampleDrawing(QStringLiteral("Strangschema"))), risers);
    ASSERT_EQ(Calculate(), QStringList());
    EXPECT_EQ(BillSizes(Calculation->Prn, QString()), bill);

    EXPECT_TRUE(Boxes.Requests.isEmpty()) << Boxes.LastText().toStdString();
}

// Where the part directory places the drawings; -1 when it does not list them.
qsizetype DrawingsSectionStart(const QByteArray &file)
{
    QByteArray entry(4, '\0');
    qToLittleEndian<qint32>(TProjectDrawingsSection::KDrawingsPartIdentifier, entry.data());
    const qsizetype at = file.indexOf(entry);
    return at < 0 || at > 400 ? -1 : qFromLittleEndian<qint32>(file.constData() + at + 4);
}

// The sample cut short opens as an untitled project with message 68757 and leaves the file as it
// is: at every byte of the header and the parts' directory, of the drawings section's head (its
// version, length and the riser diagram's first record), and at a spread over the rest.
TEST_F(SampleProjectTest, ACutSampleOpensAsUntitledAndStaysAsItWas)
{
    QFile file(Sample());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    const qsizetype drawings = DrawingsSectionStart(whole);
    ASSERT_GT(drawings, 96);
    ASSERT_LT(drawings, whole.size());
    QList<qsizetype> cuts;
    for (qsizetype size = 0; size < 96; ++size)
        cuts << size;
    for (qsizetype size = drawings; size < qMin(whole.size(), drawings + 64); ++size)
        cuts << size;
    for (int i = 1; i < 120; ++i)
        cuts << 96 + (whole.size() - 97) * i / 120;
    cuts << whole.size() - 1;
    const QString cut = QDir(Projects.path()).filePath(QStringLiteral("Kaputt.zrg"));
    for (const qsizetype size : cuts) {
        SCOPED_TRACE(size);
        {
            QFile out(cut);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(whole.left(size));
        }
        TMessageCapture boxes;
        Root->OpenDocumentFile(cut, true);
        QList<qint64> numbers;
        for (const TMessageBoxRequest &request : boxes.Requests)
            numbers << (request.Number & 0xFFFF);
        EXPECT_EQ(numbers, QList<qint64>{68757 & 0xFFFF}) << boxes.LastText().toStdString();
        EXPECT_TRUE(Root->Untitled());
        QFile in(cut);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_TRUE(in.readAll() == whole.left(size));
    }
    // The whole sample opens with its drawings.
    TMessageCapture boxes;
    Root->OpenDocumentFile(Sample(), true);
    EXPECT_TRUE(boxes.Requests.isEmpty()) << boxes.LastText().toStdString();
    EXPECT_FALSE(Root->Untitled());
    EXPECT_EQ(TDM_CustomDatPipes::DrawnRuns().size(), 16u);
}
