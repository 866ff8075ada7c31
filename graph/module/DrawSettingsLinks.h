/*
 * Makes settings reachable by name: the Q_PROPERTY lines publish them through Qt's meta object,
 * and their READ and WRITE functions pass the access on to the settings object. Short macros
 * generate the accessor pairs that need no extra step and are undefined again after use. Accessors
 * that clamp, couple two settings or need a follow-up call are written out by hand. The links
 * declared here keep no copy of a setting, so a value changed elsewhere shows at the next read.
 */
#pragma once
// What the property fields of the drawing settings records read and write: the editor-wide
// settings (TGlobalDrawConfigLink, always GlobalDrawConfig()), one window settings object
// (TDrawWndConfigLink) and one plot layout (TPictureLayOutLink, over the page layout's own link).
// A link without its object reads undefined values and ignores writes.
#include "graph/config/DrawConfig.h"
#include "graph/plotting/PictureLayOut.h"
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "tables/DM_Printing.h"

#include <QPointer>

// Holds no pointer to a target: two links of this type work on the same settings, and a change
// through one is seen by the other at once.
class TGlobalDrawConfigLink : public TLinesItem {
    // LightGrayLevel and InactiveLevel have no WRITE, so by name they can be read but not set; the
    // D_ properties beside them take the writes.
    Q_GADGET
    Q_PROPERTY(qint32 SelectorColor READ GetSelectorColor WRITE SetSelectorColor)
    Q_PROPERTY(qint32 ConnectorPenColor READ GetConnectorPenColor WRITE SetConnectorPenColor)
    Q_PROPERTY(qint32 ConnectorBrushColor READ GetConnectorBrushColor WRITE SetConnectorBrushColor)
    Q_PROPERTY(qint32 FoundObjectColor READ GetFoundObjectColor WRITE SetFoundObjectColor)
    Q_PROPERTY(qint32 FoundSelObjectColor READ GetFoundSelObjectColor WRITE SetFoundSelObjectColor)
    Q_PROPERTY(qint32 SelectedObjectColor READ GetSelectedObjectColor WRITE SetSelectedObjectColor)
    Q_PROPERTY(qint32 GridColor READ GetGridColor WRITE SetGridColor)
    Q_PROPERTY(qint32 ThreadCursorColor READ GetThreadCursorColor WRITE SetThreadCursorColor)
    Q_PROPERTY(qint32 GroupFrameColor READ GetGroupFrameColor WRITE SetGroupFrameColor)
    Q_PROPERTY(qint32 MovingObjectColor READ GetMovingObjectColor WRITE SetMovingObjectColor)
    Q_PROPERTY(qint32 MovingObjectPenStyle READ GetMovingObjectPenStyle WRITE SetMovingObjectPenStyle)
    Q_PROPERTY(qint32 MovingObjectLineWidth READ GetMovingObjectLineWidth WRITE SetMovingObjectLineWidth)
    Q_PROPERTY(qint32 DefMonoColor READ GetDefMonoColor WRITE SetDefMonoColor)
    Q_PROPERTY(qint32 DefRipPaintMode READ GetDefRipPaintMode WRITE SetDefRipPaintMode)
    Q_PROPERTY(qint32 DefColorMode READ GetDefColorMode WRITE SetDefColorMode)
    Q_PROPERTY(qint32 LightGrayLevel READ GetLightGrayLevel)
    Q_PROPERTY(qint32 D_LightGrayLevel READ GetD_LightGrayLevel WRITE SetD_LightGrayLevel)
    Q_PROPERTY(qint32 InactiveLevel READ GetInactiveLevel)
    Q_PROPERTY(qint32 D_InactiveLevel READ GetD_InactiveLevel WRITE SetD_InactiveLevel)
    Q_PROPERTY(bool SelInWindow READ GetSelInWindow WRITE SetSelInWindow)
    Q_PROPERTY(bool ThreadCursor READ GetThreadCursor WRITE SetThreadCursor)
    Q_PROPERTY(bool DrawInsertingObject READ GetDrawInsertingObject WRITE SetDrawInsertingObject)
    Q_PROPERTY(bool MouseWheelScroll READ GetMouseWheelScroll WRITE SetMouseWheelScroll)
    Q_PROPERTY(bool ConnSupport READ GetConnSupport WRITE SetConnSupport)
    Q_PROPERTY(bool Orto READ GetOrto WRITE SetOrto)
    Q_PROPERTY(qint32 MaxSelectDist READ GetMaxSelectDist WRITE SetMaxSelectDist)
    Q_PROPERTY(qint32 MaxGluDist READ GetMaxGluDist WRITE SetMaxGluDist)
    Q_PROPERTY(qint32 DefaultAutoConnectDist READ GetDefaultAutoConnectDist WRITE SetDefaultAutoConnectDist)
    Q_PROPERTY(qint32 DrawDelay READ GetDrawDelay WRITE SetDrawDelay)
    Q_PROPERTY(qint32 PanTimerInterval READ GetPanTimerInterval WRITE SetPanTimerInterval)
    Q_PROPERTY(qint32 IgnoreDistance READ GetIgnoreDistance WRITE SetIgnoreDistance)
    Q_PROPERTY(qint32 MaxUndoLimit READ GetMaxUndoLimit WRITE SetMaxUndoLimit)
    Q_PROPERTY(qint32 StartInvalidateNo READ GetStartInvalidateNo WRITE SetStartInvalidateNo)
    Q_PROPERTY(qint32 MinScreenTextHeigh_cm READ GetMinScreenTextHeigh_cm WRITE SetMinScreenTextHeigh_cm)
    Q_PROPERTY(qint32 MinConnScale READ GetMinConnScale WRITE SetMinConnScale)
    Q_PROPERTY(qint32 MinSimpleScale READ GetMinSimpleScale WRITE SetMinSimpleScale)
    Q_PROPERTY(qint32 ConSize READ GetConSize WRITE SetConSize)
    Q_PROPERTY(qint32 SelectorSize READ GetSelectorSize WRITE SetSelectorSize)
    Q_PROPERTY(qint32 MinLabelLen READ GetMinLabelLen WRITE SetMinLabelLen)
    Q_PROPERTY(qint32 LabelMargin READ GetLabelMargin WRITE SetLabelMargin)
    Q_PROPERTY(qint32 DimOver READ GetDimOver WRITE SetDimOver)
    Q_PROPERTY(qint32 DimLineDist READ GetDimLineDist WRITE SetDimLineDist)
    Q_PROPERTY(qint32 DimTextDist READ GetDimTextDist WRITE SetDimTextDist)
    ZRG_LINES_ITEM()
public:
// Builds an accessor pair by pasting the name: ZRG_GDC_VALUE(bool, Orto) gives GetOrto() and
// SetOrto(bool). The getter converts explicitly, so the config may keep the value in another
// integer type or an enum. The setter passes the value on as it is, with no range check and no
// test for undefined.
#define ZRG_GDC_VALUE(Type, Name)                                                                                     \
    Type Get##Name() const { return Type(GlobalDrawConfig().Get##Name()); }                                           \
    void Set##Name(Type value) { GlobalDrawConfig().Set##Name(value); }
    // The levels, the moving outline's style and width, the connection support and the auto
    // connect distance are missing from this list because they have their own functions below;
    // adding one here would define it twice.
    ZRG_GDC_VALUE(qint32, SelectorColor)
    ZRG_GDC_VALUE(qint32, ConnectorPenColor)
    ZRG_GDC_VALUE(qint32, ConnectorBrushColor)
    ZRG_GDC_VALUE(qint32, FoundObjectColor)
    ZRG_GDC_VALUE(qint32, FoundSelObjectColor)
    ZRG_GDC_VALUE(qint32, SelectedObjectColor)
    ZRG_GDC_VALUE(qint32, GridColor)
    ZRG_GDC_VALUE(qint32, ThreadCursorColor)
    ZRG_GDC_VALUE(qint32, GroupFrameColor)
    ZRG_GDC_VALUE(qint32, MovingObjectColor)
    ZRG_GDC_VALUE(qint32, DefMonoColor)
    ZRG_GDC_VALUE(qint32, DefRipPaintMode)
    ZRG_GDC_VALUE(qint32, DefColorMode)
    ZRG_GDC_VALUE(bool, SelInWindow)
    ZRG_GDC_VALUE(bool, ThreadCursor)
    ZRG_GDC_VALUE(bool, DrawInsertingObject)
    ZRG_GDC_VALUE(bool, MouseWheelScroll)
    ZRG_GDC_VALUE(bool, Orto)
    ZRG_GDC_VALUE(qint32, MaxSelectDist)
    ZRG_GDC_VALUE(qint32, MaxGluDist)
    ZRG_GDC_VALUE(qint32, DrawDelay)
    ZRG_GDC_VALUE(qint32, PanTimerInterval)
    ZRG_GDC_VALUE(qint32, IgnoreDistance)
    ZRG_GDC_VALUE(qint32, MaxUndoLimit)
    ZRG_GDC_VALUE(qint32, StartInvalidateNo)
    ZRG_GDC_VALUE(qint32, MinScreenTextHeigh_cm)
    ZRG_GDC_VALUE(qint32, MinConnScale)
    ZRG_GDC_VALUE(qint32, MinSimpleScale)
    ZRG_GDC_VALUE(qint32, ConSize)
    ZRG_GDC_VALUE(qint32, SelectorSize)
    ZRG_GDC_VALUE(qint32, MinLabelLen)
    ZRG_GDC_VALUE(qint32, LabelMargin)
    ZRG_GDC_VALUE(qint32, DimOver)
    ZRG_GDC_VALUE(qint32, DimLineDist)
    ZRG_GDC_VALUE(qint32, DimTextDist)
#undef ZRG_GDC_VALUE
    qint32 GetLightGrayLevel() const { return GlobalDrawConfig().GetLightGrayLevel(); }
    // Gives the level as it was set, with 255 turned into the undefined value, while
    // GetLightGrayLevel() hands out the config's answer unconverted.
    qint32 GetD_LightGrayLevel() const;
    void SetD_LightGrayLevel(qint32 value);
    qint32 GetInactiveLevel() const { return GlobalDrawConfig().GetInactiveLevel(); }
    // Same conversion as for the light gray level: a stored 40 reads as 40, a stored 255 as
    // undefined.
    qint32 GetD_InactiveLevel() const;
    void SetD_InactiveLevel(qint32 value);
    // A dragged outline is either wide or patterned: a width above 0 makes the pen solid, a
    // pattern above 0 the width 0.
    qint32 GetMovingObjectPenStyle() const { return GlobalDrawConfig().GetMovingObjectPenStyle(); }
    // With width 3 stored, writing style 2 leaves style 2 and width 0; writing style 0 leaves the
    // width at 3.
    void SetMovingObjectPenStyle(qint32 value);
    qint32 GetMovingObjectLineWidth() const { return GlobalDrawConfig().GetMovingObjectLineWidth(); }
    // With style 2 stored, writing width 3 leaves width 3 and style 0. When both are written with
    // positive values the later write wins, so the order of writes matters.
    void SetMovingObjectLineWidth(qint32 value);
    // The editor's connect distance follows both.
    bool GetConnSupport() const { return GlobalDrawConfig().GetConnSupport(); }
    void SetConnSupport(bool value) { GlobalDrawConfig().SetConnSupport(value); }
    qint32 GetDefaultAutoConnectDist() const { return GlobalDrawConfig().GetDefaultAutoConnectDist(); }
    // Stores the distance and then sets the connection support again from its stored flag, a
    // second step the macro could not supply.
    void SetDefaultAutoConnectDist(qint32 value);
};

