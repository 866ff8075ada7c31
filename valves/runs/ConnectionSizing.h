#pragma once
// The sizing of radiator and floor-coil connections for the room-group calculation: a temporary
// pipe run of the base class with the connection's pipe as project pipe type 1 (radiators) or 0
// (coils). A radiator's run takes its mass flow at the pipe-sizing temperature and the valves the
// radiator settings prescribe; its chosen DN row goes to the radiator, the valves and (when asked)
// the connection pipe go into the materials. A coil's run takes the coil's DN row and total pipe
// length; a coil without that length is reported (460187) and its connection is not listed.
//
// During a group's take-off the valves are joined to the connection pipe, the connections to end 2
// of the open manifold body (supply and return), and the manifold bodies are gathered; at its end
// the visible joints go to the fittings set, the visible bodies to the valves set.
#include "rooms/groups/ConnectionSizingSeam.h"

#include <memory>

class TCatDztOrFittItem0;
class TCatPipeItem;
class TDataFittItem;
class TDatProjectGraphItem;
class TFittItems;

// How often a valve is joined to its connection pipe: twice for the valves with two pipe ends on
// the connection (types 17, 18, 40 to 43, 65 to 70, 85 to 87), else once.
int ValveJointCount(qint32 valveType);

class TPipeConnectionSizing : public TConnectionSizing {
public:
    static constexpr qint32 KMsgCoilWithoutLength = 460187;

    TPipeConnectionSizing();
    ~TPipeConnectionSizing() override;

    bool SizeRadiatorConnection(const TRadiatorConnection &connection) override;
    void ListCoilConnection(const TCoilConnection &connection) override;
    void BeginTakeOff() override;
    void EndTakeOff() override;
    bool StartManifold(const TManifoldStart &start, qint32 &smallest, qint32 &largest) override;
    QString CloseManifoldBody(qint32 outlets, quint32 flags) override;
    void StartManifoldBody() override;

    // The lists of the running take-off (none outside one).
    TFittItems *Joints() const;
    TFittItems *ManifoldBodies() const;

private:
    // Supply and return of a connection pipe row at end 2 of the open body.
    void JoinToManifold(TCatPipeItem *pipe, quint8 row);
    // Whether a drawn run ends on the item's drawing: its connection is drawn, and the drawn runs
    // reach the bill themselves.
    bool HasDrawnConnection(const TDatProjectGraphItem *item) const;
    struct TTakeOff;
    std::unique_ptr<TTakeOff> FTakeOff;
};

// The sizing the valves layer installs.
TPipeConnectionSizing &PipeConnectionSizing();
