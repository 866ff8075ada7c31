/*
 * Creates the shared menu and toolbar commands once, in the constructor, and hands them out by
 * field, name or category. Each action becomes a named child of ActionList, and those children are
 * the index: Find, Actions and Category search them, so no separate table has to be kept in step.
 * Add passes an action on to the dispatcher or, when it is inert, files it in FInert, while
 * AddPlain does neither. The constructor does not register the module, so DM_Actions returns it
 * only after a call of SetDM_Actions. It does install the hook that gives drawing windows their
 * storey copies.
 */
#include "app/gui/DM_Actions.h"

#include "app/gui/HtmlHelp.h"
#include "graph/gui/DrawWnd.h"
#include "records/lookups/DrawingLookUps.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

namespace {
// The QPointer becomes null when the module is destroyed, so callers of DM_Actions get null rather
// than a stale pointer and have to test for it. It does not own the module: storing another one
// leaves the former alive.
QPointer<TDM_Actions> &Instance()
{
    static QPointer<TDM_Actions> instance;
    return instance;
}

// A one-line scroll of the focused control (or the scrolling area around it).
void ScrollFocused(Qt::Orientation orientation, bool back)
{
    // The focus may be on a widget inside the scrolling area, so the parents are climbed until an
    // area turns up. Only the innermost area scrolls, and the climb ends there even if its bar
    // cannot move further. Without a focused widget or an enclosing area nothing happens.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            // Qt gives each scroll area both bars even while they are hidden, so neither pointer
            // needs a null test.
            QScrollBar *bar = orientation == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
            bar->triggerAction(back ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
            return;
        }
}
} // namespace

TDM_Actions *DM_Actions() { return Instance(); }
void SetDM_Actions(TDM_Actions *module) { Instance() = module; }

// Makes an action of class T and returns it with its own type, so the caller can keep it in a
// typed field or set further properties. The name is what Find looks for and has to be unique, and
// the category is matched as a plain string, so a misspelt one drops the action from its menu
// group without any error.
template <class T>
T *TDM_Actions::Add(const char *name, const char *category, const QString &caption, const QKeySequence &shortCut,
                    bool inert)
{
    // The parent makes ActionList the owner and the place where Find and Actions search. An action
    // with another parent would be invisible to both.
    auto *action = new T(ActionList);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Category", QString::fromLatin1(category));
    action->setText(caption);
    action->SetHint(caption);
    action->setShortcut(shortCut);
    // The two branches exclude each other: an inert action is never given to the dispatcher here,
    // and its entry in FInert is what makes Category leave it out.
    if (inert)
        FInert.append(action);
    else
        Dispatcher->AddAction(action);
    return action;
}

// For commands that need no action class of their own: the behaviour is the handler passed in.
// Unlike Add, it does not hand the action to the dispatcher, so the enabled state set by the
// caller is not put under the dispatcher's care here.
TCustomAction *TDM_Actions::AddPlain(const char *name, const char *category, const QString &caption,
                                     const QKeySequence &shortCut, std::function<void(QObject *)> handler)
{
    auto *action = new TCustomAction(ActionList);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Category", QString::fromLatin1(category));
    action->setText(caption);
    action->SetHint(caption);
    action->setShortcut(shortCut);
    // An empty function is not installed. The window actions rely on this, as they are made with
    // {} for a handler.
    if (handler)
        action->SetOnExecute(std::move(handler));
    return action;
}

