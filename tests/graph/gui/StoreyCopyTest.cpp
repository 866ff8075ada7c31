// A drawing window of a storey's plan copies its selection into the next storey's plan.
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/module/ProjectDrawings.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "ProjectTestHouse.h"
#include "TestSupport.h"

namespace {

TEST(StoreyCopyTest, TheSelectionGoesToTheNextStoreysPlanAtItsPlace)
{
    TProjectTestHouse house;
    house.Build(2, 1, 1);
    // This module stays alive to the end of the test, because the riser diagram is asked from it
    // and the window is pointed at that diagram after the two plans.
    TDM_ProjectDrawings drawings(&house.Owner);
    const std::vector<TDatFloor *> storeys = TDM_ProjectDrawings::Storeys();
    ASSERT_EQ(storeys.size(), 2u);
    TVectPicture *first = TDM_ProjectDrawings::StoreyPlan(storeys[0]);
    TVectPicture *second = TDM_ProjectDrawings::StoreyPlan(storeys[1]);
    auto *wall = new TRectangleObject(0, 0, 400, 300);
    first->Layer(0)->AddObject(wall);

    // Declared ahead of the window that is given its address, so the config is destroyed after the
    // window.
    TDrawWndConfig config;
    TDrawWnd window;
    window.SetDrawConfig(&config);
    window.SetPicture(first);
    EXPECT_FALSE(window.CanCopyToNextStorey()) << "nothing selected";
    first->AddToSelection(wall);
    ASSERT_TRUE(window.CanCopyToNextStorey());
    window.CopyToNextStorey();
    // The test itself puts nothing into the second plan, so the one object found is the copy.
    // Another address with an equal point 0 means a new object at the same place.
    ASSERT_EQ(second->Layer(0)->Count(), 1);
    const TGraphObject *copy = second->Layer(0)->At(0);
    EXPECT_NE(copy, wall);
    EXPECT_EQ(copy->GetAbsPoint(0), wall->GetAbsPoint(0));
    EXPECT_EQ(first->Layer(0)->Count(), 1) << "the original stays";

    // The last storey's plan has no storey above it; the riser diagram is no plan.
    window.SetPicture(second);
    // The copy is selected here, so the refusal cannot come from an empty selection as in the
    // first check.
    second->AddToSelection(second->Layer(0)->At(0));
    EXPECT_FALSE(window.CanCopyToNextStorey());
    window.SetPicture(drawings.RiserDiagram());
    EXPECT_FALSE(window.CanCopyToNextStorey());
    window.SetPicture(nullptr);
}

} // namespace
