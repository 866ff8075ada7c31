/*
 * Checks the project settings page with its tabs for radiators, underfloor heating and underfloor
 * constructions, the pull-down window that picks a cover factor, and the design window around the
 * page. The fixture builds the project's parts first and the page only on request; tests then
 * change fields or tabs and compare what the page shows, focuses or stores. The default heating
 * system decides which tabs can be entered, and diagnostics steer the page by page number and
 * field key. Several tests replace global hooks, which have to be put back before the objects they
 * refer to are gone.
 */
#include "TestSupport.h"
#include "ProjectCheckShell.h"
#include "ProjectTestParts.h"
#include "rooms/gui/RadiatorModuleWindows.h"
#include "platform/SystemColors.h"
#include "controls/VisualServices.h"
#include "MessageCapture.h"
#include "lib/gui/BoxAnswers.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/catalogues/CustomCat.h"
#include "controls/DBControlProtocol.h"
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "project/document/DMDat.h"
#include "project/DesignWindowSeam.h"
#include "project/document/RootModuleSeam.h"
#include "project/gui/ZRGForm.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/groups/RecordsGroups.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/DesignWindowSettingsSteps.h"
#include "rooms/gui/DatRadiatorsParamsForm.h"
#include "rooms/gui/RadBeta4Form.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "lib/numbers/UndefinedValues.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/gui/UFPictureWindowHooks.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QPointer>
#include <QDir>
#include <QGridLayout>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Saves a window's picture when ZRG_SCREENSHOT_DIR names a folder (to look at it as a user would).
void Screenshot(QWidget &window, const char *name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The project's parts as the program makes them, and the settings page over them.
class SettingsPageTest : public TempDirTest {
protected:
    SettingsPageTest()
    {
        CreateProjectParts(Root, Owner);
        // The construction catalogue holds the default system's fields of the underfloor page.
        RegisterGlobalComponent(&Constructions);
        // Comes after the parts are created and the catalogue is registered, so that the fields of
        // both are there to be resolved.
        Root.ResolveFieldGroups();
        // Each cast gives null when the place holds no part of that class, which is why tests
        // assert on these pointers before they use them.
        CO = dynamic_cast<TDM_DatCOCommon *>(Root.PartAt(TProjectPartPlace::COCommon));
        Radiators = dynamic_cast<TDM_DatRadiatorsCommon *>(Root.PartAt(TProjectPartPlace::RadiatorsCommon));
        UF = dynamic_cast<TDM_DatUFRadiatorsCommon *>(Root.PartAt(TProjectPartPlace::UFRadiatorsCommon));
    }
    void MakePage()
    {
        // The page is not made in the constructor, so a test can put its hooks or services in
        // place first, as the picture test must.
        Page = std::make_unique<TF_DatRadiatorsParams>();
        Page->resize(1000, 650);
        Page->show();
    }
    void SetSystem(qint32 system)
    {
        // Setting the field and telling the page are two steps, and the page's handler is called
        // directly. MakePage must have run before, as Page is null until then.
        CO->PF_HeatingSystem->SetAsInteger(system);
        Page->PF_HeatingSystemChange();
    }
    std::vector<bool> VisibleTabs() const
    {
        return {Page->TabVisible(0), Page->TabVisible(1), Page->TabVisible(2)};
    }
    // A diagnostic of a page, naming a field.
    static std::unique_ptr<TErrorItem> Diagnostic(qint32 page, TCustomQXField *field = nullptr, quint8 level = 8)
    {
        // The field is named by its key, with 0 for a diagnostic that names none. The page number
        // travels in Ref4, and the level decides in one of the tests whether a tab change is
        // blocked.
        auto item = std::make_unique<TErrorItem>(0xFFFF, 1, 0, field ? field->GetFieldKey() : 0, 0);
        item->Ref4 = page;
        item->Level = level;
        return item;
    }

    ~SettingsPageTest() override
    {
        // The page goes first, while the parts and the catalogue its controls are bound to still
        // exist. Left to the member's own destructor, it would go only after the catalogue has
        // been unregistered.
        Page.reset();
        UnregisterGlobalComponent(&Constructions);
    }

    // Members are destroyed in reverse order, so the catalogue goes before Root, and Root before
    // Owner.
    QObject Owner;
    TDM_Dat Root;
    TDM_CatUFRadiators Constructions;
    TDM_DatCOCommon *CO = nullptr;
    TDM_DatRadiatorsCommon *Radiators = nullptr;
    TDM_DatUFRadiatorsCommon *UF = nullptr;
    std::unique_ptr<TF_DatRadiatorsParams> Page;
};

TEST_F(SettingsPageTest, TheDefaultHeatingSystemDecidesTheTabs)
{
    ASSERT_NE(CO, nullptr);
    MakePage();
    ASSERT_EQ(Page->TabSet->Tabs().Count(), 3);
    EXPECT_EQ(Page->TabSet->CaptionAt(2), QStringLiteral("Aufbau der Fußbodenheizflächen"));
    EXPECT_EQ(Page->TabSet->HintAt(1), QStringLiteral("Fußbodenheizung."));
    EXPECT_EQ(Page->TabIndex(), TF_DatRadiatorsParams::tabRadiators);
    // Traced through the steps: system 5 hides the radiators tab, so the page moves from tab 0 to
    // 1. Going back to 3 shows all the tabs again but leaves the page on 1. System 4 has only the
    // radiators tab, which brings it back to 0, where it stays for 6, 1 and 2.
    struct TCase {
        qint32 System;
        std::vector<bool> Visible;
        int Tab;
    };
    // Each step starts where the one before left the page.
    const QList<TCase> cases{
        {3, {true, true, true}, 0},   {5, {false, true, true}, 1}, {3, {true, true, true}, 1},
        {4, {true, false, false}, 0}, {6, {true, false, false}, 0}, {1, {true, true, true}, 0},
        {2, {true, true, true}, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.System);
        SetSystem(c.System);
        EXPECT_EQ(VisibleTabs(), c.Visible);
        EXPECT_EQ(Page->TabIndex(), c.Tab);
        // The tab strip and the stack of pages keep separate indexes, so both are compared.
        EXPECT_EQ(Page->Notebook->currentIndex(), c.Tab);
    }
}

TEST_F(SettingsPageTest, PagesBindTheRadiatorAndUnderfloorSettings)
{
    ASSERT_NE(Radiators, nullptr);
    ASSERT_NE(UF, nullptr);
    MakePage();
    for (const TCustomQXField *field :
         std::initializer_list<const TCustomQXField *>{Radiators->PF_ZRGDefTs, Radiators->PF_DefDisplaySymbol,
                                                       Radiators->PF_DefManifofdBoxDisplaySymbol, UF->PF_ZRGDefTs,
                                                       UF->PF_DefDisplaySymbol, UF->PF_DefLconnPipe}) {
        SCOPED_TRACE(field->objectName().toStdString());
        QWidget *control = Page->ControlOf(field);
        ASSERT_NE(control, nullptr);
        // The field's owner tells the expected page: fields of the underfloor part or of its two
        // records belong on page 1, the others in this list on page 0.
        const bool underfloor = field->parent() == UF || field->parent() == UF->R_CalcData ||
                                field->parent() == UF->R_DefData;
        EXPECT_TRUE(Page->Notebook->widget(underfloor ? 1 : 0)->isAncestorOf(control));
    }
    EXPECT_TRUE(Page->Notebook->widget(1)->isAncestorOf(Page->P_UFRadiatorPicture));
}

TEST_F(SettingsPageTest, ABlockingUnderfloorDiagnosticKeepsTheConstructionsTabClosed)
{
    TCollectingCheckShell shell;
    TRootModuleServices services;
    services.Shell = &shell;
    TRootModuleServicesScope scope(services);
    struct TCase {
        qint32 Page;
        quint8 Level;
        bool Blocks;
    };
    // Only page 124 can block, and only at the levels 8 and 4. Level 2 on the same page lets the
    // change through, and so does level 8 on page 122.
    const QList<TCase> cases{{124, 8, true}, {124, 4, true}, {124, 2, false}, {122, 8, false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Page << "/" << int(c.Level));
        MakePage();
        // The diagnostic is put in only after this change, so it can affect just the step from the
        // underfloor tab to the constructions.
        Page->SetTabIndex(TF_DatRadiatorsParams::tabUnderfloor);
        shell.Item.Reset();
        shell.Item.Items().push_back(Diagnostic(c.Page, nullptr, c.Level));
        TMessageCapture capture(true);
        TBoxAnswers answers({});
        Page->SetTabIndex(TF_DatRadiatorsParams::tabConstructions);
        if (c.Blocks) {
            EXPECT_EQ(Page->TabIndex(), TF_DatRadiatorsParams::tabUnderfloor);
            EXPECT_EQ(Page->Notebook->currentIndex(), TF_DatRadiatorsParams::tabUnderfloor);
            // The asked numbers are compared with the low 16 bits of the message constant.
            EXPECT_EQ(answers.Asked, QList<qint64>{TF_DatRadiatorsParams::KMsgUFSettingsBlock & 0xFFFF});
            EXPECT_TRUE(capture.LastText().contains(QStringLiteral("Aufbau der Fußbodenheizflächen")))
                << capture.LastText().toStdString();
            // A refused change must not leave a constructions window behind.
            EXPECT_EQ(Page->ConstructionsWindow(), nullptr);
        } else {
            EXPECT_EQ(Page->TabIndex(), TF_DatRadiatorsParams::tabConstructions);
            EXPECT_TRUE(answers.Asked.isEmpty());
        }
        Page.reset();
    }
}

TEST_F(SettingsPageTest, TheConstructionsTreeLivesOnlyOnItsTab)
{
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    ASSERT_EQ(module, &Constructions);
    ASSERT_TRUE(CatWindowRunners().CreateTreeForm);
    // The option is switched on beforehand, so that finding it off later shows that the page has
    // cleared it.
    module->CatDlg()->SetOptions(module->CatDlg()->GetOptions() | CatOption(voInfoItemBtn));
    MakePage();
    Page->SetTabIndex(TF_DatRadiatorsParams::tabConstructions);
    // The guarded pointer becomes null when the widget is destroyed. The check after leaving the
    // tab thus proves that the tree is deleted and not merely hidden.
    QPointer<QWidget> tree = Page->ConstructionsWindow();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(module->CatDlg()->HasOption(voInfoItemBtn));
    EXPECT_FALSE(Page->P_Help1->isVisible());
    EXPECT_FALSE(Page->Btn_ErrList->isVisible());
    Screenshot(*Page, "design-settings-constructions");
    Page->SetTabIndex(TF_DatRadiatorsParams::tabRadiators);
    EXPECT_TRUE(tree.isNull());
    EXPECT_TRUE(Page->P_Help1->isVisible());
    EXPECT_TRUE(Page->Btn_ErrList->isVisible());
}

// Every tab change has the default construction take its layers from the default system again,
// dropping a layer put into its lists directly.
TEST_F(SettingsPageTest, ATabChangeRebuildsTheDefaultConstructionsLayers)
{
    MakePage();
    SetSystem(3);
    TCatUFRadiatorItem *construction = Constructions.DefaultConstruction();
    ASSERT_NE(construction, nullptr);
    // Builds the layers once to get the count to compare with, before any layer is added by hand.
    construction->BuildLayersFromSystem();
    const qint32 fromSystem = construction->GetMatLayersBottom()->Count();
    // With n layers from the system, each pass adds one by hand for n + 1 and expects n again
    // after the tab change. The two passes cover both directions between the tabs.
    for (int tab : {TF_DatRadiatorsParams::tabUnderfloor, TF_DatRadiatorsParams::tabRadiators}) {
        construction->AddLayerBottom()->SetD_DisplaySymbol(QStringLiteral("BETON"));
        ASSERT_EQ(construction->GetMatLayersBottom()->Count(), fromSystem + 1);
        Page->SetTabIndex(tab);
        EXPECT_EQ(construction->GetMatLayersBottom()->Count(), fromSystem) << tab;
    }
}

TEST_F(SettingsPageTest, ADiagnosticFocusesItsFieldOrSelectsTheConstructions)
{
    ASSERT_NE(UF, nullptr);
    MakePage();
    TBoxAnswers answers({});
    // A widget can hold the application's focus only in the active window, and the focus checks
    // below rely on it.
    QApplication::setActiveWindow(Page.get());
    // A radiator field brings its tab to the front.
    Page->SetTabIndex(TF_DatRadiatorsParams::tabUnderfloor);
    const auto radiators = Diagnostic(122, Radiators->PF_DefDisplaySymbol);
    Page->SetErrorItem(radiators.get());
    EXPECT_EQ(Page->TabIndex(), TF_DatRadiatorsParams::tabRadiators);
    EXPECT_EQ(QApplication::focusWidget(), Page->ControlOf(Radiators->PF_DefDisplaySymbol));
    // An underfloor field likewise.
    const auto underfloor = Diagnostic(124, UF->PF_DefLconnPipe);
    Page->SetErrorItem(underfloor.get());
    EXPECT_EQ(Page->TabIndex(), TF_DatRadiatorsParams::tabUnderfloor);
    EXPECT_EQ(QApplication::focusWidget(), Page->ControlOf(UF->PF_DefLconnPipe));
    // Pages 299 and 428 belong to the construction catalogue, except for radiator-only projects.
    struct TCase {
        qint32 Page;
        qint32 System;
        int Tab;
    };
    // A Tab of 0 here means that the page stays where it was. Page 299 under system 4 finds the
    // constructions tab hidden, so nothing moves; under system 3 it leads to tab 2, as page 428
    // does under system 5.
    for (const TCase &c : {TCase{299, 4, 0}, TCase{299, 3, 2}, TCase{428, 5, 2}}) {
        SCOPED_TRACE(testing::Message() << c.Page << " system " << c.System);
        SetSystem(c.System);
        // System 5 hides the radiators tab, so the start is the first tab that can be entered.
        Page->SetTabIndex(Page->TabVisible(0) ? 0 : 1);
        const int before = Page->TabIndex();
        const auto item = Diagnostic(c.Page);
        Page->SetErrorItem(item.get());
        EXPECT_EQ(Page->TabIndex(), c.Tab == 0 ? before : c.Tab);
    }
}

TEST_F(SettingsPageTest, TheDesignWindowShowsThePageAndHandsItsDiagnostics)
{
    ASSERT_NE(UF, nullptr);
    TDesignWindowServices services;
    services.CreateSettingsWindow = [](QWidget *parent) -> QWidget * { return new TF_DatRadiatorsParams(parent); };
    TDesignWindowServicesScope servicesScope(services);
    TBoxAnswers answers({});
    // Declared after the services scope, so the window is destroyed while its services are still
    // in place.
    TF_ZRG window;
    window.resize(1000, 650);
    window.show();
    QApplication::setActiveWindow(&window);
    const auto item = Diagnostic(124, UF->PF_DefLconnPipe);
    // The diagnostic is given to the project's root and not to the window. The window has to
    // switch to the settings tab, create the page and pass the diagnostic on to it.
    Root.GoToErrorItem(nullptr, item.get());
    ASSERT_EQ(window.TabIndex(), TF_ZRG::tabSettings);
    auto *page = qobject_cast<TF_DatRadiatorsParams *>(window.SettingsWindow());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->TabIndex(), TF_DatRadiatorsParams::tabUnderfloor);
    EXPECT_EQ(QApplication::focusWidget(), page->ControlOf(UF->PF_DefLconnPipe));
    Screenshot(window, "design-settings-underfloor");
    page->SetTabIndex(TF_DatRadiatorsParams::tabRadiators);
    Screenshot(window, "design-settings-radiators");
    window.SetTabIndex(TF_ZRG::tabGeneral);
    EXPECT_EQ(window.SettingsWindow(), nullptr) << "the page goes when another tab is entered";
    Screenshot(window, "design-general");
}

} // namespace

