/*
 * Drives the pump item window through its widgets and checks what it shows. The fixture puts a
 * pump with two speeds into a pumps module's catalogue and gives the form both the module and the
 * pump, so form and module share the current speed and curve. The tests enter a duty, click
 * buttons, or change the speed, curve or producer, and then read the widgets back. A change made
 * directly to the pump needs another ItemSelChange before the form is read, and a speed chosen in
 * the module needs UpdateControls.
 */
#include "TestSupport.h"

#include "MessageCapture.h"
#include "PumpTestItems.h"
#include "catalogue/producers/CatProdItem.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "pipes/CatPumpItem.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/PipesRegistration.h"
#include "pipes/PumpCharacteristics.h"
#include "pipes/gui/CatPumpItemForm.h"
#include "controls/gui/tabs/TabSetDrawing.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

// Saves a window's picture when ZRG_SCREENSHOT_DIR names a folder (to look at it as a user would).
void Screenshot(QWidget &window, const QString &name)
{
    // An unset variable reads as an empty string, so an ordinary run writes no picture.
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Text that does not parse as a number fails the test and is quoted in the message, but the test
// goes on, because EXPECT_TRUE does not stop it.
double ShownValue(const QLineEdit *edit)
{
    double value = UndefReal;
    EXPECT_TRUE(TryPlainTextToReal(edit->text(), value)) << edit->text().toStdString();
    return value;
}

class CatPumpItemFormTest : public ::testing::Test {
protected:
    CatPumpItemFormTest()
    {
        RegisterPipesClasses();
        // release() ends the unique_ptr's ownership so that the plain pointer can go to the
        // catalogue; the fixture itself does not delete the pump.
        Pump = PumpWithSpeeds({6, 5}).release();
        Pump->SetDescription(QStringLiteral("Umwälzpumpe mit zwei Stufen"));
        Pump->SetProducer(QStringLiteral("HERSTELLER"));
        Module.Cat()->AddItem(Pump, false);
        Form = std::make_unique<TF_CatPumpItem>(nullptr, 2, &Module);
        Form->ItemSelChange(nullptr, Pump, false);
    }

    // The form keeps working on Module, so it is declared after it: members are destroyed in
    // reverse order and the form goes first.
    TDM_CatPumps Module;
    TCatPumpItem *Pump = nullptr;
    std::unique_ptr<TF_CatPumpItem> Form;
};

} // namespace

TEST_F(CatPumpItemFormTest, TestButtonWritesTheWorkingPointAndNamesTheSpeed)
{
    // The duty is the one the form starts with, shown with a decimal comma; the curve checks below
    // are built on these two numbers.
    EXPECT_EQ(Form->E_Qinst->text(), QStringLiteral("0,5"));
    EXPECT_EQ(Form->E_Hinst->text(), QStringLiteral("1,5"));
    TMessageCapture capture;
    QTest::mouseClick(Form->B_TestPump, Qt::LeftButton);
    ASSERT_EQ(capture.OnlyEntry(), 32324);
    EXPECT_EQ(capture.LastText(), LoadNumberedTextFmt(32324, {QStringLiteral("I")}));
    // The working point: on the system curve through (0.5, 1.5) and on the first speed's curve.
    const double q = ShownValue(Form->E_QPomp), h = ShownValue(Form->E_HPomp);
    // The system curve is h = 1.5 * (q / 0.5)^2 = 6 * q^2 and the speed's curve is h = 6 - 0.4 *
    // q^2. They meet at q^2 = 6 / 6.4, so q is about 0.968 and h about 5.625.
    EXPECT_GE(q, 0.5);
    // The system curve rises by about 11.6 per unit of q at that point, so 0.01 in h allows an
    // error of less than 0.001 in the shown q.
    EXPECT_NEAR(h, 1.5 * (q / 0.5) * (q / 0.5), 0.01);
    EXPECT_NEAR(h, 6 - 0.4 * q * q, 0.02);
    Form->show();
    Screenshot(*Form, QStringLiteral("pump-item"));
}

TEST_F(CatPumpItemFormTest, APumpThatDoesNotFitSaysSo)
{
    // The first speed's curve, 6 - 0.4 * q^2, never exceeds 6, so a head of 9 is out of its reach.
    Form->E_Qinst->setText(QStringLiteral("1,5"));
    Form->E_Hinst->setText(QStringLiteral("9"));
    // Without this old text the last check would pass even if the click left the result field
    // alone.
    Form->E_QPomp->setText(QStringLiteral("old"));
    TMessageCapture capture;
    QTest::mouseClick(Form->B_TestPump, Qt::LeftButton);
    EXPECT_EQ(capture.OnlyEntry(), 32325);
    EXPECT_EQ(capture.LastText(), LoadNumberedText(32325));
    EXPECT_TRUE(Form->E_QPomp->text().isEmpty());
}

