/*
 * Checks label styles from single field texts up to drawn labels, stored catalogues and the rules
 * of the style editor. A sample record supplies fields with texts from a table; a style makes one
 * item per shown field, and controls placed in its top, bottom and side rows refer to those items.
 * Text, layout and drawing read the field values through that chain when asked, so tests change
 * the table after building the style. Reading a style from a stream needs the loading record set
 * beforehand, a shared setting that is cleared again afterwards.
 */
#include "catalogue/modules/CatDlg.h"
#include "catalogue/catalogues/CustomCat.h"
#include "graph/module/CatLabelStyleItem.h"
#include "graph/module/DM_CatLabelStyles.h"
#include "graph/module/DM_Graph.h"
#include "records/lookups/SubLookUp.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/GraphRegistration.h"
#include "graph/shapes/LabelObject.h"
#include "graph/module/LabelStyleEditing.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextMarkup.h"
#include "project/items/ProjectItemServices.h"
#include "project/parts/CustomDatItemWithLabelStyles.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {

// An item record of a few string fields whose texts come from a table.
struct TSampleRecord {
    // Given as owner to the record and to each field, so the helper never deletes them itself.
    QObject Module;
    TQXDBRecord *Record = nullptr;
    QMap<QString, QString> Values;

    TSampleRecord(std::initializer_list<const char *> names = {"PF_DN", "PF_Flow", "PF_Length"})
    {
        Module.setObjectName(QStringLiteral("DM_Sample"));
        Record = new TQXDBRecord(&Module);
        Record->setObjectName(QStringLiteral("R_Item"));
        for (const char *name : names)
            Add(name);
    }
    // The caption is the name without its first three characters, so PF_DN is captioned DN. Names
    // must therefore be at least three characters long.
    TEventStringField *Add(const char *name)
    {
        auto *field = new TEventStringField(&Module);
        field->setObjectName(QString::fromLatin1(name));
        field->SetCaption(QString::fromLatin1(name + 3));
        field->SetRecord(Record);
        // The handler keeps this, so a sample record must stay at its address and not be copied or
        // moved. Values is read at each call, and a name missing from it gives an empty text,
        // which is how tests make a field blank.
        field->OnGetText = [this, name = field->objectName()](TCustomQXField *, QString &text, bool, bool &) {
            text = Values.value(name);
        };
        return field;
    }
    TCustomQXField *Field(const char *name) const { return Record->FindFieldByName(QString::fromLatin1(name)); }
};

struct LabelStyleTest : ::testing::Test {
    LabelStyleTest() { RegisterGraphClasses(); }
    TSampleRecord Sample;

    // A style for the sample record with one control per given field in the group's first row.
    std::unique_ptr<TCatLabelStyleItem> NewStyle()
    {
        // The style comes back with an item for each shown field and one row per group, but with
        // no controls in the rows. Tests place those with AddControl.
        auto style = std::make_unique<TCatLabelStyleItem>();
        style->ResetForRecord(Sample.Record);
        return style;
    }
    // Puts a new control for the named field at the end of the given row and returns it for
    // further checks. The field must have an item in the style, since the control is built on what
    // FindFieldItem returns.
    static TLabelFieldControl *AddControl(TCatLabelStyleItem &style, TCatLabelStyleItem::TGroup group, int row,
                                          const char *field)
    {
        TLabelRows &rows = style.Rows(group);
        // Missing rows are added up to the index asked for. A fresh group has one row, so row 0
        // adds nothing and row 1 adds one.
        while (int(rows.size()) <= row)
            rows.push_back(std::make_unique<TLabelRow>());
        auto *control = new TLabelFieldControl(style.FindFieldItem(QString::fromLatin1(field)));
        rows[size_t(row)]->AddControl(control);
        return control;
    }
    // The style written as a catalogue object and read back against a record.
    static std::unique_ptr<TCatLabelStyleItem> RoundTrip(TCatLabelStyleItem &style, TCustomQXDBRecord *record)
    {
        TObjectStream stream;
        stream.WriteObject(&style);
        // Writing leaves the position at the end, so it goes back to 0 before reading.
        stream.SetPosition(0);
        // The record reaches the reading code through this shared setting rather than through the
        // stream. It is cleared right after the read, so that a later read does not bind to a
        // record that may be gone.
        TCatLabelStyleItem::SetLoadingRecord(record);
        auto read = stream.ReadObjectOf<TCatLabelStyleItem>();
        TCatLabelStyleItem::SetLoadingRecord(nullptr);
        return std::unique_ptr<TCatLabelStyleItem>(read.release());
    }
};

QImage WhiteImage(int w = 400, int h = 300)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Counts each pixel that is not exactly white, the pale edge pixels of antialiased text included.
// The rectangle is cut to the image first, so an area reaching past the border is allowed and one
// fully outside gives 0.
int InkIn(const QImage &image, const QRect &rect)
{
    int count = 0;
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

} // namespace

TEST_F(LabelStyleTest, FieldItemComposesBeforeValueAfterCaptionAndUnits)
{
    TCustomQXField *field = Sample.Field("PF_Flow");
    field->SetTabCaption(QStringLiteral("V"));
    field->SetUnits(QStringLiteral("kg/h"));
    struct TCase {
        const char *Name;
        QString Value, Before, After;
        bool Hide, Caption, Units;
        QString Expected;
    };
    // The cases show when a space is put in. Between caption and text before, none is added ahead
    // of an equals sign (V=12), but one is added ahead of a bracket or nothing. Before the units,
    // none is added after a blank or a colon (12:kg/h), but one is after other text or none (12]
    // kg/h).
    const TCase cases[] = {
        {"plain", "12", "", " ", true, false, false, "12 "},
        {"caption before =", "12", "=", "", true, true, false, "V=12"},
        {"caption before blank text", "12", "", "", true, true, false, "V 12"},
        {"caption before other text", "12", "(", ")", true, true, false, "V (12)"},
        {"blank hidden", "  ", "(", ")", true, true, true, ""},
        {"blank shown", "  ", "(", ")", false, false, false, "()"},
        {"units after blank", "12", "", " ", true, false, true, "12 kg/h"},
        {"units after :", "12", "", ":", true, false, true, "12:kg/h"},
        {"units after other", "12", "", "]", true, false, true, "12] kg/h"},
        {"units after empty", "12", "", "", true, false, true, "12 kg/h"},
        {"value trimmed", " 12 ", "<", ">", true, false, false, "<12>"},
    };
    for (const TCase &c : cases) {
        Sample.Values[QStringLiteral("PF_Flow")] = c.Value;
        // A new item for each case, so no setting carries over from the case before. The value
        // comes from the table through the field.
        TLabelFieldItem item(field);
        item.SetTextBefore(c.Before);
        item.SetTextAfter(c.After);
        item.SetHideIfEmpty(c.Hide);
        item.SetAddTabCaption(c.Caption);
        item.SetAddUnits(c.Units);
        EXPECT_EQ(item.GetDisplayText(), c.Expected) << c.Name;
    }
    // An item made without a field is an orphan: it has no value to show and gives an empty text
    // instead of failing.
    TLabelFieldItem orphan;
    EXPECT_EQ(orphan.GetDisplayText(), QString());
    EXPECT_TRUE(orphan.IsOrphan());
}

