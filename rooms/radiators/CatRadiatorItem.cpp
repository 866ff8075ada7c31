/*
 * Models a catalogue radiator: its sizes, its geometry as linear functions of the element number,
 * its heat output, its flow resistance and its two stored forms. Size rows hold a pointer back to
 * the radiator, while the position of a connection row or kv row is itself the key (variant number
 * or DN index), and two bit masks derived from these rows say which keys are usable. SelectSize
 * and CalcFlowForOutput both go through RowOutput, which builds the capacity of one size and hands
 * it to the exponent law. Loading ends in Compact, which drops empty rows and rebuilds the masks;
 * the built-in valve is kept as a symbol and linked once the item joins a catalogue.
 */
#include "rooms/radiators/CatRadiatorItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/collections/IntSets.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "project/items/ProjectItemServices.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/RadiatorCatalogueSeam.h"
#include "rooms/radiators/RadiatorRows.h"

#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TCatRadiatorItem0, TSDPPicBloCatItem)
ZRG_STREAM_CLASS(TCatRadiatorItem, TCatRadiatorItem0, 302)

namespace {

constexpr qint64 KInvalidCountText = 199660;
// Iterations of the output and flow searches before they give up.
constexpr int KMaxIterations = 200;
// Connection type codes of the pipe catalogue.
constexpr qint32 KConnTypeAG = 100;
constexpr qint32 KConnTypeIG = 105;
constexpr qint32 KConnTypeGZE = 110;
// Rows of the 16-bit form.
constexpr int KConnRows16 = 15;
constexpr int KKvDnRows16 = 7;
// Search fields.
constexpr int KSearchOrderNumbers = 3;
constexpr int KSearchBuiltInValve = 20;

// The position of a code is the variant number: it indexes FConnRows, is the bit number in the
// variant mask and is used in the priority list below. Reordering the codes would change the
// meaning of stored rows.
const char *const KConnCodes[KConnVariantCount] = {"AB", "AD", "BA", "BC", "AC", "BD", "EF", "GH", "IJ", "FH",
                                                    "KL", "KH", "FL", "KF", "FK", "FE", "HG", "JI", "CD", "CB",
                                                    "DC", "DA", "CA", "DB", "HF", "LK", "LF", "HK", "LH", "HL"};

// Besides the undefined marker this turns away infinities and NaN, so results of earlier
// arithmetic can be tested the same way as entered values.
bool Defined(double v) { return !IsUndefinedReal(v) && std::isfinite(v); }

// a + n * el, undefined when any of them is.
double Linear(double base, qint32 n, double el)
{
    // The marker must not enter the sum, where it would yield an ordinary-looking number. With
    // base 0.05, n = 10 and el = 0.06 the result is 0.65.
    if (!Defined(base) || IsUndefinedInt(n) || !Defined(el))
        return UndefReal;
    return base + double(n) * el;
}

double ScaleDefined(double v, double factor) { return Defined(v) ? v * factor : UndefReal; }

// A factor of the 16-bit form as a byte in hundredths; 255 for none or what a byte cannot hold.
quint8 HundredthsByte(double v)
{
    if (!Defined(v))
        return 255;
    // 1.05 becomes 105 and reads back as 1.05. The limit is 254 because 255 is the code for no
    // value, so 2.6 (260) is written as none.
    const double r = std::nearbyint(v * 100);
    return r >= 0 && r <= 254 ? quint8(r) : 255;
}

double ByteHundredths(quint8 b) { return b == 255 ? UndefReal : b / 100.0; }

} // namespace

QString ConnVariantCode(int variant)
{
    return variant >= 0 && variant < KConnVariantCount ? QString::fromLatin1(KConnCodes[variant]) : QString();
}

const std::array<quint8, KConnVariantCount> &ConnVariantPriority()
{
    // IJ, JI, GH, HG, EF, FE, AB, CD, AD, CB, FH, HF, BD, DB, KH, LF, KF, LH, KL, LK, AC, CA, BA, DC,
    // BC, DA, FL, HK, FK, HL.
    static const std::array<quint8, KConnVariantCount> order = {8,  17, 7,  16, 6,  15, 0,  18, 1,  19,
                                                                9,  24, 5,  23, 11, 26, 13, 28, 10, 25,
                                                                4,  22, 2,  20, 3,  21, 12, 27, 14, 29};
    return order;
}

TFileVerInfo &RadiatorCatalogueVerInfo()
{
    static TFileVerInfo info({QStringLiteral("TOVCDRAD1.62"), QStringLiteral("TOVCDRAD1.61"),
                              QStringLiteral("TOVCDRAD1.60")});
    return info;
}

double &RadDTMin()
{
    // Shared by the whole program through the returned reference. Zero means not set yet, and
    // CalcFlowForOutput then finds no flow.
    static double value = 0;
    return value;
}

double &RadDTMax()
{
    static double value = 0;
    return value;
}

// Integrates the cooling of the water along the radiator, where the local output follows the
// temperature difference to the power 1 + m; dT is supply minus room. With K = 10, a water
// capacity of 100 W/K, dT = 50, beta = 1 and m = 0 the output is 5000 * (1 - exp(-0.1)), about 476
// W; with m = 0.3 it is about 1328 W.
double RadiatorExponentLawOutput(double K, double G, double dT, double m, double beta)
{
    if (!Defined(K) || !Defined(G) || !Defined(dT) || !Defined(m) || !Defined(beta) || K < 0 || G < 0 || !(beta > 0))
        return UndefReal;
    // No flow, no capacity or a supply not above the room is a valid state with zero output,
    // unlike the undefined input above. It also keeps a zero capacity out of the divisions below.
    if (G == 0 || K == 0 || dT <= 0)
        return 0;
    const double capacity = KRadiatorCp * G; // W/K
    const double full = capacity * dT;       // the water cooled down to the room
    double Q;
    // The general formula divides by m, so m near zero needs its limit, the exponential law. expm1
    // keeps the digits that 1 - exp would lose for a small exponent.
    if (std::fabs(m) < 1e-12) {
        Q = -full * std::expm1(-K / (capacity * beta));
    } else {
        const double x = K * std::pow(dT, m) / (capacity * beta);
        const double base = 1 + m * x;
        // As x is not negative, the base can reach zero only for a negative m. The water then
        // cools down to the room before the outlet, so the output is the full one; a power of a
        // negative base would be NaN.
        Q = base <= 0 ? full : full * (1 - std::pow(base, -1 / m));
    }
    return std::isfinite(Q) ? Q : UndefReal;
}

