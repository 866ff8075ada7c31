/*
 * Tests controls for choosing and displaying: a pull-down button, labels, combo and list boxes,
 * check boxes, check and radio groups and shapes. Input comes from setters, simulated mouse events
 * or direct calls of a timer tick, and results are read from properties, handler counters or
 * painted pixels. The hold timer of the pull-down button and the flat look are shared state, so
 * the tests that touch them have to clean up afterwards.
 */
#include "controls/gui/edits/GroupButtons.h"
#include "controls/gui/edits/QXCheckBox.h"
#include "controls/gui/edits/QXControls.h"
#include "controls/gui/hints/QXShape.h"
#include "controls/gui/pulldowns/PullDownSBtn.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

void SaveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Offers a shown window with one button and logs what its handlers report, in order. Window must
// be declared before Button, whose initializer passes it on as the owning parent.
class PullDownSBtnFixture : public ::testing::Test {
protected:
    QWidget Window;
    TPullDownSBtn *Button = new TPullDownSBtn(&Window);
    QStringList Log;
    void SetUp() override
    {
        Button->setText(QStringLiteral("100"));
        Button->setGeometry(5, 5, 40, 22);
        Button->OnClick = [this](QObject *) { Log << QStringLiteral("click"); };
        // Logs the text and size handed over but not the position, which depends on where the
        // window lies. Text 100 on a 40x22 button gives pull 100 40x22.
        Button->OnPullDown = [this](QObject *, TSetTextEvent, const QString &text, int, int, int w, int h) {
            Log << QStringLiteral("pull %1 %2x%3").arg(text).arg(w).arg(h);
        };
        Window.show();
    }
    // The hold timer belongs to the class and not to a button, so one left running by a failed
    // test would still be there in the next.
    void TearDown() override { TPullDownSBtn::FreeHoldTimer(); }
};

TEST_F(PullDownSBtnFixture, ShortPressClicksOnly)
{
    QTest::mousePress(Button, Qt::LeftButton);
    // The click is reported on the press already, before the release.
    EXPECT_EQ(Log, QStringList{QStringLiteral("click")});
    EXPECT_TRUE(TPullDownSBtn::HoldTimerActive());
    // Released before the delay (100 ms on the virtual clock): the timer is gone.
    QTest::mouseRelease(Button, Qt::LeftButton);
    EXPECT_FALSE(TPullDownSBtn::HoldTimerActive());
    TPullDownSBtn::HoldTimerTick();
    EXPECT_EQ(Log, QStringList{QStringLiteral("click")});
}

TEST_F(PullDownSBtnFixture, HeldPressClicksThenPullsDown)
{
    QTest::mousePress(Button, Qt::LeftButton);
    // 250 ms pass: the hold timer (200 ms) ticks while the button is still held.
    TPullDownSBtn::HoldTimerTick();
    QTest::mouseRelease(Button, Qt::LeftButton);
    EXPECT_EQ(Log, (QStringList{QStringLiteral("click"), QStringLiteral("pull 100 40x22")}));
    EXPECT_FALSE(TPullDownSBtn::HoldTimerActive());
}

TEST_F(PullDownSBtnFixture, QuickPullDownAndDoubleClickPullDownAtOnce)
{
    // With QuickPullDown a plain press and release yields both entries, without a tick of the hold
    // timer.
    Button->QuickPullDown = true;
    QTest::mousePress(Button, Qt::LeftButton);
    QTest::mouseRelease(Button, Qt::LeftButton);
    EXPECT_EQ(Log, (QStringList{QStringLiteral("click"), QStringLiteral("pull 100 40x22")}));
    Log.clear();
    Button->QuickPullDown = false;
    QTest::mouseDClick(Button, Qt::LeftButton);
    EXPECT_TRUE(Log.contains(QStringLiteral("pull 100 40x22")));
    // A right press neither clicks nor pulls down.
    Log.clear();
    QTest::mouseClick(Button, Qt::RightButton);
    EXPECT_TRUE(Log.isEmpty());
    EXPECT_FALSE(TPullDownSBtn::HoldTimerActive());
    // The pull-down mark sits in the bottom-right corner.
    EXPECT_EQ(Button->TrianglePoints(), QPolygon({QPoint(33, 19), QPoint(37, 15), QPoint(37, 19)}));
}

