// Tree cells bound to published properties: a cell whose property the row's item can only read
// takes no edit, so that typed text is never dropped without a word.
#include "TreeListTestItems.h"

#include "controls/gui/lists/QXcxTreeList.h"
#include "controls/TreeListCells.h"
#include "controls/TreeListData.h"
#include "records/fields/StringFields.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A storey-like item whose shown symbol only reads, with a name that writes.
class TReadOnlySymbolItem : public TTreeTestItem {
    // The meta-object made here is what tells the two properties apart: DisplaySymbol is declared
    // without WRITE and Name with it.
    Q_GADGET
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(QString Name READ GetName WRITE SetName)
    ZRG_LINES_ITEM()
public:
    using TTreeTestItem::TTreeTestItem;
    QString GetDisplaySymbol() const override { return Caption; }
    QString GetName() const { return Name; }
    void SetName(const QString &value) { Name = value; }
    QString Name;
};

// The same with a symbol that writes.
class TWritableSymbolItem : public TReadOnlySymbolItem {
    // A meta-object of its own declares DisplaySymbol again, this time with WRITE. Qt looks a
    // property up from the most derived class upwards, so this declaration is found before the one
    // that only reads.
    Q_GADGET
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol WRITE SetDisplaySymbol)
    ZRG_LINES_ITEM()
public:
    using TReadOnlySymbolItem::TReadOnlySymbolItem;
    // Writes the Caption that the inherited getter returns, so a written symbol is also the one
    // shown.
    void SetDisplaySymbol(const QString &value) { Caption = value; }
};

} // namespace

ZRG_STREAM_CLASS_INHERITED(TReadOnlySymbolItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TWritableSymbolItem, TLinesItem)

namespace {

struct TPropertyCellTree : ::testing::Test {
    // Item 0 has the symbol that only reads and item 1 the one that writes; both show the same two
    // columns. Columns are created automatically when the record arrives, so that switch is set
    // before it.
    TPropertyCellTree()
    {
        Record = new TQXDBRecord(&Module);
        Record->setObjectName(QStringLiteral("R_Columns"));
        Symbol = AddField("PF_Symbol", "DisplaySymbol", "Symbol");
        Name = AddField("PF_Name", "Name", "Name");
        Items.push_back(std::make_unique<TReadOnlySymbolItem>(QStringLiteral("EG")));
        Items.push_back(std::make_unique<TWritableSymbolItem>(QStringLiteral("OG")));
        for (auto &item : Items)
            Data.AddItem(item.get());
        Tree.resize(400, 200);
        Tree.SetAutoCreateColumns(true);
        Tree.SetTreeListData(&Data);
        Data.SetQXDBColumnsRecord(Record);
        Tree.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Tree));
    }
    // Binds a field to a property by name. The field joins the record last, when its property and
    // caption are already set, and the order of the calls gives the columns: Symbol is 0, Name is
    // 1.
    TPropertyStringField *AddField(const char *name, const char *property, const char *caption)
    {
        auto *field = new TPropertyStringField(&Module);
        field->setObjectName(QString::fromLatin1(name));
        field->SetValuePropertyName(QString::fromLatin1(property));
        field->SetTabCaption(QString::fromLatin1(caption));
        field->SetRecord(Record);
        return field;
    }
    // The item must have its node already, so this is usable only after the tree has been filled.
    TTreeListNode *Node(int item) const { return static_cast<TTreeListNode *>(Items[size_t(item)]->Node); }
    // Asks the model's flags, which Qt's item views consult before they open an editor; the answer
    // therefore holds for a real edit too.
    bool Editable(int item, int column) const
    {
        return Tree.Model()->flags(Tree.IndexOf(Node(item), column)).testFlag(Qt::ItemIsEditable);
    }

    // Declared first and so destroyed last: the record and the fields made with it stay until the
    // tree and the data are gone.
    QObject Module;
    TQXDBRecord *Record = nullptr;
    TPropertyStringField *Symbol = nullptr;
    TPropertyStringField *Name = nullptr;
    TQXTreeListData Data;
    std::vector<std::unique_ptr<TReadOnlySymbolItem>> Items;
    TQXcxTreeList Tree;
};

} // namespace

TEST_F(TPropertyCellTree, ACellTakesAnEditOnlyWhereTheRowsItemCanWriteItsProperty)
{
    ASSERT_EQ(Tree.ColumnCount(), 2);
    ASSERT_TRUE(Tree.Column(0)->Editing) << "the column as such is editable";
    // The rule is checked at its source as well as through the flags, so a failure shows which of
    // the two went wrong.
    EXPECT_FALSE(CellWritable(Tree, Node(0), 0)) << "a symbol that only reads";
    EXPECT_FALSE(Editable(0, 0));
    // Same column, other row: the answer depends on the item's class and cannot be stored once for
    // the column.
    EXPECT_TRUE(Editable(1, 0)) << "the same column on an item whose symbol writes";
    EXPECT_TRUE(Editable(0, 1)) << "a property that writes on the same item";

    // A set-text handler takes the text itself: the cell stays editable.
    QString handed;
    Symbol->OnSetText = [&handed](TCustomQXField *, const QString &text, bool &) { handed = text; };
    EXPECT_TRUE(Editable(0, 0));
    // Taken off again, as the handler refers to a local string.
    Symbol->OnSetText = nullptr;
    // A read-only field takes no edit on any row.
    Name->SetReadOnly(true);
    // Item 1 could write its name, so here it is the field alone that refuses.
    EXPECT_FALSE(Editable(1, 1));
}

TEST_F(TPropertyCellTree, EditingTheWritableCellReachesTheItem)
{
    // Column 1 is the name, which item 0 can write although its symbol cannot.
    const QModelIndex name = Tree.IndexOf(Node(0), 1);
    Tree.setCurrentIndex(name);
    Tree.edit(name);
    auto *editor = Tree.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Erdgeschoss"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits after the key
    EXPECT_EQ(Items[0]->Name, QStringLiteral("Erdgeschoss"));

    // The read-only symbol opens no editor at all.
    const QModelIndex symbol = Tree.IndexOf(Node(0), 0);
    Tree.setCurrentIndex(symbol);
    // A closed editor is removed with deleteLater(), and processEvents() does not carry out such
    // deletions. Without this line the search below could still find the name's editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Makes sure that no line edit is left over, so that one found after the next call could only
    // be the symbol's.
    ASSERT_EQ(Tree.viewport()->findChild<QLineEdit *>(), nullptr);
    Tree.edit(symbol);
    EXPECT_EQ(Tree.viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(Items[0]->Caption, QStringLiteral("EG"));
}

#include "TreeCellWritableTest.moc"