// Finds the output for given supply and return temperatures. The flow follows from the output and
// the output may depend on the flow, so the two are iterated until the output changes by less than
// 0.01 W. Invalid input and a search that does not settle both give the undefined value.
double CalcRadiatorOutput(double Ts, double Tr, double ti, double C1, double C2, double m, double A0, double A1,
                          qint32 Nel, double F0, double Fel)
{
    for (double v : {Ts, Tr, ti, C1, C2, m, A0, A1, F0, Fel})
        if (!Defined(v))
            return UndefReal;
    if (!(C1 > 1e-9) || IsUndefinedInt(Nel))
        return UndefReal;
    const double cpm = RadiatorWaterSpecificHeat((Ts + Tr) / 2);
    if (!Defined(cpm) || !(cpm > 0))
        return UndefReal;
    // X is the return's excess over the room as a share of the supply's excess. Tr = ti gives 0
    // and Tr = Ts gives 1, which would break the logarithm or the divisions below; the negated
    // test also catches NaN from Ts = ti. For 75/65/20 °C X is 45/55 = 0.818, and at m = 0 phi is
    // about 0.997.
    const double X = (Tr - ti) / (Ts - ti);
    if (!(X > 0 && X < 1))
        return UndefReal;
    // The exponent law's mean temperature difference over the arithmetic one, to the power 1 + m;
    // at m = 0 the log-mean over the arithmetic mean.
    double phi;
    if (std::fabs(m) < 1e-12)
        phi = (1 - X) / (-std::log(X) * ((1 + X) / 2));
    else
        phi = m * (1 - X) / ((std::pow(X, -m) - 1) * std::pow((1 + X) / 2, 1 + m));
    const double dTa = (Ts + Tr) / 2 - ti;
    const double F = double(Nel) * Fel + F0;
    if (F < 0 || !std::isfinite(phi))
        return UndefReal;
    const double fixed = C1 * std::pow(dTa, 1 + m) * std::pow(F, C2) * phi;
    // A starting value for the search, not a result. With A0 = 0 the first pass already gives the
    // final output and the next one merely confirms it.
    double Q = 100;
    for (int i = 0; i < KMaxIterations; ++i) {
        const double G = Q / ((Ts - Tr) * cpm);
        const double flowFactor = A0 == 0 ? 1.0 : std::pow(G, A0 * std::pow(G, A1));
        const double next = fixed * flowFactor;
        if (!std::isfinite(next))
            return UndefReal;
        const bool settled = std::fabs(next - Q) < 0.01;
        Q = next;
        if (settled)
            return Q > 0 ? Q : UndefReal;
    }
    return UndefReal;
}

// ------------------------------------------------------------------ TCatRadiatorItem0

TCatRadiatorItem0::TCatRadiatorItem0() = default;
TCatRadiatorItem0::~TCatRadiatorItem0() = default;

void TCatRadiatorItem0::SetBlockForDiagramSymbol(const QString &value)
{
    if (value != FDiagramBlock)
        FDiagramBlock = value.trimmed();
}

void TCatRadiatorItem0::SetBlockForPlanSymbol(const QString &value)
{
    if (value != FPlanBlock)
        FPlanBlock = value.trimmed();
}

void TCatRadiatorItem0::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    // The cast is unchecked: the target must be a TCatRadiatorItem0 or a class derived from it.
    auto &t = static_cast<TCatRadiatorItem0 &>(target);
    t.FRadFlags = FRadFlags;
    t.FDiagramBlock = FDiagramBlock;
    t.FPlanBlock = FPlanBlock;
}

// ------------------------------------------------------------------ TCatRadiatorItem

TCatRadiatorItem::TCatRadiatorItem()
    : FD_SourceSideConn(UndefInt)
    , FD_SourceSideConn2(UndefInt)
    , FC1(UndefReal)
    , FC2(UndefReal)
    , FMC(UndefReal)
    , FA0(UndefReal)
    , FA1(UndefReal)
    , FH(UndefReal)
    , FH0(UndefReal)
    , FHel(UndefReal)
    , FG0(UndefReal)
    , FGel(UndefReal)
    , FL0(UndefReal)
    , FLel(UndefReal)
    , FF0(UndefReal)
    , FFel(UndefReal)
    , FV0(UndefReal)
    , FVel(UndefReal)
    , FM0(UndefReal)
    , FMel(UndefReal)
{
    // Gives a new radiator a row for each variant number, so connection factors can be written by
    // index without testing for a row.
    PadConnRows();
}

// Ends the watch on the valve, which would otherwise go on notifying a destroyed radiator. The
// valve itself is not owned and is not deleted.
TCatRadiatorItem::~TCatRadiatorItem() { SetBuiltInValve(nullptr); }

// The item keeps m, while the outside works with n = m + 1: setting 1.3 stores 0.3. An undefined
// value passes through both ways.
double TCatRadiatorItem::GetNC() const { return Defined(FMC) ? FMC + 1 : UndefReal; }
void TCatRadiatorItem::SetNC(double value) { FMC = Defined(value) ? value - 1 : UndefReal; }
// Given out at a thousand times the stored value, so 0.0025 reads as 2.5; the setter divides
// again.
double TCatRadiatorItem::GetV0L() const { return ScaleDefined(FV0, 1000); }
void TCatRadiatorItem::SetV0L(double value) { FV0 = ScaleDefined(value, 0.001); }
double TCatRadiatorItem::GetVelL() const { return ScaleDefined(FVel, 1000); }
void TCatRadiatorItem::SetVelL(double value) { FVel = ScaleDefined(value, 0.001); }

// Rebuilds both masks from the rows. A kv row counts when both coefficients are set, a connection
// row when Beta3 is set; complete kv rows 1 and 3 give the mask 2 + 8 = 10. Inserting or deleting
// a row does not call this, so it has to run after rows have been edited. The limit of 32 is the
// width of a mask.
void TCatRadiatorItem::RecomputeMasks()
{
    FKvDnMask = 0;
    for (qint32 d = 0; d < KvDnRowCount() && d < 32; ++d)
        if (FKvDnRows[size_t(d)]->HasBoth())
            FKvDnMask |= qint32(1u << d);
    FConnVariantsMask = 0;
    for (qint32 v = 0; v < ConnRowCount() && v < 32; ++v)
        if (!IsUndefinedReal(FConnRows[size_t(v)]->Beta3))
            FConnVariantsMask |= qint32(1u << v);
}

// Appends empty rows up to the larger of the two counts and leaves existing rows alone, so a
// longer table keeps its length.
void TCatRadiatorItem::PadConnRows()
{
    while (FConnRows.size() < size_t(std::max(KConnLookUpEntries, KConnVariantCount)))
        FConnRows.push_back(std::make_unique<TRadConnItem>());
}

// ---- supply-side connections

qint32 TCatRadiatorItem::DefaultSourceSideConnOfType(qint32 typ)
{
    qint32 type = KConnTypeIG;
    switch (typ) {
    case 3:
    case 5:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24: type = KConnTypeGZE; break;
    default:
        if (typ >= 7 && typ <= 18)
            type = KConnTypeAG;
    }
    // A descriptor holds the connection type in the upper 16 bits and the size in the lower 16.
    // Type 105 gives 105 * 65536 + 65535 = 6946815, whose size half GetSourceSideDn returns as
    // 65535.
    return qint32((quint32(type) << 16) | 0xFFFFu);
}

qint32 TCatRadiatorItem::GetSourceSideConn() const
{
    return IsUndefinedInt(FD_SourceSideConn) ? DefaultSourceSideConnOfType(GetTyp()) : FD_SourceSideConn;
}

// Falls back in two steps: the second connection takes the first one, which in turn takes the
// default of the radiator type. Setting the first therefore changes both as long as the second is
// undefined.
qint32 TCatRadiatorItem::GetSourceSideConn2() const
{
    return IsUndefinedInt(FD_SourceSideConn2) ? GetSourceSideConn() : FD_SourceSideConn2;
}

