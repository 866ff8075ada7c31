#include "records/fields/QXFieldCore.h"

#include "lib/messages/Exceptions.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/LibHooks.h"
#include "lib/text/TextFunctions.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBControl.h"

#include <algorithm>
#include <limits>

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

TFieldStyleColors &FieldStyleColors()
{
    static TFieldStyleColors colors;
    return colors;
}

TCustomQXField::TCustomQXField(QObject *owner) : TQXField0(owner)
{
    FFlags |= QXFieldFlags::Enabled | QXFieldFlags::Required | QXFieldFlags::StoreEnabled |
             QXFieldFlags::StoreForResEnabled;
    connect(this, &QObject::objectNameChanged, this, [this]() { NameChanged(); });
}

TCustomQXField::~TCustomQXField()
{
    if (TFieldCatalogue *cat = Cat())
        cat->RemoveUserField(this);
    FCat = nullptr;
    Detach();
    SetHasViewFormat(false);
}

// ---- catalogue

TFieldCatalogue *TCustomQXField::Cat() const
{
    return static_cast<TFieldCatalogue *>(FCat.data());
}

void TCustomQXField::SetCat(TFieldCatalogue *cat)
{
    TFieldCatalogue *old = Cat();
    if (cat == old)
        return;
    if (old)
        old->RemoveUserField(this);
    FCat = cat;
    if (cat) {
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
    return item ? item->GetId() : qint32(0x80000001);
}

bool TCustomQXField::SetFormulaText(const QString &text)
{
    const bool result = SetValueFromFormula(text);
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
    return result;
}

TFieldVariables *TCustomQXField::GetVarCat() const
{
    TFieldCatalogue *cat = GetEffectiveCat();
    return cat ? cat->AsVariables() : nullptr;
}

void TCustomQXField::NameChanged()
{
    FNameIdCached = false;
    FFieldKeyCached = false;
    if (auto *record = qobject_cast<TQXDBRecord0 *>(Record()))
        record->InvalidateNameIndex();
}

// ---- record item

void TCustomQXField::SetCaption(const QString &text)
{
    if (TCustomQXField *source = ReadThroughSource(io_Caption)) {
        if (text == GetCaption())
            return;
        FCaption = text;
        if (!(Record() && Record()->IsLoading()))
            source->SetCaption(text);
        UpdateSettings();
        return;
    }
    SetTextProperty(FCaption, text);
}

bool TCustomQXField::IsCaptionStored() const
{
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
    HookErrorBoxFmt(67450, {QString::fromLatin1(typeName)});
}

void TCustomQXField::SetStoreEnabled(bool value)
{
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
    if (value.isNull()) {
        Clear();
        return;
    }
    try {
        SetAsVariant(value);
    } catch (const EConvertError &) {
        HookErrorBoxFmt(67449, {(Owner() ? Owner()->objectName() : QString()) + QLatin1Char('.') + objectName()});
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
    if (FValidatingData && FValidatingData->NoValueCached)
        return FValidatingData->NoValue;
    ChangeState(QXFieldState::ComputingDefault | QXFieldState::DefaultShown, false);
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
    if (!GetReadOnly() && !IsEmpty())
        SetAsString(QString());
    UpdateControls();
}

void TCustomQXField::LoadFromSettings(const QString &key, quint8 kind)
{
    const QString section = key + QLatin1Char('\\') + objectName();
    SetAsString(ReadSettingStr(section, QStringLiteral("F"), kind, GetText()));
}

void TCustomQXField::SaveToSettings(const QString &key, quint8 kind)
{
    const QString section = key + QLatin1Char('\\') + objectName();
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
    const QList<TQXDBControl *> controls = Controls();
    for (TQXDBControl *control : controls)
        if (Controls().contains(control) && control->PostsEdits())
            control->SetFieldData();
}

bool TCustomQXField::CheckControlTexts(bool flag)
{
    const QList<TQXDBControl *> controls = Controls();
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
    if (const TCustomQXDBRecord *record = Record(); record && record->BackGroundColor() != QXColors::clDefault)
        return record->BackGroundColor();
    return FBackGroundColor;
}

void TCustomQXField::SetBackGroundColor(qint32 color)
{
    const bool loading = Record() && Record()->IsLoading();
    if (color == QXColors::clDefault && !loading && FDesignBackgroundColor != QXColors::clDefault)
        color = FDesignBackgroundColor;
    if (color == FBackGroundColor)
        return;
    FBackGroundColor = color;
    UpdateSettings();
}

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
    SetBackGroundColor(FDesignBackgroundColor);
}

void TCustomQXField::ResetBackGroundColor()
{
    FBackGroundColor = FDesignBackgroundColor;
}

namespace {

qint32 ScreenColor(qint32 color)
{
    if (color == QXColors::clWindow || color == QXColors::clWindowText)
        return color;
    return NearestScreenColor(color);
}

} // namespace

qint32 TCustomQXField::GetEditBackgroundColor() const
{
    const TFieldStyleColors &styles = FieldStyleColors();
    qint32 color = BackGroundColor();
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
    if (color != QXColors::clDefault)
        return ScreenColor(color);
    if (GetCalculated())
        return ScreenColor(styles.CalculatedValueTextColor);
    if (HasState(QXFieldState::DefaultShown))
        return styles.DefaultValueTextColor;
    if (GetRequired())
        return ScreenColor(GetDesignFontColor());
    return ScreenColor(styles.NotRequiredValueTextColor);
}

// ---- lengths and widths

qint32 TCustomQXField::MaxLengthLimit() const
{
    return QXDataKind::IsNumeric(GetDataKind()) ? 1024 : std::numeric_limits<qint32>::max();
}

void TCustomQXField::SetMaxLength(qint32 value)
{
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
    return FCurrentColumnWidth > 0 ? FCurrentColumnWidth : FDisplayLength;
}

void TCustomQXField::SetTabDisplayLength(qint32 value)
{
    value = std::max(value, 0);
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
    FSourceField = field;
    UpdateSettings();
    InheritFromSourceField();
}

void TCustomQXField::SetInherOptions(quint32 value)
{
    if (value == FInherOptions)
        return;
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
    if (value >= 1 && value <= 12)
        SetValueProperty(FTabTextDisplayStyle, value);
}

void TCustomQXField::SetValueMode(TValueMode value)
{
    if (value == TValueMode::vmDefault && GetDataKind() == QXDataKind::LookUp)
        return;
    SetValueProperty(FValueMode, value);
}

void TCustomQXField::Loaded()
{
    FDesignFontColor = FFontColor;
    FDesignBackgroundColor = FBackGroundColor;
    InheritFromSourceField();
    if (FTabCaption.startsWith(QLatin1String("!B")))
        FTabCaption.remove(0, 2);
}
