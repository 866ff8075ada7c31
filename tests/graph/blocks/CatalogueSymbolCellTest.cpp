#include "graph/blocks/CatalogueSymbolCell.h"

#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "lib/system/DrawingGlobals.h"
#include "lib/system/DrawingHelpers.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

struct TPass {
    quint8 Grey, Mode;
    QRect Box;
    bool operator==(const TPass &) const = default;
};

void PrintTo(const TPass &p, std::ostream *os)
{
    *os << "{grey " << int(p.Grey) << ", mode " << int(p.Mode) << ", box " << p.Box.x() << "," << p.Box.y() << "}";
}

class CatalogueSymbolCellTest : public ::testing::Test {
protected:
    CatalogueSymbolCellTest()
    {
        CellPicturePainter() = [this](TVectPicture &, QPainter &, const QRect &box) {
            Passes.push_back({GreyLighteningFactor, DrawingContext().ColorMode, box});
        };
    }
    std::vector<TPass> Paint(quint32 state, int alignment, const QString &text = QString())
    {
        Passes.clear();
        QImage image(200, 40, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawCatalogueSymbolCellPicture(painter, Cell, state, text, alignment, 16, 2, &Picture);
        return Passes;
    }

    TScopedValue<TCellPicturePainter> Painter{CellPicturePainter()};
    TVectPicture Picture;
    const QRect Cell{10, 20, 100, 20};
    std::vector<TPass> Passes;
};

TEST_F(CatalogueSymbolCellTest, DisabledAndGrayedCellsPaintInGreyLevelsAndRestoreTheState)
{
    // The box: 16 wide at the left edge, from one pixel below the top, shrunk by the gap of 2.
    const QRect box(10, 23, 16, 15);
    const struct {
        quint32 State;
        std::vector<TPass> Passes;
    } cases[] = {
        {0, {{0, 1, box}}},
        {idsSelected, {{0, 1, box}}},
        {idsDisabled, {{100, 2, box}}},
        {idsGrayed, {{120, 2, box.translated(1, 1)}, {100, 2, box}, {0, 1, box.translated(-1, -1)}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Paint(c.State, 0), c.Passes) << c.State;
        EXPECT_EQ(GreyLighteningFactor, 0);
        EXPECT_EQ(DrawingContext().ColorMode, 1);
    }
}

TEST_F(CatalogueSymbolCellTest, AlignmentPlacesThePictureBox)
{
    EXPECT_EQ(Paint(0, 1).at(0).Box.left(), 10 + 100 - 16); // at the right edge
    EXPECT_EQ(Paint(0, 3).at(0).Box.left(), 10);             // any other value: the left edge
    // Centred: the box directly before the centred text; with no text it sits mid-way in the space after it.
    EXPECT_EQ(Paint(0, 2).at(0).Box.left(), 10 + 16 + (100 - 16) / 2 - 16);
}

} // namespace
