/*
 * Builds the pieces of one catalogue data module and moves its catalogue between files and memory.
 * The constructor makes the editable catalogue, its index, dialogs, records and look-ups as
 * QObject children and wires them together; a derived module then calls DataModuleCreate. Loading
 * takes the file in the user's folder if there is one, else the installed one; storing writes only
 * to the user's folder. Both paths are put together from Cat's file name each time, so the methods
 * that load or store Cat put that name back afterwards.
 */
#include "catalogue/CatDataModule.h"

#include "lib/settings/SettingsStore.h"

#include "catalogue/CatDlg.h"
#include "catalogue/CustomCat.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/SafeSaving.h"
#include "lib/messages/MessageBoxes.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

constexpr qint64 TextStoringFailed = 68754; // "Speichern der Katalogdaten in die Datei !B%S!b."
// A bit number, not a mask.
constexpr int KKeptOption = 11;

QString &DataFolderSetting()
{
    // Empty means not set, and the default folder is used.
    static QString folder;
    return folder;
}

QString &UserFolderSetting()
{
    static QString folder;
    return folder;
}

} // namespace

QString CatalogueDataFolder()
{
    if (!DataFolderSetting().isEmpty())
        return DataFolderSetting();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Dane katalogowe ZRG"));
}

void SetCatalogueDataFolder(const QString &folder) { DataFolderSetting() = folder; }

QString UserCatalogueFolder()
{
    if (!UserFolderSetting().isEmpty())
        return UserFolderSetting();
    // Per user and per application: Qt builds this path from the organisation and application
    // names, so these must be set before the folder is asked for.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("Dane katalogowe ZRG"));
}

void SetUserCatalogueFolder(const QString &folder) { UserFolderSetting() = folder; }

// ------------------------------------------------------------------ TDM_CustomDatCat0

TDM_CustomDatCat0::TDM_CustomDatCat0(QObject *owner)
    : QObject(owner)
{
}

TDM_CustomDatCat0::~TDM_CustomDatCat0() = default;

// ------------------------------------------------------------------ TDM_CustomDatCat

TDM_CustomDatCat::TDM_CustomDatCat(QObject *owner)
    : TDM_CustomDatCat0(owner)
{
    FCat = new TCat(this);
    FCat->setObjectName(QStringLiteral("Cat"));
    FCat->SetCaption(QStringLiteral("Katalog"));
    FCat->SetAllowDuplicates(false);
    // These two hold only until LoadSettings, which gives true where no value is stored.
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
    // One dialog serves editing, selecting and viewing in Cat; IndCat has its own and gets no
    // dialog for editing here.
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
    FSelectPullDown->SetCat(FIndCat);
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
    for (int i = 0; i < FSelections->Count(); ++i)
        if (TCustomLookUp *lookUp = FSelections->LookUp(i)) {
            if (auto *catLookUp = qobject_cast<TCatLookUp *>(lookUp))
                catLookUp->ClearSelection();
            lookUp->Clear();
        }
}

void TDM_CustomDatCat::SetSelectionsDefaultItems(const TCatLookUp::TDefaultTypeSource &source)
{
    // Other kinds of look-up, and null ones, come out of the cast as null and are passed over.
    for (int i = 0; i < FSelections->Count(); ++i)
        if (auto *catLookUp = qobject_cast<TCatLookUp *>(FSelections->LookUp(i)))
            catLookUp->SetDefaultTypeSource(source);
}

void TDM_CustomDatCat::DataModuleCreate()
{
    // Virtual calls in a base constructor reach only the base version, so GetClipboardFormatCode
    // would give 0 there. LoadSettings needs the objectName, which is part of the section names.
    if (const qint32 code = GetClipboardFormatCode())
        FCat->RegisterClipboardFormat(code, QString(), QString());
    FCat->SetMaxSymbolLength(512);
    LoadSettings();
}

