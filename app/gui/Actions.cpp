/*
 * Implements the menu and toolbar actions and the dispatcher that keeps them in step with the
 * control in use. On a timer tick or a focus change the dispatcher passes that control to
 * UpdateFor of its actions, where HandlesTarget claims it and UpdateTarget sets the enabled and
 * checked state. A trigger goes to the action's own OnExecute handler if it has one, otherwise
 * through ExecuteFor to ExecuteTarget. TActionTargets sorts a control into the roles the actions
 * ask about, and the edit and drawing actions fall back to the current drawing window when the
 * control does not suit them. TQXAction follows the properties of another action.
 */
#include "app/gui/Actions.h"
#include "graph/document/VectPicture.h"

#include "controls/gui/edits/QXControls.h"
#include "controls/gui/edits/QXEdit.h"
#include "graph/module/DrawingActions.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <exception>

namespace {
constexpr qint64 KCheckText = 3451;
constexpr qint64 KUncheckText = 3452;
constexpr int KCheckImage = 257;
constexpr int KUncheckImage = 254;
constexpr double KExtentsMargin = 0.02;

// Looks at text alone: a clipboard that holds just a picture counts as empty for the text
// controls.
bool ClipboardHasText() { return !QApplication::clipboard()->text().isEmpty(); }

// Menus and bars take the focus for a moment; the actions keep working on the control before.
bool IsBarWidget(QWidget *widget)
{
    // The walk up the parents also catches a button or an edit field placed inside a tool bar.
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<QMenu *>(w) || qobject_cast<QMenuBar *>(w) || qobject_cast<QToolBar *>(w))
            return true;
    return false;
}

// The control focused last outside menus and bars.
QPointer<QWidget> &LastControl()
{
    // The pointer turns null when the control is destroyed, so a closed window leaves no dangling
    // target. EffectiveFocus and the dispatcher both write it.
    static QPointer<QWidget> control;
    return control;
}

// The focused control; while a menu or bar has the focus, the control focused before.
QWidget *EffectiveFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && !IsBarWidget(focus)) {
        LastControl() = focus;
        return focus;
    }
    // Also reached when no widget has the focus, for instance while another program is in front.
    // Null until a first control has been focused.
    return LastControl();
}

// The current drawing window when it can take the focus.
TDrawWindowTarget *FocusableDrawWindow()
{
    TDrawWindowTarget *window = DrawingActionServices().CurrentDrawWindow();
    return window && window->CanFocus() ? window : nullptr;
}

// Makes a picture the current one for a scope.
class TCurrentPictureScope {
public:
    // The member is filled before the body runs, so it holds the picture from before the switch.
    // The destructor puts it back on an exception too.
    explicit TCurrentPictureScope(TDrawingPictureTarget *picture)
        : FPrevious(DrawingActionServices().CurrentPicture())
    {
        DrawingActionServices().SetCurrentPicture(picture);
    }
    ~TCurrentPictureScope() { DrawingActionServices().SetCurrentPicture(FPrevious); }
    TCurrentPictureScope(const TCurrentPictureScope &) = delete;
    TCurrentPictureScope &operator=(const TCurrentPictureScope &) = delete;

private:
    TDrawingPictureTarget *FPrevious;
};
} // namespace

// ================================================================================== targets

TActionTargets TActionTargets::Of(QWidget *control)
{
    // The casts test the same control for several roles, and a role it lacks stays null. Code that
    // redirects to a drawing window starts from an empty TActionTargets and sets Draw, so Control
    // and Target are then null.
    TActionTargets t;
    t.Control = control;
    t.Target = ActionTargetOf(control);
    t.Draw = dynamic_cast<TDrawWindowTarget *>(control);
    t.Plot = dynamic_cast<TPlotPreviewTarget *>(control);
    t.Picture = dynamic_cast<TPictureWindowTarget *>(control);
    return t;
}

bool TActionTargets::Focused() const
{
    // Drawing windows and plot previews answer for themselves. Other controls count as focused
    // when the focus lies on them or on a child, and EffectiveFocus keeps this true while a menu
    // is open.
    if (Draw)
        return Draw->HasFocus();
    if (Plot)
        return Plot->HasFocus();
    QWidget *focus = EffectiveFocus();
    return Control && focus && (focus == Control || Control->isAncestorOf(focus));
}

bool TActionTargets::IsEditKind() const
{
    switch (Kind()) {
    case TTargetKind::TextBox:
    case TTargetKind::ComboBox:
    case TTargetKind::TableEditor:
    case TTargetKind::Table: return true;
    default: return false;
    }
}

// ================================================================================== base action

TCustomAction::TCustomAction(QObject *parent)
    : QAction(parent)
{
    // Connected in the constructor and so ahead of the dispatcher's own connection. For an action
    // with a handler this is the whole execution, as the dispatcher and ExecuteFor then stand
    // back.
    connect(this, &QAction::triggered, this, [this] {
        if (FOnExecute && *FOnExecute)
            (*FOnExecute)(this);
    });
}

void TCustomAction::SetHelpContext(int value)
{
    // The signal goes out on a real change alone. Followers answer changed() by setting their own
    // values, and actions following each other in a ring would otherwise never come to rest.
    if (FHelpContext == value)
        return;
    FHelpContext = value;
    emit changed();
}

void TCustomAction::SetImageIndex(int value)
{
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    emit changed();
}

void TCustomAction::SetHint(const QString &value)
{
    if (FHint == value)
        return;
    // Stored before the tool tip is set: setToolTip emits changed() itself, and a follower reading
    // Hint() at that moment must find the new value.
    FHint = value;
    // The hint has a short and a long part: "Open|Opens a project" gives the tool tip "Open" and
    // the status text "Opens a project". Without a bar both get the whole hint.
    const qsizetype bar = value.indexOf(u'|');
    setToolTip(bar < 0 ? value : value.left(bar));
    setStatusTip(bar < 0 ? value : value.mid(bar + 1));
    emit changed();
}

void TCustomAction::SetOnExecute(THandler handler)
{
    // Compares the shared pointers, not what the functions do. Actions that share one handler
    // object are equal; the same lambda wrapped twice counts as a change.
    if (FOnExecute == handler)
        return;
    FOnExecute = std::move(handler);
    emit changed();
}

void TCustomAction::SetOnExecute(std::function<void(QObject *sender)> handler)
{
    // An empty function becomes a null handler, so that testing the pointer is enough to know
    // whether the action has something to run.
    SetOnExecute(handler ? std::make_shared<const std::function<void(QObject *)>>(std::move(handler)) : THandler());
}

