/*
 * Keeps the open project as an ordered list of registered parts and moves it between memory and
 * one file. Saving and loading run the parts through four passes in registration order, followed
 * by the drawings, which are found through a small position directory at the file's start.
 * Commands such as FileOpen stop the auto-save timer, ask about saving, and go through
 * CloseDocument, SetFileName and LoadDocument. FFileName, FUntitled, the calculation stamp and the
 * timer ticks are the shared state. Because SetFileName clears FUntitled, the flag has to be set
 * after the name.
 */
#include "project/document/CustomDat.h"

#include "catalogue/catalogues/CatCollection.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/items/DatObject.h"
#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/SafeSaving.h"
#include "lib/streams/ReadFailure.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextLayout.h"
#include "platform/WaitCursor.h"
#include "project/ProjectHooks.h"
#include "project/document/CustomDatItem.h"
#include "project/document/ProjectDrawingsSection.h"
#include "tables/DM_Printing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

namespace {
constexpr qint64 KTextLoadData = 68757;     // "Laden der Daten. !B%S!b"
constexpr qint64 KTextSaveData = 68758;     // "Speichern der Daten. !B%S!b"
constexpr qint64 KTextSkippedRecords = 519924;
constexpr qint64 KTextAskToSave = 68744;
constexpr qint64 KTextUntitled = 68960;     // "unbenannt"
constexpr qint64 KTextTemplate = 66552;     // "Standard"
constexpr qint64 KTextDataFolder = 66553;   // "Daten"
constexpr qint64 KTextOpenTitle = 68912;
constexpr qint64 KTextDataFiles = 68913;
constexpr qint64 KTextAllFiles = 68915;
constexpr qint64 KTextSaveTitle = 68931;
constexpr qint64 KTextOlderVersion = 200228;
constexpr qint32 KHelpOpen = 60000;
constexpr qint32 KHelpSave = 60010;
const QString KExtension = QStringLiteral(".zrg");

// A guarded pointer, so ProjectDocument() answers null before a document is created and again once
// it is destroyed. A newer document replaces an older one here.
QPointer<TDM_CustomDat> GDocument;
QString GCurrentFileName;

// Only forward slashes count, and the result has no trailing one: "C:/Data/House.zrg" gives
// "C:/Data", while a bare "House.zrg" gives an empty string.
QString FolderOf(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : fileName.left(slash);
}

// Replaces only the last suffix: "C:/Data/House.v2.zrg" with ".zre" becomes
// "C:/Data/House.v2.zre". A name without a suffix just gets the extension appended.
QString FileNameWithExtension(const QString &fileName, const QString &extension)
{
    const QFileInfo info(fileName);
    const QString folder = FolderOf(fileName);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + base + extension;
}
} // namespace

TDM_CustomDat *ProjectDocument() { return GDocument.data(); }

QString CurrentProjectFileName() { return GCurrentFileName; }

// Changes the global copy only; the document's own FFileName stays as it is.
// TDM_CustomDat::SetFileName writes both.
void SetCurrentProjectFileName(const QString &fileName) { GCurrentFileName = fileName; }

TDM_CustomDat::TDM_CustomDat(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_CustomDat"));
    FAutoSaveTimer = new QTimer(this);
    FAutoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
    FAutoSaveTimer->setInterval(KAutoSaveInterval);
    connect(FAutoSaveTimer, &QTimer::timeout, this, &TDM_CustomDat::AutoSaveTimerTimer);
    GDocument = this;
    if (const auto &install = ProjectHooks().InstallErrorListCallbacks) {
        // The error list may keep these call-backs longer than the document lives, so they capture
        // a guarded pointer and do nothing once it is null.
        const QPointer<TDM_CustomDat> self(this);
        install(
            [self](QObject *list, const TErrorItem *item) {
                if (self)
                    self->ErrorRowEntered(list, item);
            },
            [self](QObject *list, const TErrorItem *item) {
                if (self)
                    self->GoToErrorItem(list, item);
            });
    }
}

TDM_CustomDat::~TDM_CustomDat()
{
    // Only the document whose call-backs the list holds takes them back.
    if (const auto &install = ProjectHooks().InstallErrorListCallbacks; install && GDocument.data() == this)
        install({}, {});
    // The parts belong to their owners; the list only forgets them.
    FParts.clear();
}

