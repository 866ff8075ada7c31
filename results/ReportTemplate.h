#pragma once
// A report template: the page settings, the bands and their objects. Templates are JSON files,
// one per printout, in the reports folder ("<name>.json"):
//
//   { "page": { "paper": 9, "orientation": "portrait" | "landscape",
//               "margins": [left, top, right, bottom], "mirrorMargins": false },
//     "bands": [ band, ... ] }
//   band:   { "type": "reportTitle" | "pageHeader" | "masterData" | "detailData" | "groupFooter"
//                     | "reportSummary" | "pageFooter",
//             "height": mm, "dataSet": "Name" (data bands), "visible": "DataSet.BooleanColumn",
//             "masterFields": "ID", "detailFields": "RoomID" (a detail's link to its master),
//             "objects": [ object, ... ], "bands": [ detailData and groupFooter bands ] }
//   object: { "type": "text" | "marker" | "picture" | "line" | "frame", "left", "top", "width", "height" (mm),
//             "text": "Raum [Rooms.Name], [Strona_X_z_Y([Page#], [TotalPages#], 1)]",
//             "picture": "DataSet.PictureColumn", "font": { "name", "size", "bold", "italic" },
//             "align": "left" | "right" | "center", "frame": true, "lineWidth": mm,
//             "decimals": 0..10 (reals in a text shown with that many decimals) }
//
// A marker is a text that is placed on the page for searching but never painted (the section and
// group markers the printout windows look for).
// Sizes are millimetres. A master band's inner bands print once per master row: its detail bands
// over their data sets (following the master's current row), then its group footers. The page
// footer sits at the page's bottom margin. A band whose "visible" column is false is left out.
// "visible": "!DataSet.Column" leaves the band out while the column is true; text objects take
// "visible" in the same form. Every master data set stands on its first row when the first page
// header prints.
// A damaged template raises EReportTemplate with a numbered text; nothing is half-loaded.
#include "lib/messages/Exceptions.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class EReportTemplate : public EStreamError {
public:
    EReportTemplate(qint64 number, const QString &message) : EStreamError(message), Number(number) {}
    qint64 Number;
};

enum class TBandType { ReportTitle, PageHeader, MasterData, DetailData, GroupFooter, ReportSummary, PageFooter };
enum class TReportObjectType { Text, Marker, Picture, Line, Frame };

struct TReportObject {
    TReportObjectType Type = TReportObjectType::Text;
    QRectF Rect; // mm, relative to the band
    QString Text;
    QString Picture; // "DataSet.Column"
    QString FontName = QStringLiteral("Sans Serif");
    double FontSize = 10;
    bool Bold = false;
    bool Italic = false;
    Qt::Alignment Align = Qt::AlignLeft;
    bool Framed = false;
    double LineWidth = 0.2;
    qint32 Decimals = -1; // real values with this many decimals; -1: their general form
    QString Visible;      // as a band's
};

struct TReportBand {
    TBandType Type = TBandType::MasterData;
    double Height = 0;
    QString DataSet;
    QString Visible; // "DataSet.Column" of a Boolean column
    QString MasterFields, DetailFields;
    std::vector<TReportObject> Objects;
    std::vector<TReportBand> Bands; // inner bands of a master
};

struct TReportPageSettings {
    qint32 Paper = 9;       // 9 A4, 8 A3, 11 A5, 1 Letter
    qint32 Orientation = 1; // 1 portrait, 2 landscape
    double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;
    bool MirrorMargins = false;
    // The paper in mm as laid (orientation applied).
    QSizeF PaperSize() const;
};

struct TReportTemplate {
    TReportPageSettings Page;
    std::vector<TReportBand> Bands;
};

// Reads a template from its text. Limits: 1 MiB of text, 8 levels of bands, 10,000 bands and objects.
TReportTemplate ReadReportTemplate(const QByteArray &text);
// The folder of the templates: "Raporty" beside the program (settable for tests).
QString ReportsFolder();
void SetReportsFolder(const QString &folder);
// Reads "<name>.json" of the reports folder; a missing file raises EReportTemplate too.
TReportTemplate LoadReportTemplate(const QString &name);
