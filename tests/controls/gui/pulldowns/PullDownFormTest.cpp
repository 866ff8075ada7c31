// Pull-down windows: one open at a time, the size kept under the owner's name, closing on Esc
// and on a click elsewhere, and the dock place that forwards the list settings.
#include "controls/gui/pulldowns/PullDownForm.h"
#include "lib/settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window that frees itself through deleteLater() lives on until its DeferredDelete event is
// delivered. Sending those events here, for whatever object they are queued, lets a test check a
// QPointer for null straight afterwards.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Gives the tests a shown host with two edits: one owns the pull-downs and carries the object name
// that becomes the settings key, the other is somewhere else to click.
struct PullDownFormFixture : ::testing::Test {
    PullDownFormFixture()
    {
        host.resize(300, 200);
        edit = new QLineEdit(&host);
        edit->setObjectName(QStringLiteral("E_Diameter"));
        edit->setGeometry(20, 20, 160, 24);
        other = new QLineEdit(&host);
        other->setGeometry(20, 120, 160, 24);
        host.show();
        // Delivers the pending show events before a test maps positions to the screen or sends
        // clicks.
        QApplication::processEvents();
    }
    ~PullDownFormFixture() override
    {
        // The open pull-down is reached through a static function, so one left behind would leak
        // into the next test. The destructor body runs before the members go, so the window is
        // deleted while its owner still exists.
        if (TPullDownForm *open = TPullDownForm::CurrentPullDown())
            delete open;
        FlushDeletes();
    }
    QWidget host;
    QLineEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

// A docked list that remembers the settings it was given.
class TFakeList : public TDockableForm {
public:
    using TDockableForm::TDockableForm;
    void SetHotTrack(bool value) override { FHot = value; }
    bool GetHotTrack() const override { return FHot; }
    void SetMultiSelect(bool value) override { FMulti = value; }
    bool GetMultiSelect() const override { return FMulti; }
    // No list is searched: a non-empty text counts as located, which is enough to see that the
    // call was forwarded.
    void LocateText(const QString &text) override { Located = text; }
    bool GetTextLocated() const override { return !Located.isEmpty(); }
    void SetPlaceKind(quint8 kind) override { PlaceKind = kind; }
    QString Located;
    int PlaceKind = 0;
    // Enters the base class's selection path, which ends in the TSetTextEvent given to the
    // constructor.
    void Pick(const QString &text) { SelectText(text); }

private:
    bool FHot = false;
    bool FMulti = false;
};

} // namespace

TEST_F(PullDownFormFixture, OpeningASecondPullDownClosesTheFirst)
{
    QPointer<TPullDownForm> first = new TPullDownForm(edit, {}, QString(), QString(), false);
    first->show();
    EXPECT_EQ(TPullDownForm::CurrentPullDown(), first.data());
    // The pull-down must not take the activation, because the edit goes on receiving the keys.
    EXPECT_FALSE(first->isActiveWindow());
    // The first is already closed when the second's constructor runs its own code.
    bool firstOpenWhileMaking = true;
    // The probe's body runs after the TPullDownForm constructor and before show(), so it records
    // what construction alone did to the first window. The flag starts as true, so the check fails
    // if the probe never writes it.
    class TProbe : public TPullDownForm {
    public:
        TProbe(QObject *owner, QPointer<TPullDownForm> &first, bool &open) : TPullDownForm(owner)
        {
            open = first && first->isVisible();
        }
    };
    auto *second = new TProbe(other, first, firstOpenWhileMaking);
    EXPECT_FALSE(firstOpenWhileMaking);
    second->show();
    EXPECT_EQ(TPullDownForm::CurrentPullDown(), second);
    // Closing hides the first window at once; its destruction is checked only after the deferred
    // deletes have run.
    FlushDeletes();
    EXPECT_TRUE(first.isNull());
}

TEST_F(PullDownFormFixture, TheSizeIsKeptUnderTheOwnersName)
{
    QPointer<TPullDownForm> form = new TPullDownForm(edit, {}, QString(), QString(), true);
    // The key passed in was empty, so the owner's object name takes its place.
    EXPECT_EQ(form->SettingsKey, QStringLiteral("E_Diameter"));
    form->resize(230, 140);
    form->show();
    form->close();
    FlushDeletes();
    ASSERT_TRUE(form.isNull());
    EXPECT_EQ(ReadSettingInt(QStringLiteral("E_Diameter"), QStringLiteral("Width"), skUserVersion, 0), 230);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("E_Diameter"), QStringLiteral("Height"), skUserVersion, 0), 140);
    // The stored size is applied during construction, before any show().
    auto *again = new TPullDownForm(edit, {}, QString(), QString(), true);
    EXPECT_EQ(again->size(), QSize(230, 140));
    delete again;
}

