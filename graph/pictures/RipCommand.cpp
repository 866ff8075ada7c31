/*
 * Describes correction commands and runs them. A fixed table gives each code its captions,
 * parameter kind, range and insert value. Execute turns code and parameters into calls of the
 * imaging library and stores the result in the command's sample. The command does not load its
 * input: the picture has to be the library's current image beforehand, both for Execute and for
 * the threshold in SetInsertValue. Negative or undefined parameters mostly stand for a default
 * that is chosen only at the run.
 */
#include "graph/pictures/RipCommand.h"

#include "graph/pictures/RIPLibrary.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"

#include <cmath>

ZRG_STREAM_CLASS(TRipCommand, TLinesItem, 353)

namespace {

const std::vector<TRipCommandInfo> &Table()
{
    using P = TRipCommandInfo;
    // The fields follow the order of TRipCommandInfo. The threshold row, for instance, takes an
    // integer from 1 to 254, has an insert value and offers the automatic one. rcResample has no
    // row, so Info answers null for it although Execute can run it.
    static const std::vector<TRipCommandInfo> table{
        {rcNegative, 27401, P::pNone},
        {rcDitherStochastic, 27402, P::pNone},
        {rcDitherOrdered, 27403, P::pNone},
        {rcThreshold, 27404, P::pInt, 27420, 1, 254, {}, true, 0, true},
        {rcFlip, 27405, P::pNone},
        {rcMirror, 27406, P::pNone},
        {rcRotate, 27407, P::pDouble, 27421, -360, 360, {}, true, 0, false},
        {rcGrayScale, 27408, P::pNone},
        {rcLight, 27409, P::pInt, 27409, -255, 255, {}, true, 0, true},
        {rcContrast, 27410, P::pInt, 27410, 0, 65000, {}, true, 100, true},
        {rcErode, 27411, P::pInt, 27424, 2, 25, {}, true, 2, true},
        {rcDilate, 27412, P::pInt, 27424, 2, 25, {}, true, 2, true},
        {rcSoften, 27414, P::pNone},
        {rcDecreaseBpp, 27415, P::pInt, 27425, 1, 8, {1, 4, 8}, true, 4, false},
        {rcIncreaseBpp, 27416, P::pInt, 27425, 4, 24, {4, 8, 24}, true, 8, false},
        {rcResolution, 27417, P::pInt, 27426, 1, 4800, {75, 150, 300, 600}, true, 300, false},
    };
    return table;
}

} // namespace

QString TRipCommandInfo::Caption() const { return LoadNumberedText(CaptionText); }
QString TRipCommandInfo::ParamCaption() const { return ParamText ? LoadNumberedText(ParamText) : QString(); }

TRipCommand::TRipCommand(qint32 command) : FCommand(command), FSample(std::make_unique<TRIPImage>()) {}
TRipCommand::~TRipCommand() = default;

const QList<qint32> &TRipCommand::LookUpOrder()
{
    // Lists the codes of the table in menu order, with 8 moved up behind 4. A new command needs an
    // entry here and in the table.
    static const QList<qint32> order{1, 2, 3, 4, 8, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17};
    return order;
}

const TRipCommandInfo *TRipCommand::Info(qint32 code)
{
    for (const TRipCommandInfo &info : Table())
        if (info.Code == code)
            return &info;
    return nullptr;
}

void TRipCommand::SetCommand(qint32 value)
{
    if (value == FCommand)
        return;
    FCommand = value;
    FIntParam = -1;
}

void TRipCommand::SetInsertValue()
{
    const TRipCommandInfo *info = Info(FCommand);
    if (!info || !info->HasInsert)
        return;
    // The mean replaces the 0 of the table row; it is also 0 when the library holds no image.
    if (FCommand == rcThreshold)
        FIntParam = qint32(std::lround(RIPMean()));
    else if (info->Param == TRipCommandInfo::pDouble)
        FDoubleParam = info->Insert;
    else
        FIntParam = qint32(info->Insert);
}

