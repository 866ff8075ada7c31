/*
 * Holds insulation products and their size rows in memory, reads and writes them as streams, and
 * works out which rows and thicknesses suit a pipe. Lengths are kept in metres, and an undefined
 * marker stands for a missing value, so calculations test for it before doing arithmetic. A
 * product owns its rows, and their order matters: the first row decides whether any pipe fits, and
 * size lookup takes the first run that is large enough. Loading, storing and copying handle the
 * inherited part first, then the product's own fields, then the rows.
 */
#include "pipes/CatInsulItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"

#include <algorithm>

ZRG_STREAM_CLASS_INHERITED(TInsulDnItem, TLinesItem)
ZRG_STREAM_CLASS(TCatInsulItem, TSDPPicCatItem, 309)

namespace {
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
bool Def(double v) { return !IsUndefinedReal(v); }
// An undefined length passes through as undefined instead of being scaled, so the millimetre
// accessors keep missing values missing. SetDinsmm(22) stores 0.022.
double ToMm(double m) { return Def(m) ? m * 1000.0 : UndefReal; }
double FromMm(double mm) { return Def(mm) ? mm / 1000.0 : UndefReal; }
// Up to 14 decimals, trailing zeros removed.
QString ShortNumber(double x) { return RealToShortText(14, x).trimmed(); }
} // namespace

TFileVerInfo &InsulationCatalogueVerInfo()
{
    // Built on the first call and shared by every caller through the reference.
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDINS1.61"), QStringLiteral("TOVCDINS1.60")});
    return info;
}

double InsulationLambda(double a0, double a1, double a2, double t)
{
    if (!Def(a0))
        return UndefReal;
    // With a0 = 0.035, a1 = 0.0002, a2 undefined and t = 50, the result is 0.035 + 0.01 = 0.045.
    double lambda = a0;
    if (Def(a1))
        lambda += a1 * t;
    if (Def(a2))
        lambda += a2 * t * t;
    return lambda;
}

// ------------------------------------------------------------------ TInsulDnItem

TInsulDnItem::TInsulDnItem()
    : FDins(UndefReal)
    , FG{UndefReal, UndefReal, UndefReal}
    , FItemPrice(UndefReal)
    , FLRollMax(UndefReal)
    , FLBarMax(UndefReal)
{
}

TInsulDnItem::~TInsulDnItem() = default;

double TInsulDnItem::GetDinsmm() const { return ToMm(FDins); }
void TInsulDnItem::SetDinsmm(double value) { FDins = FromMm(value); }
double TInsulDnItem::GetG1mm() const { return ToMm(FG[0]); }
void TInsulDnItem::SetG1mm(double value) { FG[0] = FromMm(value); }
double TInsulDnItem::GetG2mm() const { return ToMm(FG[1]); }
void TInsulDnItem::SetG2mm(double value) { FG[1] = FromMm(value); }
double TInsulDnItem::GetG3mm() const { return ToMm(FG[2]); }
void TInsulDnItem::SetG3mm(double value) { FG[2] = FromMm(value); }

double TInsulDnItem::GetTotalThickness() const
{
    double total = 0;
    for (double g : FG)
        if (Def(g))
            total += g;
    return total;
}

// Insulation lies on both sides of the pipe, hence the factor 2: 0.022 m inside with 0.013 m of
// layers gives 0.048 m.
double TInsulDnItem::GetDout() const { return Def(FDins) ? FDins + 2 * GetTotalThickness() : UndefReal; }

QString TInsulDnItem::GetSize() const
{
    QString text;
    if (Def(FDins) && FDins > 0)
        text = ShortNumber(FDins * 1000.0) + QLatin1Char('x');
    return text + ShortNumber(GetTotalThickness() * 1000.0);
}

// The head and tail tables are split because the layer array sits between them in the stream.
// Loading, storing, copying and the emptiness test all use them, so reordering entries changes the
// stored format, and a new field also affects KMinStoredSize.
const TStreamField<TInsulDnItem> TInsulDnItem::KHeadFields[] = {&TInsulDnItem::FSymbol, &TInsulDnItem::FCatSymbol,
                                                                &TInsulDnItem::FDins};
const TStreamField<TInsulDnItem> TInsulDnItem::KTailFields[] = {&TInsulDnItem::FItemPrice, &TInsulDnItem::FLRollMax,
                                                                &TInsulDnItem::FLBarMax, &TInsulDnItem::FFlags};

