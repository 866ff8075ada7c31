/*
 * Builds the drawing editor's actions and turns a triggered action into the shared state of
 * GlobalDrawConfig(): select mode, new object kind, object to insert and cursor. A tool usually
 * runs through PrepareTool, which clears the previous tool's leftovers, then sets its own mode and
 * ends in UpdateActions, which works out enabled and checked states from the config, the active
 * window and the module's records. Picture windows and layer dialogs are reached through
 * PictureEditHooks(), whose entries may be empty or replaced. The remaining methods bring objects
 * into view, edit pictures by way of a copy, fill text objects from a record and split polygons.
 */
#include "graph/module/DrawingActions.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/BlockObject.h"
#include "graph/objects/CustomLayer.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/config/DrawingCursors.h"
#include "graph/document/DrawingFileDialogs.h"
#include "graph/tools/DrawingToolGlyphs.h"
#include "graph/geometry/GraphError.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/GroupObject.h"
#include "graph/document/Layer.h"
#include "graph/pictures/PictureObject.h"
#include "graph/objects/PictureViews.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/shapes/PolygonObject.h"
#include "graph/shapes/TextObject.h"
#include "graph/document/VectPicture.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/StreamableObject.h"
#include "platform/DeferredIcon.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpAction.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include "rooms/radiators/DatRadiators.h"

#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>

#include <memory>

namespace {

// Select modes share one number range with the object class codes, which the drawing tools also
// pass to SetSelMode. A new mode must therefore avoid codes in use such as 23, 26, 30 or 54.
constexpr quint8 KModeInsertPicture = 24, KModeCommand = 25, KModeBlock = 27, KModeCut = 50, KModeGlue = 51,
                 KModeDivide = 56;
// A command number, not a select mode: StartCommand stores it as the command and as the new object
// kind while the select mode is KModeCommand.
constexpr qint32 KMoveCommand = 13;
constexpr qint32 KGraphicsMode = 105;
constexpr qint32 KPictureCursorKind = 12;

bool ClipboardOffers(bool bitmap)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return false;
    if (bitmap)
        return data->hasImage();
    // Qt has no single query for metafiles as hasImage() is for bitmaps, so the format names are
    // tried in turn. One match is enough, and the answer does not tell EMF from WMF.
    for (const char *type : {"image/x-emf", "image/emf", "image/x-wmf", "image/wmf"})
        if (data->hasFormat(QLatin1String(type)))
            return true;
    return false;
}

// Pixmaps need the GUI application; without one the actions stay without glyphs.
void SetGlyph(QAction *action, const QImage &glyph)
{
    if (!glyph.isNull() && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        action->setIcon(QIcon(QPixmap::fromImage(glyph)));
}

// A null image means the action has no glyph; PrepareTool and StartCommand then leave the cursor
// as it is.
QImage GlyphOf(const QAction *action) { return action->icon().isNull() ? QImage() : action->icon().pixmap(16).toImage(); }

// QPointer clears itself when the actions are destroyed, so DrawingActions() then returns null. A
// second instance would take the place of the first.
QPointer<TDrawingActions> GLiveActions;

} // namespace

TActionDrawWindow::~TActionDrawWindow() = default;

// A null window and a window of another kind both give null, so callers can pass GetActiveWindow()
// unchecked but must test the result.
TActionDrawWindow *ActionWindow(TDrawConfigClient *window) { return dynamic_cast<TActionDrawWindow *>(window); }

TDrawingActions *DrawingActions() { return GLiveActions.data(); }

namespace {

// The module's picture windows and layer dialogs, looked up when they run (the windows install
// themselves after the actions exist).
TPictureEditHooks ModuleWindowHooks()
{
    TPictureEditHooks hooks;
    hooks.PreparePicture = [](TPictureObject &picture) {
        // An empty slot gives false, the same answer as a window that was left without a result.
        const auto &window = PictureWindows().Prepare;
        return window && window(picture);
    };
    hooks.CorrectPicture = [](TPictureObject &picture) {
        const auto &window = PictureWindows().Correct;
        return window && window(picture);
    };
    hooks.GluePicture = [](TPictureObject &picture) {
        const auto &window = ::GluePicture();
        return window && window(picture);
    };
    // Copies the function assigned just above, so this line has to follow it. Replacing
    // GluePicture later does not change GlueSheets.
    hooks.GlueSheets = hooks.GluePicture;
    hooks.LayersDialog = [](TVectPicture &picture, TCustomLayer *start, qint32 mode) -> TCustomLayer * {
        const auto &edit = DrawingModuleDialogs().EditLayers;
        if (!edit)
            return nullptr;
        // The dialog gets a list of the layers taken when it opens, in the picture's own order.
        std::vector<TCustomLayer *> layers;
        for (qint32 i = 0; i < picture.LayerCount(); ++i)
            layers.push_back(picture.Layer(i));
        TCustomLayer *chosen = start;
        // A declined dialog gives null, on which EditPictureLayers keeps its start layer.
        return edit(quint8(mode), chosen, nullptr, layers) ? chosen : nullptr;
    };
    hooks.LayerDialog = [](TCustomLayer &layer) {
        if (const auto &edit = DrawingModuleDialogs().EditSingleLayer)
            edit(layer);
    };
    return hooks;
}

} // namespace

TPictureEditHooks &PictureEditHooks()
{
    // Built at the first call and shared from then on. The reference lets callers replace single
    // hooks, and such a change holds for later users.
    static TPictureEditHooks hooks = ModuleWindowHooks();
    return hooks;
}

// ------------------------------------------------------------------ creation

