// The sheet gluer window and the glue result dialog.
#include "graph/pictures/CatPictureForGlueBlockItem.h"
#include "graph/module/DM_Graph.h"
#include "graph/module/DM_GraphPictureManager.h"
#include "graph/module/DM_GraphPicturesGluer.h"
#include "graph/pictures/PictureForGlueObject.h"
#include "controls/gui/forms/BarControls.h"
#include "controls/gui/panes/QXRuler.h"
#include "graph/config/DrawConfig.h"
#include "graph/pictures/PicManCommandObject.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/F_DrawWnd.h"
#include "graph/gui/GlueResult.h"
#include "graph/gui/GraphPicturesGluer.h"
#include "graph/objects/GroupObject.h"
#include "graph/tools/DrawWndView.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// One sheet of a storey plan: walls on a grid, a room, the sheet's number.
QImage Sheet(int number)
{
    QImage sheet(300, 220, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    // The room moves 20 pixels to the right with each number, from x 80 on sheet 1 to 120 on sheet
    // 3.
    p.fillRect(60 + number * 20, 60, 90, 70, QColor(250, 230, 80));
    p.setPen(QPen(QColor(30, 60, 200), 5));
    // The last wall lies at x = 300, just outside the image, but half of the 5 pixel pen still
    // falls on it. So a sheet has a wall along both its left and right edge.
    for (int x = 0; x <= 300; x += 100)
        p.drawLine(x, 0, x, 220);
    p.drawLine(0, 110, 300, 110);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(40);
    p.setFont(font);
    p.drawText(QRect(200, 140, 90, 70), Qt::AlignCenter, QString::number(number));
    return sheet;
}

// Fills the gluer with three sheets before each test. The images are numbered 1 to 3 while
// Gluer.Sheet() and the list rows count from 0, so Gluer.Sheet(0) shows the digit 1.
struct GraphPicturesGluerTest : ::testing::Test {
    GraphPicturesGluerTest()
    {
        for (int i = 1; i <= 3; ++i)
            Gluer.AddSheetFromImage(Sheet(i));
    }
    QToolButton *CommandButton(qint32 code, TF_GraphPicturesGluer &window)
    {
        // Finds the button by its object name, built from the command code. The result is null for
        // a code without a button and the callers click it right away, so pass only codes that
        // have one.
        return window.findChild<QToolButton *>(QStringLiteral("BB_Command%1").arg(code));
    }

    // Members are built in this order and destroyed in reverse, so Graph exists before the gluer
    // and the manager and outlasts both.
    TDM_Graph Graph;
    TDM_GraphPicturesGluer Gluer;
    TDM_GraphPictureManager Manager;
};

TEST_F(GraphPicturesGluerTest, ButtonsFollowTheSelectedSheet)
{
    TF_GraphPicturesGluer window(&Gluer);
    window.show();
    ASSERT_EQ(window.LB_Pictures->count(), 3);
    window.SelectEntry(0);
    EXPECT_TRUE(window.Btn_Glue->isEnabled());
    EXPECT_FALSE(window.Btn_Unglue->isEnabled());
    EXPECT_FALSE(window.Btn_Ok->isEnabled());
    EXPECT_FALSE(window.Btn_Scan->isEnabled());
    QTest::mouseClick(window.Btn_Glue, Qt::LeftButton);
    // The first sheet placed becomes the base for the others, so it counts as glued at once. The
    // second sheet below only reaches gsGluing.
    EXPECT_EQ(Gluer.Sheet(0)->State(), TCatPictureForGlueBlockItem::gsGlued);
    EXPECT_FALSE(window.Btn_Glue->isEnabled());
    EXPECT_TRUE(window.Btn_Unglue->isEnabled());
    EXPECT_FALSE(window.Btn_Delete->isEnabled());
    EXPECT_TRUE(window.Btn_Ok->isEnabled());
    EXPECT_EQ(window.L_Status->text(), QStringLiteral("1 : 3"));
    // A double click places the next sheet, being glued.
    window.SelectEntry(1);
    // The signal is sent directly, so the test need not know where the row is painted.
    emit window.LB_Pictures->itemDoubleClicked(window.LB_Pictures->item(1));
    EXPECT_EQ(Gluer.Sheet(1)->State(), TCatPictureForGlueBlockItem::gsGluing);
    window.close();
}

TEST_F(GraphPicturesGluerTest, CommandPanelShowsTheCommandsParameter)
{
    Gluer.Place(Gluer.Sheet(0));
    TF_GraphPicturesGluer window(&Gluer);
    window.show();
    EXPECT_FALSE(window.P_Command->isVisible());
    CommandButton(gcRotate, window)->click();
    EXPECT_TRUE(window.P_Command->isVisible());
    EXPECT_TRUE(window.ED_Angle->isVisible());
    // click() does nothing on a disabled button, so the state is checked before the click below is
    // relied on.
    EXPECT_TRUE(window.Btn_Execute->isEnabled());
    window.ED_Angle->setValue(30);
    window.Btn_Execute->click();
    EXPECT_DOUBLE_EQ(Gluer.Sheet(0)->Turn, 30);
    EXPECT_EQ(Gluer.CommandCode, gcNone);
    // Turning right runs at once.
    CommandButton(gcRotateRight, window)->click();
    // The quarter turn is added to the 30 degrees already there: 30 + 90 = 120.
    EXPECT_DOUBLE_EQ(Gluer.Sheet(0)->Turn, 120);
    // In the glue-line tool a press in the drawing window starts glue line 1 on the command layer
    // at the pressed point; line 2 is kept when line 1 is started again.
    QWidget *view = window.DrawWnd->viewport();
    CommandButton(gcGlueLine1, window)->click();
    EXPECT_TRUE(window.P_Command->isVisible());
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(Gluer.CommandLayer()->Count(), 1);
    auto *line = dynamic_cast<TPicManCommandObject *>(Gluer.CommandLayer()->At(0));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Command(), gcGlueLine1);
    EXPECT_EQ(QPoint(line->GetX(), line->GetY()), window.DrawWnd->Tools().ClientToDrawing(QPoint(50, 50)));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(50, 50));
    Gluer.SetCommandLines({QLineF(0, 0, 50, 0), QLineF(0, 80, 50, 80)});
    CommandButton(gcGlueLine1, window)->click();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(60, 150));
    ASSERT_EQ(Gluer.CommandLines().size(), 2u);
    EXPECT_EQ(Gluer.CommandLines()[1], QLineF(0, 80, 50, 80));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(60, 150));
    window.CancelCommand();
    EXPECT_TRUE(Gluer.CommandLines().empty());
    window.close();
}

