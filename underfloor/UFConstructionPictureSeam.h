#pragma once
// The cross-section picture a construction answers (Get_VectPicture): the drawings install the
// program-wide picture at start-up; without them a construction has no picture.
#include <functional>

class QObject;
class TCatUFRadiatorItem;

struct TUFConstructionPictureHooks {
    // Links the shared picture (made at the first request) to the construction and answers it.
    std::function<QObject *(TCatUFRadiatorItem *construction)> LinkSharedPicture;
};
TUFConstructionPictureHooks &UFConstructionPictureHooks();
