// The picture properties window: the working copy, its buttons, OK and Cancel.
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "graph/module/DM_Graph.h"
#include "graph/document/DrawingFileDialogs.h"
#include "graph/pictures/PictureForGlueObject.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "graph/gui/PictureProp.h"
#include "MessageCapture.h"
#include "project/document/CustomDat.h"
#include "lib/settings/SettingsStore.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "TestSupport.h"

#include <QAction>
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"

#include <QApplication>
#include <QMenu>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

// Paints a white plan with a solid yellow block, an outline and a middle wall. At 400 x 300 the
// block starts at 100, 75 and measures 133 x 100; the walls are drawn after it, so the middle one
// at x = 200 runs over it. Tests pass different sizes to tell from GraphicSize() which image a
// picture holds.
QImage Scan(int w, int h, QColor wall = QColor(30, 60, 200))
{
    QImage plan(w, h, QImage::Format_RGB32);
    plan.fill(Qt::white);
    QPainter p(&plan);
    p.fillRect(w / 4, h / 4, w / 3, h / 3, QColor(250, 230, 80));
    p.setPen(QPen(wall, 5));
    p.drawRect(5, 5, w - 10, h - 10);
    p.drawLine(w / 2, 5, w / 2, h - 5);
    return plan;
}

// Gives each test a PNG in its own temporary folder and a picture loaded from it. Position, size
// and paint modes are set to distinct values, so that a lost or overwritten one shows up in a
// comparison.
struct PicturePropTest : TempDirTest {
    PicturePropTest()
    {
        QFile file(Path(QStringLiteral("grundriss.png")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(Scan(400, 300).save(&file, "PNG"));
        // Closing flushes the buffered PNG to disk; LoadFile opens it by name and needs the whole
        // file.
        file.close();
        Picture.LoadFile(file.fileName(), true);
        // Away from 0, 0, where the dialog puts its working copy, so the two positions can't be
        // confused.
        Picture.SetX(1200);
        Picture.SetY(-800);
        Picture.SetDX(4000);
        Picture.SetDY(3000);
        Picture.ColorModeF = 1;
        Picture.RipPaintModeF = 3;
    }
    QRect Rect(const TPictureObject &p) const { return QRect(p.GetX(), p.GetY(), p.GetDX(), p.GetDY()); }

    // Holds the R_PictureProp record that the dialogs work through. Declared before Picture, so it
    // is built first and destroyed last.
    TDM_Graph Graph;
    TPictureObject Picture;
};

// Each step gets a fresh dialog on the same Picture and ends in Cancel. The comparison after the
// loop covers all steps together, so a change leaking from one of them is still seen there.
TEST_F(PicturePropTest, CancelLeavesThePlacedPictureUnchanged)
{
    const QByteArray bytes = Picture.Raster()->Data();
    const QRect rect = Rect(Picture);
    struct Step {
        const char *Name;
        std::function<void(TF_PictureProp &)> Do;
    };
    const Step steps[] = {
        {"pasting", [](TF_PictureProp &d) {
             auto *data = new QMimeData;
             data->setImageData(Scan(50, 40, Qt::red));
             // The clipboard takes ownership of the mime data, so it is not deleted here.
             QGuiApplication::clipboard()->setMimeData(data);
             d.PasteClick(3);
         }},
        {"reloading", [](TF_PictureProp &d) { d.UpdateClick(); }},
        {"correcting", [](TF_PictureProp &d) { d.CorrectClick(); }},
        {"painting choices", [](TF_PictureProp &d) {
             d.WorkingCopy()->ColorModeF = 4;
             d.WorkingCopy()->SetFilled(false);
         }},
    };
    // The correction hook is static and is replaced by a plain quarter turn. It outlives the
    // dialogs and must be reset after use, or later tests would run this lambda.
    TF_PictureProp::CorrectPicture() = [](TPictureObject &p) { return p.RotateRaster(90); };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.Name);
        TMessageCapture messages;
        TF_PictureProp dialog(&Picture);
        s.Do(dialog);
        dialog.SetModalResult(mrCancel);
        dialog.close();
    }
    TF_PictureProp::CorrectPicture() = nullptr;
    EXPECT_EQ(Picture.Raster()->Data(), bytes);
    EXPECT_EQ(Rect(Picture), rect);
    EXPECT_EQ(Picture.ColorModeF, 1);
    EXPECT_TRUE(Picture.GetFilled());
    // The dialogs are gone by now, so the record they shared must no longer point at an object.
    EXPECT_EQ(Graph.R_PictureProp->LinkedObject(), nullptr);
}

