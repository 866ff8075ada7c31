#pragma once
// Connection descriptors: the kind of joint at an end of a pipe, valve, fitting or radiator
// connection and its size, packed as (type code << 16) | size. The type codes with their captions,
// the fixed size series of the kinds that do not take a pipe's rows (nominal DN, metric thread,
// copper pipe), the conversions of a size index between series and pipes, and the text form
// ("MA 22x1.5", "DA 20x2").
#include "records/lookups/LookUp.h"

#include <QString>
#include <span>

class TCatPipeItem;

constexpr qint32 KUndefinedConnection = qint32(0x80000001);
// The low word of a descriptor without a size.
constexpr quint16 KNoConnSize = 0xFFFF;
// A size index that selects nothing.
constexpr quint8 KNoSizeIndex = 255;

// The four kinds of type codes: the pipe's own diameter rows (0, 5, 10, 15), the nominal DN
// (100 to 130), the metric thread (200, 205); every other code is treated as copper.
enum class TConnKind : quint8 { ckPipeSize, ckNominal, ckMetric, ckCopper };
TConnKind ConnKindOf(qint32 typeCode);

// One connection type as the look-up LUp_ConnTypes shows it.
struct TConnTypeInfo {
    qint32 Code;      // the undefined integer for the empty first entry
    const char *Caption;
    const char *Hint; // UTF-8
    const char *IdText;
    qint32 Glyph;     // -1: none
};
// The sixteen entries in the look-up's order (undefined, IG, AG, MI, MA, F10, ...).
std::span<const TConnTypeInfo> ConnTypes();
// The entry of a code; none for codes without one.
const TConnTypeInfo *FindConnType(qint32 typeCode);
// The caption of a code; empty when it has none.
QString ConnTypeCaption(qint32 typeCode);
// The glyph index of a code; 0 when it has none.
qint32 ConnTypeGlyph(qint32 typeCode);
// Fills a look-up with the sixteen entries (caption, id text, code, hint, glyph).
void FillConnTypesLookUp(TLookUp0 &lookUp);

// The type code of a descriptor: undefined for the undefined descriptor and for values of
// 0xFFFF0000 and above.
qint32 ConnTypeOfDescriptor(qint32 descriptor);
inline qint32 MakeConnection(qint32 typeCode, quint16 size) { return qint32((quint32(typeCode) << 16) | size); }

// ---- size series (index: a byte, 255 none)
constexpr int KNominalDnCount = 32;
constexpr int KMetricThreadCount = 10;
constexpr int KCopperSizeCount = 18;
// The size at an index; the undefined integer beyond the table.
qint32 GetNominalDn(int index);
qint32 GetMetricThreadSize(int index);
qint32 GetCopperSize(int index);
// The standard inner diameter (m) of a nominal DN and the inner diameter of a copper size; the
// undefined real beyond the table.
double GetNominalDnInnerDiameter(int index);
double GetCopperInnerDiameter(int index);
// Pitch and wall in mm; the undefined real beyond the table.
double GetMetricThreadPitch(int index);
double GetCopperWall(int index);
quint8 IndexOfNominalDn(qint32 size);
quint8 IndexOfMetricThread(qint32 size);
quint8 IndexOfCopperSize(qint32 size);
// The text read as an integer first; 255 when it is none.
quint8 IndexOfNominalDnText(const QString &text);
quint8 IndexOfMetricThreadText(const QString &text);
quint8 IndexOfCopperSizeText(const QString &text);
// "22", or with the pitch "22x1.5"; "28", or with the wall "28x1.5". Empty beyond the table.
QString FormatMetricThread(int index, bool withPitch);
QString FormatCopperSize(int index, bool withWall);

// The conversion tables between the series; 255 beyond the source table.
quint8 NominalToMetricIndex(quint8 index);
quint8 MetricToNominalIndex(quint8 index);
quint8 NominalToCopperIndex(quint8 index);
quint8 CopperToNominalIndex(quint8 index);
quint8 MetricToCopperIndex(quint8 index);
quint8 CopperToMetricIndex(quint8 index);

