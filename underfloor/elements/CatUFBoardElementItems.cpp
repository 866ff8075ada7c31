/*
 * Chooses the board or sheet row that covers a floor and hands it on with the floor area as the
 * need. Each concrete element filters its rows in ChooseSize, by pipe diameter, spacing or
 * thickness as far as its kind needs them, and MakeResultItem passes the outcome to AddResultRow.
 * Packages are counted in the shared board row, by the area of one piece. Choosing is not a pure
 * lookup for the VPK and PROFIL boards, since it can also change the spacing texts kept on the
 * element. Rows with a diameter range stream themselves, because that range lies between the
 * description and the board's length.
 */
#include "underfloor/elements/CatUFBoardElementItems.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/ElementMatSetResults.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TCustomUFBoardSizeItem, TCustomBCMatSystemElementItemSize)
ZRG_STREAM_CLASS_INHERITED(TCustomCatUFBoardElementItem, TCustomCatUFSystemElementSizesItem)
ZRG_STREAM_CLASS_INHERITED(TCustomUFDnzBoardSizeItem, TCustomUFBoardSizeItem)
ZRG_STREAM_CLASS_INHERITED(TPlytaVPKSizeItem, TCustomUFDnzBoardSizeItem)
ZRG_STREAM_CLASS(TCatPlytaVPKItem, TCustomCatUFBoardElementItem, 575)
ZRG_STREAM_CLASS_INHERITED(TIzolacjaSizeItem, TCustomUFBoardSizeItem)
ZRG_STREAM_CLASS(TCatIzolacjaItem, TCustomCatUFBoardElementItem, 577)
ZRG_STREAM_CLASS_INHERITED(TIzolacjaProfilSizeItem, TCustomUFDnzBoardSizeItem)
ZRG_STREAM_CLASS(TCatIzolacjaProfilItem, TCustomCatUFBoardElementItem, 582)
ZRG_STREAM_CLASS_INHERITED(TFoliaSizeItem, TCustomUFBoardSizeItem)
ZRG_STREAM_CLASS(TCatFoliaItem, TCustomCatUFBoardElementItem, 584)

namespace {
constexpr qint64 KNoSpacingStepWarning = 199475; // PROFIL row without a positive spacing step
constexpr double KDnzTolerance = 0.00001;
// Spacings and thicknesses are in metres, so both tolerances below are one millimetre.
constexpr double KSpacingTolerance = 0.001;
constexpr double KThicknessTolerance = 0.001;

bool Def(double v) { return !IsUndefinedReal(v); }
// Zero, negative and undefined values all count as not given, which is how the searches below
// decide whether to filter by a spacing or thickness.
bool Positive(double v) { return Def(v) && v > 0; }

// Any row takes a pipe of undefined diameter.
bool DnzMatches(const TElementMatSetSelectionParams &params, double min, double max)
{
    return !Def(params.PipeDnz) || IsRealInRangeTol(params.PipeDnz, min, max, KDnzTolerance);
}

qint32 Or(qint32 entered, qint32 fallback) { return IsUndefinedInt(entered) ? fallback : entered; }
} // namespace

// ------------------------------------------------------------------ TCustomUFBoardSizeItem

TCustomUFBoardSizeItem::TCustomUFBoardSizeItem() : FD_L(UndefReal), FD_W(UndefReal) {}
TCustomUFBoardSizeItem::~TCustomUFBoardSizeItem() = default;

QString TCustomUFBoardSizeItem::GetSize() const
{
    // The thickness has its own precision, which keeps tenths of a millimetre in each unit: 0.0355
    // m, 3.55 cm or 35.5 mm.
    return UFRowSizeText(*this, {FD_L, FD_W, GetD()}, "%.2n×%.2n×%.4n", "%.2n×%.2n×%.2n", "%.0n×%.0n×%.1n");
}

QString TCustomUFBoardSizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {FD_L, GetD()});
}

void TCustomUFBoardSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // A board of 2 m by 1.2 m makes a piece of 2.4 m2. If either side is undefined the piece is
    // undefined too, so the marker is never multiplied.
    const double piece = Def(FD_L) && Def(FD_W) ? FD_L * FD_W : UndefReal;
    CalcPackagesByUnits(instance, row, need, piece);
}

const TStreamField<TCustomUFBoardSizeItem> TCustomUFBoardSizeItem::KFields[] = {
    &TCustomUFBoardSizeItem::FD_L, &TCustomUFBoardSizeItem::FD_W};

// ------------------------------------------------------------------ TCustomCatUFBoardElementItem

TCustomCatUFBoardElementItem::TCustomCatUFBoardElementItem() = default;
TCustomCatUFBoardElementItem::~TCustomCatUFBoardElementItem() = default;

qint32 TCustomCatUFBoardElementItem::GetItemUnit() const { return Or(GetD_ItemUnit(), UFUnit::M2); }
qint32 TCustomCatUFBoardElementItem::GetUsageUnit() const { return Or(GetD_UsageUnit(), 9); }
qint32 TCustomCatUFBoardElementItem::GetUnitSize() const { return Or(GetD_UnitSize(), UFUnit::M); }

TCustomUFBoardSizeItem *TCustomCatUFBoardElementItem::GetBoardItem(qint32 index) const
{
    // The cast is unchecked: it relies on an element derived from this class holding board rows
    // only.
    return static_cast<TCustomUFBoardSizeItem *>(GetSize(index));
}

// ------------------------------------------------------------------ TCustomUFDnzBoardSizeItem

TCustomUFDnzBoardSizeItem::TCustomUFDnzBoardSizeItem() = default;
TCustomUFDnzBoardSizeItem::~TCustomUFDnzBoardSizeItem() = default;

// Length and width don't count, so a row with only those two entered is still empty.
bool TCustomUFDnzBoardSizeItem::IsEmpty() const { return IsBaseEmpty() && !Def(FDnzMin) && !Def(FDnzMax); }

void TCustomUFDnzBoardSizeItem::Load(TObjectStream &stream)
{
    // Calls the building-material row directly, past the board row's own Load, which would read
    // length and width right after the description. Here the two diameters come in between, so the
    // description and the board's sides are read by hand.
    TCustomBCMatSystemElementItemSize::Load(stream);
    SetD_Description(stream.ReadString());
    FDnzMin = stream.ReadDouble();
    FDnzMax = stream.ReadDouble();
    SetD_L(stream.ReadDouble());
    SetD_W(stream.ReadDouble());
}

void TCustomUFDnzBoardSizeItem::Store(TObjectStream &stream)
{
    // Must write in the very order that Load reads. The fields of the VPK and PROFIL rows follow
    // after the width.
    TCustomBCMatSystemElementItemSize::Store(stream);
    stream.WriteString(GetD_Description());
    stream.WriteDouble(FDnzMin);
    stream.WriteDouble(FDnzMax);
    stream.WriteDouble(GetD_L());
    stream.WriteDouble(GetD_W());
}

void TCustomUFDnzBoardSizeItem::CopyFieldsTo(TStreamableObject &target)
{
    // Copying has no stream order to keep, so the board row's method can do its share and only the
    // diameters are added.
    TCustomUFBoardSizeItem::CopyFieldsTo(target);
    auto &t = static_cast<TCustomUFDnzBoardSizeItem &>(target);
    t.FDnzMin = FDnzMin;
    t.FDnzMax = FDnzMax;
}

// ------------------------------------------------------------------ VPK system board

TPlytaVPKSizeItem::TPlytaVPKSizeItem() : FT(UndefReal) {}
TPlytaVPKSizeItem::~TPlytaVPKSizeItem() = default;

const TStreamField<TPlytaVPKSizeItem> TPlytaVPKSizeItem::KFields[] = {&TPlytaVPKSizeItem::FT};