TEST(QXControlsTest, LabelLineSpacingAndComboDropDownCount)
{
    TQXLabel label;
    // Zero and negative values give the normal spacing of 1.0, a positive value that is too small
    // is raised to 0.1, and 1.5 is taken as it is.
    const std::pair<double, double> spacings[] = {{0, 1.0}, {-2, 1.0}, {0.05, 0.1}, {1.5, 1.5}};
    for (const auto &[value, expected] : spacings) {
        label.SetLineSpaceing(value);
        EXPECT_DOUBLE_EQ(label.LineSpaceing(), expected) << value;
    }
    TQXComboBox combo;
    combo.DropDownCount = 0;
    combo.Loaded();
    EXPECT_EQ(combo.DropDownCount, 8);
    EXPECT_EQ(combo.maxVisibleItems(), 8);
    // After read-only has been switched on and off again the combo is still disabled and not
    // editable, so SetReadOnly(false) alone does not make it usable.
    combo.SetReadOnly(true);
    combo.SetReadOnly(false);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_FALSE(combo.IsEditable());
    {
        TSilentMessageCapture silent;
        EXPECT_FALSE(combo.CheckRequired(false));
        EXPECT_TRUE(silent.Capture.Requests.isEmpty());
        EXPECT_FALSE(combo.CheckRequired(true));
        EXPECT_EQ(silent.Capture.OnlyEntry(), 3127);
    }
}

TEST(QXControlsTest, ListsFollowTheFlatLook)
{
    TQXListBox list;
    // The switch is global, so its value is saved here and put back below. A failing EXPECT does
    // not leave the test, so the restoring line is still reached.
    const bool saved = FlatLookEnabled;
    FlatLookEnabled = false;
    EXPECT_FALSE(list.IsFlat());
    FlatLookEnabled = true;
    EXPECT_TRUE(list.IsFlat());
    list.SetStyleEx(TQXItemStyle::isStand);
    EXPECT_FALSE(list.IsFlat());
    FlatLookEnabled = saved;
    // Colours of the selection.
    EXPECT_EQ(GetItemBackColor(false, true, false), qint32(0xFF000005));
    EXPECT_EQ(GetItemBackColor(false, false, false), qint32(0xFF00000F));
    EXPECT_EQ(GetItemBackColor(true, false, false), qint32(0xFF00000D));
    EXPECT_EQ(GetItemTextColor(true, false, false), qint32(0xFF00000E));
    EXPECT_EQ(GetItemTextColor(true, true, true), qint32(0xFF000002));
    EXPECT_EQ(GetItemTextColor(false, true, false), qint32(0xFF000008));
}

TEST(ExtCheckBoxTest, StyleIsKeptWithinTheStrip)
{
    TQXExtCheckBox box;
    EXPECT_EQ(CheckBoxStyleCount(), 14);
    // 1008 pixels hold 56 frames of 18, which makes four frames for each of the 14 styles.
    EXPECT_EQ(CheckBoxStrip().size(), QSize(1008, 18));
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {99, 14}, {7, 7}};
    for (const auto &[value, expected] : cases) {
        box.SetStyle(value);
        EXPECT_EQ(box.Style(), expected) << value;
    }
    box.SetStyle(3);
    box.SetChecked(true);
    // With four frames to a style, style 3 starts at (3 - 1) * 4 = 8. Checked adds 1 and gives 9;
    // disabling the checked box adds another 2 and gives 11.
    EXPECT_EQ(box.StripFrame(), 9);
    box.setEnabled(false);
    EXPECT_EQ(box.StripFrame(), 11);
}

