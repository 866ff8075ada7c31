/*
 * Keeps two error lists, one for the item being edited and one for the whole project, and links
 * them through hooks to the catalogue modules, the project document and the error window. A row
 * opened in either list is offered to the checked item first and then to the document's call-back.
 * The project's list comes either from a calculation held in memory or from the diagnostics file
 * beside the project; a flag, a file name and a stamp decide which. The level and colour shown for
 * the edited item are derived from the worst entry of its own list.
 */
#include "project/diagnostics/DMErrors.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/items/CatItem.h"
#include "lib/items/DatObject.h"
#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/items/LinesItem.h"
#include "lib/system/ProgramFonts.h"
#include "project/ProjectHooks.h"
#include "project/document/CustomDat.h"
#include "records/lookups/LookUp.h"
#include "records/values/ErrorsWriter.h"
#include "tables/LinesPrintData.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <memory>

namespace {

// The pointer is a QPointer, so it turns null by itself once the module is destroyed.
QPointer<TDM_Errors> &Instance()
{
    static QPointer<TDM_Errors> module;
    return module;
}

// Puts the diagnostics file next to the project file by replacing the last suffix only:
// "p/house.v2.prj" gives "p/house.v2.zre". A name without a suffix is kept whole, and a bare file
// name, whose path Qt reports as ".", stays without a folder. An empty project name gives an empty
// result, which WriteDiagnosticsFile takes as nothing to write.
QString DiagnosticsFileName(const QString &projectFile)
{
    if (projectFile.isEmpty())
        return {};
    const QFileInfo info(projectFile);
    const QString folder = info.path();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return (folder.isEmpty() || folder == QLatin1String(".") ? QString() : folder + QLatin1Char('/')) + base +
           QStringLiteral(".zre");
}

} // namespace

TDM_Errors *DM_Errors() { return Instance().data(); }

TDM_Errors::TDM_Errors(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Errors"));
    ItemErrData = new TErrData(this);
    ItemErrData->setObjectName(QStringLiteral("ItemErrData"));
    ItemErrListData = new TErrListData(this);
    ItemErrListData->setObjectName(QStringLiteral("ItemErrListData"));
    ItemErrListData->SetHasViewFormat(true);
    ItemErrListData->SetErrData(ItemErrData);
    ErrFileData = new TErrFileData(this);
    ErrFileData->setObjectName(QStringLiteral("ErrFileData"));
    ErrFileData->Caption = QStringLiteral("!BDiagnose");
    ErrListData = new TErrListData(this);
    ErrListData->setObjectName(QStringLiteral("ErrListData"));
    ErrListData->SetHasViewFormat(true);
    ErrListData->SetErrData(ErrFileData);

    LUp_ErrLevel = new TLookUp(this);
    LUp_ErrLevel->setObjectName(QStringLiteral("LUp_ErrLevel"));
    const char *const classes[] = {"Information", "Warnung", "Kritische Warnung", "Fehler"};
    // The ids 0 to 3 follow the order of the captions, so reordering the captions changes which
    // level each one names.
    for (int i = 0; i < 4; ++i)
        LUp_ErrLevel->AddNewItem(QString::fromUtf8(classes[i]), QString(), i);
    for (TErrListData *view : {ItemErrListData, ErrListData}) {
        view->ViewFormat()->LevelsLookUp = LUp_ErrLevel;
        view->ViewFormat()->BuildLevelRows();
    }
    // The project's list offers no numbers, level rows or legend in the format control.
    for (TCustomItemViewFormat *node :
         {static_cast<TCustomItemViewFormat *>(ErrListData->ViewFormat()->ErrNumberVisibilityFormat),
          static_cast<TCustomItemViewFormat *>(ErrListData->ViewFormat()->LevelsViewFormat),
          static_cast<TCustomItemViewFormat *>(ErrListData->ViewFormat()->LegendVisibilityFormat)})
        node->SetVisibilityInFormatControl(node->VisibilityInFormatControl() | IvBit(iv_NoVsibleInFormat));

    LPD_ErrList = new TLinesPrintData(this);
    LPD_ErrList->setObjectName(QStringLiteral("LPD_ErrList"));
    LPD_ErrList->SetLinesData(ErrListData);
    LPD_ErrList->SetHeader(QStringLiteral("Diagnostyka"));

    ItemErrListData->OnShowError = [this](QObject *sender, TErrorItem *item) { ItemErrListDataShowError(sender, item); };
    ItemErrListData->OnRowEnter = [this](QObject *sender, TErrorItem *item) { ItemErrListDataRowEnter(sender, item); };
    // Copies the handlers, so this has to follow their assignment above; both lists then react to
    // a row in the same way.
    ErrListData->OnShowError = ItemErrListData->OnShowError;
    ErrListData->OnRowEnter = ItemErrListData->OnRowEnter;

    // The project document hands its call-backs over when it is created.
    const QPointer<TDM_Errors> self(this);
    // The hooks outlive the module, so they hold a guarded pointer and do nothing once the module
    // is gone.
    ProjectHooks().InstallErrorListCallbacks = [self](TErrorListCallback rowEntered, TErrorListCallback goToItem) {
        if (!self)
            return;
        self->FRowEntered = std::move(rowEntered);
        self->FGoToItem = std::move(goToItem);
    };
    // The catalogue modules check their edited item into the list of the edited item.
    CatItemCheckHooks().CheckItem = [self](TCatItem *item, bool dataChecks) {
        if (!self)
            return;
        // The flag chooses between checking the item's entered data and checking its results; both
        // fill the list of the edited item.
        dataChecks ? self->ItemErrData->CheckItem(item, true) : self->ItemErrData->CheckItemResults(item, true);
    };
    CatItemCheckHooks().ShowWorstItemErrorLevel = [self] {
        if (self)
            self->ShowWorstItemErrorLevel();
    };
    Instance() = this;
}

