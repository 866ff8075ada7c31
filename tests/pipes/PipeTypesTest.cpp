/*
 * Tests the project pipe types of TDM_CatPipes against a small pipe catalogue that the fixture
 * writes to a file and loads again. A type is given a pipe by symbol or display symbol, answers
 * from that pipe until a value of its own is entered, and is saved with the project part. Message
 * boxes and check messages are captured and compared by number. A test calls MakeModule, or makes
 * Module itself, before using it. The services and hooks are global, so a changed one has to be
 * put back for the next test.
 */
#include "CatalogueTestFolders.h"
#include "OpenedLookUpLists.h"
#include "TestSupport.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/StreamErrors.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/DatPipeType.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeSeams.h"
#include "pipes/PipeValveModules.h"
#include "pipes/PipesRegistration.h"
#include "PipeTestItems.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "MessageCapture.h"

#include <QDir>

namespace {

// MakePipe gives its pipes the symbol PE-X, so the wanted symbol is set over it. When no display
// symbol is passed, SymbolExt is left alone and the pipe shows its plain symbol.
std::unique_ptr<TCatPipeItem> Pipe(const QString &symbol, qint32 typ, const std::vector<TRowData> &rows,
                                   const QString &displaySymbol = {})
{
    auto pipe = MakePipe(typ, rows);
    pipe->SetSymbol(symbol);
    if (!displaySymbol.isEmpty())
        pipe->SetSymbolExt(displaySymbol);
    return pipe;
}

// Keeps the low 16 bits of each message number, so expected values must be masked the same way:
// 460977 & 0xFFFF is 2225. The order is that in which the messages were written.
QList<qint32> MessageIds(const TErrorsWriter &writer)
{
    QList<qint32> ids;
    for (int i = 0; i < writer.Count(); ++i)
        ids.append(writer.Item(i)->MsgId() & 0xFFFF);
    return ids;
}

// Valve and fitting modules that answer one item each and a manifold name.
class TFakeValveModules : public TPipeValveModules {
public:
    TCatItem *FindValve(const QString &symbol) const override
    {
        ++ValveFinds;
        // Case is ignored, but blanks around the symbol are not removed, so " ventil" finds
        // nothing.
        return symbol.compare(QStringLiteral("VENTIL"), Qt::CaseInsensitive) == 0 ? Valve : nullptr;
    }
    TCatItem *FindFitting(const QString &symbol) const override
    {
        return symbol.compare(QStringLiteral("MUFFE"), Qt::CaseInsensitive) == 0 ? Fitting : nullptr;
    }
    TCustomLookUp *ValveTypes() const override { return nullptr; }
    TCustomLookUp *FittingTypes() const override { return nullptr; }
    QString ManifoldKindName() const override { return QStringLiteral("Rohrverteiler"); }
    TCatItem *Valve = nullptr;
    TCatItem *Fitting = nullptr;
    mutable int ValveFinds = 0;
};

// The module over a data folder with "Rury.pipe": a plastic pipe PE-X (DN 16 16/12 mm with
// catalogue WmaxCH 2 m/s; DN 20 withdrawn), the steel pipe FE (DN 15 with the bend "KOLANO90"
// among its valves), the copper pipe CU, a pipe whose symbol "SYM-A" differs from its display
// symbol "ANZEIGE", and a pipe whose symbol is "ANZEIGE".
class PipeTypesTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterPipeTestClasses();
    }
    // Takes the modules down in the reverse of the order in which MakeModule makes them, so the
    // insulations outlive the pipe module.
    void TearDown() override
    {
        Module.reset();
        Insulations.reset();
    }
    void WriteCatalogue(bool withSteel = true)
    {
        TCat cat;
        // Sorting is off and the items are added unsorted, so the pipes are stored in the order
        // written here.
        cat.SetSorted(false);
        auto pex = Pipe(QStringLiteral("PE-X"), 2, {{16, 0.016, 0.012}, {20, 0.020, 0.016}});
        // The 2 m/s lies above the 1.5 m/s that a row is limited to, which the velocity test needs
        // to see the limit at work.
        pex->GetDnItem(0)->SetD_WmaxCH(2.0);
        pex->GetDnItem(1)->SetRemoved(true);
        cat.AddItem(pex.release(), false);
        // Without the steel pipe there is no bend "KOLANO90" either, and the fitting kind names
        // that depend on it have no source.
        if (withSteel) {
            auto steel = Pipe(QStringLiteral("FE"), 1, {{15, 0.0213, 0.0161}, {20, 0.0269, 0.0217}});
            auto *bend = new TFakeFittingItem(QStringLiteral("KOLANO90"));
            bend->SetSymbolExt(QStringLiteral("Bogen 90"));
            steel->GetValveCat()->AddItem(bend, false);
            steel->GetValveCat()->AddItem(new TFakeFittingItem(QStringLiteral("ZAWOR")), false);
            steel->GetFittingCat()->AddItem(new TFakeFittingItem(QStringLiteral("T-STUECK")), false);
            cat.AddItem(steel.release(), false);
        }
        cat.AddItem(Pipe(QStringLiteral("CU"), 3, {{15, 0.015, 0.013}}).release(), false);
        // The two pipes cross over on purpose: "ANZEIGE" is the display symbol of this one and the
        // symbol of the next. Code that mixes up the two kinds of symbol picks the wrong pipe, DN
        // 32 instead of DN 25.
        cat.AddItem(Pipe(QStringLiteral("SYM-A"), 2, {{25, 0.025, 0.020}}, QStringLiteral("ANZEIGE")).release(), false);
        cat.AddItem(Pipe(QStringLiteral("ANZEIGE"), 2, {{32, 0.032, 0.026}}, QStringLiteral("ANDERES")).release(), false);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("data/Rury.pipe")), &PipeCatalogueVerInfo(), true));
    }
    // The file has to exist before LoadCatalogues reads it, and the project types are cleared last
    // so that each test starts with unassigned types. Calling it a second time in a test replaces
    // both modules.
    void MakeModule(bool withSteel = true)
    {
        WriteCatalogue(withSteel);
        Insulations = std::make_unique<TDM_CatInsulations>();
        Module = std::make_unique<TDM_CatPipes>();
        Module->LoadCatalogues(false);
        Module->ClearProjectPipeTypes(true);
    }
    TDatPipeType *Type(int index) const { return Module->GetProjectPipeType(index); }
    QByteArray StorePart()
    {
        TObjectStream stream;
        Module->StoreProjectPart(stream);
        return stream.MemoryData();
    }
    // No bytes may be left over: the loader has to consume exactly what StoreProjectPart wrote, or
    // whatever follows the part in a project would be read from the wrong place.
    void LoadPart(const QByteArray &bytes)
    {
        auto stream = StreamOf(bytes);
        Module->LoadProjectPart(*stream);
        EXPECT_EQ(stream->BytesLeft(), 0);
    }

    std::unique_ptr<TDM_CatInsulations> Insulations;
    std::unique_ptr<TDM_CatPipes> Module;
    QList<qint64> Boxes;
    // Collects boxes instead of showing them. Boxes and BoxArgs grow together, so entry 0 of one
    // belongs to entry 0 of the other; the numbers are cut to 16 bits as in MessageIds.
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &args) {
        Boxes.append(number & 0xFFFF);
        BoxArgs.append(args);
    }};
    QList<QVariantList> BoxArgs;

