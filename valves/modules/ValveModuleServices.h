#pragma once
// What the valve and fitting catalogue modules give the layers below and the valve items: the
// pipe module's hooks (valve and fitting finds, item-type look-ups, the name of kind 33, the
// fittings and connection elements, the fitting-kind names) and the placed-valve services (valve
// catalogue items, selection look-ups, heat receivers, pictures, default direct-entry items).
// The room groups' select lists too. Installed by the valve layer's registration into the slots
// still empty; they answer through the modules made last, so
// without modules nothing is found.
#include <QList>
#include <QString>
#include <functional>

class QObject;
class TCustomQXField;
class TPipeValveModules;
class TPlacedValveServices;

// The valve types of the manifold pick list of room groups and the heating defaults
// (SLUp_ManifoldFlat2): flat manifolds and pairs of flat manifolds.
QList<qint32> ManifoldFlat2Types();
// The room groups' and the design settings' select lists (TDM_DatRoomGroups::ShowSelectList,
// SettingsSelectList()): manifolds from the valve catalogue's pull-down limited to
// ManifoldFlat2Types(), cabinets from the system elements catalogue's limited to manifold cabinets,
// the automation system from its catalogue's; the producer's items, else every producer's.
void ShowRoomGroupSelectList(TCustomQXField *field, qint32 kind, const QString &producer, QObject *control,
                             const std::function<void(const QString &)> &setText, const QString &text);

void InstallValveModuleServices();
TPipeValveModules &ValveModulesForPipes();
TPlacedValveServices &ValveModulesPlacedServices();
