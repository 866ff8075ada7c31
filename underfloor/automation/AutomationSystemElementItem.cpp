#include "underfloor/automation/AutomationSystemElementItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"

ZRG_STREAM_CLASS_INHERITED(TAutomationSystemElementItem, TLinesItem)

TAutomationSystemElementItem::TAutomationSystemElementItem() : FTyp(UndefInt) {}
TAutomationSystemElementItem::~TAutomationSystemElementItem() = default;

TCustomAutomationSystemElementItem *TAutomationSystemElementItem::GetElement() const
{
    TDM_CatAutomationSystemsElements *module = DM_CatAutomationSystemsElements();
    return module ? module->FindElementBySymbol(FD_Symbol) : nullptr;
}

QString TAutomationSystemElementItem::GetDescription() const
{
    const TCustomAutomationSystemElementItem *element = GetElement();
    return element ? element->GetDescription() : QString();
}

QString TAutomationSystemElementItem::GetDisplaySymbol() const
{
    const TCustomAutomationSystemElementItem *element = GetElement();
    return element ? element->GetDisplaySymbol() : FD_Symbol;
}

bool TAutomationSystemElementItem::GetMatched() const
{
    const TCustomAutomationSystemElementItem *element = GetElement();
    return element && element->GetMatched();
}

void TAutomationSystemElementItem::SetMatched(bool value)
{
    if (TCustomAutomationSystemElementItem *element = GetElement())
        element->SetMatched(value);
}

qint32 TAutomationSystemElementItem::GetTyp() const
{
    if (!IsUndefinedInt(FTyp))
        return FTyp;
    const TCustomAutomationSystemElementItem *element = GetElement();
    return element ? element->ElementType() : FTyp;
}

QString TAutomationSystemElementItem::GetTypOpis() const
{
    const TCustomAutomationSystemElementItem *element = GetElement();
    return element ? AutomationElementTypeCaption(element->ElementType()) : QString();
}

bool TAutomationSystemElementItem::IsEmpty() const
{
    return TLinesItem::IsEmpty() && IsUndefinedInt(FTyp) && IsBlankText(FD_Caption) && IsBlankText(FD_Symbol);
}

void TAutomationSystemElementItem::Load(TObjectStream &stream)
{
    FTyp = stream.ReadInteger();
    FD_Caption = stream.ReadString();
    FD_Symbol = stream.ReadString().section(QLatin1Char('\t'), 0, 0);
    FDefault = stream.ReadBoolean();
}

void TAutomationSystemElementItem::Store(TObjectStream &stream)
{
    stream.WriteInteger(FTyp);
    stream.WriteString(FD_Caption);
    if (const TCustomAutomationSystemElementItem *element = GetElement()) {
        const QString symbol = element->GetSymbol();
        const QString display = element->GetDisplaySymbol();
        stream.WriteString(display != symbol ? symbol + QLatin1Char('\t') + display : symbol);
    } else {
        stream.WriteString(FD_Symbol);
    }
    stream.WriteBoolean(FDefault);
}

void TAutomationSystemElementItem::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &t = static_cast<TAutomationSystemElementItem &>(target);
    t.FTyp = FTyp;
    t.FD_Caption = FD_Caption;
    t.FD_Symbol = FD_Symbol;
    t.FDefault = FDefault;
}
