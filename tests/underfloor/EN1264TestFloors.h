#pragma once
// Floors the EN 1264 tests share.
#include "records/values/ErrorsWriter.h"
#include "underfloor/en1264/EN1264HeatFlux.h"

#include <gtest/gtest.h>

// The coefficients as the standard gives them, and a writer that collects the diagnostics.
class EN1264FixtureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCoefficients();
        ResetZoneCoefficients();
    }
    TErrorsWriter Writer;
    TErrorsWriterScope Scope{&Writer};
};

// A 16 × 2 pipe with λR 0.35 at spacing t, 45 mm of screed with λE 1.2 above it, covering
// 0.1 m²K/W, 1.5 m²K/W below.
inline TEN1264Floor ScreedFloor(double t = 0.15)
{
    TEN1264Floor f;
    f.RLambdaB = 0.1;
    f.LambdaE = 1.2;
    f.T = t;
    f.Su = 0.045;
    f.D = 0.016;
    f.SR = 0.002;
    f.LambdaR = 0.35;
    f.DM = 0.016;
    f.LambdaM = 0;
    f.Ru = 1.5;
    return f;
}