// Works on one object named by Config, so two links can show the settings of two windows.
class TDrawWndConfigLink : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 Scale READ GetScale WRITE SetScale)
    Q_PROPERTY(qint32 Grid_cm READ GetGrid_cm WRITE SetGrid_cm)
    Q_PROPERTY(qint32 Snap_cm READ GetSnap_cm WRITE SetSnap_cm)
    Q_PROPERTY(bool ShowGrid READ GetShowGrid WRITE SetShowGrid)
    Q_PROPERTY(bool HRulerVisible READ GetHRulerVisible WRITE SetHRulerVisible)
    Q_PROPERTY(bool VRulerVisible READ GetVRulerVisible WRITE SetVRulerVisible)
    Q_PROPERTY(bool SnapOn READ GetSnapOn WRITE SetSnapOn)
    Q_PROPERTY(bool ShowCords READ GetShowCords WRITE SetShowCords)
    Q_PROPERTY(bool GrayPrevPicture READ GetGrayPrevPicture WRITE SetGrayPrevPicture)
    Q_PROPERTY(bool SynchroPrevPicture READ GetSynchroPrevPicture WRITE SetSynchroPrevPicture)
    ZRG_LINES_ITEM()
public:
    // The link does not own the object. QPointer turns null when the config is destroyed, so a
    // link that outlives it falls back to the undefined values instead of reaching freed memory.
    // Assign it before fields are read or written.
    QPointer<TDrawWndConfig> Config;
