/*
 * Fills one process-wide record of start-up values and passes parts of it to the message boxes,
 * the settings stores, the file headers and the project services. SetupProgramEnvironment drives
 * the work: it reads the switches, makes the settings stores, derives the folders from the
 * executable's place, creates the writable ones, then builds titles and captions from numbered
 * texts. The edition numbers start undefined and are found later by LookUpEditionIds, which needs
 * the language, firm and program modules. ProgramFolderTail and BuildProgramFolders work on their
 * arguments alone.
 */
#include "app/ProgramEnvironment.h"

#include "project/items/ProjectItemServices.h"

#include "app/DM_Languages.h"
#include "app/EditionModules.h"
#include "graph/objects/DrawnBlock.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/CommandLine.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/system/LibHooks.h"
#include "lib/system/SystemHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "project/document/CustomDat.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QCoreApplication>
#include <QDir>

namespace {
constexpr qint64 KTextTemplate = 66552; // "Standard"

// The number of the entry whose IdStr begins with the code; a miss shows the error box.
qint32 LookUpEditionId(const TCustomLookUp *lookUp, const QString &code, const QString &missing)
{
    if (const TCustomLookUpItem *item = lookUp->FindItemByIdStrPart(code, 0))
        return item->GetId();
    // The caller gets UndefInt after the box, so start-up goes on and the remaining numbers are
    // still looked up.
    ErrorBoxTextFmt(missing, {code});
    return UndefInt;
}
} // namespace

// Made on the first call and shared from then on. Callers get a reference, so the lambdas
// installed by SetupProgramEnvironment see later changes; before the set-up the folders are empty.
TProgramEnvironment &ProgramEnvironment()
{
    static TProgramEnvironment environment;
    return environment;
}

QString HeaderText15(const QString &text)
{
    // Upper-casing comes before the cut because it can lengthen a text ("ß" becomes "SS").
    // "ZRG_2_00" has 8 characters and gets 7 blanks; an empty text becomes 15 blanks.
    QString t = text.trimmed().toUpper();
    t.truncate(15);
    return t.leftJustified(15, QLatin1Char(' '));
}

void SetEditionConstants()
{
    TFileHeaderValues &values = FileHeaderValues();
    values.HeaderVersion = 3;
    // Six characters and nine blanks give the same width of 15 that HeaderText15 produces for the
    // other texts.
    values.TextE = QStringLiteral(">=2000") + QString(9, QLatin1Char(' '));
}

void SetFileHeaderTexts()
{
    SetEditionConstants();
    TFileHeaderValues &values = FileHeaderValues();
    values.TextA = HeaderText15(QStringLiteral("ZRG_2_00"));
    values.TextB = HeaderText15(QStringLiteral("GERMAN"));
    values.TextC = HeaderText15(QStringLiteral("GERMAN"));
    values.TextD = HeaderText15(QStringLiteral("Tov ") + LoadNumberedText(721));
}

QString DefaultSilentLogFileName() { return QDir::tempPath() + QStringLiteral("/test.log"); }

void CollapseDoubleBackslashes(QString &path)
{
    // One pass only shortens a longer run: "a///b" becomes "a//b" and then "a/b", hence the loop.
    // A leading "//" is shortened too.
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
}

QString ProgramFolderTail(const QString &programFolder)
{
    QString tail;
    qsizetype from = programFolder.size();
    // For "/opt/Tarvel/DOZ" the first round finds the slash at 11 and the tail "DOZ", so the
    // search goes on before it; the next finds the slash at 4 and the tail "Tarvel/DOZ", which
    // ends the loop. The test for 0 is needed for "/DOZ": a start of -1 would make lastIndexOf
    // search from the end again and the loop would not stop.
    while (from > 0) {
        const qsizetype slash = programFolder.lastIndexOf(QLatin1Char('/'), from - 1);
        if (slash < 0)
            break;
        tail = programFolder.mid(slash + 1);
        if (tail.compare(QLatin1String("DOZ"), Qt::CaseInsensitive) != 0)
            break;
        from = slash;
    }
    return tail;
}

TProgramFolders BuildProgramFolders(const QString &programFolder, const QString &localAppData,
                                    const QString &commonAppData, const QString &commonFiles, const QString &version)
{
    const auto collapsed = [](QString path) {
        CollapseDoubleBackslashes(path);
        return path;
    };
    TProgramFolders f;
    f.Tail = ProgramFolderTail(programFolder);
    // The two data folders end without a slash, which is why the catalogue part starts with one.
    // With an empty tail they do end in "/", and the collapse removes the doubled slash from the
    // folders built on them.
    f.UserData = localAppData + QLatin1Char('/') + f.Tail;
    f.CommonData = commonAppData + QLatin1Char('/') + f.Tail;
    const QString data = QStringLiteral("/Dane katalogowe ZRG/");
    f.UserCatalogueData = collapsed(f.UserData + data);
    f.CommonCatalogueData = collapsed(f.CommonData + data);
    f.MakerCommon = collapsed(commonAppData + QStringLiteral("/Tarvel/DOZ/ZRG") + version + QLatin1Char('/'));
    f.CatalogueData = collapsed(programFolder + data);
    f.Documents = collapsed(f.CatalogueData + QStringLiteral("Dokumentacja/"));
    f.SharedDocumentation = collapsed(commonFiles + QStringLiteral("/Merivo/Documentation/"));
    f.Reports = collapsed(f.CatalogueData + QStringLiteral("Raporty/"));
    f.Formats = collapsed(f.CatalogueData + QStringLiteral("Formaty/"));
    f.UserFormats = collapsed(f.UserCatalogueData + QStringLiteral("/Formaty/"));
    return f;
}

