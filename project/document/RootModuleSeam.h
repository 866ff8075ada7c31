#pragma once
// What the project's root module needs of the layers above it, installed at start-up by those
// layers (tests install fakes through TRootModuleServicesScope):
// - the shell's diagnostics: the lists of the edited item and of the whole project with their
//   writers, the refresh suspension of the lists, the worst-level display, the check mode;
// - the underfloor catalogue module: whether the default automation needs a programmer and the
//   default system's own check;
// - the catalogues whose items keep lists of the project items that refer to them.
// The design window and the rooms module are reached through the interfaces they implement.
#include <QPointer>
#include <array>

class TCustomCat;
class TCustomErrorsWriter;
class TErrorItem;

class TProjectCheckShell {
public:
    virtual ~TProjectCheckShell();
    // The diagnostics of the item being edited: their writer, emptying, refreshing the list.
    virtual TCustomErrorsWriter &ItemErrorsWriter() = 0;
    virtual void ClearItemErrors() = 0;
    virtual void RefreshItemErrors() = 0;
    // The diagnostics of the whole project.
    virtual TCustomErrorsWriter &ProjectErrorsWriter() = 0;
    virtual void ClearProjectErrors() = 0;
    virtual void RefreshProjectErrors() = 0;
    // The program-wide suspension of list refreshes (a resume never goes below 0).
    virtual void SuspendErrorListRefresh() = 0;
    virtual void ResumeErrorListRefresh() = 0;
    // The worst level of the item's list into the level field, whose controls refresh.
    virtual void ShowWorstItemErrorLevel() = 0;
    // 0 normal, 1 while the whole project is checked.
    virtual qint32 CheckMode() const = 0;
    virtual void SetCheckMode(qint32 mode) = 0;
    // After the whole project was checked: its diagnostics go where they are kept.
    virtual void ProjectChecked() {}
};

class TUnderfloorSettingsLink {
public:
    virtual ~TUnderfloorSettingsLink();
    // Whether the default automation system needs a programmer.
    virtual bool AutomationNeedsProgrammer() const = 0;
    // The default underfloor system's own check into the writer (not cleared).
    virtual void CheckDefaultSystem(TCustomErrorsWriter &writer) = 0;
};

// The design window as the root module sees it; the window object implements it.
class TDesignWindowLink {
public:
    virtual ~TDesignWindowLink();
    // Shows the chosen diagnostic on its page.
    virtual void SelectErrorItem(const TErrorItem *item) = 0;
    // Back to the first tab; with freeRoomsPage the rooms page is freed as well.
    virtual void ShowFirstTab(bool freeRoomsPage) = 0;
    // The windows that show the rooms catalogue refresh.
    virtual void RefreshRoomsWindows() = 0;
};

// The rooms module as the root module sees it; the rooms part implements it.
class TRoomsModuleLink {
public:
    virtual ~TRoomsModuleLink();
    // Room groups marked temporary leave the rooms catalogue and are freed.
    virtual void DropTemporaryRoomGroups() = 0;
    // Every item of the rooms catalogue runs its data check and second data check; with results
    // also its result check and second result check; all into the current writer.
    virtual void CheckAllRooms(bool withResults) = 0;
    // The rooms catalogue (storeys, room groups and rooms).
    virtual TCustomCat *RoomsCat() const = 0;
};

// The catalogues whose items keep the project items that refer to them.
enum class TReferringCatalogue : int {
    BCMaterials,          // building partitions: homogeneous materials
    BCLayers,             // building partitions: inhomogeneous layers
    ProjectUFConstructions, // the project's underfloor constructions
    UFConstructions,      // the underfloor catalogue module's constructions
};
constexpr int KReferringCatalogueCount = 4;

struct TRootModuleServices {
    TProjectCheckShell *Shell = nullptr;
    TUnderfloorSettingsLink *Underfloor = nullptr;
    std::array<QPointer<TCustomCat>, KReferringCatalogueCount> ReferringCatalogues;

    void SetReferringCatalogue(TReferringCatalogue which, TCustomCat *cat);
};

TRootModuleServices &RootModuleServices();

// Installs services for its lifetime and puts the previous ones back on every exit.
class TRootModuleServicesScope {
public:
    explicit TRootModuleServicesScope(const TRootModuleServices &services);
    ~TRootModuleServicesScope();
    TRootModuleServicesScope(const TRootModuleServicesScope &) = delete;
    TRootModuleServicesScope &operator=(const TRootModuleServicesScope &) = delete;

private:
    TRootModuleServices FPrevious;
};
