/*
 * Opens catalogue windows through installable runner functions and turns their modal results into
 * a chosen symbol. A public run fixes the display mode and the first window. Control then passes
 * to a runner and, while the user keeps switching, back and forth between the simple and the
 * extended window. The chain's in-dialog flags are raised only while a runner is active. The
 * manager dialog works separately on its own copy of a selection and hands it to the caller's list
 * on OK.
 */
#include "catalogue/modules/CatDlg.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QList>
#include <QPair>

const QString &CatNoValueMarker()
{
    static const QString marker = QStringLiteral("\n\n");
    return marker;
}

// One shared set, created empty at the first call. A runner that was not installed is an empty
// function, so callers test it before use.
TCatWindowRunners &CatWindowRunners()
{
    static TCatWindowRunners runners;
    return runners;
}

namespace {

// Every catalogue of the chain carries the in-dialog flag while a window runs; each gets its own
// previous value back, also when an exception passes.
class TInDialogScope {
public:
    explicit TInDialogScope(TCustomCat *cat)
    {
        // The limit of 1000 ends the walk even if the chain loops back on itself.
        for (TCustomCat *c = cat; c && FSaved.size() < 1000; c = c->GetNextCat()) {
            FSaved.append({c, c->GetInDialog()});
            c->SetInDialog(true);
        }
    }
    ~TInDialogScope()
    {
        // Restoring backwards matters when a catalogue was saved twice: with (A, false) then (A,
        // true), the earliest value, false, is written last.
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it)
            if (TCustomCat *c = it->first)
                c->SetInDialog(it->second);
    }
    TInDialogScope(const TInDialogScope &) = delete;
    TInDialogScope &operator=(const TInDialogScope &) = delete;

private:
    // Guarded pointers: a catalogue destroyed while its window runs becomes null and is skipped on
    // restoring.
    QList<QPair<QPointer<TCustomCat>, bool>> FSaved;
};

// Runs a window of the dialog from the symbol, the catalogues marked in a dialog meanwhile; a
// symbol chosen by OK or by the switch to the other window becomes the result.
TCatWindowRun RunCatWindow(TCatDlg &dlg, TCustomCat *cat,
                           const std::function<TCatWindowRun(TCatDlg &, const QString &)> &runner,
                           const QString &symbol, QString &result, bool &chosen)
{
    TCatWindowRun run;
    {
        // The inner block lowers the flags before the result is read, so a following window saves
        // and raises them afresh.
        const TInDialogScope inDialog(cat);
        run = runner(dlg, symbol.trimmed());
    }
    // A blank symbol never counts as chosen: OK with "  " leaves result as the caller set it.
    chosen = (run.ModalResult == KCatOk || run.ModalResult == KCatSwitchWindow) && !run.Symbol.trimmed().isEmpty();
    if (chosen)
        result = run.Symbol;
    return run;
}

// The switch between the windows: the extended one is remembered for selecting or viewing.
void SetExtendedWindow(TCustomCat *cat, bool extended)
{
    // Reads the mode that Run has set; in the edit modes nothing is remembered.
    if (cat->GetDisplayMode() == cdmSelectItem)
        cat->SetSelectEx(extended);
    else if (cat->GetDisplayMode() == cdmViewItems)
        cat->SetViewEx(extended);
}

} // namespace

// ------------------------------------------------------------------ TCatDlg

TByteSet TCatDlg::DefaultSearchFields()
{
    TByteSet fields{};
    for (int id : {0, 1, 3})
        ByteSetInclude(fields, quint8(id));
    return fields;
}

TCatDlg::TCatDlg(QObject *owner)
    : QObject(owner)
{
}

QPointer<TCustomLookUp> &TCatDlg::DefaultSearchFieldsLookUp()
{
    static QPointer<TCustomLookUp> fields;
    return fields;
}

