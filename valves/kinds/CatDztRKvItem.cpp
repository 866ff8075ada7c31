/*
 * Answers the kv of two valves whose DN rows hold more than one kv and, for the preset valve,
 * picks the DN and setting of a placed valve. Flow is in m3/h and pressure in Pa, tied by kv = q /
 * sqrt(dp / 100000). CalcKvForDatItem throttles a balancing valve to the project's minimum drop
 * and leaves the drop it added in the placed valve's DpExtra. SizeDatItem adds DpExtra back to the
 * excess, turns the total into a required kv and hands it, with the row of the final DN, to
 * ChooseKvPreset, which writes the setting. The searches rely on presets ordered from open to
 * throttled.
 */
#include "valves/kinds/CatDztRKvItem.h"

#include "lib/collections/IntSets.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "valves/items/KvLaw.h"
#include "valves/items/PresetValues.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/placed/CustomDatDztItem.h"

#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS_SHORT(TCatDztKvFQItem, TCatDztDnItemsItem, 330, qint32(0x80000001))
ZRG_STREAM_CLASS_SHORT(TCatDztRKvItem, TCatDztDnItemsItem, 312, 312)

namespace {

constexpr qint64 KLitresPerMinuteText = 69212;
constexpr qint64 KXpText = 2128;
constexpr qint64 KKelvinText = 3678;

bool Def(double v) { return !IsUndefinedReal(v); }


bool InRanges(qint32 typ, std::initializer_list<std::pair<qint32, qint32>> ranges)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [typ](const auto &r) { return typ >= r.first && typ <= r.second; });
}

// Balancing valves that take the project's minimum pressure drop.
bool BalancingType(qint32 typ)
{
    // CalcKvForDatItem answers the plain open kv for a type outside these ranges, so adding a type
    // here makes its placed valves take the minimum drop.
    return InRanges(typ, {{1, 6}, {90, 91}, {110, 116}, {140, 142}, {150, 155}});
}

// Thermostatic and similar valves whose kv is the required one rather than the preset's.
bool KvReductionType(qint32 typ)
{
    // For these types ChooseKvPreset can write the required kv as the result in place of the
    // preset's, unless the option DztNoTVKvReduction is set.
    return InRanges(typ, {{17, 17}, {41, 42}, {56, 62}, {65, 65}, {68, 69}, {71, 71}, {85, 86}, {117, 117}, {119, 119}});
}

// Answers 0 for a row without presets as well, so a caller has to check the count before using the
// index.
int OpenPreset(const TDztDNPresetItem0 &row)
{
    for (int i = 0; i < row.GetPresetCount(); ++i)
        if (row.GetPreset(i)->IsSelectable())
            return i;
    return 0;
}

// Without a selectable preset the last index is answered, which is -1 for an empty row; found
// tells this fallback from a real hit.
int ClosedPreset(const TDztDNPresetItem0 &row, bool *found = nullptr)
{
    for (int i = row.GetPresetCount() - 1; i >= 0; --i)
        if (row.GetPreset(i)->IsSelectable()) {
            if (found)
                *found = true;
            return i;
        }
    if (found)
        *found = false;
    return row.GetPresetCount() - 1;
}

double KvOpen(const TDztDNPresetItem *row)
{
    return row && row->GetPresetCount() > 0 ? row->GetPreset(OpenPreset(*row))->GetKv() : UndefReal;
}

double KvClosed(const TDztDNPresetItem *row)
{
    return row && row->GetPresetCount() > 0 ? row->GetPreset(ClosedPreset(*row))->GetKv() : UndefReal;
}

} // namespace

// ------------------------------------------------------------------ TCatDztKvFQItem

TCatDztKvFQItem::TCatDztKvFQItem() = default;
TCatDztKvFQItem::~TCatDztKvFQItem() = default;

std::unique_ptr<TDztDNItem0> TCatDztKvFQItem::NewDnRow() const { return std::make_unique<TDztKvFQDNItem>(); }

double TCatDztKvFQItem::GetKv(quint8 dn, double q) const
{
    const auto *row = dynamic_cast<const TDztKvFQDNItem *>(GetDnItem(dn));
    return row ? row->KvForFlow(q) : UndefReal;
}

// ------------------------------------------------------------------ TCatDztRKvItem

