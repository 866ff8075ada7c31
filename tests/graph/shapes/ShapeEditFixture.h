#pragma once
// The set-up of the tests that edit shapes on a drawing: the tools' state kept and restored, a
// drawing with the box layer "A", and Put, which adds an object to that layer.
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "TestBox.h"

#include <gtest/gtest.h>
#include <memory>

struct TShapeEditTest : ::testing::Test {
    TDrawToolStateScope Tools;
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    template <class T> T *Put(std::unique_ptr<T> object)
    {
        Layer->AddObject(object.get());
        return object.release();
    }
};