// The defaults claim no target, so an action that neither overrides this nor has a handler is
// disabled by UpdateFor.
bool TCustomAction::HandlesTarget(QWidget *) { return false; }
void TCustomAction::UpdateTarget(QWidget *) {}
void TCustomAction::ExecuteTarget(QWidget *) {}

// Offers the action the control first and then null, which lets actions that look up their own
// target, such as the drawing actions, work without a suitable control. Returns whether a target
// was claimed. An unclaimed action with a handler keeps its enabled state, since its handler needs
// no target.
bool TCustomAction::UpdateFor(QWidget *control)
{
    if (control && HandlesTarget(control)) {
        UpdateTarget(control);
        return true;
    }
    if (HandlesTarget(nullptr)) {
        UpdateTarget(nullptr);
        return true;
    }
    if (!FOnExecute)
        setEnabled(false);
    return false;
}

bool TCustomAction::ExecuteFor(QWidget *control)
{
    if (FOnExecute)
        return false; // the handler ran on the trigger
    if (control && HandlesTarget(control)) {
        // The state may date from the last timer tick, so it is worked out again for this very
        // control before anything runs. A disabled action still returns true: the target was
        // claimed, and the null attempt below must not follow.
        UpdateTarget(control);
        if (isEnabled())
            ExecuteTarget(control);
        return true;
    }
    if (HandlesTarget(nullptr)) {
        UpdateTarget(nullptr);
        if (isEnabled())
            ExecuteTarget(nullptr);
        return true;
    }
    return false;
}

// Copies the looks alone; handler, checked, enabled and visible state stay with the destination.
// Between two custom actions SetHint also sets the tool tip and status text, so these are copied
// directly just in the other case.
void CopyActionAppearance(const QAction *source, QAction *destination)
{
    if (!source || !destination)
        return;
    destination->setText(source->text());
    destination->setShortcut(source->shortcut());
    auto *from = qobject_cast<const TCustomAction *>(source);
    auto *to = qobject_cast<TCustomAction *>(destination);
    if (from && to) {
        to->SetHint(from->Hint());
        to->SetImageIndex(from->ImageIndex());
        to->SetHelpContext(from->HelpContext());
    } else {
        destination->setToolTip(source->toolTip());
        destination->setStatusTip(source->statusTip());
    }
}

// ================================================================================== following

TQXAction::TQXAction(QObject *parent)
    : TCustomAction(parent)
{
}

TQXAction::~TQXAction()
{
    // The connections must go before the members do: QObject's own destructor would cut them
    // later, when the snapshot is already destroyed.
    disconnect(FChanged);
    disconnect(FDestroyed);
}

// Records the state of an action for later comparison. A plain QAction has no hint, help context,
// image index or handler, so those fields keep their defaults.
TQXAction::TSnapshot TQXAction::Take(const QAction *action)
{
    TSnapshot s;
    s.Caption = action->text();
    s.Checked = action->isChecked();
    s.Enabled = action->isEnabled();
    s.Visible = action->isVisible();
    s.ShortCut = action->shortcut();
    if (auto *custom = qobject_cast<const TCustomAction *>(action)) {
        s.Hint = custom->Hint();
        s.HelpContext = custom->HelpContext();
        s.ImageIndex = custom->ImageIndex();
        s.OnExecute = custom->OnExecute();
    }
    return s;
}

void TQXAction::SetAction(QAction *action)
{
    if (action == FAction)
        return;
    disconnect(FChanged);
    disconnect(FDestroyed);
    FAction = action;
    // Ending the link leaves the own properties as they are; just the snapshot goes.
    if (!action) {
        FLink.reset();
        return;
    }
    if (!FLink)
        FLink = std::make_unique<TSnapshot>();
    FChanged = connect(action, &QAction::changed, this, &TQXAction::FollowedChanged);
    // By the time destroyed arrives, only the QObject part of the followed action is left, so
    // nothing is read from it here. The values taken over before remain.
    FDestroyed = connect(action, &QObject::destroyed, this, [this] {
        disconnect(FChanged);
        disconnect(FDestroyed);
        FAction = nullptr;
        FLink.reset();
    });
    // First the unset properties are filled, then the source's state is recorded as the base that
    // FollowedChanged compares with.
    CopyDefaults();
    *FLink = Take(action);
}

void TQXAction::Loaded()
{
    // While Loading is set, CopyDefaults does nothing, so that stored properties can still arrive.
    // The copy is made up for here, and it works only once the flag is cleared.
    Loading = false;
    if (FAction) {
        CopyDefaults();
        *FLink = Take(FAction);
    }
}

void TQXAction::CopyDefaults()
{
    // Fills just what still has its initial value: empty texts, help context 0, image index -1,
    // unchecked, enabled, visible, no handler. An own caption therefore survives linking, while an
    // empty one takes the source's.
    auto *source = qobject_cast<TCustomAction *>(FAction.data());
    if (Loading || !source)
        return;
    if (text().isEmpty())
        setText(source->text());
    if (!isChecked() && source->isChecked()) {
        // Qt ignores setChecked on an action that is not checkable, so this has to come first.
        setCheckable(true);
        setChecked(true);
    }
    // The state can only go from enabled to disabled here; an action that is already disabled is
    // not switched on by its source.
    if (isEnabled())
        setEnabled(source->isEnabled());
    if (HelpContext() == 0)
        SetHelpContext(source->HelpContext());
    if (Hint().isEmpty())
        SetHint(source->Hint());
    if (ImageIndex() == -1)
        SetImageIndex(source->ImageIndex());
    if (shortcut().isEmpty())
        setShortcut(source->shortcut());
    if (isVisible())
        setVisible(source->isVisible());
    if (!OnExecute() && source->OnExecute())
        SetOnExecute(source->OnExecute());
}

