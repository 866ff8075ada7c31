/*
 * Implements yes/no and tri-state record fields whose value comes from event handlers, from a
 * member or from a bound property of the linked object. The base class handles display texts, the
 * group rule, storage, text checks and glyphs through virtual getters and setters, and the
 * descendants supply the value. Their setters typically skip an unchanged value, write it,
 * announce the change, refresh the controls and then apply the group rule. Tri-state fields treat
 * negative values as undefined and can show a default instead, which is kept apart from the stored
 * value.
 */
#include "records/fields/BooleanFields.h"

#include "records/lookups/LookUpEnvironment.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "records/lookups/LookUpItems.h"
#include "records/values/FieldChecks.h"
#include "records/values/FieldValueList.h"

#include <algorithm>

namespace {

// The checked (kind 2) or unchecked (kind 4) box of the program's glyphs, kept while the glyph
// stays the same; none without the glyphs.
QPixmap *CheckGlyph(bool checked)
{
    static QPixmap glyphs[2];
    static qint64 keys[2] = {0, 0};
    const QImage image = GetCheckGlyph(checked ? 2 : 4);
    if (image.isNull())
        return nullptr;
    QPixmap &glyph = glyphs[checked ? 1 : 0];
    qint64 &key = keys[checked ? 1 : 0];
    // The null test covers the first call; after that the image is converted again only when its
    // cache key changes.
    if (glyph.isNull() || key != image.cacheKey()) {
        glyph = QPixmap::fromImage(image);
        key = image.cacheKey();
    }
    // Points into the static array: the caller must not delete it, and a later call may replace
    // the picture behind it.
    return &glyph;
}

// With key "Forms" and a field named "Total" the section is "Forms\Total", so each field name has
// its own section under the key.
QString SettingsSection(const QString &key, const TCustomQXField &field)
{
    return key + QLatin1Char('\\') + field.objectName();
}

// A stored integer as a tri-state value; outside the 8-bit range it is clamped.
qint8 ToTriState(qint32 value)
{
    // A bare cast would wrap, turning 300 into 44; with the clamp it becomes 127 and keeps its
    // sign.
    return qint8(std::clamp<qint32>(value, -128, 127));
}

} // namespace

// ================================================================== TCustomBooleanField

TCustomBooleanField::TCustomBooleanField(QObject *owner) : TQXField(owner)
{
    // Nothing is bound yet, so the value is as created (false) and needs no clearing.
    InitDisplayTexts();
}

// Picks the texts by priority: explicit display values, then the captions of look-up items 0 and
// 1, then the numbered standard texts. It runs again whenever one of these sources may have
// changed.
void TCustomBooleanField::InitDisplayTexts()
{
    if (!FDisplayValues.isEmpty())
        return;
    if (TCustomLookUp *lookUp = LookUp()) {
        if (const TCustomLookUpItem *item = lookUp->FindItemById(0))
            FDisplayTexts[0] = item->GetCaption();
        if (const TCustomLookUpItem *item = lookUp->FindItemById(1))
            FDisplayTexts[1] = item->GetCaption();
        // With a look-up the standard texts are not used; if an item is missing, its text keeps
        // the value it had.
        return;
    }
    FDisplayTexts[0] = LoadNumberedText(KFalseText);
    FDisplayTexts[1] = LoadNumberedText(KTrueText);
}

void TCustomBooleanField::SetDisplayValues(const QString &text)
{
    if (text == FDisplayValues)
        return;
    FDisplayValues = text;
    if (text.isEmpty()) {
        InitDisplayTexts();
    } else {
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
        // The yes text comes first. For "Yes;No" the semicolon is at 3 and p is 4, so index 0 gets
        // "No" and index 1 gets "Yes". Without a semicolon p is 256: index 1 takes up to 255
        // characters, and index 0 is empty for a text of ordinary length.
        const qsizetype p = semicolon >= 0 ? semicolon + 1 : 256;
        FDisplayTexts[0] = text.mid(p).left(255);
        FDisplayTexts[1] = text.left(p - 1);
    }
    UpdateControls();
}

// The look-up or its items may not have been there when the constructor chose the texts, so the
// choice is repeated after loading.
void TCustomBooleanField::Loaded()
{
    TQXField::Loaded();
    InitDisplayTexts();
}

