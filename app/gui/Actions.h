#pragma once
// The program's target-aware actions. One shared action serves whatever control has the focus:
// HandlesTarget decides whether it can act on a control, UpdateTarget keeps its enabled and
// checked state (and for some its caption) current for that control, ExecuteTarget carries the
// command out. Edits, combo boxes, tables, their in-cell editor, diagnostics lists, previews and
// catalogue list editors answer through TActionTarget (controls/gui/forms/ActionTarget); drawing
// windows, plot previews and picture windows through the drawing interfaces
// (graph/document/DrawingActionTargets). TActionDispatcher asks the focused control on every focus change
// and every 50 ms while the program is idle, and carries a triggered action out on the control
// that had the focus before the menu or toolbar was used.
//
// TQXAction follows another action: it takes over the values it has not set itself and the later
// changes of the values it still shares.
#include "controls/gui/forms/ActionTarget.h"
#include "graph/document/DrawingActionTargets.h"

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class TQXAction;

// The control an action works on, with the interfaces it answers.
struct TActionTargets {
    QWidget *Control = nullptr;
    TActionTarget *Target = nullptr;
    TDrawWindowTarget *Draw = nullptr;
    TPlotPreviewTarget *Plot = nullptr;
    TPictureWindowTarget *Picture = nullptr;

    static TActionTargets Of(QWidget *control);
    TTargetKind Kind() const { return Target ? Target->TargetKind() : TTargetKind::Other; }
    bool Is(TTargetKind kind) const { return Kind() == kind; }
    bool State(TTargetState state) const { return Target && Target->TargetState(state); }
    // The control has the focus (a drawing window answers for itself).
    bool Focused() const;
    // A text box, combo box, in-cell editor or table.
    bool IsEditKind() const;
};

// An action with the program's own appearance values and a shared handler.
class TCustomAction : public QAction {
    Q_OBJECT
public:
    using THandler = std::shared_ptr<const std::function<void(QObject *sender)>>;

    explicit TCustomAction(QObject *parent = nullptr);

    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    // "short part|long part": the short part becomes the tool tip, the long part the status tip.
    QString Hint() const { return FHint; }
    void SetHint(const QString &value);
    THandler OnExecute() const { return FOnExecute; }
    void SetOnExecute(THandler handler);
    void SetOnExecute(std::function<void(QObject *sender)> handler);

    // Target-aware part: a plain action handles no control.
    virtual bool HandlesTarget(QWidget *target);
    virtual void UpdateTarget(QWidget *target);
    virtual void ExecuteTarget(QWidget *target);

    // Offers the action to the candidates (the control, then no control): the first that it
    // handles is updated; none disables an action without a handler. True when one was handled.
    bool UpdateFor(QWidget *control);
    // Runs the handler, else executes on the first handled candidate; true when something ran.
    bool ExecuteFor(QWidget *control);

private:
    int FHelpContext = 0;
    int FImageIndex = -1;
    QString FHint;
    THandler FOnExecute;
};

// Copies caption, hint, image index, help context and shortcut.
void CopyActionAppearance(const QAction *source, QAction *destination);

// One operation of an action family: the family's class Base made with the operation Op. The named
// actions of the families below are each one of these (ZRG_OP_ACTION); a family member that runs
// another operation of its family passes it on through the protected constructor.
template <class TBase, auto Op> class TOpAction : public TBase {
public:
    explicit TOpAction(QObject *parent = nullptr) : TBase(Op, parent) {}

protected:
    TOpAction(decltype(Op) op, QObject *parent) : TBase(op, parent) {}
};

#define ZRG_OP_ACTION(Name, Base, OpValue)                                                                           \
    class Name : public TOpAction<Base, OpValue> {                                                                   \
    public:                                                                                                          \
        using TOpAction<Base, OpValue>::TOpAction;                                                                   \
    };

// ------------------------------------------------------------------------------------ following

class TQXAction : public TCustomAction {
    Q_OBJECT
public:
    explicit TQXAction(QObject *parent = nullptr);
    ~TQXAction() override;

