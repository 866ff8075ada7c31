/*
 * Tests what the text edits have in common: checks on leaving, inserted and replaced text,
 * buttons, keys, help, the frame and the context menu. Widgets are driven by simulated events or
 * by calling DoEnter and DoExit; a failed check shows in TextValid, colour and hint, while the
 * text stays. Text from outside comes in through InsertText or a TSetTextEvent handler, and the
 * pull-down and help events receive such a handler too. TKindEdit selects the value kind that a
 * plain edit is checked as.
 */
#include "controls/gui/edits/NumEdit.h"
#include "lib/text/NumberedTexts.h"
#include "MessageCapture.h"
#include "records/lookups/LookUp.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

void SaveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// An edit of a given value kind.
class TKindEdit : public TQXEdit {
public:
    // The base constructor runs before Kind is set, so it cannot see the kind given here.
    explicit TKindEdit(int kind, QWidget *parent = nullptr) : TQXEdit(parent), Kind(kind) {}
    int GetValueKind() const override { return Kind; }
    int Kind;
};

TEST(QXEditTest, LookUpEditLeftWithAnUnknownCaptionTurnsRed)
{
    // Declared before the edits that point to it, so that it outlives them.
    TLookUp lookUp;
    lookUp.AddNewItem(QStringLiteral("Kupfer"), QStringLiteral("CU"), 1);
    lookUp.AddNewItem(QStringLiteral("Stahl"), QStringLiteral("ST"), 2);
    TKindEdit edit(11);
    edit.SetLookUp(&lookUp);
    edit.SetSavedHint(QStringLiteral("Werkstoff"));
    struct TCase {
        const char *Text;
        bool Valid;
    };
    for (const TCase &c : {TCase{"Stahl", true}, TCase{"", true}, TCase{"Messing", false}}) {
        edit.DoEnter();
        edit.setText(QString::fromUtf8(c.Text));
        edit.DoExit();
        EXPECT_EQ(edit.TextValid(), c.Valid) << c.Text;
        if (c.Valid) {
            EXPECT_EQ(edit.Hint(), QStringLiteral("Werkstoff"));
            EXPECT_EQ(edit.Color(), qint32(0xFF000005));
        } else {
            EXPECT_EQ(edit.Color(), 255);
            // The explanation is put in front of the saved hint, on a line of its own, so the
            // usual hint is not lost.
            EXPECT_EQ(edit.Hint(), LoadNumberedTextFmt(3131, {QStringLiteral("Messing")}) +
                                       QStringLiteral("\r\nWerkstoff"));
            EXPECT_EQ(edit.text(), QStringLiteral("Messing"));
        }
    }
    // A string edit accepts any text unless it must be one of the captions.
    TKindEdit text(1);
    text.SetLookUp(&lookUp);
    text.setText(QStringLiteral("Messing"));
    text.DoExit();
    EXPECT_TRUE(text.TextValid());
    // The text is not set again: the second DoExit judges the same Messing, and the flag alone
    // turns it into a failure.
    text.OnlyLookUpText = true;
    text.DoExit();
    EXPECT_FALSE(text.TextValid());
}

TEST(QXEditTest, LogicalTextsAreWrittenAsThePairHasThem)
{
    struct TCase {
        const char *Text;
        bool Required;
        bool Valid;
        const char *Shown;
    };
    // A recognised word is rewritten in the spelling of the pair, so wahr becomes WAHR; an unknown
    // word fails and stays as typed. Empty text fails only when Required is set.
    const TCase cases[] = {
        {"wahr", false, true, "WAHR"}, {"falsch", false, true, "FALSCH"}, {"", false, true, ""},
        {"", true, false, ""},         {"vielleicht", false, false, "vielleicht"},
    };
    for (const TCase &c : cases) {
        TKindEdit edit(6);
        edit.Required = c.Required;
        edit.setText(QString::fromUtf8(c.Text));
        edit.DoExit();
        EXPECT_EQ(edit.TextValid(), c.Valid) << c.Text;
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.Shown)) << c.Text;
    }
}