TDM_Actions::TDM_Actions(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Actions"));
    // ActionList and Dispatcher have to exist before the first Add, which uses the one as parent
    // and calls the other without a test.
    ActionList = new QObject(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));
    Dispatcher = new TActionDispatcher(this);
    // Portable names: read without looking each key name up in the translations.
    const auto key = [](const char *text) {
        return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText);
    };

    // ---- Edit
    act_EditExUndo = Add<TEditExUndo>("act_EditExUndo", "Edit", QStringLiteral("&Rückgängig"), key("Ctrl+Z"));
    act_EditExRedo = Add<TEditExRedo>("act_EditExRedo", "Edit", QStringLiteral("&Wiederherstellen"), key("Ctrl+Shift+Z"));
    act_EditExCut = Add<TEditExCut>("act_EditExCut", "Edit", QStringLiteral("&Ausschneiden"), key("Ctrl+X"));
    act_EditExCopy = Add<TEditExCopy>("act_EditExCopy", "Edit", QStringLiteral("&Kopieren"), key("Ctrl+C"));
    act_EditExPaste = Add<TEditExPaste>("act_EditExPaste", "Edit", QStringLiteral("&Einfügen"), key("Ctrl+V"));
    act_EditExDelete = Add<TEditExDelete>("act_EditExDelete", "Edit", QStringLiteral("&Löschen"), key("Del"));
    act_EditExInsRow = Add<TEditExInsRow>("act_EditExInsRow", "Edit", QStringLiteral("Zeile einfügen"), key("Ins"));
    act_EditExDelRow = Add<TEditExDelRow>("act_EditExDelRow", "Edit", QStringLiteral("Zeile löschen"), key("Ctrl+Backspace"));
    act_EditExSearch = Add<TEditExSearch>("act_EditExSearch", "Edit", QStringLiteral("&Suchen..."), key("Ctrl+F"));
    act_EditExReplace = Add<TEditExReplace>("act_EditExReplace", "Edit", QStringLiteral("E&rsetzen..."), key("Ctrl+H"));
    act_EditExSearchNext = Add<TEditExSearchNext>("act_EditExSearchNext", "Edit", QStringLiteral("Weitersuchen"), key("F3"));
    act_EditExVar = Add<TEditExVar>("act_EditExVar", "Edit", QStringLiteral("Variablen..."));
    act_EditExSelectAll = Add<TEditExSelectAll>("act_EditExSelectAll", "Edit", QStringLiteral("Alles &markieren"), key("Ctrl+A"));
    act_EditExTextEditor = Add<TEditExTextEditor>("act_EditExTextEditor", "Edit", QStringLiteral("Texteditor..."), key("Ctrl+T"));
    // The final true marks an action as inert. As it follows the shortcut in the parameter list,
    // {} has to stand in where there is no key.
    Add<TEditExEditReplacer>("act_EditExEditReplacer", "Edit", QStringLiteral("Textersetzung bearbeiten..."), {}, true);
    Add<TEditAddPhrase>("act_EditAddPhrase", "Edit", QStringLiteral("Phrase hinzufügen"), key("Ctrl+D"), true);
    Add<TEditAddPhraseToReplace>("act_EditAddPhraseToReplace", "Edit", QStringLiteral("Phrase zur Ersetzung hinzufügen"),
                                 key("Ctrl+R"), true);
    Add<TEditSpellCheck>("act_EditSpellCheck", "Edit", QStringLiteral("Rechtschreibprüfung"), key("Ctrl+F7"), true);
    Add<TEditTranslatePhrase>("act_EditTranslatePhrase", "Edit", QStringLiteral("Phrase übersetzen"), key("Ctrl+L"), true);
    Add<TEditDeletePhrase>("act_EditDeletePhrase", "Edit", QStringLiteral("Phrase löschen"), {}, true);
    Add<TEditCatPhrase>("act_EditCatPhrase", "Edit", QStringLiteral("Phrasenkatalog"), key("Ctrl+K"), true);
    Add<TEditSearchTextInPhrases>("act_EditSearchTextInPhrases", "Edit", QStringLiteral("Text in Phrasen suchen"),
                                  key("Ctrl+Alt+F"), true);
    Add<TEditGoogleSearch>("act_EditGoogleSearch", "Edit", QStringLiteral("In Google suchen..."), key("Ctrl+Alt+F"));
    Add<TEditSkypePhone>("act_EditSkypePhone", "Zadzwoń przez Skype", QStringLiteral("act_EditSkypePhone"));
    act_EditPullDown = Add<TEditPullDown>("act_EditPullDown", "Edit", QStringLiteral("Auswahlliste öffnen"), key("Ctrl+Down"));

    // ---- EditKatLB
    Add<TEditKatLBOk>("act_EditKatLBOk", "EditKatLB", QStringLiteral("OK"));
    Add<TEditKatLBCancel>("act_EditKatLBCancel", "EditKatLB", QStringLiteral("Abbrechen"));
    Add<TEditKatLBDelete>("act_EditKatLBDelete", "EditKatLB", QStringLiteral("Löschen"), key("Del"));
    // The row-insert class is used a second time under another name. The field act_EditExInsRow
    // keeps pointing to the first instance, so this one can be reached only through Find or the
    // lists.
    Add<TEditExInsRow>("act_EditKatLBInsert", "EditKatLB", QStringLiteral("Einfügen"), key("Ins"));
    Add<TEditKatLBOpen>("act_EditKatLBOpen", "EditKatLB", QStringLiteral("Aus Datei lesen..."));
    Add<TEditKatLBSave>("act_EditKatLBSave", "EditKatLB", QStringLiteral("In Datei speichern..."));
    Add<TEditKatLBSelectAll>("act_EditKatLBSelectAll", "EditKatLB", QStringLiteral("Alles markieren"));

    // ---- PrintPrev
    act_PrintPrevPageUp = Add<TPrintPrevPageUp>("act_PrintPrevPageUp", "PrintPrev", QStringLiteral("Vorherige Seite"), key("PgUp"));
    act_PrintPrevPageDown = Add<TPrintPrevPageDown>("act_PrintPrevPageDown", "PrintPrev", QStringLiteral("Nächste Seite"), key("PgDown"));
    Add<TPrintPrevFirstPage>("act_PrintPrevFirstPage", "PrintPrev", QStringLiteral("Erste Seite"), key("Home"));
    Add<TPrintPrevLastPage>("act_PrintPrevLastPage", "PrintPrev", QStringLiteral("Letzte Seite"), key("End"));
    Add<TPrintPrevGoToPage>("act_PrintPrevGoToPage", "PrintPrev", QStringLiteral("Gehe zu Seite..."));
    Add<TPrintPrevPrint>("act_PrintPrevPrint", "PrintPrev", QStringLiteral("Drucken..."))->setEnabled(false);
    Add<TPrintPrevFormat>("act_PrintPrevFormat", "PrintPrev", QStringLiteral("Seitenformat..."));

    // ---- File
    Add<TDrawPlot>("act_FilePlot", "File", QStringLiteral("Plotten..."));
    Add<TDrawPlotPrev>("act_FilePlotPrev", "File", QStringLiteral("Plotvorschau"));
    Add<TDrawPlotFormat>("act_FilePlotFormat", "File", QStringLiteral("Plotformat..."));
    Add<TTabPrint>("act_PrintTab", "File", QStringLiteral("Tabelle drucken..."));
    Add<TExcelExportAction>("act_ExcelExport", "File", QStringLiteral("Export in Tabellenkalkulation"), {}, true);

    // ---- View
    Add<TDrawEditProperties>("act_ViewDrawProperties", "View", QStringLiteral("Zeichnungseigenschaften..."));
    act_ViewZoomIn = Add<TDrawZoomIn>("act_ViewZoomIn", "View", QStringLiteral("Zoom +"), key("F7"));
    act_ViewZoomOut = Add<TDrawZoomOut>("act_ViewZoomOut", "View", QStringLiteral("Zoom -"), key("F8"));
    Add<TDrawZoomExt>("act_ViewZoomExt", "View", QStringLiteral("Zoom Grenzen"), key("Ctrl+R"));
    Add<TDrawZoomAll>("act_ViewZoomAll", "View", QStringLiteral("Zoom alles"), key("Ctrl+P"));
    Add<TDrawZoomWindow>("act_ViewZoomWindow", "View", QStringLiteral("Zoom Fenster"), key("Ctrl+W"));
    Add<TDrawZoomPrev>("act_ViewZoomPrev", "View", QStringLiteral("Zoom vorher"), key("F6"));
    Add<TDrawZoomDynamic>("act_ViewZoomDynamic", "View", QStringLiteral("Zoom dynamisch"), key("Ctrl+E"));
    Add<TDrawPan>("act_ViewPan", "View", QStringLiteral("Verschieben"));
    Add<TDrawRepaint>("act_ViewRepaint", "View", QStringLiteral("Neu zeichnen"), key("F5"));
    Add<TDrawEditLabels>("act_ViewEditLabels", "View", QStringLiteral("Beschriftungen..."));
    Add<TDrawEditLayers>("act_ViewEditLayers", "View", QStringLiteral("Layer..."));
    Add<TEditExFormat>("act_ViewEditFormat", "View", QStringLiteral("Format..."));
    Add<TEditExSort>("act_ViewSort", "View", QStringLiteral("Sortieren..."));
    // Makes the fixed zoom steps in ascending order, which is also the order of ZoomValues.
    // FillZoomLookUp repeats these numbers in descending order, so a new step has to be added in
    // both places to appear there.
    for (int value : {1, 5, 10, 25, 50, 75, 100, 150, 200, 400, 600, 800}) {
        const QByteArray name = "act_ViewZoom" + QByteArray::number(value);
        // For 25 the name is "act_ViewZoom25" and the caption "Maßstab 25%": arg replaces %1 and
        // the last percent sign stays. Only the value 1 takes the fixed text, which has a space
        // before the sign.
        const QString caption = value == 1 ? QStringLiteral("Maßstab 1 %") : QStringLiteral("Maßstab %1%").arg(value);
        auto *zoom = Add<TDrawZoomValue>(name.constData(), "View", caption);
        zoom->ZoomValue = value;
        ZoomValues.append(zoom);
    }

    // ---- Draw
    Add<TDrawChangeLayer>("act_DrawChangeLayer", "Draw", QStringLiteral("Layer wechseln..."));
    Add<TDrawGroup>("act_DrawGroup", "Draw", QStringLiteral("Gruppieren"));
    Add<TDrawUnGroup>("act_DrawUnGroup", "Draw", QStringLiteral("Gruppierung aufheben"));
    Add<TDrawMirrorL>("act_DrawMirrorL", "Draw", QStringLiteral("Nach links spiegeln"));
    Add<TDrawMirrorR>("act_DrawMirrorR", "Draw", QStringLiteral("Nach rechts spiegeln"));
    Add<TDrawMirrorT>("act_DrawMirrorT", "Draw", QStringLiteral("Nach oben spiegeln"));
    Add<TDrawMirrorB>("act_DrawMirrorB", "Draw", QStringLiteral("Nach unten spiegeln"));
    // The category argument decides the group, not the prefix of the name: this action and the two
    // after it begin with act_Edit but are returned by Category("Draw").
    act_EditBlockCopyNextFlor = Add<TDrawNextTop>("act_EditBlockCopyNextFlor", "Draw", QStringLiteral("Nächste Etage"));
    Add<TDrawNextLeft>("act_EditBlockCopyLeft", "Draw", QStringLiteral("Nach links kopieren"));
    Add<TDrawNextRight>("act_EditBlockCopyRight", "Draw", QStringLiteral("Nach rechts kopieren"));
    Add<TDrawCopyEMFToClipboard>("act_FileCopyEMFToClipboard", "Draw", QStringLiteral("Als Metadatei kopieren"));
    act_FileSaveDXF = Add<TDrawDXFDWGSave>("act_FileSaveDXF", "Draw", QStringLiteral("Als DXF/DWG speichern..."));
    act_FileSaveEMF = Add<TDrawEMFWMFSave>("act_FileSaveEMF", "Draw", QStringLiteral("Als EMF/WMF speichern..."));
    // The four scroll commands ignore the object passed to the handler and act on the widget
    // focused at the time they are triggered.
    AddPlain("act_ViewScrollLeft", "Draw", QStringLiteral("Nach links rollen"), key("Left"),
             [](QObject *) { ScrollFocused(Qt::Horizontal, true); });
    AddPlain("act_ViewScrollRight", "Draw", QStringLiteral("Nach rechts rollen"), key("Right"),
             [](QObject *) { ScrollFocused(Qt::Horizontal, false); });
    AddPlain("act_ViewScrollUp", "Draw", QStringLiteral("Nach oben rollen"), key("Up"),
             [](QObject *) { ScrollFocused(Qt::Vertical, true); });
    AddPlain("act_ViewScrollDown", "Draw", QStringLiteral("Nach unten rollen"), key("Down"),
             [](QObject *) { ScrollFocused(Qt::Vertical, false); });

    // ---- PlotPrev
    Add<TPlotPrevShowPageNumbers>("act_PlotPrevShowPageNumbers", "PlotPrev", QStringLiteral("Seitennummern anzeigen"));
    Add<TPlotPrevShowPagination>("act_PlotPrevShowPagination", "PlotPrev", QStringLiteral("Seitenaufteilung anzeigen"));

    // ---- ErrorList
    Add<TErrListShowError>("act_ErrListShowError", "ErrorList", QStringLiteral("Fehler zeigen"));
    Add<TErrListCopyError>("act_ErrListCopyError", "ErrorList", QStringLiteral("Meldung kopieren"));
    act_ErrListCopyWholeErrorList =
        Add<TErrListCopyWholeErrorList>("act_ErrListCopyWholeErrorList", "ErrorList", QStringLiteral("Ganze Liste kopieren"));
    act_ErrListCheckItem = Add<TErrListCheckItem>("act_ErrListCheckItem", "ErrorList", QStringLiteral("Markieren"));
    Add<TErrListHelpItem>("act_ErrListHelpItem", "ErrorList", QStringLiteral("Hilfe zur Meldung"));
    // This name and the next two are looked up again near the end of the constructor, where the
    // result of Find is used without a null test. Renaming one here alone would crash at start-up.
    Add<TErrListShowCheckBox>("act_ErrListShowCheckBox", "ErrorList", QStringLiteral("Markierungsfelder anzeigen"));
    Add<TErrListShowHelpBtn>("act_ErrListShowHelpBtn", "ErrorList", QStringLiteral("Hilfeschaltflächen anzeigen"));
    Add<TErrListShowUnderline>("act_ErrListShowUnderline", "ErrorList", QStringLiteral("Unterstreichung anzeigen"));

    // ---- Help
    AddPlain("act_HelpOnHelp", "Help", QStringLiteral("Hilfe"), key("F1"), [](QObject *) {
        // Passes F1 on to the focused widget as a key press, so that the control or one of its
        // parents can answer with its own help; Qt offers an unaccepted key press to the parents
        // in turn. sendEvent delivers directly, without the shortcut handling that would trigger
        // this action again, and returns only when the event is handled, so the event can live on
        // the stack.
        if (QWidget *focus = QApplication::focusWidget()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QApplication::sendEvent(focus, &press);
        }
    });
    // This command and the two after it make the same call with context 0; they differ only in
    // name and caption.
    AddPlain("act_HelpContents", "Help", QStringLiteral("Hilfethemen"), {}, [](QObject *) { ShowHelpContext(0); });
    AddPlain("act_HelpIndex", "Help", QStringLiteral("Index"), {}, [](QObject *) { ShowHelpContext(0); });
    AddPlain("act_HelpWindowsHelp", "Help", QStringLiteral("Hilfe verwenden"), {}, [](QObject *) { ShowHelpContext(0); });

    // ---- Window: no frame of child windows, so they stay disabled.
    for (const char *name : {"act_WindowTile", "act_WindowCloseAll", "act_Windowrestore", "act_WindowMinimize",
                             "act_WindowMaximize", "act_WindowCascade", "act_WindowTileHorizontal",
                             "act_WindowTileVertical", "act_WindowArrangeIcons", "act_WindowClose",
                             "act_WindowMinimizeAll"}) {
        // Skipping the 10 characters of "act_Window" leaves the caption, so "act_WindowTile"
        // becomes "Tile". A name in this list therefore has to begin with that prefix.
        TCustomAction *action = AddPlain(name, "Window", QString::fromLatin1(name + 10), {}, {});
        action->setEnabled(false);
        if (qstrcmp(name, "act_WindowCloseAll") == 0)
            act_WindowCloseAll = action;
    }

    // The switches of the diagnostics list are stored checked.
    for (const char *name : {"act_ErrListShowCheckBox", "act_ErrListShowHelpBtn", "act_ErrListShowUnderline"})
        Find(QString::fromLatin1(name))->setChecked(true);

    // A drawing window's right-button menu offers the storey copies that its drawing allows.
    TDrawWnd::StoreyCopyActions() = [self = QPointer<TDM_Actions>(this)](TDrawWnd *window) {
        // The hook is held by TDrawWnd and can be called after this module is gone. The guarded
        // pointer is null then, and the window gets an empty list.
        QList<QAction *> actions;
        if (!self)
            return actions;
        for (const char *name : {"act_EditBlockCopyRight", "act_EditBlockCopyLeft", "act_EditBlockCopyNextFlor"})
            if (TCustomAction *action = self->Find(QString::fromLatin1(name))) {
                // The state is worked out for the window that asks, just before its menu is shown,
                // so it does not depend on which control has the focus. The actions are shared, so
                // the state set here also shows wherever else they appear.
                action->UpdateFor(window);
                actions.append(action);
            }
        return actions;
    };
}