TCatPlytaVPKItem::TCatPlytaVPKItem() { SetTyp(KTyp); }
TCatPlytaVPKItem::~TCatPlytaVPKItem() = default;

TPlytaVPKSizeItem *TCatPlytaVPKItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    const double thickness = params.SystemBoardThickness;
    TPlytaVPKSizeItem *taken = nullptr;
    // With a spacing the search wants the best fitting row. Without one it takes the first fitting
    // row and collects the spacings on offer.
    if (Positive(params.Spacing)) {
        for (qint32 i = 0; i < GetSizeCount(); ++i) {
            TPlytaVPKSizeItem *row = GetSizeItem(i);
            // Written as a negated "within tolerance", so that a difference that is not a number
            // rejects the row as well. For a spacing of 0.15, a row of 0.1505 passes and one of
            // 0.152 does not.
            if (!DnzMatches(params, row->GetDnzMin(), row->GetDnzMax()) ||
                !(std::fabs(row->GetT() - params.Spacing) <= KSpacingTolerance))
                continue;
            if (Positive(thickness) && !(std::fabs(row->GetD() - thickness) <= KThicknessTolerance))
                continue;
            // A later row wins only if its diameter range lies inside the taken one at both ends
            // by more than the tolerance. Against 0.014 to 0.020, a range of 0.016 to 0.018 wins,
            // but 0.014 to 0.018 does not, as it shares the lower end.
            if (!taken || (row->GetDnzMin() - KDnzTolerance > taken->GetDnzMin() &&
                           row->GetDnzMax() + KDnzTolerance < taken->GetDnzMax()))
                taken = row;
        }
        return taken;
    }
    // Clearing first keeps the texts of an earlier search from piling up. The branch above returns
    // before this, so a search with a spacing leaves the list as it was.
    ClearSpacingTexts();
    for (qint32 i = 0; i < GetSizeCount(); ++i) {
        TPlytaVPKSizeItem *row = GetSizeItem(i);
        if (!DnzMatches(params, row->GetDnzMin(), row->GetDnzMax()))
            continue;
        // Compared exactly here, without the millimetre allowed when a spacing is given.
        if (Positive(thickness) && row->GetD() != thickness)
            continue;
        if (Def(row->GetT()))
            AddSpacingText(UFSpacingText(row->GetT()));
        // Only the first match is taken, but the loop runs on so that later matching rows still
        // add their spacings.
        if (!taken)
            taken = row;
    }
    return taken;
}

IElementSizeItem *TCatPlytaVPKItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                   TElementMatSetSingleGroupResult *group)
{
    return AddResultRow(ChooseSize(params), params.Area, group);
}

// ------------------------------------------------------------------ system board

TIzolacjaSizeItem::TIzolacjaSizeItem() = default;
TIzolacjaSizeItem::~TIzolacjaSizeItem() = default;

TCatIzolacjaItem::TCatIzolacjaItem() { SetTyp(KTyp); }
TCatIzolacjaItem::~TCatIzolacjaItem() = default;

TIzolacjaSizeItem *TCatIzolacjaItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    const double thickness = params.SystemBoardThickness;
    for (qint32 i = 0; i < GetSizeCount(); ++i) {
        auto *row = static_cast<TIzolacjaSizeItem *>(GetSize(i));
        // Any row passes when no thickness is given, which makes the first one the answer. With a
        // thickness the match is exact, and null is returned when no row has it.
        if (!Positive(thickness) || row->GetD() == thickness)
            return row;
    }
    return nullptr;
}

IElementSizeItem *TCatIzolacjaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                   TElementMatSetSingleGroupResult *group)
{
    // The area is rounded before it becomes the need, 12.346 m2 counting as 12.35; the other
    // elements here pass it unrounded.
    return AddResultRow(ChooseSize(params), RoundToDecimals(2, params.Area), group);
}

// ------------------------------------------------------------------ PROFIL system board

TIzolacjaProfilSizeItem::TIzolacjaProfilSizeItem() = default;
TIzolacjaProfilSizeItem::~TIzolacjaProfilSizeItem() = default;

