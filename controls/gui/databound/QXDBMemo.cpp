/*
 * Keeps a multi-line edit and its field in step while telling the program's own text changes from
 * the user's. A refresh puts the field's styled text in through SetTextQuietly; typing arrives in
 * Change, which may store at once, and leaving the memo may store through SetFieldData.
 * FSettingText and FKnownText filter out changes that are not the user's, FWriteGuard keeps a
 * running write from being answered by a refresh, and FEditing decides whether GetEditText answers
 * with the field's text or the memo's.
 */
#include "controls/gui/databound/QXDBMemo.h"

#include "controls/VisualServices.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextLayout.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>

namespace {
bool IsBlank(const QString &text) { return text.trimmed().isEmpty(); }

// The memo's own text of a field text: its line breaks as the document keeps them.
QString ToDocumentText(QString text)
{
    // The pair has to go first: replacing single CRs before it would turn "a\r\nb" into "a\n\nb"
    // and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString FieldStyledText(TCustomQXField *field)
{
    QString t;
    field->GetTextByDisplayStyle(field->DisplayStyle(), t);
    return TrimTrailingSpaces(t);
}
} // namespace

TQXDBMemo::TQXDBMemo(QWidget *parent) : TDBTextBox(parent)
{
    setVisible(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Change(); });
}

TQXDBMemo::~TQXDBMemo()
{
    FDestroying = true;
    // The text document goes with the base: no change handling may reach this memo any more.
    disconnect(this, &QPlainTextEdit::textChanged, this, nullptr);
}

// Goes through the document block by block, so empty lines survive: the lines "a" and "" give
// "a\r\n".
QString TQXDBMemo::LinesText() const
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(QStringLiteral("\r\n"));
}

void TQXDBMemo::SetTextQuietly(const QString &text)
{
    ++FSettingText;
    setPlainText(ToDocumentText(text));
    // Read back from the document rather than copied from the argument, because Change compares it
    // with toPlainText(). The textChanged signal comes during setPlainText, before this line; the
    // raised FSettingText covers that moment.
    FKnownText = toPlainText();
    --FSettingText;
}

void TQXDBMemo::ApplyFieldAlignment(TCustomQXField *field)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(AlignmentExToAlignment(field->Alignment()) & Qt::AlignHorizontal_Mask);
    document()->setDefaultTextOption(option);
}

void TQXDBMemo::UpdateFromField()
{
    if (RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    TCustomQXField *field = GetField();
    if (!field) {
        if (Designing) {
            SetTextQuietly(QString());
            SetHelpContext(this, 0);
            MaxLength = 0;
            viewport()->update();
        } else {
            setVisible(false);
        }
        return;
    }
    SetTextQuietly(FieldStyledText(field));
    FEditing = false;
    UpdateControlState();
}

void TQXDBMemo::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    // Settings that touch the document are no change of the text.
    ++FSettingText;
    // Lowers the count however the method ends. A count left above 0 would make Change ignore all
    // later typing.
    const struct TDone {
        int &Count;
        ~TDone() { --Count; }
    } done{FSettingText};
    SetHelpContext(this, field->HelpContext());
    // A field length of 0 becomes 32768 here; any other length is taken as it is.
    MaxLength = field->MaxLength() == 0 ? 0x8000 : field->MaxLength();
    setReadOnly(field->GetReadOnly());
    ShowFieldLook(field);
    if (field->GetCalculated() || field->GetDataKind() == QXDataKind::CalculatedFloat)
        ShowCalculatedCheck();
    viewport()->update();
    update();
}

bool TQXDBMemo::CheckFieldText(bool showMessage)
{
    TCustomQXField *field = GetField();
    if (field && field->GetRequired())
        return CheckRequiredText(showMessage);
    return true;
}

void TQXDBMemo::SetFieldData()
{
    TCustomQXField *field = GetField();
    // While FUntouchedNoValue stands, nothing is stored, so merely passing through the memo does
    // not turn "no value" into an entered text. Change clears the flag at the first real edit.
    if (FUntouchedNoValue || !field || FWriteGuard)
        return;
    {
        // The guard is held for this block alone. It has to be released before the refresh below,
        // which checks the same guard at its start.
        TGuardScope writing(FWriteGuard, true);
        field->SetText(LinesText());
        FEditing = false;
    }
    // A field left without a value by the write is read back, so the memo shows the field's own
    // text for that state.
    if (field->HasNoValue())
        UpdateFromField();
}

