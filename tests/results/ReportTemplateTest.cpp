/*
 * Checks how a report template's JSON text becomes a TReportTemplate, and which error number each
 * kind of damage gives. ReadReportTemplate throws EReportTemplate; TReport::LoadFromFile, which
 * finds a template by name in the reports folder, answers false and shows a message instead. The
 * file tests therefore capture messages, while the others catch the exception.
 */
#include "ReportFixture.h"
#include "TestSupport.h"

#include "MessageCapture.h"

#include <QFile>

TEST(ReportTemplate, ReadsPageSettingsBandsAndObjects)
{
    const TReportTemplate t = ReadReportTemplate(FixtureTemplateText());
    EXPECT_EQ(t.Page.Paper, 9);
    EXPECT_EQ(t.Page.PaperSize(), QSizeF(210, 297));
    ASSERT_EQ(t.Bands.size(), 3u);
    const TReportBand &master = t.Bands[1];
    EXPECT_EQ(master.Type, TBandType::MasterData);
    EXPECT_EQ(master.DataSet, QStringLiteral("Rooms"));
    ASSERT_EQ(master.Bands.size(), 2u);
    EXPECT_EQ(master.Bands[0].DetailFields, QStringLiteral("RoomID"));
    EXPECT_EQ(master.Bands[1].Visible, QStringLiteral("Rooms.HasNote"));
    EXPECT_EQ(master.Objects[1].Type, TReportObjectType::Picture);
    EXPECT_EQ(master.Objects[1].Rect, QRectF(150, 0, 30, 20));
    EXPECT_TRUE(t.Bands[0].Objects[0].Bold);
    EXPECT_EQ(t.Bands[0].Objects[0].FontSize, 14);
    EXPECT_EQ(t.Bands[2].Objects[0].Align, Qt::AlignRight);

    // Without a "decimals" entry the value is -1. That value is reserved for this case: a template
    // that writes -1 itself is refused in the error table below.
    EXPECT_EQ(t.Bands[0].Objects[0].Decimals, -1);
    const TReportTemplate fixed = ReadReportTemplate(
        R"({"bands": [{"type": "pageHeader", "objects": [{"type": "text", "text": "[A.B]", "decimals": 2}]}]})");
    EXPECT_EQ(fixed.Bands[0].Objects[0].Decimals, 2);

    const TReportTemplate landscape = ReadReportTemplate(R"({"page": {"paper": 11, "orientation": "landscape"}})");
    // Landscape swaps the sides, so the longer one becomes the width.
    EXPECT_EQ(landscape.Page.PaperSize(), QSizeF(210, 148));
}