TDrawingActions::TDrawingActions(TDM_Graph *module) : QObject(module), FModule(module)
{
    setObjectName(QStringLiteral("DrawingActions"));
    // From here on DrawingActions() finds this instance, even while the constructor is still
    // adding actions.
    GLiveActions = this;
    // A drawing's layer editing ends in the module's layers dialog.
    TVectPicture::DefaultLayersEditor() = [this](TVectPicture &picture, const QString &layerName, qint32 mode) {
        // The function captures this, so the destructor has to take it out again.
        return EditPictureLayers(picture, layerName, mode);
    };
    // Parent of the actions. Find and the icon loop at the end look at its direct children only,
    // so an action created under another parent would get no deferred icon and not be found by
    // name.
    ActionList = new QObject(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));

    // The look-ups come before the tools, because AddClassTool takes the pointer as it is at the
    // call. The numbers are class codes; the one chosen in the drop-down later becomes the select
    // mode.
    SLUp_Traingle = AddVariants("SLUp_Traingle", {3, 4});
    SLUp_Rectangle = AddVariants("SLUp_Rectangle", {5, 6});
    SLUp_Trapezium = AddVariants("SLUp_Trapezium", {54, 55});
    SLUp_PolyLine = AddVariants("SLUp_PolyLine", {7, 8});
    SLUp_PolyBezier = AddVariants("SLUp_PolyBezier", {9, 10});
    SLUp_Arc = AddVariants("SLUp_Arc", {11, 12});
    SLUp_Arc2 = AddVariants("SLUp_Arc2", {13, 14, 15, 16});
    SLUp_Elipse = AddVariants("SLUp_Elipse", {17, 18});
    SLUp_Text = AddVariants("SLUp_Text", {19, 20, 21});

    // Not entered in FToolActions, so UpdateActions neither disables nor unchecks it.
    act_GraphicsDrawMode = AddAction("act_GraphicsDrawMode", "Draw", QStringLiteral("Grafik"));
    connect(act_GraphicsDrawMode, &QAction::triggered, this, [this] { GraphicsDrawMode(); });

    act_DrawSelect = AddAction("act_DrawSelect", "Draw", QStringLiteral("Zeigen von Objekten"));
    act_DrawSelect->setCheckable(true);
    act_DrawSelect->setChecked(true);
    connect(act_DrawSelect, &QAction::triggered, this, [this] {
        GlobalDrawConfig().ResetDrawTool();
        // A click toggles a checkable action by itself, so clicking it while checked would clear
        // the mark. UpdateActions sets it again from the select mode.
        UpdateActions();
    });

    // Makes a tool without a drop-down: its fixed class code is used as the select mode, so
    // act_DrawLine sets mode 2.
    const auto plainTool = [this](const char *name, const QString &caption, qint32 code) {
        QAction *action = AddAction(name, "Draw", caption);
        action->setCheckable(true);
        FToolActions.push_back(action);
        connect(action, &QAction::triggered, this, [this, action, code] {
            GraphicsDrawMode();
            // The present new object kind is read before the call and written back by RunTool, so
            // changing the tool keeps it.
            RunTool(action, quint8(code), GlobalDrawConfig().GetNewObjectTyp());
        });
        return action;
    };
    act_DrawPoint = plainTool("act_DrawPoint", QStringLiteral("Punkt"), 1);
    act_DrawLine = plainTool("act_DrawLine", QStringLiteral("Linie"), 2);
    act_DrawTriangle = AddClassTool("act_DrawTriangle", QStringLiteral("Dreieck"), 3, SLUp_Traingle);
    act_DrawRect = AddClassTool("act_DrawRect", QStringLiteral("Rechteck"), 5, SLUp_Rectangle);
    act_DrawTrapezium = AddClassTool("act_DrawTrapezium", QStringLiteral("Trapez"), 54, SLUp_Trapezium);
    act_DrawPolyLine = AddClassTool("act_DrawPolyLine", QStringLiteral("Gebrochene Linie"), 7, SLUp_PolyLine);
    act_DrawPolyBezier = AddClassTool("act_DrawPolyBezier", QStringLiteral("Kurve"), 9, SLUp_PolyBezier);
    act_DrawArc = AddClassTool("act_DrawArc", QStringLiteral("Bogen"), 11, SLUp_Arc);
    // Starts with 14, the second of its variants 13 to 16; the other drop-down tools with a
    // variant as default start with their first.
    act_DrawArc2 = AddClassTool("act_DrawArc2", QStringLiteral("Halbellipse"), 14, SLUp_Arc2);
    act_DrawEllipse = AddClassTool("act_DrawEllipse", QStringLiteral("Kreis oder Ellipse"), 17, SLUp_Elipse);
    act_DrawText = AddClassTool("act_DrawText", QStringLiteral("Text"), 19, SLUp_Text);
    // Borrows the text variants for its drop-down, but its default 26 is not among their codes 19
    // to 21.
    act_DrawTab = AddClassTool("act_DrawTab", QStringLiteral("Tabelle"), 26, SLUp_Text);
    act_DrawTextlabel = plainTool("act_DrawTextlabel", QStringLiteral("Textetikett"), 23);
    act_DrawDimH = plainTool("act_DrawDimH", QStringLiteral("Horizontale Bemaßung"), 30);
    act_DrawDimV = plainTool("act_DrawDimV", QStringLiteral("Vertikale Bemaßung"), 31);

    // The table tool draws a table whatever text variant its drop-down shows.
    disconnect(act_DrawTab, &QAction::triggered, this, nullptr);
    // With the handler from AddClassTool still connected, both would run in order of connection,
    // and a chosen text variant, say 20, would be set up before the table.
    connect(act_DrawTab, &QAction::triggered, this, [this] {
        GraphicsDrawMode();
        RunTool(act_DrawTab, 26, GlobalDrawConfig().GetNewObjectTyp());
    });

    act_DrawSelectorPoint = new TLookUpAction(ActionList);
    act_DrawSelectorPoint->setObjectName(QStringLiteral("act_DrawSelectorPoint"));
    act_DrawSelectorPoint->setProperty("Category", QStringLiteral("Draw"));
    act_DrawSelectorPoint->SetCaption(QStringLiteral("Selektor"));
    act_DrawSelectorPoint->DefaultItemType = 0;
    // Taking the look-up while loading keeps the caption (menus name the tool by it).
    act_DrawSelectorPoint->Loading = true;
    // Without a module the tool gets no look-up but still exists, so the code using its pointer
    // needs no extra test.
    act_DrawSelectorPoint->SetLookUp(module ? module->LUp_Selectors : nullptr);
    act_DrawSelectorPoint->Loading = false;
    act_DrawSelectorPoint->Loaded();
    act_DrawSelectorPoint->setCheckable(true);
    FToolActions.push_back(act_DrawSelectorPoint);
    connect(act_DrawSelectorPoint, &QAction::triggered, this, [this] {
        // The selectors share one select mode; which of them is placed is carried by the new
        // object kind, taken from the drop-down at the click.
        RunTool(act_DrawSelectorPoint, TGlobalDrawConfig::smSelector, act_DrawSelectorPoint->GetItemType());
    });

    act_DrawInsertBlock = new TLookUpAction(ActionList);
    act_DrawInsertBlock->setObjectName(QStringLiteral("act_DrawInsertBlock"));
    act_DrawInsertBlock->setProperty("Category", QStringLiteral("Draw"));
    act_DrawInsertBlock->SetCaption(QStringLiteral("Block einfügen"));
    act_DrawInsertBlock->DefaultItemType = -1;
    act_DrawInsertBlock->Loading = true;
    act_DrawInsertBlock->SetLookUp(module ? module->CLUP_Blocks : nullptr);
    act_DrawInsertBlock->Loading = false;
    act_DrawInsertBlock->Loaded();
    act_DrawInsertBlock->setCheckable(true);
    FToolActions.push_back(act_DrawInsertBlock);
    connect(act_DrawInsertBlock, &QAction::triggered, this, [this] {
        const QString symbol = act_DrawInsertBlock->GetSymbol().trimmed();
        PrepareTool(act_DrawInsertBlock);
        GlobalDrawConfig().SetSelMode(KModeBlock);
        // Without a chosen block there is nothing to place, so the tool just prepared is given up
        // again.
        if (symbol.isEmpty()) {
            GlobalDrawConfig().ResetDrawTool();
            UpdateActions();
            return;
        }
        auto *block = new TBlockObject(0, 0);
        block->SetBlockSymbol(symbol);
        // The block drawing from the catalogue of the drop-down.
        if (auto *blocks = qobject_cast<TCatLookUp *>(act_DrawInsertBlock->LookUp()))
            block->ResolveBlock(qobject_cast<TCustomCat *>(blocks->Cat()));
        // Must come after PrepareTool, which sets the inserting object to null. If the look-up is
        // no TCatLookUp, the block arrives here with its symbol but unresolved.
        GlobalDrawConfig().SetInsertingObject(block);
        UpdateActions();
    });

    act_DrawCrop = AddAction("act_DrawCrop", "Draw", QStringLiteral("Zuschneiden"));
    FToolActions.push_back(act_DrawCrop);
    // Goes around RunTool, which switches the crop select mode off.
    connect(act_DrawCrop, &QAction::triggered, this, [] { GlobalDrawConfig().ResetCropTool(true); });
    act_DrawCutObject = AddAction("act_DrawCutObject", "Draw", QStringLiteral("Schneiden"));
    FToolActions.push_back(act_DrawCutObject);
    // Cutting creates no object from a class, so the new object kind is set to 0; gluing does the
    // same.
    connect(act_DrawCutObject, &QAction::triggered, this, [this] { RunTool(act_DrawCutObject, KModeCut, 0); });
    act_DrawGlueObject = AddAction("act_DrawGlueObject", "Draw", QStringLiteral("Zusammenfügen"));
    FToolActions.push_back(act_DrawGlueObject);
    connect(act_DrawGlueObject, &QAction::triggered, this, [this] { RunTool(act_DrawGlueObject, KModeGlue, 0); });

    act_DrawDivideObject = AddAction("act_DrawDivideObject", "Draw", QStringLiteral("Gebrochene Schnittlinie zeichnen"));
    act_DrawDivideObject->setVisible(false);
    // This draws the cutting line only. The split is done by act_DivideObject, once the line and
    // the polygons are selected together.
    connect(act_DrawDivideObject, &QAction::triggered, this, [this] {
        PrepareTool(act_DrawDivideObject);
        GlobalDrawConfig().SetSelMode(KModeDivide);
        GlobalDrawConfig().SetInsertingObject(new TDividePolyLineObject(0, 0));
    });
    act_DivideObject = AddAction("act_DivideObject", "Draw", QStringLiteral("Cut polygon"));
    act_DivideObject->setVisible(false);
    connect(act_DivideObject, &QAction::triggered, this, [this] {
        if (TVectPicture *picture = ActivePicture())
            DivideSelected(*picture);
    });

    act_DrawInsertPicture = AddAction("act_DrawInsertPicture", "Draw", QStringLiteral("Zeichnung einfügen"));
    // The source number picks the branch in InsertPictureFrom: 0 is a file, 1 to 4 are clipboard
    // variants and 5 joins several drawings.
    const auto pictureSource = [this](const char *name, const QString &caption, int source) {
        QAction *action = AddAction(name, "Draw", caption);
        action->setCheckable(true);
        FToolActions.push_back(action);
        connect(action, &QAction::triggered, this, [this, action, source] { InsertPictureFrom(action, source); });
        return action;
    };
    act_DrawFilePicture = pictureSource("act_DrawFilePicture", QStringLiteral("Aus Datei"), 0);
    act_DrawCipboardEMFPicture =
        pictureSource("act_DrawCipboardEMFPicture", QStringLiteral("Aus Zwischenablage EMF"), 1);
    act_DrawCipboardWMFPicture =
        pictureSource("act_DrawCipboardWMFPicture", QStringLiteral("Aus Zwischenablage WMF"), 2);
    act_DrawCipboardTIFPicture =
        pictureSource("act_DrawCipboardTIFPicture", QStringLiteral("Aus Zwischenablage TIF"), 3);
    act_DrawCipboardPictureExt = pictureSource("act_DrawCipboardPictureExt", QStringLiteral("Aus Zwischenablage"), 4);
    act_DrawPicturesGluer = pictureSource("act_DrawPicturesGluer", QStringLiteral("Zeichnungen zusammenfügen"), 5);

    act_DrawEditObjectProperties = AddAction("act_DrawEditObjectProperties", "Draw", QStringLiteral("Eigenschaften..."));
    connect(act_DrawEditObjectProperties, &QAction::triggered, this, [this] {
        // An active window that is no TDrawView is passed on as null, so the object may be edited
        // without a view.
        if (TGraphObject *object = CurrentObject())
            object->Edit(dynamic_cast<TDrawView *>(GlobalDrawConfig().GetActiveWindow()));
    });
    act_Move = AddAction("act_Move", "Draw", QStringLiteral("Verschieben"));
    connect(act_Move, &QAction::triggered, this,
            [this] { StartCommand(KMoveCommand, act_Move->text(), GlyphOf(act_Move)); });

    // Makes a switch backed by a field of the settings record; the first state comes from that
    // field and is off when there is no module or no such field.
    const auto switchAction = [this](const char *name, const QString &caption, const char *field) {
        QAction *action = AddAction(name, "Draw", caption);
        action->setCheckable(true);
        action->setChecked(FieldOn(field));
        return action;
    };
    act_SynchroDataRes =
        switchAction("act_SynchroDataRes", QStringLiteral("Daten mit Ergebnissen synchronisieren"), "PF_SynchroDataRes");
    // Qt emits triggered for a click but not for setChecked, so UpdateActions can refresh the mark
    // without writing to the record.
    connect(act_SynchroDataRes, &QAction::triggered, this,
            [this](bool on) { SetField("PF_SynchroDataRes", on); });
    act_ContinuePipesDraw = switchAction("act_ContinuePipesDraw", QStringLiteral("Leitungen wie gebrochene Linien zeichnen"),
                                         "PF_ContinuePipesDraw");
    connect(act_ContinuePipesDraw, &QAction::triggered, this, [this](bool on) {
        SetField("PF_ContinuePipesDraw", on);
        // Switching the chained pipes off also ends the drawing in progress; the wall switch below
        // stores its field and nothing more.
        if (!on)
            GlobalDrawConfig().FinishDrawing();
    });
    act_ContinueWallsDraw = switchAction("act_ContinueWallsDraw", QStringLiteral("Wände wie gebrochene Linien zeichnen"),
                                         "PF_ContinueWallsDraw");
    connect(act_ContinueWallsDraw, &QAction::triggered, this,
            [this](bool on) { SetField("PF_ContinueWallsDraw", on); });

    act_ViewMagnifier = AddAction("act_ViewMagnifier", "View", QStringLiteral("Lupe"));
    act_ViewMagnifier->setCheckable(true);
    act_ViewMagnifier->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(act_ViewMagnifier, &QAction::triggered, this, [] {
        TPictureEditHooks &hooks = PictureEditHooks();
        // The magnifier is asked for its real state instead of trusting the check mark, since it
        // may have been closed by other means. Without the hook it counts as closed.
        const bool open = hooks.MagnifierOpen && hooks.MagnifierOpen();
        if (hooks.ShowMagnifier)
            hooks.ShowMagnifier(!open);
        // The focus goes to the drawing window whether the magnifier was just opened or closed.
        if (TActionDrawWindow *window = ActionWindow(GlobalDrawConfig().GetActiveWindow()))
            window->FocusWindow();
    });
    // Drawn when a drawing window first shows them.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        for (QAction *action : ActionList->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
            action->setIcon(DeferredIcon([name = action->objectName()] { return DrawingActionGlyph(name); }));
    // Has to stay at the end: UpdateActions uses the action pointers without testing them.
    UpdateActions();
}

