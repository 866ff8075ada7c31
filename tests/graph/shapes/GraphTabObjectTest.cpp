/*
 * Checks objects that show a database table inside a drawing: the table object itself and the
 * label that shows its owner's table. A small table with constant texts feeds both, and Paint
 * draws them into an image at a chosen scale. Painting is what measures the table, so the tests
 * read a size, paint, and read it again; a scale of 1000 makes the table too small to be painted
 * and leaves the size alone. The fixture registers the graph classes, which the stream test needs
 * to create a label from its code.
 */
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/GraphRegistration.h"
#include "graph/shapes/GraphTabObject.h"
#include "lib/streams/ObjectStream.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

// A table of two columns and three rows over a record of two text fields.
struct TSampleTable {
    // Declared first and so destroyed last: the module owns the record and the fields, and the
    // table that points to them is gone by then.
    QObject Module;
    TQXDBRecord *Record = new TQXDBRecord(&Module);
    TDBTabData Table;

    TSampleTable()
    {
        Record->setObjectName(QStringLiteral("R_Layers"));
        for (auto [name, caption, cellText] : {std::tuple{"PF_Layer", "Schicht", "Estrich"}, {"PF_D", "d", "45"}}) {
            // A plain variable for the lambda below, because structured bindings cannot be
            // captured before C++20.
            const char *text = cellText;
            auto *field = new TEventStringField(&Module);
            field->setObjectName(QString::fromLatin1(name));
            field->SetTabCaption(QString::fromLatin1(caption));
            field->SetTabDisplayLength(8);
            field->SetRecord(Record);
            field->OnGetText = [text](TCustomQXField *, QString &t, bool, bool &) { t = QString::fromLatin1(text); };
        }
        Table.OnGetCount = [](QObject *, qint32 &count) { count = 3; };
        Table.SetQXDBRecord(Record);
    }
};

class TTestTabObject : public TGraphTabObject {
public:
    using TGraphTabObject::TGraphTabObject;
    TCustomDBTabData *GetTabData() const override { return Table; }
    // Null until a test sets it, which stands for an object without a table. The object does not
    // own the table.
    TCustomDBTabData *Table = nullptr;
};

// An object whose data answers what it is given.
class TAnsweringOwner : public TRectangleObject {
public:
    TAnsweringOwner() : TRectangleObject(0, 0, 20, 20) {}
    // Stands in for the owner's data, so a test can answer with a table, with some other QObject
    // or with null.
    QObject *GetDataValue1() const override { return Answer; }
    QObject *Answer = nullptr;
};

