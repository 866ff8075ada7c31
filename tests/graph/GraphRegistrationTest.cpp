#include "graph/GraphRegistration.h"
#include "graph/objects/GroupObject.h"
#include "graph/objects/MoveScaleObjects.h"
#include "graph/shapes/PointObject.h"
#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"
#include "TestSupport.h"

namespace {

// Another class that claims the point's code.
class TPointImpostor : public TGraphObject {
    Q_GADGET
    ZRG_LINES_ITEM()
};

TEST(GraphRegistrationTest, DrawingClassesAnswerTheirCodes)
{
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
    TStreamRec *record = nullptr;
    ASSERT_TRUE(FindByCode(700, record));
    EXPECT_EQ(record->Class, &TPointObject::StaticClass());
}

} // namespace

ZRG_STREAM_CLASS(TPointImpostor, TGraphObject, 700)

#include "GraphRegistrationTest.moc"
