/*
 * Tests a control set: an automation system plus the symbols of its strip, actuator, thermostat,
 * programmer and two modules. The fixture holds a blank Set beside the default set that the
 * construction module keeps, and entries made in one are read back through the other. The GetD_
 * getters give the raw entry, the getters without D_ fall back to a default when nothing is
 * entered, and the Get...Item getters give the linked catalogue item or null. A change of system
 * drives most of the behaviour, because it decides which entries stay. Checks report through a
 * shared last check result, which is cleared between cases.
 */
#include "TestSupport.h"

#include "AutomationTestCatalogue.h"
#include "UFCoilTestFloor.h"
#include "catalogue/items/CatItem.h"
#include "lib/items/DatObject.h"
#include "lib/messages/CheckResult.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextChecksums.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "records/values/FieldChecks.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/automation/ControlSetFields.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/systems/CatUFSystemItem.h"

#include <QtEndian>

namespace {

// A missing link reads "-", so a failed comparison prints a symbol instead of the test
// dereferencing a null item.
QString Sym(const TCatItem *item) { return item ? item->GetDisplaySymbol() : QStringLiteral("-"); }

// A room group's set, the default set of the construction module, the automation catalogue.
class UFControlSetTest : public ::testing::Test {
protected:
    // Items marked for recalculation are dirty only above stamp 0, as in an open project.
    void SetUp() override { SetCalculationStamp(1); }
    // The check result and the calculation stamp are reached through free functions and outlive
    // the fixture object, so the next test would otherwise start with this one's values.
    void TearDown() override
    {
        ClearCheckResult();
        SetCalculationStamp(0);
    }
    // Asks the module afresh on each call, so a test never holds a reference from before the
    // module cleared or loaded its data.
    TDefDatUFRadAttomationSystem &Default() { return *DM_CatUFRadiators()->DefaultControlSet(); }

