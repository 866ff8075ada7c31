/*
 * Decides which fields the project's checks cover, runs those checks, and wraps the document's
 * clear, load and new passes in updates of the design window. The constructor only hands names to
 * four field groups, so the calls must go SetPart or CreateParts, then RegisterParts, then
 * ResolveFieldGroups, before a check can reach the fields. Results go to the shell found in
 * RootModuleServices. A running check raises the document's update count, which keeps a second
 * item check from starting inside it.
 */
#include "project/document/DMDat.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/messages/Exceptions.h"
#include "lib/settings/SettingsStore.h"
#include "project/document/CustomDatItem.h"
#include "project/document/RootModuleSeam.h"
#include "project/parts/DatCatPart.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/LookUpFields.h"
#include "records/groups/FieldGroups.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"

#include <QScopeGuard>

namespace {
// Guarded, so DM_Dat() answers null once the module is destroyed. The constructor overwrites it,
// so the module made last is the one found.
QPointer<TDM_Dat> GRoot;

const QString KSettingsSection = QStringLiteral("ZRG");
const QString KCatRadSelectEx = QStringLiteral("CatRadSelectEx");
const QString KNoText = QStringLiteral("~~");

// "Module.Field" for each field of the module.
QStringList Prefixed(const QString &module, const QStringList &fields)
{
    QStringList names;
    // With module "DM_DatDesigner" and field "PF_Designer" this gives
    // "DM_DatDesigner.PF_Designer".
    for (const QString &field : fields)
        names.append(module + QLatin1Char('.') + field);
    return names;
}

// A fields group whose members are named, to be resolved once every module exists.
TQXFieldsGroup *NewFieldsGroup(QObject *owner, const char *name, const QStringList &members)
{
    auto *group = new TQXFieldsGroup(owner);
    group->setObjectName(QString::fromLatin1(name));
    group->ReadItems(members);
    group->Loaded();
    return group;
}

// The member field of a group with that name (case ignored).
TCustomQXField *GroupField(const TQXFieldsGroup *group, const QString &name)
{
    // Only the field's own name is compared, without its module, so the first match wins if two
    // modules share a name. Null entries are passed over, and callers must expect null for a name
    // that is not there.
    for (int i = 0; i < group->GetCount(); ++i)
        if (TCustomQXField *field = group->GetField(i); field && field->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

// The object a part stands for among the global components: a catalogue part's module.
QObject *ComponentOfPart(TDM_CustomDatItem *part)
{
    // A catalogue part without a module falls back to the part itself, so the caller gets an
    // object either way.
    if (auto *catPart = qobject_cast<TDatCatPart *>(part); catPart && catPart->Module())
        return catPart->Module();
    return part;
}
} // namespace

// Two exact values, not a threshold: levels 5 to 7 do not block, and neither does 9.
bool IsBlockingLevel(int level) { return level == 4 || level == 8; }

TDM_Dat *DM_Dat() { return GRoot.data(); }

TDM_Dat::TDM_Dat(QObject *owner) : TDM_CustomDat(owner)
{
    setObjectName(QStringLiteral("DM_Dat"));
    const QString floors = QStringLiteral("DM_DatFloorsCommon");
    const QString building = QStringLiteral("DM_DatBuilding");
    const QString climate = QStringLiteral("DM_DatClimat");
    FG_Global = NewFieldsGroup(
        this, "FG_Global",
        Prefixed(floors, {QStringLiteral("PF_DefRoomHeight"), QStringLiteral("PF_DefHpar")})
            + Prefixed(building, {QStringLiteral("PF_DefWindowConditions"), QStringLiteral("PF_DefGlazing"),
                                  QStringLiteral("PF_DefHeatProtection")})
            + Prefixed(climate, {QStringLiteral("PF_WindCond")})
            + Prefixed(building, {QStringLiteral("PF_BuildingLocation")})
            + Prefixed(climate, {QStringLiteral("PF_ClimatZoneH")})
            + Prefixed(QStringLiteral("DM_DatDesigner"), {QStringLiteral("PF_Designer")})
            + Prefixed(QStringLiteral("DM_DatProject"), {QStringLiteral("PF_ProjectName1")})
            + Prefixed(building, {QStringLiteral("PF_City"), QStringLiteral("PF_Address")}));
    const QString radiators = QStringLiteral("DM_DatRadiatorsCommon");
    FG_Radiators = NewFieldsGroup(
        this, "FG_Radiators",
        Prefixed(radiators, {QStringLiteral("PF_DefPipelinesSystem"), QStringLiteral("PF_ZRGDefdT"),
                             QStringLiteral("PF_ZRGDefTs"), QStringLiteral("PF_DefConn"),
                             QStringLiteral("PF_DefDisplaySymbol"), QStringLiteral("PF_DefBeta2"),
                             QStringLiteral("PF_DefBeta4"), QStringLiteral("PF_DefHasTV"),
                             QStringLiteral("PF_DefRVDisplaySymbol"), QStringLiteral("PF_DefSVDisplaySymbol"),
                             QStringLiteral("PF_DefLconnPipe"), QStringLiteral("PF_DefVKVDisplaySymbol"),
                             QStringLiteral("PF_DefLmax")}));
    // These fields form a group of their own so that CheckSettingsRoutine can switch their
    // visibility in one call. PF_DefLconnPipe is a member of FG_Radiators as well.
    FG_RadiatorsManifodSystemVisible = NewFieldsGroup(
        this, "FG_RadiatorsManifodSystemVisible",
        Prefixed(radiators, {QStringLiteral("PF_DefLconnPipe"), QStringLiteral("PF_DefManifofdBoxDisplaySymbol"),
                             QStringLiteral("PF_DefPipesDisplaySymbol"), QStringLiteral("PF_DefManifofdDisplaySymbol")}));
    // The names come from two modules, so both must be global components before this group is
    // resolved.
    FG_UFRadiators = NewFieldsGroup(
        this, "FG_UFRadiators",
        Prefixed(QStringLiteral("DM_DatUFRadiatorsCommon"),
                 {QStringLiteral("PF_ZRGDefTs"), QStringLiteral("PF_ZRGDefdT"), QStringLiteral("PF_DefEnablePeripheralArea"),
                  QStringLiteral("PF_DefACoverAll"), QStringLiteral("PF_DefManifofdDisplaySymbol"),
                  QStringLiteral("PF_DefManifofdBoxDisplaySymbol"), QStringLiteral("PF_DefLconnPipe"),
                  QStringLiteral("PF_DefDisplaySymbol")})
            + Prefixed(QStringLiteral("DM_CatUFRadiators"),
                       {QStringLiteral("PF_DefUFSystemDisplaySymbol"), QStringLiteral("PF_DefUFSystemPipesDisplaySymbol"),
                        QStringLiteral("PF_DefUFSystemDn"), QStringLiteral("PF_DefUFSystemFloorCovering"),
                        QStringLiteral("PF_DefUFSystemFloorCoveringResistance"),
                        QStringLiteral("PF_DefUFSystemScreedDisplaySymbol"), QStringLiteral("PF_DefUFSystemScreedD"),
                        QStringLiteral("PF_DefUFSystemBoardDisplaySymbol"), QStringLiteral("PF_DefUFSystemBoardD"),
                        QStringLiteral("PF_DefUFSystemInsulationDisplaySymbol"),
                        QStringLiteral("PF_DefUFSystemInsulationD"), QStringLiteral("PF_DefUFSystemDPCDisplaySymbol"),
                        QStringLiteral("PF_DefUFSystemDPCD"), QStringLiteral("PF_DefUFSystemCeilingDisplaySymbol"),
                        QStringLiteral("PF_DefUFSystemCeilingD"), QStringLiteral("PF_DefUFSystemCeilingLambda"),
                        QStringLiteral("PF_DefUFSystemCeilingR"),
                        QStringLiteral("PF_DefUFAutomationSystemDisplaySymbol"),
                        QStringLiteral("PF_DefUFListwaPolaczeniowaDisplaySymbol"),
                        QStringLiteral("PF_DefUFProgramatorDisplaySymbol"),
                        QStringLiteral("PF_DefUFSilownikDisplaySymbol"),
                        QStringLiteral("PF_DefUFTermostatPokojowyDisplaySymbol")}));
    // Read once here and written back only by the destructor, so a change made through
    // SetCatRadSelectEx reaches the settings when the module goes.
    FCatRadSelectEx = ReadSettingBool(KSettingsSection, KCatRadSelectEx, skUserVersion, false);
    GRoot = this;
}

TDM_Dat::~TDM_Dat() { WriteSettingBool(FCatRadSelectEx, KSettingsSection, KCatRadSelectEx, skUserVersion); }

// ------------------------------------------------------------------ parts

void TDM_Dat::SetPart(TProjectPartPlace place, TDM_CustomDatItem *part)
{
    // A place outside the range is ignored. The array holds guarded pointers and owns nothing. A
    // part set after RegisterParts changes this array only; the document's own list keeps the part
    // registered before.
    const int index = int(place);
    if (index >= 0 && index < KProjectPartCount)
        FPlaces[size_t(index)] = part;
}

TDM_CustomDatItem *TDM_Dat::PartAt(TProjectPartPlace place) const
{
    const int index = int(place);
    // Null has three causes here: a place outside the range, a place never filled, or a part
    // destroyed since.
    return index >= 0 && index < KProjectPartCount ? FPlaces[size_t(index)].data() : nullptr;
}

void TDM_Dat::CreateParts(QObject *owner)
{
    for (int i = 0; i < KProjectPartCount; ++i) {
        const auto place = TProjectPartPlace(i);
        // A part put here beforehand with SetPart wins over the factory. A place left without
        // either stays empty, and RegisterParts then throws.
        if (PartAt(place))
            continue;
        if (const TProjectPartFactory &factory = ProjectPartFactories().Factory(place))
            SetPart(place, factory(owner));
    }
}

void TDM_Dat::RegisterParts()
{
    // The document's list must hold each part once, in place order, for the project file to be
    // readable, so repeated calls end here.
    if (FRegistered)
        return;
    for (int i = 0; i < KProjectPartCount; ++i)
        if (!FPlaces[size_t(i)])
            throw Exception(QStringLiteral("The project part %1 is missing.").arg(ProjectPartPlaceName(TProjectPartPlace(i))));
    for (const QPointer<TDM_CustomDatItem> &part : std::as_const(FPlaces)) {
        RegisterPart(part);
        RegisterGlobalComponent(ComponentOfPart(part));
    }
    FRegistered = true;
}

void TDM_Dat::ResolveFieldGroups()
{
    // Groups with nothing pending are skipped, so the call can be repeated after more modules have
    // been made.
    for (TQXFieldsGroup *group : {FG_Global, FG_Radiators, FG_RadiatorsManifodSystemVisible, FG_UFRadiators})
        if (group->HasPendingNames())
            group->ResolveMembers();
}

// The window is held as a QObject so that the reference can be guarded; the cast gives null when
// the window is gone or does not implement the link.
TDesignWindowLink *TDM_Dat::DesignWindow() const { return dynamic_cast<TDesignWindowLink *>(FDesignWindow.data()); }

TRoomsModuleLink *TDM_Dat::RoomsModule() const
{
    // A part in this place that does not implement the link gives null, and callers then leave out
    // their steps for rooms.
    return dynamic_cast<TRoomsModuleLink *>(PartAt(TProjectPartPlace::RoomsZRG));
}

// ------------------------------------------------------------------ checks

void TDM_Dat::RunItemCheck(const std::function<void(TCustomErrorsWriter &)> &routine)
{
    TProjectCheckShell *shell = RootModuleServices().Shell;
    // The update test also stops recursion: if a field changed by the routine asks for a check,
    // that call finds the count raised by BeginUpdate below and returns.
    if (!shell || IsUpdating())
        return;
    shell->SuspendErrorListRefresh();
    BeginUpdate();
    // Set up only after the suspension and BeginUpdate, so it undoes just what was done, on an
    // exception too. The refresh is resumed before the level and the rows are shown.
    const auto done = qScopeGuard([this, shell] {
        EndUpdate();
        shell->ResumeErrorListRefresh();
        shell->ShowWorstItemErrorLevel();
        shell->RefreshItemErrors();
    });
    shell->ClearItemErrors();
    shell->ItemErrorsWriter().CheckBy(true, [&routine](void *, TCustomErrorsWriter &writer) { routine(writer); });
}

void TDM_Dat::CheckGeneralData()
{
    RunItemCheck([this](TCustomErrorsWriter &) { CheckGeneralDataRoutine(); });
}

void TDM_Dat::CheckSettingsData()
{
    // Shares the item list with CheckGeneralData, and each run clears it first, so the list shows
    // the outcome of the latest check only.
    RunItemCheck([this](TCustomErrorsWriter &writer) { CheckSettingsRoutine(writer); });
}

void TDM_Dat::CheckGeneralDataRoutine()
{
    // RunItemCheck and CheckAllData both run this inside a writer's CheckBy, as the call itself
    // names no writer.
    FG_Global->CheckFieldData(KGeneralDataMessage, KGeneralDataPage, KNoText, true, true);
}

void TDM_Dat::CheckSettingsRoutine(TCustomErrorsWriter &writer)
{
    const auto *settings = qobject_cast<TDM_DatCOCommon *>(PartAt(TProjectPartPlace::COCommon));
    if (!settings)
        return;
    // The stored choice: an unset system checks nothing.
    const qint32 system = settings->PF_HeatingSystem->GetOwnAsInteger();
    // Systems 1 to 3 pass this test and the one below, so both groups are checked; 4 checks the
    // radiator groups only, 5 the FG_UFRadiators group only, and other values check nothing.
    if (system >= 1 && system <= 4) {
        TCustomQXField *pipelines = GroupField(FG_Radiators, QStringLiteral("PF_DefPipelinesSystem"));
        // The extra group is shown only while the pipelines system is 1; a field that is not found
        // counts as any other value.
        FG_RadiatorsManifodSystemVisible->SetVisible(pipelines && pipelines->GetAsInteger() == 1);
        FG_Radiators->CheckFieldData(KRadiatorSettingsMessage, KRadiatorSettingsPage, KNoText, true, true);
        FG_RadiatorsManifodSystemVisible->CheckFieldData(KRadiatorSettingsMessage, KRadiatorSettingsPage, KNoText, true,
                                                         true);
    }
    if (system == 1 || system == 2 || system == 3 || system == 5) {
        TUnderfloorSettingsLink *underfloor = RootModuleServices().Underfloor;
        if (TCustomQXField *programmer = GroupField(FG_UFRadiators, QStringLiteral("PF_DefUFProgramatorDisplaySymbol"));
            programmer && underfloor) {
            // One answer drives both flags, so this code never leaves the field required while
            // disabled. The value is cleared when not needed, so that an earlier choice does not
            // stay in the project. Without the underfloor link the field is left as it was.
            const bool needed = underfloor->AutomationNeedsProgrammer();
            programmer->SetEnabled(needed);
            programmer->SetRequired(needed);
            if (!needed)
                programmer->Clear();
        }
        FG_UFRadiators->CheckFieldData(KUFSettingsMessage, KUFSettingsPage, KNoText, true, true);
        // A level 4 or 8 already in the writer skips the check of the default system.
        if (underfloor && !IsBlockingLevel(writer.GetWorstLevel()))
            underfloor->CheckDefaultSystem(writer);
    }
}

void TDM_Dat::CheckAllData(bool withResults)
{
    TProjectCheckShell *shell = RootModuleServices().Shell;
    if (!shell)
        return;
    shell->SetCheckMode(1);
    SuspendRecordRefresh();
    // This guard is declared first and so runs last: the update ends and the list refresh resumes
    // through the guard below, then records refresh again, the errors are shown, the mode returns
    // to 0 and the shell is told. The early return and exceptions take the same path.
    const auto done = qScopeGuard([shell] {
        ResumeRecordRefresh();
        shell->RefreshProjectErrors();
        shell->SetCheckMode(0);
        shell->ProjectChecked();
    });
    shell->ClearProjectErrors();
    TCustomErrorsWriter &writer = shell->ProjectErrorsWriter();
    shell->SuspendErrorListRefresh();
    // While the count is raised, item checks started by field changes return at once and leave the
    // item list alone.
    BeginUpdate();
    const auto end = qScopeGuard([this, shell] {
        EndUpdate();
        shell->ResumeErrorListRefresh();
    });
    writer.CheckBy(false, [this](void *, TCustomErrorsWriter &) { CheckGeneralDataRoutine(); });
    writer.CheckBy(false, [this](void *, TCustomErrorsWriter &w) { CheckSettingsRoutine(w); });
    // Blocking general data or settings skip the drawn items of the parts as well as the rooms.
    if (IsBlockingLevel(writer.GetWorstLevel()))
        return;
    if (TRoomsModuleLink *rooms = RoomsModule())
        writer.CheckBy(false, [rooms, withResults](void *, TCustomErrorsWriter &) { rooms->CheckAllRooms(withResults); });
    // Runs after the rooms, in registration order, with a CheckBy for each part; a part that no
    // longer exists is passed over.
    for (int i = 0; i < PartCount(); ++i)
        if (TDM_CustomDatItem *part = Part(i))
            writer.CheckBy(false, [part, withResults](void *, TCustomErrorsWriter &) { part->CheckDrawnItems(withResults); });
}

void TDM_Dat::UpdateGeneralFormulas() { FG_Global->RecalculateFormulas(); }

void TDM_Dat::GoToErrorItem(QObject *, const TErrorItem *item)
{
    if (TDesignWindowLink *window = DesignWindow())
        window->SelectErrorItem(item);
}

// ------------------------------------------------------------------ document steps

void TDM_Dat::ClearPartsData()
{
    // The temporary groups are dropped while the rooms part still holds its data; the base call
    // then clears the parts.
    if (TRoomsModuleLink *rooms = RoomsModule())
        rooms->DropTemporaryRoomGroups();
    TDM_CustomDat::ClearPartsData();
}

void TDM_Dat::ClearReferringCatalogues()
{
    for (const QPointer<TCustomCat> &cat : RootModuleServices().ReferringCatalogues) {
        // The list holds guarded pointers, so a catalogue destroyed since it was entered is
        // skipped.
        if (!cat)
            continue;
        for (qint32 i = 0; i < cat->GetCount(); ++i)
            if (TCatItem *item = cat->GetCatItem(i))
                item->ClearReferences();
    }
}

void TDM_Dat::ClearDocument()
{
    if (TDesignWindowLink *window = DesignWindow())
        window->ShowFirstTab(true);
    // Must come before the base clear: an item that kept its references would go on pointing at
    // project data being cleared.
    ClearReferringCatalogues();
    TDM_CustomDat::ClearDocument();
    // The window is looked up again instead of being kept from above, because the guarded
    // reference may have become empty during the clear.
    if (TDesignWindowLink *window = DesignWindow())
        window->RefreshRoomsWindows();
}

void TDM_Dat::LoadParts1(TObjectStream &stream)
{
    if (TDesignWindowLink *window = DesignWindow())
        window->ShowFirstTab(false);
    TDM_CustomDat::LoadParts1(stream);
    // The parts read their fields without refreshing: the pages show the opened values.
    for (TQXFieldsGroup *group : {FG_Global, FG_Radiators, FG_RadiatorsManifodSystemVisible, FG_UFRadiators})
        group->RefreshControls(false);
    // Waits until every part has read its first pass, so that links can also reach parts
    // registered after the rooms. Passes 2 to 4 have not been read at this point. The collection
    // is tested before the items are counted.
    if (TRoomsModuleLink *rooms = RoomsModule())
        if (TCustomCat *cat = rooms->RoomsCat(); cat && cat->HasCollection())
            for (qint32 i = 0; i < cat->GetCount(); ++i)
                if (TCatItem *item = cat->GetCatItem(i))
                    item->UpdateLinks();
    if (TDesignWindowLink *window = DesignWindow())
        window->RefreshRoomsWindows();
}

void TDM_Dat::AfterNewParts()
{
    if (TDesignWindowLink *window = DesignWindow())
        window->ShowFirstTab(false);
    TDM_CustomDat::AfterNewParts();
    // Follows the base pass, so the rooms windows show the parts as the new project leaves them.
    if (TDesignWindowLink *window = DesignWindow())
        window->RefreshRoomsWindows();
}
