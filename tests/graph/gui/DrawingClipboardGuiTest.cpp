/*
 * Checks a drawing's SVG export directly, then copies the same picture through a substitute
 * clipboard sink and looks for both SVG and EMF data.
 */
#include "graph/gui/DrawingClipboardGui.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "../TestBox.h"
#include "TestSupport.h"

#include <QMimeData>

namespace {

TEST(DrawingClipboardGuiTest, TheClipboardCarriesAnSvgOfTheDrawing)
{
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0x0000FF);
    BoxOn(*layer, 1000, 1000, 400, 200);
    const QString svg = QString::fromUtf8(DrawingAsSvg(picture, false));
    // The 400 by 200 box at (1000, 1000) gives a 40 by 20 view box starting at zero.
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 40 20\""))) << qPrintable(svg.left(600));
    // Red sits in the low byte, so 0x0000FF becomes #ff0000.
    EXPECT_TRUE(svg.contains(QStringLiteral("#ff0000")));

    std::unique_ptr<QMimeData> received;
    auto savedSink = TVectPicture::ClipboardSink();
    auto savedWriter = TVectPicture::SvgWriter();
    TVectPicture::ClipboardSink() = [&received](QMimeData *data) { received.reset(data); };
    InstallDrawingClipboardSvg();
    const bool copied = picture.CopyMetafileToClipboard(false);
    // Restored before the assertions: a failed ASSERT returns at once and would leave the sink
    // referring to a dead local.
    TVectPicture::ClipboardSink() = savedSink;
    TVectPicture::SvgWriter() = savedWriter;
    ASSERT_TRUE(copied);
    ASSERT_TRUE(received);
    EXPECT_TRUE(received->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(received->hasFormat(QStringLiteral("image/emf")));
}

} // namespace
