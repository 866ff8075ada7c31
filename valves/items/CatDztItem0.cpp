/*
 * Stores the block names of a valve and turns a direct entry into a kv. The pseudo item's type
 * code selects both the symbol it shows and the way the placed valve's entered value is read. For
 * type 122 the calculation also links the item to the pipe it used and registers it there as a
 * watcher. That link ends when another pipe takes its place, when the pipe announces that it is
 * going, or when the item is destroyed.
 */
#include "valves/items/CatDztItem0.h"

#include "pipes/CatPipeItem.h"
#include "project/items/DatDnInstItem.h"
#include "valves/items/KvLaw.h"
#include "valves/items/ValveTypes.h"
#include "valves/placed/CustomDatDztItem.h"
#include "valves/placed/CustomDatDztItem.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TCatDztItem0, TCatDztOrFittItem0)
ZRG_STREAM_CLASS_INHERITED(TCatDztSetKvItem, TCatDztItem0)

// ------------------------------------------------------------------ TCatDztItem0

TCatDztItem0::TCatDztItem0() = default;
TCatDztItem0::~TCatDztItem0() = default;

void TCatDztItem0::SetBlockForDiagramSymbol(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed != FBlockForDiagram)
        FBlockForDiagram = trimmed;
}

void TCatDztItem0::SetBlockForPlanSymbol(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed != FBlockForPlan)
        FBlockForPlan = trimmed;
}

void TCatDztItem0::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztOrFittItem0::CopyFieldsTo(target);
    auto &copy = static_cast<TCatDztItem0 &>(target);
    copy.FBlockForDiagram = FBlockForDiagram;
    copy.FBlockForPlan = FBlockForPlan;
}

// ------------------------------------------------------------------ TCatDztSetKvItem

TCatDztSetKvItem::TCatDztSetKvItem() = default;

TCatDztSetKvItem::TCatDztSetKvItem(qint32 typ) { SetTyp(typ); }

// Unregisters from the pipe, which would otherwise keep a pointer to a destroyed watcher.
TCatDztSetKvItem::~TCatDztSetKvItem() { SetPipeLink(nullptr); }

QString TCatDztSetKvItem::GetSymbol() const
{
    switch (GetTyp()) {
    case 106: return QStringLiteral("KV=?");
    case 121: return QStringLiteral("dP=?");
    case 122: return QStringLiteral("Dzt=?");
    default: return TCatDztItem0::GetSymbol();
    }
}

QString TCatDztSetKvItem::GetDescription() const { return ValveTypeHint(GetTyp()); }

void TCatDztSetKvItem::SetPipeLink(TCatItem *pipe) const
{
    // The same pipe again changes nothing, so repeated calculations do not register the item
    // twice.
    if (pipe == FPipe)
        return;
    auto *self = const_cast<TCatDztSetKvItem *>(this);
    if (FPipe)
        FPipe->RemoveWatcher(self);
    FPipe = pipe;
    if (pipe)
        pipe->AddWatcher(self);
}

void TCatDztSetKvItem::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    if (operation == 1 && FPipe && object == FPipe)
        FPipe = nullptr; // the pipe is going and forgets its watchers itself
    TCatDztItem0::ObjectNotification(object, operation);
}

double TCatDztSetKvItem::CalcKvForDatItem(TCustomDatDztItem *item, double q) const
{
    if (!item)
        return UndefReal;
    const double v = item->GetDirectValue();
    switch (GetTyp()) {
    case 106: return v;
    case 121:
        if (IsUndefinedReal(v))
            return UndefReal;
        // A drop near zero would need a kv near infinity, so a very large one stands for no
        // resistance. Negative entries end here too.
        if (v < 0.001)
            return 1000000.0;
        return KvForDrop(q, v);
    case 122: {
        auto *pipe = dynamic_cast<TCatPipeItem *>(item->GetValvePipe());
        // Comes before the checks, so a valve without a catalogue pipe also clears the link left
        // by the previous one.
        SetPipeLink(pipe);
        TCustomDatDnInstItem *run = item->GetPipeRun();
        if (!pipe || !run || IsUndefinedReal(v))
            return UndefReal;
        return pipe->ZetaToKv(run->GetC_DnIndexPrim(), v);
    }
    default: return UndefReal;
    }
}
