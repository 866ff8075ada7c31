#pragma once
// What the room groups need of the valve catalogue's manifolds: the manifold fitting a valve
// catalogue item is linked to and the outlet count of its rows. The valves subsystem installs it;
// with nothing installed a valve item has no manifold fitting, so no outlet limit is checked.
#include <QtGlobal>
#include <functional>

class TCatItem;

struct TManifoldOutlets {
    // The manifold fitting linked to a valve catalogue item; none when it has none or the linked
    // material item is no manifold.
    std::function<TCatItem *(TCatItem *valve)> ManifoldOf;
    // The outlet count of the last row of a manifold fitting whose end DN indexes match (255
    // matches any); the undefined integer when no row matches.
    std::function<qint32(TCatItem *manifold, quint8 dn1, quint8 dn2)> MaxOutlets;
};

TManifoldOutlets &ManifoldOutlets();
// The entry points: none and the undefined integer without an installer.
TCatItem *ManifoldOfValve(TCatItem *valve);
qint32 ManifoldMaxOutlets(TCatItem *manifold, quint8 dn1, quint8 dn2);

// Installs the services for its lifetime and puts the previous ones back on every exit.
class TManifoldOutletsScope {
public:
    explicit TManifoldOutletsScope(TManifoldOutlets services) : FSaved(ManifoldOutlets())
    {
        ManifoldOutlets() = std::move(services);
    }
    ~TManifoldOutletsScope() { ManifoldOutlets() = std::move(FSaved); }
    TManifoldOutletsScope(const TManifoldOutletsScope &) = delete;
    TManifoldOutletsScope &operator=(const TManifoldOutletsScope &) = delete;

private:
    TManifoldOutlets FSaved;
};
