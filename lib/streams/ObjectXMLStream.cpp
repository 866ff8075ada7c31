/*
 * Holds an XML document as a tree of nodes and moves objects and typed values into and out of it.
 * Loading parses all the data into a new tree, which replaces the old one only after the parse
 * succeeded; saving renders the tree to bytes first and then writes the file. Objects and values
 * share one current node: writing an object adds an element below it and makes that current while
 * the object stores itself, reading takes the current element, builds the class its code names and
 * moves on. Values are children of the current node found by name, so their order is free and an
 * absent one gives the default.
 */
#include "lib/streams/ObjectXMLStream.h"

#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamableObject.h"
#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"
#include "lib/text/NumberedTexts.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

namespace {
constexpr qint64 KCannotOpenText = 199625;
const QString KRegCode = QStringLiteral("RegCode");
const QString KTyp = QStringLiteral("Typ");

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The first code point XML cannot carry, or -1.
qint64 FirstBadChar(const QString &text)
{
    // Works on UTF-16 units. A proper surrogate pair stands for U+10000 to U+10FFFF, all of which
    // XML allows, so both units are skipped unchecked; a lone surrogate counts as bad. A zero
    // character answers 0, which is why callers must test for >= 0 and not for > 0.
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !IsXmlChar(c.unicode()))
            return c.unicode();
    }
    return -1;
}

// Callers pass the text as the element holds it, before trimming or replacing, so that the message
// shows what the file really contains.
[[noreturn]] void RaiseNotAValue(const QString &text, const char *typ, const QString &name)
{
    throw EXmlStreamError(xeNotAValue, {text, QLatin1String(typ), name});
}

// Restores the current node when a write or read leaves early.
struct TCurrentGuard {
    // A reference to the stream's own pointer, so that the destructor puts the saved node back
    // into the stream itself.
    TXmlNode *&Current;
    TXmlNode *Saved;
    explicit TCurrentGuard(TXmlNode *&current)
        : Current(current)
        , Saved(current)
    {
    }
    ~TCurrentGuard() { Current = Saved; }
};

// Counts objects being written or read inside one another, on the stream's single depth counter.
struct TNesting {
    int &Depth;
    explicit TNesting(int &depth)
        : Depth(depth)
    {
        // The count is taken back before the throw because the destructor does not run when the
        // constructor fails. With a limit of 256 the 256th level still passes and the 257th
        // raises.
        if (++Depth > TObjectStream::KMaxNesting) {
            --Depth;
            throw EObjectStream(osTooDeep, {TObjectStream::KMaxNesting});
        }
    }
    ~TNesting() { --Depth; }
};

// Whether some tag of the raw document holds more than KMaxAttributes "=" outside quoted values.
// Comments, character data sections and processing instructions are skipped.
bool HasTooManyAttributes(const QByteArray &data)
{
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        i = data.indexOf('<', i);
        if (i < 0)
            return false;
        // Without this skipping, an "=" or an unpaired quote inside a comment would be counted as
        // part of a tag.
        const char *skipEnd = nullptr;
        if (data.mid(i, 4) == "<!--")
            skipEnd = "-->";
        else if (data.mid(i, 9) == "<![CDATA[")
            skipEnd = "]]>";
        else if (data.mid(i, 2) == "<?")
            skipEnd = "?>";
        if (skipEnd) {
            // A section that never ends leaves no further tag to count; the answer is false and
            // the parser reports the damage.
            const qsizetype end = data.indexOf(skipEnd, i + 2);
            if (end < 0)
                return false;
            i = end + qsizetype(qstrlen(skipEnd));
            continue;
        }
        int equals = 0;
        // Holds the quote that opened the value, so that the other kind, "=" and ">" inside it are
        // plain text: a="x='1'>" counts one "=" and does not end the tag.
        char quote = 0;
        for (++i; i < n; ++i) {
            const char c = data.at(i);
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                if (++equals > TObjectXMLStream::KMaxAttributes)
                    return true;
            } else if (c == '>') {
                break;
            }
        }
    }
    return false;
}

