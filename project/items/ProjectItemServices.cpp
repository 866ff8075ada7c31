/*
 * Reaches project data through function hooks kept in one shared object. Each wrapper around a
 * hook gives an undefined, null, empty or default result while that hook is unset, so callers can
 * ask before anything is installed. Beside them stand small index and comparison helpers and one
 * design temperature shared by the whole program.
 */
#include "project/items/ProjectItemServices.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "records/lookups/LookUp.h"

TProjectPipe::~TProjectPipe() = default;
TProjectPipeType::~TProjectPipeType() = default;
TProjectValveEntry::~TProjectValveEntry() = default;
TProjectValveOnPipe::~TProjectValveOnPipe() = default;
TRoomEntryList::~TRoomEntryList() = default;

TProjectDrawnObject::TProjectDrawnObject() : FAlive(std::make_shared<TProjectDrawnObject *>(this)) {}
TProjectDrawnObject::~TProjectDrawnObject() = default;

double TProjectDrawnObject::DrawnStoredElevation(int) const { return UndefReal; }

double TProjectDrawnObject::DrawnElevation(int place) const
{
    const double own = DrawnStoredElevation(place);
    // Places above 0 without a stored value take that of place 0; place 0 itself may stay
    // undefined.
    return place > 0 && IsUndefinedReal(own) ? DrawnStoredElevation(0) : own;
}

quint8 TProjectPipe::IndexOfDn(qint32 dn) const
{
    if (dn == 0 || IsUndefinedInt(dn))
        return UndefByte;
    // The cap keeps the largest index at 254, so the cast to a byte below cannot wrap. With
    // duplicates the first match wins.
    const int count = qMin(GetDnCount(), 255);
    for (int i = 0; i < count; ++i)
        if (GetDn(i) == dn)
            return quint8(i);
    return UndefByte;
}

int TProjectPipe::CutIndex(int index) const
{
    const int last = GetDnCount() - 1;
    // With three entries, index 5 becomes 2. An empty list turns 0 into -1, and negative indexes
    // pass unchanged, so callers must still check for them.
    return index > last ? last : index;
}

TProjectItemServices &ProjectItemServices()
{
    static TProjectItemServices services;
    return services;
}

double ProjectWaterDensity(double t)
{
    const auto &hook = ProjectItemServices().WaterDensity;
    return hook ? hook(t) : UndefReal;
}

TProjectPipeType *ProjectPipeTypeAt(qint32 index)
{
    const auto &hook = ProjectItemServices().ProjectPipeType;
    return hook && !IsUndefinedInt(index) ? hook(index) : nullptr;
}

TProjectPipe *FindProjectPipe(const QString &displaySymbol)
{
    const auto &hook = ProjectItemServices().FindPipe;
    return hook && !displaySymbol.trimmed().isEmpty() ? hook(displaySymbol.trimmed()) : nullptr;
}

QList<TProjectPipe *> IndexedProjectPipes()
{
    const auto &hook = ProjectItemServices().IndexedPipes;
    return hook ? hook() : QList<TProjectPipe *>{};
}

TPipeSelectionOptions ProjectPipeOptions()
{
    const auto &hook = ProjectItemServices().PipeOptions;
    return hook ? hook() : TPipeSelectionOptions{};
}

bool SameCatalogPipe(TProjectPipeType *a, TProjectPipeType *b)
{
    // Two types without a catalogue pipe are not the same; otherwise identity of the pipe object
    // decides, not equal content.
    if (!a || !a->GetCatPipe())
        return false;
    return b && a->GetCatPipe() == b->GetCatPipe();
}

TCustomLookUp *ItemsTypeLookUpOf(const TCustomCat *cat)
{
    return cat ? cat->GetItemsTypeLookUp() : nullptr;
}

double &DesignMeanWaterTemperature()
{
    // Handed out by reference, so a write through it changes what DnSelectionTemperature returns
    // from then on.
    static double temperature = 70.0;
    return temperature;
}

double DnSelectionTemperature() { return DesignMeanWaterTemperature(); }
