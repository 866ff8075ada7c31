#pragma once
// One command of a picture correction program (class code 353): a command code with an integer
// and a real parameter, run on the imaging library's current image. The command keeps a sample
// image: the correction window stores each command's input and then its result there.
//
// Stream record: int32 Command, int32 IntParam, double DoubleParam. A copy takes the three values,
// not the sample.
#include "graph/pictures/RIPImage.h"
#include "lib/items/LinesItem.h"

#include <QList>

#include <memory>

// The command codes.
enum TRipCommandCode : qint32 {
    rcNone = 0, rcNegative = 1, rcDitherStochastic = 2, rcDitherOrdered = 3, rcThreshold = 4, rcFlip = 5,
    rcMirror = 6, rcRotate = 7, rcGrayScale = 8, rcLight = 9, rcContrast = 10, rcErode = 11, rcDilate = 12,
    rcResample = 13, rcSoften = 14, rcDecreaseBpp = 15, rcIncreaseBpp = 16, rcResolution = 17
};

// What the commands look-up tells of one code.
struct TRipCommandInfo {
    enum TParam : quint8 { pNone, pInt, pDouble };
    qint32 Code = 0;
    qint64 CaptionText = 0; // the caption in the command list
    TParam Param = pNone;
    qint64 ParamText = 0;   // the parameter's caption
    double Min = 0, Max = 0;
    QList<qint32> Picks;    // offered values of a pick list
    bool HasInsert = false; // a value is set when the command is inserted
    double Insert = 0;
    bool Automatic = false; // "Dobierz" is offered
    QString Caption() const;
    QString ParamCaption() const;
};

class TRipCommand : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 Command READ GetCommand WRITE SetCommand)
    Q_PROPERTY(qint32 IntParam READ GetIntParam WRITE SetIntParam)
    Q_PROPERTY(double DoubleParam READ GetDoubleParam WRITE SetDoubleParam)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 353;

    explicit TRipCommand(qint32 command = rcNone);
    ~TRipCommand() override;

    qint32 GetCommand() const { return FCommand; }
    // A different code makes IntParam -1, so that the automatic value applies.
    void SetCommand(qint32 value);
    qint32 GetIntParam() const { return FIntParam; }
    void SetIntParam(qint32 value) { FIntParam = value; }
    double GetDoubleParam() const { return FDoubleParam; }
    void SetDoubleParam(double value) { FDoubleParam = value; }

    TRIPImage &Sample() { return *FSample; }
    const TRIPImage &Sample() const { return *FSample; }

    // The insert value of the code; a threshold takes the mean of the library's current image
    // (the command's input).
    void SetInsertValue();
    // "Dobierz": the integer parameter becomes undefined, the automatic value applies at the next run.
    void SetAutomatic() { FIntParam = qint32(0x80000001); }
    // Turns the angle by delta degrees, keeping it within -360 .. 360.
    void TurnBy(double delta);
    static double TurnedAngle(double angle, double delta);

    // Runs on the library's current image (library failures are not reported), then stores the
    // result into the sample. Code 0 and unknown codes only store.
    void Execute();

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    // The commands look-up in the order of the insert menu; none for codes outside it (0, 13).
    static const QList<qint32> &LookUpOrder();
    static const TRipCommandInfo *Info(qint32 code);

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FCommand = rcNone;
    qint32 FIntParam = -1;
    double FDoubleParam = -1e17;
    std::unique_ptr<TRIPImage> FSample;
};
