#pragma once
// What a point object that shows a block symbol asks of its block (a block catalogue entry
// answers it), and the look-up of the editor's system blocks by symbol. Until the system block
// catalogue is loaded the look-up finds nothing and reference points show no marker block.
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class TDrawDevice;
class TGraphObject;
class TVectPicture;

// The reference points a block or group answers for a connection group: five coordinate pairs
// (undefined when not set) and the pipe side codes of pairs 1 and 2.
struct TBlockPointsRecord {
    qint32 X[5];
    qint32 Y[5];
    qint32 Side[2];
    bool Found;
};
void ClearBlockPointsRecord(TBlockPointsRecord &record);

class TDrawnBlock {
public:
    virtual ~TDrawnBlock();
    // Left, top, right and bottom relative to the insertion point.
    virtual QRect Extents() const = 0;
    // The block asks to be drawn greyed when its instance has no owner.
    virtual bool DrawGrayed() const { return false; }
    // The drawing takes the style of the layer the block is placed on where it takes its layer's.
    virtual bool DrawByLayer() const { return false; }
    virtual void Draw(TDrawDevice &device, qint32 x, qint32 y, double scale) const = 0;
    // Turned by c, s (the instance's total rotation is angle) about the insertion point (x, y).
    virtual void DrawTransformed(TDrawDevice &device, qint32 x, qint32 y, bool withoutOwner, qint32 state,
                                 double scale, double c, double s, double angle) const = 0;
    // Distance of an absolute point from the block drawn for the instance (undefined: none).
    virtual qint32 DistanceTo(const TGraphObject &instance, qint32 x, qint32 y, double c, double s) const = 0;
    virtual bool IntersectsRect(const TGraphObject &instance, const QRect &rect, double c, double s) const = 0;
    virtual bool HitRect(const TGraphObject &instance, const QRect &rect, double c, double s) const
    {
        return IntersectsRect(instance, rect, c, s);
    }
    virtual void CreateGrips(TGraphObject &instance, TVectPicture &picture, double c, double s, double angle) {}
    // A connection point for the asking object near p (relative to the insertion point, unrotated
    // on entry); true with p moved onto it and the point object.
    virtual bool FindConnectionPoint(TGraphObject &instance, TGraphObject *asking, QPoint &p, double c, double s,
                                     bool accept, TGraphObject *&point) const
    {
        return false;
    }
    virtual bool HasMatchingConnectionPoint(const TGraphObject &instance, const TGraphObject &other) const
    {
        return false;
    }
    // The reference points of the connection group placed for the instance (see the record).
    virtual bool GetBlockPoints(const TGraphObject &instance, qint32 group, TBlockPointsRecord &record,
                                bool clearFirst) const
    {
        return false;
    }
    virtual void CollectUsedBlocks(void *argument) {}
};

// The system block with the symbol; none when there is no such entry or no catalogue yet.
TDrawnBlock *SystemBlock(const QString &symbol);
// Installed by the system block catalogue.
std::function<TDrawnBlock *(const QString &symbol)> &SystemBlockLookup();
// The program edits blocks (command-line switch "/EB"): reference points show their marker blocks
// on every drawing, not only on a block's symbol drawing.
bool &BlockEditingDrawing();
