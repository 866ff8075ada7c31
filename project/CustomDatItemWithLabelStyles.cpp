/*
 * Builds a module's label-style catalogue and its R_Item record, puts a predefined style into an
 * empty catalogue, and stores the current style by its symbol rather than its position. The
 * constructor makes the record and the catalogue before the default style, because the style maker
 * is given both. The graph-item class adds a drawing number and registers R_Item with the project
 * document.
 */
#include "project/CustomDatItemWithLabelStyles.h"

#include "catalogue/CustomCat.h"
#include "lib/NumberedTexts.h"
#include "lib/ObjectStream.h"
#include "lib/UndefinedValues.h"
#include "project/CustomDat.h"
#include "project/ProjectItemServices.h"
#include "records/QXDBRecord.h"

namespace {
constexpr qint64 KTextStandardStyle = 67457;        // "STANDARD"
constexpr qint64 KTextStandardStyleHint = 67458;    // "Standart-Beschriftungsstil."
} // namespace

TDM_CustomDatItemWithLabelStyles::TDM_CustomDatItemWithLabelStyles(QObject *owner)
    : TDM_CustomDatItemWithDefaultDatItems(owner)
{
    R_Item = new TQXDBRecord(this);
    R_Item->setObjectName(QStringLiteral("R_Item"));
    Cat_LabelStyles = new TCustomCat(this);
    Cat_LabelStyles->setObjectName(QStringLiteral("Cat_LabelStyles"));
    Cat_LabelStyles->SetAllowDuplicates(false);
    Cat_LabelStyles->SetViewEx(true);
    EnsureDefaultLabelStyle();
}

// The record is unlinked before the base destructors run, so it points at no item while they tear
// the module down.
TDM_CustomDatItemWithLabelStyles::~TDM_CustomDatItemWithLabelStyles() { R_Item->LinkObjectSilently(nullptr); }

void TDM_CustomDatItemWithLabelStyles::EnsureDefaultLabelStyle()
{
    // One style of whatever kind is enough, so calling this again adds nothing.
    if (Cat_LabelStyles->GetCount() > 0)
        return;
    const auto &make = ProjectItemServices().NewLabelStyleItem;
    TCatItem *style = make ? make(Cat_LabelStyles, R_Item) : nullptr;
    // With no maker installed, or one that returns null, the catalogue stays as empty as it was.
    if (!style)
        return;
    style->SetSymbol(LoadNumberedText(KTextStandardStyle));
    style->WritePublished(QStringLiteral("D_Description"), LoadNumberedText(KTextStandardStyleHint));
    style->SetPredefinied(true);
    // A negative result means the catalogue did not take the item, so it still belongs to this
    // method and is deleted here.
    if (Cat_LabelStyles->AddItem(style, true) < 0)
        delete style;
}

void TDM_CustomDatItemWithLabelStyles::StoreCurrentLabelStyle(TObjectStream &stream)
{
    TCatItem *current = Cat_LabelStyles->GetCurrentItem();
    stream.WriteString(current ? current->GetSymbol() : QString());
}

void TDM_CustomDatItemWithLabelStyles::LoadCurrentLabelStyle(TObjectStream &stream)
{
    const QString symbol = stream.ReadString();
    // A blank symbol, as written when no style was current, skips the search and goes on to the
    // fallbacks.
    TCatItem *style = IsBlankText(symbol) ? nullptr : Cat_LabelStyles->FindBySymbol(symbol, false);
    if (!style)
        style = Cat_LabelStyles->FindBySymbol(LoadNumberedText(KTextStandardStyle), false);
    if (!style && Cat_LabelStyles->GetCount() > 0)
        style = Cat_LabelStyles->GetCatItem(0);
    // With an empty catalogue the style is still null here, so no style becomes current.
    Cat_LabelStyles->SetCurrentItem(style);
}

// ------------------------------------------------------------------ TDM_CustomDatForGraphItem

TDM_CustomDatForGraphItem::TDM_CustomDatForGraphItem(QObject *owner) : TDM_CustomDatItemWithLabelStyles(owner)
{
    if (TDM_CustomDat *document = ProjectDocument())
        document->RecordsInfo().Add(R_Item, 0);
}

TDM_CustomDatForGraphItem::~TDM_CustomDatForGraphItem() = default;

void TDM_CustomDatForGraphItem::ClearDrawnItems() { FDrawingNumber = 0; }

void TDM_CustomDatForGraphItem::ClearItems()
{
    TDM_CustomDatItemWithLabelStyles::ClearItems();
    // The number becomes undefined here, whereas ClearDrawnItems sets it to 0; the two states stay
    // distinguishable.
    FDrawingNumber = UndefInt;
}

void TDM_CustomDatForGraphItem::ClearData(quint8 flag)
{
    TDM_CustomDatItemWithLabelStyles::ClearData(flag);
    // This call is virtual, so a derived part's own emptying of drawn items runs here too.
    ClearDrawnItems();
    R_Item->LinkObjectSilently(nullptr);
    R_DefItemsTyp->LinkObjectSilently(nullptr);
}
