/*
 * Puts together the title, filter and default extension of each drawing open or save dialog and
 * passes them to one replaceable runner. Every dialog goes through the same helper, whose result
 * tells the caller whether to go on. The runner is a plain global pointer that is not owned here,
 * so it must outlive its use.
 */
#include "graph/document/DrawingFileDialogs.h"

#include "lib/text/NumberedTexts.h"

namespace {

constexpr qint64 KTextAllFiles = 3379;
constexpr qint64 KTextOpenDrawing = 3380;
constexpr qint64 KTextOpenDrawings = 3381;
constexpr qint64 KTextSaveDrawing = 3383;
constexpr qint64 KTextDrawings = 3384;
constexpr qint64 KTextSaveDXFDWG = 3399;
constexpr qint64 KTextDXFFiles = 3400;
constexpr qint64 KTextDWGFiles = 3401;
constexpr qint64 KTextSaveMetafile = 3405;
constexpr qint64 KTextWMFFiles = 3408;
constexpr qint64 KTextEMFFiles = 3409;

TDrawingFileDialogRunner *GRunner = nullptr;

// With no runner set the result is false, as for a dialog that was not accepted, and the caller's
// name and list stay untouched.
bool RunDialog(const TDrawingFileDialog &dialog, QString &fileName, QStringList &files)
{
    return GRunner && GRunner->Run(dialog, fileName, files);
}

// For dialogs that yield one name: the list the runner may fill is dropped.
bool RunOne(const TDrawingFileDialog &dialog, QString &fileName)
{
    QStringList files;
    return RunDialog(dialog, fileName, files);
}

} // namespace

TDrawingFileDialogRunner::~TDrawingFileDialogRunner() = default;

TDrawingFileDialogRunner *DrawingFileDialogRunner() { return GRunner; }

void SetDrawingFileDialogRunner(TDrawingFileDialogRunner *runner) { GRunner = runner; }

// FOld takes the current runner before the body replaces it. A null runner is allowed and turns
// the dialogs off until the scope ends.
TDrawingFileDialogScope::TDrawingFileDialogScope(TDrawingFileDialogRunner *runner) : FOld(GRunner)
{
    GRunner = runner;
}

TDrawingFileDialogScope::~TDrawingFileDialogScope() { GRunner = FOld; }

QString DrawingPictureFilter()
{
    // A filter is a chain of label|patterns pairs. This first pair gathers all picture extensions,
    // so a new format needs its pattern here as well as its own entry below.
    QString filter = LoadNumberedText(KTextAllFiles)
                     + QStringLiteral(" (*.*)|*.bmp;*.dxf;*.dwg;*.emf;*.gif;*.ico;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.wmf|");
    const QString drawings = LoadNumberedText(KTextDrawings);
    // Each entry starts with a space because the translated word goes before it, and ends with "|"
    // to join the next pair; the last has none, as nothing follows.
    const char *entries[] = {" BMP (*.bmp)|*.bmp|", " DXF (*.dxf)|*.dxf|",  " DWG (*.dwg)|*.dwg|",
                             " EMF (*.emf)|*.emf|", " GIF (*.gif)|*.gif|",  " ICO (*.ico)|*.ico|",
                             " JPG (*.jpg)|*.jpg|", " JPEG (*.jpeg)|*.jpeg|", " PNG (*.png)|*.png|",
                             " TIF (*.tif)|*.tif|", " TIFF (*.tiff)|*.tiff|", " WMF (*.wmf)|*.wmf"};
    for (const char *entry : entries)
        filter += drawings + QLatin1String(entry);
    return filter;
}

bool ExecuteOpenDrawingDialog(QString &fileName)
{
    return RunOne({false, false, LoadNumberedText(KTextOpenDrawing), DrawingPictureFilter(), QStringLiteral("*"), 60100},
                  fileName);
}

bool ExecuteOpenDrawingsDialog(QStringList &files)
{
    // The dialog starts with an empty name, and only the list reaches the caller.
    QString fileName;
    return RunDialog({false, true, LoadNumberedText(KTextOpenDrawings), DrawingPictureFilter(), QStringLiteral("*"), 60100},
                     fileName, files);
}

bool ExecuteSaveDXFDWGDialog(QString &fileName)
{
    const QString filter = LoadNumberedText(KTextAllFiles) + QStringLiteral(" (*.*)|*.*|") + LoadNumberedText(KTextDXFFiles)
                           + QStringLiteral(" (*.dxf)|*.dxf|") + LoadNumberedText(KTextDWGFiles)
                           + QStringLiteral(" (*.dwg)|*.dwg");
    return RunOne({true, false, LoadNumberedText(KTextSaveDXFDWG), filter, QStringLiteral("dwg"), 60120}, fileName);
}

bool ExecuteSaveMetafileDialog(QString &fileName)
{
    const QString filter = LoadNumberedText(KTextAllFiles) + QStringLiteral(" (*.*)|*.emf;*.wmf|")
                           + LoadNumberedText(KTextEMFFiles) + QStringLiteral(" (*.emf)|*.emf|")
                           + LoadNumberedText(KTextWMFFiles) + QStringLiteral(" (*.wmf)|*.wmf");
    return RunOne({true, false, LoadNumberedText(KTextSaveMetafile), filter, QStringLiteral("emf"), 60130}, fileName);
}

bool ExecuteSaveDrawingDialog(const QString &extension, QString &fileName)
{
    // The extension is expected without its dot: "DXF" gives the label part "DXF (*.dxf)", the
    // pattern "*.dxf" and the default extension "dxf".
    const QString ext = extension.toLower();
    const QString filter = LoadNumberedText(KTextDrawings) + QLatin1Char(' ') + ext.toUpper() + QStringLiteral(" (*.")
                           + ext + QStringLiteral(")|*.") + ext;
    return RunOne({true, false, LoadNumberedText(KTextSaveDrawing), filter, ext, 60110}, fileName);
}