// One static object serves loading and saving, so the pointer handed to a stream stays valid. Its
// write index is shared state, which SaveDocument sets before it creates the file.
TFileVerInfo &TDM_CustomDat::ProjectFileVerInfo()
{
    static TFileVerInfo info({QStringLiteral("ZRG--DAT2.00"), QStringLiteral("ZRG--DAT1.00")});
    return info;
}

// ------------------------------------------------------------------ parts

void TDM_CustomDat::RegisterPart(TDM_CustomDatItem *part)
{
    // The order of registration is the order within each load and store pass. The passes put no
    // marks between parts, so registering parts in another order changes the file layout.
    if (part)
        FParts.append(part);
}

TDM_CustomDatItem *TDM_CustomDat::Part(int index) const
{
    return index >= 0 && index < FParts.size() ? FParts[index].data() : nullptr;
}

// Fills the next free directory slot, then returns to where the stream was so that the part's data
// follow on. A slot is two 4-byte integers: with two slots used, the third pair goes to
// FDirectoryPosition + 16. Call it directly before storing the part, because the current position
// is what gets recorded.
void TDM_CustomDat::RegisterPartPosition(qint32 identifier, TObjectStream &stream)
{
    // The directory has a fixed size and the part data start right behind it; one entry more would
    // overwrite them.
    if (FDirectoryCount >= KDirectoryEntries)
        throw Exception(QStringLiteral("To many part positions to store"));
    const qint64 position = stream.GetPosition();
    stream.SetPosition(FDirectoryPosition + 8 * qint64(FDirectoryCount));
    stream.WriteInteger(identifier);
    stream.WriteInteger(qint32(position));
    stream.SetPosition(position);
    ++FDirectoryCount;
}

// ------------------------------------------------------------------ file name and main window

void TDM_CustomDat::SetFileName(const QString &fileName)
{
    // Besides storing the name, this marks the document as titled. Callers that want an untitled
    // document set FUntitled to true afterwards.
    FFileName = fileName;
    GCurrentFileName = fileName;
    FUntitled = false;
    if (FFileNameHolds == 0)
        AnnounceFileName();
}

// While the returned guard lives, SetFileName changes the name silently; when the last nested
// guard ends, the final name is announced once. Keep the guard in a named variable, or the hold
// ends at once. The return type is deduced, so this definition has to stay above its callers.
auto TDM_CustomDat::HoldFileNameAnnouncements()
{
    ++FFileNameHolds;
    return qScopeGuard([this] {
        if (--FFileNameHolds == 0)
            AnnounceFileName();
    });
}

void TDM_CustomDat::AnnounceFileName()
{
    const QString fileName = FFileName;
    if (QObject *main = GetMainForm())
        main->setProperty("windowTitle", ProgramTitleWithBuild() + QStringLiteral(" - ") + ShortenFileName60(fileName));
    // The next print to a file offers the project's name with the extension ".prn".
    if (TDM_Printing *printing = DM_Printing()) {
        // For "C:/Data/House.zrg" the offered print file is "C:/Data/House.prn"; an empty project
        // name clears the offer.
        const QFileInfo info(fileName);
        printing->LastPrintFileName = fileName.isEmpty()
                                          ? QString()
                                          : info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".prn");
    }
}

QObject *TDM_CustomDat::GetMainForm() const
{
    // A window set on the document itself takes precedence over the one from the hook. With
    // neither, the answer is null.
    if (FMainWindow)
        return FMainWindow.data();
    return ProjectHooks().GetMainForm ? ProjectHooks().GetMainForm() : nullptr;
}

TProjectMainWindow *TDM_CustomDat::MainWindowInterface() const
{
    // Casts across from QObject to the interface, so the result is null both without a main window
    // and with one that does not implement it. Callers have to test it.
    return dynamic_cast<TProjectMainWindow *>(GetMainForm());
}

void TDM_CustomDat::AddToRecentFiles(const QString &fileName)
{
    TProjectMainWindow *main = MainWindowInterface();
    if (main && main->HasRecentFiles() && !IsBlankText(fileName))
        main->AddToRecentFiles(fileName);
}

void TDM_CustomDat::RemoveFromRecentFiles(const QString &fileName)
{
    TProjectMainWindow *main = MainWindowInterface();
    if (main && main->HasRecentFiles())
        main->RemoveFromRecentFiles(fileName);
}

