#include "TestSupport.h"

#include "rooms/groups/ManifoldBodies.h"

namespace {

// Records every closed body as "outlets/flags" and names it after its outlets.
class TRecordingBodies : public TManifoldBodySink {
public:
    QString CloseBody(qint32 outlets, quint32 flags) override
    {
        Closed << QStringLiteral("%1/%2").arg(outlets).arg(flags);
        return QStringLiteral("V-%1").arg(outlets);
    }
    void StartBody() override { ++Started; }
    QStringList Closed;
    int Started = 0;
};

} // namespace

TEST(ManifoldBodiesTest, OutletsFillBodiesAndNoneEndsAloneOnALastBody)
{
    const struct {
        qint32 Outlets, Smallest, Largest;
        QStringList Closed;
        int Started;
    } cases[] = {
        // The twelfth of 13 fills a body, which gives one outlet back for the last body.
        {13, 2, 12, {"11/2", "2/3"}, 1},
        {12, 2, 12, {"12/2"}, 0},
        {25, 2, 12, {"12/2", "11/3", "2/3"}, 2},
        {24, 2, 12, {"12/2", "12/3"}, 1},
        {5, 2, 12, {"5/2"}, 0},
        // With a smallest row of 1 nothing is held back.
        {13, 1, 12, {"12/2", "1/3"}, 1},
        {3, 1, 1, {"1/2", "1/3", "1/3"}, 2},
    };
    for (const auto &c : cases) {
        TRecordingBodies sink;
        TManifoldBodies bodies(sink, c.Outlets, c.Smallest, c.Largest);
        for (qint32 i = 0; i < c.Outlets; ++i)
            bodies.Connect();
        bodies.Finish();
        EXPECT_EQ(sink.Closed, c.Closed) << c.Outlets << " outlets, rows " << c.Smallest << ".." << c.Largest;
        EXPECT_EQ(sink.Started, c.Started) << c.Outlets;
    }
}

TEST(ManifoldBodiesTest, TheSymbolIsThatOfTheLastBodyAlsoWhenItClosedInsideTheBookkeeping)
{
    TRecordingBodies sink;
    TManifoldBodies bodies(sink, 12, 2, 12);
    EXPECT_TRUE(bodies.CatSymbol().isEmpty());
    for (int i = 0; i < 12; ++i)
        bodies.Connect();
    EXPECT_EQ(bodies.CatSymbol(), QStringLiteral("V-12"));
    bodies.Finish();
    EXPECT_EQ(sink.Closed.size(), 1);
    EXPECT_EQ(bodies.CatSymbol(), QStringLiteral("V-12"));
}
