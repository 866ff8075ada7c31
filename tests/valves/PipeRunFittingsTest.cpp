/*
 * Checks which catalogue fittings a pipe run lists for its joints, branches, elbows and placed
 * elements. The fixture builds one catalogue pipe, replaces the global fittings lookup with its
 * own list, and sets up an errors writer and a drawing that answers from a map of lines. The tests
 * put runs on that pipe type or one of their own, link them and add elements where needed, then
 * build the fittings and compare the symbols Listed returns. Sizes are pipe row indexes counted
 * from 0, so a number such as T-213 shows which row each end took.
 */
#include "TestSupport.h"

#include "catalogue/CustomCat.h"
#include "catalogue/SeriesItems.h"
#include "lib/messages/CheckResult.h"
#include "pipes/CatPipeItem.h"
#include "pipes/DatPipesCommon.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeSeams.h"
#include "records/values/ErrorsWriter.h"
#include "valves/CatDztItem.h"
#include "valves/CatFittGroups.h"
#include "valves/CatFittItems.h"
#include "valves/DataFittItems.h"
#include "valves/DatDztOnPipe.h"
#include "valves/PipeRun.h"
#include "valves/PipeRunDrawing.h"

#include <QMap>

namespace {

// Connection type codes and connector indexes of the pipe.
constexpr qint32 DW = 5;
constexpr int ConnDzDz = 16, ConnDzRedDz = 17;

class TFakePipeType : public TProjectPipeType {
public:
    TProjectPipe *GetCatPipe() const override { return Pipe; }
    QString GetDisplaySymbol() const override { return QStringLiteral("PE"); }
    TCatPipeItem *Pipe = nullptr;
};

// A run of the test pipe type with its row, 3 m long, made ready for the calculation.
class TRun : public TDatPipe {
public:
    // Type is set before the body runs, so GetPipeTypeItem already answers during the calls below.
    // The row is a 0-based index: 3 means DN 32 in the fixture's pipe.
    TRun(TProjectPipeType *type, quint8 row) : Type(type)
    {
        InitCalcData();
        SetR_DnIndexPrim(row);
        SetD_ForL(QStringLiteral("3"));
    }
    ~TRun() override { FreeCalcData(); }
    TProjectPipeType *GetPipeTypeItem() const override { return Type; }
    TProjectPipeType *Type;
};

// Runs drawn as lines between two points.
class TLineDrawing : public TPipeRunDrawing {
public:
    double DrawnLengthCm(const TDatProjectGraphItem *) const override { return UndefReal; }
    bool DrawnEnds(const TDatProjectGraphItem *item, QPointF &end1, QPointF &end2, bool &onPlan) const override
    {
        if (!Lines.contains(item))
            return false;
        end1 = Lines[item].first;
        end2 = Lines[item].second;
        onPlan = true;
        return true;
    }
    QMap<const TDatProjectGraphItem *, std::pair<QPointF, QPointF>> Lines;
};

// Pipe "PE" with rows DN 15, 20, 25, 32, couplings and reducers found through the fittings module
// hook, and a tee element "TROZ" whose material set item is the tee fitting "T" (three socket
// ends, every size combination).
class PipeRunFittingsTest : public ::testing::Test {
protected:
    PipeRunFittingsTest()
        : FSaved(PipeCatalogueHooks())
    {
        // Ignores case and returns a pointer that FFittings still owns, or null for an unknown
        // symbol. It captures the fixture, so it must not stay installed once the fixture is gone.
        PipeCatalogueHooks().FindFitting = [this](const QString &symbol) -> TCatItem * {
            for (auto &fitting : FFittings)
                if (fitting->GetSymbol().compare(symbol, Qt::CaseInsensitive) == 0)
                    return fitting.get();
            return nullptr;
        };
        // The equal pairs are (0,0) to (3,3); the smaller ones are (1,0), (2,0), (2,1), (3,0),
        // (3,1) and (3,2). The first end is the larger, so RED has no row for a widening.
        std::vector<std::pair<int, int>> equal, smaller;
        for (int i = 0; i < 4; ++i) {
            equal.emplace_back(i, i);
            for (int j = 0; j < i; ++j)
                smaller.emplace_back(i, j);
        }
        Fitting("MUFFE", equal);
        Fitting("RED", smaller);

        Pipe.SetSymbol(QStringLiteral("PE"));
        Pipe.SetFamily(QStringLiteral("PE"));
        Pipe.SetTyp(5);
        Pipe.SetPipesConn(3);
        Pipe.SetHasConnData(true);
        quint8 standard = 1;
        for (qint32 dn : {15, 20, 25, 32}) {
            auto row = std::make_unique<TPipeDnItem>();
            row->SetDnom(dn);
            row->SetDngInd(standard++);
            row->SetDins(dn / 1000.0);
            row->SetDout(dn / 1000.0 + 0.004);
            Pipe.SetDnItem(Pipe.GetDnCount(), std::move(row));
        }
        Pipe.SetConnSymbol(ConnDzDz, QStringLiteral("MUFFE"));
        Pipe.SetConnSymbol(ConnDzRedDz, QStringLiteral("RED"));
        auto *tee = new TCatFittDn3Item();
        tee->SetSymbol(QStringLiteral("T"));
        tee->SetConnItemsCount(3);
        for (int end = 1; end <= 3; ++end)
            tee->SetConnType(end, DW);
        // All 64 size combinations get a row, so no junction fails for want of a size. Ends with
        // rows 2, 1 and 3 give the number T-213.
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                for (int c = 0; c < 4; ++c) {
                    auto *row = new TFittDn3Item();
                    row->SetDn1Index(a);
                    row->SetDn2Index(b);
                    row->SetDn3Index(c);
                    row->SetCatSymbol(QStringLiteral("T-%1%2%3").arg(a).arg(b).arg(c));
                    tee->AddRow(row);
                }
        Pipe.GetValveCat()->AddItem(tee, false);
        auto *branch = new TCatDztItem();
        branch->SetSymbol(QStringLiteral("TROZ"));
        branch->SetTyp(35);
        branch->SetMatSetSymbol(QStringLiteral("T"));
        Pipe.GetValveCat()->AddItem(branch, false);
        // Called once the rows, connector symbols and items are in place; the elbow test adds
        // items and calls it again. Its messages land in Writer, so without the reset below the
        // Count() checks would not start from zero.
        Pipe.SetOwnerCat(nullptr);
        Type.Pipe = &Pipe;
        Settings.SetFittingList(true);
        // Attaching the pipe notes its missing reducer items.
        Writer.Reset();
    }
    // Putting back the saved set removes the lookup that points into this fixture before the next
    // test runs.
    ~PipeRunFittingsTest() override { PipeCatalogueHooks() = FSaved; }