// Own fields replace the defaults entirely instead of adding to them. Without either the list is
// empty, also after the default look-up was destroyed.
QList<TCatDlg::TSearchField> TCatDlg::OfferedSearchFields() const
{
    if (!SearchFieldsLookUp.isEmpty())
        return SearchFieldsLookUp;
    QList<TSearchField> fields;
    if (const TCustomLookUp *defaults = DefaultSearchFieldsLookUp().data())
        for (int i = 0; i < defaults->GetCount(); ++i)
            if (const TCustomLookUpItem *item = defaults->GetItem(i))
                fields.append({item->GetCaption(), item->GetId(), true});
    return fields;
}

TCatDlg::~TCatDlg()
{
    if (TCustomCat *cat = FCat) {
        // Each link is cleared only while it still names this dialog; one that another dialog has
        // taken over stays.
        if (cat->GetEditCatDlg() == this)
            cat->SetEditCatDlg(nullptr);
        if (cat->GetSelectCatDlg() == this)
            cat->SetSelectCatDlg(nullptr);
        if (cat->GetViewCatDlg() == this)
            cat->SetViewCatDlg(nullptr);
    }
}

QString TCatDlg::GetCaption() const
{
    if (!FCaption.isEmpty())
        return FCaption;
    const TCustomCat *cat = FCat;
    return cat ? cat->GetCaption() : QString();
}

QObject *TCatDlg::GetShownForm() const
{
    if (QObject *form = FShownForm.data())
        return form;
    // Asks for the dialogs' own forms only; GetShownForm here would search the chain again from
    // each neighbour.
    auto shownBy = [](const TCustomCat *cat) -> QObject * {
        for (const TCatDlg *dlg : {cat->GetEditCatDlg(), cat->GetSelectCatDlg(), cat->GetViewCatDlg()})
            if (dlg && dlg->OwnShownForm())
                return dlg->OwnShownForm();
        return nullptr;
    };
    const TCustomCat *cat = FCat;
    if (!cat)
        return nullptr;
    int guard = 0;
    for (const TCustomCat *c = cat->GetPrevCat(); c && guard < 1000; c = c->GetPrevCat(), ++guard)
        if (QObject *form = shownBy(c))
            return form;
    guard = 0;
    for (const TCustomCat *c = cat->GetNextCat(); c && guard < 1000; c = c->GetNextCat(), ++guard)
        if (QObject *form = shownBy(c))
            return form;
    return nullptr;
}

bool TCatDlg::Run(TCatDisplayMode first, TCatDisplayMode mode, bool extended, const QString &symbol, QString &result)
{
    // Set first, so that every early false return leaves the start symbol in result.
    result = symbol;
    TCustomCat *cat = FCat;
    if (!cat)
        return false;
    const TCatDisplayModeScope modes(cat, first);
    cat->SetDisplayMode(mode);
    // A window opened from inside a catalogue window is always the simple one.
    if (extended && !cat->GetInDialog())
        return ShowExtended(symbol, result);
    return ShowSimple(symbol, result);
}

bool TCatDlg::ExecuteEditAndSelect(const QString &symbol, QString &result)
{
    // ExecuteView reads this flag to pick its first window; the edit run itself asks for the
    // extended one regardless.
    if (TCustomCat *cat = FCat)
        cat->SetViewEx(true);
    return Run(cdmSelectItem, cdmEditandSelectItems, true, symbol, result);
}

bool TCatDlg::ExecuteEdit(const QString &symbol, QString &result)
{
    if (TCustomCat *cat = FCat)
        cat->SetViewEx(true);
    return Run(cdmSelectItem, cdmEditItems, true, symbol, result);
}

bool TCatDlg::ExecuteSelect(const QString &symbol, QString &result)
{
    const TCustomCat *cat = FCat;
    return Run(cdmViewItems, cdmSelectItem, cat && cat->GetSelectEx(), symbol, result);
}

bool TCatDlg::ExecuteView(const QString &symbol, QString &result)
{
    const TCustomCat *cat = FCat;
    return Run(cdmSelectItem, cdmViewItems, cat && cat->GetViewEx(), symbol, result);
}

