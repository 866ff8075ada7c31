/*
 * Prepares reports over the fixture's tables and reads the results back with independent readers:
 * the poppler tools for PDF, an XML reader for HTML, and decoded images for pages and embedded
 * pictures. The fixture tests first run PrepareReport, because the exports and PreparedPages work
 * on the pages it leaves behind. Most of the ReportPages tests fill TPreparedPages by hand, which
 * checks the HTML and RTF writers and the text search without any layout in between. Tests that
 * need a poppler tool are skipped when it is not installed.
 */
#include "ReportFixture.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>

namespace {

// GoogleTest builds a new object for each test, so changed rows, a replaced template or a progress
// handler do not reach the next test. Dir and the files in it are deleted with the object.
class ReportRender : public ::testing::Test {
protected:
    TReportFixture F;
    QTemporaryDir Dir;
};

} // namespace

TEST_F(ReportRender, PdfHoldsEveryRowInOrderWithItsDetailsAndPageFooters)
{
    if (FindTool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    ASSERT_TRUE(F.Report.PrepareReport());
    const int total = F.Report.PreparedPages().Count();
    // Fewer pages would prove little about page breaks and the total in the footers.
    ASSERT_GT(total, 3);
    const QString pdf = Dir.filePath(QStringLiteral("Auslegung.pdf"));
    ASSERT_TRUE(F.Report.ExportToPDF(pdf));
    const QString text = RunTool(FindTool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});

    QStringList expected;
    // Builds the lines in the order in which they must be printed: the room, its items, then the
    // note for even rooms. Room 2 gives "Raum R02", then for its first item "Teil 2.1: 21 Stück"
    // (2 * 10 + 1), and after the last item "Hinweis zu R02".
    for (int room = 1; room <= 30; ++room) {
        expected << QStringLiteral("Raum R%1").arg(room, 2, 10, QLatin1Char('0'));
        for (int k = 1; k <= F.ItemsOfRoom(room); ++k)
            expected << QStringLiteral("Teil %1.%2: %3 Stück").arg(room).arg(k).arg(room * 10 + k);
        if (room % 2 == 0)
            expected << QStringLiteral("Hinweis zu R%1").arg(room, 2, 10, QLatin1Char('0'));
    }
    QString missing;
    EXPECT_TRUE(TextInOrder(text, expected, missing)) << "missing or out of order: " << missing.toStdString();
    // The area in the program's number format.
    EXPECT_TRUE(text.contains(QStringLiteral("Raum R01 (10,5 m²)")));
    // One footer per page, each with the first pass's total; pages are split by form feeds.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // pdftotext ends each page with a form feed, so the split leaves an empty last part, which
    // SkipEmptyParts drops. The sizes must agree before the loop reads pages[page - 1].
    ASSERT_EQ(pages.size(), total);
    for (int page = 1; page <= total; ++page) {
        EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Seite %1 / %2").arg(page).arg(total))) << page;
        EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Auslegung Tov ZRG 2.0"))) << page;
    }
    // A note footer only for rooms whose HasNote is true.
    EXPECT_EQ(text.count(QStringLiteral("Hinweis zu")), 15);
    // Room 1 is odd and has no note; the fifteen notes counted above belong to the even rooms 2 to
    // 30.
    EXPECT_FALSE(text.contains(QStringLiteral("Hinweis zu R01")));
}

