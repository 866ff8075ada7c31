#pragma once
// The pick lists of the manifold and cabinet fields of the design settings (radiators and
// underfloor): the valve catalogue's flat manifolds and the system elements catalogue's manifold
// cabinets, of a producer (every producer's when it has none), dropped down under the control; the
// chosen symbol goes to setText. The kinds are those of the room groups' lists. The valves layer
// installs the runner at registration; without it nothing drops down.
#include <QString>

#include <functional>

class QObject;
class TCustomQXField;

enum TManifoldListKind : qint32 { mlkManifold, mlkCabinet, mlkUFManifold, mlkUFCabinet };

using TManifoldSelectList =
    std::function<void(TCustomQXField *field, qint32 kind, const QString &producer, QObject *control,
                       const std::function<void(const QString &)> &setText, const QString &text)>;

// The installed runner; settings modules made afterwards take it.
TManifoldSelectList &SettingsSelectList();