// The index of a size in the list of a type (the pipe's rows for the pipe-size kinds); 255 when
// the type or size is undefined, the size is not in the list, or a pipe-size kind has no pipe.
quint8 SizeIndexForConnType(const TCatPipeItem *pipe, qint32 typeCode, qint32 size);
// SizeIndexForConnType of the descriptor's type and low word; 255 for the undefined descriptor.
quint8 ConnectionDnIndex(const TCatPipeItem *pipe, qint32 descriptor);
// The size is in the nominal, metric or copper (220, 225) list of the type; false for every other
// code.
bool IsValidConnSize(qint32 size, qint32 typeCode);
// The same pipe, else both have a Family and the two are equal ignoring case.
bool IsSamePipeFamily(const TCatPipeItem *a, const TCatPipeItem *b);
// A size index of the from type converted to the to type. With both pipes the pipe's own
// conversion; otherwise the series tables, the from pipe or the to pipe where a side needs one
// (255 for a pipe-size to kind without a to pipe; a pipe-size from kind without a from pipe counts
// as copper).
quint8 ConvertSizeIndex(qint32 fromType, qint32 toType, quint8 index, const TCatPipeItem *fromPipe,
                        const TCatPipeItem *toPipe);

// ---- 16-bit connection kinds 0..6
qint32 OldConnKindToConnType(qint32 kind);
qint32 ConnTypeToOldConnKind(qint32 typeCode);

// ---- text form
// Parses "MA 22x1.5", "da20", "AG 1" ...; a blank text is valid and undefined. Failures set the
// check result and show an error box (while messages are on): 2150 no type, 2151 unknown type,
// 2152 a size not in the list (size 0xFFFF), 2153 a pipe-size kind without a pipe. A size that is
// no integer makes the text invalid without a message.
bool ParseConnection(const QString &text, const TCatPipeItem *pipe, qint32 &descriptor);
qint32 ConnectionFromText(const QString &text, const TCatPipeItem *pipe);
// ParseConnection with the show-messages switch set to the argument for the call; with required
// a blank text fails with 2150 (in the check result only).
bool CheckConnectionText(const QString &text, const TCatPipeItem *pipe, bool showMessages, bool required);
// "DA 20x2", "MA 22x1.5", "CUA 28x1.5", "AG 25", "F16 100"; a descriptor without a size shows
// only its caption; empty for the undefined descriptor, a negative value or type 0xFFFF.
QString FormatConnection(qint32 descriptor, const TCatPipeItem *pipe, bool withWall);

// ---- size pull-downs over a DN look-up the caller owns
// Fills the look-up with the whole series (first, when asked, the entry "Auswahl dn"): caption the
// size (metric and copper with "x" and pitch or wall), id text the size, the glyph of the type
// when it has one; two columns for nominal and copper, one for metric.
void FillNominalDnLookUp(TLookUp0 &lookUp, bool withFirstEntry, qint32 typeCode);
void FillMetricThreadLookUp(TLookUp0 &lookUp, bool withFirstEntry, qint32 typeCode);
void FillCopperSizeLookUp(TLookUp0 &lookUp, bool withFirstEntry, qint32 typeCode);
// Fills the look-up and drops it down at a position of the control; the chosen size text goes to
// onSetText.
void ShowNominalDnPullDown(TLookUp0 &lookUp, QObject *control, bool withFirstEntry, qint32 typeCode, int x, int y,
                           TSetTextEvent onSetText);
void ShowMetricThreadPullDown(TLookUp0 &lookUp, QObject *control, bool withFirstEntry, qint32 typeCode, int x, int y,
                              TSetTextEvent onSetText);
void ShowCopperSizePullDown(TLookUp0 &lookUp, QObject *control, bool withFirstEntry, qint32 typeCode, int x, int y,
                            TSetTextEvent onSetText);
