#include "graph/geometry/DrawingContext.h"
#include "graph/document/DrawingFileDialogs.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/geometry/Metafile.h"
#include "graph/geometry/GraphError.h"
#include "graph/GraphRegistration.h"
#include "graph/module/DM_Graph.h"
#include "graph/document/Layer.h"
#include "graph/pictures/PictureObject.h"
#include "graph/document/VectPicture.h"
#include "graph/module/PlainDrawingServices.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "project/document/CustomDat.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <QFile>
#include <QPainter>

namespace {

// Red lies in the top left corner and black in the bottom right, each a quarter of the width and
// height. The picture therefore has no symmetry, and mirroring or turning it shows in the pixels.
QImage Plan(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 4, h / 4, Qt::red);
    p.fillRect(w - w / 4, h - h / 4, w / 4, h / 4, Qt::black);
    return image;
}

constexpr qint32 KEndMark = 0x0BADF00D;

// Shared helpers for building, storing and reading picture objects. Each test gets a fixture of
// its own, so changes to the conversion option do not carry over to the next test.
class PictureObjectTest : public TempDirTest {
protected:
    PictureObjectTest() { RegisterGraphClasses(); }

    // The record followed by an end mark, so that a reader that stops early or reads too far shows.
    static QByteArray Record(TPictureObject &object)
    {
        TObjectStream stream;
        object.Store(stream);
        stream.WriteInteger(KEndMark);
        return stream.MemoryData();
    }
    static std::unique_ptr<TPictureObject> Read(const QByteArray &bytes)
    {
        auto in = StreamOf(bytes);
        auto object = std::make_unique<TPictureObject>();
        object->Load(*in);
        EXPECT_EQ(in->ReadInteger(), KEndMark);
        return object;
    }
    // Where the format byte lies: after the rectangle's record, the date and three Booleans.
    static qsizetype FormatByteAt(const TPictureObject &object)
    {
        // The rectangle part is measured by storing an equal rectangle, so the offset follows its
        // record length. The picture's constructor takes a width and height, but this one takes
        // the end point.
        TRectangleObject rect(object.GetX(), object.GetY(), object.GetEndX(), object.GetEndY());
        rect.SetFilled(object.GetFilled());
        TObjectStream stream;
        rect.Store(stream);
        return qsizetype(stream.GetSize()) + 8 + 3;
    }
    static std::unique_ptr<TPictureObject> WithRaster(const QImage &image, qint32 x = 0, qint32 y = 0)
    {
        // The raster is a local that ends with this function, so the object must take over its
        // content in SetRaster and not keep the address. It also takes the pixel size as its
        // extent, 40 by 20 for Plan(40, 20).
        TRIPImage raster;
        raster.LoadFromBitmapHandle(image);
        auto object = std::make_unique<TPictureObject>();
        object->SetRaster(&raster);
        object->SetX(x);
        object->SetY(y);
        return object;
    }
    // Turns the conversion to TIF on for each test, which is why bitmaps come back as pfTIF. The
    // previous value returns when the fixture is destroyed, so tests may assign the override
    // freely.
    TScopedValue<std::optional<bool>> Option{RIPConvertBMPICOtoTIFOverride(), std::optional<bool>(true)};
};

TEST_F(PictureObjectTest, FormatByteKeepsTheCodeAndTheFileReferenceBit)
{
    auto object = WithRaster(Plan(40, 20));
    object->FileReference = true;
    object->ShowFrame = true;
    object->ColorModeF = 7;
    object->MonoColorF = 0x00FF00;
    const QByteArray bytes = Record(*object);
    // The top bit marks the file reference and the lower bits hold the format code: 0x80 plus 5,
    // the code of pfTIF, gives 0x85.
    EXPECT_EQ(quint8(bytes[FormatByteAt(*object)]), 0x85);
    auto read = Read(bytes);
    EXPECT_EQ(read->GetPicFormat(), pfTIF);
    EXPECT_TRUE(read->FileReference);
    EXPECT_TRUE(read->ShowFrame);
    EXPECT_EQ(read->ColorModeF, 7);
    EXPECT_EQ(read->MonoColorF, 0x00FF00);
    EXPECT_EQ(read->GetDX(), 40);
    EXPECT_DOUBLE_EQ(read->AspectRatio, 2.0);
    ASSERT_NE(read->Raster(), nullptr);
    EXPECT_FALSE(read->Raster()->DirectPaint);
    // Storing what was read must give the same bytes, which also covers fields that have no check
    // of their own here.
    EXPECT_EQ(Record(*read), bytes);
}

