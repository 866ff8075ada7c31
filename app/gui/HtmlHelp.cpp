#include "app/gui/HtmlHelp.h"

#include "lib/messages/MessageBoxes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {
constexpr qint64 KHelpFileMissing = 519920;
QString GFolder;
} // namespace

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
    if (context > 0)
        url.setFragment(QStringLiteral("hc%1").arg(context));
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
