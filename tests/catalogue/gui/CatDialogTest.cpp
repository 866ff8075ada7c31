/*
 * Exercises the select, edit, extended and view dialogs of a catalogue, plus text search, symbol
 * checks and look-ups, without a user at the screen. The fixture swaps the shared window runners
 * for lambdas that log each run in Runs and end with the outcome set in Result, ExtendedResult,
 * Answer, Timed, Accept or Throw. A test sets those fields first, calls the catalogue or look-up,
 * then compares the log, the boxes shown and the returned symbol. Hooks and runners outlive a
 * single test, so SetUp saves them and TearDown puts them back.
 */
#include "TestSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/LibHooks.h"
#include "MessageCapture.h"
#include "records/lookups/CatLookUp.h"

#include "records/gui/LookUpList.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <memory>

namespace {

// A product of the dialog tests (never streamed).
class TDlgItem : public TSDPPicBloCatItem {
public:
    TDlgItem() = default;
};

TDlgItem *Product(const QString &symbol)
{
    auto *item = new TDlgItem;
    item->SetTyp(1);
    item->SetSymbol(symbol);
    return item;
}

void Fill(TCustomCat &cat, int count, const QString &prefix)
{
    // Symbols are zero-padded to at least three digits, so count 10 with prefix HK gives HK000 to
    // HK009, a range that holds the default answer HK003.
    for (int i = 0; i < count; ++i)
        cat.AddItem(Product(QStringLiteral("%1%2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'))), true);
}

// A real modal window that a timer closes: accepted with a symbol, or rejected.
TCatWindowRun RunTimedWindow(bool accept, const QString &symbol)
{
    QDialog window;
    // The timer has to be set before exec(), which blocks; with a delay of 0 it fires once the
    // dialog's event loop runs. Using the window as context drops the callback if the window is
    // gone.
    QTimer::singleShot(0, &window, [&window, accept] { accept ? window.accept() : window.reject(); });
    const int code = window.exec();
    // The symbol is returned for a rejected window too, so the caller has to go by the code to
    // tell whether it counts.
    return {code == QDialog::Accepted ? KCatOk : KCatCancel, symbol};
}

class CatDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogueClasses();
        // Both copies must be taken before the assignments below, or TearDown would restore
        // lambdas that point to a dead fixture.
        FSaved = LibHooks();
        FRunners = CatWindowRunners();
        LibHooks().RecordCheckFailure = [this](int kind, int, const QString &, const QString &message) {
            Failures.append({kind, message});
        };
        // The windows record what they were asked and end as the test says.
        CatWindowRunners().Simple = [this](TCatDlg &dlg, const QString &symbol) {
            Runs.append({"simple", dlg.GetCat(), symbol, dlg.SymbolList ? int(dlg.SymbolList->size()) : -1});
            // Mode and flag are read while the window runs, because they are set back afterwards.
            // They are logged before the throw, so a failing run leaves its record as well.
            ModesSeen.append(dlg.GetCat()->GetDisplayMode());
            InDialogSeen.append(dlg.GetCat()->GetInDialog());
            if (Throw)
                throw Exception("kaputt");
            return Timed ? RunTimedWindow(Accept, Answer) : TCatWindowRun{Result, Answer};
        };
        // This runner logs -1 for the symbol count and takes no notice of Throw, so a failing
        // window has to be simulated through the simple one.
        CatWindowRunners().Extended = [this](TCatDlg &dlg, const QString &symbol) {
            Runs.append({"extended", dlg.GetCat(), symbol, -1});
            return Timed ? RunTimedWindow(Accept, Answer) : TCatWindowRun{ExtendedResult, Answer};
        };
        Cat.SetCaption("Heizkörper");
        Fill(Cat, 10, "HK");
        Select.setObjectName("SelectDlg");
        Cat.SetSelectCatDlg(&Select);
        Cat.SetEditCatDlg(&Edit);
        Cat.SetViewCatDlg(&View);
    }
    void TearDown() override
    {
        LibHooks() = FSaved;
        CatWindowRunners() = FRunners;
    }

    struct TRun {
        QString Window;
        TCustomCat *Cat;
        QString Symbol;
        int Symbols;
    };
    TCat Cat;
    TCatDlg Select, Edit, View;
    QList<TRun> Runs;
    QList<TCatDisplayMode> ModesSeen;
    QList<bool> InDialogSeen;
    // The plain-text boxes shown (numbered ones are left out).
    QStringList Messages() const
    {
        QStringList texts;
        for (const TMessageBoxRequest &r : Boxes.Requests)
            if (r.Number < 0)
                texts.append(r.Text);
        return texts;
    }
    TMessageCapture Boxes;
    QList<QPair<int, QString>> Failures;
    int Result = KCatOk;
    int ExtendedResult = KCatOk;
    QString Answer = "HK003";
    bool Timed = false;
    bool Accept = false;
    bool Throw = false;

private:
    TLibHooks FSaved;
    TCatWindowRunners FRunners;
};

} // namespace

TEST_F(CatDialogTest, SelectRunsOnTheLargerIndexedCatalogue)
{
    // Cat holds 10 items. With 500 the index catalogue wins; with 10 it is a tie and the dialog
    // stays on Cat, so the index has to be strictly larger.
    for (int indexSize : {500, 10}) {
        Runs.clear();
        TIndCat index;
        Fill(index, indexSize, "IX");
        TCatDlg indexSelect;
        index.SetSelectCatDlg(&indexSelect);
        Cat.SetIndCat(&index);
        QString result;
        EXPECT_TRUE(Cat.ExecuteSelectDlg("HK001", nullptr, result, 0, 0, nullptr));
        ASSERT_EQ(Runs.size(), 1);
        EXPECT_EQ(Runs[0].Cat, indexSize > 10 ? static_cast<TCustomCat *>(&index) : &Cat) << indexSize;
        EXPECT_EQ(result, "HK003");
        // The index lives for one round while Cat lasts for the whole test, so the link must be
        // cut before the index goes out of scope.
        Cat.SetIndCat(nullptr);
    }
}

TEST_F(CatDialogTest, MissingDialogsChooseNothing)
{
    Cat.SetSelectCatDlg(nullptr);
    Cat.SetViewCatDlg(nullptr);
    QString result = "x";
    EXPECT_FALSE(Cat.ExecuteSelectDlg("HK001", nullptr, result, 0, 0, nullptr));
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(Messages(), QStringList{"The SelectCatDlg is not connected."});
    Boxes.Requests.clear();
    Cat.ShowItem("FEHLT");
    EXPECT_EQ(Messages(), QStringList{"The ViewCatDlg is not connected."}) << "the view run follows the 2338 box";
}

TEST_F(CatDialogTest, CancelLeavesTheValueAndCallsNothing)
{
    Timed = true;
    int calls = 0;
    const TCustomCat::TFieldCallback callback = [&](TCustomCat *, const QString &) { ++calls; };
    struct Path {
        const char *name;
        std::function<bool(QString &)> run;
    };
    const Path paths[] = {
        {"select", [&](QString &r) { return Cat.ExecuteSelectDlgForField("HK001", nullptr, callback, r); }},
        {"select from list",
         [&](QString &r) { return Cat.ExecuteSelectFromListForField("HK001", {"HK001", "HK003"}, r, callback); }},
        {"edit", [&](QString &r) { return Cat.ExecuteEditDlgForField("HK001", nullptr, r, callback); }},
        {"extended select",
         [&](QString &r) {
             // SelectEx sends the same call to the extended runner; it is switched off again so
             // that the setting does not leak into later calls, such as the loop after the table.
             Cat.SetSelectEx(true);
             const bool ok = Cat.ExecuteSelectDlgForField("HK001", nullptr, callback, r);
             Cat.SetSelectEx(false);
             return ok;
         }},
    };
    for (const Path &p : paths) {
        Accept = false;
        calls = 0;
        QString result;
        EXPECT_FALSE(p.run(result)) << p.name;
        EXPECT_EQ(result, "HK001") << p.name << ": the start symbol, never an empty one";
        EXPECT_EQ(calls, 0) << p.name;
        Accept = true;
        // The counter is not reset between the two runs: 0 after the cancel and 1 here means that
        // the accepted window alone made the call.
        EXPECT_TRUE(p.run(result)) << p.name;
        EXPECT_EQ(result, "HK003") << p.name;
        EXPECT_EQ(calls, 1) << p.name << ": called after OK";
    }
    // OK with the same symbol, the no-value marker or a blank symbol: no call.
    Timed = false;
    for (const QString &answer : {QStringLiteral("HK001"), CatNoValueMarker(), QStringLiteral("  ")}) {
        calls = 0;
        Answer = answer;
        QString result;
        Cat.ExecuteSelectDlgForField("HK001", nullptr, callback, result);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(CatDialogTest, SwitchingWindowsKeepsTheSymbol)
{
    // The simple window asks for the switch with HK005 in hand; the extended one must then start
    // from HK005, not from the HK001 of the call.
    Result = KCatSwitchWindow;
    Answer = "HK005";
    ExtendedResult = KCatOk;
    QString result;
    EXPECT_TRUE(Cat.ExecuteSelectDlg("HK001", nullptr, result, 0, 0, nullptr));
    ASSERT_EQ(Runs.size(), 2);
    EXPECT_EQ(Runs[1].Window, "extended");
    EXPECT_EQ(Runs[1].Symbol, "HK005") << "the symbol chosen so far";
    EXPECT_TRUE(Cat.GetSelectEx()) << "the switch turns the extended window on";
}

TEST_F(CatDialogTest, ModesAndInDialogFlagsComeBack)
{
    TCat next;
    Cat.SetNextCat(&next);
    // Set on Cat alone, yet next is expected to report the mode too, during the checks after the
    // run.
    Cat.SetDisplayMode(cdmEditItems);
    QString result;
    Cat.ExecuteSelectDlg("HK001", nullptr, result, 0, 0, nullptr);
    EXPECT_EQ(ModesSeen, QList<TCatDisplayMode>{cdmSelectItem});
    EXPECT_EQ(InDialogSeen, QList<bool>{true});
    EXPECT_EQ(Cat.GetDisplayMode(), cdmEditItems);
    EXPECT_EQ(next.GetDisplayMode(), cdmEditItems);
    EXPECT_FALSE(Cat.GetInDialog());
    Throw = true;
    EXPECT_THROW(Cat.ExecuteSelectDlg("HK001", nullptr, result, 0, 0, nullptr), Exception);
    EXPECT_EQ(Cat.GetDisplayMode(), cdmEditItems) << "also when the window fails";
    EXPECT_FALSE(Cat.GetInDialog());
    EXPECT_FALSE(next.GetInDialog());
    Cat.SetNextCat(nullptr);
}

TEST_F(CatDialogTest, MarkMatchesPreparesTheText)
{
    TCat cat;
    cat.AddItem(Product("DN15"), true);
    cat.AddItem(Product("DN20"), true);
    struct Case {
        const char *text;
        quint32 flags;
        bool marked;
    };
    // With flag 4, dn 15 is reduced to DN15 and matches; with 0 case is ignored but the blank
    // still counts; with 1 the lower-case dn15 no longer matches.
    for (const Case &c : {Case{"dn 15", 4, true}, Case{"dn15", 0, true}, Case{"dn15", 1, false}, Case{"dn 15", 0, false}}) {
        quint32 before = 99, after = 99;
        cat.OnBeforeSearch = [&](TCustomCat *, quint32 f) { before = f; };
        cat.OnAfterSeach = [&](TCustomCat *, quint32 f) { after = f; };
        cat.MarkMatches(c.text, c.flags);
        EXPECT_EQ(cat.GetCatItem(0)->GetOption(TCustomCat::KOptFound), c.marked) << c.text << " " << c.flags;
        EXPECT_FALSE(cat.GetCatItem(1)->GetOption(TCustomCat::KOptFound));
        EXPECT_EQ(cat.HasMatch(c.text, c.flags), c.marked);
        EXPECT_EQ(before, c.flags);
        EXPECT_EQ(after, c.flags);
    }
    EXPECT_EQ(TCustomCat::PrepareSearchText("dn 15", 4), "DN15");
}

TEST_F(CatDialogTest, SymbolUniquenessAndSymbolLists)
{
    TCatItem *first = Cat.GetCatItem(0);
    // An item does not clash with itself: HK000 passes when its own item is given. Without one,
    // hk000 meets HK000 in spite of the case and returns 11, the same number that reaches the
    // failure hook.
    EXPECT_EQ(Cat.CheckSymbolUnique("HK000", first), 0);
    EXPECT_EQ(Cat.CheckSymbolUnique("hk000", nullptr), 11);
    ASSERT_EQ(Failures.size(), 1);
    EXPECT_EQ(Failures[0].first, 11);
    EXPECT_TRUE(Failures[0].second.contains("Heizkörper"));

    Cat.GetCatItem(1)->SetRemoved(true);
    Cat.GetCatItem(2)->SetVisible(false);
    QStringList symbols;
    // Listed items must be visible and not removed: of 10, the removed HK001 and the hidden HK002
    // drop out, leaving 8.
    Cat.ListSymbols(symbols, nullptr, nullptr, cfVisible, cfRemoved);
    EXPECT_EQ(symbols.size(), 8);
    EXPECT_FALSE(symbols.contains("HK001"));
    EXPECT_FALSE(symbols.contains("HK002"));
}

TEST_F(CatDialogTest, LookUpsOpenTheListOrTheDialog)
{
    TCatLookUp lookUp;
    TCat big;
    TCatDlg bigSelect;
    big.SetSelectCatDlg(&bigSelect);
    Fill(big, 70, "R");
    lookUp.SetCat(&big);
    // Adds R000 to R059, exactly the 60 symbols with which the list still opens; R060 below is the
    // one that tips it over to the dialog.
    for (int i = 0; i < 60; ++i)
        lookUp.AddBySymbol(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')));
    QString chosen;
    const auto setText = [&](const QString &s) { chosen = s; };
    EXPECT_TRUE(lookUp.PullDownSelection(nullptr, "R000", setText)) << "60 symbols: the pop-up list";
    EXPECT_TRUE(Runs.isEmpty());
    // The list is dismissed as a designer would (it would take the keys of later tests).
    TCustomLookUpList *list = TCustomLookUpList::CurrentPopup();
    ASSERT_NE(list, nullptr);
    list->CloseList();
    QApplication::processEvents();
    lookUp.AddBySymbol("R060");
    Answer = "R007";
    // The dialog path returns false although a symbol was chosen; the choice arrives through
    // setText.
    EXPECT_FALSE(lookUp.PullDownSelection(nullptr, "R000", setText)) << "61 symbols: the dialog";
    ASSERT_EQ(Runs.size(), 1);
    EXPECT_EQ(Runs[0].Symbols, 61);
    EXPECT_EQ(chosen, "R007");
}

TEST_F(CatDialogTest, LookUpSelections)
{
    TCatLookUp lookUp;
    lookUp.SetCat(&Cat);
    // By character code ab would sort after HK001, so its place in front shows that case is
    // ignored.
    Cat.AddItem(Product("ab"), true);
    EXPECT_TRUE(lookUp.AddCatItem(Cat.FindBySymbol("HK002", true)));
    EXPECT_FALSE(lookUp.AddCatItem(Cat.FindBySymbol("HK002", true))) << "each item once";
    EXPECT_TRUE(lookUp.AddBySymbol("ab"));
    EXPECT_TRUE(lookUp.AddBySymbol("HK001"));
    EXPECT_FALSE(lookUp.AddBySymbol("FEHLT"));
    EXPECT_EQ(lookUp.Selection(), QStringList({"ab", "HK001", "HK002"})) << "ordered ignoring case";

    lookUp.SetLastSymbol("HK001");
    TObjectStream stream;
    lookUp.StoreData(stream);
    // Deleted after storing, so the stream still names ab and loading has to cope with a symbol
    // that Cat no longer holds.
    Cat.DeleteItem(Cat.FindBySymbol("ab", true));
    stream.SetPosition(0);
    TCatLookUp read;
    read.SetCat(&Cat);
    read.LoadData(stream);
    EXPECT_EQ(read.Selection(), QStringList({"HK001", "HK002"})) << "a symbol that went is dropped";
    EXPECT_EQ(read.GetLastSymbol(), "HK001");

    TObjectStream damaged;
    damaged.WriteString("");
    damaged.WriteInteger(1000000);
    // The stream ends right after the large integer, and loading is expected to throw instead of
    // returning quietly.
    damaged.SetPosition(0);
    EXPECT_THROW(read.LoadData(damaged), EObjectStream);
}
