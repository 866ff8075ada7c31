// The item window of the documents catalogue and the help buttons of its document fields.
#include "TestSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/documents/CatDocModule.h"
#include "catalogue/gui/CatDocItemForm.h"
#include "catalogue/gui/CatItemForm.h"
#include "catalogue/modules/CatDlg.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "lib/collections/ObjectCollection.h"
#include "records/fields/StringFields.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>

namespace {

// A selection window that answers a fixed symbol (none: cancelled).
class TAnsweringDlg : public TCatDlg {
public:
    QString Answer;
    QStringList Asked;

protected:
    bool ShowSimple(const QString &symbol, QString &result) override { return Answer2(symbol, result); }
    bool ShowExtended(const QString &symbol, QString &result) override { return Answer2(symbol, result); }

private:
    // A cancelled run still writes result, namely the start symbol, and signals the cancel by
    // returning false. An empty Answer therefore can't stand for choosing an empty symbol.
    bool Answer2(const QString &symbol, QString &result)
    {
        Asked << symbol;
        result = Answer.isEmpty() ? symbol : Answer;
        return !Answer.isEmpty();
    }
};

TDocItem *NewDoc(const char *caption, const char *file)
{
    auto *doc = new TDocItem;
    doc->SetCaption(QString::fromUtf8(caption));
    doc->SetFileName(QString::fromUtf8(file));
    doc->SetVisible(true);
    return doc;
}

class CatDocItemFormTest : public ::testing::Test {
protected:
    CatDocItemFormTest()
    {
        RegisterCatalogueClasses();
        InstallCatDocForms(Module);
        Module.Cat()->SetSorted(false);
        // Dlg is declared before Module, so it is destroyed after it and the pointer handed over
        // here stays valid for as long as Module lives.
        Module.Cat()->SetSelectCatDlg(&Dlg);
        Sheets = new TCatDocViewerItem;
        Sheets->SetSymbol(QStringLiteral("KARTY"));
        Sheets->AddDocItem(NewDoc("Karta katalogowa", "a/karta.pdf"));
        Sheets->AddDocItem(NewDoc("Instrukcja", "a/instrukcja.pdf"));
        Module.Cat()->AddItem(Sheets, true);
        Entry = new TCatDocItem;
        Entry->SetSymbol(QStringLiteral("LEER"));
        Module.Cat()->AddItem(Entry, true);
        Module.Cat()->SetNotLoaded(false);
    }
    // The handler returns the window through the reference form. No window, or one of another
    // class, gives nullptr and leaves the catalogue's item form as it is. The test that opens a
    // window has to detach and delete it.
    TF_CatDocItem *OpenWindow(TCatItem *item)
    {
        QObject *form = nullptr;
        Module.Cat()->OnGetFormEx(nullptr, 1, form, item);
        auto *window = qobject_cast<TF_CatDocItem *>(form);
        if (window)
            Module.Cat()->SetItemForm(window);
        return window;
    }
    // Gives an empty list also when docs is null or has no LB_Docs child, so an empty result means
    // something only after a filled one was seen.
    static QStringList Listed(const QWidget *docs)
    {
        QStringList captions;
        if (const auto *list = docs ? docs->findChild<QListWidget *>(QStringLiteral("LB_Docs")) : nullptr)
            for (int i = 0; i < list->count(); ++i)
                captions << list->item(i)->text();
        return captions;
    }
    TAnsweringDlg Dlg;
    TDM_CatDoc Module;
    TCatDocViewerItem *Sheets = nullptr;
    TCatDocItem *Entry = nullptr;
};

} // namespace

