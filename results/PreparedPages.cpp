/*
 * Keeps the pages of a finished report and turns them into output: painted on a device, drawn as
 * an image, or written as HTML or RTF. Painting on a device and drawing an image both go through
 * PaintPage, which works in millimetres and lets the painter scale, while the two text exports
 * walk the items themselves and place them in millimetres or twips. A new item kind therefore
 * needs a case in PaintPage, ToHtml and ToRtf. Indexes are zero-based here, but FindText answers
 * with a page number starting at 1.
 */
#include "results/PreparedPages.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

// The reference points into the vector, so it holds until the next AddPage or Clear; a later page
// may move the earlier ones in memory.
TPreparedPage &TPreparedPages::AddPage(const QSizeF &size)
{
    FPages.push_back(TPreparedPage{size, {}});
    return FPages.back();
}

// The index is not checked here, so the caller must pass 0 to Count() - 1. An item whose text has
// line breaks of its own takes several lines of the result.
QString TPreparedPages::PageText(int index) const
{
    QStringList lines;
    for (const TPreparedItem &item : Page(index).Items)
        if (item.Kind == TPreparedItem::KindText || item.Kind == TPreparedItem::KindMarker)
            lines << item.Text;
    return lines.join(QLatin1Char('\n'));
}

// Compares upper-cased copies of both texts, page by page, and stops at the first hit. Take 1 off
// the result before passing it to PaintPage or PageImage, which count from 0.
int TPreparedPages::FindText(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    const QString wanted = text.toUpper();
    // A text ending in a digit is not found inside a longer number ("FIND_TEXT1" is not
    // "FIND_TEXT12"): group markers are numbered.
    const bool numbered = wanted.back().isDigit();
    for (int i = 0; i < Count(); ++i)
        for (const TPreparedItem &item : Page(i).Items) {
            if (item.Kind != TPreparedItem::KindText && item.Kind != TPreparedItem::KindMarker)
                continue;
            const QString itemText = item.Text.toUpper();
            // A hit that is refused does not end the search in this item. With "FIND_TEXT1" wanted
            // in "FIND_TEXT12 FIND_TEXT1", the hit at 0 is followed by the digit 2 and passed
            // over; the one at 12 ends the text and counts.
            for (qsizetype at = itemText.indexOf(wanted); at >= 0; at = itemText.indexOf(wanted, at + 1)) {
                const qsizetype after = at + wanted.size();
                if (!numbered || after >= itemText.size() || !itemText.at(after).isDigit())
                    return i + 1;
            }
        }
    return 0;
}

void TPreparedPages::PaintPage(QPainter &painter, int index, const QRectF &target) const
{
    if (index < 0 || index >= Count())
        return;
    const TPreparedPage &page = Page(index);
    // The width is the divisor of the scale below, so a page without one is not painted.
    if (page.Size.width() <= 0)
        return;
    // The width alone sets the scale, for both directions, so the page is never distorted. A 210
    // mm page in a target 2100 units wide gets 10 units per mm; the target's height only limits
    // the clip.
    const double scale = target.width() / page.Size.width(); // device units per mm
    painter.save();
    // The clip is set while the painter still has the caller's coordinates, in which target is
    // given. After the translate and scale below the same numbers would mean millimetres on the
    // page.
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A point size that, in millimetre units, gives the font its size on paper.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    for (const TPreparedItem &item : page.Items) {
        QPen pen(Qt::black, item.LineWidth);
        switch (item.Kind) {
        case TPreparedItem::KindText: {
            QFont font(item.FontName);
            // Example: 10 points at 96 dpi become 10 * 25.4 / 96 = 2.646. Qt turns that into 2.646
            // * 96 / 72 = 3.53 units, and 3.53 mm is what 10 points measure on paper. The lower
            // bound is there because Qt accepts only sizes above zero.
            font.setPointSizeF(std::max(0.1, item.FontSize * 25.4 / dpi));
            font.setBold(item.Bold);
            font.setItalic(item.Italic);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // Align brings the horizontal side; the vertical centring is added here for every
            // text, as the HTML export does with align-items.
            painter.drawText(item.Rect, int(item.Align | Qt::AlignVCenter) | Qt::TextWordWrap, item.Text);
            if (item.Framed) {
                painter.setPen(pen);
                // Without this a brush the caller left on the painter would fill the rectangle
                // over the text just drawn.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(item.Rect);
            }
            break;
        }
        case TPreparedItem::KindMarker:
            break;
        case TPreparedItem::KindPicture:
            if (!item.Image.isNull() && item.Rect.width() > 0 && item.Rect.height() > 0) {
                // The picture is fitted without distortion and centred: 200 x 100 pixels in a 40 x
                // 40 mm rectangle are drawn 40 x 20 mm, with 10 mm free above and below.
                QSizeF size = QSizeF(item.Image.size()).scaled(item.Rect.size(), Qt::KeepAspectRatio);
                QRectF place(QPointF(), size);
                place.moveCenter(item.Rect.center());
                painter.drawImage(place, item.Image);
            }
            break;
        case TPreparedItem::KindLine:
            painter.setPen(pen);
            painter.drawLine(item.Rect.topLeft(), item.Rect.bottomRight());
            break;
        case TPreparedItem::KindFrame:
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.Rect);
            break;
        }
    }
    // Gives back the clip, transform, font and pen, so the caller can paint further pages with the
    // same painter, as PaintAll does.
    painter.restore();
}

