/*
 * Draws the sample project from a table in which each row adds one thing to a drawing. DrawRow
 * finds the drawing and the layer, then branches on the kind in "Art" to the method that builds
 * the shape, adds it to the layer and, for coils, radiators and runs, ties it to the project item
 * it stands for. Row order matters: a layer must exist before anything is put on it, and a
 * radiator must be drawn before its connection, which reads the rectangle remembered in
 * FRadiators. A bad row raises ECatalogueSource and leaves the earlier rows drawn.
 */
#include "SampleDrawings.h"
#include "CatalogueSource.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LabelObject.h"
#include "graph/shapes/OrdinateObject.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/module/ProjectDrawings.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/document/VectPicture.h"
#include "graph/shapes/ZoneWithBorderArea.h"
#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatPipesModule.h"
#include "project/building/FloorItems.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "valves/runs/DatPipes.h"
#include "valves/runs/PipeRun.h"

#include <QColor>
#include <QHash>
#include <cmath>

namespace {

// The "Zeichnung" cell that selects the riser diagram; other values are looked up as storey
// symbols.
constexpr char16_t KRiserDiagram[] = u"Strangschema";
// Depth of a drawn radiator and the distance of the return beside the supply, cm.
constexpr qint32 KRadiatorDepth = 10;
// Keeps the two pipes of a connection from being drawn on top of each other at the radiator.
constexpr qint32 KReturnOffset = 10;
// Radiators whose top lies within this band of the plan's top stand on its upper wall, cm.
constexpr qint32 KUpperWallBand = 100;
// Where a label's text stands from the start of its leader, cm.
constexpr qint32 KLabelReach = 40;
// How far left of a zone's centre its name begins, cm.
constexpr qint32 KNameIndent = 40;

// Keeps only a reference to the source, which must therefore outlive the drawer.
class TSampleDrawer {
public:
    explicit TSampleDrawer(const TCatalogueSource &source) : FSource(source) {}
    void Draw()
    {
        for (qint32 row = 0; row < FSource.RowCount(); ++row)
            DrawRow(row);
    }

private:
    // Builds the exception but leaves throwing to the caller, so the compiler sees that functions
    // ending in "throw Fault(...)" do not return.
    ECatalogueSource Fault(qint32 row, const QString &what) const
    {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(FSource.Name()).arg(FSource.LineOf(row)).arg(what));
    }
    QString Cell(qint32 row, const char *column) const { return FSource.Cell(row, QString::fromLatin1(column)); }

    // The riser diagram is tested first, so a storey with that same symbol could not be reached.
    // Among storeys the first match wins.
    TVectPicture *Drawing(qint32 row) const
    {
        const QString name = Cell(row, "Zeichnung");
        if (name == QStringView(KRiserDiagram))
            return DM_ProjectDrawings()->RiserDiagram();
        for (TDatFloor *storey : TDM_ProjectDrawings::Storeys())
            if (storey->GetDisplaySymbol() == name)
                return TDM_ProjectDrawings::StoreyPlan(storey);
        throw Fault(row, QStringLiteral("no storey \"%1\"").arg(name));
    }
    TLayer *Layer(qint32 row, TVectPicture &drawing) const
    {
        TLayer *layer = drawing.FindLayerByName(Cell(row, "Ebene"));
        if (!layer)
            throw Fault(row, QStringLiteral("no layer \"%1\" on this drawing").arg(Cell(row, "Ebene")));
        return layer;
    }
    // Reads "x,y" pairs separated by spaces: "0,0 400,0 400,300" gives three points. Coordinates
    // are whole numbers, so "1.5,2" raises. A pair without exactly one comma leaves both flags
    // false and raises through the same test. An empty cell gives an empty list.
    std::vector<QPoint> Points(qint32 row) const
    {
        std::vector<QPoint> points;
        for (const QString &pair : Cell(row, "Punkte").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList xy = pair.split(QLatin1Char(','));
            bool okX = false, okY = false;
            const qint32 x = xy.size() == 2 ? xy[0].toInt(&okX) : 0;
            const qint32 y = xy.size() == 2 ? xy[1].toInt(&okY) : 0;
            if (!okX || !okY)
                throw Fault(row, QStringLiteral("\"%1\" is no point x,y").arg(pair));
            points.emplace_back(x, y);
        }
        return points;
    }
    // Callers index the first points directly or call front(), so they ask here for as many as
    // they use.
    std::vector<QPoint> Points(qint32 row, size_t least) const
    {
        std::vector<QPoint> points = Points(row);
        if (points.size() < least)
            throw Fault(row, QStringLiteral("at least %1 points").arg(least));
        return points;
    }
    // The count must match exactly, because callers address the values by position.
    QStringList Values(qint32 row, qsizetype count) const
    {
        const QStringList values = Cell(row, "Angaben").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (values.size() != count)
            throw Fault(row, QStringLiteral("%1 values").arg(count));
        return values;
    }
    // Searches by display symbol and returns the first match; entries of the catalogue that are
    // not TDatRoomZRG are passed over.
    TDatRoomZRG *Room(qint32 row) const
    {
        const QString name = Cell(row, "Name");
        TCustomCat *cat = DM_DatRoomsZRG()->RoomsCat();
        for (qint32 i = 0; i < cat->GetCount(); ++i)
            if (auto *room = dynamic_cast<TDatRoomZRG *>(cat->GetCatItem(i)); room && room->GetDisplaySymbol() == name)
                return room;
        throw Fault(row, QStringLiteral("no room \"%1\"").arg(name));
    }

