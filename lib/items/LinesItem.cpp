/*
 * Supplies the neutral behaviour items fall back on, together with property access by name, unique
 * symbols, numbering and the unit text hook. Checks, Clear and ResetResults are handed to the
 * linked object when it is another item; otherwise the base gives its own answer, such as valid
 * with zero counts. ReadPublished and WritePublished both go through PublishedProperty, which
 * keeps its answers in per-thread caches under the item's meta-object. The registry of unique
 * numbers and the unit text hook are shared by the whole program.
 */
#include "lib/items/LinesItem.h"

#include "lib/items/CustomDatModel.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/CodePage.h"
#include "lib/text/TextChecksums.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextMarkup.h"

#include <QHash>

#include <array>

ZRG_STREAM_CLASS_INHERITED(TLinesItem, TStreamableObject)

// Projects and catalogues hold hundreds of thousands of items: an item holds its number only.
static_assert(sizeof(TLinesItem) <= 2 * sizeof(void *), "TLinesItem must stay one pointer and its number");

namespace {

TLinesItem::TUnitTextFunc GUnitText = nullptr;

// Unique symbols carry a number from this registry instead of the item's address. It is never
// destroyed: items in static collections end after it at exit and still look it up.
QHash<const TLinesItem *, quint64> &UniqueIds()
{
    static auto *ids = new QHash<const TLinesItem *, quint64>;
    return *ids;
}
// Raised before use, so the first number given is 1. Numbers are not handed out again after their
// item is freed.
quint64 GNextUniqueId = 0;

} // namespace

// ------------------------------------------------------------------ tree nodes

TItemTreeNode::~TItemTreeNode() = default;

// ------------------------------------------------------------------ life

TLinesItem::TLinesItem() = default;

TLinesItem::~TLinesItem()
{
    // The entry has to go with the item: a later item at the same address would otherwise inherit
    // its number. The emptiness test spares the hash lookup while no unique symbol is registered.
    auto &ids = UniqueIds();
    if (!ids.isEmpty())
        ids.remove(this);
}

void TLinesItem::DetachTreeNode(TItemTreeNode *node)
{
    // The node may show another item by now, and that reference must stay. The comparison uses the
    // TLinesItem address, so that is the pointer a node has to store.
    if (node && node->NodeData() == this)
        node->SetNodeData(nullptr);
}

// ------------------------------------------------------------------ published properties

namespace {
QMetaProperty FindPublishedProperty(const QMetaObject *meta, const QString &name)
{
    const QByteArray wanted = name.toLatin1();
    const int exact = meta->indexOfProperty(wanted.constData());
    if (exact >= 0)
        return meta->property(exact);
    // Qt counts inherited properties first, so when only the letter case differs, the match
    // declared nearest the top base class is taken.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (qstricmp(p.name(), wanted.constData()) == 0)
            return p;
    }
    return {};
}
} // namespace

QMetaProperty TLinesItem::PublishedProperty(const QString &name) const
{
    if (name.isEmpty())
        return {};
    // Records bind by name on every read and write: each class's answer for a name is kept (the
    // meta-objects are static). Names come from the program's bindings; the cap bounds odd callers.
    // The answers asked last sit in a small table found by the class and the name's text address
    // (a field asks with the same text each time), which spares hashing the name.
    struct TRecent {
        const QMetaObject *Meta = nullptr;
        QString Name;
        QMetaProperty Property;
    };
    constexpr size_t KRecent = 512;
    thread_local std::array<TRecent, KRecent> recent;
    const QMetaObject *meta = ItemMetaObject();
    // The shifts drop low address bits that vary little. For example, meta 0x1000 and text 0x2008
    // give 256 xor 1025 = 1281, which is slot 257 of 512. Colliding entries simply overwrite each
    // other.
    TRecent &slot = recent[((quintptr(meta) >> 4) ^ (quintptr(name.constData()) >> 3)) % KRecent];
    // The name is compared by content as well, since different names can share a slot and a text
    // address can be reused.
    if (slot.Meta == meta && slot.Name == name)
        return slot.Property;
    constexpr qsizetype KMaxNamesPerClass = 4096;
    thread_local QHash<const QMetaObject *, QHash<QString, QMetaProperty>> known;
    QHash<QString, QMetaProperty> &names = known[meta];
    QMetaProperty found;
    if (const auto it = names.constFind(name); it != names.constEnd()) {
        found = *it;
    } else {
        // A failed search is stored too, as an invalid property, so an absent name costs the walk
        // over the properties once. Beyond the cap a name is still found, but is kept in the
        // recent table alone.
        found = FindPublishedProperty(meta, name);
        if (names.size() < KMaxNamesPerClass)
            names.insert(name, found);
    }
    slot = {meta, name, found};
    return found;
}