TEST(ExtCheckBoxTest, GroupsAllowAllUpAndReadOnly)
{
    QWidget parent;
    auto *a = new TQXExtCheckBox(&parent);
    auto *b = new TQXExtCheckBox(&parent);
    int clicks = 0, changes = 0;
    a->OnClick = [&](QObject *) { ++clicks; };
    a->OnChange = [&](QObject *, bool) { ++changes; };
    a->GroupIndex = b->GroupIndex = 1;
    a->AllowAllUp = false;
    a->Click();
    EXPECT_TRUE(a->Checked());
    b->Click();
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    // Without AllowAllUp a click cannot uncheck the checked box, so the group keeps one checked;
    // with it the same click goes through.
    b->AllowAllUp = false;
    b->Click();
    EXPECT_TRUE(b->Checked()); // refused
    b->AllowAllUp = true;
    b->Click();
    EXPECT_FALSE(b->Checked());
    EXPECT_EQ(clicks, 1);
    // A read-only box keeps its state but still reports the click.
    a->ReadOnly = true;
    a->Click();
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(clicks, 2);
    // The box a changed twice, when its own click checked it and when b took over; the read-only
    // click added nothing.
    EXPECT_EQ(changes, 2);
    // A negative group index can never be unchecked and unchecks no sibling.
    a->ReadOnly = false;
    a->GroupIndex = -1;
    a->SetChecked(true);
    // b still has index 1 and a now has -1, so both can be checked at the same time.
    b->SetChecked(true);
    a->Click();
    EXPECT_TRUE(a->Checked());
    EXPECT_TRUE(b->Checked());
}

TEST(CheckBoxGroupTest, ItemsFollowTheValueAndTheirTexts)
{
    TQXCheckBoxGroup group;
    group.resize(200, 120);
    // The second item loses its leading %- and is disabled, and the part after the bar becomes its
    // tool tip.
    group.SetItems({QStringLiteral("Heizk\u00F6rper"), QStringLiteral("%-Fu\u00DFboden|Nicht verf\u00FCgbar"),
                    QStringLiteral("Wand")});
    // The value is a bit mask with item i at bit i. 7 sets bits 0, 1 and 2, yet the disabled item
    // 1 stays unchecked; clicking item 2 from 0 gives 1 << 2 = 4.
    group.SetValue(7);
    ASSERT_EQ(group.ButtonCount(), 3);
    EXPECT_TRUE(group.Button(0)->isChecked());
    EXPECT_FALSE(group.Button(1)->isChecked());
    EXPECT_FALSE(group.Button(1)->isEnabled());
    EXPECT_EQ(group.Button(1)->text(), QStringLiteral("Fu\u00DFboden"));
    EXPECT_EQ(group.Button(1)->toolTip(), QStringLiteral("Nicht verf\u00FCgbar"));
    EXPECT_TRUE(group.Button(2)->isChecked());
    group.show();
    SaveShot(&group, QStringLiteral("checkbox_group"));
    group.SetValue(0);
    int clicks = 0;
    group.OnClick = [&clicks](QObject *) { ++clicks; };
    QTest::mouseClick(group.Button(2), Qt::LeftButton, {}, QPoint(6, group.Button(2)->height() / 2));
    EXPECT_EQ(group.Value(), 4u);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
}

TEST(CheckBoxGroupTest, ItemsAreArrangedInColumns)
{
    // Seven items in three columns: rows of three.
    const QSize size(310, 105);
    const int fontHeight = 15;
    // A column is filled before the next one begins, so item i sits in column i / 3 and row i % 3.
    // Item 2 is in column 0 and row 2, at y = 16 + 2 * 28 = 72; item 6 is in column 2 and row 0,
    // at x = 8 + 2 * 100 = 208.
    EXPECT_EQ(GroupItemRect(0, 7, 3, size, fontHeight), QRect(8, 16, 100, 28));
    EXPECT_EQ(GroupItemRect(2, 7, 3, size, fontHeight), QRect(8, 16 + 56, 100, 28));
    EXPECT_EQ(GroupItemRect(3, 7, 3, size, fontHeight), QRect(108, 16, 100, 28));
    EXPECT_EQ(GroupItemRect(6, 7, 3, size, fontHeight), QRect(208, 16, 100, 28));
    TQXRadioGroup radio;
    const std::pair<int, int> columns[] = {{0, 1}, {20, 16}, {3, 3}};
    for (const auto &[value, expected] : columns) {
        radio.SetColumns(value);
        EXPECT_EQ(radio.Columns(), expected);
    }
}

