/*
 * Exercises an XML object stream by writing objects to a document, saving it, loading it into a
 * second stream and comparing what is read with what was written. Two small item classes act as
 * test data: one holds a value for each typed writer plus an optional owned sub-object, the other
 * is left out of registration so that writing it fails. The fixture registers the first class
 * before each test and supplies helpers for creating files and for the write, save, load and read
 * sequence. Both directions depend on the stream's current node: values are looked up beneath it,
 * and reading an object moves it on. The later tests feed in damaged, oversized or wrongly typed
 * input and check the cause reported and the state the stream is left in.
 */
#include "TestSupport.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/collections/SortedCollection.h"
#include "lib/items/LinesItem.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"
#include "lib/text/NumberedTexts.h"

#include <QFile>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// An item with one value of every typed writer and an optional owned sub-object.
class TXmlValues : public TLinesItem {
    ZRG_STREAMABLE()
public:
    // Child is owned, so whatever is assigned to it must come from new and have no other owner.
    ~TXmlValues() override { delete Child; }

    QString Text;
    double Real = 0;
    qint32 Int = 0;
    qint8 Tri = 0;
    quint16 Word = 0;
    quint8 Byte = 0;
    bool Flag = false;
    TStreamableObject *Child = nullptr;

    // The seven values are written under fixed names, which LoadXml must repeat exactly. The
    // sub-object comes last and gets no name from here: its element is named after its class, so
    // loading has to find it by another mark.
    void StoreXml(TObjectXMLStream &s) override
    {
        TLinesItem::StoreXml(s);
        s.WriteStringXml(QStringLiteral("Text"), Text);
        s.WriteDoubleXml(QStringLiteral("Real"), Real);
        s.WriteIntegerXml(QStringLiteral("Int"), Int);
        s.WriteShortIntXml(QStringLiteral("Tri"), Tri);
        s.WriteWordXml(QStringLiteral("Word"), Word);
        s.WriteByteXml(QStringLiteral("Byte"), Byte);
        s.WriteBooleanXml(QStringLiteral("Flag"), Flag);
        // Without a sub-object nothing is written, not even an empty element, and loading then
        // leaves Child null.
        if (Child)
            s.WriteObject(Child);
    }
    // Values are found by name, so a missing one falls back to the reader's default. The
    // sub-object is found as the first child element with a RegCode attribute, which plain value
    // elements lack because they carry only Typ.
    void LoadXml(TObjectXMLStream &s) override
    {
        TLinesItem::LoadXml(s);
        Text = s.ReadStringXml(QStringLiteral("Text"));
        Real = s.ReadDoubleXml(QStringLiteral("Real"));
        Int = s.ReadIntegerXml(QStringLiteral("Int"));
        Tri = s.ReadShortIntXml(QStringLiteral("Tri"));
        Word = s.ReadWordXml(QStringLiteral("Word"));
        Byte = s.ReadByteXml(QStringLiteral("Byte"));
        Flag = s.ReadBooleanXml(QStringLiteral("Flag"));
        TXmlNode *element = s.CurrentNode();
        // The test on Child ends the search after the first sub-object; reading a second one would
        // overwrite the pointer and leak the first.
        for (int i = 0; i < element->ChildCount() && !Child; ++i)
            if (element->Child(i)->HasAttribute(QStringLiteral("RegCode"))) {
                // ReadObject takes the object at the current node, so the stream must be pointed
                // at the child element first.
                s.SetCurrentNode(element->Child(i));
                Child = s.ReadObject();
            }
        // ReadObject has moved the current node past the child, possibly to null. Putting it back
        // lets a class derived from this one go on reading its own values from the same element.
        s.SetCurrentNode(element);
    }
};
ZRG_STREAM_CLASS(TXmlValues, TLinesItem, 0x7A200001)

// Registered under no code.
class TXmlUnregistered : public TLinesItem {
    ZRG_STREAMABLE()
};
// The code given here is not enough for writing: SetUp registers only TXmlValues, so WriteObject
// fails on this class with osUnregisteredWrite.
ZRG_STREAM_CLASS(TXmlUnregistered, TLinesItem, 0x7A2000FF)

TXmlValues *Values(const QString &text, qint32 number)
{
    // The caller takes ownership; the tests pass the result on to a collection or to another
    // item's Child.
    auto *v = new TXmlValues;
    v->Text = text;
    v->Int = number;
    return v;
}

class ObjectXMLStreamTest : public TempDirTest {
protected:
    void SetUp() override { RegisterStreamClass<TXmlValues>(); }

