/*
 * Gives a project item its catalogue data, texts and stream format. Most descriptive getters ask
 * the linked catalogue item first and fall back to entered or inherited values without one.
 * Changing the symbol drops that link and looks it up again, while loading only marks the item
 * dirty and leaves the look-up for later. There are two stream forms: the plain one keeps what was
 * entered, the result one keeps resolved values and prices. In both, the derived class continues
 * after the base part, so reading must follow the order of writing exactly.
 */
#include "project/items/DatProjectItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"

ZRG_STREAM_CLASS_INHERITED(TDatCustomProjectItem, TDatObject)
ZRG_STREAM_CLASS_INHERITED(TDatProjectItem, TDatCustomProjectItem)

namespace {
const QChar KTab(u'\t');
// The same character with which the drawn items separate the identifier in the stored remarks, so
// the two constants must stay equal.
const QChar KCode1(u'\x01');
const QString KCrLf = QStringLiteral("\r\n");
constexpr qint64 KTextSymbol = 3461;       // "Symbol"
constexpr qint64 KTextDescription = 3462;  // "Beschreibung"
constexpr qint64 KTextLayer = 257680;      // "Ebene"
constexpr qint64 KTextProducer = 257681;   // "Hersteller"

// The caption (or hint) of a type in the type look-up of a catalogue; empty without one.
QString TypeLookUpText(const TCustomCat *cat, qint32 typ, bool hint)
{
    TCustomLookUp *lookUp = ItemsTypeLookUpOf(cat);
    if (!lookUp)
        return {};
    // A type that the look-up does not know gives an empty text, just like a missing look-up.
    TCustomLookUpItem *entry = lookUp->FindItemById(typ);
    return entry ? (hint ? entry->GetHint() : entry->GetCaption()) : QString();
}
} // namespace

// ------------------------------------------------------------------ hints and record texts

QString ProjectItemHintText(const QString &head, const QString &symbol, const QString &producer,
                            const QString &description, const TCustomCat *cat, const TProjectDrawnObject *object)
{
    const QString bold = QStringLiteral(": !B"), boldEnd = QStringLiteral("!b");
    // The symbol line is written even when the symbol is empty; producer and description below
    // appear with their captions only when not blank.
    QString text = head + KCrLf + LoadNumberedText(KTextSymbol) + bold + symbol + boldEnd;
    if (object) {
        // The display coordinates are divided by 100, so a DisplayX of 1250 is shown as the value
        // 12.5.
        text += KCrLf + KCrLf + QStringLiteral("X=") + FormatReal(0, 2, object->DisplayX() / 100) + KCrLf
                + QStringLiteral("Y=") + FormatReal(0, 2, object->DisplayY() / 100) + KCrLf
                + LoadNumberedText(KTextLayer) + QStringLiteral(":  !B") + object->LayerNameAndState() + boldEnd;
    }
    if (!IsBlankText(producer))
        text += KCrLf + KCrLf + LoadNumberedText(KTextProducer) + bold + producer + boldEnd;
    if (!IsBlankText(description))
        text += KCrLf + LoadNumberedText(KTextDescription) + QStringLiteral(": ") + KCrLf + description;
    // Put in front of the finished text, ahead of the head line. Catalogue id 12 and symbol "R1"
    // give "¤@P12.R1¤" as the prefix.
    if (cat)
        text = QStringLiteral("¤@P") + QString::number(cat->GetId()) + QLatin1Char('.') + symbol
               + QStringLiteral("¤") + text;
    return text;
}

QString ProjectItemRecordText(TCustomQXDBRecord *record, TStreamableObject *item, qint32 flag)
{
    if (!record)
        return {};
    // The record may be linked to another object, which is saved here and put back on both ways
    // out. The push stands before the try, so a failed push is not answered with a pop.
    record->PushLinkedObject();
    QString text;
    try {
        record->LinkObjectSilently(item);
        // A negative flag takes the shown values, 0 the mask 0, and 1 to 7 a single bit: 3 gives 8
        // and 7 gives 128, the highest bit of a quint8. Larger flags give only the record key, as
        // "#key;".
        if (flag < 0)
            text = record->GetShownValuesText();
        else if (flag <= 7)
            text = record->GetRecordValuesText(flag == 0 ? quint8(0) : quint8(1u << flag));
        else
            text = QLatin1Char('#') + IntToShortText(record->GetRecordKey()) + QLatin1Char(';');
    } catch (...) {
        // Without this pop, a failure would leave the shared record linked to this item.
        record->PopLinkedObject();
        throw;
    }
    record->PopLinkedObject();
    return text;
}

// ------------------------------------------------------------------ TDatCustomProjectItem

TDatCustomProjectItem::TDatCustomProjectItem() { TDatCustomProjectItem::ResetResults(); }