TCatDztRKvItem::TCatDztRKvItem() { SetcoRegKv(true); }
TCatDztRKvItem::~TCatDztRKvItem() = default;

// GetPresetRow casts to this class, so another row type here would make it answer null and leave
// the valve without kv values.
std::unique_ptr<TDztDNItem0> TCatDztRKvItem::NewDnRow() const { return std::make_unique<TDztDNPresetItem>(); }

TDztDNPresetItem *TCatDztRKvItem::GetPresetRow(quint8 dn) const { return dynamic_cast<TDztDNPresetItem *>(GetDnItem(dn)); }

double TCatDztRKvItem::GetKvmin(quint8 dn) const
{
    const TDztDNPresetItem *row = GetPresetRow(dn);
    return row ? row->GetKvmin() : UndefReal;
}

double TCatDztRKvItem::GetKvmax(quint8 dn) const
{
    const TDztDNPresetItem *row = GetPresetRow(dn);
    return row ? row->GetKvmax() : UndefReal;
}

double TCatDztRKvItem::PressureDropForFlow(quint8 dn, quint8, TCustomDatDztItem *, double q) const
{
    return KvDrop(q, KvOpen(GetPresetRow(dn)));
}

// The position can lead to a smaller DN than the one given, so this drop may come from another row
// than the one PressureDropForFlow uses.
double TCatDztRKvItem::PressureDropAt(quint8 dn, qint32 position, qint32, TCustomDatDztItem *, quint8, double q) const
{
    return KvDrop(q, KvClosed(GetPresetRow(SmallestDnIndex(dn, quint8(position)))));
}

// Limits dp to what the valve can take. With 2000 Pa open and 10000 Pa closed, a dp of 500 gives
// 2000, 6000 gives 6000 and 20000 gives 10000. An undefined dp is answered with the closed drop.
double TCatDztRKvItem::PressureDropToTake(quint8 dn, qint32 position, TCustomDatDztItem *item, bool, double q,
                                          double dp) const
{
    const double closed = PressureDropAt(dn, position, 0, item, 0, q);
    if (!Def(closed) || !Def(dp) || dp >= closed)
        return closed;
    const double open = PressureDropForFlow(dn, 0, item, q);
    return Def(open) ? std::max(open, dp) : open;
}

