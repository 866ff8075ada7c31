/*
 * Drives the project's radiator module against a small catalogue of two radiators and one series.
 * The fixture fills the catalogue, creates the module and keeps one radiator record; tests link
 * that record, push texts or numbers through the module's fields and check methods, and read the
 * outcome from the record, the display texts, the last check result or a scoped errors writer.
 * Later tests cover the default radiators kept per type, the settings recheck their edits cause,
 * their stream round trip, and the label-style files written when a module is destroyed. Linked
 * radiators have to be unlinked again before they go out of scope.
 */
#include "TestSupport.h"

#include "RadiatorTestItems.h"
#include "catalogue/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/text/NumberedTexts.h"
#include "project/ProjectHooks.h"
#include "project/ProjectItemServices.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/CatRadiatorItem.h"
#include "rooms/CatRadiatorsModule.h"
#include "rooms/CatRadiatorsSeriesItem.h"
#include "rooms/DatRadiator.h"
#include "rooms/DatRadiators.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "rooms/DatRadiatorsCommon.h"
#include "project/CustomDat.h"
#include "project/RoomEntriesTable.h"

#include <QFileInfo>

namespace {

// Replaces the answer of RegulatesExisting with a plain flag, so that one test can compare both
// variants on the same module. The flag starts false, so a test that needs the regulation rules
// has to switch them on itself.
class TTestRadiators : public TDM_DatRadiators {
public:
    bool RegulatesExisting() const override { return Regulation; }
    bool Regulation = false;
};

// Member order matters here: Module is declared last and is therefore destroyed first, while the
// radiator and the catalogue it works with still exist.
class DatRadiatorsModuleTest : public ::testing::Test {
protected:
    DatRadiatorsModuleTest()
    {
        Catalogue.Cat()->AddItem(SectionalRadiator().release(), false); // sizes 4, 6 and 10 elements
        Catalogue.Cat()->AddItem(PanelRadiator().release(), false);
        // The series holds the symbols of its members, not the items themselves; they are the
        // symbols that the tests pass to Show.
        Catalogue.Cat()->AddItem(
            RadiatorSeries(QStringLiteral("REIHE"), {QStringLiteral("CZL600"), QStringLiteral("PLY22")}).release(), false);
        Module = std::make_unique<TTestRadiators>();
        // The last check result is reached through free functions and does not belong to the
        // fixture, so it is cleared here to keep a message of an earlier test from being read as
        // this one's.
        ClearCheckResult();
    }
    // Runs before the members are destroyed, so R_Item lets go of the radiator while both still
    // exist. Module must hold an object at this point: a test that resets it has to leave a new
    // module in place. Other records a test has linked are not covered and must be unlinked by
    // that test.
    ~DatRadiatorsModuleTest() override { Module->R_Item->LinkObjectSilently(nullptr); }

    // Fills in the symbol and the selection state first and links last, so the module's fields
    // meet a prepared record.
    void Show(const QString &symbol)
    {
        Radiator.SetD_DisplaySymbol(symbol);
        Radiator.SetD_NeedSelectionExt(1);
        Module->R_Item->LinkObject(&Radiator);
    }

    TDM_CatRadiators Catalogue;
    TDatRadiator Radiator;
    std::unique_ptr<TTestRadiators> Module;
};

// The same empty size passes with the flag off and is refused with it on, which shows that the
// demand comes from RegulatesExisting and not from the radiator's data.
TEST_F(DatRadiatorsModuleTest, TheRegulationVariantAsksForASizeButNoSeries)
{
    Show(QStringLiteral("CZL600"));
    EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, QString(), false, false), 0);
    Module->Regulation = true;
    // Empty, zero and zero between blanks all count as no size. Clearing inside the loop makes
    // sure that the symbol and text read below stem from this pass and not from the one before.
    for (const QString &text : {QString(), QStringLiteral("0"), QStringLiteral(" 0 ")}) {
        ClearCheckResult();
        EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, text, false, false), ckCustomMessage) << text.toStdString();
        EXPECT_EQ(LastCheckResult().GetStr(0), QStringLiteral("CZL600"));
        EXPECT_TRUE(LastCheckResult().GetText().contains(QStringLiteral("Anlagenregelung")));
    }
    // 6 is one of the offered sizes 4, 6 and 10, so the regulation variant is satisfied.
    EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, QStringLiteral("6"), false, false), 0);
    EXPECT_EQ(Module->CheckSymbolText(Module->PF_DSymbol, QStringLiteral("CZL600"), false, false), 0);
    // The series is in the catalogue, yet its symbol is refused while the flag is on; the single
    // radiator just above is accepted under the same conditions.
    EXPECT_EQ(Module->CheckSymbolText(Module->PF_DSymbol, QStringLiteral("REIHE"), false, false), ckCustomMessage);
    EXPECT_TRUE(LastCheckResult().GetText().contains(QStringLiteral("Typenreihe")));

    // Once the radiator carries the series symbol, an empty size passes although the flag is still
    // on, so the size demand does not extend to a series.
    Radiator.SetD_DisplaySymbol(QStringLiteral("REIHE"));
    EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, QString(), false, false), 0);
}

