/*
 * Exercises block catalogue entries from creation through storing, loading, mirroring, scaling,
 * picking and reference counting. Two helpers build entries with a line and, where asked,
 * reference points; a fixture method stores a pair of them in a chosen file form, and the tests
 * load the file back and compare fields. The write index of the block catalogue format is shared
 * state, so it is changed only inside a scope object that puts it back. Tests on a single entry
 * call its methods directly, some without any catalogue around it.
 */
#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/BlockObject.h"
#include "graph/blocks/BlocksGroup.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/document/Layer.h"
#include "graph/objects/LayerIds.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/document/VectPicture.h"
#include "lib/collections/SortedCollection.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "TestSupport.h"

#include <QFile>
#include <functional>

namespace {

// An entry with a line from (x1, y1) to (x2, y2) and the given points on its drawing.
TCatBlockItem *Entry(const QString &symbol, qint32 flags, QRect line = QRect(QPoint(10, -5), QPoint(30, 15)))
{
    // The result is a raw pointer that nothing holds yet: the caller has to hand it to a catalogue
    // or wrap it in a unique_ptr.
    TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
    entry->SetSymbol(symbol);
    entry->SetDescription(QStringLiteral("Block ") + symbol);
    entry->SetBlockFlags(flags);
    TLayer *layer = entry->GetVectPicture()->FindDefaultLayer();
    // A QRect built from two points returns the second point unchanged from right() and bottom(),
    // so the default line really ends at (30, 15). A QRect built from a position and a size would
    // end one unit short of the sum.
    auto *l = new TLineObject(line.left(), line.top(), line.right(), line.bottom());
    layer->AddObject(l);
    return entry;
}

// The points are added to the default layer as drawing objects between the Restore and Extract
// calls. Later tests look for them in the entry's connection, insertion and grip collections, one
// in each, so a new point added here changes those counts.
void AddPoints(TCatBlockItem &entry)
{
    entry.RestoreRefPoints();
    TLayer *layer = entry.GetVectPicture()->FindDefaultLayer();
    auto *connection = new TRelativeConnectionPointObject(30, 0);
    connection->SetOrder(2);
    connection->SetPointId(5);
    layer->AddObject(connection);
    auto *insertion = new TRelativeInsertionPointObject(0, 0);
    insertion->SetOrder(1);
    layer->AddObject(insertion);
    auto *selector = new TRelativeSelectorPointObject(30, 15);
    selector->SetOrder(-4);
    layer->AddObject(selector);
    entry.ExtractRefPoints();
}

// Gives an empty array when the file cannot be opened; the caller gets no other sign of it.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the write index of the block catalogue format for the scope.
class TWriteIndexScope {
public:
    // The initializer list runs before the body, so FOld holds the index from before the change.
    // The destructor writes it back on every way out of the scope, which keeps a chosen old form
    // from leaking into later stores.
    explicit TWriteIndexScope(qint32 index) : FOld(BlockCatalogueVerInfo().GetWriteIndex())
    {
        BlockCatalogueVerInfo().SetWriteIndex(index);
    }
    ~TWriteIndexScope() { BlockCatalogueVerInfo().SetWriteIndex(FOld); }

private:
    qint32 FOld;
};

// Fixture for the tests below. Its helper decides the form by the write index alone; both entries
// are built the same way for every form, so differences after loading come from the form.
class CatBlockItemTest : public TempDirTest {
protected:
    // A catalogue of two entries written in the form of the write index.
    QString StoreTwo(const QString &name, qint32 writeIndex, qint32 layerId = -1)
    {
        TCat cat;
        TCatBlockItem *a = Entry(QStringLiteral("A"), TCatBlockItem::bfForPlan | TCatBlockItem::bfHasMirrorV);
        a->SetTyp(7);
        a->SetDefaulLayerId(layerId);
        AddPoints(*a);
        cat.AddItem(a, true);
        TCatBlockItem *b = Entry(QStringLiteral("B"), TCatBlockItem::bfForDiagram);
        b->SetTyp(255);
        cat.AddItem(b, true);
        // The scope opens just before the store and ends with the method. Callers therefore load,
        // and store again, under the index that was set before the call.
        TWriteIndexScope scope(writeIndex);
        const QString path = Path(name);
        // EXPECT is used since the ASSERT macros return without a value and so do not compile in a
        // method that returns a QString.
        EXPECT_TRUE(cat.StoreToFile(path, &BlockCatalogueVerInfo(), true));
        return path;
    }
};

TEST_F(CatBlockItemTest, NewEntryDefaults)
{
    TCat cat;
    TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
    EXPECT_TRUE(entry->ForDiagram());
    EXPECT_FALSE(entry->ForPlan());
    EXPECT_EQ(entry->GetDefaulLayerId(), -1);
    ASSERT_NE(entry->GetVectPicture(), nullptr);
    EXPECT_TRUE(entry->GetVectPicture()->IsEmpty());
    cat.AddItem(entry, true);
    // An empty drawing still yields a one-unit box instead of an empty rectangle.
    EXPECT_EQ(entry->Extents(), QRect(QPoint(0, 0), QPoint(1, 1)));
    // The published flags are the bits of BlockFlags.
    EXPECT_EQ(entry->ReadPublished(QStringLiteral("ForDiagram")).toBool(), true);
    EXPECT_TRUE(entry->WritePublished(QStringLiteral("SmoothRotation"), true));
    // Writing one published flag must leave the others alone: bfForDiagram from creation is still
    // set beside the new bit.
    EXPECT_EQ(entry->GetBlockFlags(), TCatBlockItem::bfForDiagram | TCatBlockItem::bfSmoothRotation);
}

// Every signature reads what it wrote; the oldest has no flags, extents, layer or kind field.
TEST_F(CatBlockItemTest, EverySignatureReadsItsOwnForm)
{
    for (qint32 index : {0, -1, -2, -3, -4}) {
        SCOPED_TRACE(index);
        const QString path = StoreTwo(QStringLiteral("b%1.sbl").arg(-index), index, 12);
        TCat cat;
        // The write index is already restored here and the call is the same for each pass, so the
        // reader has to recognise the form from the file itself.
        ASSERT_TRUE(cat.LoadFromFile(path, &BlockCatalogueVerInfo(), true, true));
        ASSERT_EQ(cat.GetCount(), 2);
        // B has type 255 (a replacement entry for finds): taken by place.
        auto *a = dynamic_cast<TCatBlockItem *>(cat.GetCatItem(0));
        auto *b = dynamic_cast<TCatBlockItem *>(cat.GetCatItem(1));
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->GetSymbol(), QStringLiteral("A"));
        EXPECT_EQ(a->GetDescription(), QStringLiteral("Block A"));
        EXPECT_EQ(a->ConnectionPoints()->Count(), 1);
        EXPECT_EQ(a->InsertionPoints()->Count(), 1);
        EXPECT_EQ(a->GripPoints()->Count(), 1);
        EXPECT_FALSE(a->GetVectPicture()->IsEmpty());
        if (index == -4) {
            EXPECT_EQ(a->GetPictureKind(), 7) << "the kind comes from Typ";
            EXPECT_EQ(b->GetPictureKind(), 0) << "Typ 255 gives kind 0";
            // StoreTwo did set two flags and layer 12, but this form has no place for them, so
            // loading leaves the defaults 0 and -1.
            EXPECT_EQ(a->GetBlockFlags(), 0);
            EXPECT_EQ(a->GetDefaulLayerId(), -1);
        } else {
            EXPECT_EQ(a->GetBlockFlags(), TCatBlockItem::bfForPlan | TCatBlockItem::bfHasMirrorV);
            // In the older forms that have a layer field, 12 passes through the layer-id table on
            // the way out and back, and it must come back as 12.
            EXPECT_EQ(a->GetDefaulLayerId(), 12);
        }
    }
}

