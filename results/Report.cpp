/*
 * Turns a loaded template and named memory tables into finished pages, then shows them or writes
 * them as PDF, HTML, RTF or images. A template is loaded first, tables are registered by name, and
 * PrepareReport renders both into FPages. Showing prepares on demand, but the exports only write
 * what FPages already holds, so PrepareReport has to run before them. Loading a new template drops
 * the old pages yet keeps the registered tables; Clear drops all three.
 */
#include "results/Report.h"

#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/SafeSaving.h"
#include "results/ReportMemTable.h"
#include "tables/PageLayOut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>

namespace {
// Shared by every export: no backup is kept, and a write error is shown in a message box, so the
// exports themselves only return the outcome.
TSafeSaveOptions ExportOptions()
{
    TSafeSaveOptions options;
    options.KeepBackup = false;
    options.ReportWriteError = [](const QString &text) { ErrorBoxText(text); };
    return options;
}
} // namespace

TReport::TReport(QObject *owner) : QObject(owner) { setObjectName(QStringLiteral("frxReport")); }

TReport::~TReport() = default;

bool TReport::LoadFromFile(const QString &name)
{
    try {
        FTemplate = LoadReportTemplate(name);
    } catch (const EReportTemplate &e) {
        FTemplate = {};
        ErrorBoxText(e.Message());
        return false;
    }
    FPages.Clear();
    return true;
}

void TReport::LoadFromText(const QByteArray &text)
{
    FTemplate = ReadReportTemplate(text);
    FPages.Clear();
}

// Reports failure only through its result, without a message box. If parsing throws, the
// assignment in LoadFromText is never reached, so the earlier template and pages stay in place.
bool TReport::LoadFromFileQuietly(const QString &name)
{
    QFile file(QDir(ReportsFolder()).filePath(name + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    try {
        LoadFromText(file.readAll());
    } catch (const Exception &) {
        return false;
    }
    return true;
}

void TReport::Clear()
{
    FTemplate = {};
    FPages.Clear();
    FDataSets.clear();
}

void TReport::AddDataSet(TReportMemTable *table, const QString &name)
{
    // Keys are upper case, as in DataSet, so lookup ignores case. Registering a second table under
    // the same name replaces the first, and a null table is ignored.
    if (table)
        FDataSets.insert((name.isEmpty() ? table->objectName() : name).toUpper(), table);
}

TReportMemTable *TReport::DataSet(const QString &name) const { return FDataSets.value(name.toUpper()).data(); }

bool TReport::PrepareReport()
{
    // Tables are looked up by name while rendering, so they must be registered before this call,
    // and the handlers set too.
    TReportRenderer renderer(FTemplate, [this](const QString &name) { return DataSet(name); });
    renderer.UserFunction = OnUserFunction;
    renderer.OnProgress = OnProgress;
    renderer.MirrorMargins = MirrorMargins;
    return renderer.Prepare(FPages);
}

void TReport::ShowPreparedReport()
{
    // Existing pages are reused: after table data changes, call PrepareReport again or the old
    // pages are shown.
    if (FPages.IsEmpty() && !PrepareReport())
        return;
    if (FPreview)
        FPreview->ReportPrepared();
}

bool TReport::ExportToPDF(const QString &fileName) const
{
    const TSafeSaveResult result = SaveFileSafely(fileName, [this](const QString &temp) {
        QPdfWriter writer(temp);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("ZRG"));
        writer.setTitle(QFileInfo(temp).completeBaseName());
        if (!FPages.PaintAll(writer))
            throw EFCreateError(temp);
    }, ExportOptions());
    return result.Ok();
}

bool TReport::ExportToHTML(const QString &fileName) const
{
    const QByteArray html = FPages.ToHtml(QFileInfo(fileName).completeBaseName());
    const TSafeSaveResult result = SaveFileSafely(fileName, [&](const QString &temp) {
        QFile file(temp);
        // A short write counts as failure too, hence the comparison with the full size.
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
            throw EFCreateError(temp);
    }, ExportOptions());
    return result.Ok();
}

bool TReport::ExportToRTF(const QString &fileName) const
{
    const QByteArray rtf = FPages.ToRtf();
    const TSafeSaveResult result = SaveFileSafely(fileName, [&](const QString &temp) {
        QFile file(temp);
        if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
            throw EFCreateError(temp);
    }, ExportOptions());
    return result.Ok();
}

QStringList TReport::ExportToImages(const QString &fileName, const char *format, double dpi) const
{
    QStringList written;
    const QFileInfo info(fileName);
    for (int i = 0; i < FPages.Count(); ++i) {
        // The first page takes the given name and later ones get their number before the suffix:
        // plan.png, plan.2.png, plan.3.png.
        const QString name =
            i == 0 ? fileName
                   : info.dir().filePath(QStringLiteral("%1.%2.%3").arg(info.completeBaseName()).arg(i + 1).arg(info.suffix()));
        const QImage image = FPages.PageImage(i, dpi);
        const TSafeSaveResult result = SaveFileSafely(name, [&](const QString &temp) {
            if (!image.save(temp, format, 100))
                throw EFCreateError(temp);
        }, ExportOptions());
        // Stops at the first failure, so the returned list holds just the pages written before it.
        if (!result.Ok())
            break;
        written << name;
    }
    return written;
}

void TReport::FillPageLayOut(TPageLayOut &layOut) const
{
    // Template margins are divided by ten: 20 millimetres become 2 centimetres.
    const TReportPageSettings &page = FTemplate.Page;
    layOut.PaperSize = page.Paper;
    layOut.Orientation = page.Orientation;
    // The layout's margins are centimetres.
    layOut.SetMargL(page.MarginLeft / 10);
    layOut.SetMargT(page.MarginTop / 10);
    layOut.SetMargR(page.MarginRight / 10);
    layOut.SetMargB(page.MarginBottom / 10);
}