// Clears the registration only if it refers to this module, so destroying a second instance leaves
// the registered one in place. Doing it here makes DM_Actions return null before the actions,
// which are deleted later with the child objects, start to go.
TDM_Actions::~TDM_Actions()
{
    if (Instance() == this)
        Instance() = nullptr;
}

// Returns null for an unknown name. The search compares the exact object name, case included, and
// looks at direct children only, so objects nested inside an action are not found.
TCustomAction *TDM_Actions::Find(const QString &name) const
{
    return qobject_cast<TCustomAction *>(ActionList->findChild<QObject *>(name, Qt::FindDirectChildrenOnly));
}

// QObject appends children as they are created, so the list follows the order of the calls in the
// constructor, inert actions included. Moving a call there changes the order seen by the callers
// of this method and of Category.
QList<TCustomAction *> TDM_Actions::Actions() const
{
    QList<TCustomAction *> list;
    for (QObject *child : ActionList->children())
        if (auto *action = qobject_cast<TCustomAction *>(child))
            list.append(action);
    return list;
}

// Holds only what Add was told to treat as inert. The disabled window actions are not in it.
QList<TCustomAction *> TDM_Actions::InertActions() const { return FInert; }

// Filters Actions by the exact category text and keeps its order. Inert actions are left out, so
// Category("Edit") has act_EditExUndo but not act_EditSpellCheck, while disabled actions such as
// those of "Window" are returned. An unknown category gives an empty list.
QList<TCustomAction *> TDM_Actions::Category(const QString &category) const
{
    QList<TCustomAction *> list;
    for (TCustomAction *action : Actions())
        if (action->property("Category").toString() == category && !FInert.contains(action))
            list.append(action);
    return list;
}

void TDM_Actions::FillZoomLookUp(TActionsLookUp &lookUp) const
{
    // Emptying the look-up first means that a repeated call does not enter the actions twice.
    lookUp.Clear();
    // The name is rebuilt from the number, 800 giving "act_ViewZoom800", and has to match the one
    // composed in the constructor. A value without an action is skipped silently.
    for (int value : {800, 600, 400, 200, 150, 100, 75, 50, 25, 10, 5, 1})
        if (TCustomAction *action = Find(QStringLiteral("act_ViewZoom%1").arg(value)))
            lookUp.AddAction(action);
    for (const char *name : {"act_ViewZoomIn", "act_ViewZoomOut", "act_ViewZoomExt", "act_ViewZoomAll",
                             "act_ViewZoomWindow", "act_ViewZoomDynamic", "act_ViewZoomPrev", "act_ViewDrawProperties"})
        if (TCustomAction *action = Find(QString::fromLatin1(name)))
            lookUp.AddAction(action);
}