TEST_F(LabelStyleTest, StoredValuesAreKeptInRange)
{
    TLabelRow row;
    EXPECT_EQ(row.GetAlign(), 2);
    EXPECT_EQ(row.GetBorderStyle(), 0);
    struct TCase {
        qint32 Set, Align, Border;
    };
    // Values below the range are raised to its lower end, which is 1 for the alignment and 0 for
    // the frame, so -3 reads back as 1 and 0. Values up to 9 pass unchanged in both.
    for (const TCase &c : {TCase{0, 1, 0}, TCase{-3, 1, 0}, TCase{3, 3, 3}, TCase{9, 9, 9}}) {
        row.SetAlign(c.Set);
        row.SetBorderStyle(c.Set);
        EXPECT_EQ(row.GetAlign(), c.Align) << c.Set;
        EXPECT_EQ(row.GetBorderStyle(), c.Border) << c.Set;
    }
    TCatLabelStyleItem style;
    EXPECT_EQ(style.GetDisplayStyle(), 0);
    // The display style takes 5 as it is, while 300, -1 and 255 all read back as UndefInt. So 255
    // cannot serve as a style number.
    for (auto [set, read] : {std::pair{300, UndefInt}, {-1, UndefInt}, {UndefInt, UndefInt}, {5, 5}, {255, UndefInt}}) {
        style.SetDisplayStyle(set);
        EXPECT_EQ(style.GetDisplayStyle(), read) << set;
    }
}

TEST_F(LabelStyleTest, RowTextJoinsNonEmptyPartsAndHidesWhenAllItemsHide)
{
    auto style = NewStyle();
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_DN");
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_Flow");
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_Length");
    TLabelRow &row = *style->TopRows()[0];
    Sample.Values = {{"PF_DN", "DN20"}, {"PF_Length", "3.5"}};
    // The two spaces have two sources: the first is the default text after PF_DN, the second joins
    // the parts. PF_Flow is blank and hidden, so it adds no text and no joining space. With
    // trimming off, the default space after 3.5 stays as well.
    EXPECT_EQ(row.GetDisplayText(), QStringLiteral("DN20  3.5"));
    row.SetDelBeginAndEndSpaces(false);
    EXPECT_EQ(row.GetDisplayText(), QStringLiteral("DN20  3.5 "));
    EXPECT_FALSE(row.IsEmptyRow());
    Sample.Values.clear();
    EXPECT_TRUE(row.IsEmptyRow());
    // An item that shows its texts when blank keeps the row.
    style->FindFieldItem(QStringLiteral("PF_Flow"))->SetHideIfEmpty(false);
    EXPECT_FALSE(row.IsEmptyRow());
}

TEST_F(LabelStyleTest, ResetForRecordMakesItemsOfShownFieldsAndOneRowPerGroup)
{
    // A field hidden as a column gets no item, which leaves PF_DN and PF_Length in record order.
    Sample.Field("PF_Flow")->SetColumnVisible(false);
    auto style = NewStyle();
    ASSERT_EQ(style->GetItemCount(), 2);
    EXPECT_EQ(style->GetItem(0)->FieldName(), QStringLiteral("PF_DN"));
    EXPECT_EQ(style->GetItem(1)->FieldName(), QStringLiteral("PF_Length"));
    for (auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide})
        EXPECT_EQ(style->Rows(group).size(), 1u);
    // The same record again changes nothing.
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_DN");
    // The control added just before must survive, so a reset with the record already in use may
    // not rebuild the rows.
    style->ResetForRecord(Sample.Record);
    EXPECT_EQ(style->TopRows()[0]->GetControlCount(), 1);
    // Another record drops the old items with their controls.
    TSampleRecord other({"PF_Room"});
    style->ResetForRecord(other.Record);
    ASSERT_EQ(style->GetItemCount(), 1);
    EXPECT_EQ(style->TopRows()[0]->GetControlCount(), 0);
}

TEST_F(LabelStyleTest, StyleTravelsWithItemsAndAllThreeRowGroups)
{
    auto style = NewStyle();
    style->SetSymbol(QStringLiteral("Leitung"));
    style->SetDisplayStyle(4);
    TLabelFieldItem *flow = style->FindFieldItem(QStringLiteral("PF_Flow"));
    // The settings are moved away from what a new item or row has: the text after is a blank by
    // default, empty items hide and rows trim their ends. A value lost in the stream would then
    // show up as its default.
    flow->SetTextBefore(QStringLiteral("V="));
    flow->SetTextAfter(QString());
    flow->SetHideIfEmpty(false);
    flow->SetAddUnits(true);
    flow->SetAddTabCaption(true);
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_DN");
    AddControl(*style, TCatLabelStyleItem::grTop, 1, "PF_Flow");
    AddControl(*style, TCatLabelStyleItem::grBottom, 0, "PF_Length");
    AddControl(*style, TCatLabelStyleItem::grSide, 0, "PF_Flow");
    AddControl(*style, TCatLabelStyleItem::grSide, 0, "PF_DN");
    style->TopRows()[1]->SetAlign(3);
    style->TopRows()[1]->SetBorderStyle(6);
    style->TopRows()[1]->SetWholeRowBorder(false);
    style->BottomRows()[0]->SetDelBeginAndEndSpaces(false);

    auto read = RoundTrip(*style, Sample.Record);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetSymbol(), QStringLiteral("Leitung"));
    EXPECT_EQ(read->GetDisplayStyle(), 4);
    ASSERT_EQ(read->GetItemCount(), 3);
    TLabelFieldItem *readFlow = read->FindFieldItem(QStringLiteral("PF_Flow"));
    ASSERT_TRUE(readFlow);
    // The stream cannot carry the field itself. The read item is bound to the field of the loading
    // record with the same name, so the very same pointer is expected.
    EXPECT_EQ(readFlow->GetField(), Sample.Field("PF_Flow"));
    EXPECT_EQ(readFlow->GetTextBefore(), QStringLiteral("V="));
    EXPECT_EQ(readFlow->GetTextAfter(), QString());
    EXPECT_FALSE(readFlow->GetHideIfEmpty());
    EXPECT_TRUE(readFlow->GetAddUnits());
    EXPECT_TRUE(readFlow->GetAddTabCaption());
    ASSERT_EQ(read->TopRows().size(), 2u);
    ASSERT_EQ(read->BottomRows().size(), 1u);
    ASSERT_EQ(read->SideRows().size(), 1u);
    const TLabelRow &second = *read->TopRows()[1];
    EXPECT_EQ(second.GetAlign(), 3);
    EXPECT_EQ(second.GetBorderStyle(), 6);
    EXPECT_FALSE(second.GetWholeRowBorder());
    EXPECT_FALSE(read->BottomRows()[0]->GetDelBeginAndEndSpaces());
    ASSERT_EQ(read->SideRows()[0]->GetControlCount(), 2);
    // Controls show the read style's own items.
    EXPECT_EQ(read->SideRows()[0]->GetControl(0)->GetLabelField(), readFlow);
    // PF_Length stands in the bottom row only, so the search by field has one possible answer.
    // PF_Flow and PF_DN each appear in two groups.
    EXPECT_EQ(read->FindControlOfField(Sample.Field("PF_Length")), read->BottomRows()[0]->GetControl(0));

    // A copy binds its controls to its own items.
    std::unique_ptr<TCatLabelStyleItem> copy(CopyOf(*read));
    // Both styles have a PF_Flow item. A control copied along with its old pointer would show the
    // item of the style it was copied from, and would dangle once that style is deleted.
    TLabelFieldControl *copied = copy->SideRows()[0]->GetControl(0);
    EXPECT_EQ(copied->GetLabelField(), copy->FindFieldItem(QStringLiteral("PF_Flow")));
    EXPECT_NE(copied->GetLabelField(), readFlow);
    EXPECT_FALSE(copy->BottomRows()[0]->GetDelBeginAndEndSpaces());
}

