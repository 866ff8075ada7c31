#pragma once
// The connection bars of one room group: each room's thermostat with its actuators
// (TThermostatServomotorsSet) is placed on the first bar entry that takes it, else on a new one;
// then each entry chooses the first size row of the bar element that holds what it took.
//
// An entry takes a set against the bar element's largest size row (most sections, then most
// actuators): the set needs ceil(actuators / actuators per section) sections; it is refused when
// the sections or the actuator places (whole sections) would exceed the row's. A row without
// actuators per section refuses every set. A set that fits no empty bar either gets no entry and
// the warning 199473 naming its room: no bar is ordered for it.
#include <QString>
#include <memory>
#include <vector>

class TConnectionBarMatSet;
class TCustomAutomationSystemElementItem;
class TListwaPolaczeniowa;
class TWielkoscListwy;

// One room's thermostat with its actuators.
class TThermostatServomotorsSet {
public:
    qint32 ActuatorCount = 0;
    // The room, named in warnings.
    QString RoomSymbol;
    // The room thermostat and actuator of the room's control set; set by the caller, not read by
    // the packing; not owned.
    const TCustomAutomationSystemElementItem *Thermostat = nullptr;
    const TCustomAutomationSystemElementItem *Actuator = nullptr;
};

class TConnectionBarMatSetItem {
public:
    explicit TConnectionBarMatSetItem(TConnectionBarMatSet *owner) : Owner(owner) {}
    // The chosen size row; not owned.
    TWielkoscListwy *Size = nullptr;
    TConnectionBarMatSet *Owner;
    qint32 UsedSections = 0;
    qint32 UsedActuators = 0;

    // Takes the set when it fits (see the header); true when taken.
    bool Accept(const TThermostatServomotorsSet &set);
    // The first size row of the bar element that holds what the entry took.
    void ChooseSize();
};

class TConnectionBarMatSet {
public:
    static constexpr qint64 KMsgRoomFitsNoBar = 199473;

    TConnectionBarMatSet();
    ~TConnectionBarMatSet();

    // Frees the entries; BarElement becomes none.
    void Clear();
    // Clear, then the bar element.
    void SetBarElement(TListwaPolaczeniowa *element);
    TListwaPolaczeniowa *GetBarElement() const { return FBarElement; }
    // Places the set on an entry; false (with the warning) when it fits no bar.
    bool PlaceThermostat(const TThermostatServomotorsSet &set);
    // Each entry chooses its size.
    void ChooseSizes();
    qint32 GetBarCount() const { return qint32(FBars.size()); }
    TConnectionBarMatSetItem *GetBar(qint32 index) const;

    // The packing of a group: Clear, and with a bar element each set placed in order, then
    // ChooseSizes.
    void Pack(TListwaPolaczeniowa *element, const std::vector<TThermostatServomotorsSet> &sets);

private:
    std::vector<std::unique_ptr<TConnectionBarMatSetItem>> FBars;
    TListwaPolaczeniowa *FBarElement = nullptr;
};
