#pragma once
// The project's root module: the one concrete project document. It fixes the order of the 22
// project parts (and so the layout of every project file), runs the checks that keep the designer
// from moving on with incomplete general data or settings, and ties the document's clear, load and
// new steps to the design window and to the catalogues whose items refer to project data.
//
// The checks report into the shell's diagnostics lists (RootModuleServices); levels 4 and 8 block.
// Nothing is checked while the document is updating (loading, clearing); without a shell installed
// the checks do nothing. A project part whose subsystem is not built yet exists as a least part in
// its folder (it keeps the base's empty lists).
#include "project/document/CustomDat.h"
#include "project/document/ProjectPartPlaces.h"

#include <array>
#include <functional>

class TCustomErrorsWriter;
class TDesignWindowLink;
class TQXFieldsGroup;
class TRoomsModuleLink;

class TDM_Dat : public TDM_CustomDat {
    Q_OBJECT
public:
    static constexpr qint32 KGeneralDataPage = 121;
    static constexpr qint32 KRadiatorSettingsPage = 122;
    static constexpr qint32 KUFSettingsPage = 124;
    static constexpr qint32 KGeneralDataMessage = 462355;
    static constexpr qint32 KRadiatorSettingsMessage = 462581;
    static constexpr qint32 KUFSettingsMessage = 462582;

    explicit TDM_Dat(QObject *owner = nullptr);
    // Writes the radiator catalogue's extended-selection option back to the settings.
    ~TDM_Dat() override;

    // ---- parts in their places
    void SetPart(TProjectPartPlace place, TDM_CustomDatItem *part);
    TDM_CustomDatItem *PartAt(TProjectPartPlace place) const;
    // Makes the part of every empty place that has a factory, owned by Owner.
    void CreateParts(QObject *owner);
    // Registers the parts of the 22 places in their order, once; an empty place stops it before
    // anything is registered (the project file would not fit any other program's). Each part (a
    // catalogue part's module) becomes a global component, so the field groups find their fields.
    void RegisterParts();
    // The field groups resolve their members (after every module exists).
    void ResolveFieldGroups();

    // ---- the design window (a guarded reference; every use tests it)
    void SetDesignWindow(QObject *window) { FDesignWindow = window; }
    TDesignWindowLink *DesignWindow() const;

    // ---- checks
    void CheckGeneralData() override;
    void CheckSettingsData() override;
    // A value of the general data changed: their check runs again into the diagnostics list.
    void DataChanged() { CheckGeneralData(); }
    // The whole-project check into the project's diagnostics list; the rooms are checked only when
    // the general data and settings reached no blocking level.
    void CheckAllData(bool withResults);
    void CheckAllDataWithResults() { CheckAllData(true); }
    void UpdateGeneralFormulas();
    // Hands the chosen message to the design window; nothing without one.
    void GoToErrorItem(QObject *list, const TErrorItem *item) override;

    // ---- the document's steps
    void ClearPartsData() override;
    void ClearDocument() override;
    void LoadParts1(TObjectStream &stream) override;
    void AfterNewParts() override;

    // The extended-selection option of the radiator index catalogue ("ZRG", "CatRadSelectEx").
    bool CatRadSelectEx() const { return FCatRadSelectEx; }
    void SetCatRadSelectEx(bool value) { FCatRadSelectEx = value; }

    TQXFieldsGroup *FG_Global = nullptr;
    TQXFieldsGroup *FG_Radiators = nullptr;
    TQXFieldsGroup *FG_RadiatorsManifodSystemVisible = nullptr;
    TQXFieldsGroup *FG_UFRadiators = nullptr;

    // The two routines of the item checks, as the whole-project check also runs them.
    void CheckGeneralDataRoutine();
    void CheckSettingsRoutine(TCustomErrorsWriter &writer);

private:
    TRoomsModuleLink *RoomsModule() const;
    // Runs a routine into the item list's writer (cleared first) under suspended list refreshes
    // and the document's update; the level is shown afterwards, also after a failure.
    void RunItemCheck(const std::function<void(TCustomErrorsWriter &writer)> &routine);
    void ClearReferringCatalogues();

    std::array<QPointer<TDM_CustomDatItem>, KProjectPartCount> FPlaces;
    QPointer<QObject> FDesignWindow;
    bool FRegistered = false;
    bool FCatRadSelectEx = false;
};

// The root module of the run (none before it is made or after it is gone).
TDM_Dat *DM_Dat();

// Levels 4 and 8 stop the designer from moving on.
bool IsBlockingLevel(int level);