TEST_F(LabelStyleTest, ReadingAgainstAChangedRecordDropsLostFieldsAndAddsNewOnes)
{
    auto style = NewStyle();
    for (auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide}) {
        // PF_Flow is placed before PF_DN in each group, so dropping the lost field also has to
        // move the remaining control from index 1 to index 0.
        AddControl(*style, group, 0, "PF_Flow");
        AddControl(*style, group, 0, "PF_DN");
    }
    // The record no longer has PF_Flow, hides PF_Length and has a new PF_Kv.
    TSampleRecord changed({"PF_DN", "PF_Kv", "PF_Length"});
    changed.Field("PF_Length")->SetVisible(false);
    auto read = RoundTrip(*style, changed.Record);
    ASSERT_TRUE(read);
    // Stored were PF_DN, PF_Flow and PF_Length. PF_Flow is missing from the record and PF_Length
    // is invisible, so both go; PF_Kv is new and gets an item with default texts. That leaves
    // PF_DN and PF_Kv.
    ASSERT_EQ(read->GetItemCount(), 2);
    EXPECT_EQ(read->GetItem(0)->FieldName(), QStringLiteral("PF_DN"));
    EXPECT_EQ(read->GetItem(1)->FieldName(), QStringLiteral("PF_Kv"));
    EXPECT_EQ(read->GetItem(1)->GetTextAfter(), QStringLiteral(" "));
    for (auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide}) {
        ASSERT_EQ(read->Rows(group).size(), 1u);
        ASSERT_EQ(read->Rows(group)[0]->GetControlCount(), 1) << int(group);
        EXPECT_EQ(read->Rows(group)[0]->GetControl(0)->GetLabelField(), read->GetItem(0));
    }
    // Without a record nothing is bound.
    auto unbound = RoundTrip(*style, nullptr);
    ASSERT_TRUE(unbound);
    // With no loading record the items find no fields and are dropped, and the controls go with
    // them. The rows themselves stay, so TopRows()[0] can still be read.
    EXPECT_EQ(unbound->GetItemCount(), 0);
    EXPECT_EQ(unbound->TopRows()[0]->GetControlCount(), 0);
}

TEST_F(LabelStyleTest, DamagedStylesFailWithStreamErrors)
{
    auto style = NewStyle();
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_DN");
    TObjectStream stream;
    stream.WriteObject(style.get());
    const QByteArray good = stream.MemoryData();
    // Every truncation and a huge count fail as stream errors, never otherwise.
    QList<QByteArray> damaged;
    // The lengths run 1, 4, 7 and so on and stay below the full size, so the undamaged stream is
    // not in the list.
    for (int n = 1; n < good.size(); n += 3)
        damaged << good.left(n);
    QByteArray huge = good;
    // The item count follows the catalogue record and the display style byte.
    TObjectStream probe;
    TCatLabelStyleItem empty;
    probe.WriteObject(&empty);
    // An empty style ends in four counts of 4 bytes: its items, then the rows of the three groups.
    // The item count therefore starts 16 bytes before the end. The offset fits the other stream
    // too, since neither style has a symbol or other entry data set that would change the length
    // before it. A field added after the counts would shift this.
    const qsizetype countAt = probe.MemoryData().size() - 4 * 4;
    // In little-endian order these bytes are 2147483647, the largest 32-bit count. Reading must
    // reject it as a stream error and not try to allocate that many items.
    huge.replace(countAt, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    damaged << huge;
    // Set once for all the reads. EXPECT_THROW does not leave the test when it fails, so the
    // clearing after the loop is still reached.
    TCatLabelStyleItem::SetLoadingRecord(Sample.Record);
    for (const QByteArray &bytes : damaged) {
        TObjectStream in;
        in.Write(bytes.constData(), bytes.size());
        in.SetPosition(0);
        EXPECT_THROW(in.ReadObjectOf<TCatLabelStyleItem>(), EStreamError) << bytes.size();
    }
    TCatLabelStyleItem::SetLoadingRecord(nullptr);
}

TEST_F(LabelStyleTest, FramesOfRoundedTopAndBottomRowsTakeTheWiderRow)
{
    auto style = NewStyle();
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_DN");
    AddControl(*style, TCatLabelStyleItem::grTop, 1, "PF_Flow");
    // Styles 6 and 7 in neighbouring rows form one box, rounded above and below, so both frames
    // must share their left and right edges. With the whole-row border off, the width otherwise
    // follows each row's own text.
    style->TopRows()[0]->SetBorderStyle(6);
    style->TopRows()[1]->SetBorderStyle(7);
    for (auto &row : style->TopRows())
        row->SetWholeRowBorder(false);
    Sample.Values = {{"PF_DN", "DN20"}, {"PF_Flow", "Durchfluss 1234,5"}};
    QImage image = WhiteImage();
    QPainter painter(&image);
    const auto frames = style->GroupFrames(painter, TCatLabelStyleItem::grTop, 10, 50, 200, false);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Left, frames[1].Left);
    EXPECT_EQ(frames[0].Right, frames[1].Right);
    const qint32 wide = MarkupTextWidth(painter, style->TopRows()[1]->GetDisplayText());
    // The second row has the longer text, so it sets the width for both frames: its text width
    // plus G on either side.
    EXPECT_EQ(frames[0].Right - frames[0].Left, wide + 2 * style->MeasureConstants(painter, false).G);
    EXPECT_EQ(frames[1].Top, frames[0].Bottom);

    // A side frame under a row of another style follows its own alignment.
    style->TopRows()[0]->SetBorderStyle(1);
    // With style 1 in the first row the pair is broken up. Each frame goes back to its own text,
    // and the one around DN20 becomes the narrower.
    const auto own = style->GroupFrames(painter, TCatLabelStyleItem::grTop, 10, 50, 200, false);
    EXPECT_LT(own[0].Right - own[0].Left, own[1].Right - own[1].Left);
}

TEST_F(LabelStyleTest, FramePathsFollowTheirStyles)
{
    // The values are style, left, right, top and bottom. The box runs from (10, 20) to (110, 40),
    // so (60, 30) is its centre and its width is 100; the width check allows one unit more.
    const TLabelFrame base{0, 10, 110, 20, 40};
    struct TCase {
        qint32 Style;
        bool Empty;
        QPointF Inside;
    };
    for (const TCase &c : {TCase{0, true, {}}, TCase{1, false, {60, 30}}, TCase{2, false, {60, 30}}, TCase{4, false, {60, 30}},
                           TCase{5, false, {60, 30}}, TCase{6, false, {60, 30}}, TCase{7, false, {60, 30}},
                           TCase{8, false, {60, 30}}, TCase{9, false, {60, 30}}}) {
        TLabelFrame frame = base;
        frame.Style = c.Style;
        const QPainterPath path = TCatLabelStyleItem::FramePath(frame, 20, 1);
        EXPECT_EQ(path.isEmpty(), c.Empty) << c.Style;
        if (!c.Empty) {
            EXPECT_TRUE(path.contains(c.Inside)) << c.Style;
            EXPECT_LE(path.boundingRect().width(), 101) << c.Style;
        }
    }
    // Rounded top corners (6) leave the top-left corner outside, rounded bottom ones (7) the bottom-left.
    TLabelFrame top = base, bottom = base;
    top.Style = 6;
    bottom.Style = 7;
    // The points (11, 21) and (11, 39) lie one unit inside the left corners, above and below. A
    // square corner contains such a point and a rounded one cuts it off.
    EXPECT_FALSE(TCatLabelStyleItem::FramePath(top, 20, 1).contains(QPointF(11, 21)));
    EXPECT_TRUE(TCatLabelStyleItem::FramePath(top, 20, 1).contains(QPointF(11, 39)));
    EXPECT_FALSE(TCatLabelStyleItem::FramePath(bottom, 20, 1).contains(QPointF(11, 39)));
    EXPECT_TRUE(TCatLabelStyleItem::FramePath(bottom, 20, 1).contains(QPointF(11, 21)));
}

