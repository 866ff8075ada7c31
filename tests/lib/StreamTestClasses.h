#pragma once
// Small streamable classes for the stream tests.
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamableObject.h"

// A leaf with a few fields of every kind of the 8-byte form.
class TTestLeaf : public TStreamableObject {
    ZRG_STREAMABLE()
public:
    qint32 Number = 0;
    double Value = 0;
    QString Text;
    void Load(TObjectStream &s) override;
    void Store(TObjectStream &s) override;
    void Load16(TObjectStream &s) override;
    void Store16(TObjectStream &s) override;
    void LoadAsResult(TObjectStream &s) override;
    void StoreAsResult(TObjectStream &s) override;
    bool IsEmpty() const override { return Number == 0 && Text.isEmpty(); }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

// A node that owns children: object trees.
class TTestNode : public TTestLeaf {
    ZRG_STREAMABLE()
public:
    ~TTestNode() override;
    std::vector<TStreamableObject *> Children;
    void Load(TObjectStream &s) override;
    void Store(TObjectStream &s) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

// Inherits the leaf's code and is not registered.
class TTestLeafChild : public TTestLeaf {
    ZRG_STREAMABLE()
};

// A sibling of the leaf, for class checks of the deep copy.
class TTestSibling : public TStreamableObject {
    ZRG_STREAMABLE()
};

// A class with a code above 16 bits and a short code of its own.
class TTestWide : public TTestLeaf {
    ZRG_STREAMABLE()
};

// Result-form class with offset 0 (like drawing objects).
class TTestDrawing : public TTestLeaf {
    ZRG_STREAMABLE()
public:
    quint32 GetCodeOffset() const override { return 0; }
};

// Registers the test classes (idempotent).
void RegisterStreamTestClasses();
