/*
 * One plate is shown in its editor window and followed through a user's session: first display, a
 * new thickness, typing into the display-only millimetres, and finally no plate at all. The window
 * edits the plate through the module, which also holds the table of sizes. An edit hands over its
 * text when focus leaves it, so the test moves focus and processes events before it reads the
 * plate. The fixture fixes the decimal separator, as the compared texts contain a point.
 */
#include "TestSupport.h"
#include "UFTestPlates.h"

#include "controls/gui/databound/QXDBEdit.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFormat.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/constructions/CatUFPlateItem.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/gui/CatUFPlateItemForm.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>

namespace {

// Saves a window's picture when ZRG_SCREENSHOT_DIR names a folder (to look at it as a user would).
void Screenshot(QWidget &window, const char *name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The caller owns the plate and must keep it alive while a window shows it.
std::unique_ptr<TCatUFPlateItem> ProducersPlate()
{
    auto plate = AluminiumPlate(QStringLiteral("AL-WLB"), QString::fromUtf8("Wärmeleitblech aus Aluminium für Rohre 16 und 20 mm"),
                                "WLB-16-120", "WLB-20-150");
    plate->SetProducer(QStringLiteral("Hersteller"));
    return plate;
}

class CatUFPlateItemFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterMaterialClasses();
        // The separator is global, so the previous one is kept and put back in TearDown, which
        // runs even after a fatal assertion.
        FSeparator = DecimalSeparator();
        SetDecimalSeparator(QLatin1Char('.'));
    }
    void TearDown() override { SetDecimalSeparator(FSeparator); }

private:
    QChar FSeparator;
};

TEST_F(CatUFPlateItemFormTest, ThicknessAndSizesAsANewUserTriesThem)
{
    // Locals are destroyed in reverse order, so the window goes before the plate and the module it
    // works on.
    TDM_CatUFPlates module;
    auto plate = ProducersPlate();
    TF_CatUFPlateItem window(&module);
    window.ShowItem(plate.get());
    window.show();
    // Qt gives keyboard focus only within the active window, and the commits below depend on focus
    // changes.
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    EXPECT_EQ(window.E_Symbol->text().trimmed(), QStringLiteral("AL-WLB"));
    EXPECT_EQ(window.E_sWLmm->text().trimmed(), QStringLiteral("0.50"));
    ASSERT_EQ(window.PC_Main->count(), 1);
    EXPECT_EQ(window.PC_Main->tabText(0), QString::fromUtf8("Wielkości"));

    // The size page shows the sizes in entry order, the equal ones both.
    for (int row = 0; row < 3; ++row) {
        QString line;
        module.TD_ItemSizes->GetRowText(row, line);
        EXPECT_TRUE(line.contains(plate->GetItemSize(row)->GetCatSymbol())) << line.toStdString();
    }

    // A new thickness typed in metres shows in millimetres.
    window.E_sWL->setFocus(Qt::OtherFocusReason);
    window.E_sWL->selectAll();
    QTest::keyClicks(window.E_sWL, QStringLiteral("0.002"));
    // No Return is pressed; leaving the edit is what commits 0.002, and the other edit then shows
    // 2.00.
    window.E_LambdaWL->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(plate->GetsWL(), 0.002);
    EXPECT_EQ(window.E_sWLmm->text().trimmed(), QStringLiteral("2.00"));
    Screenshot(window, "uf-plate-item");

    // The millimetres only show: typing there changes nothing.
    window.E_sWLmm->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(window.E_sWLmm, QStringLiteral("7"));
    // Focus leaves the millimetre edit here, the moment at which a typed 7 would be taken over if
    // the edit accepted input.
    window.E_sWL->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(plate->GetsWL(), 0.002);

    // Without a plate the window is empty.
    window.ShowItem(nullptr);
    // The rows belong to the module, so showing no plate has to empty its table as well as the
    // edits.
    EXPECT_EQ(module.TD_ItemSizes->GetRowCount(), 0);
    EXPECT_TRUE(window.E_sWLmm->text().trimmed().isEmpty());
}

} // namespace