private:
    TOpenedLookUpLists Lists; // lists asked for open nothing
    // The module hands its selection switches to the catalogue pipes.
    TScopedValue<TPipeCatalogueHooks> FPipeHooks{PipeCatalogueHooks()};
};

// A type reads through to its catalogue pipe, and entered text takes the place of the catalogue
// value without changing the pipe.
TEST_F(PipeTypesTest, ValuesComeFromTheCatalogueUntilEntered)
{
    MakeModule();
    TDatPipeType *a = Type(0);
    // The lower-case entry has to find the pipe and then come back in the catalogue's own
    // spelling.
    a->SetDisplaySymbol(QStringLiteral("pe-x"));
    ASSERT_NE(a->GetCatItemPipe(), nullptr);
    EXPECT_EQ(a->GetDisplaySymbol(), QStringLiteral("PE-X"));
    ASSERT_EQ(a->GetDnCount(), 2);
    EXPECT_DOUBLE_EQ(a->GetK(), 0.000007);
    EXPECT_EQ(a->GetGK(), 0);
    EXPECT_EQ(a->GetRMaxCH(), 150);
    // A typed value (shown in mm) overrides the catalogue's.
    Module->SetCurrentPipeType(a);
    Module->PF_DatK->SetText(QStringLiteral("0.05"));
    // The text is kept as typed, in mm, while GetK answers in metres: 0.05 mm becomes 0.00005. The
    // row has no roughness of its own, so it follows the type.
    EXPECT_EQ(a->FD_ForK.trimmed(), QStringLiteral("0.05"));
    EXPECT_NEAR(a->GetK(), 0.00005, 1e-12);
    EXPECT_NEAR(a->GetDnItem(0)->GetK(), 0.00005, 1e-12);
    // Without a pipe the entered value stands; an unassigned type has no rows and no defaults.
    TDatPipeType *b = Type(1);
    EXPECT_EQ(b->GetDnCount(), 0);
    EXPECT_TRUE(IsUndefinedReal(b->GetRMaxCH()));
    EXPECT_TRUE(IsUndefinedReal(b->GetWmaxCHCor()));
    EXPECT_TRUE(b->GetInsulationDisplaySymbol().isEmpty());
    // The letters count from A at index 0, so index 2 is C. The sixteen project types end at P,
    // and the copper and steel types continue with Q and R.
    EXPECT_EQ(TDatPipeType::TypStrOf(2), QStringLiteral("C"));
    EXPECT_EQ(Type(2)->GetTypStr(), QStringLiteral("C"));
    EXPECT_EQ(Module->GetCopperPipeType()->GetTypStr(), QStringLiteral("Q"));
    EXPECT_EQ(Module->GetSteelPipeType()->GetTypStr(), QStringLiteral("R"));
}

TEST_F(PipeTypesTest, RowVelocityIsLimitedAndFollowsTheCorrection)
{
    MakeModule();
    // The correction is set explicitly to 1.0, so the result does not hang on the module's
    // default.
    Module->PF_DefWmaxCHCor->SetAsFloat(1.0);
    TDatPipeType *a = Type(0);
    a->SetDisplaySymbol(QStringLiteral("PE-X"));
    EXPECT_EQ(a->GetWmaxCHCor(), 1.0);
    // The catalogue row holds 2.0 and the correction is 1.0, yet 1.5 is expected: the upper limit
    // wins. RowWmaxCH, called by row index, must give the same figure as the row itself.
    EXPECT_DOUBLE_EQ(a->GetDnItem(0)->GetWmaxCH(), 1.5);
    EXPECT_DOUBLE_EQ(a->RowWmaxCH(0), 1.5);
    // Copper takes its own correction.
    Type(1)->SetDisplaySymbol(QStringLiteral("CU"));
    // The general correction is still 1.0 here, so an answer of 0.5 shows that a copper pipe reads
    // the other field.
    Module->PF_DefWmaxCHCorCU->SetAsFloat(0.5);
    EXPECT_EQ(Type(1)->GetWmaxCHCor(), 0.5);
}

