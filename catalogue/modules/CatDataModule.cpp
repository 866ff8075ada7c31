/*
 * Ties a catalogue and its index catalogue to their dialogs, to a record that edits one linked
 * item, to a table of the items and to a pull-down list. Loading prefers the user's file over the
 * installed one, while storing writes to the user's folder. An edit in a field leads to a check of
 * the linked item through the hooks, and a calculation runs between two such checks. The update
 * counter keeps field changes made during these steps from starting another check. The pull-down
 * calls first fill one shared look-up with the items of a symbol list and then open it.
 */
#include "catalogue/modules/CatDataModule.h"

#include "lib/settings/SettingsStore.h"

#include "catalogue/modules/CatDlg.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/SafeSaving.h"
#include "lib/messages/MessageBoxes.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBControl.h"
#include "lib/text/TextHelpers.h"
#include "lib/system/ProgramFonts.h"
#include "tables/DBTabData.h"

#include "lib/collections/IntSets.h"

#include <QScopeGuard>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

constexpr qint64 TextStoringFailed = 68754; // "Speichern der Katalogdaten in die Datei !B%S!b."
constexpr int KKeptOption = 11;
// The program's activity while the whole-project check runs.
constexpr quint8 KWholeProjectCheck = 1;
// Record views are only repainted while an edited item recalculates.
constexpr quint8 KTablesRepaintOnly = 1;
constexpr qint32 KBtnFace = qint32(0xFF00000F);
constexpr qint32 KRowMask = 268435455;

bool WholeProjectCheckRuns() { return ActivityMode() == KWholeProjectCheck; }

QString &DataFolderSetting()
{
    static QString folder;
    return folder;
}

QString &UserFolderSetting()
{
    static QString folder;
    return folder;
}

} // namespace

// A folder that was set wins; setting an empty one brings back the default folder beside the
// program.
QString CatalogueDataFolder()
{
    if (!DataFolderSetting().isEmpty())
        return DataFolderSetting();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Dane katalogowe ZRG"));
}

void SetCatalogueDataFolder(const QString &folder) { DataFolderSetting() = folder; }

// Works like CatalogueDataFolder, but its default lies in the user's local application data, which
// the user can write to.
QString UserCatalogueFolder()
{
    if (!UserFolderSetting().isEmpty())
        return UserFolderSetting();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("Dane katalogowe ZRG"));
}

void SetUserCatalogueFolder(const QString &folder) { UserFolderSetting() = folder; }

// One set of hooks serves all modules. A hook may be empty, so the callers below test each one
// before they call it.
TCatItemCheckHooks &CatItemCheckHooks()
{
    static TCatItemCheckHooks hooks;
    return hooks;
}

// ------------------------------------------------------------------ TDM_CustomDatCat0

TDM_CustomDatCat0::TDM_CustomDatCat0(QObject *owner)
    : QObject(owner)
{
}

TDM_CustomDatCat0::~TDM_CustomDatCat0() = default;

void TDM_CustomDatCat0::BeginUpdate(bool lockFields)
{
    ++FUpdateCount;
    if (lockFields)
        SuspendRecordRefresh();
}

// Pass the same lockFields as in the matching BeginUpdate. Otherwise the calls of
// SuspendRecordRefresh and ResumeRecordRefresh no longer pair up, although the counter does.
void TDM_CustomDatCat0::EndUpdate(bool lockFields)
{
    --FUpdateCount;
    if (lockFields)
        ResumeRecordRefresh();
}

// ------------------------------------------------------------------ TDM_CustomDatCat

