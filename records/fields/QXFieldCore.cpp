/*
 * Implements the shared behaviour of a record field: turning its value into edit, display, column
 * and hint texts, checking those texts, and streaming the value. The value itself lives in
 * descendants; the typed accessors here merely report a mismatch. Text leaves through GetAsString
 * and FormatText, and comes back through SetText, ApplyText and SetAsString. Event handlers can
 * take over many of these steps, with a useDefaultProc flag deciding whether the built-in step
 * still runs. Settings can come from a source field, read through on demand or copied by
 * InheritFromSourceField. Checks run between BeginValidation and EndValidation, which stack so
 * that passes can nest.
 */
#include "records/fields/QXFieldCore.h"

#include "lib/items/DatObject.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectIds.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextLayout.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/FieldHelpWindows.h"
#include "records/fields/FieldTexts.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBControl.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "records/values/FieldChecks.h"
#include "records/values/FieldValueList.h"
#include "records/values/FieldValues.h"
#include "records/viewformats/RecordViewFormats.h"

#include <QLocale>
#include <QMetaProperty>
#include <algorithm>
#include <limits>

const QString TwoLineFeeds = QStringLiteral("\n\n");

// A kind that answers true gets several treatments at once: trimmed edit text, the 1024 limit on
// its maximum length, a decimal comma in exports and the range part of the hint. Adding a case
// switches all of them on for that kind.
bool QXDataKind::IsNumeric(int kind)
{
    switch (kind) {
    case 2:
    case Integer:
    case Word:
    case Byte:
    case Float:
    case CalculatedFloat:
        return true;
    default:
        return false;
    }
}

// The colours sit in a function-local static, so they are built at the first call and shared by
// all fields. The reference is writable, and a changed colour counts from the next time a field
// asks for its edit colours.
TFieldStyleColors &FieldStyleColors()
{
    static TFieldStyleColors colors;
    return colors;
}

TCustomQXField::TCustomQXField(QObject *owner) : TQXField0(owner)
{
    // These bits are added to Visible and ColumnVisible, which the base class starts with; a plain
    // assignment would drop both.
    FFlags |= QXFieldFlags::Enabled | QXFieldFlags::Required | QXFieldFlags::StoreEnabled |
             QXFieldFlags::StoreForResEnabled;
    // The returned notifier has to be kept in a member: Qt ends the subscription when it is
    // destroyed, and a rename would then leave the cached name id and field key stale.
    FNameNotifier = bindableObjectName().addNotifier([this] { NameChanged(); });
}

TCustomQXField::~TCustomQXField()
{
    // The catalogue drops the field while the reference still stands. The reference is cleared
    // afterwards so that the remaining steps cannot reach the catalogue from a field that is being
    // destroyed.
    if (TFieldCatalogue *cat = Cat())
        cat->RemoveUserField(this);
    FCat = nullptr;
    Detach();
    SetHasViewFormat(false);
}

// ---- catalogue

TFieldCatalogue *TCustomQXField::Cat() const
{
    // The static_cast holds as long as what is assigned to FCat is a TFieldCatalogue, as in
    // SetCat. Another kind of object would go unnoticed here, whereas the qobject_cast in
    // ReplacerCat would turn it into null.
    return static_cast<TFieldCatalogue *>(FCat.data());
}

void TCustomQXField::SetCat(TFieldCatalogue *cat)
{
    TFieldCatalogue *old = Cat();
    if (cat == old)
        return;
    // The old catalogue lets go before the new one takes the field, so the field is not listed as
    // a user of both at once.
    if (old)
        old->RemoveUserField(this);
    FCat = cat;
    if (cat) {
        // FCat already points to the new catalogue here, and it has to: BindCatLookUp asks
        // GetEffectiveCat, which looks at FCat first, and would otherwise bind the look-up to the
        // old one.
        cat->AddUserField(this);
        BindCatLookUp();
    }
    UpdateSettings();
}

void TCustomQXField::WriteCatProperty(TFieldCatalogue *cat)
{
    if (cat) {
        SetCat(cat);
        return;
    }
    if (!FCat)
        return;
    FCat = nullptr;
    UpdateSettings();
}

// ---- look-up

TCustomLookUp *TCustomQXField::LookUp() const
{
    return FLookUp.data();
}

void TCustomQXField::SetLookUp(TCustomLookUp *lookUp)
{
    if (FLookUp == lookUp)
        return;
    FLookUp = lookUp;
    UpdateSettings();
}

// Finds the look-up entry that matches the current value, or -1 when there is no look-up or no
// match. Number-like kinds choose the search by ValueMode; the other kinds choose it by the form
// in which the look-up returns its entries, so for them the edit text is searched as a caption,
// hint or id string.
int TCustomQXField::GetLookUpIndex()
{
    TCustomLookUp *lookUp = LookUp();
    if (!lookUp)
        return -1;
    const int kind = GetDataKind();
    if ((kind >= 2 && kind <= QXDataKind::Byte) || kind == QXDataKind::LookUp || kind == QXDataKind::TriStateBoolean) {
        switch (ValueMode()) {
        case TValueMode::vmItemIndex: {
            const qint32 index = GetAsInteger();
            // A value used as a position can lie outside the present list, so it is checked
            // against the count: with 5 entries, 4 is answered as it is, while 5 and -2 both give
            // -1.
            return index >= 0 && index < lookUp->Count() ? index : -1;
        }
        case TValueMode::vmDefault:
        case TValueMode::vmItemId:
            return lookUp->IndexOfId(GetAsInteger());
        }
        return -1;
    }
    switch (LookUpReturnStr()) {
    case TReturnStr::rsCaption:
        return lookUp->IndexOfCaption(GetText());
    case TReturnStr::rsHint:
        return lookUp->IndexOfHint(GetText());
    case TReturnStr::rsIdStr:
        return lookUp->IndexOfIdStr(GetText());
    case TReturnStr::rsId:
    case TReturnStr::rsNo:
        return lookUp->IndexOfId(GetAsInteger());
    }
    return -1;
}

QString TCustomQXField::GetLookUpItemCaption()
{
    // GetLookUpIndex answers -1 when there is no look-up, so the index test also guards the use of
    // LookUp() on the next line. The id string and id versions below rely on the same rule.
    const int index = GetLookUpIndex();
    const TCustomLookUpItem *item = index >= 0 ? LookUp()->GetItem(index) : nullptr;
    return item ? item->GetCaption() : QString();
}

QString TCustomQXField::GetLookUpItemIdStr()
{
    const int index = GetLookUpIndex();
    const TCustomLookUpItem *item = index >= 0 ? LookUp()->GetItem(index) : nullptr;
    return item ? item->GetIdStr() : QString();
}

qint32 TCustomQXField::GetLookUpItemId()
{
    const int index = GetLookUpIndex();
    const TCustomLookUpItem *item = index >= 0 ? LookUp()->GetItem(index) : nullptr;
    // Without a matching entry the answer is this fixed number, -2147483647 as a signed value, and
    // not 0 or -1, so a caller must compare with it to detect a missing item.
    return item ? item->GetId() : qint32(0x80000001);
}

bool TCustomQXField::SetFormulaText(const QString &text)
{
    // OnChange and the control refresh follow whether or not the formula was accepted; the
    // returned flag is the one sign of a refusal that the caller gets here.
    const bool result = SetValueFromFormula(text);
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
    return result;
}

TFieldVariables *TCustomQXField::GetVarCat() const
{
    // Null means either that there is no catalogue or that it holds no variables. Callers that
    // must tell the two apart test GetEffectiveCat as well, as DefaultPullDown and ShowHelp do.
    TFieldCatalogue *cat = GetEffectiveCat();
    return cat ? cat->AsVariables() : nullptr;
}

void TCustomQXField::NameChanged()
{
    // Both cached keys are computed from the object name, so a rename makes them wrong. The
    // record's name index goes stale for the same reason and is told to rebuild itself.
    FNameIdCached = false;
    FFieldKeyCached = false;
    if (auto *record = qobject_cast<TQXDBRecord0 *>(Record()))
        record->InvalidateNameIndex();
}

// ---- record item

void TCustomQXField::SetCaption(const QString &text)
{
    // With an inherited caption the comparison is made against what GetCaption shows, which is the
    // source's text. A different text is kept in this field and also passed on to the source,
    // because the source's caption is the one that will be displayed.
    if (TCustomQXField *source = ReadThroughSource(io_Caption)) {
        if (text == GetCaption())
            return;
        FCaption = text;
        // While the record loads, the text stays in this field: passing it on would let one
        // field's stored caption overwrite that of the source.
        if (!(Record() && Record()->IsLoading()))
            source->SetCaption(text);
        UpdateSettings();
        return;
    }
    SetTextProperty(FCaption, text);
}

bool TCustomQXField::IsCaptionStored() const
{
    // An inherited caption is left out of storage; written out, it would come back as a text of
    // the field's own.
    return !FCaption.isEmpty() && !IsInherited(io_Caption);
}

void TCustomQXField::SetVisible(bool value)
{
    if (ChangeFlag(QXFieldFlags::Visible, value))
        UpdateSettings();
}

void TCustomQXField::SetColumnVisible(bool value)
{
    if (ChangeFlag(QXFieldFlags::ColumnVisible, value))
        UpdateSettings();
}

void TCustomQXField::SetHiddenOverride(bool value)
{
    if (IsHiddenOverride() == value)
        return;
    TQXField0::SetHiddenOverride(value);
    UpdateSettings();
}

void TCustomQXField::SetShownOverride(bool value)
{
    if (IsShownOverride() == value)
        return;
    TQXField0::SetShownOverride(value);
    UpdateSettings();
}

// ---- typed values

void TCustomQXField::TypeMismatch(const char *typeName)
{
    // A message is shown and nothing is thrown, so the caller goes on: a setter leaves the value
    // as it was and a getter returns the undefined value of its type. A descendant has to override
    // at least GetAsString, GetAsVariant and SetAsString, since the text, default and clearing
    // code in this class goes through them.
    ErrorBoxFmt(67450, {QString::fromLatin1(typeName)});
}

void TCustomQXField::SetStoreEnabled(bool value)
{
    // Enabling also drops the cached name id, so that the next GetNameId computes it from the
    // present name. Disabling leaves the cache alone.
    if (value)
        FNameIdCached = false;
    ChangeFlag(QXFieldFlags::StoreEnabled, value);
}

