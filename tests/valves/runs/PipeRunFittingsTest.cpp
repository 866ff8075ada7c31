#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/messages/CheckResult.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipesCommon.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeSeams.h"
#include "pipes/PipesRegistration.h"
#include "records/values/ErrorsWriter.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/fittings/DataFittItems.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittModule.h"
#include "valves/modules/ValveModuleServices.h"
#include "valves/placed/DatDztOnPipe.h"
#include "valves/runs/MaterialListsSeam.h"
#include "valves/runs/PipeRun.h"
#include "valves/runs/PipeRunDrawing.h"
#include "valves/ValvesRegistration.h"
#include "ValveTestItems.h"

#include <QDir>
#include <QMap>

namespace {

// Connection type codes and connector indexes of the pipe.
constexpr qint32 DW = 5, AG = 100, IG = 105;
constexpr int ConnGwGw = 0, ConnDzDz = 16, ConnDzRedDz = 17, ConnDzGw = 20;

class TFakePipeType : public TProjectPipeType {
public:
    explicit TFakePipeType(TCatPipeItem *pipe = nullptr) : Pipe(pipe) {}
    TProjectPipe *GetCatPipe() const override { return Pipe; }
    QString GetDisplaySymbol() const override { return Pipe ? Pipe->GetSymbol() : QString(); }
    TCatPipeItem *Pipe;
};

// A run of a pipe type with its row, 3 m long, made ready for the calculation.
class TRun : public TDatPipe {
public:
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

// The fittings materials the manifold step lists directly.
class TFakeMaterialLists : public TMaterialLists {
public:
    void AddInstItemBySymbol(TMaterialSetKind, const QString &, TCustomDatInstItem *) override {}
    void AddInstItemToGroup(TMaterialSetKind set, const QString &pipeSymbol, const QString &symbol,
                            TCustomDatInstItem *) override
    {
        if (set == TMaterialSetKind::Fittings)
            Fittings << pipeSymbol + QLatin1Char(':') + symbol;
    }
    QStringList Fittings;
};

// A tee with three ends of one type and a row "<symbol>-<dn1><dn2><dn3>" for every size from first to last.
TCatFittDn3Item *Tee(const char *symbol, qint32 type, int first, int last)
{
    auto *tee = new TCatFittDn3Item();
    tee->SetSymbol(QString::fromLatin1(symbol));
    tee->SetConnItemsCount(3);
    for (int end = 1; end <= 3; ++end)
        tee->SetConnType(end, type);
    for (int a = first; a <= last; ++a)
        for (int b = first; b <= last; ++b)
            for (int c = first; c <= last; ++c) {
                auto *row = new TFittDn3Item();
                row->SetDn1Index(a);
                row->SetDn2Index(b);
                row->SetDn3Index(c);
                row->SetCatSymbol(QStringLiteral("%1-%2%3%4").arg(symbol).arg(a).arg(b).arg(c));
                tee->AddRow(row);
            }
    return tee;
}

// A manifold body with socket ends and rows of 2, 3 and 4 outlets for DN1 row 3, DN2 row 1.
TCatFittManifoldItem *ManifoldBody(const char *symbol)
{
    auto *body = new TCatFittManifoldItem();
    body->SetSymbol(QString::fromLatin1(symbol));
    body->SetConnItemsCount(2);
    body->SetConnType(1, DW);
    body->SetConnType(2, DW);
    for (qint32 n : {2, 3, 4}) {
        auto *row = new TFittManifoldItem();
        row->SetDn1Index(3);
        row->SetDn2Index(1);
        row->SetN(n);
        row->SetCatSymbol(QStringLiteral("%1-%2").arg(symbol).arg(n));
        body->AddRow(row);
    }
    return body;
}

// An element of the pipe's valve catalogue listed through the fitting of the symbol set.
void AddElement(TCatPipeItem &pipe, const char *symbol, qint32 typ, const char *setSymbol)
{
    auto *element = new TCatDztKvItem();
    element->SetSymbol(QString::fromUtf8(symbol));
    element->SetTyp(typ);
    if (setSymbol)
        element->SetMatSetSymbol(QString::fromLatin1(setSymbol));
    pipe.GetValveCat()->AddItem(element, false);
}

// The items of a run's pipe that the take-offs place: the tee "T" (socket ends) with its branch
// element "TROZ", the manifold body "VK" with its element "VERT", and the valve "ZAWOR" whose
// fitting "ZF" names "ZF-MODUL" of the fittings module.
void AddTakeOffItems(TCatPipeItem &pipe)
{
    pipe.GetValveCat()->AddItem(Tee("T", DW, 0, 3), false);
    AddElement(pipe, "TROZ", 35, "T");
    pipe.GetValveCat()->AddItem(ManifoldBody("VK"), false);
    AddElement(pipe, "VERT", 31, "VK");
    std::vector<std::pair<int, int>> equal;
    for (int i = 0; i < 4; ++i)
        equal.emplace_back(i, i);
    pipe.GetValveCat()->AddItem(TwoEndFitting("ZF", DW, DW, equal, QStringLiteral(">ZF-MODUL")).release(), false);
    AddElement(pipe, "ZAWOR", 1, "ZF");
}

// Pipe "PE" with rows DN 15, 20, 25, 32, couplings, reducers and thread fittings found through the
// fittings module hook, and the take-off items.
class PipeRunFittingsTest : public TempDirTest {
protected:
    PipeRunFittingsTest()
    {
        PipeCatalogueHooks().FindFitting = [this](const QString &symbol) -> TCatItem * {
            for (auto &fitting : FFittings)
                if (fitting->GetSymbol().compare(symbol, Qt::CaseInsensitive) == 0)
                    return fitting.get();
            return nullptr;
        };
        std::vector<std::pair<int, int>> equal, smaller, adapters, threads;
        for (int i = 0; i < 4; ++i) {
            equal.emplace_back(i, i);
            threads.emplace_back(i + 1, i + 1);
            for (int j = 0; j < i; ++j)
                smaller.emplace_back(i, j);
            for (int n = 1; n <= 4; ++n)
                adapters.emplace_back(i, n);
        }
        FFittings.push_back(TwoEndFitting("MUFFE", DW, DW, equal));
        FFittings.push_back(TwoEndFitting("RED", DW, DW, smaller));
        FFittings.push_back(TwoEndFitting("UEB-AG", DW, AG, adapters));
        FFittings.push_back(TwoEndFitting("DNIPPEL", AG, AG, threads));

        Pipe.SetSymbol(QStringLiteral("PE"));
        Pipe.SetFamily(QStringLiteral("PE"));
        Pipe.SetTyp(5);
        Pipe.SetPipesConn(3);
        Pipe.SetHasConnData(true);
        AddDnRows(Pipe, {15, 20, 25, 32});
        const std::pair<int, const char *> connectors[] = {
            {ConnDzDz, "MUFFE"}, {ConnDzRedDz, "RED"}, {ConnDzGw, "UEB-AG"}, {ConnGwGw, "DNIPPEL"}};
        for (const auto &[index, symbol] : connectors)
            Pipe.SetConnSymbol(index, QString::fromLatin1(symbol));
        AddTakeOffItems(Pipe);
        Attach();
        Settings.SetFittingList(true);
    }

