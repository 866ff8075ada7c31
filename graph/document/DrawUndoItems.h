#pragma once
// The steps of the drawing editor's undo and redo stacks (TPictureUndo). Steps that hold a list
// keep references in TUndoObjectRefs, whose look-up is by hash, so that forgetting an object does
// not scan long lists; the hash is built at the first look-up, as most steps are recorded and
// replayed without one. Only TUndoDelete owns objects (those taken out of the drawing), and
// TUndoUnGroup owns the dissolved groups that lie on no layer.
#include "graph/document/PictureUndo.h"
#include "graph/objects/DrawnObjectTable.h"
#include "graph/objects/ObjectSet.h"

#include <QPoint>
#include <QString>
#include <map>
#include <vector>

class TCustomLayer;
class TGroupObject;
class TLayer;

// References in the order added; a forgotten entry becomes empty.
class TUndoObjectRefs {
public:
    bool Contains(const TGraphObject *object) const { return object && Index().count(object) != 0; }
    // False when held already.
    bool Add(TGraphObject *object);
    // Adds the objects of a list that holds each at most once, none of them held already.
    void AddDistinct(const std::vector<TGraphObject *> &objects);
    void Forget(const TGraphObject *object);
    // The entries left, in order.
    std::vector<TGraphObject *> Objects() const;
    qint32 Count() const { return FCount; }
    void Clear();
    void Reserve(qint32 count);

private:
    void Append(TGraphObject *object);
    const TObjectMap<size_t> &Index() const;
    std::vector<TGraphObject *> FList;
    qint32 FCount = 0;
    mutable TObjectMap<size_t> FIndex;
    mutable bool FIndexed = false;
};

class TUndoSynchroObject : public TDrawUndoItem {
public:
    TUndoSynchroObject(TGraphObject *first, TGraphObject *second) : First(first), Second(second) {}
    QString GetCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override { return object && (object == First || object == Second); }
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    TGraphObject *First;
    TGraphObject *Second;
};

class TUndoMove : public TDrawUndoItem {
public:
    TUndoMove() = default;
    QString GetCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override { return Objects.Contains(object); }
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override { Objects.Forget(object); }
    void AddObject(TGraphObject *object) override { Objects.Add(object); }
    // Every selected object not on a frozen layer.
    void RecordSelection(TVectPicture &document);
    TUndoObjectRefs Objects;
    // The offset that takes the objects back.
    qint32 DX = 0;
    qint32 DY = 0;
};

// A group with the members it had when it was dissolved (or formed).
struct TUndoGroupEntry {
    TGroupObject *Group = nullptr;
    std::vector<TGraphObject *> Members;
    // The place on layer "G" the group had.
    qint32 Index = -1;
};

class TUndoGroup : public TDrawUndoItem {
public:
    explicit TUndoGroup(TGroupObject *group) : Group(group) {}
    QString GetCaption() const override;
    QString GetReverseCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override;
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    TGroupObject *Group;
};

// Dissolved groups; a held group that lies on no layer belongs to the step.
class TUndoUnGroup : public TDrawUndoItem {
public:
    // With fromSelection every selected group that belongs to no group.
    TUndoUnGroup(TVectPicture &document, bool fromSelection);
    ~TUndoUnGroup() override;
    QString GetCaption() const override;
    QString GetReverseCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override;
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    void AddGroup(TGroupObject *group);
    std::vector<TUndoGroupEntry> Groups;

private:
    QPointer<TVectPicture> FDocument;
};

class TUndoMultyGroup : public TDrawUndoItem {
public:
    QString GetReverseCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override;
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    std::vector<TGroupObject *> Groups;
};

class TDrawUndoPaste : public TDrawUndoItem {
public:
    QString GetCaption() const override;
    QString GetReverseCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override { return Objects.Contains(object); }
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override { Objects.Forget(object); }
    void AddObject(TGraphObject *object) override { Objects.Add(object); }
    TUndoObjectRefs Objects;
};