TEST(QXEditTest, InsertedTextKeepsTheWholeRest)
{
    TQXEdit edit;
    // 300 characters, so 290 of them stand behind the caret and have to survive the insertion.
    const QString old = QString(QStringLiteral("0123456789")).repeated(30);
    edit.setText(old);
    edit.setCursorPosition(10);
    // The tab goes in as one space, so three characters arrive and the caret moves from 10 to 13.
    edit.InsertText(&edit, QStringLiteral("a\tb"), QString());
    EXPECT_EQ(edit.text(), old.left(10) + QStringLiteral("a b") + old.mid(10));
    EXPECT_EQ(edit.cursorPosition(), 13);
    // The maximum length cuts the inserted text, never the text after the caret.
    edit.setMaxLength(int(edit.text().size()) + 1);
    edit.setCursorPosition(5);
    const QString before = edit.text();
    edit.InsertText(&edit, QStringLiteral("XYZ"), QString());
    // The limit was one above the current length of 303, so of XYZ just the X found room.
    EXPECT_EQ(edit.text(), before.left(5) + QStringLiteral("X") + before.mid(5));
    // A selection is replaced.
    edit.setMaxLength(32767);
    edit.setText(QStringLiteral("Rohr DN 20"));
    edit.setSelection(5, 2);
    edit.InsertText(&edit, QStringLiteral("DA"), QString());
    EXPECT_EQ(edit.text(), QStringLiteral("Rohr DA 20"));
    // No or mixed value and read-only edits take nothing.
    edit.InsertText(&edit, QStringLiteral("\n\n"), QString());
    EXPECT_EQ(edit.text(), QStringLiteral("Rohr DA 20"));
    edit.setReadOnly(true);
    edit.InsertText(&edit, QStringLiteral("x"), QString());
    EXPECT_EQ(edit.text(), QStringLiteral("Rohr DA 20"));
}

TEST(QXEditTest, ReplacedTextSetsModifiedOnlyWhenItDiffers)
{
    TQXEdit edit;
    edit.setText(QStringLiteral("alt"));
    // Fetched while the edit is still in its initial mode, in which the handler replaces the whole
    // text.
    TSetTextEvent set = edit.GetSetTextHandler();
    set(nullptr, QStringLiteral("neu\r\nText"), QString());
    EXPECT_EQ(edit.text(), QStringLiteral("neu  Text"));
    EXPECT_TRUE(edit.isModified());
    EXPECT_EQ(edit.selectedText(), edit.text());
    set(nullptr, QStringLiteral("neu  Text"), QString());
    // Setting the same text clears the mark left by the first call, so isModified speaks for the
    // last call.
    EXPECT_FALSE(edit.isModified());
    set(nullptr, QStringLiteral("\n\n"), QString());
    EXPECT_EQ(edit.text(), QStringLiteral("neu  Text"));
    // Typed control characters become spaces before OnChange.
    QString changed;
    // The text is read inside the handler, so a tab that was replaced only after OnChange would
    // show up here.
    edit.OnChange = [&](QObject *) { changed = edit.text(); };
    edit.setText(QStringLiteral("a\tb"));
    EXPECT_EQ(changed, QStringLiteral("a b"));
    // Insert mode through the handler of the mode.
    edit.SetTextMode = TSetTextMode::stmInsert;
    edit.setCursorPosition(0);
    // The handler is fetched anew after the change of mode, and > now goes in at the caret instead
    // of replacing the text.
    edit.GetSetTextHandler()(nullptr, QStringLiteral(">"), QString());
    EXPECT_EQ(edit.text(), QStringLiteral(">a b"));
}

TEST(QXEditTest, SpinHalvesStepUpAndDown)
{
    QWidget window;
    auto *edit = new TNumEdit(&window);
    edit->SetBtnStyle(TBtnStyle::btnsSpin);
    edit->setGeometry(10, 10, 120, 24);
    edit->SetNumFP(0);
    edit->setText(QStringLiteral("5"));
    window.show();
    ASSERT_NE(edit->Button(), nullptr);
    TQXEditButton *button = edit->Button();
    // Half the height of the edit, converted to the button's coordinates. The row at middle
    // belongs to the lower half, so middle - 1 is the last row of the upper one.
    const int middle = edit->height() / 2 - button->y();
    // Upper half, then the exact middle (the lower half).
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(3, middle - 1));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(3, middle - 1));
    EXPECT_EQ(edit->GetValue(), 6);
    // The value is checked before the release, because the press itself makes the step and starts
    // the repeat timer.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(3, middle));
    EXPECT_EQ(edit->GetValue(), 5);
    EXPECT_TRUE(button->RepeatTimer() && button->RepeatTimer()->isActive());
    EXPECT_EQ(button->RepeatTimer()->interval(), 200);
    // Held: a step per tick, the half under the pointer deciding; outside the button it ends.
    EXPECT_TRUE(button->RepeatStep(true, QPoint(3, middle)));
    EXPECT_EQ(edit->GetValue(), 4);
    // The pointer is now in the upper half while the button is held, so the direction turns and 4
    // becomes 5.
    EXPECT_TRUE(button->RepeatStep(true, QPoint(3, 1)));
    EXPECT_EQ(edit->GetValue(), 5);
    EXPECT_EQ(button->RepeatTimer()->interval(), 200);
    EXPECT_FALSE(button->RepeatStep(true, QPoint(-20, 1)));
    EXPECT_EQ(edit->GetValue(), 5);
    // Moving off the button stops the timer but keeps the object. It is gone after the release,
    // and from then on a step is refused even with the pointer inside the button.
    EXPECT_FALSE(button->RepeatTimer()->isActive());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(3, middle));
    EXPECT_EQ(button->RepeatTimer(), nullptr);
    EXPECT_FALSE(button->RepeatStep(true, QPoint(3, 1)));
    edit->setText(QStringLiteral("5"));
    // Arrow keys step a spin edit.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->GetValue(), 6);
    // A read-only edit has no button.
    edit->setReadOnly(true);
    // The edit has given up its button, so the local pointer button must not be used from here on.
    EXPECT_EQ(edit->Button(), nullptr);
    EXPECT_FALSE(edit->HasButton());
}

