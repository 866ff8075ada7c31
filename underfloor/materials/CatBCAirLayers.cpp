/*
 * Computes the thermal and diffusion resistance of air layers and defines the three catalogue
 * items that use them. A partition type is turned into a heat-flow direction, the direction and
 * the standard pick a table row, and Interpolate reads the resistance for the thickness. The
 * unventilated item returns that value, the slightly ventilated one half of it, and the well
 * ventilated one a constant.
 */
#include "underfloor/materials/CatBCAirLayers.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "underfloor/materials/DMCatBCMat.h"

#include <span>

ZRG_STREAM_CLASS(TCatBCMatWPItem, TCatBCMatItem0, 608)
ZRG_STREAM_CLASS(TCatBCMatWPSWItem, TCatBCMatWPItem, 612)
ZRG_STREAM_CLASS(TCatBCMatWPDWItem, TCatBCMatWPItem, 613)

namespace {

// A row may be shorter than Thickness but must not be longer, since Interpolate indexes both by
// the row's length.
struct TAirTable {
    std::span<const double> Thickness; // mm
    std::span<const double> Rows[3];   // upwards, horizontal, downwards (each as far as stored)
};

// EN ISO 6946, unventilated air layers.
constexpr double KIsoD[] = {0, 5, 7, 10, 15, 25, 50, 100, 300};
constexpr double KIsoUp[] = {0, 0.11, 0.13, 0.15, 0.16};
constexpr double KIsoHor[] = {0, 0.11, 0.13, 0.15, 0.17, 0.18};
constexpr double KIsoDown[] = {0, 0.11, 0.13, 0.15, 0.17, 0.19, 0.21, 0.22, 0.23};
// Every other standard.
constexpr double KOtherD[] = {0, 5, 10, 20, 30, 40, 50, 70, 100, 150, 200};
constexpr double KOtherUp[] = {0, 0.10, 0.13, 0.14, 0.14, 0.15};
constexpr double KOtherHor[] = {0, 0.11, 0.14, 0.17, 0.17};
constexpr double KOtherDown[] = {0, 0.11, 0.15, 0.18, 0.20, 0.21, 0.22, 0.22, 0.23, 0.23, 0.24};

const TAirTable KIsoTable{KIsoD, {KIsoUp, KIsoHor, KIsoDown}};
const TAirTable KOtherTable{KOtherD, {KOtherUp, KOtherHor, KOtherDown}};

// Looks for the first thickness not below d and interpolates linearly from the one before it. For
// KIsoUp, d = 0.006 m lies halfway between 5 and 7 mm and gives 0.11 + 0.02 / 2 = 0.12. Beyond the
// last stored value the result stays constant, so 50 mm upwards gives 0.16.
double Interpolate(std::span<const double> thicknessMm, std::span<const double> values, double d)
{
    const size_t count = values.size();
    size_t i = 0;
    while (i < count && thicknessMm[i] / 1000.0 < d)
        ++i;
    if (i == 0)
        return values[0];
    if (i == count)
        return values[count - 1];
    const double x0 = thicknessMm[i - 1] / 1000.0, x1 = thicknessMm[i] / 1000.0;
    if (x1 == x0)
        return values[i];
    return values[i - 1] + (values[i] - values[i - 1]) * (d - x0) / (x1 - x0);
}

} // namespace

qint32 HeatFlowOfPartitionType(qint32 partitionType)
{
    switch (partitionType) {
    case 4: case 8: case 10: case 11: case 12: case 150:
        return 0;
    case 13: case 14: case 15: case 151:
        return 1;
    case 5: case 6: case 7: case 9: case 16: case 152:
        return 2;
    default:
        return -1;
    }
}

double AirLayerResistanceFor(qint32 uNorm, qint32 partitionType, double d)
{
    if (IsUndefinedReal(d) || IsUndefinedInt(partitionType))
        return UndefReal;
    // The result indexes Rows, so -1 must be caught before the lookup.
    const qint32 flow = HeatFlowOfPartitionType(partitionType);
    if (flow < 0)
        return UndefReal;
    const TAirTable &table = uNorm == 1 || uNorm == 101 ? KIsoTable : KOtherTable;
    return Interpolate(table.Thickness, table.Rows[flow], d);
}

double AirLayerResistance(qint32 partitionType, qint32, double d, double)
{
    if (IsUndefinedReal(d) || IsUndefinedInt(partitionType))
        return UndefReal;
    return AirLayerResistanceFor(CurrentUNorm(), partitionType, d);
}

// ------------------------------------------------------------------ unventilated

TCatBCMatWPItem::TCatBCMatWPItem() { ApplyIdentity(67468, 67469, 67470, 19); }
TCatBCMatWPItem::~TCatBCMatWPItem() = default;

// Derived constructors call this again after the base one, so the last call wins. The type has to
// come as a parameter because ClassTyp() would still answer 19 inside the base constructor.
void TCatBCMatWPItem::ApplyIdentity(qint64 symbolText, qint64 displayText, qint64 descriptionText, qint32 typ)
{
    SetPredefinied(true);
    SetSymbol(LoadNumberedText(symbolText));
    SetD_DisplaySymbol(LoadNumberedText(displayText));
    SetDescription(LoadNumberedText(descriptionText));
    SetTyp(typ);
}

double TCatBCMatWPItem::GetR(qint32 partitionType, qint32 humCond, double d, TObjectCollection *, qint32) const
{
    return AirLayerResistance(partitionType, humCond, d, 10.0);
}

double TCatBCMatWPItem::GetRp(qint32, qint32, double d, TObjectCollection *, qint32) const
{
    // This equals d / 720 * 1000000, so 0.018 m gives 25.
    return IsUndefinedReal(d) ? UndefReal : d / 0.00072;
}

void TCatBCMatWPItem::Load(TObjectStream &stream)
{
    TCatBCMatItem0::Load(stream);
    // The class alone decides the type, so whatever the base class has read is replaced.
    SetTyp(ClassTyp());
}

void TCatBCMatWPItem::Load16(TObjectStream &stream)
{
    TCatBCMatItem0::Load16(stream);
    SetTyp(ClassTyp());
}

// ------------------------------------------------------------------ slightly ventilated

TCatBCMatWPSWItem::TCatBCMatWPSWItem() { ApplyIdentity(67471, 67472, 67473, 20); }
TCatBCMatWPSWItem::~TCatBCMatWPSWItem() = default;

double TCatBCMatWPSWItem::GetR(qint32 partitionType, qint32 humCond, double d, TObjectCollection *, qint32) const
{
    const double r = AirLayerResistance(partitionType, humCond, d, 10.0);
    // The undefined marker must not be halved, or it would no longer be recognised.
    return IsUndefinedReal(r) ? UndefReal : r / 2;
}

// ------------------------------------------------------------------ well ventilated

TCatBCMatWPDWItem::TCatBCMatWPDWItem() { ApplyIdentity(67474, 67475, 67476, 21); }
TCatBCMatWPDWItem::~TCatBCMatWPDWItem() = default;
