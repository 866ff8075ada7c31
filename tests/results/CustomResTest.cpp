/*
 * Drives the results loader through files written to a temporary folder. The fixture points the
 * current project at Haus.zrg, registers two modules with one root, and each file case puts bytes
 * into Haus.zr4 by hand or through StoreResults. EnsureResults or LoadResults then hands the
 * stream to the modules in turn, and the checks look at their values, the loaded state and the
 * captured messages. The project's calculation counter, 7, decides whether loaded results count as
 * current.
 */
#include "TestSupport.h"

#include "MessageCapture.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/document/CustomDat.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "results/CustomRes.h"
#include "results/ResultModules.h"

#include <QDateTime>
#include <QFile>

namespace {

// A module whose results part is one int32; it counts what the root asks of it.
class TCountingModule : public TDM_CustomResItem {
public:
    using TDM_CustomResItem::TDM_CustomResItem;
    void LoadResultData(TObjectStream &stream) override
    {
        ++Loads;
        Value = stream.ReadInteger();
    }
    void StoreResultData(TObjectStream &stream) override { stream.WriteInteger(Value); }
    // Keeps a copy of what Value held at this moment, so a call made before LoadResultData would
    // leave the old number here.
    void AfterLoad() override { AfterLoadSawValue = Value; }
    void ClearResultData() override
    {
        ++Clears;
        Value = 0;
    }
    qint32 Value = 0;
    qint32 AfterLoadSawValue = 0;
    int Loads = 0;
    int Clears = 0;
};

class CustomResTest : public TempDirTest {
protected:
    // Saved takes the global project name before the body replaces it, and the destructor puts it
    // back for the next test.
    CustomResTest() : Saved(CurrentProjectFileName())
    {
        SetCurrentProjectFileName(Path("Haus.zrg"));
        // Registration order has to match the file layout: ResultsBytes writes the record's part
        // first and the int32 of Module after it.
        Root.RegisterModule(&Record);
        Root.RegisterModule(&Module);
        Project.PF_CalcCounter->SetAsInteger(7);
    }
    ~CustomResTest() override { SetCurrentProjectFileName(Saved); }