TEST_F(DatRadiatorsModuleTest, ASizeTheModelDoesNotOfferIsInvalid)
{
    Show(QStringLiteral("CZL600"));
    // With the sizes 4, 6 and 10 on offer, 7 is invalid and 6 passes. Zero and the empty text pass
    // as no size because the regulation flag is off here, and "1+" fails because it is no size at
    // all.
    struct Case {
        const char *Text;
        quint8 Result;
    } const cases[] = {{"7", ckInvalidValue}, {"0", 0}, {"6", 0}, {"", 0}, {"1+", ckInvalidValue}};
    for (const Case &c : cases)
        EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, QString::fromLatin1(c.Text), false, false), c.Result) << c.Text;
}

TEST_F(DatRadiatorsModuleTest, TheConnectionIsComparedInCapitals)
{
    Show(QStringLiteral("PLY22")); // offers variants 7 and 16
    const QString offered = ConnVariantCode(7);
    // The lower-case code passes just like the offered one, so the check has to ignore case. Both
    // connection fields, PF_Conn and PF_DConn, go through the same method.
    EXPECT_EQ(Module->CheckConnText(Module->PF_Conn, offered.toLower(), false, false), 0);
    EXPECT_EQ(Module->CheckConnText(Module->PF_DConn, offered, false, false), 0);
    ClearCheckResult();
    // Variant 0 is not among 7 and 16. The message carries the refused code as its first parameter
    // and the radiator's symbol as its second.
    EXPECT_EQ(Module->CheckConnText(Module->PF_Conn, ConnVariantCode(0), false, false), ckCustomMessage);
    EXPECT_EQ(LastCheckResult().GetStr(0), ConnVariantCode(0));
    EXPECT_EQ(LastCheckResult().GetStr(1), QStringLiteral("PLY22"));
}

TEST_F(DatRadiatorsModuleTest, LmaxAcceptsTheShortageTextAndShowsItForZero)
{
    Show(QStringLiteral("CZL600"));
    // The check takes the capitals but refuses the mixed-case spelling, although the field itself
    // displays "Mangel". A text must therefore be in capitals by the time it reaches
    // CheckLmaxText.
    EXPECT_EQ(Module->CheckLmaxText(Module->PF_DLmax, QStringLiteral("MANGEL"), false, false), 0);
    EXPECT_NE(Module->CheckLmaxText(Module->PF_DLmax, QStringLiteral("Mangel"), false, false), 0);
    // The entered text and the number are set as a pair. Zero is displayed as the shortage word,
    // while 1.5 is displayed as something else.
    Radiator.SetD_ForLmax(QStringLiteral("0"));
    Radiator.SetD_Lmax(0);
    EXPECT_EQ(Module->PF_DLmax->GetDisplayText(), QStringLiteral("Mangel"));
    Radiator.SetD_ForLmax(QStringLiteral("1,5"));
    Radiator.SetD_Lmax(1.5);
    EXPECT_NE(Module->PF_DLmax->GetDisplayText(), QStringLiteral("Mangel"));
}

