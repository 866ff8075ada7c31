/*
 * Writes and reads back the material rows and sub-rows, and works out the few values that depend
 * on several fields. Each Load and Store calls its parent first and then handles its own fields
 * one after another, with no names or markers between them. The two methods of a class must
 * therefore agree exactly in order and type, or that value and what follows it are misread.
 * Classes with no pair of their own use the stored form of their parent. Totals and unit texts are
 * not stored but computed when asked for.
 */
#include "results/MatSetRows.h"

#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"

// ------------------------------------------------------------------ pipes

ZRG_STREAM_CLASS(TMatPipeItem, TMatVMItemWithSubitems, KCodeMatPipeItem)

TMatPipeItem::TMatPipeItem() = default;

// Both values are doubles, so swapping them in only one of the two methods would raise no error
// and would quietly exchange the lengths.
void TMatPipeItem::Load(TObjectStream &stream)
{
    TMatVMItemWithSubitems::Load(stream);
    FLExi = stream.ReadDouble();
    FLPro = stream.ReadDouble();
}

void TMatPipeItem::Store(TObjectStream &stream)
{
    TMatVMItemWithSubitems::Store(stream);
    stream.WriteDouble(FLExi);
    stream.WriteDouble(FLPro);
}

ZRG_STREAM_CLASS(TMatPipeSubItem, TMatDnVMSubItem, KCodeMatPipeSubItem)

TMatPipeSubItem::TMatPipeSubItem() = default;

// The argument order carries the meaning: total, then LExi, then LPro. With LExi 4 and LPro 6,
// occurrence 0 gives 10, 1 gives 4 and 2 gives 6.
double TMatPipeSubItem::LByOccurrence() const
{
    return ByOccurrence(GetOccurrenceInProjectType(), GetL(), FLExi, FLPro);
}

// FLRoll is left untouched, so a newly made sub-row still has it undefined after loading and it
// must be set again.
void TMatPipeSubItem::Load(TObjectStream &stream)
{
    TMatDnVMSubItem::Load(stream);
    FLExi = stream.ReadDouble();
    FLPro = stream.ReadDouble();
}

void TMatPipeSubItem::Store(TObjectStream &stream)
{
    TMatDnVMSubItem::Store(stream);
    stream.WriteDouble(FLExi);
    stream.WriteDouble(FLPro);
}

// ------------------------------------------------------------------ insulation

ZRG_STREAM_CLASS(TMatInsulationItem, TMatItemWithSubitems, KCodeMatInsulationItem)

TMatInsulationItem::TMatInsulationItem() = default;

// ProAL comes before ExiAL here, the reverse of the pipe classes, so their code cannot be copied
// over unchanged.
void TMatInsulationItem::Load(TObjectStream &stream)
{
    TMatItemWithSubitems::Load(stream);
    FPipeSymbol = stream.ReadString();
    FIsArea = stream.ReadBoolean();
    FProAL = stream.ReadDouble();
    FExiAL = stream.ReadDouble();
}

// The quantities are written as bare numbers; only the area flag tells whether they are areas or
// lengths.
void TMatInsulationItem::Store(TObjectStream &stream)
{
    TMatItemWithSubitems::Store(stream);
    stream.WriteString(FPipeSymbol);
    stream.WriteBoolean(FIsArea);
    stream.WriteDouble(FProAL);
    stream.WriteDouble(FExiAL);
}

ZRG_STREAM_CLASS(TMatInsulationSubItem, TMatAreaOrLengthSubItem, KCodeMatInsulationSubItem)

TMatInsulationSubItem::TMatInsulationSubItem() = default;

// Formats into a wide field and trims the padding, then adds a space and the unit chosen by the
// area flag. A length of 12.34 gives 12.3 and [m], with the decimal mark FormatReal writes.
QString TMatInsulationSubItem::QuantityText(double value) const
{
    const QString text = FormatReal(30, 1, value).trimmed();
    // Returning early keeps a unit from standing alone where there is no value.
    if (text.isEmpty())
        return text;
    return text + QLatin1Char(' ') + LoadNumberedText(FIsArea ? KAreaUnitText : KLengthUnitText);
}

// The sub-row has its own area flag, separate from the row's, and QuantityText looks only at this
// one.
void TMatInsulationSubItem::Load(TObjectStream &stream)
{
    TMatAreaOrLengthSubItem::Load(stream);
    FIsArea = stream.ReadBoolean();
    FProAL = stream.ReadDouble();
    FExiAL = stream.ReadDouble();
}

void TMatInsulationSubItem::Store(TObjectStream &stream)
{
    TMatAreaOrLengthSubItem::Store(stream);
    stream.WriteBoolean(FIsArea);
    stream.WriteDouble(FProAL);
    stream.WriteDouble(FExiAL);
}

// ------------------------------------------------------------------ radiators

ZRG_STREAM_CLASS(TMatRadiatorItem, TMatVMItemWithSubitems, KCodeMatRadiatorItem)

TMatRadiatorItem::TMatRadiatorItem() = default;

ZRG_STREAM_CLASS(TMatRadiatorSubItem, TMatLGHDnVMSubItem, KCodeMatRadiatorSubItem)

TMatRadiatorSubItem::TMatRadiatorSubItem() = default;

