/*
 * Shows a pump module item in its window and checks the field texts, the pump table and the button
 * that marks a producer whose data are not updated. Both tests build the item, add it to the
 * module's catalogue and then call ItemSelChange, which brings the item's values into the form; a
 * later change to the item is followed by another call. The second test also needs a producers
 * module, which the form reaches without being given it.
 */
#include "TestSupport.h"

#include "MessageCapture.h"
#include "catalogue/producers/CatProdItem.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "valves/kinds/CatPumpModuleItem.h"
#include "valves/modules/CatPumpModulesModule.h"
#include "valves/ValvesRegistration.h"
#include "valves/gui/CatPumpModuleItemForm.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {
// Saves a picture if the environment variable names a folder; otherwise it does nothing, so normal
// runs leave no files.
void Screenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
} // namespace

TEST(CatPumpModuleItemFormTest, ShowsTheModuleFieldsAndItsPumps)
{
    RegisterValvesClasses();
    TDM_CatPumpModules modules;
    auto *module = new TCatPumpModuleItem();
    module->SetSymbol(QStringLiteral("MOD-1"));
    module->SetDescription(QStringLiteral("Pumpengruppe mit Dreiwegeventil"));
    module->SetTyp(1);
    module->SetD_TypExt(10001);
    module->SetKvBoiler(4.5);
    module->SetKvInstallation(6.3);
    module->SetMixingValveSymbol(QStringLiteral("MIX3"));
    // Two pumps are added, which is where the row count of 2 in T_COPumps comes from.
    module->AddPump(QStringLiteral("P1"), QStringLiteral("4711-1"));
    module->AddPump(QStringLiteral("P2"), QStringLiteral("4711-2"));
    modules.Cat()->AddItem(module, false);
    TF_CatPumpModuleItem form(nullptr, 2, &modules);
    form.ItemSelChange(nullptr, module, false);
    const struct {
        const char *edit;
        const char *text;
    } shown[] = {{"ED_Symbol", "MOD-1"},
                 {"ED_MixingValveSymbol", "MIX3"},
                 {"ED_TypExt", "Grupa pompowa - Zawór 3 drogowy pompa na zasilaniu"},
                 {"ED_Valve2Symbol", ""}};
    for (const auto &s : shown) {
        auto *edit = form.findChild<TQXDBEdit *>(QString::fromLatin1(s.edit));
        ASSERT_NE(edit, nullptr) << s.edit;
        // Texts are trimmed before the comparison, so padding in the edit does not matter.
        // ED_Valve2Symbol was never set and has to be empty.
        EXPECT_EQ(edit->text().trimmed(), QString::fromUtf8(s.text)) << s.edit;
    }
    EXPECT_EQ(form.T_COPumps->GetRowCount(), 2);
    form.show();
    Screenshot(form, QStringLiteral("pump-module-item"));
}

// The module window's marker button shows the hint twice: the base information box, then the
// same text as a plain message.
TEST(CatPumpModuleItemFormTest, NotUpdatedButtonShowsTheHintAfterTheBaseBox)
{
    RegisterValvesClasses();
    TDM_CatProducers producers;
    auto *firm = new TCatProdItem;
    firm->SetSymbol(QStringLiteral("ALT"));
    firm->SetNotUpdated(true);
    // The producer is tied to the module item by its symbol alone: ALT here and in SetProducer
    // below.
    producers.Cat()->AddItem(firm, true);
    TDM_CatPumpModules modules;
    auto *module = new TCatPumpModuleItem();
    module->SetSymbol(QStringLiteral("MOD-2"));
    modules.Cat()->AddItem(module, false);
    TF_CatPumpModuleItem form(nullptr, 2, &modules);
    form.ItemSelChange(nullptr, module, false);
    EXPECT_TRUE(form.SBtn_NotUpdated->isHidden()) << "no producer";
    module->SetProducer(QStringLiteral("ALT"));
    // The selection is announced again because the button's state is worked out from the item's
    // producer at that point.
    form.ItemSelChange(nullptr, module, false);
    ASSERT_FALSE(form.SBtn_NotUpdated->isHidden());
    EXPECT_FALSE(form.L_NotUpdated->isHidden());
    form.show();
    // Created just before the click, so that the two requests counted below come from the click.
    TMessageCapture capture;
    QTest::mouseClick(form.SBtn_NotUpdated, Qt::LeftButton);
    const QString hint = QString::fromUtf8("Hersteller aktualisiert die Katalogdaten für seine Produkte nicht.\n ");
    ASSERT_EQ(capture.Requests.size(), 2);
    EXPECT_EQ(capture.Requests[0].Text, hint);
    EXPECT_EQ(capture.Requests[1].Text, hint);
    Screenshot(form, QStringLiteral("pump-module-item-not-updated"));
}