void TCustomBooleanField::SetLookUp(TCustomLookUp *lookUp)
{
    if (lookUp == LookUp())
        return;
    // Must come before InitDisplayTexts, which reads the captions from the look-up now set.
    TQXField::SetLookUp(lookUp);
    InitDisplayTexts();
}

bool TCustomBooleanField::HasLinkedItem() const
{
    return dynamic_cast<TLinesItem *>(GetLinkedObject()) != nullptr;
}

// ---- values

QVariant TCustomBooleanField::GetAsVariant()
{
    return GetAsBoolean();
}

QVariant TCustomBooleanField::GetOwnAsVariant()
{
    return GetOwnAsBoolean();
}

void TCustomBooleanField::SetAsVariant(const QVariant &value)
{
    SetAsBoolean(value.toBool());
}

// Stores nothing itself; descendants that hold a value override it.
void TCustomBooleanField::SetAsBoolean(bool value)
{
    ApplyGroupRule(value);
}

void TCustomBooleanField::SetAsBooleanExt(qint8 value)
{
    ApplyGroupRule(value > 0);
}

// A negative number clears the field, 0 sets no and a positive number sets yes.
void TCustomBooleanField::SetAsInteger(qint32 value)
{
    if (value < 0)
        Clear();
    else
        SetAsBoolean(value > 0);
}

qint32 TCustomBooleanField::GetAsInteger()
{
    return IsNull() ? 0 : 1;
}

qint32 TCustomBooleanField::GetOwnAsInteger()
{
    if (IsNull())
        return 0;
    return GetOwnAsBoolean() ? 1 : 0;
}

QString TCustomBooleanField::GetAsString()
{
    return IsNull() ? QString() : FDisplayTexts[1];
}

QString TCustomBooleanField::GetOwnAsString()
{
    if (IsNull())
        return {};
    return FDisplayTexts[GetOwnAsBoolean() ? 1 : 0];
}

// Makes fields with the same non-zero group index in one record act like radio buttons: setting
// one to yes sets the others to no. Setting a field to no changes no other field, so a whole group
// may be off.
void TCustomBooleanField::ApplyGroupRule(bool value)
{
    TCustomQXDBRecord *record = Record();
    if (!value || FGroupIndex == 0 || !record)
        return;
    for (int i = 0; i < record->GetFieldCount(); ++i) {
        auto *other = qobject_cast<TCustomBooleanField *>(record->GetField(i));
        if (!other || other == this || other->FGroupIndex != FGroupIndex)
            continue;
        if (other->GetDataKind() == QXDataKind::TriStateBoolean) {
            // The cast selects the qint8 overload, as a plain 0 would be ambiguous between bool
            // and qint8. The field gets an explicit no, not the undefined state.
            if (auto *tri = qobject_cast<TCustomBooleanExtField *>(other))
                tri->SetOwnValueSilently(qint8(0));
        } else if (other->GetDataKind() == QXDataKind::Boolean) {
            other->SetOwnValueSilently(false);
        } else {
            continue;
        }
        // The silent setter leaves the controls alone, so they are refreshed here.
        other->UpdateControls();
    }
}

// Answers false only for the TwoLineFeeds text, which tells the setters to leave the field as it
// is. Otherwise blank and parsed describe the text; if both are false it could not be read. The
// value counts only when parsed is true.
bool TCustomBooleanField::ReadTextValue(const QString &text, bool &blank, bool &parsed, bool &value)
{
    blank = false;
    parsed = false;
    if (text == TwoLineFeeds)
        return false;
    blank = IsBlankText(text);
    if (!blank)
        parsed = TryTextToBool(text, FDisplayTexts, value);
    return true;
}

// ---- storage

void TCustomBooleanField::WriteValue(TObjectStream &stream)
{
    stream.WriteByte(FieldValueTag::Boolean);
    stream.WriteBoolean(GetAsBoolean());
}

void TCustomBooleanField::WriteResultValue(TObjectStream &stream)
{
    WriteValue(stream);
}

void TCustomBooleanField::WriteValueXml(TObjectXMLStream &stream)
{
    stream.WriteBooleanXml(objectName(), GetAsBoolean());
}

void TCustomBooleanField::LoadFromSettings(const QString &key, quint8 kind)
{
    // The current value is passed as the fallback for the read.
    SetAsBoolean(ReadSettingBool(SettingsSection(key, *this), QStringLiteral("V"), kind, GetAsBoolean()));
}

