/*
 * Checks how a record presents its fields as columns: which are shown on which device, how wide
 * they are, how a layout is copied, and how two items are compared by a column. The fixture
 * creates a record in an example module, and AddField appends fields that read their values from
 * whatever item the record is linked to. Comparisons therefore work by linking the record to one
 * item after the other and then back. Further tests cover view formats that are stored and loaded,
 * field descriptions, and the sort and format dialogs, whose user interface is replaced by a
 * function.
 */
#include "FieldTestDoubles.h"
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "records/viewformats/RecordColumns.h"
#include "records/viewformats/RecordViewFormats.h"
#include "records/viewformats/SortFormatDialog.h"

#include <memory>

namespace {

// An item with one number and one text, as a record links to it.
class TValueItem : public TLinesItem {
public:
    TValueItem(double number, const QString &text) : Number(number), Text(text) {}
    double Number;
    QString Text;
};

// Reads the number or the text of the linked item.
class TItemField : public TQXField {
public:
    TItemField(QObject *owner, int kind) : TQXField(owner), Kind(kind) {}
    int GetDataKind() const override { return Kind; }
    // Without a suitable item a number field yields an invalid QVariant and not 0. The comparison
    // test for a value that is no number depends on this.
    QVariant GetAsVariant() override
    {
        if (Kind == QXDataKind::String)
            return Item() ? Item()->Text : QString();
        return Item() ? QVariant(Item()->Number) : QVariant();
    }
    QString GetText() override { return Item() ? Item()->Text : QString(); }
    QString GetDisplayText() override { return GetText(); }
    bool IsNull() override { return !Item(); }
    // The cast gives null both when nothing is linked and when the linked object is of another
    // class, so the methods above have one case to handle for both.
    TValueItem *Item() const { return dynamic_cast<TValueItem *>(GetLinkedObject()); }
    int Kind;
};

class RecordColumns : public ::testing::Test {
protected:
    TDM_Example Module;
    TQXDBRecord *Record = nullptr;

    void SetUp() override
    {
        Record = new TQXDBRecord(&Module);
        Record->setObjectName(QStringLiteral("R_Rows"));
    }
    TQXField *AddField(const QString &name, qint32 width, int kind = QXDataKind::String)
    {
        auto *field = new TItemField(&Module, kind);
        field->setObjectName(name);
        field->SetTabDisplayLength(width);
        field->SetRecord(Record);
        return field;
    }
    // These are the current widths, which fitting changes. The designed widths are separate and
    // feed GetTotalWidth(), so a test can see that one moves while the other stays.
    QList<qint32> CurrentWidths()
    {
        QList<qint32> widths;
        for (int i = 0; i < Record->GetFieldCount(); ++i)
            widths.append(Record->GetField(i)->TabDisplayLength());
        return widths;
    }
};

} // namespace

// The total counts one separator between neighbouring columns: 10 + 20 + 30 + 2 = 62. Fitting
// spreads the difference between the wanted and the designed total over the given fields, in
// proportion to their designed widths.
TEST_F(RecordColumns, FittingDistributesTheDifferenceByDesignedWidths)
{
    struct Case {
        const char *name;
        qint32 width;
        QList<int> given; // field positions taking the difference; empty: all shown fields
        QList<qint32> widths;
        bool fittedBefore = false;
    };
    // For 92 the difference is 30, shared 5, 10 and 15, which gives 15, 30 and 45. For 70 the
    // single given field takes the whole 8 and grows from 20 to 28. For 5 the two separators leave
    // room for three columns of 1, the smallest width allowed. The last case is widened first and
    // must come back to the designed widths without drift.
    const Case cases[] = {
        {"wider, all given", 92, {0, 1, 2}, {15, 30, 45}},
        {"wider, none given", 92, {}, {15, 30, 45}},
        {"wider, one given", 70, {1}, {10, 28, 30}},
        {"narrower never below 1", 5, {0, 1, 2}, {1, 1, 1}},
        {"back to the designed total", 62, {0, 1, 2}, {10, 20, 30}, true},
    };
    for (const Case &c : cases) {
        // Deleting a field takes it out of the record, so the loop runs from the last to the
        // first; counting upwards would skip fields as the rest move down.
        for (int i = Record->GetFieldCount() - 1; i >= 0; --i)
            delete Record->GetField(i);
        AddField(QStringLiteral("PF_A"), 10);
        AddField(QStringLiteral("PF_B"), 20);
        AddField(QStringLiteral("PF_C"), 30);
        EXPECT_EQ(Record->GetTotalWidth(), 62) << c.name;
        if (c.fittedBefore)
            Record->FitToWidth(92, {});
        QList<TCustomQXField *> given;
        for (int i : c.given)
            given.append(Record->GetField(i));
        Record->FitToWidth(c.width, given);
        EXPECT_EQ(CurrentWidths(), c.widths) << c.name;
        EXPECT_EQ(Record->GetTotalWidth(), 62) << c.name << ": designed widths stay";
    }
}

