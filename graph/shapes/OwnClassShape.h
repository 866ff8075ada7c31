#pragma once
// Shapes of one object class on a base that sets a class of its own while it reads: after either
// record form the class code is the shape's own (Shape::KObjClass) again. The record is the base's.
#include "graph/objects/GraphObject.h"

template <class Shape, class Base> class TOwnClassShape : public Base {
public:
    using Base::Base;

    void Load(TObjectStream &stream) override
    {
        this->ExtentChanged();
        Base::Load(stream);
        this->SetObjClass(Shape::KObjClass);
    }
    void LoadOld(TObjectStream &stream) override
    {
        this->ExtentChanged();
        Base::LoadOld(stream);
        this->SetObjClass(Shape::KObjClass);
    }
};
