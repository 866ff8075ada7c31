// The icon browser and the glyph selection dialog: which files are listed, how an entry is drawn,
// the options kept in the settings, the folder check, and picking and adding glyphs. Screenshots
// of both windows are saved to $ZRG_SHOTS.
#include "MessageCapture.h"
#include "controls/UserGlyphs.h"
#include "controls/gui/dialogs/SelectIcon.h"
#include "controls/gui/files/IconBrowser.h"
#include "lib/settings/SettingsStore.h"
#include "platform/ImageList.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/gui/LookUpBoxes.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A bitmap of the size with one colour per quadrant (top-left red, top-right green, bottom-left
// white, bottom-right blue).
QImage Quadrants(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    const int h = side / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, y < h ? (x < h ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                       : (x < h ? qRgb(255, 255, 255) : qRgb(0, 0, 255)));
    return image;
}

// Writes a bitmap file, padded with zero bytes to the size asked (readers ignore the tail).
void WriteBitmap(const QString &path, const QImage &image, qint64 size = 0)
{
    ASSERT_TRUE(image.save(path, "BMP"));
    if (size > 0) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_LE(file.size(), size);
        ASSERT_TRUE(file.resize(size));
    }
}

void Shot(QWidget &widget, const char *name)
{
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget.grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

QStringList Entries(const TF_BMPViewAppl &browser)
{
    QStringList names;
    for (int i = 0; i < browser.BmpList->count(); ++i)
        names << browser.BmpList->item(i)->text();
    return names;
}

class IconBrowserTest : public ::testing::Test {
protected:
    IconBrowserTest()
    {
        // The options of earlier tests must not leak into this one.
        if (QSettings *store = SettingsStore(1))
            store->remove(QStringLiteral("F_BMPViewAppl"));
    }
    QString Folder() const { return Dir.path(); }
    QString File(const QString &name) const { return Dir.filePath(name); }
    // A browser shown over the folder.
    std::unique_ptr<TF_BMPViewAppl> Open(const QString &folder)
    {
        auto browser = std::make_unique<TF_BMPViewAppl>();
        browser->PF_Path->SetAsString(folder);
        browser->show();
        browser->ChooseFolder(folder);
        return browser;
    }
    QTemporaryDir Dir;
};

} // namespace

TEST(IconBrowserItems, PlacementOfThePicture)
{
    const struct {
        int ItemHeight, PictureHeight, Side, Dx, Dy;
    } cases[] = {
        {20, 32, 20, 0, 0}, // fills the item: flush with its left edge, no margin
        {20, 16, 16, 3, 2},
        {20, 20, 20, 0, 0},
        {40, 16, 16, 3, 12},
        {21, 20, 20, 0, 0}, // half a pixel to spare rounds to no offset at all
    };
    for (const auto &c : cases) {
        const TBmpItemPlacement p = PlaceBmpItem(c.ItemHeight, c.PictureHeight);
        EXPECT_EQ(p.Side, c.Side) << c.ItemHeight << "/" << c.PictureHeight;
        EXPECT_EQ(p.Dx, c.Dx) << c.ItemHeight << "/" << c.PictureHeight;
        EXPECT_EQ(p.Dy, c.Dy) << c.ItemHeight << "/" << c.PictureHeight;
    }
}

TEST(IconBrowserItems, NamesAndSizeTexts)
{
    EXPECT_EQ(BmpItemText(QStringLiteral("a.b.bmp"), false, false), QStringLiteral("a"));
    EXPECT_EQ(BmpItemText(QStringLiteral("a.b.bmp"), false, true), QStringLiteral("a.b.bmp"));
    EXPECT_EQ(BmpItemText(QStringLiteral("Pfeil.BMP"), true, true), QStringLiteral("pfeil.bmp"));
    EXPECT_EQ(BmpItemText(QStringLiteral("ohne"), false, false), QStringLiteral("ohne"));
    EXPECT_EQ(GlyphSizeText(16, 16), QStringLiteral(" 16x 16"));
    EXPECT_EQ(GlyphSizeText(8, 120), QStringLiteral("  8x120"));
    EXPECT_EQ(GlyphSizeText(1024, 5), QStringLiteral("1024x  5"));
}