QVariant TLinesItem::ReadPublished(const QString &name) const
{
    const QMetaProperty p = PublishedProperty(name);
    if (!p.isValid())
        return {};
    // The cast yields the start of the complete object without naming its class, since
    // readOnGadget takes an untyped address.
    return p.readOnGadget(dynamic_cast<const void *>(this));
}

bool TLinesItem::WritePublished(const QString &name, const QVariant &value)
{
    const QMetaProperty p = PublishedProperty(name);
    // A property published with READ alone, such as RoomDisplaySymbol, is refused here.
    if (!p.isValid() || !p.isWritable())
        return false;
    return p.writeOnGadget(dynamic_cast<void *>(this), value);
}

// ------------------------------------------------------------------ neutral answers

bool TLinesItem::IsEmpty() const
{
    if (!TStreamableObject::IsEmpty())
        return false;
    if (HasModel())
        return GetModel()->IsEmpty();
    return true;
}

// These answers are undefined rather than 0, so a caller can tell a missing value from a real
// zero; GetItemPriceStr and AssignRefNumber rely on that.
qint32 TLinesItem::GetMaxSymbolLength() const { return UndefInt; }
double TLinesItem::GetPiecesInPackage() const { return UndefReal; }
double TLinesItem::GetItemPrice() const { return UndefReal; }
qint32 TLinesItem::GetPriceCurrency() const { return UndefInt; }
qint32 TLinesItem::GetTyp() const { return UndefInt; }
qint32 TLinesItem::GetModelTyp() const { return UndefInt; }
qint32 TLinesItem::GetRefNumber() const { return UndefInt; }
qint32 TLinesItem::GetErrorLevel() const { return UndefInt; }
qint32 TLinesItem::GetAuxNumber() const { return UndefInt; }

QString TLinesItem::GetQuantityUnitText() const { return UnitTextHook()(35); }

void TLinesItem::SetTypExt(qint32 value) { SetTyp(TypOfTypExt(value)); }

TLinesItem *TLinesItem::GetTreeRoot()
{
    TLinesItem *parent = GetTreeParent();
    return parent ? parent->GetTreeRoot() : this;
}

QString TLinesItem::GetPlainCaption() const { return StripMarkup(GetCaption()); }

QString TLinesItem::GetUniqueSymbol() const
{
    auto &ids = UniqueIds();
    auto it = ids.constFind(this);
    // The number is given on the first request and kept for the item's life, so repeated calls
    // return the same symbol.
    if (it == ids.constEnd())
        it = ids.insert(this, ++GNextUniqueId);
    return QStringLiteral("[\u00A4\u00A9\u00AE") + QString::number(it.value()) + QStringLiteral("\u00AE\u00A9\u00A4]");
}

bool TLinesItem::GetModelActive() const
{
    const TCustomDatModel *model = GetModel();
    return model && model->GetModelActive();
}

