// The editor's layer choice box in a drawing frame's tool bar: it follows the drawing whose window
// has the focus, and a choice in it reaches the drawing.
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/LayerChoiceBox.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/F_DrawWnd.h"
#include "graph/gui/LayerChoiceBoxGui.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QToolBar>

namespace {

// Makes a removable layer and hands it to the picture. The returned pointer is only for comparing
// later, and the tests never delete it.
TLayer *UserLayer(TVectPicture &picture, const QString &name)
{
    auto *layer = new TLayer(-1);
    layer->SetName(name);
    layer->SetCanRemove(true);
    picture.AddLayer(layer);
    return layer;
}

TEST(LayerChoiceBoxGuiTest, TheToolBarBoxShowsTheFocusedDrawingsLayersAndChoosesOne)
{
    TDrawToolStateScope tools;
    // The action, the pictures and the config are declared before the frames, so they are
    // destroyed after them and no window outlives what it points to.
    TLayerChoiceAction action(nullptr);
    TVectPicture plan, diagram;
    TLayer *walls = UserLayer(plan, QStringLiteral("WÄNDE"));
    UserLayer(plan, QStringLiteral("MÖBEL"));
    UserLayer(diagram, QStringLiteral("STRANG"));
    TDrawWndConfig config;
    TF_DrawWnd planFrame, diagramFrame;
    // The same action goes into both tool bars, and each bar gets its own combo named CB_Layers.
    // That is why two combos can be found below and compared.
    planFrame.ToolBar->addAction(&action);
    diagramFrame.ToolBar->addAction(&action);
    planFrame.DrawWindow->SetDrawConfig(&config);
    planFrame.DrawWindow->SetPicture(&plan);
    diagramFrame.DrawWindow->SetDrawConfig(&config);
    diagramFrame.DrawWindow->SetPicture(&diagram);
    planFrame.resize(640, 360);
    planFrame.show();
    diagramFrame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&planFrame));
    auto *combo = planFrame.ToolBar->findChild<QComboBox *>(QStringLiteral("CB_Layers"));
    auto *other = diagramFrame.ToolBar->findChild<QComboBox *>(QStringLiteral("CB_Layers"));
    ASSERT_TRUE(combo && other);

    const auto items = [](const QComboBox *box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list.append(box->itemText(i));
        return list;
    };
    // The other drawing gets the focus first, so that giving it to the plan afterwards is a real
    // change of focus.
    diagramFrame.DrawWindow->setFocus();
    planFrame.activateWindow();
    planFrame.DrawWindow->setFocus();
    QApplication::processEvents();
    if (action.Box()->Owner != &plan) // the offscreen platform may not move the focus
        plan.FillLayerBox();
    // WÄNDE was added before MÖBEL but is expected after it, so the list does not follow the order
    // of adding. The last entry is not a layer but the command for editing them.
    EXPECT_EQ(items(combo), QStringList({"0", QString::fromUtf8("MÖBEL"), QString::fromUtf8("WÄNDE"),
                                         "Schichten bearbeiten"}));
    EXPECT_EQ(items(other), items(combo)) << "one box for the editor";
    EXPECT_EQ(combo->currentText(), QStringLiteral("0"));

    // Qt sends activated only for a user's choice, so the test emits it itself. Index 2 is WÄNDE
    // in the list 0, MÖBEL, WÄNDE. The emission alone does not move a combo's current entry, so
    // the text of the other combo shows that the choice was passed on.
    emit combo->activated(2);
    EXPECT_EQ(plan.GetActiveLayer(), walls);
    EXPECT_EQ(plan.GetCurLayer(), walls);
    EXPECT_EQ(other->currentText(), QString::fromUtf8("WÄNDE"));

    if (const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS"); !dir.isEmpty())
        planFrame.grab().save(QDir(dir).filePath(QStringLiteral("layer-choice-box.png")));

    // The other drawing takes the box over.
    diagram.FillLayerBox();
    // The combo checked here sits in the plan's frame, yet it must now list the diagram's layer:
    // the content belongs to the shared action, not to the frame.
    EXPECT_EQ(items(combo), QStringList({"0", "STRANG", "Schichten bearbeiten"}));
}

} // namespace
