/*
 * Keeps one owned default item per kind in a vector sorted by kind code, and shows the items in a
 * flat table and in one grouped by category. SyncDefaultItems is the centre: loading and clearing
 * both end in it, and it creates missing items, removes unlisted ones and rebuilds the two row
 * lists, which hold plain pointers to the vector's items. R_DefItemsTyp is linked to one item at a
 * time, and the symbol check and the selection window take the wanted kind from that link. Link
 * and row lists must let go of an item before it is freed.
 */
#include "project/parts/CustomDatItemWithDefaultDatItems.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/collections/IntSets.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamableObject.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextMarkup.h"
#include "project/ProjectHooks.h"
#include "project/items/DatProjectItem.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/groups/RecordsGroups.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

#include <QPainter>

#include <algorithm>

namespace {
// The info-background colour of the category headers (the system colour index of tooltips).
constexpr qint32 KInfoBackgroundColor = qint32(0x80000018);
} // namespace

// A virtual call from this constructor could not reach a derived GetKindLookUp or
// GetDefaultItemClass, so no items are made here. Both tables stay empty until SyncDefaultItems
// runs on the finished object.
TDM_CustomDatItemWithDefaultDatItems::TDM_CustomDatItemWithDefaultDatItems(QObject *owner) : TDM_CustomDatItem(owner)
{
    R_DefItemsTyp = new TQXDBRecord(this);
    R_DefItemsTyp->setObjectName(QStringLiteral("R_DefItemsTyp"));
    LUpG_DefCategoryItems = new TLookUpGroup(this);
    LUpG_DefCategoryItems->setObjectName(QStringLiteral("LUpG_DefCategoryItems"));

    PF_DefTyp = new TPropertyLookUpField(this);
    PF_DefTyp->setObjectName(QStringLiteral("PF_DefTyp"));
    PF_DefTyp->SetCaption(QStringLiteral("Typ"));
    PF_DefTyp->SetValuePropertyName(QStringLiteral("TypExt"));
    PF_DefTyp->SetReadOnly(true);
    PF_DefTyp->SetCharCase(TEditCharCase::ecUpperCase);
    PF_DefTyp->SetRecord(R_DefItemsTyp);
    PF_DefSymbol = new TPropertyStringField(this);
    PF_DefSymbol->setObjectName(QStringLiteral("PF_DefSymbol"));
    PF_DefSymbol->SetCaption(QStringLiteral("Symbol"));
    PF_DefSymbol->SetValuePropertyName(QStringLiteral("D_DisplaySymbol"));
    PF_DefSymbol->SetDefaultValuePropertyName(QStringLiteral("DisplaySymbol"));
    PF_DefSymbol->SetCharCase(TEditCharCase::ecUpperCase);
    PF_DefSymbol->SetRecord(R_DefItemsTyp);

    TD_DefItemsTyp = new TDBTabData(this);
    TD_DefItemsTyp->setObjectName(QStringLiteral("TD_DefItemsTyp"));
    TD_DefItemsTyp->SetQXDBRecord(R_DefItemsTyp);
    // The table asks for the count and for each row's object through these handlers, so after
    // FTableRows is sorted or rebuilt its views have to be reset.
    TD_DefItemsTyp->OnGetCount = [this](QObject *, qint32 &count) { count = qint32(FTableRows.size()); };
    TD_DefItemsTyp->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        // QList::value gives null for a row outside the list, so a request for an outdated row
        // yields no object instead of reading past the end.
        object = FTableRows.value(row);
    };
    PF_DefSymbol->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool, const QString &text,
                                       quint8 &result, bool &useDefaultProc) {
        // There are three outcomes: a negative code leaves the decision to the field's default
        // check, 0 accepts the text and 11 rejects it. Only the last two are put into result,
        // since -1 would turn into 255 in a quint8.
        const qint32 code = CheckDefaultSymbolText(text, dynamic_cast<TCustomCat *>(field->GetEffectiveCat()));
        useDefaultProc = code < 0;
        if (code < 0)
            return;
        result = quint8(code);
        if (code != 0 && showErrMsg)
            ReportCheckResult();
    };
    PF_DefSymbol->OnPullDown = [this](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text, int,
                                      int, int, int) { PF_DefSymbolPullDown(setText, text); };
    PF_DefSymbol->OnHelp = [this](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text) {
        PF_DefSymbolHelp(setText, text);
    };
    // The pointers arrive untyped and are cast straight back to TStreamableObject, so whoever
    // starts a comparison has to pass pointers of exactly that type.
    TD_DefItemsTyp->OnCompare = [this](const void *a, const void *b, qint32 key, qint32 &result) {
        result = TD_DefItemsTypCompare(static_cast<TStreamableObject *>(const_cast<void *>(a)),
                                       static_cast<TStreamableObject *>(const_cast<void *>(b)), key);
    };
    TD_DefItemsTyp->OnCompareKeyChange = [this](TCompare *, qint32 key) { TD_DefItemsTypCompareKeyChange(key); };

    R_DefCategoryItemsTypHeader = new TQXDBRecord(this);
    R_DefCategoryItemsTypHeader->setObjectName(QStringLiteral("R_DefCategoryItemsTypHeader"));
    PF_DefcategoryItemCaption = new TEventStringField(this);
    PF_DefcategoryItemCaption->setObjectName(QStringLiteral("PF_DefcategoryItemCaption"));
    PF_DefcategoryItemCaption->SetReadOnly(true);
    PF_DefcategoryItemCaption->SetBackGroundColor(KInfoBackgroundColor);
    // The header field holds no text of its own. It shows the category noted when a header row was
    // last asked for, so the row request has to come before the text is read or painted.
    PF_DefcategoryItemCaption->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        text = CurrentCategoryCaption();
        useDefaultProc = false;
    };
    PF_DefcategoryItemCaption->OnDraw = [this](TCustomQXField *, QPainter &canvas, const QRect &rect, quint16,
                                               bool &useDefaultProc) {
        PF_DefcategoryItemCaptionDraw(canvas, rect);
        useDefaultProc = false;
    };
    // This copies the handler as it is now, so the one of PF_DefSymbol must already be assigned
    // above.
    PF_DefcategoryItemCaption->OnCheckText = PF_DefSymbol->OnCheckText;
    PF_DefcategoryItemCaption->SetRecord(R_DefCategoryItemsTypHeader);
    R_DefCategoryItemsTypHeader0 = new TQXDBRecord(this);
    R_DefCategoryItemsTypHeader0->setObjectName(QStringLiteral("R_DefCategoryItemsTypHeader0"));
    PF_EmptyLine = new TLabelField(this);
    PF_EmptyLine->setObjectName(QStringLiteral("PF_EmptyLine"));
    PF_EmptyLine->SetRecord(R_DefCategoryItemsTypHeader0);
    R_DefCategoryItemsTyp = new TQXDBRecord(this);
    R_DefCategoryItemsTyp->setObjectName(QStringLiteral("R_DefCategoryItemsTyp"));
    PF_Indent = new TLabelField(this);
    PF_Indent->setObjectName(QStringLiteral("PF_Indent"));
    PF_Indent->SetTabDisplayLength(3);
    PF_Indent->SetDisplayLength(3);
    PF_Indent->SetRecord(R_DefCategoryItemsTyp);
    GR_DefCategoryItemsTyp = new TQXDBRecordsGroup(this);
    GR_DefCategoryItemsTyp->setObjectName(QStringLiteral("GR_DefCategoryItemsTyp"));
    GR_DefCategoryItemsTyp->AddRecord(R_DefCategoryItemsTyp);
    GR_DefCategoryItemsTyp->AddRecord(R_DefItemsTyp);

    // Category captions and blank lines run across the whole table.
    R_DefCategoryItemsTypHeader->SetColumnSpan(DefCategoryHeaderSpan());
    R_DefCategoryItemsTypHeader0->SetColumnSpan(DefCategoryHeaderSpan());

    TD_DefCategoryItemsTyp = new TDBTabDataEx(this);
    TD_DefCategoryItemsTyp->setObjectName(QStringLiteral("TD_DefCategoryItemsTyp"));
    TD_DefCategoryItemsTyp->SetQXDBRecord(GR_DefCategoryItemsTyp);
    TD_DefCategoryItemsTyp->OnGetCount = [this](QObject *, qint32 &count) { count = qint32(FCategoryRows.size()); };
    TD_DefCategoryItemsTyp->OnGetRowRecordAndObject = [this](QObject *, qint32 row, TCustomQXDBRecord *&record,
                                                             TStreamableObject *&object) {
        TD_DefCategoryItemsTypGetRowRecordAndObject(row, record, object);
    };
}

