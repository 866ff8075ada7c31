#pragma once
// The undo and redo stacks of a drawing and the base of their steps. The undo stack executes its
// newest step and puts the step's inverse on the redo stack, and the other way round. A stack is
// busy while one of its steps runs: the stack that receives the inverse refuses recordings then,
// so that what a step does is not recorded again.
//
// Lifetime: steps refer to drawing objects; an object that is freed is forgotten by every step of
// both stacks first (TVectPicture::ObjectFreed). Objects taken out of the drawing belong to the
// step that holds them (TUndoDelete) until it is executed or freed.
//
// A step that fails while it executes leaves the drawing possibly half changed: the error box
// (text 2696) names the cause and both stacks are emptied; the caller sees no exception.
#include "lib/items/UndoBase.h"

#include <QPointer>
#include <memory>

class TGraphObject;
class TVectPicture;

class TDrawUndoItem : public TCustomUndoItem {
public:
    // A step that goes stops being the collecting step.
    ~TDrawUndoItem() override;
    // A new step that reverses this one once it has run, built before it runs; none by default.
    virtual std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document);
    virtual bool RefersTo(const TGraphObject *object) const { return false; }
    // Performs the step: fromUndoStack is true for Undo, false for Redo.
    virtual void Execute(bool fromUndoStack, TVectPicture &document) {}
    // Drops every reference to an object that is about to be freed.
    virtual void Forget(const TGraphObject *object) {}
    // One more object for a step that holds a list.
    virtual void AddObject(TGraphObject *object) {}
};

// The step that objects deleted during the running operation are handed to instead of being
// freed (none otherwise), and the flag set while a compound step whose inverse came out empty runs.
TDrawUndoItem *&CurrentUndoItem();
bool &UndoCellEditFlag();

class TPictureUndo : public TCustomUndoRedo {
public:
    static constexpr qint64 KFailedText = 2696;

    explicit TPictureUndo(TVectPicture *document);
    ~TPictureUndo() override;

    TVectPicture *Document() const;
    bool Busy = false;
    TDrawUndoItem *Item(qint32 index) const;
    TDrawUndoItem *LastItem() const;

    // Records a new step (the document's other stack is emptied unless busy); a busy stack frees
    // the step. The oldest steps go while MaxUndoLimit are held. Answers the recorded step or none.
    TDrawUndoItem *Add(std::unique_ptr<TDrawUndoItem> item);
    // Makes the step part of the newest step (a compound step is formed); refused like Add.
    TDrawUndoItem *AddToLast(std::unique_ptr<TDrawUndoItem> item);
    // As AddToLast without emptying the other stack (cell edits while a compound step runs).
    TDrawUndoItem *AddCellToLast(std::unique_ptr<TDrawUndoItem> item);
    // Puts an inverse on this stack and leaves the other one alone.
    TDrawUndoItem *Push(std::unique_ptr<TDrawUndoItem> item);
    // Undo runs on the undo stack, Redo on the redo stack; nothing on an empty stack.
    void Undo();
    void Redo();
    // Frees the first step that refers to the object.
    void RemoveItemOf(const TGraphObject *object);
    // Every step that refers to the object forgets it.
    void ForgetObject(const TGraphObject *object);

private:
    TPictureUndo *OtherStack() const;
    void DropOldest();
    TDrawUndoItem *AppendToLast(std::unique_ptr<TDrawUndoItem> item);
    qint32 IndexOfItem(const TDrawUndoItem *item) const;
    void Run(bool undo);
    void Fail(bool undo, const QString &cause);

    QPointer<TVectPicture> FDocument;
};
