#pragma once
// The report object of a printout: the loaded template, the data sets its bands read by name,
// the user functions, the two-pass preparation and the prepared pages with their outputs (a
// preview, any paged device, PDF files, page images). The page settings as a page layout of the
// tables go to the printer service.
#include "results/PreparedPages.h"
#include "results/ReportRenderer.h"
#include "results/ReportTemplate.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class TPageLayOut;
class TReportMemTable;

// Where a prepared report is shown (the preview window implements it).
class TReportPreviewTarget {
public:
    virtual ~TReportPreviewTarget() = default;
    // The report's pages changed: show them from the first page.
    virtual void ReportPrepared() = 0;
};

class TReport : public QObject {
    Q_OBJECT
public:
    explicit TReport(QObject *owner = nullptr);
    ~TReport() override;

    // ---- template
    // Reads "<name>.json" of the reports folder; false after the numbered error was shown.
    bool LoadFromFile(const QString &name);
    // Raises EReportTemplate on a damaged text.
    void LoadFromText(const QByteArray &text);
    // Reads "<name>.json" of the reports folder as LoadFromText does, whole and without a size
    // limit; false, nothing shown and the report unchanged when it is missing or damaged.
    bool LoadFromFileQuietly(const QString &name);
    const TReportTemplate &Template() const { return FTemplate; }
    // Removes the template, the prepared pages and the data sets.
    void Clear();

    // ---- data sets (not owned)
    void AddDataSet(TReportMemTable *table, const QString &name = {});
    TReportMemTable *DataSet(const QString &name) const;

    // ---- preparation
    TReportRenderer::TFunctionCall OnUserFunction;
    TReportRenderer::TProgressEvent OnProgress;
    bool MirrorMargins = false;
    // Both passes; false (and no pages) when cancelled.
    bool PrepareReport();
    const TPreparedPages &PreparedPages() const { return FPages; }
    void ClearPreparedPages() { FPages.Clear(); }

    // ---- outputs
    void SetPreview(TReportPreviewTarget *preview) { FPreview = preview; }
    TReportPreviewTarget *Preview() const { return FPreview; }
    // Shows the prepared pages in the preview (preparing first when there are none).
    void ShowPreparedReport();
    // Writes the pages as a PDF file through safe saving; false after the error was shown.
    bool ExportToPDF(const QString &fileName) const;
    // Writes each page as an image ("BMP", "JPG", "PNG"): the first into FileName, the others
    // into "<base>.<n>.<ext>". Answers the files written.
    // Writes the pages as one HTML file through safe saving; false after the error was shown.
    bool ExportToHTML(const QString &fileName) const;
    // Writes the pages as one RTF file through safe saving; false after the error was shown.
    bool ExportToRTF(const QString &fileName) const;
    QStringList ExportToImages(const QString &fileName, const char *format, double dpi = 150) const;
    // The template's paper, orientation and margins as a page layout of the tables.
    void FillPageLayOut(TPageLayOut &layOut) const;

private:
    TReportTemplate FTemplate;
    QHash<QString, QPointer<TReportMemTable>> FDataSets;
    TPreparedPages FPages;
    TReportPreviewTarget *FPreview = nullptr;
};
