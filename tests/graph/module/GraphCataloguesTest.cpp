/*
 * Checks the module that holds the drawing layer's system colours, system blocks and selector
 * blocks, together with the global accessors that reach it. The loading tests write a small
 * catalogue file into a temporary folder, let the module read it, and compare the items by pointer
 * or symbol. The fixture keeps a module alive from SetUp to TearDown unless a test drops it, and
 * that module has to exist before the radiator or valve side registers picture catalogues. Symbol
 * checks, field references and the blocks of the underfloor calculation are covered as well.
 */
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "controls/DrawingServices.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/GraphRegistration.h"
#include "graph/module/PlainDrawingServices.h"
#include "graph/geometry/QXColor.h"
#include "graph/module/SystemCatalogueGenerator.h"
#include "graph/module/UFCalcBlocks.h"
#include "graph/document/VectPicture.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectIds.h"
#include "lib/streams/ObjectStream.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "tables/DBTabData.h"
#include "valves/modules/ValveDrawingServices.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QFile>

namespace {

// Only the symbol is set here; the rest of the block stays as CreateNew(0) leaves it. Callers hand
// the block straight to a catalogue and do not delete it themselves.
TCatBlockItem *Block(const QString &symbol)
{
    TCatBlockItem *block = TCatBlockItem::CreateNew(0);
    block->SetSymbol(symbol);
    return block;
}

// A live catalogue set over a temporary catalogue data folder, with a selector look-up of three
// kinds and the drawing services of the drawing layer.
class GraphCataloguesTest : public TempDirTest {
protected:
    // The look-up is filled before the module is built on it. Its kinds are 0, 4 and 3, neither
    // consecutive nor in order, so a module that took the row index for the kind would fail the
    // selector tests.
    void SetUp() override
    {
        RegisterGraphClasses();
        SetCatalogueDataFolder(Dir.path());
        Selectors.AddNewItem(QStringLiteral("Standard"), QStringLiteral("TS_STANDARD"), 0, QString());
        Selectors.AddNewItem(QStringLiteral("Drehen"), QStringLiteral("TS_ROTATE"), 4, QString());
        Selectors.AddNewItem(QStringLiteral("Versteckt"), QStringLiteral("TS_HIDEN"), 3, QString());
        Catalogues = std::make_unique<TGraphCatalogues>(nullptr, nullptr, &Selectors);
    }
    void TearDown() override
    {
        // Tests that already dropped the module are fine here, as resetting an empty pointer does
        // nothing. The data folder is a global setting and is cleared so that it does not leak
        // into other tests.
        Catalogues.reset();
        SetCatalogueDataFolder(QString());
    }

    // Writes a system blocks file of the symbols and loads it.
    void LoadBlocks(const QStringList &symbols)
    {
        TCat cat;
        // Lets a test list a symbol more than once without the catalogue interfering.
        cat.SetAllowDuplicates(true);
        for (const QString &symbol : symbols)
            cat.AddItem(Block(symbol), true);
        const QString file = Path(QStringLiteral("blocks.sbl"));
        // A failed ASSERT returns from this helper only: the load is skipped and the calling test
        // runs on with the blocks it had before.
        ASSERT_TRUE(cat.StoreToFile(file, &SystemBlockCatalogueVerInfo(), true));
        Catalogues->LoadSystemBlocks(file);
    }

