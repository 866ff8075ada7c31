/*
 * Runs a drawing's recorded steps backwards and forwards. The undo and the redo stack are the same
 * class and find each other through the document, so a step executed on one leaves its inverse on
 * the other. New steps come in through Add and AddToLast, which empty the opposite stack, while
 * Push and AddCellToLast leave it alone. Run keeps both stacks busy while the step executes, so
 * that recordings made by the step are refused; an exception ends in Fail, which empties both.
 */
#include "graph/document/PictureUndo.h"

#include "graph/objects/EditorSettings.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/document/VectPicture.h"
#include "lib/messages/MessageBoxes.h"
#include "platform/WaitCursor.h"

#include <exception>

TDrawUndoItem::~TDrawUndoItem()
{
    // Otherwise the pointer would dangle and the next deletion would hand its object to a freed
    // step.
    if (CurrentUndoItem() == this)
        CurrentUndoItem() = nullptr;
}

std::unique_ptr<TDrawUndoItem> TDrawUndoItem::CreateInverse(TVectPicture &) { return nullptr; }

TDrawUndoItem *&CurrentUndoItem()
{
    // One pointer for the whole program: a step opened by one drawing is seen by the others too.
    static TDrawUndoItem *item = nullptr;
    return item;
}

bool &UndoCellEditFlag()
{
    static bool flag = false;
    return flag;
}

TPictureUndo::TPictureUndo(TVectPicture *document) : TCustomUndoRedo(document), FDocument(document) {}

TPictureUndo::~TPictureUndo() { Clear(); }

TVectPicture *TPictureUndo::Document() const { return FDocument.data(); }

TDrawUndoItem *TPictureUndo::Item(qint32 index) const { return static_cast<TDrawUndoItem *>(At(index)); }

TDrawUndoItem *TPictureUndo::LastItem() const { return static_cast<TDrawUndoItem *>(Last()); }

TPictureUndo *TPictureUndo::OtherStack() const
{
    TVectPicture *document = Document();
    if (!document)
        return nullptr;
    return document->Undo() == this ? document->Redo() : document->Undo();
}

void TPictureUndo::DropOldest()
{
    // Makes room before a step is added: with a limit of 50 and 50 steps held the oldest goes and
    // 49 stay. A limit of 0 or less empties the stack, and the test for Count() > 0 then ends the
    // loop.
    const qint32 limit = EditorSettings().GetMaxUndoLimit();
    while (Count() > 0 && Count() >= limit)
        Free(0);
}

qint32 TPictureUndo::IndexOfItem(const TDrawUndoItem *item) const
{
    for (qint32 i = Count() - 1; i >= 0; --i)
        if (At(i) == item)
            return i;
    return -1;
}

TDrawUndoItem *TPictureUndo::Add(std::unique_ptr<TDrawUndoItem> item)
{
    if (!item || Busy)
        return nullptr;
    // A redo runs its pending connections while the redo stack is still busy; their steps then
    // reach the undo stack without emptying the stack that is running.
    if (TPictureUndo *other = OtherStack(); other && !other->Busy)
        other->Clear();
    DropOldest();
    return static_cast<TDrawUndoItem *>(TCustomUndoRedo::Add(std::move(item)));
}

TDrawUndoItem *TPictureUndo::Push(std::unique_ptr<TDrawUndoItem> item)
{
    if (!item || Busy)
        return nullptr;
    DropOldest();
    return static_cast<TDrawUndoItem *>(TCustomUndoRedo::Add(std::move(item)));
}

TDrawUndoItem *TPictureUndo::AppendToLast(std::unique_ptr<TDrawUndoItem> item)
{
    if (Count() == 0)
        return static_cast<TDrawUndoItem *>(TCustomUndoRedo::Add(std::move(item)));
    // With a limit of 1 this frees the only step, which is why Count() is asked again below.
    DropOldest();
    auto *group = dynamic_cast<TUndoSubItems *>(LastItem());
    if (!group) {
        // The newest step becomes the first member of a compound step in its place.
        auto compound = std::make_unique<TUndoSubItems>();
        // Room for both members is made first, so that emplace_back need not allocate once release
        // has given the pointer away.
        compound->Items.reserve(2);
        if (Count() > 0) {
            std::unique_ptr<TCustomUndoItem> last = Delete(Count() - 1);
            compound->Items.emplace_back(static_cast<TDrawUndoItem *>(last.release()));
        }
        group = static_cast<TUndoSubItems *>(TCustomUndoRedo::Add(std::move(compound)));
    }
    // Taken before the move, which leaves item empty.
    TDrawUndoItem *added = item.get();
    group->Items.push_back(std::move(item));
    return added;
}

