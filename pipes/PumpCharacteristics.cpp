/*
 * Holds the pump curves as a tree: a characteristic owns its speeds, and a speed owns its splines,
 * with spline 0 as the pump curve. Each speed also points back to its characteristic, which it
 * needs to compare itself with its siblings, so that link is set again after loading and copying.
 * Auxiliary parabolas are derived from the pump curve on request; they are left out when storing
 * and removed when compacting, so RebuildAuxiliaryCurves must be called again to get them back.
 */
#include "pipes/PumpCharacteristics.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

ZRG_STREAM_CLASS_INHERITED(TPumpCharacteristicCubicSpline, TCubicSplineInterpolationEngine)
ZRG_STREAM_CLASS_INHERITED(TPumpSpeedCharacteristic, TDatOrResObject)
ZRG_STREAM_CLASS_INHERITED(TPumpCharacteristic, TDatOrResObject)

namespace {
// A spline body without points: the count and the two end slopes.
constexpr qint64 KMinSplineBytes = 4 + 8 + 8;
} // namespace

// ------------------------------------------------------------------ TPumpCharacteristicCubicSpline

TPumpCharacteristicCubicSpline::TPumpCharacteristicCubicSpline() = default;
TPumpCharacteristicCubicSpline::~TPumpCharacteristicCubicSpline() = default;

// Samples h = he * (q / qe)^2 at six evenly spaced flows. With qe = 10 and he = 5 the points are
// (0, 0), (2, 0.2), (4, 0.8), (6, 1.8), (8, 3.2) and (10, 5).
std::unique_ptr<TPumpCharacteristicCubicSpline> TPumpCharacteristicCubicSpline::Parabola(double qe, double he)
{
    // A curve may start at zero flow; without this all six x would coincide and the ratio below
    // would divide by zero.
    if (qe < 1e-5)
        qe = 0.0001;
    double x[6], y[6];
    for (int i = 0; i < 6; ++i) {
        // The last x is qe itself, not a product, so the curve ends exactly at (qe, he) without
        // rounding.
        x[i] = i < 5 ? qe * i / 5 : qe;
        y[i] = qe < 1e-4 ? 0.0 : he * (x[i] / qe) * (x[i] / qe);
    }
    auto spline = std::make_unique<TPumpCharacteristicCubicSpline>();
    spline->SetPoints(x, y, 6, NaturalSplineEnd, NaturalSplineEnd);
    spline->SetAuxiliary(true);
    return spline;
}

// The flag is not part of the stored form, so a copy gets it only here; without it a copied
// parabola would pass for a stored curve.
void TPumpCharacteristicCubicSpline::CopyFieldsTo(TStreamableObject &target)
{
    TCubicSplineInterpolationEngine::CopyFieldsTo(target);
    static_cast<TPumpCharacteristicCubicSpline &>(target).FAuxiliary = FAuxiliary;
}

// ------------------------------------------------------------------ TPumpSpeedCharacteristic

TPumpSpeedCharacteristic::TPumpSpeedCharacteristic()
    : FSplines(std::make_unique<TObjectCollection>(4, &TPumpCharacteristicCubicSpline::StaticClass()))
{
}

TPumpSpeedCharacteristic::~TPumpSpeedCharacteristic() = default;

int TPumpSpeedCharacteristic::GetSplineCount() const { return FSplines->Count(); }

TPumpCharacteristicCubicSpline *TPumpSpeedCharacteristic::GetSpline(int index) const
{
    return index >= 0 && index < FSplines->Count() ? FSplines->ItemAs<TPumpCharacteristicCubicSpline>(index)
                                                   : nullptr;
}

void TPumpSpeedCharacteristic::AddSpline(std::unique_ptr<TPumpCharacteristicCubicSpline> spline)
{
    if (spline)
        FSplines->Insert(spline.release());
}

void TPumpSpeedCharacteristic::DeleteSpline(int index)
{
    if (index >= 0 && index < FSplines->Count())
        FSplines->FreeAt(index);
}

TPumpCharacteristicCubicSpline *TPumpSpeedCharacteristic::GetMainSpline() const { return GetSpline(0); }

bool TPumpSpeedCharacteristic::MainSplineHasPoints() const
{
    const TPumpCharacteristicCubicSpline *main = GetMainSpline();
    return main && main->HasPoints();
}

double TPumpSpeedCharacteristic::GetFlowMin() const
{
    return MainSplineHasPoints() ? GetMainSpline()->MinX() : UndefReal;
}

double TPumpSpeedCharacteristic::GetFlowMax() const
{
    return MainSplineHasPoints() ? GetMainSpline()->MaxX() : UndefReal;
}

