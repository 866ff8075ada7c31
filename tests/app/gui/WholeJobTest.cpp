// A designer's job in the real main window from New: building data, a storey, a room group and
// rooms, a radiator and a floor coil, the calculation, the diagnostics, both printouts to PDF, the
// GAEB export, saving and opening again; then the saved project cut short opens as untitled.
// With ZRG_GALLERY_DIR set, each step's picture is saved there (scripts/xvfb-gallery.sh).
#include "TestSupport.h"
#include "MessageCapture.h"

#include "app/ProgramEnvironment.h"
#include "app/gui/MainBlock.h"
#include "app/gui/MainForm.h"
#include "app/gui/Actions.h"
#include "app/gui/DM_Actions.h"
#include "app/gui/DrawingLabelStyles.h"
#include "app/gui/ProjectDrawingWindows.h"
#include "records/lookups/CatLookUp.h"
#include "graph/gui/LayerChoiceBoxGui.h"
#include "graph/blocks/BlockObject.h"
#include "graph/module/DM_Graph.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/config/DrawConfig.h"
#include "graph/module/DrawingActions.h"
#include "records/lookups/LookUpAction.h"
#include "graph/tools/DrawWndTools.h"
#include "graph/document/Layer.h"
#include "graph/plotting/PictureLayOut.h"
#include "graph/module/ProjectDrawings.h"
#include "graph/gui/PlotPrev.h"
#include "valves/runs/DatPipes.h"
#include "valves/runs/PipeRun.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/gui/F_DrawWnd.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include "app/gui/WindowsStartup.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/gui/CatEditTreeList.h"
#include "project/building/CustomDatBuilding.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/CustomDat.h"
#include "records/fields/StringFields.h"
#include "project/ProjectHooks.h"
#include "project/gui/DatGlobalForm.h"
#include "project/gui/DatRoomsForm.h"
#include "project/gui/ZRGForm.h"
#include "project/document/RootModuleSeam.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/gui/DatRadiatorsParamsForm.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "results/ReportTemplate.h"
#include "results/gui/F_PrintPreviewKelvo.h"
#include "results/gui/F_PrnMaterials.h"
#include "results/gui/F_ResPrnZRG.h"
#include "results/gui/PrintEngine.h"
#include "controls/TreeListCore.h"
#include "project/building/FloorItems.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QListWidget>
#include <QPushButton>
#include <QXmlStreamReader>

#include <functional>

namespace {

// The program's own folder (data, printout templates) lies beside the built program.
QString ProgramDataFolder() { return QFileInfo(QStringLiteral(ZRG_PROGRAM_FILE)).absolutePath(); }

QByteArray ReadAll(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Message boxes answered "Nein" (the question to save the open project first) and collected.
class TAnswerNo {
public:
    TAnswerNo() : FShow(true)
    {
        FPreviousRunner = SetMessageWindowRunner([this](const TMessageBoxRequest &request) {
            Numbers.append(request.Number & 0xFFFF);
            Texts.append(request.Text);
            return int(mrNo);
        });
    }
    ~TAnswerNo() { SetMessageWindowRunner(std::move(FPreviousRunner)); }
    TAnswerNo(const TAnswerNo &) = delete;
    TAnswerNo &operator=(const TAnswerNo &) = delete;
    // The numbers other than the question to save.
    QList<qint64> Errors() const
    {
        QList<qint64> errors;
        for (qint64 number : Numbers)
            if (number != (KAskToSave & 0xFFFF))
                errors.append(number);
        return errors;
    }
    QString AllTexts() const { return Texts.join(QStringLiteral(" | ")); }
    static constexpr qint64 KAskToSave = 68744;
    QList<qint64> Numbers;
    QStringList Texts;

private:
    TShowMessagesScope FShow;
    TMessageWindowRunner FPreviousRunner;
};

// The main window of the program over the shipped catalogues and printout templates.
class DesignerJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        const QString data = ProgramDataFolder();
        ASSERT_TRUE(QFileInfo::exists(data + QStringLiteral("/Dane katalogowe ZRG/Standard.zrg")))
            << "the build writes the shipped data beside the program";
        // The windows of every layer as the program's start installs them.
        InitProgramWindows();
        TMainBlockOptions options;
        options.PendingUpdate = [] { return false; };
        options.AppDataReport = [] { return false; };
        options.RunLoop = false;
        options.Splash = false;
        SetReportsFolder(data + QStringLiteral("/Raporty"));
        FSavedCatalogues = ProgramEnvironment().Folders.CatalogueData;
        ProgramEnvironment().Folders.CatalogueData = data + QStringLiteral("/Dane katalogowe ZRG/");
        SetCatalogueDataFolder(ProgramEnvironment().Folders.CatalogueData);
        FBeforeStart = qApp->children();
        {
            TSilentMessageCapture boxes;
            ASSERT_EQ(RunMainBlock(*qApp, options), 0);
            // Every picture and block catalogue the start-up loads is shipped: no warning names one.
            for (const TMessageBoxRequest &box : boxes.Capture.Requests)
                EXPECT_NE(box.Number, 519923) << box.Text.toStdString();
        }
        Main = F_Main();
        ASSERT_NE(Main, nullptr);
        // A fixed size: the same pictures with and without a window manager.
        Main->setWindowState(Qt::WindowNoState);
        Main->setGeometry(0, 0, 1280, 800);
        FSavedDialog = ProjectHooks().ExecuteFileDialog;
        ProjectHooks().ExecuteFileDialog = [this](bool, QString &fileName, const QString &, const QString &,
                                                  const QString &, qint32) {
            if (NextFile.isEmpty())
                return false;
            fileName = NextFile;
            return true;
        };
    }
    void TearDown() override
    {
        ProjectHooks().ExecuteFileDialog = FSavedDialog;
        SetReportsFolder(QString());
        ProgramEnvironment().Folders.CatalogueData = FSavedCatalogues;
        SetCatalogueDataFolder(FSavedCatalogues);
        if (Main)
            Main->CloseWithoutQuestions();
        delete Main.data();
        // The program's modules go as at its end (in the order they were made), so that a later
        // test of this executable starts without them.
        QList<QPointer<QObject>> made;
        for (QObject *child : qApp->children())
            // Qt's gesture manager (made with the first scroll area) stays: the application keeps it.
            if (!FBeforeStart.contains(child) && qstrcmp(child->metaObject()->className(), "QGestureManager") != 0)
                made.append(child);
        for (const QPointer<QObject> &module : made)
            delete module.data();
        // The printout previews go with their pages: none may be left for the application's
        // modules to free after the window system (that fails under X).
        for (QWidget *window : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TF_PrintPreviewKelvo *>(window), nullptr) << "a preview outlived its page";
    }