    // Declared before the module, which holds its address. Members are destroyed in reverse order,
    // so the look-up outlives the module even without TearDown.
    TLookUp Selectors;
    std::unique_ptr<TGraphCatalogues> Catalogues;
};

// A short colours file must be padded to the full 256 entries: 10 come from the file, and the
// other 246 get an empty symbol and the default colour.
TEST_F(GraphCataloguesTest, AColoursFileOfTenEntriesFillsUpTo256NumberedEntries)
{
    {
        TCat cat;
        // With sorting on, the symbols F9 down to F0 would be stored as F0 to F9, and the check of
        // the file order would prove nothing.
        cat.SetSorted(false);
        for (int i = 0; i < 10; ++i) {
            auto *color = new TQXColor();
            color->SetSymbol(QStringLiteral("F%1").arg(9 - i));
            // Gives each entry a grey of its own, for example 0x030303 for entry 3, so a shifted
            // or swapped entry shows up in the colour too.
            color->SetColor(0x010101 * i);
            cat.AddItem(color, true);
        }
        ASSERT_TRUE(cat.StoreToFile(Path(QString::fromLatin1(KSystemColorsFile)), &SystemColorsVerInfo(), true));
    }
    Catalogues->LoadSystemColors(Path(QString::fromLatin1(KSystemColorsFile)));
    TCat &colors = *Catalogues->CatSystemColors;
    ASSERT_EQ(colors.GetCount(), 256);
    for (qint32 i = 0; i < 256; ++i) {
        auto *color = dynamic_cast<TQXColor *>(colors.GetCatItem(i));
        ASSERT_NE(color, nullptr) << i;
        EXPECT_EQ(color->ItemNumber(), i);
        if (i < 10) {
            // File order is kept (the symbols would sort the other way round).
            EXPECT_EQ(color->GetSymbol(), QStringLiteral("F%1").arg(9 - i));
            EXPECT_EQ(color->GetColor(), 0x010101 * i);
        } else {
            EXPECT_TRUE(color->GetSymbol().isEmpty()) << i;
            EXPECT_EQ(color->GetColor(), TCustomQXColor::KDefaultColor) << i;
        }
    }
    // The table shows one row per entry, in catalogue order, with the running number.
    EXPECT_EQ(Catalogues->TD_QXColors->GetRowCount(), 256);
    // The table asks for the object behind a row through this callback and gets it in the
    // reference argument; starting from null shows that the callback really filled it.
    TStreamableObject *row = nullptr;
    Catalogues->TD_QXColors->OnGetRecordLinkedObject(nullptr, 3, row);
    EXPECT_EQ(row, colors.GetCatItem(3));
    Catalogues->R_QXColor->LinkObjectQuiet(colors.GetCatItem(3));
    // The running number counts from 0, like ItemNumber, so the entry at index 3 shows 3 and not
    // 4.
    EXPECT_EQ(Catalogues->R_QXColor->FindFieldByName(QStringLiteral("PF_LP"))->GetAsInteger(), 3);
}

// Writes a colour to a stream and reads it back as a new object. Symbol, colour and description
// must all survive, and the global record must be the module's own while the module lives.
TEST_F(GraphCataloguesTest, AColourEntryTravelsThroughTheModulesColourRecord)
{
    EXPECT_EQ(QXColorRecord(), Catalogues->R_QXColor);
    TQXColor color;
    color.SetSymbol(QStringLiteral("VORLAUF"));
    color.SetColor(0x0000C0);
    color.SetDescription(QStringLiteral("Vorlaufleitungen"));
    TObjectStream stream;
    stream.WriteObject(&color);
    // Writing leaves the position at the end, so without the rewind there would be nothing to
    // read.
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TQXColor>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetSymbol(), QStringLiteral("VORLAUF"));
    EXPECT_EQ(read->GetColor(), 0x0000C0);
    EXPECT_EQ(read->GetDescription(), QStringLiteral("Vorlaufleitungen"));
    // The module's record goes with the module.
    Catalogues.reset();
    // The accessor must not go on returning the destroyed module's record. It still has to give a
    // record with the same object name, so callers need no module to get one.
    EXPECT_NE(QXColorRecord(), nullptr);
    EXPECT_EQ(QXColorRecord()->objectName(), QStringLiteral("R_QXColor"));
}

// The temporary folder is empty here, so both files are absent. Loading must still succeed, and
// callers have to expect null for each special block, NOBLOCK included.
TEST_F(GraphCataloguesTest, MissingFilesLeaveEmptyBlocksAndUnnamedColours)
{
    Catalogues->LoadFromDataFolder();
    EXPECT_EQ(Catalogues->Cat_SystemBlocks->GetCount(), 0);
    EXPECT_EQ(Catalogues->CatSystemColors->GetCount(), 256);
    for (const QString &symbol : TGraphCatalogues::SpecialBlockSymbols())
        EXPECT_EQ(Catalogues->SpecialBlock(symbol), nullptr) << symbol.toStdString();
    EXPECT_EQ(Catalogues->SelectorBlockCount(), 0);
    EXPECT_EQ(SystemBlock(QStringLiteral("NOBLOCK")), nullptr);
}

