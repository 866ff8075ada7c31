#pragma once
// What the room-group take-off asks of the pipe runs and fittings above rooms: the connection pipe
// of a radiator is sized (its DN row chosen for the radiator's flow and valves) and listed, and
// the connection pipe of a floor coil is listed, each with a temporary pipe run; the joints at
// valves and manifolds and the manifold bodies are gathered for the time of one take-off and
// listed at its end. The valves layer installs it; with nothing installed nothing is sized or
// listed and no manifold has a catalogue item.
#include "lib/numbers/UndefinedValues.h"

#include <QString>
#include <QStringList>

class TCatItem;
class TCustomDatDnInstItem;

struct TRadiatorConnection {
    // The radiator: it takes pipe type 1 and the chosen DN row; its mass flow sizes the run.
    TCustomDatDnInstItem *Radiator = nullptr;
    // The pipe of pipe type 1 while sizing: the radiator's connection pipe, else "FE".
    QString PipeSymbol;
    // The radiator valve or valve pair the radiator settings prescribe.
    QStringList ValveSymbols;
    // Connection pipes are listed, under the settings' default pipe and the connection length (m).
    bool ListPipe = false;
    QString ListPipeSymbol;
    double Length = UndefReal;
    // Pipeline system "Verteiler": each valve is joined to the connection pipe.
    bool JoinValves = false;
    // The listed pipe is joined to end 2 of the open manifold body, at supply and return.
    bool JoinManifold = false;
};

struct TCoilConnection {
    // The coil: its DN row is the run's.
    TCustomDatDnInstItem *Coil = nullptr;
    // The coil pipe (pipe type 0) and the coil's total pipe length (m).
    QString PipeSymbol;
    double TotalLength = UndefReal;
    // The coil pipe is joined to end 2 of the open manifold body, at supply and return.
    bool JoinManifold = false;
};

// The first manifold body of one kind in a take-off.
struct TManifoldStart {
    // The manifold fitting of the group's manifold valve item; none ends the kind's part.
    TCatItem *Item = nullptr;
    // End 2 takes this pipe at this DN index; end 1 the pipe of "FE" at index 0.
    QString ConnectionPipeSymbol;
    quint8 ConnectionDn = 255;
};

class TConnectionSizing {
public:
    virtual ~TConnectionSizing();
    // Chooses the radiator's DN row, lists its valves and (when asked) its connection pipe; false
    // when no row could be chosen.
    virtual bool SizeRadiatorConnection(const TRadiatorConnection &connection) = 0;
    // Lists the coil's connection pipe; a coil without a total pipe length is reported, not listed.
    virtual void ListCoilConnection(const TCoilConnection &connection) = 0;

    // ---- one group's take-off
    // The joint and manifold lists are made.
    virtual void BeginTakeOff() {}
    // The visible joints go to the fittings set, the visible manifold bodies to the valves set;
    // the lists are freed.
    virtual void EndTakeOff() {}
    // The first body of a manifold kind; false when it has no catalogue item. smallest and largest:
    // the outlet range of the rows that fit its DN indexes (1 when none).
    virtual bool StartManifold(const TManifoldStart &, qint32 &smallest, qint32 &largest)
    {
        smallest = largest = 1;
        return false;
    }
    // The open body takes the row for the outlets and is listed with the flags; answers the
    // row's catalogue symbol.
    virtual QString CloseManifoldBody(qint32 outlets, quint32 flags)
    {
        Q_UNUSED(outlets);
        Q_UNUSED(flags);
        return {};
    }
    // A further body like the first.
    virtual void StartManifoldBody() {}
};

// The installed sizing; none until the valves layer installs it (not owned).
TConnectionSizing *&ConnectionSizing();

// Installs a sizing for its lifetime and puts the previous one back on every exit.
class TConnectionSizingScope {
public:
    explicit TConnectionSizingScope(TConnectionSizing *sizing) : FSaved(ConnectionSizing())
    {
        ConnectionSizing() = sizing;
    }
    ~TConnectionSizingScope() { ConnectionSizing() = FSaved; }
    TConnectionSizingScope(const TConnectionSizingScope &) = delete;
    TConnectionSizingScope &operator=(const TConnectionSizingScope &) = delete;

private:
    TConnectionSizing *FSaved;
};