namespace {

QString ConnText(qint32 descriptor)
{
    if (IsUndefinedInt(descriptor))
        return {};
    const auto &format = ProjectItemServices().FormatConnection;
    return format ? format(descriptor, nullptr) : QString();
}

qint32 ParseConn(const QString &text)
{
    const auto &parse = ProjectItemServices().ParseConnectionText;
    // Blank text gives an undefined descriptor, so clearing an entered connection brings the
    // default back. The same happens when no parser has been installed.
    if (IsBlankText(text) || !parse)
        return UndefInt;
    return parse(text.trimmed(), nullptr);
}

// The unsigned cast keeps the shift from copying a sign bit into the type.
qint32 ConnType(qint32 descriptor) { return IsUndefinedInt(descriptor) ? UndefInt : qint32(quint32(descriptor) >> 16); }

qint32 ConnSize(qint32 descriptor) { return IsUndefinedInt(descriptor) ? UndefInt : qint32(quint32(descriptor) & 0xFFFFu); }

qint32 ConnSizeIndex(qint32 descriptor)
{
    if (IsUndefinedInt(descriptor))
        return UndefInt;
    // 255 is the service's answer for no index and also stands in when the service is not
    // installed; callers get the usual undefined integer instead.
    const auto &index = ProjectItemServices().ConnectionDnIndex;
    const quint8 i = index ? index(nullptr, descriptor) : quint8(255);
    return i == 255 ? UndefInt : qint32(i);
}

} // namespace

QString TCatRadiatorItem::GetD_SourceSideConnText() const { return ConnText(FD_SourceSideConn); }
void TCatRadiatorItem::SetD_SourceSideConnText(const QString &text) { FD_SourceSideConn = ParseConn(text); }
QString TCatRadiatorItem::GetSourceSideConnText() const { return ConnText(GetSourceSideConn()); }
qint32 TCatRadiatorItem::GetSourceSideConnType() const { return ConnType(GetSourceSideConn()); }
qint32 TCatRadiatorItem::GetSourceSideDn() const { return ConnSize(GetSourceSideConn()); }
qint32 TCatRadiatorItem::GetSourceSideDnIndex() const { return ConnSizeIndex(GetSourceSideConn()); }
QString TCatRadiatorItem::GetD_SourceSideConn2Text() const { return ConnText(FD_SourceSideConn2); }
void TCatRadiatorItem::SetD_SourceSideConn2Text(const QString &text) { FD_SourceSideConn2 = ParseConn(text); }
QString TCatRadiatorItem::GetSourceSideConn2Text() const { return ConnText(GetSourceSideConn2()); }
qint32 TCatRadiatorItem::GetSourceSideConn2Type() const { return ConnType(GetSourceSideConn2()); }
qint32 TCatRadiatorItem::GetSourceSideDn2() const { return ConnSize(GetSourceSideConn2()); }
qint32 TCatRadiatorItem::GetSourceSideDn2Index() const { return ConnSizeIndex(GetSourceSideConn2()); }

// ---- rows

TRadNItem *TCatRadiatorItem::GetSizeRow(qint32 index) const
{
    return index >= 0 && index < SizeCount() ? FSizeRows[size_t(index)].get() : nullptr;
}

qint32 TCatRadiatorItem::IndexOfSizeRow(const TRadNItem *row) const
{
    for (qint32 i = 0; i < SizeCount(); ++i)
        if (FSizeRows[size_t(i)].get() == row)
            return i;
    return -1;
}

// Questions about a row outside the table are answered with the nearest size: with five rows, 7
// becomes 4 and -3 becomes 0. An undefined row stays undefined, and for an empty table the result
// 0 finds no row in GetSizeRow.
qint32 TCatRadiatorItem::ClampRow(qint32 row) const
{
    if (IsUndefinedInt(row))
        return row;
    return std::clamp(row, 0, std::max(SizeCount() - 1, 0));
}

qint32 TCatRadiatorItem::GetSizeNel(qint32 index) const
{
    const TRadNItem *row = GetSizeRow(ClampRow(index));
    return row ? row->GetNel() : UndefInt;
}

QString TCatRadiatorItem::GetSizeText(qint32 index) const
{
    const TRadNItem *row = GetSizeRow(ClampRow(index));
    return row ? row->GetSizeText() : QString();
}

// Takes ownership of the row and points it back to this radiator. An index outside the table
// appends, a null row is ignored.
void TCatRadiatorItem::InsertSizeRow(qint32 index, std::unique_ptr<TRadNItem> row)
{
    if (!row)
        return;
    row->SetRadItem(this);
    if (index >= 0 && index < SizeCount())
        FSizeRows.insert(FSizeRows.begin() + index, std::move(row));
    else
        FSizeRows.push_back(std::move(row));
}

void TCatRadiatorItem::DeleteSizeRow(qint32 index)
{
    if (index >= 0 && index < SizeCount())
        FSizeRows.erase(FSizeRows.begin() + index);
}

void TCatRadiatorItem::ClearSizeRows() { FSizeRows.clear(); }

TRadKvDnItem *TCatRadiatorItem::GetKvDnRow(qint32 index) const
{
    return index >= 0 && index < KvDnRowCount() ? FKvDnRows[size_t(index)].get() : nullptr;
}

// The position of a kv row is the DN index that GetKv looks up, so an insertion in the middle
// moves the later rows to the next DN index.
void TCatRadiatorItem::InsertKvDnRow(qint32 index, std::unique_ptr<TRadKvDnItem> row)
{
    if (!row)
        return;
    if (index >= 0 && index < KvDnRowCount())
        FKvDnRows.insert(FKvDnRows.begin() + index, std::move(row));
    else
        FKvDnRows.push_back(std::move(row));
}

void TCatRadiatorItem::DeleteKvDnRow(qint32 index)
{
    if (index >= 0 && index < KvDnRowCount())
        FKvDnRows.erase(FKvDnRows.begin() + index);
}

TRadConnItem *TCatRadiatorItem::GetConnRow(qint32 variant) const
{
    return variant >= 0 && variant < ConnRowCount() ? FConnRows[size_t(variant)].get() : nullptr;
}

double TCatRadiatorItem::GetKvCor(qint32 variant) const
{
    // A variant without a row or without a factor gets the neutral factor 1, so the kv is left
    // unchanged.
    const TRadConnItem *row = GetConnRow(variant);
    return row && Defined(row->KvCor) ? row->KvCor : 1.0;
}

double TCatRadiatorItem::GetBeta3(qint32 variant) const
{
    const TRadConnItem *row = GetConnRow(variant);
    return row && Defined(row->Beta3) ? row->Beta3 : 1.0;
}

// ---- order numbers

QString TCatRadiatorItem::GetSizeOrderNumber(qint32 index) const
{
    // A symbol entered on the row itself wins; otherwise the number is built from the template, in
    // which a percent sign starts a code. Rows without an element number have no generated order
    // number.
    const TRadNItem *row = GetSizeRow(index);
    if (!row)
        return {};
    if (!IsBlankText(row->GetD_CatSymbol()))
        return row->GetD_CatSymbol();
    if (IsUndefinedInt(row->GetNel()))
        return {};
    const QString &t = FCatSymbolTemplate;
    QString result;
    qsizetype i = 0;
    // A number in a width with leading zeros.
    auto padded = [](QString text, int width) {
        if (text.size() < width)
            text.prepend(QString(width - text.size(), QLatin1Char(' ')));
        text.replace(QLatin1Char(' '), QLatin1Char('0'));
        return text;
    };
    while (i < t.size()) {
        const QChar c = t.at(i);
        if (c != QLatin1Char('%')) {
            result += c;
            ++i;
            continue;
        }
        // Codes are recognised in either letter case. Near the end of the template fewer than six
        // characters remain, and the length of the piece is part of the tests below.
        const QString code = t.mid(i + 1, 6).toUpper();
        // The element number is recognised where exactly two characters follow the percent sign,
        // that is, at the end of the template. \"%N2\" gives 06 for 6 elements and 12 for 12.
        if (code.size() == 2 && code.at(0) == QLatin1Char('N') && code.at(1).isDigit()) {
            result += padded(QString::number(row->GetNel()), code.at(1).digitValue());
            i += 3;
        } else if (code.size() == 6 && code.at(0) == QLatin1Char('%')) {
            result += QLatin1Char('%');
            i += 2;
        } else if (code.size() == 6) {
            // A dimension code is a letter, a width, a separator, a number of decimals and a
            // two-letter unit. \"%L4.0MM\" with a length of 0.8 gives 0800. An undefined dimension
            // adds nothing, yet its code is still skipped.
            double value = UndefReal;
            switch (code.at(0).unicode()) {
            case 'L': value = GetLength(index); break;
            case 'H': value = GetHeight(index); break;
            case 'G': value = GetDepth(index); break;
            default: break;
            }
            if (!IsUndefinedReal(value)) {
                const int width = std::max(code.at(1).digitValue(), 0);
                const QChar separator = code.at(2);
                const int decimals = std::max(code.at(3).digitValue(), 0);
                const QString unit = code.mid(4, 2);
                if (unit == QLatin1String("CM"))
                    value *= 100;
                else if (unit == QLatin1String("MM"))
                    value *= 1000;
                // The width includes the decimal point, because padding comes before the separator
                // is handled. \"%L4#1CM\" with a length of 0.85 makes 85.0, already four
                // characters, and then 850 once the point is removed.
                QString text = padded(QString::number(value, 'f', decimals), width);
                if (decimals > 0) {
                    if (separator == QLatin1Char('#'))
                        text.remove(QLatin1Char('.'));
                    else
                        text.replace(QLatin1Char('.'), separator);
                }
                result += text;
            }
            // The percent sign and the six characters of the code.
            i += 7;
        } else {
            // A percent sign that starts no code is dropped; the characters behind it are then
            // copied as plain text.
            ++i;
        }
    }
    return result;
}