// Hiding the record empties its columns without touching the fields, so showing it again restores
// both, with a total of 10 + 20 + 1 = 31.
TEST_F(RecordColumns, InvisibleRecordShowsNothing)
{
    AddField(QStringLiteral("PF_A"), 10);
    AddField(QStringLiteral("PF_B"), 20);
    Record->SetVisible(false);
    EXPECT_EQ(Record->GetShownCount(), 0);
    EXPECT_EQ(Record->GetTotalWidth(), 0);
    Record->SetVisible(true);
    EXPECT_EQ(Record->GetShownCount(), 2);
    EXPECT_EQ(Record->GetTotalWidth(), 31);
}

// Two independent switches are mixed: PF_NoColumn is no column anywhere, while PF_Screen is barred
// from the printer by its view format. The lists are dropped after the format was changed, so that
// the queries below work on freshly built ones.
TEST_F(RecordColumns, ListsPerDeviceFollowTheFieldFormats)
{
    TQXField *both = AddField(QStringLiteral("PF_Both"), 5);
    TQXField *screenOnly = AddField(QStringLiteral("PF_Screen"), 5);
    TQXField *noColumn = AddField(QStringLiteral("PF_NoColumn"), 5);
    noColumn->SetColumnVisible(false);
    screenOnly->SetHasViewFormat(true);
    screenOnly->GetViewFormat()->SetIVPrinter(false);
    Record->DropVisibleFieldLists();

    EXPECT_EQ(Record->GetShownCountOn(iv_Screen), 2);
    EXPECT_EQ(Record->GetShownCountOn(iv_Printer), 1);
    EXPECT_EQ(Record->GetShownFieldOn(iv_Printer, 0), both);
    EXPECT_EQ(Record->GetColumnCountOn(iv_Printer), 2);
    // A device number without a list gives a count of 0 instead of an error.
    EXPECT_EQ(Record->GetShownCountOn(7), 0);
    EXPECT_EQ(Record->ShownIndexOfField(screenOnly), 1);
    EXPECT_EQ(Record->ShownIndexOfField(noColumn), -1);
    // Looking for a neighbour passes over fields that are no columns: behind index 1 there is just
    // PF_NoColumn, so the answer is null, as it is at both ends.
    EXPECT_EQ(Record->GetNextColumnField(0), screenOnly);
    EXPECT_EQ(Record->GetPrevColumnField(1), both);
    EXPECT_EQ(Record->GetPrevColumnField(0), nullptr);
    EXPECT_EQ(Record->GetNextColumnField(1), nullptr);
    EXPECT_EQ(Record->GetNextColumnField(2), nullptr);
}

// Giving the record a view format gives its fields formats too and links them as children in field
// order. Storing or loading the record's format thus carries the formats of the fields along.
TEST_F(RecordColumns, RecordFormatLinksTheFieldFormatsAndRestoresThem)
{
    TQXField *a = AddField(QStringLiteral("PF_A"), 5);
    TQXField *b = AddField(QStringLiteral("PF_B"), 5);
    Record->SetHasViewFormat(true);
    EXPECT_EQ(Record->GetViewFormat()->ChildCount(), 2);
    // Rebuilding does not add the links again.
    Record->RebuildViewFormat();
    ASSERT_EQ(Record->GetViewFormat()->ChildCount(), 2);
    EXPECT_EQ(Record->GetViewFormat()->ChildFormat(1), b->GetViewFormat());

    // The hidden state is stored, then changed back in memory, so that only loading can hide PF_B
    // again. PF_A must come through unchanged.
    b->GetViewFormat()->SetIVScreen(false);
    TObjectStream s;
    TDBRecordViewFormat *format = Record->GetViewFormat();
    format->StoreViewFormat(s, format->GetDisplayDevice(), false, false);
    b->GetViewFormat()->SetIVScreen(true);
    EXPECT_TRUE(b->IsVisibleOnDevice(iv_Screen));
    s.SetPosition(0);
    format->LoadViewFormat(s, format->GetDisplayDevice(), false, false);
    EXPECT_FALSE(b->IsVisibleOnDevice(iv_Screen));
    EXPECT_FALSE(b->IsVisibleByViewFormat());
    EXPECT_TRUE(a->IsVisibleOnDevice(iv_Screen));

    // A field that goes takes its link with it.
    delete b;
    EXPECT_EQ(Record->GetViewFormat()->ChildCount(), 1);
    a->SetHasViewFormat(false);
    EXPECT_EQ(Record->ViewFormatNode()->ChildCount(), 0);
}

