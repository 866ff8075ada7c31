/*
 * Exercises how a record links an object, passes the link on to dependent records and refreshes
 * the tables and controls that show it. The fixture builds two records with fields, and its event
 * list keeps the order in which link events arrive from both. Test doubles count resets, value
 * refreshes and posted edits, so a skipped refresh can be told from one that took place. The
 * suspend count and the table refresh mode are shared by the records, so the fixture puts both
 * back after each test. Further tests cover finding fields, settings, hints and price units.
 */
#include "RecordTestDoubles.h"
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectIds.h"
#include "lib/text/NumberedTexts.h"
#include "records/record/FieldCatalogue.h"

#include <QSettings>
#include <QTemporaryDir>
#include "lib/text/TextChecksums.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace {

// A data module with two records: R_Data with fields PF_A, PF_B, PF_C and R_Other with PF_X.
class RecordTest : public ::testing::Test, protected TExampleModule {
protected:
    RecordTest()
    {
        Data = NewRecord(QStringLiteral("R_Data"));
        Other = NewRecord(QStringLiteral("R_Other"));
        A = NewField(Data, QStringLiteral("PF_A"));
        B = NewField(Data, QStringLiteral("PF_B"));
        C = NewField(Data, QStringLiteral("PF_C"));
        X = NewField(Other, QStringLiteral("PF_X"));
        Data->OnLinkObject = [this](TCustomQXDBRecord *r) { Events << r->objectName() + QStringLiteral(":link"); };
        Data->OnFLinkObject = [this](TCustomQXDBRecord *r) { Events << r->objectName() + QStringLiteral(":flink"); };
        // R_Other gets no OnLinkObject handler, so its relinking as a dependent record shows up as
        // "R_Other:flink".
        Other->OnFLinkObject = [this](TCustomQXDBRecord *r) { Events << r->objectName() + QStringLiteral(":flink"); };
    }
    ~RecordTest() override
    {
        // The count outlives the fixture. A test that stopped while suspended would otherwise
        // silence the refreshes of the tests after it, so this resumes until nothing is suspended.
        while (RecordRefreshSuspended())
            ResumeRecordRefresh();
        SetTableRefreshMode(0);
    }

    TTestTextField *NewField(TCustomQXDBRecord *record, const QString &name) { return Add<TTestTextField>(record, name); }
    // Makes R_Other follow R_Data through a container of PF_X.
    TQXFieldContainer *AddContainer()
    {
        // The container sits in R_Data while its field belongs to R_Other; that pairing is what
        // makes the dependency.
        auto *container = new TQXFieldContainer(Module.get());
        container->setObjectName(QStringLiteral("PFC_X"));
        container->SetQXField(X);
        container->SetRecord(Data);
        return container;
    }

    TQXDBRecord *Data = nullptr;
    TQXDBRecord *Other = nullptr;
    TTestTextField *A = nullptr, *B = nullptr, *C = nullptr, *X = nullptr;
    QStringList Events;
    TLinesItem Item1, Item2;
};