// ---- what a radiator answers

bool TCatRadiatorItem::HasOneSize() const
{
    // A table with no rows or a single row counts as one size. Longer tables are compared by
    // element number alone, so rows that differ in price or symbol still count as the same size.
    if (SizeCount() < 2)
        return true;
    const qint32 first = FSizeRows[0]->GetNel();
    return std::all_of(FSizeRows.begin(), FSizeRows.end(), [first](const auto &row) { return row->GetNel() == first; });
}

// Takes the first available variant in priority order, not the lowest number. With AB (bit 0) and
// IJ (bit 8) in the mask, 257, the answer is 8, because IJ leads the list.
qint32 TCatRadiatorItem::GetDefConn() const
{
    const quint32 mask = quint32(GetConnVariants());
    for (quint8 variant : ConnVariantPriority())
        if (mask & (1u << variant))
            return variant;
    return UndefInt;
}

// A linked valve of the radiator valve class decides which DN rows are available; the radiator's
// own kv rows count otherwise.
quint32 TCatRadiatorItem::GetKvDnRows() const
{
    if (const auto *valve = dynamic_cast<const TRadiatorValveItem *>(FBuiltInValve))
        return valve->GetDnSet();
    return quint32(FKvDnMask);
}

double TCatRadiatorItem::GetLength(qint32 row) const
{
    if (SizeCount() == 0)
        return UndefReal;
    // Without a row the answer is a typical length. Sizes from 0.4 to 1.0 give 1.0, sizes from 1.6
    // to 3.0 give 1.6. The inner calls pass real row numbers, so the recursion ends after one
    // level.
    if (IsUndefinedInt(row)) {
        // The base length limited to the range of the sizes.
        double length = 1.4;
        const double first = GetLength(0);
        const double last = GetLength(SizeCount() - 1);
        if (Defined(first) && first > length)
            length = first;
        if (Defined(last) && length > last)
            length = last;
        return length;
    }
    return Linear(FL0, GetSizeNel(row), FLel);
}

double TCatRadiatorItem::GetDepth(qint32 row) const
{
    // Without a size the base term alone is the answer, unlike GetLength, which picks a length
    // within the range.
    if (IsUndefinedInt(row) || SizeCount() == 0)
        return FG0;
    return Linear(FG0, GetSizeNel(row), FGel);
}

double TCatRadiatorItem::GetHeight(qint32 row) const
{
    if (IsUndefinedInt(row) || SizeCount() == 0)
        return FH;
    return Linear(FH, GetSizeNel(row), FHel);
}

double TCatRadiatorItem::GetNetLength(qint32 row) const
{
    const double length = GetLength(row);
    // Takes 0.1 off the length but does not go below zero: 0.6 gives 0.5 and 0.08 gives 0.
    return Defined(length) ? std::max(length - 0.1, 0.0) : UndefReal;
}

double TCatRadiatorItem::GetConnectionSpacing(qint32 row) const
{
    if (IsUndefinedInt(row) || SizeCount() == 0)
        return FH0;
    // Grows by the same amount per element as the height, so the difference between height and
    // spacing stays FH - FH0 for these sizes.
    return Linear(FH0, GetSizeNel(row), FHel);
}

// The limits are read from the first and the last row without a search, so they hold only while
// the rows are in ascending order of size.
double TCatRadiatorItem::GetMinLength() const { return SizeCount() ? GetLength(0) : UndefReal; }
double TCatRadiatorItem::GetMinHeight() const { return SizeCount() ? GetHeight(0) : UndefReal; }
double TCatRadiatorItem::GetMinDepth() const { return SizeCount() ? GetDepth(0) : UndefReal; }
double TCatRadiatorItem::GetMaxLength() const { return SizeCount() ? GetLength(SizeCount() - 1) : UndefReal; }
double TCatRadiatorItem::GetMaxHeight() const { return SizeCount() ? GetHeight(SizeCount() - 1) : UndefReal; }
double TCatRadiatorItem::GetMaxDepth() const { return SizeCount() ? GetDepth(SizeCount() - 1) : UndefReal; }

qint32 TCatRadiatorItem::GetRowPriceCurrency(qint32 row) const
{
    const TRadNItem *r = GetSizeRow(ClampRow(row));
    return r ? r->GetPriceCurrency() : UndefInt;
}

double TCatRadiatorItem::GetRowPiecesInPackage(qint32 row) const
{
    const TRadNItem *r = GetSizeRow(ClampRow(row));
    return r ? r->GetPiecesInPackage() : UndefReal;
}

double TCatRadiatorItem::GetRowPrice(qint32 row) const
{
    const TRadNItem *r = GetSizeRow(ClampRow(row));
    return r ? r->GetItemPrice() : UndefReal;
}

quint8 TCatRadiatorItem::GetRowValveIndex(qint32 row) const
{
    const TRadNItem *r = GetSizeRow(ClampRow(row));
    return r ? r->GetDztInSeriesIndex() : quint8(255);
}

// Works out the output of one size at flow G. The capacity is the row's correction times FC1 times
// F to the power FC2, with F growing linearly with the element number, and is then scaled by the
// flow term. A supply not above the room gives zero before the coefficients are looked at.
double TCatRadiatorItem::RowOutput(const TRadNItem &row, double Ts, double ti, double G, double beta) const
{
    if (!Defined(Ts) || !Defined(ti))
        return UndefReal;
    if (!(Ts > ti))
        return 0;
    const double F = Linear(FF0, row.GetNel(), FFel);
    if (!Defined(F) || F < 0 || !Defined(FC1) || !Defined(FC2) || !Defined(FMC) || !Defined(G))
        return UndefReal;
    double K = row.EffectiveQcor() * FC1 * std::pow(F, FC2);
    // Without flow coefficients the capacity does not depend on the flow.
    if (Defined(FA0) && FA0 != 0 && Defined(FA1) && G > 0)
        K *= std::pow(G, FA0 * std::pow(G, FA1));
    return RadiatorExponentLawOutput(K, G, Ts - ti, FMC, beta);
}

