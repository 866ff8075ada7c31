#pragma once
// Properties of the heating water as functions of its temperature (°C): density (kg/m3),
// kinematic viscosity (m2/s) and specific heat (J/(kg K)). One polynomial up to and including
// 20 °C, another above; the small step between them at 20 °C is intended. An undefined
// temperature gives the undefined real.
double WaterDensity(double t);
double WaterKinematicViscosity(double t);
double WaterSpecificHeat(double t);
