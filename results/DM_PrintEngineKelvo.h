#pragma once
// The report data module of a printout: the report object, its export filters (PDF, RTF, HTML,
// BMP, JPEG; the spreadsheet export needs a spreadsheet program the platform does not have) and the user functions its templates call.
// The editing and copying modes of values in the preview are kept as flags and events, but no
// window switches them on.
#include "results/Report.h"

#include <QObject>
#include <functional>

// An export's settings: the file name its dialog starts from and the picture format.
struct TReportExportFilter {
    QString Name;      // component name
    QString FileName;  // set before each export
    QString Extension; // ".pdf", ".rtf", ".html", ".bmp", ".jpg"
    QByteArray Format; // "PDF", "RTF", "HTML", "BMP", "JPG"
    int Quality = 100;
};

class TDM_PrintEngineKelvo : public QObject {
    Q_OBJECT
public:
    // Receives a field's text and the tag numbers of the field and of its data set; answers
    // whether the new text in Text was accepted.
    using TEditValueEvent = std::function<bool(QString &text, qint64 fieldTag, qint64 dataSetTag)>;
    using TCopyValueEvent = std::function<void(const QString &text)>;

    explicit TDM_PrintEngineKelvo(QObject *owner = nullptr);
    ~TDM_PrintEngineKelvo() override;

    TReport *frxReport = nullptr;
    TReportExportFilter frxPDFExport1{QStringLiteral("frxPDFExport1"), {}, QStringLiteral(".pdf"), "PDF"};
    TReportExportFilter frxRTFExport1{QStringLiteral("frxRTFExport1"), {}, QStringLiteral(".rtf"), "RTF"};
    TReportExportFilter frxHTMLExport1{QStringLiteral("frxHTMLExport1"), {}, QStringLiteral(".html"), "HTML"};
    TReportExportFilter frxBMPExport1{QStringLiteral("frxBMPExport1"), {}, QStringLiteral(".bmp"), "BMP"};
    TReportExportFilter frxJPEGExport1{QStringLiteral("frxJPEGExport1"), {}, QStringLiteral(".jpg"), "JPG"};

    // The functions registered with the report, in order.
    const QList<TReportUserFunction> &UserFunctions() const { return FUserFunctions; }
    // Answers a user function (the report's call-back).
    bool frxReportUserFunction(const QString &name, const QVariantList &args, QVariant &result) const;

    std::function<void()> OnRepaintRequest;
    TEditValueEvent OnEditValue;
    TCopyValueEvent OnCopyValue;
    bool EditMode = false;
    bool CopyMode = false;

private:
    void DataModuleCreate();
    void DataModuleDestroy();
    QList<TReportUserFunction> FUserFunctions;
    QStringList FFunctionNames;
};
