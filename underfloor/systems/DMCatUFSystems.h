#pragma once
// The catalogue of manufacturers' underfloor systems ("Systemy ogrzewania podlogowego.ufs",
// clipboard code 10082): the system types and extended construction types, the element kinds of
// each system type (sub-look-ups over the element types), the element-slot table of the current
// system and the material results of a test run on three sample rooms (per group and summed).
// Only floor systems are offered in the indexed catalogue. While it lives the module is the
// catalogue in which project underfloor systems find their manufacturer's system.
#include "catalogue/modules/CatWithDocModules.h"
#include "underfloor/systems/UFSystemCatalogueSeam.h"

#include <QStringList>
#include <functional>
#include <memory>

class TCatUFSystemItem;
class TDBTabData;
class TElementMatSetResultItem;
class TLookUp;
class TProjectPipe;
class TSubLookUp;
class TUFSystemElementItem;
class TZRGAllGroupsResult;
class TZRGSingleGroupResult;

class TDM_CatUFSystems : public TDM_CatCustomWithBloAndPic, public TUFSystemCatalogue {
    Q_OBJECT
public:
    explicit TDM_CatUFSystems(QObject *owner = nullptr);
    ~TDM_CatUFSystems() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10082; }
    void ClearData(bool emptySelections) override;
    // The inherited opening; then wall and ceiling systems leave the index.
    void OpenIndexedCatalogue(bool sorted) override;
    void OpenIndexedCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks) override;

    // ---- TUFSystemCatalogue
    TCatUFSystemItem *FindSystem(const QString &displaySymbol) override;

    // A new system; a type that is not positive becomes 1 (tacker).
    TCatItem *CatGetNewItem();
    // Links R_CatItem to the item and resets the element-slot table.
    void CatItemSelChange(TCatItem *item);
    void UnlinkCatItem();
    void PF_TypChange();
    TCatUFSystemItem *GetCurrentSystem() const;

    // ---- element slots shown: those whose element is visible
    QList<TUFSystemElementItem *> DisplayedSlots() const;
    // Moves count shown rows from a row to another; the hidden slots keep their places in the
    // stored list. False (nothing moved) outside the shown rows.
    bool MoveSlots(qint32 from, qint32 count, qint32 to);

    // ---- results
    TZRGAllGroupsResult *AllGroupsResult() const { return FAllGroups; }
    // The group the material table shows: the chosen group row's, else the module's own.
    TZRGSingleGroupResult *ShownGroupResult() const;
    // Choosing a group row (none: the module's own result again).
    void ChooseGroupRow(qint32 row);
    // Result rows: inserting needs a current system.
    bool InsertGroupRow(qint32 row);
    bool DeleteGroupRow(qint32 row);
    bool InsertMaterialRow(qint32 row);
    bool DeleteMaterialRow(qint32 row);
    bool InsertSummaryRow(qint32 row);
    bool DeleteSummaryRow(qint32 row);

    // Runs the current system's material calculation on three sample rooms.
    void TestOnSampleRooms();
    // The current system's check against the test pipe into the list; without a test pipe an
    // error box and nothing changes.
    void CheckSystemForTestPipe(QStringList &list);
    // Set by the system window before the pipe check; the window clears it when the pipe goes.
    const TProjectPipe *TestPipe = nullptr;

    TLookUp *LUp_Types = nullptr;
    TLookUp *LUp_TypesExt = nullptr;
    TLookUp *LUp_ElementTypes = nullptr;
    TSubLookUp *SLuup_TACKER_SystemItems = nullptr;
    TSubLookUp *SLuup_PROFIL_SystemItems = nullptr;
    TSubLookUp *SLuup_VPK_SystemItems = nullptr;
    TSubLookUp *SLuup_NET_SystemItems = nullptr;
    TSubLookUp *SLuup_VELCRO_SystemItems = nullptr;
    TQXDBRecord *R_DatUfSystemElementItem = nullptr;
    TDBTabData *TD_DatUfSystemElementItem = nullptr;
    TQXDBRecord *R_DatZRGGroupResult = nullptr;
    TQXDBRecord *R_DatZRGResult = nullptr;
    TQXDBRecord *R_DatZRGSummaryResult = nullptr;
    TDBTabData *TD_DatZRGGroupResult = nullptr;
    TDBTabData *TD_DatZRGResult = nullptr;
    TDBTabData *TD_DatZRGSummaryResult = nullptr;

    // Set by the window layer: makes the windows of each new module.
    static std::function<void(TDM_CatUFSystems &module)> &FormsInstaller();

    // The element-type sub-look-up of a system type; none for "Kein System".
    TSubLookUp *SystemItemsLookUp(qint32 systemType) const;

private:
    void RemoveWallSystemsFromIndex();
    TQXDBRecord *NewResultRecord(const char *name);
    TZRGAllGroupsResult *FAllGroups = nullptr;
    std::unique_ptr<TZRGSingleGroupResult> FOwnGroup;
    qint32 FChosenGroup = -1;
    TUFSystemCatalogue *FSavedCatalogue = nullptr;
    bool FSavedIsModule = false;
};

// The module made last; none when there is none.
TDM_CatUFSystems *DM_CatUFSystems();
