/*
 * Checks how fields and records validate their values and turn failures into diagnostics that lead
 * back to the field. A field check takes a validation cache, asks the text handler or the built-in
 * rules, leaves the reason in the last check result and adds an item to the current errors writer;
 * a record repeats this for its fields and can link another object for the duration. The item
 * carries a key computed from names, by which the record later finds the field again. The last
 * check result, the shared cache and the current writer are global, so each check has to release
 * or restore what it took, even after an exception.
 */
#include "FieldTestDoubles.h"
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/CheckResult.h"
#include "records/values/ErrorsWriter.h"
#include "records/values/FieldChecks.h"

#include <memory>

namespace {

// A handler that refuses with Result and lets the check go on when UseDefault is set.
TCustomQXField::TQXFieldCehckTextEvent Refusing(quint8 result, bool useDefault = false)
{
    // The values are captured by copy, so the handler can be stored in a field after this function
    // has returned. Whether the result really counts as a refusal is up to the field: 5 does, 64
    // does not.
    return [result, useDefault](TCustomQXField *, bool, bool, const QString &, quint8 &r, bool &use) {
        r = result;
        use = useDefault;
    };
}

// Writer must stay declared before Scope. Members are built in that order and destroyed in
// reverse, so the scope hands back the previous writer while Writer still exists.
class FieldChecksTest : public ::testing::Test, protected TExampleRecord {
protected:
    FieldChecksTest() : Scope(&Writer) { ClearCheckResult(); }
    // The caption is the name without its first three characters, so "PF_Height" becomes "Height".
    // The object name also enters the field key, so two fields of one test need different names.
    TTestStringField *Add(const QString &name, int kind = QXDataKind::String)
    {
        auto *field = new TTestStringField(Module.get(), kind);
        field->setObjectName(name);
        field->SetCaption(name.mid(3));
        field->SetRecord(Record);
        return field;
    }