TEST_F(DatRadiatorsModuleTest, EmptyEntriesShowWhatTheProgramDoes)
{
    Show(QStringLiteral("CZL600"));
    // Nothing has been entered for the size or the room symbol, so the fields show a word in place
    // of a blank. Entering 6 below makes the size field drop its word.
    EXPECT_EQ(Module->PF_DNL->GetDisplayText(), QStringLiteral("Ber."));
    EXPECT_EQ(Module->PF_DRoomSymbol->GetDisplayText(), QStringLiteral("Auto."));
    Radiator.SetD_ForNL(QStringLiteral("6"));
    EXPECT_NE(Module->PF_DNL->GetDisplayText(), QStringLiteral("Ber."));

    // The difference is R_Q minus R_Qr: 1000 - 1100 = -100. If R_Qr is undefined the result has to
    // be undefined too, not a number calculated from the marker value.
    Radiator.SetR_Q(1000);
    Radiator.SetR_Qr(1100);
    EXPECT_DOUBLE_EQ(Module->PF_RQdef->GetAsFloat(), -100);
    Radiator.SetR_Qr(UndefReal);
    EXPECT_TRUE(IsUndefinedReal(Module->PF_RQdef->GetAsFloat()));
}

TEST_F(DatRadiatorsModuleTest, TheRoomRowsShowTheRadiatorColumnsInTheirOrder)
{
    // The plain switch and the state are hidden in the program's module.
    const char *const shown[] = {"PF_NeedSelection_EXT", "PF_DTyp", "PF_DSymbol", "PF_DNL", "PF_DQpr", "PF_DBeta2",
                                 "PF_DBeta4", "PF_DLconnPipe", "PF_DLmax", "PF_DConn", "PF_DHasTV", "PF_DTs",
                                 "PF_DdT", "PF_RDisplaySymbol", "PF_RNit", "PF_RL", "PF_RH", "PF_RG",
                                 "PF_RCatSymbol", "PF_RQp", "PF_RQr", "PF_RQdef", "PF_RTs", "PF_RdT", "PF_RM",
                                 "PF_DRemarks"};
    TQXDBRecord *rows = Module->R_Data_Room;
    // An assertion and not an expectation, because the loop below indexes the shown fields by the
    // length of this list and must not run with a different count.
    ASSERT_EQ(rows->GetShownCount(), int(std::size(shown)));
    for (int i = 0; i < int(std::size(shown)); ++i) {
        EXPECT_EQ(rows->GetShownField(i)->objectName(), QString::fromLatin1(shown[i])) << i;
        EXPECT_GT(rows->GetShownField(i)->TabDisplayLength(), 0) << shown[i] << ": a column the user can see";
    }
    EXPECT_FALSE(Module->PF_NeedSelection->GetVisible());
    EXPECT_FALSE(Module->PF_DState->GetVisible());

    // A row shows its radiator: linking the row links the radiator record too.
    Radiator.SetD_DisplaySymbol(QStringLiteral("CZL600"));
    Radiator.SetD_ForQpr(QStringLiteral("50"));
    Radiator.SetD_Qpr(50);
    Radiator.SetD_Remarks(QStringLiteral("Fenster"));
    Radiator.SetR_Nit(6);
    rows->LinkObject(&Radiator);
    EXPECT_EQ(Module->R_Item->LinkedObject(), &Radiator);
    // The indices follow the list above: 2 is PF_DSymbol, 4 is PF_DQpr, 14 is PF_RNit and 25 is
    // PF_DRemarks. Inserting or moving a column shifts them, so they have to be changed together
    // with the list.
    EXPECT_EQ(rows->GetShownField(2)->GetDisplayText().trimmed(), QStringLiteral("CZL600"));
    EXPECT_DOUBLE_EQ(rows->GetShownField(4)->GetAsFloat(), 50);
    EXPECT_EQ(rows->GetShownField(14)->GetAsInteger(), 6);
    EXPECT_EQ(rows->GetShownField(25)->GetDisplayText().trimmed(), QStringLiteral("Fenster"));
    // The program's own design choice (a share entered: 2) shows no text; an entered one does.
    ASSERT_EQ(Radiator.GetNeedSelectionExt(), 2);
    EXPECT_TRUE(Module->PF_NeedSelection_EXT->GetText().isEmpty());
    Radiator.SetD_NeedSelectionExt(0);
    EXPECT_EQ(Module->PF_NeedSelection_EXT->GetText().trimmed(), QStringLiteral("0"));
    // The fixture's destructor unlinks R_Item but not the row record, so that is done here while
    // the radiator still exists.
    rows->LinkObjectSilently(nullptr);
}

// Counts the requests to recheck the settings instead of carrying them out. The test below just
// creates the object without handing it to the module, so the calls must find it by themselves.
class TCountingDocument : public TDM_CustomDat {
public:
    void CheckSettingsData() override { ++Rechecks; }
    int Rechecks = 0;
};

