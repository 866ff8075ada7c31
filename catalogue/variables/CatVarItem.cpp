/*
 * Holds one catalogue variable and carries its symbol, formula and value through two stream
 * formats and through copying. Load pairs with Store and Load16 with Store16; both sides of a pair
 * must handle the fields in the same order. A variable made without arguments starts at UndefReal,
 * the value that formula evaluation treats as having no value.
 */
#include "catalogue/variables/CatVarItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/CodePage.h"

ZRG_STREAM_CLASS(TCatVarItem, TSDCatItem, 329)

TCatVarItem::TCatVarItem()
    : FValue(UndefReal)
{
}

TCatVarItem::TCatVarItem(const QString &symbol, const QString &formula, double value)
    : FFormula(formula)
    , FValue(value)
{
    // Goes through the upper-casing setter, so a symbol given as "ab" is kept as "AB".
    SetSymbol(symbol);
}

TCatVarItem::~TCatVarItem() = default;

void TCatVarItem::SetSymbol(const QString &value) { TSDCatItem::SetSymbol(value.toUpper()); }

void TCatVarItem::SetFormula(const QString &value)
{
    if (value != FFormula)
        FFormula = value;
}

bool TCatVarItem::IsEmpty() const
{
    return FFormula.trimmed().isEmpty() && GetSymbol().trimmed().isEmpty() && GetDescription().trimmed().isEmpty();
}

void TCatVarItem::Load(TObjectStream &stream)
{
    TSDCatItem::Load(stream);
    FFormula = stream.ReadString();
    FValue = stream.ReadDouble();
    FStoredFlag = stream.ReadBoolean();
    FNoValue = stream.ReadBoolean();
}

void TCatVarItem::Load16(TObjectStream &stream)
{
    TSDCatItem::Load16(stream);
    FFormula = stream.ReadShortString();
    FValue = stream.ReadDouble();
    FStoredFlag = stream.ReadBoolean();
    FNoValue = stream.ReadBoolean();
    // A defined value without a formula gets one as text: 2.5 becomes "2.500". FValue itself keeps
    // its full precision.
    if (FFormula.trimmed().isEmpty() && FValue != UndefReal)
        FFormula = QString::number(FValue, 'f', 3);
}

void TCatVarItem::Store(TObjectStream &stream)
{
    TSDCatItem::Store(stream);
    stream.WriteString(FFormula);
    stream.WriteDouble(FValue);
    stream.WriteBoolean(FStoredFlag);
    stream.WriteBoolean(FNoValue);
}

void TCatVarItem::Store16(TObjectStream &stream)
{
    TSDCatItem::Store16(stream);
    // The length goes out as a single byte, so the converted text is cut to 255 bytes first;
    // otherwise size and data would disagree.
    const QByteArray formula = ToAnsi(FFormula).left(255);
    stream.WriteByte(quint8(formula.size()));
    stream.Write(formula.constData(), formula.size());
    stream.WriteDouble(FValue);
    stream.WriteBoolean(FStoredFlag);
    stream.WriteBoolean(FNoValue);
}

void TCatVarItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatVarItem &>(target);
    t.FFormula = FFormula;
    t.FValue = FValue;
    t.FStoredFlag = FStoredFlag;
    t.FNoValue = FNoValue;
}