TEST_F(ReportRender, FirstPageImageShowsTheBandsAndThePicture)
{
    if (FindTool("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm missing";
    ASSERT_TRUE(F.Report.PrepareReport());
    const QString pdf = Dir.filePath(QStringLiteral("Auslegung.pdf"));
    ASSERT_TRUE(F.Report.ExportToPDF(pdf));
    const QString base = Dir.filePath(QStringLiteral("page"));
    // Only page 1 is drawn, at 100 dpi. With -singlefile the tool writes exactly base plus ".png";
    // otherwise it would add a page number to the name and the image below would not be found.
    RunTool(FindTool("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                           pdf, base});
    const QImage page(base + QStringLiteral(".png"));
    // A failed tool run shows up here as a null image, before any pixel is read.
    ASSERT_FALSE(page.isNull());
    // Copies for looking at by eye, made only when the variable is set. Their success is not
    // checked, so an unwritable folder does not fail the test.
    const QString shots = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!shots.isEmpty()) {
        page.save(shots + QStringLiteral("/report-page1.png"));
        QFile::copy(pdf, shots + QStringLiteral("/report.pdf"));
    }
    // Turns millimetres into pixels at the 100 dpi passed to pdftoppm; both numbers must change
    // together. A width of 210 mm gives 826.8, rounded to 827.
    const auto px = [](double mm) { return int(std::lround(mm / 25.4 * 100)); };
    ASSERT_NEAR(page.width(), px(210), 2);

    // The header's rule: dark across the text width at its height, white just above.
    const int ruleY = px(KFixtureHeaderRuleY);
    // Samples 17 columns, x = 20, 30 to 180 mm. Rounding can move the rule by a pixel, so three
    // rows are tried in each column, and the break counts a column once even when several of them
    // are dark.
    int dark = 0;
    for (double x = 20; x < 190; x += 10)
        for (int dy = -1; dy <= 1; ++dy)
            if (qGray(page.pixel(px(x), ruleY + dy)) < 100) {
                ++dark;
                break;
            }
    EXPECT_EQ(dark, 17);

    // The first room's picture (40 x 20 px) is fitted into its 30 x 20 mm box: 30 x 15 mm, centred.
    const double left = KFixtureMargin + KFixturePictureLeft;
    // The width limits the fit: 40 px on 30 mm is 0.75 mm per pixel, which makes 20 px 15 mm high.
    // The 5 mm of height left over are shared above and below the picture.
    const double top = KFixtureFirstRowY + (KFixturePictureHeight - 15) / 2;
    // Half of 30 mm and half of 15 mm from the picture's corner is its middle, far from edges
    // blurred by scaling.
    const QRgb centre = page.pixel(px(left + 15), px(top + 7.5));
    EXPECT_GT(qRed(centre), 180);
    EXPECT_LT(qGreen(centre), 60);
    // Its top edge: the first red pixel of the centre column.
    int firstRed = -1;
    // The search starts 5 mm above the row, so a picture placed too high is noticed as well. If no
    // red is found, firstRed stays -1 and the comparison below fails.
    for (int y = px(KFixtureFirstRowY - 5); y < px(KFixtureFirstRowY + 20) && firstRed < 0; ++y)
        if (qRed(page.pixel(px(left + 15), y)) > 180 && qGreen(page.pixel(px(left + 15), y)) < 60)
            firstRed = y;
    EXPECT_NEAR(firstRed, px(top), 1);
    // No other room has a picture: the second room's box is white.
    EXPECT_EQ(page.pixel(px(left + 15), px(KFixtureFirstRowY + 40)), qRgb(255, 255, 255));
}

TEST_F(ReportRender, ProgressArrivesPerPageInBothPasses)
{
    QList<QPair<int, int>> events;
    // The handler leaves the cancel flag alone, so the run goes through to its end.
    F.Report.OnProgress = [&](int pass, int page, bool &) { events.append({pass, page}); };
    ASSERT_TRUE(F.Report.PrepareReport());
    const int total = F.Report.PreparedPages().Count();
    // The page total is known only after the run, so the expected list is built afterwards. With 4
    // pages it would be (1,1) to (1,4), then (2,1) to (2,4); the first pass must therefore report
    // as many pages as the second.
    QList<QPair<int, int>> expected;
    for (int pass = 1; pass <= 2; ++pass)
        for (int page = 1; page <= total; ++page)
            expected.append({pass, page});
    EXPECT_EQ(events, expected);
}

TEST_F(ReportRender, CancelBetweenPagesLeavesNoPages)
{
    for (int pass = 1; pass <= 2; ++pass) {
        // A complete run first, so that there are old pages which the cancelled run has to drop.
        ASSERT_TRUE(F.Report.PrepareReport());
        int last = 0;
        // Cancels at page 2 of the pass under test. When that is the second pass, the pages of the
        // first also go through last, so it ends at 2 only if the second pass really stopped
        // there.
        F.Report.OnProgress = [&](int p, int page, bool &cancel) {
            last = page;
            cancel = p == pass && page == 2;
        };
        EXPECT_FALSE(F.Report.PrepareReport()) << pass;
        EXPECT_EQ(F.Report.PreparedPages().Count(), 0) << pass;
        EXPECT_EQ(last, 2) << pass;
        // The handler refers to last, which ends with this turn of the loop. It would also be
        // called by the complete run that opens the next turn.
        F.Report.OnProgress = {};
    }
}

TEST_F(ReportRender, BandBoundToBooleanColumnPrintsWhileTrue)
{
    // The note band is bound to Rooms.HasNote; switching it per row changes what prints.
    for (F.Rooms->First(); !F.Rooms->Eof(); F.Rooms->Next()) {
        F.Rooms->Edit();
        // Only room 7 gets a note. It is odd and had none before, while the even rooms lose
        // theirs, so the result can only come from the value read for each row.
        F.Rooms->SetValue(QStringLiteral("HasNote"), F.Rooms->Value(QStringLiteral("ID")).toInt() == 7);
        F.Rooms->Post();
    }
    ASSERT_TRUE(F.Report.PrepareReport());
    QString all;
    for (int i = 0; i < F.Report.PreparedPages().Count(); ++i)
        all += F.Report.PreparedPages().PageText(i) + QLatin1Char('\n');
    EXPECT_EQ(all.count(QStringLiteral("Hinweis zu")), 1);
    EXPECT_TRUE(all.contains(QStringLiteral("Hinweis zu R07")));
}

TEST_F(ReportRender, MirrorMarginsSwapTheMarginsOnEvenPages)
{
    const QByteArray text = R"({ "page": { "margins": [30, 10, 5, 10], "mirrorMargins": true },
      "bands": [ { "type": "masterData", "dataSet": "Rooms", "height": 100, "objects": [
        { "type": "text", "left": 0, "top": 0, "width": 50, "height": 5, "text": "[Rooms.Name]" } ] } ] })";
    // The 100 mm high bands make the rooms run over more than one page, so that there is an even
    // page to look at.
    F.Report.LoadFromText(text);
    ASSERT_TRUE(F.Report.PrepareReport());
    const TPreparedPages &pages = F.Report.PreparedPages();
    ASSERT_GE(pages.Count(), 2);
    // The text stands at 0 in its band, so its left edge is the page's left margin itself: the
    // first of the four margins on page 1, the third on page 2.
    EXPECT_DOUBLE_EQ(pages.Page(0).Items.at(0).Rect.left(), 30);
    EXPECT_DOUBLE_EQ(pages.Page(1).Items.at(0).Rect.left(), 5);
}

TEST_F(ReportRender, BandTallerThanAPageIsPrintedAloneAndTheRunEnds)
{
    const QByteArray text = R"({ "bands": [ { "type": "masterData", "dataSet": "Rooms", "height": 900,
      "objects": [ { "type": "text", "left": 0, "top": 0, "width": 50, "height": 5, "text": "[Rooms.Name]" } ] } ] })";
    F.Report.LoadFromText(text);
    ASSERT_TRUE(F.Report.PrepareReport());
    // One page for each of the 30 rooms. A band that fits on no page must be printed anyway;
    // moving it to a new page again and again would never make enough room.
    EXPECT_EQ(F.Report.PreparedPages().Count(), 30);
}