TEST_F(RecordTest, EventsOfTheLinkOperations)
{
    struct Case {
        const char *name;
        bool link, flink;
        int operation; // 0 LinkObject, 1 LinkObjectF, 2 LinkObjectQuiet, 3 LinkObjectSilently
        QStringList expected;
    };
    // LinkObject prefers OnLinkObject and falls back to OnFLinkObject when the first is not
    // assigned. LinkObjectF looks at OnFLinkObject alone, so a record with just OnLinkObject stays
    // silent. The quiet and silent forms fire neither, yet still change the linked object.
    const QList<Case> cases = {
        {"both assigned, LinkObject", true, true, 0, {"R_Data:link"}},
        {"only OnFLinkObject, LinkObject", false, true, 0, {"R_Data:flink"}},
        {"neither, LinkObject", false, false, 0, {}},
        {"both assigned, LinkObjectF", true, true, 1, {"R_Data:flink"}},
        {"only OnLinkObject, LinkObjectF", true, false, 1, {}},
        {"both assigned, quiet", true, true, 2, {}},
        {"both assigned, silent", true, true, 3, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, because linking Item1 to a record that already holds it
        // would do nothing and fire no event.
        TQXDBRecord record(Module.get());
        record.setObjectName(QStringLiteral("R_Data"));
        QStringList events;
        if (c.link)
            record.OnLinkObject = [&](TCustomQXDBRecord *) { events << QStringLiteral("R_Data:link"); };
        if (c.flink)
            record.OnFLinkObject = [&](TCustomQXDBRecord *) { events << QStringLiteral("R_Data:flink"); };
        switch (c.operation) {
        case 0: record.LinkObject(&Item1); break;
        case 1: record.LinkObjectF(&Item1); break;
        case 2: record.LinkObjectQuiet(&Item1); break;
        default: record.LinkObjectSilently(&Item1); break;
        }
        EXPECT_EQ(record.LinkedObject(), &Item1);
        EXPECT_EQ(events, c.expected);
        // The same object again changes nothing.
        events.clear();
        record.LinkObject(&Item1);
        record.LinkObjectF(&Item1);
        EXPECT_TRUE(events.isEmpty());
    }
}

TEST_F(RecordTest, LinkingTheLinkedObjectAgainDoesNothing)
{
    AddContainer();
    TTestTable table;
    table.SetQXDBRecord(Data);
    Data->LinkObject(&Item1);
    ASSERT_EQ(table.Resets, 1);
    // Serves as a marker: if R_Data passed its link on again, R_Other would end up with Item1
    // instead of Item2.
    Other->LinkObjectQuiet(&Item2);
    Events.clear();

    Data->LinkObject(&Item1);
    EXPECT_TRUE(Events.isEmpty());
    EXPECT_EQ(Other->LinkedObject(), &Item2) << "dependent record relinked";
    EXPECT_EQ(table.Resets, 1);
}

TEST_F(RecordTest, LinkToNoneFiresAndRelinksButDoesNotRefresh)
{
    AddContainer();
    TTestTable table;
    table.SetQXDBRecord(Data);
    Data->LinkObject(&Item1);
    Events.clear();
    // Baseline after the first link, which did reset the table; linking to none must leave the
    // count there.
    const int resets = table.Resets;

    Data->LinkObject(nullptr);
    EXPECT_EQ(Events, QStringList({"R_Data:link", "R_Other:flink"}));
    EXPECT_EQ(Other->LinkedObject(), nullptr);
    EXPECT_EQ(table.Resets, resets);
}

TEST_F(RecordTest, ContainerMakesTheTargetRecordFollow)
{
    AddContainer();
    // A container of the record's own field makes no self-dependency.
    auto *own = new TQXFieldContainer(Module.get());
    own->setObjectName(QStringLiteral("PFC_A"));
    // Field and container both belong to R_Data here, and a record that followed itself would
    // relink itself.
    own->SetQXField(A);
    own->SetRecord(Data);
    // A second container of the same field must neither list R_Other twice nor relink it twice, so
    // one "R_Other:flink" is expected below.
    AddContainer()->setObjectName(QStringLiteral("PFC_X2"));

    EXPECT_EQ(Data->DependentRecords(), QList<TCustomQXDBRecord *>({Other}));
    Data->LinkObject(&Item1);
    EXPECT_EQ(Other->LinkedObject(), &Item1);
    EXPECT_EQ(Events, QStringList({"R_Data:link", "R_Other:flink"}));
}

TEST_F(RecordTest, LoadedCollectsTheDependentRecordsOfContainers)
{
    TQXDBRecord record(Module.get());
    // While the record is loading, dependencies are not collected as containers arrive. The
    // container below gets its record before its field, so at that moment there is no field to
    // tell which record depends on this one; Loaded works it out afterwards.
    record.BeginLoading();
    auto *container = new TQXFieldContainer(Module.get());
    container->setObjectName(QStringLiteral("PFC_X"));
    container->SetRecord(&record);
    container->SetQXField(X);
    EXPECT_TRUE(record.DependentRecords().isEmpty());
    record.Loaded();
    EXPECT_EQ(record.DependentRecords(), QList<TCustomQXDBRecord *>({Other}));
}

TEST_F(RecordTest, LinkGuardRefusesReentryAndIsClearedAfterAnException)
{
    // The nested LinkObject is refused while the outer one runs, so Item1 stays linked and the
    // handler runs once instead of calling itself without end.
    Data->OnLinkObject = [this](TCustomQXDBRecord *r) {
        Events << QStringLiteral("link");
        r->LinkObject(&Item2);
    };
    Data->LinkObject(&Item1);
    EXPECT_EQ(Data->LinkedObject(), &Item1);
    EXPECT_EQ(Events, QStringList({"link"}));

    // A quiet link from inside the event keeps the outer link guarded.
    Data->OnLinkObject = [this](TCustomQXDBRecord *r) {
        r->LinkObjectQuiet(&Item1);
        r->LinkObject(nullptr);
    };
    // Item2 is linked first, the handler quietly goes back to Item1, and its LinkObject(nullptr)
    // is refused. Had the quiet link cleared the guard, the result would be null.
    Data->LinkObject(&Item2);
    EXPECT_EQ(Data->LinkedObject(), &Item1);

    Data->OnLinkObject = [](TCustomQXDBRecord *) { throw Exception(QStringLiteral("handler failed")); };
    EXPECT_THROW(Data->LinkObject(&Item2), Exception);
    // With this handler gone the fixture's OnFLinkObject takes over, which is why the next link
    // reports "R_Data:flink".
    Data->OnLinkObject = nullptr;
    Events.clear();
    Data->LinkObject(nullptr);
    EXPECT_EQ(Data->LinkedObject(), nullptr) << "guard left set";
    EXPECT_EQ(Events, QStringList({"R_Data:flink"}));
}

TEST_F(RecordTest, LinkStackAndItemWrappers)
{
    AddContainer();
    // An empty stack links to none.
    Data->LinkObject(&Item1);
    Events.clear();
    Data->PopLinkedObject();
    EXPECT_EQ(Data->LinkedObject(), nullptr);
    EXPECT_EQ(Other->LinkedObject(), nullptr);
    EXPECT_EQ(Events, QStringList({"R_Data:flink", "R_Other:flink"}));

    // A wrapper that pushes and pops fires OnFLinkObject on the way back.
    Data->LinkObject(&Item1);
    Events.clear();
    A->Value = QStringLiteral("kept");
    // Linking Item2 for the work leaves no event of its own; the two recorded ones come from the
    // return to Item1.
    Data->ClearItem(&Item2, false, false);
    EXPECT_EQ(Data->LinkedObject(), &Item1);
    EXPECT_EQ(Other->LinkedObject(), &Item1);
    EXPECT_EQ(Events, QStringList({"R_Data:flink", "R_Other:flink"}));
    EXPECT_TRUE(A->Value.isEmpty());

    // Save and restore fire nothing.
    Events.clear();
    // Just A is marked as a formula, so B must not be recalculated.
    A->Formula = true;
    Data->RecalculateItemFormulas(&Item2);
    EXPECT_EQ(A->Recalculations, 1);
    EXPECT_EQ(B->Recalculations, 0);
    EXPECT_EQ(Data->LinkedObject(), &Item1);
    EXPECT_TRUE(Events.isEmpty());

    // Work that raises still relinks the previous object and resumes refreshes.
    B->Value = QStringLiteral("v");
    // The exception leaves ClearItem while Item2 is linked, so the link, the suspend count and the
    // InternallyChanged mark must be undone on that path too.
    B->ThrowOnSet = true;
    EXPECT_THROW(Data->ClearItem(&Item2, true, true), Exception);
    EXPECT_EQ(Data->LinkedObject(), &Item1);
    EXPECT_EQ(Other->LinkedObject(), &Item1);
    EXPECT_FALSE(RecordRefreshSuspended());
    EXPECT_FALSE(B->HasState(QXFieldState::InternallyChanged));
}

TEST(RecordRefreshSuspension, CallsNestAndResumeStopsAtZero)
{
    // The count is shared by the whole program, so the steps below make sense only when it starts
    // at zero.
    ASSERT_FALSE(RecordRefreshSuspended());
    SuspendRecordRefresh();
    SuspendRecordRefresh();
    // Takes the count from 2 to 1, which still means suspended.
    ResumeRecordRefresh();
    EXPECT_TRUE(RecordRefreshSuspended());
    ResumeRecordRefresh();
    // One resume too many: the count stays at 0. At -1, the next suspend would merely bring it
    // back to 0 and suspend nothing.
    ResumeRecordRefresh();
    EXPECT_EQ(RecordRefreshSuspendCount(), 0);
    SuspendRecordRefresh();
    EXPECT_TRUE(RecordRefreshSuspended()) << "an extra resume went below zero";
    ResumeRecordRefresh();
}

TEST_F(RecordTest, RefreshViewsReachesTablesAndControlsAsAsked)
{
    struct Case {
        int fieldIndex;
        bool fieldsOnly;
        int tableResets;
        QList<int> valueRefreshes; // per field A, B, C
    };
    // Index -1 stands for the whole record: every field's controls, and the tables too unless
    // fieldsOnly is set. Index 1 refreshes the control of B and leaves tables alone. Index 5 lies
    // past the three fields and does nothing, where GetField would raise.
    const QList<Case> cases = {
        {-1, false, 1, {1, 1, 1}},
        {-1, true, 0, {1, 1, 1}},
        {1, false, 0, {0, 1, 0}},
        {5, false, 0, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fieldIndex);
        SCOPED_TRACE(c.fieldsOnly);
        // Made anew for each case, so the counters start at zero and the earlier table has left
        // the record.
        TTestTable table;
        table.SetQXDBRecord(Data);
        TTestControl ca, cb, cc;
        ca.SetQXField(A);
        cb.SetQXField(B);
        cc.SetQXField(C);
        Data->RefreshViews(c.fieldIndex, c.fieldsOnly);
        EXPECT_EQ(table.Resets, c.tableResets);
        EXPECT_EQ(QList<int>({ca.Values, cb.Values, cc.Values}), c.valueRefreshes);
        // Refreshing views asks controls for their values, not for their settings.
        EXPECT_EQ(ca.Settings + cb.Settings + cc.Settings, 0);
    }
}

TEST_F(RecordTest, TableRefreshModeAndVisibility)
{
    struct Case {
        quint8 mode;
        int resets, invalidates;
    };
    // Mode 0 resets the tables, mode 1 merely invalidates them and mode 2 does neither.
    const QList<Case> cases = {{0, 1, 0}, {1, 0, 1}, {2, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        TTestTable follows, own;
        // Set before the record is assigned. This table takes its visibility from the record and
        // gets one such call in each mode, while the other table gets none.
        follows.SetVisibleAsRecord(true);
        follows.SetQXDBRecord(Data);
        own.SetQXDBRecord(Data);
        SetTableRefreshMode(c.mode);
        Data->RefreshViews(-1, false);
        EXPECT_EQ(follows.Resets, c.resets);
        EXPECT_EQ(follows.Invalidates, c.invalidates);
        EXPECT_EQ(own.Resets, c.resets);
        EXPECT_EQ(follows.VisibleCalls, 1);
        EXPECT_EQ(own.VisibleCalls, 0);
    }
    // The last case left mode 2 behind.
    SetTableRefreshMode(0);
    TTestTable follows;
    follows.SetVisibleAsRecord(true);
    follows.SetQXDBRecord(Data);
    // Hiding the record also hides the table that follows it, and a hidden record counts no lines.
    Data->SetVisible(false);
    EXPECT_FALSE(follows.Shown);
    EXPECT_EQ(Data->GetLinesCount(), 0);
}

TEST_F(RecordTest, SuspendedRecordsRefreshNothing)
{
    TTestTable table;
    table.SetQXDBRecord(Data);
    TTestControl control;
    control.SetQXField(A);
    {
        // Two nested suspensions; both end with this block, in reverse order.
        TRecordRefreshSuspension outer;
        TRecordRefreshSuspension inner;
        // These three calls ask for refreshes in different ways. None of them is made up for when
        // the suspension ends: the counts are still 0 after the block, and the next RefreshViews
        // adds exactly one.
        Data->LinkObject(&Item1);
        Data->RefreshViews(-1, false);
        Data->SetBackGroundColor(255);
    }
    EXPECT_EQ(table.Resets, 0);
    EXPECT_EQ(control.Values, 0);
    Data->RefreshViews(-1, false);
    EXPECT_EQ(table.Resets, 1);
    EXPECT_EQ(control.Values, 1);
}

TEST_F(RecordTest, TablesRegisterOnceAndLeaveWhenEitherSideIsFreed)
{
    auto table = std::make_unique<TTestTable>();
    table->SetQXDBRecord(Data);
    // SetQXDBRecord has already registered the table, so this second call must not list it twice.
    Data->RegisterTable(table.get());
    EXPECT_EQ(Data->RegisteredTables().size(), 1);
    // A freed table has to take itself off the record's list, or the next refresh would call a
    // deleted object.
    table.reset();
    EXPECT_TRUE(Data->RegisteredTables().isEmpty());

    TTestTable survivor;
    survivor.SetQXDBRecord(Data);
    // Assigning another record moves the table: it leaves the first list and joins the second.
    survivor.SetQXDBRecord(Other);
    EXPECT_TRUE(Data->RegisteredTables().isEmpty());
    EXPECT_EQ(Other->RegisteredTables().size(), 1);
    // The other direction: a freed record clears the pointer in the tables still registered with
    // it.
    delete Other;
    Other = nullptr;
    EXPECT_EQ(survivor.QXDBRecord(), nullptr);
}

TEST_F(RecordTest, SecondFieldOfTheSameNameStaysOutside)
{
    // Catches the message boxes, so that their numbers and arguments can be compared.
    TBoxCapture boxes;
    // Both spellings clash with PF_A, because field names are compared without regard to case.
    for (const QString &name : {QStringLiteral("PF_A"), QStringLiteral("pf_a")}) {
        auto *twin = new TTestTextField(Module.get());
        twin->setObjectName(name);
        twin->SetRecord(Data);
        // The refused field ends up with no record at all, and the field count stays at 3.
        EXPECT_EQ(twin->Record(), nullptr);
        EXPECT_FALSE(Data->ContainsField(twin));
    }
    EXPECT_EQ(Data->GetFieldCount(), 3);
    EXPECT_EQ(boxes.Numbers, QList<qint64>({67451, 67451}));
    // The message names the field as the newcomer spells it, after the name of its module.
    EXPECT_EQ(boxes.Args.value(1), QVariantList({QStringLiteral("DM_Example.pf_a")}));
    EXPECT_EQ(LoadNumberedTextFmt(67451, boxes.Args.value(0)),
              QStringLiteral("Das Feld !BDM_Example.PF_A!b ist schon angeschloßen."));
}

TEST_F(RecordTest, FieldsLeaveOnFreeAndMoveBetweenRecords)
{
    delete B;
    EXPECT_EQ(Data->GetFieldCount(), 2);
    EXPECT_EQ(Data->FindFieldByNameIndexed(QStringLiteral("PF_B")), nullptr);
    // R_Other already holds PF_X at index 0, so C arrives at index 1.
    C->SetRecord(Other);
    EXPECT_EQ(Data->IndexOfField(C), -1);
    EXPECT_EQ(Other->IndexOfField(C), 1);
    EXPECT_EQ(C->GetIndex(), 1);

    // QPointer turns null when its object is deleted, so it can be asked after the record is gone.
    // A belongs to R_Data and goes with it; X belongs to R_Other and stays.
    QPointer<TQXField0> a(A), x(X);
    delete Data;
    Data = nullptr;
    EXPECT_TRUE(a.isNull()) << "a record frees its fields";
    EXPECT_FALSE(x.isNull());
}

TEST_F(RecordTest, FieldListOrderAndIndexErrors)
{
    EXPECT_EQ(Data->GetField(1), B);
    // C moves from the end to the front and shifts the others: C, A, B.
    C->SetIndex(0);
    EXPECT_EQ(Data->GetField(0), C);
    EXPECT_EQ(Data->GetField(2), B);
    // Index 3 equals the count and is already out of range; a bad index raises instead of
    // answering null.
    EXPECT_THROW(Data->GetField(3), EListError);
    EXPECT_THROW(Data->GetRawItem(-1), EListError);
}

TEST_F(RecordTest, FindersMatchOrAnswerNone)
{
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("pf_b")), B);
    EXPECT_EQ(Data->FindFieldByNameIndexed(QStringLiteral("PF_B")), B);
    EXPECT_EQ(Data->FindFieldByNameId(Crc32OfText(QStringLiteral("PF_C"))), C);
    EXPECT_EQ(Data->FindFieldByShortId(Crc16OfText(QStringLiteral("PF_A"))), A);
    // The key is a checksum over the text "TDM_Example" and the field name, joined with nothing
    // between them.
    EXPECT_EQ(Data->FindFieldByKey(Crc32OfText(QStringLiteral("TDM_ExamplePF_B"))), B);
    // A path is the module name, a backslash and the field name, matched without regard to case.
    // The bare field name further down is not a path and finds nothing.
    EXPECT_EQ(Data->FindFieldByPath(QStringLiteral("dm_example\\pf_c")), C);
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("PF_X")), nullptr);
    EXPECT_EQ(Data->FindFieldByNameIndexed(QStringLiteral("PF_X")), nullptr);
    EXPECT_EQ(Data->FindFieldByNameId(Crc32OfText(QStringLiteral("PF_X"))), nullptr);
    EXPECT_EQ(Data->FindFieldByKey(0), nullptr);
    EXPECT_EQ(Data->FindFieldByPath(QStringLiteral("PF_C")), nullptr);

    // The index follows renames and fields that join later.
    B->setObjectName(QStringLiteral("PF_B2"));
    EXPECT_EQ(Data->FindFieldByNameIndexed(QStringLiteral("PF_B")), nullptr);
    EXPECT_EQ(Data->FindFieldByNameIndexed(QStringLiteral("PF_B2")), B);
    EXPECT_EQ(Data->FindFieldByNameId(Crc32OfText(QStringLiteral("PF_B2"))), B);
    TTestTextField *d = NewField(Data, QStringLiteral("PF_D"));
    EXPECT_EQ(Data->FindFieldByNameIndexed(QStringLiteral("pf_d")), d);

    // A container is found through its target by name, never through the index.
    AddContainer();
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("PF_X")), X);
    EXPECT_EQ(Data->FindFieldByNameIndexed(QStringLiteral("PFC_X")), nullptr);
    // Unlike the indexed search, ContainsField does count the field a container points to.
    EXPECT_TRUE(Data->ContainsField(X));
}

