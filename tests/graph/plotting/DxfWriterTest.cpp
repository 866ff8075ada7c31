/*
 * Exports a drawing as DXF and checks the file by reading it back with an independent reader. The
 * fixture fills three layers with one or more objects of each tested kind; Export saves them to a
 * temporary folder, and ReadBack runs a Python script with ezdxf whose JSON answer the tests
 * compare with the drawing. Those tests are skipped where ezdxf cannot be imported. The others
 * need no reader: they check refused file names, the choice of format by name and the mapping of
 * layer names and colours.
 */
#include "catalogue/catalogues/CustomCat.h"
#include "graph/shapes/ArcObject.h"
#include "graph/blocks/BlockObject.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/plotting/DxfWriter.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/shapes/LabelObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/PolyBezierObject.h"
#include "graph/shapes/PolygonObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/TextObject.h"
#include "graph/document/VectPicture.h"
#include "graph/plotting/VectPictureTarget.h"
#include "graph/shapes/ZoneWithBorderArea.h"
#include "MessageCapture.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPicture>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Reads a DXF with ezdxf and answers what the tests look at as JSON.
const char *const KReader = R"PY(
import json, sys, collections
import ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
msp = doc.modelspace()
counts = collections.defaultdict(lambda: collections.defaultdict(int))
texts = []
inserts = []
for e in msp:
    counts[e.dxf.layer][e.dxftype()] += 1
    if e.dxftype() == 'TEXT':
        texts.append(e.dxf.text)
    if e.dxftype() == 'INSERT':
        box = bbox.extents(e.virtual_entities())
        inserts.append({'name': e.dxf.name, 'rotation': e.dxf.rotation, 'xscale': e.dxf.xscale,
                        'yscale': e.dxf.yscale, 'box': [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y]})
layers = {l.dxf.name: {'color': l.color, 'off': l.is_off()} for l in doc.layers}
blocks = [b.name for b in doc.blocks if not b.name.startswith('*')]
print(json.dumps({'version': doc.dxfversion, 'errors': len(auditor.errors), 'counts': counts, 'texts': texts,
                  'inserts': inserts, 'layers': layers, 'blocks': blocks}))
)PY";

QString Python() { return QStringLiteral("/usr/bin/python3"); }