TEST_F(ReportRender, PageImagesAreWrittenPerPage)
{
    ASSERT_TRUE(F.Report.PrepareReport());
    const int total = F.Report.PreparedPages().Count();
    for (const char *format : {"BMP", "JPG", "PNG"}) {
        const QString name = Dir.filePath(QStringLiteral("NoName.") + QString::fromLatin1(format).toLower());
        // At 50 dpi a 210 mm wide page is 413.4 pixels wide, which the tolerance of 1 below allows
        // for. The list of written files must begin with exactly the name that was asked for.
        const QStringList files = F.Report.ExportToImages(name, format, 50);
        ASSERT_EQ(files.size(), total) << format;
        EXPECT_EQ(files.first(), name);
        const QImage first(files.first());
        ASSERT_FALSE(first.isNull()) << format;
        EXPECT_NEAR(first.width(), 210 / 25.4 * 50, 1);
    }
}

namespace {
// The sheets of an HTML export: per page its style and its placed elements (tag, style, text).
struct THtmlElement {
    QString Tag, Style, Text;
};
// Elements holds only the direct children of the page element; text nested deeper is collected
// into the child around it.
struct THtmlPage {
    QString Style;
    QList<THtmlElement> Elements;
};
// Walks the document once, with depth counting the open elements and pageDepth holding the depth
// of the open page, or -1 outside a page. With html at 1, body at 2 and a page at 3, the elements
// at depth 4 are the placed ones. The export has to be well-formed XML for this to work.
QList<THtmlPage> ReadHtmlPages(const QByteArray &html)
{
    QList<THtmlPage> pages;
    QXmlStreamReader xml(html);
    int depth = 0, pageDepth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QString style = xml.attributes().value(QStringLiteral("style")).toString();
            if (xml.attributes().value(QStringLiteral("class")) == QStringLiteral("page")) {
                pages.append({style, {}});
                pageDepth = depth;
            } else if (pageDepth >= 0 && depth == pageDepth + 1) {
                pages.last().Elements.append({xml.name().toString(), style, {}});
            } else if (pageDepth >= 0 && xml.name() == QStringLiteral("br")) {
                // A line break becomes a newline, so that the text can be compared with the item's
                // own. The reader reports a start and an end for an empty element too, which keeps
                // depth balanced.
                pages.last().Elements.last().Text += QLatin1Char('\n');
            }
        } else if (xml.isEndElement()) {
            // Compared before depth is lowered, because depth still belongs to the element that is
            // closing.
            if (depth == pageDepth)
                pageDepth = -1;
            --depth;
        } else if (xml.isCharacters() && pageDepth >= 0 && depth > pageDepth) {
            // White space directly inside the page, between the placed elements, is left out by
            // the depth test above. The reader has already turned entities back into characters.
            pages.last().Elements.last().Text += xml.text();
        }
    }
    // A syntax error also ends the loop, since atEnd() then answers true, so it has to be reported
    // here or a cut-off result would pass unnoticed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return pages;
}

