/*
 * Checks how hint windows size and paint texts with markup and catalogue pictures, and how tool
 * tip events lead to them. The first tests activate a window of their own directly; the last goes
 * through the application-wide window that InstallQXHintWindow provides. A fake drawing service
 * supplies one block with the side ratio 1.5 and records what is drawn, so sizes and rectangles
 * can be compared as exact numbers.
 */
#include "../FakeDrawingServices.h"
#include "controls/gui/forms/BarForm.h"
#include "controls/gui/hints/QXHintWindow.h"
#include "TestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Saves a grab for viewing when ZRG_SHOTS names a folder.
void SaveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class HintWindowFixture : public ::testing::Test {
protected:
    TFakeDrawingScope Scope;
    TFakeCatItem Block;
    void SetUp() override
    {
        InstallQXHintWindow();
        Scope.Fake->Items[QStringLiteral("SYSPIC.Block")] = &Block;
        Scope.Fake->Blocks.insert(&Block, 1.5);
        // The switch is global and may have been changed by another test in the same program.
        ShowHintsEnabled = true;
    }
    void TearDown() override
    {
        // The application's hint window outlives the test, so it is hidden to keep it out of the
        // next one.
        if (ApplicationHintWindow())
            ApplicationHintWindow()->hide();
    }
};

TEST_F(HintWindowFixture, MarkupHintWithPictureIsSizedByItsHintObject)
{
    TQXHintWindow window;
    const QString hint = QStringLiteral("!BVorlauftemperatur!b des Heizkreises in \u00B0C "
                                        "\u00A4SYSPIC.Block%S1\u00A4");
    window.ActivateHint(QPoint(10, 10), hint, 800, 0);
    ASSERT_NE(window.HintObject(), nullptr);
    // The 110-pixel inner box fitted to 3:2 is 110 x 73, framed 10 pixels around; 6 pixels of margin.
    EXPECT_EQ(window.height(), 73 + 20 + 6);
    // The text adds a width that depends on the font, so only a lower bound can be given.
    EXPECT_GT(window.width(), 130 + 6 + 10);
    SaveShot(&window, QStringLiteral("hint_picture"));
    // SaveShot paints the window too when screenshots are on. Clearing the record leaves exactly
    // the one painting made by the next grab.
    Scope.Fake->DrawnBlocks.clear();
    window.grab();
    ASSERT_EQ(Scope.Fake->DrawnBlocks.size(), 1);
    // The inset of 13 is half of the 6 pixel margin plus the 10 pixel frame.
    EXPECT_EQ(Scope.Fake->DrawnBlocks[0], QRect(13, 13, 110, 73));
    // F1 on a hint showing a catalogue item opens the item's information.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&window, &f1);
    EXPECT_EQ(Scope.Fake->InfoShown, QList<const TLinesItem *>{&Block});
}

TEST_F(HintWindowFixture, MarkupAndPlainHintsWithoutPicture)
{
    TQXHintWindow window;
    window.ActivateHint(QPoint(0, 0), QStringLiteral("!BFett!b und !Ikursiv!i"), 800, 0);
    EXPECT_EQ(window.HintObject(), nullptr);
    SaveShot(&window, QStringLiteral("hint_markup"));
    // A reference that names nothing is shown as a markup hint without the reference.
    window.ActivateHint(QPoint(0, 0), QStringLiteral("!BText!b \u00A4NOCAT.None\u00A4"), 800, 0);
    EXPECT_EQ(window.HintObject(), nullptr);
    // The painter only serves to measure text, so one pixel is enough. It must use the window's
    // font, or the sizes would differ.
    QImage canvas(1, 1, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    painter.setFont(window.font());
    QRect expected;
    ASSERT_TRUE(CalcMarkupHintRect(painter, 800, QStringLiteral("!BText!b \u00A4NOCAT.None\u00A4"), expected));
    EXPECT_EQ(window.size(), expected.size());
}

TEST_F(HintWindowFixture, ToolTipEventsShowTheShortHint)
{
    TdxBar_Form form;
    auto *label = new QLabel(QStringLiteral("Feld"), &form);
    label->setToolTip(QStringLiteral("Kurz!Bfett!b|Lange Erkl\u00E4rung"));
    QToolBar *bar = new QToolBar(&form);
    QAction *action = bar->addAction(QStringLiteral("Speichern"));
    action->setToolTip(QStringLiteral("Speichert|lang"));
    form.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &help);
    ASSERT_NE(ApplicationHintWindow(), nullptr);
    EXPECT_TRUE(ApplicationHintWindow()->isVisible());
    // The part before the bar is the short hint, and its markup codes are kept.
    EXPECT_EQ(ApplicationHintWindow()->Text(), QStringLiteral("Kurz!Bfett!b"));
    // A key hides it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // The key goes to the label and not to the hint window, which still has to react to it.
    QApplication::sendEvent(label, &key);
    EXPECT_FALSE(ApplicationHintWindow()->isVisible());
    // Tool bar actions carry their own tips, so the hint is looked up by a position inside the
    // bar.
    EXPECT_EQ(HintOfWidgetAt(bar, bar->actionGeometry(action).center()), QStringLiteral("Speichert"));
    // A form whose hints are off shows none.
    form.ShowHint = false;
    QApplication::sendEvent(label, &help);
    EXPECT_FALSE(ApplicationHintWindow()->isVisible());
}

} // namespace