// Without an owner there are no siblings to count, so the answer is false. Blank symbols don't
// matter here, unlike in GetSpeedRank.
bool TPumpSpeedCharacteristic::HasSeveralSpeeds() const
{
    if (!FOwner)
        return false;
    int withCurves = 0;
    for (int i = 0; i < FOwner->GetSpeedCount(); ++i)
        if (const TPumpSpeedCharacteristic *speed = FOwner->GetSpeed(i); speed && speed->MainSplineHasPoints())
            ++withCurves;
    return withCurves > 1;
}

// Ranks count down to 0 for the last speed: three usable speeds in list order get 2, 1 and 0. A
// speed that is itself left out of the count also gets 0.
int TPumpSpeedCharacteristic::GetSpeedRank() const
{
    if (!HasSeveralSpeeds())
        return 0;
    // Counted as after compaction, without compacting: the speed asking could be one that goes.
    int count = 0, position = -1;
    for (int i = 0; i < FOwner->GetSpeedCount(); ++i) {
        const TPumpSpeedCharacteristic *speed = FOwner->GetSpeed(i);
        if (!speed || speed->IsEmpty() || !speed->MainSplineHasPoints())
            continue;
        if (speed == this)
            position = count;
        ++count;
    }
    return position < 0 ? 0 : count - position - 1;
}

void TPumpSpeedCharacteristic::RemoveAuxiliaryCurves()
{
    // Runs from the end because freeing an entry shifts those after it. Null entries go too, which
    // lets RebuildAuxiliaryCurves use the remaining ones unchecked.
    for (int i = FSplines->Count() - 1; i >= 0; --i)
        if (const TPumpCharacteristicCubicSpline *spline = GetSpline(i); !spline || spline->GetAuxiliary())
            FSplines->FreeAt(i);
}

void TPumpSpeedCharacteristic::RebuildAuxiliaryCurves()
{
    // Old parabolas go first, so that repeated calls don't pile them up and they are not counted
    // as curves below.
    RemoveAuxiliaryCurves();
    int withPoints = 0;
    for (int i = 0; i < GetSplineCount(); ++i)
        if (GetSpline(i)->HasPoints())
            ++withPoints;
    TPumpCharacteristicCubicSpline *main = GetMainSpline();
    // Two curves with points get no parabolas, and neither does a single one that is not at index
    // 0.
    if (withPoints != 1 || !main || !main->HasPoints())
        return;
    const double qMax = main->MaxX(), qMin = main->MinX();
    AddSpline(TPumpCharacteristicCubicSpline::Parabola(qMax, main->Evaluate(qMax)));
    AddSpline(TPumpCharacteristicCubicSpline::Parabola(qMin, main->Evaluate(qMin)));
}

// The splines are not consulted: a speed with a curve but no symbol still counts as empty when its
// base is.
bool TPumpSpeedCharacteristic::IsEmpty() const { return TDatOrResObject::IsEmpty() && FSymbol.trimmed().isEmpty(); }

void TPumpSpeedCharacteristic::Compact()
{
    TDatOrResObject::Compact();
    FSplines->Compact();
    // Auxiliary curves still count towards the limit here, as they are removed only afterwards.
    // With six filled splines, those at index 5 and then 4 go.
    while (FSplines->Count() > KMaxSpeedSplines) {
        int drop = FSplines->Count() - 1;
        for (int i = 0; i < FSplines->Count(); ++i)
            if (!GetSpline(i) || GetSpline(i)->IsEmpty()) {
                drop = i;
                break;
            }
        FSplines->FreeAt(drop);
    }
    RemoveAuxiliaryCurves();
}

void TPumpSpeedCharacteristic::Load(TObjectStream &stream)
{
    TDatOrResObject::Load(stream);
    FSplines->FreeAll();
    FSymbol = stream.ReadString().trimmed();
    const qint32 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // Checks the count before any spline is read, so a damaged value can't start a huge loop: 10
    // splines need at least 200 bytes, so 150 left raises the error. The product is 64-bit to
    // avoid overflow, and a negative number of bytes left skips the size test.
    if (count < 0 || (left >= 0 && qint64(count) * KMinSplineBytes > left))
        throw EObjectStream(osTruncated, {stream.GetPosition(), qint64(qMax(count, 0)) * KMinSplineBytes, left});
    for (qint32 i = 0; i < count; ++i) {
        auto spline = std::make_unique<TPumpCharacteristicCubicSpline>();
        // Surplus splines must be read as well, or the stream would stand in the middle of this
        // speed when the next item is read.
        spline->Load(stream);
        // Splines beyond the fourth are dropped from the end.
        if (i < KMaxSpeedSplines)
            AddSpline(std::move(spline));
    }
}

