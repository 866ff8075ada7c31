/*
 * Checks the station map from its geometry up to its mouse handling. A map object fits a picture
 * into a panel and converts between degrees and pixels; label rectangles built around the
 * projected points then serve both drawing and hit tests. The module fixture puts a few stations
 * on a map and records the symbols that clicks send to a dialog. The map has to be created before
 * stations are projected, and after it is freed the mouse handling does nothing.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/ProjectRegistration.h"
#include "project/climate/CatStMeteoNew.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "project/climate/StationMap.h"

#include <QImage>
#include <QPainter>

namespace {

using TStation = TCatStMeteoNewItem;

// The scale is the smaller of the two ratios of panel to picture, so the whole picture fits: for
// 320 x 320 in 640 x 480 the ratios are 2 and 1.5, which gives 1.5 and a drawn size of 480 x 480.
TEST(MapObjectTest, FitKeepsProportionsWithWholeNumberOffsets)
{
    struct Case {
        int pictureWidth, pictureHeight, panelWidth, panelHeight;
        double scale;
        int drawnWidth, drawnHeight, offsetX, offsetY;
    };
    // An offset is the free space divided by the drawn size in whole numbers. A panel 450 wide
    // with a drawing 100 wide gives 350 / 100 = 3, and 640 with 480 gives 160 / 480 = 0.
    for (const Case &c : {Case{320, 320, 640, 480, 1.5, 480, 480, 0, 0},
                          // Offsets are integer quotients, not halves of the free space.
                          Case{100, 100, 450, 100, 1.0, 100, 100, 3, 0},
                          Case{200, 100, 200, 350, 1.0, 200, 100, 0, 2},
                          // Drawn sizes round half to even.
                          Case{5, 5, 9, 9, 1.8, 9, 9, 0, 0}}) {
        // The bounds are passed as left, top, right and bottom, that is smallest longitude,
        // largest latitude, largest longitude, smallest latitude, with the picture's width before
        // them and its height after them.
        TMapObject map(c.pictureWidth, KMapMinLongitude, KMapMaxLatitude, KMapMaxLongitude, KMapMinLatitude,
                       c.pictureHeight);
        map.Fit(c.panelWidth, c.panelHeight);
        SCOPED_TRACE(testing::Message() << c.panelWidth << "x" << c.panelHeight);
        EXPECT_DOUBLE_EQ(map.Scale, c.scale);
        EXPECT_EQ(map.DrawnWidth, c.drawnWidth);
        EXPECT_EQ(map.DrawnHeight, c.drawnHeight);
        EXPECT_EQ(map.OffsetX, c.offsetX);
        EXPECT_EQ(map.OffsetY, c.offsetY);
        EXPECT_DOUBLE_EQ(map.PixelsPerDegreeLongitude, c.drawnWidth / (KMapMaxLongitude - KMapMinLongitude));
        EXPECT_DOUBLE_EQ(map.PixelsPerDegreeLatitude, c.drawnHeight / (KMapMaxLatitude - KMapMinLatitude));
    }
}

// Pixel rows grow downwards while latitude grows upwards, so the largest latitude falls on the
// upper edge. Projecting gives whole pixels, which loses a fraction; the way back may therefore
// miss by up to one pixel, or by the degrees that one pixel covers.
TEST(MapObjectTest, ProjectionPutsTheCornersOnTheDrawnMapAndUnprojectsWithinAPixel)
{
    TMapObject map(554, KMapMinLongitude, KMapMaxLatitude, KMapMaxLongitude, KMapMinLatitude, 310);
    map.Fit(1000, 700);
    EXPECT_EQ(map.Project(KMapMaxLatitude, KMapMinLongitude), QPoint(map.OffsetX, map.OffsetY));
    EXPECT_EQ(map.Project(KMapMinLatitude, KMapMaxLongitude),
              QPoint(map.DrawnWidth + map.OffsetX, map.DrawnHeight + map.OffsetY));
    struct Place {
        double latitude, longitude;
    };
    for (const Place &p : {Place{52.17, 20.97}, Place{54.38, 18.6}, Place{49.23, 19.98}, Place{50.06, 19.94},
                           Place{KMapMinLatitude, KMapMinLongitude}}) {
        const QPoint pixel = map.Project(p.latitude, p.longitude);
        double longitude = 0, latitude = 0;
        // Mind the order: Unproject fills longitude before latitude, whereas Project takes
        // latitude first. Both are plain doubles, so the compiler does not notice a swap.
        map.Unproject(pixel.x(), pixel.y(), longitude, latitude);
        const QPoint again = map.Project(latitude, longitude);
        EXPECT_LE(std::abs(again.x() - pixel.x()), 1) << p.latitude << " " << p.longitude;
        EXPECT_LE(std::abs(again.y() - pixel.y()), 1) << p.latitude << " " << p.longitude;
        EXPECT_NEAR(longitude, p.longitude, 1 / map.PixelsPerDegreeLongitude);
        EXPECT_NEAR(latitude, p.latitude, 1 / map.PixelsPerDegreeLatitude);
    }
}

// The rectangle frames the marker and does not grow with the name's width. Around the point (100,
// 50) with half size 6, left and top lie 8 pixels away and the right edge 9. The bottom is 50 +
// max(13, 6) + 2 = 65, or 50 + max(4, 6) + 2 = 58 with the low text. The edges themselves count as
// hits.
TEST(MapRectTest, BoundsHitAndEquality)
{
    TMapRect rect;
    rect.Build(QPoint(100, 50), QStringLiteral("Warszawa"), 13, 6);
    EXPECT_EQ(rect.Left, 92);
    EXPECT_EQ(rect.Top, 42);
    EXPECT_EQ(rect.Right, 109);
    EXPECT_EQ(rect.Bottom, 65) << "the larger of text height and half size below the point";
    TMapRect tall;
    tall.Build(QPoint(100, 50), QStringLiteral("Warszawa"), 4, 6);
    EXPECT_EQ(tall.Bottom, 58);
    for (const QPoint &inside : {QPoint(92, 42), QPoint(109, 65), QPoint(100, 50)})
        EXPECT_TRUE(rect.Hit(inside)) << inside.x() << "," << inside.y();
    for (const QPoint &outside : {QPoint(91, 50), QPoint(110, 50), QPoint(100, 41), QPoint(100, 66)})
        EXPECT_FALSE(rect.Hit(outside)) << outside.x() << "," << outside.y();

    TMapRect copy;
    // Set before the copy, so that a copy which also took the placement would show.
    copy.Placement = 4;
    copy.CopyFrom(rect);
    EXPECT_TRUE(copy == rect);
    EXPECT_EQ(copy.Placement, 4) << "a copy takes bounds, name and point only";
    copy.Name = QStringLiteral("Kraków");
    EXPECT_FALSE(copy == rect);
}

// A dialog that records where the map sends it.
class TRecordingDlg : public TCatDlg {
public:
    // Located collects what a single click reports and Chosen what a double click chooses, each in
    // the order of the calls.
    QStringList Located, Chosen;
    void LocateSymbol(const QString &symbol) override { Located << symbol; }
    void ChooseSymbol(const QString &symbol) override { Chosen << symbol; }
};

// The fixture holds three stations with coordinates and one without. Picture and panel have the
// same size, so the map is drawn at scale 1 without offsets, and mouse positions are picture
// pixels.
class StationMapModuleTest : public TempDirTest {
protected:
    StationMapModuleTest()
    {
        RegisterProjectClasses();
        Module = std::make_unique<TDM_CatStMeteoNew>();
        Module->Cat()->SetSorted(false);
        Module->Cat()->SetSelectCatDlg(&Dlg);
        // Without names: the yellow pixels are the markers alone.
        Add(QStringLiteral("Warszawa"), 52.17, 20.97, 0);
        Add(QStringLiteral("Gdansk"), 54.38, 18.60, 0);
        Add(QStringLiteral("Nowhere"), UndefReal, UndefReal, 0);
        Add(QStringLiteral("Krakow"), 50.06, 19.94, 0);
        Module->CreateMap(554, 310, 554, 310);
    }
    TStation *Add(const QString &symbol, double north, double east, qint32 placement)
    {
        // The catalogue takes over the new station; callers only borrow the returned pointer. A
        // negative result of AddItem would mean that the station was not taken.
        auto *station = new TStation();
        station->SetSymbol(symbol);
        station->SetD_GeoN(north);
        station->SetD_GeoE(east);
        station->SetDisplayTextType(placement);
        EXPECT_GE(Module->Cat()->AddItem(station, true), 0);
        Module->Cat()->SetNotLoaded(false);
        return station;
    }
    // Asks the module's own map, so the tests follow its projection instead of repeating it. The
    // symbol has to exist and the map has to be there, since neither pointer is checked.
    QPoint At(const QString &symbol) const
    {
        const TStation *s = Module->FindStationByDisplaySymbol(symbol);
        return Module->MapObject->Project(s->GetGeoN(), s->GetGeoE());
    }
    // Declared before Module and therefore destroyed after it: the catalogue keeps the address of
    // this dialog, which has to outlive the module.
    TRecordingDlg Dlg;
    std::unique_ptr<TDM_CatStMeteoNew> Module;
};

TEST_F(StationMapModuleTest, StationsWithoutCoordinatesAreNeitherDrawnNorHit)
{
    QImage image(554, 310, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels of the image are read.
        QPainter painter(&image);
        Module->DrawStations(painter);
    }
    // Every yellow marker pixel lies in the label rectangle of a station with coordinates.
    QList<TMapRect> rects;
    for (const char *name : {"Warszawa", "Gdansk", "Krakow"}) {
        TMapRect r;
        // Uses the same text height and marker size as the module, so that the rectangles match
        // the ones it tests against.
        r.Build(At(QLatin1String(name)), QLatin1String(name), Module->LabelTextHeight(), Module->MarkerHalfSize);
        rects << r;
    }
    int yellow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 0)) {
                ++yellow;
                EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const TMapRect &r) { return r.Hit({x, y}); }))
                    << x << "," << y;
            }
    EXPECT_GT(yellow, 3 * 10) << "three markers filled yellow";

    for (int y = 0; y < 310; y += 2)
        for (int x = 0; x < 554; x += 2)
            if (Module->HitTestLabels(QPoint(x, y)))
                EXPECT_NE(Module->WorkRect->Name, QStringLiteral("Nowhere"));
    // A hit leaves the label it found in WorkRect, so the name is read only after HitTestLabels
    // has returned true.
    EXPECT_TRUE(Module->HitTestLabels(At(QStringLiteral("Gdansk"))));
    EXPECT_EQ(Module->WorkRect->Name, QStringLiteral("Gdansk"));
}

TEST_F(StationMapModuleTest, ANameIsWrittenOnlyForPlacementsOneToFour)
{
    struct Case {
        qint32 placement;
        bool written;
    };
    // Placements 0 and 5 lie just outside the range that writes a name. They still draw the marker
    // but leave the rectangle's Placement at 0.
    for (const Case &c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}, Case{4, true}, Case{5, false}}) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        TMapRect rect;
        rect.Build(QPoint(100, 100), QStringLiteral("Zakopane"), Module->LabelTextHeight(), Module->MarkerHalfSize);
        {
            QPainter painter(&image);
            Module->DrawMarker(rect, painter, c.placement, Qt::blue, Qt::red);
        }
        // Blue pixels outside the marker itself are the name's letters, dark ones their rim.
        int outside = 0, rim = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                // Skips the 17 x 17 pixels around the point, where the marker itself would be
                // counted as letters or rim.
                if (std::abs(x - 100) <= 8 && std::abs(y - 100) <= 8)
                    continue;
                const QColor pixel(image.pixel(x, y));
                // The two counts cannot overlap: a pixel with blue above 200 has a lightness of at
                // least 100, far above the limit of 60 for the rim.
                if (pixel.blue() > 200 && pixel.red() < 100)
                    ++outside;
                else if (pixel.lightness() < 60)
                    ++rim;
            }
        EXPECT_EQ(outside > 0, c.written) << c.placement;
        EXPECT_EQ(rim > 0, c.written) << c.placement << ": the name is drawn on a dark rim";
        EXPECT_EQ(rect.Placement, c.written ? c.placement : 0) << c.placement;
    }
}

TEST_F(StationMapModuleTest, ClickMovesTheDialogsToTheNearestStationAndDoubleClickChoosesTheCurrent)
{
    const QPoint krakow = At(QStringLiteral("Krakow"));
    Module->MapClick(krakow.x() + 3, krakow.y() - 2);
    EXPECT_EQ(Dlg.Located, QStringList{QStringLiteral("Krakow")});
    // An empty corner of the map still finds the nearest station within the distance limit.
    Module->MapClick(553, 0);
    // value(1) gives an empty string if the second click reported nothing, so the check fails
    // without reading past the end of the list.
    EXPECT_EQ(Dlg.Located.value(1), QStringLiteral("Warszawa"));

    // The two clicks above only moved the dialog. A station becomes current through LinkCatItem,
    // and without one nothing is chosen.
    Module->ChooseCurrentStation();
    EXPECT_TRUE(Dlg.Chosen.isEmpty()) << "no current station yet";
    Module->LinkCatItem(Module->FindStationByDisplaySymbol(QStringLiteral("Warszawa")));
    Module->ChooseCurrentStation();
    EXPECT_EQ(Dlg.Chosen, QStringList{QStringLiteral("Warszawa")});
}

TEST_F(StationMapModuleTest, HoverHighlightsTheLabelUnderTheMouseOnce)
{
    int repaints = 0;
    QList<Qt::CursorShape> cursors;
    Module->RepaintMap = [&repaints] { ++repaints; };
    Module->SetMapCursor = [&cursors](Qt::CursorShape shape) { cursors << shape; };
    const QPoint gdansk = At(QStringLiteral("Gdansk"));
    Module->Hover(gdansk.x(), gdansk.y());
    EXPECT_EQ(Module->HighlightRect->Name, QStringLiteral("Gdansk"));
    EXPECT_EQ(cursors, QList<Qt::CursorShape>{Qt::PointingHandCursor});
    // One pixel further is still the same label, so neither a second repaint nor a change of the
    // highlight is due.
    Module->Hover(gdansk.x() + 1, gdansk.y());
    EXPECT_EQ(repaints, 1) << "the same label again changes nothing";
    Module->Hover(0, 300);
    EXPECT_EQ(Module->HighlightRect->Name, QStringLiteral("Gdansk")) << "nothing under the mouse";

    // Freeing the map also drops the repaint callback, which here refers to a local counter. Later
    // mouse moves have to cope with both being gone.
    Module->FreeMap();
    EXPECT_FALSE(Module->MapObject);
    EXPECT_FALSE(Module->RepaintMap);
    Module->Hover(gdansk.x(), gdansk.y()); // no map: nothing happens
}

} // namespace
