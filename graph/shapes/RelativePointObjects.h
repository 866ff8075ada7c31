#pragma once
// The reference points of a block's own drawing: they tell how an instance of the block is
// inserted, mirrored, rotated, connected and gripped. Each shows a small marker block of the
// system blocks on a block's symbol drawing (and while the program edits blocks), elsewhere a
// cross of 4 units; nothing is drawn into metafiles.
//
//   class                                  code  class code  marker block
//   TRelativeSimpleInsertionPointObject    722   35          "INSERTIONPOINT"
//   TRelativeMirrorHPointObject            728   37          "MIRRORHPOINT"
//   TRelativeMirrorVPointObject            729   38          "MIRRORVPOINT"
//   TRelativeRotatePointObject             730   39          "ROTATEPOINT"
//   TRelativeInsertionPointObject          723   36          "RELATIVEINSERTIONPOINT"
//   TRelativeConnectionPointObject         724   34          "CONNECTIONPOINT"
//   TRelativeSelectorPointObject           736   57          by the selector kind (Typ)
// Their 16-bit short code is 0: no older stream names them.
//
// Records after the point's: insertion and connection points (current form only) int32 LayerId,
// int32 RelatedClass (encoded, see EncodeRelatedClass), int32 ObjectType, int32 PointId, int32
// D_ConnPointsGroup, int32 Order, double RotAngleRad, int32 Options; selector points (current form
// only) int32 Order. In streams of an older signature (read index below 0) LayerId and RelatedClass
// are kept in the older numbering.
#include "graph/shapes/SimpleBlockObject.h"
#include "lib/numbers/UndefinedValues.h"

class TObjectStream;
class TLayer;
class TVectPicture;

class TRelativeSimpleInsertionPointObject : public TSimpleBlockObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 722;
    static constexpr quint8 KObjClass = 35;

    TRelativeSimpleInsertionPointObject() : TRelativeSimpleInsertionPointObject(0, 0) {}
    TRelativeSimpleInsertionPointObject(qint32 x, qint32 y);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    // The class code of the class (set again after every load).
    virtual quint8 ClassCode() const { return KObjClass; }
    // The symbol of the marker block in the system blocks.
    virtual QString MarkerSymbol() const { return QStringLiteral("INSERTIONPOINT"); }
    TDrawnBlock *GetBlock() const override;
    void Draw(TDrawDevice &device, double scale) const override;
    // The cross of 4 units drawn off block drawings is part of the area too.
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    bool CanChangeLayer() const override { return false; }
    // Not stored; undefined at creation and after loading.
    double Spare = UndefReal;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

class TRelativeMirrorHPointObject : public TRelativeSimpleInsertionPointObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 728;
    static constexpr quint8 KObjClass = 37;
    TRelativeMirrorHPointObject() : TRelativeMirrorHPointObject(0, 0) {}
    TRelativeMirrorHPointObject(qint32 x, qint32 y) : TRelativeSimpleInsertionPointObject(x, y) { SetObjClass(KObjClass); }
    quint8 ClassCode() const override { return KObjClass; }
    QString MarkerSymbol() const override { return QStringLiteral("MIRRORHPOINT"); }
};

class TRelativeMirrorVPointObject : public TRelativeSimpleInsertionPointObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 729;
    static constexpr quint8 KObjClass = 38;
    TRelativeMirrorVPointObject() : TRelativeMirrorVPointObject(0, 0) {}
    TRelativeMirrorVPointObject(qint32 x, qint32 y) : TRelativeSimpleInsertionPointObject(x, y) { SetObjClass(KObjClass); }
    quint8 ClassCode() const override { return KObjClass; }
    QString MarkerSymbol() const override { return QStringLiteral("MIRRORVPOINT"); }
};

class TRelativeRotatePointObject : public TRelativeSimpleInsertionPointObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 730;
    static constexpr quint8 KObjClass = 39;
    TRelativeRotatePointObject() : TRelativeRotatePointObject(0, 0) {}
    TRelativeRotatePointObject(qint32 x, qint32 y) : TRelativeSimpleInsertionPointObject(x, y) { SetObjClass(KObjClass); }
    quint8 ClassCode() const override { return KObjClass; }
    QString MarkerSymbol() const override { return QStringLiteral("ROTATEPOINT"); }
};

// RelatedClass in the current stream form: with an older signature a value of 0 or more goes
// through the older class numbering; else 130 and above is written as 130 - v - 100000, 60 .. 129
// as -v - 9940, anything smaller unchanged. Reading undoes it; a plain stored value above 80 is
// read as v - 20.
qint32 EncodeRelatedClass(qint32 value, qint32 readIndex);
qint32 DecodeRelatedClass(qint32 stored, qint32 readIndex);