// The generated catalogues: every special block and every grip kind of the module's selector
// look-up has a block of its own, and the colours are the named DWG colours.
TEST_F(GraphCataloguesTest, TheGeneratedCataloguesHoldEverySpecialAndSelectorBlock)
{
    // Generates the catalogue files into the folder that SetUp made the data folder, which is
    // where LoadFromDataFolder looks for them below.
    ASSERT_TRUE(WriteSystemCatalogues(Dir.path()));
    Selectors.Clear();
    for (int i = 0; i < SelectorBlockSymbols().size(); ++i)
        Selectors.AddNewItem(SelectorBlockSymbols()[i], SelectorBlockSymbols()[i], i, QString());
    // The new module is built before the assignment destroys the old one, so two exist for a
    // moment. The SystemBlock check below holds only if the accessor ends up with the new one.
    Catalogues = std::make_unique<TGraphCatalogues>(nullptr, nullptr, &Selectors);
    Catalogues->LoadFromDataFolder();
    for (const QString &symbol : TGraphCatalogues::SpecialBlockSymbols()) {
        TCatBlockItem *block = Catalogues->SpecialBlock(symbol);
        ASSERT_NE(block, nullptr) << symbol.toStdString();
        EXPECT_EQ(block->GetSymbol(), symbol);
        EXPECT_FALSE(block->GetVectPicture()->IsEmpty()) << symbol.toStdString();
        EXPECT_EQ(SystemBlock(symbol), block);
    }
    ASSERT_EQ(Catalogues->SelectorBlockCount(), SelectorBlockSymbols().size());
    for (int i = 0; i < SelectorBlockSymbols().size(); ++i) {
        // A selector entry is a scaled block that wraps a system block, so the symbol is compared
        // on its source block. Kind i belongs to symbol i because the look-up was refilled that
        // way.
        auto *block = dynamic_cast<TCatScaledBlockItem *>(Catalogues->SelectorBlock(i));
        ASSERT_NE(block, nullptr) << i;
        EXPECT_EQ(block->GetSourceBlock()->GetSymbol(), SelectorBlockSymbols()[i]);
    }
    TCat &colors = *Catalogues->CatSystemColors;
    EXPECT_EQ(colors.GetCatItem(0)->GetSymbol(), QStringLiteral("ROT"));
    // Red sits in the low byte of a colour value, so 0x0000FF is red and 0xFF0000 at index 4 is
    // blue. DWG numbers these two colours 1 and 5, one more than the index.
    EXPECT_EQ(dynamic_cast<TQXColor *>(colors.GetCatItem(0))->GetColor(), 0x0000FF);
    EXPECT_EQ(dynamic_cast<TQXColor *>(colors.GetCatItem(4))->GetColor(), 0xFF0000);
}

// Two fallbacks in turn: a kind whose own block is absent uses NOBLOCK as its source, and when
// NOBLOCK is absent too the kind gets no entry at all.
TEST_F(GraphCataloguesTest, AKindWithoutItsBlockDrawsWithNoBlockAndWithoutEitherHasNoEntry)
{
    LoadBlocks({QStringLiteral("TS_STANDARD"), QStringLiteral("NOBLOCK")});
    ASSERT_EQ(Catalogues->SelectorBlockCount(), 3);
    // Gives a null string when a kind has no entry, so a lost entry fails the comparison instead
    // of crashing the test.
    auto source = [&](qint32 kind) {
        auto *block = dynamic_cast<TCatScaledBlockItem *>(Catalogues->SelectorBlock(kind));
        return block ? block->GetSourceBlock()->GetSymbol() : QString();
    };
    EXPECT_EQ(source(0), QStringLiteral("TS_STANDARD"));
    EXPECT_EQ(source(4), QStringLiteral("NOBLOCK"));
    EXPECT_EQ(source(3), QStringLiteral("NOBLOCK"));

    // Loading again replaces the earlier blocks instead of adding to them: without NOBLOCK the
    // count falls from 3 to 1 and kind 4 returns null.
    LoadBlocks({QStringLiteral("TS_STANDARD")});
    EXPECT_EQ(Catalogues->SelectorBlockCount(), 1);
    EXPECT_NE(Catalogues->SelectorBlock(0), nullptr);
    EXPECT_EQ(Catalogues->SelectorBlock(4), nullptr);
}

// Constructing the radiator module is enough to register both catalogues under their prefixes; no
// further call is made. That works because the fixture's module already exists.
TEST_F(GraphCataloguesTest, TheRadiatorModuleNamesItsBlocksAndPicturesForDrawings)
{
    RegisterGraphClasses();
    QObject owner;
    auto *radiators = new TDM_CatRadiators(&owner);
    EXPECT_EQ(Catalogues->FindPictureCatalogue(QStringLiteral("RADBLO")), radiators->IndCatBlocks);
    EXPECT_EQ(Catalogues->FindPictureCatalogue(QStringLiteral("RADPIC")), radiators->IndCatPictures);
}

