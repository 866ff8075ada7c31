/*
 * Opens the underfloor construction's picture windows, drives them with real signals, clicks and
 * menu events, and checks both the drawn objects and the painted pixels. Windows come from the
 * hooks that the fixture installs, and each shows a construction made by the test floor. A change
 * signal from the module starts a window's repaint timer, and the picture is redrawn when that
 * timer runs out, so the tests look first at the timer and later at the picture. Painting is
 * judged by counting reddish pixels in a grab, with limits that differ from test to test. The last
 * tests embed the same windows in the construction editor and look at the calculation page.
 */
#include "TestSupport.h"
#include "DrawWndShot.h"
#include "UFPictureTestFloor.h"

#include "controls/gui/forms/ControlWindows.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/module/SystemCatalogueGenerator.h"
#include "graph/blocks/UFRadiatorPicture.h"
#include "records/fields/BooleanFields.h"
#include "records/lookups/LookUp.h"
#include "graph/gui/CatUFRadiatorPicForm.h"
#include "graph/gui/DrawWnd.h"
#include "lib/collections/ObjectCollection.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/gui/CatUFRadiatorDetailedConstructionForm.h"
#include "underfloor/gui/CatUFRadiatorSimpleConstructionForm.h"
#include "underfloor/gui/CatUFRadiatorItemForm.h"
#include "tables/DBTabData.h"
#include "underfloor/gui/UFPictureWindowHooks.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

class CatUFRadiatorPicFormTest : public ::testing::Test {
protected:
    // The hooks must be installed before Open() runs, because Open() creates its window through
    // them.
    CatUFRadiatorPicFormTest() { InstallUFRadiatorPictureWindows(); }
    // A shown window of the hooks, showing the construction.
    QWidget *Open(TCatUFRadiatorItem &construction)
    {
        // The window has no parent, so the vector is its owner; the raw pointer returned below is
        // valid only while its entry stays in Windows.
        Windows.push_back(std::unique_ptr<QWidget>(UFPictureWindowHooks().CreateWindow(nullptr)));
        QWidget *window = Windows.back().get();
        window->resize(900, 520);
        window->show();
        UFPictureWindowHooks().ShowConstruction(window, &construction);
        return window;
    }
    // Declared before Windows on purpose: members are destroyed in reverse order, so the windows
    // go while the floor and the constructions they show still exist.
    TUFPictureFloor Floor;
    std::vector<std::unique_ptr<QWidget>> Windows;
};

} // namespace

TEST_F(CatUFRadiatorPicFormTest, WindowsShowTheirConstructionAndFollowTheTable)
{
    TCatUFRadiatorItem &item = Floor.Standard(TUFRadiatorPicture::skTacker);
    // The hooks hand out a plain QWidget; the cast yields null for another window class, which is
    // why the assertion precedes any use of the form.
    auto *form = qobject_cast<TF_CatUFRadiatorPic *>(Open(item));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Rysunek grzejnika"));
    TUFRadiatorPicture *picture = form->GetUFRadiatorPicture();
    EXPECT_EQ(picture->GetConstruction(), &item);
    EXPECT_EQ(form->DrawWindow()->GetPicture(), picture);
    EXPECT_TRUE(form->DrawWindow()->GetReadOnly());
    EXPECT_EQ(picture->PipesLayer()->Count(), 6);

    // A layer chosen in a table is highlighted in the window.
    auto *screed = dynamic_cast<TDatBCMatLayer *>(item.GetMatLayersTop()->At(0));
    UFPictureWindowHooks().HighlightLayer(form, screed);
    EXPECT_EQ(picture->GetHighlightedLayer(), screed);
    EXPECT_EQ(picture->Selection().size(), 2u);

    // Showing again resets the drawing parameters.
    picture->Spacing = 0.5;
    // Spacing was just set to 0.5 by hand. After the second ShowConstruction() it must read 0.2
    // again, and the highlight must be gone, since the highlighted layer belongs to the first
    // construction.
    TCatUFRadiatorItem &other = Floor.Standard(TUFRadiatorPicture::skStudded);
    form->ShowConstruction(&other);
    EXPECT_DOUBLE_EQ(picture->Spacing, 0.2);
    EXPECT_EQ(picture->PipesLayer()->Count(), 6);
    EXPECT_EQ(picture->GetHighlightedLayer(), nullptr);
}

