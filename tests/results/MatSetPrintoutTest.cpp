/*
 * Takes installation elements all the way from a material set to the text of a printed PDF. A test
 * gives the set its source catalogue, prepares the collection, adds the elements, finishes the
 * collection and only then prints. Print fills a report and exports it, and Expect checks the
 * returned text together with the page image kept in Reports. The tests are skipped where the
 * poppler tools are not installed.
 */
#include "ReportsTestFolder.h"
#include "TestSupport.h"

#include "MatSetFakes.h"
#include "MatTestSet.h"
#include "catalogue/producers/CatProdItem.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/Report.h"
#include "results/ReportTemplate.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

// Every set prints its fixture through its shipped template: the PDF's text holds each element
// followed by its sizes with their values, in order, and the first page image is not blank.
namespace {

// Runs of whitespace become one blank, so that column gaps do not matter.
QString Squeezed(const QString &text) { return text.simplified(); }

// The source catalogue holds the products of the pipe, radiator and valve tests; the producer
// names and descriptions expected on paper come from here, not from the elements.
class MatSetPrintoutTest : public ::testing::Test {
protected:
    MatSetPrintoutTest()
    {
        Source.AddItem(NewProduct("PE-X 16", "Firma R", "Rohr aus vernetztem Polyethylen", 4), true);
        Source.AddItem(NewProduct("G500", "Firma R", "Gliederheizkörper", 1), true);
        Source.AddItem(NewProduct("C22", "Firma R", "Plattenheizkörper", 2), true);
        Source.AddItem(NewProduct("V-15", "Firma A", "Absperrventil", 9), true);
    }

    // Prints the set and answers the PDF's text; the first page goes to Reports.Png.
    QString Print(TDM_CustomResItem &set, const QString &name)
    {
        TReport report;
        // The report is prepared only after the set has filled it. If either step fails, the text
        // is empty and the caller's check of the contents fails.
        if (!set.PreparePrintout(&report, 0) || !report.PrepareReport())
            return {};
        return Reports.Export(report, name);
    }
    // The image checked here is the one left by the latest export, so this has to follow its Print
    // directly. A failed ASSERT leaves only this helper, not the calling test.
    void Expect(const QString &text, const QStringList &needles, bool landscape = true)
    {
        QString missing;
        // The texts must follow one another, which is what gives short ones such as "2" or "15" a
        // meaning: they count only after the size they belong to.
        EXPECT_TRUE(TextInOrder(Squeezed(text), needles, missing))
            << "missing or out of order: " << missing.toStdString() << "\n" << text.toStdString();
        ASSERT_FALSE(Reports.Png.isNull());
        EXPECT_EQ(Reports.Png.width() > Reports.Png.height(), landscape) << "the page lies as the template says";
        // Something is printed: a fair share of the page's pixels is dark.
        EXPECT_GT(Reports.DarkPixels(), 200);
    }

    TReportsTestFolder Reports{"Rep_ResMatSetPipes", "Rep_ResMatSetRadiators", "Rep_ResMatSetDzt", "Rep_ResMatSetFittings",
                               "PrintoutProducers"};
    TCustomCat Source;
};

} // namespace

TEST_F(MatSetPrintoutTest, PipesPrintEachPipeWithItsDiameters)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler tools missing";
    // Runs a and b share diameter row 1 and must print as one line of 3.0 + 4.5 = 7.5 m, costing
    // 7.5 * 2 = 15. Run c is at row 2, with 2.0 m costing 4.
    TMatTestPipe pipe(QStringLiteral("PE-X 16"), 4);
    TFakePipeType type(&pipe, QStringLiteral("Typ 1"));
    TMatTestPipeRun a(&type, 1, 3.0), b(&type, 1, 4.5), c(&type, 2, 2.0);
    // Without a unit price the runs' prices stay undefined and there would be no amounts to find.
    for (TMatTestPipeRun *run : {&a, &b, &c})
        run->UnitPrice = 2;
    TDM_ResMatSetPipes set;
    set.Cat_Mat->SetSourceCat(&Source);
    set.PrepareCollection();
    for (TMatTestPipeRun *run : {&a, &b, &c})
        set.ResMatItems->AddInstItemBySymbol(run->GetR_DisplaySymbol(), run);
    set.FinishCollection();
    const QString text = Print(set, QStringLiteral("Rep_ResMatSetPipes"));
    Expect(text, {"RURY", "PE-X 16", "Firma R", "Rohr aus vernetztem Polyethylen", "15x2", "R-15", "7,5", "2",
                  "15", "20x2", "R-20", "2", "1", "4", "Seite 1 / 1"});
}

