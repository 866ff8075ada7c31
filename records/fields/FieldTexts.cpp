#include "records/fields/FieldTexts.h"
#include "lib/items/DatObject.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectIds.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextLayout.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/QXFieldCore.h"

#include <QLocale>

const QString TwoLineFeeds = QStringLiteral("\n\n");

namespace {

const QString LineBreak = QStringLiteral("\r\n");
constexpr qint64 KExpressionText = 69057;
constexpr qint64 KRangeText = 69058;

bool IsCaptionStyle(TDisplayStyle style)
{
    return style == TDisplayStyle::dsCaption || style == TDisplayStyle::dsCaptionGlyph ||
           style == TDisplayStyle::dsCaptionPicture;
}

QString ReplaceNoCase(QString text, const QString &placeholder, const QString &replacement)
{
    return text.replace(placeholder, replacement, Qt::CaseInsensitive);
}

// Sets an integer for its lifetime and puts the previous value back.
class TIntScope {
public:
    TIntScope(qint32 &target, qint32 value) : FTarget(target), FPrevious(target) { FTarget = value; }
    ~TIntScope() { FTarget = FPrevious; }
    TIntScope(const TIntScope &) = delete;
    TIntScope &operator=(const TIntScope &) = delete;

private:
    qint32 &FTarget;
    qint32 FPrevious;
};

} // namespace

QString FitTextToWidth(const QString &text, int width, TAlignmentEx alignment)
{
    switch (alignment) {
    case TAlignmentEx::taRightJustify:
        return PadTextLeft(text, width, true);
    case TAlignmentEx::taCenter:
        return CenterText(text, width);
    case TAlignmentEx::taNoJustify:
        return PadOrCutRight(text, width);
    default:
        return PadTextRight(text, width, true);
    }
}

QString ReplaceUnitsPlaceholder(const QString &text, const QString &units)
{
    if (!text.contains(QLatin1String("%U"), Qt::CaseInsensitive))
        return text;
    return ReplaceNoCase(text, QStringLiteral("%U"), units + QStringLiteral("!="));
}

QString PlainUnits(const QString &units)
{
    return MarkupToUnicode(units, false);
}

QString PadMarkupText(const QString &text, int width, TAlignmentEx alignment)
{
    const QString trimmed = text.trimmed();
    const int d = width - int(MarkupToUnicode(trimmed, true).length());
    if (alignment == TAlignmentEx::taNoJustify)
        return text;
    if (d <= 0)
        return trimmed;
    switch (alignment) {
    case TAlignmentEx::taRightJustify:
        return SpaceText(d) + trimmed;
    case TAlignmentEx::taCenter:
        return SpaceText((d + 1) / 2) + trimmed + SpaceText(d / 2);
    default:
        return trimmed + SpaceText(d);
    }
}

// ------------------------------------------------------------------ captions and units

QString TCustomQXField::GetCaption() const
{
    if (const TCustomQXField *source = ReadThroughSource(io_Caption))
        return source->GetCaption();
    return ReplaceUnitsPlaceholder(FCaption, GetUnits());
}

QString TCustomQXField::GetTabCaption() const
{
    if (const TCustomQXField *source = ReadThroughSource(io_TabCaption))
        return source->GetTabCaption();
    if (FTabCaption.isEmpty())
        return GetCaption();
    return ReplaceUnitsPlaceholder(FTabCaption, GetUnits());
}

void TCustomQXField::SetTabCaption(const QString &text)
{
    if (TCustomQXField *source = ReadThroughSource(io_TabCaption)) {
        if (text == GetTabCaption())
            return;
        FTabCaption = text;
        if (!(Record() && Record()->IsLoading()))
            source->SetTabCaption(text);
        UpdateSettings();
        return;
    }
    SetTextProperty(FTabCaption, text);
}

QString TCustomQXField::GetUnits() const
{
    if (const TCustomQXField *source = ReadThroughSource(io_Units))
        return source->GetUnits();
    return FUnits;
}

void TCustomQXField::SetUnits(const QString &text)
{
    if (text == GetUnits())
        return;
    QString units = text;
    const qsizetype open = units.indexOf(QLatin1Char('['));
    if (open >= 0)
        units.remove(open, 1);
    const qsizetype close = units.indexOf(QLatin1Char(']'));
    if (close >= 0)
        units.remove(close, 1);
    SetTextProperty(FUnits, units);
}