void TQXAction::FollowedChanged()
{
    if (!FLink || !qobject_cast<TCustomAction *>(FAction.data()))
        return;
    // A copy, because the snapshot is overwritten before the comparisons. A property is taken over
    // when the source changed it and the own value still equals the source's old one. If the
    // source's caption goes from "A" to "B", an own "A" becomes "B", but an own "X" stays.
    const TSnapshot before = *FLink;
    const TSnapshot now = Take(FAction);
    // Store first: the own changes below may come back through a chain of followers.
    *FLink = now;
    if (now.Caption != before.Caption && text() == before.Caption)
        setText(now.Caption);
    if (now.Checked != before.Checked && isChecked() == before.Checked) {
        // An action that was already checkable stays so when the source is unchecked; otherwise it
        // would lose its check mark for good.
        setCheckable(isCheckable() || now.Checked);
        setChecked(now.Checked);
    }
    if (now.Enabled != before.Enabled && isEnabled() == before.Enabled)
        setEnabled(now.Enabled);
    if (now.HelpContext != before.HelpContext && HelpContext() == before.HelpContext)
        SetHelpContext(now.HelpContext);
    if (now.Hint != before.Hint && Hint() == before.Hint)
        SetHint(now.Hint);
    if (now.ImageIndex != before.ImageIndex && ImageIndex() == before.ImageIndex)
        SetImageIndex(now.ImageIndex);
    if (now.ShortCut != before.ShortCut && shortcut() == before.ShortCut)
        setShortcut(now.ShortCut);
    if (now.Visible != before.Visible && isVisible() == before.Visible)
        setVisible(now.Visible);
    if (now.OnExecute != before.OnExecute && OnExecute() == before.OnExecute)
        SetOnExecute(now.OnExecute);
}

// ================================================================================== edit actions

TEditExAction::TEditExAction(TEditOp op, QObject *parent)
    : TCustomAction(parent), FOp(op)
{
}

// Sends an edit command to the current drawing window when the control is neither an edit control
// nor a drawing. Catalogue lists and the diagnostics list are not edit kinds either, so they keep
// the command just while no drawing window can take the focus.
TActionTargets TEditExAction::RedirectToDrawWindow(QWidget *target) const
{
    TActionTargets t = TActionTargets::Of(target);
    if (!t.IsEditKind() && !t.Draw)
        if (TDrawWindowTarget *window = FocusableDrawWindow()) {
            t = TActionTargets();
            t.Draw = window;
        }
    return t;
}

// Differs from the base in sending text boxes and combo boxes on to the drawing too, because redo
// is offered for tables and drawings alone.
TActionTargets TEditExRedo::RedirectToDrawWindow(QWidget *target) const
{
    TActionTargets t = TActionTargets::Of(target);
    if (!t.Is(TTargetKind::TableEditor) && !t.Is(TTargetKind::Table) && !t.Draw)
        if (TDrawWindowTarget *window = FocusableDrawWindow()) {
            t = TActionTargets();
            t.Draw = window;
        }
    return t;
}

// The first rule that applies decides, so the order matters: special operations and list kinds
// come before the general rules at the end.
bool TEditExAction::HandlesByRules(const TActionTargets &t) const
{
    const bool basic = IsCopyFamily() || FOp == TEditOp::Cut || FOp == TEditOp::Paste || FOp == TEditOp::Delete ||
                       FOp == TEditOp::Undo;
    if (t.Draw && FOp == TEditOp::SelectAll)
        return true;
    // No focus is asked for here, unlike the general rules for edit controls below.
    if (FOp == TEditOp::EditReplacer)
        return qobject_cast<TCustomQXEdit *>(t.Control) || t.Is(TTargetKind::TableEditor);
    if (t.Is(TTargetKind::CatTreeList)) {
        // The tree takes insert, copy, cut, paste and delete. Other operations, such as undo, are
        // refused here and do not reach the general rules.
        if (FOp == TEditOp::InsRow || IsCopyFamily() || FOp == TEditOp::Cut)
            return true;
        return FOp == TEditOp::Paste || FOp == TEditOp::Delete;
    }
    if (t.Is(TTargetKind::ErrList))
        return IsCopyFamily();
    if (FOp == TEditOp::InsRow) {
        if (t.Is(TTargetKind::CatListBox))
            return true;
        return t.Is(TTargetKind::TableEditor) || t.Is(TTargetKind::Table);
    }
    if (FOp == TEditOp::TextEditor)
        return t.Is(TTargetKind::TextBox) || t.Is(TTargetKind::TableEditor);
    // Keeps operations such as search, sort or format from being claimed by a drawing, which the
    // next test would accept for anything.
    if (!basic)
        return t.IsEditKind() && t.Focused();
    if (t.Draw)
        return true;
    return t.IsEditKind() && t.Focused();
}

bool TEditExAction::HandlesTarget(QWidget *target)
{
    const TActionTargets t = RedirectToDrawWindow(target);
    // Redo has its own rule, matching its own redirection: a drawing, or a table that has the
    // focus.
    if (FOp == TEditOp::Redo)
        return t.Draw || ((t.Is(TTargetKind::TableEditor) || t.Is(TTargetKind::Table)) && t.Focused());
    return HandlesByRules(t);
}

// Sets enabled and returns true when a rule exists; for other operations it returns false and
// leaves the value the caller passed in.
bool TEditExAction::EnabledByRules(const TActionTargets &t, bool &enabled) const
{
    const TTargetKind kind = t.Kind();
    if (kind == TTargetKind::CatTreeList) {
        switch (FOp) {
        case TEditOp::Copy: enabled = t.State(TTargetState::CanCopy); break;
        case TEditOp::Cut: enabled = t.State(TTargetState::CanCut); break;
        case TEditOp::Paste: enabled = t.State(TTargetState::CanPaste); break;
        case TEditOp::Delete: enabled = t.State(TTargetState::CanDelete); break;
        // Select all and insert row end up here too; UpdateTarget decides insert row itself and
        // does not come this way for it.
        default: enabled = false;
        }
        return true;
    }
    if (kind == TTargetKind::ErrList) {
        enabled = FOp == TEditOp::Copy && t.State(TTargetState::HasDiagnostics);
        return true;
    }
    switch (FOp) {
    case TEditOp::TextEditor:
        enabled = kind == TTargetKind::TextBox || kind == TTargetKind::TableEditor;
        return true;
    case TEditOp::SelectAll:
        enabled = t.Draw ? t.Draw->HasObjects() : t.State(TTargetState::HasText);
        return true;
    case TEditOp::Cut:
    case TEditOp::Delete:
        // A drawing decides for itself. Text boxes and table editors must be writable and have a
        // selection, a combo box just needs the selection, and a table uses its ability to copy as
        // the sign that something is selected.
        if (t.Draw)
            enabled = t.Draw->CanDeleteSelection();
        else if (kind == TTargetKind::TextBox || kind == TTargetKind::TableEditor)
            enabled = !t.State(TTargetState::ReadOnly) && t.State(TTargetState::HasSelection);
        else if (kind == TTargetKind::ComboBox)
            enabled = t.State(TTargetState::HasSelection);
        else if (kind == TTargetKind::Table)
            enabled = !t.State(TTargetState::ReadOnly) && t.State(TTargetState::CanCopy);
        else
            enabled = false;
        return true;
    case TEditOp::Copy:
        if (t.Draw)
            enabled = t.Draw->CanCopy();
        else if (kind == TTargetKind::Table)
            enabled = t.State(TTargetState::CanCopy);
        else
            enabled = (kind == TTargetKind::TextBox || kind == TTargetKind::ComboBox || kind == TTargetKind::TableEditor) &&
                      t.State(TTargetState::HasSelection);
        return true;
    case TEditOp::Paste:
        // Stands before the clipboard test, so that a clipboard without text does not by itself
        // disable pasting into a drawing.
        if (t.Draw) {
            enabled = t.Draw->CanPaste();
            return true;
        }
        enabled = false;
        if (!ClipboardHasText())
            return true;
        if (kind == TTargetKind::TextBox || kind == TTargetKind::TableEditor)
            enabled = !t.State(TTargetState::ReadOnly);
        else if (kind == TTargetKind::ComboBox)
            enabled = t.State(TTargetState::Typeable);
        else if (kind == TTargetKind::Table)
            enabled = t.State(TTargetState::CanPaste);
        return true;
    default: return false;
    }
}

