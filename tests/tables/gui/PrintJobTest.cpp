// Print to file: the "..." of the print file name opens the installed "*.prn" dialog, and the
// print job writes the named file.
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/edits/QXEdit.h"
#include "MessageCapture.h"
#include "records/fields/StringFields.h"
#include "tables/DM_Printing.h"
#include "tables/gui/PrintJob.h"
#include "tables/PrintData.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Answers the next modal file dialog: notes what it shows, names the file and accepts it (or
// cancels it when no name is given).
class TFileDialogAnswer {
public:
    // Shared by the answers of one run, so their screenshots get the numbers 1, 2, 3 and do not
    // overwrite one another.
    static inline int Shots = 0;
    explicit TFileDialogAnswer(const QString &name) : FName(name)
    {
        // A modal dialog blocks its caller in an event loop of its own, where timers still fire.
        // The answer must therefore exist before the call that opens the dialog.
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Answer(); });
        FTimer.start(10);
    }
    bool Shown = false;
    QString Title, Suffix, Folder, NameShown;
    QStringList Filters;
    QVariant HelpContext;

private:
    void Answer()
    {
        // The dialog's own question before it replaces a file is answered yes.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Message boxes are looked for ahead of the test of Shown, because the question can
            // come up after the file dialog has been answered.
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // One object answers one file dialog. Once Shown is set, later ticks leave file dialogs
        // alone.
        if (!dialog || Shown)
            return;
        Shown = true;
        Title = dialog->windowTitle();
        Suffix = dialog->defaultSuffix();
        Filters = dialog->nameFilters();
        Folder = dialog->directory().absolutePath();
        HelpContext = dialog->property("HelpContext");
        // This is the object name of the line edit in Qt's own file dialog. If it is not found,
        // NameShown stays empty.
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            NameShown = edit->text();
        const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!dir.isEmpty())
            dialog->grab().save(dir + QStringLiteral("/print-to-file-dialog-%1.png").arg(++Shots));
        if (FName.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(FName);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own checks still run.
        static_cast<QDialog *>(dialog)->accept();
    }
    QString FName;
    QTimer FTimer;
};

// A document of two pages, each carrying its number.
class TTwoPages : public TDocPrintData {
public:
    explicit TTwoPages(TPageLayOut *layout) { SetPageLayOut(layout); }
    bool BeginPrint(QPainter &canvas, bool preview, bool paginate) override
    {
        const bool ok = TDocPrintData::BeginPrint(canvas, preview, paginate);
        // Set after the base class has run, so the count of 2 stands whatever the base left there.
        if (paginate)
            PageCount = 2;
        return ok;
    }
    // The index counts from 0, so index 1 draws "Seite 2".
    void DrawBody(qint32 pageIndex) override { Canvas->drawText(100, 100, QStringLiteral("Seite %1").arg(pageIndex + 1)); }
};

// Registers the module for the length of one test. The destructor body runs before the members are
// destroyed, so the global pointer is cleared while the module still exists.
struct PrintToFileFixture : TempDirTest {
    PrintToFileFixture() { SetDM_Printing(&module); }
    ~PrintToFileFixture() override { SetDM_Printing(nullptr); }
    TDM_Printing module;
};
} // namespace

