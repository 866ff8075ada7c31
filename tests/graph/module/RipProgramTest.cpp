/*
 * Checks the raster correction commands, the programs that list them, the running of a chain on a
 * picture, the sample frame and the stored catalogue of programs. The raster library works on one
 * current image, and the tests share it: an image is loaded first, a command or library call
 * changes it, and the result is read back before the next load replaces it. Most command tests run
 * a command and the matching direct library call on the same drawn scan and compare the two
 * images. Program tests go through streams, through the split and rebuild used for editing, or
 * through a catalogue written by one module and read by the next.
 */
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "graph/module/DM_Graph.h"
#include "graph/GraphRegistration.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "graph/pictures/RipProgram.h"
#include "graph/pictures/SampleCrop.h"
#include "graph/shapes/LineObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "TestSupport.h"

#include <QPainter>

#include <cmath>

namespace {

// A scanned-like sheet: grey paper with dark walls and a light grey area.
QImage Scan(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(210, 210, 205));
    QPainter p(&image);
    p.fillRect(w / 8, h / 8, w / 2, h / 3, QColor(160, 160, 160));
    p.setPen(QPen(QColor(30, 30, 30), 3));
    p.drawRect(w / 10, h / 10, w * 8 / 10, h * 8 / 10);
    p.drawLine(w / 2, h / 10, w / 2, h * 9 / 10);
    return image;
}

std::unique_ptr<TPictureObject> Picture(const QImage &image, quint8 format)
{
    // The raster is filled from the library's current image, so the scan has to be loaded there
    // before StoreFromLibrary. It is stored as JPG or TIF first and converted afterwards: a PNG
    // picture starts as TIF, while JPG and TIF already have their format when ConvertToFormat is
    // called.
    RIPCreateFromHBITMAP(image);
    TRIPImage raster;
    raster.SetPicFormat(format == pfJPG ? pfJPG : pfTIF);
    raster.StoreFromLibrary();
    raster.ConvertToFormat(format);
    auto picture = std::make_unique<TPictureObject>();
    picture->SetRaster(&raster);
    return picture;
}

// The library's current image after the command ran on the image.
QImage AfterCommand(TRipCommand &command, const QImage &image)
{
    // Execute takes no image, it works on whatever the library holds, so the load has to come
    // first. The conversion to RGB32 lets results of different colour depth be compared, such as
    // one reduced to 1 bit.
    RIPCreateFromHBITMAP(image);
    command.Execute();
    return RIPCurrentImage().convertToFormat(QImage::Format_RGB32);
}

// Gives the expected image for AfterCommand: same loading, same conversion, so a difference
// between the two can only come from the command itself.
QImage AfterCall(const std::function<void()> &call, const QImage &image)
{
    RIPCreateFromHBITMAP(image);
    call();
    return RIPCurrentImage().convertToFormat(QImage::Format_RGB32);
}

class RipProgramTest : public TempDirTest {
protected:
    // The test framework builds a new fixture for each test, so the registration runs many times
    // in one process and has to bear repetition.
    RipProgramTest() { RegisterGraphClasses(); }
    static QByteArray Bytes(TStreamableObject &object)
    {
        TObjectStream stream;
        object.Store(stream);
        return stream.MemoryData();
    }
};

// ------------------------------------------------------------------ commands

TEST_F(RipProgramTest, CommandRecordIsCodeIntegerAndReal)
{
    TRipCommand command(rcRotate);
    command.SetIntParam(-7);
    command.SetDoubleParam(12.5);
    const QByteArray bytes = Bytes(command);
    // Two integers of 4 bytes and one real of 8 make 16, so the record has no room for a type
    // code, a version or the sample.
    ASSERT_EQ(bytes.size(), 16);
    auto in = StreamOf(bytes);
    EXPECT_EQ(in->ReadInteger(), rcRotate);
    EXPECT_EQ(in->ReadInteger(), -7);
    EXPECT_EQ(in->ReadDouble(), 12.5);

    TRipCommand read;
    auto again = StreamOf(bytes);
    read.Load(*again);
    EXPECT_EQ(read.GetCommand(), rcRotate);
    EXPECT_EQ(read.GetIntParam(), -7);
    EXPECT_EQ(read.GetDoubleParam(), 12.5);
}