TEST_F(CatPumpItemFormTest, SpeedsPageListsTheCurvesOfTheCurrentSpeed)
{
    // The tab is looked up by its id, so the test does not depend on where the tab stands in the
    // row.
    Form->QXTabSet->SetTabIndex(Form->TabOfId(TF_CatPumpItem::KSpeedsTab));
    Form->show();
    EXPECT_EQ(Form->NB_Pages->currentIndex(), 1);
    ASSERT_EQ(Form->CB_Characteristic->count(), 1);
    EXPECT_EQ(Form->CB_Characteristic->itemText(0), QStringLiteral("Standard"));
    ASSERT_EQ(Form->TS_SpeedSplines->count(), 1);
    EXPECT_EQ(Form->TS_SpeedSplines->tabText(0), QString::fromUtf8("Głowna"));
    EXPECT_EQ(Form->LB_Points->count(), 6);
    // Another speed brings its own curve.
    Module.SelectSpeed(1);
    // The speed was changed in the module and not through the window, so the form has to read it
    // again.
    Form->UpdateControls();
    EXPECT_EQ(Module.GetCurrentSpeed()->GetSymbol(), QStringLiteral("II"));
    // Both speeds' curves have six points, so this count alone could not show the switch; the
    // symbol checked above does.
    EXPECT_EQ(Form->LB_Points->count(), 6);
    EXPECT_TRUE(Form->LB_Points->item(0)->text().contains(QStringLiteral("0,5")));
    Screenshot(*Form, QStringLiteral("pump-item-speeds"));
}

TEST_F(CatPumpItemFormTest, SpeedsPageNamesTheCurrentModeAndSpeedAndItsTabsSelectTheCurve)
{
    // The added curve has five points against six in the first, so the length of LB_Points tells
    // which curve is on display.
    Pump->GetCharacteristic(0)->GetSpeed(0)->AddSpline(FallingCurve(5.5, 0.5, 2.5, 5));
    Form->ItemSelChange(nullptr, Pump, false);
    EXPECT_EQ(Form->L_CurrentCharacteristic->text(), QStringLiteral("Charakterystyka typu"));
    EXPECT_EQ(Form->L_CurrentSpeed->text(), QStringLiteral("Bieg"));
    EXPECT_EQ(Form->ED_CurrentSpeed->text().trimmed(), QStringLiteral("I"));
    ASSERT_EQ(Form->TS_SpeedSplines->count(), 2);
    Form->TS_SpeedSplines->setCurrentIndex(1);
    EXPECT_EQ(Module.CurrentSplineIndex(), 1);
    EXPECT_EQ(Form->LB_Points->count(), 5);
    // Calls the grid's cell handler directly, as if the second speed's cell had been entered.
    Form->T_Speeds->OnCellEnter(Form->T_Speeds, 1, 0);
    EXPECT_EQ(Form->ED_CurrentSpeed->text().trimmed(), QStringLiteral("II"));
    // The extra curve belongs to the first speed only, so the tabs must shrink from two to one.
    EXPECT_EQ(Form->TS_SpeedSplines->count(), 1);
}

// The not-updated marker shows for a pump of a producer that no longer updates its data; its
// button shows the field's hint.
TEST_F(CatPumpItemFormTest, NotUpdatedMarkerFollowsTheProducer)
{
    TDM_CatProducers producers;
    auto *firm = new TCatProdItem;
    firm->SetSymbol(QStringLiteral("ALT"));
    firm->SetNotUpdated(true);
    producers.Cat()->AddItem(firm, true);
    // The marked producer comes first, so the second pass also proves that the marker disappears
    // again.
    for (const auto &[producer, marked] : {std::pair{"ALT", true}, std::pair{"HERSTELLER", false}}) {
        Pump->SetProducer(QString::fromLatin1(producer));
        Form->ItemSelChange(nullptr, Pump, false);
        // isHidden() reads the widget's own flag. The form is not shown yet, so isVisible() would
        // be false for both producers.
        EXPECT_EQ(!Form->L_NotUpdated->isHidden(), marked) << producer;
        EXPECT_EQ(!Form->SBtn_NotUpdated->isHidden(), marked) << producer;
    }
    // The loop ended with the unmarked producer, so the button has to be brought back before it
    // can be clicked.
    Pump->SetProducer(QStringLiteral("ALT"));
    Form->ItemSelChange(nullptr, Pump, false);
    Form->show();
    TMessageCapture capture;
    QTest::mouseClick(Form->SBtn_NotUpdated, Qt::LeftButton);
    ASSERT_EQ(capture.Requests.size(), 1);
    EXPECT_EQ(capture.LastText(), QString::fromUtf8("Hersteller aktualisiert die Katalogdaten für seine Produkte nicht.\n "));
    Screenshot(*Form, QStringLiteral("pump-item-not-updated"));
}
