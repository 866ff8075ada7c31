/*
 * Binds a number edit to a field, so that the text shows the field's value and typed input goes
 * back to it. UpdateFromField carries the value into the text and into the editable copy FFormula,
 * then UpdateControlState takes over length, button and look. The way back runs from Change and
 * DoExit into SetFieldData, which picks the setter by the kind of field. FWriteGuard and
 * FChangeWriteGuard keep a write from being answered by a refresh of the text being typed. Getters
 * further down put the field's answer before an inherited or fixed one.
 */
#include "controls/gui/databound/QXDBEdit.h"

#include "lib/gui/WindowHelpers.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/LibHooks.h"
#include "lib/system/SystemHelpers.h"
#include "lib/text/TextLayout.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/FormulaFields.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {
bool IsBlank(const QString &text) { return text.trimmed().isEmpty(); }
} // namespace

TQXDBEdit::TQXDBEdit(QWidget *parent) : TDBTextBox(parent) { setVisible(false); }

TQXDBEdit::~TQXDBEdit() = default;

void TQXDBEdit::SetBoundField(TQXField0 *component)
{
    if (!BindComponent(component))
        return;
    if (TCustomQXField *field = GetField()) {
        // The field's own background becomes the saved colour before the refresh; with clDefault
        // the edit keeps the colour it has.
        const qint32 color = field->BackGroundColor();
        if (color != QXColors::clDefault)
            SetSavedColor(color);
    }
    UpdateFromField();
}

QString TQXDBEdit::FieldDisplayText(TCustomQXField *field, TDisplayStyle style) const
{
    QString t;
    field->GetTextByDisplayStyle(style, t);
    return TrimTrailingSpaces(t);
}

void TQXDBEdit::UpdateFromField()
{
    // Change is writing the typed text at this moment; a refresh would replace it with the field's
    // formatted form while the user is still typing.
    if (FChangeWriteGuard)
        return;
    // Should filling the text below reach Change, the value must not be written straight back to
    // the field it came from.
    TGuardScope noChangeWrite(SetFieldDataOnChange, false);
    if (RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    TCustomQXField *field = GetField();
    if (!field) {
        if (Designing) {
            FFormula.clear();
            SetTextQuietly(QString());
            SetHelpContext(this, 0);
            setMaxLength(0);
            update();
        } else {
            setVisible(false);
        }
        return;
    }
    // Without a value a focused edit is left empty, so that paintEvent can draw the default
    // greyed; without the focus the display text stands in for it.
    if (field->HasNoValue()) {
        SetTextQuietly(hasFocus() ? QString() : FieldDisplayText(field, field->DisplayStyle()));
        FFormula.clear();
    } else {
        auto *formulaField = qobject_cast<TQXFormulaField *>(field);
        const QString formula = formulaField ? formulaField->GetFormula() : QString();
        // FFormula keeps the editable source: the formula where there is one, else the field's raw
        // text. A field with the formula 2*3 shows 2*3 while focused with formulas enabled, and
        // its display text otherwise.
        FFormula = !IsBlank(formula) ? formula : field->GetText();
        if (hasFocus() && FormulaEnabled)
            SetTextQuietly(TrimTrailingSpaces(FFormula));
        else
            SetTextQuietly(FieldDisplayText(field, field->DisplayStyle()));
    }
    FEditing = false;
    UpdateControlState();
}

void TQXDBEdit::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    SetHelpContext(this, field->HelpContext());
    // A field length of 0 is taken as no limit of its own and becomes 0x8000, that is 32768
    // characters; other lengths pass unchanged.
    setMaxLength(field->MaxLength() == 0 ? 0x8000 : field->MaxLength());
    setReadOnly(field->GetReadOnly());
    UpdateButton();
    ShowFieldLook(field);
    auto *formulaField = qobject_cast<TQXFormulaField *>(field);
    // UpdateFromField, DoEnter and SetFieldData read this flag to choose between formula and value
    // text, so it has to follow the bound field. Fields of other classes switch it off.
    FormulaEnabled = formulaField && formulaField->GetFormulaEnabled();
    if (qobject_cast<TCalculatedField *>(field))
        ShowCalculatedCheck();
    update();
}

bool TQXDBEdit::CheckFieldText(bool showMessage) { return CheckText(showMessage); }

// Replaces both the formula and the shown text by the field's current result, so that CheckValue
// judges the computed value and not an older text. Fields of other classes keep what they show.
void TQXDBEdit::UpdateCalculatedField()
{
    TCustomQXField *field = GetField();
    if (!qobject_cast<TCalculatedField *>(field))
        return;
    SetFormula(field->GetText());
    SetTextQuietly(TrimTrailingSpaces(field->GetDisplayText()));
    update();
}