TDM_CustomDatItemWithDefaultDatItems::~TDM_CustomDatItemWithDefaultDatItems()
{
    // The record is a child object and outlives FItems, which is destroyed with this class's
    // members. Unlinking first keeps it from holding a pointer to a freed item.
    R_DefItemsTyp->LinkObjectSilently(nullptr);
    FreeItems();
}

qint32 TDM_CustomDatItemWithDefaultDatItems::KindOf(const TDatProjectItem *item)
{
    // An undefined code passes through unmasked, so that it stays recognisable as undefined. For
    // the others the variant bit is cleared: 0x4005 and 0x0005 both give 0x0005 and count as one
    // kind.
    const qint32 kind = item->GetTypExt();
    return IsUndefinedInt(kind) ? kind : (kind & ~KKindVariantBit);
}

TCatLookUp::TDefaultTypeSource TDM_CustomDatItemWithDefaultDatItems::DefaultTypeSource() const
{
    // The returned function may outlive the module, so it captures a guarded pointer that becomes
    // null on destruction; a captured this would dangle.
    QPointer<const TDM_CustomDatItemWithDefaultDatItems> self(this);
    return [self] {
        QList<TCatLookUp::TDefaultTypeItem> entries;
        if (!self)
            return entries;
        entries.reserve(qsizetype(self->FItems.size()));
        for (const auto &item : self->FItems)
            entries.append({item->GetTypExt(), item->GetDisplaySymbol()});
        return entries;
    };
}