namespace {

// A picture as PNG bytes, as both exports embed it.
QByteArray PngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes straight into png, so the image is encoded in memory without a temporary
    // file. Both callers leave out null images beforehand.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
void LayOutDevice(QPagedPaintDevice &device, const QSizeF &size)
{
    // The page size is given upright; the orientation turns it (a wide size as such would be
    // turned once more).
    const QPageSize pageSize(QSizeF(qMin(size.width(), size.height()), qMax(size.width(), size.height())),
                             QPageSize::Millimeter);
    // Example: a 297 x 210 mm page is given as 210 x 297 with Landscape, which turns it back to
    // 297 x 210. The margins are zero because item positions count from the paper's corner.
    device.setPageLayout(QPageLayout(pageSize, size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(), QPageLayout::Millimeter));
}
} // namespace

bool TPreparedPages::PaintAll(QPagedPaintDevice &device) const
{
    if (IsEmpty())
        return false;
    // The first page's layout has to be set before the painter begins, since beginning opens the
    // first device page.
    LayOutDevice(device, Page(0).Size);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) {
            // The layout comes before newPage because Qt applies a changed page layout to the page
            // started next, not to the one being painted.
            LayOutDevice(device, Page(i).Size);
            device.newPage();
        }
        // The device's own page (no margins): its full width in device units.
        const QRect full = device.pageLayout().fullRectPixels(device.logicalDpiX());
        // The height follows from the page's own proportions, so the clip in PaintPage ends where
        // the page does even if the device rounds its paper size.
        PaintPage(painter, i, QRectF(0, 0, full.width(), full.width() * Page(i).Size.height() / Page(i).Size.width()));
    }
    painter.end();
    return true;
}

QImage TPreparedPages::PageImage(int index, double dpi) const
{
    // Written as !(dpi > 0) so that NaN is refused as well as zero and negative values. The upper
    // limit bounds the memory: 210 x 297 mm at 1200 dpi is already 9921 x 14031 pixels.
    if (index < 0 || index >= Count() || !(dpi > 0) || dpi > 1200)
        return {};
    const QSizeF mm = Page(index).Size;
    // Example: 210 x 297 mm at 96 dpi gives 793.7 x 1122.5, rounded to 794 x 1123 pixels.
    const QSize px(int(std::lround(mm.width() / 25.4 * dpi)), int(std::lround(mm.height() / 25.4 * dpi)));
    QImage image(px, QImage::Format_RGB32);
    // The resolution must be set before painting, as PaintPage reads the device's dpi to size the
    // fonts. At 96 dpi this is 3780 dots per metre; without it the text would be scaled for the
    // screen's resolution.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A new QImage holds undefined pixels, and PaintPage draws no background.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, index, QRectF(0, 0, px.width(), px.height()));
    return image;
}

namespace {
// QString::number writes a decimal point whatever the locale is, and CSS accepts nothing else.
QString Mm(double value) { return QString::number(value, 'f', 2) + QStringLiteral("mm"); }

// Position and size for a style attribute. A negative width or height becomes 0, since CSS drops a
// negative length and the element would then size itself by its content.
QString Place(const QRectF &rect)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(Mm(rect.left()), Mm(rect.top()), Mm(std::max(0.0, rect.width())), Mm(std::max(0.0, rect.height())));
}

// Right is tested before centre, the same order ToRtf uses; whatever is neither, justified text
// included, goes left.
QString TextAlign(Qt::Alignment align)
{
    if (align & Qt::AlignRight)
        return QStringLiteral("right");
    if (align & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}
} // namespace

