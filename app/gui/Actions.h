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

#define ZRG_EDIT_ACTION(Name, Base, OpValue)                                                                         \
    class Name : public Base {                                                                                       \
    public:                                                                                                          \
        explicit Name(QObject *parent = nullptr) : Base(OpValue, parent) {}                                         \
                                                                                                                     \
    protected:                                                                                                       \
        Name(TEditOp op, QObject *parent) : Base(op, parent) {}                                                      \
    };

ZRG_EDIT_ACTION(TEditExCopy, TEditExAction, TEditOp::Copy)
ZRG_EDIT_ACTION(TEditExCut, TEditExAction, TEditOp::Cut)
ZRG_EDIT_ACTION(TEditExPaste, TEditExAction, TEditOp::Paste)
ZRG_EDIT_ACTION(TEditExDelete, TEditExAction, TEditOp::Delete)
ZRG_EDIT_ACTION(TEditExUndo, TEditExAction, TEditOp::Undo)
ZRG_EDIT_ACTION(TEditExSelectAll, TEditExAction, TEditOp::SelectAll)
ZRG_EDIT_ACTION(TEditExTextEditor, TEditExAction, TEditOp::TextEditor)
ZRG_EDIT_ACTION(TEditExEditReplacer, TEditExAction, TEditOp::EditReplacer)
ZRG_EDIT_ACTION(TEditExVar, TEditExAction, TEditOp::Var)
ZRG_EDIT_ACTION(TEditExSearch, TEditExAction, TEditOp::Search)
ZRG_EDIT_ACTION(TEditExSearchNext, TEditExSearch, TEditOp::SearchNext)
ZRG_EDIT_ACTION(TEditExReplace, TEditExAction, TEditOp::Replace)
ZRG_EDIT_ACTION(TEditExInsRow, TEditExAction, TEditOp::InsRow)
ZRG_EDIT_ACTION(TEditExDelRow, TEditExAction, TEditOp::DelRow)
ZRG_EDIT_ACTION(TEditExSort, TEditExAction, TEditOp::Sort)
ZRG_EDIT_ACTION(TEditExFormat, TEditExAction, TEditOp::Format)
ZRG_EDIT_ACTION(TTabPrint, TEditExAction, TEditOp::TabPrint)
ZRG_EDIT_ACTION(TEditGoogleSearch, TEditExCopy, TEditOp::WebSearch)
ZRG_EDIT_ACTION(TEditSkypePhone, TEditExCopy, TEditOp::InternetCall)
// The phrase actions carry no behaviour of their own: kept inert and out of the menus.
ZRG_EDIT_ACTION(TEditAddPhrase, TEditExAction, TEditOp::Phrase)
ZRG_EDIT_ACTION(TEditAddPhraseToReplace, TEditAddPhrase, TEditOp::Phrase)
ZRG_EDIT_ACTION(TEditTranslatePhrase, TEditAddPhrase, TEditOp::Phrase)
ZRG_EDIT_ACTION(TEditDeletePhrase, TEditTranslatePhrase, TEditOp::Phrase)
ZRG_EDIT_ACTION(TEditCatPhrase, TEditExAction, TEditOp::CatPhrase)
ZRG_EDIT_ACTION(TEditSearchTextInPhrases, TEditExAction, TEditOp::SearchInPhrases)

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

#define ZRG_KATLB_ACTION(Name, OpValue)                                                                              \
    class Name : public TEditKatLBAction {                                                                           \
    public:                                                                                                          \
        explicit Name(QObject *parent = nullptr) : TEditKatLBAction(OpValue, parent) {}                             \
    };
ZRG_KATLB_ACTION(TEditKatLBOk, TKatLBOp::Ok)
ZRG_KATLB_ACTION(TEditKatLBCancel, TKatLBOp::Cancel)
ZRG_KATLB_ACTION(TEditKatLBDelete, TKatLBOp::Delete)
ZRG_KATLB_ACTION(TEditKatLBSelectAll, TKatLBOp::SelectAll)
ZRG_KATLB_ACTION(TEditKatLBOpen, TKatLBOp::Open)
ZRG_KATLB_ACTION(TEditKatLBSave, TKatLBOp::Save)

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

#define ZRG_DRAW_ACTION(Name, OpValue)                                                                               \
    class Name : public TDrawAction {                                                                                \
    public:                                                                                                          \
        explicit Name(QObject *parent = nullptr) : TDrawAction(OpValue, parent) {}                                  \
    };