    // Saves the picture of a window under the step's name when a gallery folder is named.
    static void Shot(QWidget *window, const char *name)
    {
        ASSERT_NE(window, nullptr) << name;
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        ASSERT_FALSE(image.isNull()) << name;
        const QString folder = qEnvironmentVariable("ZRG_GALLERY_DIR");
        if (folder.isEmpty())
            return;
        const QImage fitted = image.width() > 1280 || image.height() > 800
                                  ? image.scaled(1280, 800, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                  : image;
        EXPECT_TRUE(fitted.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
    }

    TF_ZRG *Design() const { return Main->F_ZRG; }
    TDM_CustomDat *Document() const { return ProjectDocument(); }

    // Types into the general-data edit of a field and posts it with Enter.
    void TypeGeneral(const char *field, const QString &text)
    {
        TQXDBEdit *edit = Design()->F_DatGlobal->EditOf(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    TTreeListNode *NodeOf(const TCatItem *item) const
    {
        for (TTreeListNode *node = Design()->RoomsWindow()->TL_Items->Root().First(); node; node = node->GetNext())
            if (node->Data() == item)
                return node;
        return nullptr;
    }
    TCatItem *CurrentItem() const
    {
        TTreeListNode *node = Design()->RoomsWindow()->TL_Items->FocusedNode();
        return node ? dynamic_cast<TCatItem *>(node->Data()) : nullptr;
    }
    void Focus(TF_DatRooms *rooms, TCatItem *item)
    {
        ASSERT_NE(item, nullptr);
        TTreeListNode *node = NodeOf(item);
        ASSERT_NE(node, nullptr);
        rooms->TL_Items->setCurrentIndex(rooms->TL_Items->IndexOf(node));
        QApplication::processEvents();
    }
    // Types the symbol of the focused node into its tree cell, as a double click opens it.
    void TypeSymbolInTree(const QString &text)
    {
        TCatEditTreeList *tree = Design()->RoomsWindow()->TL_Items;
        const QModelIndex index = tree->currentIndex().siblingAtColumn(0);
        ASSERT_TRUE(index.isValid());
        tree->setFocus();
        tree->edit(index);
        QApplication::processEvents();
        // The cell's editor (without a window manager the window may not take the focus).
        QWidget *editor = nullptr;
        for (QWidget *child : tree->viewport()->findChildren<QWidget *>())
            if (child->isVisible() && qobject_cast<QLineEdit *>(child))
                editor = child;
        ASSERT_NE(editor, nullptr) << "the symbol cell opens no editor";
        editor->setFocus();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(qobject_cast<QLineEdit *>(editor) ? qobject_cast<QLineEdit *>(editor)->text() : text, text);
    }

    // Chooses a line of a pull-down list of the item page as a click on it would.
    void ChooseOnItemPage(const char *name, const QString &line)
    {
        QComboBox *box = nullptr;
        for (QComboBox *candidate : Design()->RoomsWindow()->findChildren<QComboBox *>(QString::fromLatin1(name)))
            if (candidate->isVisible())
                box = candidate;
        ASSERT_NE(box, nullptr) << name;
        const int row = box->findText(line);
        ASSERT_GE(row, 0) << line.toStdString();
        box->setFocus();
        box->setCurrentIndex(row);
        Q_EMIT box->activated(row);
        QApplication::processEvents();
        EXPECT_EQ(box->currentText(), line);
    }

    // Types into the edits of the item page beside the rooms tree, each posted with Enter.
    void TypeOnItemPage(const QList<QPair<const char *, QString>> &entries)
    {
        TypeOnPage(Design()->RoomsWindow(), entries);
    }
    // Types into the visible edits of a page, each posted with Enter.
    void TypeOnPage(QWidget *page, const QList<QPair<const char *, QString>> &entries)
    {
        ASSERT_NE(page, nullptr);
        for (const auto &[name, text] : entries) {
            TQXDBEdit *edit = nullptr;
            for (TQXDBEdit *candidate : page->findChildren<TQXDBEdit *>(QString::fromLatin1(name)))
                if (candidate->isVisible())
                    edit = candidate;
            QStringList names;
            for (QWidget *w : page->findChildren<QWidget *>())
                if (w->isVisible() && !w->objectName().isEmpty())
                    names.append(w->objectName() + QLatin1Char(':') + QString::fromLatin1(w->metaObject()->className()));
            ASSERT_NE(edit, nullptr) << name << names.join(QLatin1Char(' ')).toStdString();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(edit->text(), text) << name;
        }
    }

    // Moves an item's node under another as a drop does: the move inside the tree's update.
    void DropNode(TF_DatRooms *rooms, TCatItem *item, TCatItem *parent)
    {
        rooms->TL_Items->BeginUpdate();
        MoveTreeNode(NodeOf(item), NodeOf(parent), tlamAddChild);
        rooms->TL_Items->EndUpdate();
        QApplication::processEvents();
    }
    // The text of the visible edit of that name on the item page.
    QString ShownOnItemPage(const char *name) const
    {
        for (TQXDBEdit *candidate : Design()->RoomsWindow()->findChildren<TQXDBEdit *>(QString::fromLatin1(name)))
            if (candidate->isVisible())
                return candidate->text();
        return QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }
    static QString FormatFloat(double value) { return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

    // Inserts a new item of the insert-menu class whose caption holds `caption` below the current node.
    bool InsertOfClass(TF_DatRooms *rooms, const QString &caption)
    {
        for (QAction *entry : rooms->InsertClassActions)
            if (entry->text().contains(caption, Qt::CaseInsensitive)) {
                rooms->ChooseInsertClass(entry);
                QApplication::processEvents();
                return true;
            }
        return false;
    }

    // The diagnostics of the page being edited, to name what blocks leaving it.
    static QString ItemDiagnostics()
    {
        QStringList lines;
        TProjectCheckShell *shell = RootModuleServices().Shell;
        if (auto *writer = shell ? dynamic_cast<TErrorsWriter *>(&shell->ItemErrorsWriter()) : nullptr)
            for (int i = 0; i < writer->Count(); ++i)
                lines.append(writer->Item(i)->GetText());
        return lines.join(QLatin1Char('\n'));
    }

    // The general-data edits with their texts, to name what a blocked check found.
    QString GeneralData() const
    {
        QStringList lines;
        for (const TQXDBEdit *edit : Design()->F_DatGlobal->Edits)
            lines.append(edit->objectName() + QStringLiteral(" = ") + edit->text());
        return lines.join(QLatin1Char('\n'));
    }

    QStringList InsertCaptions(TF_DatRooms *rooms) const
    {
        QStringList captions;
        for (QAction *entry : rooms->InsertClassActions)
            captions.append(entry->text());
        return captions;
    }

    QTemporaryDir Dir;
    QPointer<TF_Main> Main;
    QString NextFile;

private:
    decltype(TProjectHooks::ExecuteFileDialog) FSavedDialog;
    QString FSavedCatalogues;
    QObjectList FBeforeStart;
};

TEST_F(DesignerJobTest, ADesignFromNewIsCalculatedPrintedExportedSavedAndOpenedAgain)
{
    TAnswerNo boxes;
    // Step 1: the program starts with a new project from the template.
    Main->AfterMainFormShown();
    ASSERT_NE(Document(), nullptr);
    ASSERT_TRUE(Document()->Untitled());
    ASSERT_NE(Design(), nullptr);
    Shot(Main, "01-new-project");

    // Step 2: the building's data on the general-data page.
    ASSERT_NE(Design()->F_DatGlobal, nullptr);
    TypeGeneral("PF_ProjectName1", QStringLiteral("Einfamilienhaus Lindenweg"));
    TypeGeneral("PF_Designer", QStringLiteral("Dipl.-Ing. H. Berger"));
    TypeGeneral("PF_City", QStringLiteral("Musterstadt"));
    TypeGeneral("PF_Address", QStringLiteral("Lindenweg 4"));
    EXPECT_EQ(Design()->F_DatGlobal->EditOf(QStringLiteral("PF_City"))->text(), QStringLiteral("Musterstadt"));
    Shot(Main, "02-building-data");

    // Each caption of the general data sits at the height of its edit (a caption label draws from
    // its top, so it is no higher than its text).
    for (TQXDBEdit *edit : Design()->F_DatGlobal->Edits) {
        auto *grid = qobject_cast<QGridLayout *>(edit->parentWidget()->layout());
        ASSERT_NE(grid, nullptr);
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(edit), &row, &column, &rows, &columns);
        QLayoutItem *caption = grid->itemAtPosition(row, 0);
        ASSERT_TRUE(caption && caption->widget()) << edit->objectName().toStdString();
        EXPECT_NEAR(caption->widget()->geometry().center().y(), edit->geometry().center().y(), 1)
            << edit->objectName().toStdString();
        EXPECT_LE(caption->widget()->height(), caption->widget()->sizeHint().height() + 2)
            << edit->objectName().toStdString();
    }

    // Step 2a: the default underfloor system on the settings page: the neutral system "STANDARD"
    // with a shipped pipe, the construction "STANDARD".
    Design()->SetTabIndex(TF_ZRG::tabSettings);
    QApplication::processEvents();
    ASSERT_EQ(Design()->TabIndex(), int(TF_ZRG::tabSettings)) << boxes.AllTexts().toStdString();
    auto *settings = qobject_cast<TF_DatRadiatorsParams *>(Design()->PageWindow(TF_ZRG::tabSettings));
    ASSERT_NE(settings, nullptr);
    settings->SetTabIndex(TF_DatRadiatorsParams::tabUnderfloor);
    QApplication::processEvents();
    TypeOnPage(settings, {{"ED_DefUFSystemDisplaySymbol", QStringLiteral("STANDARD")},
                          {"ED_DefUFSystemPipesDisplaySymbol", QStringLiteral("PEX")}});
    TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
    ASSERT_NE(constructions, nullptr);
    ASSERT_NE(constructions->DefaultSystem(), nullptr);
    EXPECT_EQ(constructions->PF_DefUFSystemDisplaySymbol->GetAsString(), QStringLiteral("STANDARD"));
    EXPECT_EQ(constructions->DefaultSystem()->GetPipesDisplaySymbol(), QStringLiteral("PEX"));
    Shot(Main, "02a-underfloor-settings");
    // The rest of the default construction from the shipped catalogues: the neutral system offers
    // cement screed, polystyrene insulation and polyethylene foil, no system board; the ceiling is
    // of reinforced concrete; the neutral 230 V control set.
    for (const auto &entry : QList<QPair<const char *, QString>>{
             {"ED_DefUFSystemDn", "16"}, {"ED_DefUFSystemScreedDisplaySymbol", "ZE"}, {"ED_DefUFSystemScreedD", "0,065"},
             {"ED_DefUFSystemInsulationDisplaySymbol", "EPS-035"}, {"ED_DefUFSystemInsulationD", "0,03"},
             {"ED_DefUFSystemDPCDisplaySymbol", "PE-FOLIE"}, {"ED_DefUFSystemDPCD", "0,0002"},
             {"ED_DefUFSystemCeilingDisplaySymbol", "STB-2300"}, {"ED_DefUFSystemCeilingD", "0,2"},
             {"ED_DefUFSystemCeilingLambda", "2,3"}, {"ED_DefUFAutomationSystemDisplaySymbol", "STANDARD-230"},
             {"ED_DefUFListwaPolaczeniowaDisplaySymbol", "AL-230"}, {"ED_DefUFSilownikDisplaySymbol", "SA-230"},
             {"ED_DefUFTermostatPokojowyDisplaySymbol", "RT-230"}})
        TypeOnPage(settings, {entry});
    EXPECT_EQ(boxes.Errors(), QList<qint64>()) << boxes.AllTexts().toStdString();
    QStringList emptyEdits;
    for (TQXDBEdit *edit : settings->findChildren<TQXDBEdit *>())
        if (edit->isVisible() && edit->text().trimmed().isEmpty())
            emptyEdits.append(edit->objectName());

    // Step 3: storey, room group and two rooms in the rooms tree.
    Design()->SetTabIndex(TF_ZRG::tabRooms);
    QApplication::processEvents();
    ASSERT_EQ(Design()->TabIndex(), int(TF_ZRG::tabRooms))
        << boxes.AllTexts().toStdString() << "\n" << GeneralData().toStdString() << "\n"
        << ItemDiagnostics().toStdString() << "\nempty: " << emptyEdits.join(QLatin1Char(' ')).toStdString();
    TF_DatRooms *rooms = Design()->RoomsWindow();
    ASSERT_NE(rooms, nullptr);
    TDM_DatRoomsZRG *roomsModule = DM_DatRoomsZRG();
    ASSERT_NE(roomsModule, nullptr);
    const QStringList classes = InsertCaptions(rooms);
    // Each new item is typed on its page; the tree's drop places groups in storeys, rooms in groups.
    ASSERT_TRUE(InsertOfClass(rooms, QStringLiteral("Etage"))) << classes.join(QStringLiteral(", ")).toStdString();
    TypeSymbolInTree(QStringLiteral("EG"));
    TCatItem *storey = CurrentItem();
    ASSERT_NE(dynamic_cast<TDatFloor *>(storey), nullptr);
    // The symbol typed into the tree cell is the item's.
    EXPECT_EQ(storey->GetDisplaySymbol(), QStringLiteral("EG"));
    ASSERT_TRUE(InsertOfClass(rooms, QStringLiteral("Gruppe")));
    TypeSymbolInTree(QStringLiteral("G1"));
    TCatItem *group = CurrentItem();
    ASSERT_NE(dynamic_cast<TDatRoomGroup *>(group), nullptr)
        << boxes.AllTexts().toStdString() << " storey '" << storey->GetSymbol().toStdString() << "' items "
        << roomsModule->Cat()->GetCount();
    EXPECT_EQ(group->GetDisplaySymbol(), QStringLiteral("G1"));
    DropNode(rooms, group, storey);
    QList<TCatItem *> newRooms;
    struct TRoomEntry {
        const char *Symbol, *Name, *Area, *Load, *System;
    };
    // The bath is heated by its floor only.
    for (const TRoomEntry &entry : {TRoomEntry{"R1", "Wohnzimmer", "28", "1800", "Nur Konvektionsheizkörper"},
                                    TRoomEntry{"R2", "Bad", "8,5", "750", "Nur Fußbodenheizung"}}) {
        SCOPED_TRACE(entry.Symbol);
        Focus(rooms, group);
        ASSERT_TRUE(InsertOfClass(rooms, QStringLiteral("Raum")));
        TypeSymbolInTree(QString::fromLatin1(entry.Symbol));
        TCatItem *room = CurrentItem();
        ASSERT_NE(dynamic_cast<TDatRoomZRG *>(room), nullptr);
        EXPECT_EQ(room->GetDisplaySymbol(), QString::fromLatin1(entry.Symbol));
        room->SetDescription(QString::fromLatin1(entry.Name));
        TypeOnItemPage({{"ED_A", QString::fromLatin1(entry.Area)}, {"ED_QHLC", QString::fromLatin1(entry.Load)}});
        ChooseOnItemPage("CB_HeatingSystem", QString::fromUtf8(entry.System));
        DropNode(rooms, room, group);
        newRooms.append(room);
    }
    rooms->TL_Items->expandAll();
    Design()->PreSave();
    QStringList tree;
    for (qint32 i = 0; i < roomsModule->Cat()->GetCount(); ++i) {
        const TCatItem *item = roomsModule->Cat()->GetCatItem(i);
        tree.append(item->GetDisplaySymbol() + QLatin1Char('/') + QString::number(item->GetTreeLevel()));
    }
    EXPECT_EQ(tree, (QStringList{"EG/0", "G1/1", "R1/2", "R2/2"}));
    // What was typed on each room's page is the room's.
    ASSERT_EQ(newRooms.size(), 2);
    const auto *living = dynamic_cast<TDatRoomZRG *>(newRooms[0]);
    const auto *bath = dynamic_cast<TDatRoomZRG *>(newRooms[1]);
    EXPECT_DOUBLE_EQ(living->GetD_A(), 28);
    EXPECT_DOUBLE_EQ(living->GetD_QHLc(), 1800);
    EXPECT_DOUBLE_EQ(bath->GetD_A(), 8.5);
    EXPECT_DOUBLE_EQ(bath->GetD_QHLc(), 750);
    EXPECT_EQ(bath->GetD_HeatingSystem(), 5);
    // Choosing a room again shows its own values on the room page.
    for (const TDatRoomZRG *room : {living, bath, living}) {
        SCOPED_TRACE(room->GetDisplaySymbol().toStdString());
        Focus(rooms, const_cast<TDatRoomZRG *>(room));
        EXPECT_EQ(roomsModule->GetCurrentRoom(), room);
        EXPECT_EQ(ShownOnItemPage("ED_QHLC"), FormatFloat(room->GetD_QHLc()));
    }
    Focus(rooms, newRooms.value(0));
    Shot(Main, "03-rooms");

    // Step 4: the calculation runs on entering the results.
    Design()->SetTabIndex(TF_ZRG::tabResults);
    QApplication::processEvents();
    ASSERT_EQ(Design()->TabIndex(), int(TF_ZRG::tabResults)) << boxes.AllTexts().toStdString();
    // The living room is heated by the one radiator it was given, for its whole load.
    for (const TDatRoomZRG *room : {living}) {
        SCOPED_TRACE(room->GetDisplaySymbol().toStdString());
        QList<double> designed;
        for (qint32 i = 0; i < room->RadiatorLinkCount(); ++i)
            if (room->Radiator(i)->GetNeedSelection())
                designed << room->Radiator(i)->GetR_Q();
        EXPECT_EQ(designed, QList<double>{room->GetD_QHLc()})
            << room->RadiatorLinkCount() << " links, first switch " << room->Radiator(0)->GetReceiverD_NeedSelectionExt();
    }
    Shot(Main, "04-results");
    // The bath's floor coil of the default construction.
    EXPECT_TRUE(bath->HasActiveCoils());

    // Step 5: the diagnostics list.
    Main->act_ResErrList->trigger();
    QWidget *diagnostics = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != Main && window->windowTitle().contains(QStringLiteral("Diagnose")))
            diagnostics = window;
    ASSERT_NE(diagnostics, nullptr);
    Shot(diagnostics, "05-diagnostics");
    // The whole project's list shows what the calculation found (which may be nothing), never the
    // notice of a missing list file.
    ASSERT_NE(DM_Errors(), nullptr);
    for (int row = 0; row < DM_Errors()->ErrListData->RowCount(); ++row)
        EXPECT_NE(DM_Errors()->ErrListData->LinkAt(row)->Item->MsgId(), 265433) << row;
    diagnostics->close();

    // Step 6: the design results to PDF.
    auto *results = qobject_cast<TF_ResPrnZRG *>(Design()->PageWindow(TF_ZRG::tabResults));
    {
        ASSERT_NE(results, nullptr);
        ASSERT_NE(results->Engine(), nullptr);
        TF_PrintPreviewKelvo *preview = results->Engine()->PreviewForm();
        ASSERT_NE(preview, nullptr);
        const QString pdf = Dir.filePath(QStringLiteral("Ergebnisse.pdf"));
        preview->ChooseExportFile = [&pdf](const QString &, const QString &) { return pdf; };
        preview->acnExportPDF->trigger();
        EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF")) << boxes.AllTexts().toStdString();
    }

    // Step 7: the bill of materials to PDF and to GAEB.
    Design()->SetTabIndex(TF_ZRG::tabMaterials);
    QApplication::processEvents();
    ASSERT_EQ(Design()->TabIndex(), int(TF_ZRG::tabMaterials)) << boxes.AllTexts().toStdString();
    Shot(Main, "06-materials");
    auto *materials = qobject_cast<TF_PrnMaterials *>(Design()->PageWindow(TF_ZRG::tabMaterials));
    {
        ASSERT_NE(materials, nullptr);
        ASSERT_NE(materials->Engine(), nullptr);
        TF_PrintPreviewKelvo *preview = materials->Engine()->PreviewForm();
        ASSERT_NE(preview, nullptr);
        const QString pdf = Dir.filePath(QStringLiteral("Material.pdf"));
        preview->ChooseExportFile = [&pdf](const QString &, const QString &) { return pdf; };
        preview->acnExportPDF->trigger();
        EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF")) << boxes.AllTexts().toStdString();
        const QString gaeb = Dir.filePath(QStringLiteral("Material.x81"));
        TScopedValue chooser(GaebFileChooser(), std::function<QString(QWidget *)>([&gaeb](QWidget *) { return gaeb; }));
        materials->act_ExportGAEB->trigger();
        const QByteArray xml = ReadAll(gaeb);
        EXPECT_TRUE(xml.contains("<?xml version=\"1.0\" encoding=\"UTF-8\"?><GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/200407\">")) << xml.left(200).toStdString();
        EXPECT_TRUE(xml.trimmed().endsWith("</GAEB>")) << xml.right(200).toStdString();
        // Every item names its unit and has the description of its catalogue item.
        QXmlStreamReader reader(xml);
        QStringList path;
        int items = 0;
        QString unit, description;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                path << reader.name().toString();
                if (path.last() == QLatin1String("Item")) {
                    unit.clear();
                    description.clear();
                } else if (path.last() == QLatin1String("QU") ||
                           (path.last() == QLatin1String("span") && path.value(path.size() - 2) == QLatin1String("Text") &&
                            description.isEmpty())) {
                    (path.last() == QLatin1String("QU") ? unit : description) = reader.readElementText();
                    path.removeLast();
                }
            } else if (reader.isEndElement()) {
                if (path.last() == QLatin1String("Item")) {
                    ++items;
                    EXPECT_FALSE(unit.isEmpty()) << items;
                    EXPECT_FALSE(description.trimmed().isEmpty()) << items;
                }
                path.removeLast();
            }
        }
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        EXPECT_GT(items, 0);
    }

    // Step 8: save under a name, start anew, open the saved project again.
    const QString saved = Dir.filePath(QStringLiteral("Lindenweg.zrg"));
    NextFile = saved;
    Main->act_FileSaveAs->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(QFileInfo::exists(saved)) << boxes.AllTexts().toStdString();
    EXPECT_FALSE(Document()->Untitled());
    Shot(Main, "07-saved");
    const qint32 roomCount = roomsModule->Cat()->GetCount();
    Main->act_FileNewData->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Document()->Untitled());
    Main->act_FileOpen->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Document()->Untitled());
    EXPECT_EQ(QFileInfo(Document()->GetFileName()).fileName(), QStringLiteral("Lindenweg.zrg"));
    EXPECT_EQ(roomsModule->Cat()->GetCount(), roomCount);
    Design()->SetTabIndex(TF_ZRG::tabGeneral);
    QApplication::processEvents();
    ASSERT_NE(DM_DatBuilding(), nullptr);
    EXPECT_EQ(DM_DatBuilding()->PF_City->GetText(), QStringLiteral("Musterstadt"));
    // The page of the general data shows the opened project's values.
    ASSERT_NE(Design()->F_DatGlobal->EditOf(QStringLiteral("PF_City")), nullptr);
    EXPECT_EQ(Design()->F_DatGlobal->EditOf(QStringLiteral("PF_City"))->text(), QStringLiteral("Musterstadt"));
    Shot(Main, "08-reopened");
}