TDM_CustomDatCat::TDM_CustomDatCat(QObject *owner)
    : TDM_CustomDatCat0(owner)
{
    FCat = new TCat(this);
    FCat->setObjectName(QStringLiteral("Cat"));
    FCat->SetCaption(QStringLiteral("Katalog"));
    FCat->SetAllowDuplicates(false);
    // These two values hold only until LoadSettings, which reads both settings with true as the
    // fallback.
    FCat->SetSelectEx(false);
    FCat->SetViewEx(false);
    FIndCat = new TIndCat(this);
    FIndCat->setObjectName(QStringLiteral("IndCat"));
    FCat->SetIndCat(FIndCat);
    const TCatDisplayOptions options = CatOption(voInfoItemBtn) | CatOption(voInfoProdBtn) | CatOption(voSelProd)
                                       | CatOption(voSeltyp) | CatOption(voProd);
    FCatDlg = new TCatDlg(this);
    FCatDlg->setObjectName(QStringLiteral("CatDlg"));
    FCatDlg->SetOptions(options);
    FIndCatDlg = new TCatDlg(this);
    FIndCatDlg->setObjectName(QStringLiteral("IndCatDlg"));
    FIndCatDlg->SetOptions(options);
    FCatManDlg = new TCatManagerDlg(this);
    FCatManDlg->setObjectName(QStringLiteral("CatManDlg"));
    FCatManDlg->SetSelNoLimit(48);
    FIndCatManDlg = new TCatManagerDlg(this);
    FIndCatManDlg->setObjectName(QStringLiteral("IndCatManDlg"));
    FIndCatManDlg->SetSelNoLimit(48);
    for (TCatManagerDlg *dlg : {FCatManDlg, FIndCatManDlg}) {
        dlg->SetDesCaption(QStringLiteral("Wybrane elementy"));
        dlg->SetSourCaption(QStringLiteral("Dostępne elementy"));
        dlg->StoreSize = true;
    }
    FCat->SetEditCatDlg(FCatDlg);
    FCat->SetSelectCatDlg(FCatDlg);
    FCat->SetViewCatDlg(FCatDlg);
    FCat->SetCatManagerDlg(FCatManDlg);
    FIndCat->SetSelectCatDlg(FIndCatDlg);
    FIndCat->SetViewCatDlg(FIndCatDlg);
    FIndCat->SetCatManagerDlg(FIndCatManDlg);
    FRecord = new TQXDBRecord(this);
    FRecord->setObjectName(QStringLiteral("R_CatItem"));
    FCalcParams = new TQXDBRecord(this);
    FCalcParams->setObjectName(QStringLiteral("R_CalcParams"));
    FSelections = new TLookUpGroup(this);
    FSelections->setObjectName(QStringLiteral("LUpG_AllSelections"));
    FSelectPullDown = new TCatLookUp(this);
    FSelectPullDown->setObjectName(QStringLiteral("LUp_SelectPullDown"));
    // The list looks its symbols up in the index catalogue, the same one that FillSelectPullDown
    // lists them from.
    FSelectPullDown->SetCat(FIndCat);

    TD_CatItems = new TDBTabData(this);
    TD_CatItems->setObjectName(QStringLiteral("TD_CatItems"));
    TD_CatItems->SetRowMask(KRowMask);
    TD_CatItems->OnGetCount = [this](QObject *, qint32 &count) { count = TD_CatItemsGetCount(); };
    TD_CatItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = TD_CatItemsGetRecordLinkedObject(row);
    };
    TD_CatItems->OnInsRow = [this](QObject *, qint32 row, bool &done) { done = TD_CatItemsInsRow(row); };
    TD_CatItems->OnDelRow = [this](QObject *, qint32 row, bool &done) { done = TD_CatItemsDelRow(row); };
    TD_CatItems->SetQXDBRecord(FRecord);

    FCat->OnInsertItemQuery = [](QObject *, TCatItem *, bool &canDoIt) { canDoIt = true; };
    FCat->OnGetDataFromControls = [this](QObject *, bool &modified) {
        return CatGetDataFromControls(nullptr, modified, 0, false);
    };
    // A symbol asked of the index catalogue is answered with the item of FCat, so both catalogues
    // lead to the same item.
    FIndCat->OnFindCatItemEx = [this](const QString &symbol, const QString &pipeSymbol, TCatItem *&item) {
        item = IndCatFindCatItemEx(symbol, pipeSymbol);
    };
}

void TDM_CustomDatCat::LoadSelections(TObjectStream &stream)
{
    FSelections->LoadFromStream(stream);
}

void TDM_CustomDatCat::StoreSelections(TObjectStream &stream)
{
    FSelections->StoreToStream(stream);
}

