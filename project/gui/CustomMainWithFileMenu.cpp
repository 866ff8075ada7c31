/*
 * Links the window's File commands to the project document and keeps the recently used files in
 * memory while the program runs. A command first asks ProjectDocument for the document and does
 * nothing without one; DocumentChanged follows only when the document reports success for a new,
 * opened or reopened project. The submenu is built from FRecent alone, so each change to that list
 * rebuilds the menu. FormCreate registers the window with the document and fills the list from the
 * settings, FormClose writes it back, and the destructor ends the registration.
 */
#include "project/gui/CustomMainWithFileMenu.h"

#include "lib/settings/SettingsStore.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/document/CustomDat.h"
#include "project/gui/ZRGForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The action belongs to parent and is deleted with it. An omitted shortcut gives an empty key
// sequence, which means no key at all.
QAction *NewFileAction(QObject *parent, const char *name, const QString &caption, const QKeySequence &shortcut = {})
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setProperty("Category", QStringLiteral("File"));
    return action;
}

// Reading and writing both take the value name from here, so the two always agree on the
// numbering.
QString MRUIdent(int n) { return QStringLiteral("File ") + QString::number(n); }

} // namespace

TF_CustomMainWithFileMenu::TF_CustomMainWithFileMenu(QObject *owner) : TF_CustomMainWithMenu(owner)
{
    act_FileNewData = NewFileAction(this, "act_FileNewData", QStringLiteral("Neu"));
    act_FileOpen = NewFileAction(this, "act_FileOpen", QStringLiteral("Öffnen..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    act_FileSave = NewFileAction(this, "act_FileSave", QStringLiteral("Speichern"), QKeySequence(Qt::CTRL | Qt::Key_S));
    act_FileSaveAs = NewFileAction(this, "act_FileSaveAs", QStringLiteral("Speichern unter..."),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    act_FilePrint = NewFileAction(this, "act_FilePrint", QStringLiteral("Drucken"));
    act_FilePrintPrev = NewFileAction(this, "act_FilePrintPrev", QStringLiteral("Seitenansicht"));
    act_FilePrintFormat = NewFileAction(this, "act_FilePrintFormat", QStringLiteral("Druckformat"));
    // The lambdas take no argument, so the checked flag that triggered sends is dropped.
    connect(act_FileNewData, &QAction::triggered, this, [this] { act_FileNewDataExecute(); });
    connect(act_FileOpen, &QAction::triggered, this, [this] { act_FileOpenExecute(); });
    connect(act_FileSave, &QAction::triggered, this, [this] { act_FileSaveExecute(); });
    connect(act_FileSaveAs, &QAction::triggered, this, [this] { act_FileSaveAsExecute(); });
    M_File->addActions({act_FileNewData, act_FileOpen, act_FileSave, act_FileSaveAs});
    M_File->addSeparator();
    M_File->addActions({act_FilePrintFormat, act_FilePrintPrev, act_FilePrint});
    M_File->addSeparator();
    M_FileMRU = M_File->addMenu(QStringLiteral("Zuletzt verwendet"));
    M_FileMRU->setObjectName(QStringLiteral("M_FileMRU"));
    M_FileMRU->setToolTip(QStringLiteral("Liste der geöffneten Objekte"));
    M_FileMRU->menuAction()->setStatusTip(QStringLiteral("Liste der geöffneten Objekte"));
    ToolBar->addActions({act_FileNewData, act_FileOpen, act_FileSave});
    // Because the actions also belong to the window itself, their shortcuts still work while the
    // menu bar is hidden, as in full-screen mode.
    addActions({act_FileNewData, act_FileOpen, act_FileSave, act_FileSaveAs, act_FilePrint, act_FilePrintPrev,
                act_FilePrintFormat});
    // FRecent is still empty here, so this call leaves the submenu disabled.
    RebuildMRUMenu();
}

TF_CustomMainWithFileMenu::~TF_CustomMainWithFileMenu()
{
    // Only the registered window signs off; if the document names another main form by now, that
    // entry stays. Without this step the document would keep a pointer to a destroyed window.
    if (TDM_CustomDat *document = ProjectDocument(); document && document->GetMainForm() == this)
        document->SetMainWindow(nullptr);
}

void TF_CustomMainWithFileMenu::FormCreate()
{
    TF_CustomMainWithMenu::FormCreate();
    if (TDM_CustomDat *document = ProjectDocument())
        document->SetMainWindow(this);
    // AddToRecentFiles puts each file on top, so the reading runs from the last place to the
    // first. With A in "File 0" and B in "File 1", B goes in first and A then lands above it.
    // Blank values are skipped, so gaps close up.
    for (int n = MaxItemCount - 1; n >= 0; --n) {
        const QString file = ReadSettingStr(QString::fromLatin1(KMRUSection), MRUIdent(n), skUserEdition, QString());
        if (!IsBlankText(file))
            AddToRecentFiles(file);
    }
}

void TF_CustomMainWithFileMenu::FormClose()
{
    TF_CustomMainWithMenu::FormClose();
    for (int i = 0; i < FRecent.size(); ++i)
        WriteSettingStr(FRecent[i], QString::fromLatin1(KMRUSection), MRUIdent(i), skUserEdition);
}

void TF_CustomMainWithFileMenu::AddToRecentFiles(const QString &fileName)
{
    // Removing the name first turns a repeated file into a move: adding B to A, B, C gives B, A,
    // C. A new ninth file pushes out the last one.
    FRecent.removeAll(fileName);
    FRecent.prepend(fileName);
    while (FRecent.size() > MaxItemCount)
        FRecent.removeLast();
    RebuildMRUMenu();
}

void TF_CustomMainWithFileMenu::RemoveFromRecentFiles(const QString &fileName)
{
    FRecent.removeAll(fileName);
    RebuildMRUMenu();
}

void TF_CustomMainWithFileMenu::RebuildMRUMenu()
{
    // The entries are owned by the menu, so clearing deletes them together with their connections.
    M_FileMRU->clear();
    for (const QString &file : std::as_const(FRecent)) {
        QAction *entry = M_FileMRU->addAction(file);
        // The lambda holds its own copy of the path and does not depend on the entry's place in
        // FRecent.
        connect(entry, &QAction::triggered, this, [this, file] { M_FileMRUClick(file); });
    }
    M_FileMRU->menuAction()->setEnabled(!FRecent.isEmpty());
}

void TF_CustomMainWithFileMenu::act_FileNewDataExecute()
{
    if (TDM_CustomDat *document = ProjectDocument(); document && document->FileNew(false))
        DocumentChanged();
}

void TF_CustomMainWithFileMenu::act_FileOpenExecute()
{
    if (TDM_CustomDat *document = ProjectDocument(); document && document->FileOpen())
        DocumentChanged();
}

void TF_CustomMainWithFileMenu::act_FileSaveExecute()
{
    // CanSave is asked only when there is a document; a refusal ends the command before the
    // document is called.
    if (TDM_CustomDat *document = ProjectDocument(); document && CanSave())
        document->FileSave();
}

void TF_CustomMainWithFileMenu::act_FileSaveAsExecute()
{
    if (TDM_CustomDat *document = ProjectDocument(); document && CanSave())
        document->FileSaveAs();
}

void TF_CustomMainWithFileMenu::M_FileMRUClick(const QString &fileName)
{
    if (TDM_CustomDat *document = ProjectDocument(); document && document->FileOpenRecent(fileName))
        DocumentChanged();
}

void TF_CustomMainWithFileMenu::SetDesignWindow(TF_ZRG *window) { FDesignWindow = window; }

// Null when no window was set or when it has been destroyed since, because FDesignWindow is a
// QPointer.
TF_ZRG *TF_CustomMainWithFileMenu::DesignWindow() const { return FDesignWindow.data(); }

void TF_CustomMainWithFileMenu::PreSave()
{
    if (FDesignWindow)
        FDesignWindow->PreSave();
}