TEST_F(RipProgramTest, CopyTakesTheValuesButNotTheSample)
{
    TRipCommand command(rcLight);
    command.SetIntParam(40);
    RIPCreateFromHBITMAP(Scan(40, 30));
    command.Execute();
    // Without a filled sample in the source, the empty sample of the copy further down would prove
    // nothing.
    ASSERT_FALSE(command.Sample().GetEmpty());
    std::unique_ptr<TRipCommand> copy(CopyOf(command));
    EXPECT_EQ(copy->GetCommand(), rcLight);
    EXPECT_EQ(copy->GetIntParam(), 40);
    EXPECT_TRUE(copy->Sample().GetEmpty());
}

// A brightness command changed to an erosion runs with kernel 2, not with its old brightness.
TEST_F(RipProgramTest, ChangingTheCodeMakesTheAutomaticValueApply)
{
    const QImage scan = Scan(60, 40);
    TRipCommand command(rcLight);
    command.SetIntParam(5);
    command.SetCommand(rcErode);
    // A new code resets the integer to -1, which an erosion runs as kernel 2. Had the 5 survived
    // the change, it would have been a valid looking kernel for the wrong command.
    EXPECT_EQ(command.GetIntParam(), -1);
    EXPECT_EQ(AfterCommand(command, scan), AfterCall([] { RIPErode(2); }, scan));
    // Kernels 5 and 2 must give different images on this scan, otherwise the comparison above
    // would also pass with the old value still in use.
    EXPECT_NE(AfterCall([] { RIPErode(5); }, scan), AfterCall([] { RIPErode(2); }, scan));
    // The same code again keeps the parameter.
    command.SetIntParam(7);
    command.SetCommand(rcErode);
    EXPECT_EQ(command.GetIntParam(), 7);
}