TEST_F(DesignerJobTest, ASavedProjectCutShortOpensAsUntitledAndStaysAsItWas)
{
    {
        TSilentMessageCapture boxes;
        Main->AfterMainFormShown();
    }
    const QString saved = Dir.filePath(QStringLiteral("Ganz.zrg"));
    {
        TSilentMessageCapture boxes;
        NextFile = saved;
        Main->act_FileSaveAs->trigger();
    }
    const QByteArray whole = ReadAll(saved);
    ASSERT_GT(whole.size(), 64);
    // Every position of the first bytes (the header and the parts' directory), then a spread.
    QList<qsizetype> cuts;
    for (qsizetype size = 0; size < qMin<qsizetype>(whole.size(), 96); ++size)
        cuts.append(size);
    for (int i = 1; i <= 60; ++i)
        cuts.append(96 + (whole.size() - 97) * i / 60);
    cuts.append(whole.size() - 1);
    const QString cut = Dir.filePath(QStringLiteral("Kaputt.zrg"));
    NextFile = cut;
    for (qsizetype size : cuts) {
        if (size >= whole.size())
            continue;
        SCOPED_TRACE(size);
        WriteAll(cut, whole.left(size));
        TAnswerNo boxes;
        Main->act_FileOpen->trigger();
        EXPECT_EQ(boxes.Errors(), QList<qint64>{68757 & 0xFFFF}) << boxes.AllTexts().toStdString();
        EXPECT_TRUE(Document()->Untitled());
        EXPECT_NE(QFileInfo(Document()->GetFileName()).fileName(), QStringLiteral("Kaputt.zrg"));
        EXPECT_EQ(ReadAll(cut), whole.left(size));
    }
    // The whole file still opens.
    NextFile = saved;
    TAnswerNo boxes;
    Main->act_FileOpen->trigger();
    EXPECT_TRUE(boxes.Errors().isEmpty()) << boxes.AllTexts().toStdString();
    EXPECT_FALSE(Document()->Untitled());
    EXPECT_EQ(ReadAll(saved), whole);
}

} // namespace