    QString WriteFile(const QString &name, const QByteArray &data)
    {
        // Opening for writing truncates, so loops can reuse one file name. The file is closed when
        // f goes out of scope, so its content is complete before the caller loads the returned
        // path.
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return Path(name);
    }
    // Saves the stream's document and loads it into a new stream.
    std::unique_ptr<TObjectXMLStream> SavedAndLoaded(const TObjectXMLStream &s)
    {
        // The name is fixed, so a second call within a test overwrites the first file. That does
        // no harm, as the document is already loaded into the returned stream.
        const QString file = Path(QStringLiteral("out.xml"));
        EXPECT_TRUE(s.SaveToFile(file).Ok());
        auto loaded = std::make_unique<TObjectXMLStream>();
        loaded->LoadFromFile(file);
        return loaded;
    }
    // Writes the object, sends the document through a file and returns the object read from it as
    // a T owned by the caller. The result is null if another class came back, so callers assert on
    // it before use.
    template <class T> std::unique_ptr<T> RoundTrip(TStreamableObject &object)
    {
        TObjectXMLStream s;
        s.WriteObject(&object);
        auto loaded = SavedAndLoaded(s);
        std::unique_ptr<TStreamableObject> read(loaded->ReadObject());
        T *typed = dynamic_cast<T *>(read.get());
        // A fatal ASSERT cannot be used in a function that returns a value, hence the non-fatal
        // check followed by an explicit return. On that path the object is still owned by read and
        // is freed there.
        EXPECT_NE(typed, nullptr) << read->GetClassNameText().toStdString();
        if (!typed)
            return nullptr;
        // Ownership has to leave the base pointer before the typed one takes over, otherwise both
        // would delete the same object.
        read.release();
        return std::unique_ptr<T>(typed);
    }
};

// Lists the texts in collection order, so one comparison checks both content and order. The items
// must be TXmlValues, as the result of ItemAs is used without a check.
QStringList TextsOf(const TObjectCollection &c)
{
    QStringList texts;
    for (qint32 i = 0; i < c.Count(); ++i)
        texts << c.ItemAs<TXmlValues>(i)->Text;
    return texts;
}

} // namespace

TEST_F(ObjectXMLStreamTest, ObjectElementIsNamedByItsClassAndValuesCarryTheirType)
{
    TObjectXMLStream s;
    ASSERT_EQ(s.CurrentNode(), s.Root());
    EXPECT_EQ(s.Root()->Name(), QStringLiteral("Root"));
    TXmlValues v;
    s.WriteObject(&v);

    // The current node is inside the new element only while the object stores itself. If it were
    // not restored, the next object would be nested in this one instead of following it.
    EXPECT_EQ(s.CurrentNode(), s.Root());
    ASSERT_EQ(s.Root()->ChildCount(), 1);
    const TXmlNode *element = s.Root()->FirstChild();
    EXPECT_EQ(element->Name(), QStringLiteral("TXmlValues"));
    // The code is stored in decimal: 0x7A200001 appears in the document as 2048917505.
    EXPECT_EQ(element->Attribute(QStringLiteral("RegCode")), QString::number(0x7A200001u));
    // The order is that of the calls in StoreXml, because children are compared by index. A new
    // value there needs a new pair here.
    const std::vector<std::pair<const char *, const char *>> typs = {
        {"Text", "String"}, {"Real", "Double"}, {"Int", "Integer"}, {"Tri", "ShortInt"},
        {"Word", "Word"},   {"Byte", "Byte"},   {"Flag", "Boolean"}};
    // An exact count also shows that the base class adds no element for an empty item and that a
    // null Child leaves no trace.
    ASSERT_EQ(element->ChildCount(), int(typs.size()));
    for (int i = 0; i < element->ChildCount(); ++i) {
        EXPECT_EQ(element->Child(i)->Name(), QLatin1String(typs[size_t(i)].first));
        EXPECT_EQ(element->Child(i)->Attribute(QStringLiteral("Typ")), QLatin1String(typs[size_t(i)].second));
    }
    // The node checks above do not cover the text form, so the serialized bytes are checked too,
    // including that a value stands between its tags with no added white space.
    const QByteArray xml = s.XmlData();
    EXPECT_TRUE(xml.contains("<TXmlValues RegCode=\"" + QByteArray::number(0x7A200001u) + "\">")) << xml.constData();
    EXPECT_TRUE(xml.contains("<Int Typ=\"Integer\">0</Int>")) << xml.constData();
}