TEST(IconBrowserItems, LongFoldersKeepTheRootAndTheLastFolder)
{
    const QFontMetrics metrics(QApplication::font());
    const QString folder = QStringLiteral("/home/planer/Projekte/Heizung/Symbole/klein");
    EXPECT_EQ(ShortenFolder(folder, metrics, 10000), folder);
    const QString shortened = ShortenFolder(folder, metrics, metrics.horizontalAdvance(QStringLiteral("/.../Symbole/klein")));
    EXPECT_EQ(shortened, QStringLiteral("/.../Symbole/klein"));
    EXPECT_TRUE(ShortenFolder(folder, metrics, 1).endsWith(QStringLiteral("/klein")));
}

TEST_F(IconBrowserTest, ListsSmallBitmapsOnlyAndNothingOfAMissingFolder)
{
    WriteBitmap(File(QStringLiteral("klein.bmp")), Quadrants(16), 4000);
    WriteBitmap(File(QStringLiteral("gross.bmp")), Quadrants(16), 4001);
    WriteBitmap(File(QStringLiteral("Gross2.BMP")), Quadrants(16));
    QFile(File(QStringLiteral("text.txt"))).open(QIODevice::WriteOnly);
    auto browser = Open(Folder());
    EXPECT_EQ(Entries(*browser), (QStringList{QStringLiteral("Gross2.BMP"), QStringLiteral("klein.bmp")}));
    EXPECT_TRUE(browser->Btn_Ok->isEnabled());
    EXPECT_EQ(browser->Label2->text(), QStringLiteral(" 16x 16"));

    // Icons only when asked for.
    QImage(16, 16, QImage::Format_ARGB32).save(File(QStringLiteral("zeichen.ico")), "ICO");
    browser->PF_ShowIcons->SetAsBoolean(true);
    browser->ReadBitmaps();
    ASSERT_TRUE(Entries(*browser).contains(QStringLiteral("zeichen.ico")));
    browser->BmpList->setCurrentRow(int(Entries(*browser).indexOf(QStringLiteral("zeichen.ico"))));
    browser->BmpListClick();
    EXPECT_EQ(browser->Label2->text(), QStringLiteral("??x??"));

    browser->ChooseFolder(File(QStringLiteral("fehlt")));
    EXPECT_EQ(browser->BmpList->count(), 0);
    EXPECT_FALSE(browser->Btn_Ok->isEnabled());
    // The process's working folder is never changed by reading.
    EXPECT_NE(QDir::currentPath(), Folder());
}

