#pragma once
// The sizing of radiator and floor-coil connections for the room-group calculation: a temporary
// pipe run of the base class with the connection's pipe as project pipe type 1 (radiators) or 0
// (coils). A radiator's run takes its mass flow at the pipe-sizing temperature and the valves the
// radiator settings prescribe; its chosen DN row goes to the radiator, the valves and (when asked)
// the connection pipe go into the materials. A coil's run takes the coil's DN row and total pipe
// length; a coil without that length is reported (460187) and its connection is not listed.
#include "rooms/ConnectionSizingSeam.h"

class TPipeConnectionSizing : public TConnectionSizing {
public:
    static constexpr qint32 KMsgCoilWithoutLength = 460187;

    bool SizeRadiatorConnection(const TRadiatorConnection &connection) override;
    void ListCoilConnection(const TCoilConnection &connection) override;
};

// The sizing the valves layer installs.
TPipeConnectionSizing &PipeConnectionSizing();