TEST_F(SettingsPageTest, ThePictureShowsTheDefaultConstructionOnlyOnTheUnderfloorTab)
{
    // A stand-in for the drawing half's picture window that records what it is asked to show.
    struct TShown {
        QWidget *Window = nullptr;
        std::vector<TCatUFRadiatorItem *> Constructions;
    } shown;
    // A copy of the hooks, taken before they are replaced and put back at the end. The
    // replacements must be in place before MakePage, because the page creates its picture window
    // while it is being built.
    const TUFPictureWindowHooks saved = UFPictureWindowHooks();
    UFPictureWindowHooks().CreateWindow = [&](QWidget *parent) { return shown.Window = new QWidget(parent); };
    UFPictureWindowHooks().ShowConstruction = [&](QWidget *window, TCatUFRadiatorItem *construction) {
        EXPECT_EQ(window, shown.Window);
        shown.Constructions.push_back(construction);
    };
    MakePage();
    ASSERT_NE(shown.Window, nullptr);
    EXPECT_EQ(Page->PictureWindow(), shown.Window);
    EXPECT_EQ(shown.Window->parentWidget(), Page->P_UFRadiatorPicture);
    SetSystem(3);
    // Forgets what was shown while the page was made and the system set, so that only the two tab
    // changes are counted.
    shown.Constructions.clear();
    Page->SetTabIndex(TF_DatRadiatorsParams::tabUnderfloor);
    Page->SetTabIndex(TF_DatRadiatorsParams::tabRadiators);
    ASSERT_EQ(shown.Constructions.size(), 2u);
    EXPECT_EQ(shown.Constructions[0], Constructions.DefaultConstruction());
    EXPECT_NE(shown.Constructions[0], nullptr);
    // Leaving the underfloor tab hands over null in place of a construction.
    EXPECT_EQ(shown.Constructions[1], nullptr);
    // The page has to go before the hooks are put back and before shown leaves its scope, because
    // the replaced hooks refer to shown.
    Page.reset();
    UFPictureWindowHooks() = saved;
}

