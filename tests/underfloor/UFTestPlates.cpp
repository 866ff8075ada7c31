/*
 * Builds a plate item with its size rows in memory and hands its ownership to the caller, so a
 * test needs no catalogue file.
 */
#include "UFTestPlates.h"

std::unique_ptr<TCatUFPlateItem> AluminiumPlate(const QString &symbol, const QString &description, const char *order16,
                                                const char *order20)
{
    auto plate = std::make_unique<TCatUFPlateItem>();
    plate->SetSymbol(symbol);
    plate->SetDescription(description);
    plate->SetsWL(0.0005);
    plate->SetLambdaWL(200);
    const struct {
        double lwl, l, d;
        const char *order;
    } sizes[] = {{0.12, 1.0, 0.016, order16}, {0.12, 1.0, 0.016, order16}, {0.15, 0.8, 0.02, order20}};
    for (const auto &s : sizes) {
        // The current row count is the insert position, so rows are appended in the array's order.
        TUFPlateItemSize *size = plate->InsertItemSize(plate->GetItemSizesCount());
        size->SetLWL(s.lwl);
        size->SetL(s.l);
        size->Setd(s.d);
        size->SetCatSymbol(QString::fromLatin1(s.order));
    }
    return plate;
}