TDatCustomProjectItem::~TDatCustomProjectItem() = default;

void TDatCustomProjectItem::SetD_DisplaySymbol(const QString &value)
{
    const QString trimmed = value.trimmed();
    // Returning here keeps the existing catalogue link when the text differs only in outer blanks.
    if (trimmed == FD_DisplaySymbol)
        return;
    FD_DisplaySymbol = trimmed;
    SetDirty(true);
    // The link to the former symbol's catalogue item is cleared before the new look-up, so the
    // item does not enter it with the old article.
    SetLinkedCatItem(nullptr);
    LinkCatalogueItem();
    RelinkIfDirty();
}

QString TDatCustomProjectItem::GetR_DisplaySymbol() const
{
    auto *self = const_cast<TDatCustomProjectItem *>(this);
    // Finding the source item can lead back to this one. The guard notices the second entry, which
    // then answers with the item's own symbol and ends the circle. It needs a changeable object,
    // hence the cast.
    TRecursionGuard guard(*self);
    if (!guard.Entered())
        return GetDisplaySymbol();
    TLinesItem *source = GetSymbolSourceItem();
    return source && source != this ? source->GetDisplaySymbol() : GetDisplaySymbol();
}

QString TDatCustomProjectItem::GetR_Symbol() const
{
    auto *self = const_cast<TDatCustomProjectItem *>(this);
    TRecursionGuard guard(*self);
    // Ends a circle of source items in the same way as in GetR_DisplaySymbol.
    if (!guard.Entered())
        return GetSymbol();
    TLinesItem *source = GetSymbolSourceItem();
    return source && source != this ? source->GetSymbol() : GetSymbol();
}

// The catalogue is known only through the linked item, so an unlinked item has none.
TCustomCat *TDatCustomProjectItem::GetCatOfItem() const
{
    TCatItem *linked = GetLinkedCatItem();
    return linked ? linked->GetOwnerCat() : nullptr;
}

QString TDatCustomProjectItem::GetProducerDisplaySymbol() const
{
    TCatItem *linked = GetLinkedCatItem();
    if (!linked)
        return GetD_ProducerDisplaySymbol();
    // Catalogue kinds with producers publish the producer's display symbol.
    const QVariant display = linked->ReadPublished(QStringLiteral("DisplayProducer"));
    // An invalid variant means that the catalogue item publishes no such property, and its plain
    // producer is used. A valid but empty text is returned as it is.
    return display.isValid() ? display.toString() : linked->GetProducer();
}

// Unlike the display symbol, this has no entered value to fall back on and is empty without a
// link.
QString TDatCustomProjectItem::GetProducerSymbol() const
{
    TCatItem *linked = GetLinkedCatItem();
    return linked ? linked->GetProducer() : QString();
}

QString TDatCustomProjectItem::GetDescription() const
{
    TCatItem *linked = GetLinkedCatItem();
    // A linked item's description wins even when it is empty; the entered one counts only without
    // a link.
    return linked ? linked->GetDescription() : GetD_Description();
}

qint32 TDatCustomProjectItem::GetTyp() const
{
    TCatItem *linked = GetLinkedCatItem();
    return linked ? linked->GetTyp() : UndefInt;
}

QString TDatCustomProjectItem::GetTypText() const
{
    // Without a link there is no catalogue either, so the look-up is not tried.
    return GetLinkedCatItem() ? TypeLookUpText(GetCatOfItem(), GetTyp(), false) : QString();
}

bool TDatCustomProjectItem::GetVisible() const
{
    TCatItem *linked = GetLinkedCatItem();
    return linked ? linked->GetVisible() : TDatObject::GetVisible();
}

QPixmap *TDatCustomProjectItem::GetGlyph() const
{
    TCatItem *linked = GetLinkedCatItem();
    QPixmap *glyph = linked ? linked->GetGlyph() : nullptr;
    // Covers both an unlinked item and a catalogue item without a glyph.
    return glyph ? glyph : TDatObject::GetGlyph();
}

TLinesItem *TDatCustomProjectItem::GetPictureItem() const
{
    TCatItem *linked = GetLinkedCatItem();
    return linked ? linked->GetPictureItem() : nullptr;
}

bool TDatCustomProjectItem::HasProducer() const
{
    TCatItem *linked = GetLinkedCatItem();
    return linked && linked->HasProducer();
}

void TDatCustomProjectItem::ShowInfo(QWidget *owner)
{
    if (TCatItem *linked = GetLinkedCatItem())
        linked->ShowInfo(owner);
}

void TDatCustomProjectItem::CheckProducer(QWidget *form)
{
    if (TCatItem *linked = GetLinkedCatItem())
        linked->CheckProducer(form);
}

