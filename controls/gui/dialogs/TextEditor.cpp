/*
 * Runs a modal window in which a text is edited as separate lines, and hands the result back to
 * whatever control or record field it came from. EditControlText and the opener installed by
 * InstallTextEditor both end in ShowTextEditor, which fills the window, shows it and, after OK,
 * takes the text from GetText to the handler or the owning control. SetText and GetText convert
 * between the stored form and the lines of the memo. The read-only state is set on the memo after
 * construction, so buttons and menu items follow it only when the window is shown. File loading
 * and saving work on the memo alone; the owner sees nothing of them before OK.
 */
#include "controls/gui/dialogs/TextEditor.h"

#include "controls/BarItems.h"
#include "controls/gui/edits/QXEdit.h"
#include "controls/gui/forms/BarControls.h"
#include "lib/gui/FileDialogs.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/ProgramFonts.h"
#include "records/fields/FieldHelpWindows.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringConverter>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int KTextEditorHelp = 62620;
constexpr qint64 KCannotOpenFile = 199625;
// Descriptions and patterns alternate, separated by "|"; FileDialogNameFilters turns this into the
// list that Qt's dialog takes.
const QString KFilter = QStringLiteral("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");

// Qt expects several name filters in one string to be separated by ";;". Only a chooser put in
// place of the default one makes use of this string.
QString QtFilter() { return FileDialogNameFilters(KFilter).join(QStringLiteral(";;")); }