QByteArray TPreparedPages::ToHtml(const QString &title) const
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>") +
                   title.toHtmlEscaped() +
                   QStringLiteral("</title>\n<style>\n"
                                  ".page{position:relative;overflow:hidden;background:#fff;margin:0 auto 8mm auto;"
                                  "page-break-after:always;}\n"
                                  ".page>*{position:absolute;box-sizing:border-box;}\n"
                                  ".t{display:flex;align-items:center;white-space:pre-wrap;overflow:hidden;}\n"
                                  ".t>span{flex:1;}\n"
                                  "</style>\n</head>\n<body>\n");
    for (const TPreparedPage &page : FPages) {
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2;\">\n")
                    .arg(Mm(page.Size.width()), Mm(page.Size.height()));
        for (const TPreparedItem &item : page.Items) {
            const QString border = QStringLiteral("border:%1 solid #000;").arg(Mm(item.LineWidth));
            switch (item.Kind) {
            case TPreparedItem::KindText: {
                // The name stands in single quotes inside a double-quoted attribute. Escaping
                // deals with the double quotes, and taking out apostrophes keeps the name from
                // ending its own quotes early.
                QString style = Place(item.Rect) + QStringLiteral("font-family:'%1';font-size:%2pt;text-align:%3;")
                                                       .arg(item.FontName.toHtmlEscaped().remove(QLatin1Char('\'')),
                                                            QString::number(item.FontSize), TextAlign(item.Align));
                if (item.Bold)
                    style += QStringLiteral("font-weight:bold;");
                if (item.Italic)
                    style += QStringLiteral("font-style:italic;");
                if (item.Framed)
                    style += border;
                // Escape first, then put in the breaks; the other way round the <br/> tags would
                // be escaped and shown as text.
                QString text = item.Text.toHtmlEscaped();
                text.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
                // Both values go into one arg call, so a "%1" or "%2" inside a report text stays
                // as it is. In two chained calls it would be taken for a placeholder.
                html += QStringLiteral("<div class=\"t\" style=\"%1\"><span>%2</span></div>\n").arg(style, text);
                break;
            }
            case TPreparedItem::KindMarker:
                break;
            case TPreparedItem::KindPicture: {
                if (item.Image.isNull())
                    break;
                const QByteArray png = PngBytes(item.Image);
                // The setting object-fit:contain gives the same undistorted, centred picture as
                // PaintPage.
                html += QStringLiteral("<img style=\"%1object-fit:contain;\" src=\"data:image/png;base64,%2\"/>\n")
                            .arg(Place(item.Rect), QString::fromLatin1(png.toBase64()));
                break;
            }
            case TPreparedItem::KindLine: {
                // A line from the top left to the bottom right corner of its rectangle.
                const QRectF box = item.Rect.normalized();
                const double pad = item.LineWidth;
                // A horizontal line has a box of zero height, in which nothing would show. The
                // padding makes room for the stroke: a 0.2 mm line at y = 50 gets an area from
                // 49.8 to 50.2.
                const QRectF area = box.adjusted(-pad, -pad, pad, pad);
                // The viewBox repeats the area's millimetres, so one drawing unit is 1 mm and the
                // line keeps its page coordinates. The ends come from the rectangle before
                // normalizing, which keeps the direction of a rising line. The stroke width fills
                // %10 in a call of its own.
                html += QStringLiteral("<svg style=\"%1\" viewBox=\"%2 %3 %4 %5\"><line x1=\"%6\" y1=\"%7\" x2=\"%8\" "
                                       "y2=\"%9\" stroke=\"#000\" stroke-width=\"%10\"/></svg>\n")
                            .arg(Place(area), QString::number(area.left()), QString::number(area.top()),
                                 QString::number(area.width()), QString::number(area.height()),
                                 QString::number(item.Rect.left()), QString::number(item.Rect.top()),
                                 QString::number(item.Rect.right()), QString::number(item.Rect.bottom()))
                            .arg(QString::number(item.LineWidth));
                break;
            }
            case TPreparedItem::KindFrame:
                html += QStringLiteral("<div style=\"%1%2\"></div>\n").arg(Place(item.Rect), border);
                break;
            }
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    // The encoding has to match the charset named in the head.
    return html.toUtf8();
}

namespace {
// A twip is 1/1440 inch, the unit of RTF measures: 25.4 mm give 1440, 210 mm give 11906.
int Twips(double mm) { return int(std::lround(mm * 1440 / 25.4)); }

QByteArray RtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += '\\' + QByteArray(1, char(code));
        else if (c == QLatin1Char('\n'))
            out += "\\line ";
        else if (c == QLatin1Char('\t'))
            out += "\\tab ";
        else if (code < 0x20)
            continue;
        else if (code < 0x80)
            out += char(code);
        else
            out += "\\u" + QByteArray::number(qint16(code)) + '?';
    }
    return out;
}

