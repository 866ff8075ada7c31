/*
 * Translates pipe connections between typed text, packed 32-bit descriptors and look-up rows. A
 * descriptor carries the type code in its upper 16 bits and the size in its lower 16, so "F16 50"
 * becomes 125 * 65536 + 50 = 8192050. The type code selects a kind, and the kind selects the size
 * table, or the rows of a TCatPipeItem for pipe sizes. Size conversions work on table indexes
 * rather than on sizes, with KNoSizeIndex standing for no match. ParseConnection() and
 * FormatConnection() are the two directions of the text conversion, and the Fill and Show
 * functions offer the same tables for choosing.
 */
#include "pipes/ConnectionDescriptors.h"

#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "pipes/CatPipeItem.h"
#include "records/lookups/LookUpItems.h"

#include <array>
#include <cmath>
#include <functional>

namespace {

constexpr qint64 KNoTypeText = 67686;       // 2150
constexpr qint64 KWrongTypeText = 67687;    // 2151
constexpr qint64 KWrongSizeText = 67688;    // 2152
constexpr qint64 KNoPipeText = 67689;       // 2153
constexpr qint64 KChooseDnText = 2218;

// Codes are the values packed into descriptors, so changing one changes the meaning of existing
// descriptors. The first row has a negative code and glyph -1, which users of the glyph must allow
// for.
constexpr std::array<TConnTypeInfo, 16> KConnTypes{{
    {qint32(0x80000001), "", "Kein Anschluss", "", -1},
    {105, "IG", "Zoll-Innengewinde.", "GW", 25},
    {100, "AG", "Zoll-Außengewinde.", "GZ", 26},
    {205, "MI", "Metrisches Innengewinde.", "MW", 24},
    {200, "MA", "Metrisches Außengewinde.", "MZ", 23},
    {120, "F10", "Flanschverbindung PN 10", "F10", 22},
    {125, "F16", "Flanschverbindung PN 16", "F16", 22},
    {130, "F20", "Flanschverbindung PN 20", "F20", 22},
    {225, "CUI", "Durchmesser der Cu-Leitung geklebte, verschweißte oder gepresste Innenverbindung.", "CUW", 34},
    {220, "CUA", "Durchmesser der Cu-Leitung geklebte, verschweißte oder gepresste Außenverbindung.", "CUZ", 33},
    {10, "P", "Klemm-Press-Verbindung.", "P", 20},
    {15, "S", "Klemm-Schraubverbindung", "S", 32},
    {5, "DI", "Leitungsdurchmesser geklebte, verschweißte oder gepresste Innenverbindung.", "DW", 27},
    {0, "DA", "Leitungsdurchmesser geklebte, verschweißte oder gepresste Außenverbindung.", "DZ", 21},
    {115, "GWE", "Gwint wewnętrzny calowy Euro.", "GWE", 53},
    {110, "GZE", "Gwint zewnętrzny calowy Euro.", "GZE", 52},
}};

// The nominal tables run in parallel: one index addresses the size here, its inner diameter in
// KNominalDnInner and its row in the conversion tables. Inserting a size means updating them all,
// including the tables whose values point here.
constexpr std::array<qint32, KNominalDnCount> NominalDnSizes{10,  15,  20,  25,  32,  40,  50,   65,   80,   100,  125,
                                                         150, 200, 250, 300, 350, 400, 450,  500,  600,  700,  800,
                                                         900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800};
constexpr std::array<double, KNominalDnCount> KNominalDnInner{
    0.0125, 0.016, 0.0216, 0.0272, 0.0359, 0.0418, 0.053, 0.0688, 0.0808, 0.1053, 0.1307,
    0.1583, 0.2065, 0.2588, 0.3079, 0.3396, 0.3888, 0.437, 0.486,  0.59,   0.691,  0.791,
    0.892,  0.992,  1.092,  1.193,  1.295,  1.394,  1.496, 1.598,  1.695,  1.797};
// Shares its index with KMetricPitch: index 6 is thread 30 with pitch 2.
constexpr std::array<qint32, KMetricThreadCount> MetricThreadSizes{14, 16, 18, 22, 24, 26, 30, 36, 45, 52};
constexpr std::array<double, KMetricThreadCount> KMetricPitch{1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 2.0, 2.0, 2.0, 2.0};
constexpr std::array<qint32, KCopperSizeCount> CopperPipeSizes{8,  10, 12, 15,  18,  22,  28,  35,  42,
                                                       54, 64, 76, 89, 108, 133, 159, 219, 267};
// Inner diameters are in metres while sizes and walls are in millimetres: size 15 with wall 1
// gives 15 - 2 * 1 = 13 mm, stored as 0.013. Some entries differ slightly from that sum, such as
// 0.0721 for size 76 with wall 2, so computing them would change results.
constexpr std::array<double, KCopperSizeCount> KCopperInner{0.006, 0.008, 0.01,   0.013,  0.016, 0.02,
                                                            0.025, 0.032, 0.039,  0.05,   0.06,  0.0721,
                                                            0.0849, 0.103, 0.127, 0.153,  0.213, 0.261};
constexpr std::array<double, KCopperSizeCount> KCopperWall{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.5, 1.5, 1.5,
                                                           2.0, 2.0, 2.0, 2.0, 2.5, 3.0, 3.0, 3.0, 3.0};

// Maps a nominal index to a metric thread index, not to a size: DN 20 has index 2, which gives 3,
// thread 22. From DN 50 upwards the result stays at index 8, thread 45.
constexpr std::array<quint8, KNominalDnCount> KNominalToMetric{0, 3, 3, 4, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
                                                               8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
// Not the inverse of KNominalToMetric: DN 20 becomes thread 22, and thread 22 (index 3) goes back
// to index 1, DN 15. Converting there and back can therefore change the size.
constexpr std::array<quint8, KMetricThreadCount> KMetricToNominal{0, 1, 1, 1, 2, 2, 4, 5, 6, 7};
// DN 250 (index 13) and everything above it map to index 17, the largest copper size, 267.
constexpr std::array<quint8, KNominalDnCount> KNominalToCopper{1,  3,  5,  6,  7,  8,  9,  10, 12, 13, 14,
                                                               15, 16, 17, 17, 17, 17, 17, 17, 17, 17, 17,
                                                               17, 17, 17, 17, 17, 17, 17, 17, 17, 17};
// Several copper sizes share a nominal one: 8, 10 and 12 all give index 0, DN 10.
constexpr std::array<quint8, KCopperSizeCount> KCopperToNominal{0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 13};
constexpr std::array<quint8, KMetricThreadCount> KMetricToCopper{3, 3, 4, 5, 5, 6, 6, 7, 8, 9};
constexpr std::array<quint8, KCopperSizeCount> KCopperToMetric{0, 0, 0, 1, 2, 3, 4, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8};

// The sign is tested before the cast to size_t, so a negative index gives the caller's fallback
// instead of a huge offset.
template <class T, size_t N> T At(const std::array<T, N> &table, int index, T none)
{
    return index >= 0 && size_t(index) < N ? table[size_t(index)] : none;
}

// Matches exactly and never rounds: 16 is not taken for nominal size 15 but gives KNoSizeIndex.
template <size_t N> quint8 IndexIn(const std::array<qint32, N> &table, qint32 size)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i] == size)
            return quint8(i);
    return KNoSizeIndex;
}