namespace {

class TStepClock : public TDrawClock {
public:
    qint64 Now = 0;
    qint64 NowMs() const override { return Now; }
};

// Drives a drawing window with the mouse as a designer does.
struct TDrawingHand {
    explicit TDrawingHand(TF_ProjectDrawing *window) : Window(window)
    {
        Window->DrawWindow()->Tools().Clock = &Clock;
    }
    ~TDrawingHand()
    {
        if (Window)
            Window->DrawWindow()->Tools().Clock = nullptr;
    }
    QWidget *Port() const { return Window->DrawWindow()->viewport(); }
    QPoint ClientOf(QPoint drawing) const { return Window->DrawWindow()->Tools().DrawingToClient(drawing); }
    void MoveTo(QPoint p)
    {
        Clock.Now += 1000;
        const QPoint client = ClientOf(p);
        QMouseEvent move(QEvent::MouseMove, client, Port()->mapToGlobal(client), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Port(), &move);
    }
    void Drag(QPoint from, QPoint to)
    {
        MoveTo(from);
        QTest::mousePress(Port(), Qt::LeftButton, {}, ClientOf(from));
        MoveTo((from + to) / 2);
        MoveTo(to);
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, ClientOf(to));
    }
    void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        MoveTo(p);
        QTest::mouseClick(Port(), button, {}, ClientOf(p));
    }
    QPointer<TF_ProjectDrawing> Window;
    TStepClock Clock;
};

qint32 UserObjects(const TVectPicture *picture)
{
    qint32 count = 0;
    for (qint32 i = 0; i < picture->LayerCount(); ++i)
        count += picture->Layer(i)->Count();
    return count;
}