// A field can take its width from a source field instead of its own. Fitting has to end that,
// because a width computed for this record must neither change the source nor be overridden by it.
TEST_F(RecordColumns, WidthsComeFromTheSourceFieldUntilFitted)
{
    auto *source = new TQXField(&Module);
    source->SetTabDisplayLength(40);
    TQXField *field = AddField(QStringLiteral("PF_A"), 10);
    AddField(QStringLiteral("PF_B"), 10);
    field->SetSourceField(source);
    // With this bit set, the width is the 40 of the source and not the field's own 10; the total
    // becomes 40 + 10 + 1 = 51.
    field->SetInherOptions(1u << 25);
    EXPECT_EQ(field->TabDisplayLength(), 40);
    EXPECT_EQ(Record->GetTotalWidth(), 51);
    // The difference of 10 goes to the one given field: 40 becomes 50. The bit is cleared in the
    // same step, otherwise the next query would return the 40 of the source again.
    Record->FitToWidth(61, {field});
    EXPECT_EQ(field->TabDisplayLength(), 50);
    EXPECT_EQ(source->TabDisplayLength(), 40);
    EXPECT_EQ(field->InherOptions() & (1u << 25), 0u);

    // A loop of sources is no endless walk.
    source->SetSourceField(field);
    source->SetInherOptions(1u << 25);
    field->SetInherOptions(1u << 25);
    // What matters is that the call returns. No particular width is promised for a loop, so only a
    // lower bound is checked.
    EXPECT_GE(field->TabDisplayLength(), 0);
}

// Fields are paired by position, not by name: PF_X takes the layout of PF_A and PF_Y that of PF_B.
// The flag decides whether the designed width is copied along with the current one.
TEST_F(RecordColumns, CopyingALayout)
{
    TQXField *a = AddField(QStringLiteral("PF_A"), 10);
    TQXField *b = AddField(QStringLiteral("PF_B"), 20);
    b->SetColumnVisible(false);
    a->SetDisplayLength(7);
    Record->FitToWidth(40, {a});

    auto *dest = new TQXDBRecord(&Module);
    auto *tooSmall = new TQXDBRecord(&Module);
    QList<TQXField *> targets;
    for (const char *name : {"PF_X", "PF_Y"}) {
        auto *field = new TQXField(&Module);
        field->setObjectName(QLatin1String(name));
        field->SetTabDisplayLength(3);
        field->SetRecord(dest);
        targets.append(field);
    }
    // The target has no fields at all, so the copy is refused with an exception; a target needs at
    // least as many fields as the source.
    const QString message = MessageOf<Exception>([&] { Record->CopyFieldLayout(tooSmall, true); });
    EXPECT_EQ(message, QStringLiteral("Not enough number of DesRecord.FieldsCount."));

    Record->CopyFieldLayout(dest, false);
    EXPECT_EQ(targets[0]->TabDisplayLength(), a->TabDisplayLength());
    // Without the flag the target keeps its designed width of 3, although its current width is
    // already that of PF_A. The second copy then replaces it with 10.
    EXPECT_EQ(targets[0]->GetDesignedColumnWidth(), 3);
    EXPECT_EQ(targets[0]->DisplayLength(), 7);
    EXPECT_FALSE(targets[1]->HasFlag(QXFieldFlags::ColumnVisible));
    Record->CopyFieldLayout(dest, true);
    EXPECT_EQ(targets[0]->GetDesignedColumnWidth(), 10);
    EXPECT_EQ(dest->GetShownCount(), 1);
}