class TRelativeInsertionPointObject : public TRelativeSimpleInsertionPointObject {
    Q_GADGET
    Q_PROPERTY(qint32 LayerId READ GetLayerId WRITE SetLayerId)
    Q_PROPERTY(qint32 RelatedClass READ GetRelatedClass WRITE SetRelatedClass)
    Q_PROPERTY(qint32 ObjectType READ GetObjectType WRITE SetObjectType)
    Q_PROPERTY(qint32 PointId READ GetPointId WRITE SetPointId)
    Q_PROPERTY(qint32 D_ConnPointsGroup READ GetD_ConnPointsGroup WRITE SetD_ConnPointsGroup)
    Q_PROPERTY(qint32 ConnPointsGroup READ GetConnPointsGroup WRITE SetConnPointsGroup)
    Q_PROPERTY(qint32 Order READ GetOrder WRITE SetOrder)
    Q_PROPERTY(qint32 Options READ GetOptions WRITE SetOptions)
    Q_PROPERTY(double RotAngleRad READ GetRotAngleRad WRITE SetRotAngleRad)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 723;
    static constexpr quint8 KObjClass = 36;
    // Options bits.
    enum : qint32 {
        poX = 0x0001, poY = 0x0002, poConnector = 0x0004, poFirstOnly = 0x0008, poMirrorV = 0x0010,
        poMirrorH = 0x0020, poDrawPoint = 0x0040, poNoConnect = 0x0080, poDistance = 0x0100,
        poMirrorConnectedV = 0x0200, poMirrorConnectedH = 0x0400, poPipeLeft = 0x0800, poPipeRight = 0x1000,
        poPipeTop = 0x2000, poPipeBottom = 0x4000
    };

    TRelativeInsertionPointObject() : TRelativeInsertionPointObject(0, 0) {}
    TRelativeInsertionPointObject(qint32 x, qint32 y);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    quint8 ClassCode() const override { return KObjClass; }
    QString MarkerSymbol() const override { return QStringLiteral("RELATIVEINSERTIONPOINT"); }

    qint32 GetLayerId() const { return FLayerId; }
    void SetLayerId(qint32 value) { FLayerId = value; }
    qint32 GetRelatedClass() const { return FRelatedClass; }
    void SetRelatedClass(qint32 value) { FRelatedClass = value; }
    // RelatedClass as a class byte: 255 when undefined or outside a byte, 130 and above less 70.
    quint8 RelatedClassByte() const;
    qint32 GetObjectType() const { return FObjectType; }
    void SetObjectType(qint32 value) { FObjectType = value; }
    qint32 GetPointId() const { return FPointId; }
    void SetPointId(qint32 value) { FPointId = value; }
    qint32 GetD_ConnPointsGroup() const { return FD_ConnPointsGroup; }
    void SetD_ConnPointsGroup(qint32 value) { FD_ConnPointsGroup = value; }
    // Reads D_ConnPointsGroup; setting it is ignored.
    qint32 GetConnPointsGroup() const override { return FD_ConnPointsGroup; }
    void SetConnPointsGroup(qint32) override {}
    qint32 GetOrder() const { return FOrder; }
    void SetOrder(qint32 value) { FOrder = value; }
    qint32 GetOptions() const { return FOptions; }
    void SetOptions(qint32 value) { FOptions = value; }
    double GetRotAngleRad() const { return FRotAngleRad; }
    void SetRotAngleRad(double value) { FRotAngleRad = value; }
    // PointId 10, 11, 12, 110, 111 or 112.
    bool IsInsertionReference() const;
    // The side a pipe connects from: PL 1, PR 2, PT 3, PB 4 (in this order), else 0.
    qint32 GetPipeSide() const;
    // The layer with LayerId in the drawing (the index is kept until it names another layer).
    TLayer *FindLayer(const TVectPicture &picture) const;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FLayerId = -1;
    qint32 FRelatedClass = -1;
    qint32 FObjectType = UndefInt;
    qint32 FPointId = UndefInt;
    qint32 FD_ConnPointsGroup = UndefInt;
    qint32 FOrder = UndefInt;
    qint32 FOptions = poX | poY;
    double FRotAngleRad = 0;
    mutable qint32 FLayerIndex = -1;
};

class TRelativeConnectionPointObject : public TRelativeInsertionPointObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 724;
    static constexpr quint8 KObjClass = 34;
    TRelativeConnectionPointObject() : TRelativeConnectionPointObject(0, 0) {}
    TRelativeConnectionPointObject(qint32 x, qint32 y);
    quint8 ClassCode() const override { return KObjClass; }
    QString MarkerSymbol() const override { return QStringLiteral("CONNECTIONPOINT"); }
};

class TRelativeSelectorPointObject : public TRelativeSimpleInsertionPointObject {
    Q_GADGET
    Q_PROPERTY(qint32 Order READ GetOrder WRITE SetOrder)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 736;
    static constexpr quint8 KObjClass = 57;
    TRelativeSelectorPointObject() : TRelativeSelectorPointObject(0, 0) {}
    TRelativeSelectorPointObject(qint32 x, qint32 y) : TRelativeSimpleInsertionPointObject(x, y) { SetObjClass(KObjClass); }

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    quint8 ClassCode() const override { return KObjClass; }
    // By the selector kind: 0 "STANDARDPOINT", 1 "ALIGNPOINT", 11 "HMOVEONLYPOINT",
    // 12 "VMOVEONLYPOINT", any other "NOBLOCK".
    QString MarkerSymbol() const override;
    qint32 GetOrder() const { return FOrder; }
    void SetOrder(qint32 value) { FOrder = value; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FOrder = UndefInt;
};

// The drawing library's one connection point object: lines, rectangles, polygons and blocks write
// a computed connection position into it and return it.
TRelativeConnectionPointObject &SharedConnectionPoint();