// Undefined is what the getter returns without a Config. A bool has no spare value for this, so
// the switches give false, which a reader cannot tell from a switch that is really off.
#define ZRG_DWC_VALUE(Type, Name, Undefined)                                                                          \
    Type Get##Name() const { return Config ? Config->Get##Name() : Undefined; }                                       \
    void Set##Name(Type value)                                                                                        \
    {                                                                                                                 \
        if (Config)                                                                                                   \
            Config->Set##Name(value);                                                                                 \
    }
    // Nothing is clamped here: a scale or grid width of 0 or below reaches the config's setter as
    // it is.
    ZRG_DWC_VALUE(qint32, Scale, UndefInt)
    ZRG_DWC_VALUE(qint32, Grid_cm, UndefInt)
    ZRG_DWC_VALUE(qint32, Snap_cm, UndefInt)
    ZRG_DWC_VALUE(bool, ShowGrid, false)
    ZRG_DWC_VALUE(bool, HRulerVisible, false)
    ZRG_DWC_VALUE(bool, VRulerVisible, false)
    ZRG_DWC_VALUE(bool, SnapOn, false)
    ZRG_DWC_VALUE(bool, ShowCords, false)
    ZRG_DWC_VALUE(bool, GrayPrevPicture, false)
    ZRG_DWC_VALUE(bool, SynchroPrevPicture, false)