TEST_F(DesignerJobTest, TheDrawingsOpenFromTheMainWindowAndComeBackWithTheProject)
{
    TAnswerNo boxes;
    Main->AfterMainFormShown();
    TProjectDrawingWindows *windows = Main->DrawingWindows;
    ASSERT_NE(windows, nullptr);
    const TDM_Actions *actions = DM_Actions();
    ASSERT_NE(actions, nullptr);
    TDrawingActions &tools = *DrawingActions();
    // Nothing that needs a drawing works without one.
    GlobalDrawConfig().SetActiveWindow(nullptr);
    tools.UpdateActions();
    EXPECT_FALSE(tools.act_DrawRect->isEnabled());
    EXPECT_FALSE(actions->Find(QStringLiteral("act_WindowTile"))->isEnabled());

    // A storey of the project (the rooms tree's walkthrough is the first test's); the plan command
    // opens its plan.
    Main->UpdateWindowActions();
    EXPECT_FALSE(windows->act_DrawingStoreyPlan->isEnabled()) << "no storey, no plan";
    auto *storey = new TDatFloor();
    storey->SetSymbol(QStringLiteral("EG"));
    storey->SetDescription(QStringLiteral("Erdgeschoss"));
    DM_DatRoomsZRG()->RoomsCat()->AddItem(storey, true);
    DM_DatRoomsZRG()->RoomsCat()->SetCurrentItem(storey);
    // The main window notices the new storey by itself while idle.
    ASSERT_TRUE(QTest::qWaitFor([windows] { return windows->act_DrawingStoreyPlan->isEnabled(); }, 2000));
    windows->act_DrawingStoreyPlan->trigger();
    QApplication::processEvents();
    ASSERT_EQ(windows->Windows().size(), 1);
    TF_ProjectDrawing *plan = windows->Windows().front();
    EXPECT_TRUE(plan->windowTitle().startsWith(QStringLiteral("Grundriss EG"))) << plan->windowTitle().toStdString();
    EXPECT_EQ(plan->Picture()->GetKind(), TVectPicture::pkFloorPlan);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plan));
    plan->DrawWindow()->Tools().ShowRect(TDrawRect{-600, -400, 600, 400});
    GlobalDrawConfig().SetActiveWindow(plan->DrawWindow());
    tools.UpdateActions();
    ASSERT_TRUE(tools.act_DrawRect->isEnabled());
    {
        // The outer walls as a rectangle, a run as a polyline ended by a right click.
        TDrawingHand hand(plan);
        tools.act_DrawRect->trigger();
        hand.Drag({-500, -300}, {500, 300});
        tools.act_DrawPolyLine->trigger();
        for (QPoint p : {QPoint(-400, 200), QPoint(0, 200), QPoint(0, -100)})
            hand.Click(p);
        hand.Click({100, 0}, Qt::RightButton);
        QApplication::processEvents();
        // A block chosen in the block tool's drop-down (the drawing's block catalogue, the system
        // blocks: the tools offer no radiator block), placed by a click in the room.
        TCatLookUp *blocks = DM_Graph()->CLUP_Blocks;
        ASSERT_EQ(tools.act_DrawInsertBlock->LookUp(), blocks);
        blocks->UpdateItems();
        if (blocks->IndexOfCaption(QStringLiteral("CONNECTIONPOINT")) < 0) {
            // A drawing module left by an earlier test of this executable read another folder's
            // system blocks: the shipped ones, as the program reads them at its start.
            DM_Graph()->Catalogues->LoadFromDataFolder();
            blocks->UpdateItems();
        }
        blocks->LastPickedIndex = blocks->IndexOfCaption(QStringLiteral("CONNECTIONPOINT"));
        ASSERT_GE(blocks->LastPickedIndex, 0);
        tools.act_DrawInsertBlock->SetSymbolText(nullptr, QStringLiteral("CONNECTIONPOINT"), QString());
        ASSERT_EQ(GlobalDrawConfig().GetSelMode(), 27);
        hand.Click({300, -150});
        QApplication::processEvents();
        tools.act_DrawSelect->trigger();
    }
    TBlockObject *placedBlock = nullptr;
    for (qint32 i = 0; i < plan->Picture()->LayerCount() && !placedBlock; ++i)
        for (TGraphObject *object : plan->Picture()->Layer(i)->Snapshot())
            if (auto *block = dynamic_cast<TBlockObject *>(object);
                block && block->GetBlockSymbol() == QStringLiteral("CONNECTIONPOINT"))
                placedBlock = block;
    ASSERT_NE(placedBlock, nullptr) << "the block tool places its block";
    EXPECT_EQ(placedBlock->GetBlockEntry(), DM_Graph()->Catalogues->SystemBlock(QStringLiteral("CONNECTIONPOINT")));
    EXPECT_GE(UserObjects(plan->Picture()), 3);
    // The window's menus carry the shared drawing actions; undo acts on its drawing.
    QStringList menus;
    for (QAction *entry : plan->menuBar()->actions())
        menus.append(entry->text());
    EXPECT_EQ(menus, (QStringList{"Datei", "Bearbeiten", "Ansicht", "Zeichnung"}));
    QApplication::setActiveWindow(plan);
    plan->DrawWindow()->setFocus();
    const qint32 beforeUndo = UserObjects(plan->Picture());
    // The dispatcher keeps the actions current while idle; here it is asked at once.
    actions->Dispatcher->UpdateActions();
    actions->act_EditExUndo->trigger();
    QApplication::processEvents();
    EXPECT_EQ(UserObjects(plan->Picture()), beforeUndo - 1) << "undo takes the block back";
    actions->Dispatcher->UpdateActions();
    actions->act_EditExRedo->trigger();
    QApplication::processEvents();
    const qint32 planObjects = UserObjects(plan->Picture());
    EXPECT_EQ(planObjects, beforeUndo) << "redo puts it back";
    Shot(plan, "20-storey-plan");

    // The riser diagram in a window of its own; the same command brings it forward again.
    windows->act_DrawingRiserDiagram->trigger();
    QApplication::processEvents();
    ASSERT_EQ(windows->Windows().size(), 2);
    TF_ProjectDrawing *diagram = windows->OpenRiserDiagram();
    EXPECT_EQ(windows->Windows().size(), 2);
    EXPECT_EQ(diagram->windowTitle(), QStringLiteral("Strangschema"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(diagram));
    diagram->DrawWindow()->Tools().ShowRect(TDrawRect{-600, -400, 600, 400});
    GlobalDrawConfig().SetActiveWindow(diagram->DrawWindow());
    tools.UpdateActions();
    {
        // A riser and its branch as one run drawn as a polyline from a free point (the tools draw
        // no manifold or heat source a run could start from).
        TDrawingHand hand(diagram);
        tools.act_DrawPolyLine->trigger();
        for (QPoint p : {QPoint(-300, -300), QPoint(-300, 200), QPoint(300, 200)})
            hand.Click(p);
        hand.Click({300, 250}, Qt::RightButton);
        QApplication::processEvents();
        tools.act_DrawSelect->trigger();
    }
    const qint32 diagramObjects = UserObjects(diagram->Picture());
    ASSERT_EQ(diagramObjects, 1);
    Shot(diagram, "21-riser-diagram");

    // Ctrl+Space shows the partner drawing, the current storey's plan, under the diagram.
    QApplication::setActiveWindow(diagram);
    diagram->DrawWindow()->setFocus();
    QTest::keyPress(diagram->DrawWindow(), Qt::Key_Space, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(diagram->DrawWindow()->Tools().PartnerShown());
    EXPECT_EQ(diagram->Picture()->GetUnderlay(), plan->Picture());
    Shot(diagram, "21a-partner-plan");
    QTest::keyRelease(diagram->DrawWindow(), Qt::Key_Space, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(diagram->DrawWindow()->Tools().PartnerShown());

    // The window menu tiles them.
    QAction *tile = actions->Find(QStringLiteral("act_WindowTile"));
    ASSERT_TRUE(tile->isEnabled());
    tile->trigger();
    QApplication::processEvents();
    EXPECT_LT(plan->geometry().right(), diagram->geometry().left() + 2);
    {
        // The screen as the designer sees it: the two windows side by side.
        QWidget screen;
        screen.resize(plan->geometry().united(diagram->geometry()).size());
        QPainter painter;
        QImage image(screen.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        painter.begin(&image);
        const QPoint origin = plan->geometry().united(diagram->geometry()).topLeft();
        for (TF_ProjectDrawing *window : {plan, diagram})
            painter.drawPixmap(window->geometry().topLeft() - origin, window->grab());
        painter.end();
        auto *label = new QLabel(&screen);
        label->setPixmap(QPixmap::fromImage(image));
        label->resize(image.size());
        Shot(&screen, "22-tiled");
    }

    // Saved, closed by opening another project, reopened: both drawings come back.
    const QString saved = Dir.filePath(QStringLiteral("Gezeichnet.zrg"));
    NextFile = saved;
    Main->act_FileSaveAs->trigger();
    ASSERT_TRUE(QFileInfo::exists(saved));
    Main->act_FileNewData->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(windows->Windows().isEmpty()) << "a new project closes the drawings";
    EXPECT_FALSE(tile->isEnabled());
    NextFile = saved;
    Main->act_FileOpen->trigger();
    QApplication::processEvents();
    EXPECT_EQ(boxes.Errors(), QList<qint64>()) << boxes.AllTexts().toStdString();
    TF_ProjectDrawing *reopenedPlan = windows->OpenStoreyPlan(TProjectDrawingWindows::CurrentStorey());
    ASSERT_NE(reopenedPlan, nullptr);
    EXPECT_EQ(UserObjects(reopenedPlan->Picture()), planObjects);
    TF_ProjectDrawing *reopenedDiagram = windows->OpenRiserDiagram();
    EXPECT_EQ(UserObjects(reopenedDiagram->Picture()), diagramObjects);
    // The placed block finds its entry again.
    const TBlockObject *reopenedBlock = nullptr;
    for (qint32 i = 0; i < reopenedPlan->Picture()->LayerCount() && !reopenedBlock; ++i)
        for (TGraphObject *object : reopenedPlan->Picture()->Layer(i)->Snapshot())
            if (auto *block = dynamic_cast<TBlockObject *>(object);
                block && block->GetBlockSymbol() == QStringLiteral("CONNECTIONPOINT"))
                reopenedBlock = block;
    ASSERT_NE(reopenedBlock, nullptr);
    EXPECT_EQ(reopenedBlock->GetBlockEntry(), DM_Graph()->Catalogues->SystemBlock(QStringLiteral("CONNECTIONPOINT")));
    Shot(reopenedPlan, "23-reopened-plan");

    // A read-only drawing offers no editing: no tool, no undo, cut, paste or delete.
    QApplication::setActiveWindow(reopenedPlan);
    reopenedPlan->DrawWindow()->setFocus();
    reopenedPlan->DrawWindow()->SetReadOnly(true);
    GlobalDrawConfig().SetActiveWindow(reopenedPlan->DrawWindow());
    tools.UpdateActions();
    actions->Dispatcher->UpdateActions();
    for (QAction *action : std::initializer_list<QAction *>{tools.act_DrawRect, tools.act_DrawLine, tools.act_DrawPolyLine,
                                                             actions->act_EditExUndo, actions->act_EditExCut,
                                                             actions->act_EditExPaste, actions->act_EditExDelete})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    reopenedPlan->DrawWindow()->SetReadOnly(false);
}

// The window with its open menus drawn over it where they stand on the screen.
void ShotWithMenus(QWidget *window, std::initializer_list<QMenu *> menus, const char *name,
                   const std::function<void(QWidget *, const char *)> &shot)
{
    QApplication::processEvents();
    QRect area = window->frameGeometry();
    for (QMenu *menu : menus)
        area |= menu->geometry();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
        for (QMenu *menu : menus)
            painter.drawPixmap(menu->geometry().topLeft() - area.topLeft(), menu->grab());
    }
    QWidget screen;
    screen.resize(image.size());
    auto *label = new QLabel(&screen);
    label->setPixmap(QPixmap::fromImage(image));
    label->resize(image.size());
    shot(&screen, name);
}

// What a drawing action needs: nothing, a drawing, or a drawing that may be edited.
enum class TNeeds { Nothing, Drawing, Writable };

struct TDrawingActionCase {
    const char *Name;
    TNeeds Needs;
    // Enabled on the writable plan below (two rectangles selected, the clipboard filled, one undo
    // step): so that its being disabled on the read-only plan shows the rule, not the state.
    bool EnabledWhenWritable;
};

const TDrawingActionCase KDrawingActionCases[] = {
    // Datei
    {"act_FileCopyEMFToClipboard", TNeeds::Drawing, true},
    {"act_FileSaveEMF", TNeeds::Drawing, true},
    {"act_FileSaveDXF", TNeeds::Drawing, true},
    {"act_FilePlotFormat", TNeeds::Drawing, false}, // a project drawing has no plot data
    {"act_FilePlotPrev", TNeeds::Drawing, true},
    {"act_FilePlot", TNeeds::Drawing, true},
    // Bearbeiten
    {"act_EditExUndo", TNeeds::Writable, true},
    {"act_EditExRedo", TNeeds::Writable, false},
    {"act_EditExCut", TNeeds::Writable, true},
    {"act_EditExCopy", TNeeds::Drawing, true},
    {"act_EditExPaste", TNeeds::Writable, true},
    {"act_EditExDelete", TNeeds::Writable, true},
    {"act_EditExSelectAll", TNeeds::Drawing, true},
    {"act_DrawEditObjectProperties", TNeeds::Writable, false}, // two objects: none is current
    {"act_Move", TNeeds::Writable, true},
    {"act_DrawChangeLayer", TNeeds::Writable, true},
    {"act_DrawGroup", TNeeds::Writable, true},
    {"act_DrawUnGroup", TNeeds::Writable, false},
    {"act_DrawMirrorL", TNeeds::Writable, true},
    {"act_DrawMirrorR", TNeeds::Writable, true},
    {"act_DrawMirrorT", TNeeds::Writable, true},
    {"act_DrawMirrorB", TNeeds::Writable, true},
    {"act_EditBlockCopyNextFlor", TNeeds::Writable, false}, // one storey only
    {"act_EditBlockCopyLeft", TNeeds::Writable, false},
    {"act_EditBlockCopyRight", TNeeds::Writable, false},
    // Ansicht
    {"act_ViewZoomIn", TNeeds::Drawing, true},
    {"act_ViewZoomOut", TNeeds::Drawing, true},
    {"act_ViewZoomExt", TNeeds::Drawing, true},
    {"act_ViewZoomAll", TNeeds::Drawing, true},
    {"act_ViewZoomWindow", TNeeds::Drawing, true},
    {"act_ViewZoomPrev", TNeeds::Drawing, false},
    {"act_ViewZoomDynamic", TNeeds::Drawing, true},
    {"act_ViewPan", TNeeds::Drawing, true},
    {"act_ViewRepaint", TNeeds::Drawing, true},
    {"act_ViewMagnifier", TNeeds::Nothing, true},
    {"act_ViewEditLayers", TNeeds::Writable, true},
    {"act_ViewEditLabels", TNeeds::Drawing, true}, // the label styles of the drawn parts
    {"act_ViewZoom800", TNeeds::Drawing, true},
    {"act_ViewZoom600", TNeeds::Drawing, true},
    {"act_ViewZoom400", TNeeds::Drawing, true},
    {"act_ViewZoom200", TNeeds::Drawing, true},
    {"act_ViewZoom150", TNeeds::Drawing, true},
    {"act_ViewZoom100", TNeeds::Drawing, true},
    {"act_ViewZoom75", TNeeds::Drawing, true},
    {"act_ViewZoom50", TNeeds::Drawing, true},
    {"act_ViewZoom25", TNeeds::Drawing, true},
    {"act_ViewZoom10", TNeeds::Drawing, true},
    {"act_ViewZoom5", TNeeds::Drawing, true},
    {"act_ViewZoom1", TNeeds::Drawing, true},
    {"act_ViewDrawProperties", TNeeds::Drawing, true},
    // Zeichnung
    {"act_DrawSelect", TNeeds::Drawing, true},
    {"act_DrawPoint", TNeeds::Writable, true},
    {"act_DrawLine", TNeeds::Writable, true},
    {"act_DrawTriangle", TNeeds::Writable, true},
    {"act_DrawRect", TNeeds::Writable, true},
    {"act_DrawTrapezium", TNeeds::Writable, true},
    {"act_DrawPolyLine", TNeeds::Writable, true},
    {"act_DrawPolyBezier", TNeeds::Writable, true},
    {"act_DrawArc", TNeeds::Writable, true},
    {"act_DrawArc2", TNeeds::Writable, true},
    {"act_DrawEllipse", TNeeds::Writable, true},
    {"act_DrawText", TNeeds::Writable, true},
    {"act_DrawTab", TNeeds::Writable, true},
    {"act_DrawTextlabel", TNeeds::Writable, true},
    {"act_DrawDimH", TNeeds::Writable, true},
    {"act_DrawDimV", TNeeds::Writable, true},
    {"act_DrawSelectorPoint", TNeeds::Writable, true},
    // The editor's layer choice box in the tool bar.
    {"act_LayerChoice", TNeeds::Nothing, true},
    {"act_DrawInsertBlock", TNeeds::Writable, true},
    {"act_DrawFilePicture", TNeeds::Writable, true},
    {"act_DrawCipboardEMFPicture", TNeeds::Writable, false}, // no metafile on the clipboard
    {"act_DrawCipboardWMFPicture", TNeeds::Writable, false},
    {"act_DrawCipboardTIFPicture", TNeeds::Writable, false},
    {"act_DrawCipboardPictureExt", TNeeds::Writable, false},
    {"act_DrawPicturesGluer", TNeeds::Writable, true},
    {"act_DrawCrop", TNeeds::Writable, true},
    {"act_DrawCutObject", TNeeds::Writable, true},
    {"act_DrawGlueObject", TNeeds::Writable, true},
    {"act_ContinuePipesDraw", TNeeds::Writable, true},
    {"act_ContinueWallsDraw", TNeeds::Writable, true},
    {"act_SynchroDataRes", TNeeds::Nothing, true},
};

// Every action of a menu and its sub-menus.
void CollectMenuActions(const QMenu *menu, QStringList &names)
{
    for (QAction *action : menu->actions()) {
        if (action->menu())
            CollectMenuActions(action->menu(), names);
        else if (!action->isSeparator())
            names.append(action->objectName());
    }
}

TEST_F(DesignerJobTest, TheDrawingActionsNeedADrawingAndTheEditingOnesAWritableOne)
{
    TAnswerNo boxes;
    Main->AfterMainFormShown();
    TProjectDrawingWindows *windows = Main->DrawingWindows;
    const TDM_Actions *actions = DM_Actions();
    TDrawingActions &tools = *DrawingActions();
    const auto action = [actions, &tools](const char *name) -> QAction * {
        if (QAction *shared = actions->Find(QString::fromLatin1(name)))
            return shared;
        if (LayerChoiceAction()->objectName() == QLatin1String(name))
            return LayerChoiceAction();
        return tools.Find(QString::fromLatin1(name));
    };
    auto *storey = new TDatFloor();
    storey->SetSymbol(QStringLiteral("EG"));
    DM_DatRoomsZRG()->RoomsCat()->AddItem(storey, true);
    TF_ProjectDrawing *plan = windows->OpenStoreyPlan(storey);
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plan));

    // The table holds every action of the window's menus and tool bar, and nothing else.
    QStringList offered;
    for (QAction *entry : plan->menuBar()->actions())
        if (entry->menu())
            CollectMenuActions(entry->menu(), offered);
    for (QAction *tool : plan->Frame->ToolBar->actions())
        if (!tool->objectName().isEmpty() && !offered.contains(tool->objectName()))
            offered.append(tool->objectName());
    QStringList listed;
    for (const TDrawingActionCase &c : KDrawingActionCases) {
        ASSERT_NE(action(c.Name), nullptr) << c.Name;
        listed.append(QString::fromLatin1(c.Name));
    }
    offered.sort();
    listed.sort();
    EXPECT_EQ(offered, listed);

    // A writable plan with two walls selected, one of them on the clipboard, one step to undo.
    TVectPicture *picture = plan->Picture();
    auto *first = new TRectangleObject(-400, -200, 300, 200);
    auto *second = new TRectangleObject(100, -150, 250, -50);
    picture->Layer(0)->AddObject(first);
    picture->Layer(0)->AddObject(second);
    picture->AddToSelection(first);
    ASSERT_TRUE(picture->Copy());
    picture->AddToSelection(second);
    picture->RecordMoveUndo(10, 0);
    plan->ShowWhole();
    const auto update = [&] {
        QApplication::setActiveWindow(plan);
        plan->DrawWindow()->setFocus();
        GlobalDrawConfig().SetActiveWindow(plan->DrawWindow());
        actions->Dispatcher->UpdateActions();
    };
    update();
    for (const TDrawingActionCase &c : KDrawingActionCases)
        EXPECT_EQ(action(c.Name)->isEnabled(), c.EnabledWhenWritable) << c.Name << " on a writable plan";
    // The drawing menu with the picture sources opened.
    const auto menuOf = [plan](const char *name) { return plan->menuBar()->findChild<QMenu *>(QLatin1String(name)); };
    QMenu *drawMenu = menuOf("M_DrawingDraw");
    QMenu *pictureMenu = menuOf("M_DrawingInsertPicture");
    ASSERT_NE(drawMenu, nullptr);
    ASSERT_NE(pictureMenu, nullptr);
    EXPECT_TRUE(pictureMenu->menuAction()->isEnabled());
    drawMenu->popup(plan->mapToGlobal(plan->menuBar()->actionGeometry(drawMenu->menuAction()).bottomLeft()));
    pictureMenu->popup(drawMenu->geometry().topRight() +
                       QPoint(0, drawMenu->actionGeometry(pictureMenu->menuAction()).top()));
    ShotWithMenus(plan, {drawMenu, pictureMenu}, "24-drawing-menu", Shot);
    pictureMenu->hide();
    drawMenu->hide();

    // Read-only: every editing action goes off, the others stay as they were.
    picture->SetReadOnly(true);
    update();
    for (const TDrawingActionCase &c : KDrawingActionCases)
        EXPECT_EQ(action(c.Name)->isEnabled(), c.Needs != TNeeds::Writable && c.EnabledWhenWritable)
            << c.Name << " on a read-only plan";
    EXPECT_FALSE(pictureMenu->menuAction()->isEnabled()) << "the picture sources follow their parent";
    QMenu *editMenu = menuOf("M_DrawingEdit");
    ASSERT_NE(editMenu, nullptr);
    editMenu->popup(plan->mapToGlobal(plan->menuBar()->actionGeometry(editMenu->menuAction()).bottomLeft()));
    ShotWithMenus(plan, {editMenu}, "25-read-only-edit-menu", Shot);
    editMenu->hide();
    picture->SetReadOnly(false);

    // No drawing: only what needs none is left.
    windows->CloseAll();
    QApplication::setActiveWindow(Main);
    // The focus on a control that offers nothing itself.
    QWidget plainControl(Main);
    plainControl.setFocusPolicy(Qt::StrongFocus);
    plainControl.show();
    plainControl.setFocus();
    GlobalDrawConfig().SetActiveWindow(nullptr);
    actions->Dispatcher->UpdateActions();
    for (const TDrawingActionCase &c : KDrawingActionCases)
        EXPECT_EQ(action(c.Name)->isEnabled(), c.Needs == TNeeds::Nothing) << c.Name << " without a drawing";
    EXPECT_EQ(boxes.Errors(), QList<qint64>()) << boxes.AllTexts().toStdString();
}