void TDM_CustomDatCat::ClearData(bool emptySelections)
{
    // Only Cat: modules with companion catalogues clear those their own way.
    TDM_CustomDatCat::ClearCatalogues();
    if (!emptySelections)
        return;
    // Catalogue look-ups keep a selection besides their entries, so they need both calls; the
    // other look-ups only have Clear.
    for (int i = 0; i < FSelections->Count(); ++i)
        if (TCustomLookUp *lookUp = FSelections->LookUp(i)) {
            if (auto *catLookUp = qobject_cast<TCatLookUp *>(lookUp))
                catLookUp->ClearSelection();
            lookUp->Clear();
        }
}

void TDM_CustomDatCat::SetSelectionsDefaultItems(const TCatLookUp::TDefaultTypeSource &source)
{
    for (int i = 0; i < FSelections->Count(); ++i)
        if (auto *catLookUp = qobject_cast<TCatLookUp *>(FSelections->LookUp(i)))
            catLookUp->SetDefaultTypeSource(source);
}

// Run this once the module has its object name and the record has its fields. LoadSettings builds
// its sections from the name, and InstallCatItemHandlers finds the fields by theirs; a field that
// is added later gets no handler here.
void TDM_CustomDatCat::DataModuleCreate()
{
    if (const qint32 code = GetClipboardFormatCode())
        FCat->RegisterClipboardFormat(code, QString(), QString());
    FCat->SetMaxSymbolLength(512);
    LoadSettings();
    InstallCatItemHandlers();
}

// A handler that is already set stays, so a module can install its own beforehand, and a second
// call changes nothing. Fields that the record lacks are passed over.
void TDM_CustomDatCat::InstallCatItemHandlers()
{
    if (TCustomQXField *symbol = FRecord->FindFieldByName(QStringLiteral("PF_Symbol"))) {
        if (!symbol->OnCheckText)
            symbol->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                         quint8 &result, bool &useDefaultProc) {
                // PF_SymbolCheckText runs the field's own type check itself, so the default check
                // is switched off here.
                useDefaultProc = false;
                result = PF_SymbolCheckText(field, showErrMsg, text, strict);
            };
        if (!symbol->OnChange)
            symbol->OnChange = [this](TCustomQXField *field) { PF_SymbolChange(field); };
    }
    for (const char *name : {"PF_Description", "PF_Producer", "PF_Typ"})
        if (TCustomQXField *field = FRecord->FindFieldByName(QString::fromLatin1(name)); field && !field->OnChange)
            field->OnChange = [this](TCustomQXField *sender) { OnChangeCheckCurrentItem(sender); };
}

// A module named "Pipes" keeps its settings under "Cat\Pipes" and those of its index catalogue
// under "IndCat\Pipes". Renaming the module therefore loses touch with the stored settings.
QString TDM_CustomDatCat::CatSettingsSection() const
{
    return QStringLiteral("Cat\\") + objectName();
}

QString TDM_CustomDatCat::IndCatSettingsSection() const
{
    return QStringLiteral("IndCat\\") + objectName();
}

namespace {
constexpr quint8 KCatSettingsKind = skUserVersion;

void ReadCatSettings(TCustomCat &cat, const QString &section)
{
    cat.SetSelectEx(ReadSettingBool(section, QStringLiteral("SelectEx"), KCatSettingsKind, true));
    cat.SetViewEx(ReadSettingBool(section, QStringLiteral("ViewEx"), KCatSettingsKind, true));
    cat.SetInitialDir(ReadSettingStr(section, QStringLiteral("InitialDir"), KCatSettingsKind, UserCatalogueFolder()));
}

void WriteCatSettings(const TCustomCat &cat, const QString &section)
{
    WriteSettingBool(cat.GetSelectEx(), section, QStringLiteral("SelectEx"), KCatSettingsKind);
    WriteSettingBool(cat.GetViewEx(), section, QStringLiteral("ViewEx"), KCatSettingsKind);
    WriteSettingStr(cat.GetInitialDir(), section, QStringLiteral("InitialDir"), KCatSettingsKind);
}
} // namespace

void TDM_CustomDatCat::LoadSettings()
{
    ReadCatSettings(*FCat, CatSettingsSection());
    ReadCatSettings(*FIndCat, IndCatSettingsSection());
}

