/*
 * Checks what a streamable object takes from its class record and how GetCopy duplicates objects.
 * Codes are read from the class as well as through an instance. Copying is tried into a null
 * pointer, into an existing object of the same class, into a descendant and into classes that do
 * not fit, where the target has to stay as it was.
 */
#include "StreamTestClasses.h"
#include "TestSupport.h"

#include "lib/streams/StreamErrors.h"

#include <QTextStream>

namespace {

TEST(StreamableObjectTest, CodesAreClassLevelAndInherited)
{
    EXPECT_EQ(TStreamableObject::GetRegistrationCode(), 0u);
    EXPECT_EQ(TTestLeaf::StaticClass().Code, 802u);
    EXPECT_EQ(TTestLeafChild::StaticClass().Code, 802u);
    EXPECT_EQ(TTestLeaf::StaticClass().ShortCode, 802);
    TTestNode node;
    EXPECT_EQ(node.GetInstanceCode(), 803u);
    EXPECT_EQ(node.GetClassNameText(), QStringLiteral("TTestNode"));
    EXPECT_EQ(node.GetCodeOffset(), 0x80000000u);
    EXPECT_TRUE(TTestLeafChild::StaticClass().InheritsFrom(TTestLeaf::StaticClass()));
    EXPECT_FALSE(TTestLeaf::StaticClass().InheritsFrom(TTestNode::StaticClass()));
}

TEST(StreamableObjectTest, DeepCopy)
{
    TTestNode source;
    source.Number = 3;
    source.Text = QStringLiteral("Strang");
    auto *child = new TTestLeaf;
    child->Value = 1.5;
    source.Children.push_back(child);

    // Into nothing: a new object of the source's class with a deep copy of its children.
    TStreamableObject *made = nullptr;
    // GetCopy takes the pointer by reference: given null, it creates the object and leaves it to
    // the caller, hence the unique_ptr that follows.
    source.GetCopy(made);
    std::unique_ptr<TStreamableObject> owner(made);
    auto *copy = dynamic_cast<TTestNode *>(made);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Text, QStringLiteral("Strang"));
    ASSERT_EQ(copy->Children.size(), 1u);
    // A different address shows that the child was duplicated and is not shared between the two
    // trees.
    EXPECT_NE(copy->Children[0], child);
    EXPECT_EQ(static_cast<TTestLeaf *>(copy->Children[0])->Value, 1.5);

    // Into an existing target of the same class: its values are overwritten.
    TTestLeaf leafSource;
    leafSource.Number = 9;
    TTestLeaf target;
    target.Number = 1;
    target.Text = QStringLiteral("alt");
    TStreamableObject *t = &target;
    leafSource.GetCopy(t);
    EXPECT_EQ(t, &target);
    EXPECT_EQ(target.Number, 9);
    // The source's Text is empty, and the copy empties "alt" as well: blank values are copied, not
    // skipped.
    EXPECT_TRUE(target.Text.isEmpty());

    // Into a descendant: allowed. Into a sibling: "Class mismatch." and the target is unchanged.
    TTestLeafChild descendant;
    TStreamableObject *d = &descendant;
    leafSource.GetCopy(d);
    EXPECT_EQ(descendant.Number, 9);
    TTestSibling sibling;
    TStreamableObject *s = &sibling;
    EXPECT_EQ(MessageOf<EObjectStream>([&] { leafSource.GetCopy(s); }), QStringLiteral("Class mismatch."));
    TStreamableObject *base = &target;
    EXPECT_EQ(MessageOf<EObjectStream>([&] { source.GetCopy(base); }), QStringLiteral("Class mismatch."));
    // source.Number is 3, so the 9 from the earlier copy shows that the refused call did not touch
    // the value.
    EXPECT_EQ(target.Number, 9);
}

TEST(StreamableObjectTest, BaseBehaviour)
{
    TTestSibling plain;
    EXPECT_TRUE(plain.IsEmpty());
    QString text;
    QTextStream out(&text);
    plain.StoreText(out);
    out.flush();
    EXPECT_EQ(text, QStringLiteral("804;"));
}

} // namespace
