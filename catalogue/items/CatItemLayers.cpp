/*
 * Builds catalogue items up one facet at a time and moves those facets to and from object streams.
 * A Load or Store form runs its parent's form first and then handles the fields of its own class,
 * so a current record holds the base data, symbol, descriptions and producer, followed by what the
 * deeper layers append. Reading and writing must keep the same order, or later strings land in the
 * wrong fields. IsEmpty follows the same chain, with each layer adding its own test.
 */
#include "catalogue/items/CatItemLayers.h"

#include "catalogue/items/CatTextSharing.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/Symbols.h"

ZRG_STREAM_CLASS_INHERITED(TSCatItem, TCatItem)
ZRG_STREAM_CLASS_INHERITED(TSDCatItem, TSCatItem)
ZRG_STREAM_CLASS_INHERITED(TSDPCatItem, TSDCatItem)
ZRG_STREAM_CLASS_INHERITED(TSDPPicCatItem, TSDPCatItem)
ZRG_STREAM_CLASS_INHERITED(TSDPBloCatItem, TSDPCatItem)
ZRG_STREAM_CLASS_INHERITED(TSDPPicBloCatItem, TSDPBloCatItem)

// ------------------------------------------------------------------ TSCatItem

TSCatItem::TSCatItem() = default;
TSCatItem::~TSCatItem() = default;

// Only a zero-length symbol falls back on the extension; one made of blanks, which SetSymbolRaw
// can store, is returned as it is.
QString TSCatItem::GetSymbol() const { return FSymbol.isEmpty() ? GetSymbolExt() : FSymbol; }

void TSCatItem::SetSymbol(const QString &value)
{
    const QString v = value.trimmed();
    if (v == FSymbol)
        return;
    FSymbol = v;
    NotifySymbolChanged();
}

// Compares and stores without trimming, so "A1" and "A1 " count as different here. Unlike
// SetSymbol it calls KeysChanged and not NotifySymbolChanged.
void TSCatItem::SetSymbolRaw(const QString &value)
{
    if (value == FSymbol)
        return;
    FSymbol = value;
    KeysChanged();
}

// A predefined item fails the first test, which makes IsEmpty false in the layers built on this
// one too.
bool TSCatItem::IsEmpty() const { return !GetPredefinied() && FSymbol.trimmed().isEmpty(); }

void TSCatItem::Load(TObjectStream &stream)
{
    TCatItem::Load(stream);
    LoadSymbol(stream);
}

void TSCatItem::Load16(TObjectStream &stream)
{
    TCatItem::Load16(stream);
    SetSymbolRaw(stream.ReadString());
}

void TSCatItem::LoadAsResult(TObjectStream &stream)
{
    TCatItem::LoadAsResult(stream);
    LoadSymbol(stream);
}

void TSCatItem::Store(TObjectStream &stream)
{
    TCatItem::Store(stream);
    StoreSymbol(stream);
}

void TSCatItem::Store16(TObjectStream &stream)
{
    TCatItem::Store16(stream);
    // An item that has only an extension gets it written as its symbol, and Load16 then takes it
    // as the stored symbol.
    stream.WriteString(GetSymbol());
}

void TSCatItem::StoreAsResult(TObjectStream &stream)
{
    TCatItem::StoreAsResult(stream);
    stream.WriteString(GetDisplaySymbol());
}

// ------------------------------------------------------------------ TSDCatItem

TSDCatItem::TSDCatItem() = default;
TSDCatItem::~TSDCatItem() = default;

// Cuts at the first CR or LF: for "Pump", CR, LF, "DN 25" the loop stops at index 4 and "Pump"
// remains. Without a break, end stays at the full length; a text that starts with a break yields
// an empty description.
QString TSDCatItem::PrepareDescription(const QString &value)
{
    qsizetype end = value.size();
    for (qsizetype i = 0; i < value.size(); ++i)
        if (value.at(i) == QLatin1Char('\r') || value.at(i) == QLatin1Char('\n')) {
            end = i;
            break;
        }
    return value.left(end).trimmed();
}

void TSDCatItem::SetDescription(const QString &value)
{
    const QString v = PrepareDescription(value);
    if (v != GetDescription())
        FDescription = v;
}

void TSDCatItem::SetD_AddDescription(const QString &value)
{
    const QString v = value.trimmed();
    if (v != FAddDescription)
        FAddDescription = v;
}

// The split fills both fields, then each half is shared on its own, so items with the same
// description but different additional texts can still share the description's buffer.
void TSDCatItem::SetDescriptionPair(const QString &pair)
{
    SplitDescriptionPair(pair, FDescription, FAddDescription);
    FDescription = ShareCatText(FDescription);
    FAddDescription = ShareCatText(FAddDescription);
}

// The additional description is not tested: an item that has nothing else still counts as empty.
bool TSDCatItem::IsEmpty() const { return TSCatItem::IsEmpty() && FDescription.trimmed().isEmpty(); }