TEST_F(PictureObjectTest, EveryFormatCodeReadsItsGraphic)
{
    struct Case {
        const char *Encoding;
        quint8 Code;
    };
    for (const Case &c : {Case{"ICO", pfICO}, Case{"TIF", pfTIF}, Case{"JPG", pfJPG}, Case{"GIF", pfGIF},
                          Case{"PNG", pfPNG}}) {
        SCOPED_TRACE(c.Encoding);
        // Fills the library's current image, from which StoreFromLibrary takes the raster's bytes
        // a few lines below.
        RIPCreateFromHBITMAP(Plan(32, 16));
        TRIPImage raster;
        raster.SetPicFormat(c.Code == pfJPG ? pfJPG : pfTIF);
        ASSERT_TRUE(raster.StoreFromLibrary());
        // The conversion may report false when the raster already has the wanted format, so an
        // equal format counts as success too.
        ASSERT_TRUE(raster.ConvertToFormat(c.Code) || c.Code == raster.PicFormat());
        TPictureObject object;
        object.SetRaster(&raster);
        auto read = Read(Record(object));
        EXPECT_EQ(read->GetPicFormat(), c.Code);
        EXPECT_EQ(read->GraphicSize(), QSize(32, 16));
    }
    // Codes without a graphic of their own (none, DXF, DWG, anything else) read nothing more.
    for (quint8 code : {quint8(0), quint8(9), quint8(10), quint8(33)}) {
        TPictureObject object;
        QByteArray bytes = Record(object);
        // The object has no graphic, so only its remaining plain fields lie between this byte and
        // the end mark. A reader that looked for a graphic would run into the mark and fail in
        // Read.
        bytes[FormatByteAt(object)] = char(code);
        auto read = Read(bytes);
        EXPECT_FALSE(read->HasGraphic()) << int(code);
    }
}

// Code 3 has two forms; each is read whatever the option says at reading time.
TEST_F(PictureObjectTest, BothBmpFormsAreToldApartByTheirData)
{
    // With the option off a bitmap keeps its BMP format, which is the only way to get both forms
    // under one code. The three records are made once, before the reading loop changes the option.
    RIPConvertBMPICOtoTIFOverride() = false;
    TNewBitmap bitmap;
    bitmap.Image = Plan(30, 20);
    bitmap.FileName = QStringLiteral("Keller.bmp");
    TPictureObject plain;
    plain.SetBitmap(&bitmap);
    const QByteArray plainBytes = Record(plain);
    TRIPImage raster;
    raster.LoadFromBitmapHandle(Plan(30, 20));
    ASSERT_EQ(raster.PicFormat(), pfBMP);
    TPictureObject wrapped;
    wrapped.SetRaster(&raster);
    const QByteArray rasterBytes = Record(wrapped);
    // A raster picture without bytes.
    TRIPImage empty;
    // The edge case of the raster form: the format is set but there is no picture data. It must
    // still come back as an empty raster and not as a plain bitmap.
    empty.SetPicFormat(pfBMP);
    TPictureObject emptyRaster;
    emptyRaster.SetRaster(&empty);
    const QByteArray emptyBytes = Record(emptyRaster);

    for (bool option : {false, true}) {
        RIPConvertBMPICOtoTIFOverride() = option;
        SCOPED_TRACE(option);
        auto readPlain = Read(plainBytes);
        ASSERT_NE(readPlain->Bitmap(), nullptr);
        EXPECT_EQ(readPlain->Bitmap()->Image.size(), QSize(30, 20));
        EXPECT_EQ(readPlain->FileName(), QStringLiteral("Keller.bmp"));
        auto readRaster = Read(rasterBytes);
        ASSERT_NE(readRaster->Raster(), nullptr);
        EXPECT_EQ(readRaster->Raster()->PicFormat(), pfBMP);
        EXPECT_EQ(readRaster->GraphicSize(), QSize(30, 20));
        auto readEmpty = Read(emptyBytes);
        ASSERT_NE(readEmpty->Raster(), nullptr);
        EXPECT_TRUE(readEmpty->Raster()->GetEmpty());
    }
    // Written with the option on, a plain bitmap becomes a TIF raster picture.
    RIPConvertBMPICOtoTIFOverride() = true;
    // Here the option acts while writing: Record stores the plain bitmap as a TIF raster, and the
    // file name is kept.
    auto reread = Read(Record(plain));
    ASSERT_NE(reread->Raster(), nullptr);
    EXPECT_EQ(reread->GetPicFormat(), pfTIF);
    EXPECT_EQ(reread->FileName(), QStringLiteral("Keller.bmp"));
}