bool TQXDBEdit::CheckValue(bool showMessages, qint32 messageId)
{
    UpdateCalculatedField();
    return GetRequired() ? TQXCustomNumEdit::CheckRequiredValue(showMessages, messageId)
                         : TQXCustomNumEdit::CheckValue(showMessages, messageId);
}

bool TQXDBEdit::CheckText(bool showMessages) { return CheckValue(showMessages, 0); }

void TQXDBEdit::SetFieldData()
{
    TCustomQXField *field = GetField();
    // An untouched edit that stands for a missing value writes nothing; Change ends that state at
    // the first text change made while FSettingText is zero. FWriteGuard refuses a nested write
    // coming out of the field's own setter.
    if (FUntouchedNoValue || !field || FWriteGuard)
        return;
    // Without the focus the text may be the formatted value, so where formulas are enabled
    // FFormula is written instead. Change and DoExit bring it up to date under their options.
    const QString t = hasFocus() ? text() : FormulaEnabled ? FFormula : text();
    {
        TGuardScope writing(FWriteGuard, true);
        // Strings and look-ups are settled first, numeric formula fields pass through the edit's
        // check, and a boolean takes the text as it is. A field that fits none of the branches is
        // left unwritten.
        const int kind = field->GetDataKind();
        if (kind == QXDataKind::String) {
            field->SetText(t);
        } else if (kind == QXDataKind::LookUp) {
            // A nonzero result means the field refuses the text, and an empty text is stored in
            // its place.
            field->SetText(field->CheckText(t, false, false) != 0 ? QString() : t);
        } else if (auto *formulaField = qobject_cast<TQXFormulaField *>(field);
                   formulaField && QXDataKind::IsNumeric(kind)) {
            // An accepted text becomes the value and, where formulas are kept, the formula.
            if (!CheckFieldText(false))
                field->SetText(t);
            else if (formulaField->GetFormulaEnabled())
                formulaField->SetFormula(t);
            else
                field->SetFormulaText(t);
        } else if (qobject_cast<TCustomBooleanField *>(field)) {
            field->SetText(t);
        }
        FEditing = false;
    }
    // The block above has ended, so FWriteGuard is released and no longer stands in the way of
    // this refresh. During a write from Change the refresh still returns at once.
    if (field->HasNoValue())
        UpdateFromField();
}

void TQXDBEdit::DoEnter()
{
    // Putting the editable text into the edit is no input by the user and must not be written to
    // the field.
    TGuardScope noChangeWrite(SetFieldDataOnChange, false);
    TQXCustomNumEdit::DoEnter();
    // From here GetEditText answers with the text in the edit, until a write, a refresh or DoExit
    // clears the flag.
    FEditing = true;
    TCustomQXField *field = GetField();
    // A field showing its default starts empty; the default is drawn greyed.
    if (FormulaEnabled || (field && (field->GetDataKind() == QXDataKind::String || field->HasNoValue())))
        SetTextQuietly(FFormula);
    if (field) {
        ShowFieldColours(field);
        field->DoControlEnter(this);
    }
}

// Checks the text, stores it, shows the outcome and lets the field hear of the exit last. An
// invalid text is still handed on unless the field forbids leaving with wrong data. In that case a
// text refused by the first check is not stored, the focus returns, and the field hears of no
// exit.
void TQXDBEdit::DoExit()
{
    TCustomQXField *field = GetField();
    QString heldMessage;
    bool checked = false;
    bool valid = TextValid();
    if (valid && field && field->OnCheckText) {
        // The typed text is kept and set again after the check, so that whatever a check handler
        // does to the edit does not last.
        const QString before = text();
        valid = field->CheckText(before, false, false) == 0;
        SetTextQuietly(before);
        checked = true;
        // Held here because SetFieldData may run further checks before the message is shown.
        if (!valid)
            heldMessage = LastCheckResult().GetText();
    }
    const bool dontExit = field && field->GetDontExitControlIfWrongData();
    if (valid || !field || !dontExit) {
        if (SetFieldDataOnExit) {
            QString formula = text();
            if (GetCat())
                formula = formula.toUpper();
            // Must be set before SetFieldData, which reads FFormula once the focus is gone and
            // formulas are enabled.
            FFormula = formula;
            const bool validBefore = valid;
            TQXCustomNumEdit::DoExit();
            // Where OnCheckText was asked, its verdict stands. Otherwise the text must pass both
            // before and after the inherited exit, which may have reworked it.
            valid = checked ? validBefore : TextValid() && validBefore;
            FTextValid = valid;
            SetFieldData();
        } else {
            SetFieldData();
        }
    }
    if (!valid) {
        if (!heldMessage.isEmpty())
            SetHint(heldMessage);
        if (dontExit) {
            ErrorBoxText(heldMessage);
            setFocus(Qt::OtherFocusReason);
            return;
        }
        SetColor(GetErrorColor());
        ShowHint = true;
    }
    if (field) {
        SetFontColor(field->GetEditFontColor());
        // Takes back the error colour and hint that an earlier refused text may have left.
        if (valid) {
            SetColor(field->GetEditBackgroundColor());
            SetHint(SavedHint());
        }
        field->DoControlExit(this);
    }
    FEditing = false;
    update();
}