TEST(RadioGroupTest, ItemIndexStaysWithinTheItems)
{
    TQXRadioGroup group;
    group.resize(200, 100);
    // An index of 5 set while Loading is on must end at the last of the three items, 2, once
    // Loaded has run.
    group.Loading = true;
    group.SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    group.SetItemIndex(5);
    group.Loaded();
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_TRUE(group.Button(2)->isChecked());
    group.SetItems({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_TRUE(group.Button(1)->isChecked());
}

TEST(ShapeTest, VerticalLineSitsOnTheRoundedMiddle)
{
    QImage image(65, 65, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Qt draws a pen of width 0 one pixel wide, so the neighbouring columns 31 and 33 have to stay
    // white.
    TQXShape::DrawShape(painter, TQXShapeType::stLineV, QPen(Qt::black, 0), Qt::NoBrush, image.size());
    painter.end();
    // Round(32.5) = 32.
    EXPECT_EQ(image.pixelColor(32, 30), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(33, 30), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(31, 30), QColor(Qt::white));
}

TEST(ShapeTest, Screenshot)
{
    QWidget window;
    window.resize(6 * 70 + 10, 2 * 70 + 10);
    const TQXShapeType shapes[] = {TQXShapeType::stRectangle, TQXShapeType::stSquare,   TQXShapeType::stRoundRect,
                                   TQXShapeType::stRoundSquare, TQXShapeType::stEllipse, TQXShapeType::stCircle,
                                   TQXShapeType::stLineLTRB,  TQXShapeType::stLineLBRT, TQXShapeType::stLineH,
                                   TQXShapeType::stLineV};
    // Shape i goes to column i % 5 and row i / 5, so shape 7 lies at x = 5 + 2 * 70 = 145 and y =
    // 75. The square, the round square and the circle get 65x45, so the picture shows them in a
    // rectangle with unequal sides.
    for (int i = 0; i < 10; ++i) {
        auto *shape = new TQXShape(&window);
        shape->setGeometry(5 + (i % 5) * 70, 5 + (i / 5) * 70, 65, i == 1 || i == 3 || i == 5 ? 45 : 65);
        shape->SetShape(shapes[i]);
        shape->SetPen(QPen(Qt::darkBlue, 2));
        shape->SetBrush(QColor(200, 220, 255));
    }
    auto *check = new TQXCheckShape(&window);
    check->setGeometry(5 + 5 * 70, 5, 30, 30);
    check->SetChecked(true);
    window.show();
    SaveShot(&window, QStringLiteral("shapes"));
    TQXExtCheckBox box;
    box.SetCaption(QStringLiteral("!BFett!b und normal"));
    box.show();
    // One frame of the check box strip is 18 pixels wide, so the box must have made room for its
    // caption.
    EXPECT_GT(box.width(), 18);
    SaveShot(&box, QStringLiteral("extcheckbox"));
}

} // namespace

namespace {

TEST(QXLabelTest, LeaderDotsRunFromTheEdgeToTheText)
{
    TQXLabel label;
    label.SetCaption(QStringLiteral("Breite"));
    label.AutoSize = false;
    label.resize(200, 20);
    const QRect rect(0, 0, 200, 20);
    EXPECT_TRUE(label.DotsLine(rect).isNull());
    label.SetAddDotsStyle(TAddDotsStyle::adsDots);
    const QLine left = label.DotsLine(rect);
    ASSERT_FALSE(left.isNull());
    // Here the dots run from the end of the text to the right edge at 200. With TextAlignment 1
    // they run from 0 to the start of the text and must end before 180.
    EXPECT_EQ(left.x2(), 200);
    EXPECT_GT(left.x1(), 0);
    label.TextAlignment = 1;
    const QLine right = label.DotsLine(rect);
    ASSERT_FALSE(right.isNull());
    EXPECT_EQ(right.x1(), 0);
    EXPECT_LT(right.x2(), 200 - 20);
    label.AutoSize = true;
    EXPECT_TRUE(label.DotsLine(rect).isNull());
}

} // namespace

namespace {

TEST(QXLabelTest, MeasuredSizeCoversTheText)
{
    TQXLabel label;
    label.SetCaption(QStringLiteral("Vorlauftemperatur"));
    const QSize size = label.MeasureText();
    EXPECT_GE(size.width(), label.fontMetrics().horizontalAdvance(QStringLiteral("Vorlauftemperatur")) - 2);
    EXPECT_GE(size.height(), label.fontMetrics().height() - 2);
    EXPECT_EQ(label.VerticalOffset(), 0);
}

} // namespace