void TEditExAction::UpdateTarget(QWidget *target)
{
    const TActionTargets t = RedirectToDrawWindow(target);
    const TTargetKind kind = t.Kind();
    const bool tableKind = kind == TTargetKind::Table || kind == TTargetKind::TableEditor;
    // Starts from the present state, so operations that decide nothing below, such as the phrase
    // actions, keep it.
    bool enabled = isEnabled();
    switch (FOp) {
    case TEditOp::EditReplacer: enabled = t.State(TTargetState::HasReplacer); break;
    case TEditOp::Undo:
        if (t.Draw)
            enabled = t.Draw->CanUndo();
        else if (kind == TTargetKind::Table)
            enabled = !t.State(TTargetState::ReadOnly) && t.State(TTargetState::CanUndo);
        else
            enabled = (kind == TTargetKind::TextBox || kind == TTargetKind::ComboBox || kind == TTargetKind::TableEditor) &&
                      t.State(TTargetState::CanUndo);
        break;
    case TEditOp::Redo:
        if (t.Draw)
            enabled = t.Draw->CanRedo();
        else
            enabled = tableKind && !t.State(TTargetState::TableReadOnly) && t.State(TTargetState::CanRedo);
        break;
    case TEditOp::Var:
        enabled = qobject_cast<TCustomQXEdit *>(t.Control) && t.State(TTargetState::HasVariables);
        break;
    case TEditOp::Search:
    case TEditOp::SearchNext:
        // An open table editor can always be searched, but a table needs rows. Replace further
        // down asks for write access as well.
        enabled = kind == TTargetKind::TableEditor || (kind == TTargetKind::Table && t.State(TTargetState::HasRows));
        break;
    case TEditOp::Replace:
        enabled = (kind == TTargetKind::TableEditor && !t.State(TTargetState::TableReadOnly)) ||
                  (kind == TTargetKind::Table && !t.State(TTargetState::ReadOnly) && t.State(TTargetState::HasRows));
        break;
    case TEditOp::InsRow:
        if (kind == TTargetKind::CatListBox || kind == TTargetKind::CatTreeList)
            enabled = t.State(TTargetState::CanInsert);
        else
            enabled = tableKind && t.State(TTargetState::CanInsert) && !t.State(TTargetState::TableReadOnly);
        break;
    case TEditOp::DelRow:
        // All conditions must hold: the table permits deleting rows, it is writable, and the
        // selection stays within one row.
        enabled = tableKind && t.State(TTargetState::MayDeleteRows) && !t.State(TTargetState::TableReadOnly) &&
                  t.State(TTargetState::SelectionInOneRow);
        break;
    case TEditOp::Sort: enabled = tableKind && t.State(TTargetState::Sortable) && t.State(TTargetState::SeveralRows); break;
    case TEditOp::Format: enabled = tableKind && t.State(TTargetState::Formattable); break;
    case TEditOp::TabPrint: enabled = tableKind && t.State(TTargetState::HasData); break;
    case TEditOp::WebSearch:
    case TEditOp::InternetCall:
        // The kind is tested first, so the text is read from text boxes and table editors alone. A
        // text of nothing but blanks counts as empty.
        enabled = (kind == TTargetKind::TextBox || kind == TTargetKind::TableEditor) &&
                  !t.Target->TargetText().trimmed().isEmpty();
        break;
    case TEditOp::CatPhrase: enabled = false; break;
    case TEditOp::Phrase:
    case TEditOp::SearchInPhrases: break;
    default: EnabledByRules(t, enabled); break;
    }
    setEnabled(enabled);
}

void TEditExAction::ExecuteTarget(QWidget *target)
{
    // The same redirection as in UpdateTarget, so the command runs on the target the enabled state
    // was worked out for.
    const TActionTargets t = RedirectToDrawWindow(target);
    TActionTarget *control = t.Target;
    // After a redirection to a drawing there is no control; commands without a drawing counterpart
    // then do nothing instead of reaching a null pointer.
    auto run = [control](TTargetCommand command) {
        if (control)
            control->TargetExecute(command);
    };
    switch (FOp) {
    case TEditOp::Copy:
        if (t.Draw)
            t.Draw->Copy();
        else
            run(TTargetCommand::Copy);
        break;
    case TEditOp::Cut:
        if (t.Draw)
            t.Draw->Cut();
        else
            run(TTargetCommand::Cut);
        break;
    case TEditOp::Paste:
        if (t.Draw)
            t.Draw->Paste();
        else
            run(TTargetCommand::Paste);
        break;
    case TEditOp::Delete:
        if (t.Draw) {
            // The redirection can aim this at the drawing while the focus is elsewhere. Without
            // the test, deleting in another control would clear the selected drawing objects.
            if (t.Draw->HasFocus())
                t.Draw->Clear();
        } else {
            // The catalogue tree gets the command that asks first; edit controls delete at once.
            run(t.Is(TTargetKind::CatTreeList) ? TTargetCommand::DeleteAsking : TTargetCommand::Delete);
        }
        break;
    case TEditOp::Undo:
        if (t.Draw)
            t.Draw->Undo();
        else
            run(TTargetCommand::Undo);
        break;
    case TEditOp::Redo:
        if (t.Draw)
            t.Draw->Redo();
        else
            run(TTargetCommand::Redo);
        break;
    case TEditOp::SelectAll:
        if (t.Draw)
            t.Draw->SelectAll();
        else
            run(TTargetCommand::SelectAll);
        break;
    case TEditOp::TextEditor: run(TTargetCommand::TextEditor); break;
    case TEditOp::Var: run(TTargetCommand::ShowVariables); break;
    case TEditOp::Search: run(TTargetCommand::Search); break;
    case TEditOp::SearchNext: run(TTargetCommand::SearchNext); break;
    case TEditOp::Replace: run(TTargetCommand::Replace); break;
    case TEditOp::InsRow: run(TTargetCommand::InsertRow); break;
    case TEditOp::DelRow: run(TTargetCommand::DeleteRow); break;
    case TEditOp::Sort: run(TTargetCommand::Sort); break;
    case TEditOp::Format: run(TTargetCommand::Format); break;
    case TEditOp::TabPrint: run(TTargetCommand::Print); break;
    case TEditOp::WebSearch:
    case TEditOp::InternetCall: {
        if (!control)
            break;
        // The selection goes first; if it is empty or blank, the whole text is used. Both uses get
        // it trimmed.
        QString text = control->TargetSelectedText();
        if (text.trimmed().isEmpty())
            text = control->TargetText();
        if (FOp == TEditOp::WebSearch)
            OpenWebSearch(text.trimmed(), false);
        else
            StartInternetCall(text.trimmed());
        break;
    }
    default: break; // the replacer and the phrase actions have no effect
    }
}