// Rotation and colour mode are first collected in the working copy, then ApplyToPicture writes
// them into Picture. Only the position is expected to stay the placed one instead of the copy's 0,
// 0.
TEST_F(PicturePropTest, OkCopiesTheWorkingCopyBackAtTheFormerPosition)
{
    TF_PictureProp dialog(&Picture);
    // The working copy is fitted into the drawing area: it starts at 0, 0.
    EXPECT_EQ(QPoint(dialog.WorkingCopy()->GetX(), dialog.WorkingCopy()->GetY()), QPoint(0, 0));
    TF_PictureProp::CorrectPicture() = [](TPictureObject &p) { return p.RotateRaster(90); };
    dialog.CorrectClick();
    TF_PictureProp::CorrectPicture() = nullptr;
    // A painting choice through the bound field goes into the working copy only.
    TCustomQXField *mode = Graph.Field(Graph.R_PictureProp, "PF_PictureColorMode");
    ASSERT_TRUE(mode);
    mode->SetAsInteger(4);
    EXPECT_EQ(dialog.WorkingCopy()->ColorModeF, 4);
    EXPECT_EQ(Picture.ColorModeF, 1);
    dialog.ApplyToPicture();
    EXPECT_EQ(QPoint(Picture.GetX(), Picture.GetY()), QPoint(1200, -800));
    // The quarter turn swaps the sides: 400 x 300 becomes 300 x 400.
    EXPECT_EQ(Picture.GraphicSize(), QSize(300, 400));
    EXPECT_EQ(Picture.ColorModeF, 4);
}

// The drawing open dialog answers one file and notes the name it was offered.
class TOpenAnswer : public TDrawingFileDialogRunner {
public:
    // fileName carries the offered name in and the answer out. An empty Answer plays the user
    // cancelling: Run returns false.
    bool Run(const TDrawingFileDialog &, QString &fileName, QStringList &) override
    {
        Offered.append(fileName);
        fileName = Answer;
        return !Answer.isEmpty();
    }
    QString Answer;
    QStringList Offered;
};

// "Aktualizuj" finds a file kept by its name beside the project file and takes its new pixels;
// "Otwórz" asks through the drawing open dialog from the picture's file and takes the chosen file.
TEST_F(PicturePropTest, ReloadAndOpenGoThroughThePicturesFileSteps)
{
    // The project file name is global. The destructor puts the old one back even when an ASSERT
    // leaves the test early.
    struct TProjectFile {
        QString Saved = CurrentProjectFileName();
        ~TProjectFile() { SetCurrentProjectFileName(Saved); }
    } restore;
    // Must come before LoadFile: with the project in the same folder the picture keeps the bare
    // name "grundriss.png" instead of the full path. The fixture loaded it before this name was
    // set, hence the second load.
    SetCurrentProjectFileName(Path(QStringLiteral("Haus.zrg")));
    Picture.LoadFile(Path(QStringLiteral("grundriss.png")), true);
    ASSERT_EQ(Picture.FileName(), QStringLiteral("grundriss.png"));
    TF_PictureProp dialog(&Picture);
    EXPECT_TRUE(dialog.Btn_Update->isEnabled());
    // Overwrites the file while the dialog is open, so the size 200 x 100 can only come from the
    // reload.
    EXPECT_TRUE(Scan(200, 100).save(Path(QStringLiteral("grundriss.png")), "PNG"));
    {
        TMessageCapture boxes;
        dialog.UpdateClick();
        EXPECT_TRUE(boxes.Requests.isEmpty());
    }
    EXPECT_EQ(dialog.WorkingCopy()->GraphicSize(), QSize(200, 100));
    EXPECT_EQ(Picture.GraphicSize(), QSize(400, 300)); // until OK

    EXPECT_TRUE(Scan(50, 40).save(Path(QStringLiteral("anders.png")), "PNG"));
    // A bare name starts in the picture folder of the settings, which takes the chosen file's folder.
    const QString folder = ReadSettingStr(QStringLiteral("Path"), QStringLiteral("Picture"), 2, QString());
    // The folder setting is stored outside the test, and both the test and OpenClick change it;
    // the guard restores it on every way out.
    const auto restoreFolder =
        qScopeGuard([folder] { WriteSettingStr(folder, QStringLiteral("Path"), QStringLiteral("Picture"), 2); });
    WriteSettingStr(QStringLiteral("/bilder"), QStringLiteral("Path"), QStringLiteral("Picture"), 2);
    TOpenAnswer open;
    // Routes the file dialog to the object above, which is declared first so that it outlives the
    // scope.
    TDrawingFileDialogScope dialogs(&open);
    open.Answer = Path(QStringLiteral("anders.png"));
    dialog.OpenClick();
    EXPECT_EQ(open.Offered, QStringList{QStringLiteral("/bilder/grundriss.png")});
    EXPECT_EQ(ReadSettingStr(QStringLiteral("Path"), QStringLiteral("Picture"), 2, QString()), Dir.path());
    EXPECT_EQ(dialog.WorkingCopy()->GraphicSize(), QSize(50, 40));
    EXPECT_EQ(dialog.L_FileName->text(), QStringLiteral("anders.png"));
    open.Answer.clear();
    dialog.OpenClick(); // cancelled: the working copy stays
    EXPECT_EQ(dialog.WorkingCopy()->GraphicSize(), QSize(50, 40));
}

