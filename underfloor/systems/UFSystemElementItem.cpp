/*
 * Keeps one element line of an underfloor system as a symbol, caption, count and type, and finds
 * the catalogue element anew from the symbol at each read instead of holding a pointer. A line
 * whose symbol finds nothing therefore still works from its own fields. SetD_Symbol is where
 * symbol, caption and type are brought into step; Load fills the fields directly, without asking
 * the catalogue.
 */
#include "underfloor/systems/UFSystemElementItem.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "underfloor/elements/CatUFSystemElementItems.h"

ZRG_STREAM_CLASS_INHERITED(TUFSystemElementItem, TLinesItem)

TUFSystemElementItem::TUFSystemElementItem() : FD_Count(UndefReal), FTyp(UndefInt) {}
TUFSystemElementItem::~TUFSystemElementItem() = default;

QString TUFSystemElementItem::GetCaption() const
{
    if (!IsBlankText(FD_Caption) || IsUndefinedInt(FTyp))
        return FD_Caption;
    const QString caption = UFElementTypeCaption(FTyp);
    return caption.isEmpty() ? QStringLiteral("???") : caption;
}

// The 1.0 is only shown: FD_Count stays undefined and is stored so. A type alone makes the line
// non-empty, so a predefined line without a symbol also counts 1.
double TUFSystemElementItem::GetCount() const { return IsUndefinedReal(FD_Count) && !IsEmpty() ? 1.0 : FD_Count; }

qint32 TUFSystemElementItem::GetTyp() const
{
    if (!IsUndefinedInt(FTyp))
        return FTyp;
    const TCustomCatElementMatItem *element = GetElement();
    return element ? element->GetTyp() : FTyp;
}

TCustomCatElementMatItem *TUFSystemElementItem::GetElement() const { return FindUFSystemElement(FD_Symbol); }

QString TUFSystemElementItem::GetDisplaySymbol() const
{
    const TCustomCatElementMatItem *element = GetElement();
    return element ? element->GetDisplaySymbol() : FD_Symbol;
}

QString TUFSystemElementItem::GetDescription() const
{
    const TCustomCatElementMatItem *element = GetElement();
    return element ? element->GetDescription() : QString();
}

bool TUFSystemElementItem::GetMatched() const
{
    const TCustomCatElementMatItem *element = GetElement();
    return element && element->GetMatched();
}

void TUFSystemElementItem::SetMatched(bool value)
{
    if (TCustomCatElementMatItem *element = GetElement())
        element->SetMatched(value);
}

bool TUFSystemElementItem::GetElementVisible() const
{
    const TCustomCatElementMatItem *element = GetElement();
    return !element || element->GetVisible();
}

void TUFSystemElementItem::SetD_Symbol(const QString &value)
{
    const QString symbol = value.trimmed().toUpper();
    if (symbol.isEmpty()) {
        FD_Symbol.clear();
        FD_Caption.clear();
        FD_Count = UndefReal;
        // A predefined line keeps its type after clearing, since that type decides which elements
        // it accepts next.
        if (!FPredefined)
            FTyp = UndefInt;
        return;
    }
    if (symbol == FD_Symbol)
        return;
    TCustomCatElementMatItem *element = FindUFSystemElement(symbol);
    // An unknown symbol leaves the line as it was.
    if (!element)
        return;
    if (FPredefined && element->GetTyp() != FTyp) {
        WarningBoxText(QString::fromUtf8("Wybrany element nie jest zgodny z typem elementu predefiniowanego!"));
        return;
    }
    // Fixes the caption shown so far, before the new symbol is taken over.
    if (FPredefined)
        FD_Caption = GetCaption();
    else if (IsBlankText(FD_Caption))
        FD_Caption = UFElementTypeCaption(element->GetTyp());
    FTyp = element->GetTyp();
    // Takes the element's own symbol rather than the typed text, so later lookups and the
    // comparison above use that form.
    FD_Symbol = element->GetSymbol();
}

bool TUFSystemElementItem::IsEmpty() const
{
    return TLinesItem::IsEmpty() && IsUndefinedInt(FTyp) && IsBlankText(FD_Caption) && IsBlankText(FD_Symbol) &&
           IsUndefinedReal(FD_Count);
}

void TUFSystemElementItem::Load(TObjectStream &stream)
{
    FTyp = stream.ReadInteger();
    FD_Caption = stream.ReadString();
    // Store may append the display symbol after a tab; only the part before it is the lookup key,
    // so "A\tB" loads as "A".
    FD_Symbol = stream.ReadString().section(QLatin1Char('\t'), 0, 0);
    FD_Count = stream.ReadDouble();
    FPredefined = stream.ReadBoolean();
}

void TUFSystemElementItem::Store(TObjectStream &stream)
{
    stream.WriteInteger(FTyp);
    stream.WriteString(FD_Caption);
    if (const TCustomCatElementMatItem *element = GetElement()) {
        const QString symbol = element->GetSymbol();
        const QString display = element->GetDisplaySymbol();
        stream.WriteString(display != symbol ? symbol + QLatin1Char('\t') + display : symbol);
    } else {
        // Without an element the symbol is written back unchanged, so saving while it cannot be
        // found does not lose it.
        stream.WriteString(FD_Symbol);
    }
    stream.WriteDouble(FD_Count);
    stream.WriteBoolean(FPredefined);
}

void TUFSystemElementItem::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &t = static_cast<TUFSystemElementItem &>(target);
    t.FD_Caption = FD_Caption;
    t.FD_Symbol = FD_Symbol;
    t.FD_Count = FD_Count;
    t.FTyp = FTyp;
    t.FPredefined = FPredefined;
}