void TQXDBEdit::Change()
{
    TQXCustomNumEdit::Change();
    TCustomQXField *field = GetField();
    // The greyed default appears when the text becomes empty and goes with the first character, so
    // lengths 0 and 1 need a full repaint: typing 5 into an empty edit gives length 1.
    if (hasFocus() && text().size() <= 1 && field && !IsBlank(field->GetDisplayText()))
        update();
    if (FSettingText == 0)
        FUntouchedNoValue = false;
    if (SetFieldDataOnChange && FSettingText == 0) {
        FFormula = GetCat() ? text().toUpper() : text();
        // The guard lasts to the end of the block and so covers processEvents too: a refresh among
        // the pending events leaves the typed text alone.
        TGuardScope changeWriting(FChangeWriteGuard, true);
        SetFieldData();
        QCoreApplication::processEvents();
    }
}

void TQXDBEdit::paintEvent(QPaintEvent *event)
{
    TQXCustomNumEdit::paintEvent(event);
    TCustomQXField *field = GetField();
    if (!hasFocus() || !IsBlank(text()) || !field)
        return;
    const QString shown = field->GetDisplayText().trimmed();
    if (shown.isEmpty())
        return;
    // The value the field takes when nothing is entered, greyed.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QRect r = rect().adjusted(1, 1, -1, -1);
    // The default must not run under the button: with the button at x 80 it ends at 79.
    if (Button())
        r.setRight(Button()->x() - 1);
    // Centres one line. In an edit 24 pixels high r starts at 1 and is 22 high, so a font height
    // of 16 gives the top 1 + (22 - 16) / 2 = 4.
    TTextRect box{r.left() + 2, r.top() + (r.height() - fontMetrics().height()) / 2, r.right(), 2000};
    DrawMarkupText(painter, shown, box, 1.0, dtNoPrefix, maLeft);
}

void TQXDBEdit::ApplyFieldAlignment(TCustomQXField *field)
{
    const Qt::Alignment alignment = AlignmentExToAlignment(field->Alignment());
    // The edit counts 1 as right, 2 as centred and 0 as everything else.
    SetTextAlignment(alignment & Qt::AlignRight ? 1 : alignment & Qt::AlignHCenter ? 2 : 0);
}

void TQXDBEdit::SetFieldDisplayStyle(bool value)
{
    FFieldDisplayStyle = value;
    // Switching the option off keeps the style last taken from the field.
    if (TCustomQXField *field = GetField(); field && value)
        SetDisplayStyle(field->DisplayStyle());
    update();
}

// ---------------------------------------------------------------------------- the field's answers

TBtnStyle TQXDBEdit::GetBtnStyle() const
{
    TCustomQXField *field = GetField();
    if (!field)
        return TQXCustomNumEdit::GetBtnStyle();
    // A computed value that cannot be changed gets no button, whether the field is marked as
    // calculated or, as tested next, belongs to the calculated class.
    if (field->GetCalculated() && field->GetReadOnly())
        return TBtnStyle::btnsNo;
    if (qobject_cast<TCalculatedField *>(field) && field->GetReadOnly())
        return TBtnStyle::btnsNo;
    return field->BtnStyle();
}

TTextBoolValues TQXDBEdit::GetLogicalTexts() const
{
    if (auto *field = qobject_cast<TCustomBooleanField *>(GetField())) {
        const QStringList texts = field->GetBooleanDisplayTexts();
        // Both texts are needed; a shorter list falls back to the inherited pair.
        if (texts.size() >= 2)
            return {texts[0], texts[1]};
    }
    return TQXCustomNumEdit::GetLogicalTexts();
}

TCustomLookUp *TQXDBEdit::GetLookUp() const
{
    TCustomQXField *field = GetField();
    return field && field->LookUp() ? field->LookUp() : TQXCustomNumEdit::GetLookUp();
}

QObject *TQXDBEdit::GetCat() const
{
    TCustomQXField *field = GetField();
    // Within this file the pointer is only tested for null: an answer turns the stored formula to
    // upper case and makes GetGlyph use the inherited glyph.
    return field ? reinterpret_cast<QObject *>(field->GetEffectiveCat()) : nullptr;
}