#undef ZRG_DWC_VALUE
};

// The page layout link with the plot's own values (a plain page layout has none of them).
class TPictureLayOutLink : public TPageLayOutLink {
    Q_GADGET
    Q_PROPERTY(qint32 Scale READ GetScale WRITE SetScale)
    Q_PROPERTY(qint32 StandardScale READ GetStandardScale WRITE SetStandardScale)
    Q_PROPERTY(bool PlotAll READ GetPlotAll WRITE SetPlotAll)
    Q_PROPERTY(bool PlotWindow READ GetPlotWindow WRITE SetPlotWindow)
    Q_PROPERTY(qint32 ColorMode READ GetColorMode WRITE SetColorMode)
    Q_PROPERTY(bool ShowPageNumbers READ GetShowPageNumbers WRITE SetShowPageNumbers)
    Q_PROPERTY(bool ShowPagenation READ GetShowPagenation WRITE SetShowPagenation)
    ZRG_LINES_ITEM()
public:
    // Cast again at each call, because the inherited LayOut can be null or another kind of layout.
    // Both cases give null here, and the accessors below then return undefined values and drop
    // writes.
    TPictureLayOut *PictureLayOut() const { return qobject_cast<TPictureLayOut *>(LayOut.data()); }
// These accessors use the layout's members directly, so Name must be an accessible member of
// TPictureLayOut and no setter of the layout runs on a write. Writing PlotAll, for example, does
// not touch PlotWindow.
#define ZRG_PLO_VALUE(Type, Name, Undefined)                                                                          \
    Type Get##Name() const { return PictureLayOut() ? PictureLayOut()->Name : Undefined; }                            \
    void Set##Name(Type value)                                                                                        \
    {                                                                                                                 \
        if (TPictureLayOut *layOut = PictureLayOut())                                                                 \
            layOut->Name = value;                                                                                     \
    }
    ZRG_PLO_VALUE(qint32, Scale, UndefInt)
    ZRG_PLO_VALUE(qint32, StandardScale, UndefInt)
    ZRG_PLO_VALUE(bool, PlotAll, false)
    ZRG_PLO_VALUE(bool, PlotWindow, false)
    ZRG_PLO_VALUE(bool, ShowPageNumbers, false)
    ZRG_PLO_VALUE(bool, ShowPagenation, false)
#undef ZRG_PLO_VALUE
    qint32 GetColorMode() const { return PictureLayOut() ? PictureLayOut()->GetColorMode() : UndefInt; }
    // Kept out of the list above because the color mode goes through the layout's own getter and
    // setter, not through a plain member.
    void SetColorMode(qint32 value);
};