    QAction *Action() const { return FAction.data(); }
    // Links to the action (or unlinks with none) and copies its values in defaults-only mode.
    void SetAction(QAction *action);
    // After the form is loaded: copies a set Action again in defaults-only mode.
    void Loaded();
    // Set while the holding form is being loaded: no copying.
    bool Loading = false;

private:
    struct TSnapshot {
        QString Caption, Hint;
        bool Checked = false, Enabled = true, Visible = true;
        int HelpContext = 0, ImageIndex = -1;
        QKeySequence ShortCut;
        THandler OnExecute;
    };
    static TSnapshot Take(const QAction *action);
    void CopyDefaults();
    void FollowedChanged();

    QPointer<QAction> FAction;
    // The link: the followed action's values as last seen; exists exactly while Action is set.
    std::unique_ptr<TSnapshot> FLink;
    QMetaObject::Connection FChanged, FDestroyed;
};

// ------------------------------------------------------------------------------------ edit actions

enum class TEditOp {
    Copy, Cut, Paste, Delete, Undo, Redo, SelectAll, TextEditor, EditReplacer, Var, Search, SearchNext,
    Replace, InsRow, DelRow, Sort, Format, TabPrint, WebSearch, InternetCall, Phrase, CatPhrase, SearchInPhrases
};

class TEditExAction : public TCustomAction {
    Q_OBJECT
public:
    TEditExAction(TEditOp op, QObject *parent = nullptr);
    TEditOp Op() const { return FOp; }
    bool HandlesTarget(QWidget *target) override;
    void UpdateTarget(QWidget *target) override;
    void ExecuteTarget(QWidget *target) override;

protected:
    // The control, or the current drawing window in place of a control the action cannot serve.
    virtual TActionTargets RedirectToDrawWindow(QWidget *target) const;
    bool IsCopyFamily() const { return FOp == TEditOp::Copy || FOp == TEditOp::WebSearch || FOp == TEditOp::InternetCall; }
    // The rules shared by the edit actions; false leaves the state as it is.
    bool HandlesByRules(const TActionTargets &t) const;
    bool EnabledByRules(const TActionTargets &t, bool &enabled) const;

private:
    TEditOp FOp;
};

ZRG_OP_ACTION(TEditExCopy, TEditExAction, TEditOp::Copy)
ZRG_OP_ACTION(TEditExCut, TEditExAction, TEditOp::Cut)
ZRG_OP_ACTION(TEditExPaste, TEditExAction, TEditOp::Paste)
ZRG_OP_ACTION(TEditExDelete, TEditExAction, TEditOp::Delete)
ZRG_OP_ACTION(TEditExUndo, TEditExAction, TEditOp::Undo)
ZRG_OP_ACTION(TEditExSelectAll, TEditExAction, TEditOp::SelectAll)
ZRG_OP_ACTION(TEditExTextEditor, TEditExAction, TEditOp::TextEditor)
ZRG_OP_ACTION(TEditExEditReplacer, TEditExAction, TEditOp::EditReplacer)
ZRG_OP_ACTION(TEditExVar, TEditExAction, TEditOp::Var)
ZRG_OP_ACTION(TEditExSearch, TEditExAction, TEditOp::Search)
ZRG_OP_ACTION(TEditExSearchNext, TEditExSearch, TEditOp::SearchNext)
ZRG_OP_ACTION(TEditExReplace, TEditExAction, TEditOp::Replace)
ZRG_OP_ACTION(TEditExInsRow, TEditExAction, TEditOp::InsRow)
ZRG_OP_ACTION(TEditExDelRow, TEditExAction, TEditOp::DelRow)
ZRG_OP_ACTION(TEditExSort, TEditExAction, TEditOp::Sort)
ZRG_OP_ACTION(TEditExFormat, TEditExAction, TEditOp::Format)
ZRG_OP_ACTION(TTabPrint, TEditExAction, TEditOp::TabPrint)
ZRG_OP_ACTION(TEditGoogleSearch, TEditExCopy, TEditOp::WebSearch)
ZRG_OP_ACTION(TEditSkypePhone, TEditExCopy, TEditOp::InternetCall)
// The phrase actions carry no behaviour of their own: kept inert and out of the menus.
ZRG_OP_ACTION(TEditAddPhrase, TEditExAction, TEditOp::Phrase)
ZRG_OP_ACTION(TEditAddPhraseToReplace, TEditAddPhrase, TEditOp::Phrase)
ZRG_OP_ACTION(TEditTranslatePhrase, TEditAddPhrase, TEditOp::Phrase)
ZRG_OP_ACTION(TEditDeletePhrase, TEditTranslatePhrase, TEditOp::Phrase)
ZRG_OP_ACTION(TEditCatPhrase, TEditExAction, TEditOp::CatPhrase)
ZRG_OP_ACTION(TEditSearchTextInPhrases, TEditExAction, TEditOp::SearchInPhrases)