TEST(QXEditTest, ButtonPullsDownAtTheEditsRectangle)
{
    QWidget window;
    auto *edit = new TQXEdit(&window);
    edit->SetBtnStyle(TBtnStyle::btnsDots);
    edit->setGeometry(10, 10, 150, 24);
    window.show();
    QRect asked;
    edit->OnPullDown = [&](QObject *, TSetTextEvent setText, const QString &, int x, int y, int w, int h) {
        asked = QRect(x, y, w, h);
        setText(nullptr, QStringLiteral("gew\u00E4hlt"), QString());
    };
    EXPECT_TRUE(edit->CanPullDown());
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    // The rectangle is that of the whole edit in screen coordinates, not that of the button which
    // was clicked.
    EXPECT_EQ(asked, QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()));
    EXPECT_EQ(edit->text(), QStringLiteral("gew\u00E4hlt"));
    edit->setEnabled(false);
    EXPECT_FALSE(edit->CanPullDown());
}

TEST(QXEditTest, EnterChecksAndClicksTheDefaultButton)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new TKindEdit(6);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    // Qt itself presses the default button on Enter only in a QDialog. The window here is a plain
    // widget, so the edit has to find the button and click it.
    ok->setDefault(true);
    layout->addWidget(edit);
    layout->addWidget(ok);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    // Keeps the text as it is at the moment of the click; read later, it could not tell which came
    // first.
    QString textAtClick;
    QObject::connect(ok, &QPushButton::clicked, [&] { textAtClick = edit->text(); });
    window.show();
    edit->setText(QStringLiteral("wahr"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    // The leave check ran first.
    EXPECT_EQ(textAtClick, QStringLiteral("WAHR"));
}

TEST(QXEditTest, HelpReachesTheOwnerThenTheLookUp)
{
    TQXEdit edit;
    int helps = 0;
    edit.OnHelp = [&](QObject *, TSetTextEvent setText, const QString &text) {
        ++helps;
        setText(nullptr, text + QStringLiteral("!"), QString());
    };
    edit.setText(QStringLiteral("x"));
    QTest::keyClick(&edit, Qt::Key_F1);
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("x!"));
    // Read-only with an empty hint: nothing at all.
    edit.setReadOnly(true);
    TMessageCapture capture;
    edit.ShowHelp();
    EXPECT_EQ(helps, 1);
    EXPECT_TRUE(capture.Requests.isEmpty());
}

TEST(QXEditTest, MemoChecksItsRequiredTextAndLimitsTyping)
{
    TQXMemo memo;
    // Blanks alone count as no text.
    memo.setPlainText(QStringLiteral("   "));
    {
        TSilentMessageCapture silent;
        EXPECT_FALSE(memo.CheckRequiredText(true));
        EXPECT_EQ(silent.Capture.OnlyEntry(), 3127);
    }
    memo.setPlainText(QStringLiteral("Text"));
    EXPECT_TRUE(memo.CheckRequiredText(true));
    // Text has four characters, so two more fit: a and b go in at the start and c is dropped.
    memo.MaxLength = 6;
    memo.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&memo, QStringLiteral("abc"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("abText"));
    memo.setPlainText(QStringLiteral("alt"));
    // Next to alt there is room for three of the five characters; the check below accepts them on
    // either side.
    memo.InsertText(&memo, QStringLiteral("12345"), QString());
    EXPECT_EQ(memo.toPlainText().size(), 6);
    EXPECT_TRUE(memo.toPlainText().endsWith(QStringLiteral("alt")) || memo.toPlainText().startsWith(QStringLiteral("alt")));
}