// A paragraph framed at Rect on the page.
QByteArray RtfFrame(const QRectF &rect)
{
    const QRectF r = rect.normalized();
    // \pard\plain clears the formatting of the item before, so its bold or border does not carry
    // over. The minus in \absh- asks for an exact height, and sizes are at least 1 because a zero
    // height means automatic.
    return "\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(Twips(r.left())) + "\\posy" +
           QByteArray::number(Twips(r.top())) + "\\absw" + QByteArray::number(std::max(1, Twips(r.width()))) +
           "\\absh-" + QByteArray::number(std::max(1, Twips(r.height())));
}

// A single border of the paragraph (side "\\box", "\\brdrt", "\\brdrl") at a width in mm.
QByteArray RtfBorder(const char *side, double width)
{
    // RTF allows border widths up to 75 twips, about 1.3 mm; the lower bound keeps a thin line
    // visible. The usual 0.2 mm gives 11.
    return QByteArray(side) + "\\brdrs\\brdrw" + QByteArray::number(std::clamp(Twips(width), 1, 75));
}
} // namespace

QByteArray TPreparedPages::ToRtf() const
{
    // A font's position in this list is its \f number, so the list must be complete before the
    // first page is written. Only texts write \f, hence the other kinds are not asked for a font.
    QStringList fonts;
    for (const TPreparedPage &page : FPages)
        for (const TPreparedItem &item : page.Items)
            if (item.Kind == TPreparedItem::KindText && !fonts.contains(item.FontName))
                fonts << item.FontName;
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil " + RtfText(fonts[i]) + ";}";
    rtf += "}\n";
    for (size_t p = 0; p < FPages.size(); ++p) {
        const TPreparedPage &page = FPages[p];
        if (p > 0)
            rtf += "\\sect";
        // \sectd resets the section to defaults, so size, margins and orientation are written
        // again for each page.
        rtf += "\\sectd\\pgwsxn" + QByteArray::number(Twips(page.Size.width())) + "\\pghsxn" +
               QByteArray::number(Twips(page.Size.height())) + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0";
        if (page.Size.width() > page.Size.height())
            rtf += "\\lndscpsxn";
        rtf += '\n';
        for (const TPreparedItem &item : page.Items) {
            switch (item.Kind) {
            case TPreparedItem::KindText: {
                rtf += RtfFrame(item.Rect);
                rtf += (item.Align & Qt::AlignRight) ? "\\qr" : (item.Align & Qt::AlignHCenter) ? "\\qc" : "\\ql";
                if (item.Framed)
                    rtf += RtfBorder("\\box", item.LineWidth);
                // RTF counts font sizes in half points: 10 points are written as \fs20.
                rtf += "\\f" + QByteArray::number(fonts.indexOf(item.FontName)) + "\\fs" +
                       QByteArray::number(int(std::lround(item.FontSize * 2)));
                if (item.Bold)
                    rtf += "\\b";
                if (item.Italic)
                    rtf += "\\i";
                // The blank ends the control word before it. Without it a text starting with a
                // letter or digit would be read as part of that word.
                rtf += ' ' + RtfText(item.Text) + "\\par\n";
                break;
            }
            case TPreparedItem::KindMarker:
                break;
            case TPreparedItem::KindPicture: {
                if (item.Image.isNull())
                    break;
                const QByteArray png = PngBytes(item.Image);
                // \picw and \pich give the size in pixels, the goal values the size on paper in
                // twips. The PNG bytes follow as hex digits, the plain form in which RTF carries
                // binary data.
                rtf += RtfFrame(item.Rect) + "\\qc {\\pict\\pngblip\\picw" + QByteArray::number(item.Image.width()) +
                       "\\pich" + QByteArray::number(item.Image.height()) + "\\picwgoal" +
                       QByteArray::number(Twips(item.Rect.width())) + "\\pichgoal" +
                       QByteArray::number(Twips(item.Rect.height())) + '\n' + png.toHex() + "}\\par\n";
                break;
            }
            case TPreparedItem::KindLine: {
                // A paragraph border can only run level or upright, so a horizontal line becomes
                // the top border of an empty framed paragraph and a vertical one its left border.
                // \fs2 makes the paragraph's font 1 point, so that the empty line takes hardly any
                // height.
                const QRectF r = item.Rect.normalized();
                if (r.height() == 0)
                    rtf += RtfFrame(r) + RtfBorder("\\brdrt", item.LineWidth) + "\\fs2 \\par\n";
                else if (r.width() == 0)
                    rtf += RtfFrame(r) + RtfBorder("\\brdrl", item.LineWidth) + "\\fs2 \\par\n";
                break;
            }
            case TPreparedItem::KindFrame:
                rtf += RtfFrame(item.Rect) + RtfBorder("\\box", item.LineWidth) + "\\fs2 \\par\n";
                break;
            }
        }
    }
    // Closes the group opened with {\rtf1.
    rtf += "}\n";
    return rtf;
}
