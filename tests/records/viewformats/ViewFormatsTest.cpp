/*
 * Checks the view-format tree: on which devices a node is visible, which link tree is built from
 * it, and how node states go to a stream and back. The tree tests take their nodes from
 * TFormatTree, whose module and component names make up the key texts, and pass the bytes of Store
 * on to Load. A state finds its node by those names, so bytes written from one tree can be loaded
 * into another made with the same names. Further tests cover nodes that take their visibility,
 * caption or value from a record or field.
 */
#include "FieldTestDoubles.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextChecksums.h"
#include "records/viewformats/RecordViewFormats.h"
#include "records/viewformats/ViewFormats.h"

#include <memory>

namespace {

using Node = TCustomItemViewVisibilityFormat;

constexpr quint8 All = quint8(KAllDevicesSet);
constexpr quint8 Screen = quint8(IvBit(iv_Screen));
constexpr quint8 Printer = quint8(IvBit(iv_Printer));
constexpr quint8 File = quint8(IvBit(iv_File));
constexpr quint8 Excel = quint8(IvBit(iv_Excel));
constexpr quint8 No = quint8(IvBit(iv_No));

// A module with named components that view-format nodes belong to.
struct TFormatTree {
    // Owns the components the nodes refer to. The tests declare the tree before its nodes, so the
    // nodes are destroyed first and do not outlive their components.
    std::unique_ptr<QObject> Module = std::make_unique<QObject>();

    TFormatTree() { Module->setObjectName(QStringLiteral("DM_Test")); }