// Finds the drop to reach, then the DN if it is free, then the preset kv that reaches the drop.
// Although const, the method writes DpExtra and possibly the result DN into the placed valve.
double TCatDztRKvItem::CalcKvForDatItem(TCustomDatDztItem *item, double q) const
{
    if (!item)
        return UndefReal;
    const quint8 d = item->GetDnIndexPrim();
    const TDztDNPresetItem *row = GetPresetRow(d);
    const double kvOpen = KvOpen(row);
    const double m = ValveCatalogueOptions().MindpOnBalancingV;
    if (!BalancingType(GetTyp()) || !Def(kvOpen) || !Def(q) || !(m > 0.1))
        return kvOpen;
    const double dpOpen = KvDrop(q, kvOpen);
    // The target is the project's minimum or the closed valve's drop, whichever is smaller, as the
    // presets cannot take more. With a minimum of 3000 Pa and 2000 Pa closed, 2000 Pa is aimed at.
    double dpLim = PressureDropAt(d, 0, 0, item, 0, q);
    if (!Def(dpLim) || dpLim > m)
        dpLim = m;
    // The open valve already takes enough, so nothing is throttled and a DpExtra from an earlier
    // run is cleared.
    if (dpOpen >= m || dpOpen > dpLim) {
        item->SetDpExtra(0);
        return kvOpen;
    }
    const double root = std::sqrt(dpLim / 100000.0);
    // Takes the smallest DN up to d whose open kv, less a quarter, still exceeds the needed kv:
    // for 3.0 the open kv has to be above 4.0. The result DN is written on the way, so if none
    // qualifies the largest available one up to d stays set.
    if (!item->IsDnFixed() && GetcoDNUpAndDown()) {
        const double kvNeed = q / root;
        const quint32 set = GetDnSet();
        for (int r = 0; r <= d && r < 32; ++r) {
            if (!DnSetHas(set, r))
                continue;
            item->SetResultDnIndex(quint8(r));
            row = GetPresetRow(quint8(r));
            if (Def(KvOpen(row)) && KvOpen(row) * 0.75 > kvNeed)
                break;
        }
    }
    if (!row || row->GetPresetCount() == 0)
        return UndefReal;
    const int count = row->GetPresetCount();
    const int open = OpenPreset(*row);
    double result;
    if (GetcoSmoothKvReg()) {
        const double kvNeed = q / root;
        double kvF = row->GetPreset(open)->GetKv(), nF = row->GetPreset(open)->GetNumSymbol();
        double kvP = kvF, nP = nF;
        int stop = -1;
        // Stops at the first selectable preset that throttles enough. kvP and nP keep the
        // selectable preset before it, which gives the two ends for interpolation.
        for (int i = open; i < count; ++i) {
            const TKvPresetItem *preset = row->GetPreset(i);
            if (!preset->IsSelectable())
                continue;
            kvP = kvF;
            nP = nF;
            kvF = preset->GetKv();
            nF = preset->GetNumSymbol();
            stop = i;
            if (Def(kvF) && kvF <= kvNeed)
                break;
        }
        // No preset is selectable, so the search is repeated without that condition. The values
        // taken from the closed preset serve as kvP in the first step alone, where no
        // interpolation takes place.
        if (stop < 0) {
            kvF = KvClosed(row);
            nF = row->GetPreset(ClosedPreset(*row))->GetNumSymbol();
            for (int i = open; i < count; ++i) {
                kvP = kvF;
                nP = nF;
                kvF = row->GetPreset(i)->GetKv();
                nF = row->GetPreset(i)->GetNumSymbol();
                stop = i;
                if (Def(kvF) && kvF <= kvNeed)
                    break;
            }
        }
        result = kvF;
        // The preset throttles more than needed. It is kept if its kv is within 0.05 % of kvNeed,
        // as 3.999 is for 4.0; otherwise the more open neighbour is taken, or a value between the
        // two if both labels are usable numbers.
        if (stop > open && Def(kvF) && kvF < kvNeed - 0.0005) {
            result = (kvNeed - kvF) / kvNeed <= 0.0005 ? kvF : kvP;
            if (Def(nP) && Def(nF) && nP >= 0 && nF >= 0) {
                double kv = kvNeed;
                PresetForKvBelow(kv, 0.1, nF, nP, kvF, kvP);
                result = kv;
            }
        }
    } else {
        // Without smooth setting a real preset is taken. Lowering the wanted kv by 0.5 % asks for
        // about 1 % more drop than dpLim, so a preset that just meets the limit is passed over for
        // a more throttled one.
        const double kvNeed = q * 0.995 / root;
        int chosen = -1;
        for (int i = 0; i < count && chosen < 0; ++i)
            if (row->GetPreset(i)->IsSelectable() && Def(row->GetPreset(i)->GetKv()) &&
                row->GetPreset(i)->GetKv() <= kvNeed)
                chosen = i;
        // Falls back on presets that cannot be selected, and after that on the last preset.
        for (int i = 0; i < count && chosen < 0; ++i)
            if (Def(row->GetPreset(i)->GetKv()) && row->GetPreset(i)->GetKv() <= kvNeed)
                chosen = i;
        result = row->GetPreset(chosen < 0 ? count - 1 : chosen)->GetKv();
    }
    const double extra = KvDrop(q, result);
    if (Def(extra))
        item->SetDpExtra(extra - dpOpen);
    return result;
}