TEST_F(CatDocItemFormTest, TheWindowShowsTheEntryAndItsDocumentsBelowTheType)
{
    TF_CatDocItem *window = OpenWindow(Sheets);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Informacja o dokumentacji"));
    // Other items of the catalogue framework get no window here.
    TCatItem plain;
    // Starts as the real window, so the nullptr check proves that the handler resets the reference
    // for an item it does not serve.
    QObject *none = window;
    Module.Cat()->OnGetFormEx(nullptr, 1, none, &plain);
    EXPECT_EQ(none, nullptr);

    window->resize(520, 420);
    window->show();
    Module.Cat()->ItemSelChange(Sheets, false);
    QApplication::processEvents();
    EXPECT_EQ(window->ED_Symbol->text(), QStringLiteral("KARTY"));
    QWidget *docs = window->DocItemsWindow();
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(Listed(docs), (QStringList{"Karta katalogowa", "Instrukcja"}));
    // The memo and the type reach 4 pixels before the right edge; the documents start 4 pixels
    // below the type and fill the rest with 4-pixel margins.
    EXPECT_EQ(window->MB_Description->geometry().right() + 1, window->width() - 4);
    // QRect::right() is left + width - 1, hence the + 1: at a window width of 520 the edge must be
    // 516, so right() is 515. The same holds for bottom().
    EXPECT_EQ(window->CB_Typ->geometry().right() + 1, window->width() - 4);
    EXPECT_EQ(docs->y(), window->CB_Typ->geometry().bottom() + 1 + 4);
    EXPECT_EQ(docs->geometry().bottom() + 1, window->height() - 4);
    const QPixmap picture = window->grab();
    // Fails if the picture can't be written to the temp directory; its content is not compared
    // with anything.
    EXPECT_TRUE(picture.save(QDir::temp().filePath(QStringLiteral("CatDocItem.png"))));

    // Another entry: its (no) documents replace the list; a wider window stretches along.
    Module.Cat()->ItemSelChange(Entry, false);
    EXPECT_EQ(window->ED_Symbol->text(), QStringLiteral("LEER"));
    EXPECT_TRUE(Listed(docs).isEmpty());
    window->resize(700, 420);
    QApplication::processEvents();
    EXPECT_EQ(window->CB_Typ->geometry().right() + 1, 700 - 4);
    EXPECT_EQ(docs->width(), 700 - 8);
    // The catalogue must let go of the window before it is deleted, or it would keep a dangling
    // pointer.
    Module.Cat()->SetItemForm(nullptr);
    delete window;
}

TEST_F(CatDocItemFormTest, TheCaptionsHelpLinksTheDocumentToAChosenEntry)
{
    const struct {
        const char *answer;
        const char *expected; // nullptr: the caption is left as it was
    } cases[] = {{"KARTY", "<KARTY>"}, {"  LEER ", "<LEER>"}, {"", nullptr}};
    for (const auto &c : cases) {
        Dlg.Answer = QString::fromUtf8(c.answer);
        // Shows whether the callback ran at all: after a cancel the text must still be this one.
        QString set = QStringLiteral("unchanged");
        ASSERT_TRUE(bool(Module.PF_Caption->OnHelp));
        Module.PF_Caption->OnHelp(nullptr, [&set](const QString &text) { set = text; }, QStringLiteral("Titel"));
        EXPECT_EQ(set, c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("unchanged")) << c.answer;
        // For an index out of range value() gives an empty string, so a help button that asked
        // nothing fails the comparison instead of breaking the list access.
        EXPECT_EQ(Dlg.Asked.value(Dlg.Asked.size() - 1), QStringLiteral("Titel"));
    }
    // A document with such a caption stands for the entry.
    SetDM_CatDoc(&Module);
    TDocItem link;
    // Blanks and case must not matter: the caption built from karty has to lead to Sheets, whose
    // symbol is KARTY.
    link.SetCaption(TDM_CatDoc::DocLinkCaption(QStringLiteral(" karty ")));
    EXPECT_EQ(link.GetCatItem(), Sheets);
    // Module belongs to the fixture and ends with the test, so it must not stay registered.
    SetDM_CatDoc(nullptr);
}
