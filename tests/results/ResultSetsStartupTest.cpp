#include "TestSupport.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/producers/CatProducersModule.h"
#include "controls/VisualServices.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipesModule.h"
#include "records/record/QXDBRecord.h"
#include "results/CustomRes.h"
#include "results/MatCat.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"
#include "results/ResMatSets.h"
#include "results/ResultsRegistration.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittModule.h"

#include <QScopeGuard>

namespace {

// Counts the calls of a catalogue's item-window, document and item-selection handlers.
struct TCatalogueCalls {
    void Install(TCustomCat &cat)
    {
        cat.OnGetFormEx = [this](QObject *, qint32, QObject *&, TCatItem *) { ++Forms; };
        cat.OnGetDocItems = [this](TCatItem *, TObjectCollection *&) { ++Documents; };
        cat.OnItemSelChange = [this](QObject *, TCatItem *, bool) { ++Selections; };
    }
    // Calls each handler of the catalogue once (those it has).
    static void CallAll(TCustomCat &cat)
    {
        QObject *form = nullptr;
        TObjectCollection *docs = nullptr;
        if (cat.OnGetFormEx)
            cat.OnGetFormEx(&cat, 0, form, nullptr);
        if (cat.OnGetDocItems)
            cat.OnGetDocItems(nullptr, docs);
        if (cat.OnItemSelChange)
            cat.OnItemSelChange(&cat, nullptr, false);
    }
    int Forms = 0, Documents = 0, Selections = 0;
};

} // namespace

// At start-up every set is bound to the catalogue of its kind: the producers set to the producers
// catalogue, whose windows and selection it uses; the fitting set to the fittings module's windows,
// documents and selection (whatever handlers that catalogue has when they are called); the valve
// set takes over the valve catalogue's own; pipe and valve rows stand for the products of the indexed
// catalogues; valve and fitting rows reach the pipe catalogue. The
// sets join the results root and the container in the fixed order.
TEST(ResultSetsStartupTest, SetsAreBoundToTheirCataloguesAndRegisteredInOrder)
{
    TDM_CatProducers producersModule;
    TDM_CatInsulations insulationsModule;
    TDM_CatPipes pipesModule;
    TDM_CatDzt valvesModule;
    TDM_CatFitt fittingsModule;
    TCatalogueCalls producerCalls, valveCalls, fittingCalls;
    producerCalls.Install(*producersModule.Cat());
    valveCalls.Install(*valvesModule.IndCat());

    TDM_CustomRes root;
    TDM_ResMatSets sets;
    TDM_ResMatSetProducers producers;
    TDM_ResMatSetDzt valves;
    TDM_ResMatSetFittings fittings;
    TDM_ResMatSetRadiators radiators;
    TDM_ResMatSetPipes pipes;
    EXPECT_TRUE(producers.Cat_Mat->GetViewExSetting()) << "the producers catalogue view defaults to extended";
    RegisterResultSets(&sets, &producers, &valves, &fittings, &radiators, &pipes, nullptr);
    // Handlers the fittings module gets after the binding are still the ones called.
    fittingCalls.Install(*fittingsModule.Cat());

    EXPECT_EQ(producers.Cat_Mat->GetSourceCat(), producersModule.Cat());
    TCatalogueCalls::CallAll(*producers.Cat_Mat);
    EXPECT_EQ(producerCalls.Forms, 1);
    EXPECT_EQ(producerCalls.Selections, 1);
    EXPECT_EQ(producerCalls.Documents, 0);

    TCatalogueCalls::CallAll(*fittings.Cat_Mat);
    EXPECT_EQ(fittingCalls.Forms, 1);
    EXPECT_EQ(fittingCalls.Documents, 1);
    EXPECT_EQ(fittingCalls.Selections, 1);

    // Rows of pipes and valves stand for the products of the indexed catalogues, which hold the
    // shipped items and their descriptions.
    EXPECT_EQ(valves.Cat_Mat->GetSourceCat(), valvesModule.IndCat());
    TCatalogueCalls::CallAll(*valves.Cat_Mat);
    EXPECT_EQ(valveCalls.Forms, 1);
    EXPECT_EQ(valveCalls.Selections, 1);
    EXPECT_EQ(pipes.Cat_Mat->GetSourceCat(), pipesModule.IndCat());
    for (TDM_CustomResMatSet *set :
         {static_cast<TDM_CustomResMatSet *>(&valves), static_cast<TDM_CustomResMatSet *>(&fittings)})
        EXPECT_EQ(set->Cat_Mat->GetMatItemsHeaderMatCat(), pipesModule.Cat()) << set->objectName().toStdString();

    const QList<TDM_CustomResItem *> order{&producers, &valves, &fittings, &radiators, &pipes};
    EXPECT_EQ(sets.Sets(), order);
    EXPECT_EQ(root.Modules().mid(root.Modules().size() - order.size()), order);
}

// The header lines of the sets take their background from the styles: a product's symbol and
// producer line and a producer's symbol line "St_MatItemHeader", the pipe lists' header line of
// the valve and fitting sets "St_MatItemsHeader".
TEST(ResultSetsStartupTest, HeaderLinesTakeTheirColoursFromTheStyles)
{
    auto saved = VisualServices().StyleColor;
    auto restore = qScopeGuard([&saved] { VisualServices().StyleColor = saved; });
    VisualServices().StyleColor = [](const QString &style) -> quint32 {
        if (style == QStringLiteral("St_MatItemHeader"))
            return 0x00C0F1FF;
        if (style == QStringLiteral("St_MatItemsHeader"))
            return 0x0084ACFF;
        return 0;
    };
    TDM_ResMatSetProducers producers;
    TDM_ResMatSetPipes pipes;
    TDM_ResMatSetFittings fittings;
    EXPECT_EQ(producers.R_ResMatHeader->BackGroundColor(), 0x00C0F1FF);
    EXPECT_EQ(pipes.R_ResmatSymbolProducer->BackGroundColor(), 0x00C0F1FF);
    EXPECT_EQ(fittings.R_ResmatSymbolProducer->BackGroundColor(), 0x00C0F1FF);
    EXPECT_EQ(fittings.R_MatItemsHeader->BackGroundColor(), 0x0084ACFF);
}
