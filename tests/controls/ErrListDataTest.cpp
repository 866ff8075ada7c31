/*
 * These tests cover a set of diagnostics and the list view that shows it. Items reach the set from
 * a file, from the fixture's Add or from a writer; after Add or the writer, Refresh must run
 * before the view's rows are read. The view filters the items by level, numbers the remaining rows
 * and renders them for copying and printing. Problems with a file turn up as notice items in the
 * list, and the captured message boxes show that no box was raised for them.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "controls/ErrListData.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/system/ProgramFonts.h"
#include "lib/text/NumberedTexts.h"
#include "records/lookups/LookUp.h"

#include <QFile>
#include <QGuiApplication>
#include <QClipboard>

namespace {

// Texts whose high word gives the level: 0x7xxxx fatal, 0x5xxxx warning, 0x4xxxx help.
constexpr qint32 KFatal = 0x7061D;
constexpr qint32 KWarning = 0x50001;
constexpr qint32 KHelp = 0x40CD9;

// The constructor binds View to Data, so every test starts with a registered view. View is
// declared after Data and is therefore destroyed first, while the set it refers to still exists.
class ErrListDataTest : public TempDirTest {
protected:
    ErrListDataTest() { View.SetErrData(&Data); }
    // Appends an item without refreshing the view. The msgId only chooses the level: the item
    // number is 12 in each case, so MsgId cannot tell added items apart. Data owns the item, and
    // the returned pointer is valid only while Data keeps it.
    TErrorItem *Add(qint32 msgId, quint16 depth = 0, const QString &text = QStringLiteral("T"))
    {
        auto item = std::make_unique<TErrorItem>(12);
        item->AddStr(text);
        // Message level 4 is stored as 8; other levels go in unchanged.
        item->Level = quint8(MessageLevelOfId(msgId) == 4 ? 8 : MessageLevelOfId(msgId));
        item->Depth = depth;
        Data.Append(std::move(item));
        return Data.Items.back().get();
    }
    // A diagnostics file of the given records, cut to Length bytes when Length is not -1.
    QString WriteFile(const std::vector<TErrorItem *> &items, qint64 cutAfterRecords = -1, qint64 extra = 0)
    {
        const QString name = Path(QStringLiteral("Projekt.zre"));
        ErrorsFileVerInfo().SetWriteIndex(0);
        qint64 cut = -1;
        {
            auto stream = TObjectStream::CreateFile(199822, name, &ErrorsFileVerInfo(), fmCreate);
            for (size_t i = 0; i < items.size(); ++i) {
                // The position is taken before the record with this index is stored. With
                // cutAfterRecords 2 and extra 1 the file keeps two whole records and one byte of
                // the third.
                if (qint64(i) == cutAfterRecords)
                    cut = stream->GetPosition() + extra;
                items[i]->Store(*stream);
            }
            stream->Close();
        }
        // The file is shortened only after the stream has been closed and destroyed, so that no
        // later write can lengthen it again.
        if (cut >= 0)
            QFile::resize(name, cut);
        return name;
    }
    QList<qint32> RowNumbers()
    {
        QList<qint32> numbers;
        for (int i = 0; i < View.RowCount(); ++i)
            numbers << View.LinkAt(i)->RowNumber;
        return numbers;
    }

    TMessageCapture Boxes;
    TErrFileData Data;
    TErrListData View;
};

// A missing file still gives one row, a numbered notice with help, which does not count as a
// message.
TEST_F(ErrListDataTest, AProjectWithoutAFileShowsTheNotice)
{
    Data.SetFilename(Path(QStringLiteral("Fehlt.zre")));
    ASSERT_EQ(View.RowCount(), 1);
    const TErrorItemLink *row = View.LinkAt(0);
    EXPECT_EQ(row->Item->MsgId(), 265433);
    EXPECT_EQ(row->RowNumber, 1);
    EXPECT_TRUE(row->Item->HasHelp());
    EXPECT_EQ(row->Item->HelpContext, 100);
    EXPECT_FALSE(View.HasMessages()) << "a notice is no message";
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

TEST_F(ErrListDataTest, EmptyAndCutFiles)
{
    Data.SetFilename(WriteFile({}));
    ASSERT_EQ(Data.Count(), 1);
    // A file without records gets a different notice from a missing or cut one, which both give
    // 265433.
    EXPECT_EQ(Data.ItemAt(0)->MsgId(), 68826);

    TErrorItem a(KFatal), b(KWarning), c(KHelp);
    // The text makes the third record long enough that a cut 20 bytes into it still falls inside
    // the record.
    c.AddStr(QStringLiteral("ein Text, der abgeschnitten wird"));
    for (const qint64 extra : {1, 20}) {
        SCOPED_TRACE(extra);
        Data.SetFilename(WriteFile({&a, &b, &c}, 2, extra));
        ASSERT_EQ(Data.Count(), 3);
        EXPECT_EQ(Data.ItemAt(0)->MsgId(), KFatal);
        EXPECT_EQ(Data.ItemAt(1)->MsgId(), KWarning);
        // The broken record is replaced by the notice, while the two whole records before it are
        // kept.
        EXPECT_EQ(Data.ItemAt(2)->MsgId(), 265433);
    }
    EXPECT_TRUE(Boxes.Requests.isEmpty()) << "no error box";
    EXPECT_TRUE(View.HasMessages());
    EXPECT_TRUE(View.AllClasses.Contains(TMsgLevel::msglFatalError));
}

TEST_F(ErrListDataTest, HidingAClassRenumbersTheRows)
{
    Add(KHelp);
    Add(KFatal);
    Add(KHelp)->SetFlag(TErrorItem::efNumbered, false);
    Add(KWarning);
    Data.Refresh();
    // The unnumbered row has the top bit set and uses up no number, so the warning after it gets 3
    // and not 4.
    EXPECT_EQ(RowNumbers(), QList<qint32>({1, 2, qint32(0x80000001), 3}));

    TMsgLevelSet levels = TMsgLevelSet::All();
    levels.Exclude(TMsgLevel::msglHelp);
    View.SetErrorLevelsVisiblity(levels);
    // With both help rows hidden, the fatal error and the warning move up to 1 and 2. AllClasses
    // still holds the help level, because it describes the set and not the visible rows.
    EXPECT_EQ(RowNumbers(), QList<qint32>({1, 2}));
    EXPECT_EQ(View.LinkAt(0)->Item->MsgId(), 12);
    EXPECT_FALSE(View.VisibleClasses.Contains(TMsgLevel::msglHelp));
    EXPECT_TRUE(View.AllClasses.Contains(TMsgLevel::msglHelp));

    View.SetErrorLevelsVisiblity(TMsgLevelSet{});
    EXPECT_EQ(View.RowCount(), 0);
    EXPECT_TRUE(View.AllFilteredOut());
}

// Hiding the help level removes the notice's row, but a notice adds nothing to AllClasses. With no
// class present there is nothing that counts as filtered out, unlike in the test above, where real
// messages are hidden.
TEST_F(ErrListDataTest, ANoticeAloneIsNotFilteredOut)
{
    Data.SetFilename(QString());
    ASSERT_EQ(Data.Count(), 1);
    TMsgLevelSet levels = TMsgLevelSet::All();
    levels.Exclude(TMsgLevel::msglHelp);
    View.SetErrorLevelsVisiblity(levels);
    EXPECT_EQ(View.RowCount(), 0);
    EXPECT_TRUE(View.AllClasses.IsEmpty());
    EXPECT_FALSE(View.AllFilteredOut()) << "the list shows neither rows nor text 200213";
}

// Toggling a row also changes the rows after it that lie deeper, up to the next row of its own
// depth. Row 0 takes rows 1 and 2 along and stops at row 3, so row 4 stays unticked although it is
// deeper than row 0.
TEST_F(ErrListDataTest, TickingTakesTheDeeperRowsAlong)
{
    Add(KFatal, 0);
    Add(KFatal, 1);
    Add(KFatal, 1);
    Add(KFatal, 0);
    Add(KFatal, 1);
    Data.Refresh();
    EXPECT_TRUE(View.ToggleChecked(0));
    QList<bool> checked;
    for (const auto &item : Data.Items)
        checked << item->IsChecked();
    EXPECT_EQ(checked, QList<bool>({true, true, true, false, false}));

    // A deeper row ticks alone; unticking works the same way.
    EXPECT_TRUE(View.ToggleChecked(1));
    EXPECT_FALSE(Data.ItemAt(1)->IsChecked());
    EXPECT_TRUE(Data.ItemAt(2)->IsChecked());
    // Row 0 is still ticked at this point, so the toggle unticks it and takes row 2 with it.
    EXPECT_TRUE(View.ToggleChecked(0));
    EXPECT_FALSE(Data.ItemAt(2)->IsChecked());

    Data.ItemAt(3)->SetFlag(TErrorItem::efCheckable, false);
    // A row that is not checkable refuses the toggle, reports false and keeps its state.
    EXPECT_FALSE(View.ToggleChecked(3));
    EXPECT_FALSE(Data.ItemAt(3)->IsChecked());
}

TEST_F(ErrListDataTest, CopyingRowsAndTheWholeSet)
{
    Add(KFatal, 0, QStringLiteral("!BErster!b Fehler"));
    Add(KWarning, 0, QStringLiteral("Zweiter"));
    Data.Refresh();
    // Copied text loses its markup: the !B and !b around the first word are gone.
    EXPECT_EQ(View.CopyText(0), QStringLiteral("1) Erster Fehler"));
    EXPECT_EQ(View.CopyAllText(), QStringLiteral("1) Erster Fehler\r\n2) Zweiter\r\n"));

    // The switch removes only the "1) " prefix from copied and printed rows. ClipboardText keeps
    // its own number column, divided from the text by a tab.
    Data.SetShowErrNumber(false);
    EXPECT_EQ(View.CopyAllText(), QStringLiteral("Erster Fehler\r\nZweiter\r\n"));
    EXPECT_EQ(RowNumbers(), QList<qint32>({1, 2})) << "the running numbers stay";
    EXPECT_EQ(View.PrintedLines(0, 80), QStringList({QStringLiteral("Erster Fehler")}));

    EXPECT_EQ(Data.ClipboardText(), QStringLiteral("1\tErster Fehler\r\n2\tZweiter\r\n"));
    ASSERT_TRUE(Data.CopyToClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\tErster Fehler\r\n2\tZweiter\r\n"));

    TErrFileData empty;
    EXPECT_EQ(empty.ClipboardText(), QString());
    // An empty set has nothing to copy, and the call reports that with false.
    EXPECT_FALSE(empty.CopyToClipboard());
}

TEST_F(ErrListDataTest, PrintingWrapsAtThePageWidth)
{
    Add(KFatal, 0, QStringLiteral("eins zwei drei vier fuenf sechs"));
    Data.Refresh();
    EXPECT_EQ(TErrListData::PrintWidthFor(0, 7), 80);
    // 700 / 7 gives 100 characters, of which 3 are held back. A page width of 0 falls back to 80.
    EXPECT_EQ(TErrListData::PrintWidthFor(700, 7), 97);
    // The number prefix counts towards the width: "1) eins zwei" is exactly 12 characters, so
    // "drei" starts the next line.
    EXPECT_EQ(View.PrintedLines(0, 12),
              QStringList({QStringLiteral("1) eins zwei"), QStringLiteral("drei vier"), QStringLiteral("fuenf sechs")}));
    EXPECT_EQ(View.GetRowPrnLinesNo(0, 10, 12, 50, 160), 3) << "160 / 10 - 2 - 1 = 13 characters";
    EXPECT_EQ(View.PrintLineWidth, 13);
    // A word without blanks is cut hard at the width.
    EXPECT_EQ(SplitAtBlanks(QStringLiteral("abcdefghij"), 4),
              QStringList({QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij")}));
}

// The bracket is a pair of free functions, so its counter lies outside Data and View. While it is
// open, Refresh leaves the view without rows.
TEST_F(ErrListDataTest, TheListUpdateBracketHoldsRebuilds)
{
    Add(KFatal);
    BeginListUpdate();
    Data.Refresh();
    EXPECT_EQ(View.RowCount(), 0);
    EXPECT_TRUE(IsListUpdating());
    EndListUpdate();
    // This call has no matching begin and must not unbalance the counter for later brackets.
    EndListUpdate();
    EXPECT_FALSE(IsListUpdating()) << "the counter never goes below 0";
    Data.Refresh();
    EXPECT_EQ(View.RowCount(), 1);

    // A view that goes is unregistered; a set that goes leaves its views empty.
    {
        TErrListData second;
        second.SetErrData(&Data);
        EXPECT_EQ(Data.Views().size(), 2u);
    }
    EXPECT_EQ(Data.Views().size(), 1u);
    auto other = std::make_unique<TErrData>();
    TErrListData third;
    third.SetErrData(other.get());
    // Destroying the set clears the pointer held by the view, so third is left without a dangling
    // reference.
    other.reset();
    EXPECT_EQ(third.ErrData(), nullptr);
    EXPECT_EQ(third.RowCount(), 0);
}

// CheckItem records the item, and the callback given to CheckBy has already added its message when
// the call returns. Clear drops both the checked item and the rows, with no Refresh needed.
TEST_F(ErrListDataTest, CheckingAnItemFillsTheSet)
{
    TLinesItem item;
    EXPECT_EQ(Data.CheckItem(&item, true), 0);
    EXPECT_EQ(Data.CheckedItem, &item);
    Data.Writer.CheckBy(false, [](void *, TCustomErrorsWriter &w) { w.AddMsg(KFatal, QStringLiteral("x")); });
    Data.Refresh();
    EXPECT_EQ(View.RowCount(), 1);
    Data.Clear();
    EXPECT_EQ(Data.CheckedItem, nullptr);
    EXPECT_EQ(View.RowCount(), 0);
}

TEST_F(ErrListDataTest, TheViewFormatTakesItsTextsAndLevelRows)
{
    View.SetHasViewFormat(true);
    TErrListViewFormat *format = View.ViewFormat();
    EXPECT_EQ(format->GetCaption(), QStringLiteral("Format der Diagnoseliste"));
    EXPECT_EQ(format->GetHint(), QStringLiteral("Sichtbarkeit der Elemente der Diagnoseliste"));
    Data.Caption = QStringLiteral("!BDiagnose");
    EXPECT_EQ(format->GetCaption(), QStringLiteral("!BDiagnose"));
    EXPECT_EQ(format->GetHint(), QStringLiteral("!BDiagnose")) << "no hint of its own: the caption";
    EXPECT_EQ(format->LegendVisibilityFormat->GetCaption(), QStringLiteral("Legende"));

    format->BuildLevelRows();
    // With neither an own nor a default look-up there are no level rows, and the group is marked
    // as not visible in the format.
    EXPECT_EQ(format->LevelsViewFormat->ChildCount(), 0);
    EXPECT_TRUE(format->LevelsViewFormat->HasFormatControl(iv_NoVsibleInFormat));
    // Without a look-up of its own the options' default levels give the rows.
    TLookUp defaults;
    // The defaults have four entries and the format's own look-up below has five, so the row count
    // tells which one was used.
    for (int i = 5; i < 9; ++i)
        defaults.AddNewItem(QStringLiteral("D%1").arg(i), QString(), i);
    TErrListViewFormat::DefaultLevelsLookUp() = &defaults;
    format->BuildLevelRows();
    // The default is a pointer shared by all formats and refers to a local look-up here. It is
    // reset so that it does not outlive that object.
    TErrListViewFormat::DefaultLevelsLookUp() = nullptr;
    EXPECT_EQ(format->LevelsViewFormat->ChildCount(), 4);
    EXPECT_FALSE(format->LevelsViewFormat->HasFormatControl(iv_NoVsibleInFormat));
    TLookUp levels;
    for (int i = 0; i < 4; ++i)
        levels.AddNewItem(QStringLiteral("L%1").arg(i), QString(), i);
    levels.AddNewItem(QStringLiteral("L4"), QString(), 4);
    format->LevelsLookUp = &levels;
    TErrListViewFormat::DefaultLevelsLookUp() = &defaults;
    format->BuildLevelRows();
    // The second call would give ten rows if the old ones were not removed first.
    format->BuildLevelRows();
    TErrListViewFormat::DefaultLevelsLookUp() = nullptr;
    EXPECT_EQ(format->LevelsViewFormat->ChildCount(), 5) << "its own look-up first, built afresh, not added twice";
    EXPECT_FALSE(format->LevelsViewFormat->HasFormatControl(iv_NoVsibleInFormat));
}

} // namespace