void TCustomQXField::SetStoreForResEnabled(bool value)
{
    if (value)
        FNameIdCached = false;
    ChangeFlag(QXFieldFlags::StoreForResEnabled, value);
}

QVariant TCustomQXField::GetAsVariant()
{
    TypeMismatch("Variant");
    return {};
}

void TCustomQXField::SetAsVariant(const QVariant &)
{
    TypeMismatch("Variant");
}

void TCustomQXField::SetValueVariant(const QVariant &value)
{
    // A null variant means "no value" and goes through Clear, which respects read-only; other
    // values go straight to SetAsVariant without that test.
    if (value.isNull()) {
        Clear();
        return;
    }
    try {
        SetAsVariant(value);
    } catch (const EConvertError &) {
        // A value that cannot be converted is reported under the owner's and the field's name,
        // such as "Order.Width", and the error ends here. Exceptions of other types pass on to the
        // caller.
        ErrorBoxFmt(67449, {(Owner() ? Owner()->objectName() : QString()) + QLatin1Char('.') + objectName()});
    }
}

void TCustomQXField::SetAsBoolean(bool)
{
    TypeMismatch("Boolean");
}

void TCustomQXField::SetAsBooleanExt(qint8)
{
    TypeMismatch("BooleanExt");
}

void TCustomQXField::SetAsFloat(double)
{
    TypeMismatch("Float");
}

void TCustomQXField::SetAsInteger(qint32)
{
    TypeMismatch("Integer");
}

void TCustomQXField::SetAsWord(quint16)
{
    TypeMismatch("Word");
}

void TCustomQXField::SetAsByte(quint8)
{
    TypeMismatch("Byte");
}

void TCustomQXField::SetAsString(const QString &)
{
    TypeMismatch("String");
}

bool TCustomQXField::GetAsBoolean()
{
    TypeMismatch("Boolean");
    return false;
}

qint8 TCustomQXField::GetAsBooleanExt()
{
    TypeMismatch("BooleanExt");
    return UndefTriState;
}

double TCustomQXField::GetAsFloat()
{
    TypeMismatch("Double");
    return UndefReal;
}

qint32 TCustomQXField::GetAsInteger()
{
    TypeMismatch("Integer");
    return UndefInt;
}

quint16 TCustomQXField::GetAsWord()
{
    TypeMismatch("Word");
    return UndefWord;
}

quint8 TCustomQXField::GetAsByte()
{
    TypeMismatch("Byte");
    return UndefByte;
}

QString TCustomQXField::GetAsString()
{
    TypeMismatch("String");
    return {};
}

bool TCustomQXField::HasNoValue()
{
    // Within a validation pass the answer is worked out once and then repeated, which matters
    // because the reading below can run a descendant's whole value computation.
    if (FValidatingData && FValidatingData->NoValueCached)
        return FValidatingData->NoValue;
    ChangeState(QXFieldState::ComputingDefault | QXFieldState::DefaultShown, false);
    // The result is dropped on purpose: the call is made for its side effect. Reading the value
    // raises DefaultShown when a default stands in for a missing value, so the bit has to be
    // cleared before the call and looked at after it.
    GetAsVariant();
    const bool noValue = HasState(QXFieldState::DefaultShown);
    if (FValidatingData) {
        FValidatingData->NoValue = noValue;
        FValidatingData->NoValueCached = true;
    }
    return noValue;
}

void TCustomQXField::Clear()
{
    // A read-only or already empty field is not written to, but its controls are refreshed in both
    // cases, so a text typed into a control and not posted gives way to the field's value.
    if (!GetReadOnly() && !IsEmpty())
        SetAsString(QString());
    UpdateControls();
}

void TCustomQXField::LoadFromSettings(const QString &key, quint8 kind)
{
    // Each field has a section of its own below the key: key "Print" and field "Width" give
    // "Print\Width". SaveToSettings builds the same path, and the two must stay alike.
    const QString section = key + QLatin1Char('\\') + objectName();
    SetAsString(ReadSettingStr(section, QStringLiteral("F"), kind, GetText()));
}

void TCustomQXField::SaveToSettings(const QString &key, quint8 kind)
{
    const QString section = key + QLatin1Char('\\') + objectName();
    // A field that merely shows its default is saved as an empty text; saving the shown text would
    // turn the default of today into a fixed value.
    WriteSettingStr(HasNoValue() ? QString() : GetText(), section, QStringLiteral("F"), kind);
}

// ---- keys

qint32 TCustomQXField::GetNameId()
{
    if (!FNameIdCached) {
        FNameId = Crc32OfText(objectName());
        FNameIdCached = true;
    }
    return FNameId;
}

quint16 TCustomQXField::GetShortNameId() const
{
    return Crc16OfText(objectName());
}

qint32 TCustomQXField::GetFieldKey()
{
    if (!FFieldKeyCached) {
        // The owner's class name goes in front of the field name, so "TOrder" with "Width" and
        // "TItem" with "Width" yield different input for the checksum. Without an owner the name
        // stands alone.
        const QString prefix = Owner() ? QString::fromLatin1(Owner()->metaObject()->className()) : QString();
        FFieldKey = Crc32OfText(prefix + objectName());
        FFieldKeyCached = true;
    }
    return FFieldKey;
}

void TCustomQXField::SetReadOnly(bool value)
{
    SetFlagProperty(QXFieldFlags::ReadOnly, value);
}

// ---- change and edits

void TCustomQXField::DoChange()
{
    // The handler stays silent while events are suppressed and while the field is marked
    // InternallyChanged, which is how ReadValue keeps loading from looking like an edit. A record
    // that is loading silences it too.
    if (ChangeEventsSuppressed() || HasState(QXFieldState::InternallyChanged) || !OnChange)
        return;
    if (TCustomQXDBRecord *record = Record(); record && record->IsLoading())
        return;
    OnChange(this);
}

void TCustomQXField::PostControlEdits()
{
    if (GetReadOnly())
        return;
    // The loop runs over a copy, because SetFieldData can bind or release controls and so change
    // the list. The membership test comes first in the condition: a control that has left the list
    // may be gone and must not be touched.
    const QList<TQXDBControl *> controls = Controls();
    for (TQXDBControl *control : controls)
        if (Controls().contains(control) && control->PostsEdits())
            control->SetFieldData();
}

bool TCustomQXField::CheckControlTexts(bool flag)
{
    const QList<TQXDBControl *> controls = Controls();
    // Stops at the first control whose edited text fails, so later controls are not checked in
    // that round. As in PostControlEdits, controls released during the loop are passed over before
    // they are used.
    for (TQXDBControl *control : controls) {
        if (!Controls().contains(control) || !control->HasEditedText())
            continue;
        if (!control->CheckEditedText(flag))
            return false;
    }
    return true;
}

// ---- setters with refresh

void TCustomQXField::SetFlagProperty(quint32 bit, bool value)
{
    // ChangeFlag tells whether the flag word really changed, so writing the value a flag already
    // has costs no refresh of the bound controls.
    if (ChangeFlag(bit, value))
        UpdateSettings();
}

void TCustomQXField::SetTextProperty(QString &target, const QString &value)
{
    if (target == value)
        return;
    target = value;
    UpdateSettings();
}

// ---- colours

qint32 TCustomQXField::BackGroundColor() const
{
    // A colour set on the record wins over that of the field, so the field's own colour can be
    // changed and yet not show until the record is back at clDefault.
    if (const TCustomQXDBRecord *record = Record(); record && record->BackGroundColor() != QXColors::clDefault)
        return record->BackGroundColor();
    return FBackGroundColor;
}

void TCustomQXField::SetBackGroundColor(qint32 color)
{
    const bool loading = Record() && Record()->IsLoading();
    // Once loading is over, clDefault means "back to the design colour": with a design colour of
    // red, setting clDefault stores red. While the record loads, clDefault is taken literally,
    // since the design colour is captured later, in Loaded.
    if (color == QXColors::clDefault && !loading && FDesignBackgroundColor != QXColors::clDefault)
        color = FDesignBackgroundColor;
    if (color == FBackGroundColor)
        return;
    FBackGroundColor = color;
    UpdateSettings();
}

// As with the background, the record's colour has the first word. ShowDefaultValueColour writes
// the field's own colour, so its effect is covered as well while the record has one.
qint32 TCustomQXField::FontColor() const
{
    if (const TCustomQXDBRecord *record = Record(); record && record->FontColor() != QXColors::clDefault)
        return record->FontColor();
    return FFontColor;
}

void TCustomQXField::SetFontColor(qint32 color)
{
    if (color == FFontColor)
        return;
    FFontColor = color;
    UpdateSettings();
}

void TCustomQXField::SetErrorColor(qint32 color)
{
    if (color == FErrorColor)
        return;
    FErrorColor = color;
    UpdateSettings();
}

qint32 TCustomQXField::GetDesignBackgroundColor() const
{
    return FDesignBackgroundColor == QXColors::clDefault ? QXColors::clWindow : FDesignBackgroundColor;
}

qint32 TCustomQXField::GetDesignFontColor() const
{
    return FDesignFontColor == QXColors::clDefault ? QXColors::clWindowText : FDesignFontColor;
}

void TCustomQXField::RestoreBackGroundColor()
{
    // Goes through the setter, so the controls are refreshed. ResetBackGroundColor below stores
    // the same colour silently, for a caller that refreshes by itself or wants no refresh.
    SetBackGroundColor(FDesignBackgroundColor);
}

void TCustomQXField::ResetBackGroundColor()
{
    FBackGroundColor = FDesignBackgroundColor;
}

namespace {

qint32 ScreenColor(qint32 color)
{
    // The two window colours are passed through by name rather than matched to a nearest screen
    // colour, which would replace them with a fixed shade.
    if (color == QXColors::clWindow || color == QXColors::clWindowText)
        return color;
    return NearestScreenColor(color);
}

} // namespace

qint32 TCustomQXField::GetEditBackgroundColor() const
{
    const TFieldStyleColors &styles = FieldStyleColors();
    qint32 color = BackGroundColor();
    // An explicit colour comes first. Without one, calculated beats required, so a calculated
    // field that is also required is shown in the calculated colour.
    if (color == QXColors::clDefault) {
        if (GetCalculated())
            color = styles.CalculatedValueColor;
        else if (GetRequired())
            color = GetDesignBackgroundColor();
        else
            color = styles.NotRequiredValueColor;
    }
    return ScreenColor(color);
}

