#include "TestSupport.h"

#include "MatSetFakes.h"
#include "MatTestSet.h"
#include "controls/VisualServices.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "catalogue/producers/CatProdItem.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

// Shows the table in the window at the given width, standing on its third line; the painted rows
// (kept as Name.png when ZRG_SCREENSHOTS names a folder).
QImage ShowTable(TTab &window, TCustomTabData *table, int width, const char *name)
{
    window.resize(width, 260);
    window.SetTabData(table);
    window.show();
    window.SetCurrentCell(2, 0);
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        window.grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
    return window.viewport()->grab().toImage();
}

} // namespace

// The pipes set's row table in a table window: each pipe starts with its symbol-and-producer line
// on the colour of "St_MatItemHeader", then its description, its diameters and its totals.
TEST(MatSetTablesWindowTest, APipeStartsWithItsHeaderLineOnTheHeaderColour)
{
    const TVisualServices saved = VisualServices();
    const auto restore = qScopeGuard([&saved] { VisualServices() = saved; });
    VisualServices().StyleColor = [](const QString &style) -> quint32 {
        return style == QStringLiteral("St_MatItemHeader") ? 0x00C0F1FFu : 0x00FFFFFFu;
    };
    TCustomCat source;
    source.AddItem(NewProduct("PE-X 16", "Firma R", "Rohr aus vernetztem Polyethylen", 4), true);
    TMatTestPipe pex(QStringLiteral("PE-X 16"), 4);
    TFakePipeType type(&pex, QStringLiteral("Typ 1"));
    TDM_ResMatSetPipes set;
    set.Cat_Mat->SetSourceCat(&source);
    TMatTestPipeRun a(&type, 1, 3.0), b(&type, 2, 4.5);
    a.UnitPrice = b.UnitPrice = 2.0;
    set.PrepareCollection();
    for (TMatTestPipeRun *run : {&a, &b})
        set.ResMatItems->AddInstItemBySymbol(run->GetR_DisplaySymbol(), run);
    set.FinishCollection();

    TTab window;
    // The current line is tinted: stand on a diameter line.
    const QImage image = ShowTable(window, set.TD_ResMatItems, 900, "pipes-set-table");
    EXPECT_EQ(set.TD_ResMatItems->GetRowCount(), 5)
        << "header, description, two diameters, totals (the closing empty line is not shown)";
    // Inside the symbol's cell, right of its text.
    const int x = 30 * window.CharWidth;
    const int headerY = window.GetHeaderHeight() + window.LineHeight / 2;
    EXPECT_EQ(image.pixelColor(x, headerY), QColor(255, 241, 192)) << "the symbol-and-producer line";
    EXPECT_NE(image.pixelColor(x, headerY + 3 * window.LineHeight), QColor(255, 241, 192)) << "a diameter line";
}

// The producer table, without header: a producer's symbol line on the header colour, then its
// description, address, town, phone, fax, e-mail and web lines.
TEST(MatSetTablesWindowTest, AProducerShowsItsContactsUnderItsSymbolLine)
{
    const TVisualServices saved = VisualServices();
    const auto restore = qScopeGuard([&saved] { VisualServices() = saved; });
    VisualServices().StyleColor = [](const QString &style) -> quint32 {
        return style == QStringLiteral("St_MatItemHeader") ? 0x00C0F1FFu : 0x00FFFFFFu;
    };
    TCustomCat producers;
    TCatProdItem *producer = NewProducer("Firma R", "www.firma-r.de", "info@firma-r.de");
    producers.AddItem(producer, true);
    TScopedValue<std::function<TCatItem *(const QString &)>> find(
        ProducerCatalogueHooks().FindProducer, [producer](const QString &) -> TCatItem * { return producer; });
    TDM_ResMatSetProducers set;
    set.BindProducersCatalogue(&producers);
    std::unique_ptr<TCatItem> product(NewProduct("C22", "Firma R", "Plattenheizkörper", 2));
    set.PrepareCollection();
    set.ResMatItems->AddInstItemBySymbol(QStringLiteral("Firma R"), product.get());
    set.FinishCollection();
    ASSERT_EQ(set.GetRowCount(), 1);

    TTab window;
    const QImage image = ShowTable(window, set.TD_ResMatItems, 700, "producers-set-table");
    EXPECT_EQ(set.TD_ResMatItems->GetRowCount(), 8) << "nine lines, the closing empty line not shown";
    EXPECT_EQ(window.GetHeaderHeight(), 0) << "the producer table has no header";
    const int headerY = window.GetHeaderHeight() + window.LineHeight / 2;
    EXPECT_EQ(image.pixelColor(30 * window.CharWidth, headerY), QColor(255, 241, 192));
    // The description, from the producers catalogue the set is bound to, shows on its one line.
    EXPECT_EQ(set.GetRow(0)->GetDescription(), "Heizungstechnik GmbH");
    TMatProducerItem *row = nullptr;
    qint32 descriptionLine = -1;
    TCustomQXDBRecord *record = set.LineRecord(1, row, descriptionLine);
    EXPECT_EQ(record, set.R_ResMatDescription);
    EXPECT_EQ(set.CurrentDescriptionLine(), "Heizungstechnik GmbH");
}
