#pragma once
// The seams of the program: what a layer needs of the layers above it (windows, the shell, the
// catalogues, the drawings, the printer) and leaves to them to install at start-up. Every layer
// lists its seams' slots with whether they are filled; the start-up reports the empty ones.
#include <QList>
#include <QString>
#include <QStringList>

struct TSeamSlot {
    QString Layer;
    QString Seam;
    QString Slot;
    bool Filled = false;
    // The subsystem that installs the slot while it is not built yet; empty for a slot the
    // program must fill.
    QString PendingOn;

    QString Name() const { return Layer + QLatin1String(": ") + Seam + QLatin1Char('.') + Slot; }
};

class TSeamList {
public:
    // The layer whose seams the following Add calls list.
    void BeginLayer(const QString &layer) { FLayer = layer; }
    void Add(const char *seam, const char *slot, bool filled);
    // A slot that a subsystem not built yet installs: reported apart, not as a fault.
    void AddPending(const char *seam, const char *slot, bool filled, const char *installer);

    const QList<TSeamSlot> &Slots() const { return FSlots; }
    // The names of the slots the program must fill and left empty.
    QStringList Empty() const;
    // The names of the pending slots still empty, each with its installer.
    QStringList Pending() const;
    // The names of the pending slots already filled: their installer exists.
    QStringList InstalledPending() const;

private:
    QString FLayer;
    QList<TSeamSlot> FSlots;
};

// Lists a slot of a registry reached through an accessor function: ZRG_SEAM(list, LibHooks, WidgetOf).
#define ZRG_SEAM(list, registry, slot) (list).Add(#registry, #slot, bool(registry().slot))
// The same for a slot that the named subsystem, not built yet, installs.
#define ZRG_SEAM_PENDING(list, registry, slot, installer)                                                           \
    (list).AddPending(#registry, #slot, bool(registry().slot), installer)
