// The picture record of a drawing as project files, result files and block catalogues hold it,
// with its layer records and the objects of every registered drawing class, plain and compressed.
// Variants (low bits of the first byte): 0 the current form, 1 the result form, 2 the older form,
// 3 the current form from a stream written under an older signature. A drawing read must number
// and write itself again.
#include "FuzzSupport.h"

#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/GraphRegistration.h"
#include "graph/objects/GroupObject.h"
#include "graph/shapes/PointObject.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"

#include <memory>

namespace {

void Init()
{
    RegisterLibClasses();
    RegisterGraphClasses();
}

// A drawing with views, a zero point, a predefined layer, a group and points on every layer.
void FillDrawing(TVectPicture &picture)
{
    picture.SetNameStr(QStringLiteral("Strangschema"));
    picture.SetStoreViews(true);
    picture.Views()->push_back(TView{QStringLiteral("Alles"), {-500, -400, 500, 400}});
    picture.SetZeroPoint(120, -80);
    auto *pipes = new TLayer();
    pipes->SetName(QStringLiteral("Rohre"));
    picture.AddLayer(pipes);
    auto *predefined = new TLayer(12);
    predefined->SetNeedStoreForRes(false);
    picture.AddLayer(predefined);
    auto *a = new TPointObject(10, 20);
    auto *b = new TPointObject(-30, 40);
    picture.Layer(0)->AddObject(a);
    pipes->AddObject(b);
    predefined->AddObject(new TPointObject(5, 5));
    picture.ConnectorLayer()->AddObject(new TPointObject(0, 0));
    auto *group = new TGroupObject(-30, 20);
    picture.GroupLayer()->AddObject(group);
    group->AddMember(a);
    group->AddMember(b);
}

void WriteShort(TObjectStream &s, const QByteArray &text)
{
    s.WriteByte(quint8(text.size()));
    s.Write(text.constData(), text.size());
}

void WriteOldLayer(TObjectStream &s, const QByteArray &name, bool withPoint)
{
    WriteShort(s, name);
    s.WriteInt16(0);
    QByteArray font(32, '\0');
    font[0] = 5;
    font.replace(1, 5, "Arial");
    s.Write(font.constData(), font.size());
    s.WriteInt16(10);
    s.WriteByte(2);
    for (bool b : {false, true, true, true})
        s.WriteBoolean(b);
    s.WriteWord(0x1FFF);
    s.WriteInteger(0xFF);
    s.WriteInteger(0xFFFFFF);
    s.WriteInt16(3);
    s.WriteByte(0);
    s.WriteByte(0);
    s.WriteBoolean(withPoint);
    s.WriteBoolean(true);
    if (withPoint) {
        // The older collection: compact count, capacity and delta, a point by its short code in
        // the older object form, then Duplicates and Unsorted.
        s.WriteInt16(1);
        s.WriteInt16(50);
        s.WriteInt16(10);
        s.WriteInt16(qint16(TPointObject::KCode));
        s.WriteInteger(4);
        s.WriteInt16(-1);
        s.WriteByte(255);
        s.WriteInteger(7);
        s.WriteInteger(8);
        s.WriteWord(0);
        s.WriteBoolean(true);
        s.WriteBoolean(false);
    }
}

void Seeds(TFuzzSeeds &seeds)
{
    seeds.AddPlainAndCompressed(QStringLiteral("new"), 0, [](TObjectStream &s) {
        TVectPicture picture;
        picture.StoreToStream(s);
    });
    seeds.AddPlainAndCompressed(QStringLiteral("drawing"), 0, [](TObjectStream &s) {
        TVectPicture picture;
        FillDrawing(picture);
        qint32 counter = 1;
        picture.NumberAndStore(s, counter);
    });
    seeds.AddPlainAndCompressed(QStringLiteral("result"), 1, [](TObjectStream &s) {
        TVectPicture picture;
        FillDrawing(picture);
        qint32 counter = 1;
        picture.AssignIndexes(counter);
        s.SetResultForm(true);
        picture.StoreAsResult(s);
    });
    seeds.AddPlainAndCompressed(QStringLiteral("older"), 2, [](TObjectStream &s) {
        WriteShort(s, "Altbau");
        s.WriteInteger(32000);
        s.WriteInteger(32000);
        WriteOldLayer(s, "L", false);
        WriteOldLayer(s, "G", false);
        s.WriteInt16(2);
        s.WriteInteger(50);
        s.WriteInteger(60);
        WriteOldLayer(s, "Rohre", true);
        WriteOldLayer(s, "0", false);
    });
    seeds.AddPlainAndCompressed(QStringLiteral("older-signature"), 3, [](TObjectStream &s) {
        TVectPicture picture;
        FillDrawing(picture);
        s.SetReadIndex(-1);
        qint32 counter = 1;
        picture.NumberAndStore(s, counter);
    });
}

void Use(TVectPicture &picture)
{
    picture.AfterLoad();
    picture.ResolveAfterLoad();
    qint32 counter = 1;
    TObjectStream out;
    picture.NumberAndStore(out, counter);
    TObjectStream result;
    result.SetResultForm(true);
    picture.StoreAsResult(result);
    picture.RepairLayerNames();
    picture.ScaleAll(2, 2);
    picture.MoveAll(10, -10);
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        const quint8 variant = input.Variant & 3;
        stream->SetResultForm(variant == 1);
        if (variant == 3)
            stream->SetReadIndex(-1);
        std::unique_ptr<TVectPicture> picture(variant == 2 ? TVectPicture::LoadOldFromStream(nullptr, *stream)
                                                           : TVectPicture::LoadFromStream(nullptr, *stream));
        FinishFuzzStream(*stream);
        Use(*picture);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
