/*
 * Checks that the settings page draws the default underfloor construction on its underfloor tab,
 * first with the page alone and then inside the design window. The fixture assembles the project
 * parts, a floor module and a small catalogue, and enters the construction through the same record
 * fields that the page shows. The tests then switch tabs, or jump to a diagnostic, and compare the
 * construction held by the picture with the module's default one. The global registrations have to
 * be made before a page is created and outlast it.
 */
#include "TestSupport.h"
#include "UFPictureTestFloor.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/document/Layer.h"
#include "graph/blocks/UFRadiatorPicture.h"
#include "graph/gui/CatUFRadiatorPicForm.h"
#include "lib/gui/BoxAnswers.h"
#include "project/DesignWindowSeam.h"
#include "project/document/DMDat.h"
#include "project/gui/ZRGForm.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/LookUpFields.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "records/fields/QXFieldCore.h"
#include "rooms/gui/DatRadiatorsParamsForm.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/CustomBCMatSystemElementItemSize.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "records/values/ErrorsWriter.h"
#include "records/fields/FloatFields.h"

#include <QDir>
#include <QLineEdit>
#include <utility>

namespace {

// The design window's settings page over the program's parts, with the real picture window and a
// default construction on a tacker system: screed, insulation and ceiling.
class SettingsPagePictureTest : public ::testing::Test {
protected:
    SettingsPagePictureTest()
    {
        // Makes the real picture window available before any page is created; both tests need the
        // page to hold one.
        InstallUFRadiatorPictureWindows();
        Root.CreateParts(&Owner);
        // Places that CreateParts left empty get a plain item, so that no place is null when the
        // parts are registered.
        for (int i = 0; i < KProjectPartCount; ++i)
            if (!Root.PartAt(TProjectPartPlace(i)))
                Root.SetPart(TProjectPartPlace(i), new TDM_CustomDatItem(&Owner));
        Root.RegisterParts();
        RegisterGlobalComponent(Floor.Module.get());
        // Comes after the parts and the floor module are registered, so that the groups can be
        // resolved against all of them.
        Root.ResolveFieldGroups();
        // The tacker system offers the screed and the insulation of the floor.
        TCatUFSystemItem *tacker = Floor.Systems.Add(QStringLiteral("TACKER"), TUFRadiatorPicture::skTacker);
        // The material symbol given here ties the element to the floor's screed. The construction
        // names ESTRICH further down, so the system has to offer it first.
        AddLayerElement(tacker, new TCatJastrychItem, QStringLiteral("EST"), QStringLiteral("ESTRICH"));
        AddLayerElement(tacker, new TCatIzolacjaDodatkowaItem, QStringLiteral("DAE"), QStringLiteral("DAEMM"));
        // The system, its layers and their thicknesses as the designer enters them.
        for (const auto &[name, text] :
             {std::pair{"PF_DefUFSystemDisplaySymbol", "TACKER"}, {"PF_DefUFSystemScreedDisplaySymbol", "ESTRICH"},
              {"PF_DefUFSystemInsulationDisplaySymbol", "DAEMM"}, {"PF_DefUFSystemCeilingDisplaySymbol", "BETON"},
              {"PF_DefUFSystemScreedD", "0,045"}, {"PF_DefUFSystemInsulationD", "0,03"},
              {"PF_DefUFSystemCeilingD", "0,15"}})
            Floor.Module->R_DefDatSystem->FindFieldByName(QString::fromLatin1(name))->SetAsString(QString::fromLatin1(text));
    }
    // The page goes first because it shows fields of the floor module. Only then is the module
    // unregistered, while Floor itself still exists.
    ~SettingsPagePictureTest() override
    {
        Page.reset();
        UnregisterGlobalComponent(Floor.Module.get());
    }
    // An element of the elements catalogue with one size row of the material, in the system's slot
    // of its kind.
    void AddLayerElement(TCatUFSystemItem *system, TCustomCatElementMatWithSizesItem *element, const QString &symbol,
                         const QString &material)
    {
        element->SetSymbol(symbol);
        // InsertSize returns a more general type; the cast holds for elements whose size rows
        // carry a material symbol, as those passed in here do.
        static_cast<TCustomBCMatSystemElementItemSize *>(element->InsertSize(0))->SetBCMatSymbol(material);
        Elements.Cat()->AddItem(element, false);
        // Uses the system's slot for this kind of element if there is one and otherwise appends a
        // new slot at the end.
        TUFSystemElementItem *slot = system->FindSlotByType(element->GetTyp());
        (slot ? slot : system->InsertSlot(system->GetSlotCount()))->SetD_Symbol(symbol);
    }
    void Shot(const char *name)
    {
        const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            Page->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    TUFPictureFloor Floor;
    TDM_CatUFSystemElements Elements;
    QObject Owner;
    TDM_Dat Root;
    // The last member, so even without the reset in the destructor it would be destroyed before
    // the module and parts it works with.
    std::unique_ptr<TF_DatRadiatorsParams> Page;
};

} // namespace

TEST_F(SettingsPagePictureTest, TheUnderfloorTabDrawsTheDefaultConstruction)
{
    Page = std::make_unique<TF_DatRadiatorsParams>();
    Page->resize(1100, 700);
    Page->show();
    auto *window = qobject_cast<TF_CatUFRadiatorPic *>(Page->PictureWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), Page->P_UFRadiatorPicture);
    TUFRadiatorPicture *picture = window->GetUFRadiatorPicture();
    // The thickness shows as typed, in metres.
    auto *screed = qobject_cast<QLineEdit *>(
        Page->ControlOf(Floor.Module->R_DefDatSystem->FindFieldByName(QStringLiteral("PF_DefUFSystemScreedD"))));
    // A null here means that the field has no control on the page or that the control is not a
    // line edit.
    ASSERT_NE(screed, nullptr);
    EXPECT_EQ(screed->text().trimmed(), QStringLiteral("0,045"));
    // Tab by tab: the default construction only on the underfloor tab, nothing elsewhere.
    struct TCase {
        int Tab;
        bool Shown;
        const char *Shot;
    };
    // Returning to the underfloor tab in the third row shows that the construction, cleared on the
    // radiators tab, is set again. The picture then holds six pipes as before.
    for (const TCase &c : {TCase{TF_DatRadiatorsParams::tabUnderfloor, true, "design-settings-picture"},
                           TCase{TF_DatRadiatorsParams::tabRadiators, false, nullptr},
                           TCase{TF_DatRadiatorsParams::tabUnderfloor, true, nullptr}}) {
        SCOPED_TRACE(c.Tab);
        Page->SetTabIndex(c.Tab);
        EXPECT_EQ(picture->GetConstruction(), c.Shown ? Floor.Module->DefaultConstruction() : nullptr);
        EXPECT_EQ(picture->PipesLayer()->Count(), c.Shown ? 6 : 0);
        EXPECT_EQ(window->isVisible(), c.Tab == TF_DatRadiatorsParams::tabUnderfloor);
        if (c.Shot)
            Shot(c.Shot);
    }
}