// Nothing is written if the placed valve is null, the row has no presets or kvReq is undefined, so
// an earlier setting then stays in place.
void ChooseKvPreset(const TCatDztOrFittItem0 &valve, TCustomDatDztItem *item, const TDztDNPresetItem0 &row,
                    bool direction, double kvReq)
{
    const int count = row.GetPresetCount();
    if (!item || count == 0 || !Def(kvReq))
        return;
    const int iOpen = OpenPreset(row);
    bool closedFound = false;
    const int iClosed = ClosedPreset(row, &closedFound);
    if (closedFound)
        item->SetCatalogueKv(row.GetPreset(iClosed)->GetKv());
    int cand = -1;
    // Finds the most open selectable preset that throttles enough. With kv 3, 2, 1 and kvReq 1.4
    // this is the third, and the second becomes its neighbour.
    for (int i = iOpen; i < count; ++i)
        if (row.GetPreset(i)->IsSelectable() && Def(row.GetPreset(i)->GetKv()) && row.GetPreset(i)->GetKv() <= kvReq) {
            cand = i;
            break;
        }
    // No selectable preset is tight enough. The walk ends at the closed preset, or earlier at an
    // unselectable one with a low enough kv. Its first pass sets cand, so the index is valid
    // afterwards.
    if (cand < 0)
        for (int i = iOpen; i < count; ++i) {
            cand = i;
            if ((Def(row.GetPreset(i)->GetKv()) && row.GetPreset(i)->GetKv() <= kvReq) || i >= iClosed)
                break;
        }
    const TKvPresetItem *candidate = row.GetPreset(cand);
    const TKvPresetItem *previous = cand > 0 ? row.GetPreset(cand - 1) : candidate;
    const double kvCand = candidate->GetKv();
    const bool reduced = KvReductionType(valve.GetTyp()) && !ValveCatalogueOptions().DztNoTVKvReduction;
    // Writes a preset as it stands. The second row and the fraction are reset too, since they may
    // still hold a smooth setting from an earlier sizing.
    auto takeStepped = [&](const TKvPresetItem *chosen) {
        item->SetPresetText(chosen->GetSymbol());
        item->SetR_CatSymbol(chosen->GetCatSymbol());
        item->SetR_KvPrim(chosen->GetKv());
        item->SetPresetRow(const_cast<TKvPresetItem *>(chosen));
        item->SetPresetRow2(nullptr);
        item->SetPresetFraction(UndefReal);
    };
    if (cand > iOpen && Def(kvCand) && kvCand < kvReq - 0.0005) {
        const double nPrev = previous->GetNumSymbol(), nCand = candidate->GetNumSymbol();
        if (valve.GetcoSmoothKvReg() && Def(nPrev) && Def(nCand) && nPrev >= 0 && nCand >= 0) {
            const double kvPrev = previous->GetKv();
            item->SetR_CatSymbol(previous->GetCatSymbol());
            double kvFound = kvReq;
            double fraction;
            // Here the label is linear in kv. From kv 2 at label 1 to kv 1 at label 2, a kvReq of
            // 1.4 gives the fraction 0.6 and the label value 1.6.
            if (valve.GetcoRegXp()) {
                fraction = (kvPrev - kvReq) / (kvPrev - kvCand);
                item->SetPresetText(FormatPresetLabel(0, nPrev + (nCand - nPrev) * fraction));
            } else {
                // The search can move kvFound away from kvReq to suit the label it answers, so the
                // fraction is worked out from kvFound afterwards.
                const double preset = direction ? PresetForKvBelow(kvFound, 0.1, nCand, nPrev, kvCand, kvPrev)
                                                : PresetForKvAbove(kvFound, 0.1, nCand, nPrev, kvCand, kvPrev);
                item->SetPresetText(FormatPresetLabel(0, preset));
                fraction = (kvPrev - kvFound) / (kvPrev - kvCand);
            }
            item->SetPresetFraction(fraction);
            item->SetPresetRow(const_cast<TKvPresetItem *>(candidate));
            item->SetPresetRow2(const_cast<TKvPresetItem *>(previous));
            item->SetR_KvPrim(reduced ? kvReq : kvFound);
        } else {
            // The more open neighbour is taken unless the candidate is within 0.05 % of kvReq. For
            // 1.4 between 2 and 1 the preset with kv 2 is chosen, so part of the excess stays.
            takeStepped((kvReq - kvCand) / kvReq <= 0.0005 ? candidate : previous);
            if (reduced)
                item->SetR_KvPrim(kvReq);
        }
    } else {
        takeStepped(candidate);
        // The flag marks a closed preset that is still more than 10 % too open, measured on its
        // own kv: closed 1.0 with required 0.85 gives 0.15 and sets it, required 0.95 gives 0.05
        // and does not.
        if (reduced && cand == iClosed) {
            item->SetR_KvPrim(kvReq);
            item->SetResultFlag(TCustomDatDztItem::KFlagKvOversized, Def(kvCand) && kvCand > 0 && 1 - kvReq / kvCand > 0.1);
        }
    }
    // Done last because it wraps the text that the branches above have written.
    if (valve.GetcoRegXp())
        item->SetPresetText(LoadNumberedText(KXpText) + QLatin1Char('=') + item->GetPresetText() +
                            LoadNumberedText(KKelvinText));
}