// Items of a prepared page besides texts.
TPreparedItem PageItem(TPreparedItem::TKind kind, const QRectF &rect)
{
    TPreparedItem item;
    item.Kind = kind;
    item.Rect = rect;
    return item;
}
// The search marker FIND_TEXT1.
TPreparedItem Marker()
{
    // The marker has an empty rectangle; the tests recognise it in an export by its text alone.
    TPreparedItem marker = PageItem(TPreparedItem::KindMarker, {});
    marker.Text = QStringLiteral("FIND_TEXT1");
    return marker;
}
// A red picture of 4 x 3 pixels at 150, 30 mm, 30 x 20 mm large.
TPreparedItem RedPicture()
{
    TPreparedItem picture = PageItem(TPreparedItem::KindPicture, QRectF(150, 30, 30, 20));
    // A new QImage has undefined pixels, so it must be filled. PNG is lossless, which lets the
    // tests compare the embedded colour exactly.
    picture.Image = QImage(4, 3, QImage::Format_RGB32);
    picture.Image.fill(Qt::red);
    return picture;
}
} // namespace

TEST(ReportPages, HtmlPlacesEveryItemOnItsSheetEscapedAndLeavesMarkersOut)
{
    TPreparedPages pages;
    // The first page is filled completely before the second AddPage, so this reference is not used
    // after the page list has grown.
    TPreparedPage &first = pages.AddPage(QSizeF(210, 297));
    TPreparedItem text;
    text.Rect = QRectF(10, 25.5, 80, 6);
    // Holds the characters that HTML must escape, an umlaut and a newline. The comparison further
    // down gets them back through the XML reader.
    text.Text = QStringLiteral("Bad & Küche <EG>\n\"Süd\"");
    text.FontName = QStringLiteral("Arial");
    text.Bold = true;
    text.Align = Qt::AlignRight;
    text.Framed = true;
    first.Items.push_back(text);
    first.Items.push_back(Marker());
    first.Items.push_back(PageItem(TPreparedItem::KindLine, QRectF(10, 22, 190, 0)));
    TPreparedPage &second = pages.AddPage(QSizeF(297, 210));
    second.Items.push_back(RedPicture());
    second.Items.push_back(PageItem(TPreparedItem::KindFrame, QRectF(5, 5, 287, 200)));

    const QByteArray html = pages.ToHtml(QStringLiteral("Heizung & Co"));
    EXPECT_TRUE(html.contains("<title>Heizung &amp; Co</title>"));
    EXPECT_FALSE(html.contains("FIND_TEXT1")) << "markers are searched in the preview, not printed";
    const QList<THtmlPage> sheets = ReadHtmlPages(html);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_TRUE(sheets[0].Style.contains(QStringLiteral("width:210.00mm;height:297.00mm")));
    EXPECT_TRUE(sheets[1].Style.contains(QStringLiteral("width:297.00mm;height:210.00mm"))) << "a landscape page";

    // Three items were placed and the marker is left out, which leaves the text and the line.
    ASSERT_EQ(sheets[0].Elements.size(), 2);
    const THtmlElement &shown = sheets[0].Elements[0];
    EXPECT_EQ(shown.Text, QStringLiteral("Bad & Küche <EG>\n\"Süd\""));
    for (const char *part : {"left:10.00mm;top:25.50mm;width:80.00mm;height:6.00mm", "font-weight:bold",
                             "text-align:right", "border:0.20mm solid", "font-family:'Arial'"})
        EXPECT_TRUE(shown.Style.contains(QLatin1String(part))) << part;
    EXPECT_EQ(sheets[0].Elements[1].Tag, QStringLiteral("svg"));

    ASSERT_EQ(sheets[1].Elements.size(), 2);
    EXPECT_EQ(sheets[1].Elements[0].Tag, QStringLiteral("img"));
    EXPECT_TRUE(sheets[1].Elements[0].Style.contains(QStringLiteral("left:150.00mm;top:30.00mm")));
    // Skips the 7 characters of "base64," and decodes up to the closing quote of the attribute.
    // The document holds one picture, so the first match is the right one; without a match the
    // decoding gives no 4 x 3 image and the size check fails.
    const qsizetype at = html.indexOf("base64,") + 7;
    const QImage embedded = QImage::fromData(QByteArray::fromBase64(html.mid(at, html.indexOf('"', at) - at)), "PNG");
    ASSERT_EQ(embedded.size(), QSize(4, 3));
    EXPECT_EQ(embedded.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(sheets[1].Elements[1].Style.contains(QStringLiteral("border:")));

    // A document without pages must still be well-formed, since ReadHtmlPages reports XML errors
    // as failures.
    EXPECT_TRUE(ReadHtmlPages(TPreparedPages().ToHtml({})).isEmpty());
}

TEST(ReportPages, RtfPlacesEveryItemInAFrameOfItsPageSection)
{
    TPreparedPages pages;
    TPreparedPage &first = pages.AddPage(QSizeF(210, 297));
    TPreparedItem text;
    text.Rect = QRectF(10, 25.4, 80, 6);
    text.Text = QStringLiteral("Küche {EG}\\Nord\n€ 5");
    text.FontName = QStringLiteral("Arial");
    text.FontSize = 10.5;
    text.Bold = true;
    text.Align = Qt::AlignHCenter;
    first.Items.push_back(text);
    first.Items.push_back(Marker());
    first.Items.push_back(PageItem(TPreparedItem::KindLine, QRectF(10, 22, 190, 0)));
    first.Items.push_back(PageItem(TPreparedItem::KindLine, QRectF(10, 22, 190, 30))); // slanting
    TPreparedPage &second = pages.AddPage(QSizeF(297, 210));
    second.Items.push_back(RedPicture());
    // A copy of the first text in another font, so that the font table needs a second entry while
    // the first page keeps using \f0.
    TPreparedItem other = text;
    other.FontName = QStringLiteral("Courier");
    other.Text = QStringLiteral("Seite 2");
    second.Items.push_back(other);

    const QByteArray rtf = pages.ToRtf();
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // The escaped braces in the text come as a pair and add one to each count, so they do not
    // disturb the comparison.
    EXPECT_EQ(rtf.count('{'), rtf.count('}')) << "every group closed";
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Courier;}}"));
    // One section per page, at its paper size in twips; the second one turned.
    const qsizetype second_ = rtf.indexOf("\\sect\\sectd");
    // The first section opens with \sectd alone; only the later one has \sect before it, so the
    // match marks the start of the second page. The checks below read from there.
    ASSERT_GT(second_, 0);
    EXPECT_EQ(rtf.count("\\sectd"), 2);
    // A twip is 1/1440 inch: 210 mm / 25.4 * 1440 = 11905.5, written as 11906, and 297 mm gives
    // 16837.8, written as 16838.
    EXPECT_TRUE(rtf.contains("\\sectd\\pgwsxn11906\\pghsxn16838"));
    EXPECT_TRUE(rtf.mid(second_).startsWith("\\sect\\sectd\\pgwsxn16838\\pghsxn11906"));
    EXPECT_TRUE(rtf.mid(second_).contains("\\lndscpsxn"));
    // The text: framed at 10 mm / 25.4 mm, centred, bold, 10.5 pt, escaped.
    EXPECT_TRUE(rtf.contains("\\pvpg\\phpg\\posx567\\posy1440\\absw4535\\absh-340\\qc\\f0\\fs21\\b "
                             "K\\u252?che \\{EG\\}\\\\Nord\\line \\u8364? 5\\par"))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\f1\\fs21\\b Seite 2\\par"));
    EXPECT_FALSE(rtf.contains("FIND_TEXT1"));
    EXPECT_EQ(rtf.count("\\brdrt"), 1) << "the rule is a border; the slanting line is left out";
    // The picture, embedded as PNG at its box's size.
    const qsizetype pict = rtf.indexOf("\\pict\\pngblip\\picw4\\pich3\\picwgoal1701\\pichgoal1134\n");
    // The picture belongs to the second page, so its group must follow the start of that section.
    // Its goal size is the box in twips, 30 mm = 1701 and 20 mm = 1134, while \picw and \pich are
    // the image's pixels.
    ASSERT_GT(pict, second_);
    const qsizetype hex = rtf.indexOf('\n', pict) + 1;
    // The hex digits run from the line after the picture's header to the brace that closes its
    // group; fromHex skips line breaks between them.
    const QImage embedded = QImage::fromData(QByteArray::fromHex(rtf.mid(hex, rtf.indexOf('}', hex) - hex)), "PNG");
    ASSERT_EQ(embedded.size(), QSize(4, 3));
    EXPECT_EQ(embedded.pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(ReportRender, RtfExportWritesEveryPageIntoOneFile)
{
    ASSERT_TRUE(F.Report.PrepareReport());
    const QString name = Dir.filePath(QStringLiteral("NoName.rtf"));
    ASSERT_TRUE(F.Report.ExportToRTF(name));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    // The file must hold the bytes of ToRtf unchanged, so the checks made on that text elsewhere
    // hold for the file too.
    EXPECT_EQ(rtf, F.Report.PreparedPages().ToRtf());
    EXPECT_EQ(rtf.count("\\sectd"), F.Report.PreparedPages().Count());
    EXPECT_TRUE(rtf.contains("Raum R01")) << "the rows' texts";
}

TEST_F(ReportRender, HtmlExportWritesEveryPageWithItsTextsIntoOneFile)
{
    ASSERT_TRUE(F.Report.PrepareReport());
    const TPreparedPages &pages = F.Report.PreparedPages();
    const QString name = Dir.filePath(QStringLiteral("NoName.html"));
    ASSERT_TRUE(F.Report.ExportToHTML(name));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<THtmlPage> sheets = ReadHtmlPages(file.readAll());
    ASSERT_EQ(sheets.size(), pages.Count());
    for (int i = 0; i < pages.Count(); ++i) {
        // Joins the texts of the page's div elements in document order, as PageText does with the
        // items. Lines and pictures use other tags, and empty texts are skipped on both sides of
        // the comparison.
        QStringList texts;
        for (const THtmlElement &element : sheets[i].Elements)
            if (element.Tag == QStringLiteral("div") && !element.Text.isEmpty())
                texts << element.Text;
        EXPECT_EQ(texts.join(QLatin1Char('\n')), pages.PageText(i)) << "page " << i + 1;
    }
    // Set up only after the successful export, so the single request counted below comes from the
    // failing one.
    TSilentMessageCapture messages;
    EXPECT_FALSE(F.Report.ExportToHTML(Dir.filePath(QStringLiteral("missing/NoName.html"))))
        << "a folder that is not there";
    EXPECT_EQ(messages.Capture.Requests.size(), 1) << "the write error is shown";
}

TEST(ReportPages, FindTextAnswersTheFirstPageWithoutRegardToCaseNotInsideALongerNumber)
{
    TPreparedPages pages;
    // One page for each text. The first holds a longer number that begins like FIND_TEXT1, and the
    // last repeats FIND_TEXT2 in small letters.
    for (const char *text : {"Anfang FIND_TEXT12", "Gruppe find_text1", "Gruppe FIND_TEXT2", "find_text2 wieder"}) {
        TPreparedItem item;
        item.Text = QString::fromLatin1(text);
        pages.AddPage(QSizeF(210, 297)).Items.push_back(item);
    }
    // Pages are counted from 1, and 0 means not found. Pages 3 and 4 both match here, and the
    // earlier one is the answer.
    EXPECT_EQ(pages.FindText(QStringLiteral("find_text2")), 3);
    // Page 1 contains the same characters, but a further digit follows them there, so page 2 is
    // the answer.
    EXPECT_EQ(pages.FindText(QStringLiteral("FIND_TEXT1")), 2);
    EXPECT_EQ(pages.FindText(QStringLiteral("find_text3")), 0);
    EXPECT_EQ(pages.FindText(QStringLiteral("FIND_TEXT12")), 1);
    EXPECT_EQ(pages.FindText(QStringLiteral("Anfang")), 1);
    EXPECT_EQ(pages.FindText(QStringLiteral("ANF")), 1) << "words are found inside words";
    // Every text contains the empty string, so this case needs an answer of its own.
    EXPECT_EQ(pages.FindText(QString()), 0);
}

TEST(ReportPages, MarkersAreFoundAndListedButNeverPainted)
{
    // The same title as a text and as a marker: only the text leaves ink on the page.
    const struct {
        const char *Type;
        bool Painted;
    } cases[] = {{"text", true}, {"marker", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Type);
        TReport report;
        report.LoadFromText(QStringLiteral(R"({"bands": [{"type": "reportTitle", "height": 20, "objects": [
            {"type": "%1", "left": 0, "top": 0, "width": 150, "height": 15, "text": "PP_BUDYNEK",
             "font": {"size": 24, "bold": true}}]}]})")
                                .arg(QLatin1String(c.Type))
                                .toUtf8());
        ASSERT_TRUE(report.PrepareReport());
        const TPreparedPages &pages = report.PreparedPages();
        ASSERT_EQ(pages.Count(), 1);
        EXPECT_EQ(pages.FindText(QStringLiteral("pp_budynek")), 1);
        EXPECT_TRUE(pages.PageText(0).contains(QStringLiteral("PP_BUDYNEK")));
        const QImage image = pages.PageImage(0, 50);
        ASSERT_FALSE(image.isNull());
        // Counts pixels darker than middle grey. The title's 24 pt are about 17 pixels at 50 dpi,
        // large and bold enough to leave some.
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++ink;
        EXPECT_EQ(ink > 0, c.Painted) << ink;
    }
}