void TCustomBooleanField::SaveToSettings(const QString &key, quint8 kind)
{
    WriteSettingBool(GetAsBoolean(), SettingsSection(key, *this), QStringLiteral("V"), kind);
}

// ---- checks

quint8 TCustomBooleanField::CheckTextByType(const QString &text, bool, bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    ClearCheckResult();
    // Parsing runs with messages off; a failure is picked up from the check result instead.
    TShowMessagesScope quiet(false);
    // Blank text passes the check, as it stands for no value.
    if (IsBlankText(text))
        return 0;
    bool value = false;
    if (TextToBoolChecked(text.trimmed(), FDisplayTexts, value))
        return 0;
    TCheckResult &check = LastCheckResult();
    // Taken before the report, so the answer does not depend on what reporting does to the shared
    // result.
    const quint8 result = quint8(check.Kind());
    if (showErrMsg) {
        // Messages were switched off above and must be on again for the report to appear.
        MessageSwitches().ShowMessages = true;
        check.FieldName = GetCaption();
        ReportCheckResult();
    }
    return result;
}

// Lets the OnCheckText handler judge the text first. Without a handler, or when the handler asks
// for default processing, the decision falls to CheckTextByType.
quint8 TCustomBooleanField::CheckText(const QString &text, bool strict, bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    if (!OnCheckText)
        return CheckTextByType(text, strict, showErrMsg);
    QString checked = text.trimmed();
    quint8 result = 0;
    bool useDefaultProc = false;
    OnCheckText(this, showErrMsg, strict, checked, result, useDefaultProc);
    // A refusal that leaves Spare set gives the handler a second run, this time on the field's
    // current text.
    if (result != 0 && LastCheckResult().Spare) {
        checked = GetText();
        OnCheckText(this, showErrMsg, strict, checked, result, useDefaultProc);
    }
    if (result != 0) {
        TCheckResult &check = LastCheckResult();
        // The handler may answer a code without recording it, so the shared result is brought into
        // line with the answer.
        if (check.Kind() != result)
            check.SetCode(result);
        check.ValueKind = quint8(GetDataKind());
        check.ValueText = checked;
    }
    // The handler's own result is dropped here, and the original text is checked rather than the
    // copy the handler may have changed.
    if (useDefaultProc)
        return CheckTextByType(text, strict, showErrMsg);
    // The added bit lets callers tell a handler's refusal from a failed type check; 0 still means
    // accepted.
    return result == 0 ? 0 : quint8(result | KHandlerRefusal);
}

// ---- glyph and picture

QPixmap *TCustomBooleanField::GetGlyph()
{
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    if (AskGlyphHandler(OnGetGlyph, false, glyph, id))
        return glyph;
    if (TCustomLookUp *lookUp = LookUp()) {
        const TCustomLookUpItem *item = lookUp->FindItemById(GetAsInteger());
        return item ? item->GetGlyph() : nullptr;
    }
    if (GetAsBoolean())
        return CheckGlyph(true);
    // An empty no text means that no is shown as nothing. Display values of just "Yes" therefore
    // give a box for yes and none for no.
    return FDisplayTexts[0].isEmpty() ? nullptr : CheckGlyph(false);
}

TLookUpPicture TCustomBooleanField::GetPicture()
{
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    if (AskGlyphHandler(OnGetPicture, false, glyph, id)) {
        TLookUpPicture picture;
        picture.Glyph = glyph;
        return picture;
    }
    // An undefined tri-state has no picture, not even that of the no entry.
    if (GetDataKind() == QXDataKind::TriStateBoolean && IsNull())
        return {};
    TCustomLookUp *lookUp = LookUp();
    // Entries are taken by position below, so both must exist.
    if (!lookUp || lookUp->Count() < 2)
        return {};
    // The check look-ups list the yes entry first.
    return lookUp->GetItem(GetAsBoolean() ? 0 : 1)->GetPicture();
}

// ================================================================== TEventBooleanField

bool TEventBooleanField::GetAsBoolean()
{
    bool value = false;
    if (OnGetValue)
        OnGetValue(this, value);
    return value;
}

void TEventBooleanField::SetAsBoolean(bool value)
{
    // Without OnSetValue the field is read-only, and an unchanged value calls no handler.
    if (!OnSetValue || value == GetOwnAsBoolean())
        return;
    OnSetValue(this, value);
    DoChange();
    UpdateControls();
    ApplyGroupRule(value);
}