    // Links the pipe to what was added to its catalogues.
    void Attach()
    {
        Pipe.SetOwnerCat(nullptr);
        // Attaching the pipe notes its missing reducer items.
        Writer.Reset();
    }

    // The element of that symbol of the run's pipe, placed on the run.
    void Place(TRun &run, const char *symbol)
    {
        auto *item = dynamic_cast<TCatDztOrFittItem0 *>(
            run.GetCalcCatPipe()->GetValveCat()->FindBySymbol(QString::fromUtf8(symbol), true));
        ASSERT_NE(item, nullptr) << symbol;
        auto element = std::make_unique<TDatDztOnPipeCommon>();
        element->SetLinkedCatItem(item);
        element->SetTyp(item->GetTyp());
        ASSERT_TRUE(run.AddValve(element.get()));
        FElements.push_back(std::move(element));
    }

    // The run, drawn from (0, 0) to (10, 0), divides into runs drawn from (10, 0) to their points,
    // each carrying the element.
    void Divide(TRun &run, std::initializer_list<std::pair<TRun *, QPointF>> branches, const char *element = "TROZ")
    {
        Drawing.Lines.insert(&run, {QPointF(0, 0), QPointF(10, 0)});
        for (const auto &[branch, to] : branches) {
            Drawing.Lines.insert(branch, {QPointF(10, 0), to});
            Place(*branch, element);
            run.AddNextItem(branch);
        }
    }