// The bound controls of a page whose visibility, read-only or enabled state differs from their
// field's (by object name).
QStringList ControlsOutOfStep(QWidget &page)
{
    QStringList names;
    for (QWidget *widget : page.findChildren<QWidget *>()) {
        auto *binding = dynamic_cast<TQXDBBinding *>(widget);
        TCustomQXField *field = binding ? binding->GetField() : nullptr;
        if (!field)
            continue;
        // Visibility is asked relative to the parent, so controls on a page that is not in front
        // can be compared too.
        bool inStep = widget->isVisibleTo(widget->parentWidget()) == FieldControlVisible(field);
        // An edit shows read-only and enabled separately. A lookup box is expected to be enabled
        // only when its field is both enabled and not read-only, so a locked field has its box
        // disabled.
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            inStep = inStep && edit->isReadOnly() == field->GetReadOnly() && edit->isEnabled() == field->GetEnabled();
        else if (qobject_cast<TQXDBLookUpComboBox *>(widget))
            inStep = inStep && widget->isEnabled() == (field->GetEnabled() && !field->GetReadOnly());
        if (!inStep)
            names << widget->objectName() + QLatin1Char('/') + field->objectName();
    }
    return names;
}

// The caption, control and units of the row that holds a control.
QList<QWidget *> RowOf(QWidget *control)
{
    QList<QWidget *> parts;
    // Gives an empty list for a null control or one whose parent has no grid layout.
    auto *grid = control ? qobject_cast<QGridLayout *>(control->parentWidget()->layout()) : nullptr;
    if (!grid)
        return parts;
    int row = -1, column = -1, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(control), &row, &column, &rows, &columns);
    // Empty cells are skipped, while a widget that spans several columns is listed once for each
    // of them.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (QLayoutItem *item = grid->itemAtPosition(row, c); item && item->widget())
            parts << item->widget();
    return parts;
}

