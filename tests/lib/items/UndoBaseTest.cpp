/*
 * Checks the lists that hold undo steps and the captions the steps show. Steps enter a list
 * through Add as a unique_ptr and leave through Delete, which hands ownership back, or through
 * Clear and Free, which destroy them. Undo and redo are two lists of the same class, and a step
 * travels between them by feeding Delete into Add.
 */
#include "TestSupport.h"

#include "lib/items/UndoBase.h"
#include "lib/messages/Exceptions.h"

namespace {

class TPasteStep : public TCustomUndoItem {
public:
    // The counter is only borrowed, so it must outlive the step; null switches counting off.
    explicit TPasteStep(int *freed = nullptr)
        : FFreed(freed)
    {
    }
    ~TPasteStep() override
    {
        if (FFreed)
            ++*FFreed;
    }
    QString GetCaption() const override { return QStringLiteral("Text einfügen"); }
    QString GetReverseCaption() const override { return QStringLiteral("Text löschen"); }

private:
    int *FFreed;
};

class TCaptionOnlyStep : public TCustomUndoItem {
public:
    QString GetCaption() const override { return QStringLiteral("Verschieben"); }
};

TEST(UndoBase, Captions)
{
    const struct {
        std::shared_ptr<TCustomUndoItem> Step;
        const char *Caption;
        const char *Reverse;
    } cases[] = {
        {std::make_shared<TCustomUndoItem>(), "???", "???"},
        {std::make_shared<TCaptionOnlyStep>(), "Verschieben", "Verschieben"},
        {std::make_shared<TPasteStep>(), "Text einfügen", "Text löschen"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.Step->GetCaption(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(c.Step->GetReverseCaption(), QString::fromUtf8(c.Reverse));
    }
}

TEST(UndoBase, CanUndoFollowsTheSteps)
{
    int freed = 0; // outlives the list, whose steps count into it when it frees them
    QObject document;
    TCustomUndoRedo list(&document);
    EXPECT_FALSE(list.CanUndo());
    EXPECT_EQ(list.Owner(), &document);
    list.Add(std::make_unique<TPasteStep>(&freed));
    EXPECT_TRUE(list.CanUndo());
    list.Add(std::make_unique<TPasteStep>(&freed));
    list.Clear();
    EXPECT_FALSE(list.CanUndo());
    EXPECT_EQ(freed, 2);
    list.Add(std::make_unique<TPasteStep>(&freed));
    EXPECT_TRUE(list.CanUndo()); // usable again after clearing
}

// Undoing moves the newest step from the undo list to the redo list, redoing moves it back;
// taking a step out does not free it.
TEST(UndoBase, StepsMoveBetweenUndoAndRedoLists)
{
    QObject document;
    TCustomUndoRedo undo(&document);
    TCustomUndoRedo redo(&document);
    // Destroyed before the two lists above, so the counting step has to be freed before the test
    // ends, which Free(0) does.
    int freed = 0;
    TCustomUndoItem *first = undo.Add(std::make_unique<TPasteStep>(&freed));
    TCustomUndoItem *second = undo.Add(std::make_unique<TCaptionOnlyStep>());

    // Count() - 1 is the newest step: undo [first, second] shrinks to [first], then to nothing,
    // while redo grows to [second], then [second, first].
    redo.Add(undo.Delete(undo.Count() - 1));
    EXPECT_EQ(undo.Last(), first);
    EXPECT_EQ(redo.Last(), second);
    redo.Add(undo.Delete(undo.Count() - 1));
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(redo.Last(), first);
    EXPECT_EQ(freed, 0);

    undo.Add(redo.Delete(redo.Count() - 1));
    EXPECT_EQ(undo.Last(), first);
    EXPECT_EQ(redo.Last(), second);
    EXPECT_EQ(freed, 0);

    undo.Free(0);
    EXPECT_EQ(freed, 1);
    // Free(0) emptied undo, so even index 0 is out of range; redo still holds second, but -1 lies
    // below its range.
    EXPECT_THROW(undo.Delete(0), EListError);
    EXPECT_THROW(redo.At(-1), EListError);
}

TEST(UndoBase, OwnerIsNotOwnedAndMayGo)
{
    auto document = std::make_unique<QObject>();
    TCustomUndoRedo list(document.get());
    document.reset();
    // The list outlives its owner here and has to answer null instead of a dangling pointer.
    EXPECT_EQ(list.Owner(), nullptr);
}

} // namespace