// An empty result stands for a cancelled dialog, and both callers return on it without touching
// the text or a file.
QString RunFileDialog(QWidget *parent, const QString &title, bool save)
{
    QFileDialog dialog(parent, title);
    dialog.setNameFilters(FileDialogNameFilters(KFilter));
    // Qt adds this suffix to a typed name that has none, so "notes" is saved as "notes.txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, while opening insists on an existing
    // file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

// Returns a reference to a function-local static, so assigning to the result replaces the chooser
// for every editor window of the process. The default ignores its filter argument, because
// RunFileDialog builds the same filters from KFilter.
std::function<QString(QWidget *, const QString &, const QString &)> &TF_TextEditor::OpenDialog()
{
    static std::function<QString(QWidget *, const QString &, const QString &)> chooser =
        [](QWidget *parent, const QString &title, const QString &) { return RunFileDialog(parent, title, false); };
    return chooser;
}

std::function<QString(QWidget *, const QString &, const QString &)> &TF_TextEditor::SaveDialog()
{
    static std::function<QString(QWidget *, const QString &, const QString &)> chooser =
        [](QWidget *parent, const QString &title, const QString &) { return RunFileDialog(parent, title, true); };
    return chooser;
}

TF_TextEditor::TF_TextEditor(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_TextEditor"));
    setWindowTitle(QStringLiteral("Text"));
    SetHelpContext(this, KTextEditorHelp);
    // BorderIcons [biSystemMenu, biMaximize].
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(527, 314);
    setMinimumSize(527, 120);

    dxBarManager = new TdxBarManager(this, QStringLiteral("dxBarManager"));
    Menu = dxBarManager->AddBar(QStringLiteral("Menu"));
    Menu->Caption = QStringLiteral("Menü");
    Menu->AllowQuickCustomizing = false;
    // Makes an item, registers it with the bar manager and links it into Menu. The order of these
    // calls is the order of the buttons, since the tool bars below are filled from the links. The
    // caption doubles as the hint.
    auto item = [this](const char *name, const QString &caption, bool beginGroup = false) {
        auto *it = new TdxBarItem(this);
        it->setObjectName(QLatin1String(name));
        it->SetCaption(caption);
        it->SetHint(caption);
        dxBarManager->AddItem(it);
        TdxBarItemLink *link = Menu->ItemLinks()->Add(it);
        link->BeginGroup = beginGroup;
        return it;
    };
    M_FileOpen = item("M_FileOpen", QStringLiteral("Open."));
    M_FileOpen->ImageIndex = 23;
    M_FileSaveAs = item("M_FileSaveAs", QStringLiteral("Save as."));
    M_FileSaveAs->ImageIndex = 24;
    M_EditUndo = item("M_EditUndo", QStringLiteral("Rückgängig"), true);
    M_EditCut = item("M_EditCut", QStringLiteral("Ausschneiden"));
    M_EditCopy = item("M_EditCopy", QStringLiteral("Kopieren"));
    M_EditPaste = item("M_EditPaste", QStringLiteral("Einfügen"));
    M_EditDelete = item("M_EditDelete", QStringLiteral("Löschen"));
    // The character buttons: name and the character inserted.
    static const struct {
        const char *Name;
        const char16_t *Character;
    } characters[] = {
        {"M_S2", u"€"},  {"M_S3", u"§"},  {"M_S4", u"°"},  {"M_S5", u"±"},   {"M_S6", u"÷"},
        {"M_S7", u"o"},  {"M_S8", u"×"},  {"M_S9", u"-"},  {"M_S10", u"‹"},  {"M_S11", u"›"},
        {"M_S12", u"\""}, {"M_S13", u"\""}, {"M_S14", u"…"}, {"M_S15", u"‰"}, {"M_S16", u"©"},
        {"M_S17", u"®"}, {"M_S18", u"¤"}, {"M_S19", u"φ"}, {"M_S20", u"†"},
    };
    for (const auto &character : characters) {
        // CharButtons is still empty only for the first character, so that one alone begins a
        // group. The caption is the character itself, and M_S2Click inserts it from there.
        TdxBarItem *button =
            item(character.Name, QString::fromUtf16(character.Character), CharButtons.isEmpty());
        CharButtons << button;
        connect(button, &QAction::triggered, this, [this, button] { M_S2Click(button); });
    }
    // Copying and saving leave the text as it is, so those two items are absent here and stay
    // usable in a read-only window. A new item that changes the text has to be added.
    G_NotReadOnly = {M_FileOpen, M_EditCut, M_EditUndo, M_EditPaste, M_EditDelete};
    G_NotReadOnly << CharButtons;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(4);
    // The bar wraps: the character buttons take a row of their own.
    MenuBar = new QToolBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    auto *charBar = new QToolBar(this);
    charBar->setObjectName(QStringLiteral("MenuBar2"));
    for (int i = 0; i < Menu->ItemLinks()->Count(); ++i) {
        const TdxBarItemLink *link = Menu->ItemLinks()->At(i);
        if (!link || !link->Item)
            continue;
        QToolBar *row = CharButtons.contains(link->Item.data()) ? charBar : MenuBar;
        // The character buttons have a bar of their own, so the group mark of the first one draws
        // no separator.
        if (link->BeginGroup && row == MenuBar)
            row->addSeparator();
        row->addAction(link->Item.data());
    }
    for (QToolBar *row : {MenuBar, charBar}) {
        QFont small(QStringLiteral("Tahoma"));
        small.setPointSize(8);
        row->setFont(small);
        layout->addWidget(row);
    }
    M_Text = new TQXMemo(this);
    M_Text->setObjectName(QStringLiteral("M_Text"));
    M_Text->setFrameShape(QFrame::NoFrame);
    // Without wrapping, each visible line is one real line of the text, which matters because
    // GetText turns line breaks into "|" or blanks.
    M_Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_Text->setFont(DefaultCellFont());
    layout->addWidget(M_Text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 6, 0);
    buttons->addStretch(1);
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    Btn_Close = button("Btn_Close", QStringLiteral("Schließen"));
    Btn_Help = button("Btn_Help", QStringLiteral("Hilfe"));
    Btn_Ok = button("Btn_Ok", QStringLiteral("OK"));
    Btn_Cancel = button("Btn_Cancel", QStringLiteral("Abbrechen"));
    // Cancel takes the focus by mouse only, so the Tab key passes over it.
    Btn_Cancel->setFocusPolicy(Qt::ClickFocus);
    layout->addLayout(buttons);

    // Close and Cancel give the same result, so ShowTextEditor treats both as no change.
    connect(Btn_Close, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    connect(M_FileOpen, &QAction::triggered, this, [this] { M_FileOpenClick(); });
    connect(M_FileSaveAs, &QAction::triggered, this, [this] { M_FileSaveAsClick(); });
    connect(M_EditUndo, &QAction::triggered, M_Text, &QPlainTextEdit::undo);
    connect(M_EditCut, &QAction::triggered, M_Text, &QPlainTextEdit::cut);
    connect(M_EditCopy, &QAction::triggered, M_Text, &QPlainTextEdit::copy);
    connect(M_EditPaste, &QAction::triggered, M_Text, &QPlainTextEdit::paste);
    // textCursor() returns a copy, but the copy edits the memo's own document. With no selection
    // nothing is removed.
    connect(M_EditDelete, &QAction::triggered, this, [this] { M_Text->textCursor().removeSelectedText(); });
    ActiveControl = M_Text;
    CloseOnEscape = true;
    LoadFormPlacement(this, skUserVersion);
}

TF_TextEditor::~TF_TextEditor() = default;

// "a|b" becomes the two lines "a" and "b". The former content is replaced in any case, also by an
// empty text.
void TF_TextEditor::SetText(const QString &text)
{
    M_Text->clear();
    if (!text.isEmpty())
        M_Text->setPlainText(text.split(QLatin1Char('|')).join(QLatin1Char('\n')));
}

// The lines "a" and "b" come back as "a", line break, "b" for a multi-line text owned by a memo,
// as "a|b" for any other multi-line text, and as "a b" for a one-line text. MultiLine must
// therefore be set before the call.
QString TF_TextEditor::GetText() const
{
    const QString all = M_Text->toPlainText();
    if (MultiLine && qobject_cast<QPlainTextEdit *>(Owner()))
        return all;
    if (M_Text->document()->isEmpty())
        return {};
    return all.split(QLatin1Char('\n')).join(MultiLine ? QLatin1Char('|') : QLatin1Char(' '));
}

// Cancel is not switched here, so it stays beside Close or OK in both states. Call this again if
// the memo's read-only state changes while the window is open.
void TF_TextEditor::UpdateReadOnly()
{
    const bool readOnly = M_Text->isReadOnly();
    Btn_Close->setVisible(readOnly);
    Btn_Ok->setVisible(!readOnly);
    for (TdxBarItem *it : G_NotReadOnly)
        it->setEnabled(!readOnly);
}

void TF_TextEditor::showEvent(QShowEvent *event)
{
    // Done here and not in the constructor, because ShowTextEditor makes the memo read-only only
    // after the window has been built.
    UpdateReadOnly();
    TdxBar_Form::showEvent(event);
    M_Text->setFocus();
    // The cursor from textCursor() is a copy, so the move takes effect only once it is set back.
    QTextCursor cursor = M_Text->textCursor();
    cursor.movePosition(QTextCursor::Start);
    M_Text->setTextCursor(cursor);
}

void TF_TextEditor::closeEvent(QCloseEvent *event)
{
    // Counterpart of the LoadFormPlacement call that ends the constructor; both have to pass the
    // same skUserVersion.
    SaveFormPlacement(this, skUserVersion);
    TdxBar_Form::closeEvent(event);
}

void TF_TextEditor::M_FileOpenClick()
{
    const QString name = OpenDialog()(this, QStringLiteral("Öffnen Sie die Datei"), QtFilter());
    if (name.isEmpty())
        return;
    QFile file(name);
    // In text mode Windows line ends arrive as a single '\n', so removing one character below is
    // enough for them too. On failure the function returns before the memo is touched.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ErrorBoxFmt(KCannotOpenFile, {QDir::toNativeSeparators(name), file.errorString()});
        return;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString text = in.readAll();
    // A line break ends every line of the file, the last one too.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // setPlainText also resets the undo history, so the text that was there before loading cannot
    // be brought back with undo.
    M_Text->setPlainText(text);
}

void TF_TextEditor::M_FileSaveAsClick()
{
    const QString name = SaveDialog()(this, QStringLiteral("Speichern Sie die Datei ein"), QtFilter());
    if (name.isEmpty())
        return;
    QFile file(name);
    // Opening empties an existing file at once, before anything is written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        ErrorBoxFmt(KCannotOpenFile, {QDir::toNativeSeparators(name), file.errorString()});
        return;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << M_Text->toPlainText();
    // Closes the last line, matching M_FileOpenClick, which takes one line break off again. "a" is
    // written as "a\n" and loads as "a"; an empty text gives an empty file.
    if (!M_Text->toPlainText().isEmpty())
        out << '\n';
}

void TF_TextEditor::M_S2Click(TdxBarItem *button)
{
    // insertPlainText works on a read-only memo as well, so the disabled buttons alone would not
    // stop a direct call of this method.
    if (M_Text->isReadOnly())
        return;
    // Like a paste, the maximum length cuts the character off, never what stands.
    QString insert = button->Caption();
    if (M_Text->MaxLength > 0) {
        const int selected = int(M_Text->textCursor().selectedText().size());
        // The selected characters are about to be replaced, so they count as free room. With
        // MaxLength 10, a text of 10 and 1 selected, 10 - 10 + 1 leaves 1 character. With a text
        // of 12 and 1 selected the sum is -1, which is raised to 0; the return below then keeps
        // the selection as it stands.
        insert.truncate(std::max(0, M_Text->MaxLength - int(M_Text->toPlainText().size()) + selected));
        if (insert.isEmpty())
            return;
    }
    M_Text->insertPlainText(insert);
}

// ------------------------------------------------------------------------------------------ runs

bool ShowTextEditor(QObject *owner, bool multiLine, bool readOnly, qint32 maxLength, quint8 charset,
                    const QString &text, const TSetTextEvent &onSetText)
{
    Q_UNUSED(charset);
    TF_TextEditor editor(owner);
    editor.SetText(text);
    editor.M_Text->MaxLength = maxLength;
    editor.MultiLine = multiLine;
    editor.M_Text->setReadOnly(readOnly);
    editor.M_Text->setHorizontalScrollBarPolicy(readOnly ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (editor.ShowModal() != mrOk)
        return false;
    const QString edited = editor.GetText();
    // A handler takes precedence even when the owner is an edit or a memo, so the text is
    // delivered once and the handler decides what becomes of it.
    if (onSetText)
        onSetText(owner, edited, QString());
    else if (auto *edit = qobject_cast<QLineEdit *>(owner))
        edit->setText(edited);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(owner))
        memo->setPlainText(edited);
    return true;
}

// The result is that of ShowTextEditor, so false means either an unsupported control or a window
// closed without OK. A null control fails all three casts and also gives false.
bool EditControlText(QObject *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return ShowTextEditor(edit, false, edit->isReadOnly(), edit->maxLength(), 1, edit->text(), nullptr);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        const auto *qx = qobject_cast<TQXCustomMemo *>(memo);
        // A plain QPlainTextEdit has no MaxLength member, so it is edited with 0, meaning no
        // limit.
        return ShowTextEditor(memo, true, memo->isReadOnly(), qx ? qx->MaxLength : 0, 1, memo->toPlainText(),
                              nullptr);
    }
    // TTextEditableControl is not a QObject, so qobject_cast cannot find it; dynamic_cast crosses
    // over from the control's QObject side. The handler keeps the bare pointer, so the control
    // must live until the window closes.
    if (auto *editable = dynamic_cast<TTextEditableControl *>(control)) {
        return ShowTextEditor(control, false, editable->TextEditorReadOnly(), editable->TextEditorMaxLength(), 1,
                              editable->TextEditorText(), [editable](QObject *, const QString &text, const QString &) {
                                  editable->SetTextFromEditor(text);
                              });
    }
    return false;
}

void InstallTextEditor()
{
    TextEditorOpener() = [](const TTextEditorRequest &request) {
        TSetTextEvent setText;
        // Without a SetText in the request, setText stays empty and ShowTextEditor writes into the
        // control itself if it is an edit or a memo.
        if (request.SetText) {
            const TFieldSetText target = request.SetText;
            setText = [target](QObject *, const QString &text, const QString &) { target(text); };
        }
        return ShowTextEditor(request.Control.data(), request.MultiLine, request.ReadOnly, request.MaxLength, 1,
                              request.Text, setText);
    };
}