TEST_F(IconBrowserTest, EntriesShowTheirPictureAndName)
{
    WriteBitmap(File(QStringLiteral("a.gross.bmp")), Quadrants(32));
    WriteBitmap(File(QStringLiteral("b.bmp")), Quadrants(16));
    auto browser = Open(Folder());
    ASSERT_EQ(browser->BmpList->count(), 2);
    browser->PF_ShowFileName->SetAsBoolean(false);
    auto draw = [&](int index) {
        QImage canvas(60, 20, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        painter.setPen(Qt::yellow);
        browser->DrawItem(painter, index, QRect(0, 0, 60, 20));
        return canvas;
    };
    // 32 x 32 in a 20-pixel item: its top-left 20 x 20 square, unscaled, at the item's corner.
    const QImage big = draw(0);
    EXPECT_EQ(big.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(big.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(big.pixel(19, 0), qRgb(0, 255, 0));
    EXPECT_EQ(big.pixel(19, 19), qRgb(0, 0, 255));
    EXPECT_EQ(big.pixel(20, 0), qRgb(0, 0, 0));
    // 16 x 16: at dx 3, dy 2; its bottom-left colour (white) is see-through.
    const QImage small = draw(1);
    EXPECT_EQ(small.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(small.pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_EQ(small.pixel(18, 17), qRgb(0, 0, 255));
    EXPECT_EQ(small.pixel(3, 17), qRgb(0, 0, 0));
    EXPECT_EQ(small.pixel(19, 2), qRgb(0, 0, 0));

    // With names on, text appears right of the picture square only.
    browser->PF_ShowFileName->SetAsBoolean(true);
    const QImage named = draw(1);
    bool textRight = false;
    for (int x = 23; x < 60 && !textRight; ++x)
        for (int y = 0; y < 20 && !textRight; ++y)
            textRight = named.pixel(x, y) != qRgb(0, 0, 0);
    EXPECT_TRUE(textRight);

    browser->resize(499, 541);
    Shot(*browser, "icon_browser.png");
}

TEST_F(IconBrowserTest, OptionsComeBackFromTheSettings)
{
    {
        auto browser = Open(Folder());
        browser->PF_Columns->SetAsInteger(4);
        browser->PF_ItemSize->SetAsInteger(32);
        browser->PF_ShowFileName->SetAsBoolean(false);
        browser->PF_ShowFileExt->SetAsBoolean(false);
        browser->PF_LowerCase->SetAsBoolean(true);
        EXPECT_EQ(browser->BmpList->gridSize().height(), 32);
        browser->close();
    }
    auto browser = Open(Folder());
    EXPECT_EQ(browser->PF_Columns->GetAsByte(), 4);
    EXPECT_EQ(browser->PF_ItemSize->GetAsByte(), 32);
    EXPECT_FALSE(browser->PF_ShowFileName->GetAsBoolean());
    EXPECT_FALSE(browser->PF_ShowFileExt->GetAsBoolean());
    EXPECT_TRUE(browser->PF_LowerCase->GetAsBoolean());
    EXPECT_EQ(browser->PF_Path->GetAsString(), QDir::cleanPath(Folder()));
    EXPECT_EQ(browser->BmpList->gridSize().height(), 32);
    browser->close();

    // Stored undefined values fall back to two columns and 20-pixel items.
    WriteSettingByte(255, QStringLiteral("F_BMPViewAppl\\R_Options\\PF_Columns"), QStringLiteral("V"), 1);
    WriteSettingByte(255, QStringLiteral("F_BMPViewAppl\\R_Options\\PF_ItemSize"), QStringLiteral("V"), 1);
    auto fresh = std::make_unique<TF_BMPViewAppl>();
    fresh->show();
    EXPECT_EQ(fresh->PF_Columns->GetAsByte(), 2);
    EXPECT_EQ(fresh->PF_ItemSize->GetAsByte(), 20);
    EXPECT_EQ(fresh->BmpList->gridSize().height(), 20);
}

TEST_F(IconBrowserTest, TheFolderCheckNoticesNewFilesAndAFolderThatIsGone)
{
    QDir(Folder()).mkdir(QStringLiteral("sub"));
    const QString sub = File(QStringLiteral("sub"));
    WriteBitmap(sub + QStringLiteral("/eins.bmp"), Quadrants(16));
    WriteBitmap(sub + QStringLiteral("/zwei.bmp"), Quadrants(16));
    auto browser = Open(sub);
    ASSERT_EQ(browser->BmpList->count(), 2);
    EXPECT_TRUE(browser->Timer->isActive());

    WriteBitmap(sub + QStringLiteral("/drei.bmp"), Quadrants(16));
    browser->TimerTimer();
    EXPECT_EQ(Entries(*browser),
              (QStringList{QStringLiteral("drei.bmp"), QStringLiteral("eins.bmp"), QStringLiteral("zwei.bmp")}));
    EXPECT_TRUE(browser->Timer->isActive());

    // A deleted file stays until the list is read again.
    QFile::remove(sub + QStringLiteral("/eins.bmp"));
    browser->TimerTimer();
    EXPECT_EQ(browser->BmpList->count(), 3);
    browser->ReadBitmaps();
    EXPECT_EQ(browser->BmpList->count(), 2);

    // The folder goes away between two checks: nothing of it can be chosen any more.
    browser->BmpList->selectAll();
    ASSERT_TRUE(browser->Btn_Ok->isEnabled());
    ASSERT_TRUE(QDir(sub).removeRecursively());
    browser->TimerTimer();
    EXPECT_EQ(browser->BmpList->count(), 0);
    EXPECT_FALSE(browser->Btn_Ok->isEnabled());
    EXPECT_TRUE(browser->SelectedFiles().isEmpty());
}

namespace {

// An image list of n plain glyphs of distinct colours.
std::unique_ptr<TImageList> Glyphs(int n)
{
    auto list = std::make_unique<TImageList>(16, 16);
    for (int i = 0; i < n; ++i) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
        image.setPixel(0, 15, qRgb(1, 2, 3));
        list->Add(image);
    }
    return list;
}

// Answers the next modal selection dialog once it shows.
void WhenShown(std::function<void(TF_SelectIcon &)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TF_SelectIcon *>(w); dialog && dialog->isVisible()) {
                act(*dialog);
                return;
            }
        ADD_FAILURE() << "no selection dialog shown";
    });
}

} // namespace

TEST(SelectIconTest, PickingFromAnImageList)
{
    auto images = Glyphs(12);
    int index = 3;
    WhenShown([](TF_SelectIcon &dialog) {
        EXPECT_EQ(dialog.LookUpListBox->count(), 12);
        EXPECT_EQ(dialog.SelectedImage(), 3); // opens on the given index
        EXPECT_TRUE(dialog.Btn_Ok->isEnabled());
        dialog.SelectImage(7);
        Shot(dialog, "select_icon.png");
        dialog.Btn_Ok->click();
    });
    EXPECT_TRUE(SelectGlyphFromImageList(nullptr, images.get(), index));
    EXPECT_EQ(index, 7);

    WhenShown([](TF_SelectIcon &dialog) {
        dialog.SelectImage(9);
        dialog.Btn_Cancel->click();
    });
    EXPECT_FALSE(SelectGlyphFromImageList(nullptr, images.get(), index));
    EXPECT_EQ(index, 7);

    // An index beyond the entries opens on the first.
    index = 40;
    WhenShown([](TF_SelectIcon &dialog) {
        EXPECT_EQ(dialog.SelectedImage(), 0);
        dialog.Btn_Ok->click();
    });
    EXPECT_TRUE(SelectGlyphFromImageList(nullptr, images.get(), index));
    EXPECT_EQ(index, 0);
}

TEST(SelectIconTest, OverALookUpDeleteIsForUserGlyphsOnly)
{
    auto images = Glyphs(6);
    TLookUp lookUp;
    lookUp.SetImages(images.get());
    lookUp.AddNewItem(QStringLiteral("Null"), QString(), 0)->SetImageIndexValue(0);
    int index = 2;
    WhenShown([](TF_SelectIcon &dialog) {
        // The look-up's own entry stays; entries are added for the images without one.
        EXPECT_EQ(dialog.LookUpListBox->count(), 6);
        dialog.SelectImage(3);
        EXPECT_FALSE(dialog.Btn_Delete->isEnabled());
        dialog.SelectImage(4);
        EXPECT_TRUE(dialog.Btn_Delete->isEnabled());
        dialog.Btn_Ok->click();
    });
    EXPECT_TRUE(SelectGlyphFromLookUp(nullptr, &lookUp, 4, index));
    EXPECT_EQ(index, 4);
    // The given look-up is borrowed, not freed, and keeps the entries made for it.
    EXPECT_EQ(lookUp.GetCount(), 6);
}

TEST(SelectIconTest, OpenAddsTheChosenFilesAndKeepsThoseBeforeAFailure)
{
    QTemporaryDir dir;
    // The bottom-left pixel gives the see-through colour.
    QImage a(16, 16, QImage::Format_RGB32);
    a.fill(Qt::darkRed);
    a.setPixel(0, 15, qRgb(255, 0, 255));
    QImage b(16, 16, QImage::Format_RGB32);
    b.fill(Qt::darkGreen);
    b.setPixel(0, 15, qRgb(255, 0, 255));
    WriteBitmap(dir.filePath(QStringLiteral("a.bmp")), a);
    WriteBitmap(dir.filePath(QStringLiteral("b.bmp")), b);
    {
        QFile broken(dir.filePath(QStringLiteral("c.bmp")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("BM kein Bild");
    }
    auto images = Glyphs(4);
    TF_SelectIcon dialog;
    dialog.SetImageList(images.get());
    bool browserRan = false;
    dialog.RunBrowser = [&](TF_BMPViewAppl &browser) {
        browserRan = true;
        browser.show();
        browser.ChooseFolder(dir.path());
        browser.BmpList->selectAll();
        return int(mrOk);
    };
    dialog.show();
    TSilentMessageCapture boxes;
    dialog.Btn_Open->click();
    ASSERT_TRUE(browserRan);
    EXPECT_EQ(boxes.Capture.Requests.size(), 1); // the file that is no picture
    ASSERT_EQ(images->Count(), 6);
    EXPECT_EQ(DrawnGlyph(*images, 4).pixel(8, 8), QColor(Qt::darkRed).rgb());
    EXPECT_EQ(DrawnGlyph(*images, 5).pixel(8, 8), QColor(Qt::darkGreen).rgb());
    EXPECT_EQ(dialog.LookUpListBox->count(), 6);
    EXPECT_EQ(dialog.SelectedImage(), 5);

    // A browser closed without OK adds nothing.
    dialog.RunBrowser = [](TF_BMPViewAppl &) { return int(mrCancel); };
    dialog.Btn_Open->click();
    EXPECT_EQ(images->Count(), 6);
}
