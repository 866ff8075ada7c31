/*
 * Checks that registration ties drawing classes to their stream codes and connects the drawing
 * objects to the editor's settings. The class registry and the settings hook are shared by the
 * whole process, so the tests that disturb them also check or restore the normal state.
 */
#include "graph/GraphRegistration.h"
#include "graph/config/DrawConfig.h"
#include "graph/objects/EditorSettings.h"
#include "graph/objects/GroupObject.h"
#include "graph/objects/MoveScaleObjects.h"
#include "graph/shapes/PointObject.h"
#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"
#include "TestSupport.h"

#include <QScopeGuard>

namespace {

// Another class that claims the point's code.
class TPointImpostor : public TGraphObject {
    Q_GADGET
    ZRG_LINES_ITEM()
};

TEST(GraphRegistrationTest, DrawingClassesAnswerTheirCodes)
{
    // The last two codes differ only in the top bit: 0x2DE is 734, so 0x800002DE is 734 with that
    // bit set. A lookup that dropped the bit would confuse the two classes.
    const std::pair<quint32, const TStreamClass *> classes[] = {
        {700, &TPointObject::StaticClass()},
        {704, &TGroupObject::StaticClass()},
        {734, &TDatMoveScaleObject::StaticClass()},
        {0x800002DEu, &TRestMoveScaleObject::StaticClass()},
    };
    RegisterGraphClasses(); // a second registration changes nothing
    for (const auto &[code, cls] : classes) {
        TStreamRec *record = nullptr;
        ASSERT_TRUE(FindByCode(code, record)) << code;
        EXPECT_EQ(record->Class, cls) << code;
    }
    EXPECT_EQ(TGraphObject::StaticClass().Code, 0u);
    EXPECT_EQ(TPointObject().GetCodeOffset(), 0u);
}

TEST(GraphRegistrationTest, ASecondClassUnderATakenCodeStopsStartUp)
{
    try {
        RegisterStreamClass<TPointImpostor>();
        FAIL() << "no error";
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), osDuplicateCode);
    }
    // The refused registration must leave the first owner of code 700 in place.
    TStreamRec *record = nullptr;
    ASSERT_TRUE(FindByCode(700, record));
    EXPECT_EQ(record->Class, &TPointObject::StaticClass());
}

// The drawing objects and the drawing read the editor through the hook that registration installs;
// before it (or after the editor is gone) they read what a new editor answers.
TEST(GraphRegistrationTest, ObjectsReadTheInstalledEditorElseANewOne)
{
    RegisterGraphClasses();
    ASSERT_EQ(&EditorSettings(), static_cast<TEditorSettings *>(&GlobalDrawConfig()));
    const TGlobalDrawConfig fresh;
    SetEditorSettings(nullptr);
    // Registration installs the hook again whichever way the test ends, so later tests do not run
    // with the editor taken out.
    const auto reinstall = qScopeGuard([] { RegisterGraphClasses(); });
    const TEditorSettings &none = EditorSettings();
    EXPECT_NE(&none, static_cast<const TEditorSettings *>(&GlobalDrawConfig()));
    EXPECT_EQ(none.GetSelMode(), fresh.GetSelMode());
    EXPECT_EQ(none.GetSnapConnectDistance(), fresh.GetSnapConnectDistance());
    EXPECT_EQ(none.CanPickClass(64), fresh.CanPickClass(64));
    EXPECT_EQ(none.GetDrawingObject(), nullptr);
    EXPECT_EQ(none.ActiveDrawView(), nullptr);
    EXPECT_EQ(none.GetMaxUndoLimit(), fresh.GetMaxUndoLimit());
    EXPECT_EQ(none.GetSelectedObjectColor(), fresh.GetSelectedObjectColor());
}

} // namespace

// Gives the impostor the code 700 that TPointObject already holds, which provokes the duplicate
// error.
ZRG_STREAM_CLASS(TPointImpostor, TGraphObject, 700)

#include "GraphRegistrationTest.moc"