void TDM_CustomDat::EndUpdate()
{
    // Stops at zero, so a surplus call cannot drive the counter negative.
    if (FUpdateCount > 0)
        --FUpdateCount;
}

// ------------------------------------------------------------------ passes

void TDM_CustomDat::ClearPartsData()
{
    // The draw tool is reset while the drawings and the parts' data still exist, before either is
    // cleared.
    if (ProjectHooks().ResetDrawTool)
        ProjectHooks().ResetDrawTool();
    // The riser diagram goes first: its objects let go of the items that parts hold.
    if (TProjectDrawingsSection *drawings = ProjectDrawingsSection())
        drawings->ClearDrawings();
    for (const auto &part : std::as_const(FParts))
        if (part)
            part->ClearData(1);
}

void TDM_CustomDat::RecalculateAllFormulas()
{
    for (const auto &part : std::as_const(FParts))
        if (part)
            part->RecalculateFormulas();
}

void TDM_CustomDat::LoadParts1(TObjectStream &stream)
{
    for (const auto &part : std::as_const(FParts))
        if (part)
            part->LoadPart(stream);
    // Formulas are recalculated only after every part has read its first pass, and before the
    // second pass starts.
    RecalculateAllFormulas();
}

// Defines one member function per use, running one pass over the parts and skipping those that no
// longer exist. LoadParts1 is written out above because it also recalculates the formulas.
#define ZRG_PASS(Method, PartMethod)                                                                                  \
    void TDM_CustomDat::Method(TObjectStream &stream)                                                                 \
    {                                                                                                                 \
        for (const auto &part : std::as_const(FParts))                                                                \
            if (part)                                                                                                 \
                part->PartMethod(stream);                                                                             \
    }
ZRG_PASS(LoadParts2, LoadPart2)
ZRG_PASS(LoadParts3, LoadPart3)
ZRG_PASS(LoadParts4, LoadPart4)
ZRG_PASS(StoreParts1, StorePart)
ZRG_PASS(StoreParts2, StorePart2)
ZRG_PASS(StoreParts3, StorePart3)
ZRG_PASS(StoreParts4, StorePart4)
ZRG_PASS(StoreResultParts, StoreResultPart)
#undef ZRG_PASS

void TDM_CustomDat::AfterNewParts()
{
    SetCalculationStamp(0);
    for (const auto &part : std::as_const(FParts))
        if (part)
            part->AfterNewData();
}

// ------------------------------------------------------------------ calculation

void TDM_CustomDat::InitAllCalcData()
{
    // The list is created before the first InitCalcData and, in FreeAllCalcData, released after
    // the last FreeCalcData, so parts can rely on it in both calls. A second call replaces the
    // list by an empty one.
    FCalcList = std::make_unique<TObjectCollection>();
    for (const auto &part : std::as_const(FParts))
        if (part)
            part->InitCalcData();
}

void TDM_CustomDat::FreeAllCalcData()
{
    for (const auto &part : std::as_const(FParts))
        if (part)
            part->FreeCalcData();
    FCalcList.reset();
}

void TDM_CustomDat::SetAllUserVariables()
{
    for (const auto &part : std::as_const(FParts))
        if (part)
            part->SetUserVariables();
}

// ------------------------------------------------------------------ save

void TDM_CustomDat::WriteDocument(TObjectStream &stream)
{
    // The file body is the slot count, KDirectoryEntries pairs of zeros, the four passes and then
    // the drawings. The zeros reserve the room that RegisterPartPosition later fills in place;
    // unused slots stay zero. ReadDocument must be changed along with any change here.
    FDirectoryCount = 0;
    stream.WriteInteger(KDirectoryEntries);
    FDirectoryPosition = stream.GetPosition();
    for (qint32 i = 0; i < KDirectoryEntries; ++i) {
        stream.WriteInteger(0);
        stream.WriteInteger(0);
    }
    StoreParts1(stream);
    StoreParts2(stream);
    StoreParts3(stream);
    StoreParts4(stream);
    if (TProjectDrawingsSection *drawings = ProjectDrawingsSection()) {
        RegisterPartPosition(TProjectDrawingsSection::KDrawingsPartIdentifier, stream);
        drawings->StoreDrawings(stream);
    }
}