// The default layers editor captured this object; left in place, the next layer edit would call
// into freed memory.
TDrawingActions::~TDrawingActions() { TVectPicture::DefaultLayersEditor() = nullptr; }

QAction *TDrawingActions::AddAction(const char *name, const char *category, const QString &caption)
{
    // ActionList as parent both owns the action and makes it visible to Find.
    auto *action = new QAction(caption, ActionList);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Category", QString::fromLatin1(category));
    return action;
}

TSubLookUp *TDrawingActions::AddVariants(const char *name, std::initializer_list<qint32> codes)
{
    auto *sub = new TSubLookUp(this);
    sub->setObjectName(QString::fromLatin1(name));
    // Without a module or its class look-up the result is an empty sub look-up, not null, so the
    // tool can still be built.
    if (FModule && FModule->LUp_Classes) {
        sub->SetLookUp(FModule->LUp_Classes);
        // Narrows the common class list to the given codes; the rectangle tool, for example,
        // offers 5 and 6.
        sub->IncludeIds(codes);
    }
    return sub;
}

TLookUpAction *TDrawingActions::AddClassTool(const char *name, const QString &caption, qint32 defaultCode,
                                             TSubLookUp *variants)
{
    auto *action = new TLookUpAction(ActionList);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Category", QStringLiteral("Draw"));
    action->SetCaption(caption);
    action->DefaultItemType = defaultCode;
    // Loading is on only while the look-up is assigned, which keeps the caption set above from
    // being replaced by the look-up's entry.
    action->Loading = true;
    action->SetLookUp(variants);
    action->Loading = false;
    action->Loaded();
    action->setCheckable(true);
    FToolActions.push_back(action);
    connect(action, &QAction::triggered, this, [this, action] {
        GraphicsDrawMode();
        // Read at each click, so the drop-down's present choice counts, not the default given at
        // creation.
        const qint32 code = action->GetItemType();
        // The glyph shows the variant chosen in the drop-down.
        if (action != act_DrawTab)
            SetGlyph(action, ObjClassGlyph(code));
        // Follows SetGlyph because PrepareTool makes the cursor from the action's icon; in the
        // other order the cursor would still show the previous variant.
        RunTool(action, quint8(code), GlobalDrawConfig().GetNewObjectTyp());
    });
    return action;
}

