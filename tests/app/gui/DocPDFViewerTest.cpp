/*
 * Drives a documentation window through its tree and checks which PDF page, message and buttons
 * appear. For each test the fixture writes a three-page PDF and a 100-byte file that is no PDF to
 * a temporary folder, then lists them as three entries under one group. Show() hands that list to
 * the window and has to run before Select(), which looks entries up by caption. Loading can finish
 * after the selection returns, so the tests mostly poll for the loaded file, page or widget before
 * comparing the rest. The documentation folder and the download flag live outside the window, so
 * they are set before it is shown.
 */
#include "LocalHttpsServer.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "app/DocDownload.h"
#include "app/gui/DocItems.h"
#include "app/gui/DocPDFViewer.h"
#include "catalogue/documents/CatDocItems.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/settings/InternetSettings.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A PDF of the pages, each with its title written large.
QByteArray MakePdf(const QStringList &pages)
{
    QByteArray bytes;
    {
        // The inner scope destroys painter, writer and buffer in that order, which finishes the
        // PDF; only then is the byte array complete enough to return.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A5));
        // At 72 dpi one unit is one point, so the coordinates below are points on an A5 page of
        // about 420 by 595.
        writer.setResolution(72);
        QPainter painter(&writer);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // The painter already starts on a first page; calling newPage() for index 0 as well
            // would put a blank page in front and shift every page number the tests expect.
            if (i > 0)
                writer.newPage();
            QFont font = painter.font();
            font.setPointSize(28);
            painter.setFont(font);
            painter.drawRect(20, 20, 380, 540);
            painter.drawText(QRect(20, 40, 380, 80), Qt::AlignCenter, pages[i]);
        }
    }
    return bytes;
}

// Level 0 makes a group node and level 1 an entry beneath it. Pages is text such as "2-3", whose
// first number is the page the viewer opens at; left empty, the document opens at page 1.
TDocItem *NewDoc(const QString &caption, qint32 level, const QString &file = {}, const QString &pages = {})
{
    auto *doc = new TDocItem();
    doc->SetCaption(caption);
    doc->SetLevel(level);
    doc->SetFileName(file);
    doc->SetPages(pages);
    return doc;
}

class DocPDFViewerTest : public TempDirTest {
protected:
    DocPDFViewerTest()
        : ConfigFolder(InternetConfigFolder(), Dir.path()),
          State(DocBrowserState(), TDocBrowserState{false, true, false})
    {
        // The trailing slash matters, because file names are appended to Folder directly.
        Folder = Path(QStringLiteral("Documentation/"));
        // Has to precede the Write() calls: opening a QFile does not create missing directories.
        QDir().mkpath(Folder + QStringLiteral("prod"));
        SetSharedDocumentationFolder(Folder);
        Pdf = MakePdf({QStringLiteral("Seite 1"), QStringLiteral("Seite 2 – Datenblatt"), QStringLiteral("Seite 3 – Montage")});
        Write(QStringLiteral("prod/karta.pdf"), Pdf);
        // The file exists but holds no PDF, which separates "unusable" from "missing" in the tests
        // below.
        Write(QStringLiteral("prod/klein.pdf"), QByteArray(100, 'x'));
        Docs.Add(NewDoc(QStringLiteral("Heizkörper HK-1"), 0));
        Docs.Add(NewDoc(QStringLiteral("Datenblatt"), 1, QStringLiteral(":prod\\karta.pdf"), QStringLiteral("2-3")));
        Docs.Add(NewDoc(QStringLiteral("Montage"), 1, QStringLiteral(":prod\\karta.pdf"), QStringLiteral("3")));
        Docs.Add(NewDoc(QStringLiteral("Preisliste"), 1, QStringLiteral(":prod\\klein.pdf")));
        Window.resize(760, 520);
    }
    // Runs before the members are destroyed, and clears the shared folder so that it does not keep
    // naming this test's temporary directory.
    ~DocPDFViewerTest() override { SetSharedDocumentationFolder(QString()); }