// Counts on from the display symbol, not the stored one. An undefined maximum length is passed as
// 0, the value AdvanceToNextSymbol also passes for the auxiliary text.
QString TSDCatItem::GetNextSymbol() const
{
    const qint32 maxLength = GetMaxSymbolLength();
    QString next;
    if (!NextNumberedSymbol(GetDisplaySymbol(), maxLength == UndefInt ? 0 : maxLength, next))
        return {};
    return next;
}

bool TSDCatItem::AdvanceToNextSymbol()
{
    const QString next = GetNextSymbol();
    if (next.isEmpty())
        return false;
    SetSymbol(next);
    // The auxiliary text moves on only when it has a successor itself; otherwise it is kept and
    // the call still succeeds, since the symbol has already advanced.
    const QString aux = GetAuxText();
    QString nextAux;
    if (!aux.isEmpty() && NextNumberedSymbol(aux, 0, nextAux) && !nextAux.isEmpty())
        SetAuxText(nextAux);
    return true;
}

void TSDCatItem::Load(TObjectStream &stream)
{
    TSCatItem::Load(stream);
    SetDescriptionPair(stream.ReadString());
}

void TSDCatItem::Load16(TObjectStream &stream)
{
    TSCatItem::Load16(stream);
    // Written as a pair, so read as one: a record written here reads back unchanged.
    SetDescriptionPair(stream.ReadString());
}

void TSDCatItem::LoadAsResult(TObjectStream &stream)
{
    TSCatItem::LoadAsResult(stream);
    SetDescriptionPair(stream.ReadString());
}

void TSDCatItem::Store(TObjectStream &stream)
{
    TSCatItem::Store(stream);
    StoreDescriptions(stream);
}

void TSDCatItem::Store16(TObjectStream &stream)
{
    TSCatItem::Store16(stream);
    StoreDescriptions(stream);
}

void TSDCatItem::StoreAsResult(TObjectStream &stream)
{
    TSCatItem::StoreAsResult(stream);
    // Writes a single description text instead of the pair; LoadAsResult also reads one string
    // here, so the producer behind it stays aligned.
    stream.WriteString(GetDescription());
}

// ------------------------------------------------------------------ TSDPCatItem

TSDPCatItem::TSDPCatItem() = default;
TSDPCatItem::~TSDPCatItem() = default;

bool TSDPCatItem::IsEmpty() const { return TSDCatItem::IsEmpty() && FProducer.trimmed().isEmpty(); }

void TSDPCatItem::Load(TObjectStream &stream)
{
    TSDCatItem::Load(stream);
    FProducer = ShareCatText(stream.ReadString());
}

void TSDPCatItem::Load16(TObjectStream &stream)
{
    TSDCatItem::Load16(stream);
    FProducer = ShareCatText(stream.ReadString());
    // Runs after the producer is in place; TIndCatItem::Load16 keeps the same order.
    ApplyProducerPrefixFlags();
}

void TSDPCatItem::LoadAsResult(TObjectStream &stream)
{
    TSDCatItem::LoadAsResult(stream);
    FProducer = ShareCatText(stream.ReadString());
}

void TSDPCatItem::Store(TObjectStream &stream)
{
    TSDCatItem::Store(stream);
    StoreProducer(stream);
}

void TSDPCatItem::Store16(TObjectStream &stream)
{
    TSDCatItem::Store16(stream);
    StoreProducer(stream);
}

void TSDPCatItem::StoreAsResult(TObjectStream &stream)
{
    TSDCatItem::StoreAsResult(stream);
    StoreProducer(stream);
}

// ------------------------------------------------------------------ TSDPPicCatItem

TSDPPicCatItem::TSDPPicCatItem() = default;
TSDPPicCatItem::~TSDPPicCatItem() = default;

void TSDPPicCatItem::SetPictureSymbol(const QString &value)
{
    if (value != FPictureSymbol)
        FPictureSymbol = value.trimmed();
}

bool TSDPPicCatItem::IsEmpty() const { return TSDPCatItem::IsEmpty() && FPictureSymbol.trimmed().isEmpty(); }

// The picture symbol follows the producer in current and result records. The 16-bit form is
// inherited from TSDPCatItem, so such a record ends with the producer.
void TSDPPicCatItem::Load(TObjectStream &stream)
{
    TSDPCatItem::Load(stream);
    FPictureSymbol = ShareCatText(stream.ReadString());
}

void TSDPPicCatItem::LoadAsResult(TObjectStream &stream)
{
    TSDPCatItem::LoadAsResult(stream);
    FPictureSymbol = ShareCatText(stream.ReadString());
}

void TSDPPicCatItem::Store(TObjectStream &stream)
{
    TSDPCatItem::Store(stream);
    stream.WriteString(FPictureSymbol);
}

