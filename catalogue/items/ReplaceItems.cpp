/*
 * Stores, loads and copies two kinds of replacement record: a pair of texts for the replacement
 * table, and a catalogue entry that leads from an old symbol to a new one. Both put their own
 * fields behind the record of the base class, so each loader must read in the order its store
 * method writes. The catalogue entry keeps "~" in front of its symbol in memory; the 16-bit form
 * leaves the mark out, and loading puts it back.
 */
#include "catalogue/items/ReplaceItems.h"

#include "catalogue/lists/CatColors.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/messages/MessageBoxes.h"

ZRG_STREAM_CLASS(TReplacerItem, TSDCatItem, 378)
ZRG_STREAM_CLASS(TCatReplaceItem, TSDPCatItem, 387)

namespace {
// "Das Element mit dem Symbol !B%S!b wurde durch das Element mit dem Symbol !B%S!b ersetzt."
constexpr qint64 TextReplacedBy = 2342;
} // namespace

// ------------------------------------------------------------------ TReplacerItem

TReplacerItem::TReplacerItem() = default;
TReplacerItem::~TReplacerItem() = default;

QString TReplacerItem::GetDisplaySymbol() const { return FDisplayText.isEmpty() ? GetSymbol() : FDisplayText; }

// A rule with only one of its two texts filled still counts as data; blanks alone do not.
bool TReplacerItem::IsEmpty() const { return TSDCatItem::IsEmpty() && FNewSymbol.trimmed().isEmpty(); }

void TReplacerItem::Load(TObjectStream &stream)
{
    TSDCatItem::Load(stream);
    FNewSymbol = stream.ReadString();
}

void TReplacerItem::Load16(TObjectStream &stream)
{
    TSDCatItem::Load16(stream);
    FNewSymbol = stream.ReadString();
}

void TReplacerItem::Store(TObjectStream &stream)
{
    TSDCatItem::Store(stream);
    stream.WriteString(FNewSymbol);
}

void TReplacerItem::Store16(TObjectStream &stream)
{
    TSDCatItem::Store16(stream);
    stream.WriteString(FNewSymbol);
}

void TReplacerItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDCatItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be a TReplacerItem.
    auto &t = static_cast<TReplacerItem &>(target);
    t.FNewSymbol = FNewSymbol;
    t.SetSymbolExt(GetSymbolExt());
}

// ------------------------------------------------------------------ TCatReplaceItem

TCatReplaceItem::TCatReplaceItem()
    : FReplaceType(UndefInt)
{
    // Lookups recognise a replacement entry by this type and follow it instead of returning it.
    SetTyp(KReplaceTyp);
    SetVisible(false);
}

TCatReplaceItem::~TCatReplaceItem() = default;

void TCatReplaceItem::SetSymbol(const QString &value)
{
    // " AB1 " becomes "~AB1", while "~AB1" is passed on without a second mark. A blank value gets
    // no mark, so clearing the symbol does not leave a lone "~".
    if (value.trimmed().isEmpty() || value.trimmed().startsWith(QLatin1Char('~')))
        TSDPCatItem::SetSymbol(value);
    else
        TSDPCatItem::SetSymbol(QLatin1Char('~') + value.trimmed());
}

QColor TCatReplaceItem::GetBackgroundColor() const { return CatColors().Replacer; }

bool TCatReplaceItem::IsEmpty() const { return TSDPCatItem::IsEmpty() && FReplaceType == UndefInt; }

void TCatReplaceItem::ShowInfo(QWidget *)
{
    ErrorBoxFmt(TextReplacedBy, {GetDisplaySymbol(), GetNewSymbol()});
}

void TCatReplaceItem::Load(TObjectStream &stream)
{
    TSDPCatItem::Load(stream);
    // Set again after the base load, so the entry has this type whatever the record held.
    SetTyp(KReplaceTyp);
    FReplaceType = stream.ReadInteger();
}

void TCatReplaceItem::Load16(TObjectStream &stream)
{
    // Own layout after the type word of every 16-bit record: no producer field.
    TCatItem::Load16(stream);
    // Calls the base setter because the mark is added here: "AB1" in the file becomes "~AB1".
    TSDPCatItem::SetSymbol(QLatin1Char('~') + stream.ReadString());
    SetDescription(stream.ReadString());
    SetSymbolExt(stream.ReadString());
    const qint16 type = stream.ReadInt16();
    // In 16 bits -32768 marks an undefined type and is widened to UndefInt; other values are taken
    // over as they are.
    FReplaceType = type == -32768 ? UndefInt : qint32(type);
}

void TCatReplaceItem::Store(TObjectStream &stream)
{
    TSDPCatItem::Store(stream);
    stream.WriteInteger(FReplaceType);
}

void TCatReplaceItem::Store16(TObjectStream &stream)
{
    TCatItem::Store16(stream);
    QString old = GetSymbol();
    // Removes one mark only, the one Load16 adds: "~AB1" is written as "AB1".
    if (old.startsWith(QLatin1Char('~')))
        old.remove(0, 1);
    stream.WriteString(old);
    stream.WriteString(GetD_Description());
    stream.WriteString(GetSymbolExt());
    // A value that does not fit is written as undefined rather than cut: 40000 becomes -32768 and
    // loads as UndefInt. The range starts at -32767 because -32768 is taken by that marker.
    stream.WriteInt16(FReplaceType == UndefInt || FReplaceType < -32767 || FReplaceType > 32767 ? qint16(-32768)
                                                                                                 : qint16(FReplaceType));
}

void TCatReplaceItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPCatItem::CopyFieldsTo(target);
    static_cast<TCatReplaceItem &>(target).FReplaceType = FReplaceType;
}
