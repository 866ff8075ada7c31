/*
 * Checks the drawing configuration: the values its setters store, the windows it tells of changes,
 * and the tool state held in one global object. Several setters also write into the shared drawing
 * context, which the drawing helpers then read, so colour tests change the configuration and look
 * at what the helper returns. Tests of the global configuration open a scope that brackets the
 * tool state, because that object outlives them. Fake windows and a fake keyboard stand in for the
 * user interface, and a tracked object reports through a flag whether the configuration has freed
 * it.
 */
#include "graph/config/DrawConfig.h"
#include "graph/objects/GraphObject.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFunctions.h"
#include "TestSupport.h"

#include <QSet>
#include <cmath>

namespace {

// The drawing context values a configuration writes, restored after each test.
class DrawConfigTest : public ::testing::Test {
protected:
    // Each switch is given the value already in force, so building the fixture changes nothing. It
    // matters because constructing a configuration or calling its setters writes to the context
    // that other tests share.
    TDrawingSwitch<quint8> Level{&TDrawingContext::LightGrayLevel, DrawingContext().LightGrayLevel};
    TDrawingSwitch<quint8> Inactive{&TDrawingContext::InactiveLevel, DrawingContext().InactiveLevel};
    TDrawingSwitch<quint32> Grey{&TDrawingContext::LightGrayColor, DrawingContext().LightGrayColor};
    TDrawingSwitch<qint32> Pan{&TDrawingContext::PanTimerInterval, DrawingContext().PanTimerInterval};
};

// The stored level and the effective level are separate values. A stored 255 lies outside the
// range 0 to 100 and yields an effective 80. The greys asserted here fit 253 scaled by the level:
// 80 gives 202.4, stored as 202, and 100 gives 253.
TEST_F(DrawConfigTest, TheLightGreyIsThatOfTheEffectiveLevelFromTheStart)
{
    // Before any configuration exists, grey drawing already uses the grey of 80 %.
    EXPECT_EQ(TDrawingContext{}.LightGrayColor, quint32(RGBColor(202, 202, 202)));
    TGlobalDrawConfig config;
    EXPECT_EQ(config.GetD_LightGrayLevel(), 255);
    EXPECT_EQ(config.GetLightGrayLevel(), 80);
    EXPECT_EQ(config.GetLightGrayColor(), RGBColor(202, 202, 202));
    // In colour mode 6 the helper replaces the given colour by the light grey of the context, so
    // this shows that the configuration's grey really reaches the drawing code.
    TDrawingSwitch<quint8> mode(&TDrawingContext::ColorMode, quint8(6));
    EXPECT_EQ(MapDrawColor(0x0000FF, false), RGBColor(202, 202, 202));

    // 150 is cut to 100, and the new grey is in use at once, without any further call to apply it.
    config.SetD_LightGrayLevel(150);
    EXPECT_EQ(config.GetD_LightGrayLevel(), 100);
    EXPECT_EQ(config.GetLightGrayColor(), RGBColor(253, 253, 253));
    EXPECT_EQ(MapDrawColor(0x0000FF, false), RGBColor(253, 253, 253));
    // Zero is a level of its own and must not be taken for an unset one: it gives black, not the
    // grey of 80.
    config.SetD_LightGrayLevel(0);
    EXPECT_EQ(config.GetLightGrayLevel(), 0);
    EXPECT_EQ(config.GetLightGrayColor(), 0);
}

TEST_F(DrawConfigTest, SettersKeepTheirValuesInRange)
{
    TGlobalDrawConfig config;
    struct Case {
        qint32 set, stored;
    };
    // Sizes below 2 are raised to 2, negative ones included, while 7 passes unchanged.
    for (const Case &c : {Case{1, 2}, Case{0, 2}, Case{-5, 2}, Case{7, 7}}) {
        config.SetConSize(c.set);
        EXPECT_EQ(config.GetConSize(), c.stored) << c.set;
    }
    // The undefined integer selects the default grey instead of being stored as a colour.
    config.SetDefMonoColor(UndefInt);
    EXPECT_EQ(config.GetDefMonoColor(), 0x808080);
    config.SetDefMonoColor(0x123456);
    EXPECT_EQ(config.GetDefMonoColor(), 0x123456);

    config.SetD_InactiveLevel(200);
    EXPECT_EQ(config.GetD_InactiveLevel(), 100);
    EXPECT_EQ(config.GetInactiveLevel(), 100);

    // An undefined interval becomes 2000. The setter also passes its result on to the drawing
    // context, so both places have to agree after each call.
    config.SetPanTimerInterval(UndefInt);
    EXPECT_EQ(config.GetPanTimerInterval(), 2000);
    EXPECT_EQ(DrawingContext().PanTimerInterval, 2000);
    config.SetPanTimerInterval(300);
    EXPECT_EQ(DrawingContext().PanTimerInterval, 300);

    // Undefined and negative heights both become 1. The setters and getters with and without the
    // suffix work on one value: 6 set through one name is read back through the other.
    config.SetMinScreenTextHeigh(UndefInt);
    EXPECT_EQ(config.GetMinScreenTextHeigh_cm(), 1);
    config.SetMinScreenTextHeigh(-4);
    EXPECT_EQ(config.GetMinScreenTextHeigh_cm(), 1);
    config.SetMinScreenTextHeigh_cm(6);
    EXPECT_EQ(config.GetMinScreenTextHeigh(), 6);
}

// Black is raised by 152, which is 60 % of 253 rounded. White comes back unchanged, although the
// limits checked below would darken it if they applied to it.
TEST_F(DrawConfigTest, InactiveColoursAreLightenedByTheInactiveLevel)
{
    TGlobalDrawConfig config;
    EXPECT_EQ(config.GetInactiveLevel(), 60);
    EXPECT_EQ(InactiveColor(0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(InactiveColor(0x000000), RGBColor(152, 152, 152));
    // Red and green stop at 230, blue at 250.
    EXPECT_EQ(InactiveColor(RGBColor(100, 100, 120)), RGBColor(230, 230, 250));
}

// Because y grows downwards, a segment to (0, 5) has the angle pi/2, and angles increase
// clockwise. Negative results are brought into the range from 0 up to 2 pi: (5, -5) gives 7 pi/4,
// not -pi/4. A segment of no length has no direction and gets 3 pi/2, the same as one pointing
// straight up.
TEST(DrawingHelpersTest, SegmentAnglesTurnClockwiseFromTheXAxis)
{
    struct Case {
        double x2, y2, angle;
    };
    for (const Case &c : {Case{5, 0, 0}, Case{0, 5, M_PI / 2}, Case{-5, 0, M_PI}, Case{0, -5, 3 * M_PI / 2},
                          Case{5, 5, M_PI / 4}, Case{5, -5, 7 * M_PI / 4}, Case{-5, 5, 3 * M_PI / 4},
                          Case{-5, -5, 5 * M_PI / 4}, Case{0, 0, 3 * M_PI / 2}})
        EXPECT_NEAR(SegmentAngle(0, 0, c.x2, c.y2), c.angle, 1e-12) << c.x2 << " " << c.y2;
}

// The vertical factor comes first and the horizontal one second: top goes from -20 to -10 with
// 0.5, and left from 10 to 22.5 with 2.25. Halves go to the even neighbour, so 22.5 becomes 22 but
// 67.5 becomes 68.
TEST(DrawingHelpersTest, ScaledRectanglesRoundEachSideAndRefuseOverflow)
{
    const QRect rect(QPoint(10, -20), QPoint(30, 40));
    const QRect scaled = ScaleRect(rect, 0.5, 2.25);
    EXPECT_EQ(scaled.left(), 22);   // 22.5 to even
    EXPECT_EQ(scaled.right(), 68);  // 67.5 to even
    EXPECT_EQ(scaled.top(), -10);
    EXPECT_EQ(scaled.bottom(), 20);
    // With a factor of 1e9 even the left side, 10, becomes 1e10, which does not fit a 32-bit
    // coordinate. The function throws instead of returning a wrapped value.
    EXPECT_THROW(ScaleRect(rect, 1, 1e9), ERangeError);
}

TEST(DrawingHelpersTest, PointsInsideAPolygonByTheEvenOddRule)
{
    // A square with a notch: the notch is outside.
    const QPointF shape[] = {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}};
    struct Case {
        double x, y;
        bool inside;
    };
    // A ray to the right from (5, 8) crosses the edges at x = 6 and x = 10, an even number, so the
    // point is outside. From (5, 2), beyond the closed end of the notch, it crosses only x = 10
    // and is inside.
    for (const Case &c : {Case{2, 2, true}, Case{5, 8, false}, Case{8, 8, true}, Case{11, 5, false},
                          Case{5, 2, true}, Case{-1, 5, false}})
        EXPECT_EQ(PointInPolygon(c.x, c.y, shape, 8), c.inside) << c.x << " " << c.y;
}

// The result is not simply the larger number or the later mode: 2 with 7 stays 2, while 9 with 5
// becomes 5. 5 with 4 even gives a third mode, 6. Zero yields to the other value, and two zeros
// give 1. The casts in the message make the bytes print as numbers, not as characters.
TEST(DrawingHelpersTest, ColourModesCombineByTheirTable)
{
    struct Case {
        quint8 state, mode, result;
    };
    for (const Case &c : {Case{5, 4, 6}, Case{1, 7, 7}, Case{7, 1, 7}, Case{2, 7, 2}, Case{4, 9, 9}, Case{9, 5, 5},
                          Case{0, 3, 3}, Case{3, 0, 3}, Case{0, 0, 1}, Case{8, 8, 8}, Case{6, 2, 6}})
        EXPECT_EQ(CombineColorModes(c.state, c.mode), c.result) << int(c.state) << " " << int(c.mode);
}

// The lowest free number is used, not the highest plus one. With only number 2 taken the new layer
// gets 1, and a taken name counts even when it is written in capitals.
TEST(DrawingHelpersTest, NewLayerNamesSkipTakenNumbersWhateverTheirCase)
{
    EXPECT_EQ(NewLayerName({}), QStringLiteral("Neue Ebene 1"));
    EXPECT_EQ(NewLayerName({QStringLiteral("Neue Ebene 1"), QStringLiteral("NEUE EBENE 2")}),
              QStringLiteral("Neue Ebene 3"));
    EXPECT_EQ(NewLayerName({QStringLiteral("Neue Ebene 2"), QStringLiteral("0")}), QStringLiteral("Neue Ebene 1"));
}

// A drawing window recording what its shared settings ask of it.
class TFakeWindow : public TDrawConfigClient {
public:
    // Answers are read from public fields that a test fills in, and calls from the configuration
    // leave their traces in fields as well.
    double GetWindowScale() const override { return Scale; }
    void SetWindowScale(double scale) override { Scale = scale; }
    void DrawParamsChanged() override { ++Changes; }
    void DrawConfigGone() override { Gone = true; }
    bool IsWindowVisible() const override { return Visible; }
    QSize WindowSize() const override { return Size; }
    qint32 WindowPictureKind() const override { return Kind; }
    bool WindowLabelsOnly() const override { return LabelsOnly; }
    double Scale = 1.0;
    int Changes = 0;
    bool Gone = false;
    bool Visible = false;
    QSize Size;
    qint32 Kind = 0;
    bool LabelsOnly = false;
};

// The argument is the window that asks and must not be returned. The active window comes first,
// then a visible one larger than 1 x 1, and after that any other window left.
TEST_F(DrawConfigTest, AnotherDataWindowIsChosenByActivityVisibilityAndSize)
{
    TGlobalDrawConfig config;
    TFakeWindow hidden, tiny, large;
    tiny.Visible = large.Visible = true;
    tiny.Size = QSize(1, 1);
    large.Size = QSize(100, 80);
    EXPECT_EQ(config.FindDataWindow(nullptr), nullptr);
    for (TFakeWindow *w : {&hidden, &tiny, &large})
        config.AddDrawWindow(w, false);
    // Added with false, the windows are found as data windows but none as a result window.
    EXPECT_EQ(config.FindResultWindow(nullptr), nullptr);
    // With no window to leave out, the first one added is returned, even though it is hidden and a
    // larger visible one exists.
    EXPECT_EQ(config.FindDataWindow(nullptr), &hidden);
    // The tiny window is visible but passed over for its 1 x 1 size. Two lines further on, being
    // active makes it win in spite of that size.
    EXPECT_EQ(config.FindDataWindow(&hidden), &large);
    config.SetActiveWindow(&tiny);
    EXPECT_EQ(config.FindDataWindow(&hidden), &tiny);
    EXPECT_EQ(config.FindDataWindow(&tiny), &large);
    config.RemoveDrawWindow(&large);
    EXPECT_EQ(config.FindDataWindow(&tiny), &hidden);  // the last other one
    config.SetActiveWindow(nullptr);
    EXPECT_EQ(config.FindDataWindow(&hidden), &tiny);  // visible, though not larger than 1 x 1
}

// Activating a window gives it the active role and the roles matching its kind and its labels-only
// state. Activating another one replaces only the roles that the newcomer fits, so the plain
// window keeps its own role while the labels window is active.
TEST_F(DrawConfigTest, TheActiveWindowTakesTheRolesOfItsPictureSort)
{
    TGlobalDrawConfig config;
    TFakeWindow plain, labels;
    labels.Kind = 3;
    labels.LabelsOnly = true;
    config.SetActiveWindow(&plain);
    config.SetActiveWindow(&labels);
    using R = TGlobalDrawConfig;
    EXPECT_EQ(config.GetWindowInRole(R::wrActive), &labels);
    EXPECT_EQ(config.GetWindowInRole(R::wrKind3), &labels);
    EXPECT_EQ(config.GetWindowInRole(R::wrLabelsOnlyKind3), &labels);
    EXPECT_EQ(config.GetWindowInRole(R::wrPlain), &plain);
    // A labels-only window of kind 3 fills the role for that combination but not the general
    // labels-only role.
    EXPECT_EQ(config.GetWindowInRole(R::wrLabelsOnly), nullptr);
    // Deactivating clears the roles of the window that was active. The plain window was displaced
    // earlier, not deactivated, so it keeps its role until it is removed.
    config.SetActiveWindow(nullptr);
    EXPECT_EQ(config.GetWindowInRole(R::wrActive), nullptr);
    EXPECT_EQ(config.GetWindowInRole(R::wrKind3), nullptr);
    EXPECT_EQ(config.GetWindowInRole(R::wrPlain), &plain);
    config.RemoveDrawWindow(&plain);
    EXPECT_EQ(config.GetWindowInRole(R::wrPlain), nullptr);
}

// The scale is 100 divided by the window's zoom: a zoom of 4 reads as 25, and setting 50 gives a
// zoom of 2. Values below 1 are raised to 1, which also avoids a division by zero and gives a zoom
// of 100.
TEST(DrawWndConfigTest, TheScaleIsClampedAndZoomsTheAttachedWindows)
{
    TFakeWindow a, b;
    {
        // The configuration lives in an inner block so that its destruction can be observed. The
        // windows are declared outside because the destructor still calls those attached to it.
        TDrawWndConfig config;
        EXPECT_EQ(config.GetScale(), 100);
        config.AttachWindow(&a);
        config.AttachWindow(&b);
        a.Scale = 4;
        EXPECT_EQ(config.GetScale(), 25);  // read from the first window
        struct Case {
            qint32 set;
            double windowScale;
        };
        for (const Case &c : {Case{0, 100.0}, Case{50, 2.0}, Case{-3, 100.0}}) {
            config.SetScale(c.set);
            EXPECT_DOUBLE_EQ(a.Scale, c.windowScale) << c.set;
            EXPECT_DOUBLE_EQ(b.Scale, c.windowScale) << c.set;
        }
        EXPECT_EQ(config.GetScale(), 1);

        // Switches tell the windows only when they change; the published steps only store.
        config.SetShowGrid(true);
        EXPECT_EQ(a.Changes, 0);
        config.SetShowGrid(false);
        config.SetGrayPrevPicture(true);
        EXPECT_EQ(a.Changes, 2);
        config.SetGrid_cm(20);
        EXPECT_EQ(a.Changes, 2);
        config.ChangeSnap(7);
        EXPECT_EQ(a.Changes, 3);
        EXPECT_EQ(config.GetSnap_cm(), 7);

        // A removed window is forgotten without being told that the configuration is gone, neither
        // now nor when the configuration is destroyed.
        config.RemoveWindow(&b);
        EXPECT_FALSE(b.Gone);
    }
    EXPECT_TRUE(a.Gone);
    EXPECT_FALSE(b.Gone);
}

// A keyboard whose keys the test holds down.
class TFakeKeyboard : public TDrawingKeyboard {
public:
    bool IsKeyDown(TDrawKey key) const override { return Down.contains(int(key)); }
    QSet<int> Down;
};

// An object that notes when it is freed.
class TTrackedPoint : public TGraphObject {
public:
    // The flag belongs to the test and is written in the destructor, so it has to outlive the
    // object.
    explicit TTrackedPoint(bool &gone) : FGone(gone) { FGone = false; }
    ~TTrackedPoint() override { FGone = true; }

private:
    bool &FGone;
};

TEST(DrawToolStateTest, ChangingTheToolFreesTheParkedObjectAndClearsTheHighlight)
{
    // Declared first and therefore destroyed last, after the locals that the global configuration
    // was given pointers to.
    TDrawToolStateScope restore;
    TGlobalDrawConfig &config = GlobalDrawConfig();
    QList<int> told;
    config.OnToolChange = [&told](quint8 mode) { told << mode; };
    bool parkedGone = false, highlightedGone = false;
    // The parked object is on the heap because the configuration takes it over and frees it. The
    // highlighted one can be a local, since the configuration only points to it and merely drops
    // that pointer.
    auto *parked = new TTrackedPoint(parkedGone);
    TTrackedPoint highlighted(highlightedGone);
    config.SetToolObject(parked);
    config.SetHighlightedObject(&highlighted);
    config.PendingTool = true;

    config.SetSelMode(TGlobalDrawConfig::smLink);
    EXPECT_TRUE(parkedGone);
    EXPECT_EQ(config.GetToolObject(), nullptr);
    EXPECT_EQ(config.GetHighlightedObject(), nullptr);
    EXPECT_FALSE(highlightedGone);
    EXPECT_FALSE(config.PendingTool);
    EXPECT_EQ(config.GetSelMode(), TGlobalDrawConfig::smLink);
    // The callback runs once for the change and receives the new mode.
    EXPECT_EQ(told, QList<int>({TGlobalDrawConfig::smLink}));

    // A freed object is forgotten by the tool state.
    bool foundGone = false;
    // Here the object is deleted from outside. Its destruction must clear the pointer held by the
    // tool state, or the next read would return freed memory.
    auto *found = new TTrackedPoint(foundGone);
    config.SetFoundObject(found);
    delete found;
    EXPECT_EQ(config.GetFoundObject(), nullptr);
}

// F3 reverses the stored switch for as long as it is held, in both directions, and the stored
// value itself is not changed. Without support, or with the right Alt key down, the snap distance
// falls to 1.
TEST(DrawToolStateTest, F3InvertsConnectionSupportAndRightAltSuspendsTheConnectDistance)
{
    TDrawToolStateScope restore;
    TGlobalDrawConfig &config = GlobalDrawConfig();
    TFakeKeyboard keyboard;
    // Declared after the keyboard, so the scope ends before the keyboard it points to is
    // destroyed.
    TDrawingKeyboardScope keys(&keyboard);
    config.SetConnSupport(true);
    EXPECT_TRUE(config.GetConnSupport());
    EXPECT_EQ(config.GetSnapConnectDistance(), config.GetDefaultAutoConnectDist());
    keyboard.Down.insert(int(TDrawKey::F3));
    EXPECT_FALSE(config.GetConnSupport());
    EXPECT_EQ(config.GetSnapConnectDistance(), 1);
    keyboard.Down.clear();
    keyboard.Down.insert(int(TDrawKey::RightAlt));
    EXPECT_EQ(config.GetSnapConnectDistance(), 1);
    keyboard.Down.clear();

    config.SetConnSupport(false);
    // With support switched off this distance is 0, while the snap distance checked above never
    // went below 1.
    EXPECT_EQ(config.GetConnectDistance(), 0);
    keyboard.Down.insert(int(TDrawKey::F3));
    EXPECT_TRUE(config.GetConnSupport());
}

TEST(DrawToolStateTest, FinishingCompletesATwoVertexObjectAndFreesOthers)
{
    TDrawToolStateScope restore;
    TGlobalDrawConfig &config = GlobalDrawConfig();
    bool gone = false;
    auto *point = new TTrackedPoint(gone);
    config.SetDrawingObject(point);
    // The mode is set through the field setter so that the object being drawn is still there when
    // FinishDrawing runs.
    config.SetSelModeField(TGlobalDrawConfig::smPan);
    config.FinishDrawing();  // temporary tools leave it alone
    EXPECT_FALSE(gone);
    config.SetSelModeField(TGlobalDrawConfig::smSelect);
    // In select mode the same call frees the object and clears the pointer, so the caller must not
    // use the object afterwards.
    config.FinishDrawing();
    EXPECT_TRUE(gone);
    EXPECT_EQ(config.GetDrawingObject(), nullptr);
}

TEST(DrawToolStateTest, InsertingObjectsAreParkedMarkedAndFreedWhenReplaced)
{
    TDrawToolStateScope restore;
    TGlobalDrawConfig &config = GlobalDrawConfig();
    bool firstGone = false, secondGone = false, attachedGone = false;
    auto *first = new TTrackedPoint(firstGone);
    // Moved off the origin first, so that the position checked below must come from the parking.
    first->SetX(40);
    config.SetInsertingObject(first, true);
    // Parking puts the object far outside the drawing and sets the bit 0x4000 in its options.
    EXPECT_EQ(QPoint(first->GetX(), first->GetY()), QPoint(-64000, -64000));
    EXPECT_TRUE(first->GetObjOptions() & 0x4000);

    auto *attached = new TTrackedPoint(attachedGone);
    config.SetInsertingAttachedObject(attached);
    EXPECT_TRUE(attached->GetObjOptions() & 0x4000);
    EXPECT_EQ(config.GetInsertingObject(), first);

    // A new object keeps the attached one unless asked to drop it.
    auto *second = new TTrackedPoint(secondGone);
    config.SetInsertingObject(second, false);
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(attachedGone);
    EXPECT_EQ(config.GetInsertingAttachedObject(), attached);

    // Leaves a changed pick set, crop mode and right-angle switch behind, so that the reset has
    // something to undo. The reset also frees both parked objects.
    config.SetOrto(true);
    config.SetPickSet({});
    config.SetCropSelMode(true);
    config.ResetDrawTool();
    EXPECT_TRUE(secondGone);
    EXPECT_TRUE(attachedGone);
    EXPECT_EQ(config.GetInsertingObject(), nullptr);
    EXPECT_EQ(config.GetSelMode(), TGlobalDrawConfig::smSelect);
    EXPECT_EQ(config.GetCursorKind(), 7);
    EXPECT_TRUE(config.CanPickClass(64));
    EXPECT_FALSE(config.GetOrto());  // as it was at the last press
}

TEST(DrawToolStateTest, TheLinkToolPicksNothingUntilItsTargetsAreSet)
{
    TDrawToolStateScope restore;
    TGlobalDrawConfig &config = GlobalDrawConfig();
    TGraphObject source;
    // Starting the tool drops the source, so a source has to be set after the start to take
    // effect.
    config.SetLinkSource(&source);
    config.StartLinkTool();
    EXPECT_EQ(config.GetSelMode(), TGlobalDrawConfig::smLink);
    EXPECT_EQ(config.GetCursorKind(), 13);
    EXPECT_EQ(config.GetLinkSource(), nullptr);
    EXPECT_FALSE(config.CanPickClass(64));
    // Classes are matched one by one, not as a range: 79 is in the set and 80 is not.
    config.SetPickSet({64, 79});
    EXPECT_TRUE(config.CanPickClass(79));
    EXPECT_FALSE(config.CanPickClass(80));
    config.ResetCropTool(false);
    EXPECT_EQ(config.GetCursorKind(), 6);
}

} // namespace