TEST_F(CatUFRadiatorPicFormTest, TheNewestWindowRebuildsAfterAConstructionChange)
{
    TCatUFRadiatorItem &item = Floor.Standard(TUFRadiatorPicture::skTacker);
    auto *older = qobject_cast<TF_CatUFRadiatorPic *>(Open(item));
    auto *newer = qobject_cast<TF_CatUFRadiatorPic *>(Open(item));
    // Windows() keeps the most recently opened window at the front. That position decides which of
    // the two free-standing windows reacts to the signal below.
    ASSERT_EQ(TF_CatUFRadiatorPic::Windows().front(), newer);
    emit Floor.Module->ConstructionPictureChanged();
    EXPECT_TRUE(newer->RepaintTimer()->isActive());
    EXPECT_FALSE(older->RepaintTimer()->isActive());
    EXPECT_EQ(newer->RepaintTimer()->interval(), 300);

    // The rebuild draws the changed construction.
    auto *screed = dynamic_cast<TDatBCMatLayer *>(item.GetMatLayersTop()->At(0));
    // The thickness changes while the timer is still running, so the check further down passes
    // only if the redraw reads the construction when the timer runs out and not when the signal
    // came.
    screed->SetD_D(0.065);
    // The timer runs out however loaded the machine is.
    for (int i = 0; i < 200 && newer->RepaintTimer()->isActive(); ++i)
        QTest::qWait(50);
    // The loop gives up after 200 waits of 50 ms, ten seconds for a 300 ms timer; this check tells
    // a finished wait from an abandoned one.
    EXPECT_FALSE(newer->RepaintTimer()->isActive());
    const TGraphObject *pipe = newer->GetUFRadiatorPicture()->PipesLayer()->At(0);
    // The middle of the pipe's rectangle is its Y plus half its height. The screed of 0.065 counts
    // as 65 drawing units, so the middle is expected at 65 - 11 = 54. The cast is unchecked and
    // relies on the pipes layer holding rectangle objects.
    EXPECT_EQ(pipe->GetY() + static_cast<const TRectangleObject *>(pipe)->GetDY() / 2, 65 - 11);

    // Removing the last entry destroys the newer window, so its pointer must not be used from here
    // on; the older window moves up to the front of the list.
    Windows.pop_back();
    EXPECT_EQ(TF_CatUFRadiatorPic::Windows().front(), older);
}

TEST_F(CatUFRadiatorPicFormTest, SectionsOfTheSystemKindsAsShown)
{
    struct TCase {
        const char *Name;
        qint32 Kind;
        // Each layer is a material code with its thickness, listed separately for the part above
        // and the part below.
        TUFPictureFloor::TLayers Top, Bottom;
    };
    for (const TCase &c :
         {TCase{"uf-tacker", TUFRadiatorPicture::skTacker, {{"ESTRICH", 0.045}},
                {{"DAEMM", 0.03}, {"FOLIE", 0.002}, {"BETON", 0.15}}},
          TCase{"uf-vpk", TUFRadiatorPicture::skVPK, {{"ESTRICH", 0.025}}, {{"DAEMM", 0.04}, {"BETON", 0.15}}},
          TCase{"uf-studded", TUFRadiatorPicture::skStudded, {{"ESTRICH", 0.045}},
                {{"PLATTE", 0.03}, {"BETON", 0.15}}}}) {
        TCatUFRadiatorItem &item = Floor.Construction(c.Kind, c.Top, c.Bottom);
        item.GetUFRadSystem()->SetD_FloorCovering(2);
        QWidget *window = Open(item);
        // Lets pending show and paint events run before the window is grabbed.
        QTest::qWait(20);
        const QImage shot = window->grab().toImage();
        KeepShot(shot, c.Name);
        // The section is painted: red pipe rings and more than the white ground.
        qint32 red = 0;
        // Only strong red counts: a pixel of (255, 0, 0) passes, while white fails because its
        // green and blue are far above 60. More than 20 such pixels are needed, so a few stray
        // ones are not enough.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (const QColor p = shot.pixelColor(x, y); p.red() > 200 && p.green() < 60 && p.blue() < 60)
                    ++red;
        EXPECT_GT(red, 20) << c.Name;
    }
}

