/*
 * Builds the texts that shape hints share: class captions, lengths, coordinates and the layer
 * line. Class texts come from two lookups that are set from outside, and coordinates are shown
 * relative to the zero point of the object's drawing.
 */
#include "graph/ShapeHints.h"

#include "graph/GraphObject.h"
#include "graph/Layer.h"
#include "graph/VectPicture.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"

namespace {

const TVectPicture *PictureOf(const TGraphObject &object)
{
    // The result is null when the object has no layer or its layer is not a TLayer.
    const auto *layer = dynamic_cast<const TLayer *>(object.GetLayer());
    return layer ? layer->GetVectPicture() : nullptr;
}

} // namespace

std::function<QString(qint32)> &ObjClassCaptionLookup()
{
    // Created on first use, so it can be set at any point of start-up. Until then captions are
    // empty.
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

// There are 100 units to a metre, so 250 units are formatted as 2.5 with two decimals.
QString MetresText(double units) { return FormatReal(0, 2, units / 100.0).trimmed(); }

qint32 ShownX(const TGraphObject &object, qint32 x)
{
    const TVectPicture *picture = PictureOf(object);
    // With the zero point at 200, x = 500 is shown as 300. Without a drawing x stays as it is.
    return picture ? x - picture->GetZeroX() : x;
}

qint32 ShownY(const TGraphObject &object, qint32 y)
{
    const TVectPicture *picture = PictureOf(object);
    return picture ? y - picture->GetZeroY() : y;
}

QString LayerHintTail(const TGraphObject &object)
{
    return QStringLiteral("  ") + LoadNumberedText(68181) + QStringLiteral(": !B") + object.LayerNameAndState() +
           QStringLiteral("!b");
}
