/*
 * A function-local static pointer, null at first, handed out by reference.
 */
#include "underfloor/coils/UFCoilMaterialsSeam.h"

TUFCoilMaterials::~TUFCoilMaterials() = default;

TUFCoilMaterials *&UFCoilMaterials()
{
    static TUFCoilMaterials *materials = nullptr;
    return materials;
}
