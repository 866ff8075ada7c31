/*
 * Drives the producer card and the producers' series editor against a real catalogue module,
 * without a user. The base fixture puts one producer into the module's catalogue, and the derived
 * one adds two series and an open editor. Tests select an item through the catalogue, which passes
 * it on to the form set with SetItemForm, and then read the form's controls, the item's flags or
 * the stored settings. The page index of the forms lives in the user settings, so the base fixture
 * resets it before a form is built.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/producers/CatProdItem.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "catalogue/gui/CatItemContainers.h"
#include "catalogue/gui/CatProducerForms.h"
#include "catalogue/gui/CatItemEditors.h"
#include "controls/gui/edits/QXCheckBox.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/TextHelpers.h"
#include "records/record/QXDBRecord.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

// The ASSERT ends just this helper, so the calling test runs on after a null picture. Pictures go
// to the temp folder under a fixed name, and a later run overwrites them.
void SaveScreenshot(QWidget &window, const QString &name)
{
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir::temp().filePath(name + QStringLiteral(".png"))));
}

// Links opened through the program's opener, for the lifetime of the scope.
class TOpenedLinks {
public:
    // SetUrlOpener hands back the opener it replaces, which is kept for the destructor. The lambda
    // holds this object's address, so the object must stay where it was built while the opener is
    // installed. Returning true reports the link as opened, so no browser starts.
    TOpenedLinks()
    {
        FPrevious = SetUrlOpener([this](const QUrl &url) {
            Urls << url;
            return true;
        });
    }
    ~TOpenedLinks() { SetUrlOpener(std::move(FPrevious)); }
    QList<QUrl> Urls;

private:
    TUrlOpener FPrevious;
};

// Catalogue with a single producer of type 1. Its contact address and its invoice address differ
// on purpose, so a test can tell which of the two a form uses.
class CatProducerFormsTest : public ::testing::Test {
protected:
    CatProducerFormsTest()
    {
        // The forms open on their first page whatever an earlier test left.
        for (const char *form : {"F_CatProducerItem", "F_CatProducersSeriesItem"})
            WriteSettingByte(0, QLatin1String(form), QStringLiteral("TabIndex"), skUserVersion);
        Module = std::make_unique<TDM_CatProducers>();
        Module->Cat()->SetSorted(false);
        Module->Cat()->SetNotLoaded(false);
        // The tests keep this plain pointer to select the item later; the fixture hands the item
        // to the catalogue with AddItem and does not delete it.
        Producer = new TCatProdItem;
        Producer->SetTyp(1);
        Producer->SetSymbol(QStringLiteral("ACME"));
        Producer->SetDescription(QStringLiteral("Acme Heiztechnik GmbH"));
        Producer->SetD_Address(QStringLiteral("Hauptstraße 5"));
        Producer->SetD_PostCode(QStringLiteral("00-950"));
        Producer->SetD_Locality(QStringLiteral("Warszawa"));
        Producer->SetD_Phone(QStringLiteral("+48 22 123 45 67"));
        Producer->SetD_InvName(QStringLiteral("Acme Sp. z o.o."));
        Producer->SetD_InvAddress(QStringLiteral("Polna 1"));
        Producer->SetD_InvPostCode(QStringLiteral("00-001"));
        Producer->SetD_InvLocality(QStringLiteral("Kraków"));
        Module->Cat()->AddItem(Producer, true);
    }
    // The card for the producer, the record linked to it.
    std::unique_ptr<TF_CatProducerItem> Card()
    {
        // The form is registered before the selection changes, since the selection is what brings
        // the producer to the card. The card is built on the fixture's module, so it has to be
        // destroyed before the fixture; a local in the test body is.
        auto card = std::make_unique<TF_CatProducerItem>(nullptr, 2, Module.get());
        card->resize(560, 420);
        Module->Cat()->SetItemForm(card.get());
        Module->Cat()->ItemSelChange(Producer, false);
        return card;
    }
    std::unique_ptr<TDM_CatProducers> Module;
    TCatProdItem *Producer = nullptr;
};

TEST_F(CatProducerFormsTest, LinkButtonsFollowTheirEdits)
{
    auto card = Card();
    for (TQXDBEdit *edit : {card->ED_WWW, card->ED_Email, card->ED_Skype}) {
        // Pairs the edit with its button, so the same three steps run for web, mail and call
        // links.
        QPushButton *button = edit == card->ED_WWW ? card->Btn_WWW : edit == card->ED_Email ? card->Btn_Email : card->Btn_Skype;
        edit->setText(QString());
        EXPECT_FALSE(button->isEnabled()) << edit->objectName().toStdString();
        edit->setText(QStringLiteral("w"));
        EXPECT_TRUE(button->isEnabled()) << edit->objectName().toStdString();
        edit->setText(QStringLiteral("   "));
        EXPECT_FALSE(button->isEnabled()) << "blanks count as empty";
    }
    // The call button is still enabled and disabled with its edit above, although the user does
    // not see it.
    EXPECT_FALSE(card->Btn_Skype->isVisibleTo(card.get())) << "the call button is hidden";
    EXPECT_EQ(card->Btn_printCard, nullptr) << "the print button is freed";
    EXPECT_FALSE(card->Btn_ZumiShow->isVisibleTo(card.get()));
}

TEST_F(CatProducerFormsTest, WebAndMailLinksReachTheOpenerAsBuiltUrls)
{
    auto card = Card();
    TOpenedLinks links;
    card->ED_WWW->setText(QStringLiteral("www.example.com"));
    EXPECT_TRUE(card->Btn_WWWClick());
    // A text with a scheme of its own other than a web one is refused: the click returns false and
    // nothing reaches the opener.
    card->ED_WWW->setText(QStringLiteral("javascript:alert(1)"));
    EXPECT_FALSE(card->Btn_WWWClick());
    card->ED_Email->setText(QStringLiteral("biuro@example.com"));
    EXPECT_TRUE(card->Btn_EmailClick());
    // The question mark would start the query of the mailto link and add a recipient, so the text
    // is refused as an address.
    card->ED_Email->setText(QStringLiteral("a@b.pl?bcc=x@y.pl"));
    EXPECT_FALSE(card->Btn_EmailClick());
    // Four clicks leave two links, because the refused texts must not be recorded at all. Index 0
    // is therefore the web link and index 1 the mail link.
    ASSERT_EQ(links.Urls.size(), 2);
    EXPECT_EQ(links.Urls[0].toString(), QStringLiteral("http://www.example.com"));
    const QUrl mail = links.Urls[1];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("biuro@example.com"));
    // The subject is checked from both sides: the encoded link holds no raw blank, and decoding
    // the query gives the program title back unchanged.
    EXPECT_FALSE(mail.toEncoded().contains(' ')) << mail.toEncoded().constData();
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), ProgramTitle());
}

TEST_F(CatProducerFormsTest, TheCardShowsItsItemAndItsAddress)
{
    auto card = Card();
    EXPECT_EQ(card->ED_Symbol->text(), QStringLiteral("ACME"));
    EXPECT_EQ(card->ED_Locality->text(), QStringLiteral("Warszawa"));
    // The lines come from the invoice fields, not from the contact address in the edits: "Polna 1"
    // gains "ul. ", and post code and locality share a line. The phone number is the producer's
    // single one.
    EXPECT_EQ(card->AddressLines(), (QStringList{QStringLiteral("Acme Sp. z o.o."), QStringLiteral("ul. Polna 1"),
                                                 QStringLiteral("00-001 Kraków"), QStringLiteral("tel. +48 22 123 45 67")}));
    // The contact lines are captioned by their fields.
    const auto captionOf = [&card](const TQXDBEdit *edit) {
        // A caption belongs to an edit when both have the same field. A hidden label gives
        // "(hidden)" and a missing one a null string, so a failure tells the two apart.
        for (const TQXDBCaptionLabel *label : card->findChildren<TQXDBCaptionLabel *>())
            if (label->GetField() == edit->GetField())
                return label->isVisibleTo(card.get()) ? label->GetLabelText() : QStringLiteral("(hidden)");
        return QString();
    };
    const std::pair<const TQXDBEdit *, const char *> captions[] = {
        {card->ED_Address, "Straße"}, {card->ED_PostCode, "Postleitzahl"}, {card->ED_Locality, "Ort"},
        {card->ED_Phone, "Telefon"},  {card->ED_Fax, "Fax"},               {card->ED_WWW, "WWW"},
        {card->ED_Email, "E-Mail"},   {card->ED_Symbol, "Symbol"}};
    for (const auto &[edit, caption] : captions)
        EXPECT_EQ(captionOf(edit), QString::fromUtf8(caption)) << edit->objectName().toStdString();
    EXPECT_FALSE(card->ED_Producer->isVisibleTo(card.get())) << "a producer has no producer";
    // The checks above use isVisibleTo, which works on a card not yet shown. For the picture the
    // card is shown and its pending events are handled first, so that it is laid out.
    card->show();
    QApplication::processEvents();
    SaveScreenshot(*card, QStringLiteral("CatProducerCard"));
}

TEST_F(CatProducerFormsTest, ASavedTabIndexOfTwoOpensTheDocumentsPage)
{
    struct Case {
        int saved, page;
    };
    // Saved 0 opens page 0, while 1, 2 and 7 all open page 1: a number past the last page ends on
    // the last page. The documents window exists just in the cases that open page 1.
    for (const Case &c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{7, 1}}) {
        WriteSettingByte(quint8(c.saved), QStringLiteral("F_CatProducerItem"), QStringLiteral("TabIndex"), skUserVersion);
        // Built anew in each pass, after the setting is written, because the card takes its page
        // from the setting when it is constructed.
        TF_CatProducerItem card(nullptr, 2, Module.get());
        EXPECT_EQ(card.PageIndex(), c.page) << c.saved;
        EXPECT_EQ(card.DocItemsWindow() != nullptr, c.page == 1) << c.saved;
    }
}

TEST_F(CatProducerFormsTest, LeavingTheSeriesEditorOnItsDocumentsMakesTheRadiatorEditorStartThere)
{
    const QString radiator = QStringLiteral("FCatRad");
    const QString key = QStringLiteral("TabIndex");
    TF_CatProducersSeriesItem series(nullptr, 2, Module.get());
    struct Step {
        int page, radiatorBefore, radiatorAfter;
    };
    // Page 1 stores 2 for the radiator editor whatever was there. Page 0 turns a stored 2 back
    // into 0 but leaves a 1 alone, since 1 is not the documents page that this link between the
    // editors concerns.
    for (const Step &s : {Step{1, 0, 2}, Step{1, 1, 2}, Step{0, 2, 0}, Step{0, 1, 1}, Step{1, 2, 2}}) {
        WriteSettingByte(quint8(s.radiatorBefore), radiator, key, skUserVersion);
        series.QXTabSetChange(s.page);
        EXPECT_EQ(series.PageIndex(), s.page);
        // The default of 9 matches no expected value, so a setting that was not written fails the
        // check instead of passing by chance.
        EXPECT_EQ(ReadSettingByte(QStringLiteral("FCatRadSeries"), key, skUserVersion, 9), s.page);
        EXPECT_EQ(ReadSettingByte(radiator, key, skUserVersion, 9), s.radiatorAfter) << s.page << " " << s.radiatorBefore;
    }
}

// A series of the producers catalogue with the producer as its one row, shown in its editor.
class CatProducersSeriesStatusTest : public CatProducerFormsTest {
protected:
    // Runs after the base constructor, so the module and the producer already exist. Series needs
    // an order and is not removed; Other has the opposite flags, so switching between them must
    // change both boxes.
    CatProducersSeriesStatusTest()
    {
        Series = NewSeries("SERIE", true, false);
        // The row names the producer by its symbol "ACME"; through that the editor can show the
        // producer's description for the row.
        auto *row = new TSeriesItem(Series);
        row->SetSymbol(QStringLiteral("ACME"));
        Series->PutRow(0, row);
        Other = NewSeries("ANDERE", false, true);
        Editor = std::make_unique<TF_CatProducersSeriesItem>(nullptr, 2, Module.get());
        Editor->resize(520, 380);
        Module->Cat()->SetItemForm(Editor.get());
        Module->Cat()->ItemSelChange(Series, false);
        // Building the catalogue is not what the tests measure, so the mark is cleared last and a
        // later IsModified reflects the test's own actions.
        Module->Cat()->SetModified(false);
    }
    TCatSimpleSeriesItem *NewSeries(const char *symbol, bool needOrder, bool removed)
    {
        auto *series = new TCatSimpleSeriesItem;
        series->SetTyp(1);
        series->SetSymbol(QLatin1String(symbol));
        series->SetNeedOrder(needOrder);
        series->SetRemoved(removed);
        Module->Cat()->AddItem(series, true);
        return series;
    }
    // The point is given because QTest::mouseClick without one clicks the middle of the widget;
    // here it lands 8 pixels from the left edge.
    static void Click(TQXCustomExtCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
    TCatSimpleSeriesItem *Series = nullptr;
    TCatSimpleSeriesItem *Other = nullptr;
    // As a member of the derived class it is destroyed before the base's Module, on which it was
    // built.
    std::unique_ptr<TF_CatProducersSeriesItem> Editor;
};

TEST_F(CatProducersSeriesStatusTest, TheBoxesShowTheSeriesFlagsInTheirColours)
{
    struct Case {
        TCatSimpleSeriesItem *item;
        bool needOrder, removed;
    };
    // Series comes a second time to prove that colours and ticks left by Other are taken back.
    for (const Case &c : {Case{Series, true, false}, Case{Other, false, true}, Case{Series, true, false}}) {
        Module->Cat()->ItemSelChange(c.item, false);
        const std::string at = c.item->GetSymbol().toStdString();
        EXPECT_EQ(Editor->CB_NeedOrder->Checked(), c.needOrder) << at;
        EXPECT_EQ(Editor->CB_NeedOrder->Color, c.needOrder ? KColorFuchsia : KColorBtnFace) << at;
        EXPECT_EQ(Editor->CB_Removed->Checked(), c.removed) << at;
        EXPECT_EQ(Editor->CB_Removed->Color, c.removed ? KColorRed : KColorBtnFace) << at;
    }
    EXPECT_TRUE(Series->GetNeedOrder());
    EXPECT_TRUE(Other->GetRemoved());
    EXPECT_FALSE(Module->Cat()->IsModified()) << "showing an item changes nothing";
}

TEST_F(CatProducersSeriesStatusTest, AClickSetsTheFlagAndPaintsTheClickedBox)
{
    struct Step {
        bool removedBox;
        bool needOrder, removed;
        qint32 needOrderColor, removedColor;
    };
    // The steps build on each other from "needs order, not removed". Clicking Removed gives
    // true/true, clicking NeedOrder gives false/true, and two more clicks lead back to the start.
    // Changing their order changes the expected values.
    const Step steps[] = {{true, true, true, KColorFuchsia, KColorRed},
                          {false, false, true, KColorBtnFace, KColorRed},
                          {true, false, false, KColorBtnFace, KColorBtnFace},
                          {false, true, false, KColorFuchsia, KColorBtnFace}};
    int n = 0;
    for (const Step &s : steps) {
        Click(s.removedBox ? Editor->CB_Removed : Editor->CB_NeedOrder);
        EXPECT_EQ(Series->GetNeedOrder(), s.needOrder) << n;
        EXPECT_EQ(Series->GetRemoved(), s.removed) << n;
        EXPECT_EQ(Editor->CB_NeedOrder->Color, s.needOrderColor) << n;
        EXPECT_EQ(Editor->CB_Removed->Color, s.removedColor) << n;
        ++n;
    }
    // The flags are back at their first values by now, yet the catalogue stays marked: the mark
    // records that edits took place, not a difference.
    EXPECT_TRUE(Module->Cat()->IsModified());
    EXPECT_FALSE(Other->GetNeedOrder()) << "only the shown series changes";
}

TEST_F(CatProducersSeriesStatusTest, ReadOnlyOrMissingItemsKeepTheirFlags)
{
    // Locks the fields of the record before Other is shown, so the click meets a read-only flag.
    // Flag, tick, colour and the catalogue's mark must all stay as they were.
    Module->R_CatItem()->SetFieldsReadOnly(true, true);
    Module->Cat()->ItemSelChange(Other, false);
    Click(Editor->CB_Removed);
    EXPECT_TRUE(Other->GetRemoved());
    EXPECT_TRUE(Editor->CB_Removed->Checked());
    EXPECT_EQ(Editor->CB_Removed->Color, KColorRed);
    EXPECT_FALSE(Module->Cat()->IsModified());

    // Unlocked again first, so the disabled boxes below are due to the missing item and not to the
    // read-only state.
    Module->R_CatItem()->SetFieldsReadOnly(false, true);
    Module->Cat()->ItemSelChange(nullptr, false);
    Editor->ItemSelChange(nullptr, nullptr, false);
    for (TQXExtCheckBox *box : {Editor->CB_NeedOrder, Editor->CB_Removed}) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_FALSE(box->Checked()) << box->objectName().toStdString();
        EXPECT_EQ(box->Color, KColorBtnFace) << box->objectName().toStdString();
    }
}

TEST_F(CatProducersSeriesStatusTest, TheCurrentRowShowsItsItem)
{
    ASSERT_EQ(Editor->T_SerieItems->GetRowCount(), 1);
    // The handler is called by hand, as no user enters the cell; it makes row 0 current and fills
    // the row's edits.
    Editor->T_SerieItems->OnCellEnter(Editor->T_SerieItems, 0, 0);
    EXPECT_EQ(Editor->ED_Symbol0->text(), QStringLiteral("ACME"));
    EXPECT_EQ(Editor->MB_Description0->toPlainText(), QStringLiteral("Acme Heiztechnik GmbH"));
    EXPECT_TRUE(Editor->CB_SeriesVisible->Checked());
    Module->Cat()->ItemSelChange(Other, false);
    // Other was given no rows, so the row edits must be emptied too and not keep the producer of
    // the series shown before.
    EXPECT_EQ(Editor->T_SerieItems->GetRowCount(), 0);
    EXPECT_TRUE(Editor->ED_Symbol0->text().isEmpty()) << "no row, no row item";
    Module->Cat()->ItemSelChange(Series, false);
    Editor->T_SerieItems->OnCellEnter(Editor->T_SerieItems, 0, 0);
    // Sets the flag before the picture is taken, so the picture shows both boxes in their signal
    // colours.
    Click(Editor->CB_Removed);
    Editor->show();
    QApplication::processEvents();
    SaveScreenshot(*Editor, QStringLiteral("CatProducersSeriesItem"));
}

TEST_F(CatProducerFormsTest, TheProducerCardOpensInTheInformationWindow)
{
    // Registers the editors with the module, so that the information window can find one for a
    // producer and one for a series.
    InstallProducerItemForms(*Module);
    auto *series = new TCatSimpleSeriesItem;
    series->SetTyp(1);
    series->SetSymbol(QStringLiteral("SERIE"));
    Module->Cat()->AddItem(series, true);
    QStringList shown;
    // Queued before the call, because ShowProducerInfo returns once its window is closed. The
    // timer fires in that window's event loop, notes the class of the editor inside and presses
    // Close, which lets the call return.
    QTimer::singleShot(0, [&shown] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<TF_CatItemInfoContainer *>(w); c && c->isVisible()) {
                shown << QString::fromLatin1(c->Editor()->metaObject()->className());
                SaveScreenshot(*c, QStringLiteral("CatItemInfoContainerProducer"));
                c->Btn_Close->click();
            }
    });
    EXPECT_TRUE(Module->ShowProducerInfo(nullptr, QStringLiteral("ACME")));
    // The first timer was a single shot and is used up, so the window of the series needs its own.
    QTimer::singleShot(0, [&shown] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<TF_CatItemInfoContainer *>(w); c && c->isVisible()) {
                shown << QString::fromLatin1(c->Editor()->metaObject()->className());
                SaveScreenshot(*c, QStringLiteral("CatItemInfoContainerSeries"));
                c->Btn_Close->click();
            }
    });
    series->ShowInfo(nullptr);
    // Proves both the editor chosen for each kind of item and that both windows really appeared,
    // in this order; a window not found would leave its name out.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("TF_CatProducerItem"), QStringLiteral("TF_CatProducersSeriesItem")}));
}

} // namespace
