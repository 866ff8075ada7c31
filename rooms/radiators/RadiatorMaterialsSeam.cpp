/*
 * Holds one shared material-set pointer, null at first, which callers replace through the returned
 * reference.
 */
#include "rooms/radiators/RadiatorMaterialsSeam.h"

TRadiatorMaterials::~TRadiatorMaterials() = default;

TRadiatorMaterials *&RadiatorMaterials()
{
    static TRadiatorMaterials *materials = nullptr;
    return materials;
}
