// A field's inheritance from its SourceField: settings and handlers copied once, published
// properties that only some field classes have copied by name.
#include "records/fields/QXFieldCore.h"

#include <QMetaProperty>

namespace {

// Longest chain of sources followed when looking for a loop.
constexpr int KMaxSourceChain = 64;

// Sets a state bit for its lifetime and clears it afterwards, also after a failure.
class TStateBitScope {
public:
    // The destructor clears the bit without restoring an earlier state, so two scopes for the same
    // bit of one field must not overlap: the inner one would end the outer one early.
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
    // The count includes the base classes, whose properties come first, so among names that differ
    // only in case the one declared highest in the hierarchy is found.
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
    const QMetaProperty from = FindPublished(source, name);
    const QMetaProperty to = FindPublished(target, name);
    // A field class that lacks the property is skipped quietly, which lets InheritFromSourceField
    // ask for a name without knowing the classes of the two fields.
    if (!from.isValid() || !to.isValid() || !from.isReadable() || !to.isWritable())
        return;
    try {
        const QVariant value = from.read(&source);
        if (!value.isValid())
            return;
        // When the target does not take the value's own type, a second try hands it over as text,
        // if the value has a text form.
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
    // A field that is its own source counts as having none. The option bit decides for each
    // setting separately.
    return source && source != this && (FInherOptions & InherBit(option)) != 0;
}

TCustomQXField *TCustomQXField::ReadThroughSource(TInherOption option) const
{
    if (!IsInherited(option))
        return nullptr;
    TCustomQXField *source = SourceField();
    // A chain that leads back here would read through for ever: then the own setting counts.
    const TCustomQXField *step = source;
    // Follows the chain only as long as each field inherits this same option. With A reading from
    // B and B from A, the first step from B arrives at A, so A gets null and uses its own setting.
    // The limit ends the walk when the loop lies further on and does not touch this field, such as
    // A reading from B while B and C read from each other.
    for (int i = 0; i < KMaxSourceChain && step && step->IsInherited(option); ++i) {
        step = step->SourceField();
        if (step == this)
            return nullptr;
    }
    // The direct source is handed out, not the end of the chain.
    return source;
}

void TCustomQXField::InheritFromSourceField()
{
    TCustomQXField *source = SourceField();
    // Without a source, or with itself as the source, the field keeps its settings and handlers.
    if (!source || source == this)
        return;
    // Stays set through all the setters and property copies below, until the method returns or
    // throws.
    TStateBitScope inheriting(*this, QXFieldState::Inheriting);
    // Settings, events and numeric properties have separate option masks. The lambdas chosen,
    // event and number each test one of them, so an option must go to the matching lambda.
    auto chosen = [this](TInherOption option) { return (FInherOptions & InherBit(option)) != 0; };

    if (chosen(io_LookUpReturnStr))
        SetLookUpReturnStr(source->LookUpReturnStr());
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

    auto event = [this](TInherEventOption option) { return (FInherEventOptions & InherBit(option)) != 0; };
    // A chosen handler is assigned even when the source has none, which then removes the field's
    // own handler.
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

    // One option carries both names, so the value property and the default value property are
    // taken over together.
    if (chosen(io_ValueProperty)) {
        CopyPublished(*source, *this, "ValueProperty");
        CopyPublished(*source, *this, "DefaultValueProperty");
    }
    auto number = [this](TInherNumOption option) { return (FInherNumOptions & InherBit(option)) != 0; };
    if (number(io_DisplayScale))
        CopyPublished(*source, *this, "DisplayScale");
    // The name is copied before the enabled state because a setter such as
    // TPropertyFloatField::SetFormulaPropertyName derives the enabled state from the name. A
    // chosen FormulaEnabled copied afterwards has the last word.
    if (chosen(io_FormulaProperty))
        CopyPublished(*source, *this, "FormulaProperty");
    if (chosen(io_FormulaEnabled))
        CopyPublished(*source, *this, "FormulaEnabled");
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
