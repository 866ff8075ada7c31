/*
 * Checks how a catalogue pipe derives limits, texts and row indexes from its DN rows, and how it
 * links to fittings. The pipes come from MakePipe with a kind number and rows of nominal size,
 * outer diameter and bore, the last two in metres. Tests of loading go through ReadBack, which
 * stores a pipe and loads it into a second one. Tests of links put the pipe into a catalogue with
 * the flag true, and the reducer, connector and branch links are read after that. Changed hooks
 * and the default locale are put back, because later tests in the same process share them.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "PipeTestItems.h"
#include "records/values/ErrorsWriter.h"

#include <QLocale>

namespace {

// Stores the pipe, rewinds the stream and loads it into a new item that the caller owns. The check
// for zero bytes left catches a loader that reads less than was written, which comparing a few
// values afterwards could miss.
std::unique_ptr<TCatPipeItem> ReadBack(TCatPipeItem &pipe)
{
    TObjectStream stream;
    pipe.Store(stream);
    stream.SetPosition(0);
    auto copy = std::make_unique<TCatPipeItem>();
    copy->Load(stream);
    EXPECT_EQ(stream.BytesLeft(), 0);
    return copy;
}

TEST(PipeDnRowTest, StandardDnIndexOfRowsReadFromAFile)
{
    auto pipe = MakePipe(2, {{16, 0.016, 0.012}, {10, 0.012, 0.008}, {12, 0.014, 0.010}});
    // Index 0 is what gets stored for each row, so the 1, 0, 1 seen after ReadBack must be worked
    // out while loading. The sizes 16, 10, 12 are not ascending and the results follow that row
    // order.
    for (int i = 0; i < 3; ++i)
        pipe->GetDnItem(i)->SetDngInd(0);
    auto read = ReadBack(*pipe);
    EXPECT_EQ(read->GetDngInd(0), 1);
    EXPECT_EQ(read->GetDngInd(1), 0);
    EXPECT_EQ(read->GetDngInd(2), 1);
}

TEST(PipeDnRowTest, LimitsWithoutEntries)
{
    // The second steel row has no bore. Limits that depend on the bore must come back as UndefReal
    // there instead of a number computed from the undefined value.
    auto steel = MakePipe(1, {{25, 0.0337, 0.0273}, {15, 0.0213, UndefReal}});
    auto copper = MakePipe(3, {{15, 0.015, 0.013}, {35, 0.035, 0.032}});
    auto plastic = MakePipe(2, {{32, 0.032, 0.026}, {50, 0.050, 0.0408}});
    const TPipeDnItem &s = *steel->GetDnItem(0);
    // With nothing entered, this steel limit is ten times the bore in metres, 0.0273 giving 0.273.
    // The copper rows below give steps instead: 0.3 for a 13 mm bore and 0.5 for 32 mm.
    EXPECT_DOUBLE_EQ(s.GetWmaxCH(), 0.273);
    EXPECT_EQ(steel->GetDnItem(1)->GetWmaxCH(), UndefReal);
    EXPECT_EQ(copper->GetDnItem(0)->GetWmaxCH(), 0.3);
    EXPECT_EQ(copper->GetDnItem(1)->GetWmaxCH(), 0.5);
    EXPECT_EQ(s.GetWminCH(), 0.0273);
    EXPECT_EQ(s.GetLOPMax(), 100);
    EXPECT_EQ(s.GetWminCyr(), 0.2);
    EXPECT_EQ(s.GetWmaxCyr(), 1.0);
    EXPECT_EQ(s.GetRmaxWaterSupply(), 3500);
    EXPECT_EQ(s.GetRmaxCyr(), 500);
    EXPECT_EQ(s.GetWminWaterSupply(), 0.2);
    EXPECT_EQ(s.GetWmaxWaterSupply(), 1.5);
    EXPECT_EQ(steel->GetDnItem(1)->GetWmaxWaterSupply(), UndefReal);
    // The plastic limit falls with the larger bore: 2.0 at 26 mm, but 1.5 at 40.8 mm.
    EXPECT_EQ(plastic->GetDnItem(0)->GetWmaxWaterSupply(), 2.0);
    EXPECT_EQ(plastic->GetDnItem(1)->GetWmaxWaterSupply(), 1.5);
    EXPECT_EQ(copper->GetDnItem(1)->GetWmaxWaterSupply(), 1.5);
    // Content per metre of pipe in litres: the bore area times 1000, about 0.585 for 27.3 mm. The
    // weight below takes the ring between outer diameter and bore times 940, about 0.257 for 32
    // and 26 mm.
    EXPECT_DOUBLE_EQ(s.GetCapacityL(), M_PI * 0.0273 * 0.0273 / 4 * 1000);
    EXPECT_DOUBLE_EQ(plastic->GetDnItem(0)->GetWeight(), M_PI * (0.032 * 0.032 - 0.026 * 0.026) / 4 * 940);

    // This is the same row as s above, now with entered values that take the place of the derived
    // ones.
    TPipeDnItem &e = *steel->GetDnItem(0);
    e.SetD_WminCH(0.7);
    e.SetD_WmaxCH(0.9);
    e.SetLRollMax(200);
    e.SetLBarMax(6);
    // The entered minimum 0.7 comes back as 0.5, so it is capped, while the entered maximum 0.9 is
    // returned unchanged.
    EXPECT_EQ(e.GetWminCH(), 0.5);
    EXPECT_EQ(e.GetWmaxCH(), 0.9);
    // The roll length of 200 replaces the earlier 100 here, and the maximum length is the larger
    // of roll 200 and bar 6. An entry of its own, 120 below, then wins over the roll length.
    EXPECT_EQ(e.GetLOPMax(), 200);
    EXPECT_EQ(e.GetLMax(), 200);
    e.SetD_LOPMax(120);
    EXPECT_EQ(e.GetLOPMax(), 120);
    // A row without an owning pipe must still answer: the minimum follows from the bore alone, but
    // the weight stays undefined, as neither an outer diameter nor a pipe kind is available.
    TPipeDnItem alone;
    alone.SetDins(0.016);
    EXPECT_EQ(alone.GetWminCH(), 0.016);
    EXPECT_EQ(alone.GetWeight(), UndefReal);
}

TEST(PipeDnRowTest, EmptinessAndCompacting)
{
    auto pipe = MakePipe(2, {{16, 0.016, 0.012}});
    // An index past the end appends one row and leaves no gap. The four calls with 5 and 9
    // therefore turn one row into five, at indexes 0 to 4.
    pipe->SetDnItem(5, std::make_unique<TPipeDnItem>());
    auto symbolOnly = std::make_unique<TPipeDnItem>();
    symbolOnly->SetSymbol(QStringLiteral(" 20 "));
    EXPECT_EQ(symbolOnly->GetSymbol(), QStringLiteral("20"));
    pipe->SetDnItem(9, std::move(symbolOnly));
    auto circulationOnly = std::make_unique<TPipeDnItem>();
    circulationOnly->SetD_WminCyr(0.3);
    // A circulation limit alone does not make a row count as filled, so Compact would drop this
    // one. The order flag set on it below, at index 3, is what keeps it.
    EXPECT_TRUE(circulationOnly->IsEmpty());
    pipe->SetDnItem(9, std::move(circulationOnly));
    pipe->SetDnItem(9, std::make_unique<TPipeDnItem>());
    pipe->GetDnItem(3)->SetNeedOrder(true);
    ASSERT_EQ(pipe->GetDnCount(), 5);
    pipe->Compact();
    // Rows 1 and 4 are empty and go. The DN 16 row, the row with just a symbol and the row with
    // the order flag move together to indexes 0, 1 and 2, and the mask has one bit for each.
    ASSERT_EQ(pipe->GetDnCount(), 3);
    EXPECT_EQ(pipe->GetDn(0), 16);
    EXPECT_EQ(pipe->GetDnItem(1)->GetSymbol(), QStringLiteral("20"));
    EXPECT_TRUE(pipe->GetDnItem(2)->GetNeedOrder());
    EXPECT_EQ(pipe->GetAvailabilityMask(), 0b111);
}

TEST(PipeDnAccessTest, DnTexts)
{
    auto copper = MakePipe(3, {{15, 0.015, 0.013}, {22, 0.0224, 0.0196}, {UndefInt, 0.028, 0.025}});
    EXPECT_EQ(copper->GetDnText(0, true), QStringLiteral("15x1"));
    EXPECT_EQ(copper->GetDnText(0, false), QStringLiteral("15"));
    // The wall is half the difference of outer diameter and bore: (22.4 - 19.6) / 2 = 1.4. A row
    // without a nominal size and an index past the end both give an empty text. With the flag set
    // further down, 22 replaces 22.4 and the wall becomes 1.2.
    EXPECT_EQ(copper->GetDnText(1, true), QStringLiteral("22x1,4"));
    EXPECT_EQ(copper->GetDnText(2, true), QString());
    EXPECT_EQ(copper->GetDnText(3, true), QString());
    EXPECT_EQ(copper->GetDnItem(0)->GetSize(), QStringLiteral("15x1"));
    // The wall from the nominal diameter.
    copper->SetG_DN_DW(true);
    EXPECT_EQ(copper->GetDnText(1, true), QStringLiteral("22x1,2"));
    // For steel the wall is left out even when it is asked for.
    auto steel = MakePipe(1, {{15, 0.0213, 0.016}});
    EXPECT_EQ(steel->GetDnText(0, true), QStringLiteral("15"));
}

TEST(PipeDnAccessTest, DnTextsDoNotFollowTheLocale)
{
    auto copper = MakePipe(3, {{22, 0.0224, 0.0196}, {18, 0.018, 0.0155}});
    // Holds the default locale from before the loop. The checks inside do not leave the test on
    // failure, so the restoring call at the end is reached.
    const QLocale saved;
    for (const char *name : {"de_DE", "en_US"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(copper->GetDnText(0, true), QStringLiteral("22x1,4")) << name;
        // The wall is (18 - 15.5) / 2 = 1.25 and must show as 1,2 and not 1,3, with a decimal
        // comma under the English locale too.
        EXPECT_EQ(copper->GetDnText(1, true), QStringLiteral("18x1,2")) << name;
    }
    QLocale::setDefault(saved);
}

TEST(PipeDnAccessTest, FindingRows)
{
    // Row 0 has nominal size 0 and DN 16 occurs twice. A search for 0 or the undefined value finds
    // nothing, even with such a row present, and 16 finds the first of its two rows. 255 is the
    // answer for not found.
    auto pipe = MakePipe(2, {{0, 0.01, 0.008}, {16, 0.016, 0.012}, {20, 0.020, 0.016}, {16, 0.017, 0.013}});
    EXPECT_EQ(pipe->IndexOfDn(0), 255);
    EXPECT_EQ(pipe->IndexOfDn(UndefInt), 255);
    EXPECT_EQ(pipe->IndexOfDn(16), 1);
    EXPECT_EQ(pipe->IndexOfDn(25), 255);
    EXPECT_EQ(pipe->IndexOfDnText(QStringLiteral(" 20")), 2);
    EXPECT_EQ(pipe->IndexOfDnText(QStringLiteral("DN20")), 255);
    EXPECT_TRUE(pipe->HasDnText(QStringLiteral("16")));
    EXPECT_EQ(pipe->GetDn(4), UndefInt);
    EXPECT_EQ(pipe->GetDoutOfDn(20), 0.020);
    EXPECT_EQ(pipe->GetDoutOfDn(0), UndefReal);
    EXPECT_EQ(pipe->ClampDnIndex(9), 3);
    EXPECT_EQ(pipe->ClampDnIndex(2), 2);
    EXPECT_FALSE(pipe->IsDnIndexValid(4));
    // No row is marked yet, so a default of 16 is returned in spite of the DN 0 row in front. A
    // marked row takes precedence, as the next check shows.
    EXPECT_EQ(pipe->GetDefaultUFDn(), 16);
    pipe->GetDnItem(2)->SetDefUF(true);
    EXPECT_EQ(pipe->GetDefaultUFDn(), 20);

    pipe->GetDnItem(1)->SetDngInd(2);
    pipe->GetDnItem(2)->SetDngInd(3);
    // The second argument is a set of standard indexes, one bit each, and the result is a mask of
    // rows. Bit 3 matches the index of row 2, which leaves 0b0100. With the last argument false
    // the incoming mask passes through unchanged.
    EXPECT_EQ(pipe->MaskByDngSet(0xF, 1 << 3, true), 0b0100);
    EXPECT_EQ(pipe->MaskByDngSet(0xF, 1 << 3, false), 0xF);

    pipe->Compact();
    pipe->GetDnItem(0)->SetRemoved(true);
    pipe->GetDnItem(2)->SetNotRecommend(true);
    EXPECT_EQ(pipe->GetSelectableMask(), 0xF);
    // Removed and not recommended rows stay selectable until these switches are on. Then rows 0
    // and 2 drop out, leaving 0b1010, whose first row is the DN 16 at index 1.
    PipeCatalogueHooks().NoSelRemoved = true;
    PipeCatalogueHooks().NoSelNotRecommend = true;
    EXPECT_EQ(pipe->GetSelectableMask(), 0b1010);
    EXPECT_EQ(pipe->FirstSelectableDn(), 16);
    PipeCatalogueHooks().NoSelRemoved = false;
    PipeCatalogueHooks().NoSelNotRecommend = false;
}

TEST(PipeJointCodeTest, SixteenBitCodesMapBothWays)
{
    // Codes 1 and 2 swap places when read, and 0x4003 reads like 3, so the bit 0x4000 has no
    // influence.
    const std::pair<quint16, qint32> read[] = {{0, 0}, {1, 2}, {2, 1}, {3, 4}, {4, 7}, {5, 6}, {9, 9}, {0x4003, 4}};
    for (auto [code, conn] : read)
        EXPECT_EQ(TCatPipeItem::PipesConnOfJointCode16(code), conn) << code;
    // Writing loses detail because several values share a code: 3 is written as 1, which reads
    // back as 2, and 4, 5, 8 and 9 become 3. Values without a code give 0xFFFF.
    const std::pair<qint32, quint16> write[] = {{0, 0}, {1, 2}, {2, 1}, {3, 1}, {4, 3}, {5, 3}, {6, 5},
                                                {7, 4}, {8, 3}, {9, 3}, {10, 0xFFFF}, {UndefInt, 0xFFFF}};
    for (auto [conn, code] : write)
        EXPECT_EQ(TCatPipeItem::JointCode16OfPipesConn(conn), code) << conn;
}

class PipeAttachTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPipeTestClasses(); }
    // Hands the new item to the pipe's valve catalogue and returns a plain pointer, which stops
    // being valid once the catalogue deletes the item.
    TFakeFittingItem *AddValve(TCatPipeItem &pipe, const QString &symbol)
    {
        auto *item = new TFakeFittingItem(symbol);
        pipe.GetValveCat()->AddItem(item, false);
        return item;
    }
    TErrorsWriter Writer;
    // Members are destroyed in reverse order: Cat first, then this scope, then the writer. The
    // scope holds the writer's address, so it must stay declared after it.
    TErrorsWriterScope Scope{&Writer};
    TCat Cat;
};

TEST_F(PipeAttachTest, MissingReducerAndWideningAreReported)
{
    auto pipe = MakePipe(2, {{16, 0.016, 0.012}});
    pipe->SetSymbol(QStringLiteral("ALU-PEX"));
    Cat.AddItem(pipe.release(), true);
    ASSERT_EQ(Writer.Count(), 2);
    EXPECT_EQ(Writer.Item(0)->Code(), 198809);
    EXPECT_EQ(Writer.Item(0)->GetStr(0), QStringLiteral("ALU-PEX"));
    EXPECT_TRUE(Writer.Item(0)->GetText().contains(QStringLiteral("REDUZIERUNG"))) << Writer.Item(0)->GetText().toStdString();
    EXPECT_EQ(Writer.Item(1)->Code(), 198810);
    EXPECT_EQ(Writer.Item(1)->GetStr(0), QStringLiteral("ALU-PEX"));
}

TEST_F(PipeAttachTest, ReducerAndWideningKv)
{
    auto pipe = MakePipe(2, {{16, 0.016, 0.012}, {20, 0.020, 0.016}, {25, 0.025, 0.020}, {32, 0.032, 0.026}});
    EXPECT_EQ(pipe->ReducerKv(1), 1e6);
    EXPECT_EQ(pipe->WideningKv(1), 1e6);
    TFakeFittingItem *reducer = AddValve(*pipe, QStringLiteral("redukcja"));
    // The keys are row indexes. Row 1 has no entry and takes the 3.5 of row 0, and row 3 takes the
    // 7.0 of row 2.
    reducer->FKv = {{0, 3.5}, {2, 7.0}};
    TFakeFittingItem *widening = AddValve(*pipe, QStringLiteral("ROZSZERZENIE"));
    widening->FKv = {{0, 4.0}, {2, 9.0}, {3, 11.0}};
    TCatPipeItem *attached = pipe.get();
    Cat.AddItem(pipe.release(), true);
    EXPECT_EQ(Writer.Count(), 0);
    EXPECT_EQ(attached->GetReducerItem(), reducer);
    EXPECT_EQ(attached->ReducerKv(1), 3.5);
    EXPECT_EQ(attached->ReducerKv(3), 7.0);
    // The widening at the reducer's DN.
    EXPECT_EQ(attached->WideningKv(3), 9.0);
    // An item that goes leaves no link behind.
    attached->GetValveCat()->DeleteItem(reducer);
    EXPECT_EQ(attached->GetReducerItem(), nullptr);
    EXPECT_EQ(attached->ReducerKv(3), 1e6);
    EXPECT_EQ(attached->WideningKv(3), 11.0);
}

TEST_F(PipeAttachTest, ConnectorsPresenceCollarAndBranches)
{
    auto pipe = MakePipe(2, {{16, 0.016, 0.012}, {20, 0.020, 0.016}});
    auto *fitting = new TFakeFittingItem(QStringLiteral("MUFA"));
    pipe->GetFittingCat()->AddItem(fitting, false);
    auto *outside = new TFakeFittingItem(QStringLiteral("ŚRUBUNEK-K"));
    TCat module;
    module.AddItem(outside, false);
    // The lambda refers to the local module, so the hook is cleared again after attaching; left in
    // place, it would outlive the catalogue it searches.
    PipeCatalogueHooks().FindFitting = [&](const QString &s) { return module.FindBySymbol(s, true); };
    // Connector 0 is found in the pipe's own fittings regardless of case, 30 through the hook, and
    // 5 in neither place, so its link stays null.
    pipe->SetConnSymbol(0, QStringLiteral("mufa"));
    pipe->SetConnSymbol(30, QStringLiteral("ŚRUBUNEK-K"));
    pipe->SetConnSymbol(5, QStringLiteral("NIC"));
    AddValve(*pipe, QStringLiteral("CZWP"));
    TFakeFittingItem *tee = AddValve(*pipe, QStringLiteral("TROZ"));
    TFakeFittingItem *cross = AddValve(*pipe, QStringLiteral("CZWOZ"));
    TFakeFittingItem set(QStringLiteral("SET")), plainSet(QStringLiteral("PLAIN"));
    // A set becomes a branch item when this flag is on. The cross refers to the set without it and
    // ends up with no branch item.
    set.FIsDnItem = true;
    tee->FMatSet = &set;
    cross->FMatSet = &plainSet;
    pipe->SetHasConnData(true);
    pipe->SetDnCollarMin(20);
    TCatPipeItem *attached = pipe.get();
    Cat.AddItem(pipe.release(), true);
    PipeCatalogueHooks().FindFitting = nullptr;

    EXPECT_EQ(attached->GetConnItem(0), fitting);
    EXPECT_EQ(attached->GetConnItem(30), outside);
    EXPECT_EQ(attached->GetConnItem(5), nullptr);
    EXPECT_TRUE(attached->GetHasItem(TCatPipeItem::hasCZWP));
    EXPECT_TRUE(attached->GetHasItem(TCatPipeItem::hasSRUBUNEKK));
    EXPECT_FALSE(attached->GetHasItem(TCatPipeItem::hasSRUBUNEKP));
    EXPECT_EQ(attached->GetCollarIndex(), 1);
    EXPECT_EQ(attached->GetTeeBranchItem(), &set);
    EXPECT_EQ(attached->GetCrossBranchItem(), nullptr);
    EXPECT_EQ(attached->FindEmbeddedItem(QStringLiteral("Mufa")), fitting);
    // Items outside the pipe that go are forgotten too.
    module.DeleteItem(outside);
    EXPECT_EQ(attached->GetConnItem(30), nullptr);
    // Cat belongs to the fixture and would outlive the local sets that the tee and the cross point
    // to, so the pipe has to go before they do.
    Cat.Clear(true);
}

TEST_F(PipeAttachTest, MissingFortyFiveDegreeBendsAreCopiedOnLoad)
{
    auto pipe = MakePipe(2, {{16, 0.016, 0.012}});
    TFakeFittingItem *k90 = AddValve(*pipe, QStringLiteral("KOLANO90"));
    k90->SetDescription(QStringLiteral("Kolano 90° lutowane 90"));
    k90->FKv = {{0, 2.0}};
    AddValve(*pipe, QString::fromUtf8("ŁUK90"));
    AddValve(*pipe, QString::fromUtf8("ŁUK45"));
    auto read = ReadBack(*pipe);
    TPipeEmbeddedCat *valves = read->GetValveCat();
    // Three items were stored and four are read: KOLANO90 had no 45 degree partner and gets one,
    // while ŁUK90 already had ŁUK45.
    ASSERT_EQ(valves->GetCount(), 4);
    auto *k45 = dynamic_cast<TFakeFittingItem *>(read->FindValveItem(QStringLiteral("KOLANO45")));
    ASSERT_NE(k45, nullptr);
    // Just the first 90 in the description is replaced; the one at the end stays.
    EXPECT_EQ(k45->GetD_Description(), QStringLiteral("Kolano 45° lutowane 90"));
    EXPECT_EQ(k45->FKv.value(0), 2.0);
    EXPECT_EQ(read->FindValveItem(QStringLiteral("KOLANO90"))->GetSymbol(), QStringLiteral("KOLANO90"));
}

TEST_F(PipeAttachTest, CopiesAreDeep)
{
    auto pipe = MakePipe(3, {{15, 0.015, 0.013}, {18, 0.018, 0.016}});
    AddValve(*pipe, QStringLiteral("REDUKCJA"))->FKv = {{0, 5.0}};
    pipe->SetConnSymbol(3, QStringLiteral("X"));
    pipe->SetLegacyText(7, QStringLiteral("alt"));
    std::unique_ptr<TCatPipeItem> copy(static_cast<TCatPipeItem *>(pipe->MakeCopy()));
    // The original is changed after copying, so a row or valve still shared between the two pipes
    // would show up in the copy.
    pipe->GetDnItem(0)->SetDnom(99);
    pipe->GetValveCat()->Clear(false);
    EXPECT_EQ(copy->GetDn(0), 15);
    // Owner links must lead to the copy. Rows and the valve catalogue pointing back to the
    // original would be left dangling once it is deleted.
    EXPECT_EQ(copy->GetDnItem(1)->GetOwner(), copy.get());
    EXPECT_EQ(copy->GetDnText(0, true), QStringLiteral("15x1"));
    ASSERT_NE(copy->FindValveItem(QStringLiteral("REDUKCJA")), nullptr);
    EXPECT_EQ(copy->GetValveCat()->GetOwnerPipe(), copy.get());
    EXPECT_EQ(copy->GetValveCat()->GetId(), 12);
    EXPECT_EQ(copy->GetConnSymbol(3), QStringLiteral("X"));
    EXPECT_EQ(copy->GetLegacyTexts()[7], QStringLiteral("alt"));
}

TEST(PipeSearchTest, OrderNumbersAndEmbeddedItems)
{
    // This test has no fixture to register the classes, so it does so itself.
    RegisterPipeTestClasses();
    auto pipe = MakePipe(2, {{16, 0.016, 0.012}});
    pipe->GetDnItem(0)->SetCatSymbol(QStringLiteral("ORD-4711"));
    pipe->GetSetCat()->AddItem(new TFakeFittingItem(QStringLiteral("GARNITUR")), false);
    // The last argument is a bit set of the places to search. Bit 3 covers the order numbers,
    // where part of the number is enough, and bit 13 the embedded sets. Bits 0 and 10 find neither
    // text.
    EXPECT_FALSE(pipe->MatchesSearchTextIn(QStringLiteral("4711"), 0, 1));
    EXPECT_TRUE(pipe->MatchesSearchTextIn(QStringLiteral("4711"), 0, 1u << 3));
    EXPECT_FALSE(pipe->MatchesSearchTextIn(QStringLiteral("GARNITUR"), 0, 1u << 10));
    EXPECT_TRUE(pipe->MatchesSearchTextIn(QStringLiteral("GARNITUR"), 0, 1u << 13));
}

} // namespace