bool TDM_CustomDat::SaveDocument()
{
    const QString target = GetFileName();
    if (IsBlankText(target) || ReportReadOnlyFile(target))
        return false;
    // The main window gets its PreSave call before writing starts, so what it does there can still
    // reach the file.
    if (TProjectMainWindow *main = MainWindowInterface())
        main->PreSave();

    TFileVerInfo &info = ProjectFileVerInfo();
    info.SetWriteIndex(0);
    TWaitCursor cursor;
    FSaving = true;
    FDirectoryCount = 0;
    // Lowers the flag on every way out, including an exception. Left raised, it would make
    // CloseQuery refuse to close and would keep the auto-save from running.
    const auto done = qScopeGuard([this] { FSaving = false; });

    TSafeSaveOptions options;
    options.KeepBackup = ProjectOptionBackUpData();
    options.ReportWriteError = [](const QString &text) { ErrorBoxFmt(KTextSaveData, {text}); };
    const TSafeSaveResult result = SaveStreamSafely(
        target, [this](TObjectStream &stream) { WriteDocument(stream); }, options,
        [&info](const QString &temp) {
            return TObjectStream::CreateFile(KTextSaveData, temp, &info, fmCreate);
        });
    switch (result.Failure) {
    case TSafeSaveFailure::None:
        break;
    case TSafeSaveFailure::BackupFailed:
    case TSafeSaveFailure::ReplaceFailed:
        // The complete new file stays beside the target; the old file was kept.
        ErrorBoxFmt(KTextSaveData, {result.KeptFile});
        return false;
    default:
        return false;
    }
    // Reached only after a complete save; it also ends the untitled state and refreshes the window
    // title.
    SetFileName(target);
    return true;
}

// ------------------------------------------------------------------ load

std::unique_ptr<TObjectStream> TDM_CustomDat::OpenProjectStream(const QString &fileName)
{
    auto stream = TObjectStream::CreateFile(KTextLoadData, fileName, &ProjectFileVerInfo(), fmOpenRead);
    // Opening the stream has already dealt with the version header, so this position is where the
    // document body begins.
    FHeaderEnd = stream->GetPosition();
    return stream;
}

void TDM_CustomDat::ReadDocument(TObjectStream &stream)
{
    FDirectoryCount = 0;
    const qint32 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // Checks the slot count before looping over it. A count of 100 needs 800 bytes; with 500 left
    // the file is reported as truncated. The product is formed in 64 bits so that a huge count
    // cannot overflow, and a negative BytesLeft skips the size test.
    if (count < 0 || (left >= 0 && qint64(count) * 8 > left))
        throw EObjectStream(osTruncated, {stream.GetPosition(), qint64(count) * 8, qMax<qint64>(0, left)});
    FDirectoryPosition = stream.GetPosition();
    qint64 drawingsPosition = -1;
    for (qint32 i = 0; i < count; ++i) {
        const qint32 identifier = stream.ReadInteger();
        const qint32 position = stream.ReadInteger();
        // The first drawings entry with a usable position wins; other identifiers are read past,
        // since the parts are read in sequence and not by position.
        if (identifier == TProjectDrawingsSection::KDrawingsPartIdentifier && drawingsPosition < 0)
            drawingsPosition = position;
    }
    LoadParts1(stream);
    LoadParts2(stream);
    LoadParts3(stream);
    LoadParts4(stream);
    // The drawings follow pass 4; a file without them keeps empty drawings.
    TProjectDrawingsSection *drawings = ProjectDrawingsSection();
    if (drawingsPosition < 0 || !drawings)
        return;
    const qint64 here = stream.GetPosition();
    const qint64 rest = stream.BytesLeft();
    // The drawings may start only at or behind the end of pass 4 and before the end of the stream.
    // With here = 1000 and rest = 200, positions 1000 to 1199 are accepted. A gap is allowed and
    // skipped.
    if (drawingsPosition < here || (rest >= 0 && drawingsPosition >= here + rest))
        throw EObjectStream(osBadPosition, {drawingsPosition, here + qMax<qint64>(0, rest)});
    stream.SetPosition(drawingsPosition);
    drawings->LoadDrawings(stream);
}

