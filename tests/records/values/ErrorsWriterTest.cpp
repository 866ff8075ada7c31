/*
 * Exercises the life of a diagnostic: how an item derives its level, colour and text, how a writer
 * collects items while a check runs, and how the file writer streams them to disk and reads them
 * back. A check makes its writer the current one, code inside adds diagnostics to it, and the
 * worst effective level becomes the result and, reduced by one, the level stored in the checked
 * item. Field diagnostics also draw their cause from the global last check result. That result,
 * the current writer, InCheck, ActivityMode and the write index of the file version info are
 * shared by the whole process, so tests that change them must put them back.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/ProgramFonts.h"
#include "records/values/ErrorsWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <stdexcept>

namespace {

// An item whose checks report what the test asks and that keeps the error level it is given.
class TCheckedItem : public TLinesItem {
public:
    // Runs inside CheckData, when CheckItem has already made its writer the current one. A test
    // can therefore add diagnostics through GetCurrentErrorsWriter, as checking code does, or
    // throw to see how the check unwinds.
    std::function<void()> OnCheck;
    qint32 StoredLevel = 12345;
    // Reports success both ways and leaves counts alone whatever OnCheck does. The level CheckItem
    // returns for this item can therefore only come from the diagnostics that were added, not from
    // this answer.
    bool CheckData(bool &ok, TCheckCounts &counts) override
    {
        ok = true;
        if (OnCheck)
            OnCheck();
        return true;
    }
    // Keeps the raw number without mapping it, so a test can compare what CheckItem hands to the
    // item with what it returns to its caller.
    void SetErrorLevel(qint32 level) override { StoredLevel = level; }
};

// An item's own Level, when not 0, takes precedence over the level implied by the high word of its
// message number. For 0x7061D the high word is 7, which gives level 8; with Level 6 the same
// message is only a warning.
TEST(ErrorItemLevels, EffectiveLevelClassAndColour)
{
    struct Case {
        const char *name;
        qint32 msgId;
        quint8 level;
        int effective;
        TMsgLevel msgLevel;
        quint32 colour;
    };
    // The mapping is not monotonic, so a higher high word does not mean a worse message: 3 and 7
    // both end at level 8, 5 at level 6, 8 at level 3, and 0x90001 at 0. An explicit level is
    // normalised as well: 4 comes out as 8.
    const Case cases[] = {
        {"high word 7", 0x7061D, 0, 8, TMsgLevel::msglFatalError, 0x0000FF},
        {"level 4 set explicitly", 3200, 4, 8, TMsgLevel::msglFatalError, 0x0000FF},
        {"high word 3 (programm error)", 0x30001, 0, 8, TMsgLevel::msglFatalError, 0x0000FF},
        {"high word 4", 0x40CD9, 0, 5, TMsgLevel::msglHelp, 0xFFFFFF},
        {"high word 5", 0x50001, 0, 6, TMsgLevel::msglWarning, 0x00FFFF},
        {"high word 8", 0x80001, 0, 3, TMsgLevel::msglSeriousWarning, 0xFF93FF},
        {"from 0x90000 up", 0x90001, 0, 0, TMsgLevel::msglHelp, 0xFFFFFF},
        {"own level wins", 0x7061D, 6, 6, TMsgLevel::msglWarning, 0x00FFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TErrorItem item(c.msgId);
        item.Level = c.level;
        EXPECT_EQ(item.GetLevel(), c.effective);
        EXPECT_EQ(item.GetMsgLevel(), c.msgLevel);
        EXPECT_EQ(item.GetLevelColor(), c.colour);
    }
    EXPECT_EQ(LevelCodeName(8), QStringLiteral("Kritischer Fehler"));
    EXPECT_EQ(LevelCodeName(5), QStringLiteral("Hilfe"));
    // The level stored in an item is the worst level less one, so 8 becomes 7. A worst level of 0
    // means there was no diagnostic and maps to UndefInt instead of -1.
    EXPECT_EQ(ErrorLevelOfWorst(0), UndefInt);
    EXPECT_EQ(ErrorLevelOfWorst(8), 7);
    // Each colour byte is raised separately and stops at 0xFF. For level 7, 0x0000FF plus 150
    // (0x96) per byte gives 0x9696FF; for level 6, 0xFF93FF plus 50 (0x32) gives 0xFFC5FF, because
    // 0x93 + 0x32 = 0xC5.
    EXPECT_EQ(ErrorLevelColor(7), 0x9696FFu) << "red lightened by 150, clamped";
    EXPECT_EQ(ErrorLevelColor(6), 0xFFC5FFu) << "the serious-warning colour takes only 50";
}

// Pins the defaults that the other tests and the stored record rely on: ErrNo 0xFFFF and -1 in
// Ref1 and Ref4 stand for "not given". Flags 13 describes an item that is numbered and checkable
// but not yet checked and has no help.
TEST(ErrorItemLevels, ConstructorsAndNotices)
{
    TErrorItem plain(68826);
    EXPECT_EQ(plain.ErrNo, 0xFFFF);
    EXPECT_EQ(plain.Ref1, -1);
    EXPECT_EQ(plain.Ref4, -1);
    EXPECT_EQ(plain.Flags, 13);
    EXPECT_TRUE(plain.IsNoErrorsNotice());
    EXPECT_TRUE(plain.IsNumbered());
    EXPECT_TRUE(plain.IsCheckable());
    EXPECT_FALSE(plain.IsChecked());
    EXPECT_FALSE(plain.HasHelp());
    plain.SetChecked(true);
    EXPECT_TRUE(plain.IsChecked());

    // The long constructor takes the error number first, then Ref1 to Ref3, and the message number
    // last. Ref4 is not among its arguments and stays -1 until it is assigned.
    TErrorItem numbered(210, 7, 2, 3, 3200);
    EXPECT_EQ(numbered.ErrNo, 210);
    EXPECT_EQ(numbered.Ref1, 7);
    EXPECT_EQ(numbered.Ref4, -1);
    EXPECT_FALSE(numbered.IsNoErrorsNotice());

    // 265433 is 0x40CD9, the message with high word 4 in the level table above, so this notice
    // counts as help and not as an error.
    auto help = TErrorItem::WithHelp(265433, 100);
    EXPECT_TRUE(help->HasHelp());
    EXPECT_TRUE(help->IsNoErrorsNotice());
    EXPECT_EQ(help->GetText(),
              QStringLiteral("Es wurde keine Datei mit der Fehlerliste gefunden. Die Berechnungen erneut durchführen."));
    // A number without a text of its own still yields a readable message: the fallback appends the
    // number in decimal.
    EXPECT_EQ(TErrorItem(0x9FFFF).GetText(), QStringLiteral("Unbekannter Fehler Nr.:") + QString::number(0x9FFFF));
}

// The last check result outlives a single test, so it is cleared on both sides: before, so that no
// older failure becomes the cause of a diagnostic here, and after, so that a kind set here does
// not reach the next test. Boxes records the messages that would otherwise be shown.
class ErrorsWriterTest : public ::testing::Test {
protected:
    ErrorsWriterTest() { ClearCheckResult(); }
    ~ErrorsWriterTest() override { ClearCheckResult(); }
    TMessageCapture Boxes;
    TErrorsWriter Writer;
};

// Follows one item through several checks. CheckItem returns the worst effective level, 0 when
// nothing was added, and passes the item the matching stored level, so an item that passes its
// check gets UndefInt and not 0.
TEST_F(ErrorsWriterTest, ACheckThatAddsNothingStoresTheUndefinedLevel)
{
    TCheckedItem item;
    EXPECT_EQ(Writer.CheckItem(&item, true), 0);
    EXPECT_EQ(item.StoredLevel, UndefInt);

    // The message number 0x50001 has high word 5, which means level 6. CheckItem returns that 6
    // and the item stores 5.
    item.OnCheck = [] { GetCurrentErrorsWriter()->AddError(121, 1, 0, 0, 0x50001); };
    EXPECT_EQ(Writer.CheckItem(&item, true), 6);
    EXPECT_EQ(item.StoredLevel, 5);
    EXPECT_EQ(Writer.Count(), 1);
    EXPECT_TRUE(Boxes.Requests.isEmpty()) << "inside a check nothing is shown";

    // ClearFirst empties the set; without it the diagnostics add up.
    EXPECT_EQ(Writer.CheckItem(&item, false), 6);
    EXPECT_EQ(Writer.Count(), 2);
    // Without a callback the check adds nothing, and because the set is cleared first, the two
    // earlier diagnostics no longer influence the result.
    item.OnCheck = nullptr;
    EXPECT_EQ(Writer.CheckItem(&item, true), 0);
    EXPECT_EQ(Writer.Count(), 0);
}

// The worst level is a stored number, but reading it also looks at the list: while the list is
// empty the answer is 0, even after SetWorstLevel(8).
TEST_F(ErrorsWriterTest, AnEmptyListAnswersZeroWhateverTheWorstLevel)
{
    Writer.SetWorstLevel(8);
    EXPECT_EQ(Writer.GetWorstLevel(), 0);
    {
        TErrorsWriterScope scope(&Writer);
        Writer.AddMsg(0x7061D, QStringLiteral("x"));
    }
    EXPECT_EQ(Writer.GetWorstLevel(), 8);
    // A container tests a part on its own and puts the higher level back.
    const quint8 saved = Writer.GetWorstLevel();
    // With an item in the list the stored value is returned as it is. Setting 0 therefore hides
    // the level 8 of the item already present, which lets a caller see what the next part alone
    // contributes.
    Writer.SetWorstLevel(0);
    EXPECT_EQ(Writer.GetWorstLevel(), 0);
    // Taking the larger value keeps the result of the earlier parts: max(8, 0) is 8. Restoring
    // saved alone would lose a worse level found in between.
    Writer.SetWorstLevel(std::max(saved, Writer.GetWorstLevel()));
    EXPECT_EQ(Writer.GetWorstLevel(), 8);
}

TEST_F(ErrorsWriterTest, OverridesApplyOnlyWhenSet)
{
    // The scope makes Writer the current writer and lets it keep what is added. Without it the
    // diagnostic would go to a message box and Item(0) would not exist.
    TErrorsWriterScope scope(&Writer);
    Writer.AddMsg(3200, QStringLiteral("a"));
    EXPECT_EQ(Writer.Item(0)->ErrNo, 0xFFFF) << "ErrNoOverride 0 leaves it";
    EXPECT_EQ(Writer.Item(0)->Ref1, -1);

    // Overrides replace the arguments of later Add calls and leave items already in the list
    // unchanged. Here 210 replaces 121, 460317 replaces 3200, and Ref1, Ref2 and Ref4 become 5, 3
    // and 9, while the 4 passed for Ref3 survives.
    Writer.ErrNoOverride = 210;
    Writer.MsgIdOverride = 460317;
    Writer.Ref1Override = 5;
    Writer.Ref2Override = 3;
    Writer.Ref4Override = 9;
    Writer.AddError(121, 1, 2, 4, 3200);
    const TErrorItem *item = Writer.Item(1);
    EXPECT_EQ(item->ErrNo, 210);
    EXPECT_EQ(item->MsgId(), 460317);
    EXPECT_EQ(item->Ref1, 5);
    EXPECT_EQ(item->Ref2, 3);
    EXPECT_EQ(item->Ref3, 4) << "Ref3 has no override";
    EXPECT_EQ(item->Ref4, 9);

    // Reset drops the items and also returns the overrides to their "not set" values, which
    // differ: 0 for the error number, but -1 for a reference, since 0 is a usable reference.
    Writer.Reset();
    EXPECT_EQ(Writer.ErrNoOverride, 0);
    EXPECT_EQ(Writer.Ref2Override, -1);
    EXPECT_EQ(Writer.Count(), 0);
}

// Depth and NumberItems are copied into the item at the moment it is added. The test then follows
// which settings survive Reset and what a disabled writer does.
TEST_F(ErrorsWriterTest, WriterSettingsGoIntoEveryDiagnostic)
{
    TErrorsWriterScope scope(&Writer);
    Writer.Depth = 2;
    Writer.NumberItems = 0;
    Writer.AddMsg(3200, QStringLiteral("~~"));
    const TErrorItem *item = Writer.Item(0);
    EXPECT_EQ(item->StrCount(), 0) << "\"~~\" is no parameter";
    EXPECT_EQ(item->Depth, 2);
    EXPECT_FALSE(item->IsNumbered());
    EXPECT_TRUE(item->IsCheckable());

    Writer.Reset();
    EXPECT_EQ(Writer.Depth, 0);
    EXPECT_EQ(Writer.NumberItems, 0) << "Reset keeps the numbering switch";
    // A disabled writer drops the diagnostic completely: it is not kept, and HasOutput stays 0.
    Writer.Enabled = 0;
    Writer.AddMsg(3200, QStringLiteral("a"));
    EXPECT_EQ(Writer.Count(), 0);
    EXPECT_EQ(Writer.HasOutput, 0);

    Writer.Enabled = 1;
    // The arguments are sorted by type into separate lists. The "~~" is skipped, "t" is the one
    // text, 5 the one integer, and 2.5 and the 64-bit 7 are the two reals.
    Writer.AddErrorFmt(1, 2, 3, 4, 3200, {QStringLiteral("~~"), QStringLiteral("t"), 5, 2.5, qint64(7), true});
    // The item has to be fetched again, because the pointer used above belongs to the list that
    // Reset emptied.
    item = Writer.Item(0);
    EXPECT_EQ(item->StrCount(), 1);
    EXPECT_EQ(item->IntCount(), 1);
    EXPECT_EQ(item->RealCount(), 2) << "a 64-bit integer becomes a real, a Boolean is ignored";
    EXPECT_EQ(Writer.HasOutput, 1);
}

// No scope is opened here, so the writer is not collecting for a check. The diagnostic goes
// straight to a message box and the list stays empty.
TEST_F(ErrorsWriterTest, OutsideACheckTheDiagnosticIsShownNotKept)
{
    Writer.AddMsg(3200, QStringLiteral("a"));
    EXPECT_EQ(Writer.Count(), 0);
    EXPECT_EQ(Boxes.Requests.size(), 1);

    TCalcErrorsWriter calc;
    calc.AddMsg(0x7061D, QStringLiteral("b"));
    EXPECT_EQ(Boxes.Requests.size(), 2) << "without an open file the file writer shows it";
    // The file writer knows the worst level although it only showed the diagnostic and wrote it
    // nowhere, unlike the list writer, which answers 0 while its list is empty.
    EXPECT_EQ(calc.GetWorstLevel(), 8);
}

TEST_F(ErrorsWriterTest, AnExceptionInsideACheckRestoresTheWriterAndInCheck)
{
    TErrorsWriter outer;
    TErrorsWriterScope scope(&outer);
    // Set after the scope is opened, so that the flag has a known value before the check.
    // CheckItem must raise it for the callback and then bring back exactly this false.
    InCheck() = false;
    TCheckedItem item;
    item.OnCheck = [&] {
        EXPECT_EQ(GetCurrentErrorsWriter(), &Writer);
        EXPECT_TRUE(InCheck());
        // The exception has to travel through CheckItem to the caller unchanged, while the current
        // writer and InCheck are restored on the way. Otherwise later diagnostics would land in a
        // writer whose check is over.
        throw std::runtime_error("check failed");
    };
    EXPECT_THROW(Writer.CheckItem(&item, true), std::runtime_error);
    EXPECT_EQ(GetCurrentErrorsWriter(), &outer);
    EXPECT_FALSE(InCheck());

    // A nested check through another writer hands the outer one back.
    int inner = -1;
    // The fatal diagnostic goes into the nested writer's own list. Once the nested check ends, the
    // outer writer is current again and still empty, so its worst level reads 0; inner starts at
    // -1 to prove that the callback ran.
    Writer.CheckBy(true, [&](void *, TCustomErrorsWriter &w) {
        TErrorsWriter nested;
        nested.CheckBy(true, [](void *, TCustomErrorsWriter &n) { n.AddMsg(0x7061D, QStringLiteral("n")); });
        EXPECT_EQ(GetCurrentErrorsWriter(), &w);
        inner = GetCurrentErrorsWriter()->GetWorstLevel();
    });
    EXPECT_EQ(inner, 0);
}

// The field error of an out-of-range value: the caller's parameters, then the cause's.
TEST_F(ErrorsWriterTest, OutOfRangeCauseShowsNumberRangeAndUnit)
{
    // AddFieldErrorFmt takes no values for the cause. It reads them from this global result, so
    // the result must be filled in before the call.
    TCheckResult &check = LastCheckResult();
    check.SetCode(ckOutOfRange);
    check.Value = 12.5;
    check.Min = 0;
    check.Max = 10;
    check.Units = QStringLiteral("m");
    check.Level = 8;
    TErrorsWriterScope scope(&Writer);
    // The text list ends up as the caller's "Raum %S:" and "R1", then the field caption "Höhe",
    // then the unit "m". The reals are the value and its limits, 12.5, 0 and 10, and the caller's
    // 4 is the only integer.
    Writer.AddFieldErrorFmt(190, 1, 2, 3, 12, {QStringLiteral("Raum %S:"), QStringLiteral("R1"), 4}, QStringLiteral("Höhe"));
    const TErrorItem *item = Writer.Item(0);
    EXPECT_EQ(item->CauseId(), 199729);
    EXPECT_EQ(item->Level, 8);
    ASSERT_EQ(item->StrCount(), 4);
    EXPECT_EQ(item->GetStr(2), QStringLiteral("Höhe"));
    EXPECT_EQ(item->GetStr(3), QStringLiteral("m"));
    ASSERT_EQ(item->RealCount(), 3);
    EXPECT_EQ(item->GetReal(0), 12.5);
    EXPECT_EQ(item->GetInt(0), 4);
    EXPECT_EQ(item->GetText(),
              QStringLiteral("Raum !BR1!b: Höhe In dem Feld wurde die Zahl !B12,5!b eingegeben, die sich nicht in "
                             "dem zulässigen Bereich befindet: 0 ..  10 !Bm!b."));
    // FromCheckResult is back at 0 after the call, so a later diagnostic that is not about a field
    // does not pick up the old cause.
    EXPECT_EQ(Writer.FromCheckResult, 0);
    EXPECT_TRUE(Writer.HasFieldErrors());
}

// The cause depends on the kind of failure and, for a missing or an invalid value, also on the
// kind of value. ckNotADate leads to no cause at all, so the diagnostic then stands alone.
TEST_F(ErrorsWriterTest, CheckResultKindsChooseTheCause)
{
    struct Case {
        qint32 kind;
        quint8 valueKind;
        qint32 cause;
        int texts;
    };
    const Case cases[] = {
        {ckMissing, vkString, 199735, 0},       {ckMissing, vkBoolean, 199733, 0},
        {ckMissing, vkSymbol, 199717, 0},       {ckMissing, vkFloat, 199731, 0},
        {ckNoCatalogueItem, 0, 198946, 2},      {ckInvalidValue, vkLookUp, 199739, 1},
        {ckInvalidValue, vkFloat, 199719, 1},   {ckFormulaError, vkFloat, 68989, 1},
        {ckNotADate, vkFloat, 0, 0},
    };
    TErrorsWriterScope scope(&Writer);
    for (const Case &c : cases) {
        // Combines both keys into one number, so that a failing case can be told from its
        // neighbours that share the same kind.
        SCOPED_TRACE(c.kind * 100 + c.valueKind);
        Writer.Reset();
        LastCheckResult().SetCode(c.kind);
        LastCheckResult().ValueKind = c.valueKind;
        // Both texts are "~~" and therefore skipped. StrCount then counts only what the cause
        // itself contributes, for example 2 for ckNoCatalogueItem.
        Writer.AddFieldErrorText2(1, 0, 0, 0, 3200, QStringLiteral("~~"), QStringLiteral("~~"));
        EXPECT_EQ(Writer.Item(0)->CauseId(), c.cause);
        EXPECT_EQ(Writer.Item(0)->StrCount(), c.texts);
    }
}

// ---- the record

QByteArray RecordBytes(const TErrorItem &item)
{
    TObjectStream stream;
    item.Store(stream);
    return stream.MemoryData();
}

// Gives the fields values that differ from their defaults and puts one entry in each parameter
// list. A field that is skipped or swapped while reading then shows up as a wrong value.
std::unique_ptr<TErrorItem> SampleItem()
{
    auto item = std::make_unique<TErrorItem>(210, 11, 2, 3, 0x7061D);
    item->SetCauseId(199729);
    item->Ref4 = 44;
    item->HelpContext = 100;
    item->Flags = 15;
    item->Depth = 1;
    item->Level = 6;
    item->AddStr(QStringLiteral("Wand"));
    item->AddInt(-3);
    item->AddReal(1.5);
    TSymbolParam s;
    s.Id = 9;
    s.ShortSymbol = 2;
    s.Number = 77;
    item->AddSymbol(s);
    return item;
}

// Pins the record byte by byte, since existing files depend on it. Level is byte 30, Ref4 fills
// bytes 31 to 34 and the text count begins at byte 35; the tests below cut and patch records at
// these offsets, so a change of layout affects them too.
TEST(ErrorItemRecord, LayoutOfTheNewestFormat)
{
    TErrorItem item(3200);
    item.Ref4 = 5;
    item.AddStr(QStringLiteral("A"));
    EXPECT_EQ(ToHex(RecordBytes(item)),
              QStringLiteral("00 00 80 0C 00 00 00 00 00 00 FF FF FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00 "
                             "0D 00 00 05 00 00 00 01 00 00 00 01 00 41 00 00 00 00 00 00 00 00 00 00 00 00 00"));
}

class ErrorsFileTest : public TempDirTest {
protected:
    // A failing ASSERT leaves the test at once, possibly while the mode is still 1. Resetting it
    // here keeps that from changing where later tests send their diagnostics.
    ~ErrorsFileTest() override { ActivityMode() = 0; }
    TMessageCapture Boxes;
};

// Opens the file with the same version info the writer uses and can report which signature was
// found, 0 for the newest and -1 for the older one.
std::vector<std::unique_ptr<TErrorItem>> ReadAll(const QString &name, qint32 *readIndex = nullptr)
{
    std::vector<std::unique_ptr<TErrorItem>> items;
    auto stream = TObjectStream::CreateFile(199823, name, &ErrorsFileVerInfo(), fmOpenRead);
    if (readIndex)
        *readIndex = stream->ReadIndex();
    // No record count is read, so the end of the data ends the loop. Each Load must therefore
    // consume exactly its own record, or the following ones are read from the wrong place.
    while (stream->GetPosition() < stream->GetSize())
        items.push_back(TErrorItem::Load(*stream));
    return items;
}

// Until Close the diagnostics live in a file under TempName. Closing moves it to the real name, so
// another reader never meets a half-written project file.
TEST_F(ErrorsFileTest, TheFileWriterStoresDuringTheWholeProjectCalculation)
{
    const QString name = Path(QStringLiteral("Projekt.zre"));
    TCalcErrorsWriter writer;
    ASSERT_TRUE(writer.Open(name));
    EXPECT_TRUE(QFileInfo::exists(writer.TempName));
    EXPECT_FALSE(QFileInfo::exists(name)) << "the file appears only when closed";
    // The mode covers only the two Add calls. That no message box appears shows that both
    // diagnostics went into the file.
    ActivityMode() = 1;
    writer.AddError(121, 1, 2, 3, 0x7061D);
    writer.AddMsg2(3200, QStringLiteral("a"), QStringLiteral("b"));
    ActivityMode() = 0;
    EXPECT_TRUE(Boxes.Requests.isEmpty());
    EXPECT_TRUE(writer.Close(false));
    EXPECT_FALSE(QFileInfo::exists(writer.TempName));

    // Starts at a value neither signature uses, so the 0 expected below must have come from the
    // file.
    qint32 index = -9;
    const auto items = ReadAll(name, &index);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->ErrNo, 121);
    EXPECT_EQ(items[0]->GetLevel(), 8);
    EXPECT_EQ(items[1]->GetStr(1), QStringLiteral("b"));
}

// Both signatures: the older one has no Level byte and no Ref4.
TEST_F(ErrorsFileTest, TwoRecordsReadBackUnderBothSignatures)
{
    for (const qint32 index : {0, -1}) {
        SCOPED_TRACE(index);
        const QString name = Path(QStringLiteral("Fix%1.zre").arg(-index));
        TFileVerInfo &info = ErrorsFileVerInfo();
        // The version info is shared by whoever writes this kind of file. The index is set back to
        // 0 right after writing, since otherwise later files would carry the older signature over
        // records in the new layout.
        info.SetWriteIndex(index);
        const auto first = SampleItem();
        TErrorItem second(68826);
        {
            auto stream = TObjectStream::CreateFile(199822, name, &info, fmCreate);
            // Two records follow each other on purpose: if the first were read one byte too long
            // or too short, the second would no longer match.
            for (const TErrorItem *item : {first.get(), &second}) {
                if (index == 0) {
                    item->Store(*stream);
                } else {
                    // The older record: the same fields without Level and Ref4.
                    TObjectStream full;
                    item->Store(full);
                    const QByteArray bytes = full.MemoryData();
                    // Copies the 30 bytes in front of Level, then skips 1 byte of Level and 4
                    // bytes of Ref4 and continues at 35 with the parameter lists.
                    stream->Write(bytes.constData(), 30);
                    stream->Write(bytes.constData() + 35, bytes.size() - 35);
                }
            }
            stream->Close();
        }
        info.SetWriteIndex(0);
        qint32 readIndex = 9;
        const auto items = ReadAll(name, &readIndex);
        EXPECT_EQ(readIndex, index);
        ASSERT_EQ(items.size(), 2u);
        const TErrorItem &a = *items[0];
        EXPECT_EQ(a.Depth, 1);
        EXPECT_EQ(a.MsgId(), 0x7061D);
        EXPECT_EQ(a.CauseId(), 199729);
        EXPECT_EQ(a.Ref1, 11);
        EXPECT_EQ(a.ErrNo, 210);
        EXPECT_EQ(a.Ref2, 2);
        EXPECT_EQ(a.Ref3, 3);
        EXPECT_EQ(a.HelpContext, 100);
        EXPECT_EQ(a.Flags, 15);
        // What the older record lacks falls back to the defaults: Level 0, so the message number
        // decides the level, and Ref4 -1 for "not given".
        EXPECT_EQ(a.Level, index == 0 ? 6 : 0);
        EXPECT_EQ(a.Ref4, index == 0 ? 44 : -1);
        EXPECT_EQ(a.GetStr(0), QStringLiteral("Wand"));
        EXPECT_EQ(a.GetInt(0), -3);
        EXPECT_EQ(a.GetReal(0), 1.5);
        const qint32 symbolNumber = a.GetSymbol(0).Number;
        EXPECT_EQ(symbolNumber, 77);
        EXPECT_EQ(items[1]->MsgId(), 68826);
        EXPECT_EQ(items[1]->Ref4, -1);
    }
}

TEST(ErrorItemRecord, CountsBeyondTheDataAreRefused)
{
    TErrorItem item(3200);
    QByteArray bytes = RecordBytes(item);
    // The text count says a million texts; the record ends right after it.
    const qint32 huge = 1000000;
    // The text count sits at byte 35, behind the 30 common bytes, Level and Ref4. Load must refuse
    // the million with an exception instead of trying to read that many texts.
    bytes.replace(35, 4, QByteArray(reinterpret_cast<const char *>(&huge), 4));
    auto stream = StreamOf(bytes);
    EXPECT_THROW(TErrorItem::Load(*stream), EObjectStream);
    // A negative count has no bytes and stays empty.
    const qint32 negative = -5;
    bytes = RecordBytes(item);
    bytes.replace(35, 4, QByteArray(reinterpret_cast<const char *>(&negative), 4));
    stream = StreamOf(bytes);
    const auto read = TErrorItem::Load(*stream);
    EXPECT_EQ(read->StrCount(), 0);
    // Reaching the end shows that the lists after the negative count were still read from the
    // right place.
    EXPECT_EQ(stream->GetPosition(), stream->GetSize());
}

// Closing puts the new file in place the safe way: until then the old one stays, and a failure
// deletes neither.
TEST_F(ErrorsFileTest, CloseKeepsTheOldFileUntilTheNewOneIsInPlace)
{
    const QString name = Path(QStringLiteral("Projekt.zre"));
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    TCalcErrorsWriter writer;
    ASSERT_TRUE(writer.Open(name));
    ActivityMode() = 1;
    writer.AddError(121, 1, 2, 3, 3200);
    ActivityMode() = 0;
    // The target turns read-only before the close: the move fails.
    QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadUser);
    // Open already refuses a read-only target, so the file is protected only after Open has
    // succeeded. Close can then fail only while putting the new file in place, which it reports
    // with message 69020 and a false result.
    EXPECT_FALSE(writer.Close(true));
    ASSERT_FALSE(Boxes.Requests.isEmpty());
    EXPECT_EQ(Boxes.Requests.last().Number, 69020);
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_TRUE(QFileInfo::exists(writer.TempName)) << "the new diagnostics are not deleted either";

    // Writable again: the old file becomes the backup, the new one takes its name.
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    Boxes.Requests.clear();
    // Opening again begins an empty set: the diagnostic left over from the failed close is not
    // carried over, which is why the finished file holds no records.
    ASSERT_TRUE(writer.Open(name));
    EXPECT_TRUE(writer.Close(true));
    EXPECT_TRUE(Boxes.Requests.isEmpty());
    EXPECT_EQ(ReadAll(name).size(), 0u);
    QFile backup(Path(QStringLiteral("Projekt.~zre")));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray("old"));
}

TEST_F(ErrorsFileTest, OpenOnAReadOnlyFileReportsAndLeavesNoFileOpen)
{
    const QString name = Path(QStringLiteral("Projekt.zre"));
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(name, QFile::ReadOwner);
    TCalcErrorsWriter writer;
    EXPECT_FALSE(writer.Open(name));
    EXPECT_FALSE(writer.IsOpen());
    ASSERT_EQ(Boxes.Requests.size(), 1);
    EXPECT_EQ(Boxes.Requests[0].Number, 69020);
    // Even in calculation mode the writer needs an open file to store anything, so this diagnostic
    // becomes the second message box.
    ActivityMode() = 1;
    writer.AddMsg(3200, QStringLiteral("x"));
    ActivityMode() = 0;
    EXPECT_EQ(Boxes.Requests.size(), 2) << "later diagnostics go to boxes";
    // Without an open file Close answers false and shows no further message.
    EXPECT_FALSE(writer.Close(false));
    // Makes the file writable again, because Windows refuses to delete read-only files and the
    // temporary folder has to be cleared.
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