// An entry read from the oldest form and written to a current file carries every field.
TEST_F(CatBlockItemTest, OldestFormWrittenCurrentCarriesEveryField)
{
    const QString old = StoreTwo(QStringLiteral("alt.sbl"), -4);
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(old, &BlockCatalogueVerInfo(), true, true));
    auto *a = dynamic_cast<TCatBlockItem *>(cat.FindBySymbol(QStringLiteral("A"), false));
    ASSERT_TRUE(a);
    // Flags and layer are set only after loading, as the oldest form could not have carried them.
    // The kind is left alone: it came from Typ 7 during the first load and must survive the second
    // file as 7.
    a->SetBlockFlags(TCatBlockItem::bfForPlan | TCatBlockItem::bfDrawGrayed);
    a->SetDefaulLayerId(5);
    const QString current = Path(QStringLiteral("neu.sbl"));
    ASSERT_TRUE(cat.StoreToFile(current, &BlockCatalogueVerInfo(), true));
    TCat again;
    ASSERT_TRUE(again.LoadFromFile(current, &BlockCatalogueVerInfo(), true, true));
    auto *read = dynamic_cast<TCatBlockItem *>(again.FindBySymbol(QStringLiteral("A"), false));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetBlockFlags(), TCatBlockItem::bfForPlan | TCatBlockItem::bfDrawGrayed);
    EXPECT_EQ(read->GetDefaulLayerId(), 5);
    EXPECT_EQ(read->GetPictureKind(), 7);
    EXPECT_EQ(read->Extents(), a->Extents());
}