TEST_F(PrintToFileFixture, TheDotsButtonRunsThePrnDialog)
{
    ASSERT_TRUE(TDM_Printing::PrintToFileDialog()) << "the window start-up installs the dialog";
    // A full path, so that the folder and the bare file name can be checked separately in the
    // dialog.
    module.LastPrintFileName = Path("Plan.prn");
    QWidget window;
    auto *edit = new TQXDBEdit(&window);
    edit->resize(300, 24);
    edit->SetBoundField(module.PF_PrintToFileName);
    window.show();
    ASSERT_EQ(edit->text(), Path("Plan.prn"));
    auto *button = edit->findChild<TQXEditButton *>();
    ASSERT_NE(button, nullptr);

    // Named without a suffix on purpose: the default suffix "prn" has to turn it into
    // "Ausdruck.prn".
    TFileDialogAnswer answer(QStringLiteral("Ausdruck"));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QApplication::processEvents();
    ASSERT_TRUE(answer.Shown);
    EXPECT_EQ(answer.Title, QStringLiteral("In Datei drucken"));
    EXPECT_EQ(answer.Filters,
              (QStringList{QStringLiteral("Zu druckende Dateien (*.prn)"), QStringLiteral("Alle Dateien (*.*)")}));
    EXPECT_EQ(answer.Suffix, QStringLiteral("prn"));
    EXPECT_EQ(answer.HelpContext.toInt(), 60170);
    EXPECT_EQ(answer.Folder, QDir(Dir.path()).absolutePath());
    EXPECT_EQ(answer.NameShown, QStringLiteral("Plan.prn"));
    // The edit shows the chosen name and hands it to the field.
    EXPECT_EQ(edit->text(), Path("Ausdruck.prn"));
    // Until this call the new name is checked in the edit alone; now it has to reach the module
    // through the bound field.
    edit->SetFieldData();
    EXPECT_EQ(module.LastPrintFileName, Path("Ausdruck.prn"));

    // Cancelling keeps the name.
    TFileDialogAnswer cancel{QString()};
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_TRUE(cancel.Shown);
    EXPECT_EQ(edit->text(), Path("Ausdruck.prn"));
}

TEST_F(PrintToFileFixture, TheJobPrintsIntoTheChosenFile)
{
    TPageLayOut layout;
    TTwoPages document(&layout);
    QPrinter printer(QPrinter::HighResolution);
    // Noted before the job, which redirects the printer to a file and has to put both settings
    // back.
    const QString ownName = printer.outputFileName();
    const QPrinter::OutputFormat ownFormat = printer.outputFormat();
    module.LastPrintFileName = Path("Plan.prn");
    TPrintJobOptions options;
    options.PrintToFile = true;
    {
        TFileDialogAnswer answer(QStringLiteral("Ausdruck.prn"));
        const std::vector<qint32> pages = RunPrintJob(document, printer, options);
        EXPECT_TRUE(answer.Shown);
        EXPECT_EQ(answer.NameShown, QStringLiteral("Plan.prn"));
        // The job reports page numbers counted from 1, not page indexes.
        EXPECT_EQ(pages, (std::vector<qint32>{1, 2}));
    }
    QFile file(Path("Ausdruck.prn"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The content is PDF although the name ends in ".prn".
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_EQ(module.LastPrintFileName, Path("Ausdruck.prn"));
    EXPECT_EQ(printer.outputFileName(), ownName);
    EXPECT_EQ(printer.outputFormat(), ownFormat);
    // "Plan.prn" was just the name offered, so it must not appear beside the chosen file.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Ausdruck.prn")});

    // Cancelled: nothing is printed.
    TFileDialogAnswer cancel{QString()};
    EXPECT_TRUE(RunPrintJob(document, printer, options).empty());
    EXPECT_TRUE(cancel.Shown);

    // A read-only file ends the job after its message and stays as it was.
    const qint64 size = file.size();
    // Closed before the permissions change, so the test holds no open handle while the job tries
    // the file.
    file.close();
    QFile::setPermissions(Path("Ausdruck.prn"), QFile::ReadOwner);
    TSilentMessageCapture capture;
    TFileDialogAnswer readOnly(QStringLiteral("Ausdruck.prn"));
    EXPECT_TRUE(RunPrintJob(document, printer, options).empty());
    // The message number is compared in its low 16 bits: 69020 - 65536 = 3484.
    EXPECT_EQ(capture.Capture.OnlyEntry(), 69020 & 0xFFFF);
    EXPECT_EQ(QFileInfo(Path("Ausdruck.prn")).size(), size);
}