TEST_F(ReportRender, RunLinksAreUndoneAndLinksInACircleEnd)
{
    // The items' own link stays what it was before the run.
    ASSERT_TRUE(F.Report.PrepareReport());
    EXPECT_EQ(F.Items->Master(), nullptr);
    // All 70 items are visible again; a link left over from the run would show only those of one
    // room.
    EXPECT_EQ(F.Items->RecordCount(), 70);
    TReportMemTable other;
    other.AddField(QStringLiteral("ID"), TMemFieldType::Int32);
    // The detail band links the items to the rooms during the run, so this link has to be replaced
    // and then put back.
    F.Items->SetMasterLink(&other, QStringLiteral("ID"), QStringLiteral("Count"));
    ASSERT_TRUE(F.Report.PrepareReport());
    EXPECT_EQ(F.Items->Master(), &other);
    EXPECT_EQ(F.Items->DetailFields(), QStringLiteral("Count"));
    // The table other is destroyed before the fixture's items, so the link to it must not outlive
    // this test body.
    F.Items->SetMasterLink(nullptr, {}, {});

    // Rooms -> Items -> Rooms again: the inner link would run in a circle and is refused.
    F.Report.LoadFromText(R"({ "bands": [ { "type": "masterData", "dataSet": "Rooms", "height": 5, "bands": [
        { "type": "detailData", "dataSet": "Items", "height": 5, "masterFields": "ID", "detailFields": "RoomID",
          "bands": [ { "type": "detailData", "dataSet": "Rooms", "height": 5, "masterFields": "RoomID",
                       "detailFields": "ID" } ] } ] } ] })");
    // Refusing the inner link does not fail the run: it must come to an end and still answer true.
    EXPECT_TRUE(F.Report.PrepareReport());
}