// CompareByField links the record to the first item, then to the second, reading the field each
// time, and finally links the former object back. The test counts these links.
TEST_F(RecordColumns, ComparingTwoItemsByAField)
{
    TQXField *number = AddField(QStringLiteral("PF_Number"), 5, QXDataKind::Float);
    TQXField *text = AddField(QStringLiteral("PF_Text"), 5);
    struct Case {
        const char *name;
        TQXField *field;
        quint32 flags;
        double n1, n2;
        QString t1, t2;
        int expected;
    };
    // An undefined number sorts before a defined one and equals another undefined one. With the
    // number rule "R9" comes before "R10" because 9 is less than 10; without it the character 9 is
    // greater than 1 and the order turns round.
    const Case cases[] = {
        {"both undefined", number, 0, UndefReal, UndefReal, {}, {}, 0},
        {"undefined first", number, 0, UndefReal, 3.0, {}, {}, -1},
        {"greater", number, 0, 2.5, 1.0, {}, {}, 1},
        {"numbers in texts", text, QXFieldFlags::BuildingItemNoCompare, 0, 0, QStringLiteral("R9"),
         QStringLiteral("R10"), -1},
        {"characters without the number rule", text, 0, 0, 0, QStringLiteral("R9"), QStringLiteral("R10"), 1},
        {"length first", text, QXFieldFlags::LenCompare, 0, 0, QStringLiteral("bb"), QStringLiteral("a"), 1},
        {"equal texts", text, 0, 0, 0, QStringLiteral("x"), QStringLiteral("x"), 0},
    };
    TValueItem home(0, {});
    Record->LinkObjectF(&home);
    int links = 0;
    Record->OnFLinkObject = [&links](TCustomQXDBRecord *) { ++links; };
    for (const Case &c : cases) {
        // The cases share two fields, so the flags of the previous case are cleared before the new
        // ones are set.
        c.field->ChangeFlag(QXFieldFlags::BuildingItemNoCompare | QXFieldFlags::LenCompare, false);
        c.field->ChangeFlag(c.flags, true);
        TValueItem first(c.n1, c.t1), second(c.n2, c.t2);
        links = 0;
        EXPECT_EQ(Record->CompareByField(&first, &second, c.field), c.expected) << c.name;
        EXPECT_EQ(Record->LinkedObject(), &home) << c.name;
        // Two links for the items and one for going back. Fewer would mean a value was read from
        // the wrong item or the old link was not restored through the same path.
        EXPECT_EQ(links, 3) << c.name;
        EXPECT_FALSE(Record->IsComparing());
    }
    TValueItem first(1, {}), second(2, {});
    EXPECT_EQ(Record->CompareByFieldIndex(&first, &second, false, 0), -1);
    // The record has fields 0 and 1, so index 2 and index -1 name no field; the items then count
    // as equal instead of raising an error.
    EXPECT_EQ(Record->CompareByFieldIndex(&first, &second, false, 2), 0);
    EXPECT_EQ(Record->CompareByFieldIndex(&first, &second, true, -1), 0);
}

TEST_F(RecordColumns, AValueThatIsNoNumberRaisesAfterLinkingBack)
{
    TQXField *number = AddField(QStringLiteral("PF_Number"), 5, QXDataKind::Float);
    TValueItem home(0, {});
    Record->LinkObjectF(&home);
    // This object is no TValueItem, so the number field returns an invalid value that cannot be
    // converted. The exception passes through, but the former link and the comparing state must be
    // restored first.
    TStreamableObject nothing;
    EXPECT_THROW(Record->CompareByField(&nothing, &nothing, number), EConvertError);
    EXPECT_EQ(Record->LinkedObject(), &home);
    EXPECT_FALSE(Record->IsComparing());
}

// A description consists of caption and hint. An invisible field is marked with "%-", a missing
// hint is replaced by the caption, and of a longer hint only the part before the first line break
// is used.
TEST_F(RecordColumns, TextsOverTheFields)
{
    TQXField *a = AddField(QStringLiteral("PF_A"), 5);
    TQXField *b = AddField(QStringLiteral("PF_B"), 5);
    a->SetCaption(QStringLiteral("Länge"));
    b->SetCaption(QStringLiteral("Breite"));
    b->SetHint(QStringLiteral("Breite der Fläche\rzweite Zeile"));
    a->SetVisible(false);
    QStringList lines;
    Record->GetFieldDescriptions(lines);
    EXPECT_EQ(lines, QStringList({QStringLiteral("%-Länge - Länge"), QStringLiteral("Breite - Breite der Fläche")}));
    EXPECT_EQ(Record->GetFieldListText(0), QStringLiteral("DM_Example.R_Rows;"));
    // No item is linked in this test, so the field reports null and one such field is enough.
    EXPECT_TRUE(TCustomQXDBRecord::AnyFieldNull({a}));
}

