#pragma once
// What the room-group calculation asks of the pipe runs above rooms: the connection pipe of a
// radiator is sized (its DN row chosen for the radiator's flow and valves) and listed, and the
// connection pipe of a floor coil is listed, each with a temporary pipe run. The valves layer
// installs it; with nothing installed nothing is sized or listed.
#include "lib/numbers/UndefinedValues.h"

#include <QString>
#include <QStringList>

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
};

struct TCoilConnection {
    // The coil: its DN row is the run's.
    TCustomDatDnInstItem *Coil = nullptr;
    // The coil pipe (pipe type 0) and the coil's total pipe length (m).
    QString PipeSymbol;
    double TotalLength = UndefReal;
};

class TConnectionSizing {
public:
    virtual ~TConnectionSizing();
    // Chooses the radiator's DN row, lists its valves and (when asked) its connection pipe; false
    // when no row could be chosen.
    virtual bool SizeRadiatorConnection(const TRadiatorConnection &connection) = 0;
    // Lists the coil's connection pipe; a coil without a total pipe length is reported, not listed.
    virtual void ListCoilConnection(const TCoilConnection &connection) = 0;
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