    // Returns the component of that name, making it on the first request. Two nodes made with one
    // owner name thus share a component and, given the same number, the same key text; the tests
    // get matching and duplicate nodes this way.
    QObject *Component(const QString &name)
    {
        if (QObject *found = Module->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
            return found;
        auto *component = new QObject(Module.get());
        component->setObjectName(name);
        return component;
    }
    // The caller owns the node, the parent does not. Without a number the key is just the module
    // and component name, as in DM_Test.R_Table; a number goes straight onto its end, as in
    // DM_Test.PF_Area7.
    std::unique_ptr<Node> Make(const QString &owner, qint32 number = UndefInt, TCustomItemViewFormat *parent = nullptr)
    {
        auto node = std::make_unique<Node>(Component(owner), number);
        if (parent)
            node->SetParent(parent);
        return node;
    }
};

// Writes the states of root and the nodes below it for the display device root has at the moment
// of the call, so a device set later is not reflected in the bytes.
QByteArray Store(TCustomItemViewFormat &root)
{
    TObjectStream stream;
    root.StoreViewFormat(stream, root.GetDisplayDevice(), false, false);
    return stream.MemoryData();
}

// Counterpart of Store. Damaged bytes surface here as EObjectStream, which the callers catch where
// they expect it.
void Load(TCustomItemViewFormat &root, const QByteArray &bytes)
{
    TObjectStream stream(std::make_unique<TMemoryStream>(bytes), true);
    root.LoadViewFormat(stream, root.GetDisplayDevice(), false, false);
}

} // namespace

TEST(ViewFormatVisibility, DeviceVisibilityOfSets)
{
    struct Case {
        quint16 set;
        int device;
        bool visible;
    };
    // The "no" bit beats the others: All | No is not visible on the screen. The "all" bit alone
    // covers a single device such as Excel, and one device bit is enough to answer yes for iv_All.
    // The empty set is visible nowhere, and bits that stand for no device, such as iv_ReadOnly,
    // neither show nor hide anything.
    const Case cases[] = {
        {Printer, iv_Printer, true}, {Printer, iv_All, true},   {Printer, iv_Screen, false},
        {Printer, iv_No, false},     {All, iv_No, false},       {quint16(All | No), iv_Screen, false},
        {quint16(IvBit(iv_All)), iv_Excel, true},               {0, iv_All, false},
        {quint16(IvBit(iv_ReadOnly) | File), iv_File, true},    {quint16(0x100 | Screen), iv_Printer, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsDeviceVisible(c.set, c.device), c.visible) << c.set << " on " << c.device;
}

TEST(ViewFormatVisibility, SwitchesKeepAllAndNoConsistent)
{
    struct Step {
        const char *what;
        std::function<void(Node &)> apply;
        quint8 expected;
    };
    // The steps run on one node and build on each other, so their order matters: "screen on"
    // starts from the set "screen off" left and ends with the four device bits, which only "all
    // on" turns into All again. Steps that call SetVisibility first do not depend on the one
    // before. When All and No are set together, All stays and No is dropped.
    const Step steps[] = {
        {"start", [](Node &) {}, All},
        {"screen off", [](Node &n) { n.SetIVScreen(false); }, quint8(Printer | File | Excel)},
        {"screen on", [](Node &n) { n.SetIVScreen(true); }, quint8(Screen | Printer | File | Excel)},
        {"all on", [](Node &n) { n.SetIVAll(true); }, All},
        {"no on", [](Node &n) { n.SetIVNo(true); }, No},
        {"printer on", [](Node &n) { n.SetIVPrinter(true); }, Printer},
        {"all off keeps devices", [](Node &n) { n.SetVisibility(All); n.SetIVAll(false); },
         quint8(Screen | Printer | File | Excel)},
        {"no off", [](Node &n) { n.SetVisibility(No); n.SetIVNo(false); }, 0},
        {"all and no together", [](Node &n) { n.SetVisibility(quint8(All | No)); }, All},
        {"current device off", [](Node &n) { n.SetVisibility(All); n.SetVisibleOnCurrentDevice(false); },
         quint8(Printer | File | Excel)},
    };
    Node node;
    for (const Step &step : steps) {
        step.apply(node);
        EXPECT_EQ(node.Visibility(), step.expected) << step.what;
    }
    // The last step left printer, file and Excel, so the getters must answer differently for
    // screen and printer.
    EXPECT_FALSE(node.GetIVScreen());
    EXPECT_TRUE(node.GetIVPrinter());
}

TEST(ViewFormatVisibility, ReadOnlyNodeRefusesChangesAlsoFromStoredStates)
{
    TFormatTree tree;
    auto writer = tree.Make(QStringLiteral("A"));
    // Differs from the default All, so a load that got through to the read-only node would show as
    // Screen.
    writer->SetVisibility(Screen);
    const QByteArray stored = Store(*writer);

    auto reader = tree.Make(QStringLiteral("A"));
    // The read-only bit belongs to the format control set, not to the visibility itself, and is
    // added to the bits already there. From here on both setters and the load must leave the
    // visibility at All.
    reader->SetVisibilityInFormatControl(reader->VisibilityInFormatControl() | IvBit(iv_ReadOnly));
    reader->SetIVNo(true);
    reader->SetVisibleOnCurrentDevice(false);
    Load(*reader, stored);
    EXPECT_EQ(reader->Visibility(), All);
}

TEST(ViewFormatVisibility, VisibilityChangeReachesVisibleDescendants)
{
    // Counts the notifications a node receives, whether it was changed itself or reached through
    // its parent.
    struct TCounting : Node {
        using Node::Node;
        void VisibilityChanged() override { ++Calls; }
        int Calls = 0;
    };
    TCounting root, shown, hidden;
    shown.SetParent(&root);
    hidden.SetParent(&root);
    hidden.SetVisibility(No);
    // Drops what hiding the node itself may have counted, so that only the change at the root is
    // measured.
    hidden.Calls = 0;
    root.SetIVPrinter(false);
    EXPECT_EQ(root.Calls, 1);
    EXPECT_EQ(shown.Calls, 1);
    EXPECT_EQ(hidden.Calls, 0);
}

TEST(ViewFormatDevices, DeviceComesFromTheNearestExplicitNode)
{
    TFormatTree tree;
    auto root = tree.Make(QStringLiteral("R"));
    // With no device set anywhere up the tree the answer is the screen.
    EXPECT_EQ(root->GetDisplayDevice(), iv_Screen);
    auto middle = tree.Make(QStringLiteral("M"), UndefInt, root.get());
    auto asParent = tree.Make(QStringLiteral("C"), UndefInt, middle.get());
    auto own = tree.Make(QStringLiteral("D"), UndefInt, middle.get());
    // The middle node has to be set before the one below it: setting a device also writes it into
    // the subtree and would replace iv_File by iv_Printer.
    middle->SetDisplayDevice(iv_Printer);
    own->SetDisplayDevice(iv_File);
    EXPECT_EQ(asParent->GetDisplayDevice(), iv_Printer);
    EXPECT_EQ(own->GetDisplayDevice(), iv_File);

    // Setting the root's device gives the value to the subtree, also through links.
    auto elsewhere = tree.Make(QStringLiteral("E"));
    root->AddLink(elsewhere.get());
    root->SetDisplayDevice(iv_Excel);
    for (TCustomItemViewFormat *node : {middle.get(), asParent.get(), own.get(), elsewhere.get()}) {
        // GetDisplayDevice alone could be satisfied by a value inherited from the root;
        // OwnDisplayDevice shows that it was written into the node itself, even over the iv_File
        // set before.
        EXPECT_EQ(node->OwnDisplayDevice(), iv_Excel);
        EXPECT_EQ(node->GetDisplayDevice(), iv_Excel);
    }
}

TEST(ViewFormatKeys, KeyTextsPathsAndHashes)
{
    TFormatTree tree;
    auto root = tree.Make(QStringLiteral("R_Table"));
    auto child = tree.Make(QStringLiteral("PF_Area"), 7, root.get());
    // A node without an owner has no names to build a key from and gives an empty text.
    TCustomItemViewFormat orphan(nullptr, UndefInt);
    EXPECT_EQ(root->GetKeyText(), QStringLiteral("DM_Test.R_Table"));
    EXPECT_EQ(child->GetKeyText(), QStringLiteral("DM_Test.PF_Area7"));
    EXPECT_EQ(orphan.GetKeyText(), QString());

    // An empty link to hang the result under; the root's link becomes its first child and the
    // child's link sits below that one.
    TViewFormatObjectLink top;
    root->AddObjectLinks(&top, false, false);
    ASSERT_EQ(top.ChildCount(), 1);
    auto *rootLink = dynamic_cast<TViewFormatObjectLink *>(top.Children().At(0));
    ASSERT_TRUE(rootLink);
    auto *childLink = dynamic_cast<TViewFormatObjectLink *>(rootLink->Children().At(0));
    ASSERT_TRUE(childLink);
    // The path joins the key texts from the root's link down with dots. The hash is the CRC-32 of
    // this whole path and not of the last key, so the place in the tree counts as well as the
    // name.
    const QString path = QStringLiteral("DM_Test.R_Table.DM_Test.PF_Area7");
    EXPECT_EQ(childLink->GetPath(), path);
    EXPECT_EQ(childLink->GetSymbolHash(), quint32(Crc32OfText(path)));
}

TEST(ViewFormatLinks, FormatControlDecidesWhichLinksAreBuilt)
{
    struct Case {
        const char *name;
        quint16 childControl;
        bool useFormatControl;
        int links; // links below the root node's link
    };
    // Holds the device bits, so in the cases built on it the child passes the device check and
    // just the added flag makes the difference.
    const quint16 base = KAllDevicesSet;
    // The child C has one grandchild G. Leaving out C itself still links G, leaving out its
    // children links C alone, and a C not shown on the current device, here the screen, takes G
    // with it. With format control off neither the device bits nor the flags count, and both links
    // appear.
    const Case cases[] = {
        {"plain", base, true, 2},
        {"skip self keeps grandchild", quint16(base | IvBit(iv_DontAddSelf)), true, 1},
        {"no children", quint16(base | IvBit(iv_DontAddChildren)), true, 1},
        {"not shown", quint16(IvBit(iv_Printer)), true, 0},
        {"flags ignored", quint16(IvBit(iv_Printer) | IvBit(iv_DontAddSelf)), false, 2},
    };
    for (const Case &c : cases) {
        TFormatTree tree;
        auto root = tree.Make(QStringLiteral("R"));
        auto child = tree.Make(QStringLiteral("C"), UndefInt, root.get());
        auto grandchild = tree.Make(QStringLiteral("G"), UndefInt, child.get());
        child->SetVisibilityInFormatControl(c.childControl);
        TViewFormatObjectLink top;
        root->AddObjectLinks(&top, false, c.useFormatControl);
        QList<TCustomTreeItem *> all;
        top.CollectTree(all);
        // CollectTree also returns top itself and the link of the root node, hence the 2 taken
        // off: the plain case collects 4 and leaves 2.
        EXPECT_EQ(all.size() - 2, c.links) << c.name;
    }
}

TEST(ViewFormatLinks, OwnedLinksGoWithTheirNodeOthersStay)
{
    TFormatTree tree;
    auto root = tree.Make(QStringLiteral("R"));
    auto child = tree.Make(QStringLiteral("C"), UndefInt, root.get());
    auto linked = tree.Make(QStringLiteral("L"));
    // Inserted in front of the existing child, so the child moves to index 1. ChildFormat looks
    // through the link and returns the node it stands for. The link hangs under root, so it is not
    // read any more once root is freed.
    TViewFormatObjectLink *link = root->InsertLinkAt(0, linked.get());
    EXPECT_EQ(root->ChildFormat(0), linked.get());
    EXPECT_EQ(root->ChildFormat(1), child.get());

    // A node freed while a link stands for it leaves the link empty.
    linked.reset();
    EXPECT_EQ(link->GetFormat(), nullptr);

    // The parent goes before its child here. The child must be cut loose, or its own destruction
    // would reach for a freed parent; its key stays usable since it comes from the component.
    root.reset();
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->GetKeyText(), QStringLiteral("DM_Test.C"));
}

TEST(ViewFormatStorage, StatesFindTheirNodesInAChangedTree)
{
    TFormatTree tree;
    auto root = tree.Make(QStringLiteral("R"));
    auto kept = tree.Make(QStringLiteral("Kept"), 1, root.get());
    auto dropped = tree.Make(QStringLiteral("Dropped"), 2, root.get());
    // Three different values, so a state that lands on the wrong node is noticed.
    root->SetVisibility(quint8(Screen | File));
    kept->SetVisibility(Printer);
    dropped->SetVisibility(No);
    const QByteArray stored = Store(*root);
    // The data begins with the number of stored states: the root and its two children.
    TObjectStream counter(std::make_unique<TMemoryStream>(stored), true);
    EXPECT_EQ(counter.ReadInteger(), 3);

    TFormatTree other;
    auto root2 = other.Make(QStringLiteral("R"));
    // This tree lacks Dropped and has Added in front of Kept, so matching by position would fail.
    // Only the key leads the state to Kept, and a node without a stored state keeps its default
    // All.
    auto added = other.Make(QStringLiteral("Added"), 3, root2.get());
    auto kept2 = other.Make(QStringLiteral("Kept"), 1, root2.get());
    Load(*root2, stored);
    EXPECT_EQ(root2->Visibility(), quint8(Screen | File));
    EXPECT_EQ(kept2->Visibility(), Printer);
    EXPECT_EQ(added->Visibility(), All);
}

TEST(ViewFormatStorage, DuplicateKeysAreReportedOnceAndOneNodeReceives)
{
    TFormatTree tree;
    auto root = tree.Make(QStringLiteral("R"));
    auto only = tree.Make(QStringLiteral("Twin"), 5, root.get());
    only->SetVisibility(Excel);
    const QByteArray stored = Store(*root);

    TFormatTree other;
    auto root2 = other.Make(QStringLiteral("R"));
    // Same component and number, so both nodes have one and the same path and the single stored
    // state fits either.
    auto first = other.Make(QStringLiteral("Twin"), 5, root2.get());
    auto second = other.Make(QStringLiteral("Twin"), 5, root2.get());
    TMessageCapture capture;
    Load(*root2, stored);
    ASSERT_EQ(capture.Requests.size(), 1);
    EXPECT_TRUE(capture.LastText().contains(QStringLiteral("has duplicate item"))) << capture.LastText().toStdString();
    // Which of the two receives the state is left open; the sum is 1 only if exactly one did.
    EXPECT_EQ(int(first->Visibility() == Excel) + int(second->Visibility() == Excel), 1);
}

TEST(ViewFormatStorage, DamagedStatesRaiseInsteadOfLooping)
{
    TFormatTree tree;
    auto root = tree.Make(QStringLiteral("R"));
    auto child = tree.Make(QStringLiteral("C"), 1, root.get());
    const QByteArray good = Store(*root);

    struct Case {
        const char *name;
        std::function<QByteArray()> bytes;
        qint32 cause;
    };
    // Integers are stored low byte first. The count 2 becomes 127 through its first byte and
    // negative through the top bit of its fourth. Offset 12 holds the end position of the first
    // link, counted from the start of the data: 0 lies before the link, and FF FF 00 00, that is
    // 65535, far behind the data. Each case changes its own copy of the good bytes.
    const Case cases[] = {
        {"count beyond the bytes", [&] { QByteArray b = good; b[0] = char(0x7F); return b; }, osTruncated},
        {"negative count", [&] { QByteArray b = good; b[3] = char(0x80); return b; }, osTruncated},
        {"end position pointing back", [&] { QByteArray b = good; b.replace(12, 4, Hex("00 00 00 00")); return b; },
         osBadPosition},
        {"end position beyond the data", [&] { QByteArray b = good; b.replace(12, 4, Hex("FF FF 00 00")); return b; },
         osBadPosition},
        {"cut short", [&] { return good.left(good.size() - 3); }, osBadPosition},
    };
    for (const Case &c : cases) {
        // Has the same key as the stored root but no child, so the child's state matches nothing
        // in it.
        auto reader = tree.Make(QStringLiteral("R"));
        try {
            Load(*reader, c.bytes());
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const EObjectStream &e) {
            EXPECT_EQ(e.Cause(), c.cause) << c.name;
        }
    }
}

TEST(ViewFormatStorage, UnknownLinksAreSkippedByTheirEndPosition)
{
    TFormatTree tree;
    auto root = tree.Make(QStringLiteral("R"));
    auto a = tree.Make(QStringLiteral("A"), 1, root.get());
    auto b = tree.Make(QStringLiteral("B"), 2, root.get());
    // The values differ, so B receiving A's state would show. A has no node in the second tree,
    // and its state has to be stepped over.
    a->SetVisibility(File);
    b->SetVisibility(Printer);
    const QByteArray stored = Store(*root);

    TFormatTree other;
    auto root2 = other.Make(QStringLiteral("R"));
    auto b2 = other.Make(QStringLiteral("B"), 2, root2.get());
    Load(*root2, stored);
    EXPECT_EQ(b2->Visibility(), Printer);
}

// ---- record and field nodes

TEST(RecordViewFormats, RecordAndFieldNodesFollowTheirOwners)
{
    TDM_Example module;
    auto *record = new TQXDBRecord(&module);
    record->setObjectName(QStringLiteral("R_Item"));
    auto *own = new TQXField(&module);
    own->setObjectName(QStringLiteral("PF_Own"));
    auto *parentField = new TQXField(&module);
    parentField->setObjectName(QStringLiteral("PF_Parent"));

    TDBRecordViewFormat recordNode(record);
    // The record alone is hidden and the node keeps its own default visibility, yet it must not be
    // visible on any of the devices tried.
    record->SetVisible(false);
    for (int device : {0, 2, 3, 4, 5})
        EXPECT_FALSE(recordNode.IsVisibleOn(device)) << device;

    TQXFieldViewVisibilityFormat fieldNode(own);
    EXPECT_TRUE(fieldNode.IsVisibleOn(iv_Screen));
    // From now on the other field decides too: hiding it hides the node although its own field is
    // still visible. The symbol still comes from the own field.
    fieldNode.SetVisiblityParentQXField(parentField);
    parentField->SetVisible(false);
    EXPECT_FALSE(fieldNode.IsVisibleOn(iv_Screen));
    EXPECT_FALSE(fieldNode.GetVisible());
    EXPECT_EQ(fieldNode.GetSymbol(), QStringLiteral("PF_Own"));
}

TEST(RecordViewFormats, FieldNodeCaptionShowsTheHintWhenItDiffers)
{
    struct Case {
        QString caption, hint, expected;
    };
    // Without a hint the caption stays as it is. Otherwise the caption is put between !B and !b
    // and the hint follows, cut at the first carriage return: "Floor area\rsecond line" adds just
    // "Floor area".
    const Case cases[] = {
        {QStringLiteral("Area"), QString(), QStringLiteral("Area")},
        {QStringLiteral("Area"), QStringLiteral("Floor area"), QStringLiteral("!BArea!b!_ - Floor area")},
        {QStringLiteral("Area"), QStringLiteral("Floor area\rsecond line"), QStringLiteral("!BArea!b!_ - Floor area")},
    };
    for (const Case &c : cases) {
        TDM_Example module;
        auto *field = new TQXField(&module);
        field->SetCaption(c.caption);
        field->SetHint(c.hint);
        TQXFieldViewVisibilityFormat node(field);
        EXPECT_EQ(node.GetPlainCaption(), c.expected) << c.hint.toStdString();
    }
}

TEST(RecordViewFormats, ValueNodesStoreTheFieldValueOfTheirItem)
{
    TDM_Example module;
    auto *record = new TQXDBRecord(&module);
    auto *field = new TTestBoolField(&module);
    field->setObjectName(QStringLiteral("PF_Flag"));
    field->SetRecord(record);

    // Without a field there is no value to store, and a single zero byte is written.
    TQXFieldObjectValueViewFormat empty;
    TObjectStream bare;
    empty.StoreNodeData(bare);
    EXPECT_EQ(ToHex(bare.MemoryData()), QStringLiteral("00"));

    TQXFieldObjectValueViewFormat node;
    node.SetField(field);
    field->Value = true;
    TObjectStream s;
    node.StoreNodeData(s);
    // 06 stands before the boolean here as it does in the switch list of a visibility node, and 01
    // is the value true.
    EXPECT_EQ(ToHex(s.MemoryData()), QStringLiteral("00 06 01 00"));
    // Turned over before loading, so the true found afterwards can only come from the stream.
    // Storing left the position at the end, hence the rewind.
    field->Value = false;
    s.SetPosition(0);
    node.LoadNodeData(s);
    EXPECT_TRUE(field->Value);
    // All four bytes must be consumed, or whatever follows in a stream would be read from the
    // wrong place.
    EXPECT_EQ(s.GetPosition(), 4);
}

TEST(RecordViewFormats, VisibilityNodeDataIsTheSwitchListAndAClosingByte)
{
    Node node;
    node.SetVisibility(quint8(Printer | File));
    TObjectStream s;
    node.StoreNodeData(s);
    const QByteArray bytes = s.MemoryData();
    TObjectStream r(std::make_unique<TMemoryStream>(bytes), true);
    // The number of switches comes first; each is an integer, a byte 6 and a boolean. With the
    // closing byte that makes 4 + 6 * (4 + 1 + 1) + 1 = 41 bytes.
    ASSERT_EQ(r.ReadInteger(), 6);
    QList<bool> values;
    for (int i = 0; i < 6; ++i) {
        r.ReadInteger();
        EXPECT_EQ(r.ReadByte(), 6);
        values.append(r.ReadBoolean());
    }
    // All, screen, printer, file, spreadsheet, none.
    EXPECT_EQ(values, QList<bool>({false, false, true, true, false, false}));
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_EQ(r.BytesLeft(), 0);
}

TEST(ViewFormatStorage, LinksWithoutEndPositionsAreReadInPlace)
{
    TFormatTree tree;
    auto root = tree.Make(QStringLiteral("R"));
    auto child = tree.Make(QStringLiteral("C"), 1, root.get());
    child->SetVisibility(Printer);
    QByteArray stored = Store(*root);
    // As a compressing writer leaves them: each end position holds the link's own start.
    TObjectStream reader(std::make_unique<TMemoryStream>(stored), true);
    const qint32 count = reader.ReadInteger();
    // The first link starts at offset 12, and each link begins with its four-byte end position,
    // where the next one starts.
    reader.SetPosition(12);
    for (qint32 i = 0; i < count; ++i) {
        const qint64 start = reader.GetPosition();
        // The true end is read before the bytes in the copy are overwritten, as it is the only way
        // on to the next link.
        const qint32 end = reader.ReadInteger();
        // Takes the first four bytes of the 64-bit start, which are its low half on a
        // little-endian machine.
        stored.replace(start, 4, QByteArray::fromRawData(reinterpret_cast<const char *>(&start), 4));
        reader.SetPosition(end);
    }
    auto root2 = tree.Make(QStringLiteral("R"));
    auto child2 = tree.Make(QStringLiteral("C"), 1, root2.get());
    Load(*root2, stored);
    EXPECT_EQ(child2->Visibility(), Printer);

    // One that matches no node cannot be skipped.
    auto root3 = tree.Make(QStringLiteral("R"));
    try {
        Load(*root3, stored);
        ADD_FAILURE() << "no exception";
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), osBadPosition);
    }
}

TEST(ViewFormatLinks, LinkCyclesEndTheWalk)
{
    TFormatTree tree;
    auto a = tree.Make(QStringLiteral("A"));
    auto b = tree.Make(QStringLiteral("B"));
    a->AddLink(b.get());
    b->AddLink(a.get());
    TViewFormatObjectLink top;
    a->AddObjectLinks(&top, false, false);
    QList<TCustomTreeItem *> all;
    top.CollectTree(all);
    // top, A and B: coming back to A through B's link adds nothing more. Without that stop the
    // walk would not end.
    EXPECT_EQ(all.size(), 3);
}
