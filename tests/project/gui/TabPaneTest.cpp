/*
 * Checks who owns the widget in a TTabPane: the pane frees it on replacement and on its own end,
 * but forgets a widget that was deleted or taken out elsewhere.
 */
#include "TestSupport.h"

#include "project/gui/TabPane.h"

#include <QLabel>
#include <QPointer>

namespace {

TEST(TabPaneTest, ThePaneOwnsItsOneComponent)
{
    QPointer<QLabel> first = new QLabel(QStringLiteral("1"));
    QPointer<QLabel> second = new QLabel(QStringLiteral("2"));
    auto pane = std::make_unique<TTabPane>();
    EXPECT_FALSE(pane->AutoDock());
    pane->SetComponent(first);
    EXPECT_EQ(pane->Component(), first.data());
    pane->SetComponent(second);
    EXPECT_TRUE(first.isNull()) << "the component held before is freed";
    EXPECT_EQ(pane->Component(), second.data());
    pane.reset();
    EXPECT_TRUE(second.isNull()) << "the pane frees its component";
}

TEST(TabPaneTest, AComponentGoneElsewhereIsForgotten)
{
    TTabPane pane;
    auto *freed = new QLabel;
    pane.SetComponent(freed);
    delete freed;
    EXPECT_EQ(pane.Component(), nullptr);

    QPointer<QLabel> taken = new QLabel;
    pane.SetComponent(taken);
    // From here the unique_ptr owns the label. Setting null afterwards would delete it if the pane
    // still held a pointer to it.
    std::unique_ptr<QWidget> owner(pane.takeWidget());
    EXPECT_EQ(pane.Component(), nullptr);
    pane.SetComponent(nullptr);
    EXPECT_FALSE(taken.isNull()) << "a component taken out is no longer the pane's to free";
}

} // namespace