void TDM_CustomDatCat::StoreSettings()
{
    WriteCatSettings(*FCat, CatSettingsSection());
    WriteCatSettings(*FIndCat, IndCatSettingsSection());
}

TDM_CustomDatCat::~TDM_CustomDatCat()
{
    // The record lets go of its item while both still exist; as children of the module they are
    // deleted only after this body, by the QObject base class.
    if (FRecord)
        FRecord->LinkObject(nullptr);
}

void TDM_CustomDatCat::ClearCatalogues()
{
    // The link is cut before the catalogue is emptied, so that the record does not go on pointing
    // to one of its items.
    FRecord->LinkObject(nullptr);
    FCat->Clear(false);
}

// Keeps bit 11 of the options, the mask 2048, and clears the rest: options of 2051 become 2048,
// and options of 3 become 0.
void TDM_CustomDatCat::ResetItemOptions()
{
    for (qint32 i = 0; i < FCat->GetCount(); ++i)
        if (TCatItem *item = FCat->GetCatItem(i))
            item->SetOptions(item->GetOptions() & (quint64(1) << KKeptOption));
}

QString TDM_CustomDatCat::CatalogueFile() const { return QDir(CatalogueDataFolder()).filePath(FCat->GetFileName()); }

QString TDM_CustomDatCat::UserCatalogueFile() const
{
    return QDir(UserCatalogueFolder()).filePath(FCat->GetFileName());
}

void TDM_CustomDatCat::OpenIndexedCatalogue(bool sorted)
{
    // The file is read through the index catalogue, although its name comes from FCat.
    FIndCat->Clear(false);
    FCat->SetSorted(sorted);
    // The user's copy, once there is one, stands for the installed file.
    const QString user = UserCatalogueFile();
    // The test for an empty name matters: the path would then be the user's folder itself, which
    // QFile::exists accepts as existing.
    const QString file = !FCat->GetFileName().isEmpty() && QFile::exists(user) ? user : CatalogueFile();
    const QString keep = FCat->GetFileName();
    FIndCat->LoadFromFile(file, &GetFileVerInfo(), sorted, true);
    // FCat must keep the name it had before the load, because both folders are joined to it on the
    // next call. QDir::filePath returns an absolute name unchanged, so with a full path here the
    // choice between the two folders would be lost.
    FCat->SetFileName(keep);
    // The index is refreshed once the load is done, and the size test after it counts the loaded
    // entries.
    FIndCat->RefreshIndex();
    if (FIndCat->GetCount() > KLargeCatalogue)
        FIndCat->LargeCatalogueHook();
}

void TDM_CustomDatCat::LoadCatalogue(bool sorted)
{
    // The index catalogue is emptied even when FCat is loaded already and the method returns at
    // the next test.
    FIndCat->Clear(false);
    if (!FCat->NeedsLoading())
        return;
    const QString user = UserCatalogueFile();
    const QString file = !FCat->GetFileName().isEmpty() && QFile::exists(user) ? user : CatalogueFile();
    const QString name = FCat->GetFileName();
    FCat->LoadFromFile(file, &GetFileVerInfo(), sorted, true);
    FCat->SetFileName(name);
    FCat->RefreshIndex();
}

bool TDM_CustomDatCat::StoreCatalogue(bool unicode)
{
    // A catalogue that is not loaded, or whose load failed, would overwrite the file with a partial one.
    if (FCat->NeedsLoading() || FCat->GetLoadFailed() || FCat->GetFileName().trimmed().isEmpty())
        return false;
    QDir().mkpath(UserCatalogueFolder());
    const QString name = FCat->GetFileName();
    const bool ok = FCat->StoreToFile(UserCatalogueFile(), &GetFileVerInfo(), unicode);
    // As after loading, the name is put back so that later paths are built from the same name as
    // before.
    FCat->SetFileName(name);
    return ok;
}