void TDM_CustomDatItemWithDefaultDatItems::HandDefaultItemsTo(TDM_CustomDatCat &module) const
{
    module.SetSelectionsDefaultItems(DefaultTypeSource());
}

TDatProjectItem *TDM_CustomDatItemWithDefaultDatItems::DefaultItem(int index) const
{
    return index >= 0 && index < int(FItems.size()) ? FItems[size_t(index)].get() : nullptr;
}

TDatProjectItem *TDM_CustomDatItemWithDefaultDatItems::FindDefaultItem(qint32 kind) const
{
    if (!IsUndefinedInt(kind))
        kind &= ~KKindVariantBit;
    // The binary search relies on FItems being ordered by KindOf, so code that changes an item's
    // type in place must put its kind back before the next search. lower_bound stops at the first
    // kind that is not smaller, which need not be a match: with kinds 2 and 5, a search for 4
    // stops at 5 and the equality test turns that into null.
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), kind,
                                     [](const auto &item, qint32 k) { return KindOf(item.get()) < k; });
    return it != FItems.end() && KindOf(it->get()) == kind ? it->get() : nullptr;
}

TDatProjectItem *TDM_CustomDatItemWithDefaultDatItems::CurrentDefaultItem() const
{
    return dynamic_cast<TDatProjectItem *>(R_DefItemsTyp->LinkedObject());
}

void TDM_CustomDatItemWithDefaultDatItems::FreeItems()
{
    // Rows and link are dropped while the items still exist. CurrentDefaultItem makes a dynamic
    // cast on the linked object, which needs it alive, and FItems.clear would leave the other
    // pointers dangling.
    FTableRows.clear();
    FCategoryRows.clear();
    if (R_DefItemsTyp && CurrentDefaultItem())
        R_DefItemsTyp->LinkObjectSilently(nullptr);
    FItems.clear();
}

void TDM_CustomDatItemWithDefaultDatItems::InsertSorted(std::unique_ptr<TDatProjectItem> item)
{
    // The item's kind decides its place, so it must be set or loaded before the call. Ownership
    // passes in either case: an item that is not inserted is destroyed together with the
    // parameter.
    const qint32 kind = KindOf(item.get());
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), kind,
                                     [](const auto &existing, qint32 k) { return KindOf(existing.get()) < k; });
    if (it != FItems.end() && KindOf(it->get()) == kind)
        return; // no two default items of one kind: the later one is dropped
    FItems.insert(it, std::move(item));
}

