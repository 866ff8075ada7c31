/*
 * Checks the hint a field builds when its value may name an entry of its catalogue. The test fills
 * a sorted catalogue with one described item, marks it as loaded and asks a fresh field for its
 * hint per case. A value that names the item gives a link plus the item's texts, while an unknown
 * one leaves the plain caption.
 */
#include "CatalogueTestItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/ObjectIds.h"
#include "records/fields/QXFieldCore.h"

#include <memory>

namespace {

// A field whose value is a catalogue symbol.
class TSymbolField : public TQXField {
public:
    int GetDataKind() const override { return QXDataKind::String; }
    QVariant GetAsVariant() override { return Value; }
    QString GetAsString() override { return Value; }
    void SetAsString(const QString &value) override { Value = value; }
    bool IsNull() override { return false; }
    QString Value;
};

class TDescribedItem : public TTestCatItem {
public:
    using TTestCatItem::TTestCatItem;
    QString GetD_Description() const override { return QStringLiteral("Plattenheizkörper"); }
};

TEST(FieldCatalogueHint, AHintLinksTheItemItNames)
{
    auto cat = std::make_unique<TCat>();
    cat->SetSorted(true);
    auto *item = new TDescribedItem(QStringLiteral("HK1"));
    cat->AddItem(item, true);
    cat->SetNotLoaded(false);

    const QString crLf = QStringLiteral("\r\n");
    struct Case {
        const char *value;
        bool linked;
    };
    const Case cases[] = {{"HK1", true}, {"XY9", false}};
    for (const Case &c : cases) {
        TSymbolField field;
        field.SetCaption(QStringLiteral("Heizkörper"));
        field.SetCat(cat.get());
        field.Value = QString::fromUtf8(c.value);
        // For "HK1" the hint starts with "¤@", the catalogue's object id and ".HK1¤Heizkörper",
        // then an empty line, the display symbol and the description. "XY9" names no item, so the
        // hint is "Heizkörper".
        const QString expected =
            c.linked ? QStringLiteral("¤@") + QString::number(ObjectIdOf(cat.get())) + QStringLiteral(".HK1¤Heizkörper") +
                           crLf + crLf + item->GetDisplaySymbol() + crLf + QStringLiteral("Plattenheizkörper")
                     : QStringLiteral("Heizkörper");
        EXPECT_EQ(field.GetHint(), expected) << c.value;
        field.SetCat(nullptr);
    }
}

} // namespace