    void Fitting(const char *symbol, const std::vector<std::pair<int, int>> &rows)
    {
        auto item = std::make_unique<TCatFittDn2Item>();
        item->SetSymbol(QString::fromLatin1(symbol));
        item->SetConnItemsCount(2);
        item->SetConnType(1, DW);
        item->SetConnType(2, DW);
        for (const auto &[dn1, dn2] : rows) {
            auto *row = new TFittDn2Item();
            row->SetDn1Index(dn1);
            row->SetDn2Index(dn2);
            row->SetCatSymbol(QStringLiteral("%1-%2-%3").arg(symbol).arg(dn1).arg(dn2));
            item->AddRow(row);
        }
        FFittings.push_back(std::move(item));
    }

    // A tee-branch element on a run.
    void Branch(TRun &run)
    {
        // The run gets a plain pointer, so FElements keeps the element until the fixture ends,
        // after the runs local to the test are gone. A failed ASSERT_TRUE leaves only this helper,
        // not the calling test.
        auto element = std::make_unique<TDatDztOnPipeCommon>();
        element->SetLinkedCatItem(Pipe.GetValveCat()->FindBySymbol(QStringLiteral("TROZ"), true));
        element->SetTyp(35);
        ASSERT_TRUE(run.AddValve(element.get()));
        FElements.push_back(std::move(element));
    }

