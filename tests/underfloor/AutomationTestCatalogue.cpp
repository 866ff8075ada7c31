/*
 * Fills an element catalogue and a system catalogue with a small fixed set of entries. The
 * elements are created first from a table of symbols and type numbers; the systems then refer to
 * them by symbol.
 */
#include "AutomationTestCatalogue.h"

#include "catalogue/catalogues/CustomCat.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"

#include <tuple>

TAutomationTestCatalogue::TAutomationTestCatalogue()
{
    const struct {
        const char *Symbol;
        qint32 Type;
    } elements[] = {{"L1", 1}, {"L2", 1}, {"L3", 1}, {"S1", 4}, {"S2", 4}, {"T1", 5},
                    {"T2", 5}, {"P1", 6}, {"P2", 6}, {"M1", 2}, {"X1", 3}};
    for (const auto &e : elements) {
        TCustomAutomationSystemElementItem *item = NewAutomationElement(e.Type);
        item->SetSymbol(QString::fromLatin1(e.Symbol));
        Elements.Cat()->AddItem(item, false);
    }
    const auto system = [this](const char *symbol, const char *producer,
                               std::initializer_list<std::tuple<qint32, const char *, bool>> entries) {
        auto *item = new TCatAutomationSystemsItem();
        item->SetSymbol(QString::fromLatin1(symbol));
        item->SetDisplayProducer(QString::fromLatin1(producer));
        // The type is given again for each entry and has to agree with the element table above, as
        // with S1 and 4.
        for (const auto &[type, element, isDefault] : entries)
            item->AddElement(type, QString::fromLatin1(element), isDefault);
        Systems.Cat()->AddItem(item, false);
    };
    system("SYS-A", "P",
           {{1, "L1", true}, {1, "L3", false}, {4, "S1", true}, {5, "T1", true}, {6, "P1", true}, {2, "M1", true},
            {3, "X1", true}});
    // The default of a type need not be its first entry: T1 comes first here, but T2 is the
    // default.
    system("SYS-B", "Q", {{1, "L2", true}, {4, "S2", true}, {5, "T1", false}, {5, "T2", true}});
    system("SYS-C", "P", {{1, "L1", true}, {4, "S1", false}, {5, "T1", false}, {6, "P2", true}});
}
