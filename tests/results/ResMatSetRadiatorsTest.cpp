/*
 * Checks how radiators offered to a materials set become rows per product, sub-rows per size and
 * remark, column texts and printout tables. The fixture binds the set to a two-product catalogue
 * and a type look-up. A test builds radiators on its stack, passes them through one collection and
 * then reads the sub-rows directly, or links one to a record and reads the record's fields. The
 * printout tests also swap the global reports folder for a temporary one.
 */
#include "TestSupport.h"

#include "MatSetFakes.h"
#include "MatTestSet.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"
#include "results/ResMatSetRadiators.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class ResMatSetRadiatorsTest : public ::testing::Test {
protected:
    ResMatSetRadiatorsTest()
    {
        // Just type 2 gets a caption. G500 below has type 1, which stays unknown on purpose so
        // that tests can check the empty text.
        Types.AddNewItem(QStringLiteral("Platten"), QStringLiteral("P"), 2);
        Source.SetItemsTypeLookUp(&Types);
        Source.AddItem(NewProduct("C22", "Firma R", "Plattenheizkörper", 2), true);
        Source.AddItem(NewProduct("G500", "Firma R", "Gliederheizkörper", 1), true);
        Set.Cat_Mat->SetSourceCat(&Source);
    }
    // Offers the radiators in the order given, between the preparing and finishing steps of a
    // collection. The display symbol picks the product row, so radiators with equal symbols meet
    // in one row.
    void Collect(std::initializer_list<TMatTestRadiator *> radiators)
    {
        Set.PrepareCollection();
        for (TMatTestRadiator *radiator : radiators)
            Set.ResMatItems->AddInstItemBySymbol(radiator->GetR_DisplaySymbol(), radiator);
        Set.FinishCollection();
    }
    TMatRadiatorSubItem *Sub(qint32 row, qint32 index) const
    {
        return Set.GetRow(row)->SubItems().ItemAs<TMatRadiatorSubItem>(index);
    }

    // The set refers to the look-up and the catalogue, so both are declared before it and are
    // destroyed after it.
    TLookUp Types;
    TCustomCat Source;
    TDM_ResMatSetRadiators Set;
};

} // namespace

TEST_F(ResMatSetRadiatorsTest, SizesOfOneProductAreSubRowsFewestSectionsFirst)
{
    // The sizes arrive as 12, 10, 12 sections. The two twelves merge into one sub-row with count
    // 2, and the ten moves ahead of it although it was offered second.
    TMatTestRadiator twelve("G500", 1, 12, 0.6), ten("G500", 1, 10, 0.5), again("G500", 1, 12, 0.6);
    Collect({&twelve, &ten, &again});
    ASSERT_EQ(Set.GetRowCount(), 1);
    ASSERT_EQ(Set.GetRow(0)->SubItems().Count(), 2);
    EXPECT_EQ(Sub(0, 0)->FNit, 10);
    EXPECT_EQ(Sub(0, 1)->FNit, 12);
    EXPECT_EQ(Sub(0, 1)->GetCountPro(), 2);
    EXPECT_EQ(Sub(0, 0)->FSizeStr, "10 szt.");
}

TEST_F(ResMatSetRadiatorsTest, RadiatorsDifferingOnlyInRemarksAreTwoSubRows)
{
    // An undefined section count makes these radiators sized by length. They agree in symbol, type
    // and length, so the remark set on the second one is all that can split them.
    TMatTestRadiator a("C22", 2, UndefInt, 1.2), b("C22", 2, UndefInt, 1.2);
    b.Remarks = "Bad";
    Collect({&a, &b});
    ASSERT_EQ(Set.GetRowCount(), 1);
    ASSERT_EQ(Set.GetRow(0)->SubItems().Count(), 2);
    EXPECT_EQ(Sub(0, 0)->GetRemarks(), "");
    EXPECT_EQ(Sub(0, 1)->GetRemarks(), "Bad");
}

TEST_F(ResMatSetRadiatorsTest, TheTypeColumnsShowTheTypeCaption)
{
    TMatTestRadiator panel("C22", 2, UndefInt, 1.2), sections("G500", 1, 10, 0.5);
    Collect({&panel, &sections});
    ASSERT_EQ(Set.GetRowCount(), 2);
    for (qint32 row = 0; row < 2; ++row) {
        TMatRadiatorSubItem *sub = Sub(row, 0);
        // Type 1 is not in the look-up.
        const QString expected = sub->GetTyp() == 2 ? QStringLiteral("Platten") : QString();
        SCOPED_TRACE(sub->GetTyp());
        // The sub-item is linked to the header record as well as to the sub-row record, because
        // the columns of both must resolve the type from the same object.
        for (auto [record, name] : {std::pair{Set.R_ResMatSubItem, "PF_MSTyp"}, std::pair{Set.R_ResMatHeader, "PF_MTyp"}}) {
            TCustomQXField *field = record->FindFieldByName(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr) << name;
            record->LinkObject(sub);
            EXPECT_EQ(field->GetDisplayText(), expected) << name;
            EXPECT_EQ(field->GetText(), expected) << name;
            // The records outlive this step, so the link is cleared before the next sub-item is
            // read.
            record->LinkObject(nullptr);
        }
    }
}