double TRipCommand::TurnedAngle(double angle, double delta)
{
    // Whole turns are taken off and the sign is kept: 350 + 20 = 370 becomes 10, -350 - 20 = -370
    // becomes -10, and exactly 360 becomes 0.
    double a = angle + delta;
    if (a <= -360)
        a += 360 * std::floor(-a / 360);
    else if (a >= 360)
        a -= 360 * std::floor(a / 360);
    return a;
}

void TRipCommand::TurnBy(double delta)
{
    FDoubleParam = TurnedAngle(IsUndefinedReal(FDoubleParam) ? 0 : FDoubleParam, delta);
}

void TRipCommand::Execute()
{
    switch (FCommand) {
    case rcNegative: RIPNegative(); break;
    case rcDitherStochastic: RIPDither(0); break;
    case rcDitherOrdered: RIPDither(1); break;
    case rcThreshold:
        // The mean is written back to the parameter, so later runs reuse this level until the
        // parameter is negative again.
        if (FIntParam < 0)
            FIntParam = qint32(std::lround(RIPMean()));
        RIPThreshold(FIntParam & 0xFF);
        break;
    case rcFlip: RIPFlip(); break;
    case rcMirror: RIPMirror(); break;
    case rcRotate:
        // The library turns counter-clockwise, so the changed sign makes positive angles turn
        // clockwise. The uncovered corners become white.
        RIPRotate(float(-(IsUndefinedReal(FDoubleParam) ? 0.0 : FDoubleParam)), 0xFFFFFF, 0);
        break;
    case rcGrayScale: RIPGrayScale(); break;
    // Brightness may be negative, so only values below -255, such as the one from SetAutomatic,
    // count as neutral.
    case rcLight: RIPLight(FIntParam < -255 ? 0 : FIntParam, 100); break;
    case rcContrast: RIPLight(0, FIntParam < 0 ? 100 : FIntParam); break;
    case rcErode: RIPErode(FIntParam < 0 ? 2 : FIntParam); break;
    case rcDilate: RIPDilate(FIntParam < 0 ? 2 : FIntParam); break;
    case rcResample: {
        // The initial -1e17 is not positive and therefore keeps the size.
        const double factor = FDoubleParam > 0 ? FDoubleParam : 1.0;
        const double w = std::round(RIPGetWidth() * factor), h = std::round(RIPGetHeight() * factor);
        // Sizes beyond 32 bits fail as the library's own refusals do.
        if (w < 2147483647.0 && h < 2147483647.0)
            RIPResample(qint32(w), qint32(h), 0);
        break;
    }
    case rcSoften: {
        // The weights add up to 16, the divisor, so even areas keep their brightness: 16 x 100 /
        // 16 = 100.
        static const qint32 kernel[9] = {1, 1, 1, 1, 8, 1, 1, 1, 1};
        RIPFilter(kernel, 3, 16, 0);
        break;
    }
    case rcDecreaseBpp: {
        const qint32 bpp = FIntParam;
        RIPDecreaseBpp(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 ? bpp : 4, 1);
        break;
    }
    case rcIncreaseBpp: {
        const qint32 bpp = FIntParam;
        const bool known = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32 || bpp == 48;
        RIPIncreaseBpp(known ? bpp : 8);
        break;
    }
    case rcResolution: {
        const qint32 dpi = FIntParam < 1 ? 300 : FIntParam;
        RIPSetYDPI(dpi);
        RIPSetXDPI(dpi);
        break;
    }
    default: break;
    }
    // Reached after every code, also when the library call failed, because the next command of a
    // chain takes its input from this sample.
    FSample->StoreFromLibrary();
}

void TRipCommand::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    // The three reads must keep the order and widths of the writes in Store.
    FCommand = stream.ReadInteger();
    FIntParam = stream.ReadInteger();
    FDoubleParam = stream.ReadDouble();
}

void TRipCommand::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    stream.WriteInteger(FCommand);
    stream.WriteInteger(FIntParam);
    stream.WriteDouble(FDoubleParam);
}

void TRipCommand::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &t = static_cast<TRipCommand &>(target);
    t.FCommand = FCommand;
    t.FIntParam = FIntParam;
    t.FDoubleParam = FDoubleParam;
}
