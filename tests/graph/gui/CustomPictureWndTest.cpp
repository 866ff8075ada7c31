/*
 * Checks the small picture views: how they turn a scale or a window size into a mapping, when they
 * drop or keep their picture, and what they paint. A view only refers to its picture, so the tests
 * also free or lock a picture while a view shows it. The second half sends tool-tip events to the
 * views and follows the one hint window that the whole application shares. A global switch decides
 * whether hints appear, and a hint has to vanish with the view it belongs to, but not with another
 * one.
 */
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatPictureWnd.h"
#include "controls/gui/forms/BarForm.h"
#include "controls/gui/forms/ControlWindows.h"
#include "controls/gui/hints/QXHintWindow.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/CustomPictureWnd.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>

#include <climits>

namespace {

struct CustomPictureWndTest : ::testing::Test {
    // The order of these members matters: the layer is created in the picture and the box on the
    // layer, so each initialiser needs the one before it.
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    TTestBox *Box = BoxOn(*Layer, 0, 0, 100, 60);
};

TEST_F(CustomPictureWndTest, ScaleStoresTheAbsoluteValue)
{
    TCustomPictureWnd view;
    // INT_MIN has no positive counterpart in 32 bits, so it is stored as 0 instead of an
    // overflowing negation.
    const std::pair<qint32, qint32> cases[] = {{-200, 200}, {150, 150}, {0, 0}, {INT_MIN, 0}};
    for (const auto &[given, stored] : cases) {
        view.SetScale(given);
        EXPECT_EQ(view.Scale(), stored) << given;
    }
}

TEST_F(CustomPictureWndTest, AFixedScalePaintsAtThatZoomWithoutMargin)
{
    TCustomPictureWnd view;
    view.resize(101, 81);
    view.SetPicture(&Picture);
    view.SetScale(50);
    TPictureViewMapping mapping;
    ASSERT_TRUE(view.CurrentMapping(mapping));
    // The factor rises as the picture shrinks: a scale of 50 gives 2.0. Scale 0 means no fixed
    // scale, and the box, 100 units wide plus its margin, then needs slightly more than one unit
    // per pixel in a window 101 pixels wide.
    EXPECT_DOUBLE_EQ(mapping.Factor, 2.0);
    view.SetScale(0);
    ASSERT_TRUE(view.CurrentMapping(mapping));
    EXPECT_GT(mapping.Factor, 1.0) << "fitted with the 10 per cent margin";
    Picture.BeginUpdate();
    EXPECT_FALSE(view.CurrentMapping(mapping)) << "an updating picture is not painted";
    // Balances BeginUpdate(), so the picture is not left in its updating state when the view and
    // the fixture are torn down.
    Picture.EndUpdate();
}

TEST_F(CustomPictureWndTest, AFreedPictureIsForgotten)
{
    TCustomPictureWnd view;
    auto picture = std::make_unique<TVectPicture>();
    view.SetPicture(picture.get());
    // The picture is destroyed while the view still shows it; the view has to notice this by
    // itself, as nobody calls SetPicture(nullptr).
    picture.reset();
    EXPECT_EQ(view.Picture(), nullptr);
    TPictureViewMapping mapping;
    EXPECT_FALSE(view.CurrentMapping(mapping));
    view.grab(); // paints the frame alone
}

TEST_F(CustomPictureWndTest, TheSamePictureSymbolDoesNotReload)
{
    TPictureWnd view;
    view.SetPictureSymbol(QStringLiteral("NOCAT.BLOCK")); // found nowhere: nothing shown
    EXPECT_EQ(view.Picture(), nullptr);
    EXPECT_EQ(view.toolTip(), QString(QChar(0x00A4)) + "NOCAT.BLOCK" + QChar(0x00A4));
    // A picture is set by hand to detect a reload: looking up the unknown symbol again would clear
    // it. The repeated symbol leaves it in place, whereas the different symbol below triggers a
    // lookup that finds nothing and clears it.
    view.SetPicture(&Picture);
    view.SetPictureSymbol(QStringLiteral("NOCAT.BLOCK"));
    EXPECT_EQ(view.Picture(), &Picture);
    view.SetPictureSymbol(QStringLiteral("NOCAT.OTHER"));
    EXPECT_EQ(view.Picture(), nullptr);
}

TEST_F(CustomPictureWndTest, ThePictureIsPaintedInsideTheFrame)
{
    TCustomPictureWnd view;
    view.resize(120, 90);
    view.SetPicture(&Picture);
    // A view of the same size without a picture serves as reference. Frame and ground are the same
    // in both images, so a difference can only come from the drawn box.
    const QImage empty = [&] {
        TCustomPictureWnd blank;
        blank.resize(120, 90);
        return blank.grab().toImage();
    }();
    const QImage shot = view.grab().toImage();
    shot.save(QStringLiteral("/tmp/w3-121a-picturewnd.png"));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::black)) << "the frame";
    EXPECT_NE(shot, empty) << "the box is drawn";
}

} // namespace

