#pragma once
// What valve items need of parts of the program that are installed later at start-up: the
// program-wide valve catalogue (the valve catalogue module) and the rooms subsystem (the heat
// receiver an item stands for). Without an installed implementation nothing is found, no item is a
// receiver and no selection look-up exists.
#include <QString>

class TCatItem;
class TLinesItem;
class TCustomLookUp;
class TDatProjectItem;

class TPlacedValveServices {
public:
    virtual ~TPlacedValveServices();
    // The item of a symbol in the program-wide valve catalogue; none when absent.
    virtual TCatItem *FindDztCatItem(const QString &symbol) const = 0;
    // The member of the valve catalogue's selection look-up group that holds an extended type;
    // none when no member does.
    virtual TCustomLookUp *SelectionLookUpOfType(qint32 typExt) const = 0;
    // The project item stands for a heat receiver of a room.
    virtual bool IsReceiver(const TDatProjectItem *item) const = 0;
    // The picture block of a symbol in the valve catalogue module's pictures (fittings show
    // those); none by default.
    virtual TLinesItem *FindValvePicture(const QString &symbol) const { return nullptr; }
    // The valve catalogue's default item of an imposed form (106 "KV=", 121 "DP=", 122 "DZT=");
    // none by default, and the element then works out its kv from the imposed value itself.
    virtual TCatItem *DefaultDirectItem(qint32 typ) const { return nullptr; }
};

// The installed services; none while nothing is installed.
TPlacedValveServices *PlacedValveServices();
// Installs services (not owned; none removes them) and answers the previous ones.
TPlacedValveServices *SetPlacedValveServices(TPlacedValveServices *services);

// Installs services for its lifetime and puts the previous ones back on every exit.
class TPlacedValveServicesScope {
public:
    explicit TPlacedValveServicesScope(TPlacedValveServices *services)
        : FPrevious(SetPlacedValveServices(services))
    {
    }
    ~TPlacedValveServicesScope() { SetPlacedValveServices(FPrevious); }
    TPlacedValveServicesScope(const TPlacedValveServicesScope &) = delete;
    TPlacedValveServicesScope &operator=(const TPlacedValveServicesScope &) = delete;

private:
    TPlacedValveServices *FPrevious;
};
