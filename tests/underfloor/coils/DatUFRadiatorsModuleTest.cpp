/*
 * Tests the editing module for underfloor coils through a single coil linked to its record. Text
 * entered in a field ends up in the coil, and values set on the coil show up in the fields, so
 * most tests write on one side and read on the other. Check, colour, glyph and drop-down handlers
 * are called directly, with message boxes and opened lists captured instead of shown. The
 * remaining tests cover the stored layout of the coils part and the columns of the room table.
 * Links to a coil or construction must be dropped before the linked object is destroyed, which
 * decides the order of set-up and clean-up.
 */
#include "OpenedLookUpLists.h"
#include "TestSupport.h"

#include "MessageCapture.h"
#include "UFCoilTestFloor.h"

#include "controls/VisualServices.h"
#include "lib/messages/CheckResult.h"
#include "catalogue/variables/CatVarItem.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/variables/VarCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/parts/DatVar.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXField.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/coils/DatUFRadiator.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/systems/DatUFRadSystem.h"

namespace {

class DatUFRadiatorsModuleTest : public ::testing::Test {
protected:
    // LinkObject makes the fields of R_Item work on Coil; without it the entries made in the tests
    // would not reach the coil. The last check result is shared state, so what an earlier test
    // left there is cleared.
    DatUFRadiatorsModuleTest()
    {
        RegisterMaterialClasses();
        Coil.SetD_NeedSelectionExt(1);
        Module.R_Item->LinkObject(&Coil);
        ClearCheckResult();
    }
    ~DatUFRadiatorsModuleTest() override
    {
        Module.R_Item->LinkObjectSilently(nullptr);
        Coil.SetLinkedCatItem(nullptr);
    }

    // Declared before Module and therefore destroyed after it, so the coil outlives the module
    // whose record is linked to it.
    TDatUFRadiator Coil;
    TDM_DatUFRadiators Module;
};

} // namespace