// ------------------------------------------------------------------ pop-up menu and hints

namespace {

struct PictureViewsHintTest : ::testing::Test {
    PictureViewsHintTest()
    {
        InstallQXHintWindow();
        InstallControlWindows();
    }
    ~PictureViewsHintTest() override
    {
        // The hint window outlives the single test, so it is hidden here to keep a leftover hint
        // from showing up in the next one.
        if (ApplicationHintWindow())
            ApplicationHintWindow()->hide();
    }
    // The tool-tip event at the view's centre, as the pointer resting there sends it.
    static void Rest(QWidget &view)
    {
        const QPoint at = view.rect().center();
        QHelpEvent help(QEvent::ToolTip, at, view.mapToGlobal(at));
        QApplication::sendEvent(&view, &help);
    }
    static bool HintShown() { return ApplicationHintWindow() && ApplicationHintWindow()->isVisible(); }
    // Guards the global switch, which the tests below overwrite directly.
    TScopedValue<bool> Hints{ShowHintsEnabled};
};

TEST_F(PictureViewsHintTest, ViewsTakeThePicturePopUp)
{
    ASSERT_NE(DM_dxBarPopUpMenus(), nullptr);
    QObject *expected = DM_dxBarPopUpMenus()->PMC_Picture;
    TCustomPictureWnd custom;
    TPictureWnd picture;
    TCatPictureWnd cat;
    for (QWidget *view : std::initializer_list<QWidget *>{&custom, &picture, &cat})
        EXPECT_EQ(view->property("zrgPopupMenu").value<QObject *>(), expected) << view->metaObject()->className();
}

TEST_F(PictureViewsHintTest, HintsFollowTheSwitchAndGoWithTheView)
{
    const auto makeViews = [] {
        std::vector<std::unique_ptr<QWidget>> views;
        views.push_back(std::make_unique<TPictureWnd>());
        views.push_back(std::make_unique<TCatPictureWnd>());
        for (auto &view : views) {
            view->setToolTip(QStringLiteral("Heizkörper"));
            view->resize(100, 100);
            view->show();
        }
        return views;
    };
    auto views = makeViews();
    for (auto &view : views) {
        // Read before the view is destroyed further down. The class name belongs to the static
        // meta-object, so it can still be used in the messages after that.
        const char *kind = view->metaObject()->className();
        // The switched-off case comes first, while no hint is showing yet; afterwards a visible
        // hint can only stem from the second event.
        ShowHintsEnabled = false;
        Rest(*view);
        EXPECT_FALSE(HintShown()) << kind << ": hints switched off";
        ShowHintsEnabled = true;
        Rest(*view);
        ASSERT_TRUE(HintShown()) << kind;
        EXPECT_EQ(ApplicationHintControl(), view.get()) << kind;
        // The view goes while its hint shows: the hint goes with it.
        view.reset();
        EXPECT_FALSE(HintShown()) << kind;
        EXPECT_EQ(ApplicationHintControl(), nullptr) << kind;
    }
    // Another control's hint stays when a view goes.
    views = makeViews();
    // This label is not among the views, so clearing them must leave both its hint and the record
    // of the hint's owner untouched.
    QLabel other(QStringLiteral("x"));
    other.setToolTip(QStringLiteral("Anderes"));
    other.show();
    Rest(other);
    ASSERT_TRUE(HintShown());
    views.clear();
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(ApplicationHintControl(), &other);
}

} // namespace