TEST_F(GraphPicturesGluerTest, SelectingALineSelectsThePlacedCopy)
{
    // The first sheet is the base and already belongs to the glue group. The second is placed but
    // not yet glued, so it stands outside the group and is selected by itself.
    TPictureForGlueObject *base = Gluer.Place(Gluer.Sheet(0));
    TPictureForGlueObject *next = Gluer.Place(Gluer.Sheet(1));
    ASSERT_TRUE(base && next);
    TF_GraphPicturesGluer window(&Gluer);
    window.resize(1000, 600);
    window.show();
    const auto selection = [this] { return Gluer.VectPicture()->Selection(); };
    window.SelectEntry(1);
    EXPECT_EQ(selection(), std::vector<TGraphObject *>{next});
    // A glued sheet is selected with its group.
    window.SelectEntry(0);
    EXPECT_EQ(selection(), std::vector<TGraphObject *>{Gluer.GlueGroup()});
    // A line without a placed copy leaves the drawing alone.
    window.SelectEntry(2);
    EXPECT_EQ(selection(), std::vector<TGraphObject *>{Gluer.GlueGroup()});
    window.close();
}

TEST_F(GraphPicturesGluerTest, ARightClickOnASheetSelectsItAndShowsTheSheetsMenu)
{
    Gluer.Place(Gluer.Sheet(0));
    TPictureForGlueObject *next = Gluer.Place(Gluer.Sheet(1));
    ASSERT_TRUE(next);
    {
        TF_GraphPicturesGluer window(&Gluer);
        window.resize(1000, 600);
        window.show();
        // The view has to be settled before points are converted, since DrawingToClient depends on
        // the current zoom.
        window.ZoomAll();
        QApplication::processEvents();
        EXPECT_EQ(Gluer.PMC_Picture.data(), window.PMC_Picture);
        // Starts from a row that belongs to neither placed sheet, so reaching row 1 is the press's
        // doing.
        window.SelectEntry(2);
        QWidget *view = window.DrawWnd->viewport();
        // Empty space shows no menu; the second sheet selects its line and shows the menu.
        const QPoint empty = window.DrawWnd->Tools().DrawingToClient(QPoint(next->GetX() - 200, next->GetY() + 110));
        QTest::mousePress(view, Qt::RightButton, {}, empty);
        EXPECT_EQ(window.PMC_Picture->ShownMenu(), nullptr);
        const QPoint onSheet =
            window.DrawWnd->Tools().DrawingToClient(QPoint(next->GetX() + 150, next->GetY() + 110));
        QTest::mousePress(view, Qt::RightButton, {}, onSheet);
        EXPECT_EQ(window.SelectedRow(), 1);
        ASSERT_EQ(window.PMC_Picture->ShownMenu(), window.PM_Picture);
        QStringList captions;
        for (QAction *action : window.PM_Picture->actions())
            captions << action->text();
        // The order matters as well as the texts, because the test triggers the first entry below
        // and expects it to take the sheet off.
        EXPECT_EQ(captions, (QStringList{window.Btn_Unglue->text(), window.Btn_SaveToFile->text()}));
        window.PM_Picture->hide();
        // Taking off through the menu asks first.
        TMessageCapture messages;
        window.PM_Picture->actions().first()->trigger();
        EXPECT_EQ(messages.OnlyEntry(), TDM_GraphPicturesGluer::KTakeOffText);
    }
    // The window unbinds the menu when it goes.
    EXPECT_EQ(Gluer.PMC_Picture.data(), nullptr);
}