double TCatRadiatorItem::CalcOutput(qint32 row, double Ts, double ti, double G, double beta) const
{
    // Tested before the row is looked up, so the answer is zero even for a radiator without sizes.
    if (Defined(Ts) && Defined(ti) && !(Ts > ti))
        return 0;
    const TRadNItem *r = GetSizeRow(ClampRow(row));
    return r ? RowOutput(*r, Ts, ti, G, beta) : UndefReal;
}

// Walks the sizes from the first row and stops at the first that is strong enough, which is the
// smallest one as long as the rows ascend. When none is, row and Q are left at the last size and
// the status says too small.
TCatRadiatorItem *TCatRadiatorItem::SelectSize(qint32 &row, double &Q, double Ts, double ti, double G, double Qreq,
                                               double beta, double Lmax, double Hmax, quint8 &status)
{
    Q_UNUSED(Hmax);
    status = rssFound;
    // A fixed answer with the first row and a token output, given without looking at the size
    // table.
    if (!(Ts > ti)) {
        status = rssSupplyNotAboveRoom;
        row = 0;
        Q = 0.01;
        return this;
    }
    if (!(Qreq > 0))
        status = rssNoRequirement;
    if (SizeCount() == 0) {
        status = rssTooSmall;
        row = UndefInt;
        Q = UndefReal;
        return this;
    }
    for (qint32 i = 0; i < SizeCount(); ++i) {
        const double q = RowOutput(*FSizeRows[size_t(i)], Ts, ti, G, beta);
        Q = Defined(q) ? std::nearbyint(q) : UndefReal;
        row = i;
        // Q, rounded to whole watts, may fall short by 3 % or 20 W, whichever is less. A
        // requirement of 1000 W accepts 980 W, not 970; one of 500 W accepts 485 W. Without a
        // requirement the first size with a defined output is taken. A size that is too long is
        // still returned, with the status telling so.
        if (Defined(Q) && (!(Qreq > 0) || (Q >= 0.97 * Qreq && Q >= Qreq - 20))) {
            if (Lmax > 1e-11 && IsRealGreater(GetLength(i), Lmax))
                status = rssTooLong;
            return this;
        }
    }
    status = rssTooSmall;
    return this;
}

// Looks for the flow at which one size gives Qreq while the cooling of the water stays between the
// design limits. Failure shows in Q and G being undefined, not in the status, so callers have to
// test those values.
void TCatRadiatorItem::CalcFlowForOutput(qint32 row, double &Q, double Ts, double ti, double Qreq, double beta,
                                         quint8 &status, double &G) const
{
    const double dTMin = RadDTMin();
    const double dTMax = RadDTMax();
    const double cp = KRadiatorCp;
    status = rssFound;
    // Without a requirement the search runs for an assumed 100 W, so a flow can still be given.
    if (!(Qreq > 0)) {
        status = rssNoRequirement;
        Qreq = 100;
    }
    if (!(Ts > ti)) {
        status = rssSupplyNotAboveRoom;
        // No output can set the flow here, so it is sized for the requirement at the smallest
        // cooling: the largest flow the limits allow.
        G = dTMin > 0 ? Qreq / (cp * dTMin) : UndefReal;
        Q = 0.01;
        return;
    }
    Q = UndefReal;
    G = UndefReal;
    const TRadNItem *r = GetSizeRow(ClampRow(row));
    // The cooling limits are unset until the design settings are checked.
    if (!r || !(dTMin > 0) || !(dTMax > 0))
        return;
    auto output = [&](double g) { return RowOutput(*r, Ts, ti, g, beta); };
    auto relChange = [](double a, double b) { return b != 0 ? std::fabs(a - b) / std::fabs(b) : std::fabs(a - b); };
    // Repeats G := q / (cp d), q := Q(G) until q settles.
    auto settle = [&](double q, double d, double &g) {
        // Holds the cooling at d and lets the output set the flow, until the output changes by
        // less than 0.5 % between passes. The last flow tried is left in g.
        for (int i = 0; i < KMaxIterations; ++i) {
            g = q / (cp * d);
            const double next = output(g);
            if (!Defined(next))
                return false;
            const bool settled = relChange(next, q) < 0.005;
            q = next;
            if (settled)
                return true;
        }
        return false;
    };
    // The largest cooling gives the smallest flow G1, the smallest cooling the largest flow G2.
    // They are the two ends of the bisection below.
    double G1 = Qreq / (cp * dTMax);
    double G2 = Qreq / (cp * dTMin);
    double q = output(G1);
    if (!Defined(q))
        return;
    bool found = false;
    double g = G1;
    // Even the smallest flow covers the requirement, so the radiator is oversized. The cooling
    // stays at its upper limit and the flow is matched to the real output, which may exceed Qreq.
    if (q >= Qreq) {
        found = settle(q, dTMax, g);
    } else {
        q = output(G2);
        if (!Defined(q))
            return;
        if (q > Qreq) {
            // The requirement lies between the outputs at G1 and G2. The output rises with the
            // flow, so halving the interval closes in on it until the output is within 0.5 % of
            // Qreq.
            g = (G1 + G2) / 2;
            for (int i = 0; i < KMaxIterations && !found; ++i) {
                const double qg = output(g);
                if (!Defined(qg))
                    return;
                if (std::fabs(Qreq - qg) / Qreq < 0.005) {
                    found = true;
                } else if (qg > Qreq) {
                    G2 = g;
                    g = (G1 + g) / 2;
                } else {
                    G1 = g;
                    g = (g + G2) / 2;
                }
            }
        } else {
            // The size is too weak even at the largest flow, so it runs at the smallest cooling.
            // That cooling is held to three quarters of the difference to the room: with 30 °C, 24
            // °C and a limit of 5 K it is 4.5 K.
            found = settle(q, std::min(dTMin, 0.75 * (Ts - ti)), g);
        }
    }
    if (!found || !(g > 0) || !std::isfinite(g))
        return;
    // Worked out again at the final flow, so that the returned Q and G belong together.
    const double result = output(g);
    if (!Defined(result) || !(result > 0))
        return;
    Q = result;
    G = g;
}

bool TCatRadiatorItem::HasConnVariant(qint32 variant) const
{
    // The upper bound keeps the shift within the 32 bits of the mask.
    return variant >= 0 && variant < 32 && (quint32(GetConnVariants()) & (1u << variant));
}

bool TCatRadiatorItem::HasSize(double x) const
{
    if (!Defined(x))
        return false;
    for (qint32 i = 0; i < SizeCount(); ++i) {
        // x is a length or an element number, depending on what the radiator is ordered by. The
        // same tolerance of 0.01 serves both.
        const double value = GetPrefL() ? GetLength(i) : IntToReal(FSizeRows[size_t(i)]->GetNel());
        if (Defined(value) && std::fabs(value - x) <= 0.01)
            return true;
    }
    return false;
}

bool TCatRadiatorItem::FindSize(qint32 &row, double x) const
{
    // Cleared first, so a failed search does not leave an old row number behind. Lengths match
    // within 0.01, element numbers exactly, and the first of several equal sizes wins.
    row = UndefInt;
    if (!Defined(x))
        return false;
    for (qint32 i = 0; i < SizeCount(); ++i) {
        const bool match = GetPrefL() ? (Defined(GetLength(i)) && std::fabs(GetLength(i) - x) <= 0.01)
                                      : (!IsUndefinedInt(FSizeRows[size_t(i)]->GetNel())
                                         && double(FSizeRows[size_t(i)]->GetNel()) == x);
        if (match) {
            row = i;
            return true;
        }
    }
    return false;
}

