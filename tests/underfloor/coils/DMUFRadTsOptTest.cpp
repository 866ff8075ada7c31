/*
 * Tests the module that optimises a list of floor coils for one supply temperature. Coils are
 * appended with Add(), a group run is started by a new temperature or directly, and the outcome is
 * read from the group counts, from the coils and from the record fields that show both. The
 * optimiser keeps the list, the parameters and the counts of the last run, while the module adds
 * the records and the context shared by the coils, such as the test construction and the variant
 * of the floor temperature limit. A coil's spacing stays undefined until a run or a test sets it,
 * which shows whether it was optimised.
 */
#include "TestSupport.h"
#include "UFCoilTestFloor.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/BooleanFields.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/coils/DMUFRadTsOpt.h"
#include "underfloor/coils/UFRadTsOptymalizator.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/en1264/EN1264HeatFlux.h"

#include <vector>

namespace {

class DMUFRadTsOptTest : public ::testing::Test {
protected:
    // Ts is written straight to the optimiser and starts no run, unlike SetTs() or the PF_Ts
    // field, so each test adds its coils first and runs when it is ready.
    void SetUp() override
    {
        Construction = Floor.NewConstruction();
        Module().SetTestConstruction(Construction.get());
        Opt().Ts = 45;
    }
    TDM_UFRadTsOpt &Module() { return *Floor.Optimiser; }
    TUFRadTsOptymalizator &Opt() { return *Module().Optymalizator(); }
    // A coil of the test construction at the end of the list.
    TUFRadOptymalizatorItem *Add(double qReq, double a = 12)
    {
        bool ok = false;
        // Inserting at the index equal to the count appends the row. The flag turns false when the
        // list is full.
        Module().TD_UFRadTsOptymalizatorInsRow(Opt().Count(), ok);
        EXPECT_TRUE(ok);
        TUFRadOptymalizatorItem *item = Opt().Item(Opt().Count() - 1);
        // Only the required output and the area vary between tests. The spacing and the
        // temperature drop are left out, so that a run has to find them.
        item->SetTitop(20);
        item->SetTibottom(20);
        item->SetDn(16);
        item->SetA(a);
        item->SetAp(0);
        item->SetQreq(qReq);
        item->SetLConn(4);
        item->SetdPmax(25000);
        return item;
    }
    // The number of coils rated in the last run. A coil without a requirement is in neither count,
    // so this can be less than the length of the list.
    qint32 Counted() const
    {
        const TUFRadGroupOptimizationResults &r = Floor.Optimiser->Optymalizator()->Results();
        return r.UFRadFulfillingPower + r.UFRadNotFulfillingPower;
    }