TDrawUndoItem *TPictureUndo::AddToLast(std::unique_ptr<TDrawUndoItem> item)
{
    if (!item || Busy)
        return nullptr;
    if (TPictureUndo *other = OtherStack(); other && !other->Busy)
        other->Clear();
    return AppendToLast(std::move(item));
}

TDrawUndoItem *TPictureUndo::AddCellToLast(std::unique_ptr<TDrawUndoItem> item)
{
    if (!item || Busy)
        return nullptr;
    return AppendToLast(std::move(item));
}

void TPictureUndo::Undo() { Run(true); }

void TPictureUndo::Redo() { Run(false); }

void TPictureUndo::Run(bool undo)
{
    TVectPicture *document = Document();
    if (Count() == 0 || !document || Busy)
        return;
    Busy = true;
    TWaitCursor wait;
    TPictureUndo *other = OtherStack();
    try {
        TDrawUndoItem *item = LastItem();
        std::unique_ptr<TDrawUndoItem> inverse;
        if (other)
            inverse = item->CreateInverse(*document);
        if (other)
            other->Busy = true;
        item->Execute(undo, *document);
        if (other)
            other->Busy = false;
        CurrentUndoItem() = nullptr;
        UndoCellEditFlag() = false;
        // An inverse without members would be a step that does nothing when the user asks for it.
        if (auto *compound = dynamic_cast<TUndoSubItems *>(inverse.get()); compound && compound->Items.empty())
            inverse.reset();
        if (undo) {
            // Connections made now are recorded as usual.
            Busy = false;
            document->RunPendingConnections(nullptr);
            Busy = true;
            // The connections may have recorded steps above this one, or pushed it out at the
            // limit, so it is looked up and not taken from the end.
            if (const qint32 at = IndexOfItem(item); at >= 0)
                Free(at);
            // Pushed after the connections ran, because a step they record empties the other
            // stack.
            if (other && inverse)
                other->Push(std::move(inverse));
        } else {
            // Pushed before the connections run, so that the steps they record lie above the
            // inverse and are undone first.
            if (other && inverse)
                other->Push(std::move(inverse));
            document->RunPendingConnections(nullptr);
            if (const qint32 at = IndexOfItem(item); at >= 0)
                Free(at);
        }
        document->ShowSingleGrips();
        if (undo)
            document->FlushReplaceList();
    } catch (const std::exception &e) {
        Fail(undo, QString::fromUtf8(e.what()));
    }
    Busy = false;
}

void TPictureUndo::Fail(bool undo, const QString &cause)
{
    // The drawing may be half changed: the steps no longer fit it.
    TPictureUndo *other = OtherStack();
    CurrentUndoItem() = nullptr;
    UndoCellEditFlag() = false;
    // The exception skipped the lines in Run that lower the flags.
    if (other)
        other->Busy = false;
    Busy = false;
    Clear();
    if (other)
        other->Clear();
    ErrorBoxFmt(KFailedText, {cause});
    Q_UNUSED(undo);
}

void TPictureUndo::RemoveItemOf(const TGraphObject *object)
{
    for (qint32 i = 0; i < Count(); ++i)
        if (Item(i)->RefersTo(object)) {
            Free(i);
            return;
        }
}

void TPictureUndo::ForgetObject(const TGraphObject *object)
{
    // Steps stay on the stack even when they lose their last object, so the indexes hold during
    // the walk.
    for (qint32 i = 0; i < Count(); ++i)
        if (TDrawUndoItem *item = Item(i); item->RefersTo(object))
            item->Forget(object);
}
