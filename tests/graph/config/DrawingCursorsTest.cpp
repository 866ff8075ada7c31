/*
 * Checks the table of numbered drawing cursors and the named images it is filled from. Loading
 * fills the fixed numbers according to the crosshair switch, while number 15 is filled on demand
 * from a tool kind, by a built-in image, an outside source or a bitmap. The table, the source and
 * the switch are shared by the whole program, so the fixture clears or restores them around each
 * test.
 */
#include "graph/config/DrawConfig.h"
#include "graph/config/DrawingCursors.h"
#include "TestSupport.h"

#include <QPixmap>

namespace {

// Images are brought to one format before they are compared, because images of different formats
// count as different even when they look the same.
QImage Argb(const QImage &image) { return image.convertToFormat(QImage::Format_ARGB32); }
QImage CursorImage(int number) { return Argb(DrawingCursor(number).pixmap().toImage()); }
QImage NamedImage(const char *name) { return Argb(DrawingCursorImage(QLatin1String(name))); }

// Restores the cursor table and the crosshair switch.
class DrawingCursorsTest : public ::testing::Test {
protected:
    DrawingCursorsTest() { ClearDrawingCursors(); }
    ~DrawingCursorsTest() override
    {
        // The order matters: setting the switch can load the table again, so clearing comes last.
        // The source is a local of the test body and no longer exists here, so its pointer has to
        // be dropped.
        GlobalDrawConfig().SetThreadCursor(Thread);
        SetToolCursorSource(nullptr);
        ClearDrawingCursors();
    }
    bool Thread = GlobalDrawConfig().GetThreadCursor();
};

TEST_F(DrawingCursorsTest, EveryNamedCursorHasItsOwnImage)
{
    const char *names[] = {"IDC_MOVE", "IDC_MOVE2", "IDC_MOVEPLUS", "IDC_MOVEPLUS2", "IDC_SELECTOR", "IDC_SELECTOR2",
                           "IDC_SELECT", "IDC_CROP", "IDC_ZoomWindow", "IDC_Paste", "IDC_Paste2", "IDC_Pan",
                           "IDC_ZoomDynamic", "IDC_WinPic", "IDC_WinPic2", "IDC_Synchro1", "IDC_Synchro2"};
    std::vector<QImage> seen;
    for (const char *name : names) {
        // Starts outside the image, so a hot spot that is never written fails the check below.
        QPoint hot(-1, -1);
        const QImage image = DrawingCursorImage(QLatin1String(name), &hot);
        // Stops the test here, since a null image would make the comparisons that follow
        // meaningless.
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), QSize(32, 32)) << name;
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(hot)) << name;
        for (const QImage &other : seen)
            EXPECT_NE(image, other) << name;
        seen.push_back(image);
    }
    EXPECT_TRUE(NamedImage("IDC_Unknown").isNull());
}

TEST_F(DrawingCursorsTest, TheCrosshairSwitchChoosesTheMoveCursors)
{
    GlobalDrawConfig().SetThreadCursor(false);
    // The fixture has emptied the table, so it is loaded explicitly instead of relying on the
    // switch having changed.
    LoadDrawingCursors();
    for (int number : {3, 4, 5, 6, 7, 10})
        EXPECT_TRUE(HasDrawingCursor(number)) << number;
    EXPECT_EQ(CursorImage(3), NamedImage("IDC_MOVE"));
    EXPECT_EQ(DrawingCursor(3).hotSpot(), QPoint(0, 0));
    GlobalDrawConfig().SetThreadCursor(true);  // reloads the table
    EXPECT_EQ(CursorImage(3), NamedImage("IDC_MOVE2"));
    EXPECT_EQ(DrawingCursor(3).hotSpot(), QPoint(15, 15));
    EXPECT_EQ(CursorImage(6), NamedImage("IDC_SELECT"));
}

// A data module's source of further tool cursors.
class TFakeSource : public TToolCursorSource {
public:
    std::optional<QCursor> ToolCursor(int kind) override
    {
        // Records each request, so a test can tell a cached cursor from one asked for again.
        Asked << kind;
        return QCursor(Qt::CrossCursor);
    }
    QList<int> Asked;
};

TEST_F(DrawingCursorsTest, ToolKindsLoadCursor15OnceAndOtherKindsAskTheSource)
{
    TFakeSource source;
    SetToolCursorSource(&source);
    GlobalDrawConfig().SetThreadCursor(false);
    // Kind 9 is served by a built-in image; the list checked below shows that the source was not
    // asked for it.
    SetToolCursorKind(9);
    EXPECT_EQ(CursorImage(15), NamedImage("IDC_Pan"));
    SetToolCursorKind(21);
    SetToolCursorKind(21);  // the kind already loaded: nothing
    EXPECT_EQ(source.Asked, QList<int>({21}));
    EXPECT_EQ(DrawingCursor(15).shape(), Qt::CrossCursor);
    EXPECT_EQ(ToolCursorKind(), 21);

    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::black);
    SetToolCursorFromBitmap(glyph, 1, false);
    // A cursor made from a bitmap belongs to no kind, so the remembered kind becomes -1. Otherwise
    // the later request for 21 would be taken as already loaded and the bitmap would stay.
    EXPECT_EQ(ToolCursorKind(), -1);
    EXPECT_EQ(DrawingCursor(15).hotSpot(), QPoint(7, 7));
    EXPECT_EQ(CursorImage(17), CursorImage(15));
    SetToolCursorKind(21);  // forgotten: asked again
    EXPECT_EQ(source.Asked, QList<int>({21, 21}));
}

} // namespace