// The whole trimmed text must be an integer, so "15 mm" fails. On failure size is set to 0, so
// callers must test the result before using it.
bool TextToSize(const QString &text, qint32 &size)
{
    bool ok = false;
    size = text.trimmed().toInt(&ok);
    return ok;
}

// 1.5 as "1.5", 2.0 as "2".
QString ShortMm(double value) { return QString::number(value, 'g', 6); }

// Needed beside ConnKindOf(), which also reports ckCopper for codes it does not list.
bool IsCopperCode(qint32 typeCode) { return typeCode == 220 || typeCode == 225; }

// The message of a failed parse: into the check result and, while messages are on, an error box.
void ReportParseFailure(qint64 number, const QVariantList &args)
{
    LastCheckResult().SetMessage(vkString, qint32(number), args);
    ErrorBoxFmt(number, args);
}

// Rebuilds the look-up from two callbacks over the index: one gives the visible caption, the other
// the value. They can differ, as metric index 6 shows "30x2" but carries 30. The optional first
// entry carries UndefInt, and the rows get an image only when the type is known and has a glyph.
void FillSeries(TLookUp0 &lookUp, bool withFirstEntry, qint32 typeCode, int count, int columns,
                const std::function<QString(int)> &caption, const std::function<qint32(int)> &size)
{
    lookUp.BeginUpdate();
    lookUp.Clear();
    if (withFirstEntry)
        lookUp.AddNewItem(LoadNumberedText(KChooseDnText), QString(), UndefInt);
    const TConnTypeInfo *type = FindConnType(typeCode);
    for (int i = 0; i < count; ++i) {
        TLookUpItem *item = lookUp.AddNewItem(caption(i), QString::number(size(i)), size(i));
        if (type && type->Glyph >= 0)
            item->SetImageIndex(type->Glyph);
    }
    lookUp.SetColumns(columns);
    lookUp.EndUpdate();
}

