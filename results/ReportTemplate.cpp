/*
 * Turns JSON text into a TReportTemplate, or throws EReportTemplate with a number that tells the
 * kind of failure. LoadReportTemplate finds the file in the reports folder and hands its bytes to
 * ReadReportTemplate, which parses them and lets one TReader descend through page, bands and
 * objects. The reader's element counter runs across the whole template, so each read needs a new
 * reader. A missing optional key gives a default, while a key of the wrong type or range is an
 * error. Keys the reader does not ask for are ignored.
 */
#include "results/ReportTemplate.h"

#include "lib/text/NumberedTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

constexpr qsizetype KMaxTemplateBytes = 1 << 20;
// Top-level bands have depth 0, so inner bands may go down to depth 8.
constexpr int KMaxDepth = 8;
// Bands and objects share this limit: element 10,000 is accepted and the next one throws.
constexpr int KMaxElements = 10000;
constexpr double KMaxMillimetres = 5000;

// Holds the folder set by SetReportsFolder; empty stands for the default folder. Being local to
// the function, the string is constructed on first use, even if that comes during static
// initialisation.
QString &FolderSetting()
{
    static QString folder;
    return folder;
}

struct TReader {
    int Elements = 0;

    // Reports a bad value under number 200406, naming the key or the text that was refused. It
    // does not return, so callers go on as if the check had passed.
    [[noreturn]] static void Bad(const QString &what)
    {
        throw EReportTemplate(200406, LoadNumberedTextFmt(200406, {what}));
    }

    void Count()
    {
        if (++Elements > KMaxElements)
            throw EReportTemplate(200404, LoadNumberedText(200404));
    }