    void Write(const QString &name, const QByteArray &bytes)
    {
        QFile file(Folder + name);
        // A failed assertion leaves only Write(); the constructor calling it carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    TF_DocPDFViewer &Browser() { return *Window.DocViewer; }
    void Show()
    {
        Window.SetDocItems(&Docs);
        Window.show();
        QTRY_VERIFY(Browser().LoadedFile().endsWith(QStringLiteral("karta.pdf")));
    }
    void Select(const QString &caption)
    {
        const auto found = Browser().PdfTreeView->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        // Captions have to be unique in the whole tree, groups included; the check also guards
        // first() against an empty result.
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        Browser().PdfTreeView->setCurrentItem(found.first());
    }
    // Visibility is judged relative to the window, so the answer does not depend on the window
    // itself being on screen.
    bool Shows(QWidget *w) { return w->isVisibleTo(&Window); }

    QString Folder;
    QByteArray Pdf;
    TScopedValue<QString> ConfigFolder;
    TScopedValue<TDocBrowserState> State;
    // Declared before Window so that it is destroyed after it; the window is given a pointer to
    // this list.
    TObjectCollection Docs{0, &TDocItem::StaticClass()};
    TF_DocItems Window;
};

} // namespace

TEST_F(DocPDFViewerTest, TheFirstDocumentShowsAtThePageOfItsEntry)
{
    Show();
    EXPECT_EQ(Browser().PdfTreeView->currentItem()->text(0), QStringLiteral("Datenblatt"));
    EXPECT_TRUE(Shows(Browser().Viewer));
    EXPECT_FALSE(Shows(Browser().L_NoDocMsg));
    // The entry's range is "2-3", so page 2 is expected although the file has three pages.
    EXPECT_EQ(Browser().ViewerPage(), 2);

    Select(QStringLiteral("Montage"));
    // Both entries use karta.pdf, so the loaded file name cannot signal the change; the page going
    // from 2 to 3 does.
    QTRY_COMPARE(Browser().ViewerPage(), 3);
    EXPECT_EQ(Browser().SelectedDoc()->GetCaption(), QStringLiteral("Montage"));

    // A group node only expands: the document stays.
    QTreeWidgetItem *group = Browser().PdfTreeView->topLevelItem(0);
    // Collapsed first, so that the expansion checked below can only come from the selection.
    group->setExpanded(false);
    Select(QStringLiteral("Heizkörper HK-1"));
    EXPECT_TRUE(group->isExpanded());
    // Nothing should change here, so there is no condition to poll; the pause gives a delayed load
    // time to show up.
    QTest::qWait(150);
    EXPECT_EQ(Browser().SelectedDoc()->GetCaption(), QStringLiteral("Montage"));
    EXPECT_EQ(Browser().ViewerPage(), 3);
    EXPECT_TRUE(Shows(Browser().Viewer));

    QDir().mkpath(QStringLiteral("/tmp/iss97"));
    Window.grab().save(QStringLiteral("/tmp/iss97/browser.png"));
}

TEST_F(DocPDFViewerTest, ADocumentLoadsBehindANoteThatGoesWhenItIsShown)
{
    // What the window shows while the viewer's document is loading.
    QStringList notes;
    // Connected before Show() so that the first load is caught, and sampled inside the signal
    // because the note is gone once loading ends.
    QObject::connect(Browser().Document, &QPdfDocument::statusChanged, &Window, [this, &notes](QPdfDocument::Status status) {
        if (status != QPdfDocument::Status::Loading)
            return;
        const auto *note = Browser().P_Pdf->findChild<QLabel *>(QStringLiteral("P_Loading"));
        notes << (note && note->isVisible() ? note->text() : QStringLiteral("none"));
    });
    Show();
    // Without this an empty list would pass the loop below unchecked.
    ASSERT_FALSE(notes.isEmpty());
    for (const QString &note : std::as_const(notes))
        EXPECT_EQ(note, QStringLiteral("Dokumente werden geladen"));
    EXPECT_EQ(Browser().P_Pdf->findChild<QLabel *>(QStringLiteral("P_Loading")), nullptr);
    EXPECT_TRUE(Shows(Browser().Viewer));
    // A file without a usable document loads nothing and shows no note.
    notes.clear();
    Select(QStringLiteral("Preisliste"));
    QTRY_VERIFY(Shows(Browser().L_NoDocMsg));
    EXPECT_TRUE(notes.isEmpty());
}

