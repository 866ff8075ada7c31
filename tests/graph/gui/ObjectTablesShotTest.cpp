// The drawing module's table of graphic objects as the user sees it: the row of the object the
// current tool works on is framed by a top and a bottom line.
#include "controls/VisualServices.h"
#include "graph/config/DrawConfig.h"
#include "graph/GraphRegistration.h"
#include "graph/module/DM_Graph.h"
#include "graph/shapes/RectangleObject.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>

namespace {

TEST(ObjectTablesShotTest, TheToolsObjectRowIsFramed)
{
    RegisterGraphClasses();
    TDrawToolStateScope tools;
    TScopedValue<TVisualServices> visuals{VisualServices()};
    VisualServices().StyleColor = [](const QString &style) {
        return style == QLatin1String("st_ObjectToInsertCell") ? 0x0000FFu : 0xFFFFFFu;
    };
    TDM_Graph module;
    TRectangleObject first(0, 0, 100, 50), second(200, 0, 100, 50);
    module.ListObject(&first);
    module.ListObject(&second);
    ASSERT_EQ(module.GraphItems().size(), 2u);
    TGraphObject *framed = module.GraphItems()[1];
    GlobalDrawConfig().SetToolObject(framed);

    TTab window;
    window.resize(700, 160);
    window.SetTabData(module.TD_GraphItems);
    window.show();
    QApplication::processEvents();
    const QImage shot = window.viewport()->grab().toImage();
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        window.grab().save(dir + QStringLiteral("/graph-object-table.png"));
    // Red lines along the top and the bottom of the second row, none on the first row.
    const int top1 = window.GetHeaderHeight(), top2 = top1 + window.LineHeight;
    const int x = 20; // in the class column
    const QColor red(255, 0, 0);
    EXPECT_EQ(shot.pixelColor(x, top2), red);
    EXPECT_EQ(shot.pixelColor(x, top2 + window.LineHeight - 2), red); // above the grid line
    EXPECT_NE(shot.pixelColor(x, top1), red);
    EXPECT_NE(shot.pixelColor(x, top2 + window.LineHeight / 2), red);
    window.SetTabData(nullptr);
}

} // namespace
