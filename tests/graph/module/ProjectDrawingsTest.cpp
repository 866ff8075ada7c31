/*
 * Saves and reopens a small project with drawings and checks that the plans, the riser diagram and
 * the links between drawn objects and project items survive, and that bad drawings data is
 * refused. The fixture builds the house, Draw fills the drawings, Save writes to one fixed file,
 * and Open loads a file and returns the numbers of the messages shown. After opening, the tests
 * look items up again through rooms or drawn objects. SetProjectDrawingsSection can take the
 * drawings out of a save, which gives a file to compare with and the offset at which the section
 * starts.
 */
#include "graph/shapes/DimObject.h"
#include "graph/objects/GroupObject.h"
#include "graph/shapes/LabelObject.h"
#include "graph/document/Layer.h"
#include "graph/pictures/PictureObject.h"
#include "graph/shapes/PointObject.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/module/ProjectDrawings.h"
#include "graph/document/VectPicture.h"
#include "graph/shapes/ZoneWithBorderArea.h"
#include "catalogue/catalogues/CustomCat.h"
#include "project/building/FloorItems.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "valves/placed/DatDzt.h"
#include "valves/runs/PipeRun.h"
#include "MessageCapture.h"
#include "ProjectTestHouse.h"
#include "TestSupport.h"

#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>