// Blank text means no; text that cannot be read leaves the value as it is.
void TEventBooleanField::SetAsString(const QString &text)
{
    if (!OnSetValue)
        return;
    bool blank = false, parsed = false, value = false;
    if (!ReadTextValue(text, blank, parsed, value))
        return;
    if (blank)
        SetAsBoolean(false);
    else if (parsed)
        SetAsBoolean(value);
}

// Hands the value over without announcing a change or applying the group rule; ApplyGroupRule
// relies on this when it switches the other fields off.
void TEventBooleanField::SetOwnValueSilently(bool value)
{
    if (OnSetValue)
        OnSetValue(this, value);
}

// ================================================================== TDataBooleanField

void TDataBooleanField::SetAsBoolean(bool value)
{
    // Setting the same value again stops here, so neither the change notice nor the group rule
    // runs twice.
    if (value == FValue)
        return;
    FValue = value;
    DoChange();
    UpdateControls();
    ApplyGroupRule(value);
}

void TDataBooleanField::SetAsString(const QString &text)
{
    bool blank = false, parsed = false, value = false;
    if (!ReadTextValue(text, blank, parsed, value))
        return;
    if (blank)
        FValue = false;
    else if (parsed)
        SetAsBoolean(value);
}

// ================================================================== TPropertyBooleanField

bool TPropertyBooleanField::GetAsBoolean()
{
    const QVariant value = FBinding.Read(*this, TBoundProperty::bpValue);
    // An invalid variant, meaning nothing could be read from the property, counts as false.
    return value.isValid() && value.toBool();
}

void TPropertyBooleanField::SetAsBoolean(bool value)
{
    if (!HasLinkedItem() || value == GetOwnAsBoolean())
        return;
    FBinding.Write(*this, TBoundProperty::bpValue, value);
    DoChange();
    UpdateControls();
    // A property that refused the change does not switch the group.
    ApplyGroupRule(GetAsBoolean());
}

void TPropertyBooleanField::SetAsString(const QString &text)
{
    if (!HasLinkedItem())
        return;
    bool blank = false, parsed = false, value = false;
    if (!ReadTextValue(text, blank, parsed, value))
        return;
    if (blank) {
        // Blank text is written as false directly. The group rule is not needed, since it acts
        // only on yes.
        FBinding.Write(*this, TBoundProperty::bpValue, false);
        DoChange();
        UpdateControls();
    } else if (parsed) {
        SetAsBoolean(value);
    }
}

void TPropertyBooleanField::SetOwnValueSilently(bool value)
{
    // Without a linked item there is nothing to write to, and an equal value is not written again.
    if (HasLinkedItem() && value != GetOwnAsBoolean())
        FBinding.Write(*this, TBoundProperty::bpValue, value);
}

// ================================================================== TCustomBooleanExtField

void TCustomBooleanExtField::SetDefaultValue(qint8 value)
{
    if (value < 0)
        value = UndefTriState;
    else if (value > 1)
        value = 1;
    FDefaultValue = value;
}

qint8 TCustomBooleanExtField::GetDefaultValue()
{
    return ComputeFieldDefault<qint8>(
        *this, UndefTriState,
        [this]() {
            if (!OnGetDefaultValue)
                return FDefaultValue;
            // Starts as undefined, so a handler that sets nothing supplies no default. With a
            // handler present, FDefaultValue is not consulted.
            qint8 value = UndefTriState;
            OnGetDefaultValue(this, value);
            return value;
        },
        [](qint8 value) { return value >= 0; });
}

qint8 TCustomBooleanExtField::ShownValue()
{
    BeginShownValue();
    const qint8 own = GetOwnAsBooleanExt();
    // An undefined own value is replaced by the default, except -127, which is passed on
    // unchanged. An own value of 0 is a real no and is never replaced.
    if (own < 0 && own != -127)
        return GetDefaultValue();
    ShowOwnValueColour();
    return own;
}

void TCustomBooleanExtField::SetAsInteger(qint32 value)
{
    // Limits the number before narrowing it, so 300 becomes 1 and does not wrap. A negative number
    // sets undefined without going through Clear, so the default-after-clear setting plays no
    // part.
    SetAsBooleanExt(value < 0 ? UndefTriState : qint8(value > 1 ? 1 : value));
}