    // The fittings of a small network over the steel pipe "FE" and the plastic pipe "PE": a
    // plastic run with a valve dividing into two tees, one dividing into three manifold outlets, a
    // steel run going on in plastic, and a plastic run going on smaller. Each run's numbers follow
    // its name.
    QStringList TakeOff(TCatPipeItem *steel, TCatPipeItem *plastic)
    {
        if (!steel || !plastic)
            return {QStringLiteral("pipes missing")};
        TFakePipeType steelType(steel), plasticType(plastic);
        TRun run(&plasticType, 3), up(&plasticType, 1), down(&plasticType, 2), on(&plasticType, 2);
        TRun feed(&plasticType, 3), outlet1(&plasticType, 1), outlet2(&plasticType, 1), outlet3(&plasticType, 1);
        TRun fe(&steelType, 2), pe(&plasticType, 1), large(&plasticType, 2), small(&plasticType, 0);
        Drawing.Lines.clear();
        Place(run, "ZAWOR");
        Divide(run, {{&up, QPointF(10, 10)}, {&down, QPointF(10, -10)}, {&on, QPointF(20, 1.7633)}});
        for (TRun *outlet : {&outlet1, &outlet2, &outlet3}) {
            Place(*outlet, "VERT");
            feed.AddNextItem(outlet);
        }
        fe.AddNextItem(&pe);
        large.AddNextItem(&small);
        const std::pair<const char *, TRun *> runs[] = {
            {"run", &run},   {"up", &up},           {"down", &down},       {"on", &on},
            {"feed", &feed}, {"outlet1", &outlet1}, {"outlet2", &outlet2}, {"outlet3", &outlet3},
            {"fe", &fe},     {"pe", &pe},           {"large", &large},     {"small", &small}};
        for (const auto &[name, r] : runs)
            r->BuildMaterialFittings();
        QStringList listed;
        for (const auto &[name, r] : runs) {
            listed << QString::fromLatin1(name) + QLatin1Char(':');
            for (int i = 0; i < r->GetFittings()->Count(); ++i)
                listed << r->GetFittings()->Fitting(i)->GetR_CatSymbol();
        }
        return listed;
    }

    static QStringList Listed(const TDatPipeCustom &run)
    {
        QStringList listed;
        for (int i = 0; i < run.GetFittings()->Count(); ++i)
            listed << run.GetFittings()->Fitting(i)->GetCatItem()->GetSymbol();
        return listed;
    }
    static QStringList Numbers(const TDatPipeCustom &run)
    {
        QStringList numbers;
        for (int i = 0; i < run.GetFittings()->Count(); ++i)
            numbers << run.GetFittings()->Fitting(i)->GetR_CatSymbol();
        return numbers;
    }

    TScopedValue<TPipeCatalogueHooks> FSavedHooks{PipeCatalogueHooks()};
    TCatPipeItem Pipe;
    TFakePipeType Type{&Pipe};
    TDM_DatPipesCommon Settings;
    TErrorsWriter Writer;
    TErrorsWriterScope WriterScope{&Writer};
    TLineDrawing Drawing;
    TPipeRunDrawingScope DrawingScope{&Drawing};

private:
    std::vector<std::unique_ptr<TCatFittDn2Item>> FFittings;
    std::vector<std::unique_ptr<TDatDztOnPipeCommon>> FElements;
};

} // namespace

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
    TRun run(&Type, 2), next(&Type, 1);
    run.AddNextItem(&next);
    run.CollectMaterials();
    EXPECT_TRUE(Listed(run).isEmpty());
}