    // Members are destroyed in reverse order: Set goes first, while the catalogue its links point
    // into and the floor still exist.
    TUFCoilTestFloor Floor;
    TAutomationTestCatalogue Automation;
    TDatUFRadAttomationSystem Set;
};

// Covers three sources of a value: the set's own entry, the default set's entry, and the default
// element of the system in force.
TEST_F(UFControlSetTest, ABlankSetShowsTheDefaultSetsElementsOrItsOwnSystemsDefaults)
{
    // The entries below go in through Default(), while the free function hands out the default set
    // too; if the two differed, the fallbacks would be tested against the wrong object.
    ASSERT_EQ(DefaultControlSet(), &Default());
    Default().SetD_DisplaySymbol(QStringLiteral("SYS-A"));
    Default().SetD_ListwaPolaczeniowaDisplaySymbol(QStringLiteral("L3"));

    // Nothing entered: the default's system and, through it, the default's elements.
    EXPECT_EQ(Set.GetDisplaySymbol(), QStringLiteral("SYS-A"));
    EXPECT_EQ(Set.GetListwaPolaczeniowaDisplaySymbol(), QStringLiteral("L3"));
    // S1 is entered in neither set. It can only be the default actuator of SYS-A, which Set itself
    // takes from the default set.
    EXPECT_EQ(Set.GetSilownikDisplaySymbol(), QStringLiteral("S1"));
    EXPECT_EQ(Sym(Set.GetConnectionStripItem()), QStringLiteral("L3"));
    EXPECT_EQ(Sym(Set.GetAutomationSystemItem()), QStringLiteral("SYS-A"));

    // Another system: that system's default elements, the default set's entry no longer.
    Set.SetD_DisplaySymbol(QStringLiteral("SYS-B"));
    EXPECT_EQ(Set.GetListwaPolaczeniowaDisplaySymbol(), QStringLiteral("L2"));
    EXPECT_EQ(Set.GetTermostatPokojowyDisplaySymbol(), QStringLiteral("T2"));
    // SYS-B offers no programmer, so the answer is an empty text and not a programmer left over
    // from SYS-A.
    EXPECT_EQ(Set.GetProgramatorDisplaySymbol(), QString());
    EXPECT_EQ(Sym(Set.GetRoomThermostatItem()), QStringLiteral("T2"));

    // The default set has no default of its own.
    EXPECT_EQ(Default().GetDefSystem(), nullptr);
    // With its own entry blank the default set must answer an empty text; a fallback to the
    // default set would only lead back to itself.
    Default().SetD_DisplaySymbol(QString());
    EXPECT_EQ(Default().GetDisplaySymbol(), QString());
}

TEST_F(UFControlSetTest, ChangingTheSystemClearsWhatTheNewSystemDoesNotOffer)
{
    // The columns after To are the entries expected after the change, where an empty text means
    // the entry was cleared. With SYS-B, for example, L1 and S1 go because it does not offer them,
    // while T1 is on offer there and stays.
    const struct {
        const char *To;
        const char *Strip, *Actuator, *Thermostat, *Programmer;
    } cases[] = {
        // SYS-B offers no programmer: the set then uses none and the programmer stays.
        {"SYS-B", "", "", "T1", "P1"},
        // SYS-C offers programmers, but not P1.
        {"SYS-C", "L1", "S1", "T1", ""},
    };
    for (const auto &c : cases) {
        // A fresh set for each row, since the change of system in one row has already cleared some
        // of the entries.
        TDatUFRadAttomationSystem set;
        // The system goes in first, so that the elements are entered under SYS-A and the only
        // change of system with entries present is the one being tested.
        set.SetD_DisplaySymbol(QStringLiteral("SYS-A"));
        set.SetD_ListwaPolaczeniowaDisplaySymbol(QStringLiteral("L1"));
        set.SetD_SilownikDisplaySymbol(QStringLiteral("S1"));
        set.SetD_TermostatPokojowyDisplaySymbol(QStringLiteral("T1"));
        set.SetD_ProgramatorDisplaySymbol(QStringLiteral("P1"));
        set.SetD_RozModulPompowyDisplaySymbol(QStringLiteral("M1"));
        set.SetD_RozModulTermostatowDisplaySymbol(QStringLiteral("X1"));
        ASSERT_TRUE(set.UsesProgrammer());

        set.SetD_DisplaySymbol(QString::fromLatin1(c.To));
        EXPECT_EQ(set.GetD_ListwaPolaczeniowaDisplaySymbol(), QString::fromLatin1(c.Strip)) << c.To;
        EXPECT_EQ(set.GetD_SilownikDisplaySymbol(), QString::fromLatin1(c.Actuator)) << c.To;
        EXPECT_EQ(set.GetD_TermostatPokojowyDisplaySymbol(), QString::fromLatin1(c.Thermostat)) << c.To;
        EXPECT_EQ(set.GetD_ProgramatorDisplaySymbol(), QString::fromLatin1(c.Programmer)) << c.To;
        // No list of offered elements applies to the two modules, so M1 and X1 outlast both
        // changes.
        EXPECT_EQ(set.GetD_RozModulPompowyDisplaySymbol(), QStringLiteral("M1")) << c.To;
        EXPECT_EQ(set.GetD_RozModulTermostatowDisplaySymbol(), QStringLiteral("X1")) << c.To;
    }
}

// Whether a programmer text is checked at all depends on UsesProgrammer(): while it is false, even
// a text found nowhere passes, and once it is true, only the system's own programmers do.
TEST_F(UFControlSetTest, WithoutProgrammersAnyProgrammerTextPassesAndStays)
{
    Set.SetD_DisplaySymbol(QStringLiteral("SYS-B"));
    Set.SetD_ProgramatorDisplaySymbol(QStringLiteral("IRGENDWAS"));
    EXPECT_FALSE(Set.UsesProgrammer());
    EXPECT_TRUE(Set.CheckProgrammerSymbol(QStringLiteral("NOCH-ETWAS"), false));
    // Updating the links resolves the entries again. An entry that resolves to nothing must stay
    // as text.
    Set.UpdateLinks();
    EXPECT_EQ(Set.GetD_ProgramatorDisplaySymbol(), QStringLiteral("IRGENDWAS"));
    EXPECT_EQ(Set.GetProgrammerItem(), nullptr);

    // A programmer that links nothing makes no use of one either.
    Set.SetD_DisplaySymbol(QStringLiteral("SYS-C"));
    EXPECT_FALSE(Set.UsesProgrammer());
    EXPECT_EQ(Set.GetD_ProgramatorDisplaySymbol(), QStringLiteral("IRGENDWAS"));
    // The system's default programmer is used: only programmers on offer pass.
    Set.SetD_ProgramatorDisplaySymbol(QString());
    // Blanking the entry brings SYS-C's own default programmer into force, which turns the check
    // on: "p2" passes in spite of its lower case, and P1 fails although it is a programmer of
    // SYS-A.
    EXPECT_TRUE(Set.UsesProgrammer());
    EXPECT_TRUE(Set.CheckProgrammerSymbol(QStringLiteral("p2"), false));
    EXPECT_FALSE(Set.CheckProgrammerSymbol(QStringLiteral("P1"), false));
}

TEST_F(UFControlSetTest, ElementChecksRefuseWhatTheSystemDoesNotOfferWith198948)
{
    Set.SetD_DisplaySymbol(QStringLiteral("SYS-B"));
    // L1 exists but is not on offer with SYS-B, and T1 is on offer but as a thermostat, not an
    // actuator. A blank text is refused by this check, whereas the record's field further down
    // accepts it.
    const struct {
        qint32 Type;
        const char *Text;
        bool Passes;
    } cases[] = {
        {aetConnectionStrip, "l2", true}, {aetConnectionStrip, "L1", false}, {aetActuator, "S2", true},
        {aetActuator, "T1", false},       {aetRoomThermostat, "T1", true},   {aetRoomThermostat, "", false},
    };
    for (const auto &c : cases) {
        // Without this a failure from the previous row would still be there and could satisfy the
        // checks on the message.
        ClearCheckResult();
        EXPECT_EQ(Set.CheckElementSymbol(c.Type, QString::fromLatin1(c.Text), false), c.Passes) << c.Text;
        if (!c.Passes) {
            EXPECT_TRUE(LastCheckResult().Failed);
            const QString message = LastCheckResult().Message;
            EXPECT_TRUE(message.startsWith(QStringLiteral("Das Element mit dem Symbol !B")) && message.contains(
                            QStringLiteral("!b darf nicht an dieser Stelle angewendet werden.")))
                << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromLatin1(c.Text))) << c.Text;
        }
    }
    // The record's field refuses with result 11 and accepts a blank entry (the default applies).
    TCustomQXField *actuator = ControlSetField(DM_CatUFRadiators()->R_DefDatAtomationSystem, "PF_DefUF", aetActuator);
    ASSERT_NE(actuator, nullptr);
    // The record is linked to the default set, so its system decides what the field accepts; the
    // SYS-B entered in Set has no bearing on it.
    Default().SetD_DisplaySymbol(QStringLiteral("SYS-B"));
    EXPECT_FALSE(IsAcceptedCheckResult(actuator->CheckText(QStringLiteral("S1"), true, false)));
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_TRUE(IsAcceptedCheckResult(actuator->CheckText(QStringLiteral("S2"), true, false)));
    EXPECT_TRUE(IsAcceptedCheckResult(actuator->CheckText(QString(), true, false)));
}