// A non-negative default layer goes through the layer-id table in older forms, both ways.
TEST_F(CatBlockItemTest, DefaultLayerIdInOlderFormsUsesTheLayerTable)
{
    for (qint32 id : {12, 14, 3, -1}) {
        SCOPED_TRACE(id);
        TCatBlockItem *entry = Entry(QStringLiteral("L"), 0);
        // This entry goes into no catalogue, so the test itself has to free it.
        std::unique_ptr<TCatBlockItem> owner(entry);
        entry->SetDefaulLayerId(id);
        TObjectStream out;
        // The form is selected through the read index even on the stream that is written. Both
        // streams get -1, so Store and Load agree on the layout.
        out.SetReadIndex(-1);
        entry->Store(out);
        // Typ, flags, symbol, description, producer, kind, LegacyX, LegacyY, BlockFlags, extents.
        TObjectStream in;
        in.Write(out.MemoryData().constData(), out.MemoryData().size());
        in.SetPosition(0);
        in.SetReadIndex(-1);
        in.ReadWord();
        in.ReadCardinal();
        in.ReadString();
        in.ReadString();
        in.ReadString();
        in.ReadByte();
        // Seven integers are LegacyX, LegacyY, BlockFlags and the four values of the extents. The
        // next integer is then the default layer; a field added before it would shift this count.
        for (int i = 0; i < 7; ++i)
            in.ReadInteger();
        EXPECT_EQ(in.ReadInteger(), id < 0 ? -1 : OldLayerIdFromNew(id));
        in.SetPosition(0);
        TCatBlockItem read;
        read.Load(in);
        // The expected value goes through the table in both directions instead of being compared
        // with id, so the check also holds for an id that the table does not map back to itself.
        // The value -1 bypasses the table.
        EXPECT_EQ(read.GetDefaulLayerId(), id < 0 ? -1 : NewLayerIdFromOld(OldLayerIdFromNew(id)));
    }
}

// Equal bytes show that loading and storing lose or reorder nothing. The second store runs outside
// the write index scope, so the index in force there has to give the same form as index 0.
TEST_F(CatBlockItemTest, TwoEntryFileRoundTripsByteForByte)
{
    const QString first = StoreTwo(QStringLiteral("eins.sbl"), 0);
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(first, &BlockCatalogueVerInfo(), true, true));
    const QString second = Path(QStringLiteral("zwei.sbl"));
    ASSERT_TRUE(cat.StoreToFile(second, &BlockCatalogueVerInfo(), true));
    EXPECT_EQ(ReadAll(first), ReadAll(second));
}