// Answers the text of the field's value; when that is blank and there is a look-up, it describes
// the default value in the form LookUpReturnStr asks for.
QString TCustomBooleanExtField::GetAsString()
{
    QString text = IsNull() ? QString() : DisplayTexts()[GetAsBoolean() ? 1 : 0];
    TCustomLookUp *lookUp = LookUp();
    if (!IsBlankText(text) || !lookUp)
        return text;
    const qint8 fallback = GetDefaultValue();
    // The identifier needs no look-up item, so it is answered even if the look-up lacks that
    // entry.
    if (LookUpReturnStr() == TReturnStr::rsId)
        return QString::number(fallback);
    const TCustomLookUpItem *item = lookUp->FindItemById(fallback);
    if (!item)
        return {};
    switch (LookUpReturnStr()) {
    case TReturnStr::rsHint:
        return item->GetHint();
    case TReturnStr::rsIdStr:
        return item->GetIdStr();
    default:
        return item->GetCaption();
    }
}

void TCustomBooleanExtField::Clear()
{
    TCustomBooleanField::Clear();
    // Runs after the base class has cleared the field, and uses only the fixed default, not one
    // from OnGetDefaultValue.
    if (GetSetDefaultValueAfterClear() && FDefaultValue >= 0)
        SetAsBooleanExt(FDefaultValue);
}

void TCustomBooleanExtField::WriteValue(TObjectStream &stream)
{
    stream.WriteByte(FieldValueTag::TriState);
    // A default that is merely shown is written as undefined, so it does not turn into a stored
    // value and a later change of the default still takes effect.
    stream.WriteInt8(HasNoValue() ? UndefTriState : GetAsBooleanExt());
}

// Unlike WriteValue, writes the value as the field presents it, without testing for a missing own
// value.
void TCustomBooleanExtField::WriteResultValue(TObjectStream &stream)
{
    stream.WriteByte(FieldValueTag::TriState);
    stream.WriteInt8(GetAsBooleanExt());
}

void TCustomBooleanExtField::WriteValueXml(TObjectXMLStream &stream)
{
    stream.WriteShortIntXml(objectName(), HasNoValue() ? UndefTriState : GetAsBooleanExt());
}

void TCustomBooleanExtField::LoadFromSettings(const QString &key, quint8 kind)
{
    // The stored number may lie outside the 8-bit range, so it is clamped before it is set.
    SetAsBooleanExt(
        ToTriState(ReadSettingInt(SettingsSection(key, *this), QStringLiteral("V"), kind, GetAsBooleanExt())));
}

void TCustomBooleanExtField::SaveToSettings(const QString &key, quint8 kind)
{
    // Saves undefined when the field has no value of its own, for the same reason as WriteValue.
    WriteSettingInt(HasNoValue() ? UndefTriState : GetAsBooleanExt(), SettingsSection(key, *this),
                    QStringLiteral("V"), kind);
}

// ================================================================== TEventBooleanExtField

qint8 TEventBooleanExtField::GetOwnAsBooleanExt()
{
    // Without a handler, or with one that sets nothing, the value is undefined and not no.
    qint8 value = UndefTriState;
    if (OnGetValue)
        OnGetValue(this, value);
    return value;
}

void TEventBooleanExtField::SetAsString(const QString &text)
{
    if (text == TwoLineFeeds || !OnSetValue)
        return;
    if (IsBlankText(text)) {
        OnSetValue(this, UndefTriState);
        return;
    }
    bool blank = false, parsed = false, value = false;
    // The marker and blank text were dealt with above, so only readable text is left to act on.
    if (ReadTextValue(text, blank, parsed, value) && parsed)
        SetAsBoolean(value);
}

void TEventBooleanExtField::SetAsBoolean(bool value)
{
    if (!OnSetValue)
        return;
    const qint8 own = GetOwnAsBooleanExt();
    // An own value outside -1 to 1 is always rewritten: 5 already counts as yes, but setting yes
    // replaces it with 1.
    if (!(IsNull() || own < -1 || own > 1 || value != GetAsBoolean()))
        return;
    OnSetValue(this, qint8(value ? 1 : 0));
    DoChange();
    UpdateControls();
    ApplyGroupRule(value);
}

void TEventBooleanExtField::SetAsBooleanExt(qint8 value)
{
    if (!OnSetValue || !(IsNull() || value != GetOwnAsBooleanExt()))
        return;
    OnSetValue(this, value);
    DoChange();
    UpdateControls();
    // Only a yes switches the group; no and undefined leave the other fields alone.
    ApplyGroupRule(value > 0);
}

