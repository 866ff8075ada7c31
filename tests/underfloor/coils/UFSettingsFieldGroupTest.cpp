/*
 * Checks how the document's underfloor field group is joined by name to the fields of the
 * construction module, and how that module switches the fields of its default system between
 * edited and read-only. The fixture fills each part place of a document root, the real underfloor
 * settings in their own place and plain items in the rest, and registers the parts only after
 * that. Each test then creates a construction module as a local object, so the names can be
 * resolved while it lives and it is gone again when the test ends.
 */
#include "TestSupport.h"

#include "project/document/DMDat.h"
#include "records/fields/FloatFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/groups/FieldGroups.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/DMCatUFRadiators.h"

#include <QObject>

// The project document's underfloor field group reaches the construction catalogue's default
// system and default control set as the program builds them: no member may stay unresolved.
namespace {

class UFSettingsFieldGroupTest : public ::testing::Test {
protected:
    // The settings take their place before the loop runs, and the loop fills just the places that
    // are still empty, so it cannot replace them. RegisterParts comes last, when no place is null
    // any more.
    UFSettingsFieldGroupTest()
    {
        Settings = new TDM_DatUFRadiatorsCommon(&Owner);
        Root.SetPart(TProjectPartPlace::UFRadiatorsCommon, Settings);
        for (int i = 0; i < KProjectPartCount; ++i)
            if (!Root.PartAt(TProjectPartPlace(i)))
                Root.SetPart(TProjectPartPlace(i), new TDM_CustomDatItem(&Owner));
        Root.RegisterParts();
    }
    // Declared ahead of Root on purpose: members are destroyed in reverse order, so the object
    // handed to the parts as their owner outlives the root that points to them.
    QObject Owner;
    TDM_Dat Root;
    TDM_DatUFRadiatorsCommon *Settings = nullptr;
};

TEST_F(UFSettingsFieldGroupTest, EveryMemberOfTheUnderfloorGroupIsAFieldOfTheConstructionModule)
{
    TDM_CatUFRadiators constructions;
    // Without names still pending, the empty list expected from ResolveMembers would prove
    // nothing.
    ASSERT_TRUE(Root.FG_UFRadiators->HasPendingNames());
    EXPECT_EQ(Root.FG_UFRadiators->ResolveMembers(), QStringList());

    // Each name, the record of the construction module that must hold it.
    struct TCase {
        const char *Name;
        TQXDBRecord *Record;
    };
    // 17 names belong to the record of the default system and 5 to that of the default control
    // set, 22 in all.
    const TCase cases[] = {
        {"PF_DefUFSystemDisplaySymbol", constructions.R_DefDatSystem},
        {"PF_DefUFSystemPipesDisplaySymbol", constructions.R_DefDatSystem},
        {"PF_DefUFSystemDn", constructions.R_DefDatSystem},
        {"PF_DefUFSystemFloorCovering", constructions.R_DefDatSystem},
        {"PF_DefUFSystemFloorCoveringResistance", constructions.R_DefDatSystem},
        {"PF_DefUFSystemScreedDisplaySymbol", constructions.R_DefDatSystem},
        {"PF_DefUFSystemScreedD", constructions.R_DefDatSystem},
        {"PF_DefUFSystemBoardDisplaySymbol", constructions.R_DefDatSystem},
        {"PF_DefUFSystemBoardD", constructions.R_DefDatSystem},
        {"PF_DefUFSystemInsulationDisplaySymbol", constructions.R_DefDatSystem},
        {"PF_DefUFSystemInsulationD", constructions.R_DefDatSystem},
        {"PF_DefUFSystemDPCDisplaySymbol", constructions.R_DefDatSystem},
        {"PF_DefUFSystemDPCD", constructions.R_DefDatSystem},
        {"PF_DefUFSystemCeilingDisplaySymbol", constructions.R_DefDatSystem},
        {"PF_DefUFSystemCeilingD", constructions.R_DefDatSystem},
        {"PF_DefUFSystemCeilingLambda", constructions.R_DefDatSystem},
        {"PF_DefUFSystemCeilingR", constructions.R_DefDatSystem},
        {"PF_DefUFAutomationSystemDisplaySymbol", constructions.R_DefDatAtomationSystem},
        {"PF_DefUFListwaPolaczeniowaDisplaySymbol", constructions.R_DefDatAtomationSystem},
        {"PF_DefUFProgramatorDisplaySymbol", constructions.R_DefDatAtomationSystem},
        {"PF_DefUFSilownikDisplaySymbol", constructions.R_DefDatAtomationSystem},
        {"PF_DefUFTermostatPokojowyDisplaySymbol", constructions.R_DefDatAtomationSystem},
    };
    // Collected as pointers, so that the loop below compares objects: a field of the same name in
    // another record does not count as a member.
    QList<TCustomQXField *> members;
    for (int i = 0; i < Root.FG_UFRadiators->GetCount(); ++i)
        members.append(Root.FG_UFRadiators->GetField(i));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TCustomQXField *field = c.Record->FindFieldByName(QString::fromLatin1(c.Name));
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(members.contains(field));
    }
    // The settings module's eight fields come first.
    EXPECT_EQ(members.size(), 8 + qsizetype(std::size(cases)));
    // One settings field stands for its eight. Together with the 22 cases the group has to hold 8
    // + 22 = 30 members, so an extra or doubled one fails the size check above even when each name
    // is found.
    EXPECT_TRUE(members.contains(static_cast<TCustomQXField *>(Settings->PF_ZRGDefTs)));
}