// Character data with carriage returns as references, so that they survive line-end normalisation.
void WriteText(QXmlStreamWriter &writer, const QString &text)
{
    // Start is the first unit not yet written. "a\r\nb" goes out as "a", the reference &#13; and
    // then "\nb"; a raw carriage return would come back from a parser as part of a plain line
    // feed.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r')) {
            if (i > start)
                writer.writeCharacters(text.mid(start, i - start));
            writer.writeEntityReference(QStringLiteral("#13"));
            start = i + 1;
        }
    }
    if (start < text.size())
        writer.writeCharacters(text.mid(start));
}
} // namespace

// ------------------------------------------------------------------ TXmlNode

TXmlNode::TXmlNode(const QString &name)
    : FName(name)
{
}

TXmlNode::~TXmlNode()
{
    // Descendants are moved into one flat list and freed in a loop. Each node dies with no
    // children left, so a deep tree does not use up the call stack through nested destructors.
    std::vector<std::unique_ptr<TXmlNode>> pending = std::move(FChildren);
    while (!pending.empty()) {
        std::unique_ptr<TXmlNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->FChildren)
            pending.push_back(std::move(child));
        node->FChildren.clear();
    }
}

bool TXmlNode::HasAttribute(const QString &name) const
{
    for (const auto &attribute : FAttributes)
        if (attribute.first == name)
            return true;
    return false;
}

QString TXmlNode::Attribute(const QString &name) const
{
    // An absent attribute gives a null text; HasAttribute tells it from one stored empty.
    for (const auto &attribute : FAttributes)
        if (attribute.first == name)
            return attribute.second;
    return {};
}

void TXmlNode::SetAttribute(const QString &name, const QString &value)
{
    // Replaces the value in place, so names stay unique and attributes keep the order in which
    // they were first set.
    for (auto &attribute : FAttributes)
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    FAttributes.emplace_back(name, value);
}

TXmlNode *TXmlNode::FindChild(const QString &name) const
{
    // Only direct children are searched, and the first of several with the same name wins.
    for (const auto &child : FChildren)
        if (child->FName == name)
            return child.get();
    return nullptr;
}

TXmlNode *TXmlNode::NextSibling() const
{
    // Relies on FIndex being the node's place in its parent's list, as AppendChild sets it. Code
    // that inserts or removes children elsewhere than at the end must renumber those that follow.
    if (!FParent || FIndex + 1 >= FParent->ChildCount())
        return nullptr;
    return FParent->Child(FIndex + 1);
}

TXmlNode *TXmlNode::AddChild(const QString &name)
{
    // The checked way to add a node when writing. The loader calls AppendChild directly: its names
    // come from the parser, which also allows a colon, and it tests the depth itself to name the
    // file in the error.
    if (!IsValidName(name))
        throw EXmlStreamError(xeBadName, {name});
    if (FDepth >= TObjectXMLStream::KMaxDepth)
        throw EXmlStreamError(xeTooDeep, {TObjectXMLStream::KMaxDepth, name});
    return AppendChild(name);
}

TXmlNode *TXmlNode::AppendChild(const QString &name)
{
    auto child = std::make_unique<TXmlNode>(name);
    child->FParent = this;
    child->FDepth = FDepth + 1;
    // Taken before the child is in the list, so it equals the place the child is about to get: 0
    // for the first. The returned pointer stays valid when the list grows, as only the owning
    // pointers move.
    child->FIndex = ChildCount();
    FChildren.push_back(std::move(child));
    return FChildren.back().get();
}

bool TXmlNode::IsValidName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // A digit, hyphen or point may follow but not lead: "Item2" passes, "2Item" does not. Colons
    // and spaces are refused everywhere.
    const QChar first = name.at(0);
    if (!(first.isLetter() || first == QLatin1Char('_')))
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    return true;
}

// ------------------------------------------------------------------ EXmlStreamError

qint64 EXmlStreamError::TextNumberOfCause(qint32 cause)
{
    // A cause without an entry here gets the text for malformed data.
    switch (cause) {
    case xeMalformed: return 199630;
    case xeTooDeep: return 199631;
    case xeDoctype: return 199632;
    case xeBadName: return 199633;
    case xeBadChar: return 199634;
    case xeNoElement: return 199635;
    case xeTooManyAttributes: return 199637;
    case xeNotAValue: return 199636;
    default: return 199630;
    }
}