// The extended state tells where it comes from: 0 and 1 were entered by hand, while -2 and 2 are
// worked out from the catalogue row and the module's switches. A hand-entered 1 beats the
// withdrawn mark.
TEST_F(PipeTypesTest, WithdrawnRowsAreDisabledUntilEnabledByHand)
{
    MakeModule();
    TDatPipeType *a = Type(0);
    a->SetDisplaySymbol(QStringLiteral("PE-X"));
    TDatPipeTypeDnItem *withdrawn = a->GetDnItem(1);
    EXPECT_TRUE(Module->NoSelRemoved());
    EXPECT_EQ(withdrawn->GetEnabledExt(), -2);
    EXPECT_FALSE(withdrawn->GetEnabled());
    EXPECT_FALSE(a->IsRowEnabled(1));
    withdrawn->SetD_EnabledExt(1);
    EXPECT_EQ(withdrawn->GetEnabledExt(), 1);
    EXPECT_TRUE(withdrawn->GetEnabled());
    // Returns the row to the worked-out state. Otherwise the entered 1 would hide the effect of
    // the switch that is turned off next.
    withdrawn->SetD_EnabledExt(TDatPipeTypeDnItem::KNotEntered);
    EXPECT_TRUE(PipeCatalogueHooks().NoSelRemoved);
    Module->PF_NoSelRemoved->SetAsBoolean(false);
    // The catalogue pipes follow the switch.
    EXPECT_FALSE(PipeCatalogueHooks().NoSelRemoved);
    EXPECT_EQ(withdrawn->GetEnabledExt(), 2);
    EXPECT_EQ(a->GetDnItem(0)->GetEnabledExt(), 2);
}

// Diameter masks hold 32 bits: a row from the 33rd on would stand for a row 32 places earlier.
TEST_F(PipeTypesTest, RowsFromTheThirtyThirdAreNeverSelectable)
{
    MakeModule();
    std::vector<TRowData> rows;
    // Makes rows 0 to 33 with a 1 mm wall: row 0 is DN 10 with 10 mm outside and 8 mm inside, row
    // 33 is DN 43. Row 32 is the first one beyond the mask.
    for (int i = 0; i < 34; ++i)
        rows.push_back({10 + i, (10 + i) / 1000.0, (8 + i) / 1000.0});
    // Goes straight into the loaded catalogue, so no file has to be written again.
    Module->Cat()->AddItem(Pipe(QStringLiteral("LANG"), 2, rows).release(), false);
    TDatPipeType *a = Type(0);
    a->SetDisplaySymbol(QStringLiteral("LANG"));
    ASSERT_EQ(a->GetDnCount(), 34);
    // Enabled by hand, so only the row's position can be the reason for refusing it. Row 33 keeps
    // its worked-out state and must be refused too.
    a->GetDnItem(32)->SetD_EnabledExt(1);
    EXPECT_TRUE(a->IsRowEnabled(31));
    EXPECT_FALSE(a->IsRowEnabled(32));
    EXPECT_FALSE(a->IsRowEnabled(33));
    // With false no prompt is put in front, so list index and row index are the same.
    ASSERT_TRUE(Module->FillPipeTypeDnList(false, 0));
    EXPECT_TRUE(Module->LUp_Dn->GetItem(31)->GetEnabled());
    EXPECT_FALSE(Module->LUp_Dn->GetItem(32)->GetEnabled());
    // The diameter selection never picks such a row, even when no other row is enabled.
    for (int i = 0; i < 32; ++i)
        a->GetDnItem(i)->SetD_EnabledExt(0);
    // In a 32-bit mask row 33 would share its bit with row 1. Rows 0 to 31 are disabled and only
    // rows beyond the mask are enabled, so the search has to end with no row.
    a->GetDnItem(33)->SetD_EnabledExt(1);
    EXPECT_EQ(a->GetCatItemPipe()->SelectDnForFlow(*a, -1, 0.0001, 60, 0), TCatPipeItem::KNoRow);
}

TEST_F(PipeTypesTest, TheRowEditorRefusesThe255thRowAndNotesUnselectableRows)
{
    MakeModule();
    auto pipe = Pipe(QStringLiteral("VOLL"), 2, {});
    // Fills rows 0 to 30. The insertion at 31 makes the 32nd row, the last one that a mask can
    // hold, and must still pass without a message.
    for (int i = 0; i < 31; ++i)
        ASSERT_TRUE(Module->InsertDnRow(*pipe, i));
    EXPECT_TRUE(Boxes.isEmpty());
    ASSERT_TRUE(Module->InsertDnRow(*pipe, 31));
    EXPECT_TRUE(Boxes.isEmpty());
    // Inserting at the front shows that the number of rows triggers the note, not the position.
    // The row is still inserted, and the note carries the new count, 33.
    ASSERT_TRUE(Module->InsertDnRow(*pipe, 0));
    EXPECT_EQ(Boxes, QList<qint64>{519836 & 0xFFFF});
    EXPECT_EQ(BoxArgs.value(0), QVariantList{33});
    // Inserting in the middle moves the rows after it.
    pipe->GetDnItem(5)->SetDnom(99);
    ASSERT_TRUE(Module->InsertDnRow(*pipe, 5));
    EXPECT_EQ(pipe->GetDnItem(6)->GetDnom(), 99);
    // Fills the pipe up to 254 rows. The next insertion is refused and must leave the count as it
    // was.
    while (pipe->GetDnCount() < TDM_CatPipes::KMaxDnRows)
        ASSERT_TRUE(Module->InsertDnRow(*pipe, pipe->GetDnCount()));
    EXPECT_FALSE(Module->InsertDnRow(*pipe, 0));
    EXPECT_EQ(pipe->GetDnCount(), 254);
}

