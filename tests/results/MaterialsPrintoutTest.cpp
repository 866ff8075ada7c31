#include "TestSupport.h"

#include "BillFixture.h"
#include "MessageCapture.h"
#include "results/PrnMaterials.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// Both bill-of-materials templates print the fixture bill: each group's name, then its rows, in
// the order of the material kinds; prices go with UKRYJ_CENY; the simple one has no packages. The
// full template's sum is the price of what is delivered (200 m of pipe at 2,50: 500,00), the simple
// one's the price of the calculated quantity (120,5 m: 301,25); the page header names the group
// of its page.
namespace {

class MaterialsPrintoutTest : public ::testing::Test {
protected:
    MaterialsPrintoutTest() : SavedFolder(ReportsFolder())
    {
        SetReportsFolder(Folder.path());
        for (const char *name : {"Rep_Materials", "Rep_Materials_Simple"})
            QFile::copy(QStringLiteral(":/reports/%1.json").arg(QLatin1String(name)),
                        Folder.filePath(QStringLiteral("%1.json").arg(QLatin1String(name))));
        FillFixtureBill(Prn, true);
        Prn.SetTablesFiltered();
    }
    ~MaterialsPrintoutTest() override { SetReportsFolder(SavedFolder); }

    // Prints through a template and answers the PDF's text (blanks squeezed); the first page to Png.
    QString Print(bool simple)
    {
        TReport report;
        if (!Prn.LoadTemplate(report, simple) || !report.PrepareReport())
            return {};
        MarkerPages.clear();
        for (const char *marker : {"FIND_TEXT0", "FIND_TEXT1", "FIND_TEXT2"})
            MarkerPages << report.PreparedPages().FindText(QLatin1String(marker));
        const QString name = simple ? QStringLiteral("Rep_Materials_Simple") : QStringLiteral("Rep_Materials");
        const QString pdf = Folder.filePath(name + QStringLiteral(".pdf"));
        if (!report.ExportToPDF(pdf))
            return {};
        const QString base = Folder.filePath(name);
        RunTool(FindTool("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                   QStringLiteral("-singlefile"), pdf, base});
        Png = QImage(base + QStringLiteral(".png"));
        const QString shots = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!shots.isEmpty()) {
            Png.save(shots + QStringLiteral("/") + name + QStringLiteral(".png"));
            QFile::copy(pdf, shots + QStringLiteral("/") + name + QStringLiteral(".pdf"));
        }
        return RunTool(FindTool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
    }
    void ExpectInOrder(const QString &text, const QStringList &needles)
    {
        QString missing;
        EXPECT_TRUE(TextInOrder(text, needles, missing)) << "missing or out of order: " << missing.toStdString() << "\n"
                                                         << text.toStdString();
    }
    void ExpectPrintedPage()
    {
        ASSERT_FALSE(Png.isNull());
        EXPECT_GT(Png.width(), Png.height()) << "landscape";
        int dark = 0;
        for (int y = 0; y < Png.height(); y += 2)
            for (int x = 0; x < Png.width(); x += 2)
                dark += qGray(Png.pixel(x, y)) < 128;
        EXPECT_GT(dark, 200);
    }

    QString SavedFolder;
    QTemporaryDir Folder;
    TMessageCapture Boxes;
    TDM_PrnMaterials Prn;
    QImage Png;
    QList<int> MarkerPages; // the pages the group markers are found on
};

bool HaveTools() { return !FindTool("pdftotext").isEmpty() && !FindTool("pdftoppm").isEmpty(); }

} // namespace

TEST_F(MaterialsPrintoutTest, FullTemplatePrintsEveryGroupWithItsRows)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler tools missing";
    const QString text = Print(false);
    ExpectInOrder(text, {QString::fromUtf8("GEBÄUDE"), "Klemmschiene", "KS-1", "KS-2", "12", "2", "Randstreifen",
                         "PE-X 16", "R-16", "120,5", "2,5", "500,00", QString::fromUtf8("Heizkörper: C22"), "K-C22",
                         "Raumthermostat", "RT-1", "Heizkreis", "V-15", "V15-1", "Anbindung", "Bogen", "B-16",
                         "Verteiler", QString::fromUtf8("T-Stück"), "T-16",
                         "Erdgeschoss", "Klemmschiene", "9", "R-16", "90,38", "V15-1",
                         "Dachgeschoss", "Klemmschiene", "3", "R-16", "30,13"});
    EXPECT_TRUE(text.contains("Stck./VE"));
    // The group markers are found but not printed.
    EXPECT_FALSE(text.contains(QLatin1String("FIND_TEXT")));
    ASSERT_EQ(MarkerPages.size(), 3);
    for (int page : MarkerPages)
        EXPECT_GT(page, 0);
    EXPECT_EQ(text.count("K-C22"), 1) << "radiators of the building only";
    ExpectPrintedPage();
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

TEST_F(MaterialsPrintoutTest, SimpleTemplateHasNoPackagesAndPricesHideOnRequest)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler tools missing";
    const QString text = Print(true);
    ExpectInOrder(text, {QString::fromUtf8("GEBÄUDE"), "Klemmschiene", "KS-1", "PE-X 16", "R-16", "120,5", "301,25",
                         "Erdgeschoss", "R-16", "90,38", "Dachgeschoss", "R-16", "30,13"});
    EXPECT_FALSE(text.contains("Stck./VE"));
    EXPECT_FALSE(text.contains(QLatin1String("FIND_TEXT")));
    EXPECT_FALSE(MarkerPages.contains(0)) << "every group's marker is found";
    ExpectPrintedPage();

    Prn.mdParametry->First();
    Prn.mdParametry->Edit();
    Prn.mdParametry->SetValue(QStringLiteral("UKRYJ_CENY"), true);
    Prn.mdParametry->Post();
    for (bool simple : {false, true}) {
        const QString hidden = Print(simple);
        EXPECT_TRUE(hidden.contains("120,5")) << simple;
        EXPECT_FALSE(hidden.contains("301,25") || hidden.contains("500,00")) << simple;
        EXPECT_FALSE(hidden.contains("Summe")) << simple;
    }
}

TEST_F(MaterialsPrintoutTest, OnlyTheSelectedGroupsPrint)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler tools missing";
    Prn.SelectedGroups = {QStringLiteral("0"), QStringLiteral("2")};
    Prn.mdGrupaPomieszczen->Refresh();
    const QString text = Print(false);
    ExpectInOrder(text, {QString::fromUtf8("GEBÄUDE"), "Dachgeschoss", "30,13"});
    EXPECT_FALSE(text.contains("Erdgeschoss"));
}

TEST_F(MaterialsPrintoutTest, MissingTemplateWarnsAndPreparesNothing)
{
    QFile::remove(Folder.filePath(QStringLiteral("Rep_Materials_Simple.json")));
    TReport report;
    EXPECT_FALSE(Prn.LoadTemplate(report, true));
    ASSERT_EQ(Boxes.Requests.size(), 1);
    EXPECT_EQ(Boxes.Requests[0].Text, "Kein Druckmuster!");
    EXPECT_TRUE(report.PreparedPages().IsEmpty());
}