ZRG_DRAW_ACTION(TDrawZoomIn, TDrawOp::ZoomIn)
ZRG_DRAW_ACTION(TDrawZoomOut, TDrawOp::ZoomOut)
ZRG_DRAW_ACTION(TDrawZoomAll, TDrawOp::ZoomAll)
ZRG_DRAW_ACTION(TDrawZoomExt, TDrawOp::ZoomExt)
ZRG_DRAW_ACTION(TDrawZoomWindow, TDrawOp::ZoomWindow)
ZRG_DRAW_ACTION(TDrawZoomDynamic, TDrawOp::ZoomDynamic)
ZRG_DRAW_ACTION(TDrawPan, TDrawOp::Pan)
ZRG_DRAW_ACTION(TDrawZoomPrev, TDrawOp::ZoomPrev)
ZRG_DRAW_ACTION(TDrawRepaint, TDrawOp::Repaint)
ZRG_DRAW_ACTION(TDrawPlot, TDrawOp::Plot)
ZRG_DRAW_ACTION(TDrawPlotPrev, TDrawOp::PlotPrev)
ZRG_DRAW_ACTION(TDrawPlotFormat, TDrawOp::PlotFormat)
ZRG_DRAW_ACTION(TDrawCopyEMFToClipboard, TDrawOp::CopyEMF)
ZRG_DRAW_ACTION(TDrawDXFDWGSave, TDrawOp::DXFDWGSave)
ZRG_DRAW_ACTION(TDrawEMFWMFSave, TDrawOp::EMFWMFSave)
ZRG_DRAW_ACTION(TDrawEditProperties, TDrawOp::EditProperties)
ZRG_DRAW_ACTION(TDrawEditLayers, TDrawOp::EditLayers)
ZRG_DRAW_ACTION(TDrawEditLabels, TDrawOp::EditLabels)
ZRG_DRAW_ACTION(TDrawChangeLayer, TDrawOp::ChangeLayer)
ZRG_DRAW_ACTION(TDrawGroup, TDrawOp::Group)
ZRG_DRAW_ACTION(TDrawUnGroup, TDrawOp::UnGroup)
ZRG_DRAW_ACTION(TDrawMirrorL, TDrawOp::MirrorL)
ZRG_DRAW_ACTION(TDrawMirrorR, TDrawOp::MirrorR)
ZRG_DRAW_ACTION(TDrawMirrorT, TDrawOp::MirrorT)
ZRG_DRAW_ACTION(TDrawMirrorB, TDrawOp::MirrorB)
ZRG_DRAW_ACTION(TDrawEditLayerProperties, TDrawOp::EditLayerProperties)

class TCustomDrawNext : public TDrawAction {
public:
    using TDrawAction::TDrawAction;
};
#define ZRG_DRAW_NEXT_ACTION(Name, OpValue)                                                                          \
    class Name : public TCustomDrawNext {                                                                            \
    public:                                                                                                          \
        explicit Name(QObject *parent = nullptr) : TCustomDrawNext(OpValue, parent) {}                              \
    };
ZRG_DRAW_NEXT_ACTION(TDrawNextTop, TDrawOp::NextTop)
ZRG_DRAW_NEXT_ACTION(TDrawNextBottom, TDrawOp::NextBottom)
ZRG_DRAW_NEXT_ACTION(TDrawNextLeft, TDrawOp::NextLeft)
ZRG_DRAW_NEXT_ACTION(TDrawNextRight, TDrawOp::NextRight)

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
#define ZRG_ERRLIST_ACTION(Name, OpValue)                                                                            \
    class Name : public TErrListAction {                                                                             \
    public:                                                                                                          \
        explicit Name(QObject *parent = nullptr) : TErrListAction(OpValue, parent) {}                               \
    };
ZRG_ERRLIST_ACTION(TErrListShowError, TErrListOp::ShowError)
ZRG_ERRLIST_ACTION(TErrListCopyError, TErrListOp::CopyError)
ZRG_ERRLIST_ACTION(TErrListCopyWholeErrorList, TErrListOp::CopyWholeErrorList)
ZRG_ERRLIST_ACTION(TErrListCheckItem, TErrListOp::CheckItem)
ZRG_ERRLIST_ACTION(TErrListHelpItem, TErrListOp::HelpItem)
ZRG_ERRLIST_ACTION(TErrListShowCheckBox, TErrListOp::ShowCheckBox)
ZRG_ERRLIST_ACTION(TErrListShowHelpBtn, TErrListOp::ShowHelpBtn)
ZRG_ERRLIST_ACTION(TErrListShowUnderline, TErrListOp::ShowUnderline)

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
#define ZRG_PRINTPREV_ACTION(Name, OpValue)                                                                          \
    class Name : public TPrintPrevAction {                                                                           \
    public:                                                                                                          \
        explicit Name(QObject *parent = nullptr) : TPrintPrevAction(OpValue, parent) {}                             \
    };
ZRG_PRINTPREV_ACTION(TPrintPrevPageUp, TPrintPrevOp::PageUp)
ZRG_PRINTPREV_ACTION(TPrintPrevPageDown, TPrintPrevOp::PageDown)
ZRG_PRINTPREV_ACTION(TPrintPrevFirstPage, TPrintPrevOp::FirstPage)
ZRG_PRINTPREV_ACTION(TPrintPrevLastPage, TPrintPrevOp::LastPage)
ZRG_PRINTPREV_ACTION(TPrintPrevGoToPage, TPrintPrevOp::GoToPage)
ZRG_PRINTPREV_ACTION(TPrintPrevPrint, TPrintPrevOp::Print)
ZRG_PRINTPREV_ACTION(TPrintPrevFormat, TPrintPrevOp::Format)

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