void CreateProgramFolders(const TProgramFolders &folders)
{
    // mkpath also makes missing parents and accepts a folder that exists. The folders below the
    // program folder are not in this list, so start-up does not try to create them.
    for (const QString *folder : {&folders.UserData, &folders.CommonData, &folders.UserCatalogueData,
                                  &folders.CommonCatalogueData, &folders.MakerCommon, &folders.UserFormats})
        if (!folder->isEmpty())
            QDir().mkpath(*folder);
}

void SetupProgramEnvironment()
{
    TProgramEnvironment &env = ProgramEnvironment();
    QString value;
    // The switch counts without a text as well; the log then goes to the default file. The silent
    // state is held both here and in the message switches, so the two must be set together.
    if (FindCmdLineSwitch(QStringLiteral("/S"), value)) {
        env.SilentMode = true;
        env.SilentLogFileName = value.isEmpty() ? DefaultSilentLogFileName() : value;
        TMessageSwitches &switches = MessageSwitches();
        switches.SilentMode = true;
        switches.TestLogActive = true;
        switches.TestLogFileName = env.SilentLogFileName;
    }
    env.BlockEditingMode = FindCmdLineSwitch(QStringLiteral("/EB"), value);
    BlockEditingDrawing() = env.BlockEditingMode;
    ProjectItemServices().BlockEditingMode = [] { return ProgramEnvironment().BlockEditingMode; };
    env.EditionKey = QStringLiteral("ZRG_2_00_Tov_GER");
    env.VersionKey = QStringLiteral("ZRG_2_00_GER");
    // The stores are made before the program folder is written to the user's edition store at the
    // end.
    CreateSettingsStores(env.EditionKey, env.VersionKey);
    // cleanPath removes a trailing slash. With one left, ProgramFolderTail would find nothing
    // after the last "/" and return an empty tail.
    env.ProgramFolder = QDir::cleanPath(QCoreApplication::applicationDirPath());
    const QString firm = LoadNumberedText(700), program = LoadNumberedText(720), version = LoadNumberedText(721);
    env.Folders = BuildProgramFolders(env.ProgramFolder, GetSpecialFolder(28), GetSpecialFolder(35),
                                      GetCommonFilesFolder(), version);
    CreateProgramFolders(env.Folders);
    env.HelpFile = QStringLiteral("ZRG.chm");
    SetFileHeaderTexts();
    env.ApplicationTitle = QStringList{firm, program, version, LoadNumberedText(722)}.join(QLatin1Char(' '));
    env.TemplateProjectName = LoadNumberedText(KTextTemplate) + QStringLiteral(".zrg");
    env.ProgramNameWithVersion = QStringList{firm, program, version}.join(QLatin1Char(' '));
    env.ProgramCaption = LoadStrFirmProgram(66538);
    env.PrintoutCaption = LoadStrFirmProgram(1009) + QLatin1Char(' ') + version;
    env.MakerLine = LoadNumberedText(1027);
    env.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    env.DateSeparator = QLatin1Char('-');
    LibHooks().ProgramCaption = [] { return ProgramEnvironment().ProgramCaption; };
    InitMessageCaptions();
    // The numbers stay undefined until LookUpEditionIds has run.
    ProgramIdentifiers() = {UndefInt, UndefInt, UndefInt};

    // The machine store lies in the system's configuration and is never written: the program
    // folder goes to the user's edition store, which is read before the machine's.
    WriteSettingStr(env.ProgramFolder, QStringLiteral("Path"), QStringLiteral("Program"), skUserEdition);
}

void InitMessageCaptions()
{
    SetMessageCaption(mcInformation, LoadStrFirmProgram(66538));
    SetMessageCaption(mcWarning, LoadStrFirmProgram(66540));
    SetMessageCaption(mcSeriousWarning, LoadStrFirmProgram(66541));
    SetMessageCaption(mcError, LoadStrFirmProgram(66542));
    SetMessageCaption(mcHelp, LoadStrFirmProgram(66543));
    SetMessageCaption(mcConfirmation, LoadStrFirmProgram(66544));
}

void LookUpEditionIds()
{
    TProgramIdentifiers &ids = ProgramIdentifiers();
    ids.Language = LookUpEditionId(DM_Languages().LUp_Languages, QStringLiteral("DOZ"),
                                   QStringLiteral("Language %S not found."));
    ids.Firm = LookUpEditionId(DM_Firms().LUp_Firms, QStringLiteral("TOV"), QStringLiteral("Firm %S not found."));
    ids.Program = LookUpEditionId(DM_Programs().LUp_Programs, QStringLiteral("ZRG 2.0"),
                                  QStringLiteral("Program %S not found."));
}

TFileVerInfo &GetProjectFileSignatures() { return TDM_CustomDat::ProjectFileVerInfo(); }

TFileVerInfo &GetErrorsFileSignatures()
{
    static TFileVerInfo info({QStringLiteral("ZRG--ERR2.00"), QStringLiteral("ZRG--ERR1.00")});
    return info;
}

TFileVerInfo *GetResultsFileSignatures() { return nullptr; }