void TCustomQXField::SetUnitsText(const QString &text)
{
    SetTextProperty(FUnits, text);
}

void TCustomQXField::SetDisplayFormat(const QString &text)
{
    SetTextProperty(FDisplayFormat, ReplaceUnitsPlaceholder(text, GetUnits()));
}

void TCustomQXField::SetEditFormat(const QString &text)
{
    SetTextProperty(FEditFormat, ReplaceNoCase(text, QStringLiteral("%U"), PlainUnits(GetUnits())));
}

QString TCustomQXField::GetEditFormat() const
{
    if (FEditFormat.isEmpty() && GetUseDisplayFormatWhenEditing())
        return MarkupToUnicode(GetDisplayFormat(), false);
    return FEditFormat;
}

void TCustomQXField::ShowDefaultValueColour(bool defined)
{
    if (defined) {
        ChangeState(QXFieldState::DefaultShown, true);
        FFontColor = FieldStyleColors().DefaultValueTextColor;
    } else {
        FFontColor = FDesignFontColor;
    }
}

// ------------------------------------------------------------------ value texts

void TCustomQXField::FormatText(QString &text, bool display)
{
    text = GetAsString();
    if (!display) {
        const QString format = GetEditFormat();
        if (!format.isEmpty())
            text = Format(format, {text});
        if (HasState(QXFieldState::DefaultShown))
            text.clear();
        return;
    }
    if (!FDisplayFormat.isEmpty())
        text = Format(FDisplayFormat, {text});
    if (DisplayLength() > 0)
        text = FitTextToWidth(text, DisplayLength(), Alignment());
}

QString TCustomQXField::GetText()
{
    ChangeState(QXFieldState::DefaultShown, false);
    QString text;
    bool useDefaultProc = true;
    if (OnGetText) {
        useDefaultProc = false;
        OnGetText(this, text, false, useDefaultProc);
    }
    if (useDefaultProc)
        FormatText(text, false);
    if (QXDataKind::IsNumeric(GetDataKind()))
        text = text.trimmed();
    return text;
}

