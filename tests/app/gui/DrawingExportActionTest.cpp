// The program's DXF and metafile exports reach the drawing of the current drawing window and of
// the picture window of the last pop-up, through the drawing module's services.
#include "MessageCapture.h"
#include "TestSupport.h"

#include "app/gui/Actions.h"
#include "app/gui/DM_Actions.h"
#include "controls/gui/forms/ControlWindows.h"
#include "graph/document/DrawingFileDialogs.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/CustomPictureWnd.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/DrawingActionServicesGui.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Answers every save dialog with the name it was offered, or cancels.
class TOfferedNameRunner : public TDrawingFileDialogRunner {
public:
    // The offered name and title are recorded before the cancel check, so a cancelled dialog still
    // counts as one that was shown. With Answer empty, fileName stays as it came in and the export
    // writes to the offered name.
    bool Run(const TDrawingFileDialog &dialog, QString &fileName, QStringList &) override
    {
        Offered.append(fileName);
        Titles.append(dialog.Title);
        if (Cancel)
            return false;
        if (!Answer.isEmpty())
            fileName = Answer;
        return true;
    }
    QStringList Offered, Titles;
    QString Answer;
    bool Cancel = false;
};

// Reads at most size bytes. A file that cannot be opened gives an empty array, so a missing export
// fails the comparison in the test instead of needing a check of its own.
QByteArray Head(const QString &fileName, int size)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

struct DrawingExportActionTest : ::testing::Test {
    // Draw and Edit belong to Window, which deletes them. Plan is declared before Window and so
    // outlives the drawing window that shows it.
    DrawingExportActionTest()
    {
        InstallControlWindows();
        Plan.SetNameStr(QStringLiteral("EG"));
        Plan.FindDefaultLayer()->AddObject(new TLineObject(0, 0, 500, 300));
        auto *box = new QVBoxLayout(&Window);
        Draw = new TDrawWnd(&Window);
        Draw->SetPicture(&Plan);
        Edit = new QLineEdit(&Window);
        box->addWidget(Draw);
        box->addWidget(Edit);
        Window.resize(400, 300);
        Window.show();
        QApplication::setActiveWindow(&Window);
        // Keyboard focus only arrives in an active window. Without this wait the setFocus calls of
        // FocusOn could pass without a focus change, and the services would learn of no drawing
        // window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
    }