// Writes only the items that are not predefined, by way of a temporary catalogue: of five items
// with two predefined ones, at most three reach the file. FCat itself is only read. False means
// that nothing could be stored, which includes a catalogue that is not loaded or has no file name.
bool TDM_CustomDatCat::StoreUserCopy()
{
    if (FCat->NeedsLoading() || FCat->GetLoadFailed() || FCat->GetFileName().trimmed().isEmpty())
        return false;
    TCat copy;
    copy.SetSorted(false);
    for (qint32 i = 0; i < FCat->GetCount(); ++i) {
        TCatItem *item = FCat->GetCatItem(i);
        if (!item || item->GetPredefinied())
            continue;
        auto *itemCopy = static_cast<TCatItem *>(item->MakeCopy());
        // The copy is detached from any owner before the temporary catalogue takes it over.
        itemCopy->AssignOwnerCat(nullptr);
        // A negative result means that the copy was not taken in, so it still belongs to this
        // method and has to be deleted here.
        if (copy.AddItem(itemCopy, false) < 0)
            delete itemCopy;
    }
    const QString target = UserCatalogueFile();
    if (!QDir().mkpath(UserCatalogueFolder())) {
        ErrorBoxFmt(TextStoringFailed, {target, QString()});
        return false;
    }
    // StoreToFile reports its own failures (3218); the edited catalogue stays as it is.
    return copy.StoreToFile(target, &GetFileVerInfo(), true);
}

// Null when the record has no linked object, and also when the linked object is not a catalogue
// item.
TCatItem *TDM_CustomDatCat::GetCurrentCatItem() const { return dynamic_cast<TCatItem *>(FRecord->LinkedObject()); }

void TDM_CustomDatCat::LinkCatItem(TCatItem *item) { FRecord->LinkObject(item); }

TCatItem *TDM_CustomDatCat::FindBySymbol(const QString &symbol) const { return FCat->FindBySymbol(symbol, true); }

TCatItem *TDM_CustomDatCat::FindByDisplaySymbol(const QString &symbol) const
{
    return FCat->FindByDisplaySymbol(symbol, true);
}

// ------------------------------------------------------------------ the edited item

void TDM_CustomDatCat::PushCatItemLink() { FRecord->PushLinkedObject(); }

void TDM_CustomDatCat::PopCatItemLink() { FRecord->PopLinkedObject(); }

bool TDM_CustomDatCat::CheckCatItemFields() { return FRecord->CheckControlTexts(false); }

void TDM_CustomDatCat::FireCatItemChanges(QObject *) { FRecord->FireChangeEvents(); }

// The linked item may belong to another catalogue than FCat, and then that one decides. FCat
// answers when there is no item or when the item has no owner.
bool TDM_CustomDatCat::IsEditMode() const
{
    const TCatItem *item = GetCurrentCatItem();
    const TCustomCat *cat = item && item->GetOwnerCat() ? item->GetOwnerCat() : FCat;
    return cat->IsEditMode();
}

// Does nothing during an update. CheckCurrentItemWith opens one itself, so a field that changes
// while it runs cannot start a nested check through OnChangeCheckCurrentItem.
void TDM_CustomDatCat::CheckCurrentItem()
{
    if (!IsUpdating() && IsEditMode())
        CheckCurrentItemWith(true);
}

// Skips the tests of CheckCurrentItem on purpose: CalcCurrentItem calls it inside its own update,
// where CheckCurrentItem would return at once.
void TDM_CustomDatCat::CheckCurrentItemResults()
{
    CheckCurrentItemWith(false);
}

// Data is handed on to the check hook: true for the check of the input, false for the check after
// a calculation. Without a linked item nothing happens, and the error level is not shown anew
// either.
void TDM_CustomDatCat::CheckCurrentItemWith(bool data)
{
    TCatItem *item = GetCurrentCatItem();
    if (!item)
        return;
    {
        PushCatItemLink();
        BeginUpdate(true);
        // The link is restored before the update ends, so the refresh resumes with the right item
        // in the record. The guard also does this when a check throws.
        const auto restore = qScopeGuard([this] {
            PopCatItemLink();
            EndUpdate(true);
        });
        // The answer is not used here: the hook runs even when a field text is refused.
        CheckCatItemFields();
        if (const auto &check = CatItemCheckHooks().CheckItem)
            check(item, data);
    }
    // Called outside the block above, when the link is back and the update is closed.
    if (const auto &show = CatItemCheckHooks().ShowWorstItemErrorLevel)
        show();
}