// The first source that answers wins: the handler if it clears useDefault, the inherited glyph if
// GetCat answers, the look-up entry matching the text, the field's own glyph, and last a null
// pixmap. An unbound edit takes the inherited glyph without asking the handler.
QPixmap TQXDBEdit::GetGlyph()
{
    TCustomQXField *field = GetField();
    if (!field)
        return TQXCustomNumEdit::GetGlyph();
    QPixmap glyph;
    bool useDefault = true;
    if (OnGetGlyph)
        OnGetGlyph(this, glyph, useDefault);
    if (!useDefault)
        return glyph;
    if (GetCat())
        return TQXCustomNumEdit::GetGlyph();
    if (TCustomLookUp *lookUp = field->LookUp()) {
        int index = -1;
        const QString t = text();
        // The text is searched for in the form the field returns. Without a match, or with an Id
        // text that is no integer, the index stays negative and the field's own glyph is tried.
        switch (field->LookUpReturnStr()) {
        case TReturnStr::rsCaption: index = lookUp->IndexOfCaption(t); break;
        case TReturnStr::rsHint: index = lookUp->IndexOfHint(t); break;
        case TReturnStr::rsId: {
            qint32 id = 0;
            if (TryTextToInt(t, id))
                index = lookUp->IndexOfId(id);
            break;
        }
        case TReturnStr::rsIdStr: index = lookUp->IndexOfIdStr(t); break;
        default: break;
        }
        if (index >= 0)
            if (TCustomLookUpItem *item = lookUp->GetItem(index))
                if (QPixmap *pixmap = item->GetGlyph())
                    return *pixmap;
    }
    if (QPixmap *own = field->GetGlyph())
        return *own;
    return {};
}

int TQXDBEdit::GetLookUpIndex() const
{
    TCustomQXField *field = GetField();
    return field ? field->GetLookUpIndex() : TQXCustomNumEdit::GetLookUpIndex();
}

TSetTextMode TQXDBEdit::GetSetTextMode() const
{
    TCustomQXField *field = GetField();
    return field ? field->SetTextMode() : TQXCustomNumEdit::GetSetTextMode();
}

void TQXDBEdit::SetSetTextMode(TSetTextMode value)
{
    // The mode is kept by the field, so setting it on an unbound edit has no effect.
    if (TCustomQXField *field = GetField())
        field->SetSetTextMode(value);
}

TReturnStr TQXDBEdit::GetLookUpReturnStr() const
{
    TCustomQXField *field = GetField();
    return field ? field->LookUpReturnStr() : TQXCustomNumEdit::GetLookUpReturnStr();
}

void TQXDBEdit::AfterSetText(QObject *sender, const QString &newText, const QString &textPrefix)
{
    TQXCustomNumEdit::AfterSetText(sender, newText, textPrefix);
    if (TCustomQXField *field = GetField(); field && field->OnControlEnter)
        field->OnControlEnter(field, this);
}

QString TQXDBEdit::GetEditText() const
{
    TCustomQXField *field = GetField();
    // Outside editing the answer is formed afresh from the field in the edit's display style,
    // whatever the edit shows.
    if (field && !FEditing)
        return FieldDisplayText(field, DisplayStyle());
    return text();
}

double TQXDBEdit::GetValue()
{
    const double value = TQXCustomNumEdit::GetValue();
    TCustomQXField *field = GetField();
    // A text that yields no number falls back on the field's value; if that does not convert
    // either, the result is UndefReal.
    if (IsUndefinedReal(value) && field) {
        bool ok = false;
        const double fieldValue = field->GetAsVariant().toDouble(&ok);
        return ok ? fieldValue : UndefReal;
    }
    return value;
}

double TQXDBEdit::GetMinValue() const
{
    TCustomQXField *field = GetField();
    return field ? field->GetLowLimit() : -1.1e17;
}

double TQXDBEdit::GetMaxValue() const
{
    TCustomQXField *field = GetField();
    return field ? field->GetHighLimit() : 1.1e17;
}

int TQXDBEdit::GetNumLen() const
{
    TCustomQXField *field = GetField();
    // Takes the low byte of the length alone: 0x0105 gives 5.
    return field ? (field->DisplayLength() & 0xFF) : 0;
}

int TQXDBEdit::GetNumDecimals() const
{
    TCustomQXField *field = GetField();
    return field ? field->GetDecimals() : 0;
}

double TQXDBEdit::GetIncrement() const
{
    TCustomQXField *field = GetField();
    return field ? field->GetIncrement() : TQXCustomNumEdit::GetIncrement();
}