    static QStringList Listed(const TDatPipeCustom &run)
    {
        QStringList listed;
        for (int i = 0; i < run.GetFittings()->Count(); ++i)
            listed << run.GetFittings()->Fitting(i)->GetCatItem()->GetSymbol();
        return listed;
    }

    TCatPipeItem Pipe;
    TFakePipeType Type;
    TDM_DatPipesCommon Settings;
    TErrorsWriter Writer;
    // Declared after Writer, so it is destroyed first and ends while the writer still exists.
    // Drawing and DrawingScope keep the same order.
    TErrorsWriterScope WriterScope{&Writer};
    TLineDrawing Drawing;
    TPipeRunDrawingScope DrawingScope{&Drawing};

private:
    TPipeCatalogueHooks FSaved;
    std::vector<std::unique_ptr<TCatFittDn2Item>> FFittings;
    std::vector<std::unique_ptr<TDatDztOnPipeCommon>> FElements;
};

} // namespace

// From DN 25 to DN 20 the joint needs the reducer; between equal sizes nothing is listed, although
// the pipe names a coupling. Collecting a run writes nothing into the list of the next one, and
// the listed flag is set even when the list stays empty.
TEST_F(PipeRunFittingsTest, ARunWithOneSuccessorListsOnlyThePipeJoint)
{
    struct TCase {
        quint8 row, nextRow;
        QStringList expected;
    };
    const TCase cases[] = {{2, 1, {QStringLiteral("RED")}}, {1, 1, {}}};
    for (const TCase &c : cases) {
        TRun run(&Type, c.row), next(&Type, c.nextRow);
        run.AddNextItem(&next);
        run.CollectMaterials();
        EXPECT_EQ(Listed(run), c.expected) << int(c.row);
        EXPECT_TRUE(Listed(next).isEmpty());
        EXPECT_TRUE(run.GetOption(TDatPipeCustom::KOptFittingsListed));
    }
    // Without the full fitting list nothing is taken off.
    Settings.SetFittingList(false);
    // The sizes of the first case, which listed RED, so the empty list can only come from the
    // setting.
    TRun run(&Type, 2), next(&Type, 1);
    run.AddNextItem(&next);
    run.CollectMaterials();
    EXPECT_TRUE(Listed(run).isEmpty());
}

// The branch that goes on nearly straight is the continuation and needs no tee of its own. The
// other two need one each, so three branches give two tees.
TEST_F(PipeRunFittingsTest, ABranchContinuingStraightIsTheThroughRun)
{
    // Three branches leave the end (10, 0) of the dividing run: up, down and on at 170 degrees.
    TRun run(&Type, 3), up(&Type, 1), down(&Type, 2), on(&Type, 2);
    Drawing.Lines.insert(&run, {QPointF(0, 0), QPointF(10, 0)});
    Drawing.Lines.insert(&up, {QPointF(10, 0), QPointF(10, 10)});
    Drawing.Lines.insert(&down, {QPointF(10, 0), QPointF(10, -10)});
    // A rise of 1.7633 over 10 is 10 degrees, whose tangent is 0.17633. Measured from the dividing
    // run, seen back from the joint, that makes 170 degrees.
    Drawing.Lines.insert(&on, {QPointF(10, 0), QPointF(20, 1.7633)});
    for (TRun *branch : {&up, &down, &on}) {
        Branch(*branch);
        run.AddNextItem(branch);
    }
    run.BuildMaterialFittings();
    EXPECT_EQ(Listed(run), (QStringList{QStringLiteral("T"), QStringLiteral("T")}));
    EXPECT_EQ(Writer.Count(), 0);
}