qint32 TCustomQXField::GetEditFontColor() const
{
    const TFieldStyleColors &styles = FieldStyleColors();
    qint32 color = FontColor();
    // The order of the tests is the order of precedence: own or record colour, calculated, default
    // shown, required, and then the colour for optional fields. A default shown in a required
    // field therefore gets the default colour.
    if (color != QXColors::clDefault)
        return ScreenColor(color);
    if (GetCalculated())
        return ScreenColor(styles.CalculatedValueTextColor);
    // DefaultShown reflects the latest reading of the value, so this answer is right only after
    // the text has been fetched; GetText clears the bit and sets it anew.
    if (HasState(QXFieldState::DefaultShown))
        return styles.DefaultValueTextColor;
    if (GetRequired())
        return ScreenColor(GetDesignFontColor());
    return ScreenColor(styles.NotRequiredValueTextColor);
}

// ---- lengths and widths

qint32 TCustomQXField::MaxLengthLimit() const
{
    // The limit depends on the data kind at the moment of the call. A length that was set earlier
    // is not cut back here when the kind changes.
    return QXDataKind::IsNumeric(GetDataKind()) ? 1024 : std::numeric_limits<qint32>::max();
}

void TCustomQXField::SetMaxLength(qint32 value)
{
    // Values outside the range are pulled in and not refused: for a numeric field -5 becomes 0 and
    // 5000 becomes 1024.
    value = std::clamp(value, 0, MaxLengthLimit());
    if (value == FMaxLength)
        return;
    FMaxLength = value;
    UpdateSettings();
}

void TCustomQXField::SetDisplayLength(qint32 value)
{
    value = std::max(value, 0);
    if (value == FDisplayLength)
        return;
    FDisplayLength = value;
    UpdateSettings();
}

qint32 TCustomQXField::TabDisplayLength() const
{
    if (const TCustomQXField *source = ReadThroughSource(io_TabDisplayLength))
        return source->TabDisplayLength();
    // The current width, which may come from fitting a column, goes first; 0 means that none is
    // set, and then the display length serves. With a current width of 0 and a display length of
    // 12 the column gets 12.
    return FCurrentColumnWidth > 0 ? FCurrentColumnWidth : FDisplayLength;
}

void TCustomQXField::SetTabDisplayLength(qint32 value)
{
    value = std::max(value, 0);
    // Both widths are compared, because SetCurrentColumnWidth can move the current one alone.
    // Setting the designed value again must then still bring the column back to it.
    if (value == FDesignedColumnWidth && value == FCurrentColumnWidth)
        return;
    FDesignedColumnWidth = value;
    FCurrentColumnWidth = value;
    UpdateSettings();
}

void TCustomQXField::SetCurrentColumnWidth(qint32 value)
{
    value = std::max(value, 0);
    // A width fitted to this field is its own from now on.
    if (value != TabDisplayLength())
        FInherOptions &= ~InherBit(io_TabDisplayLength);
    // The designed width stays as it was and no refresh is made, so GetDesignedColumnWidth can
    // still answer with the width from before the fitting.
    FCurrentColumnWidth = value;
}

qint32 TCustomQXField::GetDesignedColumnWidth() const
{
    if (const TCustomQXField *source = ReadThroughSource(io_TabDisplayLength))
        return source->GetDesignedColumnWidth();
    return FDesignedColumnWidth > 0 ? FDesignedColumnWidth : FDisplayLength;
}

qint32 TCustomQXField::TreeDisplayLength() const
{
    // 0 means not set: the tree then takes the column width, which itself falls back to the
    // display length.
    return FTreeDisplayLength > 0 ? FTreeDisplayLength : TabDisplayLength();
}

void TCustomQXField::SetTreeDisplayLength(qint32 value)
{
    SetValueProperty(FTreeDisplayLength, std::max(value, 0));
}

void TCustomQXField::SetTabPictureWidth(qint32 value)
{
    SetValueProperty(FTabPictureWidth, std::max(value, 0));
}

void TCustomQXField::SetSourceField(TCustomQXField *field)
{
    if (field == FSourceField.data())
        return;
    // The reference has to be in place before InheritFromSourceField, which reads it again. With a
    // null source that call returns at once, and settings copied earlier stay in the field.
    FSourceField = field;
    UpdateSettings();
    InheritFromSourceField();
}

void TCustomQXField::SetInherOptions(quint32 value)
{
    if (value == FInherOptions)
        return;
    // A newly set bit takes effect at once through the copying below. Clearing a bit does not undo
    // anything: a value copied earlier stays and counts as the field's own.
    FInherOptions = value;
    UpdateSettings();
    InheritFromSourceField();
}

void TCustomQXField::SetInherNumOptions(quint8 value)
{
    if (value == FInherNumOptions)
        return;
    FInherNumOptions = value;
    UpdateSettings();
    InheritFromSourceField();
}

void TCustomQXField::SetInherEventOptions(quint16 value)
{
    if (value == FInherEventOptions)
        return;
    FInherEventOptions = value;
    UpdateSettings();
    InheritFromSourceField();
}

// ---- enumerated properties

void TCustomQXField::SetAlignment(TAlignmentEx value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    UpdateSettings();
}

int TCustomQXField::AlignmentExToCellAlignment() const
{
    // Maps to the cell codes 0, 1 and 2: right gives 1, centre and no justification both give 2,
    // and the other alignments fall to 0.
    switch (FAlignment) {
    case TAlignmentEx::taRightJustify:
        return 1;
    case TAlignmentEx::taCenter:
    case TAlignmentEx::taNoJustify:
        return 2;
    default:
        return 0;
    }
}

void TCustomQXField::SetBtnStyle(TBtnStyle value)
{
    if (value == FBtnStyle)
        return;
    FBtnStyle = value;
    UpdateSettings();
}

void TCustomQXField::SetHelpContext(qint32 value)
{
    if (value == FHelpContext)
        return;
    FHelpContext = value;
    UpdateSettings();
}

void TCustomQXField::SetCharCase(TEditCharCase value)
{
    if (value == FCharCase)
        return;
    FCharCase = value;
    UpdateSettings();
}

void TCustomQXField::SetDisplayStyle(TDisplayStyle value)
{
    if (value == FDisplayStyle)
        return;
    FDisplayStyle = value;
    UpdateSettings();
}

void TCustomQXField::SetTabTextDisplayStyle(quint8 value)
{
    // A style outside 1 to 12 is ignored and the previous one kept, so a caller gets no sign of
    // the refusal.
    if (value >= 1 && value <= 12)
        SetValueProperty(FTabTextDisplayStyle, value);
}

void TCustomQXField::SetValueMode(TValueMode value)
{
    // A look-up field has to state how its number is meant, as a position or as an id, so the
    // default mode is refused for it and the mode it had stays.
    if (value == TValueMode::vmDefault && GetDataKind() == QXDataKind::LookUp)
        return;
    SetValueProperty(FValueMode, value);
}

void TCustomQXField::Loaded()
{
    // The design colours are taken before inheriting, so they hold what was loaded for this field
    // and not a colour copied from the source. The setters and RestoreBackGroundColor use them
    // later as the state to go back to.
    FDesignFontColor = FFontColor;
    FDesignBackgroundColor = FBackGroundColor;
    InheritFromSourceField();
    // A leading "!B" is dropped from the stored caption, once: "!BTotal" becomes "Total".
    if (FTabCaption.startsWith(QLatin1String("!B")))
        FTabCaption.remove(0, 2);
}

// ---- checks

quint8 TCustomQXField::CheckTextByType(const QString &, bool, bool)
{
    // The base has no type to check against, so it accepts any text and wipes the result of an
    // earlier check. Descendants put their own rules here, and CheckText reaches them when the
    // handler asks for the default.
    ClearCheckResult();
    return 0;
}

quint8 TCustomQXField::CheckTextCode(const QString &text, bool strict, bool showErrMsg, TDatObjectWithCatItemsReferences *&item)
{
    // The item is set to null before the check, so a caller may test it whatever the result; this
    // class has no catalogue item to hand out.
    item = nullptr;
    return CheckTextByType(text, strict, showErrMsg);
}

quint8 TCustomQXField::CheckText(const QString &text, bool strict, bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    ClearCheckResult();
    if (!OnCheckText)
        return 0;
    quint8 result = 0;
    bool useDefaultProc = false;
    // The flag starts as false, so a handler that does nothing with it has decided the matter, and
    // its untouched result of 0 means "valid". The handler gets trimmed text when a catalogue is
    // in play.
    OnCheckText(this, showErrMsg, strict, GetEffectiveCat() ? text.trimmed() : text, result, useDefaultProc);
    if (useDefaultProc)
        return CheckTextByType(text, strict, showErrMsg);
    // 64 from a handler is its word for "acceptable".
    if (result == 0 || result == KHandlerRefusal)
        return result;
    // The handler may have filled in the check result itself. Its entry is kept when the kinds
    // agree; otherwise the code is set from the returned number, so the two do not contradict each
    // other.
    TCheckResult &check = LastCheckResult();
    if (check.Kind() != result)
        check.SetCode(result);
    check.ValueKind = quint8(GetDataKind());
    check.ValueText = text;
    // Adding 64 lets a caller tell a handler's refusal from a built-in one: a handler result of 3
    // comes back as 67.
    return quint8(result + KHandlerRefusal);
}

quint8 TCustomQXField::CheckLookUpText(const QString &text, bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    // Blank text is refused as missing before any handler is asked. This is what separates the
    // method from CheckText, where an empty text can pass.
    if (IsBlankText(text))
        return FailFieldCheck(*this, ckMissing, showErrMsg);
    return CheckText(text, true, showErrMsg);
}

bool TCustomQXField::IsTextValid(bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    // A two-state value has no text that could be wrong, so it passes without a look at its text.
    if (GetDataKind() == QXDataKind::Boolean)
        return true;
    // Used when the value is a default: the edit text is then empty by design, and what the user
    // sees has to be judged instead. Here a result of 0 alone is valid, without the leniency of
    // IsAcceptedCheckResult.
    auto displayTextValid = [&]() {
        QString display;
        FormatText(display, true);
        return CheckLookUpText(display, showErrMsg) == 0;
    };
    const QString text = GetText();
    if (!text.isEmpty()) {
        const quint8 result = CheckLookUpText(text, showErrMsg);
        // A refusal is not final when the field has no value of its own, because the text that
        // failed did not come from the user; the shown default then gets its chance.
        if (result != 0 && HasNoValue())
            return displayTextValid();
        return IsAcceptedCheckResult(result);
    }
    if (HasNoValue())
        return displayTextValid();
    return IsAcceptedCheckResult(CheckLookUpText(GetText(), showErrMsg));
}