// Loads the file whose name is already set, so SetFileName has to come first. Answers false when
// the designer declines an older file or reading fails; the document is then empty and not half
// loaded.
bool TDM_CustomDat::LoadDocument(bool showErrors)
{
    const auto announce = HoldFileNameAnnouncements();
    // Taken before the reset, which clears the stored name.
    const QString fileName = GetFileName();
    ResetDocument();
    SetFileName(fileName);

    bool refused = false;
    qint64 skipped = 0;
    std::exception_ptr failure;
    try {
        std::unique_ptr<TObjectStream> stream = OpenProjectStream(fileName);
        TWaitCursor cursor;
        TProjectProgressScope progress(KTextLoadData);
        BeginUpdate();
        const auto endUpdate = qScopeGuard([this] { EndUpdate(); });
        // The question about an older version is left out in silent mode and while a new untitled
        // document is being made from the template.
        if (!MessageSwitches().SilentMode && FNewUntitledCount == 0 && stream->ReadIndex() < 0
            && ConfirmQuestionBox(KTextOlderVersion) != mrYes) {
            refused = true;
        } else {
            // The tally runs on across loads, so only the difference belongs to this file: 12
            // before and 15 after means 3 skipped records.
            const qint64 skippedBefore = TCatCollection::SkippedTally();
            ReadDocument(*stream);
            skipped = TCatCollection::SkippedTally() - skippedBefore;
            // Closing checks the end mark and checksum of compressed data: a cut file fails here.
            stream->Close();
        }
    } catch (...) {
        // The exception is kept and handled after the block, when the stream, the wait cursor, the
        // progress display and the update bracket have been released. The message box therefore
        // does not appear under a wait cursor.
        failure = std::current_exception();
    }

    if (refused || failure) {
        InitEmptyDocument();
        if (failure && showErrors)
            ErrorBoxFmt(KTextLoadData, {FileReadFailureText(failure, fileName)});
    } else if (skipped > 0 && showErrors) {
        // Records of embedded catalogues that could not be read are kept as they are, and said.
        WarningBoxFmt(KTextSkippedRecords, {skipped});
    }
    RaiseCalculationStamp();
    SetFileName(GetFileName());
    return !refused && !failure;
}

// ------------------------------------------------------------------ document states

void TDM_CustomDat::ResetDocument()
{
    if (ProjectHooks().ResetDrawTool)
        ProjectHooks().ResetDrawTool();
    // The main window hears of the reset while the parts still hold their data.
    if (TProjectMainWindow *main = MainWindowInterface())
        main->DocumentReset();
    SetCalculationStamp(1);
    ClearDocument();
    // The project part's record holds the name; the reset empties it.
    FFileName.clear();
    GCurrentFileName.clear();
    RaiseCalculationStamp();
}

void TDM_CustomDat::ClearDocument()
{
    BeginUpdate();
    const auto endUpdate = qScopeGuard([this] { EndUpdate(); });
    ClearPartsData();
}

void TDM_CustomDat::InitEmptyDocument()
{
    ClearDocument();
    ResetDocument();
    // Sets the calculation stamp to 0, which is why the stamp is raised after it and not before.
    AfterNewParts();
    SetFileName(GetFileName());
    RaiseCalculationStamp();
}

void TDM_CustomDat::CloseDocument(bool closeChildren, bool skipRecentFiles)
{
    if (!skipRecentFiles) {
        // The name has to go to the recent files before the reset empties it. Both this and
        // closing the child windows are left out when skipRecentFiles is true, whatever
        // closeChildren says.
        if (!FUntitled)
            AddToRecentFiles(GetFileName());
        if (closeChildren)
            if (TProjectMainWindow *main = MainWindowInterface())
                main->CloseChildWindows();
    }
    try {
        TWaitCursor cursor;
        ClearDocument();
        ResetDocument();
    } catch (...) {
        // A clear that failed half way leaves parts of the old project behind: the designer has to
        // know before working on.
        ErrorBoxText(ExceptionText(std::current_exception()));
    }
}

// With number 2, "C:/Data/House.zrg" gives "C:/Data/unbenannt2.zrg". A reference without a folder
// gives "unbenannt 2.zrg", with a space.
QString TDM_CustomDat::UntitledFileName(const QString &reference, qint32 number)
{
    const QString folder = FolderOf(reference);
    const QString untitled = LoadNumberedText(KTextUntitled);
    if (IsBlankText(folder))
        return untitled + QLatin1Char(' ') + QString::number(number) + KExtension;
    return folder + QLatin1Char('/') + untitled + QString::number(number) + KExtension;
}

