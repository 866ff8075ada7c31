#pragma once
// The settings of a drawing layer: its default pen, brush and font, switches for showing,
// printing, editing and storing. Used alone for copies of layer settings; TLayer adds the objects.
// Ids: user layers negative (a new layer -1000), the default layer 0 ("0"), predefined layers
// positive.
//
// Flag word: 0x0001 visible, 0x0002 frozen, 0x0004 printable, 0x0008 removable, 0x0010 stored in
// result files, 0x0020 objects stored with the layer, 0x0040 GL-visible, 0x0080 inactive, 0x0100
// painted in the active part, 0x0200 not stored, 0x4000 counts as empty, 0x8000 creates an added
// DXF layer. A new layer has 0x004D.
//
// Record (current form): int32 Id, [Id < 0] string Name, int32 Number, string FontName, int32
// FontSize, byte FontStyle, byte FontCharSet, 2 bytes EditOptions, int32 PenColor, int32
// BrushColor, int32 PenWidth, byte PenStyle, byte BrushStyle, int16 flag word. In a stream written
// under an older signature (negative signature index) non-negative Ids are in the older numbering
// (graph/objects/LayerIds) both ways.
#include "lib/items/LinesItem.h"

#include <unordered_set>
#include <vector>

// Bit n of EditOptions is option n.
enum TLayerEditOptions : quint8 {
    leName, lePenColor, lePenStyle, le_PenWidth, leBrushColor, leBrushStyle, leFontName, leFontStyle, leFontSize,
    leVisible, lePrintable, leFrozen, leGLVisible
};
using TLayerEditOptionsSet = quint16;

class TGraphObject;
class TObjectHost;
class TPictureViews;

class TCustomLayer : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString Name READ GetName WRITE SetName)
    Q_PROPERTY(QString NameAndState READ GetNameAndState)
    Q_PROPERTY(bool FVisible READ GetFVisible WRITE SetFVisible)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(bool VisibleOnDXFDWG READ GetFVisible)
    Q_PROPERTY(bool FActive READ GetFActive WRITE SetFActive)
    Q_PROPERTY(bool Active READ GetActive WRITE SetActive)
    Q_PROPERTY(bool DontStore READ GetDontStore WRITE SetDontStore)
    Q_PROPERTY(bool DontStoreForRes READ GetDontStoreForRes)
    Q_PROPERTY(bool DontPaintInActivePart READ GetDontPaintInActivePart WRITE SetDontPaintInActivePart)
    Q_PROPERTY(bool GLVisible READ GetGLVisible WRITE SetGLVisible)
    Q_PROPERTY(bool Frozen READ GetFrozen WRITE SetFrozen)
    Q_PROPERTY(bool Printable READ GetPrintable WRITE SetPrintable)
    Q_PROPERTY(bool CanRemove READ GetCanRemove WRITE SetCanRemove)
    Q_PROPERTY(bool UserLayer READ GetUserLayer)
    Q_PROPERTY(bool NeedStoreForRes READ GetNeedStoreForRes WRITE SetNeedStoreForRes)
    Q_PROPERTY(bool StoreGraphObjects READ GetStoreGraphObjects WRITE SetStoreGraphObjects)
    Q_PROPERTY(bool TreatAsAmpty READ GetTreatAsAmpty WRITE SetTreatAsAmpty)
    Q_PROPERTY(bool CreateAddDXFLAyer READ GetCreateAddDXFLAyer WRITE SetCreateAddDXFLAyer)
    Q_PROPERTY(qint32 EditOptions READ GetEditOptionsInt WRITE SetEditOptionsInt)
    Q_PROPERTY(qint32 PenColor READ GetPenColor WRITE SetPenColor)
    Q_PROPERTY(qint32 BrushColor READ GetBrushColor WRITE SetBrushColor)
    Q_PROPERTY(qint32 DXFDWGPenColor READ GetDXFDWGPenColor)
    Q_PROPERTY(qint32 DXFDWGBrushColor READ GetDXFDWGBrushColor)
    Q_PROPERTY(qint32 PenWidth READ GetPenWidth WRITE SetPenWidth)
    Q_PROPERTY(qint32 PenWidth_cm READ GetPenWidth_cm WRITE SetPenWidth_cm)
    Q_PROPERTY(qint32 PenStyle READ GetPenStyle WRITE SetPenStyle)
    Q_PROPERTY(qint32 BrushStyle READ GetBrushStyle WRITE SetBrushStyle)
    Q_PROPERTY(QString FontName READ GetFontName WRITE SetFontName)
    Q_PROPERTY(qint32 FontSize READ GetFontSize WRITE SetFontSize)
    Q_PROPERTY(qint32 FontSize_cm READ GetFontSize_cm WRITE SetFontSize_cm)
    Q_PROPERTY(qint32 FontStyle READ GetFontStyle WRITE SetFontStyle)
    Q_PROPERTY(qint32 FontCharSet READ GetFontCharSet WRITE SetFontCharSet)
    Q_PROPERTY(qint32 Id READ GetId WRITE SetId)
    ZRG_LINES_ITEM()