TEST_F(LabelStyleTest, DrawLabelPutsTheRowsOnTheirSideAndSizesTheLabel)
{
    auto style = NewStyle();
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_DN");
    AddControl(*style, TCatLabelStyleItem::grTop, 1, "PF_Flow");
    AddControl(*style, TCatLabelStyleItem::grBottom, 0, "PF_Length");
    style->TopRows()[0]->SetBorderStyle(1);
    Sample.Values = {{"PF_DN", "DN20"}, {"PF_Flow", "0,25"}, {"PF_Length", "3,5"}};
    struct TCase {
        quint8 Position;
        QRect Inked, Clean;
    };
    // The end point is (200, 150); the leader comes from (200, 290). Turned, the top rows lie left
    // of the end point and the bottom row right of it.
    const TCase cases[] = {
        {2, QRect(203, 100, 80, 45), QRect(100, 100, 95, 45)},
        {1, QRect(120, 100, 77, 45), QRect(205, 100, 95, 45)},
        {4, QRect(160, 60, 38, 85), QRect(230, 60, 60, 85)},
        {8, QRect(160, 155, 38, 85), QRect(160, 60, 38, 85)},
    };
    for (const TCase &c : cases) {
        QImage image = WhiteImage();
        QPainter painter(&image);
        // The areas in the table depend on the text size, so the font is set here and not left to
        // the default.
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        TDrawDevice device(painter);
        // Drawing writes the measured size into the label, which is where the height and width
        // checks below get their values.
        TLabelObject label;
        style->DrawLabel(device, 200, 290, 2, &label, c.Position, 200, 150);
        // Painting is ended before the pixels are read from the image.
        painter.end();
        EXPECT_GT(InkIn(image, c.Inked), 20) << int(c.Position);
        EXPECT_EQ(InkIn(image, c.Clean), 0) << int(c.Position);
        // Two top rows and one bottom row of height h, the width W + 2g.
        EXPECT_EQ(label.GetAbove(), 2 * label.GetBelow()) << int(c.Position);
        EXPECT_GT(label.GetWidth(), label.GetBelow()) << int(c.Position);
    }
}

TEST_F(LabelStyleTest, EmptyRowsTakeNoSpaceOnDrawingsButDoInThePreview)
{
    auto style = NewStyle();
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_DN");
    AddControl(*style, TCatLabelStyleItem::grTop, 1, "PF_Flow");
    AddControl(*style, TCatLabelStyleItem::grBottom, 0, "PF_Length");
    Sample.Values = {{"PF_DN", "DN20"}};
    QImage image = WhiteImage();
    QPainter painter(&image);
    TDrawDevice device(painter);
    TLabelObject label;
    // PF_Flow and PF_Length are blank, so only the first top row takes space: one H above the
    // shelf and nothing below.
    style->DrawLabel(device, 0, 0, 2, &label, 2, 100, 100);
    const qint32 h = style->MeasureConstants(painter, false).H;
    EXPECT_EQ(label.GetAbove(), h);
    EXPECT_EQ(label.GetBelow(), 0);
    // Position 0 is the preview. The same blank rows count there, giving two H above and one
    // below, so they can still be seen and reached for editing.
    style->DrawLabel(device, 0, 0, 2, &label, 0, 100, 100);
    EXPECT_EQ(label.GetAbove(), 2 * h);
    EXPECT_EQ(label.GetBelow(), h);
}

TEST_F(LabelStyleTest, SideRowsWidenTheLabelAndRaiseItsHeights)
{
    auto style = NewStyle();
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_DN");
    // Four side rows against one filled top row: the side column is the taller part and sets the
    // height of the label.
    for (int row = 0; row < 4; ++row)
        AddControl(*style, TCatLabelStyleItem::grSide, row, "PF_Flow");
    Sample.Values = {{"PF_DN", "DN20"}, {"PF_Flow", "x"}};
    QImage image = WhiteImage();
    QPainter painter(&image);
    TDrawDevice device(painter);
    TLabelObject label;
    style->DrawLabel(device, 0, 0, 2, &label, 2, 100, 100);
    const TLabelLayoutConstants c = style->MeasureConstants(painter, false);
    ASSERT_TRUE(c.HasSide);
    // The side column is at least as wide as a W, so a narrow text such as x does not shrink it
    // further.
    EXPECT_EQ(c.S, std::max(MarkupTextWidth(painter, QStringLiteral("x")), MarkupTextWidth(painter, QStringLiteral("W"))));
    EXPECT_EQ(label.GetWidth(), c.W + 2 * c.G + c.S + 3 * c.G);
    // The four side rows are shared evenly about the shelf, two H above and two below, although
    // there is only one top row and the bottom row is empty.
    EXPECT_EQ(label.GetAbove(), 2 * c.H);
    EXPECT_EQ(label.GetBelow(), 2 * c.H);
}

TEST_F(LabelStyleTest, LayoutPlacesRowsAboutTheShelfAndControlsSideBySide)
{
    auto style = NewStyle();
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_DN");
    AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_Flow");
    AddControl(*style, TCatLabelStyleItem::grTop, 1, "PF_Length");
    AddControl(*style, TCatLabelStyleItem::grBottom, 0, "PF_Length");
    style->TopRows()[0]->SetAlign(1);
    Sample.Values = {{"PF_DN", "DN20"}, {"PF_Flow", "0,25"}, {"PF_Length", "3,5"}};
    QImage image = WhiteImage();
    QPainter painter(&image);
    // The left edge is 10 and the shelf lies at y = 100. Two top rows stack upwards from it, so
    // the first starts at 100 - 2 H and the second ends at 100, where the bottom row begins.
    const TLabelLayoutConstants c = style->Layout(painter, 10, 100);
    const TLabelRow &first = *style->TopRows()[0];
    const TLabelRow &second = *style->TopRows()[1];
    EXPECT_EQ(first.Top, 100 - 2 * c.H);
    EXPECT_EQ(second.Top + second.Height, 100);
    EXPECT_EQ(style->BottomRows()[0]->Top, 100);
    EXPECT_EQ(first.TextLeft, 10 + c.G);
    // Centred: half the free width.
    EXPECT_EQ(second.TextLeft, 10 + c.G + (c.W - second.TextWidth) / 2);
    const QRect a = first.GetControl(0)->Bounds, b = first.GetControl(1)->Bounds;
    EXPECT_EQ(a.left(), first.TextLeft);
    // The gap is the width of the one space that joins the parts in the row's text. Were the two
    // to differ, the controls would drift away from the drawn text.
    EXPECT_EQ(b.left(), a.left() + a.width() + MarkupTextWidth(painter, QStringLiteral(" ")));
    // Only the outer ends of a row are trimmed: the first control at its start, the last at its
    // end. The blanks between the controls stay.
    EXPECT_TRUE(first.GetControl(0)->TrimStart);
    EXPECT_TRUE(first.GetControl(1)->TrimEnd);
    EXPECT_EQ(first.ControlAt(b.center()), first.GetControl(1));
    EXPECT_EQ(style->RowAt(a.center()), &first);
    // The point is at the right end of the text column, beyond the short centred text of the
    // second row. RowBandAt answers for the whole width of a row, so it still finds it.
    EXPECT_EQ(style->RowBandAt(QPoint(10 + c.G + c.W - 1, second.Top + 1)), &second);
}

