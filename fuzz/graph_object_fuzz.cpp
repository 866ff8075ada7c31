// A drawing object's record as it heads every object of a drawing in project files, the drawing
// clipboard and block catalogues, or an entry of the colour catalogue: a polymorphic object (registration code and record, its data
// object and owned labels included), plain and compressed. Variants (low bit of the first byte):
// 0 the current form through the object stream, 1 the older form of a point. An object read must
// write, copy and measure itself.
#include "FuzzSupport.h"

#include "graph/GraphObject.h"
#include "graph/GraphRegistration.h"
#include "graph/MoveScaleObjects.h"
#include "graph/PointObject.h"
#include "graph/QXColor.h"
#include "graph/UpdateRegion.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"

#include <memory>

namespace {

void Init()
{
    RegisterLibClasses();
    RegisterGraphClasses();
}

void Seeds(TFuzzSeeds &seeds)
{
    for (bool z : {false, true}) {
        const QString suffix = z ? QStringLiteral("-z") : QString();
        seeds.Add("point" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TPointObject point(5, -7);
                      point.SetId(3);
                      s.WriteObject(&point);
                  }));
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
        seeds.Add("point-old" + suffix, FuzzSeed(1, z, [](TObjectStream &s) {
                      s.WriteInteger(7);
                      s.WriteInt16(-1);
                      s.WriteByte(255);
                      s.WriteInteger(10);
                      s.WriteInteger(11);
                      s.WriteWord(0x00C0);
                  }));
    }
}

void Use(TStreamableObject &object)
{
    TObjectStream out;
    object.Store(out);
    std::unique_ptr<TStreamableObject> copy(object.MakeCopy());
    if (auto *graph = dynamic_cast<TGraphObject *>(&object)) {
        TUpdateRegion region;
        graph->AddToUpdateRegion(region);
        graph->GetBoundsRecord();
        graph->GetIdStr();
        graph->GetPenStyle();
        graph->GetFontCharSet();
        graph->ScaleBy(2, 2);
    }
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        if (input.Variant & 1) {
            TPointObject point;
            point.LoadOld(*stream);
            FinishFuzzStream(*stream);
            Use(point);
            return;
        }
        std::unique_ptr<TStreamableObject> object(stream->ReadObject());
        FinishFuzzStream(*stream);
        if (object)
            Use(*object);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