// A damaged point collection fails the entry: the catalogue reader skips its record and keeps it.
TEST_F(CatBlockItemTest, DamagedPointCollectionSkipsTheRecord)
{
    TCat cat;
    cat.AddItem(Entry(QStringLiteral("A"), 0), true);
    cat.AddItem(Entry(QStringLiteral("B"), 0), true);
    const QString path = Path(QStringLiteral("kaputt.sbl"));
    ASSERT_TRUE(cat.StoreToFile(path, &BlockCatalogueVerInfo(), true));
    QByteArray data = ReadAll(path);
    // The last record ends with the empty grip collection: Count, Limit, Delta (int32 each).
    const qint32 huge = 0x7FFFFFF;
    // Three int32 fields take 12 bytes, so this offset is Count. It becomes 134217727, far more
    // items than the file has bytes for. The offset relies on B being stored last and having no
    // grip points.
    memcpy(data.data() + data.size() - 12, &huge, 4);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
    file.close();
    TCat read;
    ASSERT_TRUE(read.LoadFromFile(path, &BlockCatalogueVerInfo(), true, true));
    // The load as a whole still succeeds: A is kept, and B shows up only in the skipped count.
    EXPECT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetItems().SkippedCount(), 1);
}

// Mirrored copies are reached through the entry and through each other, and they exist only for
// the directions its flags allow.
TEST_F(CatBlockItemTest, MirroredCopies)
{
    TCat cat;
    TCatBlockItem *entry = Entry(QStringLiteral("M"), TCatBlockItem::bfHasMirrorV | TCatBlockItem::bfHasMirrorH);
    AddPoints(*entry);
    cat.AddItem(entry, true);
    TCatBlockItem *v = entry->GetMirroredBlock(true, false);
    TCatBlockItem *h = entry->GetMirroredBlock(false, true);
    TCatBlockItem *hv = entry->GetMirroredBlock(true, true);
    ASSERT_TRUE(v != entry && h != entry && hv != entry);
    EXPECT_EQ(v->GetMirrorKind(), TCatBlockItem::mkV);
    EXPECT_EQ(h->GetMirrorKind(), TCatBlockItem::mkH);
    EXPECT_EQ(hv->GetMirrorKind(), TCatBlockItem::mkHV);
    // The arguments name the wanted copy, not a further mirroring of the one asked. Asking HV for
    // V gives the V copy, where a relative reading would give H; asking V for neither gives the
    // original entry.
    EXPECT_EQ(hv->GetMirroredBlock(true, false), v);
    EXPECT_EQ(v->GetMirroredBlock(false, false), entry);
    // The copies' drawings and points are mirrored: X negated for V, Y for H.
    const QRect e = entry->Extents();
    EXPECT_EQ(v->Extents().left(), -e.right());
    EXPECT_EQ(h->Extents().top(), -e.bottom());
    auto *point = dynamic_cast<TGraphObject *>(hv->ConnectionPoints()->At(0));
    ASSERT_TRUE(point);
    // The connection point was added at (30, 0). V negates X to -30, and H negates Y, which stays
    // 0.
    EXPECT_EQ(QPoint(point->GetX(), point->GetY()), QPoint(-30, 0));
    EXPECT_FALSE(v->GetHasMirrorV() || v->GetHasMirrorH());
    EXPECT_EQ(v->GetDXFDWGName(), entry->GetDXFDWGName());

    entry->SetHasMirrorH(false);
    // The refresh follows the flag change so that the set of copies matches the flags again.
    // Without H the HV copy is gone too, while V remains.
    entry->RefreshBlock();
    EXPECT_EQ(entry->GetMirroredBlock(false, true), entry);
    EXPECT_EQ(entry->GetMirroredBlock(true, true), entry) << "a missing copy gives the entry";
    EXPECT_NE(entry->GetMirroredBlock(true, false), entry);
}