QString TDatCustomProjectItem::BuildDrawnItemHint(const TProjectDrawnObject *object, qint32) const
{
    TCustomCat *cat = GetCatOfItem();
    // An unlinked item gets an empty head, so its hint begins with a line break before the symbol.
    return ProjectItemHintText(GetLinkedCatItem() ? TypeLookUpText(cat, GetTyp(), true) : QString(),
                               GetDisplaySymbol(), GetProducerDisplaySymbol(), GetDescription(), cat, object);
}

QString TDatCustomProjectItem::GetRecordText() const
{
    return ProjectItemRecordText(GetTextRecord(), const_cast<TDatCustomProjectItem *>(this), -1);
}

QString TDatCustomProjectItem::GetRecordTextOfKind(qint32 flag) const
{
    // Negative kinds are raised to 0, because a negative flag would select the shown values that
    // GetRecordText asks for.
    return ProjectItemRecordText(GetTextRecord(), const_cast<TDatCustomProjectItem *>(this), qMax(0, flag));
}

qint32 TDatCustomProjectItem::GetColumnOfProperty(const QString &name, qint32 kind) const
{
    TCustomQXDBRecord *record = GetColumnRecord(kind);
    // A negative index becomes 0 as well, so a result of 0 does not prove that the property was
    // found.
    return record ? qMax(0, record->ColumnIndexOfProperty(name)) : 0;
}

QString TDatCustomProjectItem::SymbolFromStoredText(const QString &text)
{
    // Undoes the joined form that Store writes: "A7", a tab and "R1" give "R1". The catalogue
    // symbol before the tab is not kept.
    const qsizetype tab = text.indexOf(KTab);
    return tab < 0 ? text : text.mid(tab + 1);
}

void TDatCustomProjectItem::Store(TObjectStream &stream)
{
    TDatObject::Store(stream);
    // The link of a dirty item may belong to an earlier symbol, so it is dropped before its
    // catalogue symbol could be written.
    if (IsDirty())
        SetLinkedCatItem(nullptr);
    TCatItem *linked = GetLinkedCatItem();
    // Both symbols are written only when they differ; otherwise the entered one alone is enough.
    if (!FD_DisplaySymbol.isEmpty() && linked && linked->GetSymbol() != FD_DisplaySymbol)
        stream.WriteString(linked->GetSymbol() + KTab + FD_DisplaySymbol);
    else
        stream.WriteString(FD_DisplaySymbol);
}

void TDatCustomProjectItem::Load(TObjectStream &stream)
{
    // Results from before the load would not fit the new symbol.
    ResetResults();
    TDatObject::Load(stream);
    FD_DisplaySymbol = SymbolFromStoredText(stream.ReadString());
    // Loading sets no catalogue link; the mark leaves the item due for relinking.
    SetDirty(true);
}

void TDatCustomProjectItem::StoreAsResult(TObjectStream &stream)
{
    TDatObject::StoreAsResult(stream);
    // The resolved symbol is written, perhaps that of the source item, and LoadAsResult takes it
    // as this item's own. There is no tab form here.
    stream.WriteString(GetR_DisplaySymbol());
    stream.WriteDouble(GetR_Price());
    stream.WriteInteger(GetR_PriceCurrency());
    stream.WriteDouble(GetR_PiecesInPackage());
    stream.WriteDouble(GetR_ItemPrice());
}

void TDatCustomProjectItem::LoadAsResult(TObjectStream &stream)
{
    TDatObject::LoadAsResult(stream);
    FD_DisplaySymbol = stream.ReadString();
    FR_Price = stream.ReadDouble();
    FR_PriceCurrency = stream.ReadInteger();
    FR_PiecesInPackage = stream.ReadDouble();
    FR_ItemPrice = stream.ReadDouble();
}

bool TDatCustomProjectItem::IsEmpty() const { return TDatObject::IsEmpty() && IsBlankText(FD_DisplaySymbol); }

void TDatCustomProjectItem::Clear()
{
    TDatObject::Clear();
    FD_DisplaySymbol.clear();
}

// Prices become undefined rather than 0, which would read as a real price; the pieces in a package
// start at 1.
void TDatCustomProjectItem::ResetResults()
{
    TDatObject::ResetResults();
    FR_Price = UndefReal;
    FR_ItemPrice = UndefReal;
    FR_PriceCurrency = UndefInt;
    FR_PiecesInPackage = 1.0;
}

// Counterpart of RemoveCatItemRef; both ignore a null item, so a link can be set from or to
// nothing.
void TDatCustomProjectItem::AddCatItemRef(TCatItem *item)
{
    if (item)
        item->AddReference(this);
}