// With a control the list is attached to it and x and y are ignored; without one the list opens at
// x, y. The handler is moved in just one of the branches.
void DropDown(TLookUp0 &lookUp, QObject *control, int x, int y, TSetTextEvent onSetText)
{
    if (control)
        lookUp.PullDown(control, TReturnStr::rsIdStr, std::move(onSetText), QString(), nullptr);
    else
        lookUp.ShowListAt(x, y, 0, 0, TReturnStr::rsIdStr, std::move(onSetText), QString(), 0);
}

} // namespace

// Everything not listed falls into ckCopper, including 254 and negative codes. Callers that must
// tell real copper types apart also check the code itself.
TConnKind ConnKindOf(qint32 typeCode)
{
    switch (typeCode) {
    case 0:
    case 5:
    case 10:
    case 15: return TConnKind::ckPipeSize;
    case 100:
    case 105:
    case 110:
    case 115:
    case 120:
    case 125:
    case 130: return TConnKind::ckNominal;
    case 200:
    case 205: return TConnKind::ckMetric;
    default: return TConnKind::ckCopper;
    }
}

std::span<const TConnTypeInfo> ConnTypes() { return KConnTypes; }

// Returns a pointer into the static table, valid for the whole run, or null for an unknown code
// such as 254.
const TConnTypeInfo *FindConnType(qint32 typeCode)
{
    for (const TConnTypeInfo &info : KConnTypes)
        if (info.Code == typeCode)
            return &info;
    return nullptr;
}

QString ConnTypeCaption(qint32 typeCode)
{
    const TConnTypeInfo *info = FindConnType(typeCode);
    return info ? QString::fromUtf8(info->Caption) : QString();
}

// An unknown code and a row with glyph -1 both give 0, so the result is never negative.
qint32 ConnTypeGlyph(qint32 typeCode)
{
    const TConnTypeInfo *info = FindConnType(typeCode);
    return info && info->Glyph >= 0 ? info->Glyph : 0;
}

void FillConnTypesLookUp(TLookUp0 &lookUp)
{
    lookUp.BeginUpdate();
    lookUp.Clear();
    for (const TConnTypeInfo &info : KConnTypes) {
        TLookUpItem *item = lookUp.AddNewItem(QString::fromUtf8(info.Caption), QString::fromUtf8(info.IdText),
                                              info.Code, QString::fromUtf8(info.Hint));
        // The glyph is passed on as it stands, so the first row sets image index -1.
        item->SetImageIndex(info.Glyph);
    }
    lookUp.EndUpdate();
}

// Takes the upper half: 8192050 gives 125. The shift is done unsigned so that the sign bit is not
// spread, and descriptors with an upper half of 0xFFFF give UndefInt instead of type 65535.
qint32 ConnTypeOfDescriptor(qint32 descriptor)
{
    if (descriptor == KUndefinedConnection || quint32(descriptor) >= 0xFFFF0000u)
        return UndefInt;
    return qint32(quint32(descriptor) >> 16);
}