void TCatRadiatorItem::GetWaterAndMass(qint32 row, qint32 count, double &V, double &M, double &X) const
{
    X = UndefReal;
    const qint32 nel = GetSizeNel(row);
    // The amount for one radiator times their number: with base 0, 0.001 per element, 10 elements
    // and 2 radiators it is 0.02. A negative total comes from unusable coefficients and is
    // reported as undefined.
    auto total = [&](double base, double el) {
        const double one = Linear(base, nel, el);
        if (!Defined(one) || IsUndefinedInt(count))
            return UndefReal;
        const double all = one * count;
        return all < 0 ? UndefReal : all;
    };
    V = total(FV0, FVel);
    M = total(FM0, FMel);
}

double TCatRadiatorItem::GetKv(quint8 dnIndex, qint32 row, qint32 variant) const
{
    // The value used when the radiator has no complete kv row; the connection factor below still
    // applies to it.
    double kv = 5;
    if (FKvDnMask != 0) {
        const quint32 mask = quint32(FKvDnMask);
        int d = dnIndex == 255 ? 1 : std::min<int>(dnIndex, 31);
        // Without a row for this DN index the next smaller one is used, and a larger one when
        // there is none below. With rows 2 and 4, index 3 takes row 2 and index 0 also takes row
        // 2.
        if (!(mask & (1u << d))) {
            int found = -1;
            for (int i = d; i >= 0 && found < 0; --i)
                if (mask & (1u << i))
                    found = i;
            for (int i = d + 1; i <= 30 && found < 0; ++i)
                if (mask & (1u << i))
                    found = i;
            d = found < 0 ? 0 : found;
        }
        if (const TRadKvDnItem *kvRow = GetKvDnRow(d); kvRow && kvRow->HasBoth()) {
            // The characteristic is either b0 per element, where b1 plays no part, or b0 times the
            // length to the power b1. An undefined element number or length makes the kv undefined
            // instead of leaving the 5 from above.
            if (GetKvPerItem()) {
                const qint32 nel = GetSizeNel(row);
                kv = IsUndefinedInt(nel) ? UndefReal : kvRow->b0 * nel;
            } else {
                const double length = GetLength(row);
                kv = Defined(length) ? kvRow->b0 * std::pow(length, kvRow->b1) : UndefReal;
            }
        }
    }
    if (!Defined(kv))
        return UndefReal;
    return kv * GetKvCor(variant);
}

// ---- the built-in valve

void TCatRadiatorItem::SetBuiltInValve(TCatItem *valve)
{
    // Leaving early for the same valve keeps the radiator from being entered as a watcher again.
    // Otherwise the old valve is released before the new one is watched.
    if (valve == FBuiltInValve)
        return;
    if (FBuiltInValve)
        FBuiltInValve->RemoveWatcher(this);
    FBuiltInValve = valve;
    if (FBuiltInValve)
        FBuiltInValve->AddWatcher(this);
}

void TCatRadiatorItem::ResolveBuiltInValve()
{
    // A symbol that is blank or not found ends the present link, while FDztSymbol keeps its text,
    // so the lookup can be repeated later.
    TCatItem *valve = nullptr;
    if (!IsBlankText(FDztSymbol))
        if (TDM_CatRadiators *module = DM_CatRadiators())
            module->FindBuiltInValveBySymbol(FDztSymbol, valve);
    SetBuiltInValve(valve);
}

void TCatRadiatorItem::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    TCatRadiatorItem0::ObjectNotification(object, operation);
    // The valve is going: it has dropped its watchers already.
    if (operation == 1 && object == FBuiltInValve)
        FBuiltInValve = nullptr;
}

void TCatRadiatorItem::AfterAddToCat(TCustomCat *cat)
{
    TCatRadiatorItem0::AfterAddToCat(cat);
    ResolveBuiltInValve();
    const qint32 typ = GetTyp();
    // Radiators of types 7 to 10 deeper than 0.2 get a plan symbol of their own, made from the
    // first part of the type's identifier: \"ABC|x\" leads to \"ABC-2\". This replaces a plan
    // symbol set earlier.
    if (typ >= 7 && typ <= 10 && Defined(FG0) && FG0 > 0.2)
        if (TDM_CatRadiators *module = DM_CatRadiators())
            if (TCustomLookUpItem *entry = module->LUp_Types->FindItemById(typ))
                SetBlockForPlanSymbol(entry->GetIdStr().section(QLatin1Char('|'), 0, 0) + QStringLiteral("-2"));
}

// ---- catalogue item behaviour

TLinesItem *TCatRadiatorItem::GetSubItem(qint32 index) const { return GetSizeRow(index); }

void TCatRadiatorItem::GetCatNumberCaption(qint32 kind, QString &caption) const { caption = GetSizeOrderNumber(kind); }

bool TCatRadiatorItem::MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const
{
    if (TCatRadiatorItem0::MatchesSearchTextIn(text, options, fields))
        return true;
    // Bits of fields switch on the additional searches: bit 20 for the valve symbol, bit 3 for the
    // order numbers. The latter are generated size by size for the comparison, since they are not
    // stored.
    if (((fields >> KSearchBuiltInValve) & 1u) && TextContains(text, FDztSymbol, quint32(options)))
        return true;
    if ((fields >> KSearchOrderNumbers) & 1u)
        for (qint32 i = 0; i < SizeCount(); ++i)
            if (TextContains(text, GetSizeOrderNumber(i), quint32(options)))
                return true;
    return false;
}

TLinesItem *TCatRadiatorItem::GetPictureItem() const
{
    TDM_CatRadiators *module = DM_CatRadiators();
    if (!module || IsBlankText(GetPictureSymbol()))
        return TCatRadiatorItem0::GetPictureItem();
    return module->GetPictureBlock(GetPictureSymbol());
}

void TCatRadiatorItem::Compact()
{
    TCatRadiatorItem0::Compact();
    // Only empty kv rows at the end may go, because an empty row in the middle keeps the later
    // ones at their DN index. Size rows carry their own element number, so empty ones can be
    // removed anywhere.
    while (!FKvDnRows.empty() && FKvDnRows.back()->IsEmpty())
        FKvDnRows.pop_back();
    RecomputeMasks();
    FSizeRows.erase(std::remove_if(FSizeRows.begin(), FSizeRows.end(), [](const auto &row) { return row->IsEmpty(); }),
                    FSizeRows.end());
    for (const auto &row : FSizeRows)
        row->SetRadItem(this);
}

void TCatRadiatorItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatRadiatorItem0::CopyFieldsTo(target);
    // The target must be another radiator: its rows are cleared before the copying loops read the
    // source. Row copies belong to the target.
    auto &t = static_cast<TCatRadiatorItem &>(target);
    t.FD_SourceSideConn = FD_SourceSideConn;
    t.FD_SourceSideConn2 = FD_SourceSideConn2;
    t.FConnVariantsMask = FConnVariantsMask;
    t.FKvDnMask = FKvDnMask;
    t.FDztSymbol = FDztSymbol;
    t.FCatSymbolTemplate = FCatSymbolTemplate;
    // A real value added to the class has to be listed here as well as in the load and store
    // methods.
    const std::pair<double *, double> reals[] = {
        {&t.FC1, FC1}, {&t.FC2, FC2}, {&t.FMC, FMC}, {&t.FA0, FA0},   {&t.FA1, FA1}, {&t.FH, FH},
        {&t.FH0, FH0}, {&t.FHel, FHel}, {&t.FG0, FG0}, {&t.FGel, FGel}, {&t.FL0, FL0}, {&t.FLel, FLel},
        {&t.FF0, FF0}, {&t.FFel, FFel}, {&t.FV0, FV0}, {&t.FVel, FVel}, {&t.FM0, FM0}, {&t.FMel, FMel}};
    for (const auto &[to, from] : reals)
        *to = from;
    t.FSizeRows.clear();
    for (const auto &row : FSizeRows) {
        auto copy = std::unique_ptr<TRadNItem>(static_cast<TRadNItem *>(row->MakeCopy()));
        // The copied row must refer to the new radiator, or its size questions would go to the
        // source.
        copy->SetRadItem(&t);
        t.FSizeRows.push_back(std::move(copy));
    }
    t.FKvDnRows.clear();
    for (const auto &row : FKvDnRows)
        t.FKvDnRows.push_back(std::unique_ptr<TRadKvDnItem>(static_cast<TRadKvDnItem *>(row->MakeCopy())));
    t.FConnRows.clear();
    for (const auto &row : FConnRows)
        t.FConnRows.push_back(std::unique_ptr<TRadConnItem>(static_cast<TRadConnItem *>(row->MakeCopy())));
    // The valve is shared, not copied. Going through the setter enters the target as a watcher in
    // its own right.
    t.SetBuiltInValve(FBuiltInValve);
}

// ---- stored forms

qint32 TCatRadiatorItem::CheckedCount(TObjectStream &stream, qint64 count, qint64 rowBytes) const
{
    // A count is refused when that many rows cannot fit into the rest of the stream: 100 bytes
    // left at 10 bytes per row allow 10. This happens before memory is reserved for the rows. A
    // stream of unknown length reports a negative rest and leaves just the integer range as the
    // limit.
    const qint64 left = stream.BytesLeft();
    const qint64 most = left >= 0 ? left / rowBytes : 0x7FFFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    return qint32(count);
}

void TCatRadiatorItem::Load(TObjectStream &stream)
{
    TCatRadiatorItem0::Load(stream);
    // The symbol is about to be replaced, so the old link must not survive. AfterAddToCat looks up
    // the new valve.
    SetBuiltInValve(nullptr);
    SetRadFlags(stream.ReadInteger());
    // The five coefficients stand twice in the stream. Both sets must be read to keep the
    // position, and the second one remains.
    for (int copy = 0; copy < 2; ++copy)
        for (double *field : {&FC1, &FC2, &FMC, &FA0, &FA1})
            *field = stream.ReadDouble();
    for (double *field : {&FH, &FH0, &FHel, &FG0, &FGel, &FL0, &FLel, &FF0, &FFel, &FV0, &FVel, &FM0, &FMel})
        *field = stream.ReadDouble();
    FConnVariantsMask = stream.ReadInteger();
    FKvDnMask = stream.ReadInteger();
    // Text after the first tab is not part of the symbol and would spoil the lookup.
    FDztSymbol = stream.ReadString().section(QLatin1Char('\t'), 0, 0).trimmed();
    FCatSymbolTemplate = stream.ReadString();
    const bool knownSize = stream.BytesLeft() >= 0;

    qint32 count = CheckedCount(stream, stream.ReadInteger(), TRadKvDnItem::KStoredSize);
    FKvDnRows.clear();
    // When the stream length is unknown the count could not be checked against it, so no more than
    // 64 places are reserved ahead and the table grows as rows really arrive.
    FKvDnRows.reserve(size_t(knownSize ? count : std::min(count, 64)));
    for (qint32 i = 0; i < count; ++i) {
        auto row = std::make_unique<TRadKvDnItem>();
        row->Load(stream);
        FKvDnRows.push_back(std::move(row));
    }
    count = CheckedCount(stream, stream.ReadInteger(), TRadConnItem::KStoredSize);
    FConnRows.clear();
    FConnRows.reserve(size_t(knownSize ? count : std::min(count, 64)));
    for (qint32 i = 0; i < count; ++i) {
        auto row = std::make_unique<TRadConnItem>();
        row->Load(stream);
        FConnRows.push_back(std::move(row));
    }
    // A stream with a shorter table still leaves a row for each variant.
    PadConnRows();
    // Size rows vary in length, so the smallest stored length gives the upper bound for their
    // number.
    count = CheckedCount(stream, stream.ReadInteger(), TRadNItem::KMinStoredSize);
    FSizeRows.clear();
    FSizeRows.reserve(size_t(knownSize ? count : std::min(count, 64)));
    for (qint32 i = 0; i < count; ++i) {
        auto row = std::make_unique<TRadNItem>();
        row->Load(stream);
        // A size without its number cannot be ordered.
        if (IsUndefinedInt(row->GetNel()))
            continue;
        row->SetRadItem(this);
        FSizeRows.push_back(std::move(row));
    }
    // These descriptors are not in the stream. Resetting them keeps values from an earlier content
    // of the object from remaining.
    FD_SourceSideConn = UndefInt;
    FD_SourceSideConn2 = UndefInt;
    // Replaces the masks read above with ones derived from the rows just loaded.
    Compact();
}

void TCatRadiatorItem::Store(TObjectStream &stream)
{
    // Storing can change the item: a valve that was not found when the radiator joined the
    // catalogue is looked up once more, because its type is needed next.
    if (!FBuiltInValve && !IsBlankText(FDztSymbol))
        ResolveBuiltInValve();
    if (FBuiltInValve && FBuiltInValve->GetTyp() == KSideConnectedOneTubeValveTyp)
        SetMirrorDZT(true);
    TCatRadiatorItem0::Store(stream);
    stream.WriteInteger(GetRadFlags());
    // Load reads two sets of the coefficients, so the same values are written twice.
    for (int copy = 0; copy < 2; ++copy)
        for (double field : {FC1, FC2, FMC, FA0, FA1})
            stream.WriteDouble(field);
    for (double field : {FH, FH0, FHel, FG0, FGel, FL0, FLel, FF0, FFel, FV0, FVel, FM0, FMel})
        stream.WriteDouble(field);
    stream.WriteInteger(FConnVariantsMask);
    stream.WriteInteger(FKvDnMask);
    stream.WriteString(FDztSymbol);
    stream.WriteString(FCatSymbolTemplate);
    stream.WriteInteger(KvDnRowCount());
    for (const auto &row : FKvDnRows)
        row->Store(stream);
    stream.WriteInteger(ConnRowCount());
    for (const auto &row : FConnRows)
        row->Store(stream);
    stream.WriteInteger(SizeCount());
    for (const auto &row : FSizeRows)
        row->Store(stream);
}

QString TCatRadiatorItem::SizeSeriesText16() const
{
    // Joins the row symbols for the 16-bit form: character 1 in front of the first, tabs between
    // the others. Leading rows without a symbol are skipped, later ones leave an empty place, so
    // the symbols \"\", A, \"\", B give A, two tabs and B behind the character 1.
    QString text;
    bool started = false;
    for (const auto &row : FSizeRows) {
        if (!started && IsBlankText(row->GetSymbol()))
            continue;
        text += started ? QLatin1Char('\t') : QChar(1);
        text += row->GetSymbol();
        started = true;
    }
    return text;
}

