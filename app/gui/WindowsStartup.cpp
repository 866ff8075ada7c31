/*
 * Brings up the window side of the program in one pass: Qt's German texts, the style, each
 * folder's window registration, then handlers placed in hooks that other layers call.
 * InitProgramWindows drives the sequence, and main calls it after the QApplication exists and
 * InitProgram has run. Most handlers look up the module or window they need at the moment they are
 * called, so one that is absent gives null, false or no action. The seam list at the end reports
 * which hooks were filled, so it is meaningful only after the installation.
 */
#include "app/gui/WindowsStartup.h"

#include "app/FirstInstance.h"
#include "app/gui/AboutBox.h"
#include "app/gui/DesignWindowShell.h"
#include "app/gui/DocItems.h"
#include "app/gui/HtmlHelp.h"
#include "app/gui/ProgressWindow.h"
#include "app/gui/ProjectDrawingWindows.h"
#include "app/gui/UpdateDialogs.h"
#include "app/UpdateWindowsSeam.h"
#include "project/ProjectHooks.h"
#include "app/gui/MainForm.h"
#include "app/Startup.h"
#include "app/SystemModule.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/gui/CatDocItemForm.h"
#include "catalogue/gui/CatEx.h"
#include "catalogue/gui/CatItemForm.h"
#include "catalogue/gui/CatalogueGuiRegistration.h"
#include "catalogue/modules/CatDlg.h"
#include "controls/gui/forms/ApplProgress.h"
#include "controls/gui/forms/BarForm.h"
#include "controls/gui/ControlsGuiRegistration.h"
#include "controls/gui/ControlsGuiSeams.h"
#include "controls/gui/dialogs/SystemButtons.h"
#include "controls/gui/edits/QXEdit.h"
#include "lib/gui/LibGuiRegistration.h"
#include "lib/system/SeamList.h"
#include "pipes/gui/PipesGuiRegistration.h"
#include "project/gui/ProjectGuiRegistration.h"
#include "records/fields/BooleanFields.h"
#include "records/gui/RecordsGuiRegistration.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "rooms/gui/RoomsGuiRegistration.h"
#include "tables/gui/TablesGuiRegistration.h"
#include "underfloor/gui/UnderfloorGuiRegistration.h"
#include "valves/gui/ValvesGuiRegistration.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QPushButton>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QWidget>

namespace {
// The classic Windows style; its sunken edit frames are drawn as filled bars (the style's pen
// walks every pixel of each border line).
class TProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameLineEdit) {
            const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            // Only a sunken frame exactly two pixels wide takes the bar drawing; a width of 1, or
            // a frame without State_Sunken, goes to the base style. The cast gives null for an
            // option of another type, hence the test before its fields are read.
            if (frame && frame->lineWidth == 2 && (frame->state & State_Sunken)) {
                DrawSunkenEditFrame(*painter, frame->rect, frame->palette);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};
} // namespace

// The proxy takes ownership of the classic style, and the caller owns the proxy. A null from the
// factory is passed on, because a proxy built on null would silently wrap a default style instead.
QStyle *NewProgramStyle()
{
    QStyle *classic = QStyleFactory::create(QStringLiteral("Windows"));
    return classic ? new TProgramStyle(classic) : nullptr;
}

void UseProgramStyle()
{
    // A style the user names in QT_STYLE_OVERRIDE stays.
    if (!qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE"))
        return;
    // setStyle takes ownership of the object; on null the style already in use stays.
    if (QStyle *style = NewProgramStyle())
        QApplication::setStyle(style);
}

void InstallShellWindowHooks()
{
    // The module is looked up on each call, so the hook can be installed before the module exists
    // and keeps no pointer to it.
    StandardButtonsLookUp() = []() -> const TCustomLookUp * {
        const TDM_System *system = DM_System();
        return system ? system->LUp_StandartBtn : nullptr;
    };
    HintOptions().ShowHintsChanged = [](bool on) { ShowHintsEnabled = on; };
    StatusLineChanged() = [](bool visible) {
        if (QWidget *panel = ApplProgress().StatusPanel)
            panel->setVisible(visible);
    };
    // The handler above hears only of later changes, so the present setting is copied once here.
    ShowHintsEnabled = HintOptions().ShowHints;
    // Catalogue trees show the options module's columns unless their dialog names a record.
    CatWindowRunners().DefaultTreeColumns = []() -> TCustomQXDBRecord * {
        const TDM_System *system = DM_System();
        return system ? system->R_CatTreeListColumns : nullptr;
    };
    ContextHelpHandler = [](int context) { ShowHelpContext(context); };
    InstallUpdateWindowsGui();
    // Takes the active window, or else the first visible top-level one whose type is exactly
    // Qt::Window; dialogs, tool windows and popups have other types and are passed over. With
    // neither, nothing happens.
    FirstInstance().Activate = [] {
        QWidget *window = QApplication::activeWindow();
        if (!window) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *w : windows)
                if (w->isVisible() && w->windowType() == Qt::Window) {
                    window = w;
                    break;
                }
        }
        if (!window)
            return;
        // Raising a window does not restore a minimised one, so it is restored first.
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
    };
}

