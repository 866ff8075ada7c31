/*
 * Adds label styles and a table of drawn objects to the default-item part. The first class keeps a
 * style catalogue, gives it a standard style when it is empty and stores just the current style's
 * symbol. In the second, FDrawnItems holds weak tokens of drawn objects, a table row is an index
 * into that list, and R_Item is the record through which a row's project item is compared and
 * painted. Steps that need the editor or a concrete style class go through the hooks of
 * ProjectItemServices; each hook is tested first, and a missing one leaves its step out.
 */
#include "project/parts/CustomDatItemWithLabelStyles.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "project/document/CustomDat.h"
#include "project/items/DatInstItem.h"
#include "records/fields/QXFieldCore.h"
#include "tables/DBTabData.h"

#include <algorithm>
#include "project/items/ProjectItemServices.h"
#include "records/record/QXDBRecord.h"

namespace {
constexpr qint64 KTextStandardStyle = 67457;        // "STANDARD"
constexpr qint64 KTextStandardStyleHint = 67458;    // "Standart-Beschriftungsstil."
} // namespace

TDM_CustomDatItemWithLabelStyles::TDM_CustomDatItemWithLabelStyles(QObject *owner)
    : TDM_CustomDatItemWithDefaultDatItems(owner)
{
    // R_Item has to exist first, because the catalogue's set-up and the making of the standard
    // style both receive it. The set-up in turn runs before the first style is added.
    R_Item = new TQXDBRecord(this);
    R_Item->setObjectName(QStringLiteral("R_Item"));
    Cat_LabelStyles = new TCustomCat(this);
    Cat_LabelStyles->setObjectName(QStringLiteral("Cat_LabelStyles"));
    Cat_LabelStyles->SetAllowDuplicates(false);
    Cat_LabelStyles->SetViewEx(true);
    SetupLabelStyles(Cat_LabelStyles);
    EnsureDefaultLabelStyle();
}

void TDM_CustomDatItemWithLabelStyles::SetupLabelStyles(TCustomCat *cat)
{
    if (const auto &setup = ProjectItemServices().SetupLabelStyleCatalogue; setup && cat)
        setup(this, cat, R_Item);
}

// Drops the link first, so that the record, a child object destroyed later, does not keep pointing
// to an item that may be gone by then.
TDM_CustomDatItemWithLabelStyles::~TDM_CustomDatItemWithLabelStyles() { R_Item->LinkObjectSilently(nullptr); }

void TDM_CustomDatItemWithLabelStyles::EnsureDefaultLabelStyle()
{
    // A catalogue that already holds a style is left alone, so repeated calls add nothing.
    if (Cat_LabelStyles->GetCount() > 0)
        return;
    const auto &make = ProjectItemServices().NewLabelStyleItem;
    TCatItem *style = make ? make(Cat_LabelStyles, R_Item) : nullptr;
    if (!style)
        return;
    style->SetSymbol(LoadNumberedText(KTextStandardStyle));
    style->WritePublished(QStringLiteral("D_Description"), LoadNumberedText(KTextStandardStyleHint));
    style->SetPredefinied(true);
    // A negative result means that the catalogue has not taken the style, which then still belongs
    // to this method and is freed here.
    if (Cat_LabelStyles->AddItem(style, true) < 0)
        delete style;
}

void TDM_CustomDatItemWithLabelStyles::StoreCurrentLabelStyle(TObjectStream &stream)
{
    TCatItem *current = Cat_LabelStyles->GetCurrentItem();
    // Without a current style an empty string is written, so the reader finds a string in either
    // case. On loading, it leads to the standard style.
    stream.WriteString(current ? current->GetSymbol() : QString());
}

void TDM_CustomDatItemWithLabelStyles::LoadCurrentLabelStyle(TObjectStream &stream)
{
    // The string is read before anything is decided, which keeps the stream in step. The search
    // then falls back from the stored symbol to the standard style, then to the first style; an
    // empty catalogue ends with no current style.
    const QString symbol = stream.ReadString();
    TCatItem *style = IsBlankText(symbol) ? nullptr : Cat_LabelStyles->FindBySymbol(symbol, false);
    if (!style)
        style = Cat_LabelStyles->FindBySymbol(LoadNumberedText(KTextStandardStyle), false);
    if (!style && Cat_LabelStyles->GetCount() > 0)
        style = Cat_LabelStyles->GetCatItem(0);
    Cat_LabelStyles->SetCurrentItem(style);
}

TDatProjectItemWithDataModule *TDM_CustomDatItemWithLabelStyles::DataItemOfRecord() const
{
    // Null means either that nothing is linked or that the linked item is of another class, so
    // callers have to test the result.
    return dynamic_cast<TDatProjectItemWithDataModule *>(R_Item->LinkedObject());
}

TCustomDatInstItem *TDM_CustomDatItemWithLabelStyles::InstItemOfRecord() const
{
    return dynamic_cast<TCustomDatInstItem *>(R_Item->LinkedObject());
}

// ------------------------------------------------------------------ TDM_CustomDatForGraphItem

