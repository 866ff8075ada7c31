#include "ReportsTestFolder.h"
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
    MaterialsPrintoutTest()
    {
        FillFixtureBill(Prn, true);
        Prn.SetTablesFiltered();
    }

    // Prints through a template and answers the PDF's text (blanks squeezed); the first page to
    // Reports.Png.
    QString Print(bool simple)
    {
        TReport report;
        if (!Prn.LoadTemplate(report, simple) || !report.PrepareReport())
            return {};
        MarkerPages.clear();
        for (const char *marker : {"FIND_TEXT0", "FIND_TEXT1", "FIND_TEXT2"})
            MarkerPages << report.PreparedPages().FindText(QLatin1String(marker));
        const QString name = simple ? QStringLiteral("Rep_Materials_Simple") : QStringLiteral("Rep_Materials");
        return Reports.Export(report, name).simplified();
    }
    void ExpectInOrder(const QString &text, const QStringList &needles)
    {
        QString missing;
        EXPECT_TRUE(TextInOrder(text, needles, missing)) << "missing or out of order: " << missing.toStdString() << "\n"
                                                         << text.toStdString();
    }
    void ExpectPrintedPage()
    {
        ASSERT_FALSE(Reports.Png.isNull());
        EXPECT_GT(Reports.Png.width(), Reports.Png.height()) << "landscape";
        EXPECT_GT(Reports.DarkPixels(), 200);
    }

    TReportsTestFolder Reports{"Rep_Materials", "Rep_Materials_Simple"};
    TMessageCapture Boxes;
    TDM_PrnMaterials Prn;
    QList<int> MarkerPages; // the pages the group markers are found on
};


} // namespace

TEST_F(MaterialsPrintoutTest, FullTemplatePrintsEveryGroupWithItsRows)
{
    if (!HavePdfTools())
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
    if (!HavePdfTools())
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
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler tools missing";
    Prn.SelectedGroups = {QStringLiteral("0"), QStringLiteral("2")};
    Prn.mdGrupaPomieszczen->Refresh();
    const QString text = Print(false);
    ExpectInOrder(text, {QString::fromUtf8("GEBÄUDE"), "Dachgeschoss", "30,13"});
    EXPECT_FALSE(text.contains("Erdgeschoss"));
}

TEST_F(MaterialsPrintoutTest, MissingTemplateWarnsAndPreparesNothing)
{
    QFile::remove(Reports.FilePath(QStringLiteral("Rep_Materials_Simple.json")));
    TReport report;
    EXPECT_FALSE(Prn.LoadTemplate(report, true));
    ASSERT_EQ(Boxes.Requests.size(), 1);
    EXPECT_EQ(Boxes.Requests[0].Text, "Kein Druckmuster!");
    EXPECT_TRUE(report.PreparedPages().IsEmpty());
}