EXmlStreamError::EXmlStreamError(qint32 cause, const QVariantList &args)
    : FCause(cause)
{
    SetMessage(LoadNumberedTextFmt(TextNumberOfCause(cause), args));
}

// ------------------------------------------------------------------ TObjectXMLStream

TObjectXMLStream::TObjectXMLStream()
    : FRoot(std::make_unique<TXmlNode>(QStringLiteral("Root")))
    , FCurrent(FRoot.get())
{
}

TObjectXMLStream::~TObjectXMLStream() = default;

void TObjectXMLStream::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(LoadNumberedTextFmt(KCannotOpenText, {fileName, file.errorString()}));

    // readAll cannot report a failure through its result, so the error state is tested afterwards;
    // otherwise a failed read would pass for a short, malformed document.
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(LoadNumberedTextFmt(KCannotOpenText, {fileName, file.errorString()}));
    file.close();
    LoadFromData(data, fileName);
}

void TObjectXMLStream::LoadFromData(const QByteArray &data, const QString &fileName)
{
    // Counted on the raw bytes before the parser starts, so that it never has to build an
    // oversized attribute list.
    if (HasTooManyAttributes(data))
        throw EXmlStreamError(xeTooManyAttributes, {fileName, KMaxAttributes});

    QXmlStreamReader reader(data);
    // With this off, a prefixed name such as "a:b" needs no namespace declaration and is kept
    // whole.
    reader.setNamespaceProcessing(false);
    // The tree is built aside; any throw below leaves the stream's present tree and current node
    // untouched.
    std::unique_ptr<TXmlNode> root;
    TXmlNode *node = nullptr;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // Document type declarations and unresolved entities are refused outright. Character
        // references and the predefined entities do not come here; they arrive as characters.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            throw EXmlStreamError(xeDoctype, {fileName});
        case QXmlStreamReader::StartElement: {
            const QString name = reader.qualifiedName().toString();
            if (!node) {
                root = std::make_unique<TXmlNode>(name);
                node = root.get();
            } else {
                if (node->Depth() >= KMaxDepth)
                    throw EXmlStreamError(xeTooDeep, {KMaxDepth, fileName});
                node = node->AppendChild(name);
            }
            // The parser has refused repeated names already.
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                node->FAttributes.emplace_back(attribute.qualifiedName().toString(), attribute.value().toString());
            break;
        }
        // Text is appended because the parser may deliver one element's text in several pieces.
        // Outside the root there is no node and it is dropped.
        case QXmlStreamReader::Characters:
            if (node)
                node->AppendText(reader.text().toString());
            break;
        // The root has no parent, so closing it sets node back to null.
        case QXmlStreamReader::EndElement:
            if (node)
                node = node->Parent();
            break;
        default: break;
        }
    }
    // atEnd() also becomes true on a parse error, so the loop ends the same way for good and
    // damaged data and the difference is tested here.
    if (reader.hasError() || !root)
        throw EXmlStreamError(xeMalformed, {fileName, reader.errorString(), reader.lineNumber(), reader.columnNumber()});

    FRoot = std::move(root);
    // Starts at the first element below the root, so that ReadObject can be called at once; a root
    // without children becomes current itself.
    FCurrent = FRoot->ChildCount() > 0 ? FRoot->FirstChild() : FRoot.get();
}

QByteArray TObjectXMLStream::XmlData() const
{
    QByteArray data;
    QXmlStreamWriter writer(&data);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    // Depth-first without recursion: the element and the index of its next child.
    std::vector<std::pair<const TXmlNode *, int>> path;
    auto open = [&](const TXmlNode *node) {
        writer.writeStartElement(node->Name());
        for (const auto &attribute : node->Attributes())
            writer.writeAttribute(attribute.first, attribute.second);
        // Text is written for leaves only. In a loaded tree, a node with children also holds the
        // line breaks and indents between them, which the automatic formatting makes anew.
        if (node->ChildCount() == 0)
            WriteText(writer, node->Text());
        path.emplace_back(node, 0);
    };
    open(FRoot.get());
    while (!path.empty()) {
        // Both names refer into the last entry of path. open() may grow path and move its entries,
        // so next is advanced before that call and neither name is used after it.
        auto &[node, next] = path.back();
        if (next < node->ChildCount()) {
            const TXmlNode *child = node->Child(next++);
            open(child);
        } else {
            writer.writeEndElement();
            path.pop_back();
        }
    }
    writer.writeEndDocument();
    return data;
}

