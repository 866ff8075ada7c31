/*
 * Implements the common behaviour of catalogue entries: flags, types, symbols, producer, place in
 * the tree, pictures, references and stored forms. An entry keeps no links to its neighbours; tree
 * queries go through the owner catalogue's chain and compare levels or ranks. Setters that alter a
 * lookup key call KeysChanged so that the find index stays in step, and a changed display symbol
 * is also passed on to the referring objects. Windows and producer look-ups are reached through
 * hook structures that other layers fill in, so each call tests its hook first. Rarely used data
 * sits in a separately allocated block that is created on first write.
 */
#include "catalogue/items/CatItem.h"

#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/lists/CatColors.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

ZRG_STREAM_CLASS_INHERITED(TCatItem, TDatObjectWithCatItemsReferences)

namespace {

constexpr qint64 TextUnknownProducer = 2306; // "Keine Angaben über den Hersteller !B%S!b."
// Day 0 of the stored update dates, which are day counts in a double: 2 stands for 1 January 1900.
const QDate KDateBase(1899, 12, 30);

// Separates the description from the additional description when both are stored as one string.
QChar KPairMark() { return QChar(1); }

} // namespace

TProducerCatalogueHooks &ProducerCatalogueHooks()
{
    static TProducerCatalogueHooks hooks;
    return hooks;
}

TCatItemWindows &CatItemWindows()
{
    static TCatItemWindows windows;
    return windows;
}

void TCatItem::ShowInfo(QWidget *owner)
{
    if (CatItemWindows().ShowInfo)
        CatItemWindows().ShowInfo(owner, this, nullptr);
}

// Without an installed dialog the answer is 2 and the item stays untouched.
qint32 TCatItem::Edit(QWidget *owner)
{
    return CatItemWindows().EditModal ? CatItemWindows().EditModal(owner, this, this, nullptr) : 2;
}

qint32 TCatItem::EditInto(QWidget *owner, TLinesItem *target)
{
    auto *source = dynamic_cast<TCatItem *>(target);
    return CatItemWindows().EditModal ? CatItemWindows().EditModal(owner, source, this, nullptr) : 2;
}

TCatItem::TCatItem()
    : FD_TypExt(UndefInt)
{
    // Catalogue items are found by their symbol hash until they are numbered.
    FItemNumber = UndefInt;
}

// The order matters: the find index, the linked items and the referring objects are told first,
// while this class's members still exist, and the owner catalogue last.
TCatItem::~TCatItem()
{
    if (FFindIndex)
        FFindIndex->ForgetItem(this);
    // Items that link to this one drop the link while it is still a whole catalogue item.
    DropLinksToThis();
    if (FExtras) {
        // The list is moved out and emptied before the calls, so an object that answers by calling
        // RemoveReference cannot change the list being walked. Code 1 tells that the item is going
        // away; NotifySymbolChanged sends 2.
        const QList<TLinesItem *> referring = std::move(FExtras->References);
        FExtras->References.clear();
        for (TLinesItem *object : referring)
            object->ObjectNotification(this, 1);
    }
    if (FExtras) {
        // Watchers are told in the same way after the references; an object in both lists is
        // notified twice.
        const QList<TLinesItem *> watching = std::move(FExtras->Watchers);
        FExtras->Watchers.clear();
        for (TLinesItem *object : watching)
            object->ObjectNotification(this, 1);
    }
    if (TCustomCat *owner = FOwnerCat)
        owner->ItemGoes(this);
}

// Creates the block on first use. Code that only reads or removes tests FExtras instead, so a
// query does not allocate it.
TCatItem::TExtras &TCatItem::Extras()
{
    if (!FExtras)
        FExtras = std::make_unique<TExtras>();
    return *FExtras;
}

TCustomCat *TCatItem::GetOwnerCat() const { return FOwnerCat; }

void TCatItem::SetOwnerCat(TCustomCat *cat) { FOwnerCat = cat; }

void TCatItem::AssignOwnerCat(TCustomCat *cat) { FOwnerCat = cat; }

// ------------------------------------------------------------------ flags

