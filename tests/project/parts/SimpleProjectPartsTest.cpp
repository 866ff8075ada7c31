/*
 * Checks the small document parts through their stored bytes, their reloaded values and the values
 * they derive themselves. A case builds a part on the stack and sets its fields. It then compares
 * the bytes of a storing pass, carries pass 1 through an in-memory stream, or clears the part.
 * Starting values are picked to differ from the expected ones, so a load or clear that did nothing
 * would fail the case. The stream has one position for writing and reading, so it must be rewound
 * before a load.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/document/CustomDat.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"

#include <functional>

namespace {

// Gives the callback a fresh stream and returns all it wrote, so two writers can be compared byte
// for byte without sharing a position or earlier content.
QByteArray Pass(const std::function<void(TObjectStream &)> &store)
{
    TObjectStream stream;
    store(stream);
    return stream.MemoryData();
}

// Stores pass 1 of From and reads it into To; the reader must take exactly the bytes written.
void CarryPass1(TDM_CustomDatItem &from, TDM_CustomDatItem &to)
{
    TObjectStream stream;
    from.StorePart(stream);
    // The stream started empty, so the position after storing is the number of bytes written. It
    // must be taken before the rewind, because the load then has to end at this same position.
    const qint64 size = stream.GetPosition();
    stream.SetPosition(0);
    to.LoadPart(stream);
    EXPECT_EQ(stream.GetPosition(), size);
}

} // namespace

TEST(SimpleProjectParts, PassOneIsExactlyTheRecordsFieldValueList)
{
    TDM_DatProject project;
    project.PF_ProjectName1->SetAsString(QStringLiteral("Haus Müller"));
    TDM_DatDesigner designer;
    designer.PF_Designer->SetAsString(QStringLiteral("Planer"));
    TDM_DatStandards standards;
    TDM_DatCOCommon settings;
    // Each row pairs a part with its own record, so both passes read the same field values. The
    // settings part keeps its fields in R_Params, the other three in R_Data.
    const struct {
        const char *Name;
        TDM_CustomDatItem *Part;
        TQXDBRecord *Record;
    } cases[] = {{"project", &project, project.R_Data},
                 {"designer", &designer, designer.R_Data},
                 {"standards", &standards, standards.R_Data},
                 {"central-heating settings", &settings, settings.R_Params}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray part = Pass([&](TObjectStream &s) { c.Part->StorePart(s); });
        const QByteArray record = Pass([&](TObjectStream &s) { c.Record->StoreFieldValues(s); });
        EXPECT_EQ(part, record);
        // A list without fields takes four bytes, as the design part shows. Without this line two
        // empty lists would also count as equal.
        EXPECT_GT(part.size(), 4) << "the record stores its fields";
    }
}

TEST(SimpleProjectParts, TheDesignPartWritesTheEmptyListInEveryPass)
{
    TDM_DatZRG design;
    // An empty list is just its 32-bit field count of zero, with nothing after it.
    const QByteArray empty(4, '\0');
    EXPECT_EQ(Pass([&](TObjectStream &s) { design.StorePart(s); }), empty);
    EXPECT_EQ(Pass([&](TObjectStream &s) { design.StorePart2(s); }), empty);
    EXPECT_EQ(Pass([&](TObjectStream &s) { design.StorePart3(s); }), empty);
    EXPECT_EQ(Pass([&](TObjectStream &s) { design.StorePart4(s); }), empty);
    EXPECT_EQ(Pass([&](TObjectStream &s) { design.StoreResultPart(s); }), empty);
    EXPECT_EQ(design.R_DatBuilding->GetFieldCount(), 0);
}

TEST(SimpleProjectParts, AProjectSavedWithVariantTwoLoadsWithVariantZero)
{
    TDM_DatCOCommon saved;
    saved.PF_CalcVariant->SetAsInteger(2);
    // Confirms that variant 2 switched the flux correction on in the saved part. The false
    // expected after loading is then an effect of the load and not a value that was off all along.
    EXPECT_TRUE(saved.PF_FluxCorrection->GetAsBoolean());
    EXPECT_TRUE(saved.PF_ShowFluxCorrectionParameters->GetVisible());

    TDM_DatCOCommon loaded;
    // Variant 1 is neither the saved 2 nor the expected 0, and it turns the selections off. Both
    // the 0 and the selections read below must therefore come from the load.
    loaded.PF_CalcVariant->SetAsInteger(1);
    CarryPass1(saved, loaded);
    EXPECT_EQ(loaded.PF_CalcVariant->GetAsInteger(), 0);
    EXPECT_TRUE(loaded.PF_RadiatorSelection->GetAsBoolean());
    EXPECT_TRUE(loaded.PF_PipeDiameterSelection->GetAsBoolean());
    EXPECT_TRUE(loaded.PF_AdjustmentElementSelection->GetAsBoolean());
    EXPECT_FALSE(loaded.PF_FluxCorrection->GetAsBoolean());
    EXPECT_FALSE(loaded.PF_ShowFluxCorrectionParameters->GetVisible());
    EXPECT_FALSE(loaded.PF_PipeDiameterCorrection->GetAsBoolean());
    EXPECT_FALSE(loaded.PF_PipeDiameterCorrection->GetVisible());
    EXPECT_FALSE(loaded.PF_FlowAnalysis->GetVisible());
    EXPECT_TRUE(loaded.PF_RadiatorSelection->GetReadOnly());
    EXPECT_TRUE(loaded.PF_CalcVariant->GetReadOnly());
}

TEST(SimpleProjectParts, TheSelectionsFollowTheCalculationVariant)
{
    TDM_DatCOCommon settings;
    // Variant 0 selects only, 1 corrects the flux only, and 2 does both. Walking through them in
    // this order changes at least one switch at each step.
    const struct {
        qint32 Variant;
        bool Selection, Flux;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Variant);
        settings.PF_CalcVariant->SetAsInteger(c.Variant);
        EXPECT_EQ(settings.PF_RadiatorSelection->GetAsBoolean(), c.Selection);
        EXPECT_EQ(settings.PF_PipeDiameterSelection->GetAsBoolean(), c.Selection);
        EXPECT_EQ(settings.PF_FluxCorrection->GetAsBoolean(), c.Flux);
        EXPECT_EQ(settings.PF_ShowFluxCorrectionParameters->GetVisible(), c.Flux);
    }
    // The 5 differs from the 3 expected below, so the check proves that ClearData put the heating
    // system back.
    settings.PF_HeatingSystem->SetAsInteger(5);
    settings.ClearData(1);
    EXPECT_EQ(settings.PF_CalcVariant->GetAsInteger(), 0);
    EXPECT_EQ(settings.PF_HeatingSystem->GetAsInteger(), 3);
    EXPECT_FALSE(settings.SLUp_DefHeatingSystem->HasId(6));
    EXPECT_TRUE(settings.SLUp_DefHeatingSystem->HasId(1));
}

TEST(SimpleProjectParts, LoadingNeverChangesTheOpenFilesName)
{
    TDM_DatProject project;
    project.PF_DataFileName->SetAsString(QStringLiteral("/daten/recorded.zrg"));
    project.PF_ProjectName1->SetAsString(QStringLiteral("Schule"));
    TObjectStream stream;
    project.StorePart(stream);

    // The stream already holds recorded.zrg, so the field and the stream now disagree and the load
    // has to leave the field's name in place.
    project.PF_DataFileName->SetAsString(QStringLiteral("/daten/open.zrg"));
    // Emptied so that "Schule" can only come back from the stream. This shows that the load did
    // read the other fields.
    project.PF_ProjectName1->SetAsString(QString());
    EXPECT_EQ(CurrentProjectFileName(), QStringLiteral("/daten/open.zrg"));
    stream.SetPosition(0);
    project.LoadPart(stream);
    EXPECT_EQ(project.PF_DataFileName->GetAsString(), QStringLiteral("/daten/open.zrg"));
    EXPECT_EQ(CurrentProjectFileName(), QStringLiteral("/daten/open.zrg"));
    EXPECT_EQ(project.PF_ProjectName1->GetAsString(), QStringLiteral("Schule"));
    EXPECT_EQ(DM_DatProject(), &project);
}

TEST(SimpleProjectParts, ClearingTheProjectSetsTheCreationTime)
{
    TDM_DatProject project;
    project.PF_ProjectName1->SetAsString(QStringLiteral("Alt"));
    EXPECT_TRUE(IsUndefinedReal(project.PF_CreationDateTime->GetAsFloat()));
    // One second of slack on either side keeps the comparison independent of how finely a time
    // stored as a real number can be resolved.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    project.ClearData(1);
    const QDateTime created = StoredRealToDateTime(project.PF_CreationDateTime->GetAsFloat());
    EXPECT_GE(created, before);
    EXPECT_LE(created, QDateTime::currentDateTime().addSecs(1));
    EXPECT_TRUE(project.PF_ProjectName1->GetAsString().isEmpty());
    EXPECT_EQ(project.PF_CreationDateTime->GetDisplayText(), StoredDateTimeText(project.PF_CreationDateTime->GetAsFloat()));
    EXPECT_TRUE(StoredDateTimeText(UndefReal).isEmpty());
}

TEST(SimpleProjectParts, ANewProjectKeepsTheStandardsButTheHeatLoadAndUValueNorms)
{
    TDM_DatStandards standards;
    // The two norms start away from 1, one as a set 0 and one undefined, and both must end at 1.
    // The fields after them get values that the clear has to leave alone.
    standards.PF_QNorm->SetAsInteger(0);
    standards.PF_UNorm->SetAsInteger(UndefInt);
    standards.PF_EoNorm->SetAsInteger(0);
    standards.PF_CorrectTg->SetAsBoolean(false);
    standards.PF_CorrectedRGmax->SetAsFloat(3.5);
    standards.PF_CerNorm->SetAsInteger(7);
    standards.ClearData(1);
    EXPECT_EQ(standards.PF_QNorm->GetAsInteger(), 1);
    EXPECT_EQ(standards.PF_UNorm->GetAsInteger(), 1);
    EXPECT_EQ(standards.RememberedQNorm(), 1);
    EXPECT_EQ(standards.PF_EoNorm->GetAsInteger(), 0);
    EXPECT_FALSE(standards.PF_CorrectTg->GetAsBoolean());
    EXPECT_TRUE(standards.PF_CorrectRg->GetAsBoolean());
    EXPECT_EQ(standards.PF_CorrectedRGmax->GetAsFloat(), 3.5);
    EXPECT_EQ(standards.PF_CerNorm->GetAsInteger(), 7);
}

TEST(SimpleProjectParts, TheHourlyEnergyNormIsNeverOfferedYetAStoredOneReads)
{
    TDM_DatStandards standards;
    EXPECT_EQ(standards.PF_EoNorm->GetAsInteger(), 1);
    EXPECT_FALSE(standards.SLUp_EoNorm->HasId(2));
    // The full list LUp_EoNorm knows Id 2, while the sub-list bound to the field holds two entries
    // without it. The user is offered the sub-list, yet the field still accepts a 2 set by code or
    // read from a stream.
    EXPECT_EQ(standards.SLUp_EoNorm->Count(), 2);
    EXPECT_TRUE(standards.LUp_EoNorm->ContainsId(2));
    EXPECT_EQ(standards.PF_EoNorm->LookUp(), standards.SLUp_EoNorm);

    standards.PF_EoNorm->SetAsInteger(2);
    TDM_DatStandards loaded;
    CarryPass1(standards, loaded);
    EXPECT_EQ(loaded.PF_EoNorm->GetAsInteger(), 2);
}

namespace {
// Counts how often the document asks its parts to publish their user variables.
class TUserVariablesPart : public TDM_CustomDatItem {
public:
    void SetUserVariables() override { ++Publications; }
    int Publications = 0;
};
} // namespace

TEST(SimpleProjectParts, TheHeatLoadNormIsCheckedAgainstItsListAndRepublishesTheVariables)
{
    TDM_CustomDat document;
    TUserVariablesPart listener;
    // Only the listener is registered by hand. The change made in the standards part below must
    // still reach it.
    document.RegisterPart(&listener);
    TDM_DatStandards standards;
    standards.PF_QNorm->SetAsInteger(0);
    EXPECT_EQ(listener.Publications, 1);
    EXPECT_EQ(standards.RememberedQNorm(), 0);
    standards.PF_QNorm->SetAsInteger(0);
    EXPECT_EQ(listener.Publications, 1) << "no change, no publication";

    // CheckText answers 0 for a text it accepts and another number for a refusal, so the second
    // text must give a value other than 0.
    EXPECT_EQ(standards.PF_QNorm->CheckText(QStringLiteral("PN-EN 12831:2006"), true, false), 0);
    EXPECT_NE(standards.PF_QNorm->CheckText(QStringLiteral("DIN 4701"), true, false), 0);
}
