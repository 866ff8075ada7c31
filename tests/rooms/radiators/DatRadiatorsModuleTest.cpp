/*
 * Tests the module that holds a project's radiators, from text checks and displayed texts to pick
 * lists, cell styles, default radiators and stored data. A small catalogue in memory and one
 * radiator serve the tests; linking the radiator to a record makes the module's fields show and
 * edit it. Typed text goes through a field's check and setter, whereas the radiator's own setters
 * bypass the checks, which is how tests create data that does not fit. Several services, the check
 * result and the look-up opener are shared by the whole program, so tests that replace them put
 * the old ones back.
 */
#include "TestSupport.h"

#include "LevelDrawnObject.h"
#include "RadiatorTestItems.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/text/NumberedTexts.h"
#include "catalogue/modules/CatDataModule.h"
#include "project/ProjectHooks.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/DatRadiator.h"
#include "rooms/radiators/DatRadiators.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextHelpers.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "project/document/CustomDat.h"
#include "project/items/RoomEntriesTable.h"

#include "MessageCapture.h"
#include "controls/VisualServices.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/ComputedLookUps.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/lookups/SubLookUp.h"

#include <QAction>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Lets a test switch the regulation variant on and off while the module lives. The checks ask
// RegulatesExisting each time they run, so a change of the flag takes effect at the next check.
class TTestRadiators : public TDM_DatRadiators {
public:
    bool RegulatesExisting() const override { return Regulation; }
    bool Regulation = false;
};

class DatRadiatorsModuleTest : public ::testing::Test {
protected:
    // Fills the catalogue before the module is created. The last step empties the shared check
    // result, so a test does not read a message left behind by an earlier one.
    DatRadiatorsModuleTest()
    {
        Catalogue.Cat()->AddItem(SectionalRadiator().release(), false); // sizes 4, 6 and 10 elements
        Catalogue.Cat()->AddItem(PanelRadiator().release(), false);
        Catalogue.Cat()->AddItem(
            RadiatorSeries(QStringLiteral("REIHE"), {QStringLiteral("CZL600"), QStringLiteral("PLY22")}).release(), false);
        Module = std::make_unique<TTestRadiators>();
        ClearCheckResult();
    }
    // Takes the radiator off the record while both still exist. The members then go in reverse
    // order of declaration: module, radiator, catalogue.
    ~DatRadiatorsModuleTest() override { Module->R_Item->LinkObjectSilently(nullptr); }

    // Makes the fixture's radiator one with the given symbol and design choice 1, and links it to
    // the item record. Other entries are kept, so a second call in the same test changes the
    // symbol but does not start from an empty radiator.
    void Show(const QString &symbol)
    {
        Radiator.SetD_DisplaySymbol(symbol);
        Radiator.SetD_NeedSelectionExt(1);
        Module->R_Item->LinkObject(&Radiator);
    }

    TDM_CatRadiators Catalogue;
    TDatRadiator Radiator;
    // Declared last so that it is destroyed first, while the radiator and the catalogue it works
    // with are still alive.
    std::unique_ptr<TTestRadiators> Module;
};

TEST_F(DatRadiatorsModuleTest, TheRegulationVariantAsksForASizeButNoSeries)
{
    Show(QStringLiteral("CZL600"));
    // With the flag off, an empty size is a valid entry: the program chooses. The same text is
    // refused as soon as the flag is set.
    EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, QString(), false, false), 0);
    Module->Regulation = true;
    // Blank and zero both count as no size, with or without surrounding spaces. The result is
    // cleared in each round so that the message read is the one just produced.
    for (const QString &text : {QString(), QStringLiteral("0"), QStringLiteral(" 0 ")}) {
        ClearCheckResult();
        EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, text, false, false), ckCustomMessage) << text.toStdString();
        EXPECT_EQ(LastCheckResult().GetStr(0), QStringLiteral("CZL600"));
        EXPECT_TRUE(LastCheckResult().GetText().contains(QStringLiteral("Anlagenregelung")));
    }
    EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, QStringLiteral("6"), false, false), 0);
    EXPECT_EQ(Module->CheckSymbolText(Module->PF_DSymbol, QStringLiteral("CZL600"), false, false), 0);
    EXPECT_EQ(Module->CheckSymbolText(Module->PF_DSymbol, QStringLiteral("REIHE"), false, false), ckCustomMessage);
    EXPECT_TRUE(LastCheckResult().GetText().contains(QStringLiteral("Typenreihe")));

    // Set on the radiator itself, past the symbol check that has just refused the series. With a
    // series as its symbol, the radiator needs no size even though the regulation variant is still
    // on.
    Radiator.SetD_DisplaySymbol(QStringLiteral("REIHE"));
    EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, QString(), false, false), 0);
}

TEST_F(DatRadiatorsModuleTest, ASizeTheModelDoesNotOfferIsInvalid)
{
    Show(QStringLiteral("CZL600"));
    struct Case {
        const char *Text;
        // CZL600 comes in 4, 6 and 10 elements, so 7 is a number but no size of this model. An
        // empty text and 0 leave the choice to the program and pass; "1+" is not a number.
        quint8 Result;
    } const cases[] = {{"7", ckInvalidValue}, {"0", 0}, {"6", 0}, {"", 0}, {"1+", ckInvalidValue}};
    for (const Case &c : cases)
        EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, QString::fromLatin1(c.Text), false, false), c.Result) << c.Text;
}

TEST_F(DatRadiatorsModuleTest, TheConnectionIsComparedInCapitals)
{
    Show(QStringLiteral("PLY22")); // offers variants 7 and 16
    const QString offered = ConnVariantCode(7);
    // The text is put into capitals before it is compared, so a lower-case code finds the variant
    // the model offers.
    EXPECT_EQ(Module->CheckConnText(Module->PF_Conn, offered.toLower(), false, false), 0);
    EXPECT_EQ(Module->CheckConnText(Module->PF_DConn, offered, false, false), 0);
    ClearCheckResult();
    EXPECT_EQ(Module->CheckConnText(Module->PF_Conn, ConnVariantCode(0), false, false), ckCustomMessage);
    // The message carries the refused code first and the model second; its text depends on this
    // order.
    EXPECT_EQ(LastCheckResult().GetStr(0), ConnVariantCode(0));
    EXPECT_EQ(LastCheckResult().GetStr(1), QStringLiteral("PLY22"));
}

TEST_F(DatRadiatorsModuleTest, LmaxAcceptsTheShortageTextAndShowsItForZero)
{
    Show(QStringLiteral("CZL600"));
    // The word for a shortage is compared exactly: only capitals pass, unlike "Ber.", which is
    // accepted in any case. The display nevertheless writes it as "Mangel", a form that cannot be
    // typed back.
    EXPECT_EQ(Module->CheckLmaxText(Module->PF_DLmax, QStringLiteral("MANGEL"), false, false), 0);
    EXPECT_NE(Module->CheckLmaxText(Module->PF_DLmax, QStringLiteral("Mangel"), false, false), 0);
    // An entry consists of the text as typed and the number made from it. The radiator's setters
    // change one of them each, so a test that bypasses the field sets both.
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
    EXPECT_EQ(Module->PF_DNL->GetDisplayText(), QStringLiteral("Ber."));
    EXPECT_EQ(Module->PF_DRoomSymbol->GetDisplayText(), QStringLiteral("Auto."));
    Radiator.SetD_ForNL(QStringLiteral("6"));
    EXPECT_NE(Module->PF_DNL->GetDisplayText(), QStringLiteral("Ber."));

    // The difference is required minus delivered output: 1000 - 1100 = -100, negative for a
    // surplus. Without a delivered output there is no difference, and the field must return
    // undefined instead of counting the gap as 0.
    Radiator.SetR_Q(1000);
    Radiator.SetR_Qr(1100);
    EXPECT_DOUBLE_EQ(Module->PF_RQdef->GetAsFloat(), -100);
    Radiator.SetR_Qr(UndefReal);
    EXPECT_TRUE(IsUndefinedReal(Module->PF_RQdef->GetAsFloat()));
}