TSafeSaveResult TObjectXMLStream::SaveToFile(const QString &fileName, const TSafeSaveOptions &options) const
{
    // Rendered before any file is touched, so a failure here cannot leave a partly written one.
    const QByteArray data = XmlData();
    return SaveFileSafely(
        fileName,
        [&](const QString &temp) {
            // The flush belongs to the test because written data may still sit in the buffer, and
            // a full disk may show only when it is emptied.
            QFile file(temp);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()
                || !file.flush())
                throw EFCreateError(LoadNumberedTextFmt(199626, {temp, file.errorString()}));
            file.close();
        },
        options);
}

void TObjectXMLStream::WriteObject(TStreamableObject *object)
{
    // The object, its registration and the nesting depth are checked before the element is added,
    // so that a refused object leaves no element behind.
    if (!object)
        throw EObjectStream(osInvalidWriteClass, {QStringLiteral("nil")});
    TStreamRec *record = nullptr;
    if (!FindByCode(object->GetInstanceCode(), record))
        throw EObjectStream(osUnregisteredWrite, {object->GetClassNameText()});
    TNesting nesting(FNesting);
    TCurrentGuard guard(FCurrent);
    // The current node is null once reading has passed the last element; writing then goes below
    // the root.
    TXmlNode *parent = FCurrent ? FCurrent : FRoot.get();
    TXmlNode *element = parent->AddChild(object->GetClassNameText());
    // ReadObject finds the class by this code alone; the element's name plays no part in reading.
    element->SetAttribute(KRegCode, QString::number(record->Code));
    // What the object stores now lands inside its own element. The guard then returns to the
    // parent, so the next object becomes a sibling.
    FCurrent = element;
    object->StoreXml(*this);
}

TStreamableObject *TObjectXMLStream::ReadObject()
{
    TXmlNode *element = FCurrent;
    if (!element)
        throw EXmlStreamError(xeNoElement, {});
    // A missing attribute gives an empty text, which fails the conversion and is reported as not a
    // value. Codes are accepted in signed or unsigned form: -1 and 4294967295 both give the same
    // 32-bit code.
    const QString text = element->Attribute(KRegCode);
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<quint32>::max())
        RaiseNotAValue(text, "Integer", KRegCode);
    const quint32 code = quint32(value);
    TStreamRec *record = nullptr;
    if (!FindByCode(code, record))
        throw EObjectStream(osUnregisteredRead, {qint64(code)});
    const TStreamClass &cls = *record->Class;
    if (!cls.Factory)
        throw EObjectStream(osInvalidReadClass, {cls.ClassName()});
    TNesting nesting(FNesting);
    std::unique_ptr<TStreamableObject> object(cls.Factory());
    // TCurrentGuard does not fit here, as only a failure goes back to the element; success moves
    // past it, wherever loading left the current node.
    try {
        object->LoadXml(*this);
    } catch (...) {
        FCurrent = element;
        throw;
    }
    FCurrent = NextAfter(element);
    return object.release();
}

TXmlNode *TObjectXMLStream::NextAfter(const TXmlNode *node)
{
    // The next element in document order that lies outside the node's own subtree. With A holding
    // a1 and a2, followed by B: after a1 comes a2, after a2 comes B, and after B null.
    for (; node; node = node->Parent())
        if (TXmlNode *next = node->NextSibling())
            return next;
    return nullptr;
}

// ------------------------------------------------------------------ typed values

TXmlNode *TObjectXMLStream::AddValue(const QString &name, const QString &text, const char *typ)
{
    TXmlNode *parent = FCurrent ? FCurrent : FRoot.get();
    TXmlNode *element = parent->AddChild(name);
    element->SetText(text);
    // Typ only describes the value; the read methods below go by the type their caller asks for
    // and do not look at it.
    element->SetAttribute(KTyp, QLatin1String(typ));
    return element;
}

