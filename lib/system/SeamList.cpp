/*
 * Collects one record per slot, stamped with the layer named last, so BeginLayer has to come
 * before that layer's additions. The queries then sort the records by two facts, filled and
 * pending; a filled slot without an installer shows up in none of them.
 */
#include "lib/system/SeamList.h"

void TSeamList::Add(const char *seam, const char *slot, bool filled)
{
    FSlots.append({FLayer, QString::fromLatin1(seam), QString::fromLatin1(slot), filled, {}});
}

// An empty installer text makes the slot a required one, since the queries go by that text alone.
void TSeamList::AddPending(const char *seam, const char *slot, bool filled, const char *installer)
{
    FSlots.append({FLayer, QString::fromLatin1(seam), QString::fromLatin1(slot), filled,
                   QString::fromLatin1(installer)});
}

QStringList TSeamList::Empty() const
{
    QStringList names;
    for (const TSeamSlot &slot : FSlots)
        if (!slot.Filled && slot.PendingOn.isEmpty())
            names.append(slot.Name());
    return names;
}

QStringList TSeamList::InstalledPending() const
{
    QStringList names;
    for (const TSeamSlot &slot : FSlots)
        if (slot.Filled && !slot.PendingOn.isEmpty())
            names.append(slot.Name());
    return names;
}

QStringList TSeamList::Pending() const
{
    QStringList names;
    for (const TSeamSlot &slot : FSlots)
        if (!slot.Filled && !slot.PendingOn.isEmpty())
            names.append(slot.Name() + QLatin1String(" (") + slot.PendingOn + QLatin1Char(')'));
    return names;
}