// The room table shows and edits "Ber." for a size the program chooses; taken back it stays so.
TEST_F(DatRadiatorsModuleTest, TheCalculatedSizeTextIsEditedAndTakenBack)
{
    Show(QStringLiteral("CZL600"));
    EXPECT_EQ(Module->PF_DNL->GetText().trimmed(), QStringLiteral("Ber."));
    // The word has to pass the check in the form the field itself displays; otherwise opening and
    // closing the cell without a change would already be refused.
    for (const char *text : {"Ber.", "ber.", " BER. "})
        EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, QString::fromLatin1(text), false, false), 0) << text;
    Module->PF_DNL->SetText(QStringLiteral("6"));
    ASSERT_DOUBLE_EQ(Radiator.GetD_NL(), 6);
    // Taking the size back empties both halves of the entry: the text becomes blank and the number
    // undefined. A 6 left in the number would still count as an entered size.
    Module->PF_DNL->SetText(QStringLiteral("Ber."));
    EXPECT_TRUE(IsBlankText(Radiator.GetD_ForNL()));
    EXPECT_TRUE(IsUndefinedReal(Radiator.GetD_NL()));
    // In the regulation variant "Ber." is as empty as a blank entry.
    Module->Regulation = true;
    EXPECT_EQ(Module->CheckNLText(Module->PF_DNL, QStringLiteral("Ber."), false, false), ckCustomMessage);
}

// Entries with texts of their own for the empty case still show what was typed.
TEST_F(DatRadiatorsModuleTest, EnteredValuesShowBesideTheTextsOfEmptyEntries)
{
    Show(QStringLiteral("CZL600"));
    Radiator.SetD_ForNL(QStringLiteral("6"));
    Radiator.SetD_NL(6);
    Radiator.SetD_ForLmax(QStringLiteral("1,5"));
    Radiator.SetD_Lmax(1.5);
    Radiator.SetD_RoomDisplaySymbol(QStringLiteral("R1"));
    // The display brings the length to two decimals in the user's notation, so 1.5 becomes 1.50
    // with the local separator. The edit text stays as it was typed.
    const QString lmax = QStringLiteral("1") + DecimalSeparator() + QStringLiteral("50");
    const struct {
        TCustomQXField *Field;
        QString Shown, Edited;
    } cases[] = {{Module->PF_DNL, QStringLiteral("6"), QStringLiteral("6")},
                 {Module->PF_DLmax, lmax, QStringLiteral("1,5")},
                 {Module->PF_DRoomSymbol, QStringLiteral("R1"), QStringLiteral("R1")}};
    for (const auto &c : cases) {
        // Only the beginning is compared, since the display may add something behind the value.
        // The edit text must match as a whole.
        EXPECT_TRUE(c.Field->GetDisplayText().trimmed().startsWith(c.Shown)) << c.Field->objectName().toStdString() << ": "
                                                                            << c.Field->GetDisplayText().toStdString();
        EXPECT_EQ(c.Field->GetText().trimmed(), c.Edited) << c.Field->objectName().toStdString();
    }
}

TEST_F(DatRadiatorsModuleTest, TheRoomRowsShowTheRadiatorColumnsInTheirOrder)
{
    // The plain switch and the state are hidden in the program's module.
    const char *const shown[] = {"PF_NeedSelection_EXT", "PF_DTyp", "PF_DSymbol", "PF_DNL", "PF_DQpr", "PF_DBeta2",
                                 "PF_DBeta4", "PF_DLconnPipe", "PF_DLmax", "PF_DConn", "PF_DHasTV", "PF_DTs",
                                 "PF_DdT", "PF_RDisplaySymbol", "PF_RNit", "PF_RL", "PF_RH", "PF_RG",
                                 "PF_RCatSymbol", "PF_RQp", "PF_RQr", "PF_RQdef", "PF_RTs", "PF_RdT", "PF_RM",
                                 "PF_DRemarks"};
    // The rows record decides which columns exist and in which order. The test compares the object
    // names one by one, so moving or adding a column means changing the list above and the
    // positions used further down.
    TQXDBRecord *rows = Module->R_Data_Room;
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
    // Only the row is linked here; R_Item has to follow by itself. The positions read next come
    // from the list above: 2 is PF_DSymbol, 4 is PF_DQpr, 14 is PF_RNit and 25 is PF_DRemarks.
    rows->LinkObject(&Radiator);
    EXPECT_EQ(Module->R_Item->LinkedObject(), &Radiator);
    EXPECT_EQ(rows->GetShownField(2)->GetDisplayText().trimmed(), QStringLiteral("CZL600"));
    EXPECT_DOUBLE_EQ(rows->GetShownField(4)->GetAsFloat(), 50);
    EXPECT_EQ(rows->GetShownField(14)->GetAsInteger(), 6);
    EXPECT_EQ(rows->GetShownField(25)->GetDisplayText().trimmed(), QStringLiteral("Fenster"));
    // The program's own design choice (a share entered: 2) shows no text; an entered one does.
    ASSERT_EQ(Radiator.GetNeedSelectionExt(), 2);
    EXPECT_TRUE(Module->PF_NeedSelection_EXT->GetText().isEmpty());
    // An entered 0 is shown as "0": the empty text marks a derived choice, not a value of zero.
    Radiator.SetD_NeedSelectionExt(0);
    EXPECT_EQ(Module->PF_NeedSelection_EXT->GetText().trimmed(), QStringLiteral("0"));
    // The fixture's destructor releases only R_Item, so the row is released here.
    rows->LinkObjectSilently(nullptr);
}

// Stands in for the project document and counts how often the settings are to be checked again.
// Creating it is enough: the module is given no pointer and finds the document itself.
class TCountingDocument : public TDM_CustomDat {
public:
    void CheckSettingsData() override { ++Rechecks; }
    int Rechecks = 0;
};