TEST_F(PictureObjectTest, DamagedRecordsFailAsStreamErrors)
{
    RIPConvertBMPICOtoTIFOverride() = false;
    TNewBitmap bitmap;
    bitmap.Image = Plan(30, 20);
    TPictureObject plain;
    plain.SetBitmap(&bitmap);
    const QByteArray bytes = Record(plain);
    // The graphic begins 8 bytes after the format byte, counting that byte itself: 1 + 1 + 1 + 1 +
    // 4.
    const qsizetype at = FormatByteAt(plain) + 1 + 1 + 1 + 1 + 4; // graphic start
    QByteArray noBmp = bytes;
    noBmp[at + 2 + 4] = 'X'; // "BM" spoiled
    // Three kinds of damage: a graphic cut off after 10 bytes, a spoiled signature, and a record
    // that ends before the three Booleans. Each must surface as EStreamError, so callers need to
    // catch only that type.
    for (const QByteArray &damaged : {bytes.left(at + 10), noBmp, bytes.left(FormatByteAt(plain) - 3)}) {
        auto in = StreamOf(damaged);
        TPictureObject read;
        EXPECT_THROW(read.Load(*in), EStreamError);
    }
    EXPECT_EQ(MessageOf<EStreamError>([&] {
                  auto in = StreamOf(noBmp);
                  TPictureObject read;
                  read.Load(*in);
              }),
              LoadNumberedText(2700));
}

// Pictures beyond the drawing limit are scaled and moved into -16000 .. +16000 on reading.
TEST_F(PictureObjectTest, OversizedPicturesAreScaledAndMovedIntoTheArea)
{
    struct Case {
        qint32 X, Y, W, H;
        qint32 ExpX, ExpY, ExpW, ExpH;
    };
    // The first row is scaled by 32000 / 50000 = 0.64, so 20000 becomes 12800, and x moves to
    // -16000 to make room. In the third row 15500 + 1000 passes 16000 by 500, so x drops to 15000.
    // Negative extents keep their sign: a width of -40000 becomes -32000 and starts at 16000.
    const Case cases[] = {
        {0, 0, 50000, 20000, -16000, 0, 32000, 12800},
        {-20000, 100, 1000, 500, -16000, 100, 1000, 500},
        {15500, -3000, 1000, -500, 15000, -3000, 1000, -500},
        {0, 0, -40000, 10000, 16000, 0, -32000, 8000},
        {0, 15000, 1000, 40000, 0, -16000, 800, 32000},
        {100, 200, 300, 400, 100, 200, 300, 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " " << c.W << "x" << c.H);
        TPictureObject object(c.X, c.Y, c.W, c.H);
        auto read = Read(Record(object));
        EXPECT_EQ(read->GetX(), c.ExpX);
        EXPECT_EQ(read->GetY(), c.ExpY);
        EXPECT_EQ(read->GetDX(), c.ExpW);
        EXPECT_EQ(read->GetDY(), c.ExpH);
    }
}

TEST_F(PictureObjectTest, CornerGripsKeepTheRatioAndEdgeGripsFreeIt)
{
    auto object = WithRaster(Plan(100, 50));
    object->SetDX(1000);
    object->SetDY(500);
    object->DragHandle(2, 300, 0, 0, 0, 0, 400);
    // Taking 400 as the new height gives 800 by 400 at ratio 2; taking 300 as the width would have
    // given only 300 by 150.
    EXPECT_EQ(object->GetDX(), 800);
    EXPECT_EQ(object->GetDY(), 400);
    EXPECT_FALSE(object->FreeProportions);
    // Grip 1 keeps the bottom right corner (800, 400).
    object->DragHandle(1, 0, 0, 0, 0, 0, 300);
    EXPECT_EQ(object->GetEndX(), 800);
    EXPECT_EQ(object->GetEndY(), 400);
    // The exact size is left open; only the ratio of 2 and the fixed corner matter.
    EXPECT_EQ(object->GetDX(), 2 * object->GetDY());
    // An edge grip resizes one side only.
    const qint32 h = object->GetDY();
    // This grip sets FreeProportions, and the next corner drag clears it again.
    object->DragHandle(8, 0, 0, 0, 150, 0, 0);
    EXPECT_TRUE(object->FreeProportions);
    EXPECT_EQ(object->GetDY(), h);
    // Past the drawing limit the ratio still holds.
    object->DragHandle(2, 90000, 0, 0, 0, 0, 1000);
    EXPECT_FALSE(object->FreeProportions);
    // Limiting each side on its own could give a square. The width stops at 32000 and the height
    // follows as 32000 / 2 = 16000.
    EXPECT_EQ(object->GetDX(), 32000);
    EXPECT_EQ(object->GetDY(), 16000);
}