bool TInsulDnItem::IsEmpty() const
{
    return FieldTableUndefined(*this, KHeadFields) && std::none_of(std::begin(FG), std::end(FG), Def)
        && FieldTableUndefined(*this, KTailFields);
}

void TInsulDnItem::Load(TObjectStream &stream)
{
    LoadFieldTable(stream, *this, KHeadFields);
    for (double &g : FG)
        g = stream.ReadDouble();
    LoadFieldTable(stream, *this, KTailFields);
}

void TInsulDnItem::Store(TObjectStream &stream)
{
    StoreFieldTable(stream, *this, KHeadFields);
    for (double g : FG)
        stream.WriteDouble(g);
    StoreFieldTable(stream, *this, KTailFields);
}

void TInsulDnItem::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must really be a TInsulDnItem.
    auto &t = static_cast<TInsulDnItem &>(target);
    CopyFieldTable(*this, t, KHeadFields);
    std::copy(std::begin(FG), std::end(FG), std::begin(t.FG));
    CopyFieldTable(*this, t, KTailFields);
}

// ------------------------------------------------------------------ TCatInsulItem

TCatInsulItem::TCatInsulItem()
    : FTRmax(UndefInt)
    , FTmax(UndefInt)
    , FTRmin(UndefInt)
    , FTmin(UndefInt)
{
    // The arrays have no initialiser of their own; without these fills their contents would be
    // indeterminate rather than undefined in the catalogue's sense.
    for (auto &layer : FA)
        std::fill(std::begin(layer), std::end(layer), UndefReal);
    std::fill(std::begin(FRo), std::end(FRo), UndefReal);
}

TCatInsulItem::~TCatInsulItem() = default;

double TCatInsulItem::LayerLambda(int layer, double t) const
{
    // Layers count from 0 here, while the named properties count from 1, so A0_L1 belongs to layer
    // 0.
    if (layer < 0 || layer > 2)
        return UndefReal;
    return InsulationLambda(FA[layer][0], FA[layer][1], FA[layer][2], t);
}

TInsulDnItem *TCatInsulItem::GetDnItem(int index) const
{
    // The row stays owned by the item, so the pointer is invalid once that row is deleted or the
    // rows are reloaded.
    return index >= 0 && index < GetDnCount() ? FRows[size_t(index)].get() : nullptr;
}

void TCatInsulItem::InsertDnItem(int index, std::unique_ptr<TInsulDnItem> row)
{
    // A negative index inserts at the front, and index 99 with three rows becomes 3, an append.
    // The row must not be null, because the other methods dereference entries without checking.
    index = std::clamp(index, 0, GetDnCount());
    FRows.insert(FRows.begin() + index, std::move(row));
}

void TCatInsulItem::DeleteDnItem(int index)
{
    if (index >= 0 && index < GetDnCount())
        FRows.erase(FRows.begin() + index);
}

bool TCatInsulItem::GetAnyDiAvaiable() const
{
    // Only the first row is consulted, so inserting or deleting at the front can change the answer
    // for the whole product.
    return GetTyp() == ikMat || (!FRows.empty() && !Def(FRows.front()->GetDins()));
}

std::vector<const TInsulDnItem *> TCatInsulItem::OfferedRows(double pipeDout) const
{
    std::vector<const TInsulDnItem *> rows;
    if (GetAnyDiAvaiable()) {
        for (const auto &row : FRows)
            rows.push_back(row.get());
        return rows;
    }
    size_t first = FRows.size();
    if (!Def(pipeDout)) {
        first = 0;
    } else {
        for (size_t i = 0; i < FRows.size(); ++i) {
            const double dins = FRows[i]->GetDins();
            // The search stops at the first row that fits, not the closest, so rows need ascending
            // inner diameters for the tightest size to win. With rows of 0.018, 0.022, 0.022 and
            // 0.028 m, a 0.020 m pipe stops at index 1 and gets both 0.022 rows. The tolerance
            // lets a 0.02205 m pipe still take 0.022.
            if (Def(dins) && dins >= pipeDout - KInsulationTolerance) {
                first = i;
                break;
            }
        }
    }
    if (first >= FRows.size())
        return rows;
    const double size = FRows[first]->GetDins();
    for (size_t i = first; i < FRows.size(); ++i) {
        const double dins = FRows[i]->GetDins();
        // Each row is compared with the first one of the run, not its neighbour, so small
        // differences cannot add up. A later row of the same size behind a different one is not
        // reached.
        const bool same = Def(size) ? Def(dins) && std::abs(dins - size) <= KInsulationTolerance : !Def(dins);
        if (!same)
            break;
        rows.push_back(FRows[i].get());
    }
    return rows;
}

