#include "app/gui/HtmlHelp.h"

#include "lib/messages/MessageBoxes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {
constexpr qint64 KHelpFileMissing = 519920;
QString GFolder;

// The help contexts of the windows and commands, by ranges, and the topic each range belongs to.
struct THelpRange {
    int From, To;
    const char *Topic;
};
constexpr THelpRange KHelpRanges[] = {
    {100, 100, "hc-berechnung"},      // the diagnostics file
    {1000, 1999, "hc-projekt"},       // the file commands
    {2000, 2999, "hc-kataloge"},      // the catalogue variables
    {3000, 3999, "hc-programm"},      // window list, help menu, updates
    {50000, 50999, "hc-ergebnisse"},  // the materials printout and its tables
    {62000, 62059, "hc-drucken"},     // print dialogs and previews
    {62060, 62089, "hc-tabellen"},    // find and replace
    {62090, 62099, "hc-symbole"},     // choosing a symbol
    {62100, 62139, "hc-tabellen"},    // sorting and columns
    {62140, 62179, "hc-kataloge"},    // catalogue containers and variables
    {62180, 62299, "hc-zeichnung"},   // drawing properties, layers, magnifier, plotting
    {62300, 62399, "hc-einstellungen"}, // the design parameters
    {62400, 62499, "hc-symbole"},     // the icon browser
    {62500, 62599, "hc-kataloge"},    // the pipe, fitting and set catalogue windows
    {62600, 62649, "hc-tabellen"},    // the text editor
    {62650, 62699, "hc-berechnung"},  // the diagnostics lists
    {100000, 100999, "hc-ergebnisse"}, // the results printout
};
} // namespace

QString HelpTopicOf(int context)
{
    for (const THelpRange &range : KHelpRanges)
        if (context >= range.From && context <= range.To)
            return QString::fromLatin1(range.Topic);
    return {};
}

QStringList HelpTopics()
{
    QStringList topics;
    for (const THelpRange &range : KHelpRanges)
        if (!topics.contains(QString::fromLatin1(range.Topic)))
            topics.append(QString::fromLatin1(range.Topic));
    return topics;
}

QString HelpFolder()
{
    return GFolder.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Hilfe")) : GFolder;
}

std::function<bool(const QUrl &)> &HelpUrlOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

void SetHelpFolder(const QString &folder) { GFolder = folder; }

QUrl HelpContextUrl(int context)
{
    QUrl url = QUrl::fromLocalFile(QDir(HelpFolder()).filePath(QStringLiteral("index.html")));
    const QString topic = context > 0 ? HelpTopicOf(context) : QString();
    if (!topic.isEmpty())
        url.setFragment(topic);
    return url;
}

bool ShowHelpContext(int context)
{
    const QUrl url = HelpContextUrl(context);
    if (!QFileInfo(url.toLocalFile()).isFile()) {
        ErrorBoxFmt(KHelpFileMissing, {url.toLocalFile()});
        return false;
    }
    return HelpUrlOpener()(url);
}