QString TDM_CustomDatCat::CatSettingsSection() const
{
    // An objectName of Pipes gives Cat\Pipes. Without a name, modules would share one section.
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
    // The default folder is fixed at the moment of reading; a later SetUserCatalogueFolder does
    // not change it.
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
    // The children are destroyed after this body, in ~QObject. Unlinking first keeps the record
    // from holding an item that went with its catalogue.
    if (FRecord)
        FRecord->LinkObject(nullptr);
}

void TDM_CustomDatCat::ClearCatalogues()
{
    // Unlinked first, since Clear frees the item the record may point to.
    FRecord->LinkObject(nullptr);
    FCat->Clear(false);
}

void TDM_CustomDatCat::ResetItemOptions()
{
    // The mask is 1 << 11 = 0x800: options of 0x0C05 become 0x800, options of 0x0005 become 0.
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
    FIndCat->Clear(false);
    FCat->SetSorted(sorted);
    // The user's copy, once there is one, stands for the installed file.
    const QString user = UserCatalogueFile();
    // With an empty file name the user path is the folder itself, which may exist; the first test
    // keeps it from being opened as a file.
    const QString file = !FCat->GetFileName().isEmpty() && QFile::exists(user) ? user : CatalogueFile();
    const QString keep = FCat->GetFileName();
    FIndCat->LoadFromFile(file, &GetFileVerInfo(), sorted, true);
    // A full path left in Cat would make both path methods return that path, as QDir::filePath
    // passes absolute names through.
    FCat->SetFileName(keep);
    FIndCat->RefreshIndex();
    if (FIndCat->GetCount() > KLargeCatalogue)
        FIndCat->LargeCatalogueHook();
}

void TDM_CustomDatCat::LoadCatalogue(bool sorted)
{
    // IndCat is emptied even when Cat is loaded already and nothing else happens.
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
    // As after a load, the name from before the call has to remain.
    FCat->SetFileName(name);
    return ok;
}

bool TDM_CustomDatCat::StoreUserCopy()
{
    if (FCat->NeedsLoading() || FCat->GetLoadFailed() || FCat->GetFileName().trimmed().isEmpty())
        return false;
    TCat copy;
    // Unsorted, so the copies are stored in the order they have in Cat.
    copy.SetSorted(false);
    for (qint32 i = 0; i < FCat->GetCount(); ++i) {
        TCatItem *item = FCat->GetCatItem(i);
        if (!item || item->GetPredefinied())
            continue;
        // MakeCopy gives a new object that nothing owns yet. Its link to an owner is cut before it
        // joins the other catalogue.
        auto *itemCopy = static_cast<TCatItem *>(item->MakeCopy());
        itemCopy->AssignOwnerCat(nullptr);
        // A negative result means the copy was not taken and still has to be deleted here.
        if (copy.AddItem(itemCopy, false) < 0)
            delete itemCopy;
    }
    const QString target = UserCatalogueFile();
    // The folder has to exist before StoreToFile, and its failure is reported here because
    // StoreToFile is then not reached.
    if (!QDir().mkpath(UserCatalogueFolder())) {
        ErrorBoxFmt(TextStoringFailed, {target, QString()});
        return false;
    }
    // StoreToFile reports its own failures (3218); the edited catalogue stays as it is.
    return copy.StoreToFile(target, &GetFileVerInfo(), true);
}

// Null when nothing is linked or the linked object is not a catalogue item.
TCatItem *TDM_CustomDatCat::GetCurrentCatItem() const { return dynamic_cast<TCatItem *>(FRecord->LinkedObject()); }

void TDM_CustomDatCat::LinkCatItem(TCatItem *item) { FRecord->LinkObject(item); }

TCatItem *TDM_CustomDatCat::FindBySymbol(const QString &symbol) const { return FCat->FindBySymbol(symbol, true); }

TCatItem *TDM_CustomDatCat::FindByDisplaySymbol(const QString &symbol) const
{
    return FCat->FindByDisplaySymbol(symbol, true);
}