namespace {

// The first offset at which two files differ; -1 when they are equal.
qsizetype FirstDifference(const QByteArray &a, const QByteArray &b)
{
    // When one array is a prefix of the other they differ at the shorter length: sizes 10 and 12
    // with equal starts give 10.
    const qsizetype common = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : common;
}

// Where the part directory places the drawings; -1 when it does not list them.
qsizetype DrawingsSectionStart(const QByteArray &file)
{
    // The directory is searched for the identifier's four little-endian bytes; the four bytes
    // after them hold the section's offset.
    QByteArray entry(4, '\0');
    qToLittleEndian<qint32>(TProjectDrawingsSection::KDrawingsPartIdentifier, entry.data());
    const qsizetype at = file.indexOf(entry);
    // A match past byte 400 is taken for part data that happens to hold the same bytes, not for a
    // directory entry.
    return at < 0 || at > 400 ? -1 : qFromLittleEndian<qint32>(file.constData() + at + 4);
}

// The first point goes to the constructor and the rest are appended, so the list must hold at
// least one. The caller gets a bare pointer and hands it to a layer.
TPolyLineObject *NewRun(std::initializer_list<QPoint> points)
{
    auto *line = new TPolyLineObject(points.begin()->x(), points.begin()->y());
    for (auto at = points.begin() + 1; at != points.end(); ++at)
        line->AppendPoint(*at);
    line->SetObjClass(66);
    return line;
}

TPointObject *NewSymbol(qint32 x, qint32 y, qint32 objClass)
{
    auto *point = new TPointObject(x, y);
    point->SetObjClass(objClass);
    return point;
}

// A house of two storeys with two rooms each, its project file, and its drawings.
class ProjectDrawingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        House.Build(2, 1, 2);
        File = Dir.filePath(QStringLiteral("Haus.zrg"));
    }

    TDatRoomZRG *Room(int index) const
    {
        // The catalogue holds storeys as well, and the && keeps them from advancing the counter.
        // With two rooms a storey, indices 0 and 1 are on the first and 2 and 3 on the second;
        // past the last room the result is null.
        int seen = 0;
        TCustomCat *cat = House.Rooms->RoomsCat();
        for (qint32 i = 0; i < cat->GetCount(); ++i)
            if (auto *room = dynamic_cast<TDatRoomZRG *>(cat->GetCatItem(i)); room && seen++ == index)
                return room;
        return nullptr;
    }
    TVectPicture *Plan(int storey) const { return TDM_ProjectDrawings::StoreyPlan(Drawings.Storeys().at(size_t(storey))); }
    static TLayer *Layer0(TVectPicture *picture) { return picture->Layer(0); }

    // The riser diagram: a run with a valve on it, a room's radiator; the first plan: the run, its
    // label, the radiator and a coil; the second plan: a zone with strips, a text label, a
    // dimension, a group and a placed picture.
    void Draw()
    {
        TVectPicture *diagram = Drawings.RiserDiagram();
        TVectPicture *first = Plan(0);
        TVectPicture *second = Plan(1);

        // Each drawn object is put on its layer and then given to its item. The run gets three
        // objects, the valve one, the radiator two and the coil one, which makes the seven links
        // the damage test relies on.
        Run = new TDatPipe();
        Run->SetSymbol(QStringLiteral("R1"));
        Valve = new TDatDzt();
        Valve->SetD_DisplaySymbol(QStringLiteral("V1"));
        auto *runOnDiagram = NewRun({{0, 0}, {1000, 0}, {1000, 800}});
        Layer0(diagram)->AddObject(runOnDiagram);
        Run->SetDiagramObject(runOnDiagram);
        auto *runOnPlan = NewRun({{100, 100}, {2100, 100}});
        Layer0(first)->AddObject(runOnPlan);
        Run->SetPlanObject(runOnPlan);
        auto *runLabel = new TLabelObject(100, 100, 400, 400, 0);
        Layer0(first)->AddObject(runLabel);
        Run->SetLabelObject(runLabel);
        auto *valveOnDiagram = NewSymbol(500, 0, 93);
        Layer0(diagram)->AddObject(valveOnDiagram);
        Valve->SetDiagramObject(valveOnDiagram);

        Radiator = Room(0)->InsertRadiatorLink(0)->Receiver();
        auto *radiatorOnDiagram = NewSymbol(1000, 800, 79);
        Layer0(diagram)->AddObject(radiatorOnDiagram);
        Radiator->SetDiagramObject(radiatorOnDiagram);
        auto *radiatorOnPlan = NewSymbol(2100, 100, 79);
        Layer0(first)->AddObject(radiatorOnPlan);
        Radiator->SetPlanObject(radiatorOnPlan);
        // The coil is drawn on the plan alone, so deleting that plan leaves it drawn nowhere.
        Coil = Room(1)->InsertCoilLink(0)->Receiver();
        auto *coilOnPlan = NewRun({{3000, 3000}, {3500, 3000}, {3500, 3500}});
        coilOnPlan->SetObjClass(100);
        Layer0(first)->AddObject(coilOnPlan);
        Coil->SetPlanObject(coilOnPlan);

        auto *zone = new TZoneWithBorderArea(0, 0);
        zone->AppendPoint({4000, 0});
        zone->AppendPoint({4000, 3000});
        zone->AppendPoint({0, 3000});
        // Indices 0 and 2 get different widths, so a width read back under the wrong index would
        // show in the bytes of the next save.
        zone->SetWidth(0, 300);
        zone->SetWidth(2, 150);
        Layer0(second)->AddObject(zone);
        Layer0(second)->AddObject(new TTextLabelObject(500, 500, 900, 900));
        Layer0(second)->AddObject(new TDimObject(0, -500, 4000, -500, 0));
        auto *a = new TPointObject(10, 10);
        auto *b = new TPointObject(20, 20);
        Layer0(second)->AddObject(a);
        Layer0(second)->AddObject(b);
        auto *group = new TGroupObject();
        second->GroupLayer()->AddObject(group);
        group->AddMember(a);
        group->AddMember(b);
        auto *picture = new TPictureObject(5000, 5000, 400, 300);
        TNewBitmap bitmap;
        bitmap.FileName = QStringLiteral("plan.bmp");
        bitmap.Image = QImage(8, 6, QImage::Format_RGB32);
        bitmap.Image.fill(Qt::darkCyan);
        picture->SetBitmap(&bitmap);
        Layer0(second)->AddObject(picture);
    }

    bool Save()
    {
        // Setting the name on each call sends the save to File, whatever was opened before.
        House.Root.SetFileName(File);
        TSilentMessageCapture boxes;
        return House.Root.SaveDocument();
    }
    QList<qint64> Open(const QString &name)
    {
        // An empty result means the file opened without a message. Only the low 16 bits of a
        // number are kept, so expected values need the same mask: 68757 & 0xFFFF is 3221.
        TMessageCapture boxes;
        House.Root.OpenDocumentFile(name, true);
        QList<qint64> numbers;
        for (const TMessageBoxRequest &request : boxes.Requests)
            numbers.append(request.Number & 0xFFFF);
        return numbers;
    }
    static qint32 ObjectCount(const TVectPicture *picture)
    {
        // The group and connector layers are reached apart from the numbered ones and have to be
        // added; a group counts as an object of its own.
        qint32 count = picture->GroupLayer()->Count() + picture->ConnectorLayer()->Count();
        for (qint32 i = 0; i < picture->LayerCount(); ++i)
            count += picture->Layer(i)->Count();
        return count;
    }

    // Declaration order matters: Drawings is constructed with House.Owner, so House has to come
    // first. Destruction runs in reverse, Drawings before the house and the folder after both.
    QTemporaryDir Dir;
    QString File;
    TProjectTestHouse House;
    TDM_ProjectDrawings Drawings{&House.Owner};
    // Draw sets these four, and the tests read them only until a project is opened; from then on
    // they fetch the items anew.
    TDatPipe *Run = nullptr;
    TDatDzt *Valve = nullptr;
    TDatRadItemZRG *Radiator = nullptr;
    TDatUFRadItemZRG *Coil = nullptr;
};

