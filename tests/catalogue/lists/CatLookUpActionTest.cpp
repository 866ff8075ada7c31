// A pull-down action over a catalogue look-up: the chosen item's type, refused types.
#include "CatalogueTestItems.h"
#include "MessageCapture.h"

#include "catalogue/catalogues/CustomCat.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpAction.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"

#include <gtest/gtest.h>

namespace {

// The two types differ on purpose: the plain type is what the sub look-up allows or refuses, the
// extended type is what the action reports for a chosen item.
class TTypedItem : public TTestCatItem {
public:
    TTypedItem(const QString &symbol, qint32 typ, qint32 typExt) : TTestCatItem(symbol), FTyp(typ), FTypExt(typExt) {}
    qint32 GetTyp() const override { return FTyp; }
    qint32 GetTypExt() const override { return FTypExt; }
    qint32 FTyp, FTypExt;
};

} // namespace

TEST(CatLookUpAction, ChosenItemGivesItsExtendedTypeUnlessTheSubLookUpRefusesIt)
{
    TCat cat;
    cat.AddItem(new TTypedItem(QStringLiteral("V1"), 5, 51), false);
    cat.AddItem(new TTypedItem(QStringLiteral("V2"), 7, 71), false);
    TCatLookUp lookUp;
    lookUp.SetCat(&cat);
    lookUp.FillFromCat();
    TLookUp types;
    types.AddNewItem(QStringLiteral("Ventil"), QString(), 5);
    TSubLookUp allowed;
    allowed.SetLookUp(&types);
    // Only type 5 is allowed, so V1 passes and V2 with type 7 is refused.
    allowed.IncludeId(5);
    lookUp.SetSubLookUp(&allowed);
    TLookUpAction action;
    action.SetLookUp(&lookUp);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    TSilentMessageCapture boxes;
    // The index of the picked entry is set before the text is handed to the action, so that both
    // describe the same choice.
    lookUp.LastPickedIndex = lookUp.IndexOfCaption(QStringLiteral("V1"));
    action.SetSymbolText(nullptr, QStringLiteral("V1"), QString());
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(action.GetItemType(), 51);
    lookUp.LastPickedIndex = lookUp.IndexOfCaption(QStringLiteral("V2"));
    action.SetSymbolText(nullptr, QStringLiteral("V2"), QString());
    // The refusal raises no second trigger, shows exactly one message and leaves the type 51 of
    // the earlier choice in place.
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(boxes.Capture.OnlyEntry(), 2340);
    EXPECT_EQ(action.GetItemType(), 51);
    // The list's choice is remembered and taken over by a new action.
    lookUp.RememberListChoice(QStringLiteral("V2"), 2, QStringLiteral("V2"));
    TLookUpAction second;
    second.SetLookUp(&lookUp);
    EXPECT_EQ(second.GetSymbol(), QStringLiteral("V2"));
    // A remembered choice yields V2's plain type 7, not its extended 71, and is taken over
    // although the sub look-up refused V2 above.
    EXPECT_EQ(second.GetItemType(), 7);
}
