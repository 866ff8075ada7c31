/*
 * Runs the design window: a tab set over a notebook with one page per tab, whose windows are made
 * on entering a page and, except for the general data, freed on leaving it. A tab change first
 * checks the data the target depends on, then frees the windows of the other pages, updates the
 * general formulas, switches the notebook and fills the new page. Leaving an input page marks the
 * results as stale, and the results and material pages calculate only while that mark is set. The
 * document root knows this window from the end of its constructor until its destructor.
 */
#include "project/gui/ZRGForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatProducerForms.h"
#include "catalogue/gui/CustomCatForm.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/modules/CatDlgTreeList.h"
#include "catalogue/producers/CatProducersModule.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/messages/MessageBoxDetail.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "project/DesignWindowSeam.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/CustomDatItem.h"
#include "project/document/DMDat.h"
#include "project/gui/DatGlobalForm.h"
#include "project/gui/DatRoomsForm.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The position in KTabs is the tab index, so its order must match the tab constants and the
// notebook pages.
struct TTabText {
    const char *Caption;
    const char *Hint;
};

// The tabs in order; the caption is what messages quote.
const std::array<TTabText, TF_ZRG::KTabCount> KTabs{{
    {"Allgemeine Daten", "Allgemeine Daten"},
    {"Heizkörper", "Parameter der Heizkörperauslegung"},
    {"Räumlichkeiten", "Raumdaten"},
    {"Auslegungsergebnisse", "Auslegungsergebnisse"},
    {"Material", "Materialzusammenstellung"},
    {"Heizkörper", "Katalogdaten - Heizkörper"},
    {"Rohre", "Katalogdaten - Rohre"},
    {"FH-Systeme", "Katalogdaten - Fußbodenheizungssysteme"},
    {"FH-Regelsysteme", "Katalogdaten - Fußbodenheizung Regelungssystem"},
    {"Armaturen", "Katalogdaten - Armaturen"},
    {"Hersteller", "Katalogdaten - Hersteller"},
}};

// The tabs the form holds beyond the eleven; they go when the window is made.
const char *const KExtraTabs[] = {"Kalkulationsblatt Kostenvoranschlag", "Benutzerdefinierte Preislisten",
                                  "Kurstabellen", "Hersteller-Preislisten"};

// Null without a document root, or when the part at that place is of another type; callers have to
// test it.
TRoomsModuleLink *RoomsModule()
{
    TDM_Dat *root = DM_Dat();
    return root ? dynamic_cast<TRoomsModuleLink *>(root->PartAt(TProjectPartPlace::RoomsZRG)) : nullptr;
}

// A missing shell reads as level 0, the level of a writer without messages.
int ItemWorstLevel()
{
    TProjectCheckShell *shell = RootModuleServices().Shell;
    return shell ? shell->ItemErrorsWriter().GetWorstLevel() : 0;
}

// The refusal of a tab change with the first blocking diagnostic of the writer, which names the
// field or item at fault; the refusal alone when the writer keeps no list.
void RefuseTabChange(qint64 number, const QVariantList &caption, TCustomErrorsWriter &writer)
{
    // The first blocking item in list order is quoted, even if a later one has a higher level.
    QString detail;
    if (const auto *list = dynamic_cast<const TErrorsWriter *>(&writer))
        for (const auto &item : list->Items())
            if (item && IsBlockingLevel(item->GetLevel())) {
                detail = item->GetText();
                break;
            }
    ErrorBoxFmtWithDetail(number, caption, detail);
}

// Places a window into a page, filling it.
void PutIntoPage(QWidget *page, QWidget *window)
{
    if (auto *form = qobject_cast<TdxBar_Form *>(window))
        form->EmbedInto(page);
    else {
        window->setParent(page);
        // Relies on the layout that the constructor gives every page.
        page->layout()->addWidget(window);
    }
    // setParent hides a widget, so it has to be shown explicitly.
    window->show();
}

} // namespace

