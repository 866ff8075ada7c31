/*
 * Checks the pump module item: how it answers connections, how it is stored and read, and how the
 * module of the pump module catalogue presents it. Module() builds a filled item and Written()
 * turns an object into its stored bytes, so the storage tests can compare whole records byte by
 * byte. Reading starts from the class code in the record, which is why the storage tests register
 * the valve classes first.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/ConnectionDescriptors.h"
#include "records/lookups/LookUp.h"
#include "tables/DBTabData.h"
#include "valves/ValvesRegistration.h"
#include "valves/items/CatDztItemCommon.h"
#include "valves/kinds/CatPumpModuleItem.h"
#include "valves/modules/CatPumpModulesModule.h"

#include <cstring>

namespace {

std::unique_ptr<TCatPumpModuleItem> Module(bool withValve2)
{
    auto module = std::make_unique<TCatPumpModuleItem>();
    module->SetSymbol(QStringLiteral("MOD-1"));
    module->SetTyp(1);
    module->SetD_TypExt(10001);
    module->SetCatSymbol(QStringLiteral("4711"));
    module->SetKvBoiler(4.5);
    module->SetKvInstallation(6.3);
    module->SetMixingValveSymbol(QStringLiteral("MIX3"));
    if (withValve2)
        module->SetValve2Symbol(QStringLiteral("ZW2"));
    module->AddPump(QStringLiteral("P1"), QStringLiteral("4711-1"));
    module->AddPump(QStringLiteral("P2"), QStringLiteral("4711-2"));
    return module;
}

QByteArray Written(TStreamableObject &object)
{
    TObjectStream out;
    out.WriteObject(&object);
    return out.MemoryData();
}

} // namespace

TEST(CatPumpModuleItemTest, ConnectionsWithoutADescriptorAnswerTheInchThreadWithoutSize)
{
    TCatPumpModuleItem module;
    EXPECT_EQ(module.GetSourceSideConn(), KUndefinedConnection);
    // 0x69 is 105, the thread type, in the upper 16 bits; 0xFFFF in the lower 16 bits means no
    // size, which is why DN and DN index are undefined below.
    EXPECT_EQ(TCatDnConnDataItemCommon::EffectiveConnection(module.GetSourceSideConn()), 0x69FFFF);
    EXPECT_EQ(module.GetSourceSideConnType(), 105);
    EXPECT_TRUE(IsUndefinedInt(module.GetSourceSideDn()));
    EXPECT_TRUE(IsUndefinedInt(module.GetSourceSideDnIndex()));
    EXPECT_TRUE(module.GetD_SourceSideConnText().isEmpty());
    EXPECT_EQ(module.GetInstallationSideConnType(), 105);
    // Type 105 is only supplied in the answer and not stored, so the module still counts as empty.
    EXPECT_TRUE(module.IsEmpty());
    // A stored descriptor answers its own type and size.
    module.SetInstallationSideConn(MakeConnection(105, 25));
    EXPECT_EQ(module.GetInstallationSideConnType(), 105);
    EXPECT_EQ(module.GetInstallationSideDn(), 25);
    EXPECT_EQ(module.GetInstallationSideDnIndex(), 3);
    EXPECT_FALSE(module.IsEmpty());
    // Text in, descriptor stored; a text without a type stores the undefined descriptor.
    module.SetD_SourceSideConnText(module.GetInstallationSideConnText());
    EXPECT_EQ(module.GetSourceSideConn(), MakeConnection(105, 25));
    module.SetD_SourceSideConnText(QString());
    EXPECT_EQ(module.GetSourceSideConn(), KUndefinedConnection);
}

TEST(CatPumpModuleItemTest, Code864RoundTripsByteForByte)
{
    RegisterValvesClasses();
    auto module = Module(true);
    module->SetSourceSideConn(MakeConnection(105, 20));
    const QByteArray bytes = Written(*module);
    quint32 code;
    // The class code takes the first four bytes of the record; memcpy reads it without needing the
    // buffer to be aligned.
    std::memcpy(&code, bytes.constData(), 4);
    EXPECT_EQ(code, 864u);
    auto in = StreamOf(bytes);
    std::unique_ptr<TStreamableObject> read(in->ReadObject());
    auto *loaded = dynamic_cast<TCatPumpModuleItem *>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_EQ(loaded->GetKvBoiler(), 4.5);
    EXPECT_EQ(loaded->GetValve2Symbol(), QStringLiteral("ZW2"));
    EXPECT_EQ(loaded->GetMixingValveDisplaySymbol(), QStringLiteral("MIX3"));
    ASSERT_EQ(loaded->GetPumpCount(), 2);
    EXPECT_EQ(loaded->GetPump(1)->GetModulePumpCatSymbol(), QStringLiteral("4711-2"));
    EXPECT_EQ(loaded->GetSourceSideDn(), 20);
    EXPECT_EQ(loaded->GetD_TypExt(), 10001);
    EXPECT_EQ(Written(*loaded), bytes);
    std::unique_ptr<TCatPumpModuleItem> copy(CopyOf(*module));
    // Equal bytes alone would not reveal a mixing valve shared by both modules, so the addresses
    // are compared too.
    EXPECT_NE(&copy->MixingValve(), &module->MixingValve());
    EXPECT_EQ(Written(*copy), bytes);
}

TEST(CatPumpModuleItemTest, OlderFilesHaveNoSecondValveAndAreStoredInTheNewestLayout)
{
    RegisterValvesClasses();
    auto module = Module(false);
    const QByteArray newest = Written(*module);
    // The older layout lacks the second valve's symbol (an empty string) before the pumps.
    TObjectStream pumps;
    module->Pumps().StorePlain(pumps);
    // The pumps stand at the end of the record and the empty symbol takes the two bytes before
    // them. Storing the pumps alone gives their length, so the offset is the total minus that
    // length minus 2.
    const qsizetype valve2At = newest.size() - pumps.MemoryData().size() - 2;
    QByteArray older = newest;
    older.remove(valve2At, 2);
    // Both read indexes select the layout without the second valve, so the same shortened bytes
    // must load with either.
    for (qint32 readIndex : {-1, -2}) {
        auto in = StreamOf(older);
        in->SetReadIndex(readIndex);
        std::unique_ptr<TStreamableObject> read(in->ReadObject());
        auto *loaded = dynamic_cast<TCatPumpModuleItem *>(read.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(in->BytesLeft(), 0);
        EXPECT_TRUE(loaded->Valve2().IsEmpty());
        EXPECT_EQ(loaded->GetPumpCount(), 2);
        // Writing puts the two bytes of the empty symbol back, whichever read index was used.
        EXPECT_EQ(Written(*loaded), newest);
    }
}

TEST(CatPumpModuleItemTest, ModuleOfPumpModules)
{
    RegisterValvesClasses();
    TDM_CatPumpModules modules;
    EXPECT_EQ(modules.Cat()->GetFileName(), QStringLiteral("Moduly pompowe.mpo"));
    EXPECT_EQ(DM_CatPumpModules(), &modules);
    EXPECT_EQ(modules.LUp_TypesExt->GetCount(), modules.LUp_Types->GetCount() + 8);
    auto *item = Module(true).release();
    modules.Cat()->AddItem(item, false);
    // Stored as MOD-1 and found as mod-1: the search ignores case.
    EXPECT_EQ(modules.FindPumpModule(QStringLiteral("mod-1")), item);
    // The pumps table counts the pumps of the shown item, so ShowItem has to come before the
    // count.
    modules.ShowItem(item);
    qint32 rows = 0;
    modules.TD_COPumps->OnGetCount(nullptr, rows);
    EXPECT_EQ(rows, 2);
}