void TCatItem::SetRemoved(bool v)
{
    // Removed and recommended exclude each other, and the setter called last wins. Clearing one
    // does not set the other.
    SetFlag(cfRemoved, v);
    if (v)
        SetFlag(cfRecommended, false);
}

void TCatItem::SetRecommended(bool v)
{
    SetFlag(cfRecommended, v);
    if (v)
        SetFlag(cfRemoved, false);
}

// The source takes four bits of the flag word, hence the range 0 to 15. The check comes before the
// write, so a refused value leaves the flags as they were.
void TCatItem::SetDataEnterSource(qint32 value)
{
    if (value < 0 || value > 15)
        throw EListError(QStringLiteral("Index out of range"));
    FFlags = (FFlags & ~quint32(cfDataEnterSourceMask)) | (quint32(value) << cfDataEnterSourceShift);
}

// Maps the two states onto the existing flag: 1 is existing, 0 is not, anything else raises an
// error.
void TCatItem::SetState(qint32 value)
{
    if (value < 0 || value > 1)
        throw EListError(QStringLiteral("Out for range"));
    SetExisting(value == 1);
}

// ------------------------------------------------------------------ types

qint32 TCatItem::GetTyp() const { return FTyp == KUndefinedTypeWord ? UndefInt : qint32(FTyp); }

// Values outside 0 to 65534 become the undefined type.
void TCatItem::SetTyp(qint32 value)
{
    const quint16 typ = value < 0 || value > 65534 ? KUndefinedTypeWord : quint16(value);
    // The symbol hash depends on whether the type is defined.
    const bool hashChanges = (typ == KUndefinedTypeWord) != (FTyp == KUndefinedTypeWord);
    FTyp = typ;
    // The index is told after FTyp has changed, because it may ask for the new hash. Going from
    // type 5 to 7 needs no call; going from 5 to undefined does.
    if (hashChanges)
        KeysChanged();
}

qint32 TCatItem::GetTypExt() const { return FD_TypExt != UndefInt ? FD_TypExt : GetTyp(); }

// The extended type keeps the full number and the plain type its last three digits: 2015 gives
// extended 2015 and type 15. A value such as 15 equals its plain type, so the extended field is
// cleared again and GetTypExt falls back to the type. The undefined value clears only the extended
// type.
void TCatItem::SetTypExt(qint32 value)
{
    FD_TypExt = value;
    if (value == UndefInt)
        return;
    SetTyp(value - (value / 1000) * 1000);
    if (GetTyp() == value)
        FD_TypExt = UndefInt;
}

// Unlike SetTypExt this keeps the value as given, even when it equals the plain type, and changes
// the plain type only from 1000 upwards.
void TCatItem::SetD_TypExt(qint32 value)
{
    if (value == FD_TypExt)
        return;
    FD_TypExt = value;
    if (value != UndefInt && value >= 1000)
        SetTyp(value - (value / 1000) * 1000);
}

qint32 TCatItem::GetConstructionTyp() const { return UndefInt; }

// One stored word serves both types: the extended number is written when there is one, and
// ApplyStoredTypeWord splits it again. A number above 65535 does not fit and raises a range error
// instead of being cut.
quint16 TCatItem::TypeWordToStore() const
{
    const qint32 value = GetTypExt();
    if (value == UndefInt || value < 0)
        return KUndefinedTypeWord;
    if (value > 65535)
        throw ERangeError();
    return quint16(value);
}

// Splits a stored word: 2015 becomes extended 2015 and type 15, while 999 is only a type. The
// undefined word is excluded by name, since it would otherwise be split like a large number.
void TCatItem::ApplyStoredTypeWord(quint16 word)
{
    const bool wasDefined = FTyp != KUndefinedTypeWord;
    // The check sits in a destructor so that it runs after either branch, when the new type is in
    // place.
    struct TKeysCheck {
        TCatItem &Item;
        bool WasDefined;
        ~TKeysCheck()
        {
            if ((Item.FTyp != KUndefinedTypeWord) != WasDefined)
                Item.KeysChanged();
        }
    } check{*this, wasDefined};
    if (word >= 1000 && word != KUndefinedTypeWord) {
        FD_TypExt = word;
        FTyp = quint16(word % 1000);
    } else {
        FD_TypExt = UndefInt;
        FTyp = word;
    }
}