void TEventBooleanExtField::SetOwnValueSilently(bool value)
{
    if (OnSetValue)
        OnSetValue(this, qint8(value ? 1 : 0));
}

void TEventBooleanExtField::SetOwnValueSilently(qint8 value)
{
    if (OnSetValue)
        OnSetValue(this, value);
}

// ================================================================== TPropertyBooleanExtField

qint8 TPropertyBooleanExtField::ReadTriState(TBoundProperty which)
{
    // A property that cannot be read or is not a number gives undefined; a number is clamped, so
    // 200 becomes 127.
    const QVariant value = FBinding.Read(*this, which);
    if (!value.isValid())
        return UndefTriState;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? ToTriState(number) : UndefTriState;
}

qint8 TPropertyBooleanExtField::GetOwnAsBooleanExt()
{
    return ReadTriState(TBoundProperty::bpValue);
}

bool TPropertyBooleanExtField::HasNoValue()
{
    // Both flags are cleared first so that an earlier read cannot decide the answer. The getter is
    // then called only for the DefaultShown state it leaves, and its value is dropped.
    ChangeState(QXFieldState::ComputingDefault | QXFieldState::DefaultShown, false);
    GetAsBooleanExt();
    return HasState(QXFieldState::DefaultShown);
}

// An own value of 0 or more decides; otherwise the bound default property does, where only a
// positive number means yes.
bool TPropertyBooleanExtField::GetAsBoolean()
{
    const qint8 own = GetOwnAsBooleanExt();
    if (own >= 0)
        return own > 0;
    return ReadTriState(TBoundProperty::bpDefaultValue) > 0;
}

// A handler takes precedence over the bound default property.
qint8 TPropertyBooleanExtField::GetDefaultValue()
{
    if (OnGetDefaultValue)
        return TCustomBooleanExtField::GetDefaultValue();
    return ComputeFieldDefault<qint8>(
        *this, UndefTriState, [this]() { return ReadTriState(TBoundProperty::bpDefaultValue); },
        [](qint8 value) { return value != UndefTriState; });
}

void TPropertyBooleanExtField::SetAsString(const QString &text)
{
    if (text == TwoLineFeeds || !HasLinkedItem())
        return;
    // Read before the write below, as the old value is needed to tell whether anything changed.
    const qint8 own = GetOwnAsBooleanExt();
    if (IsBlankText(text)) {
        WriteTriState(UndefTriState);
        if (own != UndefTriState)
            DoChange();
        UpdateControls();
        return;
    }
    bool blank = false, parsed = false, value = false;
    if (!ReadTextValue(text, blank, parsed, value) || !parsed)
        return;
    WriteTriState(qint8(value ? 1 : 0));
    // With an own value of 1, the text for yes is written again but announces no change; with 0 or
    // undefined it does.
    if (own == UndefTriState || (own > 0) != value)
        DoChange();
    UpdateControls();
}

void TPropertyBooleanExtField::SetAsBoolean(bool value)
{
    if (!HasLinkedItem())
        return;
    const int own = GetOwnAsBooleanExt();
    // Own 1 already equals yes and is left alone, while own 5 differs from 1 and is rewritten as
    // 1.
    if (!(IsNull() || std::abs(own) != int(value)))
        return;
    WriteTriState(qint8(value ? 1 : 0));
    DoChange();
    UpdateControls();
    ApplyGroupRule(value);
}

void TPropertyBooleanExtField::SetAsBooleanExt(qint8 value)
{
    // Compares all three states, so going from no to undefined counts as a change.
    if (!HasLinkedItem() || !(IsNull() || value != GetOwnAsBooleanExt()))
        return;
    WriteTriState(value);
    DoChange();
    UpdateControls();
    ApplyGroupRule(value > 0);
}

void TPropertyBooleanExtField::SetOwnValueSilently(bool value)
{
    // Writes only when needed and announces nothing; refreshing the controls is left to the
    // caller.
    if (HasLinkedItem() && (IsNull() || value != GetAsBoolean()))
        WriteTriState(qint8(value ? 1 : 0));
}

void TPropertyBooleanExtField::SetOwnValueSilently(qint8 value)
{
    if (HasLinkedItem() && (IsNull() || value != GetAsBooleanExt()))
        WriteTriState(value);
}