TEST_F(DatRadiatorsModuleTest, TheDefaultItemsTableEditsTheKindsDefaultAndRechecksTheSettings)
{
    TDM_DatRadiatorsCommon settings;
    TCountingDocument document;
    auto *kinds = static_cast<TLookUp *>(Module->SLUp_DefItemsTyp);
    // The last argument is the kind's number, by which FindDefaultItem looks up the default
    // radiator further down. The kinds have to be in the list before SyncDefaultItems brings the
    // default items in line with them.
    kinds->AddNewItem(QStringLiteral("Gliederheizkörper"), QString(), 1);
    kinds->AddNewItem(QStringLiteral("Badheizkörper"), QString(), 6);
    Module->SyncDefaultItems();
    auto *sectional = dynamic_cast<TDatRadiator *>(Module->FindDefaultItem(1));
    auto *bathroom = dynamic_cast<TDatRadiator *>(Module->FindDefaultItem(6));
    ASSERT_NE(sectional, nullptr);
    ASSERT_NE(bathroom, nullptr);
    // A snapshot of the kind that is not edited, taken before the first change and compared byte
    // for byte at the end.
    TObjectStream untouched;
    sectional->Store(untouched);
    Module->R_DefItemsTyp->LinkObject(bathroom);

    // Pairs a field with a value and the getter that must return it, so that a field wired to the
    // wrong property of the radiator shows up by name.
    const struct {
        TPropertyFloatField *Field;
        double Value;
        double (TDatRadiatorCustom::*Entered)() const;
    } numbers[] = {{Module->PF_DefBeta2, 1.05, &TDatRadiatorCustom::GetD_Beta2},
                   {Module->PF_DefBeta4, 1.2, &TDatRadiatorCustom::GetD_Beta4},
                   {Module->PF_DefLmax, 1.6, &TDatRadiatorCustom::GetD_Lmax},
                   {Module->PF_DefBeta1Pipe, 0.4, &TDatRadiatorCustom::GetD_Beta1Pipe},
                   {Module->PF_DefDdT, 15, &TDatRadiatorCustom::GetD_dTPrim}};
    for (const auto &c : numbers) {
        // The count is taken anew in each pass, so that one recheck cannot vouch for a later edit.
        const int before = document.Rechecks;
        c.Field->SetAsFloat(c.Value);
        EXPECT_DOUBLE_EQ((bathroom->*c.Entered)(), c.Value) << c.Field->objectName().toStdString();
        EXPECT_GT(document.Rechecks, before) << c.Field->objectName().toStdString();
    }
    // For these three edits the count is compared once at the end: together they must add at least
    // three rechecks.
    int before = document.Rechecks;
    Module->PF_DefConnectionSystem->SetAsInteger(1);
    EXPECT_EQ(bathroom->GetD_ConnectionSystem(), 1);
    Module->PF_DefState->SetAsInteger(1);
    EXPECT_EQ(bathroom->GetD_State(), 1);
    Module->PF_DefRemarks->SetAsString(QStringLiteral("Bad"));
    EXPECT_EQ(bathroom->GetD_Remarks(), QStringLiteral("Bad"));
    EXPECT_GE(document.Rechecks, before + 3);

    // The limits of the radiator's own fields hold; producer and description only show.
    const auto local = [](const char *text) { return QString::fromLatin1(text).replace(u'.', DecimalSeparator()); };
    // 1.5 is refused and 1.3 accepted, so the upper limit of this factor lies between them. The
    // helper swaps the point for the decimal separator in force, which keeps the result
    // independent of the locale.
    EXPECT_NE(Module->PF_DefBeta4->CheckText(local("1.5"), false, false), 0);
    EXPECT_EQ(Module->PF_DefBeta4->CheckText(local("1.3"), false, false), 0);
    EXPECT_NE(Module->PF_DefDdT->CheckText(local("4"), false, false), 0);
    EXPECT_EQ(Module->PF_DefLmax->CheckText(QStringLiteral("MANGEL"), false, false), 0);
    EXPECT_TRUE(Module->PF_DefProducer->GetReadOnly());
    EXPECT_TRUE(Module->PF_DefDescription->GetReadOnly());

    // The other kind's default stays as it was.
    TObjectStream after;
    // Comparing the stored bytes covers whatever Store writes, including values this test does not
    // name; the hex form keeps a failure readable.
    sectional->Store(after);
    EXPECT_EQ(ToHex(after.MemoryData()), ToHex(untouched.MemoryData()));
    Module->R_DefItemsTyp->LinkObjectSilently(nullptr);
}