// Answers false as well when Python cannot be started or takes longer than a minute, so the tests
// that depend on it are skipped rather than failed.
bool HaveEzdxf()
{
    QProcess process;
    process.start(Python(), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Writes the script into the folder, runs it on the file and parses what it prints. An empty
// object stands for each kind of failure; when the script itself fails, its error output is also
// added to the test's failures. The script is written anew on each call.
QJsonObject ReadBack(const QString &file, const QString &folder)
{
    const QString script = QDir(folder).filePath(QStringLiteral("read.py"));
    QFile out(script);
    if (!out.open(QIODevice::WriteOnly) || out.write(KReader) < 0)
        return {};
    // Closed before the start of Python, so that the whole script is on disk when it is read.
    out.close();
    QProcess process;
    process.start(Python(), {script, file});
    if (!process.waitForFinished(120000))
        return {};
    const QByteArray text = process.readAllStandardOutput();
    if (process.exitCode() != 0)
        ADD_FAILURE() << process.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(text).object();
}

// An asymmetric block: an L of two lines and a short tail from (0, 0).
TCatBlockItem *ValveEntry()
{
    // The lines span x 0 to 60 and y -20 to 10 around the insertion point. As no two sides lie
    // equally far from it, a wrong turn or mirroring shifts the bounds and shows in the box
    // comparison.
    TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
    entry->SetSymbol(QStringLiteral("V1"));
    entry->SetDXFDWGName(QStringLiteral("VENTIL"));
    entry->SetBlockFlags(TCatBlockItem::bfSmoothRotation | TCatBlockItem::bfHasMirrorV | TCatBlockItem::bfHasMirrorH);
    TLayer *layer = entry->GetVectPicture()->FindDefaultLayer();
    layer->AddObject(new TLineObject(0, 0, 60, 0));
    layer->AddObject(new TLineObject(60, 0, 60, -20));
    layer->AddObject(new TLineObject(0, 0, 0, 10));
    return entry;
}

struct DxfWriterTest : ::testing::Test {
    // Declared before Picture and therefore destroyed after it: Picture holds this catalogue's
    // address in CatalogueLink.
    TCat Cat;
    TVectPicture Picture;
    TLayer *Walls = nullptr, *Pipes = nullptr, *Help = nullptr;
    TBlockObject *Turned = nullptr, *Mirrored = nullptr;
    QTemporaryDir Dir;

    DxfWriterTest()
    {
        Picture.CatalogueLink = &Cat;
        Cat.AddItem(ValveEntry(), true);
        // Colours carry red in the lowest byte: 0x0000FF is red, 0x00FF00 green and 0xFF0000 blue.
        Walls = BoxLayer(Picture, QStringLiteral("Wände"), 0x000000);
        Pipes = BoxLayer(Picture, QStringLiteral("Rohre"), 0x0000FF);
        Help = BoxLayer(Picture, QStringLiteral("Hilfe"), 0x00FF00);
        // The one non-printable layer, needed to see the switch that turns such layers off in the
        // file.
        Help->SetPrintable(false);
        Walls->AddObject(new TLineObject(0, 0, 1000, 0));
        Walls->AddObject(new TLineObject(0, 0, 0, 800));
        Walls->AddObject(new TRectangleObject(100, 100, 400, 300));
        auto *polyline = new TPolyLineObject(500, 100);
        // The constructor sets the first point, so these three make a polyline of four points.
        for (const QPoint &p : {QPoint(700, 100), QPoint(700, 300), QPoint(900, 350)})
            polyline->AppendPoint(p);
        Walls->AddObject(polyline);
        auto *curve = new TPolyBezierObject(100, 500);
        for (const QPoint &p : {QPoint(300, 400), QPoint(500, 600)})
            curve->AppendPoint(p);
        Walls->AddObject(curve);
        auto *polygon = new TPolygonObject(600, 500);
        for (const QPoint &p : {QPoint(800, 500), QPoint(700, 700)})
            polygon->AppendPoint(p);
        Walls->AddObject(polygon);
        Walls->AddObject(Zone());
        Pipes->AddObject(new TEllipseObject(1100, 100, 1300, 300));
        Pipes->AddObject(new TArcObject(1500, 100, 1600, 200));
        auto *text = new TTextObject(100, 900);
        Pipes->AddObject(text);
        text->SetText(QStringLiteral("Vorlauf"));
        for (const auto &[x, caption] : {std::pair{400, "HK 1"}, std::pair{700, "HK 2"}}) {
            auto *label = new TTextLabelObject(x, 1000, x + 60, 960);
            Pipes->AddObject(label);
            label->SetText(QString::fromLatin1(caption));
        }
        // Turned is still null in the first round and takes the block at x 200; the second round
        // finds it set and fills Mirrored with the block at x 600. The tests rely on this order
        // when they read the inserts.
        for (const QPoint &at : {QPoint(200, 1200), QPoint(600, 1200)}) {
            auto *block = new TBlockObject(at.x(), at.y());
            Help->AddObject(block);
            block->SetBlockSymbol(QStringLiteral("V1"));
            (Turned ? Mirrored : Turned) = block;
        }
        Turned->SetRotation(30 * M_PI / 180);
        // Mirrors about the block's own X, so the image flips around its insertion point and does
        // not move elsewhere in the drawing.
        Mirrored->MirrorH(Mirrored->GetX());
    }

    // Makes a new zone on each call, because the same shape goes into the fixture's drawing and
    // into a drawing of its own that counts its hatch lines.
    static TZoneWithBorderArea *Zone()
    {
        auto *zone = new TZoneWithBorderArea(1000, 500);
        for (const QPoint &p : {QPoint(1400, 500), QPoint(1400, 800), QPoint(1000, 800)})
            zone->AppendPoint(p);
        return zone;
    }

    // Saves the fixture's drawing and answers what the reader saw. The name is passed without an
    // extension, and the save call writes the completed one back into it, which is why ReadBack
    // can use the same variable. A further call within a test writes plan.dxf again.
    QJsonObject Export(const TDxfOptions &options)
    {
        QString name = Dir.filePath(QStringLiteral("plan"));
        EXPECT_TRUE(SaveDrawingAsDxf(Picture, name, options, false));
        EXPECT_TRUE(name.endsWith(QStringLiteral(".dxf")));
        return ReadBack(name, Dir.path());
    }
};

// The area the object paints.
QRect PaintedBounds(const TGraphObject &object)
{
    // A QPicture records the painting instead of rasterising it, so the bounds come from the
    // object's own draw code and need no image size chosen beforehand.
    QPicture picture;
    QPainter painter(&picture);
    {
        TDrawDevice device(painter);
        // Width 0 makes a cosmetic pen, one device pixel wide at any scale, so the pen adds next
        // to nothing to the bounds.
        QPen pen(Qt::black, 0);
        painter.setPen(pen);
        object.Draw(device, -1);
    }
    // The recording must be finished before its bounds are read; the inner scope has already
    // released the device that uses the painter.
    painter.end();
    return picture.boundingRect();
}

// A layer or kind that does not occur gives 0, since a missing JSON value converts to 0.
qint32 Count(const QJsonObject &dxf, const QString &layer, const char *kind)
{
    return dxf[QStringLiteral("counts")][layer][QLatin1String(kind)].toInt();
}

TEST_F(DxfWriterTest, TheDrawingReadsBackWithItsLayersEntitiesAndBlocks)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed";
    const QJsonObject dxf = Export({});
    ASSERT_FALSE(dxf.isEmpty());
    // AC1009 is the version mark of DXF R12.
    EXPECT_EQ(dxf[QStringLiteral("version")].toString(), QStringLiteral("AC1009"));
    EXPECT_EQ(dxf[QStringLiteral("errors")].toInt(), 0);
    const QString walls = QStringLiteral("W_nde");
    // A zone is hatched: its hatch lines come on top of the two lines.
    TVectPicture zoneAlone;
    BoxLayer(zoneAlone, QStringLiteral("Z"), 0)->AddObject(Zone());
    QFile zoneFile(Dir.filePath(QStringLiteral("zone.dxf")));
    ASSERT_TRUE(zoneFile.open(QIODevice::WriteOnly));
    zoneFile.write(DrawingDxfBytes(zoneAlone, {}));
    zoneFile.close();
    const QJsonObject zone = ReadBack(zoneFile.fileName(), Dir.path());
    // The number of hatch lines is measured on a drawing that holds only the zone, so the expected
    // line count of the full drawing follows the hatching and is no fixed number.
    const qint32 hatch = Count(zone, QStringLiteral("Z"), "LINE");
    // Without this a zone that lost its hatching would pass, as both sides of the later comparison
    // would shrink alike.
    EXPECT_GT(hatch, 10);
    EXPECT_EQ(Count(zone, QStringLiteral("Z"), "POLYLINE"), 1);
    const struct {
        QString Layer;
        const char *Kind;
        qint32 Count;
    } cases[] = {
        {walls, "LINE", 2 + hatch},
        // rectangle, polyline, curve, polygon and zone
        {walls, "POLYLINE", 5},
        {QStringLiteral("Rohre"), "CIRCLE", 1},
        {QStringLiteral("Rohre"), "ARC", 1},
        {QStringLiteral("Rohre"), "TEXT", 3},
        // the leaders and shelves of the two labels
        {QStringLiteral("Rohre"), "LINE", 4},
        {QStringLiteral("Hilfe"), "INSERT", 2},
    };
    // Each row adds up the objects the fixture put on that layer. The three texts, for example,
    // are the one text object and the captions of the two labels.
    for (const auto &c : cases)
        EXPECT_EQ(Count(dxf, c.Layer, c.Kind), c.Count) << c.Layer.toStdString() << " " << c.Kind;
    const QJsonArray texts = dxf[QStringLiteral("texts")].toArray();
    for (const char *text : {"Vorlauf", "HK 1", "HK 2"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;

    // Layers: the pen colour's nearest DWG colour; the non-printable layer off.
    const QJsonObject layers = dxf[QStringLiteral("layers")].toObject();
    EXPECT_EQ(layers[walls][QStringLiteral("color")].toInt(), 7);
    EXPECT_EQ(layers[QStringLiteral("Rohre")][QStringLiteral("color")].toInt(), 1);
    EXPECT_EQ(layers[QStringLiteral("Hilfe")][QStringLiteral("color")].toInt(), 3);
    EXPECT_FALSE(layers[walls][QStringLiteral("off")].toBool());
    EXPECT_FALSE(layers[QStringLiteral("Rohre")][QStringLiteral("off")].toBool());
    EXPECT_TRUE(layers[QStringLiteral("Hilfe")][QStringLiteral("off")].toBool());

    // One block for the two placed blocks, named by the entry's DXF name.
    EXPECT_EQ(dxf[QStringLiteral("blocks")].toArray(), QJsonArray{QStringLiteral("VENTIL")});
    const QJsonArray inserts = dxf[QStringLiteral("inserts")].toArray();
    // Stops here on a wrong count, because both elements are accessed next.
    ASSERT_EQ(inserts.size(), 2);
    // The reader lists entities in file order, and the turned block was added to its layer first.
    const QJsonObject turned = inserts[0].toObject(), mirrored = inserts[1].toObject();
    // With Y pointing up in the file, the drawing's turn of 30 degrees runs the other way: 360 -
    // 30 = 330.
    EXPECT_NEAR(turned[QStringLiteral("rotation")].toDouble(), 330, 1e-6);
    // The product of the scales tells whether the block is mirrored: one negative factor flips it,
    // while two negative ones amount to a half turn and give a positive product again.
    EXPECT_EQ(turned[QStringLiteral("xscale")].toDouble() * turned[QStringLiteral("yscale")].toDouble(), 1);
    EXPECT_LT(mirrored[QStringLiteral("xscale")].toDouble() * mirrored[QStringLiteral("yscale")].toDouble(), 0);
    // Each insert covers what the drawing paints of its block (Y up in the file).
    for (const auto &[insert, block] : {std::pair{turned, Turned}, std::pair{mirrored, Mirrored}}) {
        const QRect bounds = PaintedBounds(*block);
        const QJsonArray box = insert[QStringLiteral("box")].toArray();
        // The tolerance takes in the pen and QRect's right and bottom, which lie one less than
        // left plus width and top plus height.
        EXPECT_NEAR(box[0].toDouble(), bounds.left(), 1.5);
        EXPECT_NEAR(box[2].toDouble(), bounds.right(), 1.5);
        // Negating Y swaps the edges: the drawing's bottom becomes the lower end of the box and
        // its top the upper end.
        EXPECT_NEAR(box[1].toDouble(), -bounds.bottom(), 1.5);
        EXPECT_NEAR(box[3].toDouble(), -bounds.top(), 1.5);
    }
    // For looking at: the file beside the drawing as it paints.
    const QString shots = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!shots.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so the copy of an earlier run has to go
        // first.
        QFile::remove(QDir(shots).filePath(QStringLiteral("dxf-fixture.dxf")));
        QFile::copy(Dir.filePath(QStringLiteral("plan.dxf")), QDir(shots).filePath(QStringLiteral("dxf-fixture.dxf")));
        const QRect extents = Picture.ExportExtents(false);
        // Scales the longer side to 700 pixels. The 20 added to each image side leave a border of
        // 10 pixels all round, matched by the translation below.
        const double k = 700.0 / std::max(extents.width(), extents.height());
        QImage image(int(extents.width() * k) + 20, int(extents.height() * k) + 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(10, 10);
        painter.scale(k * 10, k * 10);
        Picture.PaintExported(painter, false);
        painter.end();
        image.save(QDir(shots).filePath(QStringLiteral("dxf-fixture-drawing.png")));
    }
}

TEST_F(DxfWriterTest, LayerSwitchesFollowTheOptions)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed";
    // A filled object is needed to make the exporter create a fill layer for the walls.
    auto *filled = new TRectangleObject(2000, 0, 2100, 100);
    filled->SetFilled(true);
    Walls->AddObject(filled);
    const struct {
        TDxfOptions Options;
        bool HelpOff, FillOff;
    } cases[] = {
        {{}, true, true},
        {{.TurnOffNotPrintLayers = false}, false, true},
        {{.TurnOffFillLayers = false}, true, false},
    };
    // The options left unnamed in a case keep their defaults, and by the first case both switches
    // are on by default. Each further case turns off one of them and must leave the other layer's
    // state alone.
    for (const auto &c : cases) {
        const QJsonObject dxf = Export(c.Options);
        EXPECT_EQ(dxf[QStringLiteral("errors")].toInt(), 0);
        const QJsonObject layers = dxf[QStringLiteral("layers")].toObject();
        EXPECT_EQ(layers[QStringLiteral("Hilfe")][QStringLiteral("off")].toBool(), c.HelpOff);
        EXPECT_EQ(layers[QStringLiteral("W_nde_FILL")][QStringLiteral("off")].toBool(), c.FillOff);
        // The fill outline lies on the fill layer, the frame on the object's layer.
        EXPECT_EQ(Count(dxf, QStringLiteral("W_nde_FILL"), "POLYLINE"), 1);
        // The five polylines of the fixture plus the frame of the filled rectangle.
        EXPECT_EQ(Count(dxf, QStringLiteral("W_nde"), "POLYLINE"), 6);
    }
}

TEST_F(DxfWriterTest, ADwgNameIsRefusedAndWritesNothing)
{
    // The extension is recognised in either case.
    for (const char *name : {"plan.dwg", "PLAN.DWG"}) {
        QString file = Dir.filePath(QLatin1String(name));
        TMessageCapture capture;
        EXPECT_FALSE(SaveDrawingAsDxf(Picture, file, {}, false));
        EXPECT_EQ(capture.OnlyEntry(), 3404);
        EXPECT_FALSE(QFile::exists(file));
    }
    // Looks at the whole folder, so a file written under a changed name, such as one with another
    // extension appended, would show up too.
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DxfWriterTest, TheDrawingsExportWritesByFormatAndName)
{
    TVectPictureTarget target(&Picture);
    // Written is null where the export is refused, and Message is 0 where no message may appear. A
    // DWG name is refused even when the format asked for is DXF, and a name without an extension
    // gets .dxf.
    const struct {
        TExportFormat Format;
        const char *Name, *Written;
        QByteArray Start;
        qint64 Message;
    } cases[] = {
        {TExportFormat::DXF, "a.dxf", "a.dxf", "  0\r\nSECTION", 0},
        {TExportFormat::DXF, "b", "b.dxf", "  0\r\nSECTION", 0},
        {TExportFormat::DXF, "c.dwg", nullptr, {}, 3404},
        {TExportFormat::DWG, "d.dwg", nullptr, {}, 3404},
        {TExportFormat::EMF, "e.emf", "e.emf", QByteArray("\x01\0\0\0", 4), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new capture for each case, so that a message of one case is not counted in the next.
        TMessageCapture capture;
        target.Export(c.Format, Dir.filePath(QLatin1String(c.Name)));
        EXPECT_EQ(target.LastExportWritten(), c.Written != nullptr);
        if (c.Message) {
            EXPECT_EQ(capture.OnlyEntry(), c.Message);
            EXPECT_FALSE(QFile::exists(Dir.filePath(QLatin1String(c.Name))));
            continue;
        }
        EXPECT_TRUE(capture.Requests.isEmpty());
        QFile file(Dir.filePath(QLatin1String(c.Written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.Start));
    }
    // A drawing that is gone writes nothing.
    auto gone = std::make_unique<TVectPicture>();
    TVectPictureTarget loose(gone.get());
    gone.reset();
    // The target was made from a plain pointer to a drawing that is destroyed by now, so Export
    // has to notice this by itself and return without writing.
    loose.Export(TExportFormat::DXF, Dir.filePath(QStringLiteral("f.dxf")));
    EXPECT_FALSE(loose.LastExportWritten());
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("f.dxf"))));
}

TEST(DxfNames, RefusedCharactersAndNearestColours)
{
    // Surrounding blanks are dropped, characters not allowed in a name become underscores one by
    // one, and an empty name becomes 0. So " a/b:c " turns into a_b_c, and x=y*z? keeps its length
    // of six.
    const struct {
        const char *Name, *Dxf;
    } names[] = {{"Rohre", "Rohre"}, {" a/b:c ", "a_b_c"}, {"", "0"}, {"x=y*z?", "x_y_z_"}};
    for (const auto &c : names)
        EXPECT_EQ(DxfName(QString::fromUtf8(c.Name)), QLatin1String(c.Dxf)) << c.Name;
    EXPECT_EQ(DxfName(QStringLiteral("Wände")), QStringLiteral("W_nde"));
    // Every numbered DWG colour is its own nearest one; pure red, green and blue are 1, 3 and 5.
    for (qint32 index : {1, 2, 3, 4, 5, 6, 7, 8, 9, 30, 250})
        EXPECT_EQ(DwgColor(NearestDwgColor(DwgColor(index))), DwgColor(index)) << index;
    // Black and white share one index.
    EXPECT_EQ(NearestDwgColor(0x000000), 7);
    EXPECT_EQ(NearestDwgColor(0xFFFFFF), 7);
    EXPECT_EQ(NearestDwgColor(0x0000FF), 1);
    EXPECT_EQ(NearestDwgColor(0x00FF00), 3);
    EXPECT_EQ(NearestDwgColor(0xFF0000), 5);
}

} // namespace
