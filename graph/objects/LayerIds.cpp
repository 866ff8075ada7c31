/*
 * Translates layer Ids between two numberings by searching one table from the top in either
 * direction. Apply a mapping once per Id, because the numberings overlap: older 50 becomes 40, and
 * a second pass would turn that into 32.
 */
#include "graph/objects/LayerIds.h"

#include <array>
#include <utility>

namespace {
// (older, current), in the order they are searched.
constexpr std::array<std::pair<qint32, qint32>, 47> KLayerIdPairs{{
    {5, 2},     {10, 12},   {10, 14},   {15, 72},   {15, 74},   {16, 76},   {16, 78},   {20, 8},
    {20, 10},   {25, 4},    {25, 6},    {30, 356},  {30, 358},  {35, 28},   {35, 30},   {40, 32},
    {40, 34},   {45, 36},   {45, 38},   {50, 40},   {50, 42},   {55, 292},  {55, 294},  {60, 328},
    {60, 330},  {65, 316},  {65, 318},  {70, 124},  {70, 126},  {71, 128},  {71, 130},  {71, 132},
    {71, 134},  {75, 360},  {75, 362},  {80, 160},  {80, 162},  {85, 300},  {85, 302},  {86, 320},
    {86, 322},  {90, 206},  {95, 212},  {95, 214},  {55, 112},  {65, 120},  {60, 116},
}};
} // namespace

qint32 NewLayerIdFromOld(qint32 id)
{
    // Older 55 stops at 292, so the late pair with 112 serves only the way back.
    for (const auto &[older, current] : KLayerIdPairs)
        if (older == id)
            return current;
    return id;
}

qint32 OldLayerIdFromNew(qint32 id)
{
    for (const auto &[older, current] : KLayerIdPairs)
        if (current == id)
            return older;
    return id;
}