void TDatCustomProjectItem::RemoveCatItemRef(TCatItem *item)
{
    if (item)
        item->RemoveReference(this);
}

void TDatCustomProjectItem::CopyFieldsTo(TStreamableObject &target)
{
    TDatObject::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be at least of this class. The catalogue link and
    // the dirty mark are not among the fields copied here.
    auto &t = static_cast<TDatCustomProjectItem &>(target);
    t.FD_DisplaySymbol = FD_DisplaySymbol;
    t.FR_Price = FR_Price;
    t.FR_PriceCurrency = FR_PriceCurrency;
    t.FR_PiecesInPackage = FR_PiecesInPackage;
    t.FR_ItemPrice = FR_ItemPrice;
}

// ------------------------------------------------------------------ TDatProjectItem

TDatProjectItem::TDatProjectItem() = default;

TDatProjectItem::~TDatProjectItem() = default;

qint32 TDatProjectItem::GetState() const { return ByteToInt(FState); }

// The state is kept as the single byte that the stream holds, so values are converted on the way
// in and out.
void TDatProjectItem::SetD_State(qint32 value) { FState = IntToByte(value); }

void TDatProjectItem::SetD_Remarks(const QString &value)
{
    QString text = value;
    // A separator typed into the remarks would make the drawn items read the text behind it as an
    // identifier.
    text.remove(KCode1);
    FRemarks = text;
}

qint32 TDatProjectItem::GetTyp() const
{
    // An unset type is taken from the catalogue item and kept, so later calls return it until
    // another type is stored. While the catalogue gives none, the question is repeated.
    if (IsUndefinedInt(FTyp))
        FTyp = TDatCustomProjectItem::GetTyp();
    return FTyp;
}

void TDatProjectItem::SetTyp(qint32 value)
{
    // Compares the field, not GetTyp, so a type equal to the catalogue's is still stored when none
    // was set.
    if (value == FTyp)
        return;
    FTyp = value;
    RelinkIfDirty();
}

QString TDatProjectItem::GetR_CatSymbol() const
{
    // An empty stored symbol counts as none and gives way to the inherited one.
    return FR_CatSymbol.isEmpty() ? TDatCustomProjectItem::GetR_CatSymbol() : FR_CatSymbol;
}

void TDatProjectItem::Store(TObjectStream &stream)
{
    TDatCustomProjectItem::Store(stream);
    // Writes the field itself, so a type that was never set or asked for stays undefined in the
    // stream.
    stream.WriteInteger(FTyp);
    stream.WriteByte(FState);
    // Goes through the method that drawn items override to append their identifier.
    stream.WriteString(StoredRemarksText());
}

void TDatProjectItem::Load(TObjectStream &stream)
{
    TDatCustomProjectItem::Load(stream);
    FTyp = stream.ReadInteger();
    FState = stream.ReadByte();
    SetStoredRemarksText(stream.ReadString());
}

void TDatProjectItem::StoreAsResult(TObjectStream &stream)
{
    TDatCustomProjectItem::StoreAsResult(stream);
    // Here the type is resolved through GetTyp, so the result form also carries a type that came
    // from the catalogue.
    stream.WriteInteger(GetTyp());
    stream.WriteByte(IntToByte(GetState()));
    stream.WriteString(StoredRemarksText());
    stream.WriteString(GetR_CatSymbol());
}

void TDatProjectItem::LoadAsResult(TObjectStream &stream)
{
    TDatCustomProjectItem::LoadAsResult(stream);
    FTyp = stream.ReadInteger();
    FState = stream.ReadByte();
    SetStoredRemarksText(stream.ReadString());
    FR_CatSymbol = stream.ReadString();
}

// Type and state are not looked at, so an item that has only these still counts as empty.
bool TDatProjectItem::IsEmpty() const { return TDatCustomProjectItem::IsEmpty() && IsBlankText(FRemarks); }

void TDatProjectItem::Clear()
{
    TDatCustomProjectItem::Clear();
    FState = 255;
    FRemarks.clear();
    // Lets GetTyp take the type from the catalogue again.
    FTyp = UndefInt;
}

void TDatProjectItem::ResetResults()
{
    TDatCustomProjectItem::ResetResults();
    // Once this is empty, GetR_CatSymbol answers with the inherited symbol.
    FR_CatSymbol.clear();
}

void TDatProjectItem::CopyFieldsTo(TStreamableObject &target)
{
    TDatCustomProjectItem::CopyFieldsTo(target);
    auto &t = static_cast<TDatProjectItem &>(target);
    // Copied as stored, so an unset type stays unset and the copy resolves it by itself.
    t.FTyp = FTyp;
    t.FState = FState;
    t.FRemarks = FRemarks;
    t.FR_CatSymbol = FR_CatSymbol;
}