TEST_F(DatRadiatorsModuleTest, TheDefaultItemsTableEditsTheKindsDefaultAndRechecksTheSettings)
{
    TDM_DatRadiatorsCommon settings;
    TCountingDocument document;
    // Creates the default radiators that are missing, one for each kind. Without this call the two
    // searches below would find nothing.
    Module->SyncDefaultItems();
    auto *sectional = dynamic_cast<TDatRadiator *>(Module->FindDefaultItem(1));
    auto *bathroom = dynamic_cast<TDatRadiator *>(Module->FindDefaultItem(6));
    ASSERT_NE(sectional, nullptr);
    ASSERT_NE(bathroom, nullptr);
    TObjectStream untouched;
    // Keeps the stored bytes of a kind that is not edited, so that the end of the test can show
    // that nothing spilled over to it.
    sectional->Store(untouched);
    Module->R_DefItemsTyp->LinkObject(bathroom);

    const struct {
        TPropertyFloatField *Field;
        double Value;
        // The value is read back through the radiator's getter and not through the field. This
        // proves that the field wrote to the linked default radiator.
        double (TDatRadiatorCustom::*Entered)() const;
    } numbers[] = {{Module->PF_DefBeta2, 1.05, &TDatRadiatorCustom::GetD_Beta2},
                   {Module->PF_DefBeta4, 1.2, &TDatRadiatorCustom::GetD_Beta4},
                   {Module->PF_DefLmax, 1.6, &TDatRadiatorCustom::GetD_Lmax},
                   {Module->PF_DefBeta1Pipe, 0.4, &TDatRadiatorCustom::GetD_Beta1Pipe},
                   {Module->PF_DefDdT, 15, &TDatRadiatorCustom::GetD_dTPrim}};
    for (const auto &c : numbers) {
        const int before = document.Rechecks;
        c.Field->SetAsFloat(c.Value);
        EXPECT_DOUBLE_EQ((bathroom->*c.Entered)(), c.Value) << c.Field->objectName().toStdString();
        // At least one recheck per entry is asked for, not exactly one, so a field may trigger
        // more than that.
        EXPECT_GT(document.Rechecks, before) << c.Field->objectName().toStdString();
    }
    int before = document.Rechecks;
    Module->PF_DefConnectionSystem->SetAsInteger(1);
    EXPECT_EQ(bathroom->GetD_ConnectionSystem(), 1);
    Module->PF_DefState->SetAsInteger(1);
    EXPECT_EQ(bathroom->GetD_State(), 1);
    Module->PF_DefRemarks->SetAsString(QStringLiteral("Bad"));
    EXPECT_EQ(bathroom->GetD_Remarks(), QStringLiteral("Bad"));
    // Three entries were made since the count was taken, and each must have led to a recheck.
    EXPECT_GE(document.Rechecks, before + 3);

    // The limits of the radiator's own fields hold; producer and description only show.
    const auto local = [](const char *text) { return QString::fromLatin1(text).replace(u'.', DecimalSeparator()); };
    // The fields of the defaults table keep the same limits as those of a single radiator: 1.3
    // passes, 1.5 is too much, and a cooling of 4 K is too little.
    EXPECT_NE(Module->PF_DefBeta4->CheckText(local("1.5"), false, false), 0);
    EXPECT_EQ(Module->PF_DefBeta4->CheckText(local("1.3"), false, false), 0);
    EXPECT_NE(Module->PF_DefDdT->CheckText(local("4"), false, false), 0);
    EXPECT_EQ(Module->PF_DefLmax->CheckText(QStringLiteral("MANGEL"), false, false), 0);
    EXPECT_TRUE(Module->PF_DefProducer->GetReadOnly());
    EXPECT_TRUE(Module->PF_DefDescription->GetReadOnly());

    // The other kind's default stays as it was.
    TObjectStream after;
    sectional->Store(after);
    // Compares the complete stored form, so a change in any stored value counts. Hexadecimal text
    // makes the place of a difference readable when the test fails.
    EXPECT_EQ(ToHex(after.MemoryData()), ToHex(untouched.MemoryData()));
    Module->R_DefItemsTyp->LinkObjectSilently(nullptr);
}

TEST_F(DatRadiatorsModuleTest, TheDefaultRadiatorOfAKindIsAModelOfThatKind)
{
    Module->SyncDefaultItems();
    auto *sectional = dynamic_cast<TDatRadiator *>(Module->FindDefaultItem(1));
    ASSERT_NE(sectional, nullptr);
    Module->R_DefItemsTyp->LinkObject(sectional);
    const struct {
        const char *Symbol;
        // PLY22 is a real model but of another type, so it is refused just like the unknown NIX.
        // Case does not matter, and an empty symbol passes because a default model is optional.
        bool Accepted;
    } cases[] = {{"CZL600", true}, {"czl600", true}, {"PLY22", false}, {"NIX", false}, {"", true}};
    for (const auto &c : cases)
        EXPECT_EQ(Module->PF_DefSymbol->CheckText(QString::fromLatin1(c.Symbol), false, false) == 0, c.Accepted) << c.Symbol;
    Module->R_DefItemsTyp->LinkObjectSilently(nullptr);
}

TEST_F(DatRadiatorsModuleTest, TheDataCheckReportsUnderTheRadiatorPrefix)
{
    TErrorsWriter writer;
    // Makes this writer the one that receives messages until the end of the test. The radiator's
    // check is not handed a writer.
    TErrorsWriterScope scope(&writer);
    Radiator.SetD_DisplaySymbol(QStringLiteral("CZL600"));
    Radiator.SetD_NeedSelectionExt(1);
    Radiator.SetItemNo(7);
    // Set directly, since the field's check would refuse 7 for a model with 4, 6 and 10 elements.
    // The data check must find the same mismatch later, for example in loaded data.
    Radiator.SetD_ForNL(QStringLiteral("7"));
    bool ok = true;
    TCheckCounts counts;
    // The flag comes in as true and is only lowered by a failure, so one flag can collect the
    // result of several checks.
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
    // The text for "calculated" is loaded by its number, so the comparison below follows the
    // program's own text table.
    const QString calculated = LoadNumberedText(3447);
    // Each case fills at most one of the three entries, so a reported column can be traced to one
    // cause. The empty case at the end shows that the failures before it leave nothing behind for
    // the next item.
    const struct {
        const char *Beta4, *dT, *Beta1Pipe;
        const char *Column; // the column reported; none when the item passes
    } cases[] = {{"", "", "", nullptr},          {"1.3", "", "", nullptr},       {"", "", "-1", nullptr},
                 {"", "", "Ber.", nullptr},      {"", "", "0.3", nullptr},       {"1.6", "", "", "Abd."},
                 {"", "4", "", "!^Dq!~!="},      {"", "", "0.99", "!^b"}, {"", "", "", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Beta4 << "/" << c.dT << "/" << c.Beta1Pipe);
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        TDatRadiator item;
        item.SetTyp(6);
        Module->R_DefItemsTyp->LinkObject(&item);
        // An empty text in the table means "do not touch the field", which differs from typing an
        // empty text into it.
        if (*c.Beta4)
            Module->PF_DefBeta4->SetText(QString::fromLatin1(c.Beta4).replace(u'.', DecimalSeparator()));
        if (*c.dT)
            Module->PF_DefDdT->SetText(QString::fromLatin1(c.dT));
        if (*c.Beta1Pipe) {
            const QString text = QString::fromLatin1(c.Beta1Pipe);
            // Only numbers get the local decimal separator. In "Ber." the point belongs to the
            // word, and replacing it would make the entry unreadable for the field.
            Module->PF_DefBeta1Pipe->SetText(text.at(0).isDigit() ? QString(text).replace(u'.', DecimalSeparator()) : text);
        }
        // The item lives for one round only, so the record must let go of it before the round
        // ends.
        Module->R_DefItemsTyp->LinkObjectSilently(nullptr);
        // A default item is checked without a model or a size. The result must be true exactly
        // when the table names no column.
        EXPECT_EQ(item.CheckTypeData(), c.Column == nullptr);
        if (!c.Column) {
            EXPECT_EQ(writer.Count(), 0);
            continue;
        }
        ASSERT_EQ(writer.Count(), 1);
        EXPECT_EQ(writer.Item(0)->MsgId(), 460528);
        // The column title may continue after the part given in the table, so only its beginning
        // is compared.
        EXPECT_TRUE(writer.Item(0)->GetStr(0).startsWith(QString::fromLatin1(c.Column))) << writer.Item(0)->GetStr(0).toStdString();
    }
    // "Ber." and "-1" leave the factor to the calculation, shown as "Ber.".
    TDatRadiator item;
    Module->R_DefItemsTyp->LinkObject(&item);
    // The lower-case word is stored as -1 and displayed in the program's own spelling.
    Module->PF_DefBeta1Pipe->SetText(QStringLiteral("ber."));
    EXPECT_DOUBLE_EQ(item.GetD_Beta1Pipe(), -1);
    EXPECT_EQ(Module->PF_DefBeta1Pipe->GetDisplayText().trimmed(), calculated);
    Module->R_DefItemsTyp->LinkObjectSilently(nullptr);

    // The project's default radiators, nothing entered: the module's check passes them all.
    Module->SyncDefaultItems();
    ASSERT_EQ(Module->DefaultItemCount(), TDM_CustomDatRadiators::DefaultItemKinds().size());
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    // This time the module runs the check over its default radiators itself. The value 1 means
    // passed, and the writer must stay empty.
    EXPECT_EQ(Module->CheckData(), 1);
    EXPECT_EQ(writer.Count(), 0);
}