// Works in two passes: the first finds or creates an item for each look-up entry and notes its
// kind in wanted, the second removes items whose kind was not noted. An item whose kind is still
// listed survives with its values. Without an item class, a factory or entries, all items are
// freed.
void TDM_CustomDatItemWithDefaultDatItems::SyncDefaultItems()
{
    const TStreamClass *itemClass = GetDefaultItemClass();
    TCustomLookUp *kinds = GetKindLookUp();
    PF_DefTyp->SetLookUp(kinds);
    FTableRows.clear();
    FCategoryRows.clear();
    if (itemClass && itemClass->Factory && kinds && kinds->Count() > 0) {
        QList<qint32> wanted;
        for (int i = 0; i < kinds->Count(); ++i) {
            TCustomLookUpItem *entry = kinds->GetItem(i);
            if (!entry)
                continue;
            const qint32 kind = entry->GetId();
            wanted.append(IsUndefinedInt(kind) ? kind : (kind & ~KKindVariantBit));
            if (TDatProjectItem *item = FindDefaultItem(kind)) {
                // Linking can change the item's kind and so break the order that FindDefaultItem
                // depends on. The kind is therefore compared at once and restored before the next
                // entry is looked up.
                item->LinkCatalogueItem();
                if (KindOf(item) != wanted.last()) {
                    // The symbol names a product of another kind: the item keeps its kind.
                    item->SetD_DisplaySymbol(QString());
                    // The item receives the entry's full code, variant bit included; the bit is
                    // left out only in comparisons.
                    item->SetTypExt(kind);
                }
            } else {
                // The first pointer owns the object until the cast has succeeded, so an object of
                // the wrong class is destroyed by the continue. After the release, fresh takes
                // over ownership at once.
                std::unique_ptr<TStreamableObject> made(itemClass->Factory());
                auto *typed = dynamic_cast<TDatProjectItem *>(made.get());
                if (!typed)
                    continue;
                made.release();
                std::unique_ptr<TDatProjectItem> fresh(typed);
                fresh->SetTypExt(kind);
                InsertSorted(std::move(fresh));
            }
        }
        // Running from the end means that an erase moves only items already visited. The test
        // compares before it decrements, so three items give the indexes 2, 1, 0, and an empty
        // list gives none although size_t cannot go below zero.
        for (size_t i = FItems.size(); i-- > 0;)
            if (!wanted.contains(KindOf(FItems[i].get()))) {
                if (CurrentDefaultItem() == FItems[i].get())
                    R_DefItemsTyp->LinkObjectSilently(nullptr);
                FItems.erase(FItems.begin() + qsizetype(i));
            }
    } else {
        FreeItems();
    }
    for (const auto &item : FItems)
        FTableRows.append(item.get());
    // The rows have just been refilled in kind order, so the sort keys chosen earlier no longer
    // describe them and are reset.
    FCompareKey = 0;
    TD_DefItemsTyp->ResetCompareKey();
    for (int g = 0; g < LUpG_DefCategoryItems->Count(); ++g) {
        TCustomLookUp *category = LUpG_DefCategoryItems->LookUp(g);
        if (!category)
            continue;
        // A blank line goes between categories, not before the first. Two categories with two
        // items and one item give six rows: header, item, item, blank, header, item.
        if (!FCategoryRows.isEmpty())
            FCategoryRows.append(TCategoryRow{});
        FCategoryRows.append(TCategoryRow{category, nullptr});
        // A kind listed in several categories gets a row in each, all pointing to the same item. A
        // kind without a default item gets no row.
        for (int i = 0; i < category->Count(); ++i)
            if (TCustomLookUpItem *entry = category->GetItem(i))
                if (TDatProjectItem *item = FindDefaultItem(entry->GetId()))
                    FCategoryRows.append(TCategoryRow{nullptr, item});
    }
    // The records may have gained fields since creation: the header rows keep spanning the table.
    R_DefCategoryItemsTypHeader->SetColumnSpan(DefCategoryHeaderSpan());
    R_DefCategoryItemsTypHeader0->SetColumnSpan(DefCategoryHeaderSpan());
    TD_DefItemsTyp->ResetViews();
    TD_DefCategoryItemsTyp->ResetViews();
}

void TDM_CustomDatItemWithDefaultDatItems::StorePart(TObjectStream &stream)
{
    // LoadPart reads in this same order: the base's part, the count, then the items. A change here
    // needs its counterpart there.
    TDM_CustomDatItem::StorePart(stream);
    stream.WriteInteger(qint32(FItems.size()));
    for (const auto &item : FItems)
        item->Store(stream);
}