// Redo looks past the text boxes and combo boxes for the current drawing window.
class TEditExRedo : public TEditExAction {
public:
    explicit TEditExRedo(QObject *parent = nullptr) : TEditExAction(TEditOp::Redo, parent) {}

protected:
    TActionTargets RedirectToDrawWindow(QWidget *target) const override;
};

// ------------------------------------------------------------------------------------ inert and pull-down

// Spell checking and the spreadsheet export are inert: handled by their controls, never enabled.
class TEditSpellCommon : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
    bool HandlesTarget(QWidget *target) override;
    void UpdateTarget(QWidget *target) override { setEnabled(false); }
    void ExecuteTarget(QWidget *) override {}
};
class TEditSpellCheck : public TEditSpellCommon {
public:
    using TEditSpellCommon::TEditSpellCommon;
};
class TExcelExportAction : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
    bool HandlesTarget(QWidget *target) override;
    void UpdateTarget(QWidget *target) override { setEnabled(false); }
    void ExecuteTarget(QWidget *) override {}
};

class TEditPullDown : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
    bool HandlesTarget(QWidget *target) override;
    void UpdateTarget(QWidget *target) override;
    void ExecuteTarget(QWidget *target) override;
};

// ------------------------------------------------------------------------------------ catalogue list editors

enum class TKatLBOp { Ok, Cancel, Delete, SelectAll, Open, Save, Insert };

class TEditKatLBAction : public TCustomAction {
public:
    TEditKatLBAction(TKatLBOp op, QObject *parent = nullptr);
    bool HandlesTarget(QWidget *target) override;
    void UpdateTarget(QWidget *target) override;
    void ExecuteTarget(QWidget *target) override;

private:
    TKatLBOp FOp;
};

ZRG_OP_ACTION(TEditKatLBOk, TEditKatLBAction, TKatLBOp::Ok)
ZRG_OP_ACTION(TEditKatLBCancel, TEditKatLBAction, TKatLBOp::Cancel)
ZRG_OP_ACTION(TEditKatLBDelete, TEditKatLBAction, TKatLBOp::Delete)
ZRG_OP_ACTION(TEditKatLBSelectAll, TEditKatLBAction, TKatLBOp::SelectAll)
ZRG_OP_ACTION(TEditKatLBOpen, TEditKatLBAction, TKatLBOp::Open)
ZRG_OP_ACTION(TEditKatLBSave, TEditKatLBAction, TKatLBOp::Save)

// ------------------------------------------------------------------------------------ drawing actions

enum class TDrawOp {
    ZoomIn, ZoomOut, ZoomAll, ZoomValue, ZoomExt, ZoomWindow, ZoomDynamic, Pan, ZoomPrev, Repaint, Plot,
    PlotPrev, PlotFormat, CopyEMF, DXFDWGSave, EMFWMFSave, EditProperties, EditLayers, EditLabels,
    ChangeLayer, Group, UnGroup, MirrorL, MirrorR, MirrorT, MirrorB, EditLayerProperties,
    NextTop, NextBottom, NextLeft, NextRight
};

class TDrawAction : public TCustomAction {
    Q_OBJECT
public:
    TDrawAction(TDrawOp op, QObject *parent = nullptr);
    TDrawOp Op() const { return FOp; }
    bool HandlesTarget(QWidget *target) override;
    void UpdateTarget(QWidget *target) override;
    void ExecuteTarget(QWidget *target) override;

protected:
    TActionTargets RedirectToDrawWindow(QWidget *target) const;

private:
    bool HandlesUnguarded(QWidget *target);
    void Export(const TActionTargets &t);
    TDrawOp FOp;
};

