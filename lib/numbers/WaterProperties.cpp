/*
 * Evaluates fitted polynomials in long double and rounds once to double; the undefined test comes
 * first because the reserved -1e17 would otherwise yield a plausible-looking number.
 */
#include "lib/numbers/WaterProperties.h"

#include "lib/numbers/UndefinedValues.h"

double WaterDensity(double t)
{
    if (IsUndefinedReal(t))
        return UndefReal;
    const long double x = t;
    if (t > 20)
        return double(-0.0027L * x * x - 0.1796L * x + 1003.4L);
    // At exactly 20 this branch gives -2.6 + 0.9 + 999.9 = 998.2, while the upper one would give
    // 998.728.
    return double(-0.0065L * x * x + 0.045L * x + 999.9L);
}

double WaterKinematicViscosity(double t)
{
    if (IsUndefinedReal(t))
        return UndefReal;
    const long double x = t;
    if (t > 20)
        return double(-6.78e-13L * x * x * x + 2.3039e-10L * x * x - 2.7929e-8L * x + 1.46467e-6L);
    return double(9.15e-10L * x * x - 5.745e-8L * x + 1.789e-6L);
}

double WaterSpecificHeat(double t)
{
    if (IsUndefinedReal(t))
        return UndefReal;
    const long double x = t;
    if (t > 20)
        return double(0.0107L * x * x - 0.7983L * x + 4190.2L);
    return double(0.065L * x * x - 2.75L * x + 4212.0L);
}