// The fixed scales under "Ansicht", "Zoom" set the scale of the window's drawing; the labels
// command lists the label-style catalogues of the drawn parts and opens the chosen one in its
// catalogue window.
TEST_F(DesignerJobTest, TheViewMenuZoomsToFixedScalesAndOpensTheLabelStyles)
{
    TAnswerNo boxes;
    Main->AfterMainFormShown();
    TProjectDrawingWindows *windows = Main->DrawingWindows;
    const TDM_Actions *actions = DM_Actions();
    auto *storey = new TDatFloor();
    storey->SetSymbol(QStringLiteral("EG"));
    DM_DatRoomsZRG()->RoomsCat()->AddItem(storey, true);
    TF_ProjectDrawing *plan = windows->OpenStoreyPlan(storey);
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plan));
    QApplication::setActiveWindow(plan);
    plan->DrawWindow()->setFocus();
    GlobalDrawConfig().SetActiveWindow(plan->DrawWindow());
    actions->Dispatcher->UpdateActions();

    QMenu *zoom = plan->menuBar()->findChild<QMenu *>(QStringLiteral("M_DrawingZoomValues"));
    ASSERT_NE(zoom, nullptr);
    QStringList captions;
    for (QAction *entry : zoom->actions())
        captions.append(entry->text());
    ASSERT_EQ(captions.size(), 12);
    EXPECT_EQ(captions.first(), QStringLiteral("Maßstab 800%"));
    EXPECT_EQ(captions.last(), QStringLiteral("Maßstab 1 %"));
    struct TCase {
        const char *Name;
        double Scale;
    };
    for (const TCase &c : {TCase{"act_ViewZoom200", 0.5}, TCase{"act_ViewZoom25", 4.0}, TCase{"act_ViewZoom100", 1.0}}) {
        QAction *action = actions->Find(QString::fromLatin1(c.Name));
        ASSERT_TRUE(zoom->actions().contains(action)) << c.Name;
        actions->Dispatcher->UpdateActions();
        ASSERT_TRUE(action->isEnabled()) << c.Name;
        action->trigger();
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(plan->DrawWindow()->Scale(), c.Scale) << c.Name;
    }
    QMenu *view = plan->menuBar()->findChild<QMenu *>(QStringLiteral("M_DrawingView"));
    ASSERT_NE(view, nullptr);
    view->popup(plan->mapToGlobal(plan->menuBar()->actionGeometry(view->menuAction()).bottomLeft()));
    zoom->popup(view->geometry().topRight() + QPoint(0, view->actionGeometry(zoom->menuAction()).top()));
    ShotWithMenus(plan, {view, zoom}, "26-zoom-menu", Shot);
    zoom->hide();
    view->hide();

    // The labels command: one row per catalogue of label styles of the drawn parts.
    QAction *labels = actions->Find(QStringLiteral("act_ViewEditLabels"));
    actions->Dispatcher->UpdateActions();
    ASSERT_TRUE(labels->isEnabled());
    QStringList rows;
    QString openedCaption;
    QString openedItemForm;
    DrawingLabelsDialogRunner() = [&](TF_DrawingLabelStyles &dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        for (int i = 0; i < dialog.LB_Catalogues->count(); ++i)
            rows.append(dialog.LB_Catalogues->item(i)->text());
        Shot(&dialog, "27-labels-dialog");
        // "Bearbeiten" on the pipe runs' labels opens that catalogue's window at its style.
        dialog.LB_Catalogues->setCurrentRow(int(rows.indexOf(QStringLiteral("Leitungen"))));
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == &dialog)
                return;
            poll.stop();
            openedCaption = modal->windowTitle();
            if (auto *cat = dialog.CurrentCatalogue())
                if (QObject *form = cat->GetItemForm())
                    openedItemForm = QString::fromLatin1(form->metaObject()->className());
            Shot(modal, "28-label-styles-catalogue");
            modal->close();
        });
        poll.start();
        QTest::mouseClick(dialog.Btn_Edit, Qt::LeftButton);
        poll.stop();
        dialog.close();
    };
    const auto restore = qScopeGuard([] { DrawingLabelsDialogRunner() = nullptr; });
    labels->trigger();
    QApplication::processEvents();
    EXPECT_EQ(rows, (QStringList{"Leitungen", "Heizkörper", "Etikett am Heizkörper", "Etikett über dem Heizkörper",
                                 "Etikett des Heizkörpers im Grundriss", "Fußbodenheizflächen",
                                 "Etikett der Fußbodenheizfläche im Grundriss"}));
    EXPECT_TRUE(openedCaption.contains(QStringLiteral("Leitungen")))
        << openedCaption.toStdString();
    EXPECT_EQ(openedItemForm, QStringLiteral("TF_CatLabelStyleItem"));
    EXPECT_EQ(boxes.Errors(), QList<qint64>()) << boxes.AllTexts().toStdString();
}