QString TCustomQXField::GetDisplayText()
{
    QString text;
    bool useDefaultProc = true;
    if (OnGetText) {
        useDefaultProc = false;
        OnGetText(this, text, true, useDefaultProc);
        if (!useDefaultProc && DisplayLength() > 0)
            text = FitTextToWidth(text, DisplayLength(), Alignment());
    }
    if (useDefaultProc) {
        text.clear();
        if (IsCaptionStyle(DisplayStyle()))
            FormatText(text, true);
        else
            GetTextByDisplayStyle(DisplayStyle(), text);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

void TCustomQXField::GetTextByDisplayStyle(TDisplayStyle style, QString &text)
{
    if (IsCaptionStyle(DisplayStyle()) && IsCaptionStyle(style)) {
        text = GetDisplayText();
        return;
    }
    switch (style) {
    case TDisplayStyle::dsIdStr:
    case TDisplayStyle::dsIdStrGlyph:
    case TDisplayStyle::dsIdStrPicture:
        text = GetLookUpItemIdStr();
        return;
    case TDisplayStyle::dsId:
    case TDisplayStyle::dsIdGlyph:
    case TDisplayStyle::dsIdPicture:
        text = IntToText(GetLookUpItemId(), 0);
        return;
    case TDisplayStyle::dsCaption:
    case TDisplayStyle::dsCaptionGlyph:
    case TDisplayStyle::dsPicture:
    case TDisplayStyle::dsCaptionPicture:
        text = GetLookUpItemCaption();
        return;
    default:
        // dsGlyph and unknown styles leave the text as it is.
        return;
    }
}

QString TCustomQXField::GetTabText()
{
    QString text;
    if (OnGetText) {
        bool useDefaultProc = false;
        OnGetText(this, text, true, useDefaultProc);
        if (!useDefaultProc)
            return TabDisplayLength() > 0 ? FitTextToWidth(text, TabDisplayLength(), Alignment()) : text;
    }
    text.clear();
    if (FTabTextDisplayStyle == texds_Text) {
        GetTextByDisplayStyle(DisplayStyle(), text);
        if (TabDisplayLength() > 0)
            text = FitTextToWidth(text, TabDisplayLength(), Alignment());
    } else {
        ComposeTextPadded(true, FTabTextDisplayStyle, text, QStringLiteral(" "));
    }
    return text;
}

QString TCustomQXField::GetTabCellText()
{
    const QString text = GetTabText();
    return text.startsWith(QLatin1Char('%')) ? QStringLiteral("%%") + text : text;
}

QString TCustomQXField::GetPlainText()
{
    // No width: the text is neither cut nor padded.
    TIntScope width(FDisplayLength, 0);
    QString text;
    bool useDefaultProc = true;
    if (OnGetText) {
        useDefaultProc = false;
        OnGetText(this, text, true, useDefaultProc);
    }
    if (useDefaultProc) {
        text.clear();
        if (FTabTextDisplayStyle == texds_Text)
            GetTextByDisplayStyle(DisplayStyle(), text);
        else
            ComposeTextPadded(true, FTabTextDisplayStyle, text, QStringLiteral(" "));
    }
    return MarkupToUnicode(text, true);
}

QString TCustomQXField::GetStyledText()
{
    if (FTabTextDisplayStyle == texds_Text)
        return GetText();
    QString text;
    ComposeTextPadded(false, FTabTextDisplayStyle, text, QStringLiteral(" "));
    return text;
}

void TCustomQXField::ComposeText(bool display, quint8 style, QString &text, const QString &separator)
{
    text = display ? GetDisplayText() : GetText();
    if (style == texds_AsFields)
        style = FTabTextDisplayStyle;
    const QString &s = separator;
    switch (style) {
    case texds_Caption_Text:
        text = GetCaption() + s + text;
        break;
    case texds_Caption_Units:
        text = GetCaption() + s + GetUnits();
        break;
    case texds_Caption_Text_Units:
        text = GetCaption() + s + text + s + GetUnits();
        break;
    case texds_Caption_Text_Hint:
    case texds_TabCaption_Text_Hint:
        text = GetCaption() + s + text + s + GetHint();
        break;
    case texds_TabCaption_Text:
        text = GetTabCaption() + s + text;
        break;
    case texds_TabCaption_Units:
        text = GetTabCaption() + s + GetUnits();
        break;
    case texds_TabCaption_Text_Units:
        text = GetTabCaption() + s + text + s + GetUnits();
        break;
    case texds_Text_Units:
        text = text + s + GetUnits();
        break;
    case texds_Hint_Text:
        text = GetHint() + s + text;
        break;
    case texds_Hint_Text_Units:
        text = GetHint() + s + text + s + GetUnits();
        break;
    default:
        break;
    }
}

void TCustomQXField::ComposeTextPadded(bool display, quint8 style, QString &text, const QString &separator)
{
    ComposeText(display, style, text, separator);
    const int width = TabDisplayLength();
    if (!display || width <= 0)
        return;
    if (text.contains(QLatin1Char('!')))
        text = PadMarkupText(text, width, Alignment());
    else
        text = FitTextToWidth(text, width, Alignment());
}

// ------------------------------------------------------------------ setting texts

namespace {

QString ApplyCharCase(TEditCharCase charCase, const QString &text)
{
    switch (charCase) {
    case TEditCharCase::ecUpperCase:
        return QLocale().toUpper(text);
    case TEditCharCase::ecLowerCase:
        return QLocale().toLower(text);
    default:
        return text;
    }
}

} // namespace

void TCustomQXField::SetText(const QString &text)
{
    if (GetReadOnly())
        return;
    const bool trim = GetEffectiveCat() != nullptr;
    if (OnSetText) {
        bool useDefaultProc = false;
        const QVariant before = GetAsVariant();
        QString handed = ApplyCharCase(CharCase(), text);
        if (trim)
            handed = handed.trimmed();
        OnSetText(this, handed, useDefaultProc);
        if (!useDefaultProc) {
            if (GetAsVariant() != before)
                DoChange();
            return;
        }
    }
    ApplyText(trim ? text.trimmed() : text);
}

void TCustomQXField::ApplyText(const QString &text)
{
    if (GetText() == TwoLineFeeds)
        return;
    SetAsString(ApplyCharCase(CharCase(), text));
}

bool TCustomQXField::SetEditedText(const QString &text)
{
    SetText(text);
    return true;
}

void TCustomQXField::ReplaceInText(int, const QString &text, const QString &prefix)
{
    if (!IsBlankText(text) && !IsBlankText(prefix) && text.contains(prefix))
        ApplyText(prefix + text);
    else
        ApplyText(text);
}

// ------------------------------------------------------------------ hints

void TCustomQXField::SetHint(const QString &text)
{
    if (text == FHint)
        return;
    if (TCustomQXField *source = ReadThroughSource(io_Hint); source && !(Record() && Record()->IsLoading()))
        source->SetHint(text);
    QString hint = text == GetCaption() ? QString() : text;
    if (hint.startsWith(QLatin1Char('@')))
        hint.clear();
    SetTextProperty(FHint, hint);
}

QString TCustomQXField::GetOwnHint()
{
    if (OnGetHint) {
        QString text;
        bool useDefaultProc = true;
        OnGetHint(this, text, useDefaultProc);
        if (!useDefaultProc)
            return text;
    }
    if (TCustomQXField *source = ReadThroughSource(io_Hint))
        return source->GetOwnHint();
    return FHint;
}

QString TCustomQXField::ReplacePlaceholders(const QString &text)
{
    QString result = ReplaceUnitsPlaceholder(text, GetUnits());
    if (result.contains(QLatin1String("%C"), Qt::CaseInsensitive))
        result = ReplaceNoCase(result, QStringLiteral("%C"), GetCaption() + QStringLiteral("!="));
    if (result.contains(QLatin1String("%T"), Qt::CaseInsensitive))
        result = ReplaceNoCase(result, QStringLiteral("%T"), GetDisplayText() + QStringLiteral("!="));
    return result;
}

QString TCustomQXField::GetHint()
{
    QString hint = GetOwnHint();
    if (TCustomQXField *source = ReadThroughSource(io_Hint); source && hint.isEmpty())
        hint = source->FHint.isEmpty() ? source->GetCaption() : source->FHint;
    if (hint.isEmpty())
        hint = GetCaption();
    hint = ReplacePlaceholders(hint);
    const QString units = GetUnits();
    if (QXDataKind::IsNumeric(GetDataKind()) && !GetReadOnly()) {
        const QString minText = GetMinValueText();
        const QString maxText = GetMaxValueText();
        QString range = minText;
        if (!minText.isEmpty() && !maxText.isEmpty())
            range += QStringLiteral(" .. ");
        range += maxText;
        if (!range.isEmpty())
            hint += QStringLiteral("!=") + LineBreak + LineBreak + LoadNumberedText(KRangeText) +
                    QStringLiteral(": = !B") + range + QStringLiteral("!b ") + units + QStringLiteral("!=");
        const QString text = GetText();
        if (!IsBlankText(text))
            hint += LineBreak + LineBreak + LoadNumberedText(KExpressionText) + QStringLiteral(":!=") + LineBreak +
                    QStringLiteral("!B") + text + QStringLiteral(" = ") + GetDisplayText().trimmed() +
                    QStringLiteral("!b ") + units + QStringLiteral("!=");
    }
    TFieldCatalogue *cat = GetEffectiveCat();
    if (!cat || cat->AsVariables()) {
        // The value in bold below the hint; nothing below it when there is no value to show.
        const QString value = GetDisplayText().trimmed();
        return value.isEmpty() ? hint : hint + LineBreak + LineBreak + QStringLiteral("!B") + value + QStringLiteral("!b");
    }
    QString symbol = GetText();
    if (IsBlankText(symbol))
        symbol = GetDisplayText();
    TDatObjectWithCatItemsReferences *item = cat->FindByDisplaySymbol(symbol, true);
    if (!item)
        return hint;
    const QString description = item->GetDescription();
    if (hint == item->GetSymbol() && hint == item->GetDisplaySymbol() && hint == description)
        return hint;
    return QStringLiteral("¤@") + QString::number(ObjectIdOf(cat)) + QLatin1Char('.') + item->GetSymbol() +
           QStringLiteral("¤") + hint + LineBreak + LineBreak + item->GetDisplaySymbol() + LineBreak + description;
}

QString TCustomQXField::GetShortHint()
{
    QString hint = GetHint();
    hint.remove(QLatin1Char('&'));
    if (IsBlankText(hint))
        hint = GetCaption();
    return ReplacePlaceholders(hint);
}

QString TCustomQXField::GetHintOrCaption()
{
    return ReplacePlaceholders(FHint.isEmpty() ? GetCaption() : FHint);
}

QString TCustomQXField::GetValueHint()
{
    if (OnGetValueHint) {
        QString text;
        bool useDefaultProc = true;
        OnGetValueHint(this, text, useDefaultProc);
        if (!useDefaultProc)
            return text;
    }
    const QString text = GetText();
    return IsBlankText(text) ? GetDisplayText() : text;
}