TEST_F(GraphCataloguesTest, PictureReferences)
{
    LoadBlocks({QStringLiteral("HALIGN"), QStringLiteral("NOBLOCK")});
    // Both catalogues hold a PUMPE, so the symbol alone would not tell which one answered; the
    // checks compare pointers.
    TCat other;
    other.AddItem(Block(QStringLiteral("PUMPE")), true);
    TCat second;
    second.AddItem(Block(QStringLiteral("PUMPE")), true);
    Catalogues->RegisterPicturesCatalogue(QStringLiteral("DZTBLO"), &other);
    // The first registration under a prefix wins.
    Catalogues->RegisterPicturesCatalogue(QStringLiteral("dztblo"), &second);
    EXPECT_EQ(Catalogues->FindPictureCatalogue(QStringLiteral("DZTBLO")), &other);
    EXPECT_EQ(Catalogues->FindPictureCatalogue(QStringLiteral("SYSPIC")), Catalogues->Cat_SystemBlocks);

    // The prefix before the dot is matched without regard to case. A reference fails if it lacks
    // the prefix, lacks the symbol, or names an unknown catalogue or block.
    const struct {
        const char *Reference;
        TLinesItem *Expected;
    } cases[] = {
        {"SYSPIC.HALIGN", Catalogues->SpecialBlock(QStringLiteral("HALIGN"))},
        {"syspic.HALIGN", Catalogues->SpecialBlock(QStringLiteral("HALIGN"))},
        {"DZTBLO.PUMPE", other.GetCatItem(0)},
        {"NOPIC.HALIGN", nullptr},
        {"HALIGN", nullptr},
        {"SYSPIC.", nullptr},
        {"SYSPIC.VALIGN", nullptr},
        {"UNBEKANNT.PUMPE", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        // A non-null marker that is never dereferenced. It proves that a failed look-up sets the
        // result to null itself instead of leaving the caller's old pointer.
        TLinesItem *item = reinterpret_cast<TLinesItem *>(1);
        EXPECT_EQ(Catalogues->TryFindPicture(QString::fromLatin1(c.Reference), item), c.Expected != nullptr)
            << c.Reference;
        EXPECT_EQ(item, c.Expected) << c.Reference;
    }
    // A catalogue named by its object id, as the records write it into hints.
    const QString byId = QStringLiteral("@%1.PUMPE").arg(ObjectIdOf(&second));
    // The second catalogue lost the prefix to the first one, yet its id still reaches it, so this
    // way of naming does not depend on the prefix.
    EXPECT_EQ(Catalogues->FindPicture(byId), second.GetCatItem(0));
}

TEST_F(GraphCataloguesTest, AnIndexedCatalogueGivesALoadedCopyThatTheNextLookUpReplaces)
{
    {
        TCat cat;
        for (const char *symbol : {"A", "B"})
            cat.AddItem(Block(QString::fromLatin1(symbol)), true);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("ind.sbl")), &BlockCatalogueVerInfo(), true));
    }
    TIndCat indexed;
    indexed.LoadFromFile(Path(QStringLiteral("ind.sbl")), &BlockCatalogueVerInfo(), true, false);
    ASSERT_EQ(indexed.GetCount(), 2);
    Catalogues->RegisterPicturesCatalogue(QStringLiteral("IND"), &indexed);
    TLinesItem *first = Catalogues->FindPicture(QStringLiteral("IND.A"));
    ASSERT_NE(first, nullptr);
    // The index entry is not what comes back: the look-up returns a separate object that has its
    // picture loaded.
    EXPECT_NE(first, indexed.FindBySymbol(QStringLiteral("A"), false));
    auto *block = dynamic_cast<TCatBlockItem *>(first);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetSymbol(), QStringLiteral("A"));
    ASSERT_NE(block->GetVectPicture(), nullptr);
    // The earlier result is not touched after this call, since the next look-up may replace the
    // loaded copy. Callers must not keep such a pointer.
    TLinesItem *second = Catalogues->FindPicture(QStringLiteral("IND.B"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<TCatItem *>(second)->GetSymbol(), QStringLiteral("B"));
    // The switch the hint pictures clear is back as it was.
    EXPECT_FALSE(DrawingServices().PicturePreviewActive);
    {
        // Inside the scope the switch starts as true and must be true again afterwards, so the
        // look-up has to restore the previous value and not a fixed false.
        TPicturePreviewScope preview;
        Catalogues->FindPicture(QStringLiteral("IND.A"));
        EXPECT_TRUE(DrawingServices().PicturePreviewActive);
    }
}