struct GraphTabObjectTest : ::testing::Test {
    GraphTabObjectTest() { RegisterGraphClasses(); }
    TSampleTable Sample;
    QImage Image = [] {
        QImage image(500, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }();

    // Paints the object with a 10-pixel font at a scale.
    void Paint(TGraphObject &object, double scale)
    {
        QPainter painter(&Image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        painter.setFont(font);
        TDrawDevice device(painter);
        object.Draw(device, scale);
    }
};

} // namespace

TEST_F(GraphTabObjectTest, ATableObjectTakesThePaintedSizeOfItsTableWhenReadable)
{
    TTestTabObject object(20, 30);
    EXPECT_EQ(object.GetObjClass(), 26);
    EXPECT_EQ(object.GetDX(), 10);
    EXPECT_EQ(object.GetDY(), -10);
    // Without a table, and with a table too small on the screen, the rectangle stays.
    Paint(object, 1);
    EXPECT_EQ(object.GetDX(), 10);
    object.Table = &Sample.Table;
    // At this scale the table would be too small on the screen, so nothing is measured and the
    // rectangle keeps 10 by -10.
    Paint(object, 1000);
    EXPECT_EQ(object.GetDX(), 10);
    EXPECT_EQ(object.GetDY(), -10);
    Paint(object, 1);
    EXPECT_GT(object.GetDX(), 100);
    EXPECT_GT(-object.GetDY(), 40);
    // The top-left corner stays where it was.
    EXPECT_EQ(object.GetX(), 20);
    // DY is negative, so the top edge lies at Y + DY. The object grows downwards: with a height
    // above 40 and the top at 30, Y ends above 70.
    EXPECT_EQ(object.GetY() + object.GetDY(), 30);
}

TEST_F(GraphTabObjectTest, TableLabelBoxFollowsThePosition)
{
    struct TCase {
        quint8 Position;
        QRect Box;
    };
    // The leader ends at (0, 0) and the table is 100 by 40. Positions 4 and 8 centre the box
    // across (-50 to 50), 2 and 1 centre it in height (-20 to 20); 34 gives the same box as 1.
    for (const TCase &c : {TCase{4, QRect(QPoint(-50, -40), QPoint(50, 0))}, TCase{8, QRect(QPoint(-50, 0), QPoint(50, 40))},
                           TCase{2, QRect(QPoint(0, -20), QPoint(100, 20))}, TCase{1, QRect(QPoint(-100, -20), QPoint(0, 20))},
                           TCase{34, QRect(QPoint(-100, -20), QPoint(0, 20))}}) {
        TTabLabelObject label(30, 30, 0, 0, c.Position);
        label.SetTabWidth(100);
        label.SetTabHeight(40);
        EXPECT_EQ(label.TabBox(), c.Box) << int(c.Position);
    }
}

TEST_F(GraphTabObjectTest, TableLabelPaintsItsOwnersTableOrThePlainLabel)
{
    TAnsweringOwner owner;
    TTabLabelObject label(10, 10, 200, 150, 2);
    label.SetTabWidth(7);
    label.SetTabHeight(5);
    // Without owner the stored size stays.
    Paint(label, 1);
    EXPECT_EQ(label.GetTabWidth(), 7);
    label.SetOwnerObject(&owner);
    // An answer that is no table paints the plain label instead of stopping the painting.
    QObject notATable;
    owner.Answer = &notATable;
    // The answer's type is checked, so a QObject of another class counts as no table.
    EXPECT_EQ(label.GetTabData(), nullptr);
    Paint(label, 1);
    EXPECT_EQ(label.GetTabWidth(), 7);
    owner.Answer = &Sample.Table;
    EXPECT_EQ(label.GetTabData(), &Sample.Table);
    Paint(label, 1000);
    EXPECT_EQ(label.GetTabWidth(), 7);
    Paint(label, 1);
    EXPECT_GT(label.GetTabWidth(), 100);
    EXPECT_GT(label.GetTabHeight(), 40);
    // The label's width is the table's plus 15 units.
    EXPECT_EQ(label.GetWidth(), label.GetTabWidth() + 15);
    label.SetOwnerObject(nullptr);
    // Saves the picture for a look by eye if the variable names a directory; otherwise nothing is
    // written.
    if (const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS"); !dir.isEmpty())
        Image.save(QDir(dir).filePath(QStringLiteral("table-label.png")));
}

TEST_F(GraphTabObjectTest, TableLabelsTravelWithTheirSize)
{
    TTabLabelObject label(1, 2, 3, 4, 8);
    label.SetTabWidth(120);
    label.SetTabHeight(44);
    TObjectStream stream;
    // WriteObject puts the class code in front, from which the reader creates the object; the
    // stream is then set back to its start.
    stream.WriteObject(&label);
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TTabLabelObject>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetObjClass(), 58);
    EXPECT_EQ(read->GetTabWidth(), 120);
    EXPECT_EQ(read->GetTabHeight(), 44);
    EXPECT_EQ(read->GetPosition(), 8);
    std::unique_ptr<TTabLabelObject> copy(CopyOf(*read));
    EXPECT_EQ(copy->GetTabWidth(), 120);
    EXPECT_EQ(copy->GetTabHeight(), 44);
    EXPECT_TRUE(read->GetAttachClasses().test(79));
    // Together with the line above: class 79 is the one class this label attaches to.
    EXPECT_EQ(read->GetAttachClasses().count(), 1u);
}