void TPumpSpeedCharacteristic::Store(TObjectStream &stream)
{
    TDatOrResObject::Store(stream);
    stream.WriteString(FSymbol);
    // The count precedes the bodies, so it is taken in a separate pass with the same test as the
    // writing loop; the two must stay alike or Load loses its place.
    qint32 stored = 0;
    for (int i = 0; i < GetSplineCount(); ++i)
        if (!GetSpline(i)->GetAuxiliary())
            ++stored;
    stream.WriteInteger(stored);
    for (int i = 0; i < GetSplineCount(); ++i)
        if (TPumpCharacteristicCubicSpline *spline = GetSpline(i); !spline->GetAuxiliary())
            spline->Store(stream);
}

void TPumpSpeedCharacteristic::CopyFieldsTo(TStreamableObject &target)
{
    TDatOrResObject::CopyFieldsTo(target);
    auto &t = static_cast<TPumpSpeedCharacteristic &>(target);
    t.FSymbol = FSymbol;
    // The copy belongs to no characteristic until AddSpeed gives it one; keeping the old owner
    // would make it compare itself with the wrong speeds.
    t.FOwner = nullptr;
    t.FSplines->FreeAll();
    // Copies are deep and, unlike the stored form, include the auxiliary curves.
    for (int i = 0; i < GetSplineCount(); ++i)
        t.AddSpline(std::unique_ptr<TPumpCharacteristicCubicSpline>(CopyOf(*GetSpline(i))));
}

// ------------------------------------------------------------------ TPumpCharacteristic

TPumpCharacteristic::TPumpCharacteristic()
    : FTyp(UndefInt)
    , FSpeeds(std::make_unique<TObjectCollection>(4, &TPumpSpeedCharacteristic::StaticClass()))
{
}

TPumpCharacteristic::~TPumpCharacteristic() = default;

int TPumpCharacteristic::GetSpeedCount() const { return FSpeeds->Count(); }

TPumpSpeedCharacteristic *TPumpCharacteristic::GetSpeed(int index) const
{
    return index >= 0 && index < FSpeeds->Count() ? FSpeeds->ItemAs<TPumpSpeedCharacteristic>(index) : nullptr;
}

int TPumpCharacteristic::IndexOfSpeed(const TPumpSpeedCharacteristic *speed) const
{
    return FSpeeds->IndexOf(speed);
}

// Returns a pointer for further use only; the collection owns the speed from here on. Null is
// ignored and gives null.
TPumpSpeedCharacteristic *TPumpCharacteristic::AddSpeed(std::unique_ptr<TPumpSpeedCharacteristic> speed)
{
    if (!speed)
        return nullptr;
    speed->SetOwner(this);
    TPumpSpeedCharacteristic *raw = speed.release();
    FSpeeds->Insert(raw);
    return raw;
}

void TPumpCharacteristic::DeleteSpeed(int index)
{
    if (index >= 0 && index < FSpeeds->Count())
        FSpeeds->FreeAt(index);
}

// Loading fills the collection directly, past AddSpeed, so the owners are missing. Without this
// step HasSeveralSpeeds would be false and every rank 0.
void TPumpCharacteristic::AdoptSpeeds()
{
    for (int i = 0; i < GetSpeedCount(); ++i)
        if (TPumpSpeedCharacteristic *speed = GetSpeed(i))
            speed->SetOwner(this);
}

void TPumpCharacteristic::CompactSpeeds() { FSpeeds->Compact(); }

// Speeds are not looked at: with an empty base, an undefined Typ makes the characteristic empty
// even if it has curves.
bool TPumpCharacteristic::IsEmpty() const { return TDatOrResObject::IsEmpty() && IsUndefinedInt(FTyp); }

void TPumpCharacteristic::Compact()
{
    TDatOrResObject::Compact();
    FSpeeds->Compact();
}

void TPumpCharacteristic::Load(TObjectStream &stream)
{
    TDatOrResObject::Load(stream);
    FSpeeds->FreeAll();
    FTyp = stream.ReadInteger();
    FSpeeds->LoadOfClass(&TPumpSpeedCharacteristic::StaticClass(), stream);
    AdoptSpeeds();
}

void TPumpCharacteristic::Store(TObjectStream &stream)
{
    TDatOrResObject::Store(stream);
    stream.WriteInteger(FTyp);
    FSpeeds->StorePlain(stream);
}

void TPumpCharacteristic::CopyFieldsTo(TStreamableObject &target)
{
    TDatOrResObject::CopyFieldsTo(target);
    auto &t = static_cast<TPumpCharacteristic &>(target);
    t.FTyp = FTyp;
    t.FOwner = nullptr;
    // The target's own speeds go first, then AddSpeed makes the target the owner of each copy. The
    // target's pump is left unset for the caller to assign.
    t.FSpeeds->FreeAll();
    for (int i = 0; i < GetSpeedCount(); ++i)
        t.AddSpeed(std::unique_ptr<TPumpSpeedCharacteristic>(CopyOf(*GetSpeed(i))));
}