ZRG_OP_ACTION(TDrawZoomIn, TDrawAction, TDrawOp::ZoomIn)
ZRG_OP_ACTION(TDrawZoomOut, TDrawAction, TDrawOp::ZoomOut)
ZRG_OP_ACTION(TDrawZoomAll, TDrawAction, TDrawOp::ZoomAll)
ZRG_OP_ACTION(TDrawZoomExt, TDrawAction, TDrawOp::ZoomExt)
ZRG_OP_ACTION(TDrawZoomWindow, TDrawAction, TDrawOp::ZoomWindow)
ZRG_OP_ACTION(TDrawZoomDynamic, TDrawAction, TDrawOp::ZoomDynamic)
ZRG_OP_ACTION(TDrawPan, TDrawAction, TDrawOp::Pan)
ZRG_OP_ACTION(TDrawZoomPrev, TDrawAction, TDrawOp::ZoomPrev)
ZRG_OP_ACTION(TDrawRepaint, TDrawAction, TDrawOp::Repaint)
ZRG_OP_ACTION(TDrawPlot, TDrawAction, TDrawOp::Plot)
ZRG_OP_ACTION(TDrawPlotPrev, TDrawAction, TDrawOp::PlotPrev)
ZRG_OP_ACTION(TDrawPlotFormat, TDrawAction, TDrawOp::PlotFormat)
ZRG_OP_ACTION(TDrawCopyEMFToClipboard, TDrawAction, TDrawOp::CopyEMF)
ZRG_OP_ACTION(TDrawDXFDWGSave, TDrawAction, TDrawOp::DXFDWGSave)
ZRG_OP_ACTION(TDrawEMFWMFSave, TDrawAction, TDrawOp::EMFWMFSave)
ZRG_OP_ACTION(TDrawEditProperties, TDrawAction, TDrawOp::EditProperties)
ZRG_OP_ACTION(TDrawEditLayers, TDrawAction, TDrawOp::EditLayers)
ZRG_OP_ACTION(TDrawEditLabels, TDrawAction, TDrawOp::EditLabels)
ZRG_OP_ACTION(TDrawChangeLayer, TDrawAction, TDrawOp::ChangeLayer)
ZRG_OP_ACTION(TDrawGroup, TDrawAction, TDrawOp::Group)
ZRG_OP_ACTION(TDrawUnGroup, TDrawAction, TDrawOp::UnGroup)
ZRG_OP_ACTION(TDrawMirrorL, TDrawAction, TDrawOp::MirrorL)
ZRG_OP_ACTION(TDrawMirrorR, TDrawAction, TDrawOp::MirrorR)
ZRG_OP_ACTION(TDrawMirrorT, TDrawAction, TDrawOp::MirrorT)
ZRG_OP_ACTION(TDrawMirrorB, TDrawAction, TDrawOp::MirrorB)
ZRG_OP_ACTION(TDrawEditLayerProperties, TDrawAction, TDrawOp::EditLayerProperties)

class TCustomDrawNext : public TDrawAction {
public:
    using TDrawAction::TDrawAction;
};
ZRG_OP_ACTION(TDrawNextTop, TCustomDrawNext, TDrawOp::NextTop)
ZRG_OP_ACTION(TDrawNextBottom, TCustomDrawNext, TDrawOp::NextBottom)
ZRG_OP_ACTION(TDrawNextLeft, TCustomDrawNext, TDrawOp::NextLeft)
ZRG_OP_ACTION(TDrawNextRight, TCustomDrawNext, TDrawOp::NextRight)

// A zoom to a scale in per cent: a drawing window takes 100 / ZoomValue, a plot preview ZoomValue.
class TDrawZoomValue : public TDrawAction {
    Q_OBJECT
    Q_PROPERTY(int ZoomValue MEMBER ZoomValue)
public:
    explicit TDrawZoomValue(QObject *parent = nullptr) : TDrawAction(TDrawOp::ZoomValue, parent) {}
    int ZoomValue = 100;
};

// ------------------------------------------------------------------------------------ plot preview switches

class TPlotPrevAction : public TCustomAction {
public:
    TPlotPrevAction(bool pageNumbers, QObject *parent = nullptr);
    bool HandlesTarget(QWidget *target) override;
    void UpdateTarget(QWidget *target) override;
    void ExecuteTarget(QWidget *target) override;

private:
    bool FPageNumbers;
};
class TPlotPrevShowPagination : public TPlotPrevAction {
public:
    explicit TPlotPrevShowPagination(QObject *parent = nullptr) : TPlotPrevAction(false, parent) {}
};
class TPlotPrevShowPageNumbers : public TPlotPrevAction {
public:
    explicit TPlotPrevShowPageNumbers(QObject *parent = nullptr) : TPlotPrevAction(true, parent) {}
};