// ================================================================================== inert and pull-down

bool TEditSpellCommon::HandlesTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    return t.Is(TTargetKind::TextBox) || t.Is(TTargetKind::TableEditor) || t.Is(TTargetKind::Table);
}

bool TExcelExportAction::HandlesTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    return t.Is(TTargetKind::TableEditor) || t.Is(TTargetKind::Table);
}

bool TEditPullDown::HandlesTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    return qobject_cast<TCustomQXEdit *>(target) || qobject_cast<TQXComboBox *>(target) ||
           t.Is(TTargetKind::TableEditor) || t.Draw;
}

void TEditPullDown::UpdateTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    if (!t.Draw)
        setEnabled(t.State(TTargetState::CanPullDown));
}

void TEditPullDown::ExecuteTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    if (t.Draw)
        t.Draw->PullDown();
    else if (t.Target)
        t.Target->TargetExecute(TTargetCommand::PullDown);
}

// ================================================================================== catalogue list editors

TEditKatLBAction::TEditKatLBAction(TKatLBOp op, QObject *parent)
    : TCustomAction(parent), FOp(op)
{
}

bool TEditKatLBAction::HandlesTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    // The focus is required, so these editing commands do not reach a list that is merely visible.
    return (t.Is(TTargetKind::CatListBox) || t.Is(TTargetKind::CatTreeList)) && t.Focused();
}

void TEditKatLBAction::UpdateTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    const bool tree = t.Is(TTargetKind::CatTreeList);
    switch (FOp) {
    case TKatLBOp::Ok:
    // The two list kinds are asked different things: a tree must have an edit in progress, while a
    // list box just needs items.
    case TKatLBOp::Cancel: setEnabled(t.State(tree ? TTargetState::Editing : TTargetState::HasItems)); break;
    case TKatLBOp::Delete: setEnabled(t.State(TTargetState::CanDelete)); break;
    case TKatLBOp::SelectAll:
        // Trees are not asked for multiple selection; a list box must allow it, or there would be
        // no way to select everything.
        setEnabled(t.State(TTargetState::HasItems) && (tree || t.State(TTargetState::MultiSelect)));
        break;
    case TKatLBOp::Open: setEnabled(t.State(TTargetState::CanOpen)); break;
    case TKatLBOp::Save: setEnabled(t.State(TTargetState::CanSave)); break;
    case TKatLBOp::Insert: setEnabled(t.State(TTargetState::CanInsert)); break;
    }
}

void TEditKatLBAction::ExecuteTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    if (!t.Target)
        return;
    switch (FOp) {
    case TKatLBOp::Ok: t.Target->TargetExecute(TTargetCommand::Ok); break;
    case TKatLBOp::Cancel: t.Target->TargetExecute(TTargetCommand::Cancel); break;
    case TKatLBOp::Delete: t.Target->TargetExecute(TTargetCommand::DeleteAsking); break;
    case TKatLBOp::SelectAll: t.Target->TargetExecute(TTargetCommand::SelectAll); break;
    case TKatLBOp::Open: t.Target->TargetExecute(TTargetCommand::Open); break;
    case TKatLBOp::Save: t.Target->TargetExecute(TTargetCommand::Save); break;
    case TKatLBOp::Insert: t.Target->TargetExecute(TTargetCommand::InsertRow); break;
    }
}

// ================================================================================== drawing actions

TDrawAction::TDrawAction(TDrawOp op, QObject *parent)
    : TCustomAction(parent), FOp(op)
{
}

// A plot preview keeps its commands and does not pass them to the drawing behind it. For other
// controls the drawing window takes over, but the picture window role is carried along so that
// UpdateTarget can still look at its picture.
TActionTargets TDrawAction::RedirectToDrawWindow(QWidget *target) const
{
    TActionTargets t = TActionTargets::Of(target);
    if (!t.Draw && !t.Plot)
        if (TDrawWindowTarget *window = FocusableDrawWindow()) {
            const TActionTargets original = t;
            t = TActionTargets();
            t.Draw = window;
            t.Picture = original.Picture;
        }
    return t;
}

namespace {
// The operations that need nothing but a picture and therefore also work in a plain picture
// window.
bool IsPictureOp(TDrawOp op)
{
    return op == TDrawOp::Plot || op == TDrawOp::CopyEMF || op == TDrawOp::EMFWMFSave || op == TDrawOp::DXFDWGSave;
}
} // namespace

// The kinds are tried in order. A plot preview offers a fixed set of operations; a picture window,
// or an open context menu of one, offers the picture operations alone; whatever is left goes to
// the drawing window.
bool TDrawAction::HandlesUnguarded(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    if (t.Plot) {
        switch (FOp) {
        case TDrawOp::ZoomIn:
        case TDrawOp::ZoomValue:
        case TDrawOp::ZoomOut:
        case TDrawOp::ZoomAll:
        case TDrawOp::Repaint:
        case TDrawOp::Plot:
        case TDrawOp::PlotPrev:
        case TDrawOp::PlotFormat:
        case TDrawOp::EditLayers:
        case TDrawOp::EditLabels: return true;
        default: return false;
        }
    }
    if (t.Picture || DrawingActionServices().ContextMenuPictureWindow())
        return IsPictureOp(FOp);
    TDrawWindowTarget *window = t.Draw ? t.Draw : FocusableDrawWindow();
    if (!window)
        return false;
    // Going back to the previous zoom is not claimed while there is none, which lets UpdateFor
    // disable the action.
    return FOp != TDrawOp::ZoomPrev || window->HasPrevScale();
}