bool TCustomQXField::IsCurrentTextValid()
{
    // Strict checking is asked for when the field is required and can be edited: in a read-only
    // field the user could not supply the missing text anyway.
    return CheckText(GetText(), GetRequired() && !GetReadOnly(), false) == 0;
}

void TCustomQXField::ApplyRequiredMsgLevel()
{
    TCheckResult &check = LastCheckResult();
    // The field's own level replaces that of the check for the kinds from missing to not-in-list;
    // other failures, such as a malformed text, keep the level they were reported with.
    if (check.Kind() < ckMissing || check.Kind() > ckNotInList)
        return;
    switch (RequiredMsgLevel()) {
    case TMsgLevel::msglHelp:
        check.Level = 5;
        break;
    case TMsgLevel::msglWarning:
        check.Level = 6;
        break;
    case TMsgLevel::msglSeriousWarning:
        check.Level = 7;
        break;
    case TMsgLevel::msglFatalError:
        check.Level = 8;
        break;
    }
}

void TCustomQXField::BeginValidation()
{
    // The cache in use is pushed, even when it is null, before a new one is taken. A check started
    // from within a check, for example by a handler, thus gets fresh values and leaves those of
    // the outer pass untouched.
    FValidationStack.append(FValidatingData);
    FValidatingData = AcquireValidatingData();
}

void TCustomQXField::EndValidation()
{
    // A call without a matching BeginValidation does nothing. Otherwise the cache of this pass is
    // given back first and the outer one restored, null when this was the outermost pass.
    if (FValidationStack.isEmpty())
        return;
    ReleaseValidatingData(FValidatingData);
    FValidatingData = FValidationStack.takeLast();
}

// The common frame of the CheckData family: it validates inside one cache pass and calls report at
// most once, after a failure. The callers differ in the report they hand in and in itemValue,
// which marks a value belonging to an item that was linked for the occasion.
bool TCustomQXField::RunDataCheck(bool itemValue, const std::function<void()> &report)
{
    BeginValidation();
    bool valid = true;
    try {
        ClearCheckResult();
        bool handled = false;
        if (OnCheckText) {
            QString text = GetText().trimmed();
            // The edit text is empty when a default is shown, so the raw value is tried before the
            // handler is given a blank.
            if (IsBlankText(text))
                text = GetAsString().trimmed();
            quint8 result = 0;
            bool useDefaultProc = false;
            OnCheckText(this, false, GetRequired(), text, result, useDefaultProc);
            valid = result == 0;
            // A handler that asks for the default gives up its verdict: valid is then worked out
            // again below. Without that request its result stands and the built-in check is
            // skipped.
            if (!useDefaultProc) {
                handled = true;
                if (!valid) {
                    // A refusal always carries its reason.
                    TCheckResult &check = LastCheckResult();
                    if (check.Kind() == ckNone) {
                        check.SetCode(result);
                        check.ValueKind = quint8(GetDataKind());
                        check.ValueText = text;
                    }
                    report();
                }
            }
        }
        if (!handled) {
            // For an item value, being required alone calls for the full text check. For the field
            // itself, calculated and two-state fields are let off, since their value is not
            // something the user left out.
            if (itemValue)
                valid = GetRequired() ? IsTextValidQuiet() : IsCurrentTextValid();
            else if (GetRequired() && !GetCalculated() && GetDataKind() != QXDataKind::Boolean)
                valid = IsTextValidQuiet();
            else
                valid = IsCurrentTextValid();
            if (!valid) {
                // The field's message level applies to its own value; errors in item values keep
                // the level that the check gave them.
                if (!itemValue)
                    ApplyRequiredMsgLevel();
                report();
            }
        }
    } catch (...) {
        // The pass has to be closed on this way out too, or the field would go on answering from a
        // stale cache and the cache would stay marked as in use.
        EndValidation();
        throw;
    }
    EndValidation();
    return valid;
}

bool TCustomQXField::CheckData(qint32 msgId, qint32 number, const QString &param)
{
    // The lambda runs inside RunDataCheck, before it returns, so capturing the parameters by
    // reference is enough. Moving the report to a later time would leave it with dangling
    // references; the same holds for the variants below.
    return RunDataCheck(false, [&]() {
        GetCurrentErrorsWriter()->AddFieldError(msgId, 0, GetMessageCaption(), param, number, GetFieldKey());
    });
}

bool TCustomQXField::CheckDataEx(qint32 msgId, qint32 number, const QVariantList &args)
{
    return RunDataCheck(false, [&]() {
        GetCurrentErrorsWriter()->AddFieldErrorFmt(msgId, 0, QStringLiteral("~~"), args, number, GetFieldKey());
    });
}

bool TCustomQXField::CheckItemData(qint32 msgId, qint32 number, const TSymbolParam &symbol, const QVariantList &args)
{
    return RunDataCheck(false, [&]() {
        GetCurrentErrorsWriter()->AddFieldErrorSymbol(msgId, 0, GetMessageCaption(), args, symbol, GetFieldKey(),
                                                      number);
    });
}

bool TCustomQXField::CheckItemDataEx(qint32 msgId, qint32 number, const TSymbolParam &symbol1,
                                     const TSymbolParam &symbol2, const QVariantList &args)
{
    return RunDataCheck(false, [&]() {
        GetCurrentErrorsWriter()->AddFieldErrorSymbols(msgId, 0, GetMessageCaption(), args, symbol1, symbol2,
                                                       GetFieldKey(), number);
    });
}

bool TCustomQXField::CheckItemValue(TStreamableObject *item, qint32 msgId, qint32 n1, qint32 n2, qint32 n3, qint32 n4,
                                    const TSymbolParam &symbol, const QVariantList &args)
{
    auto check = [&]() {
        return RunDataCheck(true, [&]() {
            GetCurrentErrorsWriter()->AddFieldErrorOfItem(msgId, 0, GetMessageCaption(), args, symbol, n1, n2, n3,
                                                          n4);
        });
    };
    TCustomQXDBRecord *record = Record();
    if (!record)
        return check();
    // The record is pointed at the item for the length of the check, so that the field reads that
    // item's value. The linking stands inside the try block, so the previous object comes back
    // even when linking itself fails.
    record->PushLinkedObject();
    bool valid = false;
    try {
        record->LinkObjectF(item);
        valid = check();
    } catch (...) {
        record->PopLinkedObject();
        throw;
    }
    record->PopLinkedObject();
    return valid;
}

// ---- stored values and exports

namespace {

// Marks the field as being read (no OnChange) and suspends record refreshes for its lifetime.
class TReadingScope {
public:
    // The earlier state of the mark is remembered, so that a nested reading does not end the
    // silence of the outer one when it closes.
    explicit TReadingScope(TCustomQXField &field)
        : FField(field), FWasMarked(field.HasState(QXFieldState::InternallyChanged))
    {
        FField.ChangeState(QXFieldState::InternallyChanged, true);
        SuspendRecordRefresh();
    }
    ~TReadingScope()
    {
        // Puts the mark back to what it was, which need not be cleared, and then lets refreshes
        // run again. Running in a destructor, both also happen when the reading fails.
        FField.ChangeState(QXFieldState::InternallyChanged, FWasMarked);
        ResumeRecordRefresh();
    }
    TReadingScope(const TReadingScope &) = delete;
    TReadingScope &operator=(const TReadingScope &) = delete;

private:
    TCustomQXField &FField;
    bool FWasMarked;
};

} // namespace

void TCustomQXField::ReadValue(TObjectStream &stream)
{
    const quint8 tag = stream.ReadByte();
    TReadingScope scope(*this);
    // The payload is read first: a stream failure passes on, and the list stays in step when the
    // field refuses the value.
    QString stored;
    // Filled in by the tag's branch and called after the switch, so the reading and the assigning
    // can fail in different ways: one ends the load, the other becomes an entry in the error list.
    std::function<void()> set;
    switch (tag) {
    case FieldValueTag::String: {
        stored = stream.ReadString();
        set = [this, &stored]() { SetAsString(stored); };
        break;
    }
    case FieldValueTag::Integer:
    case FieldValueTag::Integer8:
    case FieldValueTag::Integer9:
    case FieldValueTag::LookUp: {
        // These four tags share one layout, a plain integer, so one branch serves them all.
        const qint32 value = stream.ReadInteger();
        stored = QString::number(value);
        set = [this, value]() { SetAsInteger(value); };
        break;
    }
    case FieldValueTag::Word: {
        const quint16 value = stream.ReadWord();
        stored = QString::number(value);
        set = [this, value]() { SetAsWord(value); };
        break;
    }
    case FieldValueTag::Byte: {
        const quint8 value = stream.ReadByte();
        stored = QString::number(value);
        set = [this, value]() { SetAsByte(value); };
        break;
    }
    case FieldValueTag::Boolean: {
        const bool value = stream.ReadBoolean();
        stored = value ? QStringLiteral("1") : QStringLiteral("0");
        set = [this, value]() { SetAsBoolean(value); };
        break;
    }
    case FieldValueTag::Float: {
        const double value = stream.ReadDouble();
        // Seventeen significant digits identify a double without loss, so the error entry shows
        // the stored number exactly enough to tell it from its neighbours.
        stored = QString::number(value, 'g', 17);
        set = [this, value]() { SetAsFloat(value); };
        break;
    }
    case FieldValueTag::TriState: {
        const qint8 value = stream.ReadInt8();
        stored = QString::number(value);
        set = [this, value]() { SetAsBooleanExt(value); };
        break;
    }
    default:
        RaiseUnknownFieldValueTag(stream, tag);
    }
    try {
        set();
    } catch (const std::exception &e) {
        // A value the field refuses is recorded with its text, the field name, the record path and
        // the reason, and loading goes on with the next one. The field keeps whatever the failed
        // setter left in it.
        const QString recordPath = Record() ? Record()->RecordPath() : QString();
        GetCurrentErrorsWriter()->AddErrorFmt(qint32(KRefusedStoredValueText),
                                              {stored, objectName(), recordPath, ExceptionText(e)}, GetFieldKey());
    }
}

void TCustomQXField::WriteValueXml(TObjectXMLStream &stream)
{
    // As in WriteValue, a field without a value of its own is written as an empty text, so the
    // default is worked out again when the text is read back.
    stream.WriteStringXml(objectName(), HasNoValue() ? QString() : GetText());
}

