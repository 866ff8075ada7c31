/*
 * Builds the text pieces that the hints of drawn shapes are put together from. Two replaceable
 * look-ups turn a class number into a caption or a hint, and the position heads join that caption
 * with coordinates that pass first through the object's layer and then through MetresText.
 */
#include "graph/objects/ShapeHints.h"

#include "graph/objects/CustomLayer.h"
#include "graph/objects/GraphObject.h"
#include "lib/text/NumberedTexts.h"

std::function<QString(qint32)> &ObjClassCaptionLookup()
{
    // Created on the first call, so a look-up can be installed during static initialisation;
    // callers assign through the returned reference.
    static std::function<QString(qint32)> lookup;
    return lookup;
}

QString ObjClassCaption(qint32 objClass)
{
    const auto &lookup = ObjClassCaptionLookup();
    return lookup ? lookup(objClass) : QString();
}

std::function<QString(qint32)> &ObjClassHintLookup()
{
    static std::function<QString(qint32)> lookup;
    return lookup;
}

QString ObjClassHint(qint32 objClass)
{
    const auto &lookup = ObjClassHintLookup();
    return lookup ? lookup(objClass) : QString();
}

QString MetresText(double units) { return FormatReal(0, 2, units / 100.0).trimmed(); }

qint32 ShownX(const TGraphObject &object, qint32 x)
{
    const TCustomLayer *layer = object.GetLayer();
    return layer ? layer->DisplayX(x) : x;
}

qint32 ShownY(const TGraphObject &object, qint32 y)
{
    const TCustomLayer *layer = object.GetLayer();
    // Without a layer Y is negated, so 250 shows as -250; the lowest qint32 has no positive
    // counterpart, hence the 64-bit step.
    return layer ? layer->DisplayY(y) : qint32(-qint64(y));
}

QString LayerHintTail(const TGraphObject &object)
{
    return QStringLiteral("  ") + LoadNumberedText(68181) + QStringLiteral(": !B") + object.LayerNameAndState() +
           QStringLiteral("!b");
}

QString PositionHint(const TGraphObject &object)
{
    return ObjClassCaption(object.GetObjClass()) + QStringLiteral("  X=") + MetresText(ShownX(object, object.GetX())) +
           QStringLiteral("  Y=") + MetresText(ShownY(object, object.GetY()));
}

QString PositionOffsetHint(const TGraphObject &object, double dx, double dy)
{
    return PositionHint(object) + QStringLiteral("  dX=") + MetresText(dx) + QStringLiteral("  dY=") + MetresText(dy);
}