void TCatDztRKvItem::ChoosePreset(TCustomDatDztItem *item, const TDztDNPresetItem &row, bool direction,
                                  double kvReq) const
{
    ChooseKvPreset(*this, item, row, direction, kvReq);
}

TCatDztOrFittItem0 *TCatDztRKvItem::SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                                bool direction)
{
    TCatDztDnItemsItem::SizeDatItem(item, excess, q, mode, direction);
    if (!item || item->HasKvResult())
        return this;
    quint8 d = item->GetDnIndexPrim();
    // Puts back the drop added by throttling, since the presets are chosen from the open valve's
    // drop. With 2000 Pa open, 1000 Pa DpExtra and 5000 Pa excess, the total to take is 8000 Pa.
    if (Def(excess))
        excess += item->GetDpExtra();
    const double dpOpen = PressureDropForFlow(d, 0, item, q);
    if (!Def(dpOpen) || !Def(excess) || !Def(q) || dpOpen + excess <= 0)
        return this;
    const double kvReq = KvForDrop(q, dpOpen + excess);
    quint8 finalDn;
    if (!GetcoDNUpAndDown() || item->IsDnFixed()) {
        if (!DnSetHas(GetDnSet(), d))
            d = NearestDnDown(d);
        item->SetDnIndex(d);
        finalDn = item->GetDnIndex();
    } else {
        // Smaller DNs while even the closed preset is too open; the presets are those of the DN
        // finally set.
        finalDn = d;
        const double closedAtStart = KvClosed(GetPresetRow(d));
        if (Def(closedAtStart) && closedAtStart > kvReq) {
            const quint32 set = GetDnSet();
            for (int n = int(d) - 1; n >= 0; --n) {
                if (!DnSetHas(set, n))
                    continue;
                // A DN whose closed kv lies below kvReq is not taken. With closed kv 3, 2 and 1
                // for falling DNs and kvReq 1.5, the search moves from the first DN to the second
                // and ends there.
                const double closed = KvClosed(GetPresetRow(quint8(n)));
                if (!Def(closed) || closed < kvReq)
                    break;
                item->SetDnIndex(quint8(n));
                finalDn = quint8(n);
            }
        }
    }
    const TDztDNPresetItem *row = GetPresetRow(finalDn);
    if (!row)
        return this;
    ChoosePreset(item, *row, direction, kvReq);
    // What the preset does not take of the total is answered: of 8000 Pa, a preset taking 7000
    // leaves 1000. A preset that takes more than the total gives a negative excess.
    const double taken = KvDrop(q, item->GetC_KvPrim());
    if (Def(taken))
        excess = dpOpen + excess - taken;
    // This type adds its flow, kept within the preset's Qmin and Qmax, to the setting text: 0.5
    // m3/h is 8.33 l/min and is written as 8.5 in steps of 0.5. It counts as taking the whole
    // drop, hence the required kv and no excess left.
    if (GetTyp() == 92) {
        double flow = q;
        const double qmin = item->GetPresetQmin();
        if (Def(qmin) && qmin > flow)
            flow = qmin;
        const double qmax = item->GetPresetQmax();
        if (Def(qmax) && qmax < flow)
            flow = qmax;
        const double litres = RoundUpToStep(flow * 1000.0 / 60.0, 0.5);
        item->SetPresetText(item->GetPresetText() + QLatin1Char(' ') + QString::number(litres, 'f', 1) +
                            QLatin1Char(' ') + LoadNumberedText(KLitresPerMinuteText));
        item->SetR_KvPrim(kvReq);
        excess = 0;
    }
    return this;
}

void TCatDztRKvItem::Load16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load16(stream);
    SetcoSmoothKvReg(stream.ReadBoolean());
    // The old array stands in front of the rows in the stream, and the result of skipping it is
    // what LoadDnRows16 works with, so the two calls cannot change places.
    LoadDnRows16(stream, SkipOldDnArray16(stream));
    ConvertOldConnTypes();
    LinkAddFittItems();
}

void TCatDztRKvItem::Store16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Store16(stream);
    stream.WriteBoolean(GetcoSmoothKvReg());
    WriteOldDnArray16(stream);
    StoreDnRows16(stream);
}