    // The fallback is for a missing key only; a null, a string or a number beyond 5000 either way
    // throws. Negative numbers pass, so callers that need a size check the sign themselves. Font
    // size and paper code are read through here too.
    static double Mm(const QJsonObject &o, const char *key, double fallback)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || !std::isfinite(d) || d < -KMaxMillimetres || d > KMaxMillimetres)
            Bad(QString::fromLatin1(key));
        return d;
    }

    // A missing key and an empty string look the same to the caller.
    static QString Text(const QJsonObject &o, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isString())
            Bad(QString::fromLatin1(key));
        return v.toString();
    }

    // Accepts only JSON true and false; a 0, a 1 or the string "true" throws.
    static bool Flag(const QJsonObject &o, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return false;
        if (!v.isBool())
            Bad(QString::fromLatin1(key));
        return v.toBool();
    }

    static QJsonObject Object(const QJsonValue &v, const char *what)
    {
        if (!v.isObject())
            Bad(QString::fromLatin1(what));
        return v.toObject();
    }

    static QJsonArray Array(const QJsonObject &o, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            Bad(QString::fromLatin1(key));
        return v.toArray();
    }

    TReportPageSettings Page(const QJsonObject &o)
    {
        TReportPageSettings page;
        const double paper = Mm(o, "paper", 9);
        // Compared as a double before the cast, so 9.5 is refused instead of being cut down to 9.
        if (paper != 9 && paper != 8 && paper != 11 && paper != 1)
            Bad(QStringLiteral("paper"));
        page.Paper = qint32(paper);
        const QString orientation = Text(o, "orientation");
        if (orientation == QLatin1String("landscape"))
            page.Orientation = 2;
        else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
            Bad(orientation);
        const QJsonArray margins = Array(o, "margins");
        // An empty list counts as no list and keeps the default margins; otherwise there must be
        // exactly four numbers from 0 to 100.
        if (!margins.isEmpty()) {
            if (margins.size() != 4)
                Bad(QStringLiteral("margins"));
            double m[4];
            for (int i = 0; i < 4; ++i) {
                // The fallback of -1 lies outside the range, so an entry that is no number fails
                // either test.
                m[i] = margins[i].toDouble(-1);
                if (!margins[i].isDouble() || !(m[i] >= 0 && m[i] <= 100))
                    Bad(QStringLiteral("margins"));
            }
            page.MarginLeft = m[0];
            page.MarginTop = m[1];
            page.MarginRight = m[2];
            page.MarginBottom = m[3];
        }
        page.MirrorMargins = Flag(o, "mirrorMargins");
        return page;
    }

    // Reads one object. The type is required, since a missing one is an empty text that matches no
    // name; geometry left out is 0.
    TReportObject ReportObject(const QJsonObject &o)
    {
        Count();
        TReportObject object;
        const QString type = Text(o, "type");
        if (type == QLatin1String("text"))
            object.Type = TReportObjectType::Text;
        else if (type == QLatin1String("marker"))
            object.Type = TReportObjectType::Marker;
        else if (type == QLatin1String("picture"))
            object.Type = TReportObjectType::Picture;
        else if (type == QLatin1String("line"))
            object.Type = TReportObjectType::Line;
        else if (type == QLatin1String("frame"))
            object.Type = TReportObjectType::Frame;
        else
            throw EReportTemplate(200405, LoadNumberedTextFmt(200405, {type}));
        object.Rect = QRectF(Mm(o, "left", 0), Mm(o, "top", 0), Mm(o, "width", 0), Mm(o, "height", 0));
        // Left and top may be negative, which lets an object start outside its band.
        if (object.Rect.width() < 0 || object.Rect.height() < 0)
            Bad(QStringLiteral("width"));
        object.Text = Text(o, "text");
        object.Picture = Text(o, "picture");
        object.Framed = Flag(o, "frame");
        object.LineWidth = Mm(o, "lineWidth", 0.2);
        if (object.LineWidth < 0 || object.LineWidth > 10)
            Bad(QStringLiteral("lineWidth"));
        if (o.contains(QLatin1String("font"))) {
            const QJsonObject font = Object(o.value(QLatin1String("font")), "font");
            const QString name = Text(font, "name");
            // An empty or missing name keeps the default font, while a missing size becomes 10.
            if (!name.isEmpty())
                object.FontName = name;
            object.FontSize = Mm(font, "size", 10);
            if (!(object.FontSize >= 1 && object.FontSize <= 200))
                Bad(QStringLiteral("size"));
            object.Bold = Flag(font, "bold");
            object.Italic = Flag(font, "italic");
        }
        if (o.contains(QLatin1String("decimals"))) {
            const QJsonValue decimals = o.value(QLatin1String("decimals"));
            const double d = decimals.toDouble(-1);
            // Only whole numbers from 0 to 10 pass: 2.5 differs from its floor and throws. To get
            // the general form the key has to be left out, because an explicit -1 is refused.
            if (!decimals.isDouble() || d != std::floor(d) || d < 0 || d > 10)
                Bad(QStringLiteral("decimals"));
            object.Decimals = qint32(d);
        }
        object.Visible = Text(o, "visible");
        const QString align = Text(o, "align");
        if (align == QLatin1String("right"))
            object.Align = Qt::AlignRight;
        else if (align == QLatin1String("center"))
            object.Align = Qt::AlignHCenter;
        else if (!align.isEmpty() && align != QLatin1String("left"))
            Bad(align);
        return object;
    }

    // Reads a band with its objects and, recursively, its inner bands. The depth is checked before
    // any deeper band is read, so the recursion is bounded whatever the text holds.
    TReportBand Band(const QJsonObject &o, int depth)
    {
        Count();
        if (depth > KMaxDepth)
            throw EReportTemplate(200404, LoadNumberedText(200404));
        static const std::pair<const char *, TBandType> types[] = {
            {"reportTitle", TBandType::ReportTitle}, {"pageHeader", TBandType::PageHeader},
            {"masterData", TBandType::MasterData},   {"detailData", TBandType::DetailData},
            {"groupFooter", TBandType::GroupFooter}, {"reportSummary", TBandType::ReportSummary},
            {"pageFooter", TBandType::PageFooter}};
        const QString type = Text(o, "type");
        TReportBand band;
        bool known = false;
        for (const auto &[name, value] : types)
            if (type == QLatin1String(name)) {
                band.Type = value;
                known = true;
            }
        if (!known)
            throw EReportTemplate(200405, LoadNumberedTextFmt(200405, {type}));
        const bool inner = band.Type == TBandType::DetailData || band.Type == TBandType::GroupFooter;
        // Detail bands and group footers must lie inside another band, and the other types must
        // not. A masterData band at depth 1 gives false against true and throws.
        if (inner != (depth > 0))
            throw EReportTemplate(200405, LoadNumberedTextFmt(200405, {type}));
        band.Height = Mm(o, "height", 0);
        if (band.Height < 0)
            Bad(QStringLiteral("height"));
        band.DataSet = Text(o, "dataSet");
        const bool data = band.Type == TBandType::MasterData || band.Type == TBandType::DetailData;
        if (data && band.DataSet.isEmpty())
            Bad(QStringLiteral("dataSet"));
        band.Visible = Text(o, "visible");
        band.MasterFields = Text(o, "masterFields");
        band.DetailFields = Text(o, "detailFields");
        for (const QJsonValue &v : Array(o, "objects"))
            band.Objects.push_back(ReportObject(Object(v, "objects")));
        const QJsonArray inners = Array(o, "bands");
        // Tests for the key and not for entries, so even an empty "bands" list is refused on a
        // band that has no data set to walk.
        if (o.contains(QLatin1String("bands")) && !data)
            Bad(QStringLiteral("bands"));
        for (const QJsonValue &v : inners)
            band.Bands.push_back(Band(Object(v, "bands"), depth + 1));
        return band;
    }
};

} // namespace