// ------------------------------------------------------------------ catalogue wiring

struct LabelStyleCatalogueTest : LabelStyleTest {
    // Styles in the catalogue point to Sample.Record. Sample belongs to the base fixture and is
    // destroyed after Cat, so that pointer stays good for as long as the styles live.
    TCustomCat Cat;
    QTemporaryDir Folder;
    QString File() const { return Folder.filePath(QStringLiteral("Test_Dane.lab")); }
};

TEST_F(LabelStyleCatalogueTest, AnEmptyCatalogueGetsTheStandardStyleForItsRecord)
{
    // Nothing has been stored under this name yet, so loading finds no styles and makes the
    // standard one itself.
    LoadStyleCatalogue(File(), &Cat, Sample.Record);
    ASSERT_EQ(Cat.GetCount(), 1);
    auto *style = dynamic_cast<TCatLabelStyleItem *>(Cat.GetCatItem(0));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetSymbol(), QStringLiteral("STANDARD"));
    EXPECT_EQ(style->GetDescription(), QStringLiteral("Standart-Beschriftungsstil."));
    EXPECT_TRUE(style->GetPredefinied());
    EXPECT_EQ(style->GetItemRecord(), Sample.Record);
    EXPECT_EQ(style->GetItemCount(), 3);
    EXPECT_EQ(Cat.GetCurrentItem(), style);
    // Loading must clear the shared record setting again, as RoundTrip does for itself.
    EXPECT_EQ(TCatLabelStyleItem::LoadingRecord(), nullptr);
}

TEST_F(LabelStyleCatalogueTest, StylesComeBackFromTheirFileAndStandardIsCurrent)
{
    struct TCase {
        const char *Name;
        QStringList Symbols;
        QStringList Expected;
        QString Current;
    };
    const TCase cases[] = {
        {"only style renamed", {"Meine"}, {"STANDARD"}, "STANDARD"},
        {"two styles kept", {"B", "STANDARD"}, {"B", "STANDARD"}, "STANDARD"},
        {"no standard: the first", {"B", "C"}, {"B", "C"}, "B"},
    };
    for (const TCase &c : cases) {
        TCustomCat written;
        for (const QString &symbol : c.Symbols) {
            // The style is released because the catalogue is to keep it. Deleting it here as well
            // would free it twice.
            auto *style = NewStyle().release();
            style->SetSymbol(symbol);
            style->FindFieldItem(QStringLiteral("PF_DN"))->SetTextBefore(QStringLiteral("DN "));
            written.AddItem(style, true);
        }
        // Each case writes to the same file name, replacing the styles of the case before.
        ASSERT_TRUE(written.StoreToFile(File(), &LabelStyleFileVerInfo(), true)) << c.Name;
        TCustomCat read;
        LoadStyleCatalogue(File(), &read, Sample.Record);
        QStringList symbols;
        for (qint32 i = 0; i < read.GetCount(); ++i)
            symbols << read.GetCatItem(i)->GetSymbol();
        // A single style comes back as STANDARD whatever it was called. With several, the names
        // and their order are kept, and the current one is STANDARD if it is there, else the
        // first: B and C give B.
        EXPECT_EQ(symbols, c.Expected) << c.Name;
        ASSERT_TRUE(read.GetCurrentItem()) << c.Name;
        EXPECT_EQ(read.GetCurrentItem()->GetSymbol(), c.Current) << c.Name;
        auto *first = dynamic_cast<TCatLabelStyleItem *>(read.GetCatItem(0));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->GetItemRecord(), Sample.Record);
        if (c.Symbols.size() > 1)
            EXPECT_EQ(first->FindFieldItem(QStringLiteral("PF_DN"))->GetTextBefore(), QStringLiteral("DN ")) << c.Name;
    }
}

TEST_F(LabelStyleCatalogueTest, FilesAreLeftAloneWhileTheSwitchIsOff)
{
    TCustomCat written;
    auto *style = NewStyle().release();
    style->SetSymbol(QStringLiteral("B"));
    written.AddItem(style, true);
    // Two styles go into the file, neither called STANDARD. Had the file been read in spite of the
    // switch, the catalogue would hold B and C rather than one standard style.
    auto *second = NewStyle().release();
    second->SetSymbol(QStringLiteral("C"));
    written.AddItem(second, true);
    ASSERT_TRUE(written.StoreToFile(File(), &LabelStyleFileVerInfo(), true));
    LabelStyleFilesEnabled() = false;
    LoadStyleCatalogue(File(), &Cat, Sample.Record);
    EXPECT_EQ(ProjectItemServices().LabelStyleFileVerInfo(), nullptr);
    // Switched on again before the assertion that can end the test early, because the switch is
    // shared and would stay off for the tests that follow.
    LabelStyleFilesEnabled() = true;
    ASSERT_EQ(Cat.GetCount(), 1);
    EXPECT_EQ(Cat.GetCatItem(0)->GetSymbol(), QStringLiteral("STANDARD"));
}

TEST_F(LabelStyleCatalogueTest, PredefinedStylesCannotBeDeletedAndNewOnesAreBound)
{
    SetupStyleCatalogue(nullptr, &Cat, Sample.Record);
    LoadStyleCatalogue(File(), &Cat, Sample.Record);
    QList<qint64> numbers;
    QVariantList args;
    // The hook takes the message in place of a box that would wait for a user. The previous hook
    // is kept and put back at the end.
    const TMessageCaptureHook previous = SetMessageCaptureHook([&](const TMessageBoxRequest &r) {
        numbers << r.Number;
        args = r.Args;
    });
    bool canDelete = true;
    Cat.OnDeleteItemQuery(&Cat, Cat.GetCatItem(0), canDelete);
    EXPECT_FALSE(canDelete);
    EXPECT_EQ(numbers, QList<qint64>{198935});
    EXPECT_EQ(args.value(0).toString(), QStringLiteral("STANDARD"));

    TCatItem *made = nullptr;
    Cat.OnGetNewItem(&Cat, made);
    // The handler only makes the style and does not insert it, so the test has to own and delete
    // it.
    std::unique_ptr<TCatItem> owned(made);
    auto *style = dynamic_cast<TCatLabelStyleItem *>(made);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetItemRecord(), Sample.Record);
    made->SetTyp(5);
    // Starts as false, so the true expected below can only come from the handler. The handler also
    // sets the type back from 5 to 0.
    bool canInsert = false;
    Cat.OnInsertItemQuery(&Cat, made, canInsert);
    EXPECT_TRUE(canInsert);
    EXPECT_EQ(made->GetTyp(), 0);
    // A new style is not predefined, so its deletion is allowed and no second message appears; the
    // count of numbers stays at 1.
    canDelete = true;
    Cat.OnDeleteItemQuery(&Cat, made, canDelete);
    EXPECT_TRUE(canDelete);
    EXPECT_EQ(numbers.size(), 1);
    SetMessageCaptureHook(previous);
}

