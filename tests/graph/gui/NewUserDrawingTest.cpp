// A new user's first floor plan, drawn with the mouse through the tools of the drawing frame:
// a line, a rectangle, a polyline, a text and a dimension, a block chosen in the block drop-down
// and a scanned plan read from a file; two undos and a redo; the drawing saved to a file, read
// into a new picture and shown again. Each step is kept as a screenshot (ZRG_SHOT_DIR, else /tmp) for
// looking at.
#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/BlockObject.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/module/DrawingActions.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/pictures/PictureObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/objects/ShapeHints.h"
#include "graph/shapes/TextObject.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/F_DrawWnd.h"
#include "lib/streams/ObjectStream.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/FieldHelpWindows.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpAction.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <algorithm>

namespace {

class TManualDrawClock : public TDrawClock {
public:
    qint64 Now = 0;
    qint64 NowMs() const override { return Now; }
};

// A radiator symbol: a box with a valve line, 120 x 30 units around its insertion point.
TCatBlockItem *RadiatorBlock()
{
    TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
    entry->SetSymbol(QStringLiteral("HK"));
    TLayer *layer = entry->GetVectPicture()->FindDefaultLayer();
    layer->AddObject(new TRectangleObject(-60, -15, 60, 15));
    layer->AddObject(new TLineObject(-60, 0, 60, 0));
    return entry;
}

// A scanned plan: light paper with a grey wall outline, written as PNG.
QString WriteScan(const QTemporaryDir &dir)
{
    QImage scan(240, 160, QImage::Format_RGB32);
    scan.fill(QColor(250, 248, 240));
    QPainter painter(&scan);
    painter.setPen(QPen(QColor(120, 120, 120), 4));
    painter.drawRect(10, 10, 220, 140);
    painter.drawLine(120, 10, 120, 90);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("scan.png"));
    scan.save(path);
    return path;
}

struct TObjectSummary {
    qint32 ObjClass;
    std::vector<QPoint> Vertices;
    QString Text;
    bool operator==(const TObjectSummary &) const = default;
};

std::vector<TObjectSummary> Summary(const TLayer &layer)
{
    std::vector<TObjectSummary> list;
    for (qint32 i = 0; i < layer.Count(); ++i) {
        const TGraphObject *object = layer.At(i);
        TObjectSummary s{object->GetObjClass(), {}, {}};
        for (qint32 k = 0; k < object->GetPointCount(); ++k)
            s.Vertices.push_back(object->GetAbsPoint(k));
        if (auto *text = dynamic_cast<const TTextObject *>(object))
            s.Text = text->GetText();
        if (auto *block = dynamic_cast<const TBlockObject *>(object))
            s.Text = block->GetBlockSymbol();
        list.push_back(s);
    }
    return list;
}

void PrintTo(const TObjectSummary &s, std::ostream *os)
{
    *os << "class " << s.ObjClass << " " << s.Text.toStdString() << " at";
    for (QPoint p : s.Vertices)
        *os << " (" << p.x() << "," << p.y() << ")";
}