TEST_F(RecordTest, FieldNamesMatchAsTheirLowerCaseFormsDo)
{
    TTestTextField *length = NewField(Data, QStringLiteral("PF_Länge"));
    TTestTextField *kelvin = NewField(Data, QStringLiteral("PF_T\u212A")); // the Kelvin sign lowers to k
    struct Case {
        const char *asked;
        TTestTextField *found;
    };
    // Whole names are compared: a trailing space or a mere prefix does not match. Ä and ä are the
    // same letter in two cases, but a plain a is a different one, so "PF_Lange" finds nothing.
    const Case cases[] = {
        {"pf_c", C},        {"PF_C ", nullptr}, {"PF_", nullptr},     {"pf_lÄnge", length},
        {"PF_Lange", nullptr}, {"pf_tk", kelvin}, {"PF_TK", kelvin}, {"PF_T", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        // The names are kept as UTF-8 bytes; reading them in another encoding would garble the Ä.
        EXPECT_EQ(Data->FindFieldByName(QString::fromUtf8(c.asked)), c.found);
    }
}

// The record finds fields by Name through an index: it follows renames, moves and removals, and a
// Name two fields share finds the first of them in the list.
TEST_F(RecordTest, FindingByNameFollowsRenamesMovesAndRemovals)
{
    ASSERT_EQ(Data->FindFieldByName(QStringLiteral("PF_A")), A);
    A->setObjectName(QStringLiteral("PF_Neu"));
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("PF_A")), nullptr);
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("pf_neu")), A);
    // Gives B the name A already has, apart from case. Renaming is not refused as joining is, so
    // from here two fields answer to one name and the list order decides.
    B->setObjectName(QStringLiteral("PF_NEU"));
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("Pf_Neu")), A);
    // Puts B in front of A, and the same search now finds B.
    Data->MoveItem(1, 0);
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("Pf_Neu")), B);
    // Taking B out of the record must bring A back to light, not leave the name without a field.
    B->SetRecord(nullptr);
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("Pf_Neu")), A);
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("PF_B")), nullptr);
    TTestTextField *later = NewField(Data, QStringLiteral("PF_Später"));
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("pf_spÄter")), later);
    // A container answers for the field it holds, under that field's Name, while the field lives.
    AddContainer();
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("PF_X")), X);
    // X belongs to R_Other, so its new name has to reach the index of R_Data through the
    // container.
    X->setObjectName(QStringLiteral("PF_Y"));
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("PF_X")), nullptr);
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("PF_Y")), X);
    // The container stays behind without a field and must answer for none; the search has to pass
    // over it and still find PF_C.
    delete X;
    X = nullptr;
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("PF_Y")), nullptr);
    EXPECT_EQ(Data->FindFieldByName(QStringLiteral("pf_c")), C);
}