TEST_F(GraphCataloguesTest, AHintShowsTheSystemBlockAtItsScale)
{
    LoadBlocks({QStringLiteral("HALIGN")});
    TPlainDrawingServices services;
    TLinesItem *item = nullptr;
    double scale = 0;
    // The part between the two ¤ signs is the picture reference, with %S2 asking for scale 2; the
    // words after it are the hint's text.
    ASSERT_TRUE(services.FindHintPictureCatItem(QStringLiteral("¤SYSPIC.HALIGN%S2¤Ausrichten"), item, scale));
    EXPECT_EQ(item, Catalogues->SpecialBlock(QStringLiteral("HALIGN")));
    EXPECT_DOUBLE_EQ(scale, 2.0);
    // The item still points to HALIGN from the call above, so the null checked next shows that a
    // failure clears it.
    EXPECT_FALSE(services.FindHintPictureCatItem(QStringLiteral("¤NOPIC.HALIGN¤Ausrichten"), item, scale));
    EXPECT_EQ(item, nullptr);
}

// The valve side's services exist only as long as the catalogue module does: a registration made
// through them arrives in the module, and after the reset the accessor gives null.
TEST_F(GraphCataloguesTest, TheValveModulesRegisterTheirPictureCataloguesHere)
{
    ASSERT_NE(ValveDrawingServices(), nullptr);
    TCat pictures;
    ValveDrawingServices()->RegisterPicturesCatalogue(QStringLiteral("DZTPIC"), &pictures);
    EXPECT_EQ(Catalogues->FindPictureCatalogue(QStringLiteral("DZTPIC")), &pictures);
    Catalogues.reset();
    EXPECT_EQ(ValveDrawingServices(), nullptr);
}

// In block-editing mode the symbol of a block must be given and unique in its catalogue.
TEST_F(GraphCataloguesTest, BlockSymbolChecksInBlockEditingMode)
{
    TCat cat;
    cat.SetCaption(QStringLiteral("Blöcke"));
    // Duplicates are allowed in the catalogue itself, so a refusal below comes from the symbol
    // field's check.
    cat.SetAllowDuplicates(true);
    TCatBlockItem *edited = Block(QStringLiteral("A"));
    cat.AddItem(edited, true);
    cat.AddItem(Block(QStringLiteral("B")), true);
    Catalogues->R_Block->LinkObjectQuiet(edited);
    TCustomQXField *symbol = Catalogues->R_Block->FindFieldByName(QStringLiteral("PF_Symbol"));
    ASSERT_NE(symbol, nullptr);
    // The text b clashes with B because case is ignored, A is the edited block's own symbol, and B
    // is accepted when block editing is off.
    const struct {
        const char *Text;
        bool Editing;
        bool Refused;
    } checks[] = {
        {"b", true, true}, {"A", true, false}, {"C", true, false}, {"B", false, false},
    };
    for (const auto &c : checks) {
        TScopedValue editing(BlockEditingDrawing(), c.Editing);
        TSilentMessageCapture messages;
        EXPECT_EQ(symbol->CheckText(QString::fromUtf8(c.Text), false, true) != 0, c.Refused) << c.Text;
        // A refusal must show exactly one message, and an accepted text none.
        ASSERT_EQ(messages.Capture.Requests.size(), c.Refused ? 1 : 0) << c.Text;
        if (c.Refused) {
            const QString shown = messages.Capture.LastText();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Im Katalog "))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("Blöcke"))) << shown.toStdString();
        }
    }
    EXPECT_EQ(TGraphCatalogues::BlockSymbolRefusal(edited, QStringLiteral("b")), KDuplicateBlockSymbolText);
    {
        // A blank symbol typed into the field is refused and the symbol stays.
        TScopedValue editing(BlockEditingDrawing(), true);
        TMessageCapture boxes;
        symbol->SetText(QStringLiteral("  "));
        EXPECT_EQ(boxes.OnlyEntry(), KNoBlockSymbolText);
        EXPECT_EQ(edited->GetSymbol(), QStringLiteral("A"));
        symbol->SetText(QStringLiteral("d"));
        // The typed symbol is stored in upper case.
        EXPECT_EQ(edited->GetSymbol(), QStringLiteral("D"));
    }
    // The module's record outlives the local catalogue, so the link is cut before the catalogue
    // goes.
    Catalogues->R_Block->LinkObjectQuiet(nullptr);
}