TEST(ReportTemplate, DamagedTemplatesGiveNumberedErrors)
{
    // A master band with nine detail bands nested inside it. Each turn adds an opening at the end
    // and puts its closing before the others, so the text stays valid JSON and only the depth can
    // be refused.
    QByteArray deep = "{\"bands\": [";
    QByteArray close = "]}";
    deep += "{\"type\": \"masterData\", \"dataSet\": \"A\", \"bands\": [";
    for (int i = 0; i < 9; ++i) {
        deep += "{\"type\": \"detailData\", \"dataSet\": \"A\", \"bands\": [";
        close.prepend("]}");
    }
    deep += close + "]}";
    // One band too many, again as valid JSON: chop removes the last comma. At 26 bytes a band the
    // text is about 260 kB, well below the 1,100,000 bytes used for the size error.
    QByteArray many = "{\"bands\": [";
    for (int i = 0; i < 10001; ++i)
        many += "{\"type\": \"reportSummary\"},";
    many.chop(1);
    many += "]}";
    // As the cases show, 200401 stands for text that is not a JSON object, 200403 for too much
    // text, 200404 for too many or too deeply nested bands, 200405 for an unknown or misplaced
    // type, and 200406 for a missing or wrong value.
    const struct {
        QByteArray text;
        qint64 number;
    } cases[] = {
        {"", 200401},
        {"[1, 2]", 200401},
        {"{\"bands\": [", 200401},
        {"{\"bands\": 3}", 200406},
        {"{\"bands\": [3]}", 200406},
        {"{\"bands\": [{\"type\": \"sideBand\"}]}", 200405},
        {"{\"bands\": [{\"type\": \"detailData\", \"dataSet\": \"A\"}]}", 200405},
        {"{\"bands\": [{\"type\": \"masterData\"}]}", 200406},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"height\": -1}]}", 200406},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"height\": \"5\"}]}", 200406},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"height\": 1e308}]}", 200406},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"bands\": []}]}", 200406},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"objects\": [{\"type\": \"chart\"}]}]}", 200405},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"objects\": [{\"type\": \"text\", \"width\": -3}]}]}", 200406},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"objects\": [{\"type\": \"text\", \"font\": {\"size\": 0}}]}]}", 200406},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"objects\": [{\"type\": \"text\", \"align\": \"up\"}]}]}", 200406},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"objects\": [{\"type\": \"text\", \"decimals\": -1}]}]}", 200406},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"objects\": [{\"type\": \"text\", \"decimals\": 1.5}]}]}", 200406},
        {"{\"bands\": [{\"type\": \"pageHeader\", \"objects\": [{\"type\": \"text\", \"decimals\": \"2\"}]}]}", 200406},
        {"{\"page\": {\"paper\": 77}}", 200406},
        {"{\"page\": {\"margins\": [1, 2, 3]}}", 200406},
        {"{\"page\": {\"margins\": [1, 2, 3, -4]}}", 200406},
        {"{\"page\": {\"orientation\": \"diagonal\"}}", 200406},
        {"{\"page\": {\"mirrorMargins\": 1}}", 200406},
        {deep, 200404},
        {many, 200404},
        {QByteArray(1100000, ' '), 200403},
    };
    for (const auto &c : cases) {
        // Only EReportTemplate is caught; any other exception fails the test. The messages quote
        // the first 80 characters, because some of the texts are very long.
        try {
            ReadReportTemplate(c.text);
            ADD_FAILURE() << "no error for " << c.text.left(80).toStdString();
        } catch (const EReportTemplate &e) {
            EXPECT_EQ(e.Number, c.number) << c.text.left(80).toStdString() << ": " << e.Message().toStdString();
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

// The reports folder is a global setting, so it is set for each test and reset afterwards.
class ReportTemplateFiles : public TempDirTest {
protected:
    ReportTemplateFiles() { SetReportsFolder(Dir.path()); }
    ~ReportTemplateFiles() override { SetReportsFolder({}); }
    // Returns void because ASSERT_TRUE needs that. A failure leaves only this function, not the
    // calling test.
    void Write(const QString &name, const QByteArray &text)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(ReportTemplateFiles, LoadsByNameAndShowsTheErrorOfABrokenOne)
{
    Write(QStringLiteral("Auslegung.json"), FixtureTemplateText());
    Write(QStringLiteral("Kaputt.json"), "{\"bands\": [{");
    TReport report;
    EXPECT_TRUE(report.LoadFromFile(QStringLiteral("Auslegung")));
    EXPECT_EQ(report.Template().Bands.size(), 3u);

    TMessageCapture capture;
    // The same report still holds the three bands loaded above, so the empty list below shows that
    // a failed load also drops the earlier template.
    EXPECT_FALSE(report.LoadFromFile(QStringLiteral("Kaputt")));
    EXPECT_TRUE(report.Template().Bands.empty()) << "nothing of the broken template is kept";
    ASSERT_EQ(capture.Requests.size(), 1);
    EXPECT_TRUE(capture.LastText().contains(QStringLiteral("Kaputt"))) << capture.LastText().toStdString();
    EXPECT_FALSE(report.LoadFromFile(QStringLiteral("Fehlt")));
    EXPECT_TRUE(capture.LastText().contains(QStringLiteral("Fehlt")));
    EXPECT_EQ(capture.Requests.size(), 2);
}