TEST_F(LabelStyleCatalogueTest, ProjectModulesGetRealStylesBoundToTheirRecord)
{
    const auto &make = ProjectItemServices().NewLabelStyleItem;
    // The factory is a replaceable entry of the project services. It must be filled in before it
    // is called, which registering the graph classes in the fixture comes ahead of.
    ASSERT_TRUE(make);
    std::unique_ptr<TCatItem> item(make(&Cat, Sample.Record));
    auto *style = dynamic_cast<TCatLabelStyleItem *>(item.get());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetItemRecord(), Sample.Record);
    EXPECT_EQ(style->GetItemCount(), 3);
    EXPECT_EQ(ProjectItemServices().LabelStyleFileVerInfo(), &LabelStyleFileVerInfo());
}

// A project module's own catalogue comes set up by the label-style module: its standard style
// cannot be deleted, a new style is bound to the module's record, and the module's dialog edits
// and views it.
TEST_F(LabelStyleCatalogueTest, AProjectModulesCatalogueIsEditedThroughTheLabelStyleModule)
{
    // The catalogue comes filled and wired from the module's own constructor, with no call to
    // LoadStyleCatalogue or SetupStyleCatalogue here.
    TDM_CustomDatItemWithLabelStyles module;
    TCustomCat *cat = module.Cat_LabelStyles;
    ASSERT_EQ(cat->GetCount(), 1);
    EXPECT_EQ(cat->GetEditCatDlg(), DM_CatLabelStyles().CatDlg);
    EXPECT_EQ(cat->GetViewCatDlg(), DM_CatLabelStyles().CatDlg);
    ASSERT_TRUE(cat->OnDeleteItemQuery);
    QList<qint64> numbers;
    const TMessageCaptureHook previous =
        SetMessageCaptureHook([&numbers](const TMessageBoxRequest &r) { numbers << r.Number; });
    bool canDelete = true;
    cat->OnDeleteItemQuery(cat, cat->GetCatItem(0), canDelete);
    // The old hook goes back before the next assertions, since the lambda refers to a local list
    // that must not be used after the test returns.
    SetMessageCaptureHook(previous);
    EXPECT_FALSE(canDelete) << "the standard style stays";
    EXPECT_EQ(numbers, QList<qint64>{198935});
    ASSERT_TRUE(cat->OnGetNewItem);
    TCatItem *made = nullptr;
    cat->OnGetNewItem(cat, made);
    std::unique_ptr<TCatItem> owned(made);
    auto *style = dynamic_cast<TCatLabelStyleItem *>(made);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetItemRecord(), module.R_Item);
}

TEST_F(LabelStyleCatalogueTest, TheCurrentStyleTravelsByItsSymbol)
{
    LoadStyleCatalogue(File(), &Cat, Sample.Record);
    auto *other = NewStyle().release();
    other->SetSymbol(QStringLiteral("Zweite"));
    Cat.AddItem(other, true);
    struct TCase {
        QString Stored;
        QString Current;
    };
    for (const TCase &c : {TCase{"Zweite", "Zweite"}, TCase{"Fehlt", "STANDARD"}, TCase{"", "STANDARD"}}) {
        TObjectStream stream;
        stream.WriteString(c.Stored);
        stream.SetPosition(0);
        // Cleared first, so a current style found afterwards was chosen by LoadCurrentStyle and is
        // not left over from the case before.
        Cat.SetCurrentItem(nullptr);
        LoadCurrentStyle(stream, &Cat);
        ASSERT_TRUE(Cat.GetCurrentItem()) << c.Stored.toStdString();
        EXPECT_EQ(Cat.GetCurrentItem()->GetSymbol(), c.Current);
        TObjectStream back;
        // What is written is the symbol of the style in use, not the one read. After Fehlt, which
        // is not in the catalogue, the stream holds STANDARD.
        StoreCurrentStyle(back, &Cat);
        back.SetPosition(0);
        EXPECT_EQ(back.ReadString(), c.Current);
    }
}

TEST_F(LabelStyleTest, EveryFrameStyleDrawsAroundItsRowOnADrawing)
{
    // Three top rows, one bottom row and a side column; each label shows the frame styles in turn.
    Sample.Values = {{"PF_DN", "DN 20"}, {"PF_Flow", "125,4"}, {"PF_Length", "12,5"}};
    Sample.Field("PF_Flow")->SetTabCaption(QStringLiteral("m"));
    Sample.Field("PF_Flow")->SetUnits(QStringLiteral("kg/h"));
    QImage image = WhiteImage(900, 700);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    painter.setBrush(QColor(255, 255, 224));
    TDrawDevice device(painter);
    for (int kind = 0; kind < 10; ++kind) {
        auto style = NewStyle();
        style->SetDisplayStyle(kind % 2 ? 4 : 0);
        style->FindFieldItem(QStringLiteral("PF_Flow"))->SetAddTabCaption(true);
        style->FindFieldItem(QStringLiteral("PF_Flow"))->SetTextBefore(QStringLiteral("="));
        style->FindFieldItem(QStringLiteral("PF_Flow"))->SetAddUnits(true);
        // The default top row is removed so that AddControl builds the three rows from scratch.
        // Row 2 gets two controls, which puts a joined text into a frame as well.
        style->TopRows().clear();
        AddControl(*style, TCatLabelStyleItem::grTop, 0, "PF_DN");
        AddControl(*style, TCatLabelStyleItem::grTop, 1, "PF_Flow");
        AddControl(*style, TCatLabelStyleItem::grTop, 2, "PF_Length");
        AddControl(*style, TCatLabelStyleItem::grTop, 2, "PF_DN");
        AddControl(*style, TCatLabelStyleItem::grBottom, 0, "PF_Length");
        AddControl(*style, TCatLabelStyleItem::grSide, 0, "PF_DN");
        AddControl(*style, TCatLabelStyleItem::grSide, 1, "PF_Length");
        for (auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide})
            for (auto &row : style->Rows(group)) {
                row->SetBorderStyle(kind);
                row->SetWholeRowBorder(false);
            }
        style->TopRows()[1]->SetAlign(1);
        style->TopRows()[2]->SetAlign(3);
        // Ten labels in two columns and five lines. Frame style 5 is in the right column of the
        // third line, at x = 30 + 440 = 470 and y = 20 + 2 * 135 = 290.
        const int x = 30 + (kind % 2) * 440, y = 20 + (kind / 2) * 135;
        TLabelObject label;
        // Style 4 is drawn with position 1, which puts the label to the left of the end point. Its
        // end point is moved 300 to the right to make room.
        style->DrawLabel(device, x, y + 110, 2, &label, kind == 4 ? 1 : 2, x + 40 + (kind == 4 ? 300 : 0), y + 70);
        // For style 4 the end point is the right edge, so the box starts one label width before
        // it; for the others it is the left edge. The height runs from above the shelf to below
        // it.
        const QRect box(x + 40 + (kind == 4 ? 300 - label.GetWidth() : 0), y + 70 - label.GetAbove(), label.GetWidth(),
                        label.GetAbove() + label.GetBelow());
        EXPECT_GT(InkIn(image, box), 100) << kind;
        // Three top rows are more than the two side rows need, so the side column does not raise
        // the height here.
        EXPECT_EQ(label.GetAbove(), 3 * style->MeasureConstants(painter, false).H) << kind;
    }
    painter.end();
    // The picture is kept only if the variable names a folder; the checks above do not depend on
    // it.
    if (const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS"); !dir.isEmpty())
        image.save(QDir(dir).filePath(QStringLiteral("label-styles-frames.png")));
}