    TErrorsWriter Writer;
    TErrorsWriterScope Scope;
    TLinesItem Item1, Item2;
};

// Walks through the ways a text check can end. The handler's result counts unless it asks for the
// default, in which case the field's own rule decides and the handler's result is dropped.
TEST_F(FieldChecksTest, TextChecksAndTheirHandlers)
{
    TTestStringField *a = Add(QStringLiteral("PF_A"));
    a->Value = QStringLiteral("x");
    EXPECT_EQ(a->CheckText(QStringLiteral("anything"), true, false), 0) << "the base accepts every text";
    EXPECT_TRUE(a->IsTextValid(false));

    a->OnCheckText = Refusing(5);
    // A result of 5 comes back as 64 + 5 = 69. The refusal also fills the last check result with
    // the kind, the value kind and the text, from which a diagnostic takes its reason.
    EXPECT_EQ(a->CheckText(QStringLiteral("x"), false, false), 69);
    EXPECT_EQ(LastCheckResult().Kind(), ckInvalidValue);
    EXPECT_EQ(LastCheckResult().ValueKind, QXDataKind::String);
    EXPECT_EQ(LastCheckResult().ValueText, QStringLiteral("x"));
    EXPECT_FALSE(a->IsTextValid(false));
    EXPECT_FALSE(a->IsCurrentTextValid());

    // The value 64 alone counts as valid, so validity cannot be tested by comparing the result
    // with 0.
    a->OnCheckText = Refusing(64);
    EXPECT_TRUE(a->IsTextValid(false));
    a->OnCheckText = Refusing(5, true);
    EXPECT_EQ(a->CheckText(QStringLiteral("x"), false, false), 0) << "the family's own check decides";
    a->OnCheckText = nullptr;

    a->SetRequired(false);
    // Blanks count as no value, and the lookup check reports them as missing even though the field
    // is not required.
    EXPECT_EQ(a->CheckLookUpText(QStringLiteral("   "), false), ckMissing);
    EXPECT_EQ(LastCheckResult().Kind(), ckMissing);

    TTestBoolField flag;
    flag.OnCheckText = Refusing(5);
    EXPECT_TRUE(flag.IsTextValid(false)) << "a Boolean field is always valid";
    // The nesting counter must be back at 0 after accepted and refused checks alike; a leftover
    // would make the next check look like a nested one.
    EXPECT_EQ(a->CheckNesting(), 0);
}

TEST_F(FieldChecksTest, DataChecksByFieldSettings)
{
    struct Case {
        const char *name;
        int kind;
        bool required, calculated;
        const char *value, *defaultText;
        bool valid;
    };
    // An empty value fails only if the field is required, not calculated, has no default text and
    // is not Boolean. The first row is the only one that meets all of this.
    const Case cases[] = {
        {"required and empty", QXDataKind::String, true, false, "", "", false},
        {"required with a default", QXDataKind::String, true, false, "", "5", true},
        {"required with a value", QXDataKind::String, true, false, "3", "", true},
        {"not required and empty", QXDataKind::String, false, false, "", "", true},
        {"calculated and empty", QXDataKind::String, true, true, "", "", true},
        {"Boolean", QXDataKind::Boolean, true, false, "", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Writer.Clear();
        // The spaces are removed from the case name so that it can serve as a distinct object name
        // for each field.
        TTestStringField *field = Add(QStringLiteral("PF_") + QString::fromUtf8(c.name).remove(QLatin1Char(' ')), c.kind);
        field->SetRequired(c.required);
        field->SetCalculated(c.calculated);
        field->Value = QString::fromUtf8(c.value);
        field->DefaultText = QString::fromUtf8(c.defaultText);
        EXPECT_EQ(field->CheckData(3200, 17, QStringLiteral("R1")), c.valid);
        EXPECT_EQ(Writer.Count(), c.valid ? 0 : 1);
        // Whether the check passed or failed, the field must let go of its cache and the shared
        // one must be free again for the next check.
        EXPECT_EQ(field->ValidatingData(), nullptr);
        EXPECT_FALSE(SharedValidatingData().InUse);
    }
}

// Follows a diagnostic from the failing field to the item and back. The level is the one
// configured for a missing required value, and the key is what later identifies the field.
TEST_F(FieldChecksTest, TheDiagnosticLeadsBackToTheField)
{
    struct Case {
        TMsgLevel level;
        quint8 expected;
    };
    const Case cases[] = {{TMsgLevel::msglHelp, 5},
                          {TMsgLevel::msglWarning, 6},
                          {TMsgLevel::msglSeriousWarning, 7},
                          {TMsgLevel::msglFatalError, 8}};
    TTestStringField *a = Add(QStringLiteral("PF_Height"));
    for (const Case &c : cases) {
        Writer.Clear();
        a->SetRequiredMsgLevel(c.level);
        EXPECT_FALSE(a->CheckData(3200, 17, QStringLiteral("R1")));
        ASSERT_EQ(Writer.Count(), 1);
        const TErrorItem *item = Writer.Item(0);
        EXPECT_EQ(item->Level, c.expected);
        EXPECT_EQ(item->Code(), 3200);
        // The key is the CRC-32 of the module name directly followed by the field's object name,
        // here "TDM_Example" and "PF_Height". Renaming either one changes the key, so items stored
        // earlier would no longer find their field.
        EXPECT_EQ(item->FieldKey(), Crc32OfText(QStringLiteral("TDM_ExamplePF_Height")));
        EXPECT_EQ(item->Number(), 17);
        EXPECT_EQ(item->GetStr(0), QStringLiteral("R1"));
        // The caption follows the caller's text as the second parameter and gets "!_" appended.
        EXPECT_EQ(item->GetStr(1), QStringLiteral("Height!_"));
        EXPECT_FALSE(item->CauseText().isEmpty()) << "the reason of the failure";
        EXPECT_EQ(Record->FindFieldByKey(item->FieldKey()), a);
    }

    // The argument form carries no caption; "~~" is never a parameter.
    Writer.Clear();
    EXPECT_FALSE(a->CheckDataEx(3201, 4, {QStringLiteral("~~"), 12}));
    ASSERT_EQ(Writer.Count(), 1);
    EXPECT_EQ(Writer.Item(0)->StrCount(), 0) << "\"~~\" inside the arguments is skipped too";
    EXPECT_EQ(Writer.Item(0)->GetInt(0), 12);

    // A handler's refusal carries the handler's result as its reason.
    Writer.Clear();
    a->Value = QStringLiteral("abc");
    a->OnCheckText = Refusing(6);
    TSymbolParam symbol;
    symbol.Number = 3;
    // This form takes a symbol instead of a describing text, so the caption moves up to text 0.
    EXPECT_FALSE(a->CheckItemData(3202, 9, symbol, {}));
    ASSERT_EQ(Writer.Count(), 1);
    EXPECT_EQ(Writer.Item(0)->SymbolCount(), 1);
    EXPECT_EQ(Writer.Item(0)->GetStr(0), QStringLiteral("Height!_"));
    EXPECT_EQ(Writer.Item(0)->Number(), 9);
}

// The check does not stop at the first failure: a and c are empty and both are reported, in the
// order the fields were added, while the valid b between them adds nothing.
TEST_F(FieldChecksTest, ARecordReportsEveryFailingField)
{
    TTestStringField *a = Add(QStringLiteral("PF_A"));
    TTestStringField *b = Add(QStringLiteral("PF_B"));
    TTestStringField *c = Add(QStringLiteral("PF_C"));
    b->Value = QStringLiteral("ok");
    EXPECT_FALSE(Record->CheckFieldData(3200, 1, QStringLiteral("R1"), false, false));
    ASSERT_EQ(Writer.Count(), 2);
    EXPECT_EQ(Writer.Item(0)->FieldKey(), a->GetFieldKey());
    EXPECT_EQ(Writer.Item(1)->FieldKey(), c->GetFieldKey());
    EXPECT_TRUE(Writer.HasFieldErrors());
    // The fields keep their initial required level here, which counts as a fatal error and so
    // gives 8.
    EXPECT_EQ(Writer.WorstLevel(), 8);

    a->Value = c->Value = QStringLiteral("ok");
    Writer.Clear();
    EXPECT_TRUE(Record->CheckFieldData(3200, 1, QStringLiteral("R1"), false, false));
    EXPECT_EQ(Writer.Count(), 0);
}

TEST_F(FieldChecksTest, ReadOnlyAndInvisibleFieldsTakePartOnRequest)
{
    struct Case {
        bool visibleOnly, includeReadOnly, checked;
    };
    // A field that is both hidden and read-only is checked only when invisible fields are not
    // excluded and read-only ones are included. Missing either condition skips it, and the record
    // then counts as valid.
    const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
    TTestStringField *hidden = Add(QStringLiteral("PF_Hidden"));
    hidden->SetReadOnly(true);
    hidden->SetVisible(false);
    for (const Case &c : cases) {
        Writer.Clear();
        EXPECT_EQ(Record->CheckFieldData(3200, 1, QString(), c.visibleOnly, c.includeReadOnly), !c.checked);
        EXPECT_EQ(Writer.Count(), c.checked ? 1 : 0) << c.visibleOnly << c.includeReadOnly;
    }
}

// Checking another object links it to the record for the duration of the check and then brings the
// former object back. The user's current item must not change because a different one was checked.
TEST_F(FieldChecksTest, ItemChecksComeBackToTheLinkedObject)
{
    TTestStringField *a = Add(QStringLiteral("PF_A"));
    Record->LinkObject(&Item1);
    QList<TStreamableObject *> flinks;
    Record->OnFLinkObject = [&](TCustomQXDBRecord *r) { flinks << r->LinkedObject(); };
    TStreamableObject *checked = nullptr;
    int changes = 0;
    a->OnChange = [&](TCustomQXField *) { ++changes; };
    // Reads the linked object from inside the check, the only time at which Item2 is visible to
    // the record.
    a->OnCheckText = [&](TCustomQXField *f, bool, bool, const QString &, quint8 &r, bool &) {
        checked = f->GetLinkedObject();
        r = 5;
    };
    EXPECT_FALSE(Record->CheckItemData(&Item2, 3200, 1, QString(), TFieldCheck::fcFireChange));
    EXPECT_EQ(checked, &Item2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Record->LinkedObject(), &Item1);
    // Only the return to Item1 is announced; linking Item2 for the check raises no event.
    EXPECT_EQ(flinks, QList<TStreamableObject *>{&Item1}) << "the pop tells the data module";

    TSymbolParam symbol;
    EXPECT_FALSE(Record->CheckInstItemData(&Item2, 3200, 1, symbol, {}));
    EXPECT_EQ(Record->LinkedObject(), &Item1);

    Writer.Clear();
    // The four numbers after the message go unchanged into Ref1 to Ref4, so this form can carry
    // references other than a row and a field key.
    EXPECT_FALSE(a->CheckItemValue(&Item2, 3203, 1, 2, 3, 4, symbol, {}));
    EXPECT_EQ(checked, &Item2);
    EXPECT_EQ(Record->LinkedObject(), &Item1);
    ASSERT_EQ(Writer.Count(), 1);
    const TErrorItem *other = Writer.Item(0);
    EXPECT_EQ(QList<qint32>({other->Ref1, other->Ref2, other->Ref3, other->Ref4}), QList<qint32>({1, 2, 3, 4}));

    a->OnCheckText = [](TCustomQXField *, bool, bool, const QString &, quint8 &, bool &) {
        throw Exception(QStringLiteral("check failed"));
    };
    // The link has to be restored when a handler throws too, for a single field as well as for the
    // whole record. Otherwise the record would go on showing and editing Item2.
    EXPECT_THROW(a->CheckItemValue(&Item2, 3203, 1, 2, 3, 4, symbol, {}), Exception);
    EXPECT_EQ(Record->LinkedObject(), &Item1);
    EXPECT_THROW(Record->CheckItemData(&Item2, 3200, 1, QString()), Exception);
    EXPECT_EQ(Record->LinkedObject(), &Item1);
    EXPECT_FALSE(SharedValidatingData().InUse);
}

// There is one shared cache, and the outer check holds it while its handler runs. The inner check
// must therefore receive a separate one, or it would overwrite values the outer check still needs.
TEST_F(FieldChecksTest, ANestedCheckGetsItsOwnCache)
{
    TTestStringField *outer = Add(QStringLiteral("PF_Outer"));
    TTestStringField *inner = Add(QStringLiteral("PF_Inner"));
    TValidatingData *outerCache = nullptr, *innerCache = nullptr, *outerAfter = nullptr;
    inner->OnCheckText = [&](TCustomQXField *f, bool, bool, const QString &, quint8 &, bool &) {
        innerCache = f->ValidatingData();
    };
    outer->OnCheckText = [&](TCustomQXField *f, bool, bool, const QString &, quint8 &, bool &) {
        outerCache = f->ValidatingData();
        inner->CheckData(1, 1, QString());
        outerAfter = f->ValidatingData();
    };
    // Passes although the field is empty, because the handler is in charge and leaves the result
    // it was given untouched.
    EXPECT_TRUE(outer->CheckData(1, 1, QString()));
    EXPECT_EQ(outerCache, &SharedValidatingData());
    ASSERT_NE(innerCache, nullptr);
    EXPECT_NE(innerCache, outerCache);
    EXPECT_EQ(outerAfter, outerCache);
    EXPECT_FALSE(SharedValidatingData().InUse);
}

TEST_F(FieldChecksTest, EmptinessOfARecord)
{
    TTestStringField *text = Add(QStringLiteral("PF_Text"));
    auto *flag = new TTestBoolField(Module.get());
    flag->setObjectName(QStringLiteral("PF_Flag"));
    flag->SetRecord(Record);
    struct Case {
        bool flagSet, includeBooleans;
        bool empty;
    };
    // A Boolean field matters only when Booleans are included, and then only if it is set: an
    // unset flag counts as empty.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, true}, {false, true, false}};
    for (const Case &c : cases) {
        flag->Value = c.flagSet;
        EXPECT_EQ(Record->AreFieldsEmpty(c.includeBooleans, true), c.empty) << c.flagSet << c.includeBooleans;
    }
    // A field with DontCheckIsEmpty is ignored even when it holds a value; so is an invisible one.
    flag->SetDontCheckIsEmpty(true);
    text->Value = QStringLiteral("x");
    text->SetVisible(false);
    // The second argument decides whether invisible fields count. The hidden text "x" is ignored
    // with false and makes the record non-empty with true.
    EXPECT_TRUE(Record->AreFieldsEmpty(true, false));
    EXPECT_FALSE(Record->AreFieldsEmpty(true, true));
    text->SetDontCheckIsEmpty(true);
    EXPECT_TRUE(Record->AreFieldsEmpty(true, true));

    Record->LinkObject(&Item1);
    // The check links its argument, here none, for a moment. The assertion after it makes sure
    // that Item1 is linked again.
    EXPECT_TRUE(Record->AreItemFieldsEmpty(nullptr, true, true));
    EXPECT_EQ(Record->LinkedObject(), &Item1);
}

// Stands in for a table with rows 0 to 2. It only notes the row it is sent to, and -1 means that
// it was never moved.
class TRowTable : public TTestTable {
public:
    using TTestTable::TTestTable;
    int GetRowCount() const override { return 3; }
    void GoToRow(int row) override { Row = row; }
    int Row = -1;
};

// For a field diagnostic Ref2 holds the row and Ref3 the field key. A row outside the table is
// ignored and the field still gets the focus, while an unknown key stops everything, so the table
// does not move even for the valid row 1.
TEST_F(FieldChecksTest, GoingToADiagnostic)
{
    TTestStringField *a = Add(QStringLiteral("PF_A"));
    // A field is focused through a control, so one has to be attached to it for the call to
    // succeed.
    TTestControl control;
    control.SetQXField(a);
    TRowTable table;
    table.SetQXDBRecord(Record);
    struct Case {
        const char *name;
        qint32 row, key;
        int tableRow;
        bool focused;
    };
    const Case cases[] = {
        {"row and field", 1, a->GetFieldKey(), 1, true},
        {"no row", -1, a->GetFieldKey(), -1, true},
        {"row beyond the table", 5, a->GetFieldKey(), -1, true},
        {"unknown key", 1, 12345, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The table is shared by the cases, so the row of the previous case must be wiped;
        // otherwise a missing move could pass unnoticed.
        table.Row = -1;
        TErrorItem item;
        item.Ref2 = c.row;
        item.Ref3 = c.key;
        EXPECT_EQ(Record->GoToErrorItem(&item), c.focused);
        EXPECT_EQ(table.Row, c.tableRow);
    }
    // The record key is built like a field key, from the module name followed by the record's
    // name.
    EXPECT_EQ(Record->GetRecordKey(), Crc32OfText(QStringLiteral("TDM_ExampleR_Data")));
}

TEST(ErrorsWriter, CurrentWriterAndCopies)
{
    TCustomErrorsWriter &program = ProgramErrorsWriter();
    EXPECT_EQ(GetCurrentErrorsWriter(), &program);
    TErrorsWriter own;
    {
        TErrorsWriterScope scope(&own);
        EXPECT_EQ(GetCurrentErrorsWriter(), &own);
        // The row is not an argument of AddFieldError. It comes from the writer, so a caller that
        // walks through a table has to set it before adding.
        own.CurrentRow = 4;
        // The "~~" is skipped, which leaves "P" as the only text, and 99 becomes the field key.
        own.AddFieldError(3200, 0, QStringLiteral("~~"), QStringLiteral("P"), 1, 99);
    }
    EXPECT_EQ(GetCurrentErrorsWriter(), &program);
    ASSERT_EQ(own.Count(), 1);
    EXPECT_EQ(own.Item(0)->Row(), 4);
    EXPECT_EQ(own.Item(0)->StrCount(), 1);
    std::unique_ptr<TParamsObject> copy;
    // The copy belongs to the caller through the unique_ptr. Although it is handed over as the
    // base type, it must really be a TErrorItem, or the row and field key would be lost.
    own.Item(0)->CopyTo(copy);
    auto *item = dynamic_cast<TErrorItem *>(copy.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->FieldKey(), 99);
    EXPECT_EQ(item->Row(), 4);
    EXPECT_EQ(item->GetStr(0), QStringLiteral("P"));
}

} // namespace