// Out-of-range and automatic parameters run as the table's automatic values.
TEST_F(RipProgramTest, AutomaticValuesAtExecution)
{
    const QImage scan = Scan(60, 40);
    struct Case {
        qint32 Code;
        qint32 Int;
        double Real;
        std::function<void()> Same;
    };
    // Each row holds a code, its two parameters and the library call that must give the same
    // image. Brightness -300 is out of range and runs as 0, while -200 is still taken as it is. A
    // rotation by 30 reaches the library as -30, so the sign turns round. Resample factor 0 keeps
    // 60 x 40, and 0.5 gives 30 x 20. A depth of 3 bits runs as 4.
    const Case cases[] = {
        {rcLight, -300, UndefReal, [] { RIPLight(0, 100); }},
        {rcLight, -200, UndefReal, [] { RIPLight(-200, 100); }},
        {rcContrast, -1, UndefReal, [] { RIPLight(0, 100); }},
        {rcContrast, 250, UndefReal, [] { RIPLight(0, 250); }},
        {rcDilate, UndefInt, UndefReal, [] { RIPDilate(2); }},
        {rcRotate, -1, UndefReal, [] { RIPRotate(0, 0xFFFFFF, 0); }},
        {rcRotate, -1, 30, [] { RIPRotate(-30, 0xFFFFFF, 0); }},
        {rcResample, -1, 0, [] { RIPResample(60, 40, 0); }},
        {rcResample, -1, 0.5, [] { RIPResample(30, 20, 0); }},
        {rcDecreaseBpp, 3, UndefReal, [] { RIPDecreaseBpp(4, 1); }},
        {rcDecreaseBpp, 1, UndefReal, [] { RIPDecreaseBpp(1, 1); }},
        {rcSoften, -1, UndefReal, [] {
             // The nine weights add up to 16 (eight ones and the 8 in the middle), the same number
             // that is passed after the kernel size 3.
             static const qint32 k[9] = {1, 1, 1, 1, 8, 1, 1, 1, 1};
             RIPFilter(k, 3, 16, 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.Code << " int " << c.Int << " real " << c.Real);
        TRipCommand command(c.Code);
        command.SetIntParam(c.Int);
        command.SetDoubleParam(c.Real);
        EXPECT_EQ(AfterCommand(command, scan), AfterCall(c.Same, scan));
    }
    // Values the library only reports.
    TRipCommand resolution(rcResolution);
    // These two commands are checked through the library's getters, since equal pixels would not
    // show a wrong resolution or depth. A resolution of 0 runs as 300 on both axes.
    resolution.SetIntParam(0);
    RIPCreateFromHBITMAP(scan);
    resolution.Execute();
    EXPECT_EQ(RIPGetXDPI(), 300);
    EXPECT_EQ(RIPGetYDPI(), 300);
    TRipCommand increase(rcIncreaseBpp);
    increase.SetIntParam(5);
    RIPCreateFromHBITMAP(scan);
    // Brought down to 1 bit first, so that the command has a depth to raise. The requested 5 then
    // runs as 8.
    RIPDecreaseBpp(1, 1);
    increase.Execute();
    EXPECT_EQ(RIPGetBpp(), 8);
}

TEST_F(RipProgramTest, EveryCommandKeepsItsResultAsSample)
{
    TRipCommand command(rcResample);
    command.SetDoubleParam(0.5);
    RIPCreateFromHBITMAP(Scan(60, 40));
    command.Execute();
    // The sample has the size of the result, 60 x 40 times 0.5, and not that of the input.
    EXPECT_EQ(command.Sample().Width(), 30);
    EXPECT_EQ(command.Sample().Height(), 20);
}

// The threshold takes the mean of its input when inserted; "Dobierz" lets the next run take it again.
TEST_F(RipProgramTest, ThresholdLevelFollowsTheMeanOfItsInput)
{
    TRipCommand command(rcThreshold);
    RIPCreateFromHBITMAP(Scan(60, 40));
    // The mean has to be read while the scan is still the current image, because SetInsertValue
    // takes its level from that same image. It is rounded to the nearest integer, as the parameter
    // is one.
    const qint32 mean = qint32(std::lround(RIPMean()));
    command.SetInsertValue();
    EXPECT_EQ(command.GetIntParam(), mean);

    QImage dark(60, 40, QImage::Format_RGB32);
    dark.fill(QColor(40, 40, 40));
    command.SetAutomatic();
    EXPECT_TRUE(IsUndefinedInt(command.GetIntParam()));
    RIPCreateFromHBITMAP(dark);
    // Execute finds the level undefined, takes the mean of its input and writes it back into the
    // command. Every pixel of this image is 40, so the level becomes 40.
    command.Execute();
    EXPECT_EQ(command.GetIntParam(), 40);
    // A level kept runs unchanged on another input.
    RIPCreateFromHBITMAP(Scan(60, 40));
    command.Execute();
    // The scan's paper is about 210 light, so a level taken again from this input would be far
    // above 40.
    EXPECT_EQ(command.GetIntParam(), 40);
}

TEST_F(RipProgramTest, InsertValuesOfTheTable)
{
    struct Case {
        qint32 Code;
        qint32 Int;
        double Real;
    };
    for (const Case &c : {Case{rcRotate, -1, 0}, Case{rcLight, 0, UndefReal}, Case{rcContrast, 100, UndefReal},
                          Case{rcErode, 2, UndefReal}, Case{rcDilate, 2, UndefReal}, Case{rcDecreaseBpp, 4, UndefReal},
                          Case{rcIncreaseBpp, 8, UndefReal}, Case{rcResolution, 300, UndefReal},
                          Case{rcNegative, -1, UndefReal}}) {
        TRipCommand command(c.Code);
        // SetInsertValue fills in what a newly inserted command starts with. Negative has no
        // parameters and keeps -1 and UndefReal. The real values are compared with plain equality,
        // which needs UndefReal to be equal to itself, so it cannot be a NaN.
        command.SetInsertValue();
        EXPECT_EQ(command.GetIntParam(), c.Int) << c.Code;
        EXPECT_EQ(command.GetDoubleParam(), c.Real) << c.Code;
    }
}

TEST_F(RipProgramTest, TurningButtonsKeepTheAngleWithinAWholeTurn)
{
    TRipCommand command(rcRotate);
    command.SetInsertValue();
    // Starting from 0, the fourth quarter turn would reach 360 and comes back as 0.
    for (double expected : {90.0, 180.0, 270.0, 0.0}) {
        command.TurnBy(90);
        EXPECT_EQ(command.GetDoubleParam(), expected);
    }
    struct Case {
        double From, Delta, To;
    };
    // The sum is reduced by whole turns and keeps its sign: 0 - 90 stays -90 and does not become
    // 270, -300 - 180 = -480 becomes -120, and 350 + 180 = 530 becomes 170. Exactly -360 gives 0.
    for (const Case &c : {Case{0, -90, -90}, Case{-270, -90, 0}, Case{-300, -180, -120}, Case{350, 180, 170},
                          Case{45.5, -180, -134.5}}) {
        EXPECT_DOUBLE_EQ(TRipCommand::TurnedAngle(c.From, c.Delta), c.To) << c.From << " " << c.Delta;
    }
}

TEST_F(RipProgramTest, LookUpOmitsResampleAndHasTheMenuOrder)
{
    // The order is that of the menu and not numeric: 8 stands between 4 and 5. rcResample has no
    // table entry, so code that calls Info has to expect null for a command that a program may
    // well contain.
    EXPECT_EQ(TRipCommand::LookUpOrder(), (QList<qint32>{1, 2, 3, 4, 8, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17}));
    EXPECT_EQ(TRipCommand::Info(rcResample), nullptr);
    EXPECT_EQ(TRipCommand::Info(0), nullptr);
    for (qint32 code : TRipCommand::LookUpOrder()) {
        ASSERT_NE(TRipCommand::Info(code), nullptr) << code;
        EXPECT_FALSE(TRipCommand::Info(code)->Caption().isEmpty()) << code;
    }
    // "Dobierz" for the codes with an automatic integer value.
    for (qint32 code : TRipCommand::LookUpOrder())
        EXPECT_EQ(TRipCommand::Info(code)->Automatic, code == 4 || (code >= 9 && code <= 12)) << code;
}

// ------------------------------------------------------------------ programs

TEST_F(RipProgramTest, ProgramRecordIsEntryThenCollection)
{
    TRipProgram program;
    program.SetSymbol(QStringLiteral("SCAN"));
    program.SetDescription(QStringLiteral("Plan aus dem Scanner"));
    for (qint32 code : {rcGrayScale, rcThreshold, rcResample}) {
        auto *command = new TRipCommand(code);
        // Both parameters depend on the code, so commands mixed up or read in the wrong order show
        // at once. Quarters are exact in binary, which lets the values read back be compared
        // without a tolerance.
        command->SetIntParam(code * 3);
        command->SetDoubleParam(code / 4.0);
        program.AddCommand(command);
    }
    const QByteArray bytes = Bytes(program);
    TSDCatItem entry;
    entry.SetSymbol(QStringLiteral("SCAN"));
    entry.SetDescription(QStringLiteral("Plan aus dem Scanner"));
    // A program's record begins with exactly the bytes of a plain catalogue entry of the same
    // symbol and description; the commands follow after them.
    EXPECT_TRUE(bytes.startsWith(Bytes(entry)));

    TRipProgram read;
    auto in = StreamOf(bytes);
    read.Load(*in);
    // Load must use up the whole record. Bytes left over would shift whatever is read next from
    // the same stream.
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_EQ(read.GetSymbol(), QStringLiteral("SCAN"));
    ASSERT_EQ(read.CommandCount(), 3);
    EXPECT_EQ(read.Command(2)->GetCommand(), rcResample);
    EXPECT_EQ(read.Command(1)->GetIntParam(), rcThreshold * 3);
    EXPECT_EQ(read.Command(2)->GetDoubleParam(), rcResample / 4.0);
}

// Damaged records fail with the stream's errors; nothing but commands enters a program.
TEST_F(RipProgramTest, DamagedProgramRecordsFailAsStreamErrors)
{
    TRipProgram program;
    program.SetSymbol(QStringLiteral("P"));
    program.AddCommand(new TRipCommand(rcNegative));
    const QByteArray good = Bytes(program);
    // A command's own data takes 16 bytes, so the cuts by 1 and by 8 are shorter than that and the
    // cut by 20 is longer.
    for (qsizetype cut : {qsizetype(1), qsizetype(8), qsizetype(20)}) {
        TRipProgram read;
        auto in = StreamOf(good.left(good.size() - cut));
        EXPECT_THROW(read.Load(*in), EObjectStream) << cut;
    }
    // A line object where a command belongs.
    TObjectStream foreign;
    TSDCatItem entry;
    entry.SetSymbol(QStringLiteral("P"));
    entry.Store(foreign);
    // The first integer is the number of objects that follow. The 5 and 10 after it are the same
    // in both handmade records, so only the object or the count is wrong.
    foreign.WriteInteger(1);
    foreign.WriteInteger(5);
    foreign.WriteInteger(10);
    TLineObject line(0, 0, 10, 10);
    foreign.WriteObject(&line);
    TRipProgram read;
    auto in = StreamOf(foreign.MemoryData());
    EXPECT_THROW(read.Load(*in), EObjectStream);
    // A count beyond the bytes left.
    TObjectStream huge;
    entry.Store(huge);
    // This announces 117440512 commands although the stream ends two integers later. The load must
    // fail with the stream's error and not try to make room for them.
    huge.WriteInteger(0x7000000);
    huge.WriteInteger(5);
    huge.WriteInteger(10);
    auto hugeIn = StreamOf(huge.MemoryData());
    EXPECT_THROW(read.Load(*hugeIn), EObjectStream);
}

// The window lists the shown commands; a resample command stays at its place in the program.
TEST_F(RipProgramTest, HiddenCommandsStayAtTheirPlaces)
{
    TRipProgram program;
    for (qint32 code : {rcThreshold, rcResample, rcLight})
        program.AddCommand(new TRipCommand(code));
    std::vector<std::unique_ptr<TRipCommand>> shown;
    std::vector<THiddenRipCommand> hidden;
    program.SplitForEditing(shown, hidden);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->GetCommand(), rcThreshold);
    EXPECT_EQ(shown[1]->GetCommand(), rcLight);
    ASSERT_EQ(hidden.size(), 1u);

    const auto codes = [&program] {
        QList<qint32> list;
        for (qint32 i = 0; i < program.CommandCount(); ++i)
            list << program.Command(i)->GetCommand();
        return list;
    };
    // Unchanged list (Cancel): the program is as it was.
    std::vector<TRipCommand *> lines{shown[0].get(), shown[1].get()};
    // The pointers still belong to the shown list, and later one points to a command on the stack,
    // so Rebuild must neither free them nor take them over.
    program.Rebuild(lines, hidden);
    EXPECT_EQ(codes(), (QList<qint32>{rcThreshold, rcResample, rcLight}));
    // A command appended, the first deleted.
    TRipCommand contrast(rcContrast);
    lines = {shown[1].get(), &contrast};
    program.Rebuild(lines, hidden);
    // The hidden command goes back to index 1, where it stood at the split: light comes before it,
    // and contrast moves up to index 2.
    EXPECT_EQ(codes(), (QList<qint32>{rcLight, rcResample, rcContrast}));
    // Every shown command deleted.
    program.Rebuild({}, hidden);
    // With nothing shown, index 1 no longer exists. The hidden command then becomes the first one
    // and is not lost.
    EXPECT_EQ(codes(), (QList<qint32>{rcResample}));
}

// ------------------------------------------------------------------ running

TEST_F(RipProgramTest, ChainRunsFromTheCutOutSample)
{
    auto picture = Picture(Scan(120, 90), pfTIF);
    std::vector<std::unique_ptr<TRipCommand>> owned;
    for (qint32 code : {rcGrayScale, rcResample, rcNegative})
        owned.push_back(std::make_unique<TRipCommand>(code));
    owned[1]->SetDoubleParam(2);
    std::vector<TRipCommand *> commands{owned[0].get(), owned[1].get(), owned[2].get()};
    const QRect pixels(QPoint(10, 20), QSize(40, 30));
    // The last argument is the index of the first command to run. With 0 the chain starts from the
    // 40 x 30 cut-out, and each command works on the result of the one before: resampling by 2
    // makes 80 x 60, and the negative keeps that size.
    RunRipChain(*picture->Raster(), pixels, commands, 0);
    EXPECT_EQ(QSize(owned[0]->Sample().Width(), owned[0]->Sample().Height()), QSize(40, 30));
    EXPECT_EQ(QSize(owned[2]->Sample().Width(), owned[2]->Sample().Height()), QSize(80, 60));
    // The last sample is the negative of the one before.
    owned[1]->Sample().LoadIntoLibrary();
    RIPNegative();
    // The expected image has to be taken out before the next LoadIntoLibrary, which replaces the
    // library's current image.
    const QImage expected = RIPCurrentImage().convertToFormat(QImage::Format_RGB32);
    owned[2]->Sample().LoadIntoLibrary();
    EXPECT_EQ(RIPCurrentImage().convertToFormat(QImage::Format_RGB32), expected);

    // Running from the last command takes the sample before it as input.
    owned[2]->SetCommand(rcFlip);
    // Starting at index 2 relies on the sample that command 1 kept from the full run above;
    // commands 0 and 1 do not run again.
    RunRipChain(*picture->Raster(), pixels, commands, 2);
    owned[1]->Sample().LoadIntoLibrary();
    RIPFlip();
    const QImage flipped = RIPCurrentImage().convertToFormat(QImage::Format_RGB32);
    owned[2]->Sample().LoadIntoLibrary();
    EXPECT_EQ(RIPCurrentImage().convertToFormat(QImage::Format_RGB32), flipped);
}

TEST_F(RipProgramTest, WholePictureKeepsItsFormat)
{
    for (quint8 format : {quint8(pfJPG), quint8(pfPNG), quint8(pfTIF)}) {
        SCOPED_TRACE(int(format));
        auto picture = Picture(Scan(80, 60), format);
        ASSERT_EQ(picture->Raster()->PicFormat(), format);
        const QByteArray before = picture->Raster()->Data();
        picture->Raster()->LoadIntoLibrary();
        // The mean is taken before the commands run, because they change the raster inside the
        // picture. A mean of 190 should come out near 65; the tolerance of 4 leaves room for JPEG
        // loss and for the rounding to grey.
        const double meanBefore = RIPMean();
        TRipCommand negative(rcNegative);
        TRipCommand gray(rcGrayScale);
        EXPECT_TRUE(ApplyRipCommands(*picture, {&gray, &negative}));
        EXPECT_EQ(picture->Raster()->PicFormat(), format);
        EXPECT_NE(picture->Raster()->Data(), before);
        picture->Raster()->LoadIntoLibrary();
        // Grey, then negative: light paper became dark, dark walls light.
        EXPECT_NEAR(RIPMean(), 255 - meanBefore, 4.0);
    }
}

TEST_F(RipProgramTest, EmptyProgramLeavesThePictureAlone)
{
    auto picture = Picture(Scan(80, 60), pfPNG);
    const QByteArray before = picture->Raster()->Data();
    // False tells the caller that nothing was changed. The raster's bytes stay identical, so the
    // picture is not even encoded again, which would cost a JPG quality.
    EXPECT_FALSE(ApplyRipCommands(*picture, {}));
    EXPECT_EQ(picture->Raster()->Data(), before);
    EXPECT_EQ(picture->Raster()->PicFormat(), pfPNG);
}

// ------------------------------------------------------------------ the sample frame

TEST_F(RipProgramTest, SampleFrameAtZoom100)
{
    auto picture = Picture(Scan(400, 300), pfTIF);
    // 4000 x 3000 pixels placed 8000 x 6000 units: ux = uy = 2.
    TRIPImage raster;
    raster.Assign(*picture->Raster());
    // Only the stated size is raised; the pixels are still those of the 400 x 300 scan. That is
    // enough here, as the checks below look at positions and sizes alone.
    raster.SetWidth(4000);
    raster.SetHeight(3000);
    picture->SetRaster(&raster);
    picture->SetDX(8000);
    picture->SetDY(6000);
    TSampleCrop frame(picture.get());
    frame.Fit(100, QSize(200, 150), true);
    // At zoom 100 a sample of 200 x 150 covers as many pixels, which is 400 x 300 units. Centred,
    // it starts at (8000 - 400) / 2 = 3800 and (6000 - 300) / 2 = 2850, which are pixels 1900 and
    // 1425.
    EXPECT_EQ(QSize(frame.GetDX(), frame.GetDY()), QSize(400, 300));
    EXPECT_EQ(QPoint(frame.GetX(), frame.GetY()), QPoint(3800, 2850));
    EXPECT_EQ(frame.PixelRect(), QRect(1900, 1425, 200, 150));
    // A larger zoom covers fewer pixels.
    frame.Fit(200, QSize(200, 150), true);
    EXPECT_EQ(frame.PixelRect().size(), QSize(100, 75));
    // Moved beyond the picture, the frame stays inside it.
    frame.Fit(100, QSize(200, 150), true);
    frame.MoveBy(9000, -9000);
    // 3800 + 9000 is held at 8000 - 400 = 7600, the last place where the whole frame fits, and
    // 2850 - 9000 is held at 0. The size of the frame does not change.
    EXPECT_EQ(QPoint(frame.GetX(), frame.GetY()), QPoint(7600, 0));
    EXPECT_EQ(frame.PixelRect(), QRect(3800, 0, 200, 150));
    frame.DragBy(-5000, 100, 50);
    // The frame moves against the drag: pulling by -5000 pushes it further right, where it already
    // touches the edge, and pulling down pushes it up against 0.
    EXPECT_EQ(QPoint(frame.GetX(), frame.GetY()), QPoint(7600, 0));
    // A sample larger than the picture is cut to it.
    frame.Fit(25, QSize(2000, 2000), true);
    // At zoom 25 the sample would need 8000 x 8000 pixels, or 16000 x 16000 units, so it shrinks
    // to the whole picture and starts at 0.
    EXPECT_EQ(QRect(frame.GetX(), frame.GetY(), frame.GetDX(), frame.GetDY()), QRect(0, 0, 8000, 6000));
}

// ------------------------------------------------------------------ the catalogue

TEST_F(RipProgramTest, ProgramsCatalogueIsKeptInTheUserFolder)
{
    // The user folder is a setting outside the fixture. It points into the test's temporary folder
    // here and is put back at the end for the tests that follow.
    const QString saved = UserCatalogueFolder();
    SetUserCatalogueFolder(Path(QStringLiteral("user")));
    {
        // The module lives in its own block because the file is looked for only after the module
        // is gone. The second module then has to read the program from disk and cannot find it in
        // memory.
        TDM_Graph module;
        ASSERT_NE(module.Cat_RipProg, nullptr);
        EXPECT_EQ(module.Cat_RipProg->GetCaption(), QStringLiteral("Programme für Zeichnungskorrektur"));
        EXPECT_EQ(module.Cat_RipProg->GetCount(), 0);
        auto *program = new TRipProgram();
        program->SetSymbol(QStringLiteral("SW"));
        program->AddCommand(new TRipCommand(rcThreshold));
        program->AddCommand(new TRipCommand(rcResample));
        module.Cat_RipProg->AddItem(program, true);
        module.Cat_RipProg->SetModified(true);
    }
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("user/")) + QString::fromLatin1(KRipProgramsFile)));
    {
        TDM_Graph module;
        ASSERT_EQ(module.Cat_RipProg->GetCount(), 1);
        auto *program = dynamic_cast<TRipProgram *>(module.Cat_RipProg->GetCatItem(0));
        ASSERT_NE(program, nullptr);
        ASSERT_EQ(program->CommandCount(), 2);
        // The catalogue keeps the resample command at its index too, although the look-up list
        // leaves it out.
        EXPECT_EQ(program->Command(1)->GetCommand(), rcResample);
    }
    SetUserCatalogueFolder(saved);
}

} // namespace