TEST_F(DatRadiatorsModuleTest, TheDataCheckReportsUnderTheRadiatorPrefix)
{
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    Radiator.SetD_DisplaySymbol(QStringLiteral("CZL600"));
    Radiator.SetD_NeedSelectionExt(1);
    Radiator.SetItemNo(7);
    // Size 7 is not offered by CZL600 (4, 6 and 10 are), which gives the check something to
    // report.
    Radiator.SetD_ForNL(QStringLiteral("7"));
    // The flag starts true and CheckData is expected to turn it false.
    bool ok = true;
    TCheckCounts counts;
    Radiator.CheckData(ok, counts);
    EXPECT_FALSE(ok);
    ASSERT_GE(writer.Count(), 1);
    const TErrorItem *item = writer.Item(0);
    EXPECT_EQ(item->MsgId(), 460530);
    const TSymbolParam key = item->GetSymbol(0);
    const qint32 number = key.Number;
    EXPECT_EQ(number, 7);
    // The position key names the radiator; the texts are its room and the column.
    EXPECT_EQ(item->GetStr(0), Radiator.GetRoomDisplaySymbol());
}

TEST_F(DatRadiatorsModuleTest, TheDefaultItemCheckReportsUnderItsOwnPrefix)
{
    TDM_DatRadiatorsCommon settings;
    const QString calculated = LoadNumberedText(3447);
    // An empty text leaves the field untouched, so a row with a single text tests one limit by
    // itself. For the first factor 1.3 passes and 1.6 is reported; for the last 0.3, -1 and "Ber."
    // pass while 0.99 is reported. The rows without any text expect an untouched item to pass.
    const struct {
        const char *Beta4, *dT, *Beta1Pipe;
        const char *Column; // the column reported; none when the item passes
    } cases[] = {{"", "", "", nullptr},          {"1.3", "", "", nullptr},       {"", "", "-1", nullptr},
                 {"", "", "Ber.", nullptr},      {"", "", "0.3", nullptr},       {"1.6", "", "", "Abd."},
                 {"", "4", "", "!^Dq!~!="},      {"", "", "0.99", "!^b"}, {"", "", "", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Beta4 << "/" << c.dT << "/" << c.Beta1Pipe);
        // A new writer and a new item for each case keep the message counts separate, so exactly
        // one message can be demanded below.
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        TDatRadiator item;
        item.SetTyp(6);
        Module->R_DefItemsTyp->LinkObject(&item);
        if (*c.Beta4)
            Module->PF_DefBeta4->SetText(QString::fromLatin1(c.Beta4).replace(u'.', DecimalSeparator()));
        if (*c.dT)
            Module->PF_DefDdT->SetText(QString::fromLatin1(c.dT));
        if (*c.Beta1Pipe) {
            const QString text = QString::fromLatin1(c.Beta1Pipe);
            // The point is replaced only in texts that begin with a digit. With a comma as
            // separator "Ber." would otherwise turn into "Ber," and no longer be the word the
            // field knows.
            Module->PF_DefBeta1Pipe->SetText(text.at(0).isDigit() ? QString(text).replace(u'.', DecimalSeparator()) : text);
        }
        // Unlinked before the check and before the item goes out of scope at the end of the pass,
        // so the record is not left pointing at a destroyed radiator.
        Module->R_DefItemsTyp->LinkObjectSilently(nullptr);
        EXPECT_EQ(item.CheckTypeData(), c.Column == nullptr);
        if (!c.Column) {
            EXPECT_EQ(writer.Count(), 0);
            continue;
        }
        ASSERT_EQ(writer.Count(), 1);
        EXPECT_EQ(writer.Item(0)->MsgId(), 460528);
        // Compares the beginning alone, so whatever follows the column's caption in the parameter
        // does not matter.
        EXPECT_TRUE(writer.Item(0)->GetStr(0).startsWith(QString::fromLatin1(c.Column))) << writer.Item(0)->GetStr(0).toStdString();
    }
    // "Ber." and "-1" leave the factor to the calculation, shown as "Ber.".
    TDatRadiator item;
    Module->R_DefItemsTyp->LinkObject(&item);
    // The word is accepted in lower case, is stored as -1 and comes back in the spelling of the
    // numbered text.
    Module->PF_DefBeta1Pipe->SetText(QStringLiteral("ber."));
    EXPECT_DOUBLE_EQ(item.GetD_Beta1Pipe(), -1);
    EXPECT_EQ(Module->PF_DefBeta1Pipe->GetDisplayText().trimmed(), calculated);
    Module->R_DefItemsTyp->LinkObjectSilently(nullptr);

    // The project's default radiators, nothing entered: the module's check passes them all.
    auto *kinds = static_cast<TLookUp *>(Module->SLUp_DefItemsTyp);
    kinds->AddNewItem(QStringLiteral("Gliederheizkörper"), QString(), 1);
    kinds->AddNewItem(QStringLiteral("Badheizkörper"), QString(), 6);
    Module->SyncDefaultItems();
    ASSERT_EQ(Module->DefaultItemCount(), 2);
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    // The module's check answers 1 when it has nothing to report, and the empty writer confirms
    // that.
    EXPECT_EQ(Module->CheckData(), 1);
    EXPECT_EQ(writer.Count(), 0);
}