// A run collected again (each calculation collects the drawn runs more than once) lists its
// fittings anew, not on top of the last ones.
TEST_F(PipeRunFittingsTest, ACollectionAgainListsTheFittingsOnce)
{
    TRun run(&Type, 2), next(&Type, 1);
    run.AddNextItem(&next);
    for (int pass = 0; pass < 2; ++pass) {
        run.ForgetMaterialFittings();
        next.ForgetMaterialFittings();
        EXPECT_FALSE(run.GetOption(TDatPipeCustom::KOptFittingsListed));
        run.CollectMaterials();
        next.CollectMaterials();
        EXPECT_EQ(Listed(run), QStringList{QStringLiteral("RED")}) << pass;
    }
}

TEST_F(PipeRunFittingsTest, ABranchContinuingStraightIsTheThroughRun)
{
    // Three branches leave the end of the dividing run: up, down and on at 170 degrees.
    TRun run(&Type, 3), up(&Type, 1), down(&Type, 2), on(&Type, 2);
    Divide(run, {{&up, QPointF(10, 10)}, {&down, QPointF(10, -10)}, {&on, QPointF(20, 1.7633)}});
    run.BuildMaterialFittings();
    EXPECT_EQ(Listed(run), (QStringList{QStringLiteral("T"), QStringLiteral("T")}));
    EXPECT_EQ(Writer.Count(), 0);
}

TEST_F(PipeRunFittingsTest, ConsecutiveTeesAreJoinedToEachOther)
{
    // Tees with female threads: a tee meets the pipe through an adapter, the next tee through a
    // double nipple. The second tee comes in at the size the first one passes on (row 2).
    Pipe.GetValveCat()->AddItem(Tee("TG", IG, 1, 4), false);
    AddElement(Pipe, "TROZG", 35, "TG");
    Attach();
    TRun run(&Type, 3), up(&Type, 1), down(&Type, 2), on(&Type, 2);
    Divide(run, {{&up, QPointF(10, 10)}, {&down, QPointF(10, -10)}, {&on, QPointF(20, 1.7633)}}, "TROZG");
    run.BuildMaterialFittings();
    EXPECT_EQ(Numbers(run), (QStringList{QStringLiteral("TG-433"), QStringLiteral("UEB-AG-3-4"),
                                         QStringLiteral("TG-332"), QStringLiteral("DNIPPEL-3-3")}));
    EXPECT_EQ(Numbers(on), QStringList{QStringLiteral("UEB-AG-2-3")});
    EXPECT_TRUE(Numbers(up).isEmpty());
    EXPECT_TRUE(Numbers(down).isEmpty());
    EXPECT_EQ(Writer.Count(), 0);
}

TEST_F(PipeRunFittingsTest, TwoBranchesWithoutAThroughRunAreASplit)
{
    TRun run(&Type, 3), up(&Type, 1), down(&Type, 2);
    Divide(run, {{&up, QPointF(10, 10)}, {&down, QPointF(10, -10)}});
    run.BuildMaterialFittings();
    ASSERT_EQ(Listed(run), QStringList{QStringLiteral("T")});
    // The split's through ends are the two branches, the larger first; the dividing run is its branch.
    EXPECT_EQ(run.GetFittings()->Fitting(0)->GetR_CatSymbol(), QStringLiteral("T-213"));
}