// Gives the part values of several kinds, saves it, wipes the module and loads it back. Saving
// once more must give the same bytes.
TEST_F(PipeTypesTest, ProjectPartLayoutAndRoundTrip)
{
    MakeModule();
    TDatPipeType *a = Type(0);
    // The entry fits the display symbol of SYM-A and the symbol of another pipe; the display
    // symbol has to win. Type 1 then takes that other pipe through its display symbol "ANDERES".
    a->SetDisplaySymbol(QStringLiteral("ANZEIGE"));
    ASSERT_NE(a->GetCatItemPipe(), nullptr);
    EXPECT_EQ(a->GetSymbol(), QStringLiteral("SYM-A"));
    Type(1)->SetDisplaySymbol(QStringLiteral("ANDERES"));
    TDatPipeType *c = Type(2);
    c->SetDisplaySymbol(QStringLiteral("PE-X"));
    Module->SetCurrentPipeType(c);
    Module->PF_DatK->SetText(QStringLiteral("0.02"));
    c->SetRemarks(QStringLiteral("Steigleitungen"));
    c->GetDnItem(0)->SetD_EnabledExt(0);
    c->GetDnItem(1)->SetRemarks(QStringLiteral("nur Keller"));
    Module->PF_RMaxCH->SetAsFloat(200);
    Module->PF_NoSelNeedOrder->SetAsBoolean(false);

    const QByteArray bytes = StorePart();
    qint32 count = 0;
    // The part opens with the number of types as four bytes. It is 16, for A to P; the copper and
    // steel types are not counted.
    std::memcpy(&count, bytes.constData(), 4);
    EXPECT_EQ(count, 16);
    // The marker may be stored with one or two bytes a character. The second form has eleven
    // characters in 22 bytes, and its length is given because the text contains zero bytes.
    // "\0004" is a zero byte followed by the digit 4, since an octal escape ends after three
    // digits.
    EXPECT_TRUE(bytes.contains(QByteArray("LOOKUP_4.00")) ||
                bytes.contains(QByteArray("L\0O\0O\0K\0U\0P\0_\0004\0.\0000\0000\0", 22)));

    // Everything checked below is first emptied or set to the opposite, so the values can only
    // come from the loaded bytes.
    Module->ClearProjectPipeTypes(true);
    Module->PF_RMaxCH->SetAsFloat(UndefReal);
    Module->PF_NoSelNeedOrder->SetAsBoolean(true);
    EXPECT_TRUE(Type(2)->GetDisplaySymbol().isEmpty());
    LoadPart(bytes);
    // After loading, types 0 and 1 must still hold different pipes. Looking the stored symbol
    // "ANZEIGE" up as a display symbol would give type 1 the pipe SYM-A.
    EXPECT_EQ(Type(0)->GetSymbol(), QStringLiteral("SYM-A"));
    EXPECT_EQ(Type(0)->GetDisplaySymbol(), QStringLiteral("ANZEIGE"));
    EXPECT_EQ(Type(1)->GetSymbol(), QStringLiteral("ANZEIGE"));
    // Fetched again because the pointer was taken before the types were cleared and loaded.
    c = Type(2);
    EXPECT_EQ(c->GetDisplaySymbol(), QStringLiteral("PE-X"));
    EXPECT_NEAR(c->GetK(), 0.00002, 1e-12);
    EXPECT_EQ(c->GetRemarks(), QStringLiteral("Steigleitungen"));
    ASSERT_EQ(c->GetDnCount(), 2);
    EXPECT_EQ(c->GetDnItem(0)->GetEnabledExt(), 0);
    EXPECT_EQ(c->GetDnItem(1)->GetRemarks(), QStringLiteral("nur Keller"));
    EXPECT_EQ(Module->ProjectRMaxCH(), 200);
    EXPECT_FALSE(Module->NoSelNeedOrder());
    // Saved again, the part is the same.
    EXPECT_EQ(StorePart(), bytes);
}

TEST_F(PipeTypesTest, AStoredBareIntegerInsulationLoadsAsPercentage)
{
    MakeModule();
    // Goes in through SetAsString, not through SetText as typed entries do, to get a bare integer
    // into the stored part.
    Module->PF_InsulationDisplaySymbol->SetAsString(QStringLiteral("70"));
    const QByteArray bytes = StorePart();
    // Emptied before loading, so that the value read afterwards comes from the part.
    Module->PF_InsulationDisplaySymbol->SetAsString(QString());
    LoadPart(bytes);
    EXPECT_EQ(Module->PF_InsulationDisplaySymbol->GetAsString(), QStringLiteral("70%"));
    // The project default "-" stays as entered.
    Module->PF_InsulationDisplaySymbol->SetText(QStringLiteral("-"));
    EXPECT_EQ(Module->PF_InsulationDisplaySymbol->GetAsString(), QStringLiteral("-"));
    // A type without its own insulation takes the project default.
    Type(0)->SetDisplaySymbol(QStringLiteral("PE-X"));
    EXPECT_EQ(Type(0)->GetInsulationDisplaySymbol(), QStringLiteral("-"));
}

// Insulation may be given as a thickness for a row or as an efficiency. Entering an efficiency for
// the type has to remove a thickness already entered for the row, or the two would contradict each
// other.
TEST_F(PipeTypesTest, EnteringAnIntegerInsulationStoresAPercentageAndEmptiesTheThickness)
{
    MakeModule();
    TDatPipeType *a = Type(0);
    a->SetDisplaySymbol(QStringLiteral("PE-X"));
    Module->SetCurrentPipeType(a);
    TDatPipeTypeDnItem *row = a->GetDnItem(0);
    // Plants the thickness directly, both as text in mm and as 0.013 m. Both have to be emptied,
    // since either one left behind would still describe the old insulation.
    row->FForGIns = QStringLiteral("13");
    row->FGIns = 0.013;
    Module->R_ProjectPipeDnData->LinkObjectSilently(row);
    Module->PF_DatPipeInsulationDisplaySymbol->SetText(QStringLiteral("70"));
    EXPECT_EQ(a->FD_InsulationDisplaySymbol, QStringLiteral("70%"));
    EXPECT_TRUE(row->FForGIns.isEmpty());
    EXPECT_TRUE(IsUndefinedReal(row->FGIns));
    // The row has no insulation symbol of its own and shows the one of its type.
    EXPECT_EQ(row->GetInsulationDisplaySymbol(), QStringLiteral("70%"));
}