TEST_F(DocPDFViewerTest, ATinyFileShowsNoDocumentationAndOffersTheDownloadOnlyWhenAvailable)
{
    for (bool available : {false, true}) {
        DocBrowserState().DownloadAvailable = available;
        // Only the first pass shows the window; the second starts from karta.pdf, where the first
        // one ended.
        if (!Window.isVisible())
            Show();
        Select(QStringLiteral("Preisliste"));
        // The file name is recorded even when the file turns out to be unusable, so it can serve
        // as the signal here.
        QTRY_VERIFY(Browser().LoadedFile().endsWith(QStringLiteral("klein.pdf")));
        EXPECT_FALSE(Shows(Browser().Viewer)) << available;
        EXPECT_TRUE(Shows(Browser().L_NoDocMsg)) << available;
        EXPECT_EQ(Browser().L_NoDocMsg->text(), QStringLiteral("Brak dokumentacji."));
        EXPECT_EQ(Shows(Browser().Btn_LoadFromServer), available);
        EXPECT_EQ(Shows(Browser().cb_AutoDownload), available);
        EXPECT_EQ(Shows(Browser().SB_AutoDownloadOn), available);
        // Moving away makes the next selection of "Preisliste" a real change; setting the current
        // item again would emit nothing.
        Select(QStringLiteral("Datenblatt"));
        QTRY_VERIFY(Browser().LoadedFile().endsWith(QStringLiteral("karta.pdf")));
        EXPECT_FALSE(Shows(Browser().L_NoDocMsg));
        EXPECT_FALSE(Shows(Browser().Btn_LoadFromServer));
    }
    if (QTest::currentTestFailed())
        return;
    DocBrowserState().DownloadAvailable = true;
    Select(QStringLiteral("Preisliste"));
    QTRY_VERIFY(Shows(Browser().Btn_LoadFromServer));
    Window.grab().save(QStringLiteral("/tmp/iss97/nodoc.png"));
}

TEST_F(DocPDFViewerTest, TheDownloadButtonFetchesTheDocumentAndShowsIt)
{
    TLocalHttpsServer server;
    if (!LocalHttpsAvailable() || !server.IsListening())
        GTEST_SKIP() << "no local HTTPS server (openssl missing)";
    QFile ini(Path(QStringLiteral("config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[online]\nDocServer=%1\n").arg(server.Host()).toUtf8());
    // Closing flushes the text to disk before InitDocDownload() reads the server setting.
    ini.close();
    InitDocDownload();
    ASSERT_TRUE(DocBrowserState().DownloadAvailable);
    // The path below "documentation" mirrors the local one: prod/klein.pdf here replaces the
    // 100-byte file of that name.
    server.Answers[QStringLiteral("/download/dk/documentation/prod/klein.pdf")] = THttpAnswer{200, Pdf, {}};
    server.Answers[QStringLiteral("/download/dk/documentation/prod/description.txt")] = THttpAnswer{200, "Produkte", {}};
    Show();
    Select(QStringLiteral("Preisliste"));
    QTRY_VERIFY(Shows(Browser().Btn_LoadFromServer));
    TMessageCapture messages;
    Browser().Btn_LoadFromServer->click();
    // These checks do not poll, so the download and the reload have to be complete when click()
    // returns.
    EXPECT_TRUE(messages.Requests.isEmpty()) << messages.LastText().toStdString();
    EXPECT_TRUE(Shows(Browser().Viewer));
    EXPECT_FALSE(Shows(Browser().Btn_LoadFromServer));
    EXPECT_EQ(Browser().ViewerPage(), 1);
    EXPECT_TRUE(IsUsableDocFile(Folder + QStringLiteral("prod/klein.pdf")));

    // An error page in place of the document is deleted, reported, and the message stays.
    server.Answers[QStringLiteral("/download/dk/documentation/prod/karta.pdf")] =
        THttpAnswer{200, QByteArray(80, 'e'), {}};
    // With the local copy gone, selecting "Montage" offers the download. The server then answers
    // 200 with 80 bytes that are no PDF, so the status alone does not reveal the failure.
    QFile::remove(Folder + QStringLiteral("prod/karta.pdf"));
    Select(QStringLiteral("Montage"));
    QTRY_VERIFY(Shows(Browser().Btn_LoadFromServer));
    Browser().Btn_LoadFromServer->click();
    // The first download left no message, so the single request counted here belongs to this
    // click.
    ASSERT_EQ(messages.Requests.size(), 1);
    EXPECT_EQ(messages.Requests[0].Number, 69022);
    EXPECT_FALSE(QFile::exists(Folder + QStringLiteral("prod/karta.pdf")));
    EXPECT_TRUE(Shows(Browser().L_NoDocMsg));
}