TDM_Errors::~TDM_Errors()
{
    // The window works on the lists owned by this module, so it is closed while they still exist.
    CloseErrList();
    ProjectHooks().InstallErrorListCallbacks = nullptr;
    // If another module has registered itself since, the check hooks are that module's and must
    // stay.
    if (Instance() == this)
        CatItemCheckHooks() = {};
    if (Instance() == this)
        Instance() = nullptr;
}

void TDM_Errors::ReadDiagnosticsFile()
{
    const QString name = DiagnosticsFileName(CurrentProjectFileName());
    // Results in memory count only while both the project's file name and the calculation stamp
    // still match those noted at the start of the calculation. Saving under another name, for
    // example, makes the name differ and sends the call on to the file.
    if (FCalculated && name == FCalculatedFor && CalculationStamp() == FCalculatedStamp) {
        ErrFileData->Refresh();
        return;
    }
    // Once the results no longer match, later calls also go to the file until
    // BeginProjectCalculation sets the flag again.
    FCalculated = false;
    if (name != ErrFileData->Filename())
        ErrFileData->SetFilename(name);
    else
        ErrFileData->Load();
}

void TDM_Errors::WriteDiagnosticsFile()
{
    TDM_CustomDat *document = ProjectDocument();
    const QString name = DiagnosticsFileName(CurrentProjectFileName());
    // An untitled document has no lasting place for a diagnostics file, so nothing is written for
    // it.
    if (!document || document->Untitled() || name.isEmpty())
        return;
    auto file = std::make_unique<TCalcErrorsWriter>();
    try {
        if (!file->Open(name))
            return;
        for (const auto &item : ErrFileData->Items)
            file->StoreItem(*item);
    } catch (const Exception &e) {
        // The name is copied first because the writer that holds it is destroyed on the next line,
        // before the temporary file is removed.
        const QString temp = file->TempName;
        file.reset(); // the half-written file is not put in place
        QFile::remove(temp);
        ShowMessageBox(e.Message(), QString(), 0x10);
        return;
    }
    file->Close(false);
}