// A radiator that takes the calculated spreading factor of the settings (-1) passes its data check.
TEST_F(DatRadiatorsModuleTest, TheCalculatedSpreadingFactorPassesTheRadiatorsCheck)
{
    // The settings only have to exist: the radiator finds them and takes over their factor because
    // it has none of its own.
    TDM_DatRadiatorsCommon settings;
    ASSERT_DOUBLE_EQ(settings.PF_DefBeta1Pipe->GetAsFloat(), -1);
    Show(QStringLiteral("CZL600"));
    // The -1 lies outside the limits for a typed factor. The check must therefore recognise it as
    // "calculate" before it applies those limits.
    EXPECT_DOUBLE_EQ(Radiator.GetBeta1Pipe(), -1);
    EXPECT_EQ(Module->PF_DBeta1Pipe->GetDisplayText().trimmed(), LoadNumberedText(3447));
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    bool ok = true;
    TCheckCounts counts;
    Radiator.CheckData(ok, counts);
    // Other columns may well report something for this sparse radiator, so neither the flag nor
    // the number of messages is tested, only that none of them concerns the spreading factor.
    for (int i = 0; i < writer.Count(); ++i)
        EXPECT_FALSE(writer.Item(i)->GetStr(0).startsWith(QStringLiteral("!^b"))) << writer.Item(i)->GetText().toStdString();
    // A typed number still meets the limits.
    EXPECT_NE(Module->PF_DBeta1Pipe->CheckText(QStringLiteral("2"), false, false), 0);
    EXPECT_EQ(Module->PF_DBeta1Pipe->CheckText(QStringLiteral("BER."), false, false), 0);
}

TEST_F(DatRadiatorsModuleTest, TheRadiatorReachesItsModuleRecordsAndLabelStyles)
{
    // The radiator was not linked to any record here, so it reaches the module and its records
    // without the help of a link.
    EXPECT_EQ(Radiator.GetDataModule(), Module.get());
    EXPECT_EQ(Radiator.GetTextRecord(), Module->R_Item);
    // The argument selects the label: 0 is the plan, 1 the inside part, 2 the top part, and 3
    // leads to the general styles.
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
    // Declared after the format and therefore restored before it is destroyed. The service set
    // below captures the format by reference, and the fixture's last module is destroyed only
    // after this test body has ended, when the old services are back in place.
    TScopedValue savedServices(ProjectItemServices());
    const auto restoreFolder = qScopeGuard([saved = UserCatalogueFolder()] { SetUserCatalogueFolder(saved); });
    const QStringList names = {QStringLiteral("Grzejniki_Dolna_Etykieta_Dane.lab"),
                               QStringLiteral("Grzejniki_Gorna_Etykieta_Dane.lab"),
                               QStringLiteral("Grzejniki_Rzut_Etykieta_Dane.lab")};
    // Without the label-style format nothing is written. They go to the user's catalogue folder,
    // never to the installed catalogue data.
    SetUserCatalogueFolder(dir.filePath(QStringLiteral("user")));
    // Reset builds the new module first and then destroys the old one. The first call removes the
    // fixture's module, and the second destroys one that was itself created with the user folder
    // already set.
    Module.reset(new TTestRadiators);
    Module.reset(new TTestRadiators);
    for (const QString &name : names)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("user/") + name))) << name.toStdString();

    // From here on the format is available, so the next destruction has to write. The module
    // destroyed by the following reset is the one created just before.
    ProjectItemServices().LabelStyleFileVerInfo = [&format] { return &format; };
    Module.reset(new TTestRadiators);
    for (const QString &name : names)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("user/") + name))) << name.toStdString();
    // The general label styles are a fourth catalogue that is not written with the other three.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("user/Grzejniki_Dane.lab"))));
}