namespace {
constexpr qint32 KItemsRowMask = 268435455;
constexpr int KDrawnItemsCapacity = 100;
} // namespace

TDM_CustomDatForGraphItem::TDM_CustomDatForGraphItem(QObject *owner) : TDM_CustomDatItemWithLabelStyles(owner)
{
    R_ItemStoreTxt = new TQXDBRecord(this);
    R_ItemStoreTxt->setObjectName(QStringLiteral("R_ItemStoreTxt"));
    // Linking an object to this record links the same object to R_Item, so the two do not show
    // different items.
    R_ItemStoreTxt->OnFLinkObject = [this](TCustomQXDBRecord *record) { R_Item->LinkObjectF(record->LinkedObject()); };
    TD_Items = new TDBTabData(this);
    TD_Items->setObjectName(QStringLiteral("TD_Items"));
    TD_Items->SetRowMask(KItemsRowMask);
    TD_Items->SetTabTitle(QStringLiteral("Dane - "));
    TD_Items->SortEnabled = true;
    TD_Items->SetShowUnits(false);
    TD_Items->SetQXDBRecord(R_Item);
    TD_Items->OnCellEnter = [this](QObject *, qint32 row, qint32) { TD_ItemsCellEnter(row); };
    // A row insert in progress counts as insert mode; pasting, clearing, filling and replacing
    // overwrite cells.
    TD_Items->OnChangeCell = [this](QObject *, qint32 row, qint32 col, const QString &, const QString &,
                                    const QString &newCell) {
        // The masks do not overlap: flags of 0x10 give insert mode only, since 0x2F lacks that
        // bit, while 0x01 gives overwrite mode only.
        const quint8 flags = TD_Items->MultiEventFlags;
        TD_ItemsChangeCell(row, col, newCell, flags & 0x10, flags & 0x2F);
    };
    TD_Items->OnGetCount = [this](QObject *, qint32 &count) { count = TD_ItemsGetCount(); };
    TD_Items->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = TD_ItemsGetRecordLinkedObject(row);
    };
    TD_Items->OnCompare = [this](const void *a, const void *b, qint32 key, qint32 &result) {
        result = TD_ItemsCompare(static_cast<TProjectDrawnObject *>(const_cast<void *>(a)),
                                 static_cast<TProjectDrawnObject *>(const_cast<void *>(b)), key);
    };
    TD_Items->OnCompareKeyChange = [this](TCompare *, qint32 key) { TD_ItemsCompareKeyChange(key); };
    InstallItemCellPainter();
    InitDrawnItems();
    if (TDM_CustomDat *document = ProjectDocument())
        document->RecordsInfo().Add(R_Item, 0);
}

TDM_CustomDatForGraphItem::~TDM_CustomDatForGraphItem() = default;

void TDM_CustomDatForGraphItem::InstallItemCellPainter()
{
    // Only fields that R_Item has at this moment get the painter, so fields added later need
    // another call. A field with its own OnDraw keeps it, which also makes repeated calls
    // harmless.
    for (int i = 0; i < R_Item->GetFieldCount(); ++i)
        if (TCustomQXField *field = R_Item->GetField(i); field && !field->OnDraw)
            field->OnDraw = [this](TCustomQXField *, QPainter &canvas, const QRect &rect, quint16 state,
                                   bool &useDefaultProc) { ItemCellDraw(canvas, rect, state, useDefaultProc); };
}

void TDM_CustomDatForGraphItem::InitDrawnItems()
{
    FDrawnItems.clear();
    // The capacity is no limit: it spares reallocations for the first 100 entries, and the list
    // grows beyond that when needed.
    FDrawnItems.reserve(KDrawnItemsCapacity);
}

TProjectDrawnObject *TDM_CustomDatForGraphItem::DrawnItem(int index) const
{
    if (index < 0 || index >= int(FDrawnItems.size()))
        return nullptr;
    // The token expires with its object, so a destroyed object gives null here instead of a
    // dangling pointer. Its entry stays in the list, and the row numbers of the others do not
    // shift.
    const auto alive = FDrawnItems[size_t(index)].lock();
    return alive ? *alive : nullptr;
}

void TDM_CustomDatForGraphItem::AddDrawnItem(TProjectDrawnObject *object)
{
    // Only the object's token is stored, so the list neither owns the object nor keeps it alive.
    if (object)
        FDrawnItems.push_back(object->Token());
}

TCatLookUp::TDefaultTypeSource TDM_CustomDatForGraphItem::DrawnItemsSource() const
{
    QPointer<const TDM_CustomDatForGraphItem> self(this);
    return [self] {
        QList<TCatLookUp::TDefaultTypeItem> entries;
        if (!self)
            return entries;
        for (int i = 0; i < self->DrawnItemCount(); ++i) {
            // Expired objects and those without a project item are skipped. An entry counts as
            // listed only if type and symbol both match: type 3 with symbols A, A and B gives two
            // entries.
            const TDatProjectItem *item = self->ProjectItemOf(self->DrawnItem(i));
            if (!item)
                continue;
            const TCatLookUp::TDefaultTypeItem entry{item->GetTypExt(), item->GetDisplaySymbol()};
            const bool listed = std::any_of(entries.cbegin(), entries.cend(), [&entry](const auto &e) {
                return e.ExtType == entry.ExtType && e.DisplaySymbol == entry.DisplaySymbol;
            });
            if (!listed)
                entries.append(entry);
        }
        return entries;
    };
}