// Efficiencies of -100 .. 100 % were accepted; a negative one scales heat losses up.
TEST_F(PipeTypesTest, InsulationFieldsRefuseEfficienciesOutsideZeroToHundred)
{
    MakeModule();
    Type(0)->SetDisplaySymbol(QStringLiteral("PE-X"));
    Module->SetCurrentPipeType(Type(0));
    // The same texts go to the fields of the type, the row and the project, so the three levels
    // cannot drift apart in what they accept. CheckText answers 0 for an accepted text, and the
    // bare "-40" has to fail like a percentage.
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(Module->PF_DatPipeInsulationDisplaySymbol),
                                  static_cast<TCustomQXField *>(Module->PF_DatDnInsulationDisplaySymbol),
                                  static_cast<TCustomQXField *>(Module->PF_InsulationDisplaySymbol)}) {
        EXPECT_EQ(field->CheckText(QStringLiteral("70%"), true, false), 0) << field->objectName().toStdString();
        EXPECT_EQ(field->CheckText(QStringLiteral("-"), true, false), 0);
        EXPECT_NE(field->CheckText(QStringLiteral("-10%"), true, false), 0) << field->objectName().toStdString();
        EXPECT_NE(field->CheckText(QStringLiteral("-40"), true, false), 0);
        EXPECT_NE(field->CheckText(QStringLiteral("120%"), true, false), 0);
    }
}

// Gives back the type that already holds the pipe, or else assigns it to the first free type. A
// blank symbol, or a new pipe when no type is free, gives the undefined integer.
TEST_F(PipeTypesTest, AssignPipeTypeBySymbol)
{
    MakeModule();
    Type(2)->SetDisplaySymbol(QStringLiteral("PE-X"));
    // PE-X sits in type 2 and is found there despite the blanks and lower case. CU is new and
    // takes type 0, the first free one; FE then takes type 1.
    EXPECT_EQ(Module->AssignPipeTypeBySymbol(QStringLiteral(" pe-x ")), 2);
    EXPECT_EQ(Module->AssignPipeTypeBySymbol(QStringLiteral("CU")), 0);
    EXPECT_EQ(Type(0)->GetDisplaySymbol(), QStringLiteral("CU"));
    EXPECT_EQ(Type(0)->GetDnCount(), 1);
    EXPECT_EQ(Module->AssignPipeTypeBySymbol(QStringLiteral("FE")), 1);
    EXPECT_TRUE(IsUndefinedInt(Module->AssignPipeTypeBySymbol(QStringLiteral("  "))));
    // Types 0 to 2 are taken by now, so filling 3 to 15 leaves none free. "ANZEIGE" is not among
    // the assigned pipes and has nowhere to go.
    for (int i = 3; i < 16; ++i)
        Type(i)->SetDisplaySymbol(QStringLiteral("ANDERES"));
    EXPECT_TRUE(IsUndefinedInt(Module->AssignPipeTypeBySymbol(QStringLiteral("ANZEIGE"))));
}

// A table without any pipe is only remarked on and passes, a usable type passes silently, and a
// type whose rows are all disabled fails. Each block has its own writer, so no message carries
// over.
TEST_F(PipeTypesTest, DataCheckOfTheTypeTable)
{
    MakeModule();
    {
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        EXPECT_TRUE(Module->CheckProjectPipeTypes());
        EXPECT_EQ(MessageIds(writer), QList<qint32>{460977 & 0xFFFF});
    }
    TDatPipeType *a = Type(0);
    a->SetDisplaySymbol(QStringLiteral("PE-X"));
    {
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        EXPECT_TRUE(Module->CheckProjectPipeTypes());
        EXPECT_TRUE(MessageIds(writer).isEmpty());
        // Prints the text of an unexpected message, as the number alone says little about the
        // cause.
        for (int i = 0; i < writer.Count(); ++i)
            ADD_FAILURE() << writer.Item(i)->GetText().toStdString();
    }
    for (int r = 0; r < a->GetDnCount(); ++r)
        a->GetDnItem(r)->SetD_EnabledExt(0);
    {
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        EXPECT_FALSE(Module->CheckProjectPipeTypes());
        EXPECT_EQ(MessageIds(writer), QList<qint32>{460976 & 0xFFFF});
        // The message has to name the type by letter and pipe symbol, so the user can find it
        // among sixteen.
        EXPECT_TRUE(writer.Item(0)->GetText().contains(QStringLiteral("A - PE-X")));
    }
}

// The deposit may be entered up to 3 mm while bores start at a few millimetres.
TEST_F(PipeTypesTest, ADepositOfHalfTheBoreFailsTheCheck)
{
    MakeModule();
    // A copper pipe of 6 mm bore, and a withdrawn row of 4 mm that is not enabled.
    auto small = Pipe(QStringLiteral("CU6"), 3, {{4, 0.006, 0.004}, {6, 0.008, 0.006}, {10, 0.012, 0.010}});
    small->GetDnItem(0)->SetRemoved(true);
    Module->Cat()->AddItem(small.release(), false);
    TDatPipeType *a = Type(0);
    a->SetDisplaySymbol(QStringLiteral("CU6"));
    Module->SetCurrentPipeType(a);
    // The deposit lies on both sides of the bore, so it counts twice: 2 x 2.9 = 5.8 mm leaves 0.2
    // mm of the 6 mm bore, and the check passes.
    Module->PF_DatGK->SetText(QStringLiteral("2.9"));
    {
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        EXPECT_TRUE(Module->CheckProjectPipeTypes());
        EXPECT_TRUE(MessageIds(writer).isEmpty());
    }
    // 3 mm is within the field's range but leaves no bore.
    Module->SetCurrentPipeType(a);
    Module->PF_DatGK->SetText(QStringLiteral("3"));
    EXPECT_NEAR(a->GetGK(), 0.003, 1e-12);
    {
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        EXPECT_FALSE(Module->CheckProjectPipeTypes());
        EXPECT_EQ(MessageIds(writer), QList<qint32>{519835 & 0xFFFF});
        // With 3 mm, twice the deposit equals the 6 mm bore. The message has to name that row; the
        // 10 mm bore still has 4 mm left.
        EXPECT_TRUE(writer.Item(0)->GetText().contains(QStringLiteral("6"))) << writer.Item(0)->GetText().toStdString();
    }
}