class NewUserDrawingTest : public ::testing::Test {
protected:
    NewUserDrawingTest()
    {
        RegisterGraphClasses();
        Cat.AddItem(RadiatorBlock(), true);
        Picture.SetKind(TVectPicture::pkFloorPlan);
        Picture.CatalogueLink = &Cat;
        Picture.SetUndoEnabled(true);
        Layer = new TLayer();
        Layer->SetName(QStringLiteral("Grundriss"));
        Layer->SetPenColor(0x000000);
        Layer->SetBrushColor(0xC0E0F0);
        Picture.AddLayer(Layer);
        Picture.SetCurLayer(Layer);
        Config.SetSnapOn(false);
        Frame.DrawWindow->SetDrawConfig(&Config);
        Frame.DrawWindow->SetPicture(&Picture);
        Frame.DrawWindow->Tools().Clock = &Clock;
        TDrawingActions &a = *DrawingActions();
        for (QAction *action : std::initializer_list<QAction *>{a.act_DrawSelect, a.act_DrawLine, a.act_DrawRect,
                                                                 a.act_DrawPolyLine, a.act_DrawText, a.act_DrawDimH,
                                                                 a.act_DrawInsertBlock, a.act_DrawFilePicture})
            Frame.ToolBar->addAction(action);
    }
    ~NewUserDrawingTest() override
    {
        GlobalDrawConfig().SetActiveWindow(nullptr);
        PictureEditHooks().LoadFromFile = nullptr;
    }
    QWidget *Port() { return Frame.DrawWindow->viewport(); }
    QPoint ClientOf(QPoint drawing) { return Frame.DrawWindow->Tools().DrawingToClient(drawing); }
    // A move with no button held, delivered at once (QTest would move the real cursor, whose event
    // comes late under a real window system).
    void Hover(QPoint client)
    {
        QMouseEvent move(QEvent::MouseMove, client, Port()->mapToGlobal(client), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Port(), &move);
    }
    void MoveTo(QPoint p)
    {
        Clock.Now += 1000;
        Hover(ClientOf(p));
    }
    void Drag(QPoint from, QPoint to)
    {
        MoveTo(from);
        QTest::mousePress(Port(), Qt::LeftButton, {}, ClientOf(from));
        MoveTo((from + to) / 2);
        MoveTo(to);
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, ClientOf(to));
    }
    void Click(QPoint p)
    {
        MoveTo(p);
        QTest::mouseClick(Port(), Qt::LeftButton, {}, ClientOf(p));
    }
    QImage Shot(TF_DrawWnd &frame, const char *name)
    {
        frame.DrawWindow->RepaintNow();
        QApplication::processEvents();
        const QImage image = frame.grab().toImage();
        const QByteArray dir = qgetenv("ZRG_SHOT_DIR");
        const QString file = dir.isEmpty()
                                 ? QStringLiteral("/tmp/w4-draw-%1.png").arg(QLatin1String(name))
                                 : QString::fromLocal8Bit(dir) + QStringLiteral("/w4-draw-%1.png").arg(QLatin1String(name));
        image.save(file);
        return image;
    }

    TDrawToolStateScope Tools;
    TScopedValue<TProjectItemServices> Services{ProjectItemServices()};
    TScopedValue<std::function<QString(qint32)>> Captions{ObjClassCaptionLookup()};
    std::unique_ptr<TDM_Graph> Module = std::make_unique<TDM_Graph>();
    TManualDrawClock Clock;
    // The system blocks that the block drop-down offers.
    TCat &Cat = *Module->Catalogues->Cat_SystemBlocks;
    TVectPicture Picture;
    TDrawWndConfig Config;
    TLayer *Layer = nullptr;
    TF_DrawWnd Frame;
};

