/*
 * Checks the dimension aid grid: where its lines lie, what it draws, how far a point is from it,
 * where a point snaps to and what survives a stream or a copy. Line offsets count from the grid's
 * first corner, and the far edge is always a line even when the spacing does not divide the size.
 * Drawing is checked by reading single pixels on and between the expected lines.
 */
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/DimAidGrid.h"
#include "graph/shapes/RelativePointObjects.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

// Offsets step by the spacing in the direction of the size, then the far edge is added unless a
// step already hit it: 250 by 100 gives 0, 100, 200, 250, but 200 by 100 ends at 200 once. A
// spacing of zero or less leaves the two edges, and size 0 a single line.
TEST(DimAidGridTest, GridLinesIncludeTheEdges)
{
    struct Case {
        qint32 Size, Delta;
        std::vector<qint32> Lines;
    } cases[] = {{250, 100, {0, 100, 200, 250}}, {200, 100, {0, 100, 200}}, {-250, 100, {0, -100, -200, -250}},
                 {250, 0, {0, 250}},             {250, -5, {0, 250}},        {0, 100, {0}}};
    for (const Case &c : cases)
        EXPECT_EQ(GridLineOffsets(c.Size, c.Delta), c.Lines) << c.Size << " / " << c.Delta;
}

TEST(DimAidGridTest, DrawsItsInnerLines)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    TDimAidGrid grid(10, 10, 260, 160); // 250 x 150
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        TDrawDevice device(painter);
        grid.Draw(device, 1);
    }
    const QRgb white = QColor(Qt::white).rgb();
    // The grid starts at 10, so spacing 100 puts vertical lines at x = 110 and 210 and a
    // horizontal one at y = 110.
    EXPECT_NE(image.pixel(110, 50), white);
    EXPECT_NE(image.pixel(210, 50), white);
    EXPECT_NE(image.pixel(60, 110), white);
    EXPECT_EQ(image.pixel(160, 50), white);
    EXPECT_EQ(image.pixel(235, 135), white);
    // A spacing of 0 from a damaged record draws the frame only.
    grid.SetGridDeltaX(0);
    QImage empty(300, 200, QImage::Format_RGB32);
    empty.fill(Qt::white);
    {
        QPainter painter(&empty);
        TDrawDevice device(painter);
        grid.Draw(device, 1);
    }
    // This pixel lay on a vertical inner line in the first image.
    EXPECT_EQ(empty.pixel(110, 50), white);
}

TEST(DimAidGridTest, DistancesAndSnapPoints)
{
    TDimAidGrid grid(0, 0, 250, 150);
    // The distance is the smaller of those to the nearest vertical and horizontal line: (230, 30)
    // is 20 from x = 250 and 30 from y = 0, so 20. The crossing takes the nearest line each way,
    // and a tie such as y = 50 goes to the lower one.
    struct Case {
        QPoint P;
        qint32 Distance;
        QPoint Crossing;
    } cases[] = {
        {QPoint(140, 50), 40, QPoint(100, 0)},  {QPoint(230, 30), 20, QPoint(250, 0)},
        {QPoint(240, 140), 10, QPoint(250, 150)}, {QPoint(260, 70), 10, QPoint(250, 100)},
        {QPoint(100, 70), 0, QPoint(100, 100)},  {QPoint(-3, 40), 3, QPoint(0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.P.x() << "," << c.P.y());
        EXPECT_EQ(grid.DistanceTo(c.P.x(), c.P.y()), c.Distance);
        qint32 d = -1, ox = -1, oy = -1;
        grid.NearestGridPoint(c.P.x(), c.P.y(), d, ox, oy);
        EXPECT_EQ(QPoint(ox, oy), c.Crossing);
    }
    // Snapping: near a crossing to the crossing, near a line onto the line, else nothing.
    const bool support = GlobalDrawConfig().GetConnSupport();
    GlobalDrawConfig().SetConnSupport(true);
    TDimAidGrid moved(100, 100, 350, 250);
    QPoint p(348, 102);
    double angle = 0;
    TGraphObject *at = moved.NearestConnectionPoint(nullptr, p, angle);
    ASSERT_EQ(at, &SharedConnectionPoint());
    EXPECT_EQ(p, QPoint(350, 100));
    // The point handed back holds the offset within the grid, while p receives the position in the
    // drawing: 350 - 100 = 250.
    EXPECT_EQ(QPoint(at->GetX(), at->GetY()), QPoint(250, 0));
    // One unit from the line at x = 200 but 50 from the horizontal lines at 100 and 200, so only x
    // moves.
    p = QPoint(201, 150);
    ASSERT_NE(moved.NearestConnectionPoint(nullptr, p, angle), nullptr);
    EXPECT_EQ(p, QPoint(200, 150));
    // 50 from the nearest vertical line and 25 from the nearest horizontal one, too far to snap.
    p = QPoint(250, 175);
    EXPECT_EQ(moved.NearestConnectionPoint(nullptr, p, angle), nullptr);
    // A grid drawn from its far corner is normalised first.
    TDimAidGrid reversed(350, 250, 100, 100);
    p = QPoint(101, 99);
    ASSERT_NE(reversed.NearestConnectionPoint(nullptr, p, angle), nullptr);
    EXPECT_EQ(p, QPoint(100, 100));
    GlobalDrawConfig().SetConnSupport(support);
}

TEST(DimAidGridTest, SpacingsAndRecords)
{
    TDimAidGrid grid(0, 0, 500, 300);
    EXPECT_EQ(grid.GetObjClass(), 59);
    EXPECT_EQ(grid.GetGridDeltaX(), 100);
    grid.SetGridDeltaXm(0.5);
    grid.SetGridDeltaYm(1.26);
    // The values set here are multiplied by 100 and kept as whole numbers: 0.5 becomes 50, 1.26
    // becomes 126.
    EXPECT_EQ(grid.GetGridDeltaX(), 50);
    EXPECT_EQ(grid.GetGridDeltaY(), 126);
    EXPECT_DOUBLE_EQ(grid.GetGridDeltaXm(), 0.5);
    TObjectStream out;
    out.WriteObject(&grid);
    TDimAidLine line(0, 0, 100, 100);
    out.WriteObject(&line);
    auto in = StreamOf(out.MemoryData());
    // Objects must be read in the order they were written. Grid and line share class 59, so the
    // casts are what tells them apart.
    std::unique_ptr<TDimAidGrid> read(dynamic_cast<TDimAidGrid *>(in->ReadObject()));
    std::unique_ptr<TDimAidLine> readLine(dynamic_cast<TDimAidLine *>(in->ReadObject()));
    ASSERT_TRUE(read && readLine);
    // Nothing left over means both records were read to exactly their stored length.
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_EQ(read->GetGridDeltaX(), 50);
    EXPECT_EQ(read->GetGridDeltaY(), 126);
    EXPECT_EQ(read->GetObjClass(), 59);
    EXPECT_EQ(readLine->GetObjClass(), 59);
    std::unique_ptr<TStreamableObject> copy(grid.MakeCopy());
    EXPECT_EQ(static_cast<TDimAidGrid *>(copy.get())->GetGridDeltaY(), 126);
}

} // namespace