// A radiator that takes the calculated spreading factor of the settings (-1) passes its data check.
TEST_F(DatRadiatorsModuleTest, TheCalculatedSpreadingFactorPassesTheRadiatorsCheck)
{
    TDM_DatRadiatorsCommon settings;
    // The rest of the test rests on this starting value, so a different one stops it here.
    ASSERT_DOUBLE_EQ(settings.PF_DefBeta1Pipe->GetAsFloat(), -1);
    Show(QStringLiteral("CZL600"));
    EXPECT_DOUBLE_EQ(Radiator.GetBeta1Pipe(), -1);
    EXPECT_EQ(Module->PF_DBeta1Pipe->GetDisplayText().trimmed(), LoadNumberedText(3447));
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    bool ok = true;
    TCheckCounts counts;
    Radiator.CheckData(ok, counts);
    // CheckData may report other columns of this sparsely filled radiator; what must not appear is
    // a message that begins with this factor's caption.
    for (int i = 0; i < writer.Count(); ++i)
        EXPECT_FALSE(writer.Item(i)->GetStr(0).startsWith(QStringLiteral("!^b"))) << writer.Item(i)->GetText().toStdString();
    // A typed number still meets the limits.
    EXPECT_NE(Module->PF_DBeta1Pipe->CheckText(QStringLiteral("2"), false, false), 0);
    EXPECT_EQ(Module->PF_DBeta1Pipe->CheckText(QStringLiteral("BER."), false, false), 0);
}

TEST_F(DatRadiatorsModuleTest, TheRadiatorReachesItsModuleRecordsAndLabelStyles)
{
    // The radiator has not been linked to any record at this point, so it must find the module
    // without help from Show.
    EXPECT_EQ(Radiator.GetDataModule(), Module.get());
    EXPECT_EQ(Radiator.GetTextRecord(), Module->R_Item);
    // The index selects the catalogue: 0 the plan, 1 the inside part, 2 the top part and 3 the
    // general styles.
    EXPECT_EQ(Radiator.GetLabelStylesForLabel(0), Module->Cat_LabelStylesPlan);
    EXPECT_EQ(Radiator.GetLabelStylesForLabel(1), Module->Cat_LabelStylesInsidePart);
    EXPECT_EQ(Radiator.GetLabelStylesForLabel(2), Module->Cat_LabelStylesTopPart);
    EXPECT_EQ(Radiator.GetLabelStylesForLabel(3), Module->Cat_LabelStyles);

    // The room table's rows show R_Data_Room, which takes R_Item along.
    EXPECT_EQ(Module->TD_RadInRoom->QXDBRecord(), Module->R_Data_Room);
    Module->R_Data_Room->LinkObject(&Radiator);
    EXPECT_EQ(Module->R_Item->LinkedObject(), &Radiator);
    Module->R_Data_Room->LinkObject(nullptr);
}