    TUFCoilTestFloor Floor;
    // The module is given only the raw pointer, so the fixture owns the construction for the
    // length of the test.
    std::unique_ptr<TCatUFRadiatorItem> Construction;
};

TEST_F(DMUFRadTsOptTest, GroupRunReportsProgressAndSkipsItemsWithoutRequirement)
{
    Add(700);
    Add(0);
    Add(5000); // cannot be met
    std::vector<qint32> progress;
    Opt().OnOptimizationProgress = [&](TUFRadTsOptymalizator *sender, qint32 percent) {
        EXPECT_EQ(sender, &Opt());
        progress.push_back(percent);
    };
    // 45 is already stored by SetUp(), so the run starts even when the temperature does not
    // change.
    Module().SetTs(45);
    // Progress counts list positions, including the skipped coil: 1/3, 2/3 and 3/3 round to 33, 67
    // and 100.
    EXPECT_EQ(progress, (std::vector<qint32>{33, 67, 100}));
    const TUFRadGroupOptimizationResults &r = Opt().Results();
    EXPECT_EQ(r.UFRadFulfillingPower, 1);
    EXPECT_EQ(r.UFRadNotFulfillingPower, 1);
    EXPECT_EQ(r.UFRadOverheating, 0);
    EXPECT_TRUE(IsUndefinedReal(Opt().Item(1)->GetT())); // not optimised
    EXPECT_FALSE(IsUndefinedReal(Opt().Item(0)->GetT()));
    EXPECT_EQ(Module().PF_UFRadFulfillingPower->GetAsInteger(), 1);
    EXPECT_TRUE(EN1264MessagesEnabled()); // switched back on after the run
}

// The first coil is finished before its event fires, so it is counted, and the run then stops
// before the second.
TEST_F(DMUFRadTsOptTest, BreakInTheFirstEventEndsTheRun)
{
    Add(700);
    Add(600);
    Add(500);
    std::vector<qint32> progress;
    Opt().OnOptimizationProgress = [&](TUFRadTsOptymalizator *sender, qint32 percent) {
        progress.push_back(percent);
        sender->BreakCalculations = true;
    };
    Module().RunGroupOptimisation();
    EXPECT_EQ(progress, (std::vector<qint32>{33}));
    EXPECT_EQ(Counted(), 1);
    EXPECT_TRUE(IsUndefinedReal(Opt().Item(1)->GetT()));
    // The next run starts without the break.
    Opt().OnOptimizationProgress = nullptr;
    // The flag was never reset here, so the run itself must clear it at its start. The handler is
    // removed first because it would only set the flag again.
    Module().RunGroupOptimisation();
    EXPECT_EQ(Counted(), 3);
}

TEST_F(DMUFRadTsOptTest, CountsAboveZeroColourTheirFields)
{
    Add(700);
    Module().RunGroupOptimisation();
    EXPECT_EQ(Module().PF_UFRadNotFulfillingPower->BackGroundColor(), QXColors::clDefault);
    EXPECT_EQ(Module().PF_UFRadOverheating->BackGroundColor(), QXColors::clDefault);
    // Only the field whose count rises above zero from this coil changes colour. The count of
    // satisfied coils is above zero too and keeps the default colour, as it marks no problem.
    Add(5000);
    Module().RunGroupOptimisation();
    EXPECT_EQ(Module().PF_UFRadNotFulfillingPower->BackGroundColor(), 8421631);
    EXPECT_EQ(Module().PF_UFRadNotFulfillingPower->GetAsInteger(), 1);
    EXPECT_EQ(Module().PF_UFRadOverheating->BackGroundColor(), QXColors::clDefault);
    EXPECT_EQ(Module().PF_UFRadFulfillingPower->BackGroundColor(), QXColors::clDefault);
}

TEST_F(DMUFRadTsOptTest, WithoutOptimisingEachItemCountsByItsOwnStatus)
{
    // With this parameter off, a run rates the coils with the spacing and temperature drop they
    // have and does not search for better ones.
    Opt().Params().ChangeTanddTWhenUpdatingAfterTsChange = false;
    // The first meets 700 W at 0.15 m and 9 K; the second is far too weak.
    TUFRadOptymalizatorItem *met = Add(700);
    met->SetT(0.15);
    met->SetdT(9);
    const double qr = met->GetQr();
    // The requirement becomes exactly the coil's own output, so the coil meets it whatever figure
    // the heat calculation gives.
    met->SetQreq(qr);
    // The output was worked out under the earlier requirement of 700, so the results are dropped
    // and the run rates the coil anew.
    met->ClearResults();
    TUFRadOptymalizatorItem *weak = Add(5000);
    weak->SetT(0.3);
    weak->SetdT(15);
    // A third without spacing has no output.
    Add(700);
    Module().RunGroupOptimisation();
    const TUFRadGroupOptimizationResults &r = Opt().Results();
    EXPECT_EQ(r.UFRadFulfillingPower, 1);
    // The weak coil and the one without spacing: having no output counts as not meeting the
    // requirement.
    EXPECT_EQ(r.UFRadNotFulfillingPower, 2);
    EXPECT_EQ(r.UFRadOverQG, 0); // an item without output is not over its limit
    // The entered spacing and temperature drops must come through the run untouched, which shows
    // that nothing was optimised.
    EXPECT_DOUBLE_EQ(met->GetT(), 0.15);
    EXPECT_DOUBLE_EQ(met->GetdT(), 9);
    EXPECT_DOUBLE_EQ(weak->GetdT(), 15);
}

TEST_F(DMUFRadTsOptTest, RowRecordStoresTheEnteredFieldsAndShowsResultsReadOnly)
{
    TQXDBRecord &record = *Module().R_UFRadTsOptymalizatorItem;
    QStringList stored;
    // Gathers the names of the stored fields in record order. The comparison below therefore fails
    // when a stored field is added, dropped or moved, and a stored field must also be open to
    // entry.
    for (int i = 0; i < record.GetFieldCount(); ++i)
        if (TCustomQXField *field = record.GetField(i); field->GetStoreEnabled()) {
            stored << field->objectName();
            EXPECT_FALSE(field->GetReadOnly()) << field->objectName().toStdString();
        }
    EXPECT_EQ(stored, (QStringList{"PF_Q", "PF_Location", "PF_FloorCovering", "PF_A", "PF_Lconn", "PF_TiTop",
                                   "PF_Tibottom", "PF_dT", "PF_ACoverAll", "PF_Ab", "PF_AbCoverAll", "PF_B", "PF_Bb",
                                   "PF_dPmax"}));

    TUFRadOptymalizatorItem *item = Add(700);
    // The run comes before the link and before the table below is filled, so that there are
    // results to compare.
    Module().RunGroupOptimisation();
    record.LinkObject(item);
    // Pairs a record field with the getter it must mirror. The names differ in places: the
    // record's PF_Bmin, PF_Bmax and PF_Bstep show the coil's Tmin, Tmax and Tstep.
    const struct {
        const char *field;
        double value;
    } shown[] = {
        {"PF_Qr", item->GetQr()},         {"PF_QreqIntensity", item->GetQreqIntensity()},
        {"PF_QrIntensity", item->GetQrIntensity()}, {"PF_QgIntensity", item->GetQgIntensity()},
        {"PF_L", item->GetL()},           {"PF_Lmax", item->GetLmax()},
        {"PF_Tf", item->GetTf()},         {"PF_Tfmax", item->GetTfmax()},
        {"PF_Tfpmax", item->GetTfpmax()}, {"PF_Tsmax", item->GetTsmaxSys()},
        {"PF_Bmin", item->GetTmin()},     {"PF_Bmax", item->GetTmax()},
        {"PF_Bstep", item->GetTstep()},   {"PF_DnMin", double(item->GetDnMin())},
        {"PF_DnMax", double(item->GetDnMax())},
    };
    for (const auto &c : shown) {
        TCustomQXField *field = record.FindFieldByName(QString::fromLatin1(c.field));
        ASSERT_TRUE(field) << c.field;
        EXPECT_TRUE(field->GetReadOnly()) << c.field;
        EXPECT_DOUBLE_EQ(field->GetAsFloat(), c.value) << c.field;
    }
    // The marks show the item's ratings.
    const struct {
        const char *field;
        qint32 value;
    } marks[] = {{"PF_PowerSuccess", item->GetPowerSuccess()},
                 {"PF_QgFulfilled", item->GetQgFulfilled()},
                 {"PF_LmaxFulfilled", item->GetLmaxFulfilled()}};
    for (const auto &c : marks) {
        TCustomQXField *field = record.FindFieldByName(QString::fromLatin1(c.field));
        ASSERT_TRUE(field) << c.field;
        EXPECT_TRUE(field->GetReadOnly()) << c.field;
        EXPECT_EQ(field->GetAsInteger(), c.value) << c.field;
    }
    // Equal values alone would also hold if both sides were empty, so one result must be a real
    // output. In the rating checked next, 0 means the requirement is met.
    EXPECT_GT(record.FindFieldByName(QStringLiteral("PF_Qr"))->GetAsFloat(), 0);
    EXPECT_EQ(record.FindFieldByName(QStringLiteral("PF_PowerSuccess"))->GetAsInteger(), 0) << "700 W met";
    // The record only borrows the coil from the list, so the link is taken off before the list
    // goes.
    record.LinkObject(nullptr);
}

TEST_F(DMUFRadTsOptTest, ParameterRecordsEditTheOptimiserAndTheContext)
{
    // One coil with a requirement is enough for Counted() to show whether entering the temperature
    // started a run.
    Add(700);
    // A new supply temperature entered starts the group run.
    Module().PF_Ts->SetAsFloat(40);
    EXPECT_DOUBLE_EQ(Opt().Ts, 40);
    EXPECT_EQ(Counted(), 1);
    EXPECT_DOUBLE_EQ(Module().PF_Ts->GetAsFloat(), 40);

    EXPECT_EQ(Module().PF_TfmaxCalcvariant->LookUp(), Module().LUp_TfmaxCalcVariant);
    // Checked in both directions: an entry in the field reaches the module, and a value set on the
    // module shows in the field.
    Module().PF_TfmaxCalcvariant->SetAsInteger(1);
    EXPECT_EQ(Module().TfmaxCalcVariant(), 1);
    Module().SetTfmaxCalcVariant(0);
    EXPECT_EQ(Module().PF_TfmaxCalcvariant->GetAsInteger(), 0);

    Module().PF_Algorithm->SetAsInteger(3);
    EXPECT_EQ(Opt().Params().Algorithm, 3);
    Module().PF_dTdes->SetAsFloat(8);
    EXPECT_DOUBLE_EQ(Opt().Params().dTdes, 8);
    Module().PF_ChangeTanddTWhenUpdatingAfterTsChange->SetAsBoolean(false);
    EXPECT_FALSE(Opt().Params().ChangeTanddTWhenUpdatingAfterTsChange);
    Module().PF_ConsiderQreqWhenFindingTsmax->SetAsBoolean(false);
    EXPECT_FALSE(Opt().Params().ConsiderQreqWhenFindingTsmax);

    // The test construction follows the entered symbol; an unknown one leaves none.
    Module().PF_TestCatUFRadItemDisplaySymbol->SetAsString(QStringLiteral("GIBTESNICHT"));
    EXPECT_EQ(Module().TestConstruction(), nullptr);
}

TEST_F(DMUFRadTsOptTest, ListHoldsAtMostOneHundredCoils)
{
    for (int i = 0; i < 100; ++i)
        Add(100);
    // Starts as true, so the refusal has to write false itself. The later insertion likewise has
    // to set it back to true.
    bool ok = true;
    Module().TD_UFRadTsOptymalizatorInsRow(0, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Module().TD_UFRadTsOptymalizatorGetCount(), 100);
    // Deleting one row makes room for exactly one new one.
    Module().TD_UFRadTsOptymalizatorDelRow(0);
    Module().TD_UFRadTsOptymalizatorInsRow(0, ok);
    EXPECT_TRUE(ok);
    // A new row is cleared: undefined DN index and results.
    auto *fresh = dynamic_cast<TUFRadOptymalizatorItem *>(Module().TD_UFRadTsOptymalizatorGetRecordLinkedObject(0));
    ASSERT_NE(fresh, nullptr);
    // The new row went in at index 0, in front of coils whose area is 12. An undefined area shows
    // that it is the new one and took nothing over from them.
    EXPECT_TRUE(IsUndefinedReal(fresh->Cache().qr));
    EXPECT_TRUE(IsUndefinedReal(fresh->GetA()));
}

TEST_F(DMUFRadTsOptTest, FloorTemperatureVariantAndTestConstructionReachTheItems)
{
    TUFRadOptymalizatorItem *item = Add(700);
    item->SetTitop(24);
    // 33 is the room temperature of 24 entered above plus 9 K; the 39 expected below under variant
    // 1 is 24 plus 15 K.
    EXPECT_DOUBLE_EQ(item->GetTfmax(), 33);
    Module().SetTfmaxCalcVariant(1);
    EXPECT_DOUBLE_EQ(item->GetTfpmax(), 39);
    // The coil holds no construction of its own but asks the module, so a change there reaches
    // coils already in the list. With none found, the maximum length becomes undefined instead of
    // keeping an old figure.
    EXPECT_EQ(item->UsedConstruction(), Construction.get());
    Module().TestConstructionDisplaySymbolChange(QStringLiteral("GIBTESNICHT"));
    EXPECT_EQ(item->UsedConstruction(), nullptr);
    EXPECT_TRUE(IsUndefinedReal(item->GetLmax()));
}

TEST_F(DMUFRadTsOptTest, CoilRowRoundTripsThroughItsRecord)
{
    TUFRadOptymalizatorItem item;
    item.SetQreq(700);
    // Neighbouring values differ, such as 22 above and 15 below or a spacing of 0.15 and 0.1, so
    // two fields swapped in the stream would be noticed.
    item.SetLocation(2);
    item.SetFloorCovering(3);
    item.SetA(12);
    item.SetLConn(4);
    item.SetTitop(22);
    item.SetTibottom(15);
    item.SetdT(7);
    item.SetACoverAll(false);
    item.SetAp(2);
    item.SetAbCoverAll(false);
    item.SetT(0.15);
    item.SetTp(0.1);
    item.SetdPmax(20000);
    TObjectStream out;
    item.Store(out);
    const QByteArray bytes = out.MemoryData();

    TUFRadOptymalizatorItem back;
    auto in = StreamOf(bytes);
    back.Load(*in);
    // The row must be read to its last byte, or the next row in a list would start at the wrong
    // place.
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_DOUBLE_EQ(back.GetQreq(), 700);
    EXPECT_EQ(back.GetLocation(), 2);
    EXPECT_EQ(back.GetFloorCovering(), 3);
    EXPECT_DOUBLE_EQ(back.GetA(), 12);
    EXPECT_DOUBLE_EQ(back.GetLConn(), 4);
    EXPECT_DOUBLE_EQ(back.GetTitop(), 22);
    EXPECT_DOUBLE_EQ(back.GetTibottom(), 15);
    EXPECT_DOUBLE_EQ(back.GetdT(), 7);
    EXPECT_FALSE(back.GetACoverAll());
    EXPECT_DOUBLE_EQ(back.GetAp(), 2);
    EXPECT_FALSE(back.GetAbCoverAll());
    EXPECT_DOUBLE_EQ(back.GetT(), 0.15);
    EXPECT_DOUBLE_EQ(back.GetTp(), 0.1);
    EXPECT_DOUBLE_EQ(back.GetdPmax(), 20000);

    // Cut short, the row is refused with a stream error, not read past its end.
    auto cut = StreamOf(bytes.left(bytes.size() - 5));
    TUFRadOptymalizatorItem broken;
    EXPECT_ANY_THROW(broken.Load(*cut));
}

} // namespace