TEST_F(DatUFRadiatorsModuleTest, ThePeripheralZoneMayNotExceedTheCoilArea)
{
    Module.PF_DA->SetAsString(QStringLiteral("20"));
    ASSERT_DOUBLE_EQ(Coil.GetA(), 20);
    // The limit has a small tolerance: with a total area of 20, an entry of 20.001 still passes
    // and 20.01 is refused. "Ber." means that the value is calculated, so there is no number to
    // compare.
    EXPECT_EQ(Module.PF_DApCheckText(Module.PF_DAp, QStringLiteral("20"), false, false), 0);
    EXPECT_EQ(Module.PF_DApCheckText(Module.PF_DAp, QStringLiteral("20.001"), false, false), 0);
    EXPECT_EQ(Module.PF_DApCheckText(Module.PF_DAp, QStringLiteral("Ber."), false, false), 0);
    EXPECT_EQ(Module.PF_DApCheckText(Module.PF_DAp, QStringLiteral("20.01"), false, false), ckCustomMessage);
    // The message carries both areas; the program's %3.1F keeps three characters: " 20".
    EXPECT_DOUBLE_EQ(LastCheckResult().GetReal(0), 20.01);
    EXPECT_DOUBLE_EQ(LastCheckResult().GetReal(1), 20);
    const QString text = LastCheckResult().GetText();
    EXPECT_TRUE(text.contains(QStringLiteral("A!-p!= = !B 20!b"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gesamtfläche A = !B 20!b"))) << text.toStdString();
}

TEST_F(DatUFRadiatorsModuleTest, AnAreaAndAShareOfTheRoomExcludeEachOther)
{
    Module.PF_DApr->SetAsString(QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(Coil.GetD_Apr(), 40);
    // Entering an area clears the share together with its formula text; a formula left behind
    // would still describe the share that no longer applies. The reverse entry below clears the
    // area in the same way.
    Module.PF_DA->SetAsString(QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(Coil.GetD_A(), 12);
    EXPECT_TRUE(IsUndefinedReal(Coil.GetD_Apr()));
    EXPECT_TRUE(Coil.GetD_ForApr().trimmed().isEmpty());
    Module.PF_DApr->SetAsString(QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(Coil.GetD_Apr(), 50);
    EXPECT_TRUE(IsUndefinedReal(Coil.GetD_A()));
}

TEST_F(DatUFRadiatorsModuleTest, DnZeroEmptiesTheFieldAndPasses)
{
    // Starts from a real DN, so that the empty text afterwards proves that the 0 removed it.
    Module.PF_DDN->SetText(QStringLiteral("20"));
    EXPECT_EQ(Coil.GetD_DnPrim(), 20);
    // Zero means "no DN" and is not kept as a number; blanks around it do not matter.
    Module.PF_DDN->SetText(QStringLiteral(" 0 "));
    EXPECT_TRUE(Coil.GetD_ForDNPrim().isEmpty());
    EXPECT_EQ(Module.PF_DDNCheckText(Module.PF_DDN, QStringLiteral("0"), false, false), 0);
}

TEST_F(DatUFRadiatorsModuleTest, ADnWithoutConstructionOrPipeIsNamedButAccepted)
{
    TBoxCapture boxes;
    // The result is 0 in both calls: the box only informs the user and does not refuse the entry.
    // The first number stands for a missing construction, the second for a construction without a
    // pipe.
    EXPECT_EQ(Module.PF_DDNCheckText(Module.PF_DDN, QStringLiteral("20"), false, false), 0);
    ASSERT_EQ(boxes.Numbers, QList<qint64>{198988});
    TCatUFRadiatorItem construction;
    Coil.SetLinkedCatItem(&construction);
    EXPECT_EQ(Module.PF_DDNCheckText(Module.PF_DDN, QStringLiteral("20"), false, false), 0);
    // The capture accumulates, so the number from the first call is still in front.
    EXPECT_EQ(boxes.Numbers, (QList<qint64>{198988, 198989}));
}

TEST_F(DatUFRadiatorsModuleTest, ASpacingTheSystemDoesNotOfferIsAccepted)
{
    TCatUFRadiatorItem construction;
    Coil.SetLinkedCatItem(&construction);
    // A spacing outside the system's list, such as 0.33, is no error, and neither is an empty or
    // calculated one. Only text that cannot be evaluated is refused, like the unfinished formula
    // "0.1+" below.
    for (const char *text : {"0.33", "0.1", "Ber.", ""})
        EXPECT_EQ(Module.PF_DTCheckText(Module.PF_DT, QString::fromLatin1(text), false, false), 0) << text;
    EXPECT_EQ(Module.PF_DTCheckText(Module.PF_DT, QStringLiteral("0.1+"), false, false), ckInvalidValue);
}

TEST_F(DatUFRadiatorsModuleTest, TypingACoveringResistanceChoosesTheOwnValueEntry)
{
    // Starts with a covering chosen from the list and its resistance of 0.1. The typed 0.05 must
    // replace both: the choice moves to the own-value entry and the looked-up resistance becomes
    // undefined, so the two cannot contradict each other.
    Coil.SetD_FloorCovering(3);
    Coil.SetFromLUp_FloorCoveringResistance(0.1);
    Module.PF_FloorCoveringResistance->SetAsFloat(0.05);
    EXPECT_EQ(Coil.GetD_FloorCovering(), TDatUFRadiatorCustom::KOwnCovering);
    EXPECT_DOUBLE_EQ(Coil.GetFloorCoveringResistance(), 0.05);
    EXPECT_TRUE(IsUndefinedReal(Coil.GetFromLUp_FloorCoveringResistance()));
}

TEST_F(DatUFRadiatorsModuleTest, AutomaticModeGreysTheDesignerCellsAndLocksTheEditingFields)
{
    Module.SetAutoMode(true);
    const QList<TCustomQXField *> fields = Module.AutoModeFields();
    // The fourteen editing fields, the row's hidden design switch among them.
    EXPECT_EQ(fields.size(), 14);
    EXPECT_TRUE(fields.contains(Module.PF_NeedSelection));
    for (TCustomQXField *field : fields)
        EXPECT_TRUE(field->GetReadOnly()) << field->objectName().toStdString();
    const qint32 grey = qint32(StyleColor(QStringLiteral("St_Grayed")));
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(Module.PF_DA), static_cast<TCustomQXField *>(Module.PF_DT),
                                  static_cast<TCustomQXField *>(Module.PF_DSymbol)}) {
        // The handler reports in two ways: it writes the style character into its argument and
        // sets the background colour on the field itself.
        QChar style;
        field->OnGetTabCellStyle(field, style);
        EXPECT_EQ(field->BackGroundColor(), grey) << field->objectName().toStdString();
        EXPECT_EQ(style, QChar(TDM_CustomDatUFRadiators::KStyleEmpty)) << field->objectName().toStdString();
    }
    // Leaving the mode must unlock every field that it locked, so the list taken earlier is used
    // again.
    Module.SetAutoMode(false);
    for (TCustomQXField *field : fields)
        EXPECT_FALSE(field->GetReadOnly()) << field->objectName().toStdString();
    // The colour is only worked out when the handler runs, so it has to be called once more before
    // the grey can be seen to be gone.
    QChar style;
    Module.PF_DA->OnGetTabCellStyle(Module.PF_DA, style);
    EXPECT_NE(Module.PF_DA->BackGroundColor(), grey);
}

TEST_F(DatUFRadiatorsModuleTest, DeficitAndTheColourOfTheOutputSuccess)
{
    struct TCase {
        double Q, Qr, Deficit;
        const char *Style; // none: the field's own colour
    };
    // The deficit is Q minus Qr: 1000 - 1100 = -100 is a surplus small enough to stay uncoloured,
    // -300 counts as too high and +200 as too low. If Q is undefined, the deficit is undefined too
    // and nothing is coloured.
    for (const TCase &c : {TCase{1000, 1100, -100, nullptr}, TCase{1000, 1300, -300, "St_QTooHi"},
                           TCase{1000, 800, 200, "St_QTooLow"}, TCase{UndefReal, 800, UndefReal, nullptr}}) {
        Coil.SetR_Q(c.Q);
        Coil.SetR_Qr(c.Qr);
        EXPECT_EQ(Module.PF_RQdef->GetAsFloat(), c.Deficit) << c.Qr;
        for (TCustomQXField *field : {static_cast<TCustomQXField *>(Module.PF_RQr),
                                      static_cast<TCustomQXField *>(Module.PF_RQdef)}) {
            QChar style;
            // The handler changes the field itself, so the colour from the previous case would
            // otherwise be taken for the field's own.
            field->RestoreBackGroundColor();
            const qint32 own = field->BackGroundColor();
            field->OnGetTabCellStyle(field, style);
            if (c.Style)
                EXPECT_EQ(field->BackGroundColor(), qint32(StyleColor(QString::fromLatin1(c.Style)))) << c.Qr;
            else
                EXPECT_EQ(field->BackGroundColor(), own) << c.Qr;
        }
    }
}

TEST_F(DatUFRadiatorsModuleTest, CalculatedAndAutomaticValuesReadAsSuch)
{
    // A fresh coil has none of these values, and each field shows a word in place of an empty
    // cell: "Ber." for calculated numbers, "Auto." for rooms found automatically.
    EXPECT_EQ(Module.PF_DT->GetDisplayText(), QStringLiteral("Ber."));
    EXPECT_EQ(Module.PF_DdTPrim->GetDisplayText(), QStringLiteral("Ber."));
    EXPECT_EQ(Module.PF_DRoomSymbol->GetDisplayText(), QStringLiteral("Auto."));
    EXPECT_EQ(Module.PF_DRoomUnderSymbol->GetDisplayText(), QStringLiteral("Auto."));
    Module.PF_DT->SetAsString(QStringLiteral("0.15"));
    EXPECT_NE(Module.PF_DT->GetDisplayText(), QStringLiteral("Ber."));
    // Set on the coil and not through the field, which shows that the display text is read from
    // the linked coil.
    Coil.SetD_RoomUnderDisplaySymbol(QStringLiteral("K1"));
    EXPECT_EQ(Module.PF_DRoomUnderSymbol->GetDisplayText(), QStringLiteral("K1"));
}

// The coils part ends with the project's construction catalogue. A file written before ended the
// part after the default items, with the int32 zeros of the results-printout part and of pass 2
// behind it (or nothing); it still opens, and the next save writes the catalogue.
TEST_F(DatUFRadiatorsModuleTest, TheCoilsPartEndsWithItsConstructionsAndOlderFilesStillOpen)
{
    auto *own = new TCatUFRadiatorItem;
    own->SetSymbol(QStringLiteral("EIGEN"));
    ASSERT_GE(Module.Cat->AddItem(own, false), 0);
    TObjectStream out;
    Module.StorePart(out);
    const QByteArray part = out.MemoryData();
    TObjectStream olderOut;
    // The qualified call bypasses the override and writes only what the base class stores, which
    // is exactly the older layout.
    Module.TDM_CustomDatForGraphItem::StorePart(olderOut);
    const QByteArray older = olderOut.MemoryData();
    // The new layout only appends to the older one, so everything before the catalogue is read the
    // same way in both.
    ASSERT_TRUE(part.startsWith(older));
    ASSERT_GT(part.size(), older.size() + 12);
    // Twenty zero bytes, as five int32 zeros, stand in for the parts that follow. The loader has
    // to recognise that they are not a catalogue and leave them unread.
    const QByteArray following(5 * 4, '\0');

    const struct {
        const char *Name;
        QByteArray Bytes;
        // The bytes that must remain for the next part once this one is loaded. Taking too many or
        // too few would shift everything read afterwards.
        qint64 Left;
        qint32 Items;
    } cases[] = {
        {"own layout", part + following, following.size(), 1},
        {"own layout at the end", part, 0, 1},
        {"older file", older + following, following.size(), 0},
        {"older file at the end", older, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Without clearing, the item loaded by an own-layout case would still be there when an
        // older file is expected to give none.
        Module.ClearData(1);
        ASSERT_EQ(Module.Cat->GetCount(), 0) << "a new project has no constructions of its own";
        TObjectStream in;
        in.Write(c.Bytes.constData(), c.Bytes.size());
        // Writing leaves the position at the end, so the stream is rewound before loading.
        in.SetPosition(0);
        Module.LoadPart(in);
        EXPECT_EQ(in.BytesLeft(), c.Left);
        ASSERT_EQ(Module.Cat->GetCount(), c.Items);
        if (c.Items)
            EXPECT_EQ(Module.Cat->GetItem(0)->GetSymbol(), QStringLiteral("EIGEN"));
    }
    // The last case loaded an older file and left the catalogue empty. It is written all the same,
    // so one save is enough to bring the part to the new layout.
    TObjectStream again;
    Module.StorePart(again);
    EXPECT_TRUE(again.MemoryData().startsWith(older));
    EXPECT_GT(again.MemoryData().size(), older.size()) << "the catalogue is written";
}

TEST_F(DatUFRadiatorsModuleTest, SpacingAndDnListsComeFromTheConstructionsSystem)
{
    TUFCoilTestFloor floor; // with its construction module, whose lists the pick lists fill
    ASSERT_NE(DM_CatUFRadiators(), nullptr);
    std::unique_ptr<TCatUFRadiatorItem> construction = floor.NewConstruction();
    // Records each request to open a list instead of showing it. The two references below follow
    // the count and the latest request as they change.
    TOpenedLookUpLists lists;
    int &opened = lists.Count;
    TLookUpListRequest &seen = lists.Last;
    const auto entries = [](const TLookUp *lookUp) {
        QStringList list;
        for (int i = 0; i < lookUp->GetCount(); ++i)
            list << lookUp->GetItem(i)->GetCaption();
        return list;
    };
    QString chosen;
    const auto choose = [&chosen](const QString &text) { chosen = text; };
    {
        // No construction: the designer is told, nothing opens.
        TBoxCapture boxes;
        // Each of the three fields reports the missing construction with its own box, hence the
        // same number three times.
        for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{Module.PF_DT, Module.PF_DTp, Module.PF_DDN})
            field->PullDown(nullptr, QString(), 0, 0, 0, 0, choose, nullptr);
        EXPECT_EQ(boxes.Numbers, (QList<qint64>{198988, 198988, 198988}));
        EXPECT_EQ(opened, 0);
    }
    Coil.SetLinkedCatItem(construction.get());
    TDatUFRadSystem *system = construction->GetUFRadSystem();
    // Switches off a single spacing for a single DN, so the two cases below must give different
    // lists.
    system->FindDnItem(20)->SetState(3, 0); // 0.20 off for DN 20
    const struct {
        const char *Dn;
        TCustomQXField *Field;
        QStringList Expected;
    } cases[] = {
        {"20", Module.PF_DT, {"Berechnen", "0.100", "0.150", "0.250", "0.300"}},
        {"16", Module.PF_DTp, {"Berechnen", "0.100", "0.150", "0.200", "0.250", "0.300"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Dn);
        // The DN is entered before the list opens, because the offered spacings depend on it.
        Module.PF_DDN->SetText(QString::fromLatin1(c.Dn));
        opened = 0;
        ASSERT_TRUE(c.Field->PullDown(nullptr, QString(), 0, 0, 0, 0, choose, nullptr));
        ASSERT_EQ(opened, 1);
        EXPECT_EQ(seen.LookUp, DM_CatUFRadiators()->LUp_T);
        EXPECT_EQ(entries(DM_CatUFRadiators()->LUp_T), c.Expected);
        // Help opens the same list.
        c.Field->ShowHelp(nullptr, QString(), choose, nullptr);
        EXPECT_EQ(opened, 2);
    }
    // "Berechnen" hands back an empty text: the spacing is calculated again.
    chosen = QStringLiteral("x");
    seen.OnSetText(nullptr, DM_CatUFRadiators()->LUp_T->GetItem(0)->GetIdStr(), QString());
    EXPECT_TRUE(chosen.isEmpty());

    // Starts the count again for the DN list, which offers the system's own diameters after a
    // heading entry for the standard DN.
    opened = 0;
    ASSERT_TRUE(Module.PF_DDN->PullDown(nullptr, QString(), 0, 0, 0, 0, choose, nullptr));
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(seen.LookUp, DM_CatUFRadiators()->LUp_Dn);
    EXPECT_EQ(entries(DM_CatUFRadiators()->LUp_Dn),
              QStringList({QStringLiteral("Standard dn"), QStringLiteral("16"), QStringLiteral("20")}));
    seen.OnSetText(nullptr, QStringLiteral("16"), QString());
    EXPECT_EQ(chosen, QStringLiteral("16"));
    // The construction is destroyed at the end of this body, while Coil belongs to the fixture and
    // lives on, so the link has to go first.
    Coil.SetLinkedCatItem(nullptr);
}

// Each rating is a hidden field of its own, left out of the stored record, and marks its result.
TEST_F(DatUFRadiatorsModuleTest, TheResultRatingsAreHiddenFieldsThatMarkTheirResults)
{
    // Pairs each rating with the result it marks and with the coil property it reads. A rating
    // wired to the wrong property or result would fail in its row.
    const struct {
        TPropertyLookUpField *Rating;
        TPropertyFloatField *Result;
        const char *Property;
    } cases[] = {
        {Module.PF_LPipeMaxFulfilled, Module.PF_LPipetot, "R_LPipeMaxFulfilled"},
        {Module.PF_dPmaxFulfilled, Module.PF_RdP, "R_dPmaxFulfilled"},
        {Module.PF_QgFulfilled, Module.PF_RQrIntensity, "R_QgTopFulfilled"},
        {Module.PF_QgpFulfilled, Module.PF_RQrpIntensity, "R_QgpTopFulfilled"},
        {Module.PF_RTfloorExtrFulfilled, Module.PF_RTfloorExtr, "R_TfloorExtrFulfilled"},
        {Module.PF_RTfloorExtr_pFulfilled, Module.PF_RTfloorExtr_p, "R_TfloorExtr_pFulfilled"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Property);
        EXPECT_FALSE(c.Rating->GetVisible());
        EXPECT_FALSE(c.Rating->GetStoreEnabled());
        for (qint32 rating : {0, 1, 2}) {
            // The rating is written to the coil by property name, as it has no entry of its own in
            // the record's visible fields.
            ASSERT_TRUE(Coil.WritePublished(QString::fromLatin1(c.Property), rating));
            EXPECT_EQ(c.Rating->GetAsInteger(), rating);
            QPixmap *glyph = nullptr;
            // Starts at -1, which is no rating, so a handler that leaves it untouched is noticed
            // even for rating 0.
            qint64 id = -1;
            bool useDefaultProc = true;
            c.Result->OnGetGlyph(c.Result, true, glyph, id, useDefaultProc);
            EXPECT_EQ(id, rating);
            c.Result->RestoreBackGroundColor();
            const qint32 own = c.Result->BackGroundColor();
            QChar style;
            c.Result->OnGetTabCellStyle(c.Result, style);
            // The glyph tells all three ratings apart, but only 2 changes the background; 0 and 1
            // keep the field's own colour.
            if (rating == 2)
                EXPECT_EQ(c.Result->BackGroundColor(), qint32(StyleColor(QStringLiteral("St_SizeTooHi"))));
            else
                EXPECT_EQ(c.Result->BackGroundColor(), own);
        }
    }
    EXPECT_FALSE(Module.PF_PowerSuccess->GetStoreEnabled());
}

// The row shows the coil's type; both room symbols choose a room where the rooms part offers one.
TEST_F(DatUFRadiatorsModuleTest, TypeAndRoomSymbolsOfTheRow)
{
    Coil.SetTyp(150);
    EXPECT_EQ(Module.PF_DTyp->GetAsInteger(), 150);
    EXPECT_TRUE(Module.PF_DTyp->GetReadOnly());

    // A reference to a chooser shared by all modules, not a copy. The previous one is saved
    // because the changes below would otherwise last beyond this test.
    auto &chooser = TDM_CustomDatUFRadiators::RoomChooser();
    const auto saved = chooser;
    // Without a chooser the drop-down reports false and opens nothing.
    chooser = nullptr;
    QString handed;
    const auto setText = [&handed](const QString &text) { handed = text; };
    EXPECT_FALSE(Module.PF_DRoomSymbolPullDown(nullptr, setText, QString()));
    QString offered;
    // Stands in for the rooms part: it notes the text it is given and answers at once with "0.12".
    chooser = [&offered](QObject *, const std::function<void(const QString &)> &set, const QString &text) {
        offered = text;
        set(QStringLiteral("0.12"));
        return true;
    };
    for (TPropertyStringField *field : {Module.PF_DRoomSymbol, Module.PF_DRoomUnderSymbol}) {
        handed.clear();
        field->OnPullDown(nullptr, setText, QStringLiteral("0.1"), 0, 0, 0, 0);
        EXPECT_EQ(offered, QStringLiteral("0.1"));
        EXPECT_EQ(handed, QStringLiteral("0.12"));
    }
    // The replacement holds a reference to the local variable offered, so leaving it installed
    // would let later calls use a destroyed object.
    chooser = saved;
}

// The DN takes formulas over the project's dimension variables, in its check and its entry alike.
TEST(DatUFRadiatorsVariablesTest, TheDnTakesTheProjectsDimensionVariables)
{
    RegisterMaterialClasses();
    TUFCoilTestFloor floor;
    std::unique_ptr<TCatUFRadiatorItem> construction = floor.NewConstruction();
    TDM_DatVar variables;
    variables.VarDim->AddItem(new TCatVarItem(QStringLiteral("DR"), QStringLiteral("20"), 20), true);
    variables.VarDim->AddItem(new TCatVarItem(QStringLiteral("DX"), QStringLiteral("25"), 25), true);
    TDM_DatUFRadiators module; // made after the variables part, as at start-up
    TDatUFRadiator coil;
    coil.SetLinkedCatItem(construction.get());
    module.R_Item->LinkObject(&coil);
    ClearCheckResult();
    // DR is 20 and DR-4 gives 16, both offered by the system. DX evaluates to 25, which the system
    // does not have, and NOPE is no known variable; both end with the same result.
    const struct {
        const char *Text;
        quint8 Result;
    } cases[] = {{"DR", 0}, {"DR-4", 0}, {"DX", ckInvalidValue}, {"NOPE", ckInvalidValue}};
    for (const auto &c : cases)
        EXPECT_EQ(module.PF_DDNCheckText(module.PF_DDN, QString::fromLatin1(c.Text), false, false), c.Result) << c.Text;
    // Entering the formula stores the evaluated DN in the coil, not only its text.
    module.PF_DDN->SetText(QStringLiteral("DR"));
    EXPECT_EQ(coil.GetD_DnPrim(), 20);
    // The coil is declared last and destroyed first, before the module and the construction, so
    // both links are cut while all of them still exist.
    module.R_Item->LinkObjectSilently(nullptr);
    coil.SetLinkedCatItem(nullptr);
}

// The room table hides the state, result DN, output success and result symbol columns.
TEST_F(DatUFRadiatorsModuleTest, TheRoomTableHidesItsHiddenColumns)
{
    QList<TCustomQXField *> shown;
    // A shown column can be a container around the real field. It is unwrapped here, since
    // comparing the container itself would never find the field.
    for (int i = 0; i < Module.R_Data_Room->GetShownCount(); ++i)
        if (auto *container = qobject_cast<TQXFieldContainer *>(Module.R_Data_Room->GetShownField(i)))
            shown << container->QXField();
        else
            shown << Module.R_Data_Room->GetShownField(i);
    // PF_NeedSelection belongs to the hidden columns, while PF_NeedSelection_EXT is the one the
    // table shows.
    for (TCustomQXField *hidden : std::initializer_list<TCustomQXField *>{
             Module.PF_DState, Module.PF_RDN, Module.PF_PowerSuccess, Module.PF_RDisplaySymbol, Module.PF_NeedSelection})
        EXPECT_FALSE(shown.contains(hidden)) << hidden->objectName().toStdString();
    for (TCustomQXField *column : std::initializer_list<TCustomQXField *>{
             Module.PF_NeedSelection_EXT, Module.PF_DTyp, Module.PF_DA, Module.PF_RQdef, Module.PF_DRemarks})
        EXPECT_TRUE(shown.contains(column)) << column->objectName().toStdString();
}

// The cooling cell drops down the construction module's cooling list after "Auswahl der Größe",
// and the chosen cooling comes back to the cell.
TEST_F(DatUFRadiatorsModuleTest, TheCoolingCellDropsDownTheCoolingList)
{
    TUFCoilTestFloor floor; // with its construction module
    ASSERT_NE(DM_CatUFRadiators(), nullptr);
    // Never handed to Module: the settings only have to exist, with their range entered, while the
    // list is filled.
    TDM_DatUFRadiatorsCommon settings; // the project's cooling range, 5 to 8 K
    settings.PF_dTmin->SetAsFloat(5);
    settings.PF_dTmax->SetAsFloat(8);
    TOpenedLookUpLists lists;
    int &opened = lists.Count;
    TLookUpListRequest &seen = lists.Last;
    QString chosen;
    QObject cell;
    ASSERT_TRUE(Module.PF_DdTPrim->PullDown(&cell, QString(), 0, 0, 0, 0,
                                            [&chosen](const QString &text) { chosen = text; }, nullptr));
    ASSERT_EQ(opened, 1);
    TLookUp *list = DM_CatUFRadiators()->LUp_B;
    EXPECT_EQ(seen.LookUp, list);
    // One heading entry plus the whole degrees 5, 6, 7 and 8 of the range.
    ASSERT_EQ(list->GetCount(), 5);
    EXPECT_EQ(list->GetItem(0)->GetCaption(), QString::fromUtf8("Auswahl der Größe"));
    ASSERT_TRUE(seen.OnSetText);
    // The heading is at index 0 and 5 at index 1, so index 2 is a cooling of 6, which comes back
    // as plain text.
    seen.OnSetText(nullptr, list->GetItem(2)->GetIdStr(), QString());
    EXPECT_EQ(chosen, QStringLiteral("6"));
}