// Checks the input, calculates the item and then checks the results. It does nothing without an
// item, inside an update or while the whole project is being checked.
void TDM_CustomDatCat::CalcCurrentItem()
{
    TCatItem *item = GetCurrentCatItem();
    if (!item || IsUpdating() || WholeProjectCheckRuns())
        return;
    // Guards run in reverse order, so this one comes last: the update is closed first, then the
    // error level and the state of the item are shown.
    const auto after = qScopeGuard([this] {
        if (const auto &show = CatItemCheckHooks().ShowWorstItemErrorLevel)
            show();
        ShowNotUpdatedState();
    });
    // This has to come before BeginUpdate, since it returns without checking while an update is
    // open.
    CheckCurrentItem();
    BeginUpdate(true);
    const auto end = qScopeGuard([this] { EndUpdate(true); });
    item->CalcItem();
    CheckCurrentItemResults();
}

void TDM_CustomDatCat::RecalcCurrentItem()
{
    // Tested before the refresh mode is touched, so that the mode changes only when there is
    // something to calculate.
    if (WholeProjectCheckRuns() || !GetCurrentCatItem())
        return;
    const quint8 saved = TableRefreshMode();
    SetTableRefreshMode(KTablesRepaintOnly);
    // The earlier mode is put back on every way out. It is the saved value and not a fixed one, so
    // a caller that has set a mode of its own gets it back.
    const auto restore = qScopeGuard([saved] { SetTableRefreshMode(saved); });
    CalcCurrentItem();
}

// Repaints the record's views in any case, then marks an item that is not updated: its marker
// field turns red and visible, and the producer field turns red too. For other items, or with no
// item, both get their plain colours and the marker is hidden. A record without the marker field
// leaves the producer's colour alone.
void TDM_CustomDatCat::ShowNotUpdatedState()
{
    FRecord->RefreshViews(-1, false);
    TCustomQXField *notUpdated = FRecord->FindFieldByName(QStringLiteral("PF_NotUpdated"));
    if (!notUpdated)
        return;
    TCustomQXField *producer = FRecord->FindFieldByName(QStringLiteral("PF_Producer"));
    const TCatItem *item = GetCurrentCatItem();
    const bool marked = item && item->GetNotUpdated();
    notUpdated->SetBackGroundColor(marked ? QXColors::clRed : KBtnFace);
    if (producer)
        producer->SetBackGroundColor(marked ? QXColors::clRed : QXColors::clWindow);
    notUpdated->SetVisible(marked);
}

void TDM_CustomDatCat::OnChangeCheckCurrentItem(TCustomQXField *)
{
    CheckCurrentItem();
    // The description's controls are updated even when the check above was skipped, for example
    // during an update.
    if (TCustomQXField *description = FRecord->FindFieldByName(QStringLiteral("PF_Description")))
        description->UpdateControls();
}

// Returns 0 for an accepted text, else the code of the first check that refused it. The field's
// own type check goes first, and the symbol is compared with others only after that. A read-only
// field is accepted unchecked, and so is an item without a catalogue once its type check has
// passed.
quint8 TDM_CustomDatCat::PF_SymbolCheckText(TCustomQXField *field, bool showErrMsg, const QString &text, bool strict)
{
    if (!field || field->GetReadOnly())
        return 0;
    const quint8 own = field->CheckTextByType(text, strict, showErrMsg);
    if (own != 0)
        return own;
    TCatItem *item = GetCurrentCatItem();
    TCustomCat *cat = item ? item->GetOwnerCat() : nullptr;
    if (!cat)
        return 0;
    // Catalogues can be chained, so the uniqueness check starts from the first one of the chain
    // and not from the one that owns the item.
    while (cat->GetPrevCat())
        cat = cat->GetPrevCat();
    // Blanks at the ends do not count: " A1 " is checked as "A1". The edited item is passed along
    // with its symbol.
    const quint8 result = quint8(cat->CheckSymbolUnique(text.trimmed(), item));
    if (result != 0 && showErrMsg)
        ReportCheckResult();
    return result;
}