TEST_F(UFControlSetTest, ASymbolOfAnotherElementTypeLinksNothing)
{
    Set.SetD_DisplaySymbol(QStringLiteral("SYS-A"));
    // Pump and thermostat modules have no list: an actuator entered there stays and links nothing.
    Set.SetD_RozModulPompowyDisplaySymbol(QStringLiteral("S1"));
    Set.SetD_RozModulTermostatowDisplaySymbol(QStringLiteral("X1"));
    EXPECT_EQ(Set.GetPumpModuleItem(), nullptr);
    EXPECT_EQ(Sym(Set.GetThermostatModuleItem()), QStringLiteral("X1"));
    // S1 appears here as SYS-A's default actuator. The S1 entered as a pump module plays no part
    // in it.
    EXPECT_EQ(Sym(Set.GetActuatorItem()), QStringLiteral("S1"));
    EXPECT_EQ(Set.GetD_RozModulPompowyDisplaySymbol(), QStringLiteral("S1"));
}

// Without a system there is no list to hold the entries against, so even L9 stays. S1 still links,
// because the actuator is found in the catalogue without the system's help.
TEST_F(UFControlSetTest, ASetWhoseSystemIsNotFoundKeepsItsEntries)
{
    Set.SetD_DisplaySymbol(QStringLiteral("SYS-ALT"));
    Set.SetD_ListwaPolaczeniowaDisplaySymbol(QStringLiteral("L9"));
    Set.SetD_SilownikDisplaySymbol(QStringLiteral("S1"));
    Set.SetD_ProgramatorDisplaySymbol(QStringLiteral("P1"));
    EXPECT_EQ(Set.GetAutomationSystemItem(), nullptr);
    // P1 is entered, but with no system found no programmer counts as used.
    EXPECT_FALSE(Set.UsesProgrammer());
    EXPECT_EQ(Set.GetD_ListwaPolaczeniowaDisplaySymbol(), QStringLiteral("L9"));
    EXPECT_EQ(Set.GetD_SilownikDisplaySymbol(), QStringLiteral("S1"));
    EXPECT_EQ(Sym(Set.GetActuatorItem()), QStringLiteral("S1"));
    // A project opened while the automation catalogue is not loaded keeps the entries too.
    Automation.Systems.ClearCatalogues();
    // With the catalogues cleared SYS-A cannot be found any more than SYS-ALT, so neither the
    // change of system nor the link update may touch L9.
    Set.SetD_DisplaySymbol(QStringLiteral("SYS-A"));
    Set.UpdateLinks();
    EXPECT_EQ(Set.GetD_ListwaPolaczeniowaDisplaySymbol(), QStringLiteral("L9"));
}

