/*
 * Resolves one DN row of an underfloor system against live data at every read. Figures of the pipe
 * come from the owner's pipe through the row index, with the stored DN as fallback. Availability
 * and spacing states start from the values entered here, and what is undefined is looked up in the
 * matching row of the default system, then in the pipe options or the spacing limit. Nothing
 * resolved is cached, so a row needs its owner and row index set before it can answer from the
 * pipe.
 */
#include "underfloor/systems/DatUFRadSystemDnItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextHelpers.h"
#include "project/items/ProjectItemServices.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TDatUFRadSystemDnItem, TDatOrResObject)

namespace {
// A default row has no default row of its own; the bound only guards against a loop.
constexpr int KMaxDefaultDepth = 4;
}

TDatUFRadSystemDnItem::TDatUFRadSystemDnItem() : FRowIndex(UndefInt), FDn(UndefInt) {}
TDatUFRadSystemDnItem::~TDatUFRadSystemDnItem() = default;

int TDatUFRadSystemDnItem::PipeRow(const TProjectPipe *&pipe) const
{
    // The pipe can come back non-null together with -1, so callers must test the returned row; a
    // row of 0 or more guarantees a usable pipe.
    pipe = FOwner ? FOwner->GetPipeWithoutCalc() : nullptr;
    if (!pipe || IsUndefinedInt(FRowIndex) || FRowIndex < 0 || FRowIndex >= pipe->GetDnCount())
        return -1;
    return FRowIndex;
}

qint32 TDatUFRadSystemDnItem::GetDn() const
{
    const TProjectPipe *pipe = nullptr;
    const int row = PipeRow(pipe);
    return row >= 0 ? pipe->GetDn(row) : FDn;
}

QString TDatUFRadSystemDnItem::GetDnStr() const
{
    const TProjectPipe *pipe = nullptr;
    const int row = PipeRow(pipe);
    if (row >= 0)
        return pipe->GetDnText(row, true);
    return IsUndefinedInt(FDn) ? QString() : QString::number(FDn);
}

double TDatUFRadSystemDnItem::GetLOPMax() const
{
    const TProjectPipe *pipe = nullptr;
    const int row = PipeRow(pipe);
    return row >= 0 ? pipe->GetRowLOPMax(row) : UndefReal;
}

bool TDatUFRadSystemDnItem::GetNeedOrder() const
{
    const TProjectPipe *pipe = nullptr;
    const int row = PipeRow(pipe);
    return row >= 0 && pipe->GetRowNeedOrder(row);
}

bool TDatUFRadSystemDnItem::GetRemoved() const
{
    const TProjectPipe *pipe = nullptr;
    const int row = PipeRow(pipe);
    return row >= 0 && pipe->GetRowRemoved(row);
}

bool TDatUFRadSystemDnItem::GetNotRecommend() const
{
    const TProjectPipe *pipe = nullptr;
    const int row = PipeRow(pipe);
    return row >= 0 && pipe->GetRowNotRecommend(row);
}

void TDatUFRadSystemDnItem::SetD_EnabledExt(qint32 value)
{
    // -128 doubles as the undefined mark, so 300 and an entered -128 both end as "not entered",
    // while 127 is kept.
    FD_EnabledExt = IsUndefinedInt(value) || value < -128 || value > 127 ? KStateUndefined : qint8(value);
}

TDatUFRadSystemDnItem *TDatUFRadSystemDnItem::GetDefaultRow() const
{
    if (!FOwner)
        return nullptr;
    TDatUFRadSystem *def = FOwner->SameSystemAndPipeDefault();
    // A system that is its own default would lead each row back to itself, hence the owner check.
    if (!def || def == FOwner || IsBlankText(def->GetDisplaySymbol()) || IsBlankText(def->GetPipesDisplaySymbol()))
        return nullptr;
    // The row of the same DN: the two tables need not hold the same DNs in the same places.
    const qint32 dn = GetDn();
    if (IsUndefinedInt(dn))
        return nullptr;
    for (int i = 0; i < def->GetDnItemCount(); ++i)
        if (TDatUFRadSystemDnItem *row = def->GetDnItem(i); row && row->GetDn() == dn)
            return row;
    return nullptr;
}

qint32 TDatUFRadSystemDnItem::GetEnabledExt() const
{
    if (FD_EnabledExt != KStateUndefined)
        return FD_EnabledExt;
    // Only the sign of the default row's answer is passed on: its entered 1 becomes 2 here and its
    // entered 0 becomes -2, so a caller can tell a derived value from an entered 1 or 0.
    if (const TDatUFRadSystemDnItem *row = GetDefaultRow(); row && row != this)
        return row->GetEnabledExt() > 0 ? 2 : -2;
    const TPipeSelectionOptions options = ProjectPipeOptions();
    // The three flags are false without a pipe row, so a row that has only its stored DN ends as 2
    // whatever the options say.
    const bool off = (options.NoSelRemoved && GetRemoved()) || (options.NoSelNeedOrder && GetNeedOrder())
                     || (options.NoSelNotRecommend && GetNotRecommend());
    return off ? -2 : 2;
}