TF_ZRG::TF_ZRG(QObject *owner) : TF_CustomErrorHandlingForm(owner)
{
    setObjectName(QStringLiteral("F_ZRG"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QXTabSetExt = new TQXTabSetExt(this);
    QXTabSetExt->setObjectName(QStringLiteral("QXTabSetExt"));
    QXTabSetExt->SetTabPosition(TQXTabPosition::tpTop);
    QXTabSetExt->SetSelTabHeight(24);
    QXTabSetExt->setFixedHeight(QXTabSetExt->EffectiveSelTabHeight() + 4);
    QStringList texts;
    // Caption and hint travel in one text split by a bar, such as "Heizkörper|Parameter der
    // Heizkörperauslegung"; the hint is what tells the two tabs captioned "Heizkörper" apart.
    for (const TTabText &t : KTabs)
        texts.append(QString::fromUtf8(t.Caption) + QLatin1Char('|') + QString::fromUtf8(t.Hint));
    for (const char *extra : KExtraTabs)
        texts.append(QString::fromUtf8(extra) + QLatin1Char('|') + QString::fromUtf8(extra));
    QXTabSetExt->SetTabs(texts);
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    // The extra tabs get pages too, so tab and page indexes agree until both are cut back below.
    for (int i = 0; i < KTabCount + int(std::size(KExtraTabs)); ++i) {
        auto *page = new QWidget(Notebook);
        page->setObjectName(QStringLiteral("Page%1").arg(i));
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        Notebook->addWidget(page);
    }
    layout->addWidget(QXTabSetExt);
    layout->addWidget(Notebook, 1);
    P_CalcInProgress = new QLabel(QStringLiteral("Berechnungen werden durchgeführt. Bitte warten ..."), this);
    P_CalcInProgress->setObjectName(QStringLiteral("P_CalcInProgress"));
    P_CalcInProgress->setAlignment(Qt::AlignCenter);
    P_CalcInProgress->setFrameShape(QFrame::Panel);
    P_CalcInProgress->setAutoFillBackground(true);
    P_CalcInProgress->resize(360, 60);
    P_CalcInProgress->hide();

    // Creation: page 0, the general-data window, the extra tabs deleted from the last.
    Notebook->setCurrentIndex(tabGeneral);
    QXTabSetExt->SetTabIndex(tabGeneral);
    F_DatGlobal = new TF_DatGlobal(this);
    PutIntoPage(Page(tabGeneral), F_DatGlobal);
    // Going downwards keeps the indexes still to come valid: 14, 13, 12 and 11 go, 0 to 10 stay.
    for (int i = QXTabSetExt->Tabs().Count() - 1; i >= KTabCount; --i)
        QXTabSetExt->Tabs().Delete(i);
    for (int i = Notebook->count() - 1; i >= KTabCount; --i)
        delete Notebook->widget(i);
    F_DatGlobal->ShowHelp();
    // Connected last, so setting the index and deleting tabs above cannot start a tab change in a
    // half-built window.
    QXTabSetExt->OnChange = [this](QObject *, int tab) { QXTabSetExtChange(tab); };
    if (TDM_Dat *root = DM_Dat())
        root->SetDesignWindow(this);
}

TF_ZRG::~TF_ZRG()
{
    // Cut off first, so that nothing during the teardown can start a tab change here.
    QXTabSetExt->OnChange = nullptr;
    // Cleared only if the root still points to this window; another one may have registered since.
    if (TDM_Dat *root = DM_Dat(); root && root->DesignWindow() == this)
        root->SetDesignWindow(nullptr);
    delete FRoomsWindow.data();
}

QString TF_ZRG::TabCaption(int tab)
{
    return tab >= 0 && tab < KTabCount ? QString::fromUtf8(KTabs[size_t(tab)].Caption) : QString();
}

int TF_ZRG::TabIndex() const { return QXTabSetExt->TabIndex(); }

void TF_ZRG::SetTabIndex(int tab) { QXTabSetExt->SetTabIndex(tab); }

int TF_ZRG::PageIndex() const { return Notebook->currentIndex(); }

TF_DatRooms *TF_ZRG::RoomsWindow() const { return FRoomsWindow.data(); }

QWidget *TF_ZRG::Page(int tab) const { return Notebook->widget(tab); }

// Settings and rooms have pointers of their own, so their slots in FPageWindows stay empty. The
// answer is null for a tab out of range and for a page whose window is not made.
QWidget *TF_ZRG::PageWindow(int tab) const
{
    switch (tab) {
    case tabGeneral:
        return F_DatGlobal;
    case tabSettings:
        return FSettingsWindow.data();
    case tabRooms:
        return FRoomsWindow.data();
    default:
        return tab > 0 && tab < KTabCount ? FPageWindows[size_t(tab)].data() : nullptr;
    }
}

void TF_ZRG::DropTemporaryRoomGroups()
{
    if (TRoomsModuleLink *rooms = RoomsModule())
        rooms->DropTemporaryRoomGroups();
}

// ------------------------------------------------------------------ tab change

bool TF_ZRG::CheckBeforeEntering(int tab)
{
    TDM_Dat *root = DM_Dat();
    TProjectCheckShell *shell = RootModuleServices().Shell;
    // The general data must stay reachable to be corrected, and the catalogue tabs do not depend
    // on the project data, so both are entered unchecked.
    if (tab <= tabGeneral || tab >= tabRadiators || !root)
        return true;
    // The checks build on each other and stop at the first blocking stage. For the results tab
    // these are the general data, the settings and then the whole project; for the rooms tab only
    // the first two. A refusal leads to the tab whose data are at fault.
    const QVariantList caption{TabCaption(tab)};
    root->CheckGeneralData();
    if (IsBlockingLevel(ItemWorstLevel())) {
        RefuseTabChange(KMsgGeneralDataBlock, caption, shell->ItemErrorsWriter());
        SetTabIndex(tabGeneral);
        return false;
    }
    if (tab > tabSettings) {
        // This check is judged through the same item writer as the one before, so the earlier
        // level had to be read first.
        root->CheckSettingsData();
        if (IsBlockingLevel(ItemWorstLevel())) {
            RefuseTabChange(KMsgSettingsBlock, caption, shell->ItemErrorsWriter());
            SetTabIndex(tabSettings);
            return false;
        }
    }
    if (tab > tabRooms && shell) {
        root->CheckAllData(false);
        // The whole-project check is judged by the project writer, not by the item writer used
        // above.
        if (IsBlockingLevel(shell->ProjectErrorsWriter().GetWorstLevel())) {
            RefuseTabChange(KMsgRoomsBlock, caption, shell->ProjectErrorsWriter());
            SetTabIndex(tabRooms);
            return false;
        }
    }
    return true;
}

void TF_ZRG::QXTabSetExtChange(int tab)
{
    if (tab < 0 || tab >= KTabCount)
        return;
    // Painting is held back for the whole change and resumes on every way out, also after a
    // refusal or an exception. The guards run in reverse order, so the picture is freed before
    // painting resumes.
    setUpdatesEnabled(false);
    const auto unlock = qScopeGuard([this] { setUpdatesEnabled(true); });
    // The constructions' shared picture goes with every change, also a refused or failing one.
    const auto freePicture = qScopeGuard([] {
        if (const auto &free = DesignWindowServices().FreeSharedPicture)
            free();
    });
    // The notebook is switched only further below, so its index is still the page being left,
    // while tab is the one being entered.
    const int page = PageIndex();
    // Data may have been edited on these three pages. The mark is set before the checks, so a
    // refused change sets it too. Going from rooms to results therefore calculates, but going on
    // from there to the materials does not.
    if (page == tabGeneral || page == tabSettings || page == tabRooms)
        FRecalc = true;
    if (!CheckBeforeEntering(tab))
        return;
    if (page == tabSettings) {
        if (const auto &left = DesignWindowServices().SettingsPageLeft)
            left();
    }
    FreePageWindows(tab);
    if (TDM_Dat *root = DM_Dat())
        root->UpdateGeneralFormulas();
    try {
        Notebook->setCurrentIndex(tab);
        EnterPage(tab);
    } catch (const std::exception &e) {
        // The tab set goes back to the tab it came from; the notebook follows it.
        Notebook->setCurrentIndex(page);
        ErrorBoxText(QString::fromUtf8(e.what()));
        throw;
    }
}

void TF_ZRG::FreePageWindows(int tab)
{
    // Deleting null does nothing, so pages never opened need no test. The guarded pointers turn
    // null by themselves, which is how EnterPage knows to make a window again. The window of the
    // target tab is kept if it exists.
    if (tab != tabRooms)
        delete FRoomsWindow.data();
    if (tab != tabSettings)
        delete FSettingsWindow.data();
    for (int i = tabResults; i < KTabCount; ++i)
        if (i != tab)
            delete FPageWindows[size_t(i)].data();
}

void TF_ZRG::EnterPage(int tab)
{
    // The services are optional call-backs: an unset one skips its step or leaves the page empty.
    const TDesignWindowServices &services = DesignWindowServices();
    TDM_Dat *root = DM_Dat();
    switch (tab) {
    case tabGeneral:
        DropTemporaryRoomGroups();
        if (root)
            root->CheckGeneralData();
        F_DatGlobal->ShowHelp();
        break;
    case tabSettings:
        DropTemporaryRoomGroups();
        if (!FSettingsWindow && services.CreateSettingsWindow)
            if (QWidget *window = services.CreateSettingsWindow(Page(tabSettings))) {
                FSettingsWindow = window;
                PutIntoPage(Page(tabSettings), window);
            }
        if (root)
            root->CheckSettingsData();
        // Called on every entry, not only when the window has just been made.
        if (services.SettingsPageEntered)
            services.SettingsPageEntered();
        break;
    case tabRooms:
        DropTemporaryRoomGroups();
        if (services.RoomsPageEntered)
            services.RoomsPageEntered();
        if (!FRoomsWindow)
            if (TRoomsModuleLink *rooms = RoomsModule(); rooms && rooms->RoomsCat()) {
                TCustomCat *cat = rooms->RoomsCat();
                if (services.InstallRoomItemPages)
                    services.InstallRoomItemPages();
                cat->SetDisplayMode(cdmEditItems);
                // The rooms catalogue's own dialog, else one of this window: storeys, room groups
                // and rooms on three tree levels.
                if (!cat->GetEditCatDlg()) {
                    if (!FRoomsDlg) {
                        auto *dlg = new TCatDlgTreeList(this);
                        dlg->setObjectName(QStringLiteral("CatDlgRooms"));
                        // Levels count from 0, so 2 as the highest gives the three levels.
                        dlg->SetMaxDisplayTreeLevel(2);
                        dlg->SetCat(cat);
                        // The dialog belongs to this window and outlives the rooms window, which
                        // goes at each change to another tab, so a later entry can use it again.
                        FRoomsDlg = dlg;
                    }
                    cat->SetEditCatDlg(FRoomsDlg);
                }
                FRoomsWindow = new TF_DatRooms(this, cat->GetEditCatDlg());
                FRoomsWindow->Construct(cat);
                FRoomsWindow->SetDockParent(Page(tabRooms));
                FRoomsWindow->show();
                FRoomsWindow->FormActivate();
            }
        break;
    case tabResults:
    case tabMaterials: {
        // Comes first, so that the check with results and the preview work on current results.
        CalculateIfNeeded();
        if (root)
            root->CheckAllDataWithResults();
        AskForDiagnostics();
        const auto &build = tab == tabResults ? services.BuildResultsPreview : services.BuildMaterialsPreview;
        if (build && !FPageWindows[size_t(tab)])
            if (QWidget *preview = build(Page(tab))) {
                FPageWindows[size_t(tab)] = preview;
                PutIntoPage(Page(tab), preview);
            }
        break;
    }
    case tabProducer:
        ShowProducerPage();
        break;
    default:
        ShowCataloguePage(tab);
        break;
    }
}

void TF_ZRG::CalculateIfNeeded()
{
    // Nothing was left stale since the last calculation, so the existing results are used.
    if (!FRecalc)
        return;
    // Hides the panel and clears the mark on every way out, also when the calculation throws.
    const auto done = qScopeGuard([this] {
        P_CalcInProgress->hide();
        FRecalc = false;
    });
    DropTemporaryRoomGroups();
    // Centres the panel over the window: at 1000 by 800 pixels the 360 by 60 panel goes to 320,
    // 370.
    P_CalcInProgress->move((width() - P_CalcInProgress->width()) / 2, (height() - P_CalcInProgress->height()) / 2);
    P_CalcInProgress->show();
    P_CalcInProgress->raise();
    P_CalcInProgress->repaint();
    if (const auto &calculate = DesignWindowServices().CalculateProject)
        calculate();
}

void TF_ZRG::AskForDiagnostics()
{
    TProjectCheckShell *shell = RootModuleServices().Shell;
    // Any message at all raises the worst level above 0.
    if (!shell || shell->ProjectErrorsWriter().GetWorstLevel() == 0)
        return;
    // Blocking diagnostics ask through the error box, lesser ones through the info box; in both
    // cases only a yes opens the list.
    const int answer = IsBlockingLevel(shell->ProjectErrorsWriter().GetWorstLevel())
                           ? ConfirmErrorBox(KMsgCriticalDiagnostics)
                           : ConfirmInfoBox(KMsgDiagnostics);
    if (answer == mrYes)
        if (TDM_Errors *errors = DM_Errors())
            errors->ShowGlobalErrList(this, this);
}

void TF_ZRG::ShowCataloguePage(int tab)
{
    if (FPageWindows[size_t(tab)])
        return;
    const auto &moduleOf = DesignWindowServices().CatalogueModule;
    TDM_CustomDatCat *module = moduleOf ? moduleOf(tab) : nullptr;
    const auto &create = CatWindowRunners().CreateTreeForm;
    if (!module || !create)
        return;
    // The indexed catalogue is opened on the first visit that needs it.
    if (module->IndCat()->GetNotLoaded())
        module->OpenIndexedCatalogue(true);
    TCatDlg *indDlg = module->IndCatDlg();
    indDlg->SetCat(module->IndCat());
    module->IndCat()->SetViewEx(true);
    module->IndCat()->SetDisplayMode(cdmViewItems);
    // The embedded dialog takes the options of the module's own dialog without voInfoItemBtn; the
    // other bits pass unchanged.
    indDlg->SetOptions(module->CatDlg()->GetOptions() & ~CatOption(voInfoItemBtn));
    auto *form = qobject_cast<QWidget *>(create(*indDlg, this));
    if (!form)
        return;
    FPageWindows[size_t(tab)] = form;
    // Tree forms are docked through their own dock parent; other forms are placed into the page
    // layout.
    if (auto *tree = qobject_cast<TF_CatTreeEx *>(form))
        tree->SetDockParent(Page(tab));
    else
        PutIntoPage(Page(tab), form);
    form->show();
    if (auto *catForm = qobject_cast<TF_CustomCatForm *>(form))
        catForm->FormActivate();
    module->CatDlg()->SetOptions(module->CatDlg()->GetOptions() | CatOption(voInfoItemBtn));
}

void TF_ZRG::ShowProducerPage()
{
    TDM_CatProducers *module = TDM_CatProducers::Existing();
    if (!module)
        return;
    // The producer named by the numbered text gets its card; if the catalogue lacks it, the whole
    // producer catalogue is shown as a tree instead.
    TCatItem *producer = module->FindProducer(LoadNumberedText(KTextProducer));
    if (!producer) {
        if (FPageWindows[tabProducer] || !CatWindowRunners().CreateTreeForm)
            return;
        auto *dlg = new TCatDlg(Page(tabProducer));
        dlg->SetCat(module->IndCat());
        if (auto *form = qobject_cast<QWidget *>(CatWindowRunners().CreateTreeForm(*dlg, this))) {
            FPageWindows[tabProducer] = form;
            // The dialog serves this form alone. As a child of the page it would otherwise outlive
            // the form, and each visit would leave one more behind.
            QObject::connect(form, &QObject::destroyed, dlg, &QObject::deleteLater);
            if (auto *tree = qobject_cast<TF_CatTreeEx *>(form))
                tree->SetDockParent(Page(tabProducer));
            else
                PutIntoPage(Page(tabProducer), form);
            form->show();
        } else
            delete dlg;
        return;
    }
    // Linked on every visit and before a card is made, so an existing card's record follows the
    // producer as well.
    module->R_CatItem()->LinkObject(producer);
    // A tree left from a visit without the producer is no card and gives way to one.
    if (!qobject_cast<TF_CatProducerItem *>(FPageWindows[tabProducer].data())) {
        delete FPageWindows[tabProducer].data();
        auto *card = new TF_CatProducerItem(this, cdmViewItems, module);
        FPageWindows[tabProducer] = card;
        card->EmbedInto(Page(tabProducer));
        card->show();
        card->FormCreate();
    }
}

// ------------------------------------------------------------------ document steps

void TF_ZRG::ResetToFirstTab()
{
    // Freed here and not left to the tab change, so the window is gone even if the first tab is
    // already current.
    delete FRoomsWindow.data();
    SetTabIndex(tabGeneral);
}

void TF_ZRG::ShowFirstTab(bool freeRoomsPage)
{
    // With false, the rooms window is left to the clean-up of the tab change.
    if (freeRoomsPage)
        delete FRoomsWindow.data();
    SetTabIndex(tabGeneral);
}

void TF_ZRG::RefreshRoomsWindows()
{
    if (FRoomsWindow)
        FRoomsWindow->RefreshCatalogue();
}

void TF_ZRG::PreSave()
{
    // Without a rooms window there is no tree order to commit.
    if (FRoomsWindow)
        FRoomsWindow->CommitTreeOrder(true);
}

void TF_ZRG::SelectErrorItem(const TErrorItem *item) { SetErrorItem(item); }

void TF_ZRG::LocateErrorItem(TErrorItem *item)
{
    if (!item)
        return;
    // The diagnostic number picks the tab that holds the data at fault; numbers not listed here
    // change nothing.
    switch (item->Number()) {
    case 121:
        SetTabIndex(tabGeneral);
        if (TabIndex() == tabGeneral)
            F_DatGlobal->SetErrorItem(item);
        break;
    case 122:
    case 124:
    case 299:
    case 302:
    case 428:
        SetTabIndex(tabSettings);
        // The change can be refused, for instance by blocking general data, so the item is handed
        // on only if the tab was really reached.
        if (TabIndex() == tabSettings)
            if (auto *settings = qobject_cast<TF_CustomErrorHandlingForm *>(FSettingsWindow.data()))
                settings->SetErrorItem(item);
        break;
    case 175:
    case 180:
    case 190:
    case 210:
    case 213:
        SetTabIndex(tabRooms);
        // The window can be missing even on its own tab, when there is no rooms catalogue to show.
        if (TabIndex() == tabRooms && FRoomsWindow)
            FRoomsWindow->ShowErrorItem(item);
        break;
    default:
        break;
    }
}

void TF_ZRG::resizeEvent(QResizeEvent *event)
{
    TF_CustomErrorHandlingForm::resizeEvent(event);
    // The panel is in no layout, so it has to be centred by hand at every size change.
    P_CalcInProgress->move((width() - P_CalcInProgress->width()) / 2, (height() - P_CalcInProgress->height()) / 2);
}