bool TCatInsulItem::IsThicknessOffered(double pipeDout, double thickness) const
{
    if (!Def(thickness))
        return false;
    // An undefined pipe diameter offers nothing unless any diameter fits.
    if (!Def(pipeDout) && !GetAnyDiAvaiable())
        return false;
    // The total of all layers is compared, so layers of 0.020 and 0.010 m answer to 0.030, not to
    // either layer alone.
    for (const TInsulDnItem *row : OfferedRows(pipeDout))
        if (std::abs(row->GetTotalThickness() - thickness) < KInsulationTolerance)
            return true;
    return false;
}

bool TCatInsulItem::MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const
{
    if (TSDPPicCatItem::MatchesSearchTextIn(text, options, fields))
        return true;
    // Rows are searched only when the product's own fields did not match; one matching row is
    // enough.
    if (fields & (1u << 3))
        for (const auto &row : FRows)
            if (TextContains(text, row->GetCatSymbol(), quint32(options)))
                return true;
    return false;
}

void TCatInsulItem::Compact()
{
    TSDPPicCatItem::Compact();
    // Blank rows count as content in IsEmpty, so a product holding nothing else becomes empty only
    // after this step.
    FRows.erase(std::remove_if(FRows.begin(), FRows.end(), [](const auto &row) { return row->IsEmpty(); }),
                FRows.end());
}

bool TCatInsulItem::IsEmpty() const { return TSDPPicCatItem::IsEmpty() && FRows.empty(); }

// Table order is stream order, shared by loading, storing and copying.
const TStreamField<TCatInsulItem> TCatInsulItem::KFields[] = {&TCatInsulItem::FTRmax, &TCatInsulItem::FTmax,
                                                               &TCatInsulItem::FTRmin, &TCatInsulItem::FTmin,
                                                               &TCatInsulItem::FUsage};

void TCatInsulItem::Load(TObjectStream &stream)
{
    TSDPPicCatItem::Load(stream);
    // Coefficients are read layer by layer, three powers each, in the same order as Store writes
    // them.
    for (auto &layer : FA)
        for (double &a : layer)
            a = stream.ReadDouble();
    for (double &ro : FRo)
        ro = stream.ReadDouble();
    for (QString &material : FMaterial)
        material = stream.ReadString().trimmed();
    LoadFieldTable(stream, *this, KFields);
    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // Bounds the count by what the remaining bytes could hold at 62 bytes per row: 620 bytes left
    // allow at most 10 rows. A negative byte count gives no such bound, so only the 32-bit limit
    // applies.
    const qint64 most = left >= 0 ? left / TInsulDnItem::KMinStoredSize : 0x7FFFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    FRows.clear();
    // Without a known remaining length the count is unproven, so at most 64 slots are reserved up
    // front and the vector grows as rows really arrive.
    FRows.reserve(size_t(left >= 0 ? count : std::min<qint64>(count, 64)));
    for (qint64 i = 0; i < count; ++i) {
        auto row = std::make_unique<TInsulDnItem>();
        row->Load(stream);
        FRows.push_back(std::move(row));
    }
}

void TCatInsulItem::Store(TObjectStream &stream)
{
    TSDPPicCatItem::Store(stream);
    for (const auto &layer : FA)
        for (double a : layer)
            stream.WriteDouble(a);
    for (double ro : FRo)
        stream.WriteDouble(ro);
    for (const QString &material : FMaterial)
        stream.WriteString(material);
    StoreFieldTable(stream, *this, KFields);
    // The count must directly precede the rows, since Load checks it before reading any of them.
    stream.WriteInteger(qint32(FRows.size()));
    for (const auto &row : FRows)
        row->Store(stream);
}

void TCatInsulItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatInsulItem &>(target);
    for (int l = 0; l < 3; ++l) {
        for (int p = 0; p < 3; ++p)
            t.FA[l][p] = FA[l][p];
        t.FRo[l] = FRo[l];
        t.FMaterial[l] = FMaterial[l];
    }
    CopyFieldTable(*this, t, KFields);
    // The target's old rows are destroyed before copying, so the target must be a different
    // object.
    t.FRows.clear();
    // Each row is duplicated, leaving both products with their own rows to edit or delete
    // independently.
    for (const auto &row : FRows)
        t.FRows.push_back(std::unique_ptr<TInsulDnItem>(static_cast<TInsulDnItem *>(row->MakeCopy())));
}