// Mode 2 only checks the texts, posts nothing and leaves modified alone. Mode 1 checks and posts
// only when all is accepted; any other mode, such as the 0 that FCat's event passes, posts
// unchecked. An item that is given becomes the linked one first, in every mode, and stays linked
// afterwards.
bool TDM_CustomDatCat::CatGetDataFromControls(TCatItem *item, bool &modified, qint32 validateMode, bool showErrMsg)
{
    if (item)
        LinkCatItem(item);
    if (validateMode == 2)
        return FRecord->CheckControlTexts(showErrMsg);
    if (validateMode == 1 && !FRecord->CheckControlTexts(showErrMsg))
        return false;
    // Whether something was typed is found out before posting, while the controls still hold their
    // edits. The search ends with the first field that has an edited control; read-only fields do
    // not count.
    bool edited = false;
    for (int i = 0; i < FRecord->GetFieldCount() && !edited; ++i)
        if (const TCustomQXField *field = FRecord->GetField(i); field && !field->GetReadOnly())
            for (const TQXDBControl *control : field->Controls())
                edited = edited || (control && control->HasEditedText());
    FRecord->PostControlEdits();
    // Only ever raises the flag: a caller that passes true keeps it, even when nothing was typed.
    modified = modified || edited;
    return true;
}

TCatItem *TDM_CustomDatCat::IndCatFindCatItemEx(const QString &symbol, const QString &) const
{
    return FindBySymbol(symbol);
}

qint32 TDM_CustomDatCat::TD_CatItemsGetCount() const { return FCat->GetCount(); }

// Null for a row outside the catalogue; TD_CatItemsDelRow relies on this as its range check.
TCatItem *TDM_CustomDatCat::TD_CatItemsGetRecordLinkedObject(qint32 row) const
{
    return row >= 0 && row < FCat->GetCount() ? FCat->GetCatItem(row) : nullptr;
}

bool TDM_CustomDatCat::TD_CatItemsInsRow(qint32 row)
{
    // A row equal to the count is allowed and appends: with three items, rows 0 to 3 are accepted
    // and row 4 is refused. Without a handler that supplies new items no row can be inserted.
    if (row < 0 || row > FCat->GetCount() || !FCat->OnGetNewItem)
        return false;
    TCatItem *item = nullptr;
    FCat->OnGetNewItem(FCat, item);
    if (!item)
        return false;
    FCat->InsertItemAt(row, item);
    return true;
}

bool TDM_CustomDatCat::TD_CatItemsDelRow(qint32 row)
{
    TCatItem *item = TD_CatItemsGetRecordLinkedObject(row);
    if (!item)
        return false;
    // The record must drop the item before it is freed, or it would keep a pointer to a deleted
    // object.
    if (FRecord->LinkedObject() == item)
        FRecord->LinkObjectSilently(nullptr);
    FCat->FreeItemAt(row);
    return true;
}

// ------------------------------------------------------------------ the catalogue windows

bool TDM_CustomDatCat::EditCatalogue(const QString &symbol, QWidget *control, QString &result, QObject *data)
{
    // The catalogue is loaded on first use, so the first call can take longer than later ones.
    if (FCat->NeedsLoading())
        LoadCatalogue(false);
    FCat->SetDisplayMode(cdmEditItems);
    // The result starts as the given symbol, and the dialog receives it in that form.
    result = symbol;
    const bool chosen = FCat->ExecuteEditDlg(control, data, result);
    // Stored whether or not a symbol was chosen, since items may have been edited either way. The
    // return value tells only about the choice, not whether storing worked.
    StoreUserCopy();
    return chosen;
}

bool TDM_CustomDatCat::EditCatalogueForField(const QString &symbol, const TSymbolCallback &callback)
{
    if (FCat->NeedsLoading())
        LoadCatalogue(false);
    // This result stays local; the caller gets the symbol through the callback alone, which may be
    // empty.
    QString result;
    return FCat->ExecuteEditDlgForField(symbol, nullptr, result, [&callback](TCustomCat *, const QString &chosen) {
        if (callback)
            callback(chosen);
    });
}

bool TDM_CustomDatCat::ExecuteSelectDlg(const QString &symbol, QString &result)
{
    // The catalogue's current item is reset after the dialog, however it ends.
    const auto unselect = qScopeGuard([this] { FCat->SetCurrentItem(nullptr); });
    return FCat->ExecuteSelectDlg(symbol, nullptr, result, 0, 0, nullptr);
}