// An index outside the table gives UndefInt from the size getters and UndefReal from the diameter,
// pitch and wall getters.
qint32 GetNominalDn(int index) { return At(NominalDnSizes, index, UndefInt); }
qint32 GetMetricThreadSize(int index) { return At(MetricThreadSizes, index, UndefInt); }
qint32 GetCopperSize(int index) { return At(CopperPipeSizes, index, UndefInt); }
double GetNominalDnInnerDiameter(int index) { return At(KNominalDnInner, index, UndefReal); }
double GetCopperInnerDiameter(int index) { return At(KCopperInner, index, UndefReal); }
double GetMetricThreadPitch(int index) { return At(KMetricPitch, index, UndefReal); }
double GetCopperWall(int index) { return At(KCopperWall, index, UndefReal); }

quint8 IndexOfNominalDn(qint32 size) { return IndexIn(NominalDnSizes, size); }
quint8 IndexOfMetricThread(qint32 size) { return IndexIn(MetricThreadSizes, size); }
quint8 IndexOfCopperSize(qint32 size) { return IndexIn(CopperPipeSizes, size); }

// Text that is no integer and a number missing from the table both give KNoSizeIndex, so the
// caller cannot tell the two apart.
quint8 IndexOfNominalDnText(const QString &text)
{
    qint32 size = 0;
    return TextToSize(text, size) ? IndexOfNominalDn(size) : KNoSizeIndex;
}

quint8 IndexOfMetricThreadText(const QString &text)
{
    qint32 size = 0;
    return TextToSize(text, size) ? IndexOfMetricThread(size) : KNoSizeIndex;
}

quint8 IndexOfCopperSizeText(const QString &text)
{
    qint32 size = 0;
    return TextToSize(text, size) ? IndexOfCopperSize(size) : KNoSizeIndex;
}

// Index 0 gives "14x1.5" with the pitch and "14" without. An index outside the table gives an
// empty text, on which FormatConnection() relies to fall back to the plain number.
QString FormatMetricThread(int index, bool withPitch)
{
    if (index < 0 || index >= KMetricThreadCount)
        return {};
    QString text = QString::number(MetricThreadSizes[size_t(index)]);
    if (withPitch)
        text += QLatin1Char('x') + ShortMm(KMetricPitch[size_t(index)]);
    return text;
}

// Index 6 gives "28x1.5" with the wall and "28" without; an index outside the table gives an empty
// text.
QString FormatCopperSize(int index, bool withWall)
{
    if (index < 0 || index >= KCopperSizeCount)
        return {};
    QString text = QString::number(CopperPipeSizes[size_t(index)]);
    if (withWall)
        text += QLatin1Char('x') + ShortMm(KCopperWall[size_t(index)]);
    return text;
}

// Argument and result are indexes into different tables, so a result must be read with the getter
// of the target kind. An index outside the source table gives KNoSizeIndex.
quint8 NominalToMetricIndex(quint8 index) { return At(KNominalToMetric, index, KNoSizeIndex); }
quint8 MetricToNominalIndex(quint8 index) { return At(KMetricToNominal, index, KNoSizeIndex); }
quint8 NominalToCopperIndex(quint8 index) { return At(KNominalToCopper, index, KNoSizeIndex); }
quint8 CopperToNominalIndex(quint8 index) { return At(KCopperToNominal, index, KNoSizeIndex); }
quint8 MetricToCopperIndex(quint8 index) { return At(KMetricToCopper, index, KNoSizeIndex); }
quint8 CopperToMetricIndex(quint8 index) { return At(KCopperToMetric, index, KNoSizeIndex); }

// Finds the row of a size in the table its type uses: type 125 with size 50 gives nominal index 6.
// Pipe sizes exist only in the pipe's own rows, so without a pipe they give KNoSizeIndex.
quint8 SizeIndexForConnType(const TCatPipeItem *pipe, qint32 typeCode, qint32 size)
{
    if (IsUndefinedInt(typeCode) || IsUndefinedInt(size) || size == KNoConnSize)
        return KNoSizeIndex;
    switch (ConnKindOf(typeCode)) {
    case TConnKind::ckPipeSize: return pipe ? pipe->IndexOfDn(size) : KNoSizeIndex;
    case TConnKind::ckNominal: return IndexOfNominalDn(size);
    case TConnKind::ckMetric: return IndexOfMetricThread(size);
    case TConnKind::ckCopper: return IndexOfCopperSize(size);
    }
    return KNoSizeIndex;
}

