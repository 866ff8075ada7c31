/*
 * Keeps the calculation results as a list of modules that are cleared, loaded and stored together
 * through one root object. Loading opens the results file named after the project, skips its
 * directory and lets the modules read their parts one after another from the same stream, so
 * storing must walk them in the same order. FLoaded tells whether this object holds the data of a
 * file, while GResultsCurrent is shared by the whole program. EnsureResults serves code that needs
 * results: it loads on demand and clears the modules when loading fails.
 */
#include "results/CustomRes.h"

#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/SafeSaving.h"
#include "project/document/CustomDat.h"
#include "project/parts/PartFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "results/ResultModules.h"
#include "tables/PrintData.h"

#include <QFileInfo>

namespace {
// A guarded pointer, so DM_Res() answers null once this root is destroyed. A root constructed
// later takes the place of an earlier one.
QPointer<TDM_CustomRes> GRes;
bool GResultsCurrent = false;
constexpr qint32 KNoFormat = 2147483647;
} // namespace

TDM_CustomRes *DM_Res() { return GRes.data(); }

bool TDM_CustomRes::ResultsCurrent() { return GResultsCurrent; }
void TDM_CustomRes::SetResultsCurrent(bool value) { GResultsCurrent = value; }

TDM_CustomRes::TDM_CustomRes(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Res"));
    R_Res = NewPartRecord(this, "R_Res");
    PF_DataFileName = NewPartField<TDataStringField>(this, R_Res, "PF_DataFileName", QStringLiteral("Name der Datei mit Daten"));
    PF_CreationDateTime = NewPartField<TDataFloatField>(this, R_Res, "PF_CreationDateTime",
                                                        QStringLiteral("Erstellungsdatum und Uhrzeit"));
    PF_CreationDateTime->SetHint(QStringLiteral("Erstellungsdatum und Uhrzeit des Projekts."));
    PF_CreationDateTime->SetReadOnly(true);
    FinishPartRecord(R_Res);
    GroupPrintData = new TGroupPrintData(this);
    GroupPrintData->setObjectName(QStringLiteral("GroupPrintData"));
    GroupPrintData->JobTitle = QStringLiteral("- Wyniki obliczeń");
    GroupPrintData->SetHeader(QStringLiteral("!BWyniki obliczeń"));
    GRes = this;
}

TDM_CustomRes::~TDM_CustomRes() { FModules.clear(); }

// Null and already registered modules are ignored: a module listed twice would read its part of
// the stream twice and shift every part after it.
void TDM_CustomRes::RegisterModule(TDM_CustomResItem *module)
{
    if (module && !FModules.contains(module))
        FModules.append(module);
}

void TDM_CustomRes::UnregisterModule(TDM_CustomResItem *module) { FModules.removeAll(module); }

// Returns a copy without the modules destroyed in the meantime, whose QPointer has become null.
// Registering or unregistering during a walk over the copy does not disturb the loop.
QList<TDM_CustomResItem *> TDM_CustomRes::Modules() const
{
    QList<TDM_CustomResItem *> modules;
    for (const auto &module : FModules)
        if (module)
            modules.append(module.data());
    return modules;
}

void TDM_CustomRes::ClearResults()
{
    GResultsCurrent = false;
    FLoaded = false;
    for (TDM_CustomResItem *module : Modules())
        module->ClearResultData();
}

QString TDM_CustomRes::ResultsFileName(const QString &projectFileName)
{
    // Only the last suffix is replaced: "house.v2.abc" loses 3 characters and the dot and gives
    // "house.v2.zr4". A name without a suffix just gets ".zr4" appended.
    const QFileInfo info(projectFileName);
    const QString base = info.completeSuffix().isEmpty() ? projectFileName
                                                         : projectFileName.left(projectFileName.size() - info.suffix().size() - 1);
    return base + QStringLiteral(".zr4");
}