void TCustomQXField::WriteValue(TObjectStream &stream)
{
    // The base writes its value as text whatever its data kind, so ReadValue brings it back
    // through SetAsString. The tag must match the payload that follows, because the reader picks
    // its read call by it.
    stream.WriteByte(FieldValueTag::String);
    stream.WriteString(HasNoValue() ? QString() : GetText());
}

void TCustomQXField::WriteResultValue(TObjectStream &stream)
{
    stream.WriteByte(FieldValueTag::String);
    // The shown text is written here, defaults and formatting included, unlike WriteValue, which
    // stores the edit text and leaves a default empty.
    stream.WriteString(GetDisplayText());
}

void TCustomQXField::ReadValueForItem(TObjectStream &stream, TStreamableObject *item)
{
    // A field that does not store still has to move past its value, or the next field would start
    // reading in the middle of this one.
    auto read = [&]() {
        if (GetStoreEnabled())
            ReadValue(stream);
        else
            SkipFieldValue(stream);
    };
    if (TCustomQXDBRecord *record = Record())
        WithRecordItem(*record, item, true, read);
    else
        read();
}

void TCustomQXField::WriteValueForItem(TObjectStream &stream, TStreamableObject *item)
{
    if (TCustomQXDBRecord *record = Record())
        WithRecordItem(*record, item, true, [&]() { WriteValue(stream); });
    else
        WriteValue(stream);
}

QString TCustomQXField::GetExportValueText()
{
    QString text = MarkupToUnicode(GetAsString(), false);
    // The pair goes first, so that a Windows line end becomes one space and not two. Tabs and line
    // ends are replaced because they would break up the rows and columns of the export.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (IsBlankText(text))
        text = QStringLiteral("null");
    if (QXDataKind::IsNumeric(GetDataKind())) {
        // The exported number uses a decimal comma whatever the locale: "12.5" becomes "12,5".
        // This runs after the blank test, and the word "null" has no point to replace.
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point >= 0)
            text[point] = QLatin1Char(',');
    }
    // Quoting comes last, so that it sees the final text, including a comma put in just above.
    return QuoteExportField(text);
}

TFieldCatalogue *TCustomQXField::ReplacerCat() const
{
    return qobject_cast<TFieldCatalogue *>(FReplacerCat.data());
}

void TCustomQXField::SetReplacerCat(TFieldCatalogue *cat)
{
    if (cat == ReplacerCat())
        return;
    FReplacerCat = cat;
    UpdateSettings();
}

QString TCustomQXField::ApplyReplacer(const QString &text)
{
    TFieldCatalogue *replacer = ReplacerCat();
    if (!replacer)
        return text;
    // The result starts as the original text, so a text that the replacer leaves alone comes back
    // unchanged.
    QString result = text;
    replacer->Replace(text, result);
    return result;
}

// ---- texts, captions and hints

namespace {

const QString LineBreak = QStringLiteral("\r\n");
constexpr qint64 KExpressionText = 69057;
constexpr qint64 KRangeText = 69058;

// dsPicture is not counted here, although GetTextByDisplayStyle gives it the look-up caption; it
// therefore does not take the shortcut through FormatText in GetDisplayText.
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
    // Expects the target to outlive it. The old value is put back in the destructor, so an
    // exception from a handler cannot leave the changed number behind.
    TIntScope(qint32 &target, qint32 value) : FTarget(target), FPrevious(target) { FTarget = value; }
    ~TIntScope() { FTarget = FPrevious; }
    TIntScope(const TIntScope &) = delete;
    TIntScope &operator=(const TIntScope &) = delete;

private:
    qint32 &FTarget;
    qint32 FPrevious;
};