    void WriteFile(const QByteArray &bytes) const
    {
        // Same base name as the project file, because the loader derives the results path from it.
        // A failed open ends only this helper, not the calling test.
        QFile file(Path("Haus.zr4"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A results file with a directory of count entries and the two modules' parts.
    QByteArray ResultsBytes(quint8 count, qint32 value, qint32 counter)
    {
        // A separate record supplies the bytes, so the counter in the registered Record stays
        // untouched until a load sets it.
        TDM_CustomResProject record;
        record.PF_CalcCounter->SetAsInteger(counter);
        TObjectStream stream;
        stream.WriteByte(count);
        // Eight filler bytes per entry: count 2 gives 1 + 16 = 17 bytes before the first module
        // part. The filler is not zero, so skipping too few bytes would show as wrong values.
        for (int i = 0; i < count * 8; ++i)
            stream.WriteByte(0xA5);
        record.StoreResultData(stream);
        stream.WriteInteger(value);
        return stream.MemoryData();
    }

    QString Saved;
    TDM_DatProject Project;
    // Declared before the modules and therefore destroyed after them.
    TDM_CustomRes Root;
    TDM_CustomResProject Record;
    TCountingModule Module;
};

} // namespace

TEST_F(CustomResTest, TheDirectoryIsSkippedBeforeTheModuleParts)
{
    // No entry, one entry, and the most a byte can count: 255 entries make 2040 bytes to skip.
    for (quint8 count : {quint8(0), quint8(1), quint8(255)}) {
        SCOPED_TRACE(int(count));
        TBoxCapture boxes;
        // Without this the second round would keep the first round's results, since loaded results
        // are not read again.
        Root.ClearResults();
        WriteFile(ResultsBytes(count, 4711, 7));
        EXPECT_TRUE(Root.EnsureResults(true));
        EXPECT_EQ(Module.Value, 4711);
        EXPECT_EQ(Module.AfterLoadSawValue, 4711) << "after every module has read its part";
        EXPECT_EQ(Record.PF_CalcCounter->GetAsInteger(), 7);
        EXPECT_EQ(Root.ResultsFormatIndex(), 0);
        EXPECT_TRUE(TDM_CustomRes::ResultsCurrent());
        EXPECT_TRUE(boxes.Numbers.isEmpty());
    }
}

TEST_F(CustomResTest, LoadedResultsAreReadOnce)
{
    WriteFile(ResultsBytes(0, 5, 7));
    Root.LoadResults(false);
    Root.LoadResults(false);
    EXPECT_EQ(Module.Loads, 1);
    EXPECT_TRUE(Root.ResultsLoaded());
    Root.ClearResults();
    EXPECT_FALSE(Root.ResultsLoaded());
    EXPECT_FALSE(TDM_CustomRes::ResultsCurrent());
    Root.LoadResults(false);
    EXPECT_EQ(Module.Loads, 2);
}

TEST_F(CustomResTest, WithoutAFileEnsureClearsEveryModuleSilently)
{
    // A value other than zero, so that the zero below proves the clearing.
    Module.Value = 3;
    TMessageCapture messages;
    EXPECT_FALSE(Root.EnsureResults(false));
    EXPECT_TRUE(messages.Requests.isEmpty());
    EXPECT_EQ(Module.Clears, 1);
    EXPECT_EQ(Module.Value, 0);
    // The largest qint32 stands for no results; a loaded file gives 0 in the directory test.
    EXPECT_EQ(Root.ResultsFormatIndex(), 2147483647);
}

TEST_F(CustomResTest, ResultsOfAnotherCalculationWarnWithTheirCreationDate)
{
    const double created = DateTimeToStoredReal(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    const struct {
        const char *Name;
        qint32 Counter;
        double Created;
        bool Warns;
    } cases[] = {{"equal counter", 7, created, false},
                 {"older counter", 6, created, true},
                 {"older counter, no date", 6, UndefReal, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Root.ClearResults();
        // Compared with the project's 7 after loading: 7 stays silent, 6 brings the warning.
        Record.PF_CalcCounter->SetAsInteger(c.Counter);
        Record.PF_CreationDateTime->SetAsFloat(c.Created);
        Module.Value = 12;
        ASSERT_TRUE(Root.StoreResults());
        // The counter in memory no longer matches, so the silent case can pass only if the 7 comes
        // back from the file.
        Record.PF_CalcCounter->SetAsInteger(0);
        TBoxCapture boxes;
        EXPECT_TRUE(Root.EnsureResults(true));
        EXPECT_EQ(Module.Value, 12);
        if (!c.Warns) {
            EXPECT_TRUE(boxes.Numbers.isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.Numbers, QList<qint64>{KOldResultsText});
        // An undefined date reaches the message as an empty text instead of a formatted number.
        EXPECT_EQ(boxes.Args[0].value(0).toString(), IsUndefinedReal(c.Created) ? QString() : StoredDateTimeText(created));
        EXPECT_TRUE(Root.ResultsLoaded()) << "older results are still used";
    }
}

TEST_F(CustomResTest, AForeignOrCutFileLeavesNoResults)
{
    // The directory takes 17 bytes here, so left(10) ends inside it, and dropping the last 2 bytes
    // cuts the int32 of Module. The foreign text begins with '%', which as a count is 37 and asks
    // for 296 bytes from a file of 27.
    const QByteArray good = ResultsBytes(2, 9, 7);
    const struct {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {{"empty", QByteArray()},
                 {"directory cut", good.left(10)},
                 {"module part cut", good.left(good.size() - 2)},
                 {"foreign", QByteArray("%PDF-1.4 not results at all")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Root.ClearResults();
        WriteFile(c.Bytes);
        {
            TBoxCapture boxes;
            EXPECT_FALSE(Root.EnsureResults(true));
            ASSERT_EQ(boxes.Numbers, QList<qint64>{KLoadResultsText});
            EXPECT_FALSE(boxes.Args[0].value(0).toString().isEmpty()) << "the stream's message";
        }
        EXPECT_FALSE(Root.ResultsLoaded());
        TMessageCapture quiet;
        // The same broken file is still in place, but with false the failure brings up no message.
        Root.LoadResults(false);
        EXPECT_TRUE(quiet.Requests.isEmpty());
    }
}

TEST_F(CustomResTest, TheResultsFileSitsBesideTheProject)
{
    EXPECT_EQ(TDM_CustomRes::ResultsFileName("/p/Haus.zrg"), "/p/Haus.zr4");
    // Only the last suffix is exchanged, so a dot inside the name survives; a name without a
    // suffix gains one.
    EXPECT_EQ(TDM_CustomRes::ResultsFileName("/p/Haus.alt.zrg"), "/p/Haus.alt.zr4");
    EXPECT_EQ(TDM_CustomRes::ResultsFileName("/p/Haus"), "/p/Haus.zr4");
}

TEST_F(CustomResTest, PrintingWithoutPrintDataSaysSo)
{
    WriteFile(ResultsBytes(0, 1, 7));
    TBoxCapture boxes;
    // Starts as true so that the false below must come from the call.
    bool useDefault = true;
    Root.GroupPrintDataPrint(nullptr, useDefault);
    EXPECT_FALSE(useDefault);
    EXPECT_EQ(boxes.Numbers, QList<qint64>{KNothingToPrintText});
    EXPECT_TRUE(Root.ResultsLoaded()) << "the results were gathered first";
}