TEST_F(ResMatSetRadiatorsTest, TheSizeTextFollowsHowTheRadiatorIsSized)
{
    // With sections undefined, a length of 1.2 gives "1,200 [m]", with a decimal comma and three
    // places. With 10 sections the text is "10 szt." and the length 0.8 does not appear.
    const struct {
        qint32 Typ;
        qint32 Sections;
        double Length;
        const char *Expected;
    } cases[] = {{2, UndefInt, 1.2, "1,200 [m]"}, {1, 10, 0.8, "10 szt."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Expected);
        TMatTestRadiator radiator("C22", c.Typ, c.Sections, c.Length);
        EXPECT_EQ(TDM_ResMatSetRadiators::RadiatorSizeText(radiator), c.Expected);
    }
    // The "n/L" column of the sub-row table shows that text.
    TMatTestRadiator radiator("C22", 2, UndefInt, 1.2);
    Collect({&radiator});
    auto *column = Set.findChild<TCustomQXField *>(QStringLiteral("PF_MSN_L"));
    ASSERT_NE(column, nullptr);
    Set.R_ResMatSubItem->LinkObject(Sub(0, 0));
    EXPECT_EQ(column->GetText(), "1,200 [m]");
    Set.R_ResMatSubItem->LinkObject(nullptr);
}

namespace {
class ResMatSetRadiatorsPrintoutTest : public ResMatSetRadiatorsTest {
protected:
    // The old folder is saved in the initialiser, before the body redirects the global setting. An
    // empty JSON object is enough of a template for the printout to be prepared.
    ResMatSetRadiatorsPrintoutTest() : SavedFolder(ReportsFolder())
    {
        SetReportsFolder(Folder.path());
        QFile file(Folder.filePath("Rep_ResMatSetRadiators.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write("{}");
    }
    // The reports folder is global state, so it has to be put back or later tests would look in a
    // deleted directory.
    ~ResMatSetRadiatorsPrintoutTest() override { SetReportsFolder(SavedFolder); }
    QString SavedFolder;
    QTemporaryDir Folder;
    TReport Report;
};
} // namespace

TEST_F(ResMatSetRadiatorsPrintoutTest, ASizeCountedZeroTimesGetsNoUnitPriceAndAnUnknownTypePrintsEmpty)
{
    TMatTestRadiator sections("G500", 1, 10, 0.5), panel("C22", 2, UndefInt, 1.2);
    sections.UnitPrice = 120;
    panel.UnitPrice = 300;
    Collect({&sections, &panel});
    // Both radiators count under occurrence 2 and neither under 1. Under 1 the element and size
    // records remain, but the unit price is null rather than 0.
    const struct {
        qint32 Occurrence;
        bool HasUnitPrice;
    } cases[] = {{2, true}, {1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Occurrence);
        ASSERT_TRUE(Set.PreparePrintout(&Report, c.Occurrence));
        TReportMemTable &elements = *Set.mdElementy;
        TReportMemTable &sizes = *Set.mdRozmiary;
        ASSERT_EQ(elements.RecordCount(), 2);
        for (int i = 0; i < 2; ++i) {
            // Moving the element table to a record narrows the size table to that element, which
            // is why one size is expected each time.
            elements.SetRecNo(i);
            // The row is recognised by its symbol, so the test does not depend on the order of the
            // elements.
            const bool panelRow = elements.Value("PF_MSymbol").toString() == "C22";
            ASSERT_EQ(sizes.RecordCount(), 1);
            EXPECT_EQ(sizes.Value("UnitPrice").isNull(), !c.HasUnitPrice);
            if (c.HasUnitPrice)
                EXPECT_DOUBLE_EQ(sizes.Value("UnitPrice").toDouble(), panelRow ? 300.0 : 120.0);
            EXPECT_EQ(sizes.Value("PF_MSTyp").toString(), panelRow ? "Platten" : "") << "type 1 is not in the look-up";
            EXPECT_EQ(sizes.Value("PF_MSN_L").toString(), panelRow ? "1,200 [m]" : "10 szt.");
        }
    }
}

// The connection columns show the connection's caption in the radiator catalogue's connection
// look-up ("Standard" for a radiator without a chosen variant); without the radiator catalogue they
// stay empty.
TEST_F(ResMatSetRadiatorsTest, TheConnectionColumnsShowTheConnectionCaption)
{
    TMatTestRadiator radiator("C22", 2, UndefInt, 1.2);
    // Held on the heap so that the catalogue can be removed and created again while the set lives
    // on.
    auto *module = new TDM_CatRadiators;
    Collect({&radiator});
    TMatRadiatorSubItem *sub = Sub(0, 0);
    // Connection 255 stands for no chosen variant and reads "Standard"; 0 is a real variant with
    // its own code.
    const struct {
        quint8 Conn;
        QString Expected;
    } cases[] = {{3, ConnVariantCode(3)}, {0, ConnVariantCode(0)}, {255, QStringLiteral("Standard")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Expected.toStdString());
        // An empty expectation would look the same as the text without the catalogue and prove
        // nothing.
        ASSERT_FALSE(c.Expected.isEmpty());
        sub->SetConnByte(c.Conn);
        for (auto [record, name] : {std::pair{Set.R_ResMatSubItem, "PF_MSConnectionType"},
                                    std::pair{Set.R_ResMatHeader, "PF_MConnectionType"}}) {
            TCustomQXField *field = record->FindFieldByName(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr) << name;
            record->LinkObject(sub);
            EXPECT_EQ(field->GetText(), c.Expected) << name;
            // The sub-item stays linked while the module goes, so the second reading shows that
            // the caption is looked up on each read and not kept in the field. The exchange leaves
            // no dangling pointer behind.
            delete std::exchange(module, nullptr);
            EXPECT_EQ(field->GetText(), QString()) << name;
            // The next record needs the catalogue again.
            module = new TDM_CatRadiators;
            record->LinkObject(nullptr);
        }
    }
    delete module;
}