TEST_F(SettingsPageTest, EveryRowFollowsItsFieldWhenTheFieldIsHiddenOrLockedLater)
{
    MakePage();
    SetSystem(3);
    Page->SetTabIndex(TF_DatRadiatorsParams::tabUnderfloor);
    EXPECT_EQ(ControlsOutOfStep(*Page), QStringList{});
    TQXDBRecord *system = Constructions.R_DefDatSystem;
    TCustomQXField *screed = system->FindFieldByName(QStringLiteral("PF_DefUFSystemScreedD"));
    TCustomQXField *covering = system->FindFieldByName(QStringLiteral("PF_DefUFSystemFloorCoveringResistance"));
    ASSERT_NE(screed, nullptr);
    ASSERT_NE(covering, nullptr);
    // Caption, edit and units of a row show exactly while the field does.
    QWidget *screedEdit = Page->ControlOf(screed);
    ASSERT_NE(screedEdit, nullptr);
    const QList<QWidget *> screedRow = RowOf(screedEdit);
    // The count comes first, because with an empty list the loop below would check nothing.
    ASSERT_EQ(screedRow.size(), 3);
    for (QWidget *part : screedRow)
        EXPECT_EQ(part->isVisibleTo(part->parentWidget()), screed->GetVisible()) << part->metaObject()->className();
    // The steps change one thing at a time or go back on an earlier one, so a row must follow in
    // both directions. PF_DefLmax is a radiator setting and is switched while the underfloor tab
    // is in front, so rows on the other page have to follow as well.
    struct TStep {
        TCustomQXField *Field;
        bool Visible, ReadOnly;
    };
    // Switched while the page is shown, as the module does when the designer picks a system, a
    // layer or a covering.
    for (const TStep &step : {TStep{screed, true, true}, TStep{screed, true, false}, TStep{covering, true, false},
                              TStep{covering, true, true}, TStep{Radiators->PF_DefLmax, false, false},
                              TStep{Radiators->PF_DefLmax, true, true}, TStep{screed, false, true}}) {
        SCOPED_TRACE((step.Field->objectName() + QStringLiteral(" %1 %2").arg(step.Visible).arg(step.ReadOnly)).toStdString());
        // Only the field is changed and the page is not told, so the row has to react to the field
        // itself.
        step.Field->SetVisible(step.Visible);
        step.Field->SetReadOnly(step.ReadOnly);
        QWidget *control = Page->ControlOf(step.Field);
        ASSERT_NE(control, nullptr);
        for (QWidget *part : RowOf(control))
            EXPECT_EQ(part->isVisibleTo(part->parentWidget()), step.Visible) << part->metaObject()->className();
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            EXPECT_EQ(edit->isReadOnly(), step.ReadOnly);
        EXPECT_EQ(ControlsOutOfStep(*Page), QStringList{});
    }
    // The steps left this field read-only, and the clearing below is called on the construction
    // catalogue alone.
    Radiators->PF_DefLmax->SetReadOnly(false);
    // A new project puts the module's own states back; the page follows.
    Constructions.ClearData(true);
    EXPECT_EQ(ControlsOutOfStep(*Page), QStringList{});
    QApplication::processEvents();
    Screenshot(*Page, "settings-underfloor-rows");
}

