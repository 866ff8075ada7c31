/*
 * Implements small streamable classes whose fields, children and class codes give the stream tests
 * something to write, read and copy. Each Load reads exactly what its Store wrote, in the same
 * order, and derived classes call their base first.
 */
#include "StreamTestClasses.h"

#include "lib/streams/StreamRegistry.h"

ZRG_STREAM_CLASS(TTestLeaf, TStreamableObject, 802)
ZRG_STREAM_CLASS(TTestNode, TTestLeaf, 803)
ZRG_STREAM_CLASS_INHERITED(TTestLeafChild, TTestLeaf)
ZRG_STREAM_CLASS(TTestSibling, TStreamableObject, 804)
ZRG_STREAM_CLASS_SHORT(TTestWide, TTestLeaf, 0x00123456, 1234)
ZRG_STREAM_CLASS(TTestDrawing, TTestLeaf, 805)

void TTestLeaf::Load(TObjectStream &s)
{
    TStreamableObject::Load(s);
    Number = s.ReadInteger();
    Value = s.ReadDouble();
    Text = s.ReadString();
}

void TTestLeaf::Store(TObjectStream &s)
{
    TStreamableObject::Store(s);
    s.WriteInteger(Number);
    s.WriteDouble(Value);
    s.WriteString(Text);
}

void TTestLeaf::Load16(TObjectStream &s)
{
    // The 16-bit form has its own encodings and does not call the base class, so it pairs only
    // with Store16.
    Number = s.ReadCompactInt();
    Value = s.ReadReal48();
    Text = s.ReadString();
}

void TTestLeaf::Store16(TObjectStream &s)
{
    s.WriteCompactInt(Number);
    s.WriteReal48(Value);
    s.WriteString(Text);
}

void TTestLeaf::LoadAsResult(TObjectStream &s) { Value = s.ReadDouble(); }

void TTestLeaf::StoreAsResult(TObjectStream &s) { s.WriteDouble(Value); }

void TTestLeaf::CopyFieldsTo(TStreamableObject &target)
{
    TStreamableObject::CopyFieldsTo(target);
    // The cast is unchecked and relies on the target being of this class or derived from it.
    auto &t = static_cast<TTestLeaf &>(target);
    t.Number = Number;
    t.Value = Value;
    t.Text = Text;
}

TTestNode::~TTestNode()
{
    for (auto *c : Children)
        delete c;
}

void TTestNode::Load(TObjectStream &s)
{
    TTestLeaf::Load(s);
    // Children are appended, so loading expects a fresh node; a count of zero or less adds none.
    const qint32 count = s.ReadInteger();
    for (qint32 i = 0; i < count; ++i)
        Children.push_back(s.ReadObject());
}

void TTestNode::Store(TObjectStream &s)
{
    TTestLeaf::Store(s);
    s.WriteInteger(qint32(Children.size()));
    for (auto *c : Children)
        s.WriteObject(c);
}

void TTestNode::CopyFieldsTo(TStreamableObject &target)
{
    TTestLeaf::CopyFieldsTo(target);
    auto &t = static_cast<TTestNode &>(target);
    for (auto *c : Children)
        t.Children.push_back(c->MakeCopy());
}

void RegisterStreamTestClasses()
{
    RegisterStreamClass<TTestLeaf>();
    RegisterStreamClass<TTestNode>();
    RegisterStreamClass<TTestWide>();
    RegisterStreamClass<TTestDrawing>();
}