qint8 TDatUFRadSystemDnItem::GetState(int index) const
{
    return index >= 0 && index < int(FStates.size()) ? FStates[size_t(index)] : KStateNotOffered;
}

void TDatUFRadSystemDnItem::SetState(int index, qint8 state)
{
    // The not-offered mark is locked here, and only SetStates or Load can replace it.
    if (index < 0 || index >= int(FStates.size()) || FStates[size_t(index)] == KStateNotOffered)
        return;
    FStates[size_t(index)] = state;
}

std::vector<bool> TDatUFRadSystemDnItem::StatesOf(int depth) const
{
    std::vector<bool> result(FStates.size(), false);
    const TDatUFRadSystemDnItem *def = depth < KMaxDefaultDepth ? GetDefaultRow() : nullptr;
    if (def == this)
        def = nullptr;
    std::vector<bool> defStates;
    std::vector<double> defSpacings;
    if (def) {
        // Each step to a default raises the depth, so at most four default rows are followed; the
        // row reached at depth 4 is judged without a default.
        defStates = def->StatesOf(depth + 1);
        if (def->FOwner)
            defSpacings = def->FOwner->GetTItemsWithoutCalc();
    }
    const std::vector<double> spacings = FOwner ? FOwner->GetTItemsWithoutCalc() : std::vector<double>{};
    // The default's state of the same spacing (the two lists need not start alike); -1 when the
    // default does not list it.
    const auto defaultState = [&](size_t i) -> int {
        if (i >= spacings.size())
            return -1;
        // Spacings are matched by value with a tolerance because they are doubles. With 0.10, 0.15
        // here and 0.05, 0.10 in the default, index 0 here takes the default's state at index 1.
        // The second bound is needed as the default row may hold fewer states than its system has
        // spacings.
        for (size_t j = 0; j < defSpacings.size() && j < defStates.size(); ++j)
            if (std::abs(defSpacings[j] - spacings[i]) < 0.0005)
                return defStates[j] ? 1 : 0;
        return -1;
    };
    for (size_t i = 0; i < FStates.size(); ++i) {
        const qint8 state = FStates[i];
        if (state == KStateNotOffered || state == 0)
            continue;
        // An available state never asks the default. An undefined one does, and a default that
        // does not offer the spacing counts as off, not as unlisted.
        const int followed = state < 1 && def ? defaultState(i) : -1;
        if (followed >= 0) {
            result[i] = followed == 1;
            continue;
        }
        if (state == KStateUndefined) {
            // With no default to follow, 0.05 is off and 0.10 is on; a state beyond the end of the
            // spacing list has no spacing to judge and counts as on.
            result[i] = !(i < spacings.size() && spacings[i] < KSmallSpacing);
            continue;
        }
        result[i] = true;
    }
    return result;
}

std::vector<bool> TDatUFRadSystemDnItem::GetTItemsState() const { return StatesOf(0); }

bool TDatUFRadSystemDnItem::HasAnySpacing() const
{
    const std::vector<bool> states = GetTItemsState();
    return std::find(states.begin(), states.end(), true) != states.end();
}

void TDatUFRadSystemDnItem::Load(TObjectStream &stream)
{
    FDn = stream.ReadInteger();
    FD_EnabledExt = stream.ReadInt8();
    const qint32 count = stream.ReadInteger();
    // Each state takes one byte, so a count above the bytes left cannot be true; checking before
    // the resize keeps a damaged count from asking for a huge allocation.
    if (count < 0 || count > stream.BytesLeft())
        throw EObjectStream(QStringLiteral("DN row: %1 spacing states").arg(count));
    FStates.resize(size_t(count));
    for (qint8 &state : FStates)
        state = stream.ReadInt8();
    // The index is not in the stream, and an old one could point at another pipe row; until it is
    // set again, GetDn answers the DN just read.
    FRowIndex = UndefInt;
}

void TDatUFRadSystemDnItem::Store(TObjectStream &stream)
{
    // Writes the resolved DN, not FDn, so the file holds the pipe's current DN even when the
    // stored one differs.
    stream.WriteInteger(GetDn());
    stream.WriteInt8(FD_EnabledExt);
    stream.WriteInteger(qint32(FStates.size()));
    for (qint8 state : FStates)
        stream.WriteInt8(state);
}

void TDatUFRadSystemDnItem::CopyFieldsTo(TStreamableObject &target)
{
    TDatOrResObject::CopyFieldsTo(target);
    auto &row = static_cast<TDatUFRadSystemDnItem &>(target);
    // The owner is left out: the target keeps its own and resolves the copied index against that
    // owner's pipe.
    row.FRowIndex = FRowIndex;
    row.FDn = FDn;
    row.FD_EnabledExt = FD_EnabledExt;
    row.FStates = FStates;
}