void TSDPPicCatItem::StoreAsResult(TObjectStream &stream)
{
    TSDPCatItem::StoreAsResult(stream);
    stream.WriteString(FPictureSymbol);
}

void TSDPPicCatItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPCatItem::CopyFieldsTo(target);
    // The target must be of this class or one derived from it, as static_cast checks nothing at
    // run time.
    static_cast<TSDPPicCatItem &>(target).FPictureSymbol = FPictureSymbol;
}

// ------------------------------------------------------------------ TSDPBloCatItem

TSDPBloCatItem::TSDPBloCatItem() = default;
TSDPBloCatItem::~TSDPBloCatItem() = default;

void TSDPBloCatItem::SetBlockForDiagramSymbol(const QString &value)
{
    if (value != FDiagramBlock)
        FDiagramBlock = value.trimmed();
}

void TSDPBloCatItem::SetBlockForPlanSymbol(const QString &value)
{
    if (value != FPlanBlock)
        FPlanBlock = value.trimmed();
}

bool TSDPBloCatItem::IsEmpty() const
{
    return TSDPCatItem::IsEmpty() && FDiagramBlock.trimmed().isEmpty() && FPlanBlock.trimmed().isEmpty();
}

// Diagram block first, plan block second, as Store writes them: both are plain strings, so a swap
// would go unnoticed and exchange the two symbols. The result form has no block symbols, as this
// layer overrides only Load and Store.
void TSDPBloCatItem::Load(TObjectStream &stream)
{
    TSDPCatItem::Load(stream);
    FDiagramBlock = ShareCatText(stream.ReadString());
    FPlanBlock = ShareCatText(stream.ReadString());
}

void TSDPBloCatItem::Store(TObjectStream &stream)
{
    TSDPCatItem::Store(stream);
    stream.WriteString(FDiagramBlock);
    stream.WriteString(FPlanBlock);
}

void TSDPBloCatItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TSDPBloCatItem &>(target);
    t.FDiagramBlock = FDiagramBlock;
    t.FPlanBlock = FPlanBlock;
}

// ------------------------------------------------------------------ TSDPPicBloCatItem

TSDPPicBloCatItem::TSDPPicBloCatItem() = default;
TSDPPicBloCatItem::~TSDPPicBloCatItem() = default;

void TSDPPicBloCatItem::SetPictureSymbol(const QString &value)
{
    if (value != FPictureSymbol)
        FPictureSymbol = value.trimmed();
}

bool TSDPPicBloCatItem::IsEmpty() const { return TSDPBloCatItem::IsEmpty() && FPictureSymbol.trimmed().isEmpty(); }

// Here the picture symbol comes behind both block symbols, while TSDPPicCatItem has it right
// behind the producer, so records of the two classes cannot be read as each other.
void TSDPPicBloCatItem::Load(TObjectStream &stream)
{
    TSDPBloCatItem::Load(stream);
    FPictureSymbol = ShareCatText(stream.ReadString());
}

void TSDPPicBloCatItem::Store(TObjectStream &stream)
{
    TSDPBloCatItem::Store(stream);
    stream.WriteString(FPictureSymbol);
}

void TSDPPicBloCatItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPBloCatItem::CopyFieldsTo(target);
    static_cast<TSDPPicBloCatItem &>(target).FPictureSymbol = FPictureSymbol;
}

// ------------------------------------------------------------------ TSDPPicBloCatSymbolCatItem

ZRG_STREAM_CLASS_INHERITED(TSDPPicBloCatSymbolCatItem, TSDPPicBloCatItem)

TSDPPicBloCatSymbolCatItem::TSDPPicBloCatSymbolCatItem()
    : FItemPrice(UndefReal)
{
}

TSDPPicBloCatSymbolCatItem::~TSDPPicBloCatSymbolCatItem() = default;

// The price is left out of the test, so an item with nothing but a price counts as empty.
bool TSDPPicBloCatSymbolCatItem::IsEmpty() const { return TSDPPicBloCatItem::IsEmpty() && FCatSymbol.trimmed().isEmpty(); }

void TSDPPicBloCatSymbolCatItem::Load(TObjectStream &stream)
{
    TSDPPicBloCatItem::Load(stream);
    FCatSymbol = stream.ReadString();
    FItemPrice = stream.ReadDouble();
}

void TSDPPicBloCatSymbolCatItem::Store(TObjectStream &stream)
{
    TSDPPicBloCatItem::Store(stream);
    stream.WriteString(FCatSymbol);
    stream.WriteDouble(FItemPrice);
}

void TSDPPicBloCatSymbolCatItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TSDPPicBloCatSymbolCatItem &>(target);
    t.FCatSymbol = FCatSymbol;
    // Copied as it is, so UndefReal, the value a new item starts with, carries over to the copy.
    t.FItemPrice = FItemPrice;
}
