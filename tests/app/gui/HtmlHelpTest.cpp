// The program's HTML help: a context opens the start page at its anchor in the browser; a missing
// help file is reported and nothing is opened.
#include "MessageCapture.h"
#include "app/gui/HtmlHelp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    EXPECT_EQ(Opened[0].fragment(), QStringLiteral("hc-symbole"));
    EXPECT_FALSE(Opened[1].hasFragment());
    // A context of no topic opens the start page at its top.
    EXPECT_FALSE(HelpContextUrl(7).hasFragment());
}

namespace {
// The help page shipped beside the program.
QString ShippedHelpPage()
{
    QFile page(QFileInfo(QStringLiteral(ZRG_PROGRAM_FILE)).dir().filePath(QStringLiteral("Hilfe/index.html")));
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}
} // namespace

// Every context that a window or command of the program sets leads to a section of the shipped
// help page: the links built and the page's anchors agree.
TEST(HtmlHelpTopicsTest, EveryContextTheWindowsSetLandsOnAnAnchorOfTheShippedPage)
{
    const QString page = ShippedHelpPage();
    ASSERT_FALSE(page.isEmpty());
    for (const QString &topic : HelpTopics())
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(topic))) << topic.toStdString();
    const struct {
        int Context;
        const char *Topic;
    } cases[] = {
        {100, "hc-berechnung"},    {62680, "hc-berechnung"},  {62685, "hc-berechnung"},
        {1110, "hc-projekt"},      {1120, "hc-projekt"},      {1130, "hc-projekt"},
        {1140, "hc-projekt"},      {1240, "hc-projekt"},      {1250, "hc-projekt"},
        {2050, "hc-kataloge"},     {2052, "hc-kataloge"},     {2057, "hc-kataloge"},
        {62140, "hc-kataloge"},    {62160, "hc-kataloge"},    {3320, "hc-programm"},
        {3500, "hc-programm"},     {3520, "hc-programm"},     {3560, "hc-programm"},
        {62010, "hc-drucken"},     {62020, "hc-drucken"},     {62030, "hc-drucken"},
        {62040, "hc-drucken"},     {62050, "hc-drucken"},     {62051, "hc-drucken"},
        {62060, "hc-tabellen"},    {62070, "hc-tabellen"},    {62100, "hc-tabellen"},
        {62110, "hc-tabellen"},    {62620, "hc-tabellen"},    {62090, "hc-symbole"},
        {62400, "hc-symbole"},     {62180, "hc-zeichnung"},   {62190, "hc-zeichnung"},
        {62220, "hc-zeichnung"},   {62230, "hc-zeichnung"},   {62240, "hc-zeichnung"},
        {62320, "hc-einstellungen"}, {50011, "hc-ergebnisse"}, {50012, "hc-ergebnisse"},
        {50050, "hc-ergebnisse"},  {100000, "hc-ergebnisse"},
    };
    for (const auto &c : cases) {
        const QUrl url = HelpContextUrl(c.Context);
        EXPECT_EQ(url.fragment(), QString::fromLatin1(c.Topic)) << c.Context;
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(url.fragment()))) << c.Context;
    }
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