// Deleted objects, owned while held, each with the layer and the place it came from.
class TUndoDelete : public TDrawUndoItem {
public:
    explicit TUndoDelete(TVectPicture *document, qint32 capacity = 0);
    ~TUndoDelete() override;
    QString GetCaption() const override;
    QString GetReverseCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override { return Holds(object); }
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    // Takes the object out of the drawing and keeps it (nothing when held already, in a group or on
    // a frozen layer); connectors among its children are freed, other children are taken too.
    void AddObject(TGraphObject *object) override;
    // Keeps an object the document has already taken out of its layer at the place given.
    void AddDetached(TGraphObject *object, TLayer *layer, qint32 index);
    // Objects taken out of their layers in one pass share a batch: their places count in the
    // lists as they were before the pass.
    void BeginBatch() { FBatch = ++FBatchCount; }
    qint32 Count() const { return qint32(FEntries.size()); }
    std::vector<TGraphObject *> Objects() const;

private:
    // Every object a delete step holds carries the mark, so that the others are told apart without
    // the hash, which is built at the first object that carries it.
    bool Holds(const TGraphObject *object) const;
    struct TEntry {
        TGraphObject *Object;
        TLayer *Layer;
        qint32 Index;
        qint32 Batch;
    };
    void TakeChildren(TGraphObject *object);
    // The members of a group taken, as AddObject takes each.
    void AddMembers(TGroupObject &group);
    // The places in the final list of every batch a layer takes back (batches by number, each
    // with the places it had before it was taken), for one pass over a list of kept objects.
    static std::vector<std::pair<TGraphObject *, qint32>>
    FinalPlaces(qint32 kept, std::map<qint32, std::vector<std::pair<TGraphObject *, qint32>>> &batches);
    qint32 FBatch = 0;
    qint32 FBatchCount = 0;
    QPointer<TVectPicture> FDocument;
    std::vector<TEntry> FEntries;
    mutable TObjectMap<size_t> FIndex;
    mutable bool FIndexed = false;
};

class TUndoMovePoint : public TDrawUndoItem {
public:
    QString GetCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override { return object && object == Object; }
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    TGraphObject *Object = nullptr;
    qint32 Index = 0, Param1 = 0, Param2 = 0;
    qint32 X = 0, Y = 0;
    qint32 DX = 0, DY = 0;
};

class TUndoRotate : public TDrawUndoItem {
public:
    TUndoRotate(TGraphObject *object, double rotation, double addedRotation)
        : Object(object), Rotation(rotation), AddedRotation(addedRotation)
    {
    }
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override { return object && object == Object; }
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    TGraphObject *Object;
    double Rotation;
    double AddedRotation;
};

// Objects moved to another layer, each with the layer and the place it came from.
class TUndoChangeLayer : public TDrawUndoItem {
public:
    static constexpr qint64 KCaptionText = 2697;
    QString GetCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override;
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    // Remembers where the object lies now.
    void AddObject(TGraphObject *object) override;
    struct TEntry {
        TGraphObject *Object;
        TLayer *Layer;
        qint32 Index;
    };
    std::vector<TEntry> Entries;

private:
    // The inverse made before the step runs; the run fills it.
    TUndoChangeLayer *FInverse = nullptr;
};


class TUndoChangeCell : public TDrawUndoItem {
public:
    TUndoChangeCell(TGraphObject *object, qint32 col, const QString &text) : Object(object), Col(col), Text(text) {}
    QString GetCaption() const override;
    bool RefersTo(const TGraphObject *object) const override { return object && object == Object; }
    // Records the cell's current text on the other stack, then writes the held text.
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    TGraphObject *Object;
    qint32 Col;
    QString Text;
};

// Steps that form one.
class TUndoSubItems : public TDrawUndoItem {
public:
    QString GetCaption() const override;
    QString GetReverseCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override;
    void Forget(const TGraphObject *object) override;
    std::vector<std::unique_ptr<TDrawUndoItem>> Items;

private:
    // The inverse made before the step runs; each member's inverse is made right before it runs.
    TUndoSubItems *FInverse = nullptr;
};
