/*
 * Runs the modal find and replace dialogs over a search engine object that holds the options,
 * texts and histories. ExecuteFind and ExecuteReplace build a dialog on the stack and pass it to
 * RunDialog, which fills the controls from the engine, shows the window and writes the controls
 * back unless it was cancelled. The replace dialog derives from the find dialog: the base builds
 * the common layout, and the derived constructor adds its own controls to it by position. The
 * search itself is not done here; the caller learns from the returned result and the engine's
 * flags what was asked for.
 */
#include "tables/gui/SearchDialogs.h"

#include "controls/gui/edits/QXControls.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"
#include "tables/SearchReplaceEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int KFindHelp = 62060;
constexpr int KReplaceHelp = 62070;
constexpr int KComboMinWidth = 280;
constexpr qint64 KFromTableEnd = 3438;
constexpr qint64 KFromTableStart = 3439;

QString Text(qint64 number) { return LoadNumberedText(number); }

template <class W> W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// NoInsert keeps Enter from adding the typed text to the list on its own; entries come in through
// SetItems only, so the list stays equal to the history.
TQXComboBox *MakeCombo(QWidget *parent, const char *name, const QString &hint)
{
    auto *combo = Named(new TQXComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(KComboMinWidth);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = combo->font();
    bold.setBold(true);
    combo->setFont(bold);
    combo->setToolTip(hint);
    return combo;
}

// The edit text is set last because filling an empty combo selects its first item and would
// overwrite the text. Callers must pass a text that was read before the call, as clear() drops the
// current one.
void SetItems(TQXComboBox *combo, const QStringList &items, const QString &text)
{
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

QStringList ItemsOf(const TQXComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// ------------------------------------------------------------------------------------ find dialog

TF_Search::TF_Search(QObject *owner) : TF_Search(owner, false) {}

TF_Search::TF_Search(QObject *owner, bool replace) : TdxBar_Form(owner)
{
    setObjectName(replace ? QStringLiteral("F_SearchReplace") : QStringLiteral("F_Search"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    Build(replace);
    setFixedSize(439, replace ? 250 : 201);
    // Centred on the screen unless the settings keep a place.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    LoadFormPosition(this, skUserVersion);
}

// Builds the controls both dialogs share; the flag mostly picks other texts and names. The order
// in the outer layout matters: the text grid is item 0, the option groups item 1 and the button
// row item 2, and the replace dialog's constructor fetches items 0 and 2 by these numbers.
void TF_Search::Build(bool replace)
{
    SetHelpContext(this, replace ? KReplaceHelp : KFindHelp);
    setWindowTitle(Text(replace ? 4411 : 4410));
    setToolTip(replace ? QString() : Text(4437));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(5);
    auto *texts = new QGridLayout;
    texts->setHorizontalSpacing(6);
    texts->setVerticalSpacing(4);
    Label1 = Named(new QLabel(Text(4412), this), "Label1");
    CB_OldStringS = MakeCombo(this, "CB_OldStringS", Text(4414));
    Label1->setBuddy(CB_OldStringS);
    texts->addWidget(Label1, 0, 0);
    texts->addWidget(CB_OldStringS, 0, 1);
    texts->setColumnStretch(1, 1);
    layout->addLayout(texts);

    auto group = [this](const char *name, qint64 caption) {
        auto *box = Named(new QGroupBox(Text(caption), this), name);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(8, 2, 8, 4);
        column->setSpacing(1);
        return box;
    };
    // Adding to the box's layout makes the box the button's parent. Radio buttons exclude each
    // other per parent, so each group box keeps its own choice although all buttons are created on
    // the dialog.
    auto add = [](QGroupBox *box, auto *button) {
        static_cast<QVBoxLayout *>(box->layout())->addWidget(button);
        return button;
    };
    GroupBox1 = group("GroupBox1", 4416);
    CASESens = add(GroupBox1, Named(new QCheckBox(Text(4417), this), "CASESens"));
    CASESens->setToolTip(Text(replace ? 4439 : 4438));
    WordsOnly = add(GroupBox1, Named(new QCheckBox(Text(4418), this), "WordsOnly"));
    WordsOnly->setToolTip(Text(4440));
    GroupBox2 = group("GroupBox2", 4420);
    Global = add(GroupBox2, Named(new QRadioButton(Text(4421), this), "Global"));
    Global->setToolTip(Text(4441));
    Selection = add(GroupBox2, Named(new QRadioButton(Text(4422), this), "Selection"));
    Column = add(GroupBox2, Named(new QRadioButton(Text(4423), this), "Column"));
    GroupBox3 = group("GroupBox3", 4424);
    SearchUp = add(GroupBox3, Named(new QRadioButton(Text(4425), this), "SearchUp"));
    SearchUp->setToolTip(Text(4442));
    SearchDown = add(GroupBox3, Named(new QRadioButton(Text(4426), this), "SearchDown"));
    SearchDown->setToolTip(Text(4443));
    GroupBox4 = group("GroupBox4", replace ? 4428 : 4427);
    FromCaret = add(GroupBox4, Named(new QRadioButton(Text(4429), this), "FromCaret"));
    FromStart = add(GroupBox4, Named(new QRadioButton(Text(4430), this), "FromStart"));
    // Starting choices, so that each radio group has one button checked from the beginning.
    // TakeSettings later lays the engine's values over them.
    WordsOnly->setChecked(true);
    Global->setChecked(true);
    SearchDown->setChecked(true);
    FromCaret->setChecked(true);

    auto *groups = new QGridLayout;
    groups->setSpacing(5);
    groups->addWidget(GroupBox1, 0, 0);
    groups->addWidget(GroupBox2, 0, 1);
    groups->addWidget(GroupBox3, 1, 0);
    groups->addWidget(GroupBox4, 1, 1);
    layout->addLayout(groups, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Btn_Find = Named(new QPushButton(Text(replace ? 4432 : 4431), this), replace ? "Btn_Replace" : "Btn_Find");
    Btn_Find->setToolTip(replace ? QString() : Text(4444));
    Btn_Find->setDefault(true);
    buttons->addWidget(Btn_Find);
    Btn_Cancel = Named(new QPushButton(Text(4434), this), "Btn_Cancel");
    Btn_Cancel->setToolTip(replace ? QString() : Text(4445));
    Btn_Help = Named(new QPushButton(Text(4435), this), "Btn_Help");
    Btn_Help->setToolTip(replace ? QString() : Text(4446));
    buttons->addWidget(Btn_Cancel);
    buttons->addWidget(Btn_Help);
    layout->addLayout(buttons);

    connect(SearchUp, &QRadioButton::toggled, this, [this] { SearchUpClick(); });
    // In replace mode the derived constructor connects this same button to Btn_ReplaceClick;
    // connecting it here as well would run two handlers for one click.
    if (!replace)
        connect(Btn_Find, &QPushButton::clicked, this, [this] { Btn_FindClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    ActiveControl = CB_OldStringS;
    SetHelpButton(true);
}

TF_Search::~TF_Search() { SaveFormPosition(this, skUserVersion); }

void TF_Search::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // Done on showing rather than in Build, because the replace dialog adds controls after Build
    // has run. The search is recursive and so reaches the line edits inside the combos. A repeated
    // show does no harm, since Qt keeps a filter object only once per widget.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    CB_OldStringS->setFocus();
}

bool TF_Search::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        // The combo's line edit answers for its combo.
        QObject *control = watched;
        if (qobject_cast<QLineEdit *>(watched) && qobject_cast<TQXComboBox *>(watched->parent()))
            control = watched->parent();
        if (HandleHelpKey(control))
            return true;
    }
    return TdxBar_Form::eventFilter(watched, event);
}

// A key that comes back as 0 means the help was given; eventFilter then swallows the key press.
// Otherwise F1 goes on to the base class.
bool TF_Search::HandleHelpKey(QObject *control)
{
    int key = Qt::Key_F1;
    HandleHintHelpKey(control, key);
    return key == 0;
}

void TF_Search::TakeSettings(const TSearchReplaceEngin &engine, const QString &text)
{
    // A blank text, such as two spaces, falls back to the engine's last search text; any other
    // text is taken as passed, with its outer spaces.
    SetItems(CB_OldStringS, engine.FindHistory, text.trimmed().isEmpty() ? engine.FindText : text);
    CASESens->setChecked(engine.CaseSensitive);
    WordsOnly->setChecked(engine.WholeWordsOnly);
    // Qt ignores unchecking the checked button of an exclusive group, so it is the flag that is
    // true which moves the choice. With SelectionOnly set, the first call leaves Global checked
    // and the second one switches to Selection. If no flag of a group is set, its present choice
    // stays.
    Global->setChecked(engine.WholeTable);
    Selection->setChecked(engine.SelectionOnly);
    Column->setChecked(engine.CurrentColumnOnly);
    SearchUp->setChecked(engine.Upward);
    SearchDown->setChecked(engine.Downward);
    FromCaret->setChecked(engine.FromCaret);
    FromStart->setChecked(engine.FromStart);
    // Called directly because toggled fires only on a change, and the caption must be right even
    // when the direction stayed the same.
    SearchUpClick();
}

void TF_Search::GiveSettings(TSearchReplaceEngin &engine) const
{
    engine.FindHistory = ItemsOf(CB_OldStringS);
    engine.FindText = CB_OldStringS->currentText();
    engine.CaseSensitive = CASESens->isChecked();
    engine.WholeWordsOnly = WordsOnly->isChecked();
    engine.WholeTable = Global->isChecked();
    engine.SelectionOnly = Selection->isChecked();
    engine.CurrentColumnOnly = Column->isChecked();
    engine.Upward = SearchUp->isChecked();
    engine.Downward = SearchDown->isChecked();
    engine.FromCaret = FromCaret->isChecked();
    engine.FromStart = FromStart->isChecked();
}

// An upward search begins at the table's end, a downward one at its start, and the caption of the
// start option says which. The toggled signal also comes when SearchUp is unchecked by its
// neighbour, so both directions update the text.
void TF_Search::SearchUpClick() { FromStart->setText(Text(SearchUp->isChecked() ? KFromTableEnd : KFromTableStart)); }

// Puts the typed text into the list by the engine's history rules and shows it again. The text is
// read first because SetItems empties the combo.
void TF_Search::UpdateHistory(TQXComboBox *combo)
{
    const QString text = combo->currentText();
    QStringList items = ItemsOf(combo);
    TSearchReplaceEngin::AddToHistory(items, text);
    SetItems(combo, items, text);
}

// The history has to be updated before the dialog ends, as RunDialog copies the combo's items to
// the engine right after ShowModal returns.
void TF_Search::Btn_FindClick()
{
    UpdateHistory(CB_OldStringS);
    SetModalResult(mrOk);
}

// Drops the typed text in favour of the first list entry; with an empty list the edit keeps what
// it holds. The engine is left alone, because RunDialog writes nothing back for mrCancel.
void TF_Search::Btn_CancelClick()
{
    if (CB_OldStringS->count() > 0)
        CB_OldStringS->setEditText(CB_OldStringS->itemText(0));
    SetModalResult(mrCancel);
}

// --------------------------------------------------------------------------------- replace dialog

TF_SearchReplace::TF_SearchReplace(QObject *owner, TCustomQXField *field) : TF_Search(owner, true), Field(field)
{
    // Both names point to one button, the default button made by Build.
    Btn_Replace = Btn_Find;
    // Item 0 of the outer layout is the text grid. Build used row 0 with columns 0 and 1, so the
    // replacement text takes row 1 and the two catalogue buttons column 2.
    auto *texts = static_cast<QGridLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(0)->layout());
    Label2 = Named(new QLabel(Text(4413), this), "Label2");
    CB_NewStrings = MakeCombo(this, "CB_NewStrings", Text(4415));
    Label2->setBuddy(CB_NewStrings);
    texts->addWidget(Label2, 1, 0);
    texts->addWidget(CB_NewStrings, 1, 1);
    // The buttons take no focus, so clicking one leaves it in the combo. They start hidden, and
    // showEvent decides whether the field has something to offer.
    auto catButton = [this](const char *name) {
        auto *button = Named(new QToolButton(this), name);
        button->setAutoRaise(true);
        button->setText(QStringLiteral("…"));
        button->setToolTip(Text(4436));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        return button;
    };
    Btn_CatOld = catButton("Btn_CatOld");
    Btn_CatNew = catButton("Btn_CatNew");
    texts->addWidget(Btn_CatOld, 0, 2, Qt::AlignLeft);
    texts->addWidget(Btn_CatNew, 1, 2, Qt::AlignLeft);

    Question = Named(new QCheckBox(Text(4419), this), "Question");
    Question->setChecked(true);
    static_cast<QVBoxLayout *>(GroupBox1->layout())->addWidget(Question);

    // Item 2 is still the button row, since the controls added above went into nested layouts and
    // did not shift the outer items.
    auto *buttons = static_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(2)->layout());
    Btn_ReplaceAll = Named(new QPushButton(Text(4433), this), "Btn_ReplaceAll");
    Btn_ReplaceAll->setToolTip(Text(4447));
    buttons->insertWidget(buttons->indexOf(Btn_Replace) + 1, Btn_ReplaceAll);

    // The two buttons differ only in their result: mrOk stands for a single replacement and
    // mrClose for replacing all, which ExecuteReplace turns into the ReplaceAll flag.
    connect(Btn_Replace, &QPushButton::clicked, this, [this] { Btn_ReplaceClick(mrOk); });
    connect(Btn_ReplaceAll, &QPushButton::clicked, this, [this] { Btn_ReplaceClick(mrClose); });
    connect(Selection, &QRadioButton::clicked, this, [this] { SelectionClick(); });
    connect(Question, &QCheckBox::clicked, this, [this] { QuestionClick(); });
    connect(Btn_CatOld, &QToolButton::clicked, this, [this] { Btn_CatClick(CB_OldStringS, Btn_CatOld); });
    connect(Btn_CatNew, &QToolButton::clicked, this, [this] { Btn_CatClick(CB_NewStrings, Btn_CatNew); });
}

TF_SearchReplace::~TF_SearchReplace() = default;

void TF_SearchReplace::TakeSettings(const TSearchReplaceEngin &engine, const QString &text)
{
    TF_Search::TakeSettings(engine, text);
    SetItems(CB_NewStrings, engine.ReplaceHistory, engine.ReplaceText);
    Question->setChecked(engine.AskBeforeReplacing);
}

void TF_SearchReplace::GiveSettings(TSearchReplaceEngin &engine) const
{
    TF_Search::GiveSettings(engine);
    engine.ReplaceHistory = ItemsOf(CB_NewStrings);
    engine.ReplaceText = CB_NewStrings->currentText();
    engine.AskBeforeReplacing = Question->isChecked();
}

void TF_SearchReplace::Btn_ReplaceClick(int result)
{
    UpdateHistory(CB_OldStringS);
    UpdateHistory(CB_NewStrings);
    SetModalResult(result);
}

void TF_SearchReplace::Btn_CancelClick()
{
    if (CB_NewStrings->count() > 0)
        CB_NewStrings->setEditText(CB_NewStrings->itemText(0));
    TF_Search::Btn_CancelClick();
}

// Choosing the selection turns the question off. It hangs on clicked, not toggled, so TakeSettings
// can set Selection from the engine without changing the question.
void TF_SearchReplace::SelectionClick() { Question->setChecked(!Selection->isChecked()); }

// The counterpart of SelectionClick: asking for the question while Selection is chosen moves the
// range back to the whole table. Setting a button by code raises no clicked signal, so the two
// handlers cannot call each other in a loop.
void TF_SearchReplace::QuestionClick()
{
    if (Question->isChecked() && Selection->isChecked())
        Global->setChecked(true);
}

// Opens the field's pull-down at the button, with the position given in screen coordinates. The
// callback holds a guarded pointer, so a choice that arrives after the combo is gone is dropped.
// Without a field nothing happens.
void TF_SearchReplace::Btn_CatClick(TQXComboBox *combo, QToolButton *button)
{
    if (!Field)
        return;
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    QPointer<TQXComboBox> target(combo);
    Field->PullDown(combo, combo->currentText(), at.x(), at.y(), button->width(), button->height(),
                    [target](const QString &text) {
                        if (target)
                            target->setEditText(text);
                    },
                    nullptr);
    combo->setFocus();
}

// The catalogue buttons appear only for a field with a catalogue or a lookup. In that case the
// combos' own F1 hint help is switched off, as HandleHelpKey asks the field instead.
void TF_SearchReplace::showEvent(QShowEvent *event)
{
    const bool buttons = Field && (Field->GetEffectiveCat() || Field->LookUp());
    Btn_CatOld->setVisible(buttons);
    Btn_CatNew->setVisible(buttons);
    CB_OldStringS->HintHelpOnF1 = !buttons;
    CB_NewStrings->HintHelpOnF1 = !buttons;
    TF_Search::showEvent(event);
}

// F1 in one of the two text combos goes to the field's help, which may hand back a text for the
// combo. eventFilter has already replaced an inner line edit by its combo, so comparing with the
// combos is enough. Other controls, and a dialog without a field, get the base handling.
bool TF_SearchReplace::HandleHelpKey(QObject *control)
{
    auto *combo = qobject_cast<TQXComboBox *>(control);
    if (Field && (combo == CB_OldStringS || combo == CB_NewStrings)) {
        QPointer<TQXComboBox> target(combo);
        Field->ShowHelp(combo, combo->currentText(),
                        [target](const QString &text) {
                            // A text of exactly two line feeds is not taken over and leaves the
                            // entry as it was.
                            if (target && text != QStringLiteral("\n\n"))
                                target->setEditText(text);
                        },
                        nullptr);
        // The pointer is tested again because the combo may have been destroyed while the help
        // ran.
        if (target && target->lineEdit())
            target->lineEdit()->selectAll();
        return true;
    }
    return TF_Search::HandleHelpKey(control);
}

// ------------------------------------------------------------------------------------ dialog runs

namespace {

// Settings go in before the dialog is shown and come out only when it ended with a result other
// than mrCancel or mrNone, so a cancelled dialog leaves the engine unchanged. The widget that had
// the focus gets it back, unless it was destroyed in the meantime.
template <class D> int RunDialog(D &dialog, TSearchReplaceEngin &engine, const QString &text)
{
    dialog.TakeSettings(engine, text);
    QPointer<QWidget> focused = QApplication::focusWidget();
    const int result = dialog.ShowModal();
    if (result != mrCancel && result != mrNone)
        dialog.GiveSettings(engine);
    if (focused)
        focused->setFocus();
    return result;
}

} // namespace

// Clears the replace mode only for a confirmed search; after a cancel the engine keeps the mode of
// its last run.
int ExecuteFind(TSearchReplaceEngin &engine, const QString &text)
{
    TF_Search dialog;
    const int result = RunDialog(dialog, engine, text);
    if (result != mrCancel && result != mrNone)
        engine.ReplaceMode = false;
    return result;
}

int ExecuteReplace(TSearchReplaceEngin &engine, const QString &text, TCustomQXField *field)
{
    TF_SearchReplace dialog(nullptr, field);
    const int result = RunDialog(dialog, engine, text);
    if (result != mrCancel && result != mrNone) {
        // With mrClose, from the replace-all button, this is true; with mrOk it is false, which
        // also clears the flag of an earlier run.
        engine.ReplaceAll = result == mrClose;
        engine.ReplaceMode = true;
    }
    return result;
}
