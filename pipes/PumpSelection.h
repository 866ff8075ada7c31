#pragma once
// The speed selection of pumps for a design point (flow Qd, head Hd): for every candidate speed
// the working field (the region under the pump curve between the parabolas through its end
// points) and a widened field are built from sampled curve points; a design point inside either
// gives the working point where the system curve Hsys(Q) = Hd (Q / Qd)² meets the pump curve,
// found by bisection; the results are ranked by a score (smaller is better).
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TCatPumpItem;
class TPumpSpeedCharacteristic;

// The weights of the score of single-speed pumps (the multi-speed weights are not used).
struct TPumpSelectionWeights {
    double SystemPointDistance = 1;
    double EfficiencyDistance = 1;
};

// A polygon corner in single precision.
struct TSinglePoint {
    float X, Y;
};

// Even-odd crossing test with a horizontal ray towards larger x; the polygon closes from its last
// point to its first.
bool PointInPolygon(float x, float y, const std::vector<TSinglePoint> &polygon);

// The system curve through the origin and (qd, hd); 0 everywhere when qd is below 1e-4.
double SystemCurveHead(double qd, double hd, double q);

// Bisection of difference(x) on [lo, hi]: up to 101 halvings, stopping below a width of 0.001 or
// when hi < lo; the answer is the low end. Crossed is false when the difference has the same sign
// at both ends (neither zero) or is not a number there: the curves do not meet on the interval.
double BisectPumpIntersection(const std::function<double(double)> &difference, double hi, double lo, bool &crossed);

// The score term of a relative distance: 8e-5 x² + 0.0016 x, at most 1.
double PumpScoreTerm(double x);

class TPumpSpeedSelectionResult {
public:
    TPumpSpeedCharacteristic *SpeedCharacterictic = nullptr;
    QString PumpName;
    QString SpeedName;
    double SystemWorkQ = 0;
    double SystemWorkH = 0;
    double PumpNominalWorkH = 0;
    bool InPolygon = false;
    double SystemPointDistance = 0;
    double EfficiencyDistance = 0;
    qint32 DMaxSpeed = 0;
    double Error = 0;
};

// The candidate speeds, referenced, not owned.
using TPumpSpeedsSelectionDataCollection = std::vector<TPumpSpeedCharacteristic *>;
// The results of a run, owned.
using TPumpSpeedSelectionResultCollection = std::vector<std::unique_ptr<TPumpSpeedSelectionResult>>;

class TPumpSelector {
public:
    // A sampled point of a curve (curve number, flow, head); -1 marks the end of a candidate and
    // curve 10 the system curve.
    using TPointEvent = std::function<void(int curve, double q, double h)>;

    // Candidates are referenced, not owned; they are put in the order of their pump's symbol
    // (case-sensitive locale comparison), then of descending speed rank.
    TPumpSelector(TPumpSpeedsSelectionDataCollection candidates, double qd, double hd);

    const TPumpSpeedsSelectionDataCollection &Candidates() const { return FCandidates; }
    double Qd() const { return FQd; }
    double Hd() const { return FHd; }
    TPumpSelectionWeights Weights;
    TPointEvent OnPoint;

    // Evaluates every candidate in order; the results come sorted by ascending score, then flow.
    void Run(TPumpSpeedSelectionResultCollection &results, bool simpleField);

    // One candidate; none when the design point lies outside its fields, its pump has a result
    // already, or no working point lies in the widened field.
    std::unique_ptr<TPumpSpeedSelectionResult> SelectPumpSpeed(TPumpSpeedCharacteristic &speed, bool simpleField,
                                                               std::vector<const TCatPumpItem *> &pumpsWithResult);

private:
    TPumpSpeedsSelectionDataCollection FCandidates;
    double FQd, FHd;
};

// The pump of a speed (through its characteristic); none when a link is missing.
const TCatPumpItem *PumpOfSpeed(const TPumpSpeedCharacteristic &speed);