void TCatRadiatorItem::Load16(TObjectStream &stream)
{
    TCatRadiatorItem0::Load16(stream);
    SetBuiltInValve(nullptr);
    // The size symbols that Store16 writes here are read to move past them and not used.
    stream.ReadString();
    // Replaces the whole set of flags, so it has to come before the kv rows, which may add the
    // flag for a characteristic per element.
    SetRadFlags(stream.ReadByte() == 1 ? rfPrefL : 0);
    for (double *field : {&FC1, &FC2, &FMC, &FA0, &FA1, &FH, &FH0, &FHel, &FG0, &FGel, &FL0, &FLel, &FF0, &FFel})
        *field = ReadRadiatorReal48(stream);
    // Older files hold the exponent n itself.
    if (Defined(FMC) && FMC > 1)
        FMC -= 1;
    FV0 = ScaleDefined(ReadRadiatorReal48(stream), 0.001);
    FVel = ScaleDefined(ReadRadiatorReal48(stream), 0.001);
    FM0 = ReadRadiatorReal48(stream);
    FMel = ReadRadiatorReal48(stream);
    FConnVariantsMask = quint16(stream.ReadWord());
    FKvDnMask = stream.ReadInteger();
    // Starting from fresh rows clears the factors of variants the 16-bit form does not hold and
    // makes sure that the indexes below exist.
    FConnRows.clear();
    PadConnRows();
    for (int v = 0; v < KConnRows16; ++v)
        FConnRows[size_t(v)]->Beta3 = ByteHundredths(stream.ReadByte());
    for (int v = 0; v < KConnRows16; ++v)
        FConnRows[size_t(v)]->KvCor = ByteHundredths(stream.ReadByte());
    FKvDnRows.clear();
    for (int d = 0; d < KKvDnRows16; ++d) {
        auto row = std::make_unique<TRadKvDnItem>();
        // Both numbers are read for the last row too, since skipping them would shift everything
        // that follows.
        const double b0 = ReadRadiatorReal48(stream);
        const double b1 = ReadRadiatorReal48(stream);
        // The last row of the older form holds nothing usable.
        if (d < KKvDnRows16 - 1) {
            row->b0 = b0;
            row->b1 = b1;
            // A negative coefficient stood for a characteristic per element.
            if (Defined(b0) && b0 < 0) {
                // One negative coefficient switches the whole radiator to a characteristic per
                // element; the sign is taken off so that GetKv works with a positive b0.
                row->b0 = -b0;
                SetKvPerItem(true);
            }
        }
        // Added even when it is empty, because its position is the DN index.
        FKvDnRows.push_back(std::move(row));
    }
    FDztSymbol = stream.ReadString().trimmed();
    // Every row takes ten bytes, whatever size the header gives.
    const qint32 count = CheckedCount(stream, ReadArrayHeader16(stream), TRadNItem::KStoredSize16);
    FSizeRows.clear();
    FSizeRows.reserve(size_t(stream.BytesLeft() >= 0 ? count : std::min(count, 64)));
    for (qint32 i = 0; i < count; ++i) {
        auto row = std::make_unique<TRadNItem>();
        row->Load16(stream);
        row->SetRadItem(this);
        FSizeRows.push_back(std::move(row));
    }
    // Runs after the rows are complete, as the first three together may describe a range, and
    // before Compact tidies the result.
    ExpandRangeRows16();
    FD_SourceSideConn = UndefInt;
    FD_SourceSideConn2 = UndefInt;
    Compact();
}

void TCatRadiatorItem::ExpandRangeRows16()
{
    // A range needs three rows: the first size, the step as a negative number and the last size.
    // 10, -2, 20 stands for 10, 12, 14, 16, 18 and 20.
    if (SizeCount() <= 2)
        return;
    const qint32 first = FSizeRows[0]->GetNel();
    const qint32 stepValue = FSizeRows[1]->GetNel();
    const qint32 last = FSizeRows[2]->GetNel();
    if (IsUndefinedInt(stepValue) || stepValue >= 0)
        return;
    // The range stands for round((last - first) / step) + 1 sizes; a range that is no range or
    // asks for more sizes than a radiator can have makes the item unreadable.
    const qint64 step = -qint64(stepValue);
    // Counted as a real number, so a huge range can be compared with the limit before it is
    // narrowed to an integer. 10, -4, 21 gives 2.75, rounded to 3, plus 1: four sizes up to 22, so
    // the last size may differ from the one given.
    double n = 0;
    if (!IsUndefinedInt(first) && !IsUndefinedInt(last))
        n = std::nearbyint(double(qint64(last) - first) / double(step)) + 1;
    if (IsUndefinedInt(first) || IsUndefinedInt(last) || n > KMaxSizeNumber)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {qint64(std::max(n, 0.0)), GetClassNameText(),
                                                                    KMaxSizeNumber}));
    // Keeps the first size and drops the step and last rows together with anything after them.
    // When the last size lies below the first, n can be less than 1 and the first size alone
    // remains.
    FSizeRows.resize(1);
    for (qint32 k = 1; k < qint32(n); ++k) {
        auto row = std::make_unique<TRadNItem>();
        row->SetNel(qint32(first + k * step));
        row->SetRadItem(this);
        FSizeRows.push_back(std::move(row));
    }
}

void TCatRadiatorItem::Store16(TObjectStream &stream)
{
    // The order and widths of the values below must match Load16, which reads them without
    // markers.
    TCatRadiatorItem0::Store16(stream);
    stream.WriteString(SizeSeriesText16());
    stream.WriteByte(GetPrefL() ? 1 : 0);
    for (double field : {FC1, FC2, FMC, FA0, FA1, FH, FH0, FHel, FG0, FGel, FL0, FLel, FF0, FFel})
        stream.WriteReal48(field);
    stream.WriteReal48(ScaleDefined(FV0, 1000));
    stream.WriteReal48(ScaleDefined(FVel, 1000));
    stream.WriteReal48(FM0);
    stream.WriteReal48(FMel);
    // Variants 15 to 17 (FE, HG, JI) stand in for 6 to 8 (EF, GH, IJ), which the older form has.
    auto factor = [this](int v, double TRadConnItem::*field) {
        // Looks nine variants further when one of 6 to 8 has no factor of its own; a factor that
        // is set is not replaced.
        const TRadConnItem *row = GetConnRow(v);
        double value = row ? row->*field : UndefReal;
        if (!Defined(value) && v >= 6 && v <= 8)
            if (const TRadConnItem *mirror = GetConnRow(v + 9))
                value = mirror->*field;
        return value;
    };
    // Built from the factors really written, including those taken from 15 to 17, so it can differ
    // from FConnVariantsMask.
    quint16 mask = 0;
    for (int v = 0; v < KConnRows16; ++v)
        if (Defined(factor(v, &TRadConnItem::Beta3)))
            mask |= quint16(1u << v);
    stream.WriteWord(mask);
    stream.WriteInteger(FKvDnMask);
    for (int v = 0; v < KConnRows16; ++v)
        stream.WriteByte(HundredthsByte(factor(v, &TRadConnItem::Beta3)));
    for (int v = 0; v < KConnRows16; ++v)
        stream.WriteByte(HundredthsByte(factor(v, &TRadConnItem::KvCor)));
    // The older form has a fixed number of kv rows, so absent ones are written as undefined and
    // rows beyond the seventh are left out.
    for (int d = 0; d < KKvDnRows16; ++d) {
        const TRadKvDnItem *row = GetKvDnRow(d);
        double b0 = row ? row->b0 : UndefReal;
        // The sign carries the characteristic per element, and Load16 turns it back into the flag.
        if (GetKvPerItem() && Defined(b0))
            b0 = -b0;
        stream.WriteReal48(b0);
        stream.WriteReal48(row ? row->b1 : UndefReal);
    }
    stream.WriteString(FDztSymbol);
    // The header tells the number of rows and the bytes of one row, so it has to agree with what
    // the loop below writes.
    WriteArrayHeader16(stream, SizeCount(), qint32(TRadNItem::KStoredSize16));
    for (const auto &row : FSizeRows)
        row->Store16(stream);
}