TEST_F(CatUFRadiatorPicFormTest, ARightClickOpensThePictureWindowsPopUp)
{
    InstallControlWindows();
    TDM_dxBarPopUpMenus *menus = DM_dxBarPopUpMenus();
    ASSERT_NE(menus, nullptr);
    TdxBarPopupMenuContainer *container = menus->PMC_Picture;
    // A QPointer turns null if the menu is destroyed in the meantime, so putting it back at the
    // end cannot leave a dangling pointer in the container.
    const QPointer<QMenu> saved = container->OrdinaryMenu;
    auto *form = qobject_cast<TF_CatUFRadiatorPic *>(Open(Floor.Standard(TUFRadiatorPicture::skTacker)));
    ASSERT_NE(form, nullptr);
    TDrawWnd *draw = form->DrawWindow();
    EXPECT_EQ(draw->property("zrgPopupMenu").value<QObject *>(), container);
    // Both menus live on the stack while the container and the drawing window hold pointers to
    // them, so those pointers have to be replaced before the test returns.
    QMenu shared, own;
    shared.addAction(QStringLiteral("Als Metadatei kopieren"));
    own.addAction(QStringLiteral("Eigenes"));
    draw->PopUpMenu = &own;
    // The shared menu when the main window gave it one, else the drawing window's own.
    struct TCase {
        QMenu *Given;
        QMenu *Shown;
    };
    // The window's own menu is set in both cases. The first case therefore shows that a shared
    // menu takes precedence, the second that the own menu steps in when the container has none.
    for (const TCase &c : {TCase{&shared, &shared}, TCase{nullptr, &own}}) {
        container->OrdinaryMenu = c.Given;
        const QPoint at(20, 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, draw->viewport()->mapToGlobal(at));
        // sendEvent() delivers the event before it returns, so the menu can be checked at once
        // without running the event loop.
        QApplication::sendEvent(draw->viewport(), &event);
        EXPECT_TRUE(c.Shown->isVisible());
        if (c.Given) {
            EXPECT_EQ(container->ShownMenu(), c.Given);
            EXPECT_EQ(container->PopupComponent.data(), draw);
        }
        // Both menus are closed after each case; one left open could satisfy the visibility check
        // of the next case.
        shared.close();
        own.close();
    }
    draw->PopUpMenu = nullptr;
    container->OrdinaryMenu = saved;
}

// The construction editor embeds two picture windows: after a change of the edited construction
// the small one on the construction page rebuilds too, not only the newest (the large) one.
TEST_F(CatUFRadiatorPicFormTest, TheEditorsSmallPictureFollowsConstructionChanges)
{
    TCatUFRadiatorItem &item = Floor.Standard(TUFRadiatorPicture::skTacker);
    TF_CatUFRadiatorItem editor(Floor.Module.get());
    editor.show();
    editor.ShowItem(&item);
    auto *small = qobject_cast<TF_CatUFRadiatorPic *>(editor.SmallPicture);
    auto *large = qobject_cast<TF_CatUFRadiatorPic *>(editor.LargePicture);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->GetUFRadiatorPicture()->GetConstruction(), &item);
    EXPECT_EQ(large->GetUFRadiatorPicture()->GetConstruction(), &item);
    editor.resize(1040, 660);
    QTest::qWait(100);
    KeepShot(editor.grab().toImage(), "uf-editor-with-picture");
    EXPECT_FALSE(editor.T_DnItems->isVisible()) << "the system offers no DN rows";
    // Each picture fills its window, on the page shown first and on the drawing page shown later:
    // the construction, linked in the editor, keeps the layers its system gives (none here), so the
    // wall's dark red covers a good part of the window.
    const auto redShare = [](QWidget *window) {
        const QImage shot = window->grab().toImage();
        qint32 red = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (const QColor p = shot.pixelColor(x, y); p.red() > 90 && p.green() < 90 && p.blue() < 90)
                    ++red;
        // Gives the share of reddish pixels between 0 and 1, so windows of different size share
        // one limit: at 400 by 300 pixels, 0.05 asks for more than 6000. The lower bound of 1
        // avoids a division by zero for an empty image.
        return double(red) / std::max(1, shot.width() * shot.height());
    };
    EXPECT_GT(redShare(small), 0.05);
    // The large picture sits on the drawing page, so that page is brought to the front and given
    // time to lay itself out before the picture is measured.
    ASSERT_TRUE(editor.SelectPage(TF_CatUFRadiatorItem::tsPicture));
    QTest::qWait(100);
    KeepShot(editor.grab().toImage(), "uf-editor-drawing-page");
    EXPECT_GT(redShare(large), 0.05);
    ASSERT_TRUE(editor.SelectPage(TF_CatUFRadiatorItem::tsConstruction));
    // Sent with the construction page in front again: the large picture's timer has to start as
    // well, although its page is no longer the selected one.
    emit Floor.Module->ConstructionPictureChanged();
    EXPECT_TRUE(small->RepaintTimer()->isActive());
    EXPECT_TRUE(large->RepaintTimer()->isActive());
    editor.close();
}

