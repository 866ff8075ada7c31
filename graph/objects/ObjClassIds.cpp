/*
 * Translates class codes both ways by a linear search of one pair table, so 153 becomes 63 and 63
 * becomes 153.
 */
#include "graph/objects/ObjClassIds.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<qint32, qint32>, 19> KPairs = {{
    {153, 63}, {164, 74}, {166, 76}, {160, 70}, {151, 61}, {159, 69}, {165, 75}, {170, 80}, {158, 68}, {157, 67},
    {156, 66}, {163, 73}, {169, 79}, {162, 72}, {161, 71}, {167, 77}, {168, 78}, {55, 22}, {60, 23},
}};

} // namespace

qint32 NewObjClassFromOld(qint32 code)
{
    for (const auto &[oldCode, newCode] : KPairs)
        if (oldCode == code)
            return newCode;
    // An unpaired code passes through, so 63 stays 63 here, though OldObjClassFromNew would turn
    // it into 153.
    return code;
}

qint32 OldObjClassFromNew(qint32 code)
{
    for (const auto &[oldCode, newCode] : KPairs)
        if (newCode == code)
            return oldCode;
    return code;
}