TEST_F(ObjectXMLStreamTest, ValuesComeBackExactly)
{
    struct TCase {
        const char *Name;
        QString Text;
        double Real;
        qint32 Int;
        qint8 Tri;
        quint16 Word;
        quint8 Byte;
        bool Flag;
    };
    // The cases sit where a text form easily loses something: limits of each integer type, leading
    // and trailing blanks, markup characters, and reals such as 1.0 / 3 that need up to 17
    // significant digits. An XML parser turns a bare carriage return into a line feed, so
    // "a\r\nb\rc" survives only if the writer escapes it. The last text contains a surrogate pair,
    // which must pass although a lone surrogate is refused.
    const std::vector<TCase> cases = {
        {"zeros", QString(), 0.0, 0, 0, 0, 0, false},
        {"extremes", QStringLiteral("  Größe <&> \"x\" 'y'  "), -1e17, std::numeric_limits<qint32>::min(), -128,
         65535, 255, true},
        {"line breaks and tabs", QStringLiteral("a\r\nb\rc\n\td"), 0.1, std::numeric_limits<qint32>::max(), 127, 1,
         1, true},
        {"blank text and tiny real", QStringLiteral("   "), 5e-324, -1, -1, 32768, 128, false},
        {"outside the basic plane", QString::fromUtf8("\xF0\x9F\x94\xA5 \xE2\x82\xAC"), 1.0 / 3, 7, 1, 2, 3, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TXmlValues v;
        v.Text = c.Text;
        v.Real = c.Real;
        v.Int = c.Int;
        v.Tri = c.Tri;
        v.Word = c.Word;
        v.Byte = c.Byte;
        v.Flag = c.Flag;
        auto read = RoundTrip<TXmlValues>(v);
        ASSERT_TRUE(read);
        // Qt treats a null and an empty QString as equal, so the first case holds whichever of the
        // two comes back.
        EXPECT_EQ(read->Text, c.Text);
        // The comparison is exact on purpose; a tolerance would hide lost digits and would let
        // 5e-324 come back as zero.
        EXPECT_EQ(read->Real, c.Real);
        EXPECT_EQ(read->Int, c.Int);
        EXPECT_EQ(read->Tri, c.Tri);
        EXPECT_EQ(read->Word, c.Word);
        EXPECT_EQ(read->Byte, c.Byte);
        EXPECT_EQ(read->Flag, c.Flag);
    }
}

TEST_F(ObjectXMLStreamTest, TreeOfObjectsWithCollectionsComesBack)
{
    // An item owning a collection whose second item owns an item of its own.
    TXmlValues top;
    top.Text = QStringLiteral("top");
    auto *list = new TObjectCollection;
    list->Insert(Values(QStringLiteral("a"), 1));
    TXmlValues *b = Values(QStringLiteral("b"), 2);
    b->Child = Values(QStringLiteral("b.child"), 3);
    list->Insert(b);
    // From here top owns the whole tree, and its destructor frees the list through Child.
    top.Child = list;

    auto read = RoundTrip<TXmlValues>(top);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text, QStringLiteral("top"));
    auto *readList = dynamic_cast<TObjectCollection *>(read->Child);
    ASSERT_NE(readList, nullptr);
    EXPECT_EQ(TextsOf(*readList), QStringList({"a", "b"}));
    // Loading inserts items into the collection, yet this must not count as a change made by the
    // user of the collection.
    EXPECT_FALSE(readList->GetChanged());
    // The sub-object of the second item lies two object levels below top, so this reaches it only
    // if the current node was restored correctly at each level on the way.
    auto *readChild = dynamic_cast<TXmlValues *>(readList->ItemAs<TXmlValues>(1)->Child);
    ASSERT_NE(readChild, nullptr);
    EXPECT_EQ(readChild->Text, QStringLiteral("b.child"));
    EXPECT_EQ(readChild->Int, 3);
}

TEST_F(ObjectXMLStreamTest, CollectionElementHoldsOneInnerElementWithTheItems)
{
    TObjectCollection c;
    c.Insert(Values(QStringLiteral("a"), 1));
    TObjectXMLStream s;
    s.WriteObject(&c);
    const TXmlNode *outer = s.Root()->FirstChild();
    ASSERT_EQ(outer->Name(), QStringLiteral("TObjectCollection"));
    EXPECT_EQ(outer->Attribute(QStringLiteral("RegCode")), QStringLiteral("150"));
    ASSERT_EQ(outer->ChildCount(), 1);
    const TXmlNode *inner = outer->FirstChild();
    EXPECT_EQ(inner->Name(), QStringLiteral("TObjectCollection"));
    // The inner element repeats the class name but has no RegCode, which is what tells it apart
    // from an item that is itself a collection.
    EXPECT_TRUE(inner->Attributes().empty());
    ASSERT_EQ(inner->ChildCount(), 1);
    EXPECT_EQ(inner->FirstChild()->Name(), QStringLiteral("TXmlValues"));
}

