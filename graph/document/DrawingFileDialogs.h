#pragma once
// The file dialogs of the drawing editor: each builds its title, filter, default extension and
// help context and hands them to the dialog runner that graph/gui installs (none installed: no
// dialog runs and nothing is chosen). True and the chosen name(s) when the user confirms.
#include <QString>
#include <QStringList>

struct TDrawingFileDialog {
    bool Save = false;
    // Several existing files may be chosen (open dialogs only).
    bool Multiple = false;
    QString Title;
    // Filter pairs "Description|*.a;*.b|...".
    QString Filter;
    QString DefaultExt;
    qint32 HelpContext = 0;
};

// Runs the dialogs; graph/gui installs the program's.
class TDrawingFileDialogRunner {
public:
    virtual ~TDrawingFileDialogRunner();
    // One file: FileName in and out. Several files (Multiple): Files receives them.
    virtual bool Run(const TDrawingFileDialog &dialog, QString &fileName, QStringList &files) = 0;
};

TDrawingFileDialogRunner *DrawingFileDialogRunner();
// Installs a runner for the lifetime of the scope (the old one comes back).
class TDrawingFileDialogScope {
public:
    explicit TDrawingFileDialogScope(TDrawingFileDialogRunner *runner);
    ~TDrawingFileDialogScope();
    TDrawingFileDialogScope(const TDrawingFileDialogScope &) = delete;
    TDrawingFileDialogScope &operator=(const TDrawingFileDialogScope &) = delete;

private:
    TDrawingFileDialogRunner *FOld;
};
// Installs the program's runner for good (graph/gui at start-up).
void SetDrawingFileDialogRunner(TDrawingFileDialogRunner *runner);

// "Alle Dateien (*.*)|" with every picture extension, then one entry per picture format.
QString DrawingPictureFilter();

bool ExecuteOpenDrawingDialog(QString &fileName);
bool ExecuteOpenDrawingsDialog(QStringList &files);
bool ExecuteSaveDXFDWGDialog(QString &fileName);
bool ExecuteSaveMetafileDialog(QString &fileName);
// A drawing of the given extension (lower-cased).
bool ExecuteSaveDrawingDialog(const QString &extension, QString &fileName);