TEST_F(RecordColumns, SortAndFormatDialogCaptionsAndValues)
{
    AddField(QStringLiteral("PF_A"), 5)->SetCaption(QStringLiteral("Raum"));
    TSortFormatRequest seen;
    bool accept = true;
    // The runner is shared state reached through a reference, and the lambda below captures locals
    // of this test. It must not stay installed once the test returns.
    const TScopedValue restoreRunner(SortFormatDialogRunner());
    // Stands in for the dialog: it keeps the request for inspection and writes fixed halves, low 7
    // and high 1. These combine to (1 << 32) | 7.
    SortFormatDialogRunner() = [&](const TSortFormatRequest &request, quint32 &low, quint32 &high) {
        seen = request;
        low = 7;
        high = 1;
        return accept;
    };
    struct Case {
        QString title;
        quint8 mode;
        QString caption;
    };
    // Mode selects the last word of the caption. The dash appears only behind a title with visible
    // text: two spaces stay in front of the word, but without a dash.
    const Case cases[] = {
        {QStringLiteral("Räume"), 0, QStringLiteral("Räume - Formatierung")},
        {QStringLiteral("  "), 1, QStringLiteral("  Sortierung")},
        {QString(), 1, QStringLiteral("Sortierung")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ShowSortFormatDialog(nullptr, Record, c.title, c.mode, 5), (qint64(1) << 32) | 7);
        EXPECT_EQ(seen.Caption, c.caption);
        EXPECT_EQ(seen.Mode, c.mode);
        EXPECT_EQ(seen.Items, QStringList({QStringLiteral("Raum - Raum")}));
    }
    // The sort dialog works with 32 bits. The -2 is widened with its sign, so the high half is all
    // ones, and of the result only the low half returns: 7, without the 1 above it.
    EXPECT_EQ(ShowSortDialog(nullptr, Record, QString(), -2), 7);
    EXPECT_EQ(seen.ValueLow, 0xFFFFFFFEu);
    EXPECT_EQ(seen.ValueHigh, 0xFFFFFFFFu);
    accept = false;
    // When the dialog is not accepted, the value passed in comes back in full, although the runner
    // has already written 7 and 1. Without a runner the same holds.
    EXPECT_EQ(ShowFormatDialog(nullptr, Record, QString(), 0x123456789LL), 0x123456789LL);
    SortFormatDialogRunner() = nullptr;
    EXPECT_EQ(ShowSortDialog(nullptr, Record, QString(), 3), 3);
}

// A column is found by the name of the property its field is bound to. The index counts shown
// columns: PF_Plain is 0, PF_Hidden is left out, so PF_Area is 1.
TEST_F(RecordColumns, ColumnOfABoundProperty)
{
    struct TPropertyField : TItemField {
        using TItemField::TItemField;
        bool IsPropertyField() const override { return true; }
    };
    auto bind = [this](const QString &name, const char *property, bool column) {
        auto *field = new TPropertyField(&Module, QXDataKind::String);
        field->setObjectName(name);
        field->setProperty("ValueProperty", QString::fromLatin1(property));
        field->SetColumnVisible(column);
        field->SetRecord(Record);
    };
    AddField(QStringLiteral("PF_Plain"), 5);
    bind(QStringLiteral("PF_Hidden"), "Length", false);
    bind(QStringLiteral("PF_Area"), " area ", true);
    // Letter case and surrounding spaces do not matter, so "AREA" finds " area ". The hidden field
    // is not found even with its exact name.
    EXPECT_EQ(Record->ColumnIndexOfProperty(QStringLiteral("AREA")), 1);
    EXPECT_EQ(Record->ColumnIndexOfProperty(QStringLiteral("Length")), -1);

    TCustomQXDBRecord *taken = nullptr;
    qint32 line = 1;
    // The line number is counted down by each shown record passed on the way. With 1 this record
    // is passed, leaving 0; at 0 the next call takes it and reports it through the second
    // argument.
    EXPECT_FALSE(Record->TakeNthShown(line, taken));
    EXPECT_EQ(line, 0);
    EXPECT_TRUE(Record->TakeNthShown(line, taken));
    EXPECT_EQ(taken, Record);
}