TEST_F(DatRadiatorsModuleTest, DestroyingTheModuleWritesTheThreeLabelStyleCatalogues)
{
    QTemporaryDir dir;
    TFileVerInfo format(QStringList{QStringLiteral("TESTLAB1.00")});
    // The services and the folder hook are shared by the whole program, so both are saved here and
    // put back at the end.
    TProjectItemServices savedServices = ProjectItemServices();
    auto savedFolder = ProjectHooks().CatalogueDataFolder;
    const QStringList names = {QStringLiteral("Grzejniki_Dolna_Etykieta_Dane.lab"),
                               QStringLiteral("Grzejniki_Gorna_Etykieta_Dane.lab"),
                               QStringLiteral("Grzejniki_Rzut_Etykieta_Dane.lab")};
    // Without the label-style format nothing is written.
    ProjectHooks().CatalogueDataFolder = [&dir] { return dir.path(); };
    // reset receives a finished new module and then destroys the old one. The second call destroys
    // a module that was also created with the folder hook in place, so the missing format is what
    // keeps the files from being written.
    Module.reset(new TTestRadiators);
    Module.reset(new TTestRadiators);
    for (const QString &name : names)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();

    ProjectItemServices().LabelStyleFileVerInfo = [&format] { return &format; };
    // The module destroyed here was created before the format became available, so the format
    // cannot have been fixed when that module was built.
    Module.reset(new TTestRadiators);
    for (const QString &name : names)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Grzejniki_Dane.lab"))));
    // Both hooks capture locals of this test by reference, and the fixture destroys its last
    // module after those locals are gone. They must be restored before the test ends, which is
    // also why the checks above are expectations that do not leave early.
    ProjectItemServices() = savedServices;
    ProjectHooks().CatalogueDataFolder = savedFolder;
}

TEST_F(DatRadiatorsModuleTest, DefaultRadiatorsPerTypeSaveAndLoadWithEveryValue)
{
    // Applied to both modules, so that the reopened one already has the same kinds and default
    // items when LoadPart reads into it.
    auto addKinds = [](TDM_CustomDatRadiators &module) {
        auto *kinds = static_cast<TLookUp *>(module.SLUp_DefItemsTyp);
        kinds->AddNewItem(QStringLiteral("Gliederheizkörper"), QString(), 1);
        kinds->AddNewItem(QStringLiteral("Badheizkörper"), QString(), 6);
        module.SyncDefaultItems();
    };
    addKinds(*Module);
    ASSERT_EQ(Module->DefaultItemCount(), 2);
    auto *sectional = dynamic_cast<TDatRadiator *>(Module->FindDefaultItem(1));
    auto *bathroom = dynamic_cast<TDatRadiator *>(Module->FindDefaultItem(6));
    ASSERT_NE(sectional, nullptr);
    ASSERT_NE(bathroom, nullptr);
    // The two kinds receive different entries, so loading them in the wrong order would show.
    sectional->SetD_DisplaySymbol(QStringLiteral("CZL600"));
    sectional->SetD_ForBeta2(QStringLiteral("1,05"));
    sectional->SetD_ForLmax(QStringLiteral("MANGEL"));
    sectional->SetD_Conn(2);
    bathroom->SetD_ForHmax(QStringLiteral("1,8"));
    bathroom->SetD_HasTV(0);
    bathroom->SetD_ForQpr(QStringLiteral("50"));

    TObjectStream stream;
    Module->StorePart(stream);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    stream.SetPosition(0);
    TTestRadiators reopened;
    addKinds(reopened);
    reopened.LoadPart(stream);
    ASSERT_EQ(reopened.DefaultItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        TObjectStream before, after;
        Module->DefaultItem(i)->Store(before);
        reopened.DefaultItem(i)->Store(after);
        EXPECT_EQ(ToHex(after.MemoryData()), ToHex(before.MemoryData())) << i;
    }
    auto *loaded = dynamic_cast<TDatRadiator *>(reopened.FindDefaultItem(1));
    ASSERT_NE(loaded, nullptr);
    // Equal bytes alone would not show that the entries were kept, so two of them are compared
    // with the values set above.
    EXPECT_EQ(loaded->GetD_ForLmax(), QStringLiteral("MANGEL"));
    EXPECT_EQ(loaded->GetD_Conn(), 2);
    // A radiator finds the default item of its type in the module.
    TDatRadiator radiator;
    radiator.SetTyp(6);
    // Two modules exist now, and the radiator is expected to use the one created last, not the
    // fixture's.
    EXPECT_EQ(radiator.GetDefaultDataItem(), reopened.FindDefaultItem(6));
}

} // namespace