// The sample house "Beispiel.zrg" opened from the main window: the upper storey's plan at zoom
// all with a run selected by a click (its grips) and the hint of the run under the mouse, the bill
// of materials with the drawn pipes, and the plan's plot preview over pages at 1:50.
TEST_F(DesignerJobTest, TheSampleShowsItsDrawnRunsInThePlanTheBillAndThePlotPreview)
{
    TAnswerNo boxes;
    Main->AfterMainFormShown();
    const QString sample = Dir.filePath(QStringLiteral("Beispiel.zrg"));
    ASSERT_TRUE(QFile::copy(ProgramDataFolder() + QStringLiteral("/Dane katalogowe ZRG/Beispiel.zrg"), sample));
    NextFile = sample;
    Main->act_FileOpen->trigger();
    QApplication::processEvents();
    ASSERT_FALSE(Document()->Untitled()) << boxes.AllTexts().toStdString();
    TDatFloor *upper = nullptr;
    for (TDatFloor *storey : TDM_ProjectDrawings::Storeys())
        if (storey->GetDisplaySymbol() == QLatin1String("OG"))
            upper = storey;
    ASSERT_NE(upper, nullptr);
    TProjectDrawingWindows *windows = Main->DrawingWindows;
    TF_ProjectDrawing *plan = windows->OpenStoreyPlan(upper);
    ASSERT_NE(plan, nullptr);
    plan->setGeometry(20, 40, 1000, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plan));
    plan->ShowWhole();
    QApplication::processEvents();

    // The supply run to the room "Kind 1", clicked with the select tool on its middle vertex.
    TDatPipeCustom *run = nullptr;
    for (TDatPipeCustom *candidate : TDM_CustomDatPipes::DrawnRuns())
        if (candidate->GetRiser_ItemNoStr() == QLatin1String("2/3"))
            run = candidate;
    ASSERT_NE(run, nullptr);
    auto *line = dynamic_cast<TGraphObject *>(run->GetPlanObject());
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->GetPointCount(), 3);
    // Halfway up its own vertical leg: away from its label and from the runs it shares a way with.
    const QPoint middle = QPoint(line->GetX(), line->GetY()) + (line->GetPoint(1) + line->GetPoint(2)) / 2;
    DrawingActions()->act_DrawSelect->trigger();
    QApplication::setActiveWindow(plan);
    {
        TDrawingHand hand(plan);
        hand.Click(middle);
        hand.MoveTo(middle + QPoint(60, 0));
        hand.MoveTo(middle);
    }
    EXPECT_TRUE(line->GetSelected());
    QWidget *tip = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            tip = window;
    ASSERT_NE(tip, nullptr) << "the run under the mouse shows its hint";
    {
        // The window with the hint where it stands on the screen.
        QImage image = plan->grab().toImage();
        QPainter painter(&image);
        painter.drawPixmap(tip->geometry().topLeft() - plan->geometry().topLeft(), tip->grab());
        painter.end();
        QWidget screen;
        auto *label = new QLabel(&screen);
        label->setPixmap(QPixmap::fromImage(image));
        label->resize(image.size());
        screen.resize(image.size());
        Shot(&screen, "31-beispiel-run-selected");
    }

    // The runs drawn on the plan are the pipe-run part's table of the drawing: a row per run.
    EXPECT_EQ(DM_DatPipes()->TD_ItemsGetCount(), 12) << "the twelve connection runs of the upper storey";

    // The bill of materials after the calculation, with the drawn pipes "MV".
    Main->raise();
    QApplication::setActiveWindow(Main);
    Design()->SetTabIndex(TF_ZRG::tabResults);
    QApplication::processEvents();
    Design()->SetTabIndex(TF_ZRG::tabMaterials);
    QApplication::processEvents();
    ASSERT_EQ(Design()->TabIndex(), int(TF_ZRG::tabMaterials)) << boxes.AllTexts().toStdString();
    Shot(Main, "32-beispiel-bill");

    // The plot preview of the plan at 1:50: the plan over several pages.
    TPictureLayOut *layout = DM_Graph() ? DM_Graph()->currentPicturePlotLayout : nullptr;
    ASSERT_NE(layout, nullptr);
    const qint32 scale = layout->Scale, standard = layout->StandardScale;
    const auto restore = qScopeGuard([layout, scale, standard] {
        layout->Scale = scale;
        layout->StandardScale = standard;
    });
    layout->Scale = layout->StandardScale = 50;
    qint32 pages = 0;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<TF_CustomPlotPrev *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        poll.stop();
        preview->setGeometry(20, 40, 1100, 760);
        QApplication::processEvents();
        Shot(preview, "33-beispiel-plot-preview");
        // The page grid as the preview's painting laid it out.
        pages = layout->PageCount();
        preview->close();
    });
    poll.start();
    QApplication::setActiveWindow(plan);
    GlobalDrawConfig().SetActiveWindow(plan->DrawWindow());
    plan->DrawWindow()->OpenPlotPreview();
    poll.stop();
    EXPECT_GT(pages, 1);
    // The calculation offers its diagnostics (2799); nothing else is said.
    EXPECT_EQ(boxes.Errors().size(), boxes.Errors().count(2799)) << boxes.AllTexts().toStdString();
}

} // namespace

