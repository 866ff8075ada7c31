/*
 * Checks what the file dialogs of the drawing ask for and how they hand back the answer, without
 * showing a window. Each Execute function describes its dialog and passes it to the runner
 * installed by a scope object; the fake runner keeps the description and answers with a preset
 * name. An empty preset stands for a cancelled dialog, in which case the caller's name must stay
 * as it was.
 */
#include "graph/document/DrawingFileDialogs.h"
#include "TestSupport.h"

#include <functional>

namespace {

// A runner that notes the dialog asked for and answers as told.
class TFakeRunner : public TDrawingFileDialogRunner {
public:
    // Fills both results, since a dialog for one file reads the name and one for several reads the
    // list. Without an answer neither is touched.
    bool Run(const TDrawingFileDialog &dialog, QString &fileName, QStringList &files) override
    {
        Asked = dialog;
        ++Runs;
        if (!Answer.isEmpty()) {
            fileName = Answer;
            files = {Answer, Answer + QStringLiteral("2")};
        }
        return !Answer.isEmpty();
    }
    TDrawingFileDialog Asked;
    QString Answer;
    int Runs = 0;
};

TEST(DrawingFileDialogsTest, EachDialogAsksForItsTitleFilterExtensionAndHelp)
{
    TFakeRunner runner;
    TDrawingFileDialogScope scope(&runner);
    runner.Answer = QStringLiteral("/tmp/a.dwg");
    QString name;
    QStringList files;
    const QString pictures = DrawingPictureFilter();
    struct Case {
        const char *what;
        std::function<bool()> run;
        bool save, multiple;
        QString title, filter, ext;
        qint32 help;
    };
    // The lambdas hold name and files by reference, so the loop sees their results. In the last
    // case the extension Gr1 appears in capitals in the description but in lower case in the
    // pattern and the default extension.
    const Case cases[] = {
        {"open", [&] { return ExecuteOpenDrawingDialog(name); }, false, false, QStringLiteral("Zeichnung öffnen"),
         pictures, QStringLiteral("*"), 60100},
        {"open several", [&] { return ExecuteOpenDrawingsDialog(files); }, false, true,
         QStringLiteral("Zeichnungen öffnen"), pictures, QStringLiteral("*"), 60100},
        {"dxf", [&] { return ExecuteSaveDXFDWGDialog(name); }, true, false,
         QStringLiteral("In DXF oder DWG-Datei speichern"),
         QStringLiteral("Alle Dateien (*.*)|*.*|DXF-Dateien (*.dxf)|*.dxf|DWG-Dateien (*.dwg)|*.dwg"),
         QStringLiteral("dwg"), 60120},
        {"metafile", [&] { return ExecuteSaveMetafileDialog(name); }, true, false,
         QStringLiteral("In EMF oder WMF-Datei speichern"),
         QStringLiteral("Alle Dateien (*.*)|*.emf;*.wmf|EMF-Dateien (*.emf)|*.emf|WMF-Dateien (*.wmf)|*.wmf"),
         QStringLiteral("emf"), 60130},
        {"drawing", [&] { return ExecuteSaveDrawingDialog(QStringLiteral("Gr1"), name); }, true, false,
         QStringLiteral("Zeichnung speichern"), QStringLiteral("Zeichnungen GR1 (*.gr1)|*.gr1"), QStringLiteral("gr1"),
         60110},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so that a result left by the one before cannot pass for this
        // one's.
        name.clear();
        files.clear();
        EXPECT_TRUE(c.run()) << c.what;
        EXPECT_EQ(runner.Asked.Save, c.save) << c.what;
        EXPECT_EQ(runner.Asked.Multiple, c.multiple) << c.what;
        EXPECT_EQ(runner.Asked.Title, c.title) << c.what;
        EXPECT_EQ(runner.Asked.Filter, c.filter) << c.what;
        EXPECT_EQ(runner.Asked.DefaultExt, c.ext) << c.what;
        EXPECT_EQ(runner.Asked.HelpContext, c.help) << c.what;
        if (c.multiple)
            EXPECT_EQ(files.size(), 2) << c.what;
        else
            EXPECT_EQ(name, runner.Answer) << c.what;
    }
}

TEST(DrawingFileDialogsTest, ThePictureFilterListsEveryFormatInOrder)
{
    const QString filter = DrawingPictureFilter();
    // The first entry joins the patterns of all twelve formats; each format then has an entry of
    // its own, which makes thirteen.
    EXPECT_TRUE(filter.startsWith(QStringLiteral(
        "Alle Dateien (*.*)|*.bmp;*.dxf;*.dwg;*.emf;*.gif;*.ico;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.wmf|Zeichnungen BMP (*.bmp)|*.bmp|")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral("|Zeichnungen TIFF (*.tiff)|*.tiff|Zeichnungen WMF (*.wmf)|*.wmf")));
    // Pairs of description and patterns: the thirteen entries give 26 parts.
    EXPECT_EQ(filter.split(QLatin1Char('|')).size(), 26);
}

TEST(DrawingFileDialogsTest, WithoutARunnerOrAnAnswerNothingIsChosen)
{
    QString name = QStringLiteral("kept");
    {
        // With no runner installed the dialog counts as cancelled. The block ends this scope
        // before the next one installs the fake runner.
        TDrawingFileDialogScope none(nullptr);
        EXPECT_FALSE(ExecuteOpenDrawingDialog(name));
    }
    TFakeRunner runner;
    TDrawingFileDialogScope scope(&runner);
    EXPECT_FALSE(ExecuteSaveMetafileDialog(name));
    // The runner was asked once, so the false result comes from its empty answer and not from a
    // missing runner.
    EXPECT_EQ(runner.Runs, 1);
    EXPECT_EQ(name, QStringLiteral("kept"));
}

} // namespace