TEST_F(UFSettingsFieldGroupTest, TheCeilingResistanceIsShownButNeitherEditedNorStored)
{
    TDM_CatUFRadiators constructions;
    for (TQXDBRecord *record : {constructions.R_DefDatSystem, constructions.R_DatSystem}) {
        // Both records carry this resistance, under the prefix PF_DefUFSystem for the default
        // system and PF_UFSystem for the system of a construction.
        const QString name = record == constructions.R_DefDatSystem ? QStringLiteral("PF_DefUFSystemCeilingR")
                                                                    : QStringLiteral("PF_UFSystemCeilingR");
        SCOPED_TRACE(name.toStdString());
        TCustomQXField *field = record->FindFieldByName(name);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->GetReadOnly());
        EXPECT_FALSE(field->GetStoreEnabled());
    }
}

TEST_F(UFSettingsFieldGroupTest, AFreedConstructionModuleIsNoLongerFoundByName)
{
    {
        // The inner block ends the module's life before the second lookup. While it lives the name
        // has to lead to this very object, afterwards to null and not to a dangling pointer.
        TDM_CatUFRadiators constructions;
        EXPECT_EQ(FindGlobalComponent(QStringLiteral("DM_CatUFRadiators")), &constructions);
    }
    EXPECT_EQ(FindGlobalComponent(QStringLiteral("DM_CatUFRadiators")), nullptr);
}

TEST_F(UFSettingsFieldGroupTest, OnlyValuesTheDesignerCanEnterAreAskedFor)
{
    TDM_CatUFRadiators constructions;
    TQXDBRecord *record = constructions.R_DefDatSystem;
    TCustomQXField *covering = record->FindFieldByName(QStringLiteral("PF_DefUFSystemFloorCovering"));
    TCustomQXField *resistance = record->FindFieldByName(QStringLiteral("PF_DefUFSystemFloorCoveringResistance"));
    TCustomQXField *screed = record->FindFieldByName(QStringLiteral("PF_DefUFSystemScreedDisplaySymbol"));
    TCustomQXField *thickness = record->FindFieldByName(QStringLiteral("PF_DefUFSystemScreedD"));
    // The loop dereferences all four fields, so the test stops here if one was not found.
    ASSERT_TRUE(covering && resistance && screed && thickness);
    // Each step: the covering kind, the screed's symbol; whether the covering's resistance and the
    // screed's thickness are edited and asked for.
    struct TCase {
        qint32 Covering;
        const char *Screed;
        bool Resistance, Thickness;
    };
    // The steps run on one record, each starting from the state the last one left. Resistance goes
    // off, on, off, on and thickness off, on, on, off, so both flags have to switch in both
    // directions and independently of each other.
    for (const TCase &c : {TCase{3, "", false, false}, TCase{TDM_CatUFRadiators::KOwnCovering, "EST", true, true},
                           TCase{5, "EST", false, true}, TCase{TDM_CatUFRadiators::KOwnCovering, "", true, false}}) {
        SCOPED_TRACE(testing::Message() << c.Covering << " " << c.Screed);
        covering->SetAsInteger(c.Covering);
        // Each update reads the value entered just before it, so the order of value and update
        // matters.
        constructions.UpdateCoveringResistanceField(record);
        screed->SetAsString(QString::fromLatin1(c.Screed));
        constructions.UpdateLayerFields(record);
        // An edited field is also a required one: for the own covering read-only is false and
        // required true, for kind 3 or 5 the reverse.
        EXPECT_EQ(resistance->GetReadOnly(), !c.Resistance);
        EXPECT_EQ(resistance->GetRequired(), c.Resistance);
        EXPECT_EQ(thickness->GetReadOnly(), !c.Thickness);
        EXPECT_EQ(thickness->GetRequired(), c.Thickness);
    }
}

} // namespace