TEST_F(PipeRunFittingsTest, ManifoldBodiesTakeTheOutletsRunByRun)
{
    // Bodies of 2, 3 and 4 outlets; no body is left with a single outlet. Manifold elements
    // without a body go straight into the fittings materials.
    AddElement(Pipe, "VERT-OHNE", 31, nullptr);
    Attach();
    struct TCase {
        const char *element;
        int outlets;
        QStringList bodies;
        int direct;
    };
    const TCase cases[] = {
        {"VERT", 1, {}, 0}, // a single successor: nothing but the pipe joint
        {"VERT", 4, {QStringLiteral("VK-4")}, 0},
        {"VERT", 5, {QStringLiteral("VK-3"), QStringLiteral("VK-2")}, 0},
        {"VERT", 6, {QStringLiteral("VK-4"), QStringLiteral("VK-2")}, 0},
        {"VERT", 9, {QStringLiteral("VK-4"), QStringLiteral("VK-3"), QStringLiteral("VK-2")}, 0},
        {"VERT-OHNE", 2, {}, 2},
    };
    for (const TCase &c : cases) {
        TFakeMaterialLists materials;
        TMaterialListsScope scope(&materials);
        TRun run(&Type, 3);
        std::vector<std::unique_ptr<TRun>> outlets;
        for (int i = 0; i < c.outlets; ++i) {
            outlets.push_back(std::make_unique<TRun>(&Type, 1));
            Place(*outlets.back(), c.element);
            run.AddNextItem(outlets.back().get());
        }
        run.BuildMaterialFittings();
        EXPECT_EQ(Numbers(run), c.bodies) << c.element << " " << c.outlets;
        EXPECT_EQ(materials.Fittings.size(), c.direct) << c.element << " " << c.outlets;
        EXPECT_TRUE(run.GetOption(TDatPipeCustom::KOptFittingsListed));
        if (!c.bodies.isEmpty())
            EXPECT_EQ(run.GetFittings()->Fitting(0)->GetN(), c.bodies.first().back().digitValue());
    }
    EXPECT_EQ(Writer.Count(), 0);
}

TEST_F(PipeRunFittingsTest, AFailedJunctionIsReportedAndTheOtherRunsGoOn)
{
    TCatPipeItem bare;
    bare.SetSymbol(QStringLiteral("BARE"));
    AddDnRows(bare, {15, 20});
    TFakePipeType bareType(&bare);
    // The dividing run's pipe has no connection data: the split cannot be made.
    TRun run(&bareType, 1), up(&Type, 1), down(&Type, 1), other(&Type, 2), next(&Type, 1);
    Divide(run, {{&up, QPointF(10, 10)}, {&down, QPointF(10, -10)}});
    run.BuildMaterialFittings();
    EXPECT_TRUE(Listed(run).isEmpty());
    ASSERT_EQ(Writer.Count(), 1);
    EXPECT_EQ(Writer.Item(0)->MsgId() & 0xFFFF, TDatPipeCustom::KMsgJunctionFailed & 0xFFFF);
    other.AddNextItem(&next);
    other.BuildMaterialFittings();
    EXPECT_EQ(Listed(other), QStringList{QStringLiteral("RED")});
}

TEST_F(PipeRunFittingsTest, ARedirectedFittingIsFollowedWhenItExists)
{
    // ">MUFFE" names the coupling of the fittings module; ">NIX" names nothing: the first stays.
    const std::pair<const char *, const char *> cases[] = {{"MUFFE", "MUFFE"}, {"NIX", "ZF-NIX"}};
    for (const auto &[target, listed] : cases) {
        const QByteArray fitting = "ZF-" + QByteArray(target), valve = "ZAWOR-" + QByteArray(target);
        Pipe.GetValveCat()->AddItem(TwoEndFitting(fitting.constData(), DW, DW, {{1, 1}, {2, 2}},
                                                  QStringLiteral(">") + QLatin1String(target))
                                        .release(),
                                    false);
        AddElement(Pipe, valve.constData(), 1, fitting.constData());
    }
    Attach();
    for (const auto &[target, listed] : cases) {
        TRun run(&Type, 1);
        Place(run, QByteArray("ZAWOR-" + QByteArray(target)).constData());
        run.BuildMaterialFittings();
        ASSERT_FALSE(Listed(run).isEmpty()) << target;
        EXPECT_EQ(Listed(run).first(), QString::fromLatin1(listed)) << target;
        TDatDztOnPipeCommon *element = run.GetValve(0);
        EXPECT_EQ(element->GetConnectionFitting(), run.GetFittings()->Fitting(0));
        EXPECT_TRUE(element->GetOption(TDatPipeCustom::KOptFittingsListed));
    }
}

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
    AddElement(Pipe, "KOLANO CU", 21, "ELB-SERIE");
    Attach();
    TRun first(&Type, 1), second(&Type, 1), third(&Type, 1);
    first.AddNextItem(&second);
    second.SetPredecessor(&first);
    second.AddNextItem(&third);
    Place(first, "KOLANO CU");
    Place(second, "KOLANO CU");
    first.BuildMaterialFittings();
    second.BuildMaterialFittings();
    EXPECT_EQ(Listed(first).count(QStringLiteral("ELB")), 1);
    EXPECT_EQ(Listed(second).count(QStringLiteral("ELB")), 0);
    EXPECT_TRUE(second.GetOption(TDatPipeCustom::KOptCopperJoint));
}

