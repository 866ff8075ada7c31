/*
 * Checks that an event filter installed on the application swallows right-button releases over
 * watched widgets and lets the others through. Two counting widgets lie side by side and only the
 * right one is watched; after releases are sent to both, the filter's own hit test is asked about
 * the same area.
 */
#include "graph/gui/RightButtonReleaseFilter.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Counts the right-button releases that reach it.
class TReleaseCounter : public QWidget {
public:
    int Releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::RightButton)
            ++Releases;
    }
};

void ReleaseRightAt(QWidget &target, const QPoint &local)
{
    // Local and global position name the same pixel. sendEvent delivers before it returns, so the
    // counters can be read straight away.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(target.mapToGlobal(local)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
}

TEST(RightButtonReleaseFilterTest, SwallowsReleasesOverWatchedWindowsOnly)
{
    QWidget top;
    top.resize(200, 100);
    auto *watched = new TReleaseCounter;
    auto *other = new TReleaseCounter;
    watched->setParent(&top);
    other->setParent(&top);
    watched->setGeometry(100, 0, 100, 100);
    other->setGeometry(0, 0, 100, 100);
    top.show();
    TRightButtonReleaseFilter filter;
    filter.Watch(watched);
    qApp->installEventFilter(&filter);

    ReleaseRightAt(*other, QPoint(99, 50)); // one pixel left of the watched window
    ReleaseRightAt(*watched, QPoint(0, 50));
    ReleaseRightAt(*watched, QPoint(99, 99));
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(other->Releases, 1);
    EXPECT_EQ(watched->Releases, 0);

    const QPoint origin = watched->mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(filter.IsPointOverWatchedWindow(origin));
    // The widget is 100 pixels wide and covers offsets 0 .. 99, so 100 is the first one outside.
    EXPECT_FALSE(filter.IsPointOverWatchedWindow(origin + QPoint(100, 0))); // the right edge is outside
    filter.Unwatch(watched);
    EXPECT_FALSE(filter.IsPointOverWatchedWindow(origin));
}

} // namespace
