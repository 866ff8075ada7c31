#pragma once
// The XML form of the object stream: objects become elements named by their class with a
// "RegCode" attribute, their values typed child elements ("Typ" attribute). The document is a
// small element tree of our own, read with QXmlStreamReader and written with QXmlStreamWriter.
//
// Documents read from outside are untrusted: a document type declaration (and with it every
// entity) is refused, elements nested deeper than KMaxDepth are refused, and objects nested
// deeper than the binary stream allows raise the same error as there.
#include "lib/messages/Exceptions.h"
#include "lib/streams/SafeSaving.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TStreamableObject;

// One element: name, attributes, character data and child elements (other nodes are dropped).
class TXmlNode {
public:
    explicit TXmlNode(const QString &name);
    // Frees the subtree without recursion.
    ~TXmlNode();
    TXmlNode(const TXmlNode &) = delete;
    TXmlNode &operator=(const TXmlNode &) = delete;

    const QString &Name() const { return FName; }
    TXmlNode *Parent() const { return FParent; }
    // 1 for the document's root element.
    int Depth() const { return FDepth; }

    bool HasAttribute(const QString &name) const;
    // Empty when the element has no such attribute.
    QString Attribute(const QString &name) const;
    void SetAttribute(const QString &name, const QString &value);
    const std::vector<std::pair<QString, QString>> &Attributes() const { return FAttributes; }

    // The element's character data (of a leaf element: its whole value).
    const QString &Text() const { return FText; }
    void SetText(const QString &text) { FText = text; }
    void AppendText(const QString &text) { FText += text; }

    int ChildCount() const { return int(FChildren.size()); }
    TXmlNode *Child(int index) const { return FChildren[size_t(index)].get(); }
    TXmlNode *FirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
    TXmlNode *LastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
    // The first child element of that name, or none.
    TXmlNode *FindChild(const QString &name) const;
    // The element after this one under the same parent, or none.
    TXmlNode *NextSibling() const;
    // Appends a child element. Raises EXmlStreamError for a name that is not a valid element
    // name or when the child would lie deeper than TObjectXMLStream::KMaxDepth.
    TXmlNode *AddChild(const QString &name);

    // Whether the text is a valid element name (letter or "_" first; letters, digits, "_", "-", ".").
    static bool IsValidName(const QString &name);

private:
    friend class TObjectXMLStream;
    // Appends a child named as a parsed document names it.
    TXmlNode *AppendChild(const QString &name);

    QString FName;
    TXmlNode *FParent = nullptr;
    int FDepth = 1;
    int FIndex = 0; // position under the parent
    std::vector<std::pair<QString, QString>> FAttributes;
    QString FText;
    std::vector<std::unique_ptr<TXmlNode>> FChildren;
};

// Causes of EXmlStreamError.
enum TXmlStreamCause : qint32 {
    xeMalformed = -1,  // not well-formed XML
    xeTooDeep = -2,    // elements nested deeper than KMaxDepth
    xeDoctype = -3,    // a document type declaration or an entity reference
    xeBadName = -4,    // a name that cannot be an element name
    xeBadChar = -5,    // a value holding a character XML cannot carry
    xeNoElement = -6,  // an object read without a current element
    xeTooManyAttributes = -7, // an element with more than KMaxAttributes attributes
    xeNotAValue = -8,  // a stored text that is not a value of its type (or out of its range)
};

class EXmlStreamError : public EStreamError {
public:
    EXmlStreamError(qint32 cause, const QVariantList &args);
    qint32 Cause() const { return FCause; }
    // The number of the text a cause selects.
    static qint64 TextNumberOfCause(qint32 cause);

private:
    qint32 FCause = 0;
};

class TObjectXMLStream {
public:
    // Elements nested deeper than this (the root being level 1) are refused.
    static constexpr int KMaxDepth = 1024;
    // Elements with more attributes are refused before parsing: the parser compares attribute
    // names pairwise, so a long list of them would take quadratic time.
    static constexpr int KMaxAttributes = 1000;

    // A document with the root element "Root", which is the current node.
    TObjectXMLStream();
    ~TObjectXMLStream();
    TObjectXMLStream(const TObjectXMLStream &) = delete;
    TObjectXMLStream &operator=(const TObjectXMLStream &) = delete;

    TXmlNode *Root() const { return FRoot.get(); }
    // The element writers add to and readers read from.
    TXmlNode *CurrentNode() const { return FCurrent; }
    void SetCurrentNode(TXmlNode *node) { FCurrent = node; }

    // Reads the document; the current node becomes the root's first child, or the root when it
    // has none. A file that cannot be opened raises EFOpenError; a document that is not
    // well-formed, too deep or carries a document type declaration raises EXmlStreamError.
    // On failure the stream keeps the document it had.
    void LoadFromFile(const QString &fileName);
    // The same for a document held in memory; the name only goes into messages.
    void LoadFromData(const QByteArray &data, const QString &fileName);
    // The document as UTF-8 XML text.
    QByteArray XmlData() const;
    // Writes the document through the safe-saving path.
    TSafeSaveResult SaveToFile(const QString &fileName, const TSafeSaveOptions &options = {}) const;

    // Adds to the current node (the root when there is none) an element named by the object's
    // class with the attribute "RegCode" and lets the object store its values under it.
    // An unregistered class raises EObjectStream cause -9.
    void WriteObject(TStreamableObject *object);
    // Reads the object of the current element by its "RegCode" (the caller owns it); afterwards
    // the current node is the one that follows the element's subtree. A "RegCode" that is not a
    // number raises EXmlStreamError cause -8, an unknown code EObjectStream cause -6.
    TStreamableObject *ReadObject();

    // Typed values: a child element of the current node named Name holding the value, with the
    // attribute "Typ" naming the type.
    void WriteStringXml(const QString &name, const QString &value);
    void WriteDoubleXml(const QString &name, double value);
    void WriteIntegerXml(const QString &name, qint32 value);
    void WriteShortIntXml(const QString &name, qint8 value);
    void WriteWordXml(const QString &name, quint16 value);
    void WriteByteXml(const QString &name, quint8 value);
    void WriteBooleanXml(const QString &name, bool value);

    // The value of the current node's child element Name; Default when there is no such element.
    // A text that is not a value of the type (or out of its range) raises EXmlStreamError cause -8.
    QString ReadStringXml(const QString &name, const QString &defaultValue = {}) const;
    double ReadDoubleXml(const QString &name, double defaultValue = 0) const;
    qint32 ReadIntegerXml(const QString &name, qint32 defaultValue = 0) const;
    qint8 ReadShortIntXml(const QString &name, qint8 defaultValue = 0) const;
    quint16 ReadWordXml(const QString &name, quint16 defaultValue = 0) const;
    quint8 ReadByteXml(const QString &name, quint8 defaultValue = 0) const;
    bool ReadBooleanXml(const QString &name, bool defaultValue = false) const;

    // The node that follows the node's whole subtree in document order: its next sibling, else
    // the next sibling of its parent, and so on up; none at the end of the document.
    static TXmlNode *NextAfter(const TXmlNode *node);

private:
    TXmlNode *AddValue(const QString &name, const QString &text, const char *typ);
    const TXmlNode *ValueElement(const QString &name) const;
    qint64 ReadIntegerInRange(const QString &name, qint64 defaultValue, qint64 low, qint64 high,
                              const char *typ) const;

    std::unique_ptr<TXmlNode> FRoot;
    TXmlNode *FCurrent = nullptr;
    int FNesting = 0;
};