void TMatRadiatorSubItem::Load(TObjectStream &stream)
{
    TMatLGHDnVMSubItem::Load(stream);
    FNit = stream.ReadInteger();
    // The raw byte is kept, so 255 survives storing and loading, and GetConn turns it into
    // undefined only when asked.
    FConn = stream.ReadByte();
    FSizeStr = stream.ReadString();
}

void TMatRadiatorSubItem::Store(TObjectStream &stream)
{
    TMatLGHDnVMSubItem::Store(stream);
    stream.WriteInteger(FNit);
    stream.WriteByte(FConn);
    stream.WriteString(FSizeStr);
}

// ------------------------------------------------------------------ valves and fittings

ZRG_STREAM_CLASS_INHERITED(TMatDZTorFittingItem, TMatVMItemWithSubitems)

TMatDZTorFittingItem::TMatDZTorFittingItem() = default;

// Valves and fittings both load through this method, so a change here alters the stored form of
// both.
void TMatDZTorFittingItem::Load(TObjectStream &stream)
{
    TMatVMItemWithSubitems::Load(stream);
    FPipeSymbol = stream.ReadString();
}

void TMatDZTorFittingItem::Store(TObjectStream &stream)
{
    TMatVMItemWithSubitems::Store(stream);
    stream.WriteString(FPipeSymbol);
}

// Adds no fields; the separate class and code keep stored valves and fittings distinguishable.
ZRG_STREAM_CLASS(TMatDZTItem, TMatDZTorFittingItem, KCodeMatDZTItem)
TMatDZTItem::TMatDZTItem() = default;
ZRG_STREAM_CLASS(TMatFittingItem, TMatDZTorFittingItem, KCodeMatFittingItem)
TMatFittingItem::TMatFittingItem() = default;

// The shared base is given no code, unlike the two concrete classes derived from it below.
ZRG_STREAM_CLASS_INHERITED(TMatDZTorFittingSubItem, TMatDnVMSubItem)
TMatDZTorFittingSubItem::TMatDZTorFittingSubItem() = default;
ZRG_STREAM_CLASS(TMatDZTSubItem, TMatDZTorFittingSubItem, KCodeMatDZTSubItem)
TMatDZTSubItem::TMatDZTSubItem() = default;
ZRG_STREAM_CLASS(TMatFittingSubItem, TMatDZTorFittingSubItem, KCodeMatFittingSubItem)
TMatFittingSubItem::TMatFittingSubItem() = default;

// ------------------------------------------------------------------ producers

ZRG_STREAM_CLASS(TMatProducerItem, TMatItemNoSubitems, KCodeMatProducerItem)

TMatProducerItem::TMatProducerItem() = default;

// The list of member pointers is the stored order. All seven are strings, so a swapped pair would
// load without error into the wrong contacts. The two line counts are not part of it.
void TMatProducerItem::Load(TObjectStream &stream)
{
    TMatItemNoSubitems::Load(stream);
    for (QString *text : {&FWWW, &FEmail, &FPhone, &FFax, &FAddress, &FLocality, &FPostCode})
        *text = stream.ReadString();
}

// Must name the same members in the same order as Load.
void TMatProducerItem::Store(TObjectStream &stream)
{
    TMatItemNoSubitems::Store(stream);
    for (const QString *text : {&FWWW, &FEmail, &FPhone, &FFax, &FAddress, &FLocality, &FPostCode})
        stream.WriteString(*text);
}

// ------------------------------------------------------------------ underfloor coils

ZRG_STREAM_CLASS(TMatUFRadiatorItem, TMatVMItemWithSubitems, KCodeMatUFRadiatorItem)

TMatUFRadiatorItem::TMatUFRadiatorItem() = default;

ZRG_STREAM_CLASS(TMatUFRadiatorSubItem, TMatDnVMSubItem, KCodeMatUFRadiatorSubItem)

TMatUFRadiatorSubItem::TMatUFRadiatorSubItem() = default;

// Works on a copy, because AddReal changes its first argument. Coil 80 and connection 12 give 92;
// with the connection undefined the result stays 80.
double TMatUFRadiatorSubItem::GetLPipetot() const
{
    double sum = FLCoilPipe;
    AddReal(sum, FLConnPipe);
    return sum;
}

void TMatUFRadiatorSubItem::Load(TObjectStream &stream)
{
    TMatDnVMSubItem::Load(stream);
    FAp = stream.ReadDouble();
    FA = stream.ReadDouble();
    // The only integer among doubles: reading it at another position would shift all the values
    // after it.
    FDn = stream.ReadInteger();
    FLpCoilPipe = stream.ReadDouble();
    FTp = stream.ReadDouble();
    FLConnPipe = stream.ReadDouble();
    FLCoilPipe = stream.ReadDouble();
    FT = stream.ReadDouble();
    FDout = stream.ReadDouble();
}

void TMatUFRadiatorSubItem::Store(TObjectStream &stream)
{
    TMatDnVMSubItem::Store(stream);
    stream.WriteDouble(FAp);
    stream.WriteDouble(FA);
    stream.WriteInteger(FDn);
    // A braced list is walked in written order, so this must match the six reads that follow FDn
    // in Load.
    for (double v : {FLpCoilPipe, FTp, FLConnPipe, FLCoilPipe, FT, FDout})
        stream.WriteDouble(v);
}
