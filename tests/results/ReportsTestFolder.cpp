/*
 * Swaps the global reports folder for a temporary one holding templates copied from the program's
 * resources, and turns prepared reports into text and an image that tests can examine. Export runs
 * both poppler tools without looking for them first, so HavePdfTools has to be asked before it.
 */
#include "ReportsTestFolder.h"

#include "TestSupport.h"
#include "results/Report.h"
#include "results/ReportTemplate.h"

#include <QFile>

// FSaved takes the old folder in the initializer list, before the body sets the new one.
TReportsTestFolder::TReportsTestFolder(std::initializer_list<const char *> templates) : FSaved(ReportsFolder())
{
    SetReportsFolder(FDir.path());
    for (const char *name : templates)
        QFile::copy(QStringLiteral(":/reports/%1.json").arg(QLatin1String(name)),
                    FDir.filePath(QStringLiteral("%1.json").arg(QLatin1String(name))));
}

// The old folder is back in force before FDir, a member, is deleted.
TReportsTestFolder::~TReportsTestFolder() { SetReportsFolder(FSaved); }

QString TReportsTestFolder::Export(TReport &report, const QString &name)
{
    const QString pdf = FDir.filePath(name + QStringLiteral(".pdf"));
    if (!report.ExportToPDF(pdf))
        return {};
    const QString base = FDir.filePath(name);
    RunTool(FindTool("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                   QStringLiteral("-singlefile"), pdf, base});
    Png = QImage(base + QStringLiteral(".png"));
    const QString shots = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!shots.isEmpty()) {
        Png.save(shots + QStringLiteral("/") + name + QStringLiteral(".png"));
        QFile::copy(pdf, shots + QStringLiteral("/") + name + QStringLiteral(".pdf"));
    }
    return RunTool(FindTool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int TReportsTestFolder::DarkPixels() const
{
    int dark = 0;
    // Stepping by two in both directions looks at about a quarter of the pixels, so limits in
    // tests must be set for that.
    for (int y = 0; y < Png.height(); y += 2)
        for (int x = 0; x < Png.width(); x += 2)
            dark += qGray(Png.pixel(x, y)) < 128;
    return dark;
}

bool HavePdfTools() { return !FindTool("pdftotext").isEmpty() && !FindTool("pdftoppm").isEmpty(); }
