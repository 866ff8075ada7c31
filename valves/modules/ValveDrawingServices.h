#pragma once
// What the valve and fitting catalogue modules need of the drawing document and its windows above:
// the list of picture catalogues the drawing module looks pictures up in, whether the active
// drawing window can be edited, and a read-only drawing window that shows a picture (the block item
// window and the composed manifold blocks). The drawings install one implementation at start-up;
// without it nothing is registered, no plan can be edited and nothing is shown.
#include <QString>

class QObject;

class TCustomCat;
class TLinesItem;

class TValveDrawingServices {
public:
    virtual ~TValveDrawingServices();
    // Adds a catalogue under a name to the picture catalogues unless the name is there already.
    virtual void RegisterPicturesCatalogue(const QString &name, TCustomCat *cat) = 0;
    // The active drawing window is editable and shows a floor plan.
    virtual bool CanEditActivePlan() const = 0;
    // Shows a vector picture (none: empty) in a read-only drawing window.
    virtual void ShowPictureReadOnly(QObject *window, TLinesItem *picture) = 0;
};

// The installed services; none while nothing is installed.
TValveDrawingServices *ValveDrawingServices();
// Installs services (not owned; none removes them) and answers the previous ones.
TValveDrawingServices *SetValveDrawingServices(TValveDrawingServices *services);

// Installs services for its lifetime and puts the previous ones back on every exit.
class TValveDrawingServicesScope {
public:
    explicit TValveDrawingServicesScope(TValveDrawingServices *services)
        : FPrevious(SetValveDrawingServices(services))
    {
    }
    ~TValveDrawingServicesScope() { SetValveDrawingServices(FPrevious); }
    TValveDrawingServicesScope(const TValveDrawingServicesScope &) = delete;
    TValveDrawingServicesScope &operator=(const TValveDrawingServicesScope &) = delete;

private:
    TValveDrawingServices *FPrevious;
};
