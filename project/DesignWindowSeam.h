#pragma once
// What the design window (project/gui) needs of the layers above the project: the rooms module's
// whole-project calculation, the settings window of the settings tab, the printout previews of
// the results and materials tabs, the catalogue modules of the catalogue tabs and the steps of the
// underfloor settings around the settings and rooms tabs. Installed at start-up by rooms/gui and
// app/gui; an empty slot does nothing (the page stays empty).
#include <functional>

class QWidget;
class TDM_CustomDatCat;

struct TDesignWindowServices {
    // The rooms module's whole-project calculation.
    std::function<void()> CalculateProject;
    // The rooms catalogue is given its storey, room-group and room pages (before the rooms window).
    std::function<void()> InstallRoomItemPages;
    // The settings window of tab 1, made as a child of parent.
    std::function<QWidget *(QWidget *parent)> CreateSettingsWindow;
    // The results (tab 3) and materials (tab 4) printout previews, built into host.
    std::function<QWidget *(QWidget *host)> BuildResultsPreview;
    std::function<QWidget *(QWidget *host)> BuildMaterialsPreview;
    // The catalogue module of a catalogue tab (5 to 9) or the producers module (10); none when absent.
    std::function<TDM_CustomDatCat *(int tab)> CatalogueModule;
    // The settings tab is left: the underfloor constructions are shown for editing and selecting,
    // the settings records post their pending edits.
    std::function<void()> SettingsPageLeft;
    // The settings tab is entered: the default underfloor system is linked again.
    std::function<void()> SettingsPageEntered;
    // The rooms tab is entered: the underfloor constructions refresh.
    std::function<void()> RoomsPageEntered;
    // Frees the shared construction picture at the end of every tab change (made again when next
    // asked for).
    std::function<void()> FreeSharedPicture;
};

TDesignWindowServices &DesignWindowServices();

// Installs services for its lifetime and puts the previous ones back on every exit.
class TDesignWindowServicesScope {
public:
    explicit TDesignWindowServicesScope(const TDesignWindowServices &services);
    ~TDesignWindowServicesScope();
    TDesignWindowServicesScope(const TDesignWindowServicesScope &) = delete;
    TDesignWindowServicesScope &operator=(const TDesignWindowServicesScope &) = delete;

private:
    TDesignWindowServices FPrevious;
};