public:
    static constexpr quint16 lfVisible = 0x0001, lfFrozen = 0x0002, lfPrintable = 0x0004, lfCanRemove = 0x0008,
                             lfNeedStoreForRes = 0x0010, lfStoreGraphObjects = 0x0020, lfGLVisible = 0x0040,
                             lfInactive = 0x0080, lfPaintInActivePart = 0x0100, lfDontStore = 0x0200,
                             lfTreatAsAmpty = 0x4000, lfCreateAddDXFLAyer = 0x8000;
    static constexpr quint16 KDefaultFlags = 0x004D;
    static constexpr qint32 KNewLayerId = -1000;

    TCustomLayer();
    ~TCustomLayer() override;

    // The current record; the flag word read replaces every flag.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // The older form of a settings-only layer: the current fields without Id mapping.
    virtual void LoadOld(TObjectStream &stream);

    // Id 0 gives "0"; otherwise the layer's own name.
    QString GetName() const;
    // User layers keep the trimmed value; other layers clear their own name.
    void SetName(const QString &value);
    // The name, then " - !BEingefroren!b" when frozen.
    QString GetNameAndState() const;
    // The layer's own name field as stored.
    QString GetOwnName() const { return FName; }

    quint16 GetFlags() const { return FFlags; }
    void SetFlags(quint16 flags) { FFlags = flags; }
    bool GetFVisible() const { return FFlags & lfVisible; }
    virtual void SetFVisible(bool value) override { SetFlag(lfVisible, value); }
    bool GetVisible() const override { return GetFVisible(); }
    // When different: sets the bit and calls Changed.
    void SetVisible(bool value) override;
    virtual bool GetFActive() const { return !(FFlags & lfInactive); }
    virtual void SetFActive(bool value) { SetFlag(lfInactive, !value); }
    bool GetActive() const { return GetFActive(); }
    void SetActive(bool value);
    virtual bool GetDontStore() const { return FFlags & lfDontStore; }
    virtual void SetDontStore(bool value) { SetFlag(lfDontStore, value); }
    bool GetDontStoreForRes() const { return !GetNeedStoreForRes() || GetDontStore(); }
    bool GetDontPaintInActivePart() const { return !(FFlags & lfPaintInActivePart); }
    void SetDontPaintInActivePart(bool value) { SetFlag(lfPaintInActivePart, !value); }
    bool GetGLVisible() const { return FFlags & lfGLVisible; }
    void SetGLVisible(bool value) { SetFlag(lfGLVisible, value); }
    bool GetFrozen() const { return FFlags & lfFrozen; }
    void SetFrozen(bool value) { SetFlag(lfFrozen, value); }
    bool GetPrintable() const { return FFlags & lfPrintable; }
    void SetPrintable(bool value) { SetFlag(lfPrintable, value); }
    bool GetCanRemove() const { return FFlags & lfCanRemove; }
    void SetCanRemove(bool value) { SetFlag(lfCanRemove, value); }
    bool GetUserLayer() const { return FId < 0; }
    bool GetNeedStoreForRes() const { return (FFlags & lfNeedStoreForRes) || GetUserLayer(); }
    void SetNeedStoreForRes(bool value) { SetFlag(lfNeedStoreForRes, value); }
    bool GetStoreGraphObjects() const { return FFlags & lfStoreGraphObjects; }
    void SetStoreGraphObjects(bool value) { SetFlag(lfStoreGraphObjects, value); }
    bool GetTreatAsAmpty() const { return FFlags & lfTreatAsAmpty; }
    void SetTreatAsAmpty(bool value) { SetFlag(lfTreatAsAmpty, value); }
    bool GetCreateAddDXFLAyer() const { return FFlags & lfCreateAddDXFLAyer; }
    void SetCreateAddDXFLAyer(bool value) { SetFlag(lfCreateAddDXFLAyer, value); }

    TLayerEditOptionsSet GetEditOptions() const { return FEditOptions; }
    void SetEditOptions(TLayerEditOptionsSet value) { FEditOptions = value; }
    qint32 GetEditOptionsInt() const { return FEditOptions; }
    void SetEditOptionsInt(qint32 value) { FEditOptions = TLayerEditOptionsSet(value); }

    qint32 GetPenColor() const { return FPenColor; }
    void SetPenColor(qint32 value);
    qint32 GetBrushColor() const { return FBrushColor; }
    void SetBrushColor(qint32 value);
    // The colours as exported: the inactive colour while the layer is inactive.
    qint32 GetDXFDWGPenColor() const;
    qint32 GetDXFDWGBrushColor() const;
    qint32 GetPenWidth() const { return FPenWidth; }
    // Negative becomes 0.
    void SetPenWidth(qint32 value);
    qint32 GetPenWidth_cm() const { return FPenWidth; }
    // Stored without Changed.
    void SetPenWidth_cm(qint32 value) { FPenWidth = value; }
    qint32 GetPenStyle() const { return FPenStyle; }
    // Outside 0 .. 255 becomes 0.
    void SetPenStyle(qint32 value);
    qint32 GetBrushStyle() const { return FBrushStyle; }
    // Outside 0 .. 7 becomes 0.
    void SetBrushStyle(qint32 value);
    QString GetFontName() const { return FFontName; }
    void SetFontName(const QString &value) { FFontName = value; }
    qint32 GetFontSize() const { return FFontSize; }
    // Below 1 becomes 1.
    void SetFontSize(qint32 value);
    qint32 GetFontSize_cm() const { return FFontSize; }
    void SetFontSize_cm(qint32 value) { FFontSize = value; }
    qint32 GetFontStyle() const { return FFontStyle; }
    // Outside 0 .. 7 becomes 0.
    void SetFontStyle(qint32 value);
    qint32 GetFontCharSet() const { return FFontCharSet; }
    // Outside 0 .. 254 becomes 1.
    void SetFontCharSet(qint32 value);
    qint32 GetId() const { return FId; }
    void SetId(qint32 value) { FId = value; }
    qint32 GetNumber() const { return FNumber; }
    void SetNumber(qint32 value) { FNumber = value; }

    // A visible setting changed (a layer with objects repaints them).
    virtual void Changed() {}
    // An object of the layer reports that its extent may have changed (nothing here).
    virtual void ObjectExtentChanged(TGraphObject &object) {}
    // ---- the objects and the drawing, which a layer of a drawing (graph/document TLayer) has; a
    // layer of settings alone holds no object and belongs to no drawing.
    virtual bool HasObjectList() const { return false; }
    // The drawing that holds the layer, as its objects see it, and its windows.
    virtual TObjectHost *GetHost() const { return nullptr; }
    virtual TPictureViews *GetPicture() const { return nullptr; }
    virtual bool ContainsObject(const TGraphObject *object) const { return false; }
    // Appends and binds the object; false here.
    virtual bool AddObject(TGraphObject *object) { return false; }
    // Takes the object out of the list and clears its layer reference (nothing here).
    virtual void RemoveObject(TGraphObject *object, bool fromSelection = false) {}
    // Repaints the object in the drawing's windows (nothing here).
    virtual void RepaintObject(TGraphObject *object) {}
    // Coordinates as shown to the user (the Y axis points up): x minus the drawing's zero X and the
    // zero Y minus y; x and -y without a drawing or while that zero coordinate is undefined.
    qint32 DisplayX(qint32 x) const;
    qint32 DisplayY(qint32 y) const;

    // The target takes every setting of the source except Number.
    friend void CopyLayerSettings(const TCustomLayer &source, TCustomLayer &target);

