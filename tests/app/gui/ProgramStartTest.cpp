// The program started as a user starts it: every seam a layer declares must be filled.
#include "TestSupport.h"

#include "app/gui/WindowsStartup.h"
#include "lib/system/SeamList.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Runs the program as a user starts it, in a home folder of its own, and answers its exit code.
int RunProgram(const QStringList &arguments, QString &output, QString &errors)
{
    // The folder is deleted when this function returns, so nothing the program leaves under its
    // home can be read afterwards. A test that needs a file has to name a path outside it. On -1
    // and -2 the output text stays as the caller passed it.
    QTemporaryDir home;
    if (!home.isValid())
        return -1;
    QProcess program;
    // The inherited environment stays the base, so that search paths for the program and its
    // libraries remain; only the entries set below differ.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    // The offscreen platform lets the windows be made on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZRG_PROGRAM_FILE), arguments);
    // The wait is limited to two minutes. It also answers false when the program could not be
    // started, so -2 covers both cases.
    if (!program.waitForFinished(120000)) {
        program.kill();
        // The second wait lets the killed process really end before its error text is read and the
        // QProcess object is destroyed.
        program.waitForFinished();
        errors = QString::fromUtf8(program.readAllStandardError());
        return -2;
    }
    output = QString::fromUtf8(program.readAllStandardOutput());
    errors = QString::fromUtf8(program.readAllStandardError());
    return program.exitCode();
}

} // namespace

TEST(ProgramStartTest, TheReportRunStartsWithEverySeamFilledAndEndsWithoutTheWindow)
{
    // "getappdata" makes every module and the main window, prints its pairs and ends.
    QString output, errors;
    // An expectation rather than an assertion: after a wrong exit code the checks below still run
    // and tell which start-up message was printed.
    EXPECT_EQ(RunProgram({QStringLiteral("getappdata")}, output, errors), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("Empty seam:"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("Pending seam installed:"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("Start-up failed"))) << errors.toStdString();
    EXPECT_TRUE(output.contains(QLatin1Char('='))) << output.toStdString();
}

TEST(ProgramStartTest, ASilentRunWritesTheLogHeaderAndCloses)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The log lies in this test's own folder, because the home folder of the run is already gone
    // when the file is read.
    const QString log = folder.filePath(QStringLiteral("lauf.log"));
    QString output, errors;
    ASSERT_EQ(RunProgram({QStringLiteral("/S:") + log}, output, errors), 0) << errors.toStdString();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Without a matching line the index is -1, which the next assertion catches together with a
    // header that stands too high.
    const qsizetype header = lines.indexOf(QRegularExpression(
        QStringLiteral("^\\*{8} Tov ZRG 2\\.0  DOZ  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\*{8}$")));
    ASSERT_GE(header, 3) << lines.join(QLatin1Char('|')).toStdString();
    for (qsizetype i = header - 3; i <= header + 1; ++i)
        if (i != header)
            EXPECT_TRUE(lines.value(i).isEmpty()) << i;
}

TEST(ProgramStartTest, SeamListTellsEmptyFromPendingSlots)
{
    // The four slots cover each pairing of filled or not with pending or not. Filled and not
    // pending is the normal state and must turn up in none of the three lists.
    TSeamList list;
    list.BeginLayer(QStringLiteral("lower"));
    list.Add("Services", "Filled", true);
    list.Add("Services", "Needed", false);
    list.AddPending("Services", "Later", false, "upper");
    list.AddPending("Services", "Early", true, "upper");
    EXPECT_EQ(list.Empty(), QStringList{QStringLiteral("lower: Services.Needed")});
    // Only a pending slot that is still unfilled names the layer it waits for, here "upper", in
    // brackets.
    EXPECT_EQ(list.Pending(), QStringList{QStringLiteral("lower: Services.Later (upper)")});
    EXPECT_EQ(list.InstalledPending(), QStringList{QStringLiteral("lower: Services.Early")});
}

TEST(ProgramStartTest, EveryListedSlotNamesItsLayerSeamAndSlot)
{
    // In this executable the layers' start-up ran without the program's main: the listing still
    // names every slot once.
    TSeamList list;
    ListProgramSeams(list);
    ASSERT_FALSE(list.Slots().isEmpty());
    QSet<QString> names;
    for (const TSeamSlot &slot : list.Slots()) {
        EXPECT_FALSE(slot.Layer.isEmpty() || slot.Seam.isEmpty() || slot.Slot.isEmpty()) << slot.Name().toStdString();
        // The name serves as the key, so two slots with the same name fail here even if they were
        // added by different layers.
        EXPECT_FALSE(names.contains(slot.Name())) << "listed twice: " << slot.Name().toStdString();
        names.insert(slot.Name());
    }
}

// Qt's own texts are German like the program's: the window start-up loads Qt's translations.
TEST(ProgramStartTest, QtsOwnButtonsAndDialogsSpeakGerman)
{
    // Translators belong to the whole application, so those installed earlier in this process must
    // go before the English texts can be checked.
    RemoveQtTranslations();
    // Each call builds a new button box, so its captions come from the translators installed at
    // that moment.
    const auto texts = [] {
        QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open | QDialogButtonBox::Save);
        return QStringList{buttons.button(QDialogButtonBox::Cancel)->text(),
                           buttons.button(QDialogButtonBox::Open)->text(),
                           buttons.button(QDialogButtonBox::Save)->text(),
                           QCoreApplication::translate("QFileDialog", "File &name:")};
    };
    // This assertion gives the German checks their meaning: it shows that InitProgramWindows, and
    // nothing before it, brought the translations.
    ASSERT_EQ(texts()[0], QStringLiteral("Cancel")) << "without the translations Qt speaks English";
    InitProgramWindows();
    const QStringList german = texts();
    EXPECT_EQ(german[0], QStringLiteral("Abbrechen"));
    EXPECT_EQ(german[1], QStringLiteral("Öffnen"));
    EXPECT_EQ(german[2], QStringLiteral("Speichern"));
    EXPECT_EQ(german[3], QStringLiteral("Datei&name:"));
    // A further call, after the window start-up has already loaded the translations, must still
    // answer true.
    EXPECT_TRUE(InstallQtTranslations());
}