// The calculation page draws its pictures with the drawings' blocks: the system blocks hold
// neither "GP_RES" nor "GP_RES_B", so the default block (the red crossed frame) stands in for both.
TEST_F(CatUFRadiatorPicFormTest, TheCalculationPagePicturesShowTheDefaultBlock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteSystemCatalogues(dir.path()));
    // Declared before the catalogues, which receive its address, so that it outlives them.
    TLookUp selectors;
    TGraphCatalogues catalogues(nullptr, nullptr, &selectors);
    catalogues.LoadSystemBlocks(QDir(dir.path()).filePath(QString::fromLatin1(KSystemBlocksFile)));
    ASSERT_NE(catalogues.SpecialBlock(QStringLiteral("NOBLOCK")), nullptr);
    TDM_CatUFRadiators &module = *Floor.Module;
    // The border zone must be switched on before the page updates its controls, since the border
    // picture is expected to be visible below.
    module.PF_BorderZone->SetAsBoolean(true);
    TF_CatUFRadiatorStandardCalc page(&module);
    page.resize(1000, 640);
    page.UpdateControls();
    page.show();
    QTest::qWait(50);
    KeepShot(page.grab().toImage(), "uf-calc-page-default-blocks");
    for (QWidget *picture : {static_cast<QWidget *>(page.P_SectionPicture), static_cast<QWidget *>(page.P_BorderPicture)}) {
        ASSERT_TRUE(picture->isVisible()) << picture->objectName().toStdString();
        const QImage shot = picture->grab().toImage();
        qint32 red = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (const QColor p = shot.pixelColor(x, y); p.red() > 180 && p.green() < 90 && p.blue() < 90)
                    ++red;
        EXPECT_GT(red, 100) << picture->objectName().toStdString();
    }
    auto *border = page.findChild<TQXDBCheckBox *>(QStringLiteral("CB_BorderZone"));
    ASSERT_NE(border, nullptr);
    // The click turns the field from true to false without any confirmation step, and the border
    // picture disappears with it.
    border->Click();
    EXPECT_FALSE(module.PF_BorderZone->GetAsBoolean());
    EXPECT_FALSE(page.P_BorderPicture->isVisible());
}

// The detailed-construction box rebuilds the pictures, but the construction stays simple: the
// simple page stays beside the picture and no layer tables appear.
TEST_F(CatUFRadiatorPicFormTest, TheDetailedBoxRebuildsThePictureAndKeepsTheSimplePage)
{
    TCatUFRadiatorItem &item = Floor.Standard(TUFRadiatorPicture::skTacker);
    TF_CatUFRadiatorItem editor(Floor.Module.get());
    editor.resize(1040, 660);
    editor.show();
    editor.ShowItem(&item);
    auto *small = qobject_cast<TF_CatUFRadiatorPic *>(editor.SmallPicture);
    ASSERT_NE(small, nullptr);
    // Longer than the 300 ms repaint interval, so the timer started by showing the item has run
    // out. A timer found active after the click can then only come from the click.
    QTest::qWait(400);
    EXPECT_FALSE(small->RepaintTimer()->isActive());
    editor.CB_DetailedConstruction->Click();
    // The click does not stick: neither the system's flag nor the box itself ends up set, although
    // the picture is rebuilt.
    EXPECT_FALSE(item.GetUFRadSystem()->GetDetailedConstruction());
    EXPECT_FALSE(editor.CB_DetailedConstruction->Checked());
    EXPECT_TRUE(small->RepaintTimer()->isActive()) << "the picture rebuilds";
    ASSERT_NE(editor.SimpleConstruction, nullptr);
    EXPECT_TRUE(editor.SimpleConstruction->isVisible());
    EXPECT_EQ(editor.findChild<TF_CatUFRadiatorDetailedConstruction *>(), nullptr);
    QTest::qWait(400);
    KeepShot(editor.grab().toImage(), "uf-editor-detailed-box-with-picture");
    editor.close();
}