TEST_F(PipeTypesTest, PipeTypeLookUpListsCopperAndSteelOnlyInBlockEditing)
{
    MakeModule();
    Type(0)->SetDisplaySymbol(QStringLiteral("PE-X"));
    Type(0)->SetRemarks(QStringLiteral("Heizung"));
    Module->UpdateProjectDataPipes();
    TLookUp *list = Module->LUp_ProjectDataPipes;
    // Sixteen project types, then copper at index 16 and steel at 17. These two stay in the list
    // and are only disabled, so an index means the same type in both modes.
    ASSERT_EQ(list->GetCount(), 18);
    EXPECT_EQ(list->GetItem(0)->GetIdStr(), QStringLiteral("A"));
    EXPECT_EQ(list->GetItem(0)->GetCaption(), QStringLiteral("Typ A: PE-X  Heizung"));
    // An unassigned type shows just its letter, yet it can still be chosen.
    EXPECT_EQ(list->GetItem(1)->GetCaption(), QStringLiteral("Typ B"));
    EXPECT_EQ(list->GetItem(15)->GetIdStr(), QStringLiteral("P"));
    EXPECT_TRUE(list->GetItem(15)->GetEnabled());
    EXPECT_EQ(list->GetItem(16)->GetIdStr(), QStringLiteral("Q"));
    EXPECT_FALSE(list->GetItem(16)->GetEnabled());
    EXPECT_FALSE(list->GetItem(17)->GetEnabled());
    Module->BlockEditingMode = true;
    // The entries are filled in again after the switch has changed; the list object stays the
    // same, so the pointer taken above still serves.
    Module->UpdateProjectDataPipes();
    EXPECT_TRUE(list->GetItem(16)->GetEnabled());
    EXPECT_TRUE(list->GetItem(17)->GetEnabled());
}

TEST_F(PipeTypesTest, TheCatalogueTakesTheBlockEditingSwitchWhenMade)
{
    // The services are global, so the whole set is kept here and put back at the end.
    const TProjectItemServices saved = ProjectItemServices();
    for (const bool editing : {true, false}) {
        // Installed before MakeModule because the module takes the switch over while it is being
        // made. Both values are tried, so a fixed default cannot pass.
        ProjectItemServices().BlockEditingMode = [editing] { return editing; };
        MakeModule();
        EXPECT_EQ(Module->BlockEditingMode, editing);
    }
    ProjectItemServices() = saved;
}

// The bypass velocity was a percentage-like field of default 75 and maximum 100 m/s.
TEST_F(PipeTypesTest, OnePipeBypassVelocityIsOneFieldInMetresPerSecond)
{
    MakeModule();
    int fields = 0;
    // Counts the field by name over three records; a second copy in another record would let two
    // different velocities exist side by side.
    for (TQXDBRecord *record : {Module->R_CalcParams(), Module->R_ProjectData, Module->R_ProjectPipeData})
        for (int i = 0; i < record->GetFieldCount(); ++i)
            if (record->GetField(i)->objectName() == QStringLiteral("PF_OnePipeBypassWmax"))
                ++fields;
    EXPECT_EQ(fields, 1);
    EXPECT_EQ(Module->PF_OnePipeBypassWmax->GetAsFloat(), 2.0);
    EXPECT_EQ(Module->PF_OnePipeBypassWmax->DefaultValue(), 2.0);
    EXPECT_EQ(Module->PF_OnePipeBypassWmax->MinValue(), 0.1);
    EXPECT_EQ(Module->PF_OnePipeBypassWmax->MaxValue(), 5.0);
    // The 75 would be a plausible percentage but lies far above the maximum of 5 m/s.
    EXPECT_NE(Module->PF_OnePipeBypassWmax->CheckText(QStringLiteral("75"), true, false), 0);
    EXPECT_EQ(Module->PF_OnePipeBypassWmax->CheckText(QStringLiteral("1.5"), true, false), 0);
}

TEST_F(PipeTypesTest, RegistrationInstallsTheProjectServices)
{
    TScopedValue saved(ProjectItemServices());
    // SetUp has already registered once. Emptying the services and registering again shows that a
    // repeated call installs them anew, although the classes are known by then.
    ProjectItemServices() = TProjectItemServices();
    RegisterPipesClasses();
    ASSERT_TRUE(bool(ProjectItemServices().ParseConnectionText));
    ASSERT_TRUE(bool(ProjectItemServices().FormatConnection));
    ASSERT_TRUE(bool(ProjectItemServices().ConnectionDnIndex));
    ASSERT_TRUE(bool(ProjectItemServices().ProjectPipeType));
    // No pipe module exists yet, so the installed service has to answer nullptr and must not rely
    // on one.
    EXPECT_EQ(ProjectItemServices().ProjectPipeType(0), nullptr);
    const qint32 descriptor = ProjectItemServices().ParseConnectionText(QStringLiteral("AG 1"), nullptr);
    // The services have to give the same answers as the functions called directly, both for
    // reading a connection text and for writing it.
    EXPECT_EQ(descriptor, ConnectionFromText(QStringLiteral("AG 1"), nullptr));
    EXPECT_EQ(ProjectItemServices().FormatConnection(descriptor, nullptr), FormatConnection(descriptor, nullptr, true));
    MakeModule();
    // The same installed service now reaches the module made after the registration.
    EXPECT_EQ(ProjectPipeTypeAt(3), Type(3));
    Type(3)->SetDisplaySymbol(QStringLiteral("PE-X"));
    ASSERT_NE(ProjectPipeTypeAt(3)->GetCatPipe(), nullptr);
    EXPECT_EQ(ProjectPipeTypeAt(3)->GetCatPipe()->GetDn(0), 16);
}