// Splits the descriptor and looks its size up. One without a usable type passes UndefInt on, which
// SizeIndexForConnType() turns into KNoSizeIndex.
quint8 ConnectionDnIndex(const TCatPipeItem *pipe, qint32 descriptor)
{
    if (descriptor == KUndefinedConnection)
        return KNoSizeIndex;
    return SizeIndexForConnType(pipe, ConnTypeOfDescriptor(descriptor), qint32(quint32(descriptor) & 0xFFFFu));
}

bool IsValidConnSize(qint32 size, qint32 typeCode)
{
    // Negative codes must be stopped here, since ConnKindOf() would class them as copper.
    if (typeCode < 0)
        return false;
    switch (ConnKindOf(typeCode)) {
    case TConnKind::ckNominal: return IndexOfNominalDn(size) != KNoSizeIndex;
    case TConnKind::ckMetric: return IndexOfMetricThread(size) != KNoSizeIndex;
    // The extra code test rejects unlisted types such as 254, which share the copper kind but have
    // no sizes here.
    case TConnKind::ckCopper: return IsCopperCode(typeCode) && IndexOfCopperSize(size) != KNoSizeIndex;
    // Whether a pipe size is valid depends on the pipe, which this function does not get;
    // ParseConnection() asks the pipe through HasDn() instead.
    case TConnKind::ckPipeSize: return false;
    }
    return false;
}

bool IsSamePipeFamily(const TCatPipeItem *a, const TCatPipeItem *b)
{
    // The same pipe counts as its own family even when its family name is empty; two null pointers
    // do not.
    if (a && a == b)
        return true;
    // Two different pipes with empty family names are not related. Testing a alone is enough,
    // because an empty name in b cannot equal a non-empty one.
    if (!a || !b || a->GetFamily().isEmpty())
        return false;
    return a->GetFamily().compare(b->GetFamily(), Qt::CaseInsensitive) == 0;
}

// Carries a size index from one connection type to another. Nominal index 6 (DN 50) converted from
// type 125 to 220 gives copper index 9, size 54.
quint8 ConvertSizeIndex(qint32 fromType, qint32 toType, quint8 index, const TCatPipeItem *fromPipe,
                        const TCatPipeItem *toPipe)
{
    const TConnKind from = ConnKindOf(fromType);
    const TConnKind to = ConnKindOf(toType);
    // A source pipe takes precedence over the static tables, as its index counts its own rows; it
    // handles every target type, including another pipe.
    if (from == TConnKind::ckPipeSize && fromPipe)
        return fromPipe->ConvertSizeIndex(fromType, toType, index, toPipe);
    if (to == TConnKind::ckPipeSize) {
        if (!toPipe)
            return KNoSizeIndex;
        switch (from) {
        case TConnKind::ckNominal: return toPipe->NominalToRowIndex(index);
        case TConnKind::ckMetric: return toPipe->MetricToRowIndex(index);
        // Reached for copper and also for a pipe-size source without its pipe, whose index is then
        // read as a copper index.
        default: return toPipe->CopperToRowIndex(index);
        }
    }
    // A pipe-size from kind without its pipe counts as copper.
    const TConnKind source = from == TConnKind::ckPipeSize ? TConnKind::ckCopper : from;
    // Within one kind, such as thread types 100 and 105, the index is returned unchanged and
    // without a range check.
    if (source == to)
        return index;
    // The target can no longer be a pipe size or the source's own kind, so each case has just two
    // targets left to choose between.
    switch (source) {
    case TConnKind::ckNominal: return to == TConnKind::ckMetric ? NominalToMetricIndex(index) : NominalToCopperIndex(index);
    case TConnKind::ckMetric: return to == TConnKind::ckNominal ? MetricToNominalIndex(index) : MetricToCopperIndex(index);
    default: return to == TConnKind::ckNominal ? CopperToNominalIndex(index) : CopperToMetricIndex(index);
    }
}

// Kind 6 gives 254, which has no row in KConnTypes, so FindConnType() returns null for it and its
// caption is empty.
qint32 OldConnKindToConnType(qint32 kind)
{
    switch (kind) {
    case 0: return 0;
    case 1: return 5;
    case 2: return 10;
    case 3: return 100;
    case 4: return 105;
    case 5: return 125;
    case 6: return 254;
    default: return UndefInt;
    }
}