// Both branches leave at 90 degrees, so neither counts as the through run and one tee serves the
// whole junction.
TEST_F(PipeRunFittingsTest, TwoBranchesWithoutAThroughRunAreASplit)
{
    TRun run(&Type, 3), up(&Type, 1), down(&Type, 2);
    Drawing.Lines.insert(&run, {QPointF(0, 0), QPointF(10, 0)});
    Drawing.Lines.insert(&up, {QPointF(10, 0), QPointF(10, 10)});
    Drawing.Lines.insert(&down, {QPointF(10, 0), QPointF(10, -10)});
    for (TRun *branch : {&up, &down}) {
        Branch(*branch);
        run.AddNextItem(branch);
    }
    run.BuildMaterialFittings();
    ASSERT_EQ(Listed(run), QStringList{QStringLiteral("T")});
    // The split's through ends are the two branches, the larger first; the dividing run is its branch.
    EXPECT_EQ(run.GetFittings()->Fitting(0)->GetR_CatSymbol(), QStringLiteral("T-213"));
}

// The failure must not escape BuildMaterialFittings: it becomes one message in Writer, and the
// list of the run stays empty.
TEST_F(PipeRunFittingsTest, AFailedJunctionIsReportedAndTheOtherRunsGoOn)
{
    TCatPipeItem bare;
    bare.SetSymbol(QStringLiteral("BARE"));
    for (qint32 dn : {15, 20}) {
        auto row = std::make_unique<TPipeDnItem>();
        row->SetDnom(dn);
        bare.SetDnItem(bare.GetDnCount(), std::move(row));
    }
    TFakePipeType bareType;
    bareType.Pipe = &bare;
    // The dividing run's pipe has no connection data: the split cannot be made.
    TRun run(&bareType, 1), up(&Type, 1), down(&Type, 1), other(&Type, 2), next(&Type, 1);
    Drawing.Lines.insert(&run, {QPointF(0, 0), QPointF(10, 0)});
    Drawing.Lines.insert(&up, {QPointF(10, 0), QPointF(10, 10)});
    Drawing.Lines.insert(&down, {QPointF(10, 0), QPointF(10, -10)});
    for (TRun *branch : {&up, &down}) {
        Branch(*branch);
        run.AddNextItem(branch);
    }
    run.BuildMaterialFittings();
    EXPECT_TRUE(Listed(run).isEmpty());
    ASSERT_EQ(Writer.Count(), 1);
    // Only the low 16 bits of the two ids are compared.
    EXPECT_EQ(Writer.Item(0)->MsgId() & 0xFFFF, TDatPipeCustom::KMsgJunctionFailed & 0xFFFF);
    // Going from row 2 to row 1 lists the reducer as usual, so the failed junction left nothing
    // behind that stops a later run.
    other.AddNextItem(&next);
    other.BuildMaterialFittings();
    EXPECT_EQ(Listed(other), QStringList{QStringLiteral("RED")});
}