TEST_F(MatSetPrintoutTest, RadiatorsPrintEachSizeWithItsUnitPrice)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler tools missing";
    // The panel is sized by its length, so its number of sections is undefined and it prints as
    // "C22 1,200 [m]". The other two share a product but differ in sections, which makes them two
    // sizes.
    TMatTestRadiator ten("G500", 1, 10, 0.5), twelve("G500", 1, 12, 0.6), panel("C22", 2, UndefInt, 1.2);
    ten.UnitPrice = 100;
    twelve.UnitPrice = 120;
    panel.UnitPrice = 300;
    TDM_ResMatSetRadiators set;
    set.Cat_Mat->SetSourceCat(&Source);
    set.PrepareCollection();
    // The radiators are added out of order on purpose: the printout must put C22 before G500 and
    // 10 sections before 12. With one piece per size, the unit price and the amount are equal.
    for (TMatTestRadiator *radiator : {&twelve, &panel, &ten})
        set.ResMatItems->AddInstItemBySymbol(radiator->GetR_DisplaySymbol(), radiator);
    set.FinishCollection();
    const QString text = Print(set, QStringLiteral("Rep_ResMatSetRadiators"));
    Expect(text, {"GRZEJNIKI", "C22", "Plattenheizkörper", "C22 1,200 [m]", "K-C22", "1 300 300", "G500",
                  "Gliederheizkörper", "G500 10 szt.", "1 100 100", "G500 12 szt.", "1 120 120"});
}

TEST_F(MatSetPrintoutTest, ValvesAndFittingsPrintTheirSizes)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler tools missing";
    // Both sets share a base class and the same elements, and differ here only in template and
    // title.
    const struct {
        const char *Name, *Title;
        std::function<TDM_ResMatSetDZTorFittingsCommon *()> Make;
    } cases[] = {{"Rep_ResMatSetDzt", "ARMATURA", [] { return new TDM_ResMatSetDzt; }},
                 {"Rep_ResMatSetFittings", "KSZTAŁTKI", [] { return new TDM_ResMatSetFittings; }}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TDM_ResMatSetDZTorFittingsCommon> set(c.Make());
        set->Cat_Mat->SetSourceCat(&Source);
        // One element stands for three pieces, so its line must read 3 pieces at 10, making 30;
        // counting elements would give 1.
        TMatTestValve three("V-15", "CU 15", 3), one("V-15", "CU 15");
        three.UnitPrice = one.UnitPrice = 10;
        // The text and the number of the diameter are changed together, so that both describe the
        // same size.
        one.DnText = QStringLiteral("DN 20");
        one.Dn = 20;
        set->PrepareCollection();
        for (TMatTestValve *valve : {&three, &one})
            set->ResMatItems->AddInstItem(valve->PipeSymbol, valve->Symbol, valve);
        set->FinishCollection();
        const QString text = Print(*set, QString::fromLatin1(c.Name));
        Expect(text, {c.Title, "V-15", "Firma A", "Absperrventil", "V-15 DN 15", "3 10 30", "V-15 DN 20", "1 10 10"});
    }
}

TEST_F(MatSetPrintoutTest, ProducersPrintTheirContacts)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler tools missing";
    TCustomCat producers;
    TCatProdItem *producer = NewProducer("Firma R", "www.heizung-r.de");
    producers.AddItem(producer, true);
    // Producers are looked up by name, ignoring case, and an unknown name gives null. The function
    // keeps a plain pointer to the entry, so the scope is declared after the catalogue and ends
    // before it.
    TScopedValue<std::function<TCatItem *(const QString &)>> find(
        ProducerCatalogueHooks().FindProducer, [producer](const QString &name) -> TCatItem * {
            return name.compare(producer->GetSymbol(), Qt::CaseInsensitive) == 0 ? producer : nullptr;
        });
    TDM_ResMatSetProducers set;
    set.Cat_Mat->SetSourceCat(&producers);
    TDM_ResMatSetRadiators radiators;
    radiators.Cat_Mat->SetSourceCat(&Source);
    TMatTestRadiator radiator("C22", 2, UndefInt, 1.2);
    // The producers' collection is opened before that of the radiators and finished after it,
    // because producers are gathered while another set collects: the radiator C22 brings in its
    // producer, Firma R.
    set.PrepareCollection();
    radiators.PrepareCollection();
    radiators.ResMatItems->AddInstItemBySymbol(radiator.GetR_DisplaySymbol(), &radiator);
    radiators.FinishCollection();
    set.FinishCollection();
    const QString text = Print(set, QStringLiteral("PrintoutProducers"));
    // The last argument is false because this template is upright, unlike the others.
    Expect(text, {"Hersteller", "Firma R", "Heizungstechnik GmbH", "Hauptstraße 1, 10115 Berlin", "Telefon: 030 100",
                  "WWW: www.heizung-r.de"},
           false);
}