TEST_F(PipeRunFittingsTest, TheTakeOffIsTheSameAfterACatalogueFileRoundTrip)
{
    RegisterPipesClasses();
    RegisterValvesClasses();
    TCat pipes;
    pipes.SetSorted(false);
    pipes.AddItem(PipeWithAllConnectors("FE", "STAHL", 1, 0).release(), false);
    auto plastic = PipeWithAllConnectors("PE", "PE-X", 5, 3);
    AddTakeOffItems(*plastic);
    pipes.AddItem(plastic.release(), false);
    for (int i = 0; i < pipes.GetCount(); ++i)
        pipes.GetCatItem(i)->SetOwnerCat(&pipes);
    TCat fittings, conns, sets;
    fittings.SetSorted(false);
    std::vector<std::pair<int, int>> equal;
    for (int i = 0; i < 4; ++i)
        equal.emplace_back(i, i);
    fittings.AddItem(TwoEndFitting("ZF-MODUL", DW, DW, equal).release(), false);
    PipeCatalogueHooks().FindFitting = [&fittings](const QString &symbol) {
        return fittings.FindBySymbol(symbol, true);
    };
    const auto pipeOf = [](TCustomCat &cat, const char *symbol) {
        return dynamic_cast<TCatPipeItem *>(cat.FindBySymbol(QString::fromLatin1(symbol), true));
    };
    const QStringList before = TakeOff(pipeOf(pipes, "FE"), pipeOf(pipes, "PE"));
    const QString text = before.join(QLatin1Char(' '));
    for (const char *expected : {"T-322", "T-221", "VK-3", "ZF-MODUL-3-3", "FE-GZREDGZ/", "PE-DZGW", "PE-DZREDDZ/2/0"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << " in " << qPrintable(text);
    EXPECT_FALSE(text.contains(QLatin1Char('>'))) << qPrintable(text);

    // The catalogue files written by the catalogues and read back through the modules.
    QDir().mkpath(Path(QStringLiteral("data")));
    QDir().mkpath(Path(QStringLiteral("user")));
    TCatalogueFoldersScope folders(Path(QStringLiteral("data")), Path(QStringLiteral("user")));
    const auto file = [this](const char *name) { return Path(QStringLiteral("data/") + QString::fromLatin1(name)); };
    ASSERT_TRUE(pipes.StoreToFile(file("Rury.pipe"), &PipeCatalogueVerInfo(), true));
    ASSERT_TRUE(fittings.StoreToFile(file("Ksztaltki.fit"), &FittingCatalogueVerInfo(), true));
    ASSERT_TRUE(conns.StoreToFile(file("Polaczenia.con"), &ConnectionCatalogueVerInfo(), true));
    ASSERT_TRUE(sets.StoreToFile(file("Zestawy.set"), &SetCatalogueVerInfo(), true));
    PipeCatalogueHooks().FindFitting = nullptr;
    auto insulations = std::make_unique<TDM_CatInsulations>();
    auto pipeModule = std::make_unique<TDM_CatPipes>();
    pipeModule->LoadCatalogues(false);
    auto valveModule = std::make_unique<TDM_CatDzt>();
    auto fittingModule = std::make_unique<TDM_CatFitt>();
    fittingModule->LoadCatalogues(true);
    InstallValveModuleServices();
    TCatPipeItem *steelRead = nullptr, *plasticRead = nullptr;
    ASSERT_TRUE(pipeModule->FindPipeCatItemBySymbol(QStringLiteral("FE"), steelRead));
    ASSERT_TRUE(pipeModule->FindPipeCatItemBySymbol(QStringLiteral("PE"), plasticRead));
    ASSERT_NE(plasticRead, pipeOf(pipes, "PE"));
    EXPECT_EQ(TakeOff(steelRead, plasticRead), before);
}