TEST_F(ProjectDrawingsTest, DrawingsComeBackWithTheirItemsAndLinksAndSaveToTheSameBytes)
{
    Draw();
    ASSERT_TRUE(Save());
    const QByteArray first = ReadFileBytes(File);
    // Counted before reopening, because opening refills the same drawings from the file.
    const qint32 diagramObjects = ObjectCount(Drawings.RiserDiagram());
    const qint32 planObjects[2] = {ObjectCount(Plan(0)), ObjectCount(Plan(1))};

    ASSERT_TRUE(Open(File).isEmpty());
    ASSERT_FALSE(House.Root.Untitled());
    TVectPicture *diagram = Drawings.RiserDiagram();
    EXPECT_EQ(diagram->GetKind(), TVectPicture::pkRiserDiagram);
    EXPECT_EQ(Plan(0)->GetKind(), TVectPicture::pkFloorPlan);
    EXPECT_EQ(ObjectCount(diagram), diagramObjects);
    EXPECT_EQ(ObjectCount(Plan(0)), planObjects[0]);
    EXPECT_EQ(ObjectCount(Plan(1)), planObjects[1]);

    // The run came back from the diagram with its plan object and its label, the valve on it.
    TDatPipeCustom *run = nullptr;
    TGraphObject *valveObject = nullptr;
    // Items are found from the drawn objects' side, which tests the link from object to item; the
    // getters below test the opposite direction.
    for (qint32 i = 0; i < Layer0(diagram)->Count(); ++i) {
        TGraphObject *object = Layer0(diagram)->At(i);
        if (auto *item = dynamic_cast<TDatPipeCustom *>(object->GetDatProjectItem()))
            run = item;
        if (dynamic_cast<TDatDzt *>(object->GetDatProjectItem()))
            valveObject = object;
    }
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetSymbol(), QStringLiteral("R1"));
    ASSERT_NE(valveObject, nullptr);
    auto *valve = dynamic_cast<TDatDzt *>(valveObject->GetDatProjectItem());
    ASSERT_NE(valve, nullptr);
    EXPECT_EQ(valve->GetD_DisplaySymbol(), QStringLiteral("V1"));
    EXPECT_EQ(valve->GetDiagramObject(), static_cast<TProjectDrawnObject *>(valveObject));
    auto *runPlan = dynamic_cast<TGraphObject *>(run->GetPlanObject());
    ASSERT_NE(runPlan, nullptr);
    EXPECT_EQ(runPlan->GetDatProjectItem(), run);
    EXPECT_TRUE(Layer0(Plan(0))->ContainsObject(runPlan));
    ASSERT_NE(run->GetOwnLabelObject(), nullptr);
    EXPECT_TRUE(Layer0(Plan(0))->ContainsObject(dynamic_cast<TGraphObject *>(run->GetOwnLabelObject())));

    // The rooms' radiator and coil are their rooms' own again, drawn where they were.
    TDatRadItemZRG *radiator = Room(0)->GetRadiatorLink(0)->Receiver();
    TDatUFRadItemZRG *coil = Room(1)->GetCoilLink(0)->Receiver();
    ASSERT_NE(radiator->GetDiagramObject(), nullptr);
    ASSERT_NE(radiator->GetPlanObject(), nullptr);
    EXPECT_EQ(dynamic_cast<TGraphObject *>(radiator->GetDiagramObject())->GetDatProjectItem(), radiator);
    EXPECT_TRUE(Layer0(Plan(0))->ContainsObject(dynamic_cast<TGraphObject *>(radiator->GetPlanObject())));
    ASSERT_NE(coil->GetPlanObject(), nullptr);
    EXPECT_EQ(dynamic_cast<TGraphObject *>(coil->GetPlanObject())->GetDatProjectItem(), coil);

    // The group holds its members again.
    ASSERT_EQ(Plan(1)->GroupLayer()->Count(), 1);
    EXPECT_EQ(static_cast<TGroupObject *>(Plan(1)->GroupLayer()->At(0))->Members().size(), 2u);

    ASSERT_TRUE(Save());
    const QByteArray second = ReadFileBytes(File);
    // The drawings are written as they were read. (A room's new radiator writes some values of its
    // own once it has been read back, so the parts' data are compared from the second save on.)
    const qsizetype section = DrawingsSectionStart(first);
    // A start of -1 would mean that the directory lists no drawings. Each file is cut at its own
    // start, so the parts before the section may differ in length without upsetting the
    // comparison.
    ASSERT_GT(section, 0);
    EXPECT_EQ(second.mid(DrawingsSectionStart(second)), first.mid(section));
    ASSERT_TRUE(Open(File).isEmpty());
    ASSERT_TRUE(Save());
    // Both saves now come from a reopened project, so whole files can be compared; on failure the
    // assertion prints the offset where they part.
    EXPECT_EQ(FirstDifference(ReadFileBytes(File), second), -1) << "a save of the reopened project writes the same bytes";
}

