// A drawing object's record as it heads every object of a drawing in project files, the drawing
// clipboard and block catalogues, or an entry of the colour catalogue: a polymorphic object (registration code and record, its data
// object and owned labels included), plain and compressed. Variants (first byte): bit 0 the older
// form of one class chosen by bits 1-2 (point, line, rectangle, connector; with bit 4 text, label,
// text label, zone label), else the current form
// through the object stream; bit 3 a stream of an older signature (read index -1). An object read
// must write, copy, measure and hit-test itself.
#include "FuzzSupport.h"

#include "graph/shapes/ArcObject.h"
#include "graph/shapes/Connector.h"
#include "graph/shapes/DimAidGrid.h"
#include "graph/shapes/DimObject.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/objects/GraphObject.h"
#include "graph/GraphRegistration.h"
#include "graph/objects/GroupObject.h"
#include "graph/shapes/LabelObject.h"
#include "graph/shapes/LineObject.h"
#include "graph/objects/MoveScaleObjects.h"
#include "graph/shapes/OrdinateObject.h"
#include "graph/shapes/PictureInPicture.h"
#include "graph/shapes/PointObject.h"
#include "graph/shapes/PolyBezierObject.h"
#include "graph/shapes/PolygonObject.h"
#include "graph/geometry/QXColor.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/shapes/TextObject.h"
#include "graph/shapes/TrapeziumObject.h"
#include "graph/shapes/TriangleObject.h"
#include "graph/shapes/ZoneWithBorderArea.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"

#include <memory>

