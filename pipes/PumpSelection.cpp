/*
 * Ranks candidate pump speeds for a design point of flow and head. The constructor drops null
 * candidates and orders the rest, Run evaluates them one after another through SelectPumpSpeed,
 * and the collected results are sorted by score. SelectPumpSpeed samples the curves of a speed
 * into two polygons, tests the design point against them and bisects for the crossing of pump
 * curve and system curve. The list of pumps that have a result passes from candidate to candidate
 * within a run, so the candidate order decides which speed stands for a pump.
 */
#include "pipes/PumpSelection.h"

#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatPumpItem.h"
#include "pipes/PumpCharacteristics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Fraction of the mid flow and the mid head by which the pump curve is shifted for the widened
// field: with a mid flow of 2 and a mid head of 5 each point moves by 0.2 and 0.5.
constexpr double KWidening = 0.1;
constexpr int KIntervals = 30;
constexpr double KShortRange = 0.05;

// A copy of a spline's points with natural ends; unprepared when they carry no spline.
void NaturalCopy(const TCubicSplineInterpolationEngine &source, TCubicSplineInterpolationEngine &target)
{
    target.SetPoints(source.X().data(), source.Y().data(), source.Added(), NaturalSplineEnd, NaturalSplineEnd);
}

// Turns the undefined marker into NaN, the form BisectPumpIntersection tests for; left as a plain
// number it could pass for a head.
double ValueOf(TCubicSplineInterpolationEngine &curve, double x)
{
    const double y = curve.Evaluate(x);
    return IsUndefinedReal(y) ? std::numeric_limits<double>::quiet_NaN() : y;
}

} // namespace