// A new user's path with the tree's own commands only: in an empty building the plain insert
// makes a storey, a group chosen at the storey goes into it, rooms chosen at the group go into it
// one after the other, a blank new row is cancelled away, and the room is calculated.
TEST_F(DesignerJobTest, ANewUserBuildsStoreyGroupAndRoomsWithTheTreesCommandsAndCalculates)
{
    TAnswerNo boxes;
    Main->AfterMainFormShown();
    TypeGeneral("PF_ProjectName1", QStringLiteral("Reihenhaus"));
    TypeGeneral("PF_Designer", QStringLiteral("H. Berger"));
    TypeGeneral("PF_City", QStringLiteral("Musterstadt"));
    TypeGeneral("PF_Address", QStringLiteral("Am Hang 2"));
    Design()->SetTabIndex(TF_ZRG::tabRooms);
    QApplication::processEvents();
    ASSERT_EQ(Design()->TabIndex(), int(TF_ZRG::tabRooms)) << boxes.AllTexts().toStdString();
    TF_DatRooms *rooms = Design()->RoomsWindow();
    ASSERT_NE(rooms, nullptr);
    TCustomCat *cat = DM_DatRoomsZRG()->Cat();
    ASSERT_EQ(cat->GetCount(), 0);

    // A blank new row is cancelled away.
    rooms->act_Insert->trigger();
    QApplication::processEvents();
    ASSERT_EQ(cat->GetCount(), 1);
    ASSERT_TRUE(rooms->act_Cancel->isEnabled());
    rooms->act_Cancel->trigger();
    QApplication::processEvents();
    EXPECT_EQ(cat->GetCount(), 0);

    // The plain insert of an empty building makes its storey (a room would stand outside it).
    rooms->act_Insert->trigger();
    QApplication::processEvents();
    ASSERT_NE(dynamic_cast<TDatFloor *>(CurrentItem()), nullptr);
    TypeSymbolInTree(QStringLiteral("EG"));
    ASSERT_TRUE(InsertOfClass(rooms, QStringLiteral("Gruppe")));
    ASSERT_NE(dynamic_cast<TDatRoomGroup *>(CurrentItem()), nullptr);
    TypeSymbolInTree(QStringLiteral("G1"));
    TCatItem *group = CurrentItem();
    QList<TDatRoomZRG *> made;
    for (const char *symbol : {"R1", "R2"}) {
        SCOPED_TRACE(symbol);
        // The first room is asked for at the group, the second at the first room.
        ASSERT_TRUE(made.isEmpty() ? InsertOfClass(rooms, QStringLiteral("Raum")) : (rooms->act_Insert->trigger(), true));
        QApplication::processEvents();
        auto *room = dynamic_cast<TDatRoomZRG *>(CurrentItem());
        ASSERT_NE(room, nullptr);
        TypeSymbolInTree(QString::fromLatin1(symbol));
        made.append(room);
    }
    // A second storey asked for at a room goes after the first storey, at the top.
    ASSERT_TRUE(InsertOfClass(rooms, QStringLiteral("Etage")));
    TypeSymbolInTree(QStringLiteral("OG"));
    QStringList tree;
    for (TTreeListNode *node = rooms->TL_Items->Root().First(); node; node = node->GetNext())
        tree.append(dynamic_cast<TCatItem *>(node->Data())->GetDisplaySymbol() + QLatin1Char('/')
                    + QString::number(node->Level()));
    EXPECT_EQ(tree, (QStringList{"EG/0", "G1/1", "R1/2", "R2/2", "OG/0"}));
    EXPECT_EQ(NodeOf(made[0])->Parent(), NodeOf(group));
    Shot(Main, "03a-new-building-tree");

    // The first room with its area, load and radiators is calculated on entering the results.
    Focus(rooms, made[0]);
    TypeOnItemPage({{"ED_A", QStringLiteral("20")}, {"ED_QHLC", QStringLiteral("1200")}});
    ChooseOnItemPage("CB_HeatingSystem", QString::fromUtf8("Nur Konvektionsheizkörper"));
    Focus(rooms, made[1]);
    TypeOnItemPage({{"ED_A", QStringLiteral("12")}, {"ED_QHLC", QStringLiteral("800")}});
    ChooseOnItemPage("CB_HeatingSystem", QString::fromUtf8("Nur Konvektionsheizkörper"));
    Design()->SetTabIndex(TF_ZRG::tabResults);
    QApplication::processEvents();
    ASSERT_EQ(Design()->TabIndex(), int(TF_ZRG::tabResults)) << boxes.AllTexts().toStdString();
    for (const TDatRoomZRG *room : made) {
        SCOPED_TRACE(room->GetDisplaySymbol().toStdString());
        double designed = 0;
        for (qint32 i = 0; i < room->RadiatorLinkCount(); ++i)
            if (room->Radiator(i)->GetNeedSelection())
                designed += room->Radiator(i)->GetR_Q();
        EXPECT_DOUBLE_EQ(designed, room->GetD_QHLc());
    }
}
