#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/module/ProjectDrawnRuns.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/shapes/RectangleObject.h"
#include "ProjectTestItems.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <vector>

// A run's drawing ends on an item's drawing when its first or last vertex lies within the item's
// object (a cm around it): the radiator's connection is drawn. A run passing by, or an object on
// another drawing, is no connection.
TEST(ProjectDrawnRunsTest, ARunEndsOnAnItemWhenAnEndLiesOnItsObjectOnTheSameDrawing)
{
    TVectPicture plan, other;
    TLayer *layer = BoxLayer(plan, QStringLiteral("Heizung"), 0x0000FF);
    TLayer *otherLayer = BoxLayer(other, QStringLiteral("Heizung"), 0x0000FF);
    auto *body = new TRectangleObject(100, 0, 160, 10);
    layer->AddObject(body);
    TTestInstItem radiator;
    radiator.SetPlanObject(body);
    struct TCase {
        const char *Name;
        std::vector<QPoint> Points;
        bool OnPlan, EndsOn;
    };
    const TCase cases[] = {{"its last vertex on the radiator's lower side", {{300, 100}, {100, 100}, {100, 10}}, true, true},
                           {"its first vertex a cm outside the corner", {{99, -1}, {0, -1}}, true, true},
                           {"passing along the radiator, ends away", {{50, 5}, {200, 5}}, true, false},
                           {"ending two cm below", {{130, 100}, {130, 12}}, true, false},
                           {"the same ends on another drawing", {{300, 100}, {100, 100}, {100, 10}}, false, false}};
    const TProjectDrawnRuns drawn;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto *line = new TPolyLineObject(c.Points.front().x(), c.Points.front().y());
        for (size_t i = 1; i < c.Points.size(); ++i)
            line->AppendPoint(c.Points[i]);
        (c.OnPlan ? layer : otherLayer)->AddObject(line);
        TTestInstItem run;
        run.SetPlanObject(line);
        EXPECT_EQ(drawn.DrawnEndOn(&run, &radiator), c.EndsOn);
        EXPECT_FALSE(drawn.DrawnEndOn(&radiator, &radiator));
        run.SetPlanObject(nullptr);
    }
    radiator.SetPlanObject(nullptr);
}