QString TDM_CustomDat::TemplateFileName()
{
    return ProjectCatalogueDataFolder() + LoadNumberedText(KTextTemplate) + KExtension;
}

void TDM_CustomDat::StartAutoSaveTimer()
{
    // Counting starts afresh, so any command that ends here puts the next automatic save off by a
    // full period.
    FAutoSaveTicks = 0;
    FAutoSaveTimer->start();
}

void TDM_CustomDat::OpenDocumentFile(const QString &fileName, bool showErrors)
{
    FAutoSaveTimer->stop();
    const auto restart = qScopeGuard([this] { StartAutoSaveTimer(); });
    const auto announce = HoldFileNameAnnouncements();
    CloseDocument(true, false);
    // The absolute path keeps the name valid if the working directory changes. An empty name is
    // passed on as it is, because QFileInfo does not define the absolute path of an empty one.
    SetFileName(fileName.isEmpty() ? fileName : QFileInfo(fileName).absoluteFilePath());
    LoadDocument(showErrors);
    // A refused or failed load has cleared the name, so the empty document is given an untitled
    // one, numbered from 1.
    if (FUntitled || IsBlankText(GetFileName())) {
        if (FUntitledNumber == 0)
            FUntitledNumber = 1;
        SetFileName(UntitledFileName(GetFileName(), FUntitledNumber));
        FUntitled = true;
    } else {
        SetFileName(QFileInfo(GetFileName()).absoluteFilePath());
    }
    // The open project is not listed among the recent files; CloseDocument adds it again when it
    // is closed.
    RemoveFromRecentFiles(GetFileName());
    StartAutoSaveTimer();
    CheckGeneralData();
}

// Loads the template with errors switched off, so a template that cannot be read quietly yields an
// empty document. The template's name is then replaced by an untitled one in the previous
// project's folder, and FUntitled sends the first save to the dialog, so the template is not
// overwritten.
void TDM_CustomDat::NewUntitledDocument()
{
    ++FNewUntitledCount;
    const auto lower = qScopeGuard([this] { --FNewUntitledCount; });
    const auto announce = HoldFileNameAnnouncements();
    ++FUntitledNumber;
    const QString previous = GetFileName();
    OpenDocumentFile(TemplateFileName(), false);
    SetFileName(previous);
    SetFileName(UntitledFileName(previous, FUntitledNumber));
    FUntitled = true;
    RemoveFromRecentFiles(GetFileName());
}

// ------------------------------------------------------------------ commands

bool TDM_CustomDat::AskToSave()
{
    const int answer = ConfirmCancelBoxFmt(KTextAskToSave, {QFileInfo(GetFileName()).fileName()});
    if (answer == mrYes) {
        FileSave();
        return true;
    }
    // Any answer but Yes and No (Cancel, Esc, boxes switched off) keeps the document.
    return answer == mrNo;
}

bool TDM_CustomDat::FileNew(bool skipQuestion)
{
    // The timer stays off while the question box is open, so no automatic save can start behind
    // it. The guard restarts it on every return, cancelled or not.
    FAutoSaveTimer->stop();
    const auto restart = qScopeGuard([this] { StartAutoSaveTimer(); });
    if (!skipQuestion && !AskToSave())
        return false;
    NewUntitledDocument();
    return true;
}

bool TDM_CustomDat::FileOpen()
{
    FAutoSaveTimer->stop();
    const auto restart = qScopeGuard([this] { StartAutoSaveTimer(); });
    if (!AskToSave())
        return false;
    QString fileName = GetFileName();
    if (!ExecuteOpenDocumentDialog(fileName))
        return false;
    OpenDocumentFile(fileName, true);
    return true;
}

bool TDM_CustomDat::FileOpenRecent(const QString &fileName)
{
    FAutoSaveTimer->stop();
    const auto restart = qScopeGuard([this] { StartAutoSaveTimer(); });
    if (!AskToSave())
        return false;
    OpenDocumentFile(fileName, true);
    return true;
}

void TDM_CustomDat::FileSave()
{
    if (FUntitled) {
        // FileSaveAs calls SaveDocument directly and not FileSave, so the two cannot call each
        // other in a circle.
        FileSaveAs();
        return;
    }
    FAutoSaveTimer->stop();
    const auto restart = qScopeGuard([this] { StartAutoSaveTimer(); });
    SaveDocument();
}