namespace {
// The translator is a child of the application object. QPointer turns null when it is deleted, by
// either owner or RemoveQtTranslations, so a later install loads afresh rather than trusting a
// dangling pointer.
QPointer<QTranslator> GQtTranslator;
} // namespace

bool InstallQtTranslations()
{
    if (GQtTranslator)
        return true;
    auto *translator = new QTranslator(qApp);
    // "qt_de" gathers the German texts of every Qt module.
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // GQtTranslator is still null here, so a later call tries the load again.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    GQtTranslator = translator;
    return true;
}

void RemoveQtTranslations()
{
    if (GQtTranslator) {
        QCoreApplication::removeTranslator(GQtTranslator);
        // Deleting clears the QPointer by itself, so a second call does nothing.
        delete GQtTranslator.data();
    }
}

void InitProgramWindows()
{
    // The program speaks German: so do Qt's own dialogs and buttons.
    InstallQtTranslations();
    UseProgramStyle();
    RegisterLibWindows();
    RegisterRecordsWindows();
    RegisterControlsWindows();
    RegisterTablesWindows();
    RegisterCatalogueWindows();
    RegisterProjectWindows();
    RegisterUnderfloorWindows();
    RegisterRoomsWindows();
    RegisterPipesWindows();
    RegisterValvesWindows();
    // Item forms show an item's documents in the shell's documentation browser.
    DocItemsWindowHooks().Create = [](QWidget *owner) -> TdxBar_Form * { return new TF_DocItems(owner); };
    // A window of another class fails the cast and is left untouched.
    DocItemsWindowHooks().SetDocItems = [](TdxBar_Form *window, const TObjectCollection *docs) {
        if (auto *browser = qobject_cast<TF_DocItems *>(window))
            browser->SetDocItems(docs);
    };
    // The documents catalogue opens its entries in its item window.
    if (TDM_CatDoc *catDoc = DM_CatDoc())
        InstallCatDocForms(*catDoc);
    InstallShellProgressServices();
    InstallShellWindowHooks();
    InstallDesignWindowServices();
    // The storey page opens the drawings through the main window's drawing windows.
    ProjectHooks().OpenDrawing = [](bool riserDiagram) {
        if (TProjectDrawingWindows *windows = ProjectDrawingWindows()) {
            if (riserDiagram)
                windows->OpenRiserDiagram();
            else
                windows->OpenStoreyPlan(TProjectDrawingWindows::CurrentStorey());
        }
    };
    // A document without a main-window reference of its own finds the program's main window.
    ProjectHooks().GetMainForm = []() -> QObject * { return F_Main(); };
    // The extended catalogue dialog narrows its list beside a PDF form while that mode is on.
    CatExFormPdfMode() = [] {
        TDM_System *system = DM_System();
        return system && system->PF_FormPDFModeEnabled->GetAsBoolean();
    };
}

void ListProgramSeams(TSeamList &list)
{
    ListEngineSeams(list);
    ListControlsGuiSeams(list);
    list.BeginLayer(QStringLiteral("app/gui"));
    // The conversion to bool tests whether the slot holds a handler, without calling it.
    list.Add("TF_CustomAbout", "OpenAddress", bool(TF_CustomAbout::OpenAddress()));
    list.Add("TF_CatEx", "FormPdfMode", bool(CatExFormPdfMode()));
    list.BeginLayer(QStringLiteral("app"));
    list.Add("UpdateWindowsSeam", "Windows", UpdateWindows() != nullptr);
}