bool TDrawAction::HandlesTarget(QWidget *target)
{
    // This runs on every tick of the dispatcher's timer, and an exception must not travel into
    // Qt's event loop. A failing look-up counts as not handled.
    try {
        return HandlesUnguarded(target);
    } catch (...) {
        return false;
    }
}

void TDrawAction::UpdateTarget(QWidget *target)
{
    const TActionTargets t = RedirectToDrawWindow(target);
    // Operations without a case below, such as zooming, are enabled as soon as the target is
    // claimed.
    bool enabled = true;
    if (t.Draw) {
        TDrawWindowTarget *w = t.Draw;
        TDrawingPictureTarget *picture = w->Picture();
        switch (FOp) {
        case TDrawOp::Plot: enabled = picture != nullptr; break;
        case TDrawOp::PlotPrev: enabled = picture && (picture->CanPlot() || picture->PlotDataHasPages()); break;
        case TDrawOp::PlotFormat: enabled = picture && picture->CanPlotFormat(); break;
        case TDrawOp::EditLayers: enabled = picture && picture->CanEditLayers(); break;
        case TDrawOp::EditLabels: enabled = picture && picture->CanEditLabels(); break;
        case TDrawOp::EditProperties: enabled = w->HasProperties(); break;
        case TDrawOp::ChangeLayer: enabled = w->CanChangeLayer(); break;
        case TDrawOp::Group: enabled = w->CanGroup(); break;
        case TDrawOp::UnGroup: enabled = w->CanUnGroup(); break;
        case TDrawOp::MirrorL:
        case TDrawOp::MirrorR:
        case TDrawOp::MirrorT:
        case TDrawOp::MirrorB: enabled = w->CanMirror(); break;
        case TDrawOp::NextTop: enabled = w->CanCopyToNextStorey(); break;
        case TDrawOp::NextLeft:
        case TDrawOp::NextRight: enabled = w->CanCopySideways(); break;
        default: break;
        }
    } else if (t.Plot) {
        switch (FOp) {
        case TDrawOp::Plot: enabled = t.Plot->CanPlot(); break;
        case TDrawOp::PlotFormat: enabled = t.Plot->CanFormat(); break;
        case TDrawOp::EditLayers: enabled = t.Plot->CanEditLayers(); break;
        case TDrawOp::EditLabels: enabled = t.Plot->CanEditLabels(); break;
        case TDrawOp::EditLayerProperties: enabled = false; break;
        default: break;
        }
    }
    // Replaces the result from above for the picture operations: the window of an open context
    // menu is asked first, then the target picture window. With neither of them the earlier result
    // stands.
    if (IsPictureOp(FOp)) {
        if (TPictureWindowTarget *context = DrawingActionServices().ContextMenuPictureWindow())
            enabled = context->Picture() != nullptr;
        else if (t.Picture)
            enabled = t.Picture->Picture() != nullptr;
    }
    if (FOp == TDrawOp::NextBottom)
        enabled = false;
    setEnabled(enabled);
}

void TDrawAction::ExecuteTarget(QWidget *target)
{
    const TActionTargets t = RedirectToDrawWindow(target);
    // Export finds its own picture and ends here, so the branches below need not deal with the two
    // file formats.
    if (FOp == TDrawOp::DXFDWGSave || FOp == TDrawOp::EMFWMFSave) {
        Export(t);
        return;
    }
    // The picture of the drawing window, else of the context menu's picture window, else of the
    // target picture window.
    TDrawingPictureTarget *picture = nullptr;
    if (t.Draw)
        picture = t.Draw->Picture();
    else if (TPictureWindowTarget *context = DrawingActionServices().ContextMenuPictureWindow())
        picture = context->Picture();
    else if (t.Picture)
        picture = t.Picture->Picture();
    if (t.Plot) {
        TPlotPreviewTarget *p = t.Plot;
        switch (FOp) {
        case TDrawOp::ZoomIn: p->ZoomIn(); break;
        case TDrawOp::ZoomOut: p->ZoomOut(); break;
        case TDrawOp::ZoomAll: p->ZoomAll(); break;
        // The cast is unchecked: an action with this operation must be a TDrawZoomValue. The
        // preview takes the value as it is, unlike the drawing window below.
        case TDrawOp::ZoomValue: p->SetScale(static_cast<TDrawZoomValue *>(this)->ZoomValue); break;
        case TDrawOp::Repaint: p->Repaint(); break;
        case TDrawOp::Plot:
            if (TDrawingPictureTarget *page = p->PagePicture()) {
                // The page is the current picture just while it is plotted; the scope restores the
                // former one even if plotting throws.
                TCurrentPictureScope current(page);
                page->Plot();
            }
            break;
        case TDrawOp::PlotPrev:
        case TDrawOp::PlotFormat: p->FormatDialog(); break;
        case TDrawOp::EditLayers:
            if (TDrawingPictureTarget *page = p->PagePicture())
                page->LayersDialog();
            break;
        case TDrawOp::EditLabels:
            if (TDrawingPictureTarget *page = p->PagePicture())
                page->LabelsDialog();
            break;
        default: break;
        }
        return;
    }
    // Handled before the drawing window is required, because the picture may come from a picture
    // window with no drawing at hand.
    if (FOp == TDrawOp::Plot || FOp == TDrawOp::CopyEMF) {
        if (!picture)
            return;
        if (FOp == TDrawOp::Plot)
            picture->Plot();
        else
            picture->CopyAsMetafileToClipboard(picture->HasSelection());
        return;
    }
    TDrawWindowTarget *w = t.Draw;
    if (!w)
        return;
    switch (FOp) {
    case TDrawOp::ZoomIn: w->ZoomIn(); break;
    case TDrawOp::ZoomOut: w->ZoomOut(); break;
    case TDrawOp::ZoomAll: w->ZoomAll(); break;
    case TDrawOp::ZoomValue: {
        const int value = static_cast<TDrawZoomValue *>(this)->ZoomValue;
        // The drawing's scale is the inverse: a value of 200 gives 0.5 and 50 gives 2. Zero, which
        // would divide by zero, and negative values are ignored.
        if (value > 0)
            w->SetScale(100.0 / value);
        break;
    }
    case TDrawOp::ZoomExt: w->ZoomToExtents(KExtentsMargin); break;
    case TDrawOp::ZoomWindow: w->StartZoomWindow(); break;
    case TDrawOp::ZoomDynamic: w->StartDynamicZoom(); break;
    case TDrawOp::Pan: w->StartPan(); break;
    case TDrawOp::ZoomPrev: w->ZoomPrev(); break;
    case TDrawOp::Repaint: w->Repaint(); break;
    case TDrawOp::PlotPrev: w->OpenPlotPreview(); break;
    case TDrawOp::PlotFormat:
        if (picture)
            picture->PlotFormatDialog();
        break;
    case TDrawOp::EditProperties: w->PropertiesDialog(); break;
    case TDrawOp::EditLayers: w->LayersDialog(); break;
    case TDrawOp::EditLabels: w->LabelsDialog(); break;
    case TDrawOp::ChangeLayer: w->ChangeLayer(); break;
    case TDrawOp::Group: w->Group(); break;
    case TDrawOp::UnGroup: w->UnGroup(); break;
    case TDrawOp::MirrorL: w->Mirror(TMirrorSide::Left); break;
    case TDrawOp::MirrorR: w->Mirror(TMirrorSide::Right); break;
    case TDrawOp::MirrorT: w->Mirror(TMirrorSide::Top); break;
    case TDrawOp::MirrorB: w->Mirror(TMirrorSide::Bottom); break;
    case TDrawOp::NextTop: w->CopyToNextStorey(); break;
    case TDrawOp::NextLeft: w->CopySideways(true); break;
    case TDrawOp::NextRight: w->CopySideways(false); break;
    default: break; // layer properties and the bottom copy do nothing
    }
    // The drawing keeps the keyboard after its commands.
    TVectPicture::FocusEditorWindow();
}