void TDM_CustomRes::LoadModules(TObjectStream &stream)
{
    const QList<TDM_CustomResItem *> modules = Modules();
    for (TDM_CustomResItem *module : modules)
        module->LoadResultData(stream);
    // The second pass starts when every module has read its data, so AfterLoad can rely on the
    // other modules too. If reading throws, no AfterLoad runs.
    for (TDM_CustomResItem *module : modules)
        module->AfterLoad();
}

void TDM_CustomRes::StoreModules(TObjectStream &stream)
{
    for (TDM_CustomResItem *module : Modules())
        module->StoreResultData(stream);
}

void TDM_CustomRes::LoadViewSettings(TObjectStream &stream)
{
    for (TDM_CustomResItem *module : Modules())
        module->LoadViewSettings(stream);
}

void TDM_CustomRes::StoreViewSettings(TObjectStream &stream)
{
    for (TDM_CustomResItem *module : Modules())
        module->StoreViewSettings(stream);
}

void TDM_CustomRes::LoadResults(bool showMessages)
{
    if (FLoaded)
        return;
    FFormatIndex = KNoFormat;
    const QString fileName = ResultsFileName(CurrentProjectFileName());
    try {
        std::unique_ptr<TObjectStream> stream = OpenResultsStream(fileName);
        ReadResultsStream(*stream);
        FFormatIndex = stream->ReadIndex();
        FLoaded = true;
        GResultsCurrent = true;
    } catch (const Exception &e) {
        // Modules read before the failure still hold their data here; EnsureResults is what clears
        // them afterwards.
        FLoaded = false;
        FFormatIndex = KNoFormat;
        if (showMessages)
            ErrorBoxFmt(KLoadResultsText, {e.Message()});
        return;
    }
    TDM_CustomResProject *record = DM_ResProject();
    TDM_CustomDatProject *project = DM_DatProject();
    // A differing calculation counter only brings a warning that names the creation time; the
    // results stay loaded.
    if (record && project && showMessages
        && project->PF_CalcCounter->GetAsInteger() != record->PF_CalcCounter->GetAsInteger())
        ErrorBoxFmt(KOldResultsText, {record->CreationDateTimeText()});
}

std::unique_ptr<TObjectStream> TDM_CustomRes::OpenResultsStream(const QString &fileName)
{
    return TObjectStream::CreateFile(KLoadResultsText, fileName, nullptr, fmOpenRead);
}

void TDM_CustomRes::ReadResultsStream(TObjectStream &stream)
{
    // A directory entry takes 8 bytes, so a count of 3 skips 24 bytes. StoreResults writes a count
    // of 0, which leaves nothing to skip.
    const quint8 count = stream.ReadByte();
    stream.ReadBytes(qint64(count) * 8);
    LoadModules(stream);
}

bool TDM_CustomRes::EnsureResults(bool showMessages)
{
    LoadResults(showMessages);
    if (FLoaded)
        return true;
    ClearResults();
    return false;
}

bool TDM_CustomRes::StoreResults(const QString &fileName)
{
    const QString target = fileName.isEmpty() ? ResultsFileName(CurrentProjectFileName()) : fileName;
    if (target.trimmed().isEmpty())
        return false;
    const TSafeSaveResult result = SaveStreamSafely(target, [this](TObjectStream &stream) {
        stream.WriteByte(0);
        StoreModules(stream);
    });
    return result.Ok();
}

void TDM_CustomRes::AssemblePrintData()
{
    GroupPrintData->Clear();
    if (EnsureResults(false))
        AddPrintData();
}

void TDM_CustomRes::GroupPrintDataPrint(QObject *, bool &useDefaultProc)
{
    // This call may show a message. AssemblePrintData then asks again silently, which returns at
    // once after a successful load and tries the file once more after a failed one.
    EnsureResults(true);
    AssemblePrintData();
    useDefaultProc = !GroupPrintData->Members().isEmpty();
    if (!useDefaultProc)
        ErrorBox(KNothingToPrintText);
}