// ------------------------------------------------------------------ editor rules

struct LabelEditorTest : LabelStyleTest {
    // Members of the derived fixture are set up after the base, so Sample is ready when NewStyle
    // uses it.
    std::unique_ptr<TCatLabelStyleItem> Style = NewStyle();
    TLabelLayoutConstants C;
    static constexpr qint32 Ox = 40, Oy = 100;
    QImage Image = WhiteImage();
    LabelEditorTest()
    {
        Style->TopRows().clear();
        Style->BottomRows().clear();
        Style->SideRows().clear();
        AddControl(*Style, TCatLabelStyleItem::grTop, 0, "PF_DN");
        AddControl(*Style, TCatLabelStyleItem::grTop, 0, "PF_Flow");
        AddControl(*Style, TCatLabelStyleItem::grTop, 1, "PF_Length");
        AddControl(*Style, TCatLabelStyleItem::grBottom, 0, "PF_Flow");
        Style->TopRows()[0]->SetAlign(TLabelRow::alRight);
        Style->TopRows()[1]->SetAlign(TLabelRow::alLeft);
        Style->BottomRows()[0]->SetAlign(TLabelRow::alRight);
        Sample.Values = {{"PF_DN", "DN20"}, {"PF_Flow", "0,25"}, {"PF_Length", "3,5"}};
        Layout();
    }
    // Drops empty rows, then computes C and the bounds of rows and controls anew. Drop places are
    // found from these stored bounds, so tests call this again after changing the rows and before
    // asking for a place.
    void Layout()
    {
        NormalizeLabelRows(*Style);
        QPainter painter(&Image);
        C = Style->Layout(painter, Ox, Oy);
    }
    // Uses the same Ox and Oy as Layout. With another origin the points would be compared with
    // bounds that lie elsewhere.
    TLabelDropPlace At(const QPoint &p) const { return FindDropPlace(*Style, C, Ox, Oy, p); }
    TLabelFieldItem *Field(const char *name) const { return Style->FindFieldItem(QString::fromLatin1(name)); }
};

TEST_F(LabelEditorTest, DropPlacesFollowRowsControlsAndTheGapsAroundThem)
{
    const TLabelRow &first = *Style->TopRows()[0], &bottom = *Style->BottomRows()[0];
    const QRect dn = first.GetControl(0)->Bounds;
    // Insert is the index within a row: left of a control's middle gives its own index, right of
    // it the next. Row -1 asks for a new row before the first, and row 1 in a bottom group of one
    // row asks for a new one after the last.
    const struct {
        const char *Name;
        QPoint Point;
        bool Valid;
        TCatLabelStyleItem::TGroup Group;
        qint32 Row, Insert;
    } cases[] = {
        {"left half of the first control", QPoint(dn.left() + 1, dn.center().y()), true, TCatLabelStyleItem::grTop, 0, 0},
        {"right half of the first control", QPoint(dn.right() - 1, dn.center().y()), true, TCatLabelStyleItem::grTop, 0, 1},
        {"just above the first top row", QPoint(first.TextLeft + 2, first.Top - 2), true, TCatLabelStyleItem::grTop, -1, 0},
        {"just below the last bottom row", QPoint(bottom.TextLeft + 2, bottom.Top + bottom.Height + 2), true,
         TCatLabelStyleItem::grBottom, 1, 0},
        {"far above the rows", QPoint(first.TextLeft + 2, first.Top - 3 * C.H), false, TCatLabelStyleItem::grTop, 0, 0},
        {"right of the side column", QPoint(Ox + C.W + 6 * C.G + C.S + 5, Oy), false, TCatLabelStyleItem::grTop, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TLabelDropPlace place = At(c.Point);
        EXPECT_EQ(place.Valid, c.Valid);
        // An invalid place has no meaningful group or row, so those columns are fillers in the
        // last two cases.
        if (!c.Valid)
            continue;
        EXPECT_EQ(place.Group, c.Group);
        EXPECT_EQ(place.Row, c.Row);
        EXPECT_EQ(place.Insert, c.Insert);
    }
}

TEST_F(LabelEditorTest, AFieldDroppedAboveTheFirstTopRowMakesARowWithTheSecondRowsAlignment)
{
    const TLabelRow &first = *Style->TopRows()[0];
    const TLabelDropPlace place = At(QPoint(first.TextLeft + 2, first.Top - 2));
    // Exactly one source is given. A field item with no control makes a new control, while a
    // control with no field item, as in the next test, is moved or removed.
    TLabelFieldControl *added = DropLabelControl(*Style, place, nullptr, Field("PF_Length"));
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(Style->TopRows().size(), 3u);
    const TLabelRow &row = *Style->TopRows()[0];
    EXPECT_EQ(row.GetControlCount(), 1);
    EXPECT_EQ(row.GetControl(0), added);
    // The new row takes the alignment of the row that was first and is now second. A new row would
    // be centred by default, so right alignment shows that it was copied.
    EXPECT_EQ(row.GetAlign(), TLabelRow::alRight);
    EXPECT_EQ(added->DisplayState, TLabelFieldControl::dsNormal);
    // Below the last bottom row: a new last row aligned like the row before it.
    Layout();
    // Taken after laying out again, since the first drop added a row and the earlier bounds no
    // longer hold.
    const TLabelRow &bottom = *Style->BottomRows()[0];
    DropLabelControl(*Style, At(QPoint(bottom.TextLeft + 2, bottom.Top + bottom.Height + 2)), nullptr, Field("PF_DN"));
    ASSERT_EQ(Style->BottomRows().size(), 2u);
    EXPECT_EQ(Style->BottomRows()[1]->GetAlign(), TLabelRow::alRight);
}

TEST_F(LabelEditorTest, APreviewControlMovesOrLeavesTheLabel)
{
    // Moved behind the other control of its row.
    TLabelFieldControl *dn = Style->TopRows()[0]->GetControl(0);
    const QRect flow = Style->TopRows()[0]->GetControl(1)->Bounds;
    // The test goes on with the returned control and does not touch dn again, so a move may also
    // be done by making a new control.
    TLabelFieldControl *moved = DropLabelControl(*Style, At(QPoint(flow.right() - 1, flow.center().y())), dn, nullptr);
    ASSERT_EQ(Style->TopRows()[0]->GetControlCount(), 2);
    EXPECT_EQ(Style->TopRows()[0]->GetControl(1), moved);
    EXPECT_EQ(moved->GetLabelField(), Field("PF_DN"));
    // Dropped outside any drop place, or on the field list (no place), it leaves the label.
    const struct {
        const char *Name;
        TLabelDropPlace Place;
    } cases[] = {
        {"outside", At(QPoint(Ox + C.W + 6 * C.G + C.S + 5, Oy))},
        {"field list", TLabelDropPlace{}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(c.Place.Valid);
        Layout();
        TLabelFieldControl *control = Style->FindControlOfField(Sample.Field("PF_Length"));
        // The first case has removed the control, and Layout has then dropped its empty row. For
        // the second case AddControl makes row 1 again and puts a new control there.
        if (!control)
            control = AddControl(*Style, TCatLabelStyleItem::grTop, 1, "PF_Length");
        TLabelEditorMarks marks;
        marks.SetCurrent(control);
        EXPECT_EQ(DropLabelControl(*Style, c.Place, control, nullptr), nullptr);
        // The marks hold plain pointers to controls. They have to be told when a control leaves
        // the label, or the current one would point to something no longer there.
        marks.Forget(control);
        EXPECT_EQ(Style->FindControlOfField(Sample.Field("PF_Length")), nullptr);
        EXPECT_EQ(marks.Current(), nullptr);
    }
}

TEST_F(LabelEditorTest, EmptyRowsGoAtTheNextLayoutAndEveryGroupKeepsARow)
{
    Style->RemoveControl(Style->TopRows()[1]->GetControl(0));
    Style->RemoveControl(Style->BottomRows()[0]->GetControl(0));
    // Removing the last control leaves the row in place, so row indexes stay valid until the rows
    // are normalized.
    ASSERT_EQ(Style->TopRows().size(), 2u);
    // Returns true when rows were changed. The empty second top row goes, but the empty bottom row
    // stays, being the only one of its group.
    EXPECT_TRUE(NormalizeLabelRows(*Style));
    EXPECT_EQ(Style->TopRows().size(), 1u);
    for (const auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide})
        EXPECT_EQ(Style->Rows(group).size(), 1u) << int(group);
    EXPECT_EQ(Style->BottomRows()[0]->GetControlCount(), 0);
    // Laid out again, the groups keep one row each.
    Layout();
    for (const auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide})
        EXPECT_EQ(Style->Rows(group).size(), 1u) << int(group);
    EXPECT_EQ(Style->TopRows()[0]->GetControlCount(), 2);
}