void TDM_CustomDatItemWithDefaultDatItems::LoadPart(TObjectStream &stream)
{
    TDM_CustomDatItem::LoadPart(stream);
    FreeItems();
    const qint32 count = stream.ReadInteger();
    // A negative remainder switches the size test off. Otherwise a count of 10 needs at least 20
    // bytes, so with 15 left the load stops before any item is made. The product is formed in 64
    // bits because doubling a large count would overflow 32.
    const qint64 left = stream.BytesLeft();
    // Every stored item takes at least its symbol's length word.
    if (count < 0 || (left >= 0 && qint64(count) * 2 > left))
        throw EObjectStream(osTruncated, {stream.GetPosition(), qint64(count) * 2, qMax<qint64>(0, left)});
    const TStreamClass *itemClass = GetDefaultItemClass();
    // A count of zero is accepted without an item class, which lets a part that keeps the base's
    // null GetDefaultItemClass load its own empty list.
    if (count > 0 && (!itemClass || !itemClass->Factory))
        throw EObjectStream(QStringLiteral("Default items stored for a part without a default-item class"));
    for (qint32 i = 0; i < count; ++i) {
        std::unique_ptr<TStreamableObject> made(itemClass->Factory());
        auto *typed = dynamic_cast<TDatProjectItem *>(made.get());
        if (!typed)
            throw EObjectStream(QStringLiteral("Default-item class is no project item"));
        made.release();
        std::unique_ptr<TDatProjectItem> item(typed);
        // Loading comes before the insertion because the sort position must follow the loaded
        // kind. If Load throws, the local pointer frees the unfinished item.
        item->Load(stream);
        InsertSorted(std::move(item));
    }
    // The row lists have been empty since FreeItems. This call fills them, adds items for kinds
    // the stream did not hold and removes those the look-up no longer lists.
    SyncDefaultItems();
}

void TDM_CustomDatItemWithDefaultDatItems::ClearData(quint8 flag)
{
    TDM_CustomDatItem::ClearData(flag);
    // Freeing first makes the sync build each item anew. A sync alone would keep the items of
    // listed kinds together with their entered values.
    FreeItems();
    SyncDefaultItems();
}

qint32 TDM_CustomDatItemWithDefaultDatItems::CheckData()
{
    // The exchange returns the former row, so this call with a dummy 0 serves to remember it. It
    // is put back after the loop, and the caller's later messages keep their own row.
    const qint32 savedRow = ExchangeErrorsWriterRow(0);
    bool passed = true;
    for (int row = 0; row < FTableRows.size(); ++row) {
        ExchangeErrorsWriterRow(row);
        // A failure does not end the loop, so the rows after it are checked too and can report
        // their own errors.
        if (!FTableRows[row]->CheckTypeData())
            passed = false;
    }
    ExchangeErrorsWriterRow(savedRow);
    return passed ? 1 : 0;
}

void TDM_CustomDatItemWithDefaultDatItems::RecalculateFormulas()
{
    TDM_CustomDatItem::RecalculateFormulas();
    for (TDatProjectItem *item : std::as_const(FTableRows))
        R_DefItemsTyp->RecalculateItemFormulas(item);
}

qint32 TDM_CustomDatItemWithDefaultDatItems::TD_DefItemsTypCompare(TStreamableObject *a, TStreamableObject *b,
                                                                   qint32 key) const
{
    return R_DefItemsTyp->CompareByFieldIndex(a, b, true, key);
}

void TDM_CustomDatItemWithDefaultDatItems::TD_DefItemsTypCompareKeyChange(qint32 key)
{
    if (key < 0)
        return;
    FCompareKey = key;
    // Through the table's comparison: the newest key first, earlier keys break ties.
    std::stable_sort(FTableRows.begin(), FTableRows.end(), [this](TDatProjectItem *a, TDatProjectItem *b) {
        // OnCompare casts its untyped pointers back to TStreamableObject, so the rows are
        // converted to that base before the call; a derived pointer need not have the same
        // address.
        return TD_DefItemsTyp->Compare(static_cast<TStreamableObject *>(a), static_cast<TStreamableObject *>(b)) < 0;
    });
    TD_DefItemsTyp->ResetViews();
}

void TDM_CustomDatItemWithDefaultDatItems::TD_DefCategoryItemsTypGetRowRecordAndObject(qint32 row,
                                                                                       TCustomQXDBRecord *&record,
                                                                                       TStreamableObject *&object)
{
    record = nullptr;
    object = nullptr;
    if (row < 0 || row >= FCategoryRows.size())
        return;
    const TCategoryRow &entry = FCategoryRows[row];
    if (entry.Item) {
        record = GR_DefCategoryItemsTyp;
        object = entry.Item;
    } else if (entry.Category) {
        record = R_DefCategoryItemsTypHeader;
        // Noted for the caption field, which gets no row number and reads it through
        // CurrentCategoryCaption. The guarded pointer makes the caption empty if the look-up is
        // destroyed meanwhile.
        FCaptionCategory = entry.Category;
    } else {
        record = R_DefCategoryItemsTypHeader0;
        if (row + 1 < FCategoryRows.size())
            object = FCategoryRows[row + 1].Item;
    }
}

