/*
 * Fills a radiator catalogue and a radiator family whose two members name those radiators by
 * symbol, then opens the family's item window and checks what it displays. The fixture rebuilds
 * this data before each test. Both tests ask the family catalogue for a form, register it as the
 * item form, show it and report the family as selected before they read any control. One test
 * follows the product controls from the first member to the second; the other compares German
 * captions on the flag boxes, their bound fields and the list heading.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/modules/CatDataModule.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "rooms/families/CatRadiatorFamilies.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/families/CatRadiatorFamilies.h"
#include "rooms/gui/CatFamiliesItemForm.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

namespace {

void SaveShot(QWidget *widget, const QString &name)
{
    // With the variable unset or empty no picture is written, so normal runs leave no files
    // behind. The result of save() is ignored, so a folder that can't be written to does not fail
    // a test.
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TSDPCatItem *Radiator(const QString &symbol, const QString &producer, bool needOrder, bool removed)
{
    auto *item = new TSDPCatItem;
    item->SetSymbol(symbol);
    item->SetDescription(QStringLiteral("Flachheizkörper ") + symbol);
    item->SetProducer(producer);
    item->SetTyp(3);
    item->SetNeedOrder(needOrder);
    item->SetRemoved(removed);
    return item;
}

class CatFamiliesItemFormTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        // The two radiators are opposites: PLY22 has a producer and is on order, CZL600 has no
        // producer and is removed. Moving from one to the other must therefore change each mark
        // the first test checks.
        Radiators.Cat()->AddItem(Radiator(QStringLiteral("PLY22"), QStringLiteral("STANDARD"), true, false), false);
        Radiators.Cat()->AddItem(Radiator(QStringLiteral("CZL600"), QString(), false, true), false);
        Family = new TCatRadiatorFamilyItem;
        Family->SetSymbol(QStringLiteral("HK"));
        Family->SetDescription(QStringLiteral("Flachheizkörper der Reihe HK"));
        Family->SetTyp(FamilyTyp::Radiators);
        Family->SetTreeLevel(2);
        // Members are linked by symbol alone, so these strings must match the radiators added
        // above. The first test relies on this order: PLY22 is the row shown first and CZL600 is
        // row 1.
        Family->InsertMember(-1, QStringLiteral("PLY22"));
        Family->InsertMember(-1, QStringLiteral("CZL600"));
        Module.Cat()->AddItem(Family, false);
        InstallFamilyForms(Module);
    }

    TDM_CatRadiators Radiators;
    TDM_CatRadiatorFamilies Module;
    TCatRadiatorFamilyItem *Family = nullptr;
};

TEST_F(CatFamiliesItemFormTest, MemberProductIsShownWithItsMarks)
{
    QObject *form = nullptr;
    Module.Cat()->OnGetFormEx(nullptr, 1, form, Family);
    // The cast yields null for a form of another class, and the assertion then ends the test
    // before the pointer is used.
    auto *window = qobject_cast<TF_CatFamiliesItem *>(form);
    ASSERT_NE(window, nullptr);
    Module.Cat()->SetItemForm(window);
    window->show();
    Module.Cat()->ItemSelChange(Family, false);
    QApplication::processEvents();
    EXPECT_EQ(window->T_Items->GetRowCount(), 2);
    // The first member: on order (fuchsia), a producer to ask about.
    EXPECT_EQ(window->ED_CatSymbol->text(), QStringLiteral("PLY22"));
    EXPECT_TRUE(window->CB_CatNeedOrder->Checked());
    EXPECT_EQ(window->CB_CatNeedOrder->Color, KColorFuchsia);
    EXPECT_TRUE(window->SB_CatProducerInfo->isEnabled());
    SaveShot(window, QStringLiteral("family-window"));

    // The second member: removed (red), no producer.
    Module.EnterMemberRow(1);
    window->UpdateMemberControls();
    EXPECT_EQ(window->ED_CatSymbol->text(), QStringLiteral("CZL600"));
    EXPECT_EQ(window->CB_CatRemoved->Color, KColorRed);
    // Guards against the first member's fuchsia staying on the box after the row change.
    EXPECT_NE(window->CB_CatNeedOrder->Color, KColorFuchsia);
    EXPECT_FALSE(window->SB_CatProducerInfo->isEnabled());
    delete window;
}

TEST_F(CatFamiliesItemFormTest, FlagsAndMembersAreCaptionedInGerman)
{
    QObject *form = nullptr;
    Module.Cat()->OnGetFormEx(nullptr, 1, form, Family);
    std::unique_ptr<TF_CatFamiliesItem> window(qobject_cast<TF_CatFamiliesItem *>(form));
    ASSERT_NE(window, nullptr);
    Module.Cat()->SetItemForm(window.get());
    window->show();
    Module.Cat()->ItemSelChange(Family, false);
    QApplication::processEvents();
    const struct {
        TQXDBCheckBox *Box;
        const char *Caption;
    } flags[] = {{window->CB_psVisible, "Sichtbar"},
                 {window->CB_psPredefinied, "Vordefiniert"},
                 {window->CB_psNeedOrder, "Auf Bestellung"},
                 {window->CB_psRemoved, "Aus Produktion zurückgezogen"}};
    // Each caption is compared twice, on the box and on its bound field, so a box with the right
    // text over a wrongly captioned field still fails.
    for (const auto &f : flags) {
        ASSERT_NE(f.Box, nullptr);
        EXPECT_EQ(f.Box->Caption(), QString::fromUtf8(f.Caption)) << f.Box->objectName().toStdString();
        ASSERT_NE(f.Box->GetField(), nullptr);
        EXPECT_EQ(f.Box->GetField()->GetCaption(), QString::fromUtf8(f.Caption)) << "the field's caption";
    }
    auto *heading = window->findChild<QLabel *>(QStringLiteral("L_Items"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Elemente der Familie"));
    // Unregisters the form while it still exists, because the unique_ptr destroys it when the test
    // body ends.
    Module.Cat()->SetItemForm(nullptr);
}

} // namespace