TEST(LabelEditorRules, FieldListEntriesShowADifferingSampleOnly)
{
    // The sample is added when it differs from the caption, and an empty sample differs too: Länge
    // gives an entry with empty brackets.
    const struct {
        const char *Caption, *Sample, *Entry;
    } cases[] = {{"DN", "DN", "DN"}, {"DN", "DN 20", "DN - (DN 20)"}, {"Länge", "", "Länge - ()"}};
    for (const auto &c : cases)
        EXPECT_EQ(LabelFieldListText(QString::fromUtf8(c.Caption), QString::fromUtf8(c.Sample)), QString::fromUtf8(c.Entry));
}

TEST_F(LabelEditorTest, TheMouseHighlightsControlsWithoutChangingTheCurrentOne)
{
    TLabelFieldControl *a = Style->TopRows()[0]->GetControl(0), *b = Style->TopRows()[0]->GetControl(1);
    TLabelEditorMarks marks;
    marks.SetCurrent(a);
    // Control a stays current throughout. Under the mouse it takes the combined state, and when
    // the mouse leaves it returns to plain current, while b returns to normal.
    const struct {
        TLabelFieldControl *Under;
        quint8 A, B;
    } moves[] = {
        {b, TLabelFieldControl::dsCurrent, TLabelFieldControl::dsUnderMouse},
        {a, TLabelFieldControl::dsCurrentUnderMouse, TLabelFieldControl::dsNormal},
        {nullptr, TLabelFieldControl::dsCurrent, TLabelFieldControl::dsNormal},
    };
    for (const auto &m : moves) {
        marks.SetUnderMouse(m.Under);
        EXPECT_EQ(marks.Current(), a);
        EXPECT_EQ(marks.UnderMouse(), m.Under);
        EXPECT_EQ(a->DisplayState, m.A);
        EXPECT_EQ(b->DisplayState, m.B);
    }
    // A new current control under the mouse.
    marks.SetUnderMouse(b);
    // The control is already under the mouse when it becomes current, so both marks must combine.
    // The former current one loses its mark in the same call.
    marks.SetCurrent(b);
    EXPECT_EQ(a->DisplayState, TLabelFieldControl::dsNormal);
    EXPECT_EQ(b->DisplayState, TLabelFieldControl::dsCurrentUnderMouse);
}

namespace {

// The style editor's records name rows' alignments and frames and the style's display style by
// their captions, through the drawing module's look-ups.
TEST_F(LabelStyleTest, ModuleRecordsShowRowsAndStylesByTheirCaptions)
{
    // Creates the look-ups that turn the numbers into captions, so it has to live as long as the
    // fields are read.
    const auto graph = std::make_unique<TDM_Graph>();
    TDM_CatLabelStyles &dm = DM_CatLabelStyles();
    // The records belong to a shared module that outlives this test, so their links to local
    // objects are removed at the end of the scope.
    struct TUnlink {
        ~TUnlink()
        {
            for (TQXDBRecord *record : {DM_CatLabelStyles().R_Row, DM_CatLabelStyles().R_CatItem})
                record->LinkObjectQuiet(nullptr);
        }
    } unlink;
    TLabelRow row;
    row.SetAlign(TLabelRow::alRight);
    row.SetBorderStyle(6);
    dm.R_Row->LinkObject(&row);
    EXPECT_EQ(dm.PF_Align->GetText(), QStringLiteral("Rechtsbündig"));
    EXPECT_EQ(dm.PF_BorderStyle->GetText(), QStringLiteral("Oben abger."));
    // A caption chosen in the box becomes the row's value.
    const struct {
        TPropertyLookUpField *Field;
        const char *Caption;
        qint32 Align, Border;
    } choices[] = {{dm.PF_Align, "Linksbündig", TLabelRow::alLeft, 6}, {dm.PF_BorderStyle, "Unter. Rahment. abger.", 1, 9},
                   {dm.PF_BorderStyle, "Ohne Rahmen", 1, 0}};
    // The choices build on each other in the same row. The first sets the alignment to left and
    // keeps frame 6; the next two change the frame to 9 and then 0 and leave the alignment at 1.
    for (const auto &choice : choices) {
        choice.Field->SetAsString(QString::fromUtf8(choice.Caption));
        EXPECT_EQ(row.GetAlign(), choice.Align) << choice.Caption;
        EXPECT_EQ(row.GetBorderStyle(), choice.Border) << choice.Caption;
    }

    // Room label styles offer the room subset of display styles; the others all six.
    auto style = NewStyle();
    // The casts give both look-ups one common type, without which the two tuples could not stand
    // in the same list.
    for (const auto &[typ, lookUp, count] :
         {std::tuple{0, static_cast<TCustomLookUp *>(graph->LUp_LabelStyle), 6},
          std::tuple{1, static_cast<TCustomLookUp *>(graph->SLUp_RoomLabelStyle), 3}}) {
        style->SetTyp(typ);
        // The same style is linked in both rounds with only its type changed. It is unlinked
        // first, so the second link is a real change and not a repeat of the same object.
        dm.R_CatItem->LinkObjectQuiet(nullptr);
        dm.R_CatItem->LinkObject(style.get());
        EXPECT_EQ(dm.PF_DisplayStyle->LookUp(), lookUp) << typ;
        EXPECT_EQ(dm.PF_DisplayStyle->LookUp()->GetCount(), count) << typ;
    }
    style->SetDisplayStyle(5);
    style->SetSymbol(QStringLiteral("KURZ"));
    // The fields read from the linked style at the time of the call, so values set directly on it
    // show without linking again.
    EXPECT_EQ(dm.PF_DisplayStyle->GetText(), QStringLiteral("5"));
    EXPECT_EQ(dm.PF_Symbol->GetText(), QStringLiteral("KURZ"));
    dm.PF_DisplayStyle->SetAsString(QStringLiteral("1"));
    EXPECT_EQ(style->GetDisplayStyle(), 1);
    // A style without display style shows none.
    style->SetDisplayStyle(300);
    // 300 is out of range and reads back as UndefInt, which the field shows as an empty text and
    // not as a number.
    EXPECT_TRUE(dm.PF_DisplayStyle->GetText().isEmpty());
}

} // namespace