void TLinesItem::SetModelActive(bool value)
{
    // Without a model the item reads as inactive, so switching it off ends here and creates
    // nothing.
    if (value == GetModelActive())
        return;
    if (value) {
        SetHasModel(true);
        // Asked again because CreateModel does nothing in the base, so there may still be no
        // model.
        if (TCustomDatModel *model = GetModel())
            model->SetModelActive(true);
    } else if (TCustomDatModel *model = GetModel()) {
        // Switching off keeps the model and its data; SetHasModel(false) is what frees it.
        model->SetModelActive(false);
    }
}

QString TLinesItem::GetModelSymbol() const
{
    const TCustomDatModel *model = GetModel();
    return model ? model->GetSymbol() : QString();
}

QString TLinesItem::GetPlainHintLine() const
{
    QString line = StripMarkup(GetHint());
    // Cuts at the first carriage return, so "a\r\nb" gives "a"; a lone line feed does not end the
    // line.
    const qsizetype cr = line.indexOf(QLatin1Char('\r'));
    if (cr >= 0)
        line.truncate(cr);
    return line;
}

quint32 TLinesItem::GetSymbolHash() const
{
    const QString symbol = GetSymbol();
    return Crc32OfText(symbol.isEmpty() ? GetDisplaySymbol() : symbol);
}

QString TLinesItem::GetDisplaySymbol() const
{
    const QString entered = GetD_DisplaySymbol();
    return entered.isEmpty() ? GetSymbol() : entered;
}

qint32 TLinesItem::GetIdent() const
{
    if (FItemNumber != 0 && FItemNumber != UndefInt)
        return FItemNumber;
    // A checksum of 0x80000000 or more comes out negative, so an identifier can be below zero.
    return qint32(Crc32OfText(GetDisplaySymbol()));
}

TLinesItem *TLinesItem::LinkedItem() const { return dynamic_cast<TLinesItem *>(GetLinkedObject()); }

void TLinesItem::Clear()
{
    TLinesItem *linked = LinkedItem();
    // GetLinkedObject answers the item itself by default; without the second test this call would
    // recurse without end. The checks and ResetResults below need the same test.
    if (linked && linked != this)
        linked->Clear();
}

void TLinesItem::ForEachNode(qint32 level, qint32, bool skipSelf, TNodeCallback callback, void *data)
{
    if (!skipSelf && callback)
        callback(data, level, this);
}

void TLinesItem::AssignIndex(qint32 &counter)
{
    // With a counter of 5 the item gets 5 and the counter becomes 6. A number of 0 counts as none
    // in GetIdent.
    FItemNumber = counter;
    ++counter;
}

void TLinesItem::AssignHashId(qint32 &counter)
{
    // The leading control character keeps counter 7 from hashing the same text as an item whose
    // display symbol is "7".
    FItemNumber = qint32(Crc32OfText(QChar(0x01) + QString::number(counter)));
    ++counter;
}

void TLinesItem::AssignRefNumber(qint32 &counter)
{
    SetRefNumber(counter);
    // Reading the number back shows whether the item stores one. Items that ignore SetRefNumber
    // use up no number, so the sequence has no gaps.
    if (GetRefNumber() != UndefInt)
        ++counter;
}

// ------------------------------------------------------------------ checks passed on to the linked item

bool TLinesItem::CheckLinks(bool &ok)
{
    TLinesItem *linked = LinkedItem();
    if (linked && linked != this)
        return linked->CheckLinks(ok);
    ok = true;
    return true;
}

bool TLinesItem::CheckDataEx(bool &ok, TCheckCounts &counts, TCheckCounts &counts2)
{
    TLinesItem *linked = LinkedItem();
    if (linked && linked != this)
        return linked->CheckDataEx(ok, counts, counts2);
    // Falls back to the plain check and leaves counts2 as the caller passed it.
    return CheckData(ok, counts);
}

bool TLinesItem::CheckData(bool &ok, TCheckCounts &counts)
{
    TLinesItem *linked = LinkedItem();
    if (linked && linked != this)
        return linked->CheckData(ok, counts);
    ok = true;
    // The counts are overwritten, not added to, so a caller that sums over several items needs a
    // fresh structure for each call.
    counts = TCheckCounts{};
    return true;
}

