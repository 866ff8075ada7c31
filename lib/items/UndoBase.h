#pragma once
// The common base of the undo mechanisms: a step that names itself for menus, and an owning list
// of steps bound to the document it edits. Concrete steps and the undo and redo moves belong to
// the editors.
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class TCustomUndoItem {
public:
    virtual ~TCustomUndoItem();
    // The text that names the step.
    virtual QString GetCaption() const;
    // The text that names the opposite action of the step.
    virtual QString GetReverseCaption() const { return GetCaption(); }
};

class TCustomUndoRedo {
public:
    static constexpr qint32 KInitialCapacity = 100;

    explicit TCustomUndoRedo(QObject *owner);
    virtual ~TCustomUndoRedo();
    TCustomUndoRedo(const TCustomUndoRedo &) = delete;
    TCustomUndoRedo &operator=(const TCustomUndoRedo &) = delete;

    // The document or component the steps act on; none once it is gone.
    QObject *Owner() const { return FOwner.data(); }

    qint32 Count() const { return qint32(FItems.size()); }
    TCustomUndoItem *At(qint32 index) const;
    TCustomUndoItem *Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
    // Appends a step; the list owns it.
    TCustomUndoItem *Add(std::unique_ptr<TCustomUndoItem> item);
    // Takes a step out without freeing it.
    std::unique_ptr<TCustomUndoItem> Delete(qint32 index);
    // Takes a step out and frees it.
    void Free(qint32 index);
    // Frees all steps; the list is empty afterwards in every case.
    void Clear() noexcept;
    // At least one step is held.
    bool CanUndo() const { return !FItems.empty(); }

private:
    std::vector<std::unique_ptr<TCustomUndoItem>> FItems;
    QPointer<QObject> FOwner;
};
