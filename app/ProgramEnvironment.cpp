#include "app/ProgramEnvironment.h"

#include "lib/CommandLine.h"
#include "lib/CheckResult.h"
#include "lib/FileVerInfo.h"
#include "lib/LibHooks.h"
#include "lib/MessageBoxes.h"
#include "lib/NumberedTexts.h"
#include "lib/SettingsStore.h"
#include "lib/TextHelpers.h"

#include <QCoreApplication>
#include <QDir>

TProgramEnvironment &ProgramEnvironment()
{
    static TProgramEnvironment environment;
    return environment;
}

QString HeaderText15(const QString &text)
{
    QString t = text.trimmed().toUpper();
    t.truncate(15);
    return t.leftJustified(15, QLatin1Char(' '));
}

void SetEditionConstants()
{
    TFileHeaderValues &values = FileHeaderValues();
    values.HeaderVersion = 3;
    values.TextE = QStringLiteral(">=2000") + QString(9, QLatin1Char(' '));
}

QString DefaultSilentLogFileName() { return QDir::tempPath() + QStringLiteral("/test.log"); }

void SetupProgramEnvironment()
{
    TProgramEnvironment &env = ProgramEnvironment();
    QString value;
    if (FindCmdLineSwitch(QStringLiteral("/S"), value)) {
        env.SilentMode = true;
        env.SilentLogFileName = value.isEmpty() ? DefaultSilentLogFileName() : value;
        TMessageSwitches &switches = MessageSwitches();
        switches.SilentMode = true;
        switches.TestLogActive = true;
        switches.TestLogFileName = env.SilentLogFileName;
    }
    env.BlockEditingMode = FindCmdLineSwitch(QStringLiteral("/EB"), value);
    env.EditionKey = QStringLiteral("ZRG_2_00_Tov_GER");
    env.VersionKey = QStringLiteral("ZRG_2_00_GER");
    CreateSettingsStores(env.EditionKey, env.VersionKey);
    env.ProgramFolder = QDir::cleanPath(QCoreApplication::applicationDirPath());
    env.HelpFile = QStringLiteral("ZRG.chm");
    SetEditionConstants();
    const QString firm = LoadNumberedText(700), program = LoadNumberedText(720), version = LoadNumberedText(721);
    env.ApplicationTitle = QStringList{firm, program, version, LoadNumberedText(722)}.join(QLatin1Char(' '));
    env.ProgramNameWithVersion = QStringList{firm, program, version}.join(QLatin1Char(' '));
    env.ProgramCaption = LoadStrFirmProgram(66538);
    LibHooks().ProgramCaption = [] { return ProgramEnvironment().ProgramCaption; };
    InitMessageCaptions();

    TFileHeaderValues &values = FileHeaderValues();
    values.TextA = HeaderText15(QStringLiteral("ZRG_2_00"));
    values.TextB = HeaderText15(QStringLiteral("GERMAN"));
    values.TextC = HeaderText15(QStringLiteral("GERMAN"));
    values.TextD = HeaderText15(QStringLiteral("Tov ") + version);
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
