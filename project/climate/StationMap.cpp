/*
 * Converts between geographic coordinates and pixels of the fitted map picture, and keeps the
 * rectangle a station occupies there. Fit has to run before Project or Unproject, since it sets
 * the pixel densities both use, and again whenever the panel changes size. A projected point then
 * serves as the anchor from which Build derives the bounds that Hit tests.
 */
#include "project/climate/StationMap.h"

#include <algorithm>
#include <cmath>

namespace {
int RoundEven(double value) { return int(std::nearbyint(value)); }
} // namespace

TMapObject::TMapObject(int pictureWidth, double minLongitude, double maxLatitude, double maxLongitude,
                       double minLatitude, int pictureHeight)
    : MinLatitude(minLatitude)
    , MaxLatitude(maxLatitude)
    , MaxLongitude(maxLongitude)
    , MinLongitude(minLongitude)
    , PictureHeight(pictureHeight)
    , PictureWidth(pictureWidth)
{
}

void TMapObject::Fit(int w, int h)
{
    if (PictureWidth <= 0 || PictureHeight <= 0 || MaxLongitude <= MinLongitude || MaxLatitude <= MinLatitude)
        return;
    // The tighter side decides: a 400 x 300 picture in an 800 x 450 panel gives min(1.5, 2) = 1.5
    // and is drawn 600 x 450.
    Scale = std::min(double(h) / PictureHeight, double(w) / PictureWidth);
    DrawnWidth = RoundEven(PictureWidth * Scale);
    DrawnHeight = RoundEven(PictureHeight * Scale);
    PixelsPerDegreeLongitude = DrawnWidth / (MaxLongitude - MinLongitude);
    PixelsPerDegreeLatitude = DrawnHeight / (MaxLatitude - MinLatitude);
    OffsetX = DrawnWidth > 0 ? (w - DrawnWidth) / DrawnWidth : 0;
    OffsetY = DrawnHeight > 0 ? (h - DrawnHeight) / DrawnHeight : 0;
}

QPoint TMapObject::Project(double latitude, double longitude) const
{
    const int x = RoundEven((longitude - MinLongitude) * PixelsPerDegreeLongitude) + OffsetX;
    // Latitude grows upwards but pixel rows grow downwards, so rows count from the bottom: before
    // the offset, MinLatitude lands on DrawnHeight and MaxLatitude on 0.
    const int y = DrawnHeight - RoundEven((latitude - MinLatitude) * PixelsPerDegreeLatitude) + OffsetY;
    return {x, y};
}

void TMapObject::Unproject(int x, int y, double &longitude, double &latitude) const
{
    // The densities stay 0 until a Fit succeeds; the region's south-west corner is returned
    // instead of dividing by zero.
    if (PixelsPerDegreeLongitude <= 0 || PixelsPerDegreeLatitude <= 0) {
        longitude = MinLongitude;
        latitude = MinLatitude;
        return;
    }
    longitude = (PixelsPerDegreeLongitude * MinLongitude + (x - OffsetX)) / PixelsPerDegreeLongitude;
    latitude = (PixelsPerDegreeLatitude * MinLatitude + (DrawnHeight + OffsetY - y)) / PixelsPerDegreeLatitude;
}

void TMapRect::Build(const QPoint &point, const QString &name, int textHeight, double halfSize)
{
    const int s = RoundEven(halfSize);
    Point = point;
    Left = point.x() - s - 2;
    Top = point.y() - s - 2;
    Right = point.x() + s + 3;
    // The larger of the two heights keeps the marker covered when the name is lower. Point (100,
    // 50), half size 4 and text height 13 give 94 to 107 across and 44 to 65 down.
    Bottom = point.y() + RoundEven(std::max(double(textHeight), halfSize)) + 2;
    Name = name;
}

bool TMapRect::Hit(const QPoint &point) const
{
    return Left <= point.x() && point.x() <= Right && Top <= point.y() && point.y() <= Bottom;
}

bool TMapRect::operator==(const TMapRect &other) const
{
    return Left == other.Left && Top == other.Top && Right == other.Right && Bottom == other.Bottom
           && Name == other.Name && Point == other.Point;
}

void TMapRect::CopyFrom(const TMapRect &other)
{
    Left = other.Left;
    Top = other.Top;
    Right = other.Right;
    Bottom = other.Bottom;
    Name = other.Name;
    Point = other.Point;
}
