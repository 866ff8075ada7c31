/*
 * Builds a fixed set of block catalogues in which each symbol is drawn by code, and writes them as
 * files into a folder. A drawing is a function that puts line, rectangle and ellipse objects into
 * a layer through a small pen class, and static tables tie these functions to symbols,
 * descriptions and file names. The public list of catalogues is derived from those tables, and a
 * list entry leads back to its table by file name alone. Drawing happens only when a catalogue is
 * built. Generation then stores each catalogue, loads it again and stores the loaded copy, so the
 * file left behind has been through one read.
 */
#include "BlockCatalogues.h"
#include "CatalogueSource.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/document/VectPicture.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// Colours (0x00BBGGRR).
constexpr qint32 KInk = 0x000000;
constexpr qint32 KGrey = 0xC0C0C0;
constexpr qint32 KSupply = 0x0000C0; // red
constexpr qint32 KReturn = 0xC00000; // blue
constexpr qint32 KInsulation = 0x40C0F0; // yellow
// The lowest byte is red: 0x3070C0 is red C0, green 70 and blue 30.
constexpr qint32 KCopper = 0x3070C0;

// Turns short drawing calls into graph objects. The colour is copied into an object when it is
// made, so SetColor affects later objects only. The pen holds a reference to the layer, which has
// to outlive it, and each new object is handed to that layer without the pen keeping a pointer to
// it.
class TBlockPen {
public:
    explicit TBlockPen(TLayer &layer) : FLayer(layer) {}
    void SetColor(qint32 color) { FColor = color; }
    void Line(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
    {
        auto *line = new TLineObject(x1, y1, x2, y2);
        line->SetPenColor(FColor);
        FLayer.AddObject(line);
    }
    // Joins neighbouring points, so n points give n - 1 separate line objects, and an empty list
    // or a single point draws nothing. The shape is not closed by itself: a closed outline has to
    // repeat its first point at the end.
    void Lines(std::initializer_list<QPoint> points)
    {
        const QPoint *previous = nullptr;
        for (const QPoint &point : points) {
            if (previous)
                Line(previous->x(), previous->y(), point.x(), point.y());
            previous = &point;
        }
    }
    void Rect(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 fill = -1)
    {
        auto *rect = new TRectangleObject(x1, y1, x2, y2);
        rect->SetPenColor(FColor);
        // Any negative fill means outline only. The test has to include 0, because KInk is 0 and
        // black is a valid fill.
        if (fill >= 0) {
            rect->SetFilled(true);
            rect->SetBrushColor(fill);
        }
        FLayer.AddObject(rect);
    }
    void Circle(qint32 x, qint32 y, qint32 r, qint32 fill = -1)
    {
        // The ellipse takes its bounding box, so centre and radius are converted: Circle(0, -22,
        // 6) becomes the box from (-6, -28) to (6, -16).
        auto *ellipse = new TEllipseObject(x - r, y - r, x + r, y + r);
        ellipse->SetPenColor(FColor);
        if (fill >= 0) {
            ellipse->SetFilled(true);
            ellipse->SetBrushColor(fill);
        }
        FLayer.AddObject(ellipse);
    }

private:
    TLayer &FLayer;
    // MakeBlock makes a new pen for each block, so each drawing starts in ink and a colour left
    // set at its end does not reach the next one.
    qint32 FColor = KInk;
};

using TDraw = std::function<void(TBlockPen &)>;

// ---- valves: the two triangles of a valve body between x -20 and 20, with what sits on it

void ValveBody(TBlockPen &pen)
{
    // One stroke makes both triangles: the two diagonals cross at (0, 0), the two vertical ends
    // join them, and the repeated first point closes the figure.
    pen.Lines({{-20, -10}, {20, 10}, {20, -10}, {-20, 10}, {-20, -10}});
}

// Starts where the triangles meet. y grows downwards, so a negative top puts the stem above the
// body.
void Stem(TBlockPen &pen, qint32 top) { pen.Line(0, 0, 0, top); }

const TDraw KThermostaticValve = [](TBlockPen &pen) {
    ValveBody(pen);
    // The stem stops at -16, the lowest point of the circle around -22 with radius 6. If one of
    // the two numbers is moved, the other has to follow.
    Stem(pen, -16);
    pen.Circle(0, -22, 6);
    pen.Line(-3, -22, 3, -22);
};
const TDraw KReturnValve = [](TBlockPen &pen) {
    ValveBody(pen);
    Stem(pen, -14);
    pen.Rect(-5, -22, 5, -14, KInk);
};
const TDraw KBalancingValve = [](TBlockPen &pen) {
    ValveBody(pen);
    Stem(pen, -18);
    pen.Line(-8, -18, 8, -18);
    // A diagonal across the body with an arrow head at (14, -14). This path draws the shaft and
    // one barb, and the next line adds the other barb.
    pen.Lines({{-14, 14}, {14, -14}, {8, -14}});
    pen.Line(14, -14, 14, -8);
};
const TDraw KBallValve = [](TBlockPen &pen) {
    ValveBody(pen);
    pen.Circle(0, 0, 5, KInk);
    Stem(pen, -16);
    pen.Line(0, -16, 12, -16);
};
const TDraw KStrainer = [](TBlockPen &pen) {
    // The body is a rhombus, not ValveBody, so two short stubs bring it to the same ends at x -20
    // and 20 as the valves.
    pen.Line(-20, 0, -10, 0);
    pen.Line(10, 0, 20, 0);
    pen.Lines({{-10, 0}, {0, -12}, {10, 0}, {0, 12}, {-10, 0}});
    pen.Line(-5, -6, 5, 6);
};
const TDraw KCheckValve = [](TBlockPen &pen) {
    ValveBody(pen);
    pen.Line(-20, -10, 20, 10);
    pen.Circle(-8, 0, 4, KInk);
};
const TDraw KDpController = [](TBlockPen &pen) {
    ValveBody(pen);
    Stem(pen, -14);
    pen.Rect(-10, -22, 10, -14);
    pen.Line(-10, -18, 10, -18);
    // Leads from the right edge of the box past the body end at x 20 and then down to y 0, the
    // height of the pipe axis.
    pen.Lines({{10, -18}, {26, -18}, {26, 0}});
};
const TDraw KFlowRegulator = [](TBlockPen &pen) {
    ValveBody(pen);
    Stem(pen, -14);
    pen.Rect(-6, -22, 6, -14);
    pen.Lines({{-14, 16}, {14, 16}, {9, 12}});
    pen.Line(14, 16, 9, 20);
};
// Seen from above, the kinds are not told apart: ValveBlocks uses this one drawing for the plan
// entry of each valve kind.
const TDraw KPlanValve = [](TBlockPen &pen) {
    pen.Circle(0, 0, 8);
    pen.Line(-12, 0, 12, 0);
    pen.Line(0, -8, 0, 8);
};

// A manifold: supply bar above, return bar below, the outlets pointing down; n 0 is the part
// the module stretches itself.
TDraw Manifold(qint32 outlets, bool withValves)
{
    // Both values are captured by copy, because the returned function runs long after this call
    // has ended.
    return [outlets, withValves](TBlockPen &pen) {
        // Fewer than two outlets, 0 included, are drawn as two, so the bars always have a usable
        // length.
        const qint32 count = std::max<qint32>(outlets, 2);
        const qint32 pitch = 10;
        // Leaves a margin of 10 at both ends: 4 outlets give a length of 50 with outlets at x 10,
        // 20, 30 and 40.
        const qint32 length = count * pitch + 10;
        pen.SetColor(KSupply);
        pen.Rect(0, -16, length, -10, KSupply);
        pen.SetColor(KReturn);
        pen.Rect(0, 0, length, 6, KReturn);
        pen.SetColor(KInk);
        for (qint32 i = 0; i < count; ++i) {
            const qint32 x = 10 + i * pitch;
            // Each outlet is a pair of lines. For x 10 the supply line at 8 starts under the
            // supply bar and runs across the return bar, so the bars have to be drawn first; the
            // return line at 12 starts under the lower bar. The valve box from x - 4 to x is
            // centred on the supply line.
            pen.Line(x - 2, -10, x - 2, 18);
            pen.Line(x + 2, 6, x + 2, 18);
            if (withValves)
                pen.Rect(x - 4, -9, x, -5, KInk);
        }
    };
}

// ---- fittings (pictures)

const TDraw KSocket = [](TBlockPen &pen) {
    pen.Rect(-14, -8, 14, 8, KGrey);
    pen.Line(-14, -5, 14, -5);
    pen.Line(-14, 5, 14, 5);
};
const TDraw KNipple = [](TBlockPen &pen) {
    pen.Rect(-18, -6, -4, 6, KGrey);
    pen.Rect(4, -6, 18, 6, KGrey);
    pen.Rect(-4, -9, 4, 9, KGrey);
};
const TDraw KElbow90 = [](TBlockPen &pen) {
    // Outer and inner outline are two open paths 12 apart, and the two single lines after them
    // close the pipe ends.
    pen.Lines({{-16, -6}, {6, -6}, {6, 16}});
    pen.Lines({{-16, 6}, {-6, 6}, {-6, 16}});
    pen.Line(-16, -6, -16, 6);
    pen.Line(-6, 16, 6, 16);
};
const TDraw KElbow45 = [](TBlockPen &pen) {
    pen.Lines({{-16, -6}, {2, -6}, {14, 6}});
    pen.Lines({{-16, 6}, {-2, 6}, {6, 14}});
    pen.Line(-16, -6, -16, 6);
    pen.Line(14, 6, 6, 14);
};
const TDraw KBend90 = [](TBlockPen &pen) {
    // Same inner outline and ends as KElbow90; only the outer corner differs, cut off through (0,
    // -6) and (6, -3).
    pen.Lines({{-16, -6}, {0, -6}, {6, -3}, {6, 16}});
    pen.Lines({{-16, 6}, {-6, 6}, {-6, 16}});
    pen.Line(-16, -6, -16, 6);
    pen.Line(-6, 16, 6, 16);
};
const TDraw KTee = [](TBlockPen &pen) {
    pen.Lines({{-18, -6}, {18, -6}, {18, 6}, {6, 6}, {6, 18}, {-6, 18}, {-6, 6}, {-18, 6}, {-18, -6}});
};
const TDraw KCap = [](TBlockPen &pen) {
    pen.Lines({{-12, -8}, {8, -8}, {12, -4}, {12, 4}, {8, 8}, {-12, 8}});
    pen.Line(-12, -8, -12, 8);
};
const TDraw KPlug = [](TBlockPen &pen) {
    pen.Rect(-12, -6, 4, 6, KGrey);
    pen.Rect(4, -9, 12, 9, KInk);
};
const TDraw KReducer = [](TBlockPen &pen) {
    pen.Lines({{-18, -10}, {0, -10}, {8, -5}, {18, -5}, {18, 5}, {8, 5}, {0, 10}, {-18, 10}, {-18, -10}});
};
const TDraw KFlange = [](TBlockPen &pen) {
    pen.Rect(-4, -16, 4, 16, KGrey);
    pen.Rect(4, -7, 18, 7);
    pen.Circle(0, -11, 2);
    pen.Circle(0, 11, 2);
};

// ---- radiators

const TDraw KPanelRadiator = [](TBlockPen &pen) {
    pen.Rect(-30, -15, 30, 15);
    for (qint32 x = -20; x <= 20; x += 10)
        pen.Line(x, -15, x, 15);
    pen.Line(-30, -12, 30, -12);
};
const TDraw KSectionalRadiator = [](TBlockPen &pen) {
    // Ten sections side by side, the last from 24 to 30. The strict comparison matters, since a
    // section starting at 30 would stick out of the radiator.
    for (qint32 x = -30; x < 30; x += 6)
        pen.Rect(x, -15, x + 6, 15);
    pen.Line(-30, -10, 30, -10);
    pen.Line(-30, 10, 30, 10);
};
const TDraw KTowelRadiator = [](TBlockPen &pen) {
    pen.Rect(-16, -24, -12, 24, KGrey);
    pen.Rect(12, -24, 16, 24, KGrey);
    for (qint32 y = -20; y <= 20; y += 5)
        pen.Line(-12, y, 12, y);
};
const TDraw KRadiatorPlan = [](TBlockPen &pen) {
    pen.Rect(-30, -4, 30, 4, KGrey);
    pen.Line(-30, 0, 30, 0);
};

// ---- heat sources

const TDraw KBoiler = [](TBlockPen &pen) {
    pen.Rect(-16, -24, 16, 24);
    // The case above is already made in ink, so from here on only the new lines are coloured:
    // supply on the left, return on the right. KHeatPump uses the same order.
    pen.SetColor(KSupply);
    pen.Lines({{-8, 12}, {-4, 0}, {0, 8}, {4, -4}, {8, 12}});
    pen.Line(-8, 12, 8, 12);
    pen.Line(-8, -24, -8, -32);
    pen.SetColor(KReturn);
    pen.Line(8, -24, 8, -32);
};
const TDraw KHeatPump = [](TBlockPen &pen) {
    pen.Rect(-20, -20, 20, 20);
    pen.Circle(0, 0, 10);
    pen.Line(-20, 20, 20, -20);
    pen.SetColor(KSupply);
    pen.Line(-8, -20, -8, -28);
    pen.SetColor(KReturn);
    pen.Line(8, -20, 8, -28);
};
const TDraw KHeatExchanger = [](TBlockPen &pen) {
    pen.Rect(-20, -20, 20, 20);
    // The two paths mirror each other and cross at the centre, each entering on one side and
    // leaving on the other.
    pen.Lines({{-20, -8}, {-6, -8}, {6, 8}, {20, 8}});
    pen.Lines({{-20, 8}, {-6, 8}, {6, -8}, {20, -8}});
};
const TDraw KStorage = [](TBlockPen &pen) {
    pen.Rect(-14, -26, 14, 26);
    pen.SetColor(KSupply);
    pen.Lines({{-14, 6}, {6, 6}, {-6, 11}, {6, 16}, {-6, 21}, {-14, 21}});
    pen.SetColor(KReturn);
    pen.Line(-6, -26, -6, -32);
    pen.SetColor(KInk);
    pen.Line(6, -26, 6, -32);
};
const TDraw KStoragePlan = [](TBlockPen &pen) {
    pen.Circle(0, 0, 16, KGrey);
    pen.Line(-16, 0, 16, 0);
};
// Shared by the plan entries of boiler, heat pump and heat exchanger; the storage tank has its own
// round one.
const TDraw KHeatSourcePlan = [](TBlockPen &pen) {
    pen.Rect(-16, -16, 16, 16, KGrey);
    pen.Line(-16, -16, 16, 16);
    pen.Line(-16, 16, 16, -16);
};

// ---- pipes (cross sections)

TDraw PipeSection(qint32 color, bool layered)
{
    // Discs are added from large to small, as a larger one added later would cover the rest. A
    // plain pipe shows a wall of 4 between radius 20 and 16. A layered one shows colour from 20 to
    // 16, grey from 16 to 14, and the white bore inside that.
    return [color, layered](TBlockPen &pen) {
        pen.Circle(0, 0, 20, color);
        if (layered)
            pen.Circle(0, 0, 16, KGrey);
        pen.Circle(0, 0, layered ? 14 : 16, 0xFFFFFF);
    };
}

// ---- materials (hatchings in a square)

TDraw Hatch(qint32 fill, qint32 step, bool cross)
{
    return [fill, step, cross](TBlockPen &pen) {
        pen.Rect(-20, -20, 20, 20, fill);
        // Each c stands for the line y = x - c. Lines at c -40 and 40 would only touch a corner,
        // so the loop starts one step in and stops before 40. The step has to be above zero, or
        // the loop does not end.
        for (qint32 c = -40 + step; c < 40; c += step) {
            // Clips the line to the square by limiting x to where y stays between -20 and 20. For
            // c -30 that is x from -20 to -10, giving the line (-20, 10) to (-10, 20). The
            // crossing line mirrors y and so stays inside as well.
            const qint32 x1 = std::max(-20, c - 20), x2 = std::min(20, c + 20);
            pen.Line(x1, x1 - c, x2, x2 - c);
            if (cross)
                pen.Line(x1, c - x1, x2, c - x2);
        }
    };
}
const TDraw KConcrete = [](TBlockPen &pen) {
    pen.Rect(-20, -20, 20, 20, KGrey);
    // Centres of small closed triangles. The positions are fixed, so each run draws the same
    // pattern.
    const QPoint stones[] = {{-12, -12}, {4, -14}, {12, -2}, {-6, 2}, {-14, 12}, {8, 12}};
    for (const QPoint &p : stones)
        pen.Lines({{p.x() - 3, p.y() + 2}, {p.x(), p.y() - 3}, {p.x() + 3, p.y() + 2}, {p.x() - 3, p.y() + 2}});
};
const TDraw KInsulationMaterial = [](TBlockPen &pen) {
    pen.Rect(-20, -20, 20, 20, KInsulation);
    pen.Lines({{-20, 0}, {-15, -16}, {-10, 16}, {-5, -16}, {0, 16}, {5, -16}, {10, 16}, {15, -16}, {20, 0}});
};
const TDraw KWood = [](TBlockPen &pen) {
    pen.Rect(-20, -20, 20, 20, 0x80C0E0);
    // Five grain lines from -14 to 14; with the wave of 3 either way they reach -17 and 17 and
    // stay inside the square.
    for (qint32 y = -14; y <= 14; y += 7)
        pen.Lines({{-20, y}, {-10, y - 3}, {0, y}, {10, y + 3}, {20, y}});
};
const TDraw KMasonry = [](TBlockPen &pen) {
    pen.Rect(-20, -20, 20, 20, 0x4060C0);
    for (qint32 y = -10; y <= 10; y += 10)
        pen.Line(-20, y, 20, y);
    for (qint32 row = 0; row < 4; ++row)
        for (qint32 x = (row % 2 ? -10 : -15); x < 20; x += 12)
            pen.Line(x, -20 + row * 10, x, -10 + row * 10);
};
const TDraw KTiles = [](TBlockPen &pen) {
    pen.Rect(-20, -20, 20, 20, 0xF0F0F0);
    for (qint32 v = -10; v <= 10; v += 10) {
        pen.Line(v, -20, v, 20);
        pen.Line(-20, v, 20, v);
    }
};
const TDraw KCovering = [](TBlockPen &pen) {
    pen.Rect(-20, -20, 20, 20, 0xFFFFFF);
    pen.Rect(-20, -20, 20, -12, 0x6080A0);
};

// ---- underfloor heating

const TDraw KWetSystem = [](TBlockPen &pen) {
    // The layers share their edges, from the slab at the bottom (8 to 20) up to the covering (-16
    // to -14). Changing the thickness of one means moving its neighbours too.
    pen.Rect(-30, 8, 30, 20, KGrey);                 // slab
    pen.Rect(-30, 0, 30, 8, KInsulation);            // insulation
    pen.Rect(-30, -14, 30, 0, 0xE0E0E0);             // screed
    pen.Rect(-30, -16, 30, -14, 0x6080A0);           // covering
    pen.SetColor(KSupply);
    // With centre -4 and radius 3 the pipes cover y -7 to -1, which lies inside the screed. They
    // come last so that the filled layers do not hide them.
    for (qint32 x = -24; x <= 24; x += 12)
        pen.Circle(x, -4, 3, KSupply);
};
const TDraw KDrySystem = [](TBlockPen &pen) {
    pen.Rect(-30, 8, 30, 20, KGrey);
    pen.Rect(-30, -4, 30, 8, KInsulation);
    pen.Rect(-30, -10, 30, -4, 0xE0E0E0);
    pen.Rect(-30, -12, 30, -10, 0x6080A0);
    pen.SetColor(KSupply);
    for (qint32 x = -24; x <= 24; x += 12) {
        // Here the pipes sit at y 0, inside the insulation and below the screed, unlike in
        // KWetSystem.
        pen.Circle(x, 0, 3, KSupply);
        pen.SetColor(KInk);
        // A trough open at the top around each pipe, from the screed's lower edge at -4 to the
        // pipe's lowest point at 3. It is drawn in ink, so the supply colour has to be set back
        // before the next pipe.
        pen.Lines({{x - 5, -4}, {x - 5, 3}, {x + 5, 3}, {x + 5, -4}});
        pen.SetColor(KSupply);
    }
};
const TDraw KHeatingCoil = [](TBlockPen &pen) {
    pen.SetColor(KSupply);
    pen.Lines({{-24, 20}, {-24, -20}, {-12, -20}, {-12, 16}, {0, 16}, {0, -20}, {12, -20}, {12, 16}, {24, 16}, {24, -20}});
    pen.SetColor(KReturn);
    pen.Lines({{-20, 20}, {-20, -16}, {-16, -16}, {-16, 20}});
};
const TDraw KPlate = [](TBlockPen &pen) {
    pen.SetColor(0x808080);
    // The fold is 16 wide and 10 high, just high enough for the pipe of radius 5 centred at -5.
    pen.Lines({{-30, 0}, {-8, 0}, {-8, -10}, {8, -10}, {8, 0}, {30, 0}});
    pen.SetColor(KSupply);
    pen.Circle(0, -5, 5, KSupply);
};
const TDraw KCabinet = [](TBlockPen &pen) {
    pen.Rect(-6, -24, 56, 24, 0xF0F0F0);
    pen.Rect(-2, -20, 52, 20);
    // Calls the returned function at once with the same pen. Four outlets make it 50 long,
    // starting at x 0, which is why the cabinet around it runs from -6 to 56 and is not centred on
    // the origin.
    Manifold(4, false)(pen);
};
const TDraw KEdgeStrip = [](TBlockPen &pen) {
    pen.Rect(-4, -20, 4, 20, KInsulation);
    pen.Lines({{4, 14}, {20, 14}});
};
const TDraw KScreed = [](TBlockPen &pen) {
    pen.Rect(-20, -10, 20, 10, 0xE0E0E0);
    for (qint32 x = -16; x <= 16; x += 8)
        pen.Line(x - 3, 6, x + 3, -6);
};
const TDraw KFoil = [](TBlockPen &pen) {
    pen.Rect(-20, -2, 20, 2, 0x808080);
    pen.Line(-20, -8, 20, -8);
    pen.Line(-20, 8, 20, 8);
};

// ---- automation

const TDraw KConnectionStrip = [](TBlockPen &pen) {
    pen.Rect(-30, -10, 30, 10, 0xF0F0F0);
    // Seven filled terminals, at x -24 to 24 in steps of 8.
    for (qint32 x = -24; x <= 24; x += 8)
        pen.Rect(x - 2, -4, x + 2, 4, KInk);
};
const TDraw KActuator = [](TBlockPen &pen) {
    pen.Rect(-8, -20, 8, -4, 0xF0F0F0);
    pen.Line(0, -4, 0, 4);
    ValveBody(pen);
};
const TDraw KRoomThermostat = [](TBlockPen &pen) {
    pen.Rect(-14, -14, 14, 14, 0xF0F0F0);
    pen.Circle(0, 0, 8);
    pen.Line(0, 0, 5, -6);
};
const TDraw KTimer = [](TBlockPen &pen) {
    pen.Rect(-14, -14, 14, 14, 0xF0F0F0);
    pen.Circle(0, 0, 10);
    pen.Line(0, 0, 0, -8);
    pen.Line(0, 0, 6, 0);
};
const TDraw KAutomationSystem = [](TBlockPen &pen) {
    pen.Rect(-30, 4, 30, 16, 0xF0F0F0);
    for (qint32 x = -24; x <= 24; x += 12)
        pen.Rect(x - 2, 8, x + 2, 12, KInk);
    pen.Rect(-26, -20, -10, -6, 0xF0F0F0);
    pen.Circle(-18, -13, 4);
    // This line and the last one below end at y 4, the top edge of the strip, and so tie both
    // devices to it. If the strip is moved, both ends have to move too.
    pen.Line(-18, -6, -18, 4);
    pen.Rect(10, -20, 24, -8, 0xF0F0F0);
    pen.Line(17, -8, 17, 4);
};

// ---- producers

const TDraw KNeutralProducer = [](TBlockPen &pen) {
    pen.Circle(0, 0, 20, 0xF0F0F0);
    pen.Lines({{-10, 0}, {-3, 9}, {12, -10}});
};

// Only uPlan makes a difference in MakeBlock: uPicture and uDiagram set the same flags there, and
// what separates them is the file their entries are listed in.
enum TUse : quint8 { uPicture, uDiagram, uPlan };

// One block before it is drawn. Description is a bare pointer, so it has to point to text that
// lives as long as the tables, such as a string literal. Symbol owns its bytes because ValveBlocks
// puts many symbols together at run time. Both are read as UTF-8.
struct TEntry {
    QByteArray Symbol;
    const char *Description;
    TUse Use;
    TDraw Draw;
};

struct TFile {
    const char *Name;
    std::vector<TEntry> Entries;
};

// The valve kinds by the text id of their type.
const std::vector<TEntry> &ValveKinds()
{
    // Built on the first call, copying the drawing constants above. Those are set up during
    // program start, so a call from a static initialiser in another source file could come before
    // they are ready.
    static const std::vector<TEntry> kinds = {
        {"ZAWTERM", "Thermostatventil", uDiagram, KThermostaticValve},
        {"ZAWGRZP", "Rücklauf-Heizkörperventil", uDiagram, KReturnValve},
        {"ZODCSK", "Strangregulierventil", uDiagram, KBalancingValve},
        {"ZKUL", "Kugelhahn", uDiagram, KBallValve},
        {"FILTR", "Schmutzfänger", uDiagram, KStrainer},
        {"ZZ", "Rückschlagventil", uDiagram, KCheckValve},
        {"REGDP", "Differenzdruckregler", uDiagram, KDpController},
        {"REGQ", "Durchflussregler", uDiagram, KFlowRegulator},
    };
    return kinds;
}

std::vector<TEntry> ValveBlocks()
{
    // The kinds are diagram entries already, so the copy supplies the diagram half, and the loop
    // adds a plan entry for each, such as ZKUL-PLAN. The loop runs over ValveKinds() and not over
    // entries, because push_back may move the vector's elements.
    std::vector<TEntry> entries = ValveKinds();
    for (const TEntry &kind : ValveKinds())
        entries.push_back({kind.Symbol + "-PLAN", kind.Description, uPlan, KPlanValve});
    for (const auto &[base, description, valves] :
         {std::tuple{"ROZDZ", "Heizkreisverteiler", false}, std::tuple{"ROZDZZ", "Heizkreisverteiler mit Ventilen", true}}) {
        // Each manifold type gives 13 entries: the plain symbol and its plan with 4 outlets, then
        // one diagram for each count from 2 to 12, such as ROZDZ_D_2 to ROZDZ_D_12. With the 16
        // valve entries this makes 42.
        entries.push_back({base, description, uDiagram, Manifold(4, valves)});
        entries.push_back({QByteArray(base) + "-PLAN", description, uPlan, Manifold(4, valves)});
        // Starts at 2, the smallest count Manifold draws; a lower one would repeat the same
        // picture under another symbol.
        for (qint32 n = 2; n <= 12; ++n)
            entries.push_back({QByteArray(base) + "_D_" + QByteArray::number(n), description, uDiagram, Manifold(n, valves)});
    }
    return entries;
}

std::vector<TEntry> ValvePictures()
{
    std::vector<TEntry> entries;
    // Symbol, description and drawing are reused and only the use changes. The same symbol
    // therefore stands in two catalogues, and a symbol alone does not identify a block across
    // files.
    for (const TEntry &kind : ValveKinds())
        entries.push_back({kind.Symbol, kind.Description, uPicture, kind.Draw});
    const std::vector<TEntry> more = {
        {"ROZDZ", "Heizkreisverteiler", uPicture, Manifold(4, false)},
        {"ROZDZZ", "Heizkreisverteiler mit Ventilen", uPicture, Manifold(4, true)},
        {"MUFFE", "Muffe", uPicture, KSocket},
        {"NIPPEL", "Doppelnippel", uPicture, KNipple},
        {"WINKEL90", "Winkel 90°", uPicture, KElbow90},
        {"WINKEL45", "Winkel 45°", uPicture, KElbow45},
        {"BOGEN90", "Bogen 90°", uPicture, KBend90},
        {"TSTUECK", "T-Stück", uPicture, KTee},
        {"KAPPE", "Kappe", uPicture, KCap},
        {"STOPFEN", "Stopfen", uPicture, KPlug},
        {"REDUZIERUNG", "Reduzierstück", uPicture, KReducer},
        {"FLANSCH", "Gewindeflansch", uPicture, KFlange},
    };
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

// The one table behind all the functions below. The order of files and entries here is the order
// in which they are listed, built and written. It must not change once made, as FindFile hands out
// pointers into it. A new catalogue or block is added by extending this table alone.
const std::vector<TFile> &Files()
{
    static const std::vector<TFile> files = {
        {"Producenci.sbl", {{"STANDARD", "Herstellerneutrale Standardprodukte", uPicture, KNeutralProducer}}},
        {"Rury_Obrazki.sbl",
         {{"ROHR-STAHL", "Stahlrohr", uPicture, PipeSection(0x808080, false)},
          {"ROHR-KUPFER", "Kupferrohr", uPicture, PipeSection(KCopper, false)},
          {"ROHR-KUNSTSTOFF", "Kunststoffrohr", uPicture, PipeSection(0x40A0F0, false)},
          {"ROHR-VERBUND", "Mehrschichtverbundrohr", uPicture, PipeSection(0xF0F0F0, true)}}},
        {"Armatura.sbl", ValveBlocks()},
        {"Ksztaltki.sbl", ValvePictures()},
        // Radiators draw the block of their type, named by the type's text id.
        {"Grzejniki.sbl",
         {{"PLY", "Plattenheizkörper", uDiagram, KPanelRadiator},
          {"CZL", "Gliederheizkörper", uDiagram, KSectionalRadiator},
          {"LAZ", "Badezimmer-Heizkörper", uDiagram, KTowelRadiator},
          {"INNY", "Sonstiger Heizkörper", uDiagram, KPanelRadiator},
          {"PLY-PLAN", "Plattenheizkörper", uPlan, KRadiatorPlan},
          {"CZL-PLAN", "Gliederheizkörper", uPlan, KRadiatorPlan},
          {"LAZ-PLAN", "Badezimmer-Heizkörper", uPlan, KRadiatorPlan},
          {"INNY-PLAN", "Sonstiger Heizkörper", uPlan, KRadiatorPlan}}},
        {"Grzejniki_Obrazki.sbl",
         {{"PLY", "Plattenheizkörper", uPicture, KPanelRadiator},
          {"CZL", "Gliederheizkörper", uPicture, KSectionalRadiator},
          {"LAZ", "Badezimmer-Heizkörper", uPicture, KTowelRadiator}}},
        {"Zrodla_Ciepla_CO.sbl",
         {{"KESSEL", "Heizkessel", uDiagram, KBoiler},
          {"SPEICHER", "Speicher-Wassererwärmer", uDiagram, KStorage},
          {"WAERMEPUMPE", "Wärmepumpe", uDiagram, KHeatPump},
          {"WAERMETAUSCHER", "Wärmetauscher", uDiagram, KHeatExchanger},
          {"KESSEL-PLAN", "Heizkessel", uPlan, KHeatSourcePlan},
          {"SPEICHER-PLAN", "Speicher-Wassererwärmer", uPlan, KStoragePlan},
          {"WAERMEPUMPE-PLAN", "Wärmepumpe", uPlan, KHeatSourcePlan},
          {"WAERMETAUSCHER-PLAN", "Wärmetauscher", uPlan, KHeatSourcePlan}}},
        {"Zrodla_Ciepla_CO_Obrazki.sbl",
         {{"KESSEL", "Heizkessel", uPicture, KBoiler},
          {"SPEICHER", "Speicher-Wassererwärmer", uPicture, KStorage},
          {"WAERMEPUMPE", "Wärmepumpe", uPicture, KHeatPump},
          {"WAERMETAUSCHER", "Wärmetauscher", uPicture, KHeatExchanger}}},
        {"Materialy_Obrazki.sbl",
         {{"BETON", "Beton", uPicture, KConcrete},
          {"ESTRICH", "Estrich", uPicture, KScreed},
          {"PUTZ", "Putz und Mörtel", uPicture, Hatch(0xE0E0E0, 10, false)},
          {"GIPS", "Gips und Gipsplatten", uPicture, Hatch(0xFFFFFF, 8, true)},
          {"HOLZ", "Holz und Holzwerkstoffe", uPicture, KWood},
          {"FLIESE", "Fliesen", uPicture, KTiles},
          {"NATURSTEIN", "Naturstein", uPicture, Hatch(0xA0A0A0, 14, true)},
          {"MAUERWERK", "Mauerwerk", uPicture, KMasonry},
          {"DAEMMUNG", "Dämmstoff", uPicture, KInsulationMaterial},
          {"BELAG", "Bodenbelag", uPicture, KCovering}}},
        {"Plytki UF_Obrazki.sbl", {{"WLB", "Wärmeleitlamelle", uPicture, KPlate}}},
        {"Systemy ogrzewania podlogowego_Obrazki.sbl",
         {{"FBH-NASS", "Fußbodenheizung im Estrich (Nasssystem)", uPicture, KWetSystem},
          {"FBH-TROCKEN", "Fußbodenheizung im Trockenaufbau", uPicture, KDrySystem}}},
        {"Systemy ogrzewania podlogowego.sbl", {{"FBH-HEIZKREIS", "Heizkreis der Fußbodenheizung", uDiagram, KHeatingCoil}}},
        {"Elementy systemow ogrzewania podlogowego_Obrazki.sbl",
         {{"VERTEILERSCHRANK", "Verteilerschrank", uPicture, KCabinet},
          {"RANDDAEMMSTREIFEN", "Randdämmstreifen", uPicture, KEdgeStrip},
          {"ESTRICH", "Estrich", uPicture, KScreed},
          {"DAEMMUNG", "Dämmung", uPicture, KInsulationMaterial},
          {"FOLIE", "Folie", uPicture, KFoil}}},
        {"Elementy systemow ogrzewania podlogowego.sbl",
         {{"VERTEILERSCHRANK", "Verteilerschrank", uDiagram, KCabinet}}},
        {"Systemy automatyki ogrzewania podlogowego_Obrazki.sbl",
         {{"EINZELRAUMREGELUNG", "Einzelraumregelung", uPicture, KAutomationSystem}}},
        {"Systemy automatyki ogrzewania podlogowego.sbl",
         {{"EINZELRAUMREGELUNG", "Einzelraumregelung", uDiagram, KAutomationSystem}}},
        {"Elementy systemow automatyki ogrzewania podlogowego_Obrazki.sbl",
         {{"ANSCHLUSSLEISTE", "Anschlussleiste", uPicture, KConnectionStrip},
          {"STELLANTRIEB", "Stellantrieb", uPicture, KActuator},
          {"RAUMTHERMOSTAT", "Raumthermostat", uPicture, KRoomThermostat},
          {"SCHALTUHR", "Zeitschaltuhr", uPicture, KTimer}}},
        {"Elementy systemow automatyki ogrzewania podlogowego.sbl",
         {{"ANSCHLUSSLEISTE", "Anschlussleiste", uDiagram, KConnectionStrip},
          {"STELLANTRIEB", "Stellantrieb", uDiagram, KActuator},
          {"RAUMTHERMOSTAT", "Raumthermostat", uDiagram, KRoomThermostat},
          {"SCHALTUHR", "Zeitschaltuhr", uDiagram, KTimer}}},
    };
    return files;
}

const TFile *FindFile(const QString &name)
{
    // The name has to match exactly, including case and spaces; without a match the result is
    // null.
    for (const TFile &file : Files())
        if (name == QString::fromUtf8(file.Name))
            return &file;
    return nullptr;
}

// Makes a new block and draws it on the spot. The caller receives a bare pointer and has to pass
// it on; BuildShippedBlockCatalogue gives it straight to the catalogue.
TCatBlockItem *MakeBlock(const TEntry &entry)
{
    TCatBlockItem *block = TCatBlockItem::CreateNew(0);
    block->SetSymbol(QString::fromUtf8(entry.Symbol));
    block->SetDescription(QString::fromUtf8(entry.Description));
    // The two flags are opposites, so a block serves either diagrams or plans. A picture entry
    // counts as a diagram block here.
    block->SetForDiagram(entry.Use != uPlan);
    block->SetForPlan(entry.Use == uPlan);
    block->SetPredefinied(true);
    // Draws into the default layer of the block's own picture, which has to exist as soon as
    // CreateNew returns. An entry without a drawing function would throw when it is called.
    TBlockPen pen(*block->GetVectPicture()->FindDefaultLayer());
    entry.Draw(pen);
    return block;
}

} // namespace

const std::vector<TShippedBlockCatalogue> &ShippedBlockCatalogues()
{
    // Filled once, on the first call, with names and symbols only; nothing is drawn for it. Later
    // calls return the same list, so pointers from FindShippedBlockCatalogue stay valid until the
    // program ends.
    static const std::vector<TShippedBlockCatalogue> list = [] {
        std::vector<TShippedBlockCatalogue> made;
        for (const TFile &file : Files()) {
            TShippedBlockCatalogue shipped{QString::fromUtf8(file.Name), {}};
            for (const TEntry &entry : file.Entries)
                shipped.Symbols << QString::fromUtf8(entry.Symbol);
            made.push_back(shipped);
        }
        return made;
    }();
    return list;
}

// Returns null for a file name that is not in the list, so callers can use it to tell shipped
// catalogues from others.
const TShippedBlockCatalogue *FindShippedBlockCatalogue(const QString &fileName)
{
    for (const TShippedBlockCatalogue &shipped : ShippedBlockCatalogues())
        if (shipped.FileName == fileName)
            return &shipped;
    return nullptr;
}

// Only FileName is used to find the entries; the Symbols in the argument have no effect on what is
// built.
void BuildShippedBlockCatalogue(const TShippedBlockCatalogue &shipped, TCat &cat)
{
    const TFile *file = FindFile(shipped.FileName);
    // Whatever the catalogue held is dropped before the name is checked for a match, so an unknown
    // name ends in an empty catalogue and no error.
    cat.Clear(false);
    // Both settings come before the first AddItem, so that they already apply while the entries
    // are added in table order.
    cat.SetSorted(false);
    cat.SetAllowDuplicates(true);
    if (file)
        for (const TEntry &entry : file->Entries)
            cat.AddItem(MakeBlock(entry), true);
}

// Stops with ECatalogueSource at the first failure. Files finished before that stay in the folder,
// and the one being worked on may be missing.
void GenerateShippedBlockCatalogues(const QString &targetFolder)
{
    // Makes missing parent folders too, and also succeeds when the folder is already there.
    if (!QDir().mkpath(targetFolder))
        throw ECatalogueSource(QStringLiteral("%1: the folder cannot be made").arg(targetFolder));
    for (const TShippedBlockCatalogue &shipped : ShippedBlockCatalogues()) {
        TCat cat;
        BuildShippedBlockCatalogue(shipped, cat);
        const QString file = QDir(targetFolder).filePath(shipped.FileName);
        // The result is ignored on purpose, since on a first run there is nothing to remove. If an
        // old file does stay in the way, only the store that follows can report it.
        QFile::remove(file);
        if (!cat.StoreToFile(file, &BlockCatalogueVerInfo(), true))
            throw ECatalogueSource(QStringLiteral("%1: cannot be written").arg(file));
        // Written once more as the program writes it after reading it.
        TCat reread;
        // Set before loading, as in the build, so that the copy is read under the same rule for
        // duplicates.
        reread.SetAllowDuplicates(true);
        if (!reread.LoadFromFile(file, &BlockCatalogueVerInfo(), false, true))
            throw ECatalogueSource(QStringLiteral("%1: cannot be read back").arg(file));
        QFile::remove(file);
        if (!reread.StoreToFile(file, &BlockCatalogueVerInfo(), true))
            throw ECatalogueSource(QStringLiteral("%1: cannot be written").arg(file));
        // Clears files whose name is the catalogue's name plus a further ending: Armatura.sbl.*
        // matches Armatura.sbl.bak but not Armatura.sbl itself, as the pattern asks for another
        // dot. It removes any such file in the folder, including ones from before this run.
        for (const QString &leftover : QDir(targetFolder).entryList({shipped.FileName + QStringLiteral(".*")}, QDir::Files))
            QFile::remove(QDir(targetFolder).filePath(leftover));
    }
}