TEST_F(ProjectDrawingsTest, ThePartnerOfAPlanIsTheRiserDiagramAndOfTheDiagramTheCurrentStoreysPlan)
{
    Draw();
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Open(File).isEmpty());
    TVectPicture *diagram = Drawings.RiserDiagram();
    EXPECT_EQ(Plan(0)->GetUnderlay(), diagram);
    EXPECT_EQ(Plan(1)->GetUnderlay(), diagram);
    TCustomCat *cat = House.Rooms->RoomsCat();
    // A room of the second storey is current: its storey's plan lies under the diagram.
    cat->SetCurrentItem(Room(3));
    // Room(3) is the fourth room and so lies on the second storey. The test assigns no underlay:
    // the diagram's follows the catalogue's current item and falls back to the first storey's plan
    // when none is current.
    EXPECT_EQ(TDM_ProjectDrawings::CurrentStorey(), Drawings.Storeys().at(1));
    EXPECT_EQ(diagram->GetUnderlay(), Plan(1));
    cat->SetCurrentItem(nullptr);
    EXPECT_EQ(diagram->GetUnderlay(), Plan(0));
}

TEST_F(ProjectDrawingsTest, TheNextStoreysPlanFollowsTheTreeOrder)
{
    // Nothing is drawn in this test; the order comes from the storeys themselves, so empty plans
    // will do. The diagram and a picture outside the project belong to no storey and have no
    // successor.
    EXPECT_EQ(TDM_ProjectDrawings::NextStoreyPlan(Plan(0)), Plan(1));
    EXPECT_EQ(TDM_ProjectDrawings::NextStoreyPlan(Plan(1)), nullptr) << "the last storey has none above";
    EXPECT_EQ(TDM_ProjectDrawings::NextStoreyPlan(Drawings.RiserDiagram()), nullptr);
    TVectPicture loose;
    EXPECT_EQ(TDM_ProjectDrawings::NextStoreyPlan(&loose), nullptr);
}