TEST_F(RecordTest, SettingsHoldStorableFieldsUnderTheRecordsPath)
{
    QTemporaryDir dir;
    OpenIniSettingsStore(dir.filePath(QStringLiteral("options.ini")));
    A->Value = QStringLiteral("eins");
    B->Value = QStringLiteral("zwei");
    C->Value = QStringLiteral("drei");
    // Excluded from storing, so C is neither written now nor overwritten by the load below.
    C->SetStoreEnabled(false);
    Data->SaveToSettings(QStringLiteral("Optionen"), skIniFile);
    // With an empty path the key starts at the record's own name, R_Other\PF_X.
    Other->SaveToSettings(QString(), skIniFile);
    EXPECT_EQ(ReadSettingStr(QStringLiteral("Optionen\\R_Data\\PF_A"), QStringLiteral("F"), skIniFile, {}),
              QStringLiteral("eins"));
    EXPECT_EQ(ReadSettingStr(QStringLiteral("Optionen\\R_Data\\PF_C"), QStringLiteral("F"), skIniFile,
                             QStringLiteral("absent")),
              QStringLiteral("absent"));
    // The default "absent" tells a missing key from one that was written with an empty text.
    EXPECT_EQ(ReadSettingStr(QStringLiteral("R_Other\\PF_X"), QStringLiteral("F"), skIniFile, QStringLiteral("absent")),
              QString()) << "a field without value writes the empty text";

    // Each value is changed first, so the load has to show its effect: A and B must return to what
    // was saved, while C keeps "bleibt".
    A->Value.clear();
    B->Value = QStringLiteral("anders");
    C->Value = QStringLiteral("bleibt");
    Data->LinkObject(&Item1);
    // Loading works on Item2 and then goes back to Item1, the object linked before.
    Data->LoadItemFromSettings(&Item2, QStringLiteral("Optionen"), skIniFile);
    // Closed while the temporary directory still exists; QTemporaryDir removes it at the end of
    // the test.
    CloseIniSettingsStore();
    EXPECT_EQ(A->Value, QStringLiteral("eins"));
    EXPECT_EQ(B->Value, QStringLiteral("zwei"));
    EXPECT_EQ(C->Value, QStringLiteral("bleibt"));
    EXPECT_EQ(Data->LinkedObject(), &Item1);
}