TEST_F(PicturePropTest, ButtonsFollowTheKindOfPicture)
{
    struct Case {
        const char *Name;
        std::function<void(TPictureObject &)> Make;
        // Expected button states. L_Scanned is expected to be the opposite of Update, as it marks
        // a picture without a file to reload.
        bool Update, Correct;
    };
    const Case cases[] = {
        {"scan from a file", [](TPictureObject &) {}, true, true},
        {"pasted from the clipboard", [](TPictureObject &p) {
             auto *data = new QMimeData;
             data->setImageData(Scan(60, 40));
             QGuiApplication::clipboard()->setMimeData(data);
             // A failed ASSERT leaves only this lambda; the checks in the loop still run.
             ASSERT_TRUE(p.PasteFromClipboard(3));
         }, false, true},
        {"metafile", [](TPictureObject &p) {
             TNewMetaFile metafile;
             metafile.FileName = QStringLiteral("plan.emf");
             p.SetMetafile(&metafile);
         }, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TPictureObject picture;
        // Each case changes its own copy, so the fixture's picture stays the same starting point
        // for the next one.
        CopyPictureInto(Picture, picture);
        c.Make(picture);
        TF_PictureProp dialog(&picture);
        // isVisible() is false for children of a window that isn't shown, so the label check needs
        // this.
        dialog.show();
        EXPECT_EQ(dialog.Btn_Update->isEnabled(), c.Update);
        EXPECT_EQ(dialog.L_Scanned->isVisible(), !c.Update);
        EXPECT_EQ(dialog.Btn_Correct->isEnabled(), c.Correct);
        EXPECT_FALSE(dialog.Btn_EditLayers->isEnabled());
        EXPECT_FALSE(dialog.Btn_Scan->isEnabled());
        dialog.close();
    }
}

TEST_F(PicturePropTest, PastedPictureLosesItsFileThroughThePasteMenu)
{
    TF_PictureProp dialog(&Picture);
    dialog.show();
    auto *data = new QMimeData;
    data->setImageData(Scan(80, 60, Qt::darkGreen));
    // Filled before the button is clicked, so that the menu's actions are checked against a
    // clipboard holding an image and no metafile.
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::mouseClick(dialog.Btn_Paste, Qt::LeftButton);
    EXPECT_FALSE(dialog.A_PasteWMF->isEnabled());
    EXPECT_TRUE(dialog.A_PasteTIF->isEnabled());
    dialog.A_PasteTIF->trigger();
    // trigger() runs the action without a choice in the menu, so the popup is closed by hand.
    dialog.PM_Paste->hide();
    EXPECT_TRUE(dialog.WorkingCopy()->FileName().isEmpty());
    EXPECT_FALSE(dialog.Btn_Update->isEnabled());
    EXPECT_TRUE(dialog.L_Scanned->isVisible());
    EXPECT_EQ(dialog.WorkingCopy()->GraphicSize(), QSize(80, 60));
    dialog.close();
}

TEST_F(PicturePropTest, ScreenshotOfAScannedPlan)
{
    TF_PictureProp dialog(&Picture);
    dialog.resize(760, 460);
    dialog.show();
    QApplication::processEvents();
    const QImage shot = dialog.grab().toImage();
    shot.save(QStringLiteral("/tmp/zrg_picture_prop.png"));
    // The preview shows the plan's yellow room.
    bool yellow = false;
    const QImage preview = dialog.Preview->grab().toImage();
    // Samples every third pixel both ways and stops at the first exact match. Blended edges don't
    // count, but the block is solid, so one sample inside it is enough.
    for (int y = 0; y < preview.height() && !yellow; y += 3)
        for (int x = 0; x < preview.width() && !yellow; x += 3)
            yellow = preview.pixelColor(x, y) == QColor(250, 230, 80);
    EXPECT_TRUE(yellow);
    // In colour the mono colour is hidden with its caption; the fill choice shows its caption.
    const auto shown = [&dialog](const QString &text) {
        // Looks the caption up by its text; a label that exists but is hidden counts as not shown.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (label->text() == text && label->isVisible())
                return true;
        return false;
    };
    // The fixture's colour mode 1 applies here; mode 7, set further down, brings the field and its
    // caption up.
    EXPECT_FALSE(dialog.ED_MonoColor->isVisible());
    EXPECT_FALSE(shown(QString::fromUtf8("Einfarbige Farbe")));
    EXPECT_TRUE(dialog.CB_Filled->isVisible());
    // Lower than one line of text, the box would cut off its caption.
    EXPECT_GE(dialog.CB_Filled->height(), dialog.CB_Filled->fontMetrics().height());
    EXPECT_EQ(dialog.CB_Filled->Caption(), QString::fromUtf8("Mit Füllung zeichnen"));
    // Painted in one colour, the mono colour shows with its caption.
    TCustomQXField *mode = Graph.R_PictureProp->FindFieldByName(QStringLiteral("PF_PictureColorMode"));
    ASSERT_NE(mode, nullptr);
    mode->SetAsInteger(7);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.ED_MonoColor->isVisible());
    EXPECT_TRUE(shown(QString::fromUtf8("Einfarbige Farbe")));
    dialog.close();
}

} // namespace