TEST(QXEditTest, Screenshot)
{
    QWidget window;
    window.resize(260, 150);
    auto *layout = new QVBoxLayout(&window);
    auto *dots = new TQXEdit;
    dots->SetBtnStyle(TBtnStyle::btnsDots);
    dots->setText(QStringLiteral("Heizk\u00F6rper"));
    auto *spin = new TNumEdit;
    spin->SetBtnStyle(TBtnStyle::btnsSpin);
    spin->setText(QStringLiteral("12,50"));
    auto *arrow = new TQXEdit;
    arrow->SetBtnStyle(TBtnStyle::btnsArrowDown);
    arrow->setText(QStringLiteral("Kupfer"));
    auto *wrong = new TNumEdit;
    wrong->setText(QStringLiteral("xyz"));
    // The casts give the list a single element type, since the pointers belong to two different
    // classes.
    for (QWidget *w : {static_cast<QWidget *>(dots), static_cast<QWidget *>(spin), static_cast<QWidget *>(arrow),
                       static_cast<QWidget *>(wrong)})
        layout->addWidget(w);
    window.show();
    // Called before the picture is taken, so that the colour of the failed check is in it.
    wrong->DoExit();
    EXPECT_EQ(wrong->Color(), 255);
    SaveShot(&window, QStringLiteral("edits"));
}

// Where two images of one size first differ ("" when they do not).
std::string FirstDifference(const QImage &a, const QImage &b)
{
    // Both loops use the size of a, so b must not be smaller. The search runs row by row from the
    // top and reports the first hit with both pixels in hexadecimal.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("%1,%2: %3 / %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16)
                    .toStdString();
    return {};
}

// The edit draws the classic style's sunken panel itself: pixel for pixel what the style draws,
// in every colour group and at the smallest sizes.
TEST(QXEditTest, SunkenFrameIsTheClassicStylesPanel)
{
    // setStyle does not take ownership, so the style is held here; declared before the edit, it is
    // also destroyed after it.
    std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(classic);
    QLineEdit edit;
    edit.setStyle(classic.get());
    // The frame takes 2 pixels on each side, so 5x5 leaves one pixel inside and 4x4 none, while
    // 2x3 is too small for the frame itself.
    for (const QSize size : {QSize(120, 21), QSize(5, 5), QSize(4, 4), QSize(2, 3)}) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
            edit.resize(size);
            QStyleOptionFrame option;
            option.initFrom(&edit);
            option.rect = QRect(QPoint(0, 0), size);
            option.lineWidth = 2;
            option.state |= QStyle::State_Sunken;
            option.palette.setCurrentColorGroup(group);
            QImage byStyle(size, QImage::Format_RGB32), byEdit(size, QImage::Format_RGB32);
            // Both images start out magenta, so a pixel painted in one and left out in the other
            // shows up as a difference.
            byStyle.fill(Qt::magenta);
            byEdit.fill(Qt::magenta);
            {
                QPainter painter(&byStyle);
                classic->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
            }
            {
                QPainter painter(&byEdit);
                // The style's panel includes the inside in the base colour, so it is filled here
                // before the frame is drawn.
                painter.fillRect(option.rect.adjusted(2, 2, -2, -2), option.palette.brush(QPalette::Base));
                DrawSunkenEditFrame(painter, option.rect, option.palette);
            }
            EXPECT_EQ(FirstDifference(byEdit, byStyle), "") << size.width() << "x" << size.height() << " group "
                                                             << int(group);
        }
    }
}

} // namespace

#include "controls/gui/forms/ControlWindows.h"

#include <QContextMenuEvent>

namespace {

TEST(QXEditTest, ContextMenuIsTheSharedEditPopup)
{
    ASSERT_NE(DM_dxBarPopUpMenus(), nullptr);
    TdxBarPopupMenuContainer *container = DM_dxBarPopUpMenus()->PMC_Edit;
    QWidget window;
    // Created on the heap because the test deletes it before the window. Qt then takes it out of
    // the window's children, so it is not deleted twice.
    auto *edit = new TQXEdit(&window);
    window.show();
    TdxBarPopupMenu menu(&window);
    auto *copy = new TdxBarItem(&window);
    copy->SetCaption(QStringLiteral("Kopieren"));
    menu.ItemLinks()->Add(copy);
    // The container is shared, so the local menu is put in for this test and has to be taken out
    // before it is destroyed.
    container->SetdxBarPopupMenu(&menu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), edit->mapToGlobal(QPoint(3, 3)));
    // sendEvent delivers at once, so the event may live on the stack and the shown menu can be
    // asked for right afterwards.
    QApplication::sendEvent(edit, &event);
    ASSERT_NE(container->ShownMenu(), nullptr);
    EXPECT_EQ(container->ShownMenu()->actions().value(0), copy);
    // The menu is shared, so this reference is what tells which edit it was opened for.
    EXPECT_EQ(PopupMenuComponent.data(), edit);
    container->ShownMenu()->close();
    container->SetdxBarPopupMenu(nullptr);
    // The edit's end clears the reference to it.
    delete edit;
    EXPECT_EQ(PopupMenuComponent.data(), nullptr);
}

} // namespace
