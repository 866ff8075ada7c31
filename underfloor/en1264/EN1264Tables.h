#pragma once
// The EN 1264-2 coefficient tables as spline engines, built once over the constant tables shipped
// as the resource ":/en1264/" and kept for the whole run. All splines have natural ends; the grid
// engines keep a cache of their last 20 look-ups. The files are tab-separated tables in
// resources/en1264/. TableAWL, TableBGTypeB and TableNGTypeB are incomplete: a look-up that needs one
// of their missing cells is undefined. Tests compare every grid point of the complete tables with
// the file.
#include "underfloor/en1264/CubicSplineEngines.h"

#include <QString>
#include <vector>

// One table as read from its file: Values holds block after block, row after row; a missing cell is
// the undefined real. One-dimensional tables have no columns and one value per row.
struct TEN1264TableData {
    std::vector<double> Columns;
    std::vector<double> Rows;
    std::vector<double> Blocks;  // third coordinate; empty for one- and two-dimensional tables
    std::vector<double> Values;
    bool Valid = false;
    QString Error;
};

// Reads one of the shipped tables by file name without extension ("TableAu"); Valid is false (with
// the reason in Error) when the file is missing or damaged.
TEN1264TableData ReadEN1264Table(const QString &name);

struct TEN1264Tables {
    TEN1264Tables();

    TCubicSplineInterpolationEngine TableBGRatio;  // at su/T'
    TCubicSplineInterpolationEngine TableNGRatio;  // at su/T'
    TCubicSplineInterpolationEngine TableBu;       // at T
    T2DimensionCubicSplineInterpolationEngine TableAu;  // at (T', R_lambda,B)
    T2DimensionCubicSplineInterpolationEngine TableAD;  // at (T', R_lambda,B)
    T2DimensionCubicSplineInterpolationEngine TableBG;  // at (T', su/lambda_E)
    T2DimensionCubicSplineInterpolationEngine TableNG;  // at (T', su/lambda_E)
    T2DimensionCubicSplineInterpolationEngine TableAWL;      // at (T, K_WL)
    T2DimensionCubicSplineInterpolationEngine TableBGTypeB;  // at (K_WL, T)
    T2DimensionCubicSplineInterpolationEngine TableNGTypeB;  // at (K_WL, T)
    T3DimensionCubicSplineInterpolationEngine TableAWLByDiameter;  // at (T, D, K_WL)
};

// Builds (again) every engine from the shipped tables. A table that cannot be read leaves its
// engine unprepared, so that its look-ups are undefined; the reason is logged.
void BuildEN1264Tables();
// The engines, built on first use.
TEN1264Tables &EN1264Tables();