TEST(RecordHint, StoredOnlyWhenItDiffersFromTheCaption)
{
    struct Case {
        QString hint;
        QString read;
        bool stored;
    };
    // A hint equal to the caption, an empty one or one that starts with @ reads back as the
    // caption and is not stored.
    const QList<Case> cases = {
        {QStringLiteral("Raumdaten"), QStringLiteral("Raumdaten"), true},
        {QStringLiteral("Räume"), QStringLiteral("Räume"), false},
        {QStringLiteral("@$17"), QStringLiteral("Räume"), false},
        {QStringLiteral("@irgendwas"), QStringLiteral("Räume"), false},
        {QString(), QStringLiteral("Räume"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        TQXDBRecord record;
        record.SetCaption(QStringLiteral("Räume"));
        // Gives every case an earlier hint to replace; an assignment that was ignored would read
        // back as "alt".
        record.SetHint(QStringLiteral("alt"));
        record.SetHint(c.hint);
        EXPECT_EQ(record.Hint(), c.read);
        EXPECT_EQ(record.IsHintStored(), c.stored);
    }
}

TEST(RecordPriceUnits, CurrencyGoesBetweenTheBrackets)
{
    struct Case {
        const char *units, *expected;
    };
    // The text between the brackets is replaced and what follows them is kept, as the "/m" shows.
    // Without an opening bracket the currency becomes the whole text; a missing closing bracket is
    // added.
    const Case cases[] = {
        {"Preis [PLN/m]", "Preis [EUR]"},
        {"Preis [PLN]/m", "Preis [EUR]/m"},
        {"Preis", "EUR"},
        {"", "EUR"},
        {"Preis [PLN", "Preis [EUR]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PriceUnitsWithCurrency(QString::fromUtf8(c.units), QStringLiteral("EUR")), QString::fromUtf8(c.expected))
            << c.units;
    TQXField field;
    field.SetUnitsText(QStringLiteral("Wert [x]"));
    {
        // SetPriceUnits takes the currency from this shared text, so it is changed for the length
        // of the block and not left that way for other tests.
        TScopedValue currency(CatalogueCurrencyText(), QStringLiteral("EUR"));
        SetPriceUnits(&field);
    }
    EXPECT_EQ(field.Units(), QStringLiteral("Wert [EUR]"));
}

TEST_F(RecordTest, LinesCount)
{
    EXPECT_EQ(Data->GetLinesCount(), 1);
    Data->OnGetLinesCount = [](QObject *, qint32 &count) { count = 4; };
    EXPECT_EQ(Data->GetLinesCount(), 4);
    // Being hidden outranks the handler, which would still answer 4.
    Data->SetVisible(false);
    EXPECT_EQ(Data->GetLinesCount(), 0);
}

TEST_F(RecordTest, ClearFieldsMarksFieldsAndThenRefreshesAsAsked)
{
    struct Case {
        bool refresh, fireChange;
        int changes, values, resets;
    };
    // A refresh alone updates the control and resets the table once. Firing changes calls OnChange
    // once for each of the three fields; with both asked for, the control is still refreshed once
    // but the table is not reset.
    const QList<Case> cases = {
        {false, false, 0, 0, 0},
        {true, false, 0, 1, 1},
        {false, true, 3, 0, 0},
        {true, true, 3, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refresh);
        SCOPED_TRACE(c.fireChange);
        int changes = 0;
        // The previous case emptied the fields, so they are filled again. The handlers are
        // assigned again too, because each holds a reference to the counter of its own round.
        for (TTestTextField *f : {A, B, C}) {
            f->Value = QStringLiteral("v");
            f->OnChange = [&](TCustomQXField *) { ++changes; };
        }
        TTestTable table;
        table.SetQXDBRecord(Data);
        TTestControl control;
        control.SetQXField(A);
        Data->ClearFields(c.refresh, c.fireChange);
        EXPECT_TRUE(A->Value.isEmpty() && B->Value.isEmpty() && C->Value.isEmpty());
        EXPECT_EQ(changes, c.changes) << "clearing itself fires no change";
        EXPECT_EQ(control.Values, c.values);
        EXPECT_EQ(table.Resets, c.resets);
        // Clearing marks the fields and suspends refreshes while it works; neither may remain
        // afterwards.
        EXPECT_FALSE(A->HasState(QXFieldState::InternallyChanged));
        EXPECT_FALSE(RecordRefreshSuspended());
    }
}

TEST_F(RecordTest, ReadOnlyFlagsSkipCalculatedFields)
{
    // A calculated field: its value is worked out, not typed, and the read-only flag is not set on
    // it.
    auto *calc = new TTestTextField(Module.get(), QXDataKind::CalculatedFloat);
    calc->setObjectName(QStringLiteral("PF_Calc"));
    calc->SetRecord(Data);
    TTestControl control;
    control.SetQXField(A);
    Data->SetFieldsReadOnly(true, true);
    EXPECT_TRUE(A->GetReadOnly() && B->GetReadOnly() && C->GetReadOnly());
    EXPECT_FALSE(calc->GetReadOnly());
    EXPECT_EQ(control.Values, 1);
    // The fields are read-only already, so this call must cause no second refresh.
    Data->SetFieldsReadOnly(true, true);
    EXPECT_EQ(control.Values, 1) << "refreshed although nothing changed";

    // Disabling makes no exception for calculated fields, unlike the read-only flag above.
    Data->DisableFields();
    EXPECT_FALSE(A->GetEnabled() || B->GetEnabled() || calc->GetEnabled());
}

TEST_F(RecordTest, PostControlEditsAsksEveryWritableFieldsControls)
{
    TTestControl edit, label, readOnly;
    // A control with Single set is passed over although its field can be written; the third
    // control is skipped because its field is read-only.
    label.Single = true;
    edit.SetQXField(A);
    label.SetQXField(A);
    readOnly.SetQXField(B);
    B->SetReadOnly(true);
    Data->PostControlEdits();
    EXPECT_EQ(edit.Posted, 1);
    EXPECT_EQ(label.Posted, 0);
    EXPECT_EQ(readOnly.Posted, 0);
    EXPECT_FALSE(RecordRefreshSuspended());
}

TEST(RecordHintText, FieldReferencesResolveWhileTheFieldLives)
{
    auto field = std::make_unique<TQXField>();
    field->SetCaption(QStringLiteral("Fläche"));
    field->SetHint(QStringLiteral("&Fläche && Höhe"));
    const QString reference = field->HintReference();
    ASSERT_TRUE(reference.startsWith(QStringLiteral("@$")));
    // Asking again returns the same reference, so texts that already carry it stay valid.
    EXPECT_EQ(reference, field->HintReference()) << "one field, one id";
    TQXField second;
    EXPECT_NE(second.HintReference(), reference);

    struct Case {
        QString text, expected;
    };
    // Through the reference, the hint loses every ampersand, and the removed pair leaves two
    // spaces. Plain text goes another way: "&Datei" loses its mark, while "&&" becomes one "&". A
    // number that belongs to no field, or one with letters in it, is returned unchanged.
    const QList<Case> cases = {
        {reference, QStringLiteral("Fläche  Höhe")},
        {QStringLiteral("@$999999999"), QStringLiteral("@$999999999")},
        {QStringLiteral("@$12ab"), QStringLiteral("@$12ab")},
        {QStringLiteral("&Datei && Ende"), QStringLiteral("Datei & Ende")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveFieldHint(c.text), c.expected) << c.text.toStdString();

    // A field without a hint answers with its caption.
    field->SetHint(QString());
    EXPECT_EQ(ResolveFieldHint(reference), QStringLiteral("Fläche"));
    field.reset();
    EXPECT_EQ(ResolveFieldHint(reference), reference) << "a freed field was reached";
}

TEST(RecordHintText, NumbersInDataNameNoLiveField)
{
    // Holds all twenty fields alive to the end, so that low numbers would find a field if ids were
    // simply counted up from 1.
    std::vector<std::unique_ptr<TQXField>> fields;
    for (int i = 0; i < 20; ++i) {
        fields.push_back(std::make_unique<TQXField>());
        fields.back()->SetCaption(QStringLiteral("Feld %1").arg(i));
        EXPECT_EQ(ResolveFieldHint(fields.back()->HintReference()), QStringLiteral("Feld %1").arg(i));
    }
    // Text such as "@$7" may come from data by chance. It must be returned as it is, even with
    // twenty fields alive whose real references resolve.
    for (int n = 1; n <= 20; ++n) {
        const QString text = QStringLiteral("@$%1").arg(n);
        EXPECT_EQ(ResolveFieldHint(text), text);
    }
}

TEST(RecordsUnit, BooleanLettersAndAlignment)
{
    // Has to run before the checks: the hint test below works only once the resolver is installed.
    InitRecordsUnit();
    // Each letter appears in both cases, so the set can be asked with the character as typed.
    EXPECT_EQ(BooleanLetters(), QStringLiteral("TtPpFfNn"));
    EXPECT_TRUE(BooleanLetterSet().contains(QLatin1Char('p')));
    EXPECT_FALSE(BooleanLetterSet().contains(QLatin1Char('j')));
    TQXField field;
    field.SetHint(QStringLiteral("&Vorlauf"));
    EXPECT_EQ(ResolveHintText(field.HintReference()), QStringLiteral("Vorlauf")) << "resolver not installed";

    EXPECT_EQ(AlignmentExToAlignment(TAlignmentEx::taRightJustify), Qt::AlignRight);
    EXPECT_EQ(AlignmentExToAlignment(TAlignmentEx::taCenter), Qt::AlignHCenter);
    EXPECT_EQ(AlignmentExToAlignment(TAlignmentEx::taLeftJustify), Qt::AlignLeft);
    // No justification has no counterpart of its own here and falls back to the left.
    EXPECT_EQ(AlignmentExToAlignment(TAlignmentEx::taNoJustify), Qt::AlignLeft);
}

} // namespace