// Scale factors are absolute and do not add up over repeated calls.
TEST_F(CatBlockItemTest, ScaledEntryStartsAgainFromItsSource)
{
    TCat cat;
    TCatBlockItem *source = Entry(QStringLiteral("S"), 0);
    cat.AddItem(source, true);
    // Declared after the catalogue, the scaled entry is destroyed first, while its source still
    // exists.
    std::unique_ptr<TCatScaledBlockItem> scaled(TCatScaledBlockItem::Create(source, 0));
    const qint32 width = source->Extents().width();
    scaled->ScaleBlock(2, 2);
    scaled->ScaleBlock(2, 2);
    EXPECT_EQ(scaled->GetScaleX(), 2);
    // Two calls with 2 give twice the source width, not four times. The tolerance is needed
    // because QRect::width() counts both edges: a span of 20 has width 21 and the doubled span 41,
    // not 42. The later factor 3 is likewise measured from the source, not from the doubled entry.
    EXPECT_NEAR(scaled->Extents().width(), 2 * width, 2);
    scaled->ScaleBlock(3, 1);
    EXPECT_NEAR(scaled->Extents().width(), 3 * width, 3);
}

TEST_F(CatBlockItemTest, PickingInsideTheExtents)
{
    TCat cat;
    // An L of two lines: the inner corner region has no line.
    TCatBlockItem *entry = Entry(QStringLiteral("P"), 0, QRect(QPoint(0, 0), QPoint(100, 0)));
    auto *upright = new TLineObject(0, 0, 0, 100);
    entry->GetVectPicture()->FindDefaultLayer()->AddObject(upright);
    cat.AddItem(entry, true);
    // The block is placed at (1000, 2000), so the picked point is (60, 60) in the drawing: inside
    // the box from 0 to 100, but 60 away from either line.
    EXPECT_EQ(entry->DistanceAt(1060, 2060, false, 1000, 2000), 0) << "without PrecDistCalc the box counts";
    entry->SetPrecDistCalc(true);
    EXPECT_GT(entry->DistanceAt(1060, 2060, false, 1000, 2000), 30);
    // Local point (50, 0) lies on the horizontal line, so the precise distance is 0 as well. In
    // the next check (300, 0) is 200 beyond the right edge at 100.
    EXPECT_EQ(entry->DistanceAt(1000 + 50, 2000, false, 1000, 2000), 0);
    EXPECT_EQ(entry->DistanceAt(1000 + 300, 2000, false, 1000, 2000), 200) << "outside: distance to the box";
}

// A block inside its own drawing does not recurse.
TEST_F(CatBlockItemTest, CollectUsedBlocksStopsAtABlockInsideItself)
{
    TCat cat;
    TCatBlockItem *entry = Entry(QStringLiteral("SELF"), 0);
    TCatBlockItem *inner = Entry(QStringLiteral("INNER"), 0);
    cat.AddItem(entry, true);
    cat.AddItem(inner, true);
    auto *self = new TCustomLinkedBlockObject(0, 0);
    self->SetBlock(entry);
    auto *nested = new TCustomLinkedBlockObject(5, 5);
    nested->SetBlock(inner);
    entry->GetVectPicture()->FindDefaultLayer()->AddObject(self);
    entry->GetVectPicture()->FindDefaultLayer()->AddObject(nested);
    QList<TCatBlockItem *> list;
    // The return value is the entry's index in the list, not a count. An entry is appended after
    // the blocks it uses, so INNER takes 0 and SELF takes 1, although the link to itself was added
    // to the layer first.
    EXPECT_EQ(entry->CollectUsedBlocks(list), 1);
    EXPECT_EQ(list, QList<TCatBlockItem *>({inner, entry})) << "nested blocks first";
    EXPECT_EQ(entry->CollectUsedBlocks(list), 1) << "a listed entry answers its index";
}