bool TLinesItem::CheckDataShort()
{
    TLinesItem *linked = LinkedItem();
    return linked && linked != this ? linked->CheckDataShort() : true;
}

bool TLinesItem::CheckResults(bool &ok, TCheckCounts &counts)
{
    TLinesItem *linked = LinkedItem();
    if (linked && linked != this)
        return linked->CheckResults(ok, counts);
    ok = true;
    counts = TCheckCounts{};
    return true;
}

bool TLinesItem::CheckResultsShort()
{
    TLinesItem *linked = LinkedItem();
    return linked && linked != this ? linked->CheckResultsShort() : true;
}

// ------------------------------------------------------------------ calculation

void TLinesItem::ResetResults()
{
    TLinesItem *linked = LinkedItem();
    if (linked && linked != this)
        linked->ResetResults();
}

void TLinesItem::InitCalcData()
{
    ResetCalcState();
    ResetResults();
}

void TLinesItem::FreeCalcData() { ResetCalcState(); }

bool TLinesItem::LocateLine(qint32 &line, TCustomQXDBRecord *&record, TStreamableObject *&object)
{
    const qint32 count = GetLineCount();
    // For index 2 over items of 1 and 3 lines, the first item lowers it to 1 and answers false;
    // the second holds it and leaves 0. A hit on an item's first line leaves -1.
    if (line < count) {
        line -= 1;
        record = GetLineRecord();
        object = GetLineObject();
        return true;
    }
    record = nullptr;
    object = nullptr;
    line -= count;
    return false;
}

// ------------------------------------------------------------------ non-virtual

QString TLinesItem::GetItemPriceStr() const
{
    const double price = GetItemPrice();
    const qint32 currency = GetPriceCurrency();
    if (price == UndefReal || currency == UndefInt)
        return {};
    // QString::number writes a point whatever the locale, so the separator is exchanged
    // afterwards: 12.5 becomes "12.50", then "12,50" where the separator is a comma.
    QString number = QString::number(price, 'f', 2);
    number.replace(QLatin1Char('.'), DecimalSeparator());
    return number + QLatin1Char(' ') + CurrencyText(currency);
}

bool TLinesItem::IsDataValid()
{
    bool ok = false;
    return IsDataValidFlag(ok);
}

bool TLinesItem::IsDataValidFlag(bool &ok)
{
    TCheckCounts counts, counts2;
    return CheckDataEx(ok, counts, counts2);
}

bool TLinesItem::AreResultsValid()
{
    bool ok = false;
    TCheckCounts counts;
    return CheckResults(ok, counts);
}

void TLinesItem::SetHasModel(bool value)
{
    // Keeps CreateModel from running over an existing model and FreeModel from running without
    // one.
    if (HasModel() == value)
        return;
    if (value)
        CreateModel();
    else
        FreeModel();
}

// ------------------------------------------------------------------ text hooks


QString TLinesItem::DefaultUnitText(qint32 unitId)
{
    switch (unitId) {
    case 2: return QStringLiteral("m");
    case 35: return QStringLiteral("Stck.");
    default: return {};
    }
}

void TLinesItem::SetUnitTextHook(TUnitTextFunc hook) { GUnitText = hook; }
// Does not return null, so GetQuantityUnitText can call the result directly; setting a null hook
// brings the default back.
TLinesItem::TUnitTextFunc TLinesItem::UnitTextHook() { return GUnitText ? GUnitText : &DefaultUnitText; }

void TLinesItem::InstallDefaultTextHooks()
{
    if (!GUnitText)
        GUnitText = &DefaultUnitText;
}

// ------------------------------------------------------------------ stream references

void TObjectStream::WriteObjectRef(TLinesItem *item) { WriteInteger(item ? item->GetRefNumber() : -1); }