QString ApplyCharCase(TEditCharCase charCase, const QString &text)
{
    // The case change follows the program's default locale, so letters such as the Turkish i come
    // out as that language expects. Styles other than upper and lower case leave the text alone.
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

QString TCustomQXField::GetCaption() const
{
    if (const TCustomQXField *source = ReadThroughSource(io_Caption))
        return source->GetCaption();
    // The units placeholder is filled in at each reading, so a caption follows later changes of
    // the units without being set again.
    return ReplaceUnitsPlaceholder(FCaption, GetUnits());
}

QString TCustomQXField::GetTabCaption() const
{
    if (const TCustomQXField *source = ReadThroughSource(io_TabCaption))
        return source->GetTabCaption();
    // An empty column caption means "same as the caption", not "no caption"; GetCaption has
    // already filled in the units.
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
    // The first bracket of each sort is removed, so "[mm]" is stored as "mm". SetUnitsText below
    // skips this and keeps brackets that belong to the text.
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
    // The units go into the format when it is set, unlike in a caption. A format set while the
    // units are "mm" keeps "mm" after the units change, so set the units first.
    SetTextProperty(FDisplayFormat, ReplaceUnitsPlaceholder(text, GetUnits()));
}

void TCustomQXField::SetEditFormat(const QString &text)
{
    SetTextProperty(FEditFormat, ReplaceNoCase(text, QStringLiteral("%U"), PlainUnits(GetUnits())));
}

QString TCustomQXField::GetEditFormat() const
{
    // An own edit format wins. The display format serves as a substitute when the flag allows it,
    // with its markup turned into plain characters, since an edit box would show the marks as
    // text.
    if (FEditFormat.isEmpty() && GetUseDisplayFormatWhenEditing())
        return MarkupToUnicode(GetDisplayFormat(), false);
    return FEditFormat;
}

void TCustomQXField::ShowDefaultValueColour(bool defined)
{
    // Meant for descendants while they work out a value: defined says that a default is being
    // shown. Its bit is what HasNoValue and FormatText look at, while the colour goes straight
    // into the member, without a refresh.
    if (defined) {
        ChangeState(QXFieldState::DefaultShown, true);
        FFontColor = FieldStyleColors().DefaultValueTextColor;
    } else {
        FFontColor = FDesignFontColor;
    }
}

void TCustomQXField::FormatText(QString &text, bool display)
{
    // The value is read before the state is tested, because this reading is what can raise
    // DefaultShown. Testing first would go by the previous reading.
    text = GetAsString();
    if (!display) {
        const QString format = GetEditFormat();
        if (!format.isEmpty())
            text = Format(format, {text});
        // In edit form a default appears as an empty text, so that leaving an untouched edit box
        // does not post the default as a value. The display form below keeps it visible.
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
    // The bit is cleared first, so that it afterwards tells about this reading and not an older
    // one; GetEditFontColor and IsTextValid depend on that.
    ChangeState(QXFieldState::DefaultShown, false);
    QString text;
    bool useDefaultProc = true;
    if (OnGetText) {
        // A handler takes over completely unless it sets the flag back to true, and a handler that
        // does neither yields an empty text. The third argument tells it which form is wanted,
        // false for editing and true for display.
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
        // Caption styles format the field's value, while the other styles fetch their text from
        // the look-up. GetTextByDisplayStyle calls back into this method for caption styles only,
        // so the two do not run in a circle.
        if (IsCaptionStyle(DisplayStyle()))
            FormatText(text, true);
        else
            GetTextByDisplayStyle(DisplayStyle(), text);
    }
    // Rounding a tiny negative number can leave a minus sign on zero. The comparison is exact, so
    // a zero with decimals or padding keeps its sign.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

void TCustomQXField::GetTextByDisplayStyle(TDisplayStyle style, QString &text)
{
    // Both the field's own style and the one asked for must be caption styles. With a field in id
    // style a request for the caption goes to the look-up entry instead.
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
        // A handler's text is fitted to the column width here, not to the display length that
        // GetDisplayText uses, since the same field can be wider or narrower in a column.
        if (!useDefaultProc)
            return TabDisplayLength() > 0 ? FitTextToWidth(text, TabDisplayLength(), Alignment()) : text;
    }
    text.clear();
    if (FTabTextDisplayStyle == texds_Text) {
        GetTextByDisplayStyle(DisplayStyle(), text);
        if (TabDisplayLength() > 0)
            text = FitTextToWidth(text, TabDisplayLength(), Alignment());
    } else {
        // A style other than plain text joins the parts with a blank and does its own padding, so
        // no further fitting follows.
        ComposeTextPadded(true, FTabTextDisplayStyle, text, QStringLiteral(" "));
    }
    return text;
}

QString TCustomQXField::GetTabCellText()
{
    const QString text = GetTabText();
    // Two more per cent signs go in front of a text that begins with one: "%5" becomes "%%%5".
    // Texts with the sign further on are left as they are.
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
    // Works from the edit form of the value, unlike GetTabText and GetPlainText, so a field that
    // shows a default contributes no value text.
    if (FTabTextDisplayStyle == texds_Text)
        return GetText();
    QString text;
    ComposeTextPadded(false, FTabTextDisplayStyle, text, QStringLiteral(" "));
    return text;
}

void TCustomQXField::ComposeText(bool display, quint8 style, QString &text, const QString &separator)
{
    text = display ? GetDisplayText() : GetText();
    // texds_AsFields stands for the style set on this field. It is resolved before the switch, and
    // a field whose own style has no case there gives the bare text.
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
        // With the caption "Width", the text "5", the units "mm" and a blank as separator this
        // gives "Width 5 mm". Parts are joined even when empty, so missing units leave a separator
        // at the end.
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
    // The edit form is not padded: blanks added for a column would end up in the text being
    // edited.
    if (!display || width <= 0)
        return;
    // An exclamation mark is taken as a sign of markup. Such a text needs the padding that knows
    // about marks, since a plain fit would count them as visible characters or cut one in two.
    if (text.contains(QLatin1Char('!')))
        text = PadMarkupText(text, width, Alignment());
    else
        text = FitTextToWidth(text, width, Alignment());
}

void TCustomQXField::SetText(const QString &text)
{
    // Read-only is tested here and not in ApplyText, so a caller that uses ApplyText directly
    // writes past it.
    if (GetReadOnly())
        return;
    const bool trim = GetEffectiveCat() != nullptr;
    if (OnSetText) {
        bool useDefaultProc = false;
        // The value is noted beforehand because the handler may store something other than the
        // text it was given, or nothing. OnChange then runs only if the value really moved.
        const QVariant before = GetAsVariant();
        QString handed = ApplyCharCase(CharCase(), text);
        if (trim)
            handed = handed.trimmed();
        OnSetText(this, handed, useDefaultProc);
        if (!useDefaultProc) {
            if (GetAsVariant() != before)
                DoChange();
            // With useDefaultProc set, the method goes on to ApplyText with the caller's text, not
            // with the prepared copy; ApplyText does the case change itself.
            return;
        }
    }
    ApplyText(trim ? text.trimmed() : text);
}

void TCustomQXField::ApplyText(const QString &text)
{
    // This looks at the present text of the field, not at the new one: a field whose edit text is
    // exactly two line feeds keeps its value.
    if (GetText() == TwoLineFeeds)
        return;
    SetAsString(ApplyCharCase(CharCase(), text));
}

bool TCustomQXField::SetEditedText(const QString &text)
{
    // This class reports success whatever SetText did, so a true result does not show that the
    // value changed, for instance in a read-only field.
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

void TCustomQXField::SetHint(const QString &text)
{
    if (text == FHint)
        return;
    if (TCustomQXField *source = ReadThroughSource(io_Hint); source && !(Record() && Record()->IsLoading()))
        source->SetHint(text);
    // A hint equal to the caption is stored as empty, because GetHint falls back to the caption
    // anyway and will then follow it when it changes.
    QString hint = text == GetCaption() ? QString() : text;
    // A text that begins with "@" has the form of the reference a bound control carries in its
    // hint, as built by HintReference. It is not a real hint and must not be stored as one.
    if (hint.startsWith(QLatin1Char('@')))
        hint.clear();
    SetTextProperty(FHint, hint);
}

QString TCustomQXField::GetOwnHint()
{
    if (OnGetHint) {
        QString text;
        // In contrast to OnGetText the flag starts as true, so a handler that wants its text used
        // has to clear it. GetValueHint follows the same convention.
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
    // The test comes before the replacement so that the caption, and below it the display text,
    // are fetched only when needed; fetching the latter can run handlers. Units go first and the
    // display text last, so a "%T" inside the caption is still filled in.
    if (result.contains(QLatin1String("%C"), Qt::CaseInsensitive))
        result = ReplaceNoCase(result, QStringLiteral("%C"), GetCaption() + QStringLiteral("!="));
    if (result.contains(QLatin1String("%T"), Qt::CaseInsensitive))
        result = ReplaceNoCase(result, QStringLiteral("%T"), GetDisplayText() + QStringLiteral("!="));
    return result;
}

QString TCustomQXField::GetHint()
{
    QString hint = GetOwnHint();
    // The source's raw hint is used here because its handler has already been asked through
    // GetOwnHint. Its caption stands in before this field's own does.
    if (TCustomQXField *source = ReadThroughSource(io_Hint); source && hint.isEmpty())
        hint = source->FHint.isEmpty() ? source->GetCaption() : source->FHint;
    if (hint.isEmpty())
        hint = GetCaption();
    hint = ReplacePlaceholders(hint);
    const QString units = GetUnits();
    // Limits and the expression are shown for numbers that can be edited; for a read-only field
    // they would be of no use.
    if (QXDataKind::IsNumeric(GetDataKind()) && !GetReadOnly()) {
        const QString minText = GetMinValueText();
        const QString maxText = GetMaxValueText();
        // The separator appears when both limits exist: "1" and "10" give "1 .. 10", and a lone
        // limit stands by itself. With neither, the range part is left out.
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
    // From here on the hint depends on the catalogue. Without one, or with one of variables, the
    // value itself goes below; otherwise the text is searched as a symbol and the item's
    // description is added.
    TFieldCatalogue *cat = GetEffectiveCat();
    if (!cat || cat->AsVariables()) {
        // The value in bold below the hint; nothing below it when there is no value to show.
        const QString value = GetDisplayText().trimmed();
        return value.isEmpty() ? hint : hint + LineBreak + LineBreak + QStringLiteral("!B") + value + QStringLiteral("!b");
    }
    QString symbol = GetText();
    // The edit text is empty when a default is shown, so the displayed symbol is looked up
    // instead.
    if (IsBlankText(symbol))
        symbol = GetDisplayText();
    TDatObjectWithCatItemsReferences *item = cat->FindByDisplaySymbol(symbol, true);
    if (!item)
        return hint;
    const QString description = item->GetDescription();
    // When the hint already says the same as the symbol, the display symbol and the description,
    // adding them would repeat one text three times.
    if (hint == item->GetSymbol() && hint == item->GetDisplaySymbol() && hint == description)
        return hint;
    // The part in front, set off by "¤", names the item by catalogue id and symbol: id 12 and
    // symbol "M8" give "@12.M8" between the two signs. The readable hint follows it.
    return QStringLiteral("¤@") + QString::number(ObjectIdOf(cat)) + QLatin1Char('.') + item->GetSymbol() +
           QStringLiteral("¤") + hint + LineBreak + LineBreak + item->GetDisplaySymbol() + LineBreak + description;
}

QString TCustomQXField::GetShortHint()
{
    QString hint = GetHint();
    // Ampersands mark access keys in captions, and a hint that fell back to the caption would show
    // them. They are removed before the blank test, so a hint made of nothing else falls back to
    // the caption too.
    hint.remove(QLatin1Char('&'));
    if (IsBlankText(hint))
        hint = GetCaption();
    return ReplacePlaceholders(hint);
}

QString TCustomQXField::GetHintOrCaption()
{
    // Reads the stored hint directly, without OnGetHint and without the source's hint, so it can
    // differ from what GetHint shows.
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

// ---- help, pull-down and pictures

namespace {

// Look-ups with more entries than this open the tree list under pdsTreeListIfManyItems.
constexpr int KMaxListItems = 60;

bool IsBooleanKind(int kind)
{
    return kind == QXDataKind::Boolean || kind == QXDataKind::TriStateBoolean;
}

TSetTextEvent LookUpSetText(const TCustomQXField::TSetTextEvent &setText)
{
    // The callback is captured by value, because the look-up list may call it after the opening
    // method has returned. An empty callback is passed over, as calling an empty std::function
    // would throw.
    return [setText](QObject *, const QString &text, const QString &) {
        if (setText)
            setText(text);
    };
}

TCatSetTextFunc CatSetText(const TCustomQXField::TSetTextEvent &setText)
{
    return [setText](QWidget *, QObject *, const QString &text) {
        if (setText)
            setText(text);
    };
}

// The help box with the long part of the field's own hint; false for a blank hint.
bool ShowHintBox(TCustomQXField &field)
{
    // Uses GetOwnHint and not GetHint, whose fallback to the caption would make this box open for
    // fields that have nothing to explain.
    const QString hint = field.GetOwnHint();
    if (IsBlankText(hint))
        return false;
    HelpBoxText(HintLongPart(hint));
    return true;
}

bool OpenTextEditor(TCustomQXField &field, QObject *control, const QString &text, bool readOnly,
                    const TCustomQXField::TSetTextEvent &setText, QObject *target)
{
    TTextEditorRequest request;
    request.Control = control;
    request.Text = text;
    request.ReadOnly = readOnly;
    request.MultiLine = field.property("MultyLine").toBool();
    request.MaxLength = field.MaxLength();
    // In read-only mode the callback is left out of the request, so the editor has nothing through
    // which it could change the field.
    if (!readOnly)
        request.SetText = setText;
    request.Target = target;
    return ShowTextEditor(request);
}

bool ChooseBooleanTextOf(TCustomQXField &field, QObject *control, const QString &text,
                         const TCustomQXField::TSetTextEvent &setText)
{
    TBooleanTextChoice choice;
    choice.Control = control;
    choice.Texts = field.GetBooleanDisplayTexts();
    choice.Current = text;
    choice.SetText = setText;
    return ChooseBooleanText(choice);
}

// Null when the look-up is missing or of another kind. The methods below use this to treat a plain
// look-up like none wherever a catalogue is needed.
TCatLookUp *CatLookUpOf(const TCustomQXField &field)
{
    return qobject_cast<TCatLookUp *>(field.LookUp());
}

// The symbol that names the value's catalogue item: the edit text, else the display text.
QString ValueSymbol(TCustomQXField &field)
{
    const QString text = field.GetText();
    return IsBlankText(text) ? field.GetDisplayText() : text;
}

TCustomLookUpItem *ValueLookUpItem(TCustomQXField &field)
{
    const int index = field.GetLookUpIndex();
    return index >= 0 ? field.LookUp()->GetItem(index) : nullptr;
}

// The catalogue windows of a field with a catalogue that holds no user variables.
bool CatalogueHelp(TCustomQXField &field, TFieldCatalogue &cat, QObject *control, const QString &text,
                   const TCustomQXField::TSetTextEvent &setText, QObject *target, bool tree)
{
    // A read-only field still opens its catalogue, but only to show the item; no route for a
    // choice is offered.
    if (field.GetReadOnly()) {
        cat.ShowItem(text);
        return true;
    }
    // Without a callback a chosen symbol would have nowhere to go, so no window is opened and the
    // caller learns that nothing was shown.
    if (!setText)
        return false;
    const int kind = field.GetDataKind();
    if (tree && (kind == QXDataKind::LookUp || kind == QXDataKind::String)) {
        // The look-up is filled again first, because the sub look-up ids and producers handed to
        // the tree are taken from it.
        field.BindCatLookUp();
        cat.PopupTree(HookWidgetOf(control), text, field.GetCaption(), field.GetSubLookUpIds(),
                      field.GetCatLookUpProducers(), CatSetText(setText), target);
        return true;
    }
    QString chosen;
    // The text is set only when the dialog is confirmed. The method returns true after a cancel as
    // well: the result says that a window was shown, not that something was chosen.
    if (cat.ExecuteSelectDlg(text, field.GetSubLookUpIds(), chosen, 0, 0, field.GetCatLookUpProducers()))
        setText(chosen);
    return true;
}

} // namespace

TFieldCatalogue *TCustomQXField::GetEffectiveCat() const
{
    // The field's own catalogue has precedence over that of its look-up, so a field can be bound
    // to one through either of them.
    if (TFieldCatalogue *cat = Cat())
        return cat;
    if (const TCatLookUp *lookUp = CatLookUpOf(*this))
        return lookUp->Cat();
    return nullptr;
}

bool TCustomQXField::PullDown(QObject *control, const QString &text, int x, int y, int w, int h,
                              TSetTextEvent setText, QObject *target)
{
    // Runs before the list opens in every case, also when OnPullDown takes over, so it is the
    // place to refresh the entries.
    if (OnBeforePullDown)
        OnBeforePullDown(this, text);
    if (OnPullDown) {
        // The handler replaces the whole default and has no way to hand back. It is also the one
        // to get the position and size; the default passes on the control alone.
        OnPullDown(control, setText, text, x, y, w, h);
        return true;
    }
    return DefaultPullDown(control, text, setText, target);
}

bool TCustomQXField::DefaultPullDown(QObject *control, const QString &text, TSetTextEvent setText, QObject *target)
{
    const bool readOnly = GetReadOnly();
    const int kind = GetDataKind();
    // The look-up's own list comes first, but only for an editable field that did not ask for the
    // tree. What it leaves over falls to the catalogue, the variables, the yes/no choice, the text
    // editor and finally help, in that order.
    if (TCustomLookUp *lookUp = LookUp(); lookUp && !readOnly && !UsesTreeListPullDown()) {
        lookUp->PullDown(control, LookUpReturnStr(), LookUpSetText(setText), text, nullptr);
        return true;
    }
    TFieldCatalogue *cat = GetEffectiveCat();
    TFieldVariables *varCat = GetVarCat();
    if (cat && !varCat)
        return CatalogueHelp(*this, *cat, control, text, setText, target, UsesTreeListPullDown());
    if (readOnly) {
        // A read-only text still opens the editor, so that a long value can be read in full; other
        // kinds have just their hint to show.
        if (kind == QXDataKind::String)
            return OpenTextEditor(*this, control, text, true, setText, target);
        return ShowHintBox(*this);
    }
    if (varCat) {
        PopupCatLookUpList(control, cat, setText);
        return true;
    }
    if (IsBooleanKind(kind))
        return ChooseBooleanTextOf(*this, control, text, setText);
    if (kind == QXDataKind::String)
        return OpenTextEditor(*this, control, text, false, setText, target);
    return ShowHelp(control, text, setText, target);
}

bool TCustomQXField::ShowHelp(QObject *control, const QString &text, TSetTextEvent setText, QObject *target)
{
    // With a default shown the edit text is blank, so the displayed text is handed on; otherwise
    // help would start without knowing the current value.
    const QString shown = IsBlankText(text) ? GetDisplayText() : text;
    if (OnBeforeHelp)
        OnBeforeHelp(this, shown);
    // The control's own help context would open the system help as well.
    if (control && control->isWidgetType())
        ::SetHelpContext(HelpContextControl(control), 0);
    bool result = false;
    try {
        TFieldCatalogue *cat = GetEffectiveCat();
        TFieldVariables *varCat = GetVarCat();
        if (OnHelp) {
            // Set before the handler runs, so that the catch block still holds back the system's
            // help message if the handler fails halfway.
            result = true;
            OnHelp(control, setText, shown);
        } else if (cat && !varCat) {
            result = CatalogueHelp(*this, *cat, control, shown, setText, target, UsesTreeListHelp());
        } else if (GetReadOnly()) {
            result = ShowHintBox(*this);
        } else if (varCat) {
            QString chosen;
            varCat->SelectVariable(HookWidgetOf(control), 0, chosen, GetCaption(), GetOwnHint(),
                                   CatSetText(setText), target);
            result = true;
        } else if (TCustomLookUp *lookUp = LookUp()) {
            lookUp->PullDown(control, LookUpReturnStr(), LookUpSetText(setText), shown, nullptr);
            result = true;
        } else if (IsBooleanKind(GetDataKind())) {
            result = ChooseBooleanTextOf(*this, control, shown, setText);
        } else {
            result = ShowHintBox(*this);
        }
    } catch (...) {
        // Help has already been given at this point, at least in part, so the message that follows
        // is suppressed just as on the normal way out.
        if (result)
            SuppressNextHelpMessage();
        throw;
    }
    if (result)
        SuppressNextHelpMessage();
    return result;
}

bool TCustomQXField::CanPullDown()
{
    // An editable field has something to open in any case, if only the help. A read-only one needs
    // a handler, a catalogue, a text to read or a hint.
    if (OnPullDown || !GetReadOnly())
        return true;
    if (GetEffectiveCat() || GetDataKind() == QXDataKind::String)
        return true;
    return !IsBlankText(GetOwnHint());
}

bool TCustomQXField::UsesTreeListPullDown() const
{
    switch (PullDownDisplayStyle()) {
    case TPullDownDisplayStyle::pdsTreeList:
        return true;
    case TPullDownDisplayStyle::pdsTreeListIfManyItems:
        // With the limit at 60, a look-up of 60 entries still opens as a list and one of 61 as a
        // tree. Without a look-up the answer is false.
        return LookUp() && LookUp()->Count() > KMaxListItems;
    default:
        return false;
    }
}

bool TCustomQXField::UsesTreeListHelp() const
{
    return HelpDisplayStyle() == THelpDisplayStyle::hsTreeList;
}

bool TCustomQXField::UsesCatalogueTree() const
{
    if (!UsesTreeListPullDown())
        return false;
    // Without a look-up the tree is all there is. With one, the catalogue tree is used only when
    // it is a catalogue look-up that holds no entries; a filled one supplies its own.
    if (!LookUp())
        return true;
    const TCatLookUp *lookUp = CatLookUpOf(*this);
    return lookUp && lookUp->Count() == 0;
}

const TIntSet *TCustomQXField::GetSubLookUpIds() const
{
    const TCatLookUp *lookUp = CatLookUpOf(*this);
    const auto *sub = lookUp ? qobject_cast<TSubLookUp *>(lookUp->GetSubLookUp()) : nullptr;
    // The pointer leads into the sub look-up, which keeps the set. Use it at once and do not store
    // it, as it dies with that object. Null means no restriction by a sub look-up.
    return sub ? &sub->GetSubSet() : nullptr;
}

const QStringList *TCustomQXField::GetCatLookUpProducers() const
{
    const TCatLookUp *lookUp = CatLookUpOf(*this);
    return lookUp && lookUp->GetSubLookUp() ? lookUp->OnlyProducersList() : nullptr;
}

// Connects a catalogue look-up to the field's catalogue and fills it. It does nothing for other
// look-ups, so callers may use it without testing; without a sub look-up given, the present one is
// kept.
void TCustomQXField::BindCatLookUp(TCustomLookUp *subLookUp)
{
    TCatLookUp *lookUp = CatLookUpOf(*this);
    if (!lookUp)
        return;
    TFieldCatalogue *cat = GetEffectiveCat();
    if (!cat)
        return;
    const qint32 count = cat->GetCount();
    // An empty catalogue is skipped when the look-up is empty too, but not when it still has
    // entries: those belong to an earlier state and have to be replaced.
    if (count < 0 || (count == 0 && lookUp->Count() == 0))
        return;
    // The catalogue and the sub look-up are set before the filling, which draws on them.
    lookUp->SetCat(cat);
    if (subLookUp)
        lookUp->SetSubLookUp(subLookUp);
    if (lookUp->AddItemsFomCat())
        lookUp->FillFromCat();
    UpdateSettings();
}

void TCustomQXField::SetPullDownDisplayStyle(TPullDownDisplayStyle value)
{
    if (FPullDownDisplayStyle == value)
        return;
    FPullDownDisplayStyle = value;
    // The new style is stored first, so that the binding and the refresh already see it.
    BindCatLookUp();
    UpdateSettings();
}

void TCustomQXField::SetHelpDisplayStyle(THelpDisplayStyle value)
{
    if (FHelpDisplayStyle == value)
        return;
    FHelpDisplayStyle = value;
    BindCatLookUp();
    UpdateSettings();
}

bool TCustomQXField::AskGlyphHandler(const TEventSlotFor<TQXFieldGetGlyphEvent> &handler, bool onlyId, QPixmap *&glyph,
                                     qint64 &id)
{
    if (!handler)
        return false;
    // The flag starts as false: an installed handler has the last word unless it sets it, and a
    // null glyph or an id of -1 left untouched then means "none". With onlyId the caller uses just
    // the id.
    bool useDefaultProc = false;
    handler(this, onlyId, glyph, id, useDefaultProc);
    return !useDefaultProc;
}

QPixmap *TCustomQXField::GetGlyph()
{
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    if (AskGlyphHandler(OnGetGlyph, false, glyph, id))
        return glyph;
    // Once there is a catalogue its answer is final, even when it finds no glyph; the look-up
    // entry is not asked after it.
    if (TFieldCatalogue *cat = GetEffectiveCat())
        return cat->GetItemGlyph(ValueSymbol(*this));
    const TCustomLookUpItem *item = ValueLookUpItem(*this);
    return item ? item->GetGlyph() : nullptr;
}

TLookUpPicture TCustomQXField::GetPicture()
{
    TLookUpPicture picture;
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    if (AskGlyphHandler(OnGetPicture, false, glyph, id))
        picture.Glyph = glyph;
    else if (TFieldCatalogue *cat = GetPictureCat())
        picture.Item = cat->GetPictureItemBySymbol(ValueSymbol(*this));
    else if (const TCustomLookUpItem *item = ValueLookUpItem(*this))
        picture = item->GetPicture();
    // The linked object's picture fills in for an empty result from any of the three ways above,
    // including a handler that gave none.
    if (picture.IsEmpty())
        if (const auto *linked = dynamic_cast<TDatObjectWithCatItemsReferences *>(GetLinkedObject()))
            picture.Item = linked->GetPictureItem();
    return picture;
}

qint64 TCustomQXField::GetGlyphId()
{
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    // Asks the same handler as GetGlyph but for the id alone, so the handler can save itself the
    // loading of the image. -1 stands for no glyph.
    if (AskGlyphHandler(OnGetGlyph, true, glyph, id))
        return id;
    if (TFieldCatalogue *cat = GetEffectiveCat())
        return cat->GetItemGlyphId(ValueSymbol(*this));
    const TCustomLookUpItem *item = ValueLookUpItem(*this);
    return item ? item->GetGlyphId() : -1;
}

qint64 TCustomQXField::GetPictureId()
{
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    if (AskGlyphHandler(OnGetPicture, true, glyph, id))
        return id;
    if (TFieldCatalogue *cat = GetPictureCat())
        return cat->GetItemPictureId(ValueSymbol(*this));
    const TCustomLookUpItem *item = ValueLookUpItem(*this);
    return item ? item->GetPictureId() : -1;
}

// ---- inheritance from the source field

namespace {

// Longest chain of sources followed when looking for a loop.
constexpr int KMaxSourceChain = 64;

// Sets a state bit for its lifetime and clears it afterwards, also after a failure.
class TStateBitScope {
public:
    // The bit is cleared at the end whatever it was before, unlike in TReadingScope, so scopes for
    // the same bit must not be nested on one field.
    TStateBitScope(TCustomQXField &field, quint8 bit) : FField(field), FBit(bit) { FField.ChangeState(FBit, true); }
    ~TStateBitScope() { FField.ChangeState(FBit, false); }
    TStateBitScope(const TStateBitScope &) = delete;
    TStateBitScope &operator=(const TStateBitScope &) = delete;

private:
    TCustomQXField &FField;
    quint8 FBit;
};

// The published property named Name, compared without regard to case; invalid when there is none.
QMetaProperty FindPublished(const QObject &object, const char *name)
{
    const QMetaObject *meta = object.metaObject();
    const QLatin1String wanted(name);
    // propertyCount covers the inherited properties as well, and the search starts with those of
    // the base classes.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (QLatin1String(property.name()).compare(wanted, Qt::CaseInsensitive) == 0)
            return property;
    }
    return {};
}

// Copies the property Name from Source to Target when both publish it; failures are ignored.
void CopyPublished(const QObject &source, QObject &target, const char *name)
{
    // Works by name, because the copied properties belong to descendants that this class does not
    // know. A pair in which one side lacks the property is passed over, for instance when a text
    // field has a number field as its source.
    const QMetaProperty from = FindPublished(source, name);
    const QMetaProperty to = FindPublished(target, name);
    if (!from.isValid() || !to.isValid() || !from.isReadable() || !to.isWritable())
        return;
    try {
        const QVariant value = from.read(&source);
        if (!value.isValid())
            return;
        // When the direct write is refused, the value is tried once more as text, which helps when
        // the two sides publish the property under different types.
        if (!to.write(&target, value) && value.canConvert<QString>())
            to.write(&target, value.toString());
    } catch (...) {
        // A property the target refuses keeps its value.
    }
}

} // namespace

bool TCustomQXField::IsInherited(TInherOption option) const
{
    const TCustomQXField *source = SourceField();
    // A missing source and a field that names itself as its source both count as not inherited;
    // the second would otherwise call itself without end.
    return source && source != this && (FInherOptions & InherBit(option)) != 0;
}

TCustomQXField *TCustomQXField::ReadThroughSource(TInherOption option) const
{
    if (!IsInherited(option))
        return nullptr;
    TCustomQXField *source = SourceField();
    // A chain that leads back here would read through for ever: then the own setting counts.
    const TCustomQXField *step = source;
    // Follows the chain as long as each field inherits this same setting. With A taking from B and
    // B from A, the step from B leads back to A, and A uses its own value. The limit of 64 ends
    // the walk when the chain runs into a loop that does not contain this field.
    for (int i = 0; i < KMaxSourceChain && step && step->IsInherited(option); ++i) {
        step = step->SourceField();
        if (step == this)
            return nullptr;
    }
    return source;
}

void TCustomQXField::InheritFromSourceField()
{
    TCustomQXField *source = SourceField();
    if (!source || source == this)
        return;
    TStateBitScope inheriting(*this, QXFieldState::Inheriting);
    auto chosen = [this](TInherOption option) { return (FInherOptions & InherBit(option)) != 0; };

    // The chosen settings go through the ordinary setters, so their clamping and refusals apply to
    // copied values too: a length copied into a numeric field is still limited to 1024.
    if (chosen(io_LookUpReturnStr))
        SetLookUpReturnStr(source->LookUpReturnStr());
    // For a caption that is read through, the setter finds the text it already shows and returns.
    // The copy has an effect when a loop in the chain makes the field use its own caption. The
    // column caption works the same way.
    if (chosen(io_Caption))
        SetCaption(source->GetCaption());
    if (chosen(io_TabCaption))
        SetTabCaption(source->GetTabCaption());
    if (chosen(io_TabEditStretch))
        SetTabEditStretch(source->GetTabEditStretch());
    if (chosen(io_Hint))
        SetHint(source->Hint());
    if (chosen(io_Units))
        SetUnits(source->GetUnits());
    if (chosen(io_Enabled))
        SetEnabled(source->GetEnabled());
    // Takes the source's plain flag and not GetVisible, so that a visibility forced on the source
    // for a time is not copied as a lasting setting.
    if (chosen(io_Visible))
        SetVisible(source->HasFlag(QXFieldFlags::Visible));
    if (chosen(io_Required))
        SetRequired(source->GetRequired());
    if (chosen(io_Calculated))
        SetCalculated(source->GetCalculated());
    if (chosen(io_SetTextMode))
        SetSetTextMode(source->SetTextMode());
    if (chosen(io_ErrorMsg))
        SetErrorMsg(source->ErrorMsg());
    if (chosen(io_SampleText))
        SetSampleText(source->SampleText());
    if (chosen(io_ErrorColor))
        SetErrorColor(source->ErrorColor());
    if (chosen(io_BackGroundColor))
        SetBackGroundColor(source->BackGroundColor());
    if (chosen(io_FontColor))
        SetFontColor(source->FontColor());
    if (chosen(io_BtnStyle))
        SetBtnStyle(source->BtnStyle());
    if (chosen(io_HelpContext))
        SetHelpContext(source->HelpContext());
    if (chosen(io_Alignment))
        SetAlignment(source->Alignment());
    if (chosen(io_MaxLength))
        SetMaxLength(source->MaxLength());
    if (chosen(io_CharCase))
        SetCharCase(source->CharCase());
    if (chosen(io_DisplayLength))
        SetDisplayLength(source->DisplayLength());
    if (chosen(io_TabDisplayLength))
        SetTabDisplayLength(source->TabDisplayLength());
    if (chosen(io_DisplayStyle))
        SetDisplayStyle(source->DisplayStyle());
    if (chosen(io_StoreEnabled))
        SetStoreEnabled(source->GetStoreEnabled());
    if (chosen(io_Cat))
        SetCat(source->Cat());
    if (chosen(io_LookUp))
        SetLookUp(source->LookUp());

    // Events have a separate set of options. A chosen event is taken even when the source has no
    // handler, which removes the one this field had; OnHelp below differs, as it is filled only
    // when empty and needs no option.
    auto event = [this](TInherEventOption option) { return (FInherEventOptions & InherBit(option)) != 0; };
    if (event(io_OnChange))
        OnChange = source->OnChange;
    if (event(io_OnCheckText))
        OnCheckText = source->OnCheckText;
    if (event(io_OnGetText))
        OnGetText = source->OnGetText;
    if (event(io_OnSetText))
        OnSetText = source->OnSetText;
    if (event(io_OnGetValueFromFormula))
        OnGetValueFromFormula = source->OnGetValueFromFormula;
    if (event(io_OnPullDown))
        OnPullDown = source->OnPullDown;
    if (event(io_OnGetTabCellStyle))
        OnGetTabCellStyle = source->OnGetTabCellStyle;
    if (event(io_OnGetGlyph))
        OnGetGlyph = source->OnGetGlyph;
    // Help reaches every field that has none of its own.
    if (!OnHelp)
        OnHelp = source->OnHelp;

    // One option covers both names, as the value and its default belong together. These go by name
    // because only some descendants publish them.
    if (chosen(io_ValueProperty)) {
        CopyPublished(*source, *this, "ValueProperty");
        CopyPublished(*source, *this, "DefaultValueProperty");
    }
    auto number = [this](TInherNumOption option) { return (FInherNumOptions & InherBit(option)) != 0; };
    if (number(io_DisplayScale))
        CopyPublished(*source, *this, "DisplayScale");
    if (chosen(io_FormulaProperty))
        CopyPublished(*source, *this, "FormulaProperty");
    if (chosen(io_FormulaEnabled))
        CopyPublished(*source, *this, "FormulaEnabled");
    // FindPublished ignores case, so this spelling also finds the property that OpenTextEditor
    // reads as "MultyLine".
    if (chosen(io_MultyLine))
        CopyPublished(*source, *this, "Multyline");
    if (number(io_Increment))
        CopyPublished(*source, *this, "Increment");
    if (number(io_MaxValue))
        CopyPublished(*source, *this, "MaxValue");
    if (number(io_MinValue))
        CopyPublished(*source, *this, "MinValue");
    if (number(io_NumFp))
        CopyPublished(*source, *this, "NumFp");
}

// ---- view formats

bool TCustomQXField::IsVisibleByViewFormat() const
{
    if (!FViewFormat)
        return GetVisible();
    // The format can only narrow the visibility: a field hidden by its own flags stays hidden on
    // every device. Without a format the field is treated alike on all of them.
    return GetVisible() && FViewFormat->IsVisibleOn(FViewFormat->GetDisplayDevice());
}

bool TCustomQXField::IsVisibleOnDevice(int device) const
{
    if (!FViewFormat)
        return GetVisible();
    return GetVisible() && FViewFormat->IsVisibleOn(device);
}

void TCustomQXField::SetVisibleByViewFormat(bool value)
{
    // With a format the change is confined to the current device and the field's own flag is left
    // alone, so IsVisibleByViewFormat can still answer false after a call with true.
    if (FViewFormat)
        FViewFormat->SetVisibleOnCurrentDevice(value);
    else
        SetVisible(value);
}

void TCustomQXField::SetHasViewFormat(bool value)
{
    if (value == GetHasViewFormat())
        return;
    if (value) {
        // The new node is not announced to the record here; the record's format is rebuilt only on
        // the way out and in SetViewFormat.
        FViewFormat = new TQXFieldViewVisibilityFormat(this, UndefInt);
        return;
    }
    // Links in the record's format leave with the node.
    if (TCustomQXDBRecord *record = Record())
        record->RemoveFieldFormats();
    delete FViewFormat;
    FViewFormat = nullptr;
    // The rebuild has to wait until the pointer is null, or the record would pick up the deleted
    // node again.
    if (TCustomQXDBRecord *record = Record())
        record->RebuildViewFormat();
}

void TCustomQXField::SetViewFormat(TQXFieldViewVisibilityFormat *format)
{
    // Replaces an existing format but does not create the first one: without a format the call is
    // ignored, and SetHasViewFormat(true) has to come before it.
    if (!FViewFormat || format == FViewFormat)
        return;
    if (TCustomQXDBRecord *record = Record())
        record->RemoveFieldFormats();
    delete FViewFormat;
    // The field takes ownership of the node it is given and deletes it later, so the caller must
    // not delete it or give it to a second field. Passing null removes the present node.
    FViewFormat = format;
    // The owner is set before the rebuild below, so that the record meets a node that already
    // names its field.
    if (format)
        format->SetOwnerComponent(this);
    if (TCustomQXDBRecord *record = Record())
        record->RebuildViewFormat();
}
