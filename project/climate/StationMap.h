#pragma once
// The station map's projection and label rectangles: a plain linear mapping of longitude and
// latitude onto the map picture fitted into a panel, and the rectangle of one station's marker
// and name for hit tests. Rounding goes half to even; quotients of whole numbers truncate.
#include <QPoint>
#include <QString>

// The region of the station map.
constexpr double KMapMinLatitude = 48.78;
constexpr double KMapMaxLatitude = 54.97;
constexpr double KMapMinLongitude = 13.58;
constexpr double KMapMaxLongitude = 24.66;

class TMapObject {
public:
    TMapObject(int pictureWidth, double minLongitude, double maxLatitude, double maxLongitude, double minLatitude,
               int pictureHeight);

    // Fits the picture into a panel of w x h pixels, keeping its proportions.
    void Fit(int w, int h);
    QPoint Project(double latitude, double longitude) const;
    void Unproject(int x, int y, double &longitude, double &latitude) const;

    double MinLatitude, MaxLatitude, MaxLongitude, MinLongitude;
    int PictureHeight, PictureWidth;
    double Scale = 1;
    double PixelsPerDegreeLongitude = 0, PixelsPerDegreeLatitude = 0;
    int OffsetX = 0, OffsetY = 0;
    int DrawnWidth = 0, DrawnHeight = 0;
};

class TMapRect {
public:
    // The rectangle of a marker of half size at point with the name below it (textHeight: the
    // name's height on the canvas).
    void Build(const QPoint &point, const QString &name, int textHeight, double halfSize);
    bool Hit(const QPoint &point) const;
    // Bounds, name and point equal (the placement is not compared).
    bool operator==(const TMapRect &other) const;
    // Takes bounds, name and point.
    void CopyFrom(const TMapRect &other);

    QPoint Point;
    // The label placement used when it was last drawn with a name (0: none).
    int Placement = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    QString Name;
};
