/*
 * Pins the water property functions to fixed values at 20 degrees, just above it and at 80, and
 * checks that an undefined temperature comes back as an undefined property.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/numbers/WaterProperties.h"

namespace {

TEST(WaterPropertiesTest, ValuesOnBothSidesOfTheBranchPoint)
{
    struct Case {
        double t, density, viscosity, heat;
    };
    const Case cases[] = {
        {0, 999.9, 1.789e-6, 4212},
        {20, 998.2, 1.006e-6, 4183},
        {20.0001, 998.728, 0.99282e-6, 4178.514},
        {80, 971.752, 0.35771e-6, 4194.816},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        // The two densities around the branch point, 998.2 and 998.728, lie 0.528 apart, so a
        // tolerance of 5e-4 also shows which branch answered.
        EXPECT_NEAR(WaterDensity(c.t), c.density, 5e-4);
        EXPECT_NEAR(WaterKinematicViscosity(c.t), c.viscosity, 5e-10);
        EXPECT_NEAR(WaterSpecificHeat(c.t), c.heat, 5e-4);
    }
    // Exactly 20 °C belongs to the lower branch: the step to the upper one is kept.
    EXPECT_GT(WaterDensity(20.0001) - WaterDensity(20), 0.5);
}

TEST(WaterPropertiesTest, AnUndefinedTemperatureGivesUndefinedProperties)
{
    EXPECT_EQ(WaterSpecificHeat(UndefReal), UndefReal);
    EXPECT_EQ(WaterDensity(UndefReal), UndefReal);
    EXPECT_EQ(WaterKinematicViscosity(UndefReal), UndefReal);
}

} // namespace
