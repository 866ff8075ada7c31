/*
 * Solves dp = 100000 (q / kv)² both ways: 2 m³/h through kv 4 drops 25000 Pa, and that drop gives
 * kv 4.
 */
#include "valves/items/KvLaw.h"

#include "lib/numbers/UndefinedValues.h"

#include <cmath>

double KvDrop(double q, double kv)
{
    if (IsUndefinedReal(q) || IsUndefinedReal(kv) || kv <= 0)
        return UndefReal;
    const double r = q / kv;
    return r * r * 100000.0;
}

double KvForDrop(double q, double dp)
{
    if (IsUndefinedReal(q) || IsUndefinedReal(dp) || dp <= 0)
        return UndefReal;
    return q / std::sqrt(dp / 100000.0);
}
