#pragma once
// A printout over two memory tables for the report tests: "Rooms" (30 rows: ID, Name, Area,
// Photo on the first row, HasNote on every even row) and "Items" (two or three rows per room,
// linked by RoomID), with the template below: a page header with a rule, a master band per room
// with its picture, the room's items as details, a note footer bound to HasNote and the page
// footer "Seite n / N".
#include "results/Report.h"
#include "results/ReportMemTable.h"

#include <memory>

// Page geometry of the template, in mm.
constexpr double KFixtureMargin = 10;
constexpr double KFixtureHeaderRuleY = 22; // the header's rule: margin + 12
constexpr double KFixtureFirstRowY = 25;   // the first master band: margin + header 15
// The picture box of a master band (from the band's left and top) and the picture's colour.
constexpr double KFixturePictureLeft = 150, KFixturePictureWidth = 30, KFixturePictureHeight = 20;
extern const QRgb KFixturePictureColour;

QByteArray FixtureTemplateText();

struct TReportFixture {
    TReportFixture();
    std::unique_ptr<TReportMemTable> Rooms, Items;
    TReport Report;
    int ItemsOfRoom(int room) const { return room % 3 == 0 ? 3 : 2; }
};