// The owner catalogue decides which number the type look-up is searched by; an item without an
// owner uses the plain type.
qint32 TCatItem::GetCaptionTyp() const
{
    const TCustomCat *owner = FOwnerCat;
    return owner && owner->GetUseExtendedType() ? GetTypExt() : GetTyp();
}

// ------------------------------------------------------------------ symbols

QString TCatItem::GetD_DisplaySymbol() const
{
    const QString ext = GetSymbolExt();
    return ext.trimmed().isEmpty() ? GetSymbol() : ext;
}

// The extended symbol is cleared first because it takes precedence in GetD_DisplaySymbol and would
// go on hiding the new symbol. The referring objects are told last, when they can read the new
// text.
void TCatItem::SetD_DisplaySymbol(const QString &value)
{
    const QString v = value.trimmed();
    if (v == GetD_DisplaySymbol())
        return;
    SetSymbolExt(QString());
    SetSymbol(v);
    NotifySymbolChanged();
}

void TCatItem::SetSymbolExt(const QString &value)
{
    // An unchanged value returns here, before Extras() would allocate anything.
    if (value == GetSymbolExt())
        return;
    Extras().SymbolExt = value;
    KeysChanged();
}

// The constructor leaves the item unnumbered, so the index has to look at its keys again once the
// base class has given it a number. AssignHashId does the same for the hash id.
void TCatItem::AssignIndex(qint32 &counter)
{
    TDatObjectWithCatItemsReferences::AssignIndex(counter);
    KeysChanged();
}

void TCatItem::AssignHashId(qint32 &counter)
{
    TDatObjectWithCatItemsReferences::AssignHashId(counter);
    KeysChanged();
}

void TCatItem::KeysChanged()
{
    if (FFindIndex)
        FFindIndex->ItemKeysChanged(this);
}

void TCatItem::NotifySymbolChanged()
{
    KeysChanged();
    if (!FExtras || FExtras->References.isEmpty())
        return;
    // Iterates over a copy, since a notified object may add or remove its reference during the
    // call.
    const QList<TLinesItem *> referring = FExtras->References;
    for (TLinesItem *object : referring)
        object->ObjectNotification(this, 2);
}

// Items of undefined type all share one hash value, whatever their symbols; this is why SetTyp
// watches the step between defined and undefined.
quint32 TCatItem::GetSymbolHash() const
{
    if (FTyp == KUndefinedTypeWord)
        return quint32(UndefInt);
    return TLinesItem::GetSymbolHash();
}

// Joining the producer keeps equal symbols of different producers apart: "A1" of "X" gives "A1#X".
QString TCatItem::GetUniqueSymbol() const { return GetSymbol() + QLatin1Char('#') + GetProducer(); }

QString TCatItem::GetPlainHintLine() const
{
    const QString description = GetDescription();
    return description.isEmpty() ? GetDisplaySymbol() : description;
}

QString TCatItem::GetTranslationHandle() const
{
    const QString pipe = GetPipeSymbol();
    QString handle = GetSymbol() + pipe;
    if (!pipe.isEmpty())
        handle += QLatin1Char('|') + pipe;
    return handle;
}

// ------------------------------------------------------------------ producer

TCatItem *TCatItem::GetProducerCatItem() const
{
    // Gives none when no hook is installed or the producer is blank, so callers need to handle an
    // item without a producer entry.
    const auto &find = ProducerCatalogueHooks().FindProducer;
    const QString producer = GetProducer();
    if (!find || producer.trimmed().isEmpty())
        return nullptr;
    return find(producer);
}

QString TCatItem::GetProducerDisplaySymbol() const
{
    if (const TCatItem *entry = GetProducerCatItem())
        return entry->GetDisplaySymbol();
    return GetProducer();
}

void TCatItem::SetDisplayProducer(const QString &value)
{
    // The producer of a predefined item stays as it is; the call is then ignored silently.
    if (!GetPredefinied())
        SetProducer(value);
}

// Depends on the producer's entry and not on this item's own dates or flags: the item counts as
// not updated when that entry is marked removed. Without an entry the answer is false.
bool TCatItem::GetNotUpdated() const
{
    const TCatItem *entry = GetProducerCatItem();
    return entry && entry->IsProducerEntry() && entry->GetRemoved();
}