// The layout is the bytes of a plain project item, then a 32-bit count of 6, then the symbols,
// each behind a 4-byte key that is the CRC-32 of its property name.
TEST_F(UFControlSetTest, TheStreamHoldsTheProjectItemAndSixKeyedSymbols)
{
    Set.SetD_DisplaySymbol(QStringLiteral("SYS-A"));
    // Listed in the order expected in the stream; the search below only moves forward, so a
    // changed order fails.
    const char *names[] = {"PF_DefUFRozModulPompowyDisplaySymbol", "PF_DefUFRozModulTermostatowDisplaySymbol",
                           "PF_DefUFSilownikDisplaySymbol",        "PF_DefUFProgramatorDisplaySymbol",
                           "PF_DefUFListwaPolaczeniowaDisplaySymbol", "PF_DefUFTermostatPokojowyDisplaySymbol"};
    Set.SetD_RozModulPompowyDisplaySymbol(QStringLiteral("M1"));
    Set.SetD_RozModulTermostatowDisplaySymbol(QStringLiteral("X1"));
    Set.SetD_SilownikDisplaySymbol(QStringLiteral("S1"));
    Set.SetD_ProgramatorDisplaySymbol(QStringLiteral("P1"));
    Set.SetD_ListwaPolaczeniowaDisplaySymbol(QStringLiteral("L3"));
    Set.SetD_TermostatPokojowyDisplaySymbol(QStringLiteral("T1"));
    TObjectStream out;
    Set.Store(out);
    TDatProjectItem plain;
    // The same symbol as in Set is needed here, since the stored symbol is part of the head that
    // the two streams must share.
    plain.SetD_DisplaySymbol(QStringLiteral("SYS-A"));
    TObjectStream head;
    plain.Store(head);
    const QByteArray bytes = out.MemoryData();
    ASSERT_TRUE(bytes.startsWith(head.MemoryData()));
    qsizetype at = head.MemoryData().size();
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + at), 6);
    for (const char *name : names) {
        QByteArray key(4, 0);
        qToLittleEndian(Crc32OfText(QString::fromLatin1(name)), key.data());
        // The first key lies behind the count and each later key behind the one before, so the
        // position must grow strictly. A missing key gives -1 and fails as well.
        const qsizetype found = bytes.indexOf(key, at);
        EXPECT_GT(found, at) << name;
        at = found;
    }

    TDatUFRadAttomationSystem back;
    TObjectStream in;
    in.Write(bytes.constData(), bytes.size());
    // Writing leaves the position at the end, so loading has to start from a rewound stream.
    in.SetPosition(0);
    back.Load(in);
    EXPECT_EQ(back.GetD_DisplaySymbol(), QStringLiteral("SYS-A"));
    EXPECT_EQ(back.GetD_RozModulPompowyDisplaySymbol(), QStringLiteral("M1"));
    EXPECT_EQ(back.GetD_RozModulTermostatowDisplaySymbol(), QStringLiteral("X1"));
    EXPECT_EQ(back.GetD_SilownikDisplaySymbol(), QStringLiteral("S1"));
    EXPECT_EQ(back.GetD_ProgramatorDisplaySymbol(), QStringLiteral("P1"));
    EXPECT_EQ(back.GetD_ListwaPolaczeniowaDisplaySymbol(), QStringLiteral("L3"));
    EXPECT_EQ(back.GetD_TermostatPokojowyDisplaySymbol(), QStringLiteral("T1"));
    EXPECT_FALSE(back.IsEmpty());

    // A copy takes the entries, not the links; a default set copies as a default set.
    TStreamableObject *copy = nullptr;
    // GetCopy hands a new object to the caller, and the unique_ptr below frees it. The cast shows
    // that the copy has the class of the default set and not of an ordinary one.
    Default().GetCopy(copy);
    std::unique_ptr<TStreamableObject> owned(copy);
    EXPECT_NE(dynamic_cast<TDefDatUFRadAttomationSystem *>(copy), nullptr);
}