protected:
    // The zero point of the drawing the layer belongs to; false without one.
    virtual bool DrawingZeroPoint(qint32 &x, qint32 &y) const { return false; }
    // The fields after Id (and Name).
    void LoadFields(TObjectStream &stream);
    void SetFlag(quint16 bit, bool value) { FFlags = value ? (FFlags | bit) : (FFlags & ~bit); }
    // Copies every setting except Number.
    void CopyFieldsTo(TStreamableObject &target) override;

    QString FName;
    qint32 FId = KNewLayerId;
    qint32 FPenColor = 0;
    qint32 FBrushColor = 0xFFFFFF;
    qint32 FPenWidth = 1;
    quint8 FPenStyle = 0;
    quint8 FBrushStyle = 0;
    QString FFontName = QStringLiteral("Arial");
    qint32 FFontSize = 10;
    quint8 FFontStyle = 0;
    quint8 FFontCharSet = 1;
    TLayerEditOptionsSet FEditOptions = 0x1FFF;
    quint16 FFlags = KDefaultFlags;
    qint32 FNumber = 0;
};

void CopyLayerSettings(const TCustomLayer &source, TCustomLayer &target);

// The objects that layers being freed are still to free, innermost layer last (a layer of a
// drawing registers its set while it frees its objects). A freed object tells them
// (ForgetPendingObject), so that none frees it again.
std::vector<std::unordered_set<const TGraphObject *> *> &PendingFrees();
void ForgetPendingObject(const TGraphObject *object);