// The three members come from the spacing range base; this table only fixes their stream order
// after the board's fields.
const TStreamField<TIzolacjaProfilSizeItem> TIzolacjaProfilSizeItem::KFields[] = {
    &TIzolacjaProfilSizeItem::FTMin, &TIzolacjaProfilSizeItem::FTMax, &TIzolacjaProfilSizeItem::FTStep};

TCatIzolacjaProfilItem::TCatIzolacjaProfilItem() { SetTyp(KTyp); }
TCatIzolacjaProfilItem::~TCatIzolacjaProfilItem() = default;

TIzolacjaProfilSizeItem *TCatIzolacjaProfilItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    const double spacing = params.Spacing;
    const double thickness = params.SystemBoardThickness;
    const bool bySpacing = Positive(spacing);
    TIzolacjaProfilSizeItem *taken = nullptr;
    for (qint32 i = 0; i < GetSizeCount(); ++i) {
        TIzolacjaProfilSizeItem *row = GetSizeItem(i);
        if (!DnzMatches(params, row->GetDnzMin(), row->GetDnzMax()))
            continue;
        // Thickness is checked only together with a spacing; without one the diameter alone
        // decides. A row for 0.10 to 0.30 still takes a spacing of 0.3005.
        if (bySpacing && !(spacing >= row->GetTMin() - KSpacingTolerance && spacing <= row->GetTMax() + KSpacingTolerance &&
                           std::fabs(row->GetD() - thickness) <= KThicknessTolerance))
            continue;
        if (!taken) {
            taken = row;
            continue;
        }
        // Unlike the VPK search, shared ends are allowed: 0.014 to 0.018 replaces 0.014 to 0.020,
        // and of two equal ranges the later row wins. A range that merely overlaps the taken one
        // changes nothing.
        bool inner = row->GetDnzMin() >= taken->GetDnzMin() && row->GetDnzMax() <= taken->GetDnzMax();
        // With a spacing, the spacing range must also lie inside the taken row's, and the
        // thickness must match exactly. A row that is only within the millimetre can be taken
        // first but can't displace another.
        if (bySpacing)
            inner = inner && row->GetTMin() >= taken->GetTMin() && row->GetTMax() <= taken->GetTMax() &&
                    row->GetD() == thickness;
        if (inner)
            taken = row;
    }
    // The list is made once, after the loop, from the winning row alone. A row from 0.10 to 0.30
    // in steps of 0.05 offers 0.10, 0.15, 0.20, 0.25 and 0.30.
    if (taken)
        ListUFRowSpacings(*this, *taken, taken->GetTMin(), taken->GetTMax(), taken->GetTStep(), KNoSpacingStepWarning);
    return taken;
}

IElementSizeItem *TCatIzolacjaProfilItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                         TElementMatSetSingleGroupResult *group)
{
    return AddResultRow(ChooseSize(params), params.Area, group);
}

// ------------------------------------------------------------------ foil under dry screed

TFoliaSizeItem::TFoliaSizeItem() = default;
TFoliaSizeItem::~TFoliaSizeItem() = default;

QString TFoliaSizeItem::GetUniqueSymbol() const
{
    // Replaces the board's pair of length and thickness, so foils that differ only in width get
    // different symbols.
    return UFRowUniqueSymbol(*this, {GetL(), GetW()});
}

TCatFoliaItem::TCatFoliaItem() { SetTyp(KTyp); }
TCatFoliaItem::~TCatFoliaItem() = default;

TFoliaSizeItem *TCatFoliaItem::ChooseSize(const TElementMatSetSelectionParams &)
{
    // Diameter, spacing and thickness have no say for the foil, so the parameters are ignored.
    return static_cast<TFoliaSizeItem *>(GetSize(0));
}

IElementSizeItem *TCatFoliaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                TElementMatSetSingleGroupResult *group)
{
    return AddResultRow(ChooseSize(params), params.Area, group);
}