TEST_F(PictureObjectTest, FittingAndKeepingInTheDrawingArea)
{
    struct Case {
        qint32 X, W;
        qint32 Fit, Keep;
    };
    // Fitting ignores the old position and puts the lower edge at 0, moving only if the end passes
    // the limit: a width of 20000 would end at 20000, so x becomes -4000. Keeping moves no further
    // than needed: 5000 + 12000 = 17000 is 1000 too far, so x becomes 4000. With a width of -3000
    // fitting starts at 3000 and runs back to 0.
    for (const Case &c : {Case{5000, 12000, 0, 4000}, Case{5000, 20000, -4000, -4000}, Case{5000, -3000, 3000, 5000},
                          Case{-14000, -20000, 16000, 4000}, Case{0, 40000, -16000, -16000}}) {
        SCOPED_TRACE(testing::Message() << c.X << " " << c.W);
        TPictureObject fit(c.X, c.X, c.W, c.W);
        fit.FitIntoDrawingArea();
        EXPECT_EQ(fit.GetX(), c.Fit);
        EXPECT_EQ(fit.GetY(), c.Fit);
        TPictureObject keep(c.X, 0, c.W, 10);
        keep.KeepInDrawingArea();
        EXPECT_EQ(keep.GetX(), c.Keep);
        EXPECT_LE(std::abs(keep.GetDX()), 32000);
    }
}