    void FocusOn(QWidget *widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    TDrawingModuleActionServices Services;
    // Scope and Dialogs refer to Services and Runner, so each must stay declared after the object
    // it uses; members are built in this order and destroyed in reverse.
    TDrawingActionServicesScope Scope{Services};
    TOfferedNameRunner Runner;
    TDrawingFileDialogScope Dialogs{&Runner};
    TMessageCapture Boxes;
    TDM_Actions Actions;
    TVectPicture Plan;
    QWidget Window;
    TDrawWnd *Draw;
    QLineEdit *Edit;
    QTemporaryDir Dir;
};

TEST_F(DrawingExportActionTest, TheDrawingWindowThatHadTheFocusLastIsTheCurrentOne)
{
    // Services made after the last focus change know no drawing window yet.
    TDrawingModuleActionServices fresh;
    EXPECT_EQ(fresh.CurrentDrawWindow(), nullptr);
    // Focusing the text box first makes the next step a real focus change. Setting the focus on a
    // widget that already has it would report nothing to the fresh services.
    FocusOn(Edit);
    FocusOn(Draw);
    EXPECT_EQ(fresh.CurrentDrawWindow(), static_cast<TDrawWindowTarget *>(Draw));
    EXPECT_EQ(Services.CurrentDrawWindow(), static_cast<TDrawWindowTarget *>(Draw));
    // Leaving it for a text box keeps it current.
    FocusOn(Edit);
    EXPECT_EQ(Services.CurrentDrawWindow(), static_cast<TDrawWindowTarget *>(Draw));
    // A child widget deleted early takes itself out of its parent, so Window does not delete it
    // again. The services must then answer null, not the old address.
    delete Draw;
    EXPECT_EQ(Services.CurrentDrawWindow(), nullptr);
}

TEST_F(DrawingExportActionTest, TheMenuSaveWritesTheWindowsDrawingAsDxfAndRemembersTheName)
{
    FocusOn(Draw);
    Services.PF_DXFDWGFileName = Dir.filePath(QStringLiteral("plan.dxf"));
    ASSERT_TRUE(Actions.act_FileSaveDXF->ExecuteFor(Draw));
    // The picture's name is offered inside the remembered name, and is not remembered itself.
    const QString written = Dir.filePath(QStringLiteral("plan - EG -  Daten.dxf"));
    ASSERT_EQ(Runner.Offered, QStringList{written});
    // DXF is a text format whose file begins with a SECTION group, so the first 64 bytes are
    // enough to recognise it.
    EXPECT_TRUE(Head(written, 64).contains("SECTION")) << Head(written, 64).constData();
    EXPECT_EQ(Services.PF_DXFDWGFileName, Dir.filePath(QStringLiteral("plan.dxf")));
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

TEST_F(DrawingExportActionTest, ACancelledDialogWritesNothingAndKeepsTheRememberedName)
{
    FocusOn(Draw);
    Services.PF_EMFWMFFileName = Dir.filePath(QStringLiteral("plan.emf"));
    Runner.Cancel = true;
    Actions.act_FileSaveEMF->ExecuteFor(Draw);
    ASSERT_EQ(Runner.Offered.size(), 1);
    // The temporary folder starts empty, so any file found here would have come from the cancelled
    // export.
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(Services.PF_EMFWMFFileName, Dir.filePath(QStringLiteral("plan.emf")));
}

TEST_F(DrawingExportActionTest, ThePictureWindowOfTheLastPopupIsExported)
{
    TVectPicture symbol;
    symbol.SetNameStr(QStringLiteral("Symbol"));
    symbol.FindDefaultLayer()->AddObject(new TLineObject(0, 0, 100, 100));
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    DM_dxBarPopUpMenus()->PMC_Picture->OrdinaryMenu = &menu;
    auto *view = new TCustomPictureWnd(&Window);
    view->SetPicture(&symbol);
    view->setGeometry(0, 0, 80, 80);
    view->show();
    EXPECT_EQ(Services.ContextMenuPictureWindow(), nullptr);
    // The same point is given twice: (10, 10) inside the 80 by 80 view, and its position on the
    // screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), view->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view, &event);
    // The pop-up is closed before the services are asked, so the checks below show that the
    // picture window stays known after its menu has gone.
    menu.close();
    ASSERT_NE(Services.ContextMenuPictureWindow(), nullptr);
    ASSERT_NE(Services.ContextMenuPictureWindow()->Picture(), nullptr);
    EXPECT_EQ(Services.ContextMenuPictureWindow()->Picture()->PictureName(), QStringLiteral("Symbol"));

    Runner.Answer = Dir.filePath(QStringLiteral("symbol.emf"));
    ASSERT_TRUE(Actions.act_FileSaveEMF->ExecuteFor(Edit));
    // The length 4 is passed because the literal holds zero bytes; without it the array would end
    // after the first byte.
    EXPECT_EQ(Head(Runner.Answer, 4), QByteArray("\x01\x00\x00\x00", 4)); // EMR_HEADER
    EXPECT_EQ(Services.PF_EMFWMFFileName, Runner.Answer);

    delete view;
    EXPECT_EQ(Services.ContextMenuPictureWindow(), nullptr);
    // The menu is a local of this test while the container is shared, so the link is taken back
    // before the menu goes.
    DM_dxBarPopUpMenus()->PMC_Picture->OrdinaryMenu = nullptr;
}

TEST(DrawingExportFormatTest, TheChosenExtensionDecidesTheFormat)
{
    // The extension is compared without regard to case, as "a.DWG" and "a.Wmf" show. A name
    // without an extension, or with one of the other family, falls back to the family's first
    // format: "a" gives DXF, and "a.dxf" in a metafile save gives EMF.
    struct Case {
        bool dxf;
        const char *name;
        TExportFormat format;
    } const cases[] = {
        {true, "a.dxf", TExportFormat::DXF}, {true, "a.DWG", TExportFormat::DWG}, {true, "a", TExportFormat::DXF},
        {false, "a.emf", TExportFormat::EMF}, {false, "a.Wmf", TExportFormat::WMF}, {false, "a.dxf", TExportFormat::EMF},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TDrawingModuleActionServices::FormatOfFileName(c.dxf, QString::fromLatin1(c.name)), c.format)
            << c.name;
}

} // namespace
