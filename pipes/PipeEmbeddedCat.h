#pragma once
// A catalogue embedded in a catalogue pipe (its valves, fittings, connection elements or sets):
// unsorted, owned by the pipe, which it names as its owner item.
#include "catalogue/catalogues/CustomCat.h"

class TCatPipeItem;

class TPipeEmbeddedCat : public TCat {
    Q_OBJECT
public:
    explicit TPipeEmbeddedCat(QObject *owner = nullptr);
    ~TPipeEmbeddedCat() override;
    TCustomCat *CreateSameKind(QObject *owner) const override { return new TPipeEmbeddedCat(owner); }

    // The pipe that holds the catalogue (it outlives the catalogue).
    TCatPipeItem *GetOwnerPipe() const { return FOwnerPipe; }
    void SetOwnerPipe(TCatPipeItem *pipe) { FOwnerPipe = pipe; }

private:
    TCatPipeItem *FOwnerPipe = nullptr;
};