bool PointInPolygon(float x, float y, const std::vector<TSinglePoint> &polygon)
{
    bool inside = false;
    const size_t n = polygon.size();
    // With no points n - 1 wraps around, but the loop body is not entered and the answer is false.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TSinglePoint &a = polygon[i], &b = polygon[j];
        // An edge counts when its ends lie on different sides of y, so a horizontal edge is
        // skipped before the division by b.Y - a.Y could be by zero.
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

double SystemCurveHead(double qd, double hd, double q)
{
    if (qd < 1e-4)
        return 0;
    // For qd 2, hd 4 and q 3 the ratio is 1.5 and the head 4 * 2.25 = 9.
    const double r = q / qd;
    return hd * r * r;
}

double BisectPumpIntersection(const std::function<double(double)> &difference, double hi, double lo, bool &crossed)
{
    const double atLo = difference(lo), atHi = difference(hi);
    crossed = !std::isnan(atLo) && !std::isnan(atHi) && !(atLo * atHi > 0);
    if (!crossed)
        return lo;
    // An end where the curves meet is the answer itself.
    if (atLo == 0)
        return lo;
    if (atHi == 0)
        return hi;
    for (int counter = 0; counter <= 100; ++counter) {
        // Starting from a width of 1, ten halvings leave 1/1024, just under 0.001, and end the
        // search.
        if (hi - lo < 0.001 || hi < lo)
            break;
        const double mid = lo + (hi - lo) / 2;
        // A midpoint on the crossing stays inside the interval.
        if (difference(lo) * difference(mid) <= 0)
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

double PumpScoreTerm(double x)
{
    // A distance of 0.5 gives 0.00002 + 0.0008 = 0.00082; the cap of 1 takes hold between 102 and
    // 103.
    const double term = 8e-5 * x * x + 0.0016 * x;
    return term < 1 ? term : 1.0; // a distance that is no number scores worst
}

const TCatPumpItem *PumpOfSpeed(const TPumpSpeedCharacteristic &speed)
{
    const TPumpCharacteristic *characteristic = speed.GetOwner();
    return characteristic ? characteristic->GetOwner() : nullptr;
}

TPumpSelector::TPumpSelector(TPumpSpeedsSelectionDataCollection candidates, double qd, double hd)
    : FCandidates(std::move(candidates))
    , FQd(qd)
    , FHd(hd)
{
    // Nulls must go before the sort, because the comparison and later Run dereference every
    // pointer.
    FCandidates.erase(std::remove(FCandidates.begin(), FCandidates.end(), nullptr), FCandidates.end());
    std::stable_sort(FCandidates.begin(), FCandidates.end(),
                     [](const TPumpSpeedCharacteristic *a, const TPumpSpeedCharacteristic *b) {
                         const TCatPumpItem *pa = PumpOfSpeed(*a), *pb = PumpOfSpeed(*b);
                         const int bySymbol = QString::localeAwareCompare(pa ? pa->GetSymbol() : QString(),
                                                                          pb ? pb->GetSymbol() : QString());
                         if (bySymbol != 0)
                             return bySymbol < 0;
                         // The higher rank comes first, and as a pump gets one result per run, its
                         // lower speeds count only if the higher ones give none.
                         return a->GetSpeedRank() > b->GetSpeedRank();
                     });
}

// New results are appended to what the caller passes in, and the final sort covers both, so the
// collection must hold no null pointers.
void TPumpSelector::Run(TPumpSpeedSelectionResultCollection &results, bool simpleField)
{
    std::vector<const TCatPumpItem *> pumpsWithResult;
    for (TPumpSpeedCharacteristic *speed : FCandidates) {
        if (auto result = SelectPumpSpeed(*speed, simpleField, pumpsWithResult))
            results.push_back(std::move(result));
        // Sent after every candidate, with or without a result: the end mark, then the system
        // curve at flows 0.1 to 3.1 in steps of 0.1.
        if (OnPoint) {
            OnPoint(-1, 0, 0);
            for (int i = 1; i <= 31; ++i) {
                const double q = i / 10.0;
                OnPoint(10, q, SystemCurveHead(FQd, FHd, q));
            }
        }
    }
    // PumpScoreTerm turns a NaN distance into 1, which keeps such distances from upsetting the
    // ordering here.
    std::stable_sort(results.begin(), results.end(), [](const auto &a, const auto &b) {
        if (a->Error != b->Error)
            return a->Error < b->Error;
        return a->SystemWorkQ < b->SystemWorkQ;
    });
}

std::unique_ptr<TPumpSpeedSelectionResult>
TPumpSelector::SelectPumpSpeed(TPumpSpeedCharacteristic &speed, bool simpleField,
                               std::vector<const TCatPumpItem *> &pumpsWithResult)
{
    const TPumpCharacteristicCubicSpline *main = speed.GetMainSpline();
    if (!main || !main->HasPoints())
        return nullptr;
    // The curves are evaluated as natural splines; the stored end slopes stay as they are.
    TCubicSplineInterpolationEngine curve;
    NaturalCopy(*main, curve);
    if (!curve.Prepared())
        return nullptr;
    const double qMin = curve.MinX(), qMax = curve.MaxX();
    // The middle of the flow range is the reference point for both the widening and
    // EfficiencyDistance; no efficiency data is read here.
    const double qMid = qMin + (qMax - qMin) / 2;
    const double hMid = curve.Evaluate(qMid);
    double lower = qMin, upper = qMax;
    std::vector<TSinglePoint> field, widened;

    // Appends one curve to both outlines. Each call continues from the last point of the one
    // before, so the order of the calls shapes the polygons; the first curve also narrows lower
    // and upper around the design flow.
    const auto sample = [&](TCubicSplineInterpolationEngine &spline, int number, bool first) {
        if (!spline.Prepared())
            return;
        const double start = spline.MinX(), end = spline.MaxX();
        const double range = end - start;
        // A short range ends up with one interval: 0.03 / 0.05 rounds to 1, and 0.01 / 0.05 rounds
        // to 0 and is raised to 1.
        const int n = range < KShortRange ? std::max(1, int(std::nearbyint(range / KShortRange))) : KIntervals;
        bool backwards = false;
        if (!field.empty()) {
            const TSinglePoint last = field.back();
            const double toStart = std::hypot(last.X - start, last.Y - spline.Evaluate(start));
            const double toEnd = std::hypot(last.X - end, last.Y - spline.Evaluate(end));
            // The curve is walked from the end nearer to the last point, so the outline continues
            // there instead of jumping across the field.
            backwards = toEnd < toStart;
        }
        const double from = backwards ? end : start, to = backwards ? start : end;
        for (int i = 0; i <= n; ++i) {
            // The last step takes the end itself, since the computed sum could round to a flow
            // just outside the curve.
            const double x = i < n ? from + i * (to - from) / n : to;
            const double y = spline.Evaluate(x);
            field.push_back({float(x), float(y)});
            if (first) {
                widened.push_back({float(x + KWidening * qMid), float(y + KWidening * hMid)});
                // With a design point of flow 2 and head 5, a sample (1.8, 6) raises lower to 1.8
                // and a sample (2.4, 4.9) brings upper down to 2.4.
                if (x <= FQd && y >= FHd && x > lower)
                    lower = x;
                if (x >= FQd && y <= FHd && x < upper)
                    upper = x;
            } else {
                widened.push_back({float(x), float(y)});
            }
            if (OnPoint)
                OnPoint(number, x, y);
        }
    };

    if (simpleField) {
        sample(curve, 0, true);
        // The simple field closes the pump curve with straight lines down to the flow axis,
        // through the origin and up to the head of the first point.
        const double h0 = curve.Y().front();
        field.push_back({float(qMax), 0.f});
        field.push_back({0.f, 0.f});
        field.push_back({0.f, float(h0)});
        widened.push_back({float(qMax + KWidening * qMid), 0.f});
        widened.push_back({0.f, 0.f});
        widened.push_back({0.f, float(h0 + KWidening * hMid)});
    } else {
        speed.RebuildAuxiliaryCurves();
        for (int i = 0; i < speed.GetSplineCount(); ++i) {
            const TPumpCharacteristicCubicSpline *spline = speed.GetSpline(i);
            if (!spline || !spline->HasPoints())
                continue;
            if (i == 0) {
                // Entry 0 is drawn from the copy made above; it alone is shifted for the widened
                // field and sets the search bounds.
                sample(curve, 0, true);
            } else {
                TCubicSplineInterpolationEngine other;
                NaturalCopy(*spline, other);
                sample(other, i, false);
            }
        }
    }

    const bool inField = PointInPolygon(float(FQd), float(FHd), field);
    double lo, hi;
    // A point inside the field is searched towards larger flows up to upper; one that only the
    // widened field holds is searched towards smaller flows down to lower.
    if (inField) {
        lo = FQd;
        hi = upper;
    } else if (PointInPolygon(float(FQd), float(FHd), widened)) {
        lo = lower;
        hi = FQd;
    } else {
        return nullptr;
    }
    lo = std::max(lo, qMin);
    hi = std::min(hi, qMax);

    const TCatPumpItem *pump = PumpOfSpeed(speed);
    // Tested after the sampling, so OnPoint still receives the curves of a pump that has its
    // result. Speeds without a pump share the null entry and get one result between them.
    if (std::find(pumpsWithResult.begin(), pumpsWithResult.end(), pump) != pumpsWithResult.end())
        return nullptr;

    const double qd = FQd, hd = FHd;
    bool crossed = false;
    // The upper bound is passed before the lower one.
    const double qw = BisectPumpIntersection(
        [&](double x) { return ValueOf(curve, x) - SystemCurveHead(qd, hd, x); }, hi, lo, crossed);
    // Curves that do not meet on the interval have no working point there.
    if (!crossed)
        return nullptr;
    const double hw = SystemCurveHead(qd, hd, qw);
    if (!PointInPolygon(float(qw), float(hw), widened))
        return nullptr;
    // Entered only after the last rejection, so a speed without a working point does not shut out
    // the other speeds of its pump.
    pumpsWithResult.push_back(pump);

    auto result = std::make_unique<TPumpSpeedSelectionResult>();
    result->SpeedCharacterictic = &speed;
    result->PumpName = pump ? pump->GetDisplaySymbol() : QString();
    result->SpeedName = speed.GetSymbol();
    result->SystemWorkQ = qw;
    result->SystemWorkH = hw;
    // In the widened field the design flow may lie beyond the end of the curve, hence the clamped
    // evaluation.
    result->PumpNominalWorkH = curve.EvaluateClamped(qd);
    result->InPolygon = inField;
    // The distance is relative to that of the working point from the origin: design point (2, 4)
    // and working point (3, 9) give 5.10 / 9.49, about 0.54.
    result->SystemPointDistance = std::hypot(hd - hw, qd - qw) / std::hypot(hw, qw);
    const double hAtMax = curve.Evaluate(qMax);
    // Reaches 1 when the working point is as far from the middle of the curve as the curve's end
    // at qMax.
    result->EfficiencyDistance = std::hypot(hMid - hw, qMid - qw) / std::hypot(hMid - hAtMax, qMid - qMax);
    result->DMaxSpeed = speed.GetSpeedRank();
    result->Error = Weights.SystemPointDistance * PumpScoreTerm(result->SystemPointDistance) +
                    Weights.EfficiencyDistance * PumpScoreTerm(result->EfficiencyDistance);
    return result;
}