void TObjectXMLStream::WriteStringXml(const QString &name, const QString &value)
{
    // Tested before the element is added, so a refused text leaves the tree as it was.
    const qint64 bad = FirstBadChar(value);
    if (bad >= 0)
        throw EXmlStreamError(xeBadChar, {name, bad});
    AddValue(name, value, "String");
}

void TObjectXMLStream::WriteDoubleXml(const QString &name, double value)
{
    // The shortest digits that read back as the same double, with a decimal point whatever the
    // system's locale: 0.1 is stored as "0.1".
    AddValue(name, QString::number(value, 'g', QLocale::FloatingPointShortest), "Double");
}

void TObjectXMLStream::WriteIntegerXml(const QString &name, qint32 value)
{
    AddValue(name, QString::number(value), "Integer");
}

void TObjectXMLStream::WriteShortIntXml(const QString &name, qint8 value)
{
    AddValue(name, QString::number(value), "ShortInt");
}

void TObjectXMLStream::WriteWordXml(const QString &name, quint16 value)
{
    AddValue(name, QString::number(value), "Word");
}

void TObjectXMLStream::WriteByteXml(const QString &name, quint8 value)
{
    AddValue(name, QString::number(value), "Byte");
}

void TObjectXMLStream::WriteBooleanXml(const QString &name, bool value)
{
    AddValue(name, value ? QStringLiteral("true") : QStringLiteral("false"), "Boolean");
}

const TXmlNode *TObjectXMLStream::ValueElement(const QString &name) const
{
    // Looking up a value does not move the current node. Without a current node every value counts
    // as absent.
    return FCurrent ? FCurrent->FindChild(name) : nullptr;
}

QString TObjectXMLStream::ReadStringXml(const QString &name, const QString &defaultValue) const
{
    const TXmlNode *element = ValueElement(name);
    // Not trimmed, as spaces belong to the text; an element that is present but empty gives an
    // empty text, not the default.
    return element ? element->Text() : defaultValue;
}

double TObjectXMLStream::ReadDoubleXml(const QString &name, double defaultValue) const
{
    const TXmlNode *element = ValueElement(name);
    if (!element)
        return defaultValue;
    QString text = element->Text().trimmed();
    // A decimal comma is accepted: "3,5" reads as 3.5. With a thousands separator "1,234.5"
    // becomes "1.234.5" and raises.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        RaiseNotAValue(element->Text(), "Double", name);
    return value;
}

qint64 TObjectXMLStream::ReadIntegerInRange(const QString &name, qint64 defaultValue, qint64 low, qint64 high,
                                            const char *typ) const
{
    const TXmlNode *element = ValueElement(name);
    if (!element)
        return defaultValue;
    // The range is tested in 64 bits before the callers narrow the result, so "300" read as a byte
    // raises instead of wrapping to 44. An empty element raises too; only an absent one gives the
    // default.
    bool ok = false;
    const qint64 value = element->Text().trimmed().toLongLong(&ok, 10);
    if (!ok || value < low || value > high)
        RaiseNotAValue(element->Text(), typ, name);
    return value;
}

qint32 TObjectXMLStream::ReadIntegerXml(const QString &name, qint32 defaultValue) const
{
    return qint32(ReadIntegerInRange(name, defaultValue, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max(), "Integer"));
}

qint8 TObjectXMLStream::ReadShortIntXml(const QString &name, qint8 defaultValue) const
{
    return qint8(ReadIntegerInRange(name, defaultValue, -128, 127, "ShortInt"));
}

quint16 TObjectXMLStream::ReadWordXml(const QString &name, quint16 defaultValue) const
{
    return quint16(ReadIntegerInRange(name, defaultValue, 0, 65535, "Word"));
}

quint8 TObjectXMLStream::ReadByteXml(const QString &name, quint8 defaultValue) const
{
    return quint8(ReadIntegerInRange(name, defaultValue, 0, 255, "Byte"));
}

bool TObjectXMLStream::ReadBooleanXml(const QString &name, bool defaultValue) const
{
    const TXmlNode *element = ValueElement(name);
    if (!element)
        return defaultValue;
    // Words match in any case, so "TRUE" is accepted; any other text, also an empty one, raises.
    const QString text = element->Text().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return false;
    RaiseNotAValue(element->Text(), "Boolean", name);
}