// Several types fold into one kind, so the way back loses detail: 120 becomes 5, which
// OldConnKindToConnType() turns into 125. Unlisted types give 255, which converts back to
// UndefInt.
qint32 ConnTypeToOldConnKind(qint32 typeCode)
{
    switch (typeCode) {
    case 0: return 0;
    case 5:
    case 225: return 1;
    case 10: return 2;
    case 100: return 3;
    case 105: return 4;
    case 120:
    case 125:
    case 130: return 5;
    case 254: return 6;
    default: return 255;
    }
}

// Reads a type and an optional size. The return value tells whether the text was accepted, but the
// descriptor can hold the type even when it is false. "F16 50x3" gives 8192050, while "F16 55"
// fails because 55 is no nominal size, leaving type 125 with KNoConnSize.
bool ParseConnection(const QString &text, const TCatPipeItem *pipe, qint32 &descriptor)
{
    const QString t = text.trimmed().toUpper();
    // Set before any return, so that failures ahead of the type look-up leave the undefined value.
    // Empty text counts as a success with no connection.
    descriptor = KUndefinedConnection;
    if (t.isEmpty())
        return true;
    QString typePart, sizePart;
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        typePart = t.left(blank);
        sizePart = t.mid(blank + 1).trimmed();
    } else {
        // Without a blank the size is the longest tail of digits and X: "P16X2" splits into "P"
        // and "16X2". The upper-casing above lets a typed "x" match too.
        qsizetype start = t.size();
        while (start > 0 && (t[start - 1].isDigit() || t[start - 1] == QLatin1Char('X')))
            --start;
        typePart = t.left(start);
        sizePart = t.mid(start);
    }
    // Happens for text made only of digits and X, such as "15".
    if (typePart.isEmpty()) {
        ReportParseFailure(KNoTypeText, {});
        return false;
    }
    const TConnTypeInfo *type = nullptr;
    // Rows with an undefined code are passed over, so typed text cannot select them.
    for (const TConnTypeInfo &info : KConnTypes)
        if (!IsUndefinedInt(info.Code) && typePart.compare(QString::fromUtf8(info.Caption), Qt::CaseInsensitive) == 0)
            type = &info;
    if (!type) {
        ReportParseFailure(KWrongTypeText, {typePart});
        return false;
    }
    const bool pipeKind = ConnKindOf(type->Code) == TConnKind::ckPipeSize;
    if (pipeKind && !pipe) {
        // The type is kept although the size cannot be checked without a pipe, so the caller still
        // learns which type was entered.
        descriptor = MakeConnection(type->Code, KNoConnSize);
        ReportParseFailure(KNoPipeText, {typePart});
        return false;
    }
    // What follows the X, a wall or pitch as FormatConnection() writes it, is dropped without a
    // check: "54X2" is read as 54.
    const qsizetype x = sizePart.indexOf(QLatin1Char('X'));
    if (x >= 0)
        sizePart.truncate(x);
    sizePart = sizePart.trimmed();
    quint16 size = KNoConnSize;
    bool ok = true;
    // A type without a size is accepted and keeps KNoConnSize.
    if (!sizePart.isEmpty()) {
        qint32 value = 0;
        if (!TextToSize(sizePart, value)) {
            ok = false;
        } else if (pipeKind ? pipe->HasDn(value) : IsValidConnSize(value, type->Code)) {
            size = quint16(value);
        } else {
            ReportParseFailure(KWrongSizeText, {sizePart});
            ok = false;
        }
    }
    // Reached after a bad size as well, so the type survives while the size stays KNoConnSize.
    descriptor = MakeConnection(type->Code, size);
    return ok;
}

// Drops the parse result: an undefined descriptor may come from empty or from wrong text, and a
// descriptor without a size may come from a rejected size. CheckConnectionText() tells these
// apart.
qint32 ConnectionFromText(const QString &text, const TCatPipeItem *pipe)
{
    qint32 descriptor = KUndefinedConnection;
    ParseConnection(text, pipe, descriptor);
    return descriptor;
}