TEST_F(PipeTypesTest, UnderfloorAsksTheCataloguePipesThroughTheProjectSeam)
{
    TScopedValue saved(ProjectItemServices());
    // With no services installed, the three questions below must answer with nothing: no pipe, an
    // empty list and a switch that is off.
    ProjectItemServices() = TProjectItemServices();
    EXPECT_EQ(FindProjectPipe(QStringLiteral("PE-X")), nullptr);
    EXPECT_TRUE(IndexedProjectPipes().isEmpty());
    EXPECT_FALSE(ProjectPipeOptions().NoSelRemoved);
    RegisterPipesClasses();
    MakeModule();
    TProjectPipe *pipe = FindProjectPipe(QStringLiteral(" pe-x "));
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->PipeDisplaySymbol(), QStringLiteral("PE-X"));
    EXPECT_DOUBLE_EQ(pipe->GetDins(1), 0.016);
    EXPECT_TRUE(pipe->GetRowRemoved(1));
    EXPECT_FALSE(pipe->GetRowRemoved(0));
    // PE-X has rows 0 and 1 only. A row that does not exist counts as not withdrawn and has no
    // defined longest run.
    EXPECT_FALSE(pipe->GetRowRemoved(7));
    EXPECT_DOUBLE_EQ(pipe->GetRowLOPMax(0), 100); // no coil length given
    EXPECT_TRUE(IsUndefinedReal(pipe->GetRowLOPMax(7)));
    // No row of PE-X is marked as the default one here, and the answer is still DN 16, the row
    // that is not withdrawn.
    EXPECT_EQ(pipe->GetDefaultUFDn(), 16);
    QStringList symbols;
    for (TProjectPipe *each : IndexedProjectPipes())
        symbols.append(each->PipeDisplaySymbol());
    EXPECT_TRUE(symbols.contains(QStringLiteral("PE-X"))) << symbols.join(QLatin1Char(',')).toStdString();
    // The list must hold one entry for each pipe in the module's index, no more and no fewer.
    EXPECT_EQ(symbols.size(), Module->IndCat()->GetCount());
    Module->PF_NoSelRemoved->SetAsBoolean(true);
    EXPECT_TRUE(ProjectPipeOptions().NoSelRemoved);
}

TEST_F(PipeTypesTest, CatalogueQuestions)
{
    MakeModule();
    ASSERT_TRUE(Module->FillCatPipeDnList(false, QStringLiteral("PE-X")));
    // The plastic pipe is listed as diameter and wall: (16 - 12) / 2 = 2.0 mm. The identifier
    // holds the DN alone.
    EXPECT_EQ(Module->LUp_Dn->GetItem(0)->GetCaption(), QStringLiteral("16x2.0"));
    EXPECT_EQ(Module->LUp_Dn->GetItem(0)->GetIdStr(), QStringLiteral("16"));
    // With true the prompt takes index 0 and moves the rows up by one, so DN 15 is at index 1. The
    // steel pipe shows its DN without the wall.
    ASSERT_TRUE(Module->FillCatPipeDnList(true, QStringLiteral("FE")));
    EXPECT_EQ(Module->LUp_Dn->GetItem(0)->GetCaption(), QStringLiteral("Auswahl dn"));
    EXPECT_EQ(Module->LUp_Dn->GetItem(1)->GetCaption(), QStringLiteral("15"));
    // An empty symbol and an unknown one are told apart: each is refused with its own message, in
    // this order.
    EXPECT_FALSE(Module->FillCatPipeDnList(false, QString()));
    EXPECT_FALSE(Module->FillCatPipeDnList(false, QStringLiteral("NIX")));
    EXPECT_EQ(Boxes, (QList<qint64>{198823 & 0xFFFF, 198824 & 0xFFFF}));

    // Catalogue K 0.007 mm: the lower limit is 0.00174993 mm.
    EXPECT_TRUE(Module->CheckRoughness(QStringLiteral("PE-X"), false, 0.0002));
    // The value is in metres: 0.000001 is 0.001 mm and falls below the lower limit, while the
    // 0.0002 before it is 0.2 mm and lies in the range.
    EXPECT_FALSE(Module->CheckRoughness(QStringLiteral("PE-X"), false, 0.000001));
    // Holds the result of the latest check, so it is read before another check is run.
    EXPECT_EQ(LastCheckResult().Code() & 0xFFFF, 11);
    const QString text = LastCheckResult().GetText();
    // The decimal sign depends on the language settings, so a comma and a point are both accepted.
    EXPECT_TRUE(text.contains(QStringLiteral("0,00174993")) || text.contains(QStringLiteral("0.00174993")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("..!B3!b [mm]"))) << text.toStdString();

    EXPECT_TRUE(Module->CheckPipeDn(QStringLiteral("FE"), 20, false));
    // In this catalogue FE has only DN 15 and DN 20.
    EXPECT_FALSE(Module->CheckPipeDn(QStringLiteral("FE"), 25, false));
    Type(0)->SetDisplaySymbol(QStringLiteral("FE"));
    EXPECT_TRUE(Module->CheckPipeTypeDn(0, 15, false));
    // Type 1 has no pipe, so its index is refused although it lies within the table.
    EXPECT_FALSE(Module->CheckPipeTypeIndex(1, false));
    EXPECT_TRUE(Module->IsPipeTypeLetterAssigned(QStringLiteral(" a")));
    EXPECT_FALSE(Module->IsPipeTypeLetterAssigned(QString()));
    EXPECT_DOUBLE_EQ(Module->GetPipeTypeDout(0, 20), 0.0269);
    // Index 17 is the steel type, which has FE without being assigned here; type 0 was given the
    // same pipe above.
    EXPECT_TRUE(Module->SamePipeOfTypes(0, 17));
    EXPECT_FALSE(Module->SamePipeOfTypes(1, 0));
    EXPECT_NE(Module->GetCopperCatPipe(), nullptr);
}

TEST_F(PipeTypesTest, FittingKindNames)
{
    // Starts without the steel pipe, so the bend that names kind 21 cannot be found at first.
    MakeModule(false);
    TFakeValveModules modules;
    TPipeValveModulesScope scope(&modules);
    // Filled beforehand to show that a kind without a name empties the variable and does not leave
    // the old text.
    QString name = QStringLiteral("alt");
    Module->GetFittingKindName(21, name);
    EXPECT_TRUE(name.isEmpty());
    Module->GetFittingKindName(31, name);
    EXPECT_EQ(name, QStringLiteral("???"));
    // This name comes from the valve modules installed by the scope, not from a pipe.
    Module->GetFittingKindName(33, name);
    EXPECT_EQ(name, QStringLiteral("Rohrverteiler"));
    // An empty name is not kept: once the steel pipe is there, it is found.
    WriteCatalogue(true);
    // Loads into the same module on purpose, as a new one could not show whether the empty answer
    // had been remembered.
    Module->LoadCatalogues(false);
    Module->ClearProjectPipeTypes(true);
    Module->GetFittingKindName(21, name);
    EXPECT_EQ(name, QStringLiteral("Bogen 90"));
}