TEST_F(GraphPicturesGluerTest, TheDrawingWindowShowsTheGluingDrawingAndAPressPicksASheet)
{
    TPictureForGlueObject *base = Gluer.Place(Gluer.Sheet(0));
    TPictureForGlueObject *next = Gluer.Place(Gluer.Sheet(1));
    ASSERT_TRUE(base && next);
    TF_GraphPicturesGluer window(&Gluer);
    window.resize(1000, 600);
    window.show();
    window.ZoomAll();
    QApplication::processEvents();
    ASSERT_EQ(window.DrawWnd->GetPicture(), Gluer.VectPicture());
    EXPECT_EQ(window.DrawWnd->GetDrawConfig(), Gluer.DrawWndConfig());
    EXPECT_TRUE(window.F_DrawWnd->RulerH->isVisible());
    EXPECT_TRUE(window.F_DrawWnd->RulerV->isVisible());
    // The grid button switches the gluer's grid.
    EXPECT_FALSE(window.F_DrawWnd->Btn_Grid->isChecked());
    window.F_DrawWnd->Btn_Grid->click();
    EXPECT_TRUE(Gluer.DrawWndConfig()->GetShowGrid());
    // Switched off again, so that no grid is painted into the image counted next.
    window.F_DrawWnd->Btn_Grid->click();
    // The sheets are painted: the yellow room of each sheet shows in the window.
    const QImage shown = window.DrawWnd->viewport()->grab().toImage();
    qint64 yellow = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // A true comparison adds 1. The room's colour (250, 230, 80) passes, while white paper
            // fails on its blue of 255 and the walls on their red of 30.
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 140;
        }
    EXPECT_GT(yellow, 100);
    // A press on the second sheet selects its line in the list; the sheets themselves stay put.
    window.SelectEntry(2);
    // Inverse of ClientToDrawing, worked out from two probe points. With the origin at -50 and 200
    // units to 100 pixels, drawing x 150 gives (150 + 50) * 100 / 200 = 100. The sign of unit
    // carries the direction of each axis; 100 pixels must span at least one unit, or the division
    // is by zero.
    const auto clientOf = [&](const QPoint &drawing) {
        const QPoint origin = window.DrawWnd->Tools().ClientToDrawing(QPoint(0, 0));
        const QPoint unit = window.DrawWnd->Tools().ClientToDrawing(QPoint(100, 100)) - origin;
        return QPoint((drawing.x() - origin.x()) * 100 / unit.x(), (drawing.y() - origin.y()) * 100 / unit.y());
    };
    const QPoint inside = clientOf(QPoint(next->GetX() + next->GetDX() / 2, next->GetY() + next->GetDY() / 2));
    QTest::mouseClick(window.DrawWnd->viewport(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(window.LB_Pictures->currentRow(), 1);
    QTest::mouseClick(window.DrawWnd->viewport(), Qt::LeftButton, {},
                      clientOf(QPoint(base->GetX() + 20, base->GetY() + 20)));
    EXPECT_EQ(window.LB_Pictures->currentRow(), 0);
    // 500 is the gap left when the sheet was placed; finding it intact shows that the clicks
    // dragged nothing.
    EXPECT_EQ(next->GetX(), base->GetX() + base->GetDX() + 500);
    window.close();
}

TEST_F(GraphPicturesGluerTest, ClosingWarnsAndCancelKeepsTheWindowOpen)
{
    TF_GraphPicturesGluer window(&Gluer);
    window.show();
    {
        // Without a placed sheet OK answers Cancel at once.
        TMessageCapture messages;
        window.SetModalResult(mrOk);
        EXPECT_TRUE(window.CloseQuery());
        // CloseQuery changes the modal result itself, so the final answer can only be read after
        // it.
        EXPECT_EQ(window.ModalResult(), mrCancel);
        EXPECT_TRUE(messages.Requests.isEmpty());
    }
    Gluer.Place(Gluer.Sheet(0));
    // Each way of closing has its own message, 2686 for mrOk and 2687 for mrCancel. The casts give
    // both pairs the one type that the braced list needs.
    for (const auto &[result, text] : {std::pair{int(mrOk), 2686}, std::pair{int(mrCancel), 2687}}) {
        TMessageCapture messages;
        window.SetModalResult(result);
        // Messages switched off answer 1 (OK): the window may close.
        EXPECT_TRUE(window.CloseQuery());
        EXPECT_EQ(messages.OnlyEntry(), text);
    }
    window.close();
}

TEST_F(GraphPicturesGluerTest, ScreenshotsOfTheGluerAndTheResult)
{
    // Sheet 1 glued (base), sheet 2 placed and being glued, sheet 3 still in the list.
    TPictureForGlueObject *base = Gluer.Place(Gluer.Sheet(0));
    TPictureForGlueObject *next = Gluer.Place(Gluer.Sheet(1));
    ASSERT_TRUE(base && next);
    // Command and lines are set in the gluer before the window exists; ExecuteClick below runs
    // what it finds there.
    Gluer.CommandCode = gcGlueLine2;
    // Each line runs from a point on sheet 2 to the point on sheet 1 where it has to land. Both
    // ask for the same shift, at heights 110 and 215, so the sheet moves without turning. Its x of
    // 5 meets 295, which puts its left edge at 295 - 5 = 290 and lets the sheets overlap by 10 of
    // their 300 units.
    Gluer.SetCommandLines({QLineF(next->GetX() + 5, next->GetY() + 110, 295, 110),
                           QLineF(next->GetX() + 5, next->GetY() + 215, 295, 215)});
    TF_GraphPicturesGluer window(&Gluer);
    window.resize(1100, 560);
    window.show();
    window.ZoomAll();
    QApplication::processEvents();
    window.grab().save(QStringLiteral("/tmp/zrg_gluer.png"));
    // The row colour tells the state: grey for glued, blue for being glued, red for not yet
    // placed.
    EXPECT_EQ(window.LB_Pictures->item(0)->foreground().color(), QColor(192, 192, 192));
    EXPECT_EQ(window.LB_Pictures->item(1)->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(window.LB_Pictures->item(2)->foreground().color(), QColor(255, 0, 0));

    // Glue, then the result dialog on both sheets.
    window.ExecuteClick();
    EXPECT_EQ(Gluer.Sheet(1)->State(), TCatPictureForGlueBlockItem::gsGlued);
    EXPECT_EQ(next->GetX(), base->GetX() + 290);
    window.close();
    // Scanned finely: a hundred drawing units to the pixel, so that the sheets carry 254 dpi.
    for (TPictureForGlueObject *sheet : Gluer.PlacedSheets()) {
        // Position and size grow by the same factor, so the sheets keep their relative place: the
        // overlap of 10 units becomes 1000.
        sheet->SetX(sheet->GetX() * 100);
        sheet->SetY(sheet->GetY() * 100);
        sheet->SetDX(sheet->GetDX() * 100);
        sheet->SetDY(sheet->GetDY() * 100);
    }
    TF_GlueResult result(&Manager, Gluer.PlacedSheets());
    result.resize(900, 480);
    result.show();
    ASSERT_TRUE(result.UpdatePreview());
    QApplication::processEvents();
    result.grab().save(QStringLiteral("/tmp/zrg_glue_result.png"));
    // The preview shows the sheets' white paper with their walls, not a block of one colour.
    const QImage preview = result.Preview->grab().toImage();
    qint64 light = 0, dark = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            // White paper gives 255 and the yellow room 213, so both count as light. The blue of
            // the walls gives 71, just above the dark limit, so the dark count rests on black,
            // such as the sheet's digit.
            const int grey = qGray(preview.pixel(x, y));
            light += grey > 200;
            dark += grey < 60;
        }
    EXPECT_GT(light, preview.width() * preview.height() / 2);
    EXPECT_GT(dark, 0);
    ASSERT_TRUE(result.Result()->HasGraphic());
    EXPECT_EQ(result.Result()->GetDX(), Manager.Union.width());
    result.close();
}

TEST_F(GraphPicturesGluerTest, TheResultDialogShowsThePreviewDrawingWithTheWholeResult)
{
    TPictureForGlueObject *base = Gluer.Place(Gluer.Sheet(0));
    TPictureForGlueObject *next = Gluer.Place(Gluer.Sheet(1));
    ASSERT_TRUE(base && next);
    // Sheet 2 is set edge to edge with sheet 1 by hand, so no glue lines have to be executed
    // first.
    next->SetX(base->GetEndX());
    next->SetY(base->GetY());
    // Ten drawing units to the pixel: the sheets carry 25 dpi and the result stays in the drawing area.
    for (TPictureForGlueObject *sheet : Gluer.PlacedSheets()) {
        sheet->SetX(sheet->GetX() * 10);
        sheet->SetY(sheet->GetY() * 10);
        sheet->SetDX(sheet->GetDX() * 10);
        sheet->SetDY(sheet->GetDY() * 10);
    }
    TF_GlueResult result(&Manager, Gluer.PlacedSheets());
    result.resize(900, 480);
    result.show();
    EXPECT_EQ(result.DrawWnd->GetPicture(), Manager.PreviewVectPicture());
    EXPECT_EQ(result.DrawWnd->GetDrawConfig(), Manager.PreviewDrawWndConfig());
    // There is no result until UpdatePreview() has run, so whatever reads Result() has to come
    // after it.
    EXPECT_EQ(result.Result(), nullptr);
    ASSERT_TRUE(result.UpdatePreview());
    QApplication::processEvents();
    result.grab().save(QStringLiteral("/tmp/zrg_glue_result_whole.png"));
    ASSERT_NE(result.Result(), nullptr);
    // The dialog and the manager refer to the same result object; neither has one of its own.
    EXPECT_EQ(result.Result(), Manager.PreviewResult(false));
    // The view shows the whole result.
    const TDrawRect view = result.DrawWnd->Tools().VisibleRect();
    const TPictureObject &picture = *result.Result();
    EXPECT_LE(view.Left, picture.GetX());
    EXPECT_GE(view.Right, picture.GetEndX());
    // Min and max put both vertical pairs in order, so the check holds whether Top is the smaller
    // or the larger value.
    EXPECT_LE(std::min(view.Top, view.Bottom), std::min(picture.GetY(), picture.GetEndY()));
    EXPECT_GE(std::max(view.Top, view.Bottom), std::max(picture.GetY(), picture.GetEndY()));
    result.close();
}

} // namespace

TEST_F(GraphPicturesGluerTest, TheResultDialogRestoresItsPlaceUnlessOpenedFromThePictureProperties)
{
    {
        // This dialog is neither shown nor given a placed sheet. Its size is still kept when it is
        // destroyed at the end of the block, and the next dialog starts with it.
        TF_GlueResult result(&Manager, Gluer.PlacedSheets());
        result.resize(777, 555);
    }
    TF_GlueResult restored(&Manager, Gluer.PlacedSheets());
    EXPECT_EQ(restored.size(), QSize(777, 555));
    // The name of the object passed in decides: with F_PictureProp the remembered 777 x 555 is not
    // applied. It is declared before the dialog and so outlives it.
    QObject properties;
    properties.setObjectName(QStringLiteral("F_PictureProp"));
    TF_GlueResult fromProperties(&Manager, Gluer.PlacedSheets(), &properties);
    EXPECT_NE(fromProperties.size(), QSize(777, 555));
}