bool CheckConnectionText(const QString &text, const TCatPipeItem *pipe, bool showMessages, bool required)
{
    // Has to be a named local, so that the message setting lasts through the parse below.
    const TShowMessagesScope messages(showMessages);
    // ParseConnection() accepts empty text, so a required entry must be tested first. This path
    // only fills the check result and opens no error box.
    if (required && text.trimmed().isEmpty()) {
        LastCheckResult().SetMessage(vkString, qint32(KNoTypeText), {});
        return false;
    }
    qint32 descriptor = KUndefinedConnection;
    return ParseConnection(text, pipe, descriptor);
}

// Writes the caption and size, so 8192050 becomes "F16 50". The wall or pitch is added only on
// request, and for a pipe size only when its pipe is given.
QString FormatConnection(qint32 descriptor, const TCatPipeItem *pipe, bool withWall)
{
    const qint32 type = ConnTypeOfDescriptor(descriptor);
    if (descriptor < 0 || IsUndefinedInt(type) || type == 0xFFFF)
        return {};
    const QString caption = ConnTypeCaption(type);
    const quint16 size = quint16(quint32(descriptor) & 0xFFFFu);
    // A connection without a size shows its caption alone, so the KNoConnSize marker never appears
    // as a number.
    if (size == KNoConnSize)
        return caption;
    QString sizeText;
    if (withWall && pipe && ConnKindOf(type) == TConnKind::ckPipeSize)
        sizeText = pipe->GetDnText(pipe->IndexOfDn(size), true);
    else if (withWall && ConnKindOf(type) == TConnKind::ckMetric)
        sizeText = FormatMetricThread(IndexOfMetricThread(size), true);
    else if (withWall && IsCopperCode(type))
        sizeText = FormatCopperSize(IndexOfCopperSize(size), true);
    // Covers calls without the wall, nominal types and sizes missing from their table: the stored
    // number is shown rather than nothing.
    if (sizeText.isEmpty())
        sizeText = QString::number(size);
    return caption + QLatin1Char(' ') + sizeText;
}

void FillNominalDnLookUp(TLookUp0 &lookUp, bool withFirstEntry, qint32 typeCode)
{
    FillSeries(lookUp, withFirstEntry, typeCode, KNominalDnCount, 2,
               [](int i) { return QString::number(NominalDnSizes[size_t(i)]); }, &GetNominalDn);
}

void FillMetricThreadLookUp(TLookUp0 &lookUp, bool withFirstEntry, qint32 typeCode)
{
    // The caption includes the pitch, but the row's value is the bare size, the form that
    // IndexOfMetricThread() expects.
    FillSeries(lookUp, withFirstEntry, typeCode, KMetricThreadCount, 1,
               [](int i) { return FormatMetricThread(i, true); }, &GetMetricThreadSize);
}

void FillCopperSizeLookUp(TLookUp0 &lookUp, bool withFirstEntry, qint32 typeCode)
{
    FillSeries(lookUp, withFirstEntry, typeCode, KCopperSizeCount, 2, [](int i) { return FormatCopperSize(i, true); },
               &GetCopperSize);
}

// Refills the look-up on each call before opening it, so the same TLookUp0 can serve different
// types and the other pull-downs in turn; its earlier rows are lost.
void ShowNominalDnPullDown(TLookUp0 &lookUp, QObject *control, bool withFirstEntry, qint32 typeCode, int x, int y,
                           TSetTextEvent onSetText)
{
    FillNominalDnLookUp(lookUp, withFirstEntry, typeCode);
    DropDown(lookUp, control, x, y, std::move(onSetText));
}

void ShowMetricThreadPullDown(TLookUp0 &lookUp, QObject *control, bool withFirstEntry, qint32 typeCode, int x, int y,
                              TSetTextEvent onSetText)
{
    FillMetricThreadLookUp(lookUp, withFirstEntry, typeCode);
    DropDown(lookUp, control, x, y, std::move(onSetText));
}

void ShowCopperSizePullDown(TLookUp0 &lookUp, QObject *control, bool withFirstEntry, qint32 typeCode, int x, int y,
                            TSetTextEvent onSetText)
{
    FillCopperSizeLookUp(lookUp, withFirstEntry, typeCode);
    DropDown(lookUp, control, x, y, std::move(onSetText));
}