TEST_F(UFControlSetTest, TheProjectPartKeepsTheDefaultSet)
{
    TDM_CatUFRadiators &module = *DM_CatUFRadiators();
    Default().SetD_DisplaySymbol(QStringLiteral("SYS-C"));
    Default().SetD_ProgramatorDisplaySymbol(QStringLiteral("P2"));
    TObjectStream out;
    module.StoreSelections(out);
    // Clearing between storing and loading proves that the values checked below come out of the
    // stream.
    module.ClearData(true);
    EXPECT_TRUE(Default().IsEmpty());
    out.SetPosition(0);
    module.LoadSelections(out);
    EXPECT_EQ(Default().GetD_DisplaySymbol(), QStringLiteral("SYS-C"));
    EXPECT_EQ(Default().GetD_ProgramatorDisplaySymbol(), QStringLiteral("P2"));
    // The record must show the set that Default() returns after loading, or its fields would edit
    // another object.
    EXPECT_EQ(module.R_DefDatAtomationSystem->LinkedObject(), &Default());
    // Loading has to use up exactly what was stored; leftover bytes would put whatever is read
    // next out of step.
    EXPECT_EQ(out.BytesLeft(), 0);
}

TEST_F(UFControlSetTest, TheDefaultSystemsProducerRulesTheAutomationSystem)
{
    TDM_CatUFRadiators &module = *DM_CatUFRadiators();
    // The floor's system gets the producer P, and once KEIN is entered as default system
    // DefaultSystemProducer() answers P. SYS-A and SYS-C then fit, SYS-B does not.
    Floor.System->SetDisplayProducer(QStringLiteral("P"));
    // Element type 0 picks the field of the automation system itself, where aetActuator picked an
    // element's field.
    TCustomQXField *system = ControlSetField(module.R_DefDatAtomationSystem, "PF_DefUF", 0);
    ASSERT_NE(system, nullptr);
    // No manufacturer's system yet: any producer passes.
    EXPECT_TRUE(IsAcceptedCheckResult(system->CheckText(QStringLiteral("SYS-B"), true, false)));
    module.PF_DefUFSystemDisplaySymbol->SetAsString(QStringLiteral("KEIN"));
    ASSERT_EQ(module.DefaultSystemProducer(), QStringLiteral("P"));
    EXPECT_TRUE(IsAcceptedCheckResult(system->CheckText(QStringLiteral("SYS-A"), true, false)));
    EXPECT_FALSE(IsAcceptedCheckResult(system->CheckText(QStringLiteral("SYS-B"), true, false)));
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("Fußbodenheizungssystem")));
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("!BQ!b")));

    // A new default system clears an automation system of another producer, keeps one of its own.
    for (const auto &[entered, kept] : {std::pair{"SYS-B", false}, std::pair{"SYS-C", true}}) {
        // A blank default system lifts the producer rule and makes entering KEIN below a real
        // change again. The second pass needs this, because the first one leaves KEIN entered.
        module.PF_DefUFSystemDisplaySymbol->SetAsString(QString());
        Default().SetD_DisplaySymbol(QString::fromLatin1(entered));
        module.PF_DefUFSystemDisplaySymbol->SetAsString(QStringLiteral("KEIN"));
        EXPECT_EQ(Default().GetD_DisplaySymbol(), kept ? QString::fromLatin1(entered) : QString()) << entered;
    }
}

} // namespace