// ------------------------------------------------------------------------------------ diagnostics list

enum class TErrListOp { ShowError, CopyError, CopyWholeErrorList, CheckItem, HelpItem, ShowCheckBox, ShowHelpBtn, ShowUnderline };

class TErrListAction : public TCustomAction {
public:
    TErrListAction(TErrListOp op, QObject *parent = nullptr);
    bool HandlesTarget(QWidget *target) override;
    void UpdateTarget(QWidget *target) override;
    void ExecuteTarget(QWidget *target) override;

private:
    TErrListOp FOp;
};
ZRG_OP_ACTION(TErrListShowError, TErrListAction, TErrListOp::ShowError)
ZRG_OP_ACTION(TErrListCopyError, TErrListAction, TErrListOp::CopyError)
ZRG_OP_ACTION(TErrListCopyWholeErrorList, TErrListAction, TErrListOp::CopyWholeErrorList)
ZRG_OP_ACTION(TErrListCheckItem, TErrListAction, TErrListOp::CheckItem)
ZRG_OP_ACTION(TErrListHelpItem, TErrListAction, TErrListOp::HelpItem)
ZRG_OP_ACTION(TErrListShowCheckBox, TErrListAction, TErrListOp::ShowCheckBox)
ZRG_OP_ACTION(TErrListShowHelpBtn, TErrListAction, TErrListOp::ShowHelpBtn)
ZRG_OP_ACTION(TErrListShowUnderline, TErrListAction, TErrListOp::ShowUnderline)

// ------------------------------------------------------------------------------------ print preview

enum class TPrintPrevOp { PageUp, PageDown, FirstPage, LastPage, GoToPage, Print, Format };

class TPrintPrevAction : public TCustomAction {
public:
    TPrintPrevAction(TPrintPrevOp op, QObject *parent = nullptr);
    bool HandlesTarget(QWidget *target) override;
    void UpdateTarget(QWidget *target) override;
    void ExecuteTarget(QWidget *target) override;

private:
    TPrintPrevOp FOp;
};
ZRG_OP_ACTION(TPrintPrevPageUp, TPrintPrevAction, TPrintPrevOp::PageUp)
ZRG_OP_ACTION(TPrintPrevPageDown, TPrintPrevAction, TPrintPrevOp::PageDown)
ZRG_OP_ACTION(TPrintPrevFirstPage, TPrintPrevAction, TPrintPrevOp::FirstPage)
ZRG_OP_ACTION(TPrintPrevLastPage, TPrintPrevAction, TPrintPrevOp::LastPage)
ZRG_OP_ACTION(TPrintPrevGoToPage, TPrintPrevAction, TPrintPrevOp::GoToPage)
ZRG_OP_ACTION(TPrintPrevPrint, TPrintPrevAction, TPrintPrevOp::Print)
ZRG_OP_ACTION(TPrintPrevFormat, TPrintPrevAction, TPrintPrevOp::Format)

// ------------------------------------------------------------------------------------ dispatcher

// Keeps the actions of a list current for the focused control and routes their triggers.
class TActionDispatcher : public QObject {
    Q_OBJECT
public:
    explicit TActionDispatcher(QObject *parent = nullptr);
    void AddAction(TCustomAction *action);
    // The control the actions work on: the focused one, or the one focused before a menu, menu
    // bar or tool bar took the focus.
    QWidget *Control() const;
    // Updates every action for the control now.
    void UpdateActions();
    QTimer *IdleTimer() { return &FIdle; }

private:
    void FocusChanged(QWidget *old, QWidget *now);
    QList<QPointer<TCustomAction>> FActions;
    QTimer FIdle;
};

// ------------------------------------------------------------------------------------ window handlers

// Close all: closes the first child again and again, processing pending events after each
// attempt; an attempt that leaves the number of children unchanged is a failure, and closing stops
// when the failures reach the number of children. Exceptions of an attempt are swallowed. Answers
// the number of attempts.
int CloseAllChildren(const std::function<int()> &childCount, const std::function<void()> &closeFirst,
                     const std::function<void()> &processEvents);