namespace {

// Objects are read back by registration code, so the classes have to be registered before the
// first ReadObject.
void Init()
{
    RegisterLibClasses();
    RegisterGraphClasses();
}

void Seeds(TFuzzSeeds &seeds)
{
    // Each seed below is made twice, plain and compressed; the suffix keeps the two names apart.
    for (bool z : {false, true}) {
        const QString suffix = z ? QStringLiteral("-z") : QString();
        // Variant 0 has bit 0 clear, so Run reads the object with ReadObject, the counterpart of
        // the WriteObject call used here. The seeds with variant 0 below all follow this pattern.
        seeds.Add("point" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TPointObject point(5, -7);
                      point.SetId(3);
                      s.WriteObject(&point);
                  }));
        // The same class as the plain point, with pen, font, id text and options set away from
        // their starting values, so that the record carries more than the defaults.
        seeds.Add("point-pen-idstr" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TPointObject point(-100, 250);
                      point.SetId(12);
                      point.SetTyp(4);
                      point.SetPenColor(255);
                      point.SetFontName(QStringLiteral("Arial"));
                      point.SetIdStr(QStringLiteral("heizung"));
                      point.SetMoveScaleOptions(0x0401);
                      s.WriteObject(&point);
                  }));
        seeds.Add("move-scale" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TDatMoveScaleObject data;
                      data.SetMoveScaleIdStr(QStringLiteral("A"));
                      data.SetMoveScaleOptions(3);
                      s.WriteObject(&data);
                  }));
        seeds.Add("colour" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TQXColor color;
                      color.SetSymbol(QStringLiteral("ROT"));
                      color.SetColor(0x0000FF);
                      s.WriteObject(&color);
                  }));
        // Variant 1 leads Run to TPointObject::LoadOld. The older form has no registration code in
        // front, so the fields are written one by one, and their order and widths must match what
        // LoadOld reads. The older line, rectangle, text and text label seeds start with the same
        // six fields: integer, 16-bit integer, byte, two integers, word.
        seeds.Add("point-old" + suffix, FuzzSeed(1, z, [](TObjectStream &s) {
                      s.WriteInteger(7);
                      s.WriteInt16(-1);
                      s.WriteByte(255);
                      s.WriteInteger(10);
                      s.WriteInteger(11);
                      s.WriteWord(0x00C0);
                  }));
        seeds.Add("line" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TLineObject line(10, 20, -30, 45);
                      s.WriteObject(&line);
                  }));
        seeds.Add("rectangle-filled" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TRectangleObject rectangle(-5, -5, 100, 40);
                      rectangle.SetFilled(true);
                      s.WriteObject(&rectangle);
                  }));
        seeds.Add("connector" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TConnector connector(7, 8);
                      connector.StoreTyp(2);
                      s.WriteObject(&connector);
                  }));
        // One seed for each related class number. The number is part of the seed's name, so the
        // three do not collide, and it is captured by value for use inside the callback.
        for (qint32 related : {22, 63, 150}) {
            seeds.Add(QStringLiteral("connection-point-%1").arg(related) + suffix, FuzzSeed(0, z, [related](TObjectStream &s) {
                          TRelativeConnectionPointObject point(1, 2);
                          point.SetRelatedClass(related);
                          point.SetLayerId(12);
                          point.SetPointId(110);
                          s.WriteObject(&point);
                      }));
        }
        // Variant 8 is bit 3 alone: Run sets the read index to -1 and still goes through
        // ReadObject, because bit 0 is clear. The seed sets the same index before WriteObject, so
        // the object is written under the setting it will be read with.
        seeds.Add("insertion-point-older-signature" + suffix, FuzzSeed(8, z, [](TObjectStream &s) {
                      s.SetReadIndex(-1);
                      TRelativeInsertionPointObject point(1, 2);
                      point.SetRelatedClass(23);
                      point.SetLayerId(12);
                      s.WriteObject(&point);
                  }));
        seeds.Add("selector-point" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TRelativeSelectorPointObject point(3, 4);
                      point.StoreTyp(11);
                      point.SetOrder(2);
                      s.WriteObject(&point);
                  }));
        seeds.Add("mirror-point" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TRelativeMirrorHPointObject point(3, 4);
                      s.WriteObject(&point);
                  }));
        seeds.Add("polyline-filled" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TPolyLineObject line(10, 20);
                      line.AppendPoint(QPoint(110, 20));
                      line.AppendPoint(QPoint(110, 90));
                      line.SetFilled(true);
                      s.WriteObject(&line);
                  }));
        // A concave outline: the corner (110, 60) cuts into the lower side. The mean of the five
        // corners is (110, 68), but at x = 110 the shape covers only y from 20 to 60, so the mean
        // lies outside. GetInnerPoint, called in Use, therefore cannot be satisfied by averaging
        // corners.
        seeds.Add("polygon" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TPolygonObject polygon(10, 20);
                      for (const QPoint &p : {QPoint(210, 20), QPoint(210, 120), QPoint(110, 60), QPoint(10, 120)})
                          polygon.AppendPoint(p);
                      s.WriteObject(&polygon);
                  }));
        seeds.Add("triangle" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TTriangleObject triangle(5, 5);
                      triangle.SetPoint(1, QPoint(80, 0));
                      triangle.SetFilled(true);
                      s.WriteObject(&triangle);
                  }));
        // Handle 3 is dragged before storing, so the record holds a shape that has been edited and
        // not just the one the constructor gives.
        seeds.Add("trapezium" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TTrapeziumObject trapezium(-30, 40);
                      trapezium.DragHandle(3, -30, 0, 0, 0, 0, -60);
                      s.WriteObject(&trapezium);
                  }));
        // A rectangle of 1000 by 800 built from its start and three appended corners. Only borders
        // 0 and 2 get a width here, so the record mixes borders that were set with borders left as
        // they were.
        seeds.Add("zone-borders" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TZoneWithBorderArea zone(0, 0);
                      for (const QPoint &p : {QPoint(1000, 0), QPoint(1000, 800), QPoint(0, 800)})
                          zone.AppendPoint(p);
                      zone.SetWidth(0, 100);
                      zone.SetWidth(2, 50);
                      zone.SetOrtoEdit(true);
                      s.WriteObject(&zone);
                  }));
        seeds.Add("curve" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TPolyBezierObject curve(0, 0);
                      curve.AppendPoint(QPoint(300, 100));
                      curve.AppendPoint(QPoint(500, -40));
                      s.WriteObject(&curve);
                  }));
        seeds.Add("text-framed" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TTextObject text(5, 5);
                      text.SetText(QStringLiteral("Vorlauf|Rücklauf"));
                      text.SetIdStr(QStringLiteral("t1"));
                      text.SetFramed(true);
                      text.SetFilled(true);
                      text.StoreAlign(2);
                      s.WriteObject(&text);
                  }));
        seeds.Add("text-label" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TTextLabelObject label(0, 0, 40, -30);
                      label.SetIdStr(QStringLiteral("k1"));
                      label.SetText(QStringLiteral("Abc"));
                      s.WriteObject(&label);
                  }));
        seeds.Add("zone-label" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TZoneLabelObject label;
                      label.SetOutside(true);
                      s.WriteObject(&label);
                  }));
        seeds.Add("owned-label" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TLabelOwnedByGraphObject label(0, 0, 20, 20, 4, 2);
                      label.StoreTextAngle(0.7);
                      s.WriteObject(&label);
                  }));
        // 0x11 has bits 0 and 4 set. Bits 1-2 give 0 and bit 4 adds 4, so Run's switch takes case
        // 4, TTextObject. After the common six fields come two integers, the string, a boolean and
        // a byte.
        seeds.Add("old-text" + suffix, FuzzSeed(0x11, z, [](TObjectStream &s) {
                      s.WriteInteger(7);
                      s.WriteInt16(-1);
                      s.WriteByte(255);
                      s.WriteInteger(10);
                      s.WriteInteger(11);
                      s.WriteWord(0);
                      s.WriteInteger(40);
                      s.WriteInteger(10);
                      s.WriteString(QStringLiteral("alt"));
                      s.WriteBoolean(true);
                      s.WriteByte(0x12);
                  }));
        // 0x15 has bits 0, 2 and 4 set: bits 1-2 give 2 and bit 4 adds 4, which makes case 6,
        // TTextLabelObject. Its tail differs from that of the older text, so the two seeds cannot
        // share a callback.
        seeds.Add("old-text-label" + suffix, FuzzSeed(0x15, z, [](TObjectStream &s) {
                      s.WriteInteger(7);
                      s.WriteInt16(-1);
                      s.WriteByte(255);
                      s.WriteInteger(10);
                      s.WriteInteger(11);
                      s.WriteWord(0);
                      s.WriteInteger(30);
                      s.WriteInteger(-20);
                      s.WriteInteger(-1);
                      s.WriteByte(2);
                      s.WriteInteger(20);
                      s.WriteInteger(3);
                      // Two values travel in one string: K1 stands between two characters of code
                      // 1, and the text Abc follows the second of them.
                      s.WriteString(QString(QChar(1)) + QStringLiteral("K1") + QChar(1) + QStringLiteral("Abc"));
                  }));
        seeds.Add("ellipse" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TEllipseObject ellipse(10, 10, 210, 110);
                      ellipse.SetFilled(true);
                      s.WriteObject(&ellipse);
                  }));
        seeds.Add("arcs" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TArcObject arc(0, 0, -50, 30);
                      s.WriteObject(&arc);
                      TArc2Object half(0, 0, 80, 40, true);
                      half.SetFilled(true);
                      s.WriteObject(&half);
                  }));
        seeds.Add("picture-in-picture" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TPictureInPicture frame(0, 0, 300, 200);
                      s.WriteObject(&frame);
                  }));
        seeds.Add("dimension" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TDimObject dim(0, 0, 0, 250, TDimObject::KVertical);
                      dim.SetTextPos(3);
                      s.WriteObject(&dim);
                  }));
        seeds.Add("level-marks" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TOrdinate0Object zero(0, 100);
                      s.WriteObject(&zero);
                      TOrdinateObject mark(40, -50);
                      s.WriteObject(&mark);
                  }));
        seeds.Add("dimensioning-aids" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TDimAidGrid grid(0, 0, 250, -150);
                      grid.SetGridDeltaY(40);
                      s.WriteObject(&grid);
                      TDimAidLine line(0, 0, 100, 100);
                      s.WriteObject(&line);
                  }));
        // The two points are locals declared before the group, so the group is destroyed first,
        // while they still exist. Their ids differ, which keeps the members distinguishable.
        seeds.Add("group" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TPointObject a(1, 1), b(5, 5);
                      a.SetId(4);
                      b.SetId(9);
                      std::unique_ptr<TGroupObject> group(TGroupObject::CreateFromObjects({&a, &b}));
                      s.WriteObject(group.get());
                  }));
        // Variant 3 gives case 1, the line, and variant 5 gives case 2, the rectangle. One
        // callback serves both, as the bytes are the same for the two classes: the common six
        // fields and two more integers. Only the variant tells Run which class to make.
        for (quint8 variant : {3, 5}) {
            seeds.Add(QStringLiteral("old-%1").arg(variant == 3 ? "line" : "rectangle") + suffix,
                      FuzzSeed(variant, z, [](TObjectStream &s) {
                          s.WriteInteger(7);
                          s.WriteInt16(-1);
                          s.WriteByte(255);
                          s.WriteInteger(10);
                          s.WriteInteger(11);
                          s.WriteWord(0);
                          s.WriteInteger(0);
                          s.WriteInteger(0);
                      }));
        }
    }
}