// Saves the picture in a CAD or metafile format under a name the user confirms. The steps build on
// each other: find the picture, propose a name, ask, export, remember the name for next time.
void TDrawAction::Export(const TActionTargets &t)
{
    TDrawingActionServices &services = DrawingActionServices();
    const bool dxf = FOp == TDrawOp::DXFDWGSave;
    TDrawingPictureTarget *picture = nullptr;
    if (t.Draw)
        picture = t.Draw->Picture();
    else if (TPictureWindowTarget *context = services.ContextMenuPictureWindow())
        picture = context->Picture();
    else if (t.Picture)
        picture = t.Picture->Picture();
    if (!picture)
        return;
    // A reference into the shared services, so the assignment at the end is what the next export
    // starts from. The two kinds of export remember their names separately.
    QString &remembered = dxf ? services.PF_DXFDWGFileName : services.PF_EMFWMFFileName;
    QString suffix;
    QString name = t.Draw ? AppendPictureNameToFileName(remembered, picture, &suffix) : remembered;
    TExportFormat format = dxf ? TExportFormat::DXF : TExportFormat::EMF;
    // The dialog may change both the name and the format. Cancelling leaves the remembered name
    // untouched.
    if (!services.SaveDialog(dxf, name, format))
        return;
    picture->Export(format, name);
    // The picture's own part is taken out again, or it would pile up with each export. If
    // "plan.dxf" was extended by "_A" to "plan_A.dxf", then "plan.dxf" is remembered. If the user
    // typed a name without that part, it is kept whole.
    if (!suffix.isEmpty()) {
        const qsizetype at = name.indexOf(suffix, 0, Qt::CaseInsensitive);
        if (at >= 0)
            name.remove(at, suffix.size());
    }
    remembered = name;
}

// ================================================================================== plot preview switches

TPlotPrevAction::TPlotPrevAction(bool pageNumbers, QObject *parent)
    : TCustomAction(parent), FPageNumbers(pageNumbers)
{
    setCheckable(true);
}

bool TPlotPrevAction::HandlesTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    // Needs the focus, plot data and a page set all at once; otherwise the switches are not
    // claimed and UpdateFor disables them.
    return t.Plot && t.Plot->HasFocus() && t.Plot->HasPlotData() && t.Plot->HasPageSet();
}

void TPlotPrevAction::UpdateTarget(QWidget *target)
{
    TPlotPreviewTarget *p = TActionTargets::Of(target).Plot;
    if (!p)
        return;
    // Page numbers can be switched only while pagination is on, though their check mark shows the
    // stored value either way.
    if (FPageNumbers) {
        setEnabled(p->Pagination());
        setChecked(p->PageNumbers());
    } else {
        setEnabled(true);
        setChecked(p->Pagination());
    }
}

void TPlotPrevAction::ExecuteTarget(QWidget *target)
{
    TPlotPreviewTarget *p = TActionTargets::Of(target).Plot;
    if (!p)
        return;
    // A trigger from a menu has toggled the check already; the switch takes the inverse of its own
    // value.
    const bool on = !(FPageNumbers ? p->PageNumbers() : p->Pagination());
    // Sets the check to the value the preview is about to get, whether or not the trigger has
    // toggled it before.
    setChecked(on);
    if (FPageNumbers)
        p->SetPageNumbers(on);
    else
        p->SetPagination(on);
    p->Repaint();
}

// ================================================================================== diagnostics list

TErrListAction::TErrListAction(TErrListOp op, QObject *parent)
    : TCustomAction(parent), FOp(op)
{
    // The three display switches start out checked; the first UpdateTarget replaces this with the
    // state of the list itself.
    if (op == TErrListOp::ShowCheckBox || op == TErrListOp::ShowHelpBtn || op == TErrListOp::ShowUnderline) {
        setCheckable(true);
        setChecked(true);
    }
}

// Claims the list without asking for the focus; UpdateTarget uses the focus to decide on the
// enabled state instead.
bool TErrListAction::HandlesTarget(QWidget *target) { return TActionTargets::Of(target).Is(TTargetKind::ErrList); }

void TErrListAction::UpdateTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    const bool focused = t.Focused();
    // The commands for a single row need the focus, diagnostics in the list and a focused row.
    const bool base = focused && t.State(TTargetState::HasDiagnostics) && t.State(TTargetState::HasFocusedRow);
    auto showSwitch = [&](TTargetState state) {
        setEnabled(focused && t.State(TTargetState::HasDiagnosticsSet));
        // Reading the check from the list on each update keeps the two together: the trigger
        // toggles the action, the list toggles its own setting, and the list's value wins.
        setChecked(t.State(state));
    };
    switch (FOp) {
    case TErrListOp::ShowCheckBox: showSwitch(TTargetState::ShowCheckBox); break;
    case TErrListOp::ShowHelpBtn: showSwitch(TTargetState::ShowHelpBtn); break;
    case TErrListOp::ShowUnderline: showSwitch(TTargetState::ShowUnderline); break;
    case TErrListOp::HelpItem: setEnabled(base && t.State(TTargetState::FocusedHasHelp)); break;
    case TErrListOp::CheckItem:
        setEnabled(base);
        if (base) {
            // Caption and image name what a click will do, not the present state, so a checked row
            // offers unchecking. With no usable row the last caption stays.
            const bool checked = t.State(TTargetState::FocusedChecked);
            setText(LoadNumberedText(checked ? KUncheckText : KCheckText));
            SetImageIndex(checked ? KUncheckImage : KCheckImage);
        }
        break;
    default: setEnabled(base); break;
    }
}