bool TDM_CustomDatCat::SelectFromSymbolList(const QString &symbol, const QStringList &symbols,
                                            const TSymbolCallback &callback)
{
    FCat->SetDisplayMode(cdmSelectItem);
    QString result;
    return FCat->ExecuteSelectFromListForField(symbol, symbols, result,
                                               [&callback](TCustomCat *, const QString &chosen) {
                                                   if (callback)
                                                       callback(chosen);
                                               });
}

// ------------------------------------------------------------------ the pull-down list

namespace {

// The look-up's entries become the items of the symbols; none for no symbols.
void FillLookUpWithSymbols(TCatLookUp &lookUp, const QStringList &symbols)
{
    lookUp.ClearSelection();
    for (const QString &symbol : symbols)
        lookUp.AddBySymbol(symbol);
    // The selection decides here, not the symbol list: if no symbol led to an entry, the list is
    // emptied instead of filled.
    if (lookUp.Selection().isEmpty())
        lookUp.Clear();
    else
        lookUp.FillFromSelection();
}

void DropDown(TCatLookUp &lookUp, QObject *control, const TDM_CustomDatCat::TSymbolCallback &callback,
              const QString &text)
{
    // The callback is captured by value, so the list can still call it after this function has
    // returned.
    lookUp.PullDown(
        control, TReturnStr::rsCaption,
        [callback](QObject *, const QString &chosen, const QString &) {
            if (callback)
                callback(chosen);
        },
        text, nullptr);
}

} // namespace

// Returns the number of entries in the list. If the producer's entries number exactly fullCount,
// the list is filled again for all producers: with fullCount 4 and four hits for the producer, the
// second fill replaces the first and its count is returned. A blank producer means no restriction
// and a single fill.
qint32 TDM_CustomDatCat::FillSelectPullDown(qint32 fullCount, const QString &producer, quint32 excluded,
                                            quint32 required, const TIntSet *types)
{
    const auto fill = [&](const QString &onlyProducer) {
        QStringList producers;
        if (!onlyProducer.trimmed().isEmpty())
            producers << onlyProducer.trimmed();
        QStringList symbols;
        FIndCat->ListSymbols(symbols, types, producers.isEmpty() ? nullptr : &producers, required, excluded);
        FillLookUpWithSymbols(*FSelectPullDown, symbols);
        // Counts what the look-up has taken in, which need not equal the number of symbols listed.
        return qint32(FSelectPullDown->Selection().size());
    };
    qint32 count = fill(producer);
    if (count == fullCount && !producer.trimmed().isEmpty())
        count = fill(QString());
    return count;
}

void TDM_CustomDatCat::PopupSelectList(QObject *control, qint32 fullCount, const QString &producer, quint32 excluded,
                                       quint32 required, const TSymbolCallback &callback, const TIntSet *types,
                                       const QString &text)
{
    // All pop-ups share one look-up, so each fill replaces the entries of the one before.
    FillSelectPullDown(fullCount, producer, excluded, required, types);
    DropDown(*FSelectPullDown, control, callback, text);
}

void TDM_CustomDatCat::PopupSelectListForTypes(QObject *control, qint32 fullCount, const QString &producer,
                                               quint32 excluded, quint32 required, const TSymbolCallback &callback,
                                               const QList<qint32> &types, const QString &text)
{
    // The set lives only in this call. That is enough, because it is read while the list is being
    // filled and not after it opens. An empty list of types arrives as an empty set, not as a null
    // pointer.
    TIntSet set;
    for (qint32 type : types)
        set.Include(type);
    PopupSelectList(control, fullCount, producer, excluded, required, callback, &set, text);
}

void TDM_CustomDatCat::PopupSymbolList(QObject *control, const TSymbolCallback &callback, const QStringList &symbols,
                                       const QString &text)
{
    // Here the caller's symbols are used as they are, without the producer, type and option
    // filters of FillSelectPullDown.
    FillLookUpWithSymbols(*FSelectPullDown, symbols);
    DropDown(*FSelectPullDown, control, callback, text);
}