    static TPolyLineObject *Polyline(const std::vector<QPoint> &points)
    {
        // The first point goes into the constructor, so the list must not be empty and the loop
        // starts at 1. The caller has to add the new line to a layer.
        auto *line = new TPolyLineObject(points.front().x(), points.front().y());
        for (size_t i = 1; i < points.size(); ++i)
            line->AppendPoint(points[i]);
        return line;
    }
    // A label of the item from a point of its object, its text to the right, above (up) or below.
    static void Label(TLayer &layer, TGraphObject *object, TDatProjectGraphItem &item, QPoint at, bool up)
    {
        // y grows downwards, so up means subtracting: from (100,50) the text stands at (140,10)
        // when up and at (140,90) otherwise.
        const QPoint end = at + QPoint(KLabelReach, up ? -KLabelReach : KLabelReach);
        auto *label = new TLabelObject(at.x(), at.y(), end.x(), end.y(), TCustomLabelObject::lpRight);
        layer.AddObject(label);
        label->SetOwnerObject(object);
        item.SetLabelObject(label);
    }
    static void Name(TLayer &layer, QPoint at, const QString &text, quint8 position)
    {
        // Start and end are the same point, as a name has no leader to an object.
        auto *name = new TTextLabelObject(at.x(), at.y(), at.x(), at.y());
        name->SetText(text);
        name->StorePosition(position);
        name->SetDisplayStyle(3);
        layer.AddObject(name);
    }

