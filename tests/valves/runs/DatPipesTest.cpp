/*
 * Exercises the columns of the run table against one pipe run, together with the pipe and valve
 * settings kept in a project file. The fixture builds small pipe and insulation catalogues,
 * assigns two project pipe types and links the run to the table's record, so text set on a field
 * lands in the run and values set on the run show in the field. Checking and storing are separate
 * steps: the check helper reports whether a text is acceptable, while setting the text writes it.
 * Display texts and cell styles are read back from the same fields and follow the run's current
 * state.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"
#include "ProjectTestParts.h"

#include "catalogue/catalogues/CustomCat.h"
#include "LevelDrawnObject.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "MessageCapture.h"
#include "pipes/CatInsulItem.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipeType.h"
#include "pipes/DatPipesCommon.h"
#include "pipes/PipeSeams.h"
#include "pipes/PipesRegistration.h"
#include "PipeTestItems.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "valves/placed/DatDZTCommon.h"
#include "valves/runs/DatPipes.h"
#include "valves/runs/PipeRun.h"
#include "valves/ValvesRegistration.h"

#include <QDir>
#include <QFile>

namespace {

// Turns the answer to whether an existing installation is regulated into a plain switch, so a test
// can flip it without any project settings.
class TTestPipes : public TDM_DatPipes {
public:
    bool RegulatesExisting() const override { return Regulation; }
    bool Regulation = false;
};

// A diameter of 0 leaves the row's diameter unset, which is how the MATTE rows come to fit any
// pipe; ROUND passes 26.9 and is bound to that size.
std::unique_ptr<TInsulDnItem> InsulationRow(double dinsMm, double thicknessMm)
{
    auto row = std::make_unique<TInsulDnItem>();
    if (dinsMm > 0)
        row->SetDinsmm(dinsMm);
    row->SetG1mm(thicknessMm);
    return row;
}

// Asks the field's own handler for the style, which it returns through the reference argument.
// Without a handler, or when the handler leaves the argument alone, the result is a blank.
QChar CellStyle(TCustomQXField *field)
{
    QChar style(u' ');
    if (field->OnGetTabCellStyle)
        field->OnGetTabCellStyle(field, style);
    return style;
}

// Pipe type A is the steel pipe FE (DN 15, 20, 25; 26.9 mm outside at DN 20), type B the copper
// pipe CU; C is not assigned. ROUND is a DN-bound insulation (13 mm on 26.9 mm), MATTE one for any
// diameter (6 and 10 mm).
class DatPipesTest : public CatalogueFoldersTest {
protected:
    // The order counts: classes are registered and the pipe file is stored before the catalogue
    // loads it, and the project pipe types are assigned before the table module is built and
    // linked.
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterPipeTestClasses();
        RegisterValvesClasses();
        ASSERT_TRUE(StoreSteelAndCopperCatalogue(Path(QStringLiteral("data/Rury.pipe"))));
        Insulations = std::make_unique<TDM_CatInsulations>();
        auto round = std::make_unique<TCatInsulItem>();
        round->SetSymbol(QStringLiteral("ROUND"));
        round->SetTyp(ikRound);
        round->InsertDnItem(0, InsulationRow(26.9, 13));
        // The test gives up the item with release(), so it must not be used through the smart
        // pointer afterwards.
        Insulations->Cat()->AddItem(round.release(), false);
        auto mat = std::make_unique<TCatInsulItem>();
        mat->SetSymbol(QStringLiteral("MATTE"));
        mat->SetTyp(ikMat);
        mat->InsertDnItem(0, InsulationRow(0, 6));
        mat->InsertDnItem(1, InsulationRow(0, 10));
        Insulations->Cat()->AddItem(mat.release(), false);
        Catalogue = std::make_unique<TDM_CatPipes>();
        Catalogue->LoadCatalogues(false);
        // Clearing first leaves the letters other than A and B without a symbol, which the test of
        // an unassigned letter relies on.
        Catalogue->ClearProjectPipeTypes(true);
        Catalogue->GetProjectPipeType(0)->SetDisplaySymbol(QStringLiteral("FE"));
        Catalogue->GetProjectPipeType(1)->SetDisplaySymbol(QStringLiteral("CU"));
        Catalogue->UpdateProjectDataPipes();
        Module = std::make_unique<TTestPipes>();
        // Pipe types are numbered from 0, so 0 is letter A and the run starts as steel.
        Run.SetD_PipeType(0);
        Run.SetTyp(4);
        // From here on the fields read and write this run; without the link they would have no
        // record behind them.
        Module->R_Item->LinkObject(&Run);
        ClearCheckResult();
    }
    void TearDown() override
    {
        // The run is a fixture member and outlives the module, so it is unlinked before the module
        // goes. The modules are then released in the reverse order of their creation.
        Module->R_Item->LinkObjectSilently(nullptr);
        Module.reset();
        Catalogue.reset();
        Insulations.reset();
    }
    // 0 when the text passes; else the kind of the check result.
    qint32 Check(TCustomQXField *field, const QString &text)
    {
        // The check result is shared state; clearing it keeps an earlier failure from being read
        // as the result of this text.
        ClearCheckResult();
        return field->CheckText(text, false, false) == 0 ? 0 : LastCheckResult().Kind();
    }

    std::unique_ptr<TDM_CatInsulations> Insulations;
    std::unique_ptr<TDM_CatPipes> Catalogue;
    std::unique_ptr<TTestPipes> Module;
    TBoxCapture Boxes;
    TDatPipe Run;

private:
    // As a member it is constructed before SetUp and destroyed after TearDown, so its scope covers
    // everything the modules do to the hooks.
    TScopedValue<TPipeCatalogueHooks> FPipeHooks{PipeCatalogueHooks()};
};

} // namespace

// ------------------------------------------------------------------ DN column

TEST_F(DatPipesTest, ZeroInTheDnColumnLeavesTheChoiceToTheCalculation)
{
    // A real DN is entered first, so that the later return to the automatic state is a visible
    // change.
    Module->PF_DDN->SetText(QStringLiteral("20"));
    EXPECT_EQ(Run.GetD_DnPrim(), 20);
    EXPECT_NE(Module->PF_DDN->GetDisplayText(), QStringLiteral("Ber."));
    EXPECT_NE(CellStyle(Module->PF_DDN), QChar(TDM_CustomDatPipes::KStyleDefault));

    // Blanks around the zero do not matter to the check.
    EXPECT_EQ(Check(Module->PF_DDN, QStringLiteral(" 0 ")), 0);
    Module->PF_DDN->SetText(QStringLiteral("0"));
    // Zero is stored as an undefined number, not as 0, and the entered text is emptied with it.
    // Code that reads the DN has to test for undefined.
    EXPECT_TRUE(IsUndefinedInt(Run.GetD_DnPrim()));
    EXPECT_TRUE(Run.GetD_ForDNPrim().isEmpty());
    EXPECT_EQ(Module->PF_DDN->GetDisplayText(), QStringLiteral("Ber."));
    EXPECT_EQ(CellStyle(Module->PF_DDN), QChar(TDM_CustomDatPipes::KStyleDefault));
}

TEST_F(DatPipesTest, TheDnMustBeARowOfThePipeType)
{
    // The match is not a literal one: 19.6 passes although the rows are 15, 20 and 25, while 22
    // and 32 fail. An empty text passes because it makes no choice.
    struct Case {
        const char *Text;
        bool Passes;
    } const cases[] = {{"20", true}, {"25", true}, {"19.6", true}, {"22", false}, {"32", false}, {"DN", false},
                       {"", true}};
    for (const Case &c : cases)
        EXPECT_EQ(Check(Module->PF_DDN, QString::fromLatin1(c.Text)) == 0, c.Passes) << c.Text;
    // Type B (copper) has no DN 20.
    Run.SetD_PipeType(1);
    // The rows are looked up through the run's current pipe type, so a text that passed for steel
    // fails once the run is copper.
    EXPECT_NE(Check(Module->PF_DDN, QStringLiteral("20")), 0);
}

TEST_F(DatPipesTest, RegulatingAnExistingInstallationNeedsTheDn)
{
    // Empty and 0 both mean an automatic DN. That is accepted in a normal project but refused with
    // a custom message when an existing installation is regulated; an entered 20 passes either
    // way.
    for (const bool regulation : {false, true}) {
        Module->Regulation = regulation;
        for (const QString text : {QString(), QStringLiteral("0")}) {
            // The kind is kept in a variable because the two branches expect different values, 0
            // or the custom message.
            const qint32 result = Check(Module->PF_DDN, text);
            if (regulation) {
                EXPECT_EQ(result, ckCustomMessage) << text.toStdString();
                EXPECT_TRUE(LastCheckResult().GetText().contains(QStringLiteral("bestehende Anlagenregelung")));
            } else {
                EXPECT_EQ(result, 0) << text.toStdString();
            }
        }
        EXPECT_EQ(Check(Module->PF_DDN, QStringLiteral("20")), 0);
    }
}

TEST_F(DatPipesTest, LargeAndFixedRunsShowTheDnCellAsFixed)
{
    // The style depends on the run's type at the moment of asking: 11000 makes the cell fixed, and
    // going back to 4 gives the default style again, since no DN has been entered.
    Run.SetTyp(11000);
    EXPECT_EQ(CellStyle(Module->PF_DDN), QChar(TDM_CustomDatPipes::KStyleFixed));
    Run.SetTyp(4);
    EXPECT_EQ(CellStyle(Module->PF_DDN), QChar(TDM_CustomDatPipes::KStyleDefault));
}

// ------------------------------------------------------------------ insulation and thickness

TEST_F(DatPipesTest, ABareNumberIsAnEfficiencyAndClearsTheThickness)
{
    Run.SetD_InsulationDisplaySymbol(QStringLiteral("ROUND"));
    // The thickness is filled in beforehand so that its clearing by the efficiency can be seen.
    Run.SetD_ForGInsmm(QStringLiteral("13"));
    ASSERT_EQ(Check(Module->PF_DInsulationDisplaySymbol, QStringLiteral("80")), 0);
    Module->PF_DInsulationDisplaySymbol->SetText(QStringLiteral("80"));
    // The percent sign is added when the value is stored, so 80 becomes 80%; the display text is
    // then padded on the left to five characters.
    EXPECT_EQ(Run.GetD_InsulationDisplaySymbol(), QStringLiteral("80%"));
    EXPECT_TRUE(Run.GetD_ForGInsmm().isEmpty());
    EXPECT_TRUE(IsUndefinedReal(Run.GetD_GInsmm()));
    EXPECT_EQ(Module->PF_DInsulationDisplaySymbol->GetDisplayText(), QStringLiteral("  80%"));
    // The thickness of an efficiency is meaningless: fixed style, any text passes.
    EXPECT_EQ(CellStyle(Module->PF_DGInsmm), QChar(TDM_CustomDatPipes::KStyleFixed));
    // No insulation in the catalogue has a 77 mm row, so passing here proves that the thickness is
    // not looked up at all.
    EXPECT_EQ(Check(Module->PF_DGInsmm, QStringLiteral("77")), 0);
}

TEST_F(DatPipesTest, EfficienciesLieWithinZeroAndHundredPercent)
{
    // Both limits belong to the range, with or without the percent sign. A lone minus means no
    // insulation and passes, whereas -10 is taken as a number and fails. Symbols are found
    // regardless of case, as round for ROUND shows.
    struct Case {
        const char *Text;
        bool Passes;
    } const cases[] = {{"0", true},    {"100", true},  {"55%", true},  {"-10", false}, {"-100%", false},
                       {"101", false}, {"150%", false}, {"x%", false},  {"-", true},    {"", true},
                       {"round", true}, {"MATTE", true}, {"UNBEKANNT", false}};
    for (const Case &c : cases)
        EXPECT_EQ(Check(Module->PF_DInsulationDisplaySymbol, QString::fromLatin1(c.Text)) == 0, c.Passes) << c.Text;
}

TEST_F(DatPipesTest, NoInsulationShowsShortageAndFreesTheThickness)
{
    Module->PF_DInsulationDisplaySymbol->SetText(QStringLiteral("-"));
    // The minus is kept in the run as typed; only the display text turns it into a word.
    EXPECT_EQ(Run.GetD_InsulationDisplaySymbol(), QStringLiteral("-"));
    EXPECT_EQ(Module->PF_DInsulationDisplaySymbol->GetDisplayText(), QStringLiteral("Mangel"));
    EXPECT_EQ(CellStyle(Module->PF_DGInsmm), QChar(TDM_CustomDatPipes::KStyleFixed));
    // Even text that is no number passes, because without insulation there is no thickness to
    // check.
    for (const QString text : {QStringLiteral("13"), QStringLiteral("999"), QStringLiteral("abc")})
        EXPECT_EQ(Check(Module->PF_DGInsmm, text), 0) << text.toStdString();
}

TEST_F(DatPipesTest, TheThicknessOfARoundInsulationNeedsTheDn)
{
    Run.SetD_InsulationDisplaySymbol(QStringLiteral("ROUND"));
    // A round insulation is matched by the pipe's outside diameter, which is unknown until a DN is
    // given, so even the valid 13 is refused.
    EXPECT_EQ(Check(Module->PF_DGInsmm, QStringLiteral("13")), ckCustomMessage);
    EXPECT_EQ(LastCheckResult().GetText(), QStringLiteral("Der Nenndurchmesser der Leitung wurde nicht angegeben."));

    Module->PF_DDN->SetText(QStringLiteral("20"));
    // DN 20 leads to 26.9 mm outside, and the ROUND row for that diameter has 13 mm. There is no
    // 19 mm row, while 0 and an empty text leave the thickness automatic.
    EXPECT_EQ(Check(Module->PF_DGInsmm, QStringLiteral("13")), 0);
    EXPECT_NE(Check(Module->PF_DGInsmm, QStringLiteral("19")), 0);
    EXPECT_EQ(Check(Module->PF_DGInsmm, QStringLiteral("0")), 0);
    EXPECT_EQ(Check(Module->PF_DGInsmm, QString()), 0);
}

TEST_F(DatPipesTest, AMatIsCheckedWithoutDiameter)
{
    // No DN is set in this test, yet the check gives real answers, since the MATTE rows carry no
    // diameter. Only their own thicknesses of 6 and 10 mm count: 8 lies between them and still
    // fails.
    Run.SetD_InsulationDisplaySymbol(QStringLiteral("MATTE"));
    EXPECT_EQ(Check(Module->PF_DGInsmm, QStringLiteral("10")), 0);
    EXPECT_NE(Check(Module->PF_DGInsmm, QStringLiteral("8")), 0);
    EXPECT_NE(Check(Module->PF_DGInsmm, QStringLiteral("zehn")), 0);
}

TEST_F(DatPipesTest, ZeroThicknessIsAutomatic)
{
    Run.SetD_InsulationDisplaySymbol(QStringLiteral("MATTE"));
    Module->PF_DGInsmm->SetText(QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(Run.GetD_GInsmm(), 10);
    Module->PF_DGInsmm->SetText(QStringLiteral("0"));
    // As in the DN column, zero is stored as undefined and not as a thickness of 0 mm.
    EXPECT_TRUE(IsUndefinedReal(Run.GetD_GInsmm()));
    EXPECT_EQ(Module->PF_DGInsmm->GetDisplayText(), QStringLiteral("Ber."));
}

// ------------------------------------------------------------------ pipe type, riser, item number

TEST_F(DatPipesTest, AnUnassignedPipeTypeLetterFailsExceptOnVerticalRuns)
{
    EXPECT_EQ(Check(Module->PF_DPipeType, QStringLiteral("B")), 0);
    EXPECT_EQ(Check(Module->PF_DPipeType, QStringLiteral("C")), ckCustomMessage);
    EXPECT_TRUE(LastCheckResult().GetText().contains(QStringLiteral("kein Katalogsymbol der Rohre")));
    // The offending letter travels with the result as its first string argument.
    EXPECT_EQ(LastCheckResult().GetStr(0), QStringLiteral("C"));
    // For these three run types the letter is accepted although no pipe symbol stands behind it.
    for (const qint32 vertical : {10004, 10005, 10006}) {
        Run.SetTyp(vertical);
        EXPECT_EQ(Check(Module->PF_DPipeType, QStringLiteral("C")), 0) << vertical;
    }
}

TEST_F(DatPipesTest, RiserAndItemNumberAreBase36Symbols)
{
    // The limits are lengths in characters, three for the riser and five for the item number, so
    // 1000 and 100000 are each one character too long. An empty riser is allowed.
    struct Case {
        TCustomQXField *Field;
        const char *Text;
        bool Passes;
        const char *Message;
    } const cases[] = {
        {Module->PF_DRiser, "ZZZ", true, nullptr},
        {Module->PF_DRiser, "1000", false, "mehr als 3 Zeichen"},
        {Module->PF_DRiser, "A-1", false, "nur Ziffern und Buchstaben"},
        {Module->PF_DItemNo, "ZZZZZ", true, nullptr},
        {Module->PF_DItemNo, "100000", false, "mehr als 5 Zeichen"},
        {Module->PF_DRiser, "", true, nullptr},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Check(c.Field, QString::fromLatin1(c.Text)) == 0, c.Passes) << c.Text;
        // Cases that pass have no message to compare.
        if (c.Message)
            EXPECT_TRUE(LastCheckResult().GetText().contains(QString::fromLatin1(c.Message)))
                << c.Text << ": " << LastCheckResult().GetText().toStdString();
    }
    Module->PF_DRiser->SetText(QStringLiteral("zzz"));
    // Each character is a base 36 digit: 35 * 1296 + 35 * 36 + 35 = 46655. This is above 32767, so
    // the comparison is made on an unsigned 16-bit value. Small letters are accepted and shown as
    // capitals.
    EXPECT_EQ(quint16(Run.GetRiser()), 46655);
    EXPECT_EQ(Module->PF_DRiser->GetDisplayText(), QStringLiteral("ZZZ"));
    Module->PF_DItemNo->SetText(QStringLiteral("10"));
    // One times 36 plus 0 gives 36; the display text pads the symbol to five characters on the
    // right.
    EXPECT_EQ(Run.GetItemNo(), 36);
    EXPECT_EQ(Module->PF_DItemNo->GetDisplayText(), QStringLiteral("10   "));
}

// ------------------------------------------------------------------ length and room

TEST_F(DatPipesTest, OnlyTheMarkerTakesTheLengthFromTheDrawing)
{
    // A length is stored first, so that the marker has something to remove further down.
    Module->PF_DLData->SetText(QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(Run.GetD_L(), 12.5);
    // Only the leading marker decides, so whatever follows it is accepted. Without it the text
    // must be a number, and 1000 is already too long.
    struct Case {
        const char *Text;
        bool Passes;
    } const cases[] = {{">", true}, {"> 3", true}, {"", true}, {"4.2", true}, {">>x", true},
                       {"\xE2\x80\xBA", false}, {"abc", false}, {"1000", false}};
    // One of the texts holds multi-byte characters, so it has to be decoded as UTF-8 and not as
    // Latin-1 as in the other tests.
    for (const Case &c : cases)
        EXPECT_EQ(Check(Module->PF_DLData, QString::fromUtf8(c.Text)) == 0, c.Passes) << c.Text;
    // What passes as a drawing length is stored as one.
    Module->PF_DLData->SetText(QStringLiteral(">"));
    // The number and the entered text are both dropped, and unlike the DN column this one shows an
    // empty cell for the automatic state.
    EXPECT_TRUE(IsUndefinedReal(Run.GetD_L()));
    EXPECT_TRUE(Run.GetD_ForL().isEmpty());
    EXPECT_EQ(Module->PF_DLData->GetDisplayText(), QString());
    EXPECT_EQ(CellStyle(Module->PF_DLData), QChar(TDM_CustomDatPipes::KStyleDefault));
}

TEST_F(DatPipesTest, TheRoomColumnOpensNothingAndRaisesNoError)
{
    EXPECT_EQ(Module->PF_DRoomSymbol->GetDisplayText(), QStringLiteral("Auto."));
    EXPECT_EQ(CellStyle(Module->PF_DRoomSymbol), QChar(TDM_CustomDatPipes::KStyleDefault));
    QString chosen;
    // Records what either selection would hand back, so that an empty string at the end means no
    // room was chosen.
    const auto setText = [&chosen](const QString &text) { chosen = text; };
    EXPECT_NO_THROW(Module->PF_DRoomSymbol->ShowHelp(nullptr, QString(), setText, nullptr));
    EXPECT_NO_THROW(Module->PF_DRoomSymbol->PullDown(nullptr, QString(), 0, 0, 0, 0, setText, nullptr));
    EXPECT_TRUE(chosen.isEmpty());
    // No message box may have appeared either; the capture would have noted its number.
    EXPECT_TRUE(Boxes.Numbers.isEmpty());
    EXPECT_EQ(Module->PF_DRoomSymbol->BtnStyle(), TBtnStyle::btnsNo);
}

TEST_F(DatPipesTest, FixedPipeTypesAreShownByTheirLetters)
{
    // The fixed style of these types applies only while block editing is off, and the last check
    // turns it on to show the difference.
    Catalogue->BlockEditingMode = false;
    Run.SetD_PipeType(16);
    // The letter follows from the number counted from A as 0, so 16 gives Q and 17 gives R.
    EXPECT_EQ(Module->PF_DPipeType->GetDisplayText(), QStringLiteral("Q"));
    EXPECT_EQ(CellStyle(Module->PF_DPipeType), QChar(TDM_CustomDatPipes::KStyleFixed));
    EXPECT_EQ(CellStyle(Module->PF_DDN), QChar(TDM_CustomDatPipes::KStyleFixed));
    Run.SetD_PipeType(17);
    EXPECT_EQ(Module->PF_DPipeType->GetDisplayText(), QStringLiteral("R"));
    Catalogue->BlockEditingMode = true;
    EXPECT_NE(CellStyle(Module->PF_DPipeType), QChar(TDM_CustomDatPipes::KStyleFixed));
}

// Entered values show as the field formats them, in the record's text and in the table cell; the
// texts of the run table's own (automatic DN, thickness and room, fixed pipe types) only where
// nothing is entered.
TEST_F(DatPipesTest, EnteredValuesShowTheirOwnTexts)
{
    struct Case {
        TCustomQXField *Field;
        const char *Entry, *Text, *Shown;
    };
    const Case cases[] = {{Module->PF_DPipeType, "B", "B", "B"},
                          {Module->PF_DDN, "20", "20", "20"},
                          {Module->PF_DInsulationDisplaySymbol, "MATTE", "MATTE", "MATTE"},
                          {Module->PF_DGInsmm, "10", "10", "10"},
                          {Module->PF_DLData, "4.5", "4.5", "4,50"},
                          {Module->PF_DRoomSymbol, "K1", "K1", "K1"}};
    // The cases run in sequence on the same run, so each entry meets the values stored before it.
    for (const Case &c : cases) {
        TCustomQXField *field = c.Field;
        SCOPED_TRACE(field->objectName().toStdString());
        // Setting a text does not check it: type B was entered just before and has no DN 20, yet
        // 20 is stored and shown.
        field->SetText(QString::fromLatin1(c.Entry));
        EXPECT_EQ(field->GetText(), QString::fromLatin1(c.Text));
        // Some columns pad their display texts, so blanks are trimmed before comparing. The length
        // shows that the two texts can differ: 4.5 stays as the record's text and appears as 4,50
        // in the cell.
        EXPECT_EQ(field->GetDisplayText().trimmed(), QString::fromLatin1(c.Shown));
    }
}

// ------------------------------------------------------------------ levels

TEST_F(DatPipesTest, TheLevelsOfARunAreKeptByItsDrawingObject)
{
    // A run that is not drawn has no levels: both columns fixed.
    for (TCustomQXField *level : {Module->PF_FRLevel0, Module->PF_FRLevel1}) {
        EXPECT_EQ(CellStyle(level), QChar(TDM_CustomDatPipes::KStyleFixed));
        EXPECT_TRUE(level->GetDisplayText().isEmpty());
    }
    // The object is given a base of 100, to which the start and end levels are added further down.
    auto *plan = new TLevelDrawnObject(100);
    Run.SetPlanObject(plan);
    for (TCustomQXField *level : {Module->PF_FRLevel0, Module->PF_FRLevel1})
        EXPECT_NE(CellStyle(level), QChar(TDM_CustomDatPipes::KStyleFixed));

    Module->PF_FRLevel0->SetText(QStringLiteral("1.25"));
    // Heights are keyed by the end of the run, 0 for the start and 1 for the end.
    EXPECT_DOUBLE_EQ(plan->Heights.at(0), 1.25);
    // The end shows the start's level until it has one of its own.
    EXPECT_DOUBLE_EQ(Module->PF_FRLevel1->GetAsFloat(), 1.25);
    // Reading the end's level borrows the start's without writing it, so the drawing object still
    // has no entry for the end.
    EXPECT_EQ(plan->Heights.count(1), 0u);
    Module->PF_FRLevel1->SetText(QStringLiteral("-2"));
    EXPECT_DOUBLE_EQ(plan->Heights.at(1), -2);
    // The base is added to the entered height: 100 + 1.25 = 101.25 at the start and 100 - 2 = 98
    // at the end. Both columns are derived from the heights and therefore read-only.
    EXPECT_DOUBLE_EQ(Module->PF_DLevelStart->GetAsFloat(), 101.25);
    EXPECT_DOUBLE_EQ(Module->PF_DLevelEnd->GetAsFloat(), 98);
    EXPECT_TRUE(Module->PF_DLevelStart->GetReadOnly());
    EXPECT_TRUE(Module->PF_DLevelEnd->GetReadOnly());

    // The limits of -1000 and 1000 are themselves allowed; half a metre or one metre beyond them
    // fails.
    struct Case {
        const char *Text;
        bool Passes;
    } const cases[] = {{"1000", true}, {"-1000", true}, {"0.5", true}, {"1000.5", false}, {"-1001", false},
                       {"hoch", false}};
    for (const Case &c : cases)
        EXPECT_EQ(Check(Module->PF_FRLevel0, QString::fromLatin1(c.Text)) == 0, c.Passes) << c.Text;
}

TEST_F(DatPipesTest, ThePipeSelectionListsThePipesOfTheDrawnRunsFirst)
{
    TCatLookUp *selection = Catalogue->LUp_All;
    selection->BuildDefaultTypeEntries();
    // Nothing has been added as drawn yet, so the selection starts without entries of its own.
    EXPECT_EQ(selection->DefaultTypeEntryCount(), 0);
    // Runs of kinds the selection holds are listed with their pipe, the others are left out.
    TDatPipe other;
    other.SetD_PipeType(1);
    other.SetTyp(4);
    // The run with pipe FE gets type 1, which the selection holds; the copper run keeps type 4,
    // which it does not.
    Run.SetTyp(1);
    for (TDatPipe *run : {&Run, &other}) {
        auto *object = new TLevelDrawnObject;
        // The object is tied to its run as well as added to the module, because the entry's pipe
        // is found from the drawn item through the run.
        run->SetDiagramObject(object);
        Module->AddDrawnItem(object);
    }
    // The list is a snapshot, so it has to be built again after drawn items are added. Two runs
    // are drawn but only the FE one is listed.
    selection->BuildDefaultTypeEntries();
    ASSERT_EQ(selection->DefaultTypeEntryCount(), 1);
    EXPECT_TRUE(selection->GetItem(0)->GetCaption().contains(QStringLiteral("FE")))
        << selection->GetItem(0)->GetCaption().toStdString();
    EXPECT_EQ(selection->GetItem(0)->GetId(), 1);
}

TEST_F(DatPipesTest, TheMoveScaleKeyExistsOnlyWhileBlocksAreEdited)
{
    // The field is created along with the module, depending on the block editing switch at that
    // time. The fixture's module was built with the switch off and has none.
    EXPECT_EQ(Module->PF_MoveScaleIdStr, nullptr);
    EXPECT_EQ(Module->R_Item->FindFieldByName(QStringLiteral("PF_MoveScaleIdStr")), nullptr);
    Catalogue->BlockEditingMode = true;
    // A second module is needed, built after the switch is on, to get the field.
    TTestPipes editing;
    ASSERT_NE(editing.PF_MoveScaleIdStr, nullptr);
    EXPECT_FALSE(editing.PF_MoveScaleIdStr->GetVisible());
    Run.SetMoveScaleIdStr(QStringLiteral("M7"));
    editing.R_Item->LinkObject(&Run);
    EXPECT_EQ(editing.PF_MoveScaleIdStr->GetAsString(), QStringLiteral("M7"));
    // The run outlives this local module, so the link is dropped before the module is destroyed.
    editing.R_Item->LinkObjectSilently(nullptr);
}

// ------------------------------------------------------------------ project file

// The project file with the pipe settings (and the project's pipe types), the valve settings and the
// run table at their places; the parts of the layers above keep empty lists.
TEST_F(DatPipesTest, PipeAndValveSettingsSaveAndReopenWithTheProject)
{
    QObject owner;
    TDM_Dat root;
    CreateProjectParts(root, owner);
    // These pointers stay in use across clearing and loading, which replace the contents of the
    // parts and not the parts themselves.
    auto *pipes = dynamic_cast<TDM_DatPipesCommon *>(root.PartAt(TProjectPartPlace::PipesCommon));
    auto *valves = dynamic_cast<TDM_DatDZTCommon *>(root.PartAt(TProjectPartPlace::DZTCommon));
    ASSERT_NE(pipes, nullptr);
    ASSERT_NE(valves, nullptr);
    EXPECT_NE(dynamic_cast<TDM_DatPipes *>(root.PartAt(TProjectPartPlace::Pipes)), nullptr);

    pipes->PF_GravPressureProc->SetAsFloat(60);
    pipes->PF_OnePipeBypassWmax->SetAsFloat(1.5);
    pipes->PF_MultiPipeLinkLength->SetAsInteger(20);
    valves->PF_SelectDZTDnAsPipe->SetAsBoolean(false);
    valves->PF_MindpOnBalancingV->SetAsFloat(4500);
    valves->PF_MaxDZTDnReduction->SetAsInteger(4);
    // Index 2 is letter C, which the fixture leaves unassigned, so the symbol can only come back
    // from the file.
    Catalogue->GetProjectPipeType(2)->SetDisplaySymbol(QStringLiteral("FE"));
    Catalogue->GetProjectPipeType(2)->SetRemarks(QStringLiteral("Keller"));

    const QString first = Path(QStringLiteral("Leitungen.zrg"));
    root.SetFileName(first);
    ASSERT_TRUE(root.SaveDocument());
    root.ClearDocument();
    // Clearing must really have reset the values; otherwise the checks after loading would pass on
    // what was left in memory.
    ASSERT_NE(pipes->PF_GravPressureProc->GetAsFloat(), 60);
    ASSERT_TRUE(valves->GetSelectDnAsPipe());
    ASSERT_TRUE(Catalogue->GetProjectPipeType(2)->GetDisplaySymbol().isEmpty());

    root.SetFileName(first);
    ASSERT_TRUE(root.LoadDocument(false));
    EXPECT_DOUBLE_EQ(pipes->PF_GravPressureProc->GetAsFloat(), 60);
    EXPECT_DOUBLE_EQ(pipes->PF_OnePipeBypassWmax->GetAsFloat(), 1.5);
    EXPECT_EQ(pipes->PF_MultiPipeLinkLength->GetAsInteger(), 20);
    EXPECT_FALSE(valves->GetSelectDnAsPipe());
    EXPECT_DOUBLE_EQ(valves->GetMinDpOnBalancingValves(), 4500);
    EXPECT_EQ(valves->GetMaxDnReduction(), 4);
    EXPECT_EQ(Catalogue->GetProjectPipeType(2)->GetDisplaySymbol(), QStringLiteral("FE"));
    EXPECT_EQ(Catalogue->GetProjectPipeType(2)->GetRemarks(), QStringLiteral("Keller"));

    // Every value: the file is written again byte for byte.
    const QString second = Path(QStringLiteral("Kopie.zrg"));
    // Saving the loaded project under a second name leaves the first file untouched for the
    // comparison, which also covers values not checked one by one above.
    root.SetFileName(second);
    ASSERT_TRUE(root.SaveDocument());
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The contents are compared as hex text, so a difference in binary data stays readable in the
    // failure message.
    EXPECT_EQ(ToHex(b.readAll()), ToHex(a.readAll()));
}