TDatProjectItem *TDM_CustomDatForGraphItem::ProjectItemOf(TProjectDrawnObject *object) const
{
    return object ? object->GetProjectItem() : nullptr;
}

TStreamableObject *TDM_CustomDatForGraphItem::TD_ItemsGetRecordLinkedObject(qint32 row) const
{
    return ProjectItemOf(DrawnItem(row));
}

void TDM_CustomDatForGraphItem::TD_ItemsCellEnter(qint32 row)
{
    TProjectDrawnObject *object = DrawnItem(row);
    const auto &makeCurrent = ProjectItemServices().MakeEditorObjectCurrent;
    if (object && makeCurrent)
        makeCurrent(object);
}

void TDM_CustomDatForGraphItem::TD_ItemsChangeCell(qint32 row, qint32 col, const QString &text, bool insertMode,
                                                   bool overwriteMode)
{
    TProjectDrawnObject *object = DrawnItem(row);
    if (!object)
        return;
    // The undo step is recorded before the text is set, so that it can hold the state to go back
    // to.
    object->RecordUndoStep();
    object->SetCellText(col, text, insertMode, overwriteMode);
}

qint32 TDM_CustomDatForGraphItem::TD_ItemsCompare(TProjectDrawnObject *a, TProjectDrawnObject *b, qint32 key) const
{
    TDatProjectItem *first = ProjectItemOf(a);
    TDatProjectItem *second = ProjectItemOf(b);
    // The object comparison decides first; the plain field comparison is used only when that one
    // finds the two equal.
    const qint32 result = R_Item->CompareObjectsByFieldIndex(first, second, true, key);
    return result != 0 ? result : R_Item->CompareByFieldIndex(first, second, true, key);
}

void TDM_CustomDatForGraphItem::TD_ItemsCompareKeyChange(qint32 key)
{
    if (key < 0)
        return;
    // Through the table's comparison: the newest key first, earlier keys break ties.
    std::stable_sort(FDrawnItems.begin(), FDrawnItems.end(), [this](const auto &a, const auto &b) {
        // Two expired objects compare as equal and a live one comes before an expired one, which
        // gives stable_sort the consistent order it requires.
        const auto first = a.lock(), second = b.lock();
        // Objects that are gone go last.
        if (!first || !second)
            return bool(first) && !second;
        return TD_Items->Compare(*first, *second) < 0;
    });
    TD_Items->ResetViews();
}

void TDM_CustomDatForGraphItem::ItemCellDraw(QPainter &canvas, const QRect &rect, quint16 state,
                                             bool &useDefaultProc)
{
    // The early returns leave useDefaultProc as the caller set it, so a selected or focused cell
    // and a row without an item are not handled here.
    if (state & (KCellSelected | KCellFocused))
        return;
    auto *item = R_Item->LinkedObject();
    if (!item)
        return;
    const auto &services = ProjectItemServices();
    // An object counts as shown when its project item is the very one linked to R_Item, so the row
    // being painted must already be linked. Either remembered editor object is enough for the
    // marking.
    auto shows = [item, this](const std::function<TProjectDrawnObject *()> &remembered) {
        TProjectDrawnObject *object = remembered ? remembered() : nullptr;
        return object && ProjectItemOf(object) == item;
    };
    if (!services.PaintEditorSelectionMarking
        || !(shows(services.EditorCurrentObject) || shows(services.EditorOtherObject)))
        return;
    services.PaintEditorSelectionMarking(canvas, rect);
    useDefaultProc = false;
}

void TDM_CustomDatForGraphItem::ResetItemsTable() { TD_Items->ResetViews(); }

void TDM_CustomDatForGraphItem::ClearDrawnItems()
{
    ResetItemsTable();
    InitDrawnItems();
    // The number starts again at 0 here, whereas ClearItems leaves it undefined.
    FDrawingNumber = 0;
    TD_Items->InvalidateViews();
    TD_DefItemsTyp->InvalidateViews();
}

void TDM_CustomDatForGraphItem::ClearItems()
{
    TDM_CustomDatItemWithLabelStyles::ClearItems();
    FDrawingNumber = UndefInt;
    FDrawnItems.clear();
}

void TDM_CustomDatForGraphItem::ClearData(quint8 flag)
{
    // The base call rebuilds the default items, and the drawn objects are cleared after it. Both
    // records are unlinked last, so neither starts with a current item after the clear.
    TDM_CustomDatItemWithLabelStyles::ClearData(flag);
    ClearDrawnItems();
    R_Item->LinkObjectSilently(nullptr);
    R_DefItemsTyp->LinkObjectSilently(nullptr);
}