TEST_F(SettingsPagePictureTest, TheDesignWindowShowsTheSectionOnItsSettingsTab)
{
    TDesignWindowServices services;
    services.CreateSettingsWindow = [](QWidget *parent) -> QWidget * { return new TF_DatRadiatorsParams(parent); };
    // Declared before the window and so destroyed after it: the factory for the settings page
    // stays in force for the window's whole life.
    TDesignWindowServicesScope scope(services);
    TBoxAnswers answers({});
    TF_ZRG window;
    window.resize(1200, 760);
    window.show();
    // A diagnostic of the underfloor settings brings the designer to the settings' underfloor tab.
    auto *settings = dynamic_cast<TDM_DatUFRadiatorsCommon *>(Root.PartAt(TProjectPartPlace::UFRadiatorsCommon));
    ASSERT_NE(settings, nullptr);
    // The item carries the key of a field of the underfloor settings, and it is through this item
    // that the right page and tab have to be found.
    TErrorItem item(0xFFFF, 1, 0, settings->PF_DefLconnPipe->GetFieldKey(), 0);
    item.Ref4 = 124;
    item.Level = 8;
    // Nothing in the test opens the settings or picks a tab, so the checks below depend on this
    // jump alone.
    Root.GoToErrorItem(nullptr, &item);
    ASSERT_EQ(window.TabIndex(), TF_ZRG::tabSettings);
    auto *page = qobject_cast<TF_DatRadiatorsParams *>(window.SettingsWindow());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->TabIndex(), TF_DatRadiatorsParams::tabUnderfloor);
    auto *picture = qobject_cast<TF_CatUFRadiatorPic *>(page->PictureWindow());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->GetUFRadiatorPicture()->GetConstruction(), Floor.Module->DefaultConstruction());
    // Saves a picture of the whole window, whereas Shot() grabs the fixture's Page, which this
    // test never creates.
    if (const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR"); !folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QStringLiteral("design-window-settings-picture.png")));
}