void TDM_Errors::ShowWorstItemErrorLevel()
{
    // During a bulk update, such as CheckWholeProject, the level stays as it was; RefreshLists can
    // bring it up to date afterwards.
    if (IsListUpdating())
        return;
    FErrorLevel = qint32(0x80000001);
    FErrorLevel = ErrorLevelOfWorst(ItemErrData->Writer.GetWorstLevel());
    FErrorLevelColor = ::ErrorLevelColor(FErrorLevel);
    if (OnErrorLevelChanged)
        OnErrorLevelChanged();
}

// Hands both lists and three call-backs to the window through a hook; without an installed window
// nothing happens. The call-backs read the project's diagnostics, tell the document that the list
// was left, and empty the edited item's list. Each checks the guarded pointer, since the window
// may call after the module is gone. Tab 0 is the edited item's list and tab 1 the project's.
void TDM_Errors::ShowErrList(QObject *owner, QObject *anchor, int tab)
{
    const auto &show = ErrListWindowHooks().ShowErrList;
    if (!show)
        return;
    const QPointer<TDM_Errors> self(this);
    show(
        owner, anchor, ItemErrListData, ErrListData, tab,
        [self] {
            if (self)
                self->ReadDiagnosticsFile();
        },
        [self] {
            if (self)
                self->ErrListExit();
        },
        [self] {
            if (self)
                self->ItemErrData->Clear();
        });
}

void TDM_Errors::ShowItemErrList(QObject *owner, QObject *anchor) { ShowErrList(owner, anchor, 0); }

void TDM_Errors::ShowGlobalErrList(QObject *owner, QObject *anchor) { ShowErrList(owner, anchor, 1); }

void TDM_Errors::CloseErrList()
{
    if (const auto &close = ErrListWindowHooks().CloseErrList)
        close();
}

void TDM_Errors::ItemErrListDataShowError(QObject *sender, TErrorItem *item)
{
    // An item that can locate the error itself ends the search here; otherwise, or with no checked
    // item, the document's call-back takes over.
    if (TLinesItem *checked = ItemErrData->CheckedItem; checked && checked->LocateError(item))
        return;
    if (FGoToItem)
        FGoToItem(sender, item);
}

void TDM_Errors::ItemErrListDataRowEnter(QObject *sender, TErrorItem *item)
{
    if (FRowEntered)
        FRowEntered(sender, item);
}

void TDM_Errors::ErrListExit()
{
    if (TDM_CustomDat *document = ProjectDocument())
        document->ErrorListExited();
}

// Runs the given checks against the project list's writer and returns what CheckBy reports. The
// list is emptied and marked as calculated before the checks start, so their entries are not wiped
// and ReadDiagnosticsFile can reuse them.
int TDM_Errors::CheckWholeProject(const std::function<void(TCustomErrorsWriter &)> &checks)
{
    const quint8 activity = ActivityMode();
    ActivityMode() = 1;
    BeginListUpdate();
    // Runs on every way out, including an exception from the checks, so the list update is ended
    // and the previous activity mode restored.
    const auto done = qScopeGuard([activity] {
        EndListUpdate();
        ActivityMode() = activity;
    });
    BeginProjectCalculation();
    return ErrFileData->Writer.CheckBy(false, [&](void *, TCustomErrorsWriter &writer) {
        if (checks)
            checks(writer);
    });
}

void TDM_Errors::BeginProjectCalculation()
{
    ErrFileData->Clear();
    FCalculated = true;
    FCalculatedFor = DiagnosticsFileName(CurrentProjectFileName());
    FCalculatedStamp = CalculationStamp();
}

void TDM_Errors::RefreshLists()
{
    ErrFileData->Refresh();
    ItemErrData->Refresh();
    // Comes last because the level is taken from the edited item's list, which has just been
    // refreshed.
    ShowWorstItemErrorLevel();
}