TEST_F(DatRadiatorsModuleTest, DefaultRadiatorsPerTypeSaveAndLoadWithEveryValue)
{
    Module->SyncDefaultItems();
    const int kinds = int(TDM_CustomDatRadiators::DefaultItemKinds().size());
    ASSERT_EQ(Module->DefaultItemCount(), kinds);
    auto *sectional = dynamic_cast<TDatRadiator *>(Module->FindDefaultItem(1));
    auto *bathroom = dynamic_cast<TDatRadiator *>(Module->FindDefaultItem(6));
    ASSERT_NE(sectional, nullptr);
    ASSERT_NE(bathroom, nullptr);
    // The entries differ in kind: a symbol, number texts, the shortage word, a connection and a
    // switch set to 0. A value that the stored form leaves out would be missing after loading.
    sectional->SetD_DisplaySymbol(QStringLiteral("CZL600"));
    sectional->SetD_ForBeta2(QStringLiteral("1,05"));
    sectional->SetD_ForLmax(QStringLiteral("MANGEL"));
    sectional->SetD_Conn(2);
    bathroom->SetD_ForHmax(QStringLiteral("1,8"));
    bathroom->SetD_HasTV(0);
    bathroom->SetD_ForQpr(QStringLiteral("50"));

    TObjectStream stream;
    Module->StorePart(stream);
    // Storing leaves the position at the end, so the stream has to be rewound before it is read.
    stream.SetPosition(0);
    TTestRadiators reopened;
    // The default radiators must exist before loading. The count is compared again afterwards,
    // since loading must fill them and not add a second set.
    reopened.SyncDefaultItems();
    reopened.LoadPart(stream);
    ASSERT_EQ(reopened.DefaultItemCount(), kinds);
    for (int i = 0; i < kinds; ++i) {
        TObjectStream before, after;
        // Both modules store each item again and the bytes are compared. This covers stored values
        // that the test does not name.
        Module->DefaultItem(i)->Store(before);
        reopened.DefaultItem(i)->Store(after);
        EXPECT_EQ(ToHex(after.MemoryData()), ToHex(before.MemoryData())) << i;
    }
    auto *loaded = dynamic_cast<TDatRadiator *>(reopened.FindDefaultItem(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetD_ForLmax(), QStringLiteral("MANGEL"));
    EXPECT_EQ(loaded->GetD_Conn(), 2);
    // A radiator finds the default item of its type in the module.
    TDatRadiator radiator;
    radiator.SetTyp(6);
    // Two modules are alive at this point. The radiator takes its default from the one created
    // last, not from the fixture's module.
    EXPECT_EQ(radiator.GetDefaultDataItem(), reopened.FindDefaultItem(6));
}

// ---------------------------------------------------------------- pick lists, pull-downs, cell styles

// Catches the look-up lists the fields drop down; the chosen text goes back through the field.
class RadiatorPullDownTest : public DatRadiatorsModuleTest {
protected:
    // The opener is shared by the whole program. It is saved and then replaced by one that only
    // notes the request, so no list window appears and a test can inspect what would have been
    // offered.
    RadiatorPullDownTest()
    {
        FSavedOpener = LookUpListOpener();
        LookUpListOpener() = [this](const TLookUpListRequest &request) { Opened.append(request); };
    }
    ~RadiatorPullDownTest() override { LookUpListOpener() = FSavedOpener; }

    // Drops the field's list down; the text chosen later is typed into the field.
    void PullDown(TCustomQXField *field)
    {
        // The callback types the chosen text into the field just as a user would, so the field's
        // setter runs and the radiator receives the value.
        field->PullDown(nullptr, field->GetText(), 0, 0, 0, 0, [field](const QString &text) { field->SetText(text); },
                        nullptr);
    }
    // Chooses the entry of the last list whose text identifier is idStr.
    void Choose(const QString &idStr)
    {
        // ASSERT and FAIL only leave this helper, not the test that called it. The test goes on
        // and its later expectations fail as well.
        ASSERT_FALSE(Opened.isEmpty());
        const TLookUpListRequest &request = Opened.last();
        for (int i = 0; i < request.LookUp->GetCount(); ++i)
            if (request.LookUp->GetItem(i)->GetIdStr() == idStr) {
                // A request states whether it wants the identifier or the caption back. The entry
                // is always searched by identifier, but the text handed over follows that wish.
                const QString text = request.ReturnStr == TReturnStr::rsIdStr ? idStr
                                                                              : request.LookUp->GetItem(i)->GetCaption();
                request.OnSetText(nullptr, text, QString());
                return;
            }
        FAIL() << "no entry " << idStr.toStdString();
    }
    QList<TLookUpListRequest> Opened;

private:
    // Put back by the destructor, so later tests open their lists in the usual way.
    TLookUpListOpener FSavedOpener;
};

TEST_F(RadiatorPullDownTest, NumericEntriesDropDownTheirPickListsAndTakeTheChosenValue)
{
    Show(QStringLiteral("CZL600"));
    const struct {
        TPropertyFloatField *Field;
        TCustomLookUp *List;
        // The identifiers of the entries are texts with a fixed number of decimals: "1.10" finds
        // an entry where "1.1" would not. The radiator must end up with the plain number 1.1.
        const char *Chosen;
        double (TDatRadiatorCustom::*Entered)() const;
        double Value;
    } cases[] = {{Module->PF_DQpr, Catalogue.LUp_Qpr, "25", &TDatRadiatorCustom::GetD_Qpr, 25},
                 {Module->PF_DBeta2, Catalogue.LUp_Beta2Def, "1.10", &TDatRadiatorCustom::GetD_Beta2, 1.1},
                 {Module->PF_DLmax, Catalogue.LUp_Lmax, "1.50", &TDatRadiatorCustom::GetD_Lmax, 1.5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Field->objectName().toStdString());
        Opened.clear();
        PullDown(c.Field);
        // Exactly one request is expected: the field must open its list once, and the list must be
        // the catalogue's own object and not a copy.
        ASSERT_EQ(Opened.size(), 1);
        EXPECT_EQ(Opened[0].LookUp, c.List);
        // Computed numbers are written in the user's notation; the mounting factors are fixed texts.
        QString chosen = QString::fromLatin1(c.Chosen);
        if (c.List == Catalogue.LUp_Lmax)
            chosen.replace(u'.', DecimalSeparator());
        Choose(chosen);
        // The value has passed through text, so a small tolerance is allowed.
        EXPECT_NEAR((Radiator.*c.Entered)(), c.Value, 1e-9);
    }
    // The defaults per kind offer the same lists.
    EXPECT_EQ(Module->PF_DefBeta2->LookUp(), Catalogue.LUp_Beta2Def);
    EXPECT_EQ(Module->PF_DefLmax->LookUp(), Catalogue.LUp_Lmax);
    EXPECT_EQ(Module->PF_DHasTV->LookUp(), Catalogue.LUp_TVCheck);
}

TEST_F(RadiatorPullDownTest, TheNumericPickListsCoverTheirRanges)
{
    const struct {
        TNumLookUp *List;
        // The counts fit even steps: 5 to 100 in 20 entries is a step of 5, 0.10 to 10.00 in 100
        // entries a step of 0.10, and 0.05 to 0.95 in 19 entries a step of 0.05. Only the caption
        // of the length list adds a unit.
        int Count;
        const char *First, *Last, *LastCaption;
    } cases[] = {{Catalogue.LUp_Qpr, 20, "5", "100", "100"},
                 {Catalogue.LUp_Lmax, 100, "0.10", "10.00", "10.00 m"},
                 {Catalogue.LUp_Hmax, 100, "0.10", "10.00", "10.00"},
                 {Catalogue.LUp_dT, 20, "5", "100", "100"},
                 {Catalogue.LUp_Beta1Pipe, 19, "0.05", "0.95", "0.95"}};
    const auto local = [](const char *text) { return QString::fromLatin1(text).replace(u'.', DecimalSeparator()); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.List->objectName().toStdString());
        ASSERT_EQ(c.List->GetCount(), c.Count);
        EXPECT_EQ(c.List->GetItem(0)->GetIdStr(), local(c.First));
        EXPECT_EQ(c.List->GetItem(c.Count - 1)->GetIdStr(), local(c.Last));
        EXPECT_EQ(c.List->GetItem(c.Count - 1)->GetCaption().trimmed(), local(c.LastCaption));
    }
}

TEST_F(RadiatorPullDownTest, TheSizeListOffersTheModelsSizesAfterTheProgramsChoice)
{
    Show(QStringLiteral("CZL600"));
    PullDown(Module->PF_DNL);
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened[0].LookUp, Catalogue.LUp_NL);
    // Opening the list fills it for the model of the linked radiator, so the count is 1 + 3: the
    // program's choice in front of the three sizes.
    ASSERT_EQ(Catalogue.LUp_NL->GetCount(), 4); // "Auswahl der Größe", 4, 6 and 10 elements
    EXPECT_EQ(Catalogue.LUp_NL->GetItem(0)->GetCaption(), LoadNumberedText(461026));
    Choose(QStringLiteral("6"));
    EXPECT_EQ(Radiator.GetD_ForNL().trimmed(), QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(Radiator.GetD_NL(), 6);
    // The program's choice empties the entry again.
    PullDown(Module->PF_DNL);
    // The program's choice has an empty identifier. Choosing it types an empty text, which removes
    // the 6 entered before.
    Choose(QString());
    EXPECT_TRUE(Radiator.GetD_ForNL().trimmed().isEmpty());

    // Without a model there is nothing to offer: a box says so and nothing opens.
    TMessageCapture boxes;
    Opened.clear();
    Show(QString());
    // Show has set the choice to 1; it is taken back so that the radiator has neither a model nor
    // a design request.
    Radiator.SetD_NeedSelectionExt(0);
    PullDown(Module->PF_DNL);
    EXPECT_TRUE(Opened.isEmpty());
    // Boxes are recorded with the low 16 bits of the message number: 198873 - 3 * 65536 = 2265.
    EXPECT_EQ(boxes.OnlyEntry(), 198873 & 0xFFFF);
}