// Blocks inside a block group and on a hidden layer of the entry's drawing are used as well.
TEST_F(CatBlockItemTest, CollectUsedBlocksFindsBlocksInsideGroupsAndOnHiddenLayers)
{
    TCat cat;
    TCatBlockItem *entry = Entry(QStringLiteral("OUTER"), 0);
    TCatBlockItem *grouped = Entry(QStringLiteral("GROUPED"), 0);
    TCatBlockItem *hidden = Entry(QStringLiteral("HIDDEN"), 0);
    for (TCatBlockItem *item : {entry, grouped, hidden})
        cat.AddItem(item, true);
    TVectPicture *drawing = entry->GetVectPicture();
    auto *group = new TCustomBlocksGroup(0, 0);
    auto *member = new TCustomLinkedBlockObject(5, 5);
    member->SetBlock(grouped);
    group->AddMember(member);
    drawing->FindDefaultLayer()->AddObject(group);
    auto *layer = new TLayer(3);
    layer->SetName(QStringLiteral("AUS"));
    drawing->AddLayer(layer);
    auto *onHidden = new TCustomLinkedBlockObject(0, 0);
    onHidden->SetBlock(hidden);
    layer->AddObject(onHidden);
    // Hiding the layer affects display, not use: the block on it must still be collected, between
    // the grouped one and the outer entry at index 2.
    layer->SetFVisible(false);
    QList<TCatBlockItem *> list;
    EXPECT_EQ(entry->CollectUsedBlocks(list), 2);
    EXPECT_EQ(list, QList<TCatBlockItem *>({grouped, hidden, entry}));
}

// The "NOBLOCK" system block is counted whenever a block links it.
TEST_F(CatBlockItemTest, NoBlockIsCountedLikeAnyEntry)
{
    std::unique_ptr<TCatBlockItem> noBlock(Entry(QStringLiteral("NOBLOCK"), 0));
    std::unique_ptr<TCatBlockItem> real(Entry(QStringLiteral("REAL"), 0));
    // Replaces the system block lookup until the test ends. The lambda refers to noBlock, which is
    // declared earlier and so outlives it; any other name gives null.
    TScopedValue lookup(SystemBlockLookup(), std::function<TDrawnBlock *(const QString &)>([&](const QString &s) {
                            return s == QStringLiteral("NOBLOCK") ? static_cast<TDrawnBlock *>(noBlock.get()) : nullptr;
                        }));
    {
        // Both blocks start out linked to NOBLOCK without any call to SetBlock, hence the count of
        // 2. The inner braces destroy them before the entries they refer to.
        TBlockObject first(0, 0), second(10, 0);
        EXPECT_EQ(first.GetBlock(), noBlock.get());
        EXPECT_EQ(noBlock->GetRefCount(), 2);
        first.SetBlock(real.get());
        EXPECT_EQ(noBlock->GetRefCount(), 1) << "the second block still holds it";
        EXPECT_EQ(real->GetRefCount(), 1);
        // Resolving to null does not leave the block without a link: it falls back to NOBLOCK, so
        // that count rises from 1 to 2 while the count of REAL drops to 0.
        first.ResolveBlock(nullptr);
        EXPECT_EQ(noBlock->GetRefCount(), 2);
        EXPECT_EQ(real->GetRefCount(), 0);
    }
    EXPECT_EQ(noBlock->GetRefCount(), 0);
}

// Without an old-format drawing reader a 16-bit entry fails with a stream error.
TEST_F(CatBlockItemTest, SixteenBitEntryWithoutReaderFails)
{
    TObjectStream stream;
    stream.SetTextWidth(false);
    stream.WriteString(QStringLiteral("ALT"));
    stream.WriteString(QStringLiteral("Alter Block"));
    stream.WriteByte(0);
    stream.WriteByte(255);
    stream.WriteWord(0x8000);
    stream.WriteWord(5);
    stream.SetPosition(0);
    TCatBlockItem entry;
    EXPECT_THROW(entry.Load16(stream), EObjectStream);
    // The header fields are read before the drawing, so the second word written above has already
    // arrived as LegacyY when the exception is thrown.
    EXPECT_EQ(entry.GetLegacyY(), 5);
}

} // namespace