TEST_F(NewUserDrawingTest, AFirstFloorPlanDrawnWithTheMouseIsStoredAndReadBack)
{
    Frame.resize(900, 640);
    Frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
    QApplication::processEvents();
    Frame.DrawWindow->Tools().ShowRect(TDrawRect{-450, -300, 450, 300});
    QApplication::processEvents();
    Frame.DrawWindow->setFocus();
    GlobalDrawConfig().SetActiveWindow(Frame.DrawWindow);
    TDrawingActions &a = *DrawingActions();
    a.UpdateActions();
    Shot(Frame, "00-empty-plan");

    // The outer wall as a rectangle, an inner wall as a line.
    ASSERT_TRUE(a.act_DrawRect->isEnabled());
    a.act_DrawRect->trigger();
    Drag({-400, -250}, {400, 250});
    a.act_DrawLine->trigger();
    Drag({0, -250}, {0, 100});
    Shot(Frame, "01-rectangle-and-line");
    ASSERT_EQ(Layer->Count(), 2);

    // A pipe run as a polyline of four clicks, ended by a right click.
    a.act_DrawPolyLine->trigger();
    const std::vector<QPoint> run{{-350, 200}, {-100, 200}, {-100, -150}, {-300, -150}};
    for (QPoint p : run)
        Click(p);
    MoveTo({-250, 0});
    QTest::mouseClick(Port(), Qt::RightButton, {}, ClientOf({-250, 0}));
    QApplication::processEvents();
    Shot(Frame, "02-polyline");
    ASSERT_EQ(Layer->Count(), 3);
    EXPECT_EQ(Summary(*Layer)[2].Vertices, run);

    // A room name: the text tool places a text; a double click with the select tool opens the
    // text editor, where the user types the name.
    a.act_DrawText->trigger();
    Click({150, -200});
    ASSERT_EQ(Layer->Count(), 4);
    auto *text = dynamic_cast<TTextObject *>(Layer->At(3));
    ASSERT_NE(text, nullptr);
    Shot(Frame, "03-text-placed");
    a.act_DrawSelect->trigger();
    TScopedValue<TTextEditorOpener> editor{TextEditorOpener()};
    QString shownText;
    TextEditorOpener() = [&shownText](const TTextEditorRequest &request) {
        shownText = request.Text;
        request.SetText(QStringLiteral("Wohnzimmer"));
        return true;
    };
    const QPoint inText = ClientOf(text->ShiftedBox().center());
    Clock.Now += 1000;
    Hover(inText);
    ASSERT_EQ(Frame.DrawWindow->Tools().ObjectUnderCursor(), text);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, inText);
    QTest::mouseDClick(Port(), Qt::LeftButton, {}, inText);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, inText);
    EXPECT_EQ(shownText, QStringLiteral("???"));
    EXPECT_EQ(text->GetText(), QStringLiteral("Wohnzimmer"));
    // The horizontal dimension of the outer wall, below the plan.
    a.act_DrawDimH->trigger();
    Drag({-400, 280}, {400, 280});
    Shot(Frame, "03-text-and-dimension");
    ASSERT_EQ(Layer->Count(), 5);

    // A radiator chosen in the block drop-down follows the cursor and is placed by a click.
    TCatLookUp *blocks = Module->CLUP_Blocks;
    ASSERT_EQ(a.act_DrawInsertBlock->LookUp(), blocks);
    blocks->UpdateItems();
    blocks->LastPickedIndex = blocks->IndexOfCaption(QStringLiteral("HK"));
    ASSERT_GE(blocks->LastPickedIndex, 0);
    a.act_DrawInsertBlock->SetSymbolText(nullptr, QStringLiteral("HK"), QString());
    ASSERT_EQ(GlobalDrawConfig().GetSelMode(), 27);
    auto *block = dynamic_cast<TBlockObject *>(GlobalDrawConfig().GetInsertingObject());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetBlockEntry(), Cat.FindBySymbol(QStringLiteral("HK"), false));
    MoveTo({120, 150});
    EXPECT_EQ(QPoint(block->GetX(), block->GetY()), QPoint(120, 150));
    const QImage following = Shot(Frame, "04-block-follows-the-cursor");
    // The symbol shows where the cursor is: the top edge of its box is a line.
    const QPoint left = Frame.DrawWindow->mapTo(&Frame, ClientOf({120 - 50, 150 - 15}));
    const QPoint right = Frame.DrawWindow->mapTo(&Frame, ClientOf({120 + 50, 150 - 15}));
    int edge = 0; // the best of the rows around the edge: the line may round to a neighbour
    for (int dy = -1; dy <= 1; ++dy) {
        int row = 0;
        for (int x = left.x(); x <= right.x(); ++x)
            row += qGray(following.pixel(x, left.y() + dy)) < 128;
        edge = std::max(edge, row);
    }
    EXPECT_GT(edge, (right.x() - left.x()) * 9 / 10);
    Click({200, 200});
    EXPECT_NE(QPoint(block->GetX(), block->GetY()), QPoint(200, 200)); // parked again until the next move
    Shot(Frame, "04-block");
    ASSERT_EQ(Layer->Count(), 6);
    auto *placed = dynamic_cast<TBlockObject *>(Layer->At(5));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetBlockEntry(), Cat.FindBySymbol(QStringLiteral("HK"), false));

    // A scanned plan from a file.
    QTemporaryDir dir;
    const QString scan = WriteScan(dir);
    PictureEditHooks().LoadFromFile = [scan](TPictureObject &picture) {
        picture.LoadFile(scan, true);
        return picture.HasGraphic();
    };
    a.act_DrawFilePicture->trigger();
    ASSERT_EQ(GlobalDrawConfig().GetSelMode(), 24);
    Click({150, -100});
    Hover(ClientOf({150, -100})); // the mouse rests: the placed scan stays as it is
    const QImage withScan = Shot(Frame, "05-scanned-plan");
    ASSERT_EQ(Layer->Count(), 7);
    auto *scanObject = dynamic_cast<TPictureObject *>(Layer->At(6));
    ASSERT_NE(scanObject, nullptr);
    ASSERT_TRUE(scanObject->HasGraphic());
    // The paper of the scan shows inside its rectangle.
    const QPoint paper = Frame.DrawWindow->mapTo(&Frame, ClientOf({150 + 60, -100 + 120}));
    EXPECT_EQ(withScan.pixelColor(paper), QColor(250, 248, 240));

    // Two undos take the scan and the block off, a redo brings the block back.
    a.act_DrawSelect->trigger();
    Frame.DrawWindow->Tools().Undo();
    Frame.DrawWindow->Tools().Undo();
    EXPECT_EQ(Layer->Count(), 5);
    Frame.DrawWindow->Tools().Redo();
    ASSERT_EQ(Layer->Count(), 6);
    EXPECT_NE(dynamic_cast<TBlockObject *>(Layer->At(5)), nullptr);
    Picture.DeselectAll(nullptr, true);
    Shot(Frame, "06-undo-redo");
    const QImage before = Frame.DrawWindow->viewport()->grab().toImage();

    // Saved to a file, read from it into a new picture, shown in a second frame: the same drawing.
    TObjectStream out;
    Picture.StoreToStream(out);
    const QString saved = dir.filePath(QStringLiteral("plan.bin"));
    {
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(out.MemoryData()), out.MemoryData().size());
    }
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<TVectPicture> read(TVectPicture::LoadFromStream(nullptr, *StreamOf(file.readAll())));
    ASSERT_TRUE(read);
    read->AfterLoad();
    read->ResolveAfterLoad();
    // The owner of the plan links its block catalogue; the blocks find their entries there.
    read->CatalogueLink = &Cat;
    for (qint32 i = 0; i < read->FindLayerByName(QStringLiteral("Grundriss"))->Count(); ++i)
        read->FindLayerByName(QStringLiteral("Grundriss"))->At(i)->Recalculate();
    read->SetKind(TVectPicture::pkFloorPlan);
    TLayer *readLayer = read->FindLayerByName(QStringLiteral("Grundriss"));
    ASSERT_NE(readLayer, nullptr);
    EXPECT_EQ(Summary(*readLayer), Summary(*Layer));
    auto *readBlock = dynamic_cast<TBlockObject *>(readLayer->At(5));
    ASSERT_NE(readBlock, nullptr);
    EXPECT_EQ(readBlock->GetBlockEntry(), Cat.FindBySymbol(QStringLiteral("HK"), false));

    TF_DrawWnd second;
    for (QAction *action : Frame.ToolBar->actions())
        second.ToolBar->addAction(action);
    TDrawWndConfig secondConfig;
    secondConfig.SetSnapOn(false);
    second.DrawWindow->SetDrawConfig(&secondConfig);
    second.DrawWindow->SetPicture(read.get());
    second.resize(Frame.size());
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    second.DrawWindow->Tools().ShowRect(TDrawRect{-450, -300, 450, 300});
    QApplication::processEvents();
    Shot(second, "07-read-back");
    // The drawing window paints the same pixels.
    ASSERT_EQ(second.DrawWindow->viewport()->size(), Frame.DrawWindow->viewport()->size());
    EXPECT_EQ(second.DrawWindow->viewport()->grab().toImage(), before);
}

} // namespace