TEST_F(ProjectDrawingsTest, AFileWithoutDrawingsOpensWithEmptyDrawings)
{
    Draw();
    const QString old = Dir.filePath(QStringLiteral("Alt.zrg"));
    {
        // Written as before drawings were kept.
        TProjectDrawingsSection *kept = SetProjectDrawingsSection(nullptr);
        ASSERT_TRUE(Save());
        // The section must be back before the next save, or both files would lack drawings and the
        // size check would fail. The rename then clears File, the one path Save writes to.
        SetProjectDrawingsSection(kept);
        ASSERT_TRUE(QFile::rename(File, old));
    }
    ASSERT_TRUE(Save());
    const QByteArray without = ReadFileBytes(old);
    const QByteArray with = ReadFileBytes(File);
    ASSERT_GT(with.size(), without.size());
    // The drawings follow the parts' data: only the directory's new entry differs before them.
    qsizetype differing = 0;
    // The size check above keeps with[i] in range. Eight bytes make up one directory entry, the
    // identifier and the offset that DrawingsSectionStart reads.
    for (qsizetype i = 0; i < without.size(); ++i)
        differing += with[i] != without[i];
    EXPECT_LE(differing, 8);

    ASSERT_TRUE(Open(old).isEmpty());
    EXPECT_FALSE(House.Root.Untitled());
    // The drawings still held what Draw put there, so zero shows that opening emptied them. The
    // radiator itself comes back from the parts' data and merely has no drawn object.
    EXPECT_EQ(ObjectCount(Drawings.RiserDiagram()), 0);
    EXPECT_EQ(ObjectCount(Plan(0)), 0);
    EXPECT_EQ(ObjectCount(Plan(1)), 0);
    EXPECT_EQ(Room(0)->GetRadiatorLink(0)->Receiver()->GetDiagramObject(), nullptr);
}