bool TCatDlg::ShowSimple(const QString &symbol, QString &result)
{
    result = symbol;
    TCustomCat *cat = FCat;
    const auto &runner = SimpleRunner();
    if (!cat || !runner)
        return false;
    bool chosen = false;
    const TCatWindowRun run = RunCatWindow(*this, cat, runner, symbol, result, chosen);
    // Example: ExecuteSelect starts simple and the user switches on "A1". SelectEx becomes true,
    // the extended window starts on "A1", and its answer is the answer of the whole run.
    if (run.ModalResult == KCatSwitchWindow) {
        SetExtendedWindow(cat, true);
        // A copy, because the callee takes the start symbol by reference and writes to result.
        const QString start = result;
        return ShowExtended(start, result);
    }
    return chosen && run.ModalResult == KCatOk;
}

bool TCatDlg::ShowExtended(const QString &symbol, QString &result)
{
    result = symbol;
    TCustomCat *cat = FCat;
    const auto &runner = ExtendedRunner();
    if (!cat)
        return false;
    // Without an extended window the run falls back to the simple one, which fails in turn when it
    // has no runner either.
    if (!runner)
        return ShowSimple(symbol, result);
    // Cancel, or a window closed without a symbol, gives the start symbol back: the caller's
    // value stays as it was.
    bool chosen = false;
    const TCatWindowRun run = RunCatWindow(*this, cat, runner, symbol, result, chosen);
    // Happens whatever the modal result, and before a switch, so a simple window that follows
    // finds the items sorted again.
    if (cat->IsEditMode() && cat->HasCollection())
        cat->GetItems().Resort();
    if (run.ModalResult == KCatSwitchWindow) {
        SetExtendedWindow(cat, false);
        const QString start = result;
        return ShowSimple(start, result);
    }
    return chosen && run.ModalResult == KCatOk;
}

// ------------------------------------------------------------------ TCatManagerDlg

TCatManagerDlg::TCatManagerDlg(QObject *owner)
    : QObject(owner)
{
}

TCatManagerDlg::~TCatManagerDlg()
{
    if (TCustomCat *cat = FCat; cat && cat->GetCatManagerDlg() == this)
        cat->SetCatManagerDlg(nullptr);
}

// Only the old catalogue's link is undone here; the new catalogue is not told about this dialog.
void TCatManagerDlg::SetCat(TCustomCat *cat)
{
    if (TCustomCat *old = FCat; old && old != cat && old->GetCatManagerDlg() == this)
        old->SetCatManagerDlg(nullptr);
    FCat = cat;
}

QString TCatManagerDlg::GetCaption() const
{
    if (!FCaption.isEmpty())
        return FCaption;
    const TCustomCat *cat = FCat;
    return cat ? cat->GetCaption() : QString();
}

// Keeps the pointer as well as a copy of the list. The target must stay alive until Execute has
// run or another target is set; null empties the selection.
void TCatManagerDlg::SetSelection(QStringList *target)
{
    FTarget = target;
    FSelection = target ? *target : QStringList();
}

bool TCatManagerDlg::Execute()
{
    const auto &runner = CatWindowRunners().Manager;
    if (!FCat || !runner)
        return false;
    // The window edits FSelection in place, so this copy undoes the edits on any result but OK.
    // The caller's list is untouched until then.
    const QStringList before = FSelection;
    const TCatWindowRun run = runner(*this);
    if (run.ModalResult != KCatOk) {
        FSelection = before;
        return false;
    }
    // Written before the callback, which therefore already sees the new list.
    if (FTarget)
        *FTarget = FSelection;
    // OK without a single symbol (empty or the marker) still returns true, but the callback is not
    // called.
    if (!run.Symbol.isEmpty() && run.Symbol != CatNoValueMarker() && Callback)
        Callback(run.Symbol);
    return true;
}