TEST_F(RadiatorPullDownTest, TheSymbolListOffersTheModelsOfTheRadiatorsType)
{
    const struct {
        qint32 Typ;
        // Several types share one selection: 1 and 24 lead to the same list, and so do 3 and 19.
        // Type 15 and an undefined type have no selection of their own and get the list of all
        // models.
        TCatLookUp *Expected;
    } kinds[] = {{1, Catalogue.CatLUp_Czlonowe}, {24, Catalogue.CatLUp_Czlonowe}, {3, Catalogue.CatLUp_PlytoweVK},
                 {19, Catalogue.CatLUp_PlytoweVK}, {2, Catalogue.CatLUp_Plytowe}, {6, Catalogue.CatLUp_Lazienkowe},
                 {22, Catalogue.CatLUp_Scienne}, {15, Catalogue.CatLUp_All1}, {UndefInt, Catalogue.CatLUp_All1}};
    for (const auto &k : kinds)
        EXPECT_EQ(Catalogue.SelectionOfType(k.Typ), k.Expected) << k.Typ;

    Show(QStringLiteral("CZL600"));
    // The type was not entered; it comes from the model CZL600. This is why the shorter list is
    // expected below.
    ASSERT_EQ(Radiator.GetTyp(), 1);
    PullDown(Module->PF_DSymbol);
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened[0].LookUp, Catalogue.CatLUp_Czlonowe);
    // F1 has no handler of its own: it opens the radiator catalogue.
    EXPECT_FALSE(Module->PF_DSymbol->OnHelp);
    // With no handler of its own, the field has to know which catalogue to open.
    EXPECT_EQ(Module->PF_DSymbol->GetEffectiveCat(), Catalogue.Cat());
}

TEST_F(RadiatorPullDownTest, TheSettingsDefaultSymbolOffersTheRadiatorsOfEveryType)
{
    TDM_DatRadiatorsCommon settings;
    PullDown(settings.PF_DefDisplaySymbol);
    ASSERT_EQ(Opened.size(), 1);
    // The settings hold one default for any type, so the list is not narrowed, unlike the one for
    // a single radiator.
    EXPECT_EQ(Opened[0].LookUp, Catalogue.CatLUp_All1);
    Opened[0].OnSetText(nullptr, QStringLiteral("PLY22"), QString());
    EXPECT_EQ(settings.PF_DefDisplaySymbol->GetAsString(), QStringLiteral("PLY22"));
}

TEST_F(RadiatorPullDownTest, TheConnectionListOffersTheVariantsOfTheModel)
{
    // Variants the model lacks stay in the list but are disabled, so being present is not enough.
    // The list is shared by the fields, and its state is that of the last pull-down.
    const auto enabled = [this](qint32 id) {
        const int index = Catalogue.LUp_ConnTypes->IndexOfId(id);
        return index >= 0 && Catalogue.LUp_ConnTypes->GetItem(index)->GetEnabled();
    };
    Show(QStringLiteral("PLY22")); // variants 7 and 16
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(Module->PF_Conn), static_cast<TCustomQXField *>(Module->PF_DConn)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        Opened.clear();
        PullDown(field);
        ASSERT_EQ(Opened.size(), 1);
        EXPECT_EQ(Opened[0].LookUp, Catalogue.LUp_ConnTypes);
        // The undefined entry stands for the model's standard connection and must be selectable
        // whatever the model offers.
        EXPECT_TRUE(enabled(UndefInt)) << "Standard";
        EXPECT_TRUE(enabled(7));
        EXPECT_TRUE(enabled(16));
        EXPECT_FALSE(enabled(0));
        EXPECT_FALSE(enabled(29));
        // For the second field the radiator already holds 16 from the first round; the test shows
        // that both fields write to the same entry.
        Choose(ConnVariantCode(16));
        EXPECT_EQ(Radiator.GetD_Conn(), 16);
    }
    // A radiator without a model may take any variant.
    Show(QStringLiteral("UNBEKANNT"));
    PullDown(Module->PF_DConn);
    // These two were disabled for PLY22. A symbol without a catalogue model gives nothing to
    // compare with, so opening the list has to enable them again.
    EXPECT_TRUE(enabled(0));
    EXPECT_TRUE(enabled(29));
}

TEST_F(DatRadiatorsModuleTest, TheConnectionShowsNothingForARadiatorWithoutData)
{
    // Nothing entered, so no data shown, though the model has a default connection.
    Radiator.SetD_DisplaySymbol(QStringLiteral("PLY22"));
    Radiator.SetD_NeedSelectionExt(0);
    // The symbol is entered and removed again to show that no trace of the model stays behind in
    // the display.
    Radiator.SetD_DisplaySymbol(QString());
    Module->R_Data_Room->LinkObject(&Radiator);
    ASSERT_FALSE(Radiator.GetShowData());
    for (TPropertyLookUpField *field : {Module->PF_Conn, Module->PF_DConn}) {
        EXPECT_TRUE(field->GetDisplayText().trimmed().isEmpty()) << field->objectName().toStdString();
        // The picture must vanish together with the text, or the cell would still hint at a
        // connection.
        EXPECT_EQ(field->GetGlyph(), nullptr);
    }
    Radiator.SetD_DisplaySymbol(QStringLiteral("PLY22"));
    Radiator.SetD_NeedSelectionExt(1);
    Radiator.SetD_Conn(16);
    // Linked again after the changes, so that the fields show the radiator with its new data.
    Module->R_Data_Room->LinkObject(&Radiator);
    EXPECT_EQ(Module->PF_DConn->GetDisplayText().trimmed(), ConnVariantCode(16));
    EXPECT_EQ(Module->PF_Conn->GetDisplayText().trimmed(), ConnVariantCode(16));
    Module->R_Data_Room->LinkObjectSilently(nullptr);
}

TEST_F(DatRadiatorsModuleTest, EntryCellsAreDrawnByTheirStateAndTheRadiatorsDesign)
{
    TScopedValue saved(VisualServices());
    // Only the grey for cells that are not designed gets a colour of its own. Any other style is
    // white, so the two cannot be confused.
    VisualServices().StyleColor = [](const QString &style) -> quint32 {
        return style == QLatin1String("St_Grayed") ? 0x00E2E2E2 : 0x00FFFFFF;
    };
    // The handler answers in two ways: it returns the cell style through its argument and sets the
    // background on the field. The colour therefore has to be read after the call.
    const auto cell = [](TCustomQXField *field) {
        QChar style;
        field->OnGetTabCellStyle(field, style);
        return std::make_pair(style, quint32(field->BackGroundColor()));
    };
    const QChar none;
    const QChar empty(TDM_CustomDatRadiators::KStyleEmpty);
    const QChar series(TDM_CustomDatRadiators::KStyleSeriesSize);

    // Designed by the program: empty entries in style 71 on the normal colour.
    Show(QStringLiteral("CZL600"));
    Radiator.SetD_ForQpr(QStringLiteral("50"));
    Radiator.SetD_Qpr(50);
    // The size was left empty and gets the style for empty entries, while the entered share keeps
    // the null style, which means no special drawing.
    EXPECT_EQ(cell(Module->PF_DNL).first, empty);
    EXPECT_EQ(cell(Module->PF_DQpr).first, none);
    EXPECT_NE(cell(Module->PF_DQpr).second, 0x00E2E2E2u);
    // A series draws its size in style 45.
    Show(QStringLiteral("REIHE"));
    EXPECT_EQ(cell(Module->PF_DNL).first, series);
    // Shown but left to the designer: the not-designed background.
    Show(QStringLiteral("CZL600"));
    // The share and the symbol are still entered, so the radiator goes on showing data. Only the
    // design request is withdrawn, and that alone must turn the background grey.
    Radiator.SetD_NeedSelectionExt(0);
    ASSERT_TRUE(Radiator.GetShowData());
    // The casts give the pointers of different field classes one common type, which a braced list
    // in a range-based for needs.
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(Module->PF_DQpr), static_cast<TCustomQXField *>(Module->PF_DSymbol),
                                  static_cast<TCustomQXField *>(Module->PF_DHasTV)})
        EXPECT_EQ(cell(field).second, 0x00E2E2E2u) << field->objectName().toStdString();
    Radiator.SetD_NeedSelectionExt(1);
    EXPECT_NE(cell(Module->PF_DQpr).second, 0x00E2E2E2u);
}

