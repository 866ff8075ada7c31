#pragma once
// The cross-section picture a construction answers (Get_VectPicture): the drawings install the
// program-wide picture at start-up; without them a construction has no picture.
#include <functional>

class QObject;
class TObjectStream;
class TCatUFRadiatorItem;

struct TUFConstructionPictureHooks {
    // Links the shared picture (made at the first request) to the construction and answers it.
    std::function<QObject *(TCatUFRadiatorItem *construction)> LinkSharedPicture;
    // Writes the construction's picture into a results stream: the shared picture linked to it,
    // its objects numbered from 1, written with the stream in the result form (the stream's flag
    // restored afterwards, also on failure), then unlinked again.
    std::function<void(TCatUFRadiatorItem *construction, TObjectStream &stream)> StorePictureAsResult;
};
TUFConstructionPictureHooks &UFConstructionPictureHooks();