void TQXDBMemo::Change()
{
    if (FDestroying)
        return;
    TCustomQXField *field = GetField();
    // The default text drawn by paintEvent appears or vanishes as the memo goes between 0 and 1
    // characters, so the whole viewport is repainted then, not just the part around the typed
    // character.
    if (hasFocus() && toPlainText().size() <= 1 && field && !IsBlank(field->GetDisplayText()))
        viewport()->update();
    // Text put in by a refresh is the field's own: it is neither the user's change nor written back.
    if (FSettingText > 0 || toPlainText() == FKnownText)
        return;
    // Both are set before storing: SetFieldData returns early while FUntouchedNoValue stands, and
    // a repeated notice for the same text must find it already known.
    FKnownText = toPlainText();
    FUntouchedNoValue = false;
    if (SetFieldDataOnChange)
        SetFieldData();
}

void TQXDBMemo::focusInEvent(QFocusEvent *event)
{
    TQXCustomMemo::focusInEvent(event);
    // Focus coming back from a popup, such as the context menu, is no new entry, so DoControlEnter
    // is not called again. focusOutEvent skips the same reason, which keeps enter and exit paired.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    FEditing = true;
    if (TCustomQXField *field = GetField()) {
        ShowFieldColours(field);
        field->DoControlEnter(this);
    }
}

void TQXDBMemo::focusOutEvent(QFocusEvent *event)
{
    if (FDestroying || event->reason() == Qt::PopupFocusReason) {
        TQXCustomMemo::focusOutEvent(event);
        return;
    }
    // Stored before DoControlExit, so whatever answers the exit finds the field with its new
    // value.
    if (SetFieldDataOnExit)
        SetFieldData();
    TQXCustomMemo::focusOutEvent(event);
    if (TCustomQXField *field = GetField()) {
        ShowFieldColours(field);
        field->DoControlExit(this);
    }
}

void TQXDBMemo::paintEvent(QPaintEvent *event)
{
    TQXCustomMemo::paintEvent(event);
    TCustomQXField *field = GetField();
    if (!hasFocus() || !IsBlank(toPlainText()) || !field)
        return;
    const QString shown = field->GetDisplayText();
    if (IsBlank(shown))
        return;
    // The value the field takes when nothing is entered, in the colour of focused defaults.
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(ToQColor(qint32(StyleTextColor(QStringLiteral("st_FocusedDefaultText")))));
    const QRect r = viewport()->rect().adjusted(6, 1, -6, -1);
    TTextRect box{r.left(), r.top(), r.right(), 32000};
    DrawMarkupText(painter, shown, box, 1.0, dtNoPrefix | dtWordBreak, maLeft);
}

void TQXDBMemo::SetFieldDisplayStyle(bool value)
{
    FFieldDisplayStyle = value;
    viewport()->update();
}

// ---------------------------------------------------------------------------- the field's answers

QString TQXDBMemo::GetEditText() const
{
    // Outside editing the answer is the field's text in the display style. During editing it is
    // the memo's own text, whose lines are parted by LF and not by the CR LF of LinesText.
    TCustomQXField *field = GetField();
    if (field && !FEditing) {
        QString t;
        field->GetTextByDisplayStyle(TDisplayStyle(DisplayStyle()), t);
        return TrimTrailingSpaces(t);
    }
    return toPlainText();
}

// -------------------------------------------------------------------------- TQXDBDescriptionMemo

void TQXDBDescriptionMemo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Read before the base class handles the press, because the press moves the cursor and
        // usually drops the selection. QTextCursor gives line breaks in the selection as U+2029,
        // not LF.
        const QString selected = textCursor().selectedText();
        if (!selected.isEmpty())
            LastSelectedText = selected;
    }
    TQXDBMemo::mousePressEvent(event);
}
