// The program's HTML help: a context opens the start page at its anchor in the browser; a missing
// help file is reported and nothing is opened.
#include "MessageCapture.h"
#include "app/gui/HtmlHelp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HtmlHelpTest : public ::testing::Test {
protected:
    HtmlHelpTest() : FSavedFolder(HelpFolder()), FSavedOpener(HelpUrlOpener())
    {
        HelpUrlOpener() = [this](const QUrl &url) {
            Opened.append(url);
            return true;
        };
    }
    ~HtmlHelpTest() override
    {
        SetHelpFolder(FSavedFolder);
        HelpUrlOpener() = FSavedOpener;
    }
    QList<QUrl> Opened;
    QTemporaryDir Dir;

private:
    QString FSavedFolder;
    std::function<bool(const QUrl &)> FSavedOpener;
};

} // namespace

TEST_F(HtmlHelpTest, AContextOpensTheStartPageAtItsAnchor)
{
    SetHelpFolder(Dir.path());
    QFile page(Dir.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
    page.close();

    EXPECT_TRUE(ShowHelpContext(62400));
    EXPECT_TRUE(ShowHelpContext(0));
    ASSERT_EQ(Opened.size(), 2);
    EXPECT_EQ(Opened[0].toLocalFile(), page.fileName());
    EXPECT_EQ(Opened[0].fragment(), QStringLiteral("hc62400"));
    EXPECT_FALSE(Opened[1].hasFragment());
}

TEST_F(HtmlHelpTest, AMissingHelpFileIsReportedAndNothingOpens)
{
    SetHelpFolder(Dir.filePath(QStringLiteral("fehlt")));
    TSilentMessageCapture boxes;
    EXPECT_FALSE(ShowHelpContext(62090));
    EXPECT_TRUE(Opened.isEmpty());
    ASSERT_EQ(boxes.Capture.Requests.size(), 1);
    EXPECT_EQ(boxes.Capture.Requests[0].Number, 519920);
    EXPECT_TRUE(boxes.Capture.Requests[0].Text.contains(QStringLiteral("fehlt/index.html")));
}