TEST_F(PullDownFormFixture, WithoutStoreSizeTheSettingsAreNeitherReadNorWritten)
{
    // The planted 333 reveals both errors: a read would make the form 333 wide, a write would
    // replace it with 120.
    WriteSettingInt(333, QStringLiteral("K_Probe"), QStringLiteral("Width"), skUserVersion);
    auto *form = new TPullDownForm(edit, {}, QStringLiteral("K_Probe"), QString(), false);
    EXPECT_NE(form->width(), 333);
    form->resize(120, 80);
    delete form;
    EXPECT_EQ(ReadSettingInt(QStringLiteral("K_Probe"), QStringLiteral("Width"), skUserVersion, 0), 333);
    // Height was never planted, so getting the default -1 back shows that the 80 was not stored.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("K_Probe"), QStringLiteral("Height"), skUserVersion, -1), -1);
}

TEST_F(PullDownFormFixture, TheWindowDropsUnderItsOwner)
{
    auto *form = new TPullDownForm(edit, {}, QString(), QStringLiteral("DN 20"), false);
    form->resize(140, 90);
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("DN 15\nDN 20\nDN 25"), form));
    form->show();
    // The point (0, height) of the edit is its lower left corner. Only y is compared, which leaves
    // the horizontal placement open.
    const QPoint below = edit->mapToGlobal(QPoint(0, edit->height()));
    EXPECT_EQ(form->pos().y(), below.y());
    EXPECT_EQ(form->InitialText, QStringLiteral("DN 20"));
    // The edit and the pull-down, as the user sees them.
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QImage shot(host.size(), QImage::Format_RGB32);
        host.render(&shot);
        QPainter painter(&shot);
        // The pull-down is a window of its own and is missing from the host's rendering, so it is
        // painted on top at its place relative to the host. Its top is at 20 + 24 = 44 and it is
        // 90 high, so it ends at 134, inside the 200 high image.
        form->render(&painter, host.mapFromGlobal(form->pos()));
        painter.end();
        shot.save(QDir(folder).filePath(QStringLiteral("pull-down.png")));
    }
}

TEST_F(PullDownFormFixture, EscAndAClickElsewhereCloseAndFreeTheWindow)
{
    QPointer<TPullDownForm> form = new TPullDownForm(edit, {}, QString(), QString(), false);
    form->show();
    // The edit keeps the keys; Esc closes the pull-down.
    QTest::keyClick(edit, Qt::Key_Escape);
    FlushDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(TPullDownForm::CurrentPullDown(), nullptr);

    form = new TPullDownForm(edit, {}, QString(), QString(), false);
    form->show();
    // A click inside the window does not count as a click elsewhere.
    QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form.isNull());
    QTest::mouseClick(other, Qt::LeftButton);
    FlushDeletes();
    EXPECT_TRUE(form.isNull());
}

TEST_F(PullDownFormFixture, ADockPlaceWithoutAFormAnswersFalse)
{
    // With an empty factory there is no list to forward to. Each getter is asked after its setter
    // was given true, so a false answer shows that the place keeps no copy of its own.
    TPullDownDockPlaceForm place(edit, {}, {}, QString(), QString(), false);
    EXPECT_EQ(place.DockedForm(), nullptr);
    place.SetHotTrack(true);
    place.SetMultiSelect(true);
    place.SetSelectOnClick(true);
    place.SetCloseOnSelect(true);
    place.LocateText(QStringLiteral("x"));
    EXPECT_FALSE(place.GetHotTrack());
    EXPECT_FALSE(place.GetMultiSelect());
    EXPECT_FALSE(place.GetSelectOnClick());
    EXPECT_FALSE(place.GetCloseOnSelect());
    EXPECT_FALSE(place.GetTextLocated());
    EXPECT_EQ(place.GetDockHost(), &place);
}

TEST_F(PullDownFormFixture, ADockPlaceHostsItsListAndForwardsTheSettings)
{
    QString picked;
    auto factory = [](QObject *owner, TSetTextEvent onSelect) -> TDockableForm * {
        return new TFakeList(owner, std::move(onSelect));
    };
    QPointer<TPullDownDockPlaceForm> place = new TPullDownDockPlaceForm(
        edit, [&](QObject *, const QString &text, const QString &) { picked = text; }, factory, QString(),
        QStringLiteral("A1"), true);
    // The list exists as soon as the place is constructed, so settings can be forwarded before
    // show(). Its parent and place kind are checked only after show().
    auto *list = dynamic_cast<TFakeList *>(place->DockedForm());
    ASSERT_NE(list, nullptr);
    place->SetHotTrack(true);
    place->LocateText(place->InitialText);
    EXPECT_TRUE(place->GetHotTrack());
    EXPECT_TRUE(place->GetTextLocated());
    EXPECT_EQ(list->Located, QStringLiteral("A1"));
    place->show();
    EXPECT_EQ(list->parentWidget(), place->GetDockHost());
    EXPECT_EQ(list->PlaceKind, 2);
    // The text travels from Pick() through SelectText() to the handler given to the place, which
    // writes it into picked.
    list->Pick(QStringLiteral("B2"));
    EXPECT_EQ(picked, QStringLiteral("B2"));
    QTest::keyClick(place, Qt::Key_Escape);
    FlushDeletes();
    EXPECT_TRUE(place.isNull());
}