qint32 TDM_CustomDatItemWithDefaultDatItems::DefCategoryHeaderSpan() const
{
    // Total widths of 3 and 20, for example, give a span of 21.
    return qMax(R_DefCategoryItemsTyp->GetTotalWidth(), R_DefItemsTyp->GetTotalWidth()) + 1;
}

QString TDM_CustomDatItemWithDefaultDatItems::CurrentCategoryCaption() const
{
    return FCaptionCategory ? FCaptionCategory->Caption() : QString();
}

void TDM_CustomDatItemWithDefaultDatItems::PF_DefcategoryItemCaptionDraw(QPainter &canvas, const QRect &rect)
{
    const QFont saved = canvas.font();
    QFont font = saved;
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead and
    // written back in the same unit. With rounding, 9 points become 12 (11.7) and 16 pixels become
    // 21 (20.8).
    const qreal size = saved.pointSizeF() > 0 ? saved.pointSizeF() : qreal(saved.pixelSize());
    const int larger = qRound(size * 1.3);
    if (saved.pointSizeF() > 0)
        font.setPointSize(larger);
    else
        font.setPixelSize(larger);
    canvas.setFont(font);
    TTextRect area = TTextRect::FromQRect(rect.adjusted(2, 2, -2, -2));
    try {
        DrawMarkupText(canvas, CurrentCategoryCaption(), area, 1.0, dtLeft | dtVCenter | dtSingleLine, maLeft);
    } catch (...) {
        // The canvas belongs to the caller, so its font is restored on the failing path as well
        // before the exception goes on.
        canvas.setFont(saved);
        throw;
    }
    canvas.setFont(saved);
}

bool TDM_CustomDatItemWithDefaultDatItems::PF_DefSymbolPullDown(const std::function<void(const QString &)> &setText,
                                                                const QString &text)
{
    auto *cat = dynamic_cast<TCustomCat *>(PF_DefSymbol->GetEffectiveCat());
    if (!cat)
        return false;
    TDatProjectItem *current = CurrentDefaultItem();
    const qint32 kind = current ? current->GetTypExt() : UndefInt;
    TIntSet kinds;
    if (!IsUndefinedInt(kind))
        kinds.Include(kind & ~KKindVariantBit);
    QString result;
    // The callback refers to setText, and the call to kinds, by address. Both are valid only until
    // this method returns, so the selection has to be finished within the call.
    return cat->ExecuteSelectDlgForField(text, IsUndefinedInt(kind) ? nullptr : &kinds,
                                         [&setText](TCustomCat *, const QString &symbol) {
                                             if (setText)
                                                 setText(symbol);
                                         },
                                         result);
}

qint32 TDM_CustomDatItemWithDefaultDatItems::CheckDefaultSymbolText(const QString &text, TCustomCat *cat) const
{
    // Blank text means that no product is chosen and is accepted. Without a catalogue there is
    // nothing to compare with, so any text passes.
    if (IsBlankText(text) || !cat)
        return 0;
    TCatItem *found = cat->FindByDisplaySymbol(text, true);
    if (!found)
        return -1;
    TDatProjectItem *current = CurrentDefaultItem();
    const qint32 foundKind = found->GetTypExt();
    const qint32 wantedKind = current ? current->GetTypExt() : UndefInt;
    auto strip = [](qint32 kind) { return IsUndefinedInt(kind) ? kind : (kind & ~KKindVariantBit); };
    // Both codes are compared without the variant bit, so a product of kind 0x4003 fits an item of
    // kind 0x0003. With no current item the wanted kind is undefined, and a product of a defined
    // kind is rejected.
    if (strip(foundKind) == strip(wantedKind))
        return 0;
    // A kind that the catalogue's type look-up does not list appears in the message as its plain
    // number.
    auto caption = [cat](qint32 kind) {
        TCustomLookUp *types = ItemsTypeLookUpOf(cat);
        TCustomLookUpItem *entry = types ? types->FindItemById(kind) : nullptr;
        return entry ? entry->GetCaption() : QString::number(kind);
    };
    // The message is left in the shared check result, and the OnCheckText handler reports it only
    // if asked to. Another check in between could replace it.
    LastCheckResult().SetMessage(vkString, 461102, {caption(foundKind), caption(wantedKind)});
    return 11;
}