// A code that is not listed counts as A4. Landscape swaps the sides, so A4 becomes 297 by 210.
QSizeF TReportPageSettings::PaperSize() const
{
    QSizeF size(210, 297);
    switch (Paper) {
    case 8: size = QSizeF(297, 420); break;
    case 11: size = QSizeF(148, 210); break;
    case 1: size = QSizeF(215.9, 279.4); break;
    default: break;
    }
    return Orientation == 2 ? size.transposed() : size;
}

// The size is checked before parsing. A template without "page" keeps the default settings, and
// one without "bands" comes back with no bands.
TReportTemplate ReadReportTemplate(const QByteArray &text)
{
    if (text.size() > KMaxTemplateBytes)
        throw EReportTemplate(200403, LoadNumberedTextFmt(200403, {text.size()}));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // No template name is known here, so the first argument stays empty until LoadReportTemplate
    // rebuilds the message.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw EReportTemplate(200401, LoadNumberedTextFmt(200401, {QString(), error.errorString()}));
    TReader reader;
    TReportTemplate result;
    const QJsonObject root = document.object();
    if (root.contains(QLatin1String("page")))
        result.Page = reader.Page(TReader::Object(root.value(QLatin1String("page")), "page"));
    for (const QJsonValue &v : TReader::Array(root, "bands"))
        result.Bands.push_back(reader.Band(TReader::Object(v, "bands"), 0));
    return result;
}

QString ReportsFolder()
{
    if (!FolderSetting().isEmpty())
        return FolderSetting();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Raporty"));
}

void SetReportsFolder(const QString &folder) { FolderSetting() = folder; }

TReportTemplate LoadReportTemplate(const QString &name)
{
    QFile file(QDir(ReportsFolder()).filePath(name + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        throw EReportTemplate(200402, LoadNumberedTextFmt(200402, {name}));
    // Asked before readAll, so an oversized file is not pulled into memory.
    if (file.size() > KMaxTemplateBytes)
        throw EReportTemplate(200403, LoadNumberedTextFmt(200403, {file.size()}));
    try {
        return ReadReportTemplate(file.readAll());
    } catch (const EReportTemplate &e) {
        // Only the parse error lacks the template's name; other errors pass on unchanged.
        if (e.Number != 200401)
            throw;
        // Keeps what follows the last ": " of the inner message, so "a: b: c" gives "c", and puts
        // it into a new text with the name. Without that separator the whole message is kept.
        throw EReportTemplate(200401, LoadNumberedTextFmt(200401, {name, e.Message().section(QLatin1String(": "), -1)}));
    }
}