QAction *TDrawingActions::Find(const QString &name) const
{
    // Gives null for an unknown name, so callers must test the result.
    return ActionList->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

// ------------------------------------------------------------------ tools

void TDrawingActions::PrepareTool(QAction *action)
{
    // Remembered for UpdateActions, which checks the button of this tool and unchecks the others.
    FCurrentTool = action;
    TGlobalDrawConfig &config = GlobalDrawConfig();
    // Drops what the previous tool was about to insert. A tool with its own object must therefore
    // set it after this method has run.
    config.SetInsertingObject(nullptr);
    config.SetInsertingAttachedObject(nullptr, true);
    const QImage glyph = GlyphOf(action);
    // An action without a glyph keeps the present cursor.
    if (!glyph.isNull())
        SetToolCursorFromBitmap(glyph, 0, true);
    config.SetPickSet({});
}

void TDrawingActions::RunTool(QAction *action, quint8 mode, qint32 newObjectKind)
{
    // Comes first because it clears the old tool's state; mode and object kind are then set on a
    // clean start.
    PrepareTool(action);
    TGlobalDrawConfig &config = GlobalDrawConfig();
    config.SetCropSelMode(false);
    config.SetSelMode(mode);
    config.SetNewObjectTyp(newObjectKind);
    config.SetPickSet({});
    // Comes last since the check marks depend on the select mode set above.
    UpdateActions();
}

void TDrawingActions::GraphicsDrawMode()
{
    // Tells the program around the editor to switch to graphics; without a module or a handler
    // just the focus moves.
    if (FModule && FModule->OnDrawModeChange)
        FModule->OnDrawModeChange(KGraphicsMode);
    if (TActionDrawWindow *window = ActionWindow(GlobalDrawConfig().GetActiveWindow()))
        window->FocusWindow();
}

void TDrawingActions::InsertPictureFrom(QAction *action, int source)
{
    GraphicsDrawMode();
    PrepareTool(action);
    TPictureEditHooks &hooks = PictureEditHooks();
    // Owned here until the very end, so a cancelled dialog or a failed paste frees the picture on
    // the early return.
    auto picture = std::make_unique<TPictureObject>();
    bool filled = false;
    switch (source) {
    case 0:
        // A file hook replaces the picture's own dialog completely; a cancel in the hook does not
        // open the second one.
        if (hooks.LoadFromFile)
            filled = hooks.LoadFromFile(*picture);
        else
            filled = picture->LoadFileDialog(QString());
        break;
    case 1:
    case 2:
    case 3:
    case 4: {
        // Sources 1, 2, 3 and 4 become paste kinds 1, 2, 3 and 3. Source 4 pastes like 3 and
        // differs in the steps that follow the paste.
        const int kind = source >= 3 ? 3 : source;
        filled = hooks.PasteFromClipboard ? hooks.PasteFromClipboard(*picture, kind) : picture->PasteFromClipboard(kind);
        break;
    }
    // Gluing has no built-in fallback: without a hook the picture counts as not filled.
    case 5: filled = hooks.GlueSheets && hooks.GlueSheets(*picture); break;
    }
    // A reported success without a graphic is treated like a cancel, so no empty picture is put on
    // the cursor.
    if (!filled || !picture->HasGraphic()) {
        GlobalDrawConfig().ResetDrawTool();
        UpdateActions();
        return;
    }
    // The extended paste can prepare, correct and convert the picture, in this order. The results
    // of the first two are not tested, so declining a window still leads to the insertion.
    if (source == 4) {
        if (FieldOn("PF_DrawCipboardPictureExtRunProcessPicture"))
            PreparePicture(*picture);
        if (FieldOn("PF_DrawCipboardPictureExtRunPictureProgram")) {
            // The first correction program runs directly only if its window is not wanted and a
            // hook exists. If the window is wanted, or the direct run is impossible or fails,
            // CorrectPicture takes over.
            const bool ranProgram = !FieldOn("PF_DrawCipboardPictureExtShowPictureProgram") &&
                                    hooks.RunFirstCorrectionProgram && hooks.RunFirstCorrectionProgram(*picture);
            if (!ranProgram)
                CorrectPicture(*picture);
        }
        qint32 format = 5;
        if (FModule)
            if (TCustomQXField *field = FModule->Field(FModule->R_GlobalDrawConfig, "PF_DrawCipboardPictureExtProctureFormat"))
                format = field->GetAsInteger();
        // Only 6 is kept as a choice; a stored 0 or 9 becomes 5, as does a missing field.
        picture->ConvertFormat(quint8(format == 6 ? 6 : 5));
    }
    TGlobalDrawConfig &config = GlobalDrawConfig();
    config.SetSelMode(KModeInsertPicture);
    // Ownership leaves this method here, so the picture must not be used below. PrepareTool has
    // already cleared the inserting object, and calling it after this line would drop the new
    // picture.
    config.SetInsertingObject(picture.release());
    config.SetCursorKind(KPictureCursorKind);
    config.SetPickSet({});
    UpdateActions();
}

// ------------------------------------------------------------------ states

TVectPicture *TDrawingActions::ActivePicture() const
{
    // Null both without an active window and with one that is no TActionDrawWindow.
    TActionDrawWindow *window = ActionWindow(GlobalDrawConfig().GetActiveWindow());
    return window ? window->WindowPicture() : nullptr;
}

bool TDrawingActions::CanDraw() const
{
    TActionDrawWindow *window = ActionWindow(GlobalDrawConfig().GetActiveWindow());
    // Drawing needs a writable window and a module that is in editing state; one missing condition
    // disables the tools.
    return window && !window->WindowReadOnly() && FModule && FModule->Editing;
}

bool TDrawingActions::CanEditActivePlan() const
{
    if (!CanDraw())
        return false;
    // The active window can be used unchecked, because CanDraw has just found it to be a drawing
    // window.
    const qint32 kind = GlobalDrawConfig().GetActiveWindow()->WindowPictureKind();
    return kind == 1 || kind == 4;
}

TGraphObject *TDrawingActions::CurrentObject() const
{
    TVectPicture *picture = ActivePicture();
    return picture ? picture->GetSingleSelected() : nullptr;
}

void TDrawingActions::UpdateActions()
{
    const bool draw = CanDraw();
    const quint8 mode = GlobalDrawConfig().GetSelMode();
    for (QAction *action : FToolActions) {
        action->setEnabled(draw);
        // FCurrentTool keeps the last tool after a reset to selecting, so the mode has to be
        // tested too, or that button would stay checked.
        if (action->isCheckable())
            action->setChecked(action == FCurrentTool && mode != TGlobalDrawConfig::smSelect);
    }
    act_DrawInsertPicture->setEnabled(draw);
    TPictureEditHooks &hooks = PictureEditHooks();
    // A hook takes precedence over Qt's clipboard, even when it answers no.
    const bool metafile = hooks.ClipboardHasMetafile ? hooks.ClipboardHasMetafile() : ClipboardOffers(false);
    const bool bitmap = hooks.ClipboardHasBitmap ? hooks.ClipboardHasBitmap() : ClipboardOffers(true);
    // Both metafile sources depend on the same answer, so they are enabled together even if the
    // clipboard holds just one of the two formats.
    act_DrawCipboardWMFPicture->setEnabled(draw && metafile);
    act_DrawCipboardEMFPicture->setEnabled(draw && metafile);
    act_DrawCipboardTIFPicture->setEnabled(draw && bitmap);
    act_DrawCipboardPictureExt->setEnabled(draw && bitmap);
    // Selecting stays possible in a read-only window, which is why CanDraw is not used here.
    act_DrawSelect->setEnabled(GlobalDrawConfig().GetActiveWindow() && FModule && FModule->Editing);
    // A read-only drawing's objects are not edited.
    const TActionDrawWindow *window = ActionWindow(GlobalDrawConfig().GetActiveWindow());
    act_DrawEditObjectProperties->setEnabled(CurrentObject() != nullptr && window && !window->WindowReadOnly());
    // The move command works on a drawing that may be edited.
    act_Move->setEnabled(draw);
    act_ContinuePipesDraw->setEnabled(draw);
    act_ContinueWallsDraw->setEnabled(draw);
    // Read again from the record, so a change made in the settings fields shows on the action too.
    act_ContinuePipesDraw->setChecked(FieldOn("PF_ContinuePipesDraw"));
    act_ContinueWallsDraw->setChecked(FieldOn("PF_ContinueWallsDraw"));
    act_SynchroDataRes->setChecked(FieldOn("PF_SynchroDataRes"));
    act_ViewMagnifier->setChecked(hooks.MagnifierOpen && hooks.MagnifierOpen());
    act_DrawSelect->setChecked(mode == TGlobalDrawConfig::smSelect);
    // The radiator module keeps its own actions and may not exist yet. It gets the stricter
    // answer, which also depends on the kind of the drawing.
    if (TDM_DatRadiators *radiators = DM_DatRadiators())
        radiators->UpdateActions(CanEditActivePlan());
}

bool TDrawingActions::FieldOn(const char *name) const
{
    if (!FModule)
        return false;
    // A missing field reads as off, so an unknown name cannot be told from a switch that is off.
    TCustomQXField *field = FModule->Field(FModule->R_GlobalDrawConfig, name);
    return field && field->GetAsBoolean();
}

void TDrawingActions::SetField(const char *name, bool on)
{
    // Without a module or the named field the write is dropped silently.
    if (!FModule)
        return;
    if (TCustomQXField *field = FModule->Field(FModule->R_GlobalDrawConfig, name))
        field->SetAsBoolean(on);
}

// ------------------------------------------------------------------ operations

void TDrawingActions::ShowObject(TGraphObject *object, qint32 mode)
{
    // SuppressShowObject lets the module stop jumps to objects, here and for the partner.
    if (!object || (FModule && FModule->SuppressShowObject))
        return;
    TVectPicture *picture = VectPictureOf(object);
    if (!picture)
        return;
    // An object on a hidden layer could not be seen, so the layer is switched on and stays on
    // afterwards.
    if (TCustomLayer *layer = object->GetLayer(); layer && !layer->GetVisible())
        layer->SetVisible(true);
    TGlobalDrawConfig &config = GlobalDrawConfig();
    TActionDrawWindow *window = ActionWindow(config.GetActiveWindow());
    // If the active window is no drawing window, a data window is taken instead. Without either
    // the object is still marked as found below.
    if (!window)
        window = ActionWindow(config.FindDataWindow(nullptr));
    if (window) {
        // The window must show the right drawing before it can bring the object into view.
        window->ShowWindowPicture(picture);
        window->ShowObjectInWindow(object);
    }
    picture->SetFoundObject(object);
    // The partner is shown by a method that does not follow partners itself, so two objects that
    // name each other do not call back and forth without end.
    if (TGraphObject *partner = object->GetSynchroObject())
        ShowSynchroPartner(partner, mode);
}

void TDrawingActions::ShowSynchroPartner(TGraphObject *object, qint32)
{
    if (!object || (FModule && FModule->SuppressShowObject))
        return;
    TVectPicture *picture = VectPictureOf(object);
    if (!picture)
        return;
    TGlobalDrawConfig &config = GlobalDrawConfig();
    // With the synchronisation off no window changes its view; the partner is just marked as found
    // in its own drawing.
    if (FieldOn("PF_DiagramPlanSynchro")) {
        TDrawConfigClient *active = config.GetActiveWindow();
        // Finds out whether the partner's drawing is on view in a result window, which decides
        // below whether a result or a data window is looked for.
        bool onResults = false;
        for (TDrawConfigClient *window : config.ResDrawWindows())
            if (TActionDrawWindow *shown = ActionWindow(window); shown && shown->WindowPicture() == picture)
                onResults = true;
        TDrawConfigClient *partner = onResults ? config.FindResultWindow(active) : config.FindDataWindow(active);
        TActionDrawWindow *target = ActionWindow(partner);
        // A window squeezed to a width or height of 1 or less counts as closed, even if it reports
        // itself visible.
        if (target && partner->IsWindowVisible() && partner->WindowSize().width() > 1 &&
            partner->WindowSize().height() > 1) {
            TVectPicture *shown = target->WindowPicture();
            // The target may be empty or show a drawing of the same kind; a window showing another
            // kind keeps its drawing.
            if (!shown || shown->GetKind() == picture->GetKind()) {
                target->ShowWindowPicture(picture);
                target->ShowObjectInWindow(object);
            }
        }
    }
    picture->SetFoundObject(object);
}

void TDrawingActions::ShowRowObject(TGraphObject *object)
{
    ShowObject(object, 0);
    TVectPicture *picture = object ? VectPictureOf(object) : nullptr;
    // An existing selection is kept; the row's object is selected only where nothing is. A picture
    // here also proves that the object is not null.
    if (picture && picture->Selection().empty()) {
        // Resets the state before Select, so the selection starts from a normal object.
        object->SetState(TGraphObject::stNormal);
        object->Select();
    }
}

void TDrawingActions::StartCommand(qint32 command, const QString &caption, const QImage &glyph)
{
    TGlobalDrawConfig &config = GlobalDrawConfig();
    config.SetSelMode(KModeCommand);
    // The number goes to two places: the module's CommandNo and, just below, the new object kind
    // in the config. Both have to match for the same command.
    if (FModule)
        FModule->CommandNo = command;
    config.SetNewObjectTyp(command);
    config.SetPickSet({});
    if (!glyph.isNull())
        SetToolCursorFromBitmap(glyph, 0, true);
    if (PictureEditHooks().ShowCommandWindow)
        PictureEditHooks().ShowCommandWindow(command, caption);
    UpdateActions();
}

TCustomLayer *TDrawingActions::EditPictureLayers(TVectPicture &picture, const QString &layerName, qint32 mode)
{
    TCustomLayer *start = picture.GetCurLayer();
    // Mode 0 starts at the current layer and ignores the name. Other modes start at the named
    // layer, or at the current one if the name is not found.
    if (mode != 0)
        if (TLayer *named = picture.FindLayerByName(layerName))
            start = named;
    bool results = false;
    for (TDrawConfigClient *window : GlobalDrawConfig().ResDrawWindows())
        if (TActionDrawWindow *shown = ActionWindow(window); shown && shown->WindowPicture() == &picture)
            results = true;
    qint32 dialogMode = mode;
    // The window comes before the kind: a drawing on view in a result window gets mode 3 whatever
    // was asked. Otherwise modes below 3 become 4, except for diagrams, floor plans and kind 4,
    // which keep the mode. Mode 1 on a floor plan thus stays 1.
    if (results)
        dialogMode = 3;
    else if (mode < 3 && !picture.IsDiagramDrawing() && picture.GetKind() != TVectPicture::pkFloorPlan &&
             picture.GetKind() != 4)
        dialogMode = 4;
    TCustomLayer *chosen = start;
    if (PictureEditHooks().LayersDialog) {
        // Set before the dialog opens, so the layer record is in its mode when the dialog starts
        // to use it.
        if (FModule)
            FModule->SetLayerRecordMode(true);
        if (TCustomLayer *layer = PictureEditHooks().LayersDialog(picture, start, dialogMode))
            chosen = layer;
    }
    // The views are redrawn even after a cancel, since no report tells whether the dialog changed
    // a layer.
    for (int i = 0; i < picture.ViewCount(); ++i)
        if (TDrawView *view = picture.View(i))
            view->InvalidatePixels(QRect(QPoint(0, 0), view->PixelSize()), true);
    // Only mode 0 moves the current layer; in the other modes the choice is just returned. A
    // chosen layer that is no TLayer cannot become current.
    if (mode == 0)
        if (auto *layer = dynamic_cast<TLayer *>(chosen))
            picture.SetCurLayer(layer);
    return chosen;
}

void TDrawingActions::EditSingleLayer(TCustomLayer &layer)
{
    if (PictureEditHooks().LayerDialog)
        PictureEditHooks().LayerDialog(layer);
}

void TDrawingActions::FillTextObjects(TCustomQXDBRecord &record, TVectPicture &picture, bool withGroups)
{
    for (int i = 0; i < record.GetFieldCount(); ++i) {
        TCustomQXField *field = record.GetField(i);
        if (!field)
            continue;
        bool hasTag = false;
        // The field's Tag property holds the id of the text object it fills: a field with Tag 12
        // writes to object 12. Fields without a numeric tag are skipped.
        const qint32 tag = field->property("Tag").toInt(&hasTag);
        if (!hasTag)
            continue;
        // An id that is missing from the drawing or belongs to another kind of object is passed
        // over.
        auto *text = dynamic_cast<TTextObject *>(picture.FindObjectById(tag));
        if (!text)
            continue;
        const bool visible = field->GetVisible();
        std::vector<TGraphObject *> targets{text};
        // Climbs from the innermost group outwards, so nested groups follow the field's visibility
        // as well.
        if (withGroups)
            for (TGraphObject *group = text->GetGroup(); group; group = group->GetGroup())
                targets.push_back(group);
        if (visible) {
            // An empty field clears the text, so no value of an earlier record stays on the
            // drawing.
            text->SetText(field->IsEmpty() ? QString() : field->GetDisplayText().trimmed());
            for (TGraphObject *object : targets)
                if (!object->GetVisible())
                    object->SetVisible(true);
            text->Repaint();
        } else {
            // With groups on, fields in one group act on it in turn, so for the group itself the
            // last of them counts.
            for (TGraphObject *object : targets)
                object->HideInvalidate();
        }
    }
}

bool TDrawingActions::EditCopy(TPictureObject &picture, const std::function<bool(TPictureObject &)> &hook,
                               bool needsRaster)
{
    // Refused before the copy is made, so neither a missing hook nor an unsuitable picture costs
    // anything or changes state.
    if (!hook || (needsRaster && !picture.Raster()))
        return false;
    // The hook works on a copy, so a cancel leaves the drawing's picture untouched; the copy is
    // freed on each way out.
    std::unique_ptr<TPictureObject> copy(CopyOf(picture));
    copy->SetX(0);
    copy->SetY(0);
    TGlobalDrawConfig &config = GlobalDrawConfig();
    // Saved and restored around the hook, before its result is tested, so a cancelled edit also
    // gives the user's setting back.
    const bool drawInserting = config.GetDrawInsertingObject();
    config.SetDrawInsertingObject(false);
    const bool ok = hook(*copy);
    config.SetDrawInsertingObject(drawInserting);
    if (!ok)
        return false;
    // The position is kept from the original, because the copy was moved to 0, 0 and just its
    // graphic is taken over.
    const qint32 x = picture.GetX(), y = picture.GetY();
    // The first kind present wins: with a raster in the copy, its bitmap and metafile are not
    // looked at.
    if (copy->Raster())
        picture.SetRaster(copy->Raster());
    else if (copy->Bitmap())
        picture.SetBitmap(copy->Bitmap());
    else if (copy->Metafile())
        picture.SetMetafile(copy->Metafile());
    picture.SetX(x);
    picture.SetY(y);
    picture.Repaint();
    return true;
}

bool TDrawingActions::PreparePicture(TPictureObject &picture)
{
    return EditCopy(picture, PictureEditHooks().PreparePicture, false);
}

bool TDrawingActions::GluePicture(TPictureObject &picture)
{
    return EditCopy(picture, PictureEditHooks().GluePicture, false);
}

bool TDrawingActions::CorrectPicture(TPictureObject &picture)
{
    // Correction needs a raster, so a picture holding just a metafile gives false without a
    // window; preparing and gluing have no such condition.
    return EditCopy(picture, PictureEditHooks().CorrectPicture, true);
}

void TDrawingActions::RedrawPipeViews()
{
    TGlobalDrawConfig &config = GlobalDrawConfig();
    // Takes the lists by address so they are not copied; windows that are no drawing windows are
    // skipped.
    for (const auto *list : {&config.DataDrawWindows(), &config.ResDrawWindows()})
        for (TDrawConfigClient *window : *list)
            if (TActionDrawWindow *shown = ActionWindow(window))
                shown->RepaintWindow();
}

int TDrawingActions::DivideSelected(TVectPicture &picture)
{
    TPolyLineObject *cutter = nullptr;
    std::vector<TPolygonObject *> polygons;
    for (TGraphObject *object : picture.Selection()) {
        // The first dividing polyline in the selection becomes the cutter, and the polygons are
        // collected along the way, so no selection is being walked while SplitBy works on the
        // drawing.
        if (!cutter && object->GetObjClass() == TDividePolyLineObject::KObjClass)
            cutter = dynamic_cast<TPolyLineObject *>(object);
        else if (auto *polygon = dynamic_cast<TPolygonObject *>(object))
            polygons.push_back(polygon);
    }
    // Without a cutting line nothing is changed, so the views are not redrawn either.
    if (!cutter)
        return 0;
    int split = 0;
    for (TPolygonObject *polygon : polygons) {
        std::vector<TGraphObject *> parts;
        // Counts the polygons that were split, not the pieces: one polygon cut in two adds 1.
        if (polygon->SplitBy(*cutter, parts))
            ++split;
    }
    // The cutting polyline left its layer: it never stays on a drawing.
    if (split > 0 && !cutter->GetLayer())
        delete cutter;
    // Done after the cutter is gone, so the views no longer draw it.
    for (int i = 0; i < picture.ViewCount(); ++i)
        if (TDrawView *view = picture.View(i))
            view->InvalidatePixels(QRect(QPoint(0, 0), view->PixelSize()), true);
    return split;
}