    void DrawRow(qint32 row)
    {
        TVectPicture &drawing = *Drawing(row);
        const QString kind = Cell(row, "Art");
        // Handled before the layer lookup below, since this row creates the layer which that
        // lookup would fail to find.
        if (kind == QLatin1String("Ebene")) {
            const QColor colour(Cell(row, "Angaben"));
            if (!colour.isValid())
                throw Fault(row, QStringLiteral("no colour #RRGGBB"));
            auto *layer = new TLayer();
            layer->SetName(Cell(row, "Ebene"));
            // Colours as the drawing keeps them: red in the low byte.
            const qint32 value = colour.red() | colour.green() << 8 | colour.blue() << 16;
            // For "#FF8000" the value is 255 + 128 * 256 + 0 = 33023. Pen and brush share it.
            layer->SetPenColor(value);
            layer->SetBrushColor(value);
            drawing.AddLayer(layer);
            return;
        }
        TLayer &layer = *Layer(row, drawing);
        if (kind == QLatin1String("Wand")) {
            layer.AddObject(Polyline(Points(row, 2)));
        } else if (kind == QLatin1String("Raum")) {
            DrawZone(row, layer);
        } else if (kind == QLatin1String("Heizkreis")) {
            DrawCoil(row, layer);
        } else if (kind == QStringLiteral("Heizkörper")) {
            DrawRadiator(row, layer);
        } else if (kind == QLatin1String("Anbindung")) {
            DrawConnection(row, layer);
        } else if (kind == QLatin1String("Leitung")) {
            // The first value is the run type and the other four are the entries DrawRun takes;
            // its riser and number come from "Name".
            const QStringList values = Values(row, 5);
            bool ok = false;
            const qint32 type = values[0].toInt(&ok);
            if (!ok)
                throw Fault(row, QStringLiteral("\"%1\" is no run type").arg(values[0]));
            const std::vector<QPoint> points = Points(row, 2);
            DrawRun(row, layer, points, type, Cell(row, "Name"), values.mid(1), false);
        } else if (kind == QLatin1String("Verteiler") || kind == QStringLiteral("Wärmeerzeuger")) {
            // Two opposite corners make the rectangle. The name starts 5 above the first one, so
            // that should be the top left corner for the name to stand over the box.
            const std::vector<QPoint> corners = Points(row, 2);
            layer.AddObject(new TRectangleObject(corners[0].x(), corners[0].y(), corners[1].x(), corners[1].y()));
            Name(layer, QPoint(corners[0].x(), corners[0].y() - 5), Cell(row, "Name"), TCustomLabelObject::lpRight);
        } else if (kind == QStringLiteral("Höhe")) {
            const QPoint at = Points(row, 1).front();
            // The mark named "0" also moves the drawing's zero point to its position; other marks
            // are placed and then have their value updated.
            if (Cell(row, "Name") == QLatin1String("0")) {
                layer.AddObject(new TOrdinate0Object(at.x(), at.y()));
                drawing.SetZeroPoint(at.x(), at.y());
            } else {
                auto *mark = new TOrdinateObject(at.x(), at.y());
                layer.AddObject(mark);
                mark->UpdateValue();
            }
        } else {
            throw Fault(row, QStringLiteral("unknown kind \"%1\"").arg(kind));
        }
    }

    void DrawZone(qint32 row, TLayer &layer)
    {
        const std::vector<QPoint> corners = Points(row, 3);
        auto *zone = new TZoneWithBorderArea(corners[0].x(), corners[0].y());
        for (size_t i = 1; i < corners.size(); ++i)
            zone->AppendPoint(corners[i]);
        layer.AddObject(zone);
        // "-" stands for a zone without strip widths. Otherwise there is one width per corner, in
        // the same order: with four corners, "0 20 20 0" sets a width at indices 1 and 2 and
        // leaves the other two as the zone has them.
        if (Cell(row, "Angaben") != QLatin1String("-")) {
            const QStringList widths = Values(row, qsizetype(corners.size()));
            for (qsizetype i = 0; i < widths.size(); ++i) {
                bool ok = false;
                const qint32 width = widths[i].toInt(&ok);
                if (!ok || width < 0)
                    throw Fault(row, QStringLiteral("\"%1\" is no strip width").arg(widths[i]));
                if (width > 0)
                    zone->SetWidth(qint32(i), width);
            }
        }
        // The centre is the mean of the corners. For (0,0), (400,0), (400,300), (0,300) the sum
        // (800,600) divided by 4 gives (200,150), and the name then begins at (160,150).
        QPoint centre;
        for (const QPoint &corner : corners)
            centre += corner;
        centre /= qint32(corners.size());
        // Called only for its check: it raises when no room has this name, and the result is not
        // needed.
        Room(row); // the zone names a room of the house
        // The name to the right of a point a little left of the centre.
        Name(layer, centre - QPoint(KNameIndent, 0), Cell(row, "Name"), TCustomLabelObject::lpRight);
    }