void TErrListAction::ExecuteTarget(QWidget *target)
{
    TActionTarget *list = TActionTargets::Of(target).Target;
    if (!list)
        return;
    switch (FOp) {
    case TErrListOp::ShowError: list->TargetExecute(TTargetCommand::ShowError); break;
    case TErrListOp::CopyError: list->TargetExecute(TTargetCommand::CopyRow); break;
    case TErrListOp::CopyWholeErrorList: list->TargetExecute(TTargetCommand::CopyAll); break;
    case TErrListOp::CheckItem: list->TargetExecute(TTargetCommand::ToggleChecked); break;
    case TErrListOp::HelpItem: list->TargetExecute(TTargetCommand::HelpItem); break;
    case TErrListOp::ShowCheckBox: list->TargetExecute(TTargetCommand::ToggleShowCheckBox); break;
    case TErrListOp::ShowHelpBtn: list->TargetExecute(TTargetCommand::ToggleShowHelpBtn); break;
    case TErrListOp::ShowUnderline: list->TargetExecute(TTargetCommand::ToggleShowUnderline); break;
    }
}

// ================================================================================== print preview

TPrintPrevAction::TPrintPrevAction(TPrintPrevOp op, QObject *parent)
    : TCustomAction(parent), FOp(op)
{
}

bool TPrintPrevAction::HandlesTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    return t.Is(TTargetKind::PrintPreview) && t.Focused();
}

void TPrintPrevAction::UpdateTarget(QWidget *target)
{
    const TActionTargets t = TActionTargets::Of(target);
    const bool data = t.State(TTargetState::HasPrintData);
    switch (FOp) {
    case TPrintPrevOp::PageUp:
    // Moving back needs a page before the current one, moving forward a page after it, so the
    // buttons grey out at either end of the document.
    case TPrintPrevOp::FirstPage: setEnabled(data && t.State(TTargetState::AfterFirstPage)); break;
    case TPrintPrevOp::PageDown:
    case TPrintPrevOp::LastPage: setEnabled(data && t.State(TTargetState::BeforeLastPage)); break;
    case TPrintPrevOp::Format: setEnabled(t.State(TTargetState::CanFormatPages)); break;
    case TPrintPrevOp::Print: setEnabled(t.State(TTargetState::CanPrintPages)); break;
    case TPrintPrevOp::GoToPage: setEnabled(true); break;
    }
}

void TPrintPrevAction::ExecuteTarget(QWidget *target)
{
    TActionTarget *preview = TActionTargets::Of(target).Target;
    if (!preview)
        return;
    switch (FOp) {
    case TPrintPrevOp::PageUp: preview->TargetExecute(TTargetCommand::PageUp); break;
    case TPrintPrevOp::PageDown: preview->TargetExecute(TTargetCommand::PageDown); break;
    case TPrintPrevOp::FirstPage: preview->TargetExecute(TTargetCommand::FirstPage); break;
    case TPrintPrevOp::LastPage: preview->TargetExecute(TTargetCommand::LastPage); break;
    case TPrintPrevOp::GoToPage: preview->TargetExecute(TTargetCommand::GoToPage); break;
    case TPrintPrevOp::Print: preview->TargetExecute(TTargetCommand::PrintPages); break;
    case TPrintPrevOp::Format: preview->TargetExecute(TTargetCommand::FormatPages); break;
    }
}

// ================================================================================== dispatcher

TActionDispatcher::TActionDispatcher(QObject *parent)
    : QObject(parent)
{
    // Focus changes alone are not enough: a selection, the clipboard or the undo list can change
    // without one, so the states are also polled 20 times a second.
    FIdle.setInterval(50);
    connect(&FIdle, &QTimer::timeout, this, &TActionDispatcher::UpdateActions);
    // Without an application object there are no focus signals and no timer is started; the states
    // then change just when UpdateActions is called directly.
    if (qApp) {
        connect(qApp, &QApplication::focusChanged, this, &TActionDispatcher::FocusChanged);
        FIdle.start();
    }
}

void TActionDispatcher::AddAction(TCustomAction *action)
{
    FActions.append(action);
    // The list and the lambda hold weak pointers, so an action may be deleted at any time by its
    // owner. The target is looked up at the moment of the trigger, and for a menu click that is
    // the control focused before the menu opened.
    connect(action, &QAction::triggered, this, [this, action = QPointer<TCustomAction>(action)] {
        if (action && !action->OnExecute())
            action->ExecuteFor(Control());
    });
}

QWidget *TActionDispatcher::Control() const { return EffectiveFocus(); }

void TActionDispatcher::FocusChanged(QWidget *, QWidget *now)
{
    // Losing the focus or moving into a menu or bar leaves the remembered control alone; this is
    // what lets menu commands reach it.
    if (now && !IsBarWidget(now))
        LastControl() = now;
    UpdateActions();
}

void TActionDispatcher::UpdateActions()
{
    // Determined once, so all actions of a pass are judged by the same control.
    QWidget *control = Control();
    for (const QPointer<TCustomAction> &action : std::as_const(FActions))
        if (action)
            action->UpdateFor(control);
    if (TDrawingActions *drawing = DrawingActions())
        drawing->UpdateActions();
}

// ================================================================================== window handlers

int CloseAllChildren(const std::function<int()> &childCount, const std::function<void()> &closeFirst,
                     const std::function<void()> &processEvents)
{
    // Failures are counted over the whole run and not reset by a success. The loop ends when no
    // child is left or the failures reach the number still open. With three children that all
    // refuse, it stops after three attempts; if two close and the last refuses, it also makes
    // three.
    int attempts = 0;
    int failures = 0;
    for (;;) {
        const int before = childCount();
        if (before == 0 || failures >= before)
            break;
        ++attempts;
        try {
            // An exception while closing does not stop the others; it counts as a failure if the
            // number of children stays the same.
            closeFirst();
        } catch (...) {
        }
        // A window may be removed only when pending events are handled, so they run before the
        // children are counted again.
        if (processEvents)
            processEvents();
        if (childCount() == before)
            ++failures;
    }
    return attempts;
}