// Exercises an object that has been read. The class blocks are separate ifs and not an else chain,
// so an object that derives from several of the classes passes through each block that fits. Most
// results are dropped, since the calls are made for the work they do on values taken from the
// input. Several calls change the object, so their order matters.
void Use(TStreamableObject &object)
{
    // Comes first, so the object is stored and copied as it was read, before the calls below alter
    // it.
    StoreAndCopy(object);
    // An object that is not a TGraphObject is only stored and copied, as ReadObject may return
    // other registered classes too.
    if (auto *graph = dynamic_cast<TGraphObject *>(&object)) {
        TUpdateRegion region;
        graph->AddToUpdateRegion(region);
        graph->GetBoundsRecord();
        graph->GetIdStr();
        graph->GetPenStyle();
        graph->GetFontCharSet();
        graph->DistanceTo(3, 4);
        graph->IntersectsRect(QRect(0, 0, 50, 50), true);
        graph->GetRotation();
        graph->NormalizePenFontBrush();
        if (auto *line = dynamic_cast<TLineObject *>(graph)) {
            line->GetLength();
            line->GetBaseAlfaNatural();
            line->NormalizeRect();
        }
        if (auto *line = dynamic_cast<TPolyLineObject *>(graph)) {
            line->HasGlueVertexAt(QPoint(5, 5));
            // The glue call uses the same point as the cut, so it works on whatever the cut has
            // just left there.
            line->CutAt(QPoint(7, 3));
            line->GlueAt(QPoint(7, 3));
            line->IsCounterClockwise();
        }
        if (auto *polygon = dynamic_cast<TPolygonObject *>(graph)) {
            polygon->GetInnerPoint();
            polygon->IsAtPoint(5, 5);
            // Nested in the polygon block, so a zone gets the polygon calls as well as its own.
            if (auto *zone = dynamic_cast<TZoneWithBorderArea *>(graph)) {
                zone->GetBorderAreasArea();
                // The handle number is worked out from the current point count, so it follows the
                // size of the outline: 4 corners give 2 * 4 + 2 = 10.
                zone->DragHandle(2 * zone->GetPointCount() + 2, 5, 0, 0, 0, 0, 5);
            }
            // Splitting is limited to outlines of at most 63 points, which bounds its cost for one
            // input.
            if (polygon->GetPointCount() < 64) {
                // An almost level cut from (-40000, 3) to (40000, 7). It rises by 4 over 80000, so
                // it passes x = 0 at y = 5 and stays between 3 and 7 over its whole length. An
                // outline that spans that band is crossed, while one whose corners all have y of
                // 20 or more is not met.
                TPolyLineObject cutter(-40000, 3);
                cutter.AppendPoint(QPoint(40000, 7));
                // SplitBy fills the list with bare pointers that belong to this block, so they are
                // deleted after the call. An empty list needs no special case.
                std::vector<TGraphObject *> parts;
                polygon->SplitBy(cutter, parts);
                for (TGraphObject *part : parts)
                    delete part;
            }
        }
        if (auto *trapezium = dynamic_cast<TTrapeziumObject *>(graph))
            trapezium->DragHandle(1, 17, 0, 0, 0, 0, -9);
        // The text rectangle is asked for before the label is mirrored and moved, so it is worked
        // out from the position the label had until then.
        if (auto *label = dynamic_cast<TCustomLabelObject *>(graph)) {
            label->GetTextRect();
            label->MirrorH(0);
            label->TransformPosition(0, 0, 0, 1);
        }
        if (auto *text = dynamic_cast<TTextObject *>(graph))
            text->DragHandle(TTextObject::KTextGrip, 0, 0, 0, 0, 0, -50);
        if (auto *dim = dynamic_cast<TDimObject *>(graph)) {
            dim->GetText();
            dim->GetTextBox();
        }
        if (auto *grid = dynamic_cast<TDimAidGrid *>(graph)) {
            // Output values of NearestGridPoint, set to 0 so that they are defined whatever the
            // call does with them.
            qint32 d = 0, ox = 0, oy = 0;
            grid->NearestGridPoint(-7, 9, d, ox, oy);
        }
        // Mirroring and scaling change the geometry as a whole, so they come after the measuring
        // and the class blocks. Nothing is stored after them, so the changed coordinates are not
        // written out.
        graph->MirrorH(10);
        graph->ScaleBy(2, 2);
    }
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    // Reading and use share one guarded callback, so an exception from Use is handled in the same
    // way as one from the loading.
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        // Tested apart from bit 0, so it holds for both forms: variant 8 reads a current object
        // this way and variant 9 an older point. It has to be set before anything is read from the
        // stream.
        if (input.Variant & 8)
            stream->SetReadIndex(-1);
        if (input.Variant & 1) {
            std::unique_ptr<TGraphObject> object;
            // Builds a number from 0 to 7: bits 1-2 move down to bits 0-1, and bit 4 moves down to
            // bit 2. Variant 7 gives 3, the connector; 0x13 gives 1 + 4 = 5, the label; 0x17 gives
            // 3 + 4 = 7, the zone label. Bit 3 is left out because it selects the read index, and
            // bits 5-7 have no effect on the choice.
            switch (((input.Variant >> 1) & 3) | ((input.Variant >> 2) & 4)) {
            case 0: object = std::make_unique<TPointObject>(); break;
            case 1: object = std::make_unique<TLineObject>(); break;
            case 2: object = std::make_unique<TRectangleObject>(); break;
            case 3: object = std::make_unique<TConnector>(); break;
            case 4: object = std::make_unique<TTextObject>(); break;
            case 5: object = std::make_unique<TLabelObject>(); break;
            case 6: object = std::make_unique<TTextLabelObject>(); break;
            default: object = std::make_unique<TZoneLabelObject>(); break;
            }
            // The bytes do not say which class they belong to, so the object must exist with its
            // final class before loading. If LoadOld throws, the unique_ptr frees the half-filled
            // object and Use is not reached.
            object->LoadOld(*stream);
            FinishFuzzStream(*stream);
            Use(*object);
            return;
        }
        std::unique_ptr<TStreamableObject> object(stream->ReadObject());
        // The stream is finished before the object is used, in this form as in the older one, so
        // Use does not begin until the reading has ended without an exception.
        FinishFuzzStream(*stream);
        // ReadObject can give null, and Use takes a reference, so the test has to come first.
        if (object)
            Use(*object);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