TEST_F(PictureObjectTest, LoadingFilesByExtension)
{
    // The file is closed when the lambda returns, so its bytes are on disk before LoadFile opens
    // it.
    const auto write = [this](const char *name, const QByteArray &bytes) {
        QFile file(Path(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    RIPCreateFromHBITMAP(Plan(60, 30));
    const char *data = nullptr;
    qint32 count = 0;
    ASSERT_TRUE(RIPSaveMemory(&data, &count, "PNG"));
    // Takes a copy of the library's bytes, because the loop below reuses them after other library
    // calls.
    const QByteArray png(data, count);

    TPictureObject object;
    // Switched off first, so that the check below shows LoadFile switching the fill on again.
    object.SetFilled(false);
    object.LoadFile(write("plan.png", png), true);
    EXPECT_EQ(object.GetPicFormat(), pfPNG);
    EXPECT_TRUE(object.GetFilled());
    EXPECT_EQ(object.GetDX(), 60);
    EXPECT_EQ(object.GetDY(), 30);
    EXPECT_DOUBLE_EQ(object.AspectRatio, 2.0);
    EXPECT_GT(object.DateTime, 40000.0);

    struct Case {
        const char *File;
        QString Message;
    };
    // DXF and DWG get a message of their own whatever the case of the extension, and an unknown
    // extension is quoted in upper case. The TIF has an accepted extension but holds only 20 bytes
    // of a PNG, so it fails while being read.
    for (const Case &c : {Case{"plan.dxf", LoadNumberedText(2701)}, Case{"plan.DWG", LoadNumberedText(2701)},
                          Case{"plan.xyz", QStringLiteral("Unknown picture file extension (.XYZ)")},
                          Case{"plan.tif", LoadNumberedText(2668)}}) {
        SCOPED_TRACE(c.File);
        TPictureObject failing;
        EXPECT_EQ(MessageOf<EGraphError>([&] { failing.LoadFile(write(c.File, png.left(20)), true); }), c.Message);
        // A failed load must leave the new object as it was, without a graphic and with its time
        // still 0.
        EXPECT_FALSE(failing.HasGraphic());
        EXPECT_EQ(failing.DateTime, 0);
    }
}

// Message boxes answer with a fixed button; the numbers asked are noted.
class TBoxAnswer {
public:
    // The switches are saved before silent mode is turned off, because in silent mode the runner
    // might not be asked. The runner captures this object, so the destructor has to remove it.
    explicit TBoxAnswer(int answer) : FSaved(MessageSwitches())
    {
        MessageSwitches().SilentMode = false;
        FPrevious = SetMessageWindowRunner([this, answer](const TMessageBoxRequest &request) {
            // Only the low 16 bits are the message number; the rest is cut off so that the tests
            // can compare with plain numbers such as 3455.
            Numbers.append(request.Number & 0xFFFF);
            return answer;
        });
    }
    ~TBoxAnswer()
    {
        SetMessageWindowRunner(std::move(FPrevious));
        MessageSwitches() = FSaved;
    }
    QList<qint64> Numbers;

private:
    // Declared before FSaved, so it acts before the switches are copied and is undone after they
    // are put back.
    TShowMessagesScope FOn{true};
    TMessageSwitches FSaved;
    TMessageWindowRunner FPrevious;
};

// The open dialog answers a file (none: cancelled) and notes the name it was offered.
class TOpenAnswer : public TDrawingFileDialogRunner {
public:
    bool Run(const TDrawingFileDialog &, QString &fileName, QStringList &) override
    {
        // The name is both input and output: on entry it is the suggestion, on success the chosen
        // file. A cancelled dialog leaves it untouched.
        Offered.append(fileName);
        if (Answer.isEmpty())
            return false;
        fileName = Answer;
        return true;
    }
    QString Answer;
    QStringList Offered;
};

// A picture loaded from beside the project file keeps only the file's name, so that the project
// folder may move; reloading finds it there again, takes the file's new pixels and size and keeps
// the position and the display choices. A missing file asks whether to choose another one.
TEST_F(PictureObjectTest, ReloadingFindsTheFileBesideTheProjectAndAsksForAMissingOne)
{
    // The project file name is global, so a destructor restores it, which also works when a failed
    // ASSERT leaves the test early.
    struct TProjectFile {
        QString Saved = CurrentProjectFileName();
        ~TProjectFile() { SetCurrentProjectFileName(Saved); }
    } restore;
    // The project file itself is not created; only its folder matters for finding pictures beside
    // it.
    SetCurrentProjectFileName(Path(QStringLiteral("Haus.zrg")));
    const auto writePng = [this](const QString &name, const QImage &image) {
        RIPCreateFromHBITMAP(image);
        const char *data = nullptr;
        qint32 count = 0;
        EXPECT_TRUE(RIPSaveMemory(&data, &count, "PNG"));
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data, count);
        return file.fileName();
    };
    TPictureObject object;
    object.LoadFile(writePng(QStringLiteral("plan.png"), Plan(60, 30)), true);
    EXPECT_EQ(object.FileName(), QStringLiteral("plan.png"));
    EXPECT_EQ(object.ResolvedFileName(), Path(QStringLiteral("plan.png")));
    object.SetX(-500);
    object.SetY(700);
    object.ColorModeF = 4;

    // Same name, new content: the shape changes from 60 by 30 to 40 by 80, so the reload must also
    // update the extents and bring the ratio to 0.5.
    writePng(QStringLiteral("plan.png"), Plan(40, 80));
    {
        TBoxAnswer boxes(mrYes);
        EXPECT_TRUE(object.ReloadFromFile());
        // The file was found, so no question may appear although the box would have answered Yes.
        EXPECT_TRUE(boxes.Numbers.isEmpty());
    }
    EXPECT_EQ(object.GraphicSize(), QSize(40, 80));
    EXPECT_EQ(object.GetDX(), 40);
    EXPECT_EQ(object.GetDY(), 80);
    EXPECT_DOUBLE_EQ(object.AspectRatio, 0.5);
    EXPECT_EQ(QPoint(object.GetX(), object.GetY()), QPoint(-500, 700));
    EXPECT_EQ(object.ColorModeF, 4);

    // The file is gone: No keeps the picture, Yes opens the file dialog at the file's name.
    QFile::remove(Path(QStringLiteral("plan.png")));
    const QString other = writePng(QStringLiteral("anders.png"), Plan(20, 20));
    TOpenAnswer open;
    TDrawingFileDialogScope dialogs(&open);
    // The answer is set before the No case as well, so the empty Offered list there proves that
    // the dialog was not opened.
    open.Answer = other;
    {
        TBoxAnswer boxes(mrNo);
        EXPECT_FALSE(object.ReloadFromFile());
        EXPECT_EQ(boxes.Numbers, QList<qint64>{3455});
        EXPECT_TRUE(open.Offered.isEmpty());
        EXPECT_EQ(object.GraphicSize(), QSize(40, 80));
    }
    {
        TBoxAnswer boxes(mrYes);
        EXPECT_TRUE(object.ReloadFromFile());
        EXPECT_EQ(boxes.Numbers, QList<qint64>{3455});
    }
    // One entry in total, from the Yes run alone.
    EXPECT_EQ(open.Offered.size(), 1);
    EXPECT_EQ(object.GraphicSize(), QSize(20, 20));
    // The chosen file also lies beside the project, so again just the bare name is kept.
    EXPECT_EQ(object.FileName(), QStringLiteral("anders.png"));
    EXPECT_EQ(QPoint(object.GetX(), object.GetY()), QPoint(-500, 700));

    // A file that cannot be read says so (2666) and leaves the picture as it was.
    {
        QFile broken(Path(QStringLiteral("anders.png")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("kein Bild");
    }
    {
        TBoxAnswer boxes(mrOk);
        EXPECT_FALSE(object.ReloadFromFile());
        EXPECT_EQ(boxes.Numbers, QList<qint64>{2666});
    }
    EXPECT_EQ(object.GraphicSize(), QSize(20, 20));
}

TEST_F(PictureObjectTest, TurningTheRasterTakesTheBoundingBox)
{
    EXPECT_EQ(TPictureObject::RotatedExtents(100, 50, 90), QSize(50, 100));
    // The box round a picture turned by 45 degrees is (100 + 50) * 0.7071 = 106.07 on both sides,
    // rounded to 106.
    EXPECT_EQ(TPictureObject::RotatedExtents(100, 50, 45), QSize(106, 106));
    auto object = WithRaster(Plan(100, 50));
    object->SetDX(1000);
    object->SetDY(500);
    ASSERT_TRUE(object->RotateRaster(90));
    // The scale of 10 units per pixel is kept: the turned raster has 50 by 100 pixels, so the
    // object becomes 500 by 1000.
    EXPECT_EQ(object->GetDX(), 500);
    EXPECT_EQ(object->GetDY(), 1000);
    EXPECT_EQ(object->GraphicSize(), QSize(50, 100));
    EXPECT_EQ(object->GetPicFormat(), pfTIF);
    TPictureObject none;
    EXPECT_FALSE(none.RotateRaster(90));
}

// The picture painted on a rendered image: scaled into its rectangle, mirrored by a negative
// width, white left out when not filled, and framed.
TEST_F(PictureObjectTest, PaintsIntoItsRectangle)
{
    // Sets the clip rectangle to the whole target image for the length of the test.
    TDrawingSwitch clip(&TDrawingContext::ClipRect, QRect(0, 0, 200, 100));
    struct Case {
        qint32 X, W;
        bool Filled;
        QPoint Red, Ground;
        QRgb GroundColour;
    };
    // The 80 by 40 plan is doubled to 160 by 80, so its red corner covers x 10 to 50 and y 10 to
    // 30, which includes (20, 15). With a width of -160 from x 170 the red lies between 130 and
    // 170, hence (160, 15). The ground point falls on white, so unfilled it shows the blue behind.
    for (const Case &c : {Case{10, 160, true, QPoint(20, 15), QPoint(90, 40), qRgb(255, 255, 255)},
                          Case{170, -160, true, QPoint(160, 15), QPoint(90, 40), qRgb(255, 255, 255)},
                          Case{10, 160, false, QPoint(20, 15), QPoint(90, 40), qRgb(0, 0, 255)}}) {
        SCOPED_TRACE(testing::Message() << c.W << " filled " << c.Filled);
        auto object = WithRaster(Plan(80, 40), c.X, 10);
        object->SetDX(c.W);
        object->SetDY(80);
        object->SetFilled(c.Filled);
        object->ColorModeF = 1;
        QImage target(200, 100, QImage::Format_RGB32);
        target.fill(Qt::blue);
        {
            // The painter must end before the target's pixels are read, which is what the inner
            // block is for.
            QPainter p(&target);
            TDrawDevice device(p);
            object->Draw(device, 1.0);
        }
        EXPECT_EQ(target.pixel(c.Red) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(target.pixel(c.Ground) & 0xFFFFFF, c.GroundColour & 0xFFFFFF);
        EXPECT_EQ(target.pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
        // The frame round the rectangle: its bottom line lies just below the picture.
        EXPECT_NE(target.pixel(90, 90) & 0xFFFFFF, 0x0000FFu);
        // The picture ends at y = 90, where the frame is drawn; two rows further down the blue is
        // untouched, which limits the frame's thickness.
        EXPECT_EQ(target.pixel(90, 92) & 0xFFFFFF, 0x0000FFu);
    }
}

// A metafile from the clipboard asks whether fills are left out; a bitmap asks nothing.
TEST_F(PictureObjectTest, PastingAsksAboutFillsOnlyForMetafiles)
{
    TNewMetaFile header;
    // A header without any drawing records is enough here, as the object takes its size of 200 by
    // 100 from it.
    header.Bytes = QByteArray(88, '\0');
    header.Bytes[0] = 1;
    header.Bytes.replace(8, 16, Hex("00 00 00 00 00 00 00 00 C7 00 00 00 63 00 00 00"));
    header.Bytes.replace(40, 4, QByteArray::fromHex("20454D46"));
    struct Case {
        bool Metafile;
        int Kind;
        bool Taken;
        int Questions;
        quint8 Code;
    };
    // Kind 0 accepts both sorts of content, kind 1 refuses a bitmap, and kind 3 refuses a metafile
    // before any question is asked. An accepted bitmap ends up as TIF because of the fixture's
    // option.
    for (const Case &c : {Case{true, 0, true, 1, pfEMF}, Case{true, 3, false, 0, pfNone}, Case{false, 0, true, 0, pfTIF},
                          Case{false, 1, false, 0, pfNone}, Case{false, 3, true, 0, pfTIF}}) {
        SCOPED_TRACE(testing::Message() << "metafile " << c.Metafile << " kind " << c.Kind);
        auto *data = new QMimeData();
        if (c.Metafile)
            data->setData(QStringLiteral("image/x-emf"), header.Bytes);
        else
            data->setImageData(Plan(20, 10));
        // The clipboard takes ownership of the data, so the test does not delete it.
        QGuiApplication::clipboard()->setMimeData(data);
        TMessageCapture boxes;
        TPictureObject object;
        EXPECT_EQ(object.PasteFromClipboard(c.Kind), c.Taken);
        EXPECT_EQ(boxes.Requests.size(), c.Questions);
        if (c.Questions) {
            EXPECT_EQ(boxes.OnlyEntry(), 2585);
        }
        EXPECT_EQ(object.GetPicFormat(), c.Code);
        if (c.Code == pfEMF) {
            EXPECT_EQ(object.GraphicSize(), QSize(200, 100));
        }
        if (c.Code == pfTIF) {
            EXPECT_EQ(object.GraphicSize(), QSize(20, 10));
        }
    }
}

// Both raster and plain bitmap give their picture. An empty picture object and an object of
// another type give a null image, which callers have to expect.
TEST_F(PictureObjectTest, DrawingServicesShowThePicturesGraphic)
{
    TPlainDrawingServices services;
    auto raster = WithRaster(Plan(40, 20));
    EXPECT_EQ(services.ItemGraphic(raster.get()).size(), QSize(40, 20));
    TNewBitmap bitmap;
    bitmap.Image = Plan(12, 6);
    TPictureObject plain;
    plain.SetBitmap(&bitmap);
    EXPECT_EQ(services.ItemGraphic(&plain).size(), QSize(12, 6));
    TPictureObject none;
    EXPECT_TRUE(services.ItemGraphic(&none).isNull());
    TRectangleObject rect(0, 0, 10, 10);
    EXPECT_TRUE(services.ItemGraphic(&rect).isNull());
}

// The properties of a placed picture: refused on a frozen layer and on a read-only drawing; after
// OK the drawing is changed.
TEST(PicturePropertiesTest, ThePropertiesDialogEditsAPictureOnlyWhereItMayBeEdited)
{
    int opened = 0;
    bool answer = true;
    // The dialog is replaced by a function that counts its calls and changes the fill only when it
    // answers OK. It reads answer by reference, so the test can switch between Cancel and OK.
    TScopedValue dialog(PicturePropertiesDialog(), std::function<bool(TPictureObject &)>([&](TPictureObject &edited) {
                            ++opened;
                            if (answer)
                                edited.SetFilled(false);
                            return answer;
                        }));
    TVectPicture picture;
    auto *placed = new TPictureObject(0, 0, 100, 50);
    TNewBitmap bitmap;
    bitmap.Image = Plan(20, 10);
    placed->SetBitmap(&bitmap);
    picture.Layer(0)->AddObject(placed);
    // Clears the flag after the setup, so that later checks see only what Edit does.
    picture.SetModified(false);

    {
        TMessageCapture boxes;
        picture.Layer(0)->SetFrozen(true);
        EXPECT_FALSE(placed->Edit(nullptr));
        EXPECT_EQ(boxes.OnlyEntry(), 2553);
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("0"))) << "the layer is named";
        picture.Layer(0)->SetFrozen(false);
    }
    picture.SetReadOnly(true);
    EXPECT_FALSE(placed->Edit(nullptr));
    picture.SetReadOnly(false);
    // The refusals must come before the dialog, so that nobody edits values that cannot be kept.
    EXPECT_EQ(opened, 0) << "neither opens the dialog";

    answer = false;
    EXPECT_FALSE(placed->Edit(nullptr));
    EXPECT_FALSE(picture.GetModified()) << "Cancel changes nothing";
    answer = true;
    EXPECT_TRUE(placed->Edit(nullptr));
    // One call for Cancel and one for OK; the two refused attempts add nothing.
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(placed->GetFilled());
    EXPECT_TRUE(picture.GetModified());
}

} // namespace

// A null image is refused and leaves the object without a graphic. A valid one replaces the old
// extent of 500 by 500 with its own pixel size.
TEST_F(PictureObjectTest, FromBitmapTakesTheBitmapAsRasterWithItsSize)
{
    TPictureObject object(10, 20, 500, 500);
    EXPECT_FALSE(object.FromBitmap(QImage()));
    EXPECT_FALSE(object.HasGraphic());
    ASSERT_TRUE(object.FromBitmap(Plan(80, 40)));
    ASSERT_NE(object.Raster(), nullptr);
    EXPECT_EQ(object.GraphicSize(), QSize(80, 40));
    EXPECT_EQ(QSize(object.GetDX(), object.GetDY()), QSize(80, 40));
    EXPECT_DOUBLE_EQ(object.AspectRatio, 2.0);
}

// Reducing draws the picture into a JPG of the longest side; the place and size stay.
TEST_F(PictureObjectTest, ReduceToJpegShrinksTheResolutionOnly)
{
    TMetafileDevice device(TMetafileDevice::mkEnhanced, QSize(400, 200), 96, 10);
    {
        // Only the left half of the 400 by 200 area is painted. The painter has to end before the
        // device's bytes are fetched.
        QPainter p(&device);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(0, 0, 200, 200);
    }
    TNewMetaFile metafile;
    metafile.Bytes = device.Bytes();
    metafile.Enhanced = true;
    // Reads the header from the bytes set above; the metafile is handed to picture objects only
    // after this has succeeded.
    ASSERT_TRUE(metafile.TakeHeader());
    struct Case {
        const char *Name;
        bool Metafile;
        QSize Extent; // drawing units; negative mirrors
        qint64 MinimumBytes;
        bool WithMetafiles;
        bool Reduced;
    };
    // A raster is reduced unless it is smaller than the minimum or has no extent. A metafile is
    // converted only when the last argument allows it.
    const Case cases[] = {
        {"raster", false, {800, 400}, 0, false, true},
        {"mirrored raster", false, {-800, 400}, 0, false, true},
        {"raster below the minimum", false, {800, 400}, 1 << 30, false, false},
        {"metafile left alone", true, {800, 400}, 0, false, false},
        {"metafile included", true, {800, 400}, 0, true, true},
        {"zero extent", false, {0, 400}, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TPictureObject> object = WithRaster(Plan(800, 400), 30, 40);
        if (c.Metafile)
            object->SetMetafile(&metafile);
        object->SetDX(c.Extent.width());
        object->SetDY(c.Extent.height());
        const quint8 format = object->GetPicFormat();
        EXPECT_EQ(object->ReduceToJpeg(c.MinimumBytes, 100, c.WithMetafiles), c.Reduced);
        // Position and signed extents must be the same whether or not the picture was reduced.
        EXPECT_EQ(QRect(object->GetX(), object->GetY(), object->GetDX(), object->GetDY()),
                  QRect(30, 40, c.Extent.width(), c.Extent.height()));
        if (!c.Reduced) {
            EXPECT_EQ(object->GetPicFormat(), format);
            continue;
        }
        EXPECT_EQ(object->GetPicFormat(), pfJPG);
        // The longest side becomes 100 and the other follows the ratio: 800 by 400 gives 100 by
        // 50.
        EXPECT_EQ(object->GraphicSize(), QSize(100, 50));
        ASSERT_TRUE(object->Raster()->LoadIntoLibrary());
        const QImage pixels = RIPCurrentImage().convertToFormat(QImage::Format_RGB32);
        // The plan's red corner (the metafile's black half) lands where it was drawn; no frame.
        const QColor corner = pixels.pixelColor(c.Extent.width() < 0 ? 95 : 4, 4);
        // JPG is lossy, so the colours are checked against limits and not for equality. The red
        // corner covers about 25 by 12 pixels here, so the sampled point lies well inside it.
        if (c.Metafile) {
            EXPECT_LT(corner.lightness(), 60);
            EXPECT_GT(pixels.pixelColor(95, 25).lightness(), 200);
        } else {
            EXPECT_GT(corner.red(), 180);
            EXPECT_LT(corner.green(), 80);
            // The middle of the top edge lies outside the red corner and stays light only if no
            // frame was drawn into the picture.
            EXPECT_GT(pixels.pixelColor(50, 0).lightness(), 200);
        }
    }
}