TEST(RadBeta4Test, APickHandsBackItsFactorOrTheIdentifierTextOfStandard)
{
    QWidget field;
    struct TCase {
        int List, Row;
        QString Text;
    };
    // List and row count from 0. The first two picks hand back the factor as text; row 0 of the
    // last list, Standard, hands back the text of the undefined integer and not its caption.
    for (const TCase &c : {TCase{3, 1, QStringLiteral("1.35")}, TCase{0, 2, QStringLiteral("1.00")},
                           TCase{6, 0, IntToText(UndefInt, 0).trimmed()}}) {
        QStringList picked;
        // The guarded pointer turns null if the window deletes itself after the pick, and the
        // delete at the end of the pass then does nothing.
        QPointer<TF_RadBeta4> form =
            new TF_RadBeta4(&field, [&](QObject *, const QString &text, const QString &) { picked << text; });
        ASSERT_EQ(form->Lists().size(), 7u);
        EXPECT_EQ(form->Lists()[6]->item(0)->text(), QStringLiteral("Standard"));
        form->show();
        form->Choose(c.List, c.Row);
        EXPECT_EQ(picked, QStringList{c.Text}) << c.List;
        QApplication::processEvents();
        delete form.data();
    }
}

TEST(RadBeta4Test, TheSettingsDefaultCoverDropsTheWindowDownAndTakesItsPick)
{
    TDM_DatRadiatorsCommon settings;
    // Must come before the pull-down, as it gives the settings' fields the windows they open.
    InstallRadiatorSettingsWindows(settings);
    QWidget field;
    TCustomQXField *cover = settings.PF_DefBeta4;
    // The pick comes back as text through the callback, which writes it to the field. The text
    // 1.10 is then read as the number 1.1, compared with a small tolerance.
    cover->PullDown(&field, QString(), 0, 0, 0, 0, [cover](const QString &text) { cover->SetText(text); }, nullptr);
    QPointer<TF_RadBeta4> form = qobject_cast<TF_RadBeta4 *>(TPullDownForm::CurrentPullDown());
    ASSERT_NE(form.data(), nullptr);
    form->Choose(2, 3); // variant 3 at 150 mm and more: 1.10
    QApplication::processEvents();
    EXPECT_NEAR(settings.PF_DefBeta4->GetAsFloat(), 1.1, 1e-9);
    // After the pick the window may be destroyed or just hidden; either counts as closed.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

TEST(RadBeta4Test, TheWindowTakesThePullDownColourOrTheWindowColour)
{
    QWidget field;
    const TVisualServices saved = VisualServices();
    const struct {
        bool Styles;
        QColor Expected;
    } cases[] = {{true, QColor(250, 240, 200)}, {false, ToQColor(SysColorValue(5))}};
    for (const auto &c : cases) {
        VisualServices().StyleColor = nullptr;
        // Without a style function the window must fall back to the system's window colour.
        if (c.Styles)
            VisualServices().StyleColor = [](const QString &style) -> quint32 {
                // The value holds blue, green and red from high to low: C8 is 200, F0 is 240 and
                // FA is 250, which gives QColor(250, 240, 200). Other style names get white, so
                // the test fails if the window asks for the wrong one.
                return style == QLatin1String("St_PullDown") ? 0x00C8F0FA : 0x00FFFFFF;
            };
        // A new window is made for each case, after the hook is set, so that it takes its colour
        // under that setting.
        QPointer<TF_RadBeta4> form = new TF_RadBeta4(&field, nullptr);
        EXPECT_EQ(form->palette().color(QPalette::Window), c.Expected) << c.Styles;
        delete form.data();
    }
    VisualServices() = saved;
}

// The design window around its settings tab, with the underfloor steps the rooms windows install.
class SettingsTabStepsTest : public SettingsPageTest {
protected:
    SettingsTabStepsTest()
    {
        // Saved before the steps are installed, so that the destructor brings back the state
        // without them. The window maker is set last and so holds whatever the installation has
        // put there.
        FSaved = DesignWindowServices();
        InstallDesignWindowSettingsSteps();
        DesignWindowServices().CreateSettingsWindow = [](QWidget *parent) -> QWidget * {
            return new TF_DatRadiatorsParams(parent);
        };
    }
    // Runs before the base class destructor, so the services are restored while the page and the
    // catalogue still exist.
    ~SettingsTabStepsTest() override { DesignWindowServices() = FSaved; }
    TDesignWindowServices FSaved;
};

TEST_F(SettingsTabStepsTest, LeavingTheTabKeepsTheTextStillBeingTyped)
{
    ASSERT_NE(UF, nullptr);
    ASSERT_NE(Radiators, nullptr);
    TBoxAnswers answers({});
    TF_ZRG window;
    window.resize(1000, 650);
    window.show();
    QApplication::setActiveWindow(&window);
    // Value is the number expected after typing. UndefReal marks the case where a text is typed,
    // which is compared as a string instead.
    struct TCase {
        TCustomQXField *Field;
        qint32 Page;
        const char *Typed;
        double Value;
    };
    // The calculation and default records of both settings and the default system's record (a text
    // where no number is typed).
    const QList<TCase> cases{
        {Radiators->PF_ZRGDefdT, 122, "17", 17},
        {Radiators->PF_DefLmax, 122, "3", 3},
        {UF->PF_DefLconnPipe, 124, "7", 7},
        {Constructions.R_DefDatSystem->FindFieldByName(QStringLiteral("PF_DefUFSystemPipesDisplaySymbol")), 124, "PEX",
         UndefReal},
    };
    for (const TCase &c : cases) {
        ASSERT_NE(c.Field, nullptr);
        SCOPED_TRACE(c.Field->objectName().toStdString());
        // The diagnostic brings the settings tab and focuses the field's edit.
        const auto item = Diagnostic(c.Page, c.Field);
        Root.GoToErrorItem(nullptr, item.get());
        ASSERT_EQ(window.TabIndex(), TF_ZRG::tabSettings);
        auto *page = qobject_cast<TF_DatRadiatorsParams *>(window.SettingsWindow());
        ASSERT_NE(page, nullptr);
        auto *edit = qobject_cast<QLineEdit *>(page->ControlOf(c.Field));
        ASSERT_NE(edit, nullptr);
        // The keys go straight to the edit, so the focus is checked first: only a focused edit has
        // a pending text that leaving the tab must save.
        ASSERT_EQ(QApplication::focusWidget(), edit);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.Typed));
        // No Enter is pressed and the focus is not moved before this change. The page is destroyed
        // by it, so the text must reach the field first, and the checks below read the field and
        // not the edit.
        window.SetTabIndex(TF_ZRG::tabGeneral);
        ASSERT_EQ(window.SettingsWindow(), nullptr);
        if (IsUndefinedReal(c.Value))
            EXPECT_EQ(c.Field->GetAsString().trimmed(), QString::fromLatin1(c.Typed));
        else
            EXPECT_NEAR(c.Field->GetAsFloat(), c.Value, 1e-9);
    }
    EXPECT_EQ(Constructions.Cat()->GetDisplayMode(), cdmEditandSelectItems)
        << "the constructions are edited and picked on the other tabs";
}

TEST_F(SettingsTabStepsTest, EnteringTheTabShowsTheDefaultSystemOnItsFields)
{
    TQXDBRecord *record = Constructions.R_DefDatSystem;
    // Whatever the record showed before, entering the tab links the current default system.
    for (TStreamableObject *before : {static_cast<TStreamableObject *>(nullptr),
                                      static_cast<TStreamableObject *>(Constructions.DefaultSystem())}) {
        // The first pass starts with nothing linked, the second with the right system already
        // linked, which entering must keep.
        record->LinkObject(before);
        // Called directly, without a design window, so the step is tested by itself.
        SettingsPageEntered();
        EXPECT_EQ(record->LinkedObject(), static_cast<TStreamableObject *>(Constructions.DefaultSystem()));
    }
    // A new project makes a new default system; the tab shows it.
    Constructions.ClearData(true);
    // Takes away any link the clearing may have left, so the system found below can only have been
    // linked by entering the tab. DefaultSystem() is asked again there, as the clearing has made a
    // new one.
    record->LinkObjectSilently(nullptr);
    SettingsPageEntered();
    EXPECT_EQ(record->LinkedObject(), static_cast<TStreamableObject *>(Constructions.DefaultSystem()));
}