void TDM_CustomDat::FileSaveAs()
{
    FAutoSaveTimer->stop();
    const auto restart = qScopeGuard([this] { StartAutoSaveTimer(); });
    QString fileName = GetFileName();
    if (!ExecuteSaveDocumentDialog(fileName))
        return;
    SetFileName(fileName);
    // Companion files already lying beside the chosen name, such as the ".zre" diagnostics, belong
    // to whatever project had that name before.
    QFile::remove(FileNameWithExtension(fileName, QStringLiteral(".zre")));
    QFile::remove(FileNameWithExtension(fileName, QStringLiteral(".zr4")));
    SaveDocument();
}

bool TDM_CustomDat::ExecuteDocumentDialog(bool save, QString &fileName)
{
    if (!ProjectHooks().ExecuteFileDialog)
        return false;
    // The dialog works on a copy, so the caller's name stays unchanged when it is cancelled or no
    // dialog hook is installed.
    QString name = fileName;
    // A name without a folder is placed in the last used one: "unbenannt 1.zrg" with "D:/Projects"
    // stored becomes "D:/Projects/unbenannt 1.zrg". Without a stored folder, the data folder below
    // the program's is used.
    if (FolderOf(name).isEmpty()) {
        QString folder = ReadSettingStr(QStringLiteral("Path"), QStringLiteral("Data"), skUserEdition, QString());
        if (IsBlankText(folder))
            folder = ProjectProgramFolder() + QLatin1Char('/') + LoadNumberedText(KTextDataFolder);
        name = QDir(folder).filePath(name);
    }
    const QString filter = LoadNumberedText(KTextDataFiles) + QStringLiteral(" (*.zrg)|*.zrg|")
                           + LoadNumberedText(KTextAllFiles) + QStringLiteral(" (*.*)|*.*");
    const QString title = LoadNumberedText(save ? KTextSaveTitle : KTextOpenTitle);
    if (!ProjectHooks().ExecuteFileDialog(save, name, title, filter, QStringLiteral("zrg"), save ? KHelpSave : KHelpOpen))
        return false;
    fileName = name;
    // The value comes first here, unlike in ReadSettingStr, which starts with the section and key.
    // The absolute path makes sure that there is a folder to remember.
    WriteSettingStr(FolderOf(QFileInfo(name).absoluteFilePath()), QStringLiteral("Path"), QStringLiteral("Data"),
                    skUserEdition);
    return true;
}

bool TDM_CustomDat::ExecuteOpenDocumentDialog(QString &fileName) { return ExecuteDocumentDialog(false, fileName); }

bool TDM_CustomDat::ExecuteSaveDocumentDialog(QString &fileName) { return ExecuteDocumentDialog(true, fileName); }

void TDM_CustomDat::SaveProgramSettings()
{
    if (ProjectHooks().SaveProgramSettings)
        ProjectHooks().SaveProgramSettings();
}

bool TDM_CustomDat::CloseQuery()
{
    // Closing is refused while a save is still running, since the document is being written from
    // the parts.
    if (FSaving)
        return false;
    // With automatic saving switched on, the project is saved without a question.
    if (ProjectOptionTimerDataAutoSave()) {
        FileSave();
    } else if (!AskToSave()) {
        return false;
    }
    if (ProjectOptionConfigAutoSave())
        SaveProgramSettings();
    return true;
}

// ------------------------------------------------------------------ auto-save

void TDM_CustomDat::AutoSaveTimerTimer()
{
    // Ticks during a save, or while the option is off, are not counted.
    if (!ProjectOptionTimerDataAutoSave() || FSaving || FAutoSaving)
        return;
    ++FAutoSaveTicks;
    // The option counts timer ticks: with a value of 10, the first nine only raise the counter and
    // the tenth saves.
    if (FAutoSaveTicks < ProjectOptionAutoSaveTime())
        return;
    FAutoSaveTimer->stop();
    FAutoSaving = true;
    // FileSave restarts the timer itself, but this guard also covers an exception and lowers the
    // flag before counting begins again.
    const auto done = qScopeGuard([this] {
        FAutoSaving = false;
        StartAutoSaveTimer();
    });
    FileSave();
}