// The pipe's own valve and fitting catalogues are searched first, then the modules installed by
// the scope.
TEST_F(PipeTypesTest, ValveSearchesOfPipeTypesFallBackToTheModulesAbove)
{
    MakeModule();
    TFakeValveModules modules;
    // The items live on the stack and the modules hold plain pointers to them. They are declared
    // before the scope, so the scope ends before they are destroyed.
    TFakeFittingItem valve(QStringLiteral("VENTIL")), fitting(QStringLiteral("MUFFE"));
    modules.Valve = &valve;
    modules.Fitting = &fitting;
    TPipeValveModulesScope scope(&modules);
    Type(0)->SetDisplaySymbol(QStringLiteral("FE"));
    TCatItem *item = nullptr;
    // The symbol is passed by reference: it goes in as typed and comes back in the catalogue's
    // spelling.
    QString symbol = QStringLiteral("zawor");
    EXPECT_TRUE(Module->FindValveForPipeType(0, symbol, item));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(symbol, QStringLiteral("ZAWOR"));
    EXPECT_TRUE(Module->FindValveOrFittingForPipeType(0, QStringLiteral("T-STUECK"), item));
    EXPECT_EQ(item->GetSymbol(), QStringLiteral("T-STUECK"));
    // FE has no "VENTIL", so the answer is the item of the modules above, compared by address.
    EXPECT_TRUE(Module->FindValveOrFittingForPipeType(0, QStringLiteral("VENTIL"), item));
    EXPECT_EQ(item, &valve);
    // 255 names no pipe type, so only the modules above can answer.
    EXPECT_TRUE(Module->FindValveOrFittingForPipeType(255, QStringLiteral("MUFFE"), item));
    EXPECT_EQ(item, &fitting);
    EXPECT_FALSE(Module->FindValveOrFittingForPipeType(0, QStringLiteral("NIX"), item));
    // An unassigned type finds nothing and answers true.
    symbol = QStringLiteral("VENTIL");
    EXPECT_TRUE(Module->FindValveForPipeType(5, symbol, item));
    EXPECT_EQ(item, nullptr);
}

// Writes the broken file itself, because MakeModule would store a readable one in its place. The
// failed load has to give exactly one message, and later searches simply find nothing.
TEST_F(PipeTypesTest, UnreadableCatalogueIsReported)
{
    QFile file(Path(QStringLiteral("data/Rury.pipe")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kein Rohrkatalog");
    file.close();
    Module = std::make_unique<TDM_CatPipes>();
    Module->LoadCatalogues(false);
    EXPECT_EQ(Boxes, QList<qint64>{68753 & 0xFFFF});
    TCatPipeItem *pipe = nullptr;
    EXPECT_FALSE(Module->FindPipeCatItem(QStringLiteral("PE-X"), pipe));
}

} // namespace

namespace {

TEST_F(PipeTypesTest, LookUpsOfPipeRuns)
{
    MakeModule();
    TLookUp *kinds = Module->LUp_ItemTyp;
    ASSERT_EQ(kinds->GetCount(), 23);
    // Entries are reached by id through IndexOfId, because ids such as 11006 are not positions in
    // the list of 23.
    EXPECT_EQ(kinds->GetItem(kinds->IndexOfId(5))->GetIdStr(), QString::fromUtf8("!C16711680¤POW!c"));
    EXPECT_EQ(kinds->GetItem(kinds->IndexOfId(11006))->GetCaption(), QStringLiteral("Jedorurwa do grzejnika podłogowego"));
    EXPECT_EQ(Module->LUp_Odg->GetItem(1)->GetHint(), QString::fromUtf8("T-Stück Abzweigung am Vor- oder Rücklauf."));
    EXPECT_EQ(Module->LUp_DnInch->GetItem(1)->GetCaption(), QStringLiteral("1/2"));
    EXPECT_EQ(Module->LUp_DnInch->GetItem(2)->GetCaption(), QStringLiteral("3/4\""));
    EXPECT_EQ(Module->LUp_Dng->GetCount(), 20);
    EXPECT_EQ(Module->LUp_PipeState->GetItem(Module->LUp_PipeState->IndexOfId(1))->GetIdStr(), QStringLiteral("I"));
}

} // namespace

namespace {

TEST_F(PipeTypesTest, AStoredTypeCountBeyondTheDataIsAStreamError)
{
    MakeModule();
    QByteArray bytes = StorePart();
    // The value is 268,435,456, far more than the stored bytes can hold. The loader has to refuse
    // it with a stream error, not go on reading or reserve room for that many types.
    const qint32 huge = 0x10000000;
    std::memcpy(bytes.data(), &huge, 4);
    auto stream = StreamOf(bytes);
    EXPECT_THROW(Module->LoadProjectPart(*stream), EStreamError);
    // A row count beyond the data inside a type is refused as well.
    TDatPipeType *a = Type(0);
    a->SetDisplaySymbol(QStringLiteral("PE-X"));
    TObjectStream out;
    a->Store(out);
    QByteArray type = out.MemoryData();
    // The row count follows the type's field-value list; find it by storing the rows' lists apart.
    TObjectStream rows;
    for (int r = 0; r < a->GetDnCount(); ++r)
        Module->R_ProjectPipeDnData->StoreItemFieldValues(rows, a->GetDnItem(r));
    // The type's data ends with the four-byte row count and then the rows, so the count starts at
    // the total size less the size of the rows less 4. A new field stored after the rows would
    // shift this position.
    const qsizetype countAt = type.size() - rows.MemoryData().size() - 4;
    std::memcpy(type.data() + countAt, &huge, 4);
    auto in = StreamOf(type);
    // Loaded into another type than the one that was stored, so the result cannot lean on rows
    // already present in type 0.
    EXPECT_THROW(Type(1)->Load(*in), EStreamError);
}

} // namespace
