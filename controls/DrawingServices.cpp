/*
 * Holds one process-wide services object in a function-local static that is never null: installing
 * swaps the new object in and hands the former one to the caller.
 */
#include "controls/DrawingServices.h"

namespace {
std::unique_ptr<TDrawingServices> &Installed()
{
    static std::unique_ptr<TDrawingServices> services = std::make_unique<TDrawingServices>();
    return services;
}
} // namespace

TDrawingServices::~TDrawingServices() = default;

bool TDrawingServices::FindHintPictureCatItem(const QString &, TLinesItem *&item, double &scale)
{
    item = nullptr;
    scale = 1.0;
    return false;
}

bool TDrawingServices::FindHintPictureObject(const QString &, QObject *&picture, double &scale)
{
    picture = nullptr;
    scale = 1.0;
    return false;
}

TDrawingServices &DrawingServices() { return *Installed(); }

std::unique_ptr<TDrawingServices> InstallDrawingServices(std::unique_ptr<TDrawingServices> services)
{
    if (!services)
        services = std::make_unique<TDrawingServices>();
    // After the swap the parameter holds the former services, so the caller decides how long they
    // live.
    std::swap(services, Installed());
    return services;
}