TEST_F(ObjectXMLStreamTest, SortedCollectionKeepsItsOrderAndDuplicatesFlag)
{
    for (const bool duplicates : {false, true}) {
        SCOPED_TRACE(duplicates);
        TCompareObjectSortedCollection c;
        // Sorting is off while inserting so that the items stay in the order c, a, b, which
        // differs from the sorted one. Otherwise the order check below could not tell a kept order
        // from a newly sorted one.
        c.SetSorted(false);
        for (const char *text : {"c", "a", "b"})
            c.Insert(Values(QLatin1String(text), 0));
        // Turning the flag on does not rearrange existing items, as the c, a, b expected after
        // loading shows.
        c.SetSorted(true);
        c.SetDuplicates(duplicates);

        TObjectXMLStream s;
        s.WriteObject(&c);
        const TXmlNode *inner = s.Root()->FirstChild()->FirstChild();
        // Three items plus the Duplicates value, which follows the items inside the inner element.
        ASSERT_EQ(inner->ChildCount(), 4);
        EXPECT_EQ(inner->LastChild()->Name(), QStringLiteral("Duplicates"));
        EXPECT_EQ(inner->LastChild()->Attribute(QStringLiteral("Typ")), QStringLiteral("Boolean"));

        auto loaded = SavedAndLoaded(s);
        std::unique_ptr<TStreamableObject> read(loaded->ReadObject());
        auto *sorted = dynamic_cast<TCompareObjectSortedCollection *>(read.get());
        ASSERT_NE(sorted, nullptr);
        // Loading must take the items in document order and not insert them by comparison,
        // although the collection read back reports itself as sorted.
        EXPECT_EQ(TextsOf(*sorted), QStringList({"c", "a", "b"}));
        EXPECT_EQ(sorted->GetDuplicates(), duplicates);
        EXPECT_TRUE(sorted->IsSorted());
    }
}

TEST_F(ObjectXMLStreamTest, SortedClassWithoutOwnCodeComesBackAsPlainCollectionWithItsItems)
{
    TCustomSortedCollection c; // answers the plain collection's code
    c.Insert(Values(QStringLiteral("x"), 1));
    c.Insert(Values(QStringLiteral("y"), 2));
    auto read = RoundTrip<TObjectCollection>(c);
    ASSERT_TRUE(read);
    // The document holds only the code, so the reader cannot know that a sorted class wrote it;
    // the items survive, the sorted type does not.
    EXPECT_EQ(read->ClassType().Code, 150u);
    EXPECT_EQ(TextsOf(*read), QStringList({"x", "y"}));
}

