/*
 * Checks how a drawing passes a plot request on. Plot needs a printer from the installed service,
 * then asks the drawing's event, then the plot data handler, and starts the preview runner only if
 * both leave the default on. The fixture installs a runner that notes the current plot drawing,
 * which must be null again afterwards. Runner and printer service are shared by the whole process,
 * so the fixture clears them when a test ends.
 */
#include "graph/document/VectPicture.h"
#include "lib/messages/Exceptions.h"
#include "tables/PageLayOut.h"
#include "MessageCapture.h"
#include "TestSupport.h"

namespace {

class TOnePrinter : public TPrinterService {
public:
    QStringList PrinterNames() const override { return {QStringLiteral("P")}; }
    qint32 CurrentPrinter() const override { return 0; }
    void SelectPrinter(qint32) override {}
    bool WritePaper(qint32, qint32, qint32) override { return false; }
    void CheckPrinter() override {}
    QSize PageSize() const override { return {2100, 2970}; }
    QPoint PrinterOffset() const override { return {}; }
    QSize PrintableSize() const override { return {2000, 2800}; }
};

struct TDrawingPlotTest : ::testing::Test {
    TVectPicture Picture;
    std::vector<TVectPicture *> Previewed;
    TDrawingPlotTest()
    {
        // While the runner is active, the drawing it is given and the current plot drawing must be
        // the same object.
        TVectPicture::PlotPreviewRunner() = [this](TVectPicture &picture) {
            Previewed.push_back(TVectPicture::CurrentPlotDrawing());
            EXPECT_EQ(&picture, TVectPicture::CurrentPlotDrawing());
        };
    }
    ~TDrawingPlotTest() override
    {
        // The runner captures this fixture by address and would outlive it if it stayed installed.
        TVectPicture::PlotPreviewRunner() = nullptr;
        SetPrinterService(nullptr);
    }
};

TEST_F(TDrawingPlotTest, WithoutPrintersNothingButTheMessage)
{
    SetPrinterService(nullptr);
    bool fired = false;
    Picture.OnPlot = [&fired](TVectPicture *, bool &) { fired = true; };
    TMessageCapture capture;
    EXPECT_FALSE(Picture.Plot());
    EXPECT_EQ(capture.OnlyEntry(), 3475);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(Previewed.empty());
}

TEST_F(TDrawingPlotTest, HandlersMayTakeThePlotOver)
{
    SetPrinterService(std::make_unique<TOnePrinter>());
    const struct {
        bool EventKeepsDefault, HandlerKeepsDefault;
        size_t Previews;
    } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    // The event goes first: when it clears useDefault, neither the handler nor the preview runs,
    // yet Plot still answers true. The case {false, true, 0} therefore gives 0 handler calls and 0
    // previews.
    for (const auto &c : cases) {
        Previewed.clear();
        int handlerCalls = 0;
        Picture.OnPlot = [&c](TVectPicture *, bool &useDefault) { useDefault = c.EventKeepsDefault; };
        Picture.PlotDataPlotHandler = [&](TVectPicture *, bool &useDefault) {
            ++handlerCalls;
            useDefault = c.HandlerKeepsDefault;
        };
        EXPECT_TRUE(Picture.Plot());
        EXPECT_EQ(Previewed.size(), c.Previews);
        EXPECT_EQ(handlerCalls, c.EventKeepsDefault ? 1 : 0);
        EXPECT_EQ(TVectPicture::CurrentPlotDrawing(), nullptr);
    }
}

TEST_F(TDrawingPlotTest, TheCurrentPlotDrawingIsRestoredAfterAFailure)
{
    SetPrinterService(std::make_unique<TOnePrinter>());
    // Replaces the fixture's recording runner, so that the exception leaves Plot from the middle
    // of the preview.
    TVectPicture::PlotPreviewRunner() = [](TVectPicture &) { throw Exception(QStringLiteral("x")); };
    EXPECT_THROW(Picture.Plot(), Exception);
    EXPECT_EQ(TVectPicture::CurrentPlotDrawing(), nullptr);
}

TEST_F(TDrawingPlotTest, FormatAndPreviewFireTheirEvents)
{
    int format = 0, handler = 0, preview = 0;
    Picture.OnPlotFormat = [&format](TVectPicture *, bool &) { ++format; };
    Picture.PlotDataFormatHandler = [&handler](TVectPicture *, bool &) { ++handler; };
    Picture.OnPlotPrev = [&preview](TVectPicture *) { ++preview; };
    Picture.PlotFormat();
    Picture.OnPlotFormat = [&format](TVectPicture *, bool &useDefault) {
        ++format;
        useDefault = false;
    };
    // This time the event clears useDefault: format goes to 2 while handler stays at 1.
    Picture.PlotFormat();
    Picture.PlotPreview();
    EXPECT_EQ(format, 2);
    EXPECT_EQ(handler, 1);
    EXPECT_EQ(preview, 1);
}

} // namespace