TEST_F(ProjectDrawingsTest, ACutOrDamagedDrawingsSectionLeavesAnUntitledProjectAndTheFile)
{
    Draw();
    {
        TProjectDrawingsSection *kept = SetProjectDrawingsSection(nullptr);
        ASSERT_TRUE(Save());
        SetProjectDrawingsSection(kept);
    }
    // Without drawings the file ends where the section would begin, so its size is the section's
    // offset in the whole file.
    const qsizetype sectionStart = ReadFileBytes(File).size();
    ASSERT_TRUE(Save());
    const QByteArray whole = ReadFileBytes(File);
    const QString cut = Dir.filePath(QStringLiteral("Kaputt.zrg"));
    // Every byte of the section's head and end, every seventh between: the directory names the
    // section, so the file is short.
    QList<qsizetype> cuts;
    // The first cut drops the section entirely, the last only its final byte.
    for (qsizetype size = sectionStart; size < whole.size(); ++size)
        if (size < sectionStart + 160 || size > whole.size() - 40 || size % 7 == 0)
            cuts.append(size);
    for (qsizetype size : cuts) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(WriteFileBytes(cut, whole.left(size)));
        EXPECT_EQ(Open(cut), QList<qint64>{68757 & 0xFFFF});
        EXPECT_TRUE(House.Root.Untitled());
        // A refused open must leave the file it was given unchanged.
        ASSERT_EQ(ReadFileBytes(cut), whole.left(size));
    }
    // Values that do not fit what was read. Seven objects show items: the run thrice, the valve,
    // the radiator twice, the coil.
    const qsizetype links = whole.size() - 7 * 24;
    // The links end the file, 24 bytes each, with their count in the four bytes before them. This
    // check fails first if the layout or the number of links changes, before wrong offsets can
    // mislead the cases below.
    ASSERT_EQ(qFromLittleEndian<qint32>(whole.constData() + links - 4), 7);
    // A link is six 32-bit fields: field 3 of link 1 lies at links + 24 + 12, that is links + 36.
    const auto field = [&](int link, int index) { return links + 24 * link + 4 * index; };
    const auto value = [&](int link, int index) { return qFromLittleEndian<qint32>(whole.constData() + field(link, index)); };
    int partLink = -1, otherLink = -1;
    // Field 3 gives a link's source. The cases need one link with source 2 and one with source 1;
    // the loop keeps the last of each. A leftover -1 would aim the writes at bytes before the
    // first link, hence the two assertions.
    for (int i = 0; i < 7; ++i) {
        if (value(i, 3) == 2)
            partLink = i;
        if (value(i, 3) == 1)
            otherLink = i;
    }
    ASSERT_GE(partLink, 0);
    ASSERT_GE(otherLink, 0);
    struct TCase {
        const char *Name;
        qsizetype At;
        qint32 Value;
    };
    // Each row overwrites a single 32-bit field. The last one gives the other link the part link's
    // object number, a value that is valid by itself and wrong only as a repeat.
    const TCase cases[] = {
        {"version", sectionStart, 2},
        {"length", sectionStart + 4, 7},
        {"a link's drawing", field(0, 0), 9},
        {"a link's object", field(0, 1), 123456},
        {"a link's role", field(0, 2), 3},
        {"a link's source", field(0, 3), 7},
        {"a part's item beyond the last", field(partLink, 4), 99},
        {"an item's object that is none", field(otherLink, 5), 123456},
        {"an object linked twice", field(otherLink, 1), value(partLink, 1)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Every row starts from the whole file again, so a refusal can be traced to its one field.
        QByteArray damaged = whole;
        qToLittleEndian<qint32>(c.Value, damaged.data() + c.At);
        ASSERT_TRUE(WriteFileBytes(cut, damaged));
        EXPECT_EQ(Open(cut), QList<qint64>{68757 & 0xFFFF});
        EXPECT_TRUE(House.Root.Untitled());
    }
    // File was not touched by the loops, which wrote to the second name. That it still opens shows
    // that the refusals left nothing behind that blocks a later load.
    ASSERT_TRUE(Open(File).isEmpty());
    EXPECT_GT(ObjectCount(Drawings.RiserDiagram()), 0);
}

TEST_F(ProjectDrawingsTest, AStoreyDeletedTakesItsPlanAndWhatWasDrawnOnlyThere)
{
    Draw();
    // The coil's room stays; the storey with the plan goes.
    TCustomCat *cat = House.Rooms->RoomsCat();
    TDatFloor *storey = Drawings.Storeys().at(0);
    cat->DeleteItem(storey);
    // The run is still shown on the diagram and loses just its plan object and label, both of
    // which lay on the deleted plan.
    EXPECT_EQ(Run->GetPlanObject(), nullptr);
    EXPECT_EQ(Run->GetOwnLabelObject(), nullptr);
    EXPECT_NE(Run->GetDiagramObject(), nullptr);
    EXPECT_EQ(Coil->GetPlanObject(), nullptr);
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Open(File).isEmpty());
    // With one storey left, Plan(0) is now the former second storey's plan, on which Draw linked
    // no object to an item.
    ASSERT_EQ(Drawings.Storeys().size(), 1u);
    qint32 items = 0;
    for (qint32 i = 0; i < Layer0(Plan(0))->Count(); ++i)
        items += Layer0(Plan(0))->At(i)->GetDatProjectItem() != nullptr;
    EXPECT_EQ(items, 0) << "the remaining storey's plan holds no item";
    // The run, the valve and the radiator are the three objects left on the diagram.
    EXPECT_EQ(ObjectCount(Drawings.RiserDiagram()), 3);
}

} // namespace
