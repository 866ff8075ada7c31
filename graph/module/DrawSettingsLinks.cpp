/*
 * Holds the link accessors that do more than pass a value on. Levels are clamped and their "not
 * given" state is translated, pen style and line width of a dragged outline push each other back
 * to 0, and a new auto connect distance is followed by a second config call so that it takes
 * effect.
 */
#include "graph/module/DrawSettingsLinks.h"

#include "lib/numbers/UndefinedValues.h"

ZRG_STREAM_CLASS_INHERITED(TGlobalDrawConfigLink, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TDrawWndConfigLink, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TPictureLayOutLink, TPageLayOutLink)

namespace {
// 255 is the level's "not given" value.
qint32 LevelOut(quint8 level) { return level == 255 ? UndefInt : qint32(level); }
} // namespace

qint32 TGlobalDrawConfigLink::GetD_LightGrayLevel() const { return LevelOut(GlobalDrawConfig().GetD_LightGrayLevel()); }

void TGlobalDrawConfigLink::SetD_LightGrayLevel(qint32 value)
{
    // An undefined input leaves the stored level alone. Otherwise 130 is stored as 100 and -5 as
    // 0, so 255 cannot be written back through here.
    if (!IsUndefinedInt(value))
        GlobalDrawConfig().SetD_LightGrayLevel(quint8(qBound(0, value, 100)));
}

qint32 TGlobalDrawConfigLink::GetD_InactiveLevel() const { return LevelOut(GlobalDrawConfig().GetD_InactiveLevel()); }

void TGlobalDrawConfigLink::SetD_InactiveLevel(qint32 value)
{
    if (!IsUndefinedInt(value))
        GlobalDrawConfig().SetD_InactiveLevel(quint8(qBound(0, value, 100)));
}

void TGlobalDrawConfigLink::SetMovingObjectPenStyle(qint32 value)
{
    TGlobalDrawConfig &config = GlobalDrawConfig();
    config.SetMovingObjectPenStyle(value);
    // A style of 0 or below keeps the width, so style 0 and width 0 can stand together.
    if (value > 0)
        config.SetMovingObjectLineWidth(0);
}

void TGlobalDrawConfigLink::SetMovingObjectLineWidth(qint32 value)
{
    TGlobalDrawConfig &config = GlobalDrawConfig();
    config.SetMovingObjectLineWidth(value);
    if (value > 0)
        config.SetMovingObjectPenStyle(0);
}

void TGlobalDrawConfigLink::SetDefaultAutoConnectDist(qint32 value)
{
    TGlobalDrawConfig &config = GlobalDrawConfig();
    config.SetDefaultAutoConnectDist(value);
    // Taken into the connect distance while connection support is on.
    config.SetConnSupport(config.GetStoredConnSupport());
}

void TPictureLayOutLink::SetColorMode(qint32 value)
{
    if (TPictureLayOut *layOut = PictureLayOut())
        layOut->SetColorMode(value);
}
