/*
 * Opens the size pull-down for a field and drives its two lists, connection types and sizes. A
 * pick comes back through the callback given in Open, which collects the text in Picked. The code
 * of the last picked type is static and outlives the window, so the fixture resets it before and
 * after each test to keep the tests independent of their order.
 */
#include "TestSupport.h"
#include "../PipeTestItems.h"

#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/gui/SelectDnAlForm.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>

namespace {

class SelectDnAlFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPipeTestClasses();
        TDnPullDownLists::SetRememberedCode(UndefInt);
        Insulations = std::make_unique<TDM_CatInsulations>();
        Module = std::make_unique<TDM_CatPipes>();
        Field = std::make_unique<QWidget>();
        Field->setGeometry(100, 100, 120, 22);
        Field->show();
    }
    void TearDown() override { TDnPullDownLists::SetRememberedCode(UndefInt); }

    // The returned QPointer becomes null when the window is deleted, which lets a test check that
    // the pull-down has closed. The callback keeps the new text and ignores its other arguments.
    QPointer<TF_SelectDnAl> Open(const TCatPipeItem *pipe, const QString &text)
    {
        return ShowDnPullDown(Field.get(), pipe, text, [this](QObject *, const QString &newText, const QString &) {
            Picked.append(newText);
        });
    }

    std::unique_ptr<TDM_CatInsulations> Insulations;
    std::unique_ptr<TDM_CatPipes> Module;
    std::unique_ptr<QWidget> Field;
    QStringList Picked;
};

void Screenshot(QWidget &window, const char *name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

} // namespace

TEST_F(SelectDnAlFormTest, ClickingASizeHandsBackTypeAndSizeAndCloses)
{
    QPointer<TF_SelectDnAl> form = Open(nullptr, QStringLiteral("AG 15"));
    ASSERT_TRUE(form);
    // The type comes from the field's text: "AG 15" opens the list with AG current.
    EXPECT_EQ(form->LB_ConnTypes->currentItem()->text(), QStringLiteral("AG"));
    ASSERT_EQ(form->LUpL_Dn->count(), 33);
    EXPECT_EQ(form->LUpL_Dn->item(2)->text(), QStringLiteral("15 - 1/2"));
    // Three columns side by side within the window.
    const QRect first = form->LUpL_Dn->visualItemRect(form->LUpL_Dn->item(0));
    // Row 32 is the last of the 33. If it starts to the right of the first row's end, the list has
    // wrapped into further columns.
    const QRect last = form->LUpL_Dn->visualItemRect(form->LUpL_Dn->item(32));
    EXPECT_GT(last.left(), first.right());
    EXPECT_LE(form->LUpL_Dn->geometry().right() + 2, form->width());
    EXPECT_TRUE(form->LUpL_Dn->rect().contains(last));
    Screenshot(*form, "dn-pulldown-ag.png");

    QTest::mouseClick(form->LUpL_Dn->viewport(), Qt::LeftButton, {},
                      form->LUpL_Dn->visualItemRect(form->LUpL_Dn->item(2)).center());
    // The size "15 - 1/2" is handed back as its number after the type, and the space at the end
    // belongs to the result.
    EXPECT_EQ(Picked, QStringList{QStringLiteral("AG 15 ")});
    // The window is deleted later by a posted event. No event loop runs here, so the pending
    // deletions are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

TEST_F(SelectDnAlFormTest, TypeClickRefillsAndDoubleClickHandsBackTheTypeAlone)
{
    auto pipe = MakePipe(2, {{16, 0.016, 0.012}, {20, 0.020, 0.016}});
    QPointer<TF_SelectDnAl> form = Open(pipe.get(), QString());
    ASSERT_TRUE(form);
    // With an empty text and no remembered code, the list starts on its first type.
    EXPECT_EQ(form->LB_ConnTypes->currentRow(), 0);
    EXPECT_EQ(form->LUpL_Dn->count(), 1);
    const auto rows = form->LB_ConnTypes->findItems(QStringLiteral("MA"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    form->LB_ConnTypes->setCurrentItem(rows.first());
    ASSERT_EQ(form->LUpL_Dn->count(), 11);
    EXPECT_EQ(form->LUpL_Dn->visualItemRect(form->LUpL_Dn->item(10)).left(),
              form->LUpL_Dn->visualItemRect(form->LUpL_Dn->item(0)).left()); // one column
    EXPECT_FALSE(form->LB_ConnTypes->findItems(QStringLiteral("DA"), Qt::MatchExactly).isEmpty());
    Screenshot(*form, "dn-pulldown-ma.png");

    const QPoint at = form->LB_ConnTypes->visualItemRect(rows.first()).center();
    // The list takes a double click on the row it was pressed on.
    QTest::mousePress(form->LB_ConnTypes->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(form->LB_ConnTypes->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Picked.value(0), QStringLiteral("MA"));
    // The picked type's code is kept after the pick, which is why TearDown resets it.
    EXPECT_EQ(TDnPullDownLists::RememberedCode(), 200);
}