TEST_F(ObjectXMLStreamTest, CollectionReadsItemsPlacedDirectlyUnderItsElement)
{
    const QString code = QString::number(0x7A200001u);
    struct TCase {
        const char *Name;
        QString Body;
        QStringList Texts;
    };
    // Items may stand directly under the coded element, without the inner one that the writer
    // produces. They give only Text, so the other values must come from defaults. An empty inner
    // element and no children at all both mean an empty collection.
    const std::vector<TCase> cases = {
        {"one item", "<TXmlValues RegCode=\"" + code + "\"><Text>one</Text></TXmlValues>", {"one"}},
        {"two items",
         "<TXmlValues RegCode=\"" + code + "\"><Text>1</Text></TXmlValues><TXmlValues RegCode=\"" + code
             + "\"><Text>2</Text></TXmlValues>",
         {"1", "2"}},
        {"empty inner element", "<TObjectCollection/>", {}},
        {"no children", "", {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = WriteFile(QStringLiteral("c.xml"),
                                       ("<Root><TObjectCollection RegCode=\"150\">" + c.Body + "</TObjectCollection></Root>")
                                           .toUtf8());
        TObjectXMLStream s;
        s.LoadFromFile(file);
        std::unique_ptr<TStreamableObject> read(s.ReadObject());
        auto *list = dynamic_cast<TObjectCollection *>(read.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(TextsOf(*list), c.Texts);
        // The collection is the only object under Root, so nothing follows it once it has been
        // read.
        EXPECT_EQ(s.CurrentNode(), nullptr);
    }
}

TEST_F(ObjectXMLStreamTest, ObjectsWrittenOneAfterAnotherAreReadInTurn)
{
    TObjectXMLStream s;
    TObjectCollection list;
    // The item inside the list has to be passed over together with the list; if reading went on
    // into the subtree, the loop below would report a fourth object.
    list.Insert(Values(QStringLiteral("inside"), 9));
    TXmlValues first, last;
    first.Text = QStringLiteral("first");
    last.Text = QStringLiteral("last");
    s.WriteObject(&first);
    s.WriteObject(&list);
    s.WriteObject(&last);

    auto loaded = SavedAndLoaded(s);
    QStringList classes;
    // Each ReadObject moves the current node to the next object, and null after the last one ends
    // the loop.
    while (loaded->CurrentNode()) {
        std::unique_ptr<TStreamableObject> read(loaded->ReadObject());
        classes << read->GetClassNameText();
    }
    EXPECT_EQ(classes, QStringList({"TXmlValues", "TObjectCollection", "TXmlValues"}));
}

TEST_F(ObjectXMLStreamTest, LoadMakesTheRootsFirstChildCurrent)
{
    struct TCase {
        const char *Xml;
        const char *Current;
    };
    // Only elements count: the comment, the declaration and the blanks used for indentation are
    // passed over on the way to A. A root without child elements becomes current itself, even if
    // it holds text.
    const std::vector<TCase> cases = {
        {"<Root/>", "Root"},
        {"<Answer>  text only  </Answer>", "Answer"},
        {"<?xml version=\"1.0\"?>\n<!-- note -->\n<Root>\n  <A/>\n  <B/>\n</Root>\n", "A"},
        {"<Root><A><B/></A></Root>", "A"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Xml);
        TObjectXMLStream s;
        s.LoadFromFile(WriteFile(QStringLiteral("l.xml"), c.Xml));
        ASSERT_NE(s.CurrentNode(), nullptr);
        EXPECT_EQ(s.CurrentNode()->Name(), QLatin1String(c.Current));
    }
}

TEST_F(ObjectXMLStreamTest, NextAfterSkipsTheWholeSubtree)
{
    TObjectXMLStream s;
    s.LoadFromFile(WriteFile(QStringLiteral("n.xml"), "<R><A><A1><A11/></A1><A2/></A><B><B1/></B></R>"));
    TXmlNode *r = s.Root();
    TXmlNode *a = r->Child(0), *b = r->Child(1);
    TXmlNode *a1 = a->Child(0), *a11 = a1->Child(0), *a2 = a->Child(1), *b1 = b->Child(0);
    // The next node is the following sibling or, failing that, the following sibling of the
    // nearest ancestor that has one. From A11 the search climbs to A1 and yields A2; from B1 it
    // climbs through B and R, finds none and yields null.
    const std::vector<std::pair<TXmlNode *, TXmlNode *>> cases = {
        {a, b}, {a1, a2}, {a11, a2}, {a2, b}, {b, nullptr}, {b1, nullptr}, {r, nullptr}};
    for (const auto &[node, next] : cases) {
        SCOPED_TRACE(node->Name().toStdString());
        EXPECT_EQ(TObjectXMLStream::NextAfter(node), next);
    }
}

TEST_F(ObjectXMLStreamTest, UpdateAnswerValuesAreReadFromTheRoot)
{
    struct TCase {
        const char *Name;
        QByteArray Xml;
        bool Exists;
    };
    // The Typ attribute is optional for reading, and Boolean texts are accepted in either
    // capitalisation, as True and false show.
    const std::vector<TCase> cases = {
        {"plain", "<Root><FileExists>True</FileExists><URL>https://example.invalid/zrg/setup.exe</URL>"
                  "<NewDate>2026-11-30</NewDate></Root>",
         true},
        {"typed and indented",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <FileExists Typ=\"Boolean\">false</FileExists>\n"
         "  <URL Typ=\"String\">https://example.invalid/zrg/setup.exe</URL>\n"
         "  <NewDate Typ=\"String\">2026-11-30</NewDate>\n</Root>\n",
         false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TObjectXMLStream s;
        s.LoadFromFile(WriteFile(QStringLiteral("answer.xml"), c.Xml));
        // Loading makes FileExists current, but values are looked up among the children of the
        // current node, so the root has to be selected first.
        s.SetCurrentNode(s.Root());
        EXPECT_EQ(s.ReadBooleanXml(QStringLiteral("FileExists")), c.Exists);
        EXPECT_EQ(s.ReadStringXml(QStringLiteral("URL")), QStringLiteral("https://example.invalid/zrg/setup.exe"));
        EXPECT_EQ(s.ReadStringXml(QStringLiteral("NewDate")), QStringLiteral("2026-11-30"));
        EXPECT_EQ(s.ReadStringXml(QStringLiteral("Missing"), QStringLiteral("none")), QStringLiteral("none"));
    }
}

TEST_F(ObjectXMLStreamTest, UntrustedDocumentsFailWithTheirCause)
{
    // Gives one element per level, so nested(3) has a depth of 3 and the limits can be tested
    // exactly.
    auto nested = [](int levels) {
        return QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels);
    };
    // Each attribute value is itself an equal sign, so counting these signs instead of attributes
    // would give twice the number.
    auto attributes = [](int count) {
        QByteArray xml = "<Root";
        for (int i = 0; i < count; ++i)
            xml += " a" + QByteArray::number(i) + "=\"=\"";
        return xml + "/>";
    };
    struct TCase {
        const char *Name;
        QByteArray Xml;
        qint32 Cause;
    };
    // The garbage case passes its length because it begins with a zero byte, where a plain literal
    // would end. A document type declaration is refused as such, before entities matter, while an
    // entity without a declaration is merely malformed. The limits are tested one step beyond the
    // permitted value; the matching permitted values follow after the loop.
    const std::vector<TCase> cases = {
        {"empty file", "", xeMalformed},
        {"unclosed element", "<Root><A></Root>", xeMalformed},
        {"text after the root", "<Root/>junk", xeMalformed},
        {"two roots", "<Root/><Root/>", xeMalformed},
        {"bad attribute", "<Root a=1/>", xeMalformed},
        {"undeclared entity", "<Root>&secret;</Root>", xeMalformed},
        {"binary garbage", QByteArray("\x00\x01\xff\xfe<", 5), xeMalformed},
        {"external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>", xeDoctype},
        {"entity expansion", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><r>&b;</r>",
         xeDoctype},
        {"deep nesting", nested(100000), xeTooDeep},
        {"attribute flood", attributes(TObjectXMLStream::KMaxAttributes + 1), xeTooManyAttributes},
        {"one level too deep", nested(TObjectXMLStream::KMaxDepth + 1), xeTooDeep},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TObjectXMLStream s;
        // The pointer is kept to compare identity: a failed load must leave the very same root
        // node in place, not an equal new one.
        TXmlNode *root = s.Root();
        const QString file = WriteFile(QStringLiteral("bad.xml"), c.Xml);
        try {
            s.LoadFromFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const EXmlStreamError &e) {
            EXPECT_EQ(e.Cause(), c.Cause);
            EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
        }
        EXPECT_EQ(s.Root(), root); // the document is kept
    }

    TObjectXMLStream s;
    EXPECT_NO_THROW(s.LoadFromFile(WriteFile(QStringLiteral("deep.xml"), nested(TObjectXMLStream::KMaxDepth))));
    // Equal signs in quoted values, comments, character data and instructions are no attributes.
    const QByteArray many = QByteArray(2 * TObjectXMLStream::KMaxAttributes, '=');
    // Together with the attribute "last" inserted next, this makes exactly KMaxAttributes, the
    // highest number permitted.
    QByteArray xml = attributes(TObjectXMLStream::KMaxAttributes - 1);
    // The position is just before the closing "/>", which is then cut off so that the element can
    // have content.
    xml.insert(xml.size() - 2, " last='" + many + "'");
    xml.chop(2);
    // Each of these runs holds twice as many equal signs as attributes are permitted, so counting
    // a single one of them would make the load fail.
    xml += "><!--" + many + "--><?pi " + many + "?><![CDATA[" + many + "]]></Root>";
    EXPECT_NO_THROW(s.LoadFromFile(WriteFile(QStringLiteral("many.xml"), xml)));
    // A file that cannot be opened is reported as an open error, separate from the errors about a
    // document's content.
    EXPECT_TRUE(MessageOf<EFOpenError>([&] { s.LoadFromFile(Path(QStringLiteral("missing.xml"))); })
                    .contains(QLatin1String("missing.xml")));
}

TEST_F(ObjectXMLStreamTest, MalformedDocumentMessageNamesFileAndLine)
{
    const QString file = WriteFile(QStringLiteral("broken.xml"), "<Root>\n<A>\n</Root>\n");
    TObjectXMLStream s;
    const QString message = MessageOf<EXmlStreamError>([&] { s.LoadFromFile(file); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die XML-Datei !B") + file + QStringLiteral("!b ist nicht wohlgeformt:")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("(Zeile 3, Spalte"))) << message.toStdString();
}

TEST_F(ObjectXMLStreamTest, ReadingObjectsFailsClearly)
{
    const QString code = QString::number(0x7A200001u);
    struct TCase {
        const char *Name;
        QString Xml;
        const char *Expected; // the exception's kind, all of the stream-error family
        qint32 Cause;
    };
    // 4294967296 is 2 to the power of 32, one more than a 32-bit code can hold, whereas 987654 is
    // a proper number without a class and so fails in the object stream. The 300 nested
    // collections must get past loading, which happens outside the try block; so KMaxDepth has to
    // allow at least 301 levels, and it is the object depth that fails.
    const std::vector<TCase> cases = {
        {"code not a number", "<Root><X RegCode=\"12a\"/></Root>", "xml", xeNotAValue},
        {"code missing", "<Root><X/></Root>", "xml", xeNotAValue},
        {"code too large", "<Root><X RegCode=\"4294967296\"/></Root>", "xml", xeNotAValue},
        {"unknown code", "<Root><X RegCode=\"987654\"/></Root>", "stream", osUnregisteredRead},
        {"item of a collection without code",
         "<Root><C RegCode=\"150\"><TObjectCollection><I/></TObjectCollection></C></Root>", "xml", xeNotAValue},
        {"value out of range", "<Root><V RegCode=\"" + code + "\"><Byte>256</Byte></V></Root>", "xml", xeNotAValue},
        {"objects nested too deep",
         "<Root>" + QStringLiteral("<C RegCode=\"150\">").repeated(300) + QStringLiteral("</C>").repeated(300)
             + "</Root>",
         "stream", osTooDeep},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TObjectXMLStream s;
        s.LoadFromFile(WriteFile(QStringLiteral("o.xml"), c.Xml.toUtf8()));
        TXmlNode *element = s.CurrentNode();
        // Handlers are tried in the order written, so the general Exception has to stay last for
        // the two stream errors to be told apart.
        try {
            delete s.ReadObject();
            ADD_FAILURE() << "read";
        } catch (const EXmlStreamError &e) {
            EXPECT_STREQ(c.Expected, "xml") << e.Message().toStdString();
            EXPECT_EQ(e.Cause(), c.Cause);
        } catch (const EObjectStream &e) {
            EXPECT_STREQ(c.Expected, "stream") << e.Message().toStdString();
            EXPECT_EQ(e.Cause(), c.Cause);
        } catch (const Exception &e) {
            ADD_FAILURE() << "not a stream error: " << e.Message().toStdString();
        }
        // A successful read moves on, but a failed one must return to the element it started from,
        // even if it failed several levels deeper.
        EXPECT_EQ(s.CurrentNode(), element);
    }

    TObjectXMLStream s;
    s.LoadFromFile(WriteFile(QStringLiteral("x.xml"), "<Root><X RegCode=\"x1\"/></Root>"));
    EXPECT_EQ(MessageOf<EXmlStreamError>([&] { delete s.ReadObject(); }),
              QStringLiteral("„x1“ ist kein gültiger Wert des Typs Integer für !BRegCode!b."));
    // With no current node there is nothing to read, as after the last object; this must raise an
    // error with its own numbered text.
    s.SetCurrentNode(nullptr);
    EXPECT_EQ(MessageOf<EXmlStreamError>([&] { delete s.ReadObject(); }), LoadNumberedText(199635));
}

TEST_F(ObjectXMLStreamTest, TypedReadersRejectTextsOutsideTheirType)
{
    TObjectXMLStream s;
    s.LoadFromFile(WriteFile(QStringLiteral("v.xml"),
                             "<Root><I>12x</I><I2>2147483648</I2><S>128</S><W>-1</W><W2>65536</W2><B>256</B>"
                             "<F>maybe</F><D>1.5.2</D><D2>2,5</D2><T> 1 </T><N>-128</N></Root>"));
    s.SetCurrentNode(s.Root());
    // Most texts lie one step outside their type: 2147483648, 128, -1, 65536 and 256. The others
    // are not a value at all, such as 12x, where the leading digits must not be accepted on their
    // own.
    const std::vector<std::pair<const char *, std::function<void()>>> failing = {
        {"I", [&] { s.ReadIntegerXml(QStringLiteral("I")); }},
        {"I2", [&] { s.ReadIntegerXml(QStringLiteral("I2")); }},
        {"S", [&] { s.ReadShortIntXml(QStringLiteral("S")); }},
        {"W", [&] { s.ReadWordXml(QStringLiteral("W")); }},
        {"W2", [&] { s.ReadWordXml(QStringLiteral("W2")); }},
        {"B", [&] { s.ReadByteXml(QStringLiteral("B")); }},
        {"F", [&] { s.ReadBooleanXml(QStringLiteral("F")); }},
        {"D", [&] { s.ReadDoubleXml(QStringLiteral("D")); }},
    };
    for (const auto &[name, read] : failing) {
        SCOPED_TRACE(name);
        try {
            read();
            ADD_FAILURE() << "no exception";
        } catch (const EXmlStreamError &e) {
            EXPECT_EQ(e.Cause(), xeNotAValue);
            EXPECT_TRUE(e.Message().contains(QLatin1String(name)));
        } catch (const Exception &e) {
            ADD_FAILURE() << "not a stream error: " << e.Message().toStdString();
        }
    }
    // The accepted forms: a comma works as decimal separator, surrounding blanks are ignored, 1
    // means true, and -128 is still within the range that 128 exceeds.
    EXPECT_EQ(s.ReadDoubleXml(QStringLiteral("D2")), 2.5);
    EXPECT_TRUE(s.ReadBooleanXml(QStringLiteral("T")));
    EXPECT_EQ(s.ReadShortIntXml(QStringLiteral("N")), -128);
    // The default stands in only for a missing element; an element with an unusable text raises an
    // error, as the cases above show.
    EXPECT_EQ(s.ReadIntegerXml(QStringLiteral("Missing"), 42), 42);
}

TEST_F(ObjectXMLStreamTest, WritersRefuseWhatXmlCannotCarry)
{
    TObjectXMLStream s;
    struct TCase {
        const char *Name;
        std::function<void()> Write;
        qint32 Cause;
    };
    // The first three are refused for a character in the value, the others for the element name.
    // Tab, line feed and carriage return are also control characters but are permitted in XML and
    // come back intact in the round-trip test.
    const std::vector<TCase> cases = {
        {"control character", [&] { s.WriteStringXml(QStringLiteral("T"), QStringLiteral("a\x01")); }, xeBadChar},
        {"lone surrogate", [&] { s.WriteStringXml(QStringLiteral("T"), QString(QChar(0xD800))); }, xeBadChar},
        {"noncharacter", [&] { s.WriteStringXml(QStringLiteral("T"), QString(QChar(0xFFFE))); }, xeBadChar},
        {"name with blank", [&] { s.WriteIntegerXml(QStringLiteral("A B"), 1); }, xeBadName},
        {"name with digit first", [&] { s.WriteIntegerXml(QStringLiteral("1A"), 1); }, xeBadName},
        {"empty name", [&] { s.WriteBooleanXml(QString(), true); }, xeBadName},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Write();
            ADD_FAILURE() << "written";
        } catch (const EXmlStreamError &e) {
            EXPECT_EQ(e.Cause(), c.Cause);
        }
    }
    // The cases share one stream, so this shows that no refused write left an element behind.
    EXPECT_EQ(s.Root()->ChildCount(), 0);
    EXPECT_EQ(MessageOf<EXmlStreamError>([&] { s.WriteStringXml(QStringLiteral("T"), QStringLiteral("\x1b")); }),
              QStringLiteral("Der Wert des XML-Elements !BT!b enthält das Zeichen mit dem Code 27, das in XML nicht "
                             "zulässig ist."));
}

TEST_F(ObjectXMLStreamTest, WriteObjectRestoresTheCurrentNodeAfterAFailure)
{
    TObjectXMLStream s;
    TObjectCollection c;
    // The first item can be written, so the failure comes in the middle of the collection, when
    // the current node is already well below Root.
    c.Insert(Values(QStringLiteral("fine"), 1));
    c.Insert(new TXmlUnregistered);
    try {
        s.WriteObject(&c);
        ADD_FAILURE() << "written";
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), osUnregisteredWrite);
        EXPECT_TRUE(e.Message().contains(QLatin1String("TXmlUnregistered")));
    }
    EXPECT_EQ(s.CurrentNode(), s.Root());
    // The stream stays usable after the failure, and the new value lands directly under Root. Only
    // the last child is checked, so the test makes no demand on what remains of the collection.
    s.WriteIntegerXml(QStringLiteral("After"), 1);
    EXPECT_EQ(s.Root()->LastChild()->Name(), QStringLiteral("After"));
}

TEST_F(ObjectXMLStreamTest, DepthLimitHoldsForWritingAsForReading)
{
    TObjectXMLStream s;
    TXmlNode *node = s.Root();
    // Root counts as level 1, so the loop starts at 2 and the last node added stands exactly at
    // the limit.
    for (int level = 2; level <= TObjectXMLStream::KMaxDepth; ++level)
        node = node->AddChild(QStringLiteral("L"));
    EXPECT_EQ(node->Depth(), TObjectXMLStream::KMaxDepth);
    try {
        // The limit is enforced where a node is added, so a document that is too deep cannot be
        // built in the first place.
        node->AddChild(QStringLiteral("L"));
        ADD_FAILURE() << "added";
    } catch (const EXmlStreamError &e) {
        EXPECT_EQ(e.Cause(), xeTooDeep);
    }
    // What the limit lets be written can be read back.
    auto loaded = SavedAndLoaded(s);
    // Starts at 1 for Root, in line with how Depth counts, and adds one for each step down the
    // single chain.
    int depth = 1;
    for (const TXmlNode *n = loaded->Root(); n->FirstChild(); n = n->FirstChild())
        ++depth;
    EXPECT_EQ(depth, TObjectXMLStream::KMaxDepth);
}

// A document held in memory reads as its file does; a damaged one raises the XML stream error and
// leaves the document the stream had.
TEST_F(ObjectXMLStreamTest, DocumentInMemoryReadsAsItsFile)
{
    TObjectXMLStream s;
    s.LoadFromData(QByteArrayLiteral("<Root><A><B/></A><C/></Root>"), QStringLiteral("Ablage"));
    ASSERT_NE(s.CurrentNode(), nullptr);
    EXPECT_EQ(s.CurrentNode()->Name(), QLatin1String("A"));
    // Unbalanced tags, empty data and a document type declaration each raise the same exception
    // class. The stream is reused, so each failure must leave its document in place for the next
    // round.
    for (const char *damaged : {"<Root><A></Root>", "", "<!DOCTYPE x><Root/>"}) {
        SCOPED_TRACE(damaged);
        EXPECT_THROW(s.LoadFromData(QByteArray(damaged), QStringLiteral("Ablage")), EXmlStreamError);
        EXPECT_EQ(s.Root()->Name(), QLatin1String("Root"));
    }
}