    void DrawCoil(qint32 row, TLayer &layer)
    {
        TDatRoomZRG *room = Room(row);
        if (room->CoilLinkCount() < 1)
            throw Fault(row, QStringLiteral("the room has no coil"));
        TDatUFRadItemZRG *coil = room->Coil(0);
        const std::vector<QPoint> corners = Points(row, 2);
        const double spacing = coil->GetR_T();
        // The spacing is in metres and the drawing in centimetres: 0.15 gives a step of 15, which
        // is also the fallback for an undefined or tiny spacing. The lower limit of 0.01 keeps the
        // rounded step at 1 or more, without which the loop below would not end.
        const qint32 step = !IsUndefinedReal(spacing) && spacing > 0.01 ? qint32(std::lround(spacing * 100)) : 15;
        // The two corners may be given in any order.
        const qint32 left = std::min(corners[0].x(), corners[1].x()), right = std::max(corners[0].x(), corners[1].x());
        const qint32 top = std::min(corners[0].y(), corners[1].y()), bottom = std::max(corners[0].y(), corners[1].y());
        // A meander: passes from side to side, one spacing apart.
        std::vector<QPoint> points;
        // Flipping the direction makes each pass start on the side where the last one ended. From
        // (0,0) to (300,40) with step 15 the points run (0,0), (300,0), (300,15), (0,15), (0,30),
        // (300,30). As top is never below bottom, there is at least one pass, and points.front()
        // further down is valid.
        bool rightwards = true;
        for (qint32 y = top; y <= bottom; y += step) {
            points.emplace_back(rightwards ? left : right, y);
            points.emplace_back(rightwards ? right : left, y);
            rightwards = !rightwards;
        }
        TPolyLineObject *line = Polyline(points);
        layer.AddObject(line);
        coil->SetPlanObject(line);
        Label(layer, line, *coil, points.front(), false);
    }

    // The drawn radiator of a room: its rectangle (length from the design).
    QRect RadiatorRect(qint32 row) const
    {
        // Only the first radiator of the room is drawn, here as in DrawRadiator.
        TDatRoomZRG *room = Room(row);
        if (room->RadiatorLinkCount() < 1)
            throw Fault(row, QStringLiteral("the room has no radiator"));
        const double length = room->Radiator(0)->GetR_L();
        // Metres to centimetres: 1.2 gives 120. An undefined or tiny length is drawn as 60.
        const qint32 cm = !IsUndefinedReal(length) && length > 0.01 ? qint32(std::lround(length * 100)) : 60;
        // The row gives the top left corner only; the size follows from the length and the fixed
        // depth.
        const QPoint corner = Points(row, 1).front();
        return QRect(corner, QSize(cm, KRadiatorDepth));
    }

    void DrawRadiator(qint32 row, TLayer &layer)
    {
        const QRect body = RadiatorRect(row);
        // The far corner is computed from width and height because QRect::right() and bottom() lie
        // one less than left + width and top + height.
        auto *shape = new TRectangleObject(body.left(), body.top(), body.left() + body.width(), body.top() + body.height());
        layer.AddObject(shape);
        TDatRadItemZRG *radiator = Room(row)->Radiator(0);
        radiator->SetPlanObject(shape);
        // Labels of radiators on the upper wall stand below them, the others above.
        Label(layer, shape, *radiator, body.topLeft() + QPoint(body.width(), 0), body.top() > KUpperWallBand);
        // Kept under the room's name for DrawConnection. A second radiator row for the same room
        // replaces the first.
        FRadiators.insert(Cell(row, "Name"), body);
    }

    // Draws supply and return as two runs from one row. The two points are their starts; of the
    // six values the first two are the riser/number of each pipe, and the last four are entries
    // both share.
    void DrawConnection(qint32 row, TLayer &layer)
    {
        const auto found = FRadiators.constFind(Cell(row, "Name"));
        if (found == FRadiators.constEnd())
            throw Fault(row, QStringLiteral("the radiator of \"%1\" is not drawn before").arg(Cell(row, "Name")));
        const QRect body = *found;
        const std::vector<QPoint> from = Points(row, 2);
        const QStringList values = Values(row, 6);
        for (int pipe = 0; pipe < 2; ++pipe) {
            const QPoint start = from[size_t(pipe)];
            // The supply ends at the radiator's left edge and the return 10 to the right of it.
            const qint32 x = body.left() + pipe * KReturnOffset;
            // The side of the radiator that faces the manifold.
            const qint32 y = start.y() < body.top() ? body.top() : body.top() + body.height();
            // Each pipe goes sideways first and then straight to the radiator. With the body at
            // (200,10) and a supply start of (50,300), it bends at (200,300) and ends at (200,20),
            // the lower edge. Type 4 is the supply and 5 the return, which also decides the side
            // of the label in DrawRun.
            DrawRun(row, layer, {start, QPoint(x, start.y()), QPoint(x, y)}, pipe == 0 ? 4 : 5, values[pipe],
                    values.mid(2), true);
        }
    }