// References carry a decimal object id after @$, never an address, so a stale or malformed text
// gives null instead of a wild pointer.
TEST(FieldFromReferenceTest, OnlyIdsOfLiveFieldsResolve)
{
    auto field = std::make_unique<TEventIntegerField>();
    const qint64 id = ObjectIdOf(field.get());
    const QString reference = QStringLiteral("@$") + QString::number(id);
    EXPECT_EQ(FieldFromReference(reference), field.get());
    const QString address = QStringLiteral("@$") + QString::number(quintptr(field.get()), 16);
    for (const QString &text : {address, QStringLiteral("@$"), QStringLiteral("@$xyz"), QStringLiteral("$17"),
                                QString::number(id), QStringLiteral("@$17")}) {
        TCustomQXField *found = field.get();
        EXPECT_FALSE(TryFieldFromReference(text, found)) << text.toStdString();
        EXPECT_EQ(found, nullptr) << text.toStdString();
    }
    // Once the field is destroyed its id stops resolving, so a reference may safely outlast its
    // field.
    field.reset();
    EXPECT_EQ(FieldFromReference(reference), nullptr);
}

} // namespace

// The underfloor calculation's blocks: a block of the system blocks has its size and draws
// itself; a missing one has no size (the printout writes its fields instead) and draws the
// drawing module's default block, "NOBLOCK" unless another default block is installed.
TEST_F(GraphCataloguesTest, TheCalculationBlocksStandTheDefaultBlockInForAMissingOne)
{
    ASSERT_TRUE(WriteSystemCatalogues(Dir.path()));
    Catalogues->LoadFromDataFolder();
    TCatBlockItem *noBlock = Catalogues->SpecialBlock(QStringLiteral("NOBLOCK"));
    TCatBlockItem *halign = Catalogues->SpecialBlock(QStringLiteral("HALIGN"));
    ASSERT_NE(noBlock, nullptr);
    ASSERT_NE(halign, nullptr);
    ASSERT_NE(UFPrintBlocks(), nullptr) << "the drawing layer installs the blocks";
    TUFPrintBlocks &blocks = *UFPrintBlocks();
    // Draws on a white image of fixed size and rectangle, so two results can be compared pixel by
    // pixel.
    const auto drawn = [](const std::function<void(QPainter &, const QRect &)> &draw) {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(painter, QRect(0, 0, 120, 80));
        return image;
    };
    const auto blockImage = [&drawn](TCatBlockItem *block) {
        return drawn([block](QPainter &p, const QRect &r) { block->DrawPicture(p, QRectF(r)); });
    };
    const auto calcImage = [&drawn, &blocks](const QString &name) {
        return drawn([&blocks, name](QPainter &p, const QRect &r) {
            // The callback answers each name with an empty text, so only the block itself shows in
            // the image.
            blocks.DrawBlock(name, p, r, [](const QString &) { return QString(); });
        });
    };
    QImage blank(120, 80, QImage::Format_RGB32);
    blank.fill(Qt::white);

    EXPECT_FALSE(blocks.BlockSize(QStringLiteral("HALIGN")).isEmpty());
    EXPECT_EQ(calcImage(QStringLiteral("HALIGN")), blockImage(halign));
    for (const char *missing : {"GP_RES", "GP_RES_B", ""}) {
        EXPECT_TRUE(blocks.BlockSize(QLatin1String(missing)).isEmpty()) << missing;
        const QImage image = calcImage(QLatin1String(missing));
        // Comparing with the blank image rules out that both drawings match merely because neither
        // drew anything.
        EXPECT_NE(image, blank) << missing;
        EXPECT_EQ(image, blockImage(noBlock)) << missing;
    }
    // An installed default block comes first.
    TCatBlockServices saved = CatBlockServices();
    // The services are global, so the saved copy is put back below. With this default in place an
    // unknown name draws HALIGN and no longer NOBLOCK.
    CatBlockServices().DefaultBlock = [halign]() -> TLinesItem * { return halign; };
    EXPECT_EQ(calcImage(QStringLiteral("GP_RES")), blockImage(halign));
    CatBlockServices() = saved;
}