// A row number starting with > points to another fitting by its symbol. Both cases place one valve
// whose material set names ZF; only the target written in the rows of ZF differs.
TEST_F(PipeRunFittingsTest, ARedirectedFittingIsFollowedWhenItExists)
{
    struct TCase {
        const char *target;
        const char *listed;
    };
    // ">MUFFE" names the coupling of the fittings module; ">NIX" names nothing: the first stays.
    const TCase cases[] = {{">MUFFE", "MUFFE"}, {">NIX", "ZF"}};
    for (const TCase &c : cases) {
        TCatPipeItem pipe;
        pipe.SetSymbol(QStringLiteral("PE"));
        for (qint32 dn : {15, 20}) {
            auto row = std::make_unique<TPipeDnItem>();
            row->SetDnom(dn);
            pipe.SetDnItem(pipe.GetDnCount(), std::move(row));
        }
        auto *fitting = new TCatFittDn2Item();
        fitting->SetSymbol(QStringLiteral("ZF"));
        fitting->SetConnItemsCount(2);
        fitting->SetConnType(1, DW);
        fitting->SetConnType(2, DW);
        for (int dn = 0; dn < 2; ++dn) {
            auto *row = new TFittDn2Item();
            row->SetDn1Index(dn);
            row->SetDn2Index(dn);
            row->SetCatSymbol(QString::fromLatin1(c.target));
            fitting->AddRow(row);
        }
        pipe.GetValveCat()->AddItem(fitting, false);
        auto *valve = new TCatDztItem();
        valve->SetSymbol(QStringLiteral("ZAWOR"));
        valve->SetTyp(1);
        valve->SetMatSetSymbol(QStringLiteral("ZF"));
        pipe.GetValveCat()->AddItem(valve, false);
        pipe.SetOwnerCat(nullptr);
        TFakePipeType type;
        type.Pipe = &pipe;
        TRun run(&type, 1);
        TDatDztOnPipeCommon element;
        element.SetLinkedCatItem(valve);
        element.SetTyp(1);
        ASSERT_TRUE(run.AddValve(&element));
        run.BuildMaterialFittings();
        ASSERT_FALSE(Listed(run).isEmpty()) << c.target;
        EXPECT_EQ(Listed(run).first(), QString::fromLatin1(c.listed)) << c.target;
        // The element points to the very entry in the run's list, not to a copy of it.
        EXPECT_EQ(element.GetConnectionFitting(), run.GetFittings()->Fitting(0));
        EXPECT_TRUE(element.GetOption(TDatPipeCustom::KOptFittingsListed));
    }
}

// The bend is one part although each of its two runs carries an element for it. The first run
// lists the elbow; the second lists none and has the copper joint flag set.
TEST_F(PipeRunFittingsTest, ACopperElbowBetweenTwoRunsIsListedOnce)
{
    // "KOLANO CU" lists a member of the elbow series; both runs of the bend carry the element.
    auto *elbow = new TCatFittDn1Item();
    elbow->SetSymbol(QStringLiteral("ELB"));
    Pipe.GetValveCat()->AddItem(elbow, false);
    auto *series = new TCatFittSeriesItem();
    series->SetSymbol(QStringLiteral("ELB-SERIE"));
    auto *member = new TSeriesItem();
    member->SetSymbol(QStringLiteral("ELB"));
    member->SetCatItemLink(elbow);
    series->InsertMember(-1, member);
    Pipe.GetValveCat()->AddItem(series, false);
    auto *copperElbow = new TCatDztItem();
    copperElbow->SetSymbol(QStringLiteral("KOLANO CU"));
    copperElbow->SetTyp(21);
    copperElbow->SetMatSetSymbol(QStringLiteral("ELB-SERIE"));
    Pipe.GetValveCat()->AddItem(copperElbow, false);
    Pipe.SetOwnerCat(nullptr);
    TRun first(&Type, 1), second(&Type, 1), third(&Type, 1);
    first.AddNextItem(&second);
    // The way back is set by hand here, so the second run can reach the first; the other tests
    // link forward only.
    second.SetPredecessor(&first);
    second.AddNextItem(&third);
    TDatDztOnPipeCommon a, b;
    for (auto &[run, element] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
        element->SetLinkedCatItem(copperElbow);
        element->SetTyp(21);
        ASSERT_TRUE(run->AddValve(element));
    }
    first.BuildMaterialFittings();
    second.BuildMaterialFittings();
    // Counting ELB leaves open which other fittings the joints add to the lists.
    EXPECT_EQ(Listed(first).count(QStringLiteral("ELB")), 1);
    EXPECT_EQ(Listed(second).count(QStringLiteral("ELB")), 0);
    EXPECT_TRUE(second.GetOption(TDatPipeCustom::KOptCopperJoint));
}