    // A run entered through the run table's record, drawn on the row's drawing and labelled.
    void DrawRun(qint32 row, TLayer &layer, const std::vector<QPoint> &points, qint32 type, const QString &number,
                 const QStringList &entries, bool onPlan)
    {
        // "2/7" is riser 2, number 7; more or fewer slashes raise.
        const QStringList riserAndNumber = number.split(QLatin1Char('/'));
        if (riserAndNumber.size() != 2)
            throw Fault(row, QStringLiteral("\"%1\" is no riser/number").arg(number));
        TDM_DatPipes *pipes = DM_DatPipes();
        TDM_CatPipes *catalogue = DM_CatPipes();
        if (!pipes || !catalogue)
            throw Fault(row, QStringLiteral("the project has no pipe runs part"));
        // The type is settled before the run is created, because its letter is one of the texts
        // entered below. An unknown symbol therefore raises before anything is drawn for this run.
        const qint32 pipeType = catalogue->AssignPipeTypeBySymbol(entries[0]);
        if (IsUndefinedInt(pipeType))
            throw Fault(row, QStringLiteral("no pipe type for \"%1\"").arg(entries[0]));
        catalogue->UpdateProjectDataPipes();
        auto *run = new TDatPipe();
        run->SetTypExt(type);
        TPolyLineObject *line = Polyline(points);
        layer.AddObject(line);
        // The same line is tied to the run either as its plan object or as its diagram object,
        // depending on the drawing it stands on.
        if (onPlan)
            run->SetPlanObject(line);
        else
            run->SetDiagramObject(line);
        // The texts go in from top to bottom, as if typed into the run table. The pipe type
        // becomes a letter counted from A, so 0 is "A" and 2 is "C"; the last entry puts the
        // drawn-length marker where a length would be typed.
        const struct {
            TCustomQXField *Field;
            QString Text;
        } typed[] = {{pipes->PF_DPipeType, QString(QChar(u'A' + pipeType))},
                     {pipes->PF_DRiser, riserAndNumber[0]},
                     {pipes->PF_DItemNo, riserAndNumber[1]},
                     {pipes->PF_DDN, entries[1]},
                     {pipes->PF_DInsulationDisplaySymbol, entries[2]},
                     {pipes->PF_DGInsmm, entries[3]},
                     {pipes->PF_DLData, QString(QChar(TDM_CustomDatPipes::KDrawnLengthMarker))}};
        WithRecordItem(*pipes->R_Item, run, true, [&] {
            for (const auto &entry : typed) {
                // Zero means the field accepts the text. Checking before SetText turns a bad entry
                // into a message naming the source line and the field.
                if (entry.Field->CheckText(entry.Text, false, false) != 0)
                    throw Fault(row, QStringLiteral("the run table refuses \"%1\" in %2").arg(entry.Text, entry.Field->objectName()));
                entry.Field->SetText(entry.Text);
            }
        });
        // The label at the middle vertex (the middle of a straight run): supply above, return below.
        const QPoint at = points.size() > 2 ? points[points.size() / 2] : (points.front() + points.back()) / 2;
        // An even type puts the label above and an odd one below, so the labels of a supply and
        // return pair go to opposite sides.
        Label(layer, line, *run, at, type % 2 == 0);
    }

    const TCatalogueSource &FSource;
    // Drawn radiator rectangles by room name, filled by DrawRadiator and read by DrawConnection.
    QHash<QString, QRect> FRadiators;
};

} // namespace

QString SampleDrawingsFileName() { return QStringLiteral("Beispiel_Zeichnung.tsv"); }

void DrawSampleProject(const QString &fileName)
{
    // Tested before any row is read, since Drawing uses the module without checking it again.
    if (!DM_ProjectDrawings())
        throw ECatalogueSource(QStringLiteral("no project drawings"));
    const TCatalogueSource source = TCatalogueSource::FromFile(fileName);
    TSampleDrawer(source).Draw();
}