// A catalogue set to show such items overrides the state; an item without an owner goes by its
// own.
bool TCatItem::GetHideIfNotUpdated() const
{
    const TCustomCat *owner = FOwnerCat;
    if (owner && owner->ShowsNotUpdatedItems())
        return false;
    return GetNotUpdated();
}

void TCatItem::CheckProducer(QWidget *)
{
    const QString producer = GetDisplayProducer();
    if (producer.trimmed().isEmpty())
        return;
    const auto &show = ProducerCatalogueHooks().ShowProducerCard;
    if (show)
        show(producer);
    else
        ErrorBoxFmt(TextUnknownProducer, {producer});
}

// ------------------------------------------------------------------ colours and dates

QColor TCatItem::GetBackgroundColor() const
{
    // The first match wins, so a hidden item that is also removed gets the hidden colour. An
    // invalid colour means that none of the states applies.
    const TCatColors &colors = CatColors();
    if (!GetVisible())
        return colors.Hidden;
    if (GetRemoved())
        return colors.Removed;
    if (GetNeedOrder())
        return colors.NeedOrder;
    if (GetRecommended())
        return colors.Recommended;
    return QColor();
}

// Zero means no date. The floor drops a time of day held in the fraction: 2.75 is shown as 1
// January 1900.
QString TCatItem::GetLastUpdateDateStr() const
{
    if (FLastUpdate == 0)
        return {};
    const QDate date = KDateBase.addDays(qint64(std::floor(FLastUpdate)));
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

void TCatItem::SetLastUpdateDateStr(const QString &value)
{
    const QString text = value.trimmed();
    // Reset before parsing, so a text that fits none of the formats leaves the item without a date
    // instead of with the old one.
    FLastUpdate = 0;
    if (text.isEmpty())
        return;
    // Tries the system's short form, then its long form, then ISO.
    QDate date = QLocale::system().toDate(text, QLocale::ShortFormat);
    if (!date.isValid())
        date = QLocale::system().toDate(text, QLocale::LongFormat);
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        FLastUpdate = double(KDateBase.daysTo(date));
}

// ------------------------------------------------------------------ tree

qint32 TCatItem::ChainIndex() const
{
    // Gives -1 without an owner; the tree queries below take a negative index as having no
    // neighbours.
    const TCustomCat *owner = FOwnerCat;
    return owner ? owner->IndexOfChain(this) : -1;
}

// Both ends are checked here, so callers may ask for one place past the end and get none.
TCatItem *TCatItem::ChainItem(qint32 index) const
{
    const TCustomCat *owner = FOwnerCat;
    if (!owner || index < 0 || index >= owner->GetChainCount())
        return nullptr;
    return owner->GetItem(index);
}

// The parent is the nearest earlier item of a lower level. With levels 0, 1, 2, 2 the last item
// passes its sibling and finds the one at level 1. An item outside the chain starts below zero and
// finds none.
TLinesItem *TCatItem::GetTreeParent() const
{
    const qint32 level = GetTreeLevel();
    if (level == 0)
        return nullptr;
    for (qint32 i = ChainIndex() - 1; i >= 0; --i)
        if (TCatItem *item = ChainItem(i); item && item->GetTreeLevel() < level)
            return item;
    return nullptr;
}

// Only levels are compared, not parents: with levels 0, 1, 0, 1 the last item finds the second,
// although another branch starts between them.
TLinesItem *TCatItem::GetPrevSameLevel() const
{
    const qint32 index = ChainIndex();
    for (qint32 i = index - 1; index >= 0 && i >= 0; --i)
        if (TCatItem *item = ChainItem(i); item && item->GetTreeLevel() == GetTreeLevel())
            return item;
    return nullptr;
}

// Works like GetPrevSameLevel but compares ranks instead of tree levels.
TLinesItem *TCatItem::GetPrevSameGroupLevel() const
{
    const qint32 index = ChainIndex();
    for (qint32 i = index - 1; index >= 0 && i >= 0; --i)
        if (TCatItem *item = ChainItem(i); item && item->GetRank() == GetRank())
            return item;
    return nullptr;
}

TLinesItem *TCatItem::GetNextSameLevel() const
{
    const qint32 index = ChainIndex();
    if (index < 0)
        return nullptr;
    // Each step asks the found item for its index again; the walk ends when ChainItem returns none
    // past the last item.
    for (TCatItem *item = ChainItem(index + 1); item; item = ChainItem(item->ChainIndex() + 1))
        if (item->GetTreeLevel() == GetTreeLevel())
            return item;
    return nullptr;
}

TLinesItem *TCatItem::GetNextSameGroupLevel() const
{
    const qint32 index = ChainIndex();
    if (index < 0)
        return nullptr;
    // A valid index proves that there is an owner, so the pointer needs no test of its own.
    const TCustomCat *owner = FOwnerCat;
    const qint32 count = owner->GetChainCount();
    for (qint32 i = index + 1; i < count; ++i)
        if (TCatItem *item = ChainItem(i); item && item->GetRank() == GetRank())
            return item;
    return nullptr;
}

TLinesItem *TCatItem::GetPrevItem() const
{
    const qint32 index = ChainIndex();
    return index > 0 ? ChainItem(index - 1) : nullptr;
}

TLinesItem *TCatItem::GetNextItem() const
{
    const qint32 index = ChainIndex();
    return index >= 0 ? ChainItem(index + 1) : nullptr;
}

// Collects direct children only, in chain order. With levels 1, 2, 3, 2, 1 the first item gets the
// second and fourth; the third is deeper and skipped, and the fifth ends the walk. With clear off
// the children are added to what the list already holds.
void TCatItem::CollectChildren(bool clear, QList<TLinesItem *> &list)
{
    if (clear)
        list.clear();
    const qint32 index = ChainIndex();
    if (index < 0)
        return;
    const TCustomCat *owner = FOwnerCat;
    const qint32 count = owner->GetChainCount();
    const qint32 level = GetTreeLevel();
    for (qint32 i = index + 1; i < count; ++i) {
        TCatItem *item = ChainItem(i);
        if (!item || item->GetTreeLevel() <= level)
            break;
        // A child must also have at least this item's rank; one of lower rank is left out without
        // ending the walk.
        if (item->GetTreeLevel() == level + 1 && item->GetRank() >= GetRank())
            list.append(item);
    }
}

// ------------------------------------------------------------------ pictures and blocks

TLinesItem *TCatItem::GetPictureItem() const
{
    // A block is its own picture, so no catalogue is searched. The cast drops const because the
    // result type is not const.
    if (IsCatBlockItem(this))
        return const_cast<TCatItem *>(this);
    const TCustomCat *owner = FOwnerCat;
    const QString symbol = GetPictureSymbol();
    if (!owner || !owner->GetPicturesCat() || symbol.trimmed().isEmpty())
        return nullptr;
    TCatItem *picture = owner->GetPicturesCat()->FindByDisplaySymbol(symbol, true);
    // An entry that is found but is no block counts as no picture.
    return IsCatBlockItem(picture) ? picture : nullptr;
}

QImage TCatItem::GetPictureBMP() const
{
    TLinesItem *item = GetPictureItem();
    const ICatBlockItem *block = item ? dynamic_cast<const ICatBlockItem *>(item) : nullptr;
    if (!block)
        return {};
    // Only the fitted size is used; the picture is then drawn at 10, 10 with a margin of 10 on
    // each side. Extents of 200 by 100 give a drawing of 110 by 55 in an image of 130 by 75.
    const QRectF rect = FitRectToExtents(QRectF(10, 10, 110, 110), block->PictureExtents());
    QImage image(qMax(1, qRound(rect.width()) + 20), qMax(1, qRound(rect.height()) + 20), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Must live until the drawing is done; its destructor restores the earlier value of the
    // switch.
    const TReadOnlyDrawingScope readOnly;
    block->DrawPicture(painter, QRectF(10, 10, rect.width(), rect.height()));
    return image;
}

// The list comes from the catalogue's handler; without an owner or a handler the result is none.
TObjectCollection *TCatItem::GetDocItems() const
{
    TObjectCollection *docs = nullptr;
    TCustomCat *owner = FOwnerCat;
    if (owner && owner->OnGetDocItems)
        owner->OnGetDocItems(const_cast<TCatItem *>(this), docs);
    return docs;
}

TLinesItem *TCatItem::GetDiagramBlockItem(bool, bool, const QString &suffix) const
{
    const TCustomCat *owner = FOwnerCat;
    const QString symbol = GetBlockForDiagramSymbol();
    // The symbol is tested before the suffix is added, otherwise an item without a block symbol
    // would search for the suffix alone. The two flags are not used here.
    if (!owner || !owner->GetBlocksCat() || symbol.isEmpty())
        return nullptr;
    TCatItem *block = owner->GetBlocksCat()->FindByDisplaySymbol(symbol + suffix, true);
    return IsCatBlockItem(block) ? block : nullptr;
}

// Same search as for the diagram, in the same blocks catalogue, but with the floor-plan symbol.
TLinesItem *TCatItem::GetPlanBlockItem(bool, bool, const QString &suffix) const
{
    const TCustomCat *owner = FOwnerCat;
    const QString symbol = GetBlockForPlanSymbol();
    if (!owner || !owner->GetBlocksCat() || symbol.isEmpty())
        return nullptr;
    TCatItem *block = owner->GetBlocksCat()->FindByDisplaySymbol(symbol + suffix, true);
    return IsCatBlockItem(block) ? block : nullptr;
}

// ------------------------------------------------------------------ type texts

QString TCatItem::GetTypText() const
{
    const TCustomCat *owner = FOwnerCat;
    const TCustomLookUp *lookUp = owner ? owner->GetItemsTypeLookUp() : nullptr;
    // Searched by GetCaptionTyp, so the caption follows the catalogue's choice between plain and
    // extended type. A type without an entry gives an empty text.
    const TCustomLookUpItem *entry = lookUp ? lookUp->FindItemById(GetCaptionTyp()) : nullptr;
    return entry ? entry->GetCaption() : QString();
}

QString TCatItem::GetTypHint() const
{
    const TCustomCat *owner = FOwnerCat;
    const TCustomLookUp *lookUp = owner ? owner->GetItemsTypeLookUp() : nullptr;
    const TCustomLookUpItem *entry = lookUp ? lookUp->FindItemById(GetCaptionTyp()) : nullptr;
    return entry ? entry->GetHint() : QString();
}

// ------------------------------------------------------------------ other queries

qint32 TCatItem::GetMaxSymbolLength() const
{
    const TCustomCat *owner = FOwnerCat;
    if (!owner)
        return UndefInt;
    const qint32 length = owner->GetMaxSymbolLength();
    // A length of 0 in the catalogue is reported as 32768, while an item without an owner reports
    // the undefined value.
    return length == 0 ? 0x8000 : length;
}

// Texts of blanks only count as empty.
bool TCatItem::IsEmpty() const
{
    return TDatObject::IsEmpty() && GetSymbol().trimmed().isEmpty() && GetDescription().trimmed().isEmpty()
           && GetProducer().trimmed().isEmpty();
}

void TCatItem::GetCatNumberCaption(qint32 kind, QString &caption) const
{
    if (kind >= 0 && kind <= 2)
        caption = QStringLiteral("NUM KAT %1").arg(kind);
}

bool TCatItem::MatchesSearchText(const QString &text, qint32 options) const
{
    // Bit numbers are the member numbers of the table in MatchesSearchTextIn. The 64-bit constants
    // are needed because bit 37 lies beyond a 32-bit word.
    return MatchesSearchTextIn(text, options, (1ull << 0) | (1ull << 37) | (1ull << 1) | (1ull << 2));
}

// The base class's test comes first and does not depend on the mask. The mask then picks the
// texts: with bits 1 and 2 set only description and producer are compared.
bool TCatItem::MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const
{
    if (TLinesItem::MatchesSearchText(text, options))
        return true;
    struct Field {
        int member;
        QString (TCatItem::*get)() const;
    };
    static const Field order[] = {{0, &TCatItem::GetSymbol},
                                  {37, &TCatItem::GetDisplaySymbol},
                                  {1, &TCatItem::GetDescription},
                                  {2, &TCatItem::GetProducer}};
    for (const Field &f : order)
        if ((fields >> f.member) & 1u)
            if (TextContains(text, (this->*f.get)(), quint32(options)))
                return true;
    return false;
}

qint32 TCatItem::GetPriceCurrency() const
{
    // The first sub-item decides the currency. The comparison with this item prevents endless
    // recursion when an item lists itself as its own row.
    if (GetSubItemCount() > 0)
        if (const TLinesItem *row = GetSubItem(0); row && row != this)
            return row->GetPriceCurrency();
    return TDatObjectWithCatItemsReferences::GetPriceCurrency();
}

// ------------------------------------------------------------------ references

bool TCatItem::AddReference(TLinesItem *object, bool force)
{
    // Predefined items take references only when forced. False also comes back for an object
    // already listed, so the counter rises once per object.
    if (!object || (GetPredefinied() && !force))
        return false;
    QList<TLinesItem *> &references = Extras().References;
    if (references.contains(object))
        return false;
    references.append(object);
    ++FRefCount;
    return true;
}

bool TCatItem::RemoveReference(TLinesItem *object)
{
    if (!FExtras || !FExtras->References.removeOne(object))
        return false;
    // The counter is kept from going below zero, as it need not match the list.
    if (FRefCount > 0)
        --FRefCount;
    return true;
}

void TCatItem::ClearReferences()
{
    if (!FExtras)
        return;
    // Subtracts only the listed references, so others counted in FRefCount survive: a count of 5
    // with 3 listed leaves 2.
    FRefCount = qMax(0, FRefCount - qint32(FExtras->References.size()));
    FExtras->References.clear();
}

bool TCatItem::IsReferencedBy(const TLinesItem *object) const
{
    return FExtras && FExtras->References.contains(const_cast<TLinesItem *>(object));
}

// Watchers do not raise the reference counter and are not told of symbol changes, only of the
// item's end. Each object is listed once.
void TCatItem::AddWatcher(TLinesItem *object)
{
    if (!object)
        return;
    QList<TLinesItem *> &watchers = Extras().Watchers;
    if (!watchers.contains(object))
        watchers.append(object);
}

void TCatItem::RemoveWatcher(TLinesItem *object)
{
    if (FExtras)
        FExtras->Watchers.removeOne(object);
}

// ------------------------------------------------------------------ stored forms

void TCatItem::Load(TObjectStream &stream)
{
    // Type word, flags and date follow the base data in the order Store writes them; the two must
    // change together.
    TDatObjectWithCatItemsReferences::Load(stream);
    // Taken before the type word is read, since each read moves the position on.
    FStreamPosition = stream.GetPosition() - 4;
    ApplyStoredTypeWord(stream.ReadWord());
    FFlags = stream.ReadCardinal();
    FLastUpdate = stream.ReadDouble();
}

void TCatItem::Load16(TObjectStream &stream)
{
    TDatObjectWithCatItemsReferences::Load16(stream);
    // This form holds neither flags nor date, so the item starts as visible with all other flags
    // off.
    FFlags = cfVisible;
    FStreamPosition = stream.GetPosition() - 2;
    ApplyStoredTypeWord(stream.ReadWord());
}

// Reads the same fields as Load but does not record a stream position.
void TCatItem::LoadAsResult(TObjectStream &stream)
{
    TDatObjectWithCatItemsReferences::LoadAsResult(stream);
    ApplyStoredTypeWord(stream.ReadWord());
    FFlags = stream.ReadCardinal();
    FLastUpdate = stream.ReadDouble();
}

void TCatItem::Store(TObjectStream &stream)
{
    TDatObjectWithCatItemsReferences::Store(stream);
    stream.WriteWord(TypeWordToStore());
    stream.WriteCardinal(FFlags);
    stream.WriteDouble(FLastUpdate);
}

void TCatItem::Store16(TObjectStream &stream)
{
    TDatObjectWithCatItemsReferences::Store16(stream);
    stream.WriteWord(TypeWordToStore());
}

void TCatItem::StoreAsResult(TObjectStream &stream)
{
    TDatObjectWithCatItemsReferences::StoreAsResult(stream);
    stream.WriteWord(TypeWordToStore());
    stream.WriteCardinal(FFlags);
    stream.WriteDouble(FLastUpdate);
}

// The text before the first TAB is the symbol and the rest the extended symbol. Without a TAB the
// extended symbol is left as it was.
void TCatItem::LoadSymbol(TObjectStream &stream)
{
    const QString text = stream.ReadString();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
        SetStoredSymbol(text);
        return;
    }
    SetStoredSymbol(text.left(tab));
    SetSymbolExt(text.mid(tab + 1));
}

void TCatItem::StoreSymbol(TObjectStream &stream)
{
    // The display symbol read behind a TAB goes back behind it, so a record keeps it.
    const QString symbol = GetSymbol();
    const QString ext = GetSymbolExt();
    // An extended symbol equal to the symbol is not written, as it would add nothing to the
    // display.
    if (!ext.isEmpty() && ext != symbol)
        stream.WriteString(symbol + QLatin1Char('\t') + ext);
    else
        stream.WriteString(symbol);
}

void TCatItem::StoreSymbolRef(TObjectStream &stream, const QString &prefix) { stream.WriteString(prefix + GetSymbol()); }

void TCatItem::StoreDisplaySymbolRef(TObjectStream &stream, const QString &prefix)
{
    stream.WriteString(prefix + GetDisplaySymbol());
}

void TCatItem::StoreDescriptions(TObjectStream &stream)
{
    stream.WriteString(JoinDescriptionPair(GetD_Description(), GetD_AddDescription()));
}

void TCatItem::StoreProducer(TObjectStream &stream) { stream.WriteString(GetProducer()); }

QString TCatItem::JoinDescriptionPair(const QString &description, const QString &addDescription)
{
    // An additional text that is only a line break counts as empty, so no mark is written for it.
    if (addDescription.isEmpty() || addDescription == QLatin1String("\r\n"))
        return description;
    return description + KPairMark() + addDescription;
}

// Splits at the first mark. An additional text that merely repeats the description is dropped, so
// such a pair does not come back the same when joined again.
void TCatItem::SplitDescriptionPair(const QString &pair, QString &description, QString &addDescription)
{
    const qsizetype mark = pair.indexOf(KPairMark());
    if (mark < 0) {
        description = pair;
        addDescription.clear();
        return;
    }
    description = pair.left(mark);
    addDescription = pair.mid(mark + 1);
    if (addDescription == description)
        addDescription.clear();
}

// Turns a leading sign of the producer into a flag and removes it: ">ABC" hides the item and
// leaves "ABC". Only one sign is taken per call, so "~-ABC" sets the order flag and leaves "-ABC".
// A producer without a sign is not touched.
void TCatItem::ApplyProducerPrefixFlags()
{
    QString producer = GetProducer();
    if (producer.isEmpty())
        return;
    switch (producer.at(0).unicode()) {
    case '>': SetVisible(false); break;
    case '~': SetNeedOrder(true); break;
    case '-': SetRemoved(true); break;
    case '^': SetRecommended(true); break;
    default: return;
    }
    SetProducer(producer.mid(1));
}

// The target must already be a catalogue item, as the cast is unchecked. References and watchers
// are not copied, since they belong to the objects that registered with this item.
void TCatItem::CopyFieldsTo(TStreamableObject &target)
{
    TDatObjectWithCatItemsReferences::CopyFieldsTo(target);
    auto &t = static_cast<TCatItem &>(target);
    t.FOwnerCat = FOwnerCat;
    t.SetStoredSymbol(GetSymbol());
    t.SetTreeLevel(GetTreeLevel());
    t.SetTreeNode(GetTreeNode());
    t.SetSymbolExt(GetSymbolExt());
    t.SetDescription(GetD_Description());
    t.SetD_AddDescription(GetD_AddDescription());
    t.SetProducer(GetProducer());
    t.FLastUpdate = FLastUpdate;
    // Both type fields and the flags are copied directly; the setters would derive one from the
    // other or clear a flag.
    t.FTyp = FTyp;
    t.FFlags = FFlags;
    t.FD_TypExt = FD_TypExt;
}