TEST_F(DatRadiatorsModuleTest, ResultCellsAreMarkedByTheirRatings)
{
    TScopedValue saved(VisualServices());
    // Small distinct numbers serve as colours, so a cell tells which of the three ratings marked
    // it.
    VisualServices().StyleColor = [](const QString &style) -> quint32 {
        if (style == QLatin1String("St_QTooHi"))
            return 0x01;
        if (style == QLatin1String("St_QTooLow"))
            return 0x02;
        if (style == QLatin1String("St_SizeTooHi"))
            return 0x03;
        return 0x00FFFFFF;
    };
    const auto marked = [](TCustomQXField *field) {
        QChar style;
        field->OnGetTabCellStyle(field, style);
        return quint32(field->BackGroundColor());
    };
    Show(QStringLiteral("CZL600"));
    // Output: 1000 W required; delivered outputs give "OK", "Zu niedrig" and "Zu hoch".
    const struct {
        double Delivered;
        // A 0 stands for "neither of the two output colours". The normal background is not
        // compared as such, which leaves its value open.
        quint32 Colour;
        bool Glyph;
    } outputs[] = {{990, 0, true}, {900, 0x02, true}, {1300, 0x01, true}};
    Radiator.SetR_Q(1000);
    for (const auto &o : outputs) {
        // The rating compares delivered with required output: 990 of 1000 is close enough, 900 is
        // too low and 1300 too high. The glyph appears for each of these ratings, not just for the
        // bad ones.
        Radiator.SetR_Qr(o.Delivered);
        const quint32 colour = marked(Module->PF_RQr);
        if (o.Colour)
            EXPECT_EQ(colour, o.Colour) << o.Delivered;
        else
            EXPECT_FALSE(colour == 0x01 || colour == 0x02) << o.Delivered;
        EXPECT_NE(Module->PF_RQr->GetGlyph(), nullptr) << o.Delivered;
    }
    Radiator.SetR_Qr(UndefReal);
    EXPECT_EQ(Module->PF_RQr->GetGlyph(), nullptr) << "no rating, no glyph";

    // Length above Lmax and height above Hmax: too large.
    Radiator.SetD_ForLmax(QStringLiteral("1"));
    Radiator.SetD_Lmax(1);
    Radiator.SetD_ForHmax(QStringLiteral("0,5"));
    Radiator.SetD_Hmax(0.5);
    Radiator.SetR_L(1.2);
    Radiator.SetR_H(0.6);
    // The rating 2 means too large: the length 1.2 exceeds the limit 1, and the height 0.6 exceeds
    // 0.5. The colours below depend on these ratings, so they are asserted first.
    ASSERT_EQ(Radiator.GetR_LMaxFulfilled(), 2);
    ASSERT_EQ(Radiator.GetR_HMaxFulfilled(), 2);
    EXPECT_EQ(marked(Module->PF_RL), 0x03u);
    EXPECT_EQ(marked(Module->PF_RH), 0x03u);
    // With 0.8 and 0.4 both limits are kept, and the marks set by the previous call have to
    // disappear again.
    Radiator.SetR_L(0.8);
    Radiator.SetR_H(0.4);
    EXPECT_NE(marked(Module->PF_RL), 0x03u);
    EXPECT_NE(marked(Module->PF_RH), 0x03u);
}

TEST_F(DatRadiatorsModuleTest, DefaultRadiatorsAreKeptForTheCataloguesRadiatorTypes)
{
    // Every type of the catalogue's selections has its default radiator; the switch and the
    // vertical pipes have none.
    Module->SyncDefaultItems();
    TCustomLookUp *kinds = Module->SLUp_DefItemsTyp;
    // Equal counts together with the search for each kind show that the list holds these kinds and
    // no others.
    ASSERT_EQ(kinds->GetCount(), TDM_CustomDatRadiators::DefaultItemKinds().size());
    for (qint32 kind : TDM_CustomDatRadiators::DefaultItemKinds()) {
        EXPECT_TRUE(kinds->HasId(kind)) << kind;
        EXPECT_TRUE(Catalogue.SLUp_All->HasId(kind)) << kind;
        EXPECT_NE(Module->FindDefaultItem(kind), nullptr) << kind;
    }
    // These ids must be missing from both the list and the default radiators, so a search for them
    // has to cope with a null result.
    for (qint32 kind : {255, 15, 16, 17, 18}) {
        EXPECT_FALSE(kinds->HasId(kind)) << kind;
        EXPECT_EQ(Module->FindDefaultItem(kind), nullptr) << kind;
    }
    // The captions are the catalogue's type names.
    const int bathroom = kinds->IndexOfId(6);
    ASSERT_GE(bathroom, 0);
    EXPECT_EQ(kinds->GetItem(bathroom)->GetCaption(), QString::fromUtf8("Badezimmer-Heizkörper"));
}

TEST_F(DatRadiatorsModuleTest, DesignEntriesRecalculateTheRoomAndOtherEntriesCheckTheRadiator)
{
    TScopedValue saved(ProjectItemServices());
    int calculations = 0;
    // Replaces the calculation of the room by a counter, so the test sees only whether one was
    // asked for.
    ProjectItemServices().CalcCurrentRoom = [&calculations] { ++calculations; };
    Show(QStringLiteral("CZL600"));
    const struct {
        TCustomQXField *Field;
        const char *Text;
        // The output, size, factor and symbol influence the design and must start a calculation. A
        // remark or a room symbol changes nothing that is calculated.
        bool Calculates;
    } cases[] = {{Module->PF_DQpr, "50", true},       {Module->PF_DNL, "6", true},
                 {Module->PF_DBeta2, "1", true},      {Module->PF_DSymbol, "PLY22", true},
                 {Module->PF_DRemarks, "Fenster", false}, {Module->PF_DRoomSymbol, "R1", false}};
    for (const auto &c : cases) {
        const int before = calculations;
        // SetText takes the path of a user's entry. Setting the radiator directly would not bring
        // the module into play.
        c.Field->SetText(QString::fromLatin1(c.Text));
        EXPECT_EQ(calculations > before, c.Calculates) << c.Field->objectName().toStdString();
    }
    // A remark checks the radiator into the diagnostics: its size does not fit its model.
    Radiator.SetD_DisplaySymbol(QStringLiteral("CZL600"));
    // Written past the field's check, so the mismatch is only noticed when the next entry has the
    // radiator checked.
    Radiator.SetD_ForNL(QStringLiteral("7"));
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    const int before = calculations;
    Module->PF_DRemarks->SetText(QStringLiteral("Nische"));
    EXPECT_EQ(calculations, before);
    ASSERT_GE(writer.Count(), 1);
    // The message bears the same prefix as a full data check, so the user finds it in the same
    // place.
    EXPECT_EQ(writer.Item(0)->MsgId(), 460530);
}

TEST_F(DatRadiatorsModuleTest, EmptyingTheItemsDropsTheRoomTablesRow)
{
    Module->R_Data_Room->LinkObject(&Radiator);
    // Confirms that the row has taken the item record along before the items are emptied.
    ASSERT_EQ(Module->R_Item->LinkedObject(), &Radiator);
    // The row must be released here, since it would otherwise keep pointing to a radiator that the
    // module has dropped. The fixture's radiator itself lives on.
    Module->ClearDrawnItems();
    EXPECT_EQ(Module->R_Data_Room->LinkedObject(), nullptr);
}

TEST_F(DatRadiatorsModuleTest, ResettingTheItemsTableDropsTheRoomTablesRowAndKeepsTheDrawnItems)
{
    TLevelDrawnObject object;
    // The object lives on the test's stack. It is taken out of the module by ClearDrawnItems
    // below, before it goes out of scope.
    Module->AddDrawnItem(&object);
    Module->R_Data_Room->LinkObject(&Radiator);
    // Resetting the table only releases the row; the drawn item is still counted afterwards.
    // ClearDrawnItems does both, which is what tells the two calls apart.
    Module->ResetItemsTable();
    EXPECT_EQ(Module->R_Data_Room->LinkedObject(), nullptr);
    EXPECT_EQ(Module->DrawnItemCount(), 1);
    Module->R_Data_Room->LinkObject(&Radiator);
    Module->ClearDrawnItems();
    EXPECT_EQ(Module->R_Data_Room->LinkedObject(), nullptr);
    EXPECT_EQ(Module->DrawnItemCount(), 0);
}

TEST_F(DatRadiatorsModuleTest, TheLevelIsGreyedWithoutPlanObjectAndKeptByIt)
{
    // Asks the field's handler anew at each call, as the style changes with the objects attached
    // to the radiator.
    const auto style = [this] {
        QChar style;
        Module->PF_FRLevel0->OnGetTabCellStyle(Module->PF_FRLevel0, style);
        return style;
    };
    const QChar greyed(TDM_CustomDatRadiators::KStyleSeriesSize);
    Show(QStringLiteral("CZL600"));
    EXPECT_EQ(style(), greyed);
    // On the riser diagram only: still no plan object.
    Radiator.SetDiagramObject(new TLevelDrawnObject);
    // The level belongs to the object on the plan, so a diagram object alone does not make the
    // field usable.
    EXPECT_EQ(style(), greyed);
    auto *plan = new TLevelDrawnObject;
    Radiator.SetPlanObject(plan);
    // With a plan object the cell is no longer greyed, but no level has been entered yet, so it
    // counts as empty.
    EXPECT_EQ(style(), QChar(TDM_CustomDatRadiators::KStyleEmpty));
    Module->PF_FRLevel0->SetText(QStringLiteral("0.15"));
    // The entry ends up in the plan object, at index 0 of its heights, and the radiator reads it
    // back from there. Without a plan object there would be no place to keep it.
    EXPECT_DOUBLE_EQ(plan->Heights.at(0), 0.15);
    EXPECT_DOUBLE_EQ(Radiator.GetFRLevel0(), 0.15);
    EXPECT_EQ(style(), QChar());
    // The lower limit of -1000 still belongs to the range, while 1000.01 is already beyond the
    // upper one.
    for (const auto &[text, passes] : {std::pair{"-1000", true}, std::pair{"1000.01", false}})
        EXPECT_EQ(Module->PF_FRLevel0->CheckText(QString::fromLatin1(text), false, false) == 0, passes) << text;
}

TEST_F(DatRadiatorsModuleTest, TheDrawingActionsFollowTheActivePlan)
{
    QAction *creation = Module->act_AutRadiatorsCreation;
    QAction *connection = Module->act_AutRadiatorConnection;
    EXPECT_EQ(creation->text(), QString::fromUtf8("Heizkörper unter Außenfenstern automatisch erstellen"));
    EXPECT_EQ(connection->text(), QString::fromUtf8("Den Heizkörper mit dem Leitungsnetz verbinden."));
    EXPECT_EQ(connection->toolTip(), QString::fromUtf8("Den Heizkörper automatisch mit dem vorhandenen Leitungsnetz verbinden."));
    for (QAction *action : {creation, connection})
        EXPECT_EQ(action->property("Category").toString(), QStringLiteral("Draw"));
    // The sequence goes on, off and on again, so an action that is disabled once and then stays so
    // would be noticed.
    for (bool editable : {true, false, true}) {
        Module->UpdateActions(editable);
        EXPECT_EQ(creation->isEnabled(), editable);
        // The connection action does not follow the plan's state: it stays disabled even when the
        // plan can be edited.
        EXPECT_FALSE(connection->isEnabled());
    }
}

TEST_F(DatRadiatorsModuleTest, TheRemainingItemFieldsShowTheRadiator)
{
    // The shell's look-ups, the move/scale key in the block-editing mode only.
    {
        TLookUp hiLo, hiLo2, checkExt;
        // Declared after the look-ups, so the old services return before the look-ups they refer
        // to are destroyed.
        TScopedValue savedServices(ProjectItemServices());
        hiLo.setObjectName(QStringLiteral("LUp_HiLo"));
        hiLo2.setObjectName(QStringLiteral("LUp_HiLo2"));
        checkExt.setObjectName(QStringLiteral("LUp_CheckExtGreenShort"));
        // Serves the look-ups by object name, the way the module asks for them. An unknown name
        // gives null, which the module has to accept for any other list it wants.
        ProjectItemServices().SystemLookUp = [&](const QString &name) -> TCustomLookUp * {
            for (TLookUp *lookUp : {&hiLo, &hiLo2, &checkExt})
                if (lookUp->objectName() == name)
                    return lookUp;
            return nullptr;
        };
        for (bool blockEditing : {false, true}) {
            ProjectItemServices().BlockEditingMode = [blockEditing] { return blockEditing; };
            // Built anew in each round, after the services are set, because the module decides
            // during construction which fields it creates and which look-ups they receive.
            TTestRadiators module;
            EXPECT_EQ(module.PF_MoveScaleIdStr != nullptr, blockEditing);
            EXPECT_EQ(module.PF_LMaxFulfilled->LookUp(), &hiLo);
            EXPECT_EQ(module.PF_HMaxFulfilled->LookUp(), &hiLo);
            EXPECT_EQ(module.PF_PowerSuccess->LookUp(), &hiLo2);
            EXPECT_EQ(module.PF_NeedSelection_EXT->LookUp(), &checkExt);
            EXPECT_FALSE(module.PF_ConnectionSystem->GetVisible());
            EXPECT_FALSE(module.PF_R_Nind->GetVisible());
            // Both values can be worked out from the radiator at any time, so they are kept out of
            // the stored data.
            EXPECT_FALSE(module.PF_ShowData->GetStoreEnabled());
            EXPECT_FALSE(module.PF_PowerSuccess->GetStoreEnabled());
            module.R_Item->LinkObjectSilently(nullptr);
        }
    }

    Show(QStringLiteral("CZL600"));
    Radiator.SetD_ForNL(QStringLiteral("6"));
    Radiator.SetD_NL(6);
    Radiator.SetR_Q(200);
    Radiator.SetR_Qr(260);
    EXPECT_TRUE(Module->PF_ShowData->GetAsBoolean());
    EXPECT_EQ(Module->PF_NLStr->GetDisplayText().trimmed(), Radiator.GetNLStr());
    EXPECT_EQ(Module->PF_DDescription->GetDisplayText().trimmed(), QString::fromUtf8("Gliederheizkörper 600"));
    // The delivered 260 is 1.3 times the required 200, which is rated 2, too high. It is the same
    // ratio as the 1300 to 1000 in the test of the result cells.
    EXPECT_EQ(Module->PF_PowerSuccess->GetAsInteger(), 2);
    // These fields only show what the catalogue or the calculation supplies, so typing into them
    // must not be possible.
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(Module->PF_DProducer), static_cast<TCustomQXField *>(Module->PF_DDescription),
                                  static_cast<TCustomQXField *>(Module->PF_NLStr), static_cast<TCustomQXField *>(Module->PF_LMaxFulfilled)})
        EXPECT_TRUE(field->GetReadOnly()) << field->objectName().toStdString();
}

} // namespace
